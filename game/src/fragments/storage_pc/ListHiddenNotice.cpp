// The creature list's notice of a creature that left the grouped list.

#include "game/fragments/storage_pc/ListHiddenNotice.h"

#include "game/core/Pads.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabListModel.h"
#include "game/fragments/storage_pc/LabMailWriter.h"
#include "game/fragments/storage_pc/LabPcAnimations.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Shows the notice that explains why a creature is no longer in the list, using the reason code
// left in gLabListState. ListHiddenNotice_AfterMessage rebuilds the list and then either shows the
// notice or ends the dialog. ListHiddenNotice_Show allocates one record, expands the text into it
// and pushes a menu widget that points at it. The widget's callbacks take no argument and reach
// the record through gListHiddenNotice, so that pointer has to stay set until HiddenClosed frees
// the record.
ListHiddenNotice* gListHiddenNotice;
// Three bytes for each source, written in order into a COL1 tag ahead of a fixed 255.
uint8_t gLabSourceColours[3][3];

} // extern "C"

namespace {

constexpr std::int32_t kTexts = 37;
constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;

// A name placed inside a colour tag must not open tags of its own: its markup characters go.
void CopyPlain(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    // Stopping one short of size leaves room for the terminator, so size must be at least 1: with
    // size 4, ABCDE comes out as ABC. A null text gives an empty string.
    for (; text != nullptr && *text != '\0' && n + 1 < size; ++text) {
        if (*text != '<' && *text != '>') {
            out[n++] = *text;
        }
    }
    out[n] = '\0';
}

// slot may be null: only the transfer case reads it, and there null picks the same text as a
// species of 152 or more.
std::int32_t MessageFor(std::uint16_t reason, const LabMonSlot* slot) {
    switch (reason) {
    case LAB_GROUP_LEVEL:
        return 119;
    case LAB_GROUP_MOVES:
        return 120;
    case LAB_GROUP_TYPE:
    case LAB_GROUP_TYPE_PAIR:
        return 121;
    case LAB_GROUP_SPECIES:
        return 122;
    case LAB_GROUP_CUP:
        return 123;
    case LAB_GROUP_TRANSFER:
        switch (gLabListState.filter.transferClass) {
        case 0:
            return 124;
        case 1:
            return slot != nullptr && slot->mon.species < 152 ? 126 : 125;
        default:
            return 127;
        }
    case LAB_GROUP_MAIL:
        return 128;
    case LAB_HIDDEN_NOT_LISTED:
        return 118;
    default:
        return 129;
    }
}

void HiddenInput() {
    // The record is not freed here, because the widget still points into it; HiddenClosed does
    // that once the widget is gone.
    if ((PadStatePtrs[0]->pressed & (kA | kB)) != 0 && gListHiddenNotice != nullptr) {
        LabLib_CloseWidget(gListHiddenNotice->slot, 0);
        gLabPcScreenFocus = 1;
    }
}

void HiddenClosed() {
    Pool_FreeSystem(gListHiddenNotice);
    gListHiddenNotice = nullptr;
    // On this path gLabPcDialogDone is left at 0, since another dialog follows this one.
    if (gLabPcHeldMailNotice != 0) {
        LabMailCapacity_Show(380, 287);
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
}

} // namespace

extern "C" {

// out must hold LIST_HIDDEN_LABEL_BYTES. A source of 3 or more takes the colour and name of source
// 0, and the names are messages 9 to 11. The party gets no number; elsewhere box counts from 0, so
// box 0 is shown as 1.
void ListHiddenNotice_Label(char* out, uint32_t source, uint32_t box) {
    const std::uint8_t* c = gLabSourceColours[source < 3 ? source : 0];
    char name[LIST_HIDDEN_LABEL_BYTES];
    CopyPlain(name, sizeof name, LabPc_Message(kTexts, 9 + static_cast<std::int32_t>(source < 3 ? source : 0)));
    if (source == LAB_SOURCE_PARTY) {
        std::snprintf(out, LIST_HIDDEN_LABEL_BYTES, "<COL1,PUSH,%d,%d,%d,255>%s<COL1,POP>", c[0], c[1], c[2], name);
    } else {
        std::snprintf(out, LIST_HIDDEN_LABEL_BYTES, "<COL1,PUSH,%d,%d,%d,255>%s %u<COL1,POP>", c[0], c[1], c[2], name,
                      box + 1);
    }
}

void ListHiddenNotice_AfterMessage(void) {
    LabMonSlot* slot = gLabPcCurrentMon;
    // The notice needs both a zero from the rebuild and a current creature; otherwise the dialog
    // ends here with the same three steps as in HiddenClosed.
    if (LabList_Rebuild() == 0 && slot != nullptr) {
        ListHiddenNotice_Show(reinterpret_cast<const char*>(slot->mon.nickname));
    } else {
        Pad_SetRepeatSource(PadStatePtrs[0]);
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    }
}

void ListHiddenNotice_Show(const char* name) {
    const std::uint16_t reason = gLabListState.hiddenReason;
    if (reason == 0) {
        return;
    }
    auto* n = static_cast<ListHiddenNotice*>(Pool_AllocSystem(sizeof(ListHiddenNotice)));
    if (n == nullptr) {
        std::fprintf(stderr, "[storage] no room for the out-of-view notice\n");
        return;
    }
    std::memset(n, 0, sizeof *n);
    gListHiddenNotice = n;
    const LabMonSlot* slot = gLabPcCurrentMon;
    Message_SetArgString(26, name != nullptr ? name : "");
    if (reason == LAB_GROUP_LEVEL && slot != nullptr) {
        // A creature that reached level 20 puts 19 in slot 2 and 20 in slot 3.
        Message_SetArgNumber(2, slot->mon.level - 1);
        Message_SetArgNumber(3, slot->mon.level);
    } else if (reason == LAB_GROUP_SPECIES && slot != nullptr) {
        Message_SetArgString(27, Species_GetName(slot->mon.species));
        Message_SetArgString(28, Species_GetName(gLabListState.filter.species));
    } else if (reason == LAB_HIDDEN_NOT_LISTED) {
        // The previous place is the relocation's, whose end callback runs before its record goes.
        const auto* moved = gLabTransition.kind == 1 ? static_cast<const LabRelocateTransfer*>(gLabTransition.target)
                                                     : nullptr;
        // The record was zeroed, so a place that cannot be found stays an empty text.
        if (moved != nullptr) {
            ListHiddenNotice_Label(n->places[0], moved->source, moved->box);
        }
        if (slot != nullptr && slot->box != nullptr && slot->box->source != nullptr) {
            ListHiddenNotice_Label(n->places[1], slot->box->source->index, LabMonBox_IndexInSource(slot->box));
        }
        Message_SetArgString(37, n->places[0]);
        Message_SetArgString(40, n->places[1]);
    }
    // The arguments must be set before this, as the expansion reads them.
    Message_Expand(n->text, sizeof n->text, kTexts, MessageFor(reason, slot));
    n->label = n->text;
    LabLib_OptionInit(&n->selector, 0, &n->label, 1, 8, 1, 6, 15, 18, 13, 16, 0, 0, nullptr);
    // The draw callback reads the global record, so gListHiddenNotice is set before the widget is
    // pushed.
    n->slot = LabLib_PushWidget(&n->selector, LAB_WIDGET_MENU, 380, 287, 4, 1, 255, 170, 140, HiddenInput,
                                [] { PanelText_Draw(&gListHiddenNotice->selector); }, [] { gLabPcScreenFocus = 0; },
                                HiddenClosed, 0, 0);
    gLabPcDialogDone = 0;
    // Clearing the reason keeps the same departure from being announced twice.
    gLabListState.hiddenReason = 0;
}

} // extern "C"
