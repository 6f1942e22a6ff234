#pragma once

/* Running a move: the state of the move being executed, its effect's command script in a 30-byte
 * buffer with a cursor, the loop that runs one command handler per script byte, the cursor
 * operations handlers branch with, and the rules' pool of random bytes. Everything here runs on the
 * battle thread; the screen sees the results only as events.
 *
 * Script bytes: 0x00..0xA7 a command, 0xFE the end of a section (the loop stops there unless a
 * handler moves the cursor onto it), 0xFF the end of the script. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MOVE_EFFECT_COUNT 157
#define MOVE_COMMAND_COUNT 168
#define MOVE_SCRIPT_BYTES 30
/* The loop stops once the command at this position (or a later one) has run. */
#define MOVE_SCRIPT_LAST_POSITION 26
#define MOVE_SCRIPT_SECTION_END 0xFE
#define MOVE_SCRIPT_END 0xFF
#define BATTLE_RANDOM_POOL_BYTES 10

/* Outcomes of the critical field. */
enum {
    MOVE_CRITICAL_NONE = 0,
    MOVE_CRITICAL_HIT = 1,
    MOVE_CRITICAL_KNOCK_OUT = 2,
    MOVE_CRITICAL_KNOCK_OUT_FAILED = 255,
};

/* Type effectiveness in tenths; bit 7 of the effectiveness field marks the same-type bonus. */
#define MOVE_EFFECTIVENESS_NEUTRAL 10
#define MOVE_EFFECTIVENESS_SAME_TYPE 0x80

/* The move being executed (one instance for the whole battle). */
typedef struct MoveContext {
    uint8_t attacker;
    uint8_t defender; /* 1 - attacker while a move runs */
    uint8_t firstMover;
    uint8_t move;
    uint8_t slot; /* 0..3 in the attacker's list, 0 when it is not there */
    uint8_t type; /* below 20 physical */
    uint8_t power;
    uint8_t effect;
    uint8_t accuracy; /* in 1/256; 255 skips the roll */
    uint8_t attackerItem;
    uint8_t defenderItem;
    int32_t damage; /* kept from one move to the next */
    uint16_t attack;
    uint16_t defence;
    uint8_t level;
    uint8_t critical;
    uint8_t missed;
    uint8_t secondaryBlocked;
    uint8_t endured;
    uint8_t effectiveness;
    uint8_t cancelled;
    uint8_t hitIndex;
    uint8_t stageResult; /* 0 changed, 1 blocked, 2 at its limit, 3 prevented by stat guard */
    uint8_t stageChange; /* (amount - 1) << 4 | stat */
    uint32_t repeat;
    uint8_t criticalShown;
    uint8_t effectivenessShown;
    uint8_t substituteOutcome; /* 1 the substitute took the hit, 2 it broke */
    uint8_t hangOnOutcome;     /* 1 endured by its state, 2 by its item */
    uint16_t hpLost;
} MoveContext;

typedef struct BattleRandomPool {
    uint8_t bytes[BATTLE_RANDOM_POOL_BYTES];
    uint8_t index; /* 0..10 */
} BattleRandomPool;

typedef void (*MoveCommandHandler)(void);

extern MoveContext gMoveContext;
extern uint8_t gMoveScript[MOVE_SCRIPT_BYTES];
/* The command being executed; a handler may move it, the loop runs the byte after it next. */
extern int32_t gMoveScriptCursor;
extern BattleRandomPool gBattleRandom;

/* Resident data of the battle overlay, zero until its data image is lifted: per effect id the
 * console address of its script, per command byte the console address of its handler (turned into
 * a host function when it runs). */
extern uint32_t gMoveEffectTable[MOVE_EFFECT_COUNT];
extern uint32_t gMoveCommandTable[MOVE_COMMAND_COUNT];

/* Prepares the context and the buffer for the move; the attacker and defender are already set. */
void Battle_StartMove(int32_t move);
/* Runs the buffer's commands from position 0. */
void MoveScript_Run(void);
/* The handler of a command byte; null for a byte outside the table or a slot that names nothing. */
MoveCommandHandler MoveScript_Handler(int32_t command);

/* Cursor operations. None reads or writes past the buffer: its end reads as 0xFF. */
void MoveScript_Restart(void);
void MoveScript_SkipPast(int32_t command);
void MoveScript_SkipToNextSection(void);
void MoveScript_RewindTo(int32_t command);
void MoveScript_EndAfterCurrent(void);

void BattleRandom_Seed(uint32_t seed);
uint8_t BattleRandom_NextByte(void);
/* Pool byte n (0..9) without drawing. */
uint8_t BattleRandom_PeekByte(int32_t n);
uint8_t BattleRandom_GetIndex(void);

/* The shared endings: each appends to the current event and commits it. */
void MoveCmd_FailTail(int32_t attacker, int32_t defender, int32_t flag);
void MoveCmd_MissTail(int32_t attacker, int32_t defender, int32_t flag);
void MoveCmd_NothingHappensTail(int32_t attacker);
void MoveCmd_NothingHappensSelf(int32_t side);
void MoveCmd_NothingHappensProtectTail(int32_t attacker);

#ifdef __cplusplus
}
#endif
