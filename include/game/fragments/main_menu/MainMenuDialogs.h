#pragma once

/* What the main menu's flow calls of its dialogs, its drawing and effects, and its controller and
 * cartridge check screen. Game's main thread only. */

#include "game/fragments/main_menu/MainMenu.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The check screen ------------------------------------------------------------------------- */

void CheckScreen_Setup(MainMenuScene* scene);
/* Returns when the screen has ended; the scene's selected item is 0 to go on into the menu, -1 to
 * go back to the title. */
void CheckScreen_Run(void);

/* ---- The message window and the players choice ------------------------------------------------ */

/* States of the message window. */
enum {
    MENU_WINDOW_DESCRIPTION = 1,
    MENU_WINDOW_CHOICE = 2,
    MENU_WINDOW_OPENING = 3,
    MENU_WINDOW_CLOSING = 4,
};

/* The morphing message window. */
typedef struct MenuWindow {
    uint16_t state;
    /* Frames of the running morph. */
    uint16_t counter;
    UiRect rect;
    int16_t innerWidth;
    int16_t innerHeight;
    /* "MWIN"'s own rectangle. */
    UiRect base;
    /* The node's size minus its inner size. */
    int16_t marginX;
    int16_t marginY;
} MenuWindow;
extern MenuWindow gMenuWindow;

/* The players-and-difficulty window's frame. */
#define MENU_WINDOW_CHOICE_X 59
#define MENU_WINDOW_CHOICE_Y 336
#define MENU_WINDOW_CHOICE_WIDTH 500
#define MENU_WINDOW_CHOICE_HEIGHT 112

/* Data image: the difficulty icons' scales (0x8220DBB8) and the icons' frame sequence
 * (0x8220DB8C). */
extern float gMainMenuDifficultyScales[4];
extern UiImageAnimSequence gMainMenuIconSequence;

/* From "MWIN" (null: nothing to morph). */
void MenuWindow_Init(UiNode* node);
void MenuWindow_SetState(int32_t state);
void MenuWindow_Update(void);
/* 1 confirmed, -1 backed out, 0 otherwise. */
int32_t MainMenu_UpdatePlayerChoice(void);
/* Binds the nodes of the message window's and the players window's trees. */
void MainMenu_BindDialogNodes(UiNode* messageTree, UiNode* playersTree);

/* ---- The continue dialog ---------------------------------------------------------------------- */

typedef struct ContinueWindow {
    int16_t id;
    /* 0 closed, 1 opening, 2 open, 3 closing. */
    int16_t state;
    int16_t counter;
    int16_t width;
    int16_t height;
    /* The current displacement, and the one while closed. */
    int16_t offsetX;
    int16_t offsetY;
    int16_t startX;
    int16_t startY;
    int16_t baseX;
    int16_t baseY;
} ContinueWindow;

enum {
    CONTINUE_CLOSED = 0,
    CONTINUE_OPENING = 1,
    CONTINUE_MAIN = 2,
    CONTINUE_CONFIRM = 3,
    CONTINUE_ANSWERED = 4,
};

typedef struct ContinueDialog {
    int16_t enabled;
    int16_t phase;
    /* The window that shows the cursor: 0 main, 1 confirmation, -1 none. */
    int16_t focus;
    /* -1 none yet, 1 go on with the stored run, 0 start anew. */
    int16_t answer;
    int16_t mainCursor;
    int16_t confirmCursor;
    ContinueWindow main;
    ContinueWindow confirm;
    const uint8_t* header;
} ContinueDialog;
extern ContinueDialog gContinueDialog;

/* Data image: the main window's three option messages (0x8220E060), the confirmation's two
 * (0x8220E068), the opening frame count (0x8220E06C) and the closing one (0x8220E070). */
extern int16_t gContinueMainOptions[3];
extern int16_t gContinueConfirmOptions[2];
extern uint32_t gContinueOpeningFrames;
extern uint32_t gContinueClosingFrames;

/* The header stays the caller's: the dialog reads it while it draws. */
void ContinueDialog_Setup(const uint8_t* header);
void ContinueDialog_Open(void);
/* -1 while open, 0 start anew, other values go on with the stored run. */
int32_t ContinueDialog_GetAnswer(void);
int32_t ContinueDialog_IsInUse(void);
int32_t ContinueDialog_IsInteractive(void);
void ContinueDialog_Update(void);
void ContinueDialog_Draw(void);

/* ---- Drawing and effects ---------------------------------------------------------------------- */

/* The redraw lists: the "WP00".."WP99" rectangles (list 0) and "CH00".."CH99" (list 1). */
#define MAIN_MENU_REDRAW_RECTS 100
typedef struct MainMenuRedrawList {
    UiRect rects[MAIN_MENU_REDRAW_RECTS];
    int16_t count;
} MainMenuRedrawList;
extern MainMenuRedrawList gMainMenuRedrawLists[2];

/* The banner panels of items 0..2. */
typedef struct MainMenuPanel {
    /* 0..10: 0 while the figure stands on the item. */
    int16_t fade;
    /* The two banner textures' scroll positions (s, t) in texels. */
    float scroll[2][2];
} MainMenuPanel;
extern MainMenuPanel gMainMenuPanels[3];

#define MENU_BURST_PARTICLES 16
typedef struct MenuBurstParticle {
    float x, y;
    float scaleX, scaleY;
    float velocityX, velocityY;
} MenuBurstParticle;

typedef struct MenuBurst {
    int16_t active;
    int16_t counter;
    int16_t startX, startY;
    int16_t alpha;
    uint8_t firstColour[3];
    uint8_t secondColour[3];
    MenuBurstParticle particles[MENU_BURST_PARTICLES];
} MenuBurst;
extern MenuBurst gMenuBurst;

#define MENU_SPARKLE_SLOTS 8
typedef struct MenuSparkle {
    int16_t active;
    int16_t counter;
    int16_t alpha;
    const ImageRecord* image;
    int16_t x, y;
    float scaleX, scaleY;
} MenuSparkle;
extern MenuSparkle gMenuSparkles[MENU_SPARKLE_SLOTS];

/* Data image: the opening overlay's list (0x8220DBC8), the burst's speed, vertical bias, gravity
 * (0x8220E048..0x8220E050) and fade length (0x8220E054), the sparkle's steps (0x8220E1D0; steps
 * 1..20 are used). */
#define MAIN_MENU_OPENING_LIST_CAPACITY 8
extern DisplayCommand gMainMenuOpeningList[MAIN_MENU_OPENING_LIST_CAPACITY];
extern float gMenuBurstSpeed;
extern float gMenuBurstBias;
extern float gMenuBurstGravity;
extern int16_t gMenuBurstFadeLength;
#define MENU_SPARKLE_STEPS 21
typedef struct MenuSparkleStep {
    /* In image group 159. */
    int16_t image;
    uint8_t unused[2];
    float scaleX;
    float scaleY;
} MenuSparkleStep;
extern MenuSparkleStep gMenuSparkleTable[MENU_SPARKLE_STEPS];
/* The banners' colours while the alternative switch is on (0x8220DBA8): primitive and environment
 * colour of item 1, then of item 0. */
extern uint8_t gMainMenuAltColours[4][3];

/* Binds the page's panel, label, prompt and mobile-item nodes (the prompt goes to gMainMenu). */
void MainMenu_BindPageNodes(UiNode* pageTree);
/* The "WP" and "CH" redraw rectangles of the page. */
void MainMenu_CollectRedrawRects(UiNode* pageTree);
/* The 3D scenery: the root its 80-byte geo list builds (0x8220DB1C) and three groups of objects
 * (A 5, B 4, C 4) with their geo lists (0x8220DA44, 0x8220DA98, 0x8220DADC), places (0x8220DA6C,
 * 0x8220DAB8, 0x8220DAFC), drawing places (0x8220DA80, 0x8220DAC8, 0x8220DB0C) and images in
 * group 1 (0x8220DA5A, 0x8220DAAA, 0x8220DAEE). */
#define MENU_SCENERY_GROUPS 3
#define MENU_SCENERY_MAX_OBJECTS 5
extern SceneNode* gMainMenuSceneryRoot;
extern SceneObject gMainMenuScenery[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];
extern uint32_t gMainMenuSceneryRootList;
extern uint32_t gMainMenuSceneryLists[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];
extern int16_t gMainMenuSceneryPlaces[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS][2];
extern int16_t gMainMenuSceneryDrawPlaces[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS][2];
extern uint16_t gMainMenuSceneryImages[MENU_SCENERY_GROUPS][MENU_SCENERY_MAX_OBJECTS];
/* Built after Scene_InitRoots, all geo lists in one arena shrunk to fit. */
void MainMenu_BuildScenery(void);
/* The groups' object callbacks (value: the object's number in its group) and the custom draw
 * routines their geo lists name (draw event 5; the node's value is the object's number). */
int32_t MenuScenery_OnObjectA(int32_t event, SceneNode* node);
int32_t MenuScenery_OnObjectB(int32_t event, SceneNode* node);
int32_t MenuScenery_OnObjectC(int32_t event, SceneNode* node);
int32_t MenuScenery_DrawA(int32_t event, SceneNode* node);
int32_t MenuScenery_DrawB(int32_t event, SceneNode* node);
int32_t MenuScenery_DrawC(int32_t event, SceneNode* node);
/* One whole frame, from Screen_BeginFrame to Screen_EndFrame. */
void MainMenu_DrawFrame(void);
/* Step 2 of a frame: the whole background while the redraw mode is not 0, else the rectangles of
 * the current redraw list; a positive mode counts down. */
void MainMenu_DrawBackground(void);
/* Does nothing while a burst runs. Colours are RGB bytes. */
void MenuBurst_Start(int32_t x, int32_t y, const uint8_t* firstColour, const uint8_t* secondColour);
/* Once a frame while a burst runs, before it is drawn. */
void MenuBurst_Update(void);
/* The first free of the eight slots; nothing when all are busy. */
void MenuSparkle_Add(int32_t x, int32_t y);
void MenuSparkle_Update(void);
/* No burst and every sparkle slot free. */
void MenuEffects_Reset(void);

/* Tests only: the message window, the choice's nodes and the continue dialog forgotten. */
void MenuWindow_ResetForTests(void);
void MainMenuDraw_ResetForTests(void);
void MainMenuScenery_ResetForTests(void);
void ContinueDialog_ResetForTests(void);
void CheckScreen_ResetForTests(void);

#ifdef __cplusplus
}
#endif
