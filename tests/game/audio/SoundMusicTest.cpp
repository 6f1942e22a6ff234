// The front end's start-up and frame step, and the music: the start words, the remaps, the songs
// that keep running, the mute sets and the arena's battle music.

#include "FrontEndFixture.h"

#include "game/audio/Sound.h"
#include "game/audio/AudioThread.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundVoices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KorvaneTest {
namespace {

// The tests drive the sound front end and compare the command words it queues. Take hands over
// what was queued since the last Take, so a Take whose result is dropped marks where an assertion
// starts from a fresh queue. The constructor fixes the music volume and the song volume table, and
// StartWords works out from the same numbers the two words a song start must queue, so the two
// have to be changed together.
class SoundMusicTest : public FrontEndFixture {
  protected:
    SoundMusicTest() {
        PutBeFloat(gSoundMusicVolume, 0.5f);
        // Song s gets s + 10, so a start of the wrong song also shows in the volume word. The
        // highest song started here is 97, which gives 107: bit 7, the mark of an override entry,
        // stays clear.
        for (int s = 0; s < SOUND_SONG_COUNT; ++s) {
            gSoundSongVolumes[s] = static_cast<std::uint8_t>(s + 10);
        }
    }
    // The sequence number, song + 39, sits in bits 8-15. Song 12 at music volume 0.5 gives
    // 0x82003300 and 22 / 127 * 0.5, about 0.087.
    static std::vector<Q> StartWords(int song, float volume) {
        return {Q::S32(0x82000000u | static_cast<std::uint32_t>(song + 39) << 8, 0),
                Q::F32(0x41000000u, static_cast<float>(song + 10) / 127.0f * volume)};
    }
};

TEST_F(SoundMusicTest, ASongStartsItsSequenceAtItsVolumeTimesTheMusicVolume) {
    Sound_PlayMusic(12);
    EXPECT_EQ(Take(), StartWords(12, 0.5f));

    // 0x83 is bit 7 plus 3, so the volume comes from override entry 3: 100 / 127 * 0.5, about
    // 0.39.
    gSoundSongVolumes[20] = 0x83;
    gSoundSongVolumeOverrides[3] = 100;
    Sound_PlayMusic(20);
    const auto words = Take();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(words[1].AsF32(), 100.0f / 127.0f * 0.5f) << "bit 7 names an override entry";

    Sound_PlayMusic(300);
    Sound_PlayMusic(105);
    EXPECT_TRUE(Take().empty()) << "song 300 and songs past 104 are ignored";
}

TEST_F(SoundMusicTest, RemapsCarryTheirTempoChange) {
    struct Case {
        int request;
        int song;
        int tempo;
    };
    // Request 100 starts song 34 with 34's own volume, 44 / 127 * 0.5, and then sends tempo 17.
    // Request 70 keeps its number and still gets a tempo word.
    for (const Case c : {Case{100, 34, 17}, Case{101, 54, 40}, Case{70, 70, 4}}) {
        Sound_PlayMusic(c.request);
        auto expected = StartWords(c.song, 0.5f);
        expected.push_back(Q::S32(0x49000000u, c.tempo));
        EXPECT_EQ(Take(), expected) << c.request;
    }
}

TEST_F(SoundMusicTest, RunningSongs76_7And62AreNotRestarted) {
    // Request 104 becomes song 76 and queues its tempo twice. With 76 running, the next request
    // must leave out both start words, or the song would begin again.
    Sound_PlayMusic(104);
    auto expected = StartWords(76, 0.5f);
    expected.push_back(Q::S32(0x49000000u, 20));
    expected.push_back(Q::S32(0x49000000u, 20));
    EXPECT_EQ(Take(), expected);
    Sound_PlayMusic(76);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x49000000u, 0)})) << "only the tempo change, 0 without one";

    // The flags follow the two start words, so index 2 is channel 0 and, with 5-7 skipped, index 7
    // is channel 8; the channel number sits in bits 8-15.
    Sound_PlayMusic(62);
    auto first = Take();
    ASSERT_EQ(first.size(), 2u + 13u) << "start, then the mute flags of 13 channels";
    EXPECT_EQ(first[2], Q::S8(0x08000000u, 0));
    EXPECT_EQ(first[7], Q::S8(0x08000800u, 1)) << "channels 5-7 are skipped";
    // Request 102 is song 62 with the other mute set. Without start words the flags move up two
    // places, and channels 0 and 8 swap their values.
    Sound_PlayMusic(102);
    const auto second = Take();
    ASSERT_EQ(second.size(), 13u) << "62 keeps running: its second mute set only";
    EXPECT_EQ(second[0], Q::S8(0x08000000u, 1));
    EXPECT_EQ(second[5], Q::S8(0x08000800u, 0));

    Sound_PlayMusic(103);
    const auto song7 = Take();
    ASSERT_EQ(song7.size(), 2u + 13u) << "another song: 7 starts with its second set";
    EXPECT_EQ(song7[0], StartWords(7, 0.5f)[0]);
    EXPECT_EQ(song7.back(), Q::S8(0x08000D00u, 0));
    // Both songs' words come back in one Take. Were 62 still marked as running, its two start
    // words would be missing.
    Sound_PlayMusic(12);
    Sound_PlayMusic(62);
    EXPECT_EQ(Take().size(), 2u + 2u + 13u) << "starting any other song cleared the flags";
}

// The result indexes gSoundBattleMusic, as the next test shows with 4/2 at 38 and 15/0 at 128. For
// kind 10 it moves with the sub-kind, 5 to 95 and 10 to 100, while 3/10 and 3/11 share 27.
TEST_F(SoundMusicTest, TheArenaIndexFollowsItsKindAndSubKind) {
    struct Case {
        int kind;
        int sub;
        int index;
    };
    const Case cases[] = {
        {0, 3, 3},    {4, 2, 38},   {10, 5, 95},   {10, 10, 100}, {3, 10, 27},   {12, 11, 129},
        {3, 11, 27},  {11, 4, 117}, {13, 2, 121},  {12, 6, 118},  {14, 3, 127},  {15, 0, 128},
        {18, 2, 131}, {20, 5, 132}, {5, 40, 42},   {16, 1, 132},
    };
    for (const Case c : cases) {
        EXPECT_EQ(Sound_GetBattleMusicIndex(c.kind, c.sub), c.index) << c.kind << "/" << c.sub;
    }
}

TEST_F(SoundMusicTest, BattleMusicPlaysTheArenasSongAfterTheCrowd) {
    gSoundBattleMusic[38] = 45;
    gSoundBattleSoundSets[0] = 1;
    Sound_LoadScene(8, 4, 2);
    Take();
    Sound_PlayMusic(90);
    auto words = Take();
    ASSERT_GE(words.size(), 2u);
    // The crowd's words come first and their number is left open, so the song's two start words
    // are looked up from the end.
    EXPECT_EQ(words[words.size() - 2], StartWords(45, 0.5f)[0]);

    // Kind 15 arms the second half, which turns song 83 into 97.
    gSoundBattleMusic[128] = 30;
    Sound_LoadScene(8, 15, 0);
    Sound_PlayMusic(90);
    Take();
    Sound_PlayMusic(83);
    EXPECT_EQ(Take(), StartWords(97, 0.5f));

    Sound_LoadScene(8, 19, 0);
    Sound_PlayMusic(90);
    words = Take();
    EXPECT_EQ(words[words.size() - 2], StartWords(66, 0.5f)[0]);
}

TEST_F(SoundMusicTest, StopsAndFadesQueueFramesTimesThree) {
    Sound_StopMusic(5);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x83000000u, 15)}));
    // Run once by itself to record what a full event stop queues; the fade must repeat those words
    // in the same order.
    Sound_StopEventSound(0);
    const auto eventStop = Take();
    Sound_PlayAnnouncerLine(3, 5, 90);
    Sound_FadeOutAll(10);
    const auto words = Take();
    ASSERT_EQ(words.size(), eventStop.size() + 6u);
    // The line's port write, the commentary's reset stopping the crowd, then the fades.
    EXPECT_TRUE(std::equal(eventStop.begin(), eventStop.end(), words.begin() + 1));
    const std::size_t fades = eventStop.size() + 1;
    for (std::uint32_t p = 0; p < 5; ++p) {
        EXPECT_EQ(words[fades + p], Q::S32(0x83000000u | p << 16, 30));
    }
    // A line with delay 5 would start on the sixth call, so six silent calls prove that it is
    // gone.
    for (int i = 0; i < 6; ++i) {
        Sound_StartAnnouncerLines();
    }
    EXPECT_TRUE(Take().empty()) << "the pending line was cleared";
}

TEST_F(SoundMusicTest, TheFrameSetsTheCuePlayersTempoByTheAudioFramesSinceTheLast) {
    struct Case {
        int ticks;
        int tempo;
    };
    // The two words go to players 1 and 3, and they appear because the tempo differs from the one
    // sent before.
    for (const Case c : {Case{1, 225}, Case{3, 150}, Case{0, 113}}) {
        for (int i = 0; i < c.ticks; ++i) {
            Audio_FrameTick();
        }
        Sound_UpdateFrame();
        EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x47010000u, c.tempo), Q::S32(0x47030000u, c.tempo)})) << c.ticks;
    }
    // The last tempo sent was 113, so two frames send 225; the two updates after one frame ask for
    // 225 again and queue nothing.
    Audio_FrameTick();
    Audio_FrameTick();
    Sound_UpdateFrame();
    Audio_FrameTick();
    Sound_UpdateFrame();
    Audio_FrameTick();
    Sound_UpdateFrame();
    EXPECT_EQ(Take().size(), 2u) << "225 for 1 and 2 frames: sent once";
}

TEST_F(SoundMusicTest, ACryJustStartedHoldsItsPlayersTempoForThreeFrames) {
    // One audio frame first brings both players to 225. The loop below ticks no more, so the
    // wanted tempo drops to 113 and there is a change to hold back.
    Audio_FrameTick();
    Sound_UpdateFrame();
    Sound_PlayCry(5, 5, 3, 0, 0);
    Take();
    for (int frame = 0; frame < 3; ++frame) {
        Sound_UpdateFrame();
        const auto words = Take();
        if (frame == 0) {
            EXPECT_EQ(words, (std::vector<Q>{Q::S32(0x47030000u, 113)})) << "the battle-cry player at once";
        } else if (frame == 1) {
            EXPECT_TRUE(words.empty());
        } else {
            EXPECT_EQ(words, (std::vector<Q>{Q::S32(0x47010000u, 113)})) << "once the counter reached 3";
        }
    }
}

TEST_F(SoundMusicTest, TheFirstFrameStartsTheResidentSequencesOnce) {
    gSoundStartupFlag[0] = 1;
    Sound_UpdateFrame();
    const std::vector<Q> start = {Q::S32(0x82010000u, 0), Q::S32(0x82020600u, 0), Q::F32(0x41020000u, 0.648f)};
    auto words = Take();
    // More words may follow the start in the same frame, so the comparison is cut to the first
    // three.
    words.resize(3);
    EXPECT_EQ(words, start);
    Sound_UpdateFrame();
    words = Take();
    EXPECT_TRUE(words.empty() || words[0].word != 0x82010000u);
}

TEST_F(SoundMusicTest, TheTempoRampCountsUpWhileEffectsAreEnabled) {
    Sound_SetTempoRamp(4);
    Sound_AgeEffects();
    EXPECT_TRUE(Take().empty()) << "effects disabled: no aging, no ramp";
    Sound_EnableEffects();
    Take();
    std::vector<Q> changes;
    // The ramp takes 15 * 30 = 450 frames; the 50 beyond it show that the tempo does not climb
    // past 15.
    for (int frame = 0; frame < 500; ++frame) {
        Sound_AgeEffects();
        for (const Q& c : Take()) {
            changes.push_back(c);
        }
    }
    ASSERT_EQ(changes.size(), 15u) << "r = 15: one step every 30 frames for 450 frames";
    EXPECT_EQ(changes.front(), Q::S32(0x49000000u, 1));
    EXPECT_EQ(changes.back(), Q::S32(0x49000000u, 15));
}

TEST_F(SoundMusicTest, SurroundIsOutputModeFour) {
    Sound_SetOutputMode(5);
    EXPECT_TRUE(Take().empty());
    Sound_SetOutputMode(4);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0xF0000000u, 4)}));
}

} // namespace
} // namespace KorvaneTest
