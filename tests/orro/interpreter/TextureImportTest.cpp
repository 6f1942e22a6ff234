// Texture import: converters, the size a tile really uses, alpha bleeding, the texture cache and
// blended textures.

#include "TextureFixture.h"

#include "support/LogCapture.h"

#include <cstdlib>
#include <numeric>

namespace KorvaneTest {
namespace {

using Texel = std::array<int, 4>;

// Widens a 5-bit channel to 8 bits with truncating division, so the tests expect 1 to become 8, 16
// to become 131 and 31 to become 255. Rounding or bit replication would give 132 for 16 and fail
// the exact comparisons below.
int Expand5(int c) {
    return c * 255 / 31;
}

// Palette entry k: R = k & 31, G = k >> 5, B = 0, opaque; big-endian.
std::vector<std::uint8_t> Palette() {
    // 256 entries of two bytes. No two entries share a red and green pair, so a lookup at the
    // wrong index shows up as a wrong colour.
    std::vector<std::uint8_t> bytes(512);
    for (int k = 0; k < 256; ++k) {
        // Red sits in bits 11 to 15, green in bits 6 to 10 and alpha in bit 0. Entry 0x81 has red
        // 1 and green 4, which gives 0x0901, stored as the bytes 09 01.
        const int v = (k & 31) << 11 | (k >> 5) << 6 | 1;
        bytes[k * 2] = static_cast<std::uint8_t>(v >> 8);
        bytes[k * 2 + 1] = static_cast<std::uint8_t>(v);
    }
    return bytes;
}
// The RGBA texel expected for palette entry k, built from the same split of k as Palette().
// Entry(0x81) is {8, 32, 0, 255}. The two functions have to change together.
Texel Entry(int k) {
    return {Expand5(k & 31), Expand5(k >> 5), 0, 255};
}

// Drives the interpreter directly with loads through tile 7 and imports through tile 0, then
// compares what reached the capturing renderer.
class TextureImport : public TextureTest {
  protected:
    // Loads one 8-byte row (or the given bytes) as a block at TMEM 0 and imports it through tile 0.
    void LoadAndImport(std::uint8_t format, std::uint8_t size, const std::vector<std::uint8_t>& bytes,
                       std::uint8_t palette = 0) {
        // Size codes 0 to 3 stand for 4, 8, 16 and 32 bits a texel. The tile width follows as 64 /
        // bits, since a row here is 8 bytes: 16 texels at 4 bits, 2 texels at 32 bits.
        const int bits = size == 0 ? 4 : size == 1 ? 8 : size == 2 ? 16 : 32;
        const auto texels = static_cast<std::uint32_t>(bytes.size() * 8 / bits);
        Image(bytes.data(), size, 8 * 8 / bits);
        Tile(7, format, size, 0, 0, 1, 1);
        // The block load takes the index of its last texel, hence the minus one: 8 bytes of 4-bit
        // texels are 16 texels, so 15 is passed. The nonzero last argument matters, because 0
        // marks the load as having interleaved odd rows, which would reorder the second row of the
        // 16-byte case.
        In().LoadBlock(7, 0, 0, texels - 1, 0x100);
        const std::uint16_t lineWords = 1; // 8 bytes a row
        // The height comes from the byte count, so 16 bytes make two rows. Clamping in s keeps the
        // upload at the width of the tile, which the callers check.
        Tile(0, format, size, lineWords, 0, 8 * 8 / bits, static_cast<std::uint32_t>(bytes.size() / 8), 2, 0,
             palette);
        In().ImportTexture(0, 0, false);
    }
    // Loads a full palette of 256 entries at TMEM word 256, where it fills both palette buffers.
    // It leaves the current texture image pointing at the palette, so a texture load afterwards
    // has to set its own image, as LoadAndImport does.
    void LoadPalette(const std::vector<std::uint8_t>& palette) {
        Image(palette.data(), 2, 1);
        Tile(7, 2, 2, 0, 256, 1, 1);
        In().LoadTlut(7, 255);
    }
};

// Runs one row of texels per format through the import and compares the leading texels. The rows
// that need explaining are the narrow ones: a 3-bit intensity is scaled by 36, so 7 gives 252
// rather than 255, while a 4-bit value is scaled by 17, so 5 gives 85 and 15 gives 255.
TEST_F(TextureImport, ConvertersTurnConsoleTexelsIntoRgba) {
    const auto palette = Palette();
    struct Case {
        const char* what;
        std::uint8_t format, size, palette;
        std::uint32_t otherModeH;
        std::vector<std::uint8_t> bytes;
        std::vector<Texel> first;
    };
    // For 4-bit indices the palette number supplies the upper nibble: palette 1 with texel 2 is
    // entry 18, and palette 9 with texel 1 is entry 145, which lies in the second buffer. With no
    // palette mode, palette 2 and texel 3 make the grey value 0x23, or 35. With 8-bit indices the
    // palette number plays no part, so 0x3F stays 63.
    const std::vector<Case> cases = {
        {"RGBA16",
         0,
         2,
         0,
         0,
         {0xF8, 0x01, 0x07, 0xC0, 0x00, 0x3E, 0x08, 0x43},
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 0}, {8, 8, 8, 255}}},
        {"RGBA32",
         0,
         3,
         0,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"IA4",
         3,
         0,
         0,
         0,
         {0xF0, 0x3A, 0, 0, 0, 0, 0, 0},
         {{252, 252, 252, 255}, {0, 0, 0, 0}, {36, 36, 36, 255}, {180, 180, 180, 0}}},
        {"IA8", 3, 1, 0, 0, {0x5A, 0xF0, 0, 0, 0, 0, 0, 0}, {{85, 85, 85, 170}, {255, 255, 255, 0}}},
        {"IA16", 3, 2, 0, 0, {0x80, 0x40, 0x01, 0xFF, 0, 0, 0, 0}, {{128, 128, 128, 64}, {1, 1, 1, 255}}},
        {"I4", 4, 0, 0, 0, {0x1F, 0, 0, 0, 0, 0, 0, 0}, {{17, 17, 17, 17}, {255, 255, 255, 255}}},
        {"I8", 4, 1, 0, 0, {0x7B, 0, 0, 0, 0, 0, 0, 0}, {{0x7B, 0x7B, 0x7B, 0x7B}}},
        {"CI8 with a palette mode", 2, 1, 0, 0x8000, {0x81, 0x05, 0, 0, 0, 0, 0, 0}, {Entry(0x81), Entry(5)}},
        {"CI4 palette 1", 2, 0, 1, 0x8000, {0x2F, 0, 0, 0, 0, 0, 0, 0}, {Entry(16 + 2), Entry(16 + 15)}},
        {"CI4 palette 9 reads the second half",
         2,
         0,
         9,
         0x8000,
         {0x10, 0, 0, 0, 0, 0, 0, 0},
         {Entry(128 + 16 + 1), Entry(128 + 16)}},
        {"CI4 without a palette mode is I4 with the palette as high nibble",
         2,
         0,
         2,
         0,
         {0x3F, 0, 0, 0, 0, 0, 0, 0},
         {{35, 35, 35, 35}, {47, 47, 47, 47}}},
        {"CI8 without a palette mode is I8", 2, 1, 3, 0, {0x3F, 0, 0, 0, 0, 0, 0, 0}, {{63, 63, 63, 63}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The palette is loaded before the texels because both go through tile 7 and the same
        // texture image. The mode word must also be in place before the import, which picks
        // between palette lookup and plain intensity from it.
        LoadPalette(palette);
        Dp().otherModeH = c.otherModeH;
        mCapture.Uploads.clear();
        LoadAndImport(c.format, c.size, c.bytes, c.palette);
        // Exactly one upload holds only while no row repeats the format, size and bytes of an
        // earlier one. The texture cache is not emptied between cases, so a repeated row would be
        // a hit and upload nothing.
        ASSERT_EQ(mCapture.Uploads.size(), 1u);
        const auto& u = LastUpload();
        EXPECT_EQ(u.width, static_cast<int>(64 / (c.size == 0   ? 4
                                                  : c.size == 1 ? 8
                                                  : c.size == 2 ? 16
                                                                : 32)));
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(At(u, static_cast<int>(i), 0), c.first[i]) << i;
        }
    }
}

TEST_F(TextureImport, ColourIndicesStayIndicesWithTheRawSwitch) {
    // The switch is read through EnvSwitch, so the cached values are reset after the variable is
    // set; otherwise a value read earlier in the process could still be in force.
    setenv("PORT_NO_CI_RAW", "1", 1);
    Orro::EnvSwitch::ResetAllForTests();
    LoadPalette(Palette());
    LoadAndImport(2, 0, {0x3F, 0, 0, 0, 0, 0, 0, 0}, 2);
    // Removed before the assertion, since a failing ASSERT leaves the test function at once and
    // the variable would stay set for the tests that follow.
    unsetenv("PORT_NO_CI_RAW");
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    // The same bytes and palette number gave grey 35 in the converter table. With the switch set
    // they go through the palette although no palette mode was chosen: palette 2, texel 3 is entry
    // 35, which is red 3 and green 1.
    EXPECT_EQ(At(LastUpload(), 0, 0), Entry(32 + 3));
}

// 64 x 32 texels of RGBA 16: R = row, G = column & 31, B = column >> 5.
std::vector<std::uint8_t> Texture64x32() {
    std::vector<std::uint8_t> bytes(64 * 32 * 2);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The three fields together identify the texel, so a wrong row stride or a shifted
            // column cannot pass by chance. Column 37 of row 3 has red 3, green 5 and blue 1,
            // which is 0x1943, stored at byte (3 * 64 + 37) * 2 = 458.
            const int v = y << 11 | (x & 31) << 6 | (x >> 5) << 1 | 1;
            bytes[(y * 64 + x) * 2] = static_cast<std::uint8_t>(v >> 8);
            bytes[(y * 64 + x) * 2 + 1] = static_cast<std::uint8_t>(v);
        }
    }
    return bytes;
}

// Loads the same 64 x 32 texture for each case and varies only how tile 0 samples it. Clamping, or
// a mask of 5 (2 to the 5th is 32 texels), shows that nothing past the tile is sampled, so the
// upload is cut.
TEST_F(TextureImport, TheUploadIsCutToWhatTheTileUses) {
    const auto bytes = Texture64x32();
    struct Case {
        const char* what;
        std::uint32_t tileWidth;
        std::uint8_t cms, masks;
        int width, height;
    };
    // Without a mask the decision for a wrapping tile rests on how much wider the load is. 64
    // loaded columns over a tile of 32 is a ratio of 2, above the 13/8 in the label, and the whole
    // row is kept. Over 48 the ratio is about 1.33 and the upload is cut to the tile.
    const Case cases[] = {
        {"clamping in s", 32, 2, 0, 32, 32},
        {"wrapping in s: the load is 13/8 of the tile", 32, 0, 0, 64, 32},
        {"wrapping with mask 5", 32, 0, 5, 32, 32},
        {"48 wide clamping", 48, 2, 0, 48, 32},
        {"48 wide wrapping", 48, 0, 0, 48, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        In().mTmemRecords.clear();
        Image(bytes.data(), 2, 64);
        Tile(7, 0, 2, 0, 0, 1, 1);
        In().LoadBlock(7, 0, 0, 2047, 0x100);
        // A line of 16 words is 128 bytes, or 64 texels of 16 bits. It describes the loaded rows,
        // so it stays the same when the tile is narrower; the import has to step by the line and
        // not by the width it uploads.
        Tile(0, 0, 2, 16, 0, c.tileWidth, 32, c.cms, c.masks);
        In().ImportTexture(0, 0, false);
        const auto& u = LastUpload();
        EXPECT_EQ(u.width, c.width);
        EXPECT_EQ(u.height, c.height);
        // One texel inside and the last texel of the last row. The second catches a stride error
        // that grows with the row: for a width of 48 it is column 47, with green 15 and blue 1.
        EXPECT_EQ(At(u, 5, 3), (Texel{Expand5(3), Expand5(5), 0, 255}));
        EXPECT_EQ(At(u, c.width - 1, 31),
                  (Texel{Expand5(31), Expand5((c.width - 1) & 31), Expand5((c.width - 1) >> 5), 255}));
    }
}

// Filtering mixes the colours of neighbouring texels, so the hidden colour of a transparent texel
// would tint the edge of an opaque one. The import replaces that colour and leaves alpha at 0.
TEST_F(TextureImport, TransparentTexelsTakeTheirOpaqueNeighboursColourWhenFiltered) {
    const std::vector<std::uint8_t> bytes = {200, 10, 10, 255, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0};
    for (bool bilinear : {true, false}) {
        SCOPED_TRACE(bilinear);
        Bilinear(bilinear);
        Image(bytes.data(), 3, 2);
        Tile(7, 0, 3, 0, 0, 1, 1);
        In().LoadBlock(7, 0, 0, 3, 0x100);
        Tile(0, 0, 3, 1, 0, 2, 2);
        // The second pass imports the same bytes and has to upload again. If the cache ignored the
        // filter, the bled texture from the first pass would serve the unfiltered draw as well.
        In().ImportTexture(0, 0, false);
        const auto& u = LastUpload();
        ASSERT_EQ(u.width, 2);
        ASSERT_EQ(u.height, 2);
        const Texel transparent = bilinear ? Texel{200, 10, 10, 0} : Texel{1, 2, 3, 0};
        EXPECT_EQ(At(u, 0, 0), (Texel{200, 10, 10, 255}));
        EXPECT_EQ(At(u, 1, 0), transparent);
        // Texel (1, 1) touches the opaque one only at a corner, so diagonal neighbours count too.
        EXPECT_EQ(At(u, 1, 1), transparent);
    }
}

TEST_F(TextureImport, EqualBytesAtTwoTmemAddressesShareOneEntry) {
    const auto bytes = Texture64x32();
    Image(bytes.data(), 2, 64);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 255, 0x100); // 512 bytes at TMEM 0
    // TMEM addresses count 8-byte words: 256 is byte 2048, well past the 512 bytes of the first
    // load, so both records stay. Word 256 is also where slot 1 begins, which gives the two tiles
    // different slots.
    Tile(6, 0, 2, 0, 256, 1, 1);
    In().LoadBlock(6, 0, 0, 255, 0x100); // the same bytes at TMEM 256
    Tile(0, 0, 2, 16, 0, 64, 4);
    Tile(1, 0, 2, 16, 256, 64, 4);
    In().ImportTexture(0, 0, false);
    In().ImportTexture(1, 1, false);
    // The cache is keyed on content for these loads, so the second import finds the first entry
    // and only binds texture 1 to unit 1. The number of entries, the uploads and the bound
    // pointers must agree on that.
    EXPECT_EQ(mCapture.CountOf("NewTexture"), 1u);
    EXPECT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_TRUE(mCapture.Logged("SelectTexture 1 1"));
    EXPECT_EQ(In().mApiState.boundTextures[0], In().mApiState.boundTextures[1]);
    EXPECT_EQ(In().mTextureCache.map.size(), 1u);
}

TEST_F(TextureImport, AFullCacheEvictsTheLeastRecentlyUsedAndReusesItsId) {
    std::vector<std::uint8_t> bytes(8);
    // Imports one row whose first four bytes are n, so different numbers are different textures.
    // The load records are dropped first, which leaves the texture cache as the only thing that
    // carries over from one call to the next.
    auto importNumber = [&](std::uint32_t n) {
        std::memcpy(bytes.data(), &n, sizeof n);
        In().mTmemRecords.clear();
        LoadAndImport(0, 2, bytes);
    };
    // Fills the cache to its limit of 1024 entries. Ids are handed out from 1, so number n gets
    // texture n + 1.
    for (std::uint32_t n = 0; n < 1024; ++n) {
        importNumber(n);
    }
    EXPECT_EQ(mCapture.CountOf("NewTexture"), 1024u);
    // Without this hit, number 0 would be the oldest and texture 1 the one evicted. The hit moves
    // it to the recent end and leaves number 1, which holds texture 2, as the next to go.
    importNumber(0); // a hit: texture 1 is now the most recent
    EXPECT_EQ(mCapture.Uploads.size(), 1024u);
    mCapture.Calls.clear();
    // The new entry takes over the id of the evicted one, so the renderer makes no new texture and
    // the cache stays at 1024 entries.
    importNumber(5000);
    EXPECT_EQ(mCapture.CountOf("NewTexture"), 0u);
    EXPECT_TRUE(mCapture.Logged("SelectTexture 0 2")) << "the second texture was the least recently used";
    EXPECT_EQ(In().mTextureCache.map.size(), 1024u);
    mCapture.Calls.clear();
    importNumber(0);
    EXPECT_TRUE(mCapture.Logged("SelectTexture 0 1"));
    // Calls was cleared but Uploads was not: 1024 from the filling and one for number 5000.
    // Importing number 0 added none, so its entry survived the eviction.
    EXPECT_EQ(mCapture.Uploads.size(), 1025u);
}

TEST_F(TextureImport, InvalidationDropsOnlyEntriesOfThatAddressAndResetClearsTheUnits) {
    // The two keys stand for the two ways an entry can be identified: by the address of its pixels
    // or by a hash of its content. Only the first can be found again by address.
    Orro::TextureKey byAddress;
    byAddress.address = 0x123456789;
    Orro::TextureKey byContent;
    byContent.contentHash = 7;
    In().LookupOrCreateTexture(0, byAddress);
    In().LookupOrCreateTexture(1, byContent);
    In().InvalidateTexture(0x123456789);
    // Erasing the entry must also clear the unit that points at it, or the unit would keep a
    // dangling pointer. Unit 1 holds the other entry and is left alone.
    EXPECT_EQ(In().mApiState.boundTextures[0], nullptr);
    EXPECT_NE(In().mApiState.boundTextures[1], nullptr);
    EXPECT_EQ(In().mTextureCache.map.size(), 1u);
    // Zero matches nothing here: the remaining entry is keyed by content and never had an address
    // set, and it must not be dropped for that.
    In().InvalidateTexture(0);
    EXPECT_EQ(In().mTextureCache.map.size(), 1u);

    // G_INVALTEXCACHE 0 empties the cache: the units forget their entries and import again.
    Dp().texturesChanged[0] = Dp().texturesChanged[1] = false;
    DisplayListBuilder list;
    list.Op(0x34, 0, 0).EndDl();
    Run(list);
    EXPECT_TRUE(In().mTextureCache.map.empty());
    EXPECT_EQ(In().mApiState.boundTextures[1], nullptr);
    EXPECT_TRUE(Dp().texturesChanged[0] && Dp().texturesChanged[1]);
    mCapture.Calls.clear();
    // False means that the entry was not in the cache and its texels have to be uploaded. No new
    // renderer texture is made for it, since the ids of the dropped entries are used again.
    EXPECT_FALSE(In().LookupOrCreateTexture(0, byContent));
    EXPECT_EQ(mCapture.CountOf("NewTexture"), 0u);
}

TEST_F(TextureImport, AnEmptySlotFallsBackToTheOtherOne) {
    const auto bytes = Texture64x32();
    LogCapture log;
    // Nothing has been loaded yet, so neither the slot of the tile nor the other one has data. The
    // import must give up with a warning and upload nothing.
    Tile(0, 0, 2, 1, 0, 4, 1);
    In().ImportTexture(0, 0, false);
    EXPECT_TRUE(
        log.HasLine("warning", "ImportTexture: null texture address for tile 0 (both TMEM slots empty)"));
    EXPECT_TRUE(mCapture.Uploads.empty());

    Image(bytes.data(), 2, 4);
    Tile(7, 0, 2, 0, 256, 1, 1);
    In().LoadBlock(7, 0, 0, 3, 0x100);
    // Tile 0 still names TMEM 0, while the load went to word 256 and filled slot 1 only. The
    // import takes its texels from there, and the width of 4 comes from the unchanged tile.
    In().ImportTexture(0, 0, false);
    EXPECT_TRUE(log.HasLine("warning", "ImportTexture: tile 0 TMEM slot 0 empty, falling back to slot 1"));
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(LastUpload().width, 4);
}

TEST_F(TextureImport, ALoadFromAnAddressThatCannotBeReadImportsNothing) {
    LogCapture log;
    // An address in the range of the console, not of this process. The load accepts the command
    // without copying anything, and the problem is reported only when the converter finds no data.
    Image(reinterpret_cast<const void*>(0x80001000ull), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 3, 0x100);
    Tile(0, 0, 2, 1, 0, 4, 1);
    In().ImportTexture(0, 0, false);
    EXPECT_TRUE(mCapture.Uploads.empty());
    EXPECT_TRUE(log.HasLine("error", "ImportTextureRgba16: null texture address for tile 0"));
}

TEST_F(TextureImport, ATextureTooLargeForTheBufferIsNotUploaded) {
    mCapture.MaxTextureSize = 16;
    // The limit must be lowered before this call, because the conversion buffer is sized from it.
    In().AllocatePixelBuffer();
    const auto bytes = Texture64x32();
    LogCapture log;
    Image(bytes.data(), 2, 64);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 2047, 0x100);
    Tile(0, 0, 2, 16, 0, 64, 32);
    // 64 x 32 texels exceed a limit of 16 in both directions. The size has to be checked before
    // the converter writes, or it would run past the end of the buffer.
    In().ImportTexture(0, 0, false);
    EXPECT_TRUE(mCapture.Uploads.empty());
    EXPECT_TRUE(log.HasLine("error", "does not fit the conversion buffer"));
}

TEST_F(TextureImport, AResourceWithFewerPixelsThanTheLoadReadsZeroPastThem) {
    auto texture = MakeTexture("tex/short", Orro::TextureType::RGBA16bpp, 2, 1, {0xF8, 0x01, 0xF8, 0x01});
    // The image claims a width of 32 while the resource holds 2 texels in 4 bytes. The last field
    // of the resource info carries that byte count, which is what bounds the read.
    In().SetTextureImage(0, 2, 32, 0, Orro::TextureResourceInfo{2, 1, 1.0f, 1.0f, texture, 2, 4},
                         texture->ImageData);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 31, 0x100); // 64 bytes from 4
    Tile(0, 0, 2, 8, 0, 32, 1);
    In().ImportTexture(0, 0, false);
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(LastUpload().width, 32);
    EXPECT_EQ(At(LastUpload(), 1, 0), (Texel{255, 0, 0, 255}));
    // The first texel past the data. It reads as zero in its alpha as well, so the part that is
    // not there is transparent and not black.
    EXPECT_EQ(At(LastUpload(), 2, 0), (Texel{0, 0, 0, 0}));
}

TEST_F(TextureImport, RawAndImageResourcesAreUploadedAsTheyAre) {
    std::vector<std::uint8_t> pixels(32);
    std::iota(pixels.begin(), pixels.end(), 1);
    auto raw =
        MakeTexture("tex/raw", Orro::TextureType::RGBA32bpp, 4, 2, pixels, Orro::kTextureFlagLoadAsRaw);
    In().SetTextureImage(0, 3, 4, 1, Orro::TextureResourceInfo{4, 2, 1.0f, 1.0f, raw, 1, 32}, raw->ImageData);
    Tile(7, 0, 3, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 7, 0x100);
    Tile(0, 0, 3, 1, 0, 4, 2);
    // With the raw flag the resource already holds RGBA bytes, so the 32 bytes must arrive
    // unchanged and in order. The ramp from 1 to 32 would show a swapped or skipped byte.
    In().ImportTexture(0, 0, false);
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(LastUpload().width, 4);
    EXPECT_EQ(LastUpload().height, 2);
    EXPECT_EQ(LastUpload().rgba, pixels);

    auto image = MakeTexture("tex/img", Orro::TextureType::RGBA32bpp, 2, 2, std::vector<std::uint8_t>(16, 9),
                             Orro::kTextureFlagLoadAsImage);
    In().SetTextureImage(0, 3, 2, 2, Orro::TextureResourceInfo{2, 2, 1.0f, 1.0f, image, 1, 16},
                         image->ImageData);
    In().LoadBlock(7, 0, 0, 3, 0x100);
    // Tile 0 still says 4 x 2 here, so the uploaded width of 2 shows that an image resource is
    // taken at its own size.
    In().ImportTexture(0, 0, false);
    ASSERT_EQ(mCapture.Uploads.size(), 2u);
    EXPECT_EQ(LastUpload().width, 2);
    EXPECT_EQ(LastUpload().rgba, std::vector<std::uint8_t>(16, 9));
}

TEST_F(TextureImport, RawPixelsOfAnotherLayoutAreCopiedRowByRowWithinTheResource) {
    std::vector<std::uint8_t> pixels(16);
    std::iota(pixels.begin(), pixels.end(), 1);
    // 32 bytes loaded from a resource that holds 16: the rows are cut to what it holds.
    auto raw =
        MakeTexture("tex/raw2", Orro::TextureType::RGBA32bpp, 2, 2, pixels, Orro::kTextureFlagLoadAsRaw);
    // The image is described as 4 texels wide while the resource has rows of 2, so the pixels
    // cannot be handed over as they lie and are copied by rows.
    In().SetTextureImage(0, 3, 4, 1, Orro::TextureResourceInfo{2, 2, 1.0f, 1.0f, raw, 1, 16}, raw->ImageData);
    Tile(7, 0, 3, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 7, 0x100);
    Tile(0, 0, 3, 1, 0, 4, 2);
    In().ImportTexture(0, 0, false);
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(LastUpload().width, 4);
    // A row of 4 texels takes 16 bytes, and the resource holds 16, so one row is left of the two
    // the tile asks for.
    EXPECT_EQ(LastUpload().height, 1);
    EXPECT_EQ(LastUpload().rgba, pixels);
}

TEST_F(TextureImport, AResourceLoadIsNotShadowedByAnOlderLoadAtItsAddress) {
    const std::vector<std::uint8_t> old(8, 0);
    Image(old.data(), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 3, 0x100);
    auto texture = MakeTexture("tex/red", Orro::TextureType::RGBA16bpp, 4, 1,
                               {0xF8, 0x01, 0xF8, 0x01, 0xF8, 0x01, 0xF8, 0x01});
    In().SetTextureImage(0, 2, 4, 0, Orro::TextureResourceInfo{4, 1, 1.0f, 1.0f, texture, 2, 8},
                         texture->ImageData);
    // Pixels of a resource are referenced and get no load record of their own. The load must still
    // clear the older record at this address, or the import would find its zero bytes and upload
    // transparent black.
    In().LoadBlock(7, 0, 0, 3, 0x100);
    Tile(0, 0, 2, 1, 0, 4, 1);
    In().ImportTexture(0, 0, false);
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(At(LastUpload(), 3, 0), (Texel{255, 0, 0, 255}));
}

TEST_F(TextureImport, BlendedTexturesImportTheirMaskAndReplacement) {
    auto texture =
        MakeTexture("tex/blend", Orro::TextureType::RGBA16bpp, 4, 1, std::vector<std::uint8_t>(8, 0));
    static const char kPath[] = "__TESH__tex/blend";
    static const std::uint8_t kMask[4] = {0, 1, 0, 7};
    static const std::uint8_t kReplacement[8] = {0xF8, 0x01, 0xF8, 0x01, 0xF8, 0x01, 0xF8, 0x01};
    static const char kNotAPath[] = "tex/blend";
    LogCapture log;
    DisplayListBuilder list;
    // The command takes two entries: the path, then the mask and the replacement. After the
    // rejected path the second entry has to be consumed too, since the mask address would
    // otherwise run as a command.
    list.Op(0x3F, 0, reinterpret_cast<std::uintptr_t>(kNotAPath))
        .Cmd(reinterpret_cast<std::uintptr_t>(kMask), 0)
        .Op(0x3F, 0, reinterpret_cast<std::uintptr_t>(kPath))
        .Cmd(reinterpret_cast<std::uintptr_t>(kMask), reinterpret_cast<std::uintptr_t>(kReplacement))
        .EndDl();
    Run(list);
    EXPECT_TRUE(log.HasLine("error", "Texture is not a valid TESH resource name"));
    // The entry is stored under the path without its prefix, the same name the texture resource
    // carries.
    ASSERT_EQ(In().mBlendedTextures.count("tex/blend"), 1u);

    In().SetTextureImage(0, 2, 4, 0, Orro::TextureResourceInfo{4, 1, 1.0f, 1.0f, texture, 2, 8},
                         texture->ImageData);
    Tile(7, 0, 2, 0, 0, 1, 1);
    // The load is where the slot learns about the mask and the replacement, so the path has to be
    // registered before it.
    In().LoadBlock(7, 0, 0, 3, 0x100);
    EXPECT_EQ(Dp().tmem[0].blended, 1);
    EXPECT_EQ(Dp().tmem[0].replacementPresent, 1);

    Tile(0, 0, 2, 1, 0, 4, 1);
    In().ImportBlendMask(2, 0);
    ASSERT_EQ(mCapture.Uploads.size(), 1u);
    EXPECT_EQ(LastUpload().width, 4);
    // The mask has one byte per texel: a 1 becomes opaque black and a 0 becomes fully transparent.
    // It goes to unit 2, apart from the texture itself.
    EXPECT_EQ(At(LastUpload(), 1, 0), (Texel{0, 0, 0, 255}));
    EXPECT_EQ(At(LastUpload(), 2, 0), (Texel{0, 0, 0, 0}));
    In().ImportTexture(4, 0, true);
    ASSERT_EQ(mCapture.Uploads.size(), 2u);
    // The original texels are all zero and the replacement is red, so a red texel proves that the
    // replacement was the source.
    EXPECT_EQ(At(LastUpload(), 3, 0), (Texel{255, 0, 0, 255}));

    DisplayListBuilder remove;
    // A zero mask together with a zero replacement removes the registration.
    remove.Op(0x3F, 0, reinterpret_cast<std::uintptr_t>(kPath)).Cmd(0, 0).EndDl();
    Run(remove);
    EXPECT_TRUE(In().mBlendedTextures.empty());
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

// A triangle whose combiner reads texture 0 imports the loaded texels, sizes the texture from its
// tile and sets the sampler: the texture side of triangle assembly.
TEST_F(TextureImport, ATexturedTriangleUploadsItsTexelsAndSetsTheSampler) {
    // 4 x 2 RGBA16 texels: red, green, blue, grey in each row.
    const std::vector<std::uint8_t> texels = {0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F, 0x84, 0x21,
                                              0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F, 0x84, 0x21};
    Image(texels.data(), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 7, 0x800);
    Tile(0, 0, 2, 1, 0, 4, 2, 0);
    Dp().otherModeH = 0x2000; // bilinear
    // The combiner draws texel 0's colour and alpha in both cycles.
    Dp().combineWord = 1ull << 13 | 1ull << 25 | 1ull << 41 | 1ull << 53;
    mCapture.UsedTextures[0] = true;
    mCapture.KeepBatches = true;
    for (int i = 0; i < 3; ++i) {
        Orro::TransformedVertex& v = In().mGeometry->vertices[i];
        v = Orro::TransformedVertex{};
        v.x = i == 1 ? 0.5f : 0.0f;
        v.y = i == 2 ? 0.5f : 0.0f;
        v.w = 1.0f;
        v.edgeX = NAN;
    }
    In().EmitTriangle(0, 1, 2, false);
    In().SubmitVertexBuffer();

    ASSERT_FALSE(mCapture.Uploads.empty());
    const auto& upload = mCapture.Uploads.back();
    EXPECT_EQ(upload.width, 4);
    EXPECT_EQ(upload.height, 2);
    const Texel red = {upload.rgba[0], upload.rgba[1], upload.rgba[2], upload.rgba[3]};
    const Texel grey = {upload.rgba[12], upload.rgba[13], upload.rgba[14], upload.rgba[15]};
    EXPECT_EQ(red, (Texel{255, 0, 0, 255}));
    EXPECT_EQ(grey, (Texel{131, 131, 131, 255})); // 16 of 31
    EXPECT_FALSE(Dp().texturesChanged[0]) << "imported once for the draw";
    ASSERT_NE(In().mApiState.boundTextures[0], nullptr);
    EXPECT_TRUE(In().mApiState.boundTextures[0]->linear) << "the sampler follows the filter";

    const std::size_t uploads = mCapture.Uploads.size();
    In().EmitTriangle(0, 1, 2, false);
    // The flag cleared by the first draw is what prevents the second import; setting a tile or
    // loading new texels raises it again.
    EXPECT_EQ(mCapture.Uploads.size(), uploads) << "an unchanged texture is not imported again";
}

// Slots 0-2 hold a small triangle in the picture's middle.
void UnitTriangleInSlots0To2(Orro::Interpreter& in) {
    for (int i = 0; i < 3; ++i) {
        Orro::TransformedVertex& v = in.mGeometry->vertices[i];
        v = Orro::TransformedVertex{};
        v.x = i == 1 ? 0.5f : 0.0f;
        v.y = i == 2 ? 0.5f : 0.0f;
        v.w = 1.0f;
        v.edgeX = NAN;
    }
}

// The clamp bits of a draw pick the record's program slot: the same combiner drawn with and without
// an S clamp gets two programs, the second asked for with the clamp bit in the second word.
TEST_F(TextureImport, EachSetOfClampBitsOfOneCombinerGetsItsOwnProgram) {
    const std::vector<std::uint8_t> texels(16, 0x55);
    Image(texels.data(), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 7, 0x800);
    Tile(0, 0, 2, 1, 0, 4, 2, 0);
    Dp().combineWord = 1ull << 13 | 1ull << 25 | 1ull << 41 | 1ull << 53;
    mCapture.UsedTextures[0] = true;
    std::vector<Orro::ShaderIdPair> created;
    mCapture.OnCreateShader = [&](const Orro::ShaderIdPair& pair) { created.push_back(pair); };
    UnitTriangleInSlots0To2(In());
    In().EmitTriangle(0, 1, 2, false);
    // Written straight into the tile, so texturesChanged stays down. The program still has to be
    // chosen from the current clamp bits on each draw, and not only when a texture is imported
    // again.
    Dp().tiles[0].cmS = 3; // clamp and mirror: a clamp bit whatever the sizes
    In().EmitTriangle(0, 1, 2, false);
    In().EmitTriangle(0, 1, 2, false);

    ASSERT_EQ(created.size(), 2u) << "one program per set of clamp bits, each built once";
    EXPECT_EQ(created[0].id0, created[1].id0);
    EXPECT_EQ(created[1].id1, created[0].id1 | 1ull << Orro::kFeatureClampShift);
    // Both programs live in one combiner record, at index 0 without the clamp bit and at index 1
    // with it. The third triangle found the second program there, which is why only two were
    // created.
    ASSERT_EQ(In().mCombiners.size(), 1u);
    const Orro::CombinerRecord& record = In().mCombiners.begin()->second;
    EXPECT_NE(record.programs[0], nullptr);
    EXPECT_NE(record.programs[1], nullptr);
    EXPECT_NE(record.programs[0], record.programs[1]);
}

// The draw log describes each distinct draw once a frame, the floor draws with their tile-1 region,
// and what texture 1 reads.
TEST_F(TextureImport, TheDrawLogDescribesEachDistinctDrawOncePerFrame) {
    const std::vector<std::uint8_t> texels(32, 0xAB);
    Image(texels.data(), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 15, 0x800);
    Tile(0, 0, 2, 1, 0, 4, 2, 0);
    Tile(1, 0, 2, 1, 0, 4, 2, 0);
    // A two-cycle draw: texel 1 x shade, then combined x primitive.
    Dp().otherModeH = 1u << 20;
    const std::uint64_t cycle0 = 2 | 15 << 4 | 4 << 8 | 7 << 13 | 2 << 16 | 7 << 19 | 4 << 22 | 7 << 25;
    const std::uint64_t cycle1 = 0 | 15 << 4 | 3 << 8 | 7 << 13 | 0 << 16 | 7 << 19 | 3 << 22 | 7 << 25;
    // The second cycle sits 28 bits above the first. Only the first one reads a texture, and it is
    // texture 1, which is what makes the log describe tile 1.
    const std::uint64_t texel1 = cycle0 | cycle1 << 28;
    mCapture.UsedTextures[0] = true;
    UnitTriangleInSlots0To2(In());
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };

    Dp().combineWord = texel1;
    Orro::SetFrameDrawLog(true);
    testing::internal::CaptureStderr();
    In().EmitTriangle(0, 1, 2, false);
    In().EmitTriangle(0, 1, 2, false);
    // Stands for the start of a new frame: the log remembers what it has printed per frame, so the
    // same draw is described again.
    ++In().mFramesStarted;
    In().EmitTriangle(0, 1, 2, false);
    Dp().combineWord = 0x1FFE3507FF8CF1ull;
    In().EmitTriangle(0, 1, 2, false);
    std::string err = testing::internal::GetCapturedStderr();
    // Four draws give three lines: the second repeats the first within a frame, the third is in a
    // new frame and the fourth has another combine word. The fourth adds a FLOOR line but no
    // further line for texture 1, which leaves two of those.
    EXPECT_EQ(count(err, "[draw] cc="), 3u) << err;
    EXPECT_EQ(count(err, "[tex1] cc="), 2u) << "once per frame for one region and combine word\n" << err;
    EXPECT_NE(err.find("        tile1 tmem=0 region: yes start=0 len=32 raw="), std::string::npos) << err;
    EXPECT_NE(err.find("          region bytes: ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(count(err, "[seq] FLOOR draw cc=1ffe3507ff8cf1 tile1 tmem=0 fmt=0 siz=2 line=8 region=yes start=0 "
                         "len=32 raw="),
              1u)
        << err;

    // Off, the draw log prints nothing.
    Orro::SetFrameDrawLog(false);
    testing::internal::CaptureStderr();
    In().EmitTriangle(0, 1, 2, false);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("[draw]"), std::string::npos) << err;
}

// A texture image taken from damaged data may hold a value no process can have mapped: the draw
// goes on without reading it.
TEST_F(TextureImport, AnImageAddressPastTheUserAddressSpaceIsNeverRead) {
    Image(reinterpret_cast<const void*>(std::uintptr_t{0xA99C938675685F52ull}), 2, 4);
    Tile(7, 0, 2, 0, 0, 1, 1);
    In().LoadBlock(7, 0, 0, 7, 0x800);
    Tile(0, 0, 2, 1, 0, 4, 2, 0);
    Dp().combineWord = 1ull << 13 | 1ull << 25 | 1ull << 41 | 1ull << 53;
    mCapture.UsedTextures[0] = true;
    UnitTriangleInSlots0To2(In());
    // Reading through the address would crash the process, so coming back from the draw is already
    // part of the check.
    In().EmitTriangle(0, 1, 2, false);
    In().SubmitVertexBuffer();
    EXPECT_FALSE(Dp().texturesChanged[0]) << "the draw went on";
}

} // namespace
} // namespace KorvaneTest
