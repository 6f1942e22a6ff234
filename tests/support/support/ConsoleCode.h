#pragma once

#include <cstdint>
#include <vector>

namespace KorvaneTest {

// Encodes the console processor's instructions that the tests' small game functions use.
namespace Insn {
inline std::uint32_t R(int rs, int rt, int rd, int sa, int funct) {
    return static_cast<std::uint32_t>(rs << 21 | rt << 16 | rd << 11 | sa << 6 | funct);
}
inline std::uint32_t I(int op, int rs, int rt, std::uint32_t imm) {
    return static_cast<std::uint32_t>(op) << 26 | static_cast<std::uint32_t>(rs << 21 | rt << 16) | (imm & 0xFFFF);
}
inline std::uint32_t Nop() { return 0; }
inline std::uint32_t Lui(int rt, std::uint32_t imm) { return I(15, 0, rt, imm); }
inline std::uint32_t Ori(int rt, int rs, std::uint32_t imm) { return I(13, rs, rt, imm); }
inline std::uint32_t Addiu(int rt, int rs, std::int32_t imm) { return I(9, rs, rt, static_cast<std::uint32_t>(imm)); }
inline std::uint32_t Addu(int rd, int rs, int rt) { return R(rs, rt, rd, 0, 33); }
inline std::uint32_t Lw(int rt, std::int32_t offset, int base) { return I(35, base, rt, static_cast<std::uint32_t>(offset)); }
inline std::uint32_t Lbu(int rt, std::int32_t offset, int base) { return I(36, base, rt, static_cast<std::uint32_t>(offset)); }
inline std::uint32_t Lh(int rt, std::int32_t offset, int base) { return I(33, base, rt, static_cast<std::uint32_t>(offset)); }
inline std::uint32_t Sw(int rt, std::int32_t offset, int base) { return I(43, base, rt, static_cast<std::uint32_t>(offset)); }
inline std::uint32_t Beq(int rs, int rt, std::int32_t words) { return I(4, rs, rt, static_cast<std::uint32_t>(words)); }
inline std::uint32_t Jr(int rs) { return R(rs, 0, 0, 0, 8); }
// Jump and jump-and-link to a console address (bits 27..2 of the target).
inline std::uint32_t J(std::uint32_t target) { return 2u << 26 | ((target >> 2) & 0x03FFFFFF); }
inline std::uint32_t Jal(std::uint32_t target) { return 3u << 26 | ((target >> 2) & 0x03FFFFFF); }
} // namespace Insn

inline void PutBe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    if (bytes.size() < at + 4) {
        bytes.resize(at + 4);
    }
    bytes[at] = static_cast<std::uint8_t>(v >> 24);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 16);
    bytes[at + 2] = static_cast<std::uint8_t>(v >> 8);
    bytes[at + 3] = static_cast<std::uint8_t>(v);
}

// An overlay image as the game loads it: a jump to `entry` at 0, "FRAGMENT" at 8, the relocation
// table at `relocations` (big-endian count and entries), the size in memory at 28, and `code`
// placed at the entry's offset within the overlay's megabyte.
struct OverlayImage {
    std::uint32_t linkBase = 0x80400000; // the overlay's megabyte
    std::uint32_t entryOffset = 0x20;
    std::vector<std::uint32_t> code;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> words; // extra (offset, word)
    std::vector<std::uint32_t> relocations;                     // entries as encoded words
    std::uint32_t relocationOffset = 0x200;
    std::uint32_t memorySize = 0x400;

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> bytes(memorySize, 0);
        PutBe32(bytes, 0, Insn::J(linkBase + entryOffset));
        bytes[8] = 'F', bytes[9] = 'R', bytes[10] = 'A', bytes[11] = 'G';
        bytes[12] = 'M', bytes[13] = 'E', bytes[14] = 'N', bytes[15] = 'T';
        PutBe32(bytes, 20, relocationOffset);
        PutBe32(bytes, 28, memorySize);
        for (std::size_t i = 0; i < code.size(); ++i) {
            PutBe32(bytes, entryOffset + 4 * i, code[i]);
        }
        for (const auto& [offset, word] : words) {
            PutBe32(bytes, offset, word);
        }
        PutBe32(bytes, relocationOffset, static_cast<std::uint32_t>(relocations.size()));
        for (std::size_t i = 0; i < relocations.size(); ++i) {
            PutBe32(bytes, relocationOffset + 4 + 4 * i, relocations[i]);
        }
        bytes.resize(std::max<std::size_t>(bytes.size(), memorySize));
        return bytes;
    }
};

// A relocation entry of type 2 (an address word) at `offset`.
inline std::uint32_t AddressRelocation(std::uint32_t offset) {
    return 2u << 24 | (offset & 0xFFFFFF);
}

} // namespace KorvaneTest
