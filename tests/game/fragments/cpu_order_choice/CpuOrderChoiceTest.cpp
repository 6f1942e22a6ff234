/*
 * Checks how a computer side picks and orders its line-up, from the damage estimate of one move,
 * through the value of a member against an opponent, to the order written back into the roster.
 * CpuOrder_Seed ties the code under test to the fixture's setup and rules, and Team fills a side
 * together with its profile. The lower steps are called directly on the working profile or a
 * hand-filled CpuMoveSim, while the line-up tests run CpuOrder_Choose and read the roster back by
 * species. Table data goes in before mData.Lift(), and the random seed is set after the sides are
 * filled.
 */
#include "../../save/CreatureFixture.h"

#include "game/core/BattleRules.h"
#include "game/core/Random.h"
#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

namespace {

using KorvaneTest::CreatureData;

constexpr std::uint8_t kNormal = 0;
// A move of this type is judged by stats 3 and 4, one of kNormal by stats 0 and 1.
constexpr std::uint8_t kFire = 20;

// One step of the game's random generator, so that a test can work out a draw without making it.
// The arithmetic wraps at 32 bits.
std::uint32_t NextSeed(std::uint32_t s) { return s * 1664525u + 1013904223u; }

class CpuOrderTest : public ::testing::Test {
  protected:
    CpuOrderTest() : mSetup(std::make_unique<BattleSetup>()) {
        std::memset(mSetup.get(), 0, sizeof(BattleSetup));
        std::memset(&mRules, 0, sizeof mRules);
        // Teams are level 50 by default, so a trio sums to 150 and meets this cap. Tests of the
        // cap set their own.
        mRules.levelSumCap = 300;
        gCpuOrderTuning = CpuOrderTuning{};
        // The rules are handed over by address: tests change mRules.levelSumCap afterwards and the
        // next choice follows it without another seed call.
        CpuOrder_Seed(mSetup.get(), &mRules);
        // Neutral species 1..20 of type 0; moves the tests set.
        for (int s = 1; s <= 20; ++s) {
            SpeciesData row = {};
            // Type 30 differs from kNormal and kFire, so a move of either type gets no same-type
            // bonus from these species.
            row.type1 = row.type2 = 30;
            mData.Species(s, row);
        }
    }
    // The tuning is a global, so a factor set by one test would otherwise carry over into the
    // next.
    ~CpuOrderTest() override { gCpuOrderTuning = CpuOrderTuning{}; }

    BattleSide& Side(int s) { return mSetup->sides[s]; }
    // A side of count members (species 1 + index, the given level) picking picks, profile 255.
    void Team(int s, int count, int picks, std::uint32_t flags, std::uint8_t level = 50) {
        BattleSide& side = Side(s);
        side.rosterCount = static_cast<std::uint8_t>(count);
        side.memberCount = static_cast<std::uint8_t>(picks);
        // Side 0 keeps the profile written below instead of having a numbered one read; side 1
        // gets number 0.
        side.computer = s == 0 ? CPU_PROFILE_KEEP : 0;
        for (int i = 0; i < count; ++i) {
            MonRecord& member = *BattleSide_Slot(&side, i);
            member = MonRecord{};
            // The species doubles as a name tag: Order subtracts 1 and gets the member's first
            // position back.
            member.species = static_cast<std::uint8_t>(1 + i);
            member.level = level;
            member.hp = 100;
        }
        CpuProfile p = {};
        p.flags = flags;
        std::memcpy(side.profile, &p, sizeof p);
        std::memcpy(CpuOrder_WorkingProfile(), &p, sizeof p);
    }
    // Lists the original index of the member now in each slot. {4, 1, 2, 3, 0, 5} therefore means
    // that members 4 and 0 have changed places.
    std::vector<int> Order(int s) {
        std::vector<int> o;
        for (int i = 0; i < Side(s).rosterCount; ++i) {
            o.push_back(BattleSide_Slot(&Side(s), i)->species - 1);
        }
        return o;
    }

    CreatureData mData;
    std::unique_ptr<BattleSetup> mSetup;
    BattleRules mRules;
};

// ---- Damage estimate ----------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    std::uint8_t effect;
    std::int16_t attack;
    std::uint16_t defense;
    std::uint8_t attackerLevel;
    std::uint8_t defenderLevel;
    std::uint16_t defenderHp;
    std::uint32_t flags;
    std::uint8_t moveType;
    std::int32_t expected;
};

TEST_F(CpuOrderTest, EstimatesDamageByFormulaFixedEffectsAndTypes) {
    // Level 5: (5 x 2 / 5 + 2) = 4, power 100, defence 8: the base is the attack.
    mData.Species(1, SpeciesData{0, {}, kNormal, kNormal, 0, {}, 0, 0, {}});
    mData.Species(2, SpeciesData{0, {}, 5, 5, 0, {}, 0, 0, {}});
    // The first entry makes a kNormal attack on type 5 count double, as the factor is in tenths.
    // With the same-type bonus, (100 + 2) x 3 / 2 x 2 gives the 306 expected below.
    mData.Chart({kNormal, 5, 20, 0xFE, 0xFE, 0});
    mData.Lift();
    // With attack 100 the base is 4 x 100 x 100 / 8 / 50 = 100. Defence 0 taken as 1 gives 4 x 100
    // x 10 / 50 + 2 = 82, and effect 7 turns defence 16 into 8. The result falls from 1000 to 998
    // once the base passes 998. Effect 40 takes 51 / 2 = 25, but 1 / 2 is raised to 1, and effect
    // 88 takes 5 x 3 / 4 = 3.
    const DamageCase cases[] = {
        {"below 999 adds two", 0, 997, 8, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 999},
        {"998 adds two", 0, 998, 8, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 1000},
        {"999 caps at 998", 0, 999, 8, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 998},
        {"effect 7 halves the defence", 7, 400, 16, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 402},
        {"defence 0 counts as 1", 0, 10, 0, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 82},
        {"same type and chart", 0, 100, 8, 5, 5, 100, 0, kNormal, 306},
        {"bit 0 ignores both", 0, 100, 8, 5, 5, 100, CPU_FLAG_NO_TYPE_MODIFIERS, kNormal, 102},
        {"effect 38 at equal level", 38, 100, 8, 5, 5, 100, 0, kNormal, 65535},
        {"effect 38 against higher", 38, 100, 8, 5, 6, 100, 0, kNormal, 0},
        {"effect 40 half the HP", 40, 100, 8, 5, 5, 51, 0, kNormal, 25},
        {"effect 40 at least 1", 40, 100, 8, 5, 5, 1, 0, kNormal, 1},
        {"effect 41 the power", 41, 100, 8, 5, 5, 100, 0, kNormal, 100},
        {"effect 87 the level", 87, 100, 8, 5, 5, 100, 0, kNormal, 5},
        {"effect 88 three quarters", 88, 100, 8, 5, 5, 100, 0, kNormal, 3},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonRecord a = {};
        MonRecord d = {};
        a.species = 1;
        a.level = c.attackerLevel;
        a.stats[0] = static_cast<std::uint16_t>(c.attack);
        d.species = 2;
        d.level = c.defenderLevel;
        d.hp = c.defenderHp;
        d.stats[1] = c.defense;
        CpuProfile p = {};
        p.flags = c.flags;
        // The sim is filled by hand and not from a move record, so effect and type can vary from
        // case to case while the power stays at 100.
        CpuMoveSim sim = {};
        sim.profile = &p;
        sim.attacker = &a;
        sim.defender = &d;
        sim.effect = c.effect;
        sim.power = 100;
        sim.type = c.moveType;
        EXPECT_EQ(CpuOrder_EstimateDamage(&sim), c.expected);
    }
}

TEST_F(CpuOrderTest, SpecialMovesUseSpecialStatsAndBoostingItemsRaiseTheBase) {
    // Item 7 carries held effect 33 with a strength of 10 percent, and the next line ties that
    // effect to kFire moves.
    mData.Item(7, ItemData{33, 10, 0});
    mData.HeldEffects({33, kFire});
    mData.Lift();
    MonRecord a = {};
    MonRecord d = {};
    a.species = 1;
    a.level = 5;
    a.heldItem = 7;
    // Both physical stats are 1, which would give a base of only 8, so an estimate made from the
    // wrong pair is plain to see.
    a.stats[0] = 1;
    a.stats[3] = 500; // special attack
    d.species = 2;
    d.stats[1] = 1;
    d.stats[4] = 8; // special defence
    CpuProfile p = {};
    p.flags = CPU_FLAG_NO_TYPE_MODIFIERS;
    CpuMoveSim sim = {};
    sim.profile = &p;
    sim.attacker = &a;
    sim.defender = &d;
    sim.power = 100;
    sim.type = kFire;
    EXPECT_EQ(CpuOrder_EstimateDamage(&sim), 552); // 500 x 110 / 100 + 2
    a.heldItem = 0;
    EXPECT_EQ(CpuOrder_EstimateDamage(&sim), 502);
}

// A maximum of 0 counts as full health, and a value above the maximum is held at 255. 50 x 255 /
// 100 is cut to 127. The last case keeps only the low 16 bits, 50 and 100, and so gives 127 again.
TEST(CpuOrderHpFraction, ClampsAndTakesSixteenBits) {
    EXPECT_EQ(CpuOrder_HpFraction(10, 0), 255);
    EXPECT_EQ(CpuOrder_HpFraction(50, 100), 127);
    EXPECT_EQ(CpuOrder_HpFraction(65535, 100), 255);
    EXPECT_EQ(CpuOrder_HpFraction(0x10032, 0x10064), 127);
}

// ---- Matchup value ------------------------------------------------------------------------------

TEST_F(CpuOrderTest, AMemberWithoutMovesScoresOnlyTheThreat) {
    // The opponent's best own move takes 102 of 200 HP: f = 130.
    mData.Move(1, MoveData{0, 100, kNormal, 255, 10, 0});
    mData.Lift();
    Team(0, 1, 1, CPU_FLAG_OWN_MOVES | CPU_FLAG_NO_TYPE_MODIFIERS);
    // Profile bytes are numbered by their offset in the stored record, whose first four bytes are
    // the flag word, hence the - 4.
    CpuOrder_WorkingProfile()->bytes[9 - 4] = 3;
    gCpuOrderTuning.threatFactor = 7;
    // The hit factor is at its highest although the member has no moves, so any hit term counted
    // by mistake would change the result.
    gCpuOrderTuning.hitFactor = 255;
    Side(0).roster[0].hp = 200;
    Side(1).rosterCount = 1;
    MonRecord& o = Side(1).roster[0];
    o.species = 2;
    o.level = 5;
    o.moves[0] = 1;
    o.stats[0] = 100;
    Side(0).roster[0].stats[1] = 8;
    // 102 x 255 / 200 is cut to 130, and the threat counts against the member: -4 x 130 x 3 x 7 =
    // -10920.
    EXPECT_EQ(CpuOrder_MatchupValue(0, 1, 0, 0), -4 * 130 * 3 * 7);
}

TEST_F(CpuOrderTest, MatchupTermsDoNotOverflowAndLearnableMovesJudgeTheThreat) {
    // A 65535 hit at accuracy 255 with hitFactor and W8 at 255 passes 2^32 before the division.
    mData.Move(1, MoveData{38, 1, kNormal, 255, 10, 0});
    mData.Move(2, MoveData{0, 100, kNormal, 255, 10, 0});
    SpeciesData learner = {};
    learner.type1 = learner.type2 = 30;
    mData.Species(2, learner);
    mData.LevelUp(2, {1, 2, 0x04});
    mData.Lift();
    // CPU_FLAG_OWN_MOVES is left out here, so the threat is judged by the moves the opponent's
    // species can learn. Its own move slots stay empty.
    Team(0, 1, 1, CPU_FLAG_NO_TYPE_MODIFIERS);
    CpuOrder_WorkingProfile()->bytes[8 - 4] = 255;
    CpuOrder_WorkingProfile()->bytes[9 - 4] = 1;
    gCpuOrderTuning.hitFactor = 255;
    gCpuOrderTuning.threatFactor = 1;
    MonRecord& a = Side(0).roster[0];
    // Move 1 has effect 38, and the attacker at level 50 is above the opponent's 5, so the
    // estimate is 65535 and its share of 100 HP is held at 255.
    a.moves[0] = 1;
    a.hp = 1000;
    a.stats[1] = 8;
    Side(1).rosterCount = 1;
    MonRecord& o = Side(1).roster[0];
    o.species = 2;
    o.level = 5;
    o.hp = 100;
    o.stats[0] = 100; // move 2, which it does not know: 102 of 1000 HP, f = 26
    // The product of four 255s is 4228250625, more than a signed 32-bit integer holds, so it is
    // formed in 64 bits. The quotient, 16581375, fits again.
    const std::int64_t hit = std::int64_t{255} * 255 * 255 * 255 / 255;
    EXPECT_EQ(CpuOrder_MatchupValue(0, 1, 0, 0), hit - 4 * 26);
}

TEST_F(CpuOrderTest, EffectBonusesFollowTheirConditions) {
    mData.Move(1, MoveData{2, 0, kNormal, 255, 10, 128});
    mData.Move(2, MoveData{70, 0, kNormal, 255, 10, 200}); // weight byte 230 lies outside: 0
    mData.Move(3, MoveData{120, 0, kNormal, 255, 10, 0});
    SpeciesData poison = {};
    poison.type1 = 3;
    poison.type2 = 3;
    mData.Species(5, poison);
    SpeciesData male = {};
    // Gender ratio 0 stands for male, 254 for female and 255 for none. The bonus of move 3 needs
    // two known and different genders.
    male.type1 = male.type2 = 30;
    male.genderRatio = 0;
    mData.Species(6, male);
    SpeciesData female = male;
    female.genderRatio = 254;
    mData.Species(7, female);
    SpeciesData unknown = male;
    unknown.genderRatio = 255;
    mData.Species(8, unknown);
    mData.Lift();
    // The three factors differ, so a bonus worked out with the wrong one gives a different number.
    gCpuOrderTuning.statusFactor = 4;
    gCpuOrderTuning.statFactor = 9;
    gCpuOrderTuning.miscFactor = 3;
    CpuProfile p = {};
    // Weight 51 is a fifth of 255, so the poison bonus is 128 x 4 x 51 / 255 = 102 after
    // truncation. Weight 5 with the misc factor 3 gives the 15 of the gender case.
    p.bytes[13 - 4] = 51;
    p.bytes[21 - 4] = 5;
    MonRecord a = {};
    MonRecord d = {};
    a.species = 1;
    d.species = 2;
    struct Case {
        const char* name;
        std::int32_t move;
        std::uint8_t attacker;
        std::uint8_t defender;
        std::int32_t bonus;
    };
    const Case cases[] = {
        {"poisoning a non-poison", 1, 1, 2, 128 * 4 * 51 / 255},
        {"poisoning a poison type", 1, 1, 5, 0},
        {"weight past the record", 2, 1, 2, 0},
        {"genders differ", 3, 6, 7, 15},
        {"same gender", 3, 6, 6, 0},
        {"gender unknown", 3, 8, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.species = c.attacker;
        d.species = c.defender;
        // A new zeroed sim for each case keeps the last case's bonus out of this one.
        CpuMoveSim sim = {};
        sim.profile = &p;
        sim.attacker = &a;
        sim.defender = &d;
        // The move number reaches the bonus only through this call, so it has to come before
        // CpuOrder_EffectBonus.
        CpuOrder_FillMoveSim(&sim, c.move);
        CpuOrder_EffectBonus(&sim);
        EXPECT_EQ(sim.bonus, c.bonus);
    }
}

// ---- Line-up pick -------------------------------------------------------------------------------

TEST_F(CpuOrderTest, RandomValuesRepeatWithTheSameSeed) {
    mData.Lift();
    std::set<std::vector<int>> seen;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::vector<int> first;
        for (int run = 0; run < 2; ++run) {
            // Both runs start from the same unsorted team; without the refill the second would
            // begin with the order the first one left.
            Team(0, 6, 3, CPU_FLAG_RANDOM_VALUES | CPU_FLAG_NO_RESISTANCES);
            Team(1, 6, 3, 0);
            Random_SetSeed(seed);
            CpuOrder_Choose(0);
            if (run == 0) {
                first = Order(0);
            } else {
                EXPECT_EQ(Order(0), first);
            }
        }
        seen.insert(first);
        std::vector<int> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        // A choice may only move members about: all six must still be there, each once.
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
    // A choice that ignored the seed would pass the repeat check above but leave a single order in
    // the set.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(CpuOrderTest, EqualScoresTakeACoinAndTheListKeepsTheBestEight) {
    // Multiplier and increment are both odd, so each step flips the lowest bit: seed 10 gives an
    // odd value and seed 11 an even one, which covers both sides of the coin.
    for (const std::uint32_t seed : {10u, 11u}) {
        CpuOrder_ClearCandidates();
        CpuCandidate a = {};
        a.memberCount = 3;
        a.score = 5;
        a.members[0] = 1;
        CpuCandidate b = a;
        b.members[0] = 2;
        CpuOrder_InsertCandidate(&a);
        // Seeded between the two insertions, so the coin thrown for the second candidate is the
        // first draw from this seed.
        Random_SetSeed(seed);
        CpuOrder_InsertCandidate(&b);
        const bool ahead = (NextSeed(seed) & 1) != 0;
        EXPECT_EQ(CpuOrder_Candidates()->entries[0].members[0], ahead ? 2 : 1);
        EXPECT_EQ(CpuOrder_Candidates()->count, 2);
    }
    CpuOrder_ClearCandidates();
    // The scores arrive in rising order, so each candidate goes in at the front. The list holds 10
    // down to 3 at the end, and 1 and 2 have dropped out.
    for (int s = 1; s <= 10; ++s) {
        CpuCandidate c = {};
        c.score = s;
        CpuOrder_InsertCandidate(&c);
    }
    EXPECT_EQ(CpuOrder_Candidates()->count, 8);
    EXPECT_EQ(CpuOrder_Candidates()->entries[0].score, 10);
    EXPECT_EQ(CpuOrder_Candidates()->entries[7].score, 3);
}

TEST_F(CpuOrderTest, TwoCandidatesWithBitSixClearDrawEither) {
    // Member 0 first, the last member last, one of each index group: trios (0,1,5) and (0,4,5).
    mData.Lift();
    std::set<std::vector<int>> seen;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        Team(0, 6, 3,
             CPU_FLAG_RANDOM_VALUES | CPU_FLAG_FIRST_MEMBER_ONLY | CPU_FLAG_END_WITH_LAST | CPU_FLAG_INDEX_GROUPS |
                 CPU_FLAG_KEEP_LEAD | CPU_FLAG_NO_RESISTANCES);
        Team(1, 6, 3, 0);
        Random_SetSeed(seed);
        CpuOrder_Choose(0);
        EXPECT_EQ(CpuOrder_Candidates()->count, 2);
        const std::vector<int> o = Order(0);
        // The picks stand in the first three slots; the order of the members left behind is not
        // compared.
        seen.insert({o[0], o[1], o[2]});
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 1, 5}, {0, 4, 5}}));
}

// A cap of 0 is none: the trios are those of a cap every trio meets.
TEST_F(CpuOrderTest, LevelCapZeroIsNoCap) {
    mData.Lift();
    std::vector<std::int32_t> counts;
    for (const std::uint16_t cap : {300, 0}) {
        mRules.levelSumCap = cap;
        Team(0, 6, 3, CPU_FLAG_RANDOM_VALUES);
        Team(1, 6, 3, 0);
        // The same seed for both caps gives the members the same random values, so the cap is the
        // only difference between the runs.
        Random_SetSeed(77);
        CpuOrder_Choose(0);
        counts.push_back(CpuOrder_Candidates()->count);
    }
    // Without this check two empty lists would pass as equal.
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], counts[0]);
}

TEST_F(CpuOrderTest, ACapNoTrioMeetsKeepsTheOrderAndTheAvoidedRankIsAlwaysDrawn) {
    mData.Lift();
    std::uint32_t after[2] = {};
    for (int bit = 0; bit < 2; ++bit) {
        // Three members of level 50 sum to 150, over this cap, so no trio becomes a candidate and
        // the roster keeps its order.
        mRules.levelSumCap = 100;
        Team(0, 6, 3, (bit != 0 ? CPU_FLAG_AVOID_RANK : 0) | CPU_FLAG_RANDOM_VALUES);
        Team(1, 6, 3, 0);
        Random_SetSeed(77);
        CpuOrder_Choose(0);
        EXPECT_EQ(Order(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(CpuOrder_Candidates()->count, 0);
        // The next value shows how many draws the choice used up. It is the same with and without
        // CPU_FLAG_AVOID_RANK, so the rank is drawn even when it goes unused.
        after[bit] = Random_Next();
    }
    EXPECT_EQ(after[0], after[1]);
    // Six random values and the rank: seven draws.
    std::uint32_t s = 77;
    // Seven steps for the choice's draws and an eighth for the Random_Next call above.
    for (int i = 0; i < 8; ++i) {
        s = NextSeed(s);
    }
    EXPECT_EQ(after[0], s);
}

TEST_F(CpuOrderTest, SixPicksKeepTeamOrderAndChooseTheFastestLead) {
    mData.Lift();
    gCpuOrderTuning.leadSpeedBonus = 50;
    Team(0, 6, 6, CPU_FLAG_NO_RESISTANCES);
    Team(1, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        // Member 4 has speed 90 and the others 10 to 15. It trades places with member 0, and the
        // rest stay where they were.
        Side(0).roster[i].stats[2] = static_cast<std::uint16_t>(i == 4 ? 90 : 10 + i);
    }
    CpuOrder_Choose(0);
    EXPECT_EQ(Order(0), (std::vector<int>{4, 1, 2, 3, 0, 5}));
    EXPECT_EQ(Side(0).memberCount, 6);
}

TEST_F(CpuOrderTest, ProfileZeroAndLargeSidesAreLeftAlone) {
    mData.Lift();
    Team(0, 6, 3, CPU_FLAG_RANDOM_VALUES);
    // Team has just set CPU_PROFILE_KEEP, so the 0 has to be written after it.
    Side(0).computer = 0;
    CpuOrder_Choose(0);
    EXPECT_EQ(Order(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Eight members are too many for a choice, so the order stays as it was even though the
    // profile asks for random values.
    Team(0, 8, 3, CPU_FLAG_RANDOM_VALUES);
    CpuOrder_Choose(0);
    EXPECT_EQ(Order(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CpuOrderTest, ResistancesCompoundOverTheAttackingTypes) {
    // All three resist types 1 and 2: three pairs each time.
    mData.Chart({1, 30, 5, 2, 30, 5});
    mData.Lift();
    Team(0, 6, 3, 0);
    // The three pairs cost 30 percent for each of the two types, one after the other: 100 becomes
    // 70, then 49. A negative score moves further from zero, -100 to -130 to -169, so resisted
    // types in common make any score but 0 worse.
    for (const auto& [score, expected] : {std::pair{100, 49}, std::pair{-100, -169}, std::pair{0, 0}}) {
        CpuCandidate c = {};
        c.memberCount = 3;
        c.members[0] = 0;
        c.members[1] = 1;
        c.members[2] = 2;
        c.score = score;
        CpuOrder_AdjustForResistances(&c);
        EXPECT_EQ(c.score, expected) << score;
    }
}

} // namespace
