/*
 * Holds the video state set by the port_osVi calls and hands frame buffers over to whoever
 * presents them. port_osViSwapBuffer stores the buffer as pending and, in deterministic mode,
 * waits a limited time for it to be taken. The taking side works through VideoMutex, Video and
 * SwapCondition: it has to clear pendingSwap under the mutex and notify for the wait to end early.
 * Swapped buffers are also remembered, so that a pointer can later be recognised as one of them.
 */
#include "port/runtime/VideoInterface.h"

#include "port/runtime/Timers.h"

#include <unordered_set>

namespace Port {

namespace {

constexpr auto kSwapWait = std::chrono::milliseconds(200);

struct VideoInterface {
    std::mutex mutex;
    VideoState state;
    std::condition_variable swapTaken;

    // A separate mutex, so looking up a pointer does not compete with the video state. The two are
    // never held together here.
    std::mutex registryMutex;
    std::unordered_set<const void*> registry;
};

VideoInterface& Vi() {
    static VideoInterface* const sVi = new VideoInterface;
    return *sVi;
}

} // namespace

std::mutex& VideoMutex() {
    return Vi().mutex;
}

VideoState& Video() {
    return Vi().state;
}

std::condition_variable& SwapCondition() {
    return Vi().swapTaken;
}

bool WaitForPendingSwapForTests(std::chrono::milliseconds deadline) {
    std::unique_lock lock(Vi().mutex);
    return Vi().swapTaken.wait_for(lock, deadline, [] { return Vi().state.pendingSwap != nullptr; });
}

void ResetVideoInterfaceForTests() {
    {
        std::lock_guard lock(Vi().mutex);
        Vi().state = VideoState{};
    }
    std::lock_guard lock(Vi().registryMutex);
    Vi().registry.clear();
}

} // namespace Port

extern "C" {

void port_osViSwapBuffer(void* frameBuffer) {
    Port::VideoInterface& vi = Port::Vi();
    {
        std::lock_guard lock(vi.registryMutex);
        vi.registry.insert(frameBuffer);
    }
    std::unique_lock lock(vi.mutex);
    vi.state.pendingSwap = frameBuffer;
    // One condition serves both directions: a test waits for a pending swap, a swap waits for
    // none. Hence notify_all and a predicate in each wait.
    vi.swapTaken.notify_all();
    if (Port_IsDeterministic() == 0) {
        return;
    }
    // An untaken swap (main thread busy, window minimised) stays pending and is taken later.
    vi.swapTaken.wait_for(lock, Port::kSwapWait, [&] { return vi.state.pendingSwap == nullptr; });
}

void* port_osViGetCurrentFramebuffer(void) {
    std::lock_guard lock(Port::Vi().mutex);
    return Port::Vi().state.currentFrameBuffer;
}

void port_osViBlack(uint8_t flag) {
    std::lock_guard lock(Port::Vi().mutex);
    Port::Vi().state.blackout = flag != 0;
}

void port_osViSetRepeatLine(uint8_t flag) {
    std::lock_guard lock(Port::Vi().mutex);
    Port::Vi().state.repeatLine = flag != 0;
}

void port_osViSetMode(void* /*mode*/) {
    std::lock_guard lock(Port::Vi().mutex);
    Port::Vi().state.repeatLine = false;
}

void port_osViSetYScale(float y) {
    std::lock_guard lock(Port::Vi().mutex);
    // The bounds themselves and NaN fail the test and give 1: 0.5 is kept, 0.05 and 1.5 become 1.
    Port::Vi().state.yScale = y > 0.1f && y < 1.0f ? y : 1.0f;
}

void port_osViSetXScale(float /*x*/) {}

int32_t Port_IsSwapFramebuffer(const void* pointer) {
    std::lock_guard lock(Port::Vi().registryMutex);
    if (Port::Vi().registry.size() < 2) {
        // With fewer than two different buffers seen there is no answer yet. -1 counts as true in
        // a condition, so callers must compare the result.
        return -1;
    }
    return Port::Vi().registry.count(pointer) != 0 ? 1 : 0;
}

} // extern "C"
