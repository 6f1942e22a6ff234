/*
 * Runs the kit's GUI without a real window or graphics device, so that tests can feed it keys and
 * inspect what it drew. One class replaces the platform and renderer hooks, recording each call
 * and the size of the last draw data. The harness builds the context and the services around it on
 * a temporary folder; Init then starts the window and the GUI, and each Frame call runs one GUI
 * frame.
 */
#include "support/GuiHarness.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "kit/window/gui/GameOverlay.h"
#include "kit/window/MouseStateManager.h"

#include <nlohmann/json.hpp>

namespace KorvaneTest {

void HeadlessGui::PlatformInit() {
    Calls.push_back("PlatformInit");
    // As with a gamepad connected: the library takes gamepad keys only then.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_HasGamepad;
}

void HeadlessGui::RendererInit() {
    Calls.push_back("RendererInit");
    // The library then builds the font atlas itself and asks for its textures in the draw data.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
}

void HeadlessGui::RendererNewFrame() {
    Calls.push_back("RendererNewFrame");
}

void HeadlessGui::PlatformNewFrame() {
    Calls.push_back("PlatformNewFrame");
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a display size and a positive time step for each frame. The fixed step makes
    // timing repeatable: 60 frames advance its clock by about one second, however long they really
    // take.
    io.DisplaySize = DisplaySize;
    io.DeltaTime = 1.0f / 60.0f;
}

void HeadlessGui::BeginGameView() {
    Calls.push_back("BeginGameView");
    BeginMainGameWindow();
    // Position and size are read while the game window is still the current one. DrawGameView
    // closes it with End, so the two calls must come as a pair.
    GameViewPos = ImGui::GetWindowPos();
    GameViewSize = ImGui::GetWindowSize();
}

void HeadlessGui::DrawGameView() {
    Calls.push_back("DrawGameView");
    ImGui::End();
}

void HeadlessGui::RenderDrawData(ImDrawData* data) {
    Calls.push_back("RenderDrawData");
    // Answers ImGui's texture requests as a renderer would, but uploads nothing. A new texture
    // gets its own unique number as its ID, and updates are just marked done.
    if (data != nullptr && data->Textures != nullptr) {
        for (ImTextureData* texture : *data->Textures) {
            if (texture->Status == ImTextureStatus_WantCreate) {
                texture->SetTexID(static_cast<ImTextureID>(texture->UniqueID));
                texture->SetStatus(ImTextureStatus_OK);
            } else if (texture->Status == ImTextureStatus_WantUpdates) {
                texture->SetStatus(ImTextureStatus_OK);
            } else if (texture->Status == ImTextureStatus_WantDestroy) {
                texture->SetTexID(ImTextureID_Invalid);
                texture->SetStatus(ImTextureStatus_Destroyed);
            }
        }
    }
    // Null draw data counts as 0 vertices, but the frame is still counted.
    RenderedVertices = data != nullptr ? data->TotalVtxCount : 0;
    ++RenderedFrames;
}

// Uses the gui passed in or else builds one around overlay; when both are given, overlay is
// ignored.
GuiHarness::GuiHarness(std::shared_ptr<Kit::GameOverlay> overlay, std::shared_ptr<HeadlessGui> gui)
    : Context(Kit::Context::CreateInstance("Korvane", "korvane")),
      Config(std::make_shared<Kit::Config>((Dir / "korvane.cfg.json").string(), nullptr)),
      ConsoleVariables(std::make_shared<Kit::ConsoleVariable>(Config)),
      Console(std::make_shared<Kit::Console>()), ThreadPool(std::make_shared<Kit::ThreadPool>(1)),
      ResourceManager(std::make_shared<Kit::ResourceManager>(ThreadPool)),
      Gui(gui ? std::move(gui)
              : std::make_shared<HeadlessGui>(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, Context,
                                              nullptr, nullptr, nullptr, nullptr, std::move(overlay))),
      Window(std::make_shared<FakeWindow>(Gui, std::make_shared<Kit::MouseStateManager>(), Config)) {
    // A gui passed in was built before this constructor ran, so it is given the Context here.
    Gui->SetContext(Context);
    Context->GetChildren().Add(Config);
    Context->GetChildren().Add(ConsoleVariables);
    Context->GetChildren().Add(Console);
    Console->Init(nlohmann::json::object());
    Context->GetChildren().Add(ResourceManager);
    Context->GetChildren().Add(Window);
    // The archive folder is created before the resource manager is pointed at it.
    std::filesystem::create_directories(Dir / "archive");
    ResourceManager->Init(
        {{"archivePaths", {(Dir / "archive").string()}}, {"validHashes", nlohmann::json::array()}});
}

GuiHarness::~GuiHarness() {
    // The window goes with the Context, shutting the GUI library down (which writes imgui.ini into
    // the folder) before the folder is removed.
    Window.reset();
    Gui.reset();
    ResourceManager.reset();
    Context.reset();
}

void GuiHarness::Init() {
    Window->Init(nlohmann::json::object());
    Gui->Init(nlohmann::json::object());
}

void GuiHarness::HoldKey(ImGuiKey key, bool down) {
    // The event is queued, and ImGui applies it when its next frame begins. The key then stays
    // down until a release is queued.
    ImGui::GetIO().AddKeyEvent(key, down);
}

// Presses are queued before the frame and releases after it, so the listed keys are down for this
// frame and go up in the next. A key held through HoldKey stays down across frames, unless it is
// also listed here, which releases it.
void GuiHarness::Frame(const std::vector<ImGuiKey>& pressedKeys) {
    for (const ImGuiKey key : pressedKeys) {
        HoldKey(key, true);
    }
    Gui->StartFrame();
    Gui->EndFrame();
    for (const ImGuiKey key : pressedKeys) {
        HoldKey(key, false);
    }
}

} // namespace KorvaneTest
