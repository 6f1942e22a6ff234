// The Mobile Velodra team check: a table of teams against rule sets (the order of the codes, the
// member bits, the level sums with and without the full-team flag, eggs, held items), the lowest
// trio, and the team-battle menu's eligibility.

#include "game/core/BattleRules.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace KorvaneTest {
namespace {

// Every species allowed, levels 1..100, a cap of 155.
BattleRules Rules(std::uint32_t flags = 0) {
    BattleRules r{};
    // All 256 bits are set, so species 252 is allowed by this set too, and its rejection in the
    // table below has to come from a separate test.
    Bitset_Fill256(r.allowedSpecies, 1);
    r.minLevel = 1;
    r.maxLevel = 100;
    // Six members at level 25 add up to 150 and the lowest three to 75, so the default team passes
    // whichever sum is used.
    r.levelSumCap = 155;
    r.flags = flags;
    return r;
}

// Wraps the array so that a team can be returned and copied by value.
struct Members {
    MonRecord m[6] = {};
};

// Six different species at level 25, no items.
Members Six() {
    Members t;
    for (int i = 0; i < 6; ++i) {
        t.m[i].species = static_cast<std::uint8_t>(10 + i);
        t.m[i].level = 25;
    }
    return t;
}

// Each case changes a fresh passing team or its rules, then states the code and three masks. Bit i
// of a mask stands for member i, so 0x12 marks members 1 and 4. The code names a single failure,
// but the masks can record several at once, which is how the cases show which code wins.
TEST(MobileCheck, ATableOfTeams) {
    const struct Case {
        const char* what;
        std::uint32_t flags;
        std::function<void(Members&, BattleRules&)> change;
        std::uint8_t code, species, items, levels;
    } cases[] = {
        {"six passing", 0, [](Members&, BattleRules&) {}, 0, 0, 0, 0},
        {"no first member", 0, [](Members& t, BattleRules&) { t.m[0].species = 0; }, 1, 0, 0, 0},
        {"three without bit 31, before anything else", 0,
         [](Members& t, BattleRules&) {
             // Members 0 and 1 also share a species here, yet the species mask stays 0: the check
             // ends at the team size.
             t.m[3].species = t.m[4].species = t.m[5].species = 0;
             t.m[0].level = 99;
             t.m[1].species = t.m[0].species;
         },
         2, 0, 0, 0},
        {"three with bit 31", BATTLE_RULES_FULL_TEAM,
         [](Members& t, BattleRules&) { t.m[3].species = t.m[4].species = t.m[5].species = 0; }, 0, 0, 0, 0},
        {"lowest trio under the cap", 0,
         [](Members& t, BattleRules&) {
             // The whole team adds up to 240, but without the flag only the lowest three count:
             // 90, under 155.
             for (int i = 0; i < 6; ++i) {
                 t.m[i].level = i < 3 ? 50 : 30;
             }
         },
         0, 0, 0, 0},
        {"the whole sum over the cap with bit 31", BATTLE_RULES_FULL_TEAM,
         [](Members& t, BattleRules&) {
             // The same levels with the flag are summed over all six: 240 is over 155, and every
             // member is marked.
             for (int i = 0; i < 6; ++i) {
                 t.m[i].level = i < 3 ? 50 : 30;
             }
         },
         5, 0, 0, 0x3F},
        {"an effective duplicate item and a species not allowed: the species code last", 0,
         [](Members& t, BattleRules& r) {
             t.m[1].heldItem = t.m[4].heldItem = 78;
             // The bit index is the species number minus 1. Member 5 gives mask 0x20, and its code
             // replaces the item failure while the item mask remains.
             Bitset_Set(r.allowedSpecies, t.m[5].species - 1, 0);
         },
         4, 0x20, 0x12, 0},
        {"a duplicate item that does nothing for its holders", 0,
         [](Members& t, BattleRules&) { t.m[0].heldItem = t.m[1].heldItem = 163; }, 0, 0, 0, 0},
        {"duplicate items allowed", BATTLE_RULES_SAME_ITEM,
         [](Members& t, BattleRules&) { t.m[0].heldItem = t.m[1].heldItem = 78; }, 0, 0, 0, 0},
        {"duplicate species", 0, [](Members& t, BattleRules&) { t.m[2].species = t.m[0].species; }, 6, 0x05, 0, 0},
        {"duplicate species allowed", BATTLE_RULES_SAME_SPECIES,
         [](Members& t, BattleRules&) { t.m[2].species = t.m[0].species; }, 0, 0, 0, 0},
        {"a level above the maximum over a duplicate species", 0,
         [](Members& t, BattleRules& r) {
             // Level 56 is one over the maximum and marks member 3. The duplicate pair still fills
             // the species mask with 0x05, but the level code is the one reported.
             r.maxLevel = 55;
             t.m[3].level = 56;
             t.m[2].species = t.m[0].species;
         },
         3, 0x05, 0, 0x08},
        {"an egg", 0, [](Members& t, BattleRules&) { t.m[2].flags = 1; }, 4, 0x04, 0, 0},
        {"a species the handheld games lack", 0, [](Members& t, BattleRules&) { t.m[5].species = 252; }, 4, 0x20, 0, 0},
    };
    for (const Case& c : cases) {
        Members t = Six();
        BattleRules rules = Rules(c.flags);
        c.change(t, rules);
        TeamCheckResult r{};
        EXPECT_EQ(MobileVelodra_CheckTeam(&r, &rules, t.m), c.code == 0 ? 1 : 0) << c.what;
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.species, c.species) << c.what;
        EXPECT_EQ(r.items, c.items) << c.what;
        EXPECT_EQ(r.levels, c.levels) << c.what;
        EXPECT_EQ(r.rules, 0u) << "a rule set outside the working record";
    }
}

TEST(MobileCheck, TheLowestTrioOrEveryMemberWhenFewer) {
    Members t = Six();
    // The three lowest are 5, 7 and 6, at members 1, 3 and 5, so the function has to search the
    // team and not take neighbours.
    const std::uint8_t levels[6] = {40, 5, 30, 7, 60, 6};
    for (int i = 0; i < 6; ++i) {
        t.m[i].level = levels[i];
    }
    EXPECT_EQ(MobileVelodra_LowestTrioLevelSum(t.m), 18);
    // An empty slot ends the team, even with members after it. Only 40 and 5 count; skipping the
    // gap instead would still give 5 + 7 + 6 = 18.
    t.m[2].species = 0;
    EXPECT_EQ(MobileVelodra_LowestTrioLevelSum(t.m), 45) << "two counted members: their sum";
}

// Only the built-in places can be eligible without own rule sets; a given team must pass as well.
TEST(MobileCheck, EligibilityOfTheTeamBattleMenu) {
    // The working record itself, so that the results name where their rule set lies in it.
    MobileWork& w = gMobileWork;
    // The work record is global, so it is cleared here and again at the end to keep state from
    // passing between tests.
    std::memset(&w, 0, sizeof w);
    const Members party = Six();
    std::memcpy(w.party, party.m, sizeof w.party);
    for (BattleRules& r : w.builtIn) {
        r = Rules();
    }
    // Below the party's level of 25, so this one built-in choice must fail.
    w.builtIn[2].maxLevel = 20;
    // Entries past the store's count are not rule sets.
    w.stores.ownRules.entries[0] = Rules();
    // With no team given, the party alone decides.
    MobileVelodra_CheckAllRuleSets(&w, nullptr);
    const int expected[MOBILE_RULE_CHOICES] = {1, 1, 0, 1};
    for (int i = 0; i < MOBILE_RULE_CHOICES; ++i) {
        EXPECT_EQ(w.eligible[i], expected[i]) << i;
    }

    // The same entry now counts as a rule set and appears as choice 4, after the four built-in
    // ones.
    w.stores.ownRules.header.count = 1;
    TeamRecord team{};
    std::memcpy(team.members, party.m, sizeof team.members);
    // Only the team gets the duplicate. The party still passes, so a change in eligibility comes
    // from the team.
    team.members[4].species = team.members[0].species;
    BattleRules& own = w.stores.ownRules.entries[0];
    own.flags = BATTLE_RULES_SAME_SPECIES;
    MobileVelodra_CheckAllRuleSets(&w, &team);
    EXPECT_EQ(w.eligible[0], 0) << "the team's duplicate species";
    EXPECT_EQ(w.eligible[4], 1) << "allowed by the own rule set";

    MobileVelodra_CheckPartyAndTeam(&w, &w.builtIn[2], &team);
    EXPECT_EQ(w.checkA.code, MOBILE_CHECK_LEVEL);
    // The result names its rule set by byte offset from the start of the work record, here the
    // third built-in entry.
    EXPECT_EQ(w.checkA.rules, static_cast<std::uint32_t>(offsetof(MobileWork, builtIn) + 2 * sizeof(BattleRules)));
    EXPECT_EQ(w.checkB.code, MOBILE_CHECK_LEVEL) << "its level test stands over the duplicate";
    EXPECT_EQ(w.checkStatus, 2);
    MobileVelodra_ClearCheck(&w);
    EXPECT_EQ(w.checkA.code, 0);
    EXPECT_EQ(w.checkStatus, 0);
    std::memset(&w, 0, sizeof w);
}

} // namespace
} // namespace KorvaneTest
