/*
 * Drives the order queue one frame at a time with button presses on a small made-up battle, and
 * checks the entry's state, its cues, its log lines and the elements it shows. The fixture points
 * the global gBattle at its own setup and pad and arms the queue; a test then presses buttons,
 * opens the command menu and feeds it. OrderQueue_Update stands for one frame, and while a menu is
 * fed OrderQueue_FeedMenu runs before it. The last test does without the fixture and steps a bare
 * QueueEntry.
 */
#include "port/enhancements/OrderQueue.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleElements.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/battle/BattleState.h"
#include "port/runtime/GameRecords.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using Port::Enhancements::OrderQueueEntryForTests;

constexpr uint16_t kA = 0x8000, kB = 0x4000, kZ = 0x2000, kL = 0x0020;
constexpr uint16_t kCUp = 0x0008, kCRight = 0x0001;

// The listener is a plain function without a context pointer, so the cues it hears are gathered at
// file level and cleared by SetUp.
std::vector<int32_t> sQueueCues;
void RecordQueueCue(int32_t cue) {
    sQueueCues.push_back(cue);
}

// Side 0 a person with three members, side 1 the computer; the turn is being shown (phase 2).
class OrderQueue : public ::testing::Test {
  public:
    // Some tests call this again for each of their cases, so it has to rebuild the whole battle
    // rather than rely on a new fixture: both structures are zeroed first, then filled.
    void SetUp() override {
        std::memset(&mSetup, 0, sizeof mSetup);
        std::memset(&gBattle, 0, sizeof gBattle);
        for (int s = 0; s < 2; ++s) {
            BattleSide& side = mSetup.sides[s];
            side.controlMode = 1;
            side.memberCount = 3;
            side.computer = s == 1 ? 1 : 0;
            for (int m = 0; m < 3; ++m) {
                side.roster[m].hp = 50;
                side.roster[m].species = static_cast<uint8_t>(m + 1);
            }
            // Two known moves with points left and members with 50 hit points make slots 0 and 1
            // legal orders; the other move slots stay zero.
            side.battler.moves[0] = 33;
            side.battler.moves[1] = 45;
            side.battler.pp[0] = side.battler.pp[1] = 10;
            // gBattle only points into this fixture's mSetup and mPad, which is why TearDown
            // zeroes it before they go away.
            gBattle.sides[s] = &side;
            gBattle.battlers[s] = &side.battler;
            gBattle.active[s] = &side.roster[0];
            gBattle.input[s].pads[0] = s == 0 ? &mPad : nullptr;
        }
        gBattle.setup = &mSetup;
        gBattle.phase = BATTLE_PHASE_PLAY;
        Sound_SetCueListenerForTests(RecordQueueCue);
        sQueueCues.clear();
        OrderQueue_Reset();
        // The first command menu arms the queue.
        gBattle.phase = BATTLE_PHASE_COMMAND;
        gBattle.input[0].requestedMenu = BATTLE_MENU_TOP;
        gBattle.input[0].menuState = BATTLE_MENU_TOP;
        OrderQueue_Update();
        gBattle.phase = BATTLE_PHASE_PLAY;
        OrderQueue_Update();
        // Drops whatever the two arming updates may have sounded, so a test compares only the cues
        // of its own presses.
        sQueueCues.clear();
    }
    void TearDown() override {
        Sound_SetCueListenerForTests(nullptr);
        std::memset(&gBattle, 0, sizeof gBattle);
        std::memset(&gBattleElementData, 0, sizeof gBattleElementData);
    }

    // The button is down for exactly one update and then released, so the next frame does not see
    // it as a second press. Press(0) is simply a frame without input.
    void Press(uint16_t buttons) {
        mPad.pressed = buttons;
        OrderQueue_Update();
        mPad.pressed = 0;
    }
    QueueEntry& Entry() { return OrderQueueEntryForTests(0); }

    // The command menu opens; then `frames` frames of feeding it, the menu phase set by `menu`.
    void OpenMenu(int requested = BATTLE_MENU_TOP) {
        gBattle.phase = BATTLE_PHASE_COMMAND;
        gBattle.input[0].requestedMenu = static_cast<uint8_t>(requested);
        gBattle.input[0].menuState = BATTLE_MENU_TOP;
        OrderQueue_Update();
    }
    // Frames add up over calls: Feed(3) followed by Feed(7) ends at frame 10 of the entering.
    void Feed(int frames) {
        for (int i = 0; i < frames; ++i) {
            OrderQueue_FeedMenu(0);
            OrderQueue_Update();
        }
    }

    // Set while the fixture is constructed, so the switch is already on when SetUp first touches
    // the queue, and still on during TearDown.
    ScopedEnv mOn{"PORT_ORDER_QUEUE", "1"};
    BattleSetup mSetup{};
    PadState mPad{};
};

// The steps form one continuous walk, each starting from the state the step before it left, so
// they can't be reordered on their own.
TEST_F(OrderQueue, ButtonsWalkThroughTheStates) {
    const struct {
        uint16_t buttons;
        int state, slot;
    } steps[] = {
        {kA, 0, -1},      // closed: A does nothing
        {kZ, 1, -1},      // Z opens
        {kA, 2, -1},      // fight
        {kCRight, 4, 1},  // C-right is the second move slot
        {kL, 2, -1},      // back to the moves
        {kL, 1, -1},      // and to the top
        {kB, 3, -1},      // switch
        {kCUp, 5, 1},     // C-up is the second member of a small side
        {kZ, 0, -1},      // Z closes from any state
    };
    for (const auto& step : steps) {
        Press(step.buttons);
        EXPECT_EQ(Entry().state, step.state) << std::hex << step.buttons;
        EXPECT_EQ(Entry().slot, step.slot) << std::hex << step.buttons;
    }
    // Nine presses give eight cues, because A on the closed queue is silent. Cue 2 goes with each
    // step forward, cue 3 with L stepping back and with Z closing.
    EXPECT_EQ(sQueueCues, (std::vector<int32_t>{2, 2, 2, 3, 3, 2, 2, 3}));
}

TEST_F(OrderQueue, OnlyAPersonAloneAgainstTheComputerGetsIt) {
    const struct {
        const char* what;
        void (*change)(BattleSetup&);
    } cases[] = {
        {"two people", [](BattleSetup& s) { s.sides[1].computer = 0; }},
        {"computer only", [](BattleSetup& s) { s.sides[0].computer = 1; }},
        {"a shared side", [](BattleSetup& s) { s.sides[0].controlMode = 2; }},
        {"a replay", [](BattleSetup& s) { s.recordMode = BATTLE_RECORD_REPLAY; }},
        {"the demonstration", [](BattleSetup&) { gBattle.demonstration = 1; }},
    };
    for (const auto& c : cases) {
        // SetUp arms the queue in a battle that qualifies, and only then is the battle changed.
        // The press that follows must therefore be refused by a check made after the arming.
        SetUp();
        c.change(mSetup);
        Press(kZ);
        EXPECT_EQ(Entry().state, 0) << c.what;
        // Starts at -1 so that the 0 expected below proves the call wrote the count even though it
        // returned nullptr.
        int32_t count = -1;
        EXPECT_EQ(OrderQueue_GetElements(&count), nullptr) << c.what;
        EXPECT_EQ(count, 0);
    }
}

TEST_F(OrderQueue, AQueuedMoveIsEnteredThroughTheMenu) {
    Press(kZ);
    Press(kA);
    Press(kCRight);
    OpenMenu();
    EXPECT_EQ(Entry().entering, 1);
    Feed(3);
    EXPECT_EQ(gBattle.input[0].menuState, BATTLE_MENU_MOVES) << "the move menu opened at frame 3";
    Feed(7);
    // The action holds the queued slot, 1 for C-right, so this also tells the second move from a
    // default of 0.
    EXPECT_EQ(mSetup.sides[0].action, 1) << "the second move picked at frame 10";
    EXPECT_EQ(gBattle.input[0].menuState, BATTLE_MENU_CHOSEN);
    EXPECT_EQ(Entry().state, 0);
}

TEST_F(OrderQueue, OrdersThatBecameImpossibleAreDropped) {
    ScopedEnv log("PORT_ORDER_QUEUE_LOG", "1");
    // The switch is read explicitly after the variable is set; each case below depends on its log
    // line to tell one kind of drop from another, since they all end in state 0.
    Port::Enhancements::ReadOrderQueueLogSwitchForTests();
    const struct {
        const char* reason;
        void (*play)(OrderQueue&);
    } cases[] = {
        {"became illegal: dropped",
         [](OrderQueue& t) {
             t.Press(kZ), t.Press(kB), t.Press(kCUp);
             t.mSetup.sides[0].inPlay = 1; // the queued member was sent in meanwhile
             // An idle frame while the turn is still being shown: the queue drops the order by
             // itself, before a menu opens.
             t.Press(0);
         }},
        {"illegal at the command menu: dropped",
         [](OrderQueue& t) {
             t.Press(kZ), t.Press(kA), t.Press(kCUp);
             // No update runs between this change and the menu opening, so the order is found
             // illegal by the check at the menu and not by the one of an ordinary frame.
             t.mSetup.sides[0].inPlay = 2; // another member is in play when the menu opens
             t.mSetup.sides[0].roster[2].hp = 50;
             t.OpenMenu();
         }},
        {"not queued at the command menu: dropped", [](OrderQueue& t) { t.Press(kZ), t.Press(kA), t.OpenMenu(); }},
        {"fainted: dropped", [](OrderQueue& t) { t.Press(kZ), t.Press(kA), t.OpenMenu(BATTLE_MENU_PARTY); }},
        {"the player opened another menu: dropped",
         [](OrderQueue& t) {
             t.Press(kZ), t.Press(kA), t.Press(kCUp), t.OpenMenu();
             gBattle.input[0].menuState = BATTLE_MENU_PARTY; // opened by hand
             t.Feed(3);
         }},
        {"the menu could not take it: dropped",
         [](OrderQueue& t) {
             // Three frames are enough for the move menu to open, so the change on the next line
             // happens between the opening at frame 3 and the pick due at frame 10.
             t.Press(kZ), t.Press(kA), t.Press(kCUp), t.OpenMenu(), t.Feed(3);
             gBattle.input[0].menuState = BATTLE_MENU_TOP; // left the move menu by hand
             t.Feed(7);
         }},
        {"Z: taken back",
         [](OrderQueue& t) {
             t.Press(kZ), t.Press(kA), t.Press(kCUp), t.OpenMenu(), t.Feed(1);
             // Set directly because Press would run an update without feeding the menu; this way
             // both calls inside Feed see the button.
             t.mPad.pressed = kZ;
             t.Feed(1);
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        // Capturing starts after SetUp, so the text searched below comes from this case's play
        // alone.
        testing::internal::CaptureStderr();
        c.play(*this);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(": ") + c.reason), std::string::npos) << c.reason << "\n" << err;
        EXPECT_EQ(Entry().state, 0) << c.reason;
        EXPECT_EQ(Entry().entering, 0) << c.reason;
    }
    Port::Enhancements::ReadOrderQueueLogSwitchForTests();
}

TEST_F(OrderQueue, AClosedQueueAtTheMenuAndAQueueWithoutTheLogSwitchPrintNothing) {
    // An earlier test in the same process may have read the switch as on, so it is read again
    // without that test's variable.
    Port::Enhancements::ReadOrderQueueLogSwitchForTests();
    testing::internal::CaptureStderr();
    // Z and A leave the move list open with nothing picked, the same position that logs "not
    // queued at the command menu" when the switch is on.
    Press(kZ);
    Press(kA);
    OpenMenu();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The queued order shows as the moves button and a 104 x 16 frame beside it that grows over the
// first stage of the fade and carries the order's glyph and name once the fade is full.
TEST_F(OrderQueue, AQueuedOrderShowsAsATaggedFrame) {
    // The position comes back in the frame's checks below as x 20 and y 30. TearDown zeroes the
    // table, so the layout does not reach another test.
    gBattleElementData.layouts[Game::Battle::kElementMovesButton][0] = {20, 30, 40, 16, {}};
    Press(kZ);
    Press(kA);
    Press(kCUp);
    int32_t count = 0;
    ScreenElement* elements = OrderQueue_GetElements(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(elements[0].type, 4);
    EXPECT_EQ(elements[1].type, 10);
    EXPECT_LT(elements[1].width, 104) << "still growing";
    EXPECT_EQ(OrderQueue_GetElementAlpha(&elements[1]), 255);
    // Ten idle updates carry the growth to its end; the elements are then asked for again to read
    // the full size.
    for (int i = 0; i < 10; ++i) {
        Press(0);
    }
    elements = OrderQueue_GetElements(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(elements[1].x, 20);
    EXPECT_EQ(elements[1].y, 30);
    EXPECT_EQ(elements[1].width, 104);
    EXPECT_EQ(elements[1].height, 16);
    EXPECT_EQ(elements[1].flags & ELEMENT_NO_CONTENTS, ELEMENT_NO_CONTENTS);
    EXPECT_EQ(OrderQueue_GetElementAlpha(&elements[0]), 255);
    // An element that is not one of the queue's own gets the neutral answers: full alpha here, and
    // below the hit points passed in, unchanged.
    ScreenElement stranger{};
    EXPECT_EQ(OrderQueue_GetElementAlpha(&stranger), 255);

    // The member in play shows the hit points the screen shows.
    gBattle.shown[0].hp = 0.4f;
    EXPECT_EQ(OrderQueue_GetMemberHp(&elements[0], 0, 50), 1);
    EXPECT_EQ(OrderQueue_GetMemberHp(&elements[0], 1, 50), 50);
    EXPECT_EQ(OrderQueue_GetMemberHp(&stranger, 0, 50), 50);
}

TEST(QueueEntry, EnteringOpensAtFrameThreeAndPicksAtFrameTen) {
    QueueEntry e{};
    QueueEntry_Clear(&e);
    // Set after the clear and before the first BeginEntering. They outlast the clearing that call
    // does on an empty entry, as the ticks further down still answer at 3 and 10.
    e.openAt = 3;
    e.pickAt = 10;
    QueueEntry_BeginEntering(&e);
    EXPECT_EQ(e.entering, 0) << "nothing queued: cleared";
    QueueEntry_Toggle(&e);
    QueueEntry_OpenSwitch(&e);
    EXPECT_EQ(QueueEntry_Pick(&e, 200), 0) << "no slot above 127";
    ASSERT_EQ(QueueEntry_Pick(&e, 4), 1);
    QueueEntry_BeginEntering(&e);
    std::vector<int32_t> ticks;
    for (int i = 0; i < 11; ++i) {
        ticks.push_back(QueueEntry_TickEntering(&e));
    }
    // The third tick answers 2, open the menu, and the tenth answers 3, pick the slot. The pick
    // also ends the entry, so the eleventh tick gives 0 and the state is back to 0.
    EXPECT_EQ(ticks, (std::vector<int32_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(e.state, 0);
}

} // namespace
