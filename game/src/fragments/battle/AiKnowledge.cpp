// What each side's opponent has seen of it: set up at battle start, refreshed before each decision,
// and written by the rules as moves are used, hits reveal stats and members come in.

#include "game/fragments/battle/AiKnowledge.h"

#include "MoveInternal.h"

#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <cstdint>
#include <cstring>

using namespace Game::Battle;

// Keeps one record per side, indexed by the side being watched, so gAiKnowledge[side] is what the
// other side knows about it. BattleAi_InitKnowledge fills every member with guesses, the Note
// functions replace them with facts during battle, and BattleAi_RefreshKnowledge derives the
// in-play stats from them. Moves are held twice, per member and for the member in play, and a
// send-out copies the first into the second. Most outside reads and writes of a member go through
// BattleAi_KnownMember, which checks the indexes.
AiKnowledge gAiKnowledge[2] = {};

namespace {

constexpr std::uint8_t kKnownAtOnce = AI_KNOWN_ALL_MOVES | AI_KNOWN_RETURNS_PHYSICAL | AI_KNOWN_RETURNS_SPECIAL |
                                      AI_KNOWN_EFFECT_98;
// Bit 7 of the observer's profile byte 1: it knows every move of the other roster from the start.
constexpr std::uint8_t kProfileKnowsMoves = 0x80;

bool KnownSide(std::int32_t side) {
    return side == 0 || side == 1;
}

bool KnownIndex(std::int32_t member) {
    return member >= 0 && member < AI_KNOWN_MEMBERS;
}

// Falls back to member 0 when the index is out of range, so the result can always index the
// members array.
std::int32_t InPlayMember(std::int32_t side) {
    const std::int32_t member = SideOf(side).inPlay;
    return KnownIndex(member) ? member : 0;
}

// Effects whose damage says nothing about which move the member prefers against its foe.
bool RemembersEffect(std::int32_t effect) {
    switch (effect) {
    case 3: case 7: case 8: case 26: case 38: case 89: case 144: case 148: case 154:
        return false;
    default:
        return true;
    }
}

} // namespace

extern "C" {

// Judges what is known by the profile of the other side, the observer. Flags are only added, so
// the record must be zeroed before a battle, while moves, item and stats are overwritten.
void BattleAi_InitKnownMember(int32_t side, int32_t member) {
    AiKnownMember* known = BattleAi_KnownMember(side, member);
    if (known == nullptr) {
        return;
    }
    const MonRecord& mon = SideOf(side).roster[member];
    const std::uint8_t* profile = SideOf(1 - side).profile;
    // Species 202 has all its moves and replies known whatever the observer's profile says, so it
    // is tested first.
    if (mon.species == 202) {
        std::memcpy(known->moves, mon.moves, sizeof known->moves);
        known->flags |= kKnownAtOnce;
    } else if ((profile[1] & kProfileKnowsMoves) != 0) {
        known->flags |= AI_KNOWN_ALL_MOVES;
        std::memcpy(known->moves, mon.moves, sizeof known->moves);
    } else {
        std::memset(known->moves, AI_MOVE_NOT_SEEN, sizeof known->moves);
    }
    std::memset(known->lastMoveAgainst, 0, sizeof known->lastMoveAgainst);
    // An empty hand is known from the start. A held item is only marked as unseen until
    // BattleAi_RefreshKnowledge shows it.
    known->item = mon.heldItem != 0 ? AI_ITEM_NOT_SEEN : 0;
    known->happiness = AI_HAPPINESS_ESTIMATE;
    // Profile byte 4 says how much stat experience the observer assumes: 255 none.
    const auto statExperience = static_cast<std::uint16_t>((255 - profile[4]) * 256);
    static constexpr std::int32_t kKinds[5] = {1, 2, 3, 4, 5};
    for (std::int32_t i = 0; i < 5; ++i) {
        // Speed is the real value from the start. The other four are calculated from the member's
        // real level and dvWord but the assumed experience. The kind passed is one above the
        // stat's index here.
        known->stats[i] = i == BATTLE_STAT_SPEED
                              ? mon.stats[BATTLE_STAT_SPEED]
                              : Mon_CalcStat(kKinds[i], mon.species, statExperience, mon.level, mon.dvWord);
    }
}

void BattleAi_InitKnowledgeSide(int32_t side) {
    if (!KnownSide(side)) {
        return;
    }
    AiKnowledge& k = gAiKnowledge[side];
    k.initialised = 1;
    // Cut to the size of the members array, so a longer roster can't write past it.
    const std::int32_t count = SideOf(side).rosterCount < AI_KNOWN_MEMBERS ? SideOf(side).rosterCount : AI_KNOWN_MEMBERS;
    for (std::int32_t m = 0; m < count; ++m) {
        BattleAi_InitKnownMember(side, m);
    }
    // Comes after the loop because it copies the moves that the loop has just set.
    BattleAi_NoteSendOut(side);
}

// Both rosters and both profiles must be filled in first, since each side's records are built from
// its own roster and the other side's profile.
void BattleAi_InitKnowledge(void) {
    // The member records only gain bits here, so every battle starts them from zero.
    std::memset(gAiKnowledge, 0, sizeof gAiKnowledge);
    BattleAi_InitKnowledgeSide(0);
    BattleAi_InitKnowledgeSide(1);
}

void BattleAi_RefreshKnowledge(int32_t side) {
    if (!KnownSide(side)) {
        return;
    }
    AiKnowledge& k = gAiKnowledge[side];
    const std::int32_t member = InPlayMember(side);
    const AiKnownMember& known = k.members[member];
    const Battler& b = BattlerOf(side);
    for (std::int32_t i = 0; i < 5; ++i) {
        // Scales from the member's unstaged stat each time, so repeated refreshes don't pile up.
        // The status cuts below must follow, because this line overwrites the result: a scaled
        // speed of 120 becomes 30 when paralysed.
        Battle_ScaleByStage(&k.inPlayStats[i], known.stats[i], b.statStages[i]);
    }
    const std::uint8_t status = MonOf(side).status;
    if ((status & STATUS_PARALYSED) != 0) {
        k.inPlayStats[BATTLE_STAT_SPEED] /= 4;
    }
    if ((status & STATUS_BURNED) != 0) {
        k.inPlayStats[BATTLE_STAT_ATTACK] /= 2;
    }
    // Both members in play show what they hold.
    k.members[member].item = MonOf(side).heldItem;
    // The other side's item is updated too, so refreshing one side is enough to show both.
    gAiKnowledge[1 - side].members[InPlayMember(1 - side)].item = MonOf(1 - side).heldItem;
}

void BattleAi_RefreshBothKnowledge(void) {
    BattleAi_RefreshKnowledge(0);
    BattleAi_RefreshKnowledge(1);
}

void BattleAi_NoteMoveUsed(int32_t side, int32_t slot) {
    if (!KnownSide(side) || slot < 0 || slot >= 4) {
        return;
    }
    const std::uint8_t move = BattlerOf(side).moves[slot];
    const std::int32_t member = InPlayMember(side);
    AiKnowledge& k = gAiKnowledge[side];
    AiKnownMember& known = k.members[member];
    // The member's record outlasts a switch, while the in-play copy is replaced at the next
    // send-out, so both are written.
    known.moves[slot] = move;
    k.inPlayMoves[slot] = move;
    const std::int32_t effect = Move_GetEffect(move);
    // These flags are what BattleAi_AvoidsReflected reads later: one use of effect 89 or 144 is
    // enough for the opponent to expect that reply from this member.
    if (effect == 89) {
        known.flags |= AI_KNOWN_RETURNS_PHYSICAL;
    } else if (effect == 98) {
        known.flags |= AI_KNOWN_EFFECT_98;
    } else if (effect == 144) {
        known.flags |= AI_KNOWN_RETURNS_SPECIAL;
    }
    // Only moves with power are remembered, stored by the foe's member in play. BattleAi_BestMove
    // tries that move first when the two meet again.
    if (Move_GetPower(move) != 0 && RemembersEffect(effect)) {
        BattleAi_RememberMove(side, member, InPlayMember(1 - side), move);
    }
}

void BattleAi_RememberMove(int32_t side, int32_t member, int32_t opposingMember, int32_t move) {
    if (AiKnownMember* known = BattleAi_KnownMember(side, member); known != nullptr && KnownIndex(opposingMember)) {
        // A later move replaces the earlier one. 0 means none has been stored.
        known->lastMoveAgainst[opposingMember] = static_cast<std::uint8_t>(move);
    }
}

void BattleAi_NoteStat(int32_t side, int32_t member, int32_t kind) {
    AiKnownMember* known = BattleAi_KnownMember(side, member);
    if (known != nullptr && kind >= 0 && kind < 5) {
        // Swaps the estimate for the real stat. The in-play stats keep the old value until the
        // next BattleAi_RefreshKnowledge.
        known->stats[kind] = SideOf(side).roster[member].stats[kind];
    }
}

// The side's inPlay must already name the new member, or the old member's moves are copied.
void BattleAi_NoteSendOut(int32_t side) {
    if (KnownSide(side)) {
        AiKnowledge& k = gAiKnowledge[side];
        std::memcpy(k.inPlayMoves, k.members[InPlayMember(side)].moves, sizeof k.inPlayMoves);
    }
}

void BattleAi_NoteSendOutAgain(int32_t side) {
    BattleAi_NoteSendOut(side);
}

void BattleAi_SetMemberFlags(int32_t side, int32_t member, uint8_t mask) {
    if (AiKnownMember* known = BattleAi_KnownMember(side, member)) {
        known->flags |= mask;
    }
}

void BattleAi_ClearMemberFlags(int32_t side, int32_t member, uint8_t mask) {
    if (AiKnownMember* known = BattleAi_KnownMember(side, member)) {
        known->flags &= static_cast<std::uint8_t>(~mask);
    }
}

int32_t BattleAi_MemberHasFlag(int32_t side, int32_t member, uint8_t mask) {
    const AiKnownMember* known = BattleAi_KnownMember(side, member);
    // Any one bit of the mask is enough. A mask of two flags doesn't ask for both.
    return known != nullptr && (known->flags & mask) != 0 ? 1 : 0;
}

void BattleAi_SetSideFlags(int32_t side, uint8_t mask) {
    if (KnownSide(side)) {
        gAiKnowledge[side].sideFlags |= mask;
    }
}

void BattleAi_ClearSideFlags(int32_t side, uint8_t mask) {
    if (KnownSide(side)) {
        gAiKnowledge[side].sideFlags &= static_cast<std::uint8_t>(~mask);
    }
}

int32_t BattleAi_SideHasFlag(int32_t side, uint8_t mask) {
    return KnownSide(side) && (gAiKnowledge[side].sideFlags & mask) != 0 ? 1 : 0;
}

// Returns a pointer into the global record, so writes through it last, and null for a bad side or
// member, which callers must test.
AiKnownMember* BattleAi_KnownMember(int32_t side, int32_t member) {
    return KnownSide(side) && KnownIndex(member) ? &gAiKnowledge[side].members[member] : nullptr;
}

// 0 covers both a bad index and no move stored yet, so BattleAi_BestMove needs only one test.
uint8_t BattleAi_RememberedMove(int32_t side, int32_t member, int32_t opposingMember) {
    const AiKnownMember* known = BattleAi_KnownMember(side, member);
    return known != nullptr && KnownIndex(opposingMember) ? known->lastMoveAgainst[opposingMember] : 0;
}

AiKnowledge* BattleAi_GetKnowledge(void) {
    return gAiKnowledge;
}

AiKnowledge* BattleAi_GetSideKnowledge(int32_t side) {
    return KnownSide(side) ? &gAiKnowledge[side] : nullptr;
}

// Never null for a valid side, because InPlayMember falls back to member 0.
AiKnownMember* BattleAi_GetInPlayKnowledge(int32_t side) {
    return KnownSide(side) ? &gAiKnowledge[side].members[InPlayMember(side)] : nullptr;
}

} // extern "C"
