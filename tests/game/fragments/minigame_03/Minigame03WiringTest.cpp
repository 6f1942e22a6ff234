// Mini-game 3 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 3 on the running engine with the test's table set and scripted controllers: demo
// play ended by controller 1, a single game left from its opening screen, the two single games
// every mini-game plays (a person's, played again and left, and a whole round of computers to the
// after-game menu), a series round whose winners the session records, the heap as it was
// afterwards, and an arena without a usable floor left at once; and the scene's callback addresses
// resolving to the game's callbacks.

#include "../minigame_library/MgPlayerPaths.h"
#include "Mg03PlayerPath.h"
#include "Minigame03Tables.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_03/Minigame03.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace KorvaneTest {
namespace {

INSTANTIATE_TEST_SUITE_P(Mg03, MgPlayerPaths, ::testing::Values(Mg03PlayerPath()), MgPlayerPathName);

class Mg03Wiring : public MgWiringTest {
  protected:
    Mg03Wiring() : MgWiringTest(MG03_NAME, gMinigame03Fragment.entry) {}
    // The front end chooses game 3 for four computer players once, in a single game or a series.
    void ChooseRoundOfComputers(std::uint8_t kind) { ChooseGameOfComputers(MG03_GAME, kind, 3); }

    std::unique_ptr<MgGameData> mData = Mg03PlayerPath().install(mOverlays);
};

TEST_F(Mg03Wiring, DemoPlayStartsAtTheCountdownAndControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 1 is game 3.
    EXPECT_LT(PlayDemoEndedByA(1, 40, 300), 200u);
    ExpectDemoEnded(gMg03.run);
    EXPECT_NE(gMg03.creatureObjs[0], nullptr) << "demo play starts with the creatures placed";
}

TEST_F(Mg03Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(MG03_GAME);
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg03.creatureObjs[0], nullptr) << "nobody was placed";
}

TEST_F(Mg03Wiring, ARoundOfASeriesEndsWithItsResultsAndTheSessionRecordsItsWinners) {
    ScriptedPads pads({});
    ChooseRoundOfComputers(1);
    Dispatch(0, 8000);
    Mg03PlayerPath().expectPlayedOut();
    ExpectSeriesRoundDone(gMg03.run);
    for (int i = 0; i < 4; ++i) {
        const bool won = (gMg03.players[i].flags & MG03_PLAYER_WINNER) != 0;
        EXPECT_EQ(gMgSession.entries[i].flags & 1, won ? 1 : 0) << i;
    }
}

// Without its floor every egg would fall through the arena; a mesh counting more triangles than
// the limit would be read past its table. Either way the game leaves at once.
struct Mg03BadArena {
    const char* what;
    void (*spoil)();
};

class Mg03WithoutItsFloor : public Mg03Wiring, public ::testing::WithParamInterface<Mg03BadArena> {};

TEST_P(Mg03WithoutItsFloor, TheGameLeavesAtOnceForTheFrontEnd) {
    ScriptedPads pads({});
    GetParam().spoil();
    mOverlays.Script("fragment63", {MG03_GAME, MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(gMg03.run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg03.run.game, nullptr) << "the run never started";
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

INSTANTIATE_TEST_SUITE_P(Arena, Mg03WithoutItsFloor,
                         ::testing::Values(Mg03BadArena{"NoFloor", &ClearMg03Tables},
                                           Mg03BadArena{"MoreTrianglesThanTheLimit",
                                                        [] { gMg03GroundMeshes[2].triangleCount = 4097; }}),
                         [](const ::testing::TestParamInfo<Mg03BadArena>& info) {
                             return std::string(info.param.what);
                         });

TEST(Mg03CodeAddresses, TheScenesCallbackAddressesReachTheGamesCallbacks) {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t i = 0; i < MG03_CODE_ADDRESSES; ++i) {
        // Out of order, as the overlay's code lays them out.
        addresses.push_back(0x86200100u + 0x40u * ((i * 7) % MG03_CODE_ADDRESSES));
    }
    const GameFunction empty = MgCode(&Mg03_EmptyCallback);
    // The overlay's window at 0x86200000 is fragment slot 0x52.
    ExpectCallbacksReached({gMg03CodeAddresses, &gMg03RomStart, gMg03CallbackAddresses,
                            MG03_CODE_ADDRESSES},
                           0x52, 0x2A0000u, addresses,
                           {MgCode(&Mg03_CameraCallback), MgCode(&Mg03_FacingCallbackA), MgCode(&Mg03_FacingCallbackB),
                            MgCode(&Mg03_DrawGround), MgCode(&Mg03_DrawShadow), MgCode(&Mg03_DrawMarker),
                            MgCode(&Mg03_DrawListCallback), empty, empty, empty, empty},
                           0x86200104u);
}

} // namespace
} // namespace KorvaneTest
