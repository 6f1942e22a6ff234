/*
 * Keeps the input mappings that drive one button of one controller port, in a table keyed by
 * mapping id. The config store mirrors that table in two layers: a list of ids under one key per
 * port and button, and the settings that each mapping writes or clears itself. Adding a mapping
 * touches the table alone, so settings and id list must be written afterwards if it is to last.
 * UpdatePad runs the table over the button word, while key and mouse events go to mappings of the
 * matching source, unless a capture is under way and holds presses back to build a new mapping.
 */
#include "kit/controller/controldevice/controller/ControllerButton.h"

#include "IdList.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "kit/utils/StringHelper.h"
#include "kit/window/gui/Gui.h"

#include <vector>

namespace Kit {

namespace {
constexpr std::int32_t kNoMouseButton = static_cast<std::int32_t>(MouseButton::Unknown);
}

ControllerButton::ControllerButton(std::uint8_t portIndex, std::uint16_t bitmask,
                                   std::shared_ptr<ConsoleVariable> consoleVariables,
                                   std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window)
    : mPortIndex(portIndex), mBitmask(bitmask), mConsoleVariables(std::move(consoleVariables)),
      mControlDeck(std::move(controlDeck)), mWindow(std::move(window)) {}

ControllerButton::~ControllerButton() = default;

// The name becomes part of the config key, so lists stored under one name are not found under
// another. Without a control deck the decimal mask stands in: 32 gives "32".
std::string ControllerButton::GetConfigName(std::uint16_t bitmask) const {
    return mControlDeck ? mControlDeck->GetButtonNameForBitmask(bitmask) : std::to_string(bitmask);
}

// Ports count from 1 in keys but from 0 in memory: index 0 and the name "A" give
// "gControllers.Port1.Buttons.AButtonMappingIds".
std::string ControllerButton::IdListKey() const {
    return Sprintf("gControllers.Port%d.Buttons.%sButtonMappingIds", mPortIndex + 1,
                   GetConfigName(mBitmask).c_str());
}

std::shared_ptr<ControllerButtonMapping> ControllerButton::GetMappingById(const std::string& id) const {
    const auto found = mMappings.find(id);
    return found != mMappings.end() ? found->second : nullptr;
}

// The mapping must not be null. One whose id is already in the table replaces the earlier entry,
// and nothing is saved here.
void ControllerButton::AddMapping(std::shared_ptr<ControllerButtonMapping> mapping) {
    // Taken before the move, which leaves the pointer empty.
    const std::string id = mapping->BuildMappingId();
    mMappings[id] = std::move(mapping);
}

// Drops the id from table and stored list but leaves the mapping's own settings in the store;
// ClearMapping removes those as well.
void ControllerButton::RemoveMapping(const std::string& id) {
    mMappings.erase(id);
    SaveMappingIdsToConfig();
}

void ControllerButton::ClearMapping(const std::string& id) {
    if (const auto found = mMappings.find(id); found != mMappings.end()) {
        found->second->ClearSettings();
        mMappings.erase(found);
    }
    SaveMappingIdsToConfig();
}

// Goes by id, so the table's entry is cleared even if the caller holds a different object with the
// same id.
void ControllerButton::ClearMapping(const std::shared_ptr<ControllerButtonMapping>& mapping) {
    ClearMapping(mapping->BuildMappingId());
}

void ControllerButton::SaveMappingIdsToConfig() {
    const std::string list = JoinIdList(mMappings);
    // An empty table removes the key, so the next reload gets the default it passes to GetString.
    if (list.empty()) {
        mConsoleVariables->ClearVariable(IdListKey().c_str());
    } else {
        mConsoleVariables->SetString(IdListKey().c_str(), list.c_str());
    }
    mConsoleVariables->Save();
}

// An id the factory cannot turn into a mapping is skipped without an error. It stays in the stored
// list until the next save rewrites that list from the table.
void ControllerButton::LoadMappingFromConfig(const std::string& id) {
    if (auto mapping =
            ButtonMappingFactory::CreateFromSettings(mPortIndex, id, mConsoleVariables, mControlDeck, mWindow)) {
        AddMapping(std::move(mapping));
    }
}

void ControllerButton::ReloadAllMappingsFromConfig() {
    mMappings.clear();
    const std::string list = mConsoleVariables->GetString(IdListKey().c_str(), "");
    for (const auto& id : SplitIdList(list)) {
        LoadMappingFromConfig(id);
    }
}

// Adds to the table rather than replacing it. For a kind other than keyboard or gamepad there are
// no defaults, yet the existing mappings are still written and saved.
void ControllerButton::AddDefaultMappings(DeviceKind deviceKind) {
    std::vector<std::shared_ptr<ControllerButtonMapping>> defaults;
    if (deviceKind == DeviceKind::Keyboard) {
        defaults = ButtonMappingFactory::CreateDefaultKeyboardMappings(mPortIndex, mBitmask, mConsoleVariables,
                                                                       mControlDeck, mWindow);
    } else if (deviceKind == DeviceKind::Gamepad) {
        defaults =
            ButtonMappingFactory::CreateDefaultGamepadMappings(mPortIndex, mBitmask, mConsoleVariables, mControlDeck);
    }
    for (auto& mapping : defaults) {
        AddMapping(std::move(mapping));
    }
    for (const auto& [id, mapping] : mMappings) {
        mapping->WriteSettings();
    }
    SaveMappingIdsToConfig();
}

void ControllerButton::ClearAllMappings() {
    for (const auto& [id, mapping] : mMappings) {
        mapping->ClearSettings();
    }
    mMappings.clear();
    SaveMappingIdsToConfig();
}

void ControllerButton::ClearAllMappingsForDeviceType(DeviceKind deviceKind) {
    // Ids are gathered first because erasing an entry inside the range loop would invalidate its
    // iterator.
    std::vector<std::string> erased;
    for (const auto& [id, mapping] : mMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            mapping->ClearSettings();
            erased.push_back(id);
        }
    }
    for (const auto& id : erased) {
        mMappings.erase(id);
    }
    SaveMappingIdsToConfig();
}

bool ControllerButton::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    for (const auto& [id, mapping] : mMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            return true;
        }
    }
    return false;
}

// All mappings work on the same word in turn, so each one sees what those before it left there.
void ControllerButton::UpdatePad(std::uint16_t& buttons) {
    for (const auto& [id, mapping] : mMappings) {
        mapping->ApplyToButtons(buttons);
    }
}

// During a capture a press is stored and consumed before any mapping sees it. Any other event
// forgets the stored key and then goes on to the mappings as usual.
bool ControllerButton::ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode) {
    if (mCapturingRawPress) {
        if (eventKind == static_cast<std::int32_t>(KeyEventKind::Pressed)) {
            mCapturedScancode = scancode;
            return true;
        }
        mCapturedScancode = 0;
    }
    // A handler may change the table; walk a copy.
    const auto snapshot = mMappings;
    bool used = false;
    for (const auto& [id, mapping] : snapshot) {
        if (mapping->GetSource() != MappingSource::Keyboard) {
            continue;
        }
        if (const auto key = std::dynamic_pointer_cast<KeyboardKeyToButtonMapping>(mapping)) {
            // The handler call stands left of the "||" so that it runs even when an earlier
            // mapping has already used the event.
            used = key->HandleKeyEvent(static_cast<KeyEventKind>(eventKind), scancode) || used;
        }
    }
    return used;
}

// Follows the keyboard path, with kNoMouseButton instead of 0 as the mark for nothing captured.
bool ControllerButton::ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton) {
    if (mCapturingRawPress) {
        if (pressed) {
            mCapturedMouseButton = mouseButton;
            return true;
        }
        mCapturedMouseButton = kNoMouseButton;
    }
    const auto snapshot = mMappings;
    bool used = false;
    for (const auto& [id, mapping] : snapshot) {
        if (mapping->GetSource() != MappingSource::Mouse) {
            continue;
        }
        if (const auto button = std::dynamic_pointer_cast<MouseButtonToButtonMapping>(mapping)) {
            used = button->HandleMouseButtonEvent(pressed, static_cast<MouseButton>(mouseButton)) || used;
        }
    }
    return used;
}

// Meant to be called repeatedly: the first call arms the capture, events between calls fill in the
// pressed key or button, and false leaves it armed. A key wins over the mouse, and the gamepad is
// asked last. A non-empty id names the mapping to be replaced.
bool ControllerButton::CaptureMappingFromRawPress(std::uint16_t bitmask, const std::string& id) {
    mCapturingRawPress = true;
    std::shared_ptr<ControllerButtonMapping> mapping;
    if (mCapturedScancode != 0) {
        mapping = std::make_shared<KeyboardKeyToButtonMapping>(mPortIndex, bitmask, mCapturedScancode, mControlDeck,
                                                               mWindow, mConsoleVariables);
    } else if (!Gui::IsAnyItemHovered() && Gui::IsPopupHovered()) {
        // The mouse counts only while a popup is hovered but no item is, so a click on a widget
        // does not become a mapping. With no button held, the wheel is tried.
        if (mCapturedMouseButton == kNoMouseButton) {
            mapping = ButtonMappingFactory::CreateFromWheelInput(mPortIndex, bitmask, mConsoleVariables, mControlDeck);
        } else {
            mapping = std::make_shared<MouseButtonToButtonMapping>(
                mPortIndex, bitmask, static_cast<MouseButton>(mCapturedMouseButton), mControlDeck, mConsoleVariables);
        }
    }
    if (!mapping) {
        mapping = ButtonMappingFactory::CreateFromGamepadInput(mPortIndex, bitmask, mConsoleVariables, mControlDeck);
    }
    if (!mapping) {
        return false;
    }
    // Capture state is reset only on success; otherwise the next call would reuse the old press.
    mCapturedScancode = 0;
    mCapturedMouseButton = kNoMouseButton;
    mCapturingRawPress = false;
    // The old mapping goes before the new settings are written. If both share an id, clearing
    // later would wipe what was just written.
    if (!id.empty()) {
        ClearMapping(id);
    }
    AddMapping(mapping);
    mapping->WriteSettings();
    SaveMappingIdsToConfig();
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    // Saved again because the flag was set after SaveMappingIdsToConfig had already saved.
    mConsoleVariables->Save();
    return true;
}

} // namespace Kit
