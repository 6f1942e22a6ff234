// Rectangles and points of the 640 x 480 UI space, the window layout table, the scroll-bar
// position, and bit and item sets.

#include "game/fragments/ui_library/UiLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// Rows 5, 7, 8 and 9 are rows 0 and 3 just off the left or right edge, for sliding in and out.
constexpr UiRect kLayout[] = {
    {58, 165, 527, 283},  {53, 70, 537, 384},    {85, 103, 472, 318}, {47, 295, 548, 159},
    {47, 500, 548, 159},  {-527, 165, 527, 283}, {53, 70, 537, 191},  {640, 165, 527, 283},
    {640, 295, 548, 159}, {-548, 295, 548, 159}, {53, 480, 537, 20},
};

// Bit numbers in an item set; the highest, 173, lies in word 5, so a set needs at least six words.
constexpr std::uint32_t kClassOneItems[] = {78, 79, 80, 83, 84, 173};

std::int16_t Short(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

// The edge is exclusive, one past the last column, and the sum is a 32-bit value, so two 16-bit
// fields cannot overflow it.
std::int32_t Right(const UiRect& r) {
    return r.x + r.width;
}

std::int32_t Bottom(const UiRect& r) {
    return r.y + r.height;
}

// Drops the fraction toward zero: from 10 to 15 at t = 0.5 gives 12.
std::int16_t Lerp(std::int16_t from, std::int16_t to, float t) {
    return Short(static_cast<std::int32_t>(static_cast<float>(to - from) * t + static_cast<float>(from)));
}

std::int32_t LengthSq(std::int32_t x, std::int32_t y) {
    return x * x + y * y;
}

} // namespace

extern "C" {

void UiLib_SetRect(UiRect* rect, int32_t x, int32_t y, int32_t width, int32_t height) {
    *rect = UiRect{Short(x), Short(y), Short(width), Short(height)};
}

// Shared edges count as inside, so a rectangle contains itself.
int32_t UiLib_RectContains(const UiRect* outer, const UiRect* inner) {
    return inner->x >= outer->x && Right(*inner) <= Right(*outer) && inner->y >= outer->y &&
                   Bottom(*inner) <= Bottom(*outer)
               ? 1
               : 0;
}

// Rectangles that only touch are not apart: one ending at x = 10 and one starting at 10 give 0.
int32_t UiLib_RectsApart(const UiRect* a, const UiRect* b) {
    return Right(*a) < b->x || Right(*b) < a->x || Bottom(*a) < b->y || Bottom(*b) < a->y ? 1 : 0;
}

// Takes right edges from 640 or 320 and bottom edges from 480 or 240, as the bottom is compared
// with the last row.
int32_t UiLib_RectCoversScreen(const UiRect* rect, int32_t highRes) {
    const std::int32_t width = highRes != 0 ? 640 : 320;
    const std::int32_t lastRow = highRes != 0 ? 479 : 239;
    return rect->x <= 0 && Right(*rect) >= width && rect->y <= 0 && Bottom(*rect) > lastRow ? 1 : 0;
}

int32_t UiLib_RectHasArea(const UiRect* rect) {
    return rect->width != 0 && rect->height != 0 ? 1 : 0;
}

int32_t UiLib_RectEquals(const UiRect* a, const UiRect* b) {
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height ? 1 : 0;
}

int32_t UiLib_RectArea(const UiRect* rect) {
    return rect->width * rect->height;
}

void UiLib_ClipRect(UiRect* rect, const UiRect* bounds) {
    rect->x = std::max(rect->x, bounds->x);
    rect->y = std::max(rect->y, bounds->y);
    if (Right(*bounds) < Right(*rect)) {
        // A rectangle lying wholly past the right edge gets width 0, not a negative one: bounds
        // ending at 100 and x = 120 give -20, raised to 0.
        rect->width = Short(std::max(0, Right(*bounds) - rect->x));
    }
    if (Bottom(*bounds) < Bottom(*rect)) {
        rect->height = Short(std::max(0, Bottom(*bounds) - rect->y));
    }
}

// A side under 16 collapses to 0, after which UiLib_RectHasArea reports no area.
void UiLib_ClampWindowSize(UiRect* rect) {
    if (rect->width < 16) {
        rect->width = 0;
    }
    if (rect->height < 16) {
        rect->height = 0;
    }
}

// Moves in 8 from the left and top, which leaves 11 at the right and bottom: a width of 302
// becomes 283. The values are worked out before the write, so dst may be src.
void UiLib_GetWindowInnerRect(UiRect* dst, const UiRect* src) {
    UiLib_SetRect(dst, src->x + 8, src->y + 8, src->width - 19, src->height - 19);
}

// t = 0 gives from and t = 1 gives to. The new rectangle is complete before it is stored, so dst
// may be either input.
void UiLib_LerpWindowRect(UiRect* dst, const UiRect* from, const UiRect* to, float t) {
    *dst = UiRect{Lerp(from->x, to->x, t), Lerp(from->y, to->y, t), Lerp(from->width, to->width, t),
                  Lerp(from->height, to->height, t)};
}

// Valid rows are 0 to 10; other numbers give null, which the caller has to check for.
const UiRect* UiLib_GetLayoutRect(int32_t n) {
    return n >= 0 && n < static_cast<std::int32_t>(std::size(kLayout)) ? &kLayout[n] : nullptr;
}

// Turns an index into a position from 0 to 1: index 3 of 5 gives 3 / 4 = 0.75. Both flag pointers
// are optional. A list of one entry or none has position 0 and both flags 0, which also avoids
// dividing by zero.
float UiLib_GetListPosition(int32_t index, int32_t count, int32_t* notFirst, int32_t* notLast) {
    const bool scrolls = count > 1;
    if (notFirst != nullptr) {
        *notFirst = scrolls && index != 0 ? 1 : 0;
    }
    if (notLast != nullptr) {
        *notLast = scrolls && index + 1 != count ? 1 : 0;
    }
    return scrolls ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

void UiLib_SetPoint(UiPoint* point, int32_t x, int32_t y) {
    *point = UiPoint{Short(x), Short(y)};
}

// Output and input may be the same point, because UiLib_SetPoint receives finished sums.
void UiLib_AddPoint(UiPoint* a, const UiPoint* b) {
    UiLib_AddPoints(a, a, b);
}

void UiLib_SubPoint(UiPoint* a, const UiPoint* b) {
    UiLib_SubPoints(a, a, b);
}

void UiLib_AddPoints(UiPoint* out, const UiPoint* a, const UiPoint* b) {
    UiLib_SetPoint(out, a->x + b->x, a->y + b->y);
}

void UiLib_SubPoints(UiPoint* out, const UiPoint* a, const UiPoint* b) {
    UiLib_SetPoint(out, a->x - b->x, a->y - b->y);
}

// The root is cut to a whole number: (3, 4) gives 5 and (1, 1) gives 1.
int32_t UiLib_PointLength(const UiPoint* point) {
    return static_cast<std::int32_t>(std::sqrt(static_cast<float>(UiLib_PointLengthSq(point))));
}

int32_t UiLib_PointDistance(const UiPoint* a, const UiPoint* b) {
    return static_cast<std::int32_t>(std::sqrt(static_cast<float>(UiLib_PointDistanceSq(a, b))));
}

int32_t UiLib_PointLengthSq(const UiPoint* point) {
    return LengthSq(point->x, point->y);
}

int32_t UiLib_PointDistanceSq(const UiPoint* a, const UiPoint* b) {
    return LengthSq(a->x - b->x, a->y - b->y);
}

// Here t is the weight of p itself, the reverse of UiLib_LerpWindowRect: 1 keeps p and 0 gives q.
// With 10 in p, 20 in q and t = 0.25 the mix is 17.5, stored as 17.
void UiLib_LerpPoint(UiPoint* p, const UiPoint* q, float t) {
    const auto mix = [t](std::int16_t a, std::int16_t b) {
        return static_cast<std::int32_t>(static_cast<float>(a) * t + static_cast<float>(b) * (1.0f - t));
    };
    UiLib_SetPoint(p, mix(p->x, q->x), mix(p->y, q->y));
}

// The result takes the sign of a: -7 and 3 give -1. A divisor of 0 gives 0 instead of a division
// by zero.
float UiLib_FloatMod(float a, float b) {
    return b == 0.0f ? 0.0f : a - std::trunc(a / b) * b;
}

// Bit 37 is bit 5 of word 1. There is no bounds check, so the caller has to keep n inside the
// array.
int32_t UiLib_TestBit(const uint32_t* words, uint32_t n) {
    return (words[n / 32] >> (n % 32) & 1u) != 0 ? 1 : 0;
}

void UiLib_SetBit(uint32_t* words, uint32_t n, int32_t on) {
    const std::uint32_t bit = 1u << (n % 32);
    words[n / 32] = on != 0 ? words[n / 32] | bit : words[n / 32] & ~bit;
}

// Fills the whole set: a nonzero on sets every bit, and only 0 clears them.
void UiLib_ClearItemSet(uint32_t* set, int32_t on) {
    std::fill(set, set + UI_ITEM_SET_WORDS, on != 0 ? 0xFFFFFFFFu : 0u);
}

// Changes just the listed items and leaves the other bits of the set as they were.
void UiLib_SetClassOneItems(uint32_t* set, int32_t on) {
    for (const std::uint32_t item : kClassOneItems) {
        UiLib_SetBit(set, item, on);
    }
}

} // extern "C"
