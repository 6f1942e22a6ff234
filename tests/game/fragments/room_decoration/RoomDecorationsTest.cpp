// The room decorations written into a second-generation save put straight into port 0's slot, for
// the second edition (id 5) and the third (id 7), in a room the save was made in and elsewhere,
// with templates and a preset table of the test's own.

#include "game/fragments/room_scene/RoomDecorations.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kSavedInRoom = 0x10000;

// Where the save's room data sit in each edition's main data.
struct Edition {
    std::uint8_t gameId;
    std::uint32_t size, objects, sprites, visibility, area, events, block, placeA, placeB, map;
    int h;
};
constexpr Edition kSecond{5, 3456, 101, 685, 941, 957, 1567, 1985, 2155, 2154, 2156, 0};
constexpr Edition kThird{7, 3360, 100, 684, 940, 956, 1536, 1949, 2118, 2117, 2119, 1};

class RoomDecorations : public ::testing::Test {
  protected:
    RoomDecorations() {
        for (int i = 0; i < CREATURE_PRESET_BYTES; ++i) gPresetBytes[i] = static_cast<std::uint8_t>(100 + i);
        for (int i = 0; i < ROOM_DECO_MAP_BYTES; ++i) gRoomDecoData.mapTemplate[i] = static_cast<std::uint8_t>(0x40 + i);
        for (int i = 0; i < 64; ++i) gRoomDecoData.spriteTemplate[i] = static_cast<std::uint8_t>(i);
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 40; ++i) gRoomDecoData.objectTemplates[k][i] = static_cast<std::uint8_t>(0x80 + 16 * k + i);
        }
    }
    ~RoomDecorations() override {
        gCartlinkSlots[0] = CartlinkSlot{};
        gRoomDecoData = RoomDecoData{};
        std::memset(gPresetBytes, 0, sizeof gPresetBytes);
        CharLayout_Clear();
    }

    void Load(const Edition& e, bool savedInRoom) {
        mEdition = e;
        mMain.assign(e.size, 0);
        CartlinkSlot& slot = gCartlinkSlots[0];
        slot.gameId = e.gameId;
        slot.flags = CARTLINK_FLAG_MAIN | (savedInRoom ? kSavedInRoom : 0);
        slot.mainData = mMain.data();
    }
    bool Flag(std::uint32_t bit) const { return (mMain[mEdition.events + bit / 8] >> (bit % 8) & 1) != 0; }
    std::uint8_t& Block(int k) { return mMain[mEdition.block + k]; }
    std::uint8_t& Map(int i) { return mMain[mEdition.map + i]; }
    std::uint8_t& Visibility(int i) { return mMain[mEdition.visibility + i]; }
    std::uint8_t* Object(int r) { return &mMain[mEdition.objects + 40 * r]; }
    std::uint8_t* Sprite(int n) { return &mMain[mEdition.sprites + 16 * n]; }
    void MarkPrepared() { mMain[mEdition.placeA] = mMain[mEdition.placeB] = 2; }

    Edition mEdition{};
    std::vector<std::uint8_t> mMain;
};

// A save made elsewhere gets the category byte and its flag only, whatever the value.
TEST_F(RoomDecorations, EachCategoryStoresAValidValueAndItsFlagOnly) {
    struct Case {
        int category;
        std::uint8_t value, stored;
        std::uint32_t flag; // 0: none
        bool flagSet;
    };
    const Case cases[] = {
        {0, 2, 2, 0, false},       {0, 6, 0, 0, false},       {1, 10, 10, 0, false},    {2, 11, 0, 0, false},
        {3, 15, 0, 716, false},    {3, 18, 18, 716, true},    {4, 21, 21, 1857, false}, {4, 25, 0, 1857, true},
        {5, 53, 0, 1858, true},    {5, 30, 30, 1858, false},  {6, 52, 52, 1859, false}, {7, 29, 0, 1860, true},
        {7, 26, 26, 1860, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << " value " << int{c.value});
        Load(kSecond, false);
        // The flag starts the other way round, so that both writes show.
        if (c.flag != 0 && !c.flagSet) mMain[mEdition.events + c.flag / 8] |= 1 << (c.flag % 8);
        Block(c.category) = 0x77;
        std::vector<std::uint8_t> expected = mMain;
        RoomDeco_Set(0, c.category, c.value);
        if (c.flag != 0) EXPECT_EQ(Flag(c.flag), c.flagSet);
        EXPECT_EQ(Block(c.category), c.stored);
        expected[mEdition.block + c.category] = c.stored;
        if (c.flag != 0) expected[mEdition.events + c.flag / 8] = mMain[mEdition.events + c.flag / 8];
        EXPECT_EQ(mMain, expected) << "nothing but the byte and the flag";
    }
    Load(kSecond, true);
    const std::vector<std::uint8_t> before = mMain;
    RoomDeco_Set(0, 8, 2);
    RoomDeco_Set(0, -1, 2);
    EXPECT_EQ(mMain, before) << "no such category";
}

// The first Set in a room the save was made in prepares it: state bytes 2, 2, the map template,
// record 0's bytes 16..19, every category again from the save, the objects rebuilt.
TEST_F(RoomDecorations, AnUnpreparedLiveRoomIsPreparedBeforeTheFirstValue) {
    for (const Edition& e : {kSecond, kThird}) {
        SCOPED_TRACE(testing::Message() << "game id " << int{e.gameId});
        Load(e, true);
        Block(1) = 8;  // kept: a valid value
        Block(4) = 23; // hidden by its flag, so read back as none
        mMain[e.events + 1857 / 8] |= 1 << (1857 % 8);
        RoomDeco_Set(0, 5, 53);
        EXPECT_EQ(mMain[e.placeA], 2);
        EXPECT_EQ(mMain[e.placeB], 2);
        for (int i : {0, 6, 8, 9, 11, 12, 29}) EXPECT_EQ(Map(i), 0x40 + i) << "template byte " << i;
        EXPECT_EQ(Map(19), 101) << "category 0 none: preset 1";
        EXPECT_EQ(Map(7), 108);
        EXPECT_EQ(Map(13), 109);
        EXPECT_EQ(Map(14), 110);
        EXPECT_EQ(Map(15), 109);
        EXPECT_EQ(Map(22), 111) << "category 2 none: preset 11";
        EXPECT_EQ(Map(10), 115) << "category 3 none: preset 15";
        for (int i = 16; i < 20; ++i) EXPECT_EQ(Object(0)[i], 6);
        EXPECT_EQ(Block(4), 0);
        EXPECT_TRUE(Flag(1858)) << "53 is no decoration";
        for (int k = 4; k < 8; ++k) EXPECT_EQ(Visibility(k - 2 - e.h), 0xFF) << "category " << k << " hidden";
        EXPECT_EQ(Object(1)[0], 0) << "no decoration object";
    }
}

// Already prepared: only the category's own bytes change.
TEST_F(RoomDecorations, APreparedRoomKeepsItsMap) {
    Load(kThird, true);
    MarkPrepared();
    Map(0) = 0x11;
    Map(19) = 0x22;
    RoomDeco_Set(0, 2, 13);
    RoomDeco_Set(0, 6, 40);
    EXPECT_EQ(Map(0), 0x11);
    EXPECT_EQ(Map(19), 0x22);
    EXPECT_EQ(Map(22), 113);
    EXPECT_EQ(mMain[kThird.area + 2], 140) << "sprite byte 2 = preset(40)";
    EXPECT_EQ(Visibility(4 - 1), 0);
    EXPECT_FALSE(Flag(1859));
    EXPECT_EQ(Object(0)[16], 0);
}

// Set for all eight then Finish: one object record per present sprite category in order, with its
// kind, layout offset and palette, and the sprite records from the template pointing at them.
TEST_F(RoomDecorations, FinishRebuildsTheObjectsAndSpritesForBothEditions) {
    struct Expect {
        int record, category;
        std::uint8_t palette;
    };
    for (const Edition& e : {kSecond, kThird}) {
        SCOPED_TRACE(testing::Message() << "game id " << int{e.gameId});
        Load(e, true);
        MarkPrepared();
        Object(4)[5] = 0x99; // cleared: no fourth decoration
        const std::uint8_t values[8] = {3, 9, 12, 17, 23, 0, 52, 28};
        for (int k = 0; k < 8; ++k) RoomDeco_Set(0, k, values[k]);
        RoomDeco_Finish(0);
        const Expect expected[] = {{1, 4, 3}, {2, 6, 5}, {3, 7, 1}};
        for (const Expect& x : expected) {
            SCOPED_TRACE(testing::Message() << "category " << x.category);
            const std::uint8_t* object = Object(x.record);
            EXPECT_EQ(object[0], 0x80 + 16 * (x.category - 4));
            EXPECT_EQ(object[1], x.category - 2 - e.h);
            EXPECT_EQ(object[2], CharLayout_GetOffset(static_cast<std::uint8_t>(236 + x.category)));
            EXPECT_EQ(object[6], ((0x80 + 16 * (x.category - 4) + 6) & ~7) | x.palette);
            EXPECT_EQ(object[39], 0x80 + 16 * (x.category - 4) + 39);
        }
        EXPECT_EQ(Object(4)[5], 0);
        // Sprite records from entry 2 (id 5) or 1 (id 7); the third edition's moved by 120, 15.
        std::uint8_t* sprites = Sprite(e.h != 0 ? 1 : 2);
        const std::uint8_t firsts[4] = {1, 16, 2, 3}; // sprite 1 keeps its template byte
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sprites[16 * i], firsts[i]) << "sprite " << i;
            EXPECT_EQ(sprites[16 * i + 5], 16 * i + 5);
            EXPECT_EQ(sprites[16 * i + 10], static_cast<std::uint8_t>(16 * i + 10 + 120 * e.h));
            EXPECT_EQ(sprites[16 * i + 11], static_cast<std::uint8_t>(16 * i + 11 + 15 * e.h));
        }
        // The layout holds the sprite characters under keys 240..243.
        EXPECT_EQ(gCharLayout.count, 5);
    }
}

// Outside the room nothing but the bytes and flags; Finish leaves the objects alone.
TEST_F(RoomDecorations, FinishOutsideTheRoomAndOtherCartridgesChangeNothing) {
    Load(kSecond, false);
    Block(4) = 22;
    const std::vector<std::uint8_t> before = mMain;
    RoomDeco_Finish(0);
    RoomDeco_PrepareRoom(1);
    EXPECT_EQ(mMain, before);

    Load(kSecond, true);
    gCartlinkSlots[0].gameId = 1; // a first-generation save in the same memory
    const std::vector<std::uint8_t> untouched = mMain;
    RoomDeco_Set(0, 3, 18);
    RoomDeco_PrepareRoom(0);
    RoomDeco_RebuildObjects(0);
    RoomDeco_Finish(0);
    EXPECT_EQ(mMain, untouched);
}

} // namespace
