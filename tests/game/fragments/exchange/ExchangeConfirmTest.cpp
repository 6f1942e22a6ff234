// The confirm and save screens' menus, the swap with the friendship rule, and the arrival's
// record repair and callbacks.

#include "ExchangeButtons.h"

#include "../lab_library/LabFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace ExchangeButtons;

// Takes an exchange through its last steps: the yes or no question, the swap of the two picked
// records, the save menu and the arrival. The fixture puts side 0 in port 0 with game 5 and side 1
// in port 2 with game 2, so the two sides follow different friendship rules. Menus run through the
// widget update and leave their answer in the exchange state, while the swap and the arrival
// callbacks are called directly. Input is turned off while a screen is open and must be back on
// once it has closed.
class ExchangeConfirmTest : public LabTest {
  protected:
    ExchangeConfirmTest() {
        gSystemPool = Pool_Create(0x4000, 0);
        LabLib_InitWidgets();
        gExchange = ExchangeFlow{};
        gExchange.sidePorts[0] = 0;
        gExchange.sidePorts[1] = 2;
        for (ExchangeSide& s : gExchangeSides) s = ExchangeSide{};
        gCartlinkSlots[0].gameId = 5;
        gCartlinkSlots[2].gameId = 2;
        gExchangeScene = ExchangeScene{};
        gLabInputEnabled = 1;
    }
    ~ExchangeConfirmTest() override {
        for (CartlinkSlot& s : gCartlinkSlots) s = CartlinkSlot{};
        Exchange_ResetForTests();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) LabLib_UpdateWidgets();
    }
    static void Press(std::uint16_t buttons) {
        Hold(buttons);
        LabLib_UpdateWidgets();
        Hold(0);
    }
    static std::vector<std::int32_t> Cues() {
        std::vector<std::int32_t> cues;
        for (const std::int32_t cue : TakeCues()) {
            if (cue != 4 && cue != 6) cues.push_back(cue);
        }
        return cues;
    }
    SyntheticSineTable mSines;
};

TEST_F(ExchangeConfirmTest, TheFriendshipOnArrivalFollowsFlagBit1TheEggAndTheReceivingGame) {
    struct Case {
        std::uint8_t flags;
        std::int32_t gameId;
        std::uint8_t friendship;
    };
    // 200 is kept only if the receiving game is 4 or higher and flag bit 0 (the egg) or bit 1 is
    // set; otherwise the value becomes 70. So 0x02 keeps 200 in game 4 but not in game 3, and 0x03
    // still falls to 70 in game 2.
    const Case cases[] = {{0x02, 3, 70}, {0x02, 4, 200}, {0x02, 7, 200}, {0x02, 1, 70},
                          {0x00, 5, 70}, {0x01, 5, 200}, {0x03, 5, 200}, {0x03, 2, 70}};
    for (const Case& c : cases) {
        MonRecord m{};
        m.flags = c.flags;
        m.friendship = 200;
        EXPECT_EQ(Exchange_FriendshipOnArrival(&m, c.gameId), c.friendship) << int(c.flags) << " " << c.gameId;
    }
}

TEST_F(ExchangeConfirmTest, TheSwapExchangesRecordsAndIconsAndSetsTheFriendship) {
    ExchangeSide& a = gExchangeSides[0];
    ExchangeSide& b = gExchangeSides[1];
    // Box and index differ between the sides, so a swap that used one side's position for both
    // would show.
    a.pickedBox = 0;
    a.pickedIndex = 2;
    b.pickedBox = 4;
    b.pickedIndex = 7;
    a.boxes[0].mons[2].species = 25;
    a.boxes[0].mons[2].friendship = 200;
    b.boxes[4].mons[7].species = 133;
    b.boxes[4].mons[7].flags = 0x02;
    b.boxes[4].mons[7].friendship = 150;
    a.icon[0] = 0xAA;
    b.icon[0] = 0xBB;
    Exchange_SwapPicked();
    EXPECT_EQ(a.boxes[0].mons[2].species, 133);
    EXPECT_EQ(a.boxes[0].mons[2].friendship, 150) << "bit 1 set and side 0's game id 5";
    EXPECT_EQ(b.boxes[4].mons[7].species, 25);
    // The record going to side 1 has no flags and the game there is 2, so its 200 is reset to 70.
    EXPECT_EQ(b.boxes[4].mons[7].friendship, 70);
    EXPECT_EQ(a.icon[0], 0xBB);
    EXPECT_EQ(b.icon[0], 0xAA);
}

TEST_F(ExchangeConfirmTest, TheConfirmScreenAnswersYesOnAAndNoOnB) {
    struct Case {
        std::vector<std::uint16_t> presses;
        std::int32_t cue;
        std::uint8_t result;
    };
    // B gives the same answer as moving down to no and pressing A, and down followed by up is back
    // on yes.
    for (const Case& c : {Case{{kA}, 332, 1}, Case{{kB}, 3, 0}, Case{{kDown, kA}, 3, 0}, Case{{kDown, kUp, kA}, 332, 1}}) {
        LabLib_InitWidgets();
        Exchange_OpenConfirm(0);
        EXPECT_EQ(gLabInputEnabled, 0);
        Frames(20);
        EXPECT_EQ(gExchangeScene.clip[1], 20) << "the scene kept above the question";
        TakeCues();
        for (const std::uint16_t b : c.presses) Press(b);
        Frames(20);
        const std::vector<std::int32_t> cues = Cues();
        ASSERT_FALSE(cues.empty());
        // Only the last cue counts, because moving the cursor may add others before the answer.
        EXPECT_EQ(cues.back(), c.cue);
        EXPECT_EQ(gExchange.confirmResult, c.result);
        EXPECT_EQ(gExchangeConfirm, nullptr) << "closed and freed";
        EXPECT_EQ(gLabInputEnabled, 1);
        // Closing also gives the scene back the height it gave up to the question.
        EXPECT_EQ(gExchangeScene.clip[3], 480);
    }
}

TEST_F(ExchangeConfirmTest, AScreenWithoutRoomLeavesNoEarlierAnswerStanding) {
    MemPool* const pool = gSystemPool;
    // 64 bytes are too few for the screen's record, so the allocation fails in both modes.
    gSystemPool = Pool_Create(64, 0);
    for (const int mode : {0, 1}) {
        // Answers left from an earlier screen. If opening failed without clearing them, the caller
        // would take the 1 as a yes to this exchange.
        gExchange.confirmResult = 1;
        gExchange.saveChoice = EXCHANGE_SAVE_AGAIN;
        Exchange_OpenConfirm(mode);
        EXPECT_EQ(gExchangeConfirm, nullptr) << mode;
        EXPECT_EQ(gExchange.confirmResult, 0) << mode << ": no swap unconfirmed";
        EXPECT_EQ(gExchange.saveChoice, 0) << mode;
        EXPECT_EQ(gLabInputEnabled, 1) << mode << ": no window waits";
    }
    // The fixture's pool is put back before the clean-up that runs after the test.
    gSystemPool = pool;
}

TEST_F(ExchangeConfirmTest, TheSaveScreenWaitsThenLeavingWithoutSavingWritesNothing) {
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        LabLib_InitWidgets();
        Exchange_OpenConfirm(1);
        ASSERT_NE(gExchangeConfirm, nullptr);
        // The wait is scaled to the frame rate to last equally long: 20 frames at 60 per second
        // are 20 * 50 / 60 = 16.7 at 50, rounded to 17.
        EXPECT_EQ(gExchangeConfirm->wait, fps == 60 ? 20 : 17);
        EXPECT_EQ(gExchange.confirmState, EXCHANGE_CONFIRM_WAIT);
        // Enough updates for the wait to run out and the menu window to open fully at either rate.
        Frames(40);
        EXPECT_EQ(gExchange.confirmState, EXCHANGE_CONFIRM_MENU);
        EXPECT_EQ(gLabWidgets[2].state, static_cast<std::uint32_t>(LAB_WIDGET_OPEN));
        Press(kB);
        EXPECT_EQ(gExchange.confirmState, EXCHANGE_CONFIRM_MENU) << "B does nothing here";
        // Three steps down reach the entry that leaves without saving; their cues are dropped so
        // that only the answer's remains.
        Press(kDown);
        Press(kDown);
        Press(kDown);
        TakeCues();
        Press(kA);
        EXPECT_EQ(Cues(), std::vector<std::int32_t>{20});
        EXPECT_EQ(gExchange.saveChoice, 0);
        Frames(20);
        EXPECT_EQ(gExchangeConfirm, nullptr);
    }
}

TEST_F(ExchangeConfirmTest, AnArrivalRepairsInvalidMovesAndKeepsTheSpeciesItArrivedAs) {
    ExchangeSide& b = gExchangeSides[1];
    b.pickedBox = 1;
    b.pickedIndex = 0;
    MonRecord& m = b.boxes[1].mons[0];
    m.species = 64;
    m.level = 30;
    // 165 and 255 are not valid moves and become 252, while the valid 33 and the empty slot, 0,
    // are left alone.
    const std::array<std::uint8_t, 4> moves = {33, 165, 255, 0};
    for (int i = 0; i < 4; ++i) m.moves[i] = moves[i];
    Exchange_Arrive(1);
    EXPECT_EQ(m.moves[1], 252);
    EXPECT_EQ(m.moves[2], 252);
    EXPECT_EQ(m.moves[3], 0);
    EXPECT_EQ(b.arrivedSpecies, 64);
    EXPECT_EQ(gLabInputEnabled, 0);
    // The callbacks are called by hand in the order opened, changed, closed. Input goes off with
    // the arrival itself and comes back only with the last of them.
    Exchange_ArrivalOpened();
    EXPECT_EQ(gExchangeScene.clip[0], 45);
    Exchange_ArrivalChanged();
    EXPECT_EQ(gExchangeScene.clip[2], 640);
    EXPECT_EQ(gLabPanelsShown, 1);
    Exchange_ArrivalClosed();
    EXPECT_EQ(gLabInputEnabled, 1);
}

} // namespace
} // namespace KorvaneTest
