// The stage commands of a move: the attacker's raises, the defender's drops, the messages that
// report them and the special stage commands.
//
// Index: 1. helpers / 2. raises and drops / 3. messages / 4. special commands

#include "game/fragments/battle/StageCommands.h"

#include "MoveInternal.h"

#include "game/core/Application.h"
#include "game/fragments/battle/StatStages.h"

#include <algorithm>
#include <cstring>

using namespace Game::Battle;

namespace {

// ---- 1. helpers ----

constexpr std::int32_t kValueStats = 5;
// A value stat already at 999 refuses a raise even when its stage is still below 13, so both
// limits are tested.
constexpr std::uint16_t kMaxStat = 999;
constexpr std::int32_t kTopStage = 13;
constexpr std::int32_t kEvasionRaiseMove = 107;

// Undoes the packing of stageChange, which holds the stat in the low bits and the amount less one
// from bit 4 up. Two stages of stat 2 are stored as 2 + 16 = 18, and (18 >> 4) + 1 gives 2 again.
std::int32_t Amount() {
    return (Ctx().stageChange >> 4) + 1;
}

// Message argument 43 from the change code (a code with bit 3 names nothing).
void StatName() {
    if ((Ctx().stageChange & 0x08) == 0) {
        Battle_SetStatNameArg(Ctx().stageChange & 0x07);
    }
}

// Any amount other than 1 takes the second message, so a change of three stages would read like
// one of two.
std::int32_t RaiseMessage() {
    return Amount() == 1 ? 143 : 144;
}

std::int32_t DropMessage() {
    return Amount() == 1 ? 141 : 142;
}

// The message and the pose are set before BattleEvent_Next, because they belong to the event that
// it closes.
void PlainFailure(std::int32_t side) {
    Say(side, 181);
    StatusPose(side);
    BattleEvent_Next();
}

bool InList(std::int32_t move, std::initializer_list<std::int32_t> moves) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

} // namespace

extern "C" {

// ---- 2. raises and drops ----

void Battle_RaiseOwnStat(int32_t stat, int32_t amount) {
    MoveContext& c = Ctx();
    const std::int32_t a = c.attacker;
    Battler& b = BattlerOf(a);
    // Written before the checks, because the message for a stat at its limit also takes the stat's
    // name from this code.
    c.stageChange = static_cast<std::uint8_t>(stat + 16 * (amount - 1));
    if (c.missed != 0 || c.secondaryBlocked != 0) {
        c.stageResult = BATTLE_STAGE_BLOCKED;
        // A refusal also marks the move as missed, so later commands that test missed treat it as
        // failed.
        c.missed = 1;
        return;
    }
    // The test on stat comes first because accuracy and evasion have only a stage and no value in
    // stats.
    if (b.statStages[stat] >= kTopStage || (stat < kValueStats && b.stats[stat] >= kMaxStat)) {
        c.stageResult = BATTLE_STAGE_AT_LIMIT;
        c.missed = 1;
        return;
    }
    // Two stages up from 12 give 14, which is cut to 13. That still counts as a change, and the
    // message still speaks of two stages because stageChange keeps the amount asked for.
    std::int32_t stage = std::min(b.statStages[stat] + amount, kTopStage);
    stage = stage == 0 ? 1 : stage;
    b.statStages[stat] = static_cast<std::uint8_t>(stage);
    if (stat < kValueStats) {
        Battle_RecalcOneStat(a, stat);
    } else if (stat == BATTLE_STAT_EVASION && c.move == kEvasionRaiseMove) {
        b.evasionRaise = 1;
    }
    c.stageResult = BATTLE_STAGE_CHANGED;
}

// Builds one command without parameters for each pair of stat and amount. The digit that ends the
// name is the number of stages.
#define RAISE(name, stat, amount)                                                                                      \
    void MoveCmd_Raise##name(void) {                                                                                   \
        Battle_RaiseOwnStat(stat, amount);                                                                             \
    }
RAISE(Attack2, BATTLE_STAT_ATTACK, 2)
RAISE(Defence2, BATTLE_STAT_DEFENCE, 2)
RAISE(Speed1, BATTLE_STAT_SPEED, 1)
RAISE(Speed2, BATTLE_STAT_SPEED, 2)
RAISE(SpecialAttack1, BATTLE_STAT_SPECIAL_ATTACK, 1)
RAISE(SpecialAttack2, BATTLE_STAT_SPECIAL_ATTACK, 2)
RAISE(SpecialDefence1, BATTLE_STAT_SPECIAL_DEFENCE, 1)
RAISE(SpecialDefence2, BATTLE_STAT_SPECIAL_DEFENCE, 2)
RAISE(Accuracy1, BATTLE_STAT_ACCURACY, 1)
RAISE(Accuracy2, BATTLE_STAT_ACCURACY, 2)
RAISE(Evasion1, BATTLE_STAT_EVASION, 1)
RAISE(Evasion2, BATTLE_STAT_EVASION, 2)
#undef RAISE

#define LOWER(name, stat, amount)                                                                                      \
    void MoveCmd_Lower##name(void) {                                                                                   \
        Battle_ChangeStage(Defender(), stat, amount, 1);                                                               \
    }
LOWER(Attack1, BATTLE_STAT_ATTACK, 1)
LOWER(Attack2, BATTLE_STAT_ATTACK, 2)
LOWER(Defence1, BATTLE_STAT_DEFENCE, 1)
LOWER(Defence2, BATTLE_STAT_DEFENCE, 2)
LOWER(Speed1, BATTLE_STAT_SPEED, 1)
LOWER(Speed2, BATTLE_STAT_SPEED, 2)
LOWER(SpecialAttack1, BATTLE_STAT_SPECIAL_ATTACK, 1)
LOWER(SpecialAttack2, BATTLE_STAT_SPECIAL_ATTACK, 2)
LOWER(SpecialDefence1, BATTLE_STAT_SPECIAL_DEFENCE, 1)
LOWER(SpecialDefence2, BATTLE_STAT_SPECIAL_DEFENCE, 2)
LOWER(Accuracy1, BATTLE_STAT_ACCURACY, 1)
LOWER(Accuracy2, BATTLE_STAT_ACCURACY, 2)
LOWER(Evasion1, BATTLE_STAT_EVASION, 1)
LOWER(Evasion2, BATTLE_STAT_EVASION, 2)
#undef LOWER

// ---- 3. messages ----

void MoveCmd_ShowStatRaise(void) {
    // A refused raise is silent here; MoveCmd_ShowStatRaiseFailure speaks for it.
    if (Ctx().stageResult != BATTLE_STAGE_CHANGED) {
        return;
    }
    const std::int32_t a = Attacker();
    // The name has to be in its message argument before Say uses it.
    StatName();
    Say(a, RaiseMessage());
    BattleEvent_Begin(a, 65);
    BattleEvent_Next();
}

void MoveCmd_ShowStatRaiseOrAttach(void) {
    if (Ctx().stageResult != BATTLE_STAGE_CHANGED) {
        return;
    }
    // The listed moves get an event of their own for the raise. For other moves the message joins
    // the event before, and no new event is opened.
    if (InList(Ctx().move, {14, 96, 97, 104, 106, 107, 110, 111, 112, 133, 151, 159})) {
        MoveCmd_ShowStatRaise();
        return;
    }
    // The raise is a side effect of the move of the event already committed.
    BattleEvent* event = BattleEvent_Previous();
    const std::int32_t a = Attacker();
    BattleEvent_SetMessageSideIn(event, a, 0);
    BattleEvent_AddFlagsIn(event, 8);
    StatName();
    SayIn(event, a, RaiseMessage());
}

void MoveCmd_ShowStatRaiseFailure(void) {
    const std::int32_t a = Attacker();
    // Only the two refusals speak. After a raise that took, this does nothing, so it can follow
    // the show command without a second report.
    switch (Ctx().stageResult) {
    case BATTLE_STAGE_AT_LIMIT:
        StatName();
        SayIn(BattleEvent_Previous(), a, 99);
        break;
    case BATTLE_STAGE_BLOCKED:
        MoveCmd_NothingHappensTail(a);
        break;
    default:
        break;
    }
}

void MoveCmd_ShowStatDrop(void) {
    if (Ctx().stageResult != BATTLE_STAGE_CHANGED) {
        return;
    }
    const std::int32_t d = Defender();
    const std::int32_t move = Ctx().move;
    StatName();
    HitPose(d);
    // Three layouts, picked by move number. This one and the last keep the message in the same
    // event as the pose and differ only in the picture kind.
    if (InList(move, {39, 43, 134, 184})) {
        Say(d, DropMessage());
        BattleEvent_SetPictureKind(6);
        BattleEvent_AddFlags(16);
    } else if (InList(move, {45, 81, 103, 108, 178, 204, 230, 28, 148})) {
        // Moves 28 and 148 share the separate drop event of this branch but leave the picture kind
        // as it was.
        if (!InList(move, {28, 148})) {
            BattleEvent_SetPictureKind(5);
        }
        // Splits the report: the pose stays in the event closed here, and the message goes into
        // the next one with kind 66.
        BattleEvent_Next();
        Say(d, DropMessage());
        BattleEvent_Begin(d, 66);
    } else {
        Say(d, DropMessage());
        BattleEvent_AddFlags(16);
        BattleEvent_SetPictureKind(5);
    }
    BattleEvent_Next();
}

void MoveCmd_ShowStatDropSecondary(void) {
    if (Ctx().stageResult != BATTLE_STAGE_CHANGED) {
        return;
    }
    const std::int32_t d = Defender();
    // A drop that comes with a hit needs no pose or picture kind here, and the move number plays
    // no part.
    BattleEvent_Begin(d, 66);
    StatName();
    Say(d, DropMessage());
    BattleEvent_Next();
}

void MoveCmd_ShowStatDropFailure(void) {
    const std::int32_t a = Attacker();
    const std::int32_t d = Defender();
    switch (Ctx().stageResult) {
    case BATTLE_STAGE_GUARDED:
    case BATTLE_STAGE_AT_LIMIT:
        // Both refusals share the pose and the closing step. Only the limit message needs a stat
        // name, so the guard message skips StatName.
        if (Ctx().stageResult == BATTLE_STAGE_GUARDED) {
            Say(a, 48);
        } else {
            StatName();
            Say(a, 100);
        }
        HeavyHitPose(d);
        BattleEvent_Next();
        break;
    case BATTLE_STAGE_BLOCKED:
        MoveCmd_NothingHappensTail(a);
        break;
    default:
        break;
    }
}

// ---- 4. special commands ----

void MoveCmd_MaxAttackForHalfHp(void) {
    const std::int32_t a = Attacker();
    Battler& b = BattlerOf(a);
    MonRecord& m = MonOf(a);
    // The division rounds down. With maxHp 101 the price is 50: a battler on 51 pays and keeps 1,
    // while one on 50 is refused below.
    const std::uint16_t half = static_cast<std::uint16_t>(m.maxHp / 2);
    if (b.statStages[BATTLE_STAT_ATTACK] > 12 || b.stats[BATTLE_STAT_ATTACK] > 998 || m.hp <= half) {
        PlainFailure(a);
        return;
    }
    if (Game::Ask(&GameApplication::Cheats_IsInfiniteHp, 0, a, std::int32_t{half}) == 0) {
        // hp is unsigned, so the comparison keeps the subtraction from wrapping around.
        m.hp = static_cast<std::uint16_t>(m.hp > half ? m.hp - half : 0);
    }
    // The event gets the loss of half whether or not the HP was really taken above.
    ChangePart(a, -static_cast<std::int32_t>(half), BATTLE_CHANGE_HP);
    // Written straight to the top stage without Battle_ChangeStage, so stageResult and stageChange
    // keep their old values and the attack must be recalculated here.
    b.statStages[BATTLE_STAT_ATTACK] = kTopStage;
    Battle_RecalcOneStat(a, BATTLE_STAT_ATTACK);
    Say(a, 57);
    BattleEvent_Begin(a, 65);
    BattleEvent_Next();
}

void MoveCmd_CopyStages(void) {
    const std::int32_t a = Attacker();
    const Battler& d = BattlerOf(Defender());
    // Stage 7 is what Battle_ResetStages sets. If the defender has nothing else, the command
    // fails, even when the attacker's own stages differ.
    if (std::all_of(std::begin(d.statStages), std::end(d.statStages), [](std::uint8_t s) { return s == 7; })) {
        PlainFailure(a);
        return;
    }
    // The whole array is replaced: the attacker takes over lowered stages too and loses its own
    // raises.
    std::memcpy(BattlerOf(a).statStages, d.statStages, sizeof d.statStages);
    // The full recalculation applies the paralysis and burn cuts again to the new values.
    Battle_RecalcStats(&BattlerOf(a), MonOf(a).status);
    SayIn(BattleEvent_Previous(), a, 73);
}

void MoveCmd_RaiseAllStats(void) {
    const std::int32_t a = Attacker();
    bool any = false;
    for (std::int32_t stat = 0; stat < kValueStats; ++stat) {
        // A stat at its limit makes Battle_ChangeStage set missed, which would block the stats
        // after it. Clearing it each time keeps the five tries independent. A set secondaryBlocked
        // still blocks them all, and then nothing is shown.
        Ctx().missed = 0;
        Battle_ChangeStage(a, stat, 1, 0);
        any = any || Ctx().stageResult == BATTLE_STAGE_CHANGED;
    }
    if (!any) {
        return;
    }
    // One message stands for the whole set, so the name is set directly and not taken from
    // stageChange, which holds just the last stat tried.
    Battle_SetStatNameArg(BATTLE_STAT_ALL);
    Say(a, 143);
    BattleEvent_Begin(a, 78);
    BattleEvent_Next();
}

} // extern "C"
