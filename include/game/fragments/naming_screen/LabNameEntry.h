#pragma once

/* The naming screen: a text entry panel with a grid of characters, an entry line and an end and a
 * delete button. It has no frame loop: the caller opens it, runs its input step and its draw once
 * a frame, and closes it from the done callback it passed. Kinds: 0 and 1 a mail text (32
 * characters on two lines of 16, at two panel places), 2 a box name (8), 3 a name of the rules
 * editor (9). The result is written into the caller's buffer as game text. Game thread only. */

#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LAB_NAME_MAIL = 0,
    LAB_NAME_MAIL_LOW = 1,
    LAB_NAME_BOX = 2,
    LAB_NAME_RULES = 3,
    LAB_NAME_KINDS = 4,
};

#define LAB_NAME_MAX_LENGTH 32
#define LAB_NAME_LINE_LENGTH 16
#define LAB_NAME_COLUMNS 15
#define LAB_NAME_MAX_ROWS 9
#define LAB_NAME_GRIDS 3
#define LAB_NAME_BARRED 5
/* Column 0..4 of the button row is the end button, 5..14 the delete button. */
#define LAB_NAME_END_COLUMNS 5
/* Two bytes a character, the newline of a mail text and the end. */
#define LAB_NAME_RESULT_BYTES (2 * LAB_NAME_MAX_LENGTH + 2)
/* The character an empty slot shows. */
#define LAB_NAME_EMPTY_GLYPH 183

enum {
    LAB_NAME_CUE_MOVE = 0,
    LAB_NAME_CUE_TYPE = 1,
    LAB_NAME_CUE_DELETE = 2,
    LAB_NAME_CUE_REFUSE = 3,
    LAB_NAME_CUE_DONE = 4,
    LAB_NAME_CUES = 5,
};

typedef struct LabNameEntry {
    int32_t kind;
    /* At least LAB_NAME_RESULT_BYTES. */
    char* result;
    LabCallback done;
    int16_t panelX;
    int16_t panelY;
    int16_t lineX;
    int16_t lineY;
    uint8_t maxLength;
    int16_t textCursor;
    /* 0: empty. */
    int16_t chars[LAB_NAME_MAX_LENGTH];
    int16_t gridColumn;
    /* rowCount: the button row. */
    int16_t gridRow;
    uint8_t gridTop;
    uint8_t rowCount;
    /* rowCount x 15 characters. */
    const uint16_t* grid;
    int16_t buttonY;
    int16_t hintX;
    int16_t markerX;
    LabTween pulse;
    /* Frames the refusal blink still shows. */
    uint8_t blink;
    int32_t cues[LAB_NAME_CUES];
    /* The box name's grid without the barred characters. */
    uint16_t boxGrid[LAB_NAME_MAX_ROWS * LAB_NAME_COLUMNS];
} LabNameEntry;

/* ---- Data image: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---- */

/* The grids of language values 1, 2 or 3, and 4 or 5: 7, 8 and 9 rows used. */
extern uint16_t gLabNameGrids[LAB_NAME_GRIDS][LAB_NAME_MAX_ROWS * LAB_NAME_COLUMNS];
/* Characters a box name may not use. */
extern uint16_t gLabNameBarred[LAB_NAME_BARRED];

/* ---- State ---- */

/* Null while no entry is open. */
extern LabNameEntry* gLabNameEntry;

void LabName_Open(int32_t kind, char* result, LabCallback done);
int16_t LabName_PanelX(void);
int16_t LabName_PanelY(void);
void LabName_Input(void);
void LabName_Draw(void);
void LabName_Close(void);
void LabName_ResetCursor(void);
void LabName_TypeChar(int16_t ch);
void LabName_DeleteChar(void);
void LabName_WriteResult(void);
void LabName_DrawCharCentred(int32_t x, int32_t y, uint16_t ch);
uint16_t LabName_TweenInit(LabTween* tween, int16_t frame, int16_t from, int16_t to, uint8_t delay,
                           uint8_t rise, uint8_t hold, uint8_t fall);
uint16_t LabName_TweenValue(LabTween* tween);
int32_t LabName_CellX(int32_t column);
int32_t LabName_CellY(int32_t row);

#ifdef __cplusplus
}
#endif
