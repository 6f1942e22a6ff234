#pragma once

/* The caption library (library overlay "fragment18"): four caption slots, each a bar with a text
 * that slides open, is shown and slides shut. The screens that map it drive it in this order: Init
 * once, Setup per slot, Open (animated) or ShowNow, then Update and Draw every frame, SetText with
 * Restart when the text changes, Close when the screen is left. Slot numbers above 3 are refused
 * with 0. Game's main thread only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t CaptionLib_Init(void);
/* Colours are three bytes R, G, B; only a hidden slot is configured. */
int32_t CaptionLib_Setup(int32_t slot, int32_t x, int32_t y, int32_t font, const char* text, const uint8_t* edgeColour,
                         const uint8_t* bodyColour, int32_t withEmblem);
int32_t CaptionLib_Open(int32_t slot);
int32_t CaptionLib_ShowNow(int32_t slot);
int32_t CaptionLib_SetText(int32_t slot, const char* text);
int32_t CaptionLib_Restart(int32_t slot);
int32_t CaptionLib_Close(int32_t slot);
int32_t CaptionLib_Update(void);
void CaptionLib_Draw(void);

#ifdef __cplusplus
}
#endif
