/*
 * Unpacks byte templates into full creature records, one at a time or as a team row. Level,
 * species, item, moves, friendship, stat experience and dvWord are copied from the bytes; the
 * remaining values are worked out from those, so the copies must come before the stat calls.
 */
#include "game/core/MonTemplates.h"

#include "game/save/Monsters.h"
#include "game/graphics/CreatureDisplay.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTeamSize = 6;

uint16_t ReadBe16(const uint8_t* p) {
    // High byte first: 0x12, 0x34 gives 0x1234 whatever the host's byte order.
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

} // namespace

extern "C" {

void Mon_FromCompact(MonRecord* mon, const uint8_t* c) {
    std::memset(mon, 0, sizeof *mon);
    mon->species = c[1];
    mon->heldItem = c[2];
    mon->level = c[0];
    std::memcpy(mon->moves, c + 4, sizeof mon->moves);
    mon->experience = Mon_ExpForLevel(mon->species, mon->level);
    for (int k = 0; k < 5; ++k) {
        mon->statExperience[k] = ReadBe16(c + 10 + 2 * k);
    }
    mon->dvWord = ReadBe16(c + 20);
    mon->friendship = c[9];
    // Kinds 0..5: HP, attack, defence, speed and the two specials, which share one stat experience.
    mon->maxHp = Mon_CalcStat(0, mon->species, mon->statExperience[0], mon->level, mon->dvWord);
    // Kinds 4 and 5 both read statExperience[4] but fill stats[3] and stats[4].
    for (int kind = 1; kind <= 5; ++kind) {
        mon->stats[kind - 1] =
            Mon_CalcStat(kind, mon->species, mon->statExperience[std::min(kind, 4)], mon->level, mon->dvWord);
    }
    Species_CopyName(reinterpret_cast<char*>(mon->nickname), mon->species);
    for (int i = 0; i < 4; ++i) {
        mon->pp[i] = Move_GetMaxPP(mon->moves[i], 0);
    }
    mon->hp = mon->maxHp;
}

void Team_FromCompact(MonRecord* team, const uint8_t* row) {
    const int count = std::min<int>(row[4], kTeamSize);
    for (int i = 0; i < kTeamSize; ++i) {
        if (i < count) {
            Mon_FromCompact(&team[i], row + MON_TEMPLATE_ROW_MEMBERS_AT + i * MON_TEMPLATE_SIZE);
        } else {
            // An unused slot is marked by species 0 alone; its other fields keep their previous
            // contents.
            team[i].species = 0;
        }
    }
}

void Species_TouchAllNames(void) {
    for (int32_t species = 1; species <= 256; ++species) {
        Species_GetName(species);
    }
}

} // extern "C"
