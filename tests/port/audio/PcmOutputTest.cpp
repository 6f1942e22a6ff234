/*
 * Tests the game's main sound output, which has two sides fed by the same call. One is a model of
 * the console's two-buffer FIFO, which the retrace clock empties and which runs whether or not
 * there is sound. The other is the host stream, which waits for a pre-buffer, starts over when it
 * runs dry or too full, and leans its speed to hold a target. Most tests set a rate, feed one
 * buffer per retrace, then tamper with the fake stream's queue and look at how the next buffer is
 * handled.
 */
#include "port/audio/PcmOutput.h"
#include "port/audio/SoundSettings.h"

#include "FakeAudioDevice.h"
#include "support/AudioDriver.h"
#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using KorvaneTest::AudioOutputFixture;
using KorvaneTest::FakeAudioDevice;
using KorvaneTest::ScopedEnv;
using KorvaneTest::sFakeRetrace;
using KorvaneTest::sFakeSpeed;

// 32006 Hz: one retrace plays 2139.94 bytes.
constexpr std::uint32_t kAsked = 32000;
// A sample frame is 4 bytes, so this is 128024 bytes a second and 70 ms are 8961.7 bytes.
constexpr double kBytesPerSecond = 32006 * 4.0;
// What one retrace plays, cut down to a multiple of 8, the unit the output cuts buffers to.
constexpr std::uint32_t kBuffer = 2136;

class PcmOutputTest : public testing::Test {
  protected:
    // One audio frame: a retrace passes, then the game queues its buffer.
    void Feed(std::uint32_t bytes = kBuffer) {
        // The retrace has to come first: it plays slightly more than kBuffer at 32006 Hz, so the
        // FIFO has room again and the call below is not refused with -1.
        ++sFakeRetrace;
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(Port_QueueAudioBuffer(mPcm.data(), bytes), 0);
    }
    // Queues until playback has started.
    void FillUntilRunning() {
        // StreamCount() is asked first because Last() needs a stream to exist. The limit of 100
        // turns a stream that never starts into a failure and not a hang.
        for (int i = 0; i < 100 && (mDevice.StreamCount() == 0 || mDevice.Last().paused); ++i) {
            Feed();
        }
        ASSERT_FALSE(mDevice.Last().paused);
    }
    // Opened with the target it traced.
    static std::string TargetLine(const std::string& out) {
        // Takes the first match and returns the rest of its line, such as "70.0 ms", or an empty
        // string without one. Lines about a raised target begin with the same words, so a caller
        // must start capturing after any starvation.
        const std::string key = "[audio-out] queue target ";
        const std::size_t at = out.find(key);
        return at == std::string::npos ? ""
                                       : out.substr(at + key.size(), out.find('\n', at) - at - key.size());
    }

    FakeAudioDevice mDevice;
    // Must stay below mDevice: members are destroyed in reverse order, and the teardown destroys
    // streams through the device.
    AudioOutputFixture mFixture{&mDevice};
    std::vector<std::uint8_t> mPcm = std::vector<std::uint8_t>(64 * 1024, 0x11);
};

TEST_F(PcmOutputTest, RatesComeFromTheNearestDivisorOfTheConsoleClock) {
    struct Case {
        std::uint32_t asked;
        std::int32_t rate;
    };
    // The result is cut to a whole number: 48000 really plays at 48009.68 Hz and gives 48009. The
    // further up, the coarser the steps: 370000 lands on 368801, and 370300 is already refused, as
    // are 0 and anything higher in the list.
    for (const Case c :
         {Case{32000, 32006}, Case{48000, 48009}, Case{22050, 22047}, Case{370000, 368801}, Case{1, 1},
          Case{0, -1}, Case{370300, -1}, Case{400000, -1}, Case{0xffffffffu, -1}}) {
        EXPECT_EQ(Port_SetAudioRate(c.asked), c.rate) << c.asked;
    }
}

TEST_F(PcmOutputTest, TheFifoTakesTwoBuffersAndPlaysThemAgainstTheRetraceClock) {
    ASSERT_EQ(Port_SetAudioRate(kAsked), 32006);
    // A refused rate changes nothing.
    EXPECT_EQ(Port_SetAudioRate(0), -1);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4000), 0);
    EXPECT_EQ(Port_GetAudioStatus(), 0u);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4000), 0);
    // The top bit says that both places are taken. It clears once the first buffer has been played
    // out, as checked at retrace 2.
    EXPECT_EQ(Port_GetAudioStatus(), 0x80000000u);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4000), -1);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4), -1);
    // Counts only the buffer now playing, 4000 and not 8000; the refused calls have left no trace.
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 4000u);

    // 2139.94 bytes: 2136 played, 3.94 carried.
    sFakeRetrace = 1;
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 4000u - 2136u);
    // 3.94 + 2139.94 = 2143.87: 2140 played, the first buffer's last 1864 and 276 of the second.
    sFakeRetrace = 2;
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 4000u - 276u);
    EXPECT_EQ(Port_GetAudioStatus(), 0u);
    // What goes beyond both buffers is not owed to the next one, and neither is the carry.
    sFakeRetrace = 10;
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 0u);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4000), 0);
    sFakeRetrace = 11;
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 4000u - 2136u);
}

TEST_F(PcmOutputTest, SmallBuffersAreIgnoredAndTrailingBytesCutToEightByteUnits) {
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    // Fewer than 8 bytes, or a null pointer, is answered with 0 like a success, yet nothing enters
    // the model.
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 7), 0);
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 0u);
    EXPECT_EQ(Port_QueueAudioBuffer(nullptr, 64), 0);
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 0u);
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 15), 0);
    EXPECT_EQ(Port_GetAudioBufferRemaining(), 8u);
    ASSERT_EQ(mDevice.StreamCount(), 1u);
    // The stream gets the same cut length as the model, 8 of the 15 bytes, and the two ignored
    // calls put nothing into it.
    EXPECT_EQ(mDevice.Last().puts, std::vector<int>{8});
}

TEST_F(PcmOutputTest, TheOutputSwitchIsPortSoundOrElseASpeedOfExactlyOne) {
    struct Case {
        std::optional<std::string> sound;
        double speed;
        bool plays;
    };
    // A set PORT_SOUND decides alone: "1" plays even at double speed, while "0" and "no" are
    // silent at normal speed. Only when it is unset does the speed count, and then 1.5 is as
    // silent as 2.0.
    const Case cases[] = {
        {std::nullopt, 1.0, true}, {std::nullopt, 2.0, false}, {std::nullopt, 1.5, false}, {"0", 1.0, false},
        {"1", 2.0, true},          {"2", 1.0, true},           {"no", 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound.value_or("(unset)"));
        FakeAudioDevice device;
        AudioOutputFixture fixture(&device);
        // Must follow the fixture, whose constructor unsets PORT_SOUND and puts the speed back to
        // 1.0; the other way round the values of the case would be lost.
        ScopedEnv sound("PORT_SOUND", c.sound);
        sFakeSpeed = c.speed;
        ASSERT_GT(Port_SetAudioRate(kAsked), 0);
        EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), kBuffer), 0);
        EXPECT_EQ(device.StreamCount(), c.plays ? 1u : 0u);
        // The model runs either way.
        EXPECT_EQ(Port_GetAudioBufferRemaining(), kBuffer);
    }
}

TEST_F(PcmOutputTest, NothingIsOpenedBeforeARateIsSet) {
    EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), kBuffer), 0);
    EXPECT_EQ(mDevice.StreamCount(), 0u);
    // The model takes the buffer even with no rate set; only the host stream has to wait for one.
    EXPECT_EQ(Port_GetAudioBufferRemaining(), kBuffer);
}

TEST_F(PcmOutputTest, TheDumpHoldsEveryAcceptedBufferAndAnIndexOfThem) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "a.pcm").string();
    ScopedEnv dump("PORT_AUDIO_DUMP", path);
    // With the sound off no stream is opened, which shows that the dump does not depend on
    // playback.
    ScopedEnv sound("PORT_SOUND", "0");
    Port::ResetAudioOutput();

    testing::internal::CaptureStderr();
    sFakeRetrace = 5;
    ASSERT_EQ(Port_SetAudioRate(kAsked), 32006);
    std::vector<std::uint8_t> first(16, 0xAB);
    std::vector<std::uint8_t> second(21, 0xCD);
    EXPECT_EQ(Port_QueueAudioBuffer(first.data(), 16), 0);
    sFakeRetrace = 6;
    EXPECT_EQ(Port_QueueAudioBuffer(second.data(), 21), 0);
    const std::string out = testing::internal::GetCapturedStderr();

    EXPECT_EQ(out, "[audio] rate 32006 (asked 32000) at frame 5\n");
    EXPECT_EQ(dir.Read("a.pcm"), std::string(16, '\xAB') + std::string(16, '\xCD'));
    // Each line holds the retrace at which the buffer was queued and its length in 4-byte sample
    // frames. Both buffers come to 4: the first is 16 bytes, the second is 21 cut to 16, in the
    // dump as well.
    EXPECT_EQ(dir.Read("a.pcm.frames"), "5 4\n6 4\n");
    EXPECT_EQ(mDevice.StreamCount(), 0u);
}

// A dump, or its index, named as a FIFO (with no reader), a link to a device or a folder is said in
// a line and left as it is; the sound goes on.
TEST_F(PcmOutputTest, ADumpThatIsNoFileIsRefusedAtOnce) {
    using KorvaneTest::Hostile;
    for (const bool index : {false, true}) {
        for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Folder}) {
            SCOPED_TRACE(std::string(index ? "index: " : "dump: ") + KorvaneTest::HostileName(kind));
            KorvaneTest::TempDir dir;
            const std::string path = (dir / "a.pcm").string();
            // The index lies next to the dump, under the same name with ".frames" added, so either
            // of the two can be the one that is refused.
            const std::filesystem::path hostile = index ? path + ".frames" : path;
            KorvaneTest::MakeHostile(kind, hostile, 0);
            ScopedEnv dump("PORT_AUDIO_DUMP", path);
            ScopedEnv sound("PORT_SOUND", "0");
            Port::ResetAudioOutput();
            testing::internal::CaptureStderr();
            sFakeRetrace = 5;
            ASSERT_EQ(Port_SetAudioRate(kAsked), 32006);
            EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 16), 0);
            // The second buffer is there to show that the refusal is not repeated.
            EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 16), 0);
            const std::string out = testing::internal::GetCapturedStderr();
            const std::string line = "[audio] cannot write the audio dump " + hostile.string() + ": it is ";
            EXPECT_NE(out.find(line), std::string::npos) << out;
            EXPECT_EQ(out.find(line), out.rfind(line)) << "said once";
            EXPECT_EQ(KorvaneTest::HostileFound(hostile, 0), KorvaneTest::HostileName(kind));
            Port::ResetAudioOutput();
        }
    }
}

TEST_F(PcmOutputTest, AFailedStartSaysSoOnceAndLeavesTheClockRunning) {
    struct Case {
        bool initFails;
        const char* message;
    };
    for (const Case c : {Case{true, "[audio] SDL audio init failed: no audio here\n"},
                         Case{false, "[audio] no audio device: no device here\n"}}) {
        FakeAudioDevice device;
        AudioOutputFixture fixture(&device);
        // Exactly one of the two steps fails in each case, so each message can be tied to its
        // step.
        device.mInitFails = c.initFails;
        device.mOpenFails = !c.initFails;
        ASSERT_GT(Port_SetAudioRate(kAsked), 0);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            ++sFakeRetrace;
            // The model keeps taking buffers: 4000 bytes last nearly two retraces, so with one
            // retrace per buffer the third still finds a free place. The start of the device is
            // tried for the first buffer only, hence one message and one init call.
            EXPECT_EQ(Port_QueueAudioBuffer(mPcm.data(), 4000), 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(device.mInitCalls, 1);
        EXPECT_EQ(device.StreamCount(), 0u);
        sFakeRetrace += 1;
        // The buffer in front had 3724 bytes left, and this retrace brings it to about 1584.
        EXPECT_LT(Port_GetAudioBufferRemaining(), 4000u);
    }
}

TEST_F(PcmOutputTest, PlaybackStartsOnceThePreBufferReachesTheTarget) {
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    // 70 ms at 32006 Hz is 8961.7 bytes: the fifth buffer fills it.
    for (int i = 0; i < 4; ++i) {
        Feed();
        EXPECT_TRUE(mDevice.Last().paused) << i;
    }
    // Four buffers are 8544 bytes, just short of the target; five are 10680.
    Feed();
    EXPECT_FALSE(mDevice.Last().paused);
    EXPECT_EQ(mDevice.Last().resumes, 1);
    EXPECT_EQ(mDevice.Last().queued, 5 * static_cast<int>(kBuffer));
    EXPECT_EQ(mDevice.mOpenedRates, std::vector<int>{32006});
}

TEST_F(PcmOutputTest, QuickStarvationsAfterStartUpRaiseTheTargetUpTo120Milliseconds) {
    ScopedEnv trace("PORT_TRACE_AUDIO_OUT", "1");
    Port::ResetAudioOutput();
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    // Well past the start-up period, in which running dry does not raise the target; the next test
    // shows that retrace 600 still belongs to it.
    sFakeRetrace = 1000;
    testing::internal::CaptureStderr();
    std::vector<std::string> raised;
    // The bytes of 70, 105 and 120 ms, rounded up. Each starvation multiplies the target by 1.5,
    // but 105 would give 157.5 and is held at 120, where it stays the fourth time.
    for (const int expectedTargetBytes : {8962, 13443, 15363, 15363}) {
        FillUntilRunning();
        EXPECT_GE(mDevice.Last().queued, expectedTargetBytes);
        // Playback starts with the buffer that reaches the target, so the queue is never a whole
        // buffer beyond it.
        EXPECT_LT(mDevice.Last().queued, expectedTargetBytes + static_cast<int>(kBuffer));
        // Drained dry within 50 ms of the last buffer.
        mDevice.Last().queued = 0;
        mDevice.AdvanceSeconds(0.05);
        Feed();
        EXPECT_TRUE(mDevice.Last().paused);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[audio-out] queue target 70.0 ms\n"), std::string::npos);
    EXPECT_NE(out.find("rebuffering (empty queue)\n"), std::string::npos);
    EXPECT_NE(out.find("[audio-out] queue target raised to 105.0 ms\n"), std::string::npos);
    EXPECT_NE(out.find("[audio-out] queue target raised to 120.0 ms\n"), std::string::npos);
    // 180 would be 120 times 1.5, the step that the limit prevents.
    EXPECT_EQ(out.find("raised to 180"), std::string::npos);
    // One for each of the four starvations: rebuffering empties the stream before the new buffer
    // goes in.
    EXPECT_EQ(mDevice.Last().clears, 4);
    EXPECT_FLOAT_EQ(mDevice.Last().ratio, 1.0f);
}

TEST_F(PcmOutputTest, StarvationKeepsTheTargetDuringStartUpOrAfterAPause) {
    struct Case {
        std::uint64_t retrace;
        double gapSeconds;
    };
    // The first case is quick but falls in the start-up period. The other two are past it, but
    // their gaps are too long to blame on a short queue: 0.1 s already counts as a pause, where
    // 0.05 s did not.
    for (const Case c : {Case{600, 0.05}, Case{1000, 0.1}, Case{1000, 2.0}}) {
        FakeAudioDevice device;
        AudioOutputFixture fixture(&device);
        ASSERT_GT(Port_SetAudioRate(kAsked), 0);
        // Leaves room for the five buffers that start playback without reaching the retrace of the
        // case.
        sFakeRetrace = c.retrace - 10;
        for (int i = 0; i < 9 && (device.StreamCount() == 0 || device.Last().paused); ++i) {
            Feed();
        }
        ASSERT_FALSE(device.Last().paused);
        // Every buffer waits until the retrace of the case.
        sFakeRetrace = c.retrace - 1;
        device.Last().queued = 0;
        device.AdvanceSeconds(c.gapSeconds);
        Feed();
        ASSERT_TRUE(device.Last().paused);
        // Refilling to the old 70 ms starts it again.
        for (int i = 0; i < 4; ++i) {
            Feed();
        }
        EXPECT_FALSE(device.Last().paused) << c.retrace << " " << c.gapSeconds;
    }
}

TEST_F(PcmOutputTest, MoreThan280MillisecondsQueuedStartsThePreBufferOver) {
    ScopedEnv trace("PORT_TRACE_AUDIO_OUT", "1");
    Port::ResetAudioOutput();
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    sFakeRetrace = 1000;
    FillUntilRunning();
    testing::internal::CaptureStderr();
    // 0.28 s are 35846 whole bytes; one more crosses the limit.
    mDevice.Last().queued = static_cast<int>(0.28 * kBytesPerSecond) + 1;
    Feed();
    const std::string out = testing::internal::GetCapturedStderr();
    // Frame 1006 is the 1000 set above, five buffers to start playback and the one that finds the
    // backlog.
    EXPECT_NE(out.find("[audio-out] frame 1006 rebuffering (excess backlog)\n"), std::string::npos);
    // Too much in the queue is no reason for a longer one, so the target stays.
    EXPECT_EQ(out.find("raised"), std::string::npos);
    EXPECT_TRUE(mDevice.Last().paused);
    // The backlog is thrown away and only the new buffer is left to start the next pre-buffer.
    EXPECT_EQ(mDevice.Last().queued, static_cast<int>(kBuffer));
}

TEST_F(PcmOutputTest, TheRatioLeansAgainstTheQueueWithinThreePerCent) {
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    sFakeRetrace = 1000;
    FillUntilRunning();
    // Held at 250 ms: play faster, at most 3 %.
    mDevice.Last().queued = static_cast<int>(0.25 * kBytesPerSecond);
    mDevice.AdvanceSeconds(0.1);
    Feed();
    const float first = mDevice.Last().ratio;
    EXPECT_GT(first, 1.0f);
    // The ratio moves in small steps: a single buffer shifts it by about half a per cent at most,
    // although the queue is far off its target.
    EXPECT_LE(first, 1.0051f);
    for (int i = 0; i < 400; ++i) {
        // Set again on each pass, because Feed() adds a buffer and nothing drains the fake stream.
        mDevice.Last().queued = static_cast<int>(0.25 * kBytesPerSecond);
        mDevice.AdvanceSeconds(0.1);
        Feed();
    }
    EXPECT_FLOAT_EQ(mDevice.Last().ratio, 1.03f);
    // Nearly empty but not dry: slow down, at most 3 %.
    for (int i = 0; i < 1500; ++i) {
        mDevice.Last().queued = 8;
        // Both numbers are held above 0, so that the stream counts as nearly empty and not as dry,
        // which would start a rebuffering.
        mDevice.Last().available = 8;
        mDevice.AdvanceSeconds(0.1);
        Feed();
    }
    EXPECT_FLOAT_EQ(mDevice.Last().ratio, 0.97f);
}

TEST_F(PcmOutputTest, TheGainIsSetOnlyWhenItChanges) {
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    Feed();
    Feed();
    SoundSettings settings{50, 100, 100, 100, 100, true, true, 0};
    Port_SetSoundSettings(&settings);
    Feed();
    Feed();
    Port_SetWindowFocused(false);
    Feed();
    Port_SetWindowFocused(true);
    Feed();
    // Six buffers but four entries, one per change. Half volume gives 0.5 squared, 0.25; with
    // these settings losing the focus mutes the stream, and getting it back restores the same
    // gain.
    EXPECT_EQ(mDevice.Last().gains, (std::vector<float>{1.0f, 0.25f, 0.0f, 0.25f}));
}

TEST_F(PcmOutputTest, TheDelayModeSetsTheTargetOnceAtEachOpening) {
    struct Case {
        int mode;
        const char* target;
    };
    for (const Case c : {Case{0, "70.0 ms"}, Case{1, "42.0 ms"}, Case{2, "120.0 ms"}}) {
        // Feed() goes through the Port_ functions, so it reaches whichever device the hooks hold,
        // here this one and not mDevice.
        FakeAudioDevice device;
        AudioOutputFixture fixture(&device);
        ScopedEnv trace("PORT_TRACE_AUDIO_OUT", "1");
        SoundSettings settings{100, 100, 100, 100, 100, true, false, c.mode};
        Port_SetSoundSettings(&settings);
        // A new rate opens a new stream, three in all. Mode 1 takes 0.6 of 70 ms, and must do so
        // from the original value each time: applied again to its own result it would give 25.2 ms
        // at the second opening.
        for (const std::uint32_t asked : {32000u, 48000u, 32000u}) {
            ASSERT_GT(Port_SetAudioRate(asked), 0);
            testing::internal::CaptureStderr();
            Feed();
            EXPECT_EQ(TargetLine(testing::internal::GetCapturedStderr()), c.target) << c.mode << " " << asked;
        }
        EXPECT_EQ(device.mOpenedRates, (std::vector<int>{32006, 48009, 32006}));
        EXPECT_EQ(device.StreamCount(), 3u);
    }
}

TEST_F(PcmOutputTest, AReopenedStreamKeepsWhatStarvationTaughtIt) {
    ScopedEnv trace("PORT_TRACE_AUDIO_OUT", "1");
    Port::ResetAudioOutput();
    SoundSettings settings{100, 100, 100, 100, 100, true, false, 1};
    Port_SetSoundSettings(&settings);
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    sFakeRetrace = 1000;
    FillUntilRunning();
    mDevice.Last().queued = 0;
    // Finds the queue empty with no time gone by on the device's clock, which makes it a quick
    // starvation.
    Feed();
    ASSERT_GT(Port_SetAudioRate(48000), 0);
    // Starts only now, so that TargetLine() sees the line of the second opening and neither the
    // first one nor the raise.
    testing::internal::CaptureStderr();
    Feed();
    // 70 ms raised to 105, then the mode's 0.6: 63 ms, as the first stream ended up with.
    EXPECT_EQ(TargetLine(testing::internal::GetCapturedStderr()), "63.0 ms");
}

TEST_F(PcmOutputTest, StatisticsAreTracedAtMostEvery120Retraces) {
    ScopedEnv trace("PORT_TRACE_AUDIO_OUT", "1");
    Port::ResetAudioOutput();
    ASSERT_GT(Port_SetAudioRate(kAsked), 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 250; ++i) {
        mDevice.AdvanceSeconds(1.0 / 60);
        Feed();
        // Stands in for playback: 9000 bytes are just over the 8961.7 of the target, so the queue
        // stays steady through all 250 retraces.
        mDevice.Last().queued = std::min(mDevice.Last().queued, 9000);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (std::size_t at = out.find("[audio-out] t "); at != std::string::npos;
         at = out.find("[audio-out] t ", at + 1)) {
        ++lines;
    }
    // The first line comes at frame 121 and the next no sooner than 241; a third could not come
    // before 361.
    EXPECT_EQ(lines, 2u);
    EXPECT_NE(out.find(" frame 121 queued "), std::string::npos);
    EXPECT_NE(out.find(" ratio "), std::string::npos);
    EXPECT_NE(out.find(" Hz\n"), std::string::npos);
}

TEST_F(PcmOutputTest, TheRealDeviceOpensOnSdlsDummyDriverAndAMissingDriverTurnsTheOutputOff) {
    // With no device in the hooks the outputs use the real one, on SDL; the retrace count and the
    // speed stay fake.
    Port::SetAudioOutputHooks({nullptr, KorvaneTest::FakeRetraceCount, KorvaneTest::FakeSpeed});
    {
        KorvaneTest::ScopedAudioDriver driver("dummy");
        ASSERT_GT(Port_SetAudioRate(kAsked), 0);
        testing::internal::CaptureStderr();
        Feed();
        Feed();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Inside the block, so the stream is closed while the dummy driver is still selected, and
        // the next block starts from nothing.
        Port::ResetAudioOutput();
    }
    {
        KorvaneTest::ScopedAudioDriver driver("no-such-driver");
        ASSERT_GT(Port_SetAudioRate(kAsked), 0);
        testing::internal::CaptureStderr();
        Feed();
        Feed();
        // A search from position 0 backwards can match only at the very start. The text after the
        // prefix comes from SDL and is left open.
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[audio] SDL audio init failed: ", 0), 0u);
        Port::ResetAudioOutput();
    }
}

} // namespace
