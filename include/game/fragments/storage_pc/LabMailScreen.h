#pragma once

/* The storage PC's mail screen: the cartridge's mailbox on the left, the game save's on the right,
 * and seven commands (move, reorder, exchange, write, receive, give, erase); the mail under the
 * cursor is previewed on its stationery. Every change is made to the mail lists in memory. Game
 * thread only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/storage_pc/LabChoosers.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_MAIL_SCREEN_POOL 0x20000
#define LAB_MAIL_SCREEN_ROWS 6
#define LAB_STATIONERY_KINDS 10
/* What a mail of no known stationery is repaired to. */
#define LAB_MAIL_REPAIR_STATIONERY 186

/* The commands of the middle column. */
enum {
    LAB_MAIL_MOVE = 0,
    LAB_MAIL_REORDER = 1,
    LAB_MAIL_EXCHANGE = 2,
    LAB_MAIL_WRITE = 3,
    LAB_MAIL_RECEIVE = 4,
    LAB_MAIL_GIVE = 5,
    LAB_MAIL_ERASE = 6,
};

typedef struct LabMailScreen {
    /* The pane with the cursor: 0 the cartridge's mailbox, 1 the game save's. */
    uint8_t side;
    uint32_t menuFocus;
    int16_t command;
    LabList paneList[2];
    /* Input waits while it is not 0. */
    uint8_t blocked;
    int32_t gap[2];
    int16_t arrangeIndex;
    /* The chooser lists of modes 3, 4 and 5. */
    LabChooserList choosers[3];
    /* The stationery of the mail being given; gLabPcItem points here meanwhile. */
    uint8_t giveItem;
    /* Upper and lower halves of each stationery. */
    const ImageRecord* stationery[LAB_STATIONERY_KINDS][2];
    MemPool* pool;
} LabMailScreen;

/* ---- Data image: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---- */
/* Image numbers in group 195 of the stationery halves: upper at 0..9, lower at 12..21. */
extern uint8_t gLabStationeryImages[22];
/* Primitive and environment colours (R, G, B each) of each stationery. */
extern uint8_t gLabStationeryColours[LAB_STATIONERY_KINDS][6];

/* Null while the screen is not running. */
extern LabMailScreen* gLabMailScreen;

void LabMailScreen_Init(void);
void LabMailScreen_OnExit(void);
void LabMailScreen_Update(void);
void LabMailScreen_Draw(void);
void LabMailScreen_SetGap(uint32_t pane, int32_t on);
void LabMailScreen_BeginStore(void);
LabChooserList* LabMailScreen_GetChooserList(uint32_t mode);
/* The mail at the pane's top row (0), cursor (1), the reorder's first pick (3), else its first; null
 * for none. */
LabMailRecord* LabMailScreen_GetMail(uint32_t which, uint32_t pane);
int32_t LabMailScreen_IsRowMarked(uint32_t pane, int32_t row);
int32_t LabMailScreen_HasPreview(void);
/* The stationery of the mail: its index among the mail items in id order; a mail of none of them
 * is repaired to the standard stationery and its mailbox marked changed. */
uint32_t LabMailScreen_StationeryOf(LabMailRecord* mail);

#ifdef __cplusplus
}
#endif
