#pragma once

/* The battle scene's per-frame picture steps: the background clear of the stage, the split bar
 * between the two views and the stage tree's callback node that hands the visual driver its draw
 * sub-codes. */

#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

struct Arena;
struct AssetArchive;
struct BattleEvent;
struct ModelLoader;

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Camera flags bit 4: the camera's view is drawn. */
#define BATTLE_CAMERA_ACTIVE 0x10u
/* A background word of -1 or beyond 16 bits fills with this colour. */
#define BATTLE_BACKGROUND_BLACK 0x0001u

typedef struct BattleScene {
    SceneCamera* mainCamera;
    SceneCamera* secondCamera;
    SceneNode* mainTree;
    SceneNode* secondTree;
    /* The portrait cameras' scenes and the images they draw into (A: side 0, B: side 1). */
    SceneNode* smallScene[2];
    struct FrameImage* portrait[2];
    SceneCamera* smallCamera[2];
    int32_t stage;
    /* The stage's background word: a 5-5-5-1 colour, 0 (depth only) or a fill with black. */
    uint32_t background;
    /* The stage fade: its colour and amount (0-255). */
    uint8_t fadeColour[3];
    uint8_t fadeAmount;
    /* The cameras themselves (main, second, small A, small B) and the portraits' shared depth. */
    SceneCamera cameras[4];
    struct FrameImage* depth;
    /* One loader per actor (buffer flags 5), the third (flags 2) and the one for model 252. */
    struct ModelLoader* actorLoader[2];
    struct ModelLoader* thirdLoader;
    struct ModelLoader* specialLoader;
    /* The stage archive and its entry of this stage; the actors' archive. */
    struct AssetArchive* stageArchive;
    void* stageData;
    struct AssetArchive* actorArchive;
    /* What the scene's trees were built in (shrunk to what they took). */
    struct Arena* arena;
    struct BattleEvent* shown;
} BattleScene;
extern BattleScene gBattleScene;

/* The overlay's geo lists (console addresses) of the two stage trees and the two portrait scenes;
 * zeros until its data image is lifted. */
typedef struct BattleSceneLists {
    uint32_t stage[2];
    uint32_t small[2];
} BattleSceneLists;
extern BattleSceneLists gBattleSceneLists;

/* The split bar's two colours (top, bottom), the overlay's data; zeros until it is lifted. */
extern uint8_t gBattleSplitBarColours[2][3];

/* One frame of the scene: the actors, the camera programs, the portraits and the visual driver. */
/* (BattleScene_Update and BattleScene_Draw are declared with the battle loop's calls.) */

/* The colour the background word w clears to with the fade applied; -1 when w only clears depth. */
int32_t BattleScene_BackgroundColour(uint32_t w, const uint8_t* fadeColour, uint8_t fadeAmount);
void BattleScene_ClearBackground(void);
/* The bar between the views while the second camera is active: an upright bar left of a window at
 * y 0, else a flat one above the window, across the widened screen in 16:9. */
void BattleScene_DrawSplitBar(void);
/* The stage of the scene load: its data's first routine for its effect, the main tree and the
 * background word from the data's second routine. */
void BattleScene_LoadStage(int32_t stage, void* data, struct Arena* arena);
void BattleScene_LoadSecondStage(struct Arena* arena);
/* Event 2 (before drawing): the visual driver's draw with the node's parameter word as sub-code. */
int32_t BattleScene_NodeDraw(int32_t event, SceneNode* node);

/* The routines the battle overlay's trees name by console address, for the program's code-address
 * table, in this order: BattleScene_NodeDraw, StageLight_Light1Callback, StageLight_Light2Callback,
 * StageLight_AmbientCallback, BattleVis_SetDrawLayer3, BattleVis_SetDrawLayer0,
 * BattleVis_DrawLayerNoOp, BattleVis_OnDrawPortraitStrip. The overlay's ROM offset and the
 * routines' addresses (in that order) are the game data's own, zeros until it is lifted;
 * BattleScene_BindCodeAddresses enters them, ascending. An unbound entry (address 0) names nothing. */
#define BATTLE_SCENE_CALLBACKS 8
extern uint32_t gBattleOverlayRomStart;
extern uint32_t gBattleSceneCallbackAddresses[BATTLE_SCENE_CALLBACKS];
extern CodeAddressEntry gBattleSceneCodeAddresses[BATTLE_SCENE_CALLBACKS];
extern const uint32_t gBattleSceneCodeAddressCount;
void BattleScene_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif
