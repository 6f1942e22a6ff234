#pragma once

/* The one-line message panel of the Lab and the helpers that the storage PC, the exchange screen
 * and the evolution panel share: the yes/no selector, a creature's move list with the details of
 * the selected move, a move name in its type colour, and counting, testing and writing a creature's
 * moves. One message panel exists at a time; it reports that it was dismissed and that it closed
 * through the two flags its caller passes, or through the storage PC's focus flag (and the list
 * screen's mode and settle counter) when the caller passes none. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MSG_PANEL_TEXT_BYTES 512
/* gLabListMode while a message panel without a dismissed flag is open. */
#define LAB_LIST_MODE_MESSAGE 4

typedef struct MsgPanel {
    LabWidgetSlot* slot;
    LabOptionSelector selector;
    const char* label;
    char text[MSG_PANEL_TEXT_BYTES];
    int32_t* closedOut;
    int32_t* dismissedOut;
    LabCallback onClosed;
} MsgPanel;

typedef struct YesNoBox {
    LabWidgetSlot* slot;
    LabOptionSelector selector;
    const char* labels[2];
    /* The move list gets its input back once the box has closed. */
    int32_t reopenList;
} YesNoBox;

typedef struct MoveSelect {
    LabWidgetSlot* slot;
    /* The owning panel's offset. */
    int16_t x;
    int16_t y;
    MonRecord* mon;
    int16_t cursor;
    uint8_t count;
} MoveSelect;

/* The panel being shown; null while none is. */
extern MsgPanel* gMsgPanel;

/* Opens the message panel with a copy of the text (at most 511 bytes kept) placed by the anchor on
 * (x, y) in the frame colour; onOpened after the opening, onClosed after the closing once the record
 * is freed. */
void MsgPanel_Open(const char* text, int16_t x, int16_t y, uint32_t anchor, uint8_t r, uint8_t g, uint8_t b,
                   uint8_t openDelay, uint8_t layer, int32_t* closedOut, int32_t* dismissedOut,
                   LabCallback onOpened, LabCallback onClosed);
/* The screen below stops taking input. */
void MsgPanel_OnOpenedDefault(void);
/* The widget callbacks of the panel. */
void MsgPanel_Input(void);
void MsgPanel_Draw(void);
void MsgPanel_Closed(void);

/* The first label of a selector in its font at its position, line height 26. */
void PanelText_Draw(const LabOptionSelector* selector);
/* All labels (disabled ones dimmed) and the highlight box on the current option. */
void OptionList_Draw(const LabWidgetSlot* slot, const LabOptionSelector* selector);
void YesNo_Init(YesNoBox* box);
void MoveSelect_Init(MoveSelect* list, MonRecord* mon, int16_t x, int16_t y);
/* The move list box, relative to the owning panel's offset. */
void MoveList_Draw(const MoveSelect* list);
/* The move's name wrapped in its type colour markup; the buffer. */
char* Move_FormatColoured(char* buffer, int32_t move);

/* The move slots before the first empty one. */
int32_t Mon_CountMoves(const MonRecord* mon);
/* Whether one of the four move slots holds the move. */
int32_t Mon_HasMove(const MonRecord* mon, int32_t move);
/* The move into the first empty slot, or into slot gLabPcMoveIndex when all four are used, with
 * its base PP and no PP-ups. */
void Mon_LearnMove(MonRecord* mon, int32_t move);

/* Tests only: no panel. */
void MsgPanel_ResetForTests(void);

#ifdef __cplusplus
}
#endif
