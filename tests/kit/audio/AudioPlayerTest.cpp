/*
 * Tests an audio player's base class through a recording subclass, and then the silent and SDL
 * players through the same public calls. Init, SetAudioChannels and Play on the base end in the
 * DoInit, DoClose and DoPlay of the subclass, so its counters show when a device is opened or
 * closed and how many bytes reach it. The channel setting decides the output channels and whether
 * a matrix decoder stands between Play and DoPlay. The SDL tests select their driver before making
 * the player and read results from its stream, its frame count and the captured log.
 */
#include "kit/audio/AudioPlayer.h"
#include "kit/audio/NullAudioPlayer.h"
#include "kit/audio/SDLAudioPlayer.h"

#include "support/AudioDriver.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

namespace {

using KorvaneTest::LogCapture;
using KorvaneTest::ScopedAudioDriver;

// Rate, length and buffered count all differ, so a getter returning the wrong field shows up.
Kit::AudioSettings Settings(std::int32_t channels, std::int32_t rate = 48000) {
    Kit::AudioSettings settings;
    settings.SampleRate = rate;
    settings.SampleLength = 512;
    settings.DesiredBuffered = 1234;
    settings.ChannelSetting = channels;
    return settings;
}

// Records what the base class asks of its device.
class RecordingPlayer : public Kit::AudioPlayer {
  public:
    using AudioPlayer::AudioPlayer;

    std::int32_t Buffered() override { return 0; }

    // What DoInit answers; cleared before Init or a channel change, it plays a device that will
    // not open.
    bool mOpens = true;
    int mInits = 0;
    int mCloses = 0;
    // Sizes only, one entry per buffer that got as far as the device; a buffer dropped by the base
    // class leaves none.
    std::vector<std::uint32_t> mPlayed;

  protected:
    bool DoInit() override {
        // Counted before the answer, so failed openings count too.
        ++mInits;
        return mOpens;
    }
    void DoClose() override { ++mCloses; }
    void DoPlay(const std::uint8_t*, std::uint32_t bytes) override { mPlayed.push_back(bytes); }
};

TEST(AudioPlayer, OutputChannelsAndNamesFollowTheChannelSetting) {
    struct Case {
        std::int32_t setting;
        std::int32_t channels;
        const char* name;
    };
    // 3 and -1 lie just outside the known settings 0 to 2 and fall back to two channels.
    for (const Case c : {Case{0, 2, "Stereo"}, Case{1, 6, "5.1 Matrix"}, Case{2, 6, "5.1 Raw"},
                         Case{3, 2, "Unknown"}, Case{-1, 2, "Unknown"}}) {
        RecordingPlayer player(Settings(c.setting));
        EXPECT_EQ(player.GetOutputChannelCount(), c.channels) << c.setting;
        EXPECT_STREQ(Kit::AudioChannelsName(c.setting), c.name);
    }
}

TEST(AudioPlayer, InitMakesADecoderOnlyForTheMatrixSetting) {
    for (const std::int32_t setting : {0, 1, 2}) {
        LogCapture log;
        RecordingPlayer player(Settings(setting));
        EXPECT_TRUE(player.Init());
        EXPECT_TRUE(player.IsInitialized());
        EXPECT_EQ(player.HasDecoder(), setting == 1);
        EXPECT_EQ(log.HasLine("info", "Initializing sound matrix decoder for surround"), setting == 1);
    }
    RecordingPlayer failing(Settings(0));
    failing.mOpens = false;
    EXPECT_FALSE(failing.Init());
    EXPECT_FALSE(failing.IsInitialized());
}

TEST(AudioPlayer, PlayPassesBuffersOnOrDecodesThemToSixChannels) {
    RecordingPlayer stereo(Settings(0));
    RecordingPlayer raw(Settings(2));
    RecordingPlayer matrix(Settings(1));
    for (RecordingPlayer* player : {&stereo, &raw, &matrix}) {
        ASSERT_TRUE(player->Init());
    }
    // 400 stereo frames of two 16-bit samples, 4 bytes each: 1600 bytes.
    const std::vector<std::uint8_t> buffer(400 * 4);
    stereo.Play(buffer.data(), 1600);
    // Already six channels: 1200 bytes are 100 frames of 12 and pass through unchanged.
    raw.Play(buffer.data(), 1200);
    matrix.Play(buffer.data(), 1600);
    EXPECT_EQ(stereo.mPlayed, std::vector<std::uint32_t>{1600});
    EXPECT_EQ(raw.mPlayed, std::vector<std::uint32_t>{1200});
    // The decoder keeps the frame count and widens each frame from 4 to 12 bytes: 1600 in, 400
    // frames, 4800 out.
    EXPECT_EQ(matrix.mPlayed, std::vector<std::uint32_t>{400 * 12});
}

TEST(AudioPlayer, MatrixWithoutADecoderSaysSoForEveryBufferAndPlaysNothing) {
    LogCapture log;
    // Never initialised, so no decoder was made.
    RecordingPlayer player(Settings(1));
    const std::vector<std::uint8_t> buffer(64);
    player.Play(buffer.data(), 64);
    player.Play(buffer.data(), 64);
    EXPECT_TRUE(player.mPlayed.empty());
    const std::string text = log.Text();
    const std::string line = "AudioPlayer: Matrix 5.1 mode enabled but SoundMatrixDecoder is not initialized";
    const std::size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos);
    // Searching on from just past the first match proves a second line, one for each Play.
    EXPECT_NE(text.find(line, first + 1), std::string::npos);
    EXPECT_TRUE(log.HasLine("error", line));
}

TEST(AudioPlayer, ChangingChannelsReopensAndKeepsTheDecoderOnlyForTheMatrix) {
    LogCapture log;
    RecordingPlayer player(Settings(0));
    ASSERT_TRUE(player.Init());

    // Asking for the current setting succeeds without touching the device.
    EXPECT_TRUE(player.SetAudioChannels(0));
    EXPECT_EQ(player.mCloses, 0);
    EXPECT_EQ(player.mInits, 1);

    EXPECT_TRUE(player.SetAudioChannels(1));
    EXPECT_TRUE(log.HasLine("info", "Changing audio channels from Stereo to 5.1 Matrix"));
    EXPECT_EQ(player.mCloses, 1);
    EXPECT_EQ(player.mInits, 2);
    EXPECT_TRUE(player.HasDecoder());
    EXPECT_EQ(player.GetAudioChannels(), 1);

    EXPECT_TRUE(player.SetAudioChannels(2));
    EXPECT_TRUE(log.HasLine("info", "Changing audio channels from 5.1 Matrix to 5.1 Raw"));
    // Both settings put out six channels, so the decoder follows the setting and not the channel
    // count.
    EXPECT_FALSE(player.HasDecoder());
    EXPECT_EQ(player.GetOutputChannelCount(), 6);
}

TEST(AudioPlayer, AFailedChannelChangeLeavesThePlayerUninitialised) {
    RecordingPlayer player(Settings(0));
    ASSERT_TRUE(player.Init());
    // The first opening worked; only the reopening inside the change fails.
    player.mOpens = false;
    EXPECT_FALSE(player.SetAudioChannels(2));
    EXPECT_FALSE(player.IsInitialized());
    player.mOpens = true;
    // A failed change is not final: a later one opens the device again.
    EXPECT_TRUE(player.SetAudioChannels(0));
    EXPECT_TRUE(player.IsInitialized());
}

TEST(AudioPlayer, SettingsFieldsHaveGettersAndTheFirstThreeSetters) {
    RecordingPlayer player(Settings(2, 44100));
    EXPECT_EQ(player.GetSampleRate(), 44100);
    EXPECT_EQ(player.GetSampleLength(), 512);
    EXPECT_EQ(player.GetDesiredBuffered(), 1234);
    player.SetSampleRate(32000);
    player.SetSampleLength(256);
    player.SetDesiredBuffered(99);
    EXPECT_EQ(player.GetSampleRate(), 32000);
    EXPECT_EQ(player.GetSampleLength(), 256);
    EXPECT_EQ(player.GetDesiredBuffered(), 99);
    EXPECT_EQ(player.GetAudioChannels(), 2);
}

TEST(NullAudioPlayer, ReportsTheSettingsBufferedValueAndOpensAlways) {
    LogCapture log;
    {
        // The block ends the player's life before the log is searched for its destructors' lines.
        Kit::NullAudioPlayer player(Settings(0));
        EXPECT_TRUE(player.Init());
        EXPECT_EQ(player.Buffered(), 1234);
        const std::vector<std::uint8_t> buffer(64);
        player.Play(buffer.data(), 64);
        // The value is the setting itself, so playing does not move it.
        EXPECT_EQ(player.Buffered(), 1234);
    }
    EXPECT_TRUE(log.HasLine("trace", "destruct Null audio player"));
    EXPECT_TRUE(log.HasLine("trace", "destruct audio player"));
}

TEST(SDLAudioPlayer, OpensAStreamAndDropsWholeBuffersPastTheQueueLimit) {
    // SDL's dummy driver needs no sound hardware. Declared outside the block, it outlives the
    // player.
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    {
        Kit::SDLAudioPlayer player(Settings(0));
        ASSERT_TRUE(player.Init());
        ASSERT_NE(player.GetStream(), nullptr);
        EXPECT_TRUE(log.HasLine("info", "SDL Audio initialized: 2 channels, 48000 Hz"));
        // Held still so the queue only grows.
        SDL_PauseAudioStreamDevice(player.GetStream());
        // Empties the stream so that the counts below start from zero.
        SDL_ClearAudioStream(player.GetStream());

        // One frame short of 6000, at 4 bytes a frame.
        const std::vector<std::uint8_t> frames(5999 * 4);
        player.Play(frames.data(), static_cast<std::uint32_t>(frames.size()));
        EXPECT_EQ(player.Buffered(), 5999);
        // 5999 queued is not past the limit: one more frame goes in.
        player.Play(frames.data(), 4);
        EXPECT_EQ(player.Buffered(), 6000);
        // 100 more frames meet a queue of 6000 and none is taken, not even a part.
        player.Play(frames.data(), 400);
        EXPECT_EQ(player.Buffered(), 6000);
    }
    EXPECT_TRUE(log.HasLine("trace", "destruct SDL audio player"));
    // The player's end also shut down SDL's audio subsystem.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SDLAudioPlayer, ReopensWithSixChannelsAndCountsFramesOfSix) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    Kit::SDLAudioPlayer player(Settings(0));
    ASSERT_TRUE(player.Init());
    // Kept to show that repeating the setting leaves the same stream open.
    SDL_AudioStream* stereo = player.GetStream();
    EXPECT_TRUE(player.SetAudioChannels(0));
    EXPECT_EQ(player.GetStream(), stereo);

    ASSERT_TRUE(player.SetAudioChannels(2));
    EXPECT_TRUE(log.HasLine("info", "SDL Audio initialized: 6 channels, 48000 Hz"));
    // Held still only now, as the change of channels opened another stream.
    SDL_PauseAudioStreamDevice(player.GetStream());
    SDL_ClearAudioStream(player.GetStream());
    // 1200 bytes are 100 frames of six 16-bit samples; counted at stereo's 4 bytes they would read
    // as 300.
    const std::vector<std::uint8_t> frames(100 * 12);
    player.Play(frames.data(), static_cast<std::uint32_t>(frames.size()));
    EXPECT_EQ(player.Buffered(), 100);
}

TEST(SDLAudioPlayer, FailuresAreLoggedAndLeaveNoStream) {
    LogCapture log;
    {
        // An unknown driver name fails SDL's audio start itself, before any stream is asked for.
        ScopedAudioDriver driver("no-such-driver");
        Kit::SDLAudioPlayer player(Settings(0));
        EXPECT_FALSE(player.Init());
        EXPECT_TRUE(log.HasLine("error", "SDL init error: "));
        EXPECT_EQ(player.GetStream(), nullptr);
        EXPECT_EQ(player.Buffered(), 0);
        const std::vector<std::uint8_t> frames(64);
        // No expectation follows: with no stream the call just has to return.
        player.Play(frames.data(), 64);
    }
    {
        // This driver does start, so the failure comes from opening the stream and logs the other
        // error.
        ScopedAudioDriver driver("dummy");
        // SDL refuses a stream of 0 Hz.
        Kit::SDLAudioPlayer player(Settings(0, 0));
        EXPECT_FALSE(player.Init());
        EXPECT_TRUE(log.HasLine("error", "SDL_OpenAudioDeviceStream error: "));
        EXPECT_EQ(player.GetStream(), nullptr);
    }
}

} // namespace
