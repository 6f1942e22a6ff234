#include "kit/controller/controldeck/ControlDeck.h"

#include "kit/config/ConsoleVariable.h"

#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

#include <stdexcept>

namespace Kit {

ControlDeck::ControlDeck() : ControlDeck(nullptr, nullptr) {}

ControlDeck::ControlDeck(std::shared_ptr<ControllerDefaultMappings> defaultMappings,
                         std::shared_ptr<Window> window)
    : Component("ControlDeck"),
      mConnectedPhysicalDeviceManager(std::make_shared<ConnectedPhysicalDeviceManager>()),
      mGlobalSDLDeviceSettings(std::make_shared<GlobalSDLDeviceSettings>(mConsoleVariables)),
      mControllerDefaultMappings(defaultMappings ? std::move(defaultMappings)
                                                 : std::make_shared<ControllerDefaultMappings>()),
      mWindow(std::move(window)) {}

ControlDeck::~ControlDeck() = default;

void ControlDeck::Init(std::uint8_t* controllerBits) {
    mControllerBits = controllerBits;
    *mControllerBits |= 1;
    if (mWindow) {
        if (!mWindow->IsInitialized()) {
            throw std::runtime_error("ControlDeck requires Window to be initialized");
        }
        mWheelHandler = std::make_shared<WheelHandler>(mWindow);
    }
    MarkInitialized();
}

void ControlDeck::BlockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers[blockId] = true;
}

void ControlDeck::UnblockGameInput(std::int32_t blockId) {
    std::lock_guard lock(mBlockersMutex);
    mGameInputBlockers.erase(blockId);
}

bool ControlDeck::IsBlockingGameInput() const {
    std::lock_guard lock(mBlockersMutex);
    return !mGameInputBlockers.empty();
}

bool ControlDeck::KeyboardGameInputBlocked() {
    if (IsBlockingGameInput()) {
        return true;
    }
    const ImGuiID activeItemWindow = Gui::GetActiveItemWindowId();
    if (activeItemWindow != 0 && activeItemWindow != Gui::GetMainGameWindowId()) {
        return true;
    }
    return Gui::IsModalPopupOpen();
}

bool ControlDeck::MouseGameInputBlocked() {
    const ImGuiID hoveredWindow = Gui::GetHoveredWindowId();
    if (hoveredWindow == 0) {
        return true;
    }
    if (IsBlockingGameInput()) {
        return true;
    }
    return hoveredWindow != Gui::GetMainGameWindowId();
}

bool ControlDeck::GamepadGameInputBlocked() {
    if (IsBlockingGameInput()) {
        return true;
    }
    const std::shared_ptr<Gui> gui = mWindow ? mWindow->GetGui() : nullptr;
    if (!gui || !gui->IsAnyMenuVisible()) {
        return false;
    }
    return mConsoleVariables && mConsoleVariables->GetInteger("gControlNav", 0) != 0;
}

std::shared_ptr<WheelHandler> ControlDeck::GetWheelHandler() {
    if (!mWheelHandler) {
        throw std::runtime_error("ControlDeck requires WheelHandler to be initialized");
    }
    return mWheelHandler;
}

} // namespace Kit
