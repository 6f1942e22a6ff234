// Mini-game 5 as the program reaches it: the mode's dispatcher runs the overlay's registry entry for
// game number 5 on the running engine with scripted controllers (demo play ended by controller 1,
// a single game left from its opening screen, a single game of four computer players played to its
// after-game menu), and the geo lists' callback addresses resolve to its callbacks.

#include "../minigame_library/MgWiringFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_05/Minigame05.h"
#include "game/fragments/minigame_library/MgRun.h"

#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace KorvaneTest {
namespace {

class Mg05Wiring : public MgWiringTest {
  protected:
    Mg05Wiring() : MgWiringTest(MG05_NAME, gMinigame05Fragment.entry) {}
    ~Mg05Wiring() override {
        std::memset(&gMg05, 0, sizeof gMg05);
    }
};

TEST_F(Mg05Wiring, DemoPlayRunsTheGameUntilControllerOneEndsItWithOutcomeThree) {
    // The next demo after index 5 is game 5.
    EXPECT_LT(PlayDemoEndedByA(5, 20, 300), 200u);
    EXPECT_EQ(gMg05.session, &gMgSession);
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], 3) << p;
    }
}

TEST_F(Mg05Wiring, BOnTheOpeningScreenLeavesASingleGameForTheFrontEnd) {
    LeaveWithB(5);
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg05.leaveDraw, 1);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
}

// A single game of four computer players from the front end, from the opening screen through
// the play and the results to the after-game menu.
TEST_F(Mg05Wiring, FourComputerPlayersPlayASingleGameThroughToTheAfterGameMenu) {
    PlayForComputers(5);
    EXPECT_EQ(gMg05.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(gMg05.mode, MG05_MODE_DONE);
    int winners = 0;
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg05.com[p], 3) << p;
        winners += gMg05.winners[p];
        EXPECT_EQ(gMg05.winners[p] != 0, gMg05.players[p].power >= gMg05.goal) << p;
    }
    EXPECT_GE(winners, 1) << "a player reached the goal";

    // The state snapshot prints the game's own values while it is the last overlay mapped, as
    // during its run; the front end was mapped after it.
    const std::uint32_t slot = mOverlays.SlotOf(MG05_NAME);
    Port_FragmentAssignSlot(slot, Port_FragmentSlotRom(slot));
    const auto list = [](const char* key, std::initializer_list<int> values) {
        std::string text = std::string("\"") + key + "\":[";
        for (const int v : values) {
            text += std::to_string(v) + ",";
        }
        text.back() = ']';
        return text;
    };
    const Mg05PlayerState* pl = gMg05.players;
    char snapshot[4096];
    const std::string text(snapshot, Snapshot_Write(snapshot, sizeof snapshot));
    for (const std::string& member :
         {"\"P_mode\":" + std::to_string(gMg05.mode) + ",\"P_tick\":" + std::to_string(gMg05.tick) +
              ",\"P_goal\":80,",
          list("P_com", {3, 3, 3, 3}),
          list("P_power", {pl[0].power, pl[1].power, pl[2].power, pl[3].power}),
          list("P_anim", {pl[0].anim, pl[1].anim, pl[2].anim, pl[3].anim})}) {
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    }
}

// The results panel learns the fonts its layouts draw with when it is set up, before the text is
// loaded: with results layouts that draw with font 16, font 16 is there while the computers play.
TEST_F(Mg05Wiring, TheTextIsLoadedWithTheResultsPanelsFonts) {
    const FontReads reads = PlayWithResultsFont(5, [] { return gMg05.mode == MG05_MODE_PLAY; });
    EXPECT_NE(gMg05.panel.textFlags & 16, 0u) << "the panel asked for it";
    EXPECT_GT(reads.playing, 0);
    EXPECT_EQ(reads.withFont, reads.playing);
    EXPECT_EQ(mChosen, 2);
}

TEST(Mg05CodeAddresses, TheGeoListsCallbackAddressesReachTheGamesCallbacks) {
    // The overlay's window at 0x86600000 is fragment slot 0x56.
    ExpectCallbacksReached({gMg05CodeAddresses, &gMg05RomStart, gMg05CallbackAddresses,
                            MG05_CODE_ADDRESSES},
                           0x56, 0x2D0000u, {0x86600900u, 0x86600200u, 0x86600300u, 0x86600100u, 0x86600500u},
                           {MgCode(&Minigame05_CameraCallback), MgCode(&Minigame05_LightCallbackA),
                            MgCode(&Minigame05_LightCallbackB), MgCode(&Minigame05_DrawFlashQuadA),
                            MgCode(&Minigame05_DrawFlashQuadB)},
                           0x86600104u);
}

} // namespace
} // namespace KorvaneTest
