// The handheld layout's home screen: the ROM card, PLAY, the six tiles, the two switches, the
// graphics summary and the automatic-play countdown. Sections: texts; the countdown's decision; the
// screen.

#include "port/launcher/LauncherWindow.h"

#include "kit/core/Context.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/Enhancements.h"
#include "port/language/Language.h"
#include "port/launcher/StartChecks.h"
#include "port/Resolution.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>

namespace Port::Launcher {

// ---- Texts --------------------------------------------------------------------------------------------

namespace {

// One character on screen but two bytes in UTF-8, so it counts twice wherever a label is measured
// in bytes.
constexpr const char* kDot = "\xC2\xB7";
// Both limits count bytes, not characters. 37 kept bytes plus the three dots give exactly 40
// again, so a shortened line is never longer than the longest whole one.
constexpr std::size_t kSaveLineLimit = 40;
constexpr std::size_t kSaveLineKept = 37;

} // namespace

std::string HandheldSaveLine(const std::string& savePath) {
    std::string line = "Save: " + FileNameOrDash(savePath);
    if (line.size() <= kSaveLineLimit) {
        return line;
    }
    // Back to the start of the character that byte 37 belongs to, so no character is cut in half.
    std::size_t cut = kSaveLineKept;
    // line[cut] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // moves left to the lead byte. With a two-byte character at bytes 36 and 37 the cut goes from
    // 37 to 36, and the result has 39 bytes. A plain letter at byte 37 leaves the cut where it is.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    line.resize(cut);
    return line + "...";
}

// A slot counts only when it is enabled and also has a ROM. Two enabled slots with ROMs and a
// third enabled without one give "2 on".
std::string CartlinkTileLabel(const LauncherSettings& settings) {
    int on = 0;
    for (const CartSlot& cart : settings.carts) {
        on += cart.enabled && !cart.rom.empty() ? 1 : 0;
    }
    return on == 0 ? std::string("Cartlink ") + kDot + " off"
                   : std::string("Cartlink ") + kDot + " " + std::to_string(on) + " on";
}

// Names a setting only if it is one of the listed choices. A multiple of 7 in mode 1, a height of
// 900 in mode 2 or an unknown mode all leave the switch and end as "Custom".
std::string ResolutionSummaryLabel(const ResolutionSettings& resolution) {
    switch (resolution.mode) {
    case 0:
        return Port_ResolutionLabel(0, 0);
    case 1:
        if (resolution.multiple >= 1 && resolution.multiple <= 6) {
            return Port_ResolutionLabel(1, resolution.multiple);
        }
        break;
    case 2:
        for (const int height : {480, 720, 1080, 1440, 2160}) {
            if (resolution.height == height) {
                return Port_ResolutionLabel(2, height);
            }
        }
        break;
    default:
        break;
    }
    return "Custom";
}

// Rounds up, so 2.1 seconds left reads "3s" and the text never shows "0s" while some time remains.
// HomeScreen calls it only with a positive value.
std::string CountdownText(double remaining) {
    return "Play in " + std::to_string(static_cast<long>(std::ceil(remaining))) + "s  " + kDot + "  Tap to cancel";
}

// Any aspect value other than 1 reads as 4:3.
std::string HomeSummaryLine(int aspect, const ResolutionSettings& resolution, bool interpolate) {
    const std::string gap = std::string("  ") + kDot + "  ";
    return std::string("Screen ") + (aspect == 1 ? "16:9" : "4:3") + gap + ResolutionSummaryLabel(resolution) +
           gap + "Smooth motion " + (interpolate ? "on" : "off");
}

// ---- The countdown's decision -------------------------------------------------------------------------

void LauncherWindow::DecideAutoPlay() {
    // The deadline also holds the state: negative means not decided yet, 0 means no countdown is
    // running, and a positive value is the ImGui time at which the game starts. DrawHandheld calls
    // this each frame, but the checks below run only while the value is negative.
    if (mAutoPlayDeadline >= 0.0) {
        return;
    }
    // Stored before the checks, so that every early return leaves "decided, no countdown" behind.
    // Otherwise the checks would run again each frame, and a countdown could begin later, for
    // instance once Shift is released.
    mAutoPlayDeadline = 0.0;
    const LauncherSettings& settings = *mSettings;
    const bool shift = (SDL_GetModState() & SDL_KMOD_SHIFT) != 0 || ImGui::GetIO().KeyShift;
    // Any of these rules the countdown out: the switch is off, the variable exists (its value is
    // not looked at, so an empty one counts too), Shift is held, or the ROM check returns a
    // message.
    if (!settings.autoPlay || std::getenv("PORT_FORCE_LAUNCHER") != nullptr || shift ||
        !CheckRom(settings).empty()) {
        return;
    }
    const SetupIssues issues =
        CheckCartlinkSetup(Kit::Context::GetAppDirectoryPath(), settings.save, CartSlotsForCheck(settings));
    // Warnings stop the countdown just as errors do, so an automatic start needs a setup with
    // nothing to report.
    if (issues.errors.empty() && issues.warnings.empty()) {
        // Three seconds on ImGui's clock. HomeScreen must compare against the same clock.
        mAutoPlayDeadline = ImGui::GetTime() + 3.0;
    }
}

// ---- The screen ---------------------------------------------------------------------------------------

namespace {

// Two tiles and a 14 unit gap fill the 448 units of the PLAY button above: (448 - 14) / 2 = 217.
// The second column therefore starts at 488 + 217 + 14 = 719. With the height of 60 and the same
// gap, rows are 74 apart: 236, 310, 384. The positions in the tile table are written out, so they
// must change together with these sizes.
constexpr float kTileWidth = (448.0f - 14.0f) / 2.0f;
constexpr float kTileHeight = 60.0f;

} // namespace

void LauncherWindow::HomeScreen() {
    using namespace Palette;
    LauncherSettings& settings = *mSettings;
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    // Taken before the checkbox is drawn, because Checkbox changes the setting in place. The
    // comparison below then sees the one frame in which Debug goes from on to off.
    const bool debugBefore = settings.debug;
    Checkbox("Debug", settings.debug, 672.0f, 14.0f);
    Checkbox("Auto-play", settings.autoPlay, 534.0f, 14.0f);
    // Switching Debug off also drops the active cheats. Switching it on, or leaving it off,
    // touches nothing.
    if (debugBefore && !settings.debug) {
        Cheats_ClearAll();
        mCheatCodesLoaded = false;
    }

    // Skips both the undecided state (negative) and the finished one (0).
    if (mAutoPlayDeadline > 0.0) {
        const double remaining = mAutoPlayDeadline - ImGui::GetTime();
        if (remaining <= 0.0) {
            // Ends the countdown before asking for confirmation. If ConfirmStart returns false,
            // the next frame finds 0 here and does not try to start again.
            mAutoPlayDeadline = 0.0;
            if (ConfirmStart(settings)) {
                *mStartRequested = true;
            }
        } else {
            Label(CountdownText(remaining).c_str(), fonts.text, kOk, 216.0f, 16.0f);
        }
    }

    const ImVec2 cardMin = Snap(24.0f, 66.0f);
    const ImVec2 cardMax = Snap(464.0f, 492.0f);
    drawList->AddRectFilled(cardMin, cardMax, PackedColour(kPanel), 10.0f * mScale);
    drawList->AddRect(cardMin, cardMax, PackedColour(kChip), 10.0f * mScale, 0, 1.0f);
    ConsoleLogo(149.0f, 116.0f, 190.0f, 134.0f);

    // An empty result means the ROM passed. Otherwise the string is the message shown beside the
    // red dot.
    const std::string check = CheckRom(settings);
    const bool romOk = check.empty();
    // Three cases: a fixed title for a ROM that passed, a hint when none is set, and the file's
    // name when the check failed, so that the user sees which file was refused.
    const std::string name =
        romOk ? std::string("Zantrel Velodra 2 (USA)")
              : (settings.rom.empty() ? std::string("No Velodra 2 ROM") : FileNameOrDash(settings.rom));
    Label(name.c_str(), fonts.title, kText, 48.0f, 294.0f);
    drawList->AddCircleFilled(Snap(54.0f, 338.0f), 5.0f * mScale, PackedColour(romOk ? kOk : kError));
    Label(romOk ? "ROM OK" : check.c_str(), fonts.button, romOk ? kOk : kError, 66.0f, 329.0f);
    Label(HandheldSaveLine(settings.save).c_str(), fonts.text, kDimText, 48.0f, 362.0f);

    // The number of navigation items so far is the index the next button will get. It is kept for
    // the end of the function, where it becomes the default focus if PLAY cannot be used.
    const int romButton = static_cast<int>(mNavRects.size());
    if (Button(settings.rom.empty() ? "Load ROM" : "Change ROM", fonts.button, 48.0f, 406.0f, 190.0f, 56.0f)) {
        OpenFileDialog(&settings.rom, kConsoleRomFilters, std::string(), DialogPurpose::StorePath);
    }
    if (Button("Import save", fonts.button, 250.0f, 406.0f, 190.0f, 56.0f)) {
        OpenFileDialog(&settings.save, kCartridgeSaveFilters, settings.save, DialogPurpose::ImportSave);
    }

    // PLAY is the next item drawn, so this makes it the default focus.
    mNavDefault = static_cast<int>(mNavRects.size());
    // Five colours and two style variables are pushed for PLAY alone. The pop counts after the
    // button must match them, or the tiles below would inherit the green look.
    ImGui::PushStyleColor(ImGuiCol_Button, Colour(kOk));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Colour(kOkHovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Colour(kOkPressed));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(255, 255, 255, 217));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 10.0f * mScale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f * mScale);
    ImGui::BeginDisabled(!romOk);
    const bool play = Button("PLAY", fonts.large, 488.0f, 66.0f, 448.0f, 150.0f);
    ImGui::EndDisabled();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(5);
    // The navigation activates a focused item whether or not it is disabled.
    if (play && romOk && ConfirmStart(settings)) {
        *mStartRequested = true;
    }
    // Gives up PLAY as the default. The negative value is replaced by the ROM button's index
    // further down.
    if (!romOk) {
        mNavDefault = -1;
    }

    // A variable that was never set counts as 1, so sound is shown as on by default.
    const std::string sound = CVarGetInteger("gSound.On", 1) == 0 ? std::string("Sound ") + kDot + " off"
                                                                  : std::string("Sound");
    const struct {
        std::string label;
        float x;
        float y;
        int page;
    } tiles[] = {
        {CartlinkTileLabel(settings) + "##tile-cartlink", 488.0f, 236.0f, 1},
        {"Controls", 719.0f, 236.0f, 2},
        {"Graphics", 488.0f, 310.0f, 5},
        {sound + "##tile-sound", 719.0f, 310.0f, 6},
        {"Enhancements", 488.0f, 384.0f, 7},
        {"Language", 719.0f, 384.0f, 11},
    };
    // The choice is only noted here and carried out at the end. SwitchPage clears the navigation
    // items, so calling it inside the loop would let the remaining tiles register under the new
    // page.
    int chosen = -1;
    for (const auto& tile : tiles) {
        if (Button(tile.label.c_str(), fonts.button, tile.x, tile.y, kTileWidth, kTileHeight)) {
            chosen = tile.page;
        }
    }

    const ResolutionSettings resolution = Port_GetResolutionSettings();
    Label(HomeSummaryLine(settings.aspect, resolution, settings.interpolate).c_str(), fonts.small, kDimText, 492.0f,
          466.0f);
    Label("Setup check and exports: Files & help.", fonts.small, kDimText, 492.0f, 486.0f);

    if (mNavDefault < 0) {
        mNavDefault = romButton;
    }
    // LanguagePage only reads this list and never searches itself, so it is filled just before the
    // page opens, using the game ROM chosen at that moment.
    if (chosen == 11) {
        mLanguageRoms = Lang_FindLanguageRoms(settings.rom);
    }
    if (chosen >= 0) {
        SwitchPage(chosen);
    }
}

} // namespace Port::Launcher
