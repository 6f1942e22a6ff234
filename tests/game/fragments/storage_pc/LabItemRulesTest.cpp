// The storage PC's item rules over synthetic item, move, species and machine tables: the filter
// bits of both numberings, what each kind of item does to a creature, using up, merging stacks and
// full destinations.

#include "../storage_library/StorageFixture.h"

#include "game/fragments/storage_pc/LabItemRules.h"
#include "game/fragments/storage_pc/LabPcStorage.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Second numbering: machine slot 0 is item 191 and teaches move 15; the learner below may learn it.
constexpr std::uint8_t kMachineItem = 191;
constexpr std::uint8_t kMachineMove = 15;
constexpr std::uint8_t kKeyItem = 100;
// An evolution item of kind 3 turns it into the next species; none of kind 4 has it.
constexpr std::uint8_t kLearner = 37;
// First numbering: machine 1 (item 201) and hidden machine 51 (item 196) teach moves 16 and 19.
constexpr std::uint8_t kGen1Move = 16;
constexpr std::uint8_t kGen1HiddenMove = 19;
// Base PP 35 and 40: PP-up gains 7 and 7; base PP 20: 4.
constexpr std::uint8_t kMoveBasePp20 = 2;

// The rules run here on one creature in a one-place box, without a list screen. Tests change
// mSlot.mon directly, load items into list 1, and then look at the creature, the list and the
// changed marks.
class LabItemRules : public StorageTest {
  protected:
    LabItemRules() {
        // Item data is indexed by the id itself, unlike the species and move tables below, which
        // use id minus one.
        gItemData[kKeyItem].pocket = 2;
        gItemData[kMachineItem].pocket = 4;
        gLabMachineItems[0] = kMachineItem;
        gMachineMovesGen2[0] = kMachineMove;
        gMachineMovesGen1[0] = kGen1Move;
        // Machine numbers start at 1, so machine 51 is entry 50.
        gMachineMovesGen1[50] = kGen1HiddenMove;
        gSpeciesData[kLearner - 1].machines[0] = 0x01;
        gMoveData[0].pp = 35;
        // One raise adds a fifth of the base PP, so 20 gives 4.
        gMoveData[kMoveBasePp20 - 1].pp = 20;
        gSpeciesData[kLearner - 1].growthRate = 0;

        mBox.count = 1;
        mBox.capacity = 1;
        // The slot points to mBox, so a use that alters the creature can be seen in mBox.changed.
        mSlot.box = &mBox;
        mSlot.position = 0;
        mSlot.mon = Creature(kLearner);
        mSlot.mon.level = 50;
    }
    ~LabItemRules() override {
        std::memset(gItemData, 0, sizeof gItemData);
        std::memset(gMachineMovesGen2, 0, sizeof gMachineMovesGen2);
        std::memset(gMachineMovesGen1, 0, sizeof gMachineMovesGen1);
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gMoveData, 0, sizeof gMoveData);
    }

    // The cartridge PC items (list 1) hold these pairs, loaded.
    void LoadPcItems(const std::vector<std::pair<int, int>>& pairs) {
        // Pairs are added behind what the area already holds. A test that loads more than once has
        // to clear Area(0x22) first, or the old pairs would come first in the list.
        for (const auto& [id, count] : pairs) {
            Area(0x22).push_back({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(count)});
        }
        LabStorage_Load(mPool);
    }
    static std::vector<std::pair<int, int>> PcItems() {
        std::vector<std::pair<int, int>> pairs;
        for (std::uint32_t i = 0; i < LabStorage_GetItemCount(1); ++i) {
            const std::uint8_t* p = LabStorage_GetItemPair(1, i);
            pairs.emplace_back(p[0], p[1]);
        }
        return pairs;
    }
    // The item of the first PC pair used on the creature, when it can be.
    bool Use(std::uint8_t id) {
        // Five units are loaded, so one use leaves 4 and the pair stays in the list. A refused
        // item returns false before LabItem_UseOn and nothing is used up.
        LoadPcItems({{id, 5}});
        std::uint8_t* pair = LabStorage_GetItemPair(1, 0);
        if (LabItem_CanUseOn(&mSlot, pair) == 0) {
            return false;
        }
        LabItem_UseOn(&mSlot, pair);
        return true;
    }
    // An emptied list counts as 0, so no pair is read when there is none.
    static int Left() { return LabStorage_GetItemCount(1) > 0 ? LabStorage_GetItemPair(1, 0)[1] : 0; }

    LabMonBox mBox{};
    LabMonSlot mSlot{};
};

std::uint32_t BitsOf(std::uint8_t id) {
    const std::uint8_t pair[2] = {id, 1};
    std::uint32_t bits = 0;
    // Sixteen bits are asked for one at a time, from 0x0001 to 0x8000; the next shift gives
    // 0x10000 and ends the loop. The pair is a local array, so its numbering comes from the game
    // and not from a list.
    for (std::uint32_t bit = 1; bit <= 0x8000; bit <<= 1) {
        bits |= LabItem_MatchesFilter(pair, bit) != 0 ? bit : 0;
    }
    return bits;
}

// The same id can mean different things: item 40 has 0x0008 in game 1 but just 0x0004 in game 5.
// Bits also add up, as 0x000C for item 32 is 0x0008 with 0x0004. Id 0 matches nothing.
TEST_F(LabItemRules, FilterBitsFollowTheItemsNumbering) {
    struct Case {
        std::uint8_t game;
        std::uint8_t id;
        std::uint32_t bits;
    };
    // A pair outside every list is in the numbering of the Lab's cartridge.
    const Case cases[] = {
        {1, 5, 0x0001},  {1, 196, 0x0003}, {1, 201, 0x0002}, {1, 250, 0x0002},      {1, 40, 0x0008},
        {1, 35, 0x0010}, {1, 39, 0x0100},  {1, 79, 0x0200},  {1, 10, 0x0400},       {1, 47, 0x4000},
        {1, 169, 0},     {1, 1, 0},        {5, 243, 0x0001}, {5, kKeyItem, 0x0001}, {5, kMachineItem, 0x0006},
        {5, 32, 0x000C}, {5, 26, 0x0014},  {5, 31, 0x0104},  {5, 62, 0x0204},       {5, 8, 0x0404},
        {5, 34, 0x4004}, {5, 169, 0x8004}, {5, 250, 0x0004}, {5, 40, 0x0004},       {5, 0, 0},
    };
    for (const Case& c : cases) {
        UseGame(c.game);
        EXPECT_EQ(BitsOf(c.id), c.bits) << "game " << int(c.game) << " item " << int(c.id);
    }
}

TEST_F(LabItemRules, MachinesTeachTheMoveOfTheirNumber) {
    UseGame(1);
    const std::uint8_t gen1Machine[2] = {201, 1};
    const std::uint8_t gen1Hidden[2] = {196, 1};
    const std::uint8_t plain[2] = {40, 1};
    // Item 201 is machine 1 and reads entry 0, giving move 16. Item 196 is machine 51 and reads
    // entry 50, giving move 19. An item that is no machine gives 0.
    EXPECT_EQ(LabItem_GetMachineMove(gen1Machine), kGen1Move);
    EXPECT_EQ(LabItem_GetMachineMove(gen1Hidden), kGen1HiddenMove);
    EXPECT_EQ(LabItem_GetMachineMove(plain), 0);
    UseGame(5);
    const std::uint8_t gen2Machine[2] = {kMachineItem, 1};
    EXPECT_EQ(LabItem_GetMachineMove(gen2Machine), kMachineMove);
    EXPECT_EQ(LabItem_GetMachineMove(gen1Machine), 0) << "201 is no machine of the second numbering here";
}

TEST_F(LabItemRules, StatExperienceStopsAtItsCap) {
    // One use adds 2560, and 24000 + 2560 = 26560 would pass the cap, so the value ends at 25600.
    // Friendship goes from 5 to 10, and both the box and the item list are marked as changed.
    mSlot.mon.statExperience[2] = 24000;
    ASSERT_TRUE(Use(28));
    EXPECT_EQ(mSlot.mon.statExperience[2], 25600) << "not 26560";
    EXPECT_EQ(mSlot.mon.friendship, 10);
    EXPECT_EQ(mBox.changed, 1);
    EXPECT_EQ(Left(), 4);
    EXPECT_EQ(gLabItemStore->changed[1], 1);
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, 0)), 0) << "at 25600 it does nothing";
}

TEST_F(LabItemRules, LevelItemRaisesLevelAndExperience) {
    ASSERT_TRUE(Use(32));
    EXPECT_EQ(mSlot.mon.level, 51);
    EXPECT_EQ(mSlot.mon.experience, Mon_ExpForLevel(kLearner, 51));
    // With empty tables both sides of the comparison above could be 0 and still agree, so the
    // value is also checked to be real.
    EXPECT_NE(mSlot.mon.experience, 0u);
    // Level 100 is the top, and there the item is refused instead of being wasted.
    mSlot.mon.level = 100;
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, 0)), 0);
}

TEST_F(LabItemRules, PpUpLooksAtEveryCountedMove) {
    LoadPcItems({{62, 2}});
    const std::uint8_t* pair = LabStorage_GetItemPair(1, 0);
    struct Case {
        std::uint8_t moves[4];
        std::uint8_t pp[4];
        int usable;
    };
    // One move with fewer than three raises is enough. Moves 166 and 252 are passed over even with
    // no raise, so the second case is refused. The third case shows that the scan goes on behind
    // 166 and finds move 2 with one raise.
    const Case cases[] = {
        {{1, 2, 0, 0}, {0xC0 | 20, 0x80 | 10, 0, 0}, 1},
        {{1, 166, 252, 0}, {0xC0, 0, 0, 0}, 0},
        {{1, 166, 2, 0}, {0xC0, 0, 0x40, 0}, 1},
        {{1, 2, 3, 4}, {0xC0, 0xC0, 0xC0, 0xC0}, 0},
    };
    for (const Case& c : cases) {
        std::memcpy(mSlot.mon.moves, c.moves, 4);
        std::memcpy(mSlot.mon.pp, c.pp, 4);
        EXPECT_EQ(LabItem_CanUseOn(&mSlot, pair), c.usable) << int(c.moves[1]) << " " << int(c.pp[1]);
    }

    // One more PP-up on the chosen move: its gain plus the raise; friendship stays.
    const std::uint8_t moves[4] = {1, kMoveBasePp20, 0, 0};
    const std::uint8_t pp[4] = {0xC0 | 35, 0x40 | 20, 0, 0};
    std::memcpy(mSlot.mon.moves, moves, 4);
    std::memcpy(mSlot.mon.pp, pp, 4);
    // LabItem_UseOn takes the move from this global, so it has to be set before the call. Index 1
    // is the move with base PP 20.
    gLabPcMoveIndex = 1;
    LabItem_UseOn(&mSlot, LabStorage_GetItemPair(1, 0));
    // The byte goes from one raise and 20 PP to two raises and 20 + 4 = 24 PP. The other move
    // keeps its byte.
    EXPECT_EQ(mSlot.mon.pp[1], 0x80 | 24);
    EXPECT_EQ(mSlot.mon.pp[0], 0xC0 | 35);
    EXPECT_EQ(mSlot.mon.friendship, 5);
    EXPECT_EQ(Left(), 1);
}

TEST_F(LabItemRules, MachinesNeedANewMoveTheSpeciesCanLearn) {
    LoadPcItems({{kMachineItem, 3}});
    std::uint8_t* pair = LabStorage_GetItemPair(1, 0);
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, pair), 1);
    // Each obstacle is removed again before the next one is set, so every refusal has a single
    // cause.
    mSlot.mon.moves[1] = kMachineMove;
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, pair), 0) << "already known";
    mSlot.mon.moves[1] = 0;
    mSlot.mon.species = kLearner + 1;
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, pair), 0) << "the species cannot learn it";
    mSlot.mon.species = kLearner;

    mSlot.mon.friendship = 199;
    LabItem_UseOn(&mSlot, pair);
    EXPECT_EQ(mSlot.mon.moves[1], kMachineMove) << "learned into the first empty slot";
    EXPECT_EQ(mSlot.mon.friendship, 200) << "a machine adds 1 below 200";
    EXPECT_EQ(Left(), 2);
    // Emptying the slot lets the machine be used a second time. Friendship is now 200, where a
    // machine adds nothing more.
    mSlot.mon.moves[1] = 0;
    LabItem_UseOn(&mSlot, pair);
    EXPECT_EQ(mSlot.mon.friendship, 200);
}

TEST_F(LabItemRules, HiddenMachineTeachesWithoutBeingUsedUp) {
    UseGame(1);
    LoadPcItems({{196, 1}});
    std::uint8_t* pair = LabStorage_GetItemPair(1, 0);
    mSlot.mon.friendship = 20;
    LabItem_UseOn(&mSlot, pair);
    EXPECT_EQ(mSlot.mon.moves[1], kGen1HiddenMove);
    // The single unit is still there and the list is not marked as changed, while the box is,
    // because the creature did learn the move.
    EXPECT_EQ(PcItems(), (std::vector<std::pair<int, int>>{{196, 1}}));
    EXPECT_EQ(gLabItemStore->changed[1], 0);
    EXPECT_EQ(mSlot.mon.friendship, 20);
    EXPECT_EQ(mBox.changed, 1);
}

TEST_F(LabItemRules, EvolutionItemsNeedAnEvolutionOfTheirKind) {
    LoadPcItems({{22, 1}, {23, 1}});
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, 0)), 1);
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, 1)), 0) << "kind 4 has no target";
    LabItem_UseOn(&mSlot, LabStorage_GetItemPair(1, 0));
    // The count of item 22 falls from 1 to 0, so its pair is removed and item 23 moves up to the
    // first place.
    EXPECT_EQ(PcItems(), (std::vector<std::pair<int, int>>{{23, 1}})) << "the last unit leaves the list";
    EXPECT_EQ(mSlot.mon.friendship, 5);
}

TEST_F(LabItemRules, NothingWorksOnEggsOrUnknownCreatures) {
    LoadPcItems({{32, 1}, {kMachineItem, 1}, {22, 1}});
    for (std::uint32_t i = 0; i < 3; ++i) {
        mSlot.mon.flags = 1;
        EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, i)), 0) << i;
        mSlot.mon.flags = 0;
        mSlot.mon.species = CREATURE_NO_SPECIES;
        EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, i)), 0) << i;
        mSlot.mon.species = kLearner;
    }
    // The first item works again once the egg flag and the species are put back, so the refusals
    // came from those two and not from the item.
    EXPECT_EQ(LabItem_CanUseOn(&mSlot, LabStorage_GetItemPair(1, 0)), 1);
}

TEST_F(LabItemRules, FriendshipStepsAndFirstGenerationMode) {
    // Below 100 the item adds 5, from 100 to 199 it adds 3, and from 200 it adds 2. The last step
    // would reach 256 and stops at 255, so the byte does not wrap to 1.
    const std::pair<int, int> steps[] = {{99, 104}, {100, 103}, {199, 202}, {200, 202}, {254, 255}};
    for (const auto& [from, to] : steps) {
        mSlot.mon.friendship = static_cast<std::uint8_t>(from);
        mSlot.mon.statExperience[0] = 0;
        // Use loads its item again on each round, and without clearing the area the pairs would
        // pile up.
        StorageTest::Area(0x22).clear();
        ASSERT_TRUE(Use(26));
        EXPECT_EQ(mSlot.mon.friendship, to) << from;
    }
    UseGame(1);
    StorageTest::Area(0x22).clear();
    mSlot.mon.friendship = 50;
    mSlot.mon.statExperience[0] = 0;
    ASSERT_TRUE(Use(35));
    EXPECT_EQ(mSlot.mon.statExperience[0], 2560);
    EXPECT_EQ(mSlot.mon.friendship, 50) << "no item changes friendship in first-generation mode";
}

TEST_F(LabItemRules, KeyItemsAreNeverUsedUp) {
    LoadPcItems({{kKeyItem, 1}, {10, 1}});
    // The key item goes first, while the changed mark is still 0, so a wrong write would show. The
    // ordinary item after it has one unit, leaves the list and sets the mark.
    LabItem_ConsumeOne(LabStorage_GetItemPair(1, 0));
    EXPECT_EQ(gLabItemStore->changed[1], 0);
    LabItem_ConsumeOne(LabStorage_GetItemPair(1, 1));
    EXPECT_EQ(PcItems(), (std::vector<std::pair<int, int>>{{kKeyItem, 1}}));
    EXPECT_EQ(gLabItemStore->changed[1], 1);
}

TEST_F(LabItemRules, MergingJoinsStacksInPlaceOfTheFirst) {
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        Pairs before;
        std::uint32_t index;
        Pairs after;
    };
    // 60 + 70 + 80 = 210 is split into 99, 99 and 12. The joined stacks stand where the stack at
    // the given index was: from index 3 they start at place 2, as one earlier stack before it is
    // gone. A sum of 198 gives two full stacks and no empty third.
    const Case cases[] = {
        {"60 + 70 + 80",
         {{20, 60}, {5, 3}, {20, 70}, {7, 1}, {20, 80}},
         0,
         {{20, 99}, {20, 99}, {20, 12}, {5, 3}, {7, 1}}},
        {"from a later stack",
         {{5, 3}, {20, 60}, {7, 1}, {20, 70}, {20, 80}},
         3,
         {{5, 3}, {7, 1}, {20, 99}, {20, 99}, {20, 12}}},
        {"one stack", {{20, 10}, {5, 3}, {20, 20}}, 0, {{20, 30}, {5, 3}}},
        {"a multiple of 99", {{20, 99}, {20, 50}, {20, 49}}, 1, {{20, 99}, {20, 99}}},
        {"no other stack", {{20, 10}, {5, 3}}, 0, {{20, 10}, {5, 3}}},
    };
    for (const Case& c : cases) {
        StorageTest::Area(0x22).clear();
        LoadPcItems(c.before);
        LabStorage_MergeStacks(1, c.index);
        EXPECT_EQ(PcItems(), c.after) << c.name;
        // The place right after the last pair must hold the end mark, so a list that got shorter
        // has to move it up.
        EXPECT_EQ(LabStorage_GetItemPair(1, LabStorage_GetItemCount(1))[0], LAB_ITEM_END) << c.name;
    }
}

TEST_F(LabItemRules, DestinationsAreFullWhenNothingFits) {
    LoadPcItems({});
    // The cartridge mail box is filled to 10 of 10, while the save box has one place left at 49 of
    // 50. That makes destination 0 full and destination 1 not.
    gLabMailLists[LAB_MAIL_CARTRIDGE_BOX].capacity = 10;
    gLabMailLists[LAB_MAIL_CARTRIDGE_BOX].count = 10;
    gLabMailLists[LAB_MAIL_SAVE_BOX].capacity = 50;
    gLabMailLists[LAB_MAIL_SAVE_BOX].count = 49;
    EXPECT_EQ(LabPc_IsItemDestinationFull(0, 10), 1);
    EXPECT_EQ(LabPc_IsItemDestinationFull(1, 10), 0);
    EXPECT_EQ(LabPc_IsItemDestinationFull(3, 10), 0);
    // Fifty different ids give fifty pairs of one unit each. A new id then has no place, while
    // item 10 can still join its own stack.
    for (std::uint8_t id = 1; id <= 50; ++id) {
        LabStorage_AddItem(id, 1);
    }
    EXPECT_EQ(LabPc_IsItemDestinationFull(3, 60), 1) << "fifty pairs and none of the item";
    EXPECT_EQ(LabPc_IsItemDestinationFull(3, 10), 0) << "its stack has room";
    EXPECT_EQ(LabPc_IsItemDestinationFull(5, 60), 0);
}

} // namespace
} // namespace KorvaneTest
