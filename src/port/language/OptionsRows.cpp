// What the options screen's language rows show and do.

#include "port/language/OptionsRows.h"

#include "game/graphics/Messages.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/language/Announcer.h"
#include "port/language/Language.h"
#include "port/language/NameOrders.h"
#include "port/language/PortText.h"
#include "port/language/Translation.h"
#include "port/save_codec/Values.h"

#include <cctype>
#include <cstdio>
#include <deque>
#include <string>

namespace {

// げんご and にほんご in the Japanese image's own character codes.
constexpr char kJapaneseLanguageWord[] = "\xA4\xB2\xA4\xF3\xA4\xB4";
constexpr char kJapaneseNameWord[] = "\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4";

// Null outside tests; Lang_SetTextLanguageIndex then calls Message_ApplyTranslations itself.
void (*sReload)() = nullptr;

// One label of the screen. An overlay may measure a text and draw it later, so a text handed out
// is never freed: a new one is kept beside it, and only when the text changed.
class Label {
  public:
    // Only the newest text is compared, so switching from A to B and back to A stores A a second
    // time. The pointers stay good because a deque's push_back does not move the strings already
    // in it, not even short ones kept inside the string object.
    const char* Take(const std::string& text) {
        if (mTexts.empty() || mTexts.back() != text) {
            mTexts.push_back(text);
        }
        return mTexts.back().c_str();
    }

  private:
    std::deque<std::string> mTexts;
};

Label sLanguageLabel;
Label sSubtitlesLabel;
// One label per row, so that reading the rows in turn does not store a new text each time. The
// size is the reason the value functions refuse an index above 7.
Label sLanguageValues[8];
Label sAnnouncerValues[8];

std::string Capitals(const std::string& code) {
    std::string out = code;
    for (char& c : out) {
        // toupper is undefined for negative values, so the char goes through unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string NativeName(const std::string& code) {
    // The code "de" looks up LANGUAGE_NATIVE_DE. The lookup language is fixed, so the name does
    // not change with the language now chosen.
    return PortText_Get(("LANGUAGE_NATIVE_" + Capitals(code)).c_str(), "en");
}

bool JapaneseRom() {
    return Lang_RomHasOwnCharset();
}

// Code points of the text: a lead byte from 0xC0, 0xE0 or 0xF0 takes 1, 2 or 3 continuation bytes
// when they are there; any other byte stands for itself.
template <typename Visit>
void EachCodePoint(const std::string& text, Visit visit) {
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t code = follow == 3 ? lead & 0x07u : follow == 2 ? lead & 0x0Fu : follow == 1 ? lead & 0x1Fu : lead;
        ++at;
        if (follow > 0) {
            int taken = 0;
            while (taken < follow && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 << 6 |
                // 0x29, which is 0xE9.
                code = code << 6 | (static_cast<unsigned char>(text[at]) & 0x3Fu);
                ++at;
                ++taken;
            }
            if (taken < follow) {
                // Cut short: the lead byte alone.
                at -= static_cast<size_t>(taken);
                code = lead;
            }
        }
        visit(code);
    }
}

// The Japanese image's font has no accented letters: ñ becomes n, anything else past ASCII e.
std::string FoldToAscii(const std::string& text) {
    std::string out;
    EachCodePoint(text, [&](uint32_t c) { out.push_back(c < 0x80 ? static_cast<char>(c) : c == 0xF1 ? 'n' : 'e'); });
    return out;
}

std::string CurrentChoiceCode() {
    return Lang_GetTextLanguage();
}

} // namespace

namespace Port {

void SetMessageReloadForTests(void (*reload)()) {
    sReload = reload;
}

} // namespace Port

std::string Lang_ToOptionsText(const std::string& utf8) {
    std::string capitals;
    EachCodePoint(utf8, [&](uint32_t c) {
        // Small letters lie 32 above their capitals in ASCII and Latin-1, so 0xE9 becomes 0xC9.
        // 0xF7 is the division sign and would turn into the multiplication sign; 0xFF is left out
        // because its capital is not in Latin-1.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
            c -= 32;
        }
        velodra_save::AppendUtf8(capitals, c);
    });
    const std::string& code = Lang_TextLanguageCode();
    // This depends on the language in use, not on the language of the text passed in.
    const bool portFont = code == "pt" || code == "jp" || code == "ko";
    return Lang_EncodeText(capitals, portFont, false);
}

const std::vector<std::string>& Lang_TextLanguageChoices() {
    static const std::vector<std::string> kAll{"en", "es", "fr", "de", "it", "pt", "jp", "ko"};
    static std::vector<std::string> sImage;
    // A loaded language image leaves its own language as the only choice. The list is rebuilt only
    // when the record's code changes, so references handed out before stay good until then.
    if (const LanguageRomRecord* record = Lang_LoadedRomRecord()) {
        if (sImage.size() != 1 || sImage[0] != record->code) {
            sImage = {record->code};
        }
        return sImage;
    }
    return kAll;
}

int Lang_TextLanguageCount() {
    return static_cast<int>(Lang_TextLanguageChoices().size());
}

int Lang_TextLanguageIndex() {
    const std::vector<std::string>& choices = Lang_TextLanguageChoices();
    const std::string current = CurrentChoiceCode();
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] == current) {
            return static_cast<int>(i);
        }
    }
    // A current language that is not in the list shows as the first choice.
    return 0;
}

void Lang_SetTextLanguageIndex(int index) {
    if (Lang_HasLanguageRom() || index < 0 || index >= Lang_TextLanguageCount()) {
        return;
    }
    // A copy, so the name stays usable whatever the calls below do to the list.
    const std::string choice = Lang_TextLanguageChoices()[static_cast<size_t>(index)];
    if (choice == CurrentChoiceCode()) {
        return;
    }
    // English is set and saved as the empty code, while the list calls it "en".
    const std::string code = choice == "en" ? std::string() : choice;
    // A non-empty result is the failure's text. Returning here leaves the name orders, the
    // messages and the saved setting as they were.
    if (const std::string error = Lang_SetTextLanguage(code); !error.empty()) {
        std::fprintf(stderr, "[language] %s: %s\n", choice.c_str(), error.c_str());
        return;
    }
    // The steps below need the new language in place: Lang_ApplyNameOrders picks its source by the
    // current language code.
    Lang_SelectHandheldCharTable();
    Lang_ApplyNameOrders();
    if (sReload != nullptr) {
        sReload();
    } else {
        Message_ApplyTranslations();
    }
    // Saved last, so only a language that was really set is remembered.
    CVarSetString("gPort.TextLanguage", code.c_str());
    CVarSave();
}

int Lang_AnnouncerCount() {
    return static_cast<int>(Lang_GetLanguageRomList().size());
}

int Lang_AnnouncerIndex() {
    const LanguageRomList& list = Lang_GetLanguageRomList();
    const std::string current = Lang_GetAnnouncer();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first == current) {
            return static_cast<int>(i);
        }
    }
    // Also the answer for an empty list, so callers have to check the count before using the
    // index.
    return 0;
}

const char* Lang_OptionsLanguageLabel() {
    // This word is already in the image's own codes and must not go through Lang_ToOptionsText.
    // The literal lives as long as the program, so it needs no Label.
    if (JapaneseRom()) {
        return kJapaneseLanguageWord;
    }
    return sLanguageLabel.Take(
        Lang_ToOptionsText(PortText_Get("OPTIONS_TEXT_LANGUAGE", Lang_GetTextLanguage().c_str())));
}

const char* Lang_OptionsLanguageValue(int index) {
    // The fixed 7 guards sLanguageValues and the count guards the list of choices; both are
    // needed.
    if (index < 0 || index > 7 || index >= Lang_TextLanguageCount()) {
        return "";
    }
    if (JapaneseRom()) {
        return kJapaneseNameWord;
    }
    const std::string& code = Lang_TextLanguageChoices()[static_cast<size_t>(index)];
    return sLanguageValues[index].Take(Lang_ToOptionsText(NativeName(code)));
}

const char* Lang_OptionsAnnouncerValue(int index) {
    if (index < 0 || index > 7 || index >= Lang_AnnouncerCount()) {
        return "";
    }
    const std::string code = Lang_GetLanguageRomList()[static_cast<size_t>(index)].first;
    std::string name = NativeName(code);
    if (JapaneseRom()) {
        if (code == "jp") {
            return kJapaneseNameWord;
        }
        // Folding has to come before the encoding, while the name is still UTF-8: "Español"
        // becomes "Espanol" and is then turned into capitals.
        name = FoldToAscii(name);
    }
    return sAnnouncerValues[index].Take(Lang_ToOptionsText(name));
}

const char* Lang_OptionsSubtitlesLabel() {
    // With the Japanese image the English text is asked for, whatever the text language is.
    const std::string language = JapaneseRom() ? std::string("en") : Lang_GetTextLanguage();
    return sSubtitlesLabel.Take(Lang_ToOptionsText(PortText_Get("OPTIONS_TEXT_SUBTITLES", language.c_str())));
}
