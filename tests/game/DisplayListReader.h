#pragma once

// Reads a host display list in the order the interpreter runs it: a call (G_DL) runs its target
// and comes back, a branch continues at its target, an end (G_ENDDL) leaves the list it is in.
// The top list stops at the given end (the display-list cursor of the frame being built). The
// G_DL and G_ENDDL commands themselves are not in the result, so a test sees the commands as
// drawn; lists of the test mark themselves with a command of their own.

#include "port/runtime/DisplayListTranslation.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

// Word by word, shown in hexadecimal.
inline bool operator==(const DisplayCommand& a, const DisplayCommand& b) {
    return a.w0 == b.w0 && a.w1 == b.w1;
}

inline void PrintTo(const DisplayCommand& command, std::ostream* out) {
    char text[48];
    std::snprintf(text, sizeof text, "{%08llX, %llX}", static_cast<unsigned long long>(command.w0),
                  static_cast<unsigned long long>(command.w1));
    *out << text;
}

namespace KorvaneTest {

class DisplayListReader {
  public:
    // Runs from start until the top list reaches end or ends; at most limit commands, so that a
    // chain that loops fails the test instead of hanging it.
    static std::vector<DisplayCommand> Run(const DisplayCommand* start, const DisplayCommand* end,
                                           int limit = 100000) {
        DisplayListReader reader(end, limit);
        reader.Walk(start, 0);
        return reader.mOut;
    }

  private:
    DisplayListReader(const DisplayCommand* end, int limit) : mEnd(end), mLimit(limit) {}

    void Walk(const DisplayCommand* c, int depth) {
        while (mLimit-- > 0 && c != nullptr) {
            if (depth == 0 && c == mEnd) {
                return;
            }
            const auto op = static_cast<std::uint8_t>(c->w0 >> 24);
            if (op == 0xDF) {
                return;
            }
            if (op == 0xDE) {
                const auto* target =
                    reinterpret_cast<const DisplayCommand*>(static_cast<std::uintptr_t>(c->w1));
                if (((c->w0 >> 16) & 0xFF) == 1) {
                    c = target;
                    continue;
                }
                if (depth < 8) {
                    Walk(target, depth + 1);
                }
                ++c;
                continue;
            }
            mOut.push_back(*c);
            ++c;
        }
    }

    const DisplayCommand* mEnd;
    int mLimit;
    std::vector<DisplayCommand> mOut;
};

// A list of the test's own: a marker command (opcode 0, the list's id in w1), then its end.
struct MarkedList {
    explicit MarkedList(std::uint64_t id) : commands{{0, id}, {0xDF000000u, 0}} {}
    std::uint64_t Address() const { return reinterpret_cast<std::uintptr_t>(commands); }
    DisplayCommand commands[2];
};

// The ids of the marked lists among the commands, in order.
inline std::vector<std::uint64_t> Markers(const std::vector<DisplayCommand>& commands) {
    std::vector<std::uint64_t> ids;
    for (const DisplayCommand& c : commands) {
        if (c.w0 == 0) {
            ids.push_back(c.w1);
        }
    }
    return ids;
}

} // namespace KorvaneTest
