// The runners, computer runners, camera, drawing and tuning screen of mini-game 8 are still to
// come: until then nothing moves.

#include "game/fragments/minigame_08/Minigame08.h"

extern "C" {

void Mg08_InitComputerProfiles(void) {}
void Mg08_UpdateStartCamera(void) {}
void Mg08_UpdateFinishScene(void) {}
void Mg08_UpdateTuning(void) {}
void Mg08_DrawTuning(void) {}
int32_t Mg08_UpdateRunner(int32_t, SceneNode*) { return 0; }
int32_t Mg08_UpdateCamera(int32_t, SceneNode*) { return 0; }
int32_t Mg08_FaceCamera(int32_t, SceneNode*) { return 0; }
void Mg08_FollowRunnerArrow(void) {}
void Mg08_UpdateBoardIcon(void) {}
int32_t Mg08_DrawFigure(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawTinted(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawTrap(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawAnimatedSprite(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawPlayerSign(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawRankSign(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawPlayerNumber(int32_t, SceneNode*) { return 0; }
int32_t Mg08_DrawLaneFloor(int32_t, SceneNode*) { return 0; }

} // extern "C"
