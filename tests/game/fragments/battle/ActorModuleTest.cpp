// The actor module: the program each newly shown event starts and on which actor, the hold counter,
// the frame's order and the intro path of the battle start.

#include "../../GameFixtures.h"

#include "game/core/BattleVisuals.h"
#include "game/core/MatchSession.h"
#include "game/fragments/battle/ActorEffects.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Filled by RowRoutine in the order the routines run, so a test can compare the whole log to see
// both which rows ran and in what order.
std::vector<std::string> sModuleLog;

// The row number is a template argument because table entries are plain function pointers: each
// row needs its own instantiation, and with it its own address, for RowOf to tell the rows apart.
template <int Row>
void RowRoutine(BattleActor* actor) {
    sModuleLog.push_back("row " + std::to_string(Row) + " side " + std::to_string(Actor_Side(actor)));
}

// The fold over the comma operator writes one instantiation into column 0 of each row. The other
// columns are left as they were, which is null after the fixture's memset.
template <int... Rows>
void InstallRows(std::integer_sequence<int, Rows...>) {
    ((gActorProgramTable[Rows][0] = RowRoutine<Rows>), ...);
}

class ActorModuleTest : public ::testing::Test {
  protected:
    ActorModuleTest() {
        sModuleLog.clear();
        gBattleShownEvent = &mShown;
        EXPECT_EQ(ActorSys_Command(0), 0);
        // The table is emptied before InstallRows, so each row holds exactly one routine, in its
        // first column.
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        InstallRows(std::make_integer_sequence<int, ACTOR_PROGRAM_ROWS>{});
    }
    // Members are destroyed after this body, so the scene is forgotten while mHeap still exists.
    // Emptying the table keeps the test routines from reaching a later test.
    ~ActorModuleTest() override {
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        BattleScene_Forget();
    }

    // The row now in slot 0 of the side's actor, -1 for none of the table's.
    static int RowOf(int side) {
        // Works only while the rows are installed: in an emptied table all entries are null and a
        // match would say nothing about the row.
        for (int row = 0; row < ACTOR_PROGRAM_ROWS; ++row) {
            if (gBattleActors[side]->routines[0] == gActorProgramTable[row][0]) {
                return row;
            }
        }
        return -1;
    }

    TestHeap mHeap{1024 * 1024};
    BattleEvent mShown{};
};

// For kind 0 the move picks the row: move 33 gives row 2, move 91 row 15, and moves 0, 252 and 255
// give none. The other kinds are posted with move 0. The starting actor need not be on the event's
// side: kind 34 posted for side 1 starts row 24 on actor 0.
TEST_F(ActorModuleTest, EachEventKindStartsItsRowOnItsActor) {
    struct Case {
        std::uint16_t kind;
        std::uint8_t move;
        int side;     // of the event
        int actor;    // whose program starts
        int row;      // -1: none
    };
    const Case cases[] = {
        {0, 91, 1, 1, 15}, {0, 144, 0, 0, 13}, {0, 164, 0, 0, 11}, {0, 251, 0, 0, 22}, {0, 33, 1, 1, 2},
        {0, 0, 0, 0, -1},  {0, 252, 0, 0, -1}, {0, 255, 0, 0, -1}, {1, 0, 1, 1, 16},   {5, 0, 0, 0, 17},
        {44, 0, 0, 0, 17}, {6, 0, 0, 0, 9},    {75, 0, 0, 0, 4},   {89, 0, 0, 0, 9},   {24, 0, 0, 0, 8},
        {26, 0, 0, 0, 6},  {27, 0, 0, 0, 7},   {28, 0, 0, 0, 5},   {29, 0, 0, 0, 19},  {31, 0, 0, 0, 18},
        {36, 0, 0, 0, 12}, {42, 0, 1, 1, 12},  {37, 0, 0, 0, 3},   {38, 0, 0, 0, 20},  {39, 0, 0, 0, 21},
        {40, 0, 0, 0, 23}, {46, 0, 0, 0, 25},  {50, 0, 0, 0, 28},  {54, 0, 0, 0, 28},  {55, 0, 0, 0, 32},
        {34, 0, 1, 0, 24}, {101, 0, 1, 0, 26}, {102, 0, 1, 0, 29}, {103, 0, 1, 1, 30}, {95, 0, 1, 1, 31},
        {105, 0, 0, 0, 31}, {106, 0, 0, 0, -1}, {300, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.move));
        // Both actors are emptied, or a row left by the previous case could pass for one started
        // by this event, and the cases expecting -1 would fail.
        for (BattleActor* a : gBattleActors) {
            Actor_ClearRoutines(a);
        }
        BattleEvent_Post(c.side, c.kind, c.move);
        // Zeroed after the post, so the hold found below must come from the dispatch. It is set,
        // and isNew cleared, even for kinds that start no row.
        mShown.hold = 0;
        ActorSys_DispatchEvent();
        EXPECT_EQ(mShown.isNew, 0);
        EXPECT_EQ(mShown.hold, ACTOR_EVENT_HOLD);
        EXPECT_EQ(RowOf(c.actor), c.row);
        EXPECT_EQ(RowOf(1 - c.actor), -1) << "the other actor keeps its slots";
    }
    // Nothing new: nothing starts, the hold is left alone.
    Actor_ClearRoutines(gBattleActors[0]);
    // The last case's dispatch left isNew at 0 and nothing has been posted since. The 7 differs
    // from ACTOR_EVENT_HOLD, so a renewed hold would show.
    mShown.hold = 7;
    ActorSys_DispatchEvent();
    EXPECT_EQ(RowOf(0), -1);
    EXPECT_EQ(mShown.hold, 7);
}

// The same kinds give other rows on the long path: 34 starts row 34 instead of 24, and 101 starts
// row 33 instead of 26. The slots are not cleared in between, so row 33 also has to replace row
// 34.
TEST_F(ActorModuleTest, ALongIntroPicksTheLongEntranceRows) {
    gActorModule.introPath = ACTOR_INTRO_LONG;
    BattleEvent_Post(1, 34, 0);
    ActorSys_DispatchEvent();
    EXPECT_EQ(RowOf(0), 34);
    BattleEvent_Post(0, 101, 0);
    ActorSys_DispatchEvent();
    EXPECT_EQ(RowOf(0), 33);
}

// Row 5 is already set on actor 1 when kind 37 is posted. A log holding row 3 alone proves that
// the dispatch comes before the routines, since otherwise row 5 would have logged first.
TEST_F(ActorModuleTest, ANewEventReplacesTheRunningRowBeforeAnyRoutineOfTheFrame) {
    Actor_SetProgram(gBattleActors[1], 5);
    BattleEvent_Post(1, 37, 0);
    ActorSys_Update();
    EXPECT_EQ(sModuleLog, (std::vector<std::string>{"row 3 side 1"}));
    EXPECT_EQ(mShown.hold, ACTOR_EVENT_HOLD - 1) << "counted down in the same frame";
}

// Only 0 and -1 stay as they are. Other negative values still count, as -3 going to -4 shows.
TEST_F(ActorModuleTest, TheHoldCountsDownToZeroButMinusOneWaits) {
    const std::pair<std::int16_t, std::int16_t> cases[] = {{5, 4}, {1, 0}, {0, 0}, {-1, -1}, {-3, -4}};
    for (const auto& [before, after] : cases) {
        BattleEvent_SetTimer(before);
        BattleEvent_TickTimer();
        EXPECT_EQ(mShown.hold, after) << before;
    }
}

// A row the overlay's data does not give plays as a battle without its picture: the event's
// signals at once, and the hold of 100 releases it.
TEST_F(ActorModuleTest, AnEventWhoseRowIsMissingIsReleasedByTheHold) {
    std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
    BattleEvent_Post(0, 0, 33);
    int frames = 0;
    // The hold is tested after an update because the dispatch inside the update sets it. The first
    // update sets 100 and counts to 99, so 0 is reached after exactly 100 updates. The limit of
    // 1000 ends the loop if the hold is never released.
    do {
        ActorSys_Update();
        ++frames;
    } while (mShown.hold != 0 && frames < 1000);
    EXPECT_EQ(frames, ACTOR_EVENT_HOLD);
    EXPECT_EQ(mShown.signals & 0x05, 0x05);
}

TEST_F(ActorModuleTest, TheIntroPathIsLongForTheMatchModesThatAskForIt) {
    struct Case {
        std::uint16_t mode;
        std::int32_t row;
        bool isLong;
    };
    // The row limit depends on the mode: row 23 is not long in mode 0x0200, while row 25 is long
    // in 0x0600. Rows 12 and 13 mark the edge for 0x0300.
    const Case cases[] = {{0x0200, 5, true},  {0x0200, 23, false}, {0x0200, 28, false}, {0x0600, 25, true},
                          {0x0300, 9, true},  {0x0300, 12, true},  {0x0300, 0, true},   {0x0300, 13, false},
                          {0x0100, 0, false}};
    ASSERT_NE(MatchSession_CreateSimple(0), nullptr);
    for (const Case& c : cases) {
        MatchSession_SetMode(c.mode);
        MatchSession_SetRow(c.row);
        // Outside the long modes only the range 0 to 4 is fixed, not the value, so the choice is
        // repeated.
        for (int draw = 0; draw < 8; ++draw) {
            ActorSys_ChooseIntroPath();
            if (c.isLong) {
                EXPECT_EQ(gActorModule.introPath, ACTOR_INTRO_LONG) << c.mode << " " << c.row;
            } else {
                EXPECT_GE(gActorModule.introPath, 0);
                EXPECT_LT(gActorModule.introPath, 5) << c.mode << " " << c.row;
            }
        }
    }
    // The loop uses only EXPECT checks, so the session is cleared even after a failed case.
    MatchSession_Clear();
}

} // namespace
} // namespace KorvaneTest

namespace KorvaneTest {
namespace {

class ActorEffects : public ActorModuleTest {
  protected:
    // Runs before the base fixture's destructor and resets the global tuning values that the tests
    // write, so that they do not carry over into the next test.
    ~ActorEffects() override {
        gActorEffectData = ActorEffectData{};
        gActorPush = ActorPush{};
        gActorHopGain[0] = gActorHopGain[1] = 0.0f;
    }
    SyntheticSineTable mSines;
};

// Spins and turns end exactly on the side's facing, or on the opposite angle for the turn away,
// and hold it while they are still stepped.
TEST_F(ActorEffects, SpinsEndExactlyOnTheirAngle) {
    struct Case {
        std::int32_t kind;
        int side;
        std::uint16_t end;
    };
    // The two facings, 0x4000 and 0xC000, lie half a turn (0x8000) apart. Kinds 4 and 19 come back
    // to the side's own facing, kind 20 ends on the other one.
    const Case cases[] = {{4, 0, 0x4000}, {4, 1, 0xC000}, {19, 0, 0x4000}, {19, 1, 0xC000},
                          {20, 0, 0xC000}, {20, 1, 0x4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " side " + std::to_string(c.side));
        BattleActor& a = *gBattleActors[c.side];
        a.body.rotation.y = Actor_FacingAngle(&a);
        a.body.scale = Vec3f{1, 1, 1};
        ActorEffect_Start(&a, c.kind);
        std::vector<std::uint16_t> yaws;
        for (int frame = 0; frame < 600; ++frame) {
            ActorEffect_Step(&a, c.kind);
            yaws.push_back(static_cast<std::uint16_t>(a.body.rotation.y));
        }
        EXPECT_EQ(yaws.back(), c.end);
        // Kinds 4 and 19 start on the angle they end on, so the last yaw alone would also pass for
        // an actor that never moved. At least one of the 600 frames must show another angle.
        EXPECT_NE(std::count(yaws.begin(), yaws.end(), c.end), 600) << "it turned first";
        if (c.kind != 20) {
            EXPECT_EQ(a.done, 1);
        }
    }
}

TEST_F(ActorEffects, TheRiseStopsAtItsCeilingAndOtherKindsDoNothing) {
    BattleActor& a = *gBattleActors[0];
    gActorEffectData.riseThrust = 5.0f;
    gActorHopGain[0] = 0.1f;
    a.framing.groundHeight = 10.0f;
    a.body.position = Vec3f{0, 10, 0};
    ActorEffect_Start(&a, 3);
    float highest = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        ActorEffect_Step(&a, 3);
        highest = std::max(highest, a.body.position.y);
    }
    // The ceiling is 200 above the ground height of 10, which is also where the body starts.
    EXPECT_FLOAT_EQ(a.body.position.y, 210.0f);

    for (const std::int32_t kind : {0, 2, 17, 27, 255}) {
        a.body.position = Vec3f{1, 2, 3};
        a.body.rotation = Vec3s{4, 5, 6};
        // Clears any thrust the rise left behind, so that a nonzero thrust below could only come
        // from the kind being tried.
        a.effectState = ActorEffectState{};
        ActorEffect_Start(&a, kind);
        ActorEffect_Step(&a, kind);
        EXPECT_FLOAT_EQ(a.body.position.x, 1.0f) << kind;
        EXPECT_EQ(a.body.rotation.y, 5) << kind;
        EXPECT_FLOAT_EQ(a.effectState.thrust, 0.0f) << kind;
    }
}

TEST_F(ActorEffects, AfterImagesKeepTheBodyAtLeastHalfSeenAndTheSpreadOnesHold) {
    BattleActor& a = *gBattleActors[1];
    a.framing.distanceScale = 100.0f;
    gActorEffectData.echoFactor[1][0] = gActorEffectData.echoFactor[1][1] = 1.0f;
    gActorEffectData.echoAlpha[1][0] = gActorEffectData.echoAlpha[1][1] = -2.0f;
    ActorEffect_Start(&a, 25);
    EXPECT_NE(a.echo[0].node.flags & SCENE_NODE_ACTIVE, 0);
    for (int frame = 0; frame < 200; ++frame) {
        // The limits are checked after each step with ASSERT, so the test stops at the first frame
        // that breaks one. The phase ends at 16198, 186 short of 0x4000 (16384).
        ActorEffect_Step(&a, 25);
        ASSERT_GE(a.body.alpha, 128);
        ASSERT_LT(static_cast<std::int16_t>(a.echoPhase[0]), 0x4000);
    }
    EXPECT_EQ(a.echoPhase[0], 16198);
    EXPECT_EQ(a.echo[0].alpha, 128);
}

} // namespace
} // namespace KorvaneTest
