// The two character sets of the saves' names. Sections:
//   character tables
//   tokens and their helpers
//   the Lumetta set
//   the 8-bit variant
//   TextCodec
#include "port/save_codec/LumoText.h"

#include "CodecDetail.h"
#include "port/save_codec/Error.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velodra_save {

using json = velodra_save::Document;

namespace {

// ---- character tables ----

constexpr std::uint8_t kNoCharacter = 32;

// The Latin-1 code point of each byte's glyph; 32 where the byte has none. 169 and 190 stand for the
// male and female signs, 188 and 189 for the two glyphs Unicode lacks.
constexpr std::array<std::uint8_t, 256> kLumoCodePoints = [] {
    std::array<std::uint8_t, 256> points{};
    points.fill(kNoCharacter);
    for (int i = 0; i < 26; ++i) {
        points[0x80 + i] = static_cast<std::uint8_t>('A' + i);
        points[0xA0 + i] = static_cast<std::uint8_t>('a' + i);
    }
    constexpr std::uint8_t kPunctuation[] = {'(', ')', ':', ';', '[', ']'};
    constexpr std::uint8_t kAccentsA[] = {224, 232, 233, 249, 223, 231};
    constexpr std::uint8_t kAccentsB[] = {196, 214, 220, 228, 246, 252, 235, 239, 226, 244, 251, 234, 238};
    for (int i = 0; i < 6; ++i) {
        points[0x9A + i] = kPunctuation[i];
        points[0xBA + i] = kAccentsA[i];
    }
    for (int i = 0; i < 13; ++i) {
        points[0xC0 + i] = kAccentsB[i];
    }
    points[0xE0] = '\'';
    points[0xE1] = 188;
    points[0xE2] = 189;
    points[0xE3] = '-';
    points[0xE4] = '+';
    points[0xE6] = '?';
    points[0xE7] = '!';
    points[0xEF] = 169;
    points[0xF0] = 165;
    points[0xF1] = 215;
    points[0xF2] = '.';
    points[0xF3] = '/';
    points[0xF4] = ',';
    points[0xF5] = 190;
    for (int i = 0; i < 10; ++i) {
        points[0xF6 + i] = static_cast<std::uint8_t>('0' + i);
    }
    return points;
}();

// The glyph of a code point of the tables above: the four specials, else the character itself.
std::string GlyphText(std::uint8_t point) {
    switch (point) {
    case 169:
        return "\u2642";
    case 190:
        return "\u2640";
    case 188:
        return "<ZN>";
    case 189:
        return "<TR>";
    default: {
        std::string text;
        AppendUtf8(text, point);
        return text;
    }
    }
}

struct CharSets {
    std::array<std::string, 256> table;
    TextIndex index;
    TextIndex specials;
    // The index's one-character entries by code point, for the encoder's common case.
    std::array<std::int16_t, 256> narrow;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> wide;
};

const CharSets& Sets() {
    static const CharSets sets = [] {
        CharSets built;
        for (int byte = 0; byte < 256; ++byte) {
            const std::uint8_t point = kLumoCodePoints[byte];
            if (point != kNoCharacter) {
                built.table[byte] = GlyphText(point);
            } else if (byte == 0x7F) {
                built.table[byte] = " ";
            }
            if (!built.table[byte].empty()) {
                built.index.emplace(built.table[byte], static_cast<std::uint8_t>(byte));
            }
        }
        for (const std::uint8_t special : {169, 190, 188, 189}) {
            built.specials.emplace(GlyphText(special), special);
        }
        built.narrow.fill(-1);
        for (const auto& [text, byte] : built.index) {
            const CodePoints points = DecodeUtf8(text);
            if (points.size() == 1 && points[0] < 256) {
                built.narrow[points[0]] = byte;
            } else if (points.size() == 1) {
                built.wide.emplace_back(points[0], byte);
            }
        }
        return built;
    }();
    return sets;
}

// ---- tokens and their helpers ----

// What ForEachToken passes for a token that is not a single code point.
constexpr std::uint32_t kGroupToken = 0xFFFFFFFF;

// Calls visit(token, point) for each token of the text in order, reusing one buffer; point is the
// token's code point, or kGroupToken for a group. The text is read as DecodeUtf8 reads it.
template <typename Visit>
void ForEachToken(std::string_view text, Visit&& visit) {
    std::string token;
    // Once no '>' follows, none follows any later '<' either: each byte is scanned at most twice.
    bool closeAhead = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const std::uint32_t point = NextCodePoint(text, at);
        bool group = false;
        if (point == '<' && closeAhead) {
            for (std::size_t scan = at; scan < text.size() && !group;) {
                if (NextCodePoint(text, scan) == '>') {
                    group = true;
                    at = scan;
                }
            }
            closeAhead = group;
        }
        token.clear();
        if (group) {
            // Re-encoded, so that malformed bytes inside read as U+FFFD.
            for (std::size_t i = start; i < at;) {
                AppendUtf8(token, NextCodePoint(text, i));
            }
        } else {
            AppendUtf8(token, point);
        }
        visit(std::string_view(token), group ? kGroupToken : point);
    }
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

std::string_view Inner(std::string_view group) {
    return group.substr(1, group.size() - 2);
}

[[noreturn]] void ThrowTooLong(std::string_view text, std::size_t needed, std::size_t length) {
    throw Error("text " + Repr(text) + " needs " + std::to_string(needed) + " bytes, field has " +
                std::to_string(length));
}

// The encoded characters, the terminator, then `fill` up to exactly `length` bytes.
Bytes Terminate(Bytes bytes, std::uint8_t terminator, std::string_view text, std::size_t length,
                std::uint8_t fill) {
    bytes.push_back(terminator);
    if (bytes.size() > length) {
        ThrowTooLong(text, bytes.size(), length);
    }
    bytes.resize(length, fill);
    return bytes;
}

// ---- the Lumetta set ----

std::uint8_t LumoByteOf(std::string_view token, std::uint32_t point) {
    const CharSets& sets = Sets();
    if (point < 256 && sets.narrow[point] >= 0) {
        return static_cast<std::uint8_t>(sets.narrow[point]);
    }
    for (const auto& [wide, byte] : sets.wide) {
        if (point == wide) {
            return byte;
        }
    }
    // The full lookup order; the quick one above only finds what its third step would.
    const TextIndex& index = sets.index;
    const bool group = point == kGroupToken;
    std::string key(token);
    if (group) {
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 0x20);
            }
        }
    }
    if (key == "<PLAYER>") {
        return kLumoPlayer;
    }
    if (const auto found = index.find(key); found != index.end()) {
        return found->second;
    }
    if (const std::string fallback = TextFallback(key); !fallback.empty()) {
        if (const auto found = index.find(fallback); found != index.end()) {
            return found->second;
        }
    }
    if (group) {
        const std::string_view inner = Inner(key);
        if (inner.size() == 2 && IsHexDigit(inner[0]) && IsHexDigit(inner[1])) {
            return HexTokenByte(key);
        }
    } else if (const auto found = index.find(ToUpper(token)); found != index.end()) {
        return found->second;
    }
    throw Error("character " + Repr(token) + " has no Lumetta encoding");
}

// ---- the 8-bit variant ----

std::uint8_t Latin1ByteOf(std::string_view token, std::uint32_t point) {
    // A special is never a code point below 256, so these need no lookup.
    if (point <= 0xFF) {
        return static_cast<std::uint8_t>(point);
    }
    const TextIndex& specials = Sets().specials;
    if (const auto found = specials.find(token); found != specials.end()) {
        return found->second;
    }
    if (point == kGroupToken) {
        return HexTokenByte(token);
    }
    throw Error("'latin-1' codec can't encode character " + Repr(token));
}

// The bytes that read as one code point other than '<' and '>' and encode back to themselves: a
// text made of them alone tokenises character by character, so it encodes byte for byte.
const std::array<bool, 256>& SelfEncodingBytes() {
    static const std::array<bool, 256> bytes = [] {
        std::array<bool, 256> self{};
        const CharSets& sets = Sets();
        for (int byte = 0; byte < 256; ++byte) {
            const std::string& glyph = sets.table[byte];
            if (byte == kLumoTerminator || byte == kLumoPlayer || glyph.empty()) {
                continue;
            }
            const CodePoints points = DecodeUtf8(glyph);
            if (points.size() != 1 || points[0] == '<' || points[0] == '>') {
                continue;
            }
            try {
                self[byte] = LumoByteOf(glyph, points[0]) == byte;
            } catch (const Error&) {
                // No way back: not self-encoding.
            }
        }
        return self;
    }();
    return bytes;
}

// Whether EncodeLumoText(DecodeLumoText(field), length, 0) gives the field back, decided from the
// bytes when every character before the terminator is self-encoding: the encoding is then those
// characters, the terminator and zeros, or too long for the field when it has no terminator. Empty
// when another character makes the caller encode to see.
std::optional<bool> EncodesBackPlainly(const std::uint8_t* field, std::size_t length) {
    const std::array<bool, 256>& self = SelfEncodingBytes();
    std::size_t at = 0;
    while (at < length && field[at] != kLumoTerminator) {
        if (!self[field[at]]) {
            return std::nullopt;
        }
        ++at;
    }
    return at < length && AllZero(field + at + 1, length - at - 1);
}

void AppendEscape(std::string& text, std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text += '<';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
    text += '>';
}

} // namespace

const std::array<std::string, 256>& LumoCharTable() {
    return Sets().table;
}

const TextIndex& LumoCharIndex() {
    return Sets().index;
}

const TextIndex& Latin1Specials() {
    return Sets().specials;
}

std::vector<std::string> SplitTextTokens(std::string_view text) {
    std::vector<std::string> tokens;
    ForEachToken(text, [&](std::string_view token, std::uint32_t) { tokens.emplace_back(token); });
    return tokens;
}

std::string TextFallback(std::string_view token) {
    static const std::map<std::string, std::string, std::less<>> fallbacks = {
        {"\u0060", "'"},   {"\u00B4", "'"}, {"\u2018", "'"}, {"\u2019", "'"}, {"<M>", "\u2642"},
        {"<F>", "\u2640"}, {"\u2013", "-"}, {"\u2014", "-"}, {"\u2212", "-"}, {"\u2715", "\u00D7"},
    };
    const auto found = fallbacks.find(token);
    return found == fallbacks.end() ? std::string() : found->second;
}

std::uint8_t HexTokenByte(std::string_view token) {
    const std::int64_t value = ParseInt(token.size() >= 2 ? Inner(token) : std::string_view(), 16);
    if (value < 0 || value > 255) {
        throw Error("byte must be in range(0, 256)");
    }
    return static_cast<std::uint8_t>(value);
}

std::string Repr(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string TextOf(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_object()) {
        if (const auto text = value.find("text"); text != value.end() && text->is_string()) {
            return text->get<std::string>();
        }
    }
    return {};
}

std::string DecodeLumoText(const std::uint8_t* bytes, std::size_t count) {
    const auto& table = Sets().table;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == kLumoTerminator) {
            break;
        }
        if (byte == kLumoPlayer) {
            text += "<PLAYER>";
        } else if (!table[byte].empty()) {
            text += table[byte];
        } else {
            AppendEscape(text, byte);
        }
    }
    return text;
}

Bytes EncodeLumoText(std::string_view text, std::size_t length, std::uint8_t fill) {
    // Plain ASCII without groups is one token a character, each found in the one-character index:
    // the same bytes as the token walk below, without it, written straight into the field.
    const CharSets& sets = Sets();
    const bool plain = std::all_of(text.begin(), text.end(), [&](char c) {
        const auto unit = static_cast<unsigned char>(c);
        return unit < 0x80 && c != '<' && sets.narrow[unit] >= 0;
    });
    if (plain) {
        if (text.size() + 1 > length) {
            ThrowTooLong(text, text.size() + 1, length);
        }
        Bytes bytes(length, fill);
        for (std::size_t i = 0; i < text.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(sets.narrow[static_cast<unsigned char>(text[i])]);
        }
        bytes[text.size()] = kLumoTerminator;
        return bytes;
    }
    Bytes bytes;
    bytes.reserve(length);
    ForEachToken(text, [&](std::string_view token, std::uint32_t point) {
        bytes.push_back(LumoByteOf(token, point));
    });
    return Terminate(std::move(bytes), kLumoTerminator, text, length, fill);
}

bool LumoTextFits(std::string_view text, std::size_t length, std::string* message) {
    try {
        (void)EncodeLumoText(text, length, 0);
        return true;
    } catch (const Error& error) {
        if (message != nullptr) {
            *message = error.what();
        }
        return false;
    }
}

std::string DecodeLatin1Text(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == 0x00) {
            break;
        }
        if (byte == '<') {
            AppendEscape(text, byte);
        } else if (byte == 169 || byte == 188 || byte == 189 || byte == 190) {
            text += GlyphText(byte);
        } else {
            AppendUtf8(text, byte);
        }
    }
    return text;
}

Bytes EncodeLatin1Text(std::string_view text, std::size_t length) {
    Bytes bytes;
    bytes.reserve(length);
    ForEachToken(text, [&](std::string_view token, std::uint32_t point) {
        bytes.push_back(Latin1ByteOf(token, point));
    });
    return Terminate(std::move(bytes), 0x00, text, length, 0x00);
}

// ---- TextCodec ----

std::string TextCodec::DecodeText(const std::uint8_t* at, std::size_t count) const {
    return mLumoCharset ? DecodeLumoText(at, count) : DecodeLatin1Text(at, count);
}

Bytes TextCodec::EncodeText(std::string_view text) const {
    return mLumoCharset ? EncodeLumoText(text, Size(), 0) : EncodeLatin1Text(text, Size());
}

json TextCodec::Decode(const std::uint8_t* at) const {
    std::string text = DecodeText(at, Size());
    const std::optional<bool> plain = mLumoCharset ? EncodesBackPlainly(at, Size()) : std::nullopt;
    bool exact = plain.value_or(false);
    try {
        if (!plain) {
            const Bytes again = EncodeText(text);
            exact = std::equal(again.begin(), again.end(), at);
        }
    } catch (const Error&) {
        // A text that cannot be stored as it reads: the field keeps its bytes in "raw".
    }
    if (exact) {
        return text;
    }
    json kept = json::object();
    kept.emplace("raw", ToHex(at, Size()));
    kept.emplace("text", std::move(text));
    return kept;
}

Bytes TextCodec::Encode(const json& value) const {
    if (!value.is_object()) {
        return EncodeText(StringRef(value));
    }
    const json& rawText = RequiredMember(value, "raw");
    Bytes raw = InField("raw", [&] { return FromHex(StringRef(rawText)); });
    const auto text = value.find("text");
    if (text == value.end() || *text == DecodeText(raw.data(), raw.size())) {
        // Returned as it is, so it must fill the field exactly: nothing may land outside it.
        if (raw.size() != Size()) {
            ThrowRawLength(Size(), raw.size());
        }
        return raw;
    }
    return InField("text", [&] { return EncodeText(StringRef(*text)); });
}

} // namespace velodra_save
