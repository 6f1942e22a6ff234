// The storage PC's move animations.
//
//   1. Fade, darkening and bands
//   2. Creatures' places in the list (kind 1), held items (14), machines (20), stat items (21)
//   3. Item stacks (3..5)
//   4. Creatures (6..9)
//   5. Boxes (10..13)
//   6. Mail (15..19)

#include "game/fragments/storage_pc/LabPcAnimations.h"

#include "../../graphics/DisplayWords.h"
#include "game/audio/SoundCues.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

// The low byte of this command word is the primitive LOD fraction, where LabAnim_DimBegin places
// its strength.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint32_t kFillCycle = 0x300000u;
constexpr std::uint32_t kOneCycle = 0u;
constexpr std::uint16_t kBoxBandColour = 0x2AFF;
constexpr std::uint16_t kStatCellColour = 0x0001;

// Pixels between a pane's rows and the first row's top.
constexpr std::int32_t kRowStep = 27;
// The band starts 3 pixels above the text of its row: for row 2 the band is at 179 and the content
// at 182.
constexpr std::int32_t kBandTop = 125;
constexpr std::int32_t kContentTop = 128;
constexpr std::int32_t kListCellHeight = 20;

enum class Screen { Items, Creatures, Boxes };

// An unchecked cast, so a step or underlay must be paired with the payload type its starter
// stored.
template <typename T>
T* Target() {
    return static_cast<T*>(gLabTransition.target);
}

// A payload of the opener's own as the transition's target; null when the pool has no room.
template <typename T>
T* MakeTarget() {
    auto* t = static_cast<T*>(Pool_AllocSystem(sizeof(T)));
    if (t != nullptr) {
        std::memset(t, 0, sizeof(T));
    }
    gLabTransition.target = t;
    return t;
}

std::int32_t Half() {
    return gLabTransition.length / 2;
}

// The turning point of the animations, where LabAnim_Fade gives 0. Steps change their data here
// because the faded text is invisible in that frame, so old content fades out and new content
// fades in without a jump.
bool Middle() {
    return gLabTransition.framesLeft == Half();
}

bool FirstHalf() {
    return gLabTransition.framesLeft > Half();
}

// The fade runs from 255 through 0 to -255, so its absolute value fits the byte and gives a fade
// out followed by a fade in.
std::uint8_t Alpha() {
    return static_cast<std::uint8_t>(std::abs(LabAnim_Fade()));
}

// The band of a pane's row: darkened, or filled solid on the box screen.
void Band(Screen screen, std::int32_t pane, std::int32_t row) {
    if (row == LAB_ANIM_NO_ROW) {
        return;
    }
    const std::int32_t y = kBandTop + kRowStep * row;
    switch (screen) {
    case Screen::Items:
        LabLib_FillRectClipped(pane != 0 ? 363 : 52, y, 224, 26, kOneCycle);
        break;
    case Screen::Creatures:
        LabLib_FillRectClipped(pane != 0 ? 368 : 71, y, 198, 26, kOneCycle);
        break;
    case Screen::Boxes:
        LabLib_FillRectClipped(pane != 0 ? 363 : 52, y, 223, 25, kFillCycle);
        break;
    }
}

std::int16_t ContentY(std::int32_t row) {
    return static_cast<std::int16_t>(kContentTop + kRowStep * row);
}

// The input goes back to the screen.
void HandBack() {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
}

const char* Nickname(const LabMonSlot* slot) {
    return reinterpret_cast<const char*>(slot->mon.nickname);
}

// After a creature changed: the notice when it left the list, else the mail capacity notice owed,
// else the input back.
void AfterRebuild(const LabMonSlot* slot, bool mailNotice) {
    if (LabList_Rebuild() == 0 && slot != nullptr) {
        ListHiddenNotice_Show(Nickname(slot));
    } else if (mailNotice && gLabPcHeldMailNotice != 0) {
        LabMailCapacity_Show(380, 287);
    } else {
        HandBack();
    }
}

// The screen made its payload the target already: a transition it replaces would hand that payload
// back to the pool instead of its own, so the old one just stops.
void StartWithPayload(std::int32_t kind, LabCallback underlay, LabCallback step, LabCallback end) {
    // The pointer is kept in a local and stored again after the call, so the step finds its
    // payload whatever LabLib_SetTransition left in target.
    void* payload = gLabTransition.target;
    gLabTransition.framesLeft = 0;
    LabLib_SetTransition(kind, underlay, step, end);
    gLabTransition.target = payload;
}

// ---- 2. The creature list's animations ----------------------------------------------------------

void RelocateUnderlay() {
    const auto* t = Target<LabRelocateTransfer>();
    LabAnim_DimBegin();
    LabLib_FillRectClipped(t->x, t->y, t->width, kListCellHeight, kOneCycle);
}

// The first half draws the place noted when the animation started, the second half the one the
// creature has now. The payload therefore needs no destination, but the creature must have been
// moved by the middle.
void RelocateStep() {
    const auto* t = Target<LabRelocateTransfer>();
    Text_SetFont(4, 0);
    Text_SetAlpha(Alpha());
    if (FirstHalf()) {
        LabListScreen_DrawPlace(t->x, t->y, t->source, t->box);
    } else if (const LabMonSlot* slot = gLabPcCurrentMon; slot != nullptr && slot->box != nullptr) {
        LabListScreen_DrawPlace(t->x, t->y, slot->box->source->index, slot->box->number);
    }
    Text_SetAlpha(255);
}

void HeldSwapUnderlay() {
    const auto* t = Target<LabHeldSwapTransfer>();
    LabAnim_DimBegin();
    for (const std::uint8_t row : {t->firstRow, t->secondRow}) {
        if (row != LAB_ANIM_NO_ROW) {
            LabLib_FillRectClipped(LabListScreen_ColumnX(3, 5), 147 + kListCellHeight * row,
                                   LabListScreen_ColumnWidth(3, 5), kListCellHeight, kOneCycle);
        }
    }
}

// The payload holds pointers to the live slots, so once the middle frame has exchanged mail and
// items, the same drawing code shows the new names. Both boxes are marked as changed; if both
// creatures share one, the flag is just set twice. Eggs and empty hands draw no text.
void HeldSwapStep() {
    auto* t = Target<LabHeldSwapTransfer>();
    if (Middle()) {
        LabMail_SwapHeld(t->first, t->second);
        std::swap(t->first->mon.heldItem, t->second->mon.heldItem);
        t->first->box->changed = 1;
        t->second->box->changed = 1;
    }
    Text_SetFont(4, 0);
    Text_SetAlpha(Alpha());
    const std::pair<const LabMonSlot*, std::uint8_t> rows[] = {{t->first, t->firstRow}, {t->second, t->secondRow}};
    for (const auto& [slot, row] : rows) {
        if (row != LAB_ANIM_NO_ROW && LabLib_IsEgg(&slot->mon) == 0 && slot->mon.heldItem != 0) {
            Text_Print(LabListScreen_ColumnX(3, 5) + 5, 149 + kListCellHeight * row, "%s", Item_GetName(slot->mon.heldItem));
        }
    }
    Text_SetAlpha(255);
}

void TeachUnderlay() {
    const auto* t = Target<LabTeachTransfer>();
    LabAnim_DimBegin();
    LabLib_FillRectClipped(LabListScreen_ColumnX(2, t->moveIndex + 2u), gLabList.cursorY,
                           LabListScreen_ColumnWidth(2, t->moveIndex + 2u), kListCellHeight, kOneCycle);
}

// The move is read from the creature in each frame, so using the item at the middle is all it
// takes to turn the old name into the new one. If the item can't be used, the old move fades back
// in. Move 0 sits in column 2, hence the + 2.
void TeachStep() {
    const auto* t = Target<LabTeachTransfer>();
    if (Middle() && LabItem_CanUseOn(t->slot, gLabPcItem) != 0) {
        LabItem_UseOn(t->slot, gLabPcItem);
    }
    Text_SetFont(4, 0);
    Text_SetAlpha(Alpha());
    LabListScreen_DrawMove(LabListScreen_ColumnX(2, t->moveIndex + 2u), gLabList.cursorY,
                           t->slot->mon.moves[t->moveIndex]);
    Text_SetAlpha(255);
}

void StatUnderlay() {
    const auto* t = Target<LabStatTransfer>();
    // The cell is painted solid rather than darkened, since the digits roll across it and the old
    // ones underneath must not show.
    LabPc_SetFillColour(kStatCellColour);
    for (const std::uint8_t column : t->columns) {
        if (column != LAB_ANIM_NO_ROW) {
            LabLib_FillRectClipped(LabListScreen_ColumnX(1, column + 2u), gLabList.cursorY,
                                   LabListScreen_ColumnWidth(1, column + 2u), kListCellHeight, kFillCycle);
        }
    }
}

// Rolls the numbers up by one pixel for each frame elapsed, with the new one 20 pixels below the
// old. After 5 frames they stand at y - 5 and y + 15; at 20 the new one fills the cell.
void StatStep() {
    const auto* t = Target<LabStatTransfer>();
    const std::int32_t y = gLabList.cursorY;
    const std::int32_t rolled = gLabTransition.length - gLabTransition.framesLeft;
    Text_SetFont(4, 0);
    // Clips to the one row so the rolling digits don't spill into its neighbours. What is put back
    // afterwards is the list's own area, not the full screen.
    Gfx_SetScissor(&gDlCursor, 0, y, 640, kListCellHeight);
    for (int i = 0; i < 2; ++i) {
        if (t->columns[i] != LAB_ANIM_NO_ROW) {
            const std::uint32_t column = t->columns[i] + 2u;
            LabListScreen_DrawNumber(column, static_cast<std::int16_t>(y - rolled), t->oldValues[i]);
            LabListScreen_DrawNumber(column, static_cast<std::int16_t>(y - rolled + kListCellHeight), t->newValues[i]);
        }
    }
    Gfx_SetScissor(&gDlCursor, 48, 147, 544, 280);
}

// The stat a data column of view 1 shows (1 HP .. 6 speed).
std::uint16_t StatOfColumn(const MonRecord& mon, std::uint8_t column) {
    switch (column) {
    case 0:
        return mon.level;
    case 1:
        return mon.maxHp;
    case 2:
        return mon.stats[0];
    case 3:
        return mon.stats[1];
    case 4:
        return mon.stats[3];
    case 5:
        return mon.stats[4];
    case 6:
        return mon.stats[2];
    default:
        return 0;
    }
}

// ---- 3. Item stacks ------------------------------------------------------------------------------

void ItemUnderlayOnePane() {
    const auto* t = Target<LabItemTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Items, t->pane, t->firstRow);
    Band(Screen::Items, t->pane, t->secondRow);
}

void ItemUnderlayTwoPanes() {
    const auto* t = Target<LabItemTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Items, 0, t->firstRow);
    Band(Screen::Items, 1, t->secondRow);
}

// Byte 0 and byte 1, the count, trade places together. The rows stay with their names, so firstRow
// shows the other stack during the second half.
void ExchangePairs(LabItemTransfer* t) {
    if (Middle()) {
        std::swap(t->first[0], t->second[0]);
        std::swap(t->first[1], t->second[1]);
    }
}

void DrawPair(std::int32_t x, std::uint8_t row, const std::uint8_t* pair) {
    if (row != LAB_ANIM_NO_ROW) {
        LabItemScreen_DrawEntry(static_cast<std::int16_t>(x), ContentY(row), pair, pair[1]);
    }
}

void ItemReorderStep() {
    auto* t = Target<LabItemTransfer>();
    ExchangePairs(t);
    Text_SetAlpha(Alpha());
    // The panes' text columns are 311 pixels apart: x is 58 on the left and 369 on the right.
    const std::int32_t x = 58 + 311 * t->pane;
    DrawPair(x, t->firstRow, t->first);
    DrawPair(x, t->secondRow, t->second);
    Text_SetAlpha(255);
}

void ItemSwapStep() {
    auto* t = Target<LabItemTransfer>();
    ExchangePairs(t);
    Text_SetAlpha(Alpha());
    DrawPair(58, t->firstRow, t->first);
    DrawPair(369, t->secondRow, t->second);
    Text_SetAlpha(255);
}

// Here the rows belong to panes, firstRow to the left and secondRow to the right, while pane says
// where the stack comes from.
void ItemMoveStep() {
    auto* t = Target<LabItemTransfer>();
    const std::uint8_t source = t->pane != 0 ? 1 : 0;
    if (Middle()) {
        // The amount is capped at what the source shows. With 10 and 5 shown and 3 chosen from the
        // left, the result is 7 and 8; choosing 12 would move 10 and leave 0, which is then no
        // longer drawn. The sum must fit a byte.
        const std::uint8_t moved = std::min(gLabQtyChosen, t->shown[source]);
        t->shown[source] = static_cast<std::uint8_t>(t->shown[source] - moved);
        t->shown[1 - source] = static_cast<std::uint8_t>(t->shown[1 - source] + moved);
        t->first[1] = t->shown[source];
    }
    Text_SetAlpha(Alpha());
    const std::uint8_t rows[2] = {t->firstRow, t->secondRow};
    for (int pane = 0; pane < 2; ++pane) {
        if (t->shown[pane] != 0 && rows[pane] != LAB_ANIM_NO_ROW) {
            LabItemScreen_DrawEntry(pane != 0 ? 369 : 58, ContentY(rows[pane]), t->first, t->shown[pane]);
        }
    }
    Text_SetAlpha(255);
}

// ---- 4. Creatures --------------------------------------------------------------------------------

void MonUnderlayOnePane() {
    const auto* t = Target<LabMonTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Creatures, t->pane, t->firstRow);
    Band(Screen::Creatures, t->pane, t->secondRow);
}

void MonUnderlayTwoPanes() {
    const auto* t = Target<LabMonTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Creatures, 0, t->firstRow);
    Band(Screen::Creatures, 1, t->secondRow);
}

void MonUnderlayRelease() {
    const auto* t = Target<LabMonTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Creatures, t->pane, t->firstRow);
}

void DrawMon(std::int32_t x, std::uint8_t row, const LabMonSlot* slot) {
    if (row != LAB_ANIM_NO_ROW && slot != nullptr) {
        LabMonScreen_DrawEntry(static_cast<std::int16_t>(x), ContentY(row), &slot->mon);
    }
}

// The slots are exchanged in storage and the payload's pointers with them, so that firstRow draws
// the other creature from here on. Without the second swap each row would fade back in with its
// former creature.
void ExchangeMons(LabMonTransfer* t) {
    if (Middle()) {
        LabMon_Swap(t->first, t->second);
        std::swap(t->first, t->second);
    }
}

void MonReorderStep() {
    auto* t = Target<LabMonTransfer>();
    ExchangeMons(t);
    Text_SetAlpha(Alpha());
    const std::int32_t x = 77 + 297 * t->pane;
    DrawMon(x, t->firstRow, t->first);
    DrawMon(x, t->secondRow, t->second);
    Text_SetAlpha(255);
}

void MonSwapStep() {
    auto* t = Target<LabMonTransfer>();
    ExchangeMons(t);
    Text_SetAlpha(Alpha());
    DrawMon(77, t->firstRow, t->first);
    DrawMon(374, t->secondRow, t->second);
    Text_SetAlpha(255);
}

// One creature changes sides by flipping pane at the middle: x goes from 77 to 374 and the row
// from firstRow to secondRow, or the reverse. Like the underlay, it takes firstRow as the left row
// and secondRow as the right, whatever the direction.
void MonMoveStep() {
    auto* t = Target<LabMonTransfer>();
    if (Middle()) {
        t->pane = t->pane != 0 ? 0 : 1;
    }
    Text_SetAlpha(Alpha());
    DrawMon(77 + 297 * t->pane, t->pane != 0 ? t->secondRow : t->firstRow, t->first);
    Text_SetAlpha(255);
}

// Draws during the first half only, so the creature fades out and is not read again by this step,
// while the underlay still handles the band.
void MonReleaseStep() {
    const auto* t = Target<LabMonTransfer>();
    if (!FirstHalf()) {
        return;
    }
    Text_SetAlpha(Alpha());
    DrawMon(77 + 297 * t->pane, t->firstRow, t->first);
    Text_SetAlpha(255);
}

void StartMon(std::int32_t kind, LabCallback underlay, LabCallback step) {
    StartWithPayload(kind, underlay, step, LabMonScreen_FinishTransfer);
}

// ---- 5. Boxes ------------------------------------------------------------------------------------

char* BoxName(const LabMonBox* box) {
    if (box == nullptr || box->source == nullptr || gLabBoxNames[box->source->index] == nullptr) {
        return nullptr;
    }
    return gLabBoxNames[box->source->index][box->number];
}

void TakeName(const LabMonBox* box, const char* name) {
    if (char* to = BoxName(box)) {
        // strncpy adds no terminator to a name that fills the limit, so the last byte is set by
        // hand. Longer names are cut to LAB_BOX_NAME_BYTES - 1 characters.
        std::strncpy(to, name, LAB_BOX_NAME_BYTES - 1);
        to[LAB_BOX_NAME_BYTES - 1] = '\0';
    }
}

// The box's creatures move with its entry array.
void Rehome(LabMonBox* box) {
    for (std::uint8_t i = 0; i < box->count; ++i) {
        if (LabMonSlot* slot = box->entries[i]) {
            slot->box = box;
        }
    }
}

void Befriend(const LabMonBox* box) {
    for (std::uint8_t i = 0; i < box->count; ++i) {
        LabMonSlot* slot = box->entries[i];
        // Empty places are skipped, and eggs keep the value they have.
        if (slot != nullptr && LabLib_IsEgg(&slot->mon) == 0) {
            slot->mon.friendship = LAB_TRANSFER_FRIENDSHIP;
        }
    }
}

void BoxUnderlay() {
    const auto* t = Target<LabBoxTransfer>();
    LabPc_SetFillColour(kBoxBandColour);
    Band(Screen::Boxes, t->firstPane, t->firstRow);
    Band(Screen::Boxes, t->secondPane, t->secondRow);
}

// Runs once, in the middle frame. Kind 10 trades contents between two box objects that stay where
// they are; 11 and 12 trade the boxes through LabBox_SwapBoxes; 13 only renames the first. Kinds
// 10 and 12 also set the creatures' friendship, 11 doesn't.
void BoxChange(LabBoxTransfer* t) {
    const std::int32_t kind = gLabTransition.kind;
    switch (kind) {
    case 10:
        std::swap(t->first->entries, t->second->entries);
        // Capacity and count describe the entry array, so they have to travel with it; otherwise
        // the loops over count would run over the wrong array.
        std::swap(t->first->capacity, t->second->capacity);
        std::swap(t->first->count, t->second->count);
        Rehome(t->first);
        Rehome(t->second);
        t->first->changed = 1;
        t->second->changed = 1;
        break;
    case 11:
    case 12:
        LabBox_SwapBoxes(t->first, t->second);
        // Done before the names are written, so firstName goes to the box that now stands in the
        // first position.
        std::swap(t->first, t->second);
        break;
    case 13:
        TakeName(t->first, t->firstName);
        return;
    default:
        return;
    }
    if (t->withNames != 0) {
        TakeName(t->first, t->firstName);
        TakeName(t->second, t->secondName);
    }
    if (kind == 10 || kind == 12) {
        Befriend(t->first);
        Befriend(t->second);
    }
}

void BoxStep() {
    auto* t = Target<LabBoxTransfer>();
    if (Middle()) {
        BoxChange(t);
    }
    const std::uint8_t alpha = Alpha();
    const bool rename = gLabTransition.kind == 13;
    const std::tuple<const LabMonBox*, std::uint8_t, std::uint8_t> rows[] = {{t->first, t->firstRow, t->firstPane},
                                                                           {t->second, t->secondRow, t->secondPane}};
    for (const auto& [box, row, pane] : rows) {
        if (row == LAB_ANIM_NO_ROW || box == nullptr) {
            continue;
        }
        const auto x = static_cast<std::int16_t>(58 + 311 * pane);
        // What doesn't change stays solid. A rename fades the name and holds the count; a change
        // without names fades the count and holds the name; one with names fades both.
        Text_SetAlpha(t->withNames != 0 || rename ? alpha : 255);
        const char* name = BoxName(box);
        LabBoxScreen_DrawName(x, ContentY(row), name != nullptr ? name : "");
        Text_SetAlpha(rename ? 255 : alpha);
        LabBoxScreen_DrawCount(x, ContentY(row), box->count);
    }
    Text_SetAlpha(255);
}

// ---- 6. Mail -------------------------------------------------------------------------------------

void MailUnderlay() {
    const auto* t = Target<LabMailTransfer>();
    LabAnim_DimBegin();
    Band(Screen::Items, t->firstPane, t->firstRow);
    Band(Screen::Items, t->secondPane, t->secondRow);
}

void MarkMailList(const LabMailRecord* mail) {
    if (mail == nullptr) {
        return;
    }
    const std::uint32_t list = LabMail_FindList(mail);
    // A result of LAB_MAIL_LISTS or more isn't a valid index, so a record outside the lists marks
    // nothing.
    if (list < LAB_MAIL_LISTS) {
        gLabMailLists[list].changed = 1;
    }
}

// How the new content appears depends on the kind. Kind 15 trades the payload's pointers, 16 and
// 17 trade the records themselves and leave the pointers alone, and 19 fetches the current
// creature's mail. Kind 18 leaves before the middle, so its text fades out and nothing returns.
void MailStep() {
    auto* t = Target<LabMailTransfer>();
    const std::int32_t kind = gLabTransition.kind;
    if (kind == 18 && !FirstHalf()) {
        return;
    }
    if (Middle()) {
        switch (kind) {
        case 15:
            std::swap(t->first, t->second);
            break;
        case 16:
        case 17:
            if (t->first != nullptr && t->second != nullptr) {
                LabMail_SwapRecords(t->first, t->second);
                // Marked after the exchange, and for both records, since they can sit in different
                // lists.
                MarkMailList(t->first);
                MarkMailList(t->second);
            }
            break;
        case 19:
            t->first = gLabPcCurrentMon != nullptr ? LabMonSlot_GetMail(gLabPcCurrentMon) : nullptr;
            break;
        default:
            break;
        }
    }
    Text_SetAlpha(Alpha());
    const std::tuple<const LabMailRecord*, std::uint8_t, std::uint8_t> rows[] = {
        {t->first, t->firstRow, t->firstPane}, {t->second, t->secondRow, t->secondPane}};
    for (const auto& [mail, row, pane] : rows) {
        if (row != LAB_ANIM_NO_ROW && mail != nullptr) {
            LabMailScreen_DrawEntry(static_cast<std::int16_t>(58 + 311 * pane), ContentY(row), mail);
        }
    }
    Text_SetAlpha(255);
}

} // namespace

extern "C" {

// ---- 1. Fade and darkening -----------------------------------------------------------------------

int32_t LabAnim_Fade(void) {
    const std::int32_t half = Half();
    if (gLabTransition.framesLeft == 0 || half == 0) {
        return 0;
    }
    const double fade = std::round(static_cast<double>(gLabTransition.framesLeft - half) * 255.0 / half);
    return static_cast<std::int32_t>(std::clamp(fade, -255.0, 255.0));
}

void LabAnim_DimBegin(void) {
    // Runs opposite to the text's alpha: 0 when the fade is at 255 and 127 at the middle, so the
    // row is darkest while its text is gone.
    const std::int32_t strength = (255 - std::abs(LabAnim_Fade())) / 2;
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, kOneCycle);
    Game::Put(kSetPrimColor | static_cast<std::uint32_t>(strength), Game::Rgba(0, 0, 0, 255));
}

// ---- 2. The creature list's animations -----------------------------------------------------------

void LabListAnim_Relocate(void) {
    // Comes before MakeTarget, because setting a transition can release the previous target; a
    // payload stored first could be lost with it.
    LabLib_SetTransition(1, RelocateUnderlay, RelocateStep, LabListAnim_RelocateEnd);
    auto* t = MakeTarget<LabRelocateTransfer>();
    if (t == nullptr) {
        return;
    }
    // Notes the old place now, because the second half of RelocateStep reads the creature's place
    // live. Without a box the fields stay 0.
    if (const LabMonSlot* slot = gLabPcCurrentMon; slot != nullptr && slot->box != nullptr) {
        t->source = slot->box->source->index;
        t->box = slot->box->number;
    }
    t->x = LabListScreen_ColumnX(0, 4);
    t->width = LabListScreen_ColumnWidth(0, 4);
    t->y = gLabList.cursorY;
}

void LabListAnim_RelocateEnd(void) {
    Sound_PlayCue(94);
    AfterRebuild(gLabPcCurrentMon, true);
}

void LabListAnim_SwapItems(void) {
    // The caller must have stored a LabHeldSwapTransfer with both slots as the target before this
    // is called.
    StartWithPayload(14, HeldSwapUnderlay, HeldSwapStep, LabListAnim_SwapItemsEnd);
}

void LabListAnim_SwapItemsEnd(void) {
    Sound_PlayCue(94);
    // Held items affect the order only when the list is sorted by them, so other sorts keep their
    // rows. The mail notice is checked either way.
    LabList_RebuildIfItemSort();
    if (gLabPcHeldMailNotice != 0) {
        LabMailCapacity_Show(380, 287);
    } else {
        HandBack();
    }
}

void LabListAnim_TeachMove(void) {
    Sound_PlayCue(99);
    LabLib_SetTransition(20, TeachUnderlay, TeachStep, LabListAnim_ItemEnd);
    auto* t = MakeTarget<LabTeachTransfer>();
    if (t == nullptr || gLabPcCurrentMon == nullptr) {
        return;
    }
    t->slot = gLabPcCurrentMon;
    const std::int32_t known = Mon_CountMoves(&gLabPcCurrentMon->mon);
    // With fewer than four moves the next free place is used: two known moves give index 2.
    // Otherwise the chosen move is replaced, with the index capped at 3 to stay inside the moves
    // array.
    t->moveIndex = static_cast<std::uint8_t>(known < 4 ? known : std::min<std::uint8_t>(gLabPcMoveIndex, 3));
    // TeachUnderlay and TeachStep take their columns from view 2, so the list has to show that
    // view.
    gLabListView = 2;
}

void LabListAnim_ItemEnd(void) {
    Sound_PlayCue(96);
    AfterRebuild(gLabPcCurrentMon, false);
}

// Unlike the move item, which waits for the middle frame, this one is used at once. The numbers
// are copied into the payload, since the live record no longer holds the old values while they
// roll.
void LabListAnim_StatItem(void) {
    LabMonSlot* slot = gLabPcCurrentMon;
    LabLib_SetTransition(21, StatUnderlay, StatStep, LabListAnim_StatItemEnd);
    auto* t = MakeTarget<LabStatTransfer>();
    if (t == nullptr || slot == nullptr) {
        return;
    }
    struct ClassColumns {
        std::uint32_t bit;
        std::uint8_t columns[2];
    };
    // Pairs an item class with the view 1 columns it changes, and 255 marks no second column.
    // Class 256 changes two at once, columns 4 and 5. The first match wins; with no match both
    // columns stay LAB_ANIM_NO_ROW and nothing rolls.
    static constexpr ClassColumns kClasses[] = {
        {8, {0, 255}}, {16, {1, 255}}, {32, {2, 255}}, {64, {3, 255}}, {128, {6, 255}}, {256, {4, 5}}};
    t->slot = slot;
    t->columns[0] = t->columns[1] = LAB_ANIM_NO_ROW;
    for (const ClassColumns& c : kClasses) {
        if (LabItem_MatchesFilter(gLabPcItem, c.bit) != 0) {
            t->classBit = c.bit;
            t->columns[0] = c.columns[0];
            t->columns[1] = c.columns[1];
            break;
        }
    }
    // The old values must be read before LabItem_UseOn changes the creature.
    // LabListAnim_StatItemEnd needs the old maximum to work out the HP gained.
    t->oldMaxHp = slot->mon.maxHp;
    for (int i = 0; i < 2; ++i) {
        t->oldValues[i] = StatOfColumn(slot->mon, t->columns[i]);
    }
    if (LabItem_CanUseOn(slot, gLabPcItem) != 0) {
        LabItem_UseOn(slot, gLabPcItem);
    }
    // A level item shows level + 1 without recalculating here; LabListAnim_StatItemEnd does that
    // when the roll is over. Other classes are recalculated now, because their new numbers come
    // from the result.
    if (t->classBit == 8) {
        t->newValues[0] = static_cast<std::uint16_t>(t->oldValues[0] + 1);
    } else {
        Mon_RecalcLevelAndStats(&slot->mon);
        for (int i = 0; i < 2; ++i) {
            t->newValues[i] = StatOfColumn(slot->mon, t->columns[i]);
        }
    }
    Sound_PlayCue(99);
    gLabListView = 1;
}

void LabListAnim_StatItemEnd(void) {
    const auto* t = Target<LabStatTransfer>();
    Sound_PlayCue(96);
    LabMonSlot* slot = t != nullptr ? t->slot : gLabPcCurrentMon;
    const bool level = t != nullptr && t->classBit == 8;
    if (level && slot != nullptr) {
        MonRecord& mon = slot->mon;
        Mon_RecalcLevelAndStats(&mon);
        // Current HP rises by as much as the maximum did, so damage taken is kept: 30 of 40
        // becomes 33 of 43.
        mon.hp = static_cast<std::uint16_t>(mon.hp + (mon.maxHp - t->oldMaxHp));
        const std::uint8_t* cursor = nullptr;
        // When the new level brings an evolution or a move, the function leaves with the timer set
        // to 3, without rebuilding the list or handing back the input.
        if (Evo_CheckLevel(&mon, 0) != 0 || Learnset_FirstMove(&cursor, &mon, gLabCartridgeCard.port) != 0) {
            gLabListItemTimer = 3;
            return;
        }
    }
    if (LabList_Rebuild() == 0 && level && slot != nullptr) {
        ListHiddenNotice_Show(Nickname(slot));
    } else {
        HandBack();
    }
}

// ---- 3. Item stacks ------------------------------------------------------------------------------

void LabItemAnim_Reorder(void) {
    StartWithPayload(3, ItemUnderlayOnePane, ItemReorderStep, LabItemAnim_ReorderEnd);
}

// A reorder within one pane ends right here by returning to step 0, while swaps and moves end in
// LabItemScreen_FinishTransfer.
void LabItemAnim_ReorderEnd(void) {
    Sound_PlayCue(94);
    LabLib_ResetKeyRepeat();
    gLabPcStep = 0;
}

void LabItemAnim_Swap(void) {
    StartWithPayload(4, ItemUnderlayTwoPanes, ItemSwapStep, LabItemScreen_FinishTransfer);
}

void LabItemAnim_Move(void) {
    StartWithPayload(5, ItemUnderlayTwoPanes, ItemMoveStep, LabItemScreen_FinishTransfer);
}

// ---- 4. Creatures --------------------------------------------------------------------------------

void LabMonAnim_Reorder(void) {
    StartMon(6, MonUnderlayOnePane, MonReorderStep);
}

void LabMonAnim_Swap(void) {
    StartMon(7, MonUnderlayTwoPanes, MonSwapStep);
}

void LabMonAnim_Move(void) {
    StartMon(8, MonUnderlayTwoPanes, MonMoveStep);
}

void LabMonAnim_Release(void) {
    StartMon(9, MonUnderlayRelease, MonReleaseStep);
}

// ---- 5. Boxes ------------------------------------------------------------------------------------

void LabBoxAnim_Start(int32_t kind) {
    StartWithPayload(kind, BoxUnderlay, BoxStep, LabBoxScreen_FinishTransfer);
}

// ---- 6. Mail -------------------------------------------------------------------------------------

void LabMailAnim_Start(int32_t kind) {
    StartWithPayload(kind, MailUnderlay, MailStep, LabMailScreen_FinishTransfer);
}

} // extern "C"
