#pragma once

/* The emulator screen's drawing: text with the game's fonts and icons, the scene around the
 * handheld (frame art) and its animation, the status and title strips, and the menu's state. Every
 * picture is 320 pixels wide, 16-bit RGBA 5-5-5-1 stored big-endian; a canvas gives its rows, and
 * everything drawn into one is clipped to it, so a long label or a wide plate never writes past
 * its picture. The sprite sheet, palettes, layouts and labels are the game's (the tower segment
 * and message group 62), taken at run time. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoPicture.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A 320-pixel-wide picture of `rows` rows from `pixels` on (row 0, column 0). */
typedef struct LumoCanvas {
    uint8_t* pixels;
    int32_t rows;
} LumoCanvas;

/* The canvas of a whole frame image, a strip or one of the scene's 15-row pictures. */
LumoCanvas LumoCanvas_Frame(uint8_t* frame);
LumoCanvas LumoCanvas_Strip(LumoStrip* strip);

/* ---- Text ---- */

#define LUMO_TEXT_NORMAL 0
#define LUMO_TEXT_MEASURE 1
#define LUMO_TEXT_ADDITIVE 2

/* The sprite sheet's size. */
#define LUMO_FRAME_ART_BYTES 50576u

/* The mode of the next text call (every call ends in LUMO_TEXT_NORMAL) and the alternate palette
 * (1..11; anything else palette 0) that "\R" swaps in. */
extern uint8_t gLumoTextMode;
extern uint8_t gLumoTextAltPalette;

/* Draws (or in measure mode only measures: dst may be null) text with its first line's top-left
 * corner at (x, row); the width of its widest line. */
int32_t LumoText_Draw(const LumoCanvas* dst, int32_t x, int32_t row, int32_t lineHeight, int32_t fontHeight,
                      int32_t palette, const char* text);
/* The width of label n in measure mode; negative n: layout -n with the spare text. */
int32_t LumoText_MeasureLabel(int32_t n);
/* Label n at its layout position from the origin (originX, originY), in the current mode. */
int32_t LumoText_DrawLabel(const LumoCanvas* dst, int32_t originX, int32_t originY, int32_t n);

/* ---- Pieces of the sprite sheet ---- */

/* A w x h piece at byte offset `at` of the sprite sheet put at (x, y), keyed (only pixels with the
 * alpha bit) or opaque; clipped to the canvas. Nothing without a sprite sheet. */
void LumoScreen_PutPiece(const LumoCanvas* dst, int32_t x, int32_t y, uint32_t at, int32_t w, int32_t h,
                         int32_t keyed);
/* Fills a rectangle with a colour (as stored: big-endian 16-bit value), clipped. */
void LumoScreen_Fill(const LumoCanvas* dst, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);

/* ---- The scene and its animation ---- */

/* LumoScreen_DrawFrameArt and LumoScreen_AnimateFrameArt (LumoRunner.h) paint the scene into rows
 * 0..239 of a frame image and move it; the anchor they share is the frame + port pixels. */
/* One 46 x 46 party slot at (x, y). */
void LumoScreen_DrawPartySlot(const LumoCanvas* dst, int32_t x, int32_t y);
/* The cable from (x, y) in flow frame f (0..7), as long as the current port asks. */
void LumoScreen_DrawCable(const LumoCanvas* dst, int32_t x, int32_t y, uint32_t f);

/* The scene's animation state. */
typedef struct LumoScene {
    int32_t port;
    uint32_t cableLength;
    uint32_t flowFrame;
    uint32_t flowInterval;
    uint32_t scroll;
} LumoScene;

extern LumoScene gLumoScene;

/* Pixel helpers (destination rows 320 pixels apart, sources packed). */
/* Each source pixel's B field as the intensity of colour, alpha 0. */
void LumoScreen_TintCopy(uint8_t* dst, const uint8_t* src, uint16_t colour, uint32_t count, uint32_t rows);
/* The saturating sum of the background and the text picture scrolled left by shift (of 320). */
void LumoScreen_AddScrolled(const uint8_t* src, const uint8_t* background, uint8_t* dst, uint32_t rows,
                            uint32_t shift);
/* dst = combine(dst, src) for (width + 3) & 0xFFC pixels a row (at most a row), by mode 0..2, any
 * other mode the source. */
void LumoScreen_BlendRows(uint8_t* dst, const uint8_t* src, uint32_t mode, uint32_t width, uint32_t rows);
uint16_t LumoScreen_PickIfOpaque(uint16_t dst, uint16_t src);
uint16_t LumoScreen_PickIfClear(uint16_t dst, uint16_t src);
uint16_t LumoScreen_Average(uint16_t dst, uint16_t src);
uint16_t LumoScreen_PickSource(uint16_t dst, uint16_t src);

/* ---- Strips ---- */

/* A plate 16 rows high and width pixels wide at (x, y), tinted with the colour. */
void LumoScreen_DrawPlate(const LumoCanvas* dst, int32_t x, int32_t y, uint16_t colour, int32_t width);
/* The colour of a game id (entry id - 1; id 0 the first). */
uint16_t LumoScreen_GameColour(uint32_t gameId);

/* ---- Menu ---- */

/* What the menu keeps beside its state and the choices of the runner. */
typedef struct LumoMenu {
    uint8_t slide;
    uint8_t savedChoice;
    uint8_t editCounter;
    uint8_t quitTimer;
} LumoMenu;

extern LumoMenu gLumoMenu;

#ifdef __cplusplus
}
#endif
