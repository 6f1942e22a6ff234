/*
 * Passes keyboard and mouse button events to the controllers on its ports and tells whether game
 * input is blocked for each kind of device. Init must run once the window is initialized: it
 * creates the wheel handler, gives the controllers their deck and then loads or creates their
 * mappings. Blocking combines the explicit blockers, kept by id under their own mutex, with the
 * current state of the GUI.
 */
#include "kit/controller/controldeck/ControlDeck.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlPort.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"
#include "kit/log/Log.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

#include <optional>
#include <stdexcept>

namespace Kit {

// The device settings are built from the member mConsoleVariables, as the parameter of similar
// name has been moved from by then. Without default mappings passed in, a default-constructed set
// is used.
ControlDeck::ControlDeck(const std::vector<std::uint16_t>& /*additionalBitmasks*/,
                         std::shared_ptr<ControllerDefaultMappings> defaultMappings,
                         const std::unordered_map<std::uint16_t, std::string>& /*buttonNames*/,
                         std::shared_ptr<Window> window, std::shared_ptr<ConsoleVariable> consoleVariables)
    : Component("ControlDeck"), mConsoleVariables(std::move(consoleVariables)),
      mConnectedPhysicalDeviceManager(std::make_shared<ConnectedPhysicalDeviceManager>()),
      mGlobalSDLDeviceSettings(std::make_shared<GlobalSDLDeviceSettings>(mConsoleVariables)),
      mControllerDefaultMappings(defaultMappings ? std::move(defaultMappings)
                                                 : std::make_shared<ControllerDefaultMappings>()),
      mWindow(std::move(window)) {}

ControlDeck::~ControlDeck() {
    KIT_LOG_TRACE("destruct control deck");
}

// controllerBits must not be null: its lowest bit is set at once, the others staying as they are,
// so 4 becomes 5. The pointer itself is kept, not a copy of the bits.
void ControlDeck::Init(std::uint8_t* controllerBits) {
    mControllerBits = controllerBits;
    *mControllerBits |= 1;
    // GetWindow throws when the window is missing or not yet initialized, so Init then ends here
    // and the deck is not marked initialized.
    mWheelHandler = std::make_shared<WheelHandler>(GetWindow());
    // Needs the deck to be owned by a shared_ptr already, which is why the controllers get it here
    // and not in the constructor.
    const auto self = std::dynamic_pointer_cast<ControlDeck>(SharedFromThis());
    for (const auto& port : mPorts) {
        if (const auto controller = port->GetConnectedController()) {
            controller->SetControlDeck(self);
        }
    }
    // A second loop, so that every connected controller has its deck before the first mapping is
    // reloaded.
    for (const auto& port : mPorts) {
        const auto controller = port->GetConnectedController();
        if (controller && controller->HasConfig()) {
            controller->ReloadAllMappingsFromConfig();
        }
    }
    // Only the first port gets defaults, and only while it has no stored configuration.
    // AddDefaultMappings sets that mark, so once it is saved the next start takes the reload path
    // above.
    if (const auto first = mPorts.empty() ? nullptr : mPorts[0]->GetConnectedController();
        first && !first->HasConfig()) {
        // Every default mapping saves the settings; a first start writes the file once for all.
        std::optional<ConsoleVariable::SaveBatch> batch;
        if (mConsoleVariables) {
            batch.emplace(*mConsoleVariables);
        }
        first->AddDefaultMappings(DeviceKind::Keyboard);
        first->AddDefaultMappings(DeviceKind::Mouse);
        first->AddDefaultMappings(DeviceKind::Gamepad);
    }
    MarkInitialized();
}

bool ControlDeck::ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode) {
    bool used = false;
    for (const auto& port : mPorts) {
        if (const auto controller = port->GetConnectedController()) {
            // The call stands left of "||" so that it always runs; the other way round, the first
            // controller to use the event would keep it from the remaining ports.
            used = controller->ProcessKeyboardEvent(eventKind, scancode) || used;
        }
    }
    return used;
}

bool ControlDeck::ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton) {
    bool used = false;
    for (const auto& port : mPorts) {
        if (const auto controller = port->GetConnectedController()) {
            used = controller->ProcessMouseButtonEvent(pressed, mouseButton) || used;
        }
    }
    return used;
}

// Null stands for a port number out of range as well as for a port without a controller.
std::shared_ptr<Controller> ControlDeck::GetControllerByPort(std::uint8_t port) {
    if (port >= mPorts.size()) {
        return nullptr;
    }
    return mPorts[port]->GetConnectedController();
}

// Blockers are a set of ids, not a count: blocking twice with 1 is undone by one unblock of 1. If
// 2 was blocked too, input stays blocked until 2 is removed as well.
void ControlDeck::BlockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers[blockId] = true;
}

void ControlDeck::UnblockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers.erase(blockId);
}

bool ControlDeck::AllGameInputBlocked() const {
    std::lock_guard lock(mBlockersMutex);
    return !mGameInputBlockers.empty();
}

bool ControlDeck::KeyboardGameInputBlocked() {
    if (AllGameInputBlocked()) {
        return true;
    }
    // An id of 0 means no item is active. An item active in the game's own window does not block
    // the keyboard; one in another window, such as a text field, does.
    const ImGuiID activeItemWindow = Gui::GetActiveItemWindowId();
    if (activeItemWindow != 0 && activeItemWindow != Gui::GetMainGameWindowId()) {
        return true;
    }
    return Gui::IsModalPopupOpen();
}

bool ControlDeck::MouseGameInputBlocked() {
    const ImGuiID hoveredWindow = Gui::GetHoveredWindowId();
    // No hovered window at all counts as blocked, so the mouse reaches the game only while it is
    // over the main game window.
    if (hoveredWindow == 0) {
        return true;
    }
    if (AllGameInputBlocked()) {
        return true;
    }
    return hoveredWindow != Gui::GetMainGameWindowId();
}

bool ControlDeck::GamepadGameInputBlocked() {
    if (AllGameInputBlocked()) {
        return true;
    }
    // Without a window or GUI no menu can be open, so the gamepad stays with the game. An open
    // menu takes it only when gControlNav is a nonzero integer.
    const std::shared_ptr<Gui> gui = mWindow ? mWindow->GetGui() : nullptr;
    if (!gui || !gui->IsAnyMenuVisible()) {
        return false;
    }
    return mConsoleVariables && mConsoleVariables->GetInteger("gControlNav", 0) != 0;
}

// Throws until Init has created the handler, so callers never get null.
std::shared_ptr<WheelHandler> ControlDeck::GetWheelHandler() {
    if (!mWheelHandler) {
        throw std::runtime_error("ControlDeck requires WheelHandler to be initialized");
    }
    return mWheelHandler;
}

// Throws rather than returning null, and also refuses a window that exists but is not initialized;
// GetConsoleVariables follows the same rule.
std::shared_ptr<Window> ControlDeck::GetWindow() const {
    if (!mWindow) {
        throw std::runtime_error("ControlDeck requires Window dependency");
    }
    if (!mWindow->IsInitialized()) {
        throw std::runtime_error("ControlDeck requires Window to be initialized");
    }
    return mWindow;
}

std::shared_ptr<ConsoleVariable> ControlDeck::GetConsoleVariables() const {
    if (!mConsoleVariables) {
        throw std::runtime_error("ControlDeck requires ConsoleVariable dependency");
    }
    if (!mConsoleVariables->IsInitialized()) {
        throw std::runtime_error("ControlDeck requires ConsoleVariable to be initialized");
    }
    return mConsoleVariables;
}

// A bitmask without a name gives its decimal digits, so 0x8000 becomes "32768".
std::string ControlDeck::GetButtonNameForBitmask(std::uint16_t bitmask) const {
    const auto found = mButtonNames.find(bitmask);
    return found != mButtonNames.end() ? found->second : std::to_string(bitmask);
}

} // namespace Kit
