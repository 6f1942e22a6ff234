/*
 * Keeps size, position, mode, cursor and capture state in public fields, so a test can set what
 * the code under test will read, or look afterwards at what it wrote. Setters store into the
 * fields and getters return them, while the frame and event calls do nothing, so state changes
 * only through a setter, a wheel query or the test itself. The combined setters are built from
 * SetFullscreen, Resize and SetWindowRect, so an override of one of those in a derived class also
 * takes effect through them.
 */
#pragma once

#include "kit/window/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// A window with a plain state that it reports as told, and a log of the calls that change it.
// Header-only, for tests linking the kit. Base is Kit::Window or a window class derived from it that
// keeps its constructors (the render window's tests add its own operations on top).
template <typename Base>
class BasicFakeWindow : public Base {
  public:
    // The constructors only pass their arguments on to Base, and each field starts from its
    // initialiser below.
    explicit BasicFakeWindow(std::shared_ptr<Kit::Config> config) : Base(std::move(config)) {}
    BasicFakeWindow(const std::vector<std::shared_ptr<Kit::GuiWindow>>& guiWindows,
                    std::shared_ptr<Kit::Config> config)
        : Base(guiWindows, std::move(config)) {}
    BasicFakeWindow(std::shared_ptr<Kit::Gui> gui, std::shared_ptr<Kit::MouseStateManager> mouseStateManager,
                    std::shared_ptr<Kit::Config> config)
        : Base(std::move(gui), std::move(mouseStateManager), std::move(config)) {}

    // No method sets mRunning back to true, so a test that goes on using the window after Close
    // must set the field itself.
    void Close() override { mRunning = false; }
    void ResetFrame() override {}
    void StartFrame() override {}
    void EndFrame() override {}
    bool IsReadyForFrame() override { return true; }
    void HandleEvents() override {}
    void SetCursorVisibility(bool visible) override {
        // The field holds the latest value and the list holds each call, repeats included: hiding
        // twice leaves false here and two entries there.
        mCursorVisible = visible;
        mCursorVisibilityCalls.push_back(visible);
    }
    std::uint32_t GetWidth() override { return mWidth; }
    std::uint32_t GetHeight() override { return mHeight; }
    // Base is a template parameter, so its members are found only through this->; a bare
    // GetAspectRatio() would not be looked up there.
    float GetRenderAspectRatio() override { return this->GetAspectRatio(); }
    std::int32_t GetPosX() override { return mPosX; }
    std::int32_t GetPosY() override { return mPosY; }
    void SetMousePos(Kit::Coords pos) override { mMousePos = pos; }
    Kit::Coords GetMousePos() override { return mMousePos; }
    // Stays zero even after SetMousePos, as no earlier position is kept to measure from.
    Kit::Coords GetMouseDelta() override { return {0, 0}; }
    // As the real window: the movement since the last query, which the query resets.
    Kit::CoordsF GetMouseWheel() override {
        // The copy must be taken before the reset: with mMouseWheel at {0, 2} the first query
        // returns {0, 2} and the next {0, 0}.
        const Kit::CoordsF wheel = mMouseWheel;
        mMouseWheel = {0.0f, 0.0f};
        return wheel;
    }
    bool GetMouseButtonState(std::int32_t) override { return false; }
    void SetMouseCapture(bool capture) override {
        mMouseCaptured = capture;
        mMouseCaptureCalls.push_back(capture);
    }
    bool IsMouseCaptured() override { return mMouseCaptured; }
    std::uint32_t GetCurrentRefreshRate() override { return 60; }
    bool SupportsWindowedFullscreen() override {
        return this->GetWindowBackend() == Kit::WindowBackend::OpenGl;
    }
    bool CanDisableVsync() override { return true; }
    void SetResolutionMultiplier(float) override {}
    void SetMsaaLevel(std::int32_t) override {}
    void SetFullscreen(bool fullscreen) override {
        // Saved before mFullscreen changes, so a save that asks IsFullscreen still gets the mode
        // being left. It runs on every call, even when the mode stays the same.
        this->SaveWindowToConfig();
        mFullscreen = fullscreen;
    }
    bool IsFullscreen() override { return mFullscreen; }
    bool IsRunning() override { return mRunning; }
    std::string GetKeyName(std::int32_t scancode) override { return "Key " + std::to_string(scancode); }
    Kit::GuiTextureId GetGameFrameBufferTexture() override { return 0; }
    void Resize(std::uint32_t width, std::uint32_t height) override {
        mWidth = width;
        mHeight = height;
    }
    void SetWindowRect(std::uint32_t width, std::uint32_t height, std::int32_t posX,
                       std::int32_t posY) override {
        Resize(width, height);
        mPosX = posX;
        mPosY = posY;
    }
    void SetFullscreenAndSize(bool fullscreen, std::uint32_t width, std::uint32_t height) override {
        // The mode goes first because SetFullscreen saves to the config: going from 640x480 to
        // 1920x1080, the size is still 640x480 during that save.
        SetFullscreen(fullscreen);
        Resize(width, height);
    }
    void SetFullscreenAndRect(bool fullscreen, std::uint32_t width, std::uint32_t height, std::int32_t posX,
                              std::int32_t posY) override {
        // Same order as above, so the position is also still the old one while the config is
        // saved.
        SetFullscreen(fullscreen);
        SetWindowRect(width, height, posX, posY);
    }
    Kit::WindowRect GetPrimaryMonitorRect() override { return {0, 0, 1920, 1080}; }
    // Named as the render window names them.
    std::string GetWindowBackendName() override {
        switch (this->GetWindowBackend()) {
        case Kit::WindowBackend::Vulkan:
            return "Vulkan";
        case Kit::WindowBackend::OpenGl:
            return "OpenGL";
        default:
            return "";
        }
    }

    std::uint32_t mWidth = 640;
    std::uint32_t mHeight = 480;
    std::int32_t mPosX = 100;
    std::int32_t mPosY = 100;
    bool mFullscreen = false;
    bool mRunning = true;
    Kit::Coords mMousePos{0, 0};
    // The wheel movement the next GetMouseWheel reports.
    Kit::CoordsF mMouseWheel{0.0f, 0.0f};
    bool mCursorVisible = true;
    bool mMouseCaptured = false;
    // Calls in order; the starting state is not entered, so an empty list means that nobody called
    // the setter.
    std::vector<bool> mCursorVisibilityCalls;
    std::vector<bool> mMouseCaptureCalls;
};

class FakeWindow : public BasicFakeWindow<Kit::Window> {
  public:
    using BasicFakeWindow::BasicFakeWindow;
};

} // namespace KorvaneTest
