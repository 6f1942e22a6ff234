#pragma once

// What the Mobile Velodra mode's files share: the widget definitions through the application's
// converters (null without them), and the chosen record and team.

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/mobile_velodra/MobileWidgetRecords.h"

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
inline const WidgetLabel* ConvertLabels(std::uint32_t address) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertLabels, static_cast<const WidgetLabel*>(nullptr), address);
}
inline const WidgetImage* ConvertSprites(std::uint32_t address) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertSprites, static_cast<const WidgetImage*>(nullptr), address);
}
inline WidgetMenu* ConvertMenu(std::uint32_t address) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertMenu, static_cast<WidgetMenu*>(nullptr), address);
}
inline const UiRect* ConvertRect(std::uint32_t address) {
    return Game::Ask(&GameApplication::MobileVelodra_ConvertRect, static_cast<const UiRect*>(nullptr), address);
}
inline std::int32_t WidgetIndex(const Widget* widget, std::uint32_t base) {
    return Game::Ask(&GameApplication::MobileVelodra_WidgetIndex, -1, widget, base);
}

// The working record behind the screen controller it begins with.
inline MobileWork& Work(WidgetScreen* screen) {
    return *reinterpret_cast<MobileWork*>(screen);
}
// The highlighted item of the widget's menu in the state it draws (0 none).
std::int32_t Highlighted(Widget* widget, WidgetScreen* screen);
// The pages of the chosen help topic, at least one.
std::int32_t HelpPages(const MobileWork& w);

// The battle record of the chosen place and entry, null when the entry is beyond the store's count.
const TeamPairRecord* ChosenRecord(const MobileWork& w);
// The opponent team of a team battle, from the chosen source; null when beyond its store's count.
const TeamRecord* ChosenTeam(const MobileWork& w);
// The record and the team on view in the management (states 22, 23, 30, 31).
const TeamPairRecord* ViewedRecord(const MobileWork& w);
const TeamRecord* ViewedTeam(const MobileWork& w);

} // namespace Mobile
