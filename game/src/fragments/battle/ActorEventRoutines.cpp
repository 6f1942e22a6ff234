// The routines of the events that are not moves. They run together every frame in slot order and
// coordinate only through `phase`, `frame` and the shown event; timed steps test `frame` for
// equality, so a step whose frame passed while a routine waited for its assets does not happen.

#include "game/fragments/battle/ActorEventRoutines.h"

#include "ActorProgramsInternal.h"

#include "game/core/Application.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/ActorMovePrograms.h"
#include "game/fragments/battle/CameraRoutines.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Game::ActorPrograms;

constexpr std::int32_t kAction = 600;
constexpr std::uint8_t kAnimate = 0x20;

// Indexed by TellVariant, whose result is 0 to 6. Visuals and event sounds have an entry for each
// variant.
constexpr std::int16_t kTellVisuals[7] = {275, 262, 263, 288, 289, 287, 268};
constexpr std::int16_t kTellSounds[7] = {28, 26, 27, 42, 26, 41, 23};
// One entry shorter than the two tables above, so index 6 would read past its end. TellShow tests
// for `v <= 5` before using it.
constexpr std::int16_t kTellLoops[6] = {28, 26, 27, 28, 26, 27};

// Maps shown kinds 48 to 54 onto 0 to 6 and clamps anything outside, so the result can index the
// seven-entry tables unchecked. Kind 50 gives 2, hence visual 263 and sound 27; kind 60 would give
// 6.
std::int32_t TellVariant() {
    return std::clamp(ShownKind() - 48, 0, 6);
}

// Only an answer of exactly 1 counts as shiny; any other value the hook returns is taken as no.
bool Shiny(const BattleActor* actor) {
    const std::uint16_t dv = Side(actor).dvWord;
    return Game::Ask(&GameApplication::Hue_GetSideShiny, Mon_IsShiny(dv), Actor_Side(actor), Mon_IsShiny(dv)) == 1;
}

void ShinySound(const BattleActor* actor) {
    Sound_PlayEventSound(Shiny(actor) ? 61 : 60, 0);
}

// Camera program row 0 with the actor at a shot, unless camera 1 is left alone.
void Camera0(BattleActor* actor, std::int32_t shot) {
    if (!KeepsCamera()) {
        Camera_SetShot1(static_cast<std::uint32_t>(shot));
        Camera_SetProgram1(actor, 0);
    }
}

// Idles only when Actor_ApplyStatusLook returns 0, so an actor it did something for is not put
// back to the idle pose in the same call.
void IdleUnlessLook(BattleActor* actor) {
    if (Actor_ApplyStatusLook(actor) == 0) {
        Actor_Idle(actor);
    }
}

// Clears bit 0 alone; other bits of the lock byte keep their value. The cast brings the result of
// `~` back from int to one byte.
void Unlock(BattleActor* actor) {
    actor->body.texAnimLock &= static_cast<std::uint8_t>(~1u);
}

// Unlocked and animating, with its texture animation stopped at frame 0.
void StillTexture(BattleActor* actor) {
    Unlock(actor);
    actor->body.node.byteA |= kAnimate;
    Obj_SetTexAnimation(&actor->body, -1);
    Actor_SetTexFrame(actor, 0);
}

void ClearPose(BattleActor* actor, std::uint8_t bits) {
    actor->poseFlags &= static_cast<std::uint8_t>(~bits);
}

// Models whose poses are texture animations (they have some and their species rests by texture).
bool TexturePoses(const BattleActor* actor) {
    return Actor_HasTexAnims(actor) != 0 && Actor_UsesBodyRest(&actor->body) == 0;
}

// Byte 1 of an animation row is its texture animation, with 255 standing for none. That becomes
// -1, so callers can test the result with `>= 0`.
std::int32_t TexOf(const BattleActor* actor, std::int32_t row) {
    const std::uint8_t tex = Actor_AnimRow(actor, row)[1];
    return tex == 255 ? -1 : tex;
}

// Counts the frames of the texture animation set on the body at this moment, so a caller that
// wants a given row must call Actor_SetTexAnimation first.
std::int32_t TexFrameCount(const BattleActor* actor) {
    return Anim_GetFrameCount(static_cast<const AnimRecord*>(actor->body.texAnimRecord));
}

void Release(BattleActor* actor) {
    Actor_FinishAction(actor);
}

// Applies one step to each filled slot. A slot may be null, so the test has to stay.
void BothActors(void (*step)(BattleActor*)) {
    for (BattleActor* a : gBattleActors) {
        if (a != nullptr) {
            step(a);
        }
    }
}

} // namespace

extern "C" {

// ---- The telling program ------------------------------------------------------------------------

void ActorRoutine_TellStart(BattleActor* actor) {
    BattleVis_Reset(1);
    Sound_StopCry();
    Hold(80);
    // Zeroing `frame` and setting phase 1 is what the later telling routines wait on: TellLoad
    // counts two frames from here, while TellReady and TellShow return at once as long as the
    // phase is 1.
    actor->frame = 0;
    actor->phase = 1;
    RemoveSelf(actor);
}

// Requests the visual once frame 2 is reached and moves the phase to 2, which lets TellReady begin
// polling for it.
void ActorRoutine_TellLoad(BattleActor* actor) {
    if (actor->frame < 2) {
        return;
    }
    const std::int32_t v = TellVariant();
    actor->phase = 2;
    Hold(80);
    Actor_RequestVisual(actor, kTellVisuals[v]);
    // Variants 0 to 5 settle both actors and start the camera row now. Variant 6 does its own
    // settling in TellReady, after the assets have been taken.
    if (v <= 5) {
        BothActors(ActorRoutine_Settle);
        CameraRow(actor, 0);
    }
    RemoveSelf(actor);
}

// The phase is tested before Actor_TakeAssets, and `||` stops there, so no assets are taken before
// TellLoad has asked for them.
void ActorRoutine_TellReady(BattleActor* actor) {
    if (actor->phase == 1 || Actor_TakeAssets(actor) == 0) {
        return;
    }
    // Restarts the count when the assets are in, so TellShow's steps at frames 2 and 51 do not
    // depend on how long loading took.
    actor->frame = 0;
    Hold(100);
    if (TellVariant() == 6) {
        Actor_LeavePlaceholder(actor);
        ActorRoutine_Settle(actor);
        Camera0(actor, 0);
        ActorEffect_Start(actor, 23);
    }
    RemoveSelf(actor);
}

// Runs alongside TellReady and stays idle until the assets are no longer busy. It then works from
// the frame count that TellReady restarted: signals, visual and sound at 2, clean-up at 51, and a
// pose or effect step on each call.
void ActorRoutine_TellShow(BattleActor* actor) {
    if (actor->phase == 1 || Actor_AssetsBusy(actor) != 0) {
        return;
    }
    const std::int32_t v = TellVariant();
    const std::int32_t f = actor->frame;
    if (f == 2) {
        Signal(kSignalHit | kSignalSecond);
        if (v == 6) {
            Sound_PlayEventSound(kTellSounds[v], 0);
            BattleVis_QueueSecondVisual(kTellVisuals[v], actor);
        } else {
            BattleVis_QueueSecondVisual(kTellVisuals[v], actor);
            Sound_PlayEventSound(kTellSounds[v], 0);
        }
    }
    // Effect 23 was started by TellReady for variant 6 only, so it is stepped only for that
    // variant. The others keep both actors idling, unless a status look applies.
    if (v == 6) {
        ActorEffect_Step(actor, 23);
        IdleUnlessLook(actor);
    } else {
        BothActors(IdleUnlessLook);
    }
    if (f == 51) {
        if (v == 6) {
            BattleVis_Reset(1);
        }
        ClearPose(actor, ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32);
        Actor_ResetLook(actor);
        Hold(0);
        if (v <= 5) {
            Sound_StopEventSound(kTellLoops[v]);
        }
        RemoveSelf(actor);
    }
}

// ---- Two poses, hits and flashes ----------------------------------------------------------------

void ActorRoutine_TwoPoseStart(BattleActor* actor) {
    actor->phase = 0;
    BattleVis_Reset(1);
    Sound_StopCry();
    IdleOpponent(actor);
    Hold(kAction);
    // An underground actor skips the pose phases 0 to 2 and goes straight to phase 4. The signals
    // are sent here because phase 1, which sends them otherwise, is never entered.
    if (Underground(actor)) {
        Actor_ApplyStatusLook(actor);
        Camera0(actor, 0);
        VisEffect_ReleaseExceptCode211(actor);
        ClearPose(actor, ACTOR_POSE_REST_LOOP);
        Unlock(actor);
        ClearPose(actor, ACTOR_POSE_REST_FX);
        actor->phase = 4;
        Signal(kSignalHit | kSignalSecond);
    } else {
        CameraRow(actor, 0);
        if (TexturePoses(actor) && TexOf(actor, 271) >= 0) {
            Actor_SetTexAnimation(actor, TexOf(actor, 271));
            // The texture animation is set on the line before so that TexFrameCount measures row
            // 271. If that animation has 30 frames, the idle row is given 84.
            Actor_PlayRowFrom(actor, ACTOR_ROW_IDLE, TexFrameCount(actor) + 54);
        } else {
            Actor_PlayRowFrom(actor, ACTOR_ROW_REST, 20);
        }
        Actor_UpdateRestPose(actor);
    }
    RemoveSelf(actor);
}

// Two separate paths share the switch. The usual one goes 0 to 1 at frame 20, 1 to 2 when the pose
// ends, and 2 to 3 after 30 frames; the underground one goes from 4 to 5 at frame 60. Phases 3 and
// 5 have no case, so nothing more happens there.
void ActorRoutine_TwoPosePhases(BattleActor* actor) {
    const std::int32_t f = actor->frame;
    switch (actor->phase) {
    case 0:
        if (f == 20) {
            ClearPose(actor, ACTOR_POSE_REST_LOOP);
            Unlock(actor);
            ClearPose(actor, ACTOR_POSE_REST_FX);
            VisEffect_ReleaseExceptCode211(actor);
            if (TexturePoses(actor)) {
                Actor_SetTexAnimation(actor, TexOf(actor, 271));
                Actor_SetTexFrame(actor, 0);
            } else {
                Actor_PlayRow(actor, 271);
            }
            actor->phase = 1;
        }
        break;
    case 1:
        // Models posed by texture are finished when their texture animation is; the others are
        // judged by the body animation. The same test must pick the branch in phase 0, where the
        // pose was started.
        if (TexturePoses(actor) ? Actor_IsTexAnimDone(actor) != 0 : AnimEnded(actor)) {
            if (TexturePoses(actor)) {
                Actor_SetTexAnimation(actor, TexOf(actor, ACTOR_ROW_IDLE));
            } else {
                Actor_PlayRow(actor, ACTOR_ROW_IDLE);
            }
            // Phase 2 ends at frame 30, counted from this zero and not from the start of the
            // event.
            actor->frame = 0;
            actor->phase = 2;
            Signal(kSignalHit | kSignalSecond);
        }
        break;
    case 2:
    case 4:
        if (actor->phase == 4) {
            Actor_ApplyStatusLook(actor);
        }
        if (f == (actor->phase == 2 ? 30 : 60)) {
            Release(actor);
            // Turns 2 into 3 or 4 into 5, so Release runs once even though the routine itself
            // stays in place.
            ++actor->phase;
        }
        break;
    default:
        break;
    }
}

void ActorRoutine_EffectsReset(BattleActor* actor) {
    Hold(62);
    BattleVis_Reset(1);
    Sound_StopCry();
    Camera_EndSplit();
    RemoveSelf(actor);
}

// Returns without touching anything until the assets are in, then sets the actor up by the shown
// kind. HitPhases relies on the `frame`, `endFrame` and, for kind 44, `phase` left here.
void ActorRoutine_HitStart(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    Actor_RefreshBySide(actor);
    actor->frame = 0;
    Hold(62);
    // Default length, read by HitPhases. Kinds 7, 8 and 9 shorten it to 35 below, so a new kind
    // that sets nothing ends at frame 60.
    actor->endFrame = 60;
    Camera0(actor, 0);
    actor->effectKind = 255;
    const std::int32_t kind = ShownKind();
    switch (kind) {
    case 2:
        actor->phase = 0;
        Actor_SetStatusPose(actor);
        break;
    case 4: Actor_UpdateRestPose(actor); break;
    case 7:
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        // Replaces shot 0 set through Camera0 above. Unlike Camera0, the direct call does not ask
        // KeepsCamera first.
        Camera_SetShot1(Airborne(actor) ? 37 : 36);
        actor->endFrame = 35;
        Hold(37);
        ActorRoutine_Settle(actor);
        break;
    case 3:
    case 5: ActorRoutine_Settle(actor); break;
    case 8:
        actor->endFrame = 35;
        Camera_SetShot1(36);
        Actor_UpdateRestPose(actor);
        Hold(37);
        break;
    case 9:
        Camera_SetShot1(38);
        actor->endFrame = 35;
        Actor_SetStatusPose(actor);
        Hold(37);
        break;
    case 44:
        // Phase 0 tells HitPhases that the status pose is still to be wound back; the step at
        // frame 35 depends on it.
        actor->phase = 0;
        if (Underground(actor)) {
            Actor_ApplyStatusLook(actor);
        } else {
            Actor_SetStatusPose(actor);
        }
        break;
    default: break;
    }
    Signal(kSignalHit | kSignalSecond);
    RemoveSelf(actor);
}

// Does the work of each frame for the kind prepared by HitStart, then ends everything at
// `endFrame`. The closing test is outside the switch, so it also covers kinds that have no case.
void ActorRoutine_HitPhases(BattleActor* actor) {
    const std::int32_t kind = ShownKind();
    const std::int32_t f = actor->frame;
    switch (kind) {
    case 4:
    case 8: Actor_LoopRestPose(actor); break;
    case 7:
        // Kind 7 ends at frame 35, so the opponent's body is shown again on the final frame. The
        // opponent may be missing, hence the null test.
        if (f > 34) {
            if (BattleActor* other = Actor_Opponent(actor)) {
                Actor_ShowBody(other);
            }
        }
        IdleUnlessLook(actor);
        break;
    case 3:
    case 5: IdleUnlessLook(actor); break;
    case 44:
        if (Underground(actor)) {
            Actor_ApplyStatusLook(actor);
            ClearPose(actor, ACTOR_POSE_STATUS32);
            StillTexture(actor);
            VisEffect_ReleaseExceptCode211(actor);
            ClearPose(actor, ACTOR_POSE_STATUS32_FX);
        } else if (actor->phase == 0 && f == 35) {
            // For an actor above ground the status pose is let go at frame 35, and phase 1 takes
            // over on the next call.
            ClearPose(actor, ACTOR_POSE_STATUS32);
            Unlock(actor);
            actor->body.node.byteA |= kAnimate;
            actor->phase = 1;
            VisEffect_ReleaseExceptCode211(actor);
            ClearPose(actor, ACTOR_POSE_STATUS32_FX);
        } else if (actor->phase == 1) {
            // The pose plays backwards to its first frame.
            if (actor->body.animTime - 0x10000 < 0) {
                // Reached when less than one whole step of 0x10000 remains. Phase 2 matches
                // neither branch above, so the idle row is started just once.
                Actor_PlayRow(actor, ACTOR_ROW_IDLE);
                actor->phase = 2;
            } else {
                // Moves back one whole step per call and never below zero. Taken alone, these
                // steps bring a time of 0x30000 to 0 in three calls, and the fourth call starts
                // the idle row.
                actor->body.animTime -= 0x10000;
            }
        }
        break;
    default: break;
    }
    // `endFrame` is tested after the kind's own step, so the last frame still gets its pose work
    // before the action is released and the pose bits are cleared.
    if (f == actor->endFrame) {
        Release(actor);
        ClearPose(actor, ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32);
        RemoveSelf(actor);
    }
}

void ActorRoutine_ModelRefresh(BattleActor* actor) {
    Hold(31);
    Actor_RefreshBySide(actor);
    RemoveSelf(actor);
}

// Waits for the assets, then restarts `frame`, which FlashPhases uses for its steps at 2 and 30.
void ActorRoutine_FlashStart(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    actor->frame = 0;
    Hold(31);
    Camera0(actor, Airborne(actor) ? 36 : 0);
    ActorRoutine_Settle(actor);
    RemoveSelf(actor);
}

// Nothing is shown while assets are busy. Afterwards the actor idles on each call, with the
// signal, visual 260 and its sound at frame 2 and the look reset at frame 30.
void ActorRoutine_FlashPhases(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) != 0) {
        return;
    }
    IdleUnlessLook(actor);
    if (actor->frame == 2) {
        Signal(kSignalHit);
        BattleVis_QueueSecondVisual(260, actor);
        Sound_PlayEventSound(8, 0);
    }
    if (actor->frame == 30) {
        ClearPose(actor, ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32);
        Actor_ResetLook(actor);
        actor->frame = 0;
        RemoveSelf(actor);
    }
}

// ---- Row 253 ------------------------------------------------------------------------------------

void Actor_Row253Hold(BattleActor* actor) {
    if (actor->frame < actor->endFrame || !TexturePoses(actor)) {
        return;
    }
    Actor_SetTexAnimation(actor, TexOf(actor, 253));
    // The held texture frame may not lie past the animation. With 30 frames and an `endFrame` of
    // 40, frame 29 is held; the max keeps the limit at 0 if the count is 0.
    const std::int32_t last = std::max(TexFrameCount(actor) - 1, 0);
    Actor_SetTexFrame(actor, std::min<std::int32_t>(actor->endFrame, last));
}

// Picks one of three shots at random, then takes the row's timings. Start3 calls it before setting
// phase 0, so Row253Phases does not compare `frame` with values from an earlier event.
void Actor_Row253Timing(BattleActor* actor) {
    Camera_SetShot1(static_cast<std::uint32_t>(ListEntry(gActorLists.threeShots, static_cast<std::int32_t>(Random_Next() % 3u))));
    const std::uint8_t* r = Actor_AnimRow(actor, 253);
    // Byte 11 is read as signed, so 255 there means -1, while bytes 10 and 9 are read as 0 to 255.
    actor->hitFrame = static_cast<std::int8_t>(r[11]);
    actor->endFrame = r[10];
    actor->cueFrame = r[9];
}

// First of three steps that pass control by phase. The 3 set here holds back Start3 and
// Row253Phases until Start2 has waited two frames, requested visual 282 and set 5; Start3 sets 0
// when the assets have arrived.
void ActorRoutine_Row253Start1(BattleActor* actor) {
    Hold(kAction);
    BattleVis_Reset(1);
    Sound_StopCry();
    VisEffect_ReleaseForActor(actor);
    actor->frame = 0;
    actor->phase = 3;
    RemoveSelf(actor);
}

void ActorRoutine_Row253Start2(BattleActor* actor) {
    if (actor->frame < 2) {
        return;
    }
    actor->phase = 5;
    Hold(kAction);
    Actor_RequestVisual(actor, 282);
    actor->frame = 0;
    RemoveSelf(actor);
}

// Polls for the assets that Start2 requested, then prepares the actor, the timings and the camera
// before it plays row 253.
void ActorRoutine_Row253Start3(BattleActor* actor) {
    if (actor->phase == 3 || Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    actor->poseFlags = 0;
    StillTexture(actor);
    VisEffect_ReleaseForActor(actor);
    Sound_AnnounceSpecies(actor->body.species, 1);
    Actor_Row253Timing(actor);
    actor->frame = 0;
    Hold(kAction);
    CameraRow(actor, 0);
    actor->frame2 = 0;
    Actor_PlayRow(actor, 253);
    // Row253Phases runs its timed steps only in phase 0, so this comes after the timings have been
    // loaded and `frame` has been zeroed.
    actor->phase = 0;
    Signal(kSignalHit);
    RemoveSelf(actor);
}

// Phase 0 carries the two timed steps, at `hitFrame` and `endFrame`. The routine never removes
// itself, so Row253Hold goes on fixing the texture frame after phase 2 is reached.
void ActorRoutine_Row253Phases(BattleActor* actor) {
    if (actor->phase == 3 || Actor_AssetsBusy(actor) != 0) {
        return;
    }
    if (actor->phase == 0) {
        if (actor->frame == actor->hitFrame) {
            // Visual 281 and its sound are left out when its kind byte is 0, but the second signal
            // below goes out either way.
            if (Actor_VisualPointByte(actor, 281, ACTOR_POINT_KIND) != 0) {
                BattleVis_QueueSecondVisual(281, actor);
                Sound_PlayEventSound(7, actor->body.species);
            }
            Signal(kSignalSecond);
        }
        if (actor->frame == actor->endFrame) {
            Sound_PlayEventSound(6, 0);
            BattleVis_QueueSecondVisual(282, actor);
            Hold(0);
            actor->phase = 2;
        }
    }
    Actor_Row253Hold(actor);
}

void ActorRoutine_Timer80(BattleActor* actor) {
    Hold(80);
    RemoveSelf(actor);
}

// Stays in place and looks at the shown event's `hold` on each call: 77 sends both signals, 55
// hides the actor, and other values only keep the pose. With no event shown, 0 is used, which
// matches neither.
void ActorRoutine_Row253Hold2(BattleActor* actor) {
    const std::int32_t hold = gBattleShownEvent != nullptr ? gBattleShownEvent->hold : 0;
    if (hold == 77) {
        Signal(kSignalSecond | kSignalHit);
    } else if (hold == 55) {
        Actor_HideWithStatus(actor);
    }
    Actor_Row253Hold(actor);
}

// ---- Model loads --------------------------------------------------------------------------------

void ActorRoutine_LoadModel1(BattleActor* actor) {
    actor->frame = 0;
    // Phase 0 marks the model as not yet loaded. LoadModel2 sets it to 1, and LoadModel3 ignores
    // the frame count until then.
    actor->phase = 0;
    Hold(300);
    Actor_AskModel(actor);
    RemoveSelf(actor);
}

void ActorRoutine_LoadModel2(BattleActor* actor) {
    if (Actor_ModelAnswered(actor) == 0) {
        return;
    }
    Actor_LoadSentOutSpecies(actor);
    actor->frame = 0;
    actor->phase = 1;
    Camera0(actor, 0);
    RemoveSelf(actor);
}

// The phase test matters because `frame` also counts while the model is awaited. Without it, frame
// 4 of the wait could end the event before the model had been loaded.
void ActorRoutine_LoadModel3(BattleActor* actor) {
    if (actor->phase != 0 && actor->frame == 4) {
        Actor_ResetLook(actor);
        Hold(0);
        RemoveSelf(actor);
    }
}

// Like LoadModel1, but takes the species from the side's data first and drops the actor's effects.
// `wantedSpecies` is stored before the model is asked for, as in SwapStart and Actor_MoveModel.
void ActorRoutine_LoadModel4(BattleActor* actor) {
    actor->frame = 0;
    actor->phase = 0;
    Hold(300);
    actor->wantedSpecies = Side(actor).displaySpecies;
    VisEffect_ReleaseForActor(actor);
    Actor_AskModel(actor);
    IdleOpponent(actor);
    RemoveSelf(actor);
}

void ActorRoutine_LoadModel5(BattleActor* actor) {
    if (!OpponentWaitsForModel(actor)) {
        return;
    }
    Actor_LoadSentOutSpecies(actor);
    actor->frame = 0;
    actor->phase = 1;
    // Visual 256 is the one that StatusChange and Change also queue for an actor in its rest pose,
    // so a resting actor has it again after the load.
    if (RestStatus(actor)) {
        BattleVis_QueueSecondVisual(256, actor);
    }
    RemoveSelf(actor);
}

// Waits for the phase 1 that LoadModel5 sets. Until frame 4 it renews the opponent's status look
// on each call, then resets this actor's look and finishes.
void ActorRoutine_LoadModel6(BattleActor* actor) {
    if (actor->phase == 0) {
        return;
    }
    if (BattleActor* other = Actor_Opponent(actor)) {
        Actor_ApplyStatusLook(other);
    }
    if (actor->frame == 4) {
        Actor_ResetLook(actor);
        Hold(0);
        RemoveSelf(actor);
    }
}

// ---- Recalls and row 252 ------------------------------------------------------------------------

void ActorRoutine_Assets294(BattleActor* actor) {
    actor->moveId = 1;
    BattleVis_Reset(1);
    Sound_StopCry();
    Actor_RequestVisual(actor, 294);
    RemoveSelf(actor);
}

// Waits for visual 294, requested by Assets294, and starts the recall with a pose chosen by the
// shown kind. Its `frame` reset is what RecallEnd counts 70 frames from.
void ActorRoutine_Recall(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    actor->frame = 0;
    Hold(kAction);
    // The mask gives 0 to 3, so `fourShots` needs four entries. Kind 32 replaces the chosen shot
    // with 17 below.
    Camera_SetShot1(static_cast<std::uint32_t>(ListEntry(gActorLists.fourShots, static_cast<std::int32_t>(Random_Next() & 3u))));
    CameraRow(actor, 0);
    Sound_PlayEventSound(6, 0);
    // Byte 0 of a row is its body animation, loaded directly for kinds 30 and 31 without playing
    // the whole row.
    const std::uint8_t idleBody = Actor_AnimRow(actor, ACTOR_ROW_IDLE)[0];
    switch (ShownKind()) {
    case 30: Actor_LoadAnimation(actor, idleBody); break;
    case 31:
        VisEffect_ReleaseForActor(actor);
        Actor_LoadAnimation(actor, idleBody);
        Actor_UpdateRestPose(actor);
        break;
    case 32:
        Camera_SetShot1(17);
        VisEffect_ReleaseForActor(actor);
        Actor_SetStatusPose(actor);
        break;
    default: break;
    }
    Signal(kSignalHit);
    BattleVis_QueueSecondVisual(294, actor);
    RemoveSelf(actor);
}

void ActorRoutine_RecallEnd(BattleActor* actor) {
    if (Actor_AssetsBusy(actor) == 0 && actor->frame == 70) {
        ClearPose(actor, ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32);
        Actor_ResetLook(actor);
        actor->frame = 0;
        Hold(0);
        RemoveSelf(actor);
    }
}

// Does nothing in phase 0, so another routine must set phase 1 to start it. Phase 1 only passes
// one call, phase 2 plays row 252 and phase 3 waits for it to end.
void ActorRoutine_Row252Steps(BattleActor* actor) {
    switch (actor->phase) {
    case 1: actor->phase = 2; break;
    case 2:
        Actor_PlayRow(actor, 252);
        actor->phase = 3;
        break;
    case 3:
        // The phase stays at 3, so this block runs again each time the animation is found ended,
        // which restarts the idle row and repeats the look reset and the hold.
        if (AnimEnded(actor)) {
            Actor_ResetLook(actor);
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
            Hold(0);
        }
        break;
    default: break;
    }
}

// ---- Moves that bring another model -------------------------------------------------------------

void Actor_MoveModel(BattleActor* actor) {
    actor->wantedSpecies = Side(actor).displaySpecies;
    Actor_AskModel(actor);
    actor->phase = 3;
}

// Called on each frame of phase 3 and returns until the model request is answered. It then plays
// the move's sound and visual, loads the species and sets phase 4, with `frame` at 0 for the
// 40-frame wait in MovePhases.
void Actor_MoveShown(BattleActor* actor) {
    if (Actor_ModelAnswered(actor) == 0) {
        return;
    }
    Sound_PlayMoveSound(actor->moveId, actor->body.species, 0, 0);
    BattleVis_QueueMoveVisual(actor->moveId, actor, Actor_Opponent(actor));
    IdleOpponent(actor);
    Actor_LoadSentOutSpecies(actor);
    // Moves are numbered from 1 and rows from 0, so move 144 uses row 143. `moveId` must not be 0
    // here, or the row would be -1.
    const std::uint8_t* r = Actor_AnimRow(actor, actor->moveId - 1);
    for (int i = 0; i < 3; ++i) {
        // Bytes 12 to 14 are signed offsets: 255 is stored as -1 and 127 is the largest value.
        actor->originOffset[i] = static_cast<std::int8_t>(r[12 + i]);
    }
    actor->originKind = r[15];
    actor->frame = 0;
    CameraRow(actor, 0);
    actor->phase = 4;
}

void Actor_MoveTiming(BattleActor* actor) {
    Camera_SetShot1(0);
    Actor_LoadRow(actor, actor->moveId - 1);
    actor->effectKind = 255;
}

void ActorRoutine_ArgumentAssetsStart(BattleActor* actor) {
    BattleVis_Reset(1);
    Sound_StopCry();
    actor->phase = 0;
    actor->moveId = static_cast<std::uint8_t>(ShownMove());
    Hold(-1);
    Actor_RequestVisual(actor, actor->moveId);
    RemoveSelf(actor);
}

// Sets up the move once its assets are taken. Actor_MoveTiming comes first because the camera and
// animation calls after it work from the row it loads.
void ActorRoutine_MoveStart(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    actor->frame = 0;
    Actor_MoveTiming(actor);
    Camera_ChooseShot(Camera1(), Camera_MoveShot(actor->moveId, 0));
    CameraRow(actor, 0);
    StartCueAnimation(actor, actor->startFrame, actor->startFrame);
    // Counting begins at the animation's start frame, not at 0, so MovePhases can compare `frame`
    // with `hitFrame` on the same scale. With a start frame of 10, `frame` becomes 10, or 9 when
    // `endFrame` is 0.
    actor->frame = static_cast<std::int16_t>(actor->endFrame == 0 ? actor->startFrame - 1 : actor->startFrame);
    Hold(500);
    actor->phase = 1;
    RemoveSelf(actor);
}

// Phase 1 waits for the hit, phase 2 asks for the other model, phase 3 polls until it has come,
// and phase 4 ends the event 40 frames later. Phases 2 and 3 are moved on by Actor_MoveModel and
// Actor_MoveShown.
void ActorRoutine_MovePhases(BattleActor* actor) {
    switch (actor->phase) {
    case 1:
        if (actor->frame == actor->hitFrame) {
            actor->phase = 2;
            WidenAtShot4();
            Signal(kSignalHit);
        }
        // The move's animation may end before `hitFrame` is reached; the idle row then fills the
        // gap while the phase stays at 1.
        if (AnimEnded(actor)) {
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        }
        break;
    case 2: Actor_MoveModel(actor); break;
    case 3: Actor_MoveShown(actor); break;
    case 4:
        if (actor->frame == 40) {
            Actor_ResetLook(actor);
            Hold(0);
            actor->phase = 5;
        }
        break;
    default: break;
    }
}

void ActorRoutine_Move164Start(BattleActor* actor) {
    actor->frame = 0;
    actor->phase = 0;
    actor->moveId = 164;
    BattleVis_Reset(1);
    Sound_StopCry();
    Hold(-1);
    Actor_RequestVisual(actor, 164);
    RemoveSelf(actor);
}

// Sets phase 1 and zeroes `frame` once the assets are in. MoveCry does nothing in phase 0, so its
// step at frame 30 cannot come early.
void ActorRoutine_MoveAnnounce(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    actor->frame = 0;
    Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    Camera_ChooseShot(Camera1(), Camera_MoveShot(actor->moveId, 0));
    CameraRow(actor, 0);
    actor->phase = 1;
    Announce(actor, actor->moveId, 0);
    RemoveSelf(actor);
}

// The visual and sound start at frame 30, and the placeholder replaces the model on the following
// call. The event ends at frame 40, counted from that change.
void ActorRoutine_MoveCry(BattleActor* actor) {
    switch (actor->phase) {
    case 1:
        if (actor->frame == 30) {
            actor->phase = 2;
            BattleVis_QueueMoveVisual(actor->moveId, actor, Actor_Opponent(actor));
            Sound_PlayMoveSound(actor->moveId, actor->body.species, SoundVariant(), 0);
        }
        break;
    case 2:
        actor->frame = 0;
        Actor_ShowPlaceholder(actor);
        Actor_ResetPosition(actor);
        CameraRow(actor, 0);
        actor->frame2 = 0;
        actor->phase = 3;
        Signal(kSignalHit);
        break;
    case 3:
        if (actor->frame == 40) {
            Hold(0);
            RemoveSelf(actor);
        }
        break;
    default: break;
    }
}

void ActorRoutine_Move144Start(BattleActor* actor) {
    actor->frame = 0;
    actor->phase = 0;
    Hold(-1);
    Actor_ShowPlaceholder(actor);
    actor->moveId = 144;
    BattleVis_Reset(1);
    Sound_StopCry();
    VisEffect_ReleaseForActorChecked(actor);
    Actor_RequestVisual(actor, 144);
    RemoveSelf(actor);
}

// The status look is renewed on each call, also while the assets are still loading; the rest
// happens once, when they have been taken.
void ActorRoutine_Move144Ready(BattleActor* actor) {
    Actor_ApplyStatusLook(actor);
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    Camera0(actor, 0);
    actor->phase = 1;
    RemoveSelf(actor);
}

void ActorRoutine_Move144Phases(BattleActor* actor) {
    switch (actor->phase) {
    case 1:
        if (actor->frame == 30) {
            actor->phase = 2;
            BattleVis_QueueMoveVisual(144, actor, Actor_Opponent(actor));
            Sound_PlayEventSound(45, 0);
        }
        break;
    case 2:
        actor->frame = 0;
        // Reloading comes before the status tests below, so that the status or rest pose is set on
        // the reloaded model.
        Actor_ReloadSpecies(actor);
        Camera0(actor, 0);
        actor->frame2 = 0;
        actor->phase = 3;
        Signal(kSignalHit | kSignalSecond);
        if (StatusByte(actor) == ACTOR_STATUS_POSE) {
            Actor_SetStatusPose(actor);
        } else if (RestStatus(actor)) {
            Actor_UpdateRestPose(actor);
        }
        break;
    case 3:
        if (actor->frame == 50) {
            Hold(0);
            actor->phase = 4;
        }
        break;
    default: break;
    }
    // Outside the switch, so an actor that is both underground and a digger gets its pose back on
    // each call, whatever the phase, including after the reload in phase 2.
    if (Underground(actor) && Digger(actor)) {
        Actor_UndergroundPose(actor);
    }
}

// ---- Swaps and changes --------------------------------------------------------------------------

void ActorRoutine_SpeciesRefresh(BattleActor* actor) {
    // The routine does not remove itself, so `wantedSpecies` keeps following the side's displayed
    // species.
    actor->wantedSpecies = Side(actor).displaySpecies;
}

void ActorRoutine_SwapStart(BattleActor* actor) {
    actor->phase = 0;
    actor->wantedSpecies = Side(actor).displaySpecies;
    Hold(300);
    actor->frame = 0;
    Actor_AskModel(actor);
    RemoveSelf(actor);
}

// Polls for the model asked for by SwapStart, loads the species and sets phase 1, which starts
// StatusChange. The body's alpha is set to 0 as visual 300 is queued.
void ActorRoutine_SwapReady(BattleActor* actor) {
    if (Actor_ModelAnswered(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    Actor_UpdateStatusEffects(actor);
    Actor_LoadSentOutSpecies(actor);
    Hold(900);
    actor->frame = actor->frame2 = 0;
    actor->phase = 1;
    actor->body.alpha = 0;
    BattleVis_QueueSecondVisual(300, actor);
    RemoveSelf(actor);
}

// Phase 1 restarts the count, phase 2 sets the pose at frame 5, and phase 3 queues a visual at 6
// and ends at 60. The count restarts between phases 2 and 3, so the whole takes about 65 frames.
void ActorRoutine_StatusChange(BattleActor* actor) {
    const std::int32_t kind = ShownKind();
    const std::int32_t f = actor->frame;
    switch (actor->phase) {
    case 1:
        actor->frame = 0;
        actor->phase = 2;
        Camera0(actor, 0);
        break;
    case 2:
        if (f == 5) {
            // Kind 47 takes the rest pose and 46 the status pose; other kinds idle. Phase 3 must
            // use the same split for its visuals and for the pose bits it clears.
            if (kind == 47) {
                Actor_UpdateRestPose(actor);
            } else if (kind == 46) {
                Actor_SetStatusPose(actor);
            } else {
                Actor_PlayRow(actor, ACTOR_ROW_IDLE);
            }
            actor->frame = 0;
            actor->phase = 3;
            Signal(kSignalHit);
        }
        break;
    case 3:
        if (kind == 47) {
            if (f == 6) {
                BattleVis_QueueSecondVisual(256, actor);
            }
            Actor_LoopRestPose(actor);
        } else if (kind == 46 && f == 6) {
            BattleVis_QueueSecondVisual(254, actor);
        }
        if (f == 60) {
            // For the remaining kinds the mask is 0, so ClearPose leaves the flags as they are.
            ClearPose(actor, kind == 47 ? ACTOR_POSE_REST_LOOP : kind == 46 ? ACTOR_POSE_STATUS32 : 0);
            Actor_ResetLook(actor);
            Hold(0);
            actor->phase = 6;
        }
        break;
    default: break;
    }
}

void ActorRoutine_ChangeStart(BattleActor* actor) {
    BattleVis_Reset(1);
    IdleOpponent(actor);
    Actor_HideWithStatus(actor);
    actor->phase = 0;
    actor->wantedSpecies = Side(actor).displaySpecies;
    Hold(300);
    actor->frame = 0;
    // The camera is cleared and aimed only when it is not being kept and camera 1 exists; the
    // model request below goes out in any case.
    if (!KeepsCamera() && Camera1() != nullptr) {
        CameraProgram_Clear(Camera1());
        const std::uint8_t* pairs = gActorLists.changeShotPairs;
        const std::uint32_t pick = Random_Next() & 1u;
        // Each pair is one shot number with the high byte first, so bytes 1 and 4 make 260. The
        // random bit picks bytes 0 and 1 or bytes 2 and 3; without a table, shot 0 is used.
        const std::int32_t shot = pairs != nullptr ? (pairs[2 * pick] << 8 | pairs[2 * pick + 1]) : 0;
        Camera_AimSide(Camera1()->view, actor, shot);
    }
    Actor_AskModel(actor);
    RemoveSelf(actor);
}

void ActorRoutine_ChangeReady(BattleActor* actor) {
    // Hides the actor on each call of the wait, and the last line hides it again after the load,
    // so it is hidden whichever way the call ends.
    Actor_HideWithStatus(actor);
    if (Actor_ModelAnswered(actor) == 0) {
        return;
    }
    IdleOpponent(actor);
    Actor_UpdateStatusEffects(actor);
    Actor_LoadSentOutSpecies(actor);
    Hold(900);
    actor->frame = actor->frame2 = 0;
    actor->phase = 1;
    IdleOpponent(actor);
    actor->body.alpha = 0;
    Actor_RequestVisual(actor, 290);
    RemoveSelf(actor);
    Actor_HideWithStatus(actor);
}

// Brings in the new model in phases: 1 waits for the assets, 2 moves the camera, 3 starts the
// entry, 4 waits briefly, and 5 finishes by group. Each phase that needs a fresh count relies on
// the one before it zeroing `frame`.
void ActorRoutine_Change(BattleActor* actor) {
    const std::int32_t kind = ShownKind();
    // Group 1 plays row 252 with an announcement, group 2 keeps the rest pose and group 3 the
    // status pose. Kinds not listed here fall into group 3.
    const int group = (kind == 33 || kind == 34 || kind == 41 || kind == 56) ? 1
                      : (kind == 35 || kind == 42 || kind == 57)             ? 2
                                                                             : 3;
    const std::int32_t f = actor->frame;
    CameraProgram* camera = Camera1();
    const bool shiny = Shiny(actor);
    switch (actor->phase) {
    case 1:
        actor->body.alpha = 0;
        Actor_HideWithStatus(actor);
        if (Actor_TakeAssets(actor) == 0) {
            return;
        }
        actor->body.alpha = 0;
        Actor_ShowBody(actor);
        BattleVis_QueueSecondVisual(290, actor);
        Sound_PlayEventSound(5, 0);
        actor->frame = 0;
        actor->phase = 2;
        if (camera != nullptr) {
            camera->followRate = 0.0f;
        }
        if (group == 1) {
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        } else if (group == 2) {
            Unlock(actor);
            Actor_UpdateRestPose(actor);
        } else {
            Actor_SetStatusPose(actor);
        }
        break;
    case 2: {
        if (camera == nullptr) {
            break;
        }
        // The camera's own shot is swapped only for the sweep and put back below. A saved shot of
        // 0 is swept as 6, and any other as 0.
        const std::int16_t saved = camera->shot;
        camera->shot = static_cast<std::int16_t>(saved == 0 ? 6 : 0);
        // The orbit must be set from the shot before the sweeps can move it. Phase 1 left `frame`
        // at 0, so this falls on the first counted frame.
        if (f == 1) {
            Camera_SetOrbitFromShot(camera, actor, camera->shot, actor->body.rotation.y);
            camera->orbitPitch = 0;
        }
        if (f == 49) {
            ShinySound(actor);
        }
        if (f >= 62) {
            Camera_SweepOrbitB(camera->view, actor, 7281, 75.0f, 30.0f, 0.5f);
        } else {
            Camera_SweepOrbitB(camera->view, actor, 0, 50.0f, 70.0f, 0.0f);
        }
        if (f == 62) {
            camera->followRate = 0.0f;
        }
        const std::int16_t during = camera->shot;
        camera->shot = saved;
        // When the camera is free, the sweep's shot is kept and the program starts from it;
        // otherwise the restored shot stands. The phase changes in either case, so the `>=` is met
        // only once.
        if (f >= 97) {
            if (!KeepsCamera()) {
                actor->frame2 = 0;
                camera->shot = during;
                Camera_SetProgram1(actor, 0);
            }
            actor->poseFlags = 0;
            actor->phase = 3;
        }
        break;
    }
    case 3:
        if (group == 1) {
            Actor_PlayRow(actor, 252);
            Sound_AnnounceSpecies(actor->body.species, 4);
        }
        actor->frame = 0;
        actor->phase = 4;
        Signal(kSignalHit);
        break;
    case 4:
        // Row 252 gets five frames before phase 5 begins to ask whether it has ended.
        if (f == 5) {
            actor->phase = 5;
        }
        break;
    case 5:
        if (group == 1) {
            if (AnimEnded(actor)) {
                Actor_ResetLook(actor);
                Hold(0);
                Actor_PlayRow(actor, ACTOR_ROW_IDLE);
                actor->phase = 6;
            }
            break;
        }
        // `frame` is not restarted after phase 3, so phase 5 begins at 6, just in time for this
        // step. Raising the 5 in phase 4 would make the visual disappear for actors that are not
        // shiny; shiny ones get it ten frames later, at 16.
        if (f == (shiny ? 16 : 6)) {
            BattleVis_QueueSecondVisual(group == 2 ? 256 : 254, actor);
        }
        if (group == 2) {
            Actor_LoopRestPose(actor);
        }
        if (f == 80) {
            ClearPose(actor, group == 2 ? ACTOR_POSE_REST_LOOP : ACTOR_POSE_STATUS32);
            Actor_ResetLook(actor);
            Hold(0);
            actor->phase = 6;
        }
        break;
    default: break;
    }
}

// ---- Split views and pairs ---------------------------------------------------------------------

void Actor_SweepCameraA(CameraProgram* program, BattleActor* actor, int32_t k) {
    const BattleActor* first = gBattleActors[0];
    if (program == nullptr || actor == nullptr || first == nullptr) {
        return;
    }
    // Time is taken from slot 0 even when another actor is being filmed, so both views in a pair
    // keep in step.
    const std::int32_t t = first->frame;
    program->shot = 0;
    if (t == 1) {
        Camera_SetOrbitFromShot(program, actor, program->shot, actor->body.rotation.y);
    }
    // The sweep changes 35 frames before `k`. SplitView passes 40, so the change comes at frame 5.
    if (k == t + 35) {
        program->followRate = 0.0f;
    }
    if (t >= k - 35) {
        Camera_SweepOrbitB(program->view, actor, 7281, 75.0f, 30.0f, 0.5f);
    } else {
        Camera_SweepOrbitB(program->view, actor, 0, 50.0f, 70.0f, 0.0f);
    }
}

// The counterpart of Actor_SweepCameraA, which changes over at `k` itself instead of 35 frames
// earlier. It moves the view through Camera_SweepOrbitA, while Actor_SweepCameraA uses
// Camera_SweepOrbitB, so the letters do not match.
void Actor_SweepCameraB(CameraProgram* program, BattleActor* actor, int32_t k) {
    const BattleActor* first = gBattleActors[0];
    if (program == nullptr || actor == nullptr || first == nullptr) {
        return;
    }
    const std::int32_t t = first->frame;
    program->shot = 0;
    if (t == 1) {
        Camera_SetOrbitFromShot(program, actor, program->shot, actor->body.rotation.y);
        program->orbitPitch = 0;
    }
    if (k == t) {
        program->followRate = 0.0f;
    }
    if (t >= k) {
        Camera_SweepOrbitA(program->view, actor, 7281, 80.0f, 30.0f, 0.5f);
    } else {
        Camera_SweepOrbitA(program->view, actor, 0, 50.0f, 30.0f, 0.0f);
    }
}

// The split routines handle both slots from one actor, so whatever slot 1 was still running is
// cleared first.
void ActorRoutine_SplitStart(BattleActor* actor) {
    if (gBattleActors[1] != nullptr) {
        Actor_ClearRoutines(gBattleActors[1]);
    }
    actor->frame = 0;
    actor->phase = 0;
    Hold(800);
    RemoveSelf(actor);
}

// Starts slot 0's entry and prepares the second view: a camera path when `longPath` is set,
// otherwise a fixed aim. If either slot is empty, it removes itself without setting anything up.
static void SplitSetUp(BattleActor* actor, bool longPath) {
    BattleActor* first = gBattleActors[0];
    BattleActor* second = gBattleActors[1];
    if (first == nullptr || second == nullptr) {
        RemoveSelf(actor);
        return;
    }
    Actor_PlayRow(first, 252);
    Sound_AnnounceSpecies(first->body.species, 4);
    Actor_PlayRow(second, ACTOR_ROW_IDLE);
    first->frame2 = second->frame2 = 0;
    // The phase is set on slot 0, but SplitView reads it from its own actor, so these routines
    // must run on slot 0. The sweeps expect the same, as they take their time from that slot.
    first->phase = 1;
    Camera0(actor, 0);
    if (CameraProgram* two = gCameraPrograms[1]) {
        if (longPath) {
            Camera_LoadIntroPath(4);
            Camera_StartIntroPath(two->view, second);
        } else {
            two->shot = 0;
            Camera_AimSide(two->view, second, 0);
        }
    }
    Actor_ShowBody(actor);
    actor->body.alpha = 0;
    second->body.id = 3;
    Actor_HideWithStatus(second);
    Signal(kSignalHit);
    RemoveSelf(actor);
}

void ActorRoutine_SplitSetUpA(BattleActor* actor) {
    SplitSetUp(actor, false);
}

void ActorRoutine_SplitSetUpB(BattleActor* actor) {
    SplitSetUp(actor, true);
}

// The second view widens from the right edge by 30 a frame until it fills the screen; 1 when full.
static bool WidenSecondView(BattleActor* second) {
    CameraProgram* one = gCameraPrograms[0];
    CameraProgram* two = gCameraPrograms[1];
    if (one == nullptr || two == nullptr) {
        // With a camera program missing there is nothing to widen, so the view counts as full and
        // SplitView can go on.
        return true;
    }
    // From a width of 0 this gives 30, 60 and so on up to 300, and the eleventh call is cut from
    // 330 to 320. At 120 the second view starts at x 200 and the first keeps the 200 columns to
    // its left.
    const auto width = static_cast<std::int16_t>(std::min(two->viewport[2] + 30, 320));
    CameraProgram_SetViewport(two, static_cast<std::int16_t>(320 - width), 0, width, 240);
    CameraProgram_SetViewport(one, 0, 0, static_cast<std::int16_t>(320 - width), 240);
    // True only on the first call after phase 1 set the width to 0, so the visual and the sound
    // are started once.
    if (width == 30) {
        BattleVis_QueueSecondVisual(292, second);
        ShinySound(second);
    }
    if (width < 320) {
        Camera_ApplyWindows();
        return false;
    }
    return true;
}

// Shared by both split events. Phase 1 waits for slot 0's entry, 2 widens the second view, 3 and 4
// sweep its camera, and 5 waits for slot 1's entry. The long path sweeps for 160 frames and the
// short one for 40.
static void SplitView(BattleActor* actor, bool longPath) {
    BattleActor* first = gBattleActors[0];
    BattleActor* second = gBattleActors[1];
    CameraProgram* one = gCameraPrograms[0];
    CameraProgram* two = gCameraPrograms[1];
    if (first == nullptr || second == nullptr) {
        return;
    }
    const std::int32_t f = actor->frame;
    const std::int32_t k = longPath ? 120 : 40;
    const auto sweep = [&] {
        longPath ? Actor_SweepCameraB(two, second, k) : Actor_SweepCameraA(two, second, k);
    };
    switch (actor->phase) {
    case 1:
        if (AnimEnded(first)) {
            Actor_PlayRow(first, ACTOR_ROW_IDLE);
            Actor_PlayRowFrom(second, ACTOR_ROW_IDLE, 31);
            if (one != nullptr && two != nullptr) {
                CameraProgram_SetViewport(one, 0, 0, 320, 240);
                // Gives the second view no width at the right edge, which is the state
                // WidenSecondView has to start from.
                CameraProgram_SetViewport(two, 320, 0, 0, 240);
            }
            actor->phase = 2;
            BattleVis_Reset(1);
            if (!longPath) {
                Camera_SetProgram1(first, 0);
                Camera_SetProgram2(second, 0);
            }
        }
        break;
    case 2:
        if (!WidenSecondView(second)) {
            break;
        }
        if (longPath) {
            Actor_HideWithStatus(first);
            Actor_HideWithStatus(second);
            Actor_HideWithStatus(second);
            Camera_ShowSecondOnly();
            actor->frame = 0;
            actor->phase = 3;
            Hold(0);
            sweep();
            BattleVis_QueueSecondVisual(299, second);
            Sound_PlayEventSound(4, 1);
        } else {
            CameraProgram_Clear(one);
            CameraProgram_Clear(two);
            if (two != nullptr) {
                two->shot = 0;
                Camera_AimSide(two->view, second, 0);
            }
            Actor_HideWithStatus(second);
            Camera_ShowSecondOnly();
            Actor_HideWithStatus(first);
            Actor_ShowBody(second);
            second->body.alpha = 0;
            actor->frame = 0;
            actor->phase = 3;
            Hold(0);
        }
        break;
    case 3:
        Hold(longPath ? 180 : 800);
        // The short path restarts its count here, so the sweep's orbit set-up at frame 1 falls in
        // phase 4. The long path goes on counting from the zero set in phase 2.
        if (!longPath) {
            actor->frame = 0;
        }
        sweep();
        actor->phase = 4;
        break;
    case 4:
        sweep();
        if (longPath && f == 107) {
            ShinySound(second);
        }
        // Both ends leave time for the second part of the sweep: 40 frames after the change at 120
        // on the long path, 35 after the change at 5 on the short one.
        if (f == (longPath ? 160 : 40)) {
            if (longPath) {
                Actor_ShowBody(second);
                second->body.alpha = 0;
                Camera_SetProgram2(second, 0);
            } else {
                Camera_SetProgram1(second, 0);
                Camera_SetProgram2(second, 0);
                Camera_SetShot1(0);
            }
            Actor_PlayRow(second, 252);
            Sound_AnnounceSpecies(second->body.species, 4);
            Signal(kSignalHit);
            Hold(800);
            actor->phase = 5;
        }
        break;
    case 5:
        if (AnimEnded(second)) {
            VisEffect_ReleaseForActor(first);
            VisEffect_ReleaseForActor(second);
            actor->frame = 0;
            Hold(0);
            actor->phase = 6;
            Actor_PlayRow(second, ACTOR_ROW_IDLE);
        }
        break;
    default: break;
    }
}

void ActorRoutine_SplitViewA(BattleActor* actor) {
    SplitView(actor, false);
}

void ActorRoutine_SplitViewB(BattleActor* actor) {
    SplitView(actor, true);
}

// `second` selects the variant, not slot 1. The first variant stacks two views and starts a camera
// path for each slot; the other uses camera 1 alone on slot 0. Both hide the two actors until
// their visuals are due.
static void PairStart(BattleActor* actor, bool second) {
    if (gBattleActors[1] != nullptr) {
        Actor_ClearRoutines(gBattleActors[1]);
    }
    actor->frame = 0;
    actor->phase = 0;
    Hold(800);
    CameraProgram* one = gCameraPrograms[0];
    CameraProgram* two = gCameraPrograms[1];
    if (!second) {
        Actor_RequestVisual(actor, 274);
        Camera_SplitStacked();
        CameraProgram_Clear(one);
        CameraProgram_Clear(two);
        if (one != nullptr) {
            Camera_StartIntroPath(one->view, gBattleActors[0]);
        }
        if (two != nullptr) {
            Camera_StartIntroPath(two->view, gBattleActors[1]);
        }
    } else {
        CameraProgram_Clear(one);
        CameraProgram_Clear(two);
        Actor_RequestVisual(actor, 298);
        if (one != nullptr) {
            Camera_StartIntroPath(one->view, gBattleActors[0]);
        }
    }
    BothActors(Actor_HideWithStatus);
    RemoveSelf(actor);
}

void ActorRoutine_PairStartA(BattleActor* actor) {
    PairStart(actor, false);
}

void ActorRoutine_PairStartB(BattleActor* actor) {
    PairStart(actor, true);
}

// Waits for the visual requested by PairStart, then starts phase 1 with `frame` at 0. Variant A
// queues visual 274 at once; variant B's visual 298 is left to PairB, at its frame 100.
static void PairReady(BattleActor* actor, bool second) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    if (!second) {
        BattleVis_QueueSecondVisual(274, actor);
    }
    actor->frame = 0;
    actor->phase = 1;
    RemoveSelf(actor);
}

void ActorRoutine_PairReadyA(BattleActor* actor) {
    PairReady(actor, false);
}

void ActorRoutine_PairReadyB(BattleActor* actor) {
    PairReady(actor, true);
}

// Both cameras sweep together with their change at frame 120. From frame 60 the upper view grows
// until it fills the screen, and phase 2 then runs on to the end at 160.
void ActorRoutine_PairA(BattleActor* actor) {
    CameraProgram* one = gCameraPrograms[0];
    CameraProgram* two = gCameraPrograms[1];
    const std::int32_t f = actor->frame;
    const auto sweeps = [&] {
        Actor_SweepCameraB(one, gBattleActors[0], 120);
        Actor_SweepCameraB(two, gBattleActors[1], 120);
    };
    if (actor->phase == 1) {
        sweeps();
        if (f >= 60 && one != nullptr && two != nullptr) {
            // Adds 4 lines a call, up to 240. The lower view starts at `height` and gets the rest,
            // so the two always fill 240 lines: at 124 the lower one has 116. Starting from 120,
            // the growth takes 30 calls.
            const auto height = static_cast<std::int16_t>(std::min(one->viewport[3] + 4, 240));
            CameraProgram_SetViewport(one, one->viewport[0], one->viewport[1], one->viewport[2], height);
            CameraProgram_SetViewport(two, two->viewport[0], height, two->viewport[2],
                                      static_cast<std::int16_t>(240 - height));
            Camera_ApplyWindows();
            if (height == 240) {
                Camera_ShowMainOnly();
                actor->phase = 2;
            }
        }
        if (f == 0) {
            Sound_PlayEventSound(4, 0);
            Sound_PlayEventSound(4, 1);
        }
    } else if (actor->phase == 2) {
        // Tested only in phase 2, so the upper view must be full before frame 107 for the sound to
        // play.
        if (f == 107) {
            ShinySound(actor);
        }
        sweeps();
        if (f == 160) {
            Camera_EndSplit();
            Hold(0);
            actor->phase = 3;
        }
    }
}

// Follows the same timing as PairA but 100 frames later: the visual at 100, the shiny sound at
// 207, the sweep's change at 220 and the end at 260.
void ActorRoutine_PairB(BattleActor* actor) {
    const std::int32_t f = actor->frame;
    if (actor->phase == 1) {
        Actor_SweepCameraB(gCameraPrograms[0], gBattleActors[0], 220);
        if (f == 100) {
            BattleVis_QueueSecondVisual(298, actor);
            Sound_PlayEventSound(4, Actor_Side(actor));
            actor->phase = 2;
        }
    } else if (actor->phase == 2) {
        if (f == 207) {
            ShinySound(actor);
        }
        Actor_SweepCameraB(gCameraPrograms[0], gBattleActors[0], 220);
        if (f == 260) {
            Hold(0);
            actor->phase = 3;
        }
    }
}

// ---- The closing and the cameras' approach ------------------------------------------------------

void ActorRoutine_Closing(BattleActor* actor) {
    actor->frame = 0;
    actor->phase = 0;
    Hold(340);
    IdleOpponent(actor);
    Actor_ShowBody(actor);
    if (BattleActor* other = Actor_Opponent(actor)) {
        // Clears the opponent's active flag only, leaving the node's other flags unchanged.
        other->body.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
    }
    BattleVis_Reset(1);
    Sound_StopCry();
    StillTexture(actor);
    VisEffect_ReleaseForActor(actor);
    actor->frame2 = 0;
    CameraRow(actor, 0);
    Announcer_SayResult();
    RemoveSelf(actor);
}

// Waits for the camera to come close to the place its orbit settings describe, then starts the
// camera row and ends the event 50 frames later. Without a camera or its view nothing advances.
void ActorRoutine_CameraApproach(BattleActor* actor) {
    CameraProgram* camera = Camera1();
    if (camera == nullptr || camera->view == nullptr) {
        return;
    }
    if (actor->phase == 0) {
        const SceneCamera& view = *camera->view;
        Vec3f point{};
        // Works out the orbit's end point from the view's target, pitch, yaw and distance. The eye
        // counts as arrived within 1.75 units: offsets of 1, 1 and 1 give about 1.73 and pass,
        // while 1, 1 and 1.2 give about 1.85 and do not.
        Vec3f_AddPolar(&view.target, &point, static_cast<std::uint16_t>(camera->orbitPitch),
                       static_cast<std::uint16_t>(camera->orbitYaw), camera->orbitDist);
        const float dx = view.eye.x - point.x;
        const float dy = view.eye.y - point.y;
        const float dz = view.eye.z - point.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 1.75f && actor->frame > 5) {
            actor->frame = 0;
            actor->phase = 1;
            CameraRow(actor, 0);
        }
    } else if (actor->phase == 1 && actor->frame == 50) {
        Hold(0);
        actor->phase = 2;
    }
}

void ActorRoutine_Row252Announce(BattleActor* actor) {
    actor->frame = 0;
    // An actor with a status look gets neither row 252 nor the announcement, but the hold below is
    // still set and Row252Wait ends the event.
    if (Actor_ApplyStatusLook(actor) == 0) {
        Actor_PlayRow(actor, 252);
        Sound_AnnounceSpecies(actor->body.species, 2);
    }
    Hold(300);
    RemoveSelf(actor);
}

void ActorRoutine_Row252Wait(BattleActor* actor) {
    Actor_ApplyStatusLook(actor);
    // The placeholder is given a fixed 60 frames. Other models finish with their animation, and
    // the limit of 120 frames ends the wait when that animation runs longer.
    const bool done = actor->body.species == ACTOR_PLACEHOLDER_SPECIES ? actor->frame >= 60
                                                                       : AnimEnded(actor) || actor->frame >= 120;
    if (done) {
        Hold(0);
        RemoveSelf(actor);
    }
}

void ActorRoutine_ResetAnimation(BattleActor* actor) {
    actor->frame = 0;
    // Read once before the animation is loaded, so both tests below agree. A locked texture keeps
    // its animation and frame, and only the body animation is reset.
    const bool locked = Actor_IsTexLocked(actor) != 0;
    if (!locked) {
        Obj_SetTexAnimation(&actor->body, -1);
    }
    Actor_LoadAnimation(actor, 0);
    if (!locked) {
        Actor_SetTexFrame(actor, 0);
    }
    Actor_StartCue(actor, 0);
    RemoveSelf(actor);
}

// Waits for the current animation to end, then returns the actor to the idle row and to program 0
// with the count at 0.
void ActorRoutine_ProgramRestart(BattleActor* actor) {
    if (AnimEnded(actor)) {
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        Actor_ResetLook(actor);
        Actor_SetProgram(actor, 0);
        actor->frame = 0;
    }
}

} // extern "C"
