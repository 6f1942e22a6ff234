// The announcer's comment lists read from a table and mapped from the US table onto another
// region's.

#include "port/language/CommentLists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Walks a packed table of big-endian 16-bit comment lists and rewrites the US lists in place with
// another region's. Parsing yields offsets, counts and capacities rather than copies, so both
// tables must stay readable while the lists are used. The remap pairs each US list with the
// candidate sharing the most line values, then overwrites only that list's own slot, so no offset
// moves.
constexpr std::size_t kHead = 16;
constexpr std::uint32_t kMostLines = 32;

std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

void PutBe16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

// How many of the US list's lines the candidate holds, each equal pair counted.
std::uint32_t SharedLines(const std::uint8_t* us, const CommentList& usList, const std::uint8_t* other,
                          const CommentList& candidate) {
    // Repeats multiply: a line held twice by both lists adds 4.
    std::uint32_t score = 0;
    for (std::uint32_t i = 0; i < usList.count; ++i) {
        const std::uint16_t line = Be16(us + usList.offset + 2 + 2 * i);
        for (std::uint32_t j = 0; j < candidate.count; ++j) {
            score += Be16(other + candidate.offset + 2 + 2 * j) == line ? 1 : 0;
        }
    }
    return score;
}

} // namespace

std::vector<CommentList> Lang_ParseCommentLists(const std::uint8_t* table, std::size_t size) {
    std::vector<CommentList> lists;
    if (table == nullptr) {
        return lists;
    }
    std::size_t at = kHead;
    while (at + 2 <= size) {
        const std::uint32_t count = Be16(table + at);
        // The count word and its lines are rounded up to 4 bytes: 2 lines take 6 bytes, padded to
        // 8, which gives a capacity of 3.
        const std::size_t padded = (2 + 2 * static_cast<std::size_t>(count) + 3) & ~std::size_t{3};
        // A list's position follows from the sizes before it, so the walk ends at the first
        // implausible count. The loop condition keeps size - at from wrapping.
        if (count == 0 || count > kMostLines || padded > size - at) {
            break;
        }
        lists.push_back({static_cast<std::uint32_t>(at), count, static_cast<std::uint32_t>(padded / 2 - 1)});
        at += padded;
    }
    return lists;
}

void Lang_RemapCommentLists(std::uint8_t* usTable, const std::uint8_t* otherTable, const std::string& code) {
    if (usTable == nullptr) {
        return;
    }
    // Both parsed before anything is written: the US lists are rewritten in place.
    const std::vector<CommentList> usLists = Lang_ParseCommentLists(usTable, kCommentListTableBytes);
    const std::vector<CommentList> otherLists = Lang_ParseCommentLists(otherTable, kCommentListTableBytes);
    int noLine = 0;
    int shortened = 0;
    for (const CommentList& us : usLists) {
        const CommentList* best = nullptr;
        std::uint32_t bestScore = 0;
        long bestDistance = 0;
        for (const CommentList& candidate : otherLists) {
            const std::uint32_t score = SharedLines(usTable, us, otherTable, candidate);
            const long distance = std::labs(static_cast<long>(candidate.offset) - static_cast<long>(us.offset));
            // Ties go to the nearest offset, then to the earlier candidate. A score of zero never
            // matches.
            if (score > bestScore || (score != 0 && score == bestScore && distance < bestDistance)) {
                best = &candidate;
                bestScore = score;
                bestDistance = distance;
            }
        }
        if (best == nullptr) {
            // A zero count ends a later parse here, so the US table has to be restored before
            // another remap.
            PutBe16(usTable + us.offset, 0);
            ++noLine;
            continue;
        }
        if (us.capacity < best->count) {
            ++shortened;
        }
        const std::uint32_t count = us.capacity < best->count ? us.capacity : best->count;
        // Clearing the whole slot leaves no old US lines behind a shorter list.
        std::memset(usTable + us.offset, 0, 2 + 2 * static_cast<std::size_t>(us.capacity));
        PutBe16(usTable + us.offset, count);
        std::memcpy(usTable + us.offset + 2, otherTable + best->offset + 2, 2 * static_cast<std::size_t>(count));
    }
    if (noLine != 0 || shortened != 0) {
        std::fprintf(stderr, "[language] announcer comments: %d US lists have no %s line, %d lists shortened\n",
                     noLine, code.c_str(), shortened);
    }
}
