// The creature info panel run frame by frame with the real Lab library: the texts and marks built
// on open, the two questions, the move box's details and rearranging, and the move swap.

#include "../lab_library/LabFixture.h"

#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Pad bits as Hold takes them; the C buttons sit in the lowest bits.
constexpr std::uint16_t kInfoA = 0x8000;
constexpr std::uint16_t kInfoB = 0x4000;
constexpr std::uint16_t kInfoStart = 0x1000;
constexpr std::uint16_t kInfoLeft = 0x0200;
constexpr std::uint16_t kInfoRight = 0x0100;
constexpr std::uint16_t kInfoCDown = 4;
constexpr std::uint16_t kInfoCRight = 1;
constexpr std::uint16_t kInfoDown = 0x0400;

// Counts calls of the dismiss callback that Open passes, so a test can tell one dismissal from
// none or two.
std::int32_t sInfoDismissed;
// Holds both slots of each swap one after the other, so a swap of slots 0 and 2 reads as {0, 2}.
std::vector<std::uint8_t> sInfoSwaps;

// Passed to the panel as its swap callback. It notes the slots and then starts the real animation,
// so the moves still change places as they would without the test.
void InfoSwap(std::uint8_t from, std::uint8_t to, std::uint16_t) {
    sInfoSwaps.push_back(from);
    sInfoSwaps.push_back(to);
    MonInfo_SwapMovesAnim(from, to, 0);
}

// Runs the panel on one creature with three moves and an empty fourth slot, together with the real
// widget and transition code. The texts are short strings of A and B, so that each expected line
// shows which messages it was built from.
class CreatureInfoPanel : public LabTest {
  protected:
    CreatureInfoPanel() {
        UseText();
        LabLib_InitWidgets();
        sInfoDismissed = 0;
        sInfoSwaps.clear();
        // A global that decides whether an exchange is blocked; tests that need it set it
        // themselves.
        Exchange_CrossGeneration = 0;
        mMon.species = 25;
        mMon.level = 10;
        mMon.moves[0] = 1;
        mMon.moves[1] = 2;
        mMon.moves[2] = 3;
        // The low six bits are the PP left and the top two the PP-ups: 0x45 is 5 PP with one
        // PP-up, 0x8A is 10 PP with two. The values differ so that a swap can be seen.
        mMon.pp[0] = 0x45;
        mMon.pp[2] = 0x8A;
        // Messages 25 to 37 are emptied first, so that only the ones set below can add letters to
        // a question.
        for (int i = 25; i <= 37; ++i) {
            SetMessage(38, i, "");
        }
        // 25 and 26 are the two answers, 31 and 32 the questions of kinds 3 and 4, and 34, 35 and
        // 37 the reasons for a blocked exchange.
        SetMessage(38, 25, "A");
        SetMessage(38, 26, "B");
        SetMessage(38, 31, "AB");
        SetMessage(38, 32, "BB");
        SetMessage(38, 34, "AAA");
        SetMessage(38, 35, "AAB");
        SetMessage(38, 37, "ABA");
        MonInfo_Init();
    }
    ~CreatureInfoPanel() override {
        // Freed only if it exists, as the panel is held by a global pointer.
        if (gMonInfoPanel != nullptr) {
            MonInfo_Free();
        }
        // Replaces a transition that may still be running, so that none of its callbacks outlives
        // the panel.
        LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
        Exchange_CrossGeneration = 0;
        // One test points this at a slot on its own stack, which is gone by now.
        gLabPcCurrentMon = nullptr;
    }
    void Open(std::uint32_t kind) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(gMonInfoPanel, nullptr);
        MonInfo_Open(kind, &mMon, LabLib_NoOp, LabLib_NoOp, [] { ++sInfoDismissed; }, InfoSwap, 0, 1);
        // The opening animation and the static frames.
        for (int i = 0; i < 40; ++i) {
            Frame();
        }
        // Drops the cues of the opening, so that tests see only what their own buttons cause.
        TakeCues();
    }
    // Buttons are set first, then the widgets read them, then the transition advances, so a
    // transition started by a press takes its first step in the same frame.
    static void Frame(std::uint16_t buttons = 0) {
        Hold(buttons);
        LabLib_UpdateWidgets();
        LabLib_StepTransition();
    }
    // The second, empty frame releases the button, so that pressing the same one again counts as
    // new.
    static void Press(std::uint16_t button) {
        Frame(button);
        Frame();
    }
    // Frames until the widgets settle and the prompt's frames have run out.
    static void Settle() {
        for (int i = 0; i < 40; ++i) {
            Frame();
        }
    }

    // The panel works on this record through its address, and a swap of moves is written back into
    // it.
    MonRecord mMon{};
};

// The low bit of incompat speaks for the creature itself and 0x10 for its moves, so species 200
// with move 170 gives 0x11. Species 152 and up, species 0 and an egg all set the low bit. Among
// moves the limit lies between 165, which passes, and 166, which does not.
TEST_F(CreatureInfoPanel, MarksWhatKeepsTheCreatureOutOfFirstGenerationGames) {
    struct Case {
        std::uint8_t species, flags, move4;
        std::uint8_t want;
    };
    for (const Case c : {Case{25, 0, 0, 0}, Case{152, 0, 0, 1}, Case{252, 0, 0, 1}, Case{0, 0, 0, 1},
                         Case{25, 1, 0, 1}, Case{25, 0, 166, 0x10}, Case{25, 0, 165, 0}, Case{200, 0, 170, 0x11}}) {
        // Set before MonInfo_Open, because the marks are worked out when the panel opens.
        mMon.species = c.species;
        mMon.flags = c.flags;
        mMon.moves[3] = c.move4;
        LabLib_InitWidgets();
        MonInfo_Open(0, &mMon, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, nullptr, 0, 0);
        EXPECT_EQ(gMonInfoPanel->incompat, c.want) << "species " << int(c.species);
        // The name needs redrawing when there is any mark at all, whichever bit it came from.
        EXPECT_EQ(gMonInfoPanel->nameRedraw, c.want != 0 ? 1 : 0);
        if (c.want != 0) {
            // At 60 Hz: delay 5, rise 8, hold 30, fall 8; the marks start at the fall.
            EXPECT_EQ(gMonInfoPanel->blinkTween.frame, 5 + 8 + 30 + 1) << "the clock moved on once";
            EXPECT_EQ(gMonInfoPanel->blinkTween.back, 8);
        }
    }
}

// The period follows the video rate: 16 frames at 60 become 13.33 at 50, and 14 is the next whole
// number.
TEST_F(CreatureInfoPanel, BlinkPeriodByVideoRate) {
    for (const auto& [fps, want] : {std::pair{60, 16}, std::pair{50, 14}}) {
        Video_SetFramesPerSecondForTests(fps);
        // The period is set up by MonInfo_Init, so the panel made in the constructor must be freed
        // and made again after the rate changes.
        MonInfo_Free();
        MonInfo_Init();
        EXPECT_EQ(gMonInfoPanel->blinkPeriod, want);
    }
    Video_SetFramesPerSecondForTests(60);
}

// One record goes through three states in turn. It becomes the placeholder by species 252 and then
// an egg by its flag, while the species stays 252, so the last part also shows that the egg's
// texts win over the placeholder's.
TEST_F(CreatureInfoPanel, LinesOfEggPlaceholderAndNormalCreature) {
    SetMessage(38, 2, "L");
    SetMessage(38, 3, "N");
    SetMessage(38, 14, "ID");
    SetMessage(38, 15, "T");
    SetMessage(38, 16, "E");
    SetMessage(38, 19, "?");
    SetMessage(38, 43, "--");
    mMon.trainerId = 42;
    mMon.experience = 1234;
    // Only two bytes are copied; the rest of the name is still zero and ends it.
    std::memcpy(mMon.trainerName, "AB", 2);
    Open(0);
    // The ID is padded with zeros to five digits, while experience, level and number are printed
    // without padding.
    EXPECT_STREQ(gMonInfoPanel->idLine, "ID00042");
    EXPECT_STREQ(gMonInfoPanel->trainerLine, "TAB") << "place 0: no trainer gender";
    EXPECT_STREQ(gMonInfoPanel->expLine, "E1234");
    EXPECT_STREQ(gMonInfoPanel->levelText, "L10");
    EXPECT_STREQ(gMonInfoPanel->numberText, "N25");

    mMon.species = 252;
    LabLib_InitWidgets();
    Open(0);
    EXPECT_STREQ(gMonInfoPanel->levelText, "L--");
    EXPECT_STREQ(gMonInfoPanel->numberText, "N--");
    EXPECT_STREQ(gMonInfoPanel->nextLevelLine, "") << "no next level for the placeholder";

    mMon.flags = 1;
    LabLib_InitWidgets();
    Open(0);
    EXPECT_STREQ(gMonInfoPanel->idLine, "ID?");
    EXPECT_STREQ(gMonInfoPanel->trainerLine, "T?");
    EXPECT_STREQ(gMonInfoPanel->expLine, "");
    // An egg has no move actions; B still leaves.
    Press(kInfoCRight);
    Press(kInfoStart);
    EXPECT_EQ(gMonInfoPanel->mode, 0u);
    EXPECT_TRUE(TakeCues().empty());
    Press(kInfoB);
    EXPECT_EQ(sInfoDismissed, 1);
}

// Each text is longer than the field it goes into. An expected length of the field's size less one
// means the text filled the field and still left room for its terminator.
TEST_F(CreatureInfoPanel, LongCartridgeTextsStayInsideTheirLines) {
    const std::string longText(400, 'A');
    for (int i : {14, 15, 16, 18, 25, 26, 31, 2, 3, 17, 44}) {
        SetMessage(38, i, longText.c_str());
    }
    mMon.caught[0] = 0x40;
    // Filled to the last byte, so neither name has a terminator and reading must stop at the
    // field's size.
    std::memset(mMon.trainerName, 'B', sizeof mMon.trainerName);
    std::memset(mMon.nickname, 'B', sizeof mMon.nickname);
    // Kind 3 is used because it builds a question line as well.
    Open(3);
    EXPECT_EQ(std::strlen(gMonInfoPanel->questionText), MON_INFO_QUESTION_BYTES - 1u);
    EXPECT_EQ(std::strlen(gMonInfoPanel->idLine), MON_INFO_LINE_BYTES - 1u);
    EXPECT_EQ(std::strlen(gMonInfoPanel->trainerLine), MON_INFO_LINE_BYTES - 1u);
    EXPECT_EQ(std::strlen(gMonInfoPanel->expLine), MON_INFO_LINE_BYTES - 1u);
    EXPECT_LT(std::strlen(gMonInfoPanel->nextLevelLine), std::size_t{MON_INFO_LINE_BYTES});
    EXPECT_LT(std::strlen(gMonInfoPanel->caughtText), sizeof gMonInfoPanel->caughtText);
    EXPECT_EQ(std::strlen(gMonInfoPanel->levelText), sizeof gMonInfoPanel->levelText - 1);
}

// Cursor 0 is yes and 1 is no. Kind 3 starts on yes and kind 4 on no, so pressing A at once
// confirms the first but not the second. Either answer dismisses the panel exactly once; only yes
// sets MonInfo_Confirmed.
TEST_F(CreatureInfoPanel, QuestionsStartOnTheirCursorAndAnswer) {
    struct Case {
        std::uint32_t kind;
        std::uint8_t heldItem;
        const char* text;
        std::int16_t cursor;
        std::uint16_t before;
        std::int32_t confirmed;
    };
    for (const Case c : {Case{4, 0, "BB   A  B", 1, 0, 0}, Case{4, 0, "BB   A  B", 1, kInfoLeft, 1},
                         Case{4, 5, "", 1, 0, 0}, Case{3, 0, "AB   A  B", 0, 0, 1},
                         Case{3, 0, "AB   A  B", 0, kInfoRight, 0}}) {
        LabLib_InitWidgets();
        sInfoDismissed = 0;
        mMon.heldItem = c.heldItem;
        Open(c.kind);
        // The row with a held item leaves its text empty and unchecked; only its cursor and its
        // answer are compared.
        if (c.heldItem == 0) {
            EXPECT_STREQ(gMonInfoPanel->questionText, c.text);
        }
        EXPECT_EQ(gMonInfoPanel->cursor, c.cursor);
        EXPECT_EQ(gMonInfoPanel->blocked, 0);
        EXPECT_EQ(MonInfo_Confirmed, 0);
        // Yes stands left of no on the line.
        EXPECT_LT(gMonInfoPanel->yesX, gMonInfoPanel->noX);
        if (c.before != 0) {
            Press(c.before);
            // With two answers, 1 minus the start is the other one.
            EXPECT_EQ(gMonInfoPanel->cursor, 1 - c.cursor);
        }
        Press(kInfoA);
        EXPECT_EQ(MonInfo_Confirmed, c.confirmed) << "kind " << c.kind;
        EXPECT_EQ(sInfoDismissed, 1);
        const std::vector<std::int32_t> cues = TakeCues();
        // Cue 146 belongs to a yes: it must play once when confirmed and not at all otherwise.
        EXPECT_EQ(std::count(cues.begin(), cues.end(), 146), c.confirmed);
    }
}

// When several things bar the exchange, one reason is shown. The first case has both a barred
// species and a barred move and names the species; the second has a barred move and a held item
// and names the move. The item is named only when it stands alone.
TEST_F(CreatureInfoPanel, CrossGenerationExchangeIsBlockedWithItsReason) {
    struct Case {
        std::uint8_t species, move4, heldItem;
        const char* text;
    };
    Exchange_CrossGeneration = 1;
    for (const Case c : {Case{160, 170, 0, "AAA"}, Case{25, 170, 158, "AAB"}, Case{25, 0, 158, "ABA"}}) {
        LabLib_InitWidgets();
        sInfoDismissed = 0;
        mMon.species = c.species;
        mMon.moves[3] = c.move4;
        mMon.heldItem = c.heldItem;
        Open(3);
        EXPECT_EQ(gMonInfoPanel->blocked, 1);
        EXPECT_STREQ(gMonInfoPanel->questionText, c.text);
        Press(kInfoRight);
        EXPECT_EQ(gMonInfoPanel->cursor, 0) << "no answer to move to";
        Press(kInfoA);
        // A does nothing at all here, so B is the one way out, and it leaves MonInfo_Confirmed at
        // 0.
        EXPECT_EQ(sInfoDismissed, 0) << "a blocked exchange cannot be confirmed";
        Press(kInfoB);
        EXPECT_EQ(sInfoDismissed, 1);
        EXPECT_EQ(MonInfo_Confirmed, 0);
    }
}

// Each C button names a fixed slot: right is 1, down is 2 and left is 3. The button that opens the
// details also picks its row, so C-down starts on slot 2.
TEST_F(CreatureInfoPanel, MoveDetailsPickRowsAndRefuseEmptyOrShownOnes) {
    Open(0);
    Press(kInfoCDown);
    Settle();
    ASSERT_EQ(gMonInfoPanel->mode, 1u);
    EXPECT_EQ(gMonInfoPanel->pickA, 2);
    TakeCues();
    Press(kInfoCDown);
    // Cue 73 marks the refusal and 71, below, an accepted pick.
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{73}) << "the row already shown";
    Press(kInfoCRight);
    EXPECT_EQ(gMonInfoPanel->pickA, 1);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{71});
    mMon.moves[3] = 0;
    Press(0x0002);
    EXPECT_EQ(gMonInfoPanel->pickA, 1) << "C-left names the empty fourth slot";
    Press(kInfoB);
    Settle();
    EXPECT_EQ(gMonInfoPanel->mode, 0u);
    EXPECT_EQ(gMonInfoPanel->pickA, -1);
    // Leaving the details clears the pick but not this flag.
    EXPECT_EQ(gMonInfoPanel->detailsShown, 1);
}

// Picks slots 0 and 2, then walks the transition one step at a time to find the exact step on
// which the record changes. The box must be marked as changed too, and it is reached through the
// current slot set up here.
TEST_F(CreatureInfoPanel, RearrangingSwapsMovesWithTheirPpAtTheMidpoint) {
    LabMonBox box{};
    LabMonSlot slot{};
    slot.box = &box;
    gLabPcCurrentMon = &slot;
    Open(0);
    Press(kInfoStart);
    Settle();
    ASSERT_EQ(gMonInfoPanel->mode, 2u);
    EXPECT_EQ(gMonInfoPanel->moveDisabled[3], 1) << "the empty slot is skipped";
    Press(kInfoA);
    EXPECT_EQ(gMonInfoPanel->pickA, 0);
    EXPECT_EQ(gMonInfoPanel->cursor, 1) << "the cursor moves past the first pick";
    // The cursor skipped row 0 on the first pick, so a single Down is enough to reach slot 2.
    Frame(kInfoDown);
    Frame();
    EXPECT_EQ(gMonInfoPanel->cursor, 2);
    // Only the widgets are updated here, not the transition as Frame would do, so that the loop
    // below sees its first step with all 30 frames left.
    Hold(kInfoA);
    LabLib_UpdateWidgets();
    ASSERT_EQ(sInfoSwaps, (std::vector<std::uint8_t>{0, 2}));
    // The transition runs T = 30 .. 1; the slots change where T is 15.
    const std::uint16_t length = gLabTransition.length;
    ASSERT_EQ(length, 30);
    bool swapped = false;
    for (int t = length; t >= 1; --t) {
        EXPECT_EQ(gLabTransition.framesLeft, t);
        LabLib_StepTransition();
        swapped = mMon.moves[0] == 3;
        // Checked on every step, so a swap that came too early, too late or was undone would fail.
        // Steps 30 to 16 still show the old order, 15 to 1 the new one.
        EXPECT_EQ(swapped, t <= 15) << "T " << t;
        // Left out for the last step, after which the transition is over.
        if (t > 1) {
            EXPECT_TRUE(LabLib_IsTransitionTarget(2, reinterpret_cast<uintptr_t>(&"\x02"[0])));
        }
    }
    EXPECT_EQ(mMon.moves[2], 1);
    EXPECT_EQ(mMon.pp[0], 0x8A) << "the PP-up bits travel with the move";
    EXPECT_EQ(mMon.pp[2], 0x45);
    // Set by the swap, as the box started out zeroed.
    EXPECT_EQ(box.changed, 1);
    EXPECT_EQ(gMonInfoPanel->pickA, -1);
    EXPECT_EQ(gMonInfoPanel->promptFrames, 3);
    const std::vector<std::int32_t> cues = TakeCues();
    // The picks play cues of their own, so 94 is looked for anywhere among them.
    EXPECT_NE(std::find(cues.begin(), cues.end(), 94), cues.end());
}

// With slots 1 to 3 empty there is no second move to swap with, so A must not take a first pick.
// As no pick is held, one B leaves the mode.
TEST_F(CreatureInfoPanel, OneMoveCannotBeRearranged) {
    mMon.moves[1] = mMon.moves[2] = 0;
    Open(0);
    Press(kInfoStart);
    Settle();
    ASSERT_EQ(gMonInfoPanel->mode, 2u);
    Press(kInfoA);
    EXPECT_EQ(gMonInfoPanel->pickA, -1);
    Press(kInfoB);
    Settle();
    EXPECT_EQ(gMonInfoPanel->mode, 0u) << "B without a pick leaves as Start does";
}

TEST_F(CreatureInfoPanel, ConditionLineNamesTheConditionUnlessInfected) {
    // Glyphs drawn over the whole opening: the condition's text adds its letters, an infection
    // replaces it with the panel's own (empty here) text.
    for (int i = 0; i < 7; ++i) {
        SetMessage(14, i, "");
    }
    SetMessage(14, 3, "AAAA");
    SetMessage(14, 4, "AA");
    SetMessage(38, 20, "");
    // Opens the panel afresh and adds up the texture rectangles of 30 drawn frames, which stands
    // in for reading the text on screen.
    const auto glyphs = [this](std::uint8_t status, std::uint8_t virus) {
        LabLib_InitWidgets();
        mMon.status = status;
        mMon.virus = virus;
        mMon.hp = 5;
        MonInfo_Open(0, &mMon, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, MonInfo_SwapMovesAnim, 0, 1);
        std::size_t n = 0;
        // The same number of frames in every run, so that all the rest of the panel cancels out
        // when two results are subtracted.
        for (int f = 0; f < 30; ++f) {
            Hold(0);
            LabLib_UpdateWidgets();
            // Each frame is written from the start of the buffer again, and Mark limits the count
            // to that frame.
            gDlCursor = mFrame.Start();
            Mark();
            LabLib_DrawWidgets();
            n += TexRects(Written()).size();
        }
        return n;
    };
    const std::size_t healthy = glyphs(0, 0);
    const std::size_t poisoned = glyphs(0x08, 0);
    const std::size_t burned = glyphs(0x10, 0);
    EXPECT_GT(burned, healthy);
    // The poisoned text has four letters and the burned one two, so it adds twice as many glyphs
    // over the healthy count.
    EXPECT_EQ(poisoned - healthy, 2 * (burned - healthy));
    // The creature is still poisoned here, but the infection's own text is empty, so the count
    // falls back to the healthy one.
    EXPECT_EQ(glyphs(0x08, 0x01), healthy);
}

// Checks that drawing gets through each view and leaves something in the display list; the picture
// itself is not compared.
TEST_F(CreatureInfoPanel, EveryViewDrawsOverLongTextsAndMarks) {
    // Each kind of creature in each mode, drawn frame by frame with the swap running.
    const std::string longText(300, 'B');
    for (int i = 0; i < 60; ++i) {
        SetMessage(38, i, longText.c_str());
    }
    struct Case {
        std::uint32_t kind;
        std::uint8_t species, flags, move4;
        std::uint16_t button;
    };
    for (const Case c : {Case{0, 25, 0, 0, 0}, Case{0, 252, 0, 252, kInfoCRight}, Case{0, 25, 1, 0, 0},
                         Case{0, 160, 0, 200, kInfoStart}, Case{3, 160, 0, 0, 0}, Case{4, 25, 0, 0, kInfoRight}}) {
        LabLib_InitWidgets();
        mMon.species = c.species;
        mMon.flags = c.flags;
        mMon.moves[3] = c.move4;
        mMon.friendship = 7;
        // Turned on for kind 3 only, so that this case draws the blocked exchange and kind 4 an
        // ordinary question.
        Exchange_CrossGeneration = c.kind == 3 ? 1 : 0;
        MonInfo_Open(c.kind, &mMon, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, MonInfo_SwapMovesAnim, 0, 1);
        for (int f = 0; f < 60; ++f) {
            // The button comes at frame 30, when the panel has had time to open, and is held for
            // that one frame.
            Hold(f == 30 ? c.button : 0);
            LabLib_UpdateWidgets();
            if (f == 45 && c.button == kInfoStart) {
                // Started directly, without picking two moves first, so that the remaining 15
                // frames are drawn with a swap under way.
                MonInfo_SwapMovesAnim(0, 3, 40);
            }
            // One frame's list at a time.
            gDlCursor = mFrame.Start();
            Mark();
            LabLib_DrawWidgets();
        }
        // Mark is set anew for each frame, so this looks at the last frame's list alone.
        EXPECT_FALSE(Written().empty()) << "species " << int(c.species);
        // Ends a swap still under way, so that the next case does not start with it.
        LabLib_SetTransition(0, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp);
    }
}

}  // namespace
}  // namespace KorvaneTest
