#pragma once

// The forms in which the editor shows save text. Documents hold names in stored form (UTF-8 with the
// gender signs as characters and "<ZN>", "<TR>" and "<hh>" tokens for the handheld's other bytes);
// text boxes show the editable form, which spells the signs "<F>" and "<M>" so that they can be
// typed, and cards and labels the display form, which needs no glyph the GUI font may lack.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Port {

// The female sign as "<F>", the male sign as "<M>"; everything else as it is.
std::string EditableText(std::string_view stored);
// The reverse: "<F>" and "<M>" as the signs.
std::string StoredText(std::string_view editable);
// The signs as " F" and " M", "<ZN>" as "ZN" and "<TR>" as "TR"; everything else as it is.
std::string DisplayText(std::string_view stored);
// The text as it fits `width`: whole when it does, else its longest start (never a character cut
// in half, trailing spaces dropped) followed by the ellipsis. `measure` gives a text's width.
std::string ElideToWidth(const std::string& text, float width, const std::function<float(const std::string&)>& measure,
                         const std::string& ellipsis);
// The decimal text of n with zeros in front up to `width` characters (before a minus sign too).
std::string ZeroPad(std::int64_t n, int width);

// One row of the Symbols palette: what a pick appends and what the picker shows.
struct Symbol {
    std::string token;
    std::string label;
};
// The 39 characters of the Lumetta alphabet that a keyboard does not readily type.
const std::vector<Symbol>& SymbolPalette();

} // namespace Port
