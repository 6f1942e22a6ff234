#pragma once

/* The ending, "fragment66": ten picture scenes on a swinging plane, the staff roll over a slide
 * show and the closing title. Everything timed is driven by a per-scene frame counter and by the
 * parameter bytes of the named nodes of each scene's UI layout. */

#include "game/graphics/Objects.h"
#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ENDING_SCENES 11
#define ENDING_STAFF_SCENE 7
#define ENDING_TITLE_SCENE 10
#define ENDING_RECORDS 100
#define ENDING_EDGE_ON 0xBFFFu

/* 255 x (sin(t x 180 / T - 90 degrees) x 0.5 + 0.5): 0 at t = 0, 127 at T / 2. */
int32_t Ending_Ramp(int32_t t, int32_t length);
/* Frame numbers read from nodes at the current rate: unchanged at 60 Hz, x 5/6 at 50 Hz. */
int32_t Ending_ScaleFrames16(uint16_t value);
int32_t Ending_ScaleFramesByte(uint8_t value);
/* The staff roll speed, x 6/5 at 50 Hz. */
int32_t Ending_ScaleSpeed(int32_t speed);
/* A node's movement after t frames at v pixels per 10 frames. */
int32_t Ending_MoveOffset(int32_t velocity, int32_t t);
/* Ramp in over fadeIn, full until fadeOutStart, ramp out until end, then 0. */
int32_t Ending_FadeAlpha(int32_t t, int32_t fadeIn, int32_t fadeOutStart, int32_t end);
/* The slide show on frame t: the picture (1..3, 0 outside the spans) and its visibility. */
int32_t Ending_SlideVisibility(int32_t t, int32_t start, int32_t end, int32_t fadeIn, int32_t fadeOut,
                               int32_t* outPicture);
/* The plane's next yaw: t frames into a plane of the given duration and fade-out length. */
uint16_t Ending_StepYaw(uint16_t yaw, int32_t spin, int32_t t, int32_t duration, int32_t fadeOut);

/* The eight parameter bytes the layout entry gave the node (zeros when none are known). The layout
 * reader does not keep them yet; the reader is replaceable so that it can be supplied. */
typedef void (*EndingParamReader)(const UiNode* node, uint8_t out[8]);
extern EndingParamReader gEndingParamReader;

typedef struct EndingFade {
    int32_t fadeIn, fadeOutStart, end;
} EndingFade;

typedef struct EndingMove {
    int32_t startX, startY, velocityX, velocityY;
} EndingMove;

typedef struct EndingTimeline {
    UiNode* node;
    int32_t frame;
} EndingTimeline;

typedef struct EndingStaffColumn {
    uint8_t colour[3];
    uint8_t layout;
    int32_t firstText, lastText;
    int32_t nextPending;
    int32_t frames;
    UiNode* node;
} EndingStaffColumn;

typedef struct EndingSceneState {
    int32_t frame;
    EndingTimeline timeline[ENDING_RECORDS];
    EndingFade fades[ENDING_RECORDS];
    EndingMove moves[ENDING_RECORDS];
    EndingStaffColumn columns[ENDING_RECORDS];
    /* Picture scenes: the plane's path, fades, sepia span and spin. */
    int32_t planeStart, planeDuration, planeFadeIn, planeFadeOut;
    int32_t sepiaStart, sepiaEnd;
    float planeFrom[2], planeTo[2];
    int32_t spin;
    /* "j_io": the fading nodes' (or the title's) fade lengths. */
    int32_t nodeFadeIn, nodeFadeOut;
    /* The staff roll. */
    int32_t textX[3];
    int32_t fontCode[2];
    int32_t lineHeight20, lineHeight24;
    int32_t slideStart, slideEnd, slideFadeIn, slideFadeOut, scrollSpeed;
    int32_t lastColumn;
    /* The title. */
    int32_t titleAlpha, hintAlpha, titleFrames, titleShown, titleLeaving;
    UiNode* titleParts[4];
    int32_t endFrame;
    int32_t endFlag;
} EndingSceneState;

typedef struct Ending {
    EndingSceneState scene;
    int32_t nextScene;
    int32_t sceneNumber;
    int32_t is60Hz;
    int32_t resultFlag;
    SceneObject planes[2];
    SceneNode* planeModels[2];
    /* The scene picture and the slide show's second and third pictures, 320 x 240 16-bit. */
    struct FrameImage* images[3];
    UiNode* uiRoot;
} Ending;

extern Ending gEnding;
/* Where the title's button hint stands in its cycle; kept between runs. */
extern int32_t gEndingHintStep;
/* The scene set-up's template (the staff roll's first start frame comes from it). */
extern EndingSceneState gEndingSceneTemplate;

/* Node callbacks: event 0 when bound, 1 each frame the node is drawn. */
void Ending_MoveNode(int32_t event, UiNode* node);
void Ending_FadeNode(int32_t event, UiNode* node);
void Ending_SetPlanePath(int32_t event, UiNode* node);
void Ending_SetFades(int32_t event, UiNode* node);
void Ending_SetSceneEnd(int32_t event, UiNode* node);
void Ending_SetSpin(int32_t event, UiNode* node);
void Ending_StaffColumn(int32_t event, UiNode* node);
void Ending_SetStaffLayout(int32_t event, UiNode* node);
void Ending_SetSlideShow(int32_t event, UiNode* node);
void Ending_SetStaffEnd(int32_t event, UiNode* node);
void Ending_SetStaffFades(int32_t event, UiNode* node);
void Ending_Title(int32_t event, UiNode* node);
void Ending_TitleParts(int32_t event, UiNode* node);

/* Binds the callbacks of the scene's kind to the tree's named nodes, after resetting the scene
 * state from the template. */
void Ending_BindScene(Ending* e, int32_t scene, UiNode* root);
/* The planes of a picture scene on the current frame. */
void Ending_StepPlanes(Ending* e);
/* One frame's update without the scene loads: the counter, the timeline and the planes. */
void Ending_StepScene(Ending* e);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define ENDING_NAME "fragment66"
#define ENDING_CONSOLE_BASE 0x82E00000u
#define ENDING_ROM_START 0x3365F0u

/* The overlay's entry: the whole ending; 1 when the chosen player entry's byte 13 is 0, else 0. */
uint32_t Ending_Main(uint32_t argument, void* flag);
extern const FragmentRegistryEntry gEndingFragment;

/* Console addresses in the overlay's data (0 until its data image is lifted): the three geo lists
 * (the scene root, then the two plane models) and the picture set-up display list. */
extern uint32_t gEndingGeoLists[3];
extern uint32_t gEndingPictureSetupList;

/* The scene table: UI layout and picture (entry of asset 8; -1 none) of each scene. */
int32_t Ending_SceneLayout(int32_t scene);
int32_t Ending_ScenePicture(int32_t scene);
/* Loads scene e->nextScene and counts it up. */
void Ending_LoadScene(Ending* e);
/* One running frame: the counter with the scene changes at end frames, the timeline, the planes. */
void Ending_Update(Ending* e);
void Ending_Draw(Ending* e);
/* The staff roll's current slide, 1:1 at (160, 120) in 40 strips, under its black cover. */
void Ending_DrawSlideShow(const Ending* e);
/* Draw callbacks of the two plane models (event 5): the picture in colour with plane 1's alpha, and
 * its sepia version tinted (240, 200, 125) with the smaller of the two alphas. */
int32_t Ending_PlaneColourCallback(int32_t event, SceneNode* node);
int32_t Ending_PlaneSepiaCallback(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
