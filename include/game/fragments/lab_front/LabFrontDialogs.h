#pragma once

/* The front screen's gift dialogs: where a gift goes, the confirmation, and the write to the Lab
 * storage, the game save and the cartridge, retried while the cartridge is missing or changed. Game
 * thread only, inside the Lab widgets' update and draw. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"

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
    /* Counting down: frames left before the write; checking: frames waited since a failure. */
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

typedef struct LabFrontCreatureDialog {
    /* The places window and the box-list window. */
    LabWidgetSlot* slots[2];
    /* List A the cartridge's boxes, list B the game's. */
    LabTwoListMenu boxes;
    char* boxNames[2];
    const char** boxLabels[2];
    uint8_t* boxDisabled[2];
    /* 1 choosing a place, 0 choosing a box. */
    uint32_t placeFocus;
    int16_t place;
    LabOptionMask placeMask;
    uint8_t placeDisabled[3];
    const char* labels[3];
    uint16_t highlightWidth;
    char text[64];
    /* 0 for species 83, 1 otherwise. */
    uint8_t giftIndex;
    uint8_t species;
    LabFrontWrite write;
} LabFrontCreatureDialog;

/* Null while no creature dialog is open. */
extern LabFrontCreatureDialog* gLabFrontCreatureDialog;
/* The gift creatures' storage slots, one per gift index. They outlive the dialog because the box
 * a gift went into keeps pointing at its slot until the screen's lists go. */
extern LabMonSlot gLabFrontGiftSlots[2];

void LabFront_CreatureDialogUpdate(void);
void LabFront_CreatureDialogDraw(void);
void LabFront_CreatureDialogOpened(void);
void LabFront_CreatureDialogClosed(void);
/* One write attempt of the gift creature. */
int32_t LabFront_StoreCreature(void);
/* Puts the gift's slot at the end of the storage entry. */
void LabFront_PlaceCreature(LabMonBox* entry);
void LabFront_BuildGiftCreature(void);
void LabFront_FreeCreatureDialog(void);
void LabFront_CloseCreatureDialog(void);

#ifdef __cplusplus
}

namespace Game::LabFrontSaving {
/* Phase 2 of a dialog: watching the cartridge, counting down, and the write; true once written. */
bool Step(LabFrontWrite& w, bool (*store)());
/* Confirming: any of A, B or a direction goes on to the saving text; whether it did. */
bool Confirmed(LabFrontWrite& w, uint16_t pressed);
/* The message box shows the status with the card's port. */
void ShowStatus(const LabFrontWrite& w);
void Start(LabFrontWrite& w);
/* A message of several lines centred on x in lines of 26, its block centred on middle. */
void PrintCentred(int32_t x, int32_t middle, const char* text);
} // namespace Game::LabFrontSaving
#endif
