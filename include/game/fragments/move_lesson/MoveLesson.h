#pragma once

/* The move lesson scene, overlay "fragment57": after the chooser (fragment8) a creature that came
 * from a handheld cartridge relearns a level-up move. The scene plays three animated set pieces,
 * shows the creature appearing with its messages, writes the new move and its PP into the
 * creature's entry on the cartridge and saves the cartridge behind the Cartlink save dialog.
 * Without a request (the debug menu's entry) it is a developers' browser through every species
 * that writes nothing. Game thread only.
 *
 *   1. placement, the request and the records
 *   2. the overlay's data
 *   3. the scene while it runs
 *   4. entry and steps
 *   5. camera, lights, effects and cues
 *   6. the message window, the background and the drawing
 *   7. the per-species tables and the developers' pause
 *   8. tests only */

#include "game/core/GameMath.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement, the request and the records ---------------------------------------------- */

#define MOVE_LESSON_NAME "fragment57"
#define MOVE_LESSON_ROM_START 0x2BB830u
#define MOVE_LESSON_ROM_END 0x2C8410u

/* What the castle hands over (100 bytes); null runs the browser. */
typedef struct MoveLessonRequest {
    uint16_t newMove;
    /* 0..3 the slot replaced; -1 the first free slot. */
    int16_t slot;
    MonRecord monster;
    /* 1..4 the controller port of the creature's cartridge. */
    uint8_t portPlusOne;
    /* 0 the cartridge's party (record kind 0x20, record 0); n the record n - 1 of kind 0x21. */
    uint8_t source;
    /* The creature's index in that record. */
    uint8_t entry;
    uint8_t unused95[5];
} MoveLessonRequest;

/* The message window (48 bytes). Open state: 1 opening or open, -1 closing, 0 hidden, any other
 * value drawn as it stands; grow phase -1 start, 0 growing, 1 full size. */
typedef struct LessonWindow {
    int32_t centreX;
    int32_t centreY;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t open;
    int32_t grow;
    int32_t shown;
    int32_t duration;
    /* 1: the shown frames count and the window closes itself past the duration. */
    int32_t counting;
    float scale;
} LessonWindow;

/* A directional light: its colour with a fourth byte, what the light node keeps, and the angle
 * offsets of its direction. */
typedef struct LessonLight {
    uint8_t colour[4];
    uint8_t node[12];
    int16_t ax;
    int16_t ay;
} LessonLight;

/* The scene's state block (272 bytes), copied from the overlay's initial image at every start of
 * the film. */
typedef struct MoveLessonState {
    int32_t state;
    int32_t nextState;
    int32_t step;
    int32_t frame;
    /* 1, 2, 3 the set pieces, 4 the creature. */
    int32_t cameraMode;
    int32_t paused;
    int32_t lightCursor;
    int32_t selectedLight;
    int32_t effectActive;
    int32_t lightFadeStep;
    int32_t unused40;
    int32_t placementCursor;
    int32_t animRunning;
    int32_t specialAnim;
    int32_t specialTexAnim;
    int32_t backgroundShown;
    int32_t appearPending;
    int32_t chasing;
    int32_t settled;
    int32_t fadeOutCounter;
    /* The slot the write-back uses. */
    int32_t replacedSlot;
    /* -1 reset, 1 the "next" mark fading in, 2 shown (A is taken), 0 hidden. */
    int32_t promptState;
    int32_t unused88;
    float offsetY;
    float moveSpeed;
    float moveSpeed2;
    float searchNull;
    float searchLook;
    Vec3f position;
    Vec3f lookGoal;
    Vec3f anchor;
    Vec3f effectOffset;
    Vec3f eyeGoal;
    Vec3f cameraOffset;
    Vec3f relativeEye;
    Vec3f lookAt;
    float nearZ;
    float farZ;
    LessonLight lights[2];
    uint8_t ambient[4];
    /* Past what the scene reads. */
    uint8_t unused260[12];
} MoveLessonState;

/* A set piece's camera track (68 bytes): six (mode, index) pairs for the eye's and the target's
 * x, y, z in words 1..12 and the field of view's pair in words 15 and 16, each picking a key value:
 * mode 1 the value at the index, any other mode the value at index + frame. */
typedef struct LessonCameraTrack {
    int32_t words[17];
} LessonCameraTrack;

/* ---- 2. The overlay's data -------------------------------------------------------------------- */

/* Filled from the cartridge image when the data images are lifted (zeros until then; tests set
 * their own): the state block's initial image, the message numbers of group 73 and the window's
 * top per message step, the window template, the lights' start and end colours (light 0 R, G, B
 * at the start, at the end, then light 1) and the ambient's (start R, G, B, end R, G, B), and the
 * console address of the scene graph's geo list (0: the scene has no data and the lesson is
 * skipped). */
#define MOVE_LESSON_STEPS 7
extern MoveLessonState gMoveLessonStateImage;
extern int32_t gMoveLessonMessages[MOVE_LESSON_STEPS];
extern int32_t gMoveLessonMessageTops[MOVE_LESSON_STEPS];
extern LessonWindow gMoveLessonWindowTemplate;
extern int32_t gMoveLessonLightColours[12];
extern int32_t gMoveLessonAmbientColours[6];
extern uint32_t gMoveLessonGeoList;

/* The set pieces' camera tracks and key arrays. */
#define MOVE_LESSON_KEYS_1 8
#define MOVE_LESSON_KEYS_2 406
#define MOVE_LESSON_KEYS_3 456
extern LessonCameraTrack gMoveLessonTracks[3];
extern int16_t gMoveLessonKeys1[MOVE_LESSON_KEYS_1];
extern int16_t gMoveLessonKeys2[MOVE_LESSON_KEYS_2];
extern int16_t gMoveLessonKeys3[MOVE_LESSON_KEYS_3];

/* The per-species rows of species 1..278 (entry species - 1): the mask names the values a row sets. */
#define MOVE_LESSON_TUNED_SPECIES 278
enum {
    LESSON_PLACE_OFFSET_Y = 0x01,
    LESSON_PLACE_EFFECT_Y = 0x02,
    LESSON_PLACE_POSITION_Y = 0x04,
    LESSON_PLACE_SEARCH = 0x08,
};
typedef struct LessonPlacementRow {
    uint32_t mask;
    float offsetY;
    float effectOffsetY;
    float positionY;
    float searchNull;
    float searchLook;
} LessonPlacementRow;
enum {
    LESSON_FOLLOW_MOVE_SPEED = 0x01,
    LESSON_FOLLOW_MOVE_SPEED_2 = 0x02,
    LESSON_FOLLOW_SEARCH_NULL = 0x04,
    LESSON_FOLLOW_SEARCH_LOOK = 0x08,
    LESSON_FOLLOW_EFFECT_Y = 0x10,
    LESSON_FOLLOW_POSITION_Y = 0x20,
    LESSON_FOLLOW_OFFSET_Y = 0x40,
    LESSON_FOLLOW_CAMERA_Z = 0x80,
};
typedef struct LessonFollowRow {
    uint32_t mask;
    float moveSpeed;
    float moveSpeed2;
    float searchNull;
    float searchLook;
    float effectOffsetY;
    float positionY;
    float offsetY;
    float cameraOffsetZ;
} LessonFollowRow;
extern LessonPlacementRow gMoveLessonPlacement[MOVE_LESSON_TUNED_SPECIES];
extern LessonFollowRow gMoveLessonFollow[MOVE_LESSON_TUNED_SPECIES];

/* ---- 3. The scene while it runs --------------------------------------------------------------- */

/* Model-archive entries: the set pieces, the flash, one more made and not shown. */
#define MOVE_LESSON_SET_PIECES 3
#define MOVE_LESSON_FLASH_MODEL 217
#define MOVE_LESSON_SPARE_MODEL 219
#define MOVE_LESSON_FLASHES 99

typedef struct MoveLessonScene {
    /* The castle's, or the browser's own. */
    MoveLessonRequest* request;
    MoveLessonRequest standaloneRequest;
    int32_t standalone;
    /* -1 without a valid port. */
    int32_t port;
    /* Half a second of frames. */
    int32_t halfSecond;
    MoveLessonState s;
    LessonWindow window;
    SceneNode* root;
    SceneCamera* camera;
    SceneObject monster;
    SceneObject effect;
    SceneObject setPieces[MOVE_LESSON_SET_PIECES];
    SceneNode* setPieceModels[MOVE_LESSON_SET_PIECES];
    SceneNode* flashModel;
    SceneNode* spareModel;
    /* The effect group, the flash group and a third. */
    SceneNode groups[3];
    MgFxPool flashes;
    ModelLoader* loader;
    /* 1 once a reload made the scene's own buffers and loader. */
    int32_t reloadRegion;
    /* Archive 0 of the ROM table: the species' entries. */
    AssetArchive* speciesArchive;
    int32_t species;
    int32_t oldMove;
    int32_t newMove;
    int32_t hue;
    int32_t shiny;
    int32_t musicTimer;
    int32_t idle;
    uint16_t orbitYaw;
    uint16_t orbitPitch;
    CartlinkSaveBoxState box;
    /* 1 once the write-back wrote nothing: the save dialog is skipped. */
    int32_t writeFailed;
    /* The camera's ease angle of the creature's part. */
    uint16_t ease;
    /* The eye, target and field of view of the last track frame, for the readout. */
    Vec3f trackEye;
    Vec3f trackTarget;
    float trackFov;
    /* The "next" mark's counter 0..29 and alpha; the background's frame counter; the pause
     * menu's blink counter 0..20. */
    int32_t markCounter;
    int32_t markAlpha;
    int32_t backgroundFrame;
    int32_t blink;
} MoveLessonScene;

extern MoveLessonScene gMoveLesson;

/* ---- 4. Entry and steps ----------------------------------------------------------------------- */

/* The entry: the argument is not read; 0. */
uint32_t MoveLesson_Main(uint32_t argument, void* request);
extern const FragmentRegistryEntry gMoveLessonFragment;
/* 1 when the overlay's data is there to play the scene with. */
int32_t MoveLesson_HasData(void);
void MoveLesson_Setup(void);
/* The model request of the creature with the last request's colour, then the colour, the old move
 * and the slot the write-back uses, and the new move. */
void MoveLesson_RequestModel(void);
/* Message step 0..6 (7 only times five frames). */
void MoveLesson_ShowMessage(int32_t step);
/* The step's message number; 0 outside 0..6. */
int32_t MoveLesson_MessageId(int32_t step);
/* One state's frame; the next state. */
int32_t MoveLesson_Step(int32_t state);
void MoveLesson_Draw(void);
void MoveLesson_LoadMonster(void);
void MoveLesson_StepAppear(void);
void MoveLesson_StepShown(void);
/* The new move and its PP into the creature's entry on the cartridge: 1 when written, 0 when
 * nothing was (the record could not be read, or there is no slot or entry to write). */
int32_t MoveLesson_WriteBack(int32_t port);

/* ---- 5. Camera, lights, effects and cues ------------------------------------------------------ */

/* Node callbacks of the geo list (event 2 before drawing). */
int32_t MoveLesson_CameraCallback(int32_t event, SceneNode* node);
int32_t MoveLesson_Light0Callback(int32_t event, SceneNode* node);
int32_t MoveLesson_Light1Callback(int32_t event, SceneNode* node);
int32_t MoveLesson_AmbientCallback(int32_t event, SceneNode* node);
extern CodeAddressEntry gMoveLessonCodeAddresses[4];
/* 0 resets the flash at the anchor; 1 or 2 fade and grow it. Both place it at the anchor. */
void MoveLesson_UpdateEffect(int32_t mode);
void MoveLesson_SpawnSparkles(void);
/* One step of the lights' fade toward their end colours. */
void MoveLesson_FadeLights(int32_t steps);
void MoveLesson_PlayFrameCues(void);
/* The set piece's track value of the (mode, index) pair at word 1, 3, .. 15 for the frame. */
float MoveLesson_TrackValue(int32_t piece, int32_t word, int32_t frame);

/* ---- 6. The message window, the background and the drawing ------------------------------------ */

void MoveLesson_DrawMessage(void);
void MoveLesson_DrawWindow(void);
void MoveLesson_DrawNextMark(void);
void MoveLesson_DrawBackground(void);

/* ---- 7. The per-species tables and the developers' pause -------------------------------------- */

void MoveLesson_SetPlacement(int32_t species);
void MoveLesson_SetFollowTuning(int32_t species);
void MoveLesson_EditTuning(void);
void MoveLesson_DrawPauseMenu(void);
void MoveLesson_DrawCameraReadout(void);

/* ---- 8. Tests only ---------------------------------------------------------------------------- */

/* The scene and the data back to zeros. */
void MoveLesson_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(MoveLessonRequest) == 100 && offsetof(MoveLessonRequest, monster) == 4 &&
                  offsetof(MoveLessonRequest, portPlusOne) == 92,
              "the lesson request");
static_assert(sizeof(LessonWindow) == 48, "the lesson window");
static_assert(sizeof(LessonLight) == 20, "a lesson light");
static_assert(sizeof(LessonCameraTrack) == 68, "a camera track");
static_assert(sizeof(MoveLessonState) == 272 && offsetof(MoveLessonState, offsetY) == 92 &&
                  offsetof(MoveLessonState, lookGoal) == 124 && offsetof(MoveLessonState, nearZ) == 208 &&
                  offsetof(MoveLessonState, lights) == 216,
              "the lesson's state block");
#endif
