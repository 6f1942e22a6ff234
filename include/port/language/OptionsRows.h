#pragma once

/* The port's rows of the game's options screen: the announcer's languages, the text language and
 * the subtitles. The labels and values come already encoded for the game's font, and a change
 * applies and is saved at once. Game threads only (one at a time); nothing here takes a lock. */

#include <string>
#include <vector>

/* "en", "es", "fr", "de", "it", "pt", "jp", "ko"; only the image's code while a language image is
 * loaded. */
const std::vector<std::string>& Lang_TextLanguageChoices();
int Lang_TextLanguageCount();
/* The current text language's place in the choices, 0 when it is not there. */
int Lang_TextLanguageIndex();
/* Loads the choice's translation and then the handheld table, the name orders and the game's
 * loaded message groups, and saves gPort.TextLanguage (empty for English); nothing with a language
 * image loaded, for an index outside the choices or for the current language. */
void Lang_SetTextLanguageIndex(int index);
/* The announcer's choices: the entries of the language image list. */
int Lang_AnnouncerCount();
int Lang_AnnouncerIndex();

/* Texts in the game's encoding, valid until exit (a text is rebuilt only when it changes). */
const char* Lang_OptionsLanguageLabel();
const char* Lang_OptionsLanguageValue(int index);
const char* Lang_OptionsAnnouncerValue(int index);
const char* Lang_OptionsSubtitlesLabel();
/* Capitals (a-z and the Latin-1 letters), then the game's encoding. */
std::string Lang_ToOptionsText(const std::string& utf8);

namespace Port {
/* The game's reload of its loaded message groups (null: the game's own; tests only). */
void SetMessageReloadForTests(void (*reload)());
} // namespace Port
