#pragma once

// What the move commands share: the two sides' records by side index, the wording of their events
// (a side says a message, poses, change parts) and the outcome steps of the message commands.

#include "game/fragments/battle/BattleMessages.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MoveScript.h"

#include <cstdint>

namespace Game::Battle {

inline MoveContext& Ctx() {
    return gMoveContext;
}
inline BattleSide& SideOf(std::int32_t side) {
    return *gBattle.sides[side];
}
// The members a side brought into the battle, whatever its count byte says beyond the roster.
inline std::int32_t PartySize(std::int32_t side) {
    const std::int32_t count = SideOf(side).memberCount;
    return count < BATTLE_ROSTER_MEMBERS ? count : BATTLE_ROSTER_MEMBERS;
}
inline MonRecord& MonOf(std::int32_t side) {
    return *gBattle.active[side];
}
inline Battler& BattlerOf(std::int32_t side) {
    return *gBattle.battlers[side];
}
inline std::uint8_t& CounterOf(std::int32_t side, std::int32_t offset) {
    return reinterpret_cast<std::uint8_t*>(gBattle.battlers[side])[offset];
}
inline std::int32_t Attacker() {
    return gMoveContext.attacker;
}
inline std::int32_t Defender() {
    return gMoveContext.defender;
}

inline bool IsAsleep(std::int32_t side) {
    return (MonOf(side).status & STATUS_SLEEP_MASK) != 0;
}
inline bool IsFrozen(std::int32_t side) {
    return (MonOf(side).status & STATUS_FROZEN) != 0;
}
inline bool HasSubstitute(std::int32_t side) {
    return (BattlerOf(side).flagsC & BATTLER_C_SUBSTITUTE) != 0;
}
inline bool HasProtect(std::int32_t side) {
    return (BattlerOf(side).flagsA & BATTLER_A_PROTECT) != 0;
}
inline bool IsIdentified(std::int32_t side) {
    return (BattlerOf(side).flagsA & BATTLER_A_IDENTIFIED) != 0;
}
inline bool IsSemiInvulnerable(std::int32_t side) {
    return (BattlerOf(side).flagsB & (BATTLER_B_UNDERGROUND | BATTLER_B_AIRBORNE)) != 0;
}
inline bool HasType(std::int32_t side, std::int32_t type) {
    return BattlerOf(side).types[0] == type || BattlerOf(side).types[1] == type;
}

inline std::uint16_t Min16(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>(a < b ? a : b);
}

// Message argument slots.
enum : std::int32_t {
    kArgAttackerSpecies = 25,
    kArgAttackerName = 26,
    kArgDefenderSpecies = 27,
    kArgDefenderName = 28,
    kArgMoveName = 29,
    kArgDefenderItem = 42,
    kArgStatName = 43,
};

// Trainer lines of the rules' reactions: shown with their event, for a second.
constexpr std::int32_t kReactionLineDelay = 0;
constexpr std::int32_t kReactionLineFrames = 60;

// ---- Event wording ----

// The side says message m in the current event (or the one given).
void Say(std::int32_t side, std::int32_t message);
void SayIn(BattleEvent* event, std::int32_t side, std::int32_t message);
// A shown change of hit points for the side in the current event.
void ChangePart(std::int32_t side, std::int32_t amount, std::int32_t type);
void ChangePartIn(BattleEvent* event, std::int32_t side, std::int32_t amount, std::int32_t type);
// The trainer reactions of the attacker (kind 6) and then of the defender (kind 5) with the
// argument, in the event given.
void TrainerReactionsIn(BattleEvent* event, std::int32_t argument);
// The extra trainer's line on a move that was weak (0) or had no effect (1) against the defender,
// for the side the commentary names, in the current event.
void MentorMoveLine(std::int32_t noEffect);
// Name arguments 25..28 from the side and its opponent.
void SetNames(std::int32_t side);
void SetNickname(std::int32_t slot, std::int32_t side);

// ---- Outcome steps (the current event) ----

// Kind 19 asleep, 18 frozen, else 17.
std::int32_t ReactionKind(std::int32_t side);
void StatusPose(std::int32_t side);
void HitPose(std::int32_t side);
void HeavyHitPose(std::int32_t side);
void DrainPose(std::int32_t side);
void HurtPose(std::int32_t side);
void FaintOrStand(std::int32_t side);
void RecoilPose(std::int32_t side, bool firstFlag, bool secondFlag);
void SelfOrTarget(std::int32_t side);
void SubstituteMark();
void CriticalMessage(std::int32_t side);
void EffectivenessMessage(std::int32_t side);
void SubstituteMessages(std::int32_t side);
void PoseChoice();

} // namespace Game::Battle
