// The launcher's Graphics page: window or fullscreen (the picture's shape in handheld mode), the
// internal resolution, scaling, anti-aliasing, VSync, smooth motion and frame skipping with two
// presets, and on a second tab the translations' font. Every control writes its setting in the
// frame it is used; the resolution and anti-aliasing reach the renderer at once.
//
// Sections: rows and strips; the resolution control; the page; the presets.

#include "port/launcher/LauncherPageRules.h"
#include "port/launcher/LauncherWindow.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/Orro3dWindow.h"
#include "port/FrameDrawing.h"
#include "port/Resolution.h"
#include "port/engine/EngineStartup.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Port::Launcher {

namespace {

// Distance between the rows of the Picture tab. The first row sits at top + 58 and six steps
// follow, so the seventh starts at top + 58 + 6 * 37 = top + 280. The preset block below uses
// fixed offsets from top + 318, so a larger step or another row means moving that block too.
constexpr float kRowStep = 37.0f;

// Walks from the window to its context to the stored configuration and gives null as soon as one
// link is missing. Callers have to test the result: the Display row then shows Windowed and
// ignores a click.
std::shared_ptr<Kit::Config> GameWindowConfig() {
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    const std::shared_ptr<Kit::Context> context = window ? window->GetContext() : nullptr;
    return context ? context->GetChildren().Get<Kit::Config>() : nullptr;
}

// The lines of the display that shows the launcher's window, 0 when unknown.
int DisplayLines() {
    SDL_Window* first = MainWindowHandle();
    if (first == nullptr) {
        return 0;
    }
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(first));
    if (mode == nullptr) {
        return 0;
    }
    // The display mode gives its height in window units, and the density turns that into pixels:
    // 1080 units at a density of 2.0 are 2160 lines. The floor of 1 keeps a density reported as 0
    // from turning a known display into 0 lines, which means unknown here.
    const float density = std::max(mode->pixel_density, 1.0f);
    return static_cast<int>(std::lround(static_cast<float>(mode->h) * density));
}

// A negative index stands for settings that match no list entry. It has to be caught before
// ResolutionEntryAt, which would be asked for an entry outside the list.
std::string EntryLabel(int index) {
    if (index < 0) {
        return "Custom";
    }
    const ResolutionEntry entry = ResolutionEntryAt(index);
    return Port_ResolutionLabel(entry.mode, entry.value);
}

// The console variables the page writes, to save the settings file only in a frame that changed one:
// saving writes and syncs the whole file.
std::array<int, 8> GraphicsVariables() {
    const ResolutionSettings resolution = Port_GetResolutionSettings();
    return {resolution.mode,
            resolution.multiple,
            resolution.height,
            resolution.upscale,
            CVarGetInteger("gMSAAValue", 1),
            CVarGetInteger("gVsyncEnabled", 1),
            CVarGetInteger("gPort.FrameSkip", 1),
            CVarGetInteger("gPort.TextFont", 0)};
}

// Takes its snapshot when it is constructed and compares when it goes out of scope, so it must be
// declared ahead of the controls. Because the destructor does the work, the early return of the
// Font tab saves as well. Copying is disabled, since each copy would run its own comparison and
// could save a second time.
struct SaveIfChanged {
    const std::array<int, 8> before = GraphicsVariables();
    SaveIfChanged() = default;
    SaveIfChanged(const SaveIfChanged&) = delete;
    SaveIfChanged& operator=(const SaveIfChanged&) = delete;
    ~SaveIfChanged() {
        if (GraphicsVariables() != before) {
            CVarSave();
        }
    }
};

// Once per process: PORT_LAUNCHER_OPEN_RESOLUTION opens the list on the control's second frame.
bool sResolutionOpened = false;

} // namespace

// ---- The resolution control --------------------------------------------------------------------------

void LauncherWindow::ChooseResolutionEntry(int index) {
    const ResolutionSettings current = Port_GetResolutionSettings();
    if (index == ResolutionEntryIndex(current)) {
        return;
    }
    const ResolutionSettings chosen = ChooseResolution(current, ResolutionEntryAt(index));
    Port_StoreResolutionSettings(&chosen);
}

// Draws one of two controls over the same 268 units starting at x = 206: a stepper with two
// buttons in handheld mode, otherwise a drop-down list that also steps with left and right while
// it is closed. Both change the setting through ChooseResolutionEntry.
void LauncherWindow::ResolutionCombo(float y) {
    const int current = ResolutionEntryIndex(Port_GetResolutionSettings());
    const LauncherFonts& fonts = CurrentFonts();

    if (HandheldMode()) {
        // The test current > 0 makes this button do nothing on entry 0 and also on custom
        // settings, whose index is negative.
        if (Button("<##res", nullptr, 206.0f, y, 34.0f, 26.0f) && current > 0) {
            ChooseResolutionEntry(current - 1);
        }
        if (Button(">##res", nullptr, 440.0f, y, 34.0f, 26.0f)) {
            // From custom settings the first step lands on entry 0. From a listed entry it goes
            // one further, held at kResolutionEntryCount - 1.
            ChooseResolutionEntry(current < 0 ? 0 : std::min(current + 1, kResolutionEntryCount - 1));
        }
        ImGui::GetWindowDrawList()->AddRectFilled(Snap(246.0f, y), Snap(434.0f, y + 26.0f),
                                                  PackedColour(Palette::kChip), 5.0f * mScale);
        // Read again rather than taken from current, because one of the two buttons may have just
        // changed it. The label then shows the new entry in the same frame.
        const std::string label = EntryLabel(ResolutionEntryIndex(Port_GetResolutionSettings()));
        ImFont* font = fonts.text != nullptr ? fonts.text : ImGui::GetFont();
        // The font measures in scaled pixels while Label takes page units, hence the division by
        // mScale. A text 100 units wide starts at 206 + (268 - 100) / 2 = 290, which centres it at
        // 340, the middle of the control.
        const float textWidth = font->CalcTextSizeA(ScaledFontSize(fonts.text), FLT_MAX, 0.0f, label.c_str()).x / mScale;
        Label(label.c_str(), fonts.text, Palette::kText, 206.0f + (268.0f - textWidth) / 2.0f, y + 5.0f);
        return;
    }

    PushComboStyle(206.0f, y, 268.0f);

    // Counts the frames in which the drop-down form is drawn; the handheld form returns before
    // reaching this.
    ++mResolutionComboFrames;
    if (mResolutionComboFrames == 2 && !sResolutionOpened && std::getenv("PORT_LAUNCHER_OPEN_RESOLUTION") != nullptr) {
        sResolutionOpened = true;
        // ImGui derives a combo's popup ID from the combo's own ID in this way, so the two strings
        // here must match the BeginCombo call below. With a different label the popup opened would
        // not be the list.
        ImGui::OpenPopupEx(ImHashStr("##ComboPopup", 0, ImGui::GetID("##internalres")));
    }
    const std::string preview = EntryLabel(current);
    if (ImGui::BeginCombo("##internalres", preview.c_str(), ImGuiComboFlags_HeightLarge)) {
        for (int i = 0; i < kResolutionEntryCount; ++i) {
            // Separators go in front of entries 1 and 7, splitting the list into three groups. The
            // numbers are tied to the order of the entries behind ResolutionEntryAt and must
            // follow any change to it.
            if (i == 1 || i == 7) {
                ImGui::Separator();
            }
            const std::string label = EntryLabel(i);
            const std::size_t blank = label.find(' ');
            // The label is split at its first space: the head becomes the selectable text and the
            // rest is drawn dimmed at the right edge. Without a space, blank is npos, the head is
            // the whole label and no tail is drawn.
            const std::string head = label.substr(0, blank);
            // Heads of different entries may be equal, and ImGui builds the item's ID from that
            // text. The pushed index keeps the IDs apart.
            ImGui::PushID(i);
            if (ImGui::Selectable(head.c_str(), i == current)) {
                ChooseResolutionEntry(i);
            }
            if (i == current) {
                ImGui::SetItemDefaultFocus();
            }
            if (blank != std::string::npos) {
                const std::string tail = label.substr(blank + 1);
                // The rectangle is that of the selectable just submitted, so no other item may
                // come between them. The tail is added through the draw list and creates no item
                // of its own.
                const float right = ImGui::GetItemRectMax().x;
                const float tailWidth = ImGui::CalcTextSize(tail.c_str()).x;
                ImGui::GetWindowDrawList()->AddText(ImVec2(right - tailWidth, ImGui::GetItemRectMin().y),
                                                    PackedColour(Palette::kDimText), tail.c_str());
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    } else if (ImGui::IsItemFocused() && current >= 0) {
        // Reached while the list is closed, since BeginCombo returned false, and the combo has the
        // focus. Holding a key repeats the step. Custom settings are left alone because the branch
        // requires current >= 0.
        if ((ImGui::IsKeyPressed(ImGuiKey_RightArrow, true) || ImGui::IsKeyPressed(ImGuiKey_GamepadDpadRight, true)) &&
            current < kResolutionEntryCount - 1) {
            ChooseResolutionEntry(current + 1);
        } else if ((ImGui::IsKeyPressed(ImGuiKey_LeftArrow, true) ||
                    ImGui::IsKeyPressed(ImGuiKey_GamepadDpadLeft, true)) &&
                   current > 0) {
            ChooseResolutionEntry(current - 1);
        }
    }
    (void)NavItem();
    PopComboStyle();
}

// ---- The page ------------------------------------------------------------------------------------------

void LauncherWindow::GraphicsPage(float top, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // Lives until the function returns, so its comparison sees the changes made by the controls
    // and by the presets.
    const SaveIfChanged save;
    PageCard(top, width, "GRAPHICS", "Changes apply at once and are kept for the next start.", 126.0f);
    if (DoneButton("Done", nullptr, width - 92.0f, top + 9.0f, 94.0f, 26.0f)) {
        mGraphicsOpen = false;
        // Resets the tab so that the next opening starts on Picture. The rest of the page is still
        // drawn in this frame.
        mGraphicsTab = 0;
    }
    // The flag is set before the variable is looked up, so the environment is consulted once per
    // window object and later clicks on the tabs stand. A nonzero number selects Font; text that
    // is not a number counts as 0 and selects Picture.
    if (!mGraphicsTabFromEnv) {
        mGraphicsTabFromEnv = true;
        if (const char* tab = std::getenv("PORT_LAUNCHER_GRAPHICS_TAB")) {
            mGraphicsTab = std::atoi(tab) != 0 ? 1 : 0;
        }
    }
    const char* tabs[2] = {"Picture", "Font"};
    for (int i = 0; i < 2; ++i) {
        const bool chosen = mGraphicsTab == i;
        // Each tab is 84 wide in steps of 90, leaving gaps of 6. The second ends at width - 272 +
        // 90 + 84 = width - 98, again 6 short of the Done button.
        if (ColorButton(tabs[i], chosen ? Palette::kSelected : Palette::kChip,
                        chosen ? Palette::kSelected : Palette::kChipHovered, width - 272.0f + 90.0f * i, top + 9.0f,
                        84.0f, 26.0f)) {
            mGraphicsTab = i;
        }
    }

    float y = top + 58.0f;
    // Captures y by reference, as onOff does, so both follow the row when y is advanced. The
    // advance has to come after a row's caption and control.
    const auto caption = [&](const char* label, const char* description) {
        Label(label, fonts.text, Palette::kText, 30.0f, y + 5.0f);
        TextBlock(description, fonts.small, Palette::kDimText, 576.0f, y + 1.0f, 1000.0f);
    };
    // The strip's index runs against the boolean: 0 is On and 1 is Off. Callers therefore store
    // result == 0, and take a negative result as no choice in this frame.
    const auto onOff = [&](const char* id, bool state) {
        return ChoiceStrip(id, {"On", "Off"}, state ? 0 : 1, 206.0f, y, 64.0f);
    };

    if (mGraphicsTab == 1) {
        caption("Text font", "Letters of the Portuguese, Japanese\nand Korean translations. Pop is a prototype.");
        const int font = ChoiceStrip("textfont", {"Unifont", "Pop"}, CVarGetInteger("gPort.TextFont", 0) == 1 ? 1 : 0,
                                     206.0f, y, 84.0f);
        if (font >= 0) {
            CVarSetInteger("gPort.TextFont", font);
        }
        return;
    }

    // Display, or the picture's shape in handheld mode.
    if (!HandheldMode()) {
        caption("Display", "Fullscreen is borderless;\nF11 switches in-game.");
        const std::shared_ptr<Kit::Config> config = GameWindowConfig();
        const bool fullscreen = config && config->GetBool("Window.Fullscreen.Enabled", false);
        const int display = ChoiceStrip("display", {"Windowed", "Fullscreen"}, fullscreen ? 1 : 0, 206.0f, y, 96.0f);
        // The comparison with the present state keeps a click on the active choice from writing
        // the configuration file. This setting is saved here at once, as SaveIfChanged does not
        // watch it.
        if (display >= 0 && (display == 1) != fullscreen && config) {
            config->SetBool("Window.Fullscreen.Enabled", display == 1);
            config->Save();
        }
    } else {
        caption("Screen", mSettings->aspect == 1 ? "16:9: 3D scenes show more at the sides."
                                                 : "4:3: the Vantix's picture shape.");
        const int aspect = ChoiceStrip("aspect", {"4:3", "16:9"}, mSettings->aspect == 1 ? 1 : 0, 206.0f, y, 64.0f);
        if (aspect >= 0 && aspect != (mSettings->aspect == 1 ? 1 : 0)) {
            mSettings->aspect = aspect;
            mDirty = true;
        }
    }
    y += kRowStep;

    // Internal resolution.
    {
        int pictureWidth = 0;
        int pictureHeight = 0;
        Port_GetGamePictureSize(&pictureWidth, &pictureHeight);
        // Built before ResolutionCombo runs, so after a change the description catches up in the
        // next frame.
        const std::string description =
            ResolutionDescription(Port_GetResolutionSettings(), DisplayLines(), pictureWidth, pictureHeight);
        caption("Internal resolution", description.c_str());
        ResolutionCombo(y);
    }
    y += kRowStep;

    // Scaling.
    {
        // Fetched after ResolutionCombo, so switching to or from Match window enables or disables
        // this strip in the same frame.
        const ResolutionSettings resolution = Port_GetResolutionSettings();
        const bool matchWindow = resolution.mode == 0;
        caption("Scaling", matchWindow ? "Not used: the picture already\nmatches the window."
                                       : "How the picture is stretched to the window.\nInteger: largest whole "
                                         "multiple, black borders.");
        ImGui::BeginDisabled(matchWindow);
        // While the picture matches the window the strip shows Smooth, whatever upscale holds. The
        // stored value is left untouched and appears again once another resolution is chosen.
        const int scaling =
            ChoiceStrip("scaling", {"Integer", "Sharp", "Smooth"}, matchWindow ? 2 : resolution.upscale, 206.0f, y, 84.0f);
        ImGui::EndDisabled();
        if (scaling >= 0 && !matchWindow) {
            // The store takes the complete settings, so a copy is changed in one field and handed
            // back whole.
            ResolutionSettings changed = resolution;
            changed.upscale = scaling;
            Port_StoreResolutionSettings(&changed);
        }
    }
    y += kRowStep;

    // Anti-aliasing.
    {
        caption("Anti-aliasing", "Smooths jagged edges.\nCosts speed on weak chips.");
        const int msaa = CVarGetInteger("gMSAAValue", 1);
        // Turns a sample count into a strip position: 8 gives 3, 4 gives 2, 2 gives 1. Any other
        // stored value, such as 3, is shown as Off.
        const int shown = msaa == 8 ? 3 : (msaa == 4 ? 2 : (msaa == 2 ? 1 : 0));
        const int chosen = ChoiceStrip("msaa", {"Off", "2x", "4x", "8x"}, shown, 206.0f, y, 64.0f);
        if (chosen >= 0) {
            // The reverse mapping: positions 0 to 3 become 1, 2, 4 and 8 samples, so Off means one
            // sample.
            ApplyMsaa(1 << chosen);
        }
    }
    y += kRowStep;

    caption("VSync", "Stops tearing.");
    const int vsync = onOff("vsync", CVarGetInteger("gVsyncEnabled", 1) != 0);
    if (vsync >= 0) {
        CVarSetInteger("gVsyncEnabled", vsync == 0 ? 1 : 0);
    }
    y += kRowStep;

    caption("Smooth motion", "In-between frames for the 3D scenes the game\ndraws at 30 or 20 per second.");
    const int smooth = onOff("smooth", mSettings->interpolate);
    if (smooth >= 0) {
        mSettings->interpolate = smooth == 0;
        mDirty = true;
    }
    y += kRowStep;

    caption("Keep full speed", "Skips frames rather than\nslowing the game down.");
    const int skip = onOff("skip", CVarGetInteger("gPort.FrameSkip", 1) != 0);
    if (skip >= 0) {
        CVarSetInteger("gPort.FrameSkip", skip == 0 ? 1 : 0);
    }

    // ---- The presets ----
    drawList->AddRectFilled(Snap(16.0f, top + 318.0f), Snap(16.0f + width, top + 319.0f),
                            PackedColour(Palette::kChip));
    Label("Preset:", fonts.text, Palette::kText, 30.0f, top + 332.0f);
    // The adapter is queried once and kept for the tooltip's text. RecommendGraphics makes its own
    // query on each call.
    if (!mGpuProbed) {
        mGpuInfo = QueryGraphicsInfo();
        mGpuProbed = true;
    }
    // Worked out in each frame on this tab, since the fullscreen setting, the window's size and
    // the aspect it depends on can change while the page is open.
    mGraphicsAdvice = RecommendGraphics();
    GraphicsState state;
    // Collected after the rows above have run, so the highlight and the name of the current preset
    // already reflect this frame's clicks. A click on a preset button below comes later and shows
    // in the next frame.
    state.resolution = Port_GetResolutionSettings();
    state.msaa = CVarGetInteger("gMSAAValue", 1);
    state.vsync = CVarGetInteger("gVsyncEnabled", 1) != 0;
    state.frameSkip = CVarGetInteger("gPort.FrameSkip", 1) != 0;
    state.smoothMotion = mSettings->interpolate;
    const bool recommended = IsRecommendedPreset(state, mGraphicsAdvice);
    const bool lowPower = IsLowPowerPreset(state);
    if (ColorButton("Recommended", recommended ? Palette::kSelected : Palette::kChip,
                    recommended ? Palette::kSelected : Palette::kChipHovered, 96.0f, top + 326.0f, 120.0f, 28.0f)) {
        ApplyGraphicsPreset(mGraphicsAdvice.resolutionMode, mGraphicsAdvice.resolutionValue, mGraphicsAdvice.samples,
                            mGraphicsAdvice.smoothMotion);
    }
    if (ImGui::IsItemHovered()) {
        const std::string advice = DescribeGraphicsRecommendation(mGpuInfo, mGraphicsAdvice);
        ShowTooltip("Picked for this computer: " + advice + ".\nVSync and Keep full speed on.");
    }
    if (ColorButton("Low-power", lowPower ? Palette::kSelected : Palette::kChip,
                    lowPower ? Palette::kSelected : Palette::kChipHovered, 222.0f, top + 326.0f, 110.0f, 28.0f)) {
        // Mode 1 with value 2 is twice the native resolution, with one sample and no smooth
        // motion. ApplyGraphicsPreset adds the parts both presets share. The tooltip below and
        // IsLowPowerPreset describe the same set and must change along with it.
        ApplyGraphicsPreset(1, 2, 1, false);
    }
    if (ImGui::IsItemHovered()) {
        ShowTooltip("For integrated graphics such as Intel HD 520: 2x (640 x 480), Smooth scaling,\n"
                    "anti-aliasing and Smooth motion off, VSync and Keep full speed on.");
    }
    const std::string current = std::string("Current: ") + CurrentPresetName(state, mGraphicsAdvice);
    Label(current.c_str(), fonts.small, Palette::kDimText, width - 144.0f, top + 333.0f);
}

// ---- The presets ---------------------------------------------------------------------------------------

void LauncherWindow::ApplyGraphicsPreset(int mode, int value, int msaa, bool smoothMotion) {
    // Writes the whole preset: the caller's resolution, samples and smooth motion, plus the shared
    // values of Smooth scaling, VSync on and frame skipping on. It does not save the console
    // variables itself; on the page SaveIfChanged does that at the end of the frame.
    ResolutionSettings resolution = ChooseResolution(Port_GetResolutionSettings(), ResolutionEntry{mode, value});
    Port_StoreResolutionSettings(&resolution);
    // Read back after the first store, so the scaling is set on the settings as they are now held.
    // Position 2 is Smooth in the page's scaling strip.
    resolution = Port_GetResolutionSettings();
    resolution.upscale = 2;
    Port_StoreResolutionSettings(&resolution);
    ApplyMsaa(msaa);
    CVarSetInteger("gVsyncEnabled", 1);
    CVarSetInteger("gPort.FrameSkip", 1);
    mSettings->interpolate = smoothMotion;
    mDirty = true;
}

} // namespace Port::Launcher
