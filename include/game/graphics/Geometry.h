#pragma once

/* The geometry command interpreter: a list of 32-bit command words in the ROM's data that, run,
 * builds a tree of scene nodes in an arena (`Geo_Build`, declared in game/GraphicsServices.h).
 * One global state: a build is not re-entrant, and only one game thread builds at a time. */

#include "game/graphics/SceneGraph.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Cleared when a build starts; node callbacks run during the build may fill it. */
extern SceneNode* gGeoSpareNode;

#ifdef __cplusplus
}
#endif
