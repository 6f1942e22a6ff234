#pragma once

/* What the computer opponent knows of the other side: per side, what that side's opponent has seen
 * of its roster (the moves seen, each member's item once it was in play, estimated stats until a
 * hit reveals them, the last damaging move each member used against each opposing member, and a
 * few facts the rules report). The rules write into it at fixed points; the decision reads it. */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AI_KNOWN_MEMBERS BATTLE_ROSTER_MEMBERS
#define AI_MOVE_NOT_SEEN 0xFF
#define AI_ITEM_NOT_SEEN 0xFF
#define AI_HAPPINESS_ESTIMATE 70

/* Member flags. */
enum {
    AI_KNOWN_ALL_MOVES = 0x02,
    AI_KNOWN_RETURNS_PHYSICAL = 0x04,
    AI_KNOWN_RETURNS_SPECIAL = 0x08,
    AI_KNOWN_EFFECT_98 = 0x10,
    AI_KNOWN_SLEPT_BY_OWN_MOVE = 0x20,
};

/* Side flags: the first-decision rule has fired for the member in play. */
#define AI_SIDE_FIRST_DECISION 0x01

/* One roster member as the opponent knows it (24 bytes). */
typedef struct AiKnownMember {
    uint8_t flags;
    uint8_t moves[4]; /* by slot; 0xFF not seen */
    uint8_t lastMoveAgainst[AI_KNOWN_MEMBERS]; /* per opposing member; 0 none */
    uint8_t item;      /* 0xFF holds one not seen yet, 0 none */
    uint8_t happiness;
    uint8_t sleepTurns;
    uint16_t stats[5]; /* attack, defence, speed, special attack, special defence */
} AiKnownMember;

/* One side as its opponent knows it (306 bytes). */
typedef struct AiKnowledge {
    uint8_t sideFlags;
    uint8_t initialised;
    uint8_t reserved2;
    uint8_t inPlayMoves[4];
    uint8_t reserved7;
    uint16_t inPlayStats[5]; /* the known stats with the stages applied */
    AiKnownMember members[AI_KNOWN_MEMBERS];
    uint8_t reserved162[144];
} AiKnowledge;

/* Side 0's record, then side 1's; zero at the start of every battle. */
extern AiKnowledge gAiKnowledge[2];

void BattleAi_InitKnowledge(void);
void BattleAi_InitKnowledgeSide(int32_t side);
void BattleAi_InitKnownMember(int32_t side, int32_t member);
void BattleAi_RefreshKnowledge(int32_t side);
void BattleAi_RefreshBothKnowledge(void);

void BattleAi_NoteMoveUsed(int32_t side, int32_t slot);
void BattleAi_RememberMove(int32_t side, int32_t member, int32_t opposingMember, int32_t move);
/* Kinds 0..4: the member's real stat becomes known. */
void BattleAi_NoteStat(int32_t side, int32_t member, int32_t kind);
void BattleAi_NoteSendOut(int32_t side);
void BattleAi_NoteSendOutAgain(int32_t side);
void BattleAi_SetMemberFlags(int32_t side, int32_t member, uint8_t mask);
void BattleAi_ClearMemberFlags(int32_t side, int32_t member, uint8_t mask);
int32_t BattleAi_MemberHasFlag(int32_t side, int32_t member, uint8_t mask);
void BattleAi_SetSideFlags(int32_t side, uint8_t mask);
void BattleAi_ClearSideFlags(int32_t side, uint8_t mask);
int32_t BattleAi_SideHasFlag(int32_t side, uint8_t mask);
/* Null outside sides 0..1 and members 0..5. */
AiKnownMember* BattleAi_KnownMember(int32_t side, int32_t member);
uint8_t BattleAi_RememberedMove(int32_t side, int32_t member, int32_t opposingMember);
AiKnowledge* BattleAi_GetKnowledge(void);
AiKnowledge* BattleAi_GetSideKnowledge(int32_t side);
AiKnownMember* BattleAi_GetInPlayKnowledge(int32_t side);

#ifdef __cplusplus
}

static_assert(sizeof(AiKnownMember) == 24 && offsetof(AiKnownMember, lastMoveAgainst) == 5 &&
                  offsetof(AiKnownMember, item) == 11 && offsetof(AiKnownMember, sleepTurns) == 13 &&
                  offsetof(AiKnownMember, stats) == 14,
              "a member as the opponent knows it");
static_assert(sizeof(AiKnowledge) == 306 && offsetof(AiKnowledge, inPlayStats) == 8 &&
                  offsetof(AiKnowledge, members) == 18,
              "a side as its opponent knows it");
#endif
