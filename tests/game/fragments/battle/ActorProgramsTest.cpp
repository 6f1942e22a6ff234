// The actor programs a shown event starts, played frame by frame through the actor module over the
// test's own animation rows, camera tables and lists: when the battle interface is released, when
// the picture signals come and what the programs leave the cameras, sounds and visuals.

#include "../../GameFixtures.h"

#include "game/audio/SoundVoices.h"
#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/ActorEventRoutines.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/ActorMovePrograms.h"
#include "game/fragments/battle/ActorReactionPrograms.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace KorvaneTest {
namespace {

struct ProgramSeen {
    int frame;
    std::uint8_t signals;
    std::int16_t hold;
    std::uint8_t phase;
};

std::vector<ProgramSeen>* sProgramSeen;
std::vector<std::string>* sProgramHeard;

// Runs last in the actor's frame: what the program left after its routines ran.
void ProgramObserve(BattleActor* actor) {
    if (sProgramSeen != nullptr) {
        sProgramSeen->push_back({actor->frame, gBattleShownEvent->signals, gBattleShownEvent->hold, actor->phase});
    }
}

void ProgramHearMove(int32_t move, int32_t species, int32_t variant) {
    if (sProgramHeard != nullptr) {
        sProgramHeard->push_back("move " + std::to_string(move) + " " + std::to_string(species) + " " +
                          std::to_string(variant));
    }
}

void ProgramHearEvent(int32_t kind, int32_t argument) {
    if (sProgramHeard != nullptr) {
        sProgramHeard->push_back("event " + std::to_string(kind) + " " + std::to_string(argument));
    }
}

void ProgramCameraMark(SceneCamera*, void*) {}

// A host-order animation record of n frames.
struct ProgramAnimRecord {
    std::uint16_t words[8] = {};
    explicit ProgramAnimRecord(std::uint16_t frames) { words[5] = frames; }
};

class ActorPrograms : public ::testing::Test {
  protected:
    ActorPrograms() {
        sProgramSeen = &mSeen;
        sProgramHeard = &mHeard;
        Sound_SetMoveSoundListenerForTests(ProgramHearMove);
        Sound_SetEventSoundListenerForTests(ProgramHearEvent);
        gBattleShownEvent = &mShown;
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        EXPECT_EQ(ActorSys_Command(0), 0);
        EXPECT_EQ(Camera_Command(0, &mMain, &mSecond), 0);
        for (BattleActor* a : gBattleActors) {
            a->animTable = mTable;
            a->effectKind = 255;
            a->body.animRecord = mAnim.words;
        }
        gCameraProgramTable[0][0] = ProgramCameraMark;
        gBattle.shown[0].hp = gBattle.shown[1].hp = 100.0f;
    }
    ~ActorPrograms() override {
        Sound_SetMoveSoundListenerForTests(nullptr);
        Sound_SetEventSoundListenerForTests(nullptr);
        std::memset(gActorProgramTable, 0, sizeof gActorProgramTable);
        std::memset(gCameraProgramTable, 0, sizeof gCameraProgramTable);
        std::memset(gCameraMoveShots, 0, sizeof gCameraMoveShots);
        gActorLists = ActorLists{};
        gBattle.shown[0].hp = gBattle.shown[1].hp = 0.0f;
        BattleScene_Forget();
        sProgramSeen = nullptr;
        sProgramHeard = nullptr;
    }

    BattleActor& A(int side) { return *gBattleActors[side]; }
    std::uint8_t* Row(int row) { return mTable + row * ACTOR_ANIM_ROW_BYTES; }
    void Cue(int row, int start, int cue, int end, int hit) {
        std::uint8_t* r = Row(row);
        r[0] = 255;
        r[1] = 255;
        r[6] = static_cast<std::uint8_t>(start);
        r[9] = static_cast<std::uint8_t>(cue);
        r[10] = static_cast<std::uint8_t>(end);
        r[11] = static_cast<std::uint8_t>(hit);
    }
    // Shows the event and starts its program, watched from the actor's last slot.
    void Show(int side, int kind, int move) {
        BattleEvent_Post(side, kind, move);
        ActorSys_DispatchEvent();
        A(side).routines[ACTOR_SLOTS - 1] = ProgramObserve;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ActorSys_Update();
        }
    }
    // The frame of the first watched frame whose signals hold the bits; -1 for none.
    int SignalFrame(std::uint8_t bits) const {
        for (const ProgramSeen& s : mSeen) {
            if ((s.signals & bits) == bits) {
                return s.frame;
            }
        }
        return -1;
    }
    // The frame the program released the battle interface in (the watched frame before it counted
    // up from the reset frame); -1 for none.
    int EndFrame() const {
        for (std::size_t i = 1; i < mSeen.size(); ++i) {
            if (mSeen[i].hold == 0 && mSeen[i - 1].hold != 0) {
                return mSeen[i - 1].frame + 1;
            }
        }
        return -1;
    }

    TestHeap mHeap{1024 * 1024};
    BattleEvent mShown{};
    SceneCamera mMain{};
    SceneCamera mSecond{};
    std::uint8_t mTable[ACTOR_ANIM_TABLE_BYTES] = {};
    ProgramAnimRecord mAnim{200};
    std::vector<ProgramSeen> mSeen;
    std::vector<std::string> mHeard;
};

TEST_F(ActorPrograms, AnAttackSignalsItsHitAndEndsAtItsEndFrame) {
    struct Case {
        int move, end, hit, timedList;
        int signalAt, endAt;
    };
    const std::uint8_t timed[] = {0, 153, 0, 208};
    const Case cases[] = {
        {33, 30, 5, 0, 0, 30},   // 30 - 30 < 5: the hit is signalled with the start
        {33, 60, 5, 0, 5, 60},   // at the hit
        {153, 60, 5, 1, 35, 60}, // late by 30
        {153, 20, 5, 1, 5, 20},  // ends too soon for the late signal
        {208, 80, 5, 1, 59, 80}, // late by 54
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move * 1000 + c.end);
        mSeen.clear();
        gActorLists.timedReleaseMoves = {timed, c.timedList != 0 ? 4 : 0};
        Cue(c.move - 1, 0, 0, c.end, c.hit);
        mShown.signals = 0;
        Show(0, 0, c.move);
        Run(c.end + 10);
        EXPECT_EQ(SignalFrame(0x01), c.signalAt);
        EXPECT_EQ(EndFrame(), c.endAt);
        EXPECT_EQ(A(0).phase, 4);
    }
}

TEST_F(ActorPrograms, AnAttackWithEndFrameZeroEndsWhenItsAnimationDoes) {
    Cue(32, 0, 0, 0, 5);
    Show(0, 0, 33);
    Run(12);
    EXPECT_GT(mShown.hold, 0);
    A(0).body.animTime = 199 << 16;
    Run(1);
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_EQ(A(0).phase, 4);
}

// Without a model the body has no animation: an action waiting for its end ends at once instead of
// holding the battle for the whole counter.
TEST_F(ActorPrograms, AnActionWithoutAnAnimationEndsAtOnce) {
    Cue(32, 0, 0, 0, 5);
    A(0).body.animRecord = nullptr;
    Show(0, 0, 33);
    Run(1);
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_EQ(A(0).phase, 4);
}

// The start frame shifts the cue: the action's frames count from the start frame.
// Move 187's wobble starts 51 frames after the hit and is not stepped before: its phase step stays
// untouched until then.
TEST_F(ActorPrograms, Move187StartsItsEffectFiftyOneFramesAfterTheHit) {
    Cue(186, 0, 0, 90, 5);
    Show(0, 0, 187);
    for (int i = 0; i < 60; ++i) {
        Run(1);
        const int f = A(0).frame - 1;
        if (f < 5 + 51) {
            EXPECT_EQ(A(0).effectState.angleC, 0) << f;
        } else {
            EXPECT_EQ(A(0).effectState.angleC, 2730 + 1274) << "started and stepped once";
            break;
        }
    }
    EXPECT_EQ(A(0).effectKind, 26);
}

TEST_F(ActorPrograms, ANegativeHitFrameStartsTheActionEarly) {
    Cue(32, 4, 0, 44, static_cast<std::uint8_t>(-6));
    Show(0, 0, 33);
    Run(3);
    ASSERT_GE(mSeen.size(), 1u);
    // The assets came at once: set up in the first frame, which runs from the hit frame.
    EXPECT_EQ(mSeen[0].frame, -6);
    EXPECT_EQ(A(0).hitFrame, -10);
    EXPECT_EQ(A(0).endFrame, 40);
}

TEST_F(ActorPrograms, WhileTheAssetsLoadTheProgramWaitsWithTheHoldAtMinusOne) {
    Cue(32, 0, 0, 30, 5);
    Show(0, 0, 33);
    A(0).assets.state = 0x40; // sent, not answered
    Run(20);
    EXPECT_EQ(mShown.hold, -1);
    EXPECT_EQ(A(0).phase, 5);
    EXPECT_EQ(mShown.signals, 0);
    A(0).assets.state = 0;
    Run(1);
    EXPECT_EQ(mShown.hold, 600 - 1) << "set up and counted down in the same frame";
    EXPECT_EQ(A(0).phase, 0);
}

TEST_F(ActorPrograms, CameraShot33LeavesCameraOneAlone) {
    Cue(32, 0, 0, 30, 5);
    for (const auto& [shot, marked] : {std::pair{33, false}, std::pair{5, true}}) {
        SCOPED_TRACE(shot);
        gCameraMoveShots[33][1] = static_cast<std::uint8_t>(shot);
        CameraProgram_Clear(gCameraPrograms[0]);
        Show(0, 0, 33);
        Run(2);
        EXPECT_EQ(gCameraPrograms[0]->shot, shot);
        EXPECT_EQ(gCameraPrograms[0]->slots[0].routine == ProgramCameraMark, marked);
    }
}

TEST_F(ActorPrograms, TheMoveSoundTakesItsVariantFromThePictureKind) {
    Cue(32, 0, 0, 30, 5);
    A(0).shownSpecies = 279;
    for (const auto& [flags, variant] : {std::pair{1, 2}, std::pair{2, 0}}) {
        mHeard.clear();
        mShown.pictureFlags = static_cast<std::uint8_t>(flags);
        Show(0, 0, 33);
        Run(10);
        EXPECT_EQ(mHeard, (std::vector<std::string>{"move 33 300 " + std::to_string(variant)}));
    }
    // The plain attack of a hit on oneself plays move 300, taken as move 1.
    mHeard.clear();
    Cue(0, 0, 0, 30, 5);
    Show(0, 1, 0);
    Run(10);
    EXPECT_EQ(mHeard, (std::vector<std::string>{"move 1 300 0"}));
}

TEST(MoveSounds, MovesOutsideTheTableAndFormsAreTakenAsTheTableSays) {
    std::vector<std::string> heard;
    sProgramHeard = &heard;
    Sound_SetMoveSoundListenerForTests(ProgramHearMove);
    const std::tuple<int, int> calls[] = {{300, 254}, {0, 1}, {252, 1}, {299, 1}, {251, 278}, {1, 253}};
    for (const auto& [move, species] : calls) {
        Sound_PlayMoveSound(move, species, 4, 0);
    }
    Sound_SetMoveSoundListenerForTests(nullptr);
    sProgramHeard = nullptr;
    EXPECT_EQ(heard, (std::vector<std::string>{"move 1 201 4", "move 251 201 4", "move 1 253 4"}));
}

TEST_F(ActorPrograms, TheRestMoveSignalsBothBitsAtItsHitAndEnds) {
    Cue(155, 0, 0, 40, 8);
    Show(1, 0, 156);
    Run(50);
    EXPECT_EQ(SignalFrame(0x05), 8);
    EXPECT_EQ(EndFrame(), 40);
    EXPECT_EQ(A(1).poseFlags & ACTOR_POSE_REST_LOOP, 0);
    EXPECT_NE(A(1).poseFlags & ACTOR_POSE_REST_FX, 0);
}

TEST_F(ActorPrograms, TheEventRowOfKind24TakesRow259AndTheShotOfEntry254) {
    Cue(259, 2, 0, 30, 6);
    gCameraMoveShots[252][1] = 7;
    gCameraMoveShots[254][1] = 9;
    Show(0, 24, 13);
    Run(40);
    EXPECT_EQ(gCameraPrograms[0]->shot, 9);
    EXPECT_EQ(SignalFrame(0x01), 6);
    EXPECT_EQ(EndFrame(), 30);
    EXPECT_EQ(A(0).phase, 1);
}

TEST_F(ActorPrograms, AReactionIsLengthenedForItsCueByItsKindsRule) {
    struct Case {
        int kind, frames, cue, flags, end;
    };
    const Case cases[] = {
        {12, 60, 50, 0x10, 90}, // L40: 60 - 50 <= 39
        {12, 60, 20, 0x10, 60},
        {12, 60, 50, 0x00, 60}, // only with picture flag bit 4
        {13, 60, 25, 0x10, 65}, // L21 from cue 21
        {13, 60, 20, 0x10, 60},
        {16, 60, 31, 0x10, 71}, // L31 from cue 31
        {16, 60, 30, 0x10, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.cue));
        ProgramAnimRecord anim(static_cast<std::uint16_t>(c.frames));
        A(1).body.animRecord = anim.words;
        const int move = c.kind == 16 ? 1 : 33; // kind 16 shows the row of move 1
        Row(move - 1)[8] = static_cast<std::uint8_t>(c.cue);
        Row(move - 1)[7] = 5;
        mShown.pictureFlags = static_cast<std::uint8_t>(c.flags);
        Show(1, c.kind, 33);
        Run(1);
        EXPECT_EQ(A(1).endFrame, c.end);
        A(1).body.animRecord = mAnim.words;
    }
}

TEST_F(ActorPrograms, AReactionEndsFiftyFramesAfterTheShownHitPointsReachZero) {
    for (const auto& [faintAt, endAt] : {std::pair{20, 70}, std::pair{-1, 120}}) {
        SCOPED_TRACE(faintAt);
        mSeen.clear();
        gBattle.shown[1].hp = 100.0f;
        ProgramAnimRecord anim(120);
        A(1).body.animRecord = anim.words;
        Row(32)[7] = 5;
        Show(1, 12, 33);
        Run(1);
        for (int i = 0; i < 200 && A(1).phase == 0; ++i) {
            if (A(1).frame == faintAt) {
                gBattle.shown[1].hp = 0.0f;
            }
            Run(1);
        }
        EXPECT_EQ(EndFrame(), endAt);
        EXPECT_EQ(A(1).frame, 300 + 1);
        A(1).body.animRecord = mAnim.words;
    }
}

TEST_F(ActorPrograms, AReactionEndingAtFrame15KeepsItsPoses) {
    for (const auto& [frames, kept] : {std::pair{15, 3}, std::pair{16, 0}}) {
        SCOPED_TRACE(frames);
        ProgramAnimRecord anim(static_cast<std::uint16_t>(frames));
        A(1).body.animRecord = anim.words;
        Row(32)[7] = 5;
        Show(1, 12, 33);
        Run(1);
        A(1).poseFlags |= ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32;
        Run(frames + 2);
        EXPECT_EQ(A(1).phase, 1);
        EXPECT_EQ(A(1).poseFlags & 3, kept);
        A(1).body.animRecord = mAnim.words;
    }
}

TEST_F(ActorPrograms, AStatusEventSignalsAtFrame2WithItsSoundAndEndsAtFrame71) {
    struct Case {
        int kind;
        std::uint16_t displayFlags;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {6, 0, {"event 24 0"}},
        {63, 0, {"event 14 0"}},
        {69, 0, {"event 30 0"}},
        {69, BATTLE_SHOW_UNDERGROUND, {}},
        {86, 0, {"event 295 0"}},
        {89, 0, {"event 47 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        mSeen.clear();
        mHeard.clear();
        mShown.signals = 0;
        mShown.snapshots[0].displayFlags = c.displayFlags;
        Show(0, c.kind, 0);
        Run(80);
        EXPECT_EQ(mHeard, c.heard);
        EXPECT_EQ(SignalFrame(0x05), 2);
        EXPECT_EQ(EndFrame(), 71);
    }
}

TEST_F(ActorPrograms, ASpecialEventOnABlockedSideShowsNothing) {
    struct Case {
        int kind;
        std::uint16_t status, hp;
        bool blocked;
        std::int16_t hold; // when not blocked
    };
    const Case cases[] = {
        {95, 32, 50, true, 0},   {95, 0, 0, true, 0},     {95, 7, 50, false, 0}, // status 7: row 0, released
        {95, 0, 50, false, 44},  {96, 32, 50, false, 60}, {98, 7, 50, true, 0},
        {92, 32, 0, false, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.status) + "/" + std::to_string(c.hp));
        mShown.snapshots[1].status = c.status;
        mShown.snapshots[1].hp = c.hp;
        Show(1, c.kind, 0);
        A(1).routines[ACTOR_SLOTS - 1] = Actor_NoOp;
        Run(1);
        if (c.blocked) {
            EXPECT_EQ(mShown.hold, 0);
            EXPECT_EQ(A(1).routines[1], Actor_NoOp) << "the routine ended";
            EXPECT_EQ(A(1).routines[0], Actor_NoOp);
        } else {
            EXPECT_EQ(mShown.hold, c.hold);
            EXPECT_NE(A(1).routines[0], Actor_NoOp) << "the actor got its next program";
        }
    }
}

TEST_F(ActorPrograms, TheTellingOfKinds48To54ShowsItsVariantsVisualAndSound) {
    const int sounds[7] = {28, 26, 27, 42, 26, 41, 23};
    const int visuals[7] = {275, 262, 263, 288, 289, 287, 268};
    for (int kind = 48; kind <= 54; ++kind) {
        SCOPED_TRACE(kind);
        mSeen.clear();
        mHeard.clear();
        mShown.signals = 0;
        gVisualDriver.secondId = 0;
        Show(0, kind, 0);
        Run(10);
        EXPECT_EQ(gVisualDriver.secondId, visuals[kind - 48]);
        Run(60);
        EXPECT_EQ(mHeard, (std::vector<std::string>{"event " + std::to_string(sounds[kind - 48]) + " 0"}));
        EXPECT_EQ(SignalFrame(0x05), 2);
        EXPECT_EQ(EndFrame(), 51);
    }
}

TEST_F(ActorPrograms, AHitEventHoldsTheInterfaceForItsKindsLength) {
    struct Case {
        int kind, hold, end;
    };
    const Case cases[] = {{2, 62, 60}, {3, 62, 60}, {7, 37, 35}, {8, 37, 35}, {9, 37, 35}, {44, 62, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        mSeen.clear();
        mShown.signals = 0;
        Show(0, c.kind, 0);
        Run(c.end + 5);
        ASSERT_FALSE(mSeen.empty());
        EXPECT_EQ(mSeen[0].hold, c.hold);
        EXPECT_EQ(mSeen[0].signals & 0x05, 0x05) << "signalled with the start";
        EXPECT_EQ(EndFrame(), c.end);
    }
}

// The recall ends only at frame 70 with its assets idle: passed while they were busy, the step does
// not happen and only the hold's countdown releases the interface.
TEST_F(ActorPrograms, ATimedStepPassedWhileTheAssetsWereBusyDoesNotHappen) {
    for (const bool busyAt70 : {false, true}) {
        SCOPED_TRACE(busyAt70);
        mSeen.clear();
        Show(0, 31, 0);
        for (int i = 0; i < 100; ++i) {
            if (busyAt70) {
                A(0).assets.state = A(0).frame >= 65 && A(0).frame <= 75 ? 0x40 : 0;
            }
            Run(1);
        }
        EXPECT_EQ(EndFrame(), busyAt70 ? -1 : 70);
        EXPECT_EQ(A(0).routines[2] == &ActorRoutine_RecallEnd, busyAt70);
    }
}

// A model request that cannot be sent (here: no loader) counts as answered, so the status change
// after a send-out goes on instead of waiting for an answer that never comes.
TEST_F(ActorPrograms, AStatusChangeWhoseModelRequestCannotBeSentGoesOn) {
    for (const int kind : {45, 46, 47}) {
        SCOPED_TRACE(kind);
        mSeen.clear();
        mShown.signals = 0;
        Show(1, kind, 0);
        Run(80);
        EXPECT_EQ(A(1).modelAsked, 0);
        EXPECT_EQ(A(1).phase, 6);
        EXPECT_EQ(SignalFrame(0x01), 0);
        EXPECT_EQ(EndFrame(), 60);
    }
}

// Whatever the event, its program releases the battle interface: no kind waits for good on
// assets, models or an animation the side does not have.
TEST_F(ActorPrograms, EveryEventKindReleasesTheInterface) {
    for (int kind = 0; kind <= 106; ++kind) {
        for (const int move : {33, 19, 91, 144, 156, 164, 187, 251}) {
            if (kind != 0 && move != 33) {
                continue;
            }
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(move));
            for (BattleActor* a : gBattleActors) {
                a->body.animRecord = nullptr;
                a->phase = 0;
            }
            Show(kind % 2, kind, move);
            int frames = 0;
            do {
                Run(1);
            } while (mShown.hold != 0 && ++frames < 1000);
            EXPECT_EQ(mShown.hold, 0);
        }
    }
}

// The short entrance: the second view widens by 30 a frame once the side-0 pose ends, takes the
// screen, and the interface is released when the side-1 pose ends.
TEST_F(ActorPrograms, TheEntranceSplitWidensTheSecondViewAndReleasesAtTheEnd) {
    Show(1, 34, 0);
    Run(2);
    EXPECT_EQ(A(0).phase, 1);
    EXPECT_EQ(mShown.signals & 0x01, 0x01);
    A(0).body.animTime = 199 << 16;
    Run(1);
    ASSERT_EQ(A(0).phase, 2);
    std::vector<int> widths;
    for (int i = 0; i < 11; ++i) {
        Run(1);
        widths.push_back(gCameraPrograms[1]->viewport[2]);
        EXPECT_EQ(gCameraPrograms[0]->viewport[2] + gCameraPrograms[1]->viewport[2], 320);
    }
    EXPECT_EQ(widths, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 320}));
    EXPECT_EQ(gCameraPrograms[1]->viewport[0], 0);
    EXPECT_EQ(A(0).phase, 3);
    Run(45);
    EXPECT_EQ(A(0).phase, 5);
    EXPECT_GT(mShown.hold, 0);
    A(1).body.animTime = 199 << 16;
    Run(1);
    EXPECT_EQ(mShown.hold, 0);
    EXPECT_EQ(A(0).phase, 6);
}

} // namespace
} // namespace KorvaneTest
