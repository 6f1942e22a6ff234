// Texture memory: the texture image commands, tiles, palette, block and tile loads, and the load
// records that stand in for TMEM.

#include "TextureFixture.h"

#include "kit/utils/Crc64.h"

#include "support/LogCapture.h"
#include "support/ResourceManagerFixture.h"
#include "support/TempDir.h"

#include <numeric>

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;
using Orro::TmemLoadRecord;

// Consecutive byte values that wrap after 255, so the content repeats every 256 bytes. Ramps with
// different first values differ at the same offset, which lets a test tell which load a byte came
// from.
std::vector<std::uint8_t> Ramp(std::size_t n, std::uint8_t first = 0) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

class TextureMemory : public TextureTest {
  protected:
    // The list in its stored order, front first; several tests depend on that order.
    const std::vector<TmemLoadRecord>& Records() { return In().mTmemRecords; }
};

TEST_F(TextureMemory, SetTileStoresClampWithoutMaskLineInBytesAndSlot) {
    struct Case {
        std::uint8_t cm, mask, stored;
    };
    // A wrap mode with no mask has no size to wrap at and is stored as clamp (2). With mask 5 it
    // stays 0, and modes 1 and 3 are kept as given.
    for (const Case c : {Case{0, 0, 2}, Case{0, 5, 0}, Case{1, 0, 1}, Case{3, 4, 3}}) {
        In().SetTile(3, 1, 4, 0x100, 2, 7, c.cm, c.mask, 1, c.cm, c.mask, 2);
        const auto& t = Dp().tiles[2];
        EXPECT_EQ(t.cmS, c.stored);
        EXPECT_EQ(t.cmT, c.stored);
        // The line is given in 8-byte words and stored in bytes: 4 becomes 32. TMEM word 0x100
        // selects slot 1, and word 0 further down selects slot 0.
        EXPECT_EQ(t.line, 32u);
        EXPECT_EQ(t.slot, 1);
        EXPECT_EQ(t.palette, 7);
    }
    Dp().texturesChanged[0] = Dp().texturesChanged[1] = false;
    In().SetTile(0, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Dp().tiles[0].slot, 0);
    // One SetTile marks both units as changed, so the next draw imports again whichever unit reads
    // the tile.
    EXPECT_TRUE(Dp().texturesChanged[0] && Dp().texturesChanged[1]);
}

TEST_F(TextureMemory, BlockLoadRecordsItsBytesAndAnOverlappingLoadLeavesTheFirstHalfInFront) {
    const auto first = Ramp(4096);
    const auto second = Ramp(4096, 7);
    Image(first.data(), 2, 2048);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 2047, 0x100);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].start, 0u);
    EXPECT_EQ(Records()[0].length, 4096u);
    EXPECT_EQ(std::vector<std::uint8_t>(Records()[0].bytes.get(), Records()[0].bytes.get() + 4096), first);
    // The slot points into the copy held by the record and not at the source, so later changes to
    // the source do not reach it.
    EXPECT_EQ(Dp().tmem[0].data, Records()[0].bytes.get());
    EXPECT_EQ(Dp().tmem[0].loadedSize, 4096u);

    // Another record elsewhere, then a load over the first record's second half.
    const auto other = Ramp(64, 100);
    Image(other.data(), 2, 32);
    // Word 600 is byte 4800, beyond the first record, which ends at 4096. The next load starts at
    // word 256, byte 2048, and covers 2048 bytes, so it cuts the first record and leaves this one
    // whole.
    Tile(6, 0, 2, 0, 600, 1, 1);
    In().LoadBlock(6, 0, 0, 31, 0x100);
    Image(second.data(), 2, 1024);
    Tile(5, 0, 2, 0, 256, 1, 1);
    In().LoadBlock(5, 0, 0, 1023, 0x100);

    // The shortened record keeps its place at the front and the new one goes to the end. A record
    // that was removed and added again would change the order.
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[0].start, 0u);
    EXPECT_EQ(Records()[0].length, 2048u);
    EXPECT_EQ(Records()[0].source, first.data());
    EXPECT_EQ(Records()[0].bytes[2047], first[2047]);
    EXPECT_EQ(Records()[1].start, 4800u);
    EXPECT_EQ(Records()[2].start, 2048u);
    EXPECT_EQ(Records()[2].source, second.data());
}

// Erasing part of a record splits it, and the remaining pieces must still describe their own
// bytes. Cutting bytes 16 to 31 out of 64 leaves (0, 16) and (32, 32).
TEST_F(TextureMemory, EraseKeepsTheHeadAndTailOfEachRecordItCuts) {
    struct Case {
        std::uint32_t start, length;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> left; // (start, length), front first
    };
    const std::vector<Case> cases = {
        {0, 16, {{16, 48}}},           // cuts the front
        {48, 100, {{0, 48}}},          // cuts the back
        {16, 16, {{0, 16}, {32, 32}}}, // cuts a hole
        {64, 8, {{0, 64}}},            // touches nothing
        {0, 64, {}},                   // removes it whole
    };
    const auto bytes = Ramp(64);
    for (const Case& c : cases) {
        In().mTmemRecords.clear();
        In().CopyToTmem(0, bytes.data(), 64, 64, 1);
        In().EraseTmemRange(c.start, c.length);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> left;
        for (const TmemLoadRecord& r : Records()) {
            left.emplace_back(r.start, r.length);
            // A piece that begins later must move both its bytes and its source by the same
            // amount: the tail at 32 starts with byte 32 and names source + 32.
            EXPECT_EQ(r.bytes[0], bytes[r.start]) << c.start;
            EXPECT_EQ(r.source, bytes.data() + r.start) << c.start;
        }
        EXPECT_EQ(left, c.left) << c.start << "+" << c.length;
    }
}

TEST_F(TextureMemory, LoadsThatCannotBeCopiedOnlyClearTheirRange) {
    const auto bytes = Ramp(64);
    // Just over 4 MiB, so that it is refused for its size alone; the memory itself is readable.
    static std::vector<std::uint8_t> big(0x400008);
    using Left = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        const char* what;
        const std::uint8_t* source;
        std::uint32_t lineBytes;
        Left left;
    };
    const Case cases[] = {
        {"console address", reinterpret_cast<const std::uint8_t*>(0x80001000ull), 8, {{0, 16}, {24, 40}}},
        {"sign-extended",
         reinterpret_cast<const std::uint8_t*>(0xFFFFFFFF80001000ull),
         8,
         {{0, 16}, {24, 40}}},
        {"empty: 8 bytes", bytes.data(), 0, {{0, 16}, {24, 40}}},
        {"above 4 MiB", big.data(), 0x400008, {{0, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        In().mTmemRecords.clear();
        In().CopyToTmem(0, bytes.data(), 64, 64, 1);
        // A load that cannot be copied still replaces what was in TMEM, so its range is cleared
        // and the source comes back unchanged. Word 2 is byte 16; clearing 8 bytes leaves 0 to 15
        // and 24 to 63. An empty load also clears 8 bytes, and the large one clears the rest of
        // the record.
        EXPECT_EQ(In().CopyToTmem(2, c.source, c.lineBytes, c.lineBytes, 1), c.source);
        Left left;
        for (const TmemLoadRecord& r : Records()) {
            left.emplace_back(r.start, r.length);
        }
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(TextureMemory, LoadsFromWordArraysAreUnswappedFromTheArraysStart) {
    alignas(8) std::uint8_t words[32];
    std::iota(std::begin(words), std::end(words), 0);
    std::uint8_t halves[16];
    std::iota(std::begin(halves), std::end(halves), 0x40);
    // Registered out of order: the lookup sorts once.
    RegisterWordArray(halves, sizeof halves, 2);
    RegisterWordArray(words, sizeof words, 4);
    std::size_t offset = 0;
    // Returns the element size of the array that contains the address, and the offset from its
    // start. The end is exclusive, so words + 32 belongs to no array and gives 0.
    EXPECT_EQ(Orro::FindWordArray(words + 5, &offset), 4);
    EXPECT_EQ(offset, 5u);
    EXPECT_EQ(Orro::FindWordArray(halves + 15, &offset), 2);
    EXPECT_EQ(Orro::FindWordArray(words + 32, &offset), 0);

    // From byte 2: a partial word (2, 3), then whole words reversed, and a partial tail.
    const std::uint8_t* copy = In().CopyToTmem(0, words + 2, 12, 12, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(copy, copy + 12),
              std::vector<std::uint8_t>({2, 3, 7, 6, 5, 4, 11, 10, 9, 8, 12, 13}));
    // With 2-byte elements the bytes swap in pairs. Word 16 is byte 128, clear of the first copy.
    copy = In().CopyToTmem(16, halves, 6, 6, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(copy, copy + 6),
              std::vector<std::uint8_t>({0x41, 0x40, 0x43, 0x42, 0x45, 0x44}));
}

TEST_F(TextureMemory, PalettesLandWhereTheirTmemAddressPutsThem) {
    const auto palette = Ramp(512);
    Image(palette.data(), 2, 1);
    struct Case {
        std::uint16_t tmem, highIndex;
        int buffer;           // the buffer that changes, -1 none
        std::uint32_t offset; // where in it
        std::uint32_t bytes;
    };
    // The palette area starts at word 256, one entry per word, and each buffer takes 128 entries
    // of 2 bytes. Word 272 is entry 16, offset 32 in buffer 0; word 384 is the start of buffer 1.
    // Word 500 is entry 116 of buffer 1, offset 232, where only 24 of the 128 bytes asked for
    // still fit.
    const Case cases[] = {
        {272, 15, 0, 32, 32}, {384, 3, 1, 0, 8}, {500, 63, 1, 232, 24}, {256, 127, 0, 0, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmem);
        // The filler differs from the ramp value that would follow the copied part, so a copy that
        // runs too long is noticed.
        std::memset(Dp().paletteBuffers, 0xEE, sizeof Dp().paletteBuffers);
        Tile(7, 2, 2, 0, c.tmem, 1, 1);
        In().LoadTlut(7, c.highIndex);
        const std::uint8_t* buffer = Dp().paletteBuffers[c.buffer];
        EXPECT_EQ(Dp().palettes[c.buffer], buffer);
        EXPECT_EQ(Dp().paletteSources[c.buffer], palette.data());
        EXPECT_EQ(buffer[c.offset], 0);
        EXPECT_EQ(buffer[c.offset + c.bytes - 1], c.bytes - 1);
        // Only where the palette stops short of the end of its buffer; in the other cases this
        // index would be outside it.
        if (c.offset + c.bytes < 256) {
            EXPECT_EQ(buffer[c.offset + c.bytes], 0xEE);
        }
    }

    Tile(7, 2, 2, 0, 256, 1, 1);
    In().LoadTlut(7, 255);
    EXPECT_EQ(Dp().palettes[1], Dp().paletteBuffers[1]);
    EXPECT_EQ(Dp().paletteBuffers[1][0], 0);
    EXPECT_EQ(Dp().paletteBuffers[1][255], 255);
    // A load of 256 entries fills both buffers, and the second one records the source 256 bytes
    // further on. The two halves of the ramp are equal, so the source pointer is what tells them
    // apart.
    EXPECT_EQ(Dp().paletteSources[1], palette.data() + 256);

    // Below 256 the palette is read where it lies.
    Tile(7, 2, 2, 0, 16, 1, 1);
    In().LoadTlut(7, 15);
    EXPECT_EQ(Dp().palettes[1], palette.data());
}

TEST_F(TextureMemory, PaletteLoadBeforeAnyImageCopiesNothing) {
    Tile(7, 2, 2, 0, 256, 1, 1);
    In().LoadTlut(7, 255);
    EXPECT_EQ(Dp().palettes[0], nullptr);
    EXPECT_EQ(Dp().palettes[1], nullptr);
    // The second attempt has an address, but one in the console's range, which counts as no image
    // either.
    In().SetTextureImage(0, 2, 1, 0, {}, reinterpret_cast<const std::uint8_t*>(0x80000000ull));
    In().LoadTlut(7, 255);
    EXPECT_EQ(Dp().palettes[0], nullptr);
}

TEST_F(TextureMemory, OddRowInterleaveIsAppliedForTheTilesLineAndUndoneBeforeAnother) {
    const auto bytes = Ramp(64);
    Image(bytes.data(), 2, 32);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 31, 0);
    ASSERT_EQ(Records().size(), 1u);
    // At load time the row length is unknown, because it belongs to the tile that will read the
    // data. The record therefore only notes that odd rows are interleaved, and the swap waits
    // until a tile is resolved.
    EXPECT_TRUE(Records()[0].interleavePending);

    Tile(0, 0, 2, 2, 0, 8, 4); // line 16 bytes
    In().ResolveTileFromTmem(0);
    const std::uint8_t* r = Records()[0].bytes.get();
    std::vector<std::uint8_t> expected = bytes;
    // In rows 1 and 3 the two 4-byte halves of each 8-byte unit change places: row 1 becomes 20 to
    // 23, 16 to 19, 28 to 31, 24 to 27. Even rows stay as loaded.
    for (std::size_t row = 1; row < 4; row += 2) {
        for (std::size_t unit = 0; unit < 16; unit += 8) {
            std::swap_ranges(expected.begin() + row * 16 + unit, expected.begin() + row * 16 + unit + 4,
                             expected.begin() + row * 16 + unit + 4);
        }
    }
    EXPECT_EQ(std::vector<std::uint8_t>(r, r + 64), expected);
    EXPECT_EQ(Dp().tmem[0].data, r);

    // Line 32: first back to the loaded bytes, then rows of 32.
    Tile(0, 0, 2, 4, 0, 16, 2);
    In().ResolveTileFromTmem(0);
    expected = bytes;
    for (std::size_t unit = 0; unit < 32; unit += 8) {
        std::swap_ranges(expected.begin() + 32 + unit, expected.begin() + 36 + unit,
                         expected.begin() + 36 + unit);
    }
    // The swap happens in place, so r is still the same storage. If the first arrangement were not
    // undone, bytes 16 to 31 would still be swapped, although they now belong to row 0.
    EXPECT_EQ(std::vector<std::uint8_t>(r, r + 64), expected);
}

TEST_F(TextureMemory, TileLoadCopiesTheRectanglePacked) {
    // 8 x 4 texels of 16 bits; load texels (2..5, 1..2).
    const auto bytes = Ramp(64);
    Image(bytes.data(), 2, 8);
    Tile(7, 0, 2, 0, 0, 1, 1);
    // Coordinates are in quarter texels with both corners included, which makes 4 x 2 texels, or
    // 16 bytes.
    In().LoadTile(7, 2 * 4, 1 * 4, 5 * 4, 2 * 4);
    const auto& slot = Dp().tmem[0];
    EXPECT_EQ(slot.loadedSize, 16u);
    EXPECT_EQ(slot.lineSize, 8u);
    // The copy has no gaps, so the full line is 8 bytes although the image has rows of 16. The
    // source starts at row 1, 16 bytes in, plus 2 texels of 2 bytes.
    EXPECT_EQ(slot.fullImageLineSize, 8u);
    EXPECT_EQ(slot.source, bytes.data() + 16 + 4);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(std::vector<std::uint8_t>(slot.data, slot.data + 16),
              std::vector<std::uint8_t>({20, 21, 22, 23, 24, 25, 26, 27, 36, 37, 38, 39, 40, 41, 42, 43}));
    // The tile keeps the corner in quarter texels, as it was given.
    EXPECT_EQ(Dp().tiles[7].lrs, 20.0f);
}

TEST_F(TextureMemory, AnErasedRecordStaysReadableThroughTheSlotThatPointsAtIt) {
    const auto bytes = Ramp(64);
    Image(bytes.data(), 2, 32);
    Tile(0, 0, 2, 2, 0, 8, 4);
    In().LoadBlock(0, 0, 0, 31, 0x100);
    const std::uint8_t* data = Dp().tmem[0].data;
    // The address cannot be read, so the call only erases bytes 0 to 63 and with them the record.
    // The slot is untouched, since CopyToTmem works on the records and LoadBlock is what updates a
    // slot.
    In().CopyToTmem(0, reinterpret_cast<const std::uint8_t*>(0x1000ull), 64, 64, 1);
    EXPECT_TRUE(Records().empty());
    // The import reads through the slot, so the slot has to keep the storage alive after the
    // record is gone; otherwise this would read freed memory.
    In().ImportTexture(0, 0, false);
    ASSERT_FALSE(mCapture.Uploads.empty());
    EXPECT_EQ(Dp().tmem[0].data, data);
    EXPECT_EQ(LastUpload().width, 8);
}

TEST_F(TextureMemory, AnErasedRecordsStorageIsTakenAgainOnlyOnceNoSlotHoldsIt) {
    const auto first = Ramp(64), second = Ramp(64, 100), third = Ramp(64, 200);
    Image(first.data(), 2, 32);
    Tile(0, 0, 2, 2, 0, 8, 4);
    In().LoadBlock(0, 0, 0, 31, 0x100);
    const std::uint8_t* held = Dp().tmem[0].data;
    // Loads of the same length over it: the slot keeps the first one's storage, the third load
    // takes the second one's, which nothing holds.
    In().CopyToTmem(0, second.data(), 64, 64, 1);
    // Taken before the next load, which erases this record. The equal length matters, since
    // storage is reused here for a load of the same size.
    const std::uint8_t* secondStorage = Records().back().bytes.get();
    In().CopyToTmem(0, third.data(), 64, 64, 1);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records().back().bytes.get(), secondStorage);
    EXPECT_EQ(std::memcmp(secondStorage, third.data(), 64), 0);
    // The slot still sees the first load, unchanged by the two that came after it at the same
    // address.
    EXPECT_EQ(std::memcmp(held, first.data(), 64), 0);
}

TEST_F(TextureMemory, TheDrawLogTracesTilesPalettesAndLoads) {
    const auto bytes = Ramp(64);
    Image(bytes.data(), 2, 32);
    Orro::SetFrameDrawLog(true);
    testing::internal::CaptureStderr();
    In().SetTile(0, 2, 2, 256, 7, 0, 0, 0, 0, 0, 0, 0);
    In().LoadTlut(7, 15);
    In().LoadBlock(7, 0, 0, 31, 0x100);
    const std::string err = testing::internal::GetCapturedStderr();
    Orro::SetFrameDrawLog(false);
    char tlut[96];
    // Built at run time because the line contains the address of the palette. This line gives TMEM
    // in bytes, 256 * 8 = 2048, while the tile and load lines give it in words. The count is the
    // last index plus one.
    std::snprintf(tlut, sizeof tlut, "[seq] tlut tmem=2048 entries=16 src=%p\n",
                  static_cast<const void*>(bytes.data()));
    EXPECT_NE(err.find("[seq] settile 7 fmt=0 siz=2 line=2 tmem=256\n"), std::string::npos) << err;
    EXPECT_NE(err.find(tlut), std::string::npos) << err;
    EXPECT_NE(err.find("[seq] load tmem=256 len=64 src="), std::string::npos) << err;
}

TEST_F(TextureMemory, TextureDumpsWriteTheBlockAndNeverReadWithoutAnImage) {
    TempDir dir;
    ScopedEnv dump("PORT_TEXDUMP", dir.Path().string());
    ScopedEnv dxt("PORT_TEXDUMP_DXT", "32");
    Orro::EnvSwitch::ResetAllForTests();
    Tile(7, 0, 2, 0, 0, 1, 1);
    // The last argument matches the filter of 32, so only the missing image prevents a dump;
    // reading here would go through a null pointer.
    In().LoadBlock(7, 0, 0, 2047, 32); // no image yet: nothing to dump
    EXPECT_FALSE(std::filesystem::exists(dir / "tex_00.bin"));
    const auto bytes = Ramp(4096);
    Image(bytes.data(), 2, 64);
    // A load whose last argument is not 32 is skipped, and it does not use up a file number: the
    // next dump is still tex_00.
    In().LoadBlock(7, 0, 0, 2047, 64);
    EXPECT_FALSE(std::filesystem::exists(dir / "tex_00.bin"));
    In().LoadBlock(7, 0, 0, 2047, 32);
    EXPECT_EQ(dir.Read("tex_00.bin"), std::string(bytes.begin(), bytes.end()));
    Orro::EnvSwitch::ResetAllForTests();
}

// ---- G_SETTIMG ----------------------------------------------------------------------------

TEST_F(TextureMemory, SetImageKeepsThePreviousImageForNullAndUnresolvedAddresses) {
    const auto bytes = Ramp(16);
    Image(bytes.data(), 2, 4);
    DisplayListBuilder list;
    // A null address is passed over silently, while one that cannot be resolved prints a line.
    // Both keep the previous image, so a later load still has something valid to read.
    list.Op(0xFD, 0x10 << 16 | 7, 0).Op(0xFD, 0, 0x80001234).EndDl();
    testing::internal::CaptureStderr();
    Run(list);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Dp().textureImage.address, bytes.data());
    EXPECT_NE(err.find("[timg] bad address 0x80001234 from w1=0x80001234\n"), std::string::npos) << err;

    DisplayListBuilder good;
    // The first word packs the format from bit 21, the size from bit 19 and the width minus one in
    // its low bits, so 63 is stored as 64.
    good.Op(0xFD, 3 << 21 | 1 << 19 | 63, reinterpret_cast<std::uintptr_t>(bytes.data() + 8)).EndDl();
    Run(good);
    EXPECT_EQ(Dp().textureImage.address, bytes.data() + 8);
    EXPECT_EQ(Dp().textureImage.size, 1);
    EXPECT_EQ(Dp().textureImage.width, 64u);
}

TEST_F(TextureMemory, BadAddressLineIsPrintedForTheFirstFiveOnly) {
    DisplayListBuilder list;
    for (int i = 0; i < 7; ++i) {
        // The addresses differ, so the limit counts printed lines and not repetitions of one
        // address.
        list.Op(0xFD, 0, 0x80000000u + i);
    }
    list.EndDl();
    testing::internal::CaptureStderr();
    Run(list);
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (std::size_t at = err.find("[timg] bad"); at != std::string::npos;
         at = err.find("[timg] bad", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 5u);
}

// Combines a real resource manager with an interpreter that has a null renderer, for the commands
// that name a resource by path or hash.
class TextureResources : public ResourceManagerFixture {
  protected:
    TextureResources() {
        ResetInterpreterProcessState();
        mInterpreter = std::make_shared<Orro::Interpreter>();
        Orro::SetCurrentInterpreter(mInterpreter);
        mApi.MaxTextureSize = 512;
        mInterpreter->SetRenderingApi(&mApi);
        Start({{{"tex/known", "unused"}}});
        mInterpreter->SetResourceManager(mManager);
        mTexture = MakeTexture("tex/known", Orro::TextureType::RGBA16bpp, 4, 2, Ramp(16), 0);
        mTexture->HByteScale = 2.0f;
        // Puts the prepared texture in the manager under the path that the archive also lists, so
        // a lookup returns this object and the tests can compare pointers.
        mManager->AddResource("tex/known", mTexture);
    }
    ~TextureResources() override {
        mInterpreter.reset();
        ResetInterpreterProcessState();
    }
    void Run(DisplayListBuilder& list) { Orro::gfx_step(mInterpreter.get(), list.Data(), nullptr); }
    Orro::DisplayProcessorState& Dp() { return *mInterpreter->mDisplay; }

    // Declared before the interpreter, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the renderer outlives its user.
    NullRenderingAPI mApi;
    std::shared_ptr<Orro::Interpreter> mInterpreter;
    std::shared_ptr<Orro::TextureResource> mTexture;
};

TEST_F(TextureResources, SetImageWithAResourcePathTakesTheResourcesPixelsOrSkipsTheNextCommand) {
    static const char kKnown[] = "__TESH__tex/known";
    static const char kMissing[] = "__TESH__tex/missing";
    DisplayListBuilder list;
    list.Op(0xFD, 2 << 19 | 3, reinterpret_cast<std::uintptr_t>(kKnown)).EndDl();
    Run(list);
    // A reference to the live state, so the checks after the second run see what that run left
    // behind.
    const Orro::TextureImage& image = Dp().textureImage;
    EXPECT_EQ(image.address, mTexture->ImageData);
    EXPECT_EQ(image.info.width, 4);
    EXPECT_EQ(image.info.height, 2);
    EXPECT_EQ(image.info.horizontalScale, 2.0f);
    EXPECT_EQ(image.info.type, 2u);
    EXPECT_EQ(image.info.resource, mTexture);

    // The command after an image that does not load is not run.
    DisplayListBuilder missing;
    // The command after the failed one would set the primitive colour to 0x11, so a red of 0
    // proves that it was skipped. The image from the first run stays in place.
    missing.Op(0xFD, 0, reinterpret_cast<std::uintptr_t>(kMissing)).Op(0xFA, 0, 0x11223344).EndDl();
    Run(missing);
    EXPECT_EQ(image.address, mTexture->ImageData);
    EXPECT_EQ(Dp().primColour.r, 0);
}

TEST_F(TextureResources, HashAndPathFormsLoadTheResourceAndEndWhereTheyShould) {
    const std::uint64_t hash = Kit::Crc64String("tex/known");
    DisplayListBuilder list;
    // The hash is split over the second entry, upper half first. Both entries have to be consumed
    // before the colour command runs.
    list.Op(0x20, 2 << 19 | 3, 0).Cmd(hash >> 32, hash & 0xFFFFFFFFu).Op(0xFA, 0, 0x11000000).EndDl();
    Run(list);
    EXPECT_EQ(Dp().textureImage.address, mTexture->ImageData);
    // The command itself is rewritten: its second word now holds the address of the pixels, so the
    // list in memory changes while it runs.
    EXPECT_EQ(list[0].w1, reinterpret_cast<std::uintptr_t>(mTexture->ImageData));
    EXPECT_EQ(Dp().primColour.r, 0x11);

    // An unknown hash skips the command after the pair.
    Dp().textureImage = {};
    DisplayListBuilder unknown;
    unknown.Op(0x20, 0, 0).Cmd(0x1234, 0x5678).Op(0xFA, 0, 0x22000000).EndDl();
    Run(unknown);
    EXPECT_EQ(Dp().textureImage.address, nullptr);
    // The colour still has the value from the first list; 0x22 would mean that the command after
    // the pair had run.
    EXPECT_EQ(Dp().primColour.r, 0x11);

    static const char kMissing[] = "tex/missing";
    static const char kKnown[] = "tex/known";
    LogCapture log;
    DisplayListBuilder paths;
    // This form takes the bare path, without the prefix that the ordinary image command needs to
    // recognise a resource.
    paths.Op(0x25, 0, reinterpret_cast<std::uintptr_t>(kMissing)).EndDl();
    Run(paths);
    EXPECT_TRUE(log.HasLine("error", "G_SETTIMG_TESH_FILEPATH: Texture is null"));
    EXPECT_EQ(Dp().textureImage.address, nullptr);
    DisplayListBuilder known;
    known.Op(0x25, 0, reinterpret_cast<std::uintptr_t>(kKnown)).EndDl();
    Run(known);
    EXPECT_EQ(Dp().textureImage.address, mTexture->ImageData);
}

TEST_F(TextureResources, LoadsFromAResourceScaleTheirCountsAndReferenceThePixels) {
    mInterpreter->SetTextureImage(0, 2, 2, 0, Orro::TextureResourceInfo{4, 2, 2.0f, 1.0f, mTexture, 2, 16},
                                  mTexture->ImageData);
    mInterpreter->SetTile(0, 2, 1, 0, 7, 0, 0, 0, 0, 0, 0, 0);
    // Four texels of 2 bytes are 8 bytes in console terms. The horizontal scale of 2 makes that 16
    // bytes of the resource, so loadedSize and size differ.
    mInterpreter->LoadBlock(7, 0, 0, 3, 0);
    const Orro::TmemSlot& slot = Dp().tmem[0];
    EXPECT_EQ(slot.loadedSize, 8u);
    EXPECT_EQ(slot.size, 16u);
    EXPECT_EQ(slot.lineSize, 8u); // 16 bytes over the resource's 2 rows
    EXPECT_EQ(slot.data, mTexture->ImageData);
    // The slot points at the pixels of the resource itself. Nothing is copied, so no record is
    // made and the resource has to stay alive while the slot is in use.
    EXPECT_TRUE(mInterpreter->mTmemRecords.empty());
}

TEST(TextureResource, CodeWithoutARendererReadsItsSizesThroughTheKitInterface) {
    auto texture = MakeTexture("tex/sizes", Orro::TextureType::GrayscaleAlpha8bpp, 16, 8, Ramp(128));
    std::shared_ptr<Kit::IResource> resource = texture;
    // Casts sideways from one interface to another, so the caller needs only the Kit types and no
    // renderer header. The result is null if the resource is not a texture.
    const auto* sizes = dynamic_cast<const Kit::ITextureResource*>(resource.get());
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->GetTextureWidth(), 16);
    EXPECT_EQ(sizes->GetTextureHeight(), 8);
    // One byte a pixel for this type: 16 * 8 = 128, the same number that the generic pointer size
    // reports.
    EXPECT_EQ(sizes->GetTextureImageSize(), 128u);
    EXPECT_EQ(resource->GetRawPointer(), texture->ImageData);
    EXPECT_EQ(resource->GetPointerSize(), 128u);
    EXPECT_EQ(resource->GetInitData()->Identifier.GetPath(), "tex/sizes");
}

} // namespace
} // namespace KorvaneTest
