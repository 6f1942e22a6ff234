#pragma once

/* Orbit cameras: an eye on a sphere around a centre, placed by a distance, a pitch and a yaw, with a
 * half-cosine move of centre, distance and angles to new values, and the developers' free look on
 * controller 1. The owner hands the eye and centre to its camera. Game threads only. */

#include "game/core/GameMath.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MgOrbit {
    Vec3f eye;
    Vec3f centre;
    float distance;
    uint16_t pitch;
    uint16_t yaw;
    /* Bit 0: a move runs. */
    int32_t moving;
    int32_t counter;
    int32_t frames;
    Vec3f fromCentre;
    float fromDistance;
    /* In the library's float angle unit. */
    float fromPitch;
    float fromYaw;
    Vec3f toCentre;
    float toDistance;
    float toPitch;
    float toYaw;
} MgOrbit;

/* Library data, filled from the cartridge image when the data images are lifted (zeros until then):
 * the factors between 16-bit angles and the float angle unit, the degrees-to-angle factor of the
 * ease and the free look's smallest distance. */
typedef struct MgOrbitConstants {
    float angleToFloat;
    float floatToAngle;
    float degreesToAngle;
    float minDistance;
} MgOrbitConstants;

extern MgOrbitConstants gMgOrbitConstants;

/* At rest, frames 1, the eye placed. */
void MgOrbit_Init(MgOrbit* orbit, uint16_t pitch, uint16_t yaw, float x, float y, float z, float distance);
void MgOrbit_Place(MgOrbit* orbit);
/* The angles in the float angle unit. */
void MgOrbit_MoveTo(MgOrbit* orbit, int32_t frames, float x, float y, float z, float distance, float pitch,
                    float yaw);
/* One frame of the move; nothing at rest. */
void MgOrbit_Update(MgOrbit* orbit);
/* Controller 1's stick: with A held the distance, with B the centre in the view plane, else the
 * angles. */
void MgOrbit_FreeLook(MgOrbit* orbit);

#ifdef __cplusplus
}
#endif
