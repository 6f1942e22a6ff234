#pragma once

// The order selection's cards, prompts and columns off the engine: a frame step of the test's own,
// pads the test writes, a cue log and an effect log, a fixed library seed for the automatic
// players' delays, and a dirty-rectangle list in an arena of its own.

#include "../../GameFixtures.h"

#include "game/core/Pads.h"
#include "game/fragments/order_select/OrderSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

class OrderTest : public ::testing::Test {
  protected:
    OrderTest();
    ~OrderTest() override;

    // A member of the given species and level (0: an empty slot).
    static MonRecord Member(std::uint8_t species, std::uint8_t level = 10);
    static void Team(MonRecord* team, std::vector<std::uint8_t> levels);

    // Pad n's pressed and held buttons for the next update (pressed buttons are held too).
    void Press(std::int32_t pad, std::uint16_t pressed, std::uint16_t held = 0);
    void Release();
    // Card and prompt updates with a fresh frame list around them.
    std::int32_t UpdateCard(OrderCard* card);
    void UpdateColumn(OrderColumn* column);
    // Updates until the card reaches the state (at most the frames given); whether it did.
    bool RunCardUntil(OrderCard* card, std::int32_t state, std::int32_t frames = 200);

    PadState mPads[4] = {};
    PadState* mSaved[4] = {};
    std::vector<std::int32_t> mCues;
    std::vector<std::string> mEffects;
    TestArena mArena{64 * 1024};
    UiDirtyRectList* mList = nullptr;
    static std::int32_t sRetraces;
};

} // namespace KorvaneTest
