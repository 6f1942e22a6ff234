// The record logic of the flash save's pages: a round's status, preset and reset, its cleared cups,
// the summary and team of a saved run, and the team slot's flag rule and clearing.

#include "port/save_codec/ProgressPatcher.h"
#include "port/save_editor/FlashPages.h"

#include "FlashPageFixtures.h"

#include <gtest/gtest.h>

namespace {

using json = velodra_save::Document;

json Round(json cups, std::int64_t roomsFirst = 0) {
    return {{"castle_rooms_first", roomsFirst}, {"castle_rooms_second", 0}, {"zizar_evor", 0},
            {"cup_cleared", std::move(cups)},   {"rival_defeated", 0},      {"rival_waiting", 0},
            {"castle_intros_seen", 0},          {"_raw_000D", "fill:00*11"}};
}

TEST(FlashPages, ProgressStatusFollowsTheGamesCompleteTest) {
    const struct {
        json round;
        const char* status;
    } cases[] = {
        {Round({1, 0x0F, 0x0F, 1}), "Complete"},
        {Round({0xFF, 0xFF, 0xFF, 0xFF}), "Complete"},
        // The Zant Cup short of one mark: not complete, though the first castle opened the final.
        {Round({1, 0x07, 0x0F, 1}, 0x100), "Psyvane unlocked"},
        {Round({0, 0, 0, 0}, 0x100), "Psyvane unlocked"},
        {Round({0, 0, 0, 0}, 0x0FF), "In progress"},
        {Round({0, 0, 0, 2}), "In progress"},
        {Round({0, 0, 0, 0}), "Not started"},
        {json(), "Not started"},
        {json{{"cup_cleared", "not a list"}, {"rival_waiting", "x"}}, "Not started"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port::ProgressStatus(c.round), c.status) << c.round.dump();
    }
    json waiting = Round({0, 0, 0, 0});
    waiting["rival_waiting"] = 1;
    EXPECT_EQ(Port::ProgressStatus(waiting), "In progress");
}

TEST(FlashPages, ClearEverythingAndResetWriteTheGroupOnly) {
    json round = Round({0, 1, 0, 0}, 0x3);
    round["rival_defeated"] = 9;
    Port::ClearEverything(round);
    const Port::RoundProgress preset = Port::CompletedRoundPreset();
    EXPECT_EQ(round["castle_rooms_first"], preset.castleRoomsFirst);
    EXPECT_EQ(round["castle_rooms_second"], preset.castleRoomsSecond);
    EXPECT_EQ(round["zizar_evor"], preset.zizarEvor);
    EXPECT_EQ(round["cup_cleared"], json::array({0x0F, 0x0F, 0x0F, 0x0F}));
    EXPECT_EQ(round["rival_defeated"], 0);
    EXPECT_EQ(round["castle_intros_seen"], 0xFF);
    EXPECT_EQ(round["_raw_000D"], "fill:00*11");
    EXPECT_EQ(Port::ProgressStatus(round), "Complete");

    Port::ResetRound(round);
    EXPECT_EQ(round, Round({0, 0, 0, 0}));
    EXPECT_EQ(Port::ProgressStatus(round), "Not started");
}

TEST(FlashPages, ClearedModesTextListsCupsWithAllFourMarks) {
    const struct {
        json cups;
        const char* text;
    } cases[] = {
        {json::array({0x0F, 0, 0, 0x0F}), "Petit Cup, Apex Cup"},
        {json::array({0x0F, 0x0F, 0x0F, 0x0F}), "Petit Cup, Zant Cup, Trial Cup, Apex Cup"},
        {json::array({0xFF, 0x07, 0x0E, 0}), "Petit Cup"},
        {json::array({0x07, 0, 0, 0}), "nothing cleared yet"},
        {json::array({0, 0x0F}), "Zant Cup"},
        {json(), "nothing cleared yet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port::ClearedModesText(Round(c.cups)), c.text) << c.cups.dump();
    }
}

TEST(FlashPages, RunSummaryNamesTheTeamModeOrItsCode) {
    const struct {
        json session;
        const char* text;
    } cases[] = {
        {{{"mode_code", 0x001}, {"room", 5}, {"row", 2}}, "Zant Cup \xC2\xB7 room 5 \xC2\xB7 row 2"},
        {{{"mode_code", 0x220}, {"room", 0}, {"row", 0}}, "Free Battle \xC2\xB7 room 0 \xC2\xB7 row 0"},
        {{{"mode_code", 0x600}, {"room", 24}, {"row", 1}}, "Vs. Psyvane \xC2\xB7 room 24 \xC2\xB7 row 1"},
        {{{"mode_code", 0x000}, {"room", 1}, {"row", 3}}, "Petit Cup \xC2\xB7 room 1 \xC2\xB7 row 3"},
        {{{"mode_code", 0x2AB}, {"room", 1}, {"row", 0}}, "Mode 0x02AB \xC2\xB7 room 1 \xC2\xB7 row 0"},
        // Unreadable values count as 0: mode code 0 is the Petit Cup's.
        {{{"mode_code", "x"}}, "Petit Cup \xC2\xB7 room 0 \xC2\xB7 row 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port::RunSummary(c.session), c.text) << c.session.dump();
    }
}

TEST(FlashPages, RunTeamTakesTheFirstCountMonsterRecords) {
    const json mon = {{"species", "X"}};
    const json entries = json::array({mon, "fill:00*60", mon, mon, mon, mon, mon});
    const struct {
        json count;
        std::size_t size;
    } cases[] = {{1, 1}, {3, 2}, {9, 5}, {0, 0}, {-2, 0}, {"x", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Port::RunTeam({{"count", c.count}, {"zantrel", entries}}).size(), c.size) << c.count;
    }
    const json cleared = Port::ClearedContinueRecord();
    EXPECT_EQ(cleared["session"]["mode_code"], 0xFFFF);
    EXPECT_EQ(cleared["count"], 0);
    EXPECT_TRUE(Port::RunTeam(cleared).empty());
}

TEST(FlashPages, TheFlagRuleRegistersExactlyTheSlotsWithMembers) {
    const json mon = {{"species", "X"}};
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
    Port::ClearTeam(slot);
    const json expected = {{"flags", 0},        {"name", ""},  {"value", 0}, {"entries", json::array()},
                           {"_footer", "valid"}, {"count_raw", 4}, {"keep", true}};
    EXPECT_EQ(slot, expected);
}

} // namespace
