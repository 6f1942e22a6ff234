// The script of a move: the copy into the buffer, the loop, the cursor operations the handlers
// branch with, and the random pool.

#include "MoveFixture.h"

#include "game/fragments/battle/BattlerFlags.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint8_t kEnd = MOVE_SCRIPT_END;
constexpr std::uint8_t kSection = MOVE_SCRIPT_SECTION_END;
constexpr std::int32_t kEffect = 12;
constexpr std::int32_t kMove = 33;

// What ran, as "command@position"; an action runs once, the first time its position runs.
std::vector<std::string> sRan;
// Keyed by the cursor position at which a handler is entered, not by command number.
std::map<std::int32_t, std::function<void()>> sActions;

// The cursor still stands on the running command when its handler is entered; the loop steps it by
// one after the handler returns. The log therefore shows where each command was read from.
void Record(std::int32_t command) {
    const std::int32_t position = gMoveScriptCursor;
    sRan.push_back(std::to_string(command) + "@" + std::to_string(position));
    if (auto found = sActions.find(position); found != sActions.end()) {
        const std::function<void()> action = found->second;
        // Erasing before the call lets a rewound script pass this position again without rewinding
        // forever. The function is copied out first because erasing destroys the stored one.
        sActions.erase(found);
        action();
    }
}

// Handlers take no arguments, so the command number is fixed as a template parameter, with one
// instance per registered command.
template <std::int32_t N>
void Recorder() {
    Record(N);
}

class MoveScriptTest : public MoveRulesTest {
  protected:
    // The log and the actions are statics that outlive a test, so they are emptied on both ends of
    // the fixture's life.
    MoveScriptTest() {
        sRan.clear();
        sActions.clear();
        Handler(1, Recorder<1>);
        Handler(2, Recorder<2>);
        Handler(3, Recorder<3>);
        Handler(4, Recorder<4>);
        Handler(5, Recorder<5>);
        // The highest command byte the table holds; the cases below use 0xA8 as the first one past
        // it.
        Handler(0xA7, Recorder<0xA7>);
        InstallTables();
    }
    ~MoveScriptTest() override {
        sRan.clear();
        sActions.clear();
    }

    // The move of effect kEffect with the script, started and run.
    std::vector<std::string> RunScript(std::vector<std::uint8_t> script) {
        // Does not clear sRan, so a test that runs several scripts clears it between them.
        Script(kEffect, std::move(script));
        InstallTables();
        // Starting the move copies the script into the buffer, which is why the tables are
        // installed before it.
        StartMove(kMove, MoveData{kEffect, 40, 0, 255, 10, 0});
        MoveScript_Run();
        return sRan;
    }
};

// Builds the expected log for one repeated command, both ends included: Positions(1, 0, 2) gives
// 1@0, 1@1, 1@2.
std::vector<std::string> Positions(std::int32_t command, std::int32_t from, std::int32_t to) {
    std::vector<std::string> ran;
    for (std::int32_t p = from; p <= to; ++p) {
        ran.push_back(std::to_string(command) + "@" + std::to_string(p));
    }
    return ran;
}

// The actions are keyed by position, and ran is the log expected from the whole run.
struct CursorCase {
    const char* name;
    std::vector<std::uint8_t> script;
    std::map<std::int32_t, std::function<void()>> actions;
    std::vector<std::string> ran;
};

TEST_F(MoveScriptTest, CommandsRunInOrderAndTheCursorOperationsBranch) {
    // Forty commands with no end byte overrun the buffer, so these cases show what the copy leaves
    // when it has to cut a script.
    const std::vector<std::uint8_t> cut(40, 1);
    // The loop adds one to the cursor after each handler, so an operation leaves it one short of
    // what runs next. Setting it to 2, the section end, resumes at 3; skipping past the 5 at
    // position 1 rests there and resumes at 2; rewinding to the 3 at position 1 has to leave it at
    // 0.
    const CursorCase cases[] = {
        {"a section end stops the loop", {1, 2, kSection, 3, kEnd}, {}, {"1@0", "2@1"}},
        {"a handler that moves onto the section end runs the next section",
         {1, 2, kSection, 3, kEnd},
         {{1, [] { gMoveScriptCursor = 2; }}},
         {"1@0", "2@1", "3@3"}},
        {"skipping past a byte continues after it", {1, 5, 2, 3, kEnd}, {{0, [] { MoveScript_SkipPast(5); }}},
         {"1@0", "2@2", "3@3"}},
        {"skipping past a missing byte rests on the end of the script",
         {1, 2, 3, 4, kEnd},
         {{0, [] { MoveScript_SkipPast(7); }}},
         {"1@0"}},
        {"skipping to the next section passes nothing but the section end",
         {1, 2, 3, kSection, 4, kEnd},
         {{0, [] { MoveScript_SkipToNextSection(); }}},
         {"1@0", "4@4"}},
        {"rewinding to a 3 runs it next", {1, 3, 2, kEnd}, {{2, [] { MoveScript_RewindTo(3); }}},
         {"1@0", "3@1", "2@2", "3@1", "2@2"}},
        {"rewinding to a missing 3 restarts at position 0",
         {1, 2, 4, kEnd},
         {{2, [] { MoveScript_RewindTo(3); }}},
         {"1@0", "2@1", "4@2", "1@0", "2@1", "4@2"}},
        {"ending after the current command", {1, 2, 3, kEnd}, {{0, [] { MoveScript_EndAfterCurrent(); }}}, {"1@0"}},
        {"a byte past the command table ends the script", {1, 0xA8, 2, kEnd}, {}, {"1@0"}},
        {"the last command of the table runs", {0xA7, kEnd}, {}, {"167@0"}},
        {"a script cut at 30 bytes stops after position 26", cut, {}, Positions(1, 0, 26)},
        {"skipping past a missing byte of a cut script ends it inside the buffer",
         cut,
         {{20, [] { MoveScript_SkipPast(7); }}},
         Positions(1, 0, 20)},
        {"rewinding from the far end of a cut script stays inside the buffer",
         cut,
         {{26, [] {
               // The cursor is put beyond the buffer before the rewind searches back from it.
               // Nothing may run after 1@26, so the expected log equals that of the plain cut
               // script.
               gMoveScriptCursor = 40;
               MoveScript_RewindTo(1);
           }}},
         Positions(1, 0, 26)},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        sRan.clear();
        // Each run erases the actions it used, so every case assigns its own set afresh.
        sActions = c.actions;
        EXPECT_EQ(RunScript(c.script), c.ran);
    }
}

TEST_F(MoveScriptTest, TheCopyStopsAfterTheEndOfTheScriptAndTheRestReadsAsEnds) {
    // The 3 and 4 behind the end byte must not reach the buffer.
    Script(kEffect, {1, 2, kEnd, 3, 4});
    InstallTables();
    // Plants a leftover command just behind the new script's end; starting the move has to
    // overwrite it with an end byte.
    gMoveScript[3] = 3;
    StartMove(kMove, MoveData{kEffect, 40, 0, 255, 10, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(gMoveScript, gMoveScript + 5), (std::vector<std::uint8_t>{1, 2, kEnd, kEnd, kEnd}));
    // Resting on the end of the script ends it, whatever an earlier move left in the buffer.
    sActions[1] = [] { MoveScript_SkipPast(9); };
    MoveScript_Run();
    EXPECT_EQ(sRan, (std::vector<std::string>{"1@0", "2@1"}));
}

TEST_F(MoveScriptTest, EndingAfterTheLastPositionsWritesNothingPastTheBuffer) {
    StartMove(kMove, MoveData{kEffect, 40, 0, 255, 10, 0});
    std::fill(gMoveScript, gMoveScript + MOVE_SCRIPT_BYTES, std::uint8_t{1});
    // The end byte goes one past the current command: from 28 it lands on 29, and the command at
    // 28 stays as it was.
    gMoveScriptCursor = 28;
    MoveScript_EndAfterCurrent();
    EXPECT_EQ(gMoveScript[28], 1);
    EXPECT_EQ(gMoveScript[29], kEnd);
}

TEST_F(MoveScriptTest, AnEffectPastTheTableOrWithoutAScriptRunsNothing) {
    // 157 and 255 lie past the effect table, while 40 is inside it but has no script registered.
    for (const std::uint8_t effect : {std::uint8_t{157}, std::uint8_t{255}, std::uint8_t{40}}) {
        SCOPED_TRACE(static_cast<int>(effect));
        // The buffer starts full of a runnable command, so an empty log shows that starting the
        // move wrote an end at position 0 and did not leave the old bytes.
        std::fill(gMoveScript, gMoveScript + MOVE_SCRIPT_BYTES, std::uint8_t{1});
        StartMove(kMove, MoveData{effect, 40, 0, 255, 10, 0});
        MoveScript_Run();
        EXPECT_TRUE(sRan.empty());
        EXPECT_EQ(gMoveScript[0], kEnd);
    }
}

TEST_F(MoveScriptTest, TheMoveComesFromItsRowAndItsSlotFromTheAttackersList) {
    Bt(0).moves[0] = 7;
    // The slot is the index at which the move is found in the attacker's list, here 2.
    Bt(0).moves[2] = kMove;
    // The row's values all differ, so two fields read in the wrong order would show.
    StartMove(kMove, MoveData{kEffect, 75, 21, 230, 10, 30});
    EXPECT_EQ(gMoveContext.move, kMove);
    EXPECT_EQ(gMoveContext.slot, 2);
    EXPECT_EQ(gMoveContext.power, 75);
    EXPECT_EQ(gMoveContext.type, 21);
    EXPECT_EQ(gMoveContext.accuracy, 230);
    EXPECT_EQ(gMoveContext.effect, kEffect);
    // A called move that is not in the list runs from slot 0.
    StartMove(99, MoveData{kEffect, 10, 0, 255, 10, 0});
    EXPECT_EQ(gMoveContext.slot, 0);
}

TEST_F(MoveScriptTest, ACalledMoveReplacesTheScriptAndRunsFromItsStartInTheSameLoop) {
    Script(kEffect, {1, 2, 3, kEnd});
    Script(kEffect + 1, {4, 5, kEnd});
    InstallTables();
    // Move 90 sits in row 89 and uses effect 13, whose script is 4, 5, end.
    gMoveData[90 - 1] = MoveData{kEffect + 1, 0, 0, 255, 10, 0};
    // Runs inside the handler of 2@1, while the loop is active. The restart leaves the cursor so
    // that the loop's own step lands on position 0, and 4@0 follows.
    sActions[1] = [] {
        Battle_StartMove(90);
        MoveScript_Restart();
    };
    EXPECT_EQ(RunScript({1, 2, 3, kEnd}), (std::vector<std::string>{"1@0", "2@1", "4@0", "5@1"}));
    EXPECT_EQ(Bt(0).calledMove, 1);
    EXPECT_EQ(gMoveContext.move, 90);
}

TEST_F(MoveRulesTest, ThePoolIsSeededFromTheSwappedSeedAndRefilledByFiveTimesPlusOne) {
    // A starting index other than 0 shows that seeding leaves it alone.
    gBattleRandom.index = 4;
    BattleRandom_Seed(0x12345678u);
    EXPECT_EQ(BattleRandom_GetIndex(), 4) << "seeding leaves the read index";
    const std::uint8_t expected[10] = {62, 42, 146, 107, 71, 160, 15, 15, 213, 38};
    for (std::int32_t i = 0; i < 10; ++i) {
        // Peeking takes a position in the pool, not a distance from the read index, which is still
        // 4 here.
        EXPECT_EQ(BattleRandom_PeekByte(i), expected[i]) << i;
    }
    gBattleRandom.index = 0;
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(BattleRandom_NextByte(), expected[i]) << i;
    }
    // The eleventh read finds the pool used up and refills it: 5 times 62 plus 1 is 311, which
    // wraps to 55 in a byte. The next byte is 211, with no wrap.
    EXPECT_EQ(BattleRandom_NextByte(), (5 * 62 + 1) % 256);
    EXPECT_EQ(BattleRandom_GetIndex(), 1);
    EXPECT_EQ(BattleRandom_NextByte(), (5 * 42 + 1) % 256);
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

TEST_F(MoveRulesTest, TheSharedEndingsSayWhyAndShowTheReaction) {
    struct Case {
        const char* name;
        void (*ending)();
        bool protect;
        std::uint8_t defenderStatus, attackerStatus;
        SeenEvent event;
    };
    constexpr std::int32_t move = 45;
    // The last argument of the fail ending picks the message alone: 165 when protection is looked
    // at, 164 when not, with reaction kind 17 both times. A frozen defender gives kind 18 even
    // while protected, a sleeping one 19. The ending for the side itself reports on side 0 with no
    // move and no picture.
    const Case cases[] = {
        {"a failure against protection", [] { MoveCmd_FailTail(0, 1, 1); }, true, 0, 0, {1, 17, move, {165}, 1}},
        {"a failure that does not look at protection", [] { MoveCmd_FailTail(0, 1, 0); }, true, 0, 0,
         {1, 17, move, {164}, 1}},
        {"a miss against protection", [] { MoveCmd_MissTail(0, 1, 1); }, true, 0, 0, {1, 17, move, {86}, 1}},
        {"a miss against a sleeper", [] { MoveCmd_MissTail(0, 1, 1); }, false, 2, 0, {1, 19, move, {85}, 1}},
        {"nothing happens to a frozen defender", [] { MoveCmd_NothingHappensTail(0); }, true, STATUS_FROZEN, 0,
         {1, 18, move, {181}, 1}},
        {"nothing happens against protection", [] { MoveCmd_NothingHappensProtectTail(0); }, true, 0, 0,
         {1, 17, move, {182}, 1}},
        {"nothing happens to the side itself", [] { MoveCmd_NothingHappensSelf(0); }, false, 0, 1,
         {0, 4, 0, {181}, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Battle_ClearEvents();
        StartMove(move, MoveData{0, 0, 0, 255, 20, 0});
        // One fixture serves all cases, so the flag and both statuses are written each time, also
        // when they are 0.
        Bt(1).flagsA = k.protect ? BATTLER_A_PROTECT : 0;
        Mon(1).status = k.defenderStatus;
        Mon(0).status = k.attackerStatus;
        // Has to follow StartMove, which sets this field to 0. It brings up the substitute mark
        // checked below.
        gMoveContext.substituteOutcome = 1;
        k.ending();
        const std::vector<SeenEvent> events = Events();
        ASSERT_EQ(events.size(), 1u) << "committed, and nothing begun after it";
        EXPECT_EQ(events[0], k.event);
        if (k.event.side == 1) {
            EXPECT_EQ(gBattle.events.ring[0].snapshots[1].displayFlags & BATTLE_SHOW_PLACEHOLDER,
                      BATTLE_SHOW_PLACEHOLDER)
                << "the substitute mark";
        }
    }
}

} // namespace
} // namespace KorvaneTest
