// The language prompt over the launcher: asked once, on the first start with a usable ROM in a
// system language other than the game text's, with every text in both languages. Sections: the
// texts; the decision; the panel.

#include "port/launcher/LanguagePrompt.h"

#include "port/language/PortText.h"
#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/StartChecks.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace Port::Launcher {

// ---- The texts ----------------------------------------------------------------------------------------

bool IsTranslationLanguage(const std::string& code) {
    // English is not in the list, so "en" gives false, as do the empty string and any code in
    // capitals: the match is exact.
    for (const char* known : {"es", "pt", "de", "fr", "it", "jp", "ko"}) {
        if (code == known) {
            return true;
        }
    }
    return false;
}

// The language ROM wins over the text setting, and its code is returned as it is. Without one, a
// text language outside the known codes, or an empty one, counts as "en".
std::string CurrentTextLanguage(const LauncherSettings& settings) {
    if (std::string rom = LanguageRomCode(settings.languageRom); !rom.empty()) {
        return rom;
    }
    return IsTranslationLanguage(settings.textLanguage) ? settings.textLanguage : std::string("en");
}

// Both language names are written in the text's own language, so each version of a text reads as
// one language throughout.
std::string FormatPromptText(const PromptLanguages& names, const char* id, const std::string& language) {
    const char* text = Lang_PortText(id, language.c_str());
    const std::string romName = LanguageName(names.from, language);
    const std::string localeName = LanguageName(names.system, language);
    // This first call passes no buffer and just measures. The second writes into a string one
    // character longer, which leaves room for the terminator, and the resize then cuts that
    // character off so that joined texts hold no stray zero.
    const std::size_t length = FillLanguageTemplate(text, romName.c_str(), localeName.c_str(), nullptr, 0);
    std::string filled(length + 1, '\0');
    FillLanguageTemplate(text, romName.c_str(), localeName.c_str(), filled.data(), filled.size());
    filled.resize(length);
    return filled;
}

std::string BilingualText(const PromptLanguages& names, const char* id) {
    const std::string first = FormatPromptText(names, id, names.system);
    const std::string second = FormatPromptText(names, id, names.from);
    // Where both languages give the same text it is shown once; otherwise the system language
    // stands on the first line and the current text language on the second.
    return first == second ? first : first + "\n" + second;
}

// ---- The decision -------------------------------------------------------------------------------------

namespace {

int PromptKindFor(const std::string& system, const std::string& current) {
    // An English system is not asked, whatever language the game text is set to.
    if (system == "en") {
        return kNoLanguagePrompt;
    }
    // A Japanese image cannot be loaded as a language ROM yet.
    return LanguagePromptKind(system.c_str(), current.c_str(), system != "jp");
}

} // namespace

bool LauncherWindow::LanguagePromptNeeded() {
    // The state -1 means undecided. While the ROM check fails it stays -1, so the decision is
    // tried again on a later call, once a usable ROM is chosen. After that the kept 0 or 1 spares
    // the ROM check.
    if (mLanguagePromptState == -1 && !mSettings->languagePrompted && CheckRom(*mSettings).empty()) {
        const int kind = PromptKindFor(SystemLanguage(), CurrentTextLanguage(*mSettings));
        mLanguagePromptState = kind != kNoLanguagePrompt ? 1 : 0;
    }
    // State 2, the note after an answer, keeps the panel up although languagePrompted is set by
    // then: that flag counts only while the state is undecided.
    return mLanguagePromptState == 1 || mLanguagePromptState == 2;
}

// ---- The panel ----------------------------------------------------------------------------------------

namespace {

constexpr float kPanelWidth = 660.0f;
constexpr float kPadding = 24.0f;
// The panel's width less the padding on both sides: 660 - 2 x 24 = 612. Change the three together.
constexpr float kWrap = 612.0f;
constexpr float kParagraphGap = 18.0f;
constexpr float kButtonHeight = 42.0f;
// A button's height plus a gap of 10.
constexpr float kButtonPitch = 52.0f;
constexpr float kSingleButtonWidth = 160.0f;
constexpr float kAreaHeight = 556.0f;
constexpr std::uint32_t kLaterParagraph = 0x8B95A3;

enum PromptAction { kNo = 0, kYes = 1, kOk = 2 };

struct PromptButton {
    std::string label;
    PromptAction action;
};

} // namespace

void LauncherWindow::DrawLanguagePrompt() {
    LauncherSettings& settings = *mSettings;
    const std::string loc = SystemLanguage();
    const std::string cur = CurrentTextLanguage(settings);

    // While the question is open, kind and language follow the settings. Once it is answered they
    // are frozen: Yes has changed textLanguage, so reading it again could lose the former language
    // that the note's texts are filled with.
    if (mLanguagePromptState != 2) {
        mLanguagePromptKind = PromptKindFor(loc, cur);
        mLanguagePromptFrom = cur;
    }
    // The question no longer applies, so the panel closes without marking it as asked.
    if (mLanguagePromptKind == kNoLanguagePrompt) {
        mLanguagePromptState = 0;
        return;
    }
    const PromptLanguages names{loc, mLanguagePromptFrom};

    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(Snap(0.0f, 0.0f), Snap(DesignWidth(), kAreaHeight), IM_COL32(0, 0, 0, 0xB0));

    std::vector<std::string> paragraphs;
    std::vector<PromptButton> buttons;
    if (mLanguagePromptState == 1) {
        const char* id = LanguagePromptTextId(mLanguagePromptKind);
        for (const std::string& language : {loc, mLanguagePromptFrom}) {
            paragraphs.push_back(FormatPromptText(names, id, language) + "\n" +
                                 FormatPromptText(names, "LANGUAGE_PROMPT_QUESTION", language));
        }
        buttons.push_back({BilingualText(names, "LANGUAGE_PROMPT_NO"), kNo});
        buttons.push_back({BilingualText(names, "LANGUAGE_PROMPT_YES"), kYes});
    } else {
        // Both, even when the languages are the same: the note closes what both paragraphs asked.
        for (const std::string& language : {loc, mLanguagePromptFrom}) {
            paragraphs.push_back(FormatPromptText(names, "LANGUAGE_PROMPT_AFTER", language));
        }
        buttons.push_back({BilingualText(names, "LANGUAGE_PROMPT_OK"), kOk});
    }

    const LauncherFonts& fonts = CurrentFonts();
    ImFont* paragraphFont = fonts.button != nullptr ? fonts.button : ImGui::GetFont();
    const float paragraphSize = ScaledFontSize(fonts.button);
    // The 38 is the top padding of 24 plus 14 below the last pitch. That pitch already ends in a
    // gap of 10, so 24 remain under the last button too.
    float height = kButtonPitch * static_cast<float>(buttons.size()) + 38.0f;
    for (const std::string& paragraph : paragraphs) {
        // Text is measured in real pixels at the scaled wrap width, then divided by the scale,
        // since the layout here counts in design units.
        height += paragraphFont->CalcTextSizeA(paragraphSize, FLT_MAX, kWrap * mScale, paragraph.c_str()).y / mScale +
                  kParagraphGap;
    }
    const float x = HandheldMode() ? 150.0f : 200.0f;
    // Centred in the area, but not above 12: a panel taller than 532 grows downwards from there.
    const float y = std::max(12.0f, (kAreaHeight - height) / 2.0f);
    const ImVec2 min = Snap(x, y);
    const ImVec2 max = Snap(x + kPanelWidth, y + height);
    drawList->AddRectFilled(min, max, PackedColour(Palette::kPanel), 8.0f * mScale);
    drawList->AddRect(min, max, PackedColour(Palette::kChip), 8.0f * mScale, 0, 1.0f);

    float at = y + kPadding;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        at += TextBlock(paragraphs[i].c_str(), fonts.button, i == 0 ? Palette::kText : kLaterParagraph, x + kPadding,
                        at, kWrap) +
              kParagraphGap;
    }

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool single = buttons.size() == 1;
        const float width = single ? kSingleButtonWidth : kWrap;
        // A lone button sits at the right inner edge, 660 - 24 - 160 = 476 from the panel's left.
        const float left = single ? x + kPanelWidth - kPadding - kSingleButtonWidth : x + kPadding;
        // The part from ## on is not displayed but counts for the widget's id, so two buttons with
        // equal texts stay distinct.
        const std::string label = buttons[i].label + "##language-prompt" + std::to_string(i);
        if (!Button(label.c_str(), fonts.text, left, at + kButtonPitch * static_cast<float>(i), width,
                    kButtonHeight)) {
            continue;
        }
        // No leaves the text language as it was.
        if (buttons[i].action == kYes) {
            settings.textLanguage = loc;
        }
        // Set at the answer itself, not at the closing OK, so the question counts as asked even if
        // the note is still open.
        settings.languagePrompted = true;
        mDirty = true;
        // No and Yes lead from 1 to 2, OK from 2 to 0. The list of buttons was built before, so
        // the new state shows from the next draw.
        mLanguagePromptState = buttons[i].action == kOk ? 0 : 2;
        // The next navigation step drops the old rectangles and focus, which belong to the buttons
        // just replaced.
        mNavReset = true;
    }
}

} // namespace Port::Launcher
