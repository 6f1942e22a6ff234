#pragma once

#include "orro/interpreter/DisplayCommand.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {

// Builds host display lists for the interpreter's tests. Take pointers into a list only once it is
// complete: adding commands may move it.
class DisplayListBuilder {
  public:
    DisplayListBuilder& Cmd(std::uint64_t w0, std::uint64_t w1 = 0) {
        mCommands.push_back(Orro::DisplayCommand{w0, w1});
        return *this;
    }
    // w0 = opcode << 24 | operand bits 0-23.
    DisplayListBuilder& Op(std::uint8_t op, std::uint32_t low24 = 0, std::uint64_t w1 = 0) {
        return Cmd(static_cast<std::uint64_t>(op) << 24 | (low24 & 0xFFFFFF), w1);
    }
    DisplayListBuilder& Dl(const void* target, bool branch = false) {
        return Op(0xDE, branch ? 0x10000 : 0, reinterpret_cast<std::uintptr_t>(target));
    }
    DisplayListBuilder& DlAddress(std::uint64_t address, bool branch = false) {
        return Op(0xDE, branch ? 0x10000 : 0, address);
    }
    DisplayListBuilder& EndDl() { return Op(0xDF); }
    DisplayListBuilder& Noop() { return Op(0x00); }
    // Default microcode: loads count vertices into slots first..first+count-1.
    DisplayListBuilder& Vtx(const void* vertices, std::uint32_t count, std::uint32_t first) {
        return Op(0x01, count << 12 | ((first + count) & 0x7F) << 1,
                  reinterpret_cast<std::uintptr_t>(vertices));
    }
    // Default microcode: the matrix command whose flags reach the geometry processor as params.
    DisplayListBuilder& Mtx(const void* matrix, std::uint8_t params) {
        return Op(0xDA, static_cast<std::uint32_t>(params ^ 1), reinterpret_cast<std::uintptr_t>(matrix));
    }
    DisplayListBuilder& MoveWord(std::uint8_t index, std::uint16_t offset, std::uint64_t value) {
        return Op(0xDB, static_cast<std::uint32_t>(index) << 16 | offset, value);
    }
    DisplayListBuilder& MoveMem(std::uint8_t index, std::uint32_t offsetField, const void* data) {
        return Op(0xDC, offsetField | index, reinterpret_cast<std::uintptr_t>(data));
    }
    DisplayListBuilder& Tri1(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Op(0x05, a << 17 | b << 9 | c << 1);
    }
    DisplayListBuilder& Microcode(std::uint32_t index) { return Op(0xDD, index); }

    Orro::DisplayCommand* Data() { return mCommands.data(); }
    Orro::DisplayCommand& operator[](std::size_t i) { return mCommands[i]; }
    std::size_t Size() const { return mCommands.size(); }

  private:
    std::vector<Orro::DisplayCommand> mCommands;
};

// A console matrix: 16.16 elements, integer halves in words 0-7 and fractions in 8-15, two a word
// with the first element in the high half, in host byte order.
inline std::array<std::uint32_t, 16> ConsoleMatrix(const float (&m)[4][4]) {
    std::array<std::uint32_t, 16> words{};
    for (int e = 0; e < 16; ++e) {
        const auto fixed =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(m[e / 4][e % 4] * 65536.0)));
        const int shift = e % 2 == 0 ? 16 : 0;
        words[e / 2] |= (fixed >> 16) << shift;
        words[8 + e / 2] |= (fixed & 0xFFFF) << shift;
    }
    return words;
}

inline std::array<std::uint32_t, 16> IdentityConsoleMatrix() {
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    return ConsoleMatrix(identity);
}

// A console vertex as the game stores it on the host.
struct ConsoleVertex {
    std::int16_t x, y, z;
    std::uint16_t flag;
    std::int16_t s, t;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(ConsoleVertex) == 16);

} // namespace KorvaneTest
