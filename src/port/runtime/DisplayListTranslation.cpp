/*
 * Turns display lists in console form (big-endian, eight bytes a command, 32-bit addresses) into
 * arena copies with native byte order and host pointers, along with the vertices, matrices and
 * viewports they point to. The entry points at the end take the translation mutex, turn an address
 * into a host pointer and ask RawRegion whether the bytes there need converting. Raw lists then go
 * through Translate, which calls itself for nested lists, while lists already lifted into host
 * form are patched in place by FixUpLifted. They share one TranslationState, whose arena-backed
 * maps must be emptied when the arena is reused.
 */
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/Overlays.h"
#include "port/runtime/TranslationArena.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A raw list is cut off after this many commands (512 KiB of console data) and gets an end command
// of its own.
constexpr std::size_t kMaxRawCommands = 65536;
constexpr int kMaxFixUpDepth = 8;
constexpr int kMaxFixUpCommands = 4096;
// Nested raw lists translated at once: deeper calls end there (a list that calls itself).
constexpr int kMaxTranslationDepth = 64;

// An environment switch looked up once: -1 means not asked yet, and later changes to the
// environment go unseen. Being set is what counts, so a value of 0 turns it on too.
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

// A converted copy and the number of vertices it holds (1 for a matrix), so that a later request
// for more can tell that it is too short.
struct FixUpCopy {
    void* copy;
    std::uint32_t count;
};

// Every raw command of the lists translated in this cache generation, with where its translation
// lies: a list that starts at any of them is the rest of that translation, and a walk that reaches
// one ends in a branch to it. So each raw command is walked a bounded number of times however the
// lists call into each other (a chain of calls, calls backwards into a list's own past), instead of
// once for every list it is the tail of. Open addressing over pointers; cleared without freeing.
class TranslatedCommands {
  public:
    DisplayCommand* Find(const void* raw) const {
        // Also covers the table before its first insert, when there are no slots and Mask() would
        // wrap to all ones. The probe below ends because Insert keeps at least half of the slots
        // empty.
        if (mCount == 0) {
            return nullptr;
        }
        for (std::size_t i = Hash(raw) & Mask();; i = (i + 1) & Mask()) {
            if (mSlots[i].raw == raw) {
                return mSlots[i].translated;
            }
            if (mSlots[i].raw == nullptr) {
                return nullptr;
            }
        }
    }
    // The first translation of a command stays.
    void Insert(const void* raw, DisplayCommand* translated) {
        // Grows before the table would be more than half full: 1024 slots take 512 entries, and
        // the 513th (2 * 513 = 1026) doubles them. The first insert into an empty table comes
        // through here as well.
        if (2 * (mCount + 1) > mSlots.size()) {
            Grow();
        }
        for (std::size_t i = Hash(raw) & Mask();; i = (i + 1) & Mask()) {
            if (mSlots[i].raw == raw) {
                return;
            }
            if (mSlots[i].raw == nullptr) {
                mSlots[i] = {raw, translated};
                ++mCount;
                return;
            }
        }
    }
    void Clear() {
        if (mCount != 0) {
            std::fill(mSlots.begin(), mSlots.end(), Slot{});
            mCount = 0;
        }
    }

  private:
    struct Slot {
        const void* raw = nullptr;
        DisplayCommand* translated = nullptr;
    };
    // The low three bits are dropped because commands eight bytes apart share them; the
    // multiplication then spreads neighbouring commands over the table.
    static std::size_t Hash(const void* raw) {
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(raw) >> 3) * 0x9E3779B97F4A7C15ull >> 17);
    }
    // Works as a mask only while the slot count is a power of two, which Grow keeps by starting at
    // 1024 and doubling.
    std::size_t Mask() const { return mSlots.size() - 1; }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(1024, 2 * mSlots.size()));
        old.swap(mSlots);
        // Insert counts the entries again as they are placed. They fill at most half of the
        // doubled table, so it does not grow again in the middle of this loop.
        mCount = 0;
        for (const Slot& slot : old) {
            if (slot.raw != nullptr) {
                Insert(slot.raw, slot.translated);
            }
        }
    }

    std::vector<Slot> mSlots;
    std::size_t mCount = 0;
};

// Shared by the functions below and guarded by the translation mutex. The commands, descriptors
// and triples maps hold arena pointers and are cleared with each cache generation; the fix-up maps
// stay, because lifted lists patched in place go on using them.
struct TranslationState {
    // Segment bases set by the list being walked, indexed by segment number; null falls back to
    // the game's own table. They stay in force after a walk until the next top-level list resets
    // them.
    std::array<void*, 16> overrides{};
    TranslatedCommands commands;
    std::unordered_map<const void*, void*> descriptors;
    std::unordered_map<const void*, void*> triples;
    // Lifted-list fix-ups, kept for the whole run.
    std::unordered_map<const void*, FixUpCopy> converted;
    // Results of FixUpCopy. A command that already points at one has been patched and must not be
    // swapped a second time.
    std::unordered_set<const void*> copies;
    // For a call command in a lifted list, the raw list it first pointed at. The command itself is
    // overwritten with an arena pointer, so this is the one way back to the source once the cache
    // is cleared.
    std::unordered_map<const void*, const std::uint8_t*> callsRaw;
    std::unordered_set<const void*> callsHost;
    // Starts of the raw lists now being walked, from the outermost to the innermost; a call to one
    // of them is a cycle.
    std::unordered_set<const std::uint8_t*> inProgress;
    int depth = 0;
    Switch validate{"PORT_VALIDATE_DL"};
    Switch mtxlog{"PORT_MTXLOG"};
    // Counters that limit how often each kind of message is printed.
    int rejected = 0, rawSegmentReports = 0, rawSlotReports = 0, nullReports = 0, badReports = 0, invalidReports = 0,
        descriptorReports = 0, selfCallReports = 0;
};

TranslationState& X() {
    static TranslationState state;
    return state;
}

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint16_t ReadBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// Anything wider than 32 bits is taken for a host pointer, which relies on host memory lying above
// 4 GiB: 0xFFFFFFFF is a game address, 0x100000000 is not.
bool IsHost(std::uint64_t v) {
    return v > 0xFFFFFFFFull;
}

// Undoes the sign extension of a 32-bit address: 0xFFFFFFFF80123456 becomes 0x80123456. Left as it
// was, IsHost would take it for a host pointer.
std::uint64_t Normalise(std::uint64_t v) {
    return (v >> 32) == 0xFFFFFFFFull ? (v & 0xFFFFFFFFull) : v;
}

std::uintptr_t Slide() {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&Slide), &info) != 0 ? reinterpret_cast<std::uintptr_t>(info.dli_fbase) : 0;
}

void PrintBacktrace() {
    void* frames[10];
    // The loop starts at 1 to leave out this function's own frame.
    const int n = backtrace(frames, 10);
    for (int i = 1; i < n; ++i) {
        std::fprintf(stderr, " %p", frames[i]);
    }
    std::fputc('\n', stderr);
}

void PrintBytes(const std::uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) {
        std::fprintf(stderr, i % 4 == 0 ? " %02x" : "%02x", p[i]);
    }
    std::fputc('\n', stderr);
}

// The game's segment s: from its base for the smaller of its heap block's size and its size.
bool InSegment(const GameInterface& g, const std::uint8_t* p, int s, const std::uint8_t** end) {
    if (g.segments == nullptr || g.segments[s].base == nullptr) {
        return false;
    }
    const auto* base = static_cast<const std::uint8_t*>(g.segments[s].base);
    std::uint64_t size = g.segments[s].size;
    // A block size of 0, or no heap hook, leaves the table's size in force. With a table size of
    // 0x4000 and a block of 0x3000, the segment ends at base + 0x3000.
    const std::uint64_t block = g.Heap_GetBlockSize != nullptr ? g.Heap_GetBlockSize(base) : 0;
    if (block != 0 && block < size) {
        size = block;
    }
    if (p >= base && p < base + size) {
        *end = base + size;
        return true;
    }
    return false;
}

// Whether the bytes at p are in console form, and where the region they lie in ends.
bool RawRegion(const void* host, const std::uint8_t** end, bool report) {
    const auto* p = static_cast<const std::uint8_t*>(host);
    // The first match decides the end: blob, plain image data, segments 1 to 15, then the fragment
    // slots. When nothing matches, the caller's end is left untouched, so callers set it to null
    // beforehand.
    if (const std::uint8_t* blobEnd = Port::VblobEnd(p)) {
        *end = blobEnd;
        return true;
    }
    if (Port_IsPlainData(p)) {
        *end = Port::ImageDataEnd(p);
        return true;
    }
    const GameInterface& g = *Port_Game();
    TranslationState& x = X();
    for (int s = 1; s < 16; ++s) {
        if (InSegment(g, p, s, end)) {
            if (report && x.validate.On() && x.rawSegmentReports < 6) {
                ++x.rawSegmentReports;
                std::fprintf(stderr, "[raw] %p in segment %d base=%p size=0x%zx (map size 0x%zx)\n", host, s,
                             g.segments[s].base, static_cast<std::size_t>(*end - static_cast<const std::uint8_t*>(g.segments[s].base)),
                             static_cast<std::size_t>(g.segments[s].size));
            }
            return true;
        }
    }
    if (g.fragments != nullptr) {
        // The 240 slots match the numbers Resolve derives from 0x81000000 to 0x8FFFFFFF. Empty
        // slots have a null base and are skipped.
        for (int s = 0; s < 240; ++s) {
            const auto* base = static_cast<const std::uint8_t*>(g.fragments[s].base);
            if (base != nullptr && p >= base && p < base + g.fragments[s].size) {
                *end = base + g.fragments[s].size;
                if (report && x.validate.On() && x.rawSlotReports < 6) {
                    ++x.rawSlotReports;
                    std::fprintf(stderr, "[raw] %p in fragment slot %d base=%p size=0x%zx\n", host, s, g.fragments[s].base,
                                 static_cast<std::size_t>(g.fragments[s].size));
                }
                return true;
            }
        }
    }
    return false;
}

// Maps a 32-bit game address to host memory by its range. On failure it returns null with ok
// false; ok turns true only at the end, once the result has proved to be a host pointer. Addresses
// below 0x01000000 and in the gaps between the ranges do not resolve.
void* Resolve(std::uint32_t address, bool* ok) {
    *ok = false;
    if (address < 0x01000000u) {
        return nullptr;
    }
    std::uint64_t candidate = 0;
    const GameInterface& g = *Port_Game();
    if (address <= 0x0FFFFFFFu) {
        const int segment = static_cast<int>(address >> 24);
        // A base set by the list being walked wins over the game's table. With segment 6 bound,
        // 0x06001234 becomes that base + 0x1234.
        void* base = X().overrides[segment];
        if (base == nullptr && g.segments != nullptr) {
            base = g.segments[segment].base;
        }
        if (base == nullptr || !IsHost(reinterpret_cast<std::uintptr_t>(base))) {
            return nullptr;
        }
        candidate = reinterpret_cast<std::uintptr_t>(base) + (address & 0xFFFFFF);
        // An offset at or past the end of the console data the segment is bound to names nothing;
        // handed on, it would be read as host memory beyond that data.
        const std::uint8_t* end = nullptr;
        if (RawRegion(base, &end, false) && candidate >= reinterpret_cast<std::uintptr_t>(end)) {
            return nullptr;
        }
    } else if (address >= 0x30000000u && address <= 0x4FFFFFFFu) {
        candidate = reinterpret_cast<std::uintptr_t>(Port_VblobToHost(address));
        if (candidate == 0) {
            return nullptr;
        }
    } else if (address >= 0x81000000u && address <= 0x8FFFFFFFu) {
        // Bits 20 to 27 less 16 give the slot: 0x82345678 has 0x23 = 35 there, which is slot 19.
        // This range has to be tested before the general one from 0x80000000, which would take it
        // in.
        const std::uint32_t slot = ((address >> 20) & 0xFF) - 16;
        const std::uint64_t rawImage = g.Fragment_ToHost != nullptr ? g.Fragment_ToHost(address) : address;
        // Getting the same address back counts as having no mapping.
        const bool rawMaps = rawImage != address;
        // A slot reported as unlinked is read from its raw image. Otherwise the lifted form is
        // preferred, and the raw image serves only when lifting gives no host pointer.
        if (Port_FragmentSlotIsUnlinked(slot) == 1 && rawMaps) {
            candidate = rawImage;
        } else if (const auto lifted = reinterpret_cast<std::uintptr_t>(Port_LiftPointer(address)); IsHost(lifted)) {
            candidate = lifted;
        } else if (rawMaps) {
            candidate = rawImage;
        } else {
            return nullptr;
        }
    } else if (address >= 0x80000000u) {
        const auto lifted = reinterpret_cast<std::uintptr_t>(Port_LiftPointer(address));
        if (!IsHost(lifted)) {
            return nullptr;
        }
        candidate = lifted;
    } else {
        return nullptr;
    }
    if (!IsHost(candidate)) {
        if (X().rejected++ < 5) {
            std::fprintf(stderr, "[resolve] 0x%x -> %p rejected\n", address,
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(candidate)));
        }
        return nullptr;
    }
    *ok = true;
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(candidate));
}

// A raw w1 (or host pointer) to a host pointer; null when it does not resolve.
std::uint8_t* ResolveWord(std::uint64_t value) {
    value = Normalise(value);
    if (IsHost(value)) {
        return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(value));
    }
    bool ok = false;
    void* host = Resolve(static_cast<std::uint32_t>(value), &ok);
    return ok ? static_cast<std::uint8_t*>(host) : nullptr;
}

// Copies n console bytes, or zeros past the region's end.
void ReadBounded(const std::uint8_t* source, const std::uint8_t* end, std::uint8_t* out, std::size_t n) {
    // Zeroing first gives a short read a defined tail: with 10 bytes left and n = 16, the last 6
    // are zeros. A null end yields all zeros here, whereas Translate takes a null end as no limit.
    std::memset(out, 0, n);
    if (end == nullptr || source >= end) {
        return;
    }
    std::memcpy(out, source, std::min<std::size_t>(n, static_cast<std::size_t>(end - source)));
}

// The first twelve bytes are six 16-bit fields and get swapped; the last four are single bytes
// with no order to change. The memcpy calls avoid any demand on alignment.
void SwapVertex(const std::uint8_t* in, std::uint8_t* out) {
    for (int i = 0; i < 6; ++i) {
        const std::uint16_t v = ReadBe16(in + 2 * i);
        std::memcpy(out + 2 * i, &v, 2);
    }
    std::memcpy(out + 12, in + 12, 4);
}

// Makes a new arena copy at each call, with nothing remembered between calls. Vertices beyond the
// region's end come out as zeros.
void* ConvertVertices(const std::uint8_t* raw, const std::uint8_t* end, std::uint32_t count) {
    auto* out = static_cast<std::uint8_t*>(Port_ArenaAlloc(static_cast<std::uint64_t>(count) * 16));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t in[16];
        ReadBounded(raw + 16 * static_cast<std::size_t>(i), end, in, 16);
        SwapVertex(in, out + 16 * static_cast<std::size_t>(i));
    }
    return out;
}

void SwapWords(const std::uint8_t* in, std::uint8_t* out, int words) {
    for (int i = 0; i < words; ++i) {
        const std::uint32_t v = ReadBe32(in + 4 * i);
        std::memcpy(out + 4 * i, &v, 4);
    }
}

// The 64 bytes are swapped as sixteen 32-bit words. Swapping 16-bit halves instead would leave the
// two halves of each word in the wrong order on a little-endian host.
void* ConvertMatrix(const std::uint8_t* raw, const std::uint8_t* end) {
    std::uint8_t in[64];
    ReadBounded(raw, end, in, 64);
    auto* out = static_cast<std::uint8_t*>(Port_ArenaAlloc(64));
    SwapWords(in, out, 16);
    return out;
}

// Eight 16-bit fields, each swapped on its own.
void* ConvertViewport(const std::uint8_t* raw, const std::uint8_t* end) {
    std::uint8_t in[16];
    ReadBounded(raw, end, in, 16);
    auto* out = static_cast<std::uint8_t*>(Port_ArenaAlloc(16));
    for (int i = 0; i < 8; ++i) {
        const std::uint16_t v = ReadBe16(in + 2 * i);
        std::memcpy(out + 2 * i, &v, 2);
    }
    return out;
}

// Declared ahead because ListTarget and Translate call each other.
DisplayCommand* Translate(const std::uint8_t* raw);

// A display-list target: raw lists are translated, host lists stay.
std::uint64_t ListTarget(std::uint8_t* target) {
    const std::uint8_t* end = nullptr;
    if (RawRegion(target, &end, true)) {
        return reinterpret_cast<std::uintptr_t>(Translate(target));
    }
    return reinterpret_cast<std::uintptr_t>(target);
}

// Walks a raw list into a vector, copies that to the arena and records where each command went.
// Each raw command walked yields exactly one output command, even when its call is dropped,
// because the recording at the end pairs raw command k with output command k. Nested lists are
// translated during the walk and have their own blocks before this one is allocated.
DisplayCommand* Translate(const std::uint8_t* raw) {
    TranslationState& x = X();
    if (DisplayCommand* translated = x.commands.Find(raw)) {
        return translated;
    }
    const std::uint8_t* end = nullptr;
    if (!RawRegion(raw, &end, false)) {
        // A list outside the known regions has no end to check against, so only the command cap
        // limits its walk.
        end = nullptr;
    }
    std::vector<DisplayCommand> out;
    out.reserve(64);
    bool last = false;
    std::size_t n = 0;
    // Has to come before the walk, so that a nested call back to this list is recognised.
    x.inProgress.insert(raw);
    ++x.depth;
    std::uint8_t previousOp = 0;
    // The walk stays inside the region the list lies in: past it the list ends as at the cap.
    for (; n < kMaxRawCommands && !last; ++n) {
        const std::uint8_t* cmd = raw + 8 * n;
        if (end != nullptr && cmd + 8 > end) {
            break;
        }
        // The rest of this list is translated already (a called list's tail, as in a chain of
        // calls): branch to it instead of copying it again, which made a chain cost the square of
        // its length. Not inside a branch half's pair.
        if (n > 0 && previousOp != 0xE1) {
            if (DisplayCommand* rest = x.commands.Find(cmd)) {
                // 0xDE with 1 in its second byte is a jump without return, so nothing needs to
                // follow it. The break skips ++n, which keeps this extra command out of the
                // recording below; cmd already has its entry.
                out.push_back({0xDE010000u, reinterpret_cast<std::uintptr_t>(rest)});
                last = true;
                break;
            }
        }
        const std::uint32_t w0 = ReadBe32(cmd);
        const std::uint32_t rw1 = ReadBe32(cmd + 4);
        // Starts as the raw words, so a command without an address passes unchanged and an address
        // that does not resolve stays as its 32-bit value.
        DisplayCommand c{w0, rw1};
        const std::uint8_t op = cmd[0];
        // Only reports; the command is still copied to the output.
        if (x.validate.On() && op >= 0x09 && op <= 0xD6 && x.invalidReports < 4) {
            ++x.invalidReports;
            std::fprintf(stderr, "[xlat] invalid opcode %02x at raw %p (cmd #%d) list start %p:", op,
                         static_cast<const void*>(cmd), static_cast<int>(n), static_cast<const void*>(raw));
            std::uint8_t head[48];
            ReadBounded(raw, end, head, 48);
            PrintBytes(head, 48);
        }
        switch (op) {
        case 0x01: // G_VTX
            // Bits 12 to 19 of w0 hold the vertex count: 0x01004008 gives 4, so 64 bytes are
            // converted. Vertices already in host form are pointed at directly.
            if (std::uint8_t* target = ResolveWord(rw1)) {
                const std::uint8_t* targetEnd = nullptr;
                c.w1 = RawRegion(target, &targetEnd, true)
                           ? reinterpret_cast<std::uintptr_t>(ConvertVertices(target, targetEnd, (w0 >> 12) & 0xFF))
                           : reinterpret_cast<std::uintptr_t>(target);
            }
            break;
        case 0xDA: // G_MTX
            if (std::uint8_t* target = ResolveWord(rw1)) {
                const std::uint8_t* targetEnd = nullptr;
                c.w1 = RawRegion(target, &targetEnd, true) ? reinterpret_cast<std::uintptr_t>(ConvertMatrix(target, targetEnd))
                                                          : reinterpret_cast<std::uintptr_t>(target);
            }
            break;
        case 0xDB: // G_MOVEWORD
            // Index 6 sets a segment base, and the byte offset divided by 4 is the segment: offset
            // 24 sets segment 6. The limit of 63 keeps the index within the 16 entries. The
            // address is resolved under the old bindings before the new one is stored.
            if (cmd[1] == 6) {
                std::uint8_t* target = ResolveWord(rw1);
                const std::uint32_t offset = w0 & 0xFFFF;
                if (target != nullptr && offset <= 63) {
                    x.overrides[offset / 4] = target;
                    c.w1 = reinterpret_cast<std::uintptr_t>(target);
                } else if (target == nullptr && rw1 == 0 && offset <= 63) {
                    x.overrides[offset / 4] = nullptr;
                    c.w1 = 0;
                }
            }
            break;
        case 0xDC: // G_MOVEMEM
            if (std::uint8_t* target = ResolveWord(rw1)) {
                const std::uint8_t* targetEnd = nullptr;
                // Index 8 is the viewport, the one structure converted here; for other indexes
                // only the pointer is resolved.
                c.w1 = (w0 & 0xFF) == 8 && RawRegion(target, &targetEnd, true)
                           ? reinterpret_cast<std::uintptr_t>(ConvertViewport(target, targetEnd))
                           : reinterpret_cast<std::uintptr_t>(target);
            }
            break;
        case 0xDE: { // G_DL
            // A branch does not come back, so what follows it is not part of this list. A plain
            // call returns, and the walk goes on.
            const bool branch = cmd[1] == 1;
            last = branch;
            // With no target, a branch becomes an end command and a call becomes opcode 0, which
            // does nothing. Leaving the command out would shift the pairing of raw and output
            // commands.
            if (rw1 == 0) {
                c.w1 = 0;
                c.w0 = branch ? 0xDF000000u : 0;
            } else if (std::uint8_t* target = ResolveWord(rw1)) {
                const std::uint8_t* targetEnd = nullptr;
                const bool rawTarget = RawRegion(target, &targetEnd, true);
                if (rawTarget && (x.inProgress.count(target) != 0 || x.depth >= kMaxTranslationDepth)) {
                    // A list calling itself (or nesting without end) would never finish: end the
                    // call here.
                    if (x.selfCallReports++ == 0) {
                        std::fprintf(stderr, "[xlat] display list %p calls itself; the call ends there\n",
                                     static_cast<const void*>(target));
                    }
                    c.w1 = 0;
                    c.w0 = branch ? 0xDF000000u : 0;
                } else {
                    c.w1 = rawTarget ? reinterpret_cast<std::uintptr_t>(Translate(target)) : reinterpret_cast<std::uintptr_t>(target);
                }
            }
            break;
        }
        case 0xDF:
            last = true;
            break;
        case 0xE1:
            // The word is a list address only when the next command is 0x04, the conditional
            // branch that uses it; otherwise it stays a number. The bounds test comes first
            // because cmd[8] lies in that next command.
            if ((end == nullptr || cmd + 16 <= end) && cmd[8] == 0x04) {
                if (std::uint8_t* target = ResolveWord(rw1)) {
                    c.w1 = x.inProgress.count(target) != 0 ? reinterpret_cast<std::uintptr_t>(target) : ListTarget(target);
                }
            }
            break;
        // Image addresses: the pointer is resolved, and the pixels stay as they are.
        case 0xFD: case 0xFE: case 0xFF:
            if (std::uint8_t* target = ResolveWord(rw1)) {
                c.w1 = reinterpret_cast<std::uintptr_t>(target);
            }
            break;
        default:
            break;
        }
        out.push_back(c);
        previousOp = op;
    }
    --x.depth;
    x.inProgress.erase(raw);
    // Reached the cap or the region's end without an end command or branch, so the list is closed
    // here to stop the reader from running past the block.
    if (!last) {
        out.push_back({0xDF000000u, 0});
    }
    auto* block = static_cast<DisplayCommand*>(Port_ArenaAlloc(out.size() * sizeof(DisplayCommand)));
    std::memcpy(block, out.data(), out.size() * sizeof(DisplayCommand));
    // Every command is recorded, not just the first, so a later list that starts or arrives in the
    // middle of this one can reuse the rest of the block.
    for (std::size_t k = 0; k < n; ++k) {
        x.commands.Insert(raw + 8 * k, block + k);
    }
    return block;
}

bool InLiftedRange(const void* p) {
    const std::uint8_t* start = nullptr;
    const std::uint8_t* end = nullptr;
    Port_LiftedStorageRange(&start, &end);
    return start != nullptr && p >= start && p < end;
}

// Converts plain data used by a lifted list. The copy comes from malloc, not the arena, because
// the list is patched in place and keeps the pointer across cache generations. A copy of 8
// vertices serves a request for 4, while a request for 12 makes a new one.
void* FixUpCopy(std::uint8_t* data, std::uint32_t count, bool matrix) {
    TranslationState& x = X();
    if (auto it = x.converted.find(data); it != x.converted.end() && it->second.count >= count) {
        return it->second.copy;
    }
    const std::uint8_t* end = Port::ImageDataEnd(data);
    void* copy;
    if (matrix) {
        std::uint8_t in[64];
        ReadBounded(data, end, in, 64);
        copy = std::malloc(64);
        SwapWords(in, static_cast<std::uint8_t*>(copy), 16);
        count = 1;
    } else {
        // At least one vertex is allocated, even for a count of 0.
        auto* out = static_cast<std::uint8_t*>(std::malloc(16 * static_cast<std::size_t>(std::max(count, 1u))));
        const std::uint32_t console = Port_HostToGameAddress(data);
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint8_t in[16];
            const std::uint8_t* from = data + 16 * static_cast<std::size_t>(k);
            bool swap = true;
            // Neighbours on the console need not be neighbours once lifted, so each later vertex
            // is looked up by its own console address: vertex 3 at console + 48. One found in host
            // form is copied without swapping. With no console address known, or no lifted match,
            // the vertex is read straight on from data.
            if (k > 0 && console != 0) {
                const auto lifted = reinterpret_cast<std::uintptr_t>(Port_LiftPointer(console + 16 * k));
                if (IsHost(lifted)) {
                    from = reinterpret_cast<const std::uint8_t*>(lifted);
                    swap = Port_IsPlainData(from);
                }
            }
            const std::uint8_t* fromEnd = Port::ImageDataEnd(from);
            // Where the vertex's own place has no known end, the end of the first vertex's data
            // limits the read.
            ReadBounded(from, fromEnd != nullptr ? fromEnd : end, in, 16);
            if (swap) {
                SwapVertex(in, out + 16 * k);
            } else {
                std::memcpy(out + 16 * k, in, 16);
            }
        }
        copy = out;
    }
    x.converted[data] = {copy, count};
    x.copies.insert(copy);
    return copy;
}

// Patches a lifted list in place, and can run over the same list many times. It stops at an end
// command, a branch, the end of the image data or the command cap; the depth limit ends lifted
// lists that call each other in a circle.
void FixUpLifted(DisplayCommand* list, int depth) {
    if (depth > kMaxFixUpDepth) {
        return;
    }
    TranslationState& x = X();
    const std::uint8_t* end = Port::ImageDataEnd(list);
    for (int i = 0; i < kMaxFixUpCommands; ++i) {
        DisplayCommand& c = list[i];
        if (end != nullptr && reinterpret_cast<const std::uint8_t*>(&c + 1) > end) {
            return;
        }
        const auto op = static_cast<std::uint8_t>(c.w0 >> 24);
        if (op == 0xDF) {
            return;
        }
        if ((op == 0x01 || op == 0xDA) && IsHost(c.w1)) {
            auto* target = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(c.w1));
            // A target in copies was patched on an earlier pass; one that is not plain data needs
            // no conversion.
            if (x.copies.count(target) == 0 && Port_IsPlainData(target)) {
                c.w1 = reinterpret_cast<std::uintptr_t>(
                    FixUpCopy(target, op == 0xDA ? 1 : static_cast<std::uint32_t>((c.w0 >> 12) & 0xFF), op == 0xDA));
            }
        } else if (op == 0xDE) {
            // Seen before: w1 now holds a translation that may belong to an earlier cache
            // generation, so the call is translated again from the remembered raw list. While the
            // cache still has it, Translate returns it at once.
            if (auto it = x.callsRaw.find(&c); it != x.callsRaw.end()) {
                x.overrides.fill(nullptr);
                c.w1 = reinterpret_cast<std::uintptr_t>(Translate(it->second));
            } else if (IsHost(c.w1)) {
                auto* target = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(c.w1));
                if (Port_IsImageData(target) && Port_IsPlainData(target)) {
                    x.callsRaw[&c] = target;
                    // Segment bases left by another list must not leak into this one.
                    x.overrides.fill(nullptr);
                    c.w1 = reinterpret_cast<std::uintptr_t>(Translate(target));
                } else {
                    x.callsHost.insert(&c);
                    if (InLiftedRange(target) && Port_IsImageData(target)) {
                        FixUpLifted(reinterpret_cast<DisplayCommand*>(target), depth + 1);
                    }
                }
            }
            // After a branch, the commands that follow do not belong to this list.
            if (((c.w0 >> 16) & 0xFF) == 1) {
                return;
            }
        }
    }
}

// Widens a 12-byte console descriptor to 16 bytes: two single bytes, three 16-bit fields at 2, 4
// and 6, and the 32-bit word at 8 zero-extended to 64 bits, still unresolved. The result is
// remembered by raw address, so repeated calls return the same copy until the maps are cleared.
void* ConvertDescriptor(const std::uint8_t* raw, const std::uint8_t* end) {
    TranslationState& x = X();
    if (auto it = x.descriptors.find(raw); it != x.descriptors.end()) {
        return it->second;
    }
    std::uint8_t in[12];
    ReadBounded(raw, end, in, 12);
    auto* out = static_cast<std::uint8_t*>(Port_ArenaAlloc(16));
    out[0] = in[0];
    out[1] = in[1];
    for (int at : {2, 4, 6}) {
        const std::uint16_t v = ReadBe16(in + at);
        std::memcpy(out + at, &v, 2);
    }
    const std::uint64_t word = ReadBe32(in + 8);
    std::memcpy(out + 8, &word, 8);
    x.descriptors[raw] = out;
    return out;
}

} // namespace

namespace Port {
// Empties the maps that point into the arena, and has to accompany any reuse of that memory. It
// takes no lock itself. The fix-up maps stay, since their copies are not in the arena.
void ClearTranslationCacheMaps() {
    TranslationState& x = X();
    x.commands.Clear();
    x.descriptors.clear();
    x.triples.clear();
}
void ResetTranslationForTests() {
    std::lock_guard lock(TranslationMutex());
    TranslationState& x = X();
    for (auto& [data, copy] : x.converted) {
        std::free(copy.copy);
    }
    // The new state also sets the switches back to -1, so the environment is read again.
    x = TranslationState{};
}
} // namespace Port

extern "C" {

void* Port_ResolveGameAddress(std::uint32_t address, bool* ok) {
    std::lock_guard lock(Port::TranslationMutex());
    bool local = false;
    // Resolve writes through ok unconditionally, so a caller that passes null gets a local in its
    // place.
    return Resolve(address, ok != nullptr ? ok : &local);
}

bool Port_IsRawSegmentData(const void* host) {
    std::lock_guard lock(Port::TranslationMutex());
    const std::uint8_t* end = nullptr;
    return RawRegion(host, &end, true);
}

bool Port_IsRawData(const void* host) {
    return Port_IsRawSegmentData(host);
}

// Gives back a list in host form: null for 0, a translation for raw data, the list itself, patched
// where needed, for lifted ones, and other host pointers unchanged. An address that does not
// resolve comes back as its normalised value.
DisplayCommand* Port_ResolveDisplayList(std::uint64_t list) {
    std::lock_guard lock(Port::TranslationMutex());
    TranslationState& x = X();
    list = Normalise(list);
    if (list == 0) {
        if (x.validate.On() && x.nullReports < 3) {
            ++x.nullReports;
            std::fprintf(stderr, "@null-dl slide=0x%lx:", 0ul);
            PrintBacktrace();
        }
        return nullptr;
    }
    std::uint8_t* raw = ResolveWord(list);
    if (raw == nullptr) {
        return reinterpret_cast<DisplayCommand*>(static_cast<std::uintptr_t>(list));
    }
    const std::uint8_t* end = nullptr;
    if (RawRegion(raw, &end, true)) {
        // Each raw list from the game starts from the game's own segment table, not from the
        // bindings of the last list.
        x.overrides.fill(nullptr);
        if (x.validate.On() && raw[0] >= 0x09 && raw[0] <= 0xD6 && x.badReports < 3) {
            ++x.badReports;
            std::fprintf(stderr, "@bad-dl raw=%p link=0x%lx slide=0x%lx:", static_cast<void*>(raw),
                         static_cast<unsigned long>(list), 0ul);
            PrintBacktrace();
        }
        return Translate(raw);
    }
    // Done at every call, not just the first, because calls into raw lists have to be pointed at
    // translations of the current cache generation.
    if (InLiftedRange(raw) && Port_IsImageData(raw) && !Port_IsPlainData(raw)) {
        FixUpLifted(reinterpret_cast<DisplayCommand*>(raw), 0);
    }
    return reinterpret_cast<DisplayCommand*>(raw);
}

// Unlike Port_ResolveDisplayList, takes raw as console data without asking, and keeps the segment
// overrides as they are.
DisplayCommand* Port_TranslateRawDisplayList(const std::uint8_t* raw) {
    std::lock_guard lock(Port::TranslationMutex());
    return Translate(raw);
}

void* Port_ResolveVertices(std::uint64_t vertices, std::uint32_t count) {
    std::lock_guard lock(Port::TranslationMutex());
    std::uint8_t* host = ResolveWord(vertices);
    if (host == nullptr) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Normalise(vertices)));
    }
    const std::uint8_t* end = nullptr;
    return RawRegion(host, &end, false) ? ConvertVertices(host, end, count) : host;
}

void* Port_ResolveMatrix(std::uint64_t matrix) {
    // Has to be read in this function itself; in a helper it would name this function instead of
    // its caller.
    const auto callSite = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    std::lock_guard lock(Port::TranslationMutex());
    std::uint8_t* host = ResolveWord(matrix);
    if (host == nullptr) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Normalise(matrix)));
    }
    const std::uint8_t* end = nullptr;
    if (RawRegion(host, &end, false)) {
        void* converted = ConvertMatrix(host, end);
        if (X().mtxlog.On()) {
            std::fprintf(stderr, "[mtxtr] raw=%p -> %p\n", static_cast<void*>(host), converted);
        }
        return converted;
    }
    Port_ApplicationHooks()->interpRecordMatrix(host, callSite);
    return host;
}

void* Port_ConvertRawDescriptor(std::uint64_t descriptor) {
    std::lock_guard lock(Port::TranslationMutex());
    std::uint8_t* host = ResolveWord(descriptor);
    if (host == nullptr) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Normalise(descriptor)));
    }
    const std::uint8_t* end = nullptr;
    if (!RawRegion(host, &end, false)) {
        return host;
    }
    TranslationState& x = X();
    // Taken before the conversion, which adds the entry; afterwards every descriptor would look
    // old.
    const bool fresh = x.descriptors.count(host) == 0;
    void* converted = ConvertDescriptor(host, end);
    if (fresh && x.validate.On() && x.descriptorReports < 8) {
        ++x.descriptorReports;
        std::fprintf(stderr, "[desc] link=%p raw=%p:", reinterpret_cast<void*>(static_cast<std::uintptr_t>(descriptor)),
                     static_cast<void*>(host));
        std::uint8_t bytes[24];
        ReadBounded(host, end, bytes, 24);
        PrintBytes(bytes, 24);
    }
    return converted;
}

void* Port_ResolveDescriptorElement(std::uint64_t array, std::uint32_t index, std::uint64_t hostStride) {
    std::lock_guard lock(Port::TranslationMutex());
    std::uint8_t* host = ResolveWord(array);
    if (host == nullptr) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Normalise(array)));
    }
    const std::uint8_t* end = nullptr;
    if (RawRegion(host, &end, false)) {
        // Console elements are 12 bytes apart, so index 3 starts at 36; host elements use the
        // stride the caller gives.
        return ConvertDescriptor(host + 12 * static_cast<std::uint64_t>(index), end);
    }
    return host + index * hostStride;
}

// An element is three words: 12 bytes on the console, 24 on the host, where the second and third
// widen to 64 bits at offsets 8 and 16. Index 2 is thus at 24 in raw data and at 48 in host data.
// Converted elements are remembered one by one, by their raw address.
void* Port_ResolveTripleElement(std::uint64_t array, std::uint32_t index) {
    std::lock_guard lock(Port::TranslationMutex());
    std::uint8_t* host = ResolveWord(array);
    if (host == nullptr) {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Normalise(array)));
    }
    const std::uint8_t* end = nullptr;
    if (!RawRegion(host, &end, false)) {
        return host + 24 * static_cast<std::uint64_t>(index);
    }
    const std::uint8_t* raw = host + 12 * static_cast<std::uint64_t>(index);
    TranslationState& x = X();
    if (auto it = x.triples.find(raw); it != x.triples.end()) {
        return it->second;
    }
    std::uint8_t in[12];
    ReadBounded(raw, end, in, 12);
    auto* out = static_cast<std::uint8_t*>(Port_ArenaAlloc(24));
    const std::uint32_t first = ReadBe32(in);
    std::memcpy(out, &first, 4);
    const std::uint64_t second = ReadBe32(in + 4), third = ReadBe32(in + 8);
    std::memcpy(out + 8, &second, 8);
    std::memcpy(out + 16, &third, 8);
    x.triples[raw] = out;
    return out;
}

} // extern "C"
