/*
 * Manages the LED mappings of one controller port in a table keyed by id, and passes colors on to
 * them. The config store holds the list of ids, while each mapping keeps its own settings there.
 * Loading and live gamepad input both enter through AddLEDMapping, which does not save; the
 * removing methods rewrite the id list themselves.
 */
#include "kit/controller/controldevice/controller/ControllerLED.h"

#include "IdList.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "kit/utils/StringHelper.h"

#include <vector>

namespace Kit {

ControllerLED::ControllerLED(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                                   std::shared_ptr<ControlDeck> controlDeck)
    : mPortIndex(portIndex), mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

ControllerLED::~ControllerLED() = default;

std::string ControllerLED::IdListKey() const {
    return Sprintf("gControllers.Port%d.LEDMappingIds", mPortIndex + 1);
}

// Expects a non-null mapping; an equal id overwrites the earlier entry. The id is read first
// because the move empties the pointer.
void ControllerLED::AddLEDMapping(std::shared_ptr<ControllerLEDMapping> mapping) {
    const std::string id = mapping->BuildMappingId();
    mLEDMappings[id] = std::move(mapping);
}

// Rewrites the whole list from the table, so ids that failed to load disappear from the store
// here.
void ControllerLED::SaveLEDMappingIdsToConfig() {
    const std::string list = JoinIdList(mLEDMappings);
    if (list.empty()) {
        mConsoleVariables->ClearVariable(IdListKey().c_str());
    } else {
        mConsoleVariables->SetString(IdListKey().c_str(), list.c_str());
    }
    mConsoleVariables->Save();
}

// Only the id is forgotten; the mapping's settings stay in the store, unlike with ClearLEDMapping.
void ControllerLED::ClearLEDMappingId(const std::string& id) {
    mLEDMappings.erase(id);
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::ClearLEDMapping(const std::string& id) {
    if (const auto found = mLEDMappings.find(id); found != mLEDMappings.end()) {
        found->second->ClearSettings();
        mLEDMappings.erase(found);
    }
    // Runs for an unknown id too, which simply writes the current list again.
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::ClearAllMappings() {
    for (const auto& [id, mapping] : mLEDMappings) {
        mapping->ClearSettings();
    }
    mLEDMappings.clear();
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::ClearAllMappingsForDeviceType(DeviceKind deviceKind) {
    std::vector<std::string> erased;
    for (const auto& [id, mapping] : mLEDMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            mapping->ClearSettings();
            erased.push_back(id);
        }
    }
    // Erased in a second pass, since removing entries during the first would break its iteration.
    for (const auto& id : erased) {
        mLEDMappings.erase(id);
    }
    SaveLEDMappingIdsToConfig();
}

void ControllerLED::LoadLEDMappingFromConfig(const std::string& id) {
    if (auto mapping = LEDMappingFactory::CreateFromSettings(mPortIndex, id, mConsoleVariables, mControlDeck)) {
        AddLEDMapping(std::move(mapping));
    }
}

// Rebuilds the table from the store alone, so mappings added but never saved are lost.
void ControllerLED::ReloadAllMappingsFromConfig() {
    mLEDMappings.clear();
    const std::string list = mConsoleVariables->GetString(IdListKey().c_str(), "");
    for (const auto& id : SplitIdList(list)) {
        LoadLEDMappingFromConfig(id);
    }
}

bool ControllerLED::AddLEDMappingFromRawPress() {
    auto mapping = LEDMappingFactory::CreateFromGamepadInput(mPortIndex, mConsoleVariables, mControlDeck);
    if (!mapping) {
        return false;
    }
    // Must come before the move below, after which this pointer is empty.
    mapping->WriteSettings();
    AddLEDMapping(std::move(mapping));
    SaveLEDMappingIdsToConfig();
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    // The id list save came before the HasConfig flag was set, so the flag needs its own.
    mConsoleVariables->Save();
    return true;
}

bool ControllerLED::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    for (const auto& [id, mapping] : mLEDMappings) {
        if (mapping->GetDeviceKind() == deviceKind) {
            return true;
        }
    }
    return false;
}

// The color is not remembered here, so a mapping added later gets none until the next call. An
// empty table makes this a no-op.
void ControllerLED::SetLEDColor(RgbColor color) {
    for (const auto& [id, mapping] : mLEDMappings) {
        mapping->ApplyColor(color);
    }
}

} // namespace Kit
