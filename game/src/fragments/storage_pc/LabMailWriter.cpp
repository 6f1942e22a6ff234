// Writing a mail, the holding notice and the mail capacity notice.

#include "game/fragments/storage_pc/LabMailWriter.h"

#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/save/SaveEntries.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Lets the player write a mail for the current creature, turns the typed text into a full mail
// record and then shows one or two notices. LabMailWrite_Open sets up a single writer, reached
// through its global, and hands the record's bytes to the text entry as its buffer. Closing the
// writer's widget leads to WriterFinish, which completes the record, gives the item and files the
// mail. The holding notice opened there checks gLabPcHeldMailNotice as it closes and passes on to
// the capacity notice when a held-mail entry was taken. gLabPcDialogDone drops to 0 on opening and
// returns to 1 when no follow-up is due.
LabMailWriter* gLabMailWriter;
LabHoldNotice* gLabHoldNotice;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kTexts = 31;

static_assert(sizeof(MailGameForm) == LAB_MAIL_BYTES && offsetof(MailGameForm, languageMark) == LAB_MAIL_LANGUAGE_AT,
              "a mail record in the game's form");

// The text entry gets this as its done callback. It leaves the record alone: the real work is in
// WriterFinish, the widget's close callback.
void WriterDone() {
    if (gLabMailWriter != nullptr) {
        LabLib_CloseWidget(gLabMailWriter->slot, 0);
    }
    gLabPcScreenFocus = 1;
}

// The record into the list that belongs to the creature's place.
void File(LabMonSlot* slot, const LabMailRecord& mail) {
    const LabMonBox* box = slot->box;
    // A creature without a box or source gets LAB_MON_SOURCES, which stands for no source and
    // matches neither branch. Like a creature in a cartridge box, it has nothing filed.
    const std::uint32_t source = box != nullptr && box->source != nullptr ? box->source->index : LAB_MON_SOURCES;
    if (source == LAB_SOURCE_SAVE_BOXES) {
        LabMailList& list = gLabMailLists[LAB_MAIL_HELD];
        const std::uint32_t n = LabMail_FirstFreeHeld();
        // The chooser offers only creatures that can take mail; a full list keeps the mail unfiled.
        if (n >= LAB_HELD_MAIL_ENTRIES || list.entries == nullptr || n >= list.capacity) {
            std::fprintf(stderr, "[storage] no free held-mail entry: the mail is not filed\n");
            return;
        }
        // The number is the entry index plus one, which keeps 0 free for a creature without a held
        // entry. With n = 4 the creature stores 5, while the used flag and the record go to index
        // 4.
        slot->mon.mailNumber = static_cast<std::uint8_t>(n + 1);
        gLabMailUsed[n] = 1;
        gLabPcHeldMailNotice = 1;
        list.entries[n] = mail;
        list.changed = 1;
    } else if (source == LAB_SOURCE_PARTY) {
        LabMailList& list = gLabMailLists[LAB_MAIL_PARTY];
        // Party mail goes to the entry at the creature's own position, so it needs no number.
        slot->mon.mailNumber = 0;
        if (list.entries != nullptr && slot->position < list.capacity) {
            list.entries[slot->position] = mail;
            list.changed = 1;
        }
    }
}

void WriterFinish() {
    LabMailWriter* w = gLabMailWriter;
    LabMonSlot* slot = gLabPcCurrentMon;
    if (w == nullptr) {
        return;
    }
    if (slot != nullptr && gLabPcItem != nullptr) {
        const std::uint8_t item = gLabPcItem[0];
        // The notice opens before the mail is filed but reads gLabPcHeldMailNotice only when the
        // player closes it, after File has had its chance to set the flag.
        LabHoldNotice_Show(w->style == 1 ? 320 : 380, w->style == 1 ? 240 : 287,
                           reinterpret_cast<const char*>(slot->mon.nickname), Item_GetName(item));
        MailGameForm form;
        // The form is a working copy that replaces the whole record at the end. Whatever the
        // encoder writes into w->mail in between survives only through message and messageEnd.
        std::memcpy(&form, w->mail.bytes, sizeof form);
        // The author's name field holds the whole trainer name.
        static_assert(sizeof form.author >= LAB_TRAINER_NAME_BYTES, "the author field");
        std::memset(form.author, 0, sizeof form.author);
        std::memcpy(form.author, gLabCartridgeCard.trainerName, LAB_TRAINER_NAME_BYTES);
        form.authorId = gLabCartridgeCard.trainerId;
        form.species = slot->mon.species;
        form.item = item;
        // The game text may fill every byte before the language mark; the encoded message is
        // bounded to the bytes before the author's name, its end marker included.
        char text[LAB_MAIL_LANGUAGE_AT + 1];
        // The typed text is copied out first because the encoder writes into the same record that
        // holds it.
        std::memcpy(text, w->mail.bytes, LAB_MAIL_LANGUAGE_AT);
        text[LAB_MAIL_LANGUAGE_AT] = '\0';
        Cartlink_EncodeField(w->mail.bytes + LAB_MAIL_ENCODED_AT, text, LAB_MAIL_ENCODED_BYTES);
        std::memcpy(form.message, w->mail.bytes + LAB_MAIL_ENCODED_AT, sizeof form.message);
        form.messageEnd = w->mail.bytes[LAB_MAIL_ENCODED_AT + LAB_MAIL_ENCODED_BYTES - 1];
        Mail_StampLanguage(&form);
        std::memcpy(w->mail.bytes, &form, sizeof form);
        LabMon_GiveItem(slot, gLabPcItem);
        File(slot, w->mail);
    }
    // This part also runs without a creature or an item, when nothing is given or filed. The text
    // entry closes before the record it was handed is freed.
    LabName_Close();
    Pool_FreeSystem(w);
    gLabMailWriter = nullptr;
}

void NoticeInput() {
    if ((PadStatePtrs[0]->pressed & (kA | kB)) != 0 && gLabHoldNotice != nullptr) {
        LabLib_CloseWidget(gLabHoldNotice->slot, 0);
        gLabPcScreenFocus = 1;
    }
}

void NoticeClosed() {
    // The global is cleared at once, while the local pointer still supplies the position for a
    // follow-up notice, so the memory goes back last. With a follow-up due, gLabPcDialogDone is
    // left alone here and its address goes to the message panel.
    LabHoldNotice* n = gLabHoldNotice;
    gLabHoldNotice = nullptr;
    if (gLabPcHeldMailNotice != 0) {
        LabMailCapacity_Show(n->x, n->y);
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
    Pool_FreeSystem(n);
}

} // namespace

extern "C" {

void LabMailWrite_Open(int32_t style) {
    auto* w = static_cast<LabMailWriter*>(Pool_AllocSystem(sizeof(LabMailWriter)));
    if (w == nullptr) {
        std::fprintf(stderr, "[storage] no room for the mail writer: it does not open\n");
        return;
    }
    std::memset(w, 0, sizeof *w);
    w->style = style;
    gLabMailWriter = w;
    // The global has to be set before this call, since WriterDone finds the writer through it and
    // nowhere else.
    LabName_Open(style, reinterpret_cast<char*>(w->mail.bytes), WriterDone);
    if (gLabNameEntry == nullptr) {
        // Without the text entry the writer could never be left: nothing opens.
        LabName_Close();
        Pool_FreeSystem(w);
        gLabMailWriter = nullptr;
        return;
    }
    w->slot = LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, LabName_PanelX(), LabName_PanelY(), 0, 1, 220, 220, 180,
                                LabName_Input, LabName_Draw,
                                [] {
                                    Pad_ResetRepeatTiming();
                                    gLabPcScreenFocus = 0;
                                },
                                WriterFinish, 0, 0);
    // A slot number at or past LAB_WIDGET_SLOTS would index outside gLabWidgets, so the target
    // size is set for a real slot only.
    if (w->slot < LAB_WIDGET_SLOTS) {
        gLabWidgets[w->slot].target.w = 385;
        gLabWidgets[w->slot].target.h = 348;
    }
    gLabPcDialogDone = 0;
}

void LabHoldNotice_Show(int16_t x, int16_t y, const char* name, const char* itemName) {
    auto* n = static_cast<LabHoldNotice*>(Pool_AllocSystem(sizeof(LabHoldNotice)));
    if (n == nullptr) {
        std::fprintf(stderr, "[storage] no room for the holding notice\n");
        return;
    }
    std::memset(n, 0, sizeof *n);
    gLabHoldNotice = n;
    n->x = x;
    n->y = y;
    Message_SetArgString(23, name != nullptr ? name : "");
    Message_SetArgString(24, itemName != nullptr ? itemName : "");
    Message_Expand(n->text, sizeof n->text, kTexts, 20);
    // The selector is given the address of label, so label and the text it points to live in the
    // notice and not on the stack.
    n->label = n->text;
    LabLib_OptionInit(&n->selector, 0, &n->label, 1, 8, 1, 6, 15, 18, 13, 16, 0, 0, nullptr);
    n->slot = LabLib_PushWidget(&n->selector, LAB_WIDGET_MENU, x, y, 4, 1, 219, 220, 180, NoticeInput,
                                [] { PanelText_Draw(&gLabHoldNotice->selector); }, [] { gLabPcScreenFocus = 0; },
                                NoticeClosed, 0, 0);
    gLabPcDialogDone = 0;
}

void LabMailCapacity_Show(int16_t x, int16_t y) {
    // The count has to be in argument 4 before the text is expanded. Clearing the flag at the end
    // keeps the next holding notice from leading here again without new held mail.
    Message_SetArgNumber(4, static_cast<std::int32_t>(LabMail_CountFree()));
    char text[MSG_PANEL_TEXT_BYTES];
    Message_Expand(text, sizeof text, kTexts, 19);
    MsgPanel_Open(text, x, y, 4, 220, 220, 180, 2, 0, &gLabPcDialogDone, &gLabPcScreenFocus, MsgPanel_OnOpenedDefault,
                  LabLib_NoOp);
    gLabPcHeldMailNotice = 0;
}

} // extern "C"
