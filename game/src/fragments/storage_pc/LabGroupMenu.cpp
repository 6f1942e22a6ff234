// The creature list's header menus and the level range, transfer class and cup dialogs.
//
//   1. Shared steps
//   2. The header menu
//   3. Level range
//   4. Transfer class
//   5. Cup

#include "game/fragments/storage_pc/LabGroupMenu.h"

#include "PcRecords.h"

#include "game/audio/SoundCues.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabBoxList.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// The counts the menus' labels and actions are made for; the overlay's own table replaces them
// when it is lifted.
uint8_t gLabGroupMenuCounts[LAB_LIST_VIEWS][LAB_LIST_VIEW_COLUMNS] = {
    {1, 3, 1, 0, 0, 0, 0}, {3, 2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 2, 2, 3, 0, 0}};
// The type picker's order is overlay data: zero (every row type 0) until it is lifted.
uint8_t gLabTypeOrder[LAB_TYPE_ORDER];
// Each pointer is set by the open function of its dialog and given to FreeRecord in the widget's
// closed callback. The input callbacks return early while theirs is null.
LabGroupMenu* gLabGroupMenu;
LabLevelRange* gLabLevelRange;
LabClassGroup* gLabClassGroup;
LabCupGroup* gLabCupGroup;

} // extern "C"

namespace {

// Button bits of the pad's pressed and held words. Several can be set at once, so the order of the
// tests in each input function decides which button wins.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
// The message group behind the labels here. A text written as 37/25 in these comments is group 37,
// entry 25.
constexpr std::int32_t kTexts = 37;
constexpr std::uint8_t kPcText[3] = {255, 255, 255};
constexpr std::uint8_t kLit[3] = {220, 220, 180};
constexpr std::uint8_t kDim[3] = {150, 150, 130};

using Game::StoragePc::ExpandMessage;
using Game::StoragePc::FreeRecord;
using Game::StoragePc::MakeRecord;

// Pressed starts actions such as A, B and the jumps between digits. Held serves the level range
// alone, to stop the arrows' bobbing and to ignore diagonals.
std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

std::uint16_t Held() {
    return PadStatePtrs[0]->held;
}

const char* T(std::int32_t index) {
    return LabPc_Message(kTexts, index);
}

void Expand(char* out, std::size_t size, std::int32_t index) {
    ExpandMessage(out, size, kTexts, index);
}

// Opened callback of the header menu, the class dialog and the cup dialog. It takes the input from
// the list by clearing gLabPcScreenFocus, which Close sets again.
void Opened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

void SetColour(std::uint8_t slot, const std::uint8_t rgb[3]) {
    // A slot number past the widget table is ignored here and in SetSize, so neither writes
    // outside gLabWidgets.
    if (slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[slot].r = rgb[0];
        gLabWidgets[slot].g = rgb[1];
        gLabWidgets[slot].b = rgb[2];
    }
}

void SetSize(std::uint8_t slot, std::uint16_t w, std::uint16_t h) {
    if (slot < LAB_WIDGET_SLOTS) {
        // This sets the target rectangle. CupDraw reads the drawn one instead, so the two need not
        // agree while a panel is still changing.
        gLabWidgets[slot].target.w = w;
        gLabWidgets[slot].target.h = h;
    }
}

// ---- 1. Shared steps ----------------------------------------------------------------------------

// A grouping changed: rebuild and show the table from its top.
void Rebuilt() {
    // The rebuild comes first, so the cursor is placed in the table that the new filter and sort
    // produce.
    LabList_Rebuild();
    LabLib_ListSetCursor(&gLabList, 0, 0);
}

// Closes the widget and returns the input to the list. The dialog's record is released in its
// closed callback, not here. HandOver, CupInput and others still read the record after this call
// and depend on that.
void Close(std::uint8_t slot) {
    LabLib_CloseWidget(slot, 0);
    gLabPcScreenFocus = 1;
}

// ---- 2. The header menu -------------------------------------------------------------------------

// Option i switches the grouping named by X: 37/26 while it is on, else 37/25.
void Toggle(LabGroupMenu& m, std::int32_t i, bool on, const char* x) {
    // The name goes in as argument 25 before Expand builds the text that uses it.
    Message_SetArgString(25, x);
    Expand(m.buffers[i], sizeof m.buffers[i], on ? 26 : 25);
    // The label points into the record's own buffer, so it stays valid for as long as the menu's
    // record does.
    m.labels[i] = m.buffers[i];
    // Stores the value the choice will apply, which is the opposite of the present state: a
    // grouping that is on stores 0, and GenderChange, MailChange or MarksChange later hands that 0
    // to LabList_SetFilterBits.
    m.classState[i < 3 ? i : 0] = on ? 0 : 1;
}

// The labels of a column's options; the count.
std::int32_t ColumnLabels(LabGroupMenu& m, std::uint32_t view, std::uint32_t column, std::int32_t count) {
    // View and column are packed into one key, so view 3, column 6 becomes 54. ColumnAction uses
    // the same keys, and a column's labels here must match the options it handles there.
    switch (view * 16 + column) {
    case 0 * 16 + 2:
    case 3 * 16 + 3:
        m.labels[0] = T(23);
        break;
    case 0 * 16 + 3:
        // One switch for each of the three gender indexes. The index doubles as the option number
        // that GenderChange passes to LabList_PickGender.
        for (std::int32_t j = 0; j < std::min(count, 3); ++j) {
            Toggle(m, j, LabList_IsGenderGrouped(j) != 0, T(63 + j));
        }
        break;
    case 0 * 16 + 4:
        m.labels[0] = T(24);
        break;
    case 3 * 16 + 2:
        m.labels[0] = T(19);
        break;
    case 3 * 16 + 4:
        m.labels[0] = T(20);
        m.labels[1] = T(21);
        break;
    case 3 * 16 + 5:
        // Option 0 sorts and option 1 is the mail switch, which is why MailChange reads
        // classState[1].
        m.labels[0] = T(23);
        Toggle(m, 1, LabList_HasMailGrouping() != 0, T(36));
        break;
    case 3 * 16 + 6:
        // While virusSeen is 0 the menu shrinks to the shiny switch, and the changed count is
        // returned so that the selector gets one option.
        if (gLabListState.virusSeen == 0) {
            count = 1;
        }
        Toggle(m, 0, LabList_HasShinyGrouping() != 0, T(37));
        if (count > 1) {
            Toggle(m, 1, LabList_IsVirusGrouped(1) != 0, T(38));
            Toggle(m, 2, LabList_IsVirusGrouped(2) != 0, T(39));
            // The filter holds a single virus value, so while one of the two groupings is on the
            // other is disabled. The active one must be switched off before the other can be
            // chosen.
            if (LabList_IsVirusGrouped(1) != 0) {
                m.disabled[2] = 1;
            } else if (LabList_IsVirusGrouped(2) != 0) {
                m.disabled[1] = 1;
            }
        }
        break;
    default:
        // In view 1 the options take texts 20, 21 and 22 in turn. The table gives column 2 three
        // options, the third being the level range, and the other columns two.
        if (view == 1) {
            for (std::int32_t i = 0; i < count && i < 3; ++i) {
                m.labels[i] = T(20 + i);
            }
        }
        break;
    }
    return count;
}

std::int16_t Option() {
    return gLabGroupMenu->selector.current;
}

// A dialog of its own follows the menu. One that cannot open hands the input back (it leaves
// gLabPcDialogDone at 1), which the menu passes on as it closes.
void HandOver(void (*open)()) {
    // The input goes back to the list first, so that the following dialog can take it over when it
    // opens.
    Close(gLabGroupMenu->slot);
    // Cleared before open() so that the value read afterwards tells the outcome. When
    // LabLevelRange_Open succeeds it leaves 0, result becomes 0, and MenuClosed does not report
    // the dialog as done; LevelClosed does so later. When it fails it sets 1, and MenuClosed
    // passes that 1 on.
    gLabPcDialogDone = 0;
    open();
    gLabGroupMenu->result = gLabPcDialogDone;
}

void NameColumnAction() {
    // The cases follow the label order set in LabGroupMenu_Open. Options 0 to 2 sort, 3 to 6 open
    // a further dialog, and the last one, option 7, reaches the default and resets filter and
    // sort.
    switch (Option()) {
    case 0:
        LabGroupMenu_Sort(LAB_SORT_LIST_ORDER, 1);
        break;
    case 1:
        LabGroupMenu_Sort(LAB_SORT_SPECIES, 1);
        break;
    case 2:
        LabGroupMenu_Sort(LAB_SORT_DEX, 1);
        break;
    case 3:
        HandOver(LabClassGroup_Open);
        break;
    case 4:
        HandOver(LabCupGroup_Open);
        break;
    case 5:
        // The lambda captures nothing, so it converts to the plain function pointer HandOver takes
        // while still fixing the chooser's argument.
        HandOver([] { LabItemChooser_Open(LAB_CHOOSER_USE); });
        break;
    case 6:
        HandOver(LabBoxList_Open);
        break;
    default:
        // The reset goes through LabGroupMenu_Apply, so the grouping is saved before it is
        // cleared.
        LabGroupMenu_Apply(LabList_ResetFilterAndSort);
        break;
    }
}

// Run by LabGroupMenu_Apply between saving the grouping and rebuilding the list. The gender is
// picked first, then the bit is set or cleared with the value Toggle stored for this option.
void GenderChange() {
    const std::int16_t o = Option();
    LabList_PickGender(o);
    LabList_SetFilterBits(LAB_GROUP_GENDER, gLabGroupMenu->classState[o % 3]);
}

void MailChange() {
    LabList_SetFilterBits(LAB_GROUP_MAIL, gLabGroupMenu->classState[1]);
}

// Option 0 is the shiny switch. Options 1 and 2 are also the virus values themselves, so the
// option number goes straight into the filter.
void MarksChange() {
    const std::int16_t o = Option();
    if (o == 0) {
        LabList_SetFilterBits(LAB_GROUP_SHINY, gLabGroupMenu->classState[0]);
    } else {
        gLabListState.filter.virus = o;
        LabList_SetFilterBits(LAB_GROUP_VIRUS, gLabGroupMenu->classState[o % 3]);
    }
}

// Carries out the option under the cursor for columns other than the name column. Most sorts here
// are ascending; friendship and the columns of view 1 pass the option number as the direction.
void ColumnAction(std::uint32_t view, std::uint32_t column) {
    const std::int16_t o = Option();
    switch (view * 16 + column) {
    case 0 * 16 + 2:
        LabGroupMenu_Sort(LAB_SORT_NICKNAME, 1);
        break;
    case 0 * 16 + 3:
        LabGroupMenu_Apply(GenderChange);
        break;
    case 0 * 16 + 4:
        LabGroupMenu_Sort(LAB_SORT_PLACE, 1);
        break;
    case 3 * 16 + 2:
        LabGroupMenu_Sort(LAB_SORT_TRAINER_ID, 1);
        break;
    case 3 * 16 + 3:
        LabGroupMenu_Sort(LAB_SORT_TRAINER_NAME, 1);
        break;
    case 3 * 16 + 4:
        // Option 0 passes 0 for descending and option 1 passes 1 for ascending.
        LabGroupMenu_Sort(LAB_SORT_FRIENDSHIP, o);
        break;
    case 3 * 16 + 5:
        if (o == 0) {
            LabGroupMenu_Sort(LAB_SORT_HELD_ITEM, 1);
        } else {
            LabGroupMenu_Apply(MailChange);
        }
        break;
    case 3 * 16 + 6:
        LabGroupMenu_Apply(MarksChange);
        break;
    default:
        // The third option of view 1's column 2 opens the level range. The other options of that
        // view sort by column number less one, so column 2 gives key 1 and column 3 gives key 2;
        // the sort keys must keep the order of these columns.
        if (view == 1 && column == 2 && o == 2) {
            HandOver(LabLevelRange_Open);
        } else if (view == 1) {
            // Option 0 descending, 1 ascending.
            LabGroupMenu_Sort(static_cast<std::int32_t>(column) - 1, o);
        }
        break;
    }
}

// A is tested before B, and the cursor moves only on frames where neither was pressed.
void MenuInput() {
    if (gLabGroupMenu == nullptr) {
        return;
    }
    LabGroupMenu& m = *gLabGroupMenu;
    const std::uint16_t pressed = Pressed();
    if ((pressed & kA) != 0) {
        if (m.view == 2 && m.column != 1) {
            return; // the moves have their picker
        }
        Sound_PlayCue(92);
        // Column 1 is the name column. Its options are the same in each view, so the view is not
        // passed on.
        if (m.column == 1) {
            NameColumnAction();
        } else {
            ColumnAction(m.view, m.column);
        }
    } else if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        Close(m.slot);
    } else {
        LabLib_CycleOption(&m.selector.current, m.selector.count, &m.selector.mask);
    }
}

void MenuDraw() {
    if (gLabGroupMenu != nullptr && gLabGroupMenu->slot < LAB_WIDGET_SLOTS) {
        OptionList_Draw(&gLabWidgets[gLabGroupMenu->slot], &gLabGroupMenu->selector);
    }
}

// Closed callback of the menu. The result and the last choice are read out of the record before
// FreeRecord releases it.
void MenuClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    if (gLabGroupMenu == nullptr) {
        return;
    }
    // This is 1 after a plain close and 0 when HandOver opened another dialog, which then reports
    // the end itself.
    gLabPcDialogDone = gLabGroupMenu->result;
    // The name column's choice alone is remembered; LabGroupMenu_Open starts that menu on it the
    // next time.
    if (gLabGroupMenu->column == 1) {
        gLabGroupMenuLast = gLabGroupMenu->selector.current;
    }
    FreeRecord(gLabGroupMenu);
}

// ---- 3. Level range -----------------------------------------------------------------------------

std::int16_t& NumberAt(LabLevelRange& r, std::int16_t cursor) {
    // Cursor places 0 to 2 are the digits of low and 3 to 5 those of high. The result is a
    // reference, so LevelDigits changes the record through it. Place 6, the buttons, is turned
    // away before this is called.
    return cursor < 3 ? r.low : r.high;
}

// Up on 100 gives 1, down on 1 gives 100; else the digit's step, held within 1..100.
std::int16_t Stepped(std::int16_t value, std::int16_t digit, bool up) {
    // The wrap does not depend on the digit: up on the tens of 100 also gives 1.
    if (up && value == 100) {
        return 1;
    }
    if (!up && value == 1) {
        return 100;
    }
    static constexpr std::int16_t kSteps[3] = {100, 10, 1};
    // Digit 0 steps by 100, 1 by 10 and 2 by 1. Up on the tens of 95 makes 105, which is held to
    // 100; down on the tens of 5 makes -5, which is held to 1.
    const std::int32_t next = value + (up ? 1 : -1) * kSteps[digit % 3];
    return static_cast<std::int16_t>(std::clamp(next, 1, 100));
}

// Applies the button under the cursor: button 0 groups by the range shown and button 1 cancels the
// level grouping.
void LevelApply() {
    LabLevelRange& r = *gLabLevelRange;
    // Saved before the filter is touched, so what is kept is the state before this change. The
    // other apply steps do the same.
    LabList_SaveGrouping();
    LabListFilter& f = gLabListState.filter;
    if (r.button == 1) {
        Sound_PlayCue(311);
        // Cancelling also restores the full range 1 to 100, which the dialog shows when it is next
        // opened.
        f.levelLow = 1;
        f.levelHigh = 100;
        LabList_SetFilterBits(LAB_GROUP_LEVEL, 0);
    } else {
        Sound_PlayCue(92);
        // The values fit a byte because Stepped holds them within 1 to 100.
        f.levelLow = static_cast<std::uint8_t>(r.low);
        f.levelHigh = static_cast<std::uint8_t>(r.high);
        LabList_SetFilterBits(LAB_GROUP_LEVEL, 1);
        // The order in which the levels were entered sets the direction: 50 to 10 sorts descending
        // and 10 to 50 ascending. The range is stored as entered, not swapped. Equal levels leave
        // the sort alone.
        if (r.high < r.low) {
            LabList_SetSort(LAB_SORT_LEVEL, 0);
        } else if (r.low < r.high) {
            LabList_SetSort(LAB_SORT_LEVEL, 1);
        }
    }
    Rebuilt();
    Close(r.slot);
}

// The moves between the digits and the buttons that are not the digit repeat's; whether one was.
bool LevelJump(LabLevelRange& r, std::uint16_t pressed) {
    // The old cursor and button are kept so that the sound below plays only when something moved.
    const std::int16_t before = r.cursor;
    const std::int16_t button = r.button;
    // The places form a ring: left from 0 goes to the buttons at 6, and right from 6 returns to 0.
    // Places 2 and 3 join the two numbers, and 5 and 6 join the second number to the buttons.
    if ((pressed & kLeft) != 0 && r.cursor == 0) {
        r.cursor = 6;
    } else if ((pressed & kRight) != 0 && r.cursor == 2) {
        r.cursor = 3;
    } else if ((pressed & kRight) != 0 && r.cursor == 5) {
        r.cursor = 6;
    } else if ((pressed & kLeft) != 0 && r.cursor == 3) {
        r.cursor = 2;
    } else if (r.cursor == 6 && (pressed & kLeft) != 0) {
        r.cursor = 5;
    } else if (r.cursor == 6 && (pressed & kRight) != 0) {
        r.cursor = 0;
    } else if (r.cursor == 6 && (pressed & (kUp | kDown)) != 0) {
        // The cancel button can be reached only while a level grouping is on. Otherwise the press
        // is still used up, silently, and the function returns true.
        if (LabList_HasLevelGrouping() != 0) {
            r.button = static_cast<std::int16_t>(1 - r.button);
        }
    } else {
        return false;
    }
    // Restarts the repeat that LevelDigits reads, so that the press behind this jump does not
    // carry on as a digit move.
    LabLib_ResetDpadRepeat();
    if (r.cursor != before || r.button != button) {
        Sound_PlayCue(70);
    }
    return true;
}

// Handles what LevelJump did not take: moves within one number and steps of its digits, both with
// key repeat.
void LevelDigits(LabLevelRange& r) {
    if (r.cursor == 6) {
        return;
    }
    const std::uint16_t dpad = LabLib_ReadDpadRepeat();
    const std::int16_t before = r.cursor;
    // First place of the number under the cursor. The limits first and first + 2 stop a held
    // direction at the number's edge; crossing over needs a new press, through LevelJump.
    const std::int16_t first = r.cursor < 3 ? 0 : 3;
    if ((dpad & kRight) != 0) {
        r.cursor = std::min<std::int16_t>(r.cursor + 1, first + 2);
    } else if ((dpad & kLeft) != 0) {
        r.cursor = std::max<std::int16_t>(r.cursor - 1, first);
    } else if ((dpad & (kUp | kDown)) != 0 && (Held() & (kLeft | kRight)) == 0) {
        // Reached only while neither left nor right is held, so a diagonal push does not change
        // the number.
        Sound_PlayCue(70);
        std::int16_t& value = NumberAt(r, r.cursor);
        // The place becomes a digit index by taking off the first place: cursor 4 gives 4 - 3 = 1,
        // the tens of the high level.
        value = Stepped(value, r.cursor - first, (dpad & kUp) != 0);
    }
    if (r.cursor != before) {
        Sound_PlayCue(70);
    }
}

// The record holds working copies of both levels. B closes without writing them to the filter, and
// A acts only on the buttons.
void LevelInput() {
    if (gLabLevelRange == nullptr) {
        return;
    }
    LabLevelRange& r = *gLabLevelRange;
    const std::uint16_t pressed = Pressed();
    // Eight steps of 8192 make 65536, which wraps the 16-bit phase to 0. Holding up or down keeps
    // it at 0, so the arrows rest while a digit is being changed.
    r.phase = (Held() & (kUp | kDown)) != 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(r.phase + 8192);
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        Close(r.slot);
    } else if ((pressed & kA) != 0) {
        if (r.cursor == 6) {
            LevelApply();
        }
    } else if (!LevelJump(r, pressed)) {
        LevelDigits(r);
    }
}

void LevelDraw() {
    if (gLabLevelRange == nullptr) {
        return;
    }
    const LabLevelRange& r = *gLabLevelRange;
    LabLib_DrawSeparator(178, 179, 247);
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    Text_Print(178, 157, "%s", T(48));
    Text_SetFont(4, 0);
    Text_Print(r.separatorX, 197, "%s", T(49));
    Text_SetFont(8, 1);
    for (std::int32_t i = 0; i < 6; ++i) {
        const std::int32_t value = i < 3 ? r.low : r.high;
        static constexpr std::int32_t kPlaces[3] = {100, 10, 1};
        // Picks out one decimal digit, so 75 is drawn as 0, 7, 5 and 100 as 1, 0, 0. Leading zeros
        // stay visible because each place can be edited.
        Text_Print(r.digitX[i], 195, "%d", value / kPlaces[i % 3] % 10);
    }
    Text_PrintAligned(379, 195, 1, "%s", T(50));
    // The cancel text is dimmed while there is no level grouping, in step with LevelJump, which
    // then keeps the cursor off it. The alpha is put back afterwards for later text.
    Text_SetAlpha(LabList_HasLevelGrouping() != 0 ? 255 : 100);
    Text_PrintAligned(379, 231, 1, "%s", T(51));
    Text_SetAlpha(255);
    Text_End();
    LabLib_SetEnvColor(255, 255, 255);
    LabLib_DrawFrame(336, 190, 87, 30, 2);
    LabLib_DrawFrame(336, 226, 87, 30, 2);
    if (r.cursor == 6) {
        // The box starts at 187 for button 0 and 223 for button 1, three pixels above the matching
        // frame.
        LabLib_DrawHighlightBox(1, 333, 187 + 36 * r.button, 93, 36, 0, 0);
        return;
    }
    // The arrows over and under the digit bob through a turn every 8 frames.
    const auto k = static_cast<std::int32_t>(std::lround(2.0 * Math_SinS(r.phase)));
    const std::int32_t x = r.digitX[r.cursor] + 1;
    LabLib_SetEnvColorOpaque(255, 255, 0);
    // The offset k runs from -2 to 2 and enters with opposite signs, so the arrows move apart and
    // together: 183 and 218 at one end, 187 and 214 at the other.
    LabLib_DrawArrow(x, 185 + k, LAB_ARROW_SMALL);
    LabLib_DrawArrow(x, 216 - k, LAB_ARROW_SMALL_MIRRORED);
}

// Runs after applying and after cancelling alike, and tells the screen in both cases that the
// dialog is done.
void LevelClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcDialogDone = 1;
    FreeRecord(gLabLevelRange);
}

// ---- 4. Transfer class --------------------------------------------------------------------------

void ClassInput() {
    if (gLabClassGroup == nullptr) {
        return;
    }
    LabClassGroup& c = *gLabClassGroup;
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        Close(c.slot);
    } else if ((pressed & kA) != 0) {
        LabList_SaveGrouping();
        // Options 0 to 2 are the transfer classes themselves. Option 3 clears the grouping bit and
        // leaves the stored class as it was.
        if (c.block.current < 3) {
            Sound_PlayCue(92);
            gLabListState.filter.transferClass = c.block.current;
            LabList_SetFilterBits(LAB_GROUP_TRANSFER, 1);
        } else {
            Sound_PlayCue(311);
            LabList_SetFilterBits(LAB_GROUP_TRANSFER, 0);
        }
        Rebuilt();
        Close(c.slot);
    } else {
        LabLib_CycleOption(&c.block.current, 4, &c.block.mask);
    }
}

void ClassClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcDialogDone = 1;
    FreeRecord(gLabClassGroup);
}

// ---- 5. Cup -------------------------------------------------------------------------------------

const BattleRules* StandardCup(std::int32_t n) {
    // Gives null when the rules are not present or n is outside the standard cups. CupApply checks
    // for that before it reads the levels.
    return gLabListRules != nullptr && n >= 0 && n < LAB_LIST_STANDARD_CUPS ? gLabListRules->standard[n] : nullptr;
}

// The dialog consists of three widgets, which have to close together. The main one goes last,
// through Close, which also returns the input to the list; its closed callback frees the record.
void CloseCup() {
    LabCupGroup& c = *gLabCupGroup;
    LabLib_CloseWidget(c.rulesSlot, 0);
    LabLib_CloseWidget(c.legendSlot, 0);
    Close(c.slot);
}

// Options 0 to 2 are standard cups, 3 stands for the registered rule under rulesCursor, and 4
// cancels the cup grouping.
void CupApply(std::int16_t option) {
    LabCupGroup& c = *gLabCupGroup;
    LabList_SaveGrouping();
    LabListFilter& f = gLabListState.filter;
    if (option == 4) {
        Sound_PlayCue(311);
        LabList_SetFilterBits(LAB_GROUP_CUP, 0);
    } else {
        Sound_PlayCue(92);
        const BattleRules* rules = nullptr;
        if (option < 3) {
            f.cup = static_cast<std::uint32_t>(option);
            rules = StandardCup(option);
        } else if (gLabListRules != nullptr) {
            // Registered rules are numbered after the three standard cups, so rule 2 is stored as
            // cup 5. LabCupGroup_Open takes the 3 off again.
            f.cup = static_cast<std::uint32_t>(c.rulesCursor + 3);
            rules = &gLabListRules->registered[c.rulesCursor];
        }
        // Without a rules record the two level bounds keep their earlier values; the grouping bit
        // is set either way.
        if (rules != nullptr) {
            f.colourLevelLow = rules->minLevel;
            f.colourLevelHigh = rules->maxLevel;
        }
        LabList_SetFilterBits(LAB_GROUP_CUP, 1);
    }
    Rebuilt();
    CloseCup();
}

void CupInput() {
    if (gLabCupGroup == nullptr) {
        return;
    }
    LabCupGroup& c = *gLabCupGroup;
    const std::uint16_t pressed = Pressed();
    if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        // B steps back one stage at a time: from the registered rules to the main options, and
        // from there out of the dialog. cursorMode is 1 while the main options have the cursor and
        // 0 while the rules have it.
        if (c.inRules != 0) {
            c.inRules = 0;
            c.block.cursorMode = 1;
        } else {
            CloseCup();
        }
    } else if ((pressed & kA) != 0) {
        if (c.inRules != 0) {
            CupApply(3);
        } else if (c.block.current == 3) {
            // A single registered rule that is already the active grouping leaves nothing to
            // choose, so A is refused with cue 73, just as with no rules.
            const bool onlyTheActive = c.ruleCount == 1 && c.rulesDisabled[0] != 0;
            if (c.ruleCount == 0 || onlyTheActive) {
                Sound_PlayCue(73);
            } else {
                Sound_PlayCue(71);
                c.inRules = 1;
                c.block.cursorMode = 0;
            }
        } else {
            CupApply(c.block.current);
        }
    } else if (c.inRules != 0) {
        // The two stages keep separate cursors, so returning to the main options finds the cursor
        // still on option 3.
        LabLib_CycleOption(&c.rulesCursor, static_cast<std::uint16_t>(c.ruleCount), &c.rulesMask);
    } else {
        LabLib_CycleOption(&c.block.current, 5, &c.block.mask);
    }
    // The rules panel is lit while option 3 is selected. This also runs after CloseCup in the same
    // call, so the record must still exist then.
    SetColour(c.rulesSlot, c.block.current == 3 ? kLit : kDim);
}

void CupDraw() {
    if (gLabCupGroup == nullptr) {
        return;
    }
    const LabCupGroup& c = *gLabCupGroup;
    // A slot number out of range falls back to widget 0, so the reference is valid. Using the
    // drawn rectangle keeps the rule texts attached to the panel as it is shown.
    const LabRect& rules = gLabWidgets[c.rulesSlot < LAB_WIDGET_SLOTS ? c.rulesSlot : 0].drawn;
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    if (c.block.current == 3) {
        if (c.ruleCount > 0) {
            LabLib_DrawOptions(static_cast<std::int16_t>(rules.x + 19), 144, 0, c.ruleLabels,
                               static_cast<std::uint16_t>(c.ruleCount), 4, &c.rulesMask);
        } else {
            Text_SetLineHeight(20);
            Text_Print(rules.x + 19, 144, "%s", T(87));
        }
    }
    Text_Print(178, 322, "%s", T(86));
    Text_SetFont(8, 1);
    Text_Print(182, 346, "%s", T(80));
    // The legend prints these two names in colours 4 and 5 of the list's name colours, to explain
    // them beside the texts drawn below.
    LabLib_SetTextColor(gLabListNameColours[4]);
    Text_Print(182, 372, "%s", T(81));
    LabLib_SetTextColor(gLabListNameColours[5]);
    Text_Print(182, 398, "%s", T(82));
    LabLib_SetTextColor(kPcText);
    for (std::int32_t i = 0; i < 3; ++i) {
        Text_Print(256, 346 + 26 * i, "%s", T(83 + i));
    }
    Text_End();
    LabPc_DrawPrompt(&c.block);
    // The box appears only in the rules stage and moves 20 pixels per rule: rule 2 puts it at 178.
    if (c.inRules != 0) {
        LabLib_DrawHighlightBox(1, rules.x + 13, 138 + 20 * c.rulesCursor, rules.w - 29, 28, 0, 0);
    }
}

void CupClosed() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcDialogDone = 1;
    FreeRecord(gLabCupGroup);
}

} // namespace

extern "C" {

// ---- 2. The header menu -------------------------------------------------------------------------

void LabGroupMenu_Open(uint32_t view, uint32_t column) {
    // The move and type columns have their own pickers, so these cases leave before the general
    // checks. The counts table holds 0 for both.
    if (view == 2 && column == 2) {
        LabMoveGroup_Open();
        return;
    }
    if (view == 0 && column == 5) {
        LabTypeGroup_Open();
        return;
    }
    // A second menu is not opened over one that still exists. Column 0 must be turned away here
    // because column - 2 is unsigned below.
    if (gLabGroupMenu != nullptr || view >= LAB_LIST_VIEWS || column < 1) {
        return;
    }
    std::int32_t count = 0;
    if (column != 1) {
        // The table starts at column 2, so view 1, column 2 reads entry 0 and gets 3. A count of
        // 0, or a column past the table, means no menu opens.
        count = column - 2 < LAB_LIST_VIEW_COLUMNS ? gLabGroupMenuCounts[view][column - 2] : 0;
        if (count == 0) {
            return;
        }
    }
    LabGroupMenu* m = MakeRecord<LabGroupMenu>("the grouping menu");
    if (m == nullptr) {
        return;
    }
    gLabGroupMenu = m;
    m->view = view;
    m->column = column;
    std::int16_t start = 0;
    if (column == 1) {
        count = LAB_GROUP_MENU_OPTIONS;
        for (std::int32_t i = 0; i < 7; ++i) {
            m->labels[i] = T(12 + i);
        }
        m->labels[7] = T(0);
        // Two options can be disabled: the one that opens the item chooser while the list is
        // empty, and the reset while the list is already plain.
        m->disabled[5] = gLabListCount == 0 ? 1 : 0;
        m->disabled[7] = LabList_IsPlain() != 0 ? 1 : 0;
        start = static_cast<std::int16_t>(gLabGroupMenuLast);
    } else {
        count = std::min(ColumnLabels(*m, view, column, count), LAB_GROUP_MENU_OPTIONS);
    }
    // The mask refers to the disabled flags inside the record, which therefore have to be filled
    // in before this point.
    const LabOptionMask mask{1, m->disabled};
    LabLib_OptionInit(&m->selector, 0, m->labels, static_cast<std::uint16_t>(count), 8, 1, 6, 15, 16, 13, 16, 1,
                      start, &mask);
    m->slot = LabLib_PushWidget(&m->selector, LAB_WIDGET_MENU, LabListScreen_ColumnX(view, column), 147, 0, 1,
                                kLit[0], kLit[1], kLit[2], MenuInput, MenuDraw, Opened, MenuClosed, 0, 0);
    gLabPcDialogDone = 0;
    // Starts at 1, so closing the menu by itself reports it as done. HandOver overwrites this when
    // another dialog follows.
    m->result = 1;
}

// Saves the grouping, sorts, and returns the cursor to the top. The menu is closed only if there
// is one, so this can also be called without it.
void LabGroupMenu_Sort(int32_t key, int32_t ascending) {
    LabList_SaveGrouping();
    LabList_SetSortAndApply(key, ascending);
    LabLib_ListSetCursor(&gLabList, 0, 0);
    if (gLabGroupMenu != nullptr) {
        Close(gLabGroupMenu->slot);
    }
}

// Saves the grouping, runs the change, and rebuilds. The menu closes last because the change
// functions read its cursor and classState. A null change just rebuilds.
void LabGroupMenu_Apply(void (*change)(void)) {
    LabList_SaveGrouping();
    if (change != nullptr) {
        change();
    }
    Rebuilt();
    if (gLabGroupMenu != nullptr) {
        Close(gLabGroupMenu->slot);
    }
}

// ---- 3. Level range -----------------------------------------------------------------------------

void LabLevelRange_Open(void) {
    LabLevelRange* r = MakeRecord<LabLevelRange>("the level range");
    if (r == nullptr) {
        // The failure is reported through this flag, which HandOver copies into the menu's result.
        gLabPcDialogDone = 1;
        return;
    }
    gLabLevelRange = r;
    r->low = gLabListState.filter.levelLow;
    r->high = gLabListState.filter.levelHigh;
    // The places are spaced by the measured width of a 9, plus one pixel. With a width of 10 the
    // low digits stand at 182, 193 and 204 and the separator at 218; a separator 12 wide then puts
    // the high digits at 234, 245 and 256.
    const std::int16_t w = static_cast<std::int16_t>(Text_Measure(8, 0, "9"));
    r->digitWidth = w;
    r->digitX[0] = 182;
    r->digitX[1] = static_cast<std::int16_t>(183 + w);
    r->digitX[2] = static_cast<std::int16_t>(184 + 2 * w);
    r->separatorX = static_cast<std::int16_t>(188 + 3 * w);
    const std::int32_t f = 3 * w + Text_Measure(4, 0, T(49)) + 185;
    r->digitX[3] = static_cast<std::int16_t>(f + 7);
    r->digitX[4] = static_cast<std::int16_t>(f + w + 8);
    r->digitX[5] = static_cast<std::int16_t>(f + 2 * w + 9);
    // The cursor starts on the units of the low level.
    r->cursor = 2;
    r->slot = LabLib_PushWidget(r, LAB_WIDGET_SIZED, 167, 146, 0, 1, kLit[0], kLit[1], kLit[2], LevelInput, LevelDraw,
                                [] {
                                    // This dialog reads its directions through
                                    // LabLib_ReadDpadRepeat, so it resets that repeat rather than
                                    // calling Opened.
                                    LabLib_ResetDpadRepeat();
                                    gLabPcScreenFocus = 0;
                                },
                                LevelClosed, 2, 0);
    SetSize(r->slot, 272, 126);
    gLabPcDialogDone = 0;
}

// ---- 4. Transfer class --------------------------------------------------------------------------

void LabClassGroup_Open(void) {
    LabClassGroup* c = MakeRecord<LabClassGroup>("the transfer class grouping");
    if (c == nullptr) {
        gLabPcDialogDone = 1;
        return;
    }
    gLabClassGroup = c;
    bool any = false;
    for (std::int32_t i = 0; i < 3; ++i) {
        c->labels[i] = T(59 + i);
        // The class already grouped by cannot be chosen again, and the cancel option is disabled
        // when there is none. With class 1 active the flags are 0, 1, 0, 0; with no class, 0, 0,
        // 0, 1.
        c->disabled[i] = LabList_IsClassGrouped(i) != 0 ? 1 : 0;
        any = any || c->disabled[i] != 0;
    }
    c->labels[3] = T(62);
    c->disabled[3] = any ? 0 : 1;
    LabPc_InitPromptBlock(&c->block, T(58), c->labels, 4, c->disabled);
    // The draw callback uses gLabClassGroup without a null test, so the pointer is set before the
    // widget is pushed.
    c->slot = LabLib_PushWidget(&c->block, LAB_WIDGET_PROMPT, 78, 147, 0, 1, kLit[0], kLit[1], kLit[2], ClassInput,
                                [] { LabPc_DrawPrompt(&gLabClassGroup->block); }, Opened, ClassClosed, 2, 0);
    gLabPcDialogDone = 0;
}

// ---- 5. Cup -------------------------------------------------------------------------------------

void LabCupGroup_Open(void) {
    LabCupGroup* c = MakeRecord<LabCupGroup>("the cup grouping");
    if (c == nullptr) {
        gLabPcDialogDone = 1;
        return;
    }
    gLabCupGroup = c;
    for (std::int32_t i = 0; i < 5; ++i) {
        c->labels[i] = T(75 + i);
    }
    // The count is held to the size of the arrays filled below, and is 0 when there are no rules.
    c->ruleCount = gLabListRules != nullptr ? std::clamp(gLabListRules->registeredCount, 0, LAB_LIST_REGISTERED_RULES)
                                            : 0;
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < c->ruleCount; ++i) {
        // The names are copied into the record, and the labels point at those copies.
        std::memcpy(c->ruleNames[i], gLabListRules->registered[i].name, sizeof gLabListRules->registered[i].name);
        c->ruleLabels[i] = c->ruleNames[i];
        widest = std::max(widest, Text_Measure(4, 1, c->ruleNames[i]));
    }
    if (c->ruleCount == 0) {
        widest = Text_Measure(4, 1, T(87));
    }
    const std::uint32_t cup = gLabListState.filter.cup;
    // The active cup is disabled in whichever list it belongs to; with no cup grouping the cancel
    // option is disabled instead.
    if ((gLabListState.filter.bits & LAB_GROUP_CUP) != 0) {
        if (cup < 3) {
            c->disabled[cup] = 1;
        } else if (cup - 3 < LAB_LIST_REGISTERED_RULES) {
            c->rulesDisabled[cup - 3] = 1;
            // Cup 3 is the first registered rule, now disabled, so the cursor starts on the
            // second. If there is no second, CupInput does not enter the rules.
            if (cup == 3) {
                c->rulesCursor = 1;
            }
        }
    } else {
        c->disabled[4] = 1;
    }
    c->rulesMask = LabOptionMask{1, c->rulesDisabled};
    LabPc_InitPromptBlock(&c->block, T(74), c->labels, 5, c->disabled);
    c->slot = LabLib_PushWidget(&c->block, LAB_WIDGET_PROMPT, 167, 124, 0, 1, kLit[0], kLit[1], kLit[2], CupInput,
                                CupDraw, Opened, CupClosed, 2, 0);
    // Read after the push, because the rules panel is placed and sized from the main panel: its
    // left edge at main.w + 171 is four pixels past the right edge of a panel that starts at 167.
    const LabRect& main = gLabWidgets[c->slot < LAB_WIDGET_SLOTS ? c->slot : 0].target;
    c->rulesSlot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(main.w + 171), 124, 0, 1,
                                     kDim[0], kDim[1], kDim[2], LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, 2,
                                     0);
    // The panel follows the widest name from 62 pixels up, so 80 gives 121. Narrower text gets
    // 102.
    SetSize(c->rulesSlot, static_cast<std::uint16_t>(widest >= 62 ? widest + 41 : 102), main.h);
    // The legend and rules panels have no callbacks of their own. CupDraw fills them and CloseCup
    // closes them.
    c->legendSlot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 167, 311, 0, 1, kLit[0], kLit[1], kLit[2],
                                      LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, LabLib_NoOp, 2, 0);
    SetSize(c->legendSlot, 311, 123);
    gLabPcDialogDone = 0;
}

// Clears the pointers of this file's dialogs and of both pickers without releasing any record.
void LabGroupMenu_ResetForTests(void) {
    gLabGroupMenu = nullptr;
    gLabLevelRange = nullptr;
    gLabClassGroup = nullptr;
    gLabCupGroup = nullptr;
    gLabTypeGroup = nullptr;
    gLabMoveGroup = nullptr;
}

} // extern "C"
