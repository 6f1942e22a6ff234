#pragma once

/* The room scene (overlay "fragment13"): the player's room of a second-generation handheld game in
 * a Cartlink, its eight decoration spots furnished from the cartridge's save, which the player can
 * refurnish and have written back. Game threads only. */

#include "game/core/Fragments.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/core/SceneAssets.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ROOM_SCENE_NAME "fragment13"
#define ROOM_SCENE_ROM_START 0xEE080u
#define ROOM_SPOTS 8
#define ROOM_OWNED_CAPACITY 128
#define ROOM_LIGHT_KEYS 5
#define ROOM_VARIANT_MODELS 13
#define ROOM_LAMP_BYTES 4
/* The layout callbacks the room's layout names by console address. */
#define ROOM_CALLBACKS 13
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

/* Five of these in a row give the day's light: the set is shown steadily for fromHour <= h < toHour
 * and blends into the next key's set up to its fromHour. The day starts at 22:00: hours 22 and 23
 * count as -2 and -1. */
typedef struct RoomLightKey {
    RoomLightSet set;
    int32_t fromHour;
    int32_t toHour;
} RoomLightKey;

/* A light record of the room's layout: a colour and the second copy of it the display list reads. */
typedef struct RoomLayoutLight {
    uint8_t color[3];
    uint8_t unused3;
    uint8_t secondColor[3];
    uint8_t unused7;
} RoomLayoutLight;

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
    RoomLightKey lightKeys[ROOM_LIGHT_KEYS];
    /* The layout's two light records that take the layout colours 1..4; null until lifted. */
    RoomLayoutLight* layoutLights;
    /* The layout's four lamp bytes; null until lifted. */
    uint8_t* lampBytes;
    /* Of the highlight's turn, in 16-bit angle units a frame times 48. */
    float spinSpeed;
    /* Scene asset ids of the variant node's models. */
    uint16_t variantModels[ROOM_VARIANT_MODELS];
    /* Panel colours, r, g, b. */
    uint8_t nameBoxColor[3];
    uint8_t gridColor[3];
    uint8_t arrowColor[3];
    uint8_t gridArrowColor[3];
    uint8_t questionColor[3];
    /* The pulsing arrows' smallest texture scale. */
    float arrowMinScale;
    /* The strip's right arrow growth on the last spot: moving forward, else. */
    float arrowEndGrowth[2];
} RoomData;

/* The room's decoration objects: object i shows spot i; the highlight node is the layout's node
 * that shows the spot being edited at night, null until its callback has run. */
typedef struct RoomObjects {
    SceneObject objects[ROOM_SPOTS];
    SceneObject* highlight;
    int16_t highlightAngle;
} RoomObjects;

/* The images the room keeps for its frame, in the order it loads them. */
enum {
    ROOM_IMAGE_WINDOW,
    ROOM_IMAGE_PANEL,
    ROOM_IMAGE_A_BUTTON,
    ROOM_IMAGE_B_BUTTON,
    ROOM_IMAGE_STICK,
    ROOM_IMAGE_CELL_FRAME,
    ROOM_IMAGE_CURSOR_FRAME,
    ROOM_IMAGE_LEFT_ARROW,
    ROOM_IMAGE_RIGHT_ARROW,
    ROOM_IMAGE_UP_ARROW,
    ROOM_IMAGE_DOWN_ARROW,
    ROOM_IMAGE_LEFT_BAR,
    ROOM_IMAGE_RIGHT_BAR,
    ROOM_IMAGE_TOP_BAR,
    ROOM_IMAGE_BOTTOM_BAR,
    ROOM_IMAGES,
};

/* Owner keys of the screen's regions besides the scene root and the question box. */
enum {
    ROOM_KEY_SCREEN = 1,
    ROOM_KEY_GRID = 2,
    ROOM_KEY_NAME_BOX = 3,
    ROOM_KEY_TOP_BAR = 4,
    ROOM_KEY_BOTTOM_BAR = 5,
    ROOM_KEY_RIGHT_BAR = 6,
    ROOM_KEY_LEFT_BAR = 7,
    ROOM_KEY_UP_ARROW = 8,
    ROOM_KEY_DOWN_ARROW = 9,
    ROOM_KEY_RIGHT_ARROW = 10,
    ROOM_KEY_LEFT_ARROW = 11,
};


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
extern RoomObjects gRoomObjects;
extern SceneAssetTable gRoomAssets;
extern ImageRecord* gRoomImages[ROOM_IMAGES];
/* The layout's console addresses of the callbacks, in the order of gRoomCodeAddresses' routines;
 * zero until the room's data is lifted. Room_BindCodeAddresses makes the entries of the program's
 * code-address table from them, ascending. */
extern uint32_t gRoomCallbackAddresses[ROOM_CALLBACKS];
extern CodeAddressEntry gRoomCodeAddresses[ROOM_CALLBACKS];
extern const uint32_t gRoomCodeAddressCount;
void Room_BindCodeAddresses(void);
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
/* Bytes become int(a + (b - a) t), floats a + (b - a) t; the unused bytes are left as they are. */
void Room_LerpLightSet(RoomLightSet* out, const RoomLightSet* a, const RoomLightSet* b, float t);
/* The box at (72, 64, 175, 76), no answer yet; its state is left as it is. */
void Room_QuestionInit(RoomQuestionBox* box);
/* Opens, asks and closes the box by its state, registering it in the list while it is shown. */
void Room_QuestionUpdate(RoomQuestionBox* box, UiDirtyRectList* list);
/* Controller 1's newly pressed buttons while asking; 1 when they changed the box. */
int32_t Room_QuestionInput(RoomQuestionBox* box);
/* The box's top edge for its timer: above the screen when closed, at y when open. */
int32_t Room_QuestionTop(const RoomQuestionBox* box);
/* Each object in place at the default pose, no highlight node yet. */
void Room_CreateObjects(RoomObjects* objects);
/* The objects into the scene, inactive until a model is attached. */
void Room_InitObjects(RoomObjects* objects);
/* The decoration rows of the spots (-1 empty), then the models placed for them. */
void Room_SyncObjects(const RoomState* state, RoomObjects* objects, const SceneAssetTable* assets);
/* rows: per spot the decoration row or -1. Daytime shows the current spot's decoration on its own
 * object even while editing; at night the highlight node shows it, or the marker for an empty spot. */
void Room_PlaceDecorations(RoomObjects* objects, const int16_t* rows, int32_t spot, int32_t daytime,
                           int32_t editing, const SceneAssetTable* assets);
void Room_SpinHighlight(RoomObjects* objects);
/* The decoration row of the spot's placed decoration, -1 for none. */
int32_t Room_PlacedRow(const RoomState* state, int32_t spot);

/* This frame's screen regions; changed redraws the bars whatever they show. */
void Room_AddScreenRects(RoomState* state, UiDirtyRectList* list, int32_t changed);
/* The bottom panel's slide, and its regions registered. */
void Room_UpdatePanels(RoomState* state, UiDirtyRectList* list);
void Room_DrawPanels(RoomState* state, UiDirtyRectList* list);
void Room_Draw(RoomState* state, UiDirtyRectList* list);
void Room_QuestionDraw(const RoomQuestionBox* box, UiDirtyRectList* list);
/* Rows of the grid of n decorations and its empty cell. */
int32_t Room_GridRows(int32_t n);

/* Drawing helpers, in pixels of the 320 x 240 screen. The texture rectangle is clipped to the
 * screen, its origin moved by the cut; s and t in texels, the scales in texels a pixel. */
void Room_DrawTexRect(float s, float t, float x, float y, float width, float height, float scaleS, float scaleT);
void Room_DrawWindow(int32_t x, int32_t y, int32_t width, int32_t height);
void Room_DrawCellFrame(int32_t x, int32_t y, int32_t width, int32_t height);
void Room_DrawCursorFrame(int32_t x, int32_t y, int32_t width, int32_t height);
void Room_FillPanel(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* color);
/* Growth -1 nothing visible, 0 the plain image, 1 double size in grey; only when the key is dirty. */
void Room_DrawPulseImage(UiDirtyRectList* list, int32_t x, int32_t y, const ImageRecord* image, uint64_t key,
                         const uint8_t* color, float growth);
/* The icon of the spot's decoration row (the empty icon for no row), dimmed on request. */
void Room_DrawItemIcon(int32_t x, int32_t y, int32_t spot, int32_t row, int32_t dim);

/* Layout node callbacks; each node's callback argument is the RoomState. On the draw event the
 * hands take the clock's z rotations and the lights the frame's light set; from 19:00 to 21:59 the
 * sun light is the lamp, a point light. */
int32_t Room_HourHandCallback(int32_t event, SceneNode* node);
int32_t Room_MinuteHandCallback(int32_t event, SceneNode* node);
int32_t Room_SecondHandCallback(int32_t event, SceneNode* node);
int32_t Room_SunLightCallback(int32_t event, SceneNode* node);
int32_t Room_FillLightCallback(int32_t event, SceneNode* node);
int32_t Room_AmbientCallback(int32_t event, SceneNode* node);
/* The camera looks from the state's eye at its target on every event but 0; on event 5, and the
 * viewport on the draw event, the scissor closes on the 3D view. Both return 1. */
int32_t Room_CameraCallback(int32_t event, SceneNode* node);
int32_t Room_ViewportCallback(int32_t event, SceneNode* node);
/* The lamp: the glow node scaled to nothing while it is off, the layout's lamp bytes. */
int32_t Room_LampGlowCallback(int32_t event, SceneNode* node);
int32_t Room_LampBytesCallback(int32_t event, SceneNode* node);
/* The node becomes the highlight node. */
int32_t Room_RegisterHighlight(int32_t event, SceneNode* node);
/* The node shows the model of spot 3's decoration in the room's variant. */
int32_t Room_VariantCallback(int32_t event, SceneNode* node);
int32_t Room_EmptyCallback(int32_t event, SceneNode* node);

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
static_assert(sizeof(RoomLightKey) == 56 && offsetof(RoomLightKey, toHour) == 52, "RoomLightKey");
static_assert(sizeof(RoomQuestionBox) == 36, "RoomQuestionBox");
static_assert(offsetof(RoomState, light) == 12 && offsetof(RoomState, owned) == 60 &&
                  offsetof(RoomState, port) == 372 && offsetof(RoomState, playerName) == 508 &&
                  offsetof(RoomState, question) == 524 && offsetof(RoomState, saveBox) == 560,
              "RoomState");
#endif
