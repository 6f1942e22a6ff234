#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Kit {

class ConnectedPhysicalDeviceManager;
class ConsoleVariable;
class Controller;
class ControllerDefaultMappings;
class GlobalSDLDeviceSettings;
class WheelHandler;
class Window;

// The console's four controller ports and what the game reads from them. While any reason to block
// game input is registered, the game keeps seeing the last pad state it was given.
class ControlDeck : public Component {
  public:
    // No window and the kit's own default mappings.
    ControlDeck();
    // Without default mappings the deck makes the kit's own. The window may be empty; the deck then
    // has no wheel handler. Makes the gamepad manager, and the gamepad thresholds from the deck's
    // console variables (none yet here, so both thresholds stay at their default).
    ControlDeck(std::shared_ptr<ControllerDefaultMappings> defaultMappings, std::shared_ptr<Window> window);
    ~ControlDeck() override;

    using Component::Init;
    // Keeps the game's byte of present controllers for later use, marks controller 1 present, makes
    // the wheel handler from the window when the deck has one (std::runtime_error when that window
    // is not initialised) and marks the deck initialised.
    void Init(std::uint8_t* controllerBits);

    // Lets each port's controller write its 20-byte record at pads + port * 20; writes nothing while
    // game input is blocked.
    virtual void WriteToPad(void* pads) = 0;

    // The controller of a port, 0 to 3.
    virtual std::shared_ptr<Controller> GetControllerByPort(int port) = 0;

    // Registers a reason to block game input; registering an id twice keeps one entry.
    void BlockGameInput(std::int32_t blockId);
    // Removes the id; an id that is not registered is ignored.
    void UnblockGameInput(std::int32_t blockId);
    bool IsBlockingGameInput() const;

    // Whether key presses must not reach the game now: game input is blocked, or an item of a GUI
    // window other than the game view "Main Game" is active (a text field being edited), or a modal
    // popup is open. The keyboard mappings ask before every contribution. Main thread only.
    virtual bool KeyboardGameInputBlocked();
    // Whether mouse buttons and the wheel must not reach the game now: no GUI window is under the
    // mouse, or game input is blocked, or the window under the mouse is not the game view. The mouse
    // and wheel mappings ask before every contribution. Main thread only.
    virtual bool MouseGameInputBlocked();
    // Whether gamepad buttons, axes and the gyro must not reach the game now: game input is blocked,
    // or the GUI shows its menu bar or menu while controller navigation ("gControlNav") is on, so
    // the pad drives the menu. The gamepad mappings ask before every contribution. Main thread only.
    virtual bool GamepadGameInputBlocked();
    // The wheel state the wheel mappings read; std::runtime_error while the deck has none.
    virtual std::shared_ptr<WheelHandler> GetWheelHandler();

    // The gamepads connected to the deck; told when one is connected or removed. Empty while the deck
    // has none.
    std::shared_ptr<ConnectedPhysicalDeviceManager> GetConnectedPhysicalDeviceManager() const {
        return mConnectedPhysicalDeviceManager;
    }
    // The deck-wide axis thresholds of the gamepad axis-to-button mappings.
    std::shared_ptr<GlobalSDLDeviceSettings> GetGlobalSDLDeviceSettings() const {
        return mGlobalSDLDeviceSettings;
    }
    // The tables the mapping factories take a port's defaults from.
    std::shared_ptr<ControllerDefaultMappings> GetControllerDefaultMappings() const {
        return mControllerDefaultMappings;
    }

  protected:
    std::uint8_t* mControllerBits = nullptr;
    // Empty until the deck is given its console variables; "gControlNav" then reads as 0.
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ConnectedPhysicalDeviceManager> mConnectedPhysicalDeviceManager;
    std::shared_ptr<GlobalSDLDeviceSettings> mGlobalSDLDeviceSettings;
    std::shared_ptr<ControllerDefaultMappings> mControllerDefaultMappings;
    std::shared_ptr<Window> mWindow;
    // Empty until Init.
    std::shared_ptr<WheelHandler> mWheelHandler;

  private:
    // The game's threads block and unblock while the main thread writes the pads.
    mutable std::mutex mBlockersMutex;
    std::unordered_map<std::int32_t, bool> mGameInputBlockers;
};

} // namespace Kit
