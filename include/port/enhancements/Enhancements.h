#pragma once

#include "game/core/Application.h"
#include "port/enhancements/AaqShiny.h"
#include "port/enhancements/BattleTeams.h"
#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/HueChoice.h"
#include "port/enhancements/OrderQueue.h"
#include "port/enhancements/WdcCastle.h"

#include <memory>

namespace Kit {
class Gui;
}

namespace Port::Enhancements {

// Creates the enhancement overlay windows and adds them to the GUI host.
void CreateWindows(const std::shared_ptr<Kit::Gui>& gui);

} // namespace Port::Enhancements

extern "C" {
// Whether a battle cheat is given to any player ("gCheats.<key>", a mask of controller ports) or
// any Cartlink slot's cheat code list ("gCheats.Lumo<n>.Codes") holds more than separators.
bool Cheats_AnyActive(void);
// Removes the eight battle cheats' and the four code lists' console variables; saves nothing.
void Cheats_ClearAll(void);
// The handheld's cheat codes of a Cartlink slot, through the writer, once per emulated frame.
void Cheats_ApplyLumoCodes(LumoCheatWriter writer, int32_t slot);
void Enh_NoteBattleCategory(int32_t category);
int32_t Enh_TakeArena28Flag(void);
// The seeded cup: the random team roll's seed for a round (the value unchanged when off) and the log
// of the team it rolled.
uint32_t Enh_SeededCupRoll(uint32_t value, int32_t round, int32_t computer);
void Enh_SeededCupLogTeam(const struct MonRecord* team);
// The cup choice's seed entry: nothing, and 0 (the buttons are the screen's).
void Enh_SeededCupEndDivision(void);
int32_t Enh_SeededCupTyped(int32_t seededCup, uint32_t pressed, uint32_t repeated);
void Enh_PublishSeedEntryState(void);
void Enh_SeededCupStartDivision(int32_t seededCup);
// A round table (the archive's entry unless the port has its own).
struct RoundTable* PortDebug_LoadTrainerTable(struct AssetArchive* archive, int32_t entry);
// The host's entries appended to the game's debug select screen, and running one of them.
int32_t PortDebug_GetEntryCount(void);
void PortDebug_RunEntry(int32_t entry);
const char* PortDebug_GetEntryName(int32_t entry);
// Whether a battle of the host's debug menu is to end this frame, and whether one runs.
int32_t PortDebug_LeaveRequested(void);
int32_t PortDebug_IsBattleDebugActive(void);

// The battle's hooks: the cheats, the switches and the battle log, the extra trainer's lines and the
// battle order queue (see GameApplication).
int32_t Cheats_IsInfiniteHp(int32_t side, int32_t amount);
int32_t Cheats_IsInfinitePp(int32_t side);
int32_t Cheats_IsFoeNeverHits(int32_t attacker, int32_t defender);
int32_t Cheats_IsNeverMiss(int32_t side);
int32_t Cheats_IsMoveFirst(int32_t orderCase);
void Cheats_IsStatusGood(int32_t side);
void Cheats_ApplyStatCheats(int32_t side);
void Cheats_ResetStatusMarks(void);
void Cheats_OnEventShown(int32_t slot);
void Cheats_OnBattleFrame(void);
void Enh_DrawCardModels(void);
void Enh_OnTransform(int32_t side, int32_t move);
}
