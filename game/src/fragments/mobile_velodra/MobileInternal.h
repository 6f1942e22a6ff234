#pragma once

// What the Mobile Velodra mode's files share: the widget definitions through the application's
// converters (null without them), and the chosen record and team.

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include <cstdint>

// The mark of the screen's assets: popped to reload them (the viewer, a help topic).
constexpr std::int32_t kAssetsTag = GAME_TAG('M', 'S', 'R', 'C');

namespace Mobile {

inline Widget** ConvertWidgetList(std::uint32_t address, std::int32_t count) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertWidgetList, static_cast<Widget**>(nullptr), address,
                     count);
}
inline const ImageRef* ConvertImageRef(std::uint32_t address) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertImageRef, static_cast<const ImageRef*>(nullptr), address);
}

// The battle record of the chosen place and entry, null when the entry is beyond the store's count.
const TeamPairRecord* ChosenRecord(const MobileWork& w);
// The opponent team of a team battle, from the chosen source; null when beyond its store's count.
const TeamRecord* ChosenTeam(const MobileWork& w);

} // namespace Mobile
