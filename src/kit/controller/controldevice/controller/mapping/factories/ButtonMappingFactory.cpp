/*
 * Creates button mappings from stored settings, from the default tables, or from a pad or wheel
 * input active at the moment of the call. A stored entry is first checked for usable button bits,
 * then matched by class name, and cleared if a field its class needs is unusable. The default
 * creators gather lists for one button value, while the others return a single mapping or null.
 * The mappings receive the control deck and the settings, and keyboard ones also the window.
 */
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"

#include "GamepadInputDetection.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"

namespace Kit {

namespace {

// Names this factory in the exception thrown when the settings are missing.
constexpr const char* kButtonFactoryOwner = "ButtonMappingFactory";

// Every field any button class writes, for clearing a refused entry completely.
const std::vector<const char*> kButtonStoredFields = {
    "ButtonMappingClass",  "Bitmask",           "KeyboardScancode", "MouseButton", "WheelDirection",
    "SDLControllerButton", "SDLControllerAxis", "AxisDirection",
};

// Only the two signs are accepted. The default of 0 used for a missing field is refused, so the
// later cast to AxisDirection sees just -1 or 1.
bool IsKnownAxisDirection(std::int32_t axisDirection) {
    return axisDirection == -1 || axisDirection == 1;
}

} // namespace

// Returns null for an empty id, a refused entry or an unrecognised class name, and clears stored
// fields only when refusing. Null settings throw once the id is known not to be empty. The port
// comes from the caller and is not read from the entry.
std::shared_ptr<ControllerButtonMapping> ButtonMappingFactory::CreateFromSettings(
    std::uint8_t port, const std::string& id, std::shared_ptr<ConsoleVariable> settings,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window) {
    // An empty id (two commas in a stored list) names no entry; its key would be the bare prefix.
    if (id.empty()) {
        return nullptr;
    }
    ConsoleVariable& variables = RequireMappingConsoleVariables(settings, kButtonFactoryOwner);
    // Prefix and id are joined directly, and each field name is added after a dot, which gives the
    // key form that GetMappingSettingKey builds.
    const std::string key = std::string(ButtonMappingsSettingsPrefix) + id;
    const auto field = [&key](const char* name) { return key + "." + name; };
    const std::string className = variables.GetString(field("ButtonMappingClass").c_str(), "");
    // Shared by all the refusals below. It clears the fields of every button class, so an entry
    // with mixed fields leaves none of them behind.
    const auto refuse = [&]() -> std::shared_ptr<ControllerButtonMapping> {
        ClearStoredMapping(variables, key, kButtonStoredFields);
        return nullptr;
    };

    // Only the console's 16 button bits count; an entry pressing none of them is refused whatever
    // its class.
    const auto buttonBits = static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(variables.GetInteger(field("Bitmask").c_str(), 0)));
    // A missing mask reads as 0 and ends here. The narrowing above also drops high bits: 0x10000
    // becomes 0 and is cleared, while 0x18000 becomes 0x8000 and is kept.
    if (buttonBits == 0) {
        return refuse();
    }

    if (className == "KeyboardKeyToButtonMapping") {
        // The scancode is not checked, and a missing one is passed on as 0.
        const std::int32_t scancode = variables.GetInteger(field("KeyboardScancode").c_str(), 0);
        return std::make_shared<KeyboardKeyToButtonMapping>(port, buttonBits, scancode, controlDeck, window,
                                                            settings);
    }
    if (className == "MouseButtonToButtonMapping") {
        // Mouse button and wheel values are cast as stored, with 0 for a missing field; neither
        // class has a refusal of its own.
        const std::int32_t button = variables.GetInteger(field("MouseButton").c_str(), 0);
        return std::make_shared<MouseButtonToButtonMapping>(
            port, buttonBits, static_cast<MouseButton>(button), controlDeck, settings);
    }
    if (className == "MouseWheelToButtonMapping") {
        const std::int32_t wheelDirection = variables.GetInteger(field("WheelDirection").c_str(), 0);
        return std::make_shared<MouseWheelToButtonMapping>(
            port, buttonBits, static_cast<WheelDirection>(wheelDirection), controlDeck, settings);
    }
    if (className == "SDLButtonToButtonMapping") {
        const std::int32_t button = variables.GetInteger(field("SDLControllerButton").c_str(), -1);
        // 0 is a valid SDL button number, so -1 stands for a missing field.
        if (button == -1) {
            return refuse();
        }
        return std::make_shared<SDLButtonToButtonMapping>(port, buttonBits, button, controlDeck, settings);
    }
    if (className == "SDLAxisDirectionToButtonMapping") {
        const std::int32_t axis = variables.GetInteger(field("SDLControllerAxis").c_str(), -1);
        const std::int32_t axisDirection = variables.GetInteger(field("AxisDirection").c_str(), 0);
        // Axis 0 with direction 1 is accepted. Without the stored direction the value is 0, and
        // the entry is cleared even though its axis is usable.
        if (axis == -1 || !IsKnownAxisDirection(axisDirection)) {
            return refuse();
        }
        return std::make_shared<SDLAxisDirectionToButtonMapping>(
            port, buttonBits, axis, static_cast<AxisDirection>(axisDirection), controlDeck, settings);
    }
    // The entry has usable button bits but a class name that matches none of the above. It stays
    // in the settings.
    return nullptr;
}

// Makes one keyboard mapping for each default key of this button value. The list is empty when the
// deck has no default tables or the table has no entry for the value.
std::vector<std::shared_ptr<ControllerButtonMapping>> ButtonMappingFactory::CreateDefaultKeyboardMappings(
    std::uint8_t port, std::uint16_t buttonBits, std::shared_ptr<ConsoleVariable> settings,
    std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window) {
    std::vector<std::shared_ptr<ControllerButtonMapping>> mappings;
    const std::shared_ptr<ControllerDefaultMappings> defaults =
        RequireFactoryControlDeck(controlDeck, kButtonFactoryOwner).GetControllerDefaultMappings();
    if (!defaults) {
        return mappings;
    }
    // The local table must outlive the iterator and the loop over its entry.
    const KeyToButtonDefaults table = defaults->GetKeyToButtonDefaults();
    // The whole mask is the lookup key and is not split into bits: 0x0003 finds only an entry
    // stored under 0x0003, not those for 0x0001 and 0x0002.
    if (const auto entry = table.find(buttonBits); entry != table.end()) {
        for (const std::int32_t scancode : entry->second) {
            mappings.push_back(std::make_shared<KeyboardKeyToButtonMapping>(port, buttonBits, scancode,
                                                                            controlDeck, window, settings));
        }
    }
    return mappings;
}

// Gathers pad button defaults and then pad axis defaults for the same button value, so a trigger
// or stick axis can press a button alongside ordinary pad buttons.
std::vector<std::shared_ptr<ControllerButtonMapping>>
ButtonMappingFactory::CreateDefaultGamepadMappings(std::uint8_t port, std::uint16_t buttonBits,
                                                   std::shared_ptr<ConsoleVariable> settings,
                                                   std::shared_ptr<ControlDeck> controlDeck) {
    std::vector<std::shared_ptr<ControllerButtonMapping>> mappings;
    const std::shared_ptr<ControllerDefaultMappings> defaults =
        RequireFactoryControlDeck(controlDeck, kButtonFactoryOwner).GetControllerDefaultMappings();
    if (!defaults) {
        return mappings;
    }
    const PadButtonToButtonDefaults buttons = defaults->GetPadButtonToButtonDefaults();
    // A value missing from this table does not end the search, because the axis table may still
    // hold a binding for it.
    if (const auto entry = buttons.find(buttonBits); entry != buttons.end()) {
        for (const SDL_GamepadButton button : entry->second) {
            mappings.push_back(std::make_shared<SDLButtonToButtonMapping>(
                port, buttonBits, static_cast<std::int32_t>(button), controlDeck, settings));
        }
    }
    const PadAxisToButtonDefaults axes = defaults->GetPadAxisToButtonDefaults();
    if (const auto entry = axes.find(buttonBits); entry != axes.end()) {
        // Each item pairs an axis with the sign that counts as a press, so the two halves of one
        // axis can be bound to different buttons.
        for (const auto& [axis, axisDirection] : entry->second) {
            mappings.push_back(std::make_shared<SDLAxisDirectionToButtonMapping>(
                port, buttonBits, static_cast<std::int32_t>(axis), axisDirection, controlDeck, settings));
        }
    }
    return mappings;
}

// Turns the pad input detected on this port into a mapping for the given button bits, or returns
// null when there is none. The result is a button or an axis mapping, both returned through the
// same base type.
std::shared_ptr<ControllerButtonMapping>
ButtonMappingFactory::CreateFromGamepadInput(std::uint8_t port, std::uint16_t buttonBits,
                                             std::shared_ptr<ConsoleVariable> settings,
                                             std::shared_ptr<ControlDeck> controlDeck) {
    const std::optional<DetectedGamepadInput> input = DetectGamepadInput(controlDeck, port);
    if (!input) {
        return nullptr;
    }
    // The kind tells how to read Number: the same value, say 1, can be a button or an axis.
    if (input->InputKind == DetectedGamepadInput::Kind::Button) {
        return std::make_shared<SDLButtonToButtonMapping>(port, buttonBits, input->Number, controlDeck,
                                                          settings);
    }
    // Detection supplies the sign too, so only the half of the axis that was moved is bound.
    return std::make_shared<SDLAxisDirectionToButtonMapping>(port, buttonBits, input->Number,
                                                             input->Direction, controlDeck, settings);
}

// Binds the current wheel movement to the button bits. The directions are copied once, so both
// tests below work on the same reading.
std::shared_ptr<ControllerButtonMapping>
ButtonMappingFactory::CreateFromWheelInput(std::uint8_t port, std::uint16_t buttonBits,
                                           std::shared_ptr<ConsoleVariable> settings,
                                           std::shared_ptr<ControlDeck> controlDeck) {
    const WheelDirections directions =
        RequireFactoryControlDeck(controlDeck, kButtonFactoryOwner).GetWheelHandler()->GetDirections();
    // When the wheel moves both ways at once, x wins and y is dropped; y is used only if x is
    // None.
    WheelDirection wheelDirection = directions.x;
    if (wheelDirection == WheelDirection::None) {
        wheelDirection = directions.y;
    }
    // Null tells the caller that the wheel was still, so no mapping is made for the None
    // direction.
    if (wheelDirection == WheelDirection::None) {
        return nullptr;
    }
    return std::make_shared<MouseWheelToButtonMapping>(port, buttonBits, wheelDirection, controlDeck,
                                                       settings);
}

} // namespace Kit
