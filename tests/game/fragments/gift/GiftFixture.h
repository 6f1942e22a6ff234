#pragma once

// What the gift tests share: the real game save, the Lab's cartridge in port 1 (a second-generation
// game) with a main data block and an extra block of the test's own, the cartridge writes and checks
// scripted and noted, the cues and songs played, and everything cleared again at the end.

#include "../storage_library/StorageFixture.h"

#include "game/fragments/gift/SurpriseGift.h"
#include "game/fragments/gift_choice/GiftChoice.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace KorvaneTest {

class GiftTest : public StorageTest {
  protected:
    GiftTest();
    ~GiftTest() override;

    // Controller 1 holds these buttons this frame; the ones not held last frame count as pressed.
    static void Hold(std::uint16_t buttons);
    static std::vector<std::int32_t> TakeCues();
    static std::vector<std::int32_t> TakeSongs();
    // A visit-log entry of the card's trainer (or of another one) on that day.
    static GiftVisitLogEntry Visit(std::int16_t day, bool player = true);

    std::vector<std::uint8_t> mMain;
    std::vector<std::uint8_t> mExtra;

  public:
    // The answers of the cartridge check in order; 0 once they run out.
    static std::deque<std::int32_t> sChecks;
};

} // namespace KorvaneTest
