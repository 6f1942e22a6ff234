// The emulator menu: its transitions with their prompts, the link states, quitting and closing, and
// what each state draws on the numbered sprite sheet.

#include "LumoScreenFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/core/Pads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace KorvaneTest {
namespace {

// One bit per button, so values can be or-ed to press several in one update.
constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kStart = PAD_BUTTON_START, kUp = PAD_BUTTON_D_UP,
                        kDown = PAD_BUTTON_D_DOWN, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT,
                        kL = PAD_BUTTON_L, kR = PAD_BUTTON_R, kCUp = PAD_BUTTON_C_UP, kCDown = PAD_BUTTON_C_DOWN;
// Where the cursor's picture starts on the sprite sheet; the draw tests compare its first pixel
// with the frame.
constexpr std::uint32_t kCursor = 43056;

// Sets the runner's and the menu's global state by hand and steps the menu one update at a time,
// so a test can start in any menu state instead of walking there.
class LumoMenuTest : public LumoScreenTest {
  protected:
    LumoMenuTest() {
        // The global pad pointer is aimed at the fixture's own pad, so no button counts as held
        // unless a test sets it. The destructor has to put the old pointer back, because mPad ends
        // with the fixture.
        mSavedPad = PadStatePtrs[0];
        PadStatePtrs[0] = &mPad;
        // A running phase and a finished border fade are needed for C-up to open the menu; the
        // transition cases with another fade or the preload phase stay closed.
        gLumoRunner.phase = LUMO_PHASE_RUN;
        gLumoRunner.borderFade = LUMO_BORDER_FADE_DONE;
        // The two choices must differ, since equal ones are refused while editing and replaced on
        // closing.
        gLumoRunner.startChoice = 0;
        gLumoRunner.selectChoice = 1;
    }
    ~LumoMenuTest() override { PadStatePtrs[0] = mSavedPad; }

    // Empties the prompt queue first, so what is queued afterwards comes from this one update; 0
    // means that no prompt was asked for.
    void Update(std::uint16_t pressed) {
        LumoApu_QueuePrompt(0);
        m().pressedKeys = pressed;
        LumoMenu_Update(mMachine.get());
    }
    std::uint8_t State() const { return gLumoRunner.menuState; }

    // Holds the buttons that are down, as opposed to pressedKeys, which Update fills with the new
    // presses. The two are set separately, so a button can be held without being newly pressed.
    PadState mPad{};
    PadState* mSavedPad = nullptr;
};

TEST_F(LumoMenuTest, Transitions) {
    // One update: the state before it, the buttons, and what must be true after it. The defaults
    // describe an idle running emulator, so a case names just what differs.
    struct Case {
        std::uint8_t state;
        std::uint16_t pressed;
        std::uint8_t start = 0, select = 1;
        std::uint8_t countdown = 0;
        std::int16_t fade = LUMO_BORDER_FADE_DONE;
        std::int32_t phase = LUMO_PHASE_RUN;
        // Copied into the menu's slide, editCounter and savedChoice. A slide of 4 still lets the
        // button through and one of 8 does not, which fits a step of 4 taken before the buttons
        // are looked at.
        std::uint8_t slide = 0, counter = 0, saved = 0;
        std::uint8_t next;
        std::uint32_t prompt;
        // Same values as the defaults of start and select, so a case that names neither also
        // checks that the choices stay untouched. A case that starts with another choice must
        // repeat it here.
        std::uint8_t nextStart = 0, nextSelect = 1;
    };
    // States 1 to 3 are the main items and wrap around. 7 and 11 are the Start and Select rows,
    // with 8, 9, 10 and 13, 14 around the editing of a choice. 4 and 5 are the two answers before
    // quitting, and 18 closes the menu. For example, state 8 with its counter at 9 reaches 10 and
    // moves to 9, while state 10 with its counter at 1 reaches 0 and returns to 7.
    const Case cases[] = {
        {.state = 0, .pressed = kCUp, .next = 1, .prompt = 1},
        {.state = 0, .pressed = kCUp, .phase = 255, .next = 1, .prompt = 1},
        {.state = 0, .pressed = kCUp, .countdown = 3, .next = 0, .prompt = 0},  // a write-back under way
        {.state = 0, .pressed = kCUp, .fade = 10, .next = 0, .prompt = 0},      // a border fade
        {.state = 0, .pressed = kCUp, .phase = LUMO_PHASE_PRELOAD, .next = 0, .prompt = 0},
        {.state = 0, .pressed = kA, .next = 0, .prompt = 0},
        {.state = 1, .pressed = kDown, .slide = 4, .next = 2, .prompt = 7},
        {.state = 1, .pressed = kDown, .slide = 8, .next = 1, .prompt = 0},     // still sliding in
        {.state = 1, .pressed = kUp, .next = 3, .prompt = 7},
        {.state = 1, .pressed = kB, .next = 18, .prompt = 0},
        {.state = 2, .pressed = kA | kB, .next = 5, .prompt = 2},               // A before B
        {.state = 2, .pressed = kB, .next = 18, .prompt = 0},
        {.state = 2, .pressed = kDown, .next = 3, .prompt = 7},
        {.state = 3, .pressed = kStart, .next = 7, .prompt = 6},
        {.state = 3, .pressed = kDown, .next = 1, .prompt = 7},
        {.state = 4, .pressed = kLeft, .next = 5, .prompt = 5},
        {.state = 4, .pressed = kA, .next = 6, .prompt = 2},
        {.state = 5, .pressed = kRight, .next = 4, .prompt = 5},
        {.state = 5, .pressed = kB, .next = 2, .prompt = 8},
        {.state = 5, .pressed = kStart, .next = 1, .prompt = 0},
        {.state = 7, .pressed = kL, .next = 7, .prompt = 3},                    // L is the Select choice
        {.state = 7, .pressed = kR, .next = 7, .prompt = 6, .nextStart = 2},
        {.state = 7, .pressed = kR | kL, .next = 7, .prompt = 0},               // two at once
        {.state = 7, .pressed = kA | kB, .next = 7, .prompt = 0},
        {.state = 7, .pressed = kA, .start = 3, .next = 8, .prompt = 6, .nextStart = 3},
        {.state = 7, .pressed = kB, .next = 3, .prompt = 8},
        {.state = 7, .pressed = kDown, .next = 11, .prompt = 7},
        {.state = 8, .pressed = 0, .counter = 9, .next = 9, .prompt = 0},
        {.state = 8, .pressed = 0, .counter = 3, .next = 8, .prompt = 0},
        {.state = 9, .pressed = kRight, .start = 4, .next = 9, .prompt = 5, .nextStart = 4},
        {.state = 9, .pressed = kLeft, .start = 0, .next = 9, .prompt = 5, .nextStart = 0},
        {.state = 9, .pressed = kLeft, .start = 2, .next = 9, .prompt = 5, .nextStart = 1},  // onto Select's
        {.state = 9, .pressed = kA, .start = 1, .next = 9, .prompt = 3, .nextStart = 1},     // equal: refused
        {.state = 9, .pressed = kA, .start = 2, .next = 10, .prompt = 0, .nextStart = 2},
        {.state = 9, .pressed = kCDown, .next = 10, .prompt = 6, .nextStart = 4},
        {.state = 9, .pressed = kL, .next = 9, .prompt = 3},
        {.state = 9, .pressed = kB, .start = 3, .saved = 2, .next = 10, .prompt = 0, .nextStart = 2},
        {.state = 9, .pressed = kA | kR, .next = 9, .prompt = 0},
        {.state = 10, .pressed = 0, .counter = 1, .next = 7, .prompt = 0},
        {.state = 11, .pressed = kUp, .next = 7, .prompt = 7},
        {.state = 11, .pressed = kStart, .next = 11, .prompt = 3},
        {.state = 11, .pressed = kR, .next = 11, .prompt = 6, .nextSelect = 2},
        {.state = 13, .pressed = kCDown, .next = 14, .prompt = 6, .nextSelect = 4},
        {.state = 14, .pressed = 0, .counter = 1, .next = 11, .prompt = 0},
    };
    for (const Case& c : cases) {
        // All inputs are written again for every case, because the previous update may have
        // changed them; the cases therefore do not depend on their order.
        gLumoRunner.menuState = c.state;
        gLumoRunner.startChoice = c.start;
        gLumoRunner.selectChoice = c.select;
        gLumoRunner.borderFade = c.fade;
        gLumoRunner.phase = c.phase;
        m().link.afterWriteCountdown = c.countdown;
        gLumoMenu.slide = c.slide;
        gLumoMenu.editCounter = c.counter;
        gLumoMenu.savedChoice = c.saved;
        Update(c.pressed);
        // std::to_string prints the state as a number; streamed as std::uint8_t it would come out
        // as a character.
        const std::string name = "state " + std::to_string(c.state) + " pressed " + std::to_string(c.pressed);
        EXPECT_EQ(State(), c.next) << name;
        EXPECT_EQ(LumoApu_QueuedPrompt(), c.prompt) << name;
        EXPECT_EQ(gLumoRunner.startChoice, c.nextStart) << name;
        EXPECT_EQ(gLumoRunner.selectChoice, c.nextSelect) << name;
    }
}

TEST_F(LumoMenuTest, OpeningSlidesAndTheEditRowOpensAndCloses) {
    Update(kCUp);
    ASSERT_EQ(State(), 1);
    EXPECT_EQ(gLumoMenu.slide, 64);
    // The slide starts at 64 and shrinks by 4 an update, so 15 updates leave 4, and the sixteenth
    // brings it to 0 and already accepts its button.
    for (int i = 0; i < 15; ++i) {
        Update(kDown);
    }
    EXPECT_EQ(State(), 1) << "the menu takes no button while it slides in";
    Update(kDown);
    EXPECT_EQ(State(), 2);

    gLumoRunner.menuState = 7;
    gLumoRunner.startChoice = 3;
    // A stores the present choice before the row opens, so that B can bring it back later.
    Update(kA);
    EXPECT_EQ(gLumoMenu.savedChoice, 3);
    // The counter climbs by one an update to 10, where the row is fully open and state 9 takes
    // over.
    for (int i = 0; i < 10; ++i) {
        Update(0);
    }
    EXPECT_EQ(State(), 9);
    EXPECT_EQ(gLumoMenu.editCounter, 10);
    // Moves along the row before B, so the check that follows is about undoing a change. The ten
    // updates after that count the counter down to 0, and the state returns to 7.
    Update(kRight);
    Update(kB);
    EXPECT_EQ(gLumoRunner.startChoice, 3) << "B restores the saved choice";
    for (int i = 0; i < 10; ++i) {
        Update(0);
    }
    EXPECT_EQ(State(), 7);
}

TEST_F(LumoMenuTest, LinkStatesShowTheirMessageUntilTheLinkRecovers) {
    gLumoRunner.menuState = 9;
    gLumoRunner.startChoice = 3;
    gLumoRunner.selectChoice = 4;
    // A link state takes over from any point, here from the middle of an edit: the unfinished
    // choices fall back to 0 and 1.
    m().link.linkState = 10;
    Update(0);
    EXPECT_EQ(State(), 21);
    EXPECT_EQ(LumoApu_QueuedPrompt(), 1u);
    EXPECT_EQ(gLumoRunner.startChoice, 0);
    EXPECT_EQ(gLumoRunner.selectChoice, 1);
    // One message can follow another directly; the menu does not pass through the closed state in
    // between.
    m().link.linkState = 8;
    Update(0);
    EXPECT_EQ(State(), 19);
    m().link.linkState = 0;
    // C-up would open the menu from state 0, but this update is spent on leaving the message.
    Update(kCUp);
    EXPECT_EQ(State(), 0) << "leaving a link message does not open the menu";
    EXPECT_EQ(LumoApu_QueuedPrompt(), 1u);
}

TEST_F(LumoMenuTest, QuittingWaitsFadesAndEnds) {
    gLumoRunner.menuState = 4;
    // Start confirms just as A does. State 6 then waits ten updates before the fade begins in
    // state 16.
    Update(kStart);
    ASSERT_EQ(State(), 6);
    for (int i = 0; i < 9; ++i) {
        Update(0);
    }
    EXPECT_EQ(State(), 6);
    Update(0);
    EXPECT_EQ(State(), 16);
    // The fade has 4 left after fifteen updates and reaches 0 on the sixteenth, the same update
    // that sets the quit state.
    for (int i = 0; i < 15; ++i) {
        Update(0);
    }
    EXPECT_EQ(State(), 16);
    EXPECT_EQ(gLumoRunner.borderFade, 4);
    Update(0);
    EXPECT_EQ(State(), LUMO_MENU_QUIT);
    EXPECT_EQ(gLumoRunner.borderFade, 0);
}

TEST_F(LumoMenuTest, ClosingWaitsForReleaseAndAppliesTheButtons) {
    gLumoRunner.menuState = 18;
    gLumoRunner.startChoice = 2;
    gLumoRunner.selectChoice = 2;
    // The button is held but not newly pressed. The menu stays in state 18 until it is let go, so
    // the press that closed the menu does not reach the game.
    mPad.held = kA;
    Update(0);
    EXPECT_EQ(State(), 18);
    mPad.held = 0;
    Update(0);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(LumoApu_QueuedPrompt(), 1u);
    EXPECT_EQ(gLumoRunner.startMask, PAD_BUTTON_START) << "equal choices become START and L";
    EXPECT_EQ(gLumoRunner.selectMask, PAD_BUTTON_L);

    // Different choices are applied as they stand: 3 gives C-left and 4 gives C-down. Nothing is
    // held now, so one update is enough.
    gLumoRunner.menuState = 18;
    gLumoRunner.startChoice = 3;
    gLumoRunner.selectChoice = 4;
    Update(0);
    EXPECT_EQ(gLumoRunner.startMask, PAD_BUTTON_C_LEFT);
    EXPECT_EQ(gLumoRunner.selectMask, PAD_BUTTON_C_DOWN);
}

// The origin on NTSC is column 62, row 48.
constexpr std::int32_t kX = 62, kY = 48;

TEST_F(LumoMenuTest, MainMenuCursorHighlightLineAndHelp) {
    // The three item labels stand at rows 20, 40 and 60, so one pixel at column 40 of each row
    // tells whether that item is highlighted. State 2 selects the middle one, and the cursor is
    // expected two rows below that label's top.
    SetLabel(4, "\\RB", 40, 20);
    SetLabel(6, "\\RB", 40, 40);
    SetLabel(12, "\\RB", 40, 60);
    SetLabel(5, "B", 0, 100);
    SetLabel(7, "BB", 0, 100);
    gLumoRunner.menuState = 2;
    LumoMenu_Draw(mFrame.data());
    EXPECT_EQ(Frame(kX + 10, kY + 42), Sheet(kCursor, 0, 0, 16));
    EXPECT_EQ(Frame(kX + 40, kY + 20), LumoTestColour(8, 1));
    EXPECT_EQ(Frame(kX + 40, kY + 40), LumoTestColour(11, 1)) << "item 2 highlighted";
    EXPECT_EQ(Frame(kX + 40, kY + 60), LumoTestColour(8, 1));
    // The line runs from column 8 to column 147, which is 140 pixels; the pixel after it must be
    // untouched.
    EXPECT_EQ(Frame(kX + 8, kY + 80), 0xFFFF);
    EXPECT_EQ(Frame(kX + 147, kY + 80), 0xFFFF);
    EXPECT_EQ(Frame(kX + 148, kY + 80), 0);
    // Help: centred on the widest help label (label 7, 10 pixels): (160 - 10) / 2.
    EXPECT_EQ(Frame(kX + 75, kY + 100), LumoTestColour(0, 1));
    EXPECT_EQ(Frame(kX + 74, kY + 100), 0);
}

TEST_F(LumoMenuTest, ButtonsScreenRowsBoxAndEditing) {
    SetLabel(15, "BB", 60); // the top edge is open from 20 to 10 + 28
    gLumoRunner.startChoice = 0;
    gLumoRunner.selectChoice = 1;
    gLumoRunner.menuState = 7;
    LumoMenu_Draw(mFrame.data());
    // The box starts at row 50 when no fast-forward level is set. Its contents are placed from
    // this top: the Start row at 10, the Select row at 30, and the cursor 2 below its row.
    const std::int32_t top = kY + 50;
    EXPECT_EQ(Frame(kX + 20, top + 12), Sheet(kCursor, 0, 0, 16));
    EXPECT_EQ(Frame(kX + 48, top + 10), Sheet(42480, 0, 0, 24)) << "Start row plate";
    EXPECT_EQ(Frame(kX + 72, top + 10), Sheet(43376, 0, 0, 16)) << "plate end";
    EXPECT_EQ(Frame(kX + 46, top + 30), Sheet(41904, 0, 0, 24)) << "Select plate 2 to the left";
    EXPECT_EQ(Frame(kX + 100, top + 10), Sheet(41616, 0, 0, 12)) << "START icon";
    EXPECT_EQ(Frame(kX + 100, top + 30), Sheet(41040, 0, 0, 12)) << "L icon";
    EXPECT_EQ(Frame(kX + 1, top + 1), 0xFFFF);
    EXPECT_EQ(Frame(kX + 158, top + 62), 0xFFFF);
    // The gap for the title is checked on both sides: in the top row the line stops after column
    // 19, and in the row below it is still open at column 38 and resumes at 39.
    EXPECT_EQ(Frame(kX + 19, top), 0xFFFF);
    EXPECT_EQ(Frame(kX + 20, top), 0);
    EXPECT_EQ(Frame(kX + 38, top + 1), 0);
    EXPECT_EQ(Frame(kX + 39, top + 1), 0xFFFF);
    EXPECT_EQ(Frame(kX + 157, top + 63), 0xFFFF);

    // Drawing does not clear the frame, so pixels of the previous state would otherwise remain and
    // could satisfy the checks below.
    std::memset(mFrame.data(), 0, mFrame.size());
    gLumoRunner.menuState = 9;
    gLumoRunner.startChoice = 2;
    // 10 is the count of a fully open row, so the plate has finished its move and all the icons
    // are out.
    gLumoMenu.editCounter = 10;
    LumoMenu_Draw(mFrame.data());
    const std::int32_t row = top + 10;
    EXPECT_EQ(Frame(kX + 8, row), Sheet(42480, 0, 0, 24)) << "the open row's plate at 48 - 40";
    // The five icons stand 18 pixels apart from column 58, which puts the last at 58 + 4 * 18 =
    // 130.
    EXPECT_EQ(Frame(kX + 58, row), Sheet(41616, 0, 0, 12));
    EXPECT_EQ(Frame(kX + 130, row), Sheet(40176, 0, 0, 12)) << "C-down last";
    // The outline marks choice 2, hence 2 * 18 = 36 added to the place of choice 0. The four
    // pixels lie just outside the icon, and their one-pixel offsets show that the corners are cut.
    EXPECT_EQ(Frame(kX + 55 + 36, row - 2), 0x1CE7);
    EXPECT_EQ(Frame(kX + 72 + 36, row + 13), 0x1CE7);
    EXPECT_EQ(Frame(kX + 56 + 36, row - 3), 0x1CE7);
    EXPECT_EQ(Frame(kX + 70 + 36, row + 14), 0x1CE7);
    EXPECT_EQ(Frame(kX + 100, top + 30), Sheet(41040, 0, 0, 12)) << "the other row keeps its icon";

    // With a fast-forward level the box moves down to row 74.
    std::memset(mFrame.data(), 0, mFrame.size());
    gLumoRunner.speedLevel = 1;
    gLumoRunner.menuState = 11;
    LumoMenu_Draw(mFrame.data());
    // 74 + 32 is again the Select row at 30 plus 2, so the contents move with the box.
    EXPECT_EQ(Frame(kX + 20, kY + 74 + 32), Sheet(kCursor, 0, 0, 16));
}

TEST_F(LumoMenuTest, LinkMessagesBlackenThePictureAndSpin) {
    SetLabel(20, "B", 0, 30);
    SetLabel(21, "\\RB", 0, 60);
    gLumoRunner.spinnerX = 200;
    LumoPictureTask& task = gLumoTower.pictures[0].task;
    // Starts with all bits set, so the change the drawing makes to the tint is visible: the low 16
    // bits alone remain.
    task.tint = 0xFFFFFFFFu;
    gLumoRunner.menuState = 21;
    LumoMenu_Draw(mFrame.data());
    // Centred on column (124 + 162) / 2: (286 - 5) / 2 = 140.
    EXPECT_EQ(Frame(140, 60), LumoTestColour(11, 1));
    EXPECT_EQ(Frame(140, 30), 0) << "link state 10 shows only label 21";
    EXPECT_EQ(gLumoRunner.statusStrip, 1);
    EXPECT_EQ(gLumoRunner.spinnerFrame, 1);
    // The spinner has advanced to frame 1, whose picture lies 264 further on the sheet than that
    // of frame 0, and it is drawn at spinnerX in the newly selected strip. The picture task must
    // point to that same strip, or the old one would stay on screen.
    EXPECT_EQ(StripAt(1, 200, 2), Sheet(34536 + 264, 0, 0, 12));
    EXPECT_EQ(task.strip, Strip(1));
    EXPECT_EQ(task.tint, 0xFFFFu);

    gLumoRunner.menuState = 19;
    // The frame is not cleared here, but the pixel at row 30 was checked to be 0 above, so its
    // colour now comes from this draw.
    LumoMenu_Draw(mFrame.data());
    EXPECT_EQ(Frame(140, 30), LumoTestColour(0, 1));
    EXPECT_EQ(gLumoRunner.statusStrip, 1) << "only state 21 switches strips";
}

} // namespace
} // namespace KorvaneTest
