#pragma once

// What the frame runner and the processor-frame presentation call of frame drawing, interpolation
// and the renderer. They reach them through one table: the application installs its drawing and
// interpolation at start-up, and tests put fakes in its place. Until then the runtime draws
// nothing (the five application entries do nothing) and runs its own tasks and renderer queries.

#include "orro/interpreter/DisplayCommand.h"
#include "port/runtime/AudioTask.h"
#include "port/runtime/JpegTask.h"

#include <cstdint>

namespace Port {

struct FrameHooks {
    // Frame interpolation: draws a game frame, alone or as the first picture of a series; force
    // when the run stops at this frame or a shot is wanted.
    void (*interpolateFrames)(Orro::DisplayCommand*, bool);
    // Finishes a running series of in-between pictures before a frame drawn outside interpolation.
    void (*interpReset)();
    // Whether a frame the runner would skip must be drawn all the same (it builds on the last
    // picture).
    bool (*mustDrawFrame)(Orro::DisplayCommand*);
    // Draws and presents the list plainly; false when nothing was drawn.
    bool (*drawGameFrame)(Orro::DisplayCommand*);
    // The next presented picture is kept as the stop or shot picture of this game frame.
    void (*requestStopShot)(std::uint64_t);
    // The renderer's stamp of the frame buffer: the colour-image counter when a display list last
    // drew into it, 0 when none ever did.
    std::uint64_t (*renderStamp)(const void* frameBuffer);
    // The renderer's last frame drew a backdrop widened to the wide screen.
    bool (*lastFrameWide)();
    void (*runJpegTask)(JpegTaskParams*);
    void (*runAudioTask)(const AudioListCmd*, std::uint32_t);
};

// The runtime's own table: the application's entries do nothing, the rest are the runtime's and
// the renderer's.
FrameHooks RuntimeFrameHooks();
// Installs the table; entries left null keep the runtime's own.
void InstallFrameHooks(const FrameHooks& hooks);
const FrameHooks& GetFrameHooks();
// Tests only: SetFrameHooksForTests installs exactly the table given, ResetFrameHooksForTests puts
// the runtime's own back.
void SetFrameHooksForTests(const FrameHooks& hooks);
void ResetFrameHooksForTests();

} // namespace Port
