#pragma once

/* The front screen's gift dialogs: where a gift goes, the confirmation, and the write to the Lab
 * storage, the game save and the cartridge, retried while the cartridge is missing or changed. Game
 * thread only, inside the Lab widgets' update and draw. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The saving steps both dialogs share. */
typedef struct LabFrontWrite {
    uint32_t confirming;
    /* The gift has not gone into storage yet (cleared after the first failed attempt). */
    uint32_t pending;
    /* 0 choosing, 1 one frame before saving, 2 saving. */
    uint8_t phase;
    /* 0 ready to write, 1 checking the cartridge, 2 counting down. */
    uint8_t checkState;
    uint8_t countdown;
    /* The message box's mode, 255 none. */
    uint8_t status;
} LabFrontWrite;

typedef struct LabFrontItemDialog {
    LabWidgetSlot* slot;
    LabOptionSelector selector;
    char textA[64];
    char textB[64];
    const char* labels[3];
    uint8_t disabled[3];
    uint8_t item;
    LabFrontWrite write;
} LabFrontItemDialog;

/* Null while no item dialog is open. */
extern LabFrontItemDialog* gLabFrontItemDialog;

void LabFront_ItemDialogUpdate(void);
void LabFront_ItemDialogDraw(void);
void LabFront_ItemDialogOpened(void);
void LabFront_ItemDialogClosed(void);
/* One write attempt of the gift item. */
int32_t LabFront_StoreItem(void);
void LabFront_CloseItemDialog(void);

#ifdef __cplusplus
}
#endif
