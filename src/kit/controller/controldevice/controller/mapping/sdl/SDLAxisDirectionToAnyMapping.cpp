/*
 * Holds an SDL axis number with the half of the axis to watch, and gives both a readable label. It
 * also sorts axes into sticks and triggers, which lets a derived mapping choose a threshold for
 * each kind.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

#include "IconGlyphs.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

SDLAxisDirectionToAnyMapping::SDLAxisDirectionToAnyMapping(std::int32_t sdlControllerAxis,
                                                           AxisDirection axisDirection)
    : ControllerInputMapping(DeviceKind::Gamepad), mControllerAxis(sdlControllerAxis),
      mAxisDirection(axisDirection) {}

SDLAxisDirectionToAnyMapping::~SDLAxisDirectionToAnyMapping() = default;

std::string SDLAxisDirectionToAnyMapping::GetDeviceLabel() {
    return "SDL Gamepad";
}

std::string SDLAxisDirectionToAnyMapping::GetInputLabel() {
    const bool negative = mAxisDirection == AxisDirection::Negative;
    switch (mControllerAxis) {
    case 0:
        return Sprintf("Left Stick %s", negative ? IconGlyphs::ArrowLeft : IconGlyphs::ArrowRight);
    case 1:
        // On the vertical stick axes SDL reports up as negative, so the negative half gets the up
        // arrow.
        return Sprintf("Left Stick %s", negative ? IconGlyphs::ArrowUp : IconGlyphs::ArrowDown);
    case 2:
        return Sprintf("Right Stick %s", negative ? IconGlyphs::ArrowLeft : IconGlyphs::ArrowRight);
    case 3:
        return Sprintf("Right Stick %s", negative ? IconGlyphs::ArrowUp : IconGlyphs::ArrowDown);
    case 4:
        // A trigger's label leaves out the direction, so both halves of axis 4 read the same.
        return "LT";
    case 5:
        return "RT";
    default:
        return Sprintf("Axis %d %s", mControllerAxis, negative ? IconGlyphs::Minus : IconGlyphs::Plus);
    }
}

// Axes 4 and 5 are triggers and 0 to 3 are sticks; for other numbers both checks are false, and
// callers need a fallback.
bool SDLAxisDirectionToAnyMapping::AxisIsTrigger() const {
    return mControllerAxis == 4 || mControllerAxis == 5;
}

bool SDLAxisDirectionToAnyMapping::AxisIsStick() const {
    return mControllerAxis >= 0 && mControllerAxis <= 3;
}

} // namespace Kit
