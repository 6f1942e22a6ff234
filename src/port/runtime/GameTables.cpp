/*
 * Turns 32-bit console addresses into host data pointers and host functions, using the installed
 * tables and the ROM. A data lookup picks a segment, loads its image and places the address in it;
 * a function lookup wants an exact table entry or a jump in the image that leads to one. The
 * tables sit behind an atomic pointer, the images in a cache under a mutex. Installing tables
 * empties that cache, so a pointer into an expanded image lasts only until then.
 */
#include "port/runtime/GameTables.h"
#include "port/runtime/BlockExpander.h"
#include "port/runtime/RomImage.h"

#include <cstdint>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const GameTables kEmptyTables{nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                              0,       nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, -1};

// Never null: null tables are replaced by the empty ones, so readers go without a check. Only the
// pointer is kept, so installed tables must outlive their use.
std::atomic<const GameTables*> sTables{&kEmptyTables};

// Null bytes mean not loaded yet. An expanded image points into its owned buffer; an uncompressed
// one points into the ROM and owns nothing.
struct CachedImage {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t length = 0;
    std::unique_ptr<std::uint8_t[]> owned;
};

// Images are made once and kept; the game's threads (one at a time) and the main thread's
// translation both read them, so the cache takes a lock of its own.
std::mutex sImagesMutex;
// Indexed by segment. Growing the vector moves the entries but not their heap buffers, so pointers
// already handed out stay good.
std::vector<CachedImage> sImages;

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Expands a "PERS-SZP" container found at `offset`. The container comes from the user's image, so
// its sizes and fix-ups are checked against the ROM and the buffer, and bad fix-ups are skipped.
void Expand(CachedImage& image, const std::uint8_t* rom, std::uint64_t romSize, std::uint64_t offset,
            std::int32_t segment) {
    const std::uint8_t* container = rom + offset;
    const std::uint64_t available = romSize - offset;
    // The header's four words end at byte 24, where the fix-ups begin; the caller has checked that
    // these 24 bytes exist.
    const std::uint32_t streamOffset = ReadBe32(container + 8);
    const std::uint32_t maximum = ReadBe32(container + 12);
    const std::uint32_t expanded = ReadBe32(container + 16);
    const std::uint32_t fixups = ReadBe32(container + 20);

    // Zero-filled, so bytes the stream never reaches read as 0. The 16 spare bytes are left out of
    // the image's length.
    image.owned.reset(new std::uint8_t[static_cast<std::size_t>(expanded) + 16]());
    image.bytes = image.owned.get();
    image.length = expanded;
    if (streamOffset < available) {
        const std::size_t limit = std::min<std::size_t>(maximum, static_cast<std::size_t>(expanded) + 16);
        Port::ExpandBlock(container + streamOffset, image.owned.get(), limit,
                          static_cast<std::size_t>(available - streamOffset));
    } else {
        std::fprintf(stderr, "[segment] segment %d: compressed stream at 0x%x lies past the ROM\n", segment,
                     streamOffset);
    }
    // Widened before multiplying: 0x20000000 fix-ups would give 0 bytes in 32 bits and pass the
    // check below.
    const std::uint64_t fixupBytes = static_cast<std::uint64_t>(fixups) * 8;
    if (24 + fixupBytes > available) {
        std::fprintf(stderr, "[segment] segment %d: %u fix-ups do not fit the ROM; none applied\n", segment, fixups);
        return;
    }
    for (std::uint32_t i = 0; i < fixups; ++i) {
        // Eight bytes each: the word to store, then its offset in the image.
        const std::uint8_t* fixup = container + 24 + 8 * static_cast<std::uint64_t>(i);
        const std::uint32_t at = ReadBe32(fixup + 4);
        if (static_cast<std::uint64_t>(at) + 4 > expanded) {
            std::fprintf(stderr, "[segment] segment %d: fix-up %u at 0x%x lies outside the image; skipped\n",
                         segment, i, at);
            continue;
        }
        // Copied as raw bytes, so the word stays big-endian like the rest of the image.
        std::memcpy(image.owned.get() + at, fixup, 4);
    }
}

// Where the address lies in its segment's image: the segment map's placement when a range of that
// segment holds it, else its distance from the segment's base.
bool ImageOffsetOf(const GameTables& t, std::uint32_t address, std::int32_t segment, std::uint64_t& offset) {
    for (std::uint32_t i = 0; i < t.segmentMapCount; ++i) {
        const SegmentMapEntry& range = t.segmentMap[i];
        // The lower bound is tested first, as the unsigned subtraction would wrap for a smaller
        // address. The first matching range wins.
        if (range.segmentIndex == static_cast<std::uint32_t>(segment) && address >= range.consoleStart &&
            address - range.consoleStart < range.length) {
            offset = static_cast<std::uint64_t>(address - range.consoleStart) + range.imageOffset;
            return true;
        }
    }
    // No upper bound is applied here; the caller compares the offset with the image's size.
    const std::uint32_t base = t.segments[segment].consoleBase;
    if (address < base) {
        return false;
    }
    offset = address - base;
    return true;
}

// The binary search needs the functions sorted by ascending address. Only an exact match counts.
void* FindFunction(const GameTables& t, std::uint32_t address) {
    const GameAddressEntry* end = t.functions + t.functionCount;
    const GameAddressEntry* it =
        std::lower_bound(t.functions, end, address, [](const GameAddressEntry& e, std::uint32_t a) { return e.address < a; });
    return it != end && it->address == address ? it->host : nullptr;
}

} // namespace

extern "C" {

void Port_InstallGameTables(const GameTables* tables) {
    // Swapped before the cache is emptied, so a load that starts after the clear uses the new
    // tables.
    sTables.store(tables != nullptr ? tables : &kEmptyTables, std::memory_order_release);
    Port::ResetSegmentImagesForTests();
}

const GameTables* Port_GetGameTables(void) {
    return sTables.load(std::memory_order_acquire);
}

const std::uint8_t* Port_LoadSegmentImage(std::int32_t segmentIndex, std::uint64_t* length) {
    const GameTables& t = *Port_GetGameTables();
    *length = 0;
    if (segmentIndex < 0 || static_cast<std::uint32_t>(segmentIndex) >= t.segmentCount) {
        return nullptr;
    }
    // Held through the expansion too, so two threads asking for one segment expand it once.
    std::lock_guard lock(sImagesMutex);
    if (sImages.size() < t.segmentCount) {
        sImages.resize(t.segmentCount);
    }
    CachedImage& image = sImages[static_cast<std::size_t>(segmentIndex)];
    const std::uint8_t* rom = Port_RomDataOrNull();
    // A loaded image needs no ROM any more. Without either, this returns null with length 0 and a
    // later call tries again.
    if (image.bytes != nullptr || rom == nullptr) {
        *length = image.length;
        return image.bytes;
    }
    const std::uint64_t romSize = Port_RomSize();
    const std::uint64_t offset = t.segments[segmentIndex].romOffset;
    if (offset >= romSize) {
        std::fprintf(stderr, "[segment] segment %d: ROM offset 0x%llx lies past the ROM\n", segmentIndex,
                     static_cast<unsigned long long>(offset));
        return nullptr;
    }
    if (romSize - offset >= 24 && std::memcmp(rom + offset, "PERS-SZP", 8) == 0) {
        Expand(image, rom, romSize, offset, segmentIndex);
    } else {
        // Uncompressed data is used in place and taken to run to the end of the ROM.
        image.bytes = rom + offset;
        image.length = romSize - offset;
    }
    *length = image.length;
    return image.bytes;
}

void* Port_FindGameFunction(std::uint32_t address) {
    return FindFunction(*Port_GetGameTables(), address);
}

void* Port_GameFunctionToHost(std::uint32_t address) {
    const GameTables& t = *Port_GetGameTables();
    if (void* direct = FindFunction(t, address)) {
        return direct;
    }
    for (std::uint32_t i = 0; i < t.segmentMapCount; ++i) {
        const SegmentMapEntry& range = t.segmentMap[i];
        if (address < range.consoleStart || address - range.consoleStart >= range.length) {
            continue;
        }
        std::uint64_t length = 0;
        const std::uint8_t* image = Port_LoadSegmentImage(static_cast<std::int32_t>(range.segmentIndex), &length);
        const std::uint64_t at = static_cast<std::uint64_t>(address - range.consoleStart) + range.imageOffset;
        // The bounds test must precede the byte reads. A first byte of 0x08 to 0x0B is a MIPS J
        // instruction, whose low two bits there belong to the target.
        if (image == nullptr || at + 4 > length || image[at] < 0x08 || image[at] > 0x0B) {
            return nullptr;
        }
        const std::uint32_t instruction = ReadBe32(image + at);
        // The target keeps the address's top four bits: word 0x08000500 at 0x80001010 leads to
        // 0x80001400. A second jump is not followed.
        return FindFunction(t, (address & 0xF0000000u) | ((instruction & 0x03FFFFFFu) << 2));
    }
    return nullptr;
}

std::int32_t Port_SegmentIndexOf(std::uint32_t address) {
    if (address <= 0xFFFFF) {
        return 1;
    }
    const GameTables& t = *Port_GetGameTables();
    for (std::uint32_t i = 2; i < t.segmentCount; ++i) {
        // True when the top 12 bits agree, so both lie in the same 1 MiB window: 0x80123456
        // matches base 0x80100000.
        if ((address ^ t.segments[i].consoleBase) < 0x100000u) {
            return static_cast<std::int32_t>(i);
        }
    }
    // Tried last, so a segment based in this range wins over segment 0. The index may exceed the
    // table, which callers must check.
    return address >= 0x80000000u && address <= 0x80FFFFFFu ? 0 : -1;
}

const std::uint8_t* Port_SegmentDataPointer(std::uint32_t address, std::uint32_t length) {
    const std::int32_t segment = Port_SegmentIndexOf(address);
    const GameTables& t = *Port_GetGameTables();
    if (segment < 0 || static_cast<std::uint32_t>(segment) >= t.segmentCount) {
        return nullptr;
    }
    std::uint64_t offset = 0;
    if (!ImageOffsetOf(t, address, segment, offset)) {
        return nullptr;
    }
    std::uint64_t size = 0;
    const std::uint8_t* image = Port_LoadSegmentImage(segment, &size);
    if (image == nullptr) {
        return nullptr;
    }
    std::uint64_t usable = size;
    // In an image with this mark, the word at byte 20 ends the readable data; 0 or a value past
    // the image leaves the full size.
    if (segment != 0 && size >= 32 && std::memcmp(image + 8, "FRAGMENT", 8) == 0) {
        const std::uint32_t dataEnd = ReadBe32(image + 20);
        if (dataEnd != 0 && dataEnd < usable) {
            usable = dataEnd;
        }
    }
    // With 0x100 usable bytes and offset 0xF0, length 0x10 fits and 0x11 gives null.
    return offset + length <= usable ? image + offset : nullptr;
}

} // extern "C"

namespace Port {
void ResetSegmentImagesForTests() {
    std::lock_guard lock(sImagesMutex);
    sImages.clear();
}
} // namespace Port
