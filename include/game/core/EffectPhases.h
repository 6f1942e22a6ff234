#pragma once

/* The effect clock and the phase values the animated effects read: one block derived from the
 * clock once a frame, so that every effect of the frame steps in time with the others. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The 16-bit effect clock, advanced by the graphics code once per step (wrapping). */
extern uint16_t gEffectClock;

/* Derived from the clock c at the last update. */
typedef struct EffectPhases {
    uint16_t clock; /* c */
    uint16_t mod64; /* c & 63 */
    uint16_t mod32; /* c & 31 */
    uint16_t mod16; /* c & 15 */
    uint16_t mod8;  /* c & 7 */
    uint16_t mod4;  /* c & 3 */
    uint16_t mod3;  /* c % 3 */
    uint16_t mod2;  /* c & 1 */
    uint16_t div64; /* c >> 6 */
    uint16_t div32; /* c >> 5 */
    uint16_t div16; /* c >> 4 */
    uint16_t div8;  /* c >> 3 */
    uint16_t div4;  /* c >> 2 */
    uint16_t div3;  /* c / 3 */
    uint16_t div2;  /* c >> 1 */
    uint16_t bit6;  /* bit 6 of c, as 0 or 1, and so on */
    uint16_t bit5;
    uint16_t bit4;
    uint16_t bit3;
    uint16_t bit2;
    uint16_t div3Bit0; /* (c / 3) & 1 */
    uint16_t bit1;
} EffectPhases;

extern EffectPhases gEffectPhases;

/* Reads the clock and stores the derived values. */
void Gfx_UpdateEffectPhases(void);
/* The clock as the last update saw it. */
uint16_t Gfx_GetEffectClock(void);

#ifdef __cplusplus
}
#endif
