#pragma once

/* The storage PC's wipe panels (framed rectangles that grow from a thin bar, stay open and shrink
 * back, calling back when open and when closed; they are the Lab library's window records, stepped
 * by LabLib_AnimateWidget) and the two-pane layout of the arranging and mail screens: a bottom panel,
 * a menu column and two panes that open and close in a fixed order. Game thread only. */

#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A panel: target and drawn rectangles, style 3 the four-frame animation, state, counter and the
 * opened and closed callbacks of a library window record. */
typedef LabWidgetSlot LabPanel;

enum {
    LAB_PANE_BOTTOM = 0,
    LAB_PANE_MENU = 1,
    LAB_PANE_LEFT = 2,
    LAB_PANE_RIGHT = 3,
};

#define LAB_TWO_PANE_VALUES 76
#define LAB_TWO_PANE_ICONS 11
#define LAB_TWO_PANE_ICON_GROUP 15

/* Indexes of the layout's values (0-based). */
enum {
    LAB_TP_BOTTOM = 0,
    LAB_TP_LEFT_PANE = 4,
    LAB_TP_LEFT_LIST = 8,
    LAB_TP_RIGHT_PANE = 12,
    LAB_TP_RIGHT_LIST = 16,
    LAB_TP_LEFT_HEADER = 20,
    LAB_TP_LEFT_FOOTER = 24,
    LAB_TP_RIGHT_HEADER = 28,
    LAB_TP_RIGHT_FOOTER = 32,
    LAB_TP_MENU_ROW = 36,
    LAB_TP_LEFT_BAR = 40,
    LAB_TP_RIGHT_BAR = 44,
    LAB_TP_PICTURE_1 = 48,
    LAB_TP_PICTURE_2 = 50,
    /* -1: no box-change arrows. */
    LAB_TP_ARROWS = 52,
    LAB_TP_LEFT_SCROLL = 60,
    LAB_TP_RIGHT_SCROLL = 68,
};

typedef struct LabTwoPane {
    uint8_t rowCount;
    uint8_t rowStep;
    int16_t values[LAB_TWO_PANE_VALUES];
    /* Called once the bottom panel has closed, before the record goes. */
    LabCallback exit;
    /* Images 1, 3..11 and 12 of the icon group. */
    const ImageRecord* icons[LAB_TWO_PANE_ICONS];
    const ImageRecord* iconBase;
} LabTwoPane;

/* The running screen's panels and their number; null while none. */
extern LabPanel* gLabPcPanels;
extern uint32_t gLabPcPanelCount;
/* The layout of the running two-pane screen; null while none. */
extern LabTwoPane* gLabTwoPane;

/* n closed panels from the system pool as gLabPcPanels (any earlier set goes back first). */
void LabPanel_AllocSet(uint32_t n);
/* Gives the set back. */
void LabPanel_FreeSet(void);
/* Target and callbacks (null: none), the drawn rectangle cleared; opens after delay frames. */
void LabPanel_Set(uint32_t i, int16_t x, int16_t y, uint16_t w, uint16_t h, LabCallback opened,
                  LabCallback closed, uint8_t delay);
/* An open panel starts closing after extra more frames. */
void LabPanel_Advance(uint32_t i, uint8_t extra);
/* Finishes a closing that reached its step and draws the frame of the drawn rectangle. */
void LabPanel_Draw(uint32_t i);
/* One animation frame of the panel. */
void LabPanel_Step(uint32_t i);

/* The layout of the screen with its values, rows and exit; the bottom panel and the menu column
 * start opening. */
void LabTwoPane_Init(const int16_t values[LAB_TWO_PANE_VALUES], uint8_t rowCount, uint8_t rowStep,
                     LabCallback exit);
void LabTwoPane_OnBottomOpened(void);
void LabTwoPane_OnLeftClosed(void);
void LabTwoPane_OnBottomClosed(void);
/* Starts the closing: panes, then the bottom panel and the menu column, then the exit. */
void LabTwoPane_Close(void);
/* Panels 2, 3, 1, 0 one frame each. */
void LabTwoPane_StepAll(void);
/* The menu has the input (1) or the panes (0): the panes' lists take the d-pad only without it. */
void LabTwoPane_SetMenuMode(uint32_t menuMode, uint32_t* out, LabList* listA, LabList* listB);
/* Back from the panes to the menu: it takes the input and repeats the first pad's held keys. */
void LabTwoPane_ReturnToMenu(uint32_t* out, LabList* listA, LabList* listB);

/* A menu icon, image n of the icon group; dimmed, image 1 becomes image 2 and images 3, 4, 7, 10,
 * 11 and 12 are drawn in the grey of unavailable controls. */
void LabTwoPane_DrawIcon(int32_t x, int32_t y, int32_t image, int32_t dim);
/* The background, the select screen's banner and side column, and the frames of the bottom panel
 * and the menu column. */
void LabTwoPane_DrawFrame(void);
/* Inside the panes' box: the background, the insides and frames of the bottom panel, the rows and
 * the panes (dim: the right pane lit, else the left one), and the row icons (icon image numbers of
 * the rows). */
void LabTwoPane_DrawMenuOnly(const uint8_t* icons, int32_t dim);
/* A whole two-pane screen: insides, frames, the contents (drawContents (1)) and pane pictures, the
 * box-change arrows, the scroll bars and the row icons. activeSide 0 the left pane, 1 the right. */
void LabTwoPane_Draw(const uint8_t* icons, int32_t activeSide, int32_t noMenuCursor, int32_t menuCursor,
                     const LabList* listA, const LabList* listB, void (*drawContents)(int32_t));
/* The menu row's highlight (pulsing while the dialog answer is 1) while the menu has the input,
 * else a still one on the row and, with drawListCursor and no transition running, the pulsing one
 * around the active side's cursor bar. */
void LabTwoPane_DrawCursor(int32_t side, int32_t onMenu, int32_t menuRow, const LabList* listA,
                           const LabList* listB, int32_t drawListCursor);

/* A message panel centred on the screen reporting to the PC's dialog flags; out becomes 2. */
void LabPc_ShowMessage(const char* text, uint32_t* out);
/* The frame colour of a lit pane (or of both while a target is chosen), else the dim one. */
void LabPc_SetFrameColor(int32_t lit);
/* While counter is not 0: the background inside the panes' box, and one less in each frame with
 * no window busy. */
void LabPc_WaitWidgets(uint8_t* counter);
/* The storage PC's tiled background and its picture. */
void LabPc_DrawBackground(void);

/* Tests only: no panels, no layout. */
/* ---- Shared by the sub-screens ---- */

/* Fill mode with a 16-bit 5-5-5-1 fill colour, for the row bands. */
void LabPc_SetFillColour(uint16_t colour);
/* The blinking highlight of the arranging screens: from 255 to 0 and back, starting in its hold. */
void LabPc_InitPulse(LabTween* pulse);
/* The text's primitive colour from the pulse, which waits at the start of its hold while `hold`
 * (something else moves). Between Text_Begin and Text_End. */
void LabPc_ApplyPulse(LabTween* pulse, int32_t hold);
/* While the layout opens: the plain layout, then the option frame and the screen's help; whether
 * it drew one of them (the screen draws nothing else then). */
int32_t LabTwoPane_DrawOpening(int32_t side, LabCallback help);
/* No movement, no stop request, no partial row. */
int32_t LabPc_IsListIdle(const LabList* list);
/* The row speed of a pane list held on the d-pad: 600 a second at the running frame rate. */
int16_t LabTwoPane_RowRepeatSpeed(void);
/* index less the list's top when that is a visible row, else 255. */
uint8_t LabPc_VisibleRow(const LabList* list, int32_t index, int32_t rows);
/* A pane list of count entries (at most rows visible) shown with an empty row at its cursor (on) or
 * without it: one row more or fewer, the window following a cursor on its last visible row. */
void LabPc_SetListGap(LabList* list, uint16_t count, int32_t on, int32_t rows);
/* A refusal message; the screen's blocked counter set. */
void LabPc_Refuse(const char* text, uint8_t* blocked);

/* A sub-screen's start: its heap tag pushed, its pool of poolBytes made and a zeroed record of
 * recordBytes taken from it (the pool into *pool). Without room the start is undone with
 * LabPc_RefuseScreen and null answered. */
void* LabPc_StartScreen(int32_t tag, uint32_t poolBytes, uint32_t recordBytes, uint32_t entry, const char* what,
                        struct MemPool** pool);
/* No room for a sub-screen: it is reported, its tag popped and the select screen comes back on
 * its entry. */
void LabPc_RefuseScreen(int32_t tag, uint32_t entry, const char* what);
/* A sub-screen's end: its heap tag popped and the select screen back on its entry. */
void LabPc_EndScreen(int32_t tag, uint32_t entry);

void LabPanel_ResetForTests(void);

#ifdef __cplusplus
}
#endif
