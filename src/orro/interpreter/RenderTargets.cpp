// Colour images and render-to-texture: which colour images are drawn off screen, the backend
// framebuffers of render targets, the stamp that tells whether the game's processor overwrote a
// target, read-backs into console memory, the forget queue, and the frame-buffer commands.
//
//   1. Switches, the forget queue, stamps
//   2. Colour images (SetColorImage, the colour-image framebuffers, history, margin clear)
//   3. Target creation at the scissor, CreateFramebuffer
//   4. Forgetting, sampling, read-backs
//   5. Frame-buffer commands

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/RenderTiming.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace Orro {
namespace Detail {
bool SeamProbeSet();
void NoteSeam(const SeamCall& call);
} // namespace Detail

// ---- 1. Switches, the forget queue, stamps -------------------------------------------------

namespace {

// With this set every colour image counts as on screen and SampleRenderTarget finds no target,
// though read-backs already requested and queued forgets are still worked off there.
EnvSwitch sNoRtt("PORT_NO_RTT");
EnvSwitch sNoViCheck("PORT_NO_VIFB_CHECK");
EnvSwitch sRenderTargetsTexLog("PORT_TEXLOG");
EnvSwitch sNativeWidth("PORT_NATIVE_W");
// With this set, a target whose memory the game overwrote is neither reloaded nor stamped again
// when it becomes the colour image once more.
EnvSwitch sNoRestamp("PORT_NO_RTT_RESTAMP");
EnvSwitch sInitAll("PORT_RTT_INIT_ALL");
EnvSwitch sTraceInit("PORT_TRACE_RTT_INIT");
EnvSwitch sCheckInit("PORT_CHECK_RTT_INIT");
EnvSwitch sNoForget("PORT_NO_RTT_FORGET");
EnvSwitch sNoSample("PORT_NO_RTT_SAMPLE");
EnvSwitch sNoReadback("PORT_NO_RTT_READBACK");
// Makes RequestTargetReadback finish its own request before it returns, so memory holds the pixels
// at once instead of at the next point that needs them.
EnvSwitch sReadbackSync("PORT_RTT_READBACK_SYNC");
EnvSwitch sNoMarginClear("PORT_NO_MARGIN_CLEAR");
// The read-back budget's notice, once a process.
bool sReadbackBudgetSaid = false;

// A half-open range of addresses: end is the first byte that is not forgotten.
struct ForgetRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};

// The only state here that the game's threads touch.
struct ForgetQueue {
    std::mutex mutex;
    std::vector<ForgetRange> ranges;
    // Lets the interpreter ask whether there is work without taking the mutex on every texture
    // lookup. It changes only while the mutex is held, so it cannot stay false after a push.
    std::atomic<bool> nonEmpty{false};
};
// A function-local static is built at the first call, so Port_RttForget may be called before this
// file's own globals are constructed.
ForgetQueue& Queue() {
    static ForgetQueue queue;
    return queue;
}
// What a drain takes out, swapped with the queue so neither side allocates once both have grown.
std::vector<ForgetRange>& DrainScratch() {
    static std::vector<ForgetRange> scratch;
    return scratch;
}

// The calls as a test probe sees them.
void Note(const char* name, std::initializer_list<std::int64_t> args) {
    if (!Detail::SeamProbeSet()) {
        return;
    }
    SeamCall call{name, {}, 0};
    for (std::int64_t a : args) {
        // Arguments past the twelfth are dropped without notice, which keeps the write inside the
        // record.
        if (call.count < 12) {
            call.args[call.count++] = a;
        }
    }
    Detail::NoteSeam(call);
}

// Text that does not parse as a size gives the default 0 and counts as if the switch were not set,
// so the native size then goes on following the colour image width.
bool NativeWidthFixed() {
    return sNativeWidth.IsSet() && NativeSizeFromText(sNativeWidth.Value().c_str(), 0) != 0;
}

// One past the last byte of an image with two bytes per pixel: 320x240 ends 153600 bytes after its
// start. The widening comes before the first multiplication, so the product is formed at pointer
// width.
std::uintptr_t ImageEnd(std::uintptr_t address, std::uint32_t width, std::uint32_t height) {
    return address + static_cast<std::uintptr_t>(width) * height * 2;
}

// "TTRP!TTR", the framebuffer id and its complement, little-endian; cut to the image when smaller.
void WriteStamp(std::uintptr_t address, std::int32_t id, std::uint32_t width, std::uint32_t height,
                std::uint8_t (&fingerprint)[kTargetFingerprintBytes]) {
    std::uint8_t stamp[kTargetFingerprintBytes] = {'T', 'T', 'R', 'P', '!', 'T', 'T', 'R'};
    const auto word = static_cast<std::uint32_t>(id);
    // For id 5 the last eight bytes are 05 00 00 00 FA FF FF FF. Since the id is part of the
    // stamp, memory stamped for one framebuffer does not match a target held by another.
    const std::uint32_t words[2] = {word, ~word};
    for (int w = 0; w < 2; ++w) {
        for (int b = 0; b < 4; ++b) {
            stamp[8 + w * 4 + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
        }
    }
    // The fingerprint is the copy that memory is compared with later. Both get the same number of
    // bytes, and the tail stays zero when the image is smaller than the stamp.
    std::memset(fingerprint, 0, sizeof fingerprint);
    const std::size_t bytes = TargetStampBytes(width, height);
    std::memcpy(reinterpret_cast<void*>(address), stamp, bytes);
    std::memcpy(fingerprint, stamp, bytes);
}

// True while the game has left the start of the image alone. Only as many bytes as were stamped
// are compared, so a tiny image is never read past its end.
bool StartsWith(std::uintptr_t address, const std::uint8_t* fingerprint, std::uint32_t width,
                std::uint32_t height) {
    return std::memcmp(reinterpret_cast<const void*>(address), fingerprint,
                       TargetStampBytes(width, height)) == 0;
}

// Takes the fingerprint from memory instead of writing a stamp. ReadBackTargets needs this because
// the pixels it stores cover the stamp, and the old fingerprint would make the target look
// overwritten.
void KeepFirstBytes(std::uintptr_t address, std::uint32_t width, std::uint32_t height,
                    std::uint8_t (&fingerprint)[kTargetFingerprintBytes]) {
    std::memset(fingerprint, 0, sizeof fingerprint);
    std::memcpy(fingerprint, reinterpret_cast<const void*>(address), TargetStampBytes(width, height));
}

// Both ranges are half-open, so neighbours that only touch do not overlap: [0, 16) and [16, 32)
// give false.
bool Overlaps(std::uintptr_t aBegin, std::uintptr_t aEnd, std::uintptr_t bBegin, std::uintptr_t bEnd) {
    return aBegin < bEnd && bBegin < aEnd;
}

// A full queue, under its mutex: overlapping and adjacent ranges merged (the heap forgets the same
// blocks again and again), or all memory in one range when that leaves more than half the bound.
void CompactForgetQueue(std::vector<ForgetRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const ForgetRange& a, const ForgetRange& b) { return a.begin < b.begin; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Sorted by begin, a range can only join the last one kept. [0, 16), [16, 32), [40, 48)
        // become [0, 32), [40, 48); the max keeps a long range from being cut short by a smaller
        // one inside it.
        if (kept > 0 && ranges[i].begin <= ranges[kept - 1].end) {
            ranges[kept - 1].end = std::max(ranges[kept - 1].end, ranges[i].end);
        } else {
            ranges[kept++] = ranges[i];
        }
    }
    ranges.resize(kept);
    if (kept > kForgetQueueBound / 2) {
        // Forgetting too much only costs targets that have to be made again, while losing a range
        // would leave a target on memory that now holds something else. Hence the fallback widens
        // and never discards.
        ranges.assign(1, ForgetRange{0, UINTPTR_MAX});
    }
}

} // namespace

void ResetRenderTargetQueueForTests() {
    ForgetQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.ranges.clear();
    q.nonEmpty = false;
    DrainScratch().clear();
    sReadbackBudgetSaid = false;
}

std::size_t ForgetQueueLengthForTests() {
    ForgetQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.ranges.size();
}

// ---- 2. Colour images ------------------------------------------------------------------------

bool Interpreter::IsOffscreenColorImage(std::uint32_t width, std::uintptr_t address) {
    // Only the two screen widths are judged here; SetColorImage settles other widths by itself.
    // Without the frame-buffer query nothing tells a target from a screen image, so such images
    // then count as on screen.
    if ((width != 320 && width != 640) || address == 0 || sNoViCheck.IsSet() || sNoRtt.IsSet()) {
        return false;
    }
    // Until the game has shown two frame buffers, any screen-sized image may be one of them.
    return QueryViFrameBuffer(reinterpret_cast<const void*>(address)) == 0;
}

bool Interpreter::RendersAtGameViewSize() const {
    return mPictureWidth == mOutputWidth && mPictureHeight == mOutputHeight;
}

namespace {

// Picture lines per native line, handed over with the screen framebuffers: 960 over 240 gives 4.
// Render targets are made at their native size, so they are bound with 1.0. A native height of 0
// gives 1.0 as well.
float MainNoiseScale(const Interpreter& in) {
    return in.mNativeHeight != 0
               ? static_cast<float>(in.mPictureHeight) / static_cast<float>(in.mNativeHeight)
               : 1.0f;
}

// The cached rectangles describe what was last sent for the previous framebuffer. Emptying them
// and raising the changed flag makes the next draw send viewport and scissor again; otherwise
// equal values could be taken as already set.
void ForgetApiViewport(Interpreter& in) {
    in.mDisplay->viewportOrScissorChanged = true;
    in.mApiState.viewport = ScreenRect{};
    in.mApiState.scissor = ScreenRect{};
}

// Switches drawing to a target that already exists, keeping its colours. mLastTarget is
// overwritten here, so a caller that wants the previous target read back must call
// RequestTargetReadback first. Any pending target is dropped, or the next scissor would create it.
void BindTarget(Interpreter& in, std::uintptr_t address, const RenderTarget& target) {
    in.mRenderingApi->StartDrawToFramebuffer(target.framebuffer, 1.0f);
    in.mRenderingApi->ClearFramebuffer(false, true);
    const auto fb = in.mFramebuffers.find(target.framebuffer);
    in.mActiveFramebuffer = fb != in.mFramebuffers.end() ? &fb->second : nullptr;
    in.mDrawingToFramebuffer = 1;
    in.mTargetActive = true;
    in.mLastTarget = address;
    ForgetApiViewport(in);
    in.mPendingTarget = PendingTarget{};
}

} // namespace

void Interpreter::SetColorImage(std::uint8_t format, std::uint8_t size, std::uint32_t widthMinusOne,
                                std::uintptr_t address) {
    Note("SetColorImage", {format, size, widthMinusOne, static_cast<std::int64_t>(address)});
    DisplayProcessorState& dp = *mDisplay;
    const std::uint32_t width = widthMinusOne + 1;

    // 1. The init mark belongs to this colour image only.
    CommandMarks& marks = GetCommandMarks();
    // Read and cleared at once, before any branch, so a mark meant for this image cannot reach a
    // later one. It matters only where a new target becomes pending.
    const bool initFromMemory = marks.NoopMark51;
    marks.NoopMark51 = false;
    if (sRenderTargetsTexLog.IsSet() || IsFrameDrawLogOn()) {
        std::fprintf(stderr, "[cimg] fmt=%u siz=%u w=%u addr=%p\n", format, size, widthMinusOne,
                     reinterpret_cast<const void*>(address));
    }

    // 2.
    dp.colourImage = address;
    dp.colourImageFormat = format;
    dp.colourImageSize = size;
    mColourImageWidth = width;
    mColourImageTexelSize = size;

    // 3. Off screen? The depth image is set as colour image only to clear depth with fills: as a
    // target it would be stamped and read back over the depth buffer every frame.
    bool offscreen = false;
    // This test has to come before the width tests, since a depth image of unusual width would
    // otherwise be taken for a target.
    if (address != 0 && address == dp.depthImage) {
        offscreen = false;
    } else if (address != 0 && width != 320 && width != 640) {
        offscreen = !sNoRtt.IsSet();
    } else {
        offscreen = IsOffscreenColorImage(width, address);
    }

    // 4.
    SubmitVertexBuffer();
    const bool replay = mInBetweenPicture != 0;
    SetSkipDrawing(offscreen && replay);

    // Images at least 401 wide are taken as drawn in 640x480 coordinates. Narrower off-screen
    // images leave the native size of the surrounding picture as it is, unless a later step
    // changes it.
    const auto wideNative = [this, width]() {
        if (width >= 401 && !NativeWidthFixed()) {
            mNativeWidth = 640;
            mNativeHeight = 480;
        }
    };

    if (offscreen && replay) {
        // 5. A replay draws into the targets the real frame made, and makes none.
        if (const auto it = mRenderTargets.find(address); it != mRenderTargets.end()) {
            const RenderTarget target = it->second;
            BindTarget(*this, address, target);
        }
        mPendingTarget = PendingTarget{};
        wideNative();
    } else if (offscreen) {
        // 6.
        wideNative();
        if (const auto it = mRenderTargets.find(address); it != mRenderTargets.end()) {
            // Read-backs and reloads change fingerprints only, never the table, so it stays valid.
            RenderTarget& target = it->second;
            const std::size_t bytes = static_cast<std::size_t>(target.width) * target.height * 2;
            CompletePendingReadbacks(reinterpret_cast<const void*>(address), bytes);
            // A mismatch means the game drew into this memory itself, so its pixels replace the
            // framebuffer's. The new stamp follows the reload, because it writes over the first
            // pixels that the reload has to read.
            if (!sNoRestamp.IsSet() &&
                !StartsWith(address, target.fingerprint, target.width, target.height)) {
                if (sRenderTargetsTexLog.IsSet()) {
                    std::fprintf(stderr, "[rtt] target at %p overwritten by the CPU: reloaded\n",
                                 reinterpret_cast<const void*>(address));
                }
                InitTargetFromMemory(target.framebuffer, reinterpret_cast<const std::uint8_t*>(address),
                                     target.width, target.height);
                WriteStamp(address, target.framebuffer, target.width, target.height, target.fingerprint);
            }
            // mLastTarget still names the previous target here, which may be this very one. The
            // request comes after the reload and the new stamp, since RequestTargetReadback gives
            // up on a target whose memory does not match its fingerprint.
            if (mTargetActive) {
                RequestTargetReadback();
            }
            CompletePendingReadbacks(reinterpret_cast<const void*>(address), bytes);
            BindTarget(*this, address, target);
        } else {
            if (mTargetActive) {
                RequestTargetReadback();
                // The previous target has had its read-back requested, so zeroing this keeps a
                // further RequestTargetReadback from asking again while the new target waits for
                // its scissor.
                mLastTarget = 0;
            }
            // This command carries a width but no height, so nothing can be created yet.
            // SetScissor supplies the height and calls CreatePendingTarget.
            mPendingTarget = PendingTarget{address, width, initFromMemory};
        }
    } else {
        // 7. On screen.
        mPendingTarget = PendingTarget{};
        if (mTargetActive) {
            RequestTargetReadback();
            mLastTarget = 0;
            mDrawingToFramebuffer = 0;
            mActiveFramebuffer = nullptr;
            // Goes back to the framebuffer of the last on-screen image. UseColourImageFramebuffer,
            // called next, may then move on to the one that belongs to this address.
            mRenderingApi->StartDrawToFramebuffer(mRendersToFramebuffer ? mGameFramebuffer : 0,
                                                  MainNoiseScale(*this));
            ForgetApiViewport(*this);
            mTargetActive = false;
        }
        if (mRendersToFramebuffer && address != 0 && address != dp.depthImage) {
            UseColourImageFramebuffer(address, replay);
        }
    }

    // 8. Native size.
    if (!NativeWidthFixed() && !mDrawingToFramebuffer && address != dp.depthImage) {
        mNativeWidth = width >= 401 ? 640 : 320;
        mNativeHeight = width >= 401 ? 480 : 240;
    }

    // 9. Once per frame, the margins beside the 4:3 picture are painted black.
    if (!offscreen && mRendersToFramebuffer && address != 0 && address != dp.depthImage &&
        !mMarginClearDone) {
        mMarginClearDone = true;
        // 1.3466667 is 4:3 plus one percent, so rounding of the picture size does not count as a
        // wide picture. 1280x960 gives 1.333 and is left alone; 1280x720 gives 1.778 and has its
        // margins cleared.
        if (!sNoMarginClear.IsSet() && mPictureHeight != 0 &&
            static_cast<float>(mPictureWidth) / static_cast<float>(mPictureHeight) > 1.3466667f) {
            ClearMargins();
        }
    }
}

// Gives an on-screen colour image its own framebuffer and makes mGameFramebuffer follow it, so
// leaving a target or G_RESETFB returns to the image in use. SetColorImage calls it only when the
// game is drawn into a framebuffer and the address is neither zero nor the depth image.
void Interpreter::UseColourImageFramebuffer(std::uintptr_t address, bool replay) {
    GfxRenderingAPI& api = *mRenderingApi;
    // a. Every on-screen colour image has a framebuffer of its own; the first takes the game's.
    std::int32_t fb = 0;
    if (const auto it = mColourImageFramebuffers.find(address); it != mColourImageFramebuffers.end()) {
        fb = it->second;
    } else {
        if (mColourImageFramebuffers.empty()) {
            fb = mGameFramebuffer;
        } else {
            fb = api.CreateFramebuffer();
            const bool atView = RendersAtGameViewSize();
            api.UpdateFramebufferParameters(
                fb, atView ? mOutputWidth : mPictureWidth, atView ? mOutputHeight : mPictureHeight,
                static_cast<std::uint32_t>(mMsaaLevel), atView ? mMsaaLevel < 2 : true, true, true, true);
        }
        mColourImageFramebuffers.emplace(address, fb);
    }
    // b. The host runtime tells renderer-drawn pictures from processor-drawn ones by this serial.
    if (!replay) {
        StampColorImage(static_cast<std::uint32_t>(address));
    }
    // c.
    if (fb != mGameFramebuffer) {
        // The batch still belongs to the framebuffer bound before, so it must be drawn before the
        // binding changes.
        SubmitVertexBuffer();
        mGameFramebuffer = fb;
        api.StartDrawToFramebuffer(fb, MainNoiseScale(*this));
        api.ClearFramebuffer(false, true);
        ForgetApiViewport(*this);
    }
    // d. Incremental pictures: every picture of the game frame starts from the same history.
    if (GetReplayMark() == 0) {
        return;
    }
    std::size_t index = 0;
    if (const auto it = mColourImageHistory.find(address); it != mColourImageHistory.end()) {
        index = it->second;
    } else {
        // An address keeps its index for as long as it stays in the map. New ones take the count
        // so far, so the third address gets 2.
        index = mColourImageHistory.size();
        mColourImageHistory.emplace(address, index);
    }
    if (index >= mHistoryFramebuffers.size()) {
        HistoryFramebuffer created;
        created.id = api.CreateFramebuffer();
        mHistoryFramebuffers.push_back(created);
    }
    // This reference is taken only after the push_back above, which may move the vector's
    // elements.
    HistoryFramebuffer& history = mHistoryFramebuffers[index];
    // Sized as the start of frame sizes the game framebuffers.
    const bool fillsOutput = mPictureWidth == mOutputWidth && mPictureHeight == mOutputHeight;
    const std::uint32_t w = fillsOutput ? mWindowWidth : mPictureWidth;
    const std::uint32_t h = fillsOutput ? mWindowHeight : mPictureHeight;
    if (history.msaa != mMsaaLevel) {
        api.UpdateFramebufferParameters(history.id, w, h, static_cast<std::uint32_t>(mMsaaLevel),
                                        fillsOutput ? mMsaaLevel < 2 : true, true, false, false);
        history.msaa = mMsaaLevel;
    }
    history.lastUse = GetStartOfFrameCount();
    // The two calls differ only in the order of the last two framebuffers, so one direction keeps
    // the picture and the other puts it back. Swapping them would let each replay build on the one
    // before it.
    if (replay) {
        api.CopyWholeFramebuffer(fb, fb, history.id, static_cast<int>(w), static_cast<int>(h));
    } else {
        api.CopyWholeFramebuffer(fb, history.id, fb, static_cast<int>(w), static_cast<int>(h));
    }
}

void Interpreter::ClearMargins() {
    DisplayProcessorState& dp = *mDisplay;
    SubmitVertexBuffer();
    // Everything the fills depend on is saved here and put back below, so the game's next draw
    // sees the state it set itself.
    const ColourRGBA fill = dp.fillColour;
    const std::uint32_t otherH = dp.otherModeH, otherL = dp.otherModeL;
    const std::uint64_t combine = dp.combineWord;
    const ScreenRect scissor = dp.scissor, viewport = dp.viewport;

    dp.fillColour = ColourRGBA{0, 0, 0, 255};
    // Both bits at 20 and 21 set select the fill cycle, in which rectangles take the fill colour
    // directly without the combiner or blender.
    dp.otherModeH = (dp.otherModeH & ~(3u << 20)) | (3u << 20);
    dp.otherModeL = 0;
    // The scissor's y is its lower edge, as in SetScissor, so the full native height goes in
    // twice: once as the edge and once as the size.
    ScreenRect whole{0, static_cast<std::int16_t>(mNativeHeight), static_cast<std::uint32_t>(mNativeWidth),
                     static_cast<std::uint32_t>(mNativeHeight)};
    MapRectToTarget(whole);
    dp.scissor = whole;
    dp.viewportOrScissorChanged = true;
    const std::int32_t W = mNativeWidth;
    // Coordinates are in quarter pixels. At width 320 a narrow margin is (320 / 80) * 4 = 16,
    // which is 4 pixels; at 640 it is 8 pixels.
    const std::int32_t m = mNarrowMargin ? (W / 80) * 4 : 0;
    // Fill mode also paints the column named by the right edge, so one pixel is taken off. With m
    // = 16 the left bar ends at 12, column 3, and the right one starts at 1264, column 316. With m
    // = 0 both lie just outside the native picture.
    FillRectangle(-16384, -16384, m - 4, 16384);
    FillRectangle(4 * W - m, -16384, 4 * W + 16384, 16384);
    SubmitVertexBuffer();

    dp.fillColour = fill;
    dp.otherModeH = otherH;
    dp.otherModeL = otherL;
    dp.combineWord = combine;
    dp.scissor = scissor;
    dp.viewport = viewport;
    dp.viewportOrScissorChanged = true;
}

// ---- 3. Target creation at the scissor -------------------------------------------------------

void Interpreter::SetScissor(int mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx,
                             std::int32_t lry) {
    Note("SetScissor", {mode, ulx, uly, lrx, lry});
    if (mPendingTarget.address != 0) {
        // The scissor is in quarter pixels, so 0 to 128 makes a target 32 rows high. A scissor
        // less than one row high, or upside down, gives 16 rows, so the height is never zero.
        CreatePendingTarget(lry - uly > 3 ? static_cast<std::uint32_t>((lry - uly) >> 2) : 16u);
    }
    ScreenRect& scissor = mDisplay->scissor;
    scissor.x = static_cast<std::int16_t>(ulx / 4);
    // The rectangle is kept by its lower edge, so y comes from lry and not from uly.
    scissor.y = static_cast<std::int16_t>(lry / 4);
    const float width = static_cast<float>(lrx - ulx) * 0.25f;
    const float height = static_cast<float>(lry - uly) * 0.25f;
    // An inverted rectangle would be negative, and converting a negative float to an unsigned
    // integer is undefined; it becomes empty instead.
    scissor.width = width > 0.0f ? static_cast<std::uint32_t>(width) : 0;
    scissor.height = height > 0.0f ? static_cast<std::uint32_t>(height) : 0;
    MapRectToTarget(scissor);
    mDisplay->viewportOrScissorChanged = true;
}

void Interpreter::CreatePendingTarget(std::uint32_t height) {
    const PendingTarget pending = mPendingTarget;
    const std::uint32_t width = pending.width;
    GfxRenderingAPI& api = *mRenderingApi;

    // a. A framebuffer a dropped target left behind when one of this size waits.
    std::int32_t id = 0;
    bool reused = false;
    // Only an exact match of both sizes is reused, so the framebuffer needs no resizing. It leaves
    // the free list at once, because two targets must never share one framebuffer.
    if (const auto freeIt = mFreeTargetFramebuffers.find({width, height});
        freeIt != mFreeTargetFramebuffers.end()) {
        id = freeIt->second;
        mFreeTargetFramebuffers.erase(freeIt);
        reused = true;
        // Its old picture may still be on its way to memory.
        for (const TargetReadback& r : mPendingReadbacks) {
            if (r.request != nullptr && r.request->id == id) {
                // Finishes all pending reads, because drawing the new target would change the
                // picture this one still has to fetch. It also empties the list being walked, so
                // the loop must stop right here.
                ReadBackTargets();
                break;
            }
        }
    } else {
        id = CreateFramebuffer(width, height, width, height, false, false);
    }
    api.PrepareRenderTarget(id);

    // b. Whatever lay in this memory before is gone.
    DrainForgetQueue();
    // Keeps the images in mRenderTargets from overlapping, so an address lies in at most one of
    // them. SampleRenderTarget relies on this when it accepts the first match.
    ForgetTargets(pending.address, ImageEnd(pending.address, width, height));

    // c.
    const bool init = sInitAll.IsSet() || pending.initFromMemory;
    if (init) {
        InitTargetFromMemory(id, reinterpret_cast<const std::uint8_t*>(pending.address), width, height);
    }

    // d. A reused framebuffer still shows its previous target unless memory was loaded into it.
    api.StartDrawToFramebuffer(id, 1.0f);
    api.ClearFramebuffer(reused && !init, true);
    const auto fb = mFramebuffers.find(id);
    mActiveFramebuffer = fb != mFramebuffers.end() ? &fb->second : nullptr;
    mDrawingToFramebuffer = 1;
    mTargetActive = true;
    ForgetApiViewport(*this);

    // e.
    CompletePendingReadbacks(reinterpret_cast<const void*>(pending.address),
                             static_cast<std::size_t>(width) * height * 2);
    RenderTarget& target = mRenderTargets[pending.address];
    // The fingerprint starts out zeroed and WriteStamp fills it next, writing the same bytes to
    // memory. From then on the first pixels in memory are the stamp, until a read-back replaces
    // them.
    target = RenderTarget{id, width, height, {}};
    WriteStamp(pending.address, id, width, height, target.fingerprint);
    mLastTarget = pending.address;
    mPendingTarget = PendingTarget{};
    if (sRenderTargetsTexLog.IsSet()) {
        std::fprintf(stderr, "[rtt] created fb %d for %ux%u\n", id, width, height);
    }
}

std::int32_t Interpreter::CreateFramebuffer(std::uint32_t width, std::uint32_t height,
                                            std::uint32_t nativeWidth, std::uint32_t nativeHeight,
                                            bool resizeWithWindow, bool keepProportions) {
    std::uint32_t appliedWidth = width;
    std::uint32_t appliedHeight = height;
    if (resizeWithWindow) {
        // A native size below 2 would divide by zero; such a target keeps its requested size.
        if (nativeWidth >= 2) {
            // Scales by picture size over native size, the latter rounded down to an even number.
            // A picture 1280 wide, native 320 and a requested 64 give 256. The lower bound of 1
            // keeps a very small request from rounding to nothing.
            appliedWidth = static_cast<std::uint32_t>(std::max(
                1.0f, std::round(static_cast<float>(mPictureWidth) /
                                 static_cast<float>((nativeWidth / 2) * 2) * static_cast<float>(width))));
        }
        if (nativeHeight >= 2) {
            appliedHeight = static_cast<std::uint32_t>(std::max(
                1.0f, std::round(static_cast<float>(mPictureHeight) /
                                 static_cast<float>((nativeHeight / 2) * 2) * static_cast<float>(height))));
        }
    }
    const int id = mRenderingApi->CreateFramebuffer();
    mRenderingApi->UpdateFramebufferParameters(id, appliedWidth, appliedHeight, 1, true, true, true, true);
    // The requested size and the applied size are both recorded, and the pointer
    // mActiveFramebuffer is taken from this table when the framebuffer is bound.
    mFramebuffers[id] = FramebufferInfo{width,       height,       appliedWidth,     appliedHeight,
                                        nativeWidth, nativeHeight, resizeWithWindow, keepProportions};
    return id;
}

void Interpreter::InitTargetFromMemory(std::int32_t framebuffer, const std::uint8_t* pixels,
                                       std::uint32_t width, std::uint32_t height) {
    // Nothing to load; the framebuffer keeps whatever it shows.
    if (pixels == nullptr || width == 0 || height == 0) {
        return;
    }
    const bool trace = sTraceInit.IsSet();
    const std::int64_t t0 = trace ? MonotonicNanoseconds() : 0;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    mTargetPixels.resize(count * 4);
    std::uint8_t* out = mTargetPixels.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Each pixel is two bytes in memory with the high byte first, and becomes four bytes in
        // the buffer.
        ExpandRgba5551(out + i * 4, pixels[i * 2], pixels[i * 2 + 1]);
    }
    mRenderingApi->WriteFramebufferPixels(framebuffer, static_cast<int>(width), static_cast<int>(height),
                                          out);
    if (trace) {
        std::fprintf(stderr, "[rtt-init] %ux%u %.3f ms\n", width, height,
                     static_cast<double>(MonotonicNanoseconds() - t0) / 1000000.0);
    }
    // The check reads the pixels straight back and compares them with memory. It leaves this
    // framebuffer bound, so a caller must bind what it wants next, as both callers here do.
    if (sCheckInit.IsSet()) {
        mRenderingApi->StartDrawToFramebuffer(framebuffer, 1.0f);
        mRenderingApi->ClearFramebuffer(false, true);
        mReadbackPixels.assign(count, 0);
        mRenderingApi->ReadFramebufferToCPU(framebuffer, width, height, mReadbackPixels.data());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto expected = static_cast<std::uint16_t>(pixels[i * 2] << 8 | pixels[i * 2 + 1]);
            if (mReadbackPixels[i] != expected) {
                if (mismatches == 0) {
                    std::fprintf(stderr,
                                 "[rtt-init-check] first difference at %zu: expected %04x, got %04x\n", i,
                                 expected, mReadbackPixels[i]);
                }
                ++mismatches;
            }
        }
        std::fprintf(stderr, "[rtt-init-check] %ux%u: %zu mismatches of %zu pixels\n", width, height,
                     mismatches, count);
    }
}

// ---- 4. Forgetting, sampling, read-backs -----------------------------------------------------

void Interpreter::ForgetTargets(std::uintptr_t begin, std::uintptr_t end) {
    for (auto it = mRenderTargets.begin(); it != mRenderTargets.end();) {
        const RenderTarget& t = it->second;
        if (Overlaps(it->first, ImageEnd(it->first, t.width, t.height), begin, end)) {
            // The framebuffer is kept under its size for CreatePendingTarget instead of being
            // destroyed. This must come before the erase, since t refers to the erased entry.
            mFreeTargetFramebuffers.emplace(std::make_pair(t.width, t.height), t.framebuffer);
            it = mRenderTargets.erase(it);
        } else {
            ++it;
        }
    }
}

void Interpreter::DrainForgetQueue() {
    ForgetQueue& q = Queue();
    if (!q.nonEmpty.load(std::memory_order_acquire)) {
        return;
    }
    std::vector<ForgetRange>& taken = DrainScratch();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // The swap keeps the lock short: the dropping of targets runs after it is released.
        // Clearing the flag under the same lock means that a push made afterwards sets it again
        // and is not lost.
        taken.swap(q.ranges);
        q.nonEmpty.store(false, std::memory_order_release);
    }
    for (const ForgetRange& r : taken) {
        ForgetTargets(r.begin, r.end);
    }
    taken.clear();
}

bool Interpreter::SampleRenderTarget(std::uintptr_t address, RenderTarget& target, float& row,
                                     float& column) {
    const bool off = sNoRtt.IsSet() || sNoSample.IsSet();
    if (!mPendingReadbacks.empty()) {
        // Finished pixels must be in memory before a texture is looked up there. Queued forgets
        // count too, because a dropped target no longer answers for its address and only memory is
        // left.
        if ((address != 0 && PendingReadbackOverlaps(address, address + 1)) ||
            Queue().nonEmpty.load(std::memory_order_acquire)) {
            ReadBackTargets();
        }
    }
    DrainForgetQueue();
    if (off || address == 0 || mRenderTargets.empty()) {
        return false;
    }
    for (auto it = mRenderTargets.begin(); it != mRenderTargets.end();) {
        const RenderTarget& t = it->second;
        const std::uintptr_t base = it->first;
        if (address < base || address >= ImageEnd(base, t.width, t.height)) {
            ++it;
            continue;
        }
        if (StartsWith(base, t.fingerprint, t.width, t.height)) {
            target = t;
            const std::uintptr_t offset = address - base;
            const std::uintptr_t stride = static_cast<std::uintptr_t>(t.width) * 2;
            // For a target 320 wide the stride is 640 bytes. Offset 1284 then gives row 1284 / 640
            // = 2 and column (1284 % 640) / 2 = 2, so a texture may start anywhere inside the
            // target.
            row = static_cast<float>(offset / stride);
            column = static_cast<float>((offset % stride) / 2);
            return true;
        }
        if (sRenderTargetsTexLog.IsSet()) {
            std::fprintf(stderr, "[rtt] dropped stale target at %p\n", reinterpret_cast<const void*>(base));
        }
        // Memory no longer matches, so the game wrote something else here and the target must not
        // be shown for it. Its framebuffer goes to the free list, and erase gives the iterator to
        // go on with.
        mFreeTargetFramebuffers.emplace(std::make_pair(t.width, t.height), t.framebuffer);
        it = mRenderTargets.erase(it);
    }
    return false;
}

void Interpreter::RequestTargetReadback() {
    // Triangles still waiting in the batch belong to the target's picture and would be missing
    // from the copy.
    SubmitVertexBuffer();
    if (mLastTarget != 0) {
        // An earlier read-back of the same image has to land first: it changes the first bytes and
        // the fingerprint, and a request made with the older fingerprint would be thrown away on
        // arrival. One byte is enough to hit the image, as it is the first.
        CompletePendingReadbacks(reinterpret_cast<const void*>(mLastTarget), 1);
    }
    if (sNoReadback.IsSet() || mLastTarget == 0 || mInBetweenPicture != 0) {
        return;
    }
    const auto it = mRenderTargets.find(mLastTarget);
    if (it == mRenderTargets.end()) {
        return;
    }
    const RenderTarget& t = it->second;
    // The game's own pixels are in memory already, so copying the framebuffer over them would lose
    // them.
    if (!StartsWith(mLastTarget, t.fingerprint, t.width, t.height)) {
        return;
    }
    const std::uint64_t pixels = static_cast<std::uint64_t>(t.width) * t.height;
    // The sum is tested before it is advanced, so a refused target uses up none of the budget and
    // a smaller one may still fit. ResetTargetRunMarks sets the count back to zero.
    if (mReadbackPixelsThisRun + pixels > kMaxReadbackPixelsPerRun) {
        if (!sReadbackBudgetSaid) {
            sReadbackBudgetSaid = true;
            std::fprintf(
                stderr,
                "[rtt] a frame read back more than %llu pixels; its later targets are not read back\n",
                static_cast<unsigned long long>(kMaxReadbackPixelsPerRun));
        }
        return;
    }
    mReadbackPixelsThisRun += pixels;
    TargetReadback readback;
    readback.address = mLastTarget;
    readback.width = t.width;
    readback.height = t.height;
    // The request keeps its own copy of the fingerprint, because the target may be dropped or its
    // entry reused before the pixels arrive.
    std::memcpy(readback.fingerprint, t.fingerprint, sizeof readback.fingerprint);
    readback.request = mRenderingApi->RequestFramebufferRead(t.framebuffer, t.width, t.height);
    mPendingReadbacks.push_back(readback);
    if (sReadbackSync.IsSet()) {
        ReadBackTargets();
    }
}

bool Interpreter::PendingReadbackOverlaps(std::uintptr_t begin, std::uintptr_t end) {
    for (const TargetReadback& r : mPendingReadbacks) {
        if (Overlaps(r.address, ImageEnd(r.address, r.width, r.height), begin, end)) {
            return true;
        }
    }
    return false;
}

void Interpreter::ReadBackTargets() {
    if (mPendingReadbacks.empty()) {
        return;
    }
    // Swapping leaves the pending list empty while its entries are worked off, and both vectors
    // keep their storage for the next round.
    mReadbacksInProgress.swap(mPendingReadbacks);
    for (TargetReadback& r : mReadbacksInProgress) {
        const std::size_t count = static_cast<std::size_t>(r.width) * r.height;
        mReadbackPixels.assign(count, 0);
        // Each request is completed even if its pixels turn out to be unwanted. The memory test
        // comes after this, so a write by the game during the wait is seen as well.
        mRenderingApi->CompleteFramebufferRead(r.request, mReadbackPixels.data());
        r.request = nullptr;
        if (!StartsWith(r.address, r.fingerprint, r.width, r.height)) {
            // The game's processor wrote the image meanwhile; its pixels win.
            continue;
        }
        if (sRenderTargetsTexLog.IsSet()) {
            std::size_t coloured = 0, opaque = 0;
            for (std::size_t i = 0; i < count; ++i) {
                // A value of 1 is black with only the alpha bit set, so values above 1 are the
                // ones with some colour.
                coloured += mReadbackPixels[i] > 1 ? 1 : 0;
                opaque += (mReadbackPixels[i] & 1) != 0 ? 1 : 0;
            }
            std::fprintf(stderr, "[rtt] readback %p %ux%u: %zu coloured, %zu opaque pixels\n",
                         reinterpret_cast<const void*>(r.address), r.width, r.height, coloured, opaque);
        }
        auto* out = reinterpret_cast<std::uint8_t*>(r.address);
        for (std::size_t i = 0; i < count; ++i) {
            // Stored high byte first whatever the host's byte order: 0x1234 becomes 12 34, the
            // order that InitTargetFromMemory reads.
            out[i * 2] = static_cast<std::uint8_t>(mReadbackPixels[i] >> 8);
            out[i * 2 + 1] = static_cast<std::uint8_t>(mReadbackPixels[i]);
        }
        // The target may have been dropped since the request; the pixels are still stored, and
        // there is then no fingerprint to renew.
        if (const auto it = mRenderTargets.find(r.address); it != mRenderTargets.end()) {
            KeepFirstBytes(r.address, it->second.width, it->second.height, it->second.fingerprint);
        }
    }
    mReadbacksInProgress.clear();
}

// Lets the margins be cleared once more and opens a fresh read-back budget.
void Interpreter::ResetTargetRunMarks() {
    mMarginClearDone = false;
    mReadbackPixelsThisRun = 0;
}

// ---- 5. Frame-buffer commands ----------------------------------------------------------------

bool Interpreter::HandleFramebufferCommand(DisplayCommand** slot) {
    DisplayCommand* cmd = *slot;
    const std::uint8_t op = OpcodeOf(*cmd);
    Note("FramebufferCommand", {op, static_cast<std::int64_t>(cmd->w1)});
    GfxRenderingAPI& api = *mRenderingApi;
    switch (op) {
    case 0x21: { // G_SETFB
        const auto id = static_cast<std::int32_t>(cmd->w1);
        if (id == 0) {
            api.StartDrawToFramebuffer(0, MainNoiseScale(*this));
            mDrawingToFramebuffer = 0;
            mActiveFramebuffer = nullptr;
        } else {
            api.StartDrawToFramebuffer(id, 1.0f);
            api.ClearFramebuffer(false, true);
            const auto it = mFramebuffers.find(id);
            mActiveFramebuffer = it != mFramebuffers.end() ? &it->second : nullptr;
            mDrawingToFramebuffer = 1;
        }
        break;
    }
    case 0x22: // G_RESETFB
        mDrawingToFramebuffer = 0;
        mActiveFramebuffer = nullptr;
        // mGameFramebuffer is the framebuffer of the latest on-screen colour image, so drawing
        // resumes on that picture; without a game framebuffer it is framebuffer 0.
        api.StartDrawToFramebuffer(mRendersToFramebuffer ? mGameFramebuffer : 0, MainNoiseScale(*this));
        ForgetApiViewport(*this);
        break;
    case 0x23: // G_SETTIMG_FB
        api.SelectTextureFb(static_cast<int>(cmd->w1));
        // Unit 0 holds no cache entry's texture now; sampler changes must not be booked to one.
        mApiState.boundTextures[0] = nullptr;
        mDisplay->texturesChanged[0] = false;
        mDisplay->texturesChanged[1] = false;
        break;
    case 0x3B: { // G_COPYFB
        // Both ids are 11 bits wide: copying from 0 to 5 gives 5 << 11 = 0x2800 in the low bits.
        // Bit 22 asks for a single copy, with the byte at w1 remembering that it was made.
        const auto sourceId = static_cast<std::int32_t>(cmd->w0 & 0x7FF);
        const auto destinationId = static_cast<std::int32_t>((cmd->w0 >> 11) & 0x7FF);
        const bool once = ((cmd->w0 >> 22) & 1) != 0;
        auto* done = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(cmd->w1));
        if (once && done != nullptr && *done != 0) {
            break;
        }
        // Source 0 stands for the game's picture, which lies in mGameFramebuffer when the game
        // does not draw straight to the window.
        const std::int32_t source = sourceId == 0 && mRendersToFramebuffer ? mGameFramebuffer : sourceId;
        const int pw = static_cast<int>(mPictureWidth), ph = static_cast<int>(mPictureHeight);
        int sx0 = 0, sy0 = 0, sx1 = pw, sy1 = ph;
        if (source != 0) {
            if (mMsaaLevel > 1 && RendersAtGameViewSize()) {
                sx0 += mPictureOffsetX;
                sx1 += mPictureOffsetX;
                sy0 += mPictureOffsetY;
                sy1 += mPictureOffsetY;
            }
        } else {
            sx0 = mPictureOffsetX;
            sy0 = mPictureOffsetY;
            sx1 = mPictureOffsetX + static_cast<int>(mOutputWidth);
            sy1 = mPictureOffsetY + static_cast<int>(mOutputHeight);
        }
        api.CopyFramebuffer(destinationId, source, sx0, sy0, sx1, sy1, 0, 0, pw, ph);
        // The byte is set after every copy that names one, but only commands with the single-copy
        // bit look at it.
        if (done != nullptr) {
            *done = 1;
        }
        break;
    }
    case 0x3E: { // G_READFB, two commands
        const auto id = static_cast<std::int32_t>(cmd->w0 & 0xFF);
        const bool swap = ((cmd->w0 >> 8) & 1) != 0;
        auto* destination = reinterpret_cast<std::uint16_t*>(static_cast<std::uintptr_t>(cmd->w1));
        const auto width = static_cast<std::uint32_t>(cmd[1].w1 & 0xFFFF);
        // The second command packs the size as height over width: 0x00F00140 is 320x240. The slot
        // is moved onto that command before the early exit, so it is not run as a command of its
        // own even when nothing is read.
        const auto height = static_cast<std::uint32_t>((cmd[1].w1 >> 16) & 0xFFFF);
        *slot = cmd + 1;
        if (destination == nullptr || width == 0 || height == 0) {
            break;
        }
        api.ReadFramebufferToCPU(id, width, height, destination);
        if (swap) {
            const std::size_t count = static_cast<std::size_t>(width) * height;
            for (std::size_t i = 0; i < count; ++i) {
                // Exchanges the two bytes of each pixel in place, so 0x1234 becomes 0x3412.
                destination[i] = static_cast<std::uint16_t>(destination[i] >> 8 | destination[i] << 8);
            }
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Orro

// Called from the game's threads when memory changes its use. It only queues the range, since the
// target table belongs to the interpreter, which applies the queue in DrainForgetQueue.
extern "C" void Port_RttForget(const void* pointer, std::size_t length) {
    if (Orro::sNoForget.IsSet() || pointer == nullptr || length == 0) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(pointer);
    Orro::ForgetQueue& q = Orro::Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Compaction leaves at most half the bound, so there is room for the push and the list is not
    // sorted again on every call.
    if (q.ranges.size() >= Orro::kForgetQueueBound) {
        Orro::CompactForgetQueue(q.ranges);
    }
    q.ranges.push_back(Orro::ForgetRange{begin, begin + length});
    q.nonEmpty.store(true, std::memory_order_release);
}
