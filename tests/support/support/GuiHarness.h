#pragma once

#include "kit/core/Component.h"
#include "kit/window/gui/Gui.h"

#include "support/FakeWindow.h"
#include "support/TempDir.h"

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

namespace Kit {
class Config;
class Console;
class ConsoleVariable;
class Context;
class ResourceManager;
class ThreadPool;
} // namespace Kit

namespace KorvaneTest {

// A GUI host whose platform and renderer are nothing: each frame has a fixed display size and time
// step, the renderer accepts the font atlas's textures without uploading them, the game view is an
// empty "Main Game" window and the draw data is only counted. It notes the hooks in the order they ran.
class HeadlessGui : public Kit::Gui {
  public:
    using Gui::Gui;

    void PlatformInit() override;
    void RendererInit() override;
    void PlatformShutdown() override { Calls.push_back("PlatformShutdown"); }
    void RendererShutdown() override { Calls.push_back("RendererShutdown"); }
    void RendererNewFrame() override;
    void PlatformNewFrame() override;
    void BeginGameView() override;
    void DrawGameView() override;
    void RenderDrawData(ImDrawData* data) override;
    void RenderPlatformWindows() override { Calls.push_back("RenderPlatformWindows"); }

    ImGuiIO* GetIo() const { return mImGuiIo; }

    ImVec2 DisplaySize{1280.0f, 720.0f};
    std::vector<std::string> Calls;
    // Where the game view was this frame, and how much the last frame drew.
    ImVec2 GameViewPos{0.0f, 0.0f};
    ImVec2 GameViewSize{0.0f, 0.0f};
    int RenderedVertices = 0;
    int RenderedFrames = 0;
};

// A Context with settings (in a fresh folder that is also the application folder), console
// variables, a command console, an initialised resource manager over an empty folder archive and a fake
// window whose GUI host is a HeadlessGui (which knows the Context from the start, so windows added before
// Init find their references). Add windows to the GUI host or components to the Context before Init, which
// initialises the window and then the GUI host, as the render window does once the real window is open. An
// overlay given to it (one that is initialised) is the GUI host's; a GUI host given to it (a subclass with a
// real platform and renderer, say) is used in place of a new one, and the overlay is then its own business.
class GuiHarness {
  public:
    explicit GuiHarness(std::shared_ptr<Kit::GameOverlay> overlay = nullptr,
                        std::shared_ptr<HeadlessGui> gui = nullptr);
    ~GuiHarness();
    GuiHarness(const GuiHarness&) = delete;
    GuiHarness& operator=(const GuiHarness&) = delete;

    void Init();
    // One GUI frame, with the given keys pressed (and released again after the frame).
    void Frame(const std::vector<ImGuiKey>& pressedKeys = {});
    // Keys held down across frames until released.
    void HoldKey(ImGuiKey key, bool down);

    TempDir Dir;
    ScopedEnv Home{"KIT_HOME", Dir.Path().string()};
    std::shared_ptr<Kit::Context> Context;
    std::shared_ptr<Kit::Config> Config;
    std::shared_ptr<Kit::ConsoleVariable> ConsoleVariables;
    std::shared_ptr<Kit::Console> Console;
    std::shared_ptr<Kit::ThreadPool> ThreadPool;
    std::shared_ptr<Kit::ResourceManager> ResourceManager;
    std::shared_ptr<HeadlessGui> Gui;
    std::shared_ptr<FakeWindow> Window;
};

} // namespace KorvaneTest
