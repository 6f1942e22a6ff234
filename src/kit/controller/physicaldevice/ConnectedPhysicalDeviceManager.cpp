/*
 * Keeps a table of open SDL gamepads in step with what SDL reports, and decides which of them each
 * port may use. Added and removed events both lead to RefreshConnectedSDLGamepads, which closes
 * what has gone, opens what is new and hides new gamepads from ports 1 to 3. Ports then read the
 * table through GetGamepadsForPort, filtered by ignore sets that IgnoreGamepadForPort and
 * AllowGamepadForPort edit. One recursive mutex guards the tables, and the manager owns the open
 * handles.
 */
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include "kit/log/Log.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace Kit {

namespace {

// Where users find the mapping string of a gamepad SDL does not know.
constexpr const char* kGamepadMappingProject = "https://github.com/mdqinc/SDL_GameControllerDB";

// A new gamepad drives port 0 only; these ports ignore it until the user assigns it.
constexpr std::array<std::uint8_t, 3> kPortsIgnoringNewGamepads = {1, 2, 3};

bool IsZeroGUID(const SDL_GUID& guid) {
    return std::all_of(std::begin(guid.data), std::end(guid.data), [](Uint8 byte) { return byte == 0; });
}

} // namespace

ConnectedPhysicalDeviceManager::ConnectedPhysicalDeviceManager() = default;

ConnectedPhysicalDeviceManager::~ConnectedPhysicalDeviceManager() {
    std::lock_guard lock(mMutex);
    // Once SDL's gamepad subsystem has shut down, it has closed the handles itself, and closing
    // them again would use dead pointers.
    if (SDL_WasInit(SDL_INIT_GAMEPAD) != 0) {
        for (const auto& [id, gamepad] : mConnectedSDLGamepads) {
            SDL_CloseGamepad(gamepad);
        }
    }
    mConnectedSDLGamepads.clear();
    mConnectedSDLGamepadNames.clear();
    mIgnoredInstanceIds.clear();
}

// The id is not needed: the refresh compares whole lists, so a repeated event changes nothing.
void ConnectedPhysicalDeviceManager::HandleGamepadAdded(SDL_JoystickID /*instanceId*/) {
    RefreshConnectedSDLGamepads();
}

void ConnectedPhysicalDeviceManager::HandleGamepadRemoved(SDL_JoystickID /*instanceId*/) {
    RefreshConnectedSDLGamepads();
}

SDL_GUID ConnectedPhysicalDeviceManager::GetJoystickGUID(SDL_JoystickID instanceId) {
    return SDL_GetJoystickGUIDForID(instanceId);
}

SDL_Gamepad* ConnectedPhysicalDeviceManager::OpenGamepad(SDL_JoystickID instanceId) {
    return SDL_OpenGamepad(instanceId);
}

// May return null for a nameless gamepad; the refresh then uses the GUID text as the name.
const char* ConnectedPhysicalDeviceManager::GetGamepadName(SDL_Gamepad* gamepad) {
    return SDL_GetGamepadName(gamepad);
}

void ConnectedPhysicalDeviceManager::RefreshConnectedSDLGamepads() {
    int count = 0;
    SDL_JoystickID* joysticks = SDL_GetJoysticks(&count);
    // Null means SDL failed, so the table is left alone. With no devices SDL returns a valid
    // pointer and a count of 0, and the loop below closes everything.
    if (joysticks == nullptr) {
        return;
    }
    const IdSet listed(joysticks, joysticks + count);

    std::lock_guard lock(mMutex);
    for (auto it = mConnectedSDLGamepads.begin(); it != mConnectedSDLGamepads.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        // The ports' ignore entries stay: SDL never hands the same id out again.
        SDL_CloseGamepad(it->second);
        mConnectedSDLGamepadNames.erase(it->first);
        it = mConnectedSDLGamepads.erase(it);
    }

    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = joysticks[i];
        // A gamepad that is already open keeps its handle, name and ignore entries, so a port the
        // user has allowed is not shut out again by the next refresh.
        if (mConnectedSDLGamepads.contains(id)) {
            continue;
        }
        const SDL_GUID guid = GetJoystickGUID(id);
        // SDL answers an invalid id with an all-zero GUID. Devices skipped here or below are not
        // recorded, so the next refresh tries them again.
        if (IsZeroGUID(guid)) {
            KIT_LOG_WARN(
                "SDL_GetJoystickGUIDForID returned a zero GUID for joystick instance {:d}; skipping it.", id);
            continue;
        }
        // A GUID has 16 bytes, written as 32 hex digits, plus the terminator.
        char guidText[33] = {};
        SDL_GUIDToString(guid, guidText, sizeof guidText);
        if (!SDL_IsGamepad(id)) {
            KIT_LOG_WARN("SDL Joystick (GUID: {}) not recognized as gamepad.This is likely due to a missing "
                         "mapping string in gamecontrollerdb.txt.Refer to {} for more information.",
                         guidText, kGamepadMappingProject);
            continue;
        }
        SDL_Gamepad* gamepad = OpenGamepad(id);
        if (gamepad == nullptr) {
            KIT_LOG_ERROR("SDL_OpenGamepad error (GUID: {}): {}", guidText, SDL_GetError());
            continue;
        }
        std::string name;
        if (const char* sdlName = GetGamepadName(gamepad)) {
            name = sdlName;
        } else {
            name = guidText;
            KIT_LOG_WARN("SDL_GetGamepadName returned null. Setting name to GUID \"{}\" instead.", guidText);
        }
        mConnectedSDLGamepads[id] = gamepad;
        mConnectedSDLGamepadNames[id] = std::move(name);
        for (const std::uint8_t port : kPortsIgnoringNewGamepads) {
            mIgnoredInstanceIds[port].insert(id);
        }
    }
    // The array from SDL_GetJoysticks belongs to the caller.
    SDL_free(joysticks);
}

ConnectedPhysicalDeviceManager::GamepadTable
ConnectedPhysicalDeviceManager::GetGamepadsForPort(std::uint8_t port) {
    std::lock_guard lock(mMutex);
    GamepadTable result;
    for (const auto& [id, gamepad] : mConnectedSDLGamepads) {
        if (!IsGamepadIgnoredForPort(port, id)) {
            result.emplace(id, gamepad);
        }
    }
    return result;
}

bool ConnectedPhysicalDeviceManager::IsGamepadIgnoredForPort(std::uint8_t port, SDL_JoystickID instanceId) {
    std::lock_guard lock(mMutex);
    return mIgnoredInstanceIds[port].contains(instanceId);
}

void ConnectedPhysicalDeviceManager::IgnoreGamepadForPort(std::uint8_t port, SDL_JoystickID instanceId) {
    std::lock_guard lock(mMutex);
    mIgnoredInstanceIds[port].insert(instanceId);
}

void ConnectedPhysicalDeviceManager::AllowGamepadForPort(std::uint8_t port, SDL_JoystickID instanceId) {
    std::lock_guard lock(mMutex);
    mIgnoredInstanceIds[port].erase(instanceId);
}

ConnectedPhysicalDeviceManager::IdSet
ConnectedPhysicalDeviceManager::GetIgnoredGamepadsForPort(std::uint8_t port) {
    std::lock_guard lock(mMutex);
    return mIgnoredInstanceIds[port];
}

ConnectedPhysicalDeviceManager::NameTable ConnectedPhysicalDeviceManager::GetGamepadNames() {
    std::lock_guard lock(mMutex);
    return mConnectedSDLGamepadNames;
}

// Lets a caller keep gamepad handles open while using them: a refresh on another thread waits
// until the returned lock is destroyed. The holder can still call the other methods on its own
// thread.
std::unique_lock<std::recursive_mutex> ConnectedPhysicalDeviceManager::LockGamepads() const {
    return std::unique_lock(mMutex);
}

} // namespace Kit
