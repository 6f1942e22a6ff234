#pragma once

// Small steps every actor program routine shares: the shown event's signals and hold counter, the
// side's snapshot, camera 1 and the start of an action's animation.

#include "game/audio/Commentary.h"
#include "game/audio/SoundVoices.h"
#include "game/fragments/battle/ActorEffects.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/graphics/Animation.h"

#include <cstdint>

namespace Game::ActorPrograms {

constexpr std::int32_t kShotKeep = 33;
constexpr std::int32_t kRandomShot = CAMERA_FIRST_LIST_CODE;
constexpr std::uint8_t kSignalHit = 0x01;
constexpr std::uint8_t kSignalSecond = 0x04;

inline void Hold(std::int32_t frames) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->hold = static_cast<std::int16_t>(frames);
    }
}

inline void Signal(std::uint8_t bits) {
    if (gBattleShownEvent != nullptr) {
        gBattleShownEvent->signals |= bits;
    }
}

inline std::int32_t ShownKind() {
    return gBattleShownEvent != nullptr ? gBattleShownEvent->kind : 0;
}

inline std::int32_t ShownMove() {
    return gBattleShownEvent != nullptr ? gBattleShownEvent->move : 0;
}

inline std::uint8_t PictureFlags() {
    return gBattleShownEvent != nullptr ? gBattleShownEvent->pictureFlags : 0;
}

inline std::int32_t PictureKind() {
    return PictureFlags() & 7;
}

// The variant of the move sound: 2 for picture kind 1, else 0.
inline std::int32_t SoundVariant() {
    return PictureKind() == 1 ? 2 : 0;
}

inline void RemoveSelf(BattleActor* actor) {
    actor->routines[gActorSlotIndex] = Actor_NoOp;
}

inline const BattleSnapshot& Side(const BattleActor* actor) {
    return *Actor_ShownSide(Actor_Side(actor));
}

inline std::uint8_t StatusByte(const BattleActor* actor) {
    return static_cast<std::uint8_t>(Side(actor).status);
}

inline bool RestStatus(const BattleActor* actor) {
    return (StatusByte(actor) & ACTOR_STATUS_REST_BITS) != 0;
}

inline bool Airborne(const BattleActor* actor) {
    return (Side(actor).displayFlags & BATTLE_SHOW_AIRBORNE) != 0;
}

inline bool Underground(const BattleActor* actor) {
    return (Side(actor).displayFlags & BATTLE_SHOW_UNDERGROUND) != 0;
}

inline bool Digger(const BattleActor* actor) {
    return actor->body.species == 50 || actor->body.species == 51;
}

inline CameraProgram* Camera1() {
    return gCameraPrograms[0];
}

inline std::int32_t Shot1() {
    return Camera1() != nullptr ? Camera1()->shot : 0;
}

inline bool KeepsCamera() {
    return Shot1() == kShotKeep;
}

// Camera program row 0 (or another) with the actor, unless camera 1 is left alone.
inline void CameraRow(BattleActor* actor, std::int32_t row) {
    if (!KeepsCamera()) {
        Camera_SetProgram1(actor, row);
    }
}

inline void WidenAtShot4() {
    if (Shot1() == 4 && Camera1() != nullptr) {
        Camera1()->fovGoal = 60.0f;
    }
}

inline void IdleOpponent(BattleActor* actor) {
    if (Actor_Opponent(actor) != nullptr) {
        ActorRoutine_IdleOpponent(actor);
    }
}

// The opponent keeps its status look while the actor's model loads; true once it is in.
inline bool OpponentWaitsForModel(BattleActor* actor) {
    if (BattleActor* other = Actor_Opponent(actor)) {
        Actor_ApplyStatusLook(other);
    }
    return Actor_ModelAnswered(actor) != 0;
}

// A body without an animation (a species whose model did not load) has nothing left to play, so
// an action waiting for its end does not hold the battle for the whole hold counter.
inline bool AnimEnded(const BattleActor* actor) {
    return actor->body.animRecord == nullptr || Obj_IsAnimAtEnd(&actor->body);
}

inline bool Listed(const ActorList& list, std::int32_t value) {
    return Table_HasI16(value, list.list, list.bytes) != 0;
}

// Starts the action cue's animation at frame f: its texture animation unless locked, its body
// animation, the texture frame (when the model takes one) and the cue.
inline void StartCueAnimation(BattleActor* actor, std::int32_t f, std::int32_t texFrame) {
    Actor_SetTexAnimation(actor, actor->texAnim == 255 ? -1 : actor->texAnim);
    Actor_LoadAnimation(actor, actor->bodyAnim);
    Actor_SetTexFrame(actor, texFrame);
    Actor_StartCue(actor, f);
}

// Ends an action: the battle interface is released and the look reset.
inline void EndAction(BattleActor* actor, std::int32_t nextPhase) {
    actor->phase = static_cast<std::uint8_t>(nextPhase);
    Actor_FinishAction(actor);
}

inline void Announce(BattleActor* actor, std::int32_t move, std::int32_t kind) {
    Announcer_OnBattleVisual(Actor_Side(actor), move, actor->body.species, kind);
}

inline void MoveSound(BattleActor* actor, std::int32_t move, std::int32_t variant, std::int32_t argument = 0) {
    Sound_PlayMoveSound(move, actor->shownSpecies, variant, argument);
}

inline void StartEffect(BattleActor* actor) {
    ActorEffect_Start(actor, actor->effectKind);
}

inline void StepEffect(BattleActor* actor) {
    ActorEffect_Step(actor, actor->effectKind);
}

// A shot and a named routine set for camera 1, unless it is left alone.
inline void ShotWithSet(BattleActor* actor, std::int32_t shot, std::int32_t set) {
    if (!KeepsCamera()) {
        Camera_SetShot1(static_cast<std::uint32_t>(shot));
        Camera_SetRoutineSet1(actor, set);
    }
}

// Entry i of a big-endian list of the overlay's data; 0 past its end.
inline std::int32_t ListEntry(const ActorList& list, std::int32_t i) {
    const auto* bytes = static_cast<const std::uint8_t*>(list.list);
    if (bytes == nullptr || i < 0 || 2 * i + 2 > list.bytes) {
        return 0;
    }
    return static_cast<std::int16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

} // namespace Game::ActorPrograms
