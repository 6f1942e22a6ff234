#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include "kit/window/Window.h"

#include <stdexcept>

namespace Kit {

KeyboardKeyToAnyMapping::KeyboardKeyToAnyMapping(std::int32_t keyboardScancode,
                                                 std::shared_ptr<Window> window)
    : ControllerInputMapping(DeviceKind::Keyboard), mKeyboardScancode(keyboardScancode),
      mWindow(std::move(window)) {}

KeyboardKeyToAnyMapping::~KeyboardKeyToAnyMapping() = default;

std::string KeyboardKeyToAnyMapping::GetDeviceLabel() {
    return "Keyboard";
}

std::string KeyboardKeyToAnyMapping::GetInputLabel() {
    return RequireWindow()->GetKeyName(mKeyboardScancode);
}

bool KeyboardKeyToAnyMapping::HandleKeyEvent(KeyEventKind eventKind, std::int32_t keyboardScancode) {
    if (eventKind == KeyEventKind::AllReleased) {
        mKeyPressed = false;
        return true;
    }
    if (keyboardScancode != mKeyboardScancode) {
        return false;
    }
    if (eventKind == KeyEventKind::Pressed) {
        mKeyPressed = true;
        return true;
    }
    if (eventKind == KeyEventKind::Released) {
        mKeyPressed = false;
        return true;
    }
    return false;
}

std::shared_ptr<Window> KeyboardKeyToAnyMapping::RequireWindow() const {
    if (!mWindow) {
        throw std::runtime_error("KeyboardKeyToAnyMapping requires Window dependency");
    }
    if (!mWindow->IsInitialized()) {
        throw std::runtime_error("KeyboardKeyToAnyMapping requires Window to be initialized");
    }
    return mWindow;
}

} // namespace Kit
