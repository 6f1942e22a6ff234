/*
 * Translates 32-bit console addresses into host pointers and converts the big-endian data behind
 * them into the host's layout. Data described by a symbol goes into that symbol's host storage;
 * data without one gets a block allocated the first time an address in it is lifted. Converting a
 * field that holds a pointer lifts its target, so lifting and conversion call each other. Building
 * a segment clears and refills the storage in place, which keeps pointers handed out earlier
 * usable. The blocks, the storage index and the counters are shared state under one recursive
 * mutex, and the game tables must be available before any of this runs.
 */
#include "port/runtime/Lifting.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"

#include "orro/interpreter/HostRuntimeServices.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Host copy of image data that is reached by address without a usable symbol. Several blocks may
// cover the same console bytes when these are read as different types; each then has its own
// storage.
struct UnnamedBlock {
    std::uint32_t consoleStart = 0;
    std::uint32_t consoleSize = 0;
    // Number of elements of the type, or of bytes when type is -1.
    std::uint32_t count = 0;
    std::uint32_t imageOffset = 0;
    // Index into the type table; -1 means untyped bytes, copied without conversion.
    std::int32_t type = -1;
    std::uint32_t segment = 0;
    std::unique_ptr<std::uint8_t[]> storage;
    // Leaves out the 16 spare bytes that Lift allocates behind the data.
    std::uint32_t hostSize = 0;
};

// An on/off setting read from the environment at first use and then remembered. The variable's
// presence alone counts, so setting it to 0 also switches it on.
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

// Symbols ordered by where their host storage lies, for the host-pointer queries.
struct StorageIndex {
    // Together with symbolCount this is the key of the cache: Index() rebuilds when either differs
    // from the current tables.
    const GameTables* tables = nullptr;
    std::uint32_t symbolCount = 0;
    // Indices into the symbol table, leaving out symbols without host storage.
    std::vector<std::uint32_t> byStorage;
    const std::uint8_t* lowest = nullptr;
    const std::uint8_t* highest = nullptr;
};

struct LiftState {
    // Recursive because a build holds it while converted pointer fields call Lift, which locks it
    // again on the same thread.
    std::recursive_mutex mutex;
    // A deque, so that references to existing blocks survive when a nested lift appends another
    // one.
    std::deque<UnnamedBlock> blocks;
    std::uint32_t liftedOnTheirOwn = 0;
    std::uint32_t notInImageMessages = 0;
    bool wordArraysRegistered = false;
    Switch trace{"PORT_TRACE_LIFT"};
    Switch audit{"PORT_LIFT_AUDIT"};
    StorageIndex index;
};

LiftState& L() {
    static LiftState state;
    return state;
}

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Copies bytes, so the destination needs no alignment; the value is stored in host byte order.
void Store64(std::uint8_t* d, std::uint64_t v) {
    std::memcpy(d, &v, 8);
}

const GameTables& T() {
    return *Port_GetGameTables();
}

std::uint64_t HostBytes(const DataImageSymbol& s) {
    return static_cast<std::uint64_t>(T().types[s.type].hostElementSize) * s.count;
}

// Comparing the distance from the start, rather than start plus length, keeps a range near the top
// of the address space from wrapping.
bool InSegmentMap(std::uint32_t address) {
    const GameTables& t = T();
    for (std::uint32_t i = 0; i < t.segmentMapCount; ++i) {
        if (address >= t.segmentMap[i].consoleStart && address - t.segmentMap[i].consoleStart < t.segmentMap[i].length) {
            return true;
        }
    }
    return false;
}

void* FunctionAt(std::uint32_t address) {
    return Port_FindGameFunction(address);
}

// The last symbol starting at or below the address, or null.
const DataImageSymbol* SymbolAtOrBelow(std::uint32_t address) {
    const GameTables& t = T();
    const DataImageSymbol* begin = t.symbols;
    const DataImageSymbol* end = begin + t.symbolCount;
    // Needs symbols sorted by console start. The result may end well before the address, so
    // callers compare it with the symbol's size themselves; among equal starts the last one is
    // returned.
    const DataImageSymbol* it =
        std::upper_bound(begin, end, address, [](std::uint32_t a, const DataImageSymbol& s) { return a < s.consoleStart; });
    return it == begin ? nullptr : it - 1;
}

// How much of a segment image holds initialised data.
std::uint64_t DataLength(std::int32_t segment, const std::uint8_t* image, std::uint64_t length) {
    // A fragment image carries the end of its data as a big-endian word at byte 20. With a length
    // of 0x5000 and 0x4200 in that word, only the first 0x4200 bytes count as data. A zero, or a
    // value not below the length, is ignored. The minimum of 32 bytes keeps both header reads
    // inside the image.
    if (segment > 0 && image != nullptr && length >= 32 && std::memcmp(image + 8, "FRAGMENT", 8) == 0) {
        const std::uint32_t end = ReadBe32(image + 20);
        if (end != 0 && end < length) {
            return end;
        }
    }
    return length;
}

// Callers hold the mutex, because a rebuild replaces the shared index. Only a change of table
// address or symbol count is noticed, not a symbol given other storage in the same table.
const StorageIndex& Index() {
    StorageIndex& index = L().index;
    const GameTables& t = T();
    if (index.tables == &t && index.symbolCount == t.symbolCount) {
        return index;
    }
    index = StorageIndex{};
    index.tables = &t;
    index.symbolCount = t.symbolCount;
    for (std::uint32_t i = 0; i < t.symbolCount; ++i) {
        const DataImageSymbol& s = t.symbols[i];
        if (s.hostStorage == nullptr) {
            continue;
        }
        index.byStorage.push_back(i);
        const auto* start = static_cast<const std::uint8_t*>(s.hostStorage);
        const std::uint8_t* end = start + HostBytes(s);
        index.lowest = index.lowest == nullptr ? start : std::min(index.lowest, start);
        index.highest = std::max(index.highest, end);
    }
    // Stable: among equal starts the first in table order is found first.
    std::stable_sort(index.byStorage.begin(), index.byStorage.end(), [&](std::uint32_t a, std::uint32_t b) {
        return t.symbols[a].hostStorage < t.symbols[b].hostStorage;
    });
    return index;
}

// The first symbol in table order whose storage holds the pointer.
const DataImageSymbol* SymbolHolding(const void* host) {
    const GameTables& t = T();
    const StorageIndex& index = Index();
    const auto* p = static_cast<const std::uint8_t*>(host);
    const DataImageSymbol* found = nullptr;
    std::uint32_t foundIndex = UINT32_MAX;
    // Storages may nest or be empty; check every symbol starting at or below the pointer whose
    // storage still reaches it. Symbols do not overlap in practice, so this is one or two steps.
    auto it = std::upper_bound(index.byStorage.begin(), index.byStorage.end(), p, [&](const std::uint8_t* q, std::uint32_t i) {
        return q < static_cast<const std::uint8_t*>(t.symbols[i].hostStorage);
    });
    while (it != index.byStorage.begin()) {
        --it;
        const DataImageSymbol& s = t.symbols[*it];
        const auto* start = static_cast<const std::uint8_t*>(s.hostStorage);
        // A hit does not end the walk: with nested storages a symbol further down may have a lower
        // table index, and that one wins. Empty storage fails the first test for every pointer.
        if (p < start + HostBytes(s) && *it < foundIndex) {
            found = &s;
            foundIndex = *it;
        }
        // Stops at the first entry, or once a storage starts more than 16 MiB below the pointer.
        if (it == index.byStorage.begin() || p - start > 0x1000000) {
            break;
        }
    }
    return found;
}

// A pointer to a block's end, or into its spare bytes, belongs to no block here. If two blocks
// copy the same console bytes there is no ambiguity, since the search compares host addresses.
const UnnamedBlock* BlockHolding(const void* host) {
    const auto* p = static_cast<const std::uint8_t*>(host);
    for (const UnnamedBlock& b : L().blocks) {
        if (p >= b.storage.get() && p < b.storage.get() + b.hostSize) {
            return &b;
        }
    }
    return nullptr;
}

void* Lift(std::uint32_t address, std::int32_t hint);
void ApplyField(const DataImageField& f, const std::uint8_t* source, std::uint8_t* destination);

// Settles the second word of a display command after its fields have been converted. For the
// opcodes listed, the field result stays. For others the raw word is stored as a 64-bit number, so
// 0x80001234 remains that number even if the field pass took it for an address.
void DisplayCommandFix(const std::uint8_t* source, std::uint8_t* destination) {
    switch (source[0]) {
    case 0x01: case 0xDA: case 0xDB: case 0xDC: case 0xDE: case 0xE1: case 0xFD: case 0xFE: case 0xFF:
        return;
    default:
        Store64(destination + 8, ReadBe32(source + 4));
    }
}

// The type must be a valid index, as it is not checked here. The command fix has to follow the
// loop, because it overwrites what the fields put in the second half.
void ApplyType(std::int32_t type, const std::uint8_t* source, std::uint8_t* destination) {
    const GameTables& t = T();
    const DataImageType& ty = t.types[type];
    for (std::uint32_t i = 0; i < ty.fieldCount; ++i) {
        ApplyField(t.fields[ty.firstField + i], source, destination);
    }
    if (type == t.displayCommandType) {
        DisplayCommandFix(source, destination);
    }
}

// Decides whether a word of unknown meaning is an address. Values below 0x80000000 stay numbers;
// higher ones become pointers if a function, a symbol or an image covers them. The bits of -1.0f,
// 0xBF800000, lie above the range Lift translates and so stay as they are unless a function is
// found there.
std::uint64_t WordMaybePointer(std::uint32_t v) {
    if (v < 0x80000000u) {
        return v;
    }
    if (void* f = FunctionAt(v)) {
        return reinterpret_cast<std::uintptr_t>(f);
    }
    const DataImageSymbol* s = SymbolAtOrBelow(v);
    // The symbol's end is included, since a word may point just past an array.
    if ((s != nullptr && v <= s->consoleStart + s->consoleSize) || InSegmentMap(v)) {
        return reinterpret_cast<std::uintptr_t>(Lift(v, -1));
    }
    return v;
}

void ApplyField(const DataImageField& f, const std::uint8_t* source, std::uint8_t* destination) {
    // A count of zero or less still converts one item.
    for (std::int32_t item = 0; item < std::max(f.count, 1); ++item) {
        const std::uint8_t* s = source + f.consoleOffset + static_cast<std::int64_t>(item) * f.consoleStride;
        std::uint8_t* d = destination + f.hostOffset + static_cast<std::int64_t>(item) * f.hostStride;
        switch (f.kind) {
        case DATA_FIELD_SCALAR:
            for (std::int32_t b = 0; b < f.width; ++b) {
                // Reverses the bytes for a little-endian host: 12 34 56 78 becomes 78 56 34 12.
                d[b] = s[f.width - 1 - b];
            }
            break;
        case DATA_FIELD_DATA_POINTER:
            // The field's target type goes along as the hint, so a target without a symbol is
            // converted as that type. This may allocate and convert further blocks before it
            // returns.
            Store64(d, reinterpret_cast<std::uintptr_t>(Lift(ReadBe32(s), f.type)));
            break;
        case DATA_FIELD_CODE_POINTER: {
            const std::uint32_t v = ReadBe32(s);
            // Functions are tried first; an address that is not a function is lifted as data, and
            // zero stays null.
            void* p = v == 0 ? nullptr : FunctionAt(v);
            Store64(d, v == 0 ? 0 : reinterpret_cast<std::uintptr_t>(p != nullptr ? p : Lift(v, -1)));
            break;
        }
        case DATA_FIELD_MAYBE_POINTER:
            Store64(d, WordMaybePointer(ReadBe32(s)));
            break;
        case DATA_FIELD_NESTED:
            ApplyType(f.type, s, d);
            break;
        case DATA_FIELD_BIT_FIELD: {
            // Reads the console unit big-endian and the host unit little-endian. The host unit is
            // read back because neighbouring bit fields share it and must keep their bits.
            std::uint64_t v = 0, host = 0;
            for (std::int32_t b = 0; b < f.width; ++b) {
                v = v << 8 | s[b];
                host |= static_cast<std::uint64_t>(d[b]) << (8 * b);
            }
            // The case for 64 bits avoids a shift by the full width, which is undefined in C++.
            const std::uint64_t mask = f.bitWidth >= 64 ? ~0ull : (1ull << f.bitWidth) - 1;
            // Bit offsets count from the most significant bit. For a 3-bit field at offset 0 of a
            // 4-byte unit the shift is 32 - 3 - 0 = 29, so 0xA0000000 yields 5, which is then
            // placed at hostBitShift.
            const int shift = 8 * f.width - f.bitWidth - f.bitOffset;
            const std::uint64_t value = (shift >= 0 && shift < 64 ? v >> shift : 0) & mask;
            const std::uint64_t placed = f.hostBitShift < 64 ? mask << f.hostBitShift : 0;
            host = (host & ~placed) | (f.hostBitShift < 64 ? value << f.hostBitShift : 0);
            for (std::int32_t b = 0; b < f.width; ++b) {
                d[b] = static_cast<std::uint8_t>(host >> (8 * b));
            }
            break;
        }
        case DATA_FIELD_RAW:
            std::memcpy(d, s, static_cast<std::size_t>(f.width));
            break;
        default:
            break;
        }
    }
}

// Maps a byte offset in console data to the matching offset in converted data, or -1 if no field
// covers it. Take a type with a pointer at 0 and a 4-byte number at 4, 8 bytes on the console and
// 16 on the host with the number at 8. Offset 12 is element 1, remainder 4, so the result is 16 +
// 8 = 24.
std::int64_t HostOffset(std::int32_t type, std::int64_t offset) {
    const GameTables& t = T();
    if (type < 0 || static_cast<std::uint32_t>(type) >= t.typeCount) {
        return -1;
    }
    const DataImageType& ty = t.types[type];
    std::int64_t sum = 0;
    if (ty.consoleElementSize > 0 && offset >= ty.consoleElementSize) {
        sum += (offset / ty.consoleElementSize) * ty.hostElementSize;
        offset %= ty.consoleElementSize;
    }
    for (std::uint32_t i = 0; i < ty.fieldCount; ++i) {
        const DataImageField& f = t.fields[ty.firstField + i];
        const std::int64_t count = std::max(f.count, 1);
        const std::int64_t rel = offset - f.consoleOffset;
        if (rel < 0) {
            continue;
        }
        if (f.kind == DATA_FIELD_NESTED) {
            const std::int64_t stride = f.consoleStride > 0 ? f.consoleStride : t.types[f.type].consoleElementSize;
            if (stride <= 0 || rel >= stride * count) {
                continue;
            }
            const std::int64_t r = HostOffset(f.type, rel % stride);
            // The -1 of a nested type is passed on as it is; adding the outer offsets would turn
            // it into a plausible position.
            return r == -1 ? -1 : sum + r + f.hostOffset + (rel / stride) * f.hostStride;
        }
        const std::int64_t stride = f.consoleStride > 0 ? f.consoleStride : f.width;
        // The last item ends after its width, not its stride. With width 2, stride 4 and count 3
        // the field covers 10 bytes.
        if (rel >= f.width + stride * (count - 1)) {
            continue;
        }
        const std::int64_t within = stride > 0 ? rel % stride : rel;
        // The offset falls in the gap between two items, such as byte 2 or 3 of each 4-byte stride
        // when the width is 2.
        if (within >= f.width) {
            return -1;
        }
        std::int64_t result = sum + (stride > 0 ? rel / stride : 0) * f.hostStride + f.hostOffset;
        // Offset 0 within a scalar means the scalar itself and stays at its start. Byte 1 of a
        // 4-byte scalar is found at host byte 4 - 1 - 1 = 2.
        if ((f.kind == DATA_FIELD_SCALAR || f.kind == DATA_FIELD_BIT_FIELD) && within > 0) {
            result += f.width - 1 - within; // scalars' bytes are reversed
        }
        return result;
    }
    return -1;
}

// Tells whether console and host bytes of a type are taken as identical: equal element sizes, and
// no fields other than raw bytes, single-byte scalars and nested types that are plain themselves.
// The depth limit ends the recursion for types nested too deeply, which count as not plain.
bool IsPlain(std::int32_t type, int depth = 0) {
    const GameTables& t = T();
    if (type < 0 || static_cast<std::uint32_t>(type) >= t.typeCount || depth > 32) {
        return false;
    }
    const DataImageType& ty = t.types[type];
    if (ty.consoleElementSize != ty.hostElementSize) {
        return false;
    }
    for (std::uint32_t i = 0; i < ty.fieldCount; ++i) {
        const DataImageField& f = t.fields[ty.firstField + i];
        const bool plain = f.kind == DATA_FIELD_RAW || (f.kind == DATA_FIELD_SCALAR && f.width == 1) ||
                           (f.kind == DATA_FIELD_NESTED && IsPlain(f.type, depth + 1));
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Words that may be pointers count as pointers here. An invalid type or one nested too deeply
// gives false, so a false result alone does not show that the type is plain.
bool HasPointers(std::int32_t type, int depth = 0) {
    const GameTables& t = T();
    if (type < 0 || static_cast<std::uint32_t>(type) >= t.typeCount || depth > 32) {
        return false;
    }
    const DataImageType& ty = t.types[type];
    for (std::uint32_t i = 0; i < ty.fieldCount; ++i) {
        const DataImageField& f = t.fields[ty.firstField + i];
        if (f.kind == DATA_FIELD_DATA_POINTER || f.kind == DATA_FIELD_CODE_POINTER || f.kind == DATA_FIELD_MAYBE_POINTER ||
            (f.kind == DATA_FIELD_NESTED && HasPointers(f.type, depth + 1))) {
            return true;
        }
    }
    return false;
}

// Converts elements from an image, staying inside its data. Destination bytes with no source are
// left untouched, so callers clear the storage first if they want zeros there.
void ConvertRange(const std::uint8_t* image, std::uint64_t dataLength, std::uint64_t offset, std::uint64_t consoleSize,
                  std::uint8_t* destination, std::int32_t type, std::uint32_t count) {
    if (image == nullptr || offset >= dataLength) {
        return;
    }
    const std::uint64_t available = dataLength - offset;
    if (type < 0) {
        std::memcpy(destination, image + offset, std::min(consoleSize, available));
        return;
    }
    const DataImageType& ty = T().types[type];
    if (offset + consoleSize > dataLength && ty.consoleElementSize > 0) {
        // Keeps the whole elements that remain: with 30 bytes available and 12 per element, a
        // count of 4 drops to 2.
        count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, available / ty.consoleElementSize));
    }
    std::vector<std::uint8_t> padded;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + static_cast<std::uint64_t>(i) * ty.consoleElementSize;
        const std::uint8_t* source = image + at;
        // Reached when the requested size fits but the type is larger. A 4-byte block read as a
        // 12-byte type with 8 bytes of data left gets those 8 bytes and 4 zeros.
        if (at + ty.consoleElementSize > dataLength) {
            // An element reaching past the image's data (a block shorter than its type): the rest
            // reads as zeros.
            padded.assign(ty.consoleElementSize, 0);
            if (at < dataLength) {
                std::memcpy(padded.data(), source, dataLength - at);
            }
            source = padded.data();
        }
        ApplyType(type, source, destination + static_cast<std::uint64_t>(i) * ty.hostElementSize);
    }
}

// Fetches the segment image again for each conversion, so the block keeps no pointer into it. If
// there is no image, the storage stays as it was.
void ConvertBlock(UnnamedBlock& b) {
    std::uint64_t length = 0;
    const std::uint8_t* image = Port_LoadSegmentImage(static_cast<std::int32_t>(b.segment), &length);
    ConvertRange(image, DataLength(static_cast<std::int32_t>(b.segment), image, length), b.imageOffset, b.consoleSize,
                 b.storage.get(), b.type, b.count);
}

void* AsPointer(std::uint32_t address) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

// Finds the host pointer for a console address, trying in order the exact address table, the
// symbols, the functions, the existing blocks and finally a new block. The hint is the type the
// caller will read, or -1 if unknown; it decides whether already converted data can be shared or
// needs another copy.
void* Lift(std::uint32_t address, std::int32_t hint) {
    if (address == 0) {
        return nullptr;
    }
    // Values outside this range are not translated; 0x06001000, for example, comes back as a
    // pointer with that same number.
    if (address < 0x80000000u || address > 0x9FFFFFFFu) {
        return AsPointer(address);
    }
    LiftState& state = L();
    std::lock_guard lock(state.mutex);
    const GameTables& t = T();

    {
        const GameAddressEntry* end = t.data + t.dataCount;
        // Needs the table sorted by address. An exact match wins whatever the hint is, while an
        // entry without a host address falls through to the searches below.
        const GameAddressEntry* it = std::lower_bound(t.data, end, address,
                                                      [](const GameAddressEntry& e, std::uint32_t a) { return e.address < a; });
        if (it != end && it->address == address && it->host != nullptr) {
            return it->host;
        }
    }

    const bool verbose = state.trace.On() || state.audit.On();
    if (const DataImageSymbol* s = SymbolAtOrBelow(address); s != nullptr && s->hostStorage != nullptr) {
        const std::uint32_t start = s->consoleStart;
        const std::uint64_t symbolEnd = static_cast<std::uint64_t>(start) + s->consoleSize;
        auto* storage = static_cast<std::uint8_t*>(s->hostStorage);
        bool own = false;
        // The end address is included, because games keep pointers to the end of an array. If
        // another symbol starts there, the lookup has already chosen that one.
        if (address <= symbolEnd) {
            // The second test keeps an empty symbol, whose start and end coincide, out of this
            // branch.
            if (address == symbolEnd && address != start) {
                if (InSegmentMap(address)) {
                    if (state.audit.On()) {
                        std::fprintf(stderr, "[lift] audit: pointer 0x%08X after the symbol at 0x%08X: the data there, not its end\n",
                                     address, start);
                    }
                    own = true;
                } else {
                    // No image data lies at this address, so it is taken as an end pointer and
                    // becomes the end of the converted storage, whose size can differ from the
                    // console size.
                    return storage + HostBytes(*s);
                }
            } else if (hint >= 0 && address < symbolEnd && s->zeroInitialised == 0) {
                const std::uint32_t elementSize = t.types[s->type].consoleElementSize;
                if (hint == s->type) {
                    // The same type read from the middle of an element would not line up with the
                    // converted elements. With 12-byte elements, a pointer 16 bytes in leaves
                    // remainder 4 and gets a block of its own.
                    if (elementSize != 0 && (address - start) % elementSize != 0 && InSegmentMap(address)) {
                        if (verbose) {
                            std::fprintf(stderr, "[lift] pointer 0x%08X into the symbol at 0x%08X (type %d x%u) between two elements: lifted on its own\n",
                                         address, start, s->type, s->count);
                        }
                        ++state.liftedOnTheirOwn;
                        own = true;
                    }
                } else {
                    if (state.audit.On() && IsPlain(hint) && !IsPlain(s->type) && InSegmentMap(address)) {
                        std::fprintf(stderr, "[lift] audit: byte pointer 0x%08X into the converted data of the symbol at 0x%08X (type %d)\n",
                                     address, start, s->type);
                    }
                    // The symbol's data was converted without pointers, so its storage has no
                    // 64-bit pointers for this reader to find. A separate block is converted with
                    // the reader's type instead.
                    if (!HasPointers(s->type) && HasPointers(hint) && InSegmentMap(address)) {
                        if (verbose) {
                            std::fprintf(stderr, "[lift] pointer 0x%08X into the pointer-free data of the symbol at 0x%08X (type %d x%u), read as type %d: lifted on its own\n",
                                         address, start, s->type, s->count, hint);
                        }
                        ++state.liftedOnTheirOwn;
                        own = true;
                    }
                }
            }
            if (!own) {
                if (address == start) {
                    return storage;
                }
                const std::int64_t r = HostOffset(s->type, address - start);
                // An offset in a gap or outside the fields gives -1 and resolves to the start of
                // the storage.
                return storage + (r < 1 ? 0 : r);
            }
        }
    }

    if (void* f = FunctionAt(address)) {
        return f;
    }

    for (UnnamedBlock& b : state.blocks) {
        if (address < b.consoleStart || address - b.consoleStart >= b.consoleSize) {
            continue;
        }
        const std::uint32_t within = address - b.consoleStart;
        // A block of the same type is shared if the address falls on an element boundary. Without
        // a hint, or when both sides are plain bytes, any position will do. In other cases the
        // search goes on, and may end in a second block over the same console bytes.
        if (hint >= 0 && hint == b.type) {
            const std::uint32_t elementSize = t.types[hint].consoleElementSize;
            if (elementSize == 0 || within % elementSize == 0) {
                return b.storage.get() + std::max<std::int64_t>(0, HostOffset(hint, within));
            }
        } else if (hint < 0 || ((b.type < 0 || IsPlain(b.type)) && !HasPointers(hint) && IsPlain(hint))) {
            return b.type < 0 ? b.storage.get() + within : b.storage.get() + std::max<std::int64_t>(0, HostOffset(b.type, within));
        }
        if (state.audit.On()) {
            std::fprintf(stderr, "[lift] pointer 0x%08X into the unnamed block at 0x%08X (type %d), read as type %d: lifted on its own\n",
                         address, b.consoleStart, b.type, hint);
        }
    }

    const SegmentMapEntry* range = nullptr;
    for (std::uint32_t i = 0; i < t.segmentMapCount && range == nullptr; ++i) {
        const SegmentMapEntry& r = t.segmentMap[i];
        if (address >= r.consoleStart && address - r.consoleStart < r.length) {
            range = &r;
        }
    }
    if (range == nullptr) {
        // Without tracing, the first 20 messages are printed and later ones suppressed; the
        // address is returned unchanged either way.
        if (state.trace.On() || state.notInImageMessages < 20) {
            ++state.notInImageMessages;
            std::fprintf(stderr, "[lift] pointer 0x%08X is not in any image's data; left as is\n", address);
        }
        return AsPointer(address);
    }
    const std::uint32_t* boundaryEnd = t.boundaries + t.boundaryCount;
    // The block runs to the next known boundary above the address, or 4 bytes if there is none,
    // and is cut at the end of the image range. From 0x80100010 with a boundary at 0x80100040 it
    // is 0x30 bytes long, which makes four elements of 12 bytes.
    const std::uint32_t* next = std::upper_bound(t.boundaries, boundaryEnd, address);
    std::uint64_t end = next != boundaryEnd ? *next : static_cast<std::uint64_t>(address) + 4;
    end = std::min<std::uint64_t>(end, static_cast<std::uint64_t>(range->consoleStart) + range->length);

    // The block joins the list before its contents are converted. Data that points back to its own
    // start with the same type then finds this block instead of lifting itself without end.
    UnnamedBlock& b = state.blocks.emplace_back();
    b.consoleStart = address;
    b.consoleSize = static_cast<std::uint32_t>(end - address);
    b.imageOffset = address - range->consoleStart + range->imageOffset;
    b.segment = range->segmentIndex;
    const std::uint32_t elementSize = hint >= 0 ? t.types[hint].consoleElementSize : 0;
    if (hint >= 0 && elementSize != 0) {
        b.type = hint;
        // At least one element is made even if the block is shorter than its type; ConvertRange
        // fills the missing part with zeros. A remainder smaller than an element is dropped.
        b.count = std::max<std::uint32_t>(1, b.consoleSize / elementSize);
        b.hostSize = b.count * t.types[hint].hostElementSize;
    } else {
        b.count = b.hostSize = b.consoleSize;
    }
    // The trailing parentheses zero the memory, so whatever the conversion does not reach reads as
    // zero.
    b.storage.reset(new std::uint8_t[static_cast<std::size_t>(b.hostSize) + 16]());
    if (state.trace.On()) {
        std::fprintf(stderr, "[lift] unnamed 0x%08X..0x%08X as type %d x%u\n", address, static_cast<std::uint32_t>(end), b.type,
                     b.count);
    }
    // Comes last, because conversion reads the fields set above and may call Lift again.
    ConvertBlock(b);
    return b.storage.get();
}

} // namespace

namespace Port {
namespace {
// The renderer keeps the registry; tests may watch the announcements instead.
void (*sRegisterWordArray)(const void*, std::size_t, int) = &RegisterWordArray;
}
// Null restores the default. The pointer is changed without taking the lifting mutex.
void SetWordArrayRegistrar(void (*registrar)(const void* begin, std::size_t length, int unit)) {
    sRegisterWordArray = registrar != nullptr ? registrar : &RegisterWordArray;
}
// Gives the end of the converted data around a host pointer, or null if neither a block nor a
// symbol holds it.
const std::uint8_t* ImageDataEnd(const void* host) {
    std::lock_guard lock(L().mutex);
    if (const UnnamedBlock* b = BlockHolding(host)) {
        return b->storage.get() + b->hostSize;
    }
    if (const DataImageSymbol* s = SymbolHolding(host)) {
        return static_cast<const std::uint8_t*>(s->hostStorage) + HostBytes(*s);
    }
    return nullptr;
}
// The callback runs with the mutex held and must not lift an address that needs a new block, as
// growing the deque invalidates the iteration.
void ForEachUnnamedBlock(void (*visit)(const std::uint8_t*, const std::uint8_t*, void*), void* context) {
    std::lock_guard lock(L().mutex);
    for (const UnnamedBlock& b : L().blocks) {
        visit(b.storage.get(), b.storage.get() + b.hostSize, context);
    }
}
// Frees the block storage, so pointers lifted into blocks earlier must not be used afterwards.
// Symbol storage and the word array registrar are left as they are.
void ResetLiftingForTests() {
    LiftState& state = L();
    std::lock_guard lock(state.mutex);
    state.blocks.clear();
    state.liftedOnTheirOwn = 0;
    state.notInImageMessages = 0;
    state.wordArraysRegistered = false;
    state.trace.value = -1;
    state.audit.value = -1;
    state.index = StorageIndex{};
}
} // namespace Port

extern "C" {

void* Port_LiftPointer(std::uint32_t address) {
    return Lift(address, -1);
}

void* Port_LiftPointerTyped(std::uint32_t address, std::int32_t typeHint) {
    return Lift(address, typeHint);
}

std::int64_t Port_LiftHostOffset(std::int32_t type, std::int64_t offset) {
    return HostOffset(type, offset);
}

// Takes the lock because converted pointer fields can add blocks.
void Port_LiftConvertRange(const std::uint8_t* image, std::uint64_t dataLength, std::uint64_t offset,
                           std::uint64_t consoleSize, std::uint8_t* destination, std::int32_t type, std::uint32_t count) {
    std::lock_guard lock(L().mutex);
    ConvertRange(image, dataLength, offset, consoleSize, destination, type, count);
}

// Fills the host storage of one segment from its image: symbols first, then the blocks lifted from
// it so far. Calling it again restores the image's initial values in the same memory.
void Port_BuildLiftImages(std::int32_t segmentIndex) {
    LiftState& state = L();
    std::lock_guard lock(state.mutex);
    const GameTables& t = T();
    std::uint64_t length = 0;
    const std::uint8_t* image = Port_LoadSegmentImage(segmentIndex, &length);

    if (!state.wordArraysRegistered) {
        // Registration covers the symbols of all segments and so happens on the first build,
        // whichever segment that is. Setting the flag first means it is not repeated even when the
        // environment turns it off.
        state.wordArraysRegistered = true;
        const char* off = std::getenv("PORT_NO_LIFT_WORD_ARRAYS");
        // Unlike the trace switches, this variable's value matters: unset or starting with 0
        // leaves registration on.
        if ((off == nullptr || off[0] == '0') && Port::sRegisterWordArray != nullptr) {
            std::uint32_t registered = 0;
            for (std::uint32_t i = 0; i < t.symbolCount; ++i) {
                const DataImageSymbol& s = t.symbols[i];
                if (s.zeroInitialised != 0 || s.hostStorage == nullptr) {
                    continue;
                }
                const DataImageType& ty = t.types[s.type];
                // A word array is one gapless 2- or 4-byte scalar field with the same size on both
                // sides, so its elements were byte-swapped one by one. The renderer is told that
                // unit.
                if (ty.fieldCount != 1 || ty.consoleElementSize != ty.hostElementSize) {
                    continue;
                }
                const DataImageField& f = t.fields[ty.firstField];
                if (f.kind == DATA_FIELD_SCALAR && (f.width == 2 || f.width == 4) && f.consoleStride == f.width) {
                    Port::sRegisterWordArray(s.hostStorage, static_cast<std::size_t>(ty.consoleElementSize) * s.count, f.width);
                    ++registered;
                }
            }
            if (state.trace.On()) {
                std::fprintf(stderr, "[lift] %u word arrays registered with the renderer\n", registered);
            }
        }
    }

    const std::uint64_t dataLength = DataLength(segmentIndex, image, length);
    std::uint32_t symbols = 0;
    for (std::uint32_t i = 0; i < t.symbolCount; ++i) {
        DataImageSymbol& s = t.symbols[i];
        if (static_cast<std::int32_t>(s.segment) != segmentIndex || s.hostStorage == nullptr) {
            continue;
        }
        ++symbols;
        // Clearing comes first and applies to every symbol with storage: zero-initialised ones
        // need nothing more, and a missing or short image leaves zeros rather than old values.
        std::memset(s.hostStorage, 0, HostBytes(s));
        if (s.zeroInitialised == 0) {
            ConvertRange(image, dataLength, s.imageOffset, s.consoleSize, static_cast<std::uint8_t*>(s.hostStorage), s.type,
                         s.count);
        }
    }
    // Without an image the blocks keep their contents, although the symbols above have been
    // cleared.
    if (image != nullptr) {
        for (UnnamedBlock& b : state.blocks) {
            if (static_cast<std::int32_t>(b.segment) == segmentIndex) {
                // Reuses the allocation, so pointers into the block stay valid.
                std::memset(b.storage.get(), 0, b.hostSize);
                ConvertBlock(b);
            }
        }
    }
    if (state.trace.On()) {
        const bool known = segmentIndex >= 0 && static_cast<std::uint32_t>(segmentIndex) < t.segmentCount;
        std::fprintf(stderr, "[lift] image %d (%s): %u symbols\n", segmentIndex, known ? t.segments[segmentIndex].name : "?",
                     symbols);
    }
}

// Builds every segment so that its pointers are lifted and reported, prints the totals and ends
// the process. It returns only when the audit switch is off.
void Port_LiftAudit(void) {
    LiftState& state = L();
    if (!state.audit.On()) {
        return;
    }
    const GameTables& t = T();
    for (std::uint32_t i = 0; i < t.segmentCount; ++i) {
        Port_BuildLiftImages(static_cast<std::int32_t>(i));
    }
    std::fprintf(stderr, "[lift] audit: %u images, %u pointers into pointer-free symbol tails, %u unnamed blocks\n",
                 t.segmentCount, state.liftedOnTheirOwn, static_cast<std::uint32_t>(state.blocks.size()));
    // _Exit runs no destructors or exit handlers and need not flush the streams, hence the
    // explicit flushes.
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(0);
}

bool Port_LiftTypeIsPlain(std::int32_t type) {
    const GameTables& t = T();
    return type >= 0 && static_cast<std::uint32_t>(type) < t.typeCount && IsPlain(type);
}

bool Port_LiftTypeHasPointers(std::int32_t type) {
    return HasPointers(type);
}

// An untyped block counts as plain. A pointer outside image data gives false, so false does not by
// itself mean converted data.
bool Port_IsPlainData(const void* host) {
    std::lock_guard lock(L().mutex);
    if (const UnnamedBlock* b = BlockHolding(host)) {
        return b->type < 0 || IsPlain(b->type);
    }
    const DataImageSymbol* s = SymbolHolding(host);
    return s != nullptr && IsPlain(s->type);
}

bool Port_IsImageData(const void* host) {
    std::lock_guard lock(L().mutex);
    return BlockHolding(host) != nullptr || SymbolHolding(host) != nullptr;
}

// Returns 0 for a pointer outside image data, the scalar width for a symbol made of one kind of
// scalar, and 1 for everything else, including mixed structures and every unnamed block.
std::uint32_t Port_DataScalarSize(const void* host) {
    std::lock_guard lock(L().mutex);
    if (BlockHolding(host) != nullptr) {
        return 1;
    }
    const DataImageSymbol* s = SymbolHolding(host);
    if (s == nullptr) {
        return 0;
    }
    const GameTables& t = T();
    const DataImageType& ty = t.types[s->type];
    if (!IsPlain(s->type) && ty.fieldCount == 1 && ty.consoleElementSize == ty.hostElementSize &&
        t.fields[ty.firstField].kind == DATA_FIELD_SCALAR) {
        return static_cast<std::uint32_t>(t.fields[ty.firstField].width);
    }
    return 1;
}

// Reverses a lift where that is possible and gives 0 where it is not. Plain blocks map back byte
// for byte; a typed block that is not plain is passed over and falls through to the searches
// below.
std::uint32_t Port_HostToGameAddress(const void* host) {
    std::lock_guard lock(L().mutex);
    const auto* p = static_cast<const std::uint8_t*>(host);
    if (const UnnamedBlock* b = BlockHolding(host)) {
        if (b->type < 0 || IsPlain(b->type)) {
            return b->consoleStart + static_cast<std::uint32_t>(p - b->storage.get());
        }
    }
    const GameTables& t = T();
    if (const DataImageSymbol* s = SymbolHolding(host)) {
        const DataImageType& ty = t.types[s->type];
        const auto distance = static_cast<std::uint64_t>(p - static_cast<const std::uint8_t*>(s->hostStorage));
        // Rounds down to the start of an element. With 16 host bytes and 8 console bytes per
        // element, a distance of 40 is element 2, which lies 16 bytes after the symbol's start.
        return ty.hostElementSize == 0 ? s->consoleStart
                                       : s->consoleStart + static_cast<std::uint32_t>(distance / ty.hostElementSize) *
                                                               ty.consoleElementSize;
    }
    for (std::uint32_t i = 0; i < t.functionCount; ++i) {
        if (t.functions[i].host == host) {
            return t.functions[i].address;
        }
    }
    return 0;
}

// Covers the symbols' storage but not the unnamed blocks, and may span gaps between storages, so a
// pointer inside the range still needs an exact check. Both ends are null if no symbol has
// storage.
void Port_LiftedStorageRange(const std::uint8_t** start, const std::uint8_t** end) {
    std::lock_guard lock(L().mutex);
    const StorageIndex& index = Index();
    *start = index.lowest;
    *end = index.highest;
}

} // extern "C"
