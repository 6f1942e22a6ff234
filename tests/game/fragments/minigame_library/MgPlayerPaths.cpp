#include "MgPlayerPaths.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/MgSession.h"

#include <algorithm>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The results panel's songs: winners, nobody.
constexpr std::int32_t kWinnersSong = 55, kNobodySong = 56;

// Written on the game thread while it runs, read once it has finished.
std::vector<std::int32_t> sPathSongs;

} // namespace

MgPlayerPaths::MgPlayerPaths()
    : MgWiringTest(GetParam().overlay, GetParam().entry), mData(GetParam().install(mOverlays)) {
    sPathSongs.clear();
    Sound_SetMusicListenerForTests([](std::int32_t song) { sPathSongs.push_back(song); });
}

MgPlayerPaths::~MgPlayerPaths() {
    Sound_SetMusicListenerForTests(nullptr);
    sPathSongs.clear();
}

int MgPlayerPaths::ResultsShown() {
    return static_cast<int>(std::count_if(sPathSongs.begin(), sPathSongs.end(), [](std::int32_t song) {
        return song == kWinnersSong || song == kNobodySong;
    }));
}

std::string MgPlayerPathName(const ::testing::TestParamInfo<MgPlayerPath>& info) {
    return info.param.name;
}

// Player 1 is a person (the session's default), the others computers. Only A chooses on the
// after-game menu, whose cursor starts on playing again when a person plays.
TEST_P(MgPlayerPaths, APersonPlaysToTheResultsPlaysAgainAndLeavesFromTheOpeningScreen) {
    const MgPlayerPath& path = GetParam();
    if (path.forPerson != nullptr) {
        path.forPerson();
    }
    const std::vector<PadFrame> frames = StartThenAAndB(path.frames, path.quiet);
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {path.game, MG_NUMBER_END});
    Dispatch(0, path.retraces);
    EXPECT_EQ(path.outcome(), MG_OUTCOME_LEFT);
    EXPECT_EQ(ResultsShown(), 1) << "one game played to its results";
    EXPECT_EQ(path.leftFrom(), MgLeftFrom::kOpeningScreen) << "played again, and left before the next game";
    EXPECT_EQ(gMgSession.humans, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}))
        << "back to the front end once";
    EXPECT_LT(pads.Reads(), frames.size()) << "before the script ran out";
    if (path.expectReplayed != nullptr) {
        path.expectReplayed();
    }
}

// Nobody presses anything: the opening screen, the results and the after-game menu go on by
// themselves, and the menu's cursor starts on leaving.
TEST_P(MgPlayerPaths, ComputersPlayToTheEndThroughTheScreensAndLeaveFromTheAfterGameMenu) {
    const MgPlayerPath& path = GetParam();
    PlayForComputers(static_cast<std::int32_t>(path.game), -1, path.retraces);
    EXPECT_EQ(path.outcome(), MG_OUTCOME_LEFT);
    EXPECT_EQ(ResultsShown(), 1);
    EXPECT_EQ(path.leftFrom(), MgLeftFrom::kAfterGameMenu);
    path.expectPlayedOut();
}

// The same game of computers reached through the real front end: nobody joins on the player entry,
// the level menu takes A and the game select's computer walks to the game, which plays to its end.
TEST_P(MgPlayerPaths, ComputersChooseTheGameOnTheFrontEndAndPlayItToTheEnd) {
    const MgPlayerPath& path = GetParam();
    PlayForComputersThroughTheScreens(static_cast<std::int32_t>(path.game), path.retraces);
    EXPECT_EQ(path.outcome(), MG_OUTCOME_LEFT);
    EXPECT_EQ(ResultsShown(), 1) << "one game played to its results";
    EXPECT_EQ(path.leftFrom(), MgLeftFrom::kAfterGameMenu);
}

} // namespace KorvaneTest
