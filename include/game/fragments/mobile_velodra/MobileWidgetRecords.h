#pragma once

/* Two small records of the Mobile Velodra mode's widget definitions that the widget library has no
 * type of its own for: an image named by group and index, and the font fields that lead a label. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Group negative or index bit 15: no image. */
typedef struct ImageRef {
    int16_t group;
    uint16_t index;
} ImageRef;

/* A label's alignment mode (as Text_PrintAligned), font, letter spacing (2 less than used), line
 * height and value byte. */
typedef struct LabelStyle {
    uint32_t align;
    int8_t font;
    int8_t spacing;
    int8_t lineHeight;
    uint8_t value;
} LabelStyle;

#ifdef __cplusplus
}

static_assert(sizeof(ImageRef) == 4, "an image reference");
static_assert(sizeof(LabelStyle) == 8, "a label style");
#endif
