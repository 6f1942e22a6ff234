#pragma once

#include <cstddef>
#include <cstdint>

namespace Orro {

struct FramebufferReadRequest;

// The 16 bytes written at the start of a render target's console memory when the renderer last
// wrote it: while the memory still starts with them, the game's processor has not drawn over it.
inline constexpr std::size_t kTargetFingerprintBytes = 16;

// An off-screen colour image drawn into a backend framebuffer, keyed by its host address.
struct RenderTarget {
    std::int32_t framebuffer = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t fingerprint[kTargetFingerprintBytes] = {};
};

// Pixels one run reads back at most, some 13 pictures of 640 x 480: a frame reads back a few
// targets, while a damaged list that loops through a target would read it back thousands of times.
// Later targets of the run stay on the backend only.
inline constexpr std::uint64_t kMaxReadbackPixelsPerRun = std::uint64_t{1} << 22;

// A read-back of a target into console memory, begun on leaving the target and finished lazily.
struct TargetReadback {
    std::uintptr_t address = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t fingerprint[kTargetFingerprintBytes] = {};
    FramebufferReadRequest* request = nullptr;
};

// A colour image set as target whose height the next scissor gives; address 0: none.
struct PendingTarget {
    std::uintptr_t address = 0;
    std::uint32_t width = 0;
    bool initFromMemory = false;
};

// Bytes of the stamp an image of this size holds: 16, or the whole image when it is smaller.
inline std::size_t TargetStampBytes(std::uint32_t width, std::uint32_t height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    return bytes < kTargetFingerprintBytes ? bytes : kTargetFingerprintBytes;
}

// Ranges the forget queue holds at most. Between two drains (a textured draw, a target's creation)
// a long load or a screen of fills only may forget memory without end; past the bound the ranges
// are merged, and when that does not halve them they become one range over all memory, which
// forgets at least what each of them would have.
inline constexpr std::size_t kForgetQueueBound = 4096;

// Empties the forget queue and forgets that the read-back budget's notice was given (tests only).
void ResetRenderTargetQueueForTests();
// Ranges waiting in the forget queue (tests only).
std::size_t ForgetQueueLengthForTests();

} // namespace Orro
