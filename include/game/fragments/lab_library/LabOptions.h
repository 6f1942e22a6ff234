#pragma once

/* The Lab's option selectors: a vertical list of text options with one current option and an
 * optional set of disabled ones, stepped with the repeated d-pad; the content of the Lab's menu
 * windows. Labels are game texts, drawn and measured with the current text state. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copied by value into a selector. */
typedef struct LabOptionMask {
    /* 0: no option is disabled. */
    uint32_t inUse;
    /* One byte per option, non-zero disabled. */
    const uint8_t* disabled;
} LabOptionMask;

/* Owned by the caller. */
typedef struct LabOptionSelector {
    /* Where the labels are drawn, the widest label's width: set by the menu window's layout. */
    int16_t textX;
    int16_t textY;
    /* 0 left, 1 centred, 2 right. */
    uint32_t alignment;
    const char* const* labels;
    uint16_t count;
    uint16_t widestLabel;
    uint32_t font;
    /* 0 with English text. */
    int16_t spacing;
    int16_t lineGap;
    /* Between the window's edges and the labels. */
    int16_t padLeft;
    int16_t padRight;
    int16_t padTop;
    int16_t padBottom;
    /* 0 none, 1 the window's right edge stays at x <= 592, 2 its bottom edge at y <= 427. */
    uint32_t clamp;
    uint32_t shown;
    int16_t current;
    LabOptionMask mask;
} LabOptionSelector;

/* Stores the arguments (spacing 0 with English text), shown = 1, the mask copied (none for null);
 * with a mask in use the current option moves forward, wrapping, to the next enabled one, and stays
 * where it is when no option is enabled. Returns the selector. */
LabOptionSelector* LabLib_OptionInit(LabOptionSelector* sel, uint32_t alignment, const char* const* labels,
                                     uint16_t count, uint32_t font, int16_t spacing, int16_t lineGap,
                                     int16_t padLeft, int16_t padRight, int16_t padTop, int16_t padBottom,
                                     uint32_t clamp, int16_t current, const LabOptionMask* mask);
/* With 2 options or more: d-pad down (repeated) steps to the next enabled option, up to the one
 * before, wrapping; cue 70 on the storage, book, zoom and map screens, else cue 1, when it changed.
 * With no other option enabled it stays, silently. */
void LabLib_CycleOption(int16_t* current, uint16_t count, const LabOptionMask* mask);
/* The labels one under the other from (x, y), a row of the current font's height plus gap each;
 * disabled ones at alpha 100. Between Text_Begin and Text_End. */
void LabLib_DrawOptions(int16_t x, int16_t y, int8_t alignment, const char* const* labels, uint16_t count,
                        int16_t gap, const LabOptionMask* mask);
/* The widest label in the font and spacing; 0 for no labels. */
uint16_t LabLib_MaxTextWidth(const char* const* labels, uint16_t count, uint32_t font, int16_t spacing);
/* lines x the font's height + (lines - 1) x gap, over every line of the labels; 0 for no labels. */
uint16_t LabLib_TextBlockHeight(const char* const* labels, uint16_t count, uint32_t font, int16_t gap);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(LabOptionMask) == 16, "the option mask");
static_assert(offsetof(LabOptionSelector, labels) == 8 && offsetof(LabOptionSelector, font) == 20 &&
                  offsetof(LabOptionSelector, clamp) == 36 && offsetof(LabOptionSelector, current) == 44 &&
                  offsetof(LabOptionSelector, mask) == 48,
              "the option selector");
#endif
