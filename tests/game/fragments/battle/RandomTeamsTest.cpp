// The random teams of a demonstration: six different species from the arena's pool, members set up
// at level 100, and moves that suit the member against the one it faces, never given twice while
// another candidate is left. The species, move and type rows are the test's own.

#include "game/core/Random.h"
#include "game/fragments/battle/RandomTeams.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kKind0 = 0 << 5;
constexpr std::uint8_t kKind1 = 1 << 5;
constexpr std::uint8_t kKind2 = 2 << 5;
constexpr std::uint8_t kKind3 = 3 << 5;
constexpr std::uint8_t kKind5 = 5 << 5;

class RandomTeams : public ::testing::Test {
  protected:
    RandomTeams() {
        Forget();
        gTypeChart[0] = CREATURE_TABLE_END;
    }
    ~RandomTeams() override { Forget(); }

    static void Forget() {
        std::memset(gMoveData, 0, sizeof gMoveData);
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gSpeciesLines, 0, sizeof gSpeciesLines);
        std::memset(gTypeChart, 0, sizeof gTypeChart);
        std::memset(gRandomTeamMoveCategories, 0, sizeof gRandomTeamMoveCategories);
        std::fill(std::begin(gRandomTeamPools), std::end(gRandomTeamPools), nullptr);
        RandomTeam_Reset();
    }

    // The species learns the moves at level 1, and is of the two types.
    void Learns(std::int32_t species, const std::vector<std::uint8_t>& moves, std::uint8_t type1 = 0,
                std::uint8_t type2 = 0) {
        std::vector<std::uint8_t>& list = mLists[species];
        list.clear();
        for (std::uint8_t m : moves) {
            list.insert(list.end(), {1, m, 0x04});
        }
        list.push_back(0);
        gSpeciesLines[species].levelUpMoves = list.data();
        gSpeciesData[species - 1].type1 = type1;
        gSpeciesData[species - 1].type2 = type2;
    }
    // Move m: its selection kind and category, effect, type and PP.
    static void Move(std::uint8_t m, std::uint8_t kindAndCategory, std::uint8_t effect, std::uint8_t type = 0,
                     std::uint8_t pp = 10) {
        gRandomTeamMoveCategories[m - 1] = kindAndCategory;
        gMoveData[m - 1] = MoveData{effect, 40, type, 100, pp, 0};
    }
    // Factor of the attacking type against the defending type, in tenths.
    void Chart(std::uint8_t attack, std::uint8_t defend, std::uint8_t factor) {
        gTypeChart[mChartEnd++] = attack;
        gTypeChart[mChartEnd++] = defend;
        gTypeChart[mChartEnd++] = factor;
        gTypeChart[mChartEnd] = CREATURE_TABLE_END;
    }

    static MonRecord Member(std::uint8_t species) {
        MonRecord m{};
        m.species = species;
        m.level = 100;
        return m;
    }

    std::map<std::int32_t, std::vector<std::uint8_t>> mLists;
    std::uint32_t mChartEnd = 0;
};

// Whether move 1 lands in the preferred list: species 1 learns it beside move 2, which only ever is
// a fallback. Preferred, move 1 is picked whatever the draw; a fallback, some draws pick move 2.
TEST_F(RandomTeams, WhichMovesSuitTheMemberAgainstItsTarget) {
    struct Case {
        std::string name;
        std::uint8_t kind;
        std::uint8_t effect;
        std::uint8_t factor; // move 1's type 3 against the target's type 4
        std::int32_t mode;
        bool preferred;
    };
    const Case cases[] = {
        {"a move that always suits, against a resisting target", kKind0, 1, 5, 0, true},
        {"the last range of suiting effects", kKind0, 200, 0, 0, true},
        {"another effect, neutral", kKind0, 2, 10, 0, true},
        {"another effect, strong", kKind0, 2, 20, 0, true},
        {"another effect, resisted", kKind0, 2, 5, 0, false},
        {"a move only for a target it affects, resisted", kKind0, 38, 5, 0, true},
        {"a move only for a target it affects, against an immune one", kKind0, 144, 0, 0, false},
        {"kind 1 in the first slot", kKind1, 1, 10, 0, true},
        {"kind 1 in another slot", kKind1, 1, 10, 1, false},
        {"kind 2 in the first slot", kKind2, 1, 10, 0, false},
        {"kind 2 in another slot", kKind2, 1, 10, 2, true},
        {"kind 3", kKind3, 1, 10, 0, false},
    };
    Move(2, kKind3, 1);
    Learns(1, {1, 2});
    MonRecord target = Member(2);
    gSpeciesData[1].type1 = 4;
    gSpeciesData[1].type2 = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(1, c.kind, c.effect, 3);
        mChartEnd = 0;
        Chart(3, 4, c.factor);
        const MonRecord member = Member(1);
        std::set<std::uint8_t> picked;
        for (std::uint32_t seed = 1; seed <= 64; ++seed) {
            RandomTeam_Reset();
            Random_SetSeed(seed * 2654435761u);
            picked.insert(RandomTeam_PickMove(&member, &target, c.mode));
        }
        const std::set<std::uint8_t> expected = c.preferred ? std::set<std::uint8_t>{1} : std::set<std::uint8_t>{1, 2};
        EXPECT_EQ(picked, expected);
    }
}

// A move given before, or one of a category given before, no longer suits; category 0 is never
// remembered. Moves of kinds 5 to 7 and moves the species cannot learn are never offered.
TEST_F(RandomTeams, GivenMovesAndCategoriesMakeWayForOthers) {
    Move(1, kKind0 | 7, 1);
    Move(2, kKind0 | 7, 1);
    Move(3, kKind0, 1);
    Move(4, kKind0, 1);
    Move(5, kKind3, 1);
    Move(6, kKind5, 1);
    Learns(1, {1});
    Learns(2, {2, 5, 6});
    Learns(3, {3});
    Learns(4, {4, 5, 6});
    Learns(5, {6});
    const MonRecord target = Member(9);
    const MonRecord m1 = Member(1), m2 = Member(2), m3 = Member(3), m4 = Member(4), m5 = Member(5);
    for (std::uint32_t seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE(seed);
        Random_SetSeed(seed * 40503u);
        RandomTeam_Reset();
        ASSERT_EQ(RandomTeam_PickMove(&m1, &target, 0), 1);
        std::set<std::uint8_t> second;
        for (int i = 0; i < 16; ++i) {
            second.insert(RandomTeam_PickMove(&m2, &target, 0));
        }
        EXPECT_EQ(second, (std::set<std::uint8_t>{2, 5})) << "move 2's category was given: both are fallbacks";

        RandomTeam_Reset();
        ASSERT_EQ(RandomTeam_PickMove(&m3, &target, 0), 3);
        ASSERT_EQ(RandomTeam_PickMove(&m4, &target, 0), 4) << "category 0 is not remembered";
        std::set<std::uint8_t> again;
        for (int i = 0; i < 16; ++i) {
            again.insert(RandomTeam_PickMove(&m3, &target, 0));
        }
        EXPECT_EQ(again, std::set<std::uint8_t>{3}) << "the only candidate, though given before";
        EXPECT_EQ(RandomTeam_PickMove(&m5, &target, 0), 0) << "nothing to offer";
    }
    EXPECT_EQ(RandomTeam_GetMoveKindBits(0), 160);
    EXPECT_EQ(RandomTeam_GetMoveKindBits(252), 160);
    EXPECT_EQ(RandomTeam_GetMoveCategory(252), 0);
    EXPECT_EQ(RandomTeam_GetMoveKindBits(2), kKind0);
    EXPECT_EQ(RandomTeam_GetMoveCategory(2), 7);
}

TEST_F(RandomTeams, TheArenasPools) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 2},  {22, 2}, {23, 1}, {24, 0}, {25, 3},
                                                           {26, 2}, {27, 4}, {29, 4}, {30, 2}, {-1, 2}};
    for (const auto& [arena, pool] : cases) {
        EXPECT_EQ(RandomTeam_PoolOfArena(arena), pool) << arena;
    }
}

// Both teams of three from the arena's pool, six different species; species 201 and 132 know their
// one move; the others three moves, none given twice while each member has moves to spare, each
// with its base PP.
TEST_F(RandomTeams, BothTeamsFromTheArenasPool) {
    const std::vector<std::uint8_t> species = {201, 132, 11, 12, 13, 14};
    for (std::uint8_t s : {11, 12, 13, 14}) {
        std::vector<std::uint8_t> moves;
        for (std::uint8_t m = 1; m <= 16; ++m) {
            moves.push_back(static_cast<std::uint8_t>(m + 16 * (s - 11)));
        }
        // Two moves every member can learn, so the history has something to avoid.
        moves.push_back(100);
        moves.push_back(101);
        Learns(s, moves);
    }
    for (std::uint8_t m = 1; m <= 101; ++m) {
        Move(m, kKind0, 1, 0, static_cast<std::uint8_t>(m % 30 + 5));
    }
    Move(237, kKind0, 1, 0, 15);
    Move(144, kKind0, 1, 0, 10);
    gRandomTeamTrainerName[0] = 'R';
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::uint8_t pool[8] = {6, 201, 132, 11, 12, 13, 14, 99};
        std::uint8_t otherPool[2] = {1, 77};
        gRandomTeamPools[2] = pool;
        gRandomTeamPools[4] = otherPool;
        BattleSetup setup{};
        RandomTeam_Build(&setup, 5);
        EXPECT_EQ(pool[0], 0) << "every species left the pool";
        EXPECT_EQ(otherPool[0], 1);
        std::multiset<std::uint8_t> drawn;
        std::vector<std::uint8_t> given;
        for (const BattleSide& side : setup.sides) {
            EXPECT_EQ(side.controlMode, 1);
            EXPECT_EQ(side.splitIndex, 3);
            EXPECT_EQ(side.rosterCount, 3);
            EXPECT_EQ(side.memberCount, 3);
            EXPECT_EQ(side.membersAble, 3);
            for (int i = 0; i < 3; ++i) {
                const MonRecord& m = side.roster[i];
                drawn.insert(m.species);
                EXPECT_EQ(m.level, 100);
                EXPECT_EQ(m.friendship, 255);
                EXPECT_EQ(m.statExperience[0], 0xFFFF);
                EXPECT_EQ(m.statExperience[1], 0);
                EXPECT_EQ(m.statExperience[2], 0xFFFF);
                EXPECT_EQ(m.statExperience[3], 0);
                EXPECT_EQ(m.statExperience[4], 0);
                EXPECT_LE(m.dvWord, 0x7FFF);
                EXPECT_EQ(m.trainerName[0], 'R');
                if (m.species == 201 || m.species == 132) {
                    const std::uint8_t only = m.species == 201 ? 237 : 144;
                    EXPECT_EQ(std::vector<std::uint8_t>(m.moves, m.moves + 4),
                              (std::vector<std::uint8_t>{only, 0, 0, 0}));
                    EXPECT_EQ(m.pp[0], only == 237 ? 15 : 10);
                    continue;
                }
                EXPECT_EQ(m.moves[3], 0);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_NE(m.moves[k], 0);
                    EXPECT_EQ(m.pp[k], m.moves[k] % 30 + 5);
                    given.push_back(m.moves[k]);
                }
            }
        }
        EXPECT_EQ(drawn, (std::multiset<std::uint8_t>(species.begin(), species.end())));
        EXPECT_EQ(std::set<std::uint8_t>(given.begin(), given.end()).size(), given.size()) << "a move given twice";
    }
}

// An empty pool gives members of no species, whose slots stay empty.
TEST_F(RandomTeams, AnEmptyPoolDrawsNoSpecies) {
    std::uint8_t pool[1] = {0};
    gRandomTeamPools[2] = pool;
    BattleSetup setup{};
    RandomTeam_Build(&setup, 0);
    for (const BattleSide& side : setup.sides) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(side.roster[i].species, 0);
            EXPECT_EQ(std::vector<std::uint8_t>(side.roster[i].moves, side.roster[i].moves + 4),
                      (std::vector<std::uint8_t>{0, 0, 0, 0}));
        }
    }
}

} // namespace
} // namespace KorvaneTest
