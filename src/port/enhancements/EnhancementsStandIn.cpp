// The enhancements are not built yet, so there are no overlay windows to add. Their code replaces
// this file.

#include "port/enhancements/Enhancements.h"

#include "game/save/CreatureTables.h"

namespace Port::Enhancements {

void CreateWindows(const std::shared_ptr<Kit::Gui>& /*gui*/) {}

} // namespace Port::Enhancements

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
