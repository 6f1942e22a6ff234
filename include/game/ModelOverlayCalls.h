#pragma once

/* What the shared model overlay calls of the animation and the geometry interpreter that this
 * build does not have yet; their stand-ins answer "nothing" (game/src/ModelOverlayStandIn.cpp). */

#include "game/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A texture-animation track: its sample count and its first index into the frame byte table. */
typedef struct TexAnimTrack {
    uint16_t count;
    uint16_t index;
} TexAnimTrack;

/* index + min(frame, count - 1) of track n. */
uint32_t Anim_TrackSampleIndex(int32_t frame, const TexAnimTrack* tracks, int32_t n);

/* The geometry interpreter's spare node pointer: cleared when a build starts, filled by node
 * callbacks set during the build. */
extern SceneNode* gGeoSpareNode;

#ifdef __cplusplus
}
#endif
