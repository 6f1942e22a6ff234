// The computer opponent's decision: the view of the battle it decides on, the 24 candidates (member
// m, slot k at 4 m + k) marked, simulated, valued and given their standing terms, the choice and
// the command left for the menu driver, and the guess whether the opponent will switch.
//
// Sections: state and accessors; profiles; the view; marking; evaluation and standing terms; the
// choice; the switch prediction.

#include "AiInternal.h"

#include "game/core/Dma.h"
#include "game/core/Random.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstring>

using namespace Game::Battle;
using namespace Game::Battle::Ai;

// Turns the state of a battle into one encoded command for a computer-controlled side. The steps
// pass their results through the globals below rather than as arguments: the view in gAiState
// fixes which side is deciding, the flags in gAiCandidates say which entries count, and the terms
// stored there are summed before the choice reads them. BattleAi_Decide runs these steps in the
// order they depend on, and BattleAi_DecideAgain repeats the later ones on the view already built.
// The switch prediction overwrites part of the view while it works, so it saves a copy on gAiStack
// and restores it. Ties and variations use the shared random generator, so adding or moving a draw
// changes later decisions.
AiState gAiState = {};
AiStateStack gAiStack = {};
AiCandidate gAiCandidates[AI_CANDIDATES] = {};
uint8_t gAiRandom = 0;
AiPrediction gAiPrediction = {};

namespace {

constexpr std::uint8_t kMenuMoves = 2;
constexpr std::uint8_t kMenuSendOut = 5;
// The two command values keep their low nibble clear, because WriteCommand puts random bits there.
constexpr std::uint8_t kMoveCommand = 0x20;
constexpr std::uint8_t kSwitchCommand = 0x50;

bool Valid(const AiCandidate& c) {
    return (c.flags & AI_CANDIDATE_VALID) != 0;
}
bool IsSwitch(const AiCandidate& c) {
    return (c.flags & AI_CANDIDATE_SWITCH) != 0;
}

// The quarter of health 0..3 and hp x 255 / max (0 for a maximum of 0).
std::int32_t HealthShare(std::uint32_t hp, std::uint32_t maxHp) {
    // A quarter is obtained by shifting the share right by 6: 50 of 200 gives 63, quarter 0, while
    // full health gives 255, quarter 3.
    return maxHp != 0 ? static_cast<std::int32_t>(hp * 255u / maxHp) : 0;
}

// Packs the command into the high nibble of the first byte and the index into the high nibble of
// the second. The low three bits of each are random filler, so a switch to member 3 gives 0x50 to
// 0x57 and then 0x30 to 0x37. Takes two draws from the generator.
void WriteCommand(std::int32_t side, std::uint8_t command, std::int32_t index) {
    BattleInput& input = gBattle.input[side];
    input.aiDecision[0] = static_cast<std::uint8_t>(command | (Random_Next() & 7));
    input.aiDecision[1] = static_cast<std::uint8_t>(((index & 0xF) << 4) | (Random_Next() & 7));
}

// Nothing valid: a command the menu driver can carry out. A replacement goes to the first member
// that can fight; else the first non-empty slot, which the menus turn into the rules' fallback move
// when no slot is usable.
void WriteFallbackCommand(std::int32_t side) {
    const BattleSide& s = SideOf(side);
    if (gBattle.input[side].requestedMenu == kMenuSendOut) {
        for (std::int32_t m = 0; m < PartySize(side); ++m) {
            if (m != s.inPlay && s.roster[m].hp != 0) {
                WriteCommand(side, kSwitchCommand, m);
                return;
            }
        }
    }
    // Also reached from the send-out menu when no other member has health left. The search stops
    // at slot 3 without testing it, so the index stays in 0..3 even with four empty slots.
    std::int32_t slot = 0;
    while (slot < 3 && s.battler.moves[slot] == 0) {
        ++slot;
    }
    WriteCommand(side, kMoveCommand, slot);
}

// Scores the switch-ins of side s into the prediction: true when one was found.
bool ScoreSwitchIns(std::int32_t s);

} // namespace

extern "C" {

// ---- State and accessors ----

void BattleAi_Reset(void) {
    std::memset(&gAiState, 0, sizeof gAiState);
    std::memset(&gAiStack, 0, sizeof gAiStack);
    BattleAi_ClearCandidates();
    gAiPrediction = AiPrediction{};
    gAiRandom = 0;
    BattleAi_InitKnowledge();
}

// Answers no for either side.
uint8_t BattleAi_WantsControl(int32_t /*side*/) {
    return 0;
}

// One byte is drawn per decision and kept, so all readers within that decision see the same value.
void BattleAi_DrawRandom(void) {
    gAiRandom = static_cast<std::uint8_t>(Random_Next());
}

uint8_t BattleAi_GetRandom(void) {
    return gAiRandom;
}

// An index outside the table gives null, which callers must test; BattleAi_CandidateHasFlag turns
// it into 0.
AiCandidate* BattleAi_GetCandidate(int32_t i) {
    return i >= 0 && i < AI_CANDIDATES ? &gAiCandidates[i] : nullptr;
}

// One matching bit of the mask is enough.
int32_t BattleAi_CandidateHasFlag(int32_t i, uint8_t mask) {
    const AiCandidate* c = BattleAi_GetCandidate(i);
    return c != nullptr && (c->flags & mask) != 0 ? 1 : 0;
}

void BattleAi_ClearCandidates(void) {
    std::memset(gAiCandidates, 0, sizeof gAiCandidates);
}

AiPrediction* BattleAi_GetPredictedSwitch(void) {
    return &gAiPrediction;
}
uint8_t BattleAi_GetPredictedMember(void) {
    return gAiPrediction.member;
}
uint8_t BattleAi_GetPredictedWeight(void) {
    return gAiPrediction.weight;
}

AiState* BattleAi_GetState(void) {
    return &gAiState;
}
AiSide* BattleAi_GetSide(int32_t side) {
    return &ViewSide(side);
}
AiBattler* BattleAi_GetBattler(int32_t side) {
    return &View(side);
}
uint8_t BattleAi_GetOwnSide(void) {
    return gAiState.ownSide;
}

// Scales value to 255ths of max, capped at 255 but with no lower bound. The product is taken in 64
// bits so that large values cannot overflow. A maximum of 0 counts as a full 255 here, whereas
// HealthShare gives 0. Example: 90 of 120 gives 191.
int32_t BattleAi_Ratio(int32_t value, int32_t max) {
    if (max == 0) {
        return 255;
    }
    const std::int64_t r = static_cast<std::int64_t>(value) * 255 / max;
    return static_cast<std::int32_t>(std::min<std::int64_t>(r, 255));
}

// ---- Profiles ----

void BattleAi_LoadProfile(int32_t side, int32_t personality) {
    std::uint8_t* profile = SideOf(side).profile;
    if (personality == 0) {
        std::memset(profile, 0, AI_PROFILE_BYTES);
    } else if (personality >= 1 && personality <= 254) {
        const std::uint32_t start = AI_ROM_PROFILES + AI_PROFILE_BYTES * static_cast<std::uint32_t>(personality - 1);
        Dma_ReadRom(profile, start, start + AI_PROFILE_BYTES, 0);
    }
}

void BattleAi_LoadProfiles(void) {
    BattleAi_LoadProfile(0, SideOf(0).computer);
    BattleAi_LoadProfile(1, SideOf(1).computer);
}

uint8_t* BattleAi_GetProfile(int32_t side) {
    return SideOf(side).profile;
}

int32_t BattleAi_ProfileHasFlag(int32_t side, uint32_t mask) {
    const std::uint8_t* p = SideOf(side).profile;
    // The first four profile bytes form a little-endian word, assembled by hand so that the result
    // does not depend on the host's byte order or alignment. Mask 0x100 therefore tests bit 0 of
    // the second byte.
    const std::uint32_t word = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return (word & mask) != 0 ? 1 : 0;
}

// ---- The view ----

void BattleAi_PushView(void) {
    if (gAiStack.depth < AI_STACK_FRAMES) {
        gAiStack.frames[gAiStack.depth++] = gAiState;
    }
}

void BattleAi_PopView(void) {
    if (gAiStack.depth > 0) {
        gAiState = gAiStack.frames[--gAiStack.depth];
    }
}

void BattleAi_CopySideHeader(int32_t side) {
    const BattleSide& s = SideOf(side);
    AiSide& v = ViewSide(side);
    v.rosterSize = s.memberCount;
    v.inPlay = s.inPlay;
    v.usable = s.membersAble;
    v.header[0] = s.conditionFlags;
    v.header[1] = s.conditionTurns[0];
    v.header[2] = s.conditionTurns[1];
    v.header[3] = s.conditionTurns[2];
}

// Reads the true record, which is why BattleAi_BuildView uses it for the deciding side. The copy
// lengths come from the destination arrays, so the source arrays must be at least as long.
void BattleAi_MemberInfoFromMon(AiMemberInfo* info, int32_t side, int32_t member) {
    std::memset(info, 0, sizeof *info);
    const MonRecord& mon = SideOf(side).roster[member];
    std::memcpy(info->moves, mon.moves, sizeof info->moves);
    info->item = mon.heldItem;
    info->happiness = mon.friendship;
    std::memcpy(info->stats, mon.stats, sizeof info->stats);
}

// The counterpart for the opposing side, filled from what has been recorded about the member. With
// no record the entry stays all zero, which readers must take as unknown.
void BattleAi_MemberInfoFromKnowledge(AiMemberInfo* info, int32_t side, int32_t member) {
    std::memset(info, 0, sizeof *info);
    if (const AiKnownMember* known = BattleAi_KnownMember(side, member)) {
        std::memcpy(info->moves, known->moves, sizeof info->moves);
        info->item = known->item;
        info->happiness = known->happiness;
        std::memcpy(info->stats, known->stats, sizeof info->stats);
    }
}

// Rebuilds the view from nothing, so no earlier content survives. The deciding side is described
// from its real roster and battler, the other from knowledge, which must be refreshed beforehand.
// All roster places are filled, whatever the party size.
void BattleAi_BuildView(int32_t side) {
    const std::int32_t own = side & 1;
    const std::int32_t other = 1 - own;
    std::memset(&gAiState, 0, sizeof gAiState);
    gAiState.ownSide = static_cast<std::uint8_t>(own);
    gAiState.otherSide = static_cast<std::uint8_t>(other);
    BattleAi_CopySideHeader(0);
    BattleAi_CopySideHeader(1);
    for (std::int32_t m = 0; m < BATTLE_ROSTER_MEMBERS; ++m) {
        BattleAi_MemberInfoFromMon(&ViewSide(own).members[m], own, m);
        BattleAi_MemberInfoFromKnowledge(&ViewSide(other).members[m], other, m);
    }
    BattleAi_ImageFromBattler(&View(own), own);
    BattleAi_ImageFromKnowledge(&View(other), other, SideOf(other).inPlay);
    gAiState.weather = gBattle.setup->weather;
    gAiState.weatherTurns = gBattle.setup->weatherTurns;
}

// ---- Marking ----

int32_t BattleAi_MoveAllowed(int32_t side, int32_t move) {
    const std::int32_t effect = Move_GetEffect(move);
    // These three effects are refused when the side has fewer than two members able to fight;
    // other effects pass.
    return (effect == 7 || effect == 98 || effect == 114) && SideOf(side).membersAble < 2 ? 0 : 1;
}

// A slot without PP still counts when no move of the side has PP left, so that the side is not
// left without candidates. BattleAi_EvaluateCandidates then simulates a substitute move for it. A
// disabled or empty slot is refused in either case.
int32_t BattleAi_SlotUsable(int32_t side, int32_t slot) {
    const Battler& b = BattlerOf(side);
    const std::uint8_t move = b.moves[slot & 3];
    return move != 0 && (b.pp[slot & 3] != 0 || Battle_HasMoveWithPP(side) == 0) && move != b.disabledMove ? 1 : 0;
}

// Tests the menu, the member's health and the slot, but not whether the member is already in play;
// BattleAi_MarkCandidates separates that case first.
int32_t BattleAi_SwitchUsable(int32_t side, int32_t member, int32_t slot) {
    const BattleSide& s = SideOf(side);
    return gBattle.input[side].requestedMenu != kMenuMoves && member >= 0 && member < PartySize(side) &&
                   s.roster[member].hp != 0 && s.roster[member].moves[slot & 3] != 0
               ? 1
               : 0;
}

void BattleAi_MarkCandidates(int32_t side) {
    const std::int32_t a = side & 1;
    const BattleSide& s = SideOf(a);
    const std::uint8_t menu = gBattle.input[a].requestedMenu;
    bool any = false;
    for (std::int32_t i = 0; i < AI_CANDIDATES; ++i) {
        AiCandidate& c = gAiCandidates[i];
        // Index 14, for example, is member 3, slot 2.
        const std::int32_t m = i / 4;
        const std::int32_t k = i % 4;
        c.flags = 0;
        if (m == s.inPlay) {
            // At the send-out menu the member in play gets no candidates, since a replacement has
            // to be named.
            if (menu != kMenuSendOut && BattleAi_SlotUsable(a, k) != 0 &&
                (s.membersAble > 1 || BattleAi_MoveAllowed(a, s.battler.moves[k]) != 0)) {
                c.flags = AI_CANDIDATE_VALID;
            }
        } else if (BattleAi_SwitchUsable(a, m, k) != 0) {
            // A replacement is compulsory, so the bars on switching tested in the next branch do
            // not apply. Bit 0x08 is added when the other side is choosing a replacement too.
            if (menu == kMenuSendOut) {
                // A voluntary switch, in the branch after this one, needs all three conditions:
                // flag 0x80 clear on the opposing battler, no binding turns left, and a profile
                // that permits switching.
                c.flags = gBattle.input[1 - a].requestedMenu == kMenuSendOut ? 0x0F : 0x07;
            } else if ((BattlerOf(1 - a).flagsD & 0x80) == 0 && s.battler.bindingTurns == 0 &&
                       BattleAi_ProfileHasFlag(a, AI_PROFILE_NEVER_SWITCH) == 0) {
                c.flags = AI_CANDIDATE_VALID | AI_CANDIDATE_SWITCH;
            }
        }
        any = any || Valid(c);
    }
    // Second pass for when everything was refused: the BattleAi_MoveAllowed test is dropped, so a
    // side whose moves all have a refused effect can still act. The bound on inPlay keeps the
    // index inside the table.
    if (!any && menu != kMenuSendOut && s.inPlay < BATTLE_ROSTER_MEMBERS) {
        for (std::int32_t k = 0; k < 4; ++k) {
            if (BattleAi_SlotUsable(a, k) != 0) {
                gAiCandidates[4 * s.inPlay + k].flags = AI_CANDIDATE_VALID;
            }
        }
    }
}

// ---- Evaluation and standing terms ----

void BattleAi_PrepareMoveCandidate(AiCandidate* c, int32_t side, int32_t move) {
    c->total = AI_LOWEST_TOTAL;
    const std::uint8_t flags = c->flags;
    // Clears from byte 1 up to, but not including, total, which was set just before. This relies
    // on the field order of AiCandidate: a field moved behind total would keep its value from the
    // last decision unless cleared separately, as turns is. The flags are saved around the
    // clearing because marking has already set them.
    std::memset(reinterpret_cast<std::uint8_t*>(c) + 1, 0, offsetof(AiCandidate, total) - 1);
    std::memset(c->turns, 0, sizeof c->turns);
    c->flags = flags;
    // The same move is entered for both simulated turns.
    c->turns[0].moves[side & 1] = static_cast<std::uint8_t>(move);
    c->turns[1].moves[side & 1] = static_cast<std::uint8_t>(move);
}

void BattleAi_PrepareSwitchCandidate(AiCandidate* c, int32_t side, int32_t member, int32_t move) {
    // Must come first, because it zeroes the turns that receive the member numbers below.
    BattleAi_PrepareMoveCandidate(c, side, move);
    c->turns[0].members[side & 1] = static_cast<std::uint8_t>(member);
    c->turns[1].members[side & 1] = static_cast<std::uint8_t>(member);
}

// Works on the marks left by BattleAi_MarkCandidates and on the view's own side. Simulation and
// valuation come before the standing terms, which read the expected damage, and the sum comes last
// because it collects what the others stored.
void BattleAi_EvaluateCandidates(void) {
    const std::int32_t a = Own();
    const BattleSide& s = SideOf(a);
    const bool neverSwitch = BattleAi_ProfileHasFlag(a, AI_PROFILE_NEVER_SWITCH) != 0;
    if (BattleAi_ProfileHasFlag(a, AI_PROFILE_NO_PREDICTION) == 0) {
        BattleAi_PredictSwitchIn(Other());
    }
    for (std::int32_t i = 0; i < AI_CANDIDATES; ++i) {
        AiCandidate& c = gAiCandidates[i];
        if (!Valid(c)) {
            continue;
        }
        const std::int32_t m = i / 4;
        const std::int32_t k = i % 4;
        if (!IsSwitch(c)) {
            // With the low six bits of the PP byte at zero, move 165 is simulated in place of the
            // slot's move.
            const std::int32_t move = (s.battler.pp[k] & 0x3F) != 0 ? s.battler.moves[k] : 165;
            BattleAi_PrepareMoveCandidate(&c, a, move);
            BattleAi_SimulateMove(&c);
            BattleAi_ValueCandidate(&c, a);
        } else {
            BattleAi_PrepareSwitchCandidate(&c, a, m, s.roster[m].moves[k]);
            // Under a never-switch profile a switch is prepared, which clears its old terms, but
            // is simulated only if it carries the forced flag.
            if (!neverSwitch || (c.flags & AI_CANDIDATE_FORCED) != 0) {
                BattleAi_SimulateSwitch(&c);
                BattleAi_ValueCandidate(&c, a);
            }
        }
    }
    for (AiCandidate& c : gAiCandidates) {
        if (Valid(c) && !(IsSwitch(c) && neverSwitch)) {
            BattleAi_AdjustForEffect(&c);
        }
    }
    BattleAi_AddStandingTerms();
    BattleAi_SumCandidates();
}

// Replaces the lowest total set during preparation. Entries that are not valid keep whatever total
// they had, so readers must test the flag first.
void BattleAi_SumCandidates(void) {
    for (AiCandidate& c : gAiCandidates) {
        if (Valid(c)) {
            c.total = c.standing + c.exchange + c.expectedValue + c.effectAdjustment;
        }
    }
}

void BattleAi_AddStandingTerms(void) {
    const std::int32_t a = Own();
    const BattleSide& side = SideOf(a);
    const Battler& b = side.battler;
    const MonRecord& own = side.roster[side.inPlay < BATTLE_ROSTER_MEMBERS ? side.inPlay : 0];
    const std::int64_t w = gAiTuning.knockOutWeight;
    const std::int64_t caution = 255 - Profile(a, 6);
    // Stays 255 when the member in play has no valid move, as during a replacement.
    std::int32_t smallest = 255;
    if (side.inPlay < BATTLE_ROSTER_MEMBERS) {
        for (std::int32_t k = 0; k < 4; ++k) {
            AiCandidate& c = gAiCandidates[4 * side.inPlay + k];
            if (!Valid(c) || IsSwitch(c)) {
                continue;
            }
            // Records the mildest expected damage among the moves, as a share of maximum health.
            // The switch term below compares each newcomer's damage with it.
            const std::int32_t r = BattleAi_Ratio(c.expectedDamage[1], own.maxHp);
            c.standing += static_cast<std::int32_t>(w * caution * c.knockOut[a] / 255);
            smallest = std::min(smallest, r);
        }
    }
    const std::int32_t size = PartySize(a);
    if (size == 0) {
        return;
    }
    // Exactly half health still counts as low: 100 of 200 gives 127, while 101 gives 128.
    const std::int64_t low = HealthShare(own.hp, own.maxHp) < 128 ? 1 : 0;
    // The lasting conditions of the member in play, the same for each of its moves.
    std::int64_t conditionTerm = 0;
    // The first matching status decides and the rest are ignored. The third case grows with its
    // counter: at 3 it subtracts 96 times the weight.
    if ((own.status & 0x20) != 0) {
        conditionTerm = w * 255;
    } else if ((own.status & 7) != 0) {
        conditionTerm = w * 128;
    } else if ((own.status & 0x08) != 0 && (b.flagsD & 0x01) != 0) {
        conditionTerm = w * b.counter20 * -32;
    }
    if ((b.flagsA & 0x10) != 0) {
        // When both battlers have the countdown flag and flagsD bit 0x80 is set, the term is a
        // fixed 512 weights, negative on the last count. Otherwise it falls as the countdown runs:
        // -128 weights at 3 and -384 at 1.
        if ((b.flagsD & 0x80) != 0 && (BattlerOf(1 - a).flagsA & 0x10) != 0) {
            conditionTerm += b.knockOutCountdown == 1 ? -(w * 512) : w * 512;
        } else {
            conditionTerm += w * (b.knockOutCountdown - 4) * 128;
        }
    }
    const std::int32_t evasion = b.statStages[6];
    if (evasion >= 8) {
        // Continues in steps of 64 weights from stage 8, which gives 64, to 320 at stage 12.
        conditionTerm += (evasion * 64 - 448) * w;
    }
    std::int64_t held = 0;
    bool holding = false;
    for (std::int32_t i = 0; i < 4 * size; ++i) {
        if (i % 4 == 0) {
            holding = false;
        }
        AiCandidate& c = gAiCandidates[i];
        if (!Valid(c)) {
            continue;
        }
        // The term is worked out at a member's first valid candidate and reused for its other
        // slots, so a switch is judged here by the expected damage of that first slot.
        if (!holding) {
            holding = true;
            if (IsSwitch(c)) {
                const MonRecord& j = side.roster[i / 4];
                const std::int64_t q = (HealthShare(j.hp, j.maxHp) >> 6) & 3;
                const std::int64_t r = BattleAi_Ratio(c.expectedDamage[1], j.maxHp);
                // Zero while the member in play is above half health, or when the newcomer is in
                // its top quarter. Otherwise the cost rises with missing health and expected
                // damage: with quarter 1, r 50, caution 100 and smallest 200 it is 2 * (50 + 100 -
                // 73), so 154 weights are subtracted. A negative bracket turns the cost into a
                // bonus.
                held = -(low * (3 - q) * w * (r + caution - (smallest - 127)));
            } else {
                held = conditionTerm;
            }
        }
        c.standing += static_cast<std::int32_t>(held);
    }
}

// ---- The choice ----

int32_t BattleAi_PickRandomCandidate(void) {
    std::int32_t pick = -1;
    std::uint32_t bestDraw = 0;
    for (std::int32_t i = 0; i < AI_CANDIDATES; ++i) {
        const AiCandidate& c = gAiCandidates[i];
        if (!Valid(c)) {
            continue;
        }
        if ((c.flags & AI_CANDIDATE_NO_EFFECT) != 0) {
            if (pick < 0) {
                pick = i;
            }
            continue;
        }
        const std::uint32_t draw = Random_Next();
        if (draw > bestDraw || (draw == bestDraw && (pick < 0 || (Random_Next() & 1) != 0))) {
            bestDraw = draw;
            pick = i;
        }
    }
    return pick > 0 ? pick : 0;
}

int32_t BattleAi_ChooseCommand(int32_t side) {
    const std::int32_t a = side & 1;
    std::int32_t best[2] = {-1, -1}; // without, with the no-effect flag
    for (std::int32_t i = 0; i < AI_CANDIDATES; ++i) {
        const AiCandidate& c = gAiCandidates[i];
        if (!Valid(c)) {
            continue;
        }
        // Keeps a separate leader for each group, because a candidate with an effect wins over one
        // without, whatever their totals: -50 beats 900. Equal totals are settled by a coin toss,
        // which favours later entries: of three equals the last wins half the time.
        std::int32_t& held = best[(c.flags & AI_CANDIDATE_NO_EFFECT) != 0 ? 1 : 0];
        if (held < 0 || c.total > gAiCandidates[held].total) {
            held = i;
        } else if (c.total == gAiCandidates[held].total && (Random_Next() & 1) != 0) {
            held = i;
        }
    }
    std::int32_t h = best[0] >= 0 ? best[0] : best[1];
    if (h < 0) {
        WriteFallbackCommand(a);
        return -1;
    }
    const std::int32_t member = h / 4;
    if (member == SideOf(a).inPlay) {
        const std::int32_t first = 4 * member;
        // The first-slot rule applies once, until the side flag is cleared again. The flag is set
        // only when slot 0 was valid, so an unusable first slot does not use up the rule.
        if (BattleAi_ProfileHasFlag(a, AI_PROFILE_FIRST_SLOT) != 0 && Valid(gAiCandidates[first]) &&
            BattleAi_SideHasFlag(a, AI_SIDE_FIRST_DECISION) == 0) {
            BattleAi_SetSideFlags(a, AI_SIDE_FIRST_DECISION);
            h = first;
        } else if (BattleAi_ProfileHasFlag(a, AI_PROFILE_RANDOM_CHOICE) != 0) {
            h = BattleAi_PickRandomCandidate();
        }
        WriteCommand(a, kMoveCommand, h % 4);
    } else {
        // The command names just the member; the slot of the winning candidate served to value the
        // switch and is not passed on.
        WriteCommand(a, kSwitchCommand, member);
    }
    return h;
}

// Knowledge is refreshed before the view because the view copies it, and the view precedes
// evaluation because that takes its side from there.
void BattleAi_Decide(int32_t side) {
    const std::int32_t a = side & 1;
    BattleAi_RefreshKnowledge(0);
    BattleAi_RefreshKnowledge(1);
    BattleAi_BuildView(a);
    BattleAi_DrawRandom();
    BattleAi_MarkCandidates(a);
    BattleAi_EvaluateCandidates();
    BattleAi_ChooseCommand(a);
}

// Needs a view from an earlier BattleAi_Decide or BattleAi_BuildView, since it neither refreshes
// knowledge nor rebuilds the view. The menu request is read afresh during marking.
void BattleAi_DecideAgain(void) {
    const std::int32_t a = Own();
    BattleAi_DrawRandom();
    BattleAi_MarkCandidates(a);
    BattleAi_EvaluateCandidates();
    BattleAi_ChooseCommand(a);
}

// ---- The switch prediction ----

void BattleAi_PredictSwitchIn(int32_t side) {
    const std::int32_t s = side & 1;
    const std::int32_t o = 1 - s;
    gAiPrediction = AiPrediction{};
    if (BattleAi_ProfileHasFlag(o, AI_PROFILE_NO_PREDICTION) != 0 || (BattlerOf(o).flagsD & 0x80) != 0 ||
        SideOf(s).membersAble < 2) {
        return;
    }
    if (ScoreSwitchIns(s)) {
        // A member about to fall to its own countdown is likelier to be withdrawn.
        const Battler& b = BattlerOf(s);
        if ((b.flagsA & 0x10) != 0 && b.knockOutCountdown == 1) {
            // Added as an int and capped before narrowing, so the byte cannot wrap: 150 becomes
            // 230, and 200 becomes 255.
            gAiPrediction.weight = static_cast<std::uint8_t>(std::min(gAiPrediction.weight + 80, 255));
        }
    }
}

// Runs the scoring alone: it neither clears the old prediction nor adds the countdown bonus.
void BattleAi_ScoreSwitchIns(int32_t side) {
    ScoreSwitchIns(side & 1);
}

} // extern "C"

namespace {

bool ScoreSwitchIns(std::int32_t s) {
    const std::int32_t o = 1 - s;
    // Loading each member below overwrites side s in the view, so each way out of this function
    // must pop once.
    BattleAi_PushView();
    AiMoveSearch search;
    BattleAi_StartSearch(&search, o);
    BattleAi_SearchLearnable(&search, o);
    // Must be read before the search object is started again for the other side.
    const std::int32_t threat = search.bestExpectedMove;
    const std::int32_t threatRatio = BattleAi_Ratio(BattleAi_MoveDamage(o, threat), View(s).maxHp);
    BattleAi_StartSearch(&search, s);
    BattleAi_SearchLearnable(&search, s);
    const std::int32_t reach = BattleAi_MoveDamage(s, search.bestExpectedMove);
    const std::int32_t reachRatio = BattleAi_Ratio(reach, View(o).maxHp);
    const std::int32_t size = std::min<std::int32_t>(ViewSide(s).rosterSize, BATTLE_ROSTER_MEMBERS);
    if (size == 0) {
        BattleAi_PopView();
        return false;
    }
    // Starts below any possible score, so even a member expected to fall can be picked when there
    // is no better one.
    std::int32_t best = AI_LOWEST_TOTAL;
    std::int32_t pick = -1;
    const std::int32_t inPlay = ViewSide(s).inPlay;
    const bool hazard = (Header(s, 3) & 1) != 0;
    const AiBattler& foe = View(o);
    for (std::int32_t j = 0; j < size; ++j) {
        const MonRecord& mon = SideOf(s).roster[j];
        if (mon.hp == 0 || j == inPlay) {
            continue;
        }
        BattleAi_LoadMember(s, j);
        const AiBattler& member = View(s);
        // Measured again after the load, so that it concerns this newcomer, and raised by half.
        // With damage 60 and maximum health 160 this gives 90, plus 20 for the hazard, so 110 and
        // a ratio of 175, just under the 179 limit below.
        std::uint32_t taken = static_cast<std::uint32_t>(BattleAi_MoveDamage(o, threat) * 1.5);
        if (hazard) {
            taken += member.maxHp / 8u;
        }
        const auto a = static_cast<std::uint16_t>(taken);
        const std::int32_t takenRatio = BattleAi_Ratio(a, member.maxHp);
        BattleAi_StartSearch(&search, s);
        BattleAi_SearchLearnable(&search, s);
        const std::int32_t dealtRatio = BattleAi_Ratio(BattleAi_MoveDamage(s, search.bestExpectedMove), foe.maxHp);
        // Damage equal to the remaining health already counts as a knock-out.
        std::int32_t d = a < member.hp ? 0 : -200;
        // Rewards a member untouched by a move that hurts the one in play, by 40 to 80 points.
        // Hazard damage usually rules this out, since it makes the amount non-zero.
        if (a == 0 && threat != 0 && threatRatio != 0) {
            d += static_cast<std::int32_t>(Random_Next() % 41) + 40;
        }
        // The newcomer hits hard where the member in play does not: 30 to 70 points if it is
        // strictly faster, otherwise a flat 10.
        if (dealtRatio >= 179 && reachRatio < 128) {
            d += foe.stats[BATTLE_STAT_SPEED] < member.stats[BATTLE_STAT_SPEED]
                     ? static_cast<std::int32_t>(Random_Next() % 41) + 30
                     : 10;
        }
        if (takenRatio >= 179) {
            d -= static_cast<std::int32_t>(Random_Next() % 41) + 10;
        }
        if (takenRatio < 128 && threatRatio >= 179) {
            d += static_cast<std::int32_t>(Random_Next() % 41) + 10;
        }
        // The member in play can already finish the opponent, which makes withdrawing it less
        // likely.
        if (foe.hp < reach) {
            d -= 80;
        }
        if (d > best || (d == best && (pick < 0 || (Random_Next() & 1) != 0))) {
            best = d;
            pick = j;
        }
    }
    BattleAi_PopView();
    if (pick < 0) {
        return false;
    }
    // Written after the pop without being lost, because the prediction lives outside the saved
    // view.
    gAiPrediction.member = static_cast<std::uint8_t>(pick);
    // A negative score becomes weight 0, yet the member is still recorded and the result is still
    // true.
    gAiPrediction.weight = static_cast<std::uint8_t>(std::clamp(best, 0, 217));
    return true;
}

} // namespace
