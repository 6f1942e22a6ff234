/*
 * Holds at most one gyro mapping for a controller port and keeps its id in the config store, while
 * the mapping looks after its own settings. A mapping comes either from the stored id or from live
 * gamepad input, and UpdatePad then lets it act on the two gyro values. With no mapping those
 * values stay as the caller passed them.
 */
#include "kit/controller/controldevice/controller/ControllerGyro.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

ControllerGyro::ControllerGyro(std::uint8_t portIndex, std::shared_ptr<ConsoleVariable> consoleVariables,
                               std::shared_ptr<ControlDeck> controlDeck)
    : mPortIndex(portIndex), mConsoleVariables(std::move(consoleVariables)), mControlDeck(std::move(controlDeck)) {}

ControllerGyro::~ControllerGyro() = default;

std::string ControllerGyro::IdKey() const {
    return Sprintf("gControllers.Port%d.Gyro.GyroMappingId", mPortIndex + 1);
}

void ControllerGyro::UpdatePad(float& x, float& y) {
    if (mGyroMapping) {
        mGyroMapping->ApplyToGyro(x, y);
    }
}

// Having no mapping is recorded by removing the key, so this must run after mGyroMapping has been
// changed.
void ControllerGyro::SaveGyroMappingIdToConfig() {
    if (mGyroMapping) {
        mConsoleVariables->SetString(IdKey().c_str(), mGyroMapping->BuildMappingId().c_str());
    } else {
        mConsoleVariables->ClearVariable(IdKey().c_str());
    }
    mConsoleVariables->Save();
}

void ControllerGyro::ClearGyroMapping() {
    if (!mGyroMapping) {
        return;
    }
    // Settings go first, while the mapping still exists to clear them.
    mGyroMapping->ClearSettings();
    mGyroMapping.reset();
    SaveGyroMappingIdToConfig();
}

// An empty id just drops the mapping and writes nothing.
void ControllerGyro::ReloadGyroMappingFromConfig() {
    const std::string id = mConsoleVariables->GetString(IdKey().c_str(), "");
    if (id.empty()) {
        mGyroMapping.reset();
        return;
    }
    mGyroMapping = GyroMappingFactory::CreateFromSettings(mPortIndex, id, mConsoleVariables, mControlDeck);
    // If the factory returns nothing for the id, the save below removes that id from the store.
    if (mGyroMapping) {
        mGyroMapping->WriteSettings();
    }
    SaveGyroMappingIdToConfig();
}

// On failure the current mapping stays in place; it is replaced only once a new one has been
// found.
bool ControllerGyro::AddGyroMappingFromRawPress() {
    auto mapping = GyroMappingFactory::CreateFromGamepadInput(mPortIndex, mConsoleVariables, mControlDeck);
    if (!mapping) {
        return false;
    }
    mGyroMapping = std::move(mapping);
    mGyroMapping->WriteSettings();
    SaveGyroMappingIdToConfig();
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    mConsoleVariables->Save();
    return true;
}

bool ControllerGyro::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    return mGyroMapping && mGyroMapping->GetDeviceKind() == deviceKind;
}

} // namespace Kit
