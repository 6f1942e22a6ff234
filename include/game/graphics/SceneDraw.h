#pragma once

/* Drawing a scene tree into the frame's display list. `Obj_DrawTree` walks the active nodes depth
 * first and calls the draw routine of each node's type from the draw-routine table; the routines
 * write commands at the display-list cursor, take matrices, viewports and light tables from the
 * top of the same buffer, keep the render matrix and scale stacks and hand the model data's lists
 * to the render layers. A node whose scratch memory cannot be taken, or whose matrix push the
 * stacks refuse, is left out of the frame with everything below it. Main game thread only. */

#include "game/graphics/SceneGraph.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*SceneDrawRoutine)(SceneNode* node);

/* Resident data: one routine per node type, lifted from the cartridge image with the rest of the
 * resident data; until then it holds the game's own mapping (the SceneDraw_* routines below). A
 * null entry draws nothing. */
extern SceneDrawRoutine gSceneDrawRoutines[SCENE_NODE_TYPES];

/* Copies a table of SCENE_NODE_TYPES routines over the resident one; null puts the game's
 * mapping back (tests). */
void SceneDraw_InstallRoutines(const SceneDrawRoutine* table);

/* 128 joint slots and, last, the slot of the scale node of a precomputed model part. */
#define SCENE_JOINT_SLOTS 128
extern FixedMatrix* gJointMatrices[SCENE_JOINT_SLOTS + 1];

/* Draws the tree's children when the root is active; the layer flags go back to 0 in any case. */
void Obj_DrawTree(SceneNode* root);
/* Each active child in ring order: its callback with event 2, then its routine, with the frame
 * interpolation told which node draws. */
void SceneDraw_DrawChildren(SceneNode* node);
/* Sends the event to the callbacks of the node, its siblings and all their descendants, active or
 * not; the value of the last callback called (0 when none was). */
int32_t Scene_Broadcast(SceneNode* node, int32_t event);
/* The flags the next layered drawing opens with. */
void Render_SetLayerFlags(int32_t flags);
int32_t Render_GetLayerFlags(void);
/* 1 when no light group is being drawn or the one that is was stamped at the current clock. */
int32_t Render_IsLightGroupCurrent(void);
/* The effect clock + 1, wrapping at 16 bits. */
void Gfx_TickEffectClock(void);
/* Appends {id, the translation of the top of the render matrix stack} to the object being drawn
 * while it has fewer than 12 anchors. */
void Obj_RecordAnchor(uint16_t id);

/* ---- The routines of the table, by node type ------------------------------------------------ */

void SceneDraw_Group(SceneNode* node);         /* 0 */
void SceneDraw_Link(SceneNode* node);          /* 1 */
void SceneDraw_Camera(SceneNode* node);        /* 2 */
void SceneDraw_TreeRoot(SceneNode* node);      /* 3 */
void SceneDraw_LightGroup(SceneNode* node);    /* 4 */
void SceneDraw_FlatLayer(SceneNode* node);     /* 5 */
void SceneDraw_PerspLayer(SceneNode* node);    /* 6 */
void SceneDraw_Fill(SceneNode* node);          /* 7 */
void SceneDraw_DepthClear(SceneNode* node);    /* 8 */
void SceneDraw_Nothing(SceneNode* node);       /* 9, 12 */
void SceneDraw_Fog(SceneNode* node);           /* 10 */
void SceneDraw_Light(SceneNode* node);         /* 11 */
void SceneDraw_Ambient(SceneNode* node);       /* 13 */
void SceneDraw_ModelPart(SceneNode* node);     /* 14 */
void SceneDraw_Info(SceneNode* node);          /* 15 */
void SceneDraw_Range(SceneNode* node);         /* 16 */
void SceneDraw_Switch(SceneNode* node);        /* 17 */
void SceneDraw_Transform(SceneNode* node);     /* 18 */
void SceneDraw_Scale(SceneNode* node);         /* 19 */
void SceneDraw_Joint(SceneNode* node);         /* 20 */
void SceneDraw_JointList(SceneNode* node);     /* 21 */
void SceneDraw_Object(SceneNode* node);        /* 22 */
void SceneDraw_MatrixList(SceneNode* node);    /* 23 */
void SceneDraw_BillboardList(SceneNode* node); /* 24 */
void SceneDraw_List(SceneNode* node);          /* 25 */
void SceneDraw_TextureSwap(SceneNode* node);   /* 26 */
void SceneDraw_Anchor(SceneNode* node);        /* 27 */
void SceneDraw_Shadow(SceneNode* node);        /* 28 */
void SceneDraw_LightRestore(SceneNode* node);  /* 29 */

/* The resident table, joint matrices, layer flags and the once-a-frame message back to their
 * start (tests). */
void SceneDraw_ResetForTests(void);

#ifdef __cplusplus
}
#endif
