/*
 * Small helpers for strings, names, memory, colours and a debug bar, which work on the caller's
 * buffers and keep no state of their own. Most check neither pointers nor room, so the caller must
 * provide both; Debug_DrawBar alone asks whether its commands fit.
 */
#include "game/core/Utilities.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Screens.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kStackFill = 0x8040000080400000ull;

// Screen coordinates in the display processor's 10.2 fixed point, x at bit 12 and y at bit 0.
std::uint64_t Corner(std::int32_t x, std::int32_t y) {
    // Ten bits of each coordinate are kept, and the shifts of 14 and 2 leave two fraction bits at
    // zero. The result fits in 24 bits, below a command's top byte: (10, 15) gives 0x2803C.
    return (static_cast<std::uint64_t>(x & 0x3FF) << 14) | (static_cast<std::uint64_t>(y & 0x3FF) << 2);
}

} // namespace

extern "C" {

char* String_Copy(char* dst, const char* src) {
    char* d = dst;
    while ((*d++ = *src++) != '\0') {
    }
    return dst;
}

char* String_Append(char* dst, const char* src) {
    String_Copy(dst + std::strlen(dst), src);
    return dst;
}

// Bytes count as signed, so 0x80 sorts before 'A' (-128 - 65 = -193), unlike in Text_CompareNames.
int32_t String_Compare(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b) {
            return static_cast<std::int32_t>(static_cast<std::int8_t>(*a)) -
                   static_cast<std::int32_t>(static_cast<std::int8_t>(*b));
        }
        if (*a == '\0') {
            return 0;
        }
    }
}

// Letters are compared without case first; the first difference in case decides only between names
// otherwise equal. "ab" comes before "AC", as B is before C, while "Ab" comes before "aB" by its
// first letter.
int32_t Text_CompareNames(const char* a, const char* b) {
    constexpr std::int32_t kMaxBytes = 128;
    const auto upper = [](std::uint8_t c) {
        return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
    };
    std::int32_t caseOrder = 0;
    for (std::int32_t i = 0; i < kMaxBytes; ++i) {
        const auto ca = static_cast<std::uint8_t>(a[i]);
        const auto cb = static_cast<std::uint8_t>(b[i]);
        // A name that ends first sorts first; if both end here, the case order decides.
        if (ca == 0 || cb == 0) {
            if (ca != cb) {
                return ca == 0 ? -1 : 1;
            }
            break;
        }
        if (upper(ca) != upper(cb)) {
            return upper(ca) < upper(cb) ? -1 : 1;
        }
        // Capitals have the smaller codes.
        if (caseOrder == 0 && ca != cb) {
            caseOrder = ca < cb ? -1 : 1;
        }
    }
    return caseOrder;
}

void* Memory_Fill(void* dst, uint8_t value, uint32_t n) {
    std::memset(dst, value, n);
    return dst;
}

// The count is in words of 4 bytes, not in bytes. With the target one word above the source, the
// first word is repeated through the whole range.
void Memory_CopyWords(void* dst, const void* src, int32_t n) {
    auto* d = static_cast<std::uint8_t*>(dst);
    const auto* s = static_cast<const std::uint8_t*>(src);
    // Word by word from the first, as the game's copy does, also where the ranges overlap.
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t word;
        std::memcpy(&word, s + 4 * static_cast<std::size_t>(i), 4);
        std::memcpy(d + 4 * static_cast<std::size_t>(i), &word, 4);
    }
}

void Memory_FillOnes(uint64_t* words, int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        words[i] = ~std::uint64_t{0};
    }
}

// The result is in bytes, in steps of 8: three fill words give 24. Only a differing word ends the
// scan, so one must lie within readable memory.
uint32_t Stack_CountFillWords(const void* p) {
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    std::uint32_t n = 0;
    for (;; n += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + n, 8);
        if (word != kStackFill) {
            return n;
        }
    }
}

void Color_SetRGB(uint8_t* colour, uint8_t r, uint8_t g, uint8_t b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

void Color_SetRGBA(uint8_t* colour, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Color_SetRGB(colour, r, g, b);
    colour[3] = a;
}

void Vec3f_Assign(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

int32_t Stub_ReturnZero(void) {
    return 0;
}

void Debug_DrawBar(DisplayCommand** cursor, int32_t x0, int32_t x1, uint16_t colour) {
    const std::int32_t scale = Screen_IsHighRes() != 0 ? 2 : 1;
    DisplayCommand* c = *cursor;
    // The cursor moves only when all three commands fit, so a full list is left as it was.
    if (Gfx_CursorHasRoom(c, 3) == 0) {
        return;
    }
    c[0] = DisplayCommand{0xE7000000u, 0};
    // The 16-bit colour fills both halves of the word: 0xF801 becomes 0xF801F801.
    c[1] = DisplayCommand{0xF7000000u, static_cast<std::uint32_t>(colour) << 16 | colour};
    c[2] = DisplayCommand{0xF6000000u | Corner(x1 * scale, 17 * scale), Corner(x0 * scale, 15 * scale)};
    *cursor = c + 3;
}

} // extern "C"
