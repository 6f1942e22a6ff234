// The exchange's main state machine over the scene: each sub-screen closes with the result the
// test writes into the shared records (the partner, a pick or none, yes or no, the save choice),
// and the state machine waits on the scene for each cue before opening the next one.

#include "ExchangeButtons.h"

#include "../lab_library/LabFixture.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/exchange/ExchangeBoxView.h"
#include "game/fragments/exchange/ExchangeChooser.h"
#include "game/fragments/exchange/ExchangeConfirm.h"
#include "game/fragments/exchange/ExchangeScene.h"
#include "game/fragments/lab_library/LabData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

using namespace ExchangeButtons;

// What each sub-screen answers as it closes.
struct Answers {
    std::uint8_t partner = 2;
    bool pick[2] = {true, true};
    bool confirm = true;
    std::uint8_t save = EXCHANGE_SAVE_AGAIN;
};

class ExchangeFlowTest : public LabTest {
  protected:
    ExchangeFlowTest() {
        gExchange = ExchangeFlow{};
        gExchange.loadedPartner = -1;
        gExchange.sidePorts[0] = 0;
        gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
        gExchange.mainState = EXCHANGE_TITLE;
        Exchange_ResetScene();
        gLabInputEnabled = 1;
        gSystemPool = Pool_Create(0x2000, 0);
        TakeCues();
    }
    // The chooser's record, opened by the flow and dropped with its windows, lies in this test's pool.
    ~ExchangeFlowTest() override { Exchange_ResetForTests(); }

    // The sub-screen just opened closes with its answer, as the real ones write it.
    void Answer(std::uint32_t openedState) {
        switch (openedState) {
        case EXCHANGE_CHOOSER_CLOSED:
            // The chooser's windows closed at once, with the partner it set.
            LabLib_InitWidgets();
            gExchangeChooser.phase = 0;
            gLabInputEnabled = 1;
            gExchange.sidePorts[1] = mAnswers.partner;
            break;
        case EXCHANGE_BOX_VIEW_CLOSED:
            // The view's windows closed at once, with the pick or none.
            Exchange_BoxViewClosed();
            LabLib_InitWidgets();
            gExchangeSides[gExchange.currentSide].picked = mAnswers.pick[gExchange.currentSide] ? 1 : 0;
            break;
        case EXCHANGE_CONFIRM_CLOSED:
            CloseConfirm();
            gExchange.confirmResult = mAnswers.confirm ? 1 : 0;
            break;
        case EXCHANGE_SAVE_CLOSED:
            CloseConfirm();
            gExchange.saveChoice = mAnswers.save;
            break;
        default: break;
        }
    }

    // The confirm or save screen's windows closed at once.
    static void CloseConfirm() {
        LabLib_InitWidgets();
        Pool_FreeSystem(gExchangeConfirm);
        gExchangeConfirm = nullptr;
        gExchange.confirmState = 0;
        gLabInputEnabled = 1;
    }

    // Frames (scene, then step) until the machine opens the chooser again or leaves; the cues it
    // waited on, in order.
    std::vector<std::uint32_t> RunToChooser() {
        std::vector<std::uint32_t> cues;
        for (int frame = 0; frame < 2000; ++frame) {
            const std::uint32_t before = gExchange.mainState;
            Exchange_UpdateScene();
            Exchange_Step();
            const std::uint32_t state = gExchange.mainState;
            if (state == EXCHANGE_AWAIT_SCENE && gLabInputEnabled == 0) {
                // An arrival's view: it closes at once.
                Exchange_ArrivalClosed();
                LabLib_InitWidgets();
            }
            if (state == EXCHANGE_AWAIT_SCENE && (cues.empty() || cues.back() != gExchange.cue)) {
                cues.push_back(gExchange.cue);
            }
            if (state != before) {
                if (state == EXCHANGE_CHOOSER_CLOSED || state == EXCHANGE_LEAVING) return cues;
                Answer(state);
            }
        }
        ADD_FAILURE() << "the flow stalled in state " << gExchange.mainState;
        return cues;
    }

    // One frame (scene, then step) with `pool` as the system pool; an arrival's view closes at
    // once. The main state after it.
    static std::uint32_t Frame(MemPool* pool) {
        MemPool* const own = gSystemPool;
        gSystemPool = pool;
        Exchange_UpdateScene();
        Exchange_Step();
        gSystemPool = own;
        if (gExchange.mainState == EXCHANGE_AWAIT_SCENE && gLabInputEnabled == 0) {
            Exchange_ArrivalClosed();
            LabLib_InitWidgets();
        }
        return gExchange.mainState;
    }

    // A from the title: the chooser opens and closes with the partner.
    void Start() {
        LabLib_InitWidgets();
        gLabInputEnabled = 1;
        gExchange.mainState = EXCHANGE_TITLE;
        Hold(kA);
        Exchange_Step();
        Hold(0);
        ASSERT_EQ(gExchange.mainState, EXCHANGE_CHOOSER_CLOSED);
        Answer(EXCHANGE_CHOOSER_CLOSED);
    }

    Answers mAnswers;
    SyntheticSineTable mSines;
};

TEST_F(ExchangeFlowTest, BAtTheTitleLeavesWithoutOpeningAnything) {
    Hold(kB);
    EXPECT_EQ(Exchange_Step(), 1) << "until the fade-out covers the screen";
    EXPECT_EQ(gExchange.mainState, EXCHANGE_LEAVING);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(gExchange.loadedPartner, -1);
}

TEST_F(ExchangeFlowTest, BackingOutOfTheChooserLeaves) {
    mAnswers.partner = EXCHANGE_NO_PORT;
    Start();
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{2});
    Exchange_Step();
    EXPECT_EQ(gExchange.mainState, EXCHANGE_LEAVING);
}

TEST_F(ExchangeFlowTest, EachWayBackToTheChooserWaitsOnItsCue) {
    struct Case {
        const char* name;
        bool pick0, pick1, confirm;
        std::vector<std::uint32_t> cues;
        std::uint8_t sideAfter;
    };
    const Case cases[] = {
        {"side 0 cancels", false, true, true, {1, 4}, 0},
        {"side 1 cancels", true, false, true, {1, 19, 8}, 0},
        {"declined", true, true, false, {1, 19, 20, 11}, 0},
        {"confirmed, then exchange again", true, true, true, {1, 19, 20, 21, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gExchange.mainState = EXCHANGE_TITLE;
        gExchange.currentSide = 0;
        Exchange_ResetScene();
        mAnswers = Answers{};
        mAnswers.pick[0] = c.pick0;
        mAnswers.pick[1] = c.pick1;
        mAnswers.confirm = c.confirm;
        Start();
        EXPECT_EQ(RunToChooser(), c.cues);
        EXPECT_EQ(gExchange.mainState, EXCHANGE_CHOOSER_CLOSED);
        EXPECT_EQ(gExchange.currentSide, c.sideAfter) << "the next pick starts with side 0";
        EXPECT_EQ(gExchangeScene.step, 0u);
        EXPECT_EQ(gExchangeCarriers[0].state, EXCHANGE_CARRIER_OFF);
        EXPECT_EQ(gExchangeCarriers[1].state, EXCHANGE_CARRIER_OFF);
    }
}

TEST_F(ExchangeFlowTest, LeavingFromTheSaveScreen) {
    mAnswers.save = 0;
    Start();
    RunToChooser();
    EXPECT_EQ(gExchange.mainState, EXCHANGE_LEAVING);
}

// The swap is made when the save screen finds no room: its opening waits for room rather than
// ending the exchange unsaved or starting another on an earlier answer.
TEST_F(ExchangeFlowTest, ASaveScreenWithoutRoomIsOpenedOnceThereIsRoom) {
    MemPool* const pool = gSystemPool;
    MemPool* const full = Pool_Create(64, 0);
    Start();
    gExchange.saveChoice = EXCHANGE_SAVE_AGAIN;
    // Frames at rest after the swap in which the save screen found no room.
    int refused = 0;
    for (int frame = 0; frame < 2000 && gExchange.mainState != EXCHANGE_SAVE_CLOSED; ++frame) {
        const std::uint32_t before = gExchange.mainState;
        const bool afterSwap = before == EXCHANGE_AWAIT_SCENE && gExchange.cue == 12;
        const std::uint32_t state = Frame(afterSwap && refused < 5 ? full : pool);
        if (afterSwap && refused < 5 && Exchange_SceneQuery(10) != 0) {
            ++refused;
            EXPECT_EQ(state, EXCHANGE_AWAIT_SCENE) << "still waiting on cue 12";
            EXPECT_EQ(gExchange.cue, 12u);
            EXPECT_EQ(gExchangeConfirm, nullptr);
        }
        if (state != before && state != EXCHANGE_SAVE_CLOSED) Answer(state);
    }
    EXPECT_EQ(refused, 5);
    ASSERT_EQ(gExchange.mainState, EXCHANGE_SAVE_CLOSED);
    EXPECT_NE(gExchangeConfirm, nullptr) << "the save screen is open";
    EXPECT_EQ(gExchange.saveChoice, 0) << "no earlier answer";
    CloseConfirm();
}

// Still no room after a second of frames: the player is asked. A tries once more (and opens the
// screen when there is room); B leaves with nothing written, the swap kept in memory only.
TEST_F(ExchangeFlowTest, ASaveScreenWithoutRoomForASecondAsksThePlayer) {
    MemPool* const pool = gSystemPool;
    MemPool* const full = Pool_Create(64, 0);
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "B" : "A");
        gExchange.mainState = EXCHANGE_TITLE;
        gExchange.currentSide = 0;
        Exchange_ResetScene();
        mAnswers = Answers{};
        Start();
        int refused = 0;
        for (int frame = 0; frame < 2000 && gExchange.mainState != EXCHANGE_SAVE_NO_ROOM; ++frame) {
            const std::uint32_t before = gExchange.mainState;
            const bool afterSwap = before == EXCHANGE_AWAIT_SCENE && gExchange.cue == 12;
            const std::uint32_t state = Frame(afterSwap ? full : pool);
            refused += afterSwap && Exchange_SceneQuery(10) != 0 ? 1 : 0;
            if (state != before && state != EXCHANGE_SAVE_NO_ROOM) Answer(state);
        }
        ASSERT_EQ(gExchange.mainState, EXCHANGE_SAVE_NO_ROOM);
        EXPECT_EQ(refused, Video_GetFramesPerSecond()) << "tried each frame for a second";
        const std::uint8_t received = Exchange_GetPickedRecord(0)->species;

        gSystemPool = full;
        TakeCues();
        for (int frame = 0; frame < 120; ++frame) Exchange_Step();
        EXPECT_EQ(gExchange.mainState, EXCHANGE_SAVE_NO_ROOM) << "waits for the player";
        Hold(kA);
        Exchange_Step();
        Hold(0);
        EXPECT_EQ(gExchange.mainState, EXCHANGE_SAVE_NO_ROOM) << "A finds no room either";
        EXPECT_EQ(gExchangeConfirm, nullptr);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{2});
        gSystemPool = pool;

        Hold(leave ? kB : kA);
        Exchange_Step();
        Hold(0);
        ASSERT_EQ(gExchange.mainState, EXCHANGE_SAVE_CLOSED);
        EXPECT_EQ(gExchange.saveChoice, 0);
        if (leave) {
            EXPECT_EQ(gExchangeConfirm, nullptr) << "nothing opens";
            Exchange_Step();
            EXPECT_EQ(gExchange.mainState, EXCHANGE_LEAVING);
            EXPECT_EQ(Exchange_GetPickedRecord(0)->species, received) << "the swap stays in memory";
        } else {
            EXPECT_NE(gExchangeConfirm, nullptr) << "the save screen is open";
            CloseConfirm();
        }
    }
}

TEST_F(ExchangeFlowTest, TheSamePartnerIsNotLoadedAgainAndAnotherReplacesItsRegion) {
    gExchange.currentSide = 1;
    gExchange.sidePorts[1] = 2;
    // Each box view closes again at once.
    const auto open = [] {
        Exchange_OpenSide();
        Exchange_BoxViewClosed();
        LabLib_InitWidgets();
    };
    const std::int32_t before = Heap_GetFreeBytes();
    open();
    const std::int32_t loaded = Heap_GetFreeBytes();
    EXPECT_LT(loaded, before) << "the partner's region pushed";
    EXPECT_EQ(gExchange.loadedPartner, 2);
    open();
    EXPECT_EQ(Heap_GetFreeBytes(), loaded) << "not loaded again";
    gExchange.sidePorts[1] = 3;
    open();
    EXPECT_EQ(gExchange.loadedPartner, 3);
    EXPECT_EQ(Heap_GetFreeBytes(), loaded) << "the old region popped before the new one";
    EXPECT_EQ(gExchangeSides[1].port, 3);
    gExchange.currentSide = 0;
    open();
    EXPECT_EQ(gExchange.loadedPartner, 3) << "side 0's cartridge is never loaded here";
    EXPECT_EQ(gExchangeSides[0].port, 0);
    Heap_PopTag(GAME_TAG('e', 'x', 'c', 'h'));
}

TEST_F(ExchangeFlowTest, ChoosingAPartnerOfTheOtherGenerationMarksTheExchangeCrossGeneration) {
    struct Case {
        std::uint8_t ownGame, partnerGame;
        std::int32_t cross;
    };
    for (const Case c : {Case{1, 5, 1}, Case{6, 2, 1}, Case{5, 7, 0}, Case{3, 4, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.ownGame) << " with " << int(c.partnerGame));
        gCartlinkSlots[0].gameId = c.ownGame;
        gCartlinkSlots[2].gameId = c.partnerGame;
        gExchange.mainState = EXCHANGE_TITLE;
        Start();
        Exchange_Step();
        EXPECT_EQ(gExchange.mainState, EXCHANGE_AWAIT_SCENE);
        EXPECT_EQ(gExchange.cue, 1u);
        EXPECT_EQ(Exchange_CrossGeneration, c.cross);
    }
    gCartlinkSlots[0] = CartlinkSlot{};
    gCartlinkSlots[2] = CartlinkSlot{};
}

TEST_F(ExchangeFlowTest, TheFadeLastsNineFramesAt60AndSevenAt50) {
    Video_SetFramesPerSecondForTests(60);
    EXPECT_EQ(Exchange_FadeFrames(), 9);
    Video_SetFramesPerSecondForTests(50);
    EXPECT_EQ(Exchange_FadeFrames(), 7);
}

TEST_F(ExchangeFlowTest, NothingStepsWhileAWindowIsOpen) {
    gLabInputEnabled = 0;
    Hold(kB);
    EXPECT_EQ(Exchange_Step(), 1);
    EXPECT_EQ(gExchange.mainState, EXCHANGE_TITLE);
}

TEST_F(ExchangeFlowTest, ThePickedRecordIsTheOneAtTheSidesPickedPlace) {
    gExchangeSides[1].pickedBox = 3;
    gExchangeSides[1].pickedIndex = 7;
    EXPECT_EQ(Exchange_GetPickedRecord(1), &gExchangeSides[1].boxes[3].mons[7]);
    gExchange.sidePorts[1] = 2;
    EXPECT_EQ(Exchange_GetSidePort(1), 2);
}

} // namespace
} // namespace KorvaneTest
