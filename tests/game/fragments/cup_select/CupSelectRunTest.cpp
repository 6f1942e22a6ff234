// The cup selection run by the cup mode's own turn as its "fragment19", with scripted controllers,
// the save on the fake flash, a synthetic cup table and the rules viewer and party entry scripted:
// a cup without divisions is chosen, the party entry sends the player back, the screen opens under
// the wipe and B leaves the mode; R shows the cup's rules when it has a rule set and rebuilds the
// screen on the same cup.

#include "CupTable.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/audio/SoundCues.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleRules.h"
#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/cup_select/CupSelect.h"
#include "game/save/SaveBanks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

struct Cue {
    std::int32_t cue;
    std::int16_t wipe;
    std::int16_t banners;
    std::int16_t cursor;
};
std::vector<Cue> gRunCues;
void RecordRunCue(std::int32_t cue) {
    gRunCues.push_back({cue, gCupWipe.state, gCupBanners.state, gCupSelect.cupCursor});
}

class CupSelectRun : public ModeTest {
  protected:
    CupSelectRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(CUP_SELECT_NAME, gCupSelectFragment.entry);
        Pad_ResetForTests();
        CupSelect_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        gRunCues.clear();
        Sound_SetCueListenerForTests(RecordRunCue);
        gCupSelectData.fadeInFrames = 4;
        gCupSelectData.fadeOutFrames = 4;
        const std::int32_t modes[4] = {0, 1, 3, 2};
        const std::int32_t divisions[4] = {1, 4, 1, 4};
        for (std::int32_t c = 0; c < 4; ++c) {
            SetCup(c, CUP_FIELD_MODE, modes[c]);
            SetCup(c, CUP_FIELD_DIVISIONS, divisions[c]);
            SetCup(c, CUP_FIELD_ORDER, c);
            SetCup(c, CUP_FIELD_SLIDE, c % 2 == 0 ? -40 : 40);
            SetCup(c, CUP_FIELD_UP, -1);
            SetCup(c, CUP_FIELD_DOWN, -1);
            SetCup(c, CUP_FIELD_LEFT, c > 0 ? c - 1 : -1);
            SetCup(c, CUP_FIELD_RIGHT, c < 3 ? c + 1 : -1);
        }
        // Up from cup 1 is cup 2, right from cup 1 cup 0, and right from cup 2 off the table.
        SetCup(1, CUP_FIELD_UP, 2);
        SetCup(1, CUP_FIELD_RIGHT, 0);
        SetCup(2, CUP_FIELD_RIGHT, 9);
    }
    ~CupSelectRun() override {
        Sound_SetCueListenerForTests(nullptr);
        Save_ResetForTests();
        Pad_ResetForTests();
        CupSelect_ResetForTests();
    }

    std::int32_t RunCups() {
        std::int32_t after = 0;
        OnGameThread([&] {
            Pad_Init();
            GameState_Set(GAME_STATE_HUB);
            GameState_Set(GAME_STATE_CUP);
            GameMain_Step();
            after = GameState_Get();
        });
        return after;
    }

    static std::vector<std::int32_t> Cues() {
        std::vector<std::int32_t> out;
        for (const Cue& c : gRunCues) out.push_back(c.cue);
        return out;
    }

    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "1"};
};

TEST_F(CupSelectRun, ACupWithoutDivisionsIsChosenAndTheReturnOpensUnderTheWipe) {
    // Up and right together on cup 1: up goes to cup 2, and right from there names no cup. A on
    // cup 2; B from then on, every other frame.
    constexpr std::uint16_t kDiagonal = PAD_BUTTON_D_UP | PAD_BUTTON_D_RIGHT;
    std::vector<PadFrame> frames = Port1Presses({{0, 40}, {kDiagonal, 1}, {PAD_BUTTON_A, 1}});
    for (int i = 0; i < 200; ++i) frames.push_back(Port1(i % 2 == 0 ? PAD_BUTTON_B : 0));
    ScriptedPads pads(frames);
    EXPECT_EQ(RunCups(), GAME_STATE_HUB);
    // The party entry sends the player back to the screen.
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment14 0"}));
    const std::vector<std::int32_t> banners = {165, 166, 165, 166};
    std::vector<std::int32_t> expected = banners;
    expected.insert(expected.end(), {1, 140});
    expected.insert(expected.end(), banners.begin(), banners.end());
    expected.push_back(3);
    EXPECT_EQ(Cues(), expected);
    ASSERT_EQ(gRunCues.size(), expected.size());
    EXPECT_EQ(gRunCues[4].cursor, 2);
    // Back from the rounds: the banners and input wait for the wipe to uncover the screen.
    for (std::size_t i = 6; i < gRunCues.size(); ++i) EXPECT_EQ(gRunCues[i].wipe, CUP_WIPE_NONE) << i;
    EXPECT_EQ(gRunCues.back().banners, CUP_BANNERS_SHOWN);
    EXPECT_EQ(gCupSelect.selection, CUP_SELECTION_NONE);
    EXPECT_EQ(gCupSelect.cupCursor, 2) << "the second visit starts on the chosen cup";
}

TEST_F(CupSelectRun, RShowsTheCupsFirstDivisionRulesWhenThereAreAny) {
    BattleRules rules{};
    const std::int32_t kind = BattleMode_GetKind(1, 1, 0);
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, BATTLE_RULE_SETS);
    BattleRules* saved = gBattleRulesTable[kind];
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present);
        gRunCues.clear();
        mOverlays.Clear();
        gBattleRulesTable[kind] = present ? &rules : nullptr;
        std::vector<PadFrame> frames = Port1Presses({{0, 40}, {PAD_BUTTON_R, 40}});
        for (int i = 0; i < 200; ++i) frames.push_back(Port1(i % 2 == 0 ? PAD_BUTTON_B : 0));
        ScriptedPads pads(frames);
        EXPECT_EQ(RunCups(), GAME_STATE_HUB);
        std::vector<std::string> log;
        if (present) log.push_back("fragment83 0");
        EXPECT_EQ(Log(), log);
        const std::vector<std::int32_t> banners = {165, 166, 165, 166};
        std::vector<std::int32_t> expected = banners;
        expected.push_back(210);
        expected.insert(expected.end(), banners.begin(), banners.end());
        expected.push_back(3);
        EXPECT_EQ(Cues(), expected);
        ASSERT_EQ(gRunCues.size(), expected.size());
        EXPECT_EQ(gRunCues.back().cursor, 1) << "rebuilt on the same cup";
    }
    gBattleRulesTable[kind] = saved;
}

} // namespace
} // namespace KorvaneTest
