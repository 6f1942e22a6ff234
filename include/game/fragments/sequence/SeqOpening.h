#pragma once

/* The opening (sequence mode 0): eight scenes, each a panel on a scrolling background in which one
 * creature model loops its idle animation and then plays its scene animation, opened and closed by
 * a box or curtain wipe. It ends after the last scene or at once on A, B or Start; while controller
 * 1 is not a standard controller a ticker runs along the bottom. */

#include "game/core/GameMath.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEQ_OPENING_SCENES 8
#define SEQ_OPENING_STEP_BYTES 20
#define SEQ_OPENING_PANEL_BYTES 14
#define SEQ_OPENING_VIEW_BYTES 8

/* Image offsets of the opening's data. */
#define SEQ_OPENING_GEO_LAYOUT 0x11DB0u
#define SEQ_OPENING_BACKGROUND_LIST 0x11F70u

/* Columns of a scene's step row (big-endian). */
enum {
    SEQ_STEP_SPECIES = 0,     /* u16 */
    SEQ_STEP_EFFECT_SET = 4,  /* u32 */
    SEQ_STEP_TEX_ANIM = 8,
    SEQ_STEP_ANIM = 9,
    SEQ_STEP_SWITCH_COUNT = 10,
    SEQ_STEP_SWITCH_FRAME = 11,
    SEQ_STEP_END_COUNT = 12,
    SEQ_STEP_WIPE_STYLE = 13,
    SEQ_STEP_WIPE_START = 14,
    SEQ_STEP_WIPE_OPENED = 15,
    SEQ_STEP_WIPE_CLOSE = 16,
    SEQ_STEP_WIPE_CLOSED = 17,
};

/* Panel row (seven big-endian i16) and view row (four). */
enum { SEQ_PANEL_SPLIT, SEQ_PANEL_WIDTH, SEQ_PANEL_HEIGHT, SEQ_PANEL_X, SEQ_PANEL_Y, SEQ_PANEL_EDGE1, SEQ_PANEL_EDGE2 };
enum { SEQ_VIEW_X, SEQ_VIEW_Y, SEQ_VIEW_WIDTH, SEQ_VIEW_HEIGHT };

enum { SEQ_WIPE_BOX = 0, SEQ_WIPE_HORIZONTAL = 1, SEQ_WIPE_VERTICAL = 2, SEQ_WIPE_NONE = 3 };
enum {
    SEQ_WIPE_HIDDEN = 0,
    SEQ_WIPE_START_OPENING = 1,
    SEQ_WIPE_OPENING = 2,
    SEQ_WIPE_OPEN = 3,
    SEQ_WIPE_START_CLOSING = 4,
    SEQ_WIPE_CLOSING = 5,
    SEQ_WIPE_CLOSED = 6,
};

typedef struct SeqOpeningCamera {
    float target[3];
    int16_t pitch, yaw;
    float distance;
    float modelHeight;
    int16_t modelYaw;
    int16_t unused;
} SeqOpeningCamera;

typedef struct SeqOpeningBackground {
    uint8_t combiner[4];
    uint8_t level;
    uint8_t prim[4];
    uint8_t env[4];
    int8_t speeds[4];
    uint8_t shifts[4];
    uint8_t unused[3];
    float repeatsAcross;
    float repeatsDown;
    ImageRecord** images; /* tile 0, tile 1 */
} SeqOpeningBackground;

/* The overlay's data: the raw (big-endian) step, panel and view tables, the typed camera and
 * background tables, the model colour and the ticker's start. */
extern uint8_t gSeqOpeningSteps[SEQ_OPENING_SCENES][SEQ_OPENING_STEP_BYTES];
extern uint8_t gSeqOpeningPanels[SEQ_OPENING_SCENES][SEQ_OPENING_PANEL_BYTES];
extern uint8_t gSeqOpeningViews[SEQ_OPENING_SCENES][SEQ_OPENING_VIEW_BYTES];
extern SeqOpeningCamera gSeqOpeningCameras[SEQ_OPENING_SCENES];
extern SeqOpeningBackground gSeqOpeningBackgrounds[SEQ_OPENING_SCENES];
extern uint32_t gSeqOpeningColour;
extern int32_t gSeqOpeningTickerStart;

typedef struct SeqOpening {
    uint16_t scene;
    uint16_t step;
    int32_t counter;
    uint8_t delay;
    uint8_t running;
    uint8_t skipped;
    uint8_t wipeStyle;
    uint8_t wipeState;
    float radius;
    int16_t boxPitch, boxYaw;
    float edgeA, edgeB; /* left / top and right / bottom curtain */
    float box[4];       /* x, y, width, height */
    int16_t panel[7];
    int16_t view[4];
    uint16_t cameraPitch, cameraYaw;
    uint8_t scroll[4];
    int32_t tickerX;
    SceneNode* root;
    SceneCamera* camera;
    SceneObject object;
    ModelLoader* loader;
    uint8_t switched;
    const SeqOpeningBackground* background;
} SeqOpening;

extern SeqOpening gSeqOpening;

/* The two lights' callbacks (console addresses 0x82900BA0 and 0x82900BD0). */
int32_t SeqOpening_LightA(int32_t event, SceneNode* node);
int32_t SeqOpening_LightB(int32_t event, SceneNode* node);
extern const CodeAddressEntry gSeqOpeningCodeAddresses[];
extern const uint32_t gSeqOpeningCodeAddressCount;

/* Pieces of the run. */
void SeqOpening_SetCamera(SeqOpening* o, int32_t scene);
void SeqOpening_LoadModel(SeqOpening* o, int32_t scene);
void SeqOpening_StepScene(SeqOpening* o);
void SeqOpening_StepWipe(SeqOpening* o);
void SeqOpening_Draw(SeqOpening* o);

#ifdef __cplusplus
}
#endif
