#pragma once

#include "kit/window/Window.h"

#include <cstdint>
#include <memory>

namespace KorvaneTest {

// A window with a fixed state that it reports as told. Header-only, for tests linking the kit.
class FakeWindow : public Kit::Window {
  public:
    explicit FakeWindow(std::shared_ptr<Kit::Config> config) : Window(std::move(config)) {}

    std::uint32_t GetWidth() override { return mWidth; }
    std::uint32_t GetHeight() override { return mHeight; }
    std::int32_t GetPosX() override { return mPosX; }
    std::int32_t GetPosY() override { return mPosY; }
    bool IsFullscreen() override { return mFullscreen; }
    bool IsRunning() override { return mRunning; }

    std::uint32_t mWidth = 640;
    std::uint32_t mHeight = 480;
    std::int32_t mPosX = 100;
    std::int32_t mPosY = 100;
    bool mFullscreen = false;
    bool mRunning = true;
};

} // namespace KorvaneTest
