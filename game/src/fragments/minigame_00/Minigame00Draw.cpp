// Mini-game 0's presentation: the scene's drawing, the callbacks its geo lists name, the players'
// glows and animation, the sparks of a taken item, the opening screen's flyers and the tuning menu.

#include "game/fragments/minigame_00/Minigame00.h"

#include "game/graphics/SceneDraw.h"

#include "Minigame00Internal.h"

extern "C" {

void Minigame00_Draw(MgRun* /*run*/) {
    if (gMg00.stage != nullptr) {
        Obj_DrawTree(gMg00.stage);
    }
}

void Mg00_SetupTuningMenu(void) {}

void Mg00_InitGlows(void) {}

void Mg00_AttachGlow(MgObj* /*player*/) {}

void Mg00_SparkBurst(MgObj* /*item*/, int32_t /*seat*/) {}

void Mg00_CreateIntroFlyers(void) {}

void Mg00_AnimatePlayer(MgObj* /*obj*/) {}

int32_t Mg00_FaceCameraA(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_FaceCameraB(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_SetScissor(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_DrawEnemy(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_DrawTile(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_DrawItem(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg00_DrawGlow(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

} // extern "C"
