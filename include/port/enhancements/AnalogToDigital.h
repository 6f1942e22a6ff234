#pragma once

/* The countdowns of the stick-to-d-pad enhancement that game screens set when they read the stick
 * or the extra button themselves; the host's pad read ticks them once per read. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ticks the three countdowns; 1 while the third runs (the extra button stays itself, not Z). */
uint8_t Enh_TickAnalogToDigital(void);
/* The stick axes the game turns into d-pad presses (bit 0 horizontal, bit 1 vertical) as the last
 * tick left them; 0 while the setting is off (Enh_GetAnalogToDigital). */
uint8_t Enh_GetAnalogToDigitalMask(void);
/* Bit 0: the horizontal stick axis stays analog for two reads; bit 1: the vertical one. */
void Enh_SuspendAnalogToDigital(uint32_t mask);
/* The extra button is not turned into Z for two reads. */
void Enh_SuspendExtraButtonZ(void);

#ifdef __cplusplus
}

namespace Port {
void ResetAnalogToDigitalForTests();
} // namespace Port
#endif
