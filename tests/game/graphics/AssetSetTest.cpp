// The asset set over a synthetic cartridge image: resident and loaded message groups, translations,
// the set's and its entries' lifetime on the heap, image groups converted once, pictures read from
// the ROM, model-bank values, the bitmap font and the menu cursor and highlight.

#include "game/graphics/AssetSet.h"
#include "game/graphics/BitmapFont.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "../DisplayListReader.h"
#include "../LoaderFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Each number is an asset's index in the ROM asset table, whose words hold the archives' ROM
// addresses.
constexpr std::uint32_t kImages = 1, kMessages = 2, kEntry8 = 8, kModelBanks = 12, kPictures = 15;

// The pixels of a 64 x 64 picture at two bytes each: 64 * 64 * 2 = 8192.
const Bytes kPicturePixels = Pattern(8192, 3);

// Builds a cartridge image with five archives and runs test bodies against it on the game thread.
// A body creates the asset set it needs itself, because several tests first check what happens
// without one. Drawing tests also call OpenList, then read back what was drawn with Drawn.
class AssetSets : public LoaderTest {
  protected:
    AssetSets() {
        const Bytes filler = MessageTableFile({"filler"});
        // The archive has 70 entries, so 69 is the last valid group. Groups not listed hold the
        // filler table, and loading one of them would succeed.
        Put(kMessages, SparseArchive(70,
                                     {{0, MessageTableFile({"Zero", "One #02"})},
                                      {65, MessageTableFile({"Box", "Box #02"})},
                                      {5, MessageTableFile({"Five", "#03 of #12"})},
                                      {6, TableReadingPastItself()}},
                                     filler));
        // The second argument of group 1 sets bits above the low 20 of its offsets, which a lookup
        // has to mask off. Groups not listed contain no images.
        Put(kImages, SparseArchive(240,
                                   {{1, ImageGroupFile({MakeImage(4, 2, 0, 2), MakeImage(4, 2, 2, 1), MakeImage(4, 2, 4, 0)},
                                                       0xABC00000u)},
                                    {3, ImagesOutsideTheirGroup()},
                                    {27, ImageGroupFile({MakeImage(64, 15, 0, 2)})},
                                    {121, ImageGroupFile({MakeImage(16, 16, 0, 2)})},
                                    {122, ImageGroupFile({MakeImage(8, 8, 0, 2)})},
                                    {239, ImageGroupFile({MakeImage(96, 10, 3, 1)})}},
                                   ImageGroupFile({})));
        SyntheticImage picture = MakeImage(64, 64, 0, 2);
        picture.pixels = kPicturePixels;
        Put(kPictures, ArchiveFile({ImageGroupFile({MakeImage(4, 4, 0, 2), picture})}, 0));
        Put(kEntry8, ArchiveFile({Pattern(40), Pattern(24, 9)}, 0));
        Put(kModelBanks, ArchiveFile({ModelBlob()}, 7));
        // The table goes in last, after each Put has written its archive's address into it.
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
    }
    // The bodies change process-wide state, which would otherwise carry over into the next test.
    // The applications they install are locals of the test, so the pointer is cleared here as
    // well.
    ~AssetSets() override {
        Assets_ResetForTests();
        Menu_ResetForTests();
        Screen_ResetForTests();
        Game_InstallApplication(nullptr);
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
        gBitmapFontCellWidths[0] = 0;
        gBitmapFontChars[0] = nullptr;
    }

    // The address goes in as a big-endian word at four times the asset number: asset 12 fills
    // bytes 48 to 51.
    void Put(std::uint32_t asset, const Bytes& archive) { PutBe32(mTable, 4 * asset, mRom.Add(archive)); }

    // A count far past its offsets, a text, and an offset past the table's block.
    static Bytes TableReadingPastItself() {
        // The huge count lets any positive index through a check against the count alone, so only
        // a check against the block's size can refuse it. Index 0 has offset 12, the text; index 1
        // has 0x10000, far beyond this small table.
        Bytes table;
        PutBe32(table, 0, 0x7FFFFFFFu);
        PutBe32(table, 4, 12);
        PutBe32(table, 8, 0x10000);
        PutText(table, 12, "ok");
        table.push_back(0);
        return table;
    }

    // One offset beyond the group, one image whose pixels would run past it.
    static Bytes ImagesOutsideTheirGroup() {
        // 0xFFFF0 fits in 20 bits, so masking does not bring it back into the group. The second
        // offset, 24, has its record at 16: 100 x 100 at four bits a pixel needs 5000 bytes, while
        // only 40 - 24 = 16 follow.
        Bytes group;
        PutBe32(group, 0, 2);
        PutBe32(group, 4, 0xFFFF0);
        PutBe32(group, 8, 24);
        PutBe16(group, 16, 100);
        PutBe16(group, 18, 100);
        group.resize(40);
        return group;
    }

    // A data fragment for slot 3 whose code hands out its control block at 0x100; the block's word
    // 8 names the root table at 0x200.
    static Bytes ModelBlob() {
        // Slot 3 corresponds to addresses from 0x81300000, so 0x81300100 means offset 0x100 in
        // this block. The single zero word at 0x300 leaves nothing to relocate.
        OverlayBlockSpec spec;
        spec.jumpSlot = 3;
        spec.imageSize = 0x300;
        spec.sizeInMemory = 0x340;
        spec.relocationOffset = 0x300;
        spec.dataFragment = true;
        Bytes blob = OverlayBlock(spec);
        blob.resize(0x304);
        PutBe32(blob, 0x300, 0);
        // The code loads 0x81300100 into register 2, the MIPS return value, and returns; the Nop
        // fills the delay slot of the jump.
        const std::uint32_t code[] = {Insn::Lui(2, 0x8130), Insn::Ori(2, 2, 0x0100), Insn::Jr(31), Insn::Nop()};
        for (std::size_t i = 0; i < 4; ++i) {
            PutBe32(blob, 0x40 + 4 * i, code[i]);
        }
        PutBe32(blob, 0x108, 0x81300200u);
        PutBe32(blob, 0x200, 0x06001234u);
        PutBe32(blob, 0x204, 0x06005678u);
        return blob;
    }

    // The ROM asset table is loaded before the body, since archives are found through its
    // addresses.
    void Run(const std::function<void()>& body) {
        RunOnGameThread([&] {
            RomAssetTable_Load();
            body();
        });
    }

    // A display list on the heap with a 320 x 240 render target.
    void OpenList() {
        // The mark is taken after the render target is set, so the setup commands do not show up
        // in the first Drawn.
        Gfx_CreateDynamicBuffers(0x4000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mMark = gDlCursor;
    }
    // Returns the commands added since the last call and moves the mark on, so each call also
    // discards what it returned. A test that wants to look at the same drawing twice must keep the
    // list.
    std::vector<DisplayCommand> Drawn() {
        const auto list = DisplayListReader::Run(mMark, gDlCursor);
        mMark = gDlCursor;
        return list;
    }
    // The operation code is the top byte of a command's first word.
    static std::vector<DisplayCommand> OfOp(const std::vector<DisplayCommand>& list, std::uint32_t op) {
        std::vector<DisplayCommand> out;
        for (const DisplayCommand& c : list) {
            if ((c.w0 >> 24) == op) {
                out.push_back(c);
            }
        }
        return out;
    }
    // A rectangle's left edge is in bits 12 to 23 of the second word, in quarter pixels. Shifting
    // by 14 drops the two fraction bits: 83 pixels are stored as 332 and come back as 83.
    static int LeftOf(const DisplayCommand& rect) { return static_cast<int>((rect.w1 >> 14) & 0x3FF); }

    // Words no Put has written stay zero, which is how an asset comes to have no archive.
    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
};

// Makes a missing text comparable, since building a std::string from a null pointer is undefined.
std::string Text(const char* text) {
    return text != nullptr ? text : "(null)";
}

TEST_F(AssetSets, ResidentGroupsWorkWithoutASetAndOtherGroupsLoadIntoIt) {
    Run([&] {
        Message_LoadResident();
        EXPECT_EQ(Assets_Get(), nullptr);
        EXPECT_EQ(Text(Message_Get(0, 1)), "One #02");
        EXPECT_EQ(Text(Message_Get(65, 0)), "Box");
        EXPECT_EQ(Message_Get(5, 0), nullptr) << "no set";
        EXPECT_EQ(Message_Get(0, 2), nullptr);
        EXPECT_EQ(Message_Get(0, -1), nullptr);
        EXPECT_EQ(Message_Get(-1, 0), nullptr);
        char buffer[32];
        EXPECT_EQ(Message_Expand(buffer, sizeof buffer, 65, 1), buffer);
        EXPECT_EQ(std::string(buffer), "Box ") << "without a set the placeholder is empty";
        // With no buffer to expand into, the stored text comes back with its placeholder still in
        // it.
        EXPECT_EQ(Text(Message_Expand(nullptr, 0, 65, 1)), "Box #02");
        EXPECT_EQ(Message_Expand(buffer, sizeof buffer, 65, 9), nullptr);

        ASSERT_NE(Assets_Init(ASSETS_MESSAGES), nullptr);
        // Drops the reads made so far, so that the check below sees only those of the two group
        // loads.
        TakeRomReads();
        EXPECT_EQ(Message_LoadGroup(0), 1);
        EXPECT_EQ(Message_LoadGroup(65), 1);
        EXPECT_TRUE(TakeRomReads().empty()) << "the resident copies are the set's groups 0 and 65";
        EXPECT_EQ(Message_Get(5, 0), nullptr) << "not loaded";
        EXPECT_EQ(Message_LoadGroup(5), 1);
        EXPECT_EQ(Text(Message_Get(5, 0)), "Five");
        // The format has to be in place before the number is set. Argument 3 then becomes "7" and
        // replaces #03, and argument 12 replaces #12.
        std::strcpy(gMessageNumberFormat, "%d");
        EXPECT_EQ(Message_SetArgNumber(3, 7), 1);
        EXPECT_EQ(Message_SetArgString(12, "AB"), 1);
        EXPECT_EQ(Text(Message_ExpandInto(buffer, sizeof buffer, 5, 1)), "7 of AB");
        EXPECT_EQ(Message_LoadGroup(70), 0) << "past the archive";

        // The zero result tells that nothing was freed, unlike the 1 for group 5, which was loaded
        // into the set.
        EXPECT_EQ(Message_FreeGroup(0), 0);
        EXPECT_EQ(Text(Message_Get(0, 0)), "Zero") << "resident groups stay";
        EXPECT_EQ(Message_FreeGroup(5), 1);
        EXPECT_EQ(Message_Get(5, 0), nullptr);
        EXPECT_EQ(Message_FreeGroup(5), 0);
    });
}

TEST_F(AssetSets, ATextIsHandedOutOnlyFromInsideItsTable) {
    Run([&] {
        Assets_Init(ASSETS_MESSAGES);
        ASSERT_EQ(Message_LoadGroup(6), 1);
        EXPECT_EQ(Text(Message_Get(6, 0)), "ok");
        EXPECT_EQ(Message_Get(6, 1), nullptr) << "an offset past the block";
        // The offset word for this index would be at byte 4 + 4 * 100000 = 400004, so reading the
        // offset itself must be refused, not just following it.
        EXPECT_EQ(Message_Get(6, 100000), nullptr) << "an offset word past the block";
    });
}

// The application's texts and groups come before the game's.
const char* PortText(std::int32_t group, std::int32_t index) {
    // Group 331 is beyond the 70 entries of the message archive, so whatever is found under it can
    // only come from the application.
    return group == 331 && index == 2 ? "port text" : nullptr;
}
std::int32_t PortGroupSize(std::int32_t group) {
    return group == 331 ? 40 : 0;
}

TEST_F(AssetSets, TheApplicationsTextsComeFirst) {
    GameApplication application{};
    application.Enh_GetMentorText = PortText;
    application.Enh_GetPortMessageGroupSize = PortGroupSize;
    Game_InstallApplication(&application);
    Run([&] {
        EXPECT_EQ(Text(Message_Get(331, 2)), "port text") << "even without a set";
        Assets_Init(ASSETS_MESSAGES);
        EXPECT_EQ(Message_LoadGroup(331), 1);
        // For a group of the application the result is its size, 40, and not the 1 of a freed game
        // group.
        EXPECT_EQ(Message_FreeGroup(331), 40);
        EXPECT_EQ(Message_Get(331, 3), nullptr);
    });
}

struct TranslationCall {
    std::uint32_t group;
    std::uint32_t capacity;
    std::uint32_t block;
    bool operator==(const TranslationCall&) const = default;
};
// Kept at file level because the application's hook is a plain function pointer and cannot carry a
// test's locals.
std::vector<TranslationCall> sTranslations;

// Copies a translation of group 5 when it fits, as the languages do; refuses every other group.
std::int32_t CopyTranslation(std::uint32_t group, void* table, std::uint32_t capacity) {
    // Recorded before the refusal below, so groups that are offered but not translated are counted
    // too. The heap's own block size is noted beside the capacity to compare the two.
    sTranslations.push_back({group, capacity, Heap_GetBlockSize(table)});
    const Bytes translated = MessageTableFile({"Cinq"});
    // Refusing leaves the table as it was, which is why group 0 still reads "Zero" afterwards.
    if (group != 5 || translated.size() > capacity) {
        return 0;
    }
    std::memcpy(table, translated.data(), translated.size());
    return 1;
}

TEST_F(AssetSets, TranslationsAreOfferedEachLoadedGroupWithItsBlocksSize) {
    // The list outlives a single test run, so calls from an earlier one are dropped.
    sTranslations.clear();
    GameApplication application{};
    application.Lang_CopyTranslatedGroup = CopyTranslation;
    Game_InstallApplication(&application);
    Run([&] {
        Message_LoadResident();
        Assets_Init(ASSETS_MESSAGES);
        Message_LoadGroup(5);
        Message_ApplyTranslations();
        EXPECT_EQ(Text(Message_Get(5, 0)), "Cinq");
        EXPECT_EQ(Text(Message_Get(0, 0)), "Zero");
    });
    ASSERT_EQ(sTranslations.size(), 3u) << "65, 0 and 5, the resident ones once";
    const std::uint32_t groups[] = {65, 0, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sTranslations[i].group, groups[i]);
        EXPECT_EQ(sTranslations[i].capacity, sTranslations[i].block);
        EXPECT_GT(sTranslations[i].capacity, 0u);
    }
}

TEST_F(AssetSets, TheSetGoesWithItsHeapRegionAndEntriesForgetTheirHandles) {
    Run([&] {
        // Measured before the outer region opens; closing that region must bring the heap back to
        // exactly this figure.
        const std::int32_t before = Heap_GetFreeBytes();
        Heap_PushTag(GAME_TAG('M', 'O', 'D', 'E'));
        AssetSet* set = Assets_Init(ASSETS_IMAGES | ASSETS_MESSAGES);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(Assets_Init(ASSETS_PICTURES), set) << "the current set, whatever the flags";
        EXPECT_EQ(Assets_GetArchive(ASSET_ARCHIVE_PICTURES), nullptr);
        EXPECT_NE(Assets_GetArchive(ASSET_ARCHIVE_IMAGES), nullptr);
        EXPECT_EQ(Assets_GetArchive(10), nullptr);

        // The group is loaded inside a nested region while the set belongs to the outer one.
        // Closing the inner region frees the group's block but not the set, whose entry must then
        // stop handing it out.
        Heap_PushTag(GAME_TAG('S', 'U', 'B', '0'));
        ASSERT_EQ(Image_LoadGroup(1), 1);
        EXPECT_EQ(Image_GetWidth(Image_Get(1, 0)), 4);
        Heap_PopTag(GAME_TAG('S', 'U', 'B', '0'));
        EXPECT_EQ(Assets_Get(), set);
        EXPECT_EQ(ArchiveEntry_GetLoaded(Assets_GetArchive(ASSET_ARCHIVE_IMAGES), 1), nullptr);
        EXPECT_EQ(Image_Get(1, 0), nullptr);

        TakeRomReads();
        ASSERT_EQ(Image_LoadGroup(1), 1);
        EXPECT_FALSE(TakeRomReads().empty()) << "loaded again";
        // The new copy comes from the ROM in console order. If the group still counted as
        // converted, a little-endian host would read the width 0x0004 as 0x0400, which is 1024.
        EXPECT_EQ(Image_GetWidth(Image_Get(1, 0)), 4) << "and converted again";

        Heap_PopTag(GAME_TAG('M', 'O', 'D', 'E'));
        EXPECT_EQ(Assets_Get(), nullptr);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_EQ(Image_Get(1, 0), nullptr);
        EXPECT_EQ(Image_LoadGroup(1), 0) << "no set";
    });
}

TEST_F(AssetSets, ImageGroupsConvertOnceAndDescribeTheirImages) {
    Run([&] {
        Assets_Init(ASSETS_IMAGES);
        ASSERT_EQ(Image_LoadGroup(1), 1);
        // Drops the reads of the first load. The second must find the group already present, and
        // must not swap its records again, which would undo the conversion.
        TakeRomReads();
        ASSERT_EQ(Image_LoadGroup(1), 1);
        EXPECT_TRUE(TakeRomReads().empty());
        const SyntheticImage rgba = MakeImage(4, 2, 0, 2), ci = MakeImage(4, 2, 2, 1), i4 = MakeImage(4, 2, 4, 0);
        struct Case {
            const SyntheticImage& image;
            std::uint32_t pixelBytes;
        };
        // Four by two pixels take 4 * 2 * 2 = 16 bytes at 16 bits, 8 at 8 bits and 4 at 4 bits.
        const Case cases[] = {{rgba, 16}, {ci, 8}, {i4, 4}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const ImageRecord* record = Image_Get(1, i);
            ASSERT_NE(record, nullptr) << "offsets keep their low 20 bits";
            EXPECT_EQ(Image_GetWidth(record), 4) << "in host order, once";
            EXPECT_EQ(Image_GetHeight(record), 2);
            EXPECT_EQ(Image_GetFormat(record), cases[i].image.format);
            EXPECT_EQ(Image_GetBitSize(record), cases[i].image.bitSize);
            EXPECT_EQ(record->unused, 0x1234);
            EXPECT_EQ(Image_GetPixelBytes(record), cases[i].pixelBytes);
            const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(record));
            EXPECT_EQ(Bytes(pixels, pixels + cases[i].pixelBytes), cases[i].image.pixels);
            const auto* palette = static_cast<const std::uint8_t*>(Image_GetPalette(record));
            if (cases[i].image.palette.empty()) {
                EXPECT_EQ(palette, nullptr);
            } else {
                // The palette does not follow the pixels directly: after the 8 bytes of pixels
                // come 8 more, then 512 bytes for 256 two-byte colours.
                ASSERT_EQ(palette, pixels + 8 + 8);
                EXPECT_EQ(Bytes(palette, palette + 512), ci.palette);
            }
        }
        EXPECT_EQ(Image_Get(1, 3), nullptr);
        EXPECT_EQ(Image_Get(1, -1), nullptr);
        EXPECT_EQ(Image_Get(2, 0), nullptr) << "not loaded";
        // Loading succeeds although neither image is usable; the bounds are checked when an image
        // is asked for.
        ASSERT_EQ(Image_LoadGroup(3), 1);
        EXPECT_EQ(Image_Get(3, 0), nullptr) << "an offset past its group";
        EXPECT_EQ(Image_Get(3, 1), nullptr) << "pixels past its group";
        EXPECT_EQ(Image_GetWidth(nullptr), 0);
        // The failure value is -1 because 0 is a real format, the one of the first image above.
        EXPECT_EQ(Image_GetFormat(nullptr), -1);
        EXPECT_EQ(Image_GetPixelBytes(nullptr), 0u);
        EXPECT_EQ(Image_LoadTexture(nullptr), 0);
        EXPECT_EQ(Image_FreeGroup(1), 1);
        EXPECT_EQ(Image_Get(1, 0), nullptr);
    });
}

// The handled flag is written on both paths. For groups other than 67 it is 0, and the loader goes
// on to its own source.
void* BuildPortPicture(void* buffer, std::int32_t group, std::int32_t, std::int32_t* handled) {
    *handled = group == 67 ? 1 : 0;
    return group == 67 ? buffer : nullptr;
}

TEST_F(AssetSets, PicturesAreReadStraightFromTheRom) {
    GameApplication application{};
    application.Enh_BuildMentorPicture = BuildPortPicture;
    Game_InstallApplication(&application);
    Run([&] {
        // An 8-byte record and 8192 bytes of pixels, 8200 in all.
        std::vector<std::uint8_t> own(PICTURE_BYTES);
        EXPECT_EQ(Picture_Load(own.data(), 0, 1), own.data()) << "without a set the buffer comes back";
        EXPECT_EQ(Picture_Load(own.data(), 67, 0), own.data()) << "the application's picture";
        Assets_Init(ASSETS_PICTURES);
        const std::int32_t free = Heap_GetFreeBytes();
        // Given no buffer, the loader takes one from the heap, and the caller has to free it, as
        // done below.
        auto* picture = static_cast<std::uint8_t*>(Picture_Load(nullptr, 0, 1));
        ASSERT_NE(picture, nullptr);
        ImageRecord record;
        std::memcpy(&record, picture, sizeof record);
        EXPECT_EQ(record.width, 64);
        EXPECT_EQ(record.height, 64);
        EXPECT_EQ(record.bitSize, 2);
        EXPECT_EQ(record.unused, 0x1234);
        EXPECT_EQ(Bytes(picture + 8, picture + PICTURE_BYTES), kPicturePixels);
        Heap_Free(picture);
        EXPECT_EQ(Heap_GetFreeBytes(), free);

        // Group 0 holds two pictures and the archive one group, so these calls miss by picture
        // number and by group number.
        EXPECT_EQ(Picture_Load(nullptr, 0, 2), nullptr);
        EXPECT_EQ(Picture_Load(nullptr, 1, 0), nullptr);
        EXPECT_EQ(Heap_GetFreeBytes(), free) << "a buffer taken for nothing is given back";
        EXPECT_EQ(Picture_Load(own.data(), 0, 1), own.data());
        EXPECT_EQ(Bytes(own.begin() + 8, own.end()), kPicturePixels);
    });
}

TEST_F(AssetSets, EntriesOfAsset8AreLoadedOnceAndFreedByNumber) {
    Run([&] {
        EXPECT_EQ(Assets_GetEntry8(0), nullptr) << "no set";
        // Only the archive of asset 8 is asked for, so the layout and texture lookups at the end
        // find none to search.
        Assets_Init(ASSETS_ENTRY8);
        auto* second = static_cast<std::uint8_t*>(Assets_GetEntry8(1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Bytes(second, second + 24), Pattern(24, 9));
        TakeRomReads();
        EXPECT_EQ(Assets_GetEntry8(1), second);
        EXPECT_TRUE(TakeRomReads().empty());
        EXPECT_EQ(Assets_GetEntry8(2), nullptr);
        EXPECT_EQ(Assets_FreeEntry8(1), 1);
        EXPECT_EQ(Assets_FreeEntry8(1), 0);
        EXPECT_EQ(UiLayout_Get(0), nullptr) << "no layouts archive";
        EXPECT_EQ(Assets_GetTexture(0), nullptr);
    });
}

TEST_F(AssetSets, AModelBanksValuesComeFromItsCodeAndItsBlockKeepsItsOverlaySlot) {
    Run([&] {
        EXPECT_EQ(ModelBank_Load(0), nullptr) << "no set";
        Assets_Init(ASSETS_MODEL_BANKS);
        auto* blob = static_cast<std::uint8_t*>(ModelBank_Load(0));
        ASSERT_NE(blob, nullptr);
        EXPECT_EQ(FragmentSlot_GetBase(3), blob) << "a data fragment bound to its slot";
        // The value is reached in steps: the block's code returns its control block, word 8 of
        // that names the table at 0x200, and the table's first word is the root. Entry 1 is the
        // word after it.
        EXPECT_EQ(ModelBank_GetRoot(0), 0x06001234u);
        EXPECT_EQ(ModelBank_GetEntryValue(0, 1), 0x06005678u);
        EXPECT_EQ(ModelBank_GetEntryValue(0, -1), 0u);
        EXPECT_EQ(ModelBank_GetRoot(1), 0u);
        TakeRomReads();
        EXPECT_EQ(ModelBank_Load(0), blob) << "found by its handle";
        EXPECT_TRUE(TakeRomReads().empty());
        Arena* arena = Arena_Create(0x1000, 1);
        EXPECT_EQ(Model_Create(arena, 0), nullptr) << "no geometry interpreter yet";

        // Freed through the archive and not through a model-bank call, so both the slot binding
        // and the handle must be undone by the release of the block itself.
        EXPECT_EQ(ArchiveEntry_Free(Assets_GetArchive(ASSET_ARCHIVE_MODEL_BANKS), 0), 1);
        EXPECT_EQ(FragmentSlot_GetBase(3), nullptr) << "the slot's own callback still ran";
        EXPECT_EQ(ModelBank_GetRoot(0), 0u) << "its handle forgotten";
    });
}

TEST_F(AssetSets, TheBitmapFontPrintsItsCellsAroundX) {
    // Twelve characters of 8 pixels match the 96-pixel-wide font image. '1' is listed twice, at
    // cells 1 and 11.
    gBitmapFontCellWidths[0] = 8;
    gBitmapFontChars[0] = "0123456789A1";
    Run([&] {
        OpenList();
        Assets_Init(ASSETS_IMAGES);
        Image_LoadGroup(BITMAP_FONT_GROUP);
        BitmapFont_Printf(100, 20, 0, "1");
        EXPECT_TRUE(Drawn().empty()) << "nothing selected";
        ASSERT_EQ(BitmapFont_Select(BITMAP_FONT_GROUP, 0), 1);
        EXPECT_EQ(OfOp(Drawn(), 0xFD).size(), 1u) << "the font loaded as texture";
        BitmapFont_SetSpacing(1);
        // Mode 2 ends the text at x. Two cells and one space are 8 + 1 + 8 = 17 wide, so the first
        // starts at 100 - 17 = 83 and the second 9 further on.
        BitmapFont_Printf(100, 20, 2, "%d", 12);
        const auto rects = OfOp(Drawn(), 0xE4);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(LeftOf(rects[0]), 83);
        EXPECT_EQ(LeftOf(rects[1]), 92);
        // Mode 1 centres the text. The unknown x draws nothing but keeps its place: three cells
        // and two spaces are 26 wide, so the text starts at 100 - 13 = 87 and '2' at 87 + 2 * 9 =
        // 105.
        BitmapFont_Printf(100, 20, 1, "1x2");
        const auto list = Drawn();
        const auto gapped = OfOp(list, 0xE4);
        ASSERT_EQ(gapped.size(), 2u) << "x has no cell";
        EXPECT_EQ(LeftOf(gapped[0]), 87);
        EXPECT_EQ(LeftOf(gapped[1]), 105);
        // Texture coordinates are in 32nds of a pixel, so cell 11 starts at 11 * 8 = 88 pixels, or
        // 2816.
        EXPECT_EQ(OfOp(list, 0xE1)[0].w1 >> 16, 11u * 8 * 32) << "the later cell of a twice-listed character";
        EXPECT_EQ(OfOp(list, 0xE1)[1].w1 >> 16, 2u * 8 * 32);
        // This field is the bottom edge in quarter pixels: y 20 plus the 10 rows of the font.
        EXPECT_EQ((gapped[0].w0 & 0xFFF) >> 2, 30u) << "the image's height";
        EXPECT_EQ(BitmapFont_Measure(0, 1, "12"), 17);
        EXPECT_EQ(BitmapFont_Measure(0, 1, ""), 0);
        EXPECT_EQ(BitmapFont_FindChar(0, 'A'), 10);
        EXPECT_EQ(BitmapFont_FindChar(0, 'x'), -1);
        EXPECT_EQ(BitmapFont_FindChar(1, '1'), -1);

        Image_LoadGroup(27);
        EXPECT_EQ(BitmapFont_Select(27, 0), 0);
        EXPECT_EQ(BitmapFont_IsFontImage(27, 0), -1);
        BitmapFont_Printf(100, 20, 0, "1");
        EXPECT_TRUE(Drawn().empty()) << "another image stops printing";
        ASSERT_EQ(BitmapFont_Select(BITMAP_FONT_GROUP, 0), 1);
        EXPECT_EQ(BitmapFont_Select(BITMAP_FONT_GROUP, 1), 0);
        BitmapFont_Printf(100, 20, 0, "1");
        // Only rectangles are looked for here, because the successful selection just before may
        // have left its texture commands in the list.
        EXPECT_TRUE(OfOp(Drawn(), 0xE4).empty()) << "nor does an image not found";
    });
}

TEST_F(AssetSets, TheCursorBobsAndTheHighlightPulses) {
    const SyntheticSineTable sines;
    Run([&] {
        OpenList();
        Assets_Init(ASSETS_IMAGES);
        Image_LoadGroup(MENU_CURSOR_GROUP);
        EXPECT_EQ(UiHighlight_DrawDefault(100, 50, 60, 40), 0);
        EXPECT_TRUE(Drawn().empty()) << "the highlight without its image";

        std::vector<int> offsets;
        // The call takes no phase, so the position is kept between calls; the fixture's reset
        // makes the sequence start at 0. Twelve calls make one full cycle, up to 6 pixels and
        // back.
        for (int call = 0; call < 12; ++call) {
            UiCursor_DrawBobbing(100, 50);
            const auto list = Drawn();
            const auto rects = OfOp(list, 0xE4);
            ASSERT_EQ(rects.size(), 1u);
            // Right edge less left edge, both in whole pixels, gives the width drawn.
            EXPECT_EQ((rects[0].w0 >> 14 & 0x3FF) - LeftOf(rects[0]), 8u) << "the low-resolution cursor";
            offsets.push_back(LeftOf(rects[0]) - 100);
        }
        EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1}));

        Image_LoadGroup(MENU_HIGHLIGHT_GROUP);
        std::vector<int> insets;
        for (int call = 0; call < 8; ++call) {
            ASSERT_EQ(UiHighlight_DrawDefault(100, 50, 60, 40), 1);
            const auto list = Drawn();
            EXPECT_EQ(OfOp(list, 0xFB).at(0).w1, 0xF0D468FFu);
            const auto rects = OfOp(list, 0xE4);
            ASSERT_EQ(rects.size(), 4u);
            insets.push_back(LeftOf(rects[0]) - 100);
            // The last rectangle lies at the right side and moves by the same inset in the
            // opposite direction. With an inset of 2 it starts at 160 - 2 - 16 = 142.
            EXPECT_EQ(LeftOf(rects[3]), 100 + 60 - insets.back() - 16);
            // 1536 / 32 = 48, the start of the fourth 16-pixel piece of the image.
            EXPECT_EQ(OfOp(list, 0xE1)[3].w1 >> 16, 1536u);
        }
        // The values follow 2 * sin in steps of an eighth of a turn, cut to whole pixels: 2 *
        // 0.707 = 1.41 gives 1.
        EXPECT_EQ(insets, (std::vector<int>{0, 1, 2, 1, 0, -1, -2, -1}));
        // A full turn is 0x10000, so 0x4000 is a quarter turn, where the sine is 1 and the inset
        // is at its largest, 2: the left edge is 102. The last argument of 0 keeps the phase where
        // it is.
        std::uint16_t phase = 0x4000;
        UiHighlight_Draw(100, 50, 60, 40, &phase, 1, 2, 3, 0);
        EXPECT_EQ(phase, 0x4000) << "not advanced";
        EXPECT_EQ(LeftOf(OfOp(Drawn(), 0xE4).at(0)), 102);
    });
}

} // namespace
} // namespace KorvaneTest
