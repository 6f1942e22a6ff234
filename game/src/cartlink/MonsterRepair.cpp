// The repair of a monster record that came from a handheld cartridge: species, then moves and PP,
// then level, experience and stats, so that every value is one the game can use.

#include "game/cartlink/CartlinkSlots.h"
#include "game/save/CreatureTables.h"
#include "game/cartlink/HandheldMonsters.h"
#include "game/save/Monsters.h"

#include <algorithm>
#include <cstdint>

namespace {

bool FirstGeneration(std::int32_t port) {
    return Cartlink_IsGen1Game(port) != 0;
}

} // namespace

extern "C" {

void Mon_Repair(MonRecord* mon, int32_t port, int32_t mode) {
    Mon_CheckSpecies(mon, port);
    Mon_RepairMoves(mon, port);
    Mon_RepairLevelAndStats(mon, mode);
}

int32_t Mon_CheckSpecies(MonRecord* mon, int32_t port) {
    const std::int32_t limit = FirstGeneration(port) ? CREATURE_GEN1_SPECIES_COUNT : CREATURE_SPECIES_COUNT;
    if (mon->species == 0 || mon->species > limit) {
        mon->species = MON_REPLACEMENT_SPECIES;
        std::fill(mon->moves, mon->moves + 4, 0);
        std::fill(mon->pp, mon->pp + 4, 0);
    }
    return limit;
}

void Mon_RepairMoves(MonRecord* mon, int32_t port) {
    const std::int32_t limit = FirstGeneration(port) ? 165 : CREATURE_MOVE_COUNT;
    for (int i = 0; i < 4; ++i) {
        const std::int32_t move = mon->moves[i];
        if (move == 0 || move > limit) {
            // The PP bytes of the cleared slots stay as they were.
            std::fill(mon->moves + i, mon->moves + 4, 0);
            break;
        }
        const std::uint8_t most = Move_GetMaxPP(move, mon->pp[i]);
        if ((most & 0x3F) < (mon->pp[i] & 0x3F)) {
            mon->pp[i] = most;
        }
    }
    if (mon->moves[0] == 0) {
        const std::uint8_t* list = Species_GetLevelUpMoves(mon->species);
        if (list != nullptr && list[0] != 0) {
            mon->moves[0] = list[1];
            mon->pp[0] = Move_GetPP(list[1]);
        }
    }
}

void Mon_RepairLevelAndStats(MonRecord* mon, int32_t mode) {
    const std::int32_t hint = std::clamp<std::int32_t>(mon->level, MON_MIN_LEVEL, MON_MAX_LEVEL);
    const std::int32_t level = Mon_LevelFromExpNear(mon->species, mon->experience, hint);
    if (level != mon->level) {
        mon->level = static_cast<std::uint8_t>(level);
        mon->experience = Mon_ExpForLevel(mon->species, level);
    }
    if (mon->heldItem == 0xFF) {
        mon->heldItem = 0;
    }
    // Stat experience index by stat kind: HP, attack, defence, speed, and the special for both.
    constexpr int kExpOf[6] = {0, 1, 2, 3, 4, 4};
    std::uint16_t* values[6] = {&mon->maxHp,    &mon->stats[0], &mon->stats[1],
                                &mon->stats[2], &mon->stats[3], &mon->stats[4]};
    for (int kind = 0; kind < 6; ++kind) {
        const std::uint16_t statExp = mon->statExperience[kExpOf[kind]];
        if (mode == 1) {
            *values[kind] = Mon_ClampStat(kind, mon->species, statExp, level, mon->dvWord, *values[kind]);
        } else {
            *values[kind] = Mon_CalcStat(kind, mon->species, statExp, level, mon->dvWord);
        }
    }
    if (mode == 1) {
        mon->hp = std::min(mon->hp, mon->maxHp);
    } else if (mode == 0 && (mon->flags & 1) == 0) {
        mon->hp = mon->maxHp;
    }
}

} // extern "C"
