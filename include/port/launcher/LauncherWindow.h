#pragma once

// The launcher's one GUI window and the frame around its pages. Every frame it covers the whole
// main viewport, fixes the design coordinates (scale, origin, whole-pixel snapping), picks the fonts
// for that scale and the launcher's colours, then draws the contents: a finished file dialog's
// result, the one-time graphics tuning for this computer, the header, exactly one page, the bottom
// bar and the language prompt; it saves the launcher settings at the end of a frame that changed
// them. Every page is a member function, so that all of them share the frame state and the dirty
// flag; the pages live in files of their own. Main thread only.
//
// Sections: design size and fonts; frame geometry; the window class.

#include "kit/window/gui/GuiWindow.h"
#include "port/launcher/GraphicsRecommendation.h"
#include "port/launcher/LauncherSettings.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace Kit {
class Window;
}

namespace Orro {
class Orro3dGui;
}

namespace Port::Launcher {

// ---- Design size and fonts -------------------------------------------------------------------------

// PORT_LAUNCHER_HANDHELD, read once per process: the handheld layout for a gamepad.
bool HandheldMode();
// 1060 x 556 units on the desktop, 960 x 540 in handheld mode.
float DesignWidth();
float DesignHeight();

// The launcher's fonts by role; each may be null (the GUI's current font is used then).
struct LauncherFonts {
    ImFont* text = nullptr;
    ImFont* small = nullptr;
    ImFont* button = nullptr;
    ImFont* title = nullptr;
    ImFont* large = nullptr;
};
// Their sizes in design units.
inline constexpr float kTextFontSize = 13.0f;
inline constexpr float kSmallFontSize = 11.0f;
inline constexpr float kButtonFontSize = 16.0f;
inline constexpr float kTitleFontSize = 20.0f;
inline constexpr float kLargeFontSize = 32.0f;

// One entry of the font set: the fonts made for one scale (pixels per design unit).
struct FontSetEntry {
    float scale = 1.0f;
    LauncherFonts fonts;
};
// Builds the font set once per GUI context; the set in ascending scale order, empty until built.
void BuildFontSet();
const std::vector<FontSetEntry>& FontSet();
// The fonts chosen for the current frame; they outlive the launcher window and keep the last choice.
LauncherFonts& CurrentFonts();

// The entry whose scale s is nearest the target in ratio, smallest |ln(s / target)|; of two equally
// near the smaller scale. The scales ascend; -1 for none.
int ChooseFontEntry(const std::vector<float>& ascendingScales, float target);

// ---- Frame geometry --------------------------------------------------------------------------------

// The design area of width x height scaled uniformly into the viewport and centred in it.
struct FrameGeometry {
    float scale = 1.0f;
    ImVec2 origin{0.0f, 0.0f};
};
FrameGeometry ComputeFrameGeometry(ImVec2 viewportPos, ImVec2 viewportSize, float width, float height);

// The first SDL window (the application window); null when there is none.
SDL_Window* MainWindowHandle();

// ---- The window ------------------------------------------------------------------------------------

// The desktop pages; the first whose condition holds is drawn.
enum class DesktopPage { Editor, FilesHelp, Progress, Cheats, Controls, Enhancements, Graphics, Sound, Cards };

class LauncherWindow : public Kit::GuiWindow {
  public:
    // The pointed-to values belong to the run loop and outlive the window.
    LauncherWindow(LauncherSettings* settings, bool* startRequested, bool* quitRequested, bool* restartRequested,
                   Orro::Orro3dGui* gui, std::shared_ptr<Kit::Window> appWindow);
    ~LauncherWindow() override;

    // The launcher at GUI font scale 1, with the style sizes scaled to match while it draws.
    void Draw() override;
    void DrawElement() override;
    void UpdateElement() override {}
    // The full-viewport window, the frame state and the colours around DrawElement.
    void DrawBody();

    // The renderer the settings chose but that could not start (0 for none), and what to tell.
    void SetBackendNotice(int failedBackend, std::string notice);

    // The page the desktop layout draws for these flags.
    DesktopPage CurrentDesktopPage() const;

  protected:
    // A design point as a screen point on a whole pixel.
    ImVec2 Snap(float x, float y) const;

    // The one-time graphics tuning asked for by "gPort.Graphics.TunePending".
    void ApplyFirstRunGraphics();
    // Stores "gMSAAValue" and gives the game window that many samples.
    void ApplyMsaa(int samples);
    void DrawHeader();
    // The test switches PORT_LAUNCHER_OPEN_*, each once per window.
    void ApplyTestSwitches();
    // What is drawn in place of a page this build does not have yet.
    void DrawLaterPage(const char* title, float x, float top, float width, float height);

    // Parts drawn by the pages' own files.
    bool PollFileDialog();
    void NavStep();
    void NavFinish();
    bool LanguagePromptNeeded();
    void DrawLanguagePrompt();
    void DrawHandheld();
    void ToolButtons();
    void EditorPanel(float top, float width, float height);
    void FilesHelpPage(float top, float width);
    void ProgressPage(float top, float width);
    void CheatsPage(float top, float width);
    void ControlsPage(float top, float width);
    void EnhancementsPage(float top, float width);
    void GraphicsPage(float top, float width);
    void SoundPage(float top, float width);
    void CartlinkCard(int slot, float x, float y, float width);
    void BottomBar(float width);

    // Set by the run loop.
    LauncherSettings* mSettings;
    bool* mStartRequested;
    bool* mQuitRequested;
    bool* mRestartRequested;
    Orro::Orro3dGui* mGui;
    std::shared_ptr<Kit::Window> mAppWindow;
    int mFailedBackend = 0;
    std::string mBackendNotice;

    // The frame state, set by DrawBody each frame.
    float mScale = 1.0f;
    float mPixelScale = 1.0f;
    ImVec2 mOrigin{0.0f, 0.0f};
    bool mDirty = false;

    // Shared with the pages.
    int mNavDefault = 0;
    int mCaptureIndex = -1;
    int mPage = 0;
    bool mFilesHelpOpen = false;
    bool mProgressOpen = false;
    bool mCheatsOpen = false;
    bool mControlsOpen = false;
    bool mEnhancementsOpen = false;
    bool mGraphicsOpen = false;
    bool mSoundOpen = false;
    GraphicsInfo mGpuInfo;
    bool mGpuProbed = false;
    GraphicsRecommendation mGraphicsAdvice;

  private:
    // Which test switches have acted in this window.
    bool mOpenedGraphics = false;
    bool mOpenedSound = false;
    bool mOpenedEnhancements = false;
    bool mOpenedCheats = false;
    bool mOpenedSaveEditor = false;
};

} // namespace Port::Launcher
