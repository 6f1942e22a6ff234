// The sound scenes: which kinds reset the driver, the battle's sound set and its override, the
// reset reply that ends the load, and the sequences each kind starts.

#include "FrontEndFixture.h"

#include "game/audio/Sound.h"

#include "port/runtime/MessageQueues.h"

#include <gtest/gtest.h>

namespace KorvaneTest {
namespace {

// A scene change has three stages, and the helpers stand for them: Load queues the load and
// reports the reset it asked for, Answer plays the driver's part, and Sound_ApplyScene then starts
// the sequences. Load empties the queue, so words read after Sound_ApplyScene are those of the
// apply alone.
class SoundScenesTest : public FrontEndFixture {
  protected:
    // The profile of the reset the load asked for, -1 for none.
    static int ResetAsked(const std::vector<Q>& words) {
        // The command is the top byte of the word, and a reset carries its profile as the value.
        for (const Q& w : words) {
            if (w.word >> 24 == AUDIO_CMD_RESET) {
                return static_cast<int>(w.value);
            }
        }
        return -1;
    }
    static int Load(int scene, int kind = 0, int sub = 0) {
        Sound_LoadScene(scene, kind, sub);
        return ResetAsked(Take());
    }
    // The driver's answer to the reset.
    static void Answer(int profile) {
        // The target profile and the reply must agree, so both are set from the same number.
        // Sound_IsSceneLoaded reports 0 until this reply is in the queue.
        gSoundDriver.resetTargetProfile = static_cast<std::uint8_t>(profile);
        Port_SendMesgNoBlock(&gSoundDriver.resetReplyQueue, static_cast<std::uint64_t>(profile));
    }
};

TEST_F(SoundScenesTest, OnlyAChangeOfProfileResetsTheDriver) {
    EXPECT_EQ(Load(1), 1);
    EXPECT_EQ(Sound_IsSceneLoaded(), 0);
    Answer(1);
    EXPECT_EQ(Sound_IsSceneLoaded(), 1);
    EXPECT_EQ(Load(2), -1) << "scenes 1 and 2 share profile 1";
    EXPECT_EQ(Sound_IsSceneLoaded(), 1);
    EXPECT_EQ(Load(11), 1) << "scene 11 always resets";
    // None of these loads is answered before the next one, so the comparison is with the profile
    // asked for last, not with one the driver has confirmed.
    EXPECT_EQ(Load(4), 5);
    EXPECT_EQ(Load(6), 6);
    EXPECT_EQ(Load(12), 7);
    EXPECT_EQ(Load(30), 2);
    for (const int none : {14, 29, 31, -1}) {
        Sound_LoadScene(none, 0, 0);
        const auto words = Take();
        EXPECT_EQ(ResetAsked(words), -1) << none;
        EXPECT_EQ(words.back(), Q::S32(0x83040000u, 0)) << "the announcer player still stops";
    }
}

TEST_F(SoundScenesTest, TheLoadDropsCommandsQueuedWhileItWaits) {
    Load(1);
    // Queued after the load and before any answer. The loaded check leaves the sent and write
    // indexes equal, so the later send finds nothing of this command.
    Audio_QueueCmdS32(0x47000000u, 7);
    Sound_IsSceneLoaded();
    EXPECT_EQ(gSoundDriver.cmdQueue.sentIndex, gSoundDriver.cmdQueue.writeIndex);
    Audio_SendCmdQueue();
    Take();
}

TEST_F(SoundScenesTest, ABattleTakesItsArenasSoundSetUnlessOneWasSelected) {
    // A row takes three bytes: the profile, the scene value and a third that this test leaves
    // alone. Row 5 therefore starts at byte 15.
    std::uint8_t* rows = gSoundBattleSoundSets;
    rows[0] = 3;           // row 0: profile 3, scene value 4
    rows[1] = 4;
    rows[3 * 5] = 9;       // row 5: profile 9, scene value 2
    rows[3 * 5 + 1] = 2;
    rows[3 * 20] = 10;     // row 20: profile 10
    rows[3 * 20 + 1] = 7;
    EXPECT_EQ(Load(8, 5, 0), 9);
    EXPECT_EQ(Sound_GetSceneValue(), 2);
    EXPECT_EQ(Load(8, 0, 0), 3) << "a row that is not positive uses row 0";
    // Kind 10 with sub-kind 30 has no row, and row 0's profile 3 is already the one asked for, so
    // no reset follows.
    EXPECT_EQ(Load(8, 10, 30), -1) << "no row: row 0 again, the same profile";

    // Arena 4 points to row 20, so kind 5 now gets profile 10 and value 7 instead of row 5's 9 and
    // 2.
    gSoundArenaSoundSets[4] = 20;
    Sound_SelectBattleSoundSet(4);
    EXPECT_EQ(Load(8, 5, 0), 10);
    EXPECT_EQ(Sound_GetSceneValue(), 7);
    // Applying uses up the selection; without this call the next load would still take row 20.
    Sound_ApplyScene();
    Take();
    EXPECT_EQ(Load(8, 0, 0), 3) << "the override lasts one apply";

    gSoundArenaSoundSets[14] = 5;
    Sound_SelectBattleSoundSet(30);
    EXPECT_EQ(Load(8, 0, 0), 9) << "arena 30 and above use entry 14";
}

TEST_F(SoundScenesTest, TheArenaRowsFollowKindAndSubKind) {
    struct Case {
        int kind;
        int sub;
        int row;
    };
    // Kind 10 is split by sub-kind: 1 gives row 10, 4 row 11, 13 row 15 and 23 row 18, while 24
    // has none and gives -1.
    const Case cases[] = {{3, 0, 3},   {0, 10, 31},  {2, 40, 33},  {2, 11, 32},  {10, 1, 10}, {10, 4, 11},
                          {10, 13, 15}, {10, 23, 18}, {10, 24, -1}, {11, 0, 19},  {13, 7, 28}, {13, 8, -1},
                          {14, 0, 29},  {18, 0, 34},  {19, 0, 35},  {16, 0, -1}};
    for (const Case c : cases) {
        EXPECT_EQ(Sound_GetArenaSceneRow(c.kind, c.sub), c.row) << c.kind << "/" << c.sub;
    }
}

TEST_F(SoundScenesTest, ApplyingStartsTheScenesSequences) {
    const std::vector<Q> cue = {Q::S32(0x82010000u, 0), Q::F32(0x41010000u, 0.63f)};
    // Checks the two cue words that open an apply and returns the rest. The order of the calls
    // below matters, because what an apply starts depends on the profile and sequences left by the
    // one before.
    const auto apply = [&](int scene) {
        Load(scene);
        Sound_ApplyScene();
        auto words = Take();
        EXPECT_EQ(std::vector<Q>(words.begin(), words.begin() + 2), cue) << scene;
        return std::vector<Q>(words.begin() + 2, words.end());
    };
    EXPECT_EQ(apply(0), (std::vector<Q>{Q::S32(0x82020600u, 0), Q::F32(0x41020000u, 0.648f),
                                        Q::S32(0x82020600u, 0)}))
        << "the first apply starts sequence 6 once more";
    EXPECT_EQ(apply(2), (std::vector<Q>{Q::S32(0x82040500u, 0), Q::F32(0x41040000u, 0.63f),
                                        Q::S32(0x82020400u, 0), Q::F32(0x41020000u, 0.63f)}));
    EXPECT_EQ(apply(1), std::vector<Q>{}) << "same profile: the second effects sequence is still on";
    auto handheld = apply(6);
    ASSERT_EQ(handheld.size(), 3u);
    EXPECT_EQ(handheld[0], Q::S32(0x82030300u, 0));
    // The value of this word is the address of an instrument, which is not fixed, so the word
    // alone is compared.
    EXPECT_EQ(handheld[2].word, 0xE2000700u) << "the handheld engine's instrument";

    // Row 0 now names profile 4, and the default kind and sub-kind of the helper lead the battle
    // scene to that row.
    gSoundBattleSoundSets[0] = 4;
    const auto battle = apply(8);
    const std::vector<Q> expected = {Q::S32(0x82040200u, 0), Q::F32(0x41020000u, 1.0f), Q::S32(0x82020100u, 0),
                                     Q::F32(0x41020000u, 0.63f), Q::S32(0x82010A00u, 0), Q::S32(0x82010000u, 0),
                                     Q::F32(0x41010000u, 0.63f), Q::S32(0x82032300u, 0)};
    EXPECT_EQ(battle, expected);
}

} // namespace
} // namespace KorvaneTest
