#pragma once

#include "kit/core/Component.h"
#include "kit/resource/ResourceIdentifier.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kit {

class ConsoleVariable;
class Context;
class Font;
class ResourceManager;
class Window;

// Short texts over the whole main window: timed notifications in the bottom-right corner that fade
// out, each with a one-pixel drop shadow. It also keeps named GUI fonts made from font resources and
// the name of the one its texts use ("Default" is the GUI's default font and needs no loading).
//
// Owned by the GUI host, which draws it once per frame at the start of the game view. Main thread
// only.
class GameOverlay : public Component {
  public:
    static constexpr std::int32_t kNotification = 2;
    // Bottom-right margin of the lowest text, and the rise of each further one, in pixels.
    static constexpr float kMargin = 40.0f;
    static constexpr float kLineStep = 30.0f;
    // Lifetime a notification loses with each drawn frame.
    static constexpr float kFrameStep = 0.05f;
    // No title bar, resizing, moving, scroll bar, background, saved settings, mouse input, keyboard
    // or gamepad navigation, or navigation focus.
    static constexpr ImGuiWindowFlags kWindowFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoNavFocus;

    struct Entry {
        std::int32_t Kind = kNotification;
        // At most 1023 bytes.
        std::string Text;
        float Duration = 0.0f;
        // Drawn while above 0.
        float Remaining = 0.0f;
    };

    // Each reference may be empty; OnInit checks them. The window is only referred to: it owns the
    // GUI host, which owns this overlay.
    GameOverlay(std::shared_ptr<Context> context, std::shared_ptr<ResourceManager> resourceManager,
                std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window);
    ~GameOverlay() override;

    // Adds a notification that is drawn for duration / 0.05 frames, fading out; printf-style, the
    // text cut to 1023 bytes. The flag is not used.
    virtual void PostNotification(float duration, bool shadow, const char* format, ...) IM_FMTARGS(4);
    // Draws the overlay window "GameOverlay" over the main viewport; once per GUI frame.
    void DrawFrame();

    // Loads a font resource and makes a GUI font of the given pixel size from it under the name.
    void LoadFont(const std::string& name, const ResourceIdentifier& identifier, float size);
    void LoadFont(const std::string& name, const std::string& path, float size);
    // Selects a loaded font for the overlay's texts and keeps the choice in "gOverlayFont".
    void SetCurrentFont(const std::string& name);
    const std::string& GetCurrentFont() const { return mCurrentFont; }
    // A label and a combo box of the loaded fonts, inside the caller's current window.
    void DrawFontSelector();

    // Size of a text in the overlay's font at its own size, the width rounded up to whole pixels.
    ImVec2 MeasureText(const char* text);
    // The same for [text, textEnd) (to the end when textEnd is null), cut at a "##" when asked.
    ImVec2 MeasureTextRange(const char* text, const char* textEnd, bool hideAfterDoubleHash, float wrapWidth);
    static float ViewportWidth();
    static float ViewportHeight();

    void RemoveAllNotifications();
    // Drops the expired notifications once something new was posted since the last purge.
    void PurgeExpiredNotifications();
    const std::unordered_map<std::string, Entry>& GetEntries() const { return mEntries; }

    // The GUI library's id of "GameOverlay", 0 until that window exists; kept once found.
    virtual ImGuiID GetWindowId();

  protected:
    // Checks the resource manager, the console variables and the window, and registers the font
    // resource type.
    void OnInit(const nlohmann::json& initJson) override;

  private:
    void AddFont(const std::string& name, const std::shared_ptr<Font>& font, float size);
    // The current font, or the GUI's default font for "Default" or a font that is not loaded.
    ImFont* GetOverlayFont() const;
    void DrawText(float x, float y, const ImVec4& colour, const std::string& text);

    std::unordered_map<std::string, ImFont*> mFonts;
    // The bytes behind each GUI font, which must outlive it.
    std::unordered_map<std::string, std::shared_ptr<Font>> mFontResources;
    std::unordered_map<std::string, Entry> mEntries;
    std::string mCurrentFont = "Default";
    bool mNeedsCleanup = false;
    // Makes every notification's key unique, so a new one never replaces another.
    std::uint64_t mNextNotification = 0;
    ImGuiID mWindowId = 0;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::weak_ptr<Window> mWindow;
};

} // namespace Kit
