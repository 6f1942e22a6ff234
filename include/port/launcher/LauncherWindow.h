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
#include "port/enhancements/EnhancementSettings.h"
#include "port/launcher/GraphicsRecommendation.h"
#include "port/launcher/LauncherSettings.h"
#include "port/save_codec/ProgressPatcher.h"
#include "port/save_editor/SaveEditor.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct ResolutionSettings;
struct SDL_Window;
struct SDL_Gamepad;
struct SDL_Joystick;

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
// Tests only: the handheld layout on or off whatever the environment says; nullopt reads it again.
void SetHandheldModeForTests(std::optional<bool> handheld);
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
// The design size of a font of the set (13, 11, 16, 20 or 32); the size it was added with for any
// other font; 0 for none.
float FontDesignSize(const ImFont* font);
// The index of the entry FontForScale takes for a wanted pixel height; -1 for no scales.
int FontEntryForPixelSize(const std::vector<float>& ascendingScales, float pixelSize);
// Tests only: forgets the set, the font file's bytes and the system language.
void ResetFontsForTests();
// The fonts chosen for the current frame; they outlive the launcher window and keep the last choice.
LauncherFonts& CurrentFonts();

// The entry whose scale s is nearest the target in ratio, smallest |ln(s / target)|; of two equally
// near the smaller scale. The scales ascend; -1 for none.
int ChooseFontEntry(const std::vector<float>& ascendingScales, float target);

// No launcher text is drawn smaller than this many pixels, however small the window: at 800 x 600
// the 11-unit small font would be 8 pixels high.
inline constexpr float kSmallestTextPixels = 11.0f;
// The size in points a font of that design size draws at for a scale and pixel density.
float LauncherTextSize(float designSize, float scale, float pixelScale);

// The launcher's colours, 0xRRGGBB.
namespace Palette {
inline constexpr std::uint32_t kText = 0xE6E9EE;
inline constexpr std::uint32_t kDimText = 0x8B95A3;
inline constexpr std::uint32_t kPanel = 0x1A1F27;
inline constexpr std::uint32_t kChip = 0x2A313C;
inline constexpr std::uint32_t kChipHovered = 0x353D4A;
inline constexpr std::uint32_t kSelected = 0x23406B;
inline constexpr std::uint32_t kOk = 0x2EA043;
inline constexpr std::uint32_t kOkHovered = 0x37B24D;
inline constexpr std::uint32_t kOkPressed = 0x268A39;
inline constexpr std::uint32_t kError = 0xE5484D;
inline constexpr std::uint32_t kFocusRing = 0xF0B429;
} // namespace Palette

// How much of a disabled control's colour shows (the library's default is 0.6).
inline constexpr float kDisabledAlpha = 0.4f;
// PLAY's colours: green with white text and a white rim when the game can start, else a plain grey
// chip with dim text and no rim.
struct PlayLook {
    std::uint32_t button;
    std::uint32_t hovered;
    std::uint32_t pressed;
    std::uint32_t text;
    float borderAlpha;
};
PlayLook PlayButtonLook(bool enabled);

// 0xRRGGBB as an opaque GUI colour.
ImVec4 Colour(std::uint32_t rgb);
ImU32 PackedColour(std::uint32_t rgb);

// ---- Frame geometry --------------------------------------------------------------------------------

// The design area of width x height scaled uniformly into the viewport and centred in it.
struct FrameGeometry {
    float scale = 1.0f;
    ImVec2 origin{0.0f, 0.0f};
};
FrameGeometry ComputeFrameGeometry(ImVec2 viewportPos, ImVec2 viewportSize, float width, float height);

// The first SDL window (the application window); null when there is none.
SDL_Window* MainWindowHandle();

// ---- Widgets' helpers ------------------------------------------------------------------------------

// The file-name part of a path, "-" for an empty path.
std::string FileNameOrDash(const std::string& path);
// A tooltip with the text wrapped to the window: shown for the keyboard's focus it sits beside the
// control, and a long line would run past the window's edge.
void ShowTooltip(const std::string& text);

// The native open-file dialog's filters: a name and ";"-separated extensions, two to a list.
struct DialogFilter {
    const char* name;
    const char* pattern;
};
using DialogFilters = std::pair<DialogFilter, DialogFilter>;
extern const DialogFilters kConsoleRomFilters;
extern const DialogFilters kCartridgeSaveFilters;
extern const DialogFilters kHandheldRomFilters;
extern const DialogFilters kHandheldSaveFilters;

// What the chosen path of a dialog is for.
enum class DialogPurpose : std::uint8_t { StorePath = 0, ImportSave = 1 };
// Asks for one file for the setting; ignored while another request waits. The answer arrives in a
// later frame's poll. The default folder is that of the setting's value, else of the fallback.
void OpenFileDialog(std::string* target, const DialogFilters& filters, const std::string& fallback,
                    DialogPurpose purpose);
// The native dialog's completion, on a thread of the dialog's choosing: a cancel (empty list) and a
// failure (no list) alike leave the chosen path empty.
void OnFileDialogResult(void* userdata, const char* const* files, int filter);
// What the launcher's notice line says when the system has no file chooser to show for the setting
// `target` of `settings`: the other way to give that file, where there is one; one line.
std::string NoFileChooserNotice(const LauncherSettings& settings, const std::string* target, DialogPurpose purpose);
// Drops a waiting request: its answer is not wanted any more (the launcher window that asked ends).
void ForgetFileDialogRequest();
// Tests only: what shows the dialog (null: SDL's).
using FileDialogShower = void (*)(const DialogFilters& filters, const std::string& defaultLocation);
void SetFileDialogShowerForTests(FileDialogShower shower);

// The handheld navigation's choice of the next focus among the previous frame's items, for a
// direction (x wins when both are set); the focus itself when nothing lies ahead.
struct NavRect {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};
int NavNextFocus(const std::vector<NavRect>& rects, int focus, int dirX, int dirY);
// Tests only: the monotonic clock of the navigation's repeat, in nanoseconds (null: SDL's).
using NavClock = std::int64_t (*)();
void SetNavClockForTests(NavClock clock);

// ---- Bottom bar and language menu helpers ----------------------------------------------------------

// "Save: " and the save's file name, cut to 27 characters and "..." beyond 30 (characters, not bytes).
std::string SaveLineText(const std::string& savePath);
// The renderer after the chosen one in the offered list, wrapping; the first for one not listed.
int NextRenderer(const std::vector<int>& offered, int chosen);
// "DX11", "OpenGL", "Metal", "Vulkan" for 1 to 4, "?" otherwise.
const char* RendererName(int id);
// The seven built-in translations in menu order, and whether a code is one of them.
extern const char* const kBuiltInTranslations[7];
bool IsBuiltInTranslation(const std::string& code);
// The language button's text (without its "##language" part): the language ROM's language, an
// unknown ROM, a built-in translation or English.
std::string LanguageButtonText(const std::string& romCode, const std::string& languageRom,
                               const std::string& textLanguage);
// One item of the language menu: its label (with a hidden "##" part for ROMs), its tick, and the code
// or path it chooses.
struct LanguageMenuItem {
    enum Kind { English, Translation, Rom, Load } kind;
    std::string label;
    bool ticked = false;
    std::string value;
};
using LanguageRoms = std::vector<std::pair<std::string, std::string>>;
// English, the seven translations, the language images found (English ones left out: that is the
// game's ROM) and the last item, which loads or changes a language ROM.
std::vector<LanguageMenuItem> LanguageMenuItems(const LauncherSettings& settings, const std::string& romCode,
                                                const LanguageRoms& roms);
// What choosing the item does to the settings; the last item opens the file dialog.
void ChooseLanguageMenuItem(const LanguageMenuItem& item, LauncherSettings& settings);

// ---- Handheld home screen helpers --------------------------------------------------------------------

// "Save: " and the save's file name; beyond 40 bytes its first 37, never a character cut in half,
// and "...".
std::string HandheldSaveLine(const std::string& savePath);
// "Cartlink · n on" for the enabled slots with a ROM, "Cartlink · off" for none.
std::string CartlinkTileLabel(const LauncherSettings& settings);
// The label of one of the resolution choices the Graphics page offers, "Custom" for any other.
std::string ResolutionSummaryLabel(const ResolutionSettings& resolution);
// "Play in 3s  ·  Tap to cancel", the seconds left rounded up.
std::string CountdownText(double remaining);
// "Screen 4:3  ·  <resolution>  ·  Smooth motion off".
std::string HomeSummaryLine(int aspect, const ResolutionSettings& resolution, bool interpolate);

// ---- Files & help page helpers ------------------------------------------------------------------------

// One status line of the setup section: its dot's colour and its text.
struct SetupStatusLine {
    std::uint32_t colour;
    std::string text;
};
inline constexpr std::uint32_t kNoticeColour = 0xE0A030;
// The ROM line, the first three errors and notices, then how many more, or the ready line.
std::vector<SetupStatusLine> SetupStatusLines(const LauncherSettings& settings, const std::string& romCheck,
                                              const std::vector<std::string>& errors,
                                              const std::vector<std::string>& notices);
// "just now" under a minute (or in the future), else minutes, hours or days ago.
std::string SaveAgeText(long long seconds);
// The save's file name, then "  ·  not created yet" or its size in KB and age.
std::string SaveFileLine(const std::string& savePath);
// What the save's ".backups" folder holds.
std::string SaveCopiesLine(const std::string& savePath);
// "file://" and the absolute path, bytes other than letters, digits and "/:-._~" as %XX.
std::string FolderUrl(const std::string& path);
// Where the page's notice line goes: its usual place near the card's bottom, or lower, in a row of its
// own, when the columns reach further down (the card then grows to hold it).
float FilesNoticeTop(float top, float height, float contentBottom);
// Shows a folder (made when missing) in the system's file browser, else tells where it is.
void OpenFolder(const std::string& path);
// "<version> (<system>/<processor>, <compiler> <version>)" of this build.
std::string BuildText();

// ---- Cartlink card helpers ----------------------------------------------------------------------------

// What a card shows of its ROM and save, read again at every draw.
struct CartlinkCardInfo {
    std::string edition;
    std::string title;
    std::string trainer;
    std::string trainerId;
    // The header's region letter (second generation only, else 0) and destination byte.
    char region = 0;
    int destination = 0;
    // The ROM's first 336 bytes could be read.
    bool headerRead = false;
};
CartlinkCardInfo InspectCartlinkCard(const std::string& romPath, const std::string& savePath);
// The cartridge pictures of the last eight ROM files, by exact path, decoded again when the file's
// size or modification time changes (a new entry rolls whether it shows in shiny colours).
struct LumoCoverPicture;
const LumoCoverPicture& CachedCartridgePicture(const std::string& romPath);
// Tests only: what decodes a picture (null: the cartridge's own decoder), and the cache, the shiny
// switch and the generator forgotten.
using PictureDecoder = bool (*)(std::span<const std::uint8_t> rom, LumoCoverPicture& picture, bool shiny);
void SetPictureDecoderForTests(PictureDecoder decoder);
void ResetCartridgePicturesForTests();
// Screen pixels per picture pixel: the picture fitted to 102 x 82 units, whole from 2 on.
float PictureMagnification(int width, int height, float screenFactor);
// The animation's tick to show at a GUI time: -1 for the still picture, which shows for 120 ticks
// before each run of the animation.
int PictureAnimationTick(double seconds, int totalTicks);
// A handheld save's trainer name as UTF-8: at most 11 bytes, ending at 0x00 or 0x50.
std::string DecodeLumoName(const std::vector<std::uint8_t>& save, std::size_t offset);
// The save's file name, beyond 18 characters its first 15 and "...".
std::string CardSaveName(const std::string& savePath);
// The dot beside a card's title: the warning colour for a file that is no known cartridge, else
// the ok colour when the slot is on and the dim one when it is off.
std::uint32_t CardDotColour(bool enabled, const CartlinkCardInfo& info);

// ---- The save editor as the launcher drives it -------------------------------------------------------

// The program's one editor (SaveEditor::Global), or what a test puts in its place.
class EditorLink {
  public:
    virtual ~EditorLink() = default;
    virtual bool IsOpen() = 0;
    virtual void DrawIn(const SaveEditorHost& host, ImVec2 topLeft, ImVec2 bottomRight) = 0;
    // A back press: true when the editor was open.
    virtual bool Back() = 0;
    // Opens the editor on the chosen slot's handheld save, with the game's flash save beside it.
    virtual bool OpenLumoSave(const std::string& flashPath, const std::vector<LumoEditorSlot>& slots, int chosen,
                              std::string& error) = 0;
};
EditorLink& Editor();
// Tests only: the editor the launcher drives (null: the program's own).
void SetEditorForTests(EditorLink* editor);

// ---- The window ------------------------------------------------------------------------------------

// The desktop pages; the first whose condition holds is drawn.
enum class DesktopPage {
    Editor,
    FilesHelp,
    Progress,
    Cheats,
    Controls,
    Enhancements,
    Graphics,
    Sound,
    Cards
};

class LauncherWindow : public Kit::GuiWindow {
  public:
    // The pointed-to values belong to the run loop and outlive the window.
    LauncherWindow(LauncherSettings* settings, bool* startRequested, bool* quitRequested,
                   bool* restartRequested, Orro::Orro3dGui* gui, std::shared_ptr<Kit::Window> appWindow);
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
    // The launcher's notice line under the pages: a repaired settings file, a missing file chooser.
    const std::string& Notice() const { return mNotice; }
    // The handheld layout's page number (0 the home screen) and the focused item's index (-1 none).
    int CurrentPage() const { return mPage; }
    int FocusedItem() const { return mNavFocus; }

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

    // Widgets, in design units (Snap for positions, mScale for sizes); each takes part in the
    // handheld navigation.
    bool Button(const char* label, ImFont* font, float x, float y, float w, float h);
    // A page's Done button: activated by itself or by this frame's Escape (desktop layout), which
    // it takes so that no other Done sees it.
    bool DoneButton(const char* label, ImFont* font, float x, float y, float w, float h);
    // The desktop layout's keyboard navigation: the library's own focus, drawn as the launcher's
    // focus ring, with Tab, the arrows, Space and Enter; whether a control shows that focus now.
    void EnableKeyboardNavigation();
    bool KeyboardFocusShown() const;
    // Gives the keyboard focus to the first enabled control drawn after this call in the frame, when
    // the launcher has the focus and its ring shows: the control that had it is gone (Escape cleared
    // it, a Done closed its page) or a page just opened, and Tab, Space and Enter go on from there.
    void FocusFirstControl();
    bool ColorButton(const char* label, std::uint32_t normal, std::uint32_t hovered, float x, float y,
                     float w, float h);
    bool Checkbox(const char* label, bool& value, float x, float y);
    void Label(const char* text, ImFont* font, std::uint32_t colour, float x, float y);
    // Wrapped at wrap units; the height drawn, in design units.
    float TextBlock(const char* text, ImFont* font, std::uint32_t colour, float x, float y, float wrap);
    void ConsoleLogo(float x, float y, float w, float h);
    // The item drawn last as a navigable item: true for its activation this frame (handheld only).
    bool NavItem();
    // The pixel size a font draws at: its design size times mScale; the current size for none.
    float ScaledFontSize(ImFont* font) const;
    // The language label, button, dot and menu of the bottom bar.
    void LanguageMenu();

    // Parts drawn by the pages' own files.
    bool PollFileDialog();
    void NavStep();
    void NavFinish();
    bool LanguagePromptNeeded();
    void DrawLanguagePrompt();
    void DrawHandheld();
    void ToolButtons();
    // The handheld layout's page p, with its open flag alone set (Files & help's is left alone) and
    // the focus dropped.
    void SwitchPage(int page);
    // The countdown to automatic play, decided on the first handheld frame.
    void DecideAutoPlay();
    void HomeScreen();
    void LanguagePage();
    void EditorPanel(float x, float top, float width, float height);
    void FilesHelpPage(float top, float width, float height);
    void RunSetupCheck();
    void SectionHeader(const char* label, float x, float y, float width);
    void ProgressPage(float top, float width);
    void CheatsPage(float top, float width);
    void ControlsPage(float top, float width);
    // The players page's binding capture and unknown-pad set-up: each frame's input step and the
    // overlay drawn over the page.
    void CaptureStep();
    void CaptureOverlay(float top, float width);
    void StartPadSetup(std::uint32_t padId, const std::string& name, const std::string& guid);
    void PadSetupInputStep();
    // Records the current step's answer (empty skips it); finishes after the last step.
    void AdvancePadSetup(const std::string& token);
    void EndPadSetup();
    void PadSetupOverlay(float top, float width);
    // The veil of alpha over the page below its header and a box of w x h units at the y given,
    // centred and outlined in the player's colour; the box's left x.
    float PageVeilAndBox(float top, float width, unsigned alpha, float w, float h, float y);
    void EnhancementsPage(float top, float width);
    void GraphicsPage(float top, float width);
    void SoundPage(float top, float width);
    void CartlinkCard(int slot, float x, float y, float width);
    // The cartridge drawing with the edition's picture, its top-left corner at (x, y), 128 wide.
    void DrawCartridgePicture(const std::string& rom, const std::string& edition, float fade, float x, float y);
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

    // Handheld navigation.
    std::vector<NavRect> mNavRects;
    std::vector<NavRect> mNavPrevRects;
    int mNavFocus = -1;
    int mNavDefault = 0;
    bool mNavReset = false;
    bool mNavActivate = false;
    bool mNavBack = false;
    // True at start: a button held when the launcher opens gives no press.
    bool mNavActivateHeld = true;
    bool mNavBackHeld = true;
    int mNavLastDirX = 0;
    int mNavLastDirY = 0;
    std::int64_t mNavRepeatAt = 0;
    // The gamepads the navigation opened itself; closed with the window.
    std::vector<SDL_Gamepad*> mNavPads;
    // The home screen's automatic play: -1 none, 0 cancelled, else when it starts.
    double mAutoPlayDeadline = -1.0;
    // The language images beside the game's ROM, refreshed when the language menu opens.
    LanguageRoms mLanguageRoms;
    // The cheats page's code texts are loaded; cleared when they must be read again.
    bool mCheatCodesLoaded = false;
    // The code texts of Cartlink slots 1 to 4 as the cheats page edits them.
    char mCheatCodes[4][512] = {};
    // The progress page's record is read; cleared when it must be read again.
    bool mProgressLoaded = false;
    // The Files & help page's setup check has run, and what it found; discarded to run it again.
    bool mSetupChecked = false;
    std::vector<std::string> mSetupErrors;
    std::vector<std::string> mSetupNotices;
    std::string mRomCheckText;
    // The page's one notice line, the result of its last action; where the last frame drew it and
    // where its two columns ended.
    std::string mFilesNotice;
    float mFilesNoticeTop = 0.0f;
    float mFilesColumnsBottom = 0.0f;
    // The language prompt: -1 undecided, 0 none, 1 the question, 2 the closing note; its kind and
    // the language in use while it asked.
    int mLanguagePromptState = -1;
    int mLanguagePromptKind = 0;
    std::string mLanguagePromptFrom;
    // Whether the console picture's texture load was tried in this window.
    bool mLogoTried = false;
    // The launcher's notice line; empty for none.
    std::string mNotice;
    void DrawNotice();
    // A failed save of the settings file goes on the notice line, and leaves it when a save works.
    void NoteSettingsSave();
    std::string mSettingsSaveError;
    // This frame's Escape for a page's Done (desktop layout); a popup open in the last frame takes
    // Escape for itself.
    bool mEscapeDone = false;
    bool mPopupOpenLastFrame = false;
    // The keyboard focus goes to the first control of the next frame's view; the view drawn last.
    bool mFocusFirstControl = false;
    DesktopPage mShownPage = DesktopPage::Cards;
    // The library's keyboard navigation as it was before the launcher turned it on.
    std::optional<bool> mKeyboardNavBefore;

    // Shared with the pages.
    int mCaptureIndex = -1;
    // The players page: its player, the capture's replaced binding and whether it saw no input
    // held, the unknown pad being set up and the last set-up's message.
    int mSelectedPlayer = 0;
    std::string mCaptureReplaceId;
    bool mCaptureArmed = false;
    struct JoystickCloser {
        void operator()(SDL_Joystick* joystick) const;
    };
    std::unique_ptr<SDL_Joystick, JoystickCloser> mSetupJoystick;
    std::string mSetupPadName;
    std::string mSetupPadGuid;
    int mSetupStep = 0;
    bool mSetupReleased = false;
    std::vector<std::int16_t> mSetupAxisRest;
    std::string mSetupMapping;
    std::string mPadStatus;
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

    // The progress, sound and graphics pages' own parts and state.
    // The 366-unit card with its title, subtitle and the rule under them.
    void PageCard(float top, float width, const char* title, const char* subtitle, float subtitleX);
    // A combo box at a design point, 26 units high in the pages' colours; PopComboStyle after it.
    void PushComboStyle(float x, float y, float width);
    void PopComboStyle();
    // A row of mutually exclusive buttons under the id; the index activated this frame, else -1.
    int ChoiceStrip(const char* id, const std::vector<const char*>& labels, int selected, float x, float y,
                    float w);
    void RoundProgressEditor(int round, float x, float y, float width);
    void VolumeRow(const char* label, const char* key, const char* description);
    int ChoiceRow(const char* label, const char* description, const char* id,
                  const std::vector<const char*>& options, int selected, float optionWidth);
    // The resolution choice stored by the page's rule, then the preset's smooth scaling and the rest.
    void ApplyGraphicsPreset(int mode, int value, int msaa, bool smoothMotion);
    void ChooseResolutionEntry(int index);
    void ResolutionCombo(float y);
    ProgressPatcher mProgressPatcher;
    ProgressValues mProgress;
    ProgressValues mProgressSaved;
    bool mProgressReady = false;
    std::string mProgressNotice;
    bool mSoundChanged = false;
    float mSoundLeftY = 0.0f;
    float mSoundRightY = 0.0f;
    int mGraphicsTab = 0;
    bool mGraphicsTabFromEnv = false;
    // The enhancements page: its tab (0..3), whether PORT_LAUNCHER_ENHANCEMENTS_PAGE was applied,
    // and whether the continues-glitch confirmation stands in for the tabs.
    int mEnhancementsTab = 0;
    bool mEnhancementsTabFromEnv = false;
    bool mContinueGlitchConfirm = false;
    // An on/off row of the enhancements page at mEnhancementsY: the index clicked (0 On, 1 Off) or
    // -1; the row position moves on by the tab's step.
    int EnhancementRow(const char* label, const char* id, const char* description, bool on);
    float mEnhancementsY = 0.0f;
    // One Stat Exp bound of a side at row y: whether its preset or custom value changed.
    bool StatExpBoundField(const char* id, StatExpBound& bound, int side, bool minimum, float y);
    void StatExpTab(float top);
    int mResolutionComboFrames = 0;

  private:
    // Which test switches have acted in this window.
    bool mOpenedGraphics = false;
    bool mOpenedSound = false;
    bool mOpenedEnhancements = false;
    bool mOpenedCheats = false;
    bool mOpenedSaveEditor = false;
    bool mOpenedTools = false;
};

} // namespace Port::Launcher
