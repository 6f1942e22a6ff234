// The ready-made node callbacks of the academy's layouts, its node pairs and growing boxes, and its
// lines and boxes.
//
//   1. node fields
//   2. text, fills, shades and colours
//   3. tiled, blended and animated pictures
//   4. pairs
//   5. growing boxes
//   6. lines and boxes
//   7. windows and the node id list

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyLibAccess.h"
#include "game/core/GameMath.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Prepares and draws the nodes of the academy's layouts through callbacks that take an event and a
// node. The bound event sets a node up, for instance by hiding its content, caching its picture or
// shrinking it; the draw event sends display commands for the position AbsolutePosition works out.
// A node's value carries what its callback needs: a pointer, a fill colour or a slot number, with
// nothing to tell them apart. Paired callbacks share a record, and the anchor's events have to
// come before the bar's. Highlight slots, node ids and the animation state are file-wide and
// cleared by ResetCallbacks.
AcademyHighlightSlot gAcademyHighlightSlots[ACADEMY_HIGHLIGHT_SLOTS] = {};
uint32_t gAcademyNodeIds[ACADEMY_NODE_ID_SLOTS];
int32_t gAcademyNodeIdCount;

namespace {

using namespace AcademyLibDetail;
using Game::Put;

constexpr std::uint64_t kSetCombine = 0xFC000000u;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;
constexpr std::uint64_t kFillColor = 0xF7000000u;
constexpr std::uint64_t kFillRect = 0xF6000000u;
constexpr std::uint64_t kFillCycleMode = 0x00300000u;
constexpr std::int32_t kOneTexel = 1024;
// The largest whole pixel a 10.2 field holds.
constexpr std::int32_t kLargestCoordinate = 1023;
// Where the library's type checks say they are.
constexpr const char* kLibrarySource = "academy_shared_library/fragment43_1E5A10";
constexpr std::int32_t kAnimCheckLine = 120;
constexpr std::int32_t kAnimAttachedLine = 121;

// The one animation state every animated node shares.
UiImageAnim sAnimState = {};

// ---- 1. node fields ---------------------------------------------------------------------------

struct Point {
    std::int32_t x, y;
};

// The node's own x and y are added to the current draw position, so the callbacks here use this in
// draw events alone.
Point AbsolutePosition(const UiNode* node) {
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    return Point{node->x + draw[0], node->y + draw[1]};
}

// The value is taken for a pointer without any check of what it points at, so the type has to
// match what was bound to the node. A value of 0 gives null, which the callers test for.
template <typename T>
T* ValueOf(const UiNode* node) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(node->value));
}

std::uint32_t Word(const std::uint8_t c[4]) {
    return Game::Rgba(c[0], c[1], c[2], c[3]);
}

// Four bytes of the node's record at offset as R, G, B, A; false where its type's record ends first.
bool ReadColour(const UiNode* node, std::size_t offset, std::uint8_t out[4]) {
    // The record's length depends on the node's type, so this stops a read past a short record. On
    // failure out is left as it was.
    if (NodeRecordBytes(node) < offset + 4) {
        return false;
    }
    std::memcpy(out, reinterpret_cast<const std::uint8_t*>(node) + offset, 4);
    return true;
}

// The node's colour word at byte 60 (0 where its record has none).
std::uint32_t ColourWordOf(const UiNode* node) {
    std::uint8_t c[4] = {};
    ReadColour(node, offsetof(UiTextNode, colour1), c);
    return Word(c);
}

void FillRectWord(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t rgba) {
    Gfx_FillRectRgba(x, y, w, h, static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                     static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
}

std::uint32_t LineColour() {
    const auto* colour = static_cast<const std::uint32_t*>(LiftedData(gAcademyLibData.lineColor));
    return colour != nullptr ? *colour : 0;
}

// ---- 3. pictures ------------------------------------------------------------------------------

// Wrap masks by the picture's size along an axis.
std::int32_t MaskBits(std::int32_t size) {
    if (size <= 1) {
        return 1;
    }
    // Finds the smallest power of two from 4 up that covers the size: 4 gives 2 bits, 20 is
    // covered by 32 and gives 5, 256 gives 8.
    std::int32_t bits = 2;
    for (std::int32_t limit = 4; limit <= 256; limit *= 2, ++bits) {
        if (size <= limit) {
            return bits;
        }
    }
    // For sizes above 256 the mask is 0, which makes the hardware clamp at the tile's edge instead
    // of repeating.
    return 0;
}

// Holds a complete combine command: the command byte 0xFC is already in w0, so the pair is sent as
// it stands.
struct CombineWords {
    std::uint32_t w0, w1;
};

CombineWords BlendCombine(std::uint8_t mode) {
    switch (mode) {
    case 1:
        return {0xFC7726A7u, 0xF0FD923Eu};
    case 2:
        return {0xFC773AA7u, 0xF0FDA23Eu};
    case 3:
        return {0xFC777E60u, 0x15FDFD78u};
    default:
        return {0xFC7722A7u, 0xF0FDFE3Eu};
    }
}

// One tile of the blend: the picture at texture-memory address tmem, its size spanning the
// picture from the tile's origin (quarter texels).
void LoadBlendTile(const ImageRecord* picture, std::int32_t tmem, std::int32_t tile, std::int32_t mask,
                   std::int32_t cms, std::int32_t cmt, std::int32_t shifts, std::int32_t shiftt, std::int32_t s,
                   std::int32_t t) {
    Gfx_LoadTextureTile(Image_GetPixels(picture), tmem, tile, picture->format, picture->bitSize, picture->width,
                        picture->height, 0, 0, cms, cmt, mask, mask, shifts, shiftt);
    // Origins wrap in the command's 12-bit fields, so a scroll may run below zero: -4 is sent as
    // 0xFFC.
    const auto field = [](std::int32_t v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0xFFF); };
    // Replaces the tile size that the load set; moving its origin is what scrolls the picture.
    // With a width of 32 and s = 8 the far edge is 8 + 31 * 4 = 132.
    Put(kSetTileSize | field(s) << 12 | field(t),
        std::uint64_t(static_cast<std::uint32_t>(tile) & 7) << 24 | field(s + (picture->width - 1) * 4) << 12 |
            field(t + (picture->height - 1) * 4));
}

// ---- 4. pairs ---------------------------------------------------------------------------------

void BindPair(UiNode* root, std::uint32_t name1, std::uint32_t name2, AcademyNodePair* pair, UiNodeCallback bar) {
    if (pair == nullptr) {
        return;
    }
    // The record is emptied first because the callbacks fill it piece by piece and read it back.
    // Its address becomes the value of both nodes, so it has to outlive their use.
    std::memset(pair, 0, sizeof *pair);
    pair->node1 = UiNode_FindByName(root, name1);
    pair->node2 = UiNode_FindByName(root, name2);
    const auto value = reinterpret_cast<std::uintptr_t>(pair);
    // The anchor gets its callback first: the bar's bound event reads picture1, which the anchor's
    // bound event stores.
    UiNode_SetCallback(pair->node1, reinterpret_cast<std::uintptr_t>(&AcademyLib_PairAnchorCallback), value);
    UiNode_SetCallback(pair->node2, reinterpret_cast<std::uintptr_t>(bar), value);
}

// The column of the picture stretched across (x0, y0)-(x1, y1), picture row r on screen row y0 + r.
void DrawPairBar(const AcademyNodePair& pair, const ImageRecord* picture, std::int32_t width, std::int32_t column,
                 std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    CallLibraryList(gAcademyLibData.pictureList);
    // Loads a strip one texel wide, from row 0 to the last. The zero step across makes all pixels
    // of a row read that column, while down the bar the picture moves one texel per pixel. The
    // origin is in 1/32 texel, so column 30 becomes 960.
    Gfx_LoadTextureRect(Image_GetPixels(picture), pair.format, pair.bitSize, width, pair.height, column, 0, column,
                        pair.height - 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(x0, y0, x1 - x0, y1 - y0, column << 5, 0, 0, kOneTexel, 0);
}

// ---- 5. growing boxes -------------------------------------------------------------------------

// A box node's inner size; another type is reported and written as far as its record reaches.
void SetInnerSize(UiNode* box, std::int32_t w, std::int32_t h) {
    if (box->type != UI_NODE_BOX) {
        UiNode_ReportTypeMismatch(box, UI_NODE_BOX, __FILE__, __LINE__);
        if (NodeRecordBytes(box) < sizeof(UiNode) + 8) {
            return;
        }
    }
    auto* inner = reinterpret_cast<UiBoxNode*>(box);
    inner->innerWidth = static_cast<std::int16_t>(w);
    inner->innerHeight = static_cast<std::int16_t>(h);
}

// Takes one growth step per call and keeps the box centred by moving it back half of what it
// gains. Width and height grow in the same call. The done test sits before the height step, so a
// box whose height arrives last is marked done, and its text shown, on the call after it reached
// full size.
void GrowBox(UiNode* box, AcademyGrowBox& rec) {
    const std::int32_t tw = rec.targetWidth, th = rec.targetHeight;
    if (box->width < tw) {
        box->x = static_cast<std::int16_t>(box->x - ACADEMY_GROW_WIDTH / 2);
        box->width = static_cast<std::int16_t>(box->width + ACADEMY_GROW_WIDTH);
        if (box->width >= tw) {
            // Gives back half of the overshoot: a box 6 past its target moves 3 to the right and
            // is cut to the target width.
            box->x = static_cast<std::int16_t>(box->x + (box->width - tw) / 2);
            box->width = static_cast<std::int16_t>(tw);
        }
    }
    if (box->width >= tw && box->height >= th) {
        rec.done = 1;
        if (rec.text != nullptr) {
            ShowContent(rec.text);
        }
        return;
    }
    // Also reached while the width alone is still growing; a height already at its target is then
    // raised and cut back to it, with no net change.
    box->y = static_cast<std::int16_t>(box->y - ACADEMY_GROW_HEIGHT / 2);
    box->height = static_cast<std::int16_t>(box->height + ACADEMY_GROW_HEIGHT);
    if (box->height >= th) {
        box->y = static_cast<std::int16_t>(box->y + (box->height - th) / 2);
        box->height = static_cast<std::int16_t>(th);
    }
}

} // namespace

namespace AcademyLibDetail {

void ResetCallbacks() {
    std::memset(gAcademyHighlightSlots, 0, sizeof gAcademyHighlightSlots);
    std::memset(gAcademyNodeIds, 0, sizeof gAcademyNodeIds);
    gAcademyNodeIdCount = 0;
    sAnimState = UiImageAnim{};
}

} // namespace AcademyLibDetail

extern "C" {

// ---- 2. text, fills, shades and colours -------------------------------------------------------

void AcademyLib_TextNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        HideContent(node);
        return;
    }
    const char* text = ValueOf<const char>(node);
    if (event != UI_EVENT_DRAW || text == nullptr || node->type != UI_NODE_TEXT) {
        return;
    }
    const auto* label = reinterpret_cast<const UiTextNode*>(node);
    const Point at = AbsolutePosition(node);
    Text_Begin();
    Text_SetFont(label->fontId, 0);
    Text_SetColor(label->colour1[0], label->colour1[1], label->colour1[2], label->colour1[3]);
    Text_SetPrimColor(label->colour2[0], label->colour2[1], label->colour2[2], label->colour2[3]);
    Text_SetSpacing(0);
    Text_SetLineHeight(label->lineHeight);
    // The text goes in as an argument, so a percent sign in it is not taken for a format.
    Text_PrintAligned(at.x, at.y, label->align & 0xF, "%s", text);
    Text_End();
}

void AcademyLib_FillNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || event != UI_EVENT_DRAW) {
        return;
    }
    const Point at = AbsolutePosition(node);
    const auto colour = static_cast<std::uint16_t>(node->value);
    // The fill rectangle's corners are inclusive and cannot go left of or above the screen.
    const std::int32_t x0 = std::max(at.x, 0), y0 = std::max(at.y, 0);
    const std::int32_t x1 = std::min(at.x + node->width - 1, kLargestCoordinate);
    const std::int32_t y1 = std::min(at.y + node->height - 1, kLargestCoordinate);
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, kFillCycleMode);
    Put(Game::kRenderMode, 0);
    // Fill mode writes 32 bits at a time, two 16-bit pixels, so the colour is needed in both
    // halves: 0x1234 becomes 0x12341234.
    Put(kFillColor, std::uint64_t{colour} * 0x10001u);
    Put(Game::kPipeSync, 0);
    // A node entirely left of or above the screen, or without size, gives crossed corners: x = -30
    // with width 20 leads to x0 = 0 and x1 = -11, and no rectangle is sent.
    if (x1 >= x0 && y1 >= y0) {
        Put(kFillRect | Corner(x1, y1), Corner(x0, y0));
    }
}

void AcademyLib_ShadeNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || event != UI_EVENT_DRAW) {
        return;
    }
    const Point at = AbsolutePosition(node);
    CallLibraryList(gAcademyLibData.flatColorList);
    FillRectWord(at.x, at.y, node->width, node->height, ColourWordOf(node));
}

void AcademyLib_SyncColorCallback(int32_t event, UiNode* node) {
    const UiNode* other = node != nullptr ? ValueOf<const UiNode>(node) : nullptr;
    if (other == nullptr || (event != UI_EVENT_BOUND && event != UI_EVENT_DRAW)) {
        return;
    }
    // Both colours are read before anything is written, so a source lacking one leaves the image
    // node untouched.
    std::uint8_t colours[8];
    if (!ReadColour(other, offsetof(UiTextNode, colour1), colours) ||
        !ReadColour(other, offsetof(UiTextNode, colour2), colours + 4)) {
        return;
    }
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, __FILE__, __LINE__);
        if (NodeRecordBytes(node) < offsetof(UiImageNode, env) + 4) {
            return;
        }
    }
    // One copy of eight bytes sets prim and env together, which relies on env following prim
    // directly in UiImageNode.
    std::memcpy(reinterpret_cast<std::uint8_t*>(node) + offsetof(UiImageNode, prim), colours, sizeof colours);
}

void AcademyLib_HighlightTextCallback(int32_t event, UiNode* node) {
    if (node == nullptr || node->value >= ACADEMY_HIGHLIGHT_SLOTS) {
        return;
    }
    AcademyHighlightSlot& slot = gAcademyHighlightSlots[node->value];
    if (event == UI_EVENT_BOUND) {
        slot.phase = 0;
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    // Between (255, 150, 255) and (240, 155, 100).
    const float k = 0.5f * Math_SinS(static_cast<std::uint16_t>(slot.phase)) + 0.5f;
    // At phase 0 the sine is 0 and k is 0.5, giving (247, 152, 177).
    const float d = 255.0f * (1.0f - k);
    const auto r = static_cast<std::int32_t>(240.0f * k + d);
    const auto g = static_cast<std::int32_t>(155.0f * k + 150.0f * (1.0f - k));
    const auto b = static_cast<std::int32_t>(100.0f * k + d);
    std::snprintf(slot.text, sizeof slot.text, "<COL1,PUSH,%d,%d,%d,255><COL2,PUSH,%d,%d,%d,255>", r, g, b, r, g,
                  b);
    // The slots share this one argument, so the slot drawn last sets its colours. The string sits
    // in the slot, which outlives the call.
    Message_SetArgString(ACADEMY_HIGHLIGHT_ARGUMENT, slot.text);
    // The phase moves per draw, not by elapsed time, and wraps in 16 bits.
    slot.phase = static_cast<std::int16_t>(slot.phase + ACADEMY_HIGHLIGHT_STEP);
}

// ---- 3. tiled, blended and animated pictures --------------------------------------------------

void AcademyLib_TiledImageCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        HideContent(node);
        return;
    }
    const ImageRecord* picture = NodePicture(node);
    if (event != UI_EVENT_DRAW || picture == nullptr) {
        return;
    }
    const auto* image = reinterpret_cast<const UiImageNode*>(node);
    const Point at = AbsolutePosition(node);
    CallLibraryList(gAcademyLibData.tiledList);
    Put(kSetPrimColor, Word(image->prim));
    Put(kSetEnvColor, Word(image->env));
    // The masks set the repeat length to a power of two: a picture 32 wide gets mask 5 and repeats
    // every 32 pixels across a wider node.
    AcademyLib_LoadImageTexture(picture, static_cast<std::uint16_t>(MaskBits(picture->width)),
                                static_cast<std::uint16_t>(MaskBits(picture->height)));
    Gfx_DrawTexRect(at.x, at.y, node->width, node->height, 0, 0, kOneTexel, kOneTexel, 0);
}

void AcademyLib_BlendImagesCallback(int32_t event, UiNode* node) {
    AcademyBlendRecord* rec = node != nullptr ? ValueOf<AcademyBlendRecord>(node) : nullptr;
    if (event != UI_EVENT_DRAW || rec == nullptr) {
        return;
    }
    CallLibraryList(gAcademyLibData.blendList);
    const CombineWords combine = BlendCombine(rec->mode);
    Put(combine.w0, combine.w1);
    Put(kSetPrimColor | rec->primitiveLevel, Word(rec->primitive));
    Put(kSetEnvColor, Word(rec->environment));
    // The scroll advances per draw and before the picture test, so it keeps moving while no
    // picture is set.
    rec->s0 = static_cast<std::int16_t>(rec->s0 + rec->ds0);
    rec->t0 = static_cast<std::int16_t>(rec->t0 + rec->dt0);
    rec->s1 = static_cast<std::int16_t>(rec->s1 + rec->ds1);
    rec->t1 = static_cast<std::int16_t>(rec->t1 + rec->dt1);
    if (rec->picture == nullptr) {
        return;
    }
    // Mode 2 reads one copy through both tiles; the others load a second copy beside it.
    const bool shared = rec->mode == 2;
    const std::int32_t mask = shared ? 6 : 5;
    LoadBlendTile(rec->picture, 0, 0, mask, rec->clampS0, rec->clampT0, rec->shiftS0, rec->shiftT0, rec->s0, rec->t0);
    // Address 256 counts 64-bit words and is the middle of the 4 KB texture memory, so outside
    // mode 2 one copy has to fit in 2048 bytes.
    LoadBlendTile(rec->picture, shared ? 0 : 256, 1, mask, rec->clampS1, rec->clampT1, rec->shiftS1, rec->shiftT1,
                  rec->s1, rec->t1);
    const Point at = AbsolutePosition(node);
    // Steps of 128 and 512 are an eighth and a half texel per pixel: a node of 64 x 64 pixels
    // shows 8 texels across and 32 down.
    Gfx_DrawTexRect(at.x, at.y, node->width, node->height, 0, 0, kOneTexel / 8, kOneTexel / 2, 0);
}

void AcademyLib_AnimNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || event != UI_EVENT_BOUND) {
        return;
    }
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kLibrarySource, kAnimCheckLine);
    }
    // A wrong type is reported but not refused: the state and the sequence are applied either way.
    UiNode_AttachImageAnim(node, &sAnimState);
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kLibrarySource, kAnimAttachedLine);
    }
    UiNode_SetImageAnim(node, static_cast<const UiImageAnimSequence*>(LiftedData(gAcademyLibData.frameSequence)));
}

// ---- 4. pairs ---------------------------------------------------------------------------------

void AcademyLib_BindNodePair(UiNode* root, uint32_t name1, uint32_t name2, AcademyNodePair* pair) {
    BindPair(root, name1, name2, pair, &AcademyLib_PairBarCallback);
}

// Binds the same kind of anchor but a bar cut from the first picture, where the bar of
// AcademyLib_BindNodePair is cut from the second.
void AcademyLib_BindNodePairBottom(UiNode* root, uint32_t name1, uint32_t name2, AcademyNodePair* pair) {
    BindPair(root, name1, name2, pair, &AcademyLib_PairBottomBarCallback);
}

void AcademyLib_PairAnchorCallback(int32_t event, UiNode* node) {
    AcademyNodePair* pair = node != nullptr ? ValueOf<AcademyNodePair>(node) : nullptr;
    if (pair == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        pair->picture1 = NodePicture(node);
    } else if (event == UI_EVENT_DRAW) {
        const Point at = AbsolutePosition(node);
        // Stored on each draw so the bar follows a moving anchor. The anchor has to be drawn
        // before the bar, or the bar uses the position from the frame before, and (0, 0) on the
        // first.
        pair->pos1[0] = static_cast<std::int16_t>(at.x);
        pair->pos1[1] = static_cast<std::int16_t>(at.y);
    }
}

void AcademyLib_PairBarCallback(int32_t event, UiNode* node) {
    AcademyNodePair* pair = node != nullptr ? ValueOf<AcademyNodePair>(node) : nullptr;
    if (pair == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        pair->picture2 = NodePicture(node);
        // The bar is a column of the second picture, so format, size and height come from it; the
        // first picture gives just the width that marks where the bar starts.
        pair->format = Image_GetFormat(pair->picture2);
        pair->bitSize = Image_GetBitSize(pair->picture2);
        pair->width2 = Image_GetWidth(pair->picture2);
        pair->height = Image_GetHeight(pair->picture2);
        pair->width1 = Image_GetWidth(pair->picture1);
        return;
    }
    if (event != UI_EVENT_DRAW || (node->flags & UI_NODE_SHOWN) == 0) {
        return;
    }
    const Point at = AbsolutePosition(node);
    pair->pos2[0] = static_cast<std::int16_t>(at.x);
    pair->pos2[1] = static_cast<std::int16_t>(at.y);
    if (at.y < 1 || pair->picture2 == nullptr) {
        return;
    }
    // Spans from the right edge of the anchor's picture to the bar node. An anchor at (20, 40)
    // with width 30 and a node at (120, 40) with height 24 give the rectangle (50, 40) to (120,
    // 64).
    DrawPairBar(*pair, pair->picture2, pair->width2, 0, pair->pos1[0] + pair->width1, pair->pos1[1], at.x,
                at.y + pair->height);
}

void AcademyLib_PairBottomBarCallback(int32_t event, UiNode* node) {
    AcademyNodePair* pair = node != nullptr ? ValueOf<AcademyNodePair>(node) : nullptr;
    if (pair == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        // The bar is a column of the first picture, so its format and size are that picture's.
        pair->picture2 = NodePicture(node);
        pair->format = Image_GetFormat(pair->picture1);
        pair->bitSize = Image_GetBitSize(pair->picture1);
        pair->width1 = Image_GetWidth(pair->picture1);
        pair->width2 = Image_GetWidth(pair->picture2);
        pair->height = Image_GetHeight(pair->picture1);
        return;
    }
    if (event != UI_EVENT_DRAW) {
        return;
    }
    const Point at = AbsolutePosition(node);
    pair->pos2[0] = static_cast<std::int16_t>(at.x);
    pair->pos2[1] = static_cast<std::int16_t>(at.y);
    // A width below 2 would make the column width1 - 2 negative. The other tests drop a bar that
    // starts below the last line or ends above the first.
    if (pair->picture1 == nullptr || pair->width1 < 2 || pair->pos1[1] > ACADEMY_SCREEN_HEIGHT - 1 ||
        at.y + pair->height <= 0) {
        return;
    }
    DrawPairBar(*pair, pair->picture1, pair->width1, pair->width1 - 2, pair->pos1[0] + pair->width1, pair->pos1[1],
                at.x, at.y + pair->height);
}

// ---- 5. growing boxes -------------------------------------------------------------------------

void AcademyLib_BindGrowBox(UiNode** out, UiNode* root, uint32_t boxName, uint32_t textName) {
    if (out == nullptr) {
        return;
    }
    *out = UiNode_FindByName(root, textName);
    // The text node is stored before the callback is bound, as the bound event hides it through
    // the record. Although out looks like a plain node pointer, it has to be the text field of a
    // whole AcademyGrowBox, because the callback reads and writes the rest of that record behind
    // it.
    UiNode_SetCallback(UiNode_FindByName(root, boxName), reinterpret_cast<std::uintptr_t>(&AcademyLib_GrowBoxCallback),
                       reinterpret_cast<std::uintptr_t>(out));
}

void AcademyLib_GrowBoxCallback(int32_t event, UiNode* node) {
    // The value is the text field, the first of its record.
    auto* rec = node != nullptr ? ValueOf<AcademyGrowBox>(node) : nullptr;
    if (rec == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        const auto* box = reinterpret_cast<const UiBoxNode*>(node);
        const bool hasInner = NodeRecordBytes(node) >= sizeof(UiNode) + 8;
        rec->x = node->x;
        rec->y = node->y;
        // The layout's inner size is the target size. It has to be read before SetInnerSize below
        // overwrites it with the starting size; a record without these fields gives a target of 0.
        rec->targetWidth = hasInner ? box->innerWidth : 0;
        rec->targetHeight = hasInner ? box->innerHeight : 0;
        rec->done = 0;
        if (rec->text != nullptr) {
            HideContent(rec->text);
        }
        node->width = ACADEMY_GROW_WIDTH;
        node->height = ACADEMY_GROW_HEIGHT;
        // Places the small starting box on the centre of the final one: x = 40 with a target width
        // of 200 puts the centre at 140.
        node->x = static_cast<std::int16_t>(node->x + rec->targetWidth / 2 - ACADEMY_GROW_WIDTH / 2);
        node->y = static_cast<std::int16_t>(node->y + rec->targetHeight / 2 - ACADEMY_GROW_HEIGHT / 2);
        SetInnerSize(node, ACADEMY_GROW_WIDTH - ACADEMY_GROW_BORDER, ACADEMY_GROW_HEIGHT - ACADEMY_GROW_BORDER);
        return;
    }
    if (event != UI_EVENT_DRAW || rec->done != 0) {
        return;
    }
    GrowBox(node, *rec);
    SetInnerSize(node, node->width - ACADEMY_GROW_BORDER, node->height - ACADEMY_GROW_BORDER);
}

// ---- 6. lines and boxes -----------------------------------------------------------------------

void AcademyLib_LineNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || event != UI_EVENT_DRAW) {
        return;
    }
    const Point at = AbsolutePosition(node);
    AcademyLib_DrawHLine(at.x, at.y, node->width, ColourWordOf(node));
}

void AcademyLib_BoxNodeCallback(int32_t event, UiNode* node) {
    if (node == nullptr || event != UI_EVENT_DRAW) {
        return;
    }
    const Point at = AbsolutePosition(node);
    AcademyLib_DrawBox(at.x, at.y, at.x + node->width, at.y + node->height, ColourWordOf(node));
}

void AcademyLib_DrawHLine(int32_t x, int32_t y, int32_t len, uint32_t rgba) {
    CallLibraryList(gAcademyLibData.flatColorList);
    FillRectWord(x, y, len, ACADEMY_LINE_THICKNESS, rgba);
}

void AcademyLib_DrawVLine(int32_t x, int32_t y, int32_t len, uint32_t rgba) {
    CallLibraryList(gAcademyLibData.flatColorList);
    FillRectWord(x, y, ACADEMY_LINE_THICKNESS, len, rgba);
}

// The lower and right lines start at y1 and x1, so the drawn box reaches a line thickness beyond
// those coordinates.
void AcademyLib_DrawBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgba) {
    AcademyLib_DrawHLine(x0, y0, x1 - x0, rgba);
    AcademyLib_DrawHLine(x0, y1, x1 - x0, rgba);
    AcademyLib_DrawVLine(x0, y0, y1 - y0, rgba);
    AcademyLib_DrawVLine(x1, y0, y1 - y0, rgba);
}

// The colour is looked up on each call; where the library data has none, the word is 0, alpha
// included.
void AcademyLib_DrawHLineCur(int32_t x, int32_t y, int32_t len) {
    AcademyLib_DrawHLine(x, y, len, LineColour());
}

void AcademyLib_DrawVLineCur(int32_t x, int32_t y, int32_t len) {
    AcademyLib_DrawVLine(x, y, len, LineColour());
}

void AcademyLib_DrawBoxCur(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    AcademyLib_DrawBox(x0, y0, x1, y1, LineColour());
}

// ---- 7. windows and the node id list ----------------------------------------------------------

void AcademyLib_WindowCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        HideContent(node);
        return;
    }
    const auto* style = ValueOf<const AcademyWindowStyle>(node);
    if (event != UI_EVENT_DRAW || style == nullptr || node->width <= 0 || node->height <= 0) {
        return;
    }
    const Point at = AbsolutePosition(node);
    // Both sides have to exceed the limit; a smaller window gets its frame without the shaded
    // background.
    if (node->width > ACADEMY_WINDOW_MIN_SHADED && node->height > ACADEMY_WINDOW_MIN_SHADED) {
        Window_DrawBackground(at.x, at.y, node->width, node->height, style->top, style->bottom);
    }
    if (style->framePicture != nullptr) {
        CallLibraryList(gAcademyLibData.tintedTextureList);
        Put(kSetPrimColor, Word(style->frame));
        Put(kSetEnvColor, 0);
        Image_DrawFrame(at.x, at.y, node->width, node->height, style->framePicture);
    }
}

void AcademyLib_ListNodeIds(UiNode* root) {
    gAcademyNodeIdCount = 0;
    // Depth first in layout order, as far as the list has room.
    UiNode* stack[UI_LAYOUT_MAX_DEPTH];
    std::int32_t depth = 0;
    UiNode* node = root;
    while (node != nullptr && gAcademyNodeIdCount < ACADEMY_NODE_ID_SLOTS) {
        gAcademyNodeIds[gAcademyNodeIdCount++] = node->name;
        UiNode* next = nullptr;
        // With the stack full a node's children are left out and the walk goes on with its
        // siblings.
        if (node->firstChild != nullptr && depth < UI_LAYOUT_MAX_DEPTH) {
            stack[depth++] = node;
            next = node->firstChild;
        } else {
            // Up until a node has a sibling after it.
            UiNode* at = node;
            while (next == nullptr && depth > 0) {
                UiNode* parent = stack[depth - 1];
                // Relies on siblings forming a ring: the last one's next leads back to the
                // parent's first child, which is the sign to climb. The root's own siblings are
                // not followed. A root with children A and B, where A holds A1, lists as root, A,
                // A1, B.
                if (at != root && at->next != parent->firstChild) {
                    next = at->next;
                } else {
                    at = parent;
                    --depth;
                }
            }
        }
        node = next;
    }
}

} // extern "C"
