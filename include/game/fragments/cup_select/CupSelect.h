#pragma once

/* The cup selection screen, overlay "fragment19": four cup banners, a division choice on four 3D
 * panels for the cups that have divisions, the R button's rules viewer, and a tile wipe that covers
 * the screen with the chosen cup's picture or uncovers the last one. Game's main thread only.
 *
 *   1. the overlay's data (zero until lifted) and the cup table
 *   2. run-time records
 *   3. entry, screen run, set-up, states and input
 *   4. UI fade, banners, sparkles and the tile wipe
 *   5. division panels
 *   6. node callbacks and drawing
 *   7. tests only */

#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/MatchSession.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The overlay's data ------------------------------------------------------------------- */

#define CUP_SELECT_NAME "fragment19"
#define CUP_SELECT_CONSOLE_BASE 0x82300000u
#define CUP_SELECT_ROM_START 0x1210E0u
#define CUP_SELECT_CUPS 4
#define CUP_SELECT_DIVISIONS 4
#define CUP_RECORD_BYTES 36
#define CUP_SELECT_SPARKLES 16
#define CUP_WIPE_ROWS 15
#define CUP_WIPE_COLUMNS 20
#define CUP_PANEL_LIST_COMMANDS 4

/* Fields of a cup row: big-endian signed 16-bit values at these byte offsets. */
enum {
    CUP_FIELD_MODE = 0,
    CUP_FIELD_DIVISIONS = 2,
    CUP_FIELD_DESCRIPTION = 4,
    CUP_FIELD_IMAGE = 6,
    CUP_FIELD_PICTURE = 8,
    CUP_FIELD_EXIT = 10,
    CUP_FIELD_ORDER = 12,
    CUP_FIELD_SLIDE = 14,
    CUP_FIELD_UP = 16,
    CUP_FIELD_DOWN = 18,
    CUP_FIELD_LEFT = 20,
    CUP_FIELD_RIGHT = 22,
    CUP_FIELD_SPARKLE_X = 24,
    CUP_FIELD_SPARKLE_Y = 26,
    CUP_FIELD_PHASE = 28,
};

typedef struct CupPlateColour {
    int16_t mirror;
    uint8_t rgb[3];
    uint8_t reserved;
} CupPlateColour;

/* One colour style of the division panels. */
typedef struct CupPanelStyle {
    uint8_t base[CUP_SELECT_DIVISIONS][3];
    uint8_t labelBase[3];
    uint8_t highlight[3];
    uint8_t highlightEnvironment[3];
} CupPanelStyle;

typedef struct CupSelectData {
    /* The cup table as the cartridge stores it: four big-endian rows. */
    uint8_t cupTable[CUP_SELECT_CUPS * CUP_RECORD_BYTES];
    CupPlateColour plates[8];
    /* Geo lists by console address: the screen's scene root, the panel, label and cursor models. */
    uint32_t sceneList;
    uint32_t modelLists[3];
    int32_t fadeInFrames;
    int32_t fadeOutFrames;
    /* The pointer bob's phase, a variable of the data. */
    int16_t bobPhase;
    uint8_t edgeColour[3];
    uint8_t bodyColour[12];
    UiImageRef labelImages[CUP_SELECT_DIVISIONS];
    CupPanelStyle styles[2];
    int16_t panelTargets[CUP_SELECT_DIVISIONS][2];
    int32_t dropFrames;
    int32_t retreatFrames;
    int32_t leaveFrames;
    /* The render set-up of the panel and of the cursor pictures, each ended. */
    DisplayCommand lists[2][CUP_PANEL_LIST_COMMANDS + 1];
    int32_t appearGap;
    int32_t retreatGap;
    int16_t cursorOffset[2];
} CupSelectData;

extern CupSelectData gCupSelectData;
/* Zeros, the two lists ended. */
CupSelectData CupSelect_EmptyData(void);

/* A field of a cup's row; 0 for a cup outside 0..3. */
int32_t CupSelect_CupField(int32_t cup, int32_t offset);
/* The division count, at most four panels whatever the table says. */
int32_t CupSelect_DivisionCount(int32_t cup);
/* Divisions the player may choose from a count and the cup's clear bits. */
int32_t CupSelect_UnlockedDivisions(int32_t count, int32_t bits);
/* (cup + 1) | (division + 1) << 16; 0 when no cup was chosen. */
uint32_t CupSelect_PackResult(int32_t selection, int32_t division);

/* ---- 2. Run-time records --------------------------------------------------------------------- */

enum {
    CUP_FLAG_PROMPT = 0x1,
    CUP_FLAG_EMBLEMS = 0x2,
    CUP_FLAG_FROZEN = 0x4,
    CUP_SELECTION_NONE = -1,
    CUP_SELECTION_RULES = -2,
    CUP_STATE_LEAVE = 8,
};

typedef struct CupSelectState {
    int16_t frameCounter;
    int16_t cupCursor;
    int16_t selection;
    int16_t divisionCursor;
    int16_t chosenDivision;
    uint16_t flags;
    int16_t nameGroup[CUP_SELECT_CUPS];
    int16_t nameId[CUP_SELECT_CUPS];
    int16_t unlockedDivisions[CUP_SELECT_CUPS];
    int16_t progressBits[CUP_SELECT_CUPS];
    void* background;
    void* cupPicture;
    void* layout;
    UiNode* uiRoot;
    UiTextNode* windowColourNode;
    BattleRules* rules;
    SceneNode* sceneRoot;
    /* The entry's arguments and the player entry of its round. */
    CupSelectArgs* args;
    uint8_t entry[24];
    int16_t state;
    /* 1 on the first screen run of an entry, 0 after the rules viewer. */
    int16_t firstRun;
} CupSelectState;

typedef struct UiFade {
    int16_t mode;
    int16_t step;
    float alpha;
} UiFade;

typedef struct CupBanner {
    int16_t xOffset;
    int16_t step;
    int16_t alpha;
    int16_t alphaStep;
} CupBanner;

typedef struct CupBannerAnim {
    uint8_t highlight[4];
    int16_t state;
    int16_t shownCount;
    int16_t frameCounter;
    CupBanner cups[CUP_SELECT_CUPS];
} CupBannerAnim;

typedef struct SparkleSlot {
    int16_t present;
    int16_t state;
    int16_t x;
    int16_t y;
    int16_t size;
    uint16_t phase;
    int16_t wait;
} SparkleSlot;

typedef struct WipeTile {
    int16_t step;
    float alpha;
} WipeTile;

typedef struct TileWipe {
    int16_t state;
    int16_t step;
    int16_t direction;
    WipeTile tiles[CUP_WIPE_ROWS][CUP_WIPE_COLUMNS];
} TileWipe;

typedef struct CupDivisionPanel {
    SceneObject panel;
    SceneObject label;
    ImageRecord* labelImage;
    int16_t state;
    int16_t step;
    int16_t reserved;
    int16_t rotation;
    int16_t index;
    int16_t offsetX, offsetY;
    int16_t targetX, targetY;
    int16_t startX, startY;
    int16_t exitX, exitY;
} CupDivisionPanel;

typedef struct CupDivisionPanels {
    int16_t litCount;
    int16_t groupState;
    int16_t style;
    int16_t frameCounter;
    CupDivisionPanel panels[CUP_SELECT_DIVISIONS];
    SceneObject cursor;
    ImageRecord* cursorImage;
    uint16_t blinkCounter;
    int16_t cursorX, cursorY;
} CupDivisionPanels;

/* A clear mark of a won division and its sparkle. */
typedef struct CupClearMark {
    int16_t cup;
    int16_t bit;
    int16_t* progressBits;
    int16_t savedX;
    SparkleSlot* sparkle;
} CupClearMark;

extern CupSelectState gCupSelect;
extern UiFade gCupFade;
extern CupBannerAnim gCupBanners;
extern SparkleSlot gCupSparkles[CUP_SELECT_SPARKLES];
extern TileWipe gCupWipe;
extern CupDivisionPanels gCupPanels;

/* ---- 3. Entry, screen run, set-up, states and input ------------------------------------------ */

uint32_t CupSelect_Main(uint32_t previous, void* args);
/* 2 when the rules viewer is wanted, else 0. */
int32_t CupSelect_RunScreen(int32_t previous, int32_t firstRun);
void CupSelect_Init(int32_t previous, int32_t firstRun);
int32_t CupSelect_Step(int32_t state, int32_t firstRun);
/* 1 when a decision was made. */
int32_t CupSelect_HandleCupInput(void);
int32_t CupSelect_HandleDivisionInput(void);
/* 1 once the cup's picture covers the screen. */
int32_t CupSelect_ShowCupPicture(void);

extern const FragmentRegistryEntry gCupSelectFragment;

/* ---- 4. UI fade, banners, sparkles and the tile wipe ----------------------------------------- */

void UiFade_StartIn(UiFade* fade);
void UiFade_StartOut(UiFade* fade);
void UiFade_Step(UiFade* fade);

enum { CUP_BANNERS_IDLE = 0, CUP_BANNERS_OPENING = 1, CUP_BANNERS_SHOWN = 2, CUP_BANNERS_CLOSING = 3 };
void CupBanners_Reset(CupBannerAnim* anim);
void CupBanners_StartOpening(CupBannerAnim* anim);
void CupBanners_StartClosing(CupBannerAnim* anim);
void CupBanners_Step(CupBannerAnim* anim);

/* The first free slot, placed and phased; null when all are taken. */
SparkleSlot* CupSparkle_Take(int32_t x, int32_t y, uint16_t phase);
/* One frame of every present slot: drawn and, unless frozen, advanced. */
void CupSparkle_StepAndDraw(int32_t frozen);

enum { CUP_WIPE_NONE = 0, CUP_WIPE_RUNNING = 1, CUP_WIPE_COVERED = 2 };
void TileWipe_StartCovering(TileWipe* wipe);
void TileWipe_StartUncovering(TileWipe* wipe);
void TileWipe_Step(TileWipe* wipe);
/* The picture's 16 x 16 tiles doubled, the opaque ones first. */
void TileWipe_Draw(const TileWipe* wipe, const void* picture);

/* ---- 5. Division panels ---------------------------------------------------------------------- */

enum {
    CUP_PANEL_HIDDEN = 0,
    CUP_PANEL_DROPPING = 1,
    CUP_PANEL_SHOWN = 2,
    CUP_PANEL_RETREATING = 3,
    CUP_PANEL_LEAVING = 4,
};

void CupSelect_SetupPanels(void);
/* Mode codes 1 and 2 are styles; anything else leaves the group idle. */
void CupPanels_SetStyle(int32_t modeCode, int32_t litCount);
void CupPanels_StartAppearing(void);
void CupPanels_StartRetreating(void);
void CupPanels_StartLeaving(void);
void CupPanels_Step(void);
int32_t CupPanels_IsIdle(void);
int32_t CupPanels_IsShown(void);
void CupSelect_AnimatePanel(CupDivisionPanel* panel);
/* 0..255 for the blink counter's phase. */
int32_t CupSelect_BlinkValue(uint32_t counter);
int32_t CupPanel_OnPanel(int32_t event, SceneNode* node);
int32_t CupPanel_OnLabel(int32_t event, SceneNode* node);
int32_t CupPanel_OnCursor(int32_t event, SceneNode* node);
/* The models' draw callbacks (event 5), named by the geo lists. */
int32_t CupPanel_DrawPanel(int32_t event, SceneNode* node);
int32_t CupPanel_DrawLabel(int32_t event, SceneNode* node);
int32_t CupPanel_DrawCursor(int32_t event, SceneNode* node);
/* The image as strips of at most 4096 bytes of texture, centred at the origin. */
void CupSelect_DrawBillboard(const ImageRecord* image, int32_t yOffset);

/* ---- 6. Node callbacks and drawing ----------------------------------------------------------- */

void CupSelect_BindNodes(void);
void CupSelect_DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h);
void CupSelect_Draw(void);

/* ---- 7. Tests only --------------------------------------------------------------------------- */

void CupSelect_ResetForTests(void);

#ifdef __cplusplus
} /* extern "C" */
#endif
