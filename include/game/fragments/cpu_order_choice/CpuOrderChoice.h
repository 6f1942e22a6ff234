#pragma once

/* The computer order choice (library overlay "fragment80"): for a side played by a computer trainer
 * with a profile, values its members against the opponent's, forms the line-ups the profile
 * allows, draws one of the best and picks its lead, then rewrites the side's member slots. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleRules;

#define CPU_ORDER_CHOICE_NAME "fragment80"

#define CPU_PROFILE_TABLE_ROM 0x15833A0u
#define CPU_PROFILE_COUNT 254
#define CPU_PROFILE_SIZE 68
#define CPU_PROFILE_KEEP 255
#define CPU_CANDIDATES 8
#define CPU_CANDIDATE_EMPTY_SCORE INT32_MIN

/* Flag-word bits. */
enum {
    CPU_FLAG_NO_TYPE_MODIFIERS = 1u << 0,
    CPU_FLAG_RANDOM_VALUES = 1u << 3,
    CPU_FLAG_RANDOM_LEAD = 1u << 4,
    CPU_FLAG_SUBTRACT_BEST = 1u << 5,
    CPU_FLAG_BEST_EIGHT = 1u << 6,
    CPU_FLAG_FIRST_MEMBER_ONLY = 1u << 7,
    CPU_FLAG_KEEP_LEAD = 1u << 8,
    CPU_FLAG_NO_RESISTANCES = 1u << 11,
    CPU_FLAG_AVOID_RANK = 1u << 12,
    CPU_FLAG_END_WITH_LAST = 1u << 13,
    CPU_FLAG_INDEX_GROUPS = 1u << 14,
    CPU_FLAG_OWN_MOVES = 1u << 15,
};

/* The 68-byte profile; the flag word is big-endian in the ROM table and native once read. */
typedef struct CpuProfile {
    uint32_t flags;
    uint8_t bytes[64]; /* profile byte n (n >= 4) is bytes[n - 4] */
} CpuProfile;

typedef struct CpuOrderTuning {
    uint16_t leadValueBonus;
    uint16_t leadSpeedBonus;
    uint16_t leadMoveWeight;
    uint8_t hitFactor;
    uint8_t threatFactor;
    uint8_t statusFactor;
    uint8_t statFactor;
    uint8_t speedFactor;
    uint8_t miscFactor;
} CpuOrderTuning;

typedef struct CpuMemberValue {
    uint8_t rank; /* 0 not yet ranked, 1 best */
    int32_t leadScore;
    int32_t value;
} CpuMemberValue;

typedef struct CpuCandidate {
    uint8_t side;
    uint8_t memberCount;
    uint8_t members[9];
    int32_t score;
} CpuCandidate;

typedef struct CpuCandidateList {
    uint8_t count;
    CpuCandidate entries[CPU_CANDIDATES];
} CpuCandidateList;

typedef struct CpuMoveSim {
    uint8_t move;
    uint8_t effect;
    uint8_t power;
    uint8_t type;
    uint8_t accuracy;
    uint8_t level;
    int16_t attack;
    uint16_t defense;
    int32_t damage;
    int32_t bonus;
    const CpuProfile* profile;
    const MonRecord* attacker;
    const MonRecord* defender;
} CpuMoveSim;

/* The overlay's tuning block, filled from the game's data with the overlay. */
extern CpuOrderTuning gCpuOrderTuning;

/* ---- Line-up pick ------------------------------------------------------------------------------ */

void CpuOrder_Seed(BattleSetup* setup, const struct BattleRules* rules);
void CpuOrder_Choose(int32_t side);
/* The choice's working state, for its own steps and their tests. */
CpuProfile* CpuOrder_WorkingProfile(void);
CpuMemberValue* CpuOrder_MemberValues(void);
CpuCandidateList* CpuOrder_Candidates(void);
void CpuOrder_ClearCandidates(void);
void CpuOrder_ValueMembers(int32_t side);
void CpuOrder_RankMembers(int32_t side);
void CpuOrder_ListTrios(int32_t side);
void CpuOrder_AdjustForResistances(CpuCandidate* candidate);
void CpuOrder_InsertCandidate(const CpuCandidate* candidate);
void CpuOrder_ScoreLeads(const CpuCandidate* candidate);
void CpuOrder_ChooseLead(CpuCandidate* candidate);
void CpuOrder_ApplyLineup(const CpuCandidate* candidate);

/* ---- Matchup values ---------------------------------------------------------------------------- */

int32_t CpuOrder_HpFraction(uint32_t value, uint32_t hitPoints);
int32_t CpuOrder_MatchupValue(int32_t side, int32_t otherSide, int32_t member, int32_t otherMember);
int32_t CpuOrder_GuessMaxDamage(const MonRecord* attacker, const MonRecord* defender);
void CpuOrder_FillMoveSim(CpuMoveSim* sim, int32_t move);
void CpuOrder_SetPowerStats(CpuMoveSim* sim);
/* 1 with sim->damage set when the move's effect is one of the fixed-damage ones, else 0. */
int32_t CpuOrder_FixedDamage(CpuMoveSim* sim);
void CpuOrder_DamageFormula(CpuMoveSim* sim);
void CpuOrder_ApplyTypeModifiers(CpuMoveSim* sim);
int32_t CpuOrder_EstimateDamage(CpuMoveSim* sim);
void CpuOrder_EffectBonus(CpuMoveSim* sim);

#ifdef __cplusplus
}

static_assert(sizeof(CpuProfile) == CPU_PROFILE_SIZE, "the computer profile");
#endif
