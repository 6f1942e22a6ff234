#pragma once

// What frame drawing and screenshots use of the render window and its interpreter. The program's
// renderer is the render window held by the window bridge; tests put a fake in its place.

#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"

#include <cstdint>

namespace Port {

class GameRenderer {
  public:
    virtual ~GameRenderer() = default;

    // The render window exists and has its interpreter.
    virtual bool HasInterpreter() = 0;
    // A frame was begun by RunCommands and not yet ended.
    virtual bool IsFrameStarted() = 0;
    // One whole picture: GUI, the list, end of frame, present. False when the window skipped it.
    virtual bool DrawFrame(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap& overrides) = 0;
    // Begins a frame when none is started and runs the list without presenting.
    virtual bool RunCommands(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap& overrides) = 0;
    // Ends and presents the started frame; nothing when none is.
    virtual void EndFrame() = 0;
    virtual void SetTargetFps(int fps) = 0;
    // The interpreter's judgement that a list the frame runner would skip builds on the last picture.
    virtual bool MustDrawFrame(Orro::DisplayCommand* list) = 0;
    // The interpreter's picture size; false without an interpreter.
    virtual bool GetPictureSize(std::uint32_t* width, std::uint32_t* height) = 0;
    // The interpreter's markers for an in-between picture and whether it must stay readable.
    virtual void SetPictureMarkers(bool inBetween, bool capture) = 0;
    // The interpreter logs every command of the frame while this is on.
    virtual void SetDrawLog(bool on) = 0;
    // Frame buffer 0 as width x height 5-5-5-1 pixels, top row first; false without an interpreter.
    virtual bool ReadPicture(std::uint32_t width, std::uint32_t height, std::uint16_t* pixels) = 0;
};

// The renderer in use: the one set for tests, else the render window's.
GameRenderer& CurrentGameRenderer();
// Null restores the render window's.
void SetGameRendererForTests(GameRenderer* renderer);

} // namespace Port
