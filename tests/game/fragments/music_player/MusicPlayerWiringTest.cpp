// The music player reached from the debug select (item 9) through state 11, driven by scripted
// controllers: song 97 started and stopped, the exit row taken, and the select's B leading to the
// main menu.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"

#include "game/core/GameFlow.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/music_player/MusicPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// These lists repeat names from the rows' test, which is possible because the unnamed namespace
// keeps them local to this source file.
std::vector<std::int32_t> sPlayed;
std::vector<std::int32_t> sStopped;
const MusicPlayerSound kSound = {[](std::int32_t song) { sPlayed.push_back(song); },
                                 [](std::int32_t frames) { sStopped.push_back(frames); }};

class MusicPlayerRun : public DebugToolRun {
  protected:
    MusicPlayerRun() : DebugToolRun(MUSIC_PLAYER_NAME, gMusicPlayerFragment.entry) {
        MusicPlayer_SetSoundForTests(&kSound);
    }
    // This run uses the global player state, unlike the rows' tests, so it is put back to its
    // initial value here. Otherwise the finished loop state and the last song would carry over
    // into a later test.
    ~MusicPlayerRun() override {
        MusicPlayer_SetSoundForTests(nullptr);
        sPlayed.clear();
        sStopped.clear();
        gMusicPlayer = MusicPlayerState{};
    }
};

TEST_F(MusicPlayerRun, ASongIsStartedAndStoppedAndTheExitRowLeaves) {
    std::vector<PadFrame> frames = Port1Presses({{0, 20}});
    // Eight presses of Down lead from the first item to the ninth. The two neutral frames after
    // each one release the button, so that the next counts as a new press instead of one long
    // hold.
    for (int i = 0; i < 8; ++i) {
        frames.push_back(Port1(PAD_BUTTON_D_DOWN));
        frames.resize(frames.size() + 2, Port1(0));
    }
    // In order: A opens the player from the select, Left wraps song 1 to 97, A starts it, B stops
    // it, Down goes to the exit row, and A leaves. The last B is read by the select again and
    // leads to the main menu, so dropping or adding a press shifts the meaning of all that follow.
    const std::vector<PadFrame> player = Port1Presses({{PAD_BUTTON_A, 25},
                                                       {PAD_BUTTON_D_LEFT, 2},
                                                       {PAD_BUTTON_A, 2},
                                                       {PAD_BUTTON_B, 2},
                                                       {PAD_BUTTON_D_DOWN, 2},
                                                       {PAD_BUTTON_A, 20},
                                                       {PAD_BUTTON_B, 20}});
    frames.insert(frames.end(), player.begin(), player.end());
    // The script has to be in place before the state runs, and it stays installed until the test's
    // end because the object lives that long.
    ScriptedPads pads(std::move(frames));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    // The state is still readable after the player has closed, as it is global and only reset by
    // the fixture's destructor.
    EXPECT_EQ(gMusicPlayer.loopState, MUSIC_PLAYER_DONE);
    EXPECT_EQ(sPlayed, std::vector<std::int32_t>{97});
    EXPECT_EQ(sStopped, std::vector<std::int32_t>{40});
}

} // namespace
} // namespace KorvaneTest
