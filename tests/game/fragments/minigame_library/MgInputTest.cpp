// The library screens' menu input over four injected controllers, the creature hue of cartridge and
// default creatures with the port's shiny answer, and the gradient and palette cycle.

#include "game/fragments/minigame_library/MgInput.h"

#include "game/core/Application.h"
#include "game/core/Pads.h"
#include "game/graphics/CreatureDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Feeds button states straight into gPadStates and reads them back through MgInput, which is bound
// to a session whose humans mask says which players are people. The getters also share a counter
// that stands in for a press when nobody plays. The other tests cover hues, through species tables
// and an installed application, and colour blending, which needs neither pads nor session. Pads,
// species tables, application and palette are global, so the destructor resets them all.
class MgInputTest : public ::testing::Test {
  protected:
    MgInputTest() {
        ClearPads();
        MgInput_Init(&mInput, mSession.get());
    }
    ~MgInputTest() override {
        ClearPads();
        Species_ResetDisplayTableForTests();
        // One test installs an application that lives on its stack; the pointer must not outlast
        // it.
        Game_InstallApplication(nullptr);
        std::memset(gMgColourPalette, 0, sizeof gMgColourPalette);
    }
    static void ClearPads() {
        for (PadState& pad : gPadStates) {
            pad.held = pad.pressed = pad.repeated = 0;
        }
    }
    // The same buttons go into all three fields, so one table of expectations serves held, pressed
    // and repeated alike.
    static void Press(int port, std::uint16_t buttons) {
        gPadStates[port].pressed = buttons;
        gPadStates[port].held = buttons;
        gPadStates[port].repeated = buttons;
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    MgInput mInput{};
};

TEST_F(MgInputTest, ScreensAnswerControllerOneAndTheFirstHumanAndAllButtonsAnswerEveryHuman) {
    mSession->humans = 0x06; // players 1 and 2
    struct Case {
        std::uint16_t pads[4];
        std::uint16_t first, all;
        std::uint8_t lastFirst, lastAll;
    };
    // Controller 0 counts although player 0 is no human here; player 1 is the first human. In the
    // last row GetButtons joins 0x0001 and 0x4000 and names player 1, while GetAllButtons adds
    // player 2's 0x1000 and names player 2: the highest presser wins.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0, MG_NO_PLAYER, MG_NO_PLAYER},
        {{0x8000, 0, 0, 0}, 0x8000, 0x8000, 0, 0},
        {{0, 0x4000, 0, 0}, 0x4000, 0x4000, 1, 1},
        {{0, 0, 0x1000, 0}, 0, 0x1000, MG_NO_PLAYER, 2},
        {{0, 0, 0, 0x2000}, 0, 0, MG_NO_PLAYER, MG_NO_PLAYER}, // a computer's controller
        {{0x0001, 0x4000, 0x1000, 0}, 0x4001, 0x5001, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pads[0] << " " << c.pads[1] << " " << c.pads[2] << " " << c.pads[3]);
        for (int p = 0; p < 4; ++p) {
            Press(p, c.pads[p]);
        }
        // Each getter rewrites the last player, so it is read right after the call. These two also
        // reset it to MG_NO_PLAYER when they find nothing, as the row after player 2's press
        // shows.
        for (int kind : {MG_BUTTONS_HELD, MG_BUTTONS_PRESSED, MG_BUTTONS_REPEATED}) {
            EXPECT_EQ(MgInput_GetButtons(&mInput, 60, kind), c.first) << kind;
            EXPECT_EQ(MgInput_GetLastPlayer(&mInput), c.lastFirst);
            EXPECT_EQ(MgInput_GetAllButtons(&mInput, 60, kind), c.all) << kind;
            EXPECT_EQ(MgInput_GetLastPlayer(&mInput), c.lastAll);
        }
        EXPECT_EQ(MgInput_GetButtons(&mInput, 60, 3), 0) << "no such kind";
        MgInput_TrackPresser(&mInput, 60);
        EXPECT_EQ(MgInput_GetLastPlayer(&mInput), c.lastAll);
    }
    EXPECT_EQ(mInput.idleFrames, 0) << "people play: no idle count";
    ClearPads();
    // Asking for one player by number ignores the humans mask: player 3 is a computer and is still
    // answered.
    Press(3, 0x0100);
    EXPECT_EQ(MgInput_GetPlayerButtons(&mInput, 3, MG_BUTTONS_PRESSED), 0x0100);
    EXPECT_EQ(MgInput_GetLastPlayer(&mInput), 3);
    EXPECT_EQ(MgInput_GetPlayerButtons(&mInput, 2, MG_BUTTONS_PRESSED), 0);
    EXPECT_EQ(MgInput_GetLastPlayer(&mInput), 3) << "kept when nothing is pressed";
}

TEST_F(MgInputTest, WithNobodyPlayingEveryButtonComesEveryLimitPlusOneCalls) {
    mSession->humans = 0xF0; // only bits 0..3 name players
    Press(0, 0x0020);
    Press(1, 0x8000); // nobody's controller
    int everyButton = 0;
    for (int call = 1; call <= 183; ++call) {
        const std::uint16_t b = MgInput_GetPressed(&mInput, 60);
        // The first 60 calls count up and return controller one's real buttons; the 61st returns
        // every button and starts again. 183 calls are three such rounds.
        if (call % 61 == 0) {
            EXPECT_EQ(b, 0xFFFF) << call;
            ++everyButton;
        } else {
            EXPECT_EQ(b, 0x0020) << call;
        }
    }
    EXPECT_EQ(everyButton, 3);
    // TrackPresser and the other getters run the same counter.
    mInput.idleFrames = 59;
    // From 59 this call brings the counter to the limit of 60, so the getter after it returns
    // every button and clears the count.
    MgInput_TrackPresser(&mInput, 60);
    EXPECT_EQ(MgInput_GetAllButtons(&mInput, 60, MG_BUTTONS_HELD), 0xFFFF);
    EXPECT_EQ(mInput.idleFrames, 0);
    // A limit of -1 never gives every button.
    mInput.idleFrames = 1000;
    // The count is already far above any limit used here, so this shows that -1 switches the check
    // off and leaves the counter alone.
    for (int call = 0; call < 100; ++call) {
        ASSERT_EQ(MgInput_GetHeld(&mInput, MG_IDLE_NEVER), 0x0020);
    }
    EXPECT_EQ(mInput.idleFrames, 1000);
}

std::int32_t sShinyAnswer;
const MonRecord* sShinyAsked;

// Stands in for the application's shiny check: it returns the answer the test has set and keeps
// the record it was asked about.
int32_t MgInputTestShiny(const MonRecord* record) {
    sShinyAsked = record;
    return sShinyAnswer;
}

TEST_F(MgInputTest, DefaultCreaturesTakeAThirdOfTheRangePerPlayerAndShinyOnesTheirAlternatePalette) {
    Species_SetHueBound(30, 0, 10);
    Species_SetHueBound(30, 1, 41); // (41 - 10) / 3 = 10
    // The hue is the lower bound plus 0, 2, 1 or 3 steps of 10 for players 0 to 3, shifted left by
    // 22. Player 1 gets 10 + 2 x 10 = 30.
    const std::int32_t want[4] = {10 << 22, 30 << 22, 20 << 22, 40 << 22};
    MgRosterEntry entry{};
    entry.mon.species = 30;
    for (int player = 0; player < 4; ++player) {
        EXPECT_EQ(MgPlayer_HueOf(&entry, player), want[player]) << player;
    }

    GameApplication app{};
    app.Hue_IsShiny = MgInputTestShiny;
    Game_InstallApplication(&app);
    Species_SetAltPaletteId(30, 0x1234);
    // A slot other than 0 marks a creature from the cartridge: its hue comes from its own record,
    // and the player's number no longer matters.
    entry.slot = 3;
    sShinyAnswer = 0;
    const std::int32_t ownHue = Species_ComputeHue(&entry.mon);
    EXPECT_EQ(MgPlayer_HueOf(&entry, 2), ownHue);
    sShinyAnswer = 1;
    EXPECT_EQ(MgPlayer_HueOf(&entry, 2), 0x1234);
    EXPECT_EQ(sShinyAsked, &entry.mon);
    // -1 means the species has no alternate palette, so even a shiny creature falls back to its
    // own hue.
    Species_SetAltPaletteId(30, -1);
    EXPECT_EQ(MgPlayer_HueOf(&entry, 2), ownHue) << "no alternate palette";

    // Through the session: the creature a player uses in a game, none when it has none.
    entry.slot = 0;
    // The table is indexed by player and then game, while the getters take the game first. With
    // slot 0 the hue goes by player again, and the stub still answers 1 for shiny; game 6 has no
    // creature, so both answers are 0.
    mSession->creatureUsed[3][7] = &entry;
    EXPECT_EQ(MgPlayer_GetCreatureHue(mSession.get(), 7, 3), 40 << 22);
    EXPECT_EQ(MgPlayer_IsCreatureShiny(mSession.get(), 7, 3), 1);
    EXPECT_EQ(MgPlayer_GetCreatureHue(mSession.get(), 6, 3), 0);
    EXPECT_EQ(MgPlayer_IsCreatureShiny(mSession.get(), 6, 3), 0);
    // The roster variant writes through a pointer; the -1 set before the call shows that it did.
    mSession->players[1].roster[17].mon.species = 30;
    std::int32_t hue = -1;
    MgPlayer_GetRosterHue(&hue, 17, mSession.get(), 1);
    EXPECT_EQ(hue, 30 << 22);
}

TEST_F(MgInputTest, TheGradientBlendsTowardTheNextEntryAndWrapsToTheFirst) {
    const std::uint8_t table[3][4] = {{0, 0, 0, 9}, {100, 200, 10, 9}, {255, 1, 3, 9}};
    struct Case {
        std::int32_t t;
        std::uint8_t rgb[3];
    };
    // Period 4: t 4..7 from entry 1 to 2, 8..11 from 2 back to 0.
    const Case cases[] = {
        {0, {0, 0, 0}},       {2, {50, 100, 5}},   {4, {100, 200, 10}}, {5, {139, 150, 8}},
        {10, {128, 1, 2}},    {11, {64, 0, 1}},    {12, {0, 0, 0}},     {-1, {64, 0, 1}},
    };
    // At t 5 the blend is a quarter of the way from entry 1 to entry 2: 100 + 155 / 4 = 138.75,
    // rounded to 139. t -1 counts back from the end of the 12-step round and equals t 11. Alpha
    // comes out as 255, not the table's 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        std::uint8_t out[4] = {7, 7, 7, 7};
        MgColour_Gradient(out, table, 3, c.t, 4);
        EXPECT_EQ(out[0], c.rgb[0]);
        EXPECT_EQ(out[1], c.rgb[1]);
        EXPECT_EQ(out[2], c.rgb[2]);
        EXPECT_EQ(out[3], 255);
    }

    // The palette cycle: 8 steps an entry, entry 31 back to entry 0.
    gMgColourPalette[31][0] = 80;
    gMgColourPalette[0][0] = 0;
    MgColourCycle cycle{};
    // 250 is entry 31, step 2 of 8: three quarters of 80 and a quarter of 0 make 60.
    cycle.counter = 31 * 8 + 2;
    MgColour_CyclePalette(&cycle);
    EXPECT_EQ(MgColour_Address(&cycle)[0], 60);
    EXPECT_EQ(cycle.colour[3], 255);
    // One round is 32 x 8 = 256 steps, so this counts as 252: entry 31 at step 4, halfway, which
    // gives 40.
    cycle.counter = 256 + 31 * 8 + 4;
    MgColour_CyclePalette(&cycle);
    EXPECT_EQ(cycle.colour[0], 40);
}

} // namespace
