// The creature list's menu for the current creature and its check, swap-items and read-mail panels.
//
//   1. The menu
//   2. Check
//   3. Swap items
//   4. Read mail

#include "game/fragments/storage_pc/LabListMenu.h"

#include "PcRecords.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/creature_info_panel/CreatureInfoPanel.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabColors.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabItemChooser.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs the pop-up menu for gLabPcCurrentMon and the panels its options lead to. The menu, the swap
// panel and the mail panel each keep a record behind a global pointer and show it as a widget,
// whose closing callback frees the record. Two shared flags pass control along: gLabPcScreenFocus
// drops to 0 when the menu, the check or the mail panel opens, and gLabPcDialogDone becomes 1 when
// a dialog has finished. An option either regroups the list at once or closes the menu and opens
// the next dialog.
static_assert(sizeof(LabSwapRequest) == sizeof(LabHeldSwapTransfer) &&
                  offsetof(LabSwapRequest, partnerRow) == offsetof(LabHeldSwapTransfer, secondRow),
              "the swap request is the swap animation's payload");

extern "C" {

// A null pointer means closed. The functions that open these records return early while the
// pointer is set, so there is at most one record of each kind.
LabListMenu* gLabListMenu;
LabSwapItemsPanel* gLabSwapItems;
LabReadMailPanel* gLabReadMail;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kTexts = 37;
constexpr std::uint8_t kNoMovesSpecies = 252;
// Stands in for an egg's real species in the menu's record, so the label and the species grouping
// treat eggs as one group.
constexpr std::uint8_t kEggSpecies = 253;
constexpr std::uint8_t kPcText[3] = {255, 255, 255};

using Game::StoragePc::FreeRecord;
using Game::StoragePc::MakeRecord;

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

void Expand(char* out, std::size_t size, std::int32_t group, std::int32_t index) {
    Game::StoragePc::ExpandMessage(out, size, group, index);
}

// The nickname field can fill all its bytes without a terminator, so it is copied into a zeroed
// buffer one byte longer before it is used as a string.
void SetNickname(std::int32_t arg, const MonRecord& mon) {
    char nickname[sizeof(MonRecord::nickname) + 1] = {};
    std::memcpy(nickname, mon.nickname, sizeof(MonRecord::nickname));
    Message_SetArgString(arg, nickname);
}

// A slot number at or past LAB_WIDGET_SLOTS is ignored, so callers can pass on what
// LabLib_PushWidget returned without testing it.
void SetSize(std::uint8_t slot, std::uint16_t w, std::uint16_t h) {
    if (slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[slot].target.w = w;
        gLabWidgets[slot].target.h = h;
    }
}

// ---- 1. The menu --------------------------------------------------------------------------------

void CloseMenu(std::int32_t result) {
    // The result is only stored here. MenuClosed copies it to gLabPcDialogDone, so it can still
    // change until that callback runs, which HandOver makes use of.
    gLabListMenu->result = result;
    LabLib_CloseWidget(gLabListMenu->slot, 0);
}

// A grouping by the creature's species or type pair, switched on or off; the previous one is kept.
void Group(std::uint32_t bit, std::int32_t on) {
    LabListMenu& m = *gLabListMenu;
    // This must come before the filter is touched, because it copies the live filter, sort and
    // cursor; later it would save the new grouping as the previous one.
    LabList_SaveGrouping();
    if (bit == LAB_GROUP_SPECIES) {
        gLabListState.filter.species = m.species;
    } else {
        gLabListState.filter.typePair[0] = Species_GetType1(m.species);
        gLabListState.filter.typePair[1] = Species_GetType2(m.species);
    }
    LabList_SetFilterBits(bit, on);
    // The rebuild reads both the filter values and the bits, so it has to follow both changes.
    LabList_Rebuild();
    CloseMenu(1);
    gLabPcScreenFocus = 1;
}

// Another dialog takes over from the menu. One that cannot open hands the input back (it leaves
// gLabPcDialogDone at 1), which the menu passes on as it closes.
template <typename Open>
void HandOver(Open open) {
    // The order matters. The flag is cleared before open() so that a 1 found afterwards comes from
    // the dialog that failed to open. The record is written once more after the close request, so
    // this relies on MenuClosed not having run yet.
    CloseMenu(0);
    gLabPcScreenFocus = 1;
    gLabPcDialogDone = 0;
    open();
    // MenuClosed later writes result over gLabPcDialogDone. Copying the flag here keeps that write
    // from changing what open() left: 0 stays 0 for a running dialog, 1 stays 1 for a failed one.
    gLabListMenu->result = gLabPcDialogDone;
}

void MenuAction(LabMonSlot* cur) {
    LabListMenu& m = *gLabListMenu;
    MonRecord& mon = cur->mon;
    switch (m.selector.current) {
    case LAB_MENU_GROUP_SPECIES:
        Group(LAB_GROUP_SPECIES, m.speciesGroupOn);
        break;
    case LAB_MENU_GROUP_TYPES:
        Group(LAB_GROUP_TYPE_PAIR, m.typeGroupOn);
        break;
    case LAB_MENU_MOVE:
        HandOver(LabMoveDest_Open);
        break;
    case LAB_MENU_CHECK:
        HandOver([&mon] { LabMonCheck_Open(&mon); });
        break;
    case LAB_MENU_USE_ITEM:
        HandOver([] { LabItemChooser_Open(LAB_CHOOSER_USE_ON_CURRENT); });
        break;
    case LAB_MENU_HOLD_ITEM:
        if (mon.heldItem != 0) {
            // It must give up what it holds first; the menu stays.
            Message_SetArgString(24, Item_GetName(mon.heldItem));
            char text[MSG_PANEL_TEXT_BYTES];
            Expand(text, sizeof text, kTexts, 102);
            // An out-of-range slot falls back to entry 0, so the address handed to the message
            // panel lies inside the widget table.
            LabWidgetSlot& slot = gLabWidgets[m.slot < LAB_WIDGET_SLOTS ? m.slot : 0];
            MsgPanel_Open(text, 380, 287, 4, 255, 170, 140, 2, 1, reinterpret_cast<std::int32_t*>(&slot.updateOn),
                          nullptr, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        } else {
            HandOver([] { LabItemChooser_Open(LAB_CHOOSER_HOLD); });
        }
        break;
    case LAB_MENU_TAKE_ITEM:
        HandOver([&mon] { TakeItem_Open(mon.heldItem); });
        break;
    case LAB_MENU_SWAP_ITEMS:
        HandOver([&mon] { LabSwapItems_Open(&mon); });
        break;
    case LAB_MENU_READ_MAIL:
        HandOver([&mon] { LabReadMail_Open(mon.heldItem); });
        break;
    default:
        break;
    }
}

void MenuInput() {
    // The pad is ignored while gLabPcSettle is non-zero; leaving the check panel sets it to 2.
    if (gLabListMenu == nullptr || gLabPcSettle != 0) {
        return;
    }
    LabListMenu& m = *gLabListMenu;
    const std::uint16_t pressed = Pressed();
    // A wins when A and B are pressed together, and the selection moves only when neither is
    // pressed.
    if ((pressed & kA) != 0) {
        Sound_PlayCue(92);
        if (gLabPcCurrentMon != nullptr) {
            MenuAction(gLabPcCurrentMon);
        }
    } else if ((pressed & kB) != 0) {
        Sound_PlayCue(72);
        // Result 1 reports the dialog as done, unlike HandOver's 0, since nothing follows the menu
        // here.
        CloseMenu(1);
        gLabPcScreenFocus = 1;
    } else {
        LabLib_CycleOption(&m.selector.current, LAB_LIST_MENU_OPTIONS, &m.selector.mask);
    }
}

void MenuDraw() {
    if (gLabListMenu != nullptr && gLabListMenu->slot < LAB_WIDGET_SLOTS) {
        OptionList_Draw(&gLabWidgets[gLabListMenu->slot], &gLabListMenu->selector);
    }
}

void MenuOpened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

void MenuClosed() {
    LabLib_ResetKeyRepeat();
    if (gLabListMenu == nullptr) {
        return;
    }
    // Both values are read before the record is freed. The remembered option becomes the starting
    // selection the next time the menu opens.
    gLabPcDialogDone = gLabListMenu->result;
    gLabListMenuLast = gLabListMenu->selector.current;
    FreeRecord(gLabListMenu);
}

// Only ones are written, so the flags must start at zero. An egg that holds nothing loses type
// grouping, use, hold, take, swap and read mail, and keeps species grouping, move and check.
void DisableOptions(LabListMenu& m, const MonRecord& mon, bool egg) {
    std::uint8_t* off = m.disabled;
    const bool holds = mon.heldItem != 0;
    if (mon.species == kNoMovesSpecies) {
        off[LAB_MENU_GROUP_SPECIES] = off[LAB_MENU_GROUP_TYPES] = 1;
        off[LAB_MENU_USE_ITEM] = off[LAB_MENU_HOLD_ITEM] = 1;
        // Unlike an egg, a species 252 record that holds an item can still have it taken or
        // swapped.
        if (!holds) {
            off[LAB_MENU_TAKE_ITEM] = off[LAB_MENU_SWAP_ITEMS] = 1;
        }
    } else {
        if (!holds || egg) {
            off[LAB_MENU_TAKE_ITEM] = off[LAB_MENU_SWAP_ITEMS] = 1;
        }
        if (egg) {
            off[LAB_MENU_GROUP_TYPES] = off[LAB_MENU_USE_ITEM] = off[LAB_MENU_HOLD_ITEM] = 1;
        }
    }
    // This test looks at the item alone, so mail held by an egg or by species 252 can still be
    // read.
    if (!holds || Item_IsMail(mon.heldItem) == 0) {
        off[LAB_MENU_READ_MAIL] = 1;
    }
}

// ---- 3. Swap items ------------------------------------------------------------------------------

void SwapDraw() {
    if (gLabSwapItems == nullptr) {
        return;
    }
    LabLib_DrawSeparator(178, 179, 204);
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    Text_Print(178, 157, "%s", LabPc_Message(kTexts, 72));
    Text_Print(182, 189, "%s", gLabSwapItems->text);
    Text_End();
}

void SwapOpened() {
    LabLib_ResetKeyRepeat();
    // From here the list picks the partner, and LabSwapItems_Finish receives the outcome.
    gLabListMode = LAB_LIST_SWAP_PARTNER;
    // The list takes the input while the panel stays on screen.
    gLabPcDialogDone = 1;
}

void SwapClosed() {
    if (gLabSwapItems == nullptr) {
        return;
    }
    // When a swap has started, LabSwapItems_Finish has already put the list back to browsing.
    // Otherwise this turns partner or cancelled mode back into browsing.
    if (gLabSwapItems->started == 0) {
        LabLib_ResetKeyRepeat();
        gLabListMode = LAB_LIST_BROWSE;
    }
    FreeRecord(gLabSwapItems);
}

// ---- 4. Read mail -------------------------------------------------------------------------------

void ReadMailInput() {
    if (gLabReadMail != nullptr && (Pressed() & (kA | kB)) != 0) {
        LabLib_CloseWidget(gLabReadMail->slot, 0);
        gLabPcScreenFocus = 1;
    }
}

void ReadMailDraw() {
    if (gLabReadMail == nullptr) {
        return;
    }
    const LabReadMailPanel& r = *gLabReadMail;
    LabLib_DrawSeparator(210, 257, 332);
    Text_Begin();
    LabLib_SetTextColor(kPcText);
    Text_SetFont(4, 1);
    Text_Print(210, 235, "%s", r.title);
    // A creature without a mail record still gets the title and separator, with no text below.
    if (r.mail != nullptr) {
        // The author runs up to the ID's offset; the extra zero byte ends a name that fills the
        // field.
        char author[LAB_MAIL_ID_AT - LAB_MAIL_AUTHOR_AT + 1] = {};
        std::memcpy(author, r.mail->bytes + LAB_MAIL_AUTHOR_AT, sizeof author - 1);
        if (author[0] != '\0') {
            std::uint16_t id = 0;
            // Copied bytewise because the ID sits at a byte offset that need not be aligned. It
            // prints with five digits, so 123 shows as 00123.
            std::memcpy(&id, r.mail->bytes + LAB_MAIL_ID_AT, sizeof id);
            Text_Print(280, 321, "%s", author);
            Text_Print(365, 321, "%s", LabPc_Message(13, 9));
            Text_SetFont(4, 0);
            Text_Print(400, 321, "%05d", id);
        }
        char message[LAB_MAIL_LANGUAGE_AT + 1] = {};
        std::memcpy(message, r.mail->bytes, LAB_MAIL_LANGUAGE_AT);
        Text_SetFont(8, 1);
        Text_SetLineHeight(26);
        // The flag is set for the message alone and cleared straight after, so it does not carry
        // over into later text.
        Text_SetModeFlags(1);
        Text_PrintAligned(376, 267, 1, "%s", message);
        Text_ClearModeFlags(1);
    }
    Text_End();
}

void ReadMailClosed() {
    LabLib_ResetKeyRepeat();
    gLabPcDialogDone = 1;
    FreeRecord(gLabReadMail);
}

} // namespace

extern "C" {

// ---- 1. The menu --------------------------------------------------------------------------------

void LabListMenu_Open(uint8_t species, int32_t y) {
    LabMonSlot* cur = gLabPcCurrentMon;
    if (cur == nullptr || gLabListMenu != nullptr) {
        return;
    }
    LabListMenu* m = MakeRecord<LabListMenu>("the creature menu");
    if (m == nullptr) {
        return;
    }
    gLabListMenu = m;
    const MonRecord& mon = cur->mon;
    const bool egg = LabLib_IsEgg(&mon) != 0;
    const bool noMoves = mon.species == kNoMovesSpecies;
    // From here on m->species is used rather than the argument, so an egg's label does not give
    // away what is inside.
    m->species = egg ? kEggSpecies : species;
    char name[32];
    Message_SetArgString(25, Species_CopyName(name, m->species));
    if (noMoves) {
        Expand(m->speciesLabel, sizeof m->speciesLabel, kTexts, 25);
    } else {
        // Holds what choosing the option will do, not the present state: if the species is already
        // grouped this is 0 and the label is message 26, otherwise 1 and message 25.
        m->speciesGroupOn = 1 - (LabList_IsSpeciesGrouped(m->species) != 0 ? 1 : 0);
        Expand(m->speciesLabel, sizeof m->speciesLabel, kTexts, m->speciesGroupOn != 0 ? 25 : 26);
    }
    m->labels[0] = m->speciesLabel;
    if (egg || noMoves) {
        m->labels[1] = LabPc_Message(kTexts, 27);
    } else {
        m->typeGroupOn =
            1 - (LabList_IsTypePairGrouped(Species_GetType1(m->species), Species_GetType2(m->species)) != 0 ? 1 : 0);
        m->labels[1] = LabPc_Message(kTexts, m->typeGroupOn != 0 ? 27 : 28);
    }
    // Message 28 is the second wording of option 1, so the later options are shifted by one:
    // option 2 takes message 29, option 3 message 30.
    for (std::int32_t i = 2; i < LAB_LIST_MENU_OPTIONS; ++i) {
        m->labels[i] = LabPc_Message(kTexts, 27 + i);
    }
    DisableOptions(*m, mon, egg);
    const LabOptionMask mask{1, m->disabled};
    LabLib_OptionInit(&m->selector, 0, m->labels, LAB_LIST_MENU_OPTIONS, 8, 1, 6, 15, 16, 13, 16, 2,
                      static_cast<std::int16_t>(gLabListMenuLast), &mask);
    m->slot = LabLib_PushWidget(&m->selector, LAB_WIDGET_MENU, 168, static_cast<std::int16_t>(y), 0, 1, 220, 220, 180,
                                MenuInput, MenuDraw, MenuOpened, MenuClosed, 0, 0);
    // The default for a menu that closes without CloseMenu: MenuClosed then reports it as done.
    m->result = 1;
    gLabPcDialogDone = 0;
}

// ---- 2. Check -----------------------------------------------------------------------------------

void LabMonCheck_Open(MonRecord* mon) {
    // HandOver has already cleared gLabPcDialogDone, and the second callback sets it before
    // MonInfo_Free. The third returns the focus with gLabPcSettle at 2, which holds off MenuInput
    // for the moment.
    MonInfo_Init();
    MonInfo_Open(
        0, mon, [] { gLabPcScreenFocus = 0; },
        [] {
            gLabPcDialogDone = 1;
            MonInfo_Free();
        },
        [] {
            gLabPcScreenFocus = 1;
            gLabPcSettle = 2;
        },
        MonInfo_SwapMovesAnim, 2, 0);
}

// ---- 3. Swap items ------------------------------------------------------------------------------

void LabSwapItems_Open(MonRecord* mon) {
    if (gLabSwapItems != nullptr) {
        return;
    }
    LabSwapItemsPanel* p = MakeRecord<LabSwapItemsPanel>("the held-item swap");
    if (p == nullptr) {
        // HandOver reads this 1 after the call and passes it on through the closing menu.
        gLabPcDialogDone = 1;
        return;
    }
    gLabSwapItems = p;
    p->slot = LabLib_PushWidget(p, LAB_WIDGET_SIZED, 167, 146, 0, 1, 220, 220, 180, LabLib_NoOp, SwapDraw, SwapOpened,
                                SwapClosed, 2, 0);
    SetSize(p->slot, 229, 129);
    if (p->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[p->slot].updateOn = 0;
    }
    // Arguments 26 and 27 are set before the text is expanded. That happens once, so SwapDraw
    // keeps showing the names as they were when the panel opened.
    SetNickname(26, *mon);
    const char* item = Item_GetName(mon->heldItem);
    Message_SetArgString(27, item != nullptr ? item : "");
    Expand(p->text, sizeof p->text, kTexts, 73);
    gLabPcDialogDone = 0;
    gLabListView = 3;
}

// Takes over the request. Without a panel it is freed at once; with one it becomes the animation's
// payload. A null request means the choice was cancelled.
void LabSwapItems_Finish(LabSwapRequest* request) {
    if (gLabSwapItems == nullptr) {
        Pool_FreeSystem(request);
        return;
    }
    // The started flag is written after this call and read by SwapClosed, so the closing callback
    // has to run later than this function.
    LabLib_CloseWidget(gLabSwapItems->slot, 0);
    if (request == nullptr) {
        gLabListMode = LAB_LIST_SWAP_CANCELLED;
        gLabSwapItems->started = 0;
        return;
    }
    // The request is the animation's payload and goes back to the pool with it.
    gLabTransition.framesLeft = 0;
    gLabTransition.target = request;
    Sound_PlayCue(93);
    Sound_PlayCue(99);
    LabListAnim_SwapItems();
    // The dialog counts as unfinished again while the swap animation plays.
    gLabPcDialogDone = 0;
    gLabListMode = LAB_LIST_BROWSE;
    gLabSwapItems->started = 1;
}

// ---- 4. Read mail -------------------------------------------------------------------------------

void LabReadMail_Open(uint8_t itemId) {
    if (gLabReadMail != nullptr) {
        return;
    }
    LabReadMailPanel* r = MakeRecord<LabReadMailPanel>("the mail reader");
    if (r == nullptr) {
        gLabPcDialogDone = 1;
        return;
    }
    gLabReadMail = r;
    // The mail comes from the current creature; itemId serves only for the title. The panel
    // borrows this pointer, and ReadMailClosed frees just the panel's record.
    r->mail = LabMonSlot_GetMail(gLabPcCurrentMon);
    const char* item = Item_GetName(itemId);
    Message_SetArgString(24, item != nullptr ? item : "");
    Expand(r->title, sizeof r->title, kTexts, 117);
    r->slot = LabLib_PushWidget(r, LAB_WIDGET_SIZED, 199, 224, 0, 1, 220, 220, 180, ReadMailInput, ReadMailDraw,
                                [] { gLabPcScreenFocus = 0; }, ReadMailClosed, 2, 0);
    SetSize(r->slot, 357, 129);
    gLabPcDialogDone = 0;
}

// Forgets the pointers without freeing the records or closing their widgets.
void LabListMenu_ResetForTests(void) {
    gLabListMenu = nullptr;
    gLabSwapItems = nullptr;
    gLabReadMail = nullptr;
}

} // extern "C"
