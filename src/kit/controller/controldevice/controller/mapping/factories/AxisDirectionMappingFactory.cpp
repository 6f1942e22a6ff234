/*
 * Creates stick-direction mappings from stored settings, from the default tables, or from an input
 * that is active at the moment of the call. Stored entries are matched by class name, and one with
 * unusable fields is cleared and refused. The default creators return lists, which may be empty,
 * while the other creators return one mapping or null. The control deck supplies the default
 * tables and the wheel state, and is handed on to the mappings together with the settings.
 */
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"

#include "GamepadInputDetection.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"

namespace Kit {

namespace {

// Passed to the dependency checks as the owner, so that an exception for missing settings names
// this factory.
constexpr const char* kAxisDirectionFactoryOwner = "AxisDirectionMappingFactory";

// Every field any stick-direction class writes, for clearing a refused entry completely.
const std::vector<const char*> kAxisDirectionStoredFields = {
    "AxisDirectionMappingClass",
    "Stick",
    "Direction",
    "KeyboardScancode",
    "MouseButton",
    "WheelDirection",
    "SDLControllerButton",
    "SDLControllerAxis",
    "AxisDirection",
};

// Negative values fail too.
bool IsStickDirection(std::int32_t direction) {
    // The cast turns -1 into 4294967295, so one comparison covers both ends of the range. Callers
    // read a missing direction as -1, which therefore fails here.
    return static_cast<std::uint32_t>(direction) <= 3;
}

bool IsAxisDirection(std::int32_t axisDirection) {
    // Callers read a missing axis direction as 0, which is neither sign and is refused.
    return axisDirection == -1 || axisDirection == 1;
}

} // namespace

// Null has two meanings for the stored data: a known class with bad fields has its entry cleared,
// while an empty id or an unrecognised class name leaves the settings as they are. Throws when the
// settings pointer is null and the id is not empty. The stick comes from the caller, and the
// stored "Stick" field is not read.
std::shared_ptr<ControllerAxisDirectionMapping> AxisDirectionMappingFactory::CreateFromSettings(
    std::uint8_t port, StickId stick, const std::string& id, std::shared_ptr<ConsoleVariable> settings,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window) {
    // An empty id (two commas in a stored list) names no entry; its key would be the bare prefix.
    if (id.empty()) {
        return nullptr;
    }
    ConsoleVariable& variables = RequireMappingConsoleVariables(settings, kAxisDirectionFactoryOwner);
    // The key ends with the id and has no trailing dot; the lambda below adds the dot and the
    // field name. The result must have the same form as GetMappingSettingKey, or entries written
    // there would not be found here.
    const std::string key = std::string(AxisDirectionMappingsSettingsPrefix) + id;
    const auto field = [&key](const char* name) { return key + "." + name; };
    const std::string className = variables.GetString(field("AxisDirectionMappingClass").c_str(), "");
    // Clears the fields of all the classes, not just those of the current one, so that nothing
    // remains from an entry that held another class earlier. The lambda captures by reference and
    // must not outlive this call.
    const auto refuse = [&]() -> std::shared_ptr<ControllerAxisDirectionMapping> {
        ClearStoredMapping(variables, key, kAxisDirectionStoredFields);
        return nullptr;
    };

    if (className == "KeyboardKeyToAxisDirectionMapping") {
        const std::int32_t direction = variables.GetInteger(field("Direction").c_str(), -1);
        const std::int32_t scancode = variables.GetInteger(field("KeyboardScancode").c_str(), 0);
        // Only the direction decides whether the entry is refused. A missing scancode reads as 0
        // and is passed on as it is.
        if (!IsStickDirection(direction)) {
            return refuse();
        }
        return std::make_shared<KeyboardKeyToAxisDirectionMapping>(
            port, stick, static_cast<StickDirection>(direction), scancode, controlDeck, window, settings);
    }
    if (className == "MouseButtonToAxisDirectionMapping") {
        const std::int32_t direction = variables.GetInteger(field("Direction").c_str(), -1);
        const std::int32_t button = variables.GetInteger(field("MouseButton").c_str(), 0);
        // The button number is not range-checked before the cast. GetMouseButtonName copes with
        // such values by falling back to the Unknown name.
        if (!IsStickDirection(direction)) {
            return refuse();
        }
        return std::make_shared<MouseButtonToAxisDirectionMapping>(
            port, stick, static_cast<StickDirection>(direction), static_cast<MouseButton>(button),
            controlDeck, settings);
    }
    if (className == "MouseWheelToAxisDirectionMapping") {
        const std::int32_t direction = variables.GetInteger(field("Direction").c_str(), -1);
        const std::int32_t wheelDirection = variables.GetInteger(field("WheelDirection").c_str(), 0);
        // As with mouse buttons, the stored wheel direction is cast without a check, and a missing
        // one becomes 0.
        if (!IsStickDirection(direction)) {
            return refuse();
        }
        return std::make_shared<MouseWheelToAxisDirectionMapping>(
            port, stick, static_cast<StickDirection>(direction), static_cast<WheelDirection>(wheelDirection),
            controlDeck, settings);
    }
    if (className == "SDLButtonToAxisDirectionMapping") {
        const std::int32_t direction = variables.GetInteger(field("Direction").c_str(), -1);
        const std::int32_t button = variables.GetInteger(field("SDLControllerButton").c_str(), -1);
        // Here -1 marks a missing button, because 0 is a valid SDL button number and could not
        // serve as the default.
        if (!IsStickDirection(direction) || button == -1) {
            return refuse();
        }
        return std::make_shared<SDLButtonToAxisDirectionMapping>(
            port, stick, static_cast<StickDirection>(direction), button, controlDeck, settings);
    }
    if (className == "SDLAxisDirectionToAxisDirectionMapping") {
        const std::int32_t direction = variables.GetInteger(field("Direction").c_str(), -1);
        const std::int32_t axis = variables.GetInteger(field("SDLControllerAxis").c_str(), -1);
        const std::int32_t axisDirection = variables.GetInteger(field("AxisDirection").c_str(), 0);
        // All three fields must be usable. Direction 2, axis 0 and axis direction -1 pass, while
        // the same entry without its axis direction reads 0 there and is cleared.
        if (!IsStickDirection(direction) || axis == -1 || !IsAxisDirection(axisDirection)) {
            return refuse();
        }
        return std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(
            port, stick, static_cast<StickDirection>(direction), axis,
            static_cast<AxisDirection>(axisDirection), controlDeck, settings);
    }
    // Reached when the class name is missing or not one of the five above. The entry is not
    // cleared.
    return nullptr;
}

// Makes one mapping for each direction and key pair listed for the stick. A deck without default
// tables and a stick without an entry both give an empty list, not an error.
std::vector<std::shared_ptr<ControllerAxisDirectionMapping>>
AxisDirectionMappingFactory::CreateDefaultKeyboardMappings(std::uint8_t port, StickId stick,
                                                           std::shared_ptr<ConsoleVariable> settings,
                                                           std::shared_ptr<ControlDeck> controlDeck,
                                                           std::shared_ptr<Window> window) {
    std::vector<std::shared_ptr<ControllerAxisDirectionMapping>> mappings;
    const std::shared_ptr<ControllerDefaultMappings> defaults =
        RequireFactoryControlDeck(controlDeck, kAxisDirectionFactoryOwner).GetControllerDefaultMappings();
    if (!defaults) {
        return mappings;
    }
    // Held in a local so that the iterator found below stays valid through the loop.
    const KeyToStickDefaults table = defaults->GetKeyToStickDefaults();
    // With the built-in table the left stick gives four mappings and the right stick gives none.
    // Using find keeps the lookup from adding an entry.
    if (const auto entry = table.find(stick); entry != table.end()) {
        for (const auto& [direction, scancode] : entry->second) {
            mappings.push_back(std::make_shared<KeyboardKeyToAxisDirectionMapping>(
                port, stick, direction, scancode, controlDeck, window, settings));
        }
    }
    return mappings;
}

// Collects button bindings first and axis bindings after them, so one stick can be driven by both
// kinds at once.
std::vector<std::shared_ptr<ControllerAxisDirectionMapping>>
AxisDirectionMappingFactory::CreateDefaultGamepadMappings(std::uint8_t port, StickId stick,
                                                          std::shared_ptr<ConsoleVariable> settings,
                                                          std::shared_ptr<ControlDeck> controlDeck) {
    std::vector<std::shared_ptr<ControllerAxisDirectionMapping>> mappings;
    const std::shared_ptr<ControllerDefaultMappings> defaults =
        RequireFactoryControlDeck(controlDeck, kAxisDirectionFactoryOwner).GetControllerDefaultMappings();
    if (!defaults) {
        return mappings;
    }
    const PadButtonToStickDefaults buttons = defaults->GetPadButtonToStickDefaults();
    // A stick with no button entry is normal, as there are no built-in button bindings for sticks;
    // the axis table is still consulted.
    if (const auto entry = buttons.find(stick); entry != buttons.end()) {
        for (const auto& [direction, button] : entry->second) {
            mappings.push_back(std::make_shared<SDLButtonToAxisDirectionMapping>(
                port, stick, direction, static_cast<std::int32_t>(button), controlDeck, settings));
        }
    }
    const PadAxisToStickDefaults axes = defaults->GetPadAxisToStickDefaults();
    if (const auto entry = axes.find(stick); entry != axes.end()) {
        // Each item carries the stick direction to produce, the pad axis to read and the sign that
        // triggers it. In the built-in table, Up on the left stick is LEFTY with Negative.
        for (const auto& [direction, axis, axisDirection] : entry->second) {
            mappings.push_back(std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(
                port, stick, direction, static_cast<std::int32_t>(axis), axisDirection, controlDeck,
                settings));
        }
    }
    return mappings;
}

// Binds whatever pad input is detected on this port to the given stick direction. Null means that
// nothing was detected, so a caller waiting for the user can simply call again.
std::shared_ptr<ControllerAxisDirectionMapping> AxisDirectionMappingFactory::CreateFromGamepadInput(
    std::uint8_t port, StickId stick, StickDirection direction, std::shared_ptr<ConsoleVariable> settings,
    std::shared_ptr<ControlDeck> controlDeck) {
    const std::optional<DetectedGamepadInput> input = DetectGamepadInput(controlDeck, port);
    if (!input) {
        return nullptr;
    }
    // Number holds a button or an axis number depending on the kind, so the kind must be tested
    // before the number is used.
    if (input->InputKind == DetectedGamepadInput::Kind::Button) {
        return std::make_shared<SDLButtonToAxisDirectionMapping>(port, stick, direction, input->Number,
                                                                 controlDeck, settings);
    }
    // Any kind other than Button is treated as an axis, and only this path uses the detected sign.
    return std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(port, stick, direction, input->Number,
                                                                    input->Direction, controlDeck, settings);
}

// Reads the wheel once and binds the direction it is turning in. A still wheel gives null.
std::shared_ptr<ControllerAxisDirectionMapping>
AxisDirectionMappingFactory::CreateFromWheelInput(std::uint8_t port, StickId stick, StickDirection direction,
                                                  std::shared_ptr<ConsoleVariable> settings,
                                                  std::shared_ptr<ControlDeck> controlDeck) {
    const WheelDirections directions =
        RequireFactoryControlDeck(controlDeck, kAxisDirectionFactoryOwner).GetWheelHandler()->GetDirections();
    // The x direction takes priority: if both x and y are active, y is ignored, and y counts only
    // when x is None.
    WheelDirection wheelDirection = directions.x;
    if (wheelDirection == WheelDirection::None) {
        wheelDirection = directions.y;
    }
    // Still None here means that neither direction was active, and a mapping made from it would
    // have no wheel movement to respond to.
    if (wheelDirection == WheelDirection::None) {
        return nullptr;
    }
    return std::make_shared<MouseWheelToAxisDirectionMapping>(port, stick, direction, wheelDirection,
                                                              controlDeck, settings);
}

} // namespace Kit
