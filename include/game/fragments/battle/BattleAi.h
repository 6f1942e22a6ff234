#pragma once

/* The computer opponent: a side with a non-zero personality byte (BattleSide byte 1178) gets its
 * command from a one-step look-ahead over at most 24 candidates (member m, move slot k at index
 * 4 m + k) played on a private copy of the battle (the AiState), with what the side has seen of its
 * opponent (AiKnowledge.h) and its 68-byte profile (BattleSide bytes 1180..1247). The command is
 * left in the side's BattleInput for the menu driver to play, as a human's would be.
 *
 * Sections: records; the decision; the view and its stack; the estimates; the simulated turns and
 * the valuation; the scoring by effect. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ---- */

#define AI_CANDIDATES (4 * BATTLE_ROSTER_MEMBERS)
#define AI_STACK_FRAMES 3
#define AI_PROFILE_BYTES 68
#define AI_ROM_PROFILES 0x15833A0u
#define AI_LOWEST_TOTAL ((int32_t)0x80000000)

/* Profile flag word bits (bytes 0..3, byte 0 least significant). */
enum {
    AI_PROFILE_IGNORE_TYPES = 0x1,
    AI_PROFILE_NEVER_SWITCH = 0x2,
    AI_PROFILE_NO_PREDICTION = 0x4,
    AI_PROFILE_RANDOM_CHOICE = 0x200,
    AI_PROFILE_FIRST_SLOT = 0x400,
};

/* Candidate flags. */
enum {
    AI_CANDIDATE_VALID = 0x01,
    AI_CANDIDATE_SWITCH = 0x02,
    AI_CANDIDATE_FORCED = 0x04,
    AI_CANDIDATE_BOTH_REPLACE = 0x08,
    AI_CANDIDATE_NO_EFFECT = 0x10,
};

/* Turn flags. */
enum {
    AI_TURN_OWN_SWITCHES = 0x01,
    AI_TURN_SWITCH = 0x02,
    AI_TURN_OPPONENT_SWITCHES = 0x04,
};

/* Turn effect flags. */
enum {
    AI_EFFECT_MULTI_HIT = 0x01,
    AI_EFFECT_SCORED = 0x02,
};

/* Amount kinds of a turn, indexed [kind + side]. */
enum {
    AI_DEALT = 0,
    AI_GIVEN_BACK = 2,
    AI_RESTORED = 4,
    AI_DEALT_TO_DECOY = 6,
    AI_LOST = 8,
    AI_LOST_ON_MISS = 10,
    AI_LOST_OUTSIDE = 12,
    AI_DRAINED = 14,
};

/* A member in play as the view sees it (76 bytes). */
typedef struct AiBattler {
    uint8_t species;
    uint8_t item; /* the other side's: 0xFF held but not seen */
    uint8_t types[2];
    uint8_t moves[4];
    uint8_t pp[4];
    uint8_t level;
    uint8_t stages[7]; /* 7 neutral */
    uint8_t happiness;
    uint8_t conditions[14]; /* Battler bytes 13..26 */
    uint8_t copy27;
    uint8_t lastMove; /* Battler byte 38 */
    uint8_t copy39;
    uint16_t status;
    uint16_t hp;
    uint16_t maxHp;
    uint16_t sentOutStats[5];
    uint16_t stats[5]; /* in effect */
    uint16_t dvWord;
    uint16_t decoyHp;
    uint16_t copy76;
    uint16_t copy48;
    uint32_t copy42;
} AiBattler;

/* One roster member of the view (20 bytes). */
typedef struct AiMemberInfo {
    uint8_t moves[4];
    uint8_t pp[4];
    uint8_t item;
    uint8_t happiness;
    uint16_t stats[5];
} AiMemberInfo;

/* One side of the view (204 bytes). header[0..3] copy BattleSide bytes 11..14. */
typedef struct AiSide {
    uint8_t rosterSize;
    uint8_t inPlay;
    uint8_t usable;
    uint8_t header[4];
    uint8_t reserved7;
    AiBattler battler;
    AiMemberInfo members[BATTLE_ROSTER_MEMBERS];
} AiSide;

/* The computer's private copy of the battle (412 bytes). */
typedef struct AiState {
    AiSide sides[2];
    uint8_t weather;
    uint8_t weatherTurns;
    uint8_t ownSide;
    uint8_t otherSide;
} AiState;

typedef struct AiStateStack {
    uint8_t depth;
    uint8_t reserved[3];
    AiState frames[AI_STACK_FRAMES];
} AiStateStack;

/* One simulated turn (64 bytes). */
typedef struct AiTurn {
    uint8_t weight;
    uint8_t flags;
    uint8_t members[2];
    uint8_t effectFlags;
    uint8_t firstMover;
    uint8_t moves[2];
    uint8_t act[2];
    uint8_t hit[2];
    uint8_t effectChance[2];
    uint16_t amounts[16];
    uint8_t reserved46[2];
    int32_t values[2];
    int32_t effectScores[2];
} AiTurn;

/* One candidate (168 bytes). knockOut[0] is the chance that side 1's member falls, [1] side 0's. */
typedef struct AiCandidate {
    uint8_t flags;
    uint8_t turnCount;
    uint16_t knockOut[2];
    int16_t expectedDamage[2];
    uint8_t reserved10[2];
    int32_t standing;
    int32_t exchange;
    int32_t expectedValue;
    int32_t effectAdjustment;
    int32_t spareExchange;
    int32_t spareExpectedValue;
    int32_t total;
    AiTurn turns[2];
} AiCandidate;

typedef struct AiPrediction {
    uint8_t member;
    uint8_t weight; /* 0: no switch expected */
} AiPrediction;

/* Tuning rows of the battle overlay's data: the scorers' 52 bytes, the exchange factors (bytes 0
 * and 4 of 8) and the knock-out weight of the standing terms. Zero until lifted. */
typedef struct AiTuning {
    uint8_t scorers[52];
    uint8_t exchange[8];
    uint16_t knockOutWeight;
} AiTuning;
extern AiTuning gAiTuning;
/* The estimate's share of the random spread; zero until lifted. */
extern double gAiDamageFactor;

typedef struct AiDamageEstimate {
    uint8_t flags; /* bit 0: ignore type effectiveness */
    uint8_t move;
    uint8_t effect;
    uint8_t power;
    uint8_t type;
    uint8_t level;
    uint8_t weather;
    uint8_t reserved;
    uint16_t attack;
    uint16_t defence;
    int32_t damage;
    AiBattler* attacker;
    AiBattler* defender;
    AiSide* attackerSide;
    AiSide* defenderSide;
} AiDamageEstimate;

typedef struct AiHitEstimate {
    uint8_t move;
    uint8_t effect;
    uint8_t chance;
    uint8_t weather;
    AiBattler* attacker;
    AiBattler* defender;
} AiHitEstimate;

typedef struct AiMoveSearch {
    uint8_t side;
    uint8_t move;
    uint8_t bestDamageMove;
    uint8_t bestExpectedMove;
    uint16_t bestDamage;
    uint16_t bestExpected;
} AiMoveSearch;

extern AiState gAiState;
extern AiStateStack gAiStack;
extern AiCandidate gAiCandidates[AI_CANDIDATES];
extern uint8_t gAiRandom;
extern AiPrediction gAiPrediction;

/* ---- The decision ---- */

void BattleAi_Reset(void);
void BattleAi_Decide(int32_t side);
void BattleAi_DecideAgain(void);
void BattleAi_DrawRandom(void);
uint8_t BattleAi_GetRandom(void);
uint8_t BattleAi_WantsControl(int32_t side);
void BattleAi_LoadProfile(int32_t side, int32_t personality);
void BattleAi_LoadProfiles(void);
uint8_t* BattleAi_GetProfile(int32_t side);
int32_t BattleAi_ProfileHasFlag(int32_t side, uint32_t mask);
AiCandidate* BattleAi_GetCandidate(int32_t i);
int32_t BattleAi_CandidateHasFlag(int32_t i, uint8_t mask);
void BattleAi_ClearCandidates(void);
void BattleAi_MarkCandidates(int32_t side);
void BattleAi_EvaluateCandidates(void);
void BattleAi_AddStandingTerms(void);
/* The index of the chosen candidate (-1 none) after the profile's rules; writes the command. */
int32_t BattleAi_ChooseCommand(int32_t side);
void BattleAi_PredictSwitchIn(int32_t side);
void BattleAi_ScoreSwitchIns(int32_t side);
AiPrediction* BattleAi_GetPredictedSwitch(void);
uint8_t BattleAi_GetPredictedMember(void);
uint8_t BattleAi_GetPredictedWeight(void);
/* min(255, value x 255 / max); 255 for a maximum of 0. */
int32_t BattleAi_Ratio(int32_t value, int32_t max);
void BattleAi_PrepareMoveCandidate(AiCandidate* candidate, int32_t side, int32_t move);
void BattleAi_PrepareSwitchCandidate(AiCandidate* candidate, int32_t side, int32_t member, int32_t move);
int32_t BattleAi_MoveAllowed(int32_t side, int32_t move);
int32_t BattleAi_SlotUsable(int32_t side, int32_t slot);
int32_t BattleAi_SwitchUsable(int32_t side, int32_t member, int32_t slot);
int32_t BattleAi_PickRandomCandidate(void);
void BattleAi_SumCandidates(void);

/* ---- The view and its stack ---- */

void BattleAi_BuildView(int32_t side);
void BattleAi_CopySideHeader(int32_t side);
void BattleAi_MemberInfoFromMon(AiMemberInfo* info, int32_t side, int32_t member);
void BattleAi_MemberInfoFromKnowledge(AiMemberInfo* info, int32_t side, int32_t member);
void BattleAi_PushView(void);
void BattleAi_PopView(void);
AiState* BattleAi_GetState(void);
AiSide* BattleAi_GetSide(int32_t side);
AiBattler* BattleAi_GetBattler(int32_t side);
uint8_t BattleAi_GetOwnSide(void);

/* ---- The estimates ---- */

void BattleAi_ImageFromBattler(AiBattler* image, int32_t side);
void BattleAi_ImageFromKnowledge(AiBattler* image, int32_t side, int32_t member);
void BattleAi_ImageFromRoster(AiBattler* image, int32_t side, int32_t member);
void BattleAi_ImageFromMon(AiBattler* image, int32_t side, int32_t member);
/* The member becomes the side's member in play of the view, as if just sent out. */
void BattleAi_LoadMember(int32_t side, int32_t member);
void BattleAi_PrepareDamage(AiDamageEstimate* estimate, int32_t side, int32_t move);
void BattleAi_PrepareHit(AiHitEstimate* estimate, int32_t side, int32_t move);
void BattleAi_EstimateDamage(AiDamageEstimate* estimate);
void BattleAi_EstimateHit(AiHitEstimate* estimate);
void BattleAi_ApplySpreadFactor(AiDamageEstimate* estimate);
int32_t BattleAi_ImmunityCheck(AiDamageEstimate* estimate);
int32_t BattleAi_AvoidsReflected(int32_t defenderSide, int32_t move);
void BattleAi_StartSearch(AiMoveSearch* search, int32_t side);
void BattleAi_EstimateMove(AiMoveSearch* search);
void BattleAi_SearchLearnable(AiMoveSearch* search, int32_t side);
void BattleAi_SearchKnownMoves(AiMoveSearch* search, int32_t side);
void BattleAi_SearchBattlerMoves(AiMoveSearch* search, int32_t side);
uint8_t BattleAi_BestMove(int32_t side);
/* The damage and the hit chance of the side's move on the other side's member in play. */
int32_t BattleAi_MoveDamage(int32_t side, int32_t move);
uint8_t BattleAi_MoveHitChance(int32_t side, int32_t move);
int32_t BattleAi_HitBlockedByTarget(const AiHitEstimate* estimate);
int32_t BattleAi_HitCertainByTarget(const AiHitEstimate* estimate);
int32_t BattleAi_HitForMove87(AiHitEstimate* estimate);
void BattleAi_HitForEffect38(AiHitEstimate* estimate);

/* ---- Simulated turns and the valuation ---- */

AiTurn* BattleAi_NextTurn(AiCandidate* candidate);
void BattleAi_StartTurn(AiTurn* turn, int32_t weight);
int32_t BattleAi_MovesFirst(const AiTurn* turn);
void BattleAi_ChanceToAct(AiTurn* turn, int32_t side);
void BattleAi_HitChance(AiTurn* turn, int32_t side);
void BattleAi_CountDamage(AiTurn* turn, int32_t side);
void BattleAi_EndOfTurnLoss(AiTurn* turn, int32_t side);
void BattleAi_EntryLoss(AiTurn* turn, int32_t side);
void BattleAi_ApplyEndLoss(AiTurn* turn, int32_t side);
void BattleAi_PreSwitchHit(AiTurn* turn, int32_t side);
void BattleAi_ToggleTwoTurnState(AiTurn* turn, int32_t side);
void BattleAi_SideSteps(AiTurn* turn, int32_t side);
void BattleAi_SideStepsWithEnd(AiTurn* turn, int32_t side);
void BattleAi_ResolveMoveTurn(AiTurn* turn);
void BattleAi_ResolveSwitchTurn(AiTurn* turn);
void BattleAi_SimulateMove(AiCandidate* candidate);
void BattleAi_SimulateSwitch(AiCandidate* candidate);
void BattleAi_ValueCandidate(AiCandidate* candidate, int32_t side);

/* ---- Scoring by effect ---- */

void BattleAi_ScoreEffect(AiTurn* turn, int32_t side);
void BattleAi_ScoreRaiseStat(AiTurn* turn, int32_t side, int32_t move, int32_t chance, int32_t stat, int32_t stages);
void BattleAi_ScoreLowerStat(AiTurn* turn, int32_t side, int32_t move, int32_t chance, int32_t stat, int32_t stages);
void BattleAi_AdjustForEffect(AiCandidate* candidate);
int32_t BattleAi_HasMoveWithEffect(const AiBattler* battler, int32_t effect);
int32_t BattleAi_HasMove(const AiBattler* battler, int32_t move);
int32_t BattleAi_HasTypedMove(const AiBattler* battler, int32_t type);
int32_t BattleAi_HasType(const AiBattler* battler, int32_t type);
uint8_t BattleAi_StrongestMove(int32_t side, int32_t special);
int32_t BattleAi_CountResisting(int32_t side, int32_t type);
int32_t BattleAi_CountStatused(int32_t side);

#ifdef __cplusplus
}

static_assert(sizeof(AiBattler) == 76 && offsetof(AiBattler, happiness) == 20 &&
                  offsetof(AiBattler, conditions) == 21 && offsetof(AiBattler, status) == 38 &&
                  offsetof(AiBattler, stats) == 54 && offsetof(AiBattler, decoyHp) == 66 &&
                  offsetof(AiBattler, copy42) == 72,
              "a member in play as the computer sees it");
static_assert(sizeof(AiMemberInfo) == 20 && sizeof(AiSide) == 204 && offsetof(AiSide, battler) == 8 &&
                  offsetof(AiSide, members) == 84,
              "a side as the computer sees it");
static_assert(sizeof(AiState) == 412 && offsetof(AiState, weather) == 408, "the computer's view");
static_assert(sizeof(AiTurn) == 64 && offsetof(AiTurn, amounts) == 14 && offsetof(AiTurn, values) == 48,
              "a simulated turn");
static_assert(sizeof(AiCandidate) == 168 && offsetof(AiCandidate, standing) == 12 &&
                  offsetof(AiCandidate, total) == 36 && offsetof(AiCandidate, turns) == 40,
              "a candidate");
#endif
