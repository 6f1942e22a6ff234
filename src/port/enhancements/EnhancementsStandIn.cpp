// The enhancements are not built yet, so there are no overlay windows to add. Their code replaces
// this file.

#include "port/enhancements/Enhancements.h"

#include "game/core/AssetArchive.h"
#include "game/save/CreatureTables.h"
#include "port/enhancements/WdcCastle.h"

namespace Port::Enhancements {

void CreateWindows(const std::shared_ptr<Kit::Gui>& /*gui*/) {}

} // namespace Port::Enhancements

// No code lists are parsed or stored yet, so there is nothing to write into the handheld.
extern "C" void Cheats_ApplyLumoCodes(LumoCheatWriter /*writer*/, int32_t /*slot*/) {}

extern "C" void Enh_NoteBattleCategory(int32_t /*category*/) {}

// The mode handler that notes a battle in arena 28 is not built yet: no battle is one.
extern "C" int32_t Enh_TakeArena28Flag(void) {
    return 0;
}

// The seeded cup is not built: the random team roll keeps the console counter as its seed, and its
// teams are logged nowhere.
extern "C" uint32_t Enh_SeededCupRoll(uint32_t value, int32_t /*round*/, int32_t /*computer*/) {
    return value;
}

extern "C" void Enh_SeededCupLogTeam(const MonRecord* /*team*/) {}

// Nor its seed entry: the cup choice keeps every frame's buttons.
extern "C" void Enh_SeededCupEndDivision(void) {}
extern "C" int32_t Enh_SeededCupTyped(int32_t /*seededCup*/, uint32_t /*pressed*/, uint32_t /*repeated*/) {
    return 0;
}
extern "C" void Enh_PublishSeedEntryState(void) {}
extern "C" void Enh_SeededCupStartDivision(int32_t /*seededCup*/) {}

// The host's battle debugger has no test tables yet: the archive's entry, or the castle's cup table.
extern "C" RoundTable* PortDebug_LoadTrainerTable(AssetArchive* archive, int32_t entry) {
    return Enh_WdcCupSetTable(archive, entry);
}

// The host's own debug entries are not built yet: the game's debug select screen counts the port's
// three rows, which do nothing when chosen.
extern "C" int32_t PortDebug_GetEntryCount(void) {
    return 3;
}

extern "C" void PortDebug_RunEntry(int32_t /*entry*/) {}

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

// The card models are not built: there are no models to draw, free or show.
extern "C" void Enh_DrawCardModels(void) {}

extern "C" void CardModel_FreeAll(void) {}

extern "C" int32_t CardModel_IsReady(int32_t /*side*/, int32_t /*card*/) {
    return 0;
}

extern "C" void CardModel_Request(int32_t /*side*/, int32_t /*card*/, const MonRecord* /*record*/) {}

extern "C" void CardModel_DrawAll(const TrackedSide* /*sides*/, const BattleActor* /*actors*/) {}

// The tracker does not follow a transformation yet.
extern "C" void Enh_OnTransform(int32_t /*side*/, int32_t /*move*/) {}

// The battle order queue is not built: it holds no orders and adds no elements to the battle screen.
extern "C" void OrderQueue_Reset(void) {}

extern "C" void OrderQueue_Update(void) {}

extern "C" void OrderQueue_FeedMenu(int32_t /*side*/) {}

extern "C" ScreenElement* OrderQueue_GetElements(int32_t* count) {
    if (count != nullptr) {
        *count = 0;
    }
    return nullptr;
}

extern "C" uint8_t OrderQueue_GetElementAlpha(const ScreenElement* /*element*/) {
    return 255;
}

extern "C" void OrderQueue_DrawGlyph(const ScreenElement* /*element*/) {}

extern "C" void OrderQueue_DrawName(const ScreenElement* /*element*/) {}

extern "C" int32_t OrderQueue_GetMemberHp(const ScreenElement* /*element*/, int32_t /*member*/, int32_t value) {
    return value;
}

extern "C" int32_t OrderQueue_GetMemberStatus(const ScreenElement* /*element*/, int32_t /*member*/, int32_t value) {
    return value;
}
