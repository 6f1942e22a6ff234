// The overlay's 2D drawing routines: list calls and colours, the black surround of a box, an image
// stretched in strips, a vertex-coloured quad and a region of a full-screen picture.

#include "game/fragments/sequence/Sequence.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/GameLibrary.h"

#include <algorithm>
#include <cstdint>

extern "C" {
// The rounding constant of the stretched image's texture steps (a typed variable of the overlay's
// data image).
float gSeqStretchRounding;
}

namespace {

// These are first words of display commands, with the command in the top byte. Where a command
// carries coordinates in the same word, they are OR-ed into the low 24 bits by Corner.
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint64_t kFillColour = 0xF7000000u;
// A fill writes 16-bit pixels in pairs, so the black pixel 0x0001 appears twice.
constexpr std::uint64_t kBlackCoverage = 0x00010001u;
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kRectOrigin = 0xE1000000u;
constexpr std::uint64_t kRectSteps = 0xF1000000u;
constexpr std::uint64_t kScissor = 0xED000000u;
constexpr std::uint64_t kCombiner = 0xFC000000u;
constexpr std::uint64_t kTextureFilter = 0xE3000C02u; // other-mode H, shift 12 width 2
constexpr std::uint64_t kPerspNormalise = 0xDB0E0000u;
constexpr std::uint64_t kVertices = 0x01004008u;
constexpr std::uint64_t kTriangles = 0x06000406u;
constexpr std::uint64_t kViewport = 0xDC080008u;
constexpr std::int32_t kPictureWidth = 640;
constexpr std::int32_t kPictureHeight = 480;
constexpr std::int32_t kCell = 32;

// 10.2 coordinates of a rectangle command, kept to 10 bits after clamping at 0.
std::uint64_t Corner(std::int32_t x, std::int32_t y) {
    // The clamp has to precede the mask, or -1 would become 1023. Values from 1024 up wrap, so
    // callers keep within that.
    const auto cx = static_cast<std::uint32_t>(std::max(x, 0)) & 0x3FFu;
    const auto cy = static_cast<std::uint32_t>(std::max(y, 0)) & 0x3FFu;
    // x = 10, y = 20 gives 40 << 12 | 80, which is 0x28050.
    return std::uint64_t{cx << 2} << 12 | (cy << 2);
}

// Empty and negative sizes are dropped, which SeqGfx_FillOutside relies on. The far corner is
// inclusive in fill mode, hence the - 1: x = 0 and w = 320 end at 319.
void FillBand(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (w <= 0 || h <= 0) return;
    Game::Put(Game::kFillRect | Corner(x + w - 1, y + h - 1), Corner(x, y));
}

// A step of iw / w texels a pixel in 5.10, its fraction rounded by the overlay's constant.
std::int32_t Step(float ratio) {
    const auto whole = static_cast<std::int32_t>(ratio);
    const float fraction = ratio - static_cast<float>(whole);
    // 1024 stands for one texel, so a ratio of 1.5 gives 1024 + 512 plus the rounding share. The
    // whole part is kept to five bits, so a ratio of 32 would wrap to 0.
    return (whole & 0x1F) * 1024 + static_cast<std::int32_t>(1024.0f * (fraction + gSeqStretchRounding));
}

} // namespace

extern "C" {

// A list that does not resolve adds no command, and the previous drawing state stays in force.
void SeqGfx_CallSetupList(uint32_t list) {
    if (DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Game::Put(Game::kCallList, Game::PointerWord(resolved));
    }
}

void SeqGfx_SetPrimColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The sync lets primitives still in the pipeline finish with the old colour before it changes.
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kPrimColour, Game::Rgba(r, g, b, a));
}

void SeqGfx_SetEnvColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kEnvColour, Game::Rgba(r, g, b, a));
}

// Paints the outer box black except for the inner one, as four bands. For an outer box of 320 x
// 240 at 0, 0 and an inner one of 240 x 180 at 40, 30, they are rows 0 to 29, rows 210 to 239, and
// columns 0 to 39 and 280 to 319 of rows 30 to 209.
void SeqGfx_FillOutside(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy, int32_t ow, int32_t oh) {
    Gfx_CallList(gFillSetupList);
    Game::Put(kFillColour, kBlackCoverage);
    // The side bands cover just the rows the two boxes share, so they neither overlap the top and
    // bottom bands nor leave the outer box when the inner one sticks out.
    const std::int32_t innerTop = std::max(y, oy);
    const std::int32_t innerBottom = std::min(y + h, oy + oh);
    FillBand(ox, oy, ow, y - oy);
    FillBand(ox, y + h, ow, oy + oh - (y + h));
    FillBand(ox, innerTop, x - ox, innerBottom - innerTop);
    FillBand(x + w, innerTop, ox + ow - (x + w), innerBottom - innerTop);
}

// Returns the number of image rows in a strip, or 0 when the image can't be drawn. An image of no
// height still returns its strip size, though nothing is drawn.
int32_t SeqGfx_DrawImageStretched(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image) {
    if (h == 0 || (w & 0xFFFF) == 0 || image == nullptr || Image_GetPixels(image) == nullptr) return 0;
    const std::int32_t iw = image->width;
    const std::int32_t ih = image->height;
    std::int32_t rows = 0;
    std::int32_t bytes = 0; // 0 for 4-bit texels
    switch (image->bitSize) {
    case TEX_SIZ_8BIT: bytes = 1; break;
    case TEX_SIZ_16BIT: bytes = 2; break;
    case TEX_SIZ_32BIT: bytes = 4; break;
    default: break;
    }
    if (iw == 0) return 0;
    // Texture memory holds 4096 bytes, or 8192 4-bit texels. A 16-bit image 64 wide therefore gets
    // 2048 / 64 = 32 rows a strip.
    rows = bytes != 0 ? (4096 / bytes) / iw : 8192 / iw;
    if (ih == 0) return rows;
    // Rounds down to an even count, 51 to 50 for instance. With 4-bit texels this also makes each
    // strip begin on a whole byte even when the width is odd.
    rows &= 0x3FFE;
    // An image too wide for two rows a strip would never advance.
    if (rows == 0) return 0;
    // Screen rows per image row.
    const float v = static_cast<float>(h) / static_cast<float>(ih);
    const std::int32_t ds = Step(static_cast<float>(iw) / static_cast<float>(w));
    const std::int32_t dt = Step(static_cast<float>(ih) / static_cast<float>(h));
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    // Kept as a float so that fractions of a row add up across strips and are cut off only when
    // drawing: strips 35.2 high start at 0, 35, 70 and 105.
    float top = static_cast<float>(y);
    for (std::int32_t row = 0; row < ih; row += rows) {
        const std::int32_t count = std::min(rows, ih - row);
        const float height = static_cast<float>(count) * v;
        // Strips above or below this range are neither loaded nor drawn, but they still move the
        // top down for the next one.
        if (top <= 319.0f && top + height >= 1.0f) {
            const std::size_t offset = bytes != 0 ? static_cast<std::size_t>(row) * iw * bytes
                                                  : static_cast<std::size_t>(row) * iw / 2;
            Gfx_LoadTexture(pixels + offset, image->format, image->bitSize, iw, count, 0, 0, TEX_CLAMP, TEX_CLAMP, 0,
                            0, 0, 0);
            Gfx_DrawTexRect(x, static_cast<std::int32_t>(top), w, static_cast<std::int32_t>(height), -16, -16, ds, dt, 0);
        }
        top += height;
    }
    return rows;
}

// The colour words hold red, green and blue in their upper three bytes; the lowest byte is ignored
// and alpha comes from its own argument.
void SeqGfx_DrawShadedQuad(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom, uint8_t alpha) {
    auto* vertices = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    auto* matrix = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* viewport = static_cast<GfxViewport*>(Gfx_AllocDynamic(sizeof(GfxViewport)));
    const FrameImage* target = Gfx_GetRenderTarget();
    // Tested before the first command is put, so a failed allocation leaves the display list as it
    // was.
    if (vertices == nullptr || matrix == nullptr || viewport == nullptr || target == nullptr) return;
    const auto width = static_cast<float>(target->width);
    const auto height = static_cast<float>(target->height);
    Gfx_SetViewport(viewport, static_cast<std::int16_t>(target->width), static_cast<std::int16_t>(target->height));
    Game::Put(kViewport, Game::PointerWord(viewport));
    // The larger value is given as the bottom edge, so y grows downward and the vertices can use
    // pixel coordinates of the target.
    Mtx_Ortho(matrix, 0.5f, width - 0.5f, height - 0.5f, 0.5f, -2.0f, 2.0f, 1.0f);
    // Corners run top left, top right, bottom left, bottom right; the first two take the top
    // colour, and the triangle command depends on this order.
    const std::int32_t xs[4] = {x, x + w, x, x + w};
    const std::int32_t ys[4] = {y, y, y + h, y + h};
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::uint32_t c = i < 2 ? top : bottom;
        Gfx_SetVertex(&vertices[i], static_cast<std::int16_t>(xs[i]), static_cast<std::int16_t>(ys[i]), -1, 0, 0,
                      static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                      static_cast<std::uint8_t>(c >> 8), alpha);
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, 0);
    Game::Put(Game::kGeometryMode | 0xFDFFFEu, 0x00200004u); // z-buffer and lighting off; shade, smooth on
    Game::Put(kCombiner | 0xFFFFFF, 0xFFFE793Cu);
    Game::Put(Game::kRenderMode, 0x00504240u);
    Game::Put(kPerspNormalise, 0xFFFF);
    Game::PutMatrix(Game::kLoadProjection, matrix);
    // The identity leaves the vertices to the projection alone. Both matrices stay loaded
    // afterwards, so later 3D drawing has to load its own.
    Game::Put(Game::kLoadModelview, Game::PointerWord(&gIdentityFixedMatrix));
    Game::Put(kVertices, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(vertices), 4)));
    // Vertices are named by twice their index: 0, 2, 3 in the first word and 0, 3, 1 in this one,
    // both wound the same way.
    Game::Put(kTriangles, 0x00000602u);
}

// The position serves for both screen and picture, so the region shows the part of the picture
// that belongs there. Parts beyond the picture's edges are cut off, and an empty remainder draws
// no cells.
void SeqGfx_DrawPictureRegion(const void* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    const std::int32_t right = std::min(x + w, kPictureWidth);
    const std::int32_t bottom = std::min(y + h, kPictureHeight);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(Game::kCycleType, 0);
    Game::Put(Game::kRenderMode, 0x0F0A4000u);
    Game::Put(kTextureFilter, 0);
    Game::Put(kScissor | Corner(x, y), Corner(right, bottom));
    Game::Put(kCombiner | 0xFFFFFF, 0xFFFCF87Cu);
    Game::Put(Game::kPipeSync, 0);
    const auto* blocks = static_cast<const std::uint8_t*>(picture);
    for (std::int32_t top = y; top < bottom;) {
        // Cuts at the next multiple of 32 so that a piece stays within one block: x from 40 to 90
        // is split into 40 to 64 and 64 to 90.
        const std::int32_t cellBottom = std::min((top / kCell + 1) * kCell, bottom);
        for (std::int32_t left = x; left < right;) {
            const std::int32_t cellRight = std::min((left / kCell + 1) * kCell, right);
            // The picture is kept as 32 x 32 blocks, 20 to a row, so that each loads as one block.
            const std::size_t block = static_cast<std::size_t>(top / kCell) * (kPictureWidth / kCell) + left / kCell;
            // Two bytes a pixel make a block 2048 bytes. For top = 40 and left = 40 the block is 1
            // * 20 + 1 = 21, at byte 43008.
            Gfx_LoadTexture(blocks + block * kCell * kCell * 2, TEX_FMT_RGBA, TEX_SIZ_16BIT, kCell, kCell, 0, 0,
                            TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
            // Here the far corner is exclusive, unlike in FillBand, so neighbouring pieces meet
            // without a gap.
            Game::Put(kTexRect | Corner(cellRight, cellBottom), Corner(left, top));
            // The start within the block carries five fraction bits: left = 40 is texel 8, stored
            // as 256.
            Game::Put(kRectOrigin, std::uint64_t{static_cast<std::uint32_t>(left % kCell) << 5} << 16 |
                                       static_cast<std::uint32_t>(top % kCell) << 5);
            Game::Put(kRectSteps, 0x02000200u);
            left = cellRight;
        }
        top = cellBottom;
    }
    // The same word as Corner(640, 480): it opens the scissor to the full picture again, or later
    // drawing would stay clipped to the region.
    Game::Put(kScissor, 0x00A00780u);
}

} // extern "C"
