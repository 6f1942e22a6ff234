#pragma once

// The launcher's language prompt: the system's language as one of the port's language ids, which
// prompt applies when it differs from the loaded ROM's language, and the filling of the prompt's
// translated sentence. Plain functions on zero-terminated texts, without state; then the texts the
// launcher's prompt panel shows, from the port's text table.

#include "port/launcher/LauncherSettings.h"

#include <cstddef>
#include <string>

namespace Port::Launcher {

// The prompt offered when the system's language is not the ROM's.
enum LanguagePrompt : int {
    kNoLanguagePrompt = 0,
    // The game has official text in that language and a ROM of it can be loaded.
    kOfficialLanguagePrompt = 1,
    // Only an unofficial translation exists.
    kUnofficialLanguagePrompt = 2,
    // Official text exists, but a ROM of that language cannot be loaded.
    kOfficialUnsupportedLanguagePrompt = 3,
};

// "en", "es", "jp", "pt", "de", "ko", "fr" or "it" for a locale such as "de_DE.UTF-8" or "ja-JP";
// "" for any other locale and for null.
const char* LanguageFromLocale(const char* locale);
// Whether the game's own text exists in the language: every id but "pt" and "ko".
bool HasOfficialText(const char* language);
// The prompt for the wanted (system) language when the current one is loaded; either may be null.
int LanguagePromptKind(const char* wanted, const char* current, bool romLoadable);
// The translation id of a prompt's text; null for no prompt and unknown kinds.
const char* LanguagePromptTextId(int kind);
// Fills "{a_rom}" ("a "/"an " and the ROM's language name), "{rom}" and "{locale}" as snprintf
// would: stores what fits, always ends the buffer with a zero byte when size is not 0, and returns
// the whole filled length. A placeholder whose name is null stays as it stands.
std::size_t FillLanguageTemplate(const char* text, const char* romLanguage, const char* localeLanguage,
                                 char* buffer, std::size_t size);

// ---- The prompt panel's texts --------------------------------------------------------------------

// Whether the code is one of the built-in translations: "es", "pt", "de", "fr", "it", "jp", "ko".
bool IsTranslationLanguage(const std::string& code);
// The language the game's text will use: a recognised language ROM's, else a translation chosen,
// else "en".
std::string CurrentTextLanguage(const LauncherSettings& settings);
// The two languages a prompt text speaks of: the system's, and the one in use when it asked.
struct PromptLanguages {
    std::string system;
    std::string from;
};
// The port text `id` in `language`, its placeholders filled with the two languages' names as that
// language writes them.
std::string FormatPromptText(const PromptLanguages& names, const char* id, const std::string& language);
// The text in the system language, a line break, the text in the from-language; one of them when
// they are the same.
std::string BilingualText(const PromptLanguages& names, const char* id);

} // namespace Port::Launcher
