// The storage PC's dialogs.
//
//   1. Shared pieces
//   2. Taking a held item
//   3. Evolution after an item, the creature info panel
//   4. Item list chooser, quantity chooser
//   5. Sorting an item list
//   6. Box chooser

#include "game/fragments/storage_pc/LabPcDialogs.h"

#include "PcRecords.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/EvolutionPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveTeams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

extern "C" {

// Runs the storage PC's modal dialogs, one record and one shared done flag at a time. An opener
// clears gLabPcDialogDone, fills a record, pushes a widget with input, draw, opened and closed
// callbacks, and returns the flag for its caller to poll. The callbacks take no arguments, so they
// reach their record through the global pointers. Input callbacks act on the choice and ask the
// widget to close; the closed callback frees the record, so nothing may use it afterwards.
// Evolution and creature info use panels from elsewhere but report through the same flag.
uint8_t gLabItemTypeOrder[2][LAB_ITEM_TYPE_ORDER];
// Tells the owner of a quantity chooser how it stands: choosing, chosen, or none once B has
// cancelled it. QtyInput acts only in the first two states.
uint32_t gLabQtyState;
// Written on A just before onChosen runs, so the callback can already read it.
uint8_t gLabQtyChosen;
// Set by TakeItem_Open once the record exists and released in TakeItemClosed. The erase prompt
// lives in the same record, so its callbacks use this pointer too.
LabTakeItem* gLabTakeItem;
LabQtyChooser* gLabQtyChooser;
LabListChooser* gLabListChooser;
LabSortPrompt* gLabSortPrompt;
LabBoxChooser* gLabBoxChooser;

} // extern "C"

namespace {

// Pad button bits. They are tested as masks, so two buttons can be checked at once, as in kA | kB.
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;

// Message groups, passed to T and Message_Expand together with an index inside the group.
constexpr std::int32_t kTakeTexts = 37;
constexpr std::int32_t kItemTexts = 33;
constexpr std::int32_t kBoxTexts = 32;
// Argument slots that Message_SetArgString fills. A slot has to be set before the Message_Expand
// call whose text uses it.
constexpr std::int32_t kItemArg = 24;
constexpr std::int32_t kPlaceArg = 25;
constexpr std::int32_t kTrainerArg = 21;
constexpr std::int32_t kListArg = 74;

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

std::uint16_t Held() {
    return PadStatePtrs[0]->held;
}

const char* T(std::int32_t group, std::int32_t index) {
    return LabPc_Message(group, index);
}

// Every dialog's opened callback.
void TakeInput() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

// Clears the flag before anything else in an opener, so a result left by the previous dialog is
// not taken for this one's. All dialogs share the flag, so only one can be waited for at a time.
int32_t* Started() {
    gLabPcDialogDone = 0;
    return &gLabPcDialogDone;
}

// Can return null; the openers then set the done flag at once so that their caller does not wait
// for a dialog that never opened. The input callbacks test fields no opener writes, such as
// stored, asking and erased, so they rely on the record starting out zeroed.
template <typename T>
T* Make() {
    return Game::StoragePc::MakeRecord<T>("a dialog");
}

using Game::StoragePc::FreeRecord;

// Shows a message instead of the dialog. The panel is given the same done flag and focus variable,
// so the caller waits on it just as it would on the dialog.
void Refuse(const char* text) {
    MsgPanel_Open(text, 380, 287, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus,
                  MsgPanel_OnOpenedDefault, LabLib_NoOp);
}

// ---- 2. Taking a held item -----------------------------------------------------------------------

const char* DestinationLabel(const LabTakeItem& t, std::uint8_t code) {
    // The cartridge PC's label contains the trainer's name and is expanded into the record; the
    // others are fixed texts, so code 2 gives text 105. The returned pointer may therefore point
    // into t and is valid only as long as the record.
    return code == LAB_TAKE_TO_CARTRIDGE_PC ? t.pcLabel : T(kTakeTexts, 103 + code);
}

// Differs from Refuse in its closing callback: after an item has moved,
// ListHiddenNotice_AfterMessage runs once the message is over.
void TakeItemDone(const char* text) {
    MsgPanel_Open(text, 380, 287, 4, 219, 220, 180, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus,
                  MsgPanel_OnOpenedDefault, ListHiddenNotice_AfterMessage);
}

// The item moves here, while the menu is still on screen; the message follows from TakeItemClosed.
// Setting stored makes TakeItemInput ignore further presses during the closing, so the item is
// taken once.
void TakeItemStore(std::uint8_t code) {
    LabTakeItem& t = *gLabTakeItem;
    Sound_PlayCue(71);
    LabMon_TakeHeldItem(gLabPcCurrentMon, code);
    t.stored = 1;
    t.destination = code;
    // With the erase prompt still open above the menu, the menu gets a closing argument of 8
    // instead of 0. The erased flag must be set before this call for that to work.
    LabLib_CloseWidget(t.menuSlot, t.erased != 0 ? 8 : 0);
    gLabPcScreenFocus = 1;
}

void TakeItemEraseInput() {
    LabTakeItem& t = *gLabTakeItem;
    if ((Pressed() & kA) != 0 && t.erase.current == 0) {
        // Has to come before TakeItemStore, which reads it for the closing argument, and before
        // the prompt closes, because TakeItemEraseClosed uses it to tell yes from no.
        t.erased = 1;
        const std::int16_t option = t.menu.current;
        // Turns the menu row into a destination code. On a second-generation cartridge rows 2, 3
        // and 4 are their own codes; on a first-generation one the prompt is reached from row 1,
        // which becomes 4.
        TakeItemStore(option == 2 ? 2 : option == 3 ? 3 : 4);
        LabLib_CloseWidget(t.eraseSlot, 0);
    } else if ((Pressed() & (kA | kB)) != 0) {
        // Reached by B, or by A on the second answer. The mail is kept and the destination menu
        // becomes active again.
        Sound_PlayCue(72);
        LabLib_CloseWidget(t.eraseSlot, 0);
    } else {
        LabLib_CycleOption(&t.erase.current, 2, &t.erase.mask);
    }
}

// After a refusal the menu takes input again, but only once gLabPcSettle is back at zero, so the
// press that closed the prompt does not also act on the menu. After a yes, asking stays set
// because the menu is closing as well.
void TakeItemEraseClosed() {
    LabTakeItem& t = *gLabTakeItem;
    if (t.erased == 0) {
        t.asking = 0;
        gLabPcSettle = 2;
    }
}

// Setting asking keeps TakeItemInput idle while this prompt is open, since both widgets look at
// the same pad.
void TakeItemAskErase() {
    LabTakeItem& t = *gLabTakeItem;
    Sound_PlayCue(71);
    t.asking = 1;
    t.eraseSlot = LabLib_PushWidget(&t.erase, LAB_WIDGET_PROMPT, 380, 287, 4, 1, 220, 220, 180, TakeItemEraseInput,
                                    [] { LabPc_DrawPrompt(&gLabTakeItem->erase); }, LabLib_NoOp, TakeItemEraseClosed,
                                    0, 1);
}

void TakeItemInput() {
    LabTakeItem& t = *gLabTakeItem;
    if (gLabPcSettle != 0 || t.asking != 0 || t.stored != 0) {
        return;
    }
    // Mail leads to different rows from other items, so the row number alone does not give the
    // destination.
    const bool mail = Item_IsMail(t.item) != 0;
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(t.menuSlot, 0);
        gLabPcScreenFocus = 1;
    } else if ((Pressed() & kA) != 0) {
        const std::int16_t option = t.menu.current;
        // First-generation cartridges only get this menu for mail: row 0 keeps the message in the
        // save's mailbox, row 1 stores the item and asks first.
        if (LabLib_IsGen1Cartridge() != 0) {
            if (option == 0) {
                TakeItemStore(LAB_TAKE_TO_SAVE_MAILBOX);
            } else {
                TakeItemAskErase();
            }
        } else if (!mail) {
            // The menu for ordinary items leaves out the two mailboxes, so its rows 0, 1 and 2
            // stand for codes 2, 3 and 4.
            TakeItemStore(static_cast<std::uint8_t>(option + 2));
        } else if (option < 2) {
            // Rows 0 and 1 are the mailboxes, which keep the message, so no question is needed.
            // The later rows would lose it and go through the erase prompt.
            TakeItemStore(static_cast<std::uint8_t>(option));
        } else {
            TakeItemAskErase();
        }
    } else {
        LabLib_CycleOption(&t.menu.current, t.count, &t.menu.mask);
    }
}

void TakeItemDraw() {
    const LabTakeItem& t = *gLabTakeItem;
    LabPc_DrawPrompt(&t.menu);
    if (Item_IsMail(t.item) == 0) {
        return;
    }
    // How full the mailboxes are, after their labels.
    const LabPrompt& p = t.menu.prompt;
    BitmapFont_Select(239, 0);
    BitmapFont_SetSpacing(1);
    Text_SetColor(255, 255, 255, 255);
    const std::uint32_t lists[2] = {LAB_MAIL_CARTRIDGE_BOX, LAB_MAIL_SAVE_BOX};
    // A first-generation cartridge has no mailbox row of its own, so its count is skipped and the
    // save's mailbox count moves up to row 0.
    const int first = LabLib_IsGen1Cartridge() != 0 ? 1 : 0;
    for (int i = first; i < 2; ++i) {
        const LabMailList& list = gLabMailLists[lists[i]];
        const int row = i - first;
        BitmapFont_Printf(p.choicesX + p.widestChoice + 8, p.choicesY + row * (p.choicesLineGap + 26), 0, "%d/%d",
                          list.count, list.capacity);
    }
}

// Runs for both a choice and a cancel. A choice continues with a message, which is handed the done
// flag; a cancel sets the flag here.
void TakeItemClosed() {
    LabTakeItem* t = gLabTakeItem;
    if (t->stored != 0) {
        const bool box = t->destination == LAB_TAKE_TO_SAVE_ITEMS;
        // The text depends on where the item went and whether mail was erased. Going to the save's
        // items gives 116 with erasing and 108 without; elsewhere it is 115 or 114.
        const std::int32_t text = box ? (t->erased != 0 ? 116 : 108) : (t->erased != 0 ? 115 : 114);
        Message_SetArgString(kItemArg, Item_GetName(t->item));
        Message_SetArgString(kPlaceArg, DestinationLabel(*t, static_cast<std::uint8_t>(t->destination)));
        // The text is expanded into a local buffer before the record is freed, because the place
        // name may be t's own pcLabel.
        char message[MSG_PANEL_TEXT_BYTES];
        Message_Expand(message, sizeof message, kTakeTexts, text);
        TakeItemDone(message);
    } else {
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
    FreeRecord(gLabTakeItem);
}

// ---- 4. Item list chooser, quantity chooser ------------------------------------------------------

const char* BagLabel() {
    return T(kItemTexts, LabLib_IsGen1Cartridge() != 0 ? 17 : 18);
}

void ListChooserInput() {
    LabListChooser& c = *gLabListChooser;
    if ((Pressed() & kA) != 0) {
        // A refused list leaves the chooser open, so the player can move on or press B.
        if (c.disabled[c.selector.current] != 0) {
            Sound_PlayCue(73);
            return;
        }
        Sound_PlayCue(71);
        // The row number is also the list number, so the order of the labels in
        // ItemListChooser_Open must match the item lists.
        LabItemScreen_ShowList(c.side, static_cast<std::uint32_t>(c.selector.current));
        LabLib_CloseWidget(c.slot, 0);
        gLabPcScreenFocus = 1;
    } else if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(c.slot, 0);
        gLabPcScreenFocus = 1;
    } else {
        // Disabled lists are not skipped: A refuses them.
        LabLib_CycleOption(&c.selector.current, 4, nullptr);
    }
}

void ListChooserClosed() {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    FreeRecord(gLabListChooser);
}

std::uint8_t DigitWidth(const char* text) {
    return static_cast<std::uint8_t>(Text_MeasureF(8, 1, "%s", text));
}

// Works as a small state machine. While choosing, A, B and the pad are read; once chosen, the
// chooser stays on screen with its arrows hidden until A or B returns it to choosing.
void QtyInput() {
    LabQtyChooser& q = *gLabQtyChooser;
    if (gLabQtyState == LAB_QTY_CHOSEN) {
        q.bob = 0;
        if ((Pressed() & (kA | kB)) != 0) {
            // This press only resumes choosing. The return below keeps the same A from confirming,
            // or the same B from cancelling, in this call.
            gLabQtyState = LAB_QTY_CHOOSING;
        }
        return;
    }
    if (gLabQtyState != LAB_QTY_CHOOSING) {
        return;
    }
    // Advances the arrows by an eighth of a turn per call. The 16-bit value wraps from 57344 to 0
    // after eight calls, and holding Up or Down keeps it at rest.
    q.bob = (Held() & (kUp | kDown)) != 0 ? 0 : static_cast<std::uint16_t>(q.bob + 8192);
    if ((Pressed() & kA) != 0) {
        gLabQtyState = LAB_QTY_CHOSEN;
        // State, amount and done flag are all set before onChosen, so the callback sees the
        // finished choice. The widget is not closed here.
        gLabQtyChosen = q.qty;
        gLabPcDialogDone = 1;
        if (q.onChosen != nullptr) {
            q.onChosen();
        }
        return;
    }
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(q.slot, 0);
        gLabQtyState = LAB_QTY_NONE;
        gLabPcScreenFocus = 1;
        return;
    }
    // While Left or Right is held, Up and Down are not read, so a diagonal press cannot move the
    // digit and change the amount together. Moving past either end does nothing.
    if ((Held() & (kLeft | kRight)) != 0) {
        if ((Pressed() & kLeft) != 0 && q.digit == 1) {
            q.digit = 0;
        } else if ((Pressed() & kRight) != 0 && q.digit == 0) {
            q.digit = 1;
        } else {
            return;
        }
        Sound_PlayCue(70);
        LabLib_ResetDpadRepeat();
        return;
    }
    const std::uint16_t dir = LabLib_ReadDpadRepeat();
    const std::int32_t step = q.digit == 1 ? 1 : 10;
    std::int32_t qty = q.qty;
    if ((dir & kUp) != 0) {
        // Only the exact maximum wraps to 1; a step past it stops at the maximum. With a maximum
        // of 25 and the tens digit selected, 1 goes to 11, 21, 25 and then 1.
        qty = qty >= q.maxQty ? 1 : qty + step;
    } else if ((dir & kDown) != 0) {
        // The mirror image: 1 wraps to the maximum, while 5 less 10 gives -5, which the clamp
        // below turns into 1.
        qty = qty <= 1 ? q.maxQty : qty - step;
    } else {
        return;
    }
    qty = std::clamp<std::int32_t>(qty, 1, q.maxQty);
    // A maximum of 1 leaves the amount unchanged, so no sound is played.
    if (qty != q.qty) {
        q.qty = static_cast<std::uint8_t>(qty);
        Sound_PlayCue(70);
    }
}

void QtyDraw() {
    const LabQtyChooser& q = *gLabQtyChooser;
    const std::int32_t y = q.y + 19;
    Text_Begin();
    Text_SetFont(8, 1);
    Text_SetColor(255, 255, 255, 255);
    Text_Print(q.signX, y, "%s", T(kItemTexts, 30));
    // Each digit has its own column, so 5 is shown as 05 and the arrows can point at either digit.
    Text_Print(q.tensX, y, "%d", q.qty / 10);
    Text_Print(q.unitsX, y, "%d", q.qty % 10);
    Text_End();
    if (gLabQtyState == LAB_QTY_CHOSEN) {
        return;
    }
    // The arrows over and under the digit being changed bob with the phase.
    const std::int32_t x = q.digit == 1 ? q.unitsX : q.tensX;
    // Treats the 16-bit phase as a full circle, with 32768 as half a turn. A phase of 8192 gives 2
    // * 0.707 = 1.41, rounded to 1 pixel, and 16384 gives the full 2. The two arrows move in
    // opposite directions.
    const auto offset = static_cast<std::int32_t>(std::lround(2.0 * std::sin(q.bob * 3.14159265358979 / 32768.0)));
    LabLib_SetEnvColorOpaque(255, 255, 0);
    LabLib_DrawArrow(x, q.y + 4 - offset, LAB_ARROW_SMALL);
    LabLib_DrawArrow(x, q.y + 45 + offset, LAB_ARROW_SMALL_MIRRORED);
}

void QtyClosed() {
    LabLib_ResetKeyRepeat();
    FreeRecord(gLabQtyChooser);
}

// ---- 5. Sorting an item list ---------------------------------------------------------------------

// A bag pocket's pairs, or the whole list.
struct Pass {
    std::uint32_t first;
    std::uint32_t count;
};

// Gives a one-based position, so 0 is left to mean that the id is not in the table. Id 0 is never
// matched, which keeps unused table entries from counting as items.
std::uint8_t TypePosition(std::int32_t numbering, std::uint8_t id) {
    const std::uint8_t* order = gLabItemTypeOrder[numbering];
    for (std::uint32_t i = 0; i < LAB_ITEM_TYPE_ORDER; ++i) {
        if (order[i] == id && id != 0) {
            return static_cast<std::uint8_t>(i + 1);
        }
    }
    return 0;
}

// A smaller key sorts earlier. Key 0 means no known position, so such items gather at the front of
// their run in either order.
std::uint32_t SortKey(std::uint8_t id, bool byName, bool gen1) {
    if (byName) {
        if (id < 1 || id > 250) {
            return 0;
        }
        return gen1 ? ListOrder_GetItemPosition2(id) : ListOrder_GetItemPosition(id);
    }
    return TypePosition(gen1 ? 1 : 0, id);
}

// An insertion sort in place on id and count bytes. Pairs with equal keys go from the larger count
// to the smaller: one item with counts 20, 99 and 50 ends as 99, 50, 20. Pairs equal in both key
// and count keep their order, because >= stops the shift.
void SortPairs(std::uint8_t* pairs, std::uint32_t count, bool byName, bool gen1) {
    for (std::uint32_t i = 1; i < count; ++i) {
        const std::uint8_t id = pairs[2 * i];
        // The pair is lifted out first, since the shifting below overwrites its place.
        const std::uint8_t n = pairs[2 * i + 1];
        const std::uint32_t key = SortKey(id, byName, gen1);
        std::uint32_t j = i;
        while (j > 0) {
            const std::uint8_t* prev = pairs + 2 * (j - 1);
            const std::uint32_t prevKey = SortKey(prev[0], byName, gen1);
            if (prevKey < key || (prevKey == key && prev[1] >= n)) {
                break;
            }
            pairs[2 * j] = prev[0];
            pairs[2 * j + 1] = prev[1];
            --j;
        }
        pairs[2 * j] = id;
        pairs[2 * j + 1] = n;
    }
}

void SortPromptInput() {
    LabSortPrompt& s = *gLabSortPrompt;
    if ((Pressed() & kA) != 0) {
        Sound_PlayCue(68);
        // Must run before the widget closes: ItemList_Sort takes the list and the pane from the
        // prompt's record. The second answer sorts by name, the first by type.
        ItemList_Sort(s.block.current == 1 ? 1 : 0);
        LabLib_CloseWidget(s.slot, 0);
        gLabPcScreenFocus = 1;
    } else if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        LabLib_CloseWidget(s.slot, 0);
        gLabPcScreenFocus = 1;
    } else {
        LabLib_CycleOption(&s.block.current, 2, &s.block.mask);
    }
}

void SortPromptClosed() {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    FreeRecord(gLabSortPrompt);
}

// ---- 3. The creature info panel ------------------------------------------------------------------

std::uint32_t sMonInfoKind;

// A release starts only if the panel was opened for one and the player confirmed it; leaving any
// other kind of panel just ends the dialog.
void MonInfoClosed() {
    gLabPcDialogDone = 1;
    if (sMonInfoKind == MON_INFO_RELEASE && MonInfo_Confirmed != 0) {
        LabMonScreen_StartRelease();
    }
}

void EvolutionClosed() {
    // The name is copied before EvoPanel_Free, since it is still needed for the notice. The zeroed
    // buffer and the limit of 31 characters keep it terminated.
    char name[32] = {};
    if (const char* n = EvoPanel_GetName()) {
        std::strncpy(name, n, sizeof name - 1);
    }
    EvoPanel_Free();
    // A result of 0 leads to the notice with the creature's name, and the done flag is not set
    // here in that case.
    if (LabList_Rebuild() == 0) {
        ListHiddenNotice_Show(name);
    } else {
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
}

// ---- 6. Box chooser ------------------------------------------------------------------------------

LabMenuList& BoxList(LabBoxChooser& c, std::int32_t source) {
    return source == LAB_SOURCE_SAVE_BOXES ? c.menu.listB : c.menu.listA;
}

// Both widgets share one record, and only the source widget's closed callback frees it and sets
// the done flag. The two must therefore always be closed together.
void BoxChooserCloseBoth() {
    LabBoxChooser& c = *gLabBoxChooser;
    LabLib_CloseWidget(c.listSlot, 0);
    LabLib_CloseWidget(c.sourceSlot, 0);
    gLabPcScreenFocus = 1;
}

// Handles both columns, because the box list widget is pushed with an empty input callback. The
// sourceFocus field decides which column the pad moves in; B steps back from the boxes to the
// sources, and from there closes the chooser.
void BoxChooserInput() {
    LabBoxChooser& c = *gLabBoxChooser;
    if (c.sourceFocus != 0) {
        if ((Pressed() & kB) != 0) {
            Sound_PlayCue(72);
            BoxChooserCloseBoth();
        } else if ((Pressed() & kA) != 0) {
            Sound_PlayCue(71);
            if (c.source == LAB_SOURCE_PARTY) {
                // The party has no boxes to pick from, so choosing it finishes the dialog at once.
                LabMonScreen_ShowBox(c.side, 0, 0);
                BoxChooserCloseBoth();
            } else {
                c.sourceFocus = 0;
            }
        } else {
            LabLib_CycleOption(&c.source, 3, &c.mask);
        }
    } else {
        LabMenuList& list = BoxList(c, c.source);
        if ((Pressed() & kB) != 0) {
            Sound_PlayCue(72);
            c.sourceFocus = 1;
        } else if ((Pressed() & kA) != 0) {
            Sound_PlayCue(71);
            LabMonScreen_ShowBox(c.side, static_cast<std::uint32_t>(c.source), static_cast<std::uint32_t>(list.current));
            BoxChooserCloseBoth();
        } else {
            LabLib_CycleOption(&list.current, list.count, &list.mask);
        }
    }
    LabWidgetSlot& slot = gLabWidgets[c.listSlot % LAB_WIDGET_SLOTS];
    // The list's panel is dimmed while the party is selected, as there is nothing to choose in it.
    // This runs on each input call, so the colour follows the source cursor.
    const bool boxes = c.source == LAB_SOURCE_CARTRIDGE_BOXES || c.source == LAB_SOURCE_SAVE_BOXES;
    slot.r = static_cast<std::uint8_t>(boxes ? 220 : 150);
    slot.g = static_cast<std::uint8_t>(boxes ? 220 : 150);
    slot.b = static_cast<std::uint8_t>(boxes ? 180 : 130);
}

void BoxChooserDrawSources() {
    const LabBoxChooser& c = *gLabBoxChooser;
    const LabRect& r = gLabWidgets[c.sourceSlot % LAB_WIDGET_SLOTS].drawn;
    const LabMonBox* party = LabPc_GetBox(LAB_SOURCE_PARTY, 0);
    if (party != nullptr) {
        BitmapFont_Select(239, 0);
        BitmapFont_SetSpacing(2);
        BitmapFont_Printf(c.countX, r.y + 19, 0, "%d/%d", party->count, party->capacity);
    }
    Text_Begin();
    Text_SetFont(8, 1);
    Text_SetColor(255, 255, 255, 255);
    LabLib_DrawOptions(static_cast<std::int16_t>(r.x + 15), static_cast<std::int16_t>(r.y + 13), 0, c.labels, 3, 6,
                       &c.mask);
    Text_End();
    // Rows are 26 pixels apart, 20 for the text and 6 for the gap passed to LabLib_DrawOptions.
    // Source 2 is therefore highlighted at r.y + 13 + 52.
    LabLib_DrawHighlightBox(c.sourceFocus, r.x + 15, r.y + 13 + 26 * c.source, c.labelWidth, 20, 6, 6);
}

void BoxChooserDrawBoxes() {
    LabBoxChooser& c = *gLabBoxChooser;
    if (c.source == LAB_SOURCE_PARTY) {
        return;
    }
    const LabRect& r = gLabWidgets[c.listSlot % LAB_WIDGET_SLOTS].drawn;
    const LabMenuList& list = BoxList(c, c.source);
    Text_Begin();
    Text_SetFont(4, 1);
    Text_SetColor(255, 255, 255, 255);
    LabLib_DrawOptions(static_cast<std::int16_t>(r.x + 15), static_cast<std::int16_t>(r.y + 13), 0, list.labels,
                       list.count, 0, &list.mask);
    Text_End();
    for (std::uint16_t i = 0; i < list.count; ++i) {
        if (const LabMonBox* box = LabPc_GetBox(static_cast<std::uint32_t>(c.source), i)) {
            // The counts use the same 20-pixel row step as the highlight below, and start 8 pixels
            // after the column of names.
            LabLib_DrawNumberPair(r.x + 15 + c.menu.columnWidth + 8, r.y + 13 + 20 * i, 8, 8, box->count,
                                  box->capacity);
        }
    }
    if (c.sourceFocus == 0) {
        LabLib_DrawHighlightBox(1, r.x + 15, r.y + 13 + 20 * list.current, c.menu.innerWidth - 30, 16, 7, 5);
    }
}

void BoxChooserClosed() {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    FreeRecord(gLabBoxChooser);
}

} // namespace

extern "C" {

// ---- 2. Taking a held item -----------------------------------------------------------------------

int32_t* TakeItem_Open(uint8_t item) {
    // Opens a menu of destinations, except for ordinary items on a first-generation cartridge.
    // Those can only go to the save's items, so they are moved or refused at once, with a message.
    int32_t* done = Started();
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    const bool mail = Item_IsMail(item) != 0;
    Message_SetArgString(kItemArg, Item_GetName(item));
    char text[MSG_PANEL_TEXT_BYTES];
    if (gen1 && !mail) {
        if (LabPc_IsItemDestinationFull(LAB_TAKE_TO_SAVE_ITEMS, item) != 0) {
            Refuse(Message_Expand(text, sizeof text, kTakeTexts, 110));
            return done;
        }
        LabMon_TakeHeldItem(gLabPcCurrentMon, LAB_TAKE_TO_SAVE_ITEMS);
        TakeItemDone(Message_Expand(text, sizeof text, kTakeTexts, 108));
        return done;
    }
    LabTakeItem* t = Make<LabTakeItem>();
    if (t == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    gLabTakeItem = t;
    t->item = item;
    // Destination codes in row order. TakeItemInput and TakeItemEraseInput work out the code from
    // the row number, not from this copy, so a change here has to be made there too.
    static constexpr std::uint8_t kGen1Mail[] = {1, 4};
    static constexpr std::uint8_t kGen2Mail[] = {0, 1, 2, 3, 4};
    static constexpr std::uint8_t kGen2Items[] = {2, 3, 4};
    const std::uint8_t* codes = gen1 ? kGen1Mail : mail ? kGen2Mail : kGen2Items;
    t->count = static_cast<std::uint8_t>(gen1 ? 2 : mail ? 5 : 3);
    Message_SetArgString(kTrainerArg, gLabCartridgeCard.trainerName);
    // Needed before the loop, as DestinationLabel hands out a pointer to this buffer for the
    // cartridge PC.
    Message_Expand(t->pcLabel, sizeof t->pcLabel, kTakeTexts, 106);
    bool any = false;
    for (std::uint8_t i = 0; i < t->count; ++i) {
        t->codes[i] = codes[i];
        t->labels[i] = DestinationLabel(*t, codes[i]);
        t->disabled[i] = LabPc_IsItemDestinationFull(codes[i], item) != 0 ? 1 : 0;
        any = any || t->disabled[i] == 0;
    }
    // With every destination full there is no row the cursor could rest on, so the refusal
    // replaces the menu and the record is released without a widget ever having used it.
    if (!any) {
        Refuse(Message_Expand(text, sizeof text, kTakeTexts, 110));
        FreeRecord(gLabTakeItem);
        return done;
    }
    Message_SetArgString(kItemArg, Item_GetName(item));
    Message_Expand(t->title, sizeof t->title, kTakeTexts, 109);
    LabPc_InitPromptBlock(&t->menu, t->title, t->labels, t->count, t->disabled);
    // Only mail can reach the erase prompt, so other items leave it unprepared.
    if (mail) {
        t->eraseLabels[0] = T(kTakeTexts, 112);
        t->eraseLabels[1] = T(kTakeTexts, 113);
        std::snprintf(t->eraseTitle, sizeof t->eraseTitle, "%s", T(kTakeTexts, 111));
        LabPc_InitPromptBlock(&t->erase, t->eraseTitle, t->eraseLabels, 2, nullptr);
    }
    t->menuSlot = LabLib_PushWidget(&t->menu, LAB_WIDGET_PROMPT, 168, 147, 0, 1, 220, 220, 180, TakeItemInput,
                                    TakeItemDraw, TakeInput, TakeItemClosed, 2, 0);
    return done;
}

// ---- 3. Evolution after an item, the creature info panel -----------------------------------------

int32_t* LabPc_OpenEvolution(uint32_t kind) {
    int32_t* done = Started();
    // The panel is given the address of this slot's creature, so the slot has to stay in place
    // while the panel is open.
    LabMonSlot* slot = gLabPcCurrentMon;
    if (slot == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    // A slot may have no box, and a box no source, so each link is checked before the index is
    // read.
    const bool saveBox = slot->box != nullptr && slot->box->source != nullptr &&
                         slot->box->source->index == LAB_SOURCE_SAVE_BOXES;
    EvoPanel_Init();
    // A quarter of a second in frames, rounded down: 15 at 60 frames per second, 12 at 50.
    const auto delay = static_cast<std::uint8_t>(static_cast<std::int32_t>(Video_GetFramesPerSecond() * 0.25));
    EvoPanel_Open(kind, &slot->mon, gLabCartridgeCard.port, saveBox ? 1 : 0, [] { gLabPcScreenFocus = 0; },
                  EvolutionClosed, [] { gLabPcScreenFocus = 1; }, delay);
    return done;
}

int32_t* LabPc_OpenMonInfo(LabMonSlot* slot, uint32_t kind) {
    int32_t* done = Started();
    // Must be stored before the panel opens, because MonInfoClosed depends on it.
    sMonInfoKind = kind;
    MonInfo_Open(kind, &slot->mon, [] { gLabPcScreenFocus = 0; }, MonInfoClosed, [] { gLabPcScreenFocus = 1; },
                 MonInfo_SwapMovesAnim, 0, 0);
    return done;
}

// ---- 4. Item list chooser, quantity chooser ------------------------------------------------------

int32_t* ItemListChooser_Open(uint32_t side, const uint32_t shownLists[2], const char* pcLabel) {
    int32_t* done = Started();
    LabListChooser* c = Make<LabListChooser>();
    if (c == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    gLabListChooser = c;
    c->side = static_cast<std::uint8_t>(side);
    c->labels[0] = BagLabel();
    // The pointer itself is kept, so the caller's string has to remain valid until the chooser has
    // closed. A null label becomes an empty one.
    c->labels[1] = pcLabel != nullptr ? pcLabel : "";
    c->labels[2] = T(kItemTexts, 20);
    c->labels[3] = T(kItemTexts, 21);
    for (int i = 0; i < 2; ++i) {
        // Lists already on show in either pane are disabled. A value of 4 or more matches no row
        // and is ignored, which also keeps the write inside the array.
        if (shownLists[i] < 4) {
            c->disabled[shownLists[i]] = 1;
        }
    }
    const LabOptionMask mask{1, c->disabled};
    LabLib_OptionInit(&c->selector, 0, c->labels, 4, 8, 1, 6, 15, 16, 13, 16, 0, 0, &mask);
    c->slot = LabLib_PushWidget(&c->selector, LAB_WIDGET_MENU, side == 1 ? 474 : 163, 104, 1, 1, 220, 220, 180,
                                ListChooserInput, [] { OptionList_Draw(&gLabWidgets[gLabListChooser->slot],
                                                                       &gLabListChooser->selector); },
                                TakeInput, ListChooserClosed, 0, 0);
    return done;
}

void ItemListChooser_DrawDescription(void) {
    // May be called with no chooser open, in which case it draws nothing.
    if (gLabListChooser == nullptr) {
        return;
    }
    static constexpr std::int32_t kByList[4] = {0, 24, 25, 26};
    const std::int16_t list = gLabListChooser->selector.current;
    // The bag's text depends on the cartridge generation, so entry 0 of the table is only a
    // filler.
    const std::int32_t text = list == 0 ? (LabLib_IsGen1Cartridge() != 0 ? 22 : 23) : kByList[list & 3];
    Text_Begin();
    Text_SetFont(4, 1);
    Text_SetColor(255, 255, 255, 255);
    Text_PrintAligned(320, 387, 1, "%s", T(kItemTexts, text));
    Text_End();
}

int32_t* QtyChooser_Open(uint32_t side, int16_t rowY, uint8_t maxQty, LabCallback onChosen) {
    int32_t* done = Started();
    LabQtyChooser* q = Make<LabQtyChooser>();
    if (q == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    gLabQtyChooser = q;
    const std::int32_t digitW = DigitWidth("9");
    const std::int32_t signW = DigitWidth(T(kItemTexts, 30));
    const std::int32_t w = 2 * digitW + signW + 31;
    const std::int32_t h = 61;
    // The widths taken off here are the ones added in w, so the right edge stays fixed whatever
    // the font measures: x + w is 597 for side 1 and 286 otherwise.
    const std::int32_t x = (side == 1 ? 566 : 255) - 2 * digitW - signW;
    // Below the row, or with its bottom edge just above it.
    const std::int32_t y = rowY <= 260 ? rowY + 27 : rowY - 2 - h;
    // Starts at the maximum, with a lower limit of 1, so a maximum of 0 still gives a valid range
    // for the clamp in QtyInput.
    q->qty = q->maxQty = std::max<std::uint8_t>(maxQty, 1);
    q->digit = 1;
    q->x = static_cast<std::int16_t>(x);
    q->y = static_cast<std::int16_t>(y);
    q->signX = static_cast<std::int16_t>(x + 13);
    q->tensX = static_cast<std::int16_t>(x + signW + 14);
    q->unitsX = static_cast<std::int16_t>(x + digitW + signW + 15);
    q->onChosen = onChosen;
    q->slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, q->x, q->y, 0, 1, 220, 220, 180, QtyInput, QtyDraw,
                                TakeInput, QtyClosed, 2, 0);
    // The widget has no content to measure, so its size is set by hand. The check keeps the write
    // inside gLabWidgets when the slot number is out of range.
    if (q->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[q->slot].target.w = static_cast<std::uint16_t>(w);
        gLabWidgets[q->slot].target.h = static_cast<std::uint16_t>(h);
    }
    gLabQtyState = LAB_QTY_CHOOSING;
    return done;
}

// ---- 5. Sorting an item list ---------------------------------------------------------------------

int32_t* ItemSortPrompt_Open(uint32_t list, LabList* paneList, const char* pcLabel) {
    int32_t* done = Started();
    LabSortPrompt* s = Make<LabSortPrompt>();
    if (s == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    gLabSortPrompt = s;
    s->list = list;
    s->pane = paneList;
    // The pcLabel parameter is only needed for list 1. It is expanded into the title straight
    // away, so unlike in the list chooser the string is not kept.
    const char* name = list == 3 ? T(kItemTexts, 21) : list == 2 ? T(kItemTexts, 20) : list == 0 ? BagLabel()
                                                                                                   : pcLabel;
    Message_SetArgString(kListArg, name != nullptr ? name : "");
    Message_Expand(s->title, sizeof s->title, kItemTexts, 27);
    s->labels[0] = T(kItemTexts, 28);
    s->labels[1] = T(kItemTexts, 29);
    LabPc_InitPromptBlock(&s->block, s->title, s->labels, 2, nullptr);
    s->slot = LabLib_PushWidget(&s->block, LAB_WIDGET_PROMPT, 320, 240, 4, 1, 220, 220, 180, SortPromptInput,
                                [] { LabPc_DrawPrompt(&gLabSortPrompt->block); }, TakeInput, SortPromptClosed, 0, 0);
    return done;
}

// Does nothing unless the prompt's record exists, since list and pane come from there.
void ItemList_Sort(int32_t byName) {
    if (gLabSortPrompt != nullptr) {
        ItemList_SortList(gLabSortPrompt->list, gLabSortPrompt->pane, byName);
    }
}

// Sorts the stored pairs in place, then scrolls the pane after the pair that was under its cursor.
// A null pane skips the scrolling.
void ItemList_SortList(uint32_t list, LabList* pane, int32_t byName) {
    LabItemStore* store = gLabItemStore;
    if (store == nullptr || list >= LAB_ITEM_LISTS) {
        return;
    }
    const std::uint32_t count = LabStorage_GetItemCount(list);
    std::uint8_t rememberedId = 0;
    std::uint8_t rememberedCount = 0;
    const std::int32_t cursor = pane != nullptr ? pane->selected : 0;
    // The pair is remembered by value, because its position changes in the sort. A cursor outside
    // the list leaves 0 and 0 to search for.
    if (pane != nullptr && cursor >= 0 && static_cast<std::uint32_t>(cursor) < count) {
        const std::uint8_t* pair = LabStorage_GetItemPair(list, static_cast<std::uint32_t>(cursor));
        rememberedId = pair[0];
        rememberedCount = pair[1];
    }
    // The passes: a second-generation bag by pocket, its machines left as they are.
    Pass passes[3];
    int n = 0;
    if (list == 0 && LabLib_IsGen1Cartridge() == 0) {
        for (const int pocket : {LAB_POCKET_ITEMS, LAB_POCKET_BALLS, LAB_POCKET_KEY_ITEMS}) {
            passes[n++] = Pass{store->pocketStart[pocket], store->pocketCount[pocket]};
        }
    } else {
        passes[n++] = Pass{0, count};
    }
    bool marked = false;
    int numbering = -1;
    for (int i = 0; i < n; ++i) {
        // A run with fewer than two pairs has nothing to sort, and one reaching past the end of
        // the list is left alone. If no run qualifies, the list is not marked as changed.
        if (passes[i].count < 2 || passes[i].first + passes[i].count > count) {
            continue;
        }
        std::uint8_t* pairs = LabStorage_GetItemPair(list, passes[i].first);
        if (!marked) {
            store->changed[list] = 1;
            marked = true;
            // Taken from the first run that is sorted and then used for the others, so one list is
            // never ordered by two numberings.
            numbering = LabStorage_IsGen1Item(pairs) != 0 ? 1 : 0;
        }
        SortPairs(pairs, passes[i].count, byName != 0, numbering == 1);
    }
    if (pane == nullptr) {
        return;
    }
    // Stays at count if the pair is not found. Of several identical pairs the first one is taken.
    std::uint32_t found = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* pair = LabStorage_GetItemPair(list, i);
        if (pair[0] == rememberedId && pair[1] == rememberedCount) {
            found = i;
            break;
        }
    }
    // The view moves as far as the pair did: if it went from row 5 to row 9, a top of 3 becomes 7.
    // That can leave the list's range, so the clamp must follow.
    pane->top = static_cast<std::int16_t>(pane->top + (static_cast<std::int32_t>(found) - cursor));
    LabLib_ListClampScroll(pane);
}

int32_t* BoxChooser_Open(uint32_t side, const uint8_t paneA[2], const uint8_t paneB[2]) {
    int32_t* done = Started();
    LabBoxChooser* c = Make<LabBoxChooser>();
    if (c == nullptr) {
        gLabPcDialogDone = 1;
        return done;
    }
    gLabBoxChooser = c;
    c->side = static_cast<std::uint8_t>(side);
    c->sourceFocus = 1;
    // A party already shown in either pane cannot be picked again, so its row is disabled and the
    // cursor starts on the next source.
    const bool partyShown = paneA[0] == LAB_SOURCE_PARTY || paneB[0] == LAB_SOURCE_PARTY;
    c->disabled[0] = partyShown ? 1 : 0;
    c->source = static_cast<std::int16_t>(partyShown ? 1 : 0);
    c->mask = LabOptionMask{1, c->disabled};
    for (int i = 0; i < 3; ++i) {
        c->labels[i] = T(kBoxTexts, 16 + i);
    }
    const auto width = [](const char* text) { return Text_MeasureF(8, 1, "%s", text); };
    // The first label gets 34 pixels more, to make room for the party's count drawn behind it. The
    // widest of the three then sets the panel's width.
    c->labelWidth = static_cast<std::uint16_t>(
        std::max({width(c->labels[0]) + 34, width(c->labels[1]), width(c->labels[2])}));
    const std::int32_t w = c->labelWidth + 31;
    // Centres the panel on 468 or 169. A label width of 100 gives w = 131 and, on the left side, x
    // = 169 - 65 = 104.
    const std::int32_t x = (side == 1 ? 468 : 169) - w / 2;
    c->columnX = static_cast<std::int16_t>(x);
    c->countX = static_cast<std::int16_t>(width(c->labels[0]) + x + 21);
    // The boxes of each source, those the panes show disabled.
    for (std::int32_t source = LAB_SOURCE_CARTRIDGE_BOXES; source <= LAB_SOURCE_SAVE_BOXES; ++source) {
        const std::int32_t k = source - 1;
        // Limited to the size of the name and disabled arrays. Without loaded sources the list is
        // simply empty.
        const std::uint8_t count =
            gLabMonSources != nullptr ? std::min<std::uint8_t>(gLabMonSources[source].boxCount, LAB_MAX_BOXES_PER_SOURCE)
                                      : 0;
        for (std::uint8_t i = 0; i < count; ++i) {
            c->names[k][i] = gLabBoxNames[source] != nullptr ? gLabBoxNames[source][i] : "";
            const bool shown = (paneA[0] == source && paneA[1] == i) || (paneB[0] == source && paneB[1] == i);
            c->boxDisabled[k][i] = shown ? 1 : 0;
        }
        LabMenuList& list = BoxList(*c, source);
        list.labels = c->names[k];
        list.count = count;
        list.mask = LabOptionMask{1, c->boxDisabled[k]};
        // A throwaway selector: LabLib_OptionInit works out the starting row under the mask, and
        // only that row is kept.
        LabOptionSelector probe{};
        LabLib_OptionInit(&probe, 0, list.labels, count, 4, 1, 0, 0, 0, 0, 0, 0, 0, &list.mask);
        list.current = probe.current;
    }
    c->menu.font = 4;
    c->menu.spacing = 1;
    c->menu.lineGap = 0;
    c->sourceSlot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, static_cast<std::int16_t>(x), 104, 0, 1, 220, 220,
                                      180, BoxChooserInput, BoxChooserDrawSources, TakeInput, BoxChooserClosed, 0, 0);
    if (c->sourceSlot < LAB_WIDGET_SLOTS) {
        gLabWidgets[c->sourceSlot].target.w = static_cast<std::uint16_t>(w);
        gLabWidgets[c->sourceSlot].target.h = 101;
    }
    const std::uint8_t shade = partyShown ? 220 : 150;
    // The list stands on the side facing the middle of the screen: left of the sources for side 1,
    // right of them otherwise. Its callbacks are empty apart from drawing, since the source widget
    // handles input and cleanup for both.
    c->listSlot = LabLib_PushWidget(&c->menu, LAB_WIDGET_TWO_LIST_MENU,
                                    static_cast<std::int16_t>(side == 1 ? x - 5 : x + w + 4), 104, side == 1 ? 2 : 0, 1,
                                    shade, shade, static_cast<std::uint8_t>(partyShown ? 180 : 130), LabLib_NoOp,
                                    BoxChooserDrawBoxes, LabLib_NoOp, LabLib_NoOp, 0, 0);
    return done;
}

// Drops the pointers without freeing any records, so dialogs should be closed before it is called.
void LabPcDialogs_ResetForTests(void) {
    gLabTakeItem = nullptr;
    gLabQtyChooser = nullptr;
    gLabListChooser = nullptr;
    gLabSortPrompt = nullptr;
    gLabBoxChooser = nullptr;
    gLabQtyState = LAB_QTY_NONE;
    gLabQtyChosen = 0;
    std::memset(gLabItemTypeOrder, 0, sizeof gLabItemTypeOrder);
}

} // extern "C"
