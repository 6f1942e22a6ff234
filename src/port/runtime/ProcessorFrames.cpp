// Processor-drawn pictures: taking the swap, telling processor from renderer by the render stamp,
// showing a changed buffer again, the strip display list, and the stop and shot frames.
//
// Sections: state, the display list, presentation, stop and shot, C entries.

#include "port/runtime/ProcessorFrames.h"

#include "RetraceSwitches.h"

#include "port/runtime/FrameHooks.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace Port {

namespace {

// ---- state ---------------------------------------------------------------------------------------

constexpr int kWidth = PORT_CPU_FRAME_WIDTH;
constexpr int kHeight = PORT_CPU_FRAME_HEIGHT;
constexpr int kPixels = kWidth * kHeight;
constexpr int kStripRows = 6;
// Rows left over when the height is not a multiple of kStripRows would get no strip.
constexpr int kStrips = kHeight / kStripRows;
constexpr int kStripBytes = kWidth * kStripRows * 2;
// Nine set-up commands, ten for each strip (seven from AppendStripHead and three that draw it) and
// two that close the list. Keep this in step with the commands appended below.
constexpr std::size_t kListCapacity = 9 + kStrips * 10 + 2;

// Remembered between calls: the render stamp each buffer had when it was last handled, and the
// hash and blackout of the picture last shown. While processorMode is true, a change in the shown
// buffer brings it to the screen again.
struct PresenterState {
    std::unordered_map<const void*, std::uint64_t> stamps;
    bool processorMode = false;
    std::uint64_t lastHash = 0;
    bool lastBlackout = false;
    // Differs from any count a run reaches, so the first check is made even at retrace 0.
    std::uint64_t lastHashedRetrace = ~std::uint64_t{0};
    std::size_t nextShot = 0;
};
PresenterState sState;

// Main thread only, so one static list and strip pair serve every picture.
std::array<Orro::DisplayCommand, kListCapacity> sList;
std::array<std::uint16_t, kWidth * kStripRows> sBlackStrip{};
std::array<std::uint16_t, kWidth * kStripRows> sRepeatStrip{};

// Commands carry pictures by host address, so a buffer must stay valid until the list has been
// drawn.
std::uint64_t HostWord(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// ---- the display list -----------------------------------------------------------------------------

std::size_t AppendStripHead(std::size_t at, const void* texture) {
    // Seven commands, counted in kListCapacity. The returned index is where the caller appends
    // next.
    sList[at++] = {0xFD10013F, HostWord(texture)};
    sList[at++] = {0xF510A000, 0x07080200};
    sList[at++] = {0xE6000000, 0};
    sList[at++] = {0xF4000000, 0x074FC014};
    sList[at++] = {0xE7000000, 0};
    sList[at++] = {0xF510A000, 0x00080200};
    sList[at++] = {0xF2000000, 0x004FC014};
    return at;
}

// With a count of 1 or less there is nothing to compare and the answer is true.
bool OneColour(const std::uint16_t* buffer, int count) {
    for (int i = 1; i < count; ++i) {
        if (buffer[i] != buffer[0]) {
            return false;
        }
    }
    return true;
}

// ---- presentation ---------------------------------------------------------------------------------

[[noreturn]] void StopAfterPicture() {
    std::fprintf(stderr, "[stop] reached frame %llu\n",
                 static_cast<unsigned long long>(Port_GetRetraceCount()));
    // _exit runs no exit handlers and flushes no streams, so the recording is ended and stderr
    // flushed by hand.
    Port_RecordingEnd();
    std::fflush(stderr);
    _exit(0);
}

void TraceProcessorPicture(const std::uint16_t* buffer, bool blackout) {
    std::fprintf(stderr, "[vi] CPU present %p black %d frame %llu\n", static_cast<const void*>(buffer),
                 blackout ? 1 : 0, static_cast<unsigned long long>(Port_GetRetraceCount()));
    int nonZero = 0;
    int top = 0;
    for (int i = 0; i < kPixels; ++i) {
        if (buffer[i] != 0) {
            ++nonZero;
            top += i < 5120 ? 1 : 0;
        }
    }
    std::fprintf(stderr, "[vi]   nonzero %d (top16 rows %d); first:", nonZero, top);
    int shown = 0;
    for (int i = 0; i < kPixels && shown < 12; ++i) {
        if (buffer[i] != 0) {
            std::fprintf(stderr, " %d:%04x", i, buffer[i]);
            ++shown;
        }
    }
    std::fprintf(stderr, "\n");
}

// Swap is a buffer just handed over; Reshow is the one already on screen, after its pixels or the
// blackout changed.
enum class Kind { None, Swap, Reshow };

void ShowProcessorPicture(const std::uint16_t* buffer, bool blackout, bool repeat, float scale, Kind kind) {
    bool stop = false;
    bool shot = false;
    // Asked before drawing, so the hooks get the request for a stop or shot ahead of the picture
    // it belongs to.
    Port_CheckStopAndShot(&stop, &shot);
    if (kind == Kind::Swap && GetRetraceSwitches().traceVi) {
        TraceProcessorPicture(buffer, blackout);
    }
    Port_DrawCpuFrameBuffer(buffer, blackout, repeat, scale);
    if (kind == Kind::Swap) {
        // A repeated line is not watched for later changes: it turns processor mode off and its
        // hash is not needed.
        sState.processorMode = !repeat;
        sState.lastHash = repeat ? 0 : CpuFramePictureHash(buffer);
    } else {
        sState.lastHash = CpuFramePictureHash(buffer);
    }
    sState.lastBlackout = blackout;
    // The stop comes after the draw call, so the last picture is still handed to the renderer.
    if (stop) {
        StopAfterPicture();
    }
    // Read after drawing. If the buffer comes back in a swap with this same stamp, the renderer
    // has not drawn into it since, and it counts as processor-drawn again.
    sState.stamps[buffer] = GetFrameHooks().renderStamp(buffer);
}

} // namespace

std::uint64_t CpuFramePictureHash(const std::uint16_t* buffer) {
    std::uint64_t hash = 0x14650FB0739D0383ull;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer);
    for (int i = 0; i < kPixels * 2 / 8; ++i) {
        std::uint64_t word = 0;
        for (int b = 7; b >= 0; --b) {
            // Puts the first of the eight bytes in the low end of the word whatever the host's
            // byte order: bytes 01 02 and six zeros give 0x0201.
            word = word << 8 | bytes[i * 8 + b];
        }
        hash = (hash ^ word) * 0x100000001B3ull;
    }
    return hash;
}

void ResetProcessorFramesForTests() {
    sState = PresenterState{};
}

} // namespace Port

extern "C" {

void Port_PresentCpuFrame(void) {
    Port::PresenterState& state = Port::sState;
    Port::Kind kind = Port::Kind::None;
    const std::uint16_t* candidate = nullptr;
    bool blackout = false;
    bool repeat = false;
    float scale = 1.0f;
    {
        // Video mutex first, then task mutex: other code that takes both needs the same order, or
        // two threads can block each other. Both are released at the end of this block, before any
        // drawing.
        std::lock_guard video(Port::VideoMutex());
        std::lock_guard tasks(Port::TaskMutex());
        Port::VideoState& vi = Port::Video();
        const bool graphicsQueued = Port::GraphicsTaskQueuedLocked();
        // While a graphics task is queued the swap stays pending, and a later call takes it.
        if (vi.pendingSwap != nullptr && !graphicsQueued) {
            vi.currentFrameBuffer = vi.pendingSwap;
            vi.pendingSwap = nullptr;
            // pendingSwap is cleared before this, so a woken waiter finds the swap taken.
            Port::SwapCondition().notify_all();
            candidate = static_cast<const std::uint16_t*>(vi.currentFrameBuffer);
            kind = Port::Kind::Swap;
        } else if (vi.pendingSwap == nullptr && !graphicsQueued && vi.currentFrameBuffer != nullptr &&
                   state.processorMode && !vi.repeatLine &&
                   Port_GetRetraceCount() != state.lastHashedRetrace) {
            // Once a retrace: the game may keep changing the shown buffer in place.
            state.lastHashedRetrace = Port_GetRetraceCount();
            const auto* shown = static_cast<const std::uint16_t*>(vi.currentFrameBuffer);
            // Blackout is compared as well, because switching it changes the screen while the
            // pixels stay the same.
            if (Port::CpuFramePictureHash(shown) != state.lastHash || vi.blackout != state.lastBlackout) {
                candidate = shown;
                kind = Port::Kind::Reshow;
            }
        }
        // Copied under the lock, so the drawing below works with one consistent set of values.
        blackout = vi.blackout;
        repeat = vi.repeatLine;
        scale = vi.yScale;
    }
    if (kind == Port::Kind::None) {
        return;
    }
    const std::uint64_t stamp = Port::GetFrameHooks().renderStamp(candidate);
    const auto remembered = state.stamps.find(candidate);
    if (kind == Port::Kind::Swap) {
        if (Port::GetRetraceSwitches().traceVi) {
            std::fprintf(stderr, "[vi] swap %p stamp %llu last %lld frame %llu\n",
                         static_cast<const void*>(candidate), static_cast<unsigned long long>(stamp),
                         remembered != state.stamps.end() ? static_cast<long long>(remembered->second) : -1ll,
                         static_cast<unsigned long long>(Port_GetRetraceCount()));
        }
        // Stamp 0 means processor-drawn. A first swap with stamp 7 belongs to the renderer and 7
        // is remembered; if the buffer returns with 7, only the processor can have changed it, and
        // it is shown from here. Stamp 8 would be the renderer's again.
        if (stamp != 0 && (remembered == state.stamps.end() || remembered->second != stamp)) {
            // The renderer drew it: its graphics task brings it to the screen.
            state.processorMode = false;
            state.stamps[candidate] = stamp;
            return;
        }
    } else {
        // No remembered stamp counts as 0. A stamp that differs means the renderer has drawn into
        // the buffer since, so it is not shown again as a processor picture.
        const std::uint64_t known = remembered != state.stamps.end() ? remembered->second : 0;
        if (stamp != known) {
            return;
        }
    }
    Port::ShowProcessorPicture(candidate, blackout, repeat, scale, kind);
}

void Port_CheckStopAndShot(bool* stop, bool* shot) {
    // Stop and shots are compared with the game frame, which leaves out sync waits, and not with
    // the raw retrace count.
    const std::uint64_t frame = Port_GetGameFrame();
    const std::uint64_t stopFrame = Port::StopFrame();
    *stop = stopFrame != 0 && frame >= stopFrame;
    *shot = false;
    const std::vector<std::uint64_t>& shots = Port::GetRetraceSwitches().shotFrames;
    std::size_t& next = Port::sState.nextShot;
    if (next < shots.size()) {
        *shot = frame >= shots[next];
        if (*shot) {
            // One call serves all shots that are due, which relies on an ascending list: with
            // shots 100, 101 and 200, frame 101 reports a single shot and moves on to 200.
            while (next < shots.size() && shots[next] <= frame) {
                ++next;
            }
        }
    }
    if (*stop || *shot) {
        Port::GetFrameHooks().requestStopShot(frame);
    }
}

void Port_DrawCpuFrameBuffer(const uint16_t* buffer, bool blackout, bool repeat, float scale) {
    using Port::sList;
    std::size_t at = 0;
    sList[at++] = {0xE7000000, 0};
    sList[at++] = {0xFF10013F, Port::HostWord(buffer)};
    sList[at++] = {0xED000000, 0x005003C0};
    sList[at++] = {0xE3000A01, 0};
    sList[at++] = {0xE200001C, 0x0F0A4000};
    sList[at++] = {0xFCFFFFFF, 0xFFFCF279};
    sList[at++] = {0xE3000C00, 0};
    sList[at++] = {0xE3001201, 0};
    sList[at++] = {0xE3001001, 0};

    // With a repeated line only the first row is read, so only that row decides whether the
    // picture is one colour.
    const int count = repeat ? Port::kWidth : Port::kPixels;
    const bool wide = Port::GetFrameHooks().lastFrameWide();
    const bool oneColour = Port::OneColour(buffer, count);
    const bool fill = wide && !blackout && oneColour;
    if (Port::GetRetraceSwitches().traceVi) {
        std::fprintf(stderr, "[vi] wide fill %d (last frame wide %d, one colour %d, repeat %d)\n",
                     fill ? 1 : 0, wide ? 1 : 0, oneColour ? 1 : 0, repeat ? 1 : 0);
    }
    if (fill) {
        // All texture steps 0: the whole screen takes the first pixel's colour.
        at = Port::AppendStripHead(at, buffer);
        sList[at++] = {0xE45003C0, 0};
        sList[at++] = {0xE1000000, 0};
        sList[at++] = {0xF1000000, 0};
    } else {
        if (repeat && !blackout) {
            // Fills the strip with six copies of the first row, so every strip on the screen can
            // use the same texture.
            for (int row = 0; row < Port::kStripRows; ++row) {
                std::memcpy(Port::sRepeatStrip.data() + row * Port::kWidth, buffer, Port::kWidth * 2);
            }
        }
        // Rounds the scale to whole 320ths before making the step: scale 1.0 gives 320 and step
        // 1024, scale 0.5 gives 160 and step 512.
        const auto scaled = static_cast<std::uint64_t>(static_cast<double>(scale) * 320.0 + 0.5);
        const std::uint64_t step = scaled * 1024 / 320;
        for (int k = 0; k < Port::kStrips; ++k) {
            const void* texture =
                blackout ? static_cast<const void*>(Port::sBlackStrip.data())
                : repeat ? static_cast<const void*>(Port::sRepeatStrip.data())
                         : static_cast<const void*>(reinterpret_cast<const std::uint8_t*>(buffer) +
                                                    Port::kStripBytes * k);
            at = Port::AppendStripHead(at, texture);
            // Four units to a row, so 24 for a strip of six rows: strip 2 runs from 48 to 72.
            const auto top = static_cast<std::uint64_t>(24 * k);
            sList[at++] = {0xE4500000 | (top + 24), top};
            sList[at++] = {0xE1000000, 0};
            sList[at++] = {0xF1000000, step * 65536 + 1024};
        }
    }
    sList[at++] = {0xE9000000, 0};
    sList[at++] = {0xDF000000, 0};
    // The interpreter is reset before each list, ahead of the draw call.
    Port::GetFrameHooks().interpReset();
    Port::GetFrameHooks().drawGameFrame(sList.data());
}

} // extern "C"
