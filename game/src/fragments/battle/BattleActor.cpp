// The two battle actors: creation, the routine slots, the animation starters, the idle, rest and
// status poses, and the species data reloaded in place whenever a side shows another member.

#include "game/fragments/battle/BattleActor.h"

#include "game/audio/SoundVoices.h"
#include "game/core/Application.h"
#include "game/core/AssetArchive.h"
#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/VisEffects.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/CrossCheck.h"

#include "../../core/BigEndian.h"

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kHitBodyAnim = 7;
constexpr std::int32_t kBlinkPeriod = 200;
// In an animation row 255 means no animation; what follows from that differs between the starters.
constexpr std::uint8_t kNone = 255;

// What each side's species data is read into: fixed buffers, nothing allocated after creation.
struct SideBuffers {
    std::uint8_t animTable[ACTOR_ANIM_TABLE_BYTES];
    std::uint8_t reaction[ACTOR_REACTION_BYTES];
    ActorSpeciesRecord species;
    std::uint32_t framing[ACTOR_FRAMING_WORDS];
    ActorPlaceRecord place;
};
// Indexed by side. The actors' record pointers lead into these buffers, so a reload changes the
// data under a pointer that was kept from before.
SideBuffers sBuffers[2];

// The reads use both the structure size and a stride of 32, so a record of another size would be
// filled wrongly.
static_assert(sizeof(ActorSpeciesRecord) == 32, "species record A");
static_assert(sizeof(ActorPlaceRecord) == 32, "placement record");

std::int32_t Side(const BattleActor* actor) {
    return Actor_Side(actor);
}

const BattleSnapshot& Shown(const BattleActor* actor) {
    return *Actor_ShownSide(Side(actor));
}

bool Listed(const ActorList& list, std::int32_t value) {
    // The length handed on is in bytes, not entries.
    return Table_HasI16(value, list.list, list.bytes) != 0;
}

std::int32_t BodySpecies(const BattleActor* actor) {
    return actor->body.species;
}

bool NoTexFrame(const BattleActor* actor) {
    return Listed(gActorLists.noTexFrame, BodySpecies(actor));
}

// Such a model shows rest by moving its body; the others hold a frame of their texture animation.
// The rest pose functions branch on this.
bool RestByBody(const BattleActor* actor) {
    return Actor_HasTexAnims(actor) == 0 || Listed(gActorLists.restByBody, BodySpecies(actor));
}

// A row's texture animation: 255 stops it.
std::int32_t TexIndex(std::uint8_t byte) {
    return byte == kNone ? -1 : byte;
}

void LoadRowBody(BattleActor* actor, const std::uint8_t* row) {
    // With 255 the body goes on with the animation it has.
    if (row[0] != kNone) {
        Actor_LoadAnimation(actor, row[0]);
    }
}

// Rounds down where C++ division rounds toward zero: -7 by 3 gives -3, not -2. Actor_PlayRowFrom
// needs this for negative offsets.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    const std::int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsUnderground(const BattleActor* actor) {
    return (Shown(actor).displayFlags & BATTLE_SHOW_UNDERGROUND) != 0;
}

bool IsDigger(std::int32_t species) {
    return species == 50 || species == 51;
}

std::uint8_t StatusByte(const BattleActor* actor) {
    return static_cast<std::uint8_t>(Shown(actor).status);
}

void ReadRom(void* to, std::uint32_t at, std::uint32_t size) {
    Dma_ReadRom(to, at, at + size, 0);
}

// The start is a byte offset while the count is in words. The data is converted in place, so it
// must be done exactly once after each read; a second pass would restore the stored byte order.
void SwapWords(void* base, std::size_t from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Game::SwapWordInPlace(base, from + 4 * i);
    }
}

void SwapHalves(void* base, std::size_t from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Game::SwapHalfInPlace(base, from + 2 * i);
    }
}

void ReadPlace(ActorPlaceRecord* place, std::int32_t species) {
    ReadRom(place, ACTOR_SPECIES_DATA_ROM + ACTOR_PLACE_OFFSET + 32u * static_cast<std::uint32_t>(species),
            sizeof *place);
    // Follows the record's layout: two halves at 0, three words at 4, two halves at 16. The
    // remaining bytes are left as read.
    SwapHalves(place, 0, 2);
    SwapWords(place, 4, 3);
    SwapHalves(place, 16, 2);
}

void ReplaceModel(SceneObject* node, ModelLoader* loader, std::int32_t species, std::uint16_t id) {
    // The new root is whatever the loader holds at this moment; the species number does not fetch
    // anything. The model must therefore have been requested and answered beforehand.
    Obj_DetachModel(node);
    Obj_AttachModel(node, id, static_cast<std::int16_t>(species), ModelLoader_GetModelRoot(loader));
}

void Pattern(BattleActor* actor, SceneObject* node) {
    Obj_SetSpeciesPattern(node, actor->shownSpecies, Shown(actor).dvWord);
}

void SettleStep(BattleActor* actor) {
    // The idle is restarted only if no status look applied and another animation than 0 is
    // running, so repeated calls do not keep throwing the idle back to its first frame.
    if (Actor_ApplyStatusLook(actor) == 0 && actor->body.animIndex != 0) {
        Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    }
    Actor_UpdateStatusEffects(actor);
}

void RemoveSelf(BattleActor* actor) {
    // Relies on the slot index of the current pass, so it is valid only when called from a routine
    // that Actor_RunRoutines is running.
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

// A row with no routines gives the event its picture signals at once, as a battle without its
// picture does; the hold counter then releases it.
void PlayWithoutPicture(BattleActor* actor) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= BATTLE_SCENELESS_SIGNALS;
    }
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

} // namespace

extern "C" {

BattleActor* gBattleActors[2];
// The slot being run, shared with the routines: RemoveSelf and PlayWithoutPicture use it to find
// their own entry.
int32_t gActorSlotIndex;
ActorRoutine gActorProgramTable[ACTOR_PROGRAM_ROWS][ACTOR_SLOTS];
ActorLists gActorLists;
AssetArchive* gActorAnimArchive;
ModelLoader* gActorPlaceholderLoader;

void Actor_NoOp(BattleActor* /*actor*/) {}

// ---- Lifecycle and routine slots ----------------------------------------------------------------

int32_t Actor_CreateBoth(void) {
    gBattleActors[0] = gBattleActors[1] = nullptr;
    for (int side = 0; side < 2; ++side) {
        auto* actor = static_cast<BattleActor*>(Heap_Alloc(sizeof(BattleActor), 0));
        if (actor == nullptr) {
            // On failure both pointers are null again, so the null tests elsewhere treat the
            // battle as having no actors.
            gBattleActors[0] = gBattleActors[1] = nullptr;
            return 0;
        }
        // The zeroed block leaves the routine slots null, which Actor_RunRoutines accepts as doing
        // nothing.
        std::memset(static_cast<void*>(actor), 0, sizeof *actor);
        actor->battler = gBattle.battlers[side];
        actor->sideBlock = gBattle.sides[side];
        actor->mon = gBattle.active[side];
        gBattleActors[side] = actor;
    }
    return 1;
}

void Actor_ClearRoutines(BattleActor* actor) {
    for (ActorRoutine& r : actor->routines) {
        r = Actor_NoOp;
    }
}

void Actor_SetProgram(BattleActor* actor, int32_t row) {
    // A row outside the table leaves the running program untouched.
    if (row < 0 || row >= ACTOR_PROGRAM_ROWS) {
        return;
    }
    if (row <= 15) {
        const BattleEvent* shown = gBattleShownEvent;
        const std::int32_t move = shown != nullptr ? shown->move : 0;
        const bool transforms = row == 6 || row == 7 || row == 8 || row == 13 || row == 15;
        if (row == 2) {
            Port_XcheckEffectClock(actor == gBattleActors[0] ? 1u : 0u);
        }
        if (row == 2 || transforms) {
            Game::Tell(&GameApplication::Enh_OnTransform, Side(actor), move);
        }
    }
    bool any = false;
    for (int i = 0; i < ACTOR_SLOTS; ++i) {
        ActorRoutine r = gActorProgramTable[row][i];
        // All slots are overwritten, so nothing of the previous program survives. Called from
        // inside a routine, it takes effect for the later slots of the same pass.
        actor->routines[i] = r != nullptr ? r : Actor_NoOp;
        any = any || r != nullptr;
    }
    if (!any) {
        actor->routines[0] = PlayWithoutPicture;
    }
}

void Actor_RunRoutines(BattleActor* actor) {
    gActorSlotIndex = 0;
    for (;;) {
        // Slot and index are read afresh for each step, so a routine can replace a later one
        // during the pass.
        ActorRoutine r = actor->routines[gActorSlotIndex];
        (r != nullptr ? r : Actor_NoOp)(actor);
        if (gActorSlotIndex >= ACTOR_SLOTS - 1) {
            break;
        }
        ++gActorSlotIndex;
    }
    // Counts in unsigned so that the step past 32767 wraps to the negative end instead of
    // overflowing a signed value.
    actor->frame = static_cast<std::int16_t>(static_cast<std::uint16_t>(actor->frame) + 1u);
}

void Actor_FinishAction(BattleActor* actor) {
    Port_XcheckActor(static_cast<std::uint32_t>(Side(actor) + 1));
    actor->frame = 0;
    if (gBattleShownEvent != nullptr) {
        // Clearing the hold lets the shown event go on; the frame counter restarts for the next
        // action.
        gBattleShownEvent->hold = 0;
    }
    Actor_ResetLook(actor);
}

void Actor_SetEffectClock(uint32_t value) {
    // The last tick is set one behind the new clock, so the animations see a single tick pass and
    // not a jump. A value of 0 wraps to -1.
    const auto last = static_cast<std::int16_t>(static_cast<std::uint16_t>(value - 1u));
    for (BattleActor* actor : gBattleActors) {
        if (actor != nullptr) {
            actor->body.animLastTick = last;
            actor->body.texAnimLastTick = last;
        }
    }
}

// ---- Rows and animation starters ----------------------------------------------------------------

const uint8_t* Actor_AnimRow(const BattleActor* actor, int32_t row) {
    // Never returns null, so callers index the row directly. The substitute row holds zeros, which
    // read as animation 0 and not as none.
    static const std::uint8_t kEmpty[ACTOR_ANIM_ROW_BYTES] = {};
    if (actor->animTable == nullptr || row < 0 || row >= ACTOR_ANIM_ROWS) {
        return kEmpty;
    }
    return actor->animTable + static_cast<std::size_t>(row) * ACTOR_ANIM_ROW_BYTES;
}

ModelLoader* Actor_Loader(const BattleActor* actor) {
    // The placeholder model belongs to a loader shared by both actors. Animations have to come
    // from the same loader as the attached model.
    return actor->shownSpecies == ACTOR_PLACEHOLDER_SPECIES ? gActorPlaceholderLoader : actor->loader;
}

int32_t Actor_HasTexAnims(const BattleActor* actor) {
    // The host header and the console one keep the count at the same byte.
    const auto* header = static_cast<const std::uint8_t*>(Obj_GetModelHeader(&actor->body, 0));
    return header != nullptr && header[offsetof(ModelHeader, texAnimCount)] != 0 ? 1 : 0;
}

int32_t Actor_IsTexLocked(const BattleActor* actor) {
    return actor->body.texAnimLock & 1;
}

void Actor_LoadAnimation(BattleActor* actor, int32_t anim) {
    Obj_LoadAnimation(Actor_Loader(actor), &actor->body, anim);
}

void Actor_StartCue(BattleActor* actor, int32_t frame) {
    const bool offGround = (Shown(actor).displayFlags & BATTLE_SHOW_AIRBORNE) != 0;
    // The cry is chosen with the body's current animation index, so the animation must be loaded
    // before this call. Sound and picture start at the same frame.
    Sound_PlayBattleCry(Side(actor), actor->body.species, actor->body.animIndex, offGround ? 1 : 0, frame);
    Obj_SetAnimFrame(&actor->body, frame);
}

void Actor_SetTexAnimation(BattleActor* actor, int32_t n) {
    // A locked texture animation ignores the request, so a frozen status pose survives the normal
    // animation starters.
    if (Actor_IsTexLocked(actor) == 0) {
        Obj_SetTexAnimation(&actor->body, n);
    }
}

void Actor_SetTexFrame(BattleActor* actor, int32_t n) {
    if (Actor_IsTexLocked(actor) == 0 && Actor_HasTexAnims(actor) != 0 && !NoTexFrame(actor)) {
        Obj_SetTexAnimFrame(&actor->body, n);
    }
}

void Actor_PlayRow(BattleActor* actor, int32_t row) {
    const std::uint8_t* r = Actor_AnimRow(actor, row);
    LoadRowBody(actor, r);
    // A row without a texture animation stops the one that is running; Actor_PlayRowAt leaves it
    // going instead.
    Actor_SetTexAnimation(actor, TexIndex(r[1]));
    Actor_StartCue(actor, 0);
    Actor_SetTexFrame(actor, 0);
}

void Actor_PlayRowAt(BattleActor* actor, int32_t row, int32_t frame) {
    const std::uint8_t* r = Actor_AnimRow(actor, row);
    LoadRowBody(actor, r);
    if (r[1] != kNone) {
        Actor_SetTexAnimation(actor, r[1]);
    }
    Actor_StartCue(actor, frame);
    Actor_SetTexFrame(actor, frame);
}

void Actor_PlayAnims(BattleActor* actor, int32_t bodyAnim, int32_t texAnim, int32_t frame) {
    Actor_LoadAnimation(actor, bodyAnim);
    Actor_SetTexAnimation(actor, texAnim);
    Actor_StartCue(actor, frame);
    Actor_SetTexFrame(actor, frame);
}

void Actor_PlayRowFrom(BattleActor* actor, int32_t row, int32_t n) {
    const std::uint8_t* r = Actor_AnimRow(actor, row);
    LoadRowBody(actor, r);
    Actor_SetTexAnimation(actor, TexIndex(r[1]));
    // An animation without frames has no wrap point: it starts at its first frame.
    const std::int32_t count = Anim_GetFrameCount(static_cast<const AnimRecord*>(actor->body.animRecord));
    // Starts so that the animation reaches its wrap point n frames later, or a multiple of its
    // length earlier. With 30 frames, n = 10 starts at 20 and n = -5 at 5. The count is that of
    // the animation just loaded, so loading comes first.
    Actor_StartCue(actor, count > 0 ? count * (FloorDiv(n, count) + 1) - n : 0);
}

void Actor_PlayHitPose(BattleActor* actor) {
    const std::int32_t s = BodySpecies(actor);
    // These three species use a fixed body animation in place of their table row. The texture
    // animation is left alone in both cases.
    if (s == 100 || s == 110 || s == 169) {
        Actor_LoadAnimation(actor, kHitBodyAnim);
    } else {
        LoadRowBody(actor, Actor_AnimRow(actor, ACTOR_ROW_HIT));
    }
    Actor_StartCue(actor, 0);
}

void Actor_StopFinishedTexAnim(BattleActor* actor) {
    const std::uint8_t status = StatusByte(actor);
    // Looks that hold a texture frame on purpose are left out: locked, status and rest poses.
    // Stopping the animation there would lose the held frame.
    if (Actor_IsTexLocked(actor) != 0 || status == ACTOR_STATUS_POSE || (status & ACTOR_STATUS_REST_BITS) != 0 ||
        RestByBody(actor) || NoTexFrame(actor) ||
        (actor->poseFlags & (ACTOR_POSE_REST_LOOP | ACTOR_POSE_STATUS32)) != 0) {
        return;
    }
    if (actor->body.texAnimRecord != nullptr && Obj_IsTexAnimAtEnd(&actor->body)) {
        Obj_SetTexAnimation(&actor->body, -1);
    }
}

int32_t Actor_IsTexAnimDone(const BattleActor* actor) {
    // No animation at all counts as done, so a caller waiting for the end does not hang.
    return actor->body.texAnimRecord == nullptr || Obj_IsTexAnimAtEnd(&actor->body) ? 1 : 0;
}

void Actor_LockTexAnim(BattleActor* actor) {
    Obj_LockTexAnim(&actor->body);
}

void Actor_ReleasePose(BattleActor* actor) {
    // Undoes the freeze of Actor_SetStatusPose. The object functions are called directly, past the
    // lock checks of this file, and the pose flags are left as they are.
    Obj_UnlockTexAnim(&actor->body);
    actor->body.node.byteA |= OBJ_FLAG_ANIMATE;
    Obj_SetTexAnimation(&actor->body, -1);
    Obj_SetTexAnimFrame(&actor->body, 0);
}

// ---- Poses --------------------------------------------------------------------------------------

void Actor_StartRestPose(BattleActor* actor) {
    if (!RestByBody(actor)) {
        // The flag keeps Actor_StopFinishedTexAnim from ending the rest texture once it has played
        // through.
        actor->poseFlags |= ACTOR_POSE_REST_LOOP;
        const std::uint8_t tex = Actor_AnimRow(actor, ACTOR_ROW_REST)[1];
        if (tex != kNone) {
            Actor_SetTexAnimation(actor, tex);
        }
    } else {
        Actor_PlayRow(actor, ACTOR_ROW_REST);
    }
}

void Actor_UpdateRestPose(BattleActor* actor) {
    const std::uint8_t* r = Actor_AnimRow(actor, ACTOR_ROW_REST);
    // Read as signed, 255 becomes -1, so a row without a texture animation skips the held frame
    // below.
    const auto tex = static_cast<std::int8_t>(r[1]);
    const auto holdLastTexFrame = [&] {
        if (tex >= 0 && Actor_IsTexLocked(actor) == 0) {
            // The count comes from the texture animation now attached, so the animation has to be
            // set before this is called.
            const std::int32_t count =
                Anim_GetFrameCount(static_cast<const AnimRecord*>(actor->body.texAnimRecord));
            Actor_SetTexFrame(actor, count - 1);
        }
    };
    if (RestByBody(actor)) {
        LoadRowBody(actor, r);
        // Species 110 rests with its body but also holds the last frame of its texture animation.
        if (BodySpecies(actor) == 110) {
            Actor_SetTexAnimation(actor, TexIndex(r[1]));
            holdLastTexFrame();
        }
        if (Obj_IsAnimAtEnd(&actor->body)) {
            Actor_StartCue(actor, 0);
        }
        return;
    }
    actor->poseFlags |= ACTOR_POSE_REST_LOOP;
    LoadRowBody(actor, r);
    Actor_SetTexAnimation(actor, TexIndex(r[1]));
    holdLastTexFrame();
}

void Actor_LoopRestPose(BattleActor* actor) {
    if (RestByBody(actor) && Obj_IsAnimAtEnd(&actor->body)) {
        Actor_StartCue(actor, 0);
    }
}

void Actor_SetStatusPose(BattleActor* actor) {
    if (actor->shownSpecies == ACTOR_PLACEHOLDER_SPECIES) {
        LoadRowBody(actor, Actor_AnimRow(actor, ACTOR_ROW_IDLE));
        Actor_StartCue(actor, 0);
    } else {
        const std::uint8_t* r = Actor_AnimRow(actor, ACTOR_ROW_HIT);
        LoadRowBody(actor, r);
        Actor_SetTexAnimation(actor, TexIndex(r[1]));
        // The pose is frozen at frame 6 of the hit animation, or at 0 for the listed species.
        const std::int32_t frame = Listed(gActorLists.earlyPose, BodySpecies(actor)) ? 0 : 6;
        Actor_StartCue(actor, frame);
        Actor_SetTexFrame(actor, frame);
    }
    // Freezing comes last, since the lock would block the texture calls above. When the pose is
    // applied again on a later frame, those calls do nothing.
    actor->body.node.byteA &= static_cast<std::uint8_t>(~OBJ_FLAG_ANIMATE);
    Actor_LockTexAnim(actor);
    actor->poseFlags |= ACTOR_POSE_STATUS32;
}

static void Blink(BattleActor* actor, std::int32_t row) {
    // Runs on the actor's frame counter: at 0, 200, 400 and so on the row's texture animation
    // starts over, independent of the body.
    if (actor->frame % kBlinkPeriod == 0) {
        Actor_SetTexAnimation(actor, TexIndex(Actor_AnimRow(actor, row)[1]));
        Actor_SetTexFrame(actor, 0);
    }
}

void Actor_Idle(BattleActor* actor) {
    Blink(actor, ACTOR_ROW_IDLE);
    if (!Obj_IsAnimAtEnd(&actor->body)) {
        return;
    }
    const std::uint8_t* r = Actor_AnimRow(actor, ACTOR_ROW_IDLE);
    // A different animation is allowed to finish before the idle is loaded; the idle itself simply
    // loops with a new cue.
    if (actor->body.animIndex == r[0]) {
        Actor_StartCue(actor, 0);
    } else {
        LoadRowBody(actor, r);
    }
}

void Actor_IdleAirborne(BattleActor* actor) {
    Blink(actor, ACTOR_ROW_AIRBORNE);
    const std::uint8_t* r = Actor_AnimRow(actor, ACTOR_ROW_AIRBORNE);
    // Unlike Actor_Idle this does not wait for another animation to end, so the airborne look sets
    // in at once.
    if (Obj_IsAnimAtEnd(&actor->body) || actor->body.animIndex != r[0]) {
        LoadRowBody(actor, r);
        Actor_StartCue(actor, 0);
    }
}

void Actor_UndergroundPose(BattleActor* actor) {
    if (!IsUnderground(actor)) {
        return;
    }
    if (BodySpecies(actor) == 50) {
        // Starts well into the sinking animation, 40 or 48 frames by species, so the descent is
        // not played from the top.
        Actor_PlayRowAt(actor, ACTOR_ROW_SINK, 40);
    } else if (BodySpecies(actor) == 51) {
        Actor_PlayRowAt(actor, ACTOR_ROW_SINK, 48);
    }
}

int32_t Actor_ApplyStatusLook(BattleActor* actor) {
    const BattleSnapshot& s = Shown(actor);
    const std::int32_t species = BodySpecies(actor);
    // The order is the priority: airborne, underground, frozen pose, rest, then no hit points
    // left. The first match wins and 1 is returned; 0 leaves the caller free to play the idle.
    if ((s.displayFlags & BATTLE_SHOW_AIRBORNE) != 0) {
        Actor_IdleAirborne(actor);
        return 1;
    }
    if ((s.displayFlags & BATTLE_SHOW_UNDERGROUND) != 0) {
        if (IsDigger(species)) {
            Actor_UndergroundPose(actor);
        } else {
            Actor_HideWithStatus(actor);
        }
        return 1;
    }
    // Just the low byte is compared, so higher status bits do not prevent the exact match.
    const auto status = static_cast<std::uint8_t>(s.status);
    if (status == ACTOR_STATUS_POSE) {
        Actor_SetStatusPose(actor);
        return 1;
    }
    if ((status & ACTOR_STATUS_REST_BITS) != 0) {
        Actor_UpdateRestPose(actor);
        return 1;
    }
    if (s.hp != 0) {
        return 0;
    }
    Actor_HideWithStatus(actor);
    return 1;
}

void Actor_UpdateStatusEffects(BattleActor* actor) {
    const std::uint8_t status = StatusByte(actor);
    // The entries of the two arrays belong together by position. An effect is released once its
    // flag is set but its cause has gone; clearing the flag ensures that this happens once.
    const bool keep[3] = {IsUnderground(actor), status == ACTOR_STATUS_POSE, (status & ACTOR_STATUS_REST_BITS) != 0};
    const std::uint8_t bits[3] = {ACTOR_POSE_UNDERGROUND_FX, ACTOR_POSE_STATUS32_FX, ACTOR_POSE_REST_FX};
    for (int i = 0; i < 3; ++i) {
        if ((actor->poseFlags & bits[i]) != 0 && !keep[i]) {
            actor->poseFlags &= static_cast<std::uint8_t>(~bits[i]);
            VisEffect_ReleaseForActorChecked(actor);
        }
    }
}

int32_t Actor_UsesBodyRest(const SceneObject* node) {
    const auto* header = static_cast<const std::uint8_t*>(Obj_GetModelHeader(node, 0));
    // The same rule as RestByBody, for a bare node that has no actor. The two must stay in step,
    // or a copy would rest differently from its actor.
    const bool tex = header != nullptr && header[offsetof(ModelHeader, texAnimCount)] != 0;
    return !tex || Listed(gActorLists.restByBody, node->species) ? 1 : 0;
}

int32_t Actor_SkipsTexFrame(const SceneObject* node) {
    const auto* header = static_cast<const std::uint8_t*>(Obj_GetModelHeader(node, 0));
    const bool tex = header != nullptr && header[offsetof(ModelHeader, texAnimCount)] != 0;
    return !tex || Listed(gActorLists.noTexFrame, node->species) ? 1 : 0;
}

// ---- Species reload -----------------------------------------------------------------------------

void Actor_ReadAnimTable(BattleActor* actor) {
    SideBuffers& b = sBuffers[Side(actor)];
    const AssetArchive* archive = gActorAnimArchive;
    const auto s = static_cast<std::uint32_t>(actor->shownSpecies);
    if (archive != nullptr && s < archive->count) {
        const AssetArchiveEntry& e = archive->entries[s];
        // The size is limited to the buffer, so an oversized entry cannot write past it.
        const std::uint32_t size = e.size < sizeof b.animTable ? e.size : sizeof b.animTable;
        // The size field of entry 0 serves as the base address, to which the entry's offset is
        // added.
        ReadRom(b.animTable, archive->entries[0].size + e.offset, size);
    } else {
        // The buffer keeps its earlier content in this case, and the actor still receives a valid
        // pointer.
        std::fprintf(stderr, "[battle] species %d has no animation table\n", static_cast<int>(actor->shownSpecies));
    }
    actor->animTable = b.animTable;
}

void Actor_LoadSpeciesRecords(BattleActor* actor) {
    const std::int32_t side = Side(actor);
    SideBuffers& b = sBuffers[side];
    const std::int32_t s = actor->shownSpecies;
    const auto u = static_cast<std::uint32_t>(s);
    ReadRom(b.reaction, ACTOR_SPECIES_DATA_ROM + ACTOR_REACTION_OFFSET + 80u * u, sizeof b.reaction);
    // This table starts at species 1, so its index is one lower than for the reaction and framing
    // records: species 1 reads at offset 0 here but at 80 in the reaction data.
    ReadRom(&b.species, ACTOR_SPECIES_DATA_ROM + 32u * (u - 1u), sizeof b.species);
    SwapWords(&b.species, 0, 4);
    SwapHalves(&b.species, 16, 2);
    ReadRom(b.framing, ACTOR_SPECIES_DATA_ROM + ACTOR_FRAMING_OFFSET + 48u * u, sizeof b.framing);
    SwapWords(b.framing, 0, ACTOR_FRAMING_WORDS);
    // The placeholder has no placement of its own, so the record already set for the actor stays
    // in force.
    if (s != ACTOR_PLACEHOLDER_SPECIES) {
        ReadPlace(&b.place, s);
        if (side == 1) {
            std::uint32_t x = 0;
            std::memcpy(&x, &b.place.x, sizeof x);
            // Flipping the top bit of the float changes its sign and mirrors the position for side
            // 1; the yaw is negated to match.
            x ^= 0x80000000u;
            std::memcpy(&b.place.x, &x, sizeof x);
            b.place.yaw = static_cast<std::int16_t>(-b.place.yaw);
            if (b.place.replacement != ACTOR_PLACE_OWN) {
                // The substitute record overwrites the mirrored one entirely and is used as
                // stored, without mirroring. Its number counts from 1.
                ReadPlace(&b.place, b.place.replacement - 1);
            }
        }
        actor->placeRecord = &b.place;
    }
    actor->reactionRecord = b.reaction;
    actor->speciesRecord = &b.species;
    actor->framingRecord = b.framing;
}

void Actor_CopyFraming(BattleActor* actor) {
    const std::uint32_t* w = actor->framingRecord;
    if (w == nullptr) {
        return;
    }
    const auto f = [w](int i) {
        float v = 0.0f;
        // The words hold float bit patterns, already in host order. They are copied as bits
        // because a conversion by value would give other numbers.
        std::memcpy(&v, &w[i], sizeof v);
        return v;
    };
    ActorFraming& m = actor->framing;
    m.limit[0] = f(7);
    m.limit[1] = f(8);
    m.heightOffset = f(3);
    m.distanceScale = f(1);
    m.groundHeight = f(2);
    m.focus = Vec3f{f(4), f(5), f(6)};
    m.focusHeight = f(5);
}

// Steps 2 to 5 of a reload: the data of `wantedSpecies`, its model and the idle, placed.
static void LoadWanted(BattleActor* actor) {
    // Set first, since the table, the records, the loader choice and the pattern below all go by
    // the shown species. The loader must already hold the model of the wanted one.
    actor->shownSpecies = static_cast<std::int16_t>(actor->wantedSpecies);
    Actor_ReadAnimTable(actor);
    Actor_LoadSpeciesRecords(actor);
    ReplaceModel(&actor->body, actor->loader, actor->shownSpecies, 0);
    Pattern(actor, &actor->body);
    if (IsDigger(actor->shownSpecies)) {
        actor->body.node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_SHADOW_SHRINK);
    }
    Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    // Can run only after the records have been loaded, because it reads the framing record they
    // set.
    Actor_CopyFraming(actor);
    Actor_ResetPosition(actor);
}

void Actor_ReloadSpecies(BattleActor* actor) {
    // Nothing happens if the right species is already shown, so a refresh can be asked for at any
    // time without restarting the pose.
    if (actor->wantedSpecies == static_cast<std::uint16_t>(actor->shownSpecies)) {
        return;
    }
    LoadWanted(actor);
    Actor_ShowStatusShapes(actor);
    actor->frame2 = 0;
    actor->poseFlags = 0;
}

void Actor_LoadSentOutSpecies(BattleActor* actor) {
    // Reloads even if the species is unchanged, since a newly sent member may be of the same one.
    // Camera and echoes are then matched to the new model.
    LoadWanted(actor);
    SmallCamera_PlaceSide(Side(actor));
    Actor_ReattachEchoes(actor);
    actor->frame2 = 0;
    actor->poseFlags = 0;
}

void Actor_ShowPlaceholder(BattleActor* actor) {
    // Besides an actor that already shows it, a digging species that is underground keeps its own
    // model.
    if (actor->shownSpecies == ACTOR_PLACEHOLDER_SPECIES || (IsUnderground(actor) && IsDigger(actor->shownSpecies))) {
        return;
    }
    actor->shownSpecies = ACTOR_PLACEHOLDER_SPECIES;
    Actor_ReadAnimTable(actor);
    Actor_LoadSpeciesRecords(actor);
    ReplaceModel(&actor->body, gActorPlaceholderLoader, ACTOR_PLACEHOLDER_SPECIES, 0);
    Pattern(actor, &actor->body);
    Actor_PlayRow(actor, ACTOR_ROW_IDLE);
    Actor_CopyFraming(actor);
    // The counterpart of the call in Actor_ReloadSpecies that shows them again. Pose flags and
    // position are left unchanged here.
    Actor_HideStatusShapes(actor);
    actor->frame2 = 0;
}

static void Refresh(BattleActor* actor, std::int32_t flagSide) {
    if ((Actor_ShownSide(flagSide)->displayFlags & BATTLE_SHOW_PLACEHOLDER) != 0) {
        Actor_ShowPlaceholder(actor);
    } else {
        Actor_ReloadSpecies(actor);
    }
}

void Actor_RefreshBoth(void) {
    for (int side = 0; side < 2; ++side) {
        if (gBattleActors[side] != nullptr) {
            Refresh(gBattleActors[side], side);
        }
    }
}

void Actor_RefreshBySide(BattleActor* actor) {
    // The side comes from the shown event and not from the actor; without an event side 0 is used.
    Refresh(actor, gBattleShownEvent != nullptr ? (gBattleShownEvent->side != 0 ? 1 : 0) : 0);
}

void Actor_LeavePlaceholder(BattleActor* actor) {
    if (actor->body.species == ACTOR_PLACEHOLDER_SPECIES) {
        Actor_ReloadSpecies(actor);
    }
}

static void AttachEcho(BattleActor* actor, SceneObject* echo) {
    // Echoes take the actor's own loader, so they show the species model and not the placeholder.
    // They stay inactive until something switches them on.
    ReplaceModel(echo, actor->loader, actor->shownSpecies, 0);
    Pattern(actor, echo);
    Obj_LoadAnimation(actor->loader, echo, 0);
    echo->node.byteA &= static_cast<std::uint8_t>(~ACTOR_NODE_SHADOW_SHRINK);
    echo->node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
}

void Actor_AttachEchoes(BattleActor* actor) {
    for (SceneObject& echo : actor->echo) {
        // Initialises the nodes once; later species changes go through Actor_ReattachEchoes, which
        // only swaps the models.
        Obj_InitInScene(&echo);
        AttachEcho(actor, &echo);
    }
}

void Actor_ReattachEchoes(BattleActor* actor) {
    for (SceneObject& echo : actor->echo) {
        AttachEcho(actor, &echo);
        Obj_SetAnimFrame(&echo, 0);
    }
}

void Actor_AttachCopy(BattleActor* actor, SceneObject* node, uint16_t id) {
    Obj_InitInScene(node);
    // Goes through Actor_Loader, so a copy made while the placeholder is shown is a copy of the
    // placeholder.
    ReplaceModel(node, Actor_Loader(actor), actor->shownSpecies, id);
    Pattern(actor, node);
    const std::uint8_t* r = Actor_AnimRow(actor, ACTOR_ROW_IDLE);
    Obj_LoadAnimation(Actor_Loader(actor), node, r[0]);
    Obj_SetTexAnimation(node, TexIndex(r[1]));
}

void Actor_AttachModelRoot(SceneObject* node, int32_t species, SceneNode* root) {
    Obj_DetachModel(node);
    Obj_AttachModel(node, 0, static_cast<std::int16_t>(species), root);
}

int32_t Actor_RequestModel(ModelLoader* loader, int32_t species, int32_t colour, int32_t shiny) {
    return ModelLoader_Request(loader, species, colour, shiny);
}

void Actor_AskModel(BattleActor* actor) {
    const BattleSnapshot& side = Shown(actor);
    const std::int32_t shiny =
        Game::Ask(&GameApplication::Hue_GetSideShiny, Mon_IsShiny(side.dvWord), Side(actor), Mon_IsShiny(side.dvWord));
    // A refused request, or one no loader thread would answer, must not leave the event waiting.
    actor->modelAsked = actor->loader != nullptr && ModelLoader_IsThreadRunning() != 0 &&
                                Actor_RequestModel(actor->loader, actor->wantedSpecies,
                                                   static_cast<std::int32_t>(side.hue), shiny) != 0
                            ? 1
                            : 0;
}

int32_t Actor_ModelAnswered(BattleActor* actor) {
    // Returns 0 only while an accepted request is still pending, so it can be polled every frame.
    // With no request it answers 1 at once, and the flag is cleared so that later calls do the
    // same.
    if (actor->modelAsked != 0 && ModelLoader_Poll(actor->loader) == 0) {
        return 0;
    }
    actor->modelAsked = 0;
    return 1;
}

void Actor_SetSpeciesRecord(BattleActor* actor, ActorSpeciesRecord* record) {
    actor->speciesRecord = record;
}

void Actor_SetFramingRecord(BattleActor* actor, const uint32_t* record) {
    actor->framingRecord = record;
}

void Actor_SetPlaceRecord(BattleActor* actor, ActorPlaceRecord* record) {
    actor->placeRecord = record;
}

// ---- Routines of the program table --------------------------------------------------------------

void ActorRoutine_Settle(BattleActor* actor) {
    // Stays in its slot and repeats each frame, so the look follows changes of status while the
    // program runs.
    SettleStep(actor);
}

void ActorRoutine_SettleOnce(BattleActor* actor) {
    SettleStep(actor);
    RemoveSelf(actor);
}

void ActorRoutine_SettleScaled(BattleActor* actor) {
    SettleStep(actor);
    if ((Shown(actor).displayFlags & BATTLE_SHOW_EVASION) != 0) {
        // Applied after the settle step in the same call, and once, because the routine then
        // removes itself.
        actor->body.scale = Vec3f{0.8f, 0.8f, 0.8f};
    }
    RemoveSelf(actor);
}

void ActorRoutine_Idle(BattleActor* actor) {
    if (Actor_ApplyStatusLook(actor) == 0) {
        Actor_Idle(actor);
    }
}

void ActorRoutine_IdleOpponent(BattleActor* actor) {
    BattleActor* other = Actor_Opponent(actor);
    // The opponent's program is dropped first, so none of its routines can pose it again after the
    // idle has started.
    Actor_ClearRoutines(other);
    Actor_PlayRow(other, ACTOR_ROW_IDLE);
}

void ActorRoutine_SignalHit(BattleActor* /*actor*/) {
    if (gBattleShownEvent != nullptr) {
        // Signals are added as bits, so this one and the second can both be set on the same event
        // in either order.
        gBattleShownEvent->signals |= 0x01;
    }
}

void ActorRoutine_SignalSecond(BattleActor* /*actor*/) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= 0x04;
    }
}

void ActorRoutine_ResetVisuals(BattleActor* /*actor*/) {
    BattleVis_Reset(1);
}

void ActorRoutine_ResetVisualsQuiet(BattleActor* /*actor*/) {
    BattleVis_Reset(1);
    Sound_StopCry();
}

void ActorRoutine_ResetEffects(BattleActor* /*actor*/) {
    BattleVis_Reset(0);
}

void ActorRoutine_Nothing(BattleActor* /*actor*/) {}

} // extern "C"
