#pragma once

/* The marks of the players who have reached a series' token goal: a small sprite in 2D screens, or
 * a marker model that follows the player's creature in 3D scenes, both in a colour that cycles
 * slowly through the library's palette. Only players whose score flags have MG_SCORE_GOAL_REACHED
 * are marked. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/core/DisplayBuffers.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_MARKER_GROUP 372
#define MG_MARKERS 4
/* MgScore flags: the player has reached the token goal. */
#define MG_SCORE_GOAL_REACHED 0x20u

struct MgMarkerSet;

typedef struct MgMarkerExtra {
    int32_t player;
    /* Null until attached. */
    SceneObject* followed;
    struct MgMarkerSet* set;
} MgMarkerExtra;

typedef struct MgMarkerSet {
    MgSession* session;
    /* The colour-cycle counter and the current colour. */
    MgColourCycle cycle;
    MgObjPool pool;
    /* Null when set up without a scene group. */
    SceneNode* model;
    DisplayCommand* sprite;
} MgMarkerSet;

/* Game data, filled from the cartridge image when the data images are lifted (0 until then): the
 * console address of the marker model's geo list. */
extern uint32_t gMgMarkerModelList;

/* Without a group only the 2D markers work. */
void MgMarker_Init(MgMarkerSet* set, MgSession* session, SceneNode* group);
/* The colour holds while the pause menu is open; the objects update all the same. */
void MgMarker_Update(MgMarkerSet* set);
void MgMarker_Draw(MgMarkerSet* set, int32_t player, int32_t x, int32_t y, float sx, float sy);
/* Nothing without a model or when every marker is in use. */
void MgMarker_Attach(MgMarkerSet* set, int32_t player, SceneObject* followed);
int32_t MgMarker_FollowCallback(int32_t event, SceneNode* node);
/* The marker model's render callback: its texture in the marker colour, for a marked player only. */
int32_t MgMarker_RenderCallback(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
