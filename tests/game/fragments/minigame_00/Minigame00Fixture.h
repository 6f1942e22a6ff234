#pragma once

// Mini-game 0 over the library's screens: a table set of the test's own (Minigame00Tables.h), the
// game's set-up run as the run pattern runs it (without its screen), and the race as the countdown
// leaves it; the sound effects and songs asked for are recorded instead of played.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_00/Minigame00.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace KorvaneTest {

class Mg00Test : public MgScreenTest {
  protected:
    Mg00Test();
    ~Mg00Test() override;

    // What the entry sets up before its loop, without its screen, heap tag and text: the run
    // pattern's library records, then the game's own set-up.
    void Begin(std::uint8_t humans = 0x01, std::uint8_t level = 1, std::uint8_t kind = 0);
    // The players created and placed, and play begun.
    static void Race();
    // One loop turn of the run pattern, with controller 1's buttons.
    static void Step(std::uint16_t pressed = 0);
    static MgObj* Player(int p);
    static Mg00Body& Body(const MgObj* obj);
    static Vec3f& Position(MgObj* obj);
    // The ids of the effects asked for since the last call, or of those among the given ones.
    static std::vector<std::int32_t> Effects(std::initializer_list<std::int32_t> among = {});
    static std::vector<std::int32_t> Songs();

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

} // namespace KorvaneTest
