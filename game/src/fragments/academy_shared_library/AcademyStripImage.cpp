// The strip image node and its scale animations.
//
//   1. strip arithmetic and rectangles
//   2. binding
//   3. the callback: bind and draw events
//   4. scale animations

#include "game/fragments/academy_shared_library/AcademyStripImage.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyLibAccess.h"
#include "game/core/GameMath.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace AcademyLibDetail;
using Game::Put;

// A UI image node's picture is drawn here as a stack of separately loaded strips, so that it can
// be scaled, tinted and mirrored. Binding clears the caller's record, copies the node into it and
// installs the callback, which finds the record through the node's value. The bind event works out
// the strip layout and hides the node's own content; each draw event then reads scale, centre and
// colour from the record. The animations only write scale and centre, which show at the next draw.
// A deferred record is drawn into a side list that must be placed by a later call in the same
// frame.
constexpr std::int32_t kOneTexel = 1024;
// Commands of one strip (its texture load and its rectangle), and of what surrounds the strips in a
// side list (the set-up call, the colour, the rest strip, the closing call and the end).
constexpr std::uint32_t kStripListBytes = 160;
// Three strips ask for 3 * 160 + 224 = 704 bytes. Commands added to a strip or around the strips
// must be allowed for in these sizes, or the side list outgrows its allocation.
constexpr std::uint32_t kSideListBytes = 224;
constexpr float kPulse = 0.2f;
constexpr float kSquash = 0.3f;
constexpr float kEase = 0.05f;

// ---- 1. strip arithmetic and rectangles -------------------------------------------------------

// Bytes of one row of texels of the bit-size code; 0 for an unknown code.
std::int32_t RowBytes(std::int32_t width, std::int32_t bitSize) {
    switch (bitSize) {
    case TEX_SIZ_4BIT:
        // An odd width rounds up to a whole byte: 5 texels take 3 bytes.
        return (width + 1) / 2;
    case TEX_SIZ_8BIT:
        return width;
    case TEX_SIZ_16BIT:
        return 2 * width;
    case TEX_SIZ_32BIT:
        return 4 * width;
    default:
        return 0;
    }
}

// As many rows as fit one load, made even unless only one does; 0 (nothing drawn) for a picture
// without rows of texels or one whose single row is more than a load.
std::int32_t RowsPerStrip(std::int32_t width, std::int32_t bitSize) {
    const std::int32_t rowBytes = RowBytes(width, bitSize);
    if (rowBytes <= 0) {
        return 0;
    }
    std::int32_t rows = ACADEMY_STRIP_BYTES / rowBytes;
    if (rows >= 2 && rows % 2 != 0) {
        --rows;
    }
    return rows;
}

const UiImageNode* CopiedImage(const AcademyStripImage& rec) {
    const auto* node = reinterpret_cast<const UiImageNode*>(rec.nodeCopy);
    // Any kind of node can have been copied, so the type is checked before the image fields are
    // read.
    return node->node.type == UI_NODE_IMAGE ? node : nullptr;
}

const ImageRecord* PictureOf(const AcademyStripImage& rec) {
    const UiImageNode* node = CopiedImage(rec);
    return node != nullptr ? Image_Get(node->group, node->index) : nullptr;
}

void Bind(UiNode* root, std::uint32_t name, AcademyStripImage* rec, std::int16_t deferred) {
    if (rec == nullptr) {
        return;
    }
    // Cleared before the search, so a name that is not found leaves a record with no rows per
    // strip and no side list, which draws nothing.
    std::memset(rec, 0, sizeof *rec);
    UiNode* node = UiNode_FindByName(root, name);
    if (node == nullptr) {
        return;
    }
    std::memcpy(rec->nodeCopy, node, std::min<std::size_t>(NodeRecordBytes(node), sizeof rec->nodeCopy));
    // The node keeps the record's address, so the record must stay in place as long as the node
    // can receive events.
    UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(&AcademyLib_StripImageCallback),
                       reinterpret_cast<std::uintptr_t>(rec));
    rec->deferred = deferred;
}

// ---- 3. the callback --------------------------------------------------------------------------

void BindEvent(AcademyStripImage& rec, UiNode* node) {
    const ImageRecord* picture = PictureOf(rec);
    rec.pixels = Image_GetPixels(picture);
    rec.width = static_cast<std::int16_t>(Image_GetWidth(picture));
    rec.height = static_cast<std::int16_t>(Image_GetHeight(picture));
    rec.format = static_cast<std::int16_t>(Image_GetFormat(picture));
    rec.bitSize = static_cast<std::int16_t>(Image_GetBitSize(picture));
    rec.rowsPerStrip = static_cast<std::int16_t>(RowsPerStrip(rec.width, rec.bitSize));
    // With 16 rows per strip, a picture 70 rows high gives 4 full strips and a rest of 6 rows.
    // Zero rows per strip would divide by zero, hence the test.
    rec.strips = static_cast<std::int16_t>(rec.rowsPerStrip > 0 ? rec.height / rec.rowsPerStrip : 0);
    rec.restRows = static_cast<std::int16_t>(rec.rowsPerStrip > 0 ? rec.height % rec.rowsPerStrip : 0);
    rec.mirrorS = static_cast<std::int16_t>(node->mirror & 1);
    rec.mirrorT = static_cast<std::int16_t>((node->mirror >> 1) & 1);
    rec.colour = 0xFFFFFFFFu;
    rec.sideList = nullptr;
    rec.scaleX = rec.scaleY = 1.0f;
    rec.follow = 0;
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // The base keeps the centre as bound. The squashes measure their shift from it, so shifts
    // don't build up from frame to frame.
    rec.centreX = rec.baseX = static_cast<float>(node->x + draw[0]) + static_cast<float>(rec.width) * 0.5f;
    rec.centreY = rec.baseY = static_cast<float>(node->y + draw[1]) + static_cast<float>(rec.height) * 0.5f;
    // The strips replace the node's own picture.
    HideContent(node);
}

// One strip of rows texels loaded from pixels and drawn from y0 to y0 + height (quarter pixels).
void DrawStrip(const AcademyStripImage& rec, const std::uint8_t* pixels, std::int32_t rows, std::int32_t left,
               std::int32_t right, std::int32_t y0, std::int32_t height, std::int32_t ds, std::int32_t dt) {
    Gfx_LoadTexture(pixels, rec.format, rec.bitSize, rec.width, rows, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    // Texture coordinates are in 1/32 texel. A mirrored strip starts at its far edge, 64 << 5 =
    // 2048 for a width of 64, and the negative step walks back from there.
    const std::int32_t s = rec.mirrorS != 0 ? rec.width << 5 : 0;
    const std::int32_t t = rec.mirrorT != 0 ? rows << 5 : 0;
    PutQuarterRect(left, y0, right, y0 + height, s, t, ds, dt);
}

void DrawEvent(AcademyStripImage& rec, UiNode* node) {
    // Cleared before the early returns, so a frame that draws nothing leaves no old list to be
    // placed.
    rec.sideList = nullptr;
    const ImageRecord* picture = PictureOf(rec);
    rec.pixels = Image_GetPixels(picture);
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // Following takes the centre from the node at each draw, which overrides any shift a squash
    // has made.
    if (rec.follow != 0) {
        rec.centreX = static_cast<float>(node->x + draw[0] + rec.width / 2);
        rec.centreY = static_cast<float>(node->y + draw[1] + rec.height / 2);
    }
    // A zero scale would divide by zero in the texture steps below.
    if (rec.pixels == nullptr || rec.scaleX == 0.0f || rec.scaleY == 0.0f || rec.rowsPerStrip <= 0) {
        return;
    }
    DisplayCommand* resume = nullptr;
    if (rec.deferred != 0) {
        // A full display-list buffer has no room for the side list: nothing is recorded this frame.
        auto* list = static_cast<DisplayCommand*>(
            Gfx_AllocDynamic(static_cast<std::uint32_t>(rec.strips) * kStripListBytes + kSideListBytes));
        if (list == nullptr) {
            return;
        }
        // From here the commands go into the side list. The main list's cursor has to be put back
        // at the end, so there must be no return in between.
        resume = gDlCursor;
        gDlCursor = list;
        rec.sideList = list;
    }
    Gfx_CallList(gTexRectSetupList);
    Put(kSetEnvColor, rec.colour);

    const auto width = static_cast<std::int32_t>(static_cast<float>(rec.width) * rec.scaleX * 4.0f);
    const auto height = static_cast<std::int32_t>(static_cast<float>(rec.height) * rec.scaleY * 4.0f);
    // Strip heights are cut to whole quarter pixels and the positions use the cut value, so
    // neighbouring strips meet without a gap. Their sum can fall slightly short of the full
    // height.
    const auto strip = static_cast<std::int32_t>(static_cast<float>(rec.rowsPerStrip) * rec.scaleY * 4.0f);
    const auto rest = static_cast<std::int32_t>(static_cast<float>(rec.restRows) * rec.scaleY * 4.0f);
    const std::int32_t left = static_cast<std::int32_t>((static_cast<float>(draw[0]) + rec.centreX) * 4.0f) - width / 2;
    const std::int32_t top = static_cast<std::int32_t>((static_cast<float>(draw[1]) + rec.centreY) * 4.0f) - height / 2;
    // The step shrinks as the picture grows: at scale 2 it is 512, half a texel per pixel, and at
    // 0.5 it is 2048.
    std::int32_t ds = static_cast<std::int32_t>(static_cast<float>(kOneTexel) / rec.scaleX);
    std::int32_t dt = static_cast<std::int32_t>(static_cast<float>(kOneTexel) / rec.scaleY);
    if (rec.mirrorS != 0) {
        ds = -ds;
    }
    if (rec.mirrorT != 0) {
        dt = -dt;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(rec.pixels);
    const std::int32_t stripBytes = RowBytes(rec.width, rec.bitSize) * rec.rowsPerStrip;
    // With three strips of 64 and a rest of 24 quarter pixels, the mirrored strip 0 lands at top +
    // 152 and strip 2 at top + 24.
    for (std::int32_t k = 0; k < rec.strips; ++k) {
        // Mirrored top-bottom, the strips stack upward from the bottom, below the rest strip.
        const std::int32_t y = rec.mirrorT != 0 ? top + rest + (rec.strips - 1 - k) * strip : top + k * strip;
        DrawStrip(rec, pixels + k * stripBytes, rec.rowsPerStrip, left, left + width, y, strip, ds, dt);
    }
    if (rec.restRows > 0) {
        const std::int32_t y = rec.mirrorT != 0 ? top : top + rec.strips * strip;
        DrawStrip(rec, pixels + rec.strips * stripBytes, rec.restRows, left, left + width, y, rest, ds, dt);
    }
    Gfx_CallList(g2dRestoreList);
    if (resume != nullptr) {
        // The end command must go in before the cursor is put back, or it would end the main list
        // instead.
        Put(Game::kEndList, 0);
        gDlCursor = resume;
    }
}

// ---- 4. scale animations ----------------------------------------------------------------------

float CosineOfStep(std::uint16_t step) {
    // Sixteen steps make one turn and higher steps wrap: step 0 gives 1, step 4 gives 0 and step 8
    // gives -1.
    return Math_CosS(static_cast<std::uint16_t>((step & 15u) << 12));
}

float Ease(float scale) {
    if (scale > 1.0f) {
        // The limit keeps the scale from overshooting and swinging around 1: 1.12 goes to 1.07,
        // 1.02 and then exactly 1.
        return std::max(scale - kEase, 1.0f);
    }
    if (scale < 1.0f) {
        return std::min(scale + kEase, 1.0f);
    }
    return scale;
}

// The bottom (down) or top (up) edge of the picture kept where it was bound.
void AnchorVertically(AcademyStripImage& rec, bool down) {
    // At height 40 and scaleY 1.3 the shift is -6. Anchored down, the centre rises by 6 and the
    // half height grows from 20 to 26, so the bottom edge stays at base + 20.
    const float shift = (1.0f - rec.scaleY) * static_cast<float>(rec.height) * 0.5f;
    rec.centreY = down ? rec.baseY + shift : rec.baseY - shift;
}

void Squash(AcademyStripImage& rec, std::uint16_t step) {
    const float k = CosineOfStep(step);
    // The two scales move in opposite directions: step 0 gives 0.7 wide and 1.3 high, step 8 the
    // reverse.
    rec.scaleX = 1.0f - kSquash * k;
    rec.scaleY = 1.0f + kSquash * k;
}

void SquashOrEase(AcademyStripImage* rec, std::uint16_t step, bool start, bool down) {
    if (rec == nullptr) {
        return;
    }
    // While easing, the step is ignored and each call moves both scales 0.05 closer to 1. The
    // anchoring below runs either way, so the edge also holds still on the way back.
    if (start) {
        Squash(*rec, step);
    } else {
        rec->scaleX = Ease(rec->scaleX);
        rec->scaleY = Ease(rec->scaleY);
    }
    AnchorVertically(*rec, down);
}

} // namespace

namespace AcademyLibDetail {

void PutQuarterRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t s,
                    std::int32_t t, std::int32_t ds, std::int32_t dt) {
    // A corner left of or above the screen is written as its edge.
    const auto Quarter = [](std::int32_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v < 1 ? 0 : v) & 0xFFFu);
    };
    if (x0 < 0) {
        // The texels hidden by the cut corner are skipped. An x0 of -40 is 10 pixels, and at a
        // step of 1024 that adds 40 * 1024 / 128 = 320, or 10 texels.
        s += (-x0 * ds) / 128;
    }
    if (y0 < 0) {
        t += (-y0 * dt) / 128;
    }
    // The two half commands carry the texture start and steps of this rectangle and must follow it
    // directly.
    Put(kTexRect | Quarter(x1) << 12 | Quarter(y1), Quarter(x0) << 12 | Quarter(y0));
    Put(kRectHalf1, std::uint64_t{static_cast<std::uint16_t>(s)} << 16 | static_cast<std::uint16_t>(t));
    // The 16-bit casts keep a negative step from spilling into the neighbouring field: -1024 is
    // written as 0xFC00.
    Put(kRectHalf2, std::uint64_t{static_cast<std::uint16_t>(ds)} << 16 | static_cast<std::uint16_t>(dt));
}

} // namespace AcademyLibDetail

extern "C" {

// ---- 2. binding -------------------------------------------------------------------------------

void AcademyLib_BindNodeCopy(UiNode* root, uint32_t name, AcademyStripImage* rec) {
    Bind(root, name, rec, 0);
}

// The draw event only records the strips here; AcademyLib_DrawDeferredStrip must be called after
// it, at the point where the picture should appear.
void AcademyLib_BindNodeCopyDeferred(UiNode* root, uint32_t name, AcademyStripImage* rec) {
    Bind(root, name, rec, 1);
}

void AcademyLib_DrawDeferredStrip(AcademyStripImage* rec) {
    if (rec == nullptr || rec->deferred == 0 || rec->sideList == nullptr) {
        return;
    }
    Put(Game::kCallList, Game::PointerWord(rec->sideList));
    // The list belongs to this frame: a frame that records nothing places nothing.
    rec->sideList = nullptr;
}

void AcademyLib_StripImageCallback(int32_t event, UiNode* node) {
    auto* rec = node != nullptr ? reinterpret_cast<AcademyStripImage*>(static_cast<std::uintptr_t>(node->value))
                                : nullptr;
    if (rec == nullptr) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        BindEvent(*rec, node);
    } else if (event == UI_EVENT_DRAW) {
        DrawEvent(*rec, node);
    }
}

// ---- 4. scale animations ----------------------------------------------------------------------

void AcademyLib_PulseNodeScale(AcademyStripImage* rec, uint16_t step) {
    if (rec == nullptr) {
        return;
    }
    // The centre is left alone, so the picture swells and shrinks around it, between 1.2 and 0.8.
    rec->scaleX = rec->scaleY = 1.0f + kPulse * CosineOfStep(step);
}

void AcademyLib_SquashNodeDown(AcademyStripImage* rec, uint16_t step) {
    SquashOrEase(rec, step, true, true);
}

void AcademyLib_SquashNodeUp(AcademyStripImage* rec, uint16_t step) {
    SquashOrEase(rec, step, true, false);
}

void AcademyLib_SquashNodeRight(AcademyStripImage* rec, uint16_t step) {
    if (rec == nullptr) {
        return;
    }
    Squash(*rec, step);
    // The right edge stays put: at width 40 and step 0 the half width drops from 20 to 14 and the
    // centre moves right by 6.
    rec->centreX = rec->baseX + kSquash * CosineOfStep(step) * static_cast<float>(rec->width) * 0.5f;
}

void AcademyLib_SquashNodeLeft(AcademyStripImage* rec, uint16_t step) {
    if (rec == nullptr) {
        return;
    }
    Squash(*rec, step);
    // The same shift with its sign turned holds the left edge.
    rec->centreX = rec->baseX - kSquash * CosineOfStep(step) * static_cast<float>(rec->width) * 0.5f;
}

void AcademyLib_SquashOrEaseDown(AcademyStripImage* rec, uint16_t step, int32_t start) {
    SquashOrEase(rec, step, start != 0, true);
}

void AcademyLib_SquashOrEaseUp(AcademyStripImage* rec, uint16_t step, int32_t start) {
    SquashOrEase(rec, step, start != 0, false);
}

void AcademyLib_ResetNodeTransform(AcademyStripImage* rec, const UiNode* node) {
    if (rec == nullptr || node == nullptr) {
        return;
    }
    // The base is not changed, so a later squash works from the bound centre again.
    rec->scaleX = rec->scaleY = 1.0f;
    rec->centreX = static_cast<float>(node->x + rec->width / 2);
    rec->centreY = static_cast<float>(node->y + rec->height / 2);
}

} // extern "C"
