#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <memory>

namespace Kit {

class Config;

// The program's main window. The concrete window (the render window) answers the virtual
// operations; what every window shares lives here.
class Window : public Component {
  public:
    // The settings file the window keeps its size, position and mode in; may be empty.
    explicit Window(std::shared_ptr<Config> config);
    ~Window() override;

    // Size of the drawable area.
    virtual std::uint32_t GetWidth() = 0;
    virtual std::uint32_t GetHeight() = 0;
    virtual std::int32_t GetPosX() = 0;
    virtual std::int32_t GetPosY() = 0;
    virtual bool IsFullscreen() = 0;
    // False once the window has been asked to close.
    virtual bool IsRunning() = 0;

    // Width over height; a height of 0 is not checked.
    float GetAspectRatio();
    // Writes the window's mode, and its size (and position when windowed) under the keys of that
    // mode, into the settings in memory; the caller saves.
    void SaveWindowToConfig();

  protected:
    std::shared_ptr<Config> mConfig;
};

} // namespace Kit
