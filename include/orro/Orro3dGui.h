#pragma once

#include "kit/window/Window.h"
#include "kit/window/gui/Gui.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kit {
class GuiTexture;
class IResource;
} // namespace Kit

namespace Orro {

class GfxRenderingAPI;
class GfxRenderingAPIVK;
class Interpreter;
class TextureResource;

// The render window's GUI host: connects the GUI library to the SDL window and to the rendering
// backend, sizes and places the game's picture in the game view "Main Game" (internal resolution,
// advanced resolution, low-resolution modes, pixel-perfect scaling, aspect correction), draws it
// there, and keeps named GUI textures uploaded to the rendering backend for the tool windows.
// Main thread only.
class Orro3dGui : public Kit::Gui {
  public:
    struct GuiTextureInfo {
        std::uint32_t textureId = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    explicit Orro3dGui(const std::vector<std::shared_ptr<Kit::GuiWindow>>& guiWindows = {});
    ~Orro3dGui() override;

    // The GUI library in use has no multi-viewports, so there are never platform windows.
    bool SupportsViewports() override;
    void RefreshGamepads() override;
    void RenderPlatformWindows() override;
    void BeginGameView() override;
    void DrawGameView() override;
    void RendererNewFrame() override;
    void PlatformNewFrame() override;
    void PlatformInit() override;
    void PlatformShutdown() override;
    void RendererInit() override;
    void RendererShutdown() override;
    void RenderDrawData(ImDrawData* data) override;

    // From the SDL window backend once the window exists: finds the window, console variables and
    // resource manager in the Context, then initialises the GUI host (platform and renderer).
    void SetupWindow(SDL_Window* window, SDL_GLContext glContext);
    // Hands the event to the GUI, except the display's input while the input is scripted.
    void ProcessEvent(const SDL_Event* event);
    // The pointer, key, text, enter/leave and focus events a scripted run keeps from the GUI.
    static bool IsDisplayInputEvent(std::uint32_t type);

    // GUI textures by name. Loading a name again replaces (and deletes) its texture.
    void LoadGuiTexture(const std::string& name, const std::shared_ptr<Kit::IResource>& texture,
                        const ImVec4& tint);
    void LoadGuiTextureFromPath(const std::string& name, const std::string& path, const ImVec4& tint);
    void LoadTextureFromPath(const std::string& name, const std::string& path);
    void RegisterGuiTexture(const std::string& name, const std::shared_ptr<Kit::GuiTexture>& texture);
    bool HasTexture(const std::string& name) const;
    // Null when nothing is registered under the name.
    ImTextureID GetTextureByName(const std::string& name);
    ImTextureID GetTextureById(std::uint32_t textureId);
    ImVec2 GetTextureSize(const std::string& name) const;
    void UnloadTexture(const std::string& name);

    std::int32_t GetIntegerScaleFactor();

  protected:
    // The interpreter's rendering backend, or null.
    GfxRenderingAPI* RenderingApi() const;
    // The backend when the window draws through Vulkan, else null.
    GfxRenderingAPIVK* VulkanApi() const;
    bool IsOpenGl() const;

    std::weak_ptr<Interpreter> mInterpreterWeak;
    // The window's backend id as the platform set-up found it.
    Kit::WindowBackend mBackendId = Kit::WindowBackend::None;
    SDL_Window* mSdlWindow = nullptr;
    SDL_GLContext mGlContext = nullptr;
    std::unordered_map<std::string, GuiTextureInfo> mTextures;

  private:
    void RegisterTexture(const std::string& name, const std::uint8_t* rgba, std::uint32_t width,
                         std::uint32_t height, std::uint32_t* storedId);
};

// The sizing rules of the game view, apart from the GUI library so they can be checked alone.
namespace GameView {

struct Settings {
    float multiplier = 1.0f;
    // The display framebuffer scale in x, used with matchPixels.
    float framebufferScale = 1.0f;
    bool matchPixels = false;
    bool advancedResolution = false;
    float aspectX = 16.0f;
    float aspectY = 9.0f;
    std::int32_t verticalPixelCount = 480;
    bool verticalToggle = false;
    std::int32_t lowResMode = 0;
    bool pixelPerfect = false;
    bool ignoreAspectCorrection = false;
};

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int16_t offsetX = 0;
    std::int16_t offsetY = 0;
    std::uint32_t outputWidth = 0;
    std::uint32_t outputHeight = 0;
};

// The picture drawn for a view of that position (relative to the main window) and size; a view
// without area (a minimised window) keeps the previous picture size.
Picture ComputePicture(ImVec2 pos, ImVec2 size, const Settings& settings, const Picture& previous);

struct Box {
    ImVec2 placement{0.0f, 0.0f};
    ImVec2 size{0.0f, 0.0f};
};
// Where the picture of that size sits in a view of that size.
Box ComputeBox(ImVec2 viewSize, std::uint32_t pictureWidth, std::uint32_t pictureHeight, const Settings& settings);

} // namespace GameView

namespace Detail {
// A texture resource's pixels as RGBA8, before the tint; false for a type the GUI cannot show or
// for pixels shorter than the size says.
bool DecodeGuiTexture(const TextureResource& texture, std::vector<std::uint8_t>& rgba);
} // namespace Detail

} // namespace Orro
