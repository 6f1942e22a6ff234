/*
 * Reads the rendered picture back and saves it as PPM files, either on request or from
 * RunScreenshotStep. That step hands a coarse hash of each picture it reads to the freeze check,
 * then saves pictures that changed, within a byte budget, and ends the process when the screen
 * stays the same too long. ReadBack fills a buffer in sShots and BuildPpm a second one, both
 * reused from call to call, so these paths belong to the main thread. The stop request is an
 * atomic.
 */
#include "port/Screenshots.h"

#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/window/Window.h"
#include "libtessaro/bridge/windowbridge.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/EnvSwitch.h"
#include "port/GameRenderer.h"
#include "port/HostWindows.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/Timers.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Port {

namespace {

// 2048 MiB, used when PORT_SCREENSHOT_MAX_MB gives no positive number.
constexpr std::uint64_t kDefaultBudget = 2'147'483'648ull;
constexpr std::int64_t kDefaultStuckSteps = 360;
constexpr std::uint64_t kHashStart = 0x14650FB0739D0383ull;
constexpr std::uint64_t kHashPrime = 0x100000001B3ull;
// Hashes look at every seventh pixel: 10972 samples for a 320 x 240 picture instead of 76800. A
// change confined to the pixels between goes unnoticed.
constexpr std::size_t kSampleStride = 7;

Orro::EnvSwitch sShotDir("PORT_SCREENSHOT_DIR");
Orro::EnvSwitch sShotAll("PORT_SCREENSHOT_ALL");
Orro::EnvSwitch sStopOnly("PORT_SCREENSHOT_STOP_ONLY");
Orro::EnvSwitch sMaxMb("PORT_SCREENSHOT_MAX_MB");
Orro::EnvSwitch sStuck("PORT_SCREENSHOT_STUCK");
Orro::EnvSwitch sNoStop("PORT_SCREENSHOT_NOSTOP");
Orro::EnvSwitch sShotScale("PORT_SHOT_SCALE");

// Zero means no stop picture is waiting. Just zero or nonzero matters to RunScreenshotStep; the
// number in the file name comes from elsewhere.
std::atomic<std::uint64_t> sStopShotFrame{0};

// Main thread only.
struct ShotState {
    // Counts steps that got past the switches, including those whose picture could not be read.
    std::int32_t counter = 0;
    std::uint64_t lastChangeHash = 0;
    std::int32_t lastChangeCounter = 0;
    // Counts 3 bytes per pixel for each changed frame; headers and stop pictures are left out.
    std::uint64_t bytesWritten = 0;
    bool budgetSaid = false;
    // Kept between steps so a steady picture size allocates nothing.
    std::vector<std::uint16_t> pixels;
    std::vector<std::uint8_t> file;
};
ShotState sShots;

// An unset variable, text without a leading number, zero and negatives all give the fallback;
// "12abc" counts as 12.
std::int64_t PositiveNumber(Orro::EnvSwitch& variable, std::int64_t fallback) {
    if (!variable.IsSet()) {
        return fallback;
    }
    char* end = nullptr;
    const long long value = std::strtoll(variable.Value().c_str(), &end, 10);
    return end == variable.Value().c_str() || value <= 0 ? fallback : value;
}

std::uint64_t Budget() {
    const std::int64_t mb = PositiveNumber(sMaxMb, 0);
    return mb > 0 ? static_cast<std::uint64_t>(mb) << 20 : kDefaultBudget;
}

std::int64_t StuckLimit() {
    const std::int64_t value = PositiveNumber(sStuck, 0);
    // The variable counts in units of 60 steps: 10 means 600 steps.
    return value > 0 ? value * 60 : kDefaultStuckSteps;
}

int ShotScale() {
    const std::int64_t scale = PositiveNumber(sShotScale, 1);
    // The upper bound of 65536 keeps the conversion to int in range for any input.
    return scale < 2 ? 1 : static_cast<int>(std::min<std::int64_t>(scale, 1 << 16));
}

// A 5-bit channel scaled to 8 bits, rounded down.
constexpr std::array<std::uint8_t, 32> kExpand5 = [] {
    std::array<std::uint8_t, 32> table{};
    for (unsigned value = 0; value < 32; ++value) {
        table[value] = static_cast<std::uint8_t>(value * 255 / 31);
    }
    return table;
}();

std::uint8_t Expand5(unsigned value) {
    return kExpand5[value & 31];
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    return Kit::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// Writes the file from the 16-bit pixels, or the 8-bit copy when allowed and of this size.
void WritePicture(const char* path, int width, int height, const std::uint16_t* pixels, bool eightBit,
                  int scale) {
    if (path == nullptr || width <= 0 || height <= 0 || pixels == nullptr) {
        return;
    }
    if (eightBit) {
        Orro::LastScreenPictureStore& store = Orro::LastScreenPicture();
        // Held until the file is written, because copy refers into the store and its pixels must
        // not change while BuildPpm reads them.
        std::lock_guard lock(store.mutex);
        const Orro::ScreenPicture& copy = store.picture;
        const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        // A copy of another size belongs to a different picture, so the 16-bit pixels are used
        // instead.
        if (copy.width == width && copy.height == height && copy.bgra.size() == expected) {
            BuildPpm(sShots.file, width, height, pixels, copy.bgra.data(), scale);
            WriteFile(path, sShots.file);
            return;
        }
    }
    BuildPpm(sShots.file, width, height, pixels, nullptr, scale);
    WriteFile(path, sShots.file);
}

// The game window's size, replaced by the first window's size in pixels: always when there is a
// window (always), or only when that size reads as positive (not always).
bool PictureSize(bool always, int* width, int* height) {
    *width = 0;
    *height = 0;
    if (const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow()) {
        *width = static_cast<int>(window->GetWidth());
        *height = static_cast<int>(window->GetHeight());
    }
    HostWindows& windows = CurrentHostWindows();
    if (SDL_Window* first = windows.First()) {
        int w = 0;
        int h = 0;
        const bool read = windows.PixelSize(first, &w, &h);
        // If the pixel size cannot be read, always = true turns the result into 0 x 0 and the
        // function fails, while always = false keeps the game window's size.
        if (always || (read && w > 0 && h > 0)) {
            *width = read ? w : 0;
            *height = read ? h : 0;
        }
    }
    return *width > 0 && *height > 0;
}

// Reads the picture back into the kept buffer; false when there is nothing to read.
bool ReadBack(int width, int height) {
    GameRenderer& renderer = CurrentGameRenderer();
    if (!renderer.HasInterpreter()) {
        return false;
    }
    // Sized before the read, since ReadPicture writes straight into this memory. The contents last
    // until the next ReadBack.
    sShots.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return renderer.ReadPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                sShots.pixels.data());
}

[[noreturn]] void StopUnchanged(std::int32_t since) {
    // A screen that no longer changes is a frozen run: it ends as the freeze check ends one, so a
    // test run does not pass and the recording gets its end line.
    std::fprintf(stderr, "[shot] screen unchanged since frame %d, stopping\n", since);
    // Must come before _exit, which runs no exit handlers and flushes no streams; for the same
    // reason stderr is flushed by hand.
    Port_RecordingEnd();
    std::fflush(stderr);
    _exit(3);
}

} // namespace

// Shrinks by taking the top-left pixel of each scale x scale block, without averaging. Incomplete
// blocks at the right and bottom are dropped: 320 x 240 at scale 3 becomes 106 x 80. With bgra
// given, pixels is not read; whichever is used must cover the full width * height.
void BuildPpm(std::vector<std::uint8_t>& out, int width, int height, const std::uint16_t* pixels,
              const std::uint8_t* bgra, int scale) {
    scale = scale < 2 ? 1 : scale;
    const int outWidth = width / scale;
    const int outHeight = height / scale;
    char header[64];
    const int headerLength = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", outWidth, outHeight);
    out.resize(static_cast<std::size_t>(headerLength) +
               static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 3);
    std::uint8_t* dst = out.data();
    for (int i = 0; i < headerLength; ++i) {
        *dst++ = static_cast<std::uint8_t>(header[i]);
    }
    for (int y = 0; y < outHeight; ++y) {
        const std::size_t row =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(scale) * static_cast<std::size_t>(width);
        for (int x = 0; x < outWidth; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(scale);
            if (bgra != nullptr) {
                dst[0] = bgra[4 * i + 2];
                dst[1] = bgra[4 * i + 1];
                dst[2] = bgra[4 * i];
            } else {
                // Red, green and blue hold 5 bits each from the top and the lowest bit is ignored:
                // 0xF801 gives red 31, written as 255, with green and blue 0.
                const unsigned v = pixels[i];
                dst[0] = Expand5(v >> 11);
                dst[1] = Expand5((v >> 6) & 31);
                dst[2] = Expand5((v >> 1) & 31);
            }
            dst += 3;
        }
    }
}

std::uint64_t PictureHash(const std::uint16_t* pixels, std::size_t count) {
    std::uint64_t hash = kHashStart;
    for (std::size_t i = 0; i < count; i += kSampleStride) {
        // The mask keeps the top three bits of each colour channel, so faint shading differences
        // do not count: red 28 and red 31 hash alike.
        hash = (hash ^ (pixels[i] & 0xE738u)) * kHashPrime;
    }
    return hash;
}

// Unlike PictureHash it uses all 16 bits, so slight colour changes count. nonzero receives a
// number of samples, not of pixels, and may be null.
std::uint64_t ChangeHash(const std::uint16_t* pixels, std::size_t count, std::size_t* nonzero) {
    std::uint64_t hash = kHashStart;
    std::size_t set = 0;
    for (std::size_t i = 0; i < count; i += kSampleStride) {
        hash = (hash ^ pixels[i]) * kHashPrime;
        set += pixels[i] != 0 ? 1 : 0;
    }
    if (nonzero != nullptr) {
        *nonzero = set;
    }
    return hash;
}

void SetStopShotFrame(std::uint64_t frame) {
    sStopShotFrame.store(frame, std::memory_order_release);
}

std::uint64_t StopShotFrame() {
    return sStopShotFrame.load(std::memory_order_acquire);
}

void RunScreenshotStep() {
    const bool freezeCheck = Port_FreezeCheckEnabled();
    // The freeze check needs a picture every step, so it overrides both a missing directory and
    // PORT_SCREENSHOT_STOP_ONLY. With stop-only and no freeze check, steps are skipped, and not
    // counted, until a stop picture is requested.
    if (!(sShotDir.IsSet() || freezeCheck) || !(!sStopOnly.IsSet() || freezeCheck || StopShotFrame() != 0)) {
        return;
    }
    sShots.counter += 1;
    int width = 0;
    int height = 0;
    if (!PictureSize(false, &width, &height) || !ReadBack(width, height)) {
        return;
    }
    const std::size_t count = sShots.pixels.size();
    // Comes before the directory test because the freeze check also works when no files are
    // wanted.
    Port_NotePicture(PictureHash(sShots.pixels.data(), count));
    if (!sShotDir.IsSet()) {
        return;
    }
    // Deterministic runs use the game frame, so the same moment gets the same file name in each
    // run. Intervals and the unchanged limit still go by the counter.
    const int n = Port_IsDeterministic() != 0 ? static_cast<int>(Port_GetGameFrame()) : sShots.counter;
    char path[1024];
    if (StopShotFrame() != 0) {
        std::snprintf(path, sizeof path, "%s/stop_%05d.ppm", sShotDir.Value().c_str(), n);
        Port_WritePpm(path, width, height, sShots.pixels.data());
        // Cleared after the attempt, so one request gives one picture. If the read-back failed
        // above, the request stays and the next step tries again.
        SetStopShotFrame(0);
        return;
    }
    const bool all = sShotAll.IsSet();
    // Pictures are compared every 15 steps, or every 5 with PORT_SCREENSHOT_ALL, which saves them
    // changed or not and so never reaches the unchanged check.
    if (sShots.counter % (all ? 5 : 15) != 0) {
        return;
    }
    std::size_t nonzero = 0;
    const std::uint64_t hash = ChangeHash(sShots.pixels.data(), count, &nonzero);
    if (all || hash != sShots.lastChangeHash) {
        // Recorded before the budget test, so changes still reset the unchanged count once saving
        // has stopped.
        sShots.lastChangeHash = hash;
        sShots.lastChangeCounter = sShots.counter;
        const std::uint64_t bytes = 3 * static_cast<std::uint64_t>(count);
        // A 320 x 240 frame counts 230400 bytes, so the default budget holds 9320 of them.
        if (sShots.bytesWritten + bytes <= Budget()) {
            sShots.bytesWritten += bytes;
            std::fprintf(stderr, "[shot] frame %d changed (nonzero samples %zu)\n", n, nonzero);
            std::snprintf(path, sizeof path, "%s/frame_%05d.ppm", sShotDir.Value().c_str(), n);
            // Passes false to keep to the 16-bit pixels, the ones that were just hashed.
            WritePicture(path, width, height, sShots.pixels.data(), false, 1);
        } else if (!sShots.budgetSaid) {
            sShots.budgetSaid = true;
            std::fprintf(
                stderr,
                "[shot] PORT_SCREENSHOT_MAX_MB reached (%llu MB written), no more changed frames saved\n",
                static_cast<unsigned long long>(sShots.bytesWritten >> 20));
        }
    } else if (sShots.counter - sShots.lastChangeCounter > StuckLimit() && !sNoStop.IsSet()) {
        // The limit must be exceeded at a comparison step: with the default 360 and a last change
        // at step 15, step 375 is exactly at the limit and step 390 stops the run.
        StopUnchanged(sShots.lastChangeCounter);
    }
}

void ResetScreenshotsForTests() {
    sShots = ShotState{};
    SetStopShotFrame(0);
    // Without this, a test that changes the environment could still meet the switch values of the
    // test before.
    Orro::EnvSwitch::ResetAllForTests();
}

} // namespace Port

extern "C" {

// Takes the 8-bit copy when its size matches and otherwise writes the given pixels, at full size
// in both cases.
void Port_WritePpm(const char* path, int width, int height, const std::uint16_t* pixels) {
    Port::WritePicture(path, width, height, pixels, true, 1);
}

void Port_SaveScreenshotPpm(const char* path) {
    int width = 0;
    int height = 0;
    if (!Port::PictureSize(true, &width, &height) || !Port::ReadBack(width, height)) {
        return;
    }
    // A scale past the picture's smaller side would leave no pixel: it keeps the top-left one.
    const int scale = std::min({Port::ShotScale(), width, height});
    // For a 320 x 240 picture a requested scale of 1000 becomes 240, and BuildPpm writes a single
    // pixel.
    Port::WritePicture(path, width, height, Port::sShots.pixels.data(), true, scale);
}

} // extern "C"
