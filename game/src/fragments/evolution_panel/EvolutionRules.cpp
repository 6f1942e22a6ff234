// The evolution rules: the item kinds' targets, evolving by level, friendship and stats, by
// exchange, and the level-up move walk with its edition bits.

#include "game/fragments/evolution_panel/EvolutionPanel.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/save/CreatureTables.h"

#include <cstdint>

namespace {

// Answers what a creature evolves into and which moves its level brings, without changing the
// record. The evolution queries return a species number and the move walk a move number, with 0
// for none. Item and exchange rules are fixed table lookups, while level-ups walk lists of
// three-byte entries fetched by species. Game ids and the clock hour come through sCartlink,
// except that Evo_CheckLevel asks LabLib_IsGen1Cartridge. Learnset_FirstMove has to run before
// Learnset_NextMove, because it sets the cursor that the walk carries on from.
struct Pair {
    std::uint8_t from;
    std::uint8_t to;
};

// One table per item kind, since a species can have several targets: 133 becomes 136, 135 or 134
// by kind, and 44 becomes 45 or 182.
constexpr Pair kKind2[] = {{30, 31}, {33, 34}, {35, 36}, {39, 40}};
constexpr Pair kKind3[] = {{37, 38}, {58, 59}, {133, 136}};
constexpr Pair kKind4[] = {{25, 26}, {133, 135}};
constexpr Pair kKind5[] = {{61, 62}, {90, 91}, {120, 121}, {133, 134}};
constexpr Pair kKind6[] = {{44, 45}, {70, 71}, {102, 103}};
constexpr Pair kKind7[] = {{44, 182}, {191, 192}};

// Exchanged: these always evolve.
constexpr Pair kTradeAlways[] = {{64, 65}, {67, 68}, {75, 76}, {93, 94}};
struct HeldTrade {
    std::uint8_t from;
    std::uint8_t item;
    std::uint8_t to;
};
// Only from a cartridge of the later generation, holding the item.
constexpr HeldTrade kTradeHeld[] = {{61, 82, 186},   {79, 82, 199},   {95, 143, 208},
                                    {117, 151, 230}, {123, 143, 212}, {137, 172, 233}};

// The first matching row wins. A result of 0 can stand for no match because no row has 0 as its
// target.
template <std::size_t N>
int32_t Lookup(const Pair (&table)[N], int32_t species) {
    for (const Pair& p : table) {
        if (p.from == species) {
            return p.to;
        }
    }
    return 0;
}

int32_t ReadHour(int32_t port, std::uint8_t* hour) {
    std::uint16_t day = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    return Cartlink_ReadClock(port, &day, hour, &minutes, &seconds);
}

constexpr EvoCartlink kCartlink{Cartlink_GetGameId, ReadHour};
EvoCartlink sCartlink = kCartlink;

bool Gen1Port(int32_t port) {
    return LabLib_IsGen1GameId(static_cast<std::uint32_t>(sCartlink.getGameId(port)));
}

// The friendship evolution that the hour of the Lab cartridge's clock picks.
int32_t ClockTarget() {
    std::uint8_t hour = 0;
    // A clock that cannot be read counts as day, so the answer never rests on an unset hour.
    if (sCartlink.readHour(gLabCartridgeCard.port, &hour) != 0) {
        return EVO_DAY_TARGET;
    }
    // Both ends count as day: hours 4 and 17 give the day target, 3 and 18 the night target.
    return hour >= 4 && hour <= 17 ? EVO_DAY_TARGET : EVO_NIGHT_TARGET;
}

} // namespace

extern "C" {

int32_t Evo_ItemTargetKind2(int32_t species) {
    return Lookup(kKind2, species);
}

int32_t Evo_ItemTargetKind3(int32_t species) {
    return Lookup(kKind3, species);
}

int32_t Evo_ItemTargetKind4(int32_t species) {
    return Lookup(kKind4, species);
}

int32_t Evo_ItemTargetKind5(int32_t species) {
    return Lookup(kKind5, species);
}

int32_t Evo_ItemTargetKind6(int32_t species) {
    return Lookup(kKind6, species);
}

int32_t Evo_ItemTargetKind7(int32_t species) {
    return Lookup(kKind7, species);
}

int32_t Evo_CheckLevel(const MonRecord* mon, int32_t readClock) {
    const std::uint8_t* list = Species_GetEvolutions(mon->species);
    if (list == nullptr || mon->heldItem == EVO_STOP_ITEM) {
        return 0;
    }
    const bool gen1 = LabLib_IsGen1Cartridge() != 0;
    const std::uint16_t attack = mon->stats[0];
    const std::uint16_t defence = mon->stats[1];
    // Entries are method, parameter, target. List order decides, as the first entry that holds
    // ends the walk.
    for (const std::uint8_t* e = list; e[0] != EVO_METHOD_END; e += 3) {
        const std::uint8_t method = e[0];
        const std::uint8_t parameter = e[1];
        const std::uint8_t target = e[2];
        bool match = false;
        switch (method) {
        case EVO_METHOD_LEVEL:
            match = mon->level >= parameter;
            break;
        case EVO_METHOD_FRIENDSHIP:
            if (!gen1 && mon->friendship >= EVO_FRIENDSHIP) {
                // With parameter 1, or when the caller passes readClock 0, the entry's own target
                // stands. Otherwise the hour picks the target and the entry's target is ignored.
                return parameter == 1 || readClock == 0 ? target : ClockTarget();
            }
            break;
        case EVO_METHOD_ATTACK_HIGHER:
            match = !gen1 && mon->level >= parameter && attack > defence;
            break;
        case EVO_METHOD_ATTACK_LOWER:
            match = !gen1 && mon->level >= parameter && attack < defence;
            break;
        case EVO_METHOD_ATTACK_EQUAL:
            match = !gen1 && mon->level >= parameter && attack == defence;
            break;
        default:
            break;
        }
        if (match) {
            return target;
        }
    }
    return 0;
}

int32_t Evo_CheckTrade(const MonRecord* mon, int32_t port) {
    if (Mon_GetEggStage(mon) != 0 || mon->heldItem == EVO_STOP_ITEM) {
        return 0;
    }
    // Looked up before the generation test, so 64 becomes 65 from a cartridge of either
    // generation. The held-item rows come after it: 95 holding item 143 becomes 208.
    if (const int32_t always = Lookup(kTradeAlways, mon->species)) {
        return always;
    }
    if (Gen1Port(port)) {
        return 0;
    }
    for (const HeldTrade& t : kTradeHeld) {
        if (t.from == mon->species && t.item == mon->heldItem) {
            return t.to;
        }
    }
    return 0;
}

uint8_t Learnset_EditionBit(int32_t gameId) {
    if (gameId >= 1 && gameId <= 3) {
        return 0x01;
    }
    if (gameId == 4) {
        return 0x02;
    }
    if (gameId == 5 || gameId == 6) {
        return 0x04;
    }
    // Ids outside 1 to 6, including 0 and negative ones, end up here.
    return 0x08;
}

int32_t Learnset_FirstMove(const uint8_t** cursor, const MonRecord* mon, int32_t port) {
    *cursor = Species_GetLevelUpMoves(mon->species);
    return Learnset_NextMove(cursor, mon, port);
}

int32_t Learnset_NextMove(const uint8_t** cursor, const MonRecord* mon, int32_t port) {
    const std::uint8_t* e = *cursor;
    if (e == nullptr) {
        return 0;
    }
    const std::uint8_t edition = Learnset_EditionBit(sCartlink.getGameId(port));
    // Relies on entries sorted by rising level. At level 16 with entries at 13, 16, 16 and 20, the
    // first call skips 13 and returns the first 16, the next returns the second, and the third
    // stops at 20 with 0. Moves already known or of another edition are passed over.
    for (; e[0] != 0 && e[0] <= mon->level; e += 3) {
        if (e[0] == mon->level && Mon_HasMove(mon, e[1]) == 0 && (e[2] & edition) != 0) {
            *cursor = e + 3;
            return e[1];
        }
    }
    *cursor = e;
    return 0;
}

// The struct is copied, so the caller's need not outlive the call. Null brings back the real
// cartridge functions.
void Evo_SetCartlinkForTests(const EvoCartlink* cartlink) {
    sCartlink = cartlink != nullptr ? *cartlink : kCartlink;
}

} // extern "C"
