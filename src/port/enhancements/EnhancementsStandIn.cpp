// Enhancements not built yet answer here with the game's own value. Their code replaces the entries.

#include "port/enhancements/Enhancements.h"

#include "game/core/AssetArchive.h"
#include "game/save/CreatureTables.h"


// No code lists are parsed or stored yet, so there is nothing to write into the handheld.
extern "C" void Cheats_ApplyLumoCodes(LumoCheatWriter /*writer*/, int32_t /*slot*/) {}

// The castle's cup format is not built yet: no table index of its own, the game's tables answer.
extern "C" int32_t Enh_GetWdcTableIndex(int32_t /*modeCode*/, int32_t /*room*/, int32_t /*flag*/) {
    return -1;
}

// The castle has no cup format yet: every hook that passes a value through hands it back unchanged,
// the others answer nothing.
extern "C" int32_t Enh_IsWdcCupMode(void) {
    return 0;
}

extern "C" int32_t Enh_MapWdcCastleIndex(int32_t castleResult) {
    return castleResult;
}

extern "C" int32_t Enh_GetWdcExtraTrainer(int32_t category, int32_t /*room*/, int32_t /*row*/) {
    return category;
}

extern "C" int32_t Enh_GetWdcCategory(int32_t category, int32_t /*room*/, int32_t /*row*/) {
    return category;
}

extern "C" int32_t Enh_GetWdcSceneValues(int32_t /*room*/, int32_t /*row*/, int32_t* /*first*/, int32_t* /*second*/) {
    return 0;
}

extern "C" void Enh_NoteBattleCategory(int32_t /*category*/) {}

extern "C" int32_t Enh_WdcCupCleared(int32_t /*room*/, int32_t /*flag*/) {
    return 0;
}

extern "C" int32_t Enh_GetWdcCupOfTable(int32_t /*room*/) {
    return -1;
}

extern "C" void Enh_SetWdcCupFourFlag(int32_t /*flag*/) {}

extern "C" int32_t Enh_IsWdcCastleCupScene(void) {
    return 0;
}

// The mode handler that notes a battle in arena 28 is not built yet: no battle is one.
extern "C" int32_t Enh_TakeArena28Flag(void) {
    return 0;
}

extern "C" void Enh_MarkWdcExtraTrainerSeen(int32_t /*flag*/) {}

// The port has no round tables of its own yet: the archive's entry, unedited.
extern "C" RoundTable* PortDebug_LoadTrainerTable(AssetArchive* archive, int32_t entry) {
    return static_cast<RoundTable*>(AssetArchive_LoadEntry(archive, static_cast<uint32_t>(entry)));
}

extern "C" void Enh_TestWdcExtraTrainer(RoundTable* /*table*/, int32_t /*entry*/) {}

// The host's own debug entries are not built yet: the game's debug select screen counts the port's
// three rows, which do nothing when chosen.
extern "C" int32_t PortDebug_GetEntryCount(void) {
    return 3;
}

extern "C" void PortDebug_RunEntry(int32_t /*entry*/) {}

// The extra castle trainer is not built yet: the port supplies no texts, message groups or
// pictures of its own, and the game reads its own.
extern "C" const char* Enh_GetMentorText(int32_t /*group*/, int32_t /*index*/) {
    return nullptr;
}

extern "C" int32_t Enh_GetPortMessageGroupSize(int32_t /*group*/) {
    return 0;
}

extern "C" void* Enh_BuildMentorPicture(void* /*buffer*/, int32_t /*group*/, int32_t /*zero*/, int32_t* handled) {
    *handled = 0;
    return nullptr;
}

extern "C" int32_t PortDebug_LeaveRequested(void) {
    return 0;
}

// The host's battle debugger is not built: no battle is one of its own.
extern "C" int32_t PortDebug_IsBattleDebugActive(void) {
    return 0;
}

// No battle cheat is stored yet, so none covers a side: every check answers "not acting" and hands
// back what it was given.
extern "C" int32_t Cheats_IsInfiniteHp(int32_t /*side*/, int32_t /*amount*/) {
    return 0;
}

extern "C" int32_t Cheats_IsInfinitePp(int32_t /*side*/) {
    return 0;
}

extern "C" int32_t Cheats_IsFoeNeverHits(int32_t /*attacker*/, int32_t /*defender*/) {
    return 0;
}

extern "C" int32_t Cheats_IsNeverMiss(int32_t /*side*/) {
    return 0;
}

extern "C" int32_t Cheats_IsMoveFirst(int32_t orderCase) {
    return orderCase;
}

extern "C" void Cheats_IsStatusGood(int32_t /*side*/) {}

extern "C" void Cheats_ApplyStatCheats(int32_t /*side*/) {}

extern "C" void Cheats_ResetStatusMarks(void) {}

extern "C" void Cheats_OnEventShown(int32_t /*slot*/) {}

extern "C" void Cheats_OnBattleFrame(void) {}

// The tracker does not follow a transformation yet.
extern "C" void Enh_OnTransform(int32_t /*side*/, int32_t /*move*/) {}

// The castle's cup format maps no room to another's trainers yet.
extern "C" int32_t Enh_WdcCupMemoryKey(int32_t /*room*/, int32_t /*trainer*/, int32_t* /*sourceRoom*/,
                                       int32_t* /*sourceRow*/) {
    return 0;
}

// Without the extra castle trainer no trainer code is its own: every game trainer's lines are
// allowed and no reaction line is picked.
extern "C" int32_t Enh_IsExtraTrainerCode(int32_t /*code*/) {
    return 0;
}

extern "C" void Enh_SetSendOutLineAllowed(int32_t /*side*/, int32_t /*allowed*/) {}

extern "C" int32_t Enh_GetMentorLine(int32_t /*side*/, int32_t /*code*/, int32_t /*line*/) {
    return 1;
}

extern "C" int32_t Enh_MentorLineFitsEvent(int32_t /*code*/, int32_t /*eventKind*/, int32_t /*argument*/,
                                           int32_t /*moveType*/, int32_t /*type1*/, int32_t /*type2*/) {
    return 1;
}

extern "C" int32_t Enh_GetMentorReactionLine(int32_t /*attackerCode*/, int32_t /*defenderCode*/, int32_t /*move*/,
                                             int32_t /*defenderType1*/, int32_t /*defenderType2*/,
                                             int32_t /*missed*/, int32_t* /*byAttacker*/) {
    return -1;
}
