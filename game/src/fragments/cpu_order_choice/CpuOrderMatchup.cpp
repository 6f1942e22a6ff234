// The matchup value of one member against one opponent: per move the estimated damage and the
// side-effect bonus the profile weighs, less the threat of the opponent's best hit back.

#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"

#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Estimates what a move does to an opponent and what its side effect is worth to a profile. A
// CpuMoveSim carries the work: the caller sets profile, attacker and defender,
// CpuOrder_FillMoveSim loads the move and clears the results, and CpuOrder_EstimateDamage sets
// power and stats, takes a fixed amount or the formula, then applies types. CpuOrder_EffectBonus
// adds to the same record. CpuOrder_GuessMaxDamage repeats the estimate over an attacker's
// possible moves and keeps the highest.
constexpr int kLastMove = 252;
// Type numbers from 20 up use the special stats, lower ones attack and defense.
constexpr std::uint8_t kSpecialTypes = 20;
constexpr std::uint8_t kPoisonType = 3;
constexpr int kAttack = 0;
constexpr int kDefense = 1;
constexpr int kSpeed = 2;
constexpr int kSpecialAttack = 3;
constexpr int kSpecialDefense = 4;

// Effects whose damage a threat estimate leaves out.
constexpr std::uint8_t kNoThreatEffects[] = {3, 7, 8, 26, 38, 39, 80, 145, 148, 154};

bool Flag(const CpuProfile* p, std::uint32_t bit) { return (p->flags & bit) != 0; }

// Profile byte n; bytes past the record weigh nothing.
std::int64_t W(const CpuProfile* p, int n) { return n >= 4 && n < CPU_PROFILE_SIZE ? p->bytes[n - 4] : 0; }

bool HasType(const MonRecord* m, std::uint8_t type) {
    return Species_GetType1(m->species) == type || Species_GetType2(m->species) == type;
}

// Must list the same effects as CpuOrder_FixedDamage, or type modifiers would scale an amount
// meant to be fixed.
bool IsFixed(std::uint8_t effect) { return effect == 38 || effect == 40 || effect == 41 || effect == 87 || effect == 88; }

} // namespace

extern "C" {

// Scales a value to 0..255 of the hit points: 50 of 200 gives 63. Both inputs are cut to 16 bits,
// which keeps the product within 32 bits, and zero hit points count as a full 255.
int32_t CpuOrder_HpFraction(uint32_t value, uint32_t hitPoints) {
    const std::uint32_t hp = hitPoints & 0xFFFF;
    if (hp == 0) {
        return 255;
    }
    return static_cast<std::int32_t>(std::min<std::uint32_t>(255, (value & 0xFFFF) * 255 / hp));
}

// Needed again before each move, because CpuOrder_SetPowerStats may overwrite power and the bonus
// accumulates. The profile and both members are left alone.
void CpuOrder_FillMoveSim(CpuMoveSim* sim, int32_t move) {
    sim->move = static_cast<std::uint8_t>(move);
    sim->effect = Move_GetEffect(move);
    sim->power = Move_GetPower(move);
    sim->type = Move_GetType(move);
    sim->accuracy = Move_GetAccuracy(move);
    sim->damage = 0;
    sim->bonus = 0;
}

void CpuOrder_SetPowerStats(CpuMoveSim* sim) {
    const MonRecord* a = sim->attacker;
    const MonRecord* d = sim->defender;
    std::uint32_t attack;
    if (sim->type >= kSpecialTypes) {
        attack = a->stats[kSpecialAttack];
        sim->defense = d->stats[kSpecialDefense];
        // The item doubles the stat for this species alone, before the type modifiers.
        if (a->species == 25 && a->heldItem == 163) {
            attack *= 2;
        }
    } else {
        attack = a->stats[kAttack];
        sim->defense = d->stats[kDefense];
        if ((a->species == 104 || a->species == 105) && a->heldItem == 118) {
            attack *= 2;
        }
    }
    sim->attack = static_cast<std::int16_t>(attack);
    sim->level = a->level;
    switch (sim->effect) {
    case 99: sim->power = 60; break;
    // Power follows friendship here and its opposite in effect 123: a friendship of 200 gives 80
    // and 22.
    case 121: sim->power = static_cast<std::uint8_t>(a->friendship * 2 / 5); break;
    case 122: sim->power = 52; break;
    case 123: sim->power = static_cast<std::uint8_t>((255 - a->friendship) * 2 / 5); break;
    case 126: sim->power = 64; break;
    default: break;
    }
}

// Returns 1 when the effect sets its own damage, and 0 to send the caller on to the formula.
int32_t CpuOrder_FixedDamage(CpuMoveSim* sim) {
    const MonRecord* a = sim->attacker;
    const MonRecord* d = sim->defender;
    switch (sim->effect) {
    // 65535 is the largest value CpuOrder_HpFraction keeps, so it reads as a full knockout; a
    // lower-level attacker gets 0.
    case 38: sim->damage = a->level >= d->level ? 65535 : 0; return 1;
    // The floor of 1 matters at 1 hit point, where half rounds down to 0.
    case 40: sim->damage = std::max(1, d->hp / 2); return 1;
    case 41: sim->damage = sim->power; return 1;
    case 87: sim->damage = a->level; return 1;
    case 88: sim->damage = a->level * 3 / 4; return 1;
    default: return 0;
    }
}

void CpuOrder_DamageFormula(CpuMoveSim* sim) {
    std::uint32_t def = sim->defense;
    if (sim->effect == 7) {
        def /= 2;
    }
    // Halving a defense of 1 leaves 0, which would divide by zero below.
    if (def == 0) {
        def = 1;
    }
    // Read back as unsigned, so a doubled stat above 32767 isn't taken as negative.
    const std::uint32_t attack = static_cast<std::uint16_t>(sim->attack);
    // The divisions truncate in this order. Level 50, attack 100, power 80 and defense 100 give a
    // level term of 22, then 1760, then 35; the final step adds 2.
    std::uint32_t base = attack * sim->power * (sim->level * 2u / 5 + 2) / def / 50;
    const std::uint8_t item = sim->attacker->heldItem;
    if (Item_HasHeldEffect(item, sim->type)) {
        base = (Item_GetParam(item) + 100u) * base / 100;
    }
    sim->damage = static_cast<std::int32_t>(base < 999 ? base + 2 : 998);
}

void CpuOrder_ApplyTypeModifiers(CpuMoveSim* sim) {
    if (Flag(sim->profile, CPU_FLAG_NO_TYPE_MODIFIERS) || IsFixed(sim->effect) || sim->effect == 148) {
        return;
    }
    if (HasType(sim->attacker, sim->type)) {
        // A move sharing a type with its user gains half again, rounded down: 37 becomes 55. This
        // comes before effectiveness, so the rounding carries into it.
        sim->damage += sim->damage / 2;
    }
    const std::int32_t species = sim->defender->species;
    Type_ApplyEffectiveness(&sim->damage, sim->type, Species_GetType1(species), Species_GetType2(species), 0);
}

int32_t CpuOrder_EstimateDamage(CpuMoveSim* sim) {
    CpuOrder_SetPowerStats(sim);
    if (!CpuOrder_FixedDamage(sim)) {
        CpuOrder_DamageFormula(sim);
    }
    CpuOrder_ApplyTypeModifiers(sim);
    return sim->damage;
}

// Returns 0 if no move counts. It reads the working profile, so that must be loaded first.
int32_t CpuOrder_GuessMaxDamage(const MonRecord* attacker, const MonRecord* defender) {
    CpuMoveSim sim = {};
    sim.profile = CpuOrder_WorkingProfile();
    sim.attacker = attacker;
    sim.defender = defender;
    std::int32_t best = 0;
    // One record serves all the moves; filling it anew wipes the previous move's power and damage.
    const auto consider = [&](std::int32_t move) {
        CpuOrder_FillMoveSim(&sim, move);
        if (sim.power == 0 || std::find(std::begin(kNoThreatEffects), std::end(kNoThreatEffects), sim.effect) !=
                                  std::end(kNoThreatEffects)) {
            return;
        }
        best = std::max(best, CpuOrder_EstimateDamage(&sim));
    };
    if (Flag(sim.profile, CPU_FLAG_OWN_MOVES)) {
        for (const std::uint8_t move : attacker->moves) {
            if (move == 0) {
                break;
            }
            consider(move);
        }
    } else {
        // Without the own-moves flag, the attacker is assumed to know whatever its species can
        // learn by its level. The direction of the loop doesn't affect the maximum.
        for (std::int32_t move = kLastMove; move >= 1; --move) {
            if (Species_CanLearnMoveAny(attacker->species, move, attacker->level)) {
                consider(move);
            }
        }
    }
    return best;
}

// Most branches multiply a profile byte by a tuning factor and scale it by the effect chance out
// of 255: chance 51, factor 10 and byte 100 give 200. Effects without a branch add 0.
void CpuOrder_EffectBonus(CpuMoveSim* sim) {
    const CpuProfile* p = sim->profile;
    const CpuOrderTuning& t = gCpuOrderTuning;
    const MonRecord* a = sim->attacker;
    const MonRecord* d = sim->defender;
    const std::int64_t s = Move_GetEffectChance(sim->move);
    const std::int64_t status = t.statusFactor;
    const std::int64_t stat = t.statFactor;
    const std::int64_t speed = t.speedFactor;
    const std::int64_t misc = t.miscFactor;
    const auto effective = [&] {
        // Tests for no effect at all; a resisted type still earns the bonus.
        return Type_GetEffectiveness(sim->type, Species_GetType1(d->species), Species_GetType2(d->species), 0) != 0;
    };
    const bool faster = a->stats[kSpeed] > d->stats[kSpeed];
    const int e = sim->effect;
    std::int64_t add = 0;
    if (e == 1) {
        add = W(p, 12) * status;
    } else if (e == 2 || e == 77) {
        add = !HasType(d, kPoisonType) && effective() ? s * status * W(p, 13) / 255 : 0;
    } else if (e == 33 || e == 66) {
        // Same weight as the branch above, with the chance taken as a certain 255.
        add = !HasType(d, kPoisonType) && effective() ? 255 * status * W(p, 13) / 255 : 0;
    } else if (e == 4 || e == 108 || e == 125) {
        add = !HasType(d, sim->type) && effective() ? s * status * W(p, 14) / 255 : 0;
    } else if (e == 5) {
        add = !HasType(d, sim->type) && effective() ? s * status * W(p, 15) / 255 : 0;
    } else if (e == 6 || e == 152) {
        add = effective() ? W(p, 16) * s * status / 255 : 0;
    } else if (e == 67) {
        add = effective() ? W(p, 16) * 255 * status / 255 : 0;
    } else if (e >= 10 && e <= 16) {
        // The effect number selects the byte: effect 10 reads byte 23 and effect 16 reads byte 29.
        // Effects 50 to 56 use the same bytes at double value.
        add = W(p, 23 + (e - 10)) * stat;
    } else if (e >= 50 && e <= 56) {
        add = W(p, 23 + (e - 50)) * stat * 2;
    } else if (e >= 69 && e <= 74) {
        add = W(p, 30 + static_cast<int>(s)) * stat * (e - 68) / 255;
    } else if (e == 138) {
        add = 2 * s * stat * W(p, 24) / 255;
    } else if (e == 139) {
        add = 2 * s * stat * W(p, 23) / 255;
    } else if (e == 140) {
        for (int k = 23; k <= 27; ++k) {
            // Each share is rounded down before adding, so the sum may be a little below one
            // combined division.
            add += s * stat * W(p, k) / 255;
        }
    } else if (e == 31 || e == 146) {
        // The bonus depends on moving first, so an equal or lower speed gets nothing.
        add = faster ? W(p, 17) * s * speed / 255 : 0;
    } else if (e == 141) {
        add = faster ? 255 * speed * W(p, 17) / 255 : 0;
    } else if (e == 49) {
        add = W(p, 18) * speed;
    } else if (e == 76) {
        add = W(p, 18) * s * speed / 255;
    } else if (e == 35 || e == 46 || e == 47 || e == 65 || e == 86) {
        const int byte = e == 35 ? 37 : e == 46 ? 38 : e == 47 ? 39 : e == 65 ? 40 : 41;
        add = W(p, byte) * misc;
    } else if (e == 127) {
        add = W(p, 46) * misc;
    } else if (e == 120) {
        const std::int32_t ga = Species_GetGender(a->species, a->dvWord);
        const std::int32_t gd = Species_GetGender(d->species, d->dvWord);
        // Gender 0 on either side cancels the bonus, as do equal genders.
        add = ga != 0 && gd != 0 && ga != gd ? W(p, 21) * misc : 0;
    }
    // Effects 19..24 and 59..64 weigh by a byte past the 68-byte record: they weigh nothing.
    sim->bonus = static_cast<std::int32_t>(sim->bonus + add);
}

} // extern "C"
