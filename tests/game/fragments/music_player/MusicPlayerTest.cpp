// The music player's rows over a sound driver of the test's own: the song numbers wrapping at both
// ends, A starting the song (a second replacing the first), B stopping only what plays, and the
// exit row.

#include "game/fragments/music_player/MusicPlayer.h"
#include "game/core/Pads.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// The driver's entries are lambdas without captures, so they can only record into variables at
// namespace scope. The fixture's destructor empties both lists, since these outlive a single test.
std::vector<std::int32_t> sPlayed;
std::vector<std::int32_t> sStopped;
const MusicPlayerSound kSound = {[](std::int32_t song) { sPlayed.push_back(song); },
                                 [](std::int32_t frames) { sStopped.push_back(frames); }};

class MusicPlayerRows : public ::testing::Test {
  protected:
    // The player's own global state is not used: each test drives a local one, zeroed but for the
    // song number and count, so it starts on row 0 with nothing playing.
    MusicPlayerRows() {
        MusicPlayer_SetSoundForTests(&kSound);
        mState.song = 1;
        mState.songCount = 97;
    }
    ~MusicPlayerRows() override {
        MusicPlayer_SetSoundForTests(nullptr);
        sPlayed.clear();
        sStopped.clear();
    }
    // The two button words are separate because the rows read them differently: the directions act
    // from the repeated word, A and B from the pressed one. A result of 1 means the player should
    // be left, 0 that it goes on.
    std::int32_t Press(std::uint16_t pressed, std::uint16_t repeated = 0) {
        return MusicPlayer_HandleInput(&mState, pressed, repeated);
    }

    MusicPlayerState mState{};
};

TEST_F(MusicPlayerRows, SongsWrapBetweenOneAndNinetySeven) {
    const struct {
        std::int16_t from;
        std::uint16_t button;
        std::int16_t to;
    } cases[] = {{1, PAD_BUTTON_D_LEFT, 97},
                 {97, PAD_BUTTON_D_RIGHT, 1},
                 {50, PAD_BUTTON_D_LEFT, 49},
                 {50, PAD_BUTTON_D_RIGHT, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        mState.song = c.from;
        Press(0, c.button);
        EXPECT_EQ(mState.song, c.to);
    }
    // Moving through the numbers must stay silent; only A reaches the driver's play entry.
    EXPECT_TRUE(sPlayed.empty());
}

TEST_F(MusicPlayerRows, AStartsTheSongAndBStopsOnlyWhatPlays) {
    Press(PAD_BUTTON_B);
    EXPECT_TRUE(sStopped.empty());
    Press(PAD_BUTTON_A);
    // Left from song 1 wraps to 97, so the second A asks for another song while 1 still plays. The
    // driver gets the new song with no stop in between, which is why a single stop is expected at
    // the end.
    Press(0, PAD_BUTTON_D_LEFT);
    Press(PAD_BUTTON_A);
    EXPECT_EQ(sPlayed, (std::vector<std::int32_t>{1, 97}));
    EXPECT_EQ(mState.playing, 97);
    Press(PAD_BUTTON_B);
    // 40 is the frame count handed to the driver's stop entry.
    EXPECT_EQ(sStopped, std::vector<std::int32_t>{40});
    EXPECT_EQ(mState.playing, 0);
    // The first B set playing back to 0, so this one finds nothing to stop and must not call the
    // driver again.
    Press(PAD_BUTTON_B);
    EXPECT_EQ(sStopped.size(), 1u);
}

TEST_F(MusicPlayerRows, OnlyTheExitRowsALeaves) {
    EXPECT_EQ(Press(0, PAD_BUTTON_D_DOWN), 0);
    EXPECT_EQ(mState.row, 1);
    // The song row's buttons do nothing on the exit row.
    EXPECT_EQ(Press(PAD_BUTTON_B, PAD_BUTTON_D_LEFT), 0);
    EXPECT_EQ(mState.song, 1);
    EXPECT_EQ(Press(PAD_BUTTON_A), 1);
    EXPECT_TRUE(sPlayed.empty());
    Press(0, PAD_BUTTON_D_UP);
    EXPECT_EQ(mState.row, 0);
}

// A round of 10 frames ends at frame 9. With song 5 playing, frame 9 switches animation 0 to the
// dance, while frame 4 leaves it alone; with no song, the dance likewise lasts until frame 9 and
// then falls back to 0.
TEST_F(MusicPlayerRows, TheModelDancesOnlyToMusicAndOnlyFromTheEndOfARound) {
    AnimRecord round{};
    round.frameCount = 10;
    SceneObject object{};
    ModelView view{};
    view.object = &object;
    mState.view = &view;
    const struct {
        std::int16_t playing;
        std::int32_t frame;
        std::int16_t before;
        std::int16_t after;
    } cases[] = {{5, 9, 0, MUSIC_PLAYER_DANCE},
                 {5, 4, 0, 0},
                 {0, 9, MUSIC_PLAYER_DANCE, 0},
                 {0, 4, MUSIC_PLAYER_DANCE, MUSIC_PLAYER_DANCE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "playing " << c.playing << " frame " << c.frame);
        object.animRecord = &round;
        // The animation time is 16.16 fixed point, with the whole frame in the upper half: frame 9
        // is stored as 9 << 16.
        object.animTime = c.frame << 16;
        mState.playing = c.playing;
        mState.animation = c.before;
        MusicPlayer_UpdateDance(&mState);
        EXPECT_EQ(mState.animation, c.after);
    }
}

} // namespace
} // namespace KorvaneTest
