// The launcher's font set: the five roles at eight raster scales, built once per GUI context, with
// the Unifont glyphs merged into the three body roles; the pick for other windows by pixel size; the
// system language and the languages' names. Sections: the process-wide inputs; the set; languages.
//
// The GUI library bakes glyphs on demand at the size and density they are drawn with, so every entry
// is sharp at any size. An entry's fonts are added at design size x scale pixels (their size as
// added, which a window drawing them by that size gets) and the launcher draws them at design size x
// its UI scale. The library copies font bytes it is not given to own, once per source: the merged
// Unifont sources all read the one process-wide copy instead, which the atlas is told not to free.

#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"

#include "port/language/PortText.h"
#include "port/launcher/LanguagePrompt.h"
#include "port/launcher/LauncherSettings.h"
#include "port/save_codec/TextAssets.h"

#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <cctype>
#include <cstdlib>
#include <optional>

namespace Port::Launcher {

namespace {

constexpr float kScales[] = {0.625f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f};

// ---- The process-wide inputs ------------------------------------------------------------------------

struct FontInputs {
    bool read = false;
    // Never freed: atlases of any GUI context may read it until the process ends.
    std::string* unifont = nullptr;
    bool rangesBuilt = false;
    ImVector<ImWchar> ranges;
};
FontInputs sInputs;

std::optional<std::string> sSystemLanguage;

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

const std::string& UnifontBytes() {
    if (!sInputs.read) {
        sInputs.read = true;
        std::string bytes;
        if (!Port::ReadTextAsset("fonts/unifont_subset.otf", bytes)) {
            bytes.clear();
        }
        delete sInputs.unifont;
        sInputs.unifont = new std::string(std::move(bytes));
    }
    return *sInputs.unifont;
}

// The two signs, the prompt's texts and language names in the system language, and the Japanese and
// Korean names. The library bakes glyphs on demand and reads ranges only for renderers without
// texture updates; the list is kept for those.
const ImWchar* ExtraGlyphRanges() {
    if (!sInputs.rangesBuilt) {
        sInputs.rangesBuilt = true;
        ImFontGlyphRangesBuilder builder;
        builder.AddChar(0x2640);
        builder.AddChar(0x2642);
        const std::string loc = SystemLanguage();
        if (!loc.empty()) {
            for (const char* id :
                 {"LANGUAGE_PROMPT_OFFICIAL", "LANGUAGE_PROMPT_OFFICIAL_UNSUPPORTED",
                  "LANGUAGE_PROMPT_UNOFFICIAL", "LANGUAGE_PROMPT_QUESTION", "LANGUAGE_PROMPT_NO",
                  "LANGUAGE_PROMPT_YES", "LANGUAGE_PROMPT_AFTER", "LANGUAGE_PROMPT_OK"}) {
                builder.AddText(Lang_PortText(id, loc.c_str()));
            }
            for (const char* code : {"en", "es", "jp", "pt", "de", "ko", "fr", "it"}) {
                builder.AddText(LanguageName(code, loc).c_str());
            }
        }
        builder.AddText(Lang_PortText("LANGUAGE_NATIVE_JP", "en"));
        builder.AddText(Lang_PortText("LANGUAGE_NATIVE_KO", "en"));
        sInputs.ranges.clear();
        builder.BuildRanges(&sInputs.ranges);
    }
    return sInputs.ranges.Data;
}

// ---- The set ----------------------------------------------------------------------------------------

struct FontSetState {
    ImGuiContext* context = nullptr;
    ImGuiID hook = 0;
    std::vector<FontSetEntry> entries;
    // Each font of the set with its design size.
    std::vector<std::pair<const ImFont*, float>> designSizes;
};
FontSetState sSet;

// The fonts die with their context's atlas, and so does the frame's choice among them.
void ForgetSet(ImGuiContext* context, ImGuiContextHook* /*hook*/) {
    if (sSet.context == context) {
        sSet = {};
        CurrentFonts() = {};
    }
}

ImFont* AddRole(ImFontAtlas* atlas, float size, float scale, bool merge) {
    ImFontConfig config;
    config.SizePixels = size * scale;
    ImFont* font = atlas->AddFontDefault(&config);
    const std::string& unifont = UnifontBytes();
    if (merge && !unifont.empty()) {
        ImFontConfig extra;
        extra.MergeMode = true;
        extra.GlyphRanges = ExtraGlyphRanges();
        // Handed over as owned so the atlas keeps the pointer rather than a copy, then taken back.
        extra.FontDataOwnedByAtlas = true;
        atlas->AddFontFromMemoryTTF(const_cast<char*>(unifont.data()), static_cast<int>(unifont.size()),
                                    size * scale, &extra);
        font->Sources.back()->FontDataOwnedByAtlas = false;
    }
    sSet.designSizes.emplace_back(font, size);
    return font;
}

} // namespace

void BuildFontSet() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || (sSet.context == context && !sSet.entries.empty())) {
        return;
    }
    if (sSet.context != nullptr) {
        // Another context's set: its fonts are not this atlas's. Its hook stays, and finds nothing.
        CurrentFonts() = {};
    }
    sSet = {};
    sSet.context = context;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Callback = ForgetSet;
    sSet.hook = ImGui::AddContextHook(context, &hook);

    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (const float scale : kScales) {
        FontSetEntry entry;
        entry.scale = scale;
        entry.fonts.text = AddRole(atlas, kTextFontSize, scale, true);
        entry.fonts.small = AddRole(atlas, kSmallFontSize, scale, true);
        entry.fonts.button = AddRole(atlas, kButtonFontSize, scale, true);
        entry.fonts.title = AddRole(atlas, kTitleFontSize, scale, false);
        entry.fonts.large = AddRole(atlas, kLargeFontSize, scale, false);
        sSet.entries.push_back(entry);
    }
}

const std::vector<FontSetEntry>& FontSet() {
    // A set of another context (a test's earlier GUI) is not this one's.
    static const std::vector<FontSetEntry> sNone;
    return sSet.context == ImGui::GetCurrentContext() ? sSet.entries : sNone;
}

float FontDesignSize(const ImFont* font) {
    if (font == nullptr) {
        return 0.0f;
    }
    for (const auto& [known, size] : sSet.designSizes) {
        if (known == font) {
            return size;
        }
    }
    return font->LegacySize;
}

void EnsureFonts() {
    static bool sSettingsLoaded = false;
    if (!FontSet().empty()) {
        return;
    }
    if (!sSettingsLoaded) {
        sSettingsLoaded = true;
        LoadSettings();
    }
    BuildFontSet();
}

int FontEntryForPixelSize(const std::vector<float>& ascendingScales, float pixelSize) {
    if (ascendingScales.empty()) {
        return -1;
    }
    const float wanted = pixelSize * 1.05f;
    int chosen = 0;
    for (std::size_t i = 0; i < ascendingScales.size(); ++i) {
        const float scale = ascendingScales[i];
        if (wanted >= kButtonFontSize * scale && scale > ascendingScales[static_cast<std::size_t>(chosen)]) {
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

ImFont* FontForScale(float pixelSize) {
    const std::vector<FontSetEntry>& set = FontSet();
    std::vector<float> scales;
    for (const FontSetEntry& entry : set) {
        scales.push_back(entry.scale);
    }
    const int chosen = FontEntryForPixelSize(scales, pixelSize);
    return chosen < 0 ? nullptr : set[static_cast<std::size_t>(chosen)].fonts.button;
}

void ResetFontsForTests() {
    if (sSet.context != nullptr && sSet.context == ImGui::GetCurrentContext()) {
        ImGui::RemoveContextHook(sSet.context, sSet.hook);
    }
    sSet = {};
    CurrentFonts() = {};
    sInputs.read = false;
    sInputs.rangesBuilt = false;
    sInputs.ranges.clear();
    sSystemLanguage.reset();
}

// ---- Languages ----------------------------------------------------------------------------------------

std::string SystemLanguage() {
    if (!sSystemLanguage) {
        if (const char* locale = std::getenv("PORT_LOCALE")) {
            sSystemLanguage = LanguageFromLocale(locale);
        } else {
            std::string language;
            int count = 0;
            if (SDL_Locale** locales = SDL_GetPreferredLocales(&count)) {
                if (count > 0 && locales[0] != nullptr && locales[0]->language != nullptr) {
                    language = LanguageFromLocale(locales[0]->language);
                }
                SDL_free(locales);
            }
            sSystemLanguage = language;
        }
    }
    return *sSystemLanguage;
}

std::string LanguageName(const std::string& code, const std::string& language) {
    return Lang_PortText(("LANGUAGE_NAME_" + Upper(code)).c_str(), language.c_str());
}

std::string NativeLanguageName(const std::string& code) {
    return Lang_PortText(("LANGUAGE_NATIVE_" + Upper(code)).c_str(), "en");
}

} // namespace Port::Launcher
