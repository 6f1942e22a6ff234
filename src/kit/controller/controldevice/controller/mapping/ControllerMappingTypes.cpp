/*
 * Turns mouse button and wheel direction values into names, using the Unknown entry for values
 * outside the name tables.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <iterator>

namespace Kit {

// The range test matters because the factories cast stored integers to this enum without checking
// them, so an edited setting could otherwise index past the table.
const char* GetMouseButtonName(MouseButton button) {
    const auto index = static_cast<std::int32_t>(button);
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(MouseButtonNames))) {
        return MouseButtonNames[static_cast<std::int32_t>(MouseButton::Unknown)];
    }
    return MouseButtonNames[index];
}

const char* GetWheelDirectionName(WheelDirection direction) {
    const auto index = static_cast<std::int32_t>(direction);
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(WheelDirectionNames))) {
        return WheelDirectionNames[static_cast<std::int32_t>(WheelDirection::Unknown)];
    }
    return WheelDirectionNames[index];
}

} // namespace Kit
