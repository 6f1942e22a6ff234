#pragma once

/* What the game's other code calls of the battle visuals. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleEvent;
struct FrameImage;
struct GameScreen;

/* The beam log's phase register: the last value any caller wrote and the site it came from. */
void Port_SetBeamPhase(uint32_t phase, uint32_t origin);

/* Non-zero while the battle has its 3D scene; with 0 the battle runs without it (its screen is
 * cleared and every event's picture counts as shown after a fixed hold). */
extern uint32_t gBattleSceneActive;
/* The scene of the stage (the battle's arena) on the screen; the visuals read the shown event for
 * the whole battle. 0 (the scene inactive) when the heap had no room for it. */
int32_t BattleScene_Load(struct GameScreen* screen, int32_t stage, struct BattleEvent* shown);
/* The scene inactive and nothing of it remembered (its blocks go with the battle's region). */
void BattleScene_Forget(void);
/* Every battle frame while the scene is active. */
void BattleScene_Update(void);
void BattleScene_Draw(void);
/* The 32 x 32 16-bit portrait of the side's member that the scene renders each frame; null while
 * there is none. */
struct FrameImage* BattleScene_GetPortrait(int32_t side);

#ifdef __cplusplus
}
#endif
