// Text in the game's single-byte character set: Latin-1 bytes with the two gender signs at 0xA9 and
// 0xBE, and two-byte pairs (0x81-0x8F, 0x80-0xFF) for the characters past Latin-1 that the port
// font draws, numbered by the table this file keeps.

#include "LanguageDetail.h"

#include "port/language/Translation.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Lead bytes 0x81 to 0x8F with 128 second bytes each.
constexpr std::size_t kMaxExtendedChars = 15 * 128;
constexpr std::uint32_t kMale = 0x2642;
constexpr std::uint32_t kFemale = 0x2640;

struct ExtendedCharTable {
    std::vector<std::uint32_t> codePoints;
    std::map<std::uint32_t, std::uint16_t> index;
};

ExtendedCharTable& Table() {
    static ExtendedCharTable table;
    return table;
}

} // namespace

namespace Port::Language {

void ClearExtendedChars() {
    Table().codePoints.clear();
    Table().index.clear();
}

bool RegisterExtendedChar(std::uint32_t codePoint) {
    ExtendedCharTable& table = Table();
    if (codePoint <= 0xFF || codePoint == kMale || codePoint == kFemale || table.index.count(codePoint) != 0) {
        return true;
    }
    if (table.codePoints.size() >= kMaxExtendedChars) {
        return false;
    }
    table.index.emplace(codePoint, static_cast<std::uint16_t>(table.codePoints.size()));
    table.codePoints.push_back(codePoint);
    return true;
}

void ResetExtendedCharsForTests() {
    ClearExtendedChars();
}

} // namespace Port::Language

std::string Lang_EncodeText(std::string_view text, bool portFont, bool measuring) {
    const ExtendedCharTable& table = Table();
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (std::uint8_t byte = 0; Port::Language::EscapeAt(text, at, byte)) {
            out.push_back(static_cast<char>(byte));
            at += 4;
            continue;
        }
        const std::uint32_t c = Port::Language::NextLenient(text, at);
        if (c == kMale) {
            out.push_back(static_cast<char>(0xA9));
        } else if (c == kFemale) {
            out.push_back(static_cast<char>(0xBE));
        } else if (c <= 0xFF) {
            // The game's fonts lack the tilde capitals and small letters: their base letters stand in.
            char byte = static_cast<char>(c);
            if (!portFont) {
                switch (c) {
                case 0xC3: byte = 'A'; break;
                case 0xD5: byte = 'O'; break;
                case 0xE3: byte = 'a'; break;
                case 0xF5: byte = 'o'; break;
                default: break;
                }
            }
            out.push_back(byte);
        } else if (!portFont && (c == 0x152 || c == 0x153)) {
            out += c == 0x152 ? "OE" : "oe";
        } else if (!portFont && c >= 0x2010 && c <= 0x2015) {
            out.push_back('-');
        } else if (measuring) {
            out += "\x81\x80";
        } else if (const auto it = table.index.find(c); it != table.index.end()) {
            out.push_back(static_cast<char>(0x81 + it->second / 128));
            out.push_back(static_cast<char>(0x80 + it->second % 128));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

extern "C" uint32_t Lang_DecodeExtendedChar(uint8_t lead, uint8_t second) {
    if (lead < 0x81 || lead > 0x8F || second < 0x80) {
        return 0;
    }
    const std::size_t index = static_cast<std::size_t>(lead - 0x81) * 128 + (second - 0x80);
    const std::vector<std::uint32_t>& codePoints = Table().codePoints;
    return index < codePoints.size() ? codePoints[index] : 0;
}
