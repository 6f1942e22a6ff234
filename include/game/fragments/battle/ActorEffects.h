#pragma once

/* The actor effects: per-frame motions of an actor's body, its two echo copies and camera 1
 * (spins, hops, wobbles, pushes, shakes, after-images, a camera roll), started and stepped by the
 * action routines by the actor's effect kind (3 to 26). */

#include "game/fragments/battle/BattleActor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The effects' tuning values, the overlay's constant data; zeros until its data image is lifted. */
typedef struct ActorEffectData {
    float riseThrust, riseDrag;        /* kinds 3 and 14 */
    float spinThrust, spinDrag, spinEase; /* kind 4 (the ease scales the closing step) */
    float shakeHeight;                 /* kinds 6 and 23 */
    float trailFraction[2];            /* kind 6: each echo's share of its distance to the body */
    int16_t trailTurn[2];              /* kind 6 */
    uint16_t echoPhase[2][2];          /* kinds 7 and 25: [kind][echo] */
    float echoFactor[2][2];
    float echoHeight[2];
    float echoAlpha[2][4];             /* the body's alpha multipliers by quarter turn */
    float growTarget, growStep;        /* kind 9 */
    float push11A, push11K;            /* kind 11 */
    int16_t pushPitch, pushRoll;       /* kinds 11, 21 and 22 */
    float shrinkStep[3], shrinkLimit, shrinkFinal; /* kind 12 */
    float squashAmplitude, squashLimit, squashFactor; /* kind 13 */
    float bounceAmplitude, bounceStep; /* kind 15 */
    float vortexFactor;                /* kind 16 */
    float tipDrag, tipGravity;         /* kind 18 */
    float spinBackScale, spinBackDrag, spinBackEase, spinBackDivisor; /* kind 19 */
    float push21K, push21F, push21Target[3], push21Step[3];           /* kind 21 */
    float push22Speed, push22K, push22F, throwDistance[2];            /* kind 22 */
    int16_t push22Yaw;
    float growXZ, growRate, growRateStep; /* kind 24 */
    float wobbleAmplitude, wobbleFactor, wobbleLimit; /* kind 26 */
} ActorEffectData;
extern ActorEffectData gActorEffectData;

/* The push parameters of kinds 11, 21 and 22, shared by both actors. */
typedef struct ActorPush {
    float a, speed, k, f;
} ActorPush;
extern ActorPush gActorPush;

void ActorEffect_Start(BattleActor* actor, int32_t kind);
void ActorEffect_Step(BattleActor* actor, int32_t kind);
/* Each kind's start and step as an entry point of its own. */
#define ACTOR_EFFECT_ENTRY(n) \
    void ActorEffect_StartKind##n(BattleActor* actor); \
    void ActorEffect_StepKind##n(BattleActor* actor);
#define ACTOR_EFFECT_KINDS(X) \
    X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) \
    X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26)
ACTOR_EFFECT_KINDS(ACTOR_EFFECT_ENTRY)
#undef ACTOR_EFFECT_ENTRY

#ifdef __cplusplus
}
#endif
