#pragma once

#include <cstdint>

namespace Orro {

// The display-list interpreter, owned by the render window. Points are given in the game's native
// screen coordinates and scaled from there to the frame buffer being drawn.
class Interpreter {
  public:
    virtual ~Interpreter() = default;

    // The size of the game's own screen, truncated to whole pixels.
    virtual void SetNativeDimensions(float width, float height) = 0;
    // Queues a depth read at the point, to be served with the next ReadDepth.
    virtual void PrepareDepthRead(float x, float y) = 0;
    // The depth at the point; a point not read yet is read together with every queued one.
    virtual std::uint16_t ReadDepth(float x, float y) = 0;
};

} // namespace Orro
