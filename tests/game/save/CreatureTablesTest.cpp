// The species, move, item and type tables lifted from a synthetic cartridge image, the answers
// outside their ranges, and the rules built on them: PP-ups, the type chart, held effects,
// machines, level-up lists and the can-learn climb, gender, forms, icons, HP bar, status, list
// orders and the active Cartlink port.

#include "CreatureFixture.h"

#include "../GameFixtures.h"

#include "game/core/Application.h"
#include "game/cartlink/Cartlink.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

namespace KorvaneTest {
namespace {

// Messages in these tests: "g<group>:<index>" for groups 6, 8, 12 and 14; none for move 9.
const char* Messages(int32_t group, int32_t index) {
    // The text is kept in one static string, so a returned name holds only until the next call.
    // The tests compare each name at once.
    static std::string text;
    // Indices count from 0 while moves count from 1, so index 8 in group 6 is move 9.
    if ((group != 6 && group != 8 && group != 12 && group != 14) || (group == 6 && index == 8)) {
        return nullptr;
    }
    text = "g" + std::to_string(group) + ":" + std::to_string(index);
    return text.c_str();
}

class CreatureTables : public ::testing::Test {
  protected:
    CreatureTables() {
        GameApplication application{};
        // Names reach the tables through this hook, which lets the tests see the group and index
        // that were asked for instead of a real text.
        application.Enh_GetMentorText = Messages;
        Game_InstallApplication(&application);
    }
    ~CreatureTables() override { Game_InstallApplication(nullptr); }

    TranslationDrops mDrops;
    CreatureData mData;
};

// Mostly uses the first and last rows of a table. A wrong base offset shows in the first row, and
// a wrong row size shows in the last.
TEST_F(CreatureTables, TheTablesAreLiftedFromTheirCartridgeOffsets) {
    mData.Move(1, {1, 2, 3, 4, 5, 6});
    mData.Move(251, {7, 8, 9, 10, 11, 12});
    mData.Species(1, {13, {1, 2, 3, 4, 5, 6}, 7, 8, 9, {0, 0}, 3, 0x45, {}});
    mData.Species(251, {14, {}, 0, 0, 0, {0, 0}, 0, 0, {}});
    // A first-generation row is 9 bytes and its first byte is read as base stat 6, so row 150
    // supplies that stat for species 151.
    mData.Put(CreatureData::kGen1Species + 9 * 150, {77});
    mData.Item(255, {21, 22, 23});
    // Machines count from 1, so offset 56 is machine 57. The lookup is checked from machine to
    // move and back from move to machine.
    mData.Put(CreatureData::kMachinesGen2 + 56, {200});
    mData.Put(CreatureData::kMachinesGen1 + 54, {150});
    mData.Put(CreatureData::kSpeciesOrder + 250, {33});
    mData.Put(0x9ea50 + 63, {44});
    mData.Put(CreatureData::kTypeNameIds + 18, {40});
    // Entry 5 of table 7 lies four bytes in, and ListOrder_GetItemPosition2 reads it back by the
    // same one-based number.
    mData.ListOrder(7, 5, {99});
    mData.Lines(251, 250, 251);
    mData.Evolutions(250, {1, 30, 251});
    // Each triple is level, move and source bits. Move 34 at level 9 is the second one, so finding
    // it also shows that the walk goes past the first.
    mData.LevelUp(251, {1, 33, 0x04, 9, 34, 0x04});
    mData.Lift();

    EXPECT_EQ(Move_GetEffect(1), 1);
    EXPECT_EQ(Move_GetEffectChance(1), 6);
    EXPECT_EQ(Move_GetType(251), 9);
    EXPECT_EQ(Move_GetPP(251), 11);
    EXPECT_EQ(Species_GetDexNumber(1), 13);
    EXPECT_EQ(Species_GetBaseStat(1, 5), 6);
    EXPECT_EQ(Species_GetType2(1), 8);
    EXPECT_EQ(Species_GetGrowthRate(1), 3);
    EXPECT_EQ(Species_GetBreedGroups(1), 0x45);
    EXPECT_EQ(Species_GetDexNumber(251), 14);
    EXPECT_EQ(Species_GetBaseStat(151, 6), 77);
    EXPECT_EQ(Item_GetPocket(255), 23);
    EXPECT_EQ(Move_FromMachineGen2(57), 200);
    EXPECT_EQ(Move_ToMachineGen2(200), 57);
    EXPECT_EQ(Move_ToMachineGen1(150), 55);
    EXPECT_EQ(Species_GetByListOrder(251), 33);
    EXPECT_EQ(ListOrder_GetItemPosition2(5), 99);
    EXPECT_EQ(gPresetBytes[63], 44);
    EXPECT_STREQ(Type_GetName(6), "g12:40") << "code 6 is no type: index 18's name";
    EXPECT_EQ(Species_GetPreEvolution(251), 250);
    ASSERT_NE(Species_GetEvolutions(250), nullptr);
    EXPECT_EQ(Species_GetEvolutions(250)[2], 251);
    EXPECT_EQ(Species_GetLearnLevel(251, 34, 50, 0x04, 1), 9) << "the lifted level-up list";
    // The address in this row is zero, and it must be lifted to a null pointer and not to the
    // start of some segment.
    EXPECT_EQ(Species_GetLevelUpMoves(1), nullptr) << "no list";
}

TEST_F(CreatureTables, ArgumentsOutsideTheirRangesAnswerTheNeutralValue) {
    // Rows beside the range hold values, and every machine entry is 0: move 0 is not searched for.
    mData.Move(1, {9, 9, 9, 9, 45, 9});
    mData.Move(251, {9, 9, 9, 9, 45, 9});
    mData.Item(0, {5, 5, 5});
    mData.Species(151, {1, {1, 1, 1, 1, 1, 1}, 1, 1, 1, {}, 1, 1, {}});
    mData.Species(152, {1, {1, 1, 1, 1, 1, 1}, 1, 1, 1, {}, 1, 1, {}});
    mData.Put(CreatureData::kGen1Species + 9 * 150, {9});
    mData.Lift();

    // The last two values catch narrowing: cut to a byte, 256 would become 0 and -1 would become
    // 255.
    for (int move : {0, 252, 253, 255, 256, -1}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(Move_GetEffect(move), 0);
        EXPECT_EQ(Move_GetPower(move), 0);
        EXPECT_EQ(Move_GetAccuracy(move), 0);
        EXPECT_EQ(Move_GetPP(move), 0);
        EXPECT_EQ(Move_GetEffectChance(move), 0);
        // Type 0 is a real type code, so "no type" has to be answered with 255.
        EXPECT_EQ(Move_GetType(move), 255);
        EXPECT_EQ(Move_GetPPUpStep(move), 0);
        EXPECT_EQ(Move_GetMaxPP(move, 0xC0), 0);
        EXPECT_EQ(Move_IsPhysical(move), 0);
        EXPECT_EQ(Move_ToMachineGen2(move), 0);
        // A number that is no move counts as learnable, so this neutral answer is 1 where the
        // others are 0.
        EXPECT_EQ(Move_IsFreelyLearnable(move), 1);
    }
    EXPECT_EQ(Move_ToMachineGen1(166), 0);
    EXPECT_EQ(Move_FromMachineGen2(58), 0);
    EXPECT_EQ(Move_FromMachineGen1(0), 0);
    EXPECT_EQ(Item_GetEffect(0), 0);
    EXPECT_EQ(Item_GetParam(0), 0);
    // The answer is pocket 1 although row 0 of the image holds 5, so the row is not read for item
    // 0.
    EXPECT_EQ(Item_GetPocket(0), 1);
    EXPECT_EQ(Species_GetBaseStat(151, 6), 9);
    // Row 152 is filled above, so a 0 here shows that the species number is tested before any
    // table is read.
    EXPECT_EQ(Species_GetBaseStat(152, 6), 0);
    EXPECT_EQ(Species_GetBaseStat(152, 7), 0);
    EXPECT_EQ(Species_GetBaseStat(0, 0), 0);
    EXPECT_EQ(Species_GetDexNumber(252), 0);
    EXPECT_EQ(Species_GetByListOrder(0), 0);
    EXPECT_EQ(Species_GetByListOrder(252), 0);
    EXPECT_EQ(Species_GetEvolutions(0), nullptr);
    EXPECT_EQ(Species_GetGender(252, 0), 0);
    EXPECT_EQ(Type_ToIndex(28), 18);
    // Index 18 stands for every unknown code and leads back to code 0, so this pair does not
    // round-trip.
    EXPECT_EQ(Type_FromIndex(18), 0);
    EXPECT_EQ(Type_FromIndex(0), 0);
    EXPECT_STREQ(Type_GetName(28), "");
    EXPECT_EQ(ListOrder_GetSpeciesAt(254), 0);
    EXPECT_EQ(ListOrder_GetItemAt(251), 0);
}

TEST_F(CreatureTables, TypeCodesAndIndicesMapBothWays) {
    // The position in this list is the index. The codes have gaps, so code 7 is index 6 and code
    // 19 is index 9.
    const int codes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    for (int index = 0; index < 18; ++index) {
        EXPECT_EQ(Type_ToIndex(codes[index]), index);
        EXPECT_EQ(Type_FromIndex(index), index == 0 ? 0 : codes[index]);
    }
    // Codes that fall into the gaps, or below zero, all get index 18, one past the last real type.
    for (int code : {6, 10, 18, -1}) {
        EXPECT_EQ(Type_ToIndex(code), 18) << code;
    }
}

// The top two bits of the byte count the PP-ups and the low six hold the current PP. The result
// keeps the count and replaces the rest: with base 5 and two PP-ups the step is 1, so 0x80 gives
// 0x80 | 7.
TEST_F(CreatureTables, MaxPPAddsPPUpsInStepsAndKeepsTheirCount) {
    mData.Move(1, {0, 0, 0, 0, 40, 0});
    mData.Move(2, {0, 0, 0, 0, 5, 0});
    mData.Move(3, {0, 0, 0, 0, 35, 0});
    mData.Move(4, {0, 0, 0, 0, 255, 0});
    mData.Lift();
    struct Case {
        int move;
        std::uint8_t ppByte;
        std::uint8_t maxPP;
    };
    // The current PP in the low bits, such as 3 or 20, must not change the result. For base 255
    // the sum is 255 + 21 = 276, which leaves 20 in a byte.
    const Case cases[] = {
        {1, 0xC0 | 3, 0xC0 | 61}, // step 7 from base 40
        {2, 0x80, 0x80 | 7},      {3, 0x40 | 20, 0x40 | 42}, {3, 0x00, 35},
        {4, 0xC0, 0xC0 | ((255 + 21) & 0xFF)}, // the sum is kept to a byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Move_GetMaxPP(c.move, c.ppByte), c.maxPP) << c.move << " " << int{c.ppByte};
    }
    // Base 40 and base 35 share step 7, so the step stops growing with the base.
    EXPECT_EQ(Move_GetPPUpStep(1), 7);
    EXPECT_EQ(Move_GetPPUpStep(3), 7);
}

// The factor starts at 10, which means unchanged, and each matching triple multiplies it by its
// value and divides by 10. The whole chart is walked, so a repeated triple counts again.
TEST_F(CreatureTables, TheChartWalkMultipliesEachMatchingTripleOnce) {
    // 20 vs 5: 20; 20 vs 7: 5; 20 vs 5 again: 20; 21 vs 9: 0; 22 vs 23: 255 twice; 0 vs 2: 5.
    mData.Chart({20, 5, 20, 20, 7, 5, 20, 5, 20, 21, 9, 0, 22, 23, 255, 22, 23, 255, 0, 2, 5});
    mData.Lift();
    struct Case {
        int attack, defend1, defend2, ignore;
        int factor;
        std::int32_t damage; // of 100
    };
    // Damage is not computed from the final factor but step by step beside it. For 22 vs 23 the
    // factor goes 10, 255, 6502 with the half dropped, while the damage goes 100, 2550, 65025; 100
    // times the factor over 10 would give 65020.
    const Case cases[] = {
        {20, 5, 7, 0, 20, 200},  // 10 -> 20 -> 10 -> 20, in table order
        {20, 5, 5, 0, 40, 400},  // each 20-triple once, though both types match it
        {20, 6, 6, 0, 10, 100},  // no match
        {21, 9, 1, 0, 0, 0},     // factor 0
        {22, 23, 23, 0, 6502, 65025},
        {0, 2, 8, 0, 0, 0},      // the immunity case
        {1, 8, 2, 0, 0, 0},      // against either defending type
        {0, 2, 8, 1, 5, 50},     // ignored: the chart alone decides
        {2, 8, 8, 0, 10, 100},   // only attacking types 0 and 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attack << " vs " << c.defend1 << "/" << c.defend2);
        EXPECT_EQ(Type_GetEffectiveness(c.attack, c.defend1, c.defend2, c.ignore), c.factor);
        std::int32_t damage = 100;
        EXPECT_EQ(Type_ApplyEffectiveness(&damage, c.attack, c.defend1, c.defend2, c.ignore), c.factor);
        EXPECT_EQ(damage, c.damage);
    }
    // A matchup stops at the first hit and answers 20, where the walk above reaches 40 for the
    // same pair of types.
    EXPECT_EQ(Type_GetMatchup(20, 5), 20) << "the first triple only";
    EXPECT_EQ(Type_GetMatchup(20, 6), 10);
    // No triple names 0 vs 8, so this 0 comes from the immunity rule and not from the chart.
    EXPECT_EQ(Type_GetMatchup(0, 8), 0);
    EXPECT_EQ(Type_GetMatchup(0, 2), 5);
    EXPECT_EQ(Type_GetMatchup(21, 9), 0);
}

TEST_F(CreatureTables, FactorsAreKeptToSixteenBitsBeforeTheDivision) {
    // 10 -> 200 -> 4000; 4000 * 200 = 800000, whose low 16 bits are 13568.
    mData.Chart({24, 3, 200, 24, 3, 200, 24, 3, 200});
    mData.Lift();
    // The product is cut to 13568 and then divided by 10, which drops the remainder and gives
    // 1356. With a wider product the answer would be 80000.
    EXPECT_EQ(Type_GetEffectiveness(24, 3, 3, 0), 1356);
}

// Factor and damage are rounded separately after each triple, so small damage can reach 0 while
// the factor is still above it.
TEST_F(CreatureTables, TheDamageChangesTripleByTriple) {
    // 25 vs 3: 5, then 0. 26 vs 4: 5, 5, 20. 27 vs 4: 200 twice.
    mData.Chart({25, 3, 5, 25, 3, 0, 26, 4, 5, 26, 4, 5, 26, 4, 20, 27, 4, 200, 27, 4, 200});
    mData.Lift();
    struct Case {
        int attack, defend;
        std::int32_t damage, after;
        int factor;
    };
    // For 26 vs 4 the order of the triples matters: damage 3 becomes 1, then 0, and the later 20
    // cannot bring it back. Multiplying everything first would have left 1.
    const Case cases[] = {
        {25, 3, 100, 0, 0},          // 50, then the factor 0 ends the walk
        {26, 4, 3, 0, 4},            // 1, 0, 0: the factor goes on 5, 2, 4
        {26, 4, 1, 0, 4},            // divided down to 0 at once; it stays 0
        {26, 4, -100, -50, 4},       // -50, -25, -50: truncated toward zero
        {26, 4, 0, 0, 4},
        {27, 4, 0x7FFFFFFF, 0x7FFFFFFF, 4000}, // held at the 32-bit range, not wrapped
        {27, 4, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attack << " with " << c.damage);
        // The call changes the damage in place, so it works on a copy and the case keeps its
        // starting value for the message.
        std::int32_t damage = c.damage;
        // The second defending type is 0, which no triple in this chart names, so each triple can
        // match through the first type only.
        EXPECT_EQ(Type_ApplyEffectiveness(&damage, c.attack, c.defend, 0, 0), c.factor);
        EXPECT_EQ(damage, c.after);
    }
}

// An item's first byte is its effect, and the pairs join an effect with what it grants: item 5 has
// effect 3, and the pair 3, 10 makes the answer for 10 true.
TEST_F(CreatureTables, HeldEffectsAreLookedUpToTheEndOfThePairs) {
    mData.Item(5, {3, 0, 0});
    mData.Item(6, {9, 0, 0});
    mData.HeldEffects({3, 10, 0, 4});
    // The pairs take bytes 0 to 3 and the end marker byte 4, so this pair starts at 5. Item 6 has
    // effect 9 and would match if the search ran past the marker.
    mData.Put(CreatureData::kHeldEffects + 5, {9, 9}); // behind the end
    mData.Lift();
    EXPECT_EQ(Item_HasHeldEffect(5, 10), 1);
    EXPECT_EQ(Item_HasHeldEffect(5, 11), 0);
    EXPECT_EQ(Item_HasHeldEffect(0, 4), 1) << "item 0's effect counts as 0";
    EXPECT_EQ(Item_HasHeldEffect(6, 9), 0);
    // Mail is item 158 and the run from 181 to 189; the other numbers are the neighbours just
    // outside.
    for (int item : {157, 158, 180, 181, 189, 190}) {
        EXPECT_EQ(Item_IsMail(item), item == 158 || (item >= 181 && item <= 189)) << item;
    }
}

TEST_F(CreatureTables, NamesComeFromTheirMessageGroups) {
    // Type code 19 has index 9, so its name id is read from offset 9 of the table.
    mData.Put(CreatureData::kTypeNameIds + 9, {30});
    mData.Lift();
    EXPECT_STREQ(Move_GetName(1), "g6:0");
    EXPECT_STREQ(Move_GetName(9), "") << "missing: the default text";
    // The default name is a global, so the old value is kept and put back for the tests that run
    // later.
    const char* const previous = gMoveDefaultName;
    gMoveDefaultName = "--";
    EXPECT_STREQ(Move_GetName(9), "--");
    gMoveDefaultName = previous;
    EXPECT_STREQ(Item_GetName(3), "g8:2");
    EXPECT_STREQ(Item_GetAltName(3), "") << "group 10 holds nothing here";
    EXPECT_STREQ(Type_GetName(19), "g12:30");
    // The index is the status icon class: with HP left, status 0x08 is class 3.
    EXPECT_STREQ(Mon_GetStatusName(5, 0x08), "g14:3");
    // The species' name group is not among those answered by Messages, so the default is used.
    EXPECT_STREQ(Species_GetNameOrDefault(1), "");
}

TEST_F(CreatureTables, MachineSetsCountFromBitZeroOfTheirFirstByte) {
    SpeciesData row{};
    // Machine n is bit (n - 1) % 8 of byte (n - 1) / 8. Bit 0 of byte 1 is therefore machine 9,
    // and bit 0 of byte 7 is machine 57.
    row.machines[1] = 0x01;
    row.machines[7] = 0x01;
    mData.Species(3, row);
    mData.Put(CreatureData::kMachinesGen2 + 8, {60});
    // The machine set starts behind the base stat in the 9-byte row. The top bit of its first byte
    // is machine 8, whose move is set at offset 7 below.
    mData.Put(CreatureData::kGen1Species + 9 * 2 + 1, {0x80});
    mData.Put(CreatureData::kMachinesGen1 + 7, {61});
    mData.Lift();
    EXPECT_EQ(Species_CanUseMachineGen2(3, 9), 1);
    EXPECT_EQ(Species_CanUseMachineGen2(3, 8), 0);
    EXPECT_EQ(Species_CanUseMachineGen2(3, 57), 1);
    EXPECT_EQ(Species_CanUseMachineGen2(3, 58), 0);
    // Asking by move first finds the machine that teaches it, here machine 9 for move 60, and then
    // tests that machine's bit.
    EXPECT_EQ(Species_CanLearnByMachineGen2(3, 60), 1);
    EXPECT_EQ(Species_CanUseMachineGen1(3, 8), 1);
    EXPECT_EQ(Species_CanLearnByMachineGen1(3, 61), 1);
    EXPECT_EQ(Species_CanLearnByMachineGen1Ex(3, 61), 1);
    EXPECT_EQ(Species_CanUseMachineGen1(152, 8), 0);
}

// Only the Ex variant adds these pairs. The plain query answers from the species' set, which is
// empty here.
TEST_F(CreatureTables, SevenFirstGenerationMachinesAreAlwaysAllowed) {
    mData.Lift();
    const std::pair<int, int> always[] = {{6, 52}, {12, 55}, {48, 55}, {49, 55}, {50, 51}, {51, 51}, {141, 51}};
    for (const auto& [species, machine] : always) {
        EXPECT_EQ(Species_CanUseMachineGen1Ex(species, machine), 1) << species << " " << machine;
        EXPECT_EQ(Species_CanUseMachineGen1(species, machine), 0) << "the set itself is empty";
    }
    // Near misses: the pairs hold for the exact species and machine, so 6 with 51 and 12 with 52
    // are refused although each number occurs in the list.
    EXPECT_EQ(Species_CanUseMachineGen1Ex(6, 51), 0);
    EXPECT_EQ(Species_CanUseMachineGen1Ex(12, 52), 0);
    EXPECT_EQ(Species_CanUseMachineGen1Ex(141, 0), 0);
}

// A chain 10 -> 11 (by level 16) -> 12 (by another method), and species 13 that is not its own
// base. Species 10 learns 50 at 20 only once reached (bit 7), 51 at 20 on the second generation's
// editions (bit 2), 52 at 30 on the first's (bit 0) and 53 at 16 once reached.
class Learnsets : public CreatureTables {
  protected:
    // The base fixture has already built the image, so this only adds rows and lifts once at the
    // end. Tests of this class must not expect later rows to show without another Lift.
    Learnsets() {
        mData.Lines(10, 0, 10);
        mData.Lines(11, 10, 10);
        mData.Lines(12, 11, 10);
        mData.Lines(13, 0, 10);
        // Evolution triples are method, parameter and target species. Only method 1 uses the
        // parameter as a level; the entry for 99 in front makes the search pass a triple that does
        // not match.
        mData.Evolutions(10, {3, 1, 99, 1, 16, 11});
        mData.Evolutions(11, {2, 5, 12});
        mData.LevelUp(10, {16, 53, 0x80, 20, 50, 0x80, 20, 51, 0x04, 30, 52, 0x01});
        mData.LevelUp(13, {5, 80, 0x04, 15, 81, 0x04});
        SpeciesData withMachine{};
        withMachine.machines[0] = 0x04; // machine 3
        mData.Species(11, withMachine);
        mData.Put(CreatureData::kMachinesGen2 + 2, {60});
        // Offset 51 is machine 52, one of the pairs that are allowed without a set bit for species
        // 6. Move 70 can thus be learned although that species has no row.
        mData.Put(CreatureData::kMachinesGen1 + 51, {70});
        // Two species that name each other as pre-evolutions.
        mData.Lines(20, 21, 0);
        mData.Lines(21, 20, 0);
        // Both evolutions count as reached at any level, so nothing but the climb's own limit can
        // end the loop between 20 and 21.
        mData.Evolutions(20, {2, 0, 21});
        mData.Evolutions(21, {2, 0, 20});
        mData.Lift();
    }
};

// A species that is its own base species is searched up to level 100 once its level is at least 5;
// otherwise the search stops at its current level. Entries with bit 7 are still held to the
// current level.
TEST_F(Learnsets, TheLevelBoundWidensForItsOwnBaseFromLevelFive) {
    struct Case {
        int species, move, level, sources;
        int learns;
    };
    // Species 10 at level 10 finds move 51 at 20 because the bound is 100. At level 4 the bound is
    // 4, and species 13 at level 12 reaches its entry at 5 but not the one at 15.
    const Case cases[] = {
        {10, 50, 10, 0xFF, 0}, // bound 100, but bit 7 counts only once level 20 is reached
        {10, 50, 20, 0xFF, 1},
        {10, 51, 10, 0x04, 1}, // bit 2 counts at any level within the bound
        {10, 51, 10, 0x01, 0}, // not for these sources
        {10, 50, 4, 0xFF, 0},  // level 4: the bound is 4
        {10, 51, 4, 0x04, 0},
        {13, 80, 12, 0x04, 1}, // not its own base: the bound is the level
        {13, 81, 12, 0x04, 0},
        {10, 0, 50, 0xFF, 0},
        {0, 51, 50, 0xFF, 0},
        {10, 51, 101, 0xFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Species_CanLearnMove(c.species, c.move, c.level, c.sources), c.learns)
            << c.species << " " << c.move << " at " << c.level;
    }
    // The last argument switches the widened bound on. The answer is the level in the entry and
    // not the level asked with, and 0 means not found.
    EXPECT_EQ(Species_GetLearnLevel(10, 51, 10, 0x04, 1), 20);
    EXPECT_EQ(Species_GetLearnLevel(10, 51, 10, 0x04, 0), 0) << "without the switch the bound is 10";
    EXPECT_EQ(Species_GetLearnLevel(10, 50, 25, 0xFF, 0), 20);
    EXPECT_EQ(Species_LearnsInHandheld(10, 52, 10), 1);
    // Level 40 is well past the entry at 20, so only the source bit can refuse this move.
    EXPECT_EQ(Species_LearnsInHandheld(10, 50, 40), 0) << "bit 7 is no handheld source";
    EXPECT_EQ(Species_LearnsInGen2Handheld(10, 51, 10), 1);
    EXPECT_EQ(Species_LearnsInGen2Handheld(10, 52, 40), 0);
    // The first argument selects the game and with it the source bit: 3 accepts the entry with bit
    // 0 and 5 the one with bit 2, while 4 and 8 refuse them.
    EXPECT_EQ(Species_GetLearnLevelInGame(3, 10, 52, 30), 30);
    EXPECT_EQ(Species_GetLearnLevelInGame(3, 10, 52, 29), 0) << "no widening";
    EXPECT_EQ(Species_GetLearnLevelInGame(4, 10, 52, 30), 0);
    EXPECT_EQ(Species_GetLearnLevelInGame(5, 10, 51, 20), 20);
    EXPECT_EQ(Species_GetLearnLevelInGame(8, 10, 51, 20), 0);
}

// If the species cannot learn the move itself, its pre-evolution is asked, provided that the
// evolution between them can have been reached. Evolving by level costs one level on the way down,
// and other methods cost none.
TEST_F(Learnsets, CanLearnClimbsToPreEvolutionsThroughReachedEvolutions) {
    struct Case {
        int species, move, level, sources;
        int learns;
    };
    // For 12 at level 17 the climb asks 11 at 17 and then 10 at 16, which just reaches the entry
    // at 16. Species 235 follows a rule of its own: it is allowed even the numbers 0 and 300,
    // which are no moves, but not 119.
    const Case cases[] = {
        {11, 53, 17, 0xFF, 1}, // 10 at level 16: the entry at 16 is reached
        {11, 53, 16, 0xFF, 0}, // 10 at level 15
        {11, 51, 15, 0x04, 0}, // evolution at 16 not reached: no climb
        {11, 51, 16, 0x04, 1},
        {12, 53, 17, 0xFF, 1}, // another method keeps the level: 11 at 17, 10 at 16
        {12, 53, 16, 0xFF, 0},
        {11, 60, 10, 0x04, 1}, // second-generation machine 3
        {12, 60, 1, 0x04, 1},  // the machine of its pre-evolution
        {10, 60, 50, 0xFF, 0}, // evolutions do not count downward
        {6, 70, 50, 0x02, 1},  // first-generation machine 52 with source bit 1
        {6, 70, 50, 0xFD, 0},
        {20, 40, 50, 0xFF, 0}, // a chain that loops ends
        {235, 0, 1, 0, 1},
        {235, 119, 50, 0xFF, 0},
        {235, 251, 50, 0, 1},
        {235, 300, 50, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Species_CanLearnMove(c.species, c.move, c.level, c.sources), c.learns)
            << c.species << " " << c.move << " at " << c.level << " from " << c.sources;
    }
    EXPECT_EQ(Species_CanLearnMoveAny(11, 53, 17), 1);
    // Move 52 carries bit 0 only, so the second-generation query refuses it at a level where the
    // handheld query finds it in species 10.
    EXPECT_EQ(Species_CanLearnMoveGen2(11, 52, 40), 0);
    EXPECT_EQ(Species_CanLearnMoveHandheld(11, 52, 40), 1);
    // The answer is the method from the triple, or 0 if it is not reached. Method 1 needs level
    // 16, while method 2 with parameter 5 already holds at level 1, so that parameter is no level.
    EXPECT_EQ(Species_GetEvolutionMethod(10, 11, 15), 0);
    EXPECT_EQ(Species_GetEvolutionMethod(10, 11, 16), 1);
    EXPECT_EQ(Species_GetEvolutionMethod(10, 99, 1), 3);
    EXPECT_EQ(Species_GetEvolutionMethod(11, 12, 1), 2);
    EXPECT_EQ(Species_GetEvolutionMethod(11, 12, 0), 0);
    EXPECT_EQ(Species_GetEvolutionMethod(12, 13, 50), 0) << "no list";
}

// Ratios 0, 254 and 255 decide alone and give 1, 2 and 0. For other ratios the Attack nibble and
// the Speed nibble form one byte that is compared with the ratio.
TEST_F(CreatureTables, GenderFollowsTheRatioAndTheAttackAndSpeedDvs) {
    const std::uint8_t ratios[] = {0, 254, 255, 127};
    for (int i = 0; i < 4; ++i) {
        mData.Species(i + 1, {0, {}, 0, 0, ratios[i], {}, 0, 0, {}});
    }
    mData.Lift();
    struct Case {
        int species;
        std::uint16_t dv;
        int gender;
    };
    // With ratio 127, 0x70F0 gives 0x7F = 127, which is not above it, so 2. 0x8F0F gives 0x80 =
    // 128, so 1; the F nibbles belong to the other two values and do not count.
    const Case cases[] = {{1, 0xFFFF, 1}, {2, 0, 2}, {3, 0x8000, 0}, {4, 0x8000, 1},
                          {4, 0x7000, 2}, {4, 0x70F0, 2}, {4, 0x8F0F, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Species_GetGender(c.species, c.dv), c.gender) << c.species << " " << c.dv;
    }
}

TEST_F(CreatureTables, ShinyFormsAndIconSpeciesComeFromTheDvWord) {
    // The three lower nibbles must all be 10, and the top one must have its bit 1 set, as 2, 3, 10
    // and 15 have.
    for (std::uint16_t dv : {0x2AAA, 0xAAAA, 0x3AAA, 0xFAAA}) {
        EXPECT_EQ(Mon_IsShiny(dv), 1) << dv;
    }
    for (std::uint16_t dv : {0x2AAB, 0x2BAA, 0x0AAA}) {
        EXPECT_EQ(Mon_IsShiny(dv), 0) << dv;
    }
    EXPECT_EQ(Mon_GetFormFromDvs(0), 1);
    EXPECT_EQ(Mon_GetFormFromDvs(0xFFFF), 26);
    // The numbers fit joining the middle two bits of each nibble, dividing by 10 and adding 1.
    // Here both low nibbles give 2, so the value is 10 and the form 2; all bits set gives 255 and
    // form 26.
    EXPECT_EQ(Mon_GetFormFromDvs(0x0044), 2);
    // Form 1 keeps the species number 201 itself, and the others start at 254, so form f is shown
    // as 252 + f.
    EXPECT_EQ(Form_ToDisplaySpecies(1), 201);
    EXPECT_EQ(Form_ToDisplaySpecies(2), 254);
    EXPECT_EQ(Form_ToDisplaySpecies(26), 278);
    struct Case {
        std::uint8_t species, flags;
        std::uint16_t dv;
        int icon;
    };
    // Flag bit 0 wins over the species, even over species 0. Flag bit 1 matters for species 25 but
    // not for 100, species 201 takes its icon from the DV word, and numbers past the last species
    // fall back to 252.
    const Case cases[] = {{100, 1, 0, 253}, {0, 1, 0, 253}, {0, 0, 0, 252},      {25, 2, 0, 279},
                          {25, 0, 0, 25},   {201, 0, 0, 201}, {201, 0, 0x0044, 254}, {201, 0, 0xFFFF, 278},
                          {252, 0, 0, 252}, {255, 0, 0, 252}, {100, 2, 0, 100}};
    for (const Case& c : cases) {
        MonRecord mon{};
        mon.species = c.species;
        mon.flags = c.flags;
        mon.dvWord = c.dv;
        EXPECT_EQ(Mon_GetIconSpecies(&mon), c.icon) << int{c.species} << " " << int{c.flags} << " " << c.dv;
    }
}

TEST_F(CreatureTables, HpBarStatusAndEggClasses) {
    // HP 0 is decided first, which is why 0 of 0 is 3 while 5 of 0 is 0. Half or more is 0, more
    // than a fifth is 1 and the rest is 2: 21 of 100 gives 1 and 20 gives 2.
    const std::tuple<int, int, int> bars[] = {{0, 100, 3}, {1, 200, 2}, {50, 100, 0}, {49, 100, 1}, {21, 100, 1},
                                              {20, 100, 2}, {5, 0, 0}, {0, 0, 3}, {65535, 65535, 0}};
    for (const auto& [hp, maxHp, colour] : bars) {
        EXPECT_EQ(Mon_GetHpBarColour(static_cast<std::uint16_t>(hp), static_cast<std::uint16_t>(maxHp)), colour)
            << hp << "/" << maxHp;
    }
    // The low three bits come first: 0x11 is class 1 although it also has bit 4, which alone gives
    // class 2.
    const std::pair<int, int> classes[] = {{0, 0}, {0x01, 1}, {0x11, 1}, {0x10, 2}, {0x80, 2}};
    for (const auto& [status, cls] : classes) {
        EXPECT_EQ(Mon_GetStatusClass(static_cast<std::uint8_t>(status)), cls) << status;
    }
    // Tested in order: no HP left wins over any status, then the low three bits, then the single
    // bits from 0x08 upward. So 0x0C is 2 and 0x28 is 3.
    const std::tuple<int, int, int> icons[] = {{0, 0x08, 1}, {5, 0, 0},    {5, 0x04, 2},  {5, 0x0C, 2},
                                               {5, 0x08, 3}, {5, 0x28, 3}, {5, 0x10, 4},  {5, 0x20, 5},
                                               {5, 0x40, 6}, {5, 0x80, 6}};
    for (const auto& [hp, status, cls] : icons) {
        EXPECT_EQ(Mon_GetStatusIconClass(static_cast<std::uint16_t>(hp), static_cast<std::uint8_t>(status)), cls)
            << hp << " " << status;
    }
    // The stages end at friendship 5, 10 and 40, and each limit is tested from both sides. Without
    // flag bit 0 the stage is 0, as in the last case.
    const std::tuple<int, int, int> eggs[] = {{0, 0, 0}, {1, 5, 1}, {1, 6, 2}, {1, 10, 2},
                                              {1, 11, 3}, {1, 40, 3}, {1, 41, 4}, {2, 3, 0}};
    for (const auto& [flags, friendship, stage] : eggs) {
        MonRecord mon{};
        mon.flags = static_cast<std::uint8_t>(flags);
        mon.friendship = static_cast<std::uint8_t>(friendship);
        EXPECT_EQ(Mon_GetEggStage(&mon), stage) << flags << " " << friendship;
    }
}

// Table 0 leads from position to species and table 1 from species to position, so both must be
// filled to agree. Entry 253 sits at position 2, and everything behind it moves up by one.
TEST_F(CreatureTables, TheOrderWithoutTheEggSkipsItsEntry) {
    mData.ListOrder(0, 1, {7, 253, 8, 9});
    // Gives species 7, 8 and 9 the positions 1, 3 and 4. Position 2 belongs to 253, which is set
    // by the next call.
    mData.ListOrder(1, 7, {1, 3, 4});
    mData.ListOrder(1, 253, {2});
    mData.ListOrder(2, 251, {5});
    mData.ListOrder(4, 250, {6});
    mData.Lift();
    EXPECT_EQ(ListOrder_GetSpeciesAtNoEgg(1), 7);
    EXPECT_EQ(ListOrder_GetSpeciesAtNoEgg(2), 8);
    EXPECT_EQ(ListOrder_GetSpeciesAtNoEgg(3), 9);
    EXPECT_EQ(ListOrder_GetSpeciesAtNoEgg(0), 0);
    EXPECT_EQ(ListOrder_GetSpeciesAtNoEgg(252), 0);
    EXPECT_EQ(ListOrder_GetSpeciesPositionNoEgg(7), 1);
    // Species 9 is fourth in the full order and third once 253 is left out. Species 7 stands
    // before the gap and keeps its position.
    EXPECT_EQ(ListOrder_GetSpeciesPositionNoEgg(9), 3);
    EXPECT_EQ(ListOrder_GetSpeciesPositionNoEgg(253), 0);
    EXPECT_EQ(ListOrder_GetSpeciesAt(2), 253);
    EXPECT_EQ(ListOrder_GetSpeciesPosition(253), 2);
    EXPECT_EQ(ListOrder_GetMoveAt(251), 5);
    EXPECT_EQ(ListOrder_GetItemAt(250), 6);
}

TEST(CartlinkActivePort, OnlyPortsZeroToThreeAreStored) {
    EXPECT_EQ(Cartlink_GetActivePort(), -1) << "none before a mode picks one";
    EXPECT_EQ(Cartlink_SetActivePort(2), 1);
    EXPECT_EQ(Cartlink_GetActivePort(), 2);
    // A refused port must leave the stored one alone, so the 2 set above is read back after each
    // try.
    for (int refused : {4, -1, 0x7FFFFFFF}) {
        EXPECT_EQ(Cartlink_SetActivePort(refused), 0) << refused;
        EXPECT_EQ(Cartlink_GetActivePort(), 2);
    }
    EXPECT_EQ(Cartlink_SetActivePort(0), 1);
    EXPECT_EQ(Cartlink_GetActivePort(), 0);
    // Put back by hand, as this test has no fixture; the first check above relies on -1 when the
    // tests are repeated in one process.
    gCartlinkActivePort = -1;
}

} // namespace
} // namespace KorvaneTest
