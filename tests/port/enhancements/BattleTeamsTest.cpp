/*
 * Checks the changes made to teams before a battle, on tables and records built by hand; no battle
 * is run. One group of tests grows the rival's team inside a raw round table, another clamps stat
 * experience and recomputes the stats that depend on it, and the last asks which moves a species
 * may learn. ApplyStatExp also leaves behind the ranges it used, which Enh_GetAppliedStatExpRange
 * reads back by side and member. Settings come from environment variables, and the learnable pairs
 * and species lines are globals that the tests put back.
 */
#include "port/enhancements/BattleTeams.h"

#include "game/fragments/round_flow/RoundFlow.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/GameRecords.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using Port::Enhancements::LearnablePair;

// The harder rival is switched on for all tests here, so the case that wants it off overrides the
// variable itself.
class BattleTeams : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetEnhancementSettingsForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
    }
    void TearDown() override {
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetEnhancementSettingsForTests();
    }

    ScopedEnv mLog{"PORT_ENH_LOG", std::nullopt};
    ScopedEnv mRival{"PORT_HARDER_RIVAL", "1"};
};

// Builds the raw bytes of a round table: four leading bytes, the first holding the number of rows,
// then one RoundTrainer per count. Table({3, 3}) gives two rows of three members each. Everything
// else is zero.
std::vector<uint8_t> Table(std::vector<uint8_t> counts) {
    std::vector<uint8_t> bytes(4 + sizeof(RoundTrainer) * counts.size());
    bytes[0] = static_cast<uint8_t>(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        reinterpret_cast<RoundTable*>(bytes.data())->rows[i].memberCount = counts[i];
    }
    return bytes;
}

// High byte first: C3 50 reads as 50000.
uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

TEST_F(BattleTeams, TheRivalOfThreeGetsSix) {
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        std::vector<uint8_t> bytes = Table({3, 3});
        auto* table = reinterpret_cast<RoundTable*>(bytes.data());
        // Slot 4 is one of the three to be filled, so old bytes in it show whether a slot is wiped
        // before it is written.
        std::memset(table->rows[0].members[4], 0xEE, ROUND_TEMPLATE_BYTES);
        // The high byte of the mode picks the group: 0x0601 is accepted here, while 0x0500 is left
        // alone below.
        Enh_HarderRival(table, 0x0601, series);
        ASSERT_EQ(table->rows[0].memberCount, 6);
        EXPECT_EQ(table->rows[1].memberCount, 3) << "only the first row is the rival";
        // Slots 0 to 2 belong to the original three. The series decides the strength of the new
        // ones: 50000 and DVs of 0x6777 for series 0, the maximum of 65535 and 0xFFFF for series
        // 1. Speed is at the maximum in both.
        for (int slot = 3; slot < 6; ++slot) {
            const uint8_t* e = table->rows[0].members[slot];
            EXPECT_EQ(e[0], 100);
            EXPECT_NE(e[1], 0);
            EXPECT_EQ(e[3], 0);
            EXPECT_EQ(e[8], series == 0 ? 252 : 255);
            EXPECT_EQ(e[9], 0x80);
            EXPECT_EQ(Be16(e + 10), series == 0 ? 50000 : 65535);
            EXPECT_EQ(Be16(e + 16), 65535) << "Speed";
            EXPECT_EQ(Be16(e + 18), series == 0 ? 50000 : 65535);
            EXPECT_EQ(Be16(e + 20), series == 0 ? 0x6777 : 0xFFFF) << "the round's default DVs";
            EXPECT_EQ(e[22] | e[23], 0) << "cleared first";
        }
    }
}

TEST_F(BattleTeams, OtherRivalsAndModesAreLeftAlone) {
    const struct {
        const char* what;
        uint8_t count;
        int32_t mode;
        const char* setting;
    } cases[] = {
        {"six already", 6, 0x0600, "1"}, {"two", 2, 0x0600, "1"}, {"another mode group", 3, 0x0500, "1"},
        {"setting off", 3, 0x0600, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv rival{"PORT_HARDER_RIVAL", c.setting};
        std::vector<uint8_t> bytes = Table({c.count});
        // The whole buffer is compared, so a change to any byte of the table would show, not just
        // one to the member count.
        const std::vector<uint8_t> before = bytes;
        Enh_HarderRival(reinterpret_cast<RoundTable*>(bytes.data()), c.mode, 0);
        EXPECT_EQ(bytes, before);
    }
    // This table has only its four leading bytes and no row 0, so the call must look at the row
    // count first. The null table must be accepted as well.
    std::vector<uint8_t> empty = Table({});
    Enh_HarderRival(reinterpret_cast<RoundTable*>(empty.data()), 0x0600, 0);
    Enh_HarderRival(nullptr, 0x0600, 0);
}

// Stat experience starts at 100, below both floors used here, and the stats are zero, so a clamp
// or a recomputation is visible. Bit value 4 in the flags marks a rental.
MonRecord Member(uint8_t species, uint8_t flags, uint16_t hp, uint16_t maxHp) {
    MonRecord mon{};
    mon.species = species;
    mon.level = 50;
    mon.flags = flags;
    mon.dvWord = 0xFFFF;
    mon.hp = hp;
    mon.maxHp = maxHp;
    for (auto& value : mon.statExperience) {
        value = 100;
    }
    return mon;
}

// The setup is declared before the side pointers because their initialisers look into it. The
// constructor then clears the setup in place, which leaves those pointers valid.
struct Battle {
    std::unique_ptr<BattleSetup> setup = std::make_unique<BattleSetup>();
    BattleSide* sides[2] = {&setup->sides[0], &setup->sides[1]};
    Battle() {
        std::memset(setup.get(), 0, sizeof *setup);
        BattleSide& player = setup->sides[0];
        player.rosterCount = 3;
        player.roster[0] = Member(25, 4, 0, 0);    // a rental
        player.roster[1] = Member(26, 0, 50, 60);  // the player's own
        player.roster[2] = Member(27, 4, 1, 400);  // a rental near fainting
        BattleSide& computer = setup->sides[1];
        computer.computer = 1;
        computer.rosterCount = 3;
        computer.roster[0] = Member(30, 0, 0, 77);
        // Species 0 is an empty slot in the middle of the roster; the members after it must still
        // be handled.
        computer.roster[1] = Member(0, 0, 5, 5);
        computer.roster[2] = Member(31, 0, 0xFFFF, 0xFFFF);
    }
};

TEST_F(BattleTeams, StatExpIsClampedPerSideAndStatsRecomputed) {
    // The four fields are the floor and ceiling for the player's rentals, then the floor and
    // ceiling for the computer's side.
    ScopedEnv statExp{"PORT_STATEXP", "c40000,c40000,c1000,c2000"};
    Battle battle;
    // One value above the ceiling, so both ends are covered: 60000 comes down to 2000 while the
    // others rise from 100 to 1000.
    battle.setup->sides[1].roster[2].statExperience[3] = 60000;
    Port::Enhancements::ApplyStatExp(battle.sides, battle.setup.get(), 0x0300);

    const MonRecord& rental = battle.setup->sides[0].roster[0];
    EXPECT_EQ(rental.statExperience[0], 40000);
    EXPECT_EQ(rental.maxHp, Mon_CalcStat(0, 25, 40000, 50, 0xFFFF));
    EXPECT_EQ(rental.stats[4], Mon_CalcStat(5, 25, 40000, 50, 0xFFFF)) << "special defence from the special";
    EXPECT_EQ(rental.hp, 0) << "a fainted creature stays fainted";
    EXPECT_EQ(battle.setup->sides[0].roster[1].statExperience[0], 100) << "the player's own creature";
    // Health moves with the maximum: the hit points gain the new maximum less the old 400. As the
    // result would not be above 1, the lower limit holds and the creature does not faint.
    const MonRecord& low = battle.setup->sides[0].roster[2];
    EXPECT_EQ(low.hp, 1) << "new max + 1 - 400, at least 1";

    const MonRecord& foe = battle.setup->sides[1].roster[2];
    EXPECT_EQ(foe.statExperience[0], 1000);
    EXPECT_EQ(foe.statExperience[3], 2000);
    EXPECT_EQ(foe.hp, foe.maxHp) << "full health stays full";

    uint16_t floorValue = 0;
    uint16_t ceiling = 0;
    EXPECT_TRUE(Enh_GetAppliedStatExpRange(1, 2, &floorValue, &ceiling));
    EXPECT_EQ(floorValue, 1000);
    EXPECT_EQ(ceiling, 2000);
    EXPECT_TRUE(Enh_GetAppliedStatExpRange(0, 0, &floorValue, &ceiling));
    EXPECT_EQ(floorValue, 40000);
    EXPECT_FALSE(Enh_GetAppliedStatExpRange(0, 1, &floorValue, &ceiling)) << "not a rental";
    EXPECT_FALSE(Enh_GetAppliedStatExpRange(1, 1, &floorValue, &ceiling)) << "species 0 is skipped";
    // A failed query still writes its outputs, with the widest range of 0 to 65535.
    EXPECT_EQ(ceiling, 65535);
    EXPECT_FALSE(Enh_GetAppliedStatExpRange(2, 0, &floorValue, &ceiling));

    // Mode code 2: every member of the player's side.
    Battle all;
    Port::Enhancements::ApplyStatExp(all.sides, all.setup.get(), 2);
    EXPECT_EQ(all.setup->sides[0].roster[1].statExperience[0], 40000);
}

TEST_F(BattleTeams, NothingIsAppliedWhereTheRangesDoNotCount) {
    const struct {
        const char* what;
        const char* statExp;
        int32_t mode;
        uint8_t recordMode;
    } cases[] = {
        {"vanilla", "0,0,0,0", 0x0300, 0},
        {"mode group 2", "c40000,c40000,c1000,c2000", 0x0201, 0},
        {"a replay", "c40000,c40000,c1000,c2000", 0x0300, BATTLE_RECORD_REPLAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv statExp{"PORT_STATEXP", c.statExp};
        Battle battle;
        battle.setup->recordMode = c.recordMode;
        // With the ranges applied this record would change from 100 to 1000, so equal bytes mean
        // that the side was left out.
        const MonRecord before = battle.setup->sides[1].roster[0];
        Port::Enhancements::ApplyStatExp(battle.sides, battle.setup.get(), c.mode);
        EXPECT_EQ(std::memcmp(&before, &battle.setup->sides[1].roster[0], sizeof before), 0);
        // Starting from 1 shows that the failed query writes both values.
        uint16_t floorValue = 1;
        uint16_t ceiling = 1;
        EXPECT_FALSE(Enh_GetAppliedStatExpRange(1, 0, &floorValue, &ceiling));
        EXPECT_EQ(floorValue, 0);
        EXPECT_EQ(ceiling, 65535);
    }
    ScopedEnv statExp{"PORT_STATEXP", "0,0,c1000,c2000"};
    uint16_t floorValue = 0;
    uint16_t ceiling = 0;
    // Needs no battle: the bounds come from the mode and the setting alone.
    Port::Enhancements::OpponentStatExpBounds(0x0201, &floorValue, &ceiling);
    EXPECT_EQ(ceiling, 65535) << "unbounded in mode group 2";
    Port::Enhancements::OpponentStatExpBounds(0x0300, &floorValue, &ceiling);
    EXPECT_EQ(floorValue, 1000);
    EXPECT_EQ(ceiling, 2000);
}

TEST_F(BattleTeams, LearnableMovesLookAtTwoEarlierStages) {
    // The line built below is 10, 11, 12, 13, with 40 before 41. Species 12 looks at itself, 11
    // and 10 and finds the pair (10, 77); species 13 stops at 11 and misses it.
    const LearnablePair pairs[] = {{10, 77}, {40, 88}};
    Port::Enhancements::SetLearnablePairsForTests(pairs);
    // The species lines are a global table, indexed by the species number itself, and are put back
    // at the end of the test.
    const uint8_t saved[4] = {gSpeciesLines[11].preEvolution, gSpeciesLines[12].preEvolution,
                              gSpeciesLines[13].preEvolution, gSpeciesLines[41].preEvolution};
    gSpeciesLines[13].preEvolution = 12;
    gSpeciesLines[12].preEvolution = 11;
    gSpeciesLines[11].preEvolution = 10;
    gSpeciesLines[41].preEvolution = 40;
    // This pair is not in the list set above, so the answer does not depend on it.
    EXPECT_EQ(Enh_CanLearnMove(235, 226, 5), 1);
    EXPECT_EQ(Enh_CanLearnMove(10, 77, 5), 1);
    EXPECT_EQ(Enh_CanLearnMove(12, 77, 5), 1) << "two stages back";
    EXPECT_EQ(Enh_CanLearnMove(13, 77, 5), 0) << "three stages back";
    EXPECT_EQ(Enh_CanLearnMove(41, 88, 5), 1);
    EXPECT_EQ(Enh_CanLearnMove(41, 77, 5), 0);
    EXPECT_EQ(Species_GetEvoByte(13), 12);
    EXPECT_EQ(Species_GetEvoByte(252), 0);
    gSpeciesLines[11].preEvolution = saved[0];
    gSpeciesLines[12].preEvolution = saved[1];
    gSpeciesLines[13].preEvolution = saved[2];
    gSpeciesLines[41].preEvolution = saved[3];
    Port::Enhancements::SetLearnablePairsForTests({});
}

} // namespace
