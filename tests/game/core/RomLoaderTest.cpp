/*
 * Loads files from a built ROM image and checks what arrives in a heap block or an arena: raw
 * files copied, compressed ones expanded and patched, pictures decoded. The tests add a file to
 * the image, call the loader on the game thread, then compare contents, block sizes, free heap
 * bytes and the arena's used count; the last one expands a file already in memory. Picture tests
 * can swap in a decoder that writes a set number of bytes. Refused files must give null and keep
 * no memory.
 */
#include "game/core/RomLoader.h"

#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "../LoaderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using RomLoader = LoaderTest;

const std::uint8_t* AsBytes(const void* p) {
    return static_cast<const std::uint8_t*>(p);
}

// Leaves 0xCC in the next size bytes a side-0 block will take, so a tail left uncleared shows.
void DirtyTheNextBlock(std::uint32_t size) {
    // Relies on the heap handing the freed space to the next allocation of up to this size on the
    // same side.
    void* block = Heap_Alloc(size, 0);
    std::memset(block, 0xCC, size);
    Heap_Free(block);
}

// A decoder that writes `sWritten` bytes and notes what it was given.
std::uint32_t sWritten = 0;
std::uint32_t sGivenSize = 0;
std::string sStreamStart;
std::uint32_t FakeDecode(void* out, std::uint32_t outSize, const void* stream) {
    sGivenSize = outSize;
    // Copies six bytes, so the stream handed in must be at least that long.
    sStreamStart.assign(static_cast<const char*>(stream), 6);
    // The test must keep sWritten within the room the loader gives; zero stands for a decoder that
    // failed.
    std::memset(out, 0x5A, sWritten);
    return sWritten;
}

TEST_F(RomLoader, ARawFileComesBackRoundedTo16OnEitherSideWithNoTemporaryLeft) {
    const Bytes data = Pattern(20);
    const std::uint32_t at = mRom.Add(data);
    RunOnGameThread([&] {
        for (std::int32_t side : {0, 1}) {
            SCOPED_TRACE(side);
            const std::int32_t before = Heap_GetFreeBytes();
            // The end address is exclusive: this asks for 20 bytes, which round up to 32.
            void* block = Rom_LoadFile(at, at + 20, side, 0);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(Heap_GetBlockSize(block), 32u);
            EXPECT_EQ(0, std::memcmp(block, data.data(), data.size()));
            EXPECT_EQ(Heap_GetFreeBytes(), before - 64) << "one block of 32 and its header";
            Heap_Free(block);
            EXPECT_EQ(Heap_GetFreeBytes(), before);
        }
    });
}

TEST_F(RomLoader, ACompressedFileIsExpandedPatchedAndItsTailCleared) {
    // 3,000 bytes expand into a size in memory of 3,100, leaving a tail of 100. The patch at 4
    // lands in the data. The one at 3,097 would end at 3,101 and is skipped. The one at 3,096 ends
    // at 3,100, so it fits, but it lies in the tail and is cleared with it.
    Bytes data = Pattern(3000);
    const std::uint32_t at = mRom.Add(PersFile(data, 3100,
                                               {{{0x12, 0x34, 0x56, 0x78}, 4},
                                                {{0xAB, 0xAB, 0xAB, 0xAB}, 3097}, // would end past 3100
                                                {{0x9A, 0xBC, 0xDE, 0xF0}, 3096}}));
    const std::uint32_t end = static_cast<std::uint32_t>(mRom.Image().size());
    RunOnGameThread([&] {
        // Larger than the 3,104-byte block to come, so that stale 0xCC would show in its tail.
        DirtyTheNextBlock(4096);
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        const auto* out = AsBytes(Rom_LoadFile(at, end, 0, 0));
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Heap_GetBlockSize(out), 3104u);
        EXPECT_EQ(Heap_GetFreeBytes(), before - 3104 - 32) << "no temporary left";
        const std::uint8_t patched[] = {0x12, 0x34, 0x56, 0x78};
        EXPECT_EQ(0, std::memcmp(out + 4, patched, 4));
        EXPECT_EQ(0, std::memcmp(out + 8, data.data() + 8, data.size() - 8));
        EXPECT_EQ(0, std::memcmp(out, data.data(), 4));
        EXPECT_EQ(out[3096], 0) << "the tail is cleared after the patches";
        EXPECT_EQ(Bytes(out + 3000, out + 3100), Bytes(100, 0));
        EXPECT_NE(err.find("1 patches outside its size in memory"), std::string::npos) << err;
    });
}

// Damaged or hostile headers from the user's image load nothing and leave the heap as it was.
TEST_F(RomLoader, FilesThatWouldWritePastTheirBlockOrReadPastTheRomAreRefused) {
    const Bytes data = Pattern(600);
    // 600 bytes of contents declared as 500 in memory.
    Bytes tooSmall = PersFile(data, 500);
    Bytes patchTable = PersFile(data, 700);
    PutBe32(patchTable, 20, 0x20000000); // patches far past the file
    Bytes stream = PersFile(data, 700);
    PutBe32(stream, 8, 0x00FFFFF0); // the block past the file
    Bytes truncated = PersFile(data, 700);
    truncated.resize(truncated.size() - 40);
    Bytes picture = JpegFile(64, Pattern(8));
    PutBe32(picture, 8, 0x1000); // the stream past the file

    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t end;
    };
    std::vector<Case> cases;
    for (const auto& [name, file] :
         {std::pair{"expands past its size in memory", tooSmall},
          std::pair{"patch table past the file", patchTable}, std::pair{"stream past the file", stream},
          std::pair{"truncated stream", truncated}, std::pair{"picture stream past the file", picture}}) {
        // The end comes from the file's own length, so a cut or misdirected file stops there even
        // where more bytes follow in the image.
        const std::uint32_t at = mRom.Add(file);
        cases.push_back({name, at, at + static_cast<std::uint32_t>(file.size())});
    }
    const auto romEnd = static_cast<std::uint32_t>(mRom.Image().size());
    cases.push_back({"range past the image", romEnd - 8, romEnd + 8});
    // Subtracted as unsigned, this range would be 0xFFFFFFF0 bytes long.
    cases.push_back({"end before start", 0x1010, 0x1000});
    // The fake accepts any stream and reports 64 bytes, so the picture's refusal has to come from
    // the loader's own bounds check.
    Rom_SetJpegDecoderForTests(FakeDecode);
    sWritten = 64;

    RunOnGameThread([&] {
        Arena* arena = Arena_Create(0x4000, 0);
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Rom_LoadFile(c.start, c.end, 0, 0), nullptr);
            EXPECT_EQ(Rom_LoadFileToArena(arena, c.start, c.end), nullptr);
            EXPECT_EQ(Heap_GetFreeBytes(), before);
            EXPECT_EQ(arena->used, 0);
        }
        testing::internal::GetCapturedStderr();
    });
}

TEST_F(RomLoader, APictureDecodesIntoABlockTrimmedToTheBytesWritten) {
    // The size in memory is 4,096, and the stream is 8 bytes behind a 16-byte header, which makes
    // the file 24 bytes.
    const std::uint32_t at = mRom.Add(JpegFile(4096, {'S', 'T', 'R', 'E', 'A', 'M', 0, 0}));
    const std::uint32_t end = at + 24;
    Rom_SetJpegDecoderForTests(FakeDecode);
    sWritten = 4096; // 64 x 32 pixels: eight blocks of 512 bytes
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        void* low = Rom_LoadFile(at, end, 0, 0);
        ASSERT_NE(low, nullptr);
        // The decoder is offered 256 bytes more than the picture's size.
        EXPECT_EQ(sGivenSize, 4096u + 256);
        EXPECT_EQ(sStreamStart, "STREAM");
        EXPECT_EQ(Heap_GetBlockSize(low), 4096u) << "side 0 shrinks to what was written";
        void* high = Rom_LoadFile(at, end, 1, 0);
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(Heap_GetBlockSize(high), 4096u + 256) << "side 1 keeps the decoder's room";
        EXPECT_EQ(AsBytes(high)[4095], 0x5A);

        Arena* arena = Arena_Create(0x3000, 0);
        Arena_Alloc(arena, 8, 0); // the picture starts at an aligned 16, past 8 bytes of padding
        auto* inArena = AsBytes(Rom_LoadFileToArena(arena, at, end));
        ASSERT_NE(inArena, nullptr);
        EXPECT_EQ(inArena, arena->base + 16);
        // The extra 256 bytes are handed back after decoding, leaving the 4,096 written behind the
        // 16 taken up by alignment.
        EXPECT_EQ(arena->used, 16 + 4096);

        // Zero means a failed decode. The arena still has 0x3000 - 4,112 = 8,176 bytes, enough for
        // the 4,352 a decode asks for, so the null result is the decoder's and not a lack of room.
        sWritten = 0;
        testing::internal::CaptureStderr();
        const std::int32_t beforeFailure = Heap_GetFreeBytes();
        EXPECT_EQ(Rom_LoadFile(at, end, 0, 0), nullptr);
        EXPECT_EQ(Rom_LoadFileToArena(arena, at, end), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be decoded"), std::string::npos);
        EXPECT_EQ(Heap_GetFreeBytes(), beforeFailure);
        EXPECT_EQ(arena->used, 16 + 4096) << "given back to where it was";
        Heap_Free(low);
        Heap_Free(high);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
    });
}

TEST_F(RomLoader, APictureWhoseStreamIsNoJpegFailsToLoad) {
    const std::uint32_t at = mRom.Add(JpegFile(4096, Pattern(16)));
    RunOnGameThread([&] {
        const std::int32_t before = Heap_GetFreeBytes();
        testing::internal::CaptureStderr();
        // The file is a 16-byte header and 16 bytes of stream, so the range is whole and the
        // failure comes from the decoding, as the message shows.
        EXPECT_EQ(Rom_LoadFile(at, at + 32, 0, 0), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_NE(err.find("could not be decoded"), std::string::npos) << err;
    });
}

TEST_F(RomLoader, FilesLoadIntoAnArenaAlignedWithTemporariesOnTheHeap) {
    const Bytes raw = Pattern(40);
    const Bytes expanded = Pattern(500, 5);
    const std::uint32_t rawAt = mRom.Add(raw);
    const Bytes pers = PersFile(expanded, 520);
    const std::uint32_t persAt = mRom.Add(pers);
    RunOnGameThread([&] {
        Arena* arena = Arena_Create(0x400, 0);
        const std::int32_t before = Heap_GetFreeBytes();
        auto* a = AsBytes(Rom_LoadFileToArena(arena, rawAt, rawAt + 40));
        auto* b =
            AsBytes(Rom_LoadFileToArena(arena, persAt, persAt + static_cast<std::uint32_t>(pers.size())));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a, arena->base);
        EXPECT_EQ(b, arena->base + 48) << "the raw file rounded to 16";
        // The raw file takes its rounded 48 bytes, while the expanded one is counted at its exact
        // 520, which is no multiple of 16.
        EXPECT_EQ(arena->used, 48 + 520);
        EXPECT_EQ(0, std::memcmp(a, raw.data(), raw.size()));
        EXPECT_EQ(0, std::memcmp(b, expanded.data(), expanded.size()));
        EXPECT_EQ(Heap_GetFreeBytes(), before) << "nothing left on the heap";
        // 1,024 - 568 leaves 456 bytes, too few for another 520.
        EXPECT_EQ(Rom_LoadFileToArena(arena, persAt, persAt + static_cast<std::uint32_t>(pers.size())),
                  nullptr)
            << "no room left";
        EXPECT_EQ(arena->used, 48 + 520);
    });
}

TEST_F(RomLoader, ExpandingAFileInMemoryChecksItsHeaderToo) {
    const Bytes data = Pattern(300);
    Bytes file = PersFile(data, 320, {{{1, 2, 3, 4}, 316}});
    // The header is turned into the host's byte order before Rom_ExpandPers reads it; that is why
    // the size is later overwritten with a plain memcpy and not as big-endian.
    Rom_PersSwapHeader(file.data());
    Bytes out(320, 0xCC);
    EXPECT_EQ(Rom_ExpandPers(file.data(), out.data()), 0);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    EXPECT_EQ(Bytes(out.begin() + 300, out.end()), Bytes(20, 0))
        << "the patch at 316 is cleared with the tail";

    std::uint32_t sizeInMemory = 299;
    // Offset 16 holds the size in memory: 299 is one byte less than the 300 the stream expands to.
    std::memcpy(file.data() + 16, &sizeInMemory, 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Rom_ExpandPers(file.data(), out.data()), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("expands past its size in memory"),
              std::string::npos);
    // The first two bytes stay in file order through the swap.
    EXPECT_EQ(Mem_ReadBE16(file.data()), 0x5045u) << "'PE'";
}

} // namespace
} // namespace KorvaneTest
