// Frame images, the render target and its scissor box, the clip margins, and the fill and clear
// rectangles.

#include "game/core/RenderTargets.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint64_t kPipeSync = 0xE7000000;
constexpr std::uint64_t kFillCycle = 0xE3000A01;
constexpr std::uint64_t kFillCycleMode = 0x00300000;
constexpr std::uint64_t kRenderModeCommand = 0xE200001C;
constexpr std::uint64_t kDepthSource = 0xE2001D00;
constexpr std::uint64_t kFillColor = 0xF7000000;
// Two 16-bit pixels of 0xFFFC side by side, since one fill colour word covers a pair of pixels.
constexpr std::uint64_t kDepthClearColor = 0xFFFCFFFC;
constexpr std::uint32_t kAlignment = 64;
// Added to the pixel bytes of a created image. It must cover the FrameImage record at the front
// plus up to 63 bytes skipped to align the pixels, so a larger record needs a larger slack.
constexpr std::uint32_t kRecordSlack = 88;

// A null target turns the scissor and fill calls into no-ops. The scissor keeps inclusive corners,
// while the display commands for it take an exclusive lower right corner.
struct RenderState {
    FrameImage* target = nullptr;
    ScreenRect scissor{};
    std::int32_t extra = 0;
    std::int32_t limit = 0;
};

RenderState sRender;

// Quarter pixels in 12 bits: 320 becomes 0x500. Values wrap rather than clamp, so -1 becomes 0xFFC
// and 1024 becomes 0.
std::uint64_t Coordinate(std::int32_t value) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value * 4) & 0xFFF);
}

// x goes in bits 12 to 23 and y in bits 0 to 11: (319, 239) packs to 0x4FC3BC.
std::uint64_t Corner(std::int32_t x, std::int32_t y) {
    return Coordinate(x) << 12 | Coordinate(y);
}

std::uint64_t Pointer(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The width is stored less one, so a 320 pixel image of format 0 and size code 2 gives 0xFF10013F.
void SetColorImage(DisplayCommand** cursor, const FrameImage* image) {
    const std::uint64_t w0 = 0xFF000000u | (std::uint64_t{image->sizeCode} & 3) << 19 |
                             (std::uint64_t{image->format} & 7) << 21 |
                             (static_cast<std::uint64_t>(image->width - 1) & 0xFFF);
    Gfx_Put(cursor, w0, Pointer(image->pixels));
}

// The lower right corner is inclusive here, hence the -1: 320 by 240 at the origin gives
// 0xF64FC3BC and 0.
void FillRectangle(DisplayCommand** cursor, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) {
    Gfx_Put(cursor, 0xF6000000u | Corner(x + width - 1, y + height - 1), Corner(x, y));
}

// The sync lets earlier drawing finish before the cycle type changes. Fill mode stays on
// afterwards, so whoever draws next must set its own modes.
void FillPrologue(DisplayCommand** cursor) {
    Gfx_Put(cursor, kPipeSync, 0);
    Gfx_Put(cursor, kFillCycle, kFillCycleMode);
    Gfx_Put(cursor, kRenderModeCommand, 0);
}

// The depth image is cleared by filling it as a colour image.
void ClearDepth(DisplayCommand** cursor, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
    // Callers check first that the target has a depth image. The colour image is pointed back at
    // the target at the end, or later drawing would land in the depth image.
    SetColorImage(cursor, sRender.target->depth);
    Gfx_Put(cursor, kFillColor, kDepthClearColor);
    FillRectangle(cursor, x, y, width, height);
    Gfx_Put(cursor, kPipeSync, 0);
    SetColorImage(cursor, sRender.target);
}

} // namespace

extern "C" {

// Four-bit images round an odd pixel count up: 5 by 3 is 15 pixels and takes 8 bytes. A size code
// without a case counts one byte per pixel.
uint32_t FrameImage_PixelBytes(uint32_t sizeCode, uint32_t width, uint32_t height) {
    const std::uint32_t n = width * height;
    switch (sizeCode) {
    case FRAME_IMAGE_4BIT:
        return (n + 1) / 2;
    case FRAME_IMAGE_16BIT:
        return n * 2;
    case FRAME_IMAGE_32BIT:
        return n * 4;
    default:
        return n;
    }
}

// Record and pixels share one heap block, so freeing the record releases the pixels too. Gives
// null when the heap has no room.
FrameImage* FrameImage_Create(uint16_t format, uint16_t sizeCode, uint16_t width, uint16_t height,
                              int32_t side) {
    auto* block = static_cast<std::uint8_t*>(
        Heap_Alloc(FrameImage_PixelBytes(sizeCode, width, height) + kRecordSlack, side));
    if (block == nullptr) {
        return nullptr;
    }
    auto* image = reinterpret_cast<FrameImage*>(block);
    FrameImage_Init(image, format, sizeCode, width, height, block + sizeof(FrameImage));
    return image;
}

// Moves the pixels up to the next 64-byte boundary, for example from 0x1018 to 0x1040, so the
// buffer needs up to 63 bytes beyond the image itself. The image starts without a depth image.
void FrameImage_Init(FrameImage* image, uint16_t format, uint16_t sizeCode, uint16_t width, uint16_t height,
                     void* buffer) {
    image->format = format;
    image->sizeCode = sizeCode;
    image->width = width;
    image->height = height;
    const std::uintptr_t aligned = (Pointer(buffer) + kAlignment - 1) & ~std::uintptr_t{kAlignment - 1};
    image->pixels = reinterpret_cast<void*>(aligned);
    image->depth = nullptr;
}

// A depth image that is not 16-bit or differs in size is ignored without notice, and the one set
// before stays.
void FrameImage_SetDepthImage(FrameImage* image, FrameImage* depth) {
    if (depth->sizeCode == FRAME_IMAGE_16BIT && depth->width == image->width &&
        depth->height == image->height) {
        image->depth = depth;
    }
}

void Gfx_SetRenderTarget(DisplayCommand** cursor, FrameImage* image) {
    Gfx_Put(cursor, kPipeSync, 0);
    if (image->depth != nullptr) {
        Gfx_Put(cursor, kDepthSource, 0);
        Gfx_Put(cursor, 0xFE000000, Pointer(image->depth->pixels));
    }
    SetColorImage(cursor, image);
    // Must be stored before the scissor call, which returns at once while the target is null. The
    // scissor then opens to the whole image.
    sRender.target = image;
    Gfx_SetScissor(cursor, 0, 0, image->width, image->height);
}

FrameImage* Gfx_GetRenderTarget(void) {
    return sRender.target;
}

// Forgets the target as well, so scissor and fill calls emit nothing until Gfx_SetRenderTarget
// runs again.
void Gfx_ResetScissor(void) {
    sRender.target = nullptr;
    sRender.scissor = ScreenRect{};
}

void Gfx_SetScissor(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (sRender.target == nullptr) {
        return;
    }
    Gfx_Put(cursor, kPipeSync, 0);
    Gfx_Put(cursor, 0xED000000u | Corner(x, y), Corner(x + width, y + height));
    // The command above ends one past the last pixel, the record on it: a 320 wide box at 0 sends
    // 320 and stores 319. Gfx_RestoreScissor adds the 1 back.
    const std::int32_t x1 = x + width - 1;
    const std::int32_t y1 = y + height - 1;
    sRender.scissor.xMin = static_cast<std::int16_t>(std::min(x, x1));
    sRender.scissor.xMax = static_cast<std::int16_t>(std::max(x, x1));
    sRender.scissor.yMin = static_cast<std::int16_t>(std::min(y, y1));
    sRender.scissor.yMax = static_cast<std::int16_t>(std::max(y, y1));
}

void Gfx_RestoreScissor(DisplayCommand** cursor) {
    if (sRender.target == nullptr) {
        return;
    }
    const ScreenRect& s = sRender.scissor;
    Gfx_Put(cursor, kPipeSync, 0);
    Gfx_Put(cursor, 0xED000000u | Corner(s.xMin, s.yMin), Corner(s.xMax + 1, s.yMax + 1));
}

const ScreenRect* Gfx_GetScissor(void) {
    return &sRender.scissor;
}

void ScreenRect_Set(ScreenRect* rect, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    rect->xMin = static_cast<std::int16_t>(std::min(x0, x1));
    rect->xMax = static_cast<std::int16_t>(std::max(x0, x1));
    rect->yMin = static_cast<std::int16_t>(std::min(y0, y1));
    rect->yMax = static_cast<std::int16_t>(std::max(y0, y1));
}

void Screen_SetClipMargins(int32_t extra, int32_t limit) {
    sRender.extra = std::max(0, extra);
    sRender.limit = limit;
}

int32_t Screen_GetClipMargin(void) {
    return sRender.extra;
}

// Clips in place and returns 1 if anything is left. The margin widens a side only where the
// scissor reaches the screen edge: with extra 16 and limit 320, a scissor of 0 to 319 clips to -16
// to 335, while one of 10 to 200 is used as it is. The rectangle is overwritten even when the
// result is empty, but stays untouched without a target.
int32_t ScreenRect_ClipToScissor(ScreenRect* rect) {
    if (sRender.target == nullptr) {
        return 0;
    }
    const ScreenRect& s = sRender.scissor;
    const std::int32_t left = s.xMin <= 0 ? s.xMin - sRender.extra : s.xMin;
    const std::int32_t right = s.xMax >= sRender.limit - 1 ? s.xMax + sRender.extra : s.xMax;
    const std::int32_t xMin = std::max<std::int32_t>(rect->xMin, left);
    const std::int32_t xMax = std::min<std::int32_t>(rect->xMax, right);
    const std::int32_t yMin = std::max<std::int32_t>(rect->yMin, s.yMin);
    const std::int32_t yMax = std::min<std::int32_t>(rect->yMax, s.yMax);
    rect->xMin = static_cast<std::int16_t>(xMin);
    rect->xMax = static_cast<std::int16_t>(xMax);
    rect->yMin = static_cast<std::int16_t>(yMin);
    rect->yMax = static_cast<std::int16_t>(yMax);
    return xMin <= xMax && yMin <= yMax ? 1 : 0;
}

void Gfx_FillRect(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint16_t colour) {
    if (sRender.target == nullptr) {
        return;
    }
    FillPrologue(cursor);
    // Depth goes first because clearing it replaces the fill colour, which is set again below.
    if (sRender.target->depth != nullptr) {
        ClearDepth(cursor, x, y, width, height);
    }
    Gfx_Put(cursor, kPipeSync, 0);
    // Repeats the 16-bit colour in both halves of the word: 0x1234 becomes 0x12341234.
    Gfx_Put(cursor, kFillColor, std::uint64_t{colour} * 0x10001u);
    FillRectangle(cursor, x, y, width, height);
}

void Gfx_ClearDepthRect(DisplayCommand** cursor, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (sRender.target == nullptr || sRender.target->depth == nullptr) {
        return;
    }
    FillPrologue(cursor);
    ClearDepth(cursor, x, y, width, height);
}

void Gfx_ClearRenderTarget(DisplayCommand** cursor, uint16_t colour) {
    if (sRender.target == nullptr) {
        return;
    }
    Gfx_FillRect(cursor, 0, 0, sRender.target->width, sRender.target->height, colour);
}

} // extern "C"
