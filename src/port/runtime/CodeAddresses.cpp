/*
 * Turns the 32-bit link addresses found in game code and data into host addresses. Blobs are given
 * one-megabyte slots in an address window that starts at 0x30000000, and the load, allocate, free
 * and forget calls keep one shared slot table that the lookups read. Translating a code address
 * first maps a slot address back to the blob's own link address, then searches sorted function
 * tables by ROM offset and link address, and last follows jump stubs. Freeing or forgetting a live
 * slot also drops the display list cache.
 */
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <tuple>

namespace {

// The window is exactly 512 slots wide: 0x20000000 / 0x100000 = 512. So the bits of (address -
// base) from bit 20 up are the slot index, and the low 20 bits are the offset inside the slot.
constexpr std::uint32_t kVblobBase = 0x30000000u;
constexpr std::uint32_t kVblobEnd = 0x4FFFFFFFu;
constexpr std::uint32_t kSlotSize = 0x100000u;
constexpr int kVblobSlots = 512;

// A null host marks a free slot. linkBase is the address the blob was linked for, kept so that a
// slot address can be turned back into the address the code tables know.
struct VblobSlot {
    std::uint8_t* host = nullptr;
    std::uint32_t size = 0;
    std::uint32_t linkBase = 0;
};

// An environment switch looked up once: -1 means not read yet, and a later change of the variable
// goes unseen. Presence alone turns it on, so even a value of 0 does.
struct Switch {
    const char* name;
    int value = -1;
    bool On() {
        if (value < 0) {
            value = std::getenv(name) != nullptr ? 1 : 0;
        }
        return value == 1;
    }
};

struct VblobState {
    std::array<VblobSlot, kVblobSlots> slots{};
    // Slots from this index on are all free: the lookups by host address, which translation makes
    // for every command, scan only the slots in use.
    int liveEnd = 0;
    Switch traceAlloc{"PORT_TRACE_VBLOB"};
    Switch traceForget{"PORT_TRACE_VBLOB"};
    Switch traceFree{"PORT_TRACE_VBLOB"};
    Switch traceGeo{"PORT_TRACE_GEO"};
};

VblobState& V() {
    static VblobState state;
    return state;
}

// Game threads and the main thread's translation both follow stubs: the depth is per thread.
thread_local int tStubDepth = 0;

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void WriteBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Reads a word already in host order, such as the header words after Port_StrpBlobPrepare. The
// copy puts no alignment demand on the blob.
std::uint32_t HostWord(const std::uint8_t* blob, int offset) {
    std::uint32_t v;
    std::memcpy(&v, blob + offset, 4);
    return v;
}

// Splits a slot address and checks it against the blob's size. For example 0x30512345 gives slot 5
// and offset 0x12345, and is refused when that slot is free or holds 0x12345 bytes or fewer. The
// offset is written on success only.
const VblobSlot* LiveSlot(std::uint64_t linkAddress, std::uint32_t* offset) {
    if (linkAddress < kVblobBase || linkAddress > kVblobEnd) {
        return nullptr;
    }
    const VblobSlot& slot = V().slots[(linkAddress - kVblobBase) >> 20];
    const auto within = static_cast<std::uint32_t>(linkAddress & 0xFFFFF);
    if (slot.host == nullptr || within >= slot.size) {
        return nullptr;
    }
    *offset = within;
    return &slot;
}

// The span can hold free slots between live ones, so callers still test host for null.
std::span<const VblobSlot> LiveSlots() {
    const VblobState& v = V();
    return {v.slots.data(), static_cast<std::size_t>(v.liveEnd)};
}

// Has to run after slots are cleared, to keep liveEnd just past the last live slot. Holes below a
// live slot stay in the scanned range.
void ShrinkLiveEnd(VblobState& v) {
    while (v.liveEnd > 0 && v.slots[v.liveEnd - 1].host == nullptr) {
        --v.liveEnd;
    }
}

// Clears every live slot overlapping [host, host + length); true when one was.
bool ForgetOverlapping(const std::uint8_t* host, std::uint64_t length) {
    bool any = false;
    VblobState& v = V();
    for (int i = 0; i < v.liveEnd; ++i) {
        VblobSlot& slot = v.slots[i];
        // Both ranges are half-open, so a blob that merely touches the given range at one end is
        // kept.
        if (slot.host != nullptr && slot.host < host + length && host < slot.host + slot.size) {
            if (v.traceForget.On()) {
                std::fprintf(stderr, "[vblob] forget slot %d host %p\n", i, static_cast<void*>(slot.host));
            }
            slot = VblobSlot{};
            any = true;
        }
    }
    ShrinkLiveEnd(v);
    return any;
}

// The function of (rom, link) in a table ascending by that pair, or null.
GameFunction Find(const CodeAddressEntry* table, std::uint32_t count, std::uint32_t rom, std::uint32_t link) {
    const CodeAddressEntry* end = table + count;
    const CodeAddressEntry* it =
        std::lower_bound(table, end, std::make_pair(rom, link),
                         [](const CodeAddressEntry& e, std::pair<std::uint32_t, std::uint32_t> k) {
                             return std::tie(e.romOffset, e.consoleAddress) < std::tie(k.first, k.second);
                         });
    // lower_bound gives the first entry not below the key, which may be a different one or the
    // end, hence the test for an exact match.
    return it != end && it->romOffset == rom && it->consoleAddress == link ? it->function : nullptr;
}

// Zero and anything above 32 bits come back unchanged, the latter being taken for host addresses
// already. A 32-bit address that no table and no stub resolves gives 0.
std::uint64_t Translate(std::uint64_t address) {
    if (address == 0 || address > 0xFFFFFFFFull) {
        return address;
    }
    const std::uint32_t vblobLink = Port_VblobOffset(address);
    const std::uint32_t link = vblobLink != 0 ? vblobLink : static_cast<std::uint32_t>(address);
    std::uint32_t rom = 0;
    // Addresses in this range belong to fragment slots 0 to 239, and the slot's ROM offset becomes
    // part of the key. For example 0x81200000 gives 0x12 - 16 = slot 2. Other addresses are looked
    // up with ROM offset 0.
    if (link >= 0x81000000u && link <= 0x8FFFFFFFu) {
        rom = Port_FragmentSlotRom(((link >> 20) & 0xFF) - 16);
    }
    const GameTables& t = *Port_GetGameTables();
    if (const GameFunction f = Find(t.codeAddresses, t.codeAddressCount, rom, link)) {
        return reinterpret_cast<std::uintptr_t>(f);
    }
    // The game's own tables, bound from its lifted data.
    const GameInterface& game = *Port_Game();
    for (std::uint32_t i = 0; i < game.codeTableCount; ++i) {
        if (const GameFunction f = Find(game.codeTables[i].entries, game.codeTables[i].count, rom, link)) {
            return reinterpret_cast<std::uintptr_t>(f);
        }
    }
    // Overlays keep jump stubs in their data: follow at most four jumps, never a jump-and-link.
    auto toHost = game.Addr_ToHost;
    // The depth is 0 in the outermost call, so the limit of 3 allows four jumps and also ends a
    // ring of stubs that jump to one another.
    if (tStubDepth <= 3 && toHost != nullptr) {
        const std::uint64_t host = toHost(address);
        if (host > 0xFFFFFFFFull) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(host));
            // The top six bits of a MIPS jump are 000010, so its first byte is 0x08 to 0x0B; a
            // jump-and-link starts with 0x0C to 0x0F.
            if (bytes[0] >= 0x08 && bytes[0] <= 0x0B) {
                const std::uint32_t instruction = ReadBe32(bytes);
                // The jump's 26-bit field counts words and the top four bits come from where the
                // jump stands: 0x08000400 at link 0x80100000 leads to 0x80001000. They are taken
                // from link, since a slot address would supply 3 or 4 instead of 8.
                const std::uint32_t target = (link & 0xF0000000u) | ((instruction & 0x03FFFFFFu) << 2);
                ++tStubDepth;
                const std::uint64_t result = Translate(target);
                --tStubDepth;
                if (result != 0) {
                    return result;
                }
            }
        }
    }
    if (V().traceGeo.On()) {
        std::fprintf(stderr, "[code] unresolved %08lx (link %08lx, slot rom 0x%x)\n",
                     static_cast<unsigned long>(address), static_cast<unsigned long>(link), rom);
    }
    return 0;
}

} // namespace

extern "C" {

std::uint64_t Port_CodeAddressToHost(std::uint64_t address) {
    return Translate(address);
}

// Converts the four header words at 16 to 28 to host order in place, then stamps offset 4 as done.
// The stamp makes a second call harmless; without it a little-endian host would swap the words
// back.
void Port_StrpBlobPrepare(std::uint8_t* blob) {
    if (std::memcmp(blob + 4, "STRP", 4) == 0) {
        return;
    }
    for (int offset : {16, 20, 24, 28}) {
        const std::uint32_t v = ReadBe32(blob + offset);
        std::memcpy(blob + offset, &v, 4);
    }
    std::memcpy(blob + 4, "STRP", 4);
}

// Gives a blob a slot and rewrites its pointers into itself to slot addresses. Returns the slot
// address, or 0 when no slot could be had, in which case no relocation is applied.
std::uint32_t Port_StrpBlobLoad(std::uint8_t* blob) {
    Port_StrpBlobPrepare(blob);
    const std::uint32_t jump = ReadBe32(blob);
    // The jump in the first word tells where the blob was linked, cut down to a whole megabyte:
    // 0x08480010 gives 0x00480000 << 2, so a link base of 0x81200000.
    const std::uint32_t linkBase = 0x80000000u + ((jump & 0x03FC0000u) << 2);
    const std::uint32_t relocations = HostWord(blob, 20);
    const std::uint32_t memorySize = HostWord(blob, 28);
    const std::uint32_t slotAddress = Port_VblobAlloc(blob, memorySize, linkBase);
    if (slotAddress == 0) {
        return 0;
    }
    // The table and its offsets come from the image: use only a table that fits the blob, and
    // only entries whose word lies inside it.
    if (static_cast<std::uint64_t>(relocations) + 4 <= memorySize) {
        const std::uint32_t count = ReadBe32(blob + relocations);
        if (static_cast<std::uint64_t>(relocations) + 4 + static_cast<std::uint64_t>(count) * 4 <=
            memorySize) {
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t* entry = blob + relocations + 4 + 4 * static_cast<std::uint64_t>(i);
                // Takes the low seven bits as a signed number and drops the top bit, so 0x02 and
                // 0x82 both give type 2.
                const int type = static_cast<std::int8_t>(static_cast<std::uint8_t>(entry[0] << 1)) >> 1;
                const std::uint32_t at = static_cast<std::uint32_t>(entry[1]) << 16 |
                                         static_cast<std::uint32_t>(entry[2]) << 8 | entry[3];
                if (type != 2 || static_cast<std::uint64_t>(at) + 4 > memorySize) {
                    continue;
                }
                const std::uint32_t word = ReadBe32(blob + at);
                // A word pointing outside the blob's own megabyte stays as it is. With link base
                // 0x81200000 and slot 5, 0x81200340 becomes 0x30500340.
                if ((word & 0xFFF00000u) == linkBase) {
                    WriteBe32(blob + at, slotAddress + (word & 0x000FFFFFu));
                }
            }
        } else {
            std::fprintf(
                stderr, "[vblob] relocation table of %u entries does not fit the blob; not applied\n", count);
        }
    }
    // Clears everything from the relocation table to the end of the blob's memory. It must come
    // after the loop, because the table lies at the start of that range.
    if (relocations < memorySize) {
        std::memset(blob + relocations, 0, memorySize - relocations);
    }
    return slotAddress;
}

// Slots covering the same host memory are dropped first, so a host byte belongs to one slot at
// most. The lowest free slot is taken, which means slot addresses are reused. Returns 0 when the
// size exceeds a megabyte or the table is full.
std::uint32_t Port_VblobAlloc(void* host, std::uint32_t size, std::uint32_t linkBase) {
    if (size > kSlotSize) {
        return 0;
    }
    auto* bytes = static_cast<std::uint8_t*>(host);
    if (ForgetOverlapping(bytes, size)) {
        Port_InvalidateDisplayListCache();
    }
    VblobState& v = V();
    for (int i = 0; i < kVblobSlots; ++i) {
        if (v.slots[i].host == nullptr) {
            v.slots[i] = VblobSlot{bytes, size, linkBase};
            v.liveEnd = std::max(v.liveEnd, i + 1);
            if (v.traceAlloc.On()) {
                std::fprintf(stderr, "[vblob] alloc slot %d host %p size 0x%x link 0x%08x\n", i, host, size,
                             linkBase);
            }
            return kVblobBase + static_cast<std::uint32_t>(i) * kSlotSize;
        }
    }
    return 0;
}

// Frees by the blob's exact start address; a pointer into its middle or null frees nothing. The
// display list cache is dropped in either case.
void Port_VblobFree(void* host) {
    VblobState& v = V();
    for (int i = 0; i < v.liveEnd; ++i) {
        if (v.slots[i].host == host && host != nullptr) {
            if (v.traceFree.On()) {
                std::fprintf(stderr, "[vblob] free slot %d host %p\n", i, host);
            }
            v.slots[i] = VblobSlot{};
        }
    }
    ShrinkLiveEnd(v);
    Port_InvalidateDisplayListCache();
}

void Port_VblobForget(void* host, std::uint64_t length) {
    if (ForgetOverlapping(static_cast<std::uint8_t*>(host), length)) {
        Port_InvalidateDisplayListCache();
    }
}

void* Port_VblobToHost(std::uint64_t linkAddress) {
    std::uint32_t offset = 0;
    const VblobSlot* slot = LiveSlot(linkAddress, &offset);
    return slot != nullptr ? slot->host + offset : nullptr;
}

bool Port_VblobContains(const void* host) {
    const auto* p = static_cast<const std::uint8_t*>(host);
    for (const VblobSlot& slot : LiveSlots()) {
        if (slot.host != nullptr && p >= slot.host && p < slot.host + slot.size) {
            return true;
        }
    }
    return false;
}

// Returns the address the blob was linked for plus the offset, not a bare offset, or 0 when no
// live slot holds the address.
std::uint32_t Port_VblobOffset(std::uint64_t linkAddress) {
    std::uint32_t offset = 0;
    const VblobSlot* slot = LiveSlot(linkAddress, &offset);
    return slot != nullptr ? offset + slot->linkBase : 0;
}

// Needs the exact start of the blob and uses the low 20 bits of the console address: 0x81212345 in
// the blob of slot 5 becomes 0x30512345.
std::uint32_t Port_VblobHostToLink(const void* blob, std::uint32_t consoleAddress) {
    for (int i = V().liveEnd - 1; i >= 0; --i) {
        if (V().slots[i].host == blob && blob != nullptr) {
            return kVblobBase + static_cast<std::uint32_t>(i) * kSlotSize + (consoleAddress & 0xFFFFF);
        }
    }
    return 0;
}

} // extern "C"

namespace Port {
// Gives the address one past the blob's last byte, a bound for reads that start at host, or null
// outside the live slots.
const std::uint8_t* VblobEnd(const void* host) {
    const auto* p = static_cast<const std::uint8_t*>(host);
    for (const VblobSlot& slot : LiveSlots()) {
        if (slot.host != nullptr && p >= slot.host && p < slot.host + slot.size) {
            return slot.host + slot.size;
        }
    }
    return nullptr;
}
// Also resets the trace switches, so the environment is read again.
void ResetVblobsForTests() {
    V() = VblobState{};
}
} // namespace Port
