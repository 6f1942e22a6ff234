/*
 * Feeds battle events to the announcer and compares the whole queue each one leaves, waits
 * included. A typical test starts a battle, begins some turns, drains what that queued, edits the
 * battle record and then sends the event it checks. Draining empties the queue but not what the
 * announcer remembers, and several tests depend on that: an earlier faint, send-out or stage line
 * still shapes what is said later. The intro and result tests skip the battle start and set only
 * the mode and data they need.
 */
#include "CommentaryFixture.h"

#include "game/audio/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KorvaneTest {
namespace {

using CommentaryBattleTest = CommentaryFixture;

// Each case restarts the commentary so that turns and lines of the case before it cannot carry
// over. The hit points are written after the battle has started, so the announcer has to read them
// when the phase begins. A maximum of 0 counts as 100 %, yet 10 of 0 still gives list 208 and not
// the filler, which 100 of 100 gets.
TEST_F(CommentaryBattleTest, CommandPhaseLinesFollowTheHitPoints) {
    const struct {
        const char* what;
        std::uint16_t hp0, max0, hp1, max1;
        Entries said;
    } cases[] = {
        {"both hurt, both above 70 %", 80, 100, 90, 100, {ListId(208)}},
        {"maxima of 0 count as 100 %", 10, 0, 10, 0, {ListId(208)}},
        {"both full: the filler after a wait", 100, 100, 100, 100, {W(10), ListId(60)}},
        {"both at most 19 %", 10, 100, 15, 100, {ListId(224)}},
        {"one strong, one nearly out", 100, 100, 10, 100, {ListId(216)}},
        {"a monster down on the first turn", 100, 100, 0, 100, {ListId(132)}},
    };
    for (const auto& c : cases) {
        Restart();
        StartBattle();
        BeginTurns(1);
        Mon(0).hp = c.hp0, Mon(0).maxHp = c.max0, Mon(1).hp = c.hp1, Mon(1).maxHp = c.max1;
        Drain();
        Announcer_BeginPhase(1);
        // A 15-frame wait opens the command phase, and a 600-frame wait with the marker closes it;
        // only the middle depends on the case.
        Entries expected{W(15)};
        expected.insert(expected.end(), c.said.begin(), c.said.end());
        expected.insert(expected.end(), {W(600), kMarker});
        EXPECT_EQ(Queue(), expected) << c.what;
    }
}

TEST_F(CommentaryBattleTest, AReplacementNamesTheMembersLeft) {
    StartBattle();
    BeginTurns(2);
    Mon(1).hp = 0;
    Side(0).membersAble = 2;
    Side(1).membersAble = 1;
    Announcer_OnFaint(1);
    Side(1).inPlay = 1;
    Announcer_OnSendOut(1, Mon(1, 1).species);
    // Drops the lines of the faint and the send-out themselves; what they made the announcer
    // remember still has to come out in the phase below.
    Drain();
    Announcer_BeginPhase(1);
    EXPECT_EQ(Queue(), (Entries{W(15), 8500, W(6), 8506, W(600), kMarker}));
}

TEST_F(CommentaryBattleTest, StageLinesComeOncePerBattleInArenasWithLines) {
    Announcer_SetBattleMode(3, 0, 1);
    mSetup->weather = 1;
    StartBattle();
    BeginTurns(1);
    Drain();
    Announcer_BeginPhase(1);
    EXPECT_EQ(Queue(), (Entries{W(15), W(10), ListId(44), W(200), 8542, W(10), 8543, W(600), kMarker}));
    EXPECT_EQ(Announcer_GetSetupBattleKind(), 1);
    // A second turn of the same battle: the 200-frame wait with 8542 and 8543 must not return,
    // while list 44 is said again.
    Announcer_BeginPhase(0);
    Drain();
    Announcer_BeginPhase(1);
    EXPECT_EQ(Queue(), (Entries{W(15), W(10), ListId(44), W(600), kMarker}));
}

TEST_F(CommentaryBattleTest, SendOutsNameNewMembersAndGreetReturningOnes) {
    StartBattle();
    BeginTurns(1);
    Drain();
    Side(0).inPlay = 1;
    Announcer_OnSendOut(0, Mon(0, 1).species);
    EXPECT_EQ(Queue(), (Entries{12607u + Mon(0, 1).species, W(5)}));
    Drain();
    Side(0).inPlay = 0;
    Announcer_OnSendOut(0, Mon(0).species);
    EXPECT_EQ(Queue(), (Entries{ListId(968), W(5)})) << "out before and healthy";

    Drain();
    Announcer_OnSendOut(0, 300);
    Announcer_OnSendOut(5, 1);
    EXPECT_EQ(Queue(), (Entries{ListId(968), W(5)})) << "a side above 1 is ignored";
}

TEST_F(CommentaryBattleTest, AFaintFromFullHitPointsIsRememberedForTheReplacement) {
    Mon(0).level = 70;
    StartBattle();
    BeginTurns(3);
    // This phase has to run while side 1 still has 100 of 100 hit points; the faint after it then
    // counts as one from full, and list 960 follows the replacement's name.
    Announcer_BeginPhase(1);
    Drain();
    Mon(1).hp = 0;
    Announcer_OnFaint(1);
    EXPECT_EQ(Queue(), Entries{ListId(820)}) << "the other is more than a fifth higher";
    Drain();
    Side(1).membersAble = 2;
    Side(1).inPlay = 1;
    Announcer_OnSendOut(1, Mon(1, 1).species);
    EXPECT_EQ(Queue(), (Entries{12607u + Mon(1, 1).species, W(5), ListId(960)}));
}

TEST_F(CommentaryBattleTest, WithdrawalsAndTheTenRecordedMessages) {
    StartBattle();
    BeginTurns(1);
    Drain();
    Announcer_OnWithdraw(0);
    Announcer_OnWithdraw(1);
    EXPECT_EQ(Queue(), (Entries{ListId(872), 8232}));

    Drain();
    // Nine codes of 39 and one 42 make ten, so 46 is the first one past the limit.
    for (int i = 0; i < 9; ++i) {
        Announcer_RecordMessage(39);
    }
    Announcer_RecordMessage(42);
    Announcer_RecordMessage(46);
    Announcer_OnMessageBatch(0);
    EXPECT_EQ(Queue(), Entries{8735}) << "the eleventh code replaced the tenth";
}

TEST_F(CommentaryBattleTest, TheOpeningLineFollowsTheArena) {
    // Each entry holds its own index, stored big-endian, so a queued id tells which entry was
    // read: 0x2305 is entry 5.
    for (std::uint32_t i = 0; i < ANNOUNCER_MODE_LINES; ++i) {
        PutBe16(gAnnouncerModeLines + 2 * i, static_cast<std::uint16_t>(0x2300 + i));
    }
    auto modeLine = [](std::int32_t t, std::int32_t v) {
        const std::int32_t index = Sound_GetBattleMusicIndex(t, v);
        EXPECT_LT(index, ANNOUNCER_MODE_LINES);
        // An index below 0 falls back to entry 0.
        return static_cast<std::uint32_t>(0x2300 + (index > 0 ? index : 0));
    };
    // The first and third cases differ only in the flag, which replaces the arena's own line with
    // a fixed pair. Sub-kind 11 of arena kind 2 is expected to use the entry of sub-kind 10.
    const struct {
        std::int32_t arena28, t, v;
        Entries said;
    } cases[] = {
        {1, 12, 3, {12565, W(6), 12563}}, {0, 5, 40, {12567}},           {0, 12, 3, {modeLine(12, 3)}},
        {0, 17, 11, {12566, W(6), 12564}}, {0, 16, 10, {12556, W(6), 12565}}, {0, 2, 11, {12566, W(6), modeLine(2, 10)}},
    };
    for (const auto& c : cases) {
        Drain();
        Script().arena28 = c.arena28;
        Announcer_SetBattleMode(c.t, c.v, 0);
        Announcer_SayIntro();
        EXPECT_EQ(Queue(), c.said) << "arena kind " << c.t << " sub-kind " << c.v;
        EXPECT_EQ(Script().arena28, 0) << "the flag is taken";
    }
}

// Arena kind 10 with sub-kind 7 appears twice: with one able member it gives 8360, with none it
// drops to 8358, the line that other arenas get too.
TEST_F(CommentaryBattleTest, TheResultLineFollowsTheArenaWhileSideZeroHasMembers) {
    const struct {
        std::int32_t t, v;
        std::uint8_t able;
        std::uint32_t line;
    } cases[] = {{10, 5, 1, 8358}, {10, 7, 1, 8360}, {10, 7, 0, 8358}, {3, 8, 1, 8359},
                 {14, 0, 1, 8362}, {13, 2, 1, 8360}, {19, 0, 1, 8358}};
    for (const auto& c : cases) {
        Announcer_SetBattleSetup(mSetup.get());
        Announcer_SetBattleMode(c.t, c.v, 0);
        Side(0).membersAble = c.able;
        Drain();
        Announcer_SayResult();
        EXPECT_EQ(Queue(), Entries{c.line}) << "arena kind " << c.t << " sub-kind " << c.v;
    }
}

} // namespace
} // namespace KorvaneTest
