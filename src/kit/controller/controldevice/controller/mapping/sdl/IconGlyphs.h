#pragma once

// Glyphs of the GUI's icon font (private-use code points) that the gamepad input labels show, as
// UTF-8.
namespace Kit::IconGlyphs {

inline constexpr const char* ArrowLeft = "\xEF\x81\xA0";  // U+F060
inline constexpr const char* ArrowRight = "\xEF\x81\xA1"; // U+F061
inline constexpr const char* ArrowUp = "\xEF\x81\xA2";    // U+F062
inline constexpr const char* ArrowDown = "\xEF\x81\xA3";  // U+F063
inline constexpr const char* Plus = "\xEF\x81\xA7";       // U+F067
inline constexpr const char* Minus = "\xEF\x81\xA8";      // U+F068
inline constexpr const char* Bars = "\xEF\x83\x89";       // U+F0C9, the menu glyph

} // namespace Kit::IconGlyphs
