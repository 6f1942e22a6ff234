// The pause menu and the after-game menu over layouts of the test's own with the named items and
// labels, driven through controller 1 at 60 and 50 frames a second: the results and cursor wraps of
// both menus, the series confirmation page, the controllers' flag words taken and given back, the
// sounds of each step, the cover fading in and the items' pulsing highlight.

#include "MgScreenFixture.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/graphics/AssetSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kStart = 0x1000, kDown = 0x0400, kUp = 0x0800;

// The menus read controller 1 once an update, so a test is a row of Press or PressEnd calls, one
// for each frame. The menu state is global, and each test sets it up again through an Init call.
class MgMenuTest : public MgScreenTest {
  protected:
    MgMenuTest() {
        InstallMgMenuLayouts();
        InstallMgMenuLayout(MG_PAUSE_SERIES_LAYOUT, {"PNC1", "PNC2", "PKM1", "PKM2"});
        InstallMgMenuLayout(MG_PAUSE_CONFIRM_LAYOUT, {"PNC1", "PNC2", "PKM4", "PKM2"});
        // Each controller gets a flag word of its own, 0x0100 to 0x0400, so words that were lost
        // or given back to the wrong controller are noticed.
        for (int k = 0; k < 4; ++k) {
            gPadStates[k].pressed = 0;
            gPadStates[k].flags = static_cast<std::uint16_t>(0x0100 * (k + 1));
        }
        // The after-game menu needs a person in the game to start on item 1 and wait for a choice;
        // with humans at 0 it chooses by itself.
        mSession->humans = 1;
        // The counter is global and would carry over from an earlier test, while the pulse test
        // counts its frames from 0.
        gMgHighlightCounter = 0;
    }
    ~MgMenuTest() override {
        gMgHighlightTurn = 0.0f;
    }
    // The button is down for this one update and cleared after it, so the next call starts without
    // it. The method is static so that lambdas without captures can call it.
    static std::int32_t Press(std::uint16_t buttons) {
        gPadStates[0].pressed = buttons;
        const std::int32_t r = MgPause_Update();
        gPadStates[0].pressed = 0;
        return r;
    }
    static std::int32_t PressEnd(std::uint16_t buttons) {
        gPadStates[0].pressed = buttons;
        const std::int32_t r = MgEndMenu_Update();
        gPadStates[0].pressed = 0;
        return r;
    }
    static void ExpectPadsGivenBack() {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(gPadStates[k].flags, 0x0100 * (k + 1)) << k;
        }
    }
    // Taking a controller adds a flag and keeps the rest: the second one holds 0x0200 together
    // with PAD_FLAG_STICK_AS_DPAD.
    static void ExpectPadsTaken() {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(gPadStates[k].flags, (0x0100 * (k + 1)) | PAD_FLAG_STICK_AS_DPAD) << k;
        }
    }
    // The colour words an item's drawing puts, in drawing order of the items drawn.
    std::vector<std::uint32_t> PrimColours() {
        std::vector<std::uint32_t> out;
        for (const DisplayCommand& c : OpsOf(Written(), 0xFA)) {
            out.push_back(static_cast<std::uint32_t>(c.w1));
        }
        return out;
    }
    // The name must have four characters, since UI_NAME takes them one by one. A missing node
    // fails the test here, so an expected false cannot hide a wrong name.
    bool LabelShown(UiNode* tree, const char* name) {
        UiNode* node = UiNode_FindByName(tree, UI_NAME(name[0], name[1], name[2], name[3]));
        EXPECT_NE(node, nullptr) << name;
        return node != nullptr && (node->flags & UI_NODE_SHOWN) != 0;
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

TEST_F(MgMenuTest, DemoPlayNeverOpensAndAFadeAnswersPlayOnOpenOrNot) {
    mSession->kind = MG_KIND_DEMO;
    MgPause_Init(mSession.get());
    EXPECT_EQ(gMgPauseState->trees[0], nullptr);
    // Start is among the buttons tried: in demo play no page is built, and the update must cope
    // with that and stay closed.
    for (std::uint16_t b : {kStart, kA, std::uint16_t{0}}) {
        EXPECT_EQ(Press(b), MG_PAUSE_CLOSED);
    }
    EXPECT_EQ(MgPause_IsOpen(), 0);

    mSession->kind = 0;
    MgPause_Init(mSession.get());
    // A fade is looked at before the buttons, so Start neither opens the menu nor waits for the
    // fade to end.
    Screen_SetFadeState(2);
    EXPECT_EQ(Press(kStart), MG_PAUSE_PLAY_ON);
    EXPECT_EQ(MgPause_IsOpen(), 0);
    Screen_SetFadeState(0);
    EXPECT_EQ(Press(kStart), MG_PAUSE_OPEN);
    Screen_SetFadeState(1);
    // Play on is also the answer to choosing item 2, so only the menu still being open shows that
    // this A was dropped.
    EXPECT_EQ(Press(kA), MG_PAUSE_PLAY_ON);
    EXPECT_EQ(MgPause_IsOpen(), 1) << "nothing was chosen";
    EXPECT_EQ(gMgPauseState->cursor, 2);
}

TEST_F(MgMenuTest, TheCursorWrapsOverThreeItemsAloneAndOverTwoInASeries) {
    struct Case {
        std::uint8_t kind;
        std::vector<std::uint16_t> moves;
        std::vector<std::int32_t> cursors;
    };
    // The cursor opens on 2. Alone it runs over 2, 3 and 4, in a series over 2 and 4 only. Up and
    // Down in the same frame cancel out, so the cursor stays on 4, yet the move sound is still
    // played once.
    const Case cases[] = {
        {0, {kDown, kDown, kDown, kUp, 0, kUp | kDown}, {3, 4, 2, 4, 4, 4}},
        {1, {kDown, kDown, kUp, kUp}, {4, 2, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        mSession->kind = c.kind;
        MgPause_Init(mSession.get());
        ASSERT_EQ(Press(kStart), MG_PAUSE_OPEN);
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const std::vector<QueuedCmd> sounds = MgSoundsOf([&] { EXPECT_EQ(Press(c.moves[i]), MG_PAUSE_OPEN); });
            EXPECT_EQ(gMgPauseState->cursor, c.cursors[i]) << i;
            // The expected commands come from playing the effect through the same recorder, so the
            // test need not know how an effect is queued.
            EXPECT_EQ(sounds, c.moves[i] != 0 ? MgSoundsOf([] { Sound_PlayEffect(52993); }) : std::vector<QueuedCmd>{})
                << i;
        }
    }
}

TEST_F(MgMenuTest, ChoosingGivesTheControllersBackAndPlaysItsSound) {
    struct Case {
        std::uint16_t moves;
        std::uint16_t choose;
        std::int32_t result;
        std::int32_t effect;
        bool staysOpen;
    };
    // Start chooses like A once the menu is open. Up from item 2 wraps to 4. Item 2 closes the
    // menu, while 3 and 4 leave it open although the controllers are given back.
    const Case cases[] = {
        {0, kA, 2, 53000, false}, {0, kStart, 2, 53000, false}, {kDown, kA, 3, 52994, true},
        {kUp, kA, 4, 52994, true},
    };
    mSession->kind = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Set up anew for each case, because items 3 and 4 leave the menu open and the next Start
        // would then choose instead of open.
        MgPause_Init(mSession.get());
        const std::vector<QueuedCmd> opening = MgSoundsOf([] { EXPECT_EQ(Press(kStart), MG_PAUSE_OPEN); });
        EXPECT_EQ(opening, MgSoundsOf([] { Sound_ResetEffects(); }));
        ExpectPadsTaken();
        Press(c.moves);
        std::int32_t result = -1;
        const std::vector<QueuedCmd> sounds = MgSoundsOf([&] { result = Press(c.choose); });
        EXPECT_EQ(result, c.result);
        // The lists are compared in order, so the music has to be unmuted before the effect is
        // played.
        EXPECT_EQ(sounds, MgSoundsOf([&] {
                      Sound_UnmuteMusic();
                      Sound_PlayEffect(c.effect);
                  }));
        ExpectPadsGivenBack();
        EXPECT_EQ(MgPause_IsOpen(), c.staysOpen ? 1 : 0);
        if (!c.staysOpen) {
            EXPECT_EQ(gMgPauseState->alpha, 0);
        }
    }
}

TEST_F(MgMenuTest, ASeriesGameAsksAgainBeforeLeavingAndReopensOnItsFirstPage) {
    mSession->kind = 1;
    MgPause_Init(mSession.get());
    // Page 0 belongs to a game played alone; a series builds pages 1 and 2, its first page and the
    // confirmation, and leaves 0 empty.
    ASSERT_NE(gMgPauseState->trees[1], nullptr);
    ASSERT_NE(gMgPauseState->trees[2], nullptr);
    EXPECT_EQ(gMgPauseState->trees[0], nullptr);
    Press(kStart);
    Press(kDown);
    // Down went from item 2 to 4. Choosing 4 on the first page does not answer with the item but
    // stays open, turns to the confirmation page and queues the same sounds as opening does.
    const std::vector<QueuedCmd> sounds = MgSoundsOf([] { EXPECT_EQ(Press(kA), MG_PAUSE_OPEN); });
    EXPECT_EQ(sounds, MgSoundsOf([] { Sound_ResetEffects(); }));
    EXPECT_EQ(gMgPauseState->variant, MG_PAUSE_CONFIRM);
    // The cursor returns to play on, so a second A pressed in haste goes back to the game and does
    // not leave it.
    EXPECT_EQ(gMgPauseState->cursor, 2);
    ExpectPadsTaken();
    // Play on from the confirmation page closes the menu; the next Start shows the first page.
    EXPECT_EQ(Press(kA), MG_PAUSE_PLAY_ON);
    EXPECT_EQ(MgPause_IsOpen(), 0);
    ExpectPadsGivenBack();
    Press(kStart);
    EXPECT_EQ(gMgPauseState->variant, MG_PAUSE_SERIES);
    Press(kUp);
    Press(kStart);
    EXPECT_EQ(gMgPauseState->variant, MG_PAUSE_CONFIRM);
    // Item 4 is returned only from this second page, and as in a game played alone the menu stays
    // open behind it.
    Press(kDown);
    EXPECT_EQ(Press(kStart), MG_PAUSE_ITEM_4);
    EXPECT_EQ(MgPause_IsOpen(), 1);
}

TEST_F(MgMenuTest, TheCoverFadesInToOneHundredAndEightyAndTheShownPageIsDrawnOverIt) {
    mSession->kind = 0;
    MgPause_Init(mSession.get());
    Mark();
    MgPause_Draw();
    EXPECT_TRUE(Written().empty()) << "closed";
    Press(kStart);
    EXPECT_EQ(gMgPauseState->alpha, 0);
    // The opening update leaves the cover at 0 and each later one adds 20: eight make 160, the
    // ninth reaches 180 and the tenth is held there.
    for (int u = 1; u <= 8; ++u) {
        Press(0);
    }
    EXPECT_EQ(gMgPauseState->alpha, 160);
    Press(0);
    EXPECT_EQ(gMgPauseState->alpha, 180);
    Press(0);
    EXPECT_EQ(gMgPauseState->alpha, 180);
    Press(kDown);
    Mark();
    MgPause_Draw();
    const std::vector<DisplayCommand> env = OpsOf(Written(), 0xFB);
    ASSERT_FALSE(env.empty());
    // The word is 0x000000B4: red, green and blue 0 and the cover's 180 as alpha.
    EXPECT_EQ(env.front().w1, 180u) << "a black cover";
    // Three items, the second highlighted, then the one label shown: the highlighted item's.
    const std::vector<std::uint32_t> prims = PrimColours();
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0], 0xFFFFEBFFu);
    EXPECT_NE(prims[1], 0xFFFFEBFFu);
    EXPECT_EQ(prims[2], 0xFFFFEBFFu);
    // The cursor is on 3 after the Down, and PKM4 is the label that goes with it; PKM1 and PKM2
    // belong to the other two items.
    EXPECT_FALSE(LabelShown(gMgPauseState->trees[0], "PKM1"));
    EXPECT_TRUE(LabelShown(gMgPauseState->trees[0], "PKM4"));
    EXPECT_FALSE(LabelShown(gMgPauseState->trees[0], "PKM2"));
    // The cover, then the items' pictures drawn by their callback only (one rectangle each), then
    // the label's.
    EXPECT_EQ(TexRectsOf(Written()).size(), 5u);
}

TEST_F(MgMenuTest, TheHighlightPulsesFromItsStartColoursToItsPeakAndBackOverFortyOneFrames) {
    // The value makes the highlight's angle go once round in forty steps. The fixture's destructor
    // puts it back to 0.
    gMgHighlightTurn = 65536.0f;
    mSession->kind = 0;
    MgPause_Init(mSession.get());
    Press(kStart);
    std::vector<std::uint32_t> prim, env;
    // The loop only draws and does not update, so it is the drawing that moves the pulse on, one
    // step a frame.
    for (int frame = 1; frame <= 41; ++frame) {
        Mark();
        MgPause_Draw();
        const std::vector<DisplayCommand> written = Written();
        // The first item is the highlighted one: its primitive and environment colours.
        prim.push_back(static_cast<std::uint32_t>(OpsOf(written, 0xFA).at(0).w1));
        // Environment colour 0 is the cover's, which is drawn first, so the first item's is number
        // 1.
        env.push_back(static_cast<std::uint32_t>(OpsOf(written, 0xFB).at(1).w1));
    }
    EXPECT_EQ(prim[19], 0xA07800FFu) << "the peak on the twentieth frame";
    EXPECT_EQ(env[19], 0x462800FFu);
    // Ten of forty steps are a quarter turn, half way to the peak: red between 255 and 160 is
    // 207.5, cut down to 207 (CF), and green between 255 and 120 becomes 187 (BB).
    EXPECT_EQ(prim[9], 0xCFBB32FFu) << "half way";
    EXPECT_EQ(prim[39], 0xFFFF64FFu) << "back at the start";
    EXPECT_EQ(env[39], 0xA04600FFu);
    // Frame 40 ends the turn and frame 41 shows the start colours once more with the counter at 0,
    // which is why the cycle takes forty-one frames and not forty.
    EXPECT_EQ(prim[40], 0xFFFF64FFu) << "the counter starts again";
    EXPECT_EQ(gMgHighlightCounter, 0);
}

TEST_F(MgMenuTest, TheAfterGameMenuStartsOnItsFirstItemForAPersonAndChoosesItemTwoAloneWithoutOne) {
    for (int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        mSession->humans = 0;
        MgEndMenu_Init(mSession.get());
        ASSERT_NE(gMgEndMenuState->tree, nullptr);
        // The wait is two seconds whatever the frame rate: 120 updates at 60 frames a second, 100
        // at 50. The update after them makes the choice, and until then the controllers stay
        // taken.
        for (int u = 1; u <= 2 * fps; ++u) {
            ASSERT_EQ(PressEnd(0), 0) << u;
            ExpectPadsTaken();
        }
        EXPECT_EQ(gMgEndMenuState->cursor, 2);
        EXPECT_EQ(PressEnd(0), 2);
        ExpectPadsGivenBack();
    }
    mSession->humans = 1;
    MgEndMenu_Init(mSession.get());
    EXPECT_EQ(PressEnd(0), 0);
    EXPECT_EQ(gMgEndMenuState->cursor, 1);
    // Up from item 1 wraps to 3 and Down from 3 wraps to 1. Start moves nothing and chooses
    // nothing here, unlike in the pause menu; only A does, below.
    const std::uint16_t moves[] = {kUp, kDown, kDown, kDown, kStart};
    const std::int32_t cursors[] = {3, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PressEnd(moves[i]), 0) << i;
        EXPECT_EQ(gMgEndMenuState->cursor, cursors[i]) << i;
    }
    // Unlike the pause menu, this one does not unmute the music: the effect is all that is queued.
    const std::vector<QueuedCmd> sounds = MgSoundsOf([] { EXPECT_EQ(PressEnd(kA), 3); });
    EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(52994); }));
    ExpectPadsGivenBack();
}

TEST_F(MgMenuTest, AChoiceOnTheFirstUpdateGivesTheControllersBackAtOnceAndItemOneRearmsTheMenu) {
    MgEndMenu_Init(mSession.get());
    // No update came before this one, so taking the controllers and giving them back both fall
    // within a single call.
    EXPECT_EQ(PressEnd(kA), 1);
    ExpectPadsGivenBack();
    EXPECT_NE(gMgEndMenuState->flags & MG_END_MENU_ARMED, 0u);
    // The replayed game's menu starts afresh: the controllers taken again, the cover from 0.
    EXPECT_EQ(PressEnd(kDown), 0);
    ExpectPadsTaken();
    // The armed menu puts the cursor back on 1 before it reads the buttons, so Down lands on 2.
    // The first update already adds a fade step of 20, where the pause menu's opening update adds
    // none.
    EXPECT_EQ(gMgEndMenuState->cursor, 2);
    EXPECT_EQ(gMgEndMenuState->alpha, 20);
    Mark();
    MgEndMenu_Draw();
    EXPECT_EQ(OpsOf(Written(), 0xFB).front().w1, 20u);
    const std::vector<std::uint32_t> prims = PrimColours();
    // Three items and one label. The items without the highlight have alpha AA here, not the FF of
    // the pause menu.
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0], 0xFFFFEBAAu);
    EXPECT_EQ(prims[2], 0xFFFFEBAAu);
    EXPECT_TRUE(LabelShown(gMgEndMenuState->tree, "PKM4"));
    EXPECT_FALSE(LabelShown(gMgEndMenuState->tree, "PKM3"));
    MgEndMenu_ResetFade();
    EXPECT_EQ(gMgEndMenuState->alpha, 0);
    EXPECT_EQ(gMgEndMenuState->flags & MG_END_MENU_ARMED, 0u);
}

// The leaves the menu steps asked for, as {outcome, draw}.
std::vector<std::pair<std::int32_t, std::int32_t>> gLeaves;
// The menu steps take a plain function pointer, which cannot carry captures, so the leaves are
// collected in a global that has to be emptied before each case.
void RecordLeave(std::int32_t outcome, std::int32_t leaveDraw) {
    gLeaves.emplace_back(outcome, leaveDraw);
}

TEST_F(MgMenuTest, TheMenuStepsHoldPlayWhileOpenAndLeaveWithTheChosenOutcome) {
    using Leaves = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct Case {
        std::vector<std::uint16_t> presses;
        std::int32_t result; // the last step's: paused, or replay chosen
        Leaves leaves;
    };
    // Runs the step once a press and checks its last answer and the leaves it asked for.
    const auto Expect = [](const Case& c, std::int32_t (*step)()) {
        gLeaves.clear();
        std::int32_t result = -1;
        for (const std::uint16_t b : c.presses) {
            // The pad is set directly and not through Press, because the step runs the menu's
            // update itself and a second update would use up the button.
            gPadStates[0].pressed = b;
            result = step();
            gPadStates[0].pressed = 0;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(gLeaves, c.leaves);
    };
    // The answer is 1 while play is held. Play on gives 0 in the very step that closes the menu,
    // without a leave; items 3 and 4 ask for one leave each and still answer 1, since the menu
    // stays open.
    const Case pauses[] = {
        {{0}, 0, {}},
        {{kStart}, 1, {}},
        {{kStart, kA}, 0, {}},
        {{kStart, kDown, kA}, 1, {{MG_OUTCOME_LEFT, MG_LEAVE_DRAW_PAUSED}}},
        {{kStart, kUp, kA}, 1, {{MG_OUTCOME_OTHER_EXIT, MG_LEAVE_DRAW_PAUSED}}},
    };
    mSession->kind = 0;
    for (const Case& c : pauses) {
        SCOPED_TRACE(c.presses.size());
        MgPause_Init(mSession.get());
        Expect(c, [] { return MgMenuStep_Pause(&RecordLeave); });
    }
    // The answer itself tells a menu that just closed from one that stayed shut.
    const Case answers[] = {
        {{0}, MG_PAUSE_CLOSED, {}},
        {{kStart}, MG_PAUSE_OPEN, {}},
        {{kStart, kA}, MG_PAUSE_PLAY_ON, {}},
        {{kStart, kDown, kA}, MG_PAUSE_ITEM_3, {{MG_OUTCOME_LEFT, MG_LEAVE_DRAW_PAUSED}}},
    };
    for (const Case& c : answers) {
        SCOPED_TRACE(c.presses.size());
        MgPause_Init(mSession.get());
        Expect(c, [] { return MgMenuStep_PauseAnswer(&RecordLeave); });
    }

    // Item 1 answers 1 and asks for no leave, because the game is replayed. Items 2 and 3 answer
    // 0, as an update without a choice does, so only the recorded leave tells them apart. Up
    // reaches item 3 by wrapping from 1.
    const Case endMenus[] = {
        {{kA}, 1, {}},
        {{kDown, kA}, 0, {{MG_OUTCOME_LEFT, MG_LEAVE_DRAW_END_MENU}}},
        {{kUp, kA}, 0, {{MG_OUTCOME_OTHER_EXIT, MG_LEAVE_DRAW_END_MENU}}},
    };
    for (const Case& c : endMenus) {
        SCOPED_TRACE(c.presses.size());
        MgEndMenu_Init(mSession.get());
        Expect(c, [] { return MgMenuStep_EndMenu(&RecordLeave); });
    }
}

} // namespace
} // namespace KorvaneTest
