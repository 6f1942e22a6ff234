#pragma once

/* The summary bars' tables and the fitting of a text into a box, shared with the memory screen. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bars' colours in the GUI's packing 0xAABBGGRR: a status code's (opaque; codes above 6 use
 * 0), a type icon's lightened colour (alpha 0; above 18 uses 18). */
uint32_t SummaryBars_StatusColour(int32_t code);
uint32_t SummaryBars_TypeColour(int32_t index);
/* The HP fill out of `full`: full from hp >= maxHp, 0 when either is 0, else at least 1. */
int32_t SummaryBars_BarWidth(int32_t hp, int32_t maxHp, int32_t full);

/* How a text goes into a box: 0 as it is; 1 every space narrowed by `value`; 2 the size times
 * `value`; 3 scrolled left by `value`, resting 0.75 s at each end. */
typedef struct BoxTextFit {
    int32_t mode;
    float value;
} BoxTextFit;
BoxTextFit SummaryBars_FitMode(int32_t spaces, float textWidth, float boxWidth, float spaceWidth, float size,
                               double time);

#ifdef __cplusplus
}
#endif
