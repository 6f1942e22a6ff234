// The target's reaction to a move, the status events and the special events of a battle's opening
// and close: their routines load the visuals, time the signals that release the battle interface's
// messages and hit points, and hand the cameras and actors their next programs.

#include "game/fragments/battle/ActorReactionPrograms.h"

#include "ActorProgramsInternal.h"

#include "game/core/Dma.h"
#include "game/core/Random.h"
#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/ActorMovePrograms.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/CameraRoutines.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace Game::ActorPrograms;

// Hold value for a running reaction. Both set-up tails write it, and the end of the reaction
// releases it, so it has to outlast the longest endFrame, which is at most 255.
constexpr std::int32_t kAction = 600;
constexpr std::int32_t kStatusHold = 80;
// Frame at which ActorRoutine_PlayStatusEvent cleans up and sets the hold to 0 itself, nine short
// of the 80 that kStatusHold puts there. Keep it above 2, the frame that shows the visual and
// sends the signals.
constexpr std::int32_t kStatusEnd = 71;
// Draws of a random shot that must differ from the one camera 1 had: a list of one shot only
// would never give another.
constexpr int kShotDraws = 16;

bool KindIn(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Kinds that do not react to the shown move: ActorRoutine_BeginReaction puts move 1 in its place,
// set up skips Actor_RefreshBySide, and the shot is drawn at random.
bool OwnRow(std::int32_t kind) {
    return kind == 16 || kind == 20 || kind == 75;
}

// This bit asks for 40 frames of room after cueFrame in the length rules, and for the extra sound
// and visual that Cue starts.
bool PictureBit4() {
    return (PictureFlags() & 0x10) != 0;
}

// Tells two outcomes of moves 168 and 217 apart: variant 11 when either bit is set, 1 when neither
// is. Finish uses it for the announcement and ReactionSound for the sound.
bool PictureBits56() {
    return (PictureFlags() & 0x60) != 0;
}

bool EffectOfReactionVisual(std::int32_t move) {
    const std::int32_t effect = Move_GetEffect(move);
    return effect == 77 || effect == 29;
}

// Measures the animation loaded at the moment of the call, so callers play the hit row, take the
// count and only then switch to the idle row.
std::int32_t FrameCount(const BattleActor* actor) {
    return Anim_GetFrameCount(static_cast<const AnimRecord*>(actor->body.animRecord));
}

void ClearFaintFlagAndHold(BattleActor* actor) {
    // A hit frame at or below 0 would already be behind a frame counter starting at 0, and the
    // later steps test for equality. Starting one before it keeps it ahead: hitFrame -3 gives
    // frame -4.
    if (actor->hitFrame <= 0) {
        actor->frame = static_cast<std::int16_t>(actor->hitFrame - 1);
    }
    Hold(kAction);
    // Allows ShortenOnFaint to cut this reaction once. The flag lives in the module, not in the
    // actor.
    gActorModule.faintShortened = 0;
}

// The lengthen rules of a reaction whose picture asks for room after the cue.
void LengthenL40(BattleActor* actor) {
    // Ensures at least 40 frames from cue to end: cue 30 with end 60 leaves 30, so the end moves
    // to 70. The sum is stored in eight bits, which holds for cues up to 215.
    if (PictureBit4() && actor->endFrame - actor->cueFrame <= 39) {
        actor->endFrame = static_cast<std::uint8_t>(actor->cueFrame + 40);
    }
}

// The caller passes the first cue at which cue + 40 exceeds the length already set: 21 for a
// length of 60 (61), 31 for a length of 70 (71). Smaller cues leave endFrame as it is.
void LengthenFrom(BattleActor* actor, std::int32_t cue) {
    if (PictureBit4() && actor->cueFrame >= cue) {
        actor->endFrame = static_cast<std::uint8_t>(actor->cueFrame + 40);
    }
}

void CommonTail(BattleActor* actor) {
    if (actor->hitFrame < 1) {
        actor->frame = static_cast<std::int16_t>(actor->hitFrame - 1);
    }
    Hold(kAction);
    gActorModule.faintShortened = 0;
}

// The length has to be set before LengthenFrom, which may raise it, and CommonTail comes last to
// place the frame counter and start the hold.
void Len60(BattleActor* actor) {
    actor->endFrame = 60;
    LengthenFrom(actor, 21);
    CommonTail(actor);
}

// Last step of set up for every event kind. It starts camera row 1 after the shot has been chosen,
// and it retires the set-up routine, so it must run once per reaction, from inside that routine's
// own slot.
void Finish(BattleActor* actor) {
    IdleOpponent(actor);
    CameraRow(actor, 1);
    const std::int32_t shown = ShownMove();
    // Replaces any length worked out earlier, including the room added for the cue. It looks at
    // the shown move, while the announcement below uses moveId; the two differ for the kinds that
    // substitute move 1.
    if ((EffectOfReactionVisual(shown) || shown == 251 || shown == 167) && gBattleShownEvent != nullptr &&
        gBattleShownEvent->pictureA != gBattleShownEvent->pictureB) {
        actor->endFrame = 40;
    }
    std::int32_t k = PictureKind() == 1 ? 2 : 1;
    if (actor->moveId == 217 || actor->moveId == 168) {
        k = PictureBits56() ? 11 : 1;
    }
    Announce(actor, actor->moveId, k);
    RemoveSelf(actor);
    // A digging species that is still underground is put back on its sink row, since the rows
    // played during set up replaced its animation.
    if (Underground(actor) && Digger(actor)) {
        Actor_PlayRowAt(actor, ACTOR_ROW_SINK, actor->body.species == 50 ? 40 : 48);
    }
}

// Set up for kinds 17, 18 and 19. The visual and the sound start here at once instead of at the
// hit frame, because LookFrame, which plays these kinds, starts neither.
void Special(BattleActor* actor) {
    actor->endFrame = 60;
    if (PictureBit4() && actor->cueFrame > 20) {
        actor->endFrame = static_cast<std::uint8_t>(actor->cueFrame + 40);
    }
    CommonTail(actor);
    BattleVis_QueueSpecialVisual(actor->moveId, Actor_Opponent(actor), actor);
    MoveSound(actor, actor->moveId, 5);
    Finish(actor);
}

// ---- The shared steps of the reaction frames ----

struct Frame {
    std::int32_t f;
    std::int32_t h;
    bool hit;
};

Frame FrameOf(const BattleActor* actor) {
    const std::int32_t f = actor->frame;
    const std::int32_t h = actor->hitFrame;
    // Picture kind 6 never counts as a hit, so steps that test this flag skip their visuals,
    // sounds and effects. Steps that compare frame with hitFrame themselves, such as the signals,
    // still run.
    return {f, h, f == h && PictureKind() != 6};
}

// Called on each frame by the routines that use it, so for these moves its values override the
// lengths chosen in set up.
void AdjustLength(BattleActor* actor) {
    switch (actor->moveId) {
    case 18:
    case 46: actor->endFrame = 50; break;
    case 180:
    case 199: actor->endFrame = 120; break;
    case 205: actor->endFrame = 90; break;
    case 193: {
        // Move 193 hits at frame 0 and changes shot every 12 frames: frames 0, 12, 24 and 36 take
        // entries 0 to 3 of its shot list. The shot is set before the camera row restarts.
        actor->hitFrame = 0;
        actor->endFrame = 80;
        const std::int32_t f = actor->frame;
        if (f == 0 || f == 12 || f == 24 || f == 36) {
            Camera_SetShot1(static_cast<std::uint32_t>(ListEntry(gActorLists.move193Shots, f / 12)));
            CameraRow(actor, 1);
        }
        break;
    }
    default: break;
    }
}

void ReactionSound(BattleActor* actor) {
    const std::int32_t move = actor->moveId;
    if (move == 48) {
        // Move 48 has its own event sound; only picture kind 5 uses the ordinary move sound.
        if (PictureKind() != 5) {
            Sound_PlayEventSound(8, 0);
        } else {
            MoveSound(actor, 48, 1);
        }
    } else if (move == 168 || move == 217) {
        MoveSound(actor, move, PictureBits56() ? 11 : 1);
    } else {
        MoveSound(actor, move, 1);
        // The species is announced only when it is neither in the status pose nor resting. Picture
        // kinds 3 and 4 pass 6, the others 5.
        if (StatusByte(actor) != ACTOR_STATUS_POSE && !RestStatus(actor)) {
            const std::int32_t k = PictureKind();
            Sound_AnnounceSpecies(actor->body.species, k == 3 || k == 4 ? 6 : 5);
        }
    }
}

void Shake(const BattleActor* actor) {
    // Fires on a single frame, the one after the hit. Picture kinds 1, 5, 6 and 7 give no shake.
    if (actor->frame != actor->hitFrame + 1) {
        return;
    }
    switch (PictureKind()) {
    case 2: Camera_StartShake(10); break;
    case 0: Camera_StartShake(15); break;
    case 3: Camera_StartShake(20); break;
    case 4: Camera_StartShake(25); break;
    default: break;
    }
}

void SignalAfterHit(const BattleActor* actor) {
    // Moves 205 and 217 delay the first signal: with hitFrame 10 it goes out at frame 29 or 67
    // instead of 10. The test is for equality, so endFrame has to lie beyond that frame or the
    // signal is never sent.
    const std::int32_t late = actor->moveId == 205 ? 19 : actor->moveId == 217 ? 57 : 0;
    if (actor->frame == actor->hitFrame + late) {
        Signal(kSignalHit);
    }
}

void Camera199(BattleActor* actor) {
    // Waits until two frames after the hit, then aims the current shot at the target before the
    // routine set for this move takes over camera 1.
    if (actor->moveId == 199 && actor->frame == actor->hitFrame + 2 && Camera1() != nullptr) {
        Camera_AimShot(Camera1()->view, actor, Camera1()->shot);
        Camera_SetRoutineSet1(actor, CAMERA_SET_MOVE_199);
    }
}

void Cue(BattleActor* actor) {
    // Runs at hitFrame, not at cueFrame, which serves only the length rules. It is independent of
    // the picture kind.
    if (actor->frame == actor->hitFrame && PictureBit4()) {
        Sound_PlayEventSound(16, 0);
        BattleVis_QueueSecondVisual(253, actor);
    }
}

// Sent ten frames after the hit whatever the move, so for moves 205 and 217 it precedes the first
// signal. Signal ORs its bits in, so neither signal erases the other.
void SecondAfterHit(const BattleActor* actor) {
    if (actor->frame == actor->hitFrame + 10) {
        Signal(kSignalSecond);
    }
}

// For these picture kinds the target does not play its hit pose.
bool QuietPicture() {
    const std::int32_t k = PictureKind();
    return k == 2 || k == 5 || k == 6;
}

void PlayHitPoseQuiet(BattleActor* actor) {
    if (QuietPicture()) {
        return;
    }
    // Byte 0 of a row is its body animation and 255 means none. In that case the current animation
    // stays and only the cue is started.
    const std::uint8_t body = Actor_AnimRow(actor, ACTOR_ROW_HIT)[0];
    if (body != 255) {
        Actor_LoadAnimation(actor, body);
    }
    Actor_StartCue(actor, 0);
}

void QueueSpecial(BattleActor* actor) {
    BattleVis_QueueSpecialVisual(actor->moveId, Actor_Opponent(actor), actor);
}

void ShortenOnFaint(BattleActor* actor) {
    const std::int32_t side = Actor_Side(actor);
    // Once the shown hit points reach 0, at most 50 more frames are played: with endFrame 80, a
    // faint seen at frame 20 gives 70, while one seen at frame 40 leaves 80. The flag is set in
    // either case.
    if (gBattle.shown[side].hp == 0.0f && gActorModule.faintShortened == 0) {
        actor->endFrame = static_cast<std::uint8_t>(std::min<std::int32_t>(actor->endFrame, actor->frame + 50));
        gActorModule.faintShortened = 1;
    }
}

// Ends a reaction off the ground by releasing the hold directly. Unlike Actor_EndReaction it
// leaves phase and the pose flags alone.
void EndAtEndFrame(BattleActor* actor) {
    if (actor->frame == actor->endFrame) {
        Actor_ResetLook(actor);
        Hold(0);
    }
}

// ---- Status events ----

struct StatusVisual {
    std::int16_t kind;
    // Assets that ActorRoutine_RequestStatusVisual loads ahead of time; the visual itself is
    // queued later, at frame 2 of the play step.
    std::int16_t request; // 0: nothing to request
    std::int16_t visual;
    std::int16_t sound;
};

// Kind 86 asks for the assets of visual 295, so it shows 295 too; its sound kind 295 lies above the
// named event kinds and plays the default event sound.
constexpr StatusVisual kStatusVisuals[] = {
    {6, 264, 264, 24},  {60, 0, 257, 11},   {61, 0, 257, 11},   {68, 0, 257, 11},   {62, 0, 258, 13},
    {63, 0, 259, 14},   {64, 266, 266, 20}, {65, 252, 252, 15}, {66, 253, 253, 16}, {67, 265, 265, 19},
    {69, 0, 261, 30},   {70, 267, 267, 22}, {72, 293, 293, 21}, {73, 271, 271, 25}, {74, 269, 269, 29},
    {76, 255, 255, 34}, {77, 270, 270, 29}, {78, 272, 272, 31}, {79, 273, 273, 15}, {80, 280, 280, 35},
    {81, 279, 279, 33}, {82, 277, 277, 33}, {83, 278, 278, 33}, {84, 276, 276, 33}, {85, 291, 291, 37},
    {86, 295, 295, 295}, {87, 296, 296, 46}, {88, 297, 297, 36}, {89, 195, 195, 47},
};

// Returns null for a kind without a row. Both callers then carry on without a request, visual or
// sound, so such an event still signals and ends normally.
const StatusVisual* StatusVisualOf(std::int32_t kind) {
    for (const StatusVisual& v : kStatusVisuals) {
        if (v.kind == kind) {
            return &v;
        }
    }
    return nullptr;
}

bool FramedAtShot0(std::int32_t kind) {
    return KindIn(kind, {6, 60, 61, 73, 85, 87, 88, 89});
}

// Shares no kind with FramedAtShot0. Of the kinds in kStatusVisuals only 79 is in neither list;
// ActorRoutine_SetUpStatusEvent decides that one by the move.
bool FramedAtRandom(std::int32_t kind) {
    return (kind >= 62 && kind <= 70) || KindIn(kind, {72, 74, 76, 77, 78, 80, 81, 82, 83, 84, 86});
}

void RandomShotOtherThanNow() {
    const std::int32_t before = Shot1();
    // Stops at the first draw that differs from the shot at entry. After 16 equal draws the old
    // shot simply stays.
    for (int i = 0; i < kShotDraws && Shot1() == before; ++i) {
        Camera_ChooseShot(Camera1(), kRandomShot);
    }
}

// ---- Special events ----

std::int32_t WeatherVisual(const BattleActor* actor) {
    // The flags are tested in a fixed order, so 0x10 wins over 0x20 and 0x20 over 0x40; 0 means
    // nothing to show. The load and play steps both call this and rely on getting the same number.
    const std::uint16_t flags = Side(actor).displayFlags;
    if ((flags & 0x10) != 0) return 284;
    if ((flags & 0x20) != 0) return 286;
    if ((flags & 0x40) != 0) return 285;
    return 0;
}

// Bits for the conditions that Blocked tests. ActorRoutine_PlaySpecialEvent ORs together those
// that cancel an event.
enum : std::uint8_t { kA = 1, kU = 2, kZ = 4, kR = 8, kF = 16 };

// Every listed condition is tested (each that holds releases the battle interface); 1 when any held.
bool Blocked(const BattleActor* actor, std::uint8_t conditions) {
    const std::int32_t side = Actor_Side(actor);
    bool any = false;
    // The check stands to the left of the || so that it is called even when an earlier one already
    // held. Turned round, short-circuiting would skip it.
    if ((conditions & kA) != 0) any = Actor_CheckAirborne(side) != 0 || any;
    if ((conditions & kU) != 0) any = Actor_CheckUnderground(side) != 0 || any;
    if ((conditions & kZ) != 0) any = Actor_CheckStatusPose(side) != 0 || any;
    if ((conditions & kR) != 0) any = Actor_CheckStatus7(side) != 0 || any;
    if ((conditions & kF) != 0) any = Actor_CheckFainted(side) != 0 || any;
    return any;
}

void BothRow(std::int32_t row) {
    for (BattleActor* a : gBattleActors) {
        if (a != nullptr) {
            Actor_SetProgram(a, row);
        }
    }
}

// Gives row 0 to the calling actor as well as to the other, which is why its callers do not remove
// themselves afterwards.
void IntroSet(BattleActor* actor, std::int32_t hold, std::int32_t set) {
    Hold(hold);
    Camera_SetRoutineSet1(actor, set);
    BothRow(0);
}

} // namespace

extern "C" {

void Actor_LoadReactionVisual(BattleActor* actor) {
    // Overrides the 300 that ActorRoutine_BeginReaction has just set; -1 then stays until set up
    // starts the 600-frame hold.
    Hold(-1);
    // Only move 248 and moves with effect 77 or 29 request a visual here. For the rest nothing is
    // reset or requested by this step.
    if (actor->moveId == 248 || EffectOfReactionVisual(actor->moveId)) {
        BattleVis_Reset(1);
        Sound_StopCry();
        Actor_RequestVisual(actor, actor->moveId);
    }
}

void Actor_ReadSpeciesExtra(BattleActor* actor) {
    // Each species has 16 bytes, so species 50 lies 800 bytes past the start. The cast to unsigned
    // 16 bits keeps a sign from being extended into the ROM address.
    const std::uint32_t at = ACTOR_SPECIES_DATA_ROM + ACTOR_SPECIES_SHOT_OFFSET +
                             16u * static_cast<std::uint32_t>(static_cast<std::uint16_t>(actor->body.species));
    // Overwrites entry 39 of the shared shot table, so the caller selects shot 39 only after this
    // read.
    Dma_ReadRom(gCameraShotTable[39], at, at + 16u, 0);
}

void Actor_LoadReactionRow(BattleActor* actor) {
    const std::int32_t m = actor->moveId;
    // Rows count from 0 and moves from 1, so moveId must be at least 1 here.
    const std::uint8_t* r = Actor_AnimRow(actor, m - 1);
    const std::uint8_t* hit = Actor_AnimRow(actor, ACTOR_ROW_HIT);
    // Read as signed: a row may place the hit at or before frame 0, which the set-up tails handle
    // by starting the counter earlier.
    actor->hitFrame = static_cast<std::int8_t>(r[7]);
    actor->endFrame = r[10];
    actor->cueFrame = r[8];
    // The anchors come from the hit row; timing and origin come from the move's own row.
    actor->anchorA = hit[2];
    actor->anchorB = hit[3];
    for (int i = 0; i < 3; ++i) {
        actor->originOffset[i] = static_cast<std::int8_t>(r[16 + i]);
    }
    actor->originKind = r[19];
    // 255 remains when no case matches. The single moves are tested around the list, so 23, 34 and
    // 205 keep their own kinds even if the list holds them.
    std::int32_t kind = 255;
    if (m == 23 || m == 34) {
        kind = 15;
    } else if (m == 205) {
        kind = 18;
    } else if (Listed(gActorLists.reactionEffectMoves, m)) {
        kind = 16;
    } else if (m == 46 || m == 18) {
        kind = 21;
    }
    actor->effectKind = static_cast<std::uint8_t>(kind);
    const std::int32_t event = ShownKind();
    // Picks only the shot. The camera row that uses it starts later, in Finish.
    if (OwnRow(event) || event == 17) {
        Camera_ChooseShot(Camera1(), kRandomShot);
    } else if (event == 18 || event == 21) {
        Camera_SetShot1(3);
    } else if (event == 19) {
        Camera_SetShot1(22);
    } else {
        Camera_ChooseShot(Camera1(), Camera_MoveShot(m, 1));
    }
}

void Actor_StartHitReaction(BattleActor* actor) {
    Actor_PlayRow(actor, ACTOR_ROW_HIT);
    const std::int32_t n = FrameCount(actor);
    // The hit row was loaded only to be measured; the target stands idle until the play step poses
    // it. With hitFrame -5 the value passed is 6, otherwise it is the current frame.
    Actor_PlayRowFrom(actor, ACTOR_ROW_IDLE, actor->hitFrame <= 0 ? 1 - actor->hitFrame : actor->frame);
    const std::int32_t k = PictureKind();
    // Picture kinds 2 and 5 last 60 frames, others as long as the hit animation but at least 80:
    // 50 frames give 80, 95 give 95. In set up only kind 10 on the ground keeps this length, as
    // the default case replaces it.
    actor->endFrame = static_cast<std::uint8_t>(k == 2 || k == 5 ? 60 : std::max(n, 80));
    if (PictureBit4() && actor->endFrame - actor->cueFrame < 40) {
        actor->endFrame = static_cast<std::uint8_t>(actor->cueFrame + 40);
    }
    ClearFaintFlagAndHold(actor);
}

void Actor_SetReactionLength(BattleActor* actor, int32_t frames) {
    actor->endFrame = static_cast<std::uint8_t>(frames);
    if (PictureBit4() && actor->endFrame - actor->cueFrame < 40) {
        actor->endFrame = static_cast<std::uint8_t>(actor->cueFrame + 40);
    }
    ClearFaintFlagAndHold(actor);
}

void Actor_EndReaction(BattleActor* actor) {
    // Must come before the comparison, so that the end tested is the shortened one. A fresh cut
    // lies 50 frames ahead and cannot end the reaction on the same frame.
    ShortenOnFaint(actor);
    if (actor->frame != actor->endFrame) {
        return;
    }
    // A length of exactly 15 leaves the rest and status pose flags set.
    if (actor->endFrame != 15) {
        actor->poseFlags &= static_cast<std::uint8_t>(~(ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32));
    }
    Actor_FinishAction(actor);
    // 300 is more than an eight-bit endFrame can hold, so the equality test cannot match again,
    // and phase 1 makes ActorRoutine_PlayReaction return at once.
    actor->frame = 300;
    actor->phase = 1;
}

// ---- The reaction program -----------------------------------------------------------------------

void ActorRoutine_BeginReaction(BattleActor* actor) {
    Hold(300);
    const std::int32_t kind = ShownKind();
    actor->moveId = static_cast<std::uint8_t>(OwnRow(kind) ? 1 : ShownMove());
    // Kinds 17, 18 and 19 keep the actor's running effects even for moves 46 and 18.
    if (!KindIn(kind, {17, 18, 19}) && (actor->moveId == 46 || actor->moveId == 18)) {
        VisEffect_ReleaseForActor(actor);
    }
    BattleVis_Reset(0);
    Actor_LoadReactionVisual(actor);
    if (Listed(gActorLists.groundMarkerMoves, actor->moveId)) {
        actor->body.node.byteA |= ACTOR_NODE_GROUND_MARKER;
    }
    RemoveSelf(actor);
}

void ActorRoutine_SetUpReaction(BattleActor* actor) {
    // Returns without removing itself, so the slot tries again on its next run until the assets
    // are in.
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    const std::int32_t kind = ShownKind();
    if (!OwnRow(kind)) {
        Actor_RefreshBySide(actor);
    }
    if (BattleActor* other = Actor_Opponent(actor)) {
        Actor_PlayRow(other, ACTOR_ROW_IDLE);
    }
    // Has to precede the switch: the cases build on the cueFrame and hitFrame it loads. The frame
    // counter is likewise cleared first, because the tails may move it below 0.
    Actor_LoadReactionRow(actor);
    actor->phase = 0;
    actor->frame = 0;
    switch (kind) {
    case 10:
        if (Airborne(actor)) {
            Actor_ApplyStatusLook(actor);
            Len60(actor);
        } else if (Underground(actor)) {
            Actor_ApplyStatusLook(actor);
            Actor_SetReactionLength(actor, 60);
        } else {
            Actor_StartHitReaction(actor);
        }
        break;
    case 11:
        Actor_PlayRow(actor, ACTOR_ROW_HIT);
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        Actor_UpdateRestPose(actor);
        Len60(actor);
        break;
    case 12: {
        Actor_PlayRow(actor, ACTOR_ROW_HIT);
        // Taken while the hit row is still loaded; after the next line the count would be that of
        // the idle animation.
        const std::int32_t n = FrameCount(actor);
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        actor->endFrame = static_cast<std::uint8_t>(n);
        LengthenL40(actor);
        CommonTail(actor);
        break;
    }
    case 13:
    case 15:
    case 21:
        Actor_PlayRow(actor, ACTOR_ROW_HIT);
        Actor_SetStatusPose(actor);
        Len60(actor);
        break;
    case 14:
    case 59: {
        Actor_PlayRow(actor, ACTOR_ROW_HIT);
        const std::int32_t n = FrameCount(actor);
        // Underground the status look is applied in place of the idle row. The measured length
        // serves kind 14 only, as kind 59 has a fixed 60.
        if (Underground(actor)) {
            Actor_ApplyStatusLook(actor);
        } else {
            Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        }
        if (kind == 59) {
            actor->endFrame = 60;
            LengthenFrom(actor, 21);
        } else {
            actor->endFrame = static_cast<std::uint8_t>(n);
            LengthenL40(actor);
        }
        CommonTail(actor);
        break;
    }
    case 17:
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        Actor_ApplyStatusLook(actor);
        Special(actor);
        // Special has already called Finish, so returning here keeps it from running twice.
        return;
    case 18:
        Actor_SetStatusPose(actor);
        Special(actor);
        return;
    case 19:
        Actor_UpdateRestPose(actor);
        Special(actor);
        return;
    default:
        Actor_StartHitReaction(actor);
        // Overrides the length Actor_StartHitReaction worked out, then applies the cue rule again,
        // since the assignment dropped any room added for it.
        actor->endFrame = 70;
        LengthenFrom(actor, 31);
        CommonTail(actor);
        break;
    }
    Finish(actor);
}

void ActorRoutine_PlayReaction(BattleActor* actor) {
    // Set up opens this step with phase 0 and Actor_EndReaction closes it with phase 1. In
    // between, one routine is run per frame, chosen by the event kind.
    if (Actor_AssetsBusy(actor) != 0 || actor->phase != 0) {
        return;
    }
    switch (ShownKind()) {
    case 10:
        if (Underground(actor)) {
            ActorRoutine_ReactUnderground(actor);
        } else if (Airborne(actor)) {
            ActorRoutine_ReactAirborne(actor);
        } else {
            ActorRoutine_ReactHit(actor);
        }
        break;
    case 12: ActorRoutine_ReactRest(actor); break;
    case 13: ActorRoutine_ReactEffect(actor); break;
    case 14: ActorRoutine_ReactHold(actor); break;
    case 15:
    case 21: ActorRoutine_ReactRelease(actor); break;
    case 17: ActorRoutine_ReactLook(actor); break;
    case 18: ActorRoutine_ReactLookQuiet(actor); break;
    case 19: ActorRoutine_ReactLookRest(actor); break;
    case 59: ActorRoutine_ReactHoldQuiet(actor); break;
    default: ActorRoutine_ReactHit(actor); break;
    }
}

void ActorRoutine_ReactHit(BattleActor* actor) {
    // Comes before FrameOf because move 193 changes hitFrame here, and the copy in fr must hold
    // the new value.
    AdjustLength(actor);
    const Frame fr = FrameOf(actor);
    const std::int32_t kind = ShownKind();
    if (fr.f == 0) {
        if (kind == 14) {
            Actor_PlayRow(actor, ACTOR_ROW_HIT);
        } else if (kind == 11) {
            // Kind 11 puts the target to rest. A body that does not use the body rest takes its
            // rest pose first, then the hit pose on top of it.
            if (Actor_UsesBodyRest(&actor->body) != 0) {
                if (actor->body.species == ACTOR_PLACEHOLDER_SPECIES) {
                    PlayHitPoseQuiet(actor);
                } else if (PictureKind() != 2) {
                    Actor_PlayHitPose(actor);
                }
            } else {
                Actor_UpdateRestPose(actor);
                PlayHitPoseQuiet(actor);
            }
        } else if (!QuietPicture() && actor->moveId != 212) {
            Actor_PlayRow(actor, ACTOR_ROW_HIT);
        }
    }
    if (fr.hit) {
        QueueSpecial(actor);
        StartEffect(actor);
        // Kinds 20 and 16 play a fixed event sound instead of the move sound and the species
        // announcement.
        if (kind == 20) {
            Sound_PlayEventSound(18, 0);
        } else if (kind == 16) {
            Sound_PlayEventSound(17, 0);
        } else {
            ReactionSound(actor);
        }
    }
    Cue(actor);
    SignalAfterHit(actor);
    Camera199(actor);
    Shake(actor);
    // Move 205 changes the pose 20 frames after the hit, one frame after its delayed first signal.
    // Species 16 to 18 replay the hit row, 101 takes animation 8 and the others return to idle.
    if (actor->moveId == 205 && fr.f == fr.h + 20) {
        const std::int32_t s = actor->body.species;
        if (s >= 16 && s <= 18) {
            Actor_PlayRowAt(actor, ACTOR_ROW_HIT, 1);
        } else if (s == 101) {
            Actor_LoadAnimation(actor, 8);
        } else {
            Actor_PlayRowAt(actor, ACTOR_ROW_IDLE, 1);
        }
    }
    if (fr.f >= fr.h) {
        StepEffect(actor);
    }
    SecondAfterHit(actor);
    // Falls back to idle once the hit animation has run out, well before endFrame in a long
    // reaction. For kind 11 the rest pose is put back afterwards, because the idle row replaces
    // it.
    if (AnimEnded(actor)) {
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
        if (kind == 11) {
            Actor_UpdateRestPose(actor);
        }
    }
    Actor_EndReaction(actor);
}

// The reactions of a side off the ground: no pose of their own, the hold released at the end frame.
static void OffGroundFrame(BattleActor* actor, bool queue) {
    if (FrameOf(actor).hit) {
        if (queue) {
            QueueSpecial(actor);
        }
        StartEffect(actor);
        ReactionSound(actor);
    }
    Shake(actor);
    SignalAfterHit(actor);
    Camera199(actor);
    SecondAfterHit(actor);
    EndAtEndFrame(actor);
}

void ActorRoutine_ReactUnderground(BattleActor* actor) {
    AdjustLength(actor);
    Actor_ApplyStatusLook(actor);
    // Moves in the effect list queue no special visual while the target is underground; their
    // effect and sound still start.
    OffGroundFrame(actor, !Listed(gActorLists.reactionEffectMoves, actor->moveId));
}

void ActorRoutine_ReactAirborne(BattleActor* actor) {
    AdjustLength(actor);
    // Replays the airborne row whenever it runs out, so the target keeps hovering through the
    // reaction.
    if (AnimEnded(actor)) {
        Actor_PlayRow(actor, ACTOR_ROW_AIRBORNE);
    }
    OffGroundFrame(actor, true);
}

void ActorRoutine_ReactRest(BattleActor* actor) {
    AdjustLength(actor);
    if (FrameOf(actor).hit) {
        QueueSpecial(actor);
        // The rest pose begins at the hit itself; Actor_LoopRestPose below then keeps it going on
        // every frame.
        Actor_PlayRow(actor, ACTOR_ROW_REST);
        BattleVis_QueueSecondVisual(256, actor);
        Sound_PlayEventSound(12, actor->body.species);
        ReactionSound(actor);
        actor->poseFlags |= ACTOR_POSE_REST_FX;
    }
    Shake(actor);
    SignalAfterHit(actor);
    Actor_LoopRestPose(actor);
    Cue(actor);
    SecondAfterHit(actor);
    Actor_EndReaction(actor);
}

void ActorRoutine_ReactEffect(BattleActor* actor) {
    AdjustLength(actor);
    const Frame fr = FrameOf(actor);
    // Move 205 is left out of both the start and the stepping of the effect. The two tests belong
    // together: stepping needs an effect that was started.
    const bool move205 = actor->moveId == 205;
    if (fr.hit) {
        QueueSpecial(actor);
        ReactionSound(actor);
        if (!move205) {
            StartEffect(actor);
        }
    }
    Shake(actor);
    Camera199(actor);
    SignalAfterHit(actor);
    if (!move205 && fr.f >= fr.h) {
        StepEffect(actor);
    }
    SecondAfterHit(actor);
    Cue(actor);
    Actor_EndReaction(actor);
}

// Shared by kinds 14 and 59. Without full (kind 59) the length rules, special visual, shake and
// cue are left out, but the sounds and both signals remain.
static void HoldFrame(BattleActor* actor, bool full) {
    if (full) {
        AdjustLength(actor);
    }
    const Frame fr = FrameOf(actor);
    if (fr.f == 0) {
        Actor_PlayRow(actor, ACTOR_ROW_HIT);
    }
    if (fr.hit) {
        if (full) {
            QueueSpecial(actor);
        }
        ReactionSound(actor);
        Sound_PlayEventSound(9, 0);
        actor->poseFlags |= ACTOR_POSE_STATUS32_FX;
    }
    if (full) {
        Shake(actor);
    }
    SignalAfterHit(actor);
    if (full) {
        Cue(actor);
    }
    SecondAfterHit(actor);
    const std::int32_t poseAt = Listed(gActorLists.earlyPose, actor->body.species) ? 0 : 6;
    // animTime carries its whole frames above bit 16, so frame 6 spans 393216 to 458751. The
    // status pose is taken at frame 6 of the hit animation, or at 0 for species in the early list.
    if ((actor->body.animTime >> 16) == poseAt) {
        Actor_SetStatusPose(actor);
    }
    if (fr.f == 8) {
        BattleVis_QueueSecondVisual(254, actor);
    }
    // Frames 8 and 9 are counted from the start, not from the hit. The shape is hidden one frame
    // after its visual is queued, when the target is out of view of the ground.
    if (fr.f == 9 && (Airborne(actor) || Underground(actor))) {
        VisEffect_HideStatusShape(actor, 1);
    }
    Actor_ApplyStatusLook(actor);
    Actor_EndReaction(actor);
}

void ActorRoutine_ReactHold(BattleActor* actor) {
    HoldFrame(actor, true);
}

void ActorRoutine_ReactHoldQuiet(BattleActor* actor) {
    HoldFrame(actor, false);
}

void ActorRoutine_ReactRelease(BattleActor* actor) {
    if (FrameOf(actor).hit) {
        QueueSpecial(actor);
        ReactionSound(actor);
        // Undoes what the hold reaction set: pose flag, effect flag and the texture lock bit. It
        // all hangs on the hit, so picture kind 6 skips it.
        actor->poseFlags &= static_cast<std::uint8_t>(~ACTOR_POSE_STATUS32);
        actor->body.texAnimLock &= static_cast<std::uint8_t>(~1u);
        actor->body.node.byteA |= 0x20;
        VisEffect_ReleaseForActor(actor);
        actor->poseFlags &= static_cast<std::uint8_t>(~ACTOR_POSE_STATUS32_FX);
    }
    Shake(actor);
    SignalAfterHit(actor);
    Cue(actor);
    if (AnimEnded(actor)) {
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    }
    SecondAfterHit(actor);
    Actor_EndReaction(actor);
}

// The value of every picks the upkeep per frame: 1 reapplies the status look, 2 loops the rest
// pose, 0 does neither. The first signal goes out at frame 0 regardless of hitFrame, and no second
// one is sent.
static void LookFrame(BattleActor* actor, int every) {
    if (actor->frame == 0) {
        Signal(kSignalHit);
        Actor_ApplyStatusLook(actor);
    }
    if (every == 1) {
        Actor_ApplyStatusLook(actor);
    } else if (every == 2) {
        Actor_LoopRestPose(actor);
    }
    Actor_EndReaction(actor);
}

void ActorRoutine_ReactLook(BattleActor* actor) {
    LookFrame(actor, 1);
}

void ActorRoutine_ReactLookQuiet(BattleActor* actor) {
    LookFrame(actor, 0);
}

void ActorRoutine_ReactLookRest(BattleActor* actor) {
    LookFrame(actor, 2);
}

void ActorRoutine_ShortenOnFaint(BattleActor* actor) {
    ShortenOnFaint(actor);
}

// ---- The status-event program -------------------------------------------------------------------

void ActorRoutine_BeginStatusEvent(BattleActor* actor) {
    Camera_EndSplit();
    BattleVis_Reset(1);
    Sound_StopCry();
    Hold(kStatusHold);
    actor->frame = 0;
    // Phase 1 holds back the set-up and play steps of this row until
    // ActorRoutine_RequestStatusVisual moves on to phase 2.
    actor->phase = 1;
    RemoveSelf(actor);
}

void ActorRoutine_RequestStatusVisual(BattleActor* actor) {
    Hold(kStatusHold);
    // Lets two frames pass after the reset before new assets are requested, renewing the hold
    // meanwhile.
    if (actor->frame < 2) {
        return;
    }
    actor->phase = 2;
    if (const StatusVisual* v = StatusVisualOf(ShownKind()); v != nullptr && v->request != 0) {
        Actor_RequestVisual(actor, v->request);
    }
    RemoveSelf(actor);
}

void ActorRoutine_SetUpStatusEvent(BattleActor* actor) {
    if (actor->phase == 1 || Actor_TakeAssets(actor) == 0) {
        return;
    }
    Actor_LeavePlaceholder(actor);
    // Restarts the count, so frames 2 and 71 of the play step are measured from here and not from
    // the loading time.
    actor->frame = 0;
    Hold(kStatusHold);
    IdleOpponent(actor);
    BattleVis_Reset(1);
    const std::int32_t kind = ShownKind();
    if (FramedAtShot0(kind)) {
        Camera_SetShot1(0);
        ActorRoutine_Settle(actor);
    } else {
        // Kind 79 is announced and reframed only for move 174. With another move it keeps the
        // present shot.
        const bool announced = kind == 79 && ShownMove() == 174;
        if (announced) {
            Announce(actor, ShownMove(), 1);
        }
        if (announced || FramedAtRandom(kind)) {
            ActorRoutine_Settle(actor);
            RandomShotOtherThanNow();
        }
    }
    if (StatusByte(actor) == ACTOR_STATUS_POSE) {
        Actor_SetStatusPose(actor);
    } else if (RestStatus(actor)) {
        Actor_UpdateRestPose(actor);
    }
    // Started after the shot is chosen and the pose is set.
    CameraRow(actor, 0);
    RemoveSelf(actor);
}

void ActorRoutine_PlayStatusEvent(BattleActor* actor) {
    if (actor->phase == 1 || Actor_AssetsBusy(actor) != 0) {
        return;
    }
    const std::int32_t kind = ShownKind();
    const std::int32_t f = actor->frame;
    if (f == 2) {
        // Both signals go out together, since a status event has no hit to time them by. They are
        // sent even when the kind has no visual.
        Signal(kSignalHit | kSignalSecond);
        // Kinds 69 and 89 do not use the visual and sound columns of their table rows: 69 adds
        // actor effect 16 and shows nothing underground, and 89 queues a move visual that needs
        // the opponent too.
        if (kind == 69) {
            if (!Underground(actor)) {
                BattleVis_QueueSecondVisual(261, actor);
                ActorEffect_Start(actor, 16);
                Sound_PlayEventSound(30, 0);
            }
        } else if (kind == 89) {
            BattleVis_QueueMoveVisual(195, actor, Actor_Opponent(actor));
            Sound_PlayEventSound(47, 0);
        } else if (const StatusVisual* v = StatusVisualOf(kind)) {
            BattleVis_QueueSecondVisual(v->visual, actor);
            Sound_PlayEventSound(v->sound, 0);
        }
    }
    if (kind == 69 && f > 1) {
        ActorEffect_Step(actor, 16);
    }
    // Runs on every frame, so the rest pose has to be looped after it.
    ActorRoutine_Settle(actor);
    if (RestStatus(actor)) {
        Actor_LoopRestPose(actor);
    }
    if (f == kStatusEnd) {
        BattleVis_Reset(1);
        actor->poseFlags &= static_cast<std::uint8_t>(~(ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32));
        Actor_ResetLook(actor);
        Hold(0);
        RemoveSelf(actor);
        // Sounds 30 and 35 are the ones stopped explicitly when their event ends.
        if (kind == 69) {
            Sound_StopEventSound(30);
        } else if (kind == 80) {
            Sound_StopEventSound(35);
        }
    }
}

// ---- The special-event program ------------------------------------------------------------------

void ActorRoutine_LoadWeatherVisual(BattleActor* actor) {
    // weatherShown is set by ActorRoutine_PlaySpecialEvent, so the weather assets are requested
    // only until the first special event has played.
    if (gActorModule.weatherShown == 0) {
        BattleVis_Reset(1);
        if (gActorModule.weatherShown == 0) {
            if (const std::int32_t id = WeatherVisual(actor); id != 0) {
                Actor_RequestVisual(actor, id);
            }
        }
    }
    RemoveSelf(actor);
}

void ActorRoutine_PlaySpecialEvent(BattleActor* actor) {
    if (Actor_TakeAssets(actor) == 0) {
        return;
    }
    if (gActorModule.weatherShown == 0) {
        if (const std::int32_t id = WeatherVisual(actor); id != 0) {
            BattleVis_QueueSecondVisual(id, actor);
        }
        // Set even when there is no weather to show, so later special events skip this step.
        gActorModule.weatherShown = 1;
    }
    const std::int32_t kind = ShownKind();
    std::uint8_t blockedBy = 0;
    switch (kind) {
    case 95: blockedBy = kZ | kU | kF; break;
    case 96: blockedBy = kA | kU | kF; break;
    case 97: blockedBy = kA | kU | kF | kZ; break;
    case 98:
    case 99: blockedBy = kA | kU | kF | kR | kZ; break;
    default: break;
    }
    // Blocked has already released the battle interface, so dropping the routine is enough and no
    // hold is set.
    if (blockedBy != 0 && Blocked(actor, blockedBy)) {
        RemoveSelf(actor);
        return;
    }
    BattleActor* other = Actor_Opponent(actor);
    switch (kind) {
    case 92: IntroSet(actor, 300, CAMERA_SET_INTRO_1); break;
    case 93: IntroSet(actor, 300, CAMERA_SET_INTRO_2); break;
    case 94: IntroSet(actor, 300, CAMERA_SET_INTRO_3); break;
    case 100: IntroSet(actor, 80, CAMERA_SET_INTRO_4); break;
    case 104:
        Announcer_SayDraw();
        IntroSet(actor, 150, CAMERA_SET_INTRO_1);
        break;
    case 105:
        Announcer_SayResult();
        IntroSet(actor, 150, CAMERA_SET_INTRO_1);
        break;
    case 95: {
        Hold(45);
        // Draws one of entries 0 to 6 of the list. Shot 5 also idles the opponent and uses camera
        // row 12 in place of 0.
        const auto shot = static_cast<std::int32_t>(Random_Next() % 7u);
        Camera_SetShot1(static_cast<std::uint32_t>(ListEntry(gActorLists.introShots, shot)));
        if (Shot1() == 5) {
            if (other != nullptr) {
                Actor_SetProgram(other, 0);
            }
            Camera_SetProgram1(actor, 12);
        } else {
            Camera_SetProgram1(actor, 0);
        }
        // Status 7 skips the pose altogether: the hold is released at once and the actor goes to
        // row 0 instead of row 1.
        if (StatusByte(actor) == 7) {
            Hold(0);
            Actor_SetProgram(actor, 0);
        } else {
            Actor_SetProgram(actor, 1);
        }
        break;
    }
    case 96:
        Hold(61);
        Camera_SetShot1(static_cast<std::uint32_t>(
            ListEntry(gActorLists.introShots, 8 + static_cast<std::int32_t>(Random_Next() % 6u))));
        Camera_SetProgram1(actor, 0);
        Actor_SetProgram(actor, 0);
        break;
    case 97:
        Hold(61);
        Camera_SetProgram1(actor, 7);
        Actor_SetProgram(actor, 0);
        break;
    case 98:
        Hold(100);
        Camera_SetProgram1(actor, 14);
        if (other != nullptr) {
            Actor_SetProgram(other, 0);
        }
        // This actor is given no new program here, unlike in the neighbouring cases, so the
        // routine has to remove itself or it would start the event again on the next run.
        RemoveSelf(actor);
        break;
    case 99:
        Hold(50);
        // Fills shot 39 with this species' data before the next line selects it.
        Actor_ReadSpeciesExtra(actor);
        Camera_SetShot1(39);
        Camera_SetProgram1(actor, 12);
        BothRow(0);
        break;
    default: break;
    }
}

} // extern "C"
