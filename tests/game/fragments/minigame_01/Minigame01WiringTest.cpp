// Mini-game 1 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 1 on the running engine with scripted controllers over a synthetic table set, every
// other overlay a scripted test function and the library's session routines at their addresses: a
// demo round to its end, the two single games every mini-game plays (a person's, played again and
// left, and the computers'), a single game through its results and the after-game menu's item 2
// back to the front end, and a series game whose results end it and whose win is tallied. The
// arena's callback address resolves to its camera callback.

#include "../minigame_library/MgPlayerPaths.h"
#include "Mg01PlayerPath.h"
#include "Mg01Tables.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kDown = 0x0400;

INSTANTIATE_TEST_SUITE_P(Mg01, MgPlayerPaths, ::testing::Values(Mg01PlayerPath()), MgPlayerPathName);

class Mg01Wiring : public MgWiringTest {
  protected:
    Mg01Wiring() : MgWiringTest(MG01_NAME, gMinigame01Fragment.entry) {}
    // Start on the opening screen, then Down and A in turn (the stick and a dash in play, A closing
    // the results, Down then A taking the after-game menu's item 2).
    static std::vector<PadFrame> StartThenDownAndA() {
        std::vector<PadFrame> frames(40, Port1(0));
        frames[20] = frames[24] = Port1(kMgButtonStart);
        for (int f = 0; f < 8000; ++f) {
            frames.push_back(Port1(f % 4 == 0 ? kDown : f % 4 == 2 ? kMgButtonA : 0));
        }
        return frames;
    }

    std::unique_ptr<MgGameData> mData = Mg01PlayerPath().install(mOverlays);
};

TEST_F(Mg01Wiring, DemoPlayRunsUntilItsTimeLimitWithOutcomeThree) {
    ScriptedPads pads(std::vector<PadFrame>(2000, Port1(0)));
    // The next demo after index 11 is game 1.
    MgSession_SetDemoIndex(11);
    Dispatch(1, 4000);
    EXPECT_EQ(gMg01Scene.session, &gMgSession);
    EXPECT_EQ(Minigame01_Outcome(&gMgSession, gMg01.flags), MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg01.flags & (MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED), MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED);
    // Ten seconds of demo and its fade, no more.
    EXPECT_GT(pads.Reads(), 600u);
    EXPECT_LT(pads.Reads(), 700u);
}

TEST_F(Mg01Wiring, ASingleGameIsPlayedThroughItsResultsAndAfterGameMenuBackToTheFrontEnd) {
    ScriptedPads pads(StartThenDownAndA());
    mOverlays.Script("fragment63", {MG01_GAME, MG_NUMBER_END});
    Dispatch(0, 40000);
    Mg01PlayerPath().expectPlayedOut();
    // The after-game menu's item 2: back to the game select.
    EXPECT_EQ(gMg01.state, MG01_STATE_END_MENU);
    EXPECT_EQ(Minigame01_Outcome(&gMgSession, gMg01.flags), MG_OUTCOME_LEFT);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

TEST_F(Mg01Wiring, ASeriesGameEndsWithItsResultsAndItsWinIsTallied) {
    ScriptedPads pads(StartThenDownAndA());
    int fronts = 0;
    mOverlays.OnRun("fragment63", [&](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* s = static_cast<MgSession*>(pointer);
        if (fronts++ > 0) {
            return MG_NUMBER_END;
        }
        // As the front end's player entry and series set them: player 1's default roster.
        MgSession_LoadRosters(s, 0x1, 0);
        s->kind = 1;
        s->seriesMode = 2;
        s->game = MG01_GAME;
        return MG01_GAME;
    });
    // Without a single leader the quiz settles it: player 0 wins it.
    mOverlays.OnRun("fragment45", [](std::uint32_t, void* pointer) -> std::uint32_t {
        static_cast<QuizRequest*>(pointer)->answer = 0;
        return 0;
    });
    Dispatch(0, 40000);
    Mg01PlayerPath().expectPlayedOut();
    EXPECT_EQ(gMg01.state, MG01_STATE_RESULTS) << "a series game has no after-game menu";
    EXPECT_EQ(Minigame01_Outcome(&gMgSession, gMg01.flags), MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment45 0", "fragment63 0"}));
    // The leader's win with the creature it played (the default of position 0).
    EXPECT_EQ(gMgSession.entries[0].winsByCreature[0], 1);
    EXPECT_EQ(gMgSession.seriesMode, 2);
}

TEST(Mg01CodeAddresses, TheArenasCallbackAddressReachesTheCameraCallback) {
    // The overlay's window at 0x86000000 is fragment slot 0x50.
    ExpectCallbacksReached({gMg01CodeAddresses, &gMg01RomStart, gMg01CallbackAddresses,
                            MG01_CODE_ADDRESSES},
                           0x50, 0x2A0000u, {0x86000400u}, {MgCode(&Mg01_CameraCallback)}, 0x86000404u);
}

} // namespace
} // namespace KorvaneTest
