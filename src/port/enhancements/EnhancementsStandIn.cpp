// Enhancements not built yet answer here with the game's own value. Their code replaces the entries.

#include "port/enhancements/Enhancements.h"

#include "game/save/CreatureTables.h"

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
