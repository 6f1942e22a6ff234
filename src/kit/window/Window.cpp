#include "kit/window/Window.h"

#include "kit/config/Config.h"

namespace Kit {

Window::Window(std::shared_ptr<Config> config) : Component("Window"), mConfig(std::move(config)) {}

Window::~Window() = default;

float Window::GetAspectRatio() {
    return static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
}

void Window::SaveWindowToConfig() {
    if (!mConfig) {
        return;
    }
    const bool fullscreen = IsFullscreen();
    mConfig->SetBool("Window.Fullscreen.Enabled", fullscreen);
    if (fullscreen) {
        mConfig->SetInt("Window.Fullscreen.Width", static_cast<std::int32_t>(GetWidth()));
        mConfig->SetInt("Window.Fullscreen.Height", static_cast<std::int32_t>(GetHeight()));
    } else {
        mConfig->SetInt("Window.Width", static_cast<std::int32_t>(GetWidth()));
        mConfig->SetInt("Window.Height", static_cast<std::int32_t>(GetHeight()));
        mConfig->SetInt("Window.PositionX", GetPosX());
        mConfig->SetInt("Window.PositionY", GetPosY());
    }
}

} // namespace Kit
