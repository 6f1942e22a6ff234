#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerMappingTypes.h"

#include <SDL3/SDL_gamepad.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// What the user is touching on the port's gamepads while a mapping screen listens.
struct DetectedGamepadInput {
    enum class Kind { Button, Axis };
    Kind InputKind;
    // The SDL gamepad button or axis number.
    std::int32_t Number;
    // Which way the axis is pushed (Positive for a button).
    AxisDirection Direction;
};

// Visits the port's gamepads in the manager's order, skipping those the filter refuses; on each,
// the buttons 0 to 25 and then the axes 0 to 5 beyond a fixed 70 percent (strictly). The first
// gamepad that yields anything decides: a held button before a moved axis, the lowest number first.
std::optional<DetectedGamepadInput>
DetectGamepadInput(const std::shared_ptr<ControlDeck>& controlDeck, std::uint8_t port,
                   const std::function<bool(SDL_Gamepad*)>& considered = nullptr);

// A stored mapping the factory will not build: removes the key and every field the factory's
// classes may have written under it, then saves. Clearing the key alone would leave the fields in
// memory, and the next save would write the entry back, to be refused again at every load.
void ClearStoredMapping(ConsoleVariable& settings, const std::string& key,
                        const std::vector<const char*>& fields);

// The deck, or std::runtime_error "<owner> requires ControlDeck dependency".
ControlDeck& RequireFactoryControlDeck(const std::shared_ptr<ControlDeck>& controlDeck, const char* owner);

} // namespace Kit
