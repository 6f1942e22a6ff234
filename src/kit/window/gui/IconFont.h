#pragma once

#include <cstddef>

namespace Kit::Detail {

// The GUI's icon font (TrueType, glyphs U+F000 to U+F2E0), compiled into the program.
extern const unsigned char IconFontData[];
extern const std::size_t IconFontSize;

} // namespace Kit::Detail
