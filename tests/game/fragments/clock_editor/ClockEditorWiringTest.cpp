// The clock editor reached from the debug select (item 15) through state 11 with a synthetic
// second-generation cartridge in port 1 whose clock is the test's own, driven by scripted
// controllers: the day moved on by one and written with A, the tool left with B.

#include "../debug_select/DebugToolCartridge.h"
#include "../debug_select/DebugToolScript.h"
#include "../debug_select/DebugToolsFixture.h"

#include "game/cartlink/CartlinkData.h"
#include "game/core/DebugTools.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/clock_editor/ClockEditor.h"
#include "game/fragments/debug_select/DebugSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<ClockTime> sSets;

std::int32_t ReadFake(std::int32_t, std::uint16_t* day, std::uint8_t* h, std::uint8_t* m, std::uint8_t* s) {
    *day = 10;
    *h = 5;
    *m = 6;
    *s = 7;
    return 0;
}

const CartlinkClockCalls kClock = {
    ReadFake,
    [](std::int32_t, std::uint16_t day, std::uint8_t h, std::uint8_t m, std::uint8_t s) -> std::int32_t {
        sSets.push_back({day, h, m, s});
        return 0;
    },
    ReadFake,
};

// The game's clock 3 days and 2 hours ahead of the cartridge's.
HandheldSave OffsetSave() {
    HandheldSave save(HandheldGeneration::Second);
    save.Main(68) = 3;
    save.Main(69) = 2;
    save.Main(70) = 0;
    save.Main(71) = 0;
    save.Seal();
    return save;
}

class ClockEditorRun : public DebugToolRun {
  protected:
    ClockEditorRun() : DebugToolRun(CLOCK_EDITOR_NAME, gClockEditorFragment.entry) {
        // The game's own Cartlink over the plugged cartridge.
        DebugTools_SetCartlinkForTests(nullptr);
        Cartlink_SetClockForTests(&kClock);
        sSets.clear();
    }
    ~ClockEditorRun() override { Cartlink_SetClockForTests(nullptr); }

    DebugToolCartridge mCartridge{OffsetSave()};
};

TEST_F(ClockEditorRun, TheEditedDayReachesTheCartridgeClockLessTheGamesOffset) {
    ScriptedPads pads(
        DebugToolScript({PAD_BUTTON_D_UP, PAD_BUTTON_D_UP, PAD_BUTTON_D_UP, PAD_BUTTON_D_UP, PAD_BUTTON_D_UP},
                        {PAD_BUTTON_D_RIGHT, PAD_BUTTON_A, PAD_BUTTON_B}));
    EXPECT_EQ(RunState11(DebugToolCartridge::Scan), GAME_STATE_MAIN_MENU);
    ASSERT_EQ(sSets.size(), 1u);
    EXPECT_EQ(sSets[0].day, 11);
    EXPECT_EQ(sSets[0].hour, 5);
    EXPECT_EQ(sSets[0].minute, 6);
    EXPECT_EQ(sSets[0].second, 7);
}

} // namespace
} // namespace KorvaneTest
