#pragma once

// Aspect ratio and resolution: the settings in console variables (with environment overrides),
// what they become for the renderer's game view, labels for the launcher's choices, and the
// widescreen helpers the game's code calls. The game's picture is 320 x 240 at 4:3; at 16:9 it is
// 426 x 240, so each side gains 53.33 pixels.

#include <stdint.h>

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

typedef struct ResolutionSettings {
    /* 0 the picture matches the window, 1 a whole multiple of 240 lines, 2 a given number of lines */
    int32_t mode;
    int32_t multiple;  /* 1..8, mode 1 */
    int32_t height;    /* 240..4320, mode 2 */
    float windowScale; /* 0.25..4, mode 0, only from PORT_RESOLUTION */
    int32_t upscale;   /* 0 exact, 1 sharp, 2 filtered */
} ResolutionSettings;

/* Writes the game view's "gAdvancedResolution.*" variables and the window's resolution
 * multiplier from the current settings. Saves nothing. */
void Port_ApplyAspectSettings(void);
/* The console variables, clamped, then PORT_RESOLUTION and PORT_UPSCALE (read at every call). */
ResolutionSettings Port_GetResolutionSettings(void);
/* Writes mode, multiple, height and upscale into their console variables, then applies them. */
void Port_StoreResolutionSettings(const ResolutionSettings* settings);

/* 1 when the picture is 16:9: not forced to 4:3, and PORT_ASPECT is "16:9" when set, else
 * "gPort.Aspect" is not 0. */
int32_t Port_IsWideAspect(void);
/* The game's sequences that were drawn for 4:3 only force it while they run. */
void Port_SetForcedAspect(int32_t flag);
float Port_WideScaleF(float x);       /* x * 4/3 when wide */
float Port_WideScaleBattleF(float x); /* x * 1.45 when wide */
int32_t Port_WideMarginPixels(void);  /* 54 when wide */
float Port_WideMarginF(void);         /* 160/3 when wide */

#ifdef __cplusplus
}

/* "Match window", "Native 320 x 240", "2x 640 x 480", "720p 960 x 720": value is the multiple in
 * mode 1 and the height in mode 2. */
std::string Port_ResolutionLabel(int32_t mode, int32_t value);

namespace Port {
/* The picture width of a height in mode 2: nearest to 4/3 of it, or an even 16:9 width with the
 * parity of the 4:3 one. */
int32_t PictureWidthForHeight(int32_t height, bool wide);
bool IsAspectForced();
} // namespace Port
#endif
