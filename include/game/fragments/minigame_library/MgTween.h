#pragma once

/* Motion tweens: a scene object's position, scale and rotation moved each by its own half-cosine
 * ease (slow start, slow end), a vertical bob with a ramp-in and a settle-down, and sound effects at
 * fixed points of a move. The owner calls MgTween_Update once a frame and the tween writes into the
 * owner's pose only what is moving. Game threads only. */

#include "game/core/GameMath.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgTween flags: the moves, then the sound points. */
#define MG_TWEEN_MOVING 0x1u
#define MG_TWEEN_SCALING 0x10u
#define MG_TWEEN_ROTATING 0x100u
#define MG_TWEEN_MOVES (MG_TWEEN_MOVING | MG_TWEEN_SCALING | MG_TWEEN_ROTATING)
/* 53009 half-way through the position move. */
#define MG_TWEEN_SOUND_HALF 0x1000u
/* 53010 at the data's fraction of the position move. */
#define MG_TWEEN_SOUND_FRACTION 0x2000u
/* 53008 one frame before the running move ends. */
#define MG_TWEEN_SOUND_END 0x4000u
/* 49685 every frame of the rotation. */
#define MG_TWEEN_SOUND_SPIN 0x8000u
/* 53016 on the next update of the rotation. */
#define MG_TWEEN_SOUND_TURN 0x10000u

/* bobFlags */
#define MG_TWEEN_BOBBING 0x1u
#define MG_TWEEN_SETTLING 0x2u

typedef struct MgTween {
    Vec3f posFrom;
    Vec3f scaleFrom;
    /* In the library's float angle unit. */
    Vec3f rotFrom;
    Vec3f posTo;
    Vec3f scaleTo;
    Vec3f rotTo;
    int32_t bobFrames;
    /* Held at bobRampFrames. */
    int32_t bobRamp;
    int32_t bobRampFrames;
    float bobRise;
    float bobWave;
    float bobBase;
    float bobHeight;
    float bobAmplitude;
    uint32_t bobFlags;
    int32_t posCounter;
    int32_t posFrames;
    int32_t scaleCounter;
    int32_t scaleFrames;
    int32_t rotCounter;
    int32_t rotFrames;
    uint32_t flags;
} MgTween;

/* Library data, filled from the cartridge image when the data images are lifted (zeros until then):
 * the factors between 16-bit angles and the float angle unit of the rotations, the degrees-to-angle
 * factor of the ease and the bob's wave, the share of the bob's height a settling frame takes and
 * the fraction of a position move at which sound 0x2000 plays. */
typedef struct MgTweenConstants {
    float angleToFloat;
    float floatToAngle;
    float degreesToAngle;
    float settleRate;
    float soundFraction;
} MgTweenConstants;

extern MgTweenConstants gMgTweenConstants;

/* Sounds of the sound points. */
#define MG_TWEEN_EFFECT_HALF 53009
#define MG_TWEEN_EFFECT_FRACTION 53010
#define MG_TWEEN_EFFECT_END 53008
#define MG_TWEEN_EFFECT_SPIN 49685
#define MG_TWEEN_EFFECT_TURN 53016

/* At rest at the pose; returns 1. */
int32_t MgTween_Init(MgTween* tween, const Vec3f* position, const Vec3f* scale, const Vec3s* rotation);
/* Nothing when from and to are the same point (a running bob goes on); else the move starts and the
 * bob stops. */
void MgTween_MoveTo(MgTween* tween, const Vec3f* from, int32_t frames, uint32_t soundFlags, float x, float y,
                    float z);
void MgTween_ScaleTo(MgTween* tween, const Vec3f* from, int32_t frames, uint32_t soundFlags, float x, float y,
                     float z);
/* The target in the float angle unit; nothing when it rounds to the from angles. */
void MgTween_RotateTo(MgTween* tween, const Vec3s* from, int32_t frames, uint32_t soundFlags, float x, float y,
                      float z);
/* Nothing while a bob runs. */
void MgTween_StartBob(MgTween* tween, int32_t rampFrames, float base, float height, float amplitude);
void MgTween_SettleBob(MgTween* tween);
void MgTween_StopBob(MgTween* tween);
/* One frame: the running moves write their outputs, the bob or the settle the third position
 * component, then the sound points. */
void MgTween_Update(MgTween* tween, Vec3f* position, Vec3f* scale, Vec3s* rotation);

/* The half-cosine ease at m of n frames, falling from 1 to 0, through the game's cosine table with
 * the degrees taken to an angle by the factor; 0 for no frames. */
float MgTween_Ease(int32_t m, int32_t n, float degreesToAngle);

#ifdef __cplusplus
}
#endif
