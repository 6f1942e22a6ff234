/*
 * Decides which monsters and teams a set of battle rules admits, and which picture goes with it. A
 * rule set is fetched by index and passed to the checks, where null mostly means no restriction,
 * although species numbers are still tested. The team check combines the level range, the
 * allowed-species bit set, the level sum and the duplicate tests, and stops at the first rule
 * broken. The bit helpers at the end define the bit order that the species tests rely on.
 */
#include "game/core/BattleRules.h"

#include "game/core/BattleMode.h"
#include "game/graphics/AssetSet.h"

#include <algorithm>
#include <cstring>

// Null until filled in, so BattleRules_Get can return null even for an index in range.
BattleRules* gBattleRulesTable[BATTLE_RULE_SETS] = {};

namespace {

constexpr int kTeamSize = 6;
constexpr int kPictureOfNoRules = 8;

bool IsSpecies(int species) {
    return species >= 1 && species <= 251;
}

// A team ends at its first member that is no monster.
bool IsMember(const MonRecord& mon) {
    return mon.species != 0 && mon.species < 252;
}

bool LevelAllowed(const BattleRules* rules, int level) {
    return level >= rules->minLevel && level <= rules->maxLevel;
}

} // namespace

extern "C" {

BattleRules* BattleRules_Get(int32_t index) {
    return index >= 0 && index < BATTLE_RULE_SETS ? gBattleRulesTable[index] : nullptr;
}

// A 1 means that a team may repeat a species: the flag lifts the duplicate test in
// BattleRules_CheckTeam. The item flag below works the same way.
int32_t BattleRules_HasFlag30(const BattleRules* rules) {
    return rules != nullptr && (rules->flags & BATTLE_RULES_SAME_SPECIES) != 0 ? 1 : 0;
}

int32_t BattleRules_HasFlag29(const BattleRules* rules) {
    return rules != nullptr && (rules->flags & BATTLE_RULES_SAME_ITEM) != 0 ? 1 : 0;
}

int32_t BattleRules_IsRoomIndexed(const BattleRules* rules) {
    return rules != nullptr && rules->freeBattleRow >= 1 && rules->freeBattleRow <= 4 ? 1 : 0;
}

// Takes a species index counted from 0, so species 1 is index 0. BattleRules_AllowsMon reads the
// record's number, counted from 1, and subtracts 1 itself.
int32_t BattleRules_AllowsSpecies(const BattleRules* rules, int32_t speciesIndex, int32_t level) {
    // A negative index (species 0) would read before the bit set.
    if (speciesIndex < 0 || speciesIndex > 250) {
        return 0;
    }
    if (rules == nullptr) {
        return 1;
    }
    return LevelAllowed(rules, level) && Bitset_Test(rules->allowedSpecies, speciesIndex) ? 1 : 0;
}

int32_t BattleRules_AllowsMon(const BattleRules* rules, const MonRecord* mon) {
    if (!IsSpecies(mon->species)) {
        return 0;
    }
    if (rules == nullptr) {
        return 1;
    }
    return LevelAllowed(rules, mon->level) && Bitset_Test(rules->allowedSpecies, mon->species - 1) ? 1 : 0;
}

// Levels 50, 55, 52, 51, 50 and 53 give 50 + 50 + 51 = 151. A team of fewer than three gives the
// sum of those it has, and an empty one 0.
int32_t BattleRules_MinTrioLevelSum(const MonRecord* team) {
    int levels[kTeamSize];
    int count = 0;
    while (count < kTeamSize && IsMember(team[count])) {
        levels[count] = team[count].level;
        ++count;
    }
    // The smallest trio is the three lowest levels.
    std::sort(levels, levels + count);
    int sum = 0;
    for (int i = 0; i < std::min(count, 3); ++i) {
        sum += levels[i];
    }
    return sum;
}

int32_t BattleRules_CheckTeam(const BattleRules* rules, const MonRecord* team) {
    if (team[0].species == 0) {
        return 0;
    }
    // Every caller passes rules; without any, a team with a first member passes.
    if (rules == nullptr) {
        return 1;
    }
    // The first member is known to exist, and the team ends at the first empty slot after it;
    // later slots are ignored.
    int count = 1;
    while (count < kTeamSize && team[count].species != 0) {
        ++count;
    }
    const bool fullTeam = (rules->flags & BATTLE_RULES_FULL_TEAM) != 0;
    if (count < kTeamSize && fullTeam) {
        return 0;
    }
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const MonRecord& mon = team[i];
        // The species test has to come first, because it keeps the bit index within 0 to 250.
        if (!IsSpecies(mon.species) || !LevelAllowed(rules, mon.level) ||
            !Bitset_Test(rules->allowedSpecies, mon.species - 1)) {
            return 0;
        }
        sum += mon.level;
    }
    // Without the full-team flag the cap applies to the three lowest levels, so a team passes if
    // some trio could meet it. Three members at 55 and three at 50 total 315 but count as 150.
    if (!fullTeam) {
        sum = BattleRules_MinTrioLevelSum(team);
    }
    // A cap of 0 is none.
    if (rules->levelSumCap != 0 && sum > rules->levelSumCap) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // Each pair is compared once, as j starts after i.
            if ((rules->flags & BATTLE_RULES_SAME_SPECIES) == 0 && team[i].species == team[j].species) {
                return 0;
            }
        }
    }
    if ((rules->flags & BATTLE_RULES_SAME_ITEM) != 0) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // Item 0 is no item, so empty-handed members never clash.
            if (team[i].heldItem != 0 && team[i].heldItem == team[j].heldItem) {
                return 0;
            }
        }
    }
    return 1;
}

// Applies the same cap as the team check to a sum the caller has already made.
int32_t BattleRules_CheckLevelSum(const BattleRules* rules, int32_t sum) {
    if (rules == nullptr) {
        return 1;
    }
    return rules->levelSumCap == 0 || rules->levelSumCap >= sum ? 1 : 0;
}

void* BattleRules_GetPicture(const BattleRules* rules) {
    return Assets_GetEntry8(rules != nullptr ? rules->picture : kPictureOfNoRules);
}

int32_t BattleRules_GetValue60(const BattleRules* rules) {
    return rules != nullptr ? rules->value60 : -1;
}

// Bits run from the highest down: n = 10 is byte 1, mask 0x20. The result is that mask, not 1, so
// test it against zero. The caller must keep n inside the array.
int32_t Bitset_Test(const uint8_t* bytes, int32_t n) {
    return bytes[n >> 3] & (0x80u >> (n & 7));
}

void Bitset_Set(uint8_t* bytes, int32_t n, int32_t value) {
    const auto bit = static_cast<uint8_t>(0x80u >> (n & 7));
    if (value != 0) {
        bytes[n >> 3] |= bit;
    } else {
        bytes[n >> 3] &= static_cast<uint8_t>(~bit);
    }
}

// Fills 32 bytes, which is 256 bits, so the array must be at least that long.
void Bitset_Fill256(uint8_t* bytes, int32_t flag) {
    std::memset(bytes, flag != 0 ? 0xFF : 0, 32);
}

} // extern "C"

// The mode has the last word: groups 4 and 5 have fixed pictures whatever the rules say. Otherwise
// the rules' picture is used, or 0 without rules, where BattleRules_GetPicture would take entry 8.
extern "C" int32_t BattleRules_SelectBackground(const BattleRules* rules, uint16_t room, uint16_t mode) {
    // By room group 0, 1 and 2 for the room-dependent rules.
    static constexpr int32_t kRoomPictures[3] = {26, 27, 13};
    int32_t picture = 0;
    if (rules != nullptr) {
        picture = rules->picture;
        if (rules->freeBattleRow == 14) {
            picture = 23;
        } else if (rules->freeBattleRow == 6) {
            const int32_t group = BattleMode_GetRoomGroup(room);
            // A room outside the three groups gives -1 and keeps the rules' own picture. Room 14
            // is in group 1 and gets 27.
            if (group >= 0 && group <= 2) {
                picture = kRoomPictures[group];
            }
        }
    }
    switch (mode >> 8) {
    case 5:
        return 46;
    case 4:
        return 14;
    default:
        return picture;
    }
}
