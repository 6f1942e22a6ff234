/*
 * Drives the handheld's sound output through its Port_ functions and checks it from outside: by
 * the count of pending bytes, the calls that reached the fake device, the lines on stderr and the
 * dump file. The pending count follows the retrace clock, while starvation and statistics depend
 * on the device's nanosecond clock, so each test moves the one it needs. Tests that set a switch
 * mostly call Port::ResetAudioOutput() afterwards, to make the outputs start afresh with it.
 */
#include "port/audio/PcmOutput.h"
#include "port/audio/SoundSettings.h"

#include "FakeAudioDevice.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::AudioOutputFixture;
using KorvaneTest::FakeAudioDevice;
using KorvaneTest::ScopedEnv;
using KorvaneTest::sFakeRetrace;

class LumoAudioTest : public testing::Test {
  protected:
    FakeAudioDevice mDevice;
    // Declared after mDevice and so destroyed before it: the teardown still calls into the device
    // to destroy its streams.
    AudioOutputFixture mFixture{&mDevice};
    std::vector<std::uint8_t> mPcm = std::vector<std::uint8_t>(8192, 0x22);
};

TEST_F(LumoAudioTest, TheSwitchFollowsItsOwnVariableThenPortSoundThenReplayAndSpeed) {
    struct Case {
        std::optional<std::string> lumo;
        std::optional<std::string> sound;
        std::optional<std::string> replay;
        std::optional<std::string> speed;
        bool enabled;
    };
    // The first variable that is set decides, in the order of the test's name. PORT_LUMO_SOUND=1
    // therefore wins over PORT_SOUND=0, and PORT_SOUND=1 over both a replay and full speed. Of the
    // speeds only "max" silences the handheld here; "2" leaves it on, unlike the main output,
    // which is silent at 2.0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
        {std::nullopt, std::nullopt, "run.rec", std::nullopt, false},
        {std::nullopt, std::nullopt, std::nullopt, "max", false},
        {std::nullopt, std::nullopt, std::nullopt, "2", true},
        {std::nullopt, "0", std::nullopt, std::nullopt, false},
        {std::nullopt, "1", "run.rec", "max", true},
        {"1", "0", std::nullopt, std::nullopt, true},
        {"0", "1", std::nullopt, std::nullopt, false},
        {"1", std::nullopt, "run.rec", std::nullopt, true},
    };
    for (const Case& c : cases) {
        ScopedEnv lumo("PORT_LUMO_SOUND", c.lumo);
        ScopedEnv sound("PORT_SOUND", c.sound);
        ScopedEnv replay("PORT_REPLAY", c.replay);
        ScopedEnv speed("PORT_SPEED", c.speed);
        // Each case needs a fresh start, or the answer found for the case before could still hold.
        Port::ResetAudioOutput();
        EXPECT_EQ(Port_LumoSoundEnabled(), c.enabled) << c.lumo.value_or("-") << c.sound.value_or("-")
                                                      << c.replay.value_or("-") << c.speed.value_or("-");
    }
}

TEST_F(LumoAudioTest, SilentUnderReplayButThePendingCountStillGrowsAndDrains) {
    ScopedEnv replay("PORT_REPLAY", "run.rec");
    Port::ResetAudioOutput();
    Port_QueueLumoAudio(mPcm.data(), 4000);
    // A null pointer or a length of 0 adds nothing, so the count below is that of the first call
    // alone.
    Port_QueueLumoAudio(nullptr, 4000);
    Port_QueueLumoAudio(mPcm.data(), 0);
    EXPECT_EQ(Port_GetLumoAudioPending(), 4000u);
    // 48000 asked plays at 48009.68 Hz: 3209.95 bytes a retrace, 3208 of them whole frames.
    sFakeRetrace = 1;
    EXPECT_EQ(Port_GetLumoAudioPending(), 4000u - 3208u);
    // Two more retraces are worth about 6420 bytes, but only 792 are left: the unsigned count
    // stops at 0 and does not wrap.
    sFakeRetrace = 3;
    EXPECT_EQ(Port_GetLumoAudioPending(), 0u);
    EXPECT_EQ(mDevice.StreamCount(), 0u);
}

TEST_F(LumoAudioTest, TheTargetComesFromTheDeviceBufferAndTheDelayMode) {
    struct Case {
        bool format;
        int frequency;
        int frames;
        int mode;
        const char* line;
    };
    // 512 frames at 48000 Hz last 10.7 ms and give 27.4. The target has bounds on both sides: 64
    // frames last only 1.3 ms but still give 23.0, and 4096 frames last 85.3 ms but give 70.0. A
    // frequency of 0 or no format at all also ends at 70.0. The last two rows keep the 512 frames
    // and change only the delay mode.
    const Case cases[] = {
        {true, 48000, 512, 0, "[lumo-audio] 48000 Hz, queue target 27.4 ms\n"},
        {true, 48000, 64, 0, "[lumo-audio] 48000 Hz, queue target 23.0 ms\n"},
        {true, 48000, 4096, 0, "[lumo-audio] 48000 Hz, queue target 70.0 ms\n"},
        {true, 0, 512, 0, "[lumo-audio] 48000 Hz, queue target 70.0 ms\n"},
        {false, 0, 0, 0, "[lumo-audio] 48000 Hz, queue target 70.0 ms\n"},
        {true, 48000, 512, 1, "[lumo-audio] 48000 Hz, queue target 20.0 ms\n"},
        {true, 48000, 512, 2, "[lumo-audio] 48000 Hz, queue target 120.0 ms\n"},
    };
    for (const Case& c : cases) {
        // A new device and fixture make each case open its stream anew. The inner fixture takes
        // over the hooks, so mDevice plays no part in this test.
        FakeAudioDevice device;
        AudioOutputFixture fixture(&device);
        ScopedEnv trace("PORT_TRACE_LUMO_AUDIO", "1");
        device.mDeviceFormat = c.format;
        device.mDeviceFrequency = c.frequency;
        device.mDeviceFrames = c.frames;
        SoundSettings settings{100, 100, 100, 100, 100, true, false, c.mode};
        Port_SetSoundSettings(&settings);
        testing::internal::CaptureStderr();
        Port_QueueLumoAudio(mPcm.data(), 1024);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
}

TEST_F(LumoAudioTest, TheMainRateIsHandedOnAsAskedAndReopensAnOpenStream) {
    KorvaneTest::TempDir dir;
    ScopedEnv wav("PORT_LUMO_WAV", (dir / "lumo.raw").string());
    Port::ResetAudioOutput();
    testing::internal::CaptureStderr();
    // Not open yet: the rate is only stored.
    EXPECT_EQ(Port_SetAudioRate(22050), 22047);
    Port_QueueLumoAudio(mPcm.data(), 16);
    // Logged but not acted on: mOpenedRates below goes straight from 22050 to 32000.
    Port_SetLumoAudioRate(0);
    EXPECT_EQ(Port_SetAudioRate(32000), 32006);
    Port_QueueLumoAudio(mPcm.data(), 8);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[lumosound] rate 22050\n[lumosound] rate 0\n[lumosound] rate 32000\n");
    // The handheld gets the rate as asked, 22050, and not the 22047 that Port_SetAudioRate
    // returned for the main output.
    EXPECT_EQ(mDevice.mOpenedRates, (std::vector<int>{22050, 32000}));
    // The dump runs on across the reopening: 16 bytes from before it and 8 from after it, in one
    // file.
    EXPECT_EQ(dir.Read("lumo.raw"), std::string(24, '\x22'));
    // Opening at the rate it already has does nothing.
    Port_OpenLumoAudioStream(32000);
    EXPECT_EQ(mDevice.StreamCount(), 2u);
}

// The handheld's sound dump named as a FIFO (with no reader), a link to a device or a folder is said
// in a line and left as it is; the sound goes on.
TEST_F(LumoAudioTest, ADumpThatIsNoFileIsRefusedAtOnce) {
    using KorvaneTest::Hostile;
    for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        const std::filesystem::path path = dir / "lumo.raw";
        KorvaneTest::MakeHostile(kind, path, 0);
        ScopedEnv wav("PORT_LUMO_WAV", path.string());
        Port::ResetAudioOutput();
        testing::internal::CaptureStderr();
        // Must return at once. Opening a FIFO for writing normally blocks until there is a reader,
        // which would hang the test here.
        Port_QueueLumoAudio(mPcm.data(), 16);
        Port_QueueLumoAudio(mPcm.data(), 16);
        const std::string out = testing::internal::GetCapturedStderr();
        const std::string line = "[lumosound] cannot write the sound dump " + path.string() + ": it is ";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        // The first and the last match are the same only if the line occurs once, although two
        // buffers were queued.
        EXPECT_EQ(out.find(line), out.rfind(line)) << "said once";
        EXPECT_EQ(KorvaneTest::HostileFound(path, 0), KorvaneTest::HostileName(kind));
        Port::ResetAudioOutput();
    }
}

TEST_F(LumoAudioTest, AnyQuickStarvationRaisesTheTargetAndIsCounted) {
    ScopedEnv trace("PORT_TRACE_LUMO_AUDIO", "1");
    Port::ResetAudioOutput();
    // 70 ms at 48000 Hz is 13440 bytes.
    testing::internal::CaptureStderr();
    // Three buffers make 12000 bytes, still short of the target; the fourth makes 16000 and starts
    // playback.
    for (int i = 0; i < 4; ++i) {
        Port_QueueLumoAudio(mPcm.data(), 4000);
    }
    ASSERT_FALSE(mDevice.Last().paused);
    // Plays the stream dry by hand. The retrace count is still 0, which shows that the handheld
    // has no start-up period in which starvation is forgiven, as the main output has. The target
    // grows by half, from 70 to 105 ms.
    mDevice.Last().queued = 0;
    mDevice.AdvanceSeconds(0.02);
    Port_QueueLumoAudio(mPcm.data(), 4000);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[lumo-audio] rebuffering (empty queue)\n"), std::string::npos);
    EXPECT_NE(out.find("[lumo-audio] queue target raised to 105.0 ms\n"), std::string::npos);
    EXPECT_TRUE(mDevice.Last().paused);
}

TEST_F(LumoAudioTest, StatisticsAreTracedEveryTwoSecondsWithTheDryCount) {
    ScopedEnv trace("PORT_TRACE_LUMO_AUDIO", "1");
    Port::ResetAudioOutput();
    testing::internal::CaptureStderr();
    // 300 steps of 10 ms are three seconds: enough for one line of statistics, too few for a
    // second. 1920 bytes are what 48000 Hz plays in 10 ms.
    for (int i = 0; i < 300; ++i) {
        mDevice.AdvanceSeconds(0.01);
        Port_QueueLumoAudio(mPcm.data(), 1920);
        // Takes the place of playback, since the fake never drains by itself. 14000 bytes lie just
        // above the 13440 of the target, so the queue neither runs dry nor piles up.
        mDevice.Last().queued = std::min(mDevice.Last().queued, 14000);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (std::size_t at = out.find("[lumo-audio] queued "); at != std::string::npos;
         at = out.find("[lumo-audio] queued ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u);
    EXPECT_NE(out.find(", ran dry 0 times\n"), std::string::npos);
}

TEST_F(LumoAudioTest, AFailedOpenTurnsTheHandheldSoundOffQuietly) {
    mDevice.mOpenFails = true;
    testing::internal::CaptureStderr();
    Port_QueueLumoAudio(mPcm.data(), 4000);
    // Does not try the device again, as the single entry in mOpenedRates shows, but still counts
    // as pending: 4000 + 4000 with no retrace gone by.
    Port_QueueLumoAudio(mPcm.data(), 4000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(Port_LumoSoundEnabled());
    EXPECT_EQ(mDevice.mOpenedRates.size(), 1u);
    EXPECT_EQ(Port_GetLumoAudioPending(), 8000u);
}

TEST_F(LumoAudioTest, TheHandheldStreamPlaysAtTheProductOfMasterAndHandheldVolumes) {
    SoundSettings settings{50, 100, 100, 100, 50, true, false, 0};
    Port_SetSoundSettings(&settings);
    Port_QueueLumoAudio(mPcm.data(), 1000);
    Port_QueueLumoAudio(mPcm.data(), 1000);
    // Half of a half is 0.25, and the gain is its square, 0.0625. One entry for two buffers: an
    // unchanged gain is not set again.
    EXPECT_EQ(mDevice.Last().gains, std::vector<float>{0.0625f});
}

} // namespace
