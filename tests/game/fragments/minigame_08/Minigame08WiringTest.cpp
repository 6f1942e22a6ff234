// Mini-game 8 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 8 on the running engine over a course and scene layout of the test's own, with
// scripted controllers: a demo race run to its end, the two single games every mini-game plays (a
// person's, raced to its results, played again from the after-game menu and left from its opening
// screen, and a race of computers to its end), a person's race ended by its bound, a series race of
// computers whose results are booked in the session, and a race without its scene or speeds left at
// once; the scene's callback
// addresses resolve to the game's callbacks.

#include "../../MgSeriesScript.h"
#include "../minigame_library/MgPlayerPaths.h"
#include "Mg08PlayerPath.h"
#include "Mg08Course.h"

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

INSTANTIATE_TEST_SUITE_P(Mg08, MgPlayerPaths, ::testing::Values(Mg08PlayerPath()), MgPlayerPathName);

class Mg08Wiring : public MgWiringTest {
  protected:
    Mg08Wiring() : MgWiringTest(MG08_NAME, gMinigame08Fragment.entry) {}

    std::unique_ptr<MgGameData> mData = Mg08PlayerPath().install(mOverlays);
};

// Nobody touches controller 1: the computers race to the goal and the finish ends the demo.
TEST_F(Mg08Wiring, DemoPlayRunsTheRaceToItsEndWithOutcomeThree) {
    ScriptedPads pads(std::vector<PadFrame>(1000, Port1(0)));
    // The next demo after index 6 is game 8.
    MgSession_SetDemoIndex(6);
    Dispatch(1, kMg08Retraces);
    EXPECT_EQ(gMg08.session, &gMgSession);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(gMg08.finished, 4) << "every runner reached the goal";
    EXPECT_NE(gMg08.winner, -1);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMg08.level[n], 3) << n;
        EXPECT_NE(gMg08.runners[n].finishRank, 0) << n;
    }
    // The snapshot shows the race of the overlay while it is the last one mapped.
    const GameTables& tables = *Port_GetGameTables();
    for (std::uint32_t i = 0; i < tables.fragmentCount; ++i) {
        if (tables.fragments[i].name != nullptr && std::strcmp(tables.fragments[i].name, MG08_NAME) == 0) {
            Port_FragmentAssignSlot(0x57, tables.fragments[i].romOffset);
        }
    }
    char text[4096];
    const std::string snapshot(text, Snapshot_Write(text, sizeof text));
    EXPECT_NE(snapshot.find("\"FRAG\":\"fragment55\""), std::string::npos) << snapshot;
    const std::string race = "\"T_mode\":3,\"T_winner\":" + std::to_string(gMg08.winner) + ",\"T_time\":0";
    EXPECT_NE(snapshot.find(race), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("\"T_rank\":["), std::string::npos) << snapshot;
}

TEST_F(Mg08Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(MG08_GAME);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
}

// Nobody plays: the opening screen and the results go on by themselves, the race ends with
// outcome 2 and the session keeps who won; the leader's creature is credited with the win.
TEST_F(Mg08Wiring, ASeriesRaceOfComputersBooksItsWinnersInTheSession) {
    bool quiz = false;
    ScriptMgComputerSeries(mOverlays, MG08_GAME, 2, quiz);
    ScriptedPads pads(std::vector<PadFrame>(4000, Port1(0)));
    Dispatch(0, kMg08Retraces);
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(gMg08.finished, 4);
    int winners = 0;
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(gMgSession.entries[n].flags & 1, gMg08.runners[n].finished) << n;
        winners += gMg08.runners[n].finished;
    }
    EXPECT_EQ(gMg08.noWinner, winners == 0 ? 1 : 0);
    // The results name the winners with their own flag; no leader is marked yet, so the quiz
    // settles one, whose creature is credited with the win.
    ExpectSeriesWinCreditedTo(quiz, 2);
}

// The race's bound ends a race that nobody has finished: the results the entry set up read the
// person's buttons, A closes them, A on the after-game menu starts the race anew, and B on the
// opening screen before it leaves.
TEST_F(Mg08Wiring, ARaceEndedByItsBoundShowsItsResultsToThePersonAndStartsAgain) {
    struct BoundRestored {
        ~BoundRestored() { Mg08_SetMostRaceFramesForTests(0); }
    } restored;
    Mg08_SetMostRaceFramesForTests(30);
    ::testing::internal::CaptureStderr();
    PlayByPeople(MG08_GAME, 4000, 300, kMg08Retraces);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "the four-lane race ran 30 frames without every runner at the goal";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one race ran";
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.leaveDraw, MG_LEAVE_DRAW_OPENING);
    EXPECT_EQ(gMg08.finished, 0) << "the race started anew";
}

// The results panel learns the fonts its layouts draw with when it is set up, before the text is
// loaded: with results layouts that draw with font 16, font 16 is there while the computers race.
TEST_F(Mg08Wiring, TheTextIsLoadedWithTheResultsPanelsFonts) {
    const FontReads reads = PlayWithResultsFont(MG08_GAME, [] { return gMg08.mode == MG08_MODE_PLAY; }, kMg08Retraces);
    EXPECT_NE(gMg08.results.textFlags & 16, 0u) << "the panel asked for it";
    EXPECT_GT(reads.playing, 0);
    EXPECT_EQ(reads.withFont, reads.playing);
    EXPECT_EQ(mChosen, 2);
}

// Runners move only in their nodes' callbacks, which the layout's scene draws, and only as far as
// their speed and the course's scale take them; they finish past the course's length, the end
// distance and the goal z, which the rank correction pulls them back from. With any of those words
// missing or out of their range a race of computers would never end: the game says so in one line
// and leaves at once, and the front end comes back.
struct Mg08MissingData {
    const char* what;
    void (*spoil)(Mg08Data&);
};

class Mg08WithoutRaceData : public Mg08Wiring, public ::testing::WithParamInterface<Mg08MissingData> {};

TEST_P(Mg08WithoutRaceData, ARaceOfComputersLeavesAtOnceForTheFrontEnd) {
    GetParam().spoil(gMg08Data);
    ChooseGameOfComputers(MG08_GAME, 0, 2);
    ScriptedPads pads({});
    ::testing::internal::CaptureStderr();
    Dispatch(0, 200);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMg08.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
    EXPECT_EQ(gMg08.sceneRoot, nullptr) << "nothing was set up";
    EXPECT_EQ(mChosen, 2) << "back to the front end once";
    const std::string line =
        "[minigame] the four-lane race's scene or speeds are missing from the game data; it "
        "cannot run\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Data, Mg08WithoutRaceData,
    ::testing::Values(Mg08MissingData{"NoSceneLayout", [](Mg08Data& d) { d.layoutList = 0; }},
                      Mg08MissingData{"ALayoutThatLiftsToNothing", [](Mg08Data& d) { d.layoutList = 0x80400000u; }},
                      Mg08MissingData{"NoForwardSpeed", [](Mg08Data& d) { d.verticalSpeed = 0.0f; }},
                      Mg08MissingData{"AnInfiniteForwardSpeed", [](Mg08Data& d) { d.verticalSpeed = kInfinity; }},
                      Mg08MissingData{"ATinyForwardSpeed", [](Mg08Data& d) { d.verticalSpeed = 1e-30f; }},
                      Mg08MissingData{"AHugeForwardSpeed", [](Mg08Data& d) { d.verticalSpeed = 3e38f; }},
                      Mg08MissingData{"NoCourseScale", [](Mg08Data& d) { d.courseZScale = 0.0f; }},
                      Mg08MissingData{"AHugeCourseScale", [](Mg08Data& d) { d.courseZScale = 1e30f; }},
                      Mg08MissingData{"AGoalZThatIsNoNumber",
                                      [](Mg08Data& d) { d.goalZ = std::numeric_limits<float>::quiet_NaN(); }},
                      Mg08MissingData{"AGoalZOffTheCourse", [](Mg08Data& d) { d.goalZ = 5000.0f; }},
                      Mg08MissingData{"AnInfiniteEndDistance", [](Mg08Data& d) { d.endDistance = kInfinity; }},
                      Mg08MissingData{"AnEndDistanceOfASegment", [](Mg08Data& d) { d.endDistance = 32.0f; }},
                      Mg08MissingData{"ACourseThatReachesTheWrap", [](Mg08Data& d) { d.courseLength = 60; }},
                      Mg08MissingData{"ANegativeCourseLength", [](Mg08Data& d) { d.courseLength = -1; }},
                      Mg08MissingData{"ARankStepThatUndoesAStride", [](Mg08Data& d) { d.rankStep = 100.0f; }},
                      Mg08MissingData{"ARankTargetThatIsNoNumber",
                                      [](Mg08Data& d) { d.rankTargets[2] = std::numeric_limits<float>::quiet_NaN(); }}),
    [](const ::testing::TestParamInfo<Mg08MissingData>& info) { return std::string(info.param.what); });

TEST(Mg08CodeAddresses, TheScenesCallbackAddressesReachTheGamesCallbacks) {
    gMg08RomStart = 0x2E0000u;
    const std::uint32_t runner = 0x86701000u, arrow = 0x86701100u, icon = 0x86701200u;
    gMg08CallbackAddresses[0] = runner;
    gMg08CallbackAddresses[1] = arrow;
    gMg08CallbackAddresses[2] = icon;
    // The overlay's window at 0x86700000 is fragment slot 0x57.
    ExpectCodeAddressesReached(gMg08CodeAddresses, MG08_CODE_ADDRESSES, 0x57, gMg08RomStart,
                               {{0x8670675Cu, MgCode(&Mg08_UpdateCamera)},
                                {0x86706874u, MgCode(&Mg08_FaceCamera)},
                                {0x86700020u, MgCode(&Mg08_DrawFigure)},
                                {0x867000C8u, MgCode(&Mg08_DrawTinted)},
                                {0x8670018Cu, MgCode(&Mg08_DrawTrap)},
                                {0x86700318u, MgCode(&Mg08_DrawAnimatedSprite)},
                                {0x86700418u, MgCode(&Mg08_DrawPlayerSign)},
                                {0x86700588u, MgCode(&Mg08_DrawRankSign)},
                                {0x867006C4u, MgCode(&Mg08_DrawPlayerNumber)},
                                {0x867007B4u, MgCode(&Mg08_DrawLaneFloor)},
                                {runner, MgCode(&Mg08_UpdateRunner)},
                                {arrow, MgCode(&Mg08_FollowRunnerArrow)},
                                {icon, MgCode(&Mg08_UpdateBoardIcon)}},
                               0x86700024u);
    gMg08RomStart = 0;
    std::memset(gMg08CallbackAddresses, 0, sizeof gMg08CallbackAddresses);
}

} // namespace
} // namespace KorvaneTest
