/*
 * Runs a small piece of big-endian MIPS code held in a blob, one instruction at a time, and hands
 * back what it leaves in r2. Port_RunBlobCode derives the image's base and entry point from the
 * blob's first word, then loops over fetch, decode and execute on a Machine, whose Read checks
 * code and data addresses against the image. A branch passes its following instruction to
 * RunDelaySlot before control moves. Whatever the loop does not support ends in Fail, which logs
 * and yields 0.
 */
#include "port/runtime/BlobInterpreter.h"
#include "port/runtime/CodeAddresses.h"

#include <cstdint>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Placed in r31 at the start; a branch that lands here ends the run instead of being fetched.
constexpr std::uint32_t kReturnAddress = 0xDEAD0000u;
// Bounds a blob that loops forever. A branch and its delay slot count as one step.
constexpr int kMaxSteps = 100000;

// -1 means the environment has not been looked at yet, 0 is off and 1 is on. Threads that race on
// the first call work out the answer separately.
std::atomic<int> sTrace{-1};

bool Tracing() {
    int cached = sTrace.load(std::memory_order_relaxed);
    if (cached < 0) {
        cached = std::getenv("PORT_TRACE_BLOB") != nullptr ? 1 : 0;
        sTrace.store(cached, std::memory_order_relaxed);
    }
    return cached == 1;
}

// The registers plus a read-only view of the image, where address base maps to blob[0]. Nothing
// here protects r[0]; the run loop has to zero it after each instruction and each delay slot.
struct Machine {
    const std::uint8_t* blob;
    std::uint32_t base;
    std::uint32_t size;
    std::uint32_t r[32] = {};

    bool Read(std::uint32_t address, std::uint32_t& word) const {
        // The sums are 64-bit so that an address near 0xFFFFFFFF cannot wrap past the check. With
        // base 0x80200000 and size 0x100, the last word that can be read is at 0x802000FC.
        if (address < base || static_cast<std::uint64_t>(address) + 4 > static_cast<std::uint64_t>(base) + size) {
            return false;
        }
        const std::uint8_t* p = blob + (address - base);
        word = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
               static_cast<std::uint32_t>(p[2]) << 8 | p[3];
        return true;
    }
};

// The 0 returned here looks the same to the caller as code that finished with r2 at 0; only the
// stderr line tells them apart.
std::uint32_t Fail(std::uint32_t pc, std::uint32_t word, std::uint32_t first) {
    std::fprintf(stderr, "[blob-entry] cannot run fragment code at 0x%08x (insn 0x%08x, arg %d)\n", pc, word,
                 static_cast<int>(first));
    return 0;
}

// The delay-slot subset. False when the instruction is not allowed there.
bool RunDelaySlot(Machine& m, std::uint32_t word) {
    const std::uint32_t op = word >> 26, rs = (word >> 21) & 31, rt = (word >> 16) & 31, rd = (word >> 11) & 31;
    // Sign-extended, then kept unsigned so that adding it wraps: 0xFFFC becomes 0xFFFFFFFC, which
    // subtracts 4.
    const auto imm = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(word & 0xFFFF)));
    const std::uint32_t uimm = word & 0xFFFF;
    // The all-zero word is the MIPS no-op. It must be caught here because case 0 accepts only
    // functions 33 and 37.
    if (word == 0) {
        return true;
    }
    switch (op) {
    case 0:
        if ((word & 63) == 33) {
            m.r[rd] = m.r[rs] + m.r[rt];
            return true;
        }
        if ((word & 63) == 37) {
            m.r[rd] = m.r[rs] | m.r[rt];
            return true;
        }
        return false;
    case 9:
        m.r[rt] = m.r[rs] + imm;
        return true;
    case 13:
        m.r[rt] = m.r[rs] | uimm;
        return true;
    case 15:
        m.r[rt] = uimm << 16;
        return true;
    case 35: {
        std::uint32_t value;
        if (!m.Read(m.r[rs] + imm, value)) {
            return false;
        }
        m.r[rt] = value;
        return true;
    }
    // A word store relative to r29 counts as done but writes nothing, as in the main loop.
    case 43:
        return rs == 29;
    default:
        return false;
    }
}

} // namespace

// The blob must hold at least its first 32 bytes and as many bytes as the size field at offset 28
// states, since Read trusts that size.
extern "C" std::uint32_t Port_RunBlobCode(const std::uint8_t* blob, std::uint32_t firstValue, std::uint32_t secondValue) {
    if (blob == nullptr) {
        return 0;
    }
    const std::uint32_t jump = static_cast<std::uint32_t>(blob[0]) << 24 | static_cast<std::uint32_t>(blob[1]) << 16 |
                               static_cast<std::uint32_t>(blob[2]) << 8 | blob[3];
    // The low 26 bits of a MIPS jump are a word index. For 0x08080010 the target is 0x00200040,
    // which gives base 0x80200000 and a first pc of 0x80200040.
    const std::uint32_t target = (jump & 0x03FFFFFFu) << 2;
    std::uint32_t memorySize;
    std::memcpy(&memorySize, blob + 28, 4); // host order once prepared
    // The base is the target's megabyte, so its low 20 bits are zero; the rebasing of branch
    // targets further down relies on that.
    Machine m{blob, 0x80000000u | (target & 0x0FF00000u), memorySize};
    // MIPS calling convention: arguments in r4 and r5, stack pointer in r29, return address in
    // r31, result in r2.
    m.r[4] = firstValue;
    m.r[5] = secondValue;
    m.r[29] = 0xFFFFFF00u;
    m.r[31] = kReturnAddress;
    std::uint32_t pc = 0x80000000u | (target & 0x0FFFFFFCu);
    const bool trace = Tracing();
    // Zero is taken to mean that the blob has no link address, which changes how results and
    // outside targets are treated below.
    const std::uint32_t linkOfBlob = Port_VblobHostToLink(blob, 0);

    for (int step = 0; step < kMaxSteps; ++step) {
        std::uint32_t word = 0;
        if (!m.Read(pc, word)) {
            return Fail(pc, 0, firstValue);
        }
        if (trace) {
            std::fprintf(stderr, "[blob] %08x: %08x  a0=%08x v0=%08x v1=%08x at=%08x t6=%08x\n", pc, word, m.r[4],
                         m.r[2], m.r[3], m.r[1], m.r[14]);
        }
        // 0xB0000000 >> 26 is 44, so this turns away opcodes above 43, the highest one the switch
        // handles.
        if (word >= 0xB0000000u) {
            return Fail(pc, word, firstValue);
        }
        const std::uint32_t op = word >> 26, rs = (word >> 21) & 31, rt = (word >> 16) & 31, rd = (word >> 11) & 31,
                            sa = (word >> 6) & 31;
        const auto imm = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(word & 0xFFFF)));
        const std::uint32_t uimm = word & 0xFFFF;
        std::uint32_t* const r = m.r;
        bool branch = false;
        std::uint32_t next = pc + 4;

        // Offsets count words from the delay slot: at pc 0x80200040 an immediate of 0xFFFD (-3)
        // leads to 0x80200038. An untaken branch goes to pc + 8 because the slot at pc + 4 runs
        // either way. The condition is settled before the slot can change a register.
        auto branchIf = [&](bool taken) {
            branch = true;
            next = taken ? pc + 4 + imm * 4 : pc + 8;
        };

        switch (op) {
        case 0:
            switch (word & 63) {
            case 0: r[rd] = r[rt] << sa; break;
            case 2: r[rd] = r[rt] >> sa; break;
            case 3: r[rd] = static_cast<std::uint32_t>(static_cast<std::int32_t>(r[rt]) >> sa); break;
            case 4: r[rd] = r[rt] << (r[rs] & 31); break;
            case 6: r[rd] = r[rt] >> (r[rs] & 31); break;
            // The target is taken now, so a delay slot that overwrites the register does not
            // redirect the jump.
            case 8: branch = true; next = r[rs]; break;
            // The trapping and non-trapping forms share one wrapping sum; signed overflow raises
            // nothing.
            case 32: case 33: r[rd] = r[rs] + r[rt]; break;
            case 34: case 35: r[rd] = r[rs] - r[rt]; break;
            case 36: r[rd] = r[rs] & r[rt]; break;
            case 37: r[rd] = r[rs] | r[rt]; break;
            case 38: r[rd] = r[rs] ^ r[rt]; break;
            case 39: r[rd] = ~(r[rs] | r[rt]); break;
            case 42: r[rd] = static_cast<std::int32_t>(r[rs]) < static_cast<std::int32_t>(r[rt]) ? 1 : 0; break;
            case 43: r[rd] = r[rs] < r[rt] ? 1 : 0; break;
            default: return Fail(pc, word, firstValue);
            }
            break;
        case 1:
            if (rt == 0) {
                branchIf(static_cast<std::int32_t>(r[rs]) < 0);
            } else if (rt == 1) {
                branchIf(static_cast<std::int32_t>(r[rs]) >= 0);
            } else {
                return Fail(pc, word, firstValue);
            }
            break;
        case 2:
            branch = true;
            // The 26-bit field lacks the top four address bits, which come from the delay slot's
            // address.
            next = ((pc + 4) & 0xF0000000u) | ((word & 0x03FFFFFFu) << 2);
            break;
        case 4: branchIf(r[rs] == r[rt]); break;
        case 5: branchIf(r[rs] != r[rt]); break;
        case 6: branchIf(static_cast<std::int32_t>(r[rs]) <= 0); break;
        case 7: branchIf(static_cast<std::int32_t>(r[rs]) > 0); break;
        case 8: case 9: r[rt] = r[rs] + imm; break;
        case 10: r[rt] = static_cast<std::int32_t>(r[rs]) < static_cast<std::int32_t>(imm) ? 1 : 0; break;
        // The immediate is sign-extended first and then compared unsigned, so 0xFFFF stands for
        // 0xFFFFFFFF.
        case 11: r[rt] = r[rs] < imm ? 1 : 0; break;
        case 12: r[rt] = r[rs] & uimm; break;
        case 13: r[rt] = r[rs] | uimm; break;
        case 14: r[rt] = r[rs] ^ uimm; break;
        case 15: r[rt] = uimm << 16; break;
        // Byte and halfword loads fetch the aligned word around the address and shift out their
        // part in big-endian order. Address bits 01 give a shift of 16, the second-highest byte.
        // Opcodes 32 and 33 sign-extend, 36 and 37 zero-extend.
        case 32: case 33: case 36: case 37: {
            const std::uint32_t address = r[rs] + imm;
            std::uint32_t value;
            if (!m.Read(address & ~3u, value)) {
                return Fail(pc, word, firstValue);
            }
            if (op == 32 || op == 36) {
                const std::uint32_t byte = (value >> (8 * (3 - (address & 3)))) & 0xFF;
                r[rt] = op == 32 ? static_cast<std::uint32_t>(static_cast<std::int8_t>(byte)) : byte;
            } else {
                const std::uint32_t half = (value >> (8 * (2 - (address & 2)))) & 0xFFFF;
                r[rt] = op == 33 ? static_cast<std::uint32_t>(static_cast<std::int16_t>(half)) : half;
            }
            break;
        }
        case 35: {
            std::uint32_t value;
            if (!m.Read(r[rs] + imm, value)) {
                return Fail(pc, word, firstValue);
            }
            r[rt] = value;
            break;
        }
        // The image is const, so stores are accepted only relative to r29, and their data is
        // dropped.
        case 40: case 41: case 43:
            if (rs != 29) {
                return Fail(pc, word, firstValue);
            }
            break;
        default:
            return Fail(pc, word, firstValue);
        }
        // r0 must read as zero, yet the cases above write it like any other register. It is
        // cleared before the delay slot can use it.
        r[0] = 0;

        if (branch) {
            std::uint32_t slot = 0;
            if (!m.Read(pc + 4, slot)) {
                return Fail(pc + 4, 0, firstValue);
            }
            if (trace) {
                std::fprintf(stderr, "[blob] %08x: %08x  (delay slot)\n", pc + 4, slot);
            }
            if (!RunDelaySlot(m, slot)) {
                return Fail(pc + 4, slot, firstValue);
            }
            r[0] = 0;
            // Tested after the delay slot, which often sets the result in r2.
            if (next == kReturnAddress) {
                const std::uint32_t v0 = r[2];
                // A result inside the image is an address and is passed on for conversion; with
                // base 0x80200000 a plain value such as 5 is returned unchanged.
                if (linkOfBlob != 0 && v0 >= m.base && v0 - m.base < m.size) {
                    return Port_VblobHostToLink(blob, v0);
                }
                return v0;
            }
            // A target outside the image may still mean the blob under its link address, or a bare
            // offset when it has none. The low 20 bits are then moved onto base: with linkOfBlob
            // 0x80500000, 0x80500120 becomes 0x80200120. Other targets stay as they are and fail
            // at the next fetch.
            if (next < m.base || next - m.base >= m.size) {
                const bool inSlotMegabyte = linkOfBlob != 0 && (next & 0xFFF00000u) == (linkOfBlob & 0xFFF00000u);
                if (inSlotMegabyte || (linkOfBlob == 0 && next <= 0xFFFFF)) {
                    next = (next & 0xFFFFF) | m.base;
                }
            }
        }
        pc = next;
    }
    // The step limit ran out; pc is the instruction that would have come next.
    return Fail(pc, 0, firstValue);
}

namespace Port {
void ResetBlobInterpreterForTests() {
    // Makes the next Tracing call read the environment again.
    sTrace.store(-1, std::memory_order_relaxed);
}
} // namespace Port
