// The battle actors: routine slots, programs, the animation starters and poses over a body with a
// model of the test's own, the clock override, and the species data read from a synthetic ROM.

#include "../../GameFixtures.h"
#include "../../LoaderFixture.h"

#include "game/core/Application.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/ActorMovePrograms.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <bit>
#include <tuple>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// A host-order animation record of n frames (the head the animation code reads).
struct AnimRecordBytes {
    // Only word 5, the frame count, is filled in; the other words stay 0.
    std::uint16_t words[8] = {};
    explicit AnimRecordBytes(std::uint16_t frames) { words[5] = frames; }
    void* Get() { return words; }
};

// The header and its animations are globals because the model gets at them through a plain
// function, which cannot carry a pointer to the fixture. The constructor fills them anew for each
// test.
ModelHeader sActorHeader;
std::uint64_t sActorTexAnims[2];
AnimRecordBytes sActorTexRecord{12};

void* ActorHeaderFunction(int32_t, int32_t) {
    return &sActorHeader;
}

// Routines are plain function pointers and cannot hold a fixture, so they reach the running test's
// log through this pointer. It is null outside a test, and ActorLog then drops the line.
std::vector<std::string>* sActorLog;

void ActorLog(const std::string& line) {
    if (sActorLog != nullptr) {
        sActorLog->push_back(line);
    }
}

// Creates both actors on a heap of its own, points them at one zeroed animation table and prepares
// a model with two texture animations that a test can attach. A test then writes table rows or the
// shown event, calls an actor function and checks the actor, the event or the log. The actors, the
// program table and the shown event are globals, so the constructor and destructor reset what
// other tests could trip over.
class BattleActors : public ::testing::Test {
  protected:
    BattleActors() {
        sActorLog = &mLog;
        gBattleShownEvent = &mShown;
        // A battle set up by an earlier test installs the resident program rows.
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        EXPECT_EQ(Actor_CreateBoth(), 1);
        for (BattleActor* a : gBattleActors) {
            // Both sides share the one table, so a row written through Row() holds for either
            // actor.
            a->animTable = mTable;
        }
        sActorHeader = ModelHeader{};
        sActorHeader.texAnimCount = 2;
        sActorHeader.texAnimations = sActorTexAnims;
        // Both entries lead to the same record of 12 frames. Tests tell the two animations apart
        // by their index, not by their content.
        sActorTexAnims[0] = sActorTexAnims[1] = reinterpret_cast<std::uintptr_t>(sActorTexRecord.Get());
        SceneModelPart_Create(nullptr, &mPart, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        // What is handed over is the address of a function that returns the header, not the
        // address of the header itself.
        Model_SetHeaderSource(&mPart.node, reinterpret_cast<std::uintptr_t>(&ActorHeaderFunction));
        mApp.Enh_OnTransform = [](int32_t side, int32_t move) {
            ActorLog("transform " + std::to_string(side) + " " + std::to_string(move));
        };
        Game_InstallApplication(&mApp);
    }
    ~BattleActors() override {
        Game_InstallApplication(nullptr);
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        gActorLists = ActorLists{};
        // Runs while mHeap still exists, since members are destroyed only after the destructor's
        // body. The actors lie on that heap and must be let go before it disappears.
        BattleScene_Forget();
        sActorLog = nullptr;
    }

    BattleActor& A(int side) { return *gBattleActors[side]; }
    std::uint8_t* Row(int row) { return mTable + row * ACTOR_ANIM_ROW_BYTES; }
    // Gives the actor's body the test's model (two texture animations).
    void GiveModel(BattleActor& a) { a.body.node.firstChild = &mPart.node; }
    // The frame the body's animation lands on next.
    static int NextFrame(const BattleActor& a) { return (a.body.animTime + a.body.animSpeed) >> 16; }

    TestHeap mHeap{1024 * 1024};
    BattleEvent mShown{};
    std::uint8_t mTable[ACTOR_ANIM_TABLE_BYTES] = {};
    SceneModelPart mPart{};
    GameApplication mApp{};
    std::vector<std::string> mLog;
};

void ActorMark(BattleActor* a) {
    ActorLog("slot " + std::to_string(gActorSlotIndex) + " side " + std::to_string(Actor_Side(a)));
}
void MarkAndRemove(BattleActor* a) {
    ActorMark(a);
    // An empty slot holds Actor_NoOp rather than null, so a routine removes itself by writing that
    // into the slot it is running from.
    a->routines[gActorSlotIndex] = Actor_NoOp;
}
void MarkAndFillSlot1(BattleActor* a) {
    ActorMark(a);
    // Slot 1 lies before the slot this routine is run from, so the pass under way has already gone
    // past it.
    a->routines[1] = ActorMark;
}

TEST_F(BattleActors, SlotsRunInOrderAndARemovedRoutineDoesNotStopTheLaterOnes) {
    BattleActor& a = A(0);
    Actor_ClearRoutines(&a);
    a.routines[0] = ActorMark;
    a.routines[3] = MarkAndRemove;
    a.routines[4] = MarkAndFillSlot1;
    a.routines[6] = ActorMark;
    Actor_RunRoutines(&a);
    EXPECT_EQ(mLog, (std::vector<std::string>{"slot 0 side 0", "slot 3 side 0", "slot 4 side 0", "slot 6 side 0"}));
    EXPECT_EQ(a.routines[3], Actor_NoOp);
    // What slot 4 put into slot 1 first runs in the next frame.
    mLog.clear();
    Actor_RunRoutines(&a);
    EXPECT_EQ(mLog, (std::vector<std::string>{"slot 0 side 0", "slot 1 side 0", "slot 4 side 0", "slot 6 side 0"}));
    EXPECT_EQ(a.frame, 2);

    // The frame keeps counting with empty slots and wraps as a signed 16-bit value.
    Actor_ClearRoutines(&a);
    // The counter is a signed 16-bit value: one more than 32767 becomes -32768, so code that
    // compares frames must expect negative numbers after a long wait.
    a.frame = 32767;
    Actor_RunRoutines(&a);
    EXPECT_EQ(a.frame, -32768);
}

TEST_F(BattleActors, ProgramsCopyTheirRowAndTellTheTransformAtThePresentingRows) {
    for (int row = 0; row < ACTOR_PROGRAM_ROWS; ++row) {
        // Each row gets its mark in a slot that depends on the row number, which shows that the
        // right row was copied. The other entries are null, and the actor must receive Actor_NoOp
        // for them, never null.
        gActorProgramTable[row][row % ACTOR_SLOTS] = ActorMark;
    }
    mShown.move = 144;
    for (int row = 0; row < ACTOR_PROGRAM_ROWS; ++row) {
        mLog.clear();
        Actor_SetProgram(&A(1), row);
        for (int i = 0; i < ACTOR_SLOTS; ++i) {
            EXPECT_EQ(A(1).routines[i], i == row % ACTOR_SLOTS ? ActorMark : Actor_NoOp) << row;
        }
        // Only these six rows report the transform, with the side and the move of the shown event.
        // For all the others the log must stay empty.
        const bool told = row == 2 || row == 6 || row == 7 || row == 8 || row == 13 || row == 15;
        EXPECT_EQ(mLog, told ? std::vector<std::string>{"transform 1 144"} : std::vector<std::string>{}) << row;
    }
    // Without a shown event the move told is 0.
    gBattleShownEvent = nullptr;
    mLog.clear();
    Actor_SetProgram(&A(0), 6);
    EXPECT_EQ(mLog, std::vector<std::string>{"transform 0 0"});
}

TEST_F(BattleActors, FinishingAnActionReleasesTheEventAndResetsTheLook) {
    BattleActor& a = A(0);
    mShown.hold = 100;
    a.frame = 40;
    a.effectKind = 4;
    a.body.node.byteA |= ACTOR_NODE_GROUND_MARKER;
    // Both echoes start active so that switching them off can be seen; one left active would fail
    // the checks below.
    a.echo[0].node.flags = a.echo[1].node.flags = SCENE_NODE_ACTIVE;
    Actor_FinishAction(&a);
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(a.effectKind, 255);
    EXPECT_EQ(a.body.node.byteA & ACTOR_NODE_GROUND_MARKER, 0);
    EXPECT_EQ(a.echo[0].node.flags & SCENE_NODE_ACTIVE, 0);
    EXPECT_EQ(a.echo[1].node.flags & SCENE_NODE_ACTIVE, 0);
}

// The loop wraps to its first frame exactly n frames after the start.
// A row's action cue lands in the actor, its last four bytes in the opponent; a move's asset
// request refused by its loader counts as loaded at once, so the set-up routines go on.
TEST_F(BattleActors, RowLoadingAndTheAssetsOfAMove) {
    // Offsets and the hit frame are signed bytes: 0xFB is read as -5, 0xFE as -2 and 0xFF as -1.
    // Bytes 12 to 15 become the actor's own origin offset and kind, and bytes 16 to 19 go to the
    // opponent, so loading a row for one side also changes the other.
    const std::uint8_t row[ACTOR_ANIM_ROW_BYTES] = {4, 5, 6, 7, 0, 0, 8, 0, 0, 9, 30, 0xFB, 1, 0xFE, 3, 100, 0xFF, 2, 0, 7};
    std::memcpy(Row(12), row, sizeof row);
    BattleActor& a = A(0);
    Actor_LoadRow(&a, 12);
    EXPECT_EQ((std::vector<int>{a.bodyAnim, a.texAnim, a.anchorA, a.anchorB, a.startFrame, a.cueFrame, a.endFrame,
                                a.hitFrame, a.originOffset[0], a.originOffset[1], a.originOffset[2], a.originKind}),
              (std::vector<int>{4, 5, 6, 7, 8, 9, 30, -5, 1, -2, 3, 100}));
    EXPECT_EQ((std::vector<int>{A(1).originOffset[0], A(1).originOffset[1], A(1).originOffset[2], A(1).originKind}),
              (std::vector<int>{-1, 2, 0, 7}));

    ModelLoader refusing{};
    AnimRequest_Init(&a.assets, &refusing);
    a.moveId = 9;
    ActorRoutine_LoadMoveVisual(&a);
    // The routine has put the event on hold with -1. The request still counts as busy until
    // Actor_TakeAssets has picked it up once, so a caller that only waits for the busy state to
    // end would wait forever.
    EXPECT_EQ(mShown.hold, -1);
    EXPECT_NE(Actor_AssetsBusy(&a), 0) << "ready, not yet taken";
    EXPECT_EQ(Actor_TakeAssets(&a), 1);
    EXPECT_EQ(Actor_AssetsBusy(&a), 0);
}

TEST_F(BattleActors, PlayRowFromStartsWhereTheLoopWrapsAfterNFrames) {
    BattleActor& a = A(0);
    Row(ACTOR_ROW_IDLE)[0] = 255; // keeps the body's animation: the test's record
    Row(ACTOR_ROW_IDLE)[1] = 255;
    AnimRecordBytes ten(10);
    AnimRecordBytes none(0);
    struct Case {
        AnimRecordBytes* record;
        std::int32_t n;
        std::int32_t frame;
    };
    // The start is the length minus n modulo the length. For 10 frames, n = 3 gives 7, and n = 13
    // leaves 3 and gives 7 as well. n = 10 leaves 0 and gives 10, the end of the loop. n = -3
    // gives 13, which wraps to 3. A record with no frames has nothing to divide by and starts at
    // 0.
    const Case cases[] = {{&ten, 0, 10}, {&ten, 3, 7}, {&ten, 10, 10}, {&ten, 13, 7}, {&ten, -3, 3}, {&none, 5, 0}};
    for (const Case& c : cases) {
        // Record and speed are set on each pass because starting a row may change the body's
        // animation state.
        a.body.animRecord = c.record->Get();
        a.body.animSpeed = 1 << 16;
        Actor_PlayRowFrom(&a, ACTOR_ROW_IDLE, c.n);
        EXPECT_EQ(NextFrame(a), c.frame) << c.n;
    }
}

TEST_F(BattleActors, ALockedTextureAnimationIsLeftByEveryStarter) {
    BattleActor& a = A(0);
    GiveModel(a);
    Row(5)[0] = 255;
    Row(5)[1] = 1;
    // Byte 0 of 255 keeps the body's animation and byte 1 picks texture animation 1. The stored
    // frame is -1 because the first step adds one and so shows frame 0.
    Actor_PlayRow(&a, 5);
    EXPECT_EQ(a.body.texAnimIndex, 1);
    EXPECT_EQ(a.body.texAnimFrame, -1) << "texture frame 0";

    // Index 1 and frame 4 are the marks that must survive. Row 6 and Actor_PlayAnims ask for
    // texture animation 0, so any starter that ignored the lock would change one of the two.
    a.body.texAnimFrame = 4;
    Actor_LockTexAnim(&a);
    Row(6)[0] = 255;
    Row(6)[1] = 0;
    Actor_PlayRow(&a, 6);
    Actor_PlayRowAt(&a, 6, 3);
    Actor_PlayRowFrom(&a, 6, 2);
    Actor_PlayAnims(&a, 255, 0, 2);
    Actor_SetStatusPose(&a);
    EXPECT_EQ(a.body.texAnimIndex, 1);
    EXPECT_EQ(a.body.texAnimFrame, 4);

    // The pose let go: unlocked, animating again, no texture animation, frame 0.
    Actor_ReleasePose(&a);
    EXPECT_EQ(Actor_IsTexLocked(&a), 0);
    EXPECT_NE(a.body.node.byteA & OBJ_FLAG_ANIMATE, 0);
    EXPECT_EQ(a.body.texAnimRecord, nullptr);
    EXPECT_EQ(a.body.texAnimFrame, -1);
}

TEST_F(BattleActors, RowByte255StopsTheTextureAnimationOnlyThroughThePlainStarters) {
    BattleActor& a = A(0);
    GiveModel(a);
    Row(9)[0] = 255;
    Row(9)[1] = 255;
    // A running animation is needed to tell the two starters apart, and Actor_PlayRowAt has to be
    // tried first, because nothing is left to keep once Actor_PlayRow has stopped it.
    Actor_SetTexAnimation(&a, 0);
    Actor_PlayRowAt(&a, 9, 2);
    EXPECT_EQ(a.body.texAnimIndex, 0) << "PlayRowAt leaves it";
    Actor_PlayRow(&a, 9);
    EXPECT_EQ(a.body.texAnimRecord, nullptr) << "PlayRow stops it";
}

TEST_F(BattleActors, TheStatusLookTakesTheFirstThatApplies) {
    struct Case {
        const char* name;
        std::uint16_t flags, status, hp;
        std::int16_t species;
        std::int32_t result;
        bool drawn;
    };
    // The order of the checks matters. Airborne wins over underground and over 0 hit points, and
    // both status 32 and rest win over fainting, so such a member stays visible at 0. Underground
    // hides the body except for species 50. The result is 0 only when nothing applied and the
    // caller has to play its own idle.
    const Case cases[] = {
        {"airborne first", BATTLE_SHOW_AIRBORNE | BATTLE_SHOW_UNDERGROUND, 0, 0, 10, 1, true},
        {"underground hides", BATTLE_SHOW_UNDERGROUND, 0, 10, 10, 1, false},
        {"underground digger stays", BATTLE_SHOW_UNDERGROUND, 0, 10, 50, 1, true},
        {"status 32", 0, 32, 0, 10, 1, true},
        {"rest", 0, 2, 0, 10, 1, true},
        {"plain idle", 0, 0, 10, 10, 0, true},
        {"fainted hides", 0, 0, 0, 10, 1, false},
    };
    for (const Case& c : cases) {
        BattleActor& a = A(1);
        a.body.node.flags = ACTOR_NODE_DRAWN;
        a.body.species = c.species;
        a.poseFlags = 0;
        // A row before this one may have left the texture animation locked, and a locked one is
        // not changed by a status pose.
        Obj_UnlockTexAnim(&a.body);
        mShown.snapshots[1] = BattleSnapshot{};
        mShown.snapshots[1].displayFlags = c.flags;
        mShown.snapshots[1].status = c.status;
        mShown.snapshots[1].hp = c.hp;
        EXPECT_EQ(Actor_ApplyStatusLook(&a), c.result) << c.name;
        EXPECT_EQ((a.body.node.flags & ACTOR_NODE_DRAWN) != 0, c.drawn) << c.name;
        EXPECT_EQ((a.poseFlags & ACTOR_POSE_STATUS32) != 0, c.status == 32) << c.name;
    }
}

TEST_F(BattleActors, TheClockOverrideStepsEachBodyOnceAtTheGivenClock) {
    Actor_SetEffectClock(40);
    for (const BattleActor* a : gBattleActors) {
        // The last tick is set one below the given clock, 40 - 1 = 39, so that the next update
        // sees exactly one tick gone by, whatever the clock was before.
        EXPECT_EQ(a->body.animLastTick, 39);
        EXPECT_EQ(a->body.texAnimLastTick, 39);
        EXPECT_EQ(a->echo[0].animLastTick, 0) << "the copies are not touched";
    }
    Actor_SetEffectClock(0);
    // At clock 0 the last tick is -1. The cast compares its 16 bits, 0xFFFF, so the check does not
    // depend on how the sign is kept.
    EXPECT_EQ(static_cast<std::uint16_t>(A(0).body.animLastTick), 0xFFFF);
    BattleScene_Forget();
    Actor_SetEffectClock(5); // no actors: nothing to set
}

TEST_F(BattleActors, StartPositionsFaceTheSideAtTheSpeciesDistance) {
    // Some species stand further out than the 150 that species 1 and 252 get. The distance is the
    // same for both sides and only its sign changes.
    const std::pair<std::int16_t, float> cases[] = {{3, 185}, {250, 185}, {95, 225}, {130, 200},
                                                    {249, 200}, {208, 325}, {1, 150}, {252, 150}};
    for (const auto& [species, x] : cases) {
        for (int side = 0; side < 2; ++side) {
            BattleActor& a = A(side);
            a.body.species = species;
            a.framing.groundHeight = 12.0f;
            // None of these values is a correct result, so a coordinate that is not reset shows
            // up, z included.
            a.body.position = Vec3f{1, 2, 3};
            Actor_ResetPosition(&a);
            EXPECT_FLOAT_EQ(a.body.position.x, side == 0 ? -x : x) << species;
            EXPECT_FLOAT_EQ(a.body.position.y, 12.0f);
            EXPECT_FLOAT_EQ(a.body.position.z, 0.0f);
            // The yaws are half a turn apart, so the actor at -x and the one at +x face each
            // other.
            EXPECT_EQ(static_cast<std::uint16_t>(a.body.rotation.y), side == 0 ? 0x4000 : 0xC000);
        }
    }
    EXPECT_EQ(Actor_Opponent(&A(0)), &A(1));
    EXPECT_EQ(Actor_FacingSign(&A(1)), -1);
}

TEST_F(BattleActors, VisualPointsReadTheReactionRecordOrTheAnimationRows) {
    BattleActor& a = A(0);
    std::uint8_t reaction[ACTOR_REACTION_BYTES];
    for (int i = 0; i < ACTOR_REACTION_BYTES; ++i) {
        // The record is made of five-byte entries: x, y, a byte not checked here, kind and anchor.
        // The first byte of entry e is 0xF0 + e, negative when read as signed, and the others
        // equal their own position. Entry 15 starts at byte 75 and so reads -1, 76, 78 and 79.
        reaction[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0xF0 + i / 5 : i);
    }
    a.reactionRecord = reaction;
    // Two points of four bytes each, x, y, one more and kind, at bytes 12 and 16. They have no
    // anchor of their own; it comes from byte 2 or 3 of the same row.
    std::memcpy(Row(253) + 12, "\x05\x06\x07\x08\x09\x0A\x0B\x0C", 8);
    Row(253)[2] = 21;
    Row(253)[3] = 22;
    Row(82)[16] = 0x81;
    Row(ACTOR_ROW_HIT)[2] = 23;
    struct Case {
        std::int32_t id;
        std::int32_t x, y, kind, anchor;
    };
    const Case cases[] = {
        {252, -16, 1, 3, 4},            // entry 0; offsets signed
        {254, -15, 6, 8, 9},            // entry 1
        {291, -1, 76, 78, 79},          // entry 15
        {281, 9, 10, 12, 22},           // row 253 bytes 16-19 and byte 3
        {294, 5, 6, 8, 21},             // row 253 bytes 12-15 and byte 2
        {255, -127, 0, 0, 23},          // row 82 and row 254 byte 2
        {262, 0, 0, 0, 0},              // no point
        {251, 0, 0, 0, 0},
        {300, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Actor_VisualPointByte(&a, c.id, ACTOR_POINT_X), c.x) << c.id;
        EXPECT_EQ(Actor_VisualPointByte(&a, c.id, ACTOR_POINT_Y), c.y) << c.id;
        EXPECT_EQ(Actor_VisualPointByte(&a, c.id, ACTOR_POINT_KIND), c.kind) << c.id;
        EXPECT_EQ(Actor_VisualPointByte(&a, c.id, ACTOR_POINT_ANCHOR), c.anchor) << c.id;
    }
    // Airborne sides aim higher for some species and ids.
    mShown.snapshots[0].displayFlags = BATTLE_SHOW_AIRBORNE;
    // Entry e has its height at byte 5 x e + 1, so 26 belongs to entry 5, 11 to entry 2 and 56 to
    // entry 11. The lift depends on species and id: species 84 adds 45 to 26, species 163 adds 30,
    // and species 10 adds nothing. For id 269 the species even picks the entry: 163 reads entry 11
    // and adds 35, while species 10 stays at 11.
    const std::tuple<std::int16_t, std::int32_t, std::int32_t> lifted[] = {
        {84, 260, 26 + 45}, {163, 260, 26 + 30}, {163, 271, 11 + 35}, {10, 260, 26},
        {163, 269, 56 + 35}, {10, 269, 11},   // others take entry 2's height
    };
    for (const auto& [species, id, y] : lifted) {
        a.body.species = species;
        EXPECT_EQ(Actor_VisualPointByte(&a, id, ACTOR_POINT_Y), y) << species << " " << id;
    }
}

TEST_F(BattleActors, ResettingThePoseShowsThenLetsALaterHideWin) {
    BattleActor& a = A(1);
    a.body.species = 10;
    a.framing.groundHeight = 5.0f;
    struct Case {
        const char* name;
        std::uint16_t flags, hp;
        std::uint8_t pose;
        bool drawn;
        float y;
    };
    // The height is the ground at 5 plus 200 when airborne, whether the snapshot or the actor's
    // own pose says so. Scale and render effect are reset in all rows, even in those that end up
    // hidden.
    const Case cases[] = {
        {"plain", 0, 10, 0, true, 5.0f},
        {"airborne", BATTLE_SHOW_AIRBORNE, 10, 0, true, 205.0f},
        {"airborne pose", 0, 10, ACTOR_POSE_AIRBORNE, true, 205.0f},
        {"underground", BATTLE_SHOW_UNDERGROUND, 10, 0, false, 5.0f},
        {"look refresh", 0, 10, ACTOR_POSE_REFRESH_LOOK, false, 5.0f},
        {"fainted", 0, 0, 0, false, 5.0f},
    };
    for (const Case& c : cases) {
        // Drawn, double size and an effect are put back before each row, so the reset always has
        // something to undo and a row hidden before does not affect the next.
        a.body.node.flags = ACTOR_NODE_DRAWN;
        a.body.scale = Vec3f{2, 2, 2};
        a.body.renderEffect = 3;
        a.poseFlags = c.pose;
        mShown.snapshots[1].displayFlags = c.flags;
        mShown.snapshots[1].hp = c.hp;
        Actor_ResetPose(&a);
        EXPECT_EQ((a.body.node.flags & ACTOR_NODE_DRAWN) != 0, c.drawn) << c.name;
        EXPECT_FLOAT_EQ(a.body.position.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(a.body.scale.y, 1.0f) << c.name;
        EXPECT_EQ(a.body.renderEffect, 0) << c.name;
    }
    // A locked texture animation outside the rest and status-32 poses is let go.
    mShown.snapshots[1].hp = 10;
    a.poseFlags = 0;
    Actor_LockTexAnim(&a);
    Actor_ResetPose(&a);
    EXPECT_EQ(Actor_IsTexLocked(&a), 0);
    // With this pose flag the lock belongs to the pose itself, so resetting must keep it; letting
    // go would set the held texture moving again.
    a.poseFlags = ACTOR_POSE_STATUS32;
    Actor_LockTexAnim(&a);
    Actor_ResetPose(&a);
    EXPECT_EQ(Actor_IsTexLocked(&a), 1);
}

TEST_F(BattleActors, EventChecksReleaseTheEventOnlyWhenTheyHold) {
    using Check = int32_t (*)(int32_t);
    struct Case {
        Check check;
        BattleSnapshot holds;
    };
    BattleSnapshot airborne{}, underground{}, pose{}, seven{}, fainted{};
    airborne.displayFlags = BATTLE_SHOW_AIRBORNE;
    // All snapshots but the last get a hit point, because a zeroed one already counts as fainted.
    airborne.hp = underground.hp = pose.hp = seven.hp = 1;
    underground.displayFlags = BATTLE_SHOW_UNDERGROUND;
    pose.status = 32;
    seven.status = 7;
    const Case cases[] = {{Actor_CheckAirborne, airborne},
                          {Actor_CheckUnderground, underground},
                          {Actor_CheckStatusPose, pose},
                          {Actor_CheckStatus7, seven},
                          {Actor_CheckFainted, fainted}};
    for (const Case& c : cases) {
        // A healthy snapshot without flags or status, for which none of the checks holds. The 50
        // must stay, since an event released too early would go on before the actor has shown its
        // state.
        BattleSnapshot other{};
        other.hp = 1;
        mShown.snapshots[1] = other;
        mShown.hold = 50;
        EXPECT_EQ(c.check(1), 0);
        EXPECT_EQ(mShown.hold, 50);
        mShown.snapshots[1] = c.holds;
        EXPECT_EQ(c.check(1), 1);
        EXPECT_EQ(mShown.hold, 0);
    }
}

TEST_F(BattleActors, AHopRisesFallsAndMovesAlongTheFacing) {
    BattleActor& a = A(0);
    gActorHopGain[0] = 0.5f;
    gActorHopGain[1] = 0.5f;
    gActorHopDrag = 0.0f;
    SyntheticSineTable sines;
    a.body.rotation.y = 0x4000;
    // An angle of 0x4000 is a quarter turn, so the whole speed goes into the rise: sine 1 for y
    // and cosine 0 for z.
    ActorEffect_SetHop(&a, 0x4000, 1.0f);
    EXPECT_NEAR(a.effectState.motion.y, 1.0f, 1e-3);
    EXPECT_NEAR(a.effectState.motion.z, 0.0f, 1e-3);
    // The thrust reaches its target at once: no push; gravity 2 at gain 0.5 takes 1 a frame.
    ActorEffect_Hop(&a, 1.0f, 0.5f, 0x4000, 2.0f);
    EXPECT_NEAR(a.effectState.motion.y, 0.0f, 1e-3);
    ActorEffect_Hop(&a, 1.0f, 0.5f, 0x4000, 2.0f);
    EXPECT_NEAR(a.effectState.motion.y, -1.0f, 1e-3);
    // The position moves by the speed after its update: 0 in the first frame and -1 in the second.
    // Using the old speed would give 1 + 0 = 1.
    EXPECT_NEAR(a.body.position.y, -1.0f, 1e-3);
    // A forward speed carries the body along (cos, sin) of its yaw + 0x4000: side 0 faces -x.
    a.effectState.motion = Vec3f{0, 0, 2.0f};
    a.body.position = Vec3f{};
    ActorEffect_Hop(&a, 1.0f, 0.5f, 0x4000, 0.0f);
    EXPECT_NEAR(a.body.position.x, -2.0f, 1e-3);
    EXPECT_NEAR(a.body.position.z, 0.0f, 1e-3);
}

TEST_F(BattleActors, PortraitCamerasDrawOnlyWhenAskedAndClearToTheirColour) {
    SceneCamera cameras[2]{};
    ASSERT_EQ(SmallCamera_Command(0, &cameras[0], &cameras[1]), 0);
    ASSERT_NE(gSmallCameras[0], nullptr);
    ActorPlaceRecord place{};
    place.distance = 100.0f;
    place.x = 10.0f;
    place.y = 20.0f;
    A(0).placeRecord = &place;
    // Command 3 aims each camera from its actor's placement record and marks it to be drawn. It
    // relies on the records that command 0 created above.
    SmallCamera_Command(3, &cameras[0], &cameras[1]);
    EXPECT_FLOAT_EQ(cameras[0].target.x, 10.0f);
    EXPECT_FLOAT_EQ(cameras[0].target.y, 20.0f);
    EXPECT_NE(cameras[0].node.flags & BATTLE_CAMERA_ACTIVE, 0);
    EXPECT_EQ(cameras[1].node.flags & BATTLE_CAMERA_ACTIVE, 0) << "side 1 has no placement";

    SceneNode tree{};
    // The draw function is handed a tree and has to find it here to know which side's camera is
    // meant.
    gBattleScene.smallScene[0] = &tree;
    cameras[0].x = 30;
    cameras[0].width = 40;
    // 32 x 32 pixels of two bytes are 2048 bytes, or 256 elements of eight, with 16 to spare. The
    // element type also gives the image an alignment of eight bytes.
    std::vector<std::uint64_t> pixels(32 * 32 / 4 + 16);
    FrameImage image{};
    FrameImage_Init(&image, 0, FRAME_IMAGE_16BIT, 32, 32, pixels.data());
    FrameList list;
    const auto fills = [&] {
        int n = 0;
        for (const DisplayCommand* c = list.Start(); c != gDlCursor; ++c) {
            // A fill colour holds the 16-bit pixel twice, so 0x4A53 appears in both halves of the
            // word.
            n += c->w1 == 0x4A534A53u ? 1 : 0; // 19027 in both halves
        }
        return n;
    };
    SmallCamera_Draw(&tree, &image);
    EXPECT_EQ(cameras[0].node.flags & BATTLE_CAMERA_ACTIVE, 0) << "drawn once";
    EXPECT_EQ(cameras[0].x, 30) << "its viewport given back";
    EXPECT_EQ(cameras[0].width, 40);
    EXPECT_EQ(fills(), 1);
    // The first draw cleared the active bit, so the second must not add a single command.
    // Comparing the cursor shows that more strictly than counting fills would.
    const DisplayCommand* written = gDlCursor;
    SmallCamera_Draw(&tree, &image);
    EXPECT_EQ(gDlCursor, written) << "nothing while the redraw bit is clear";
    // The tree is a local variable, so the scene must not keep its address once the test has
    // ended.
    gBattleScene.smallScene[0] = nullptr;

    // Without room for the records there are none.
    BattleScene_Forget();
    Heap_PushTag(GAME_TAG('F', 'U', 'L', 'L'));
    // One block takes all the free bytes, so the allocations after it fail. The pointers must then
    // be null and Actor_CreateBoth must return 0, not leave one side half made.
    Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0);
    SmallCamera_Command(0, &cameras[0], &cameras[1]);
    EXPECT_EQ(gSmallCameras[0], nullptr);
    EXPECT_EQ(gSmallCameras[1], nullptr);
    EXPECT_EQ(Actor_CreateBoth(), 0);
    EXPECT_EQ(gBattleActors[0], nullptr);
    Heap_PopTag(GAME_TAG('F', 'U', 'L', 'L'));
}

// ---- Species data from the ROM ----------------------------------------------------------------

class ActorSpecies : public LoaderTest {
  protected:
    static void PutWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            // The ROM stores the highest byte first, whatever the host does. 1.5f has the bits
            // 0x3FC00000 and is written as 3F C0 00 00.
            b[at + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        }
    }
    static void PutHalf(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t w) {
        b[at] = static_cast<std::uint8_t>(w >> 8);
        b[at + 1] = static_cast<std::uint8_t>(w);
    }
    // A placement record: pitch, yaw, distance, x, y, frame and the replacement word.
    void PutPlace(std::int32_t species, std::int16_t yaw, float x, std::uint16_t replacement) {
        std::vector<std::uint8_t> b(32, 0);
        PutHalf(b, 0, 0x100);
        PutHalf(b, 2, static_cast<std::uint16_t>(yaw));
        PutWord(b, 4, std::bit_cast<std::uint32_t>(300.0f));
        PutWord(b, 8, std::bit_cast<std::uint32_t>(x));
        PutWord(b, 12, std::bit_cast<std::uint32_t>(20.0f));
        PutHalf(b, 16, 4);
        PutHalf(b, 18, replacement);
        // Placement records are 32 bytes each and are indexed by the species number itself.
        mRom.Put(ACTOR_SPECIES_DATA_ROM + ACTOR_PLACE_OFFSET + 32u * static_cast<std::uint32_t>(species), b);
    }
    void PutSpecies(std::int32_t s) {
        std::vector<std::uint8_t> framing(48, 0);
        // Word w of species s is 10 x s + w, so a wrong species or a wrong word shows in the
        // number: word 3 of species 7 is 73.
        for (int w = 0; w < 12; ++w) {
            PutWord(framing, 4 * w, std::bit_cast<std::uint32_t>(static_cast<float>(10 * s + w)));
        }
        mRom.Put(ACTOR_SPECIES_DATA_ROM + ACTOR_FRAMING_OFFSET + 48u * static_cast<std::uint32_t>(s), framing);
        std::vector<std::uint8_t> reaction(80, static_cast<std::uint8_t>(s));
        mRom.Put(ACTOR_SPECIES_DATA_ROM + ACTOR_REACTION_OFFSET + 80u * static_cast<std::uint32_t>(s), reaction);
        std::vector<std::uint8_t> a(32, 0);
        PutWord(a, 0, std::bit_cast<std::uint32_t>(1.5f));
        PutHalf(a, 16, static_cast<std::uint16_t>(-7));
        // This table starts with species 1, hence s - 1, while framing, reaction and placement use
        // s directly. Mixing the two would read the neighbouring species.
        mRom.Put(ACTOR_SPECIES_DATA_ROM + 32u * static_cast<std::uint32_t>(s - 1), a);
        // The animation table: row 0 byte 0 names the species.
        std::vector<std::uint8_t> table(ACTOR_ANIM_TABLE_BYTES, 0);
        table[0] = static_cast<std::uint8_t>(s);
        mRom.Put(kTablesAt + 0x2000u * static_cast<std::uint32_t>(s), table);
    }

    static constexpr std::uint32_t kTablesAt = 0x100000;
    BattleEvent mShown{};
    // Raw storage, because the archive's entries follow its head in one block: room for the head
    // and 300 entries, aligned to 16 bytes.
    alignas(16) std::uint8_t mArchive[sizeof(AssetArchive) + 300 * sizeof(AssetArchiveEntry)] = {};
};

TEST_F(ActorSpecies, AReloadReadsTheSpeciesDataAndMirrorsSideOnesPlacement) {
    auto* archive = reinterpret_cast<AssetArchive*>(mArchive);
    archive->count = 300;
    // Entry 0 describes no species; its size field carries the base that the offsets of the others
    // are added to. Species 7 thus lies at 0x100000 + 7 x 0x2000 = 0x10E000.
    archive->entries[0].size = kTablesAt; // the tables' base
    for (std::uint32_t s = 1; s < 300; ++s) {
        archive->entries[s] = AssetArchiveEntry{0x2000u * s, ACTOR_ANIM_TABLE_BYTES, 0, 0};
    }
    PutSpecies(7);
    PutSpecies(8);
    PutPlace(7, 0x1000, 40.0f, ACTOR_PLACE_OWN);
    // A replacement word of 3 leads to record 2, one less than the word. It counts for side 1
    // only, and the record found there is used without mirroring.
    PutPlace(8, 0x1000, 40.0f, 3);   // side 1 takes record 2 over it, as stored
    PutPlace(2, 0x2000, 55.0f, 0);
    RunOnGameThread([&] {
        gBattleShownEvent = &mShown;
        ASSERT_EQ(Actor_CreateBoth(), 1);
        gActorAnimArchive = archive;
        // Side 1 loads species 7 and then 8, which covers both a mirrored own placement and a
        // replaced one, and also a reload over data already present. Side 0 stays at species 7,
        // which the last part of the test relies on.
        for (const auto& [side, species] : {std::pair{0, 7}, std::pair{1, 7}, std::pair{1, 8}}) {
            SCOPED_TRACE(std::to_string(side) + " " + std::to_string(species));
            BattleActor& a = *gBattleActors[side];
            a.wantedSpecies = static_cast<std::uint16_t>(species);
            // All bits are set so that the reset to 0 by a real reload can be seen.
            a.poseFlags = 0xFF;
            Actor_ReloadSpecies(&a);
            EXPECT_EQ(a.shownSpecies, species);
            EXPECT_EQ(a.animTable[0], species);
            EXPECT_EQ(a.reactionRecord[79], species);
            EXPECT_FLOAT_EQ(a.speciesRecord->x, 1.5f);
            EXPECT_EQ(a.speciesRecord->pitch, -7);
            // Framing words 7, 8 limits; 3 height offset; 1 distance; 2 ground; 4-6 focus; 5 again.
            const float base = 10.0f * species;
            EXPECT_FLOAT_EQ(a.framing.limit[0], base + 7);
            EXPECT_FLOAT_EQ(a.framing.limit[1], base + 8);
            EXPECT_FLOAT_EQ(a.framing.heightOffset, base + 3);
            EXPECT_FLOAT_EQ(a.framing.distanceScale, base + 1);
            EXPECT_FLOAT_EQ(a.framing.groundHeight, base + 2);
            EXPECT_FLOAT_EQ(a.framing.focus.z, base + 6);
            // Word 5 is stored twice, as part of the focus and again as the focus height, so a
            // change to one of them does not reach the other.
            EXPECT_FLOAT_EQ(a.framing.focusHeight, base + 5);
            EXPECT_FLOAT_EQ(a.body.position.y, base + 2) << "placed on its ground";
            EXPECT_FLOAT_EQ(a.body.position.x, side == 0 ? -150.0f : 150.0f);
            EXPECT_EQ(a.poseFlags, 0);
            ASSERT_NE(a.placeRecord, nullptr);
            const bool replaced = side == 1 && species == 8;
            // Side 1 stands opposite, so x and yaw of its own record change sign, 40 to -40 and
            // 0x1000 to -0x1000. The replaced record keeps 55 and 0x2000.
            EXPECT_FLOAT_EQ(a.placeRecord->x, replaced ? 55.0f : side == 1 ? -40.0f : 40.0f);
            EXPECT_EQ(a.placeRecord->yaw, replaced ? 0x2000 : side == 1 ? -0x1000 : 0x1000);
            EXPECT_EQ(a.placeRecord->frame, 4);
        }
        // The species already shown: nothing changes, not even the pose.
        BattleActor& a = *gBattleActors[0];
        a.poseFlags = ACTOR_POSE_REST_LOOP;
        a.body.position.x = 3.0f;
        // The wanted species is still 7, the one shown. The pose flag and x = 3 survive only if
        // the function returns before it loads or places anything.
        Actor_ReloadSpecies(&a);
        EXPECT_EQ(a.poseFlags, ACTOR_POSE_REST_LOOP);
        EXPECT_FLOAT_EQ(a.body.position.x, 3.0f);
        BattleScene_Forget();
    });
}

} // namespace
} // namespace KorvaneTest
