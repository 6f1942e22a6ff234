#pragma once

// Format texts that come with the game's data are checked before they are formatted with: a text
// that asks for other arguments than the caller passes would read or write memory it must not.

namespace Game {

// Whether the format's conversions are exactly the kinds given ('i' an integer, 's' a text, 'f' a
// floating-point value), with nothing that writes or reads a further argument.
bool FormatTakes(const char* format, const char* kinds);

} // namespace Game
