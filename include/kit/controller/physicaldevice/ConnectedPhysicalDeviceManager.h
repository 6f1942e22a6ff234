#pragma once

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_joystick.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Kit {

// The SDL gamepads that are open, their names, and for each console controller port the gamepads
// that port does not use. The gamepad mappings ask it for their port's gamepads every time they
// read or drive one; the GUI's device-event window has it re-enumerate SDL's joysticks whenever a
// gamepad is connected or removed.
//
// A newly connected gamepad drives only port 0 until the user assigns it elsewhere. The manager
// owns the open handles.
//
// Refreshing runs on the main thread, but rumble is started and stopped from the game's threads:
// one lock guards the tables, and a caller that uses the handles it got holds LockGamepads for as
// long as it does, so a handle is never closed under it.
class ConnectedPhysicalDeviceManager {
  public:
    // Gamepads by SDL instance id. Ids grow with every connection, so the order is that of
    // connection: the detection from live input visits the longest-connected gamepad first.
    using GamepadTable = std::map<SDL_JoystickID, SDL_Gamepad*>;
    using NameTable = std::map<SDL_JoystickID, std::string>;
    using IdSet = std::unordered_set<SDL_JoystickID>;

    // Empty; enumerates nothing until the first gamepad event.
    ConnectedPhysicalDeviceManager();
    // Closes the handles still open, but only while SDL's gamepad subsystem is up (after SDL_Quit
    // they are gone already).
    virtual ~ConnectedPhysicalDeviceManager();

    ConnectedPhysicalDeviceManager(const ConnectedPhysicalDeviceManager&) = delete;
    ConnectedPhysicalDeviceManager& operator=(const ConnectedPhysicalDeviceManager&) = delete;

    // Both ignore the id and re-enumerate: SDL's list is the truth, whichever pad the event names.
    virtual void HandleGamepadAdded(SDL_JoystickID instanceId);
    virtual void HandleGamepadRemoved(SDL_JoystickID instanceId);
    // Closes the gamepads SDL no longer lists and opens the new ones. A joystick that cannot be used
    // (zero GUID, no gamepad mapping, failed open) is logged and tried again at the next refresh.
    virtual void RefreshConnectedSDLGamepads();

    // Every open gamepad the port does not ignore.
    GamepadTable GetGamepadsForPort(std::uint8_t port);
    // Asking about a port without a set yet gives it an empty one.
    bool IsGamepadIgnoredForPort(std::uint8_t port, SDL_JoystickID instanceId);
    void IgnoreGamepadForPort(std::uint8_t port, SDL_JoystickID instanceId);
    void AllowGamepadForPort(std::uint8_t port, SDL_JoystickID instanceId);
    IdSet GetIgnoredGamepadsForPort(std::uint8_t port);
    NameTable GetGamepadNames();

    // Held while using handles from GetGamepadsForPort on a thread other than the main thread.
    // Recursive, so the holder may call the manager's own operations.
    std::unique_lock<std::recursive_mutex> LockGamepads() const;

  protected:
    // What the refresh asks SDL for one joystick; overridable so tests can make SDL's rare failures.
    virtual SDL_GUID GetJoystickGUID(SDL_JoystickID instanceId);
    virtual SDL_Gamepad* OpenGamepad(SDL_JoystickID instanceId);
    virtual const char* GetGamepadName(SDL_Gamepad* gamepad);

  private:
    mutable std::recursive_mutex mMutex;
    GamepadTable mConnectedSDLGamepads;
    NameTable mConnectedSDLGamepadNames;
    std::unordered_map<std::uint8_t, IdSet> mIgnoredInstanceIds;
};

} // namespace Kit
