// The helpers every move program's routines begin with: waiting for the actor's assets and loading
// an animation row's action cue.

#include "game/fragments/battle/ActorMovePrograms.h"

#include "ActorProgramsInternal.h"

#include "game/audio/Commentary.h"
#include "game/audio/SoundVoices.h"
#include "game/fragments/battle/ActorEffects.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/CrossCheck.h"

#include <cstdint>

namespace {

using namespace Game::ActorPrograms;

constexpr std::int32_t kBusyBits = 0xD0;
// Bit 0x10 counts as busy but not as unloaded: a state of 0x10 lets Actor_TakeAssets succeed and
// the set-up go on, while Actor_AssetsBusy still keeps the play routines waiting.
constexpr std::int32_t kNotLoadedBits = 0xC0;

void SetHold(std::int16_t value) {
    Hold(value);
}

constexpr std::int32_t kAction = 600;
constexpr std::int32_t kPlainMove = 300;

// What every begin routine does before its own steps: the visuals reset, the cry stopped and the
// assets of the visual asked for, the battle interface held until they are in.
void BeginVisual(BattleActor* actor, std::int32_t id) {
    BattleVis_Reset(1);
    Sound_StopCry();
    // A hold of -1 is not counted down, so it lasts through loading until a later routine replaces
    // it with kAction.
    Hold(-1);
    Actor_RequestVisual(actor, id);
}

void QueueMove(BattleActor* actor) {
    BattleVis_QueueMoveVisual(actor->moveId, actor, Actor_Opponent(actor));
}

// The end of an action with a cue: at `endFrame`, or with an end frame of 0 when the body
// animation is through; a finished body animation meanwhile falls back to the idle row.
bool ActionEnds(BattleActor* actor) {
    if (actor->endFrame == 0) {
        return AnimEnded(actor);
    }
    if (AnimEnded(actor)) {
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    }
    return actor->frame == actor->endFrame;
}

bool SpeciesListed(const BattleActor* actor, const ActorList& list) {
    return Listed(list, actor->body.species);
}

// The frame after the hit at which a timed-release move signals; 0 for the others.
std::int32_t ReleaseOffset(std::int32_t move) {
    switch (move) {
    case 120:
    case 153: return 30;
    case 135: return 70;
    case 208: return 54;
    case 234:
    case 235:
    case 236: return 95;
    default: return 0;
    }
}

void SignalMoveHit(BattleActor* actor) {
    const std::int32_t f = actor->frame;
    const std::int32_t h = actor->hitFrame;
    const std::int32_t end = actor->endFrame;
    std::int32_t at = 0;
    // Timed moves signal late if there is room: move 120 with hit 20 and end 60 signals at 20 + 30
    // = 50, but with end 45 it falls back to 20. With a hit frame of 0 or more, an end frame of 0
    // falls back to the hit as well.
    if (Listed(gActorLists.timedReleaseMoves, actor->moveId)) {
        const std::int32_t offset = ReleaseOffset(actor->moveId);
        at = end >= h + offset ? h + offset : h;
    } else {
        // Other moves signal at the hit only if at least 30 frames follow it. Hit 20 with end 60
        // signals at 20; hit 20 with end 40 leaves 10, which is below 20, so the signal comes at
        // frame 0. Hit 20 with end 0 does the same.
        at = end - 30 >= h ? h : 0;
    }
    if (f == at) {
        Signal(kSignalHit);
    }
}

// The release of the attack at its hit frame.
void ReleaseMove(BattleActor* actor) {
    const std::int32_t move = actor->moveId;
    if (move == 226 && RestStatus(actor)) {
        Actor_ReleasePose(actor);
        VisEffect_ReleaseForActor(actor);
    }
    // These two start their effect in Actor_PlayMoveFrame instead: move 185 at frame 0, move 187
    // fifty-one frames after the hit.
    if (move != 185 && move != 187) {
        StartEffect(actor);
    }
    Camera_StartShake(0);
    if (move == 89 || move == 90) {
        Camera_StartShake(45);
    } else if (move == 175 || move == 216 || move == 218 || move == 222) {
        Camera_StartShake(55);
    }
    if (move == 106) {
        actor->body.renderEffect = 1;
    }
    if (Listed(gActorLists.groundMarkerMoves, move)) {
        actor->body.node.byteA |= ACTOR_NODE_GROUND_MARKER;
    }
    // Returning here drops both the queued visual and the sound; the effect above has already been
    // started.
    if (move == 174 && (PictureFlags() & 0x80) == 0) {
        return;
    }
    // For moves 110, 122 and 205 a listed species suppresses the queued visual, yet the move sound
    // below still plays.
    bool queue = true;
    if (move == 110) {
        queue = !SpeciesListed(actor, gActorLists.move110Species);
    } else if (move == 122) {
        queue = !SpeciesListed(actor, gActorLists.move122Species);
    } else if (move == 205) {
        queue = !SpeciesListed(actor, gActorLists.move205Species);
    }
    if (queue) {
        QueueMove(actor);
    }
    MoveSound(actor, move, SoundVariant());
}

void EndMove(BattleActor* actor) {
    actor->poseFlags &= static_cast<std::uint8_t>(~(ACTOR_POSE_REST_LOOP | ACTOR_POSE_AIRBORNE));
    EndAction(actor, 4);
    if (actor->moveId == 185 || actor->moveId == 104) {
        actor->body.alpha = 255;
    }
}

void CopyRow(BattleActor* actor, std::int32_t row, std::int32_t effectKind) {
    actor->effectKind = static_cast<std::uint8_t>(effectKind);
    Actor_LoadRow(actor, row);
}

// What every set-up does first once the assets are in.
void SetUpCommon(BattleActor* actor) {
    Actor_LeavePlaceholder(actor);
    IdleOpponent(actor);
}


// The count starts one early when the body animation decides the end: a start frame of 12 gives 11
// with an end frame of 0, and 12 otherwise.
std::int32_t FrameFromStart(const BattleActor* actor) {
    return actor->endFrame == 0 ? actor->startFrame - 1 : actor->startFrame;
}

// The three offsets are signed, so a byte of 251 is read as -5; the fourth byte, the kind, is
// taken as it is.
void CopyOrigin(BattleActor* to, const std::uint8_t* bytes) {
    for (int i = 0; i < 3; ++i) {
        to->originOffset[i] = static_cast<std::int8_t>(bytes[i]);
    }
    to->originKind = bytes[3];
}

} // namespace

extern "C" {

int32_t Actor_AssetsBusy(BattleActor* actor) {
    return actor->assets.state & kBusyBits;
}

int32_t Actor_PollAssets(BattleActor* actor) {
    AnimRequest_Poll(&actor->assets);
    return actor->assets.state & kNotLoadedBits;
}

// Called again each frame until it returns 1. The assets are registered on every successful call,
// so a caller must stop asking after the first success: the set-up routines remove themselves, and
// ActorRoutine_PlaySendOut moves on to phase 3.
int32_t Actor_TakeAssets(BattleActor* actor) {
    const bool loaded = Actor_PollAssets(actor) == 0;
    Port_XcheckMoveLoad(loaded ? 1u : 0u);
    if (!loaded) {
        return 0;
    }
    BattleVis_RegisterLoadedAssets(&actor->assets);
    return 1;
}

void Actor_RequestVisual(BattleActor* actor, int32_t id) {
    BattleVis_LoadVisualAssets(&actor->assets, id);
}

void ActorRoutine_LoadVisual0(BattleActor* actor) {
    SetHold(-1);
    Actor_RequestVisual(actor, 0);
}

void ActorRoutine_LoadMoveVisual(BattleActor* actor) {
    SetHold(-1);
    Actor_RequestVisual(actor, actor->moveId);
}

void Actor_QueueMoveVisualAndSound(BattleActor* actor) {
    QueueMove(actor);
    Actor_PlayMoveSound(actor);
}

void Actor_PlayMoveSound(BattleActor* actor) {
    MoveSound(actor, actor->moveId, SoundVariant());
}

// Spreads one row of the animation table over the actor, and its bytes 16 to 19 over the opponent
// if there is one. The values overwrite those of the previous action, so a row must be loaded
// before a cue animation or a frame test uses them.
void Actor_LoadRow(BattleActor* actor, int32_t row) {
    Port_XcheckMoveChoice(actor == gBattleActors[0] ? 1u : 0u, static_cast<std::uint32_t>(row));
    const std::uint8_t* r = Actor_AnimRow(actor, row);
    actor->bodyAnim = r[0];
    actor->texAnim = r[1];
    actor->anchorA = r[2];
    actor->anchorB = r[3];
    actor->startFrame = r[6];
    actor->cueFrame = r[9];
    actor->endFrame = r[10];
    // Signed, because a hit may lie before frame 0: byte 236 becomes -20, which
    // ActorRoutine_SetUpMove turns into a lead-in on the idle row.
    actor->hitFrame = static_cast<std::int8_t>(r[11]);
    CopyOrigin(actor, r + 12);
    if (BattleActor* other = Actor_Opponent(actor)) {
        CopyOrigin(other, r + 16);
    }
}

// Chooses the camera shot, then the effect kind, then loads the row. Rows count from 0 and moves
// from 1, so move 57 reads row 56 with effect kind 10; moves not listed get 255.
void Actor_LoadMoveRow(BattleActor* actor) {
    Camera_ChooseShot(Camera1(), Camera_MoveShot(actor->moveId, 0));
    std::int32_t kind = 255;
    switch (actor->moveId) {
    case 57: kind = 10; break;
    case 66: kind = 4; break;
    case 69: kind = 8; break;
    case 96: kind = 13; break;
    case 97: kind = 6; break;
    case 104: kind = 7; break;
    case 110: kind = SpeciesListed(actor, gActorLists.move110Species) ? 255 : 12; break;
    case 107: kind = 9; break;
    case 127: kind = 14; break;
    case 185: kind = 25; break;
    case 187: kind = 26; break;
    case 194: kind = 24; break;
    case 229: kind = 19; break;
    default: break;
    }
    CopyRow(actor, actor->moveId - 1, kind);
}

// ---- The move program ---------------------------------------------------------------------------

void ActorRoutine_BeginMove(BattleActor* actor) {
    actor->moveId = static_cast<std::uint8_t>(ShownMove());
    BeginVisual(actor, actor->moveId);
    // Any phase but 0 makes ActorRoutine_PlayMove return at once, so 5 keeps it idle until the
    // set-up has the assets and writes 0.
    actor->phase = 5;
    actor->frame = 0;
    RemoveSelf(actor);
}

void ActorRoutine_SetUpMove(BattleActor* actor) {
    // Returning before RemoveSelf leaves the routine in place, so it tries again next frame until
    // the assets are in.
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    const std::int32_t move = actor->moveId;
    if (move == 164) {
        Actor_RefreshBySide(actor);
    } else {
        Actor_LeavePlaceholder(actor);
    }
    Actor_LoadMoveRow(actor);
    IdleOpponent(actor);
    if (move == 19) {
        actor->poseFlags |= ACTOR_POSE_AIRBORNE;
    }
    if (!KeepsCamera()) {
        switch (move) {
        case 19: ShotWithSet(actor, 14, CAMERA_SET_MOVE_19); break;
        case 57: Camera_SetRoutineSet1(actor, CAMERA_SET_MOVE_57); break;
        case 127: Camera_SetRoutineSet1(actor, CAMERA_SET_MOVE_127); break;
        case 229: Camera_SetRoutineSet1(actor, CAMERA_SET_MOVE_229); break;
        default: Camera_SetProgram1(actor, 0); break;
        }
    }
    actor->frame = 0;
    // With a hit frame of -20 and a start frame of 0 the counter also starts at -20, so the
    // release comes at once and the cue animation twenty counts later, at frame 0.
    if (actor->hitFrame < 0) {
        // The idle wraps exactly when the action begins.
        actor->frame = actor->hitFrame;
        Actor_PlayRowFrom(actor, ACTOR_ROW_IDLE, -actor->hitFrame);
    }
    actor->phase = 0;
    // The row counts frames from the start of the animation, the play routine from the start of
    // the action. Start 10, hit 35 and end 70 become hit 25 and end 60. This has to follow the
    // idle lead-in above, which needs the hit frame unshifted.
    actor->endFrame = static_cast<std::uint8_t>(actor->endFrame - actor->startFrame);
    actor->hitFrame = static_cast<std::int8_t>(actor->hitFrame - actor->startFrame);
    Hold(kAction);
    if (move == 173 && RestStatus(actor)) {
        Actor_UpdateRestPose(actor);
    }
    if (move == 156) {
        Actor_PlayRowFrom(actor, ACTOR_ROW_IDLE, actor->hitFrame);
    }
    RemoveSelf(actor);
}

void ActorRoutine_PlayMove(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0 || actor->phase != 0) {
        return;
    }
    if (actor->moveId == 156) {
        Actor_PlayRestMoveFrame(actor);
    } else {
        Actor_PlayMoveFrame(actor);
    }
}

// One frame of a move. Frame 0 announces it and starts the cue, the hit frame releases the attack,
// and the end test follows; the effect is stepped last. The frame is read once at the top, so the
// effect's test still uses this frame's count after EndMove has run.
void Actor_PlayMoveFrame(BattleActor* actor) {
    const std::int32_t f = actor->frame;
    const std::int32_t h = actor->hitFrame;
    const std::int32_t move = actor->moveId;
    const bool rest = RestStatus(actor);
    if (f == 0) {
        Announce(actor, move, 0);
        StartCueAnimation(actor, actor->startFrame, actor->startFrame);
        if (move == 185) {
            StartEffect(actor);
        }
        if (move == 173 && rest) {
            Actor_UpdateRestPose(actor);
        }
    }
    if (f == actor->cueFrame && (PictureFlags() & 0x08) != 0) {
        Sound_PlayEventSound(15, 0);
        BattleVis_QueueSecondVisual(252, actor);
    }
    if (f == h + 1) {
        WidenAtShot4();
        if (rest && move != 156) {
            VisEffect_HideStatusShape(actor, 2);
        }
    }
    if (f == h) {
        ReleaseMove(actor);
    }
    if ((move == 243 && f == h + 15) || ((move == 211 || move == 231) && f == h + 1)) {
        actor->body.renderEffect = 2;
    }
    SignalMoveHit(actor);
    bool ends = false;
    // An end frame of 0 lets the move last as long as its body animation; otherwise the animation
    // may finish earlier and the idle row fills the time up to the end frame.
    if (actor->endFrame != 0) {
        if (move == 173 && rest) {
            Actor_LoopRestPose(actor);
        } else if (AnimEnded(actor)) {
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        }
        ends = f == actor->endFrame;
    } else {
        ends = AnimEnded(actor);
    }
    if (ends) {
        EndMove(actor);
    }
    // The effect of move 187 waits: with the hit at 25 it is started and first stepped at frame
    // 76. Move 185 had its effect started at frame 0, so it is stepped from frame 1; other moves
    // step from the hit, where ReleaseMove started theirs.
    if (move == 187) {
        if (f < h + 51) {
            return;
        }
        if (f == h + 51) {
            StartEffect(actor);
        }
        StepEffect(actor);
    } else if (f >= (move == 185 ? 1 : h)) {
        StepEffect(actor);
    }
}

void Actor_PlayRestMoveFrame(BattleActor* actor) {
    const std::int32_t f = actor->frame;
    if (f == actor->hitFrame) {
        Signal(kSignalHit | kSignalSecond);
        WidenAtShot4();
        QueueMove(actor);
        Sound_PlayEventSound(12, actor->body.species);
        // Actor_UsesBodyRest decides between the whole rest row and its texture animation alone.
        // The loop flag is set just for the second way and is dropped again at the end of the
        // action below.
        if (Actor_UsesBodyRest(&actor->body) != 0) {
            Actor_PlayRow(actor, ACTOR_ROW_REST);
        } else {
            actor->poseFlags |= ACTOR_POSE_REST_LOOP;
            const std::uint8_t tex = Actor_AnimRow(actor, ACTOR_ROW_REST)[1];
            Actor_SetTexAnimation(actor, tex == 255 ? -1 : tex);
        }
        BattleVis_QueueSecondVisual(256, actor);
        actor->poseFlags |= ACTOR_POSE_REST_FX;
    }
    Actor_LoopRestPose(actor);
    if (actor->endFrame != 0 ? f == actor->endFrame : AnimEnded(actor)) {
        actor->poseFlags &= static_cast<std::uint8_t>(~ACTOR_POSE_REST_LOOP);
        EndAction(actor, 4);
    }
}

// ---- The lift -----------------------------------------------------------------------------------

void ActorRoutine_BeginLift(BattleActor* actor) {
    actor->moveId = 19;
    BeginVisual(actor, 19);
    actor->frame = 0;
    actor->phase = 5;
    RemoveSelf(actor);
}

void ActorRoutine_SetUpLift(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    SetUpCommon(actor);
    CopyRow(actor, ACTOR_ROW_LIFT, 3);
    actor->frame = 0;
    Hold(kAction);
    ShotWithSet(actor, 0, CAMERA_SET_MOVE_127);
    StartCueAnimation(actor, 0, 0);
    Announce(actor, 19, 4);
    actor->phase = 0;
    RemoveSelf(actor);
}

// Phase 0 lasts until the body is 200 above the ground, and phase 1 keeps it on the airborne row.
// The hold is released at frame 30 of phase 1, while the routine itself goes on restarting that
// row.
void ActorRoutine_PlayLift(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0) {
        return;
    }
    BattleActor* other = Actor_Opponent(actor);
    if (actor->moveId == 19 && other != nullptr) {
        Actor_ApplyStatusLook(other);
    }
    const std::int32_t f = actor->frame;
    const std::int32_t h = actor->hitFrame;
    if (actor->phase == 0) {
        if (AnimEnded(actor)) {
            Actor_PlayRow(actor, ACTOR_ROW_AIRBORNE);
        }
        if (f == h) {
            Signal(kSignalHit);
            BattleVis_QueueIndirectVisual(actor->moveId, actor, other);
            MoveSound(actor, ShownMove(), 4, h);
            StartEffect(actor);
        }
        if (f >= h) {
            StepEffect(actor);
        }
        const float ground = actor->framing.groundHeight;
        // An overshoot is cut back to the exact height: with the ground at 10, a body that reaches
        // 214 is set to 210. The frame restarts at 0 because phase 1 times its camera and its hold
        // by its own count.
        if (actor->body.position.y - ground >= 200.0f) {
            Signal(kSignalHit);
            actor->body.position.y = ground + 200.0f;
            Actor_ResetLook(actor);
            actor->frame = 0;
            actor->phase = 1;
            Actor_PlayRow(actor, ACTOR_ROW_AIRBORNE);
        }
    } else if (actor->phase == 1) {
        if (f == 1) {
            ShotWithSet(actor, 8, CAMERA_SET_LIFT_HOLD);
        }
        if (f == 30) {
            Hold(0);
        }
        if (AnimEnded(actor)) {
            Actor_PlayRow(actor, ACTOR_ROW_AIRBORNE);
        }
    }
}

// ---- The sink -----------------------------------------------------------------------------------

void ActorRoutine_BeginSink(BattleActor* actor) {
    actor->moveId = 91;
    BeginVisual(actor, 91);
    // Replaces the -1 that BeginVisual has just set, so the timer runs during loading here;
    // ActorRoutine_BeginSinkQuiet leaves it at -1 instead.
    Hold(kAction);
    actor->phase = 5;
    actor->frame = 0;
    RemoveSelf(actor);
}

void ActorRoutine_BeginSinkQuiet(BattleActor* actor) {
    actor->moveId = 91;
    actor->frame = 0;
    actor->phase = 5;
    Actor_RequestVisual(actor, 91);
    BattleVis_Reset(1);
    Sound_StopCry();
    Hold(-1);
    RemoveSelf(actor);
}

void ActorRoutine_SetUpSink(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    SetUpCommon(actor);
    Camera_SetShot1(16);
    CopyRow(actor, ACTOR_ROW_SINK, 5);
    actor->frame = 0;
    Hold(kAction);
    actor->phase = 0;
    if (!KeepsCamera()) {
        Camera_SetShot1(0);
        Camera_SetProgram1(actor, 0);
    }
    // The count is taken from the animation already on the body. With 40 frames the idle row is
    // entered at 25, leaving 15 to play.
    const std::int32_t n = Anim_GetFrameCount(static_cast<const AnimRecord*>(actor->body.animRecord));
    Actor_PlayRowAt(actor, ACTOR_ROW_IDLE, n - 15);
    Announce(actor, 91, 4);
    RemoveSelf(actor);
}

// Phase 0 waits for frame 25, phase 1 lasts one frame and starts the action, phase 2 takes the
// body down, and phase 3 waits for frame 30 before finishing. The frame restarts at 0 on entering
// phase 3 so that its wait counts from there.
void ActorRoutine_PlaySink(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0) {
        return;
    }
    const std::int32_t f = actor->frame;
    switch (actor->phase) {
    case 0:
        if (f == 25) {
            actor->phase = 1;
        }
        break;
    case 1:
        // Actors for which Digger is true get no effect and no queued visual; their cue animation
        // alone carries phase 2, and its end leads to phase 3.
        if (!Digger(actor)) {
            StartEffect(actor);
            BattleVis_QueueIndirectVisual(actor->moveId, actor, Actor_Opponent(actor));
        }
        ShotWithSet(actor, 16, CAMERA_SET_SINK);
        StartCueAnimation(actor, 0, 0);
        Signal(kSignalHit);
        MoveSound(actor, actor->moveId, 4);
        actor->phase = 2;
        actor->poseFlags |= ACTOR_POSE_UNDERGROUND_FX;
        break;
    case 2:
        if (!Digger(actor)) {
            StepEffect(actor);
            if (AnimEnded(actor)) {
                Actor_PlayRow(actor, ACTOR_ROW_IDLE);
            }
            // The depth scales with the framing: a focus height of 20 means a y of -60 or lower
            // before the actor is hidden.
            if (actor->body.position.y <= -3.0f * actor->framing.focusHeight) {
                actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_GROUND_MARKER);
                Actor_HideWithStatus(actor);
                actor->phase = 3;
                actor->frame = 0;
            }
        } else if (AnimEnded(actor)) {
            actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_GROUND_MARKER);
            actor->phase = 3;
            actor->frame = 0;
        }
        break;
    case 3:
        if (f == 30) {
            Actor_FinishAction(actor);
            actor->body.rotation.y = Actor_FacingAngle(actor);
        }
        break;
    default:
        break;
    }
}

// ---- The charge ---------------------------------------------------------------------------------

void ActorRoutine_BeginCharge(BattleActor* actor) {
    actor->moveId = static_cast<std::uint8_t>(ShownMove());
    actor->frame = 0;
    actor->phase = 5;
    BeginVisual(actor, actor->moveId);
    RemoveSelf(actor);
}

void ActorRoutine_SetUpCharge(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    SetUpCommon(actor);
    Camera_SetShot1(14);
    CopyRow(actor, actor->moveId - 1, 255);
    actor->frame = 0;
    Hold(kAction);
    if (!KeepsCamera()) {
        Camera_SetRoutineSet1(actor, CAMERA_SET_CHARGE);
    }
    StartCueAnimation(actor, actor->startFrame, 0);
    Announce(actor, 91, 0);
    actor->phase = 0;
    RemoveSelf(actor);
}

void ActorRoutine_PlayCharge(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0 || actor->phase != 0) {
        return;
    }
    // Two fixed counts drive the charge: the sound and the hit signal come at frame 2, and the end
    // at frame 25. An actor for which Digger is true ends with its body animation instead, however
    // long that is.
    if (actor->frame == 2) {
        if (!Digger(actor)) {
            QueueMove(actor);
        }
        MoveSound(actor, actor->moveId, 0);
        Signal(kSignalHit);
        actor->poseFlags &= static_cast<std::uint8_t>(~ACTOR_POSE_UNDERGROUND_FX);
    }
    if (Digger(actor) ? AnimEnded(actor) : actor->frame == 25) {
        VisEffect_ReleaseForActor(actor);
        EndAction(actor, 1);
    }
}

// ---- Event kinds 22..25 -------------------------------------------------------------------------

static void LoadEventRow(BattleActor* actor) {
    const std::int32_t kind = ShownKind();
    const std::int32_t last = kind >= 22 && kind <= 25 ? 252 + (kind - 22) : 252;
    // Kinds 23 and 24 choose the earlier entries first.
    for (std::int32_t entry = kind == 25 ? 255 : 252; entry <= last; ++entry) {
        Camera_ChooseShot(Camera1(), Camera_MoveShot(entry, 0));
    }
    const std::int32_t row = kind == 25 ? 260 : kind == 24 ? 259 : kind == 23 ? 257 : ACTOR_ROW_EVENT;
    CopyRow(actor, row, 255);
}

void ActorRoutine_SetUpEventRow(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    SetUpCommon(actor);
    LoadEventRow(actor);
    CameraRow(actor, 0);
    StartCueAnimation(actor, actor->startFrame, 0);
    // Counts from the row's start frame, not from 0, so the hit and end frames are compared as the
    // row gives them, without the shift that ActorRoutine_SetUpMove makes.
    actor->frame = static_cast<std::int16_t>(FrameFromStart(actor));
    Hold(kAction);
    Announce(actor, actor->moveId, 4);
    actor->phase = 0;
    RemoveSelf(actor);
}

void ActorRoutine_PlayEventRow(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0) {
        return;
    }
    if (actor->phase == 1) {
        if (AnimEnded(actor)) {
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        }
        return;
    }
    if (actor->phase != 0) {
        return;
    }
    if (actor->frame == actor->hitFrame) {
        Signal(kSignalHit);
        BattleVis_QueueIndirectVisual(actor->moveId, actor, Actor_Opponent(actor));
        WidenAtShot4();
        Camera_StartShake(0);
        if (ShownMove() == 89) {
            Camera_StartShake(45);
        }
        if (ShownMove() == 106) {
            actor->body.renderEffect = 1;
        }
        MoveSound(actor, actor->moveId, 4);
    }
    if (ActionEnds(actor)) {
        Hold(0);
        Actor_ResetLook(actor);
        actor->frame = 0;
        actor->phase = 1;
    }
}

// ---- The send-out -------------------------------------------------------------------------------

void ActorRoutine_BeginSendOut(BattleActor* actor) {
    actor->moveId = static_cast<std::uint8_t>(ShownMove());
    actor->frame = 0;
    actor->phase = 0;
    Hold(kAction);
    actor->wantedSpecies = Side(actor).displaySpecies;
    Actor_AskModel(actor);
    VisEffect_ReleaseForActor(actor);
    IdleOpponent(actor);
    RemoveSelf(actor);
}

void ActorRoutine_WaitSendOut(BattleActor* actor) {
    if (!OpponentWaitsForModel(actor)) {
        return;
    }
    IdleOpponent(actor);
    BattleVis_Reset(1);
    Sound_StopCry();
    Actor_LeavePlaceholder(actor);
    Actor_LoadSentOutSpecies(actor);
    Actor_LoadRow(actor, actor->moveId - 1);
    actor->phase = 1;
    actor->frame = 0;
    Camera_ChooseShot(Camera1(), Camera_MoveShot(actor->moveId, 0));
    CameraRow(actor, 0);
    RemoveSelf(actor);
}

// Phase 0 matches no case, so the routine idles until ActorRoutine_WaitSendOut sets phase 1. Phase
// 1 rereads the move, phase 2 waits for the assets and starts the cue, phase 3 runs to the end,
// and phase 4 holds the pose.
void ActorRoutine_PlaySendOut(BattleActor* actor) {
    switch (actor->phase) {
    case 1:
        actor->moveId = static_cast<std::uint8_t>(ShownMove());
        actor->frame2 = 0;
        actor->phase = 2;
        break;
    case 2:
        if (Actor_TakeAssets(actor) == 0) {
            return;
        }
        StartCueAnimation(actor, actor->startFrame, actor->startFrame);
        actor->frame = static_cast<std::int16_t>(FrameFromStart(actor));
        Hold(kAction);
        // The hit signal goes out with the start of the action; the hit frame in phase 3 brings
        // the shake, sound and visual without another signal.
        Signal(kSignalHit);
        actor->phase = 3;
        Announce(actor, actor->moveId, 0);
        break;
    case 3:
        if (actor->frame == actor->hitFrame) {
            WidenAtShot4();
            Camera_StartShake(0);
            MoveSound(actor, actor->moveId, SoundVariant());
            QueueMove(actor);
        }
        if (ActionEnds(actor)) {
            Actor_ResetLook(actor);
            actor->frame = 0;
            actor->phase = 4;
            Hold(0);
        }
        break;
    case 4:
        // Holds the action's last pose.
        Actor_PlayAnims(actor, actor->bodyAnim, actor->texAnim, actor->endFrame);
        break;
    default:
        break;
    }
}

// ---- The plain attack ---------------------------------------------------------------------------

void ActorRoutine_BeginPlain(BattleActor* actor) {
    actor->frame = 0;
    actor->phase = 5;
    // Move 1 leads to row 0 in the set-up, which loads moveId - 1.
    actor->moveId = 1;
    Actor_UpdateStatusEffects(actor);
    BeginVisual(actor, 1);
    RemoveSelf(actor);
}

void ActorRoutine_SetUpPlain(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    Actor_LeavePlaceholder(actor);
    actor->phase = 0;
    Camera_ChooseShot(Camera1(), kRandomShot);
    CopyRow(actor, actor->moveId - 1, 255);
    IdleOpponent(actor);
    CameraRow(actor, 0);
    StartCueAnimation(actor, actor->startFrame, 0);
    actor->frame = actor->startFrame;
    Hold(kAction);
    Signal(kSignalHit);
    RemoveSelf(actor);
}

void ActorRoutine_PlayPlain(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0 || actor->phase != 0) {
        return;
    }
    if (actor->frame == actor->hitFrame) {
        QueueMove(actor);
        MoveSound(actor, kPlainMove, 0);
    }
    ActorRoutine_EndPlain(actor);
}

// Writing phase 1 makes ActorRoutine_PlayPlain return at once from then on, so the frame reset to
// 0 cannot bring the hit or the end round a second time.
void ActorRoutine_EndPlain(BattleActor* actor) {
    if (actor->endFrame != 0 ? actor->frame == actor->endFrame : AnimEnded(actor)) {
        Actor_ResetLook(actor);
        actor->frame = 0;
        actor->phase = 1;
        Hold(0);
    }
}

} // extern "C"
