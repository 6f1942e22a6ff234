// The ROM file loader: form detection, pictures, compressed files with their patches, raw files.
//
// Sections: where the output goes (Output) · compressed files · pictures · the loader · the
// C entries.

#include "game/core/RomLoader.h"

#include "BigEndian.h"
#include "RomLoading.h"

#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/core/Jpeg.h"

#include "port/runtime/BlockExpander.h"
#include "port/runtime/RomImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using Game::HostWord;
using Game::LoadedFile;
using Game::ReadBe32;

// Eight bytes of form name, then four words at offsets 8, 12, 16 and 20. In a compressed file the
// patch table starts right after them.
constexpr std::uint32_t kHeaderBytes = 24;
// Four bytes of replacement data followed by a four-byte offset into the expanded output.
constexpr std::uint32_t kPatchBytes = 8;
constexpr std::uint32_t kJpegMargin = 256;
// Makes the checks against the file's length pass for callers that do not know it. The checks
// against the output's capacity still hold.
constexpr std::uint64_t kUnknownLength = std::numeric_limits<std::uint64_t>::max();

// Null selects Jpeg_DecodeBounded. A decoder set here is not told the length of the stream.
JpegDecodeFunction sDecoder = nullptr;

// The decoder reads nothing past the file when its length is known.
std::uint32_t Decode(void* out, std::uint32_t outSize, const std::uint8_t* stream,
                     std::uint64_t streamBytes) {
    return sDecoder != nullptr ? sDecoder(out, outSize, stream)
                               : Jpeg_DecodeBounded(out, outSize, stream, streamBytes);
}

// 17 becomes 32. Working in 64 bits keeps a length near 4 GB from wrapping to a tiny size.
std::uint64_t RoundUp16(std::uint64_t n) {
    return (n + 15) & ~std::uint64_t{15};
}

// An address of 0 stands for data already in memory, and the message then leaves the address out.
void Say(const char* what, std::uint32_t rom, const char* why) {
    if (rom != 0) {
        std::fprintf(stderr, "[rom] %s at ROM 0x%X %s\n", what, rom, why);
    } else {
        std::fprintf(stderr, "[rom] %s %s\n", what, why);
    }
}

// Where a load's result goes: an arena (given back to the used count it had on failure, trimmed
// to the bytes written) or a heap block on a side (freed on failure, shrunk on side 0).
class Output {
  public:
    Output(Arena* arena, std::int32_t side, std::uint32_t rom) : mArena(arena), mSide(side), mRom(rom) {}

    // The size arrives in 64 bits and is compared before it is narrowed, so an oversized request
    // fails instead of getting a small block. The used count is saved before the allocation, so
    // GiveBack also returns any alignment padding. A null block is reported unless the size was
    // zero.
    std::uint8_t* Take(std::uint64_t size) {
        void* block = nullptr;
        if (size <= std::numeric_limits<std::uint32_t>::max()) {
            if (mArena != nullptr) {
                mUsedBefore = mArena->used;
                block = Arena_Alloc(mArena, static_cast<std::uint32_t>(size), 16);
            } else {
                block = Heap_Alloc(static_cast<std::uint32_t>(size), mSide);
            }
        }
        if (block == nullptr && size != 0) {
            char why[64];
            std::snprintf(why, sizeof why, "finds no room for %llu bytes",
                          static_cast<unsigned long long>(size));
            Say("the file", mRom, why);
        }
        return static_cast<std::uint8_t*>(block);
    }

    // Call only after Take, which sets the used count restored here. Anything taken from the arena
    // since then is given back too.
    void GiveBack(std::uint8_t* block) {
        if (mArena != nullptr) {
            Arena_SetUsed(mArena, mUsedBefore);
        } else {
            Heap_Free(block);
        }
    }

    void Trim(std::uint8_t* block, std::uint64_t used) {
        if (mArena != nullptr) {
            // From the block's own start: the aligned start may lie beyond the old used count.
            Arena_SetUsed(mArena, (block - mArena->base) + static_cast<std::int64_t>(used));
        } else if (mSide == 0) {
            Heap_ResizeLast(block, static_cast<std::uint32_t>(used));
        }
    }

    std::uint32_t Rom() const { return mRom; }

  private:
    Arena* mArena;
    std::int32_t mSide;
    std::uint32_t mRom;
    std::int64_t mUsedBefore = 0;
};

// --- Compressed files -------------------------------------------------------------------------

struct PersHeader {
    std::uint32_t streamOffset;
    std::uint32_t expandedSize;
    std::uint32_t sizeInMemory;
    std::uint32_t patchCount;
};

// The four words must already be in host order, so Rom_PersSwapHeader has to run exactly once on
// the file before this.
PersHeader PersHeaderOf(const std::uint8_t* file) {
    return PersHeader{HostWord(file, 8), HostWord(file, 12), HostWord(file, 16), HostWord(file, 20)};
}

// Why a compressed file (header in host order) cannot expand into capacity bytes, or null. The
// header comes from the user's image: nothing it says may reach past the file or the output.
const char* PersProblem(const std::uint8_t* file, std::uint64_t fileLength, std::uint64_t capacity) {
    const PersHeader h = PersHeaderOf(file);
    // The length test comes first so that the subtraction cannot wrap. A file of 40 bytes has room
    // for two patches: (40 - 24) / 8.
    if (fileLength < kHeaderBytes ||
        (fileLength - kHeaderBytes) / kPatchBytes < static_cast<std::uint64_t>(h.patchCount)) {
        return "is refused: its patch table does not fit the file";
    }
    // At least 16 bytes must remain from the stream's offset on before ExpandedBlockSize looks at
    // the block. Testing the offset first keeps the subtraction from wrapping.
    if (h.streamOffset > fileLength || fileLength - h.streamOffset < 16) {
        return "is refused: its compressed block lies outside the file";
    }
    if (h.sizeInMemory > capacity || Port::ExpandedBlockSize(file + h.streamOffset) > h.sizeInMemory) {
        return "is refused: it expands past its size in memory";
    }
    return nullptr;
}

// Expands, patches and clears the tail; false when the file is refused.
bool ExpandChecked(const std::uint8_t* file, std::uint64_t fileLength, std::uint8_t* out,
                   std::uint64_t capacity, std::uint32_t rom) {
    // A refusal here leaves the output untouched, while a damaged block is noticed only after
    // expansion, when part of the output may be written. Callers must discard the output on false.
    if (const char* problem = PersProblem(file, fileLength, capacity)) {
        Say("the compressed file", rom, problem);
        return false;
    }
    const PersHeader h = PersHeaderOf(file);
    const std::uint8_t* stream = file + h.streamOffset;
    const std::uint32_t written = Port::ExpandBlock(stream, out, h.sizeInMemory, fileLength - h.streamOffset);
    if (written < Port::ExpandedBlockSize(stream)) {
        Say("the compressed file", rom, "is refused: its compressed block is damaged");
        return false;
    }
    // The offsets are in the console's byte order, like every other word of the file.
    std::uint32_t skipped = 0;
    for (std::uint32_t i = 0; i < h.patchCount; ++i) {
        const std::uint8_t* patch = file + kHeaderBytes + std::uint64_t{i} * kPatchBytes;
        const std::uint32_t at = ReadBe32(patch + 4);
        // The sum is made in 64 bits, so an offset of 0xFFFFFFFF cannot wrap to 3 and pass. With a
        // size of 0x100 the last offset accepted is 0xFC.
        if (std::uint64_t{at} + 4 > h.sizeInMemory) {
            ++skipped;
            continue;
        }
        // The data is copied byte for byte, without a swap, because the expanded file is in the
        // console's byte order too. Copying also works for offsets that are not multiples of four.
        std::memcpy(out + at, patch, 4);
    }
    if (skipped != 0) {
        char why[80];
        std::snprintf(why, sizeof why, "has %u patches outside its size in memory; they are skipped",
                      skipped);
        Say("the compressed file", rom, why);
    }
    // Runs after the patches, so a patch at or past the expanded size ends up as zeros. With sizes
    // of 0x100 and 0x140, the last 0x40 bytes are cleared.
    if (h.sizeInMemory > h.expandedSize) {
        std::memset(out + h.expandedSize, 0, h.sizeInMemory - h.expandedSize);
    }
    return true;
}

// The header is checked before any memory is taken, so a bad file cannot claim a huge block. A
// failure found during expansion gives the block back, which leaves the arena or heap side without
// a half-written file.
LoadedFile ExpandInto(Output& out, const std::uint8_t* staging, std::uint64_t stagingLength) {
    const std::uint32_t size = PersHeaderOf(staging).sizeInMemory;
    if (const char* problem = PersProblem(staging, stagingLength, size)) {
        Say("the compressed file", out.Rom(), problem);
        return {};
    }
    std::uint8_t* block = out.Take(size);
    if (block == nullptr) {
        return {};
    }
    if (!ExpandChecked(staging, stagingLength, block, size, out.Rom())) {
        out.GiveBack(block);
        return {};
    }
    return {block, size};
}

// --- Pictures ---------------------------------------------------------------------------------

// header and file in host order; the stream starts inside the file.
LoadedFile DecodeJpeg(Output& out, const std::uint8_t* header, const std::uint8_t* file,
                      std::uint64_t fileLength) {
    // Only the offset and size come from the header, the stream comes from the file, and the two
    // pointers may differ.
    const std::uint32_t streamOffset = HostWord(header, 8);
    if (fileLength < 16 || streamOffset >= fileLength) {
        Say("the JPEG picture", out.Rom(), "is refused: its stream lies outside the file");
        return {};
    }
    // Added in 64 bits: a header size of 0xFFFFFFFF gives 0x1000000FF, which Take refuses, where a
    // 32-bit sum would ask for 255 bytes.
    const std::uint64_t size = std::uint64_t{HostWord(header, 12)} + kJpegMargin;
    std::uint8_t* block = out.Take(size);
    if (block == nullptr) {
        return {};
    }
    const std::uint32_t written =
        Decode(block, static_cast<std::uint32_t>(size), file + streamOffset, fileLength - streamOffset);
    // Zero means the decoder failed, and a count above the block's size cannot be a valid result.
    // Otherwise the spare bytes are trimmed off below.
    if (written == 0 || written > size) {
        Say("the JPEG picture", out.Rom(), "could not be decoded");
        out.GiveBack(block);
        return {};
    }
    out.Trim(block, written);
    return {block, written};
}

// --- The loader -------------------------------------------------------------------------------

bool InImage(std::uint32_t romStart, std::uint32_t romEnd) {
    // A reversed range must stop here, because callers subtract the start from the end without a
    // sign. An empty range passes.
    if (romEnd < romStart) {
        return false;
    }
    // Ranges from 0x04000000 on are other regions' images, which the DMA serves when present.
    return romEnd <= Port_RomSize() || romStart >= ROM_OTHER_REGIONS_BASE;
}

// Reads the smaller of the range and the size. A range of 0x105 bytes with a size of 0x110 reports
// a length of 0x105, and this function does not fill the 11 bytes behind it.
LoadedFile ReadRange(Output& out, std::uint32_t romStart, std::uint32_t romEnd, std::uint64_t size) {
    std::uint8_t* block = out.Take(size);
    if (block == nullptr) {
        return {};
    }
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(romEnd - romStart, size));
    if (Dma_ReadRom(block, romStart, romStart + n, 0) != 0) {
        out.GiveBack(block);
        return {};
    }
    return {block, n};
}

// Reads the whole file into a temporary block, hands it to the step and frees it.
template <typename Step>
LoadedFile Staged(std::uint32_t romStart, std::uint32_t romEnd, std::int32_t temporarySide, Step step) {
    const std::uint64_t length = romEnd - romStart;
    const std::uint64_t size = RoundUp16(length);
    auto* staging =
        size <= std::numeric_limits<std::uint32_t>::max()
            ? static_cast<std::uint8_t*>(Heap_Alloc(static_cast<std::uint32_t>(size), temporarySide))
            : nullptr;
    if (staging == nullptr) {
        Say("the file", romStart, "finds no room for its staging copy");
        return {};
    }
    LoadedFile result{};
    if (Dma_ReadRom(staging, romStart, romEnd, 0) == 0) {
        result = step(staging, length);
    }
    Heap_Free(staging);
    return result;
}

} // namespace

namespace Game {

// Reads up to 24 bytes to tell the form from its first eight, then decodes, expands or copies the
// range. Each failure gives an empty LoadedFile. With an arena the side is ignored.
LoadedFile LoadRomFile(Arena* arena, std::uint32_t romStart, std::uint32_t romEnd, std::int32_t side) {
    if (!InImage(romStart, romEnd)) {
        std::fprintf(stderr, "[rom] the range 0x%X..0x%X lies outside the cartridge image (0x%llX bytes)\n",
                     romStart, romEnd, static_cast<unsigned long long>(Port_RomSize()));
        return {};
    }
    if (arena == nullptr && side != 0 && side != 1) {
        return {};
    }
    // Temporaries go on the side opposite the result, so they do not mix with the block that
    // stays. A load to side 0 stages on side 1.
    const std::int32_t temporarySide = arena != nullptr ? 1 : 1 - side;
    const std::uint32_t length = romEnd - romStart;
    auto* header = static_cast<std::uint8_t*>(Heap_Alloc(kHeaderBytes, temporarySide));
    if (header == nullptr) {
        Say("the file", romStart, "finds no room for its header");
        return {};
    }
    // Bytes past a short file read as zeros, so they never make it look like another form.
    std::memset(header, 0, kHeaderBytes);
    LoadedFile result{};
    // A file shorter than the header is read only to its own end.
    if (Dma_ReadRom(header, romStart, romStart + std::min(kHeaderBytes, length), 0) == 0) {
        Output out(arena, side, romStart);
        // The name is compared as raw bytes and needs no swap. This header block stays in file
        // order, since the steps below swap the words of the staging copy, which holds the header
        // again.
        if (std::memcmp(header, "PRESJPEG", 8) == 0) {
            result = Staged(romStart, romEnd, temporarySide, [&](std::uint8_t* staging, std::uint64_t n) {
                Rom_JpegSwapHeader(staging);
                return DecodeJpeg(out, staging, staging, n);
            });
        } else if (std::memcmp(header, "PERS-SZP", 8) == 0) {
            result = Staged(romStart, romEnd, temporarySide, [&](std::uint8_t* staging, std::uint64_t n) {
                Rom_PersSwapHeader(staging);
                return ExpandInto(out, staging, n);
            });
        } else {
            // A raw file goes straight to its destination with no staging copy, in a block rounded
            // up to 16 bytes.
            result = ReadRange(out, romStart, romEnd, RoundUp16(length));
        }
    }
    Heap_Free(header);
    return result;
}

} // namespace Game

extern "C" {

// The last argument is ignored. The heap block belongs to the caller, and null means that nothing
// was loaded.
void* Rom_LoadFile(uint32_t romStart, uint32_t romEnd, int32_t side, uint32_t) {
    return Game::LoadRomFile(nullptr, romStart, romEnd, side).data;
}

// Without the null test, a missing arena would turn into a load to heap side 1.
void* Rom_LoadFileToArena(Arena* arena, uint32_t romStart, uint32_t romEnd) {
    return arena != nullptr ? Game::LoadRomFile(arena, romStart, romEnd, 1).data : nullptr;
}

// The capacity is taken from the file's own header, so the output must hold its whole size in
// memory. Expects a swapped header and returns 0 on success or -1 when refused.
int32_t Rom_ExpandPers(const void* file, void* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(file);
    return ExpandChecked(bytes, kUnknownLength, static_cast<std::uint8_t*>(out),
                         PersHeaderOf(bytes).sizeInMemory, 0)
               ? 0
               : -1;
}

// For callers that know both lengths: neither the header, the patch table nor the block may reach
// past them.
int32_t Rom_ExpandPersBounded(const void* file, uint64_t fileLength, void* out, uint64_t capacity) {
    return ExpandChecked(static_cast<const std::uint8_t*>(file), fileLength, static_cast<std::uint8_t*>(out),
                         capacity, 0)
               ? 0
               : -1;
}

uint32_t Rom_DecodeJpegStream(void* out, uint32_t outSize, const void* stream, uint64_t streamBytes) {
    return Decode(out, outSize, static_cast<const std::uint8_t*>(stream), streamBytes);
}

// Swaps in place, so a second call puts the file's order back. The patch offsets are left alone,
// as ExpandChecked reads them in the console's order.
void Rom_PersSwapHeader(void* file) {
    for (std::size_t offset : {8, 12, 16, 20}) {
        Game::SwapWordInPlace(file, offset);
    }
}

void Rom_JpegSwapHeader(void* file) {
    Game::SwapWordInPlace(file, 8);
    Game::SwapWordInPlace(file, 12);
}

// Expects a swapped header. The margin is the same one DecodeJpeg adds when it takes its block.
uint32_t Rom_JpegOutputSize(const void* file) {
    return HostWord(file, 12) + kJpegMargin;
}

// Frees the file on success and on failure, so the caller must not use it again. The stream's
// length is unknown here, and the header source must be in host order.
void* Rom_DecodeJpegInto(Arena* arena, void* file, const void* headerSource, int32_t side) {
    Output out(arena, side, 0);
    const LoadedFile result = DecodeJpeg(out, static_cast<const std::uint8_t*>(headerSource),
                                         static_cast<const std::uint8_t*>(file), kUnknownLength);
    Heap_Free(file);
    return result.data;
}

// The block is sized from one header and the expansion checked against the other: if the staging
// copy asks for more than the block holds, it is refused. The staging block is not freed here,
// unlike the file in Rom_DecodeJpegInto.
void* Rom_ExpandPersInto(Arena* arena, void* staging, const void* file, int32_t side) {
    Output out(arena, side, 0);
    const std::uint32_t size = PersHeaderOf(static_cast<const std::uint8_t*>(file)).sizeInMemory;
    std::uint8_t* block = out.Take(size);
    if (block == nullptr) {
        return nullptr;
    }
    if (!ExpandChecked(static_cast<const std::uint8_t*>(staging), kUnknownLength, block, size, 0)) {
        out.GiveBack(block);
        return nullptr;
    }
    return block;
}

// The unnamed argument is ignored. The size is used without rounding and may cut the read short: a
// range of 0x100 with a size of 0x40 reads 0x40 bytes.
void* Rom_ReadRangeInto(Arena* arena, uint32_t romStart, uint32_t romEnd, uint32_t, uint32_t size,
                        int32_t side) {
    if (!InImage(romStart, romEnd) || (arena == nullptr && side != 0 && side != 1)) {
        return nullptr;
    }
    Output out(arena, side, romStart);
    return ReadRange(out, romStart, romEnd, size).data;
}

uint16_t Mem_ReadBE16(const void* pointer) {
    return Game::ReadBe16(pointer);
}

// Passing null brings Jpeg_DecodeBounded back.
void Rom_SetJpegDecoderForTests(JpegDecodeFunction decode) {
    sDecoder = decode;
}

} // extern "C"
