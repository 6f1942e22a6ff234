#pragma once

/* Scene-node callbacks of the shared model overlay: per-frame lists for texture flip-books and
 * scrolling textures, lists an object's render effect switches off, visibility by animation frame,
 * a texture chosen by the colour pattern, a light coloured by a keyframe track, faded vertex
 * colours, a shared scale and tint, the mesh effect's list, and the capture of a node while a
 * model is built. Lists come from the top of the display-list buffer; without room a node keeps
 * the list it had. */

#include "game/core/DisplayBuffers.h"
#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t ModelFx_OnDrawVertexAlpha(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawLightColor(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawScaleTint(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawFlipbookI8(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawTwoLists(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawListUnlessEffect(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawTwoListsUnlessEffect(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawFlipbookRgba16(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawShowInRange(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawHideInRange(int32_t event, SceneNode* node);
/* The texture-swap node's entry for pattern p of the texture-animation record. */
void ModelFx_SelectPatternTexture(SceneNode* node, int32_t pattern, const void* record);
int32_t ModelFx_OnDrawPatternTexture(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawMeshEffect(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawScrollPair(int32_t event, SceneNode* node);
int32_t ModelFx_OnDrawScrollFlipbook(int32_t event, SceneNode* node);
int32_t ModelFx_CaptureNode(int32_t event, SceneNode* node);

/* The bodies of the list callbacks, writing into a given block from the words of the node's
 * argument (the eight-step index i, the render effect byte e); each returns the end written. */
DisplayCommand* ModelFx_BuildFlipbookI8(DisplayCommand* block, const uint64_t* words, int32_t i);
DisplayCommand* ModelFx_BuildTwoLists(DisplayCommand* block, const uint64_t* words);
DisplayCommand* ModelFx_BuildListUnlessEffect(DisplayCommand* block, const uint64_t* words, int32_t e);
DisplayCommand* ModelFx_BuildTwoListsUnlessEffect(DisplayCommand* block, const uint64_t* words, int32_t e);
DisplayCommand* ModelFx_BuildFlipbookRgba16(DisplayCommand* block, const uint64_t* words, int32_t i);
DisplayCommand* ModelFx_BuildMeshEffect(DisplayCommand* block, const uint64_t* words, int32_t i);
DisplayCommand* ModelFx_BuildScrollPair(DisplayCommand* block, const uint64_t* words, int32_t e, int32_t clock);
DisplayCommand* ModelFx_BuildScrollFlipbook(DisplayCommand* block, const uint64_t* words, int32_t e, int32_t clock);

/* Three routines store a marker into a word nobody reads and return its address; three more and
 * the overlay's own four empty routines do nothing. */
uint32_t* ModelFx_Mark123(void);
uint32_t* ModelFx_Mark456(void);
uint32_t* ModelFx_Mark0(void);
int32_t ModelFx_Ignore(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
