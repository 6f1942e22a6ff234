#pragma once

/* The Lab's colours: a move type's colour, a cartridge game's edition colour and the blend of the
 * two highlight colours from the library's tables, the cached text colour, and the environment
 * colour, render mode and colour combiner of its textured drawing. Colours are R, G, B bytes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Render-mode words: coverage from the texel's alpha (frame tiles), plain blending (stretched
 * backgrounds), and the dimmed background. */
#define LAB_RENDER_MODE_TILES 0x0F0A7008u
#define LAB_RENDER_MODE_OPAQUE 0x0F0A4000u
#define LAB_RENDER_MODE_DIM 0x00504340u

/* Combiner modes of LabLib_SetCombineMode. */
enum {
    /* Colour and alpha: texel x environment. */
    LAB_COMBINE_MODULATE = 0,
    /* Colour: (environment - primitive) x texel + primitive; alpha: texel x environment. Any mode
     * but 0 selects it. */
    LAB_COMBINE_TWO_TONE = 1,
};

/* The colour of the first of the 18 ids equal to id; the 19th colour for any other id. */
void LabLib_LookupColor(uint8_t outRgb[3], uint8_t id);
/* Edition colour n for game id n = 1..6; the seventh for any other id. */
void LabLib_GetGameColor(uint8_t outRgb[3], int32_t gameId);
/* Each channel round((a x B + (255 - a) x A) / 255): a = 0 gives colour A, 255 colour B. */
void LabLib_BlendColor(uint8_t outRgb[3], uint8_t a);
/* Remembers the colour as the current text colour; nothing is drawn. */
void LabLib_CacheColor(const uint8_t rgb[3]);
/* Text_SetColor(r, g, b, 255) and remembers the colour, unless it is the remembered one. */
void LabLib_SetTextColor(const uint8_t rgb[3]);
/* Pipe sync, the environment colour (r, g, b, 255) and the render mode of frame tiles. */
void LabLib_SetEnvColor(uint8_t r, uint8_t g, uint8_t b);
/* The same with the render mode of plain blending. */
void LabLib_SetEnvColorOpaque(uint8_t r, uint8_t g, uint8_t b);
/* Pipe sync and the combiner of the mode, then *cache = mode; nothing when *cache is the mode. */
void LabLib_SetCombineMode(int32_t* cache, int32_t mode);

#ifdef __cplusplus
}
#endif
