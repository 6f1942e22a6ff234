#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kit {

class ConnectedPhysicalDeviceManager;
class ConsoleVariable;
class ControlPort;
class Controller;
class ControllerDefaultMappings;
class GlobalSDLDeviceSettings;
class WheelHandler;
class Window;

// The console's four controller sockets: the controllers plugged into them, the helpers the mapping
// classes share, and the reasons for which game input is blocked. While any reason is registered
// the game reads cleared records.
class ControlDeck : public Component {
  public:
    // Without default mappings the deck makes the kit's own. Keeps neither the extra bitmasks nor the
    // names; the subclass builds its ports from them.
    ControlDeck(const std::vector<std::uint16_t>& additionalBitmasks,
                std::shared_ptr<ControllerDefaultMappings> defaultMappings,
                const std::unordered_map<std::uint16_t, std::string>& buttonNames, std::shared_ptr<Window> window,
                std::shared_ptr<ConsoleVariable> consoleVariables);
    ~ControlDeck() override;

    using Component::Init;
    // Keeps the game's byte of present controllers and marks controller 1 present, makes the wheel
    // handler, hands the deck to every controller, reloads every port that has its own settings and
    // gives port 1 the keyboard, mouse and gamepad defaults when it has none. Throws the window's
    // dependency errors; the deck must be owned by a shared pointer. Virtual so test decks can do
    // less.
    virtual void Init(std::uint8_t* controllerBits);

    // Lets each port's controller fill its 20-byte record at pads + port * 20; writes nothing while
    // game input is blocked.
    virtual void WriteToPad(void* pads) = 0;

    // Every port's controller gets the event; true when any of them used it.
    bool ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode);
    bool ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton);

    // The port's controller, port 0 to 3.
    std::shared_ptr<Controller> GetControllerByPort(std::uint8_t port);

    // Registers a reason to block game input; registering an id twice keeps one entry. Any thread.
    void BlockGameInput(std::int32_t blockId);
    // Removes the id; an id that is not registered is ignored. Any thread.
    void UnblockGameInput(std::int32_t blockId);
    bool AllGameInputBlocked() const;

    // Whether key presses must not reach the game now: game input is blocked, or an item of a GUI
    // window other than the game view "Main Game" is active (a text field being edited), or a modal
    // popup is open. Main thread only.
    virtual bool KeyboardGameInputBlocked();
    // Whether mouse buttons and the wheel must not reach the game now: no GUI window is under the
    // mouse, or game input is blocked, or the window under the mouse is not the game view.
    virtual bool MouseGameInputBlocked();
    // Whether gamepad input must not reach the game now: game input is blocked, or the GUI shows its
    // menu while controller navigation ("gControlNav") is on, so the pad drives the menu.
    virtual bool GamepadGameInputBlocked();
    // The wheel state the wheel mappings read; std::runtime_error until Init.
    virtual std::shared_ptr<WheelHandler> GetWheelHandler();

    std::shared_ptr<ConnectedPhysicalDeviceManager> GetConnectedPhysicalDeviceManager() const {
        return mConnectedPhysicalDeviceManager;
    }
    std::shared_ptr<GlobalSDLDeviceSettings> GetGlobalSDLDeviceSettings() const {
        return mGlobalSDLDeviceSettings;
    }
    std::shared_ptr<ControllerDefaultMappings> GetControllerDefaultMappings() const {
        return mControllerDefaultMappings;
    }
    // std::runtime_error when the deck has none or it is not initialised.
    std::shared_ptr<Window> GetWindow() const;
    std::shared_ptr<ConsoleVariable> GetConsoleVariables() const;

    // The stored name, or the bitmask in decimal digits; the deck stores no names, so settings keys
    // read "32768" for A.
    std::string GetButtonNameForBitmask(std::uint16_t bitmask) const;
    const std::unordered_map<std::uint16_t, std::string>& GetButtonNames() const { return mButtonNames; }

  protected:
    std::vector<std::shared_ptr<ControlPort>> mPorts;
    std::uint8_t* mControllerBits = nullptr;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ConnectedPhysicalDeviceManager> mConnectedPhysicalDeviceManager;
    std::shared_ptr<GlobalSDLDeviceSettings> mGlobalSDLDeviceSettings;
    std::shared_ptr<ControllerDefaultMappings> mControllerDefaultMappings;
    std::unordered_map<std::uint16_t, std::string> mButtonNames;
    std::shared_ptr<Window> mWindow;
    // Empty until Init.
    std::shared_ptr<WheelHandler> mWheelHandler;

  private:
    // Bridges of the game's threads block and unblock while the main thread writes the pads.
    mutable std::mutex mBlockersMutex;
    std::unordered_map<std::int32_t, bool> mGameInputBlockers;
};

} // namespace Kit
