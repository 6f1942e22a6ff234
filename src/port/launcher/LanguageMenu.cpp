// The bottom bar's language control: English, the built-in translations, or another region's ROM
// for the game's text. The launcher only stores the choice; the game applies it when it starts.

#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"

#include "port/language/Language.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace Port::Launcher {

// English is absent because it is the game's own text. It is stored as an empty text language, not
// as a code.
const char* const kBuiltInTranslations[7] = {"es", "fr", "de", "it", "pt", "jp", "ko"};

// The match is exact and case-sensitive, so an empty string and "en" both return false, and
// callers then treat the setting as English.
bool IsBuiltInTranslation(const std::string& code) {
    for (const char* known : kBuiltInTranslations) {
        if (code == known) {
            return true;
        }
    }
    return false;
}

// Goes by precedence: a recognised ROM, then a ROM path without a code, then a known translation,
// then English. With the ROM code "fr" and a stored "de", the button names French with "(ROM)",
// and the translation is not mentioned.
std::string LanguageButtonText(const std::string& romCode, const std::string& languageRom,
                               const std::string& textLanguage) {
    if (!romCode.empty()) {
        return NativeLanguageName(romCode) + " (ROM)";
    }
    if (!languageRom.empty()) {
        return "Unknown ROM";
    }
    if (IsBuiltInTranslation(textLanguage)) {
        return NativeLanguageName(textLanguage) + " (AI)";
    }
    return "English";
}

namespace {

// Compares normalised spellings only and does not touch the disk, so paths to files that no longer
// exist can still be compared.
bool SamePath(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

} // namespace

// Builds the menu in a fixed order: English, the translations, the ROMs found, and the load item.
// LanguageMenu relies on items of one kind standing together when it places its separators.
std::vector<LanguageMenuItem> LanguageMenuItems(const LauncherSettings& settings, const std::string& romCode,
                                                const LanguageRoms& roms) {
    std::vector<LanguageMenuItem> items;
    const bool noRom = settings.languageRom.empty();
    // Ticked also when the stored code is not a known translation, which matches
    // LanguageButtonText falling back to "English".
    items.push_back(
        {LanguageMenuItem::English, "English", noRom && !IsBuiltInTranslation(settings.textLanguage), {}});
    for (const char* code : kBuiltInTranslations) {
        items.push_back({LanguageMenuItem::Translation, NativeLanguageName(code) + " (AI translation)",
                         noRom && settings.textLanguage == code, code});
    }
    // Records whether the ROM in use appears in the list, which decides the wording and tick of
    // the load item.
    bool currentListed = false;
    for (const auto& [code, path] : roms) {
        // English is the game's ROM itself, the first item.
        if (code == "en") {
            continue;
        }
        // An unrecognised ROM is never ticked, even if its path is in the list.
        const bool current = !romCode.empty() && SamePath(settings.languageRom, path);
        currentListed = currentListed || current;
        // The path after "##" is not displayed but makes the ID unique, so two ROMs of one
        // language remain separate items.
        items.push_back({LanguageMenuItem::Rom, NativeLanguageName(code) + " (ROM)##" + path, current, path});
    }
    // The last item has two roles. Normally it offers to load a ROM. If the recognised ROM in use
    // is not in the list above, for example because it lies in another folder, this item shows its
    // language and the tick, so that the current choice is still visible.
    const bool loadItem = romCode.empty() || currentListed;
    items.push_back(
        {LanguageMenuItem::Load,
         loadItem ? std::string("Load a language ROM...") : NativeLanguageName(romCode) + " (ROM): change...",
         !loadItem,
         {}});
    return items;
}

// English and the translations clear the ROM path, as it would otherwise take precedence. A ROM
// leaves the stored text language as it is. Load changes no setting in this function; it hands the
// dialog a pointer to the path.
void ChooseLanguageMenuItem(const LanguageMenuItem& item, LauncherSettings& settings) {
    switch (item.kind) {
    case LanguageMenuItem::English:
        settings.languageRom.clear();
        settings.textLanguage.clear();
        break;
    case LanguageMenuItem::Translation:
        settings.languageRom.clear();
        settings.textLanguage = item.value;
        break;
    case LanguageMenuItem::Rom:
        settings.languageRom = item.value;
        break;
    case LanguageMenuItem::Load:
        OpenFileDialog(&settings.languageRom, kConsoleRomFilters, std::string(), DialogPurpose::StorePath);
        break;
    }
}

void LauncherWindow::LanguageMenu() {
    using namespace Palette;
    LauncherSettings& settings = *mSettings;
    const std::string romCode = LanguageRomCode(settings.languageRom);
    const bool unknownRom = romCode.empty() && !settings.languageRom.empty();

    Label("Language", CurrentFonts().small, kDimText, 562.0f, 502.0f);
    const std::string button =
        LanguageButtonText(romCode, settings.languageRom, settings.textLanguage) + "##language";
    if (Button(button.c_str(), nullptr, 620.0f, 496.0f, 150.0f, 26.0f)) {
        // The search runs when the button is pressed, not in every frame. The open menu works from
        // this stored list.
        mLanguageRoms = Lang_FindLanguageRoms(settings.rom);
        ImGui::OpenPopup("##language-menu");
    }
    // Without this flag ImGui reports no hover on a disabled item, and the explanation would be
    // missing there.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ShowTooltip(unknownRom
                        ? "This ROM is not one the port knows: the game stays in English. Use the original "
                          "Spanish, French, German, Italian or Japanese Velodra 2 dump (.z64)."
                        : "ROM: the official text, signs and announcer from that country's Velodra 2 ROM "
                          "(the game still runs from the US ROM; the menu lists those next to the US "
                          "ROM). AI: an AI translation of the US text. The game's Options > VOICE picks "
                          "the announcer among the Velodra 2 ROMs next to the US ROM or this one.");
    }
    // A red dot just left of the button, centred on its height: 496 + 26 / 2 = 509.
    if (unknownRom) {
        ImGui::GetWindowDrawList()->AddCircleFilled(Snap(614.0f, 509.0f), 3.0f * mScale,
                                                    PackedColour(kError));
    }

    // Opens upward from the button: padded (the launcher's window has none), sized to its items and
    // opaque, so that the renderer chip behind it does not show through.
    ImGui::SetNextWindowPos(Snap(620.0f, 492.0f), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    // Whole pixels, so that the menu's bottom still meets the button's top exactly.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(std::round(10.0f * mScale), std::round(8.0f * mScale)));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, Colour(kPanel));
    ImGui::PushStyleColor(ImGuiCol_Border, Colour(kChip));
    const bool open = ImGui::BeginPopup("##language-menu");
    // The styles are needed only while BeginPopup sets up the window. Popping them before the test
    // below keeps the stacks balanced whether or not the menu is open, and keeps tooltips from
    // inheriting them.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    // ImGui wants EndPopup only after a BeginPopup that returned true, so a closed menu must leave
    // here.
    if (!open) {
        return;
    }
    // Rebuilt in each frame the menu is open, so the ticks follow the settings. The list holds its
    // own strings, so changing the settings inside the loop does not disturb it.
    const std::vector<LanguageMenuItem> items = LanguageMenuItems(settings, romCode, mLanguageRoms);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LanguageMenuItem& item = items[i];
        // A separator after English and after the translations.
        if (i > 0 && item.kind != items[i - 1].kind && items[i - 1].kind != LanguageMenuItem::Rom) {
            // The load item follows the ROMs without a line. If no ROMs were found, it comes right
            // after the translations and does get one.
            ImGui::Separator();
        }
        const bool chosen = ImGui::MenuItem(item.label.c_str(), nullptr, item.ticked);
        // The label shows only the language, so the tooltip gives the full path to tell similar
        // ROMs apart.
        if (item.kind == LanguageMenuItem::Rom && ImGui::IsItemHovered()) {
            ShowTooltip(item.value);
        }
        if (chosen) {
            ChooseLanguageMenuItem(item, settings);
            mDirty = true;
        }
    }
    ImGui::EndPopup();
}

} // namespace Port::Launcher
