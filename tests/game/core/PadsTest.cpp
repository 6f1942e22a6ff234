// The game's controllers and EEPROM on a game thread, with the runtime's own start-up and pad read
// behind them and the pads of each read scripted.

#include "game/core/Pads.h"

#include "../PadFixtures.h"

#include "game/core/Application.h"
#include "game/core/CrashScreen.h"
#include "game/core/Eeprom.h"

#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The hook below takes no argument, so a test hands over its mask through this variable and must
// set it before its frames run.
std::uint8_t sEnhancementMask = 0;

std::uint8_t EnhancementMask() {
    return sEnhancementMask;
}

// Gives each test reset pad state and two pads. Members are constructed before the constructor's
// body, so PORT_PADS is already set when that body runs.
class Pads : public ::testing::Test {
  protected:
    Pads() {
        Pad_ResetForTests();
        sEnhancementMask = 0;
        GameApplication app{};
        app.Enh_GetAnalogToDigitalMask = EnhancementMask;
        Game_InstallApplication(&app);
    }
    ~Pads() override {
        Game_InstallApplication(nullptr);
        Pad_ResetForTests();
    }

    // The body on the main game thread, after the pad start-up when asked.
    void RunOnGameThread(const std::function<void()>& body, bool startPads = true) {
        GameThreadHarness harness;
        harness.AddThread(6, 20, [&](GameThreadHarness&) {
            // False for tests that call Pad_Init themselves to see its result, or that bring up
            // only the EEPROM.
            if (startPads) {
                Pad_Init();
            }
            body();
        });
        harness.Run(Start(0));
        // The bodies capture the caller's locals by reference, so the thread has to be done with
        // them before this returns.
        EXPECT_TRUE(harness.WaitUntilEnded());
    }

    // One Pad_Update per frame; port 1's record after each.
    std::vector<PadState> Frames(const std::vector<PadFrame>& frames, const std::function<void()>& before = {}) {
        ScriptedPads pads(frames);
        std::vector<PadState> seen;
        RunOnGameThread([&] {
            // Runs after Pad_Init and before the first read, so a setting made here meets records
            // that are already set up.
            if (before) {
                before();
            }
            for (std::size_t i = 0; i < frames.size(); ++i) {
                Pad_Update();
                // Copied, because the next Pad_Update works on the same record.
                seen.push_back(*PadStatePtrs[0]);
            }
        });
        return seen;
    }

    ControllerServer mServer;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(Pads, TheStartUpConnectsTheStandardControllersOnly) {
    std::uint8_t mask = 0;
    RunOnGameThread([&] { mask = Pad_Init(); }, false);
    EXPECT_EQ(mask, 0x3);
    EXPECT_EQ(Pad_GetConnectedMask(), 0x3);
    for (int port = 0; port < 4; ++port) {
        const PadState& s = *PadStatePtrs[port];
        EXPECT_EQ(&s, &gPadStates[port]);
        // Port numbers in the records count from 1, and 0 marks a record without a controller: the
        // four read 1, 2, 0, 0.
        EXPECT_EQ(s.port, port < 2 ? port + 1 : 0) << port;
        EXPECT_EQ(s.status != nullptr, port < 2) << port;
        EXPECT_EQ(s.pad != nullptr, port < 2) << port;
    }
    EXPECT_EQ(Pad_IsPort1Standard(), 1);
    EXPECT_EQ(Eeprom_IsPresent(), 1);

    // What counts as a standard controller: the type masked with 0x1F07 is 5.
    const struct {
        std::uint16_t type;
        int standard;
    } types[] = {{0x0005, 1}, {0x2005, 1}, {0x00F5, 1}, {0x0105, 0}, {0x0004, 0}, {0x0000, 0}};
    // The mask ignores bits 3 to 7 and 13 to 15, so 0x2005 and 0x00F5 both come down to 5. Bit 8
    // counts: 0x0105 stays 0x0105 and is refused.
    for (const auto& t : types) {
        const ContStatus status{t.type, 0, 0};
        PadState s{};
        s.status = &status;
        EXPECT_EQ(Pad_IsStandard(&s), t.standard) << std::hex << t.type;
    }
}

// The dead zone works per axis: 7 reads as 0, while from 8 on the value moves 6 toward zero, so 8
// gives 2. The clamp then works on the length: (100, 100) becomes (94, 94), about 133 long, and is
// scaled to 64, which leaves 64 / sqrt(2) = 45.254834 on each axis. (-44, 38) becomes (-38, 32),
// 49.68 long, and is not scaled.
TEST_F(Pads, TheStickIsDeadZonedAndClampedToALengthOf64) {
    const struct {
        std::int8_t rawX;
        std::int8_t rawY;
        float x;
        float y;
        float magnitude;
    } cases[] = {
        {0, 0, 0, 0, 0},          {7, -7, 0, 0, 0},          {8, 0, 2, 0, 2},
        {-8, 0, -2, 0, 2},        {0, 30, 0, 24, 24},        {127, 0, 64, 0, 64},
        {0, -128, 0, -64, 64},    {100, 100, 45.254834f, 45.254834f, 64},
        {-44, 38, -38, 32, 49.678969f},
    };
    std::vector<PadFrame> frames;
    // One frame per row lets a single run cover the table, with seen[i] belonging to cases[i].
    for (const auto& c : cases) {
        frames.push_back(Port1(0, c.rawX, c.rawY));
    }
    const std::vector<PadState> seen = Frames(frames);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::to_string(c.rawX) + ", " + std::to_string(c.rawY));
        EXPECT_EQ(seen[i].rawX, c.rawX);
        EXPECT_EQ(seen[i].rawY, c.rawY);
        EXPECT_FLOAT_EQ(seen[i].x, c.x);
        EXPECT_FLOAT_EQ(seen[i].y, c.y);
        EXPECT_FLOAT_EQ(seen[i].magnitude, c.magnitude);
    }
}

TEST_F(Pads, AStickAtRestKeepsTheAngleOfItsLastPush) {
    const std::vector<PadState> seen =
        Frames({Port1(0, 0, 100), Port1(0, 3, -2), Port1(0, 100, 0), Port1(0, 0, 0)});
    // Checked first, since the equalities below would also hold for an angle that never changed.
    EXPECT_NE(seen[0].angle, seen[2].angle);
    EXPECT_EQ(seen[1].angle, seen[0].angle);
    EXPECT_EQ(seen[3].angle, seen[2].angle);
}

// The stick presses the d-pad past 32 on the axes the record's flag or the enhancement's mask
// allows; opposite directions cancel, whichever way they came.
TEST_F(Pads, TheStickPressesTheDpadAndOppositesCancel) {
    constexpr std::uint16_t kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN;
    constexpr std::uint16_t kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
    constexpr std::uint16_t kA = 0x8000;
    // Bit 0 of the mask lets the stick press left and right, bit 1 up and down. A full diagonal is
    // clamped to about 45 per axis, which still presses both. The limit applies after the dead
    // zone: 38 - 6 = 32 presses, 37 - 6 = 31 does not.
    const struct {
        const char* name;
        bool stickAsDpad;
        std::uint8_t mask;
        std::uint16_t buttons;
        std::int8_t x;
        std::int8_t y;
        std::uint16_t held;
    } cases[] = {
        {"no conversion", false, 0, 0, 127, 127, 0},
        {"horizontal only", false, 1, 0, 127, 127, kRight},
        {"vertical only", false, 2, 0, -127, -127, kDown},
        {"both axes by the mask", false, 3, 0, -127, 127, kLeft | kUp},
        {"both axes by the flag", true, 0, 0, 127, -127, kRight | kDown},
        {"32 after the dead zone", false, 1, 0, 38, 0, kRight},
        {"31 after the dead zone", false, 1, 0, 37, 0, 0},
        {"buttons up and down", false, 0, kUp | kDown | kA, 0, 0, kA},
        {"button up, stick down", false, 2, kUp, 0, -127, 0},
        {"left and right", false, 0, kLeft | kRight | kUp, 0, 0, kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sEnhancementMask = c.mask;
        const std::vector<PadState> seen = Frames({Port1(c.buttons, c.x, c.y)}, [&] {
            if (c.stickAsDpad) {
                Pad_EnableStickAsDpad(PadStatePtrs[0]);
            }
        });
        EXPECT_EQ(seen[0].held, c.held);
        // On a first frame all that is held is also newly pressed, provided the start-up forgets
        // the row before. The row "32 after the dead zone" depends on this, as right was already
        // held in the row above it.
        EXPECT_EQ(seen[0].pressed, c.held);
    }
}

std::vector<int> PulseFrames(const std::vector<PadState>& seen, std::uint16_t button) {
    std::vector<int> frames;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if ((seen[i].repeated & button) != 0) {
            frames.push_back(static_cast<int>(i));
        }
    }
    return frames;
}

TEST_F(Pads, HeldDirectionsRepeatAfterTheDelayAndSharedCountdownRestartsOnAPress) {
    constexpr std::uint16_t kRight = PAD_BUTTON_D_RIGHT, kCUp = PAD_BUTTON_C_UP, kA = 0x8000;
    {
        SCOPED_TRACE("one direction held, A held beside it");
        // Frames 0 to 15 are equal. Right pulses on its press, again when the delay of 9 frames is
        // over, and then every 2 frames: 9, 11, 13, 15.
        const std::vector<PadState> seen = Frames(std::vector<PadFrame>(16, Port1(kRight | kA)));
        EXPECT_EQ(PulseFrames(seen, kRight), (std::vector<int>{0, 9, 11, 13, 15}));
        EXPECT_EQ(PulseFrames(seen, kA), std::vector<int>{0}) << "A does not repeat";
    }
    {
        SCOPED_TRACE("a second repeating button from frame 5");
        std::vector<PadFrame> frames(5, Port1(kRight));
        // Fills frames 5 to 19 with both buttons and leaves the first five as they are; the
        // release added next is frame 20.
        frames.resize(20, Port1(kRight | kCUp));
        frames.push_back(Port1(0));
        const std::vector<PadState> seen = Frames(frames);
        // The press on frame 5 restarts the one countdown both buttons share, so right loses its
        // pulse on frame 9 and both come at 5 + 9 = 14, then every 2 frames.
        EXPECT_EQ(PulseFrames(seen, kRight), (std::vector<int>{0, 14, 16, 18}));
        EXPECT_EQ(PulseFrames(seen, kCUp), (std::vector<int>{5, 14, 16, 18}));
        EXPECT_EQ(seen[20].released, kRight | kCUp);
        EXPECT_EQ(seen[20].held, 0);
    }
    {
        SCOPED_TRACE("a zero delay keeps the delay, the interval becomes 5");
        const std::vector<PadState> seen =
            Frames(std::vector<PadFrame>(20, Port1(kRight)), [] { Pad_SetRepeatTiming(0, 5); });
        EXPECT_EQ(PulseFrames(seen, kRight), (std::vector<int>{0, 9, 14, 19}));
    }
}

TEST_F(Pads, APortWithoutAControllerReadsAsNothing) {
    // The same input is scripted on all four ports, so ports 3 and 4 read as nothing because they
    // are not connected, not because the script was empty there.
    PadFrame all{};
    for (ControllerPad& pad : all) {
        pad.button = 0x8000;
        pad.stickX = 50;
        pad.stickY = 50;
    }
    ScriptedPads pads({all});
    RunOnGameThread([] {
        Pad_Update();
        EXPECT_EQ(PadStatePtrs[1]->held, 0x8000);
        EXPECT_EQ(PadStatePtrs[2]->held, 0);
        EXPECT_EQ(PadStatePtrs[2]->x, 0.0f);
        EXPECT_EQ(PadStatePtrs[3]->pressed, 0);
    });
}

// The unlock sequence of the crash screen reads controller 1: only newly pressed states count,
// and a wrong one starts it over.
TEST_F(Pads, TheCrashScreenUnlocksAfterTheTenStatesInOrder) {
    const std::uint16_t sequence[CRASH_UNLOCK_STEPS] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800,
                                                        0x0400, 0x0200, 0x0100, 0x0020, 0x0010};
    // The sequence is a global table. The test writes its own steps into it and clears them at the
    // end, so they do not reach later tests.
    std::memcpy(gCrashUnlockSequence, sequence, sizeof sequence);
    std::vector<PadFrame> frames;
    // The empty frame after each press makes the next state arrive as a new press.
    const auto press = [&](std::uint16_t buttons) {
        frames.push_back(Port1(buttons));
        frames.push_back(Port1(0));
    };
    for (int i = 0; i < 4; ++i) {
        press(sequence[i]);
    }
    press(0x0008); // wrong: starts over
    for (std::uint16_t buttons : sequence) {
        press(buttons);
    }
    // 4 + 1 + 10 presses of two frames each make 30 frames, and the unlock comes on the press in
    // the 29th.
    const std::size_t needed = frames.size() - 1; // the last release is never read
    ScriptedPads pads(frames);
    RunOnGameThread([] { Crash_WaitUnlock(); });
    EXPECT_EQ(pads.Reads(), needed);
    std::memset(gCrashUnlockSequence, 0, sizeof gCrashUnlockSequence);
}

class Eeprom : public Pads {
  protected:
    std::filesystem::path File() const { return mHome.Path() / "default.sav"; }
    std::string Contents() const {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Sets up the pad lock and then probes the EEPROM, in place of the whole Pad_Init.
    void RunWithEeprom(const std::function<void()>& body) {
        RunOnGameThread(
            [&] {
                Pad_InitLock();
                Eeprom_Probe();
                body();
            },
            false);
    }

    // Must stay declared before mKitHome, whose initialiser uses its path.
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
};

TEST_F(Eeprom, BlocksMoveWholeAndOnlyTheAskedBytesReachTheCaller) {
    std::string image(512, '\0');
    for (int i = 0; i < 512; ++i) {
        // Multiplying by 3 makes the bytes repeat only after 256, so data taken from a
        // neighbouring offset cannot match by chance.
        image[i] = static_cast<char>(i * 3 + 1);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game thread opens it.
    std::ofstream(File(), std::ios::binary).write(image.data(), 512);
    RunWithEeprom([&] {
        // Offset 17 names block 2: its first five bytes, and nothing past the five-byte buffer.
        std::vector<std::uint8_t> five(5);
        EXPECT_EQ(Eeprom_Read(five.data(), 17, 5), 0);
        EXPECT_EQ(std::string(five.begin(), five.end()), image.substr(16, 5));

        const std::vector<std::uint8_t> source{0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
        EXPECT_EQ(Eeprom_Write(source.data(), 17, 5), 0);
        std::string expected = image;
        expected.replace(16, 5, "\xA1\xA2\xA3\xA4\xA5");
        // Read back while the game thread is still running: the bytes must be in the file by the
        // time Eeprom_Write returns.
        EXPECT_EQ(Contents(), expected) << "the block's last three bytes kept";

        std::vector<std::uint8_t> whole(16);
        EXPECT_EQ(Eeprom_Read(whole.data(), 16, 16), 0);
        EXPECT_EQ(std::string(whole.begin(), whole.end()), expected.substr(16, 16));

        std::vector<std::uint8_t> big(600);
        EXPECT_NE(Eeprom_Read(big.data(), 0, 600), 0);
        EXPECT_NE(Eeprom_Write(big.data(), 0, 600), 0);
        // The last block starts at 504, so 16 bytes would run to 520, past the 512 of the chip.
        EXPECT_NE(Eeprom_Read(big.data(), 504, 16), 0) << "past the last block";
        // The refused write offered zeros, so any part of it that reached the file would show
        // against the pattern.
        EXPECT_EQ(Contents(), expected);
    });
}

TEST_F(Eeprom, AFreshChipTakesAPartBlockOverZerosAndNoChipAnswers1) {
    RunWithEeprom([&] {
        std::uint8_t out[8] = {};
        EXPECT_NE(Eeprom_Read(out, 0, 8), 0) << "no file to read yet";
        const std::uint8_t source[3] = {7, 8, 9};
        EXPECT_EQ(Eeprom_Write(source, 8, 3), 0);
        // Forgets the chip the probe found, so both calls below answer 1.
        Eeprom_ResetForTests();
        EXPECT_EQ(Eeprom_Read(out, 0, 8), 1);
        EXPECT_EQ(Eeprom_Write(source, 0, 3), 1);
    });
    std::string expected(512, '\0');
    // Bytes 8 to 10 come from the first write, which made a file of the full 512 bytes. Bytes 0 to
    // 2 stay zero because the second write was refused.
    expected.replace(8, 3, "\x07\x08\x09");
    EXPECT_EQ(Contents(), expected);
}

} // namespace
} // namespace KorvaneTest
