#pragma once

// The program's own data files that are not game resources (the fonts and the translation tables),
// read by their name in the built-in archive. A copy on disk with that name wins over the archived
// one, so a user can replace a font or a table by putting a file beside the program.

#include <string>

namespace Port {

// Reads the bytes of `name` (a relative path with "/" separators) exactly as stored: the file the
// application's path lookup finds (the data folder, then beside the program, then "./" + name),
// when it opens, even empty; else the entry of that exact name in the resource manager's archives.
// On success `source` (when given) is the disk path or name + " (built in)"; on a miss the result
// is false, `text` is untouched and `source` is the disk path tried. Reads afresh on every call;
// reports nothing itself.
bool ReadTextAsset(const std::string& name, std::string& text, std::string* source = nullptr);

} // namespace Port
