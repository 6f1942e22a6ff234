#pragma once

/* The academy's shared library overlay: mapped beside the academy, the quiz and the area map and
 * only ever called, never entered for work of its own. Its display lists, shade texture and base
 * colours live in the overlay's data image; the library reaches them by their console addresses
 * through the lifting, so an address of 0 (nothing named yet) reads as nothing there: no list is
 * called, no shade is drawn and the base colours are zero. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Console addresses of the library's data. */
typedef struct AcademyLibData {
    /* The texture modulated by the primitive colour with the environment colour, drawn with the
     * primitive colour's alpha. */
    uint32_t tintedTextureList;
    /* The set-up of the label bars' pictures. */
    uint32_t pictureList;
    /* A small 16-bit intensity-alpha texture of the shade rectangle. */
    uint32_t shadeTexture;
    /* The 18 RGBA base colours. */
    uint32_t baseColors;
    /* The plain primitive colour of lines, boxes and shades. */
    uint32_t flatColorList;
    /* The set-up of wrapping tiled pictures. */
    uint32_t tiledList;
    /* The set-up of two blended tiles of one picture. */
    uint32_t blendList;
    /* The set-up of the bursts' pictures. */
    uint32_t markerList;
    /* A u32 RGBA, R in the top byte: the colour of the lines drawn without one. */
    uint32_t lineColor;
    /* The image sequence animated nodes play (a UiImageAnimSequence). */
    uint32_t frameSequence;
    /* The bursts' f32 speed, lift and pull and their i16 fade length in frames; each 0 or absent
     * takes the library's own value (AcademyMarkers.h). */
    uint32_t markerSpeed;
    uint32_t markerLift;
    uint32_t markerPull;
    uint32_t markerFadeLength;
} AcademyLibData;

extern AcademyLibData gAcademyLibData;

/* The overlay's entry: nothing to do; 0. */
uint32_t AcademyLib_Main(uint32_t argument, void* pointer);

/* Every state of the library as after a first load, its data addresses 0, the video wait the real
 * one (tests). */
void AcademyLib_ResetForTests(void);
/* What a tag pop waits on instead of Video_WaitUntilReady; null restores it (tests). */
void AcademyLib_SetVideoWaitForTests(void (*wait)(void));

#ifdef __cplusplus
}
#endif
