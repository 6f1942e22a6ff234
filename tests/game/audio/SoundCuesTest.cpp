// The cues: the table against the system sounds, jingles and channel writes it names, the cue
// channel's toggle and preparation, the progress rule of cue 271 and the sixth player.

#include "FrontEndFixture.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundVoices.h"

#include <gtest/gtest.h>

#include <functional>

namespace KorvaneTest {
namespace {

class SoundCuesTest : public FrontEndFixture {
  protected:
    // The words of an action from a front end whose cue sequence is ready.
    static std::vector<Q> Fresh(const std::function<void()>& action) {
        // Cue 0 makes the front end queue its five preparing words and Take drops them, so the
        // list returned holds the action's own words. The first cue after this still lands on
        // 0x06010000, which the write cases of the table rely on.
        Game::Sound::ResetFrontEndForTests();
        Sound_PlayCue(0);
        Take();
        action();
        return Take();
    }
};

TEST_F(SoundCuesTest, TheTableNamesEachCuesAction) {
    const auto system = [](int n) { return [n] { Sound_PlaySystemSound(n, 0, 0); }; };
    const auto jingle = [](int n) { return [n] { Sound_PlayJingle(n); }; };
    const auto write = [](int x) { return [x] { Audio_QueueCmdS8(0x06010000u, static_cast<std::int8_t>(x)); }; };
    const auto stop = [](int code) { return [code] { Sound_StopSystemSound(code); }; };
    const auto nothing = [] {};
    struct Case {
        int cue;
        std::function<void()> expected;
    };
    const Case cases[] = {
        {4, system(103)},   {6, system(104)},    {45, system(116)},   {64, system(76)},    {67, jingle(13)},
        {80, system(17)},   {84, system(69)},    {93, system(71)},    {105, system(20)},   {108, system(23)},
        {116, system(28)},  {131, jingle(11)},   {141, jingle(2)},    {148, jingle(6)},    {163, jingle(12)},
        {170, system(55)},  {177, system(100)},  {196, system(40)},   {206, system(94)},   {225, system(65542)},
        {278, system(115)}, {287, system(65557)}, {307, system(87)},  {325, system(65)},   {343, system(126)},
        {350, system(65555)}, {144, write(11)},  {160, write(2)},     {162, write(3)},     {8, write(8)},
        {2, write(2)},      {30, nothing},       {351, nothing},      {122, nothing},      {197, nothing},
        {285, nothing},     {101, stop(18)},     {290, stop(113)},    {51, [] {
             Sound_PlaySystemSound(1, 0, 0);
             Audio_QueueCmdS8(0x06010000u, 11);
         }},
    };
    for (const Case& c : cases) {
        // Both sides are recorded from a reset, so no case depends on the one before it. For the
        // action "nothing" the list is empty: the cue must queue no word at all.
        const auto expected = Fresh(c.expected);
        EXPECT_EQ(Fresh([&] { Sound_PlayCue(c.cue); }), expected) << "cue " << c.cue;
    }
}

TEST_F(SoundCuesTest, TheCueChannelPreparesItsSequenceAndTogglesOnANewCue) {
    Sound_PlayCue(0);
    const std::vector<Q> prepare = {Q::S32(0x82010000u, 0), Q::F32(0x41010000u, 0.63f), Q::S32(0xF8000000u, 0),
                                    Q::S32(0xF8000000u, 0), Q::S32(0xF8000000u, 0)};
    EXPECT_EQ(Take(), prepare) << "cue 0 only prepares";
    // The repeated 8 stays on 0x06010000, the 9 moves to 0x06010100, and after cue 0 the same 9
    // counts as new and moves back. Cue 0 adds no word here: five calls give four words.
    Sound_PlayCue(8);
    Sound_PlayCue(8);
    Sound_PlayCue(9);
    Sound_PlayCue(0);
    Sound_PlayCue(9);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S8(0x06010000u, 8), Q::S8(0x06010000u, 8), Q::S8(0x06010100u, 9),
                                      Q::S8(0x06010000u, 9)}))
        << "a repeat reuses the channel; a new cue (and cue 0) flips it";

    Sound_PlayCry(12, 12, 3, 0, 0);
    Take();
    Sound_PlayCue(9);
    auto words = Take();
    // The size is asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(words.size(), prepare.size() + 1) << "after a cry the cue sequence starts again";
    EXPECT_EQ(words.back(), Q::S8(0x06010000u, 9));
}

TEST_F(SoundCuesTest, Cue271PlaysWhileTheProgressByteIsAtMostTwo) {
    // Counts the tries out of five that queue either start word. The progress carries over from
    // try to try, so the count shows where the byte stood before the first one.
    const auto plays = [] {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            Sound_PlayCue(271);
            for (const Q& w : Take()) {
                n += w.word == 0x06020100u || w.word == 0x06020000u ? 1 : 0;
            }
        }
        return n;
    };
    Sound_PlayMusic(83);
    Take();
    // Three plays fit a byte that goes 0, 1, 2 and blocks the cue at 3. The single play after cue
    // 1 fits a start at 2, and none after music 12 a start above 2.
    EXPECT_EQ(plays(), 3);
    Sound_PlayCue(1);
    Take();
    EXPECT_EQ(plays(), 1);
    Sound_PlayMusic(12);
    Take();
    EXPECT_EQ(plays(), 0);
}

TEST_F(SoundCuesTest, Cue120SaysItsFirstPartOnceUntil121) {
    const auto sys42 = Fresh([] { Sound_PlaySystemSound(42, 0, 0); });
    Game::Sound::ResetFrontEndForTests();
    Sound_PlayCue(120);
    Sound_PlayCue(120);
    Sound_PlayCue(121);
    Sound_PlayCue(120);
    int firsts = 0;
    for (const Q& w : Take()) {
        // The first word of system sound 42 marks the part. Calls one and four queue it, call two
        // does not, and cue 121 arms it again in between.
        firsts += w == sys42[0] ? 1 : 0;
    }
    EXPECT_EQ(firsts, 2);
}

TEST_F(SoundCuesTest, TheSixthPlayerTakesCueNumbersWhenTheDriverHasIt) {
    // Players count from 0, so with five of them player 5 does not exist and the call must queue
    // just what Sound_PlayCue does.
    gSoundDriver.sequencePlayerCount = 5;
    const auto expected = Fresh([] { Sound_PlayCue(8); });
    EXPECT_EQ(Fresh([] { Sound_PlayCueOnPlayer5(8); }), expected);

    gSoundDriver.sequencePlayerCount = 6;
    // Both calls queue the start and the 0.63 again and use 0x06050100, so this player has neither
    // the one-time preparation nor the toggle of the cue channel.
    Sound_PlayCueOnPlayer5(140);
    Sound_PlayCueOnPlayer5(140);
    EXPECT_EQ(Take(), (std::vector<Q>{Q::S32(0x82050000u, 0), Q::F32(0x41050000u, 0.63f), Q::S8(0x06050100u, 140),
                                      Q::S32(0x82050000u, 0), Q::F32(0x41050000u, 0.63f),
                                      Q::S8(0x06050100u, 140)}))
        << "the cue itself, not its table entry";
}

} // namespace
} // namespace KorvaneTest
