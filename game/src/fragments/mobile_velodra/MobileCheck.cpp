// The Mobile Velodra mode's check of a team against a rule set: which rule sets the team-battle menu
// offers, which message the check screens show, which members flash; and the held-item classes of
// the team panels' item marks.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Counts up to the first empty slot, so a member standing after a gap is not counted and escapes
// the checks.
std::int32_t CountMembers(const MonRecord* members) {
    std::int32_t n = 0;
    while (n < MATCH_TEAM_SIZE && members[n].species != 0) {
        ++n;
    }
    return n;
}

// Where the rule set lies in the working record, 0 outside it.
std::uint32_t ReferenceOf(const BattleRules* rules) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(rules);
    const auto* start = reinterpret_cast<const std::uint8_t*>(&gMobileWork);
    // The offset stands in for a pointer. Since 0 means outside, a rule set at the very start of
    // the record couldn't be told from one elsewhere.
    return at >= start && at < start + sizeof gMobileWork ? static_cast<std::uint32_t>(at - start) : 0;
}

bool Effective(const MonRecord& m) {
    return m.heldItem != 0 && UiLib_IsHeldItemEffective(m.heldItem, m.species) != 0;
}

bool Passes(const BattleRules& rules, const MonRecord* members) {
    // The details go to a scratch result, so trying out many rule sets leaves the results the
    // screens show untouched.
    TeamCheckResult scratch;
    return MobileVelodra_CheckTeam(&scratch, &rules, members) != 0;
}

} // namespace

extern "C" {

// Returns 1 for a team that passes, else 0 with a code for the message and bit masks, bit i for
// member i, that the panels use to flash members. An empty or short team stops the check at once;
// the tests after that run to the end, so one call marks the members at fault under several rules.
int32_t MobileVelodra_CheckTeam(TeamCheckResult* result, const BattleRules* rules, const MonRecord* members) {
    TeamCheckResult& r = *result;
    // The reset has to leave the code at MOBILE_CHECK_PASSED, because the test before the level
    // sum takes any other value as a failure.
    r = TeamCheckResult{};
    r.rules = ReferenceOf(rules);
    if (members[0].species == 0) {
        r.code = MOBILE_CHECK_EMPTY;
        return 0;
    }
    const std::int32_t n = CountMembers(members);
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        sum += members[i].level;
    }
    const std::uint32_t flags = rules->flags;
    // With this flag clear the team must fill every slot; with it set, any count from one up goes
    // on to the tests.
    if (n < MATCH_TEAM_SIZE && (flags & BATTLE_RULES_FULL_TEAM) == 0) {
        r.code = MOBILE_CHECK_TOO_FEW;
        return 0;
    }
    // Each later test's code stands over an earlier one's; the bits of all of them stay.
    if ((flags & BATTLE_RULES_SAME_ITEM) == 0) {
        for (std::int32_t i = 0; i < n; ++i) {
            for (std::int32_t j = i + 1; j < n; ++j) {
                if (Effective(members[i]) && Effective(members[j]) && members[i].heldItem == members[j].heldItem) {
                    r.items = static_cast<std::uint8_t>(r.items | 1u << i | 1u << j);
                    r.code = MOBILE_CHECK_SAME_ITEM;
                }
            }
        }
    }
    if ((flags & BATTLE_RULES_SAME_SPECIES) == 0) {
        for (std::int32_t i = 0; i < n; ++i) {
            for (std::int32_t j = i + 1; j < n; ++j) {
                if (members[i].species == members[j].species) {
                    r.species = static_cast<std::uint8_t>(r.species | 1u << i | 1u << j);
                    r.code = MOBILE_CHECK_SAME_SPECIES;
                }
            }
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (members[i].level < rules->minLevel || members[i].level > rules->maxLevel) {
            r.levels = static_cast<std::uint8_t>(r.levels | 1u << i);
            r.code = MOBILE_CHECK_LEVEL;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Species count from 1 and the bit set from 0, hence the subtraction.
        if (Bitset_Test(rules->allowedSpecies, members[i].species - 1) == 0) {
            r.species = static_cast<std::uint8_t>(r.species | 1u << i);
            r.code = MOBILE_CHECK_SPECIES;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // These members are refused whatever the rule set allows, and they share the mask and code
        // of the species test above.
        if ((members[i].flags & 1) != 0 || members[i].species >= 252) {
            r.species = static_cast<std::uint8_t>(r.species | 1u << i);
            r.code = MOBILE_CHECK_SPECIES;
        }
    }
    // The level sum is judged only for a team that is otherwise in order, so its code never
    // replaces a more specific one.
    if (r.code != MOBILE_CHECK_PASSED) {
        return 0;
    }
    // With the flag set the whole team's levels count. Without it the three lowest-levelled
    // members count, so the team passes if at least one trio fits under the cap.
    const std::int32_t compared = (flags & BATTLE_RULES_FULL_TEAM) != 0 ? sum : MobileVelodra_LowestTrioLevelSum(members);
    if (compared <= rules->levelSumCap) {
        return 1;
    }
    // No single member is to blame for the sum, so the bits of six members are set.
    r.levels = 0x3F;
    r.code = MOBILE_CHECK_LEVEL_SUM;
    return 0;
}

// Starts from the sum of the whole team and lowers it over every trio. Levels 50, 50, 55 and 60
// give 155; with fewer than three members there is no trio and the full sum stands.
int32_t MobileVelodra_LowestTrioLevelSum(const MonRecord* members) {
    const std::int32_t n = CountMembers(members);
    std::int32_t lowest = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        lowest += members[i].level;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        for (std::int32_t j = i + 1; j < n; ++j) {
            for (std::int32_t k = j + 1; k < n; ++k) {
                lowest = std::min(lowest, members[i].level + members[j].level + members[k].level);
            }
        }
    }
    return lowest;
}

void MobileVelodra_CheckAllRuleSets(MobileWork* work, const TeamRecord* team) {
    // Cleared first, so that choices beyond the stored rule sets stay ineligible.
    std::memset(work->eligible, 0, sizeof work->eligible);
    const auto eligible = [&](const BattleRules& rules) {
        // Without a team the party alone decides; with one, both must pass.
        return Passes(rules, work->party) && (team == nullptr || Passes(rules, team->members)) ? 1 : 0;
    };
    for (std::int32_t i = 0; i < MOBILE_BUILT_IN_RULES; ++i) {
        work->eligible[i] = eligible(work->builtIn[i]);
    }
    const MobileRuleStore& own = work->stores.ownRules;
    for (std::int32_t i = 0; i < own.header.count && MOBILE_BUILT_IN_RULES + i < MOBILE_RULE_CHOICES; ++i) {
        // Own rule sets follow the built-in ones in this array, the same order
        // MobileVelodra_DrawRuleChoice uses to read it.
        work->eligible[MOBILE_BUILT_IN_RULES + i] = eligible(own.entries[i]);
    }
}

void MobileVelodra_CheckPartyAndTeam(MobileWork* work, const BattleRules* rules, const TeamRecord* team) {
    // With a null team checkB isn't filled again, so the clearing is what keeps an earlier team's
    // failure from lingering.
    MobileVelodra_ClearCheck(work);
    MobileVelodra_CheckTeam(&work->checkA, rules, work->party);
    if (team != nullptr) {
        MobileVelodra_CheckTeam(&work->checkB, rules, team->members);
    }
    // The cap is handed to the message system on every check, whether or not the sum was the
    // reason for a failure.
    Message_SetArgNumber(1, rules->levelSumCap);
    const bool failed = work->checkA.code != 0 || (team != nullptr && work->checkB.code != 0);
    work->checkStatus = failed ? 2 : 0;
}

void MobileVelodra_ClearCheck(MobileWork* work) {
    work->checkA = TeamCheckResult{};
    work->checkB = TeamCheckResult{};
    work->checkStatus = 0;
}

// The team panels' classes are the UI library's held-item classes.
int32_t MobileVelodra_GetItemClass(int32_t item) {
    return UiLib_GetHeldItemClass(item);
}

// Unlike Effective above, this passes an item of 0 straight on; the panels test for an empty hand
// before they ask.
int32_t MobileVelodra_IsItemActive(int32_t item, int32_t species) {
    return UiLib_IsHeldItemEffective(item, species);
}

} // extern "C"
