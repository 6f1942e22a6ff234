/*
 * Answers the window backend's calls from plain fields and fixed values, so rendering code can run
 * with no display while a test steers what it sees. Init and SetDimensions fill the same four
 * fields that GetDimensions hands back. Only Init, Close, Destroy and the two buffer swaps write a
 * log line; the other calls leave none. Callbacks are dropped and HandleEvents does nothing, so no
 * input ever arrives.
 */
#pragma once

#include "orro/backends/GfxWindowBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// A window backend without a window: reports the size it is given and writes every call the
// interpreter makes to a log, which can be the rendering API stand-in's so both show in order.
class FakeWindowBackend : public Orro::GfxWindowBackend {
  public:
    // A log passed in is borrowed and must outlive this backend; Calls then stays empty, and the
    // lines are read from the caller's log.
    explicit FakeWindowBackend(std::vector<std::string>* log = nullptr)
        : mLog(log != nullptr ? log : &Calls) {}

    std::vector<std::string> Calls;
    // Off: nothing is written (a benchmark's allocation count is then the interpreter's own).
    bool LogCalls = true;
    // Init overwrites the size and position, so a test that wants other values must set them after
    // Init.
    std::uint32_t Width = 320, Height = 240;
    std::int32_t X = 0, Y = 0;
    std::int32_t TargetFps = 60;
    std::string InitTitle, InitApiName;
    bool InitFullscreen = false;

    void Init(const char* title, const char* apiName, bool startFullscreen, std::uint32_t width,
              std::uint32_t height, std::int32_t x, std::int32_t y) override {
        // Copied into strings, so the caller's text need not outlive the call; neither pointer may
        // be null.
        InitTitle = title;
        InitApiName = apiName;
        // Only records the request: IsFullscreen reports mFullscreen, which SetFullscreen alone
        // changes.
        InitFullscreen = startFullscreen;
        Width = width;
        Height = height;
        X = x;
        Y = y;
        Log("Window.Init");
    }
    void Close() override { Log("Window.Close"); }
    void SetKeyboardCallbacks(KeyCallback, KeyCallback, AllKeysUpCallback) override {}
    void SetMouseCallbacks(MouseButtonCallback, MouseButtonCallback) override {}
    void SetFullscreenChangedCallback(FullscreenChangedCallback) override {}
    void SetFullscreen(bool on) override { mFullscreen = on; }
    void GetActiveWindowRefreshRate(std::uint32_t* rate) override { *rate = 60; }
    void SetCursorVisibility(bool) override {}
    void SetMousePos(std::int32_t, std::int32_t) override {}
    void GetMousePos(std::int32_t* x, std::int32_t* y) override { *x = *y = 0; }
    void GetMouseDelta(std::int32_t* x, std::int32_t* y) override { *x = *y = 0; }
    void GetMouseWheel(float* x, float* y) override { *x = *y = 0.0f; }
    bool GetMouseState(std::uint32_t) override { return false; }
    void SetMouseCapture(bool) override {}
    bool IsMouseCaptured() override { return false; }
    void GetDimensions(std::uint32_t* width, std::uint32_t* height, std::int32_t* x,
                       std::int32_t* y) override {
        *width = Width;
        *height = Height;
        *x = X;
        *y = Y;
    }
    void SetDimensions(std::uint32_t width, std::uint32_t height, std::int32_t x, std::int32_t y) override {
        Width = width;
        Height = height;
        X = x;
        Y = y;
    }
    MonitorRect GetPrimaryMonitorRect() override { return {0, 0, 1920, 1080}; }
    void HandleEvents() override {}
    bool IsFrameReady() override { return true; }
    void SwapBuffersBegin() override { Log("Window.SwapBuffersBegin"); }
    void SwapBuffersEnd() override { Log("Window.SwapBuffersEnd"); }
    // The clock stands still, so the time between two queries is 0 on every run.
    double GetTimeValue() override { return 0.0; }
    std::int32_t GetTargetFps() override { return TargetFps; }
    void SetTargetFps(std::int32_t fps) override { TargetFps = fps; }
    void FrameHook() override {}
    const char* GetKeyName(std::int32_t) override { return ""; }
    bool HasCapability() override { return true; }
    bool IsRunning() override { return true; }
    void Destroy() override { Log("Window.Destroy"); }
    bool IsFullscreen() override { return mFullscreen; }

  private:
    void Log(const char* line) {
        // Tested before push_back builds a std::string from the line, so with logging off neither
        // the string nor the vector allocates.
        if (LogCalls) {
            mLog->push_back(line);
        }
    }

    // Never null, since the constructor falls back to Calls; Log relies on this.
    std::vector<std::string>* mLog;
    bool mFullscreen = false;
};

} // namespace KorvaneTest
