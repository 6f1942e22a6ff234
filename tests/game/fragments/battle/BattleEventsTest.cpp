// The battle's events: the builders on the ring, the previous and marked events, the clearing, the
// loop's pump and flush, and the hand-over between the rules' thread and the loop.

#include "BattleFixture.h"

#include "game/core/Handles.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/save/CreatureTables.h"

#include "support/GameThreadHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test starts from prepared sides and a fresh battle state, with both ring indices at 0. The
// screen elements are not set up here: what the event code asks of them is checked through the
// text lines the fixture puts in mLog.
class BattleEvents : public BattleTest {
  protected:
    BattleEvents() {
        PrepareSides();
        InitState();
        // Setting up may log lines of its own. They have to go, because some tests compare the
        // whole log and not just a filtered part of it.
        mLog.clear();
    }
    BattleEventQueue& Queue() { return gBattle.events; }
};

TEST_F(BattleEvents, EveryNextMovesOnToAClearedEventAndTheThirtiethWrapsToZero) {
    for (int i = 1; i <= 30; ++i) {
        BattleEvent_Begin(0, i);
        BattleEvent_SetMove(i);
        BattleEvent_Next();
        // Event i is written to slot i - 1, so the write index reads 1 to 29 and then 30 % 30 = 0.
        EXPECT_EQ(Queue().writeIndex, i % 30);
    }
    // Slot 0 held kind 1 from the first pass. Reading 0 now shows that Next clears the slot it
    // arrives at, while the slot just left, 29, keeps its move 30.
    EXPECT_EQ(Queue().ring[0].kind, 0) << "the new event starts empty";
    EXPECT_EQ(Queue().ring[29].move, 30);
    EXPECT_EQ(Lines(mLog, "tag").back(), "tag 0 0 0") << "its slot's tags are cleared";
}

TEST_F(BattleEvents, BeginFillsTheHeaderAndBothSnapshotsAndRemembersTheColours) {
    // Only side 0's battler gets the special flags, species and hue, and only side 1's active
    // member gets a status, so a snapshot filled from the wrong side would show up below.
    Battler& b = *gBattle.battlers[0];
    b.flagsC = 0x10;
    b.flagsB = 0x60;
    b.evasionRaise = 1;
    b.displaySpecies = 77;
    b.hue = 0x12340000u;
    mSetup->weather = 2;
    gBattle.active[1]->status = 0x08;
    BattleEvent_Begin(1, 42);
    const BattleEvent& e = *BattleEvent_Current();
    EXPECT_EQ(e.side, 1);
    EXPECT_EQ(e.kind, 42);
    EXPECT_EQ(e.isNew, 1);
    EXPECT_EQ(BattleEvent_GetKind(), 42);
    // Weather 2 appears as 0x20 beside the battler's own flags. Side 1's battler has none of those
    // set, so its snapshot holds 0x20 alone.
    EXPECT_EQ(e.snapshots[0].displayFlags, BATTLE_SHOW_PLACEHOLDER | BATTLE_SHOW_AIRBORNE | BATTLE_SHOW_UNDERGROUND |
                                               BATTLE_SHOW_EVASION | 0x20);
    EXPECT_EQ(e.snapshots[1].displayFlags, 0x20) << "the weather shows on both sides";
    EXPECT_EQ(e.snapshots[0].displaySpecies, 77);
    EXPECT_EQ(e.snapshots[0].hue, 0x12340000u);
    EXPECT_EQ(e.snapshots[1].status, 0x08);
    EXPECT_EQ(e.snapshots[1].hp, 100);
    // The whole log is compared: one colour entry for each side, both for ring slot 0. Side 0's
    // entry names species 1 although its displaySpecies is 77, so the colours do not follow the
    // displayed species.
    EXPECT_EQ(mLog, (std::vector<std::string>{"hue 0 side 0 species 1", "hue 0 side 1 species 11"}));
}

// The hit points a snapshot shows are those before the change its event still plays.
TEST_F(BattleEvents, ASnapshotShowsTheHitPointsBeforeTheEventsChange) {
    gBattle.active[0]->hp = 70;
    // The change must be set before Begin, because Begin takes the snapshot and reads the change
    // already in the current event: 70 - (-30) = 100. Begin also leaves that change in place.
    BattleEvent_SetChange(0, 0, -30, BATTLE_CHANGE_HP);
    BattleEvent_Begin(0, 1);
    EXPECT_EQ(BattleEvent_Current()->snapshots[0].hp, 100);
    // For a send-out the amount is a roster index, not hit points. Taken as a change of hit
    // points, the 2 would give 70 - 2 = 68.
    BattleEvent_SetChange(0, 0, 2, BATTLE_CHANGE_SEND_OUT);
    BattleEvent_Begin(0, 1);
    EXPECT_EQ(BattleEvent_Current()->snapshots[0].hp, 70) << "a send-out is no change of hit points";
}

TEST_F(BattleEvents, AMessageIsAddedWhileThereAreFewerThanThreeAndTheLinesStayWithinThree) {
    // Texts are keyed by bank and id, and messages come from bank 16. Id 2 is the one with a line
    // break, so it counts as two lines against the limit.
    mTexts[{16, 1}] = "One";
    mTexts[{16, 2}] = "Two\nlines";
    mTexts[{16, 3}] = "x";
    mTexts[{16, 4}] = "y";
    struct Case {
        std::vector<std::int32_t> added;
        std::vector<std::uint16_t> kept;
        std::uint8_t lines;
    };
    const Case cases[] = {
        {{1, 3, 4, 1}, {1, 3, 4}, 3}, // a fourth is ignored
        {{2, 2}, {2}, 2},             // the second would make four lines
        {{2, 3, 4}, {2, 3}, 3},
        {{1}, {1}, 1},
    };
    for (const Case& c : cases) {
        // Moving on first gives each case a cleared event; otherwise the messages and lines of the
        // case before would count towards the limits.
        BattleEvent_Next();
        for (const std::int32_t id : c.added) {
            BattleEvent_AddMessage(id);
        }
        const BattleEvent& e = *BattleEvent_Current();
        ASSERT_EQ(e.messageCount, c.kept.size());
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(e.messageIds[i], c.kept[i]);
            EXPECT_EQ(std::string(e.messages[i]), (mTexts[{16, c.kept[i]}]));
        }
        for (std::size_t i = c.kept.size(); i < 3; ++i) {
            EXPECT_EQ(e.messages[i][0], '\0') << "a refused message leaves no text";
        }
        EXPECT_EQ(e.lineCount, c.lines);
        // The display time grows with the lines kept, not with the messages asked for: one line
        // gives 40 and three give 60. The case {2, 2} keeps two lines and gets 50.
        EXPECT_EQ(e.messageDisplayCount, 10 * c.lines + 30);
    }
}

// Frames of a change: 90 per whole bar (20 for the fast kind), at least one for any amount; a
// send-out takes the new member's values.
TEST_F(BattleEvents, AChangeTakesItsFramesFromTheAmountAndASendOutTheMembersValues) {
    struct Case {
        std::int32_t amount, type;
        std::uint16_t frames;
    };
    // With 100 maximum hit points, 50 either way takes 50 * 90 / 100 = 45 frames, or 50 * 20 / 100
    // = 10 for the fast kind. An amount of -1 works out at 0.9 and is raised to 1. A change of 0
    // hit points takes no frames, but a slide-out or flash still gets one without any amount. Type
    // 9 gets none, however large the amount.
    const Case cases[] = {{-50, BATTLE_CHANGE_HP, 45},      {50, BATTLE_CHANGE_HP_SHAKE, 45},
                          {-50, BATTLE_CHANGE_HP_FAST, 10}, {-1, BATTLE_CHANGE_HP, 1},
                          {0, BATTLE_CHANGE_HP, 0},         {0, BATTLE_CHANGE_SLIDE_OUT, 1},
                          {0, BATTLE_CHANGE_FLASH, 1},      {-100, 9, 0}};
    for (const Case& c : cases) {
        BattleEvent_SetChange(1, 5, c.amount, c.type);
        const BattleChange& change = BattleEvent_Current()->changes[1];
        EXPECT_EQ(change.framesLeft, c.frames) << c.amount << " type " << c.type;
        EXPECT_EQ(change.delay, 5);
        EXPECT_EQ(change.amount, static_cast<float>(c.amount));
    }
    MonRecord& member = mSetup->sides[1].roster[2];
    member.hp = 33;
    member.status = 0x10;
    member.dvWord = 0x1234;
    member.level = 61;
    // The amount 2 picks roster[2], whose values were made distinct above. They are copied into
    // the change, so the display can switch to the new member from the event alone.
    BattleEvent_SetChange(1, -1, 2, BATTLE_CHANGE_SEND_OUT);
    const BattleChange& change = BattleEvent_Current()->changes[1];
    EXPECT_EQ(change.framesLeft, 1);
    EXPECT_EQ(change.hp, 33);
    EXPECT_EQ(change.maxHp, 100);
    EXPECT_EQ(change.status, 0x10);
    EXPECT_EQ(change.dvWord, 0x1234);
    EXPECT_EQ(change.species, member.species);
    EXPECT_EQ(change.level, 61);
    // The name travels as a handle, which must resolve to the nickname in the roster record.
    EXPECT_EQ(Handle_Get(change.nameHandle), member.nickname);
}

TEST_F(BattleEvents, ShowMemberShowsABenchMemberAndTheMemberInPlayFromItsBattler) {
    gBattle.battlers[0]->displaySpecies = 250;
    mSetup->sides[0].roster[2].hp = 12;
    mSetup->sides[0].roster[2].status = 0x40;
    BattleEvent_ShowMember(0, 2);
    // This reference stays good for the whole test because nothing here calls Next, so the current
    // event remains the same slot.
    BattleSnapshot& snap = BattleEvent_Current()->snapshots[0];
    EXPECT_EQ(snap.displaySpecies, Mon_GetIconSpecies(&mSetup->sides[0].roster[2]));
    EXPECT_EQ(snap.hp, 12);
    EXPECT_EQ(snap.status, 0x40);
    // Member 0 is the one in play, so its species comes from the battler (250) and not from the
    // roster record, as it did for bench member 2.
    BattleEvent_ShowMember(0, 0);
    EXPECT_EQ(snap.displaySpecies, 250);
    EXPECT_EQ(snap.hp, 100);
    // The species is spoiled first, so that 250 can only reappear if ShowInPlay writes it again.
    snap.displaySpecies = 1;
    BattleEvent_ShowInPlay(0);
    EXPECT_EQ(snap.displaySpecies, 250);
}

TEST_F(BattleEvents, TheRulesAmendThePreviousAndTheMarkedEvents) {
    EXPECT_EQ(BattleEvent_Previous(), &Queue().ring[29]) << "before event 0 comes event 29";
    BattleEvent_Begin(0, 5);
    // The mark is put on slot 0. After two calls of Next the write index is 2, so the marked event
    // is still slot 0 while the previous one is slot 1.
    BattleEvent_Mark(1);
    BattleEvent_Next();
    BattleEvent_Next();
    BattleEvent_AddFlagsIn(BattleEvent_Marked(1), 0x20);
    BattleEvent_SetPairIn(BattleEvent_Previous(), 7, 8);
    BattleEvent_SetPictureKindIn(BattleEvent_Marked(1), 3);
    // The added flag and the picture kind share one byte: 0x20 | 3 = 0x23. Setting the kind must
    // therefore keep the flag that was added before it.
    EXPECT_EQ(Queue().ring[0].pictureFlags, 0x23);
    EXPECT_EQ(Queue().ring[1].pictureA, 7);
    EXPECT_EQ(Queue().ring[1].pictureB, 8);
    // Marks are numbered from 1, so 0 is out of range, and so is 4. Both give a null pointer
    // instead of reading beside the marks.
    EXPECT_EQ(BattleEvent_Marked(0), nullptr);
    EXPECT_EQ(BattleEvent_Marked(4), nullptr);
    BattleEvent_AddFlagsIn(BattleEvent_Marked(2), 0x40); // an empty mark is ignored
    BattleEvent_SetStatusIn(BattleEvent_Marked(1), 1, -1, 0x08);
    EXPECT_EQ(Queue().ring[0].statuses[1].pending, 1);
    EXPECT_EQ(Queue().ring[0].statuses[1].delay, -1);
    EXPECT_EQ(Queue().ring[0].statuses[1].status, 0x08);
    BattleEvent_BeginIn(&Queue().shown, 0, 9);
    EXPECT_EQ(Lines(mLog, "hue -1").size(), 2u) << "the shown record's own colour slot";
}

TEST_F(BattleEvents, AMessageTakesTheColourOfTheControllerCommandingTheSide) {
    gBattle.input[1].ports[0] = 1;
    gBattle.input[1].ports[1] = 3;
    // secondController selects the entry of ports: 0 takes port 1 and 1 takes port 3. The colour
    // is looked up when the message side is set, so the flag has to be right by then.
    for (const std::uint8_t second : {0, 1}) {
        gBattle.input[1].secondController = second;
        BattleEvent_SetMessageSide(1, -1);
        EXPECT_EQ(BattleEvent_Current()->messageColour, second != 0 ? 3 : 1);
        EXPECT_EQ(BattleEvent_Current()->messageSide, 1);
        EXPECT_EQ(BattleEvent_Current()->messageDelay, -1);
    }
}

TEST_F(BattleEvents, ATrainerLineComesFromItsTrainersBankWithItsFace) {
    mSetup->sides[1].trainerClass = 5;
    mTexts[{81, 12}] = "<FACE,4,2>Go!";
    mTexts[{81, 13}] = "Plain";
    BattleEvent_SetLine(1, -2, 90, 12);
    BattleEvent& e = *BattleEvent_Current();
    EXPECT_EQ(e.face, 4);
    EXPECT_EQ(e.faceVariant, 2);
    EXPECT_EQ(e.lineSide, 1);
    EXPECT_EQ(e.lineSideCopy, 1);
    EXPECT_EQ(e.lineDelay, -2);
    EXPECT_EQ(e.lineDisplayCount, 90);
    // The second line goes into the same event. Its text has no face tag, so face and variant must
    // be reset to 255, or the line would appear with face 4 of the line before.
    BattleEvent_SetLineIn(&e, 1, 0, 10, 13);
    EXPECT_EQ(std::string(e.lineText), "Plain");
    EXPECT_EQ(e.face, 255) << "no face";
    EXPECT_EQ(e.faceVariant, 255);
}

TEST_F(BattleEvents, ClearingZeroesTheRingAndStartsTheShownRecordFromTheMembersInPlay) {
    // Filling the range with a non-zero pattern first makes sure that the zeros found afterwards
    // come from the clearing. The last message of slot 29 is checked because it lies at the far
    // end of the ring.
    std::memset(&Queue(), 0xAB, BATTLE_EVENT_QUEUE_CLEARED_BYTES);
    gBattle.battlers[1]->displaySpecies = 99;
    Battle_ClearEvents();
    EXPECT_EQ(Queue().readIndex, 0);
    EXPECT_EQ(Queue().writeIndex, 0);
    EXPECT_TRUE(std::all_of(Queue().ring[29].messages[2], Queue().ring[29].messages[2] + 128,
                            [](char c) { return c == 0; }));
    EXPECT_EQ(Queue().shown.snapshots[1].displaySpecies, 99);
    // The shown record takes its species from the battler, but its hit points start at 1 and not
    // at the member's 100.
    EXPECT_EQ(Queue().shown.snapshots[0].hp, 1);
    EXPECT_EQ(Queue().shown.kind, 0);
}

TEST_F(BattleEvents, ThePumpShowsTheNextEventAndRestartsTheGreetingsAfterAFaintOrSendOut) {
    for (const std::uint16_t kind : {41, 12}) {
        BattleEvent_Begin(1, kind);
        // The move repeats the kind, so that the shown record can be matched to its event. Kind 41
        // restarts the idle cycle and kind 12 must not.
        BattleEvent_SetMove(kind);
        BattleEvent_Next();
    }
    gBattle.idleState = 7;
    gBattle.waitForLine = 1;
    Battle_PumpEvents();
    EXPECT_EQ(Queue().shown.move, 41);
    // Two events are waiting, but one pump takes just one of them.
    EXPECT_EQ(Queue().readIndex, 1);
    EXPECT_EQ(gBattle.idleState, 0);
    EXPECT_EQ(gBattle.waitForLine, 0);
    EXPECT_EQ(Lines(mLog, "s"), (std::vector<std::string>{"shown 0", "select 0"}));
    gBattle.idleState = 7;
    Battle_PumpEvents();
    EXPECT_EQ(gBattle.idleState, 7) << "kind 12 leaves the cycle";
}

TEST_F(BattleEvents, AnEmptyQueueWakesTheRulesInPhaseTwoAndEndsThePlayInPhaseSix) {
    gBattle.phase = BATTLE_PHASE_PLAY;
    Battle_PumpEvents();
    // With nothing to show, the pump posts a message to the battle's queue. In this phase that is
    // its whole answer, and the phase itself stays.
    ASSERT_EQ(gBattle.queue.validCount, 1);
    EXPECT_EQ(gBattle.queue.messages[gBattle.queue.first], BATTLE_MESSAGE_SHOWN);
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_PLAY);
    gBattle.phase = BATTLE_PHASE_FINISH;
    Battle_PumpEvents();
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_EXIT);
    EXPECT_EQ(gBattle.hudVisible, 0u);
    EXPECT_EQ(Lines(mLog, "element 29"), (std::vector<std::string>{"element 29 0 0 11 20", "element 29 0 0 4 4"}));
}

TEST_F(BattleEvents, FlushingAppliesTheShownAndEveryQueuedEventAtOnce) {
    // The record already on show still has a change waiting on its delay. The flush has to apply
    // it before the queued ones: 100 - 1 - 10 - 20 - 30 = 39.
    BattleEvent_SetChangeIn(&Queue().shown, 0, 5, -1, BATTLE_CHANGE_HP);
    Queue().shown.hold = 9;
    for (const std::int32_t amount : {-10, -20, -30}) {
        BattleEvent_Begin(0, 20);
        BattleEvent_SetChange(0, -1, amount, BATTLE_CHANGE_HP_SHAKE);
        BattleEvent_Next();
    }
    Battle_FlushEvents();
    EXPECT_EQ(gBattle.shown[0].hp, 39.0f) << "100 less every change, whatever its delay";
    EXPECT_EQ(Queue().shown.hold, 0);
    EXPECT_EQ(Queue().readIndex, Queue().writeIndex);
    // One selection is logged for each queued event, in ring order. The record that was already on
    // show is not selected again.
    EXPECT_EQ(Lines(mLog, "select"), (std::vector<std::string>{"select 0", "select 1", "select 2"}));
    EXPECT_EQ(Lines(mLog, "element"), std::vector<std::string>{}) << "no panel shakes";
}

// On a game thread: with nothing queued the rules neither block nor leave their phase.
TEST_F(BattleEvents, AWaitWithAnEmptyQueueReturnsAtOnceAndKeepsThePhase) {
    // The phase is set to a known value so that a change made by the wait would be seen at the
    // end.
    gBattle.phase = BATTLE_PHASE_COMMIT;
    GameThreadHarness harness;
    harness.AddThread(12, 25, [](GameThreadHarness& h) {
        Battle_WaitForShown();
        h.Log("returned");
    });
    harness.Run(Start(0));
    EXPECT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"returned"});
    EXPECT_EQ(gBattle.phase, BATTLE_PHASE_COMMIT);
    EXPECT_EQ(Lines(mLog, "element"), std::vector<std::string>{}) << "no panel comes back";
}

// Two turns of 40 events each, appended without a wait between them: the loop shows every event
// whole and in order within its turn, and the ring never overwrites one not yet shown.
TEST_F(BattleEvents, TheLoopSeesEveryEventWholeAndInOrderEvenPastAFullRing) {
    std::vector<std::string> shown;
    mOnTurn = [this] {
        ++mTurns;
        // Forty events exceed the 30 slots, so Next has to hold the rules' thread back until the
        // loop has shown enough of them.
        for (int e = 0; e < 40; ++e) {
            BattleEvent_Begin(e % 2, 200 + e);
            // The event's number goes into the kind, the pair and the flags, and the turn into the
            // move and the pair, through separate calls. An event shown half written, or with
            // flags left over from the slot's last use, would disagree with itself.
            BattleEvent_SetMove(mTurns);
            BattleEvent_SetPair(e, mTurns);
            BattleEvent_AddFlags(static_cast<std::uint8_t>(e));
            BattleEvent_Next();
        }
        if (mTurns == 2) {
            // The last turn waits itself, so that the rules' thread returns with nothing queued.
            Battle_WaitForShown();
            gBattle.rulesOver = 1;
        }
    };
    // Both conditions are needed: rulesOver is set while the rules' thread is still inside its
    // turn, and the loop must go on until that thread has ended.
    mLeave = [] { return gBattle.rulesOver != 0 && gBattle.rulesRunning == 0; };
    mOnShown = [&](std::int32_t) {
        const BattleEvent& e = gBattle.events.shown;
        // Kinds below 200 come from the battle itself and are recorded by kind alone; the test's
        // own events use 200 to 239.
        if (e.kind < 200) {
            shown.push_back("kind " + std::to_string(e.kind));
            return;
        }
        const bool whole = e.pictureA == e.kind - 200 && e.pictureB == e.move && e.pictureFlags == e.pictureA &&
                           e.side == e.pictureA % 2 && e.isNew == 1;
        shown.push_back((whole ? "turn " : "torn ") + std::to_string(e.move) + " event " + std::to_string(e.kind - 200));
    };
    CommandAtOnce();
    RunBattle();
    // The opening send-outs of both sides come first.
    std::vector<std::string> expected = {"kind 101", "kind 34", "kind 34"};
    for (int turn = 1; turn <= 2; ++turn) {
        expected.push_back("kind 90");
        for (int e = 0; e < 40; ++e) {
            expected.push_back("turn " + std::to_string(turn) + " event " + std::to_string(e));
        }
    }
    // Comparing the complete sequence catches lost, repeated and reordered events as well as torn
    // ones.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Lines(mLog, "loop ended").size(), 1u);
}

} // namespace
} // namespace KorvaneTest
