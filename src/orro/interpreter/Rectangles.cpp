// Screen-aligned rectangles: texture, fill and image rectangles, the 2D backgrounds and object
// sprites. Each becomes two triangles of the rectangle vertices 64-67, after the rules that fit 2D
// drawing into a picture wider than 4:3 and the motion of 2D elements in in-between pictures.
//
//   1. Switches and helpers
//   2. The common emitter and 2D interpolation
//   3. Texture rectangles
//   4. Fill and image rectangles
//   5. Backgrounds and object sprites

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace Orro {
namespace Detail {
// Turns rectangle commands into two triangles each, and adapts them to wide pictures and
// in-between frames on the way. Backgrounds and sprites are first reduced to a texture rectangle.
// Texture, fill and image rectangles write the texture coordinates or colours of the four
// rectangle vertices, and DrawRectangle then adds the positions and emits the triangles. Rectangle
// positions are in quarter pixels and texture coordinates in 1/32 texel. Tile, combiner and mark
// changes made for one texture rectangle are put back after it, while the covered 2D area and the
// element counts build up until ResetRectangleRunMarks.
bool SeamProbeSet();
void NoteSeam(const SeamCall& call);
} // namespace Detail

// ---- 1. Switches and helpers ---------------------------------------------------------------

namespace {

EnvSwitch sInterp2d("PORT_INTERP_2D");
EnvSwitch sRectanglesTexLog("PORT_TEXLOG");
EnvSwitch sRectLog("PORT_RECTLOG");
// When set, rectangles that copy the colour image onto itself are drawn instead of left out.
EnvSwitch sDrawSelfCopies("PORT_DRAW_FB_SELF_COPIES");
// The four NO switches each turn a rule off when set. This one stops repeating patterns from being
// widened; a single stretched column is still widened, but no longer reported as a wide pattern.
EnvSwitch sNoWidePattern("PORT_NO_WIDE_PATTERN");
EnvSwitch sNo2dLock("PORT_NO_2D_LOCK");
EnvSwitch sNoRectClamp("PORT_NO_RECT_CLAMP");
EnvSwitch sNoRttFillAlpha("PORT_NO_RTT_FILL_ALPHA");

// Values of the two-bit cycle type that CycleType returns.
constexpr std::uint32_t kCycleOne = 0, kCycleCopy = 2, kCycleFill = 3;
// The combiners of the copy and fill cycles: colour and alpha D of cycle 0 the first texture, or
// the shade.
constexpr std::uint64_t kCombineTexel0 = (1ull << 13) | (1ull << 25);
// Each constant sets only the two D fields, at bits 13 and 25. With all other fields 0, A equals
// B, the product drops out and D passes through unchanged.
constexpr std::uint64_t kCombineShade = (4ull << 13) | (4ull << 25);

// The calls as a test probe sees them.
void Note(const char* name, std::initializer_list<std::int64_t> args) {
    // Leaves before the record is built, so ordinary runs pay for one check only.
    if (!Detail::SeamProbeSet()) {
        return;
    }
    SeamCall call{name, {}, 0};
    for (std::int64_t a : args) {
        // Twelve arguments are kept and further ones dropped. The longest list here, from
        // ImageRectangle, has eleven.
        if (call.count < 12) {
            call.args[call.count++] = a;
        }
    }
    Detail::NoteSeam(call);
}

std::uint32_t CycleType(const DisplayProcessorState& dp) {
    // The type sits in bits 20 and 21: 0x00200000 gives 2, the copy cycle.
    return (dp.otherModeH >> 20) & 3;
}

bool Interpolation2dOn() {
    // Interpolation is on by default. Only a value that reads as the number 0 turns it off; text
    // that does not start with a number leaves it on.
    if (!sInterp2d.IsSet()) {
        return true;
    }
    const char* text = sInterp2d.Value().c_str();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text || value != 0;
}

std::uint16_t Read16(const std::uint8_t* at) {
    std::uint16_t v;
    // The copy works at any alignment and reads in the host's byte order.
    std::memcpy(&v, at, 2);
    return v;
}

// The records come as raw host pointers; console addresses (32 bits or sign-extended) are not ones.
bool IsHostRecord(std::uintptr_t value) {
    return IsReadableHostAddress(value);
}

void SetTexCoords(TransformedVertex& v, std::int32_t s, std::int32_t t) {
    v.u = static_cast<float>(s);
    v.v = static_cast<float>(t);
}

} // namespace

// ---- 2. The common emitter and 2D interpolation ----------------------------------------------

void Interpreter::DrawRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
    GeometryState& g = *mGeometry;
    DisplayProcessorState& dp = *mDisplay;

    // 1. The copy cycle samples texels as they are.
    const std::uint32_t otherH = dp.otherModeH;
    // Clearing bits 12 and 13 selects point sampling for this draw. The whole mode word is put
    // back at the end, so callers see no change.
    if (CycleType(dp) == kCycleCopy) {
        dp.otherModeH &= ~(3u << 12);
    }

    // 2-3.
    std::int32_t W = mNativeWidth, H = mNativeHeight;
    // While a framebuffer is drawn into, coordinates relate to the size the game asked for, not to
    // the native screen.
    if (mDrawingToFramebuffer && mActiveFramebuffer != nullptr) {
        W = static_cast<std::int32_t>(mActiveFramebuffer->requestedWidth);
        H = static_cast<std::int32_t>(mActiveFramebuffer->requestedHeight);
    }
    // Half the size times four maps quarter pixels to -1..1. At a width of 320 the scale is 640,
    // so 0 becomes -1 and 1280 becomes 1. The minimum of 1 keeps a size of 0 or 1 from dividing by
    // zero.
    const float xScale = static_cast<float>(std::max(W / 2, 1) * 4);
    const float yScale = static_cast<float>(std::max(H / 2, 1) * 4);
    // The factor is applied after the shift to -1..1, so x is scaled about the middle of the
    // picture. NoopMark50 turns it off, and the rectangle then spans the full width.
    const float aspect = GetCommandMarks().NoopMark50 ? 1.0f : AspectAdjustX(1.0f);
    const auto nx = [&](std::int32_t c) { return (static_cast<float>(c) / xScale - 1.0f) * aspect; };
    const auto ny = [&](std::int32_t c) { return 1.0f - static_cast<float>(c) / yScale; };
    const float x0 = nx(ulx), x1 = nx(lrx), y0 = ny(uly), y1 = ny(lry);

    // 4.
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    // The corners run upper left, lower left, lower right, upper right. Callers set texture
    // coordinates and colours in the same order before this call, and the loop leaves those fields
    // alone.
    for (int i = 0; i < 4; ++i) {
        TransformedVertex& v = g.vertices[kRectangleVertexSlot + i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = -1.0f;
        v.w = 1.0f;
        v.clipReject = 0;
        v.orthographic = 1;
        // NaN compares unequal to every number, itself included, so this can't pass for a real
        // edge position left from another vertex.
        v.edgeX = std::numeric_limits<float>::quiet_NaN();
    }

    // 5. The whole native screen as viewport, no geometry modes.
    const ScreenRect viewport = dp.viewport;
    const std::uint32_t geometryMode = g.geometryMode;
    const ScreenRect screen = RectangleViewport(W, H);
    // The flag is raised only on a real change, so a run of rectangles under the same viewport
    // does not force it to be applied again for each.
    if (!(screen == dp.viewport)) {
        dp.viewport = screen;
        dp.viewportOrScissorChanged = true;
    }
    // The 3D geometry modes must not act on a flat rectangle. They are put back as soon as both
    // triangles are out.
    g.geometryMode = 0;
    // The two triangles share the diagonal from the lower left (65) to the upper right (67). The
    // numbers must agree with kRectangleVertexSlot, which the callers use to fill in the vertices.
    EmitTriangle(64, 65, 67, true);
    EmitTriangle(65, 66, 67, true);
    g.geometryMode = geometryMode;
    // The game's viewport comes back with the flag raised again, or the next 3D triangle would be
    // drawn with the rectangle's.
    if (!(viewport == dp.viewport)) {
        dp.viewport = viewport;
        dp.viewportOrScissorChanged = true;
    }
    dp.otherModeH = otherH;
}

ScreenRect Interpreter::MapRectCached(MappingCache& cache, const ScreenRect& rect) {
    const FramebufferInfo* fb = mDrawingToFramebuffer != 0 ? mActiveFramebuffer : nullptr;
    // The key lists the values the mapping depends on. A new input to MapRectToTarget has to be
    // added here too, or the cache would return an outdated rectangle. Without a framebuffer its
    // fields are 0.
    const MappingKey key{rect,
                         fb,
                         fb != nullptr ? fb->requestedWidth : 0,
                         fb != nullptr ? fb->requestedHeight : 0,
                         fb != nullptr ? fb->appliedWidth : 0,
                         fb != nullptr ? fb->appliedHeight : 0,
                         fb != nullptr && fb->resizeWithWindow,
                         mRenderingApi->GetClipParameters(),
                         mNativeWidth,
                         mNativeHeight,
                         mPictureWidth,
                         mPictureHeight,
                         mOutputWidth,
                         mOutputHeight,
                         mWindowHeight,
                         mPictureOffsetX,
                         mPictureOffsetY,
                         mMsaaLevel,
                         mRendersToFramebuffer};
    // One entry per cache is enough for repeated calls with the same rectangle. The valid flag
    // guards the first use, when the stored key means nothing.
    if (!cache.valid || !(key == cache.key)) {
        ScreenRect mapped = rect;
        MapRectToTarget(mapped);
        cache.key = key;
        cache.mapped = mapped;
        cache.valid = true;
    }
    return cache.mapped;
}

ScreenRect Interpreter::RectangleViewport(std::int32_t width, std::int32_t height) {
    // The y of a ScreenRect here names the lower edge, so the full 320x240 screen is 0, 240, 320,
    // 240.
    return MapRectCached(mScreenMapping,
                         ScreenRect{0, static_cast<std::int16_t>(height), static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)});
}

void Interpreter::InterpolateRectangle(const ElementKey& key, std::int32_t& ulx, std::int32_t& uly,
                                       std::int32_t& lrx, std::int32_t& lry, float fraction) {
    if (!Interpolation2dOn()) {
        return;
    }
    ElementTables& tables = GetElementTables();
    // Counted before any early return, so the nth drawing of equal elements pairs with the nth
    // displacement even when an earlier one had nothing to move.
    const std::uint32_t occurrence = tables.Occurrences(key)++;
    // A fraction of about 1 is the real picture: the position is recorded and the rectangle drawn
    // where it is. Smaller fractions belong to in-between pictures.
    if (fraction >= 0.999f) {
        tables.CurrentPositions(key).push_back(
            ElementPosition{static_cast<std::uint32_t>(ulx), static_cast<std::uint32_t>(uly)});
        return;
    }
    const auto it = tables.displacements.find(key);
    // A new element, or one more copy of it than was matched, has no displacement and stays at its
    // final place.
    if (it == tables.displacements.end() || occurrence >= it->second.size()) {
        return;
    }
    const ElementDisplacement d = it->second[occurrence];
    if (d.dx == 0 && d.dy == 0) {
        return;
    }
    // Moves back from the final position by the part of the way still to go. With dx 8 and
    // fraction 0.25 the factor is -0.75 and the shift -6. Both corners shift alike, so the size is
    // kept.
    const float back = -(1.0f - fraction);
    const auto mx = static_cast<std::int32_t>(std::lroundf(static_cast<float>(d.dx) * back));
    const auto my = static_cast<std::int32_t>(std::lroundf(static_cast<float>(d.dy) * back));
    ulx += mx;
    lrx += mx;
    uly += my;
    lry += my;
}

void Interpreter::ResetRectangleRunMarks() {
    // Must happen once per run over the commands. Otherwise the covered area would add up over
    // several pictures and the element counts would no longer match their displacements.
    m2dArea = 0;
    GetElementTables().EmptyOccurrences();
}

// ---- 3. Texture rectangles -------------------------------------------------------------------

void Interpreter::TextureRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                                   std::uint8_t tile, std::int16_t s, std::int16_t t, std::int16_t dsdx,
                                   std::int16_t dtdy, bool flip) {
    Note("TextureRectangle", {ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy, flip});
    DisplayProcessorState& dp = *mDisplay;
    CommandMarks& marks = GetCommandMarks();
    // There are eight tiles; the mask keeps the index inside the array.
    tile &= 7;
    TileDescriptor& td = dp.tiles[tile];
    const bool toFramebuffer = mDrawingToFramebuffer != 0;

    // 1.
    if (!toFramebuffer) {
        // The element is known by its texture source, size and start coordinates. Its position is
        // left out because that is what moves. The casts to 16 bits keep a negative t from
        // spilling into the half that holds s. The last field, 0 here and 1 for fills, keeps the
        // two kinds apart.
        const ElementKey key{
            reinterpret_cast<std::uintptr_t>(NewestTmemSource(static_cast<std::uint32_t>(td.tmem) * 8)),
            lrx - ulx, lry - uly,
            static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)) << 16 | static_cast<std::uint16_t>(t),
            0};
        InterpolateRectangle(key, ulx, uly, lrx, lry, mInterpolationFactor);
    }

    // 2.
    if (sRectanglesTexLog.IsSet()) {
        std::fprintf(stderr, "[rect] %d,%d - %d,%d tile=%u st=%d,%d d=%d,%d flip=%d\n", ulx, uly, lrx, lry,
                     tile, s, t, dsdx, dtdy, flip ? 1 : 0);
    }
    if (IsFrameDrawLogOn() && sRectLog.IsSet()) {
        std::fprintf(
            stderr,
            "[trect] %d,%d-%d,%d cc=%016llx omh=%08x oml=%08x fmt=%u siz=%u pal=%u prim=%02x%02x%02x%02x "
            "env=%02x%02x%02x%02x tex=%p\n",
            ulx / 4, uly / 4, lrx / 4, lry / 4, static_cast<unsigned long long>(dp.combineWord),
            dp.otherModeH, dp.otherModeL, td.format, td.size, td.palette, dp.primColour.r, dp.primColour.g,
            dp.primColour.b, dp.primColour.a, dp.envColour.r, dp.envColour.g, dp.envColour.b, dp.envColour.a,
            static_cast<const void*>(dp.tmem[td.slot & 1].source));
    }

    // 3. The copy cycle's lower-right corner is inclusive.
    const std::uint32_t cycle = CycleType(dp);
    const bool copy = cycle == kCycleCopy;
    const std::int32_t inclusive = copy ? 4 : 0;
    // With both corners at 40 the copy cycle still draws one pixel, as 40 is less than 44, while
    // the other cycles draw nothing.
    if (ulx >= lrx + inclusive || uly >= lry + inclusive) {
        return;
    }

    // 4. Copying the colour image onto itself in place changes nothing.
    if (!sDrawSelfCopies.IsSet() && !toFramebuffer && dp.colourImage != 0 && s == 0 && t == 0 &&
        dtdy == 1024 && !flip) {
        const std::uint64_t cc = dp.combineWord;
        // The combiner passes the texel through when A equals B, which cancels the product, and D
        // is 1, the first texture. Colour and alpha are both tested.
        const bool passThrough = (cc & 0xF) == ((cc >> 4) & 0xF) && ((cc >> 13) & 7) == 1 &&
                                 ((cc >> 16) & 7) == ((cc >> 19) & 7) && ((cc >> 25) & 7) == 1;
        const bool oneCycleCopy = cycle == kCycleOne && dsdx == 1024 && passThrough;
        // The copy cycle counts its step over four pixels, so 4096 there is the same one texel per
        // pixel as 1024 in one-cycle mode.
        const bool copyCycle = copy && dsdx == 4096;
        // The address of the rectangle's first pixel at two bytes each. With a width of 320 and a
        // start at 80, 40 in quarter pixels this is (320 * 10 + 20) * 2 = 6440 bytes into the
        // image.
        const std::uintptr_t at = dp.colourImage + (static_cast<std::uintptr_t>(mColourImageWidth) *
                                                        static_cast<std::uintptr_t>(uly / 4) +
                                                    static_cast<std::uintptr_t>(ulx / 4)) *
                                                       2;
        // Only 16-bit texels of the same row width, read from exactly that address, make the copy
        // a no-op. No state has been changed yet, so a plain return is enough.
        if ((oneCycleCopy || copyCycle) && td.format == 0 && td.size == 2 && mColourImageTexelSize == 2 &&
            dp.textureImage.width == mColourImageWidth &&
            reinterpret_cast<std::uintptr_t>(dp.tmem[td.slot & 1].source) == at) {
            return;
        }
    }

    // Everything below changes state for this draw only.
    const std::uint64_t combine = dp.combineWord;
    const bool mark50 = marks.NoopMark50;
    const std::uint8_t firstTile = dp.firstTile;
    const std::uint8_t cmS = td.cmS, cmT = td.cmT;
    // Every way out below this point has to call it, or the changed clamp bits, combiner and marks
    // would leak into the next draw. Going back to the earlier first tile marks both textures as
    // changed so they are imported again.
    const auto restore = [&]() {
        dp.combineWord = combine;
        td.cmS = cmS;
        td.cmT = cmT;
        marks.NoopMark50 = mark50;
        if (dp.firstTile != firstTile) {
            dp.firstTile = firstTile;
            dp.texturesChanged[0] = dp.texturesChanged[1] = true;
        }
        marks.RectWidened = false;
    };

    // 5.
    std::int32_t stepS = dsdx;
    if (copy) {
        // The copy cycle ignores the game's combiner, so one that yields the plain texel takes its
        // place. The corner becomes exclusive, and the step of 4096 becomes 1024, as the code
        // below expects.
        dp.combineWord = kCombineTexel0;
        lrx += 4;
        lry += 4;
        stepS = dsdx / 4;
    }

    // 6. Wide pictures.
    const std::int32_t W = mNativeWidth, H = mNativeHeight;
    const std::int32_t height = lry - uly;
    const bool wider = PictureWiderThan43();
    std::int32_t sStart = s;
    bool widened = false;
    bool fullScreenAfter3d = false;
    // The lower right limit is one pixel short of the screen, so rectangles with an inclusive
    // corner count as full-screen too: 1276 at a width of 320. This applies only once the picture
    // has 3D in it.
    if (!toFramebuffer && !flip && marks.SceneMark3d && ulx <= 0 && uly <= 0 && lrx >= 4 * W - 4 &&
        lry >= 4 * H - 4) {
        // a. Stretched over the whole window.
        marks.NoopMark50 = true;
        fullScreenAfter3d = true;
    } else if (!flip && stepS == 0 && ulx <= 0 && lrx >= 4 * W - 4 && height >= 2 * H) {
        // b. One column of texels repeated across: it can span the window.
        ulx = -4 * W;
        lrx = 8 * W;
        widened = true;
        if (!toFramebuffer && !sNoWidePattern.IsSet()) {
            SetWidePatternUsed(true);
        }
    } else {
        // The pattern's length in 1/32 texel, doubled when mirrored because it then repeats only
        // after both halves. A mask of 5 gives 32 texels, which is 1024, or 2048 mirrored.
        const std::int32_t period = (32 << td.maskS) * ((td.cmS & 1) != 0 ? 2 : 1);
        if (!toFramebuffer && !flip && stepS > 0 && !sNoWidePattern.IsSet() && ulx <= 0 && lrx >= 4 * W - 4 &&
            height >= 2 * H && wider && (td.cmS & 2) == 0 && td.maskS != 0 &&
            ((static_cast<std::int64_t>(stepS) * (lrx - ulx)) >> 7) >= 2 * period) {
            // c. A repeating pattern continues to the window's edges, in phase.
            const std::int32_t oldUlx = ulx;
            ulx = -4 * W;
            lrx = 8 * W;
            // The start moves back by the distance the left edge moved, reduced to one period so
            // that it stays small. At width 320, old left edge 0, step 1024 and period 4096 the
            // distance is 10240, and the start moves back by its remainder, 2048.
            sStart -= static_cast<std::int32_t>(((static_cast<std::int64_t>(stepS) * (oldUlx + 4 * W)) >> 7) %
                                                period);
            sStart = static_cast<std::int16_t>(sStart);
            widened = true;
            SetWidePatternUsed(true);
        } else if (!flip && !marks.NoopMark50 && !toFramebuffer && !marks.Screen2dLock && wider) {
            // d. Side margins.
            const std::int32_t m = (W / 80) * 4;
            // A strip lying wholly within the left or right margin is dropped, as it would show as
            // a bar inside a wide picture. HudAnchor 2 keeps it.
            if ((lrx <= m || (lrx > m && ulx >= 4 * W - m)) && marks.HudAnchor != 2) {
                restore();
                return;
            }
            // Parts beyond the 4:3 screen are cut off, since a wide picture would show them.
            // Cutting on the left also moves the texture start: 8 quarter pixels at step 1024 are
            // 64, or two texels. On the right the end coordinate follows from the shorter width
            // below.
            if (marks.HudAnchor == 0) {
                if (ulx < 0) {
                    sStart = static_cast<std::int16_t>(sStart + ((-ulx * stepS) >> 7));
                    ulx = 0;
                }
                if (lrx > 4 * W) {
                    lrx = 4 * W;
                }
            }
        }
    }

    // 7. Frames mostly drawn with rectangles before any 3D are 2D screens.
    if (!sNo2dLock.IsSet() && !toFramebuffer && !marks.SceneMark3d && !marks.Screen2dLock) {
        // Only the part on the native screen counts, so a widened rectangle adds no more than one
        // screen.
        const std::int64_t x0 = std::clamp<std::int64_t>(ulx / 4, 0, W),
                           x1 = std::clamp<std::int64_t>(lrx / 4, 0, W);
        const std::int64_t y0 = std::clamp<std::int64_t>(uly / 4, 0, H),
                           y1 = std::clamp<std::int64_t>(lry / 4, 0, H);
        if (x1 > x0 && y1 > y0) {
            m2dArea += static_cast<std::uint64_t>((x1 - x0) * (y1 - y0));
        }
        // At 320x240 the limit is 69120 pixels. Overlapping rectangles count each time. The lock
        // changes how later rectangles are fitted, so viewport and scissor are marked to be
        // applied again.
        if (static_cast<double>(m2dArea) >= 0.9 * W * H) {
            marks.Screen2dLock = true;
            dp.viewportOrScissorChanged = true;
        }
    }

    // 8. Texture coordinates in 1/32 texel; a zero step samples texel centres.
    const std::int32_t l = flip ? lry - uly : lrx - ulx;
    const std::int32_t mm = flip ? lrx - ulx : lry - uly;
    // Half a texel is added at both ends when the step is zero, so the whole side samples one
    // texel at its centre and not on the border to the next.
    const std::int32_t s0 = sStart + (stepS == 0 ? 16 : 0);
    const std::int32_t t0 = t + (dtdy == 0 ? 16 : 0);
    // The product is in 1/128 of the coordinate's unit. A step of 1024 over 64 quarter pixels
    // gives 65536 >> 7 = 512, which is 16 texels for 16 pixels. The sum is done in 64 bits so that
    // wide rectangles don't overflow.
    const std::int32_t s1 =
        static_cast<std::int32_t>(
            (static_cast<std::int64_t>(sStart) * 128 + static_cast<std::int64_t>(stepS) * l) >> 7) +
        (stepS == 0 ? 16 : 0);
    const std::int32_t t1 =
        static_cast<std::int32_t>(
            (static_cast<std::int64_t>(t) * 128 + static_cast<std::int64_t>(dtdy) * mm) >> 7) +
        (dtdy == 0 ? 16 : 0);
    TransformedVertex* v = &mGeometry->vertices[kRectangleVertexSlot];
    SetTexCoords(v[0], s0, t0);
    SetTexCoords(v[2], s1, t1);
    // The corners 0 and 2 are the same either way. Flipping exchanges only the other two, which
    // turns the texture about its diagonal.
    if (!flip) {
        SetTexCoords(v[1], s0, t1);
        SetTexCoords(v[3], s1, t0);
    } else {
        SetTexCoords(v[1], s1, t0);
        SetTexCoords(v[3], s0, t1);
    }

    // 9.
    if (dp.firstTile != tile) {
        dp.firstTile = tile;
        dp.texturesChanged[0] = dp.texturesChanged[1] = true;
    }

    // 10. A rectangle inside its tile never wraps to the other side under filtering.
    if (!sNoRectClamp.IsSet()) {
        // Tile corners are in quarter texels, so times 8 gives 1/32 texel. A tile from 0 to 124 is
        // 32 texels wide and spans 0 to 1024; coordinates ending at 1024 still count as inside. An
        // empty tile has size 0.
        const auto inside = [](std::int32_t a, std::int32_t b, float ul, float lr) {
            const float size = lr > ul ? static_cast<float>(std::lroundf((lr - ul + 4.0f) * 0.25f)) : 0.0f;
            const float lo = ul * 8.0f, hi = ul * 8.0f + size * 32.0f;
            return static_cast<float>(std::min(a, b)) >= lo && static_cast<float>(std::max(a, b)) <= hi;
        };
        if ((td.cmS & 2) == 0 && inside(s0, s1, td.uls, td.lrs)) {
            // Only coordinates that never leave the tile get the clamp, so a texture meant to
            // repeat still does. The bit is taken back after the draw.
            td.cmS |= 2;
        }
        if ((td.cmT & 2) == 0 && inside(t0, t1, td.ult, td.lrt)) {
            td.cmT |= 2;
        }
    }

    // 11.
    marks.RectWidened = widened;
    const bool filtered = ((dp.otherModeH >> 12) & 3) != 0;
    // The split is only right when one texel falls on one pixel and the start lies on a whole
    // texel. Scaled, flipped or widened rectangles are drawn in one piece.
    if (filtered && !copy && !flip && !widened && !fullScreenAfter3d && stepS == 1024 && dtdy == 1024 &&
        td.shiftS == 0 && td.shiftT == 0 && ((s | t) & 31) == 0) {
        // Nine pieces: the border half-pixels sample the edge texels' centres only, so bilinear
        // filtering never reaches past the rectangle's texels.
        const std::int32_t ys[4] = {uly, std::min(lry, uly + 2), std::max(uly, lry - 2), lry};
        const std::int32_t xs[4] = {ulx, std::min(lrx, ulx + 2), std::max(ulx, lrx - 2), lrx};
        const std::int32_t ts[3][2] = {{t0 + 16, t0 + 16}, {t0 + 16, t1 - 16}, {t1 - 16, t1 - 16}};
        const std::int32_t ss[3][2] = {{s0 + 16, s0 + 16}, {s0 + 16, s1 - 16}, {s1 - 16, s1 - 16}};
        for (int row = 0; row < 3; ++row) {
            // For a rectangle one pixel high the cuts are 0, 2, 2 and 4, so the middle row is
            // empty and left out.
            if (ys[row] >= ys[row + 1]) {
                continue;
            }
            for (int column = 0; column < 3; ++column) {
                if (xs[column] >= xs[column + 1]) {
                    continue;
                }
                const std::int32_t sa = ss[column][0], sb = ss[column][1];
                const std::int32_t ta = ts[row][0], tb = ts[row][1];
                SetTexCoords(v[0], sa, ta);
                SetTexCoords(v[1], sa, tb);
                SetTexCoords(v[2], sb, tb);
                SetTexCoords(v[3], sb, ta);
                DrawRectangle(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            }
        }
    } else {
        DrawRectangle(ulx, uly, lrx, lry);
    }

    // 12.
    restore();
}

// ---- 4. Fill and image rectangles ------------------------------------------------------------

void Interpreter::FillRectangle(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
    Note("FillRectangle", {ulx, uly, lrx, lry});
    // 1.
    if (IsSkipDrawing()) {
        return;
    }
    DisplayProcessorState& dp = *mDisplay;
    const ColourRGBA fill = dp.fillColour;
    // Before the game names any image both are null; that is no depth image.
    const bool depthImage = dp.colourImage != 0 && dp.colourImage == dp.depthImage;

    // 2.
    if (!mDrawingToFramebuffer && !depthImage) {
        // A fill has no texture to be known by, so its size and colour identify it. Depth fills
        // and fills into a framebuffer are not moved.
        const ElementKey key{0, lrx - ulx, lry - uly,
                             static_cast<std::uint32_t>(fill.r) << 24 |
                                 static_cast<std::uint32_t>(fill.g) << 16 |
                                 static_cast<std::uint32_t>(fill.b) << 8 | fill.a,
                             1};
        InterpolateRectangle(key, ulx, uly, lrx, lry, mInterpolationFactor);
    }

    // 3.
    if (IsFrameDrawLogOn() && sRectLog.IsSet()) {
        std::fprintf(stderr,
                     "[frect] %d,%d-%d,%d fill=%02x%02x%02x%02x omh=%08x cc=%016llx prim=%02x%02x%02x%02x "
                     "env=%02x%02x%02x%02x\n",
                     ulx, uly, lrx, lry, fill.r, fill.g, fill.b, fill.a, dp.otherModeH,
                     static_cast<unsigned long long>(dp.combineWord), dp.primColour.r, dp.primColour.g,
                     dp.primColour.b, dp.primColour.a, dp.envColour.r, dp.envColour.g, dp.envColour.b,
                     dp.envColour.a);
    }

    const std::int32_t W = mNativeWidth, H = mNativeHeight;
    // 4. A fill of the depth image clears depth only; the whole screen is cleared at each run.
    if (depthImage) {
        if (ulx <= 0 && uly <= 0 && lrx >= 4 * W - 4 && lry >= 4 * H - 4) {
            return;
        }
        // Triangles still waiting in the batch have to be drawn against the old depth first, or
        // the clear would act on them too early.
        SubmitVertexBuffer();
        const float a = GetCommandMarks().NoopMark50 ? 1.0f : AspectAdjustX(1.0f);
        const float half = static_cast<float>(W / 2);
        // The area is scaled about the screen's middle just as DrawRectangle does, so the cleared
        // depth lies under the picture drawn there. Corners are inclusive: from 40 to 76 is (76 -
        // 40 + 4) / 4 = 10 pixels. The limit of 0 below keeps a reversed rectangle from becoming a
        // huge unsigned size.
        const float x = (static_cast<float>(ulx / 4) - half) * a + half;
        const float width = static_cast<float>((lrx - ulx + 4) / 4) * a;
        ScreenRect area{static_cast<std::int16_t>(std::lroundf(x)), static_cast<std::int16_t>((lry + 4) / 4),
                        static_cast<std::uint32_t>(std::max(0L, std::lroundf(width))),
                        static_cast<std::uint32_t>(std::max(0, (lry - uly + 4) / 4))};
        MapRectToTarget(area);
        mRenderingApi->ClearDepthRegion(area.x, area.y, static_cast<int>(area.width),
                                        static_cast<int>(area.height));
        return;
    }

    const std::uint32_t cycle = CycleType(dp);
    // 5. A fill over a whole render target is one clear, alpha included.
    if (cycle == kCycleFill && mTargetActive && mActiveFramebuffer != nullptr && !sNoRttFillAlpha.IsSet() &&
        ulx <= 0 && uly <= 0 &&
        static_cast<std::int64_t>(lrx / 4 + 1) >= mActiveFramebuffer->requestedWidth &&
        static_cast<std::int64_t>(lry / 4 + 1) >= mActiveFramebuffer->requestedHeight) {
        // Earlier triangles must reach the target before the clear, or they would be drawn on top
        // of it.
        SubmitVertexBuffer();
        if (sRectanglesTexLog.IsSet()) {
            std::fprintf(stderr, "[rtt] fill clear %p %ux%u color %02x%02x%02x%02x\n",
                         reinterpret_cast<const void*>(mLastTarget), mActiveFramebuffer->requestedWidth,
                         mActiveFramebuffer->requestedHeight, fill.r, fill.g, fill.b, fill.a);
        }
        // If the backend reports that it did not clear, the fill goes on as an ordinary rectangle
        // below.
        if (mRenderingApi->ClearColorBuffer(fill.r / 255.0f, fill.g / 255.0f, fill.b / 255.0f,
                                            fill.a / 255.0f)) {
            return;
        }
    }

    // 6. A full-screen fill covers the margins of a wide window too.
    if (ulx == 0 && uly == 0 && lrx == 4 * W - 4 && lry == 4 * H - 4) {
        // At a width of 320 the corners become -1024 and 2048, that is 256 pixels to the left of
        // the screen and 192 beyond its right edge. Only a fill with exactly the full-screen
        // corners is enlarged, so smaller panels keep their edges.
        ulx = uly = -16 * W / 5;
        lrx = lry = 32 * W / 5;
    }
    // 7.
    if (cycle == kCycleFill || cycle == kCycleCopy) {
        // These two cycles include the lower right corner, so one pixel is added: 40 to 76 becomes
        // 40 to 80, ten pixels wide.
        lrx += 4;
        lry += 4;
    }
    // 8.
    for (int i = 0; i < 4; ++i) {
        TransformedVertex& v = mGeometry->vertices[kRectangleVertexSlot + i];
        v.r = fill.r;
        v.g = fill.g;
        v.b = fill.b;
        v.a = fill.a;
        // In one- and two-cycle mode the game's combiner stays and may read a texture. Fixed
        // coordinates in the centre of the first texel replace whatever the last rectangle left
        // there.
        if (cycle < 2) {
            v.u = 16.0f;
            v.v = 16.0f;
        }
    }
    // 9-10.
    const std::uint64_t combine = dp.combineWord;
    // In the fill cycle the combiner is replaced by one that outputs the vertex colour set above.
    // The game's word goes back right after the draw.
    if (cycle == kCycleFill) {
        dp.combineWord = kCombineShade;
    }
    DrawRectangle(ulx, uly, lrx, lry);
    dp.combineWord = combine;
}

void Interpreter::ImageRectangle(std::uint8_t tile, const std::int16_t values[10]) {
    Note("ImageRectangle", {tile, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                            values[7], values[8], values[9]});
    DisplayProcessorState& dp = *mDisplay;
    tile &= 7;
    const std::int32_t width = values[0], height = values[1];
    const std::int32_t ulx = values[2], uly = values[3], s0 = values[4], t0 = values[5];
    const std::int32_t lrx = values[6], lry = values[7], s1 = values[8], t1 = values[9];

    TransformedVertex* v = &mGeometry->vertices[kRectangleVertexSlot];
    // The given coordinates are whole texels, so times 32 brings them to the unit of the other
    // rectangles.
    SetTexCoords(v[0], s0 * 32, t0 * 32);
    SetTexCoords(v[1], s0 * 32, t1 * 32);
    SetTexCoords(v[2], s1 * 32, t1 * 32);
    SetTexCoords(v[3], s1 * 32, t0 * 32);

    // The picture is a resource image of width x height 8-bit texels, unclamped.
    TileDescriptor& td = dp.tiles[tile];
    // These tile and slot values stay after the call; only the first tile is put back. Later draws
    // through this tile see them until the game sets it up again.
    td.format = 0;
    td.size = 1;
    td.cmS = td.cmT = 0;
    td.maskS = td.maskT = 0;
    td.shiftS = td.shiftT = 0;
    td.uls = td.ult = 0.0f;
    td.lrs = static_cast<float>(width * 4);
    td.lrt = static_cast<float>(height * 4);
    td.line = static_cast<std::uint32_t>(std::max(width, 0));
    TmemSlot& slot = dp.tmem[td.slot & 1];
    // The texture step works out the image size from the slot: with 320 bytes a line and 76800 in
    // all, the height comes out as 240. One texel is one byte here, and negative sizes count as 0.
    slot.lineSize = slot.fullImageLineSize = static_cast<std::uint32_t>(std::max(width, 0));
    slot.size = slot.loadedSize = static_cast<std::uint32_t>(std::max(width, 0) * std::max(height, 0));

    const std::uint8_t firstTile = dp.firstTile;
    if (firstTile != tile) {
        dp.firstTile = tile;
        dp.texturesChanged[0] = dp.texturesChanged[1] = true;
    }
    DrawRectangle(ulx, uly, lrx, lry);
    // The earlier first tile returns with both textures marked as changed, so the next draw does
    // not go on with this image.
    if (dp.firstTile != firstTile) {
        dp.firstTile = firstTile;
        dp.texturesChanged[0] = dp.texturesChanged[1] = true;
    }
}

// ---- 5. Backgrounds and object sprites -------------------------------------------------------

namespace {

// The game's background object, as its host memory holds it.
struct BackgroundRecord {
    // Image positions and sizes, like the frame's, are in quarter units: the loads below divide
    // width times height by 16 to get texels.
    std::uint16_t imageX, imageWidth;
    std::int16_t frameX;
    std::uint16_t frameWidth;
    std::uint16_t imageY, imageHeight;
    std::int16_t frameY;
    std::uint16_t frameHeight;
    std::uint64_t imagePointer;
    std::uint16_t imageLoad;
    std::uint8_t imageFormat, imageSize;
    std::uint16_t imagePalette, imageFlip;
};
// The record is copied byte for byte from the game's memory, so its layout must not gain padding
// or change order.
static_assert(sizeof(BackgroundRecord) == 32);

// An empty image would make the block load wrap round to its largest size.
bool ReadBackground(std::uintptr_t address, BackgroundRecord& record) {
    // Tested before the copy, since reading a console address as a host pointer would crash.
    if (!IsHostRecord(address)) {
        return false;
    }
    std::memcpy(&record, reinterpret_cast<const void*>(address), sizeof record);
    // Sixteen is one texel, for which the block load's last index is 0. Anything less would give 0
    // - 1.
    return record.imageWidth != 0 && record.imageHeight != 0 &&
           static_cast<std::uint32_t>(record.imageHeight) * record.imageWidth >= 16;
}

// A background record with its image's pixels (a resource's when the pointer is a resource path)
// and the first texel column, counted from the right when the image is flipped.
struct Background {
    BackgroundRecord record;
    const std::uint8_t* pixels = nullptr;
    std::uint32_t flags = 0;
    TextureResourceInfo info;
    bool flipped = false;
    std::int32_t firstS = 0;
};

bool ReadBackgroundImage(Interpreter& in, std::uintptr_t address, Background& bg) {
    // The record has to be read first, because the image pointer comes from it. On failure the
    // caller draws nothing.
    if (!ReadBackground(address, bg.record) ||
        !in.ResolveTexturePointer(static_cast<std::uintptr_t>(bg.record.imagePointer), bg.pixels, bg.flags,
                                  bg.info)) {
        return false;
    }
    bg.flipped = bg.record.imageFlip == 1;
    // A flipped image starts at its right end and is read backwards through a negative step: with
    // a width of 1280 and an offset of 0 the first column is 1280.
    bg.firstS = bg.flipped ? bg.record.imageWidth - bg.record.imageX : bg.record.imageX;
    return true;
}

} // namespace

void Interpreter::DrawBackgroundCopy(std::uintptr_t background) {
    Note("DrawBackgroundCopy", {static_cast<std::int64_t>(background)});
    Background image;
    if (!ReadBackgroundImage(*this, background, image)) {
        return;
    }
    const BackgroundRecord& bg = image.record;
    const std::int32_t s = image.firstS;
    // Steps for the copy cycle, where TextureRectangle divides them by four, leaving one texel per
    // pixel in either direction.
    const std::int16_t dsdx = image.flipped ? -4096 : 4096;
    SetTextureImage(0, 2, 0, image.flags, image.info, image.pixels);
    SetTile(0, 2, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0);
    // The block is loaded through tile 7 as 16-bit texels, and the last index is inclusive: a 1280
    // by 960 image in quarter texels ends at 76799.
    LoadBlock(7, 0, 0, static_cast<std::uint32_t>(bg.imageHeight) * bg.imageWidth / 16 - 1, 0);
    // Tile 0 then describes the loaded image for drawing. Its line is counted in 8-byte words:
    // 1280 >> 4 = 80 words, or 640 bytes for 320 texels.
    SetTile(bg.imageFormat, 2, static_cast<std::uint16_t>(bg.imageWidth >> 4), 0, 0,
            static_cast<std::uint8_t>(bg.imagePalette), 0, 0, 0, 0, 0, 0);
    SetTileSize(0, 0, 0, bg.imageWidth, bg.imageHeight);
    // The corner is given one pixel short because the copy cycle includes it. The extent comes
    // from the image, not the frame. Multiplying by 8 turns quarter texels into 1/32 texel.
    TextureRectangle(bg.frameX, bg.frameY, bg.frameX + bg.imageWidth - 4, bg.frameY + bg.imageHeight - 4, 0,
                     static_cast<std::int16_t>(s * 8), static_cast<std::int16_t>(bg.imageY * 8), dsdx, 1024,
                     false);
}

void Interpreter::DrawBackground1Cycle(std::uintptr_t background) {
    Note("DrawBackground1Cycle", {static_cast<std::int64_t>(background)});
    Background image;
    if (!ReadBackgroundImage(*this, background, image)) {
        return;
    }
    const BackgroundRecord& bg = image.record;
    const std::int32_t s = image.firstS;
    // One texel per pixel for one-cycle mode, where the step is used undivided.
    const std::int16_t dsdx = image.flipped ? -1024 : 1024;
    const std::uint8_t size = bg.imageSize & 3;
    const auto palette = static_cast<std::uint8_t>(bg.imagePalette);
    SetTextureImage(bg.imageFormat, size, bg.imageWidth / 4u, image.flags, image.info, image.pixels);
    SetTile(bg.imageFormat, size, 0, 0, 7, palette, 0, 0, 0, 0, 0, 0);
    LoadBlock(7, 0, 0, static_cast<std::uint32_t>(bg.imageHeight) * bg.imageWidth / 16 - 1, 0);
    // Bytes a line, rounded up to 8-byte words: 320 texels of size 2 give (640 + 7) >> 3 = 80. An
    // offset beyond the image's width makes it negative, and it is then set to 0.
    const std::int32_t line = ((bg.imageWidth / 4 - bg.imageX / 4) * size + 7) >> 3;
    SetTile(bg.imageFormat, size, static_cast<std::uint16_t>(std::max(line, 0)), 0, 0, palette, 0, 0, 0, 0, 0,
            0);
    SetTileSize(0, 0, 0, bg.imageWidth, bg.imageHeight);
    TextureRectangle(bg.frameX, bg.frameY, bg.frameWidth, bg.frameHeight, 0, static_cast<std::int16_t>(s * 8),
                     static_cast<std::int16_t>(bg.imageY * 8), dsdx, 1024, false);
}

void Interpreter::DrawObjectSprite(std::uintptr_t sprite) {
    if (!IsHostRecord(sprite)) {
        return;
    }
    const auto* record = reinterpret_cast<const std::uint8_t*>(sprite);
    // Position, scale and size are read field by field at fixed offsets, x values from 0 and y
    // values from 8. Positions are signed, as a sprite may start off the screen.
    const auto x = static_cast<std::int16_t>(Read16(record));
    const std::uint16_t scaleXRaw = Read16(record + 2), imageWidth = Read16(record + 4);
    const auto y = static_cast<std::int16_t>(Read16(record + 8));
    const std::uint16_t scaleYRaw = Read16(record + 10), imageHeight = Read16(record + 12);
    // A scale of 0 would make the sprite endless; scales below one texel a pixel enlarge it.
    if (scaleXRaw == 0 || scaleYRaw == 0) {
        return;
    }
    // A raw scale of 1024 is 1.0, one texel per pixel.
    const float scaleX = static_cast<float>(scaleXRaw) / 1024.0f;
    const float scaleY = static_cast<float>(scaleYRaw) / 1024.0f;
    // The size is in 1/32 texel. A width of 1024 is 32 texels, which at a raw scale of 512 cover
    // 64 pixels; with x at 40, pixel 10, the right edge is 74 * 4 = 296. The cast drops any
    // fraction of a pixel.
    const auto lrx =
        static_cast<std::int32_t>(static_cast<float>(imageWidth >> 5) / scaleX + static_cast<float>(x >> 2)) *
        4;
    const auto lry = static_cast<std::int32_t>(static_cast<float>(imageHeight >> 5) / scaleY +
                                               static_cast<float>(y >> 2)) *
                     4;
    const TileDescriptor& tile0 = mDisplay->tiles[0];
    // The start is cut to a whole pixel as in the sum above, so both corners lie on the same grid.
    // The raw scales serve directly as texture steps, 512 being half a texel per pixel, and the
    // tile's corner is shifted from quarter texels to 1/32 texel.
    TextureRectangle(x & ~3, y & ~3, lrx, lry, 0,
                     static_cast<std::int16_t>(static_cast<std::int32_t>(tile0.uls) << 3),
                     static_cast<std::int16_t>(static_cast<std::int32_t>(tile0.ult) << 3),
                     static_cast<std::int16_t>(scaleXRaw), static_cast<std::int16_t>(scaleYRaw), false);
}

} // namespace Orro
