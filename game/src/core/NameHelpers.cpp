/*
 * Orders names by letter first and by case second, and converts EUC-JP text to Shift-JIS. The
 * comparison expands both names into pairs of folded letter and case flag, then walks the pairs
 * twice.
 */
#include "game/core/NameHelpers.h"

#include <cstdint>
#include <cstring>

namespace {

char sSjisBuffer[TEXT_SJIS_STATIC_BYTES];

} // namespace

extern "C" {

// Writes the flag byte for lower-case letters only and nothing past the terminator, so the caller
// must pass a zeroed buffer of 2 * length bytes.
void Name_ToSortPairs(const char* text, uint8_t* pairs, int32_t length) {
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c >= 'a' && c <= 'z') {
            pairs[2 * i] = static_cast<uint8_t>(c - 'a' + 'A');
            pairs[2 * i + 1] = 1;
        } else {
            pairs[2 * i] = c;
        }
    }
}

int32_t Name_Compare(const char* a, const char* b) {
    uint8_t pa[2 * NAME_SORT_PAIRS] = {};
    uint8_t pb[2 * NAME_SORT_PAIRS] = {};
    Name_ToSortPairs(a, pa, NAME_SORT_PAIRS);
    Name_ToSortPairs(b, pb, NAME_SORT_PAIRS);
    for (int i = 0; i < NAME_SORT_PAIRS; ++i) {
        const uint8_t ca = pa[2 * i];
        const uint8_t cb = pb[2 * i];
        // A name that ends first sorts first: "AB" comes before "ABC". If both end here, case
        // decides.
        if (ca == 0) {
            if (cb != 0) {
                return -1;
            }
            break;
        }
        if (cb < ca) {
            return 1;
        }
        if (cb > ca) {
            return -1;
        }
    }
    // The same letters: the first difference of case decides, upper case first.
    for (int i = 0; i < NAME_SORT_PAIRS; ++i) {
        const uint8_t fa = pa[2 * i + 1];
        const uint8_t fb = pb[2 * i + 1];
        if (fa != fb) {
            return fa > fb ? 1 : -1;
        }
    }
    return 0;
}

char* Text_EucToSjis(const char* euc, char* output) {
    char* out = output != nullptr ? output : sSjisBuffer;
    // Only the static buffer has a known size.
    const std::size_t room = output != nullptr ? SIZE_MAX : sizeof sSjisBuffer - 1;
    std::size_t n = 0;
    const auto* in = reinterpret_cast<const uint8_t*>(euc);
    while (*in != 0) {
        if (*in < 0x80) {
            if (n + 1 > room) {
                break;
            }
            out[n++] = static_cast<char>(*in++);
            continue;
        }
        // A lead byte without its partner, or a pair that would not fit whole, ends the text, so
        // no half character is written.
        if (in[1] == 0 || n + 2 > room) {
            break;
        }
        const int j1 = in[0] & 0x7F;
        const int j2 = in[1] & 0x7F;
        // Two JIS rows share one lead byte; the row's parity picks the half of the trail range.
        // EUC A4 A2 gives j1 0x24 and j2 0x22, hence 82 A0. From row 95 the larger offset jumps
        // over the lead range A0 to DF, and 0x20 instead of 0x1F skips trail byte 7F.
        const int first = (j1 - 1) / 2 + (j1 < 95 ? 0x71 : 0xB1);
        const int second = (j1 & 1) == 0 ? j2 + 0x7E : j2 + (j2 < 0x60 ? 0x1F : 0x20);
        out[n++] = static_cast<char>(first);
        out[n++] = static_cast<char>(second);
        in += 2;
    }
    out[n] = '\0';
    return out;
}

} // extern "C"
