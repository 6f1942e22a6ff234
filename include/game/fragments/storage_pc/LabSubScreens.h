#pragma once

/* What the storage PC's animations and dialogs call back into its sub-screens (creature, box,
 * item and mail arranging, the creature list): drawing one row as a pane does, the end of a
 * transfer, showing a box or list in a pane, and the list screen's cells, view and notices. Game
 * thread only. */

#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Creature arranging. */
void LabMonScreen_DrawEntry(int16_t x, int16_t y, const MonRecord* mon);
void LabMonScreen_FinishTransfer(void);
void LabMonScreen_ShowBox(uint32_t pane, uint32_t source, uint32_t box);
void LabMonScreen_StartRelease(void);

/* Item arranging. */
void LabItemScreen_DrawEntry(int16_t x, int16_t y, const uint8_t* pair, uint8_t count);
void LabItemScreen_FinishTransfer(void);
void LabItemScreen_ShowList(uint32_t pane, uint32_t list);

/* Box arranging. */
void LabBoxScreen_FinishTransfer(void);
void LabBoxScreen_DrawName(int16_t x, int16_t y, const char* text);
void LabBoxScreen_DrawCount(int16_t x, int16_t y, uint8_t count);

/* Mail. */
void LabMailScreen_FinishTransfer(void);
void LabMailScreen_DrawEntry(int16_t x, int16_t y, const LabMailRecord* mail);
void LabMailScreen_StartGive(void);
void LabMailScreen_StartTransfer(uint32_t kind, int32_t withSound);
void LabMailScreen_PanelSound(void);
/* The item and creature chooser of the list and mail screens in its mode (3 stationery, 4 a
 * receiver of mail, 5 a holder of mail). */
void LabItemChooser_Open(uint32_t mode);

/* The creature list: the view shown (0..3), the countdown to the evolution panel after an item,
 * the cells of a view and the notice of a creature that left the list. */
extern int32_t gLabListView;
extern int32_t gLabListItemTimer;
int16_t LabListScreen_ColumnX(uint32_t view, uint32_t column);
uint16_t LabListScreen_ColumnWidth(uint32_t view, uint32_t column);
void LabListScreen_DrawPlace(int16_t x, int16_t y, uint32_t source, uint32_t box);
void LabListScreen_DrawMove(int16_t x, int16_t y, uint8_t move);
void LabListScreen_DrawNumber(uint32_t column, int16_t y, uint32_t value);
void ListHiddenNotice_Show(const char* name);
void ListHiddenNotice_AfterMessage(void);

#ifdef __cplusplus
}
#endif
