// The editable and display forms of save text, zero-padded numbers and the Symbols palette.
#include "port/save_editor/EditorText.h"

#include <array>
#include <vector>
#include <utility>

namespace Port {

namespace {

constexpr std::string_view kFemaleSign = "\u2640";
constexpr std::string_view kMaleSign = "\u2642";

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// One scan from the left: a whole sign or token at the current position is replaced, anything else
// (a token cut off at the end included) is copied one byte at a time.
template <std::size_t N>
std::string Rewrite(std::string_view text, const std::array<Replacement, N>& replacements) {
    // Replacements are tried in array order and the first match wins. Replaced text goes straight
    // to the output and is not scanned again, so a token produced here cannot trigger another
    // replacement.
    std::string out;
    // In UTF-8 a sign takes three bytes, as does its token, and the display forms are shorter, so
    // the result does not outgrow this reservation with the tables below.
    out.reserve(text.size() + 4);
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const Replacement& r : replacements) {
            // compare clamps its count at the end of the text, so a token cut off there compares
            // as unequal instead of reading past the end.
            if (text.compare(at, r.from.size(), r.from) == 0) {
                out += r.to;
                at += r.from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[at++];
        }
    }
    return out;
}

} // namespace

// Tokens other than the two signs, such as <ZN>, pass through here and through StoredText
// unchanged.
std::string EditableText(std::string_view stored) {
    static constexpr std::array<Replacement, 2> kEditable = {{{kFemaleSign, "<F>"}, {kMaleSign, "<M>"}}};
    return Rewrite(stored, kEditable);
}

// The inverse of EditableText. Matching is exact, so "<f>" or "<F" stays as typed, while a typed
// "<F>" becomes the sign.
std::string StoredText(std::string_view editable) {
    static constexpr std::array<Replacement, 2> kStored = {{{"<F>", kFemaleSign}, {"<M>", kMaleSign}}};
    return Rewrite(editable, kStored);
}

std::string DisplayText(std::string_view stored) {
    static constexpr std::array<Replacement, 4> kDisplay = {
        {{kFemaleSign, " F"}, {kMaleSign, " M"}, {"<ZN>", "ZN"}, {"<TR>", "TR"}}};
    return Rewrite(stored, kDisplay);
}

// Returns the text whole when it fits, otherwise a shortened head with the ellipsis. The ellipsis
// comes back alone when no head fits, even if it is itself wider than the width.
std::string ElideToWidth(const std::string& text, float width, const std::function<float(const std::string&)>& measure,
                         const std::string& ellipsis) {
    if (measure(text) <= width) {
        return text;
    }
    // The character starts, then the longest start that fits with the ellipsis behind it.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them means a cut never splits
        // a multi-byte character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    // Each start is a cut just before that character, so the first try drops one character. With
    // "AB CD" the heads are "AB C", then "AB " trimmed to "AB", then "A". The test runs before the
    // decrement, so the unsigned index stops cleanly at 0.
    for (std::size_t n = starts.size(); n-- > 0;) {
        std::string head = text.substr(0, starts[n]);
        while (!head.empty() && head.back() == ' ') {
            head.pop_back();
        }
        if (measure(head + ellipsis) <= width) {
            return head + ellipsis;
        }
    }
    return ellipsis;
}

// The width is a minimum: 7 at width 3 gives "007", and 1234 at width 3 stays "1234".
std::string ZeroPad(std::int64_t n, int width) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

// Built on the first call and shared afterwards, so the returned reference stays valid for later
// calls.
const std::vector<Symbol>& SymbolPalette() {
    static const std::vector<Symbol> palette = [] {
        std::vector<Symbol> rows = {
            {"<M>", "<M>  male sign"},
            {"<F>", "<F>  female sign"},
            {"<ZN>", "<ZN>  ZN"},
            {"<TR>", "<TR>  TR"},
            {"\u00E9", "\u00E9  e acute"},
            {"\u00D7", "\u00D7  multiplication"},
            {"'", "'  apostrophe"},
            {"-", "-  hyphen"},
            {".", ".  period"},
            {",", ",  comma"},
            {"/", "/  slash"},
            {"?", "?  question mark"},
            {"!", "!  exclamation mark"},
            {"(", "(  open parenthesis"},
            {")", ")  close parenthesis"},
            {":", ":  colon"},
            {";", ";  semicolon"},
            {"[", "[  open bracket"},
            {"]", "]  close bracket"},
            {"\u00A5", "\u00A5  yen"},
            {" ", "(space)"},
        };
        for (const char* letter :
             {"\u00E0", "\u00E8", "\u00F9", "\u00E7", "\u00DF", "\u00E4", "\u00F6", "\u00FC", "\u00C4",
              "\u00D6", "\u00DC", "\u00E2", "\u00EA", "\u00EE", "\u00F4", "\u00FB", "\u00EB", "\u00EF"}) {
            rows.push_back({letter, letter});
        }
        return rows;
    }();
    return palette;
}

} // namespace Port
