#pragma once

/* The academy's page background and what is drawn around its layouts: the redraw policy (the whole
 * background after a change, then only the rectangles of the layouts' panels, the nodes "WP00" ..
 * "WP99"), the panel list, the restore of a screen rectangle from the tiled background, the scissor
 * box, a shade rectangle, a texture loader and the heap tags pushed around layouts.
 *
 * A background is a 320 x 240 16-bit picture of 300 tiles of 16 x 16 texels (512 bytes each, 20
 * to a row); on the 640 x 480 screen a tile covers 32 x 32 pixels. */

#include "game/graphics/Images.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_SCREEN_WIDTH = 640,
    ACADEMY_SCREEN_HEIGHT = 480,
    ACADEMY_BACKGROUND_TILE_BYTES = 512,
    ACADEMY_BACKGROUND_TILES_PER_ROW = 20,
    /* Screen pixels a background tile covers, each way. */
    ACADEMY_BACKGROUND_TILE_SIDE = 32,
    ACADEMY_PANEL_CAPACITY = 100,
    /* Full frames after a change before partial ones: one for each frame buffer. */
    ACADEMY_SETTLE_FRAMES = 2,
    /* Redraw decisions. */
    ACADEMY_REDRAW_FULL = 0,
    ACADEMY_REDRAW_PARTIAL = -1,
};

typedef struct AcademyRedrawState {
    /* 1 when the page allowed a partial redraw this frame. */
    int16_t allow;
    /* Full frames still due before partial ones start. */
    int16_t settle;
    /* The last frame's decision: ACADEMY_REDRAW_FULL or ACADEMY_REDRAW_PARTIAL. */
    int16_t decision;
    /* Full frames still forced. */
    int16_t forced;
} AcademyRedrawState;

typedef struct AcademyPanelList {
    UiNode* nodes[ACADEMY_PANEL_CAPACITY];
    int32_t count;
} AcademyPanelList;

/* Screen pixels; the last box set through AcademyLib_SetScissor. */
typedef struct AcademyScissorBox {
    uint16_t x0, y0, x1, y1;
} AcademyScissorBox;

extern AcademyRedrawState gAcademyRedraw;
extern AcademyPanelList gAcademyPanels;
extern AcademyScissorBox gAcademyScissor;
/* Tags pushed through AcademyLib_PushTag and not yet popped, plus one. */
extern int16_t gAcademyTagDepth;

/* ---- Redraw policy ---------------------------------------------------------------------------- */

/* The page's update allows a partial redraw: nothing outside its panels changed this frame. */
void AcademyLib_AllowPanelRedraw(void);
/* Called every frame before the page's update. */
void AcademyLib_ClearPanelRedraw(void);
/* The next n frames redraw the whole background. */
void AcademyLib_ForceFullRedraw(int16_t n);
/* Once a frame: 1 when this frame draws the whole background, 0 when it restores the panels only. */
int32_t AcademyLib_ChooseRedraw(void);
/* 1 unless the last decision was partial. */
int32_t AcademyLib_WasFullRedraw(void);

/* ---- Panels ----------------------------------------------------------------------------------- */

void AcademyLib_ClearPanels(void);
/* Appends the tree's nodes "WP00" .. "WP99" (in that order, while the list has room) and sets their
 * content-shown bit. */
void AcademyLib_CollectPanels(UiNode* root);
/* Restores the background under every listed panel whose content-shown bit is set; a panel's own
 * x, y are screen coordinates. */
void AcademyLib_RestorePanels(const void* background);
/* Redraws that screen rectangle of the background (cut to the screen), then sets the scissor back to
 * the whole screen; nothing for a null background. */
void AcademyLib_DrawBackgroundRect(const void* background, int32_t x, int32_t y, int32_t w, int32_t h);

/* ---- Scissor ---------------------------------------------------------------------------------- */

/* Remembers the box (corners kept within 0 .. 1023) and writes a pipe sync and the scissor. */
void AcademyLib_SetScissor(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void AcademyLib_SetScissorRect(int32_t x, int32_t y, int32_t w, int32_t h);
/* The whole screen. */
void AcademyLib_ResetScissor(void);
/* The remembered box again. */
void AcademyLib_ReapplyScissor(void);

/* ---- Other helpers ---------------------------------------------------------------------------- */

/* A dark half-transparent rectangle: the shade texture's first texel over x..x+w, y..y+h in the
 * primitive colour (0, 0, 0, 128); nothing while the library's shade texture is not there. */
void AcademyLib_DrawShade(int32_t x, int32_t y, int32_t w, int32_t h);
/* The picture as the current texture, wrapping with the masks; 0 for null. */
int32_t AcademyLib_LoadImageTexture(const ImageRecord* picture, uint16_t maskS, uint16_t maskT);
void AcademyLib_PushTag(uint32_t tag);
/* Waits until the video thread has taken the last frame, whose lists may still use the region's
 * blocks, then pops the region. */
void AcademyLib_PopTag(uint32_t tag);
void AcademyLib_ResetTagDepth(void);

#ifdef __cplusplus
}
#endif
