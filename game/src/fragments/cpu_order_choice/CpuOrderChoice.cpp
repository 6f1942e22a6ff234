// The computer order choice: member values, trios the profile allows, the best eight, the drawn
// candidate, its lead, and the side's rewritten member slots.

#include "game/fragments/cpu_order_choice/CpuOrderChoice.h"

#include "game/core/BattleRules.h"
#include "game/core/Dma.h"
#include "game/core/Random.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Turns a computer-run side's roster into a new member order. CpuOrder_Choose drives the path: it
// loads the profile into sProfile, fills sValues with a value and rank per member, gathers scored
// trios in sList, draws one of the leading entries, picks its lead and rewrites the roster. The
// steps hand results on through these file statics, so they depend on that order, and
// CpuOrder_Seed must have stored the battle setup first. The draws share one random stream, so
// adding or dropping one shifts later choices.
CpuOrderTuning gCpuOrderTuning;

namespace {

constexpr int kTrio = 3;
constexpr int kAttackTypes = 18;
constexpr std::int32_t kNeutral = 10;
constexpr int kLeadMoveEffect = 127;
constexpr int kLeadMoveWeightByte = 46;
constexpr int kSpeed = 2;

BattleSetup* sSetup;
const BattleRules* sRules;
CpuProfile sProfile;
// Indexed by roster position, not by place within a trio; read it through candidate->members[k].
CpuMemberValue sValues[BATTLE_ROSTER_MEMBERS];
CpuCandidateList sList;
std::int32_t sAvoidedRank;

bool Flag(std::uint32_t bit) { return (sProfile.flags & bit) != 0; }

// n counts from the start of the whole record, whose first four bytes are the flags, so byte 8
// sits at bytes[4]. Numbers outside the record weigh 0.
std::uint8_t ProfileByte(int n) { return n >= 4 && n < CPU_PROFILE_SIZE ? sProfile.bytes[n - 4] : 0; }

std::int32_t Coin() { return static_cast<std::int32_t>(Random_Next() & 1); }

void LoadProfile(BattleSide& s) {
    const std::int32_t n = s.computer;
    if (n != CPU_PROFILE_KEEP) {
        // Profile 255 is the one the side already holds (a replayed battle): nothing to read.
        std::uint8_t raw[CPU_PROFILE_SIZE] = {};
        // Profile numbers start at 1, so profile 1 is the first record of the table.
        const std::uint32_t at = CPU_PROFILE_TABLE_ROM + static_cast<std::uint32_t>(n - 1) * CPU_PROFILE_SIZE;
        Dma_ReadRom(raw, at, at + CPU_PROFILE_SIZE, 0);
        CpuProfile p;
        // The record stores its flags high byte first; assembling them by shifts gives the same
        // value on a host of either byte order.
        p.flags = (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) | (std::uint32_t{raw[2]} << 8) | raw[3];
        std::memcpy(p.bytes, raw + 4, sizeof p.bytes);
        // The side keeps its own copy, which is what a later call with CPU_PROFILE_KEEP picks up.
        std::memcpy(s.profile, &p, sizeof p);
    }
    std::memcpy(&sProfile, s.profile, sizeof sProfile);
}

} // namespace

extern "C" {

CpuProfile* CpuOrder_WorkingProfile(void) { return &sProfile; }
CpuMemberValue* CpuOrder_MemberValues(void) { return sValues; }
CpuCandidateList* CpuOrder_Candidates(void) { return &sList; }

void CpuOrder_Seed(BattleSetup* setup, const BattleRules* rules) {
    sSetup = setup;
    sRules = rules;
    const std::uint32_t a = Port_XcheckRandom(1, "func_842033EC", static_cast<std::uint32_t>(port_osGetCount())) &
                            Random_LibNext();
    // Swaps the 16-bit halves: 0x12345678 would seed 0x56781234.
    Random_SetSeed((a << 16) | (a >> 16));
}

// Sums over the member's move slots: damage as a share of the opponent's hit points, plus the
// side-effect bonus, minus the threat. The result can be negative, and the threat is taken off
// once per slot.
int32_t CpuOrder_MatchupValue(int32_t side, int32_t otherSide, int32_t member, int32_t otherMember) {
    const MonRecord* a = &sSetup->sides[side].roster[member];
    const MonRecord* d = BattleSide_Slot(&sSetup->sides[otherSide], otherMember);
    // The arguments are reversed on purpose: the opponent attacks here, and the fraction is of
    // this member's hit points.
    const std::int64_t f = CpuOrder_HpFraction(static_cast<std::uint32_t>(CpuOrder_GuessMaxDamage(d, a)), a->hp);
    const std::int64_t w8 = ProfileByte(8);
    const std::int64_t w9 = ProfileByte(9);
    const std::int64_t w10 = ProfileByte(10);
    // 64-bit terms: h x accuracy x hitFactor x W8 reaches about 4.2e9 before the division.
    std::int64_t sum = 0;
    for (const std::uint8_t move : a->moves) {
        CpuMoveSim sim = {};
        sim.profile = &sProfile;
        sim.attacker = a;
        sim.defender = d;
        CpuOrder_FillMoveSim(&sim, move);
        // Powerless moves skip the estimate, which could otherwise give them damage through the
        // effect-based power or fixed amounts.
        const std::int32_t dmg = sim.power != 0 ? CpuOrder_EstimateDamage(&sim) : 0;
        const std::int64_t h = CpuOrder_HpFraction(static_cast<std::uint32_t>(dmg), d->hp);
        CpuOrder_EffectBonus(&sim);
        // A move with effect 7 counts the threat at its full 255, whatever the opponent could do.
        const std::int64_t t = sim.effect == 7 ? 255 : f;
        sum += h * sim.accuracy * gCpuOrderTuning.hitFactor * w8 / 255 + std::int64_t{sim.accuracy} * sim.bonus * w10 / 255 -
               t * w9 * gCpuOrderTuning.threatFactor;
    }
    return static_cast<std::int32_t>(sum);
}

void CpuOrder_ClearCandidates(void) {
    std::memset(&sList, 0, sizeof sList);
    for (CpuCandidate& c : sList.entries) {
        // Zeroed entries would hold score 0 and outrank trios with negative totals, so unused
        // places get the empty score.
        c.score = CPU_CANDIDATE_EMPTY_SCORE;
    }
}

// Also resets the ranks to 0, which CpuOrder_RankMembers reads as not yet ranked.
void CpuOrder_ValueMembers(int32_t side) {
    const BattleSide& s = sSetup->sides[side];
    const BattleSide& o = sSetup->sides[1 - side];
    for (int i = 0; i < s.rosterCount; ++i) {
        sValues[i].rank = 0;
        if (Flag(CPU_FLAG_RANDOM_VALUES)) {
            sValues[i].value = static_cast<std::int32_t>(Random_Next() & 0xFFFF);
            continue;
        }
        std::int64_t sum = 0;
        for (int j = 0; j < std::min<int>(o.rosterCount, BATTLE_SIDE_SLOTS); ++j) {
            sum += CpuOrder_MatchupValue(side, 1 - side, i, j);
        }
        sValues[i].value = static_cast<std::int32_t>(sum);
    }
}

// Picks the highest unranked value once per rank, 1 being the best. Ties go to the lower index:
// values 50, 80, 80 get ranks 3, 1, 2.
void CpuOrder_RankMembers(int32_t side) {
    const int count = sSetup->sides[side].rosterCount;
    for (int r = 1; r <= count; ++r) {
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (sValues[i].rank == 0 && (best < 0 || sValues[i].value > sValues[best].value)) {
                best = i;
            }
        }
        sValues[best].rank = static_cast<std::uint8_t>(r);
    }
}

// Keeps the list sorted from high to low. The entries below the insertion point move down from the
// end, the last one falls off, and a candidate that beats nothing is dropped.
void CpuOrder_InsertCandidate(const CpuCandidate* candidate) {
    for (int k = 0; k < CPU_CANDIDATES; ++k) {
        const std::int32_t held = sList.entries[k].score;
        // On equal scores a coin decides whether the newcomer goes in front; if it loses, it is
        // compared with the next entry.
        if (held > candidate->score || (held == candidate->score && Coin() == 0)) {
            continue;
        }
        for (int m = CPU_CANDIDATES - 1; m > k; --m) {
            sList.entries[m] = sList.entries[m - 1];
        }
        sList.entries[k] = *candidate;
        if (sList.count < CPU_CANDIDATES) {
            ++sList.count;
        }
        return;
    }
}

// Lowers the score of a trio whose members resist the same types. The cuts compound: 1000 becomes
// 900 after a type two members resist, then 630 after one that all three resist.
void CpuOrder_AdjustForResistances(CpuCandidate* candidate) {
    if (Flag(CPU_FLAG_NO_RESISTANCES)) {
        return;
    }
    const BattleSide& s = sSetup->sides[candidate->side];
    for (int t = 0; t < kAttackTypes; ++t) {
        bool resists[kTrio];
        for (int k = 0; k < kTrio; ++k) {
            const std::int32_t species = s.roster[candidate->members[k]].species;
            resists[k] = Type_GetEffectiveness(t, Species_GetType1(species), Species_GetType2(species), 0) < kNeutral;
        }
        // Counts resisting pairs, so m is 0, 1 or 3.
        const std::int64_t m = (resists[0] && resists[1]) + (resists[0] && resists[2]) + (resists[1] && resists[2]);
        const std::int64_t score = candidate->score;
        // A negative score is multiplied by more than one, so the penalty still lowers it: -1000
        // with one pair becomes -1100.
        candidate->score = static_cast<std::int32_t>(score > 0 ? score * (10 - m) / 10 : score * (10 + m) / 10);
    }
}

void CpuOrder_ListTrios(int32_t side) {
    const BattleSide& s = sSetup->sides[side];
    // Drawn as 1 or 2 even when the avoid-rank flag is off, so the random stream advances the same
    // way for either setting.
    sAvoidedRank = static_cast<std::int32_t>(Random_Next() & 1) + 1;
    const std::uint32_t cap = sRules != nullptr ? sRules->levelSumCap : 0;
    const int last = s.rosterCount - 1;
    // The loops walk the 20 index trios of a six-member roster in rising order; holding i at 0
    // leaves the 10 that contain member 0. CpuOrder_Choose calls this for six members, which the
    // fixed bounds rely on.
    const int iEnd = Flag(CPU_FLAG_FIRST_MEMBER_ONLY) ? 0 : 3;
    for (int i = 0; i <= iEnd; ++i) {
        for (int j = i + 1; j <= 4; ++j) {
            for (int l = j + 1; l <= 5; ++l) {
                const std::uint32_t levels = std::uint32_t{s.roster[i].level} + s.roster[j].level + s.roster[l].level;
                // A cap of 0 is none, as everywhere else the rules are read.
                if (cap != 0 && levels > cap) {
                    continue;
                }
                if (Flag(CPU_FLAG_END_WITH_LAST) && l != last) {
                    continue;
                }
                if (Flag(CPU_FLAG_AVOID_RANK) &&
                    (sValues[i].rank == sAvoidedRank || sValues[j].rank == sAvoidedRank || sValues[l].rank == sAvoidedRank)) {
                    continue;
                }
                // Each of the index groups {0, 3}, {1, 4}, {2, 5} once: the residues add to 3 and differ.
                if (Flag(CPU_FLAG_INDEX_GROUPS) &&
                    !(i % 3 != j % 3 && j % 3 != l % 3 && i % 3 != l % 3)) {
                    continue;
                }
                CpuCandidate c = {};
                c.side = static_cast<std::uint8_t>(side);
                c.memberCount = kTrio;
                c.members[0] = static_cast<std::uint8_t>(i);
                c.members[1] = static_cast<std::uint8_t>(j);
                c.members[2] = static_cast<std::uint8_t>(l);
                c.score = static_cast<std::int32_t>(std::int64_t{sValues[i].value} + sValues[j].value + sValues[l].value);
                CpuOrder_AdjustForResistances(&c);
                CpuOrder_InsertCandidate(&c);
            }
        }
    }
}

// Writes leadScore for the candidate's members alone; other entries of sValues keep what they had.
void CpuOrder_ScoreLeads(const CpuCandidate* candidate) {
    const BattleSide& s = sSetup->sides[candidate->side];
    int best = -1;
    int fast = -1;
    std::uint32_t fastSpeed = 0;
    for (int k = 0; k < candidate->memberCount; ++k) {
        const int m = candidate->members[k];
        if (best < 0 || sValues[m].value > sValues[best].value || (sValues[m].value == sValues[best].value && Coin())) {
            best = m;
        }
        const std::uint32_t speed = s.roster[m].stats[kSpeed];
        // Starts from speed 0, so if all speeds are 0 and the coins fail, no member gets the speed
        // bonus.
        if (speed > fastSpeed || (speed == fastSpeed && Coin())) {
            fast = m;
            fastSpeed = speed;
        }
    }
    // The profile byte acts as a fraction of 128: a byte of 64 gives half of leadMoveWeight per
    // matching move.
    const std::int32_t perMove =
        static_cast<std::int32_t>((std::uint32_t{gCpuOrderTuning.leadMoveWeight} * ProfileByte(kLeadMoveWeightByte)) >> 7);
    for (int k = 0; k < candidate->memberCount; ++k) {
        const int m = candidate->members[k];
        // The scores are cleared here, before the two bonuses below, which may both land on one
        // member.
        sValues[m].leadScore = 0;
        for (const std::uint8_t move : s.roster[m].moves) {
            if (move == 0) {
                break;
            }
            if (Move_GetEffect(move) == kLeadMoveEffect) {
                sValues[m].leadScore += perMove;
            }
        }
    }
    if (best >= 0) {
        sValues[best].leadScore += Flag(CPU_FLAG_SUBTRACT_BEST) ? -std::int32_t{gCpuOrderTuning.leadValueBonus}
                                                                : std::int32_t{gCpuOrderTuning.leadValueBonus};
    }
    if (fast >= 0) {
        sValues[fast].leadScore += gCpuOrderTuning.leadSpeedBonus;
    }
}

void CpuOrder_ChooseLead(CpuCandidate* candidate) {
    const int c = candidate->memberCount;
    // An empty candidate must stop here, as the random lead below takes a remainder by c.
    if (c == 0 || Flag(CPU_FLAG_KEEP_LEAD)) {
        return;
    }
    int a = 0;
    if (Flag(CPU_FLAG_RANDOM_LEAD)) {
        a = static_cast<int>(Random_Next() % static_cast<std::uint32_t>(c));
    } else {
        CpuOrder_ScoreLeads(candidate);
        for (int k = 1; k < c; ++k) {
            const std::int32_t score = sValues[candidate->members[k]].leadScore;
            const std::int32_t held = sValues[candidate->members[a]].leadScore;
            if (score > held || (score == held && Coin())) {
                a = k;
            }
        }
    }
    // Swaps rather than shifts: members {1, 3, 4} with a = 2 become {4, 3, 1}.
    const std::uint8_t first = candidate->members[0];
    candidate->members[0] = candidate->members[a];
    candidate->members[a] = first;
}

void CpuOrder_ApplyLineup(const CpuCandidate* candidate) {
    BattleSide& s = sSetup->sides[candidate->side];
    const int count = s.rosterCount;
    MonRecord before[BATTLE_ROSTER_MEMBERS];
    // The roster is overwritten front to back, so the members are read from this copy. The array
    // holds six, which CpuOrder_Choose has checked.
    std::memcpy(before, s.roster, sizeof(MonRecord) * static_cast<std::size_t>(count));
    bool used[BATTLE_ROSTER_MEMBERS] = {};
    int slot = 0;
    for (int k = 0; k < candidate->memberCount; ++k) {
        s.roster[slot++] = before[candidate->members[k]];
        used[candidate->members[k]] = true;
    }
    // The rest follow in their old order: choosing {4, 0, 2} out of six gives 4, 0, 2, 1, 3, 5.
    for (int m = 0; m < count; ++m) {
        if (!used[m]) {
            s.roster[slot++] = before[m];
        }
    }
}

void CpuOrder_Choose(int32_t side) {
    BattleSide& s = sSetup->sides[side];
    // Built for sides of up to six members; a larger (double-battle) side is left as handed over.
    if (s.computer == 0 || s.rosterCount > BATTLE_ROSTER_MEMBERS) {
        return;
    }
    LoadProfile(s);
    CpuOrder_ClearCandidates();
    CpuOrder_ValueMembers(side);
    CpuOrder_RankMembers(side);
    if (s.rosterCount == BATTLE_ROSTER_MEMBERS && s.memberCount == kTrio) {
        CpuOrder_ListTrios(side);
        // When the profile or the level cap rejects all trios, the roster stays as it was; the
        // count - 1u below would also wrap.
        if (sList.count == 0) {
            return;
        }
    } else {
        // Other sizes get a single candidate made of the first members in place, so just the lead
        // can change.
        CpuCandidate& c = sList.entries[0];
        c.side = static_cast<std::uint8_t>(side);
        c.memberCount = s.memberCount < s.rosterCount ? s.memberCount : s.rosterCount;
        for (int k = 0; k < c.memberCount; ++k) {
            c.members[k] = static_cast<std::uint8_t>(k);
        }
        c.score = 0;
        sList.count = 1;
    }
    const std::uint32_t limit = Flag(CPU_FLAG_BEST_EIGHT) ? 7 : 3;
    // top is the last index that may be drawn: with five candidates and the normal limit it is 3,
    // with two it is 1.
    const std::uint32_t top = sList.count - 1u < limit ? sList.count - 1u : limit;
    CpuCandidate& chosen = sList.entries[Random_Next() % (top + 1)];
    if (chosen.memberCount == 0) {
        return;
    }
    CpuOrder_ChooseLead(&chosen);
    CpuOrder_ApplyLineup(&chosen);
}

} // extern "C"
