// The Lab's record tests, its random numbers and its pointer sort.

#include "game/fragments/lab_library/LabTransition.h"

#include "game/fragments/lab_library/LabData.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t kLastGen1Species = 151;
constexpr std::uint32_t kLastGen1Move = 165;
constexpr std::uint8_t kEggFlag = 0x01;
constexpr std::uint8_t kPlaceholderMove = 252;
constexpr std::uint32_t kCrossCheckSite = 8;

// The moves before the first empty one, as a range.
std::pair<const std::uint8_t*, const std::uint8_t*> Moves(const MonRecord* mon) {
    const std::uint8_t* begin = mon->moves;
    // With no empty slot, find returns begin + 4 and the range holds all four moves.
    return {begin, std::find(begin, begin + 4, 0)};
}

// ---- The sort: quicksort with three-way partitioning ---------------------------------------------

using Element = void*;

// Returns the position of the middle value, not the value, so the caller can swap it: for 3, 1, 2
// the answer is c.
Element* Median3(Element* a, Element* b, Element* c, LabCompare compare) {
    if (compare(*a, *b) < 0) {
        return compare(*b, *c) < 0 ? b : (compare(*a, *c) < 0 ? c : a);
    }
    return compare(*b, *c) > 0 ? b : (compare(*a, *c) < 0 ? a : c);
}

// The two ranges must not overlap; Sort ensures this by taking the shorter of two neighbouring
// blocks as n.
void SwapRanges(Element* a, Element* b, std::ptrdiff_t n) {
    std::swap_ranges(a, a + n, b);
}

// Sorts in place and does not keep the order of equal elements. It recurses into the smaller
// elements and loops for the greater ones.
void Sort(Element* a, std::ptrdiff_t n, LabCompare compare) {
    for (;;) {
        // Short ranges are finished by insertion sort, which is also where the loop ends for small
        // remainders.
        if (n < 7) {
            for (Element* m = a + 1; m < a + n; ++m) {
                for (Element* l = m; l > a && compare(l[-1], l[0]) > 0; --l) {
                    std::swap(l[-1], l[0]);
                }
            }
            return;
        }
        Element* pm = a + n / 2;
        if (n > 7) {
            Element* pl = a;
            Element* pn = a + n - 1;
            // Long ranges take the median of three medians. For n = 48, d is 6 and the samples are
            // 0, 6, 12, then 18, 24, 30, then 35, 41, 47.
            if (n > 40) {
                const std::ptrdiff_t d = n / 8;
                pl = Median3(pl, pl + d, pl + 2 * d, compare);
                pm = Median3(pm - d, pm, pm + d, compare);
                pn = Median3(pn - 2 * d, pn - d, pn, compare);
            }
            pm = Median3(pl, pm, pn, compare);
        }
        // The pivot waits in the first slot, so both scans can compare with *a while other
        // elements move.
        std::swap(*a, *pm);
        // Equal elements gather at both ends: a..pa and pd..end.
        Element* pa = a + 1;
        Element* pb = a + 1;
        Element* pc = a + n - 1;
        Element* pd = a + n - 1;
        for (;;) {
            std::int32_t r = 0;
            while (pb <= pc && (r = compare(*pb, *a)) <= 0) {
                if (r == 0) {
                    std::swap(*pa, *pb);
                    ++pa;
                }
                ++pb;
            }
            while (pb <= pc && (r = compare(*pc, *a)) >= 0) {
                if (r == 0) {
                    std::swap(*pc, *pd);
                    --pd;
                }
                --pc;
            }
            if (pb > pc) {
                break;
            }
            std::swap(*pb, *pc);
            ++pb;
            --pc;
        }
        Element* end = a + n;
        // Only the shorter block needs swapping: 3 equal elements before 2 smaller ones take 2
        // swaps to put the smaller ones in front.
        std::ptrdiff_t r = std::min(pa - a, pb - pa);
        SwapRanges(a, pb - r, r);
        r = std::min(pd - pc, end - pd - 1);
        SwapRanges(pb, end - r, r);
        if ((r = pb - pa) > 1) {
            Sort(a, r, compare);
        }
        if ((r = pd - pc) <= 1) {
            return;
        }
        // The greater elements now fill the last r slots; the equal ones before them are in their
        // final place.
        a = end - r;
        n = r;
    }
}

} // namespace

extern "C" {

uint32_t LabLib_IsGen1GameId(uint32_t id, void* /*pointer*/) {
    return id >= 1 && id <= 4 ? 1 : 0;
}

int32_t LabLib_IsGen1Cartridge(void) {
    return LabLib_IsGen1GameId(gLabCartridgeCard.gameId) ? 1 : 0;
}

// A move behind an empty slot is not seen: 33, 0, 200, 0 gives 0.
int32_t LabLib_HasGen2Move(const MonRecord* mon) {
    const auto [begin, end] = Moves(mon);
    return std::any_of(begin, end, [](std::uint8_t move) { return move > kLastGen1Move; }) ? 1 : 0;
}

int32_t LabLib_IsFirstGenCompatible(const MonRecord* mon) {
    if (mon->species < 1 || mon->species > kLastGen1Species || LabLib_IsEgg(mon) != 0) {
        return 0;
    }
    // Move 0 ends the walk, so every move inside it is at least 1.
    return LabLib_HasGen2Move(mon) == 0 ? 1 : 0;
}

int32_t LabLib_IsEgg(const MonRecord* mon) {
    return (mon->flags & kEggFlag) != 0 ? 1 : 0;
}

// True for 165 itself and for 252 to 255; 164 and 166 to 251 are known.
int32_t LabLib_IsUnknownMove(uint8_t move) {
    return move == kLastGen1Move || move >= kPlaceholderMove ? 1 : 0;
}

// Stops at the first empty slot, so 33, 165, 0, 255 becomes 33, 252, 0, 255. A second run changes
// nothing more, as the placeholder is written over itself.
void LabLib_RepairUnknownMoves(MonRecord* mon) {
    for (std::uint8_t& move : mon->moves) {
        if (move == 0) {
            break;
        }
        if (LabLib_IsUnknownMove(move) != 0) {
            move = kPlaceholderMove;
        }
    }
}

// Gives 0 to n - 1. For n = 0 it returns 0 before the remainder could divide by zero.
uint32_t LabLib_Random(uint32_t n) {
    if (n == 0) {
        return 0;
    }
    if (Port_XcheckRngEnabled() != 0) {
        return Port_XcheckCreditsRandom(kCrossCheckSite, n);
    }
    // The unsigned sum may wrap without harm. A sum of 1234 with n = 10 gives 123 % 10 = 3.
    const std::uint32_t sum = Random_LibNext() + static_cast<std::uint32_t>(port_osGetCount());
    return sum / 10 % n;
}

void LabLib_SortPointers(void** array, int32_t count, LabCompare compare) {
    // Counts of 1 or less, negative ones included, return without reading the array.
    if (count > 1) {
        Sort(array, count, compare);
    }
}

} // extern "C"
