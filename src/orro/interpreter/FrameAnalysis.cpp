// The passes over a frame's list that draw nothing: the must-draw test (does the game build this
// picture on top of the previous one?) and the repaint analysis (does the frame paint every pixel
// itself?).
//
// Index
//   1. Process-wide state: fill counts, repaint cache, coverage bitmap, opaque rectangles
//   2. Shared decisions: picture height, off-screen colour images
//   3. MustDrawFrame
//   4. CheckRepaint and the repaint analysis

#include "orro/interpreter/FrameAnalysis.h"

#include "CommandHandlers.h"
#include "FrameWalker.h"

#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace Orro {

// ---- 1. Process-wide state -----------------------------------------------------------------

namespace {

EnvSwitch sFrameAnalysisTile1Log("PORT_TILE1LOG");
EnvSwitch sTraceFill("PORT_TRACE_FILL");
// Turns off the draw-count test of MustDrawFrame; a list that names an off-screen image still has
// to be drawn.
EnvSwitch sSkipIncremental("PORT_SKIP_INCREMENTAL");
EnvSwitch sTraceRepaint("PORT_TRACE_REPAINT");

// The last repaint answer with everything it is matched on: list address, retrace count and the
// two mode words the analysis starts from.
struct RepaintCache {
    bool valid = false;
    const DisplayCommand* list = nullptr;
    std::uint64_t retrace = 0;
    std::uint32_t otherModeL = 0;
    std::uint32_t otherModeH = 0;
    bool answer = false;
};

struct FrameAnalysisState {
    // Draw commands the last scanned frame drew into each colour image.
    std::unordered_map<std::uintptr_t, std::uint32_t> fillCounts;
    RepaintCache cache;
    // One byte a pixel of the tracked colour image; grown only, never shrunk.
    std::unique_ptr<std::uint8_t[]> bitmap;
    std::size_t bitmapCapacity = 0;
    std::vector<OpaqueRect> opaqueRects;
    bool coveredWithoutFill = false;
    std::uint64_t analyses = 0;
};

FrameAnalysisState& State() {
    static FrameAnalysisState state;
    return state;
}

} // namespace

// Refers to live storage, which a later analysis empties and refills. Coordinates are in quarter
// pixels.
const std::vector<OpaqueRect>& GetRepaintOpaqueRects() {
    return State().opaqueRects;
}
bool GetRepaintCoveredWithoutFill() {
    return State().coveredWithoutFill;
}
std::uint64_t GetRepaintAnalysisCount() {
    return State().analyses;
}
std::uint32_t GetFillTrackedDraws(std::uintptr_t colourImage) {
    const auto& counts = State().fillCounts;
    const auto it = counts.find(colourImage);
    return it != counts.end() ? it->second : 0;
}

void ResetFrameAnalysisForTests() {
    State() = FrameAnalysisState{};
}

// ---- 2. Shared decisions -------------------------------------------------------------------

namespace {

// Both ends are included: low 14 and high 23 take ten bits, with a mask of 0x3FF.
constexpr std::uint32_t Bits(std::uint64_t word, int low, int high) {
    return static_cast<std::uint32_t>((word >> low) & ((1ull << (high - low + 1)) - 1));
}

// The console picture height the passes assume for a colour-image width.
constexpr std::uint32_t AssumedHeight(std::uint32_t width) {
    return width > 400 ? 480 : 240;
}

// An image the list has not named is no image, so it is never "the depth image".
constexpr bool IsDepthImage(std::uintptr_t colourImage, std::uintptr_t depthImage) {
    return colourImage != 0 && colourImage == depthImage;
}

// A fill rectangle from (0, 0) over the whole picture (whole pixels).
bool IsFullScreenFill(const DisplayCommand& cmd, std::uint32_t width, bool depth) {
    // Starting at bit 2 or 14 drops the two fraction bits of a coordinate. The lower right corner
    // names the last pixel, hence the + 1: at width 320, corner (319, 239) is full and (318, 239)
    // is not.
    return Bits(cmd.w1, 14, 23) == 0 && Bits(cmd.w1, 2, 11) == 0 && !depth &&
           Bits(cmd.w0, 14, 23) + 1 >= width && Bits(cmd.w0, 2, 11) + 1 >= AssumedHeight(width);
}

} // namespace

// ---- 3. MustDrawFrame ----------------------------------------------------------------------

bool Interpreter::MustDrawFrame(const DisplayCommand* list) {
    if (sFrameAnalysisTile1Log.IsSet()) {
        std::fputs("[tile1] -- track begin\n", stderr);
    }
    const bool traceFill = sTraceFill.IsSet();
    std::uint32_t draws = 0;
    bool full = false;
    std::uint32_t width = 320;
    std::uintptr_t colourImage = 0;
    std::uintptr_t depthImage = 0;
    bool answerAtOnce = false;

    // A list address that fits in 32 bits is not walked: no draws are counted and the answer is
    // false.
    if (reinterpret_cast<std::uintptr_t>(list) > 0xFFFFFFFFu) {
        // Texture memory follows the frame even when it is not drawn.
        const Detail::RunningScope running(this);
        Detail::WalkFrameList(*this, list, [&](const DisplayCommand& cmd) {
            DisplayCommand* slot = const_cast<DisplayCommand*>(&cmd);
            switch (OpcodeOf(cmd)) {
            case 0xFE:
                depthImage = ResolveSegmentedAddress(this, cmd.w1);
                break;
            case 0xFF: {
                const std::uint32_t field = Bits(cmd.w0, 0, 11);
                // The field is the width minus one, so only widths 320 and 640 count as
                // screen-sized; another width with a non-zero address settles the answer at once.
                if (cmd.w1 != 0 && field != 639 && field != 319) {
                    answerAtOnce = true;
                    return Detail::WalkStep::Stop;
                }
                const std::uintptr_t address = ResolveSegmentedAddress(this, cmd.w1);
                if (IsOffscreenColorImage(field + 1, address)) {
                    answerAtOnce = true;
                    return Detail::WalkStep::Stop;
                }
                // Keyed as the colour-image change keys it.
                StampColorImage(static_cast<std::uint32_t>(address));
                width = field + 1;
                colourImage = address;
                break;
            }
            case 0xE4:
            case 0xE5:
            case 0x05:
            case 0x06:
            case 0x07:
                ++draws;
                break;
            case 0xF6: {
                ++draws;
                const bool depth = IsDepthImage(colourImage, depthImage);
                if (traceFill) {
                    std::fprintf(stderr, "[fill] %u,%u-%u,%u cimgW=%u z=%d\n", Bits(cmd.w1, 14, 23),
                                 Bits(cmd.w1, 2, 11), Bits(cmd.w0, 14, 23), Bits(cmd.w0, 2, 11), width,
                                 depth ? 1 : 0);
                }
                if (IsFullScreenFill(cmd, width, depth)) {
                    full = true;
                }
                break;
            }
            default:
                Detail::RunTextureCommand(OpcodeOf(cmd), &slot);
                break;
            }
            return Detail::WalkStep::Next;
        });
    }
    // Leaves before fillCounts is touched: a walk cut short has only part of the frame's count.
    if (answerAtOnce) {
        return true;
    }

    // Filed under the last colour image the list named, 0 if it named none. A new image starts at
    // 0, so frames with 12, 12 and 13 draws and no full fill answer true, false and true.
    std::uint32_t& stored = State().fillCounts[colourImage];
    const bool must = !sSkipIncremental.IsSet() && !full && draws != 0 && draws != stored;
    // Stored whatever the answer is, so the next frame on this image is compared with this one
    // even if this one is not drawn.
    stored = draws;
    if (traceFill) {
        std::fprintf(stderr, "[fill] frame full=%d draws=%u must=%d\n", full ? 1 : 0, draws, must ? 1 : 0);
    }
    return must;
}

// ---- 4. CheckRepaint and the repaint analysis ----------------------------------------------

namespace {

// The extent assumed for every frame buffer, even one 320 pixels wide: 614400 bytes from its
// start.
constexpr std::size_t kFrameBufferTextureBytes = 640 * 480 * 2;

// Blender settings that let what is under the rectangle show through.
constexpr bool IsOpaqueBlend(std::uint32_t l) {
    return (l & 0x1013) == 0 && (l & 0x3300000) != 0x3100000 && (l & 0x330000) != 0x100000 &&
           (l & 0xCC0000) != 0x400000;
}

// Replays a partial mode change. The low byte n is the field's bit count minus one, and the next
// byte s places it from the top: n = 1 and s = 10 give a mask of 3 shifted by 20, so bits 20 and
// 21 change.
std::uint32_t MaskedOtherMode(std::uint32_t word, const DisplayCommand& cmd) {
    const std::int64_t n = Bits(cmd.w0, 0, 7), s = Bits(cmd.w0, 8, 15);
    const std::uint64_t mask = ((2ull << (n & 63)) - 1) << ((31 - s - n) & 63);
    return static_cast<std::uint32_t>((word & ~mask) | static_cast<std::uint32_t>(cmd.w1));
}

// Follows the modes, scissor and images through a list command by command and marks in the shared
// bitmap the pixels that opaque rectangles cover. Triangles are not counted, so a frame painted
// with them alone stays uncovered.
struct RepaintWalk {
    Interpreter& in;
    FrameAnalysisState& state;
    bool trace;

    // Overwritten with the interpreter's current modes before the walk, because a list may draw
    // before it sets its own.
    std::uint32_t l = 0, h = 0;
    // Left, top, right and bottom in quarter pixels. All zero until the list sets a scissor, and
    // until then no rectangle marks a pixel.
    std::int32_t scissor[4] = {0, 0, 0, 0};
    std::uintptr_t textureImage = 0;
    std::uintptr_t depthImage = 0;
    std::uintptr_t colourImage = 0;
    std::uint32_t width = 320;
    bool offscreen = false;
    bool tracking = false;
    std::uintptr_t tracked = 0;
    std::uint32_t bitmapWidth = 0, bitmapHeight = 0;
    bool full = false;
    bool mainFrameBufferTexture = false;
    bool extensionOpcode = false;
    int added = 0;

    // Clearing the depth image through the colour image must not count as painting the picture.
    bool OnTrackedImage() const {
        return !offscreen && tracking && colourImage == tracked && !IsDepthImage(colourImage, depthImage);
    }

    // Starts coverage afresh, so the answer is about the last on-screen image tracked; the pixels
    // marked for earlier ones are dropped.
    void Track(std::uintptr_t address) {
        tracking = true;
        tracked = address;
        bitmapWidth = width;
        bitmapHeight = AssumedHeight(width);
        const std::size_t bytes = static_cast<std::size_t>(bitmapWidth) * bitmapHeight;
        if (bytes > state.bitmapCapacity) {
            state.bitmap = std::make_unique<std::uint8_t[]>(bytes);
            state.bitmapCapacity = bytes;
        }
        std::memset(state.bitmap.get(), 0, bytes);
    }

    // Marks a rectangle given in quarter pixels. extra moves the right and bottom edges out for
    // cycles whose last pixel is included: with 4, a right edge of 1276 becomes 1280 and covers
    // columns up to 319.
    void Add(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::int32_t extra) {
        if (ulx >= lrx || uly >= lry) {
            return;
        }
        // Integer division rounds towards zero, so negative values need their own branch: -5 gives
        // -1 from ceil4 and -2 from floor4.
        const auto ceil4 = [](std::int32_t v) { return v >= 0 ? (v + 3) / 4 : -((-v) / 4); };
        const auto floor4 = [](std::int32_t v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); };
        // Rounds inwards, so only pixels that lie wholly inside both the rectangle and the scissor
        // count: edges 2 and 10 leave just pixel 1. The clamps to 0 and the bitmap size keep the
        // writes below in bounds.
        const std::int32_t x0 = std::max(ceil4(std::max(ulx, scissor[0])), 0);
        const std::int32_t x1 =
            std::min(floor4(std::min(scissor[2], lrx + extra)), static_cast<std::int32_t>(bitmapWidth));
        const std::int32_t y0 = std::max(ceil4(std::max(uly, scissor[1])), 0);
        const std::int32_t y1 =
            std::min(floor4(std::min(scissor[3], lry + extra)), static_cast<std::int32_t>(bitmapHeight));
        if (x0 >= x1 || y0 >= y1 || mainFrameBufferTexture) {
            return;
        }
        ++added;
        // Kept as the command gave it, without the scissor or extra.
        state.opaqueRects.push_back(OpaqueRect{ulx, uly, lrx, lry});
        for (std::int32_t y = y0; y < y1; ++y) {
            std::memset(state.bitmap.get() + static_cast<std::size_t>(y) * bitmapWidth + x0, 1,
                        static_cast<std::size_t>(x1 - x0));
        }
    }

    // Looks for a load that reads from a known frame buffer, since such a frame may depend on an
    // earlier picture. It runs on the load commands, not when the image is set, so an image named
    // but not loaded has no effect.
    void CheckTextureSource() {
        if (mainFrameBufferTexture) {
            return;
        }
        for (const auto& [address, framebuffer] : in.mColourImageFramebuffers) {
            // The comparison has to come first, as the unsigned difference wraps for an address
            // below the buffer.
            if (textureImage >= address && textureImage - address < kFrameBufferTextureBytes) {
                mainFrameBufferTexture = true;
                if (trace) {
                    std::fprintf(stderr, "[repaint]   texture from a main frame buffer %p\n",
                                 reinterpret_cast<void*>(address));
                }
                return;
            }
        }
    }

    Detail::WalkStep Visit(const DisplayCommand& cmd) {
        const std::uint8_t op = OpcodeOf(cmd);
        switch (op) {
        case 0xE2:
            l = MaskedOtherMode(l, cmd);
            break;
        case 0xE3:
            h = MaskedOtherMode(h, cmd);
            break;
        case 0xEF:
            l = static_cast<std::uint32_t>(cmd.w1);
            h = static_cast<std::uint32_t>(cmd.w0 & 0xFFFFFF);
            break;
        // Upper left in w0, lower right in w1; the rectangle commands below hold them the other
        // way round.
        case 0xED:
            scissor[0] = static_cast<std::int32_t>(Bits(cmd.w0, 12, 23));
            scissor[1] = static_cast<std::int32_t>(Bits(cmd.w0, 0, 11));
            scissor[2] = static_cast<std::int32_t>(Bits(cmd.w1, 12, 23));
            scissor[3] = static_cast<std::int32_t>(Bits(cmd.w1, 0, 11));
            break;
        case 0xFD:
            textureImage = ResolveSegmentedAddress(&in, cmd.w1);
            break;
        case 0xFE:
            depthImage = ResolveSegmentedAddress(&in, cmd.w1);
            break;
        case 0xF0:
        case 0xF3:
        case 0xF4:
            CheckTextureSource();
            break;
        case 0xFF: {
            colourImage = ResolveSegmentedAddress(&in, cmd.w1);
            const std::uint32_t field = Bits(cmd.w0, 0, 11);
            width = field + 1;
            if (cmd.w1 != 0 && field != 639 && field != 319) {
                offscreen = true;
            } else {
                offscreen = in.IsOffscreenColorImage(width, colourImage);
                // Going off-screen and back to the same image keeps its coverage; only a different
                // on-screen image restarts it.
                if (!offscreen && (!tracking || colourImage != tracked)) {
                    Track(colourImage);
                }
            }
            break;
        }
        case 0xF6: {
            if (offscreen) {
                break;
            }
            // Bits 20 and 21 hold the cycle type: 3 is fill, 2 is copy, and in both a rectangle
            // includes its last pixel, hence the extra of 4.
            const bool fillCycle = ((h >> 20) & 3) == 3;
            if (fillCycle && IsFullScreenFill(cmd, width, IsDepthImage(colourImage, depthImage))) {
                full = true;
            }
            if (OnTrackedImage() && IsOpaqueBlend(l)) {
                Add(static_cast<std::int32_t>(Bits(cmd.w1, 12, 23)),
                    static_cast<std::int32_t>(Bits(cmd.w1, 0, 11)),
                    static_cast<std::int32_t>(Bits(cmd.w0, 12, 23)),
                    static_cast<std::int32_t>(Bits(cmd.w0, 0, 11)), fillCycle ? 4 : 0);
            }
            break;
        }
        case 0xE4:
        case 0xE5: {
            const std::uint32_t cycle = (h >> 20) & 3;
            if (OnTrackedImage() && IsOpaqueBlend(l) && cycle != 3) {
                Add(static_cast<std::int32_t>(Bits(cmd.w1, 12, 23)),
                    static_cast<std::int32_t>(Bits(cmd.w1, 0, 11)),
                    static_cast<std::int32_t>(Bits(cmd.w0, 12, 23)),
                    static_cast<std::int32_t>(Bits(cmd.w0, 0, 11)), cycle == 2 ? 4 : 0);
            }
            // A texture rectangle spans three commands; the next two carry only its texture
            // coordinates.
            return Detail::WalkStep::SkipTwo;
        }
        default:
            // The walker counts this opcode as a list end though it is not 0xDF, so draws may
            // follow that were not seen, and coverage is no longer claimed.
            if (op != 0xDF && Detail::IsWalkListEnd(op)) {
                extensionOpcode = true;
            }
            break;
        }
        return Detail::WalkStep::Next;
    }
};

bool RunRepaintAnalysis(Interpreter& in, const DisplayCommand* list) {
    FrameAnalysisState& state = State();
    ++state.analyses;
    if (reinterpret_cast<std::uintptr_t>(list) <= 0xFFFFFFFFu) {
        return false;
    }
    const bool trace = sTraceRepaint.IsSet();
    RepaintWalk walk{in, state, trace};
    walk.l = in.mDisplay->otherModeL;
    walk.h = in.mDisplay->otherModeH;
    state.opaqueRects.clear();

    // The walk works on the interpreter's own segment table; what it changes there is put back, so
    // an analysis leaves the table as it found it.
    std::uint64_t segments[16];
    std::memcpy(segments, in.mSegments, sizeof segments);
    Detail::WalkFrameList(in, list, [&walk](const DisplayCommand& cmd) { return walk.Visit(cmd); });
    std::memcpy(in.mSegments, segments, sizeof segments);

    // The bounding box of the pixels left uncovered.
    std::int32_t minX = static_cast<std::int32_t>(walk.bitmapWidth),
                 minY = static_cast<std::int32_t>(walk.bitmapHeight);
    // Stays -1 when no row has a hole, which is the sign of full coverage tested below.
    std::int32_t maxX = -1, maxY = -1;
    if (walk.tracking) {
        const std::uint8_t* bitmap = state.bitmap.get();
        for (std::uint32_t y = 0; y < walk.bitmapHeight; ++y) {
            const std::uint8_t* row = bitmap + static_cast<std::size_t>(y) * walk.bitmapWidth;
            const void* hole = std::memchr(row, 0, walk.bitmapWidth);
            if (hole == nullptr) {
                continue;
            }
            const auto first = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hole) - row);
            std::int32_t last = static_cast<std::int32_t>(walk.bitmapWidth) - 1;
            // Needs no lower bound: the zero that memchr found in this row stops it.
            while (row[last] != 0) {
                --last;
            }
            minX = std::min(minX, first);
            maxX = std::max(maxX, last);
            minY = std::min(minY, static_cast<std::int32_t>(y));
            maxY = static_cast<std::int32_t>(y);
        }
    }
    const bool covered = walk.tracking && !walk.mainFrameBufferTexture && !walk.extensionOpcode && maxY < 0;
    state.coveredWithoutFill = covered && !walk.full;
    if (trace) {
        std::fprintf(
            stderr, "[repaint] fill %d covered %d: %d opaque rects on %ux%u, uncovered (%d,%d)-(%d,%d)%s%s\n",
            walk.full ? 1 : 0, covered ? 1 : 0, walk.added, walk.bitmapWidth, walk.bitmapHeight, minX, minY,
            maxX, maxY, walk.mainFrameBufferTexture ? ", main frame buffer texture" : "",
            walk.extensionOpcode ? ", TESH opcode" : "");
    }
    // A full-screen fill is enough by itself, even if the list also reads a frame buffer or ended
    // at another opcode.
    return walk.full || covered;
}

} // namespace

bool Interpreter::CheckRepaint(const DisplayCommand* list) {
    RepaintCache& cache = State().cache;
    const std::uint64_t retrace = GetRetraceCount();
    const std::uint32_t l = mDisplay->otherModeL, h = mDisplay->otherModeH;
    // The retrace count is part of the match because a list can be rebuilt at the same address for
    // a later frame.
    if (cache.valid && cache.list == list && cache.retrace == retrace && cache.otherModeL == l &&
        cache.otherModeH == h && !sTraceRepaint.IsSet()) {
        return cache.answer;
    }
    const bool answer = RunRepaintAnalysis(*this, list);
    cache = RepaintCache{true, list, retrace, l, h, answer};
    return answer;
}

} // namespace Orro
