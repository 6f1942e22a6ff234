/*
 * Checks the three steps behind the launcher's language prompt: a system locale becomes a language
 * id, that id is compared with the current one to choose a prompt kind, and the kind selects a
 * text id. Template filling, which puts ROM and system language names into prompt texts, is
 * checked separately. Everything is called with plain strings and numbers, so no window or
 * settings are needed and the tests can run in any order.
 */
#include "port/launcher/LanguagePrompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace L = Port::Launcher;

TEST(LanguagePrompt, LocalesBecomeThePortsLanguageIds) {
    // Two letters count only when the string ends or a separator follows: "en_US" gives "en", but
    // "eng" and "english" give "". Case is ignored, and Japanese "ja" becomes "jp".
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_US", "en"}, {"ja-JP", "jp"},   {"JA", "jp"},       {"jp", "jp"},
        {"pt_BR", "pt"},       {"ko", "ko"},    {"FR@euro", "fr"}, {"it.UTF-8", "it"}, {"es-419", "es"},
        {"eng", ""},           {"C", ""},       {"POSIX", ""},     {"nl_NL", ""},      {"", ""},
        {"_US", ""},           {"english", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(L::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_STREQ(L::LanguageFromLocale(nullptr), "");
}

TEST(LanguagePrompt, TheKindDependsOnOfficialTextAndWhetherItsRomLoads) {
    for (const char* official : {"en", "es", "jp", "de", "fr", "it"}) {
        EXPECT_TRUE(L::HasOfficialText(official)) << official;
    }
    // "ja" is refused because this check takes language ids, not locales.
    for (const char* other : {"pt", "ko", "ja", "", "english"}) {
        EXPECT_FALSE(L::HasOfficialText(other)) << other;
    }
    EXPECT_FALSE(L::HasOfficialText(nullptr));

    // A null current language differs from any wanted one, so "de" over null still prompts. Equal
    // languages give no prompt even when the ROM is not loadable, as "ko" over "ko" shows.
    const struct {
        const char* wanted;
        const char* current;
        bool loadable;
        int kind;
    } cases[] = {
        {"pt", "en", true, L::kUnofficialLanguagePrompt},
        {"jp", "en", false, L::kOfficialUnsupportedLanguagePrompt},
        {"de", "de", true, L::kNoLanguagePrompt},
        {"de", nullptr, true, L::kOfficialLanguagePrompt},
        {"ko", "ko", false, L::kNoLanguagePrompt},
        {nullptr, "en", true, L::kNoLanguagePrompt},
        {"nl", "en", true, L::kNoLanguagePrompt},
        {"", "en", true, L::kNoLanguagePrompt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::LanguagePromptKind(c.wanted, c.current, c.loadable), c.kind)
            << (c.wanted ? c.wanted : "null") << " over " << (c.current ? c.current : "null");
    }

    EXPECT_EQ(L::LanguagePromptTextId(0), nullptr);
    EXPECT_STREQ(L::LanguagePromptTextId(1), "LANGUAGE_PROMPT_OFFICIAL");
    EXPECT_STREQ(L::LanguagePromptTextId(2), "LANGUAGE_PROMPT_UNOFFICIAL");
    EXPECT_STREQ(L::LanguagePromptTextId(3), "LANGUAGE_PROMPT_OFFICIAL_UNSUPPORTED");
    EXPECT_EQ(L::LanguagePromptTextId(4), nullptr);
    EXPECT_EQ(L::LanguagePromptTextId(-1), nullptr);
}

TEST(LanguagePrompt, TemplatesAreFilledLikeSnprintf) {
    // A null name leaves its placeholder in the text, while an empty one is filled in, so
    // "{a_rom}" becomes "a ". In "{rom{rom}}" only the inner placeholder matches, giving "{romX}".
    const struct {
        const char* text;
        const char* rom;
        const char* locale;
        const char* filled;
    } cases[] = {
        {"You have loaded {a_rom} ROM", "English", nullptr, "You have loaded an English ROM"},
        {"You have loaded {a_rom} ROM", "Japanese", nullptr, "You have loaded a Japanese ROM"},
        {"{a_rom}", "", nullptr, "a "},
        {"{rom} text, {locale} system", "Spanish", "German", "Spanish text, German system"},
        {"Switch to {locale}?", "English", nullptr, "Switch to {locale}?"},
        {"{a_rom} and {rom}", nullptr, "French", "{a_rom} and {rom}"},
        {"{rom{rom}}", "X", nullptr, "{romX}"},
        {"", "English", "German", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[64];
        // The '#' fill leaves no zero in the buffer beforehand, so a match depends on the
        // terminator the call writes.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(L::FillLanguageTemplate(c.text, c.rom, c.locale, buffer, sizeof buffer),
                  std::strlen(c.filled));
        EXPECT_STREQ(buffer, c.filled);
    }
}

TEST(LanguagePrompt, AShortBufferGetsWhatFitsAndAZeroWhileTheFullLengthComesBack) {
    const char* text = "You have loaded {a_rom} ROM";
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // Size 10 holds the nine characters of "You have " and the zero at index 9, making index 10
    // the first byte that must stay untouched.
    EXPECT_EQ(L::FillLanguageTemplate(text, "English", nullptr, buffer, 10), 30u);
    EXPECT_STREQ(buffer, "You have ");
    EXPECT_EQ(buffer[10], '#') << "nothing past the size";

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(L::FillLanguageTemplate(text, "English", nullptr, buffer, 0), 30u);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(L::FillLanguageTemplate(text, "English", nullptr, nullptr, 10), 30u);

    // Asking for the length first, then filling exactly.
    const std::size_t length = L::FillLanguageTemplate(text, "English", nullptr, nullptr, 0);
    // The returned length leaves out the terminator, hence 30 + 1 bytes.
    std::string exact(length + 1, '#');
    EXPECT_EQ(L::FillLanguageTemplate(text, "English", nullptr, exact.data(), exact.size()), length);
    EXPECT_STREQ(exact.c_str(), "You have loaded an English ROM");

    char one[1] = {'#'};
    EXPECT_EQ(L::FillLanguageTemplate(text, "English", nullptr, one, 1), 30u);
    EXPECT_EQ(one[0], '\0');
}

} // namespace
