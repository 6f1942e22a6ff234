// The decoration icons over image groups of the test's own loaded on a game thread: group 231
// holds eight 4-bit icons of 16 x 16, group 233 their palettes.

#include "game/fragments/room_scene/RoomScene.h"

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RomAssetTable.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

// Checks which textures Room_DrawItemIcon loads and when it draws nothing. The constructor puts an
// image archive into the fixture's ROM, loads both groups on the game thread and gives spot 2 a
// single decoration. Draw then points the global display-list cursor at the fixture's own buffer,
// and the tests decode the commands written there. The cursor and the room data are shared
// globals, so the destructor puts the cursor back and resets the rest.
class RoomIcon : public LoaderTest {
  protected:
    RoomIcon() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
        Room_ResetForTests();
        std::vector<SyntheticImage> icons;
        std::vector<SyntheticImage> palettes;
        for (std::uint8_t i = 0; i < 8; ++i) {
            icons.push_back(MakeImage(16, 16, 2, 0, static_cast<std::uint8_t>(1 + i)));
            palettes.push_back(MakeImage(16, 1, 0, 2, static_cast<std::uint8_t>(50 + i)));
        }
        const std::vector<std::pair<std::size_t, Bytes>> groups = {{231, ImageGroupFile(icons)},
                                                                   {233, ImageGroupFile(palettes)}};
        PutBe32(mTable, 4 * 1, mRom.Add(SparseArchive(240, groups, ImageGroupFile({}))));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        RunOnGameThread([] {
            RomAssetTable_Load();
            ASSERT_NE(Assets_Init(ASSETS_IMAGES), nullptr);
            Image_LoadGroup(231);
            Image_LoadGroup(233);
        });
        mItems = {RoomItem{0, 3, 5, 0, 0, 0}};
        // The spot points straight into mItems, so that vector must not grow or go away while the
        // room data is in use.
        gRoomData.spots[2].items = mItems.data();
        gRoomData.spots[2].count = 1;
        mSaved = gDlCursor;
    }
    ~RoomIcon() override {
        gDlCursor = mSaved;
        Room_ResetForTests();
        Assets_ResetForTests();
    }

    std::vector<DisplayCommand> Draw(std::int32_t x, std::int32_t y, std::int32_t row, std::int32_t dim) {
        // Each call starts again at the head of mList, so the result holds this call's commands
        // and no earlier ones.
        gDlCursor = mList.data();
        Room_DrawItemIcon(x, y, 2, row, dim);
        return DisplayListReader::Run(mList.data(), gDlCursor);
    }

    Bytes mTable;
    std::vector<RoomItem> mItems;
    std::vector<DisplayCommand> mList = std::vector<DisplayCommand>(256);
    DisplayCommand* mSaved = nullptr;
};

TEST_F(RoomIcon, TheIconsPaletteFollowsItsPixelsAndNoRowShowsTheEmptyIcon) {
    struct Case {
        std::int32_t row;
        std::int32_t icon;
        std::int32_t palette;
    } const cases[] = {{0, 3, 5}, {-1, 7, 7}, {1, 7, 7}};
    // The spot has one row, so -1 and 1 lie just outside it on either side; both fall back to icon
    // 7 with palette 7.
    for (const Case& c : cases) {
        const auto drawn = Draw(100, 150, c.row, 0);
        std::vector<const void*> images;
        std::vector<std::uint32_t> addresses;
        for (const DisplayCommand& d : drawn) {
            // The top byte of w0 is the opcode: 0xFD sets a texture image, whose address is in w1.
            if ((d.w0 >> 24) == 0xFD) {
                images.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(d.w1)));
            }
            // The tile descriptors that receive a load (not the load tile 7).
            if ((d.w0 >> 24) == 0xF5 && (d.w1 >> 24 & 7) != 7) {
                addresses.push_back(static_cast<std::uint32_t>(d.w0 & 0x1FF));
            }
        }
        EXPECT_EQ(images, (std::vector<const void*>{Image_GetPixels(Image_Get(231, c.icon)),
                                                    Image_GetPixels(Image_Get(233, c.palette))}))
            << c.row;
        // 16 x 16 texels of 4 bits: 16 words, the palette right after them.
        ASSERT_EQ(addresses.size(), 2u) << c.row;
        EXPECT_EQ(addresses[0], 0u);
        EXPECT_EQ(addresses[1], 16u);
    }
}

TEST_F(RoomIcon, IconsOffTheGridsBandAreNotDrawnAndDimOnesAreTranslucent) {
    // Each of these points misses in one coordinate alone: x 100 and y 150 together do draw, as
    // the dim case below needs.
    EXPECT_TRUE(Draw(100, 99, 0, 0).empty());
    EXPECT_TRUE(Draw(321, 150, 0, 0).empty());
    EXPECT_TRUE(Draw(-1, 150, 0, 0).empty());
    const auto dim = Draw(100, 150, 0, 1);
    bool translucent = false;
    for (const DisplayCommand& d : dim) {
        // 0xFA sets the primitive colour: white with alpha 0x64, which is 100 of 255.
        translucent = translucent || (d.w0 == 0xFA000000u && d.w1 == 0xFFFFFF64u);
    }
    EXPECT_TRUE(translucent);
}

} // namespace
} // namespace KorvaneTest
