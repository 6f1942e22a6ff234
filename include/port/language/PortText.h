#pragma once

// The port's own strings, one row per text id of translation/port.csv and one column per language,
// read once on the first lookup and kept until exit: every pointer handed out stays valid. Lookups
// come from the main thread and the game's threads.

#include <string>
#include <string_view>
#include <vector>

using PortTextRows = std::vector<std::vector<std::string>>;

// CSV text to rows of cells, quotes as usual, nothing trimmed, no errors (shared with the game-text
// translation table).
PortTextRows PortText_ParseCsv(std::string_view text);
// Loads the table once; a missing file is one "[port text]" line, and the table stays empty.
void PortText_EnsureLoaded();
// The text in the language (null: "en"), falling back to the English cell and then to the id,
// which comes back as the very pointer given. The id must not be null.
const char* PortText_Get(const char* id, const char* language);
// English; a null id is looked up as the empty one.
const char* PortText_GetEnglish(const char* id);
// Null when the id has no row or the text found is empty.
const char* PortText_Find(const char* id, const char* language);
// The language's cells of every row but the subtitles, in id order, joined; empty for a language
// that is not a column.
void PortText_JoinColumn(const char* language, std::string& out);
// A game string (nickname, trainer name) for the GUI: never a character cut in half, the end's zero
// always within `size`.
void PortText_GameToUtf8(const char* gameText, char* buffer, int size);
// The text in the game's characters for its own drawing, in the current text language. The text
// stays valid until exit, also after a later call gives a new one.
const char* PortText_GetGameText(const char* id);
// The launcher's name for PortText_Get.
const char* Lang_PortText(const char* id, const char* language);

namespace Port {
// Forgets the table and the game-text cache (tests only; part of ResetLanguagesForTests).
void ResetPortTextForTests();
} // namespace Port
