// The emulator menu over the handheld's picture: continue, quit (with its question) and the choice of
// the console buttons that act as the handheld's Start and Select; also the messages of a broken
// Cartlink link. Sections: the state machine; drawing helpers; drawing by state.

#include "LumoScreenAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/Pads.h"

#include <algorithm>
#include <cstdint>

// Runs the menu as a state machine whose state is gLumoRunner.menuState. LumoMenu_Update advances
// it from the machine's pressed keys, and LumoMenu_Draw paints whatever that state calls for
// without changing it. Edits of the Start and Select choices go straight into gLumoRunner, while
// gLumoMenu holds the counters and the value to restore on cancel. Closing waits until no button
// is held, then applies the choices and hands the sound back. A link state of 8 to 11 overrides
// all of this and shows a message until it ends.
LumoMenu gLumoMenu = {};

namespace {

using namespace LumoScreenDetail;

// The numbers matter: an opening state plus one is its editing state, drawing tests ranges from
// opening to closing, and the link states are computed by addition. Renumbering one means checking
// all three.
enum : std::uint8_t {
    kClosed = 0,
    kItem1 = 1,
    kItem2 = 2,
    kItem3 = 3,
    kQuitYes = 4,
    kQuitNo = 5,
    kQuitDelay = 6,
    kStartRow = 7,
    kStartOpening = 8,
    kStartEditing = 9,
    kStartClosing = 10,
    kSelectRow = 11,
    kSelectOpening = 12,
    kSelectEditing = 13,
    kSelectClosing = 14,
    kFadeOut = 16,
    kQuit = 17,
    kClosing = 18,
    kLinkFirst = 19,
    kLinkRetry = 21,
    kLinkLast = 22,
};

// Prompt clips.
constexpr std::uint32_t kSilence = 1;
constexpr std::uint32_t kQuitChosen = 2;
constexpr std::uint32_t kRefused = 3;
constexpr std::uint32_t kChanged = 5;
constexpr std::uint32_t kSelected = 6;
constexpr std::uint32_t kMoved = 7;
constexpr std::uint32_t kBack = 8;

// From 64 in steps of 4, the first item ignores buttons for 15 updates; the 16th brings the slide
// to 0 and reads them.
constexpr std::uint8_t kSlideStart = 64;
constexpr std::uint8_t kSlideStep = 4;
constexpr std::uint8_t kQuitFrames = 10;
constexpr std::uint8_t kEditFrames = 10;
constexpr std::int16_t kFadeStep = 4;

// The index into this table is the value kept in startChoice and selectChoice, so its order must
// match kButtonIcons.
constexpr std::uint16_t kChoiceButtons[5] = {PAD_BUTTON_START, PAD_BUTTON_L, PAD_BUTTON_R, PAD_BUTTON_C_LEFT,
                                             PAD_BUTTON_C_DOWN};

void Prompt(std::uint32_t clip) {
    LumoApu_QueuePrompt(clip);
}

void EmulatedSound() {
    Prompt(kSilence);
    LumoApu_SetPromptMode(0);
}

// A clip of 0 queues nothing. Go sets no counters, so a caller entering a timed state must have
// prepared quitTimer or editCounter itself.
void Go(std::uint8_t state, std::uint32_t clip = 0) {
    gLumoRunner.menuState = state;
    if (clip != 0) {
        Prompt(clip);
    }
}

// ---- The state machine ----

void MainItem(std::uint16_t pressed, std::uint8_t up, std::uint8_t down, std::uint8_t chosen,
              std::uint32_t chosenClip) {
    // These are bit tests, so with several buttons pressed at once the first match wins: up, then
    // down, then confirm, then B.
    if ((pressed & PAD_BUTTON_D_UP) != 0) {
        Go(up, kMoved);
    } else if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
        Go(down, kMoved);
    } else if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_START)) != 0) {
        Go(chosen, chosenClip);
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Go(kClosing);
    }
}

// The parameter other is the answer the cursor is not on; left and right both switch to it, as
// there are just two. B returns to the quit item, while confirming No goes to the first item.
void QuitQuestion(std::uint16_t pressed, std::uint8_t other, bool yes) {
    if ((pressed & PAD_BUTTON_B) != 0) {
        Go(kItem2, kBack);
    } else if ((pressed & (PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT)) != 0) {
        Go(other, kChanged);
    } else if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_START)) != 0) {
        if (yes) {
            // Set before entering kQuitDelay, which counts it down once per update: from 10, the
            // fade state is entered on the tenth.
            gLumoMenu.quitTimer = kQuitFrames;
            Go(kQuitDelay, kQuitChosen);
        } else {
            Go(kItem1);
        }
    }
}

// A newly pressed choice button alone takes the edited choice, unless the other choice holds it.
// True when it was taken.
bool TakeButton(std::uint16_t pressed, std::uint8_t& edited, std::uint8_t other) {
    // The comparison is for equality, so two buttons pressed in the same update match nothing.
    for (std::uint8_t n = 0; n < 5; ++n) {
        if (pressed != kChoiceButtons[n]) {
            continue;
        }
        // Keeps the two choices distinct. With Start on 0 and Select on 1, pressing L on the Start
        // row is refused, while pressing R stores 2.
        if (n == other) {
            Prompt(kRefused);
            return false;
        }
        edited = n;
        Prompt(kSelected);
        return true;
    }
    return false;
}

// The edited choice is a reference into gLumoRunner, so writes show at once. The other choice is a
// copy, which is enough because a Row is rebuilt for each update.
struct Row {
    std::uint8_t& edited;
    std::uint8_t other;
    std::uint8_t self;
    std::uint8_t opening;
    std::uint8_t editing;
    std::uint8_t closing;
    std::uint8_t otherRow;
};

Row RowOf(bool start) {
    LumoRunner& runner = gLumoRunner;
    return start ? Row{runner.startChoice, runner.selectChoice, kStartRow, kStartOpening, kStartEditing,
                       kStartClosing, kSelectRow}
                 : Row{runner.selectChoice, runner.startChoice, kSelectRow, kSelectOpening, kSelectEditing,
                       kSelectClosing, kStartRow};
}

// The console's Start is itself a choice button, so here A alone opens the editor and Start goes
// to TakeButton.
void ButtonsRow(std::uint16_t pressed, const Row& row) {
    if (pressed == PAD_BUTTON_A) {
        // Kept so that B in the editor can put the old choice back.
        gLumoMenu.savedChoice = row.edited;
        gLumoMenu.editCounter = 0;
        Go(row.opening, kSelected);
    } else if (pressed == PAD_BUTTON_B) {
        Go(kItem3, kBack);
    } else if (pressed == PAD_BUTTON_D_UP || pressed == PAD_BUTTON_D_DOWN) {
        Go(row.otherRow, kMoved);
    } else {
        TakeButton(pressed, row.edited, row.other);
    }
}

void Editing(std::uint16_t pressed, const Row& row) {
    if (pressed == PAD_BUTTON_D_LEFT || pressed == PAD_BUTTON_D_RIGHT) {
        // Onto the other choice's value too: only a confirmation checks.
        row.edited = pressed == PAD_BUTTON_D_LEFT ? static_cast<std::uint8_t>(row.edited > 0 ? row.edited - 1 : 0)
                                                  : static_cast<std::uint8_t>(row.edited < 4 ? row.edited + 1 : 4);
        // Queued at the ends of the range too: moving right from 4 leaves 4 but still plays the
        // clip.
        Prompt(kChanged);
    } else if (pressed == PAD_BUTTON_A) {
        // Moving the box may have landed on the other row's choice, so equality is refused here
        // and the editor stays open.
        if (row.edited != row.other) {
            Go(row.closing);
        } else {
            Prompt(kRefused);
        }
    } else if (pressed == PAD_BUTTON_B) {
        row.edited = gLumoMenu.savedChoice;
        // Leaves by the closing state, not straight to the row, so that editCounter runs back to 0
        // and the plate slides home.
        Go(row.closing);
    } else if (TakeButton(pressed, row.edited, row.other)) {
        // A direct press both selects and confirms; a refused one leaves the editor open.
        Go(row.closing);
    }
}

std::uint16_t HeldButtons() {
    const PadState* pad = PadStatePtrs[0];
    // A missing pad counts as nothing held, so kClosing can still finish without one.
    return pad != nullptr ? pad->held : 0;
}

void Step(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    LumoMenu& menu = gLumoMenu;
    const std::uint16_t pressed = machine->pressedKeys;
    switch (runner.menuState) {
    case kClosed:
        // Opening needs every one of these conditions in the same update as the press; a press
        // that comes too early is not remembered.
        if ((pressed & PAD_BUTTON_C_UP) != 0 && machine->link.afterWriteCountdown == 0 &&
            (runner.phase == LUMO_PHASE_RUN || runner.phase == 255) && runner.borderFade == LUMO_BORDER_FADE_DONE) {
            menu.slide = kSlideStart;
            LumoApu_SetPromptMode(1);
            Go(kItem1, kSilence);
        }
        break;
    case kItem1:
        // Tested before subtracting because the slide is unsigned and must stop at 0. It stays 0
        // while moving between items, so coming back here causes no new wait.
        menu.slide = menu.slide > kSlideStep ? static_cast<std::uint8_t>(menu.slide - kSlideStep) : 0;
        if (menu.slide > 0) {
            break;
        }
        if ((pressed & (PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_START)) != 0) {
            Go(kClosing);
        } else if ((pressed & PAD_BUTTON_D_UP) != 0) {
            Go(kItem3, kMoved);
        } else if ((pressed & PAD_BUTTON_D_DOWN) != 0) {
            Go(kItem2, kMoved);
        }
        break;
    case kItem2:
        // Choosing quit lands on No, so a second confirming press does not quit.
        MainItem(pressed, kItem1, kItem3, kQuitNo, kQuitChosen);
        break;
    case kItem3:
        MainItem(pressed, kItem2, kItem1, kStartRow, kSelected);
        break;
    case kQuitYes:
        QuitQuestion(pressed, kQuitNo, true);
        break;
    case kQuitNo:
        QuitQuestion(pressed, kQuitYes, false);
        break;
    case kQuitDelay:
        if (menu.quitTimer > 0) {
            --menu.quitTimer;
        }
        if (menu.quitTimer == 0) {
            Go(kFadeOut);
        }
        break;
    case kStartRow:
    case kSelectRow:
        ButtonsRow(pressed, RowOf(runner.menuState == kStartRow));
        break;
    case kStartOpening:
    case kSelectOpening:
        if (menu.editCounter < kEditFrames) {
            ++menu.editCounter;
        }
        if (menu.editCounter >= kEditFrames) {
            // Steps from opening to editing by number: 8 to 9 for Start, 12 to 13 for Select.
            Go(static_cast<std::uint8_t>(runner.menuState + 1));
        }
        break;
    case kStartEditing:
    case kSelectEditing:
        Editing(pressed, RowOf(runner.menuState == kStartEditing));
        break;
    case kStartClosing:
    case kSelectClosing:
        // Counts the same counter down from the 10 that opening left, which plays the slide in
        // reverse.
        if (menu.editCounter > 0) {
            --menu.editCounter;
        }
        if (menu.editCounter == 0) {
            Go(runner.menuState == kStartClosing ? kStartRow : kSelectRow);
        }
        break;
    case kFadeOut:
        runner.borderFade = static_cast<std::int16_t>(runner.borderFade - kFadeStep);
        if (runner.borderFade <= 0) {
            // Clamped because a step of 4 can pass below 0.
            runner.borderFade = 0;
            Go(kQuit);
            EmulatedSound();
            LumoApu_Reset();
        }
        break;
    // Step has no way out of this state; it silences the prompts and resets the sound again on
    // each update.
    case kQuit:
        EmulatedSound();
        LumoApu_Reset();
        break;
    case kClosing:
        // Waits for full release, so the press that closed the menu is no longer held when play
        // resumes.
        if (HeldButtons() == 0) {
            // Until this call the edits have changed just the stored choices. They are applied
            // before the state becomes kClosed.
            LumoMenu_ApplyButtons();
            menu.slide = kSlideStart;
            EmulatedSound();
            Go(kClosed);
        }
        break;
    default:
        break;
    }
}

// ---- Drawing helpers ----

constexpr std::uint32_t kCursor = 43056;
constexpr std::uint32_t kStartPlate = 42480;
constexpr std::uint32_t kSelectPlate = 41904;
constexpr std::uint32_t kPlateEnd = 43376;
// In the order of kChoiceButtons, so a choice indexes both tables.
constexpr std::uint32_t kButtonIcons[5] = {41616, 41040, 41328, 40464, 40176};
constexpr std::uint16_t kLine = 0xFFFF;
constexpr std::uint16_t kSelectionBox = 0x1CE7;
constexpr std::uint8_t kHighlight = 11;
constexpr std::uint8_t kPlain = 8;

// A canvas with the origin that Put, Rect and Label add to their coordinates, so the layout
// numbers below are relative to the handheld's picture.
struct Screen {
    LumoCanvas canvas;
    std::int32_t ox;
    std::int32_t oy;
};

void Put(const Screen& s, std::int32_t x, std::int32_t y, std::uint32_t at, std::int32_t w, std::int32_t h) {
    LumoScreen_PutPiece(&s.canvas, s.ox + x, s.oy + y, at, w, h, 1);
}

// Both corners are included: from 8 to 147 is 140 pixels wide, and equal y values give a line one
// pixel high.
void Rect(const Screen& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t c) {
    LumoScreen_Fill(&s.canvas, s.ox + x0, s.oy + y0, x1 - x0 + 1, y1 - y0 + 1, c);
}

void Label(const Screen& s, std::int32_t n, std::int32_t dx = 0, std::int32_t dy = 0,
           std::uint8_t alternate = kPlain) {
    // A global read by the text drawing. Setting it for every label keeps one label's highlight
    // from carrying over to the next.
    gLumoTextAltPalette = alternate;
    LumoText_DrawLabel(&s.canvas, s.ox + dx, s.oy + dy, n);
}

void Centred(const Screen& s, std::int32_t n, std::uint8_t alternate = kPlain) {
    Label(s, n, (160 - LumoText_MeasureLabel(n)) / 2, 0, alternate);
}

// The help position: centred on the widest of the labels of the help list.
std::int32_t HelpX() {
    const std::uint8_t* list = LumoTowerData_Table(LUMO_TOWER_MENU_HELP, nullptr);
    std::int32_t widest = 0;
    // The list ends at a zero or after 8 entries. Without a list the widest stays 0 and the
    // position is 80.
    for (std::uint32_t i = 0; list != nullptr && i < 8 && list[i] != 0; ++i) {
        widest = std::max(widest, LumoText_MeasureLabel(list[i]));
    }
    return (160 - widest) / 2;
}

// The highlighted argument is a label number (4, 6 or 12), not an item's index.
void MainMenu(const Screen& s, std::int32_t highlighted) {
    Centred(s, 3);
    Label(s, 4, 0, 0, highlighted == 4 ? kHighlight : kPlain);
    Label(s, 6, 0, 0, highlighted == 6 ? kHighlight : kPlain);
    Label(s, 12, 0, 0, highlighted == 12 ? kHighlight : kPlain);
    Rect(s, 8, 80, 147, 80, kLine);
}

void ButtonRow(const Screen& s, bool start, std::int32_t row, std::int32_t x, bool icon) {
    const std::uint8_t choice = start ? gLumoRunner.startChoice : gLumoRunner.selectChoice;
    Put(s, start ? x : x - 2, row, start ? kStartPlate : kSelectPlate, 24, 12);
    Put(s, x + 24, row, kPlateEnd, 16, 12);
    // A choice above 4 draws no icon, which also keeps the index inside kButtonIcons.
    if (icon && choice <= 4) {
        Put(s, 100, row, kButtonIcons[choice], 12, 12);
    }
}

void ButtonsScreen(const Screen& s, std::uint8_t state) {
    const std::uint8_t level = gLumoRunner.speedLevel;
    std::int32_t top = 50;
    if (level != 0) {
        Centred(s, 14);
        // Both speed labels use the wider one's position, so their left edge stays put when the
        // level changes.
        const std::int32_t wider = std::max(LumoText_MeasureLabel(17), LumoText_MeasureLabel(18));
        Label(s, level == 1 ? 17 : 18, (160 - wider) / 2);
        top = 74;
    }
    // The top line is broken to make room for label 15. If that measures 60, the gap ends at 88
    // and the right part runs from 89 to 157.
    const std::int32_t gapEnd = LumoText_MeasureLabel(15) + 28;
    Rect(s, 1, top + 1, 2, top + 62, kLine);
    Rect(s, 157, top + 1, 158, top + 62, kLine);
    Rect(s, 2, top, 19, top + 1, kLine);
    // A label long enough to reach the right side leaves no room for that part, so it is skipped.
    if (gapEnd < 157) {
        Rect(s, std::max(gapEnd + 1, 2), top, 157, top + 1, kLine);
    }
    Rect(s, 2, top + 62, 157, top + 63, kLine);
    Label(s, 15, 0, top - 5);
    Label(s, 19, 0, top + 48);

    const std::int32_t startRow = top + 10;
    const std::int32_t selectRow = top + 30;
    if (state == kStartRow) {
        Put(s, 20, top + 12, kCursor, 16, 10);
    } else if (state == kSelectRow) {
        Put(s, 20, top + 32, kCursor, 16, 10);
    }
    const bool startMoving = state >= kStartOpening && state <= kStartClosing;
    const bool selectMoving = state >= kSelectOpening && state <= kSelectClosing;
    // Follows editCounter: 48 at rest, 8 when it reaches 10. The plate and its end then cover 8 to
    // 47, clear of the icons, which start at 58.
    const std::int32_t moved = 48 - 4 * gLumoMenu.editCounter;
    ButtonRow(s, true, startRow, startMoving ? moved : 48, !startMoving);
    ButtonRow(s, false, selectRow, selectMoving ? moved : 48, !selectMoving);

    if (state == kStartEditing || state == kSelectEditing) {
        const std::int32_t row = state == kStartEditing ? startRow : selectRow;
        for (std::int32_t i = 0; i < 5; ++i) {
            Put(s, 58 + 18 * i, row, kButtonIcons[i], 12, 12);
        }
        const std::uint8_t n = state == kStartEditing ? gLumoRunner.startChoice : gLumoRunner.selectChoice;
        // Icons are 18 apart. Choice 2 gives 36: its icon starts at 94, with the box's sides at 91
        // and 107.
        const std::int32_t d = 18 * std::min<std::int32_t>(n, 4);
        Rect(s, 55 + d, row - 2, 56 + d, row + 13, kSelectionBox);
        Rect(s, 71 + d, row - 2, 72 + d, row + 13, kSelectionBox);
        Rect(s, 56 + d, row - 3, 70 + d, row - 2, kSelectionBox);
        Rect(s, 56 + d, row + 13, 70 + d, row + 14, kSelectionBox);
    }
}

// Link messages are centred on the frame column (offset + 162) / 2; the handheld's picture and
// border go black under them.
void LinkMessage(std::uint8_t* frame, std::uint8_t state, std::int32_t offset) {
    LumoRunner& runner = gLumoRunner;
    // The origin is 0 here because the centring below already includes the picture offset.
    const Screen s{LumoCanvas_Frame(frame), 0, 0};
    auto centre = [&](std::int32_t n, std::uint8_t alternate) {
        Label(s, n, (offset + 162 - LumoText_MeasureLabel(n)) / 2, 0, alternate);
    };
    if (state != kLinkRetry) {
        centre(state == kLinkLast ? 22 : 20, kPlain);
    } else {
        // Switches to the other strip before drawing, so the spinner's new frame is not drawn over
        // the strip last shown. Frames run from 0 to 10 and wrap.
        runner.statusStrip ^= 1;
        runner.spinnerFrame = runner.spinnerFrame >= 10 ? 0 : static_cast<std::uint8_t>(runner.spinnerFrame + 1);
    }
    LumoStrip* strip = gLumoTower.area.strips[runner.statusStrip & 1];
    LumoScreen_DrawSpinner(strip, 1, runner.spinnerFrame);
    runner.shownStrip = strip;
    LumoPictureTask& task = gLumoTower.pictures[runner.frameIndex & 1].task;
    task.strip = strip;
    // Keeps the low sixteen bits of the tint and clears the rest.
    task.tint &= 0xFFFFu;
    centre(21, kHighlight);
}

} // namespace

extern "C" {

// ---- The state machine ----

void LumoMenu_Update(LumoMachine* machine) {
    LumoRunner& runner = gLumoRunner;
    if (machine == nullptr) {
        return;
    }
    const std::uint8_t link = machine->link.linkState;
    if (link >= 8 && link <= 11) {
        // Maps link states 8 to 11 onto menu states 19 to 22; 10, for example, becomes 21, the
        // retry state. This replaces whatever state the menu was in, even a half-finished edit.
        runner.menuState = static_cast<std::uint8_t>(link + 11);
        LumoApu_SetPromptMode(1);
        Prompt(kSilence);
        // Back to Start on the console's Start and Select on L, two distinct choices as the editor
        // requires.
        runner.startChoice = 0;
        runner.selectChoice = 1;
        return;
    }
    // The link has left its message states: give the sound back and close. Returning here means
    // this update's buttons are not read as menu input.
    if (runner.menuState >= kLinkFirst && runner.menuState <= kLinkLast) {
        EmulatedSound();
        runner.menuState = kClosed;
        return;
    }
    Step(machine);
}

// ---- Drawing by state ----

void LumoMenu_Draw(uint8_t* frame) {
    const LumoMachine* machine = gLumoTower.area.machine;
    const std::uint8_t state = gLumoRunner.menuState;
    if (frame == nullptr || machine == nullptr) {
        return;
    }
    // The offset is halved for the menu's origin, but LinkMessage gets it whole because its
    // centring does the halving.
    const Screen s{LumoCanvas_Frame(frame), machine->pictureOffset / 2, machine->pictureRow};
    switch (state) {
    case kItem1:
    case kItem2:
    case kItem3:
    case kClosing: {
        // While closing, the cursor is shown on the first item, whichever item the menu was closed
        // from.
        const std::int32_t item = state == kItem2 ? 1 : state == kItem3 ? 2 : 0;
        Put(s, 10, 22 + 20 * item, kCursor, 16, 10);
        MainMenu(s, item == 0 ? 4 : item == 1 ? 6 : 12);
        Label(s, item == 0 ? 5 : item == 1 ? 7 : 13, HelpX());
        break;
    }
    case kQuitYes:
    case kQuitNo:
        MainMenu(s, 6);
        Put(s, state == kQuitYes ? 10 : 80, 128, kCursor, 16, 10);
        Label(s, 8, HelpX());
        Label(s, 9, HelpX());
        Label(s, 10, 0, 0, state == kQuitYes ? kHighlight : kPlain);
        Label(s, 11, 0, 0, state == kQuitNo ? kHighlight : kPlain);
        break;
    case kStartRow:
    case kStartOpening:
    case kStartEditing:
    case kStartClosing:
    case kSelectRow:
    case kSelectOpening:
    case kSelectEditing:
    case kSelectClosing:
        ButtonsScreen(s, state);
        break;
    // The same values as kLinkFirst to kLinkLast, written as numbers because 20 has no name in the
    // enum.
    case 19:
    case 20:
    case 21:
    case 22:
        LinkMessage(frame, state, machine->pictureOffset);
        break;
    // Closed, the quit delay, the fade and quit draw nothing here.
    default:
        break;
    }
}

} // extern "C"
