#pragma once

/* Colours between RGB and hue, saturation and lightness, the two packed colour words, and the
 * colour shift the model and texture colour variants apply.
 *
 * RGBA5551: R in bits 11-15, G 6-10, B 1-5, alpha in bit 0. RGBA8888: R in bits 24-31, G 16-23,
 * B 8-15, A 0-7. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Hue in degrees [0, 360), saturation [0, 1], and the lightness field 2L - 1 (max + min - 1 of
 * the channels), which spans [-1, 1]. */
typedef struct ColorHsl {
    float hue;
    float saturation;
    float lightness;
} ColorHsl;

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

/* Sixteen lightness curves of 256 entries: rows 0..7 darken (most first), 8..15 lighten. An entry
 * over its colour form's scale, times 2, less 1, is the new lightness field. */
#define LIGHTNESS_CURVE_ROWS 16
#define LIGHTNESS_CURVE_COLUMNS 256
extern uint16_t gLightnessCurveTable[LIGHTNESS_CURVE_ROWS][LIGHTNESS_CURVE_COLUMNS];
extern float gLightnessScale5551;
extern float gLightnessScale8888;

/* Each returns the letter of the largest channel: 'B' when B is above both others, else 'R' when
 * R is at least G, else 'G'. Channels of Color_RgbToHsl lie in [0, 1]. */
int32_t Color_RgbToHsl(ColorHsl* out, float r, float g, float b);
int32_t Color_Rgba8888ToHsl(uint32_t colour, ColorHsl* out);
int32_t Color_Rgba5551ToHsl(uint16_t colour, ColorHsl* out);

/* The channel for one hue between the two levels p and q. */
float Color_HueToChannel(float hue, float p, float q);
/* Clamps the record in place first (lightness to [-1, 1], saturation to [0, 1], hue into
 * [0, 360)); channels in [0, 1]. */
void Color_HslToRgb(float* outR, float* outG, float* outB, ColorHsl* hsl);
/* Alpha bit set. */
uint16_t Color_HslToRgba5551(ColorHsl* hsl);
/* Writes the bytes A, B, G, R: read as a host-order word, RGBA8888. */
void Color_HslToRgba8888(uint8_t* out4, ColorHsl* hsl, uint8_t alpha);

/* The colour turned by a shift word: bits 16-31 a signed hue turn in 1/64 degrees, bits 8-15 a
 * signed saturation step in eighths, bits 0-7 a signed lightness curve (-8..8). A shift word that
 * names a species' alternate palette recolours with it instead. Transparent colours stay. */
uint16_t Color_ShiftRgba5551(uint16_t colour, uint32_t shift);
uint32_t Color_ShiftRgba8888(uint32_t colour, uint32_t shift);

#ifdef __cplusplus
}
#endif
