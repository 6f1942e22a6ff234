#pragma once

// The host's entries of the game's debug select screen: the battle debugger over every computer
// trainer, the move debugger and the credits, with the state their battles leave for the other
// enhancements. Game main thread only.

#include <stdint.h>

struct AssetArchive;
struct RoundTable;

// One trainer of the battle debugger's list.
typedef struct DebugBattleSpec {
    uint16_t mode;
    int8_t room;
    int8_t row;
    // -1 a trainer of the game's tables, 0 or 1 an extra castle trainer.
    int8_t extra;
    uint8_t trainerClass;
    uint8_t trainerName;
    uint8_t rowCount;
} DebugBattleSpec;

#define PORT_DEBUG_MAX_BATTLES 256
#define PORT_DEBUG_ROWS_SHOWN 12

typedef struct PortDebugState {
    DebugBattleSpec list[PORT_DEBUG_MAX_BATTLES];
    int32_t count;
    int32_t cursor;
    int32_t top;
    DebugBattleSpec current;
    uint8_t battleDebugActive;
    uint8_t moveDebug;
    int32_t round2;
    int32_t species = 25;
    int32_t move = 85;
    // 0 the species row, 1 the move row.
    int32_t moveRow;
} PortDebugState;

extern PortDebugState gPortDebug;

extern "C" {
int32_t PortDebug_GetEntryCount(void);
// The entry's name for 0..2, else the empty text.
const char* PortDebug_GetEntryName(int32_t entry);
void PortDebug_RunEntry(int32_t entry);
int32_t PortDebug_IsBattleDebugActive(void);
int32_t Cheats_IsDebugForced(void);
// A round table: the castle's loader, but for the move debugger's two trainers and the extra
// castle trainer of table 126 while a debug battle runs.
struct RoundTable* PortDebug_LoadTrainerTable(struct AssetArchive* archive, int32_t entry);
// Whether the battle starting is of category 28; taking it clears it.
void Enh_NoteBattleCategory(int32_t category);
int32_t Enh_TakeArena28Flag(void);
// L and R held on controller 1, one of them pressed this frame, in a Move Debug battle.
int32_t PortDebug_LeaveRequested(void);
// Rebuilds the list for the current round from the trainer archive (null: only the extra trainers).
void PortDebug_BuildBattleList(struct AssetArchive* archive);
// A Move Debug value moved by step within 1..251.
int32_t PortDebug_StepValue(int32_t value, int32_t step);
// One debug battle against the list entry's trainer through the round flow's stages, from set-up to
// the session's end. Game main thread.
void PortDebug_RunBattle(const DebugBattleSpec* entry);

// What one frame's buttons on a debug screen ask for.
enum { PORT_DEBUG_STAY = 0, PORT_DEBUG_BATTLE = 1, PORT_DEBUG_BACK = 2 };
// The Battle Debug screen's buttons (pressed and pressed-or-repeated) on the list; the trainer
// archive rebuilds the list when the round changes.
int32_t PortDebug_BattleInput(uint16_t pressed, uint16_t repeated, struct AssetArchive* archive);
// The Move Debug screen's buttons on its two values.
int32_t PortDebug_MoveInput(uint16_t pressed, uint16_t repeated);
// The text of message group 44 naming the list entry's mode or castle room, and for cup modes 1
// and 2 the division's text (else -1).
int32_t PortDebug_GetPlaceEntry(const DebugBattleSpec* entry);
int32_t PortDebug_GetDivisionEntry(const DebugBattleSpec* entry);
}

namespace Port::Enhancements {
// The entries' screens; each returns when B leaves it.
void RunBattleDebugScreen();
void RunMoveDebugScreen();
void ResetPortDebugForTests();
} // namespace Port::Enhancements
