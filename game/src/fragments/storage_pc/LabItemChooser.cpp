// The storage PC's chooser of one stored item or creature.
//
//   1. Entries and row states
//   2. Opening, input and closing
//   3. Drawing

#include "game/fragments/storage_pc/LabItemChooser.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabListScreen.h"
#include "game/fragments/storage_pc/LabMailScreen.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPanels.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/fragments/storage_pc/ListHiddenNotice.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// The one open chooser, or null. Close only starts the closing; the memory goes back to the pool
// in LabItemDialog_Release. A follow-up chooser can replace this pointer while the old dialog is
// still finishing its close callback.
LabItemDialog* gLabItemDialog;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
// A creature of this species is turned down as a mail receiver, just as an egg is.
constexpr std::uint8_t kNoMovesSpecies = 252;
constexpr std::uint8_t kPcText[3] = {255, 255, 255};
constexpr std::int16_t kPanelW = 342;
constexpr std::int16_t kPanelH = 326;
constexpr std::int16_t kRowsWidth = 303;
constexpr std::int32_t kRowStep = LAB_CHOOSER_ROW_HEIGHT;

LabItemDialog& D() {
    return *gLabItemDialog;
}

bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

// Relies on the order of the mode constants: the modes up to LAB_CHOOSER_STATIONERY list item
// pairs, the later ones list LabMonSlot pointers. Entries are untyped, so this test decides which
// cast is right.
bool ItemMode(std::uint32_t mode) {
    return mode <= LAB_CHOOSER_STATIONERY;
}

// An index outside the table, such as LAB_WIDGET_NONE, falls back to slot 0, so the reference
// stays within the array.
LabWidgetSlot& SlotOf(std::uint8_t slot) {
    return gLabWidgets[slot < LAB_WIDGET_SLOTS ? slot : 0];
}

// A slot without a box, or a box without a source, counts as source 0.
std::uint32_t SourceOf(const LabMonSlot* slot) {
    return slot->box != nullptr && slot->box->source != nullptr ? slot->box->source->index : 0u;
}

bool HoldsMail(const LabMonSlot* slot) {
    return slot->mon.heldItem != 0 && Item_IsMail(slot->mon.heldItem) != 0;
}

// ---- 1. Entries and row states ------------------------------------------------------------------

// Storage order: the list, then the position in it.
std::int32_t StoragePlace(const std::uint8_t* pair) {
    // A pair is two bytes, item number then quantity, so the byte distance from the first pair is
    // halved. List 2, position 5 gives 2 * 256 + 5 = 517; positions below 256 keep the lists
    // apart.
    const std::uint32_t list = LabStorage_FindItemList(pair);
    const std::uint8_t* first = LabStorage_GetItemPair(list, 0);
    const std::int32_t position = first != nullptr ? static_cast<std::int32_t>((pair - first) / 2) : 0;
    return static_cast<std::int32_t>(list) * 256 + position;
}

// Whether the item does something held by this species; the species-bound ones only for theirs.
bool HasHeldEffect(std::uint8_t item, std::uint8_t species) {
    // Item 118, for example, counts for species 104 and 105 and for no other. Items 91, 94 and 106
    // never count, whatever effect the item table gives them; items not named here follow that
    // table.
    switch (item) {
    case 30:
        return species == 113;
    case 35:
        return species == 132;
    case 105:
        return species == 83;
    case 118:
        return species == 104 || species == 105;
    case 163:
        return species == 25;
    case 91:
    case 94:
    case 106:
        return false;
    default:
        return Item_GetEffect(item) != 0;
    }
}

// Needs chooser, entries, count and mode to be set already. States change in two modes only: using
// an item on the current creature greys what it can't take, and holding greys mail it can't
// receive or marks items with a held effect. Elsewhere, or with no current creature, each row
// stays normal.
void SetRowStates(LabItemDialog& d) {
    std::memset(d.rowState, LAB_CHOOSER_ROW_NORMAL, sizeof d.rowState);
    const LabMonSlot* mon = gLabPcCurrentMon;
    if (d.chooser == nullptr || d.chooser->entries == nullptr || mon == nullptr) {
        return;
    }
    for (std::int16_t i = 0; i < d.count; ++i) {
        const auto* pair = static_cast<const std::uint8_t*>(d.chooser->entries[i]);
        if (d.mode == LAB_CHOOSER_USE_ON_CURRENT) {
            if (LabItem_CanUseOn(mon, pair) == 0) {
                d.rowState[i] = LAB_CHOOSER_ROW_GREYED;
            }
        } else if (d.mode == LAB_CHOOSER_HOLD) {
            // The mail test comes first, so a mail item that can't be given is greyed and never
            // reaches the held-effect test.
            if (Item_IsMail(pair[0]) != 0 && LabMon_CanReceiveMail(mon) == 0) {
                d.rowState[i] = LAB_CHOOSER_ROW_GREYED;
            } else if (HasHeldEffect(pair[0], mon->mon.species)) {
                d.rowState[i] = LAB_CHOOSER_ROW_USABLE;
            }
        }
    }
}

// ---- 2. Opening, input and closing --------------------------------------------------------------

constexpr LabChooserLayout kListLayout{253, 124, 271, 210, {271, 467, 0}, {196, 107, 0}, 22,
                                       {0x09A9, 0x00DF, 0x09A9}, 279, 213, 413, 475};
// The columns must fill the row exactly: 196 + 107 = 303, which is kRowsWidth, and the second
// starts at 169 + 196 = 365. The third has width 0, which FillBand skips.
constexpr LabChooserLayout kStationeryLayout{151, 113, 169, 199, {169, 365, 0}, {196, 107, 0}, 22,
                                             {0x09A9, 0x00DF, 0x09A9}, 177, 202, 311, 373};
// Creature rows use all three bands: 92 + 77 + 134 = 303, starting at 169, 261 and 338.
constexpr LabChooserLayout kMonLayout{151, 113, 169, 199, {169, 261, 338}, {92, 77, 134}, 22,
                                      {0x09A9, 0x00DF, 0x09A9}, 177, 202, 269, 345};

// Widget callback that takes the focus from the PC screen; Close gives it back.
void Opened() {
    LabLib_ResetKeyRepeat();
    gLabPcScreenFocus = 0;
}

// Asks the widget to close and returns the focus. The follow-up action and the release are left to
// LabItemChooser_Closed.
void Close(LabItemDialog& d) {
    LabLib_CloseWidget(d.slot, 0);
    gLabPcScreenFocus = 1;
}

void* EntryUnderCursor(const LabItemDialog& d) {
    // The count has to be tested here because an empty chooser still gives its list widget a count
    // of 1, so the cursor can stand on row 0 with no entry behind it.
    if (d.chooser == nullptr || d.chooser->entries == nullptr || d.count <= 0) {
        return nullptr;
    }
    const std::int16_t i = d.chooser->list.selected;
    return i >= 0 && i < d.count ? d.chooser->entries[i] : nullptr;
}

void Pick(LabItemDialog& d) {
    void* entry = EntryUnderCursor(d);
    // A non-null entry proves that the selected index lies within 0 to count - 1, so the row state
    // may be read. Empty and greyed rows both get the refusal cue and leave the chooser open.
    if (entry == nullptr || d.rowState[d.chooser->list.selected] == LAB_CHOOSER_ROW_GREYED) {
        Sound_PlayCue(73);
        return;
    }
    // A receiver with empty hands leads straight to the mail screen's giving step in AfterPick, so
    // this choice has the panel sound instead of the usual cue.
    if (d.mode == LAB_CHOOSER_RECEIVER && static_cast<const LabMonSlot*>(entry)->mon.heldItem == 0) {
        LabMailScreen_PanelSound();
    } else {
        Sound_PlayCue(71);
    }
    // In the two use modes the chooser stays open under the prompts that follow. LabItemUse_Picked
    // is called only while an item is being picked, so a further press during a later step does
    // not start it again.
    if (d.mode <= LAB_CHOOSER_USE_ON_CURRENT) {
        if (d.useStep == LAB_ITEM_USE_PICK_ITEM) {
            LabItemUse_Picked();
        }
        return;
    }
    Close(d);
    // Tells LabItemChooser_Closed to run AfterPick instead of treating the close as a cancel.
    d.picked = 1;
    if (d.mode == LAB_CHOOSER_HOLD || d.mode == LAB_CHOOSER_STATIONERY) {
        // The pointer leads into the storage list itself, so later steps work on the stored pair.
        gLabPcItem = static_cast<std::uint8_t*>(entry);
    } else {
        gLabPcCurrentMon = static_cast<LabMonSlot*>(entry);
    }
}

// Runs from the close callback, while the old dialog still exists. The HOLD case works on the
// globals Pick has just set, and needs both the item and the creature.
void AfterPick(const LabItemDialog& d) {
    switch (d.mode) {
    case LAB_CHOOSER_HOLD:
        if (gLabPcItem == nullptr || gLabPcCurrentMon == nullptr) {
            break;
        }
        // Mail needs a text before it can be held, so it goes to the writer; other items are given
        // at once, with a notice.
        if (Item_IsMail(gLabPcItem[0]) != 0) {
            LabMailWrite_Open(0);
        } else {
            // The stored nickname may fill its whole field, so the zeroed extra byte supplies the
            // terminator.
            char nickname[sizeof(MonRecord::nickname) + 1] = {};
            std::memcpy(nickname, gLabPcCurrentMon->mon.nickname, sizeof(MonRecord::nickname));
            LabHoldNotice_Show(380, 287, nickname, LabStorage_GetItemName(gLabPcItem));
            LabMon_GiveItem(gLabPcCurrentMon, gLabPcItem);
        }
        break;
    case LAB_CHOOSER_STATIONERY:
        // Opens the second chooser before the first is freed, so the pool holds two dialogs for a
        // moment. gLabItemDialog then points to the new one, which is why LabItemDialog_Release
        // compares before clearing it.
        LabItemChooser_Open(LAB_CHOOSER_RECEIVER);
        break;
    case LAB_CHOOSER_RECEIVER:
        // A creature that already holds something must first have that dealt with; one with empty
        // hands goes directly to giving.
        if (gLabPcCurrentMon != nullptr && gLabPcCurrentMon->mon.heldItem != 0) {
            MailStoreHeld_Open();
        } else {
            LabMailScreen_StartGive();
        }
        break;
    case LAB_CHOOSER_HOLDER:
        LabMailScreen_BeginStore();
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
        break;
    default:
        break;
    }
}

// ---- 3. Drawing helpers -------------------------------------------------------------------------

void FillBand(std::uint16_t colour, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
              std::int32_t top, std::int32_t bottom) {
    // Cuts the band to the rows between top and bottom. With y = 200, h = 22 and top = 210, it
    // draws from 210 to 222, 12 high. A band wholly outside, or of no width, is dropped.
    const std::int32_t y0 = std::max(y, top);
    const std::int32_t y1 = std::min(y + h, bottom);
    if (w <= 0 || y1 <= y0) {
        return;
    }
    LabPc_SetFillColour(colour);
    LabLib_FillRectClipped(x, y0, w, y1 - y0, 0x300000u);
}

std::int32_t VisibleRows(const LabList& list) {
    // While the list is between two rows, the first and last are both partly visible, so one more
    // row has to be drawn.
    return list.scroll != 0 ? LAB_CHOOSER_VISIBLE_ROWS + 1 : LAB_CHOOSER_VISIBLE_ROWS;
}

void DrawBands(const LabItemDialog& d, std::int32_t bottom) {
    const LabChooserLayout& l = d.layout;
    const LabList& list = d.chooser->list;
    // From picking the creature through the last confirm step, the chosen row keeps its own
    // colours in the first two bands, so it stays marked while the input is elsewhere.
    const bool prompting = d.useStep >= LAB_ITEM_USE_PICK_CREATURE && d.useStep <= LAB_ITEM_USE_CONFIRM_RAISE;
    for (std::int32_t i = 0; i < VisibleRows(list); ++i) {
        const std::int32_t y = l.rowsTop + kRowStep * i - list.scroll;
        const std::int32_t index = list.top + i;
        if (index >= d.count) {
            // Places past the last entry get one plain band over the whole width, so a short or
            // empty list still fills the panel.
            FillBand(0x39CF, l.rowsLeft, y, kRowsWidth, l.bandHeight, l.rowsTop, bottom);
        } else {
            const bool cursor = prompting && index == list.selected;
            for (std::int32_t b = 0; b < LAB_CHOOSER_BANDS; ++b) {
                const std::uint16_t colour = cursor && b < 2 ? (b == 0 ? 0x2AFF : 0x332D) : l.bandColour[b];
                FillBand(colour, l.bandLeft[b], y, l.bandWidth[b], l.bandHeight, l.rowsTop, bottom);
            }
        }
        // The one-pixel line between rows is left out where it would fall on or below the lower
        // edge.
        if (y + l.bandHeight < bottom) {
            FillBand(0x7D3F, l.rowsLeft, y + l.bandHeight, kRowsWidth, 1, l.rowsTop, bottom);
        }
    }
}

void Title(const LabItemDialog& d, std::int32_t x, std::int32_t y) {
    std::int32_t group = 37;
    std::int32_t index = 90;
    switch (d.mode) {
    case LAB_CHOOSER_USE:
    case LAB_CHOOSER_USE_ON_CURRENT:
        // Steps 3 and 4 take messages 93 and 92, in crossed order, so the index can't be computed
        // from the step.
        index = d.useStep == 2 ? 91 : d.useStep == 3 ? 93 : d.useStep == 4 ? 92 : d.useStep >= 5 ? 94 : 90;
        break;
    case LAB_CHOOSER_HOLD:
        index = 96;
        break;
    default:
        group = 35;
        index = d.mode == LAB_CHOOSER_STATIONERY ? 26 : d.mode == LAB_CHOOSER_RECEIVER ? 30 : 28;
        break;
    }
    Text_SetFont(8, 1);
    Text_Print(x, y, "%s", LabPc_Message(group, index));
}

void Subtitle(const LabItemDialog& d, std::int32_t x, std::int32_t y) {
    // The name must be stored as argument 25 before the expansion below, which fills it into the
    // message.
    if (gLabPcCurrentMon != nullptr) {
        char nickname[sizeof(MonRecord::nickname) + 1] = {};
        std::memcpy(nickname, gLabPcCurrentMon->mon.nickname, sizeof(MonRecord::nickname));
        Message_SetArgString(25, nickname);
    }
    // Message group and index for each mode, in the order of the mode constants; a new mode needs
    // its pair at the same place.
    static constexpr std::int32_t kSubtitles[LAB_CHOOSER_MODES][2] = {{37, 89}, {37, 88}, {37, 95},
                                                                      {35, 27}, {35, 31}, {35, 29}};
    const std::int32_t* s = kSubtitles[d.mode % LAB_CHOOSER_MODES];
    char text[256];
    if (Message_Expand(text, sizeof text, s[0], s[1]) == nullptr) {
        text[0] = '\0';
    }
    Text_SetFont(4, 1);
    Text_PrintAligned(x, y, 1, "%s", text);
}

const char* ListLabel(std::uint32_t list) {
    switch (list) {
    case 0:
        // The first list has a different label on a Gen 1 cartridge.
        return LabPc_Message(31, Gen1() ? 22 : 23);
    case 1:
        return LabPc_Message(31, 24);
    case 2:
        return LabPc_Message(31, 25);
    default:
        return LabPc_Message(31, 26);
    }
}

void DrawItemRow(const LabItemDialog& d, std::int32_t i, std::int32_t y) {
    const LabChooserLayout& l = d.layout;
    const auto* pair = static_cast<const std::uint8_t*>(d.chooser->entries[i]);
    static constexpr std::uint8_t kUsable[3] = {255, 200, 50};
    static constexpr std::uint8_t kGreyed[3] = {150, 150, 150};
    // The state is looked up by entry index, not by screen row, so it scrolls along with the
    // entry.
    LabLib_SetTextColor(d.rowState[i] == LAB_CHOOSER_ROW_USABLE   ? kUsable
                        : d.rowState[i] == LAB_CHOOSER_ROW_GREYED ? kGreyed
                                                                  : kPcText);
    Text_SetFont(4, 2);
    const char* name = LabStorage_GetItemName(pair);
    Text_Print(l.nameX, y, "%s", name != nullptr ? name : "");
    Text_SetFont(4, 1);
    // The quantity is the pair's second byte. It is left out only in the use modes, for items
    // matching filter bit 0x0001; the holding and stationery modes print it for each item.
    if (d.mode > LAB_CHOOSER_USE_ON_CURRENT || LabItem_MatchesFilter(pair, 0x0001) == 0) {
        Text_Print(l.column2X, y, "%s%02d", LabPc_Message(31, 21), pair[1]);
    }
    Text_Print(l.column3X, y, "%s", ListLabel(LabStorage_FindItemList(pair)));
}

void DrawMonRow(const LabItemDialog& d, std::int32_t i, std::int32_t y) {
    const LabChooserLayout& l = d.layout;
    const auto* slot = static_cast<const LabMonSlot*>(d.chooser->entries[i]);
    char nickname[sizeof(MonRecord::nickname) + 1] = {};
    std::memcpy(nickname, slot->mon.nickname, sizeof(MonRecord::nickname));
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 2);
    Text_Print(l.nameX, y, "%s", nickname);
    Text_SetFont(4, 1);
    const std::uint32_t source = SourceOf(slot);
    // Sources without a colour of their own use the first colour.
    LabLib_SetTextColor(gLabSourceColours[source < 3 ? source : 0]);
    if (source == LAB_SOURCE_PARTY) {
        Text_Print(l.column2X, y, "%s", LabPc_Message(35, 32));
    } else {
        // Boxes are numbered from 0 in the data and from 1 on screen, so box 0 reads as 1. The
        // label follows the source: message 32 + source.
        Text_Print(l.column2X, y, "%s %d", LabPc_Message(35, static_cast<std::int32_t>(32 + source)),
                   slot->box != nullptr ? slot->box->number + 1 : 1);
    }
    LabLib_SetTextColor(kPcText);
    if (slot->mon.heldItem != 0) {
        const char* item = Item_GetName(slot->mon.heldItem);
        Text_Print(l.column3X, y, "%s", item != nullptr ? item : "");
    }
}

void DrawBottomLine(const LabItemDialog& d, std::int32_t x, std::int32_t y) {
    void* entry = EntryUnderCursor(d);
    if (ItemMode(d.mode)) {
        if (entry != nullptr) {
            Text_Begin();
            // An empty item list has no description, so the lower panel stays blank.
            Text_SetFont(4, 1);
            LabItem_DrawDescription(static_cast<const std::uint8_t*>(entry), y + 267, y + 287, x + 26, x + 146,
                                    x + 221, x + 161);
            Text_End();
        }
        return;
    }
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    if (d.mode == LAB_CHOOSER_RECEIVER) {
        // The number has to be set before the message is expanded, since the text shows how many
        // mail places are free.
        Message_SetArgNumber(4, static_cast<std::int32_t>(LabMail_CountFree()));
        char text[256];
        if (Message_Expand(text, sizeof text, 35, 35) == nullptr) {
            text[0] = '\0';
        }
        Text_Print(x + 26, y + 267, "%s", text);
    } else if (entry != nullptr) {
        if (const LabMailRecord* mail = LabMonSlot_GetMail(static_cast<const LabMonSlot*>(entry))) {
            // Copies just the bytes ahead of the language mark; the zeroed extra byte ends the
            // string even when the text fills them all.
            char text[LAB_MAIL_LANGUAGE_AT + 1] = {};
            std::memcpy(text, mail->bytes, LAB_MAIL_LANGUAGE_AT);
            Text_SetModeFlags(1);
            Text_PrintAligned(x + 171, y + 267, 1, "%s", text);
            Text_ClearModeFlags(1);
        }
    }
    Text_End();
}

// The chooser hides and the list screen's rows take the input to pick the creature.
void StepHandOff(LabItemDialog& d) {
    // Counts down once per draw and acts on the step from 1 to 0. With handOff = 2, the first draw
    // only lowers it to 1 and the second hides the chooser. At 0 nothing is pending.
    if (d.handOff == 0 || --d.handOff != 0) {
        return;
    }
    LabWidgetSlot& slot = SlotOf(d.slot);
    // The widget is hidden but not closed, so LabItemChooser_Closed does not run here and the
    // dialog, with the chosen item, stays alive for the creature pick.
    slot.contentOn = 0;
    slot.visible = 0;
    gLabPcDialogDone = 1;
    gLabPcScreenFocus = 1;
    gLabListMode = LAB_LIST_ITEM_TARGET;
    LabListScreen_SetListFocus(1);
    // A cancelled pick before took the table's d-pad away.
    LabLib_ListSetFlags(&gLabList, LAB_DIR_UP | LAB_DIR_DOWN | LAB_DIR_LEFT | LAB_DIR_RIGHT, 1);
}

} // namespace

extern "C" {

// ---- 1. Entries and row states ------------------------------------------------------------------

int32_t LabMon_CanReceiveMail(const LabMonSlot* slot) {
    // Eggs and kNoMovesSpecies are refused first, wherever they are stored.
    if (slot == nullptr || LabLib_IsEgg(&slot->mon) != 0 || slot->mon.species == kNoMovesSpecies) {
        return 0;
    }
    const std::uint32_t source = SourceOf(slot);
    if (!Gen1() && source == LAB_SOURCE_PARTY) {
        return 1;
    }
    // On a Gen 1 cartridge the party falls through to here and is refused. A creature in the
    // save's boxes needs a free mail place, unless it already holds mail.
    return source == LAB_SOURCE_SAVE_BOXES && (HoldsMail(slot) || LabMail_CountFree() > 0) ? 1 : 0;
}

int32_t LabItem_CompareByList(const void* a, const void* b) {
    const auto* pa = static_cast<const std::uint8_t*>(a);
    const auto* pb = static_cast<const std::uint8_t*>(b);
    // The key must match the list being built, so LabItemChooser_BuildItems sets keyOf before it
    // sorts. Without a dialog the normal order is used.
    uint8_t (*key)(int32_t) = gLabItemDialog != nullptr && gLabItemDialog->keyOf != nullptr ? gLabItemDialog->keyOf
                                                                                           : ListOrder_GetItemPosition;
    const std::int32_t ka = key(pa[0]);
    const std::int32_t kb = key(pb[0]);
    if (ka != kb) {
        return ka < kb ? -1 : 1;
    }
    // The same item can be in several lists. Storage order breaks the tie, so the result doesn't
    // depend on how the sort treats equal keys.
    return StoragePlace(pa) - StoragePlace(pb);
}

// Fills out with pointers into the storage lists, not copies, so the entries must be built again
// once those lists move. The array needs room for LAB_CHOOSER_ITEM_ENTRIES pointers; further
// matches are left out.
int16_t LabItemChooser_BuildItems(uint32_t mode, void** out) {
    if (out == nullptr) {
        return 0;
    }
    // Lists 0 to 2 are the normal choice. On Gen 1 the use modes read 0, 1 and 3, holding reads
    // only 2, and stationery reads all four.
    bool take[LAB_ITEM_LISTS] = {true, true, true, false};
    if (Gen1()) {
        if (mode <= LAB_CHOOSER_USE_ON_CURRENT) {
            take[2] = false;
            take[3] = true;
        } else if (mode == LAB_CHOOSER_HOLD) {
            take[0] = take[1] = false;
        } else if (mode == LAB_CHOOSER_STATIONERY) {
            take[3] = true;
        }
    }
    const bool gen1Order = Gen1() && mode <= LAB_CHOOSER_USE_ON_CURRENT;
    if (gLabItemDialog != nullptr) {
        gLabItemDialog->keyOf = gen1Order ? ListOrder_GetItemPosition2 : ListOrder_GetItemPosition;
    }
    std::int32_t n = 0;
    for (std::uint32_t list = 0; list < LAB_ITEM_LISTS; ++list) {
        if (!take[list]) {
            continue;
        }
        const std::uint32_t count = LabStorage_GetItemCount(list);
        for (std::uint32_t i = 0; i < count && n < LAB_CHOOSER_ITEM_ENTRIES; ++i) {
            std::uint8_t* pair = LabStorage_GetItemPair(list, i);
            if (pair == nullptr) {
                continue;
            }
            // Mask 0xFFFA has each of the 16 bits except 0x0001 and 0x0004. The latter is the bit
            // asked for when choosing an item to hold; stationery goes by the mail test alone.
            const bool listed = mode <= LAB_CHOOSER_USE_ON_CURRENT ? LabItem_MatchesFilter(pair, 0xFFFA) != 0
                                : mode == LAB_CHOOSER_HOLD     ? LabItem_MatchesFilter(pair, 0x0004) != 0
                                                               : Item_IsMail(pair[0]) != 0;
            if (listed) {
                out[n++] = pair;
            }
        }
    }
    if (n >= 2) {
        LabLib_SortPointers(out, n, LabItem_CompareByList);
    }
    return static_cast<int16_t>(n);
}

// Keeps the order of gLabMonSlots, without sorting. Nothing limits the number written, so out must
// have room for gLabMonCount pointers.
int16_t LabItemChooser_BuildMons(uint32_t mode, void** out) {
    if (out == nullptr || gLabMonSlots == nullptr) {
        return 0;
    }
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < gLabMonCount; ++i) {
        LabMonSlot* slot = &gLabMonSlots[i];
        if (slot->box == nullptr) {
            continue;
        }
        // The holder mode wants creatures that carry mail now; the receiver mode wants those that
        // could take it.
        const bool listed = mode == LAB_CHOOSER_HOLDER ? HoldsMail(slot) : LabMon_CanReceiveMail(slot) != 0;
        if (listed) {
            out[n++] = slot;
        }
    }
    return static_cast<int16_t>(n);
}

int16_t LabItemChooser_Build(uint32_t mode, LabChooserList* chooser) {
    if (chooser == nullptr || chooser->entries == nullptr) {
        return 0;
    }
    const int16_t n = ItemMode(mode) ? LabItemChooser_BuildItems(mode, chooser->entries)
                                     : LabItemChooser_BuildMons(mode, chooser->entries);
    if (gLabItemDialog != nullptr) {
        // The count must be stored before the row states are set, because SetRowStates walks that
        // many entries. The dialog's chooser must also be in place by then.
        gLabItemDialog->count = n;
        SetRowStates(*gLabItemDialog);
    }
    return n;
}

// ---- 2. Opening, input and closing --------------------------------------------------------------

void LabItemChooser_Open(uint32_t mode) {
    auto* d = static_cast<LabItemDialog*>(Pool_AllocSystem(sizeof(LabItemDialog)));
    if (d == nullptr) {
        std::fprintf(stderr, "[storage] no room for the item chooser: it does not open\n");
        // Reports the dialog as finished, so the PC screen isn't left with one that never opened.
        gLabPcDialogDone = 1;
        return;
    }
    std::memset(d, 0, sizeof *d);
    gLabItemDialog = d;
    d->mode = mode % LAB_CHOOSER_MODES;
    d->useStep = d->mode <= LAB_CHOOSER_USE_ON_CURRENT ? LAB_ITEM_USE_PICK_ITEM : LAB_ITEM_USE_NONE;
    d->layout = d->mode <= LAB_CHOOSER_HOLD             ? kListLayout
                : d->mode == LAB_CHOOSER_STATIONERY ? kStationeryLayout
                                                    : kMonLayout;
    // Clearing the struct left 0 here, which is a valid slot number. Without LAB_WIDGET_NONE,
    // LabItemDialog_Release would take these widgets for open and never free the dialog.
    d->moveSlot = LAB_WIDGET_NONE;
    d->yesNoSlot = LAB_WIDGET_NONE;
    // The list screen made the lists of modes 0..2, the mail screen those of 3..5.
    d->chooser = LabPc_GetChooserList(d->mode);
    LabItemChooser_Build(d->mode, d->chooser);
    if (d->chooser != nullptr) {
        // An empty chooser still gets a list of one row. The true count stays 0 in the dialog, and
        // the drawing and picking code goes by that.
        LabLib_ListSetCount(&d->chooser->list, static_cast<std::uint16_t>(std::max<std::int16_t>(d->count, 1)),
                            LAB_CHOOSER_VISIBLE_ROWS);
        // The list object outlives the dialog and keeps its old position, which may lie past the
        // end if there are fewer entries now.
        LabLib_ListClampScroll(&d->chooser->list);
    }
    d->slot = LabLib_PushWidget(d, LAB_WIDGET_SIZED, d->layout.panelX, d->layout.panelY, 0, 1, 220, 220, 180,
                                LabItemChooser_Input, LabItemChooser_Draw, Opened, LabItemChooser_Closed, 2, 0);
    // The target size can be set only once the slot is known, and only if a slot was given.
    if (d->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[d->slot].target.w = kPanelW;
        gLabWidgets[d->slot].target.h = kPanelH;
    }
    d->picked = 0;
    d->handOff = 0;
    gLabPcDialogDone = 0;
}

void LabItemChooser_Input(void) {
    if (gLabItemDialog == nullptr || gLabPcSettle != 0) {
        return;
    }
    LabItemDialog& d = D();
    LabList* list = d.chooser != nullptr ? &d.chooser->list : nullptr;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    // Both buttons wait until the list has stopped moving, so a press can't pick a row in
    // mid-scroll. B is tested first and wins when both are pressed. With no list, B still closes.
    if (list == nullptr || LabPc_IsListIdle(list) != 0) {
        if ((pressed & kB) != 0) {
            Sound_PlayCue(72);
            Close(d);
            return;
        }
        if ((pressed & kA) != 0) {
            Pick(d);
            return;
        }
    }
    if (list != nullptr) {
        LabLib_ListHandleInput(list);
    }
}

// Close callback of the widget, for picks and cancels alike. The dialog is kept in a local because
// AfterPick may put a new one in gLabItemDialog.
void LabItemChooser_Closed(void) {
    LabItemDialog* d = gLabItemDialog;
    if (d == nullptr) {
        return;
    }
    if (d->picked != 0) {
        AfterPick(*d);
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
        LabLib_ResetKeyRepeat();
        // From the confirm step to the last raise step the use sequence is still running, so
        // closing the chooser then must not report the dialog as done.
        if (d->useStep < LAB_ITEM_USE_CONFIRM || d->useStep > LAB_ITEM_USE_CONFIRM_RAISE) {
            gLabPcDialogDone = 1;
        }
        gLabPcPromptOpen = 0;
    }
    // Must come before the release, which does nothing while the slot still counts as open.
    d->slot = LAB_WIDGET_NONE;
    LabItemDialog_Release(d);
}

void LabItemDialog_Release(LabItemDialog* d) {
    // The chooser, move and yes/no widgets share this dialog. Each marks its slot as
    // LAB_WIDGET_NONE and calls here; only the call that finds all three gone frees it.
    if (d == nullptr || d->slot != LAB_WIDGET_NONE || d->moveSlot != LAB_WIDGET_NONE ||
        d->yesNoSlot != LAB_WIDGET_NONE) {
        return;
    }
    // By now the pointer may belong to a follow-up chooser, which must stay reachable.
    if (gLabItemDialog == d) {
        gLabItemDialog = nullptr;
    }
    Pool_FreeSystem(d);
}

// ---- 3. Drawing ---------------------------------------------------------------------------------

void LabItemChooser_Draw(void) {
    if (gLabItemDialog == nullptr || gLabItemDialog->chooser == nullptr) {
        return;
    }
    LabItemDialog& d = D();
    const std::int32_t x = d.layout.panelX;
    const std::int32_t y = d.layout.panelY;
    // Lower edge of the rows, level with the frame bar drawn at y + 246. In the list layout that
    // is 124 + 246 = 370, so the rows have 370 - 210 = 160 pixels.
    const std::int32_t bottom = y + 246;
    LabLib_DrawSeparator(x + 11, y + 37, 317);
    FillBand(0x6B5B, x + 18, y + 263, 303, 44, 0, 480);
    // The bands go down before the frames and the text, which are drawn over them.
    DrawBands(d, bottom);
    LabLib_SetEnvColor(255, 255, 255);
    LabLib_DrawFrame(x + 15, y + 66, 309, 244, 3);
    LabLib_DrawFrame(x + 18, y + 69, 303, 17, 2);
    LabLib_DrawFrame(x + 18, y + 246, 303, 17, 2);
    const LabList& list = d.chooser->list;
    const bool up = list.top != 0 || list.scroll != 0;
    // With 10 entries, top 2 and 7 visible, 10 > 9 shows the lower arrow; at top 3 it goes off.
    const bool down = list.count > list.top + list.visible;
    LabLib_DrawArrowPair(up ? 1 : 0, x + 143, y + 73, x + 161, y + 73, down ? 1 : 0, x + 161, y + 250, x + 181,
                         y + 250);
    Text_Begin();
    Text_SetLineHeight(20);
    LabLib_SetTextColor(kPcText);
    Title(d, x + 15, y + 11);
    Subtitle(d, x + 168, y + 46);
    // Text can't be cut by hand as FillBand does with bands, so the scissor trims half-scrolled
    // rows. It has to return to the full 640 by 480 before the bottom line, which lies below this
    // area.
    Gfx_SetScissor(&gDlCursor, d.layout.rowsLeft, d.layout.rowsTop, kRowsWidth, bottom - d.layout.rowsTop);
    for (std::int32_t i = 0; i < VisibleRows(list); ++i) {
        const std::int32_t index = list.top + i;
        if (index >= d.count || d.chooser->entries == nullptr) {
            break;
        }
        const std::int32_t rowY = d.layout.firstRowY + kRowStep * i - list.scroll;
        if (ItemMode(d.mode)) {
            DrawItemRow(d, index, rowY);
        } else {
            DrawMonRow(d, index, rowY);
        }
    }
    Text_End();
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
    DrawBottomLine(d, x, y);
    LabLib_DrawHighlightBox(SlotOf(d.slot).updateOn != 0 ? 1 : 0, d.layout.rowsLeft, list.cursorY, kRowsWidth,
                            22, 3, 3);
    // Comes last, so the frame in which the countdown ends is still drawn whole before the widget
    // is hidden.
    StepHandOff(d);
}

void LabItemChooser_ResetForTests(void) {
    // Drops the pointer only; nothing is returned to the pool.
    gLabItemDialog = nullptr;
}

} // extern "C"
