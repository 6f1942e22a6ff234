// The launcher's Sound page: five volumes, sound on or off, muting in the background and the audio
// delay. A change reaches the audio output and the settings file in the frame it is made; values
// stored out of range are shown clamped and written back only when the user changes them.

#include "port/launcher/LauncherPageRules.h"
#include "port/launcher/LauncherWindow.h"

#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/engine/EngineStartup.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace Port::Launcher {

namespace {
constexpr float kCardHeight = 366.0f;
}

// Draws the page for one frame and gathers its edits in mSoundChanged: the flag is cleared first,
// each control that writes a setting raises it, and the end of the method acts on it once. A new
// control must therefore sit before that last test, or its change is neither applied nor saved in
// that frame.
void LauncherWindow::SoundPage(float top, float width) {
    const LauncherFonts& fonts = CurrentFonts();
    mSoundChanged = false;
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    PageCard(top, width, "SOUND", "Changes apply at once and are kept for the next start.", 106.0f);
    if (DoneButton("Done", nullptr, width - 92.0f, top + 9.0f, 94.0f, 26.0f)) {
        mSoundOpen = false;
    }

    // VolumeRow draws at this height and then moves it down by 44, so it has to be set again each
    // frame before the first row. The five rows take it from top + 60 to top + 280.
    mSoundLeftY = top + 60.0f;
    VolumeRow("Master", "gSound.Master", "All sound, the Lumetta included");
    VolumeRow("Music", "gSound.Music", "The game's songs");
    VolumeRow("Sound effects", "gSound.Effects", "Menus, moves and the other effects");
    VolumeRow("Voices", "gSound.Voices", "Zantrel cries and the announcer");
    VolumeRow("Lumetta", "gSound.Lumetta", "The Lumetta games in the LUMO Tower");

    mSoundRightY = top + 60.0f;
    // "On" comes first in the strip, so index 0 stands for a stored 1 and the mapping is turned
    // round both when reading and when writing. A negative result means nothing was picked in this
    // frame.
    const int on = ChoiceRow("Sound", "Off silences everything (the game runs as before).", "snd-on", {"On", "Off"},
                             CVarGetInteger("gSound.On", 1) == 0 ? 1 : 0, 64.0f);
    if (on >= 0) {
        CVarSetInteger("gSound.On", on == 0 ? 1 : 0);
        mSoundChanged = true;
    }
    // Here the options stand in the order of the stored values, so the index can be stored as it
    // is.
    const int background = ChoiceRow("In the background", "Silent while another window is in front.", "snd-bg",
                                     {"Play", "Mute"}, CVarGetInteger("gSound.MuteInBackground", 0) != 0 ? 1 : 0,
                                     64.0f);
    if (background >= 0) {
        CVarSetInteger("gSound.MuteInBackground", background);
        mSoundChanged = true;
    }
    const int delay = ChoiceRow("Sound delay",
                                "Long helps when the sound crackles on a slow PC.\nApplies when the game starts.",
                                "snd-delay", {"Short", "Normal", "Long"},
                                SoundDelayOption(CVarGetInteger("gSound.Delay", 0)), 72.0f);
    if (delay >= 0) {
        CVarSetInteger("gSound.Delay", SoundDelayValue(delay));
        mSoundChanged = true;
    }

    const float bottom = top + kCardHeight - 40.0f;
    drawList->AddRectFilled(Snap(16.0f, bottom - 8.0f), Snap(16.0f + width, bottom - 7.0f),
                            PackedColour(Palette::kChip));
    if (Button("Defaults", nullptr, 30.0f, bottom, 90.0f, 28.0f)) {
        // The values set here repeat the fallbacks the rows pass to CVarGetInteger, so that a
        // reset and a missing setting look the same; change both together.
        for (const char* key : {"gSound.Master", "gSound.Music", "gSound.Effects", "gSound.Voices", "gSound.Lumetta"}) {
            CVarSetInteger(key, 100);
        }
        CVarSetInteger("gSound.On", 1);
        CVarSetInteger("gSound.MuteInBackground", 0);
        CVarSetInteger("gSound.Delay", 0);
        mSoundChanged = true;
    }
    Label("Stereo or mono: the game's own Options menu.", fonts.small, Palette::kDimText, 134.0f, bottom + 7.0f);

    // One apply and one save serve all edits of the frame, and they come after the last write so
    // that both see the new values.
    if (mSoundChanged) {
        Port_ApplySoundVolumes();
        CVarSave();
    }
}

void LauncherWindow::VolumeRow(const char* label, const char* key, const char* description) {
    const LauncherFonts& fonts = CurrentFonts();
    const float y = mSoundLeftY;
    Label(label, fonts.text, Palette::kText, 30.0f, y + 4.0f);
    const int shown = ShownVolume(CVarGetInteger(key, 100));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, Colour(0x4C7BD9));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, Colour(0x6E95E6));
    // ImGui shows only what stands before "##" but uses the text after it for the identifier too,
    // which keeps the controls of the five rows apart.
    const std::string name = label;
    if (!HandheldMode()) {
        int value = shown;
        ImGui::SetCursorScreenPos(Snap(166.0f, y));
        ImGui::SetNextItemWidth(250.0f * mScale);
        if (ImGui::SliderInt(("##" + name).c_str(), &value, 0, 100, value == 0 ? "off" : "%d%%",
                             ImGuiSliderFlags_AlwaysClamp)) {
            CVarSetInteger(key, std::clamp(value, 0, 100));
            mSoundChanged = true;
        }
        if (description != nullptr && description[0] != '\0' && ImGui::IsItemHovered()) {
            ShowTooltip(description);
        }
    } else {
        int value = shown;
        if (Button(("-##" + name).c_str(), nullptr, 166.0f, y, 34.0f, 26.0f)) {
            // Steps of ten stop at the ends: 95 goes up to 100 and 4 goes down to 0. At an end the
            // new value equals the shown one, so nothing is written.
            value = std::max(shown - 10, 0);
        }
        if (Button(("+##" + name).c_str(), nullptr, 166.0f + 250.0f - 34.0f, y, 34.0f, 26.0f)) {
            value = std::min(shown + 10, 100);
        }
        if (value != shown) {
            CVarSetInteger(key, value);
            mSoundChanged = true;
        }
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        drawList->AddRectFilled(Snap(206.0f, y), Snap(376.0f, y + 26.0f), PackedColour(Palette::kChip), 5.0f * mScale);
        if (shown > 0) {
            // The bar fills the 170 units between the two buttons in proportion: at 50 it is 85
            // wide and ends at 291. It uses the value read at the start of the row, so a press
            // shows in the next frame.
            drawList->AddRectFilled(Snap(206.0f, y), Snap(206.0f + 170.0f * static_cast<float>(shown) / 100.0f, y + 26.0f),
                                    PackedColour(0x2C4C80), 5.0f * mScale);
        }
        char text[16];
        if (shown == 0) {
            std::snprintf(text, sizeof text, "off");
        } else {
            std::snprintf(text, sizeof text, "%d%%", shown);
        }
        Label(text, fonts.text, Palette::kText, 277.0f, y + 5.0f);
    }
    ImGui::PopStyleColor(2);
    mSoundLeftY += 44.0f;
}

// Draws at mSoundRightY, moves that height down by 74 for the next row and hands on the index from
// ChoiceStrip; storing the choice is left to the caller.
int LauncherWindow::ChoiceRow(const char* label, const char* description, const char* id,
                              const std::vector<const char*>& options, int selected, float optionWidth) {
    const LauncherFonts& fonts = CurrentFonts();
    const float y = mSoundRightY;
    Label(label, fonts.text, Palette::kText, 486.0f, y + 5.0f);
    const int result = ChoiceStrip(id, options, selected, 656.0f, y, optionWidth);
    TextBlock(description, fonts.small, Palette::kDimText, 486.0f, y + 30.0f, 1000.0f);
    mSoundRightY += 74.0f;
    return result;
}

} // namespace Port::Launcher
