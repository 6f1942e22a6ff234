// The computer's own estimate of a move: the images of the members in play it works on, the damage
// and hit chance of one move against the other side's member in play, and the search for the move a
// side is expected to use. It follows the rules' damage and hit steps without running them, so the
// simulated turns can change the view freely.

#include "AiInternal.h"

#include "game/core/BattleRules.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/MoveBookkeeping.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstring>

using namespace Game::Battle;
using namespace Game::Battle::Ai;

// Fills attacker and defender images in the shared view gAiState, then judges single moves by
// reading them. A Prepare step loads a move's table values and points into the view, and an
// Estimate step turns them into damage or a hit chance from 0 to 255. BattleAi_EstimateMove joins
// both into an expected damage and keeps the best so far in an AiMoveSearch. BattleAi_BestMove
// starts such a search and picks which moves feed it, by how much is known of the member in play.
// The view must hold both sides' members before an estimate runs, and the real battle is read but
// not written.
AiTuning gAiTuning = {};
// Scales most estimates in BattleAi_ApplySpreadFactor. While it still has this starting 0.0, every
// scaled move estimates to 0 damage and cannot win a search.
double gAiDamageFactor = 0.0;

namespace {

constexpr std::int32_t kMaxU16 = 65535;

bool HasEffect(std::int32_t effect, std::initializer_list<std::int32_t> list) {
    return std::find(list.begin(), list.end(), effect) != list.end();
}

// Stats, stages and rules' copies of a real Battler (everything the images share).
void CopyBattlerState(AiBattler& image, const Battler& b) {
    image.species = b.species;
    image.types[0] = b.types[0];
    image.types[1] = b.types[1];
    std::memcpy(image.pp, b.pp, sizeof image.pp);
    std::memcpy(image.stages, b.statStages, sizeof image.stages);
    // One block copy of the Battler bytes that start at flagsA. Cond() finds byte n at
    // conditions[n - 13], so the order of that run in Battler must stay as it is.
    std::memcpy(image.conditions, &b.flagsA, sizeof image.conditions);
    image.copy27 = b.bindingTurns;
    image.lastMove = b.lastMove;
    image.copy39 = b.lastMoveCopy;
    image.dvWord = b.dvWord;
    image.decoyHp = b.rulesHp;
    image.copy76 = static_cast<std::uint16_t>(b.storedDamage);
    image.copy48 = b.rulesState;
    image.copy42 = b.evasionRaise;
}

bool ValidMember(std::int32_t member) {
    return member >= 0 && member < BATTLE_ROSTER_MEMBERS;
}

// A roster member as if just sent out: stages neutral, no rules' state; its moves, item, happiness
// and stats from the record given.
void ImageAsSentOut(AiBattler& image, const MonRecord& mon, const std::uint8_t* moves, std::uint8_t item,
                    std::uint8_t happiness, const std::uint16_t* stats) {
    std::memset(&image, 0, sizeof image);
    image.species = mon.species;
    image.status = mon.status;
    image.types[0] = Species_GetType1(mon.species);
    image.types[1] = Species_GetType2(mon.species);
    std::memcpy(image.moves, moves, sizeof image.moves);
    image.item = item;
    image.happiness = happiness;
    image.level = mon.level;
    image.hp = mon.hp;
    image.maxHp = mon.maxHp;
    std::memcpy(image.sentOutStats, stats, sizeof image.sentOutStats);
    // With every stage neutral, the current stats equal the sent-out ones.
    std::memcpy(image.stats, stats, sizeof image.stats);
    // A byte fill, where 7 is the neutral stage.
    std::memset(image.stages, 7, sizeof image.stages);
    image.dvWord = mon.dvWord;
}

// Shifted left, at most 65535.
std::int32_t ShiftCapped(std::int32_t damage, std::int32_t shift) {
    if (damage <= 0) {
        return damage;
    }
    // Even a damage of 1 shifted by 16 passes 65535, so the answer is known without shifting by a
    // count the type might not allow.
    if (shift >= 16) {
        return kMaxU16;
    }
    // Widened to 64 bits before the shift, so a large damage cannot overflow before the cap is
    // applied.
    return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(damage) << shift, kMaxU16));
}

// Picks the stat pair by move type: below 20 attack and defence, from 20 up the special pair. With
// power 0 it returns early and leaves both at the 0 set by BattleAi_PrepareDamage, so callers must
// choose the power and type before or after this call with care.
void LoadAttackDefence(AiDamageEstimate& e) {
    if (e.power == 0) {
        return;
    }
    const AiBattler& a = *e.attacker;
    const AiBattler& d = *e.defender;
    // Byte 3 of the defending side's view header. Bit 0x10 doubles defence and bit 0x08 special
    // defence, so each one helps against one group of types only.
    const std::uint8_t guards = reinterpret_cast<const std::uint8_t*>(e.defenderSide)[3];
    std::uint32_t attack = 0;
    std::uint32_t defence = 0;
    if (e.type < 20) {
        attack = a.stats[BATTLE_STAT_ATTACK];
        defence = d.stats[BATTLE_STAT_DEFENCE];
        if ((guards & 0x10) != 0) {
            defence *= 2;
        }
        if (a.item == 118 && (a.species == 104 || a.species == 105)) {
            attack *= 2;
        }
    } else {
        attack = a.stats[BATTLE_STAT_SPECIAL_ATTACK];
        defence = d.stats[BATTLE_STAT_SPECIAL_DEFENCE];
        if ((guards & 0x08) != 0) {
            defence *= 2;
        }
        if (a.item == 163 && a.species == 25) {
            attack *= 2;
        }
    }
    // Applies to whichever defence was chosen above, after any doubling: 100 becomes 150, and a
    // doubled 200 becomes 300.
    if (d.item == 35 && d.species == 132) {
        defence += defence / 2;
    }
    e.attack = static_cast<std::uint16_t>(attack);
    e.defence = static_cast<std::uint16_t>(defence);
    e.level = a.level;
}

// Works in whole numbers, so the order of the divisions matters. Level 50, attack 100, power 80
// and defence 100 give s = 22, then 176000 / 100 / 50 = 35, and 37 after the final 2 is added.
std::int32_t BaseDamage(const AiDamageEstimate& e) {
    if (e.power == 0) {
        return 0;
    }
    // Effect 7 halves defence. A defence of 1 or 0 would then be 0, so the divisor is raised to 1.
    std::uint32_t d = e.effect == 7 ? e.defence / 2u : e.defence;
    if (d == 0) {
        d = 1;
    }
    // Multiplying by 26216 and dropping 16 bits stands for two fifths of the level: 50 gives 20,
    // and s is 22.
    const std::uint32_t s = ((static_cast<std::uint32_t>(e.level) * 26216u) >> 16) + 2;
    std::uint32_t damage = static_cast<std::uint32_t>(e.attack) * e.power * s / d / 50u;
    // The held item counts only when its effect matches the move's type. A parameter of 10 turns
    // 35 into 38, before the final 2 is added.
    if (Item_HasHeldEffect(e.attacker->item, e.type) != 0) {
        damage = (Item_GetParam(e.attacker->item) + 100u) * damage / 100u;
    }
    return damage < 999 ? static_cast<std::int32_t>(damage + 2) : 998;
}

bool IgnoresTypes(const AiDamageEstimate& e) {
    return (e.flags & 1) != 0;
}

} // namespace

extern "C" {

// ---- Images ----

void BattleAi_ImageFromBattler(AiBattler* image, int32_t side) {
    std::memset(image, 0, sizeof *image);
    const Battler& b = BattlerOf(side);
    const MonRecord& mon = MonOf(side);
    CopyBattlerState(*image, b);
    image->item = mon.heldItem;
    std::memcpy(image->moves, b.moves, sizeof image->moves);
    image->level = mon.level;
    image->happiness = mon.friendship;
    image->status = mon.status;
    image->hp = mon.hp;
    image->maxHp = mon.maxHp;
    std::memcpy(image->sentOutStats, b.sentOutStats, sizeof image->sentOutStats);
    std::memcpy(image->stats, b.stats, sizeof image->stats);
}

// Moves and current stats are what the opponent has seen or assumes, while level, status and HP
// are the real ones. The in-play stats are worked out by BattleAi_RefreshKnowledge, so that has to
// run first for them to be current.
void BattleAi_ImageFromKnowledge(AiBattler* image, int32_t side, int32_t member) {
    std::memset(image, 0, sizeof *image);
    const Battler& b = BattlerOf(side);
    const MonRecord& mon = MonOf(side);
    CopyBattlerState(*image, b);
    const AiKnowledge& k = gAiKnowledge[side & 1];
    std::memcpy(image->moves, k.inPlayMoves, sizeof image->moves);
    // With an invalid member the item, happiness and sent-out stats stay 0 from the clearing
    // above.
    if (const AiKnownMember* known = BattleAi_KnownMember(side, member)) {
        image->item = known->item;
        image->happiness = known->happiness;
        std::memcpy(image->sentOutStats, known->stats, sizeof image->sentOutStats);
    }
    std::memcpy(image->stats, k.inPlayStats, sizeof image->stats);
    image->level = mon.level;
    image->status = mon.status;
    image->hp = mon.hp;
    image->maxHp = mon.maxHp;
}

// Mixes two sources: species, status, level and HP from the roster record, but moves, item,
// happiness and stats from the view's own member table. An invalid member gives an all-zero image.
void BattleAi_ImageFromRoster(AiBattler* image, int32_t side, int32_t member) {
    if (!ValidMember(member)) {
        std::memset(image, 0, sizeof *image);
        return;
    }
    const AiMemberInfo& info = ViewSide(side).members[member];
    ImageAsSentOut(*image, SideOf(side).roster[member], info.moves, info.item, info.happiness, info.stats);
}

// Like BattleAi_ImageFromRoster, but everything comes from the roster record, so nothing depends
// on what the view holds.
void BattleAi_ImageFromMon(AiBattler* image, int32_t side, int32_t member) {
    if (!ValidMember(member)) {
        std::memset(image, 0, sizeof *image);
        return;
    }
    const MonRecord& mon = SideOf(side).roster[member];
    ImageAsSentOut(*image, mon, mon.moves, mon.heldItem, mon.friendship, mon.stats);
}

void BattleAi_LoadMember(int32_t side, int32_t member) {
    if (!ValidMember(member)) {
        return;
    }
    // The index and the image change together, because BattleAi_BestMove and
    // BattleAi_AvoidsReflected look up knowledge by inPlay while the estimates read the image. An
    // invalid member changes neither.
    ViewSide(side).inPlay = static_cast<std::uint8_t>(member);
    BattleAi_ImageFromRoster(&View(side), side, member);
}

// ---- Damage ----

void BattleAi_PrepareDamage(AiDamageEstimate* e, int32_t side, int32_t move) {
    std::memset(e, 0, sizeof *e);
    e->flags = static_cast<std::uint8_t>(Profile(side, 0) & AI_PROFILE_IGNORE_TYPES);
    e->move = static_cast<std::uint8_t>(move);
    e->effect = Move_GetEffect(move);
    e->power = Move_GetPower(move);
    e->type = Move_GetType(move);
    e->attacker = &View(side);
    e->defender = &View(1 - side);
    e->attackerSide = &ViewSide(side);
    e->defenderSide = &ViewSide(1 - side);
    e->level = e->attacker->level;
    e->weather = gAiState.weather;
}

// Returns 1 and clears the damage when the move's type has no effect on the target. Move 165 is
// exempt, just as it skips the type steps in BattleAi_EstimateDamage. Bit 3 of the target's
// condition byte 13 is passed to the type lookup, and BattleAi_EstimateHit reads the same bit.
int32_t BattleAi_ImmunityCheck(AiDamageEstimate* e) {
    const AiBattler& d = *e->defender;
    if (e->move != 165 &&
        Type_GetEffectiveness(e->type, d.types[0], d.types[1], CondBit(d, 13, 3) ? 1 : 0) == 0) {
        e->damage = 0;
        return 1;
    }
    return 0;
}

// Damage that doesn't come from the usual formula is left alone, as are the moves listed by
// number. The first list holds effects, the second moves. The product is cut to a whole number.
void BattleAi_ApplySpreadFactor(AiDamageEstimate* e) {
    if (HasEffect(e->effect, {38, 40, 41, 87, 88}) || HasEffect(e->move, {2, 13, 75, 152, 163, 177, 238})) {
        return;
    }
    e->damage = static_cast<std::int32_t>(e->damage * gAiDamageFactor);
}

// Runs in a fixed order: power, attack and defence, base damage, type steps, the global factor,
// then effects that depend on the members' state. Each step rounds down, so swapping them changes
// results.
void BattleAi_EstimateDamage(AiDamageEstimate* e) {
    const AiBattler& a = *e->attacker;
    const AiBattler& d = *e->defender;
    // Powers that come from the member rather than the move: some are set before attack and
    // defence are read, some after, so a table power of 0 keeps attack and defence 0 for those.
    switch (e->effect) {
    case 99:
        e->power = BattleRule_LookupByRatio(a.hp, a.maxHp);
        LoadAttackDefence(*e);
        break;
    case 135:
        // The type has to be set before the load, because it decides which pair of stats is read.
        e->type = static_cast<std::uint8_t>(Battle_DvType(a.dvWord));
        e->power = static_cast<std::uint8_t>(Battle_DvPower(a.dvWord));
        LoadAttackDefence(*e);
        break;
    case 121:
        LoadAttackDefence(*e);
        // Multiplying by 2622 and dividing by 65536 stands for a division by 25. Happiness 70
        // gives 28 and 255 gives 102.
        e->power = static_cast<std::uint8_t>(a.happiness * 10u * 2622u / 65536u);
        break;
    case 122:
        LoadAttackDefence(*e);
        e->power = 52;
        break;
    case 123:
        LoadAttackDefence(*e);
        // The mirror of effect 121: happiness 70 gives 74, and 255 gives 0, which BaseDamage turns
        // into no damage.
        e->power = static_cast<std::uint8_t>((2550 - a.happiness * 10) / 25);
        break;
    case 126:
        LoadAttackDefence(*e);
        e->power = 64;
        break;
    default:
        LoadAttackDefence(*e);
        break;
    }
    switch (e->effect) {
    case 38:
        // 65535 stands for a certain knock-out. An attacker of lower level gets 0.
        e->damage = a.level >= d.level ? kMaxU16 : 0;
        break;
    case 40:
        // Half the target's current HP, but at least 1, since a target with 1 HP would otherwise
        // give 0.
        e->damage = std::max<std::int32_t>(d.hp / 2, 1);
        break;
    case 41: {
        const BattleRules* rules = gBattle.setup->rules;
        // Deals its table power only when a rule set is present with flag 0x8 on, otherwise
        // nothing.
        e->damage = rules != nullptr && (rules->flags & 0x8u) != 0 ? e->power : 0;
        break;
    }
    case 87:
        e->damage = a.level;
        break;
    case 88:
        e->damage = static_cast<std::int32_t>(a.level * 0.75);
        break;
    default:
        e->damage = BaseDamage(*e);
        break;
    }
    if (!IgnoresTypes(*e)) {
        // These effects take no type bonus or resistance. The type chart can only turn their
        // damage to 0.
        if (HasEffect(e->effect, {38, 40, 41, 87, 88, 148})) {
            BattleAi_ImmunityCheck(e);
        } else if (e->move != 165) {
            if (a.types[0] == e->type || a.types[1] == e->type) {
                // The bonus for a move of the attacker's own type: 37 becomes 55.
                e->damage += e->damage / 2;
            }
            BattleRule_ApplyTypeFactor(&e->damage, e->weather, e->type);
            if (e->effect == 151 && e->weather == 1) {
                e->damage /= 2;
            }
            Type_ApplyEffectiveness(&e->damage, e->type, d.types[0], d.types[1], CondBit(d, 13, 3) ? 1 : 0);
        }
    }
    BattleAi_ApplySpreadFactor(e);
    switch (e->effect) {
    case 92:
        if (!Asleep(a)) {
            e->damage = 0;
        }
        break;
    case 101:
        // Always leaves the target 1 HP, so this move is not taken for a knock-out: against 30 HP
        // it gives at most 29.
        if (e->damage >= d.hp) {
            e->damage = d.hp - 1;
        }
        break;
    case 117:
        // Doubles once for each count in byte 18 and once more for bit 0 of byte 14. A count of 3
        // with the bit set shifts by 4, so 40 becomes 640.
        e->damage = ShiftCapped(e->damage, (Cond(a, 14) & 1) + Cond(a, 18));
        break;
    case 119:
        // A count of 0 is skipped because it would shift by -1. A count of 1 leaves the damage as
        // it is and 3 multiplies it by 4.
        if (Cond(a, 24) != 0) {
            e->damage = ShiftCapped(e->damage, Cond(a, 24) - 1);
        }
        e->damage = std::min(e->damage, kMaxU16);
        break;
    case 126:
    case 147:
        if (CondBit(d, 15, 5)) {
            e->damage = std::min(2 * e->damage, kMaxU16);
        }
        break;
    case 146:
    case 149:
        if (CondBit(d, 15, 6)) {
            e->damage *= 2;
        }
        break;
    case 150:
        if (d.copy42 != 0) {
            e->damage *= 2;
        }
        break;
    default:
        break;
    }
}

// ---- Hit chance ----

void BattleAi_PrepareHit(AiHitEstimate* e, int32_t side, int32_t move) {
    e->move = static_cast<std::uint8_t>(move);
    e->effect = Move_GetEffect(move);
    e->chance = Move_GetAccuracy(move);
    e->weather = gAiState.weather;
    e->attacker = &View(side);
    e->defender = &View(1 - side);
}

int32_t BattleAi_HitBlockedByTarget(const AiHitEstimate* e) {
    const AiBattler& d = *e->defender;
    if (e->effect == 8 && !Asleep(d)) {
        return 1;
    }
    // Bit 4 of byte 16 stops effects 3 and 8, even when the target is asleep.
    return (e->effect == 8 || e->effect == 3) && CondBit(d, 16, 4) ? 1 : 0;
}

int32_t BattleAi_HitCertainByTarget(const AiHitEstimate* e) {
    const AiBattler& d = *e->defender;
    if (!CondBit(d, 17, 5)) {
        return 0;
    }
    // The certain hit doesn't hold for moves 89, 90 and 222 while the target's bit 6 of byte 15 is
    // set. Those go on to the normal steps.
    return (e->move == 89 || e->move == 90 || e->move == 222) && CondBit(d, 15, 6) ? 0 : 1;
}

// Returns 1 only when the chance is final. Weather 1 fixes it at 255, while weather 2 sets 128 and
// returns 0, so stages and the target's item still change it.
int32_t BattleAi_HitForMove87(AiHitEstimate* e) {
    if (e->move != 87) {
        return 0;
    }
    if (e->weather == 1) {
        e->chance = 255;
        return 1;
    }
    if (e->weather == 2) {
        e->chance = 128;
    }
    return 0;
}

// Must run before BattleAi_EstimateHit, which scales or replaces the chance set here. No effect by
// type, or a target of higher level, makes it 0.
void BattleAi_HitForEffect38(AiHitEstimate* e) {
    const AiBattler& a = *e->attacker;
    const AiBattler& d = *e->defender;
    if (Type_GetEffectiveness(Move_GetType(e->move), d.types[0], d.types[1], CondBit(d, 13, 3) ? 1 : 0) == 0 ||
        a.level < d.level) {
        e->chance = 0;
    } else {
        e->chance = static_cast<std::uint8_t>(e->chance + 2 * (a.level - d.level));
    }
}

// The first rule that applies decides and returns, so the order is the priority. A block by the
// target beats a certain hit, and only moves that no rule settles reach the stage scaling.
void BattleAi_EstimateHit(AiHitEstimate* e) {
    const AiBattler& a = *e->attacker;
    const AiBattler& d = *e->defender;
    if (BattleAi_HitBlockedByTarget(e) != 0) {
        e->chance = 0;
        return;
    }
    if (BattleAi_HitCertainByTarget(e) != 0) {
        e->chance = 255;
        return;
    }
    if (BattleAi_HitForMove87(e) != 0) {
        return;
    }
    if (CondBit(a, 16, 0)) {
        e->chance = 255;
        return;
    }
    if (e->effect == 92 && !Asleep(a)) {
        e->chance = 0;
        return;
    }
    if (e->effect == 17) {
        e->chance = 255;
        return;
    }
    // Bit 3 of the target's byte 13 leaves out the attacker's stage 5 and the target's stage 6
    // together.
    if (!CondBit(d, 13, 3)) {
        BattleRule_ScaleStatByStages(&e->chance, a.stages[5], d.stages[6]);
    }
    if (d.item != 0 && Item_GetEffect(d.item) == 77) {
        // Held at 0 before the cast to a byte: 10 less 20 would otherwise wrap to 246.
        e->chance = static_cast<std::uint8_t>(std::max<std::int32_t>(e->chance - Item_GetParam(d.item), 0));
    }
}

// Damage if the move hits, since accuracy plays no part here. Move 0, an empty slot, gives 0.
int32_t BattleAi_MoveDamage(int32_t side, int32_t move) {
    if (move == 0) {
        return 0;
    }
    AiDamageEstimate e;
    BattleAi_PrepareDamage(&e, side, move);
    BattleAi_EstimateDamage(&e);
    return e.damage;
}

uint8_t BattleAi_MoveHitChance(int32_t side, int32_t move) {
    AiHitEstimate e;
    BattleAi_PrepareHit(&e, side, move);
    if (e.effect == 38) {
        BattleAi_HitForEffect38(&e);
    }
    BattleAi_EstimateHit(&e);
    return e.chance;
}

// ---- What a member has ----

int32_t BattleAi_HasMoveWithEffect(const AiBattler* battler, int32_t effect) {
    for (const std::uint8_t move : battler->moves) {
        if (move == AI_MOVE_NOT_SEEN) {
            break;
        }
        if (move != 0 && Move_GetEffect(move) == effect) {
            return 1;
        }
    }
    return 0;
}

int32_t BattleAi_HasMove(const AiBattler* battler, int32_t move) {
    for (const std::uint8_t m : battler->moves) {
        if (m == move) {
            return 1;
        }
    }
    return 0;
}

int32_t BattleAi_HasTypedMove(const AiBattler* battler, int32_t type) {
    for (const std::uint8_t move : battler->moves) {
        if (move == 0) {
            break;
        }
        // Moves of power 0 or 1 do not count as an attack of that type.
        if (move != AI_MOVE_NOT_SEEN && Move_GetType(move) == type && Move_GetPower(move) > 1) {
            return 1;
        }
    }
    return 0;
}

int32_t BattleAi_HasType(const AiBattler* battler, int32_t type) {
    return battler->types[0] == type || battler->types[1] == type ? 1 : 0;
}

// ---- The expected move ----

int32_t BattleAi_AvoidsReflected(int32_t defenderSide, int32_t move) {
    const std::int32_t d = defenderSide & 1;
    const std::uint8_t flags = BattleAi_KnownMember(d, ViewSide(d).inPlay) != nullptr
                                   ? BattleAi_KnownMember(d, ViewSide(d).inPlay)->flags
                                   : 0;
    const bool physicalReply = (flags & AI_KNOWN_RETURNS_PHYSICAL) != 0;
    const bool specialReply = (flags & AI_KNOWN_RETURNS_SPECIAL) != 0;
    const bool physical = Move_IsPhysical(move) != 0;
    // Reads the bit without drawing a new one, so all moves of one search avoid the same category
    // while gAiRandom stays unchanged.
    const bool r = (gAiRandom & 1) != 0;
    if (physicalReply && specialReply) {
        return (r ? physical : !physical) ? 1 : 0;
    }
    if (physicalReply) {
        return physical && r ? 1 : 0;
    }
    if (specialReply) {
        return !physical && r ? 1 : 0;
    }
    return 0;
}

// Needed once before a chain of searches. The best values start at 0 and the Search functions
// don't reset them, so several can add to one result.
void BattleAi_StartSearch(AiMoveSearch* search, int32_t side) {
    std::memset(search, 0, sizeof *search);
    search->side = static_cast<std::uint8_t>(side & 1);
}

// First drops moves the member couldn't use or that have no power to judge, then avoided ones, and
// only then runs the estimates. A dropped move leaves the search untouched.
void BattleAi_EstimateMove(AiMoveSearch* search) {
    const std::int32_t move = search->move;
    if (move == 0) {
        return;
    }
    const std::int32_t a = search->side;
    const AiBattler& attacker = View(a);
    const AiBattler& defender = View(1 - a);
    AiDamageEstimate damage;
    BattleAi_PrepareDamage(&damage, a, move);
    AiHitEstimate hit;
    BattleAi_PrepareHit(&hit, a, move);
    const std::int32_t effect = damage.effect;
    // Having move 214 lets a sleeping member's other moves stay in the search.
    const bool sleepMove = BattleAi_HasMove(&attacker, 214) != 0;
    switch (effect) {
    case 7:
        return;
    case 38:
        // Considered only while the target's bit 5 of byte 17 makes the hit certain.
        if (!CondBit(defender, 17, 5)) {
            return;
        }
        break;
    case 92:
        if (StatusBit(attacker, 5)) {
            return;
        }
        break;
    case 108:
    case 125:
        if (Asleep(attacker) && !sleepMove) {
            return;
        }
        break;
    default:
        // This tests the table power, before BattleAi_EstimateDamage replaces it for effects that
        // take theirs from the member.
        if (StatusBit(attacker, 5) || (Asleep(attacker) && !sleepMove) || damage.power == 0) {
            return;
        }
        break;
    }
    if (BattleAi_AvoidsReflected(1 - a, move) != 0) {
        return;
    }
    BattleAi_EstimateDamage(&damage);
    if (effect == 38) {
        BattleAi_HitForEffect38(&hit);
    }
    BattleAi_EstimateHit(&hit);
    std::int32_t d = damage.damage;
    // Marks these effects down so that a plain attack wins at similar damage: 100 counts as 40.
    // Effect 151 escapes this in weather 2.
    if (effect == 39 || effect == 75 || effect == 80 || effect == 145 || (effect == 151 && gAiState.weather != 2)) {
        d = static_cast<std::int32_t>(d * 0.4f);
    } else if (effect == 155) {
        d = static_cast<std::int32_t>(d * 0.65f);
    }
    // Strictly greater, so the first of two equal moves stays and a move without damage is never
    // recorded.
    if (d > search->bestDamage) {
        search->bestDamageMove = static_cast<std::uint8_t>(move);
        search->bestDamage = static_cast<std::uint16_t>(d);
    }
    // Weighs damage by hit chance: 100 at chance 128 gives 50, so a sure hit for 60 is preferred.
    const std::int32_t expected = d * hit.chance / 255;
    if (expected > search->bestExpected) {
        search->bestExpectedMove = static_cast<std::uint8_t>(move);
        search->bestExpected = static_cast<std::uint16_t>(expected);
    }
}

// Tries every move the species can learn by the member's level, for when too little has been seen.
// The result may be a move the member doesn't have.
void BattleAi_SearchLearnable(AiMoveSearch* search, int32_t side) {
    search->side = static_cast<std::uint8_t>(side & 1);
    const AiBattler& a = View(side);
    for (std::int32_t move = 1; move <= CREATURE_MOVE_COUNT; ++move) {
        if (Species_CanLearnMoveAny(a.species, move, a.level) != 0) {
            search->move = static_cast<std::uint8_t>(move);
            BattleAi_EstimateMove(search);
        }
    }
}

void BattleAi_SearchKnownMoves(AiMoveSearch* search, int32_t side) {
    search->side = static_cast<std::uint8_t>(side & 1);
    const AiKnownMember* known = BattleAi_KnownMember(side, ViewSide(side).inPlay);
    if (known == nullptr) {
        return;
    }
    for (const std::uint8_t move : known->moves) {
        // Skips empty slots and values outside the move table.
        if (move >= 1 && move <= CREATURE_MOVE_COUNT) {
            search->move = move;
            BattleAi_EstimateMove(search);
        }
    }
}

void BattleAi_SearchBattlerMoves(AiMoveSearch* search, int32_t side) {
    search->side = static_cast<std::uint8_t>(side & 1);
    // Reads the real moves from the Battler, not the view. Empty slots need no test, because
    // BattleAi_EstimateMove ignores move 0.
    for (const std::uint8_t move : BattlerOf(side & 1).moves) {
        search->move = move;
        BattleAi_EstimateMove(search);
    }
}

// Returns 0 when no move is expected to do damage.
uint8_t BattleAi_BestMove(int32_t side) {
    const std::int32_t s = side & 1;
    const AiBattler& b = View(s);
    // A member locked into a move, storing, recharging or rampaging has no choice to estimate.
    if (CondBit(b, 17, 4)) {
        // 255 means no move is recorded, so control falls through to the normal search. The same
        // holds for chosenMove below.
        if (b.copy39 != 255) {
            return b.copy39;
        }
    } else if (CondBit(b, 15, 0)) {
        return 117;
    } else if (CondBit(b, 16, 5)) {
        return 0;
    } else if (CondBit(b, 15, 1) || CondBit(b, 15, 4) || CondBit(b, 13, 5)) {
        if (SideOf(s).chosenMove != 255) {
            return SideOf(s).chosenMove;
        }
    }
    AiMoveSearch search;
    BattleAi_StartSearch(&search, s);
    const std::int32_t member = ViewSide(s).inPlay;
    const std::uint8_t remembered = BattleAi_RememberedMove(s, member, ViewSide(1 - s).inPlay);
    if (remembered != 0) {
        // The remembered move goes first and so wins ties against the other moves seen. Moves not
        // yet seen aren't guessed at in this case.
        search.move = remembered;
        BattleAi_EstimateMove(&search);
        BattleAi_SearchKnownMoves(&search, s);
    } else if (BattleAi_MemberHasFlag(s, member, AI_KNOWN_ALL_MOVES) != 0) {
        BattleAi_SearchBattlerMoves(&search, s);
    } else {
        BattleAi_SearchLearnable(&search, s);
    }
    return search.bestExpectedMove;
}

} // extern "C"
