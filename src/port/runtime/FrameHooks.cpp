/*
 * Holds the table of functions through which the runtime reaches frame drawing, stamps and the
 * audio and JPEG tasks. The table starts with the runtime's own entries, and an installed table
 * replaces them except where its entries are null. There is no lock around the replacement.
 */
#include "port/runtime/FrameHooks.h"

#include "orro/interpreter/HostRuntimeServices.h"
#include "port/runtime/AudioTaskInterpreter.h"

namespace Port {

namespace {

// The renderer keys its stamps by the colour image's address as a 32-bit word.
std::uint64_t RendererStamp(const void* frameBuffer) {
    return Port_ColorImageStamp(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(frameBuffer)));
}

bool RendererLastFrameWide() {
    return Port_LastFrameWide();
}

// Without the application nothing is drawn.
void NoInterpolation(Orro::DisplayCommand*, bool) {}
void NoInterpReset() {}
bool NoMustDraw(Orro::DisplayCommand*) {
    return false;
}
bool NoDraw(Orro::DisplayCommand*) {
    return false;
}
void NoStopShot(std::uint64_t) {}

FrameHooks& Table() {
    static FrameHooks sHooks = RuntimeFrameHooks();
    return sHooks;
}

// Fills an entry only if it is null, so a caller can supply part of a table.
template <typename F>
void KeepOwn(F& entry, F own) {
    if (entry == nullptr) {
        entry = own;
    }
}

} // namespace

// The values are positional and must follow the member order of FrameHooks.
FrameHooks RuntimeFrameHooks() {
    return FrameHooks{
        NoInterpolation,       NoInterpReset,    NoMustDraw,        NoDraw, NoStopShot, RendererStamp,
        RendererLastFrameWide, Port_RunJpegTask, Port_RunAudioTask,
    };
}

void InstallFrameHooks(const FrameHooks& hooks) {
    // Gaps are filled from the runtime's defaults, not from the table in use, so a second install
    // drops the hooks of the first.
    const FrameHooks own = RuntimeFrameHooks();
    FrameHooks table = hooks;
    KeepOwn(table.interpolateFrames, own.interpolateFrames);
    KeepOwn(table.interpReset, own.interpReset);
    KeepOwn(table.mustDrawFrame, own.mustDrawFrame);
    KeepOwn(table.drawGameFrame, own.drawGameFrame);
    KeepOwn(table.requestStopShot, own.requestStopShot);
    KeepOwn(table.renderStamp, own.renderStamp);
    KeepOwn(table.lastFrameWide, own.lastFrameWide);
    KeepOwn(table.runJpegTask, own.runJpegTask);
    KeepOwn(table.runAudioTask, own.runAudioTask);
    Table() = table;
}

// The reference stays valid and shows later installs, because they assign to the same object.
const FrameHooks& GetFrameHooks() {
    return Table();
}

// Stores the table as given, null entries included.
void SetFrameHooksForTests(const FrameHooks& hooks) {
    Table() = hooks;
}

void ResetFrameHooksForTests() {
    Table() = RuntimeFrameHooks();
}

} // namespace Port
