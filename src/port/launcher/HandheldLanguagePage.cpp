// The handheld layout's language page: the eight text languages, the other regions' ROMs found
// beside the game's, and any other language ROM from the file dialog. Choices are stored at once
// and take effect when the game starts.

#include "port/launcher/LanguagePrompt.h"
#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

// English must stay first: the button handler treats index 0 as "no translation". The order is
// also the layout, four to a row.
constexpr const char* kPageLanguages[8] = {"en", "es", "fr", "de", "it", "pt", "jp", "ko"};

std::string EnglishName(const std::string& code) {
    return LanguageName(code, "en");
}

// Compares the spelling of the paths after tidying it, without asking the file system.
// "roms/./a.z64" equals "roms/a.z64", but a relative path and the absolute path of the same file
// differ.
bool SamePath(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

} // namespace

void LauncherWindow::LanguagePage() {
    using namespace Palette;
    LauncherSettings& settings = *mSettings;
    const LauncherFonts& fonts = CurrentFonts();
    // An empty code has two meanings, told apart by the path: no language ROM is set, or one is
    // set that was not recognised. Only the second leads to the error line below.
    const std::string romCode = LanguageRomCode(settings.languageRom);
    const bool noRom = settings.languageRom.empty();

    if (noRom || !romCode.empty()) {
        const std::string current = CurrentTextLanguage(settings);
        // A recognised ROM comes first. Without one, English needs no mark, and any other language
        // is a built-in translation.
        const char* suffix = !romCode.empty() ? " (ROM)" : (current == "en" ? "" : " (AI)");
        const std::string line = "Current language: " + EnglishName(current) + suffix;
        Label(line.c_str(), fonts.text, kText, 24.0f, 76.0f);
    } else {
        Label("Unknown language ROM. Select another file.", fonts.text, kError, 24.0f, 76.0f);
    }
    Label("US ROM and built-in AI translations", fonts.text, kDimText, 24.0f, 114.0f);

    const std::string effective = CurrentTextLanguage(settings);
    // Starts on the English button. The loops below move it to whichever button is the current
    // choice, so with an unrecognised ROM, or one not in the list, it stays on English.
    mNavDefault = static_cast<int>(mNavRects.size());
    for (int i = 0; i < 8; ++i) {
        const std::string code = kPageLanguages[i];
        // With a language ROM set, none of these eight is marked, even if a translation is still
        // stored beside it.
        const bool current = noRom && code == effective;
        if (current) {
            mNavDefault = static_cast<int>(mNavRects.size());
        }
        const std::string label = EnglishName(code) + "##language-" + code;
        // Column is i % 4 and row is i / 4. Portuguese, i = 5, lands in column 1, row 1: x = 24 +
        // 230 = 254, y = 144 + 62 = 206.
        if (ColorButton(label.c_str(), current ? kOk : kChip, kChipHovered, 24.0f + static_cast<float>(i % 4) * 230.0f,
                        144.0f + static_cast<float>(i / 4) * 62.0f, 218.0f, 50.0f)) {
            // A stored ROM takes precedence over the text language, so it has to go for this
            // choice to show.
            settings.languageRom.clear();
            // English is the game's own text: no translation stored.
            settings.textLanguage = i == 0 ? std::string() : code;
            mDirty = true;
        }
    }

    Label("Regional Velodra 2 ROMs supply official text, signs and commentary.", fonts.text, kDimText, 24.0f, 284.0f);
    for (std::size_t j = 0; j < mLanguageRoms.size(); ++j) {
        const auto& [code, path] = mLanguageRoms[j];
        const bool current = !noRom && SamePath(settings.languageRom, path);
        if (current) {
            mNavDefault = static_cast<int>(mNavRects.size());
        }
        // The path keeps two images of one language apart.
        const std::string label = EnglishName(code) + "##" + path;
        // One row, 184 units from one button to the next: the third, j = 2, starts at 24 + 368 =
        // 392.
        if (ColorButton(label.c_str(), current ? kOk : kChip, kChipHovered, 24.0f + 184.0f * static_cast<float>(j),
                        320.0f, 172.0f, 48.0f)) {
            // The stored text language is left alone. It has no say here while a ROM path is set.
            settings.languageRom = path;
            mDirty = true;
        }
    }

    // The press is kept until the load button is drawn too, because SwitchPage clears the
    // navigation items and should come after the page's last one.
    const bool back = Button("Back", fonts.button, 24.0f, 444.0f, 160.0f, 48.0f);
    if (Button("Load language ROM", fonts.button, 630.0f, 444.0f, 306.0f, 48.0f)) {
        OpenFileDialog(&settings.languageRom, kConsoleRomFilters, std::string(), DialogPurpose::StorePath);
    }
    if (back) {
        SwitchPage(0);
    }
}

} // namespace Port::Launcher
