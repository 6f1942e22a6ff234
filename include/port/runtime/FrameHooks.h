#pragma once

// What the frame runner and the processor-frame presentation call of frame drawing, interpolation
// and the renderer. They reach them through one table, so tests can put fakes in its place; the
// default table holds the functions below and the renderer's own services.

#include "orro/interpreter/DisplayCommand.h"
#include "port/audio/AudioTask.h"
#include "port/runtime/JpegTask.h"

#include <cstdint>

extern "C" {
// Frame interpolation: draws a game frame, alone or as the first picture of a series; force when
// the run stops at this frame or a shot is wanted.
void Port_InterpolateFrames(Orro::DisplayCommand* displayList, bool force);
// Finishes a running series of in-between pictures before a frame drawn outside interpolation.
void Port_InterpReset(void);
// Whether a frame the runner would skip must be drawn all the same (it builds on the last picture).
bool Port_MustDrawFrame(Orro::DisplayCommand* displayList);
// Draws and presents the list plainly; false when nothing was drawn.
bool Port_DrawGameFrame(Orro::DisplayCommand* displayList);
// The next presented picture is kept as the stop or shot picture of this game frame.
void Port_RequestStopShot(std::uint64_t frame);
}

namespace Port {

struct FrameHooks {
    void (*interpolateFrames)(Orro::DisplayCommand*, bool);
    void (*interpReset)();
    bool (*mustDrawFrame)(Orro::DisplayCommand*);
    bool (*drawGameFrame)(Orro::DisplayCommand*);
    void (*requestStopShot)(std::uint64_t);
    // The renderer's stamp of the frame buffer: the colour-image counter when a display list last
    // drew into it, 0 when none ever did.
    std::uint64_t (*renderStamp)(const void* frameBuffer);
    // The renderer's last frame drew a backdrop widened to the wide screen.
    bool (*lastFrameWide)();
    void (*runJpegTask)(JpegTaskParams*);
    void (*runAudioTask)(const AudioListCmd*, std::uint32_t);
};

FrameHooks DefaultFrameHooks();
const FrameHooks& GetFrameHooks();
// Tests only; ResetFrameHooksForTests puts the defaults back.
void SetFrameHooksForTests(const FrameHooks& hooks);
void ResetFrameHooksForTests();

} // namespace Port
