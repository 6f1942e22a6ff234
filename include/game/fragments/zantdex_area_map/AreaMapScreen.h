#pragma once

/* The area map's screen: the camera that flies between the lit places, the input of the
 * interactive state and the loop's states. */

#include "game/core/GameMath.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/UiNodes.h"
#include "game/graphics/Text.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AREA_MAP_NAME "fragment46"
#define AREA_MAP_CONSOLE_BASE 0x8AE00000u

enum {
    AREA_MAP_FADING_IN = 0,
    AREA_MAP_INTERACTIVE = 1,
    AREA_MAP_LEAVING = 2,
    AREA_MAP_DONE = 3,
};

/* The kind of a running camera move, also the dial's. */
enum {
    AREA_MAP_MOVE_NONE = 0,
    AREA_MAP_MOVE_NEXT = 1,
    AREA_MAP_MOVE_PREV = 2,
    AREA_MAP_MOVE_ZOOM_IN = 3,
    AREA_MAP_MOVE_ZOOM_OUT = 4,
};

/* Prompt messages of group 43: legend hidden, legend shown. */
#define AREA_MAP_PROMPT_HIDDEN 5
#define AREA_MAP_PROMPT_SHOWN 6

typedef struct AreaMapView {
    int16_t loopState;
    int16_t zoomed;
    int16_t legendShown;
    int16_t cameraMoving;
    float divisor;
    int16_t dialKind;
    int16_t dialFrames;
    int16_t detailsShown;
    int16_t detailsDelay;
    int16_t frameCounter;
    /* The prompt's message of group 43. */
    int16_t prompt;
    Vec3f aim;
    /* Per region: its camera and default view (from the overlay's data). */
    SceneCamera* cameras[3];
    Vec3f defaultTarget[3];
    Vec3f defaultEye[3];
    /* The layout's nodes the region and time state drives; null when the layout lacks them. */
    UiNode* meca;
    UiNode* cmap;
    UiNode* leftArrow;
    UiNode* rightArrow;
    UiNode* morning;
    UiNode* day;
    UiNode* night;
} AreaMapView;

extern AreaMapView gAreaMapView;

/* The camera of the region on show (null outside regions 0..2). */
SceneCamera* AreaMap_Camera(void);
void AreaMap_HideLegend(void);
void AreaMap_ShowRegion(void);
void AreaMap_RefreshTimeIcons(void);
void AreaMap_HandleInput(void);
/* One tween step of one camera point toward its goal. */
void AreaMap_TweenCameraPoint(Vec3f* point, const Vec3f* goal);
/* The loop's state after the frame's input and drawing. */
int16_t AreaMap_NextLoopState(int16_t state);
/* Scene callbacks: on a draw they turn the node's light toward the current camera. */
int32_t AreaMap_FaceCameraA(int32_t event, SceneNode* node);
int32_t AreaMap_FaceCameraB(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What the layout's animated nodes keep between frames. */
typedef struct AreaMapNodeMotion {
    int16_t titleTargetY;
    int16_t mecaTargetY;
    /* The x of "meca" when bound: the "m" panel is 280 - it wide. */
    int16_t mecaX;
    int16_t cmapTargetX;
    int16_t leftX, rightX;
    uint16_t leftPhase, rightPhase;
    /* The region title's measured width, which "j_k_" follows. */
    int16_t titleWidth;
    /* The dial's rest, first and second frame sequences (overlay data) and the one it runs. */
    const UiImageAnimSequence* dialSequences[3];
    int16_t dialRunning;
} AreaMapNodeMotion;

extern AreaMapNodeMotion gAreaMapMotion;

void AreaMap_TitleCallback(int32_t event, UiNode* node);
void AreaMap_MecaCallback(int32_t event, UiNode* node);
void AreaMap_CmapCallback(int32_t event, UiNode* node);
void AreaMap_TitleBarCallback(int32_t event, UiNode* node);
void AreaMap_LeftArrowCallback(int32_t event, UiNode* node);
void AreaMap_RightArrowCallback(int32_t event, UiNode* node);
void AreaMap_DialCallback(int32_t event, UiNode* node);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The scene and layout callbacks the overlay's data names by console address, in this order:
 * AreaMap_FaceCameraA, AreaMap_FaceCameraB, then the "titl", "meca", "cmap", "j_k_", "l___",
 * "r___" and "dial" callbacks. */
#define AREA_MAP_CALLBACKS 9
/* Zero until the overlay's data is lifted, as is the overlay's ROM offset, which the entries carry
 * because the callbacks lie in the overlay's window; AreaMap_BindCodeAddresses makes the entries of
 * the program's code-address table from them, ascending. */
extern uint32_t gAreaMapRomStart;
extern uint32_t gAreaMapCallbackAddresses[AREA_MAP_CALLBACKS];
extern CodeAddressEntry gAreaMapCodeAddresses[AREA_MAP_CALLBACKS];
extern const uint32_t gAreaMapCodeAddressCount;
void AreaMap_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One line of the details panel, as messages of group 43 and numbers. */
typedef struct AreaMapDetailLine {
    /* Joined without a space: a kind label is followed by its time labels. 0 ends the list. */
    int16_t labels[4];
    /* Shown instead when the first label's text is empty (0: none). */
    int16_t emptyLabel;
    uint8_t low, high;
    /* -1: no rate word. */
    int16_t rate;
    /* Label and level text form one text ("%s %s") in the label column. */
    uint8_t joined;
} AreaMapDetailLine;

#define AREA_MAP_DETAIL_LINES 14

/* The details panel's lines of the selection, in drawing order; their count. */
int32_t AreaMap_BuildDetailLines(const AreaDetails* details, uint16_t region, uint16_t edition,
                                 AreaMapDetailLine out[AREA_MAP_DETAIL_LINES]);
/* The box's height for the lines: they start 8 below its top, or 20 below under a sub-area name;
 * each is 12 high. The box then stands at y = 186 - height. */
int32_t AreaMap_DetailsBoxHeight(int32_t hasSubAreaName, int32_t lines);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The overlay's data the screen builds from, as console addresses (zero until the data image is
 * lifted; tests install their own): the map-model entries' results go to the three words at
 * `modelWords`; per region its geo layout. */
typedef struct AreaMapSceneData {
    uint32_t modelWords;
    uint32_t geoLayouts[AREA_MAP_REGIONS];
    /* Per region its legend positions: big-endian (i16 x, i16 y) per area id from 1, ended by
     * x = -1. */
    uint32_t legendTables[AREA_MAP_REGIONS];
    /* The marker model's display lists, each drawn after its texture is loaded: the species
     * picture's upper and lower halves, then images 42/19 and 42/20. */
    uint32_t markerLists[4];
} AreaMapSceneData;

extern AreaMapSceneData gAreaMapSceneData;

/* What the screen holds while it runs. */
/* The tinted panel nodes, in binding order. */
enum {
    AREA_MAP_FX_T_L, AREA_MAP_FX_T_R, AREA_MAP_FX_JK_L, AREA_MAP_FX_JK_R, AREA_MAP_FX_M_L, AREA_MAP_FX_M_R,
    AREA_MAP_FX_BASE, AREA_MAP_FX_C_R, AREA_MAP_FX_WIN1, AREA_MAP_FX_WIN2, AREA_MAP_FX_SANK, AREA_MAP_FX_MARU,
    AREA_MAP_FX_COUNT
};

typedef struct AreaMapScreenState {
    SceneNode* roots[AREA_MAP_REGIONS];
    UiNode* layout;
    void* picture;
    UiImageAnim dialAnim;
    AcademyNodeFx fx[AREA_MAP_FX_COUNT];
    /* The panel nodes the texts stand by (null when the layout lacks them). */
    UiNode* panels[AREA_MAP_FX_COUNT];
    InlineImageSlot inlineImages[9];
    char speciesLine[96];
    int32_t speciesWidth, notFoundWidth, promptWidth;
    /* The details box. */
    int16_t boxX, boxY, boxW, boxH;
} AreaMapScreenState;

extern AreaMapScreenState gAreaMapScreen;
extern const FragmentRegistryEntry gAreaMapFragment;

/* The overlay's entry: gameId is the active cartridge's, species the book's choice passed as the
 * pointer value itself. Always 0. */
uint32_t AreaMap_Main(uint32_t gameId, void* species);
void AreaMap_BuildScreen(void);
void AreaMap_Loop(void);
void AreaMap_DrawFrame(void);
/* A framed box; nothing when w is 0. */
void AreaMap_DrawBox(int32_t x, int32_t y, int32_t w, int32_t h);
void AreaMap_DrawTexts(void);
/* The lit places' markers, turned toward the region's camera. */
void AreaMap_DrawMarkers(void);
/* A marker's primitive colour (RGB, alpha 0) by how the species is met there. */
uint32_t AreaMap_MarkerColour(uint32_t flags);
/* A marker's scale: fixed when zoomed, pulsing with the frame counter in the overview. */
float AreaMap_MarkerScale(int32_t selected, int32_t zoomed, int16_t frameCounter);

#ifdef __cplusplus
}
#endif
