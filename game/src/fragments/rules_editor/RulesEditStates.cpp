// The rules editor's state machine: the top menu, the list, the edit menu, the name, the species
// grid, the level and cap digits, delete and swap, the messages, and storing the sets on leaving.

#include "game/fragments/rules_editor/RulesEditor.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

// All handlers below share this one state. The working member is the set being edited, and it
// reaches sets only when the edit menu's last row stores it. The pressed and repeated masks must
// hold the current input before RulesEdit_Step runs.
RulesEditState gRulesEdit;

} // extern "C"

namespace {

constexpr std::int32_t kKind = 24;
constexpr std::int32_t kNameForm = 3;
// StepGrid will not leave the species grid with fewer species allowed than this.
constexpr std::int32_t kFewestSpecies = 6;

RulesEditState& E() { return gRulesEdit; }

bool Pressed(std::uint16_t b) { return (E().pressed & b) != 0; }
bool Repeated(std::uint16_t b) { return (E().repeated & b) != 0; }

// Stepping past one end lands on the other, whatever the overshoot. With lo equal to hi the value
// stays put, as in the one-slot list used for a new set.
std::int32_t Wrap(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    if (v < lo) return hi;
    if (v > hi) return lo;
    return v;
}

// Shows a plain message; helpMode 0 also ends the two-way question that ListAct sets up for
// deleting.
void Help(std::uint8_t message) {
    E().helpMessage = message;
    E().helpMode = 0;
}

// The count is cached, so this has to follow every change to working.allowedSpecies; StepGrid
// tests the cached value before it lets the player out.
void Recount() { E().allowedCount = static_cast<std::uint16_t>(RulesEdit_AllowedCount(&E().working)); }

void ToTop() {
    RulesEditState& e = E();
    e.contentMode = 0;
    Help(23);
    e.topMode = 0;
    e.state = RULES_EDIT_TOP;
    for (std::int32_t w = 2; w <= 6; ++w) {
        if (w - 2 != e.topCursor) RulesEdit_StartWindow(w, RULES_WINDOW_OPEN, 0);
    }
}

// The range is inclusive, and StepList wraps the cursor inside it. Window w belongs to top menu
// row w - 2; the four rows not chosen close here, and ToTop opens the same four again, which works
// because topCursor does not change while the list is up.
void OpenList(std::int32_t first, std::int32_t last, std::int32_t cursor) {
    RulesEditState& e = E();
    e.listFirst = static_cast<std::uint8_t>(first);
    e.listLast = static_cast<std::uint8_t>(last);
    e.listCursor = static_cast<std::uint8_t>(cursor);
    e.contentMode = 1;
    e.topMode = 1;
    e.state = RULES_EDIT_LIST;
    for (std::int32_t w = 2; w <= 6; ++w) {
        if (w - 2 != e.topCursor) RulesEdit_StartWindow(w, RULES_WINDOW_CLOSE, 0);
    }
    Sound_PlayCue(163);
}

// RULES_EDIT_MESSAGE holds until a button is pressed, and RulesEdit_Step then returns to the top
// menu with its usual help text.
void Refuse(std::uint8_t message) {
    Help(message);
    E().state = RULES_EDIT_MESSAGE;
    Sound_PlayCue(5);
}

void TopAct() {
    RulesEditState& e = E();
    const std::int32_t count = e.sets.count;
    switch (e.topCursor) {
    case 0:
        if (count >= RULES_EDIT_SETS) return Refuse(24);
        // The sets are packed from slot 0, so the count is also the index of the first free slot,
        // and the list offers just that one.
        OpenList(count, count, count);
        break;
    case 1:
    case 2:
        if (count == 0) return Refuse(26);
        Help(e.topCursor == 1 ? 25 : 28);
        OpenList(0, count - 1, 0);
        break;
    case 3:
        // A swap needs two sets; StepSwap relies on this to find a target other than the chosen
        // slot.
        if (count < 2) return Refuse(27);
        Help(29);
        OpenList(0, count - 1, 0);
        break;
    default:
        // Leaving stores the sets at once, while the windows are still closing. The state stays
        // RULES_EDIT_CLOSING until they have come to rest.
        for (std::int32_t w = 2; w <= 8; ++w) RulesEdit_StartWindow(w, RULES_WINDOW_CLOSE, 0);
        e.state = RULES_EDIT_CLOSING;
        RulesEdit_WriteSets();
        Sound_PlayCue(17);
        break;
    }
}

// The working set must be filled before this call, because the species count is taken from it.
void OpenEdit() {
    RulesEditState& e = E();
    Recount();
    e.contentMode = 4;
    e.editCursor = 0;
    e.state = RULES_EDIT_MENU;
    RulesEdit_StartWindow(7, RULES_WINDOW_CLOSE, 0);
    RulesEdit_StartWindow(2 + e.topCursor, RULES_WINDOW_CLOSE, 0);
    RulesEdit_StartWindow(8, RULES_WINDOW_SHAPE_A_TO_B, 0);
    Sound_PlayCue(144);
}

void ListAct() {
    RulesEditState& e = E();
    const std::int32_t slot = e.listCursor;
    switch (e.topCursor) {
    case 0:
        e.selectedSlot = static_cast<std::uint8_t>(slot);
        ++e.nameCount;
        // The count grows before the set is stored in its slot. That holds together because the
        // edit menu has one way out, its last row, which B also takes, and that row writes the
        // working set to selectedSlot.
        ++e.sets.count;
        RulesEdit_NewRuleSet(&e.working, slot);
        std::memcpy(e.names[slot], e.working.name, RULES_EDIT_NAME_BYTES);
        e.names[slot][RULES_EDIT_NAME_BYTES - 1] = '\0';
        e.creating = 1;
        OpenEdit();
        break;
    case 1:
        e.selectedSlot = static_cast<std::uint8_t>(slot);
        // Editing works on a copy, so the stored set stays as it was until EditAct's last row
        // copies it back.
        e.working = e.sets.sets[slot];
        e.creating = 0;
        OpenEdit();
        break;
    case 2:
        e.state = RULES_EDIT_DELETE;
        e.contentMode = 3;
        e.helpMode = 1;
        // The question starts on choice 1, which keeps the set; StepDelete deletes only on choice
        // 0, so pressing A twice by accident does no harm.
        e.helpChoice = 1;
        e.helpMessage2 = 30;
        Sound_PlayCue(144);
        break;
    default:
        e.state = RULES_EDIT_SWAP;
        e.contentMode = 2;
        Help(31);
        // The target starts on the slot after the chosen one and wraps: with 3 sets, slot 2 gets
        // target 0. With at least two sets it never equals the chosen slot.
        e.swapTarget = static_cast<std::uint8_t>(slot + 1 == e.sets.count ? 0 : slot + 1);
        Sound_PlayCue(2);
        break;
    }
}

void BackToEdit() {
    E().contentMode = 4;
    E().state = RULES_EDIT_MENU;
    Sound_PlayCue(146);
}

// Carries out the row under the edit cursor: name, species grid, levels, cap, the two flag toggles
// on rows 4 and 5, and storing the set on row 6.
void EditAct() {
    RulesEditState& e = E();
    switch (e.editCursor) {
    case 0:
        RulesEdit_CopyName(e.nameBuffer, reinterpret_cast<const char*>(e.working.name));
        // The name screen edits nameBuffer and reports through RulesEdit_OnNameDone; until then
        // RulesEdit_Step does nothing but pass input on to it.
        LabName_Open(kNameForm, e.nameBuffer, RulesEdit_OnNameDone);
        e.contentMode = 5;
        e.state = RULES_EDIT_NAMING;
        RulesEdit_StartWindow(8, RULES_WINDOW_SHAPE_B_TO_C, 0);
        Sound_PlayCue(163);
        break;
    case 1:
        e.orderPosition = 1;
        // The ring has to be back at row 0 before RulesEdit_FillGrid, which works out the row for
        // each ring slot from firstRow and firstRing.
        gRulesEditGrid.scrollPosition = 0;
        gRulesEditGrid.firstRow = 0;
        gRulesEditGrid.firstRing = 0;
        gRulesEditGrid.rowOffset = 0;
        RulesEdit_FillGrid();
        e.contentMode = 6;
        e.state = RULES_EDIT_GRID;
        RulesEdit_StartWindow(9, RULES_WINDOW_OPEN, 0);
        Sound_PlayCue(163);
        break;
    case 2:
    case 3:
        e.contentMode = static_cast<std::uint8_t>(e.editCursor == 2 ? 7 : 8);
        // Position 2 is the ones digit: of the minimum level in the level editor, and the step of
        // 1 in the cap editor.
        e.subCursor = 2;
        e.state = static_cast<std::uint8_t>(e.editCursor == 2 ? RULES_EDIT_LEVELS : RULES_EDIT_CAP);
        Sound_PlayCue(163);
        break;
    case 4:
    case 5:
        e.working.flags ^= e.editCursor == 4 ? 1u << 26 : 1u << 29;
        Sound_PlayCue(18);
        break;
    default: {
        const std::int32_t slot = e.selectedSlot;
        // This is where the edits reach the stored sets; they go to the record stream only on
        // leaving the editor.
        e.sets.sets[slot] = e.working;
        e.contentMode = 1;
        e.listCursor = static_cast<std::uint8_t>(slot);
        e.state = RULES_EDIT_LIST;
        RulesEdit_StartWindow(8, RULES_WINDOW_SHAPE_B_TO_A, 0);
        RulesEdit_StartWindow(7, RULES_WINDOW_OPEN, 0);
        Sound_PlayCue(17);
        if (e.creating != 0) {
            // After a new set the list moves on to the next free slot, so several can be made in a
            // row. With no slot left it returns to the top menu, and ToTop then replaces the list
            // state set above.
            if (e.sets.count >= RULES_EDIT_SETS) {
                ToTop();
            } else {
                e.listFirst = e.listLast = e.listCursor = e.sets.count;
            }
        }
        break;
    }
    }
}

void StepTop() {
    RulesEditState& e = E();
    // Movement comes before the buttons, so A in the same step acts on the row just reached. When
    // up and down are both held, up wins.
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        e.topCursor = static_cast<std::uint8_t>(Wrap(e.topCursor + (Repeated(PAD_BUTTON_D_UP) ? -1 : 1), 0, 4));
        Sound_PlayCue(1);
    }
    if (Pressed(PAD_BUTTON_A)) {
        TopAct();
    } else if (Pressed(PAD_BUTTON_B)) {
        // B counts as choosing the last row, so it stores and leaves exactly as A does there.
        e.topCursor = 4;
        TopAct();
    }
}

void StepList() {
    RulesEditState& e = E();
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        e.listCursor = static_cast<std::uint8_t>(
            Wrap(e.listCursor + (Repeated(PAD_BUTTON_D_UP) ? -1 : 1), e.listFirst, e.listLast));
        Sound_PlayCue(1);
    }
    if (Pressed(PAD_BUTTON_A)) {
        ListAct();
    } else if (Pressed(PAD_BUTTON_B)) {
        ToTop();
        Sound_PlayCue(3);
    }
}

void StepEdit() {
    RulesEditState& e = E();
    const bool itemsOn = (e.working.flags >> 26 & 1u) != 0;
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        const std::int32_t delta = Repeated(PAD_BUTTON_D_UP) ? -1 : 1;
        std::int32_t next = Wrap(e.editCursor + delta, 0, 6);
        // Row 5 is skipped while bit 26 is off: down from 4 goes to 6 and up from 6 goes to 4. The
        // bit is toggled from row 4 alone, so the cursor cannot be left standing on row 5 when it
        // goes off.
        if (next == 5 && !itemsOn) next = Wrap(next + delta, 0, 6);
        if (next != e.editCursor) {
            e.editCursor = static_cast<std::uint8_t>(next);
            Sound_PlayCue(1);
        }
    }
    if (Pressed(PAD_BUTTON_A)) {
        EditAct();
    } else if (Pressed(PAD_BUTTON_B)) {
        // B stores the working set just like the last row; there is no way out that discards the
        // edits.
        e.editCursor = 6;
        EditAct();
    }
}

} // namespace

extern "C" {

RulesViewState gRulesEditGrid;

// Rebuilds every ring slot from the working set. It is needed whenever the order changes, since
// the same positions then stand for other species.
void RulesEdit_FillGrid(void) {
    RulesViewState& g = gRulesEditGrid;
    g.rules = &E().working;
    // The editor counts its orders 1..3; the viewer's number order is 0.
    RulesView_FillOrder(&g, E().orderPosition % 3);
    for (std::int32_t i = 0; i < RULES_VIEW_RING; ++i) {
        RulesView_FillRow(&g, (g.firstRing + i) % RULES_VIEW_RING, g.firstRow + i);
    }
}

// Lends the editor's target and easing to the viewer's scroll step, then takes the easing back so
// that it continues on the next call. StepGrid calls this on every step, moved or not, which lets
// a scroll run to its end.
void RulesEdit_ScrollGrid(void) {
    RulesViewState& g = gRulesEditGrid;
    RulesEditState& e = E();
    g.rules = &e.working;
    g.scrollTarget = e.scrollTarget;
    g.easing = e.easing;
    RulesView_ScrollStep(&g);
    e.easing = g.easing;
}

} // extern "C"

namespace {

void StepGrid() {
    RulesEditState& e = E();
    RulesEditCell cell = e.cell;
    // Rows move on a fresh press, columns also on repeat. The result is compared with the old
    // cell, so no cue sounds at an edge where the cursor stays put.
    if (Pressed(PAD_BUTTON_D_UP)) cell = RulesEdit_MoveRow(cell, -1);
    if (Pressed(PAD_BUTTON_D_DOWN)) cell = RulesEdit_MoveRow(cell, 1);
    if (Repeated(PAD_BUTTON_D_LEFT)) cell = RulesEdit_MoveColumn(cell, -1);
    if (Repeated(PAD_BUTTON_D_RIGHT)) cell = RulesEdit_MoveColumn(cell, 1);
    if (cell.row != e.cell.row || cell.column != e.cell.column) {
        e.cell = cell;
        Sound_PlayCue(1);
    }
    // The scroll follows the cursor: five rows of 61 pixels are visible.
    const std::int32_t top = 61 * e.cell.row;
    while (top < e.scrollTarget) {
        e.scrollTarget = static_cast<std::int16_t>(e.scrollTarget - 61);
        e.easing = 4;
    }
    while (top > e.scrollTarget + 244) {
        e.scrollTarget = static_cast<std::int16_t>(e.scrollTarget + 61);
        e.easing = 4;
    }
    RulesEdit_ScrollGrid();
    if (Pressed(PAD_BUTTON_A)) {
        // Positions count from 1: row 2, column 3 is position 16. In order 3 the position is the
        // species number itself; the other two orders look it up.
        const std::int32_t position = 6 * e.cell.row + e.cell.column + 1;
        const std::int32_t species = e.orderPosition == 3 ? position
                                                           : (e.orderPosition == 2 ? ListOrder_GetSpeciesAtNoEgg(position)
                                                                                   : Species_GetByListOrder(position));
        // The range check keeps the byte index inside the table. Bits run from the highest down:
        // species 16 gives n = 15, which is byte 1, mask 0x01.
        if (species >= 1 && species <= 251) {
            const std::int32_t n = species - 1;
            e.working.allowedSpecies[n / 8] ^= static_cast<std::uint8_t>(0x80 >> (n % 8));
        }
        Recount();
        Sound_PlayCue(18);
    } else if (Pressed(PAD_BUTTON_C_LEFT)) {
        // Inverting whole bytes flips the spare bits of the last one too, which the count ignores.
        // A set that allows all 251 species ends up allowing none.
        for (std::uint8_t& b : e.working.allowedSpecies) b = static_cast<std::uint8_t>(~b);
        Recount();
        Sound_PlayCue(18);
    } else if (Pressed(PAD_BUTTON_C_RIGHT)) {
        // The order cycles 1, 2, 3, 1. The cursor keeps its cell, so it usually points at another
        // species afterwards.
        e.orderPosition = static_cast<std::uint8_t>(e.orderPosition % 3 + 1);
        RulesEdit_FillGrid();
        Sound_PlayCue(18);
    } else if (Pressed(PAD_BUTTON_B)) {
        if (e.allowedCount >= kFewestSpecies) {
            RulesEdit_StartWindow(9, RULES_WINDOW_CLOSE, 0);
            BackToEdit();
        } else {
            e.state = RULES_EDIT_WARNING;
            RulesEdit_StartWindow(10, RULES_WINDOW_OPEN, 0);
            Sound_PlayCue(5);
        }
    }
}

void StepLevels() {
    RulesEditState& e = E();
    if (Repeated(PAD_BUTTON_D_LEFT) || Repeated(PAD_BUTTON_D_RIGHT)) {
        e.subCursor = static_cast<std::uint8_t>(Wrap(e.subCursor + (Repeated(PAD_BUTTON_D_LEFT) ? -1 : 1), 0, 5));
        Sound_PlayCue(1);
    }
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        // Each change goes straight into the working set, and the cue sounds only if the level
        // really moved. A and B therefore both just return; neither undoes anything.
        if (RulesEdit_ChangeLevel(&e.working, e.subCursor, Repeated(PAD_BUTTON_D_UP) ? 1 : 0) != 0) Sound_PlayCue(19);
    }
    if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) BackToEdit();
}

void StepCap() {
    RulesEditState& e = E();
    if (Repeated(PAD_BUTTON_D_LEFT) || Repeated(PAD_BUTTON_D_RIGHT)) {
        // The three positions are the steps of 100, 10 and 1 in RulesEdit_StepCap.
        e.subCursor = static_cast<std::uint8_t>(Wrap(e.subCursor + (Repeated(PAD_BUTTON_D_LEFT) ? -1 : 1), 0, 2));
        Sound_PlayCue(1);
    }
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        if (RulesEdit_StepCap(&e.working, e.subCursor, Repeated(PAD_BUTTON_D_UP) ? 1 : 0) != 0) Sound_PlayCue(19);
    }
    if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) BackToEdit();
}

void BackToList(std::int32_t cue) {
    RulesEditState& e = E();
    // Message 28 is the help text of the delete list, so this return suits StepDelete alone;
    // StepSwap restores its own text.
    Help(28);
    e.contentMode = 1;
    e.state = RULES_EDIT_LIST;
    Sound_PlayCue(cue);
}

void StepDelete() {
    RulesEditState& e = E();
    if (Repeated(PAD_BUTTON_D_LEFT) || Repeated(PAD_BUTTON_D_RIGHT)) {
        e.helpChoice ^= 1;
        Sound_PlayCue(1);
    }
    if (Pressed(PAD_BUTTON_A) && e.helpChoice == 0) {
        const std::int32_t slot = e.listCursor;
        const std::int32_t count = e.sets.count;
        // Closes the gap so that the sets stay packed, moving names along with sets because both
        // are indexed by slot. Deleting slot 1 of 4 moves 2 to 1 and 3 to 2, then clears slot 3.
        // The count is at least 1 here, as TopAct refuses an empty list.
        for (std::int32_t i = slot; i + 1 < count; ++i) {
            e.sets.sets[i] = e.sets.sets[i + 1];
            std::memcpy(e.names[i], e.names[i + 1], RULES_EDIT_NAME_BYTES);
        }
        std::memset(&e.sets.sets[count - 1], 0, sizeof e.sets.sets[count - 1]);
        std::memset(e.names[count - 1], 0, RULES_EDIT_NAME_BYTES);
        --e.sets.count;
        --e.nameCount;
        if (e.sets.count > 0) {
            e.listFirst = 0;
            e.listLast = static_cast<std::uint8_t>(e.sets.count - 1);
            e.listCursor = 0;
            BackToList(67);
        } else {
            ToTop();
            Sound_PlayCue(3);
            Sound_PlayCue(67);
        }
    } else if (Pressed(PAD_BUTTON_A) || Pressed(PAD_BUTTON_B)) {
        BackToList(3);
    }
}

void StepSwap() {
    RulesEditState& e = E();
    const std::int32_t count = e.sets.count;
    if (Repeated(PAD_BUTTON_D_UP) || Repeated(PAD_BUTTON_D_DOWN)) {
        const std::int32_t delta = Repeated(PAD_BUTTON_D_UP) ? -1 : 1;
        std::int32_t next = Wrap(e.swapTarget + delta, 0, count - 1);
        // Steps over the chosen slot: with 3 sets, slot 1 chosen and target 0, down goes to 2.
        // With two sets the target ends where it was.
        if (next == e.listCursor) next = Wrap(next + delta, 0, count - 1);
        e.swapTarget = static_cast<std::uint8_t>(next);
        Sound_PlayCue(1);
    }
    if (!Pressed(PAD_BUTTON_A) && !Pressed(PAD_BUTTON_B)) return;
    if (Pressed(PAD_BUTTON_A)) {
        std::swap(e.sets.sets[e.listCursor], e.sets.sets[e.swapTarget]);
        std::swap(e.names[e.listCursor], e.names[e.swapTarget]);
        // The list cursor follows the chosen set to its new slot.
        e.listCursor = e.swapTarget;
        Sound_PlayCue(68);
    } else {
        Sound_PlayCue(3);
    }
    e.contentMode = 1;
    Help(29);
    e.state = RULES_EDIT_LIST;
}

} // namespace

extern "C" {

// Must run before RulesEdit_Step. The windows are reset before they are started, as the reset
// wipes commands and timers; the five menu rows then open with delays of 0, 3, 6, 9 and 12 steps.
void RulesEdit_Setup(void) {
    RulesEditState& e = E();
    std::memset(&e, 0, sizeof e);
    e.state = RULES_EDIT_TOP;
    Help(23);
    RulesEdit_ResetWindows();
    for (std::int32_t w = 2; w <= 6; ++w) RulesEdit_StartWindow(w, RULES_WINDOW_OPEN, 3 * (w - 2));
    RulesEdit_StartWindow(7, RULES_WINDOW_OPEN, 0);
    RulesEdit_StartWindow(8, RULES_WINDOW_OPEN, 0);
    if (RecordStream* stream = RecordStream_Open(kKind, 0, 0, 0)) {
        // The clamp turns a negative result into an empty list and keeps the count within the
        // arrays. If the stream does not open, the list stays empty as well.
        e.sets.count = static_cast<std::uint8_t>(std::clamp(RecordStream_Read(e.sets.sets, RULES_EDIT_SETS, stream), 0,
                                                            static_cast<std::int32_t>(RULES_EDIT_SETS)));
        RecordStream_Close(stream);
    }
    // The snapshot is taken after loading and before any edit, which is what makes
    // RulesEdit_Changed meaningful.
    e.original = e.sets;
    for (std::int32_t i = 0; i < e.sets.count; ++i) {
        RulesEdit_CopyName(e.names[i], reinterpret_cast<const char*>(e.sets.sets[i].name));
    }
    e.nameCount = e.sets.count;
}

// A name that is empty or all spaces is dropped and the old one stays. Otherwise the list's copy
// changes at once, while the stored set gets the name only when the working set is stored.
void RulesEdit_OnNameDone(void) {
    RulesEditState& e = E();
    LabName_Close();
    if (RulesEdit_HasVisibleText(e.nameBuffer) != 0) {
        RulesEdit_CopyName(e.names[e.selectedSlot], e.nameBuffer);
        RulesEdit_CopyName(reinterpret_cast<char*>(e.working.name), e.nameBuffer);
    }
    e.contentMode = 4;
    e.state = RULES_EDIT_MENU;
    RulesEdit_StartWindow(8, RULES_WINDOW_SHAPE_C_TO_B, 0);
}

void RulesEdit_Step(void) {
    RulesEditState& e = E();
    switch (e.state) {
    case RULES_EDIT_TOP:
        StepTop();
        break;
    case RULES_EDIT_MENU:
        StepEdit();
        break;
    case RULES_EDIT_NAMING:
        LabName_Input();
        break;
    case RULES_EDIT_GRID:
        StepGrid();
        break;
    case RULES_EDIT_LEVELS:
        StepLevels();
        break;
    case RULES_EDIT_CAP:
        StepCap();
        break;
    case RULES_EDIT_LIST:
        StepList();
        break;
    case RULES_EDIT_DELETE:
        StepDelete();
        break;
    case RULES_EDIT_SWAP:
        StepSwap();
        break;
    case RULES_EDIT_MESSAGE:
        // Any button ends the message, and that press does nothing else because the top menu runs
        // from the next step on.
        if (e.pressed != 0) {
            Help(23);
            e.state = RULES_EDIT_TOP;
        }
        break;
    case RULES_EDIT_WARNING:
        if (e.pressed != 0) {
            // WAIT with no delay hides the warning window on its next animation pass.
            RulesEdit_StartWindow(10, RULES_WINDOW_WAIT, 0);
            e.state = RULES_EDIT_GRID;
        }
        break;
    case RULES_EDIT_CLOSING:
        // RulesEdit_AnimateWindows updates inputEnabled, RulesEdit_StartWindow does not. An
        // animation pass must therefore come between the step that starts the closing and the next
        // one, or the wait ends at once.
        if (gRulesEditWindows.inputEnabled != 0) e.state = RULES_EDIT_LEAVE;
        break;
    default:
        break;
    }
}

// Compares bytes, including the count and the unused slots. Edits still in the working set do not
// show up here.
int32_t RulesEdit_Changed(void) {
    return std::memcmp(&E().sets, &E().original, sizeof(SavedRuleSets)) != 0 ? 1 : 0;
}

void RulesEdit_WriteSets(void) {
    RulesEditState& e = E();
    if (RecordStream* stream = RecordStream_Open(kKind, 0, 0, 1)) {
        // Writes just the used slots, which are the first count entries because the sets are kept
        // packed.
        RecordStream_Write(e.sets.sets, e.sets.count, stream);
        RecordStream_Close(stream);
    }
}

} // extern "C"
