#pragma once

/* Battle-mode codes: a 16-bit code (high byte the mode group 0..7, low byte the variant) and a
 * room describe every battle the game sets up. These pure lookups turn them into what the battle
 * screens need: the kind (which rule set applies), the mode's table index, the battle stage, the
 * sound-scene variant, the room group, title messages, and whether a variant is unlocked.
 *
 * Groups: 0 cups, 1 and 2 free battles, 3 castle, 4 academy, 5 versus, 6 final challenge, 7 saved
 * or mobile teams. Rooms 1..4 are a cup's classes, 5..24 the castle's rooms, 25..27 the academy's. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

/* The kinds of variants 1 and 2 of groups 0..2, by room 1..4. */
extern int16_t gBattleKindsOfVariant1[4];
extern int16_t gBattleKindsOfVariant2[4];
/* One mask per group 1..7; the front-end overlays set bits of the low byte. Zeroed at boot. */
#define BATTLE_VARIANT_MASKS 7
extern uint16_t gBattleVariantMasks[BATTLE_VARIANT_MASKS];

/* The kind 0..14, or -1. */
int32_t BattleMode_GetKind(uint16_t mode, int32_t room, int32_t flag);
/* The table index, or -1: the castle enhancement's answer when it has one. */
int32_t BattleMode_GetTable(uint16_t mode, int32_t room, int32_t flag);
int32_t BattleMode_GetTableForward(uint16_t mode, int32_t room, int32_t flag);
/* The battle stage 0..29, or -1. */
int32_t BattleMode_GetCategory(uint16_t mode, int32_t room, int32_t row);
/* 0..5, or -1. */
int32_t BattleMode_GetGroupIndex(uint16_t mode, int32_t room);
/* Cup 1..4 to its mode code; 0xFFFF for others. */
int32_t BattleMode_CupToMode(int32_t cup);

/* The sound-scene variant of a kind (0 out of range). */
int32_t BattleMode_GetSceneVariant(int32_t kind);
/* The castle room's group 0..2, or -1. */
int32_t BattleMode_GetRoomGroup(int32_t room);
/* The title message of room 1..24, or -1. */
int32_t BattleMode_GetRoomTextId(int32_t room);
/* The title message of a castle mode or a cup 0..3, or -1. */
int32_t BattleMode_GetTitleTextId(uint16_t mode);
/* The mode code of index 0..5; 0xFFFF for others. */
int32_t BattleMode_GetDefaultMode(int32_t index);
/* 1 for the extra rooms 69, 70 and 71. */
int32_t BattleMode_IsExtraRoom(int32_t room);
/* Cup room 1..4 to 0..3, or -1. */
int32_t BattleMode_RoomToIndex(int32_t room);
/* 1 when a + 1 = b. */
int32_t BattleMode_IsNextOf(int32_t a, int32_t b);

/* Zeroes the seven masks. */
void BattleMode_ResetVariantMasks(void);
/* The mask of group code 0x100, 0x200, ... 0x700; null for anything else. */
uint16_t* BattleMode_GetVariantMask(int32_t groupCode);
/* 1 when the code is 0x100..0x7FF and its low byte shares a bit with its group's mask. */
int32_t BattleMode_IsVariantEnabled(int32_t mode);

/* The message group of the round titles. */
#define BATTLE_TITLE_GROUP 18
/* The title message of a castle mode's or a cup's round, with its numeric argument (or -1 for
 * none); -1 for modes without one. */
int32_t BattleMode_GetTitleMessage(uint16_t mode, int32_t room, int32_t row, int32_t rowCount,
                                   int32_t* argument);
/* The round title of a castle mode or a cup expanded into the destination (emptied first): the
 * destination, or null for modes without one. */
char* BattleMode_FormatTitle(char* destination, int32_t length, uint16_t mode, int32_t room, int32_t row,
                             int32_t rowCount);

#ifdef __cplusplus
}
#endif
