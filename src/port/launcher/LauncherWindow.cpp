// The launcher window's frame. Sections: design size, fonts and geometry; Draw and DrawBody;
// DrawElement with the header and the test switches; the first-run graphics tuning.

#include "port/launcher/LauncherWindow.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "kit/window/Window.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"
#include "port/language/Language.h"
#include "port/launcher/PadPlayers.h"
#include "port/launcher/SettingsRecovery.h"
#include "port/Resolution.h"

#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace Port::Launcher {

// ---- Design size, fonts and geometry ----------------------------------------------------------------

namespace {

constexpr float kDesktopWidth = 1060.0f;
constexpr float kDesktopHeight = 556.0f;
constexpr float kHandheldWidth = 960.0f;
constexpr float kHandheldHeight = 540.0f;
// Pages start below the header, 16 units in from both sides.
constexpr float kPageTop = 58.0f;
constexpr float kPageMargin = 16.0f;
constexpr float kEditorHeight = 482.0f;
constexpr float kFilesHelpHeight = 366.0f;
constexpr float kCardGap = 14.0f;

constexpr std::uint32_t kBackground = 0x12161D;
constexpr std::uint32_t kText = 0xE6E9EE;
constexpr std::uint32_t kButton = 0x2A313C;
constexpr std::uint32_t kHovered = 0x353D4A;
constexpr std::uint32_t kDimText = 0x8B95A3;

bool EnvPresent(const char* name) {
    return std::getenv(name) != nullptr;
}

LauncherFonts sCurrentFonts;

std::optional<bool> sHandheldOverride;

} // namespace

ImVec4 Colour(std::uint32_t rgb) {
    return ImVec4(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                  static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                  1.0f);
}

ImU32 PackedColour(std::uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}

bool HandheldMode() {
    static const bool sHandheld = EnvPresent("PORT_LAUNCHER_HANDHELD");
    return sHandheldOverride.value_or(sHandheld);
}

void SetHandheldModeForTests(std::optional<bool> handheld) {
    sHandheldOverride = handheld;
}

float DesignWidth() {
    return HandheldMode() ? kHandheldWidth : kDesktopWidth;
}

float DesignHeight() {
    return HandheldMode() ? kHandheldHeight : kDesktopHeight;
}

LauncherFonts& CurrentFonts() {
    return sCurrentFonts;
}

int ChooseFontEntry(const std::vector<float>& ascendingScales, float target) {
    int chosen = -1;
    double best = 0.0;
    for (std::size_t i = 0; i < ascendingScales.size(); ++i) {
        const double distance = std::fabs(std::log(static_cast<double>(ascendingScales[i]) / target));
        // Only a strictly nearer scale replaces the choice, so a tie keeps the smaller one.
        if (chosen < 0 || distance < best) {
            chosen = static_cast<int>(i);
            best = distance;
        }
    }
    return chosen;
}

FrameGeometry ComputeFrameGeometry(ImVec2 viewportPos, ImVec2 viewportSize, float width, float height) {
    FrameGeometry geometry;
    geometry.scale = std::min(viewportSize.y / height, viewportSize.x / width);
    geometry.origin = ImVec2(viewportPos.x + (viewportSize.x - geometry.scale * width) / 2.0f,
                             viewportPos.y + (viewportSize.y - geometry.scale * height) / 2.0f);
    return geometry;
}

SDL_Window* MainWindowHandle() {
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    SDL_Window* first = windows != nullptr && count > 0 ? windows[0] : nullptr;
    SDL_free(windows);
    return first;
}

// ---- The window: Draw and DrawBody ----------------------------------------------------------------

LauncherWindow::LauncherWindow(LauncherSettings* settings, bool* startRequested, bool* quitRequested,
                               bool* restartRequested, Orro::Orro3dGui* gui,
                               std::shared_ptr<Kit::Window> appWindow)
    : Kit::GuiWindow(CVarBridgeGetConsoleVariable(), appWindow, "gLauncherWindowOpen", false,
                     "Korvane Launcher", ImVec2(DesignWidth(), kDesktopHeight), ImGuiWindowFlags_None),
      mSettings(settings), mStartRequested(startRequested), mQuitRequested(quitRequested),
      mRestartRequested(restartRequested), mGui(gui), mAppWindow(std::move(appWindow)),
      // A settings file repaired at this start is told where the user looks, not only on stderr.
      mNotice(TakeSettingsRecoveryReport()) {}

LauncherWindow::~LauncherWindow() {
    // The request points into the settings, which end with this window's run.
    ForgetFileDialogRequest();
    if (mKeyboardNavBefore && !*mKeyboardNavBefore && ImGui::GetCurrentContext() != nullptr) {
        ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    }
    for (SDL_Gamepad* pad : mNavPads) {
        SDL_CloseGamepad(pad);
    }
}

void LauncherWindow::SetBackendNotice(int failedBackend, std::string notice) {
    mFailedBackend = failedBackend;
    mBackendNotice = std::move(notice);
}

void LauncherWindow::Draw() {
    if (!IsVisible()) {
        return;
    }
    ImGuiStyle& style = ImGui::GetStyle();
    const float fontScale = style.FontScaleMain;
    if (fontScale == 1.0f) {
        DrawBody();
        return;
    }
    // The launcher sizes everything itself: it draws at scale 1, with the style to match.
    const ImGuiStyle saved = style;
    style.ScaleAllSizes(1.0f / fontScale);
    style.FontScaleMain = 1.0f;
    DrawBody();
    style = saved;
}

void LauncherWindow::DrawBody() {
    RefreshPadPlayers();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Colour(kBackground));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##launcher", nullptr, kFlags);
    // In front of every other window, but not of its own popups, which would open unseen behind it.
    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    }

    const FrameGeometry geometry =
        ComputeFrameGeometry(viewport->Pos, viewport->Size, DesignWidth(), DesignHeight());
    mScale = geometry.scale;
    mOrigin = geometry.origin;
    SDL_Window* first = MainWindowHandle();
    mPixelScale = first != nullptr ? std::max(SDL_GetWindowPixelDensity(first), 1.0f) : 1.0f;

    const std::vector<FontSetEntry>& set = FontSet();
    if (!set.empty()) {
        std::vector<float> scales;
        scales.reserve(set.size());
        for (const FontSetEntry& entry : set) {
            scales.push_back(entry.scale);
        }
        const int chosen = ChooseFontEntry(scales, std::max(mScale * mPixelScale, 0.01f));
        sCurrentFonts = set[static_cast<std::size_t>(chosen)].fonts;
    }

    // Text is drawn at its design size times the scale; the chosen entry gives the glyphs.
    const bool textFont = sCurrentFonts.text != nullptr;
    if (textFont) {
        ImGui::PushFont(sCurrentFonts.text, LauncherTextSize(kTextFontSize, mScale, mPixelScale));
    }
    ImGui::PushStyleColor(ImGuiCol_Text, Colour(kText));
    ImGui::PushStyleColor(ImGuiCol_Button, Colour(kButton));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Colour(kHovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Colour(kButton));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Colour(kButton));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Colour(kHovered));
    ImGui::PushStyleColor(ImGuiCol_CheckMark, Colour(kText));
    ImGui::PushStyleColor(ImGuiCol_NavCursor, Colour(Palette::kFocusRing));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 5.0f * mScale);
    // A disabled control must not pass for an enabled one.
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, kDisabledAlpha);

    DrawElement();
    // After the frame's pages: a capture they started keeps the next frame's keys to itself.
    if (!HandheldMode()) {
        EnableKeyboardNavigation();
    }

    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(8);
    if (textFont) {
        ImGui::PopFont();
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

void LauncherWindow::EnableKeyboardNavigation() {
    ImGuiIO& io = ImGui::GetIO();
    if (!mKeyboardNavBefore) {
        mKeyboardNavBefore = (io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
    }
    // While a binding capture or a pad's set-up waits for its key, a key is its answer and must not
    // move the focus or press a control.
    if (mCaptureIndex >= 0 || mSetupJoystick) {
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
        return;
    }
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // The keys reach the launcher without a click into it first: it takes the focus from nothing,
    // from the host's windows that take no keys (the main window, the game view behind the launcher)
    // and from a window gone, never from one in use or from its own popups.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiWindow* focused = g.NavWindow != nullptr ? g.NavWindow->RootWindow : nullptr;
    ImGuiWindow* own = ImGui::GetCurrentWindow();
    const bool idleFocus = focused == nullptr || (!focused->Active && !focused->WasActive) ||
                           (focused->Flags & (ImGuiWindowFlags_NoNavFocus | ImGuiWindowFlags_NoNavInputs)) != 0 ||
                           std::string_view(focused->Name) == "Main Game";
    if (focused != own->RootWindow && idleFocus && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        ImGui::FocusWindow(own);
    }
}

bool LauncherWindow::KeyboardFocusShown() const {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // A focus given to a page's first control this frame lands at the next: it is shown already.
    const bool focused = g.NavId != 0 || g.NavInitRequest || g.NavInitResult.ID != 0;
    return !HandheldMode() && g.NavCursorVisible && focused && g.NavWindow != nullptr;
}

bool LauncherWindow::DoneButton(const char* label, ImFont* font, float x, float y, float w, float h) {
    const bool clicked = Button(label, font, x, y, w, h);
    const bool done = std::exchange(mEscapeDone, false) || clicked;
    // The page and this button go: the next view's first control takes the focus.
    mFocusFirstControl = mFocusFirstControl || done;
    return done;
}

void LauncherWindow::FocusFirstControl() {
    // Only while the ring shows: without it Tab starts from the first control anyway, and a click
    // on the control in the frame the focus lands would count as a key press.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavCursorVisible && g.NavWindow != nullptr && g.NavWindow == ImGui::GetCurrentWindow()) {
        ImGui::NavInitWindow(g.NavWindow, true);
    }
}

ImVec2 LauncherWindow::Snap(float x, float y) const {
    const auto snap = [this](float origin, float value) {
        return std::round((origin + mScale * value) * mPixelScale) / mPixelScale;
    };
    return ImVec2(snap(mOrigin.x, x), snap(mOrigin.y, y));
}

// ---- DrawElement ----------------------------------------------------------------------------------

DesktopPage LauncherWindow::CurrentDesktopPage() const {
    if (Editor().IsOpen()) {
        return DesktopPage::Editor;
    }
    const std::pair<bool, DesktopPage> flags[] = {
        {mFilesHelpOpen, DesktopPage::FilesHelp},
        {mProgressOpen, DesktopPage::Progress},
        {mCheatsOpen, DesktopPage::Cheats},
        {mControlsOpen, DesktopPage::Controls},
        {mEnhancementsOpen, DesktopPage::Enhancements},
        {mGraphicsOpen, DesktopPage::Graphics},
        {mSoundOpen, DesktopPage::Sound},
    };
    for (const auto& [open, page] : flags) {
        if (open) {
            return page;
        }
    }
    return DesktopPage::Cards;
}

void LauncherWindow::DrawElement() {
    mDirty = PollFileDialog();
    // A language ROM just chosen on the handheld language page may be one of a new folder's.
    if (mDirty && HandheldMode() && mPage == 11) {
        mLanguageRoms = Lang_FindLanguageRoms(mSettings->rom);
    }
    if (CVarGetInteger("gPort.Graphics.TunePending", 0) != 0) {
        ApplyFirstRunGraphics();
    }

    if (HandheldMode()) {
        if (LanguagePromptNeeded()) {
            NavStep();
            mNavDefault = 0;
            DrawLanguagePrompt();
            NavFinish();
        } else {
            DrawHandheld();
        }
    } else {
        const bool prompt = LanguagePromptNeeded();
        // Escape does what the open page's Done does, unless it ends a capture or a pad's set-up,
        // closes a popup, leaves the field being edited (the item is still active until it draws)
        // or the prompt asks.
        mEscapeDone = !prompt && mCaptureIndex < 0 && !mSetupJoystick && !mPopupOpenLastFrame &&
                      !ImGui::IsAnyItemActive() && ImGui::IsKeyPressed(ImGuiKey_Escape, false);
        // Everything but the prompt stays visible and does not react while the prompt asks.
        ImGui::BeginDisabled(prompt);
        DrawHeader();
        ToolButtons();
        ApplyTestSwitches();

        const float width = DesignWidth();
        const float pageWidth = width - 2.0f * kPageMargin;
        const DesktopPage page = CurrentDesktopPage();
        // The header's controls were drawn already: the focus lands on the view's own first one.
        if (std::exchange(mFocusFirstControl, false) || (page != mShownPage && page != DesktopPage::Cards)) {
            FocusFirstControl();
        }
        mShownPage = page;
        switch (page) {
        case DesktopPage::Editor:
            EditorPanel(kPageMargin, kPageTop, pageWidth, kEditorHeight);
            break;
        case DesktopPage::FilesHelp:
            FilesHelpPage(kPageTop, pageWidth, kFilesHelpHeight);
            break;
        case DesktopPage::Progress:
            ProgressPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Cheats:
            CheatsPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Controls:
            ControlsPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Enhancements:
            EnhancementsPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Graphics:
            GraphicsPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Sound:
            SoundPage(kPageTop, pageWidth);
            break;
        case DesktopPage::Cards: {
            const float cardWidth = (pageWidth - 3.0f * kCardGap) / 4.0f;
            for (int slot = 0; slot < 4; ++slot) {
                CartlinkCard(slot, kPageMargin + static_cast<float>(slot) * (cardWidth + kCardGap), kPageTop,
                             cardWidth);
            }
            break;
        }
        }

        if (page != DesktopPage::Editor) {
            DrawNotice();
            ImGui::BeginDisabled(mCaptureIndex >= 0);
            BottomBar(width);
            ImGui::EndDisabled();
        }
        ImGui::EndDisabled();
        if (prompt) {
            DrawLanguagePrompt();
        }
        // An Escape no Done took (on the player cards) still cleared the library's focus.
        mFocusFirstControl = mFocusFirstControl || std::exchange(mEscapeDone, false);
        mPopupOpenLastFrame = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    }

    if (mDirty) {
        SaveSettings(*mSettings);
    }
    NoteSettingsSave();
}

void LauncherWindow::NoteSettingsSave() {
    // Every page saves through the settings file the variables go to: its last failure, or that the
    // file is written again.
    const std::shared_ptr<Kit::ConsoleVariable> variables = CVarBridgeGetConsoleVariable();
    const std::shared_ptr<Kit::Config> config = variables ? variables->GetConfig() : nullptr;
    const std::string error = config ? config->GetSaveError() : std::string();
    if (error == mSettingsSaveError) {
        return;
    }
    if (!error.empty()) {
        mNotice = error;
    } else if (mNotice == mSettingsSaveError) {
        mNotice.clear();
    }
    mSettingsSaveError = error;
}

void LauncherWindow::DrawNotice() {
    if (mNotice.empty()) {
        return;
    }
    // Between the pages and the bar on the desktop; above the footer in handheld mode.
    const bool handheld = HandheldMode();
    TextBlock(mNotice.c_str(), sCurrentFonts.small, kNoticeColour, handheld ? 24.0f : kPageMargin,
              handheld ? 495.0f : 426.0f, DesignWidth() - 2.0f * (handheld ? 24.0f : kPageMargin));
}

void LauncherWindow::DrawHeader() {
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const auto text = [&](ImFont* font, float size, ImVec2 at, std::uint32_t colour, const char* line) {
        drawList->AddText(font != nullptr ? font : ImGui::GetFont(), size * mScale, at, PackedColour(colour),
                          line);
    };
    const LauncherFonts& fonts = sCurrentFonts;
    text(fonts.title, kTitleFontSize, Snap(16.0f, 10.0f), kText, "korvane");
    text(fonts.title, kTitleFontSize, Snap(190.0f, 11.0f), kButton, "|");
    text(fonts.text, kTextFontSize, Snap(206.0f, 14.0f), kDimText, "PC port \xC2\xB7 Cartlink");
    drawList->AddRectFilled(Snap(0.0f, 44.0f), Snap(DesignWidth(), 45.0f), PackedColour(kButton));
}

void LauncherWindow::ApplyTestSwitches() {
    const struct {
        const char* name;
        bool* done;
        bool* flag;
    } switches[] = {
        {"PORT_LAUNCHER_OPEN_GRAPHICS", &mOpenedGraphics, &mGraphicsOpen},
        {"PORT_LAUNCHER_OPEN_SOUND", &mOpenedSound, &mSoundOpen},
        {"PORT_LAUNCHER_OPEN_ENHANCEMENTS", &mOpenedEnhancements, &mEnhancementsOpen},
        {"PORT_LAUNCHER_OPEN_CHEATS", &mOpenedCheats, &mCheatsOpen},
        {"PORT_LAUNCHER_OPEN_SAVE_EDITOR", &mOpenedSaveEditor, &mProgressOpen},
    };
    for (const auto& entry : switches) {
        if (!*entry.done) {
            *entry.done = true;
            if (EnvPresent(entry.name)) {
                *entry.flag = true;
            }
        }
    }
}

// ---- The first-run graphics tuning ----------------------------------------------------------------

void LauncherWindow::ApplyMsaa(int samples) {
    CVarSetInteger("gMSAAValue", samples);
    if (const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow()) {
        window->SetMsaaLevel(samples);
    }
}

void LauncherWindow::ApplyFirstRunGraphics() {
    // Once per request: the setting arrives through the settings file, never from the program.
    CVarClear("gPort.Graphics.TunePending");
    if (!mGpuProbed) {
        mGpuInfo = QueryGraphicsInfo();
        mGpuProbed = true;
    }
    mGraphicsAdvice = RecommendGraphics();

    ResolutionSettings resolution = Port_GetResolutionSettings();
    const int advisedMode = mGraphicsAdvice.resolutionMode;
    if (advisedMode == 1 && resolution.mode != 1) {
        resolution.upscale = 0;
        resolution.mode = 1;
    } else if (advisedMode != 1 && resolution.mode == 1 && resolution.upscale == 0) {
        resolution.upscale = 2;
        resolution.mode = advisedMode;
    } else {
        resolution.mode = advisedMode;
    }
    if (resolution.mode == 1) {
        resolution.multiple = mGraphicsAdvice.resolutionValue;
    } else if (resolution.mode == 2) {
        resolution.height = mGraphicsAdvice.resolutionValue;
    }
    Port_StoreResolutionSettings(&resolution);
    resolution = Port_GetResolutionSettings();
    resolution.upscale = 2;
    Port_StoreResolutionSettings(&resolution);

    ApplyMsaa(mGraphicsAdvice.samples);
    mSettings->interpolate = mGraphicsAdvice.smoothMotion;
    mDirty = true;

    const std::string description = DescribeGraphicsRecommendation(mGpuInfo, mGraphicsAdvice);
    KIT_LOG_INFO("Graphics for this computer: {}", description);
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    std::fprintf(stderr, "[graphics] for this computer: %s (graphics memory %.1f GB, system %.1f GB)\n",
                 description.c_str(), static_cast<double>(mGpuInfo.videoMemory) / kGiB,
                 static_cast<double>(mGpuInfo.installedMemory) / kGiB);
    CVarSave();
}

} // namespace Port::Launcher
