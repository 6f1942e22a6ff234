/*
 * Decides whether to offer the player a game language that matches the system's locale, and builds
 * the text of that offer. A locale is first reduced to one of eight codes, which is then weighed
 * against the current language and the ROM's abilities to give a prompt kind. The kind selects a
 * text ID, and the template filler puts the language names into a text. The functions keep no
 * state between calls, and the returned strings are constants that the caller must not free.
 */
#include "port/launcher/LanguagePrompt.h"

#include <array>
#include <cstring>
#include <string_view>

namespace Port::Launcher {

namespace {

// In the order of the translation table's language columns.
constexpr std::array<const char*, 8> kLanguages = {"en", "es", "jp", "pt", "de", "ko", "fr", "it"};

// Returns the list's own string rather than the argument, so the result stays valid after the
// caller's buffer is gone.
const char* KnownLanguage(std::string_view id) {
    for (const char* language : kLanguages) {
        if (id == language) {
            return language;
        }
    }
    return nullptr;
}

// strncmp stops at the end of text, so a text shorter than the prefix is simply no match and is
// not read past its end.
bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// Counts every character, stores those that fit before the buffer's last byte.
class BoundedWriter {
  public:
    // A null buffer is treated as size 0: nothing is written, but the length is still counted.
    BoundedWriter(char* buffer, std::size_t size) : mBuffer(buffer), mSize(buffer != nullptr ? size : 0) {}

    void Put(char c) {
        // Written as a sum because mSize - 1 would wrap around for size 0. With size 4, characters
        // go to indexes 0 to 2 and the last byte is left for the terminator.
        if (mLength + 1 < mSize) {
            mBuffer[mLength] = c;
        }
        ++mLength;
    }
    void Put(std::string_view text) {
        for (const char c : text) {
            Put(c);
        }
    }
    // Returns the full length without the terminator, even if the text was cut. A result equal to
    // or above the buffer size tells the caller that it did not fit.
    std::size_t Finish() {
        if (mSize != 0) {
            mBuffer[mLength < mSize ? mLength : mSize - 1] = '\0';
        }
        return mLength;
    }

  private:
    char* mBuffer;
    std::size_t mSize;
    std::size_t mLength = 0;
};

} // namespace

// Reads the part before the first "_", "-", "." or "@" in lower case. "pt_BR.UTF-8" gives "pt" and
// "ja_JP" gives "jp". "C", a null pointer or an unlisted language gives an empty string, never
// null.
const char* LanguageFromLocale(const char* locale) {
    if (locale == nullptr) {
        return "";
    }
    char run[4] = {};
    std::size_t length = 0;
    for (const char* c = locale; *c != '\0' && std::strchr("_-.@", *c) == nullptr; ++c) {
        // At most three characters are stored, which keeps run within its four bytes. A
        // three-letter code gets through the loop and is turned away by the length test after it.
        if (length == 3) {
            return ""; // longer than any language code
        }
        run[length++] = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
    }
    if (length != 2) {
        return "";
    }
    const std::string_view id(run, length);
    // Locales use "ja", while the language list has "jp", so the code is translated before the
    // lookup.
    if (id == "ja") {
        return "jp";
    }
    const char* language = KnownLanguage(id);
    return language != nullptr ? language : "";
}

// True for the known languages except Portuguese and Korean. English counts as official; null and
// unknown codes do not.
bool HasOfficialText(const char* language) {
    if (language == nullptr) {
        return false;
    }
    const std::string_view id(language);
    return id != "pt" && id != "ko" && KnownLanguage(id) != nullptr;
}

// The checks run from "nothing to offer" to the kind of offer. "ko" gives the unofficial prompt
// whatever romLoadable says, while "fr" gives the official or the unsupported one depending on it.
// A null current language does not suppress the prompt.
int LanguagePromptKind(const char* wanted, const char* current, bool romLoadable) {
    if (wanted == nullptr || KnownLanguage(wanted) == nullptr) {
        return kNoLanguagePrompt;
    }
    if (current != nullptr && std::strcmp(current, wanted) == 0) {
        return kNoLanguagePrompt;
    }
    if (!HasOfficialText(wanted)) {
        return kUnofficialLanguagePrompt;
    }
    return romLoadable ? kOfficialLanguagePrompt : kOfficialUnsupportedLanguagePrompt;
}

// Returns null for kNoLanguagePrompt and for unknown kinds, so callers must check before looking
// the text up.
const char* LanguagePromptTextId(int kind) {
    switch (kind) {
    case kOfficialLanguagePrompt:
        return "LANGUAGE_PROMPT_OFFICIAL";
    case kUnofficialLanguagePrompt:
        return "LANGUAGE_PROMPT_UNOFFICIAL";
    case kOfficialUnsupportedLanguagePrompt:
        return "LANGUAGE_PROMPT_OFFICIAL_UNSUPPORTED";
    default:
        return nullptr;
    }
}

// Replaces the placeholders in one pass, so braces inside an inserted name are not expanded again.
// "{a_rom}" with "Italian" gives "an Italian", with "German" "a German". The article goes by the
// first letter alone. A placeholder whose language is null stays in the text as written. The
// return value is the length needed, as from BoundedWriter::Finish.
std::size_t FillLanguageTemplate(const char* text, const char* romLanguage, const char* localeLanguage,
                                 char* buffer, std::size_t size) {
    constexpr std::string_view kArticleRom = "{a_rom}";
    constexpr std::string_view kRom = "{rom}";
    constexpr std::string_view kLocale = "{locale}";
    BoundedWriter out(buffer, size);
    for (const char* at = text != nullptr ? text : ""; *at != '\0';) {
        if (romLanguage != nullptr && StartsWith(at, kArticleRom)) {
            const bool vowel = romLanguage[0] != '\0' && std::strchr("AEIOUaeiou", romLanguage[0]) != nullptr;
            out.Put(vowel ? "an " : "a ");
            out.Put(romLanguage);
            at += kArticleRom.size();
        } else if (romLanguage != nullptr && StartsWith(at, kRom)) {
            out.Put(romLanguage);
            at += kRom.size();
        } else if (localeLanguage != nullptr && StartsWith(at, kLocale)) {
            out.Put(localeLanguage);
            at += kLocale.size();
        } else {
            // Everything else is copied byte by byte, including a brace that starts no known
            // placeholder.
            out.Put(*at++);
        }
    }
    return out.Finish();
}

} // namespace Port::Launcher
