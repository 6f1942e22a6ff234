// Korean handheld text. A Hangul syllable is romanised from its code point (initial, medial and
// final by the Unicode composition); a final consonant is spelled by what follows it, as Korean is
// pronounced: it moves onto a silent initial (HAN + A reads HANA) and assimilates before N, M and R
// (SIN + RA reads SILLA).

#include "port/cartlink/KoreanText.h"

#include "port/cartlink/HandheldText.h"

#include <algorithm>

namespace {

// Ends a string on input and pads the unused tail of the fixed 11-byte name fields on output.
constexpr std::uint8_t kEnd = 0x50;
constexpr char32_t kFirstSyllable = 0xAC00;
// The range holds 11172 code points, which is 19 initials x 21 medials x 28 finals, so the indices
// derived from a syllable stay inside the tables below.
constexpr char32_t kLastSyllable = 0xD7A3;
constexpr int kSilentInitial = 11;

bool IsSyllable(char32_t u) {
    return u >= kFirstSyllable && u <= kLastSyllable;
}

// Row 0 is the full spelling, row 1 the shorter one that modes 1 and 2 use. The empty entry at
// index 11 is the silent initial.
constexpr const char* kInitials[2][19] = {
    {"G", "KK", "N", "D", "TT", "R", "M", "B", "PP", "S", "SS", "", "J", "JJ", "CH", "K", "T", "P", "H"},
    {"G", "K", "N", "D", "T", "R", "M", "B", "P", "S", "S", "", "J", "J", "CH", "K", "T", "P", "H"},
};
// Row 1 merges vowels to save letters (AE and E both become E), so the short spelling cannot be
// turned back into Hangul.
constexpr const char* kMedials[2][21] = {
    {"A",  "AE", "YA", "YAE", "EO", "E",  "YEO", "YE", "O",  "WA", "WAE",
     "OE", "YO", "U",  "WO",  "WE", "WI", "YU",  "EU", "UI", "I"},
    {"A",  "E",  "YA", "YE", "O",  "E",  "YO", "YE", "O", "WA", "WE",
     "OE", "YO", "U",  "WO", "WE", "WI", "YU", "U",  "I", "I"},
};

// The compatibility letters of the 19 initial consonants, in initial order.
constexpr char32_t kInitialLetters[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                          0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                          0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

// The order must match kClassLetters, which is indexed by the enumerator's value.
enum class FinalClass : std::uint8_t { K, N, L, M, P, NG, T };

// Reduces the 27 finals to the seven sounds they can have at the end of a syllable. Finals 7, 19,
// 20, 22, 23, 25 and 27 reach the default. Final 0 means no final and would also read as T, so the
// caller must handle it first.
FinalClass ClassOf(int finalConsonant) {
    switch (finalConsonant) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 24:
        return FinalClass::K;
    case 4:
    case 5:
    case 6:
        return FinalClass::N;
    case 8:
    case 11:
    case 12:
    case 13:
    case 15:
        return FinalClass::L;
    case 10:
    case 16:
        return FinalClass::M;
    case 14:
    case 17:
    case 18:
    case 26:
        return FinalClass::P;
    case 21:
        return FinalClass::NG;
    default:
        return FinalClass::T;
    }
}

constexpr const char* kClassLetters[7] = {"K", "N", "L", "M", "P", "NG", "T"};

const char* ClassLetters(FinalClass c) {
    return kClassLetters[static_cast<int>(c)];
}

// Before a silent initial the final moves over: what stays behind, and which initial the next
// syllable takes (kDrop: none; beforeI: the initial before the vowel I, where it differs).
constexpr int kNoOverride = -1;
// Both markers are negative, so a test for >= 0 tells a real initial index from them.
constexpr int kDrop = -2;
struct Carry {
    const char* text;
    int initial;
    int beforeI;
};
// Indexed by the final, 0 to 27. Final 9 keeps its L and moves a G over; final 21 stays whole as
// NG; final 27 leaves nothing and moves nothing.
constexpr Carry kCarries[28] = {
    {"", kNoOverride, kNoOverride},
    {"", 0, 0},
    {"", 1, 1},
    {"K", 9, 9},
    {"", 2, 2},
    {"N", 12, 12},
    {"", 2, 2},
    {"", 3, 12},
    {"", 5, 5},
    {"L", 0, 0},
    {"L", 6, 6},
    {"L", 7, 7},
    {"L", 9, 9},
    {"L", 16, 14},
    {"L", 17, 17},
    {"", 5, 5},
    {"", 6, 6},
    {"", 7, 7},
    {"P", 9, 9},
    {"", 9, 9},
    {"", 10, 10},
    {"NG", kDrop, kDrop},
    {"", 12, 12},
    {"", 14, 14},
    {"", 15, 15},
    {"", 16, 14},
    {"", 17, 17},
    {"", kDrop, kDrop},
};
constexpr int kMedialI = 20;

// The Latin of a code point that is not a Hangul syllable; empty when it has none.
std::string OtherCharacter(char32_t u, int table) {
    for (int i = 0; i < 19; ++i) {
        if (u == kInitialLetters[i]) {
            // The silent letter has an empty spelling as an initial, so standing alone it is
            // written NG, its sound as a final.
            return i == kSilentInitial ? "NG" : kInitials[table][i];
        }
    }
    // These 21 vowel letters lie in medial order, so the distance from the first one is the index
    // into kMedials.
    if (u >= 0x314F && u <= 0x3163) {
        return kMedials[table][u - 0x314F];
    }
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' || u == '!' ||
        u == '-' || u == '.' || u == '/' || u == '?') {
        return std::string(1, static_cast<char>(u));
    }
    if (u >= 0xFF10 && u <= 0xFF19) {
        return std::string(1, static_cast<char>('0' + (u - 0xFF10)));
    }
    switch (u) {
    case ',':
        return ".";
    case '_':
    case '~':
    case 0x2014:
        return "-";
    case 0x00D7:
        return "x";
    case 0x2026:
        return "...";
    case 0x2640:
        // The two gender signs become one-byte control codes, so each counts as a single character
        // against a length limit.
        return "\x02";
    case 0x2642:
        return "\x01";
    case 0x3000:
        return " ";
    default:
        return {};
    }
}

} // namespace

// Bytes that match no range, and table entries of 0, are skipped without a substitute, so the
// result can be shorter than the input.
std::vector<char32_t> port_CartlinkKoreanToUnicode(const std::uint8_t* bytes, std::size_t length) {
    const auto table = port_CartlinkKoreanCodeTable();
    std::vector<char32_t> text;
    for (std::size_t i = 0; i < length && bytes[i] != kEnd; ++i) {
        const std::uint8_t c = bytes[i];
        if (c >= 0x01 && c <= 0x0B) {
            if (i + 1 >= length) {
                break; // a lead byte without its second byte
            }
            // Each lead byte owns 256 entries: the pair 02 10 reads entry 1 x 256 + 16 = 272. A
            // second byte of 0x50 is data, because the index steps past it before the loop tests
            // for the end.
            const std::uint16_t value = table[static_cast<std::size_t>(c - 1) * 256 + bytes[i + 1]];
            ++i;
            if (value != 0) {
                text.push_back(value);
            }
        } else if (c >= 0x80 && c <= 0x99) {
            text.push_back(U'A' + (c - 0x80));
        } else if (c >= 0xA0 && c <= 0xB9) {
            text.push_back(U'a' + (c - 0xA0));
        } else if (c >= 0xF6) {
            // 0xF6 to 0xFF are exactly ten codes, the digits 0 to 9, so no upper bound is needed.
            text.push_back(U'0' + (c - 0xF6));
        } else if (c == 0x4E) {
            // OtherCharacter has no Latin for a line break, so it disappears when the text is
            // romanised.
            text.push_back(U'\n');
        } else if (c == 0x7F) {
            text.push_back(U' ');
        } else if (c == 0xEF) {
            text.push_back(0x2642);
        } else if (c == 0xF5) {
            text.push_back(0x2640);
        } else if (c == 0xF1) {
            text.push_back(0x00D7);
        } else if (c == 0xF3) {
            text.push_back(U'/');
        }
    }
    return text;
}

// Walks the text once, writing each syllable's initial, medial and final. The final is chosen by
// looking one syllable ahead, and what it does to the next initial is handed on through `carried`
// or `initialOverride`. Mode 0 spells in full, mode 1 uses the short table, and mode 2 also
// shortens CH to C.
std::string port_CartlinkRomanizeHangul(const std::vector<char32_t>& text, int mode) {
    const int table = mode == 0 ? 0 : 1;
    std::string out;
    std::string carried; // replaces the next syllable's initial when `carrying`
    bool carrying = false;
    int initialOverride = kNoOverride;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t u = text[i];
        if (!IsSyllable(u)) {
            out += OtherCharacter(u, table);
            carrying = false;
            initialOverride = kNoOverride;
            continue;
        }
        // One initial spans 21 x 28 = 588 code points. HAN is 0xD55C, so s = 10588: initial 18
        // (H), medial 378 % 21 = 0 (A), final 4 (N).
        const int s = static_cast<int>(u - kFirstSyllable);
        const int initial = s / 588;
        const int medial = s / 28 % 21;
        const int finalConsonant = s % 28;
        // A carried spelling comes first, then an override index, then the syllable's own initial.
        // With kDrop none of these applies and the syllable starts at its vowel.
        if (carrying) {
            out += carried;
        } else if (initialOverride >= 0) {
            out += kInitials[table][initialOverride];
        } else if (initialOverride != kDrop) {
            out += kInitials[table][initial];
        }
        out += kMedials[table][medial];
        // Cleared as soon as the initial is written, so that a change reaches only the syllable
        // directly after the final that caused it.
        carrying = false;
        initialOverride = kNoOverride;
        if (finalConsonant == 0) {
            continue;
        }
        const FinalClass finalClass = ClassOf(finalConsonant);
        // At the end of the text, or before a space, digit or other non-syllable, nothing can
        // assimilate and the final keeps its plain sound.
        if (i + 1 >= text.size() || !IsSyllable(text[i + 1])) {
            out += ClassLetters(finalClass);
            continue;
        }
        const int next = static_cast<int>(text[i + 1] - kFirstSyllable);
        const int nextInitial = next / 588;
        const int nextMedial = next / 28 % 21;
        if (nextInitial == kSilentInitial) {
            const Carry& carry = kCarries[finalConsonant];
            out += carry.text;
            initialOverride = nextMedial == kMedialI ? carry.beforeI : carry.initial;
        } else if (nextInitial == 2 || nextInitial == 6) { // N, M
            switch (finalClass) {
            case FinalClass::N:
            case FinalClass::T:
                out += "N";
                break;
            case FinalClass::L:
                out += "L";
                if (nextInitial == 2) {
                    // N after L turns into a second L, as SEOL + NAL reads SEOLLAL. An M after L
                    // keeps its own spelling, so nothing is carried for it.
                    carried = "L";
                    carrying = true;
                }
                break;
            case FinalClass::M:
            case FinalClass::P:
                out += "M";
                break;
            case FinalClass::NG:
            case FinalClass::K:
                out += "NG";
                break;
            }
        } else if (nextInitial == 5) { // R
            // Each of the seven classes sets `carried`, which is why `carrying` can be set once
            // after the switch. DOK + RIP reads DONGNIP: the K becomes NG and the R becomes N.
            switch (finalClass) {
            case FinalClass::K:
            case FinalClass::NG:
                out += "NG";
                carried = "N";
                break;
            case FinalClass::T:
                out += "N";
                carried = "N";
                break;
            case FinalClass::M:
            case FinalClass::P:
                out += "M";
                carried = "N";
                break;
            case FinalClass::N:
            case FinalClass::L:
                out += "L";
                carried = "L";
                break;
            }
            carrying = true;
        } else if ((finalConsonant == 6 || finalConsonant == 15 || finalConsonant == 27) &&
                   (nextInitial == 0 || nextInitial == 3 || nextInitial == 12)) {
            // H after the final aspirates G, D and J.
            out += finalConsonant == 6 ? "N" : finalConsonant == 15 ? "L" : "";
            // Finals 6 and 15 leave their N or L behind, final 27 leaves nothing: JOH + GO reads
            // JOKO.
            carried = nextInitial == 0 ? "K" : nextInitial == 3 ? "T" : "CH";
            carrying = true;
        } else {
            out += ClassLetters(finalClass);
        }
    }
    // Works on the finished string, so a CH that was already in Latin letters in the text loses
    // its H as well.
    if (mode == 2) {
        std::string shortened;
        shortened.reserve(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!(out[i] == 'H' && i > 0 && out[i - 1] == 'C')) {
                shortened += out[i];
            }
        }
        out = std::move(shortened);
    }
    return out;
}

// Tries the spellings from fullest to shortest and returns the first that fits, so a name loses
// detail only when it must. A limit below 1 counts as 1.
std::string port_CartlinkRomanizeHangulLimited(const std::vector<char32_t>& text, int n) {
    const std::size_t limit = static_cast<std::size_t>(std::max(n, 1));
    std::string latin;
    for (int mode = 0; mode <= 2; ++mode) {
        latin = port_CartlinkRomanizeHangul(text, mode);
        if (latin.size() <= limit) {
            return latin;
        }
    }
    // Even mode 2 was too long, so this only ever shortens. With a limit of 10, a 12-letter result
    // keeps 9 letters and a closing full stop; with a limit of 1 only the full stop is left.
    latin.resize(limit - 1);
    return latin + '.';
}

std::array<std::uint8_t, 11> port_CartlinkKoreanNameToWestern(const std::uint8_t* bytes, std::size_t length,
                                                              int n) {
    // At most 10 of the 11 bytes are filled, so the field always ends in at least one kEnd.
    const int limit = std::clamp(n, 1, 10);
    const std::string latin =
        port_CartlinkRomanizeHangulLimited(port_CartlinkKoreanToUnicode(bytes, length), limit);
    std::array<std::uint8_t, 11> field;
    field.fill(kEnd);
    std::size_t at = 0;
    for (const char c : latin) {
        if (at >= static_cast<std::size_t>(limit)) {
            break;
        }
        // Lower case and '/' are Korean codes too; no romanised text holds '&'.
        std::uint8_t code = port_CartlinkLatinToWestern(c);
        if (c >= 'a' && c <= 'z') {
            code = static_cast<std::uint8_t>(0xA0 + (c - 'a'));
        } else if (c == '/') {
            code = 0xF3;
        }
        // A character without a code is left out and does not use up a position.
        if (code != 0) {
            field[at++] = code;
        }
    }
    return field;
}

// Codes that both character sets share are copied, five others become two-byte marks, and the rest
// are dropped. The result carries no terminator; the caller adds it.
std::vector<std::uint8_t> port_CartlinkWesternToKorean(const std::uint8_t* bytes, std::size_t length,
                                                       std::size_t capacity) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < length && bytes[i] != kEnd; ++i) {
        const std::uint8_t c = bytes[i];
        const bool single = c == 0x4E || c == 0x7F || (c >= 0x80 && c <= 0x99) || (c >= 0xA0 && c <= 0xB9) ||
                            c == 0xEF || c == 0xF1 || c == 0xF3 || c == 0xF5 || c >= 0xF6;
        if (single) {
            if (out.size() + 1 <= capacity) {
                out.push_back(c);
            }
            continue;
        }
        std::uint8_t mark = 0;
        switch (c) {
        case 0xE3:
            mark = 0x68;
            break;
        case 0xE6:
            mark = 0x67;
            break;
        case 0xE7:
            mark = 0x66;
            break;
        case 0xE8:
        case 0xF2:
            mark = 0x6C;
            break;
        default:
            break;
        }
        // A mark is written whole or not at all, so no lead byte is left without its second byte.
        // With 9 of 10 bytes used the mark is skipped, yet a later single-byte letter can still
        // take the last place.
        if (mark != 0 && out.size() + 2 <= capacity) {
            out.push_back(0x0B);
            out.push_back(mark);
        }
    }
    return out;
}

// Reads 11 bytes from `field` whatever its terminator, so the caller must supply that many. Line
// breaks become spaces, and the capacity of 10 keeps the last byte at kEnd.
std::array<std::uint8_t, 11> port_CartlinkWesternNameToKorean(const std::uint8_t* field) {
    std::array<std::uint8_t, 11> spaced;
    std::copy(field, field + 11, spaced.begin());
    std::replace(spaced.begin(), spaced.end(), std::uint8_t{0x4E}, std::uint8_t{0x7F});
    const std::vector<std::uint8_t> korean = port_CartlinkWesternToKorean(spaced.data(), spaced.size(), 10);
    std::array<std::uint8_t, 11> name;
    name.fill(kEnd);
    std::copy(korean.begin(), korean.end(), name.begin());
    return name;
}
