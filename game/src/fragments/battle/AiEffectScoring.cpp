// What a move does besides damage, as the computer values it: a scorer per effect run in every
// simulated turn for the deciding side's move, and the adjustment of each candidate by its move's
// effect after the valuation. Every weight is a tuning byte times a byte of the decider's profile.
//
// Sections: helpers; the stat scorers; the scorer table; the adjustments.

#include "AiInternal.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdlib>

using namespace Game::Battle;
using namespace Game::Battle::Ai;

namespace {

// ---- helpers ----

std::int64_t P(std::int32_t n) {
    // The decider's own profile is read whichever side is being scored. The 64-bit result makes
    // products such as e * T(4) * P(12) 64-bit arithmetic as well.
    return Profile(Own(), n);
}
std::int64_t T(std::int32_t n) {
    return Tuning(n);
}

// Scores accumulate over several calls in one turn, while the chance is overwritten, so the last
// call decides what effectChance holds. With flag false the amount still counts, but this call
// does not mark the turn as scored.
void Score(AiTurn& t, std::int32_t s, std::int32_t chance, std::int64_t add, bool flag = true) {
    t.effectChance[s] = static_cast<std::uint8_t>(chance);
    t.effectScores[s] = static_cast<std::int32_t>(t.effectScores[s] + add);
    if (flag) {
        t.effectFlags |= AI_EFFECT_SCORED;
    }
}

std::int32_t ItemEffect(const AiBattler& b) {
    return Item_GetEffect(b.item);
}

// Effectiveness 0 against the battler's pair of types means the move's type cannot touch it.
// Condition bit 13.3 changes that lookup; it is the same bit that effect 113 requires to be clear
// before it scores.
bool Powerless(std::int32_t move, const AiBattler& b) {
    return Type_GetEffectiveness(Move_GetType(move), b.types[0], b.types[1], CondBit(b, 13, 3) ? 1 : 0) == 0;
}

// Either a side-wide bit or the battler's own condition bit is enough. The status scorers leave
// the score, chance and flag alone when this holds. The side-wide bit is the one effect 124 tests
// on the user's side.
bool Guarded(std::int32_t o) {
    return (Header(o, 3) & 0x04) != 0 || CondBit(View(o), 16, 4);
}

// One member with hp left and a masked status bit is enough; fainted members are ignored. The size
// is capped so that the loop stays within BATTLE_ROSTER_MEMBERS.
bool RosterHasStatus(std::int32_t side, std::uint8_t mask) {
    const std::int32_t size = std::min<std::int32_t>(ViewSide(side).rosterSize, BATTLE_ROSTER_MEMBERS);
    for (std::int32_t j = 0; j < size; ++j) {
        const MonRecord& mon = SideOf(side).roster[j];
        if (mon.hp != 0 && (mon.status & mask) != 0) {
            return true;
        }
    }
    return false;
}

// A move already set in the simulated turn wins; BattleAi_BestMove is asked only when the slot is
// 0.
std::int32_t ExpectedMoveOf(AiTurn& t, std::int32_t o) {
    return t.moves[o] != 0 ? t.moves[o] : BattleAi_BestMove(o);
}

// The sleep scorer (effects 1 and 33-like rows share the other status shapes below).
void ScoreSleep(AiTurn& t, std::int32_t s, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& a = View(s);
    const AiBattler& b = View(o);
    // An existing status shuts out a new one. The roster check goes further: one living member on
    // the other side with a bit of 0x07 set already removes the value of putting another to sleep.
    if (b.status != 0 || Guarded(o) || ItemEffect(b) == 23 || RosterHasStatus(o, 0x07)) {
        return;
    }
    const std::int64_t q = e * T(4) * P(12) / 255;
    // Moves 171 and 138 each add another full share when the user has them, so the total runs from
    // q to 3q.
    Score(t, s, 255, q + (BattleAi_HasMove(&a, 171) ? q : 0) + (BattleAi_HasMove(&a, 138) ? q : 0));
}

void ScorePoison(AiTurn& t, std::int32_t s, std::int32_t move, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& a = View(s);
    const AiBattler& b = View(o);
    if (b.status != 0 || Guarded(o) || ItemEffect(b) == 20 || BattleAi_HasType(&b, 3) || Powerless(move, b)) {
        return;
    }
    // The product is kept undivided so that g / 255 is one share and g / 510 half a share. With g
    // = 25500 the base is 100, move 92 adds 50, and a move with effect 111 adds 100, for 250 at
    // most.
    const std::int64_t g = e * T(4) * P(13);
    std::int64_t add = g / 255;
    if (move == 92) {
        add += g / 510;
    }
    if (BattleAi_HasMoveWithEffect(&a, 111)) {
        add += g / 255;
    }
    Score(t, s, e, add);
}

void ScoreBurn(AiTurn& t, std::int32_t s, std::int32_t move, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& a = View(s);
    const AiBattler& b = View(o);
    const std::int64_t hi = e * T(4) * P(14) / 255;
    // This has to precede the general status check, which would return first. A target with status
    // bit 5 set makes the move cost a full share, and the penalty is added without setting the
    // scored flag.
    if (StatusBit(b, 5)) {
        Score(t, s, e, -hi, false);
        return;
    }
    // A target that shares the move's type is passed over, as is one the move's type cannot touch.
    if (b.status != 0 || Guarded(o) || ItemEffect(b) == 21 || BattleAi_HasType(&b, Move_GetType(move)) ||
        Powerless(move, b)) {
        return;
    }
    Score(t, s, e, hi + (BattleAi_HasMoveWithEffect(&a, 111) ? hi : 0));
}

void ScoreFreeze(AiTurn& t, std::int32_t s, std::int32_t move, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& b = View(o);
    // Beyond the usual blocks, weather 2 rules this out, and so does a living member of the other
    // side that already has status bit 0x20.
    if (b.status != 0 || Guarded(o) || ItemEffect(b) == 22 || gAiState.weather == 2 ||
        BattleAi_HasType(&b, Move_GetType(move)) || Powerless(move, b) || RosterHasStatus(o, 0x20)) {
        return;
    }
    Score(t, s, e, e * T(4) * P(15) / 255, false);
}

void ScoreParalysis(AiTurn& t, std::int32_t s, std::int32_t move, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& b = View(o);
    // Unlike the burn and freeze scorers, this one does not exclude a target for sharing the
    // move's type; only an effectiveness of 0 counts.
    if (b.status != 0 || Guarded(o) || ItemEffect(b) == 24 || Powerless(move, b)) {
        return;
    }
    Score(t, s, e, e * T(4) * P(16) / 255);
}

void ScoreFlinch(AiTurn& t, std::int32_t s, std::int32_t e) {
    const AiBattler& b = View(1 - s);
    // A flinch is worth something only if the target has yet to act, hence the turn order test.
    // Mask 0x27 joins the sleep bits 0x07 and bit 0x20, since such a target would mostly not be
    // acting anyway.
    if (CondBit(b, 16, 4) || (b.status & 0x27) != 0 || BattleAi_MovesFirst(&t) == 0) {
        return;
    }
    Score(t, s, e, e * T(16) * P(17) / 255);
}

void ScoreConfusion(AiTurn& t, std::int32_t s, std::int32_t e) {
    const std::int32_t o = 1 - s;
    const AiBattler& a = View(s);
    const AiBattler& b = View(o);
    // The two guard tests match Guarded, but an ordinary status does not block here: b.status is
    // not consulted, only condition bit 15.7.
    if (ItemEffect(b) == 25 || CondBit(b, 15, 7) || CondBit(b, 16, 4) || (Header(o, 3) & 0x04) != 0) {
        return;
    }
    const std::int64_t v = e * T(28) * P(18) / 255;
    Score(t, s, e, v + (BattleAi_HasMoveWithEffect(&a, 111) ? v : 0));
}

// The trapping rows, from their value on.
void ScoreTrap(AiTurn& t, std::int32_t s) {
    const AiBattler& b = View(1 - s);
    const std::int64_t a = T(20) * P(45);
    // The prediction weight scales the base up: weight 0 gives a, 64 gives 1.5a and 128 gives 2a.
    // A target with condition bit 13.4 set and counter 23 still above 1 adds one more a.
    std::int64_t add = a + a * gAiPrediction.weight / 128;
    if (CondBit(b, 13, 4) && Cond(b, 23) > 1) {
        add += a;
    }
    Score(t, s, 255, add);
}

std::int64_t HalfStep(std::int32_t stage) {
    // Stage 7 is neutral, so stages 9 and 10 give 1, 11 and 12 give 2, and 13 gives 3. The guard
    // matters for lowered stages: without it, stage 5 would give -1.
    return stage < 9 ? 0 : (stage - 7) / 2;
}

// Whether stage k of the user's side is worth more: its attack or special attack while it has a
// strongest move of that kind, its defences while the opponent has one.
bool StageMatters(std::int32_t user, std::int32_t k) {
    switch (k) {
    case 0:
        return BattleAi_StrongestMove(user, 0) != 0;
    case 1:
        return BattleAi_StrongestMove(1 - user, 0) != 0;
    case 3:
        return BattleAi_StrongestMove(user, 1) != 0;
    case 4:
        return BattleAi_StrongestMove(1 - user, 1) != 0;
    default:
        // Speed, index 2, is handled by the callers, which compare the two speeds. The stages
        // above 4 earn no extra.
        return false;
    }
}

void ScoreWeather(AiTurn& t, std::int32_t s, std::int64_t q, bool ownMove, bool foeMove, bool helper) {
    std::int64_t add = 0;
    if (ownMove) {
        add += q;
    }
    if (foeMove) {
        add += q;
    }
    if (helper) {
        add += q;
    }
    // Half a share is granted even when none of the three conditions holds. With q = 100 the
    // result is 50, 150, 250 or 350.
    Score(t, s, 255, add + q / 2);
}

} // namespace

extern "C" {

// ---- What a side has ----

uint8_t BattleAi_StrongestMove(int32_t side, int32_t special) {
    const std::int32_t s = side & 1;
    // The decider's own moves come from the battler itself, the other side's from the view, where
    // a slot may hold AI_MOVE_NOT_SEEN.
    const std::uint8_t* moves = s == Own() ? BattlerOf(s).moves : View(s).moves;
    std::uint8_t best = 0;
    // Starting at 1 means moves of power 0 or 1 are never chosen, and a side without a stronger
    // move of the wanted kind returns 0. On equal power the earlier slot stays.
    std::int32_t power = 1;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::uint8_t m = moves[k];
        // The comparison skips a physical move when special is nonzero and a non-physical one when
        // it is zero.
        if (m == 0 || m == AI_MOVE_NOT_SEEN || (Move_IsPhysical(m) != 0) == (special != 0)) {
            continue;
        }
        if (Move_GetPower(m) > power) {
            power = Move_GetPower(m);
            best = m;
        }
    }
    return best;
}

int32_t BattleAi_CountResisting(int32_t side, int32_t type) {
    const AiBattler& b = View(side);
    std::int32_t count = 0;
    for (const std::uint8_t m : b.moves) {
        if (m == 0 || m == AI_MOVE_NOT_SEEN) {
            continue;
        }
        const std::int32_t mt = Move_GetType(m);
        // A matchup of 10 is neutral, so below 10 the move's type would resist the given attacking
        // type. Types the battler already has are left out because changing to them gains nothing.
        if (mt != 19 && BattleAi_HasType(&b, mt) == 0 && Type_GetMatchup(type, mt) < 10) {
            ++count;
        }
    }
    return count;
}

int32_t BattleAi_CountStatused(int32_t side) {
    const std::int32_t size = PartySize(side);
    std::int32_t count = 0;
    for (std::int32_t j = 0; j < size; ++j) {
        const MonRecord& mon = SideOf(side).roster[j];
        if (mon.hp != 0 && mon.status != 0) {
            ++count;
        }
    }
    return count;
}

// ---- The stat scorers ----

void BattleAi_ScoreRaiseStat(AiTurn* turn, int32_t side, int32_t move, int32_t e, int32_t k, int32_t n) {
    AiTurn& t = *turn;
    const std::int32_t s = side & 1;
    const AiBattler& a = View(s);
    const AiBattler& b = View(1 - s);
    // This bonus for having move 205 comes before the ceiling check, so it counts even when the
    // stat can rise no further.
    if (move == 111 && !CondBit(a, 14, 0) && BattleAi_HasMove(&a, 205)) {
        Score(t, s, e, P(11) * e * T(0) / 255, false);
    }
    const std::int32_t stage = a.stages[k];
    // Stages end at 13 and stats at 999, and a raise at either limit is worth nothing. Only
    // indices 0 to 4 have a stat value, so k <= 4 must be tested before stats[k] is read.
    if (stage > 12 || (k <= 4 && a.stats[k] > 998)) {
        return;
    }
    const std::int32_t room = 13 - stage;
    // Value grows with the room left as well as the stages gained. At stage 7 a raise of 2 gives 6
    // * 2 = 12; at stage 12 the same raise is cut to 1 * 1 = 1. The largest product, 13 * 13 =
    // 169, fits the mask.
    const std::int64_t m = P(23 + k) * e * T(8 + k) * ((room * std::min(n, room)) & 0xFF);
    Score(t, s, e, m / 255, false);
    if (k == 2) {
        if (b.stats[BATTLE_STAT_SPEED] < a.stats[BATTLE_STAT_SPEED]) {
            // Being faster already resets the side's whole running score, including what earlier
            // raises in the same turn added. The addition for move 226 below still lands on top.
            t.effectScores[s] = 0;
        }
    } else if (StageMatters(s, k)) {
        Score(t, s, e, m / 510, false);
    }
    // Passing the raise on needs a second able member; then it is worth another full share.
    if (BattleAi_HasMove(&a, 226) && SideOf(s).membersAble > 1) {
        Score(t, s, e, m / 255, false);
    }
    // The Score calls above pass false and the flag is set once here, so returning at the ceiling
    // leaves it untouched.
    t.effectFlags |= AI_EFFECT_SCORED;
}

void BattleAi_ScoreLowerStat(AiTurn* turn, int32_t side, int32_t move, int32_t e, int32_t k, int32_t n) {
    AiTurn& t = *turn;
    const std::int32_t s = side & 1;
    const AiBattler& a = View(s);
    const AiBattler& b = View(1 - s);
    // The side argument is the move's user; the stage examined belongs to its opponent, while the
    // score is credited to the user.
    const std::int32_t stage = b.stages[k];
    // These limits mirror those of the raise: stage 1 and a stat of 1 are the floor.
    if (CondBit(b, 16, 1) || CondBit(b, 16, 4) || stage < 2 || (k <= 4 && b.stats[k] < 2)) {
        return;
    }
    // Only damaging moves are stopped by a type they cannot affect; moves of power 0 skip the type
    // test.
    if (Move_GetPower(move) != 0 && Powerless(move, b)) {
        return;
    }
    const std::int32_t room = stage - 1;
    // The same room rule as for raises, measured down to stage 1: stage 7 lowered by 1 gives 6 * 1
    // = 6. Tuning bytes are shared with raises through T(8 + k), but the profile bytes start at 30
    // instead of 23.
    const std::int64_t f = e * T(8 + k) * P(30 + k) * ((room * std::min(n, room)) & 0xFF);
    std::int64_t g = f / 255;
    // One and a half shares, used when the stage matters to the target: its attacks if it has a
    // strongest move of that kind, its defences if the user has one.
    const std::int64_t h = g + f / 510;
    if (k == 2) {
        if (b.stats[BATTLE_STAT_SPEED] < a.stats[BATTLE_STAT_SPEED]) {
            // Only this call's value is dropped; earlier additions stay, and the chance and flag
            // are still recorded.
            g = 0;
        }
    } else if (StageMatters(1 - s, k)) {
        g = h;
    }
    Score(t, s, e, g);
}

// ---- The scorer table ----

void BattleAi_ScoreEffect(AiTurn* turn, int32_t side) {
    AiTurn& t = *turn;
    const std::int32_t s = side & 1;
    const std::int32_t move = t.moves[s];
    // An empty move slot scores nothing, and a call for the other side does nothing either.
    if (move == 0 || s != Own()) {
        return;
    }
    const std::int32_t o = 1 - s;
    const AiBattler& a = View(s);
    const AiBattler& b = View(o);
    const std::int32_t effect = Move_GetEffect(move);
    const std::int32_t chance = Move_GetEffectChance(move);
    // The move is a parameter because some effects score as a fixed move number.
    // BattleAi_ScoreRaiseStat uses it only to recognise move 111.
    const auto raise = [&](std::int32_t e, std::int32_t k, std::int32_t n, std::int32_t m) {
        BattleAi_ScoreRaiseStat(&t, s, m, e, k, n);
    };
    const auto lower = [&](std::int32_t e, std::int32_t k, std::int32_t n) {
        BattleAi_ScoreLowerStat(&t, s, move, e, k, n);
    };
    const bool rests = BattleAi_HasMoveWithEffect(&a, 111) != 0;
    switch (effect) {
    case 1:
        ScoreSleep(t, s, 255);
        break;
    case 2:
    case 77:
        ScorePoison(t, s, move, chance);
        break;
    case 33:
    case 66:
        ScorePoison(t, s, move, 255);
        break;
    case 4:
    case 108:
    case 125:
        ScoreBurn(t, s, move, chance);
        break;
    case 5:
        ScoreFreeze(t, s, move, chance);
        break;
    case 6:
    case 152:
        ScoreParalysis(t, s, move, chance);
        break;
    case 67:
        ScoreParalysis(t, s, move, 255);
        break;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16:
        // Consecutive effect numbers map onto stage indices, so effect 12 raises index 2, speed.
        // The rows from 18, 50, 58 and 68 work the same way, with their own step size or chance.
        raise(255, effect - 10, 1, move);
        break;
    case 145:
    case 156:
        raise(255, 1, 1, move);
        break;
    case 18: case 19: case 20: case 21: case 22: case 23: case 24:
        lower(255, effect - 18, 1);
        break;
    case 25:
        for (std::int32_t k = 0; k < 7; ++k) {
            // Both battlers are taken back to stage 7. A raised stage counts as a lowering by the
            // opponent, a lowered one as a raise for its owner, so both sides' scores can change.
            // Stage 9 is scored as lowered by 2, stage 4 as raised by 3.
            for (std::int32_t x = 0; x < 2; ++x) {
                const std::int32_t stage = View(x).stages[k];
                if (stage > 7) {
                    BattleAi_ScoreLowerStat(&t, 1 - x, 114, 255, k, stage - 7);
                } else if (stage < 7) {
                    BattleAi_ScoreRaiseStat(&t, x, 114, 255, k, 7 - stage);
                }
            }
        }
        // The calls above may have written only the other side's chance, or none, so the user's is
        // set explicitly.
        t.effectChance[s] = 255;
        break;
    case 27:
        if ((Header(s, 3) & 0x04) == 0 && ItemEffect(a) != 25) {
            Score(t, s, 255, T(28) * P(18), false);
        }
        break;
    case 28:
        if (Header(o, 2) >= 2) {
            // The gain is the raised stages the target would lose. Stages 11 and 9 give 2 + 1 = 3
            // times the weight.
            Score(t, s, 255, T(20) * P(63) * (HalfStep(b.stages[0]) + HalfStep(b.stages[3])));
        }
        break;
    case 30: {
        const std::int32_t expected = ExpectedMoveOf(t, o);
        bool other = false;
        for (const std::uint8_t m : a.moves) {
            if (m != 0 && m != AI_MOVE_NOT_SEEN && Move_GetType(m) != 19 && BattleAi_HasType(&a, Move_GetType(m)) == 0) {
                other = true;
            }
        }
        // Without a move of a type the user lacks there is nothing to change to. The score then
        // scales with how many known moves would give a type resisting the expected move.
        if (other) {
            Score(t, s, 255, T(20) * P(48) * BattleAi_CountResisting(s, Move_GetType(expected)));
        }
        break;
    }
    case 31:
    case 146:
        ScoreFlinch(t, s, chance);
        break;
    case 141:
        ScoreFlinch(t, s, 255);
        break;
    case 32: case 132: case 133: case 134:
        if (a.hp < a.maxHp) {
            const std::int64_t v = T(40) * P(61);
            // Healing counts for a quarter in a turn flagged as a switch.
            Score(t, s, 255, (t.flags & AI_TURN_SWITCH) != 0 ? v >> 2 : v);
        }
        break;
    case 35:
        if ((Header(s, 3) & 0x08) == 0) {
            Score(t, s, 255, T(20) * P(37));
        }
        break;
    case 36: {
        // About a third of the chance goes to each of the three statuses: 255 becomes 85 and 51
        // becomes 17. Move 161 stands for the user's move in the type checks.
        const std::int32_t e = chance * 171 / 512;
        ScoreBurn(t, s, 161, e);
        ScoreFreeze(t, s, 161, e);
        ScoreParalysis(t, s, 161, e);
        break;
    }
    case 42:
        if (Cond(b, 27) == 0 && !CondBit(b, 16, 4)) {
            ScoreTrap(t, s);
        }
        break;
    case 106:
        // A target known to have a move with effect 127 could still leave, so holding it there is
        // not scored.
        if (!CondBit(a, 17, 7) && Header(o, 2) >= 2 && BattleAi_HasMoveWithEffect(&b, 127) == 0) {
            ScoreTrap(t, s);
        }
        break;
    case 46:
        if (!CondBit(a, 16, 1)) {
            Score(t, s, 255, T(20) * P(38));
        }
        break;
    case 47:
        if (!CondBit(a, 16, 2)) {
            Score(t, s, 255, T(20) * P(39));
        }
        break;
    case 49:
        ScoreConfusion(t, s, 255);
        break;
    case 76:
        ScoreConfusion(t, s, chance);
        break;
    case 118:
        // The confusion is scored only while the target's stage 0 is below its ceiling of 13.
        if (b.stages[0] <= 12) {
            ScoreConfusion(t, s, chance);
        }
        break;
    case 50: case 51: case 52: case 53: case 54: case 55: case 56:
        raise(255, effect - 50, 2, move);
        break;
    case 57:
        if (!CondBit(b, 17, 3)) {
            // Adding 0 leaves the score unchanged, but records the chance and marks the effect as
            // scored. Effects 79 and 98 do the same.
            Score(t, s, 255, 0);
        }
        break;
    case 58: case 59: case 60: case 61: case 62: case 63: case 64:
        lower(255, effect - 58, 2);
        break;
    case 65:
        if ((Header(s, 3) & 0x10) == 0) {
            Score(t, s, 255, T(20) * P(40));
        }
        break;
    case 68: case 69: case 70: case 71: case 72: case 73: case 74:
        lower(chance, effect - 68, 1);
        break;
    case 79:
        // Hp must be strictly above a quarter of the maximum, rounded down: with maxHp 103, 26
        // passes and 25 does not.
        if (!CondBit(a, 16, 4) && a.maxHp / 4 < a.hp) {
            Score(t, s, 255, 0);
        }
        break;
    case 82:
        if (b.lastMove != 0 && b.lastMove != 165 && BattleAi_HasMove(&a, b.lastMove) == 0) {
            Score(t, s, 255, T(20) * P(62));
        }
        break;
    case 83:
        Score(t, s, 255, T(20) * P(47));
        break;
    case 84:
        if (!CondBit(b, 16, 4) && !CondBit(b, 16, 7) && BattleAi_HasType(&b, 22) == 0) {
            Score(t, s, 255, T(28) * P(19) * (rests ? 2 : 1));
        }
        break;
    case 86:
        if (b.lastMove != 0 && b.lastMove != 165 && Cond(b, 21) == 0) {
            Score(t, s, 255, T(20) * P(41));
        }
        break;
    case 90: {
        const std::uint8_t m = b.copy39;
        if (m != 0 && m != 119 && m != 165 && m != 227 && !CondBit(b, 17, 4)) {
            Score(t, s, 255, T(28) * P(20));
        }
        break;
    }
    case 93: {
        const std::int32_t type = b.lastMove != 0 ? Move_GetType(b.lastMove) : 19;
        // Above 10 means the opponent's last move hits the user harder than neutral. Type 19 also
        // serves as the value when there is no last move.
        if (b.lastMove != 0 && type != 19 && BattleAi_HasType(&a, type) == 0 &&
            Type_GetEffectiveness(type, a.types[0], a.types[1], 0) > 10) {
            Score(t, s, 255, T(20) * P(49));
        }
        break;
    }
    case 94:
        if (!CondBit(b, 16, 4) && !CondBit(b, 17, 5)) {
            Score(t, s, 255, T(20) * P(50));
        }
        break;
    case 97:
        if (Asleep(a)) {
            Score(t, s, 255, T(20) * P(54));
        }
        break;
    case 98:
        if (Header(s, 2) > 1) {
            Score(t, s, 255, 0);
        }
        break;
    case 100:
        if (b.lastMove != 0 && b.lastMove != 165) {
            Score(t, s, 255, T(36) * P(51));
        }
        break;
    case 102:
        if (RosterHasStatus(s, 0xFF) || CondBit(a, 15, 7)) {
            Score(t, s, 255, T(20) * P(52) * BattleAi_CountStatused(s));
        }
        break;
    case 105:
        if (a.item == 0 && b.item != 0 && Item_IsMail(b.item) == 0) {
            Score(t, s, 255, T(20) * P(53));
        }
        break;
    case 107:
        if (!CondBit(b, 16, 4) && Asleep(b) && !CondBit(b, 13, 0)) {
            // The earlier score is cleared, so this value replaces it instead of adding to it.
            t.effectScores[s] = 0;
            Score(t, s, 255, T(20) * P(22));
        }
        break;
    case 109:
        if (BattleAi_HasType(&a, 8) != 0) {
            if (!CondBit(b, 13, 1) && !CondBit(b, 16, 4)) {
                t.effectScores[s] = 0;
                Score(t, s, 255, T(20) * P(22));
            }
        } else {
            raise(255, 0, 1, 174);
            raise(255, 1, 1, 174);
            // Passing the opponent as the user makes the lowering fall on this side's own speed,
            // and its value is credited to the opponent's entry.
            BattleAi_ScoreLowerStat(&t, o, 174, 255, 2, 1);
        }
        break;
    case 111: {
        // Each step of counter 25 halves the chance: 0 gives 255, 1 gives 127, 2 gives 63, and
        // from 8 on it is 0. The chance is already part of v, so v / 255 is one share.
        const std::int32_t c = Cond(a, 25) >= 8 ? 0 : 255 >> Cond(a, 25);
        const std::int64_t v = c * T(20) * P(55);
        std::int64_t add = 0;
        if (CondBit(b, 15, 4)) {
            add += v / 255;
        }
        if (StatusBit(b, 3) || StatusBit(b, 4)) {
            add += v / 510;
            // This full share depends on the status test around it, so condition bit 17.0 alone
            // adds nothing.
            if (CondBit(b, 17, 0)) {
                add += v / 255;
            }
        }
        if (CondBit(b, 13, 0) || CondBit(b, 13, 1)) {
            add += v / 255;
        }
        if (CondBit(b, 13, 4)) {
            add += v / 255;
        }
        Score(t, s, c, add);
        break;
    }
    case 112:
        if ((Header(o, 3) & 0x01) == 0) {
            Score(t, s, 255, T(20) * P(56));
        }
        break;
    case 113:
        if (!CondBit(b, 13, 3)) {
            // One point each for the target's raised stage 6 and the user's lowered stage 5, and
            // two more if the target has type 8 and the user has no move of a type above 1. The
            // total is at most 4; at 0 nothing is scored.
            std::int64_t v = (b.stages[6] > 7 ? 1 : 0) + (a.stages[5] < 7 ? 1 : 0);
            bool typed = false;
            for (const std::uint8_t m : a.moves) {
                typed = typed || (m != 0 && Move_GetType(m) > 1);
            }
            if (BattleAi_HasType(&b, 8) != 0 && !typed) {
                v += 2;
            }
            if (v != 0) {
                Score(t, s, 255, T(20) * v * P(57));
            }
        }
        break;
    case 114:
        if (!CondBit(b, 13, 4) && SideOf(s).membersAble > 1) {
            const std::int64_t d = T(20) * P(58);
            // A Header value of exactly 1 for the opponent makes the base four times as large; a
            // move with effect 111 adds one more d, so the range is d to 5d.
            Score(t, s, 255, (Header(o, 2) == 1 ? 4 * d : d) + (rests ? d : 0));
        }
        break;
    case 115:
        if (gAiState.weather != 3) {
            const std::int64_t q = T(32) * P(44);
            const auto sandproof = [](const AiBattler& x) {
                return BattleAi_HasType(&x, 5) || BattleAi_HasType(&x, 4) || BattleAi_HasType(&x, 9);
            };
            // The user's resistance counts for it and the opponent's against it, so this may be
            // negative. With q = 100 the final score lies between -50 and 250.
            std::int64_t add = (sandproof(a) ? q : 0) - (sandproof(b) ? q : 0) + (rests ? q : 0);
            Score(t, s, 255, add + q / 2);
        }
        break;
    case 116: {
        const std::int32_t c = Cond(a, 25) >= 8 ? 0 : 255 >> Cond(a, 25);
        std::int64_t add = 0;
        // The ratio asks for at least an eighth of the maximum hp: 25 of 200 gives 6 and passes,
        // 24 gives 5 and fails. The maxHp test comes first to avoid dividing by zero.
        if (BattleAi_HasMoveWithEffect(&a, 99) != 0 && a.maxHp != 0 && a.hp * 48 / a.maxHp >= 6) {
            add = c * P(55) * T(20) / 255;
        }
        Score(t, s, c, add);
        break;
    }
    case 120: {
        const std::int32_t ga = Species_GetGender(a.species, a.dvWord);
        const std::int32_t gb = Species_GetGender(b.species, b.dvWord);
        if (!CondBit(b, 13, 7) && ga != 0 && gb != 0 && ga != gb) {
            Score(t, s, 255, T(28) * P(21));
        }
        break;
    }
    case 124:
        if ((Header(s, 3) & 0x04) == 0) {
            Score(t, s, 255, (BattleAi_HasMoveWithEffect(&a, 27) ? T(0) * P(11) : 0) + T(20) * P(59));
        }
        break;
    case 127:
        if (Header(s, 2) >= 2) {
            const std::int64_t q = T(20) * P(46) / 4;
            std::int64_t add = 0;
            // The raised stages count only while the simulated side still has the same member in
            // play as the actual battle; each one gives a quarter share.
            if (ViewSide(s).inPlay == SideOf(s).inPlay) {
                for (const std::uint8_t stage : a.stages) {
                    if (stage > 7) {
                        add += q;
                    }
                }
            }
            Score(t, s, 255, add);
        }
        break;
    case 129:
        // A fixed 128 takes the place of a profile byte here. It is multiplied by how many of the
        // three conditions hold, from 0 to 3.
        Score(t, s, 255,
              T(20) * 128 *
                  ((BattlerOf(s).bindingTurns != 0 ? 1 : 0) + (CondBit(a, 16, 7) ? 1 : 0) + (Header(s, 3) & 1)));
        break;
    case 136:
        if (gAiState.weather != 1) {
            ScoreWeather(t, s, T(32) * P(43), BattleAi_HasTypedMove(&a, 21) != 0,
                         Move_GetType(ExpectedMoveOf(t, o)) == 20, BattleAi_HasMove(&a, 87) != 0);
        }
        break;
    case 137:
        if (gAiState.weather != 2) {
            // The mirror of effect 136: types 20 and 21 trade places, and the helper is move 76
            // instead of 87.
            ScoreWeather(t, s, T(32) * P(42), BattleAi_HasTypedMove(&a, 20) != 0,
                         Move_GetType(ExpectedMoveOf(t, o)) == 21, BattleAi_HasMove(&a, 76) != 0);
        }
        break;
    case 138:
        raise(chance, 1, 2, move);
        break;
    case 139:
        raise(chance, 0, 2, move);
        break;
    case 140:
        // Each of the five raises is scored separately and added up, except that the speed step
        // may reset the score on the way.
        for (std::int32_t k = 0; k < 5; ++k) {
            raise(chance, k, 1, move);
        }
        break;
    case 142:
        if (2 * a.hp >= a.maxHp && a.stages[0] <= 12 && a.stats[BATTLE_STAT_ATTACK] <= 998) {
            // Asking for 13 stages means taking whatever room is left: from stage 7 this gives 6 *
            // 6 = 36.
            raise(255, 0, 13, 187);
        }
        break;
    case 143: {
        bool lower7 = false;
        bool higher7 = false;
        for (std::int32_t k = 0; k < 7; ++k) {
            lower7 = lower7 || a.stages[k] < 7;
            higher7 = higher7 || b.stages[k] > 7;
        }
        if (lower7 || higher7) {
            for (std::int32_t k = 0; k < 7; ++k) {
                // Only stages where the user is behind are scored; those where it is ahead cost
                // nothing. Own stage 6 against 9 counts as a raise of 3.
                if (View(s).stages[k] < View(o).stages[k]) {
                    raise(255, k, View(o).stages[k] - View(s).stages[k], 244);
                }
            }
        }
        break;
    }
    case 148:
        if (Cond(a, 26) == 0) {
            Score(t, s, 255, T(36) * P(60));
        }
        break;
    default:
        break;
    }
}

// ---- The adjustments ----

void BattleAi_AdjustForEffect(AiCandidate* candidate) {
    AiCandidate& c = *candidate;
    const std::int32_t s = Own();
    const std::int32_t move = c.turns[0].moves[s];
    const std::int32_t effect = Move_GetEffect(move);
    const AiBattler& b = View(Other());
    const BattleSide& side = SideOf(s);
    // Candidates lie in groups of four by roster slot, so member 2 starts at index 8. Clamping the
    // slot keeps the group within the last roster member's.
    const std::int32_t base = 4 * std::min<std::int32_t>(side.inPlay, BATTLE_ROSTER_MEMBERS - 1);
    const std::int64_t v = c.expectedValue;
    const std::int64_t magnitude = std::llabs(v);
    // Entry s of knockOut is the decider's chance to knock out and entry 1 - s the opponent's, so
    // this is the risk of being knocked out when choosing this candidate.
    const std::int32_t own = c.knockOut[1 - s];
    std::int32_t atHand = 0;
    for (std::int32_t k = 0; k < 4; ++k) {
        const AiCandidate& m = gAiCandidates[base + k];
        if ((m.flags & AI_CANDIDATE_VALID) != 0 && (m.flags & AI_CANDIDATE_SWITCH) == 0) {
            atHand = std::max<std::int32_t>(atHand, static_cast<std::uint8_t>(m.knockOut[s]));
        }
    }
    const auto discount = [&](std::int32_t chance) {
        if (chance != 0) {
            // The discount is assigned, not added, and a chance of 0 leaves the adjustment as it
            // was. With magnitude 1000, chance 41 gives -(1000 * 51) / 255 = -200, and from 128 on
            // the whole 1000 goes. Using the magnitude keeps it a penalty even for a negative
            // value.
            c.effectAdjustment =
                static_cast<std::int32_t>(chance >= 128 ? -magnitude : -(magnitude * (chance + 10)) / 255);
        }
    };
    const auto ownRisk = [&] { discount(own); };
    const auto knockOutAtHand = [&] { discount(atHand); };
    const auto setUpAgainstBlocks = [&] {
        if ((Profile(s, 2) & 1) != 0) {
            return;
        }
        for (const std::int32_t e : {17, 94, 25, 113}) {
            if (BattleAi_HasMoveWithEffect(&b, e) != 0) {
                // Each of the four effects found among the opponent's known moves takes the
                // expected value off once more, so two of them subtract 2v.
                c.effectAdjustment = static_cast<std::int32_t>(c.effectAdjustment - v);
            }
        }
    };
    switch (effect) {
    case 2: case 18: case 19: case 20: case 21: case 22: case 24: case 33: case 36: case 42: case 58:
    case 59: case 60: case 61: case 62: case 64: case 66: case 68: case 69: case 70: case 71: case 72:
    case 74: case 77: case 90: case 94: case 100: case 101: case 106: case 115: case 136: case 137: case 156:
        // The order matters because the second discount overwrites the first: a knock-out at hand
        // decides whenever its chance is not 0, and otherwise the user's own risk stands.
        ownRisk();
        knockOutAtHand();
        break;
    case 5: case 6: case 31: case 49: case 67: case 76: case 111: case 113:
        knockOutAtHand();
        break;
    case 4:
        ownRisk();
        knockOutAtHand();
        if (StatusBit(b, 5) && c.knockOut[s] <= 177) {
            c.flags |= AI_CANDIDATE_NO_EFFECT;
        }
        break;
    case 10: case 11: case 12: case 13: case 14: case 15: case 26: case 30: case 46: case 47: case 50:
    case 51: case 52: case 53: case 54: case 55: case 81: case 82: case 84: case 109: case 129: case 138:
    case 139: case 140: case 142: case 145:
        ownRisk();
        break;
    case 16:
    case 56:
        setUpAgainstBlocks();
        break;
    case 23:
    case 63:
    case 73:
        knockOutAtHand();
        setUpAgainstBlocks();
        break;
    case 25:
        // If the opponent's stage 0 or 3 has reached 10, resetting stages is not discounted for
        // risk. With another able member to turn to, its stages 4, 1 and 6 must be below 10 too
        // for the discount to apply.
        if (b.stages[0] < 10 && b.stages[3] < 10 &&
            (side.membersAble <= 1 || (b.stages[4] <= 9 && b.stages[1] < 10 && b.stages[6] < 10))) {
            ownRisk();
        }
        break;
    case 97: {
        if (side.battler.moves[0] == 0) {
            break;
        }
        std::int64_t sum = 0;
        std::int32_t count = 0;
        // The slots are taken as filled from the front: the first empty one ends the loop.
        for (std::int32_t k = 0; k < 4 && side.battler.moves[k] != 0; ++k) {
            const std::int32_t m = side.battler.moves[k];
            const std::int32_t e = Move_GetEffect(m);
            if (e == 26 || e == 39 || e == 75 || e == 145 || e == 151 || e == 155 || m == 214 ||
                m == side.battler.disabledMove) {
                continue;
            }
            sum += static_cast<std::int64_t>(gAiCandidates[base + k].spareExchange) +
                   gAiCandidates[base + k].spareExpectedValue;
            ++count;
        }
        // The average is needed only from two moves up, and with none counted the sum is already
        // 0, so there is no division by zero. A negative result becomes 1.
        if (count >= 2) {
            sum /= count;
        }
        if (sum < 0) {
            sum = 1;
        }
        c.effectAdjustment = static_cast<std::int32_t>(c.effectAdjustment + sum);
        break;
    }
    case 114: {
        std::int32_t best = 0;
        for (std::int32_t k = 0; k < 4; ++k) {
            const AiCandidate& m = gAiCandidates[base + k];
            // Damage is capped at the target's remaining hp, so overkill does not inflate the
            // ratio. A best ratio above 83 takes the candidate's expected value off.
            best = std::max(best, BattleAi_Ratio(std::min<std::int32_t>(m.expectedDamage[0], b.hp), b.maxHp));
        }
        if (best > 83) {
            c.effectAdjustment = static_cast<std::int32_t>(c.effectAdjustment - v);
        }
        break;
    }
    case 116:
        knockOutAtHand();
        if (own != 0) {
            // The greater the user's own risk, the more this gains, on top of the discount just
            // made: risk 64 with v = 200 adds 100. With no risk, the branch below replaces the
            // discount and cancels v.
            c.effectAdjustment = static_cast<std::int32_t>(c.effectAdjustment + own * v / 128);
        } else {
            c.effectAdjustment = static_cast<std::int32_t>(-v);
        }
        break;
    case 120: {
        ownRisk();
        knockOutAtHand();
        // The lowest starting values let a missing group lose the comparison: with no valid switch
        // the test below fails, and a lone valid switch wins it.
        std::int64_t bestSwitch = INT64_MIN;
        std::int64_t bestMove = INT64_MIN;
        for (const AiCandidate& other : gAiCandidates) {
            if (&other == &c || (other.flags & AI_CANDIDATE_VALID) == 0) {
                continue;
            }
            const std::int64_t total =
                static_cast<std::int64_t>(other.standing) + other.expectedValue + other.exchange;
            std::int64_t& best = (other.flags & AI_CANDIDATE_SWITCH) != 0 ? bestSwitch : bestMove;
            best = std::max(best, total);
        }
        if (bestSwitch > bestMove) {
            c.effectAdjustment = static_cast<std::int32_t>(c.effectAdjustment - v);
        }
        break;
    }
    default:
        break;
    }
}

} // extern "C"
