#pragma once

/* The creature info panel over the Lab's storage PC: one stored creature's details, its moves
 * (details and rearranging), and the Lab's two questions about one creature (exchange it, release
 * it). A widget of the Lab library; the move box is a second one. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    MON_INFO_VIEW = 0,
    MON_INFO_MOVE_DETAILS = 1,
    MON_INFO_REARRANGE = 2,
    MON_INFO_EXCHANGE = 3,
    MON_INFO_RELEASE = 4,
};

/* Message group of the panel's texts. */
#define MON_INFO_TEXTS 38
#define MON_INFO_QUESTION_BYTES 256
#define MON_INFO_LINE_BYTES 64

typedef struct ModelView ModelView;
typedef void (*MonInfoSwapMoves)(uint8_t from, uint8_t to, uint16_t rowWidth);

typedef struct MonInfoPanel {
    uint32_t mode;
    uint32_t pendingMode;
    uint8_t staticFrames;
    uint8_t promptFrames;
    int32_t detailsShown;
    int32_t nameRedraw;
    int16_t cursor;
    int8_t pickA;
    int8_t pickB;
    /* The species' two types, then the loaded and wanted icon type of the move rows. */
    uint8_t scratch[2];
    uint8_t incompat;
    LabTween blinkTween;
    LabTween shinyTween;
    LabTween virusTween;
    uint8_t blinkCounter;
    uint8_t blinkPeriod;
    uint8_t subLayer;
    char questionText[MON_INFO_QUESTION_BYTES];
    char caughtText[128];
    char idLine[MON_INFO_LINE_BYTES];
    char trainerLine[MON_INFO_LINE_BYTES];
    char expLine[MON_INFO_LINE_BYTES];
    char nextLevelLine[MON_INFO_LINE_BYTES];
    char itemLine[MON_INFO_LINE_BYTES];
    char genderText[8];
    char levelText[16];
    char numberText[16];
    int16_t genderX;
    int16_t levelX;
    uint8_t colour[3];
    /* Cursor move, select, cancel, refuse. */
    uint32_t cues[4];
    uint8_t moveDisabled[4];
    uint16_t moveNameWidth;
    int32_t blocked;
    int16_t questionX;
    int16_t yesX;
    int16_t noX;
    int16_t yesWidth;
    int16_t noWidth;
    uint8_t slotIndex;
    uint8_t boxSlotIndex;
    LabWidgetSlot* slot;
    LabWidgetSlot* boxSlot;
    ModelView* view;
    void* picture;
    LabCallback onDismiss;
    const void* typeIcons[18];
    MonInfoSwapMoves onSwapMoves;
    LabOptionMask disable;
} MonInfoPanel;

extern MonInfoPanel* gMonInfoPanel;
extern MonRecord* MonInfo_Shown;
extern int32_t MonInfo_Confirmed;

void MonInfo_Init(void);
void MonInfo_Free(void);
void MonInfo_Open(uint32_t kind, MonRecord* mon, LabCallback onOpened, LabCallback onClosed,
                  LabCallback onDismiss, MonInfoSwapMoves onSwapMoves, uint8_t openDelay, uint8_t layer);
void MonInfo_HandleInput(void);
void MonInfo_Draw(void);
void MonInfo_OpenMoveBox(uint32_t pendingMode);
void MonInfo_MoveBoxInput(void);
void MonInfo_MoveBoxDraw(void);
void MonInfo_MoveBoxOpened(void);
void MonInfo_MoveBoxClosed(void);
/* The storage PC's move swap: a kind-2 Lab transition that exchanges the two slots at its midpoint. */
void MonInfo_SwapMovesAnim(uint8_t from, uint8_t to, uint16_t rowWidth);
void MonInfo_SwapMovesStep(void);
void MonInfo_SwapMovesEnd(void);
void MonInfo_RestartBlink(void);

#ifdef __cplusplus
}
#endif
