// Moves of several turns or hits through the script loop, protect's halving chance, and the
// protections of a monster or a side.

#include "MoveFixture.h"

#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/MultiTurnMoves.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace KorvaneTest {
namespace {

// Runs moves that last several hits or turns and checks how they repeat, pause, release and fail.
// The multi-hit and charging moves go through MoveScript_Run with small scripts in which counting
// handlers stand around the command under test; the other commands are called directly. Random
// bytes are laid out with Pool before each draw, so every outcome is fixed. Results are read from
// the acting battler's flags and counters, the shared move context and the message ids of the
// recorded events. Those globals keep their values between calls, so cases that repeat a command
// put back what the previous one changed.
constexpr std::int32_t kLongMove = 50;
constexpr std::int32_t kHitCommand = 3;
constexpr std::int32_t kMultiHitCommand = 5;
constexpr std::int32_t kChargeCommand = 6;
constexpr std::int32_t kAfterCommand = 7;

// The counting handlers are lambdas without captures, so they count in file-scope variables, which
// the constructor zeroes for every test.
std::int32_t sHits = 0;
std::int32_t sAfter = 0;

class MultiTurnTest : public MoveRulesTest {
  public:
    MultiTurnTest() {
        sHits = 0;
        sAfter = 0;
        Handler(kHitCommand, [] { ++sHits; });
        Handler(kMultiHitCommand, MoveCmd_MultiHit);
        Handler(kChargeCommand, MoveCmd_ChargeTurn);
        Handler(kAfterCommand, [] { ++sAfter; });
        // The multi-hit command stands behind the hit, so it repeats by moving the script back to
        // it. The last command runs once, when no hit is left.
        Script(1, {kHitCommand, kMultiHitCommand, kAfterCommand, MOVE_SCRIPT_END});
        // The section end separates the charge turn from the rest. Whether the last command runs
        // shows if the script stopped there or went on.
        Script(2, {kChargeCommand, MOVE_SCRIPT_SECTION_END, kAfterCommand, MOVE_SCRIPT_END});
        InstallTables();
    }
    // The move of the effect's script (1 multi-hit, 2 charging) with the effect id the rules see.
    void Run(std::int32_t script, std::int32_t effect, std::int32_t move = kLongMove) {
        StartMove(move, MoveData{static_cast<std::uint8_t>(script), 0, 0, 255, 20, 0});
        // Written after StartMove, because the move data's first byte has to be the script number
        // for the lookup while the commands test the effect id.
        gMoveContext.effect = static_cast<std::uint8_t>(effect);
        MoveScript_Run();
    }
    // Returns a reference to the byte at a BATTLER_ offset inside the battler, so a test can set a
    // counter as well as read it.
    std::uint8_t& Counter(std::int32_t side, std::int32_t offset) {
        return reinterpret_cast<std::uint8_t*>(&Bt(side))[offset];
    }
};

TEST_F(MultiTurnTest, AMultiHitMoveRepeatsItsHitByItsDraw) {
    struct Case {
        std::int32_t effect;
        std::vector<std::uint8_t> pool;
        std::int32_t hits;
    };
    // For effect 0 the low two bits count: 0 and 1 give 2 and 3 hits, while 2 and 3 call for a
    // second byte whose low bits are added to 2. So {6, 2} gives 2 + 2 = 4. Effect 44 hits twice
    // without a draw. Effect 104 takes the low bits as the count and draws again on 0, so {0, 4,
    // 3} gives 3.
    const Case cases[] = {
        {0, {0}, 2},    {0, {1}, 3},    {0, {2, 0}, 2}, {0, {2, 1}, 3},
        {0, {6, 2}, 4}, {0, {3, 3}, 5}, // bit 1 set: the next byte decides, up to 5
        {44, {}, 2},    {104, {0, 4, 3}, 3},
        {104, {1}, 1}, // one hit, no rewind
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << test.effect << " first byte "
                                        << (test.pool.empty() ? -1 : test.pool[0]));
        sHits = 0;
        sAfter = 0;
        Bt(0).flagsB = 0;
        // Effect 44 gets one byte that it must leave unread. The index check below sees this: 9
        // for that case, 10 for those that draw.
        Pool(test.pool.empty() ? std::vector<std::uint8_t>{0} : test.pool);
        Run(1, test.effect);
        EXPECT_EQ(sHits, test.hits);
        EXPECT_EQ(sAfter, 1) << "the script goes on after the last hit";
        EXPECT_EQ(Bt(0).flagsB & BATTLER_B_MULTI_HIT, 0);
        EXPECT_EQ(BattleRandom_GetIndex(), test.pool.empty() ? 9 : 10);
    }
}

TEST_F(MultiTurnTest, TheTwoTurnMoveChargesAndEffect145GoesOnInItsSecondSection) {
    Run(2, 0, 19);
    EXPECT_EQ(sAfter, 0) << "the charge turn ends the script";
    EXPECT_EQ(Bt(0).flagsB, BATTLER_B_CHARGING | BATTLER_B_AIRBORNE);
    EXPECT_EQ(Bt(0).lastMove, 19);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{105});

    Bt(0).flagsB = 0;
    // The counter still stands at 0 from the first run, so the 1 expected next comes from this run
    // alone.
    Run(2, 145, 91);
    EXPECT_EQ(sAfter, 1);
    EXPECT_EQ(Bt(0).flagsB, BATTLER_B_CHARGING | BATTLER_B_UNDERGROUND);

    // Asleep: nothing happens and nothing more runs.
    Battle_ClearEvents();
    Bt(0).flagsB = 0;
    sAfter = 0;
    Mon(0).status = 2;
    Run(2, 145, 91);
    EXPECT_EQ(sAfter, 0);
    EXPECT_EQ(Bt(0).flagsB, 0);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181});
}

TEST_F(MultiTurnTest, StoredDamageIsReleasedDoubledAndCapped) {
    StartMove(kLongMove, MoveData{0, 0, 0, 255, 20, 0});
    Pool({1});
    MoveCmd_StartStoring();
    EXPECT_EQ(Counter(0, BATTLER_TURN_COUNTER), 3);
    // The command puts the end mark right behind itself, so the rest of the move's script does not
    // run in this turn.
    EXPECT_EQ(gMoveScript[1], MOVE_SCRIPT_END);

    struct Case {
        std::uint32_t stored;
        std::int32_t damage;
        std::uint8_t missed;
    };
    // Nothing stored counts as a miss. 32767 doubles to 65534 and just fits, while 40000 would
    // give 80000 and is held at 65535.
    for (const Case& test : {Case{0, 0, 1}, Case{100, 200, 0}, Case{32767, 65534, 0}, Case{40000, 65535, 0}}) {
        SCOPED_TRACE(test.stored);
        std::copy_n(std::vector<std::uint8_t>{0, 27, 9, 0xFF}.begin(), 4, gMoveScript);
        gMoveScriptCursor = 0;
        gMoveContext.missed = 0;
        Bt(0).flagsB = BATTLER_B_STORING;
        Bt(0).storedDamage = test.stored;
        // One turn left makes this call the one that releases the damage; a higher count would go
        // on storing.
        Counter(0, BATTLER_TURN_COUNTER) = 1;
        MoveCmd_ContinueStoring();
        EXPECT_EQ(gMoveContext.damage, test.damage);
        EXPECT_EQ(gMoveContext.missed, test.missed);
        EXPECT_EQ(gMoveContext.move, 117);
        EXPECT_EQ(gMoveScriptCursor, 1) << "skips past 27";
        EXPECT_EQ(Bt(0).flagsB, 0);
    }
}

TEST_F(MultiTurnTest, ProtectHalvesItsChanceWithEveryUseInARowAndTheNinthFails) {
    StartMove(kLongMove, MoveData{0, 0, 0, 255, 20, 0});
    gMoveContext.firstMover = 0;
    // The highest byte that passes is halved with each use: 255, 127, 63, 31, 15, 7, 3, 1. A byte
    // of 1 passes all eight, and the ninth limit is 0, which no drawn byte can meet. That failure
    // also clears the counter.
    for (std::int32_t use = 1; use <= 8; ++use) {
        Pool({1});
        EXPECT_EQ(Battle_RollProtect(), 1) << use;
    }
    Pool({1});
    EXPECT_EQ(Battle_RollProtect(), 0);
    EXPECT_EQ(Counter(0, BATTLER_PROTECT_COUNTER), 0);

    Pool({0, 200});
    EXPECT_EQ(Battle_RollProtect(), 1) << "a zero is drawn again";
    Pool({128});
    EXPECT_EQ(Battle_RollProtect(), 0) << "the second use needs 1..127";
    // The failure before this cleared the counter, so 200 is tried as a first use and passes. It
    // would fail as a second one. The 127 after it is the highest byte the second use accepts.
    Pool({200});
    Battle_RollProtect();
    Pool({127});
    EXPECT_EQ(Battle_RollProtect(), 1);

    // Moving second, protect always fails.
    Counter(0, BATTLER_PROTECT_COUNTER) = 0;
    gMoveContext.firstMover = 1;
    Battle_ClearEvents();
    // A byte of 1 would pass any of the first eight rolls, so the failure can come only from
    // moving second.
    Pool({1});
    MoveCmd_Protect();
    EXPECT_EQ(Bt(0).flagsA & BATTLER_A_PROTECT, 0);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181});
}

TEST_F(MultiTurnTest, ARampageEndsInConfusionUnlessTheSideIsGuarded) {
    StartMove(kLongMove, MoveData{0, 0, 0, 255, 20, 0});
    for (const bool guarded : {false, true}) {
        Side(0).conditionFlags = guarded ? SIDE_STATUS_GUARD : 0;
        Bt(0).flagsC = 0;
        // The 0 sets the rampage counter to 1, so the next call is already its last turn. The 1 is
        // then drawn for the confusion and gives 3 turns.
        Pool({0, 1});
        MoveCmd_StartRampage();
        EXPECT_EQ(Counter(0, BATTLER_TURN_COUNTER), 1);
        MoveCmd_ContinueRampage();
        EXPECT_EQ(Bt(0).flagsB & BATTLER_B_RAMPAGE, 0);
        EXPECT_EQ((Bt(0).flagsC & BATTLER_C_CONFUSED) != 0, !guarded);
        if (!guarded) {
            EXPECT_EQ(Counter(0, BATTLER_CONFUSION_TURNS), 3);
        }
    }
}

TEST_F(MultiTurnTest, ProtectionsOfASideAndTheWeatherLastFiveTurns) {
    StartMove(kLongMove, MoveData{65, 0, 0, 255, 20, 0});
    MoveCmd_Screen();
    EXPECT_EQ(Side(0).conditionFlags, SIDE_PHYSICAL_SCREEN);
    EXPECT_EQ(Side(0).conditionTurns[SIDE_TURNS_PHYSICAL_SCREEN], 5);
    // A screen that is already up is not renewed: the second use adds the failure message 181
    // behind the 76 of the first.
    MoveCmd_Screen();
    EXPECT_EQ(Messages(), (std::vector<std::int32_t>{76, 181}));

    // Opens a new event, so that the weather's messages are kept apart from those of the screen
    // and can be read from the last event.
    BattleEvent_Begin(0, 0);
    BattleEvent_Next();
    MoveCmd_SetWeather();
    EXPECT_EQ(mSetup->weather, 3);
    EXPECT_EQ(mSetup->weatherTurns, 5);
    MoveCmd_SetWeather();
    EXPECT_EQ(Events().back().messages, (std::vector<std::int32_t>{178, 181}));

    // Awake, a move that needs sleep fails and ends its script.
    Battle_ClearEvents();
    gMoveScriptCursor = 0;
    MoveCmd_RequireSleep();
    EXPECT_EQ(gMoveContext.missed, 1);
    EXPECT_EQ(gMoveScript[1], MOVE_SCRIPT_END);
    EXPECT_EQ(Messages(), std::vector<std::int32_t>{181});
}

} // namespace
} // namespace KorvaneTest
