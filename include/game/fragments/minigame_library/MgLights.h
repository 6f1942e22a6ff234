/* The two lights of a mini-game scene aimed from its camera, as the mini-games' light callbacks
 * set them. Game threads only. */

#pragma once

#include "game/core/GameMath.h"
#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_LIGHT_A 0
#define MG_LIGHT_B 1

/* With the elevation and heading of the eye seen from the target: light A at (elevation + 8192,
 * heading - 8192), light B at (-elevation - 8192, heading + 24576), in 16-bit angles. */
void MgLight_AimFromCamera(SceneLight* light, const Vec3f* eye, const Vec3f* target, int32_t which);

#ifdef __cplusplus
}
#endif
