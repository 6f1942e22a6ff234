// The character set and the fonts read from a synthetic cartridge image, their lifetime on the
// heap, and a UI layout prepared and drawn over an asset set with its messages and images.

#include "../DisplayListReader.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"
#include "../LoaderFixture.h"

#include "game/graphics/AssetSet.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The two blocks touch: 0x437670 plus the 0xE0 bytes of Charset() is 0x437750, so a longer
// character set would run into the font archive.
constexpr std::uint32_t kCharsetRom = 0x437670, kFontRom = 0x437750, kFontRomEnd = 0x446E30;
// Goes into the character set as its glyph count and sets the layout of Font(), so both sides have
// to use the same value.
constexpr std::uint32_t kGlyphs = 8;
// Word indices into the asset table; the constructor multiplies them by 4 to get byte offsets.
constexpr std::uint32_t kTextImages = 1, kTextMessages = 2;

Bytes Charset() {
    Bytes h(0xE0, 0);
    h[0] = 1; // single-byte
    h[3] = kGlyphs;
    // Start of the character table, counted from the first byte of the header. Entries are indexed
    // by code less 0x20, so 'A' (0x41) sits at 16 + 33 = 49 and 'C' at 51. Codes without an entry
    // stay on glyph 0.
    h[7] = 16;
    h[16 + 'A' - 0x20] = 1;
    h[16 + 'C' - 0x20] = 2;
    return h;
}

// An entry is one width byte per glyph followed by nine cells of width * height bytes: eight
// glyphs and one extra cell for the blend block. For 16 by 10 that is 8 + 9 * 160 = 1448 bytes.
// Because the cells hold a single fill value, one texel is enough to tell which font was loaded.
Bytes Font(std::uint32_t width, std::uint32_t height, std::uint8_t fill) {
    Bytes e(kGlyphs + (kGlyphs + 1) * width * height, fill);
    for (std::uint32_t g = 0; g < kGlyphs; ++g) {
        e[g] = 8;
    }
    // Must come after the loop, which sets this byte to 8. The value is far from the other widths
    // and wider than the 16-texel cell, so a measured result shows that this byte was used and not
    // the cell size.
    e[2] = 42; // 'C'
    return e;
}

class TextLoading : public LoaderTest {
  protected:
    TextLoading() {
        mRom.Put(kCharsetRom, Charset());
        // The entry's position matches the font's bit: the first entry is font 1, the second font
        // 2. The four empty entries stand for fonts that have no data here.
        mRom.Put(kFontRom, ArchiveFile({Font(16, 10, 0x31), Font(16, 12, 0x32), {}, {}, {}, {}}, 0));
        mRom.Put(kFontRomEnd, Bytes(16, 0));
        PutBe32(mTable, 4 * kTextMessages,
                mRom.Add(SparseArchive(12, {{9, MessageTableFile({"C", "A"})}}, MessageTableFile({"x"}))));
        PutBe32(
            mTable, 4 * kTextImages,
            mRom.Add(SparseArchive(5, {{3, ImageGroupFile({MakeImage(4, 4, 0, 2), MakeImage(8, 2, 2, 1)})}},
                                   ImageGroupFile({}))));
        // Written once both archive addresses returned by mRom.Add are in the table.
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    }
    // This body runs before the LoaderTest part and the members are destroyed, so the modules are
    // reset while the fixture still exists. The display list globals are cleared too, because the
    // layout test leaves them pointing at its own buffers.
    ~TextLoading() override {
        Text_ResetForTests();
        UiNode_ResetForTests();
        Assets_ResetForTests();
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    // The default initialiser runs before the constructor body, which can therefore write its two
    // words into a table of full size.
    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
};

TEST_F(TextLoading, CharsetAndFontsComeFromTheCartridgeAndGoWithTheirRegion) {
    // A failing ASSERT returns from this lambda only, so everything that depends on it has to stay
    // inside the lambda.
    RunOnGameThread([&] {
        // Baseline for both the release of the header and the end of the region, so it has to be
        // read before anything is loaded.
        const std::int32_t free = Heap_GetFreeBytes();
        const auto* header = static_cast<const std::uint8_t*>(Text_LoadCharset());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header[0], 1);
        EXPECT_EQ(Heap_GetFreeBytes(), free) << "the header is released at once";
        EXPECT_EQ(Charset_GlyphIndex('C'), 2u);
        EXPECT_EQ(Charset_GlyphCount(), kGlyphs);

        // The handheld emulator takes its two fonts straight from the archive.
        AssetArchive* archive = FontArchive_Open();
        ASSERT_NE(archive, nullptr);
        const auto* font2 = static_cast<const std::uint8_t*>(FontArchive_LoadFont(archive, 2));
        ASSERT_NE(font2, nullptr);
        // The first byte after the eight widths is the first texel. 0x32 is the fill of the second
        // entry, so font 2 was fetched and not its neighbour.
        EXPECT_EQ(font2[kGlyphs], 0x32);
        AssetArchive_Close(archive);

        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        // The mask and the font ids share their bits: 0x3 asks for ids 1 and 2, which is why the
        // id checked as not loaded below is 4 and not 3.
        TextState* state = Text_Init(0x3, 0);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->flags, TEXT_FLAG_CLIPPED);
        EXPECT_EQ(state->defaultFont, 1) << "the smallest flag ends as the default";
        EXPECT_EQ(Text_IsFontLoaded(1), 1);
        EXPECT_EQ(Text_IsFontLoaded(2), 1);
        EXPECT_EQ(Text_IsFontLoaded(4), 0);
        EXPECT_EQ(Text_GetCurrentFontHeight(2), 12);
        // Width byte 42 plus spacing 0, less the 2 pixels that font 2 pulls back in single-byte
        // mode, gives 40.
        EXPECT_EQ(Text_Measure(2, 0, "C"), 42 - 2);
        // No Text_Free is called here: ending the region must by itself clear the state pointer
        // and the font records, or later calls would follow pointers into released memory.
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        EXPECT_EQ(Text_GetState(), nullptr);
        EXPECT_EQ(Text_IsFontLoaded(1), 0);
        EXPECT_EQ(Text_IsFontLoaded(2), 0);
        EXPECT_EQ(Heap_GetFreeBytes(), free);
    });
}

// Text_Free gives back the text's own blocks, and only those: an image group loaded after
// Text_Init stays loaded (its blocks then go with the region), and the text holds nothing of its
// state or fonts afterwards.
TEST_F(TextLoading, FreeingTheTextLeavesWhatWasLoadedAfterIt) {
    RunOnGameThread([&] {
        Text_LoadCharset();
        RomAssetTable_Load();
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        ASSERT_NE(Assets_Init(ASSETS_IMAGES), nullptr);
        // Read after Assets_Init, so the comparison covers the text's blocks and not those of the
        // asset set.
        const std::int32_t free = Heap_GetFreeBytes();
        ASSERT_NE(Text_Init(0x3, 0), nullptr);
        Text_Free();
        EXPECT_EQ(Heap_GetFreeBytes(), free) << "the state and its fonts given back";

        ASSERT_NE(Text_Init(0x3, 0), nullptr);
        // Loaded between Text_Init and Text_Free on purpose, so that the text's blocks are no
        // longer the newest on the heap when they are given back.
        ASSERT_EQ(Image_LoadGroup(3), 1);
        const ImageRecord* image = Image_Get(3, 0);
        ASSERT_NE(image, nullptr);
        Text_Free();
        // Compares the address, not just for null: the record must neither be released nor move.
        EXPECT_EQ(Image_Get(3, 0), image) << "the image group loaded after the text";
        EXPECT_EQ(Text_GetState(), nullptr);
        EXPECT_EQ(Text_IsFontLoaded(1), 0);
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        EXPECT_EQ(Image_Get(3, 0), nullptr) << "gone with the region";
    });
}

// Big-endian layout commands.
void Be16(Bytes& b, std::size_t at, std::uint16_t v) {
    PutBe16(b, at, v);
}

Bytes TextCommand(std::int16_t x, std::uint8_t align, std::uint16_t index) {
    Bytes c(36, 0);
    Be16(c, 0, 19);
    PutBe32(c, 4, UI_NAME('T', 'E', 'X', 'T'));
    // The cast keeps the two's complement bits, so a negative x survives the trip through an
    // unsigned halfword.
    Be16(c, 8, static_cast<std::uint16_t>(x));
    Be16(c, 10, 30);
    PutBe32(c, 16, 1); // font number 1: id 1
    PutBe32(c, 20, 0xFFFFFFFFu);
    PutBe32(c, 24, 0xFFFFFFFFu);
    c[28] = align;
    // Message group 9 is the one entry filled in the fixture's message archive; index 0 is "C" and
    // index 1 is "A".
    Be16(c, 32, 9);
    Be16(c, 34, index);
    return c;
}

Bytes ImageCommand(std::uint16_t group, std::uint16_t index) {
    Bytes c(24, 0);
    Be16(c, 0, 18);
    PutBe32(c, 4, UI_NAME('P', 'I', 'C', 'T'));
    Be16(c, 8, 200);
    Be16(c, 10, 100);
    Be16(c, 16, group);
    Be16(c, 18, index);
    return c;
}

// Children start at offset 20, behind the 16-byte root command and one more word, and follow each
// other without padding in the order given. Four zero bytes come after the last child. The drawing
// test relies on that order when it reads positions by index.
Bytes Layout(const std::vector<Bytes>& children) {
    Bytes l(16, 0);
    Be16(l, 0, 15);
    l.resize(20, 0);
    Be16(l, 16, 1);
    for (const Bytes& c : children) {
        l.insert(l.end(), c.begin(), c.end());
    }
    l.resize(l.size() + 4, 0);
    return l;
}

TEST_F(TextLoading, TextNodesAlignByTheirMeasuredWidth) {
    RunOnGameThread([&] {
        RomAssetTable_Load();
        Text_LoadCharset();
        ASSERT_NE(Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES), nullptr);
        const Bytes layout = Layout(
            {TextCommand(100, 0, 0), TextCommand(100, 1, 0), TextCommand(100, 2, 0), ImageCommand(3, 1)});
        // Preparing gathers the font bits the text nodes need. All three use font 1, so the mask
        // ends as 1, and it is this mask that Text_Init loads from below; preparing therefore
        // comes first.
        std::uint32_t mask = 0;
        EXPECT_EQ(UiLayout_Prepare(layout.data(), &mask), 1);
        EXPECT_EQ(mask, 1u);
        // The image archive has five entries, so group 7 does not exist and preparing has to
        // report failure. The null mask shows that a caller may leave it out.
        const Bytes missing = Layout({ImageCommand(7, 0)});
        EXPECT_EQ(UiLayout_Prepare(missing.data(), nullptr), 0);

        ASSERT_NE(Text_Init(static_cast<std::int32_t>(mask), 0), nullptr);
        // Holds the Arena itself at its start and the nodes behind it, so it must outlive root and
        // must not be resized.
        std::vector<std::uint8_t> arenaBuffer(2048);
        Arena_Init(arenaBuffer.data(), static_cast<std::uint32_t>(arenaBuffer.size()));
        UiNode* root = UiNode_BuildTree(reinterpret_cast<Arena*>(arenaBuffer.data()), layout.data());
        ASSERT_NE(root, nullptr);

        Gfx_CreateDynamicBuffers(0x4000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // Taken after the render target is set, so the walk covers only what UiNode_Draw writes.
        DisplayCommand* mark = gDlCursor;
        UiNode_Draw(root);
        std::vector<int> lefts;
        bool combiner = false, palette = false;
        for (const DisplayCommand& c : DisplayListReader::Run(mark, gDlCursor)) {
            if ((c.w0 >> 24) == 0xE4) {
                // The rectangle's left edge is in quarter pixels from bit 12 up, so shifting by 14
                // leaves whole pixels.
                lefts.push_back(static_cast<int>((c.w1 >> 14) & 0x3FF));
            }
            combiner = combiner || c == DisplayCommand{0xFC119623u, 0xFF2FFFFFu};
            palette = palette || c == DisplayCommand{0xE3001001u, 0x8000u};
        }
        // "C" measures 41: centred at 100 it starts at 80 (its pen one pixel left of that), then
        // right-aligned and left-aligned; then the image's strip.
        ASSERT_EQ(lefts.size(), 4u);
        // The layout's align byte is not numbered like the argument of Text_PrintAligned: here 0
        // centres, 1 aligns right and 2 aligns left. Centred: 100 - 41 / 2 = 80, less one for the
        // pen.
        EXPECT_EQ(lefts[0], 79);
        // Right-aligned: 100 - 41 = 59, less one. The 41 is the width byte 42 less the single
        // pixel that font 1 pulls back.
        EXPECT_EQ(lefts[1], 58);
        EXPECT_EQ(lefts[2], 99);
        EXPECT_EQ(lefts[3], 200);
        EXPECT_TRUE(combiner);
        EXPECT_TRUE(palette) << "the image is colour-indexed";
    });
}

} // namespace
} // namespace KorvaneTest
