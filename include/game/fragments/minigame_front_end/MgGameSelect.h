#pragma once

/* The mini-game select screen: twelve game panels under a title board that cross-fades to the
 * highlighted game, a player-coloured hand with a rocking pointer, and two creature previews of the
 * highlighted game loaded through a model loader each. One player (a human with his own controller,
 * or the computer) moves the hand and picks a game, or in a series a roulette runs and stops on a
 * game not played yet; the choice becomes MG_game. The front end's phase 4 and the series mode use
 * it. Its assets live in the heap region "MGGS". Game threads only. */

#include "game/core/MgSession.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgGameSelect_Update */
#define MG_GAME_SELECT_CHOSEN 0
#define MG_GAME_SELECT_BACK 1
#define MG_GAME_SELECT_BUSY 2

/* mode */
#define MG_GAME_SELECT_ROULETTE 0
#define MG_GAME_SELECT_MANUAL 1
/* flags: the choice was made. */
#define MG_GAME_SELECT_DECIDED 0x80u
/* The objects' kinds, in their MgObj flags. */
#define MG_GAME_SELECT_KIND_BOARD 0x10u
#define MG_GAME_SELECT_KIND_PANEL 0x20u
#define MG_GAME_SELECT_KIND_PREVIEW 0x40u

#define MG_GAME_SELECT_PREVIEWS 2
#define MG_GAME_SELECT_BOARD_WIDTH 258
#define MG_GAME_SELECT_BOARD_HEIGHT 23
#define MG_GAME_SELECT_ICON_SIZE 64
#define MG_GAME_SELECT_ICON_GROUP 370
#define MG_GAME_SELECT_HAND_GROUP 434
/* The mask of a series in which every game was played; it is stored as 0. */
#define MG_ALL_GAMES_PLAYED 0x0FFFu

typedef struct MgBoardTitle {
    ImageRecord* picture;
    uint8_t alpha;
} MgBoardTitle;

typedef struct MgBoardRecord {
    DisplayCommand* sprite;
    /* Null when the heap had no room: the board's picture is then not drawn. */
    FrameImage* image;
    MgTween tween;
    MgBox box;
    MgBoardTitle titles[MG_GAME_COUNT];
} MgBoardRecord;

typedef struct MgGameRecord {
    MgTween tween;
    DisplayCommand* sprite;
    FrameImage* image;
    int32_t reserved;
    uint8_t game;
} MgGameRecord;

/* The cursor is two of these: 0 the hand, 1 the pointer on it. */
typedef struct MgCursorPart {
    int32_t kind;
    MgObj* object;
    /* The hand's game panel, the pointer's hand; null while there is none. */
    MgObj* target;
    ImageRecord* picture;
    DisplayCommand* sprite;
    MgTween tween;
} MgCursorPart;

typedef struct MgPreviewRecord {
    /* The game shown, -1 at first. */
    int32_t game;
    int32_t number;
    MgTween tween;
    ModelLoader* loader;
} MgPreviewRecord;

/* A creature preview of a game, from the front end's data. */
typedef struct MgPreviewDescriptor {
    uint16_t model;
    /* 0..3 idle (the first also starts the preview), 4 the chosen game's. */
    int32_t animations[5];
    /* 0..3 with the idle animations, 4 the rare one. */
    int32_t texAnimations[5];
    float scale;
    int16_t rotationX;
    int16_t rotationY;
    int16_t rotationZ;
    Vec3f position;
} MgPreviewDescriptor;

/* The snapshot prints state, cursor, target, mode, player, roulette phase and flags (SEL_menu). */
typedef struct MgGameSelect {
    /* Frames since the start; the computer player's move clock, reset at each of its moves. */
    int32_t frames;
    int32_t state;
    int32_t cursor;
    int32_t target;
    /* The board and the 12 panels; the previews; the hand and its pointer. */
    MgObjPool panelPool;
    MgObjPool previewPool;
    MgObjPool cursorPool;
    MgBoardRecord board;
    /* From the heap: 12, 2 and 2 records; null when it had no room. */
    MgGameRecord* games;
    MgCursorPart* cursorParts;
    MgPreviewRecord* previews;
    SceneNode* boardModel;
    SceneNode* panelModel;
    SceneNode* cursorModel;
    MgSession* session;
    int32_t mode;
    /* 0..3, or -1: the computer chooses. */
    int32_t player;
    int32_t rouletteFrames;
    int32_t rouletteSteps;
    /* 6..18 steps before the roulette may stop. */
    int32_t rouletteMinimum;
    /* 0 spinning, 1 stopped. */
    int32_t roulettePhase;
    uint8_t flags;
    /* The computer player's steps toward its target so far, and the game its walk began on. */
    int32_t computerSteps;
    int32_t walkStart;
} MgGameSelect;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the board, panel and cursor models' scene command lists, each game's start, rest and
 * confirm position and icon (image group 370 entry), the 24 preview descriptors (game g's two at 2g
 * and 2g + 1; null for none), the previews' palette value, and SEL_nav: each game's neighbours up,
 * down, left and right. */
extern uint32_t gMgGameSelectBoardList;
extern uint32_t gMgGameSelectPanelList;
extern uint32_t gMgGameSelectCursorList;
extern Vec3f gMgGameSelectStartPositions[MG_GAME_COUNT];
extern Vec3f gMgGameSelectRestPositions[MG_GAME_COUNT];
extern Vec3f gMgGameSelectConfirmPositions[MG_GAME_COUNT];
extern int32_t gMgGameSelectIcons[MG_GAME_COUNT];
extern const MgPreviewDescriptor* gMgGameSelectPreviews[MG_GAME_COUNT * MG_GAME_SELECT_PREVIEWS];
extern int32_t gMgGameSelectPalette;
extern uint8_t gMgSelectNav[MG_GAME_COUNT][4];

/* The model loading of the front end's creatures, the previews' and the series stage's: the
 * program's model system and loader by default, which refuses requests while no model-loader thread
 * runs. Tests and benchmarks put loaders of their own in its place. */
typedef struct MgPreviewLoading {
    void (*initSystem)(void);
    ModelLoader* (*create)(int32_t flags);
    int32_t (*requestModel)(ModelLoader* loader, int32_t model, int32_t colour);
    int32_t (*wait)(ModelLoader* loader);
    SceneNode* (*modelRoot)(const ModelLoader* loader);
    int32_t (*loadAnimation)(ModelLoader* loader, SceneObject* object, int32_t n);
    /* A cartridge creature's model in its own colours (alternate: shown shiny). */
    int32_t (*request)(ModelLoader* loader, int32_t species, int32_t colour, int32_t alternate);
} MgPreviewLoading;
/* Null: the program's own again. */
void MgGameSelect_UseLoading(const MgPreviewLoading* loading);

/* ---- Flow and choosing ------------------------------------------------------------------------- */

/* Under "MGGS": the cursor on MG_game, the objects set up, the guide quiet. */
void MgGameSelect_Init(MgGameSelect* select, MgSession* session);
/* The run of one choice by the player (0..3, or -1 for the computer); objects spawned. */
void MgGameSelect_Start(MgGameSelect* select, int32_t player);
/* 0 chosen (MG_game set), 1 back (MG_game set to the cursor too), 2 nothing yet. */
int32_t MgGameSelect_Update(MgGameSelect* select);
/* Objects freed, scene groups emptied, "MGGS" popped. */
void MgGameSelect_End(MgGameSelect* select);
void MgGameSelect_StepManual(MgGameSelect* select);
/* The computer player's simulated presses toward its target. */
uint16_t MgGameSelect_ComputerInput(MgGameSelect* select);
void MgGameSelect_StepRoulette(MgGameSelect* select);
/* A random game not played in the series yet. */
int32_t MgGameSelect_PickUnplayed(MgSession* session);
/* MG_played |= bits, stored as 0 once all twelve are played. */
void MgGameSelect_MarkPlayed(MgSession* session, uint16_t bits);
int32_t MgGameSelect_CountPlayed(const MgSession* session);
/* No tween of the panels, the board or the previews is busy. */
int32_t MgGameSelect_IsIdle(const MgGameSelect* select);
/* The hand's move is over or has run at least 1/n of its frames. */
int32_t MgGameSelect_IsCursorPast(const MgGameSelect* select, int32_t n);
/* Game g's icon. */
ImageRecord* MgGameSelect_GamePicture(int32_t g);
/* The confirm moves, the cross-check checkpoint, state 2 and the cover at alpha 100. */
void MgGameSelect_FinishChoice(MgGameSelect* select);

/* ---- Objects and drawing ----------------------------------------------------------------------- */

void MgGameSelect_LoadImages(void);
void MgGameSelect_InitBoard(MgGameSelect* select);
void MgGameSelect_InitPanels(MgGameSelect* select);
void MgGameSelect_InitPreviews(MgGameSelect* select);
void MgGameSelect_InitCursor(MgGameSelect* select);
void MgGameSelect_InitBoardImage(MgGameSelect* select);
void MgGameSelect_InitPools(MgGameSelect* select);
void MgGameSelect_Spawn(MgGameSelect* select);
void MgGameSelect_SpawnCursor(MgGameSelect* select);
/* The hand glides beside the object (placed there at once the first time). */
void MgGameSelect_PointCursorAt(MgObj* object);
void MgGameSelect_Confirm(MgGameSelect* select);
void MgGameSelect_FlyOff(MgGameSelect* select);
/* The drop and tumble of one object over the frames. */
void MgGameSelect_DropObject(MgTween* tween, MgObj* object, int32_t frames);
void MgGameSelect_Draw(MgGameSelect* select);
void MgGameSelect_DrawBoard(MgGameSelect* select);
void MgGameSelect_DrawPanels(MgGameSelect* select);
/* The descriptor's model through the loader, attached to the node, its first animations started. */
void MgGameSelect_LoadPreviewModel(ModelLoader* loader, int32_t model, SceneObject* node, int32_t animation,
                                   int32_t texAnimation);
/* Pool callbacks and the models' draw hooks (event 5). */
void MgGameSelect_UpdateBoard(void);
void MgGameSelect_UpdatePanel(void);
void MgGameSelect_UpdateCursor(void);
void MgGameSelect_UpdatePreview(void);
int32_t MgGameSelect_DrawPanel(int32_t event, SceneNode* node);
int32_t MgGameSelect_DrawCursor(int32_t event, SceneNode* node);
int32_t MgGameSelect_DrawBoardModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
