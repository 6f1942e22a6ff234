// The battle scene's picture steps of each frame: the stage's background, the split bar between
// the two views, and the callback node through which the stage tree hands the visual driver its
// draw sub-codes at the places its data chooses.

#include "game/fragments/battle/ActorModule.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/ActorUtilities.h"

#include "game/core/Application.h"
#include "game/core/BattleVisuals.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/battle/BattleHud.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/fragments/battle/CameraPrograms.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/WindowBoxes.h"

#include <cstdint>

namespace {

constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;
constexpr std::int32_t kBarThickness = 2;

// A 5-bit channel widened to 8 bits and mixed with the fade channel, back to 5 bits.
std::uint32_t Mix(std::uint32_t k, std::uint32_t f, std::uint32_t a) {
    const std::uint32_t e = (k << 3) | (k >> 2);
    return (e * (255 - a) + f * a) / 2040;
}

bool Active(const SceneCamera* camera) {
    return camera != nullptr && (camera->node.flags & BATTLE_CAMERA_ACTIVE) != 0;
}

} // namespace

extern "C" {

BattleScene gBattleScene;
uint8_t gBattleSplitBarColours[2][3];

int32_t BattleScene_BackgroundColour(uint32_t w, const uint8_t* fadeColour, uint8_t fadeAmount) {
    if (w == 0xFFFFFFFFu || w > 0xFFFFu) {
        return BATTLE_BACKGROUND_BLACK;
    }
    if (w == 0) {
        return -1;
    }
    if (fadeAmount == 0) {
        return static_cast<int32_t>(w | 1u);
    }
    const std::uint32_t r = Mix((w >> 11) & 31u, fadeColour[0], fadeAmount);
    const std::uint32_t g = Mix((w >> 6) & 31u, fadeColour[1], fadeAmount);
    const std::uint32_t b = Mix((w >> 1) & 31u, fadeColour[2], fadeAmount);
    return static_cast<int32_t>(r << 11 | g << 6 | b << 1 | 1u);
}

void BattleScene_ClearBackground(void) {
    const BattleScene& s = gBattleScene;
    const int32_t colour = BattleScene_BackgroundColour(s.background, s.fadeColour, s.fadeAmount);
    if (colour < 0) {
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, kWidth, kHeight);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, static_cast<uint16_t>(colour));
    }
}

void BattleScene_DrawSplitBar(void) {
    const SceneCamera* second = gBattleScene.secondCamera;
    if (!Active(second)) {
        return;
    }
    const uint8_t* top = gBattleSplitBarColours[0];
    const uint8_t* bottom = gBattleSplitBarColours[1];
    if (second->y == 0) { // side by side
        Window_DrawBackground(second->x - 1, 0, kBarThickness, kHeight, top, bottom);
        return;
    }
    const int32_t m = Game::Ask(&GameApplication::Port_WideMarginPixels, 0);
    if (m > 0) {
        BattleHud_SetAnchor(HUD_ANCHOR_WINDOW);
    }
    Window_DrawBackground(-(m > 0 ? m : 0), second->y - 1, kWidth + 2 * (m > 0 ? m : 0), kBarThickness, top,
                          bottom);
    if (m > 0) {
        BattleHud_SetAnchor(HUD_ANCHOR_NONE);
    }
}

void BattleScene_Update(void) {
    BattleScene& s = gBattleScene;
    ActorSys_Command(2);
    Camera_Command(2, s.mainCamera, s.secondCamera);
    SmallCamera_Command(2, s.smallCamera[0], s.smallCamera[1]);
    SmallCamera_Draw(s.smallScene[0], s.portrait[0]);
    SmallCamera_Draw(s.smallScene[1], s.portrait[1]);
    BattleVis_Callback(2, s.mainCamera, 0);
}

void BattleScene_Draw(void) {
    BattleScene& s = gBattleScene;
    BattleScene_ClearBackground();
    Gfx_TickEffectClock();
    // The stage tree's callback nodes hand the driver sub-codes 0 and 3 where its data puts them.
    if (Active(s.mainCamera) && s.mainTree != nullptr) {
        Obj_DrawTree(s.mainTree);
    }
    BattleVis_Callback(5, s.mainCamera, 4);
    if (Active(s.secondCamera) && s.secondTree != nullptr) {
        Obj_DrawTree(s.secondTree);
    }
    BattleScene_DrawSplitBar();
}

int32_t BattleScene_NodeDraw(int32_t event, SceneNode* node) {
    if (event == 2 && node != nullptr) {
        BattleVis_Callback(5, gBattleScene.mainCamera, static_cast<int32_t>(node->callbackArg));
    }
    return 0;
}

} // extern "C"
