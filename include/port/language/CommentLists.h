#pragma once

// The announcer's comment lists: the game's 1,416-byte table of the lines it may pick for each
// situation (at console address 0x80091B90; each other region's image has its own). After a 16-byte
// head come the lists back to back: a big-endian count (1 to 32), that many big-endian line ids,
// zero padding to 4 bytes. Another region's announcer lacks some lines, so the US lists are mapped
// onto the other table's lists that share most lines with them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kCommentListTableBytes = 1416;

struct CommentList {
    // Byte offset of the list's count word in the table.
    std::uint32_t offset;
    std::uint32_t count;
    // The line ids its padded area holds.
    std::uint32_t capacity;

    bool operator==(const CommentList&) const = default;
};

// The lists of the table; the first count of 0 or above 32, or a list that would not fit, ends them.
std::vector<CommentList> Lang_ParseCommentLists(const std::uint8_t* table, std::size_t size);
// Rewrites each list of the US table (in place) with the other table's list that shares most lines
// with it, cut to the US list's capacity; a list without a shared line becomes empty. Both tables are
// kCommentListTableBytes long; `code` names the other language in the one line that counts losses.
void Lang_RemapCommentLists(std::uint8_t* usTable, const std::uint8_t* otherTable, const std::string& code);
