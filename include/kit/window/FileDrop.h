#pragma once

#include "kit/core/Component.h"

#include <memory>

namespace Kit {

class Window;

// Receives the files dropped onto the main window.
class FileDrop : public Component {
  public:
    // The window may be empty.
    explicit FileDrop(std::shared_ptr<Window> window);
    ~FileDrop() override;

  protected:
    std::shared_ptr<Window> mWindow;
};

} // namespace Kit
