/*
 * Switches rumble on and off for one controller port by passing each request to all mappings in a
 * table keyed by id. The table is filled from the config store, from defaults for a device kind,
 * or from live gamepad input. Ids are stored as one list per port, and each mapping writes or
 * clears its own settings, so a lasting change needs both parts.
 */
#include "kit/controller/controldevice/controller/ControllerRumble.h"

#include "IdList.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"
#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "kit/utils/StringHelper.h"

#include <vector>

namespace Kit {

ControllerRumble::ControllerRumble(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                                   std::shared_ptr<ControlDeck> controlDeck)
    : mPortIndex(portIndex), mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

ControllerRumble::~ControllerRumble() = default;

std::string ControllerRumble::IdListKey() const {
    return Sprintf("gControllers.Port%d.RumbleMappingIds", mPortIndex + 1);
}

// Changes the table only; the caller saves. The mapping must not be null, and a repeated id
// replaces the entry instead of adding a second.
void ControllerRumble::AddRumbleMapping(std::shared_ptr<ControllerRumbleMapping> mapping) {
    const std::string id = mapping->BuildMappingId();
    mRumbleMappings[id] = std::move(mapping);
}

void ControllerRumble::SaveRumbleMappingIdsToConfig() {
    const std::string list = JoinIdList(mRumbleMappings);
    // With nothing left to list, the key is removed rather than set to an empty string.
    if (list.empty()) {
        mConsoleVariables->ClearVariable(IdListKey().c_str());
    } else {
        mConsoleVariables->SetString(IdListKey().c_str(), list.c_str());
    }
    mConsoleVariables->Save();
}

// Leaves the mapping's settings stored and takes only its id out of table and list.
void ControllerRumble::ClearRumbleMappingId(const std::string& id) {
    mRumbleMappings.erase(id);
    SaveRumbleMappingIdsToConfig();
}

void ControllerRumble::ClearRumbleMapping(const std::string& id) {
    if (const auto found = mRumbleMappings.find(id); found != mRumbleMappings.end()) {
        found->second->ClearSettings();
        mRumbleMappings.erase(found);
    }
    SaveRumbleMappingIdsToConfig();
}

void ControllerRumble::ClearAllMappings() {
    // Each mapping must clear its settings before the table lets go of it.
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->ClearSettings();
    }
    mRumbleMappings.clear();
    SaveRumbleMappingIdsToConfig();
}

void ControllerRumble::ClearAllMappingsForDeviceType(DeviceKind deviceKind) {
    // Holds the matching ids until the loop is over, because erasing the current entry would
    // invalidate the iterator.
    std::vector<std::string> erased;
    for (const auto& [id, mapping] : mRumbleMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            mapping->ClearSettings();
            erased.push_back(id);
        }
    }
    for (const auto& id : erased) {
        mRumbleMappings.erase(id);
    }
    SaveRumbleMappingIdsToConfig();
}

// A null result from the factory is ignored, so one bad id does not stop the others from loading.
void ControllerRumble::LoadRumbleMappingFromConfig(const std::string& id) {
    if (auto mapping = RumbleMappingFactory::CreateFromSettings(mPortIndex, id, mConsoleVariables, mControlDeck)) {
        AddRumbleMapping(std::move(mapping));
    }
}

void ControllerRumble::ReloadAllMappingsFromConfig() {
    mRumbleMappings.clear();
    const std::string list = mConsoleVariables->GetString(IdListKey().c_str(), "");
    for (const auto& id : SplitIdList(list)) {
        LoadRumbleMappingFromConfig(id);
    }
}

// Returns false and changes nothing when the factory finds no input. Otherwise it stores settings,
// id list and the port's HasConfig flag.
bool ControllerRumble::AddRumbleMappingFromRawPress() {
    auto mapping = RumbleMappingFactory::CreateFromGamepadInput(mPortIndex, mConsoleVariables, mControlDeck);
    if (!mapping) {
        return false;
    }
    mapping->WriteSettings();
    AddRumbleMapping(std::move(mapping));
    SaveRumbleMappingIdsToConfig();
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    mConsoleVariables->Save();
    return true;
}

bool ControllerRumble::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    for (const auto& [id, mapping] : mRumbleMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            return true;
        }
    }
    return false;
}

// Leaves the choice of defaults to the factory and adds them to what is already there.
void ControllerRumble::AddDefaultMappings(DeviceKind deviceKind) {
    // The loop keeps the returned temporary alive, so its elements can be moved out.
    for (auto& mapping :
         RumbleMappingFactory::CreateDefaultMappings(deviceKind, mPortIndex, mConsoleVariables, mControlDeck)) {
        AddRumbleMapping(std::move(mapping));
    }
    // Covers the whole table, so older mappings have their settings written again too.
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->WriteSettings();
    }
    SaveRumbleMappingIdsToConfig();
}

void ControllerRumble::StartRumble() {
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->RumbleOn();
    }
}

void ControllerRumble::StopRumble() {
    for (const auto& [id, mapping] : mRumbleMappings) {
        mapping->RumbleOff();
    }
}

} // namespace Kit
