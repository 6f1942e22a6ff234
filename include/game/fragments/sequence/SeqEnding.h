#pragma once

/* The ending parade (sequence mode 2): cut after cut on one stage, each a group of monsters that
 * walk, run, spin or fly through the picture while their species names light up. A small script
 * drives it: every cut names two groups of four callbacks, one run before the frame counter
 * advances and one after; they set up the cut's monsters, move them, choose camera presets and end
 * the parade. It takes no input. */

#include "game/core/GameMath.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEQ_ENDING_CUTS 42
#define SEQ_ENDING_SLOTS 14
#define SEQ_ENDING_ACTORS 10
#define SEQ_ENDING_PATH_POINTS 21

/* Image offsets of the raw (big-endian, read from the segment image) tables. */
#define SEQ_ENDING_CUT_TABLE 0x13210u
#define SEQ_ENDING_CUT_ROW_BYTES 34u
#define SEQ_ENDING_SCRIPT_A 0x12F84u
#define SEQ_ENDING_SCRIPT_A_BYTES 500u
#define SEQ_ENDING_SCRIPT_B 0x130A8u
#define SEQ_ENDING_SCRIPT_B_BYTES 208u
#define SEQ_ENDING_LABEL_TABLE 0x16EB8u
#define SEQ_ENDING_LABEL_ROWS 258

#define SEQ_ENDING_PLACEMENT_ROWS 39
#define SEQ_ENDING_PARADE 26

typedef void (*SeqCallback)(void);

/* A cut's placements of its fourteen slots. */
typedef struct SeqPlacementRow {
    Vec3f positions[SEQ_ENDING_SLOTS];
    Vec3s angles[SEQ_ENDING_SLOTS];
    float heights[SEQ_ENDING_SLOTS];
} SeqPlacementRow;

typedef struct SeqParadePlacement {
    Vec3f position;
    uint8_t kind;
    uint8_t unused[3];
} SeqParadePlacement;

typedef struct SeqParadeDirection {
    uint16_t unused;
    uint16_t angle;
} SeqParadeDirection;

typedef struct SeqActor {
    ModelLoader* loader;
    SceneObject node;
    Vec3f position;
    Vec3s angles;
    float heightOffset;
    uint16_t counter;
    uint8_t active;
    uint8_t kind;
} SeqActor;

typedef struct SeqPath {
    int16_t framesPerSegment;
    int16_t segment;
    int16_t points;
    float t;
} SeqPath;

typedef struct SeqLabel {
    uint8_t state;
    uint8_t step;
    float spread;
    float l1[4], l2[3], l3[4], l4[3];
} SeqLabel;

typedef struct SeqEnding {
    int16_t cut;
    int16_t position;
    int16_t frame;
    uint8_t running;
    SeqCallback a[4];
    SeqCallback b[4];
    /* The runner's position in the array being run; callbacks may move it. */
    int32_t runner;
    SeqCallback* runningArray;
    SceneNode* root;
    SceneCamera* camera;
    Vec3f eye, target;
    int16_t pitch, yaw, distance;
    uint8_t closingImage;
    int16_t closingX, closingY, closingEndX;
} SeqEnding;

/* The overlay's typed data. */
extern uint16_t gSeqEndingOrder[SEQ_ENDING_CUTS];
extern uint16_t gSeqEndingDurations[SEQ_ENDING_CUTS];
extern uint32_t gSeqEndingNoOp;
extern uint8_t gSeqEndingLights[41][18];
extern int16_t gSeqLabelAnchors[6][3];
extern float gSeqLabelKeys1[3][4], gSeqLabelKeys2[3][3], gSeqLabelKeys3[5][4], gSeqLabelKeys4[4][3];
extern Vec3f gSeqPaths[2][SEQ_ENDING_PATH_POINTS];
extern SeqPlacementRow gSeqPlacements[SEQ_ENDING_PLACEMENT_ROWS];
extern uint16_t gSeqParadeList[28];
extern SeqParadePlacement gSeqParadePlacements[SEQ_ENDING_PARADE];
extern SeqParadeDirection gSeqParadeDirections[16];
/* Handed to every model request of the parade. */
extern uint32_t gSeqParadeColour;

/* Working state. */
extern SeqEnding gSeqEnding;
extern SeqActor gSeqActors[SEQ_ENDING_ACTORS];
extern SeqPath gSeqPathStates[2];
extern SeqLabel gSeqLabels[SEQ_ENDING_SLOTS];
/* The three props carrying the props' model. */
extern SceneObject gSeqProps[3];
extern SceneNode* gSeqPropsModel;
/* Slots (or parade entries) handed out so far in the cut. */
extern uint8_t gSeqNextSlot;

/* ---- The parade --------------------------------------------------------------------------------- */

/* Entry n (0..16) of the cut's row, 0 outside the table. */
uint16_t SeqEnding_CutEntry(int32_t cut, int32_t n);
void SeqEnding_LoadGroupA(int32_t row);
void SeqEnding_LoadGroupB(int32_t row);
/* Runs the four callbacks from position 0, as far as the callbacks let the position go. */
void SeqEnding_RunArray(SeqCallback* array);
/* Makes the callback being run the no-op for the rest of its cut. */
void SeqEnding_ReplaceSelf(void);
void SeqEnding_StepCut(void);
void SeqEnding_Finish(void);
/* Camera preset n (1..14). */
void SeqEnding_Preset(int32_t n);
/* The closing image in cuts 36 to 38 while its flag is set. */
void SeqEnding_DrawClosingImage(void);
/* The script's drawers: the closing image, and the closing image then the labels. */
void SeqEnding_ClosingImageCallback(void);
void SeqEnding_ClosingAndLabelsCallback(void);
void SeqEnding_Empty(void);
extern const CodeAddressEntry gSeqEndingCodeAddresses[];
extern const uint32_t gSeqEndingCodeAddressCount;
int32_t SeqEnding_Light1(int32_t event, SceneNode* node);
int32_t SeqEnding_Light2(int32_t event, SceneNode* node);
int32_t SeqEnding_Ambient(int32_t event, SceneNode* node);

/* ---- Actors and paths --------------------------------------------------------------------------- */

void SeqActor_UpdateMatrix(SeqActor* actor);
void SeqActor_Place(SeqActor* actor, int32_t slot);
void SeqActor_PlaceParade(SeqActor* actor, int32_t entry);
void SeqActor_FillSlots(int32_t n);
void SeqActor_FillParade(int32_t n);
/* The cuts' set-up and movement callbacks by the addresses the script names them by. */
extern const CodeAddressEntry gSeqActorCodeAddresses[];
extern const uint32_t gSeqActorCodeAddressCount;
/* One parade frame's drawing. */
void SeqEnding_Draw(void);
void SeqPath_Reset(void);
void SeqPath_Step(Vec3f* position, int32_t path);

/* ---- Name labels -------------------------------------------------------------------------------- */

void SeqLabels_Reset(void);
void SeqLabels_Step(void);
void SeqLabels_Draw(void);

#ifdef __cplusplus
}
#endif
