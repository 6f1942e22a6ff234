// Widescreen adaptation of draws on a picture wider than 4:3: full-screen 2D backdrops stretched to
// the window's edges, other 2D triangles kept inside the 4:3 area, HUD elements moved to an edge,
// and the viewport and scissor that follow from those decisions.

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"

#include <algorithm>
#include <cmath>

namespace Orro {
namespace {

// When set, a backdrop that would be stretched takes DecideBackdrop's other branch and can be held
// to the 4:3 area.
EnvSwitch sNoBackdropStretch("PORT_NO_BACKDROP_STRETCH");
// When set, DecideBackdrop does not ask for the 4:3 area at all.
EnvSwitch sNo2dClip("PORT_NO_2D_CLIP");
// When set, a stretched draw is not classed as a wide pattern and SetWidePatternUsed is not called
// for it.
EnvSwitch sNoWidePattern("PORT_NO_WIDE_PATTERN");
// When set, the scissor is not squeezed towards the centre.
EnvSwitch sNoRectScissor43("PORT_NO_RECT_SCISSOR_43");

// What the previous draw decided, for the whole process.
struct WidescreenDecisions {
    bool clip2d = false;
    bool widePattern = false;
    std::int32_t hudMode = 0;
    bool scissor43 = false;
};
// DecideBackdrop writes the first two fields, UpdateViewportAndScissor the other two, and the
// latter also reads widePattern. EmitTriangle skips DecideBackdrop for rectangles, so a rectangle
// sees the widePattern of the last triangle that got that far.
WidescreenDecisions sLast;

// Whether a selector of the combine word reads a texture: colour and alpha selectors 1 and 2 of both
// cycles, and colour C 8 and 9 (texture alphas).
bool CombinerReadsTexture(std::uint64_t cc) {
    // The second cycle's fields lie 28 bits above the first's.
    for (const int base : {0, 28}) {
        const std::uint32_t a = (cc >> base) & 0xF, b = (cc >> (base + 4)) & 0xF;
        const std::uint32_t c = (cc >> (base + 8)) & 0x1F, d = (cc >> (base + 13)) & 7;
        const std::uint32_t aa = (cc >> (base + 16)) & 7, ab = (cc >> (base + 19)) & 7;
        const std::uint32_t ac = (cc >> (base + 22)) & 7, ad = (cc >> (base + 25)) & 7;
        for (const std::uint32_t s : {a, b, c, d, aa, ab, ac, ad}) {
            if (s == 1 || s == 2) {
                return true;
            }
        }
        // 8 and 9 mean texture alphas only in the colour C field, so they are tested apart from
        // the selectors above.
        if (c == 8 || c == 9) {
            return true;
        }
    }
    return false;
}

} // namespace

void ResetWidescreenForTests() {
    sLast = WidescreenDecisions{};
}

// The factor 0.999 keeps a 4:3 picture from counting as wide through rounding. 640 x 480 compares
// 1920 with 1918.08 and is not wider; 1920 x 1080 compares 4320 with 5754.24 and is.
bool Interpreter::PictureWiderThan43() const {
    if (mPictureHeight == 0) {
        return false;
    }
    // (4/3) / (w / h) < 0.999, without the divisions.
    return 4.0f * static_cast<float>(mPictureHeight) < 0.999f * 3.0f * static_cast<float>(mPictureWidth);
}

// Either points v at stretched copies or returns true to hold the triangle in the 4:3 area, not
// both; many triangles get neither. It must run before UpdateViewportAndScissor, which acts on the
// result and on the change flag raised here.
bool Interpreter::DecideBackdrop(const TransformedVertex* (&v)[3], TransformedVertex (&copies)[3]) {
    DisplayProcessorState& dp = *mDisplay;
    const CommandMarks& marks = GetCommandMarks();
    bool clip2d = false;
    bool copied = false;
    if (!mDrawingToFramebuffer && v[0]->orthographic && v[1]->orthographic && v[2]->orthographic &&
        PictureWiderThan43()) {
        float low = v[0]->y / v[0]->w, high = low;
        bool anyEdge = false;
        for (const TransformedVertex* p : v) {
            const float ny = p->y / p->w;
            low = std::min(low, ny);
            high = std::max(high, ny);
            anyEdge = anyEdge || !std::isnan(p->edgeX);
        }
        // The picture spans -1 to 1, so the triangle must cover at least half its height. Corners
        // from -1 to 0.2 span 1.2 and qualify; a strip from 0.8 to 1 does not, even with a corner
        // on an edge.
        if (anyEdge && high - low >= 1.0f && !sNoBackdropStretch.IsSet()) {
            // Vertices on the console screen's edges go to the window's edges.
            for (int i = 0; i < 3; ++i) {
                // The stored vertices may be used by further triangles and must keep their own x,
                // so only copies are moved.
                copies[i] = *v[i];
                if (!std::isnan(copies[i].edgeX)) {
                    copies[i].x = copies[i].edgeX;
                }
                v[i] = &copies[i];
            }
            copied = true;
        } else {
            // A draw anchored to a side is shifted there by UpdateViewportAndScissor, so it must
            // not be held to the middle.
            clip2d = !sNo2dClip.IsSet() && marks.HudAnchor == 0;
        }
    }

    bool wide = false;
    if (copied && !sNoWidePattern.IsSet() && ((dp.otherModeH >> 20) & 3) == 1 &&
        !CombinerReadsTexture(dp.combineWord)) {
        bool allEdges = true, left = false, right = false;
        for (const TransformedVertex* p : v) {
            allEdges = allEdges && !std::isnan(p->edgeX);
            // Comparisons with NaN are false, so a corner off the edges counts for neither side,
            // and allEdges rules the triangle out. Edge positions -2, -2 and 2 qualify; three on
            // the same side do not.
            left = left || p->edgeX < 0.0f;
            right = right || p->edgeX > 0.0f;
        }
        wide = allEdges && left && right;
    }
    if (wide) {
        SetWidePatternUsed(true);
    }
    // The scissor depends on both values, but UpdateViewportAndScissor does not compare them
    // itself. Without the flag it could return early and keep the previous draw's box.
    if (clip2d != sLast.clip2d || wide != sLast.widePattern) {
        sLast.clip2d = clip2d;
        sLast.widePattern = wide;
        dp.viewportOrScissorChanged = true;
    }
    return clip2d;
}

// Starts from dp.viewport and dp.scissor each time and adjusts copies, so shifts do not add up
// from draw to draw. The batch is flushed and the backend called only where the result differs
// from mApiState.
void Interpreter::UpdateViewportAndScissor(bool isRectangle, bool clip2d) {
    DisplayProcessorState& dp = *mDisplay;
    const CommandMarks& marks = GetCommandMarks();
    const bool wider = PictureWiderThan43();
    const bool onMain = !mDrawingToFramebuffer;

    // 1-3.
    const std::int32_t h = onMain && wider ? marks.HudAnchor : 0;
    // The full screen matters only to the 4:3 scissor, which only a wide picture has.
    ScreenRect full;
    bool q =
        !sNoRectScissor43.IsSet() && onMain && !marks.NoopMark50 && !marks.RectWidened && h == 0 && wider;
    // While q is false full keeps its defaults, so the code below has to test q before relying on
    // it.
    if (q) {
        full = RectangleViewport(mNativeWidth, mNativeHeight);
    }
    if (!isRectangle) {
        // A triangle must also be held to 4:3 and use a viewport as wide as the full screen; for a
        // rectangle the marks alone decide.
        q = q && clip2d && dp.viewport.x == full.x && dp.viewport.width == full.width;
    }

    // 4.
    if (!dp.viewportOrScissorChanged && h == sLast.hudMode && q == sLast.scissor43) {
        return;
    }
    // 5.
    sLast.scissor43 = q;
    sLast.hudMode = h;
    // Only a wide picture shifts or squeezes; the 4:3 box below asks for itself.
    const float a = wider ? AspectAdjustX(1.0f) : 1.0f;
    // Half the width that the 4:3 squeeze frees, to the left for -1 and to the right for 1. A
    // picture 1600 wide with a = 0.75 shifts by 0.25 x 1600 x 0.5 = 200. Other anchors do not
    // shift.
    const std::int32_t o = h == 1 || h == -1 ? h * static_cast<std::int32_t>(std::lroundf(
                                                       (1.0f - a) * static_cast<float>(mPictureWidth) * 0.5f))
                                             : 0;

    // 6.
    ScreenRect viewport = dp.viewport;
    viewport.x = static_cast<std::int16_t>(viewport.x + o);
    if (!(viewport == mApiState.viewport)) {
        SubmitVertexBuffer();
        mRenderingApi->SetViewport(viewport.x, viewport.y, static_cast<int>(viewport.width),
                                   static_cast<int>(viewport.height));
        mApiState.viewport = viewport;
    }

    // 7.
    ScreenRect s = dp.scissor;
    // Widened first, because adding a negative x to an unsigned width would wrap.
    const std::int64_t fullRight = static_cast<std::int64_t>(full.x) + full.width;
    // A scissor that covers the full width is left alone; only one that falls short on some side
    // is squeezed.
    if (q && full.width != 0 && (s.x > full.x || static_cast<std::int64_t>(s.x) + s.width < fullRight)) {
        const float c = static_cast<float>(full.x) + static_cast<float>(full.width) * 0.5f;
        // Both edges move towards the centre c, rounded outwards so that no partly covered column
        // is lost. With c = 800 and a = 0.75, 400..1200 becomes 500..1100.
        const float x0 = std::floor((static_cast<float>(s.x) - c) * a + c);
        const float x1 = std::ceil((static_cast<float>(s.x) + static_cast<float>(s.width) - c) * a + c);
        s.x = static_cast<std::int16_t>(x0);
        s.width = static_cast<std::uint32_t>(std::max(x1 - x0, 0.0f));
    }
    if (o != 0) {
        const std::int64_t x = static_cast<std::int64_t>(s.x) + o;
        // The left edge stops at 0 while the right edge stays put: x = -50 with width 200 becomes
        // 0 with width 150. A scissor wholly to the left ends with width 0.
        const std::int64_t left = std::max<std::int64_t>(x, 0);
        s.x = static_cast<std::int16_t>(left);
        s.width = static_cast<std::uint32_t>(std::max<std::int64_t>(x + s.width, left) - left);
    }
    // Anchored, widened and wide-pattern draws are meant to leave the middle, so the box is not
    // applied to them. The height test guards the division below.
    if ((marks.Screen2dLock || clip2d) && h == 0 && onMain && !marks.RectWidened && !sLast.widePattern &&
        mPictureHeight != 0) {
        const float nativeHalf = static_cast<float>(mNativeWidth / 2);
        const float pictureAspect = static_cast<float>(mPictureWidth) / static_cast<float>(mPictureHeight);
        // In native units, with a width of 320 on a 16:9 picture, the left edge is 160 - 120 = 40;
        // if AspectAdjustX(1.0f) is 0.75 the width is 240.
        const ScreenRect native{
            static_cast<std::int16_t>(std::lroundf(nativeHalf - (4.0f / 3.0f) * nativeHalf / pictureAspect)),
            static_cast<std::int16_t>(mNativeHeight),
            static_cast<std::uint32_t>(std::lroundf(static_cast<float>(mNativeWidth) * AspectAdjustX(1.0f))),
            static_cast<std::uint32_t>(mNativeHeight)};
        const ScreenRect box = MapRectCached(mBoxMapping, native);
        // Intersects the scissor with the box. Without an overlap the differences go negative and
        // are raised to 0 below, since the unsigned cast would turn them into huge sizes.
        const std::int64_t x0 = std::max<std::int64_t>(s.x, box.x);
        const std::int64_t y0 = std::max<std::int64_t>(s.y, box.y);
        const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(s.x) + s.width,
                                                       static_cast<std::int64_t>(box.x) + box.width);
        const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(s.y) + s.height,
                                                       static_cast<std::int64_t>(box.y) + box.height);
        s.x = static_cast<std::int16_t>(x0);
        s.y = static_cast<std::int16_t>(y0);
        s.width = static_cast<std::uint32_t>(std::max<std::int64_t>(x1 - x0, 0));
        s.height = static_cast<std::uint32_t>(std::max<std::int64_t>(y1 - y0, 0));
    }
    if (!(s == mApiState.scissor)) {
        SubmitVertexBuffer();
        mRenderingApi->SetScissor(s.x, s.y, static_cast<int>(s.width), static_cast<int>(s.height));
        mApiState.scissor = s;
    }
    // 8.
    dp.viewportOrScissorChanged = false;
}

} // namespace Orro
