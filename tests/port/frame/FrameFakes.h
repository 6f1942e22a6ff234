/*
 * Replaces everything frame drawing talks to with fakes and gives tests a fixture that installs
 * them. The fakes record calls in plain vectors and answer from public fields, so a test sets a
 * field, draws, and reads the vectors. The window keeps its own call list, apart from those of the
 * renderer and the host windows, so order can be compared within one fake but not between them.
 * The fixture owns the fakes and lends the renderer and host windows out as raw pointers, which it
 * must withdraw before it is destroyed.
 */
#pragma once

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "port/audio/SoundSettings.h"
#include "port/FrameDrawing.h"
#include "port/GameRenderer.h"
#include "port/HostWindows.h"
#include "port/MainLoopStep.h"
#include "port/Resolution.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/RuntimeTesting.h"
#include "port/Screenshots.h"

#include "support/FakeWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FrameTest {

// A test clock for Port_NowNs.
inline std::int64_t sNow = 1'000'000'000'000;
// Stands still between calls; a test moves time by adding nanoseconds to sNow.
inline std::int64_t TestNow() {
    return sNow;
}

// The game window: FakeWindow with the frame entry points counted and readiness as told.
class DrawWindow : public KorvaneTest::FakeWindow {
  public:
    using FakeWindow::FakeWindow;
    void HandleEvents() override { calls.push_back("events"); }
    void StartFrame() override { calls.push_back("start"); }
    bool IsReadyForFrame() override { return ready; }
    // The base class is called too, so that the window's stored size changes along with the log.
    void Resize(std::uint32_t width, std::uint32_t height) override {
        FakeWindow::Resize(width, height);
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    // One entry for each time the aspect is applied, so the tests count entries rather than read
    // the values.
    void SetResolutionMultiplier(float multiplier) override { resolutionMultipliers.push_back(multiplier); }

    bool ready = true;
    std::vector<std::string> calls;
    std::vector<float> resolutionMultipliers;
};

// The render window and interpreter as frame drawing sees them.
class FakeRenderer : public Port::GameRenderer {
  public:
    bool HasInterpreter() override { return interpreter; }
    bool IsFrameStarted() override { return frameStarted; }
    bool DrawFrame(Orro::DisplayCommand* list, const Orro::MatrixOverrideMap&) override {
        // The entry carries the markers set at that moment: "draw", "draw between", "draw capture"
        // or "draw between capture". A test that counts plain "draw" therefore leaves out marked
        // pictures.
        calls.push_back("draw" + std::string(inBetween ? " between" : "") +
                        std::string(capture ? " capture" : ""));
        drawnLists.push_back(list);
        // Runs in the middle of the draw, where a test can advance the clock or look at the
        // markers.
        if (onDraw) {
            onDraw();
        }
        return true;
    }
    // Leaves the frame started until EndFrame clears the flag, whereas DrawFrame doesn't touch it.
    bool RunCommands(Orro::DisplayCommand*, const Orro::MatrixOverrideMap&) override {
        calls.push_back("run");
        frameStarted = true;
        return true;
    }
    void EndFrame() override {
        calls.push_back("end");
        frameStarted = false;
    }
    void SetTargetFps(int fps) override { targetFps.push_back(fps); }
    bool MustDrawFrame(Orro::DisplayCommand*) override {
        calls.push_back("must");
        return mustDraw;
    }
    // The size is written even without an interpreter; only the result tells the caller whether to
    // use it.
    bool GetPictureSize(std::uint32_t* width, std::uint32_t* height) override {
        *width = pictureWidth;
        *height = pictureHeight;
        return interpreter;
    }
    void SetPictureMarkers(bool between, bool wantCapture) override {
        inBetween = between;
        capture = wantCapture;
    }
    void SetDrawLog(bool on) override { drawLog.push_back(on); }
    bool ReadPicture(std::uint32_t width, std::uint32_t height, std::uint16_t* pixels) override {
        reads += 1;
        for (std::uint32_t i = 0; i < width * height; ++i) {
            // Pixels are stored row by row: with a width of 320, index 321 is x 1, y 1. The buffer
            // must hold width * height pixels, and without a picture function it is filled with 0.
            pixels[i] = picture ? picture(i % width, i / width) : 0;
        }
        return interpreter;
    }

    bool interpreter = true;
    bool frameStarted = false;
    bool mustDraw = false;
    bool inBetween = false;
    bool capture = false;
    std::uint32_t pictureWidth = 320;
    std::uint32_t pictureHeight = 240;
    int reads = 0;
    std::function<std::uint16_t(std::uint32_t x, std::uint32_t y)> picture;
    std::function<void()> onDraw;
    std::vector<std::string> calls;
    std::vector<Orro::DisplayCommand*> drawnLists;
    std::vector<int> targetFps;
    std::vector<bool> drawLog;
};

class FakeHostWindows : public Port::HostWindows {
  public:
    // The address of the token serves only as a handle that isn't null. The methods here ignore
    // the window they are given, so it is never used as a real one.
    SDL_Window* First() override { return hasWindow ? reinterpret_cast<SDL_Window*>(&token) : nullptr; }
    std::uint32_t Id(SDL_Window*) override { return 7; }
    bool HasInputFocus(SDL_Window*) override { return focused; }
    bool PixelSize(SDL_Window*, int* width, int* height) override {
        *width = pixelWidth;
        *height = pixelHeight;
        return true;
    }
    void Minimize(SDL_Window*) override { calls.push_back("minimize"); }
    void Restore(SDL_Window*) override { calls.push_back("restore"); }
    void SetTitles(const char* title) override { titles.emplace_back(title); }
    void PushQuit() override { calls.push_back("quit"); }
    // Pressing scancode 40 in window 7 is recorded as "down 40 window 7".
    void PushKey(std::uint32_t windowId, int scancode, bool down) override {
        calls.push_back(std::string(down ? "down " : "up ") + std::to_string(scancode) + " window " +
                        std::to_string(windowId));
    }

    bool hasWindow = false;
    bool focused = true;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int token = 0;
    std::vector<std::string> calls;
    std::vector<std::string> titles;
};

// Console variables, the game window, the renderer and the window system replaced by fakes, the
// test clock, and every piece of frame state back at its start.
class FrameFixture : public ::testing::Test {
  protected:
    FrameFixture() {
        variables = std::make_shared<Kit::ConsoleVariable>(
            std::make_shared<Kit::Config>((dir.Path() / "korvane.cfg.json").string(), nullptr));
        CVarBridgeSetConsoleVariable(variables);
        window = std::make_shared<DrawWindow>(nullptr);
        WindowBridgeSetWindow(window);
        Port::SetGameRendererForTests(&renderer);
        Port::SetHostWindowsForTests(&hostWindows);
        Port::SetNowSourceForTests(TestNow);
        sNow = 1'000'000'000'000;
        // Comes last, so the reset already runs with the fakes and the test clock in place.
        ResetAll();
    }
    ~FrameFixture() override {
        // Resets while the fakes are still installed. The pointers are withdrawn afterwards,
        // before the members they point to are destroyed.
        ResetAll();
        Port::SetNowSourceForTests(nullptr);
        Port::SetHostWindowsForTests(nullptr);
        Port::SetGameRendererForTests(nullptr);
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
    }
    static void ResetAll() {
        Port::ResetRuntimeForTests();
        Port::ResetFrameDrawingForTests();
        Port::ResetScreenshotsForTests();
        Port::ResetMainLoopStepForTests();
        Port::ResetPacingStatisticsForTests();
        // The forced aspect is set back separately, since a value left by one test would override
        // the console variable in the next.
        Port_SetForcedAspect(0);
    }

    // Declared first because the variable below takes its path, and destroyed last for the same
    // reason.
    KorvaneTest::TempDir dir;
    KorvaneTest::ScopedEnv home{"KIT_HOME", dir.Path().string()};
    std::shared_ptr<Kit::ConsoleVariable> variables;
    std::shared_ptr<DrawWindow> window;
    FakeRenderer renderer;
    FakeHostWindows hostWindows;
};

} // namespace FrameTest
