// The rules editor's edits: the level digits with the levels and the cap pulling each other, the
// cap's steps, the species grid's cursor at its edges, the allowed count, a new rule set over a
// working copy, and names that do not end within their field.

#include "game/fragments/rules_editor/RulesEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The editing functions are called directly here on values and records of the tests' own, without
// windows, input or a save. Digit steps work on a plain number, while the level and cap edits
// change a BattleRules in place and return 1 if something changed, 0 if not. The grid functions
// take a cell and return the new one. Tables of cases cover the limits, where a step is clamped or
// wraps.
TEST(RulesEditRules, DigitsStepByTheirPlaceWithinOneToOneHundred) {
    struct Case {
        std::int32_t value, digit, up, result;
    };
    // Digits 0, 1 and 2 step by 100, 10 and 1, and the sum is then clamped: 37 + 100 = 137 gives
    // 100, and 100 - 100 = 0 gives 1.
    for (const Case c : {Case{37, 0, 1, 100}, Case{137, 0, 0, 37}, Case{100, 0, 0, 1}, Case{55, 1, 1, 65},
                         Case{95, 1, 1, 100}, Case{55, 1, 0, 45}, Case{5, 1, 0, 1}, Case{99, 2, 1, 100},
                         Case{100, 2, 1, 100}, Case{1, 2, 0, 1}, Case{50, 2, 0, 49}}) {
        EXPECT_EQ(RulesEdit_StepDigit(c.value, c.digit, c.up), c.result) << c.value << " " << c.digit << " " << c.up;
    }
}

// After every edit the cap lies within 3 x minimum .. 3 x maximum.
TEST(RulesEditRules, TheLevelsAndTheCapPullEachOther) {
    struct Case {
        const char* what;
        std::uint8_t min, max;
        std::uint16_t cap;
        std::int32_t digit, up;
        std::uint8_t newMin, newMax;
        std::uint16_t newCap;
    };
    // Digits 0 to 2 belong to the minimum and 3 to 5 to the maximum, so digit 4 is the maximum's
    // tens. In the fourth row 90 - 100 clamps to 1, the minimum of 10 follows to 1, and the cap of
    // 270 falls to 3 x 1 = 3.
    const Case cases[] = {
        {"minimum above the maximum", 40, 50, 150, 1, 1, 50, 50, 150},
        {"minimum up raises the cap", 40, 80, 100, 1, 1, 50, 80, 150},
        {"maximum below the minimum", 40, 50, 150, 4, 0, 40, 40, 120},
        {"maximum down to 1 takes the minimum and the cap along", 10, 90, 270, 3, 0, 1, 1, 3},
        {"maximum up keeps the cap", 10, 50, 100, 4, 1, 10, 60, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRules rules{};
        rules.minLevel = c.min;
        rules.maxLevel = c.max;
        rules.levelSumCap = c.cap;
        EXPECT_EQ(RulesEdit_ChangeLevel(&rules, c.digit, c.up), 1);
        EXPECT_EQ(rules.minLevel, c.newMin);
        EXPECT_EQ(rules.maxLevel, c.newMax);
        EXPECT_EQ(rules.levelSumCap, c.newCap);
        EXPECT_GE(rules.levelSumCap, 3 * rules.minLevel);
        EXPECT_LE(rules.levelSumCap, 3 * rules.maxLevel);
    }
    BattleRules top{};
    top.minLevel = 1;
    top.maxLevel = 100;
    // 100 + 100 clamps back to 100, so nothing changed and the call reports 0.
    EXPECT_EQ(RulesEdit_ChangeLevel(&top, 3, 1), 0) << "no change, no cue";
}

TEST(RulesEditRules, TheCapStepsStopAtThreeTimesTheLevels) {
    BattleRules rules{};
    rules.minLevel = 20;
    rules.maxLevel = 50;
    rules.levelSumCap = 120;
    // The levels 20 and 50 allow caps from 60 to 150, and each call goes on from the last cap: 120
    // + 100 stops at 150, 150 - 100 stops at 60, and 60 + 10 gives 70.
    EXPECT_EQ(RulesEdit_StepCap(&rules, 0, 1), 1);
    EXPECT_EQ(rules.levelSumCap, 150);
    EXPECT_EQ(RulesEdit_StepCap(&rules, 2, 1), 0);
    EXPECT_EQ(RulesEdit_StepCap(&rules, 0, 0), 1);
    EXPECT_EQ(rules.levelSumCap, 60);
    EXPECT_EQ(RulesEdit_StepCap(&rules, 1, 0), 0);
    EXPECT_EQ(RulesEdit_StepCap(&rules, 1, 1), 1);
    EXPECT_EQ(rules.levelSumCap, 70);
}

TEST(RulesEditRules, TheGridCursorWrapsRowsAndNeverReachesTheLastRowsSixthCell) {
    struct Case {
        RulesEditCell from;
        bool column;
        std::int32_t delta;
        RulesEditCell to;
    };
    // The list has 42 rows of six, with five cells in the last: 41 x 6 + 5 = 251. Stepping
    // sideways runs on into the neighbouring row, but at the list's two ends it wraps within the
    // row. Moving down from column 5 of row 40 lands on column 4.
    const Case cases[] = {
        {{0, 0}, true, -1, {0, 5}},  {{3, 0}, true, -1, {2, 5}},  {{3, 5}, true, 1, {4, 0}},
        {{41, 4}, true, 1, {41, 0}}, {{40, 5}, true, 1, {41, 0}}, {{41, 0}, true, -1, {40, 5}},
        {{40, 5}, false, 1, {41, 4}}, {{41, 4}, false, 1, {41, 4}}, {{0, 3}, false, -1, {0, 3}},
        {{7, 2}, false, 1, {8, 2}},
    };
    for (const Case& c : cases) {
        const RulesEditCell to = c.column ? RulesEdit_MoveColumn(c.from, c.delta) : RulesEdit_MoveRow(c.from, c.delta);
        EXPECT_EQ(to.row, c.to.row) << c.from.row << "," << c.from.column << " " << c.column << " " << c.delta;
        EXPECT_EQ(to.column, c.to.column) << c.from.row << "," << c.from.column << " " << c.column << " " << c.delta;
    }
}

TEST(RulesEditRules, ANewRuleSetKeepsOnlyTheWorkingCopysOtherBytes) {
    BattleRules rules{};
    // A pattern in every byte shows which ones the new rule set writes and which it leaves alone.
    std::memset(&rules, 0x5A, sizeof rules);
    rules.flags = 0xE0000001u;
    RulesEdit_NewRuleSet(&rules, 2);
    EXPECT_EQ(RulesEdit_AllowedCount(&rules), 251);
    EXPECT_EQ(rules.freeBattleRow, 14);
    EXPECT_EQ(rules.minLevel, 1);
    EXPECT_EQ(rules.maxLevel, 100);
    EXPECT_EQ(rules.levelSumCap, 300);
    // The top three bits are cleared, bits 26 and 27 set, and the lowest bit is kept.
    EXPECT_EQ(rules.flags, 0x0C000001u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&rules);
    for (int i = 58; i < 64; ++i) EXPECT_EQ(bytes[i], 0x5A) << i;
}

TEST(RulesEditRules, NamesAreCutToNineteenBytesAndBlankTextKeepsNothing) {
    char name[RULES_EDIT_NAME_BYTES + 4];
    std::memset(name, '#', sizeof name);
    char stored[RULES_EDIT_NAME_BYTES];
    // The stored name has no ending zero, so the copy has to stop by length and end the name
    // itself.
    std::memset(stored, 'A', sizeof stored);
    RulesEdit_CopyName(name, stored);
    EXPECT_EQ(std::string(name), std::string(19, 'A'));
    EXPECT_EQ(name[RULES_EDIT_NAME_BYTES], '#') << "nothing past the field";
    EXPECT_EQ(RulesEdit_HasVisibleText("   "), 0);
    EXPECT_EQ(RulesEdit_HasVisibleText(""), 0);
    EXPECT_EQ(RulesEdit_HasVisibleText(" a "), 1);
}

} // namespace
