#pragma once

/* The hue picker of the entry choice screen: L and R step the highlighted creature's hue by
 * 15-degree notches, the control pad and the stick turn it finely, Z restores the game's hue and
 * the extra button switches the shiny palette. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct MonRecord;
struct PadState;

void Hue_BeginPicker(void);
/* 1 when the picker used the pad's input this frame. */
int32_t Hue_StoreChoice(const struct MonRecord* record, const struct PadState* pad);
/* The hue bar over the creature's picture box, as display-list commands and texts. */
void Hue_DrawPicker(int32_t x, int32_t y, int32_t width, int32_t height, const struct MonRecord* record);
int32_t Hue_StepFine(const struct MonRecord* record, int32_t step, int32_t pressed);
int32_t Hue_StepStick(const struct MonRecord* record, float stickX);
/* The creature's hue as the picker shows it: the stored one, else the game's own (in its range). */
int32_t Hue_CurrentHue(const struct MonRecord* record);
/* The next notch up or down from a hue, round the circle, or within a range given in degrees. */
int32_t Hue_FreeNotchStep(int32_t hue, int32_t up);
int32_t Hue_RangeNotchStep(int32_t hue, int32_t up, int32_t lower, int32_t upper);

#ifdef __cplusplus
}

#include <cstdint>

namespace Port::Enhancements {
/* The extra button's press edge the picker reads (tests only; null restores the pad read's). */
void SetExtraButtonSourceForTests(std::uint8_t (*pressed)(std::int32_t port));
void ResetHuePickerForTests();
} // namespace Port::Enhancements
#endif
