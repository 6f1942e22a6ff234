/*
 * Puts virtual gamepads and the wheel into a given state, then has the factories make a mapping
 * from whatever is held or moved at that moment. Gamepads are asked one after another, leaving out
 * those the port ignores, and on one gamepad a held button is taken before an axis. Gyro, LED and
 * rumble detection also waits for input but considers only gamepads with the matching feature. A
 * factory that finds nothing gives null, which the helpers turn into an empty string. The mappings
 * made here hold default values and are not written to the settings.
 */
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include "FactoryTestSupport.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Kit::StickDirection;
using Kit::StickId;
using KorvaneTest::VirtualGamepadFeatures;

class GamepadInputFactory : public KorvaneTest::FactoryTest {
  protected:
    // The mask 0x0020 shows up as B32 in the expected ids; the rest of the id names the input that
    // was found.
    std::string DetectButton(std::uint8_t port = 0) {
        const auto mapping =
            Kit::ButtonMappingFactory::CreateFromGamepadInput(port, 0x0020, mConsoleVariables, mDeck);
        return mapping ? mapping->BuildMappingId() : "";
    }
    // Direction Right is D1 in the ids. It is what the new mapping will drive, not the way the
    // detected axis moved, so a negative axis still gives D1.
    std::string DetectStick() {
        const auto mapping = Kit::AxisDirectionMappingFactory::CreateFromGamepadInput(
            0, StickId::Left, StickDirection::Right, mConsoleVariables, mDeck);
        return mapping ? mapping->BuildMappingId() : "";
    }
};

} // namespace

TEST_F(GamepadInputFactory, RestingGamepadsGiveNothing) {
    EXPECT_EQ(DetectButton(), "");
    // Released triggers rest at 0 and sticks at 0: nothing to detect.
    Connect();
    Connect();
    EXPECT_EQ(DetectButton(), "");
    EXPECT_EQ(DetectStick(), "");
}

TEST_F(GamepadInputFactory, AnAxisCountsStrictlyBeyondSeventyPercent) {
    const SDL_JoystickID pad = Connect();
    struct Case {
        int axis;
        Sint16 raw;
        const char* button;
        const char* stick;
    };
    // The limit lies between two neighbouring raw values: 22936 / 32767 is about 0.69997 and gives
    // nothing, 22937 / 32767 is about 0.70003 and counts. The last two cases cover a full negative
    // stick and a full trigger.
    const Case cases[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, 22936, "", ""},
        {SDL_GAMEPAD_AXIS_LEFTX, 22937, "P0-B32-SDLA0-ADP", "P0-S0-D1-SDLA0-ADP"},
        {SDL_GAMEPAD_AXIS_LEFTX, -22937, "P0-B32-SDLA0-ADN", "P0-S0-D1-SDLA0-ADN"},
        {SDL_GAMEPAD_AXIS_RIGHTY, -32768, "P0-B32-SDLA3-ADN", "P0-S0-D1-SDLA3-ADN"},
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32767, "P0-B32-SDLA4-ADP", "P0-S0-D1-SDLA4-ADP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        mPads.SetAxis(pad, c.axis, c.raw);
        EXPECT_EQ(DetectButton(), c.button);
        EXPECT_EQ(DetectStick(), c.stick);
        // Puts the axis back to rest, or it would still be beyond the limit in the next case. A
        // trigger's raw rest value is -32768, a stick's is 0.
        mPads.SetAxis(pad, c.axis, c.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER ? -32768 : 0);
    }
}

TEST_F(GamepadInputFactory, TheFirstGamepadThatYieldsAnythingDecides) {
    const SDL_JoystickID a = Connect();
    const SDL_JoystickID b = Connect();
    mPads.SetAxis(a, SDL_GAMEPAD_AXIS_RIGHTX, 29490); // 0.9
    mPads.SetButton(b, SDL_GAMEPAD_BUTTON_SOUTH, true);
    // The axis of a wins over the held button of b, because buttons come before axes only within
    // one gamepad.
    EXPECT_EQ(DetectButton(), "P0-B32-SDLA2-ADP");

    // On one gamepad a held button wins over a moved axis, the lowest held button over the others.
    mPads.SetButton(a, SDL_GAMEPAD_BUTTON_NORTH, true);
    mPads.SetButton(a, SDL_GAMEPAD_BUTTON_LEFT_PADDLE2, true);
    mPads.SetAxis(a, SDL_GAMEPAD_AXIS_LEFTY, -32768);
    // Three inputs are active on a: North is button 3, below the paddle's number, and both buttons
    // come before the moved axes.
    EXPECT_EQ(DetectButton(), "P0-B32-SDLB3");
    EXPECT_EQ(DetectStick(), "P0-S0-D1-SDLB3");

    // A gamepad the port ignores is not asked.
    mDeck->GetConnectedPhysicalDeviceManager()->IgnoreGamepadForPort(0, a);
    EXPECT_EQ(DetectButton(), "P0-B32-SDLB0");
    // Port 1 finds nothing although both gamepads hold a button, so what port 0 may use does not
    // carry over to other ports.
    EXPECT_EQ(DetectButton(1), "");
}

TEST_F(GamepadInputFactory, ADiagonalWheelMotionGivesTheHorizontalDirection) {
    const auto detect = [this] {
        // The factories read the movement from the handler, so it has to take it over from the
        // window first.
        mDeck->GetWheelHandler()->Update();
        const auto button = Kit::ButtonMappingFactory::CreateFromWheelInput(0, 1, mConsoleVariables, mDeck);
        const auto stick = Kit::AxisDirectionMappingFactory::CreateFromWheelInput(
            0, StickId::Left, StickDirection::Up, mConsoleVariables, mDeck);
        return (button ? button->BuildMappingId() : "") + " " + (stick ? stick->BuildMappingId() : "");
    };
    // Both ids are empty before any movement, which leaves just the separating space.
    EXPECT_EQ(detect(), " ");
    mWindow->mMouseWheel = {1.0f, -1.0f};
    // x = 1 is Right (2) and y = -1 is Down (4). With both present the horizontal one is chosen;
    // the next step shows that Down is found once x is 0.
    EXPECT_EQ(detect(), "P0-B1-WHEEL2 P0-S0-D2-WHEEL2");
    mWindow->mMouseWheel = {0.0f, -1.0f};
    EXPECT_EQ(detect(), "P0-B1-WHEEL4 P0-S0-D2-WHEEL4");

    // A deck made without a window has no wheel handler, and the factory lets the deck's error
    // through instead of returning null.
    const auto bare = std::make_shared<KorvaneTest::FakeControlDeck>();
    bare->InitForTest();
    EXPECT_THROW(Kit::ButtonMappingFactory::CreateFromWheelInput(0, 1, mConsoleVariables, bare),
                 std::runtime_error);
}

TEST_F(GamepadInputFactory, GyroLedAndRumbleConsiderOnlyGamepadsWithTheirFeature) {
    struct Case {
        const char* what;
        VirtualGamepadFeatures feature;
        std::function<bool(GamepadInputFactory&)> detect;
    };
    // Each case switches on a single feature, so a factory that looked at the wrong one would find
    // no gamepad.
    const Case cases[] = {
        {"gyro",
         {.Gyro = true},
         [](GamepadInputFactory& t) {
             return Kit::GyroMappingFactory::CreateFromGamepadInput(0, t.mConsoleVariables, t.mDeck) !=
                    nullptr;
         }},
        {"LED",
         {.Led = true},
         [](GamepadInputFactory& t) {
             return Kit::LEDMappingFactory::CreateFromGamepadInput(0, t.mConsoleVariables, t.mDeck) !=
                    nullptr;
         }},
        {"rumble",
         {.Rumble = true},
         [](GamepadInputFactory& t) {
             return Kit::RumbleMappingFactory::CreateFromGamepadInput(0, t.mConsoleVariables, t.mDeck) !=
                    nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_JoystickID plain = Connect();
        const SDL_JoystickID capable = Connect(c.feature);
        // The plain gamepad is connected first and holds a button, so it would be chosen if the
        // feature were not considered.
        mPads.SetButton(plain, SDL_GAMEPAD_BUTTON_SOUTH, true);
        // The capable gamepad is still at rest here: having the feature is not enough without
        // input.
        EXPECT_FALSE(c.detect(*this));
        mPads.SetAxis(capable, SDL_GAMEPAD_AXIS_LEFTX, 32767);
        EXPECT_TRUE(c.detect(*this));
        // Both gamepads go before the next case, whose detection must not find a held button or
        // moved axis left over from this one.
        mPads.Detach(plain);
        mPads.Detach(capable);
        Refresh();
    }
}

TEST_F(GamepadInputFactory, DetectedMappingsStartFromTheirDefaults) {
    // One gamepad with all three features and one held button serves the three detections below,
    // since detecting does not use up the input.
    const SDL_JoystickID pad = Connect({.Gyro = true, .Led = true, .Rumble = true});
    mPads.SetGyro(pad, 0.5f, -0.25f, 0.125f);
    mPads.SetButton(pad, SDL_GAMEPAD_BUTTON_EAST, true);

    const auto gyro = Kit::GyroMappingFactory::CreateFromGamepadInput(0, mConsoleVariables, mDeck);
    ASSERT_NE(gyro, nullptr);
    EXPECT_EQ(gyro->GetSensitivity(), 1.0f);
    EXPECT_EQ(gyro->GetSensitivityPercent(), 100);
    // Calibrated at once: the pose held now is the neutral one.
    const auto& sdlGyro = dynamic_cast<Kit::SDLGyroMapping&>(*gyro);
    EXPECT_FLOAT_EQ(sdlGyro.GetNeutralPitch(), 0.5f);
    EXPECT_FLOAT_EQ(sdlGyro.GetNeutralYaw(), -0.25f);
    EXPECT_FLOAT_EQ(sdlGyro.GetNeutralRoll(), 0.125f);

    const auto led = Kit::LEDMappingFactory::CreateFromGamepadInput(0, mConsoleVariables, mDeck);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->GetColorSource(), Kit::LedColorSource::Off);
    // The components are unsigned, so the sum is 0 only when all three are 0.
    EXPECT_EQ(led->GetSavedColor().r + led->GetSavedColor().g + led->GetSavedColor().b, 0);

    const auto rumble = Kit::RumbleMappingFactory::CreateFromGamepadInput(0, mConsoleVariables, mDeck);
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(rumble->GetLowIntensity(), 50);
    EXPECT_EQ(rumble->GetHighIntensity(), 50);
    // Nothing is written until the controller's part adds them.
    EXPECT_FALSE(SettingsFileMentions("Mappings"));
}
