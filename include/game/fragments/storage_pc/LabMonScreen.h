#pragma once

/* The storage PC's creature arrange screen: two panes, each showing the cartridge's party, one of
 * its boxes or one of the game save's boxes, and a column of six commands between them (choose a
 * box, view, move, reorder, swap, release), with the rules for what may cross between the
 * cartridge and the game save. Every change is made to the storage model in memory. Game thread
 * only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/storage_library/LabStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_MON_SCREEN_POOL 0x20000
#define LAB_MON_SCREEN_ROWS 6
#define LAB_MON_PICTURE_BYTES (40 * 40 * 2)

/* The commands of the middle column. */
enum {
    LAB_MON_CHOOSE_BOX = 0,
    LAB_MON_VIEW = 1,
    LAB_MON_MOVE = 2,
    LAB_MON_REORDER = 3,
    LAB_MON_SWAP = 4,
    LAB_MON_RELEASE = 5,
};

/* The refusals of LabMonScreen_CheckTransfer. */
enum {
    LAB_MON_TRANSFER_OK = 0,
    LAB_MON_TRANSFER_NOT_FIRST_GEN = 1,
    LAB_MON_TRANSFER_MAIL_TO_CARTRIDGE = 2,
    LAB_MON_TRANSFER_MAIL_TO_BOX = 3,
    LAB_MON_TRANSFER_OTHER_TRAINER = 4,
    LAB_MON_TRANSFER_NO_MAIL_PLACE = 5,
};

typedef struct LabMonScreen {
    /* The pane with the cursor: 0 left, 1 right. */
    uint8_t side;
    uint32_t menuFocus;
    int16_t command;
    /* Per pane {source, box}. */
    uint8_t pane[2][2];
    LabList paneList[2];
    /* Input waits while it is not 0. */
    uint8_t blocked;
    int32_t gap[2];
    int16_t arrangeIndex;
    LabTween pulse;
    int32_t dimmed;
    uint8_t picture[2][LAB_MON_PICTURE_BYTES];
    uint8_t pictureIndex;
    const LabMonSlot* pictureSlot;
    /* Widths of the level label with 9, 99 and 100, and of "9", "99" and "999". */
    uint8_t levelWidth[6];
    const char* levelLabel;
    MemPool* pool;
} LabMonScreen;

extern LabMonScreen* gLabMonScreen;

void LabMonScreen_Init(void);
void LabMonScreen_OnExit(void);
void LabMonScreen_Update(void);
void LabMonScreen_Draw(void);
/* which: 0 the top row, 1 the cursor, 3 the creature picked for a reorder; null for an empty row. */
LabMonSlot* LabMonScreen_SlotAt(uint32_t which, uint32_t pane);
LabMonBox* LabMonScreen_PaneBox(uint32_t pane);
void LabMonScreen_SetGap(uint32_t pane, int32_t on);
int32_t LabMonScreen_CheckTransfer(const LabMonSlot* slot);
int32_t LabMonScreen_IsRowMarked(uint32_t pane, int32_t row);
int32_t LabMonScreen_HasPreview(void);
/* The message of a refusal code; the empty text for 0. */
const char* LabMonScreen_RefusalText(int32_t code);

#ifdef __cplusplus
}
#endif
