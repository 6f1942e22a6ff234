#pragma once

/* The players' tags: four pooled cards, each showing its player's picture of image group 434 in its
 * own colour, that float at an offset from a parent node (or stand at the offset without one).
 * The mini-game fills parent, offset and colour after set-up; object flag MG_OBJ_LEAVING hides a
 * tag, which still follows. Game threads only. */

#include "game/core/GameMath.h"
#include "game/fragments/minigame_library/MgObjPool.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_TAG_GROUP 434
#define MG_TAGS 4

typedef struct MgTag {
    /* Null: the offset is an absolute position. */
    SceneNode* parent;
    Vec3f offset;
    uint8_t player;
    /* Bit `player` set selects the second picture. */
    uint8_t picture;
    /* Environment colour RGBA. */
    uint8_t colour[4];
} MgTag;

typedef struct MgTagSet {
    MgObjPool pool;
    MgObj* slots;
    MgTag* tags;
    SceneNode* model;
} MgTagSet;

/* Library data, filled from the cartridge image when the data images are lifted (zeros until then):
 * the console addresses of the tag model's geo list and of the tag card's display list, and the
 * numbers in group 434 of each player's first and second picture. */
extern uint32_t gMgTagModelList;
extern uint32_t gMgTagList;
extern uint8_t gMgTagPictures[2][MG_TAGS];

/* Mask bit i gives tag i its second picture. */
void MgTag_Init(MgTagSet* set, int32_t mask);
void MgTag_InitIn(SceneNode* group, MgTagSet* set, int32_t mask);
/* The tag objects' node callback and the tag model's draw hook. */
int32_t MgTag_OnNodeEvent(int32_t event, SceneNode* node);
int32_t MgTag_Draw(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
