#pragma once

/* Two small tools the academy's pages share: a vertical menu of message texts in font 8 with one
 * selected entry framed by the highlight brackets, and a scroll window that keeps a cursor inside a
 * window of rows and slides its content toward it a few pixels a frame, with the tests pages use
 * to show their scroll arrows. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_TEXT_LIST_FONT = 8,
    /* Entry states drawing writes. */
    ACADEMY_TEXT_SHOWN = 1,
    ACADEMY_TEXT_SELECTED = 2,
};

/* 40 bytes, in arrays owned by the pages; pages fill the position, message and colours. */
typedef struct AcademyTextItem {
    /* 0 or less: not drawn. */
    int16_t state;
    /* From the list's origin. */
    int16_t x, y;
    uint32_t group, index;
    /* Set by AcademyLib_LoadTextList. */
    const char* text;
    int16_t width;
    uint8_t normalColour[4];
    uint8_t selectedColour[4];
} AcademyTextItem;

/* 14 bytes, owned by the page. */
typedef struct AcademyScroll {
    /* Pixels the content is scrolled by. */
    int16_t offset;
    /* The first row in the window. */
    int16_t top;
    /* -1 while the offset falls, 1 while it rises, 0 once it is top x rowHeight. */
    int16_t direction;
    /* Rows, or pages after the first for the paged form. */
    int16_t rows;
    int16_t rowHeight;
    /* The largest cursor row inside the window, from top. */
    int16_t lastVisible;
    /* Pixels the offset moves an update; rowHeight must be a multiple of it. */
    int16_t step;
} AcademyScroll;

/* Where the last list drawing put the highlight brackets. */
extern int16_t gAcademyHighlightOrigin[2];

/* Fills each item's text and width (font 8) up to the one whose text is "end", which is filled too;
 * the number of items before it (max when there is none). */
int16_t AcademyLib_LoadTextList(AcademyTextItem* items, int16_t max);
/* Draws the shown items, the selected one in its colour; the highlight's width (the selected
 * text's plus 20), -1 when the selected item is not shown. The brackets' origin is 10 left of and
 * 5 above the selected item, (0, 0) when no item is selected. */
int16_t AcademyLib_DrawTextList(int32_t x, int32_t y, AcademyTextItem* items, int32_t count, int16_t selected);
/* The list, then 30-high brackets of that width (30 when nothing selected is shown). */
void AcademyLib_DrawTextListCursor(int32_t x, int32_t y, AcademyTextItem* items, int32_t count, int16_t selected);

void AcademyLib_ScrollInit(AcademyScroll* scroll, int16_t rows, int16_t rowHeight, int16_t lastVisible,
                           int16_t step);
/* rows = the pages of perPage entries after the first; the position is kept. A page size of 0 or
 * less gives no pages. */
void AcademyLib_ScrollInitPaged(AcademyScroll* scroll, int16_t total, int16_t rowHeight, int16_t perPage,
                                int16_t lastVisible, int16_t step);
/* Once a frame: the window moves one row toward the cursor at most, the offset one step toward it. */
void AcademyLib_ScrollUpdate(AcademyScroll* scroll, int16_t cursor);

/* Tests, 0 or 1. */
int32_t AcademyLib_ScrollAbove(int16_t cursor, const AcademyScroll* scroll);
int32_t AcademyLib_ScrollBelow(int16_t cursor, const AcademyScroll* scroll);
int32_t AcademyLib_OffsetAbove(int16_t value, const AcademyScroll* scroll);
int32_t AcademyLib_OffsetBelow(int16_t value, const AcademyScroll* scroll);
int32_t AcademyLib_CanGoUp(int16_t value);
int32_t AcademyLib_IsInRange(int16_t value, const AcademyScroll* scroll);
int32_t AcademyLib_ArrowUp(const AcademyScroll* scroll, int16_t cursor);
int32_t AcademyLib_ArrowDown(const AcademyScroll* scroll, int16_t cursor);
int32_t AcademyLib_ScrollHasMoreUp(const AcademyScroll* scroll, int16_t count);
int32_t AcademyLib_ScrollHasMoreDown(const AcademyScroll* scroll, int16_t start);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyTextItem) == 40 && offsetof(AcademyTextItem, text) == 16 &&
                  offsetof(AcademyTextItem, selectedColour) == 30,
              "the text item");
static_assert(sizeof(AcademyScroll) == 14, "the scroll window");
#endif
