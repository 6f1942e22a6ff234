// The front screen's gift item dialog and the saving steps the gift dialogs share.

#include "game/fragments/lab_front/LabFrontDialogs.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::uint16_t kDpad = 0x0F00;
constexpr std::int32_t kGroup = 30;
constexpr std::uint8_t kNoStatus = LAB_MESSAGE_BOX_HIDDEN;
// Frames a failed write waits for the cartridge to be pulled out before it is tried again as it is.
constexpr std::uint8_t kRetryFrames = 240;

std::int32_t CardPort() {
    return gLabCartridgeCard.port;
}

std::int32_t StepCheckSame() {
    const LabStorageCartlink* cartlink = LabStorage_Cartlink();
    return cartlink->stepCheckSame != nullptr ? cartlink->stepCheckSame(CardPort()) : Cartlink_StepCheckSame(CardPort());
}

const char* Text(std::int32_t index) {
    const char* text = Message_Get(kGroup, index);
    return text != nullptr ? text : "";
}

std::int32_t Lines(const char* text) {
    std::int32_t n = 1;
    for (const char* c = text; *c != '\0'; ++c) {
        n += *c == '\n' ? 1 : 0;
    }
    return n;
}

const char* ItemName(std::uint8_t item) {
    const char* name = Item_GetName(item);
    return name != nullptr ? name : "";
}

} // namespace

LabFrontItemDialog* gLabFrontItemDialog;

namespace Game::LabFrontSaving {

// Phase 2 of a dialog: watching the cartridge, counting down, and the write; true once written.
bool Step(LabFrontWrite& w, bool (*store)()) {
    if (w.checkState == 1) {
        switch (StepCheckSame()) {
        case 1:
            w.status = 1;
            break;
        case 2:
            w.checkState = 2;
            w.countdown = 3;
            w.status = 0;
            break;
        case 3:
            w.status = 3;
            break;
        default:
            // Nothing has happened since the failure (the cartridge has not left): a write the
            // disk refused (the game's save or the cartridge's battery save) is tried again after a
            // pause, since a cartridge behind a file is never pulled out and put back.
            if (w.status == 2 && ++w.countdown >= kRetryFrames) {
                w.checkState = 0;
                w.countdown = 0;
            }
            break;
        }
    }
    if (w.checkState == 2) {
        --w.countdown;
        if (w.countdown == 1) {
            Sound_PlayCue(330);
        }
        if (w.countdown == 0) {
            w.checkState = 0;
        }
    }
    if (w.checkState != 0) {
        return false;
    }
    if (store()) {
        Sound_PlayCue(17);
        w.status = kNoStatus;
        return true;
    }
    w.checkState = 1;
    w.countdown = 0;
    Sound_PlayCue(5);
    w.status = 2;
    switch (StepCheckSame()) {
    case 3:
        w.status = 3;
        break;
    case 1:
        w.status = 1;
        break;
    default:
        break;
    }
    return false;
}

// Confirming: any of A, B or a direction goes on to the saving text.
bool Confirmed(LabFrontWrite& w, std::uint16_t pressed) {
    if ((pressed & (kA | kB | kDpad)) == 0) {
        return false;
    }
    Sound_PlayCue(330);
    w.confirming = 0;
    w.phase = 1;
    return true;
}

void ShowStatus(const LabFrontWrite& w) {
    gLabMessageBox.mode = w.status;
    if (w.status != kNoStatus) {
        gLabMessageBox.number = static_cast<std::uint8_t>(CardPort());
    }
}

void PrintCentred(std::int32_t x, std::int32_t middle, const char* text) {
    Text_SetLineHeight(26);
    Text_PrintAligned(x, middle - (Lines(text) * 26 - 6) / 2, 1, "%s", text);
}

void Start(LabFrontWrite& w) {
    w = LabFrontWrite{};
    w.pending = 1;
    w.status = kNoStatus;
}

} // namespace Game::LabFrontSaving

namespace {

bool StoreItemOnce() {
    return LabFront_StoreItem() != 0;
}

} // namespace

extern "C" {

int32_t LabFront_OpenItemDialog(uint8_t item) {
    auto* d = static_cast<LabFrontItemDialog*>(Pool_AllocSystem(sizeof(LabFrontItemDialog)));
    if (d == nullptr) {
        return 0;
    }
    std::memset(d, 0, sizeof *d);
    d->item = item;
    Message_SetArgString(42, ItemName(item));
    Message_Expand(d->textA, sizeof d->textA, kGroup, 16);
    Message_SetArgString(21, gLabCartridgeCard.trainerName);
    Message_Expand(d->textB, sizeof d->textB, kGroup, 18);
    d->labels[0] = Text(17);
    d->labels[1] = d->textB;
    d->labels[2] = Text(19);
    LabOptionMask mask{0, d->disabled};
    std::int16_t current = -1;
    for (std::uint32_t place = 0; place < 3; ++place) {
        if (LabStorage_GetRoom(item, 1, place) == 0) {
            d->disabled[place] = 1;
            mask.inUse = 1;
        } else if (current < 0) {
            current = static_cast<std::int16_t>(place);
        }
    }
    if (current < 0) {
        Pool_FreeSystem(d);
        return 0;
    }
    LabLib_OptionInit(&d->selector, 0, d->labels, 3, 8, 1, 6, 0, 0, 0, 0, 0, current, &mask);
    const std::uint8_t slot =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 80, 140, 0, LAB_STYLE_ROUNDED, 255, 255, 255,
                          LabFront_ItemDialogUpdate, LabFront_ItemDialogDraw, LabFront_ItemDialogOpened,
                          LabFront_ItemDialogClosed, 0, 0);
    if (slot >= LAB_WIDGET_SLOTS) {
        // Every window is busy: nothing opens and the screen refuses the gift.
        Pool_FreeSystem(d);
        return 0;
    }
    d->slot = &gLabWidgets[slot];
    d->slot->target.w = 479;
    d->slot->target.h = 146;
    gLabInputEnabled = 0;
    Game::LabFrontSaving::Start(d->write);
    gLabFrontItemDialog = d;
    return 1;
}

void LabFront_ItemDialogOpened(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPanelsShown = 0;
}

void LabFront_ItemDialogClosed(void) {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabInputEnabled = 1;
    Pool_FreeSystem(gLabFrontItemDialog);
    gLabFrontItemDialog = nullptr;
}

void LabFront_CloseItemDialog(void) {
    LabLib_CloseWidget(gLabFrontItemDialog->slot->index, 0);
    gLabPanelsShown = 1;
}

void LabFront_ItemDialogUpdate(void) {
    LabFrontItemDialog* d = gLabFrontItemDialog;
    if (d == nullptr) {
        return;
    }
    LabFrontWrite& w = d->write;
    const std::uint16_t pressed = PadStatePtrs[0]->pressed;
    if (w.phase == 0) {
        if (w.confirming != 0) {
            Game::LabFrontSaving::Confirmed(w, pressed);
        } else if ((pressed & kB) != 0) {
            Sound_PlayCue(3);
            LabFront_CloseItemDialog();
        } else if ((pressed & kA) != 0) {
            Sound_PlayCue(333);
            w.confirming = 1;
        } else {
            LabLib_CycleOption(&d->selector.current, 3, &d->selector.mask);
        }
    } else if (w.phase == 1) {
        w.phase = 2;
    } else if (Game::LabFrontSaving::Step(w, StoreItemOnce)) {
        LabFront_CloseItemDialog();
    }
    Game::LabFrontSaving::ShowStatus(w);
}

int32_t LabFront_StoreItem(void) {
    LabFrontItemDialog* d = gLabFrontItemDialog;
    LabFrontWrite& w = d->write;
    const LabStorageCartlink* cartlink = LabStorage_Cartlink();
    const std::uint32_t place = static_cast<std::uint32_t>(d->selector.current);
    const bool first = w.pending != 0;
    if (first) {
        LabStorage_AddItem(d->item, place);
    }
    // Every attempt writes what is still owed: a list whose record could not be opened stays
    // marked, a bank the flash refused stays dirty.
    LabStorage_SaveChanged();
    bool stored = LabStorage_HasUnsavedItems() == 0;
    if (stored && place == 2) {
        Save_SealBank(3);
        stored = Save_WriteBankReported(3) >= 0;
    } else if (stored) {
        // The cartridge writes its waiting gift apart from its lists: the list that takes the item
        // is written while the gift still waits.
        stored = cartlink->storeAll(CardPort()) != 0;
    }
    if (stored) {
        // The cartridge gives the item up only once the place that takes it holds it on disk.
        Cartlink_SetGiftItem(CardPort(), 0);
        stored = cartlink->storeAll(CardPort()) != 0;
    }
    if (!first) {
        cartlink->powerOff(CardPort());
    }
    if (!stored) {
        w.pending = 0;
        return 0;
    }
    cartlink->storeIdentity(CardPort());
    LabFront_ClearTakenGift();
    return 1;
}

void LabFront_ItemDialogDraw(void) {
    const LabFrontItemDialog* d = gLabFrontItemDialog;
    if (d == nullptr) {
        return;
    }
    Text_Begin();
    Text_SetFont(8, 1);
    if (d->write.phase != 0) {
        Text_PrintAligned(319, 203, 1, "%s", Text(27));
    } else if (d->write.confirming != 0) {
        char line[256];
        Message_SetArgString(42, ItemName(d->item));
        Message_SetArgString(74, d->labels[d->selector.current]);
        if (Message_Expand(line, sizeof line, kGroup, 20) != nullptr) {
            Game::LabFrontSaving::PrintCentred(319, 213, line);
        }
    } else {
        Text_Print(101, 157, "%s", d->textA);
        LabLib_DrawOptions(139, 197, 0, d->labels, 3, 6, &d->selector.mask);
    }
    Text_End();
    if (d->write.phase == 0 && d->write.confirming == 0) {
        UiCursor_DrawBobbing(101, 197 + 26 * d->selector.current);
    }
}

} // extern "C"
