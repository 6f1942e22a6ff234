#pragma once

/* Creatures shown as 3D models in small windows. A model view renders one object into its own
 * 16-bit frame buffer with a depth buffer, from a camera tree built by a geometry list; the screen
 * then draws the frame buffer as an image. A portrait set renders a row of creature portraits, each
 * into its own frame buffer, one after the other through one shared model loader. Both place the
 * model by the species display table and colour it by the creature's colour variation. */

#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/core/RenderTargets.h"

#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameRecords.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModelView ModelView;
typedef struct PortraitEntry PortraitEntry;

/* Draws the background at the cursor; the second argument is 0. */
typedef void (*ModelViewDrawCallback)(ModelView* view, int32_t zero, DisplayCommand** cursor);
typedef void (*PortraitDrawCallback)(PortraitEntry* entry);

/* View flags. */
enum {
    MODEL_VIEW_C_BUTTONS = 0x01,
    MODEL_VIEW_MANUAL = 0x02,
    MODEL_VIEW_SPIN = 0x04,
};

/* View and request state bits. */
enum {
    MODEL_VIEW_CREATURE = 0x01,
    MODEL_VIEW_PENDING = 0x02,
};

#define MODEL_VIEW_HOLD_FRAMES 120
#define MODEL_VIEW_MANUAL_STEP 0x400
#define MODEL_VIEW_SPIN_STEP 16
#define MODEL_VIEW_SPIN_TOP 256

/* 80 bytes, from the bottom of the game heap. */
struct ModelView {
    uint8_t viewFlags;
    /* Bit 0: requests wait for the model and attach it at once. */
    uint8_t waitFlag;
    uint16_t clearColour;
    uint16_t width;
    uint16_t height;
    ModelViewDrawCallback drawCallback;
    int16_t spinDelay;
    int16_t spinSpeed;
    float scale;
    ModelLoader* loader;
    SceneNode* cameraTree;
    SceneObject* object;
    FrameImage* colourImage;
    FrameImage* depthImage;
    uint16_t state;
    /* The MonRecord pointer (creature mode) or the species number. */
    uint64_t request;
};

/* 48 bytes. */
struct PortraitEntry {
    /* Bit 0 pending, bit 1 creature record (else species). */
    uint16_t state;
    int16_t yaw;
    uint16_t clearColour;
    uint8_t frame;
    Vec3f position;
    float scale;
    FrameImage* image;
    uint64_t creature;
    PortraitDrawCallback drawCallback;
};

/* Set flags. */
enum {
    PORTRAIT_LOADING = 0x001,
    PORTRAIT_HUE_ON_IMAGE = 0x002,
    PORTRAIT_NO_HUE = 0x004,
    PORTRAIT_ALTERNATE = 0x100,
};

/* 48 bytes, from the bottom of the game heap. */
typedef struct PortraitSet {
    uint16_t flags;
    uint16_t size;
    uint16_t current;
    int16_t settle;
    ModelLoader* loader;
    PortraitEntry* entries;
    FrameImage* depthImage;
    SceneNode* cameraTree;
    SceneObject* object;
} PortraitSet;

/* 16 bytes. */
typedef struct ModelViewRequest {
    uint16_t state;
    uint64_t creature;
} ModelViewRequest;

/* ---- Model views ------------------------------------------------------------------------------ */

ModelView* ModelView_Create(ModelLoader* loader, int32_t width, int32_t height);
/* The camera tree of the model-view list into the record's camera-tree and object fields. */
void ModelView_BuildCamera(ModelView* record, int32_t x, int32_t y, int32_t width, int32_t height);
/* The object node's callback in the model-view list: at event 0 it remembers the node. */
int32_t ModelView_CaptureObject(int32_t event, SceneNode* node);
/* A view in the caller's record with no images of its own, neither turned nor spinning, its camera
 * tree built by the model-view list in the caller's buffer (an arena over it). The tree's camera,
 * or null when the list builds no tree or no camera. */
SceneCamera* ModelView_InitInBuffer(ModelView* view, ModelLoader* loader, void* buffer, uint32_t size, int32_t width,
                                    int32_t height);
int32_t ModelView_SetClearColor(ModelView* view, uint16_t colour);
int32_t ModelView_SetDrawCallback(ModelView* view, ModelViewDrawCallback callback);
/* 1 or the request's result; 0 while a load is pending. */
int32_t ModelView_ShowCreatureEx(ModelView* view, int32_t creatureMode, uint64_t creature, int32_t request);
/* The same request without waiting for the loader: 1 while the request is outstanding. */
int32_t ModelView_RequestCreature(ModelView* view, int32_t creatureMode, uint64_t creature, int32_t request);
int32_t ModelView_ShowCreature(ModelView* view, const MonRecord* record);
int32_t ModelView_ShowSpecies(ModelView* view, int32_t species);
void ModelView_SetSpecies(ModelView* view, int32_t species);
/* The current model's id once the load was answered and attached; 0 while pending. */
int32_t ModelView_PollLoad(ModelView* view);
int32_t ModelView_CopyFrom(ModelView* view, const ModelView* other);
SceneObject* ModelView_AttachLoaded(ModelView* view);
void ModelView_Update(ModelView* view);
void ModelView_Spin(ModelView* view);
/* Turns the angles by the first controller's held buttons (C buttons or d-pad); true when any is
 * held. */
bool ModelView_RotateByPad(int32_t cButtons, Vec3s* angles);
void ModelView_DrawBackground(ModelView* view);
/* The colour image's pixels. */
void* ModelView_Draw(ModelView* view);
void ModelView_Tune(ModelView* view);
void ModelView_SetTuneMode(int32_t mode);
int32_t ModelView_GetTuneMode(void);

void ModelViewRequest_Clear(ModelViewRequest* request);
int32_t ModelViewRequest_Set(ModelViewRequest* request, int32_t creatureMode, uint64_t creature, int32_t* species,
                             int32_t* colour);
void ModelViewRequest_Done(ModelViewRequest* request);

/* ---- Portrait sets ---------------------------------------------------------------------------- */

PortraitSet* PortraitSet_Create(ModelLoader* loader, int32_t n, int32_t width, int32_t height);
void PortraitSet_BuildCamera(PortraitSet* record, int32_t width, int32_t height);
int32_t PortraitSet_CaptureObject(int32_t event, SceneNode* node);
int32_t PortraitSet_SetEntry(PortraitSet* set, int32_t n, int32_t creatureMode, uint64_t creature);
int32_t PortraitSet_SetSpecies(PortraitSet* set, int32_t n, int32_t species);
int32_t PortraitSet_SetCreature(PortraitSet* set, int32_t n, const MonRecord* record);
int32_t PortraitSet_SetFromTable(PortraitSet* set, int32_t n, const void* block, int32_t species);
int32_t PortraitSet_SetYaw(PortraitSet* set, int32_t n, int16_t yaw);
int32_t PortraitSet_SetFrame(PortraitSet* set, int32_t n, uint8_t frame);
int32_t PortraitSet_SetPosition(PortraitSet* set, int32_t n, const Vec3f* position);
int32_t PortraitSet_SetScale(PortraitSet* set, int32_t n, float scale);
int32_t PortraitSet_SetClearColor(PortraitSet* set, int32_t n, uint16_t colour);
int32_t PortraitSet_SetDrawCallback(PortraitSet* set, int32_t n, PortraitDrawCallback callback);
/* The index of the portrait just finished, else -1. */
int32_t PortraitSet_Update(PortraitSet* set, int32_t wait);
void PortraitSet_Render(PortraitSet* set, int32_t n);
void* PortraitSet_GetImage(const PortraitSet* set, int32_t n);
bool PortraitSet_IsIdle(const PortraitSet* set);
/* 255: none. */
void PortraitSet_OverridePattern(int32_t value);

/* ---- Resident data: filled from the cartridge image when the data images are lifted ---------- */

/* Console addresses of the geometry lists; 0 builds no tree. */
extern uint32_t gModelViewGeoList;
extern uint32_t gPortraitGeoList;
/* Frames a rendered portrait settles before it counts as finished. */
extern int16_t gPortraitSettleFrames;

/* Tests only: no tuning mode, no override, nothing captured. */
void ModelView_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(ModelView) == 80, "a model view");
static_assert(sizeof(PortraitEntry) == 48 && sizeof(PortraitSet) == 48, "a portrait set");
static_assert(sizeof(ModelViewRequest) == 16, "a model view request");
#endif
