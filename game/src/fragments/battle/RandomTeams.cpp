// The random teams of demonstration battles: species drawn from the arena's pool, and moves that
// suit each member against the member it faces, spread over categories and never given twice while
// another candidate is left.
//
// Index: 1. lists / 2. classifying moves / 3. members / 4. the build and the entry

#include "game/fragments/battle/RandomTeams.h"

#include "game/core/Random.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

uint8_t* gRandomTeamPools[RANDOM_TEAM_POOLS];
uint8_t gRandomTeamMoveCategories[251];
uint8_t gRandomTeamTrainerName[RANDOM_TEAM_TRAINER_NAME_BYTES];

namespace {

// ---- 1. lists ----

constexpr std::int32_t kLevel = 100;
constexpr std::int32_t kTeamSize = 3;
constexpr std::int32_t kLastMove = 251;
// Arenas 0-22 draw from pool 2, 23 from 1, 24 from 0, 25 from 3, 26 from the missing pool 5, 27-29
// from 4, and every other arena from pool 5 too.
constexpr std::uint8_t kPoolOfArena[30] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                           2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 3, 5, 4, 4, 4};
// The arenas that name the missing pool 5 draw from the pool of the ordinary arenas.
constexpr std::int32_t kOrdinaryPool = 2;
// The moves outside 1..251 read as selection kind 5 (never offered), category 0.
constexpr std::uint8_t kOutsideKindBits = 5 << 5;

// A count, then up to 255 entries.
struct List {
    std::uint8_t bytes[256];
};

struct Picks {
    std::uint32_t usedCategories;
    List history;
    List preferred;
    List fallback;
};

Picks sPicks;

// A random index 1..n into a list of n: the float of the draw can round up to 1, which would land
// one past the end.
std::int32_t RandomIndex(std::int32_t n) {
    const float r = static_cast<float>(Random_Next()) / 4294967296.0f;
    return std::min(1 + static_cast<std::int32_t>(r * static_cast<float>(n)), n);
}

void Push(List& list, std::uint8_t value) {
    if (list.bytes[0] < 255) {
        list.bytes[++list.bytes[0]] = value;
    }
}

std::uint8_t PickEntry(const std::uint8_t* list) {
    return list[0] != 0 ? list[RandomIndex(list[0])] : 0;
}

std::uint8_t PickAndRemove(std::uint8_t* list) {
    const std::int32_t n = list[0];
    if (n == 0) {
        return 0;
    }
    const std::int32_t i = RandomIndex(n);
    const std::uint8_t value = list[i];
    std::memmove(list + i, list + i + 1, static_cast<std::size_t>(n - i));
    --list[0];
    return value;
}

bool Contains(const List& list, std::uint8_t value) {
    return std::find(list.bytes + 1, list.bytes + 1 + list.bytes[0], value) != list.bytes + 1 + list.bytes[0];
}

// ---- 2. classifying moves ----

bool OnlyWhereItWorks(std::int32_t effect) {
    switch (effect) {
    case 38:
    case 67:
    case 89:
    case 91:
    case 106:
    case 144:
        return true;
    default:
        return false;
    }
}

// Effects that suit a member whatever it faces.
bool AlwaysSuits(std::int32_t effect) {
    struct Range {
        std::uint8_t first;
        std::uint8_t last;
    };
    constexpr Range kSuiting[] = {{1, 1},     {9, 16},    {18, 25},   {30, 30},   {32, 32},   {35, 35},
                                  {37, 37},   {43, 43},   {46, 47},   {49, 65},   {78, 79},   {82, 83},
                                  {85, 86},   {90, 90},   {93, 98},   {100, 100}, {102, 102}, {109, 116},
                                  {118, 118}, {120, 120}, {124, 124}, {127, 127}, {130, 137}, {141, 143},
                                  {148, 148}, {153, 154}, {156, 255}};
    return std::any_of(std::begin(kSuiting), std::end(kSuiting),
                       [effect](const Range& r) { return effect >= r.first && effect <= r.last; });
}

// Into the preferred list when the move suits the member against the target, else the fallback.
void Classify(std::uint8_t move, const MonRecord& target) {
    List* into = &sPicks.fallback;
    const std::uint32_t category = RandomTeam_GetMoveCategory(move);
    if ((sPicks.usedCategories & (1u << category)) == 0 && !Contains(sPicks.history, move)) {
        const std::int32_t effect = Move_GetEffect(move);
        const auto effectiveness = [&] {
            return Type_GetEffectiveness(Move_GetType(move), Species_GetType1(target.species),
                                         Species_GetType2(target.species), 0);
        };
        if (OnlyWhereItWorks(effect)) {
            into = effectiveness() != 0 ? &sPicks.preferred : &sPicks.fallback;
        } else if (AlwaysSuits(effect) || effectiveness() >= 10) {
            into = &sPicks.preferred;
        }
    }
    Push(*into, move);
}

// ---- 3. members ----

void CopyName(std::uint8_t* to, std::size_t room, const char* name) {
    if (name != nullptr) {
        std::strncpy(reinterpret_cast<char*>(to), name, room - 1);
    }
}

} // namespace

extern "C" {

uint8_t RandomTeam_GetMoveKindBits(int32_t move) {
    return move >= 1 && move <= kLastMove ? static_cast<std::uint8_t>(gRandomTeamMoveCategories[move - 1] & 0xE0)
                                          : kOutsideKindBits;
}

uint8_t RandomTeam_GetMoveCategory(int32_t move) {
    return move >= 1 && move <= kLastMove ? static_cast<std::uint8_t>(gRandomTeamMoveCategories[move - 1] & 0x1F) : 0;
}

void RandomTeam_Reset(void) {
    sPicks = Picks{};
}

int32_t RandomTeam_PoolOfArena(int32_t arena) {
    const std::int32_t pool = arena >= 0 && arena < 30 ? kPoolOfArena[arena] : RANDOM_TEAM_POOLS;
    return pool < RANDOM_TEAM_POOLS ? pool : kOrdinaryPool;
}

void RandomTeam_DrawMember(MonRecord* member, int32_t pool) {
    std::uint8_t* list = pool >= 0 && pool < RANDOM_TEAM_POOLS ? gRandomTeamPools[pool] : nullptr;
    const std::uint8_t species = list != nullptr ? PickAndRemove(list) : 0;
    std::memset(member, 0, sizeof *member);
    member->species = species;
    member->level = kLevel;
    member->experience = Mon_ExpForLevel(species, kLevel);
    // Stat experience bytes FF FF 00 00 FF FF 00 00, and 0 for the last.
    member->statExperience[0] = 0xFFFF;
    member->statExperience[2] = 0xFFFF;
    member->dvWord = static_cast<std::uint16_t>(Random_Next() & 0x7FFF);
    member->friendship = 255;
    CopyName(member->nickname, sizeof member->nickname, Species_GetName(species));
    std::memcpy(member->trainerName, gRandomTeamTrainerName, sizeof gRandomTeamTrainerName);
    Mon_RecalcLevelAndStats(member);
    Mon_HealFully(member);
    if (species == 25 && (Random_Next() & 3) == 0) {
        member->flags |= 0x02;
    }
}

uint8_t RandomTeam_PickMove(const MonRecord* member, const MonRecord* target, int32_t mode) {
    sPicks.preferred.bytes[0] = 0;
    sPicks.fallback.bytes[0] = 0;
    for (std::int32_t m = 1; m <= kLastMove; ++m) {
        if (Species_CanLearnMoveAny(member->species, m, member->level) == 0) {
            continue;
        }
        const auto move = static_cast<std::uint8_t>(m);
        switch (RandomTeam_GetMoveKindBits(m) >> 5) {
        case 0:
            Classify(move, *target);
            break;
        case 1:
        case 2:
            // Kind 1 suits the first slot, kind 2 the others; elsewhere each is a fallback.
            if ((mode == 0) == (RandomTeam_GetMoveKindBits(m) >> 5 == 1)) {
                Classify(move, *target);
            } else {
                Push(sPicks.fallback, move);
            }
            break;
        case 3:
        case 4:
            Push(sPicks.fallback, move);
            break;
        default:
            break;
        }
    }
    const List& from = sPicks.preferred.bytes[0] != 0 ? sPicks.preferred : sPicks.fallback;
    const std::uint8_t move = PickEntry(from.bytes);
    if (move != 0 && move <= kLastMove) {
        if (const std::uint32_t category = RandomTeam_GetMoveCategory(move); category != 0) {
            sPicks.usedCategories |= 1u << category;
        }
        Push(sPicks.history, move);
    }
    return move;
}

void RandomTeam_GiveMoves(MonRecord* member, const MonRecord* target) {
    if (member->species == 201) {
        const std::uint8_t moves[4] = {237, 0, 0, 0};
        std::memcpy(member->moves, moves, sizeof moves);
    } else if (member->species == 132) {
        const std::uint8_t moves[4] = {144, 0, 0, 0};
        std::memcpy(member->moves, moves, sizeof moves);
    } else {
        member->moves[0] = RandomTeam_PickMove(member, target, 0);
        member->moves[1] = RandomTeam_PickMove(member, target, 1);
        member->moves[2] = RandomTeam_PickMove(member, member, 2);
        member->moves[3] = 0;
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        member->pp[k] = Move_GetPP(member->moves[k]);
    }
}

// ---- 4. the build and the entry ----

void RandomTeam_Build(BattleSetup* setup, int32_t arena) {
    if (setup == nullptr) {
        return;
    }
    Random_SetSeed(static_cast<std::uint32_t>(port_osGetCount()) ^ Random_LibNext());
    const std::int32_t pool = RandomTeam_PoolOfArena(arena);
    RandomTeam_Reset();
    for (BattleSide& side : setup->sides) {
        side.controlMode = 1;
        side.splitIndex = kTeamSize;
        side.rosterCount = kTeamSize;
        side.memberCount = kTeamSize;
        side.membersAble = kTeamSize;
        for (std::int32_t i = 0; i < kTeamSize; ++i) {
            RandomTeam_DrawMember(&side.roster[i], pool);
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t i = 0; i < kTeamSize; ++i) {
            RandomTeam_GiveMoves(&setup->sides[s].roster[i], &setup->sides[1 - s].roster[i]);
        }
    }
}

uint32_t RandomTeam_OverlayEntry(uint32_t arena, void* setup) {
    RandomTeam_Build(static_cast<BattleSetup*>(setup), static_cast<std::int32_t>(arena));
    return 0;
}

} // extern "C"
