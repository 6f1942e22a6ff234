/*
 * Groups the buttons, two sticks, gyro, rumble and LED of one port and passes each request on to
 * them. Keyboard and mouse events go only to buttons and sticks, while clearing and reloading
 * reach all the parts. Whether the port has been configured is kept as a console variable, which
 * AddDefaultMappings sets and HasConfig reads.
 */
#include "kit/controller/controldevice/controller/Controller.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerGyro.h"
#include "kit/controller/controldevice/controller/ControllerLED.h"
#include "kit/controller/controldevice/controller/ControllerRumble.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"
#include "kit/log/Log.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

// Every part is created here and so the other methods use them without null checks. The deck may
// still be null at this point; SetControlDeck supplies it later. A bitmask listed twice ends up as
// one button, as the map holds one per bitmask.
Controller::Controller(std::uint8_t portIndex, const std::vector<std::uint16_t>& bitmasks,
                       std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<ControlDeck> controlDeck,
                       std::shared_ptr<Window> window)
    : ControlDevice(portIndex), mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)),
      mWindow(std::move(window)) {
    for (const std::uint16_t bitmask : bitmasks) {
        mButtons[bitmask] =
            std::make_shared<ControllerButton>(portIndex, bitmask, mConsoleVariables, mControlDeck, mWindow);
    }
    mLeftStick = std::make_shared<ControllerStick>(portIndex, StickId::Left, mConsoleVariables, mControlDeck, mWindow);
    mRightStick =
        std::make_shared<ControllerStick>(portIndex, StickId::Right, mConsoleVariables, mControlDeck, mWindow);
    mGyro = std::make_shared<ControllerGyro>(portIndex, mConsoleVariables, mControlDeck);
    mRumble = std::make_shared<ControllerRumble>(portIndex, mConsoleVariables, mControlDeck);
    mLED = std::make_shared<ControllerLED>(portIndex, mConsoleVariables, mControlDeck);
}

Controller::~Controller() {
    KIT_LOG_TRACE("destruct controller");
}

// Null for a bitmask that was not in the constructor's list; looking one up does not create it.
std::shared_ptr<ControllerButton> Controller::GetButton(std::uint16_t bitmask) const {
    const auto found = mButtons.find(bitmask);
    return found != mButtons.end() ? found->second : nullptr;
}

// The parts hold their own pointer to the deck, so each has to be told; a part added to this class
// must be added here as well.
void Controller::SetControlDeck(std::shared_ptr<ControlDeck> controlDeck) {
    mControlDeck = controlDeck;
    for (const auto& [bitmask, button] : mButtons) {
        button->SetControlDeck(controlDeck);
    }
    mLeftStick->SetControlDeck(controlDeck);
    mRightStick->SetControlDeck(controlDeck);
    mGyro->SetControlDeck(controlDeck);
    mRumble->SetControlDeck(controlDeck);
    mLED->SetControlDeck(controlDeck);
}

// Names count ports from 1 while mPortIndex counts from 0, so index 0 reads
// gControllers.Port1.HasConfig. Without console variables, or with the variable missing, the
// answer is false.
bool Controller::HasConfig() const {
    return mConsoleVariables &&
           mConsoleVariables->GetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 0) != 0;
}

// Does not check HasConfig; ControlDeck::Init does so before calling this.
void Controller::ReloadAllMappingsFromConfig() {
    for (const auto& [bitmask, button] : mButtons) {
        button->ReloadAllMappingsFromConfig();
    }
    mLeftStick->ReloadAllMappingsFromConfig();
    mRightStick->ReloadAllMappingsFromConfig();
    mGyro->ReloadGyroMappingFromConfig();
    mRumble->ReloadAllMappingsFromConfig();
    mLED->ReloadAllMappingsFromConfig();
}

// Covers one kind of device per call, so a full set takes one call for each kind. Gyro and LED get
// no defaults here.
void Controller::AddDefaultMappings(DeviceKind deviceKind) {
    for (const auto& [bitmask, button] : mButtons) {
        button->AddDefaultMappings(deviceKind);
    }
    mLeftStick->AddDefaultMappings(deviceKind);
    mRightStick->AddDefaultMappings(deviceKind);
    mRumble->AddDefaultMappings(deviceKind);
    // Set after the parts have their mappings, and again on each call, which is harmless since the
    // value stays 1. The Save that follows is put off when the caller holds a SaveBatch, as
    // ControlDeck::Init does for its three calls.
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    mConsoleVariables->Save();
}

// Leaves the HasConfig mark alone, so clearing does not by itself make the next start add the
// defaults again.
void Controller::ClearAllMappings() {
    for (const auto& [bitmask, button] : mButtons) {
        button->ClearAllMappings();
    }
    mLeftStick->ClearAllMappings();
    mRightStick->ClearAllMappings();
    mGyro->ClearGyroMapping();
    mRumble->ClearAllMappings();
    mLED->ClearAllMappings();
}

void Controller::ClearAllMappingsForDeviceType(DeviceKind deviceKind) {
    for (const auto& [bitmask, button] : mButtons) {
        button->ClearAllMappingsForDeviceType(deviceKind);
    }
    mLeftStick->ClearAllMappingsForDeviceType(deviceKind);
    mRightStick->ClearAllMappingsForDeviceType(deviceKind);
    // The gyro holds a single mapping and is cleared as a whole, so it is first asked whether that
    // mapping belongs to this kind of device. Otherwise clearing the keyboard, for example, would
    // also remove a gamepad's gyro.
    if (mGyro->HasMappingsForPhysicalDeviceType(deviceKind)) {
        mGyro->ClearGyroMapping();
    }
    mRumble->ClearAllMappingsForDeviceType(deviceKind);
    mLED->ClearAllMappingsForDeviceType(deviceKind);
}

// Stops at the first part that has a mapping for the kind; false means that none of them does.
bool Controller::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    for (const auto& [bitmask, button] : mButtons) {
        if (button->HasMappingsForPhysicalDeviceType(deviceKind)) {
            return true;
        }
    }
    return mLeftStick->HasMappingsForPhysicalDeviceType(deviceKind) ||
           mRightStick->HasMappingsForPhysicalDeviceType(deviceKind) ||
           mGyro->HasMappingsForPhysicalDeviceType(deviceKind) ||
           mRumble->HasMappingsForPhysicalDeviceType(deviceKind) || mLED->HasMappingsForPhysicalDeviceType(deviceKind);
}

// Returns whether some part used the event, but does not stop there: one key may be mapped to
// several buttons or directions, and each must see both press and release. That is why each call
// stands left of "||".
bool Controller::ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode) {
    bool used = false;
    for (const auto& [bitmask, button] : mButtons) {
        used = button->ProcessKeyboardEvent(eventKind, scancode) || used;
    }
    used = mLeftStick->ProcessKeyboardEvent(eventKind, scancode) || used;
    used = mRightStick->ProcessKeyboardEvent(eventKind, scancode) || used;
    return used;
}

// Works like ProcessKeyboardEvent, with every button and both sticks seeing the event even after
// one of them has used it.
bool Controller::ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton) {
    bool used = false;
    for (const auto& [bitmask, button] : mButtons) {
        used = button->ProcessMouseButtonEvent(pressed, mouseButton) || used;
    }
    used = mLeftStick->ProcessMouseButtonEvent(pressed, mouseButton) || used;
    used = mRightStick->ProcessMouseButtonEvent(pressed, mouseButton) || used;
    return used;
}

// Builds a new list on each call, in the order buttons, left stick, right stick, gyro, rumble,
// LED. The list is a snapshot, but its pointers share the mappings with the parts, so a change
// made through one is seen there.
std::vector<std::shared_ptr<ControllerMapping>> Controller::GetAllMappings() const {
    std::vector<std::shared_ptr<ControllerMapping>> all;
    for (const auto& [bitmask, button] : mButtons) {
        for (const auto& [id, mapping] : button->GetAllMappings()) {
            all.push_back(mapping);
        }
    }
    for (const auto& stick : {mLeftStick, mRightStick}) {
        // A stick keeps its mappings by direction, so all four are asked in turn.
        for (const StickDirection direction :
             {StickDirection::Left, StickDirection::Right, StickDirection::Up, StickDirection::Down}) {
            for (const auto& [id, mapping] : stick->GetMappingsForDirection(direction)) {
                all.push_back(mapping);
            }
        }
    }
    // The gyro may have no mapping, and the test keeps a null pointer out of the list.
    if (const auto gyro = mGyro->GetGyroMapping()) {
        all.push_back(gyro);
    }
    for (const auto& [id, mapping] : mRumble->GetAllRumbleMappings()) {
        all.push_back(mapping);
    }
    for (const auto& [id, mapping] : mLED->GetAllLEDMappings()) {
        all.push_back(mapping);
    }
    return all;
}

} // namespace Kit
