// The trainer lines of computer sides: each side's triggers (a kind, a mode, an argument and the
// message of its trainer bank), set up at the battle's start from its class's defaults and its
// bank's own triggers, armed by the rules during a turn and fired into their events.

#include "game/fragments/battle/BattleMessages.h"

#include "BattleInternal.h"

#include "game/core/Application.h"
#include "game/core/Random.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/save/CreatureTables.h"

#include <algorithm>

using Game::Ask;

namespace {

// A computer side whose value is this has no trainer lines.
constexpr std::uint8_t kComputerWithoutLines = 255;
// Trigger kind 6 with argument 0 matches every argument but these.
constexpr std::int32_t kAnyArgumentKind = 6;
// The bank's messages that carry the class's own triggers in their last icon tag.
constexpr std::int32_t kOwnTriggersFirst = 21;
constexpr std::int32_t kOwnTriggersLast = 24;
// The extra castle trainer's lines for a move of its member's own type (arguments 1..6) fire on a
// coin flip, as every other class's line of that kind does.
constexpr std::uint8_t kExtraTrainerTypeLineMode = BATTLE_LINE_FLIP;

struct DefaultLine {
    std::uint8_t kind;
    std::uint8_t mode;
    std::uint8_t message;
};

constexpr DefaultLine kClassLines[] = {{1, 1, 12}, {2, 1, 13}, {3, 3, 14}, {4, 3, 15},
                                       {5, 4, 16}, {6, 4, 17}, {7, 3, 18}};
constexpr DefaultLine kExtraTrainerLines[] = {{3, 3, 14}, {4, 3, 15}};
constexpr std::uint8_t kExtraTrainerTypeLine = 16;

BattleLineTable& Table(std::int32_t side) {
    return gBattle.lines[side & 1];
}

std::uint32_t KindBit(std::int32_t kind) {
    return kind >= 0 && kind < 32 ? 1u << kind : 0u;
}

bool Matches(const BattleLineEntry& entry, std::int32_t kind, std::int32_t argument) {
    if (entry.argument == argument) {
        return true;
    }
    if (entry.argument != 0) {
        return false;
    }
    return kind != kAnyArgumentKind || (argument != 14 && argument != 15 && argument != 16);
}

// Of two matching entries: a specific argument beats argument 0, then the higher mode, then a coin.
bool Beats(const BattleLineEntry& entry, const BattleLineEntry& best) {
    const bool specific = entry.argument != 0;
    if (specific != (best.argument != 0)) {
        return specific;
    }
    if (entry.mode != best.mode) {
        return entry.mode > best.mode;
    }
    return (Random_Next() & 1) != 0;
}

// The mode decides whether the chosen entry fires, and what it becomes.
bool Fires(BattleLineEntry& entry) {
    switch (entry.mode) {
    case BATTLE_LINE_ALWAYS:
        return true;
    case BATTLE_LINE_ONCE:
        entry.mode = BATTLE_LINE_NEVER;
        return true;
    case BATTLE_LINE_FIRST_THEN_FLIP:
        entry.mode = BATTLE_LINE_FLIP;
        return true;
    case BATTLE_LINE_FLIP:
        return (Random_Next() & 1) != 0;
    default:
        return false;
    }
}

} // namespace

extern "C" {

void BattleLine_Init(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        const BattleSide& side = *gBattle.sides[s];
        if (side.computer == 0) {
            continue;
        }
        Table(s) = BattleLineTable{};
        const std::int32_t trainerClass = side.trainerClass;
        if (Ask(&GameApplication::Enh_IsExtraTrainerCode, 0, trainerClass) != 0) {
            for (const DefaultLine& line : kExtraTrainerLines) {
                BattleLine_AddEntry(s, line.kind, line.mode, 0, line.message);
            }
            for (std::int32_t argument = 1; argument <= 6; ++argument) {
                BattleLine_AddEntry(s, 5, kExtraTrainerTypeLineMode, argument, kExtraTrainerTypeLine);
            }
        } else {
            for (const DefaultLine& line : kClassLines) {
                BattleLine_AddEntry(s, line.kind, line.mode, 0, line.message);
            }
        }
        for (std::int32_t message = kOwnTriggersFirst; message <= kOwnTriggersLast; ++message) {
            const char* text = Message_Get(BATTLE_TRAINER_GROUP_BASE + trainerClass, message);
            if (text == nullptr) {
                continue;
            }
            std::int32_t kind = 0;
            std::int32_t mode = 0;
            std::int32_t argument = 0;
            Text_ScanIconTag(&kind, &mode, &argument, text);
            if (kind != 0) {
                BattleLine_AddEntry(s, kind, mode, argument, message);
            }
        }
    }
}

void BattleLine_Arm(int32_t side, int32_t kind) {
    const BattleSide& s = *gBattle.sides[side & 1];
    if (s.computer == 0 || s.computer == kComputerWithoutLines || s.computerForLines != 0) {
        return;
    }
    BattleLineTable& table = Table(side);
    if ((table.kindsPresent & KindBit(kind)) != 0) {
        table.kindsArmed |= KindBit(kind);
    }
}

int32_t BattleLine_HasKind(int32_t side, int32_t kind) {
    return (Table(side).kindsPresent & KindBit(kind)) != 0 ? 1 : 0;
}

void BattleLine_AddEntry(int32_t side, int32_t kind, int32_t mode, int32_t argument, int32_t message) {
    BattleLineTable& table = Table(side);
    if (table.count >= BATTLE_LINE_ENTRIES) {
        return;
    }
    table.entries[table.count++] = BattleLineEntry{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(mode),
                                                   static_cast<std::uint8_t>(argument),
                                                   static_cast<std::uint8_t>(message)};
    table.kindsPresent |= KindBit(kind);
}

void BattleLine_AddDefaults(int32_t side) {
    for (std::int32_t kind = 1; kind <= 7; ++kind) {
        BattleLine_AddEntry(side, kind, BATTLE_LINE_ALWAYS, 0, 11 + kind);
    }
}

void BattleEvent_TryTrainerLine(BattleEvent* event, int32_t side, int32_t delay, int32_t count, int32_t kind,
                                int32_t argument) {
    if (event == nullptr || (side != 0 && side != 1) || gBattle.sides[side]->computer == 0) {
        return;
    }
    BattleLineTable& table = Table(side);
    if ((table.kindsArmed & KindBit(kind)) == 0) {
        return;
    }
    BattleLineEntry* best = nullptr;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(table.count, BATTLE_LINE_ENTRIES); ++i) {
        BattleLineEntry& entry = table.entries[i];
        if (entry.kind != kind || entry.mode == BATTLE_LINE_NEVER || !Matches(entry, kind, argument)) {
            continue;
        }
        if (best == nullptr || Beats(entry, *best)) {
            best = &entry;
        }
    }
    table.kindsArmed &= ~KindBit(kind);
    if (best == nullptr) {
        return;
    }
    const std::int32_t trainerClass = gBattle.sides[side]->trainerClass;
    const Battler& b = *gBattle.battlers[side];
    if (Ask(&GameApplication::Enh_MentorLineFitsEvent, 1, trainerClass, kind, argument,
            std::int32_t{Move_GetType(b.move)}, std::int32_t{b.types[0]}, std::int32_t{b.types[1]}) == 0 ||
        Ask(&GameApplication::Enh_GetMentorLine, 1, side, trainerClass, std::int32_t{best->message}) == 0) {
        return;
    }
    if (Fires(*best)) {
        BattleEvent_SetLineIn(event, side, delay, count, best->message);
    }
}

} // extern "C"
