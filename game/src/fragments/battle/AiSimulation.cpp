// The computer's simulated turns: one turn per move candidate (two when the opponent may switch),
// two per switch, played on the view with the estimates; amounts are recorded in the turn, not
// taken off the view's hit points. Then the valuation turns them into knock-out chances, an exchange
// value and an expected-damage value, in single precision as the decision has always weighed them.
//
// Sections: turn records and order; the steps of one side; resolution; the simulations; the
// valuation.

#include "AiInternal.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdlib>

using namespace Game::Battle;
using namespace Game::Battle::Ai;

namespace {

std::int32_t EffectOf(const AiTurn& t, std::int32_t side) {
    return Move_GetEffect(t.moves[side]);
}

bool OneOf(std::int32_t v, std::initializer_list<std::int32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Ranks a move for BattleAi_MovesFirst: a higher class acts earlier, whatever the speeds. Most
// moves fall in class 1, and move 233 drops to 0 by its number, tested after the effects so that a
// listed effect wins.
std::int32_t PriorityClass(std::int32_t move) {
    const std::int32_t effect = Move_GetEffect(move);
    if (effect == 28 || effect == 89 || effect == 144) {
        return 0;
    }
    if (effect == 103) {
        return 2;
    }
    if (effect == 111 || effect == 116) {
        return 3;
    }
    return move == 233 ? 0 : 1;
}

// A member with no knowledge record reads as having no flags, so the callers can test bits without
// a null check.
std::uint8_t KnownFlags(std::int32_t side) {
    const AiKnownMember* known = BattleAi_KnownMember(side, ViewSide(side).inPlay);
    return known != nullptr ? known->flags : 0;
}

// The sum is formed in 64 bits and narrowed once when stored. Nothing resets the amount first, so
// calling a step twice for one turn adds its share twice.
void AddTo(AiTurn& t, std::int32_t kind, std::int32_t side, std::int64_t amount) {
    Amount(t, kind, side) = U16(Amount(t, kind, side) + amount);
}

// The damage goes to the decoy while the other member has one.
void ToDecoy(AiTurn& t, std::int32_t s, std::int32_t d) {
    // The split is all or nothing. A hit of 50 on a decoy with 10 points left is booked whole as
    // decoy damage, with no rest passed to the member; the valuation later caps the amount.
    AddTo(t, View(1 - s).decoyHp != 0 ? AI_DEALT_TO_DECOY : AI_DEALT, s, d);
}

// The shift picks the share of full health: 0 all, 1 half, 2 a quarter. The result never exceeds
// what is missing: with 150 of 200 points, shift 1 offers 100 but gives 50.
std::uint16_t HealRoom(const AiBattler& a, std::int32_t shift) {
    return static_cast<std::uint16_t>(std::min<std::int32_t>(a.maxHp >> shift, a.maxHp - a.hp));
}

// Truncates toward zero after the single-precision product, so 255 scaled by 0.7 gives 178.
// Chained calls lose a fraction at each step, which makes their order and number part of the
// result.
std::int32_t Scale(std::int32_t v, float f) {
    return static_cast<std::int32_t>(v * f);
}

// Party strike: each healthy member of the roster hits with its own image.
void CountPartyStrike(AiTurn& t, std::int32_t s, std::int32_t move, std::int32_t d) {
    // The member in play adds its own estimate here, under the same condition as the others: no
    // status. The strike goes straight to AI_DEALT and ignores a decoy.
    if (View(s).status == 0) {
        AddTo(t, AI_DEALT, s, d);
    }
    // The roster size is capped so that the index stays inside the roster array whatever the view
    // holds.
    const std::int32_t size = std::min<std::int32_t>(ViewSide(s).rosterSize, BATTLE_ROSTER_MEMBERS);
    for (std::int32_t j = 0; j < size; ++j) {
        if (j == ViewSide(s).inPlay || SideOf(s).roster[j].status != 0) {
            continue;
        }
        AiBattler image;
        BattleAi_ImageFromRoster(&image, s, j);
        AiDamageEstimate e;
        // The estimate is first prepared for the side as it stands, then attacker and level are
        // replaced with the roster member's. The replacement has to come between preparing and
        // estimating, or the member in play would be measured again.
        BattleAi_PrepareDamage(&e, s, move);
        e.attacker = &image;
        e.level = image.level;
        BattleAi_EstimateDamage(&e);
        AddTo(t, AI_DEALT, s, e.damage);
    }
}

// ---- resolution ----

void ReflectionCheck(AiTurn& t, std::int32_t forced) {
    // Decides whether the opponent answers with a returning move instead of the one chosen for it.
    // Only its move, its effect chance and the first mover are changed; its recorded damage stays.
    // OtherInteractions runs afterwards and reads the replaced move, so this check must come
    // before it.
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    const AiBattler& b = View(o);
    // No answer is modelled when the opponent acts first and our damage exceeds its hit points, or
    // when its condition bit is set.
    if ((t.firstMover == o && b.hp < Amount(t, AI_DEALT, a)) || CondBit(b, 17, 4)) {
        return;
    }
    // Takes one bit of the shared random value, apart from the two low bits that ChanceToAct uses
    // for sleep. It stands for the opponent guessing the wrong kind of attack.
    const bool r = (gAiRandom & 0x80) != 0;
    const bool switching = (t.flags & AI_TURN_SWITCH) != 0;
    std::uint8_t reply = 0;
    std::uint8_t bit = 0;
    if (Move_IsPhysical(t.moves[a]) != 0) {
        // Here the guess goes wrong: a chosen 68, which returns physical hits, becomes 243, which
        // in ReturnCheck answers the other kind, so our physical move goes unpunished.
        if (forced == 0 && r && !switching && t.moves[o] == 68) {
            t.firstMover = static_cast<std::uint8_t>(a);
            t.moves[o] = 243;
            t.effectChance[o] = 0;
            return;
        }
        reply = 68;
        bit = AI_KNOWN_RETURNS_PHYSICAL;
    } else if (forced == 1 || r || switching) {
        reply = 243;
        bit = AI_KNOWN_RETURNS_SPECIAL;
    } else {
        // The mirror case for a move that is not physical: a chosen 243 turns into 68 and finds
        // nothing to return.
        if (t.moves[o] == 243) {
            t.firstMover = static_cast<std::uint8_t>(a);
            t.moves[o] = 68;
            t.effectChance[o] = 0;
        }
        return;
    }
    // The reply is taken up only if it is known for that member and the opponent's own attack is
    // worth less, damage times hit chance. With 40 at 255 against our 60 at 200, 10200 is below
    // 12000 and the reply replaces its move.
    if ((KnownFlags(o) & bit) != 0 &&
        static_cast<std::int32_t>(Amount(t, AI_DEALT, o)) * t.hit[o] <
            static_cast<std::int32_t>(Amount(t, AI_DEALT, a)) * t.hit[a]) {
        t.firstMover = static_cast<std::uint8_t>(a);
        t.moves[o] = reply;
        t.effectChance[o] = 0;
    }
}

// Here p is the side that returns damage and q the one that attacked. If q's move fits, q is
// charged twice what it dealt, so 60 dealt costs it 120. A p that would not outlast the hit
// returns nothing.
void ReturnCheck(AiTurn& t, std::int32_t p) {
    const std::int32_t q = 1 - p;
    if (View(p).hp < Amount(t, AI_DEALT, q)) {
        return;
    }
    const std::int32_t qe = EffectOf(t, q);
    const AiBattler& qb = View(q);
    if (OneOf(qe, {39, 75, 145, 151})) {
        // For moves that take two turns, our side gets nothing back while the attacker's state bit
        // is unset, that is, while it is only preparing.
        if (p == Own() && !CondBit(qb, 15, 4)) {
            return;
        }
    } else if (qe == 80) {
        if (CondBit(qb, 16, 5)) {
            return;
        }
    } else if (qe == 89 || qe == 144) {
        return;
    }
    const bool physical = Move_IsPhysical(t.moves[q]) != 0;
    const bool returns = (t.moves[p] == 68 && physical && BattleAi_HasType(&qb, 8) == 0) ||
                         (t.moves[p] == 243 && !physical && BattleAi_HasType(&qb, 27) == 0);
    if (returns) {
        AddTo(t, AI_LOST, q, 2 * Amount(t, AI_DEALT, q));
        if (p == Own()) {
            // The returned damage sits in the opponent's AI_LOST, not in our AI_DEALT. Without
            // this flag the valuation would mark the candidate as having no effect.
            t.effectFlags |= AI_EFFECT_SCORED;
        }
    }
}

void ChargeRule(AiTurn& t) {
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    const std::int32_t oe = EffectOf(t, o);
    const std::uint8_t am = t.moves[a];
    const bool charging = CondBit(View(o), 15, 4);
    // A reference into the turn record, so each assignment below changes the opponent's damage in
    // place. OwnInteractions calls this before ReflectionCheck, which compares that same amount.
    std::uint16_t& dealt = Amount(t, AI_DEALT, o);
    if (t.firstMover == a) {
        if (OneOf(oe, {146, 149, 152})) {
            dealt = am == 91 ? 0 : U16(2 * dealt);
        } else if (oe == 126 || oe == 147) {
            // Against our move 19 these effects are halved, otherwise tripled: 40 becomes 20 or
            // 120.
            dealt = U16(am == 19 ? Scale(dealt, 0.5f) : 3 * dealt);
        } else if (oe == 155) {
            if (charging) {
                dealt = U16(Scale(dealt, 0.5f));
            }
        } else if (oe == 38) {
            if (t.moves[o] != 90 || am == 91) {
                dealt = 0;
            }
        }
    } else {
        if (OneOf(oe, {146, 149, 152})) {
            if (am != 91) {
                dealt = U16(2 * dealt);
            }
        } else if (oe == 155) {
            if (!charging) {
                dealt = U16(Scale(dealt, 0.5f));
            }
        } else if (oe == 126 || oe == 147) {
            if (am != 19) {
                dealt = U16(3 * dealt);
            }
        }
    }
}

void NoHitAgainstProtection(AiTurn& t) {
    const AiBattler& b = View(Other());
    // It is enough that the opponent has such a move; it need not be the one chosen for this turn.
    // With our hit chance at zero, the damage comparison in a following ReflectionCheck can no
    // longer favour a reply.
    if (BattleAi_HasMoveWithEffect(&b, 111) != 0 || BattleAi_HasMoveWithEffect(&b, 116) != 0) {
        t.hit[Own()] = 0;
    }
}

void OwnInteractions(AiTurn& t) {
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    const AiBattler& av = View(a);
    const AiBattler& bv = View(o);
    const bool first = t.firstMover == a;
    const std::int32_t e = EffectOf(t, a);
    // Copied before any case runs. The cases that change the opponent's damage therefore still
    // calculate from the amount its own steps recorded.
    const std::int32_t dealtByO = Amount(t, AI_DEALT, o);
    switch (e) {
    case 7:
        // Acting second counts the opponent's damage twice. If even that stays below what the move
        // costs us, the damage dealt is struck out and the sacrifice earns nothing.
        if ((first && dealtByO < Amount(t, AI_LOST, a)) || (!first && 2 * dealtByO < Amount(t, AI_LOST, a))) {
            Amount(t, AI_DEALT, a) = 0;
        }
        return;
    case 9:
        // A copying move becomes the opponent's last move when we act first, or this turn's move
        // when we act second. The steps are then run again for the new move. CountDamage books
        // nothing for effect 9 itself, so no damage is counted twice.
        t.moves[a] = first ? bv.lastMove : t.moves[o];
        BattleAi_SideSteps(&t, a);
        return;
    case 32:
    case 132:
    case 133:
    case 134:
        // Healing scores double only if it comes first, still leaves room below full health and
        // restores more than the opponent takes away.
        if (first && av.hp + Amount(t, AI_RESTORED, a) < av.maxHp && dealtByO < Amount(t, AI_RESTORED, a)) {
            t.effectScores[a] *= 2;
        }
        return;
    case 39:
    case 75:
    case 145:
    case 151:
        // Our move needs a second turn, so the opponent gets two hits in: 30 becomes 60. Move 76
        // under weather 2 is exempt, as are the listed opponent effects.
        if (!OneOf(EffectOf(t, o), {26, 39, 75, 80, 145}) && (t.moves[a] != 76 || gAiState.weather != 2)) {
            Amount(t, AI_DEALT, o) = U16(2 * dealtByO);
        }
        NoHitAgainstProtection(t);
        ReflectionCheck(t, 1);
        return;
    case 80:
        // One more hit from the opponent is booked as our own loss, capped at our hit points: with
        // 50 left and 70 incoming, 50 is recorded.
        Amount(t, AI_LOST, a) = U16(std::min<std::int32_t>(av.hp, Amount(t, AI_LOST, a) + dealtByO));
        ReflectionCheck(t, 0);
        return;
    case 89:
    case 144:
        ReturnCheck(t, a);
        return;
    case 98:
        // If we act first and would then fall, the opponent is charged all its hit points, which
        // makes the turn a mutual loss.
        if (first && av.hp < dealtByO) {
            Amount(t, AI_LOST, o) = bv.hp;
        }
        return;
    case 117:
        if ((first ? dealtByO : 2 * dealtByO) < av.hp && BattleAi_HasMoveWithEffect(&bv, 111) == 0) {
            Amount(t, AI_DEALT, a) = U16(3 * Amount(t, AI_DEALT, a));
        }
        ReflectionCheck(t, 1);
        return;
    case 127:
        if (av.hp < dealtByO || (!first && av.hp < 2 * dealtByO)) {
            t.effectScores[a] *= 2;
        }
        return;
    case 155:
        ChargeRule(t);
        NoHitAgainstProtection(t);
        ReflectionCheck(t, 1);
        return;
    default:
        ReflectionCheck(t, 0);
        return;
    }
}

void OtherInteractions(AiTurn& t) {
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    const AiBattler& bv = View(o);
    switch (EffectOf(t, o)) {
    case 48:
        Amount(t, AI_LOST, o) = 0;
        break;
    case 89:
    case 144:
        ReturnCheck(t, o);
        break;
    case 111:
        // The better the opponent's protection works, the less we hit. With a hit chance of 200
        // and an effect chance of 127 the result is 128 * 200 / 255 = 100; at 255 nothing gets
        // through.
        t.hit[a] = static_cast<std::uint8_t>((255 - t.effectChance[o]) * t.hit[a] / 255);
        break;
    case 155:
        if (t.firstMover == a) {
            // The bit that keeps the charging member out of this move's reach.
            const std::uint8_t m = t.moves[a];
            // Bits 4 to 6 match the state that BattleAi_ToggleTwoTurnState writes: 4 for charging
            // at all, 5 added for move 91, 6 for move 19. A move that reaches one of the two
            // hiding places is stopped only by the other one; the rest are stopped by both.
            const std::int32_t bit = OneOf(m, {16, 18, 87, 239}) ? 5 : OneOf(m, {89, 90, 222}) ? 6 : 4;
            if (CondBit(bv, 15, bit)) {
                Amount(t, AI_DEALT, a) = 0;
            }
        } else if (!CondBit(bv, 15, 4)) {
            Amount(t, AI_DEALT, o) = 0;
        }
        break;
    default:
        break;
    }
}

// Handles the case where p's damage covers all of q's hit points. It must run after the
// interaction steps, because they can raise, halve or clear the damage it compares.
void KnockOutCheck(AiTurn& t, std::int32_t p) {
    const std::int32_t q = 1 - p;
    if (Amount(t, AI_DEALT, p) < View(q).hp) {
        return;
    }
    const bool first = t.firstMover == p;
    const bool lastsOut = (KnownFlags(q) & AI_KNOWN_EFFECT_98) != 0;
    // Only our own chance to act is cut when the opponent strikes first. If it acts at 255 and
    // hits at 128, our 255 falls to 127, the share of cases in which we are still standing.
    if (first && p != Own()) {
        const std::int32_t before = t.act[q];
        std::int32_t act = (255 - t.act[p] * t.hit[p] / 255) * before / 255;
        // A chance that rounds down to zero is kept at 1. Zero would tell the valuation that we
        // cannot act at all and could mark the candidate as without effect.
        if (before != 0 && act == 0) {
            act = 1;
        }
        t.act[q] = static_cast<std::uint8_t>(act);
    }
    if (first) {
        const std::int32_t e = EffectOf(t, p);
        // The fallen member can take p along: either the bond is already set, or q knows effect 98
        // and p's two-turn move gives it time to use it. In both cases p loses everything.
        if (CondBit(View(q), 17, 6) ||
            (lastsOut && (OneOf(e, {39, 75, 145}) || (e == 151 && gAiState.weather != 2)))) {
            Amount(t, AI_LOST, p) = View(p).hp;
        }
    } else if (lastsOut) {
        Amount(t, AI_LOST, p) = View(p).hp;
    }
}

} // namespace

extern "C" {

// ---- Turn records and order ----

AiTurn* BattleAi_NextTurn(AiCandidate* candidate) {
    // The count stops at 2, so a further request hands out the second record again. The record is
    // not cleared here, so amounts add to whatever the candidate already holds.
    const std::int32_t k = std::min<std::int32_t>(candidate->turnCount, 1);
    if (candidate->turnCount < 2) {
        ++candidate->turnCount;
    }
    return &candidate->turns[k];
}

void BattleAi_StartTurn(AiTurn* turn, int32_t weight) {
    turn->weight = static_cast<std::uint8_t>(weight);
    // Takes the members from the view at the moment of the call. A switch simulated earlier is
    // therefore included, while one that follows needs the entry set again.
    turn->members[0] = ViewSide(0).inPlay;
    turn->members[1] = ViewSide(1).inPlay;
}

int32_t BattleAi_MovesFirst(const AiTurn* turn) {
    const std::int32_t a = Own();
    const std::int32_t b = Other();
    const std::int32_t ca = PriorityClass(turn->moves[a]);
    const std::int32_t cb = PriorityClass(turn->moves[b]);
    if (ca != cb) {
        return ca > cb ? 1 : 0;
    }
    // The comparison is strict, so equal speeds let the opponent go first.
    return View(b).stats[BATTLE_STAT_SPEED] < View(a).stats[BATTLE_STAT_SPEED] ? 1 : 0;
}

// ---- The steps of one side ----

void BattleAi_ChanceToAct(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    const AiBattler& a = View(s);
    const AiBattler& b = View(1 - s);
    const std::uint8_t m = turn->moves[s];
    // A fallen member gets 1, not 0, because zero has its own meaning in the valuation.
    if (a.hp == 0) {
        turn->act[s] = 1;
        return;
    }
    // Leaves without writing, so the chance keeps the value the record already had.
    if (b.hp == 0 || CondBit(a, 16, 5) || CondBit(a, 15, 3)) {
        return;
    }
    std::int32_t chance = 255;
    if (StatusBit(a, 5)) {
        // On a scale of 255, 25 is roughly one in ten; moves 172 and 221 can be used regardless.
        chance = m == 172 || m == 221 ? 255 : 25;
    }
    if (Asleep(a)) {
        const AiKnownMember* known = BattleAi_KnownMember(s, ViewSide(s).inPlay);
        const std::int32_t n = known != nullptr ? known->sleepTurns : 0;
        const bool sleepMove = m == 214 || m == 173;
        if (known != nullptr && (known->flags & AI_KNOWN_SLEPT_BY_OWN_MOVE) != 0) {
            chance = n > 1 || sleepMove ? 255 : 1;
        } else {
            if (n == 0) {
                chance = 1;
            } else if (n > 2) {
                chance = 255;
            } else {
                // Reached with one or two turns slept. The base is 32 or 48, multiplied by a
                // random 1 to 4, so one turn gives 32 to 128 and two turns 48 to 192.
                chance = (((gAiRandom & 3) + 1) * (16 * n + 16)) & 0xFF;
            }
            if (sleepMove) {
                // Moves 214 and 173 need a sleeping user, so the chance of having woken up is
                // turned round: 1 becomes 254.
                chance = 255 - chance;
            }
        }
    }
    // The handicaps multiply, with truncation each time: all three together take 255 to 178, 124
    // and then 99.
    if (CondBit(a, 15, 7)) {
        chance = Scale(chance, 0.7f);
    }
    if (CondBit(a, 13, 7)) {
        chance = Scale(chance, 0.7f);
    }
    if (StatusBit(a, 6)) {
        chance = Scale(chance, 0.8f);
    }
    const std::int32_t e = Move_GetEffect(m);
    // A doubtful chance is reduced once more for moves that need two turns, since the user has to
    // get through both. A full 255 is left alone.
    if (chance != 255 && (OneOf(e, {39, 75, 145, 155}) || (e == 151 && gAiState.weather != 2))) {
        chance = Scale(chance, 0.7f);
    }
    turn->act[s] = static_cast<std::uint8_t>(chance);
}

void BattleAi_HitChance(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    if (turn->moves[s] != 0) {
        turn->hit[s] = BattleAi_MoveHitChance(s, turn->moves[s]);
    }
}

void BattleAi_CountDamage(AiTurn* turn, int32_t side) {
    AiTurn& t = *turn;
    const std::int32_t s = side & 1;
    const std::uint8_t m = t.moves[s];
    if (m == 0) {
        return;
    }
    const AiBattler& a = View(s);
    const AiBattler& b = View(1 - s);
    const std::int32_t e = Move_GetEffect(m);
    const std::int32_t d = BattleAi_MoveDamage(s, m);
    switch (e) {
    case 0: case 2: case 4: case 5: case 6: case 17: case 26: case 27: case 31: case 34: case 36:
    case 38: case 39: case 40: case 41: case 42: case 68: case 69: case 70: case 71: case 72: case 73:
    case 74: case 75: case 76: case 80: case 81: case 87: case 88: case 92: case 99: case 101: case 103:
    case 105: case 108: case 117: case 119: case 121: case 122: case 123: case 125: case 126: case 128:
    case 129: case 135: case 138: case 139: case 140: case 145: case 146: case 147: case 149: case 150:
    case 151: case 152: case 155:
        ToDecoy(t, s, d);
        break;
    case 3:
    case 8:
        // Draining counts only against the member itself; a decoy yields neither damage nor
        // healing. With 60 dealt and 10 points missing, 10 is restored, not 30.
        if (b.decoyHp == 0) {
            Amount(t, AI_DEALT, s) = U16(d);
            Amount(t, AI_RESTORED, s) = U16(std::min<std::int32_t>(d / 2, a.maxHp - a.hp));
        }
        break;
    case 7:
        ToDecoy(t, s, d);
        // For the side's last able member the sacrifice is given no damage, since nobody is left
        // to follow it.
        if (SideOf(s).membersAble == 1) {
            Amount(t, AI_DEALT, s) = 0;
        }
        break;
    case 29:
    case 44:
    case 77: {
        const std::int32_t hits = e == 29 ? 3 : 2;
        if (e == 29) {
            t.effectFlags |= AI_EFFECT_MULTI_HIT;
        }
        // Each hit goes to the decoy while it still has points, and the excess of the breaking hit
        // is lost. A decoy of 20 against three hits of 30 takes 20; the other two hits put 60 on
        // the member.
        std::int32_t v = b.decoyHp;
        for (std::int32_t i = 0; i < hits; ++i) {
            if (v > 0) {
                AddTo(t, AI_DEALT_TO_DECOY, s, v);
                v -= d;
            } else {
                AddTo(t, AI_DEALT, s, d);
            }
        }
        break;
    }
    case 32:
        Amount(t, AI_RESTORED, s) = HealRoom(a, m == 156 ? 0 : 1);
        break;
    case 132:
    case 133:
    case 134:
        Amount(t, AI_RESTORED, s) = HealRoom(a, gAiState.weather == 1 ? 2 : gAiState.weather == 2 ? 0 : 1);
        break;
    case 45:
        ToDecoy(t, s, d);
        // Recorded apart from other losses because the valuation weights it with the chance to
        // miss.
        Amount(t, AI_LOST_ON_MISS, s) = U16(d / 8);
        break;
    case 48:
        ToDecoy(t, s, d);
        Amount(t, AI_LOST, s) = U16(d / 4);
        break;
    case 91: {
        // Both sides move to the average of their hit points, each capped at its own maximum. With
        // 20 and 100 the average is 60: we restore 40 and the opponent loses 40.
        const std::int32_t h = (a.hp + b.hp) / 2;
        const std::int32_t f = std::min<std::int32_t>(h, a.maxHp) - a.hp;
        if (f > 0) {
            Amount(t, AI_RESTORED, s) = U16(f);
        } else {
            Amount(t, AI_LOST, s) = U16(-f);
        }
        const std::int32_t g = std::min<std::int32_t>(h, b.maxHp) - b.hp;
        if (g > 0) {
            Amount(t, AI_GIVEN_BACK, s) = U16(g);
        } else {
            Amount(t, AI_DEALT, s) = U16(-g);
        }
        break;
    }
    case 104:
        AddTo(t, b.decoyHp != 0 ? AI_DEALT_TO_DECOY : AI_DEALT, s, d);
        // The second part is twice as strong and is directed anew. With 20 damage and a decoy of
        // 15, the decoy takes 20 and the member 40.
        AddTo(t, d < b.decoyHp ? AI_DEALT_TO_DECOY : AI_DEALT, s, 2 * d);
        break;
    case 154:
        CountPartyStrike(t, s, m, d);
        break;
    default:
        break;
    }
}

void BattleAi_EndOfTurnLoss(AiTurn* turn, int32_t side) {
    AiTurn& t = *turn;
    const std::int32_t s = side & 1;
    const AiBattler& a = View(s);
    const AiBattler& b = View(1 - s);
    std::int64_t loss = 0;
    if (StatusBit(a, 3)) {
        // With the condition bit set, the loss grows with a counter: at 160 full health and a
        // count of 2 it is 10 * 3 = 30, otherwise a steady 20.
        loss += CondBit(a, 17, 0) ? (a.maxHp / 16) * (Cond(a, 20) + 1) : a.maxHp / 8;
    } else if (StatusBit(a, 4)) {
        loss += a.maxHp / 8;
    }
    if (CondBit(a, 16, 7)) {
        loss += a.maxHp / 8;
    }
    if (CondBit(b, 16, 7)) {
        AddTo(t, AI_DRAINED, s, b.maxHp / 8);
    }
    if (CondBit(a, 13, 0)) {
        loss += a.maxHp / 4;
    }
    if (CondBit(a, 13, 1)) {
        loss += a.maxHp / 4;
    }
    AddTo(t, AI_LOST_OUTSIDE, s, loss);
    // Assigned rather than added: when the count stands at 1 the whole of the remaining hit points
    // goes, replacing the sum booked just before.
    if (CondBit(a, 13, 4) && Cond(a, 23) == 1) {
        Amount(t, AI_LOST_OUTSIDE, s) = a.hp;
    }
}

void BattleAi_EntryLoss(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    const AiBattler& a = View(s);
    if ((Header(s, 3) & 1) != 0 && BattleAi_HasType(&a, 2) == 0) {
        AddTo(*turn, AI_LOST_OUTSIDE, s, std::min<std::int32_t>(a.maxHp / 8, a.hp));
    }
}

void BattleAi_ApplyEndLoss(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    AiBattler& a = View(s);
    const std::int32_t loss = Amount(*turn, AI_LOST_OUTSIDE, s);
    // The exception that does lower the view's hit points. The voluntary switch needs it so that
    // its second turn meets a weakened opponent, or a replacement if none are left.
    // BattleAi_PopView ends that view.
    a.hp = loss > a.hp ? 0 : static_cast<std::uint16_t>(std::min<std::int32_t>(a.maxHp, a.hp - loss));
}

void BattleAi_PreSwitchHit(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    // Must be called before the leaving member is replaced in the view, because the damage is
    // estimated against whoever stands there. Move 228 then counts double.
    if (turn->moves[s] == 228) {
        BattleAi_CountDamage(turn, s);
        Amount(*turn, AI_DEALT, s) = U16(2 * Amount(*turn, AI_DEALT, s));
    }
}

void BattleAi_ToggleTwoTurnState(AiTurn* turn, int32_t side) {
    const std::int32_t s = side & 1;
    std::uint8_t& state = CondRef(View(s), 15);
    const std::int32_t e = EffectOf(*turn, s);
    // The flip marks the move as charging on one turn and released on the next, so the turn
    // simulated afterwards starts in the right phase.
    if (e == 39 || e == 75 || e == 151) {
        state ^= 0x10;
    } else if (e == 155) {
        if ((state & 0x10) != 0) {
            state &= static_cast<std::uint8_t>(~0x70);
        } else {
            state |= 0x10;
            if (turn->moves[s] == 91) {
                state |= 0x20;
            } else if (turn->moves[s] == 19) {
                state |= 0x40;
            }
        }
    }
}

void BattleAi_SideSteps(AiTurn* turn, int32_t side) {
    // Leaves out the end-of-turn loss on purpose: a copied move runs these steps a second time,
    // and the loss would otherwise be added twice.
    BattleAi_ChanceToAct(turn, side);
    BattleAi_HitChance(turn, side);
    BattleAi_CountDamage(turn, side);
    BattleAi_ScoreEffect(turn, side);
}

void BattleAi_SideStepsWithEnd(AiTurn* turn, int32_t side) {
    BattleAi_SideSteps(turn, side);
    BattleAi_EndOfTurnLoss(turn, side);
}

// ---- Resolution ----

void BattleAi_ResolveMoveTurn(AiTurn* turn) {
    OwnInteractions(*turn);
    OtherInteractions(*turn);
    KnockOutCheck(*turn, Own());
    KnockOutCheck(*turn, Other());
}

void BattleAi_ResolveSwitchTurn(AiTurn* turn) {
    AiTurn& t = *turn;
    const std::int32_t a = Own();
    OwnInteractions(t);
    OtherInteractions(t);
    // The halving precedes the knock-out checks, so a hit of 90 that becomes 45 no longer fells a
    // member with 60 points.
    if ((View(Other()).status & 0x27) != 0) {
        Amount(t, AI_DEALT, a) /= 2;
        Amount(t, AI_DEALT_TO_DECOY, a) /= 2;
    }
    KnockOutCheck(t, a);
    KnockOutCheck(t, Other());
}

// ---- The simulations ----

void BattleAi_SimulateMove(AiCandidate* candidate) {
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    // The two turns share the weight: 255 - w if the opponent stays, w if it switches. Our own
    // move is not set here, so the caller must have put it in the turn records.
    const std::int32_t w = gAiPrediction.weight;
    BattleAi_PushView();
    AiTurn* t = BattleAi_NextTurn(candidate);
    BattleAi_StartTurn(t, 255 - w);
    t->moves[o] = BattleAi_BestMove(o);
    // The order can be settled only once both moves are known, and resolution needs both sides'
    // amounts, so it follows the steps of both.
    t->firstMover = static_cast<std::uint8_t>(BattleAi_MovesFirst(t) != 0 ? a : o);
    BattleAi_SideStepsWithEnd(t, a);
    BattleAi_SideStepsWithEnd(t, o);
    BattleAi_ResolveMoveTurn(t);
    BattleAi_PopView();
    if (w != 0) {
        BattleAi_PushView();
        t = BattleAi_NextTurn(candidate);
        t->flags |= AI_TURN_OPPONENT_SWITCHES;
        BattleAi_StartTurn(t, w);
        BattleAi_PreSwitchHit(t, a);
        // The sequence matters: the hit on the leaving member comes first, then the newcomer and
        // its entry loss, then our normal steps against it. The opponent makes no move, so there
        // is nothing to resolve.
        BattleAi_LoadMember(o, gAiPrediction.member);
        t->members[o] = ViewSide(o).inPlay;
        BattleAi_EntryLoss(t, o);
        BattleAi_SideStepsWithEnd(t, a);
        BattleAi_PopView();
    }
}

void BattleAi_SimulateSwitch(AiCandidate* candidate) {
    const std::int32_t a = Own();
    const std::int32_t o = Other();
    // The member to bring in arrives through the first turn record. It is read before anything
    // else because BattleAi_StartTurn overwrites that field.
    const std::int32_t j = candidate->turns[0].members[a];
    BattleAi_PushView();
    AiTurn* t = BattleAi_NextTurn(candidate);
    // Captures the turn pointer by reference, so after the pointer moves to the second record an
    // entry loss is booked there.
    const auto bringPredicted = [&] {
        if (View(o).hp == 0) {
            BattleAi_LoadMember(o, gAiPrediction.member);
            BattleAi_EntryLoss(t, o);
        }
    };
    if ((candidate->flags & AI_CANDIDATE_FORCED) != 0) {
        bringPredicted();
        BattleAi_LoadMember(a, j);
        BattleAi_EntryLoss(t, a);
    } else {
        // The switch takes the turn; the opponent's move meets the member coming in.
        t->flags |= AI_TURN_OWN_SWITCHES | AI_TURN_SWITCH;
        // The opponent chooses while the leaving member is still in view, so its move is not
        // adapted to the newcomer.
        t->moves[o] = BattleAi_BestMove(o);
        BattleAi_PreSwitchHit(t, o);
        BattleAi_LoadMember(a, j);
        BattleAi_EntryLoss(t, a);
        BattleAi_StartTurn(t, 255);
        BattleAi_SideSteps(t, o);
        BattleAi_ToggleTwoTurnState(t, o);
        BattleAi_EndOfTurnLoss(t, o);
        BattleAi_ApplyEndLoss(t, o);
        t = BattleAi_NextTurn(candidate);
    }
    if (gBattle.setup->weatherTurns == 1) {
        gAiState.weather = 0;
    }
    bringPredicted();
    t->flags |= AI_TURN_SWITCH;
    BattleAi_StartTurn(t, 255);
    // Chosen again, since either member may have changed and the weather may have ended since the
    // first choice.
    t->moves[o] = BattleAi_BestMove(o);
    t->firstMover = static_cast<std::uint8_t>(BattleAi_MovesFirst(t) != 0 ? a : o);
    BattleAi_SideSteps(t, a);
    BattleAi_EndOfTurnLoss(t, a);
    BattleAi_SideSteps(t, o);
    BattleAi_EndOfTurnLoss(t, o);
    BattleAi_ResolveSwitchTurn(t);
    BattleAi_PopView();
}

// ---- The valuation ----

void BattleAi_ValueCandidate(AiCandidate* candidate, int32_t side) {
    AiCandidate& c = *candidate;
    const std::int32_t a = side & 1;
    const std::int32_t b = 1 - a;
    // Knock-out chances and exchange value start afresh. The two spare sums are only added to
    // further down, so they build on what the candidate brings.
    c.knockOut[0] = c.knockOut[1] = 0;
    c.exchange = 0;
    c.expectedValue = 0;
    if (c.turnCount == 0) {
        c.expectedDamage[0] = c.expectedDamage[1] = 0;
        c.flags |= AI_CANDIDATE_NO_EFFECT;
        return;
    }
    const float p8 = Profile(a, 8);
    const float p9 = Profile(a, 9);
    const std::int32_t p10 = Profile(a, 10);
    const float t0 = gAiTuning.exchange[0];
    const float t1 = gAiTuning.exchange[4];
    // A profile value of 128 is neutral; 228 gives a bias of 60 in favour of the valued side.
    const auto bias = static_cast<std::int32_t>((Profile(a, 5) - 128) * 0.6f);
    const bool isSwitch = (c.flags & AI_CANDIDATE_SWITCH) != 0;
    const bool voluntary = isSwitch && (c.flags & AI_CANDIDATE_FORCED) == 0;
    const MonRecord& ownInPlay = SideOf(a).roster[std::min<std::int32_t>(SideOf(a).inPlay, BATTLE_ROSTER_MEMBERS - 1)];
    std::int32_t accumulated[2] = {0, 0};
    bool found = false;
    for (std::int32_t k = 0; k < std::min<std::int32_t>(c.turnCount, 2); ++k) {
        AiTurn& t = c.turns[k];
        const float w = t.weight / 255.0f;
        std::int32_t hp[2], mx[2], dc[2];
        for (std::int32_t s = 0; s < 2; ++s) {
            // Hit points come from the battle's own roster, not the view, because the simulation's
            // view has been popped by now.
            const MonRecord& mon = SideOf(s).roster[std::min<std::int32_t>(t.members[s], BATTLE_ROSTER_MEMBERS - 1)];
            hp[s] = mon.hp;
            mx[s] = mon.maxHp;
            dc[s] = BattlerOf(s).rulesHp;
        }
        const auto amount = [&t](std::int32_t kind, std::int32_t s) {
            return static_cast<std::int32_t>(t.amounts[kind + s]);
        };
        // Damage beyond what is left does not count: 80 dealt to a member with 30 points is worth
        // 30. The ratio below sets our damage against the opponent's current points, but the
        // damage we take against our full health.
        const std::int32_t da = std::min(hp[b], amount(AI_DEALT, a)) + std::min(dc[b], amount(AI_DEALT_TO_DECOY, a));
        const std::int32_t db = std::min(hp[a], amount(AI_DEALT, b)) + std::min(dc[a], amount(AI_DEALT_TO_DECOY, b));
        const std::int32_t r0a = BattleAi_Ratio(da, hp[b]);
        const std::int32_t r0b = BattleAi_Ratio(db, mx[a]);
        std::int32_t r1[2], r2[2], r3[2], r4[2];
        for (std::int32_t s = 0; s < 2; ++s) {
            r1[s] = BattleAi_Ratio(amount(AI_RESTORED, s), mx[s]);
            r2[s] = BattleAi_Ratio(amount(AI_LOST, s), hp[s]);
            r3[s] = BattleAi_Ratio(amount(AI_LOST_ON_MISS, s), hp[s]);
            r4[s] = BattleAi_Ratio(amount(AI_LOST_OUTSIDE, s), hp[s]);
        }
        // The bias moves a chance only all the way to an end.
        std::int32_t hit[2] = {t.hit[0], t.hit[1]};
        // The valued side gains the bias and the other loses it. With 60, our hit chance of 200
        // becomes 255 while 190 stays 190.
        const std::int32_t shift[2] = {a == 0 ? bias : -bias, a == 0 ? -bias : bias};
        for (std::int32_t s = 0; s < 2; ++s) {
            if (hit[s] + shift[s] > 255) {
                hit[s] = 255;
            } else if (hit[s] + shift[s] < 0) {
                hit[s] = 0;
            }
        }
        const float act[2] = {t.act[0] / 255.0f, t.act[1] / 255.0f};
        const float acc[2] = {hit[0] / 255.0f, hit[1] / 255.0f};
        if (amount(AI_DEALT, 0) >= hp[1]) {
            // Indexed by side number, unlike the expected damage. A second turn that also knocks
            // out replaces the value instead of adding to it.
            c.knockOut[0] = static_cast<std::uint16_t>(static_cast<std::int32_t>(act[0] * hit[0] * w));
        }
        if (amount(AI_DEALT, 1) >= hp[0]) {
            c.knockOut[1] = static_cast<std::uint16_t>(static_cast<std::int32_t>(act[1] * hit[1] * w));
        }
        if (EffectOf(t, 0) == 7) {
            c.knockOut[1] = 255;
        }
        if (EffectOf(t, 1) == 7) {
            c.knockOut[0] = 255;
        }
        // A turn in which the opponent switches away cannot prove that a candidate has an effect.
        if ((t.flags & AI_TURN_OPPONENT_SWITCHES) == 0 && t.act[a] != 0 &&
            (amount(AI_DEALT, a) != 0 || amount(AI_DEALT_TO_DECOY, a) != 0 ||
             (t.effectFlags & AI_EFFECT_SCORED) != 0)) {
            found = true;
        }
        const float aa = act[a], ab = act[b], ca = acc[a], cb = acc[b];
        // A side's net cost: losses minus healing if the move hits, the crash loss if it misses.
        // Healing alone makes it negative. The nested casts truncate at each step, so merging them
        // would change results.
        const auto ta = static_cast<std::int32_t>(static_cast<std::int32_t>((r2[a] - r1[a]) * ca) + (1 - ca) * r3[a]);
        const auto tb = static_cast<std::int32_t>(static_cast<std::int32_t>((r2[b] - r1[b]) * cb) + (1 - cb) * r3[b]);
        const auto ka = static_cast<std::int32_t>(r0a * ca);
        const auto kb = static_cast<std::int32_t>(r0b * cb);
        const auto v1 = static_cast<std::int32_t>(static_cast<std::int32_t>(aa * ka) + tb * ab);
        const auto v2 = static_cast<std::int32_t>(static_cast<std::int32_t>(ta * aa + r4[a]) + kb * ab);
        // The spare pair repeats the exchange as if we were certain to act, and leaves out our
        // losses outside the moves.
        const auto v3 = static_cast<std::int32_t>(tb * ab + ka);
        const auto v4 = static_cast<std::int32_t>(kb * ab + ta);
        std::int32_t x1 = static_cast<std::int32_t>(t0) * v1;
        if (CondBit(View(b), 17, 6)) {
            x1 >>= 2;
        }
        std::int32_t x2 = static_cast<std::int32_t>(t1) * v2;
        if ((t.flags & AI_TURN_OWN_SWITCHES) != 0) {
            x2 *= 2;
        }
        std::int32_t x3 = static_cast<std::int32_t>(t0) * v3;
        // A voluntary switch earns its gains in proportion to the health of the member now in
        // play: at a quarter of its points, a quarter counts.
        if (voluntary && ownInPlay.maxHp != 0) {
            const float health = static_cast<float>(ownInPlay.hp) / ownInPlay.maxHp;
            x1 = static_cast<std::int32_t>(x1 * health);
            x3 = static_cast<std::int32_t>(x3 * health);
        }
        t.values[a] = x1;
        t.values[b] = x2;
        const float dealt = static_cast<float>(amount(AI_DEALT, a) + amount(AI_DEALT_TO_DECOY, a));
        // The raw damage is added without weight or profile factor. Storing to an integer after
        // every step truncates, so the additions cannot be regrouped freely.
        c.exchange = static_cast<std::int32_t>(c.exchange + x1 * w * p8 + dealt);
        c.exchange = static_cast<std::int32_t>(c.exchange - x2 * w * p9);
        c.spareExchange = static_cast<std::int32_t>(c.spareExchange + x3 * w * p8 + dealt);
        c.spareExchange = static_cast<std::int32_t>(c.spareExchange - t1 * v4 * w * p9);
        std::int32_t y = static_cast<std::int32_t>(x1 * w);
        if (isSwitch) {
            y = y * Profile(a, 7) / 2550;
        }
        c.expectedValue += p10 * static_cast<std::int32_t>(aa * y * ca);
        c.spareExpectedValue += p10 * static_cast<std::int32_t>(ca * y);
        for (const std::int32_t s : {a, b}) {
            const float total = static_cast<float>(amount(AI_DEALT, s) + amount(AI_DEALT_TO_DECOY, s));
            // Slot 0 is the valued side and slot 1 its opponent, whatever their numbers. A hit
            // chance of 204 with 50 damage adds 10200, which the final division by 255 turns into
            // 40.
            accumulated[s == a ? 0 : 1] +=
                static_cast<std::int32_t>(w * static_cast<std::int32_t>(hit[s] * act[s] * total));
        }
    }
    c.expectedDamage[0] = static_cast<std::int16_t>(accumulated[0] / 255);
    c.expectedDamage[1] = static_cast<std::int16_t>(accumulated[1] / 255);
    if (!found) {
        c.flags |= AI_CANDIDATE_NO_EFFECT;
    }
}

} // extern "C"
