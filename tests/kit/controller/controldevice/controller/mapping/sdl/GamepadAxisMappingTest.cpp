/*
 * Checks how a gamepad axis is turned into a controller button bit or a stick value. The tests
 * push raw values into virtual pads through mPads, and a mapping built over the shared mDeck and
 * mConsoleVariables then reads them back through SDL. A button mapping compares the axis with a
 * percentage threshold, while a stick mapping scales it so that a full push gives 85. Threshold
 * variables have to be set before ReloadThresholds(), and an unplugged pad drops out after
 * Refresh().
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"

#include "../GamepadMappingTestSupport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using Kit::AxisDirection;
using Kit::StickDirection;
using Kit::StickId;

constexpr int kLeftX = SDL_GAMEPAD_AXIS_LEFTX;
constexpr int kLeftY = SDL_GAMEPAD_AXIS_LEFTY;
constexpr int kRightTrigger = SDL_GAMEPAD_AXIS_RIGHT_TRIGGER;
// The raw rest position of a trigger. SDL reports triggers as 0 to 32767, so the raw range from
// -32768 to 32767 is squeezed into that half, and a raw 0 already means a trigger pulled about
// halfway.
constexpr Sint16 kTriggerReleased = -32768;

class GamepadAxisMapping : public KorvaneTest::GamepadMappingTest {
  protected:
    // The mapping sets bit 0x0010, the one Pressed() looks for, so the two have to change
    // together.
    std::shared_ptr<Kit::SDLAxisDirectionToButtonMapping> Button(int axis, AxisDirection direction,
                                                                 std::uint8_t port = 0) {
        return std::make_shared<Kit::SDLAxisDirectionToButtonMapping>(port, 0x0010, axis, direction, mDeck,
                                                                      mConsoleVariables);
    }
    // Port and target stay fixed because the tests look only at the value, which depends on the
    // axis and the half read.
    std::shared_ptr<Kit::SDLAxisDirectionToAxisDirectionMapping> Stick(int axis, AxisDirection direction) {
        return std::make_shared<Kit::SDLAxisDirectionToAxisDirectionMapping>(
            0, StickId::Left, StickDirection::Down, axis, direction, mDeck, mConsoleVariables);
    }
    // Starts from a mask with a foreign bit, 0x8000, already set. Mappings add their bit to a
    // shared mask, so one that assigned the mask instead of or-ing into it would wipe what others
    // had pressed, and the expectation here would fail.
    static bool Pressed(Kit::SDLAxisDirectionToButtonMapping& mapping) {
        std::uint16_t buttons = 0x8000;
        mapping.ApplyToButtons(buttons);
        EXPECT_NE(buttons & 0x8000, 0) << "a mapping never clears another's bit";
        return (buttons & 0x0010) != 0;
    }
};

} // namespace

TEST_F(GamepadAxisMapping, AButtonIsPressedStrictlyPastTheThreshold) {
    // An empty percentage leaves its variable cleared, so the row runs with the default. The rows
    // sit on either side of a limit: 50 percent of 32767 is 16383.5, so 16383 is not pressed and
    // 16384 is. Rows that set both percentages make the wrong one give the opposite answer: a
    // stick at 16384 would pass the trigger's 0 but not its own 90.
    struct Case {
        const char* what;
        std::optional<int> stickPercent;
        std::optional<int> triggerPercent;
        int axis;
        AxisDirection direction;
        Sint16 raw;
        bool pressed;
    };
    // 25 percent of 32767 is 8191.75.
    const Case cases[] = {
        {"default, just short", std::nullopt, std::nullopt, kLeftX, AxisDirection::Positive, 8191, false},
        {"default, just past", std::nullopt, std::nullopt, kLeftX, AxisDirection::Positive, 8192, true},
        {"default, negative half", std::nullopt, std::nullopt, kLeftX, AxisDirection::Negative, -8192, true},
        {"default, negative short", std::nullopt, std::nullopt, kLeftX, AxisDirection::Negative, -8191,
         false},
        {"the other half", std::nullopt, std::nullopt, kLeftX, AxisDirection::Negative, 30000, false},
        {"stick at 50", 50, std::nullopt, kLeftY, AxisDirection::Positive, 16383, false},
        {"stick at 50, past", 50, std::nullopt, kLeftY, AxisDirection::Positive, 16384, true},
        {"the stick threshold is not the trigger's", 90, 0, kLeftY, AxisDirection::Positive, 16384, false},
        {"trigger released", std::nullopt, 0, kRightTrigger, AxisDirection::Positive, kTriggerReleased,
         false},
        {"trigger at 60 percent", 0, 60, kRightTrigger, AxisDirection::Positive, 0, false},
        {"trigger past 40 percent", std::nullopt, 40, kRightTrigger, AxisDirection::Positive, 0, true},
    };
    const SDL_JoystickID pad = Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are cleared first, otherwise a percentage set by one row would still hold
        // in a later row that expects the default.
        mConsoleVariables->ClearVariable("gControllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage");
        mConsoleVariables->ClearVariable(
            "gControllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage");
        if (c.stickPercent) {
            mConsoleVariables->SetInteger("gControllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage",
                                          *c.stickPercent);
        }
        if (c.triggerPercent) {
            mConsoleVariables->SetInteger(
                "gControllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage", *c.triggerPercent);
        }
        // Has to come after the variables are settled and before the mapping is asked, so that the
        // row is judged by its own percentages.
        ReloadThresholds();
        mPads.SetAxis(pad, c.axis, c.raw);
        EXPECT_EQ(Pressed(*Button(c.axis, c.direction)), c.pressed);
        // Puts the axis back to rest for the next row. For the trigger that is -32768, since 0
        // would leave it half pulled: about 16383, which is past 40 percent (13106.8) but short of
        // 60 percent (19660.2).
        mPads.SetAxis(pad, c.axis, c.axis == kRightTrigger ? kTriggerReleased : 0);
    }
}

// Threshold 0 is the edge of the strict comparison: a reading of 0 must not press, or a resting
// trigger would be held down for good, while a reading of 1 must.
TEST_F(GamepadAxisMapping, ATriggerAtThresholdZeroPressesFromTheFirstStep) {
    mConsoleVariables->SetInteger("gControllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage", 0);
    ReloadThresholds();
    const SDL_JoystickID pad = Connect();
    const auto mapping = Button(kRightTrigger, AxisDirection::Positive);
    SDL_Gamepad* gamepad = SDL_GetGamepadFromID(pad);
    ASSERT_EQ(SDL_GetGamepadAxis(gamepad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER), 0);
    EXPECT_FALSE(Pressed(*mapping));
    // The smallest raw step above rest that SDL reports as 1 or more.
    Sint16 raw = kTriggerReleased;
    // Steps the raw value up until SDL's own reading changes, because about two raw steps make one
    // reported step. The test therefore doesn't depend on how SDL rounds.
    while (SDL_GetGamepadAxis(gamepad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) < 1) {
        mPads.SetAxis(pad, kRightTrigger, ++raw);
    }
    EXPECT_EQ(SDL_GetGamepadAxis(gamepad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER), 1);
    EXPECT_TRUE(Pressed(*mapping));
}

// The value is the distance from the centre times 85 / 32767, and 0 on the other half. For
// example, 16384 gives about 42.5, and -20000 read on the positive half gives 0.
TEST_F(GamepadAxisMapping, TheStickValueScalesTheAxisOnItsHalfOnly) {
    struct Case {
        int axis;
        AxisDirection direction;
        Sint16 raw;
        float value;
    };
    const Case cases[] = {
        {kLeftY, AxisDirection::Positive, -20000, 0.0f},
        {kLeftY, AxisDirection::Positive, 32767, 85.0f},
        {kLeftY, AxisDirection::Positive, 16384, 16384.0f * 85.0f / 32767.0f},
        {kLeftY, AxisDirection::Negative, -32768, 32768.0f * 85.0f / 32767.0f},
        {kLeftY, AxisDirection::Negative, 100, 0.0f},
        {kRightTrigger, AxisDirection::Positive, 32767, 85.0f},
    };
    const SDL_JoystickID pad = Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        mPads.SetAxis(pad, c.axis, c.raw);
        EXPECT_FLOAT_EQ(Stick(c.axis, c.direction)->GetDirectionValue(), c.value);
    }
    // The negative half reaches one step further than the positive one, so a full push gives 32768
    // * 85 / 32767, about 85.003. The value is not clamped, and callers can see slightly more than
    // 85.
    mPads.SetAxis(pad, kLeftY, -32768);
    EXPECT_GT(Stick(kLeftY, AxisDirection::Negative)->GetDirectionValue(), 85.0f);
}

TEST_F(GamepadAxisMapping, TwoGamepadsOnAPortEitherPressesAndTheLargerPushWins) {
    const SDL_JoystickID a = Connect();
    const SDL_JoystickID b = Connect();
    const auto button = Button(kLeftX, AxisDirection::Positive);
    const auto stick = Stick(kLeftX, AxisDirection::Positive);
    mPads.SetAxis(a, kLeftX, 12000);
    mPads.SetAxis(b, kLeftX, 30000);
    EXPECT_FLOAT_EQ(stick->GetDirectionValue(), 30000.0f * 85.0f / 32767.0f);
    // Pad b is now pushed further, but to the other half, so it counts as 0 and pad a's 31000 wins
    // with about 80.4. The larger push is judged per half, not by plain magnitude.
    mPads.SetAxis(a, kLeftX, 31000);
    mPads.SetAxis(b, kLeftX, -32768);
    EXPECT_FLOAT_EQ(stick->GetDirectionValue(), 31000.0f * 85.0f / 32767.0f);
    mPads.SetAxis(a, kLeftX, 0);
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
    EXPECT_FALSE(Pressed(*button));
    // 9000 is past the default limit of 8191.75, so b alone presses the button while a rests at 0.
    mPads.SetAxis(b, kLeftX, 9000);
    EXPECT_TRUE(Pressed(*button));
}

TEST_F(GamepadAxisMapping, OnlyThePortsGamepadsCountAndNoneMeansNothing) {
    const auto other = Button(kLeftX, AxisDirection::Positive, 1);
    // Nothing is connected yet, and a port without gamepads reads as released and centred instead
    // of raising an error.
    EXPECT_FALSE(Pressed(*other));
    EXPECT_EQ(Stick(kLeftX, AxisDirection::Positive)->GetDirectionValue(), 0.0f);
    const SDL_JoystickID pad = Connect();
    mPads.SetAxis(pad, kLeftX, 32767);
    EXPECT_FALSE(Pressed(*other));
    // The same mapping object now sees the pad, so the port's gamepads are looked up on each read
    // and not fixed at construction.
    mDeck->GetConnectedPhysicalDeviceManager()->AllowGamepadForPort(1, pad);
    EXPECT_TRUE(Pressed(*other));
    // Unplugged: gone at the next refresh.
    mPads.Detach(pad);
    Refresh();
    EXPECT_FALSE(Pressed(*other));
}

// The axis stays fully pushed throughout and only the flag changes, so the mappings have to
// consult it on each read and recover without a new axis event.
TEST_F(GamepadAxisMapping, BlockedGamepadInputContributesNothing) {
    const SDL_JoystickID pad = Connect();
    mPads.SetAxis(pad, kLeftX, 32767);
    const auto button = Button(kLeftX, AxisDirection::Positive);
    const auto stick = Stick(kLeftX, AxisDirection::Positive);
    mDeck->mGamepadBlocked = true;
    EXPECT_FALSE(Pressed(*button));
    EXPECT_EQ(stick->GetDirectionValue(), 0.0f);
    mDeck->mGamepadBlocked = false;
    EXPECT_TRUE(Pressed(*button));
    EXPECT_FLOAT_EQ(stick->GetDirectionValue(), 85.0f);
}

// Construction with a null deck has to succeed, as it stands outside EXPECT_THROW; the error comes
// at the first read.
TEST_F(GamepadAxisMapping, WithoutADeckTheDependencyErrorIsRaised) {
    Kit::SDLAxisDirectionToButtonMapping button(0, 1, kLeftX, AxisDirection::Positive, nullptr, nullptr);
    std::uint16_t buttons = 0;
    EXPECT_THROW(button.ApplyToButtons(buttons), std::runtime_error);
    Kit::SDLAxisDirectionToAxisDirectionMapping stick(0, StickId::Left, StickDirection::Up, kLeftX,
                                                      AxisDirection::Positive, nullptr, nullptr);
    EXPECT_THROW(stick.GetDirectionValue(), std::runtime_error);
}
