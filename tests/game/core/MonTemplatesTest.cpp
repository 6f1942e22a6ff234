/*
 * Checks how compact template rows become full team records. The hand-built row gives each of its
 * six slots its own level and species, so a record shows which slot it came from. The records
 * start out filled with 0x5A, so a field the conversion skips keeps that value and fails its
 * check.
 */
#include "game/core/MonTemplates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// All six members are filled in whatever count says: a count of 2 leaves real data in the unused
// slots, and a count of 9 claims more members than the buffer holds.
std::vector<std::uint8_t> TemplateRow(std::uint8_t count) {
    std::vector<std::uint8_t> c(MON_TEMPLATE_ROW_MEMBERS_AT + 6 * MON_TEMPLATE_SIZE);
    c[4] = count;
    for (int i = 0; i < 6; ++i) {
        std::uint8_t* m = &c[MON_TEMPLATE_ROW_MEMBERS_AT + i * MON_TEMPLATE_SIZE];
        m[0] = static_cast<std::uint8_t>(40 + i);  // level
        m[1] = static_cast<std::uint8_t>(100 + i); // species
        m[2] = 7;                                  // held item
        m[4] = 11, m[5] = 12, m[6] = 13, m[7] = 14;
        m[9] = 0xAB;
        // Two bytes per value, high byte first: k = 0 stores 01 20 for 0x0120, k = 4 gives 0x0520.
        for (int k = 0; k < 5; ++k) {
            m[10 + 2 * k] = static_cast<std::uint8_t>(k + 1);
            m[11 + 2 * k] = 0x20;
        }
        m[20] = 0xFE;
        m[21] = 0xDC;
    }
    return c;
}

// The stat formulas, PP and names are the save code's; here the fields the template fills.
TEST(MonTemplates, AMemberTakesItsFieldsFromItsTemplate) {
    const std::vector<std::uint8_t> c = TemplateRow(1);
    MonRecord mon;
    std::memset(&mon, 0x5A, sizeof mon);
    Mon_FromCompact(&mon, &c[MON_TEMPLATE_ROW_MEMBERS_AT]);
    EXPECT_EQ(mon.species, 100);
    EXPECT_EQ(mon.heldItem, 7);
    EXPECT_EQ(mon.level, 40);
    EXPECT_EQ(mon.moves[0], 11);
    EXPECT_EQ(mon.moves[3], 14);
    EXPECT_EQ(mon.statExperience[0], 0x0120) << "big-endian";
    EXPECT_EQ(mon.statExperience[4], 0x0520);
    EXPECT_EQ(mon.dvWord, 0xFEDC);
    EXPECT_EQ(mon.friendship, 0xAB);
    EXPECT_EQ(mon.hp, mon.maxHp);
    EXPECT_EQ(mon.trainerId, 0) << "the rest zeroed";
    EXPECT_EQ(mon.trainerName[0], 0);
}

TEST(MonTemplates, TheTeamTakesAtMostSixAndEmptiesTheRest) {
    MonRecord team[6];
    std::memset(team, 0x5A, sizeof team);
    const std::vector<std::uint8_t> two = TemplateRow(2);
    Team_FromCompact(team, two.data());
    EXPECT_EQ(team[0].species, 100);
    EXPECT_EQ(team[1].species, 101);
    EXPECT_EQ(team[1].level, 41);
    // The row still holds species 102 to 105 here, so zeros show that the count was obeyed.
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(team[i].species, 0) << i;
    }
    std::vector<std::uint8_t> many = TemplateRow(9);
    Team_FromCompact(team, many.data());
    EXPECT_EQ(team[5].species, 105);
    Species_TouchAllNames();
}

} // namespace
} // namespace KorvaneTest
