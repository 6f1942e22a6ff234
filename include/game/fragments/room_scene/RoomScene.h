#pragma once

/* The room scene (overlay "fragment13"): the player's room of a second-generation handheld game in
 * a Cartlink, its eight decoration spots furnished from the cartridge's save, which the player can
 * refurnish and have written back. Game threads only. */

#include "game/core/Fragments.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROOM_SCENE_NAME "fragment13"
#define ROOM_SCENE_ROM_START 0xEE080u
#define ROOM_SPOTS 8
#define ROOM_OWNED_CAPACITY 128
/* Ownership flags that mean the row is always owned. */
#define ROOM_ALWAYS_OWNED_A 676
#define ROOM_ALWAYS_OWNED_B 687

enum {
    ROOM_MODE_FREE_LOOK = 0,
    ROOM_MODE_SPOT_CHOICE = 1,
    ROOM_MODE_GRID = 2,
    ROOM_MODE_QUESTION = 3,
    ROOM_MODE_DONE = 4,
};

/* One decoration a spot can hold. */
typedef struct RoomItem {
    int16_t model;
    uint16_t icon;
    int16_t iconPalette;
    int16_t name;
    /* Event flag of the save that says the player owns it. */
    uint16_t ownershipFlag;
    /* As the save stores it (one byte is written back). */
    int16_t decorationId;
} RoomItem;

typedef struct RoomSpot {
    float position[3];
    float markerPosition[3];
    float markerScale;
    float eye[3];
    float target[3];
    uint8_t unused52[4];
    const RoomItem* items;
    /* The decoration id the save gets when the spot is left empty. */
    int16_t emptyValue;
    uint16_t count;
    uint8_t unused68[4];
} RoomSpot;

typedef struct RoomFreeCamera {
    float baseEye[3];
    float baseTarget[3];
    float maxX;
    float minX;
    float maxZ;
    float minZ;
    float panSpeed;
} RoomFreeCamera;

typedef struct RoomTransform {
    float position[3];
    int16_t rotation[3];
    float scale[3];
} RoomTransform;

/* The overlay's data image as far as the room's set-up, frame loop and controls read it. */
typedef struct RoomData {
    RoomSpot spots[ROOM_SPOTS];
    /* Per spot, the save's decoration slot 0..7 it shows and writes. */
    uint8_t saveSlots[ROOM_SPOTS];
    RoomFreeCamera camera;
    /* Scene asset ids ended by one with bit 15 set. */
    const int16_t* assetList;
    /* The seven words just before the geo command list, filled at set-up. */
    uint32_t* geoParameters;
    /* Console address of the geo command list. */
    uint32_t geoList;
    RoomTransform objectTransform;
    /* Non-zero: the clock runs at its own pace; else a day passes in 28.8 seconds. */
    int32_t clockRateFlag;
} RoomData;

/* The light of a frame; the clock's light keys fill it. */
typedef struct RoomLightSet {
    uint8_t firstColor[3];
    uint8_t unused3;
    float firstVector[3];
    uint8_t secondColor[3];
    uint8_t unused19;
    float secondVector[3];
    uint8_t ambient[3];
    uint8_t layoutColors[4][3];
    uint8_t lamp;
} RoomLightSet;

/* The save question. */
typedef struct RoomQuestionBox {
    int16_t x, y, width, height;
    uint32_t questionText;
    uint32_t yesText;
    uint32_t noText;
    uint32_t markerOn;
    uint32_t markerOff;
    float timer;
    /* -1 none, 0 yes, 1 no, 2 cancelled. */
    int8_t answer;
    /* 0 closed, 1 opening, 2 asking, 3 closing, 4 finished. */
    uint8_t state;
} RoomQuestionBox;

typedef struct RoomState {
    float frameAccumulator;
    uint16_t weekday;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    RoomLightSet light;
    /* Per spot in turn, the rows of its decoration list the save owns, each run ended by -1. */
    int16_t owned[ROOM_OWNED_CAPACITY];
    int16_t ownedCount[ROOM_SPOTS];
    int16_t ownedStart[ROOM_SPOTS];
    float eye[3];
    float target[3];
    int32_t port;
    /* Position within the spot's owned run of the decoration placed now; -1 empty. */
    int32_t placed[ROOM_SPOTS];
    int32_t entryPlaced[ROOM_SPOTS];
    int32_t cursor;
    int32_t shownCursor;
    int32_t spot;
    int32_t previousSpot;
    int32_t mode;
    int32_t previousMode;
    int32_t panelMode;
    int32_t gridEntryValue;
    int32_t variant;
    float panX;
    float panZ;
    float spotTimer;
    float panelTimer;
    float cursorTimer;
    int32_t drift;
    int32_t writePending;
    uint32_t sceneHandle;
    char playerName[16];
    RoomQuestionBox question;
    CartlinkSaveBoxState saveBox;
} RoomState;

extern RoomData gRoomData;
extern RoomState gRoomState;
extern UiDirtyRectList* gRoomDirtyRects;
extern const FragmentRegistryEntry gRoomSceneFragment;

uint32_t Room_Main(uint32_t port, void* pointer);
void Room_LoadImages(void);
void Room_SetUp(int32_t port);
void Room_RunLoop(void);
int32_t Room_StepPhase(int32_t phase);
void Room_InitState(RoomState* state, int32_t port, void* sceneRoot);
int32_t Room_FindNearestSpot(float x, float z);
int32_t Room_IsDone(const RoomState* state);

/* The room's clock, light, objects and drawing. */
void Room_AdvanceClock(RoomState* state, float rate);
void Room_ApplyLightBytes(RoomState* state);
void Room_PickLight(RoomLightSet* out, const RoomState* state);
void Room_QuestionInit(RoomQuestionBox* box);
void Room_CreateObjects(void);
void Room_AddObjectsToScene(void);
void Room_SyncObjects(RoomState* state);
void Room_SpinHighlight(void);
/* This frame's screen regions; changed redraws the bars whatever they show. */
void Room_AddScreenRects(RoomState* state, UiDirtyRectList* list, int32_t changed);
/* The bottom panel's slide and the question box's steps. */
void Room_UpdatePanels(RoomState* state);
void Room_Draw(RoomState* state, UiDirtyRectList* list);

/* The controls, steered by controller 1. */
void Room_Update(RoomState* state, UiDirtyRectList* list);
void Room_UpdateFreeLook(RoomState* state);
void Room_UpdateSpotChoice(RoomState* state);
void Room_UpdateSpotCamera(RoomState* state);
void Room_UpdateGrid(RoomState* state);
void Room_UpdateQuestion(RoomState* state);
/* The furnishing into the save image; the cartridge is written later by the save box. */
void Room_WriteDecorations(RoomState* state);
int32_t Room_IsChanged(const RoomState* state);

void Room_ResetForTests(void);

#ifdef __cplusplus
}
static_assert(sizeof(RoomItem) == 12 && offsetof(RoomItem, decorationId) == 10, "RoomItem");
static_assert(sizeof(RoomSpot) == 72 && offsetof(RoomSpot, items) == 56 && offsetof(RoomSpot, emptyValue) == 64 &&
                  offsetof(RoomSpot, count) == 66,
              "RoomSpot");
static_assert(sizeof(RoomLightSet) == 48 && offsetof(RoomLightSet, lamp) == 47, "RoomLightSet");
static_assert(sizeof(RoomQuestionBox) == 36, "RoomQuestionBox");
static_assert(offsetof(RoomState, light) == 12 && offsetof(RoomState, owned) == 60 &&
                  offsetof(RoomState, port) == 372 && offsetof(RoomState, playerName) == 508 &&
                  offsetof(RoomState, question) == 524 && offsetof(RoomState, saveBox) == 560,
              "RoomState");
#endif
