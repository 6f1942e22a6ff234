// The hub's item tables in console byte order and its navigation grid over a tree of the test's
// own: which table the flags choose, the end marker, the tier changes, the start slot, and which
// neighbours the D-pad can reach.

#include "game/fragments/mode_select/ModeSelect.h"

#include "../../GameFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Byte tables are built in memory, read back through ModeSelect_ReadItems and turned by
// ModeNav_Build into slots over a small node tree. Table writes the entries, Build parses them
// into the fixture's items and lays the grid over them, and ModeNav_Move then steps from slot to
// slot by button mask. The fixture sets the direction masks in the global gModeSelectData before a
// test body runs, and resets that global afterwards. The index and tier tests check the choice of
// table and the overrides on the second item without moving through the grid.
constexpr uint32_t kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;

// Reads characters 0 to 3 and never looks for the terminator, so names here are four letters long.
uint32_t Name(const char* n) { return UI_NAME(n[0], n[1], n[2], n[3]); }

// One table entry in readable form. A null direction means no neighbour and is written as name 0.
struct ItemSpec {
    const char* picture;
    int32_t value;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
};

// Shifts the high byte out first whatever the host's order: 0x12345678 is stored as 12 34 56 78.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

std::vector<uint8_t> Table(std::initializer_list<ItemSpec> specs) {
    std::vector<uint8_t> out;
    int16_t n = 0;
    for (const ItemSpec& s : specs) {
        const auto name = [](const char* c) { return c != nullptr ? Name(c) : 0u; };
        Put32(out, Name(s.picture));
        // Text names, message numbers and picture numbers are derived from the entry's position,
        // so a value read from the wrong entry or offset shows up. Entry 1 gets name text 101,
        // description 201, group 51 and index 1.
        Put32(out, Name("txt0") + static_cast<uint32_t>(n));
        Put32(out, static_cast<uint32_t>(s.value));
        // A filler word that no expectation checks. It keeps the later fields at their offsets and
        // stands out if one of them is read from here.
        Put32(out, 0xDEADBEEF);
        Put16(out, static_cast<uint16_t>(100 + n));
        Put16(out, 0);
        Put32(out, 200u + static_cast<uint32_t>(n));
        Put16(out, static_cast<uint16_t>(50 + n));
        Put16(out, static_cast<uint16_t>(n));
        Put32(out, name(s.up));
        Put32(out, name(s.down));
        Put32(out, name(s.left));
        Put32(out, name(s.right));
        // The float's bits go through the same big-endian path: -0.5f is 0xBF000000, stored as BF
        // 00 00 00.
        Put32(out, std::bit_cast<uint32_t>(-0.5f));
        Put32(out, std::bit_cast<uint32_t>(1.0f));
        ++n;
    }
    // The end marker is one whole entry of zeros, so an empty list still gives a table holding
    // just the marker.
    out.resize(out.size() + MODE_ITEM_BYTES, 0);
    return out;
}

class ModeNavTest : public ::testing::Test {
  protected:
    ModeNavTest() : mArena(0x4000) {
        gModeSelectData = ModeSelectData{};
        // The masks stand in the same order as an entry's neighbours: up, down, left, right. That
        // order also decides which button wins when several are pressed.
        gModeSelectData.directionMasks[0] = kUp;
        gModeSelectData.directionMasks[1] = kDown;
        gModeSelectData.directionMasks[2] = kLeft;
        gModeSelectData.directionMasks[3] = kRight;
        mRoot = UiNode_CreateRoot(mArena.Get(), nullptr);
        for (const char* n : {"pic1", "pic2", "pic3"}) {
            UiNode_AddChild(mRoot, UiNode_CreateImage(mArena.Get(), nullptr, Name(n), 10, 20, 40, 40, 5, 0,
                                                      0, 0, 0, 0));
        }
        // "picT" is a text node, not a picture: its item has no picture node.
        UiNode_AddChild(mRoot, UiNode_CreateText(mArena.Get(), nullptr, Name("picT"), 0, 0, 10, 10, 0, 0, 0,
                                                 0, 0, 0, 0));
    }
    ~ModeNavTest() override { gModeSelectData = ModeSelectData{}; }

    // Can be called again within a test: items, count and grid are all rebuilt from the new table.
    // The grid is built over mItems, which lives as long as mNav.
    int32_t Build(const std::vector<uint8_t>& table, int32_t initial) {
        mCount = ModeSelect_ReadItems(table.data(), table.size(), mItems, MODE_SELECT_MAX_ITEMS);
        ModeNav_Build(&mNav, mRoot, mItems, mCount, initial);
        return mCount;
    }
    // Gives -1 without a current slot, a value none of the tables here use.
    int32_t CurrentValue() const { return mNav.current != nullptr ? mNav.current->item->value : -1; }

    TestArena mArena;
    UiNode* mRoot = nullptr;
    ModeItem mItems[MODE_SELECT_MAX_ITEMS] = {};
    int32_t mCount = 0;
    ModeNav mNav = {};
};

TEST(ModeSelectTableTest, FlagsChooseTheTable) {
    struct Case {
        int32_t round, extended, byte11, want;
    };
    // In these cases the index equals 4 * round + 2 * extended + byte11, so 1, 1, 0 gives 6.
    for (const Case c : {Case{0, 0, 0, 0}, Case{0, 0, 1, 1}, Case{0, 1, 0, 2}, Case{0, 1, 1, 3},
                         Case{1, 1, 0, 6}, Case{1, 1, 1, 7}}) {
        ModeSelectFlags f = {};
        f.roundFlag = c.round;
        f.extendedLayout = c.extended;
        f.entryByte11 = c.byte11;
        EXPECT_EQ(ModeSelect_TableIndex(&f), c.want);
    }
}

TEST_F(ModeNavTest, ReadsEntriesUpToTheEndMarkerInConsoleOrder) {
    const std::vector<uint8_t> table = Table({{"pic1", 3, nullptr, "pic2", nullptr, nullptr},
                                              {"pic2", 8, "pic1", nullptr, nullptr, nullptr}});
    ASSERT_EQ(Build(table, 0), 2);
    const ModeItem& b = mItems[1];
    EXPECT_EQ(b.pictureNode, Name("pic2"));
    EXPECT_EQ(b.textNode, Name("txt0") + 1);
    EXPECT_EQ(b.value, 8);
    EXPECT_EQ(b.nameText, 101);
    EXPECT_EQ(b.descriptionText, 201u);
    EXPECT_EQ(b.pictureGroup, 51);
    EXPECT_EQ(b.pictureIndex, 1);
    EXPECT_EQ(b.neighbours[0], Name("pic1"));
    EXPECT_EQ(b.neighbours[1], 0u);
    EXPECT_FLOAT_EQ(b.anchorX, -0.5f);
    EXPECT_FLOAT_EQ(b.anchorY, 1.0f);
    // A table cut short without its end marker stops at its last whole entry.
    EXPECT_EQ(ModeSelect_ReadItems(table.data(), MODE_ITEM_BYTES + 51, mItems, MODE_SELECT_MAX_ITEMS), 1);
    EXPECT_EQ(ModeSelect_ReadItems(nullptr, 0, mItems, MODE_SELECT_MAX_ITEMS), 0);
}

TEST_F(ModeNavTest, TierChangesTheSecondEntryOnly) {
    Build(Table({{"pic1", 1, nullptr, nullptr, nullptr, nullptr}, {"pic2", 2, nullptr, nullptr, nullptr, nullptr}}),
          0);
    // Tier 0 leaves the group at the table's own 50 + 1.
    ModeSelect_ApplyTier(mItems, mCount, 0);
    EXPECT_EQ(mItems[1].pictureGroup, 51);
    ModeSelect_ApplyTier(mItems, mCount, 2);
    EXPECT_EQ(mItems[1].pictureGroup, 296);
    EXPECT_EQ(mItems[1].pictureIndex, 0);
    EXPECT_EQ(mItems[1].nameText, 23);
    // Going from tier 2 back to tier 1 shows that the numbers are set outright, not added to what
    // the earlier tier left.
    ModeSelect_ApplyTier(mItems, mCount, 1);
    EXPECT_EQ(mItems[1].pictureGroup, 294);
    EXPECT_EQ(mItems[1].nameText, 22);
    EXPECT_EQ(mItems[0].pictureGroup, 50);
}

TEST_F(ModeNavTest, StartsOnTheItemOfTheInitialValueElseTheFirst) {
    const std::vector<uint8_t> table = Table({{"pic1", 4, nullptr, nullptr, nullptr, nullptr},
                                              {"pic2", 7, nullptr, nullptr, nullptr, nullptr}});
    Build(table, 7);
    EXPECT_EQ(CurrentValue(), 7);
    // No item has the value 9, so the start falls back to the first item, whose value is 4, and
    // the earlier start on 7 does not linger.
    Build(table, 9);
    EXPECT_EQ(CurrentValue(), 4);
    EXPECT_EQ(mNav.slots[0].picture->combine, 17);
    // The tree has no "txt0" node, so the text pointer is null although the picture was found.
    EXPECT_EQ(mNav.slots[0].text, nullptr);
}

TEST_F(ModeNavTest, ReachesOnlyNeighboursNamingItemsWithPictureNodes) {
    // pic1: right to pic2; down names no item; left names the item without a picture node.
    Build(Table({{"pic1", 1, nullptr, "none", "picT", "pic2"},
                 {"pic2", 2, nullptr, "pic3", "pic1", nullptr},
                 {"picT", 3, "pic1", nullptr, nullptr, nullptr},
                 {"pic3", 4, "pic2", nullptr, nullptr, nullptr}}),
          1);
    // Slots keep the items' order, so "picT" still takes slot 2 and "pic3" is slot 3.
    EXPECT_EQ(mNav.slots[2].picture, nullptr);
    EXPECT_EQ(ModeNav_Move(&mNav, kDown), 0);
    EXPECT_EQ(ModeNav_Move(&mNav, kLeft), 0);
    EXPECT_EQ(CurrentValue(), 1);
    // The first mask pressed with a neighbour wins: down has none, right has one.
    EXPECT_EQ(ModeNav_Move(&mNav, kDown | kRight), 1);
    EXPECT_EQ(CurrentValue(), 2);
    // From "pic2" down leads to "pic3", two entries further on: moves follow the neighbour names,
    // not the table order.
    EXPECT_EQ(ModeNav_Move(&mNav, kDown), 1);
    EXPECT_EQ(CurrentValue(), 4);
    EXPECT_EQ(ModeNav_Move(&mNav, 0), 0);
}

TEST_F(ModeNavTest, AnEmptyTableHasNoCurrentSlot) {
    // The initial value 3 matches nothing and there is no first item to fall back to, so the
    // current slot is null, which ModeNav_Move must accept.
    EXPECT_EQ(Build(Table({}), 3), 0);
    EXPECT_EQ(mNav.current, nullptr);
    EXPECT_EQ(ModeNav_Move(&mNav, kUp | kDown | kLeft | kRight), 0);
}

} // namespace
} // namespace KorvaneTest
