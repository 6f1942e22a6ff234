// The free battle selection run as the program's "fragment6" on the engine core, with scripted
// controllers and the save on the fake flash: without the overlay's widgets the free-battle turn
// is a cancel; over a synthetic widget of eight menus A leads through the menus to the random
// arena, whose roulette commits the choice.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/audio/SoundCues.h"
#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/free_battle_select/FreeBattleSelect.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

std::vector<std::int32_t> gRunCues;
void RecordRunCue(std::int32_t cue) {
    // The menus' own cues; the library's motion cues are its business.
    for (const std::int32_t own : {1, 2, 3, 5, 140, 141, 144}) {
        if (cue == own) gRunCues.push_back(cue);
    }
}

class FreeBattleRun : public ModeTest {
  protected:
    FreeBattleRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(FREE_BATTLE_NAME, gFreeBattleSelectFragment.entry);
        Pad_ResetForTests();
        FreeBattle_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        gRunCues.clear();
        Sound_SetCueListenerForTests(RecordRunCue);
        std::fill(std::begin(gFreeBattleWidgets), std::end(gFreeBattleWidgets), nullptr);
    }
    ~FreeBattleRun() override {
        Sound_SetCueListenerForTests(nullptr);
        std::fill(std::begin(gFreeBattleWidgets), std::end(gFreeBattleWidgets), nullptr);
        Save_ResetForTests();
        Pad_ResetForTests();
        FreeBattle_ResetForTests();
    }

    // One widget whose states 1..7 each hold a menu that only confirms and cancels; state 8 has none.
    void InstallWidget() {
        for (std::int32_t s = 1; s <= 8; ++s) {
            mMenus[s] = WidgetMenu{nullptr, 0, 0, {}, 0, 0, 0, FreeBattle_OnMenuChoice};
            mStates[s] = WidgetState{nullptr, WidgetLib_RunStateCallback, nullptr, WidgetLib_LerpStateRect,
                                     UiRect{0, 0, 16, 16}, s == 8 ? WIDGET_KEY_ALWAYS_ALIKE : s, {}, nullptr,
                                     &mMenus[s], nullptr, nullptr};
            mEntries[s - 1] = WidgetStateEntry{static_cast<std::int16_t>(s), {}, &mStates[s]};
        }
        mEntries[8] = WidgetStateEntry{-1, {}, nullptr};
        mStates[0] = WidgetState{nullptr, nullptr, nullptr, WidgetLib_LerpStateRect, UiRect{0, 0, 16, 16},
                                 WIDGET_KEY_ALWAYS_ALIKE, {}, nullptr, nullptr, nullptr, nullptr};
        mWidget = Widget{nullptr, mStates[0], mEntries};
        gFreeBattleWidgets[0] = &mWidget;
    }

    WidgetMenu mMenus[9]{};
    WidgetState mStates[9]{};
    WidgetStateEntry mEntries[9]{};
    Widget mWidget{};
    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(FreeBattleRun, WithoutTheWidgetsTheFreeBattleTurnIsACancel) {
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        GameState_Set(GAME_STATE_HUB);
        GameState_Set(GAME_STATE_FREE_BATTLE);
        GameMain_Step();
        after = GameState_Get();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    for (const std::string& line : Log()) EXPECT_NE(line.rfind("fragment14", 0), 0u) << "no battle after a cancel";
}

TEST_F(FreeBattleRun, AThroughTheMenusToTheRandomArenaRunsTheRouletteAndCommits) {
    InstallWidget();
    std::vector<PadFrame> frames;
    for (int i = 0; i < 600; ++i) frames.push_back(Port1(i % 8 == 0 ? PAD_BUTTON_A : 0));
    ScriptedPads pads(frames);
    FreeBattleChoice block{};
    block.word88 = 0xFF;
    std::uint32_t result = 1;
    OnGameThread([&] {
        Pad_Init();
        result = Fragment_RunNamed(FREE_BATTLE_NAME, 0, &block);
    });
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(block.word88 & 1, 0) << "not cancelled";
    EXPECT_EQ(block.flag, 7) << "the next visit resumes on the arena list";
    EXPECT_EQ(gFreeBattle.screen.requested, 8);
    // First menu, opponent item 1, extra players, rules item 1, the random arena; nine jumps; commit.
    std::vector<std::int32_t> expected = {2, 2, 144, 140, 2};
    expected.insert(expected.end(), 9, 1);
    expected.push_back(141);
    EXPECT_EQ(gRunCues, expected);
    const std::int32_t item = block.values[7] + block.values[4] - 1;
    EXPECT_GE(item, 1) << "the roulette lands on an arena";
    EXPECT_LE(item, gFreeBattle.arenaCount);
}

} // namespace
} // namespace KorvaneTest
