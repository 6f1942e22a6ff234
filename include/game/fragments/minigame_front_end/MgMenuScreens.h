#pragma once

/* The front end's first three screens: the mode menu (single game, series or one of two quiz
 * set-ups), the player entry (who plays, with the cartridge in each controller's Cartlink shown)
 * and the computer level menu. Each shows flat panels in the 3D scene, textured with a small
 * picture redrawn into an off-screen image every frame, that fly in, are pointed at while chosen
 * and fly off. A screen reports its result only once every tween of its panels has finished. The
 * player entry is also the quiz set-up's. Game threads only. */

#include "game/core/MgSession.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/Images.h"
#include "game/save/SaveProgress.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgModeMenu_Update */
#define MG_MODE_MENU_SINGLE 0
#define MG_MODE_MENU_SERIES 1
#define MG_MODE_MENU_QUIZ_A 2
#define MG_MODE_MENU_QUIZ_B 3
#define MG_MODE_MENU_BACK 4
#define MG_MODE_MENU_BUSY 5
/* MgPlayerEntry_Update */
#define MG_PLAYER_ENTRY_DONE 0
#define MG_PLAYER_ENTRY_BACK 1
#define MG_PLAYER_ENTRY_BUSY 2
/* MgLevelMenu_Update: 0..3 a level was set */
#define MG_LEVEL_MENU_BACK 4
#define MG_LEVEL_MENU_BUSY 5

/* A screen's states. */
#define MG_SCREEN_ARRIVING 0
#define MG_SCREEN_CHOOSING 1
#define MG_SCREEN_CONFIRMED 2
#define MG_SCREEN_GOING_BACK 3

/* The guide layer's speaker, panel and frame for a choice. */
typedef struct MgGuideTriple {
    int32_t speaker;
    int32_t panel;
    int32_t frame;
} MgGuideTriple;

/* One panel of the mode menu or the player entry. */
typedef struct MgModePanel {
    /* Frames the panel has been pointed at; picks its picture's frame. */
    int32_t counter;
    int32_t index;
    /* Shows the image (read through segment 15) in the scene; shared by the screen's panels. */
    DisplayCommand* sprite;
    /* Null when the heap had no room: the panel's picture is then not drawn. */
    FrameImage* image;
    MgTween tween;
} MgModePanel;

/* ---- The mode menu ---------------------------------------------------------------------------- */

#define MG_MODE_PANELS 4
#define MG_MODE_PANEL_WIDTH 124
#define MG_MODE_PANEL_HEIGHT 51
/* The panels' labels; their pictures are groups 420..423. */
#define MG_MENU_LABEL_GROUP 424

typedef struct MgModeMenu {
    int32_t state;
    /* row + 2 x column: 0 single game, 1 series, 2 and 3 the quiz set-ups. */
    int32_t cursor;
    MgObjPool pool;
    MgModePanel panels[MG_MODE_PANELS];
    SceneNode* model;
    MgSession* session;
    uint8_t row;
    uint8_t column;
} MgModeMenu;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the panel model's scene command list (a console address), the four frame tables of the
 * panels' pictures, each panel's rest and start position and guide triple. */
typedef struct MgModeMenuFrames {
    uint8_t a[4];
    uint8_t b[8];
    uint8_t c[6];
    uint8_t d[8];
} MgModeMenuFrames;

extern uint32_t gMgModeMenuPanelList;
extern MgModeMenuFrames gMgModeMenuFrames;
extern Vec3f gMgModeMenuRestPositions[MG_MODE_PANELS];
extern Vec3f gMgModeMenuStartPositions[MG_MODE_PANELS];
extern MgGuideTriple gMgModeMenuGuide[MG_MODE_PANELS];

void MgModeMenu_Init(MgModeMenu* menu, MgSession* session);
void MgModeMenu_InitPanels(MgModeMenu* menu);
void MgModeMenu_LoadImages(void);
/* The pool of four over slots from the heap (none when it has no room). */
void MgModeMenu_InitPool(MgModeMenu* menu);
/* MG_kind 0..3 becomes the cursor; any other kind keeps it. */
void MgModeMenu_SetCursorFromKind(MgModeMenu* menu);
void MgModeMenu_Enter(MgModeMenu* menu);
void MgModeMenu_SpawnPanels(MgModeMenu* menu);
/* 0..3 the confirmed choice (MG_kind written), 4 back, 5 nothing yet. */
int32_t MgModeMenu_Update(MgModeMenu* menu);
void MgModeMenu_Draw(MgModeMenu* menu);
void MgModeMenu_Leave(MgModeMenu* menu);
void MgModeMenu_FlyOff(MgModeMenu* menu);
void MgModeMenu_ShowGuide(MgModeMenu* menu);
int32_t MgModeMenu_IsIdle(const MgModeMenu* menu);
/* The panels' pool callback and their model's draw hook (event 5). */
void MgModeMenu_UpdatePanel(void);
int32_t MgModeMenu_DrawPanel(int32_t event, SceneNode* node);
/* The picture frame table[(counter / divisor) mod count] of the group; null without it. */
ImageRecord* MgModeMenu_PickFrame(int32_t group, const uint8_t* table, int32_t divisor, int32_t count,
                                  int32_t counter);
/* Panel 0..3's picture for the counter. */
ImageRecord* MgModeMenu_PanelPicture(int32_t panel, int32_t counter);

/* ---- The player entry ------------------------------------------------------------------------- */

#define MG_ENTRY_PANELS 2
#define MG_ENTRY_PANEL_WIDTH 156
#define MG_ENTRY_PANEL_HEIGHT 51
#define MG_ENTRY_LIGHT_GROUP 434
#define MG_ENTRY_CARTRIDGE_GROUP 419

typedef struct MgJoinLight {
    int32_t player;
    DisplayCommand* sprite;
    ImageRecord* picture;
    /* 0..4095: how far the light swings. */
    float glow;
    /* 0..1: how far it pulses. */
    float pulse;
} MgJoinLight;

typedef struct MgCartPicture {
    DisplayCommand* sprite;
    /* The picture of the cartridge now in the port, or none. */
    ImageRecord* picture;
    int32_t port;
} MgCartPicture;

typedef struct MgPlayerEntry {
    int32_t state;
    /* 0 the players panel, 1 the go panel. */
    int32_t cursor;
    MgObjPool panelPool;
    MgModePanel panels[MG_ENTRY_PANELS];
    MgObjPool lightPool;
    MgJoinLight lights[MG_PLAYERS];
    MgObjPool cartridgePool;
    MgCartPicture cartridges[MG_PLAYERS];
    /* Drawn into the players panel's picture; the screen's group (lights and cartridges) is its
     * child. */
    SceneNode* playerModel;
    SceneNode* panelModel;
    SceneNode* lightModel;
    SceneNode* cartridgeModel;
    MgSession* session;
    SceneNode* group;
} MgPlayerEntry;

/* Front-end data (zeros until a table set): the four models' scene command lists, the panels'
 * start, rest and confirm positions and the guide triples: by cursor for MG_kind 0 and 1 with
 * somebody joined, the one for nobody joined, and by cursor for MG_kind 3. */
extern uint32_t gMgPlayerEntryPanelList;
extern uint32_t gMgPlayerEntryLightList;
extern uint32_t gMgPlayerEntryCartridgeList;
extern uint32_t gMgPlayerEntryPlayerList;
extern Vec3f gMgPlayerEntryStartPositions[MG_ENTRY_PANELS];
extern Vec3f gMgPlayerEntryRestPositions[MG_ENTRY_PANELS];
extern Vec3f gMgPlayerEntryConfirmPositions[MG_ENTRY_PANELS];
extern MgGuideTriple gMgPlayerEntryGuide[MG_ENTRY_PANELS];
extern MgGuideTriple gMgPlayerEntryGuideNobody;
extern MgGuideTriple gMgPlayerEntryGuidePairs[MG_ENTRY_PANELS];

void MgPlayerEntry_Init(MgPlayerEntry* entry, MgSession* session);
void MgPlayerEntry_LoadImages(void);
void MgPlayerEntry_InitPanels(MgPlayerEntry* entry);
void MgPlayerEntry_InitLights(MgPlayerEntry* entry);
void MgPlayerEntry_InitCartridges(MgPlayerEntry* entry);
void MgPlayerEntry_InitPools(MgPlayerEntry* entry);
void MgPlayerEntry_Enter(MgPlayerEntry* entry);
void MgPlayerEntry_Leave(MgPlayerEntry* entry);
void MgPlayerEntry_SpawnAll(MgPlayerEntry* entry);
void MgPlayerEntry_SpawnPanels(MgPlayerEntry* entry);
void MgPlayerEntry_SpawnLights(MgPlayerEntry* entry);
/* Only for MG_kind 0 and 1, whose games use the cartridges' creatures. */
void MgPlayerEntry_SpawnCartridges(MgPlayerEntry* entry);
/* 0 confirmed, 1 back, 2 nothing yet. */
int32_t MgPlayerEntry_Update(MgPlayerEntry* entry);
void MgPlayerEntry_Draw(MgPlayerEntry* entry);
void MgPlayerEntry_DrawPanels(MgPlayerEntry* entry);
/* MG_kind 3: the go panel faces the players once the pair has joined, and away until then. */
void MgPlayerEntry_UpdateGoPanel(MgPlayerEntry* entry);
void MgPlayerEntry_MovePanelsAway(MgPlayerEntry* entry);
void MgPlayerEntry_FlyOff(MgPlayerEntry* entry);
void MgPlayerEntry_ShowGuide(MgPlayerEntry* entry);
int32_t MgPlayerEntry_IsIdle(const MgPlayerEntry* entry);
int32_t MgPlayerEntry_IsGoPanelIdle(const MgPlayerEntry* entry);
/* Player 1 (bit 0) and at least one more have joined. */
int32_t MgPlayerEntry_IsPairReady(const MgPlayerEntry* entry);
/* The picture of the cartridge in the record's port, or null when there is none. */
ImageRecord* MgPlayerEntry_GetCartridgePicture(const MgCartPicture* record);
/* Pool callbacks and the models' draw hooks (event 5). */
void MgPlayerEntry_UpdatePanel(void);
int32_t MgPlayerEntry_DrawPanel(int32_t event, SceneNode* node);
void MgPlayerEntry_UpdateLight(void);
int32_t MgPlayerEntry_DrawLight(int32_t event, SceneNode* node);
void MgPlayerEntry_UpdateCartridge(void);
int32_t MgPlayerEntry_DrawCartridge(int32_t event, SceneNode* node);

/* ---- The computer level menu ------------------------------------------------------------------ */

#define MG_LEVEL_PANELS 4
#define MG_LEVEL_PANEL_WIDTH 100
#define MG_LEVEL_PANEL_HEIGHT 26
#define MG_LEVEL_GROUP 426
/* Bit 2 of the settings block's first byte: the strongest level is offered. */
#define MG_LEVEL_TOP_UNLOCKED 0x04u

typedef struct MgLevelPanel {
    int32_t index;
    FrameImage* image;
    DisplayCommand* sprite;
    MgTween tween;
} MgLevelPanel;

/* Panel k stands for MG_level 3 - k. */
typedef struct MgLevelMenu {
    int32_t state;
    int32_t cursor;
    MgObjPool pool;
    MgLevelPanel panels[MG_LEVEL_PANELS];
    SceneNode* model;
    MgSession* session;
    /* Taken when the menu is set up: an unlock earned later shows at the next set-up. */
    uint8_t settings[SAVE_SETTINGS_BLOCK_SIZE];
} MgLevelMenu;

/* Front-end data (zeros until a table set): the panel model's scene command list, each panel's
 * picture (image group 426 entry), start positions, rest positions (0..3 with the strongest level
 * offered, 4..7 without) and the guide triples by cursor for MG_kind 0 and for the other kinds. */
extern uint32_t gMgLevelMenuPanelList;
extern int32_t gMgLevelMenuPictures[MG_LEVEL_PANELS];
extern Vec3f gMgLevelMenuStartPositions[MG_LEVEL_PANELS];
extern Vec3f gMgLevelMenuRestPositions[2 * MG_LEVEL_PANELS];
extern MgGuideTriple gMgLevelMenuGuide[2][MG_LEVEL_PANELS];

void MgLevelMenu_Init(MgLevelMenu* menu, MgSession* session);
void MgLevelMenu_LoadImages(void);
void MgLevelMenu_InitPanels(MgLevelMenu* menu);
void MgLevelMenu_InitPool(MgLevelMenu* menu);
void MgLevelMenu_Enter(MgLevelMenu* menu);
void MgLevelMenu_SpawnPanels(MgLevelMenu* menu);
void MgLevelMenu_Leave(MgLevelMenu* menu);
/* 0..3 the chosen panel (MG_level written), 4 back, 5 nothing yet. */
int32_t MgLevelMenu_Update(MgLevelMenu* menu);
void MgLevelMenu_Draw(MgLevelMenu* menu);
void MgLevelMenu_DrawPanels(MgLevelMenu* menu);
void MgLevelMenu_Confirm(MgLevelMenu* menu);
void MgLevelMenu_FlyOff(MgLevelMenu* menu);
int32_t MgLevelMenu_IsTopOffered(const MgLevelMenu* menu);
int32_t MgLevelMenu_IsIdle(const MgLevelMenu* menu);
void MgLevelMenu_ShowGuide(MgLevelMenu* menu);
void MgLevelMenu_UpdatePanel(void);
int32_t MgLevelMenu_DrawPanel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
