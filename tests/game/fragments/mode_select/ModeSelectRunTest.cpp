// The hub run by the mode selection state's turn through the program's registry, with scripted
// controllers, a save of the test's own and a synthetic item table: the chosen value sets the next
// state, B leaves with 0, and a first-reached tier runs the sequence overlay once before the hub. And
// the hub's way to the cup, free battle and cartridge viewer screens, each the program's own
// overlay, and back.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"
#include "support/AudioCmdCapture.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/cup_select/CupSelect.h"
#include "game/fragments/free_battle_select/FreeBattleSelect.h"
#include "game/fragments/mode_select/ModeSelect.h"
#include "game/fragments/port_select/PortSelect.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::int32_t kSaveTag = GAME_TAG('T', 'S', 'A', 'V');

// One item "mod1" carrying the value, down to nothing; the end marker.
std::vector<std::uint8_t> OneItemTable(std::uint8_t value = 3) {
    std::vector<std::uint8_t> t(2 * MODE_ITEM_BYTES, 0);
    const std::uint8_t head[] = {'m', 'o', 'd', '1', 't', 'x', 't', '1', 0, 0, 0, value};
    std::copy(std::begin(head), std::end(head), t.begin());
    return t;
}

class ModeSelectRun : public ModeTest {
  protected:
    ModeSelectRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(MODE_SELECT_NAME, gModeSelectFragment.entry);
        Pad_ResetForTests();
        ModeSelect_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        gModeSelectData.directionMasks[0] = PAD_BUTTON_D_UP;
        for (std::int32_t i = 0; i < MODE_ITEM_TABLES; ++i) {
            gModeItemTables[i] = mTable.data();
            gModeItemTableBytes[i] = mTable.size();
        }
    }
    ~ModeSelectRun() override {
        Save_ResetForTests();
        Pad_ResetForTests();
        ModeSelect_ResetForTests();
    }

    // Buttons pressed on every other frame, so each is a fresh press.
    static std::vector<PadFrame> Pressing(std::uint16_t buttons, std::size_t frames) {
        std::vector<PadFrame> out;
        for (std::size_t i = 0; i < frames; ++i) out.push_back(Port1(i % 2 == 0 ? buttons : 0));
        return out;
    }

    // One turn of the hub's state; the state after it.
    std::int32_t RunHub() {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            GameState_Set(0);
            GameState_Set(GAME_STATE_HUB);
            GameMain_Step();
            after = GameState_Get();
        });
        return after;
    }

    std::vector<std::uint8_t> mTable = OneItemTable();
    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(ModeSelectRun, TheChosenValueOrBackSetsTheNextState) {
    struct Case {
        std::uint16_t button;
        std::int32_t result, state;
    };
    for (const Case c : {Case{PAD_BUTTON_A, 3, 5}, Case{PAD_BUTTON_B, 0, GAME_STATE_MAIN_MENU}}) {
        ScriptedPads pads(Pressing(c.button, 400));
        EXPECT_EQ(RunHub(), c.state);
        EXPECT_EQ(gModeSelect.result, c.result);
        EXPECT_LT(pads.Reads(), 100u) << "the hub left after its fades";
        for (const auto& run : mOverlays.Runs()) EXPECT_NE(run.name, "fragment67");
    }
}

// A choice stops the music over 16 frames and fades every player over 8 once covered; value 8
// keeps both, and B neither stops nor fades.
TEST_F(ModeSelectRun, OnlyAChoiceOtherThanEightStopsAndFadesTheSound) {
    struct Case {
        std::uint8_t value;
        std::uint16_t button;
        bool stops;
    };
    for (const Case c : {Case{3, PAD_BUTTON_A, true}, Case{8, PAD_BUTTON_A, false}, Case{3, PAD_BUTTON_B, false}}) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.button));
        mTable = OneItemTable(c.value);
        for (std::int32_t i = 0; i < MODE_ITEM_TABLES; ++i) gModeItemTables[i] = mTable.data();
        ScriptedPads pads(Pressing(c.button, 400));
        OnGameThread([] { AudioCmdCapture::Mark(); });
        RunHub();
        std::vector<QueuedCmd> fades;
        OnGameThread([&] { fades = AudioCmdCapture::TakeOp(0x83); });
        std::vector<QueuedCmd> expected;
        if (c.stops) {
            expected.push_back(QueuedCmd::S32(0x83000000u, 48));
            for (std::uint32_t p = 0; p <= 4; ++p) expected.push_back(QueuedCmd::S32(0x83000000u | p << 16, 24));
        }
        EXPECT_EQ(fades, expected);
    }
}

TEST_F(ModeSelectRun, AnEmptyTableLeavesOnlyByBack) {
    for (std::int32_t i = 0; i < MODE_ITEM_TABLES; ++i) gModeItemTables[i] = nullptr;
    ScriptedPads pads(Pressing(PAD_BUTTON_A | PAD_BUTTON_D_UP, 40));
    ScriptedPads more(Pressing(PAD_BUTTON_B, 200));
    EXPECT_EQ(RunHub(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gModeSelect.result, 0);
}

TEST_F(ModeSelectRun, AFirstTierRunsTheNoticeOnceAndTheCelebrationThenStoresTheProgress) {
    // Player entry 0 complete with bit 0 of byte 3: level 2, reached directly.
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
    entry[3] = 1;
    entry[6] = 1;
    entry[7] = 0x0F;
    entry[8] = 0x0F;
    entry[9] = 1;
    OnGameThread([&] {
        Heap_PushTag(kSaveTag);
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        Save_SetPlayerEntry(entry, 0);
        Save_SealRecord(SAVE_KIND_PROGRESS, 0);
        EXPECT_EQ(Save_WriteBank(3), 1);
        Heap_PopTag(kSaveTag);
    });
    ScriptedPads pads(Pressing(PAD_BUTTON_B, 600));
    EXPECT_EQ(RunHub(), GAME_STATE_MAIN_MENU);
    std::vector<std::uintptr_t> notices;
    for (const auto& run : mOverlays.Runs()) {
        if (run.name == "fragment67") {
            EXPECT_EQ(run.argument, 4u);
            notices.push_back(reinterpret_cast<std::uintptr_t>(run.pointer));
        }
    }
    EXPECT_EQ(notices, std::vector<std::uintptr_t>{1}) << "tier 2 only";
    // B is ignored for the whole celebration.
    EXPECT_GT(pads.Reads(), static_cast<std::size_t>(MODE_SELECT_CELEBRATION_END));
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE] = {};
    std::uint8_t stored[SAVE_PLAYER_ENTRY_SIZE] = {};
    OnGameThread([&] {
        Heap_PushTag(kSaveTag);
        Save_EnsureBankLoaded(3);
        Save_GetProgressCounters(counters);
        Save_GetPlayerEntry(stored, 0);
        Heap_PopTag(kSaveTag);
    });
    EXPECT_EQ(counters[0], 2);
    EXPECT_EQ(stored[11], 1);

    // The next visit presents nothing.
    ScriptedPads again(Pressing(PAD_BUTTON_B, 200));
    const std::size_t before = mOverlays.Runs().size();
    EXPECT_EQ(RunHub(), GAME_STATE_MAIN_MENU);
    for (std::size_t i = before; i < mOverlays.Runs().size(); ++i) {
        EXPECT_NE(mOverlays.Runs()[i].name, "fragment67");
    }
    EXPECT_LT(again.Reads(), 100u);
}

// The hub's items lead to their screens, each run as the program's own overlay over this build's
// (empty) data, and each screen comes back to the hub: B on the cup choice and the port screens of
// the Lab, the cartridge viewer and the tower, the free battle's cancel without its widgets, and
// the castle's without its areas' leaders.
TEST_F(ModeSelectRun, TheHubReachesItsScreensOverTheLinkedOverlaysAndBack) {
    mOverlays.Link(CUP_SELECT_NAME, gCupSelectFragment.entry);
    mOverlays.Link(FREE_BATTLE_NAME, gFreeBattleSelectFragment.entry);
    mOverlays.Link(PORT_SELECT_NAME, gPortSelectFragment.entry);
    mOverlays.Link(CASTLE_NAME, gCastleFragment.entry);
    // One turn of the state entered from the previous one, the button pressed every other frame.
    const auto turn = [this](std::int32_t previous, std::int32_t state, std::uint16_t button) {
        ScriptedPads pads(Pressing(button, 600));
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            GameState_Set(previous);
            GameState_Set(state);
            GameMain_Step();
            after = GameState_Get();
        });
        return after;
    };
    const std::pair<std::uint8_t, std::int32_t> items[] = {
        {1, GAME_STATE_CUP},    {2, GAME_STATE_FREE_BATTLE}, {3, GAME_STATE_LAB},
        {4, GAME_STATE_CASTLE}, {7, GAME_STATE_CARTRIDGE_VIEWER}, {8, GAME_STATE_TOWER}};
    for (const auto& [value, state] : items) {
        SCOPED_TRACE(state);
        mTable = OneItemTable(value);
        for (std::int32_t i = 0; i < MODE_ITEM_TABLES; ++i) gModeItemTables[i] = mTable.data();
        EXPECT_EQ(turn(0, GAME_STATE_HUB, PAD_BUTTON_A), state);
        EXPECT_EQ(turn(GAME_STATE_HUB, state, PAD_BUTTON_B), GAME_STATE_HUB);
    }
    EXPECT_EQ(gCupSelect.selection, -1) << "the cup choice was left with B";
    EXPECT_EQ(gPortSelect.result, -1) << "the port screens were left with B";
    EXPECT_EQ(gCastleScreen.result, -1) << "the castle was left";
    EXPECT_EQ(Log(), std::vector<std::string>{}) << "no other screen ran";
    Castle_ResetForTests();
    CupSelect_ResetForTests();
    FreeBattle_ResetForTests();
    PortSelect_ResetForTests();
}

} // namespace
} // namespace KorvaneTest
