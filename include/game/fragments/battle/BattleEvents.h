#pragma once

/* The battle thread and its event queue. The rules run on a game thread of their own (id 12,
 * priority 25, above the main thread's 20) as straight-line code and write what the player is to
 * see as events into a ring of 30; the battle loop on the main thread plays them one at a time.
 * The two never run together: the rules block on their one-message queue whenever they wait for
 * the screen or for the players' commands, and each message of the loop wakes them at once. So
 * nothing here is locked.
 *
 * Builders: the form named for what it does works on the current event (the one at the write
 * index); its "In" form on the event given: the previous one, a marked one or the shown record.
 * An In form given null does nothing (an empty mark). */

#include "port/runtime/GameRecords.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BATTLE_THREAD_ID 12
#define BATTLE_THREAD_PRIORITY 25
#define BATTLE_EVENT_RING 30
#define BATTLE_EVENT_MARKS 4
#define BATTLE_EVENT_MESSAGES 3
#define BATTLE_EVENT_TEXT_BYTES 128
/* The battle message group: message ids of events are its indices. */
#define BATTLE_MESSAGE_GROUP 16
/* A trainer's lines are in message group this + its trainer class. */
#define BATTLE_TRAINER_GROUP_BASE 76

/* What the loop sends: every event was shown, both commands are in. */
#define BATTLE_MESSAGE_SHOWN 0x4D564544u    /* "MVED" */
#define BATTLE_MESSAGE_COMMANDS 0x4B495054u /* "KIPT" */

/* Display flags of a snapshot. */
enum {
    BATTLE_SHOW_PLACEHOLDER = 0x1,
    BATTLE_SHOW_AIRBORNE = 0x2,
    BATTLE_SHOW_UNDERGROUND = 0x4,
    BATTLE_SHOW_EVASION = 0x8,
    /* Weather 1, 2, 3: this shifted left by weather - 1. */
    BATTLE_SHOW_WEATHER = 0x10,
};

/* Change types. */
enum {
    BATTLE_CHANGE_NONE = 0,
    BATTLE_CHANGE_HP = 1,
    BATTLE_CHANGE_HP_SHAKE = 2,
    BATTLE_CHANGE_HP_FAST = 3,
    BATTLE_CHANGE_SEND_OUT = 4,
    BATTLE_CHANGE_SLIDE_OUT = 5,
    BATTLE_CHANGE_FLASH = 6,
};

/* One side as an event shows it (16 bytes), taken from its member in play. */
typedef struct BattleSnapshot {
    uint16_t displaySpecies;
    uint16_t hp;
    uint16_t status;
    uint16_t displayFlags;
    uint16_t dvWord;
    uint8_t reserved10[2];
    uint32_t hue;
} BattleSnapshot;

/* A side's change of hit points or member (24 bytes). hp..dvWord, nameHandle, species and level
 * belong to a send-out. */
typedef struct BattleChange {
    int16_t delay; /* frames before it starts; -1 waits for picture signal bit 0 */
    uint16_t hp;
    uint16_t maxHp;
    uint16_t status;
    uint16_t dvWord;
    uint16_t framesLeft;
    float amount; /* hit points, or the roster index sent out */
    uint32_t nameHandle;
    uint8_t species;
    uint8_t level;
    uint8_t type;
    uint8_t reserved23;
} BattleChange;

/* A side's new status to show (6 bytes). */
typedef struct BattleStatusPart {
    int16_t delay; /* -1 waits for picture signal bit 2 */
    int16_t pending;
    uint16_t status;
} BattleStatusPart;

/* One event (640 bytes), alike in the ring and in the shown record. */
typedef struct BattleEvent {
    uint8_t side;
    /* Of the shown event: bit 0 releases the changes waiting with delay -1, bit 2 the statuses. */
    uint8_t signals;
    /* 1 once filled; the shown record's is cleared when the picture has taken the event over. */
    uint8_t isNew;
    uint8_t reserved3;
    uint16_t kind;
    /* Of the shown event: frames before the next may follow; -1 while the picture loads. */
    int16_t hold;
    uint8_t move;
    uint8_t pictureFlags; /* bits 0-2 picture kind */
    uint8_t pictureA;
    uint8_t pictureB;
    BattleSnapshot snapshots[2];
    BattleChange changes[2];
    BattleStatusPart statuses[2];
    char messages[BATTLE_EVENT_MESSAGES][BATTLE_EVENT_TEXT_BYTES];
    uint8_t messageSide;
    uint8_t messageColour; /* the controller port whose colour the box takes */
    uint8_t messageCount;
    uint8_t lineCount; /* text lines of all messages, at most 3 */
    uint16_t messageIds[BATTLE_EVENT_MESSAGES];
    int16_t messageDelay; /* -1 waits for picture signal bit 0 */
    uint16_t messageDisplayCount;
    char lineText[BATTLE_EVENT_TEXT_BYTES];
    uint8_t lineSide;
    uint8_t lineSideCopy;
    uint8_t face; /* of the line's last face tag, 255 none */
    uint8_t faceVariant;
    int16_t lineDelay; /* -1 waits for signal bit 0, -2 pending behind the message */
    uint16_t lineDisplayCount;
    uint8_t reserved638[2];
} BattleEvent;

/* The ring, the shown record and the indices; the queue is empty when the read index is the write
 * index, and the event at the write index is being built. */
typedef struct BattleEventQueue {
    BattleEvent ring[BATTLE_EVENT_RING];
    BattleEvent shown;
    uint8_t readIndex;
    uint8_t writeIndex;
    uint8_t reserved19842[2];
    /* Earlier events the rules still amend (null: empty). */
    BattleEvent* marks[BATTLE_EVENT_MARKS];
} BattleEventQueue;

/* What clearing the queue zeroes: the ring, the shown record and the indices. */
#define BATTLE_EVENT_QUEUE_CLEARED_BYTES 19844u

/* ---- Thread control ---- */

/* Creates the one-message queue and the thread (not started). */
void Battle_CreateThread(void);
void Battle_StartThread(void);
/* The thread ends wherever it waits, its host thread with it. */
void Battle_DestroyThread(void);
/* The rules' thread: blocks until the loop sends a message (whatever it says). */
void Battle_WaitForLoop(void);
/* The loop's side: sends without blocking (a full queue drops the message). */
void Battle_WakeThread(uint32_t message);

/* ---- Hand-over points of the rules ---- */

/* Returns at once with nothing queued; else brings the side panels back after a command phase,
 * sets phase 2 and waits until the loop has shown everything. */
void Battle_WaitForShown(void);
/* Asks both sides for commands (their requested menus, 1 free choice .. 12 none) and waits. */
void Battle_AskCommands(int32_t menu0, int32_t menu1, int32_t silent);
/* The rules' end of the battle: the result, the closing event, and the thread waits until the loop
 * destroys it after its last frame (its host thread ends there). */
void Battle_Finish(int32_t winner);

/* ---- Building events (the rules' thread) ---- */

void BattleEvent_Begin(int32_t subject, int32_t kind);
void BattleEvent_BeginIn(BattleEvent* event, int32_t subject, int32_t kind);
/* Moves on to a fresh event; with the ring full it waits for the loop first. */
void BattleEvent_Next(void);
void BattleEvent_SetMove(int32_t move);
void BattleEvent_SetMoveIn(BattleEvent* event, int32_t move);
void BattleEvent_AddFlags(uint8_t bits);
void BattleEvent_AddFlagsIn(BattleEvent* event, uint8_t bits);
void BattleEvent_SetPictureKind(int32_t kind);
void BattleEvent_SetPictureKindIn(BattleEvent* event, int32_t kind);
void BattleEvent_SetPair(int32_t a, int32_t b);
void BattleEvent_SetPairIn(BattleEvent* event, int32_t a, int32_t b);
void BattleEvent_SetSideFlags(int32_t side, uint16_t bits);
void BattleEvent_SetSideFlagsIn(BattleEvent* event, int32_t side, uint16_t bits);
void BattleEvent_ClearSideFlags(int32_t side, uint16_t bits);
void BattleEvent_ClearSideFlagsIn(BattleEvent* event, int32_t side, uint16_t bits);
/* The side's snapshot shows roster member n instead of the member in play. */
void BattleEvent_ShowMember(int32_t side, int32_t member);
void BattleEvent_ShowMemberIn(BattleEvent* event, int32_t side, int32_t member);
/* The side's species, individual values and colour from the member in play again. */
void BattleEvent_ShowInPlay(int32_t side);
void BattleEvent_ShowInPlayIn(BattleEvent* event, int32_t side);
/* Appends a message of the battle group, formatted now; ignored when 3 are there or the lines would
 * pass 3. */
void BattleEvent_AddMessage(int32_t id);
void BattleEvent_AddMessageIn(BattleEvent* event, int32_t id);
void BattleEvent_SetMessageSide(int32_t side, int32_t delay);
void BattleEvent_SetMessageSideIn(BattleEvent* event, int32_t side, int32_t delay);
/* A line of the side's trainer bank, shown for count frames after the delay. */
void BattleEvent_SetLine(int32_t side, int32_t delay, int32_t count, int32_t message);
void BattleEvent_SetLineIn(BattleEvent* event, int32_t side, int32_t delay, int32_t count, int32_t message);
/* amount: hit points (negative for a loss), or the roster index sent out for type 4. */
void BattleEvent_SetChange(int32_t side, int32_t delay, int32_t amount, int32_t type);
void BattleEvent_SetChangeIn(BattleEvent* event, int32_t side, int32_t delay, int32_t amount, int32_t type);
void BattleEvent_SetStatus(int32_t side, int32_t delay, int32_t status);
void BattleEvent_SetStatusIn(BattleEvent* event, int32_t side, int32_t delay, int32_t status);
/* Mark n (0..3) := the current event. */
void BattleEvent_Mark(int32_t n);

BattleEvent* BattleEvent_Current(void);
/* The event before the current one. */
BattleEvent* BattleEvent_Previous(void);
/* Null for n above 3 or an empty mark. */
BattleEvent* BattleEvent_Marked(int32_t n);
/* The ring's event at the read index. */
BattleEvent* BattleEvent_Shown(void);
uint16_t BattleEvent_GetKind(void);

/* ---- Playing (the main thread) ---- */

/* Zeroes the queue, clears the colour slots and primes the shown record from the members in play. */
void Battle_ClearEvents(void);
/* Phases 2 and 6: the next event into the shown record, or with none left the rules woken (2) or
 * the exit started once the commentary is quiet (6). */
void Battle_PumpEvents(void);
/* The shown event and every queued one applied at once, without animation. */
void Battle_FlushEvents(void);

#ifdef __cplusplus
}

static_assert(sizeof(BattleSnapshot) == 16 && sizeof(BattleChange) == 24 && sizeof(BattleStatusPart) == 6);
static_assert(offsetof(BattleChange, framesLeft) == 10 && offsetof(BattleChange, amount) == 12 &&
              offsetof(BattleChange, nameHandle) == 16 && offsetof(BattleChange, type) == 22);
static_assert(sizeof(BattleEvent) == 640, "one battle event");
static_assert(offsetof(BattleEvent, kind) == 4 && offsetof(BattleEvent, hold) == 6 &&
              offsetof(BattleEvent, move) == 8 && offsetof(BattleEvent, snapshots) == 12 &&
              offsetof(BattleEvent, changes) == 44 && offsetof(BattleEvent, statuses) == 92 &&
              offsetof(BattleEvent, messages) == 104 && offsetof(BattleEvent, messageSide) == 488 &&
              offsetof(BattleEvent, messageIds) == 492 && offsetof(BattleEvent, messageDelay) == 498 &&
              offsetof(BattleEvent, messageDisplayCount) == 500 && offsetof(BattleEvent, lineText) == 502 &&
              offsetof(BattleEvent, lineSide) == 630 && offsetof(BattleEvent, face) == 632 &&
              offsetof(BattleEvent, lineDelay) == 634 && offsetof(BattleEvent, lineDisplayCount) == 636);
static_assert(offsetof(BattleEventQueue, readIndex) == 19840 &&
              offsetof(BattleEventQueue, reserved19842) + 2 == BATTLE_EVENT_QUEUE_CLEARED_BYTES);
#endif
