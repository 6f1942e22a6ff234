#include "port/runtime/FrameHooks.h"

#include "orro/interpreter/HostRuntimeServices.h"
#include "port/audio/AudioTaskInterpreter.h"

#include <atomic>

namespace Port {

namespace {

// The renderer keys its stamps by the colour image's address as a 32-bit word.
std::uint64_t RendererStamp(const void* frameBuffer) {
    return Port_ColorImageStamp(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(frameBuffer)));
}

bool RendererLastFrameWide() {
    return Port_LastFrameWide();
}

FrameHooks& Table() {
    static FrameHooks sHooks = DefaultFrameHooks();
    return sHooks;
}

} // namespace

FrameHooks DefaultFrameHooks() {
    return FrameHooks{
        Port_InterpolateFrames, Port_InterpReset,     Port_MustDrawFrame,
        Port_DrawGameFrame,     Port_RequestStopShot, RendererStamp,
        RendererLastFrameWide,  Port_RunJpegTask,     Port_RunAudioTask,
    };
}

const FrameHooks& GetFrameHooks() {
    return Table();
}

void SetFrameHooksForTests(const FrameHooks& hooks) {
    Table() = hooks;
}

void ResetFrameHooksForTests() {
    Table() = DefaultFrameHooks();
}

} // namespace Port
