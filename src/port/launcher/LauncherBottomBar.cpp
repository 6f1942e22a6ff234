// The desktop layout's bar along the bottom: the ROM and its check, the save and its import, the
// language, Debug, the page buttons, the screen shape, the renderer, PLAY and Auto-play, and Enter.
// Sections: texts; the bar.

#include "port/launcher/LauncherWindow.h"

#include "port/enhancements/Enhancements.h"
#include "port/launcher/LauncherPageRules.h"
#include "port/launcher/StartChecks.h"

#include <imgui_internal.h>

#include <algorithm>

namespace Port::Launcher {

// ---- Texts ------------------------------------------------------------------------------------------------

std::string SaveLineText(const std::string& savePath) {
    return ShortenedText("Save: " + FileNameOrDash(savePath), 30);
}

// Steps through the offered ids in order and wraps round: with {1, 2, 3}, 1 gives 2 and 3 gives 1.
// A choice that is not offered goes to the first id, and an empty list keeps the choice.
int NextRenderer(const std::vector<int>& offered, int chosen) {
    if (offered.empty()) {
        return chosen;
    }
    const auto at = std::find(offered.begin(), offered.end(), chosen);
    // The end is tested first, so at + 1 is not formed from an iterator already at the end.
    if (at == offered.end() || at + 1 == offered.end()) {
        return offered.front();
    }
    return *(at + 1);
}

const char* RendererName(int id) {
    // The bar's chip is narrow: the one long name is shortened.
    return id == 1 ? "DX11" : BackendName(id);
}

// ---- The bar ----------------------------------------------------------------------------------------------

namespace {

void Tooltip(const std::string& text) {
    // This asks about the item drawn last, so a call belongs directly after its widget, before
    // anything else is drawn. The flag lets a disabled widget explain itself too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ShowTooltip(text);
    }
}

} // namespace

PlayLook PlayButtonLook(bool enabled) {
    using namespace Palette;
    if (enabled) {
        return {kOk, kOkHovered, kOkPressed, 0xFFFFFF, 0.85f};
    }
    // The same colour for all three states means no reaction to the mouse, and a border alpha of 0
    // hides the border.
    return {kChip, kChip, kChip, kDimText, 0.0f};
}

void LauncherWindow::BottomBar(float width) {
    using namespace Palette;
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    LauncherSettings& settings = *mSettings;

    // Positions in the bar are design units, which Snap turns into screen positions. The bar takes
    // the strip from 440 to 556; of its controls, PLAY and Auto-play are placed from the right
    // edge through width, the rest at fixed x.
    drawList->AddRectFilled(Snap(0.0f, 440.0f), Snap(width, 556.0f), PackedColour(kPanel));
    drawList->AddRectFilled(Snap(0.0f, 440.0f), Snap(width, 441.0f), PackedColour(kChip));
    ConsoleLogo(24.0f, 460.0f, 124.0f, 80.0f);

    // The ROM and its check.
    const std::string romMessage = CheckRom(settings);
    // An empty message from the check means the ROM is usable. This one result picks the title,
    // the status colour and text, and whether PLAY and Enter may start the game.
    const bool romOk = romMessage.empty();
    const std::string title =
        romOk ? "Zantrel Velodra 2 (USA)"
              : (settings.rom.empty() ? "No Velodra 2 ROM" : FileNameOrDash(settings.rom));
    Label(title.c_str(), fonts.button, kText, 168.0f, 462.0f);
    const std::uint32_t statusColour = romOk ? kOk : kError;
    drawList->AddCircleFilled(Snap(406.0f, 473.0f), 4.0f * mScale, PackedColour(statusColour));
    Label(romOk ? "ROM OK" : romMessage.c_str(), fonts.text, statusColour, 414.0f, 466.0f);
    if (Button(settings.rom.empty() ? "Load ROM###rom" : "Change###rom", nullptr, 164.0f, 496.0f, 76.0f,
               26.0f)) {
        OpenFileDialog(&settings.rom, kConsoleRomFilters, std::string(), DialogPurpose::StorePath);
    }

    // The save.
    Label(SaveLineText(settings.save).c_str(), fonts.small, kDimText, 250.0f, 501.0f);
    if (Button("Import save", nullptr, 450.0f, 496.0f, 100.0f, 26.0f)) {
        OpenFileDialog(&settings.save, kCartridgeSaveFilters, settings.save, DialogPurpose::ImportSave);
    }
    Tooltip("Import a raw 128 KiB Velodra 2 cartridge save (FlashRAM). A working copy is saved beside the "
            "launcher; the original is kept.");

    LanguageMenu();

    // Taken before the checkbox is drawn, because the checkbox changes the setting in place.
    // Comparing the two finds the step from on to off, the one that has to clear the cheats and
    // close the two pages.
    const bool wasDebug = settings.debug;
    if (Checkbox("Debug", settings.debug, 164.0f, 528.0f) && wasDebug && !settings.debug) {
        Cheats_ClearAll();
        mCheatCodesLoaded = false;
        mCheatsOpen = false;
        mProgressOpen = false;
        mDirty = true;
    }

    // The page buttons: each opens its page alone, or closes it again. The id stays when the label
    // reads "Players" (as the ROM button's and the renderer chip's do), so the keyboard focus stays.
    const struct {
        const char* label;
        const char* id;
        float x;
        float w;
        // Points at the window's own flag, so the loop below reads and toggles the page through
        // it.
        bool* open;
        // Null for a button without a tooltip.
        const char* tooltip;
    } pages[] = {
        {"Sound", "###sound", 234.0f, 96.0f, &mSoundOpen,
         "Volume of music, sound effects, voices and the Lumetta; mute in the background"},
        {"Graphics", "###graphics", 340.0f, 100.0f, &mGraphicsOpen,
         "Resolution, anti-aliasing, VSync, Smooth motion; a preset for slow graphics chips"},
        {"Controls", "###controls", 450.0f, 100.0f, &mControlsOpen, nullptr},
        {"Enhancements", "###enhancements", 560.0f, 124.0f, &mEnhancementsOpen,
         "Optional additions to the game from veskeltrom-utils (on by default; each can be turned off)"},
    };
    for (const auto& page : pages) {
        const std::string label = std::string(*page.open ? "Players" : page.label) + page.id;
        const bool clicked = Button(label.c_str(), nullptr, page.x, 526.0f, page.w, 26.0f);
        if (page.tooltip != nullptr) {
            Tooltip(page.tooltip);
        }
        if (clicked) {
            // Worked out before the loop clears the flags, since this page's flag is among them.
            // Clicking Sound while Graphics is open gives true, and Sound replaces Graphics;
            // clicking it while Sound is open gives false, and all pages stay closed.
            const bool open = !*page.open;
            // The list also holds the pages without a button in this row. A new page's flag
            // belongs both here and in pageOpen below, or it would stay open beside another page
            // and let Enter start the game from it.
            for (bool* flag : {&mFilesHelpOpen, &mCheatsOpen, &mProgressOpen, &mControlsOpen,
                               &mEnhancementsOpen, &mGraphicsOpen, &mSoundOpen}) {
                *flag = false;
            }
            *page.open = open;
        }
    }

    // The screen shape.
    Label("Screen", fonts.small, kDimText, 700.0f, 531.0f);
    const struct {
        const char* label;
        int aspect;
        float x;
        const char* tooltip;
    } shapes[] = {
        {"4:3", 0, 744.0f, "The Vantix's picture shape"},
        {"16:9", 1, 800.0f, "Widescreen: 3D scenes show more at the sides"},
    };
    for (const auto& shape : shapes) {
        // Read before the click is handled, so the highlight moves to the new shape on the next
        // frame.
        const bool current = settings.aspect == shape.aspect;
        const bool clicked = ColorButton(shape.label, current ? kSelected : kChip,
                                         current ? kSelected : kChipHovered, shape.x, 526.0f, 52.0f, 26.0f);
        Tooltip(shape.tooltip);
        if (clicked) {
            settings.aspect = shape.aspect;
            mDirty = true;
        }
    }

    // The renderer.
    const int inUse = CurrentBackend();
    // The setting is what the user chose and inUse is what draws now. They differ after a change
    // until a restart, or when the chosen one could not be used.
    const bool chosenInUse = settings.renderer == inUse;
    // A stored 0 means that no renderer failed; the first test keeps it from matching a setting of
    // 0.
    const bool chosenFailed = mFailedBackend != 0 && mFailedBackend == settings.renderer;
    const std::string chip = std::string("Renderer: ") + RendererName(settings.renderer) + "###renderer";
    // The chip is highlighted while the choice is not the renderer in use.
    const bool stepped = ColorButton(chip.c_str(), chosenInUse ? kChip : kSelected,
                                     chosenInUse ? kChipHovered : kSelected, 716.0f, 456.0f, 128.0f, 24.0f);
    std::string rendererTip;
    if (chosenFailed) {
        rendererTip = mBackendNotice + "\nThe game uses " + RendererName(inUse) + ".";
    } else {
        rendererTip = "The graphics API the game draws with. A change applies when the game restarts.";
        if (!chosenInUse) {
            rendererTip += std::string("\nNow: ") + RendererName(inUse) + ".";
        }
    }
    Tooltip(rendererTip);
    // A choice that failed gets two lines naming it and the active renderer in place of the
    // Restart button. Stepping to another renderer ends this case, as the failed id then no longer
    // matches.
    if (chosenFailed) {
        Label((std::string(RendererName(settings.renderer)) + " unavailable").c_str(), fonts.small, kDimText,
              716.0f, 483.0f);
        Label((std::string("Active: ") + RendererName(inUse)).c_str(), fonts.small, kDimText, 716.0f, 503.0f);
    } else if (!chosenInUse) {
        if (ColorButton("Restart", kOk, kOkHovered, 716.0f, 486.0f, 128.0f, 24.0f)) {
            *mRestartRequested = true;
        }
        Tooltip(std::string("Restarts Korvane with ") + RendererName(settings.renderer) +
                " (your settings are kept).");
    }
    // Applied after the chip, its tooltip and the Restart button, so all of them show the same
    // choice within a frame; the new one appears on the next.
    if (stepped) {
        settings.renderer = NextRenderer(OfferedBackends(), settings.renderer);
        mDirty = true;
    }

    // PLAY.
    ImGui::BeginDisabled(!romOk);
    // The five colours and two style variables pushed from here on must match the counts popped
    // after the button, or the style would leak into later widgets.
    const PlayLook look = PlayButtonLook(romOk);
    ImGui::PushStyleColor(ImGuiCol_Button, Colour(look.button));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Colour(look.hovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Colour(look.pressed));
    ImGui::PushStyleColor(ImGuiCol_Text, Colour(look.text));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 1.0f, 1.0f, look.borderAlpha));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f * mScale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f * mScale);
    const bool play = Button("PLAY", fonts.large, width - 206.0f, 452.0f, 182.0f, 66.0f);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(5);
    ImGui::EndDisabled();
    // ConfirmStart stands last so that it runs just for a real press with a usable ROM, not on
    // every frame.
    if (play && romOk && ConfirmStart(settings)) {
        *mStartRequested = true;
    }

    Checkbox("Auto-play", settings.autoPlay, width - 158.0f, 526.0f);
    Tooltip("Start the game directly next time (hold Shift while starting to see this launcher)");

    // Enter starts as PLAY does, from the player cards only, and not while the bar is disabled.
    const bool disabled = (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    const bool pageOpen = mFilesHelpOpen || mProgressOpen || mCheatsOpen || mControlsOpen ||
                          mEnhancementsOpen || mGraphicsOpen || mSoundOpen;
    // With repeat on, a held Enter reports again and again. The test of mStartRequested below
    // stops a second confirmation once a start is requested, also when PLAY was clicked in this
    // same frame.
    const bool enter =
        ImGui::IsKeyPressed(ImGuiKey_Enter, true) || ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, true);
    // A control that shows the keyboard focus takes Enter for itself.
    if (enter && romOk && !pageOpen && !disabled && !KeyboardFocusShown() && !*mStartRequested &&
        ConfirmStart(settings)) {
        *mStartRequested = true;
    }
}

} // namespace Port::Launcher
