#pragma once

/* Where an item goes back to when a mail is erased or a creature's held item makes way for mail:
 * the bag, the cartridge's PC or the game save's item box, the full ones disabled. Game thread
 * only. */

#include "game/fragments/storage_pc/LabPcPrompts.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The prompt block of the choice. */
typedef struct LabStoreChoice {
    LabPcPromptBlock block;
    const char* labels[3];
    uint8_t disabled[3];
    char text[128];
    uint8_t item;
} LabStoreChoice;

typedef struct LabItemReturn {
    uint8_t slot;
    LabStoreChoice choice;
    uint32_t cancelled;
} LabItemReturn;

/* The record of the held-item panel before mail is given. */
typedef struct LabMailStoreHeld {
    uint8_t promptSlot;
    uint8_t listSlot;
    LabOptionSelector prompt;
    const char* promptLabel;
    char promptText[256];
    LabStoreChoice choice;
    uint32_t cancelled;
} LabMailStoreHeld;

extern LabItemReturn* gLabItemReturn;
extern LabMailStoreHeld* gLabMailStoreHeld;

/* 1, or 0 when no destination has room (the message says so). */
int32_t LabPc_InitStoreChoice(LabStoreChoice* choice, uint8_t item);
void LabItemReturn_Open(uint8_t item);
void LabItemReturn_Step(void);
void LabItemReturn_Draw(void);
void LabItemReturn_Opened(void);
void LabItemReturn_Closed(void);
void LabItemReturn_StoreOpened(void);
void LabItemReturn_StoreClosed(void);

#ifdef __cplusplus
}
#endif
