// The random team roll over synthetic species and moves: species by pattern and balance, the move
// picks, partner copies, held items, stat experience, the learnset sources and the seed's
// determinism. The seed is set through the seeded-cup entry; rolled teams are shuffled, so members
// are compared as sets.

#include "RollFixture.h"

#include "../../GameFixtures.h"

#include "game/core/Application.h"
#include "game/core/MatchSession.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kNormal = 0;
constexpr std::uint8_t kFighting = 1;
constexpr std::uint8_t kFlying = 2;
constexpr std::uint8_t kPoison = 3;
constexpr std::uint8_t kGround = 4;
constexpr std::uint8_t kRock = 5;
constexpr std::uint8_t kFire = 20;
constexpr std::uint8_t kWater = 21;
constexpr std::uint8_t kGrass = 22;
constexpr std::uint8_t kFree = ROLL_FREE_TYPE;

using Team = std::array<MonRecord, ROLL_TEAM_SIZE>;

std::multiset<int> SpeciesOf(const Team& team) {
    std::multiset<int> species;
    for (const MonRecord& mon : team) {
        species.insert(mon.species);
    }
    return species;
}

bool Knows(const MonRecord& mon, std::uint8_t move) {
    return std::find(std::begin(mon.moves), std::end(mon.moves), move) != std::end(mon.moves);
}

class RandomTeamRoll : public ::testing::Test {
  protected:
    RandomTeamRoll() {
        MatchSession_CreateSimple(0);
        MatchSession_SetMode(2);
        MatchSession_SetRoom(1);
        mApp.Enh_SeededCupRoll = [](std::uint32_t, std::int32_t round, std::int32_t computer) {
            return sSeed + 1000u * static_cast<std::uint32_t>(round) + static_cast<std::uint32_t>(computer);
        };
        Game_InstallApplication(&mApp);
        mTables.Class(0, 50, 400);
        // Enough distinct items that no member goes without.
        for (int i = 0; i < ROLL_GENERAL_ITEMS; ++i) {
            gRollGeneralItems[i] = static_cast<std::uint8_t>(1 + i);
        }
        for (int i = 0; i < ROLL_MORE_ITEMS; ++i) {
            gRollMoreItems[i] = static_cast<std::uint8_t>(5 + i);
        }
    }
    ~RandomTeamRoll() override {
        MatchSession_Clear();
        Game_InstallApplication(nullptr);
    }

    // Every human pattern the same.
    void HumanPatterns(const std::vector<std::uint8_t>& typeCodes, const std::vector<std::uint8_t>& effects = {}) {
        for (RollPattern& pattern : gRollHumanPatterns) {
            mTables.Pattern(pattern, typeCodes, effects);
        }
    }

    Team Roll(std::uint32_t seed, std::int32_t round = 0, std::int32_t computer = 0) {
        sSeed = seed;
        Team team;
        std::memset(team.data(), 0xA5, sizeof team);
        func_84302148(team.data(), round, computer);
        return team;
    }

    static inline std::uint32_t sSeed = 0;
    TestHeap mHeap{256 * 1024};
    SyntheticRoll mTables;
    GameApplication mApp{};
};

// Near when a species sits on the same side of the running average as the target: the first member
// (average 0) may be any, then each member swings the average back toward 500.
TEST_F(RandomTeamRoll, EachMemberIsDrawnFromTheSideOfTheAverageTheTargetLiesOn) {
    mTables.Class(0, 50, 500);
    const struct {
        std::uint8_t type;
        std::vector<std::pair<int, int>> species; // number, base-stat total
    } types[] = {
        {kFire, {{1, 400}}},
        {kWater, {{2, 200}, {3, 600}}},    // average 400: not below it
        {kGrass, {{4, 200}, {5, 600}}},    // 500: not below it
        {kNormal, {{6, 200}, {7, 600}}},   // 533: the target lies below, so below it
        {kFighting, {{8, 200}, {9, 600}}}, // 450
        {kPoison, {{10, 200}, {11, 600}}}, // 480
    };
    std::vector<std::uint8_t> order;
    for (const auto& t : types) {
        std::vector<std::uint8_t> list;
        for (const auto& [species, total] : t.species) {
            mTables.Species(species, t.type, t.type, total, {});
            list.push_back(static_cast<std::uint8_t>(species));
        }
        mTables.ClassSpecies(0, t.type, list);
        order.push_back(t.type);
    }
    mTables.Lift();
    HumanPatterns(order);
    for (std::uint32_t seed : {1u, 2u, 3u, 0xDEADBEEFu}) {
        EXPECT_EQ(SpeciesOf(Roll(seed)), (std::multiset<int>{1, 3, 5, 6, 9, 11})) << "seed " << seed;
    }
}

// A forced type fills its member whatever the types used; a free one takes only species whose
// types (both of them) no member has yet.
TEST_F(RandomTeamRoll, AForcedTypeMayRepeatAFreeOneNever) {
    const std::uint8_t typeCodes[] = {kFire, kWater, kGrass, kNormal, kFighting, kPoison, kGround, kRock};
    for (int c : {0, 5}) {
        mTables.Class(c, 40, 300);
        for (int t = 0; t < 8; ++t) {
            const auto a = static_cast<std::uint8_t>(1 + 2 * t);
            mTables.ClassSpecies(c, typeCodes[t], t == 2 ? std::vector<std::uint8_t>{a, std::uint8_t(a + 1), 17}
                                                         : std::vector<std::uint8_t>{a, std::uint8_t(a + 1)});
        }
        // Species 17 is fire and flying: listed under grass here, it still counts as both.
        mTables.ClassSpecies(c, kFlying, {17});
    }
    for (int t = 0; t < 8; ++t) {
        mTables.Species(1 + 2 * t, typeCodes[t], typeCodes[t], 300, {});
        mTables.Species(2 + 2 * t, typeCodes[t], typeCodes[t], 310, {});
    }
    mTables.Species(17, kFire, kFlying, 300, {});
    mTables.Lift();

    const auto typesOf = [](const MonRecord& mon) {
        return std::set<int>{Type_ToIndex(Species_GetType1(mon.species)), Type_ToIndex(Species_GetType2(mon.species))};
    };
    // Free: over many seeds no two members share a type, and none goes without a species.
    HumanPatterns({});
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const Team team = Roll(seed);
        std::set<int> used;
        for (const MonRecord& mon : team) {
            ASSERT_NE(mon.species, 0) << "seed " << seed;
            for (int type : typesOf(mon)) {
                EXPECT_TRUE(used.insert(type).second) << "seed " << seed << " type " << type;
            }
        }
    }
    // A computer's pattern of (class 5 & 3, round 2) forces fire twice: two fire members, never the
    // same species; the free members then avoid fire.
    MatchSession_SetRoom(6);
    mTables.Pattern(gRollComputerPatterns[1][2], {kFire, kFire, kFree, kFree, kFree, kFree});
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const Team team = Roll(seed, 2, 1);
        std::multiset<int> fire;
        for (const MonRecord& mon : team) {
            if (typesOf(mon).count(Type_ToIndex(kFire)) != 0) {
                fire.insert(mon.species);
            }
        }
        ASSERT_EQ(fire.size(), 2u) << "seed " << seed;
        EXPECT_NE(*fire.begin(), *fire.rbegin()) << "seed " << seed;
    }
}

// The fixed-set species keep their four moves (in some order), each with its base PP.
TEST_F(RandomTeamRoll, TheFixedSetsAreTakenWithTheirPp) {
    for (int m = 1; m <= 8; ++m) {
        mTables.Move(m, kNormal, 0, static_cast<std::uint8_t>(5 * m));
    }
    mTables.Species(20, kNormal, kNormal, 300, {5, 6});
    mTables.Species(21, kNormal, kNormal, 300, {});
    mTables.Lift();
    mTables.ClassSpecies(0, kNormal, {20, 21});
    SyntheticRoll::Counted(gRollAttackClassA, {5, 6});
    gRollFixedMoves[0] = RollFixedMoves{20, {1, 2, 3, 4}};
    gRollFixedMoves[1] = RollFixedMoves{21, {7, 8, 0, 0}};
    HumanPatterns({kNormal, kNormal});
    const std::map<int, std::vector<std::uint8_t>> expected = {{20, {1, 2, 3, 4}}, {21, {0, 0, 7, 8}}};
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        for (const MonRecord& mon : Roll(seed)) {
            if (mon.species == 0) {
                continue;
            }
            std::vector<std::uint8_t> moves(std::begin(mon.moves), std::end(mon.moves));
            std::sort(moves.begin(), moves.end());
            EXPECT_EQ(moves, expected.at(mon.species)) << "seed " << seed;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(mon.pp[i], mon.moves[i] * 5) << "seed " << seed << " slot " << i;
            }
        }
    }
}

// Move 1 is the own type's strong attack; a partner row gives its partner 20 more copies in the
// support list, which then takes it far more often than one time in five.
TEST_F(RandomTeamRoll, APartnerRowRaisesThePartnersShare) {
    constexpr std::uint8_t kFlame = 1;
    constexpr std::uint8_t kPartner = 12;
    mTables.Move(kFlame, kFire);
    for (std::uint8_t m = 10; m <= 14; ++m) {
        mTables.Move(m, kNormal);
    }
    std::vector<std::uint8_t> fire;
    for (int s = 30; s < 38; ++s) {
        mTables.Species(s, kFire, kFire, 300, {kFlame, 10, 11, 12, 13, 14});
        fire.push_back(static_cast<std::uint8_t>(s));
    }
    mTables.Lift();
    mTables.ClassSpecies(0, kFire, fire);
    SyntheticRoll::Counted(gRollAttackClassA, {kFlame});
    SyntheticRoll::Counted(gRollMoveClassX, {10, 11, 12, 13, 14});
    HumanPatterns({kFire, kFire, kFire, kFire, kFire, kFire});

    const auto share = [&] {
        int knows = 0;
        int members = 0;
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            for (const MonRecord& mon : Roll(seed)) {
                EXPECT_TRUE(Knows(mon, kFlame)) << "seed " << seed;
                knows += Knows(mon, kPartner) ? 1 : 0;
                ++members;
            }
        }
        return static_cast<double>(knows) / members;
    };
    EXPECT_LT(share(), 0.35);
    gRollPartners[0] = RollPartner{kFlame, kPartner, 20};
    EXPECT_GT(share(), 0.7);
}

// Stat experience (680 - total) x 65535 / 500 for a human team, kept as 16 bits; none for a
// computer's. The rest of the record comes from the class and the tables.
TEST_F(RandomTeamRoll, StatExperienceComesFromTheTotalForHumansOnly) {
    const struct {
        int total;
        std::int32_t computer;
        std::uint16_t statExperience;
    } cases[] = {
        {600, 0, 10485}, {400, 0, 36699}, {680, 0, 0}, {700, 0, 62915} /* -2621 */, {600, 1, 0},
    };
    for (const auto& c : cases) {
        mTables.Species(50, kNormal, kNormal, c.total, {});
        mTables.Lift();
        // Every pattern in the zeroed tables forces type index 0, normal.
        mTables.ClassSpecies(0, kNormal, {50});
        bool seen = false;
        for (const MonRecord& mon : Roll(9, 0, c.computer)) {
            if (mon.species != 50) {
                EXPECT_EQ(mon.species, 0);
                continue;
            }
            seen = true;
            for (const std::uint16_t value : mon.statExperience) {
                EXPECT_EQ(value, c.statExperience) << "total " << c.total << " computer " << c.computer;
            }
            EXPECT_EQ(mon.level, 50);
            EXPECT_EQ(mon.experience, Mon_ExpForLevel(50, 50));
            EXPECT_EQ(mon.maxHp, Mon_CalcStat(0, 50, mon.statExperience[0], 50, mon.dvWord));
            EXPECT_EQ(mon.stats[4], Mon_CalcStat(5, 50, mon.statExperience[4], 50, mon.dvWord));
            EXPECT_EQ(mon.hp, mon.maxHp);
        }
        EXPECT_TRUE(seen) << "total " << c.total;
    }
}

// Series 1 and mode groups 1 and 2 learn from every source; the others from the console game's own.
TEST_F(RandomTeamRoll, FullLearnsetsForSeriesOneAndModeGroupsOneAndTwo) {
    constexpr std::uint8_t kOldMove = 3;
    mTables.Move(kOldMove, kNormal);
    mTables.Species(40, kNormal, kNormal, 300, {kOldMove}, 0x01);
    mTables.Lift();
    mTables.ClassSpecies(0, kNormal, {40});
    SyntheticRoll::Counted(gRollAttackClassA, {kOldMove});
    const struct {
        std::uint16_t mode;
        bool series;
        bool learns;
    } cases[] = {{0x0002, false, false}, {0x0102, false, true}, {0x0202, false, true}, {0x0002, true, true}};
    for (const auto& c : cases) {
        MatchSession_SetMode(c.mode);
        c.series ? MatchSession_SetFlags(MATCH_FLAG_UNLOCKED) : MatchSession_ClearFlags(MATCH_FLAG_UNLOCKED);
        const Team team = Roll(4);
        const auto it = std::find_if(team.begin(), team.end(), [](const MonRecord& m) { return m.species == 40; });
        ASSERT_NE(it, team.end());
        EXPECT_EQ(Knows(*it, kOldMove), c.learns) << "mode " << c.mode << " series " << c.series;
    }
}

// Held items: no two members share one, a refused one never goes to a species of the rule's type,
// and with nothing to draw from every member goes without and says so.
TEST_F(RandomTeamRoll, HeldItemsAreDistinctAllowedAndGiveUpWhenNoneCanBe) {
    const std::uint8_t typeCodes[] = {kFire, kWater, kGrass, kNormal, kFighting, kPoison};
    for (int t = 0; t < 6; ++t) {
        mTables.Species(1 + t, typeCodes[t], typeCodes[t], 300, {});
        mTables.ClassSpecies(0, typeCodes[t], {static_cast<std::uint8_t>(1 + t)});
    }
    mTables.Lift();
    HumanPatterns({kFire, kWater, kGrass, kNormal, kFighting, kPoison});
    gRollItemRules[0] = RollItemRule{kFire, 5};
    gRollSignatureItems[0] = RollSignatureItem{2, 200};
    bool ownItemSeen = false;
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        std::set<int> items;
        for (const MonRecord& mon : Roll(seed)) {
            EXPECT_NE(mon.heldItem, 0) << "seed " << seed;
            EXPECT_TRUE(items.insert(mon.heldItem).second) << "seed " << seed << " item " << int(mon.heldItem);
            EXPECT_FALSE(mon.species == 1 && mon.heldItem == 5) << "seed " << seed;
            ownItemSeen = ownItemSeen || (mon.species == 2 && mon.heldItem == 200);
            EXPECT_TRUE(mon.heldItem != 200 || mon.species == 2) << "seed " << seed;
        }
    }
    EXPECT_TRUE(ownItemSeen) << "species 2's own item comes from the top draws";

    std::memset(gRollGeneralItems, 0, sizeof gRollGeneralItems);
    std::memset(gRollMoreItems, 0, sizeof gRollMoreItems);
    std::memset(gRollSignatureItems, 0, sizeof gRollSignatureItems);
    testing::internal::CaptureStderr();
    const Team team = Roll(3);
    const std::string err = testing::internal::GetCapturedStderr();
    std::string expected;
    for (int species = 1; species <= 6; ++species) {
        expected += "[roll] no held item for species " + std::to_string(species) + "\n";
    }
    EXPECT_EQ(err, expected) << "the members in the order they were built";
    for (const MonRecord& mon : team) {
        EXPECT_EQ(mon.heldItem, 0);
    }
}

// The same seed, round and flag give the same team byte for byte; the seed hook sees the round and
// the flag. A null team is left alone.
TEST_F(RandomTeamRoll, TheSameSeedRoundAndFlagGiveTheSameTeam) {
    const std::uint8_t typeCodes[] = {kFire, kWater, kGrass, kNormal, kFighting, kPoison, kGround, kRock};
    for (std::uint8_t m = 1; m <= 32; ++m) {
        mTables.Move(m, typeCodes[m % 8], static_cast<std::uint8_t>(m % 5));
    }
    for (int t = 0; t < 8; ++t) {
        std::vector<std::uint8_t> list;
        for (int k = 0; k < 3; ++k) {
            const auto species = static_cast<std::uint8_t>(1 + 3 * t + k);
            std::vector<std::uint8_t> moves;
            for (std::uint8_t m = 1; m <= 32; ++m) {
                if (m % 8 == t || m % 3 == k) {
                    moves.push_back(m);
                }
            }
            mTables.Species(species, typeCodes[t], typeCodes[t], 250 + 50 * k + 10 * t, moves);
            list.push_back(species);
        }
        mTables.ClassSpecies(0, typeCodes[t], list);
    }
    mTables.Lift();
    SyntheticRoll::Counted(gRollAttackClassA, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    SyntheticRoll::Counted(gRollAttackClassB, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    SyntheticRoll::Counted(gRollMoveClassX, {21, 22, 23, 24, 25});
    SyntheticRoll::Counted(gRollMoveClassY, {26, 27, 28, 29, 30});
    SyntheticRoll::Counted(gRollExcludedMoves, {31});
    HumanPatterns({}, {4});

    const Team first = Roll(77, 1, 0);
    EXPECT_EQ(std::memcmp(Roll(77, 1, 0).data(), first.data(), sizeof first), 0);
    EXPECT_NE(std::memcmp(Roll(77, 2, 0).data(), first.data(), sizeof first), 0) << "another round";
    EXPECT_NE(std::memcmp(Roll(78, 1, 0).data(), first.data(), sizeof first), 0) << "another seed";
    for (const MonRecord& mon : first) {
        EXPECT_NE(mon.species, 0);
        EXPECT_FALSE(Knows(mon, 31)) << "excluded";
        EXPECT_NE(mon.moves[0], 0);
    }
    func_84302148(nullptr, 0, 0);
}

// A draw that rounds to 1.0 in single precision takes the last entry, not one past the list.
TEST(RandomTeamRollPick, ADrawRoundingToOneTakesTheLastEntry) {
    const struct {
        std::uint32_t r;
        std::int32_t n;
        std::int32_t index;
    } cases[] = {
        {0, 5, 0}, {0x80000000u, 4, 2}, {0xFFFFFF7Fu, 5, 4}, {0xFFFFFF80u, 5, 4}, {0xFFFFFFFFu, 1, 0},
        {0xFFFFFFFFu, 251, 250},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Roll_PickIndex(c.r, c.n), c.index) << std::hex << c.r << " of " << std::dec << c.n;
    }
}

} // namespace
} // namespace KorvaneTest
