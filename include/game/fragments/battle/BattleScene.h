#pragma once

/* The battle scene's per-frame picture steps: the background clear of the stage, the split bar
 * between the two views and the stage tree's callback node that hands the visual driver its draw
 * sub-codes. */

#include "game/graphics/SceneGraph.h"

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
} BattleScene;
extern BattleScene gBattleScene;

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
/* Event 2 (before drawing): the visual driver's draw with the node's parameter word as sub-code. */
int32_t BattleScene_NodeDraw(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
