/*
 * Holds an SDL gamepad button number and turns it into the label shown for it. The names are fixed
 * and do not depend on which gamepad is connected.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

#include "IconGlyphs.h"
#include "kit/utils/StringHelper.h"

namespace Kit {

SDLButtonToAnyMapping::SDLButtonToAnyMapping(std::int32_t sdlControllerButton)
    : ControllerInputMapping(DeviceKind::Gamepad), mControllerButton(sdlControllerButton) {}

SDLButtonToAnyMapping::~SDLButtonToAnyMapping() = default;

std::string SDLButtonToAnyMapping::GetDeviceLabel() {
    return "SDL Gamepad";
}

std::string SDLButtonToAnyMapping::GetInputLabel() {
    // The cases follow the order of SDL's gamepad button enumeration, from the face buttons
    // through the sticks, shoulders and D-pad to the paddles.
    switch (mControllerButton) {
    case 0:
        return "A";
    case 1:
        return "B";
    case 2:
        return "X";
    case 3:
        return "Y";
    case 4:
        return "View";
    case 5:
        return "Xbox";
    case 6:
        return Sprintf("%s", IconGlyphs::Bars);
    case 7:
        return "LS";
    case 8:
        return "RS";
    case 9:
        return "LB";
    case 10:
        return "RB";
    case 11:
        return Sprintf("D-Pad %s", IconGlyphs::ArrowUp);
    case 12:
        return Sprintf("D-Pad %s", IconGlyphs::ArrowDown);
    case 13:
        return Sprintf("D-Pad %s", IconGlyphs::ArrowLeft);
    case 14:
        return Sprintf("D-Pad %s", IconGlyphs::ArrowRight);
    case 15:
        return "Share";
    case 16:
        return "P1";
    case 17:
        return "P2";
    case 18:
        return "P3";
    case 19:
        return "P4";
    default:
        // Numbers without a name still get a distinct label: 25 reads "B25", and a negative number
        // from the settings shows up as it is.
        return Sprintf("B%d", mControllerButton);
    }
}

} // namespace Kit
