#pragma once

/* What the battle visuals take of the drawing camera each update, the effect sprites they put into
 * the display list (a 3D pass in the camera's projection, a 2D pass on the 320 x 240 screen), the
 * stage light and draw-layer callbacks of the stage trees, and the camera programs' records with
 * the windows that split the picture into two views. */

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/SceneGraph.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleActor;
struct VisEffect;
struct VisEffectDef;

/* ---- The camera snapshot ---- */

typedef struct VisCameraSnapshot {
    Mtxf matrix;
    Vec3f eye, target;
    Vec3f viewDir; /* eye -> target; (0, 0, 1) when they coincide */
    Vec3f backDir; /* target -> eye; (0, 0, 1) when they coincide */
    int16_t viewPitch, viewYaw;
    int16_t backPitch, backYaw;
} VisCameraSnapshot;
extern VisCameraSnapshot gVisCameraSnapshot;
extern SceneCamera* gVisCapturedCamera;

void BattleVis_CaptureCamera(SceneCamera* camera);
/* out = eye + d along the snapshot's view. */
void BattleVis_PointAlongView(Vec3f* out, float d);
void BattleVis_GetViewAngles(int16_t* pitch, int16_t* yaw);
void BattleVis_GetBackAngles(int16_t* pitch, int16_t* yaw);
int16_t BattleVis_GetViewYaw(void);
int16_t BattleVis_GetBackYaw(void);
/* The same from the captured camera's eye and target as they are now. */
void BattleVis_ComputeViewAngles(int16_t* pitch, int16_t* yaw);
void BattleVis_ComputeBackAngles(int16_t* pitch, int16_t* yaw);
int16_t BattleVis_ComputeViewYaw(void);
int16_t BattleVis_ComputeBackYaw(void);
/* The unit vector a -> b, (0, 0, 1) when a = b. */
void BattleVis_DirectionBetween(Vec3f* out, const Vec3f* a, const Vec3f* b);

/* ---- Effect matrices (rows: the x, y and z axes, then the translation) ---- */

/* angles: pitch, yaw, roll. */
void Mtx_RotateYXZScaleTranslate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s);
void Mtx_RotateYXZScaleYTranslate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s);
void Mtx_RotateYXZScale2Translate(Mtxf* m, const uint16_t* angles, float x, float y, float z, float s1,
                                  float s2);
void Mtx_BillboardScaleTranslate(Mtxf* m, const Mtxf* camera, float x, float y, float z, float s);
void Mtx_BillboardScaleYTranslate(Mtxf* m, const Mtxf* camera, float x, float y, float z, float s);
void Mtx_BillboardRollScaleTranslate(Mtxf* m, const Mtxf* camera, uint16_t angle, float x, float y, float z,
                                     float s);
void Mtx_BillboardRollScaleYTranslate(Mtxf* m, const Mtxf* camera, uint16_t angle, float x, float y, float z,
                                      float s);
void Mtx_Rotate2DScaleTranslate(Mtxf* m, float x, float y, uint16_t angle, float s);
void Mtx_Rotate2DScaleYTranslate(Mtxf* m, float x, float y, uint16_t angle, float s);
/* Into the frame's matrix area with a modelview load; nothing past the 364th or without an area. */
void BattleVis_PushMatrix(const Mtxf* m);

/* ---- Effect drawing ---- */

/* The sprite descriptor of the effect model table (console data). */
typedef struct SpriteDescriptorView {
    int32_t type;
    int32_t partCount;
    const uint8_t* parts; /* 16 bytes each; null when none */
} SpriteDescriptorView;

void BattleVis_Draw3DPass(SceneCamera* camera);
void BattleVis_Draw2DPass(SceneCamera* camera);
void BattleVis_DrawSprite(struct VisEffect* r, const struct VisEffectDef* def, SceneCamera* camera);
void BattleVis_DrawStripSprite(struct VisEffect* r, SceneCamera* camera);
void BattleVis_DrawSpritePart(struct VisEffect* r, const uint8_t* part);
void BattleVis_SetRenderMode(uint32_t code, struct VisEffect* r);
void BattleVis_SetEffectTransform(struct VisEffect* r, SceneCamera* camera, int32_t type);
/* The render-mode value of a sprite part's render code. */
uint32_t BattleVis_RenderModeValue(uint32_t code);

/* The portrait of the actor's opponent as texture tile 0, with its combiner, at the cursor. */
DisplayCommand* BattleVis_LoadPortraitTexture(DisplayCommand* cursor, const struct BattleActor* actor);
/* Frame n of the portrait strip of the actor (the combiner left alone). */
DisplayCommand* BattleVis_LoadPortraitStrip(DisplayCommand* cursor, const struct BattleActor* actor,
                                            int32_t n);
/* Scene-node callback: on event 5, frame (the node's parameter word) of the strip of the actor that
 * owns the object being drawn. */
int32_t BattleVis_OnDrawPortraitStrip(int32_t event, SceneNode* node);

/* Console address of the strip sprite's descriptor (overlay data; 0 until lifted). */
extern uint32_t gVisStripSprite;

/* ---- Stage light, draw layers, tint ---- */

#define STAGE_LIGHT_STAGES 16
/* Per stage: light 1 RGB at 0, light 2 at 4, the ambient at 8 (overlay data). */
extern uint8_t gStageLightTable[STAGE_LIGHT_STAGES][12];
/* The layer (0 or 3) of the effect node being drawn. */
extern int32_t gVisDrawLayer;

int32_t StageLight_Light1Callback(int32_t event, SceneNode* light);
int32_t StageLight_Light2Callback(int32_t event, SceneNode* light);
int32_t StageLight_AmbientCallback(int32_t event, SceneNode* ambient);
int32_t BattleVis_SetDrawLayer3(int32_t event, SceneNode* node);
int32_t BattleVis_SetDrawLayer0(int32_t event, SceneNode* node);
int32_t BattleVis_DrawLayerNoOp(int32_t event, SceneNode* node);
void BattleVis_SetTintColour(uint8_t r, uint8_t g, uint8_t b, uint8_t amount);
void BattleVis_SetSceneScale(float s);
uint32_t BattleVis_MixFadeColour(uint32_t colour);

/* ---- Camera programs and views ---- */

#define CAMERA_SLOTS 7
typedef void (*CameraRoutine)(SceneCamera* view, void* argument);
typedef struct CameraSlot {
    void* argument;
    CameraRoutine routine;
} CameraSlot;

typedef struct CameraProgram {
    SceneCamera* view;
    CameraSlot slots[CAMERA_SLOTS];
    int16_t orbitPitch, orbitYaw;
    float orbitDist;
    float followRate;
    float rateStep, rateGoal;
    Vec3f anchor, focus, savedEye;
    float distance, sideOffset, heightOffset;
    float reach[2];
    float fovGoal;
    float shake;
    int16_t aimPitch, aimYaw;
    int16_t counter;
    int16_t shakePhase;
    int16_t shot;
    int16_t viewport[4];
    int16_t state;
} CameraProgram;
/* Program 1 steers the main camera, program 2 the second one; null before the scene makes them. */
extern CameraProgram* gCameraPrograms[2];
/* The slot the camera runner is running; a routine that stores the no-op there removes itself. */
extern int32_t gCameraSlotIndex;

void Camera_NoOp(SceneCamera* view, void* argument);
/* 1 when the heap gave both. */
int32_t CameraProgram_AllocBoth(SceneCamera* main, SceneCamera* second);
void CameraProgram_SetViewDefaults(SceneCamera* main, SceneCamera* second);
CameraProgram* CameraProgram_OfView(const SceneCamera* camera);
void CameraProgram_SetViewport(CameraProgram* program, int16_t x, int16_t y, int16_t width, int16_t height);
void CameraProgram_Clear(CameraProgram* program);
void Camera_ApplyViewport(SceneCamera* camera, int16_t x, int16_t y, int16_t width, int16_t height);
void Camera_SplitStacked(void);
void Camera_SplitSideBySide(void);
void Camera_ApplyWindows(void);
void Camera_EndSplit(void);
void Camera_ShowSecondOnly(void);
void Camera_ShowMainOnly(void);
void Camera_FollowActor(SceneCamera* camera, struct BattleActor* actor);

/* An inactive object node (id -1, the default placement) of the effect scene group. */
void VisShape_AddNode(struct SceneObject* node);

#ifdef __cplusplus
}
#endif
