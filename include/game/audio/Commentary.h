#pragma once

/* The battle commentary: the announcer's line queue with its picker and idle lines, the battle
 * tracking that turns the battle's phases, send-outs, withdrawals and faints into lines, and the
 * lines for moves, hits and the messages of a turn. It runs on the game's threads (one at a time
 * under the run token) and starts voices only through Sound_PlayAnnouncerLine. */

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Resident data (the image's big-endian bytes; zero while nothing fills them) ---- */

/* The line-list block: the line sequence record at 0, the candidate lists at the offsets the rules
 * name ({u8, u8 count, count x u16 ids}), the hit-point power table at 1404. */
#define ANNOUNCER_LINE_BLOCK_ADDRESS 0x80091B90u
#define ANNOUNCER_LINE_BLOCK_BYTES 1416
#define ANNOUNCER_POWER_TABLE_OFFSET 1404
/* The table's last power byte lies two bytes past the block: the copy holds them too. */
#define ANNOUNCER_LINE_DATA_BYTES (ANNOUNCER_LINE_BLOCK_BYTES + 2)
extern uint8_t gAnnouncerLineBlock[ANNOUNCER_LINE_DATA_BYTES];
/* The opening line of each battle music index (u16 each, 0 = none). */
#define ANNOUNCER_MODE_LINE_ADDRESS 0x80091900u
#define ANNOUNCER_MODE_LINES 134
extern uint8_t gAnnouncerModeLines[2 * ANNOUNCER_MODE_LINES];

/* ---- Queue entries ---- */

#define ANNOUNCER_WAIT 0x10000000u
#define ANNOUNCER_MARKER 0x20000000u
/* Room for the largest batch any event queues at once. */
#define ANNOUNCER_QUEUE_ENTRIES 32
#define ANNOUNCER_HISTORY 24

/* ---- Queue and picker ---- */

/* A line of the candidate list ({u8, u8 count, count x u16 big-endian ids}), remembered in the
 * history; 0 when the list yields none. Queues nothing. */
uint32_t Announcer_PickLine(const void* list);
uint32_t Announcer_QueueFromList(const void* list);
void Announcer_QueueLine(uint32_t entry);
/* Kind 0 the clip, 1 the clip | 0x3000, 2 the clip | 0x2000; other kinds nothing. */
void Announcer_QueueBankLine(uint16_t clip, int32_t kind);
void Announcer_QueueWait(uint16_t frames);
/* The line sequence record: u32 use counter, u32 console address of the current group's first node
 * (big-endian, updated in place). */
void Announcer_QueueFromSequence(void* sequence);
void Announcer_FlushQueue(void);
void Announcer_ClearQueueAndMoves(void);
void Announcer_Stop(void);
/* Once per game frame (from Sound_UpdateFrame). */
void Announcer_Update(void);
int32_t Announcer_IsSpeaking(void);
/* 1 while the announcer has something to say, for at most 360 frames in a row. */
int32_t Announcer_IsBusy(void);
void Announcer_SetActive(int32_t active);
uint32_t Announcer_IsLineFresh(uint32_t id);
void Announcer_RememberLine(uint32_t id);
void Announcer_ForgetHistoryEntry(int32_t index);

/* ---- Battle tracking ---- */

void Announcer_SetBattleSetup(BattleSetup* setup);
void Announcer_SetBattleMode(int32_t arenaKind, int32_t subKind, int32_t sceneValue);
void Announcer_SetGroups(int32_t groups);
void Announcer_SetTime(uint32_t elapsed, uint32_t limit);
/* Non-zero: a command phase begins; 0: a turn begins. */
void Announcer_BeginPhase(int32_t phase);
void Announcer_SayIntro(void);
void Announcer_SayResult(void);
void Announcer_SayDraw(void);
void Announcer_SetLastMove(int32_t side, int32_t value);
int32_t Announcer_CountGroupMembers(const BattleSide* side);
void Announcer_OnSendOut(int32_t side, int32_t species);
void Announcer_OnWithdraw(int32_t side);
void Announcer_OnFaint(int32_t side);
void Announcer_RecordMessage(int32_t code);
void Announcer_Reset(void);
void Announcer_ResetAll(void);
void Announcer_PrintParty(void);

/* ---- Moves and messages ---- */

/* Kind 0 or 2 a move starts, 1 or 11 a hit lands on the side's monster, 3 and 4 a move ends. */
void Announcer_OnBattleVisual(int32_t side, int32_t move, int32_t species, int32_t kind);
void Announcer_SayMove(int32_t side, int32_t move, int32_t species);
void Announcer_ClassifyMove(int32_t side, int32_t move, int32_t species);
/* 0..998, or a negative effect group. */
int32_t Announcer_EstimateDamage(int32_t side, int32_t move);
uint8_t Announcer_PowerByHp(uint32_t hp, uint32_t maxHp);
void Announcer_OnMessageBatch(int32_t side);

/* ---- What the sound front end reads ---- */

/* 1 while the battle scene's second sound value is 1. */
int32_t Announcer_GetModeValue(void);
/* The move chosen by the side of the last message code 43. */
uint8_t Announcer_GetCode43Move(void);
/* The move of the last move start the battle visuals reported. */
uint16_t Announcer_GetLastStartMove(void);
/* The weather byte of the battle setup it holds, -1 without one. */
int32_t Announcer_GetSetupBattleKind(void);

#ifdef __cplusplus
}

#include <vector>

namespace Game::Sound {
/* The unread queue entries, oldest first. */
std::vector<uint32_t> CommentaryQueueForTests();
/* The history, oldest first. */
std::vector<uint32_t> CommentaryHistoryForTests();
/* Replaces the random source and the voice-layer query (null restores the driver's). */
void SetCommentarySourcesForTests(uint32_t (*random)(void), int32_t (*speaking)(void));
/* Everything back to the program's start, the history included, and the data zeroed. */
void ResetCommentaryForTests();
} // namespace Game::Sound
#endif
