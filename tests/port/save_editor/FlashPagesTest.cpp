// The record logic of the flash save's pages: a round's marks, divisions, status, clearing and
// reset, the tower's speeds, the summary and team of a saved run, and the team slot's flag rule and
// clearing.

#include "port/save_editor/FlashPages.h"

#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;

// The cup list is in byte order, which the expected texts give as Petit, Zant, Trial, Apex. The
// "_raw_000D" member is filled in so that comparisons of a whole round also show that the bytes
// behind the named members are kept.
json Round(json cups, std::int64_t roomsSecond = 0) {
    return {{"castle_rooms_first", 0}, {"castle_rooms_second", roomsSecond}, {"zizar_evor", 0},
            {"cup_cleared", std::move(cups)}, {"rival_defeated", 0},      {"rival_waiting", 0},
            {"castle_intros_seen", 0},        {"_raw_000D", "fill:00*11"}};
}

// Every cup, the castle's last room and the Psyvane battle: all six marks.
json ClearedRound() {
    // The Petit and Apex Cups need bit 0 alone, while the Zant and Trial Cups need four division
    // bits, hence 0x0F. 0x100 is bit 8, the ninth room of the second castle.
    json round = Round({1, 0x0F, 0x0F, 1}, 0x100);
    round["rival_defeated"] = 1;
    return round;
}

// The cases show an order of precedence: six marks give "Complete", then the unlock byte gives
// "Psyvane unlocked", then progress of some kind gives "In progress", and a round with none of
// these is "Not started".
TEST(FlashPages, ProgressStatusNeedsEveryMarkAndTheUnlockByte) {
    json cupsOnly = ClearedRound();
    // 0xFF is bits 0 to 7, so eight rooms are done and the ninth, which earns the castle's mark,
    // is not. The Psyvane battle stays won here, yet one missing mark is enough to lose
    // "Complete".
    cupsOnly["castle_rooms_second"] = 0xFF;
    json unlocked = cupsOnly;
    unlocked["rival_waiting"] = 1;
    // With the castle cleared but the unlock byte still 0, the missing battle leaves the round at
    // "In progress": the status follows the byte and does not work out an unlock from the other
    // marks.
    json notBeaten = ClearedRound();
    notBeaten["rival_defeated"] = 0;
    // Room 9 of the first castle opens the final battles, not the Psyvane battle.
    json firstCastle = Round({0, 0, 0, 0});
    firstCastle["castle_rooms_first"] = 0x100;
    json waiting = Round({0, 0, 0, 0});
    waiting["rival_waiting"] = 1;
    const struct {
        json round;
        const char* status;
    } cases[] = {
        {ClearedRound(), "Complete"},
        {cupsOnly, "In progress"},
        {unlocked, "Psyvane unlocked"},
        {notBeaten, "In progress"},
        {firstCastle, "In progress"},
        {waiting, "Psyvane unlocked"},
        {Round({0, 0, 0, 2}), "In progress"},
        {Round({0, 0, 0, 0}), "Not started"},
        {json(), "Not started"},
        {json{{"cup_cleared", "not a list"}, {"rival_waiting", "x"}}, "Not started"},
    };
    // The Apex byte 2 lacks the bit of its mark but still counts as progress. The last two cases,
    // a null document and members of the wrong type, must read as an empty round instead of
    // throwing.
    for (const auto& c : cases) {
        EXPECT_EQ(Port::ProgressStatus(c.round), c.status) << c.round.dump();
    }
}

TEST(FlashPages, EachMarkSetsAndClearsOnlyItsOwnBits) {
    const struct {
        std::size_t mark;
        const char* key;
        std::size_t cup; // when key is "cup_cleared"
        // Setting ORs the mark's bits in: 0xF0 becomes 0xFF for the four divisions of the Zant
        // Cup, 0xF1 for the Petit Cup and 0x01F0 for the castle's bit 8.
        json on;         // the member after setting the mark on the round of all 0xF0 bytes
        json off;        // after clearing it again on a round whose member has every bit set
    } cases[] = {
        {0, "cup_cleared", 1, 0xFF, 0xF0},
        {1, "cup_cleared", 0, 0xF1, 0xFE},
        {2, "cup_cleared", 2, 0xFF, 0xF0},
        {3, "cup_cleared", 3, 0xF1, 0xFE},
        {4, "castle_rooms_second", 0, 0x01F0, 0xFEFF},
        {5, "rival_defeated", 0, 1, 0},
    };
    for (const auto& c : cases) {
        json round = Round({0xF0, 0xF0, 0xF0, 0xF0}, 0xF0);
        round["rival_defeated"] = 0;
        const json before = round;
        // The high bits are set in the cup bytes and in the castle member, so this also shows that
        // bits outside a mark do not make it read as cleared.
        EXPECT_FALSE(Port::MarkCleared(round, c.mark)) << c.mark;
        Port::SetMarkCleared(round, c.mark, true);
        EXPECT_TRUE(Port::MarkCleared(round, c.mark)) << c.mark;
        // The expected round is the old one with a single member replaced. Comparing it whole
        // catches a mark that writes into a neighbouring cup byte or another member.
        json expected = before;
        (std::string(c.key) == "cup_cleared" ? expected[c.key][c.cup] : expected[c.key]) = c.on;
        EXPECT_EQ(round, expected) << c.mark;

        json full = Round({0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF);
        // The battle's member is the exception to the bit rule: clearing it from 7 gives 0, not 6,
        // so the whole value is written.
        full["rival_defeated"] = 7;
        Port::SetMarkCleared(full, c.mark, false);
        EXPECT_FALSE(Port::MarkCleared(full, c.mark)) << c.mark;
        const json& member = std::string(c.key) == "cup_cleared" ? full[c.key][c.cup] : full[c.key];
        EXPECT_EQ(member, c.off) << c.mark;
    }
    // A round that is not there yet gets what the mark writes.
    json missing;
    // Setting a mark on a null document creates just the member it needs. A cup mark has to create
    // the full list of four bytes, because its own byte is found by position.
    Port::SetMarkCleared(missing, 4, true);
    EXPECT_EQ(missing, json({{"castle_rooms_second", 0x100}}));
    Port::SetMarkCleared(missing, 1, true);
    EXPECT_EQ(missing["cup_cleared"], json::array({1, 0, 0, 0}));
}

// A division counts as won when its bit is the highest one set among the low four, even if lower
// ones are missing: 0x06 has bits 1 and 2 and reads as 3, 0x08 reads as 4. The high four bits are
// ignored, so 0xF0 reads as 0.
TEST(FlashPages, DivisionsWonFollowTheHighestDivisionBit) {
    const struct {
        std::int64_t bits;
        int won;
    } reads[] = {{0, 0}, {0x01, 1}, {0x03, 2}, {0x06, 3}, {0x08, 4}, {0x0F, 4}, {0xF0, 0}, {0xF2, 2}};
    for (const auto& c : reads) {
        EXPECT_EQ(Port::DivisionsWon(Round({0, c.bits, 0, 0}), Port::kZantCupByte), c.won) << c.bits;
        EXPECT_EQ(Port::DivisionsWon(Round({0, 0, c.bits, 0}), Port::kTrialCupByte), c.won) << c.bits;
    }
    // Writing n divisions sets the lowest n bits, clears the rest of the low four and keeps the
    // high four. From 0xF8 with n = 2, 0xF0 stays and 0x03 is added, giving 0xF3.
    const struct {
        std::int64_t bits;
        int divisions;
        std::int64_t after;
    } writes[] = {{0xF8, 2, 0xF3}, {0x00, 4, 0x0F}, {0x0F, 0, 0x00}, {0x05, 1, 0x01}};
    for (const auto& c : writes) {
        json round = Round({9, c.bits, 9, 9});
        Port::SetDivisionsWon(round, Port::kZantCupByte, c.divisions);
        EXPECT_EQ(round["cup_cleared"], json::array({9, c.after, 9, 9})) << c.bits << " " << c.divisions;
        EXPECT_EQ(Port::DivisionsWon(round, Port::kZantCupByte), c.divisions);
    }
}

TEST(FlashPages, ClearEverythingUnlocksPsyvaneAndKeepsWhetherItWasBeaten) {
    // The starting bits show what is merged and what is overwritten: the Petit byte 0xF0 gains the
    // low four bits and ends as 0xFF, and 0x8000 with the nine room bits 0x1FF ends as 0x81FF.
    json round = Round({0xF0, 1, 0, 0}, 0x8000);
    round["castle_rooms_first"] = 3;
    Port::ClearEverything(round);
    EXPECT_EQ(round["castle_rooms_first"], 0xFFFF);
    EXPECT_EQ(round["castle_rooms_second"], 0x81FF);
    EXPECT_EQ(round["zizar_evor"], 0xFFFF);
    EXPECT_EQ(round["cup_cleared"], json::array({0xFF, 0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(round["castle_intros_seen"], 0xFF);
    EXPECT_EQ(round["rival_waiting"], 1);
    // The battle is left as it was, so the status stops at "Psyvane unlocked". Once it is marked
    // as won below, the same call leads to "Complete".
    EXPECT_EQ(round["rival_defeated"], 0);
    EXPECT_EQ(round["_raw_000D"], "fill:00*11");
    EXPECT_EQ(Port::ProgressStatus(round), "Psyvane unlocked");
    EXPECT_EQ(Port::ClearedModesText(round), "Zant Cup, Petit Cup, Trial Cup, Apex Cup, Warden Castle");

    round["rival_defeated"] = 1;
    Port::ClearEverything(round);
    EXPECT_EQ(round["rival_defeated"], 1);
    EXPECT_EQ(Port::ProgressStatus(round), "Complete");

    Port::ResetRound(round);
    // The comparison covers the whole round, so the reset has to clear the unlock byte and the won
    // battle as well, and leave "_raw_000D" in place.
    EXPECT_EQ(round, Round({0, 0, 0, 0}));
    EXPECT_EQ(Port::ProgressStatus(round), "Not started");
}

// The text puts the Zant Cup before the Petit Cup although the Petit Cup's byte comes first in the
// list, so its order cannot be taken from the bytes. In the third case the Petit byte 0xFE has
// every bit but bit 0, and that cup is not listed.
TEST(FlashPages, ClearedModesTextListsTheMarksInTheRowsOrder) {
    json beaten = Round({0, 0, 0, 0});
    beaten["rival_defeated"] = 1;
    const struct {
        json round;
        const char* text;
    } cases[] = {
        {Round({1, 0, 0, 1}), "Petit Cup, Apex Cup"},
        {ClearedRound(), "Zant Cup, Petit Cup, Trial Cup, Apex Cup, Warden Castle, Beat Psyvane"},
        // Three of the Zant Cup's four divisions, the Trial Cup's last alone.
        {Round({0xFE, 0x07, 0x08, 0}), "nothing cleared yet"},
        {Round({0, 0, 0, 0}, 0x100), "Warden Castle"},
        {beaten, "Beat Psyvane"},
        {Round({0, 0x0F}), "Zant Cup"},
        {json(), "nothing cleared yet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port::ClearedModesText(c.round), c.text) << c.round.dump();
    }
}

TEST(FlashPages, TowerSpeedsAreTheFirstTwoCounterBytes) {
    // Towers are numbered from 1, so tower 1 reads byte 0 and tower 2 reads byte 1. The bytes from
    // index 2 on hold mixed values to show that setting a speed leaves them alone.
    json progress = {{"counters", json::array({1, 3, 1, 0, 0x11, 0x22, 0, 0})}};
    EXPECT_EQ(Port::TowerSpeed(progress, 1), 1);
    EXPECT_EQ(Port::TowerSpeed(progress, 2), 0); // the game takes 3 as none
    Port::SetTowerSpeed(progress, 2, 2);
    Port::SetTowerSpeed(progress, 1, 0);
    EXPECT_EQ(progress["counters"], json::array({0, 2, 1, 0, 0x11, 0x22, 0, 0}));
    json missing;
    // A missing list is created at its full length of eight, not just up to the byte written.
    Port::SetTowerSpeed(missing, 1, 2);
    EXPECT_EQ(missing, json({{"counters", json::array({2, 0, 0, 0, 0, 0, 0, 0})}}));
    EXPECT_EQ(Port::TowerSpeedLabels(1), (std::vector<std::string>{"Normal", "x2", "x4"}));
    EXPECT_EQ(Port::TowerSpeedLabels(2), (std::vector<std::string>{"Normal", "x2", "x3"}));
}

// Battles are stored from 0 and shown from 1, so row 2 is "battle 3". Castle rooms share one
// numbering: room 13 is the first castle's ninth, 15 is the second final battle and 16 starts the
// second castle. A number outside these ranges, such as 30, is shown as it is.
TEST(FlashPages, RunSummaryNamesThePlaceRoomBattleAndRound) {
    const struct {
        json session;
        const char* text;
    } cases[] = {
        {{{"mode_code", 0x001}, {"room", 2}, {"row", 2}}, "Zant Cup \xC2\xB7 Division 2 \xC2\xB7 battle 3"},
        {{{"mode_code", 0x002}, {"room", 9}, {"row", 0}}, "Trial Cup \xC2\xB7 room 9 \xC2\xB7 battle 1"},
        {{{"mode_code", 0x000}, {"room", 0}, {"row", 3}}, "Petit Cup \xC2\xB7 battle 4"},
        {{{"mode_code", 0x003}, {"room", 0}, {"row", 0}, {"round2", 1}},
         "Apex Cup \xC2\xB7 battle 1 \xC2\xB7 Round 2"},
        {{{"mode_code", 0x300}, {"room", 13}, {"row", 1}, {"round2", 1}},
         "Warden Castle \xC2\xB7 First castle, room 9 \xC2\xB7 battle 2 \xC2\xB7 Round 2"},
        {{{"mode_code", 0x300}, {"room", 15}, {"row", 0}},
         "Warden Castle \xC2\xB7 Final battle 2 \xC2\xB7 battle 1"},
        {{{"mode_code", 0x300}, {"room", 16}, {"row", 0}},
         "Warden Castle \xC2\xB7 Second castle, room 1 \xC2\xB7 battle 1"},
        {{{"mode_code", 0x300}, {"room", 30}, {"row", 0}}, "Warden Castle \xC2\xB7 room 30 \xC2\xB7 battle 1"},
        {{{"mode_code", 0x600}, {"room", 24}, {"row", 1}}, "Vs. Psyvane \xC2\xB7 battle 2"},
        {{{"mode_code", 0x2AB}, {"room", 1}, {"row", 0}}, "Mode 0x02AB \xC2\xB7 battle 1"},
        // Unreadable values count as 0: mode code 0 is the Petit Cup's.
        {{{"mode_code", "x"}}, "Petit Cup \xC2\xB7 battle 1"},
    };
    // Room 0 of the Petit and Apex Cups, room 24 against Psyvane and room 1 of an unknown mode do
    // not appear in the text. The unknown mode itself is shown as four hex digits.
    for (const auto& c : cases) {
        EXPECT_EQ(Port::RunSummary(c.session), c.text) << c.session.dump();
    }
}

TEST(FlashPages, RunTeamTakesTheFirstCountMonsterRecords) {
    const json mon = {{"species", "X"}};
    // Seven entries, one more than a run has places for, with a blank one at index 1. Count 3
    // covers indexes 0 to 2 and gives two members. Count 9 is cut to six places and gives five,
    // where without the limit it would give six.
    const json entries = json::array({mon, "fill:00*60", mon, mon, mon, mon, mon});
    const struct {
        json count;
        std::size_t size;
    } cases[] = {{1, 1}, {3, 2}, {9, 5}, {0, 0}, {-2, 0}, {"x", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Port::RunTeam({{"count", c.count}, {"zantrel", entries}}).size(), c.size) << c.count;
    }
    // A cleared record is recognised by the mode code 0xFFFF. It cannot be 0, because 0 is the
    // Petit Cup's code.
    const json cleared = Port::ClearedContinueRecord();
    EXPECT_EQ(cleared["session"]["mode_code"], 0xFFFF);
    EXPECT_EQ(cleared["count"], 0);
    EXPECT_TRUE(Port::RunTeam(cleared).empty());
}

TEST(FlashPages, TheFlagRuleRegistersExactlyTheSlotsWithMembers) {
    const json mon = {{"species", "X"}};
    // With members, 0xF6 loses bit 1 (0xF4) and gains bit 0 (0xF5). Without members the whole byte
    // becomes 0, so 0xF7 keeps nothing. Flags that are not a number count as 0, null or an empty
    // object counts as no members, and a plain string counts as some.
    const struct {
        json flags;
        json entries;
        json expected;
    } cases[] = {
        {0, json::array({mon}), 1},
        {0xF6, json::array({mon}), 0xF5}, // bit 1 cleared, bit 0 set, the others kept
        {"x", json::array({mon}), 1},
        {nullptr, json::array({mon}), 1},
        {0xF7, json::array(), 0},
        {1, nullptr, 0},
        {1, json::object(), 0},
        {0, "odd", 1},
    };
    for (const auto& c : cases) {
        json slot = {{"flags", c.flags}, {"entries", c.entries}};
        Port::ApplyTeamFlagRule(slot);
        EXPECT_EQ(slot["flags"], c.expected) << c.flags << " " << c.entries;
    }
}

TEST(FlashPages, ClearTeamLeavesAnEmptySoundSlot) {
    json slot = {{"flags", 3},           {"name", "ROWAN"},          {"value", 77},
                 {"entries", {{"a", 1}}}, {"_footer", "valid"},        {"_backup", "00"},
                 {"_tail", "fill:01*2"}, {"count_raw", 4},           {"keep", true}};
    // Clearing drops "_backup" and "_tail", which describe bytes of the old team, but keeps the
    // footer state and members it does not know. The entries end as an empty array, not as a
    // missing member.
    Port::ClearTeam(slot);
    const json expected = {{"flags", 0},        {"name", ""},  {"value", 0}, {"entries", json::array()},
                           {"_footer", "valid"}, {"count_raw", 4}, {"keep", true}};
    EXPECT_EQ(slot, expected);
}

} // namespace
