// Runs a render window on SDL and OpenGL and checks its pictures, debugger stops, events and input
// callbacks. The fixture sets up context, settings, resources and a fake control deck first, then
// the window, and takes the SDL backend from it. OpenGL errors go through the debug callback into
// a global list, and tear-down fails a test that left one there. Tests push SDL events or draw
// display lists, then read window state, interpreter state or pixels. The clock, the window maker
// and the input callbacks are plain functions, so they record in file-level variables that are
// cleared before use.
#define GL_GLEXT_PROTOTYPES 1

#include "orro/Orro3dWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "orro/FrameTimeStats.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/backends/GfxWindowBackendSDL.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/GfxDebugger.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/shaders/ShaderSource.h"
#include "support/FakeControlDeck.h"
#include "support/Requirements.h"
#include "support/TriangleFrame.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

// Filled by OnGlDebugMessage, emptied in SetUp and checked in TearDown, so an error raised
// anywhere in a test body fails that test even if the body never looks at it.
std::vector<std::string> gGlErrors;

// Keeps messages of the error type and drops the rest, such as performance hints, which would
// otherwise fail tests on some drivers. It appends without a lock, which relies on the synchronous
// debug output enabled in SetUp: the driver then calls it on the thread that made the GL call.
void GLAPIENTRY OnGlDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*) {
    if (type == GL_DEBUG_TYPE_ERROR) {
        gGlErrors.emplace_back(message);
    }
}

class RenderWindowGl : public ::testing::Test {
  protected:
    // The order matters: process-wide state is reset first, the settings are written before the
    // window is made, and the GL calls come last because they need the context that the window's
    // Init creates. A failed ASSERT here skips the test body, but TearDown still runs, so it has
    // to cope with a null mWindow or mBackend.
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        Orro::EnvSwitch::ResetAllForTests();
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetFrameLimiterForTests();
        gGlErrors.clear();

        mContext->GetChildren().Add(mConfig);
        mContext->GetChildren().Add(mCvars);
        mContext->GetChildren().Add(mConsole);
        mConsole->Init(nlohmann::json::object());
        Kit::RegisterBuiltInArchive(*mResources);
        std::filesystem::create_directories(mDir / "archive");
        // The archive directory has to exist by now and stays empty; what the resource manager has
        // to offer comes from the built-in archive registered above.
        mResources->Init({{"archivePaths", {(mDir / "archive").string()}}, {"validHashes", nlohmann::json::array()}});
        mContext->GetChildren().Add(mResources);
        mContext->GetChildren().Add(mDeck);
        // Pictures as fast as the driver goes.
        mCvars->SetInteger("gVsyncEnabled", 0);
        // Fullscreen on the desktop: no mode switch for the X server to time out on.
        mCvars->SetInteger("gSdlWindowedFullscreen", 1);
        mConfig->SetInt("Window.Width", 320);
        mConfig->SetInt("Window.Height", 240);

        // Video first, so the debug context flag set here is not reset when the window starts it.
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        // SDL applies GL attributes to contexts created later, so this must come before
        // mWindow->Init. Without a debug context a driver may report no messages, and the error
        // check in TearDown would pass without having seen anything.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);

        mWindow = std::make_shared<Orro::Orro3dWindow>(mConfig, mCvars);
        mContext->GetChildren().Add(mWindow);
        mWindow->Init(nlohmann::json::object());
        // The cast gives null if the window chose another backend, which the next assertion turns
        // into a failure. The pointer is a plain observer; TearDown uses it only before it lets go
        // of mWindow.
        mBackend = dynamic_cast<Orro::GfxWindowBackendSDL*>(mWindow->GetWindowBackendImpl());
        ASSERT_NE(mBackend, nullptr);
        ASSERT_NE(mBackend->GetSdlWindow(), nullptr) << SDL_GetError();
        glEnable(GL_DEBUG_OUTPUT);
        // Makes the driver report an error inside the call that caused it, so an error is in
        // gGlErrors before the test moves on to its next step.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnGlDebugMessage, nullptr);
    }

    // Undoes SetUp in an order that keeps the GL context alive for as long as it is needed:
    // callback off, errors checked, window released, then SDL shut down. The resets at the end
    // leave the process-wide state fresh for the next test.
    void TearDown() override {
        if (mBackend != nullptr && mBackend->GetGlContext() != nullptr) {
            glDebugMessageCallback(nullptr, nullptr);
        }
        // The streamed part is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(gGlErrors.empty()) << gGlErrors.front();
        if (mWindow) {
            // The context's child list holds a second reference to the window. Both that one and
            // mWindow must go before SDL_Quit, or the window would be destroyed after SDL has shut
            // down.
            mContext->GetChildren().Remove(mWindow);
            mWindow.reset();
        }
        SDL_Quit();
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::EnvSwitch::ResetAllForTests();
    }

    // SDL_PushEvent copies the event, so passing the address of the parameter is fine. A failed
    // assertion leaves only this helper, and the calling test carries on.
    void Push(SDL_Event event) { ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError(); }

    // Builds a key event addressed to the test window. The key code and modifiers stay zero, so
    // whatever handles it has to work from the scancode alone.
    SDL_Event Key(Uint32 type, SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(mBackend->GetSdlWindow());
        event.key.scancode = scancode;
        event.key.down = type == SDL_EVENT_KEY_DOWN;
        return event;
    }

    // Members are built in declaration order and destroyed in reverse. The directory comes first
    // because the environment variable and the config path point into it, and KIT_HOME is set
    // before the context is created. Moving these lines can change which home directory the
    // context sees.
    KorvaneTest::TempDir mDir;
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Context> mContext = Kit::Context::CreateInstance("Korvane", "korvane");
    std::shared_ptr<Kit::Config> mConfig = std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    std::shared_ptr<Kit::Console> mConsole = std::make_shared<Kit::Console>();
    std::shared_ptr<Kit::ThreadPool> mPool = std::make_shared<Kit::ThreadPool>(1);
    std::shared_ptr<Kit::ResourceManager> mResources = std::make_shared<Kit::ResourceManager>(mPool);
    std::shared_ptr<KorvaneTest::FakeControlDeck> mDeck = std::make_shared<KorvaneTest::FakeControlDeck>();
    std::shared_ptr<Orro::Orro3dWindow> mWindow;
    Orro::GfxWindowBackendSDL* mBackend = nullptr;
};

TEST_F(RenderWindowGl, AGuiOnlyPictureDrawsTheGameViewWithoutGlErrors) {
    EXPECT_TRUE(mWindow->IsOpenGlBackend());
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mBackend->GetSdlWindow())), "Korvane (OpenGL)");
    Orro::DisplayCommand list[1] = {{0xDF000000ull, 0}};
    // The second and third pictures run on the state the one before left behind, so a GL error
    // that needs leftover state shows up as well.
    for (int picture = 0; picture < 3; ++picture) {
        mWindow->HandleEvents();
        ASSERT_TRUE(mWindow->DrawFrame(list, {})) << picture;
    }
    // The game view showed the interpreter's picture, sized from the view.
    EXPECT_NE(mWindow->GetGameFrameBufferTexture(), 0u);
    const auto interpreter = mWindow->GetInterpreterWeak().lock();
    ASSERT_NE(interpreter, nullptr);
    EXPECT_EQ(interpreter->mPictureWidth, mWindow->GetWidth());
    EXPECT_EQ(interpreter->mPictureHeight, mWindow->GetHeight());
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    // Four vertices are one textured quad, the least the GUI needs to show the game view.
    EXPECT_GE(ImGui::GetDrawData()->TotalVtxCount, 4);

    // The step-wise path: two lists in one picture, ended once.
    mWindow->RunCommands(list, {});
    mWindow->RunCommands(list, {});
    mWindow->EndFrame();
    // No picture is open at this point, so this call has to be harmless; a GL error from it would
    // still be caught in TearDown.
    mWindow->EndFrame();
}

int sClockCalls = 0;
// Returns 1000, 2000, 3000 and so on, so time moves forward while the counter shows how often the
// clock was read.
std::int64_t CountingClock() {
    return ++sClockCalls * 1000;
}

TEST_F(RenderWindowGl, TrianglesRunThroughThePictureAndOnlyTheSwitchTimesThem) {
    KorvaneTest::TriangleFrame frame;
    // Cleared once for both halves of the test. The first half expects no reads at all, so the 7
    // expected later belongs to the second picture alone.
    sClockCalls = 0;
    Orro::SetMonotonicClock(CountingClock);
    ASSERT_TRUE(mWindow->DrawFrame(frame.List(), {}));
    EXPECT_EQ(sClockCalls, 0);
    // Takes the counting clock out again at once, so that later code cannot add to the count.
    Orro::SetMonotonicClock(nullptr);

    // The game's picture holds the lit strip.
    const auto interpreter = mWindow->GetInterpreterWeak().lock();
    // A negative number means there is no finished picture, and it must not reach the read-back
    // below.
    ASSERT_GE(interpreter->mPictureFramebuffer, 0);
    const std::uint32_t w = interpreter->mPictureWidth;
    const std::uint32_t h = interpreter->mPictureHeight;
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h, 0);
    mWindow->GetRenderingApi()->ReadFramebufferToCPU(interpreter->mPictureFramebuffer, w, h, pixels.data());
    // The mask drops bit 0, the alpha bit of a 16-bit pixel. A pixel of 0x0001 therefore counts as
    // black, and 0x0002 counts as lit.
    const auto lit = std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return (p & 0xFFFE) != 0; });
    // More than a twentieth of the picture must be lit. At 320 x 240 that is more than 76800 / 20
    // = 3840 pixels, so a few stray ones do not pass.
    EXPECT_GT(lit, static_cast<std::ptrdiff_t>(pixels.size() / 20));

    KorvaneTest::ScopedEnv trace("PORT_TRACE_FRAMETIME", "1");
    // Comes after the variable is set, so that an answer read during the first picture cannot hide
    // the new value.
    Orro::EnvSwitch::ResetAllForTests();
    Orro::SetMonotonicClock(CountingClock);
    ASSERT_TRUE(mWindow->DrawFrame(frame.List(), {}));
    Orro::SetMonotonicClock(nullptr);
    // The five time points, and the record's creation and report check.
    EXPECT_EQ(sClockCalls, 7);
    // The fixture does not reset the frame time statistics, so the test that filled them does.
    Orro::ResetFrameTimeStatsForTests();
}

// Pixels of the game's picture that are not black: the finished picture, or the target the run drew
// into when the picture is still open (the step-wise path).
std::ptrdiff_t LitPixels(Orro::Orro3dWindow& window) {
    const auto interpreter = window.GetInterpreterWeak().lock();
    if (interpreter == nullptr) {
        return -1;
    }
    const int framebuffer = interpreter->mPictureFramebuffer >= 0 ? interpreter->mPictureFramebuffer
                            : interpreter->mRendersToFramebuffer ? interpreter->mGameFramebuffer
                                                                 : -1;
    // Returning -1 keeps "nothing to read" apart from "all black". A test that expects 0 then
    // fails when there is no picture, instead of passing by accident.
    if (framebuffer < 0) {
        return -1;
    }
    const std::uint32_t w = interpreter->mPictureWidth;
    const std::uint32_t h = interpreter->mPictureHeight;
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h, 0);
    window.GetRenderingApi()->ReadFramebufferToCPU(framebuffer, w, h, pixels.data());
    return std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return (p & 0xFFFE) != 0; });
}

// Checks both ways of running a list. With a break requested, the list is recorded and the break
// path names it, yet nothing of it is drawn; after Resume the same list must draw.
TEST_F(RenderWindowGl, ADebugRequestStopsTheNextPictureBeforeItsListsFirstCommand) {
    const std::shared_ptr<Orro::GfxDebugger> debugger = mWindow->GetGfxDebugger();
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(mWindow->GetInterpreterWeak().lock()->mGfxDebugger, debugger);
    KorvaneTest::TriangleFrame frame;
    struct EntryPoint {
        const char* name;
        std::function<void()> draw;
    };
    // The lambdas return nothing because ASSERT_TRUE needs a void function. A failure inside one
    // ends the lambda, not the loop.
    const EntryPoint entries[] = {
        {"DrawFrame", [&] { ASSERT_TRUE(mWindow->DrawFrame(frame.List(), {})); }},
        {"RunCommands", [&] { ASSERT_TRUE(mWindow->RunCommands(frame.List(), {})); }},
    };
    for (const EntryPoint& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Clears the break that the previous entry left active, so both entries start from the
        // same state.
        debugger->Resume();
        debugger->RequestBreak(); // the window's "Debug"
        entry.draw();
        EXPECT_TRUE(debugger->IsBreakActive());
        EXPECT_FALSE(debugger->IsBreakRequested());
        EXPECT_EQ(debugger->GetRecordedList(), frame.List());
        // Has to be fatal, since the next line reads element 0.
        ASSERT_EQ(debugger->GetBreakPath().size(), 1u);
        EXPECT_EQ(debugger->GetBreakPath()[0], frame.List());
        EXPECT_EQ(LitPixels(*mWindow), 0); // not one triangle of the list
        // RunCommands leaves its picture open, and this closes it before the next entry. After
        // DrawFrame it is one EndFrame too many, which the first test shows to be allowed.
        mWindow->EndFrame();
    }
    debugger->Resume();
    ASSERT_TRUE(mWindow->DrawFrame(frame.List(), {}));
    // The control for the zeros above: the list does light pixels, so it was the break that kept
    // the picture black.
    EXPECT_GT(LitPixels(*mWindow), 0);
}

// What the render window handed to the debugger window's maker.
struct MadeDebuggerWindow {
    int calls = 0;
    std::string visibility;
    std::string name;
    std::shared_ptr<Orro::Orro3dWindow> renderWindow;
    std::shared_ptr<Orro::GfxDebugger> debugger;
    std::shared_ptr<Kit::ResourceManager> resources;
    std::shared_ptr<Kit::GuiWindow> window;
};
MadeDebuggerWindow sMade;

// A GUI window that draws and updates nothing. It inherits the constructors so that
// MakeProbeWindow can pass the visibility variable and the name straight through.
class ProbeGuiWindow : public Kit::GuiWindow {
  public:
    using Kit::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override {}
    void UpdateElement() override {}
};

// Stands in for the real maker and stores its arguments in sMade. The stored renderWindow is a
// strong reference, so it keeps the render window alive until someone drops it.
std::shared_ptr<Kit::GuiWindow> MakeProbeWindow(const std::string& visibility, const std::string& name,
                                                const std::shared_ptr<Orro::Orro3dWindow>& renderWindow,
                                                std::shared_ptr<Orro::GfxDebugger> debugger,
                                                std::shared_ptr<Kit::ResourceManager> resources) {
    ++sMade.calls;
    sMade.visibility = visibility;
    sMade.name = name;
    sMade.renderWindow = renderWindow;
    sMade.debugger = std::move(debugger);
    sMade.resources = std::move(resources);
    sMade.window = std::make_shared<ProbeGuiWindow>(visibility, name);
    return sMade.window;
}

class RenderWindowGlWithDebuggerWindow : public RenderWindowGl {
  protected:
    // The maker must be in place before the base SetUp, because the window asks for its debugger
    // window while it initialises. Clearing sMade first lets the call count start at 0.
    void SetUp() override {
        sMade = {};
        Orro::Orro3dWindow::SetGfxDebuggerWindowMaker(MakeProbeWindow);
        RenderWindowGl::SetUp();
    }
    // The base tear-down runs first, so the render window is released while the maker is still
    // set.
    void TearDown() override {
        RenderWindowGl::TearDown();
        Orro::Orro3dWindow::SetGfxDebuggerWindowMaker(nullptr);
        sMade = {};
    }
};

TEST_F(RenderWindowGlWithDebuggerWindow, InitialisingMakesTheDebuggerWindowOnceWithTheWindowsDebugger) {
    EXPECT_EQ(sMade.calls, 1);
    EXPECT_EQ(sMade.visibility, "gGfxDebuggerEnabled");
    EXPECT_EQ(sMade.name, "Gfx Debugger");
    EXPECT_EQ(sMade.renderWindow, mWindow);
    EXPECT_EQ(sMade.debugger, mWindow->GetGfxDebugger());
    EXPECT_EQ(sMade.resources, mResources);
    EXPECT_EQ(mWindow->GetGui()->GetGuiWindow("Gfx Debugger"), sMade.window);
    // sMade is cleared only after the base tear-down, which ends with SDL already shut down.
    // Without this line the reference held there would keep the window alive past SDL_Quit.
    sMade.renderWindow.reset(); // the window goes in the fixture's tear-down
}

TEST_F(RenderWindowGl, EventsReachTheShortcutsAndLeaveGamepadDevicesQueued) {
    // Removes the width that SetUp stored, so finding it again later proves that the switch wrote
    // it.
    mConfig->Erase("Window.Width");
    Push(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_F11));
    Push(Key(SDL_EVENT_KEY_UP, SDL_SCANCODE_F11));
    SDL_Event otherClose{};
    otherClose.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED;
    // Any id other than the window's own will do; the event must be recognised as belonging to
    // another window.
    otherClose.window.windowID = SDL_GetWindowID(mBackend->GetSdlWindow()) + 1000;
    Push(otherClose);
    SDL_Event gamepad{};
    gamepad.type = SDL_EVENT_GAMEPAD_ADDED;
    gamepad.gdevice.which = 4242;
    Push(gamepad);

    mWindow->HandleEvents();
    // Releasing F11 switched: the windowed size went into the settings first, and the settings hold
    // the mode the window really has.
    EXPECT_TRUE(mConfig->Contains("Window.Width"));
    // The default is the opposite of the real mode. If the setting were missing, the two sides
    // would differ and the check would fail.
    EXPECT_EQ(mConfig->GetBool("Window.Fullscreen.Enabled", !mWindow->IsFullscreen()), mWindow->IsFullscreen());
    EXPECT_EQ(mWindow->GetLastScancode(), -1);
    // Another window's close request leaves this one running; the gamepad event is still queued.
    EXPECT_TRUE(mWindow->IsRunning());
    SDL_Event left{};
    // Peeking leaves the event in the queue, and using the same type for both ends of the range
    // filters out everything else.
    ASSERT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_EVENT_GAMEPAD_ADDED, SDL_EVENT_GAMEPAD_ADDED), 1);
    EXPECT_EQ(left.gdevice.which, 4242u);
    SDL_FlushEvent(SDL_EVENT_GAMEPAD_ADDED);

    SDL_Event ownClose = otherClose;
    ownClose.window.windowID = SDL_GetWindowID(mBackend->GetSdlWindow());
    Push(ownClose);
    mWindow->HandleEvents();
    EXPECT_FALSE(mWindow->IsRunning());
}

std::vector<std::string> sInput;
bool NoteKeyDown(int key) {
    sInput.push_back("key down " + std::to_string(key));
    return false;
}
bool NoteKeyUp(int key) {
    sInput.push_back("key up " + std::to_string(key));
    return false;
}
bool NoteButtonDown(int button) {
    sInput.push_back("button down " + std::to_string(button));
    return false;
}
bool NoteButtonUp(int button) {
    sInput.push_back("button up " + std::to_string(button));
    return false;
}

TEST_F(RenderWindowGl, TheBackendHandsOnKeysAndTheFirstFiveMouseButtons) {
    // The list outlives a test, so it is emptied before the callbacks are connected.
    sInput.clear();
    mBackend->SetKeyboardCallbacks(NoteKeyDown, NoteKeyUp, nullptr);
    mBackend->SetMouseCallbacks(NoteButtonDown, NoteButtonUp);
    Push(Key(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_KP_ENTER));
    // Scancode 600 lies beyond SDL's table of 512, and the backend has to report it as key 0
    // instead of looking it up.
    Push(Key(SDL_EVENT_KEY_UP, static_cast<SDL_Scancode>(600)));
    const Uint32 id = SDL_GetWindowID(mBackend->GetSdlWindow());
    // SDL counts buttons from 1 and the callbacks receive them from 0: button 5 arrives as 4 and
    // button 1 as 0. Button 6 is past the first five, so neither its press nor its release may
    // arrive.
    for (const auto& [type, button] : {std::pair{SDL_EVENT_MOUSE_BUTTON_DOWN, 5}, std::pair{SDL_EVENT_MOUSE_BUTTON_DOWN, 6},
                                       std::pair{SDL_EVENT_MOUSE_BUTTON_UP, 1}, std::pair{SDL_EVENT_MOUSE_BUTTON_UP, 6}}) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = static_cast<Uint8>(button);
        event.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        Push(event);
    }
    // Adding the two events up would give x 1.0 and y -1.0. Keeping the last one gives 0.5 and
    // -2.0, which is what the checks below expect.
    for (const float y : {1.0f, -2.0f}) {
        SDL_Event wheel{};
        wheel.type = SDL_EVENT_MOUSE_WHEEL;
        wheel.wheel.windowID = id;
        wheel.wheel.x = 0.5f;
        wheel.wheel.y = y;
        Push(wheel);
    }
    mWindow->HandleEvents();
    EXPECT_EQ(sInput, (std::vector<std::string>{"key down 284", "key up 0", "button down 4", "button up 0"}));
    // The last wheel event counts, and reading takes it.
    const Kit::CoordsF wheel = mWindow->GetMouseWheel();
    EXPECT_FLOAT_EQ(wheel.x, 0.5f);
    EXPECT_FLOAT_EQ(wheel.y, -2.0f);
    EXPECT_FLOAT_EQ(mWindow->GetMouseWheel().y, 0.0f);
}

} // namespace
