#pragma once

#include <cstdint>

namespace Orro {

// Marks the no-op commands set for triangle assembly, rectangles and the colour-image change; reset
// at the start of every run.
struct CommandMarks {
    bool NoopMark50 = false;
    bool NoopMark51 = false;
    std::int32_t HudAnchor = 0;
    bool SceneMark3d = false;
    // Rectangles covered 90 % of the native screen before any 3D scene: the frame is a 2D screen.
    bool Screen2dLock = false;
    // Set only while a rectangle widened over the whole window is drawn.
    bool RectWidened = false;
};
CommandMarks& GetCommandMarks();

// The draw log of the frame being drawn: set by the frame drawing while a capture of the frame is
// asked for; the interpreter's per-draw traces print only while it is on.
bool IsFrameDrawLogOn();
void SetFrameDrawLog(bool on);

} // namespace Orro

namespace Orro {

// Set by a colour-image change while an off-screen image is replayed, cleared at the end of each run:
// submissions then drop their triangles.
bool IsSkipDrawing();
void SetSkipDrawing(bool skip);

} // namespace Orro
