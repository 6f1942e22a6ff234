#pragma once

#include "kit/window/Window.h"

#include <cstdint>
#include <memory>

namespace Orro {

class Interpreter;

// The render window: the program's main window, owning the display-list interpreter.
class Orro3dWindow : public Kit::Window {
  public:
    using Kit::Window::Window;

    // Expired when the window has no interpreter.
    virtual std::weak_ptr<Interpreter> GetInterpreterWeak() = 0;
    // Forward to the interpreter's depth reads.
    virtual void PrepareDepthRead(float x, float y) = 0;
    virtual std::uint16_t ReadDepth(float x, float y) = 0;
};

} // namespace Orro
