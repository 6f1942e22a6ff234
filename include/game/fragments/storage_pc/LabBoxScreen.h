#pragma once

/* The storage PC's box arrange screen: the cartridge's boxes in the left pane, the game save's in
 * the right, and five commands on whole boxes (view, move the creatures into an empty box of the
 * other pane, reorder, swap with a box of the other pane, name). A box's own name travels with its
 * contents when the player agrees; default names stay with their positions. Game thread only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcPrompts.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_BOX_SCREEN_ROWS 9

enum {
    LAB_BOX_VIEW_COMMAND = 0,
    LAB_BOX_MOVE = 1,
    LAB_BOX_REORDER = 2,
    LAB_BOX_SWAP = 3,
    LAB_BOX_NAME = 4,
};

typedef struct LabBoxScreen {
    uint8_t side;
    uint32_t menuFocus;
    int16_t command;
    LabList paneList[2];
    uint8_t blocked;
    int16_t arrangeIndex;
    LabTween pulse;
    int32_t dimmed;
    MemPool* pool;
} LabBoxScreen;

typedef struct LabBoxConfirm {
    uint8_t slot;
    LabPcPromptBlock block;
    const char* labels[2];
    uint32_t cancelled;
} LabBoxConfirm;

typedef struct LabBoxNaming {
    uint8_t slot;
    char name[64];
} LabBoxNaming;

extern LabBoxScreen* gLabBoxScreen;
/* Set while the yes/no confirmation is open. */
extern int32_t gLabBoxConfirmOpen;
extern LabBoxConfirm* gLabBoxConfirm;
extern LabBoxNaming* gLabBoxNaming;

void LabBoxScreen_Init(void);
void LabBoxScreen_OnExit(void);
void LabBoxScreen_Update(void);
void LabBoxScreen_Draw(void);
/* The bytes of the screen's pool for the storage it loads, on this host. */
uint32_t LabBoxScreen_PoolBytes(void);
/* The box at a pane's cursor (pane 0 the cartridge's, 1 the game save's). */
LabMonBox* LabBoxScreen_BoxAt(uint32_t pane, int32_t index);
int32_t LabBoxScreen_CheckTransfer(const LabMonBox* box);
/* Into out (64 bytes). */
void LabBoxScreen_DefaultName(const LabMonBox* box, char* out);
int32_t LabBoxScreen_HasCustomName(const LabMonBox* box);
void LabBoxScreen_StartOperation(int32_t withNames, const char* newName);
int32_t LabBoxScreen_IsRowMarked(uint32_t pane, int32_t row);
void LabBoxScreen_OpenConfirm(const char* text);
void LabBoxScreen_OpenNaming(void);

#ifdef __cplusplus
}
#endif
