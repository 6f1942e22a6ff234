// Where an item goes back to: the item return dialog and the held-item panel before mail is given.

#include "game/fragments/storage_pc/LabItemReturn.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabPcDialogs.h"
#include "game/fragments/storage_pc/LabPcMoves.h"
#include "game/fragments/storage_pc/LabPcScreen.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/fragments/storage_pc/LabSubScreens.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Points to the open dialog's block from just before its widget is pushed until
// LabItemReturn_Closed clears it. Step, Draw and Closed dereference it without a test, so it must
// be set whenever that widget exists.
LabItemReturn* gLabItemReturn;
LabMailStoreHeld* gLabMailStoreHeld;

} // extern "C"

namespace {

constexpr std::uint16_t kA = 0x8000;
constexpr std::uint16_t kB = 0x4000;
constexpr std::int32_t kTexts = 35;
constexpr std::int32_t kItemArg = 25;
constexpr std::int32_t kPlaceArg = 26;
constexpr std::int32_t kMailArg = 24;
// The held-item panel's slots.
constexpr std::uint8_t kPromptSlot = 4;
constexpr std::uint8_t kListSlot = 5;

std::uint16_t Pressed() {
    return PadStatePtrs[0]->pressed;
}

template <typename T>
T* Make() {
    auto* r = static_cast<T*>(Pool_AllocSystem(sizeof(T)));
    if (r == nullptr) {
        std::fprintf(stderr, "[storage] no room for the item return: it does not open\n");
        return nullptr;
    }
    // The zero fill matters: MailStoreHeld_Open does not write the cancelled flag itself, so the
    // flag starts at 0 only because of this line.
    std::memset(r, 0, sizeof(T));
    return r;
}

void Opened() {
    Pad_SetRepeatSource(PadStatePtrs[0]);
    gLabPcScreenFocus = 0;
}

// Input handler of the held-item panels. A wins when A and B are pressed together, whereas
// LabItemReturn_Step tests B first and cancels in that case.
void StoreHeldInput() {
    LabMailStoreHeld& h = *gLabMailStoreHeld;
    if ((Pressed() & (kA | kB)) != 0) {
        if ((Pressed() & kA) != 0) {
            LabMailScreen_PanelSound();
            // Rows 0..2 become destinations 2..4, the numbering that LabPc_IsItemDestinationFull
            // uses for the item lists; row 1 passes 3, for example.
            LabMon_TakeHeldItem(gLabPcCurrentMon, static_cast<std::uint32_t>(h.choice.block.current + 2));
        } else {
            Sound_PlayCue(72);
            h.cancelled = 1;
        }
        // Both panels close together. The cancelled flag has to be written before this point,
        // because LabItemReturn_StoreClosed reads it to choose between ending the dialog and going
        // on with the give.
        LabLib_CloseWidget(h.promptSlot, 0);
        LabLib_CloseWidget(h.listSlot, 0);
        gLabPcScreenFocus = 1;
    } else {
        LabLib_CycleOption(&h.choice.block.current, 3, &h.choice.block.mask);
    }
}

} // namespace

extern "C" {

// Fills in the three-row choice of destinations shared by both dialogs. It returns 1 when the
// choice is ready to be pushed. It returns 0 when all three destinations are full; a message panel
// has then been opened instead, and the caller must free its block and push nothing.
int32_t LabPc_InitStoreChoice(LabStoreChoice* choice, uint8_t item) {
    choice->item = item;
    std::memset(choice->disabled, 0, sizeof choice->disabled);
    bool any = false;
    for (std::uint32_t i = 0; i < 3; ++i) {
        choice->labels[i] = LabPc_Message(kTexts, 18 + static_cast<std::int32_t>(i));
        choice->disabled[i] = LabPc_IsItemDestinationFull(LAB_TAKE_TO_BAG + i, item) != 0 ? 1 : 0;
        any = any || choice->disabled[i] == 0;
    }
    if (!any) {
        MsgPanel_Open(LabPc_Message(kTexts, 16), 320, 240, 4, 255, 170, 140, 2, 0, &gLabPcDialogDone,
                      &gLabPcScreenFocus, MsgPanel_OnOpenedDefault, LabLib_NoOp);
        return 0;
    }
    LabPcPromptBlock& b = choice->block;
    std::memset(&b, 0, sizeof b);
    // The mask refers to the disabled array inside the same choice, so the choice must stay at its
    // address for as long as the prompt is in use.
    b.mask = LabOptionMask{1, choice->disabled};
    // The temporary selector serves just to find the starting row under the mask. Its current row
    // is copied and the rest is dropped.
    LabOptionSelector probe{};
    LabLib_OptionInit(&probe, 0, choice->labels, 3, 8, 1, 6, 0, 0, 0, 0, 0, 0, &b.mask);
    b.current = probe.current;
    b.cursorMode = 1;
    // The item name has to be set as an argument before the text is expanded, since the expansion
    // puts it into the sentence. Mail gets text 21 and other items text 22.
    Message_SetArgString(kItemArg, Item_GetName(item));
    Message_Expand(choice->text, sizeof choice->text, kTexts, Item_IsMail(item) != 0 ? 21 : 22);
    LabPrompt& p = b.prompt;
    // The prompt keeps pointers to the text and labels stored in the choice, not to locals of this
    // function.
    p.message = choice->text;
    p.messageFont = 4;
    p.messageSpacing = 1;
    p.choices = choice->labels;
    p.choiceCount = 3;
    p.choicesFont = 8;
    p.choicesSpacing = 1;
    p.choicesLineGap = 6;
    p.choicesAlignment = 1;
    return 1;
}

void LabItemReturn_Open(uint8_t item) {
    LabItemReturn* r = Make<LabItemReturn>();
    if (r == nullptr) {
        return;
    }
    if (LabPc_InitStoreChoice(&r->choice, item) == 0) {
        // The global pointer has not been set yet, so freeing the block here leaves nothing
        // pointing at it.
        Pool_FreeSystem(r);
        return;
    }
    // Set before the push, because the four callbacks handed to the widget reach the block through
    // this pointer.
    gLabItemReturn = r;
    r->slot = LabLib_PushWidget(&r->choice.block, LAB_WIDGET_PROMPT, 320, 240, 4, 1, 220, 220, 180,
                                LabItemReturn_Step, LabItemReturn_Draw, LabItemReturn_Opened, LabItemReturn_Closed,
                                0, 0);
    r->cancelled = 0;
    gLabPcDialogDone = 0;
    gLabPcPromptOpen = 1;
}

void LabItemReturn_Step(void) {
    LabItemReturn& r = *gLabItemReturn;
    LabStoreChoice& c = r.choice;
    if ((Pressed() & kB) != 0) {
        Sound_PlayCue(72);
        r.cancelled = 1;
    } else if ((Pressed() & kA) != 0) {
        Sound_PlayCue(93);
        // The row is passed as it stands, 0..2, because LabStorage_AddItem takes a list number;
        // the +2 offset belongs to the destination numbering.
        LabStorage_AddItem(c.item, static_cast<std::uint32_t>(c.block.current));
        if (Item_IsMail(c.item) != 0) {
            // For mail, the chosen destination's label is stored as message argument 26 while the
            // choice still exists; the block is freed once the widget has closed.
            Message_SetArgString(kPlaceArg, c.labels[c.block.current]);
        }
    } else {
        // Without A or B the cursor may move and the dialog stays open; the early return skips the
        // closing code below.
        LabLib_CycleOption(&c.block.current, 3, &c.block.mask);
        return;
    }
    LabLib_CloseWidget(r.slot, 0);
    gLabPcScreenFocus = 1;
}

void LabItemReturn_Draw(void) {
    LabPc_DrawPrompt(&gLabItemReturn->choice.block);
}

void LabItemReturn_Opened(void) {
    Opened();
}

void LabItemReturn_StoreOpened(void) {
    Opened();
}

void LabItemReturn_Closed(void) {
    LabItemReturn* r = gLabItemReturn;
    // The global is cleared first and the local pointer carries the block to the end, where it is
    // freed after its cancelled flag has been read.
    gLabItemReturn = nullptr;
    if (r->cancelled != 0) {
        LabLib_ResetKeyRepeat();
    } else {
        LabMailScreen_StartTransfer(18, 0);
    }
    gLabPcDialogDone = 1;
    gLabPcPromptOpen = 0;
    Pool_FreeSystem(r);
}

void LabItemReturn_StoreClosed(void) {
    LabMailStoreHeld* h = gLabMailStoreHeld;
    gLabMailStoreHeld = nullptr;
    if (h->cancelled != 0) {
        LabLib_ResetKeyRepeat();
        gLabPcDialogDone = 1;
    } else {
        // On this path gLabPcDialogDone is left at 0 here, so the caller's wait is not ended by
        // the closing of the panels. Cancelling sets it to 1 instead.
        LabMailScreen_StartGive();
    }
    gLabPcPromptOpen = 0;
    Pool_FreeSystem(h);
}

// Opens the two panels and returns the address of gLabPcDialogDone in each case, so the caller can
// wait on one flag. With no current creature or no memory the flag is already 1 on return.
int32_t* MailStoreHeld_Open(void) {
    gLabPcDialogDone = 0;
    LabMonSlot* slot = gLabPcCurrentMon;
    LabMailStoreHeld* h = slot != nullptr ? Make<LabMailStoreHeld>() : nullptr;
    if (h == nullptr) {
        gLabPcDialogDone = 1;
        return &gLabPcDialogDone;
    }
    if (LabPc_InitStoreChoice(&h->choice, slot->mon.heldItem) == 0) {
        Pool_FreeSystem(h);
        // The flag stays 0 here: the panel opened by LabPc_InitStoreChoice was given its address,
        // and the wait goes on behind that message.
        return &gLabPcDialogDone;
    }
    gLabMailStoreHeld = h;
    Message_SetArgString(kMailArg, gLabPcItem != nullptr ? Item_GetName(gLabPcItem[0]) : "");
    Message_Expand(h->promptText, sizeof h->promptText, kTexts, 23);
    // The selector takes an array of labels. This field acts as an array of one and lives in the
    // block, so it outlasts this function.
    h->promptLabel = h->promptText;
    LabLib_OptionInit(&h->prompt, 0, &h->promptLabel, 1, 8, 1, 6, 15, 18, 13, 16, 0, 0, nullptr);
    h->promptSlot = kPromptSlot;
    h->listSlot = kListSlot;
    // This panel carries the input, opened and closed callbacks for the pair. The choice panel
    // passes LabLib_NoOp for those three, so input is read once and the block is freed once.
    LabLib_PushWidgetAt(&h->prompt, LAB_WIDGET_MENU, 112, 208, 0, 1, 220, 220, 180, StoreHeldInput,
                        [] { PanelText_Draw(&gLabMailStoreHeld->prompt); }, LabItemReturn_StoreOpened,
                        LabItemReturn_StoreClosed, 0, 0, kPromptSlot);
    // The choice panel starts 5 pixels right of the prompt panel's target rectangle, so the prompt
    // has to be pushed first.
    const LabRect& prompt = gLabWidgets[kPromptSlot].target;
    LabLib_PushWidgetAt(&h->choice.block, LAB_WIDGET_PROMPT, static_cast<std::int16_t>(prompt.x + prompt.w + 5), 208,
                        0, 1, 220, 220, 180, LabLib_NoOp, [] { LabPc_DrawPrompt(&gLabMailStoreHeld->choice.block); },
                        LabLib_NoOp, LabLib_NoOp, 0, 0, kListSlot);
    gLabPcPromptOpen = 1;
    return &gLabPcDialogDone;
}

} // extern "C"
