// Stat stages: the stats in effect, stage changes with their result codes, the predicates, the
// stage resets and the commands that reset every stage or trade stats.
//
// Index: 1. stats in effect / 2. stage changes / 3. predicates and names / 4. commands

#include "game/fragments/battle/StatStages.h"

#include "MoveInternal.h"

#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/graphics/Messages.h"

#include <cstdint>

using namespace Game::Battle;

namespace {

// Stats below this index have a value in stats and sentOutStats. Accuracy and evasion have only a
// stage, so code that accepts either kind tests against this bound before it touches stats.
constexpr std::int32_t kValueStats = 5;
constexpr std::int32_t kMinStage = 1;
constexpr std::int32_t kMaxStage = 13;
constexpr std::uint16_t kMaxStat = 999;

// value x a / b of a stage's row, kept within 1..999; a stage outside 1..13 leaves the value.
std::uint16_t StageScaled(std::uint16_t value, std::int32_t stage, bool inverse) {
    if (stage < kMinStage || stage > kMaxStage) {
        return value;
    }
    // A row is two bytes, and the first row belongs to stage 1, so stage 7 starts at offset 12.
    const std::uint8_t* row = gBattleStageRatios + 2 * (stage - 1);
    // The inverse swaps the two bytes of the row, so one table serves both scaling and unscaling.
    const std::uint32_t numerator = inverse ? row[1] : row[0];
    const std::uint32_t denominator = inverse ? row[0] : row[1];
    // A zero denominator gives 0 in place of a division by zero, and the next line turns that into
    // 1.
    const std::uint16_t q =
        denominator != 0 ? static_cast<std::uint16_t>(numerator * value / denominator) : std::uint16_t{0};
    // Integer division can reach 0: a value of 3 with a row of 1 and 4 gives 0 and comes out as 1.
    return q == 0 ? 1 : q > kMaxStat ? kMaxStat : q;
}

// Three runs of seven effect numbers. The guard is tested only for these, so a drop that comes
// from a move with another effect passes it.
bool IsStatLoweringEffect(std::int32_t effect) {
    return (effect >= 18 && effect <= 24) || (effect >= 58 && effect <= 64) || (effect >= 68 && effect <= 74);
}

bool HasStatGuard(std::int32_t side) {
    return (BattlerOf(side).flags14 & BATTLER_14_STAT_GUARD) != 0;
}

// The common end of a stage change: the new stage and the stat in effect.
void ApplyStageChange(std::int32_t side, std::int32_t stat, std::int32_t amount, std::int32_t direction) {
    Battler& b = BattlerOf(side);
    // Direction 0 raises and any other value lowers; amount is a positive count both ways.
    std::int32_t stage = b.statStages[stat] + (direction == 0 ? amount : -amount);
    // Two stages down from 2 give 0, which is kept at 1. The callers have already refused a
    // battler at its limit, so a change that gets here moves at least one stage.
    stage = stage > kMaxStage ? kMaxStage : stage < kMinStage ? kMinStage : stage;
    b.statStages[stat] = static_cast<std::uint8_t>(stage);
    if (stat < kValueStats) {
        Battle_RecalcOneStat(side, stat);
    } else if (stat == BATTLE_STAT_EVASION && direction == 0 && Ctx().move == 107) {
        // The same mark that Battle_RaiseOwnStat sets. The move number is written out in both
        // places and has to stay the same in both.
        b.evasionRaise = 1;
    }
    Ctx().stageResult = BATTLE_STAGE_CHANGED;
}

// Whether the stage (and for a value stat its stat in effect) has room to move that way.
bool AtLimit(std::int32_t side, std::int32_t stat, std::int32_t direction) {
    const Battler& b = BattlerOf(side);
    if (direction != 0) {
        // A value of 1 blocks a drop even if the stage has room, as 999 blocks a raise.
        return b.statStages[stat] <= kMinStage || (stat < kValueStats && b.stats[stat] <= 1);
    }
    return b.statStages[stat] >= kMaxStage || (stat < kValueStats && b.stats[stat] >= kMaxStat);
}

// Raises the attacker's own value stat by one stage, as the stat trade does.
void RaiseOwn(std::int32_t stat) {
    MoveContext& c = Ctx();
    const Battler& b = BattlerOf(c.attacker);
    // One stage packs as zero in the upper bits, so the code is the stat alone.
    c.stageChange = static_cast<std::uint8_t>(stat);
    if (c.missed != 0 || c.secondaryBlocked != 0) {
        c.stageResult = BATTLE_STAGE_BLOCKED;
        c.missed = 1;
        return;
    }
    if (b.statStages[stat] > 12 || b.stats[stat] > 998) {
        c.stageResult = BATTLE_STAGE_AT_LIMIT;
        // The next call would see this and report a block, so a caller that raises several stats
        // must clear missed in between.
        c.missed = 1;
        return;
    }
    ApplyStageChange(c.attacker, stat, 1, 0);
}

// For value stats only, since it reads stats without testing the index.
bool CanRise(const Battler& b, std::int32_t stat) {
    return b.statStages[stat] <= 12 && b.stats[stat] < kMaxStat;
}

// The stat name of the last change, then the message.
void SayStatChange(std::int32_t side, std::int32_t message) {
    if ((Ctx().stageChange & 0x08) == 0) {
        Battle_SetStatNameArg(Ctx().stageChange & 0x07);
    }
    Say(side, message);
}

} // namespace

extern "C" {

// ---- 1. stats in effect ----

void Battle_ScaleByStage(uint16_t* out, uint16_t value, int32_t stage) {
    // Stage 0 leaves the output untouched. Other stages outside 1..13 still write the value,
    // unscaled.
    if (stage != 0) {
        *out = StageScaled(value, stage, false);
    }
}

// Rounding is not undone: with a row of 1 and 2, a value of 5 scales to 2 and comes back as 4.
void Battle_UnscaleByStage(uint16_t* out, uint16_t value, int32_t stage) {
    if (stage != 0) {
        *out = StageScaled(value, stage, true);
    }
}

void Battle_RecalcStats(Battler* battler, uint8_t status) {
    // The values are rebuilt from sentOutStats and not from the current stats, so with stages in
    // 1..13 a repeated call does not apply the cuts below twice.
    for (std::int32_t i = 0; i < kValueStats; ++i) {
        Battle_ScaleByStage(&battler->stats[i], battler->sentOutStats[i], battler->statStages[i]);
    }
    // The cuts must follow the loop, which would overwrite them. A paralysed speed of 100 becomes
    // 25 and a burned attack of 100 becomes 50.
    if ((status & STATUS_PARALYSED) != 0) {
        battler->stats[BATTLE_STAT_SPEED] >>= 2;
    }
    if ((status & STATUS_BURNED) != 0) {
        battler->stats[BATTLE_STAT_ATTACK] >>= 1;
    }
}

void Battle_RecalcSideStats(int32_t side) {
    Battle_RecalcStats(gBattle.battlers[side], MonOf(side).status);
}

void Battle_RecalcOneStat(int32_t side, int32_t stat) {
    // Accuracy and evasion have no value to recalculate, so a call for them does nothing.
    if (stat < 0 || stat >= kValueStats) {
        return;
    }
    Battler& b = BattlerOf(side);
    Battle_ScaleByStage(&b.stats[stat], b.sentOutStats[stat], b.statStages[stat]);
}

// Changes the stages only. The stats in effect stay as they were until a recalculation, which the
// caller has to make.
void Battle_ResetStages(int32_t side) {
    for (std::uint8_t& stage : BattlerOf(side).statStages) {
        stage = 7;
    }
}

// ---- 2. stage changes ----

void Battle_ChangeStage(int32_t side, int32_t stat, int32_t amount, int32_t direction) {
    MoveContext& c = Ctx();
    c.stageChange = static_cast<std::uint8_t>(stat + (amount - 1) * 16);
    // The first test that matches picks the code: a missed move counts as blocked even if the stat
    // is also at its limit, and the guard outranks the limit.
    std::uint8_t result = BATTLE_STAGE_CHANGED;
    if (c.missed != 0 || c.secondaryBlocked != 0) {
        result = BATTLE_STAGE_BLOCKED;
    } else if (direction != 0 && (HasSubstitute(side) || IsSemiInvulnerable(side))) {
        // A substitute or an out-of-reach state stops drops only; a raise passes this test.
        result = BATTLE_STAGE_BLOCKED;
    } else if (direction != 0 && IsStatLoweringEffect(c.effect) && HasStatGuard(side)) {
        result = BATTLE_STAGE_GUARDED;
    } else if (AtLimit(side, stat, direction)) {
        result = BATTLE_STAGE_AT_LIMIT;
    }
    if (result != BATTLE_STAGE_CHANGED) {
        c.stageResult = result;
        // Sets missed on each kind of refusal, so a caller that changes several stats in a row has
        // to clear it between them.
        c.missed = 1;
        return;
    }
    ApplyStageChange(side, stat, amount, direction);
}

// Unlike Battle_ChangeStage, this ignores missed, secondaryBlocked, substitutes and out-of-reach
// states, and a refusal leaves missed alone. Only the guard and the limits count.
void Battle_ChangeOwnStage(int32_t side, int32_t stat, int32_t amount, int32_t direction) {
    MoveContext& c = Ctx();
    c.stageChange = static_cast<std::uint8_t>(stat + (amount - 1) * 16);
    if (direction != 0 && IsStatLoweringEffect(c.effect) && HasStatGuard(side)) {
        c.stageResult = BATTLE_STAGE_GUARDED;
    } else if (AtLimit(side, stat, direction)) {
        c.stageResult = BATTLE_STAGE_AT_LIMIT;
    } else {
        ApplyStageChange(side, stat, amount, direction);
    }
}

// ---- 3. predicates and names ----

int32_t Battle_CanChangeStat(int32_t side, int32_t stat, int32_t direction) {
    // Asks the same limits as AtLimit without changing anything: stage 2 can still fall and stage
    // 12 can still rise.
    const Battler& b = BattlerOf(side);
    const bool noValue = stat >= kValueStats;
    if (direction != 0) {
        return b.statStages[stat] >= 2 && (noValue || b.stats[stat] >= 2) ? 1 : 0;
    }
    return b.statStages[stat] <= 12 && (noValue || b.stats[stat] <= 998) ? 1 : 0;
}

int32_t Battle_IsMistBlocking(int32_t side) {
    return IsStatLoweringEffect(Ctx().effect) && HasStatGuard(side) ? 1 : 0;
}

// Covers only the blocking tests of Battle_ChangeStage. The guard and the limits are left out, so
// a result of 1 does not promise that a change will take.
int32_t Battle_MayChangeStat(int32_t side, int32_t direction) {
    const MoveContext& c = Ctx();
    if (c.missed != 0 || c.secondaryBlocked != 0) {
        return 0;
    }
    return direction != 0 && (HasSubstitute(side) || IsSemiInvulnerable(side)) ? 0 : 1;
}

void Battle_SetStatNameArg(int32_t code) {
    // Attack, defence, speed, special attack, special defence, accuracy, evasion, all stats.
    static constexpr std::int32_t kNames[8] = {9, 11, 13, 14, 15, 12, 10, 8};
    // A code outside the table leaves the argument with its earlier name. Code 0 picks message 9
    // and code 7 picks message 8.
    if (code < 0 || code > 7) {
        return;
    }
    Message_SetArgString(kArgStatName, Message_Get(BATTLE_MESSAGE_GROUP, kNames[code]));
}

void Battle_RaiseOwnAttack(void) {
    RaiseOwn(BATTLE_STAT_ATTACK);
}

void Battle_RaiseOwnDefence(void) {
    RaiseOwn(BATTLE_STAT_DEFENCE);
}

void Battle_HexAnimation(void) {
    const MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    if (c.missed != 0) {
        BattleEvent_SetPictureKind(1);
    }
    // Only move 173 varies its kind: 0 when the user sleeps, 2 when it is frozen, otherwise 3.
    const std::int32_t kind = c.move != 173 ? 0 : IsAsleep(a) ? 0 : IsFrozen(a) ? 2 : 3;
    BattleEvent_Begin(a, kind);
    BattleEvent_SetMove(c.move);
    BattleEvent_Mark(0);
    BattleEvent_Next();
}

// ---- 4. commands ----

void MoveCmd_ResetAllStages(void) {
    for (std::int32_t s = 0; s < 2; ++s) {
        Battle_ResetStages(s);
        // The reset touches only stages, so each side is recalculated at once, with the cuts of
        // its status.
        Battle_RecalcSideStats(s);
    }
    SayIn(BattleEvent_Previous(), Attacker(), 104);
}

void MoveCmd_HexOrStatTrade(void) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    const std::int32_t d = c.defender;
    // The attacker's type picks one of two quite different commands: with type 8 it lays the hex
    // at a cost in HP, otherwise it trades speed for attack and defence.
    if (HasType(a, 8)) {
        if (IsSemiInvulnerable(d) || HasSubstitute(d) || (BattlerOf(d).flagsA & BATTLER_A_HEXED) != 0) {
            MoveCmd_NothingHappensTail(a);
            return;
        }
        // The animation closes its event, so BattleEvent_Previous then returns that event, and the
        // HP loss and message are attached to it.
        Battle_HexAnimation();
        BattlerOf(d).flagsA |= BATTLER_A_HEXED;
        BattleEvent* last = BattleEvent_Previous();
        const std::uint16_t lost = Battle_DamageSide(a, Battle_HpFraction(a, 1));
        // Shows the amount that Battle_DamageSide returned, not the fraction that was asked for.
        ChangePartIn(last, a, -static_cast<std::int32_t>(lost), BATTLE_CHANGE_HP);
        BattleLine_Arm(a, 6);
        BattleLine_Arm(d, 5);
        SayIn(last, a, 103);
        // The defender's line is tried only if the attacker's call returned 0.
        if (BattleEvent_TryTrainerLine(last, a, kReactionLineDelay, kReactionLineFrames, 11, 0) == 0) {
            BattleEvent_TryTrainerLine(last, d, kReactionLineDelay, kReactionLineFrames, 11, 0);
        }
        BattleEvent_AddFlagsIn(last, 0x80);
        BattleEvent_SetPictureKind(5);
        HitPose(d);
    } else if (CanRise(BattlerOf(a), BATTLE_STAT_ATTACK) || CanRise(BattlerOf(a), BATTLE_STAT_DEFENCE)) {
        c.missed = 0;
        // The speed drop is not a condition for the raises. If speed cannot fall, its message is
        // skipped and both raises are still tried.
        Battle_ChangeOwnStage(a, BATTLE_STAT_SPEED, 1, 1);
        const bool slowed = c.stageResult == BATTLE_STAGE_CHANGED;
        if (slowed) {
            // The message names the attacker where it usually names the defender.
            SetNickname(kArgDefenderName, a);
            SayStatChange(a, 141);
            // The argument gets the defender's name back at once, so later messages name the right
            // side.
            SetNickname(kArgDefenderName, d);
        }
        // A refused raise sets missed, which would block the next one, so it is cleared before
        // each try.
        c.missed = 0;
        Battle_RaiseOwnAttack();
        if (c.stageResult == BATTLE_STAGE_CHANGED) {
            SayStatChange(a, 143);
        }
        c.missed = 0;
        Battle_RaiseOwnDefence();
        if (c.stageResult == BATTLE_STAGE_CHANGED) {
            SayStatChange(a, 143);
        }
        BattleEvent_SetMove(c.move);
        // The kind tells a full trade from one where the speed did not fall.
        BattleEvent_Begin(a, slowed ? 79 : 65);
    } else {
        BattleEvent_Next();
        // No stage change ran in this branch, so the result and the code are written by hand for
        // whatever reads them later.
        c.stageResult = BATTLE_STAGE_AT_LIMIT;
        c.stageChange = BATTLE_STAT_ALL;
        StatusPose(a);
        Battle_SetStatNameArg(BATTLE_STAT_ALL);
        Say(a, 99);
    }
    BattleEvent_Next();
}

} // extern "C"
