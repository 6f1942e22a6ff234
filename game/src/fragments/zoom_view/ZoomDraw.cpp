// What the zoom view draws each frame: the mirrored background, the model, the rulers and shades,
// the name and type icons in their frames, the hint, and the outlines.

#include "game/fragments/zoom_view/ZoomView.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cstdint>

namespace {

using Game::Put;

// Builds one frame of the zoom view from back to front, and later layers cover earlier ones.
// Zoom_Draw first advances the model's rotation, then draws background, model, rulers, shades,
// icons, text and outlines from the state in gZoom, which must exist by then. Colours and modes
// set with Put stay in force until something changes them, so moving a draw call can change its
// look.
constexpr std::uint64_t kSetFillColor = 0xF7000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint32_t kRulerColor = 0x67FF67FFu;
// Texture steps are fixed point with 1024 as one texel per pixel; a negative step reads backwards
// and 0 repeats one texel.
constexpr std::int32_t kOne = 1024;
constexpr std::int32_t kBand = 24;

void Fill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Game::PutFillRect(x0, y0, x1, y1);
}

void Rulers() {
    Put(Game::kPipeSync, 0);
    Put(kSetFillColor, kRulerColor);
    Fill(108, 24, 262, 24);
    Fill(108, 22, 108, 26);
    Fill(262, 22, 262, 26);
    // The line from 108 to 262 is 154 pixels, so ticks every 11 cut it into 14 equal parts; the
    // upright one, 165 pixels long, gets 15.
    for (std::int32_t x = 119; x <= 251; x += 11) {
        Fill(x, 23, x, 25);
    }
    Fill(30, 51, 30, 216);
    Fill(28, 51, 32, 51);
    Fill(28, 216, 32, 216);
    for (std::int32_t y = 62; y <= 205; y += 11) {
        Fill(29, y, 31, y);
    }
}

// Both corners belong to the shade, hence the + 1: 30 to 101 is 72 pixels wide.
void Shade(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    Gfx_FillRectRgba(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0, 0, 0, 0xAA);
}

// The sync lets primitives already in the pipeline finish with the old colour before it changes.
void Env(std::uint32_t rgba) {
    Put(Game::kPipeSync, 0);
    Put(kSetEnvColor, rgba);
}

// In this cycle mode the right and bottom edges are left out, unlike in Rulers. 107, 21 to 110, 28
// therefore covers x 107 to 109 and y 21 to 27: the end tick at 108 with one pixel around it.
void Outlines(const ZoomView& z) {
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(0xFCFFFFFFu, 0xFFFE793Cu);
    Put(Game::kRenderMode, 0x5F505240u);
    Fill(108, 23, 263, 26);
    Fill(107, 21, 110, 28);
    Fill(261, 21, 264, 28);
    Fill(29, 51, 32, 217);
    Fill(27, 50, 34, 53);
    Fill(27, 215, 34, 218);
    Fill(27, 21, 104, 47);
    Fill(z.hintBoxX - 1, 193, z.hintBoxX + z.hintBoxWidth + 1, 219);
}

} // namespace

extern "C" {

// The picture is the top left quarter of the screen, mirrored into the other three. It goes in
// five bands of 24 rows: the band at c = 24 is drawn at y 24 and, upside down, at y 192. Without
// the picture only LabLib_BeginBackground has its effect.
void Zoom_DrawBackground(int32_t dim) {
    LabLib_BeginBackground(dim);
    const ImageRecord* picture = Image_Get(60, 0);
    if (picture == nullptr) {
        return;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(picture));
    const std::int32_t w = picture->width;
    // Texture positions count in 1/32 texel; the mirrored copies start at the last column or row
    // and step back.
    const std::int32_t lastColumn = (w - 1) * 32;
    const std::int32_t lastRow = (kBand - 1) * 32;
    for (std::int32_t c = 0; c <= 96; c += kBand) {
        Gfx_LoadTexture(pixels + static_cast<std::size_t>(c) * w * 2, TEX_FMT_RGBA, TEX_SIZ_16BIT, w, kBand, 0, 0,
                        TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(0, c, 160, kBand, 0, 0, kOne, kOne, 0);
        Gfx_DrawTexRect(160, c, 160, kBand, lastColumn, 0, -kOne, kOne, 0);
        Gfx_DrawTexRect(0, 216 - c, 160, kBand, 0, lastRow, kOne, -kOne, 0);
        Gfx_DrawTexRect(160, 216 - c, 160, kBand, lastColumn, lastRow, -kOne, -kOne, 0);
    }
}

void Zoom_DrawLabelFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The corners take 8 pixels on each side, so a smaller frame would give the middle pieces a
    // negative size.
    if (w < 16 || h < 8) {
        return;
    }
    const auto piece = [](std::int32_t px, std::int32_t py, std::int32_t pw, std::int32_t ph, std::int32_t column,
                          bool stretch) {
        // A stretched piece repeats its one column over the whole width. The pieces come from the
        // texture loaded last, so the caller loads it first.
        Gfx_DrawTexRect(px, py, pw, ph, column * 32, 0, stretch ? 0 : kOne, kOne, 0);
    };
    piece(x + 8, y, w - 16, 8, 7, true);
    piece(x, y, 8, h - 8, 0, false);
    piece(x + w - 8, y, 8, h - 8, 8, false);
    piece(x, y + h - 8, 8, 8, 16, false);
    piece(x + w - 8, y + h - 8, 8, 8, 24, false);
    piece(x + 8, y + h - 8, w - 16, 8, 23, true);
}

void Zoom_Draw(void) {
    ZoomView& z = *gZoom;
    Zoom_UpdateRotation(&z);
    Screen_BeginFrame();
    Zoom_DrawBackground(0);
    Put(Game::kPipeSync, 0);
    Put(0xE3000C00u, 0x00080000u);
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    Gfx_TickEffectClock();
    if (z.view.cameraTree != nullptr) {
        Obj_DrawTree(z.view.cameraTree);
    }
    const std::int32_t state = BookLib_GetSpeciesState(z.species);
    // In state 1 the background is drawn again, this time over the model; the type icons wait for
    // state 2.
    if (state == 1) {
        Zoom_DrawBackground(1);
    }

    Gfx_CallList(g2dSetupList);
    Rulers();
    Gfx_CallList(gXluFillSetupList);
    Shade(30, 24, 101, 44);
    Shade(z.hintShadeX, 196, z.hintShadeX + z.hintShadeWidth, 216);

    Gfx_CallList(g2dSetupList);
    Put(0xFCFF9BFFu, 0xFF36FF7Fu);
    Env(0x00FFFFFFu);
    Image_Draw(42, 195, Image_Get(268, 0), 0, 0);
    Put(0xFC129A25u, 0xFF37FFFFu);
    Env(0x00FF00FFu);
    Put(Game::kRenderMode, 0x0F0A7008u);
    Image_Draw(z.hintIconX, 201, Image_Get(270, 0), 0, 0);
    Env(0xFFFF96FFu);
    // The frames are skipped when their picture fails to load, or they would be cut from whatever
    // texture was there before.
    if (Image_LoadTexture(Image_Get(269, 0)) != 0) {
        Zoom_DrawLabelFrame(28, 22, 75, 24);
        Zoom_DrawLabelFrame(z.hintBoxX, 194, z.hintBoxWidth, 24);
    }
    if (state >= 2) {
        Env(0xFFFFFFFFu);
        BookLib_DrawTypeIcon(268, 44, z.type1);
        if (z.type2 != z.type1) {
            BookLib_DrawTypeIcon(268, 66, z.type2);
        }
    }
    Env(0xDCFFE6FFu);
    Put(Game::kRenderMode, 0x0F0A4000u);
    Image_Draw(268, 22, Image_Get(270, 1), 0, 0);

    // A batch of its own: the text's set-up and closing lists around the name and the hint.
    Text_Begin();
    Text_SetFont(1, 0);
    // Form ids have no name of their own here and share that of BOOK_FORM_SPECIES.
    const std::int32_t species = z.species >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : z.species;
    if (const char* name = Species_GetName(species)) {
        Text_PrintAligned(65, 29, 1, "%s", name);
    }
    Text_Print(z.hintTextX, 201, "%s", z.hint != nullptr ? z.hint : "");
    Text_End();

    Outlines(z);
    Screen_EndFrame();
}

} // extern "C"
