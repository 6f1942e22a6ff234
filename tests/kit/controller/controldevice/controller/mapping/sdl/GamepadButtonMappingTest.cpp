/*
 * Checks how a gamepad button is turned into a controller button bit or a full stick push. Buttons
 * are held and released on virtual pads through mPads, and the mappings read that state through
 * mDeck each time they are asked. Pads on the mapping's port are combined, while blocked input,
 * another port or an unknown button number reads as released.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"

#include "../GamepadMappingTestSupport.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

using Kit::StickDirection;
using Kit::StickId;

class GamepadButtonMapping : public KorvaneTest::GamepadMappingTest {
  protected:
    // The mask starts with a foreign bit, 0x0001, and is returned whole. 0x1001 thus means the
    // mapping added its bit and kept the other, and a plain 0x0001 means not pressed.
    std::uint16_t Apply(Kit::SDLButtonToButtonMapping& mapping) {
        std::uint16_t buttons = 0x0001;
        mapping.ApplyToButtons(buttons);
        return buttons;
    }
};

} // namespace

TEST_F(GamepadButtonMapping, HeldOnEitherGamepadOfThePortPresses) {
    const SDL_JoystickID a = Connect();
    const SDL_JoystickID b = Connect();
    Kit::SDLButtonToButtonMapping mapping(0, 0x1000, SDL_GAMEPAD_BUTTON_SOUTH, mDeck, mConsoleVariables);
    EXPECT_EQ(Apply(mapping), 0x0001);
    mPads.SetButton(b, SDL_GAMEPAD_BUTTON_SOUTH, true);
    EXPECT_EQ(Apply(mapping), 0x1001);
    // A second pad holding the same button must leave the mask at 0x1001. The bit is or-ed in, as
    // adding 0x1000 twice would give 0x2001 and press a different button.
    mPads.SetButton(a, SDL_GAMEPAD_BUTTON_SOUTH, true);
    EXPECT_EQ(Apply(mapping), 0x1001);
    mPads.SetButton(b, SDL_GAMEPAD_BUTTON_SOUTH, false);
    mPads.SetButton(a, SDL_GAMEPAD_BUTTON_SOUTH, false);
    EXPECT_EQ(Apply(mapping), 0x0001);
    // Another button of the pad is not this one.
    mPads.SetButton(a, SDL_GAMEPAD_BUTTON_EAST, true);
    EXPECT_EQ(Apply(mapping), 0x0001);
}

// A button has no travel, so the value jumps between 0 and 85, the same 85 that a fully pushed
// positive axis gives.
TEST_F(GamepadButtonMapping, AButtonOnAStickIsAllOrNothing) {
    const SDL_JoystickID pad = Connect();
    Kit::SDLButtonToAxisDirectionMapping mapping(0, StickId::Left, StickDirection::Up,
                                                 SDL_GAMEPAD_BUTTON_DPAD_UP, mDeck, mConsoleVariables);
    EXPECT_EQ(mapping.GetDirectionValue(), 0.0f);
    mPads.SetButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP, true);
    EXPECT_EQ(mapping.GetDirectionValue(), 85.0f);
    mPads.SetButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP, false);
    EXPECT_EQ(mapping.GetDirectionValue(), 0.0f);
}

// START stays held throughout, so the changes come from the flag alone. The pad belongs to port 0
// only, which is why the mapping on port 1 reads nothing although the button is down.
TEST_F(GamepadButtonMapping, BlockedOrIgnoredGamepadsContributeNothing) {
    const SDL_JoystickID pad = Connect();
    mPads.SetButton(pad, SDL_GAMEPAD_BUTTON_START, true);
    Kit::SDLButtonToButtonMapping button(0, 0x1000, SDL_GAMEPAD_BUTTON_START, mDeck, mConsoleVariables);
    Kit::SDLButtonToAxisDirectionMapping stick(0, StickId::Right, StickDirection::Left,
                                               SDL_GAMEPAD_BUTTON_START, mDeck, mConsoleVariables);
    Kit::SDLButtonToButtonMapping secondPort(1, 0x1000, SDL_GAMEPAD_BUTTON_START, mDeck, mConsoleVariables);
    EXPECT_EQ(Apply(button), 0x1001);
    EXPECT_EQ(Apply(secondPort), 0x0001);

    mDeck->mGamepadBlocked = true;
    EXPECT_EQ(Apply(button), 0x0001);
    EXPECT_EQ(stick.GetDirectionValue(), 0.0f);
    mDeck->mGamepadBlocked = false;
    EXPECT_EQ(stick.GetDirectionValue(), 85.0f);
}

TEST_F(GamepadButtonMapping, AButtonNumberSdlDoesNotHaveReadsAsReleased) {
    // A pad has to be connected here, otherwise the port would be empty and the mask would stay at
    // 0x0001 whatever the button number. Numbers can be out of range on both sides, so 99 and -3
    // are both tried.
    Connect();
    Kit::SDLButtonToButtonMapping tooHigh(0, 0x1000, 99, mDeck, mConsoleVariables);
    Kit::SDLButtonToButtonMapping negative(0, 0x1000, -3, mDeck, mConsoleVariables);
    EXPECT_EQ(Apply(tooHigh), 0x0001);
    EXPECT_EQ(Apply(negative), 0x0001);
}

// Both constructors accept a null deck, and the runtime_error comes only when the mapping is used.
TEST_F(GamepadButtonMapping, WithoutADeckTheDependencyErrorIsRaised) {
    Kit::SDLButtonToButtonMapping button(0, 1, 0, nullptr, nullptr);
    std::uint16_t buttons = 0;
    EXPECT_THROW(button.ApplyToButtons(buttons), std::runtime_error);
    Kit::SDLButtonToAxisDirectionMapping stick(0, StickId::Left, StickDirection::Up, 0, nullptr, nullptr);
    EXPECT_THROW(stick.GetDirectionValue(), std::runtime_error);
}
