// Render-to-texture objects and the rounded box.

#include "game/fragments/minigame_library/MgRtt.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include "MgDrawWords.h"

#include <cstdint>

namespace {

// Keeps a pool of objects that each own an image to render into, and draws a box of any size from
// four pieces. The pool gives each slot a permanent extra record; spawning fills that record with
// a sprite, an image and a callback, and the render pass walks the live objects and lets each
// callback draw into its image. The box is separate: its images are loaded, its size and colour
// set, and then it is drawn at the origin.
constexpr std::int32_t kOneTexel = 1024;

// The piece's width or height, 0 without the piece.
std::int32_t Width(const ImageRecord* piece) {
    return piece != nullptr ? piece->width : 0;
}

std::int32_t Height(const ImageRecord* piece) {
    return piece != nullptr ? piece->height : 0;
}

void DrawPiece(const ImageRecord* piece, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (piece == nullptr) {
        return;
    }
    Image_LoadTexture(piece);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, kOneTexel, kOneTexel, 0);
}

} // namespace

extern "C" {

// Slots and extras share one arena, opened over all the free heap and then shrunk to what was
// used, so no size need be worked out beforehand.
void MgRtt_InitPool(MgRttPool* pool, int32_t n) {
    MgObj* slots = nullptr;
    MgRttExtra* extras = nullptr;
    if (Arena* arena = n > 0 ? Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0) : nullptr) {
        const auto count = static_cast<std::uint32_t>(n);
        slots = static_cast<MgObj*>(Arena_Alloc(arena, count * sizeof(MgObj), alignof(MgObj)));
        extras = static_cast<MgRttExtra*>(Arena_Alloc(arena, count * sizeof(MgRttExtra), alignof(MgRttExtra)));
        Arena_ShrinkToFit(arena);
    }
    // A count of zero or less, or a failed allocation, ends here as an empty pool, so the loop
    // below touches nothing.
    if (slots == nullptr || extras == nullptr) {
        n = 0;
    }
    MgObj_InitPool(&pool->pool, slots, n);
    pool->extras = extras;
    for (std::int32_t i = 0; i < n; ++i) {
        extras[i] = MgRttExtra{};
        slots[i].extra = &extras[i];
    }
}

// Returns null when the pool has no free slot. A failed image is not reported here;
// MgRtt_RenderAll skips such an object.
MgObj* MgRtt_Spawn(MgRttPool* pool, MgObjUpdate update, uint64_t texture, int32_t width, int32_t height,
                   MgRttRender render, void* user) {
    MgObj* obj = MgObj_Alloc(&pool->pool, update);
    if (obj == nullptr) {
        return nullptr;
    }
    auto* extra = static_cast<MgRttExtra*>(obj->extra);
    extra->sprite = MgSprite_BuildFromSize(width, height, 0, FRAME_IMAGE_16BIT, texture);
    extra->image = FrameImage_Create(0, FRAME_IMAGE_16BIT, static_cast<std::uint16_t>(width),
                                     static_cast<std::uint16_t>(height), 0);
    extra->render = render;
    extra->user = user;
    return obj;
}

void MgRtt_RenderAll(MgRttPool* pool) {
    for (MgObj* obj = pool->pool.head; obj != nullptr; obj = obj->next) {
        auto* extra = static_cast<MgRttExtra*>(obj->extra);
        // An object whose image found no room has nothing to draw into.
        if ((obj->flags & MG_OBJ_ACTIVE) == 0 || extra == nullptr || extra->image == nullptr) {
            continue;
        }
        // The target must be set before the callback runs, or its drawing would go to the previous
        // target.
        Gfx_SetRenderTarget(&gDlCursor, extra->image);
        if (extra->render != nullptr) {
            extra->render(extra);
        }
    }
    // Runs once after the loop, even when no object was rendered.
    Screen_BeginFrame();
}

void MgBox_LoadImages(void) {
    Image_LoadGroup(MG_BOX_GROUP);
}

void MgBox_Set(MgBox* box, int16_t width, int16_t height, uint32_t colour) {
    box->width = width;
    box->height = height;
    // The colour is packed as red, green, blue, alpha from the top byte down: 0x11223344 gives red
    // 0x11 and alpha 0x44.
    box->r = static_cast<std::uint8_t>(colour >> 24);
    box->g = static_cast<std::uint8_t>(colour >> 16);
    box->b = static_cast<std::uint8_t>(colour >> 8);
    box->a = static_cast<std::uint8_t>(colour);
}

void MgBox_Draw(const MgBox* box) {
    Gfx_CallList(gMgSpriteModeList);
    Game::Put(Game::kRenderMode, 0x0F0A7008u);
    Game::Put(MgDraw::kSetCombine | 0x50FEA1u, 0xFFFFF3F9u);
    Game::Put(MgDraw::kSetEnvColor, Game::Rgba(box->r, box->g, box->b, box->a));
    const ImageRecord* pieces[4];
    for (std::int32_t k = 0; k < 4; ++k) {
        pieces[k] = Image_Get(MG_BOX_GROUP, k);
    }
    const std::int32_t w = box->width, h = box->height;
    // The body, right strip, bottom strip and corner meet without gaps when the pieces are of
    // equal size. For a 100 by 60 box with 8 by 8 pieces, the body is 92 by 52 and the corner sits
    // at 92, 52.
    DrawPiece(pieces[0], 0, 0, w - Width(pieces[0]), h - Height(pieces[0]));
    DrawPiece(pieces[1], w - Width(pieces[1]), 0, Width(pieces[1]), h - Height(pieces[1]));
    DrawPiece(pieces[2], 0, h - Height(pieces[2]), w - Width(pieces[2]), Height(pieces[2]));
    DrawPiece(pieces[3], w - Width(pieces[3]), h - Height(pieces[3]), Width(pieces[3]), Height(pieces[3]));
    Gfx_CallList(gMgRestoreList);
}

} // extern "C"
