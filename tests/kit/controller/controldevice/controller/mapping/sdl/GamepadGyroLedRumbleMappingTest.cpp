/*
 * Checks the gamepad features beyond buttons and axes: gyroscope input, the light and rumble.
 * Virtual pads are connected with just the features a test names, and the results are read either
 * from the mapping or from what the pad last received (LastLed, LastRumble). Blocking gamepad
 * input silences the gyro values but not calibration, light or rumble. The last test runs rumble
 * on a second thread against pads that come and go.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include "../GamepadMappingTestSupport.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace {

using Kit::LedColorSource;
using Kit::RgbColor;
using KorvaneTest::VirtualGamepadFeatures;
using Led = std::array<Uint8, 3>;
using Rumble = std::pair<Uint16, Uint16>;

class GamepadGyroLedRumble : public KorvaneTest::GamepadMappingTest {
  protected:
    // Both values start at -1, so a result of 0 proves that the mapping wrote it and did not just
    // leave the arguments alone.
    std::pair<float, float> Gyro(Kit::SDLGyroMapping& mapping) {
        float x = -1.0f;
        float y = -1.0f;
        mapping.ApplyToGyro(x, y);
        return {x, y};
    }
    std::shared_ptr<Kit::SDLGyroMapping> GyroMapping(float sensitivity, float pitch, float yaw, float roll) {
        return std::make_shared<Kit::SDLGyroMapping>(0, mDeck, mConsoleVariables, sensitivity, pitch, yaw,
                                                     roll);
    }
};

} // namespace

TEST_F(GamepadGyroLedRumble, TheGyroReadsThePortsFirstGyroscopeAgainstTheNeutralPose) {
    const SDL_JoystickID plain = Connect();
    const SDL_JoystickID first = Connect({.Gyro = true});
    const SDL_JoystickID second = Connect({.Gyro = true});
    mPads.SetButton(plain, 0, true);
    mPads.SetGyro(first, 0.35f, 0.2f, 3.0f);
    mPads.SetGyro(second, 9.0f, 9.0f, 9.0f);
    const auto mapping = GyroMapping(0.5f, 0.1f, 0.2f, 0.0f);
    const auto [x, y] = Gyro(*mapping);
    EXPECT_FLOAT_EQ(x, 0.125f);
    EXPECT_FLOAT_EQ(y, 0.0f);

    mDeck->mGamepadBlocked = true;
    EXPECT_EQ(Gyro(*mapping), std::make_pair(0.0f, 0.0f));
}

TEST_F(GamepadGyroLedRumble, WithoutAGyroscopeTheValuesAreZero) {
    Connect();
    // The neutral pose is deliberately not zero. Treating a missing gyroscope as a reading of 0
    // would give 0 - 0.5 = -0.5 instead of 0.
    EXPECT_EQ(Gyro(*GyroMapping(1.0f, 0.5f, 0.5f, 0.5f)), std::make_pair(0.0f, 0.0f));
}

TEST_F(GamepadGyroLedRumble, CalibrationTakesTheCurrentPoseEvenWhileBlocked) {
    const SDL_JoystickID pad = Connect({.Gyro = true});
    mPads.SetGyro(pad, 0.4f, -0.3f, 0.2f);
    const auto mapping = GyroMapping(1.0f, 0.0f, 0.0f, 0.0f);
    // Calibration has to work while input is blocked, although ApplyToGyro() gives zeros in that
    // state.
    mDeck->mGamepadBlocked = true;
    mapping->Calibrate();
    EXPECT_FLOAT_EQ(mapping->GetNeutralPitch(), 0.4f);
    EXPECT_FLOAT_EQ(mapping->GetNeutralYaw(), -0.3f);
    EXPECT_FLOAT_EQ(mapping->GetNeutralRoll(), 0.2f);
    mDeck->mGamepadBlocked = false;
    // The reading now equals the neutral pose, so the difference is exactly zero. The block is
    // lifted first, as it would give zeros by itself.
    EXPECT_EQ(Gyro(*mapping), std::make_pair(0.0f, 0.0f));
    // Calibration writes nothing.
    EXPECT_FALSE(SettingsFileMentions("GyroMappings"));

    // With the gyroscope gone the neutral pose is lost.
    mPads.Detach(pad);
    Refresh();
    // Calibrating without a gyroscope overwrites the earlier pose of 0.4, -0.3, 0.2 with zeros
    // instead of keeping it.
    mapping->Calibrate();
    EXPECT_EQ(mapping->GetNeutralPitch(), 0.0f);
    EXPECT_EQ(mapping->GetNeutralYaw(), 0.0f);
    EXPECT_EQ(mapping->GetNeutralRoll(), 0.0f);
}

// The saved and the passed colour differ in each channel, so a mapping that picked the wrong
// source would show. Off sends black, which is not the same as sending nothing: the pad without a
// light keeps an empty LastLed.
TEST_F(GamepadGyroLedRumble, TheLightShowsTheColourOfTheSourceOnEveryLitGamepad) {
    const SDL_JoystickID a = Connect({.Led = true});
    const SDL_JoystickID b = Connect({.Led = true});
    const SDL_JoystickID dark = Connect();
    const RgbColor saved{10, 20, 30};
    const RgbColor passed{200, 100, 50};
    struct Case {
        LedColorSource source;
        Led shown;
    };
    const Case cases[] = {
        {LedColorSource::Saved, Led{10, 20, 30}},
        {LedColorSource::Off, Led{0, 0, 0}},
        {LedColorSource::Passed, Led{200, 100, 50}},
    };
    // The light follows even while the GUI has the input.
    mDeck->mGamepadBlocked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        Kit::SDLLEDMapping mapping(0, c.source, saved, mDeck, mConsoleVariables);
        mapping.ApplyColor(passed);
        EXPECT_EQ(mPads.Get(a).LastLed, c.shown);
        EXPECT_EQ(mPads.Get(b).LastLed, c.shown);
    }
    EXPECT_FALSE(mPads.Get(dark).LastLed.has_value());
}

// Intensities are percentages of 65535 with the fraction cut off, so 50 gives 32767 (from 32767.5)
// and 100 gives 65535.
TEST_F(GamepadGyroLedRumble, RumbleRunsEveryGamepadOfThePortAtTheTruncatedIntensities) {
    const SDL_JoystickID a = Connect({.Rumble = true});
    const SDL_JoystickID b = Connect({.Rumble = true});
    Kit::SDLRumbleMapping mapping(0, 50, 100, mDeck, mConsoleVariables);
    EXPECT_EQ(mapping.GetLowFrequencyIntensity(), 32767);
    EXPECT_EQ(mapping.GetHighFrequencyIntensity(), 65535);
    mDeck->mGamepadBlocked = true;
    mapping.RumbleOn();
    EXPECT_EQ(mPads.Get(a).LastRumble, Rumble(32767, 65535));
    EXPECT_EQ(mPads.Get(b).LastRumble, Rumble(32767, 65535));
    mapping.RumbleOff();
    EXPECT_EQ(mPads.Get(a).LastRumble, Rumble(0, 0));
    EXPECT_EQ(mPads.Get(b).LastRumble, Rumble(0, 0));

    mapping.SetLowIntensity(0);
    // Restoring goes back to the default of 50 percent, hence 32767, and not to the 100 the
    // mapping was built with. The low side keeps its 0, as the two are set independently.
    mapping.RestoreHighIntensity();
    EXPECT_EQ(mapping.GetLowFrequencyIntensity(), 0);
    EXPECT_EQ(mapping.GetHighFrequencyIntensity(), 32767);
    mapping.RumbleOn();
    EXPECT_EQ(mPads.Get(a).LastRumble, Rumble(0, 32767));
    // A byte above 100 is held at full strength.
    mapping.SetLowIntensity(255);
    EXPECT_EQ(mapping.GetLowFrequencyIntensity(), 65535);
}

// The game's thread switches the rumble while the main thread connects, unplugs and refreshes: the
// manager's tables must not change under the copy a rumble takes, nor a handle close while it is
// used (without the manager's lock the address sanitizer reports a use after free here).
TEST_F(GamepadGyroLedRumble, RumbleFromAnotherThreadSurvivesGamepadsComingAndGoing) {
    // This pad stays connected for the whole test, so the rumble thread has a target between the
    // short-lived ones, and it is the one gamepad counted at the end.
    Connect({.Rumble = true});
    Kit::SDLRumbleMapping mapping(0, 50, 50, mDeck, mConsoleVariables);
    std::atomic<bool> stop = false;
    std::atomic<int> switches = 0;
    std::thread game([&] {
        while (!stop) {
            mapping.RumbleOn();
            mapping.RumbleOff();
            ++switches;
        }
        // SDL keeps per-thread state (its error text) for threads it did not start.
        SDL_CleanupTLS();
    });
    // Each round adds a pad and removes it again, changing the port's list while the other thread
    // is walking it.
    for (int i = 0; i < 500; ++i) {
        const SDL_JoystickID pad = Connect({.Rumble = true});
        mPads.Detach(pad);
        Refresh();
    }
    // Let the game's thread get some switches in even on a slow machine.
    while (switches < 20) {
        std::this_thread::yield();
    }
    // The thread uses mapping, stop and switches by reference, so it has to be joined before they
    // go out of scope. Destroying a std::thread that is still joinable would also end the program.
    stop = true;
    game.join();
    EXPECT_EQ(mDeck->GetConnectedPhysicalDeviceManager()->GetGamepadsForPort(0).size(), 1u);
}
