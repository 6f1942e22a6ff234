// Mini-game 5's presentation: the camera and its opening move, the lights, the lamp, sign and
// picture callbacks, the HUD, the frame, the puffs, the results poses and the tuning screen.

#include "game/fragments/minigame_05/Minigame05.h"

#include "game/audio/SoundEffects.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame05Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg05;

// Draws mini-game 5 and moves its camera, lights and results poses, working on the shared block
// gMg05. Minigame05_DrawScene draws the scene tree, then the HUD, intro, menus or result panel
// that the mode calls for, and the overlay tree last. The camera, light, sign, lamp and flash-quad
// functions are node callbacks that answer to certain event numbers and return 0 for the rest.
// Drawing also changes state: it advances the tag slide, the gauge's opening and its blink, and it
// triggers the winners' panel, so an extra or skipped draw shifts the timing. The camera and
// results steps are called from the state machine instead.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetCombine = 0xFC000000u;
// DrawFlashQuad points segment 15 at the current picture's pixels before it calls the quad's list.
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;
constexpr std::int32_t kSpeedOne = 0x10000;
constexpr float kUnit = 0x1p-32f;

// Offsets from the creature in the lamp order top, bottom, right, left; a choice of 1 to 4 indexes
// them after subtracting 1.
constexpr float kLampOffsets[MG05_LAMPS][2] = {{0, 220}, {0, -20}, {130, 130}, {-130, 130}};
constexpr std::int32_t kTagBase[MG05_PLAYERS][2] = {{41, 39}, {255, 39}, {41, 143}, {255, 143}};
// The slide distance is multiplied by this and added to the resting place in kTagBase. Player 0's
// tag comes in from the lower right, player 1's from the lower left.
constexpr std::int32_t kTagDirection[MG05_PLAYERS][2] = {{1, 1}, {-1, 1}, {1, 1}, {-1, 1}};
constexpr std::int32_t kGaugeBase[MG05_PLAYERS][2] = {{40, 19}, {210, 19}, {40, 123}, {210, 123}};

// Rounds to the nearest whole number, halves away from zero, unlike the plain casts elsewhere
// here, which cut the fraction off.
std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// Maps a 32-bit draw to 0 to 1: 0x80000000 gives 0.5. The largest draws round up to 2^32 as a
// float, so exactly 1.0 is possible.
float Unit(std::uint32_t draw) {
    return static_cast<float>(draw) * kUnit;
}

// x, y, w and h are whole pixels, s is in 32nds of a texel and the steps are in 1024ths, so 1024
// draws at natural size. Empty sizes are dropped here, which DrawGauge relies on when its middle
// part has no width.
void DrawPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 std::int32_t s, std::int32_t dsdx, std::int32_t dtdy) {
    if (image == nullptr || w <= 0 || h <= 0) {
        return;
    }
    Image_LoadTexture(image);
    Gfx_DrawTexRect(x, y, w, h, s, 0, dsdx, dtdy, 0);
}

// Sets colours and combine mode, points the segment at the picture, then calls the quad's list. A
// missing picture or list skips just its own command. The state is reset at the end so that later
// drawing does not inherit these settings.
void DrawFlashQuad(std::int32_t which, std::int32_t group, std::int32_t frame, std::uint32_t prim) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetPrimColor, prim);
    Game::Put(kSetEnvColor, 0xFFFFFFFFu);
    // Only the low 24 bits come from the stored word; the command byte is supplied by kSetCombine.
    Game::Put(kSetCombine | (gMg05FlashCombine[0] & 0xFFFFFFu), gMg05FlashCombine[1]);
    if (const ImageRecord* image = Image_Get(group, frame)) {
        Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    }
    if (const DisplayCommand* list = Port_ResolveDisplayList(gMg05FlashQuadLists[which])) {
        Gfx_CallList(list);
    }
    Render_ResetState();
}

// Ends a held pose on every fourth call, then moves state 2 on to 3 and any other state to 0. The
// counter is shared by the four players' copies of lamp j, so it advances once for each copy that
// is updated, not once per frame.
void StepLampAnimCounter(std::int32_t j) {
    Mg05Game& g = gMg05;
    const std::int32_t old = g.lampAnimCounter[j]++;
    // old is the value before the increment, so it runs 0, 1, 2, 3 and the change falls on the
    // fourth call.
    if (old > 2) {
        g.lampAnimCounter[j] = 0;
        g.lampAnimState[j] = g.lampAnimState[j] == 2 ? 3 : 0;
    }
}

// Sets the animation only when a different one is current, but sets the frame each time; repeated
// calls therefore freeze the pose.
void HoldAnimation(SceneObject* o, std::int32_t animation, std::int32_t frame) {
    if (o->animIndex != animation) {
        Obj_SetAnimation(o, animation);
    }
    Obj_SetAnimFrame(o, frame);
}

// Takes the tags through three stages kept in tagSlideCounter: 80 restarts, above 40 they fade in
// at a fixed offset of 40, and from 40 down to 0 they slide to their resting place. The slide
// waits for hudActive, and both movements stop during a pause.
void SlideTags() {
    Mg05Game& g = gMg05;
    if (g.tagSlideCounter == 80.0f) {
        g.slideOffset = 0.0f;
        g.slideSpeed = 12.0f;
        g.tagAlpha = 0;
        // 79 rather than 80, so that the next call does not restart again.
        g.tagSlideCounter = 79.0f;
    }
    if (g.tagSlideCounter > 40.0f) {
        if (g.paused == 0) {
            g.tagSlideCounter -= 1.0f;
        }
        // At 78 the alpha is 12, at 60 it is 120 and at 40 it is 240; the next call then sets 255.
        g.tagAlpha = std::clamp(480 - 6 * static_cast<std::int32_t>(g.tagSlideCounter), 0, 255);
        g.slideOffset = 40.0f;
        return;
    }
    g.tagAlpha = 255;
    if (g.hudActive != 0 && g.paused == 0) {
        g.tagSlideCounter = std::max(g.tagSlideCounter - g.slideSpeed, 0.0f);
        // The speed shrinks by a third per call: 12, 8, 5.33 and so on, giving offsets 40, 28, 20,
        // 14.67. Shrinking without end would cover only 36 of the 40 units, so it stops once the
        // speed is 0.5 or less and the rest is crossed at that steady pace.
        if (g.slideSpeed > 0.5f) {
            g.slideSpeed = g.slideSpeed * 2.0f / 3.0f;
        }
    }
    g.slideOffset = g.tagSlideCounter;
}

void DrawGauge(std::int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    const ImageRecord* frame = Image_Get(MG05_GROUP_GAUGE_FRAME, 0);
    const std::int32_t x = kGaugeBase[p][0];
    const std::int32_t y = kGaugeBase[p][1];
    if (frame != nullptr) {
        const std::int32_t w = frame->width;
        const std::int32_t h = frame->height;
        // The gauge opens from its centre. At offset 27 the middle is 0 wide and the two ends
        // touch, at 0 it is 54, and at the final -1 it is 56.
        const std::int32_t middle = 54 - 2 * g.gaugeOffset;
        DrawPicture(frame, x + g.gaugeOffset, y, w, h, 0, 1024, 1024);
        // The middle stretches the frame's last column; the right end is the frame mirrored.
        DrawPicture(frame, x + g.gaugeOffset + w, y, middle, h, (w - 1) << 5, 0, 1024);
        DrawPicture(frame, x + g.gaugeOffset + w + std::max(middle, 0), y, w, h, (w - 1) << 5, -1024, 1024);
    }
    // The fill appears once the frame is fully open; Minigame05_DrawHud counts the offset down to
    // -1.
    if (g.gaugeOffset != -1) {
        return;
    }
    const bool winning = pl.anim == MG05_ANIM_WIN;
    if (g.paused == 0) {
        // The cycle runs from 0 to 20 and makes the glow's alpha fall from 200 to 0 at 10, then
        // rise to 200 again. Outside play it is pinned at 10, which hides the glow, except for a
        // winner.
        pl.blink = (pl.blink + 1) % 21;
    }
    if (g.mode != MG05_MODE_PLAY && !winning) {
        pl.blink = 10;
    }
    // goalRate is goal / 60, so reaching the goal fills 60 pixels. With a goal of 80, a power of
    // 40 gives 30. The zero test avoids a division by zero, and the clamp below holds power beyond
    // the goal to the same width.
    std::int32_t width = g.goalRate > 0.0f ? static_cast<std::int32_t>(static_cast<float>(pl.power) / g.goalRate) : 0;
    width = std::clamp(width, 0, 60);
    if (winning) {
        width = 61;
    }
    const ImageRecord* fill = Image_Get(MG05_GROUP_GAUGE_FILL, 0);
    const ImageRecord* glow = Image_Get(MG05_GROUP_GAUGE_FILL, 1);
    for (const ImageRecord* image : {fill, glow}) {
        // A width of 0 has to be skipped before the division by width below.
        if (image == nullptr || width == 0) {
            continue;
        }
        const std::int32_t alpha = image == fill ? 255 : pl.blink <= 10 ? (10 - pl.blink) * 20 : (pl.blink - 10) * 20;
        Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
        // The whole picture is squeezed into the current width: a picture 60 wide drawn at 30
        // steps 2048, two texels per pixel.
        DrawPicture(image, x + 5, y + 3, width, image->height, 0, image->width * 1024 / width, 1024);
    }
}

// format must suit isFloat: the value arrives as a double and is cast to int when a %d is to print
// it. The selected line hides its value while blinkCounter is 0 to 9, and a null format prints the
// label alone.
void DrawLine(std::int32_t line, std::int32_t y, const char* label, const char* format, double value, bool isFloat) {
    Mg05Game& g = gMg05;
    Text_Print(90, y, "%s", label);
    if (format == nullptr || (g.tuningLine == line && g.blinkCounter <= 9)) {
        return;
    }
    if (isFloat) {
        Text_Print(230, y, format, value);
    } else {
        Text_Print(230, y, format, static_cast<int>(value));
    }
}

void DrawNamedLine(std::int32_t line, std::int32_t y, const char* label, const char* name) {
    Mg05Game& g = gMg05;
    Text_Print(90, y, "%s", label);
    if (!(g.tuningLine == line && g.blinkCounter <= 9)) {
        Text_Print(230, y, "%s", name);
    }
}

} // namespace

extern "C" {

// Copies the six camera floats into the node on event 2, so whatever moved gMg05.camera, the
// opening move or the tuning screen, takes effect when the tree is next processed.
int32_t Minigame05_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const float* c = gMg05.camera;
    SceneCamera_SetLookAt(reinterpret_cast<SceneCamera*>(node), 0, c[0], c[1], c[2], c[3], c[4], c[5]);
    return 0;
}

// Both lights are aimed from the camera's current eye and target, so they follow it as it moves;
// which tells the library function which of the two it is.
static int32_t AimLight(int32_t event, SceneNode* node, int32_t which) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const Vec3f eye{gMg05.camera[0], gMg05.camera[1], gMg05.camera[2]};
    const Vec3f target{gMg05.camera[3], gMg05.camera[4], gMg05.camera[5]};
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
    return 0;
}

int32_t Minigame05_LightCallbackA(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_A);
}

int32_t Minigame05_LightCallbackB(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_B);
}

// Moves the camera from key to key, one step per call, and does nothing while paused. Finishing
// the last key turns the HUD on. Play starts only if the mode is already MG05_MODE_CAMERA, so a
// move that finishes during the countdown waits for the count to end.
void Minigame05_StepCamera(void) {
    Mg05Game& g = gMg05;
    if (g.paused != 0) {
        return;
    }
    if (g.cameraPreset != 0 && g.cameraKey <= 3) {
        const Mg05CameraKey& key = kCameraKeys[g.cameraKey];
        // The steps are fixed once per key, from the distance left at that moment. At preset 1 and
        // speed 2 each step is 2 percent of the way: going from x = 750 to 0 takes 50 steps of
        // -15.
        if (g.keyInProgress == 0) {
            const float rate = static_cast<float>(g.cameraPreset) * key.speed + g.speedAddition;
            for (int i = 0; i < 6; ++i) {
                g.keySteps[i] = (key.values[i] - g.camera[i]) / 100.0f * rate;
            }
            g.keyInProgress = 1;
        }
        int arrived = 0;
        // Each component stops on its own at the exact key value, so rounding cannot carry it
        // past. One that has arrived keeps its step, tests as arrived again on each later call,
        // and so still counts until all six are there together.
        for (int i = 0; i < 6; ++i) {
            const float step = g.keySteps[i];
            const float moved = g.camera[i] + step;
            if (step == 0.0f) {
                ++arrived;
            } else if (step > 0.0f ? moved >= key.values[i] : moved <= key.values[i]) {
                g.camera[i] = key.values[i];
                ++arrived;
            } else {
                g.camera[i] = moved;
            }
        }
        if (arrived == 6) {
            g.keyInProgress = 0;
            if (g.cameraKey == 3) {
                g.hudActive = 1;
            }
            // Ends at 4, which fails the test above and keeps kCameraKeys from being read past its
            // last entry.
            g.cameraKey += 1;
        }
    }
    if (g.cameraPreset == 0) {
        // No opening move: the camera is at its play position already.
        g.hudActive = 1;
    }
    if ((g.cameraPreset == 0 || g.cameraKey > 3) && g.mode == MG05_MODE_CAMERA) {
        g.mode = MG05_MODE_PLAY;
    }
}

int32_t Minigame05_DrawFlashQuadA(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    Mg05Game& g = gMg05;
    g.flashCounter += 1;
    // Frames 1 to 5 follow in order, then a random restart from 0 to 6 is drawn. A restart at 6 is
    // shown once, because the next call makes it 7 and draws again.
    if (g.flashCounter > 5) {
        g.flashCounter = static_cast<std::int32_t>(Random_LibNext() % 7);
    }
    DrawFlashQuad(0, MG05_GROUP_FLASH_A, g.flashCounter, Game::Rgba(255, 255, 0, 255));
    return 0;
}

int32_t Minigame05_DrawFlashQuadB(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    static std::int32_t frame = 0;
    // The last frame is kept in a static variable, so a pause freezes this quad on one picture
    // instead of letting it flicker.
    if (gMg05.paused == 0) {
        frame = static_cast<std::int32_t>(Random_LibNext() % 7);
    }
    DrawFlashQuad(1, MG05_GROUP_FLASH_B, frame, 0xFFFFFFFFu);
    return 0;
}

// Acts only on event 2 during play, and not for input type 2.
int32_t Minigame05_UpdateSign(int32_t event, SceneNode* node) {
    Mg05Game& g = gMg05;
    if (event != 2 || g.mode != MG05_MODE_PLAY || g.input == 2) {
        return 0;
    }
    // The count is tested before it goes up, so the first eligible call acts and then every sixth
    // one after it.
    if (g.signCalls++ % 6 != 0) {
        return 0;
    }
    // Relies on SceneObject beginning with its node, whose address set-up registered.
    auto* sign = reinterpret_cast<SceneObject*>(node);
    Obj_SetAnimSpeed(sign, kSpeedOne);
    Obj_SetTexAnimFrame(sign, 0);
    if (g.sharedButtons != 0 && sign->texAnimIndex != 2) {
        Obj_SetTexAnimation(sign, 2);
    }
    return 0;
}

// Called for each player's copy of a lamp, with the lamp index 0 to 3 as argument. Event 0 puts
// the lamp in its resting pose; event 2 animates it, but only while it is lit and play is running.
int32_t Minigame05_UpdateLamp(int32_t event, SceneNode* node) {
    Mg05Game& g = gMg05;
    auto* lamp = reinterpret_cast<SceneObject*>(node);
    const auto j = static_cast<std::int32_t>(node->callbackArg & 3);
    if (event == 0) {
        HoldAnimation(lamp, 0, 8);
        return 0;
    }
    // lamp is numbered from 1 while j starts at 0, hence j + 1.
    if (event != 2 || g.lamp[j + 1] == 0 || g.mode != MG05_MODE_PLAY || g.paused != 0) {
        return 0;
    }
    Obj_SetAnimSpeed(lamp, kSpeedOne);
    // The callback knows its lamp but not its player, so any lit lamp past this point hides the
    // markers of all four players, and one past frame 5 ends all reaches.
    if (AnimPast(lamp, 4)) {
        for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
            HideMarker(p);
        }
    }
    if (AnimPast(lamp, 5)) {
        for (Mg05PlayerState& pl : g.players) {
            pl.reaching = 0;
        }
    }
    switch (g.lampAnimState[j]) {
    // State 3 is the lit pose: the model is held at frame 4, the texture animation shows which
    // button the lamp asks for, and its frames run round 0 to 4.
    case 3: {
        if (AnimFrame(lamp) >= 4) {
            Obj_SetAnimFrame(lamp, 4);
        }
        const std::int32_t shown = g.lampButton[j] == MG05_BUTTON_B ? 1 : 0;
        if (lamp->texAnimIndex != shown) {
            Obj_SetTexAnimation(lamp, shown);
        }
        if (lamp->texAnimFrame > 4) {
            Obj_SetTexAnimFrame(lamp, 0);
        }
        break;
    }
    // State 2 holds frame 0 and leads on to 3; state 1 holds frame 5 and leads to 0.
    // StepLampAnimCounter makes both changes.
    case 2:
        HoldAnimation(lamp, 0, 0);
        StepLampAnimCounter(j);
        break;
    case 1:
        HoldAnimation(lamp, 0, 5);
        StepLampAnimCounter(j);
        break;
    default:
        break;
    }
    return 0;
}

void Minigame05_DrawHud(void) {
    Mg05Game& g = gMg05;
    if (g.paused != 0) {
        g.slideOffset = std::min(g.slideOffset, 40.0f);
    }
    SlideTags();
    const float slide = g.slideOffset;
    // The scale follows the slide: 1.5 at an offset of 40 and 0.7 at rest.
    const float s = slide * 0.02f + 0.7f;
    // e and f move the corner back by half of the growth of a 36 by 28 picture, so it grows about
    // its centre. At slide 40 they are -14 and -11, which puts player 0's tag at x = -14 + 41 + 40
    // = 67 and y = -11 + 39 + 40 = 68.
    const auto e = static_cast<std::int32_t>(36.0f * (0.7f - s) * 0.5f);
    const auto f = static_cast<std::int32_t>(28.0f * (0.7f - s) * 0.5f);
    // The texture step is the inverse of the scale: 1024 / 1.5 rounds to 683.
    const std::int32_t step = Round(1024.0f / s);
    if (!InDemo()) {
        for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
            Gfx_CallList(gMgSpriteSetupList);
            Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(g.tagAlpha)));
            const std::int32_t x = e + kTagBase[p][0] + static_cast<std::int32_t>(slide * static_cast<float>(kTagDirection[p][0]));
            const std::int32_t y = f + kTagBase[p][1] + static_cast<std::int32_t>(slide * static_cast<float>(kTagDirection[p][1]));
            if (const ImageRecord* tag = Image_Get(MG05_GROUP_TAGS, g.tagIndex[p])) {
                DrawPicture(tag, x, y, Round(static_cast<float>(tag->width) * s), Round(static_cast<float>(tag->height) * s),
                            0, step, step);
            }
            // Drawn at the tag's position and scale, so the marker moves with it.
            MgMarker_Draw(&g.markers, p, x, y, s, s);
        }
    }
    if (g.hudActive != 0) {
        // From 27 the gauge takes 28 unpaused HUD draws to reach -1, where the fill starts to
        // show.
        if (g.gaugeOffset > -1 && g.paused == 0) {
            g.gaugeOffset -= 1;
        }
        Gfx_CallList(gMgSpriteSetupList);
        for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
            DrawGauge(p);
        }
    }
    Text_Begin();
    Text_End();
}

void Minigame05_DrawFrame(void) {
    Screen_BeginFrame();
    Minigame05_DrawScene();
    Screen_EndFrame();
}

void Minigame05_DrawScene(void) {
    Mg05Game& g = gMg05;
    Gfx_ClearRenderTarget(&gDlCursor, 1);
    // The effect clock stops during a pause, so whatever runs by it stands still.
    if (g.paused == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(g.sceneTree);
    if (g.sceneTree == nullptr) {
        // The creatures' rules run in their draw callbacks, which no drawing calls without the tree.
        for (SceneObject& creature : g.creatures) {
            MgObj_CallDrawCallback(&creature);
        }
    }
    if (!InDemo()) {
        MgTimer_Draw();
    }
    switch (g.mode) {
    case MG05_MODE_FADE_IN:
    case MG05_MODE_OPENING:
    case MG05_MODE_SET_UP:
        if (!InDemo()) {
            MgIntro_Draw(&g.intro);
        }
        break;
    case MG05_MODE_PLAY:
        // Makes sure the HUD is on in play even if the camera step has not set it.
        g.hudActive = 1;
        [[fallthrough]];
    case 5:
    case MG05_MODE_COUNTDOWN:
    case MG05_MODE_CAMERA:
        Minigame05_DrawHud();
        if (MgPause_IsOpen() != 0) {
            MgPause_Draw();
        }
        break;
    case MG05_MODE_LEAVE:
    case MG05_MODE_REPLAY:
        if (g.leaveDraw == 1) {
            MgIntro_Draw(&g.intro);
        } else {
            Minigame05_DrawHud();
        }
        if (g.leaveDraw == 2) {
            Minigame05_DrawHud();
            MgEndMenu_Draw();
        } else if (g.leaveDraw == 3) {
            if (MgPause_IsOpen() != 0) {
                MgPause_Draw();
            }
            if (g.hudActive != 0) {
                Minigame05_DrawHud();
            }
        }
        break;
    case MG05_MODE_END_MENU:
        Minigame05_DrawHud();
        MgEndMenu_Draw();
        break;
    case MG05_MODE_RESULTS:
        Minigame05_DrawHud();
        // resultsFrame goes up by one per step and one frame is drawn between steps, so this
        // equality holds for a single frame and the panel is set up once. A demo leaves here
        // instead of naming winners.
        if (g.resultsFrame == g.resultsDelay + 80) {
            MgTimer_Show();
            if (InDemo()) {
                MgDemo_Exit(&g.demo);
            } else {
                MgResult_ShowWinners(&g.panel, g.session, MG05_GAME, g.winners[0], g.winners[1], g.winners[2],
                                     g.winners[3]);
            }
        }
        if (g.resultsFrame > (g.allWon != 0 ? 80 : g.resultsDelay + 80)) {
            MgResult_Draw(&g.panel);
        }
        break;
    case MG05_MODE_TUNING:
        Minigame05_DrawHud();
        Minigame05_DrawTuning();
        break;
    default:
        break;
    }
    if (InDemo()) {
        MgDemo_Draw(&g.demo);
    }
    // Drawn last, so the overlay lies over the HUD and the menus.
    Obj_DrawTree(g.overlayTree);
}

// Spawns two puffs around the lamp the player chose, placed relative to the creature. A choice
// outside 1 to 4 spawns none and also keeps kLampOffsets from being read out of range.
void Minigame05_SpawnHitPuffs(int32_t p) {
    Mg05Game& g = gMg05;
    const std::int32_t choice = g.players[p].choice;
    if (choice < 1 || choice > MG05_LAMPS) {
        return;
    }
    if (g.players[p].modelBank == MG05_BANK_MASCOT) {
        g.puffDistance = 8.0f;
    }
    for (int i = 0; i < 2; ++i) {
        std::uint32_t a = Random_Next() & 0xFFFFu;
        // Each case shifts part of the random angles by a quarter turn, so the puffs fall on three
        // quarters of the circle and leave out one side. For lamp 1 a draw of 0xE000 becomes
        // 0x1A000, which the 16-bit cast below cuts to 0xA000.
        switch (choice) {
        case 1:
            a += a > 32768 ? 0xC000u : 0u;
            break;
        case 2:
            a += a < 0x8000 ? 0x4000u : 0u;
            break;
        case 3:
            a -= a >= 16385 && a <= 49151 ? 0x4000u : 0u;
            break;
        default:
            a += a >= 49153 || a < 16384 ? 0x4000u : 0u;
            break;
        }
        const auto angle = static_cast<std::uint16_t>(a);
        // The puff starts on a circle of radius puffDistance around the lamp's offset, and its
        // direction is that angle turned back by about a quarter.
        const float x = g.puffDistance * Math_SinS(angle) + kLampOffsets[choice - 1][0];
        const float y = g.puffDistance * Math_CosS(angle) + kLampOffsets[choice - 1][1];
        const float size = Unit(Random_Next()) * 4.2f;
        const auto frames = static_cast<std::int32_t>(Random_Next() % 5) + 2;
        MgFx_SpawnPuff(&g.puffsA, 1, &g.creatures[p].node, static_cast<std::uint16_t>(angle - 0x3FFF), frames, x, y,
                       -260.0f, size);
    }
}

// Places and sizes one puff by stage and player. From resultsDelay on, the puffs sit higher and
// grow larger: player 3 then gets x = 45 + 28 = 73 and y = 200 - 18 = 182, with a size of up to 18
// instead of 12.
void Minigame05_SpawnResultPuff(int32_t p) {
    Mg05Game& g = gMg05;
    const bool late = g.resultsFrame >= g.resultsDelay;
    const float y = (late ? 200.0f : 105.0f) - (p >= 2 ? 18.0f : 0.0f);
    const float x = (late ? 45.0f : 5.0f) + ((p & 1) != 0 ? 28.0f : 0.0f);
    const std::uint32_t direction = Random_Next() % 31;
    const float size = (late ? 12.0f : 8.0f) * Unit(Random_Next()) * 1.5f;
    const auto frames = static_cast<std::int32_t>(Random_Next() % (late ? 3u : 2u)) + 1;
    MgFx_SpawnPuff(&g.puffsA, 0, &g.creatures[p].node, static_cast<std::uint16_t>(direction * 512), frames, x, y,
                   -260.0f, size);
}

// Runs once per results step. A loser goes from LOSING through LOST to LOSER_FINAL, while a winner
// waits and then plays one pose. animRequest is a one-shot flag: set it to start a pose, and the
// case that starts the pose clears it.
void Minigame05_StepResultsPose(void) {
    Mg05Game& g = gMg05;
    const std::int32_t delay = g.resultsDelay;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        SceneObject* c = &g.creatures[p];
        // Before the delay is over, a creature whose last animation has ended goes back to the
        // idle pose.
        if (MgObj_IsAnimDone(c) != 0 && g.resultsFrame < delay) {
            Obj_SetTexAnimFrame(c, 0);
            PlayPose(c, 0, 0);
            Obj_SetAnimFrame(c, 0);
        }
        const std::int32_t anim = g.players[p].anim;
        if (anim == MG05_ANIM_LOST || anim == MG05_ANIM_LOSER_FINAL) {
            SceneObject* effect = &g.resultEffects[p];
            // Fades in from 0 by 10 per call and reaches 255 after 26 calls; without the minimum
            // the 8-bit value would wrap round to a low one.
            effect->alpha = static_cast<std::uint8_t>(std::min(effect->alpha + 10, 255));
            effect->position = Vec3f{c->position.x - 85.0f, c->position.y + 140.0f, c->position.z};
            effect->scale = Vec3f{0.33f, 0.33f, 0.33f};
            effect->rotation.z = static_cast<std::int16_t>(p < 2 ? 0xFF00 : 0x0100);
        }
    }
    // These cues accompany the losers' poses, so they are left out when all have won. With a delay
    // of 50 they fall at 50, 70, 90 and 110.
    if (g.allWon == 0) {
        if (g.resultsFrame == delay) {
            Sound_PlayEffect(12044);
            Sound_PlayEffect(12045);
        } else if (g.resultsFrame == delay + 20) {
            Sound_PlayEffect(12046);
        } else if (g.resultsFrame == delay + 40) {
            Sound_PlayEffect(12047);
        } else if (g.resultsFrame == delay + 60) {
            Sound_PlayEffect(12048);
        }
    }
    // Goes up between the sounds and the poses: in the call where the cue tests 70, the switch
    // below already sees 71.
    g.resultsFrame += 1;
    // Freezes all lamps on one texture frame. The lock holds until Minigame05_ResetForReplay
    // releases it.
    if (g.resultsFrame == 9) {
        for (auto& lamps : g.lamps) {
            for (SceneObject& lamp : lamps) {
                Obj_SetAnimFrame(&lamp, 0);
                Obj_SetAnimSpeed(&lamp, 0);
                Obj_SetTexAnimFrame(&lamp, 6);
                Obj_LockTexAnim(&lamp);
            }
        }
    }
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        Mg05PlayerState& pl = g.players[p];
        SceneObject* c = &g.creatures[p];
        switch (pl.anim) {
        case MG05_ANIM_WIN:
            // allWon is used as 0 or 1: with a delay of 50 the winning pose starts at 130 when
            // someone lost, and at 80 when all won.
            if (pl.animRequest != 0 && g.resultsFrame >= (1 - g.allWon) * delay + 80) {
                pl.animRequest = 0;
                PlayPose(c, 5, 5);
                if (pl.modelBank == MG05_BANK_CREATURE) {
                    Sound_PlayEffectVariant(12049, p);
                }
            }
            break;
        case MG05_ANIM_LOST:
            // The first pass swaps the panel for the effect model with alpha 0, from which the
            // code above fades it in. When the fall reaches frame 43, the creature changes to its
            // final loop at a random frame, the same for model and texture so that they stay
            // matched.
            if (pl.animRequest != 0) {
                pl.animRequest = 0;
                Obj_SetAnimation(c, 9);
                Obj_DetachModel(&g.panels[p]);
                MgObj_AttachModel(&g.resultEffects[p], g.effectModel);
                g.resultEffects[p].alpha = 0;
            } else if (AnimFrame(c) == 43) {
                const auto r = static_cast<std::int32_t>(Random_Next() % 24);
                PlayPose(c, 11, 11);
                Obj_SetAnimFrame(c, r);
                Obj_SetTexAnimFrame(c, r);
                pl.anim = MG05_ANIM_LOSER_FINAL;
            }
            break;
        case MG05_ANIM_LOSING:
            Minigame05_SpawnResultPuff(p);
            // Until the delay ends, a loser gets nothing but the puff.
            if (g.resultsFrame < delay) {
                break;
            }
            if (pl.animRequest != 0) {
                pl.animRequest = 0;
                PlayPose(c, pl.loserAnim, pl.loserAnim);
                Obj_SetAnimSpeed(c, 0);
                // Cycles through 6, 7 and 8. Requests at delay + 20, + 40 and + 60 step it on, so
                // a start at 7 shows 7, 8, 6, 7.
                pl.loserAnim = pl.loserAnim >= 8 ? 6 : pl.loserAnim + 1;
                MgObj_AttachModel(&g.panels[p], g.panelModel);
                // Limits the sound to the first pose: a request raised at delay + 20 is served one
                // call later, when this test already fails.
                if (g.resultsFrame < delay + 20) {
                    Sound_PlayEffectVariant(p == 0 || p == 3 ? 12041 : 12042, p);
                }
            }
            if (g.resultsFrame > delay + 80) {
                pl.anim = MG05_ANIM_LOST;
                pl.animRequest = 1;
            } else {
                // The speed is 0, so the pose moves only by this switch between two frames on even
                // and odd calls, which makes the creature shake.
                const bool even = (g.resultsFrame & 1) == 0;
                Obj_SetAnimFrame(c, even ? 0 : 1);
                Obj_SetTexAnimFrame(c, even ? -1 : 0);
                if (g.resultsFrame == delay + 20 || g.resultsFrame == delay + 40 || g.resultsFrame == delay + 60) {
                    pl.animRequest = 1;
                }
            }
            break;
        case MG05_ANIM_LOSER_FINAL:
            // The final loop jumps from frame 24 back to a random frame from 0 to 18, so the
            // losers do not stay in step.
            if (AnimFrame(c) == 24) {
                Obj_SetAnimFrame(c, static_cast<std::int32_t>(Random_Next() % 19));
            }
            break;
        default:
            break;
        }
    }
    g.cycleFrame += 1;
}

// Reads the first pad only. With movingObject 0, up and down choose a line, and right and left
// change its value once per press, while C right and C left repeat on each call for as long as
// they are held. With movingObject 1 or 2 the pad moves the camera's eye or target instead.
void Minigame05_StepTuning(void) {
    Mg05Game& g = gMg05;
    const PadState& pad = gPadStates[0];
    const std::uint16_t pressed = pad.pressed;
    const std::uint16_t held = pad.held;
    constexpr std::uint16_t kA = 0x8000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
    constexpr std::uint16_t kCUp = 0x0008, kCDown = 0x0004, kCLeft = 0x0002, kCRight = 0x0001;
    if (g.movingObject == 0) {
        if ((pressed & kDown) != 0 && g.tuningLine < 10) {
            if ((held & kA) != 0 && g.tuningLine == 8) {
                g.movingObject = 1;
            }
            g.tuningLine += 1;
        }
        if ((pressed & kUp) != 0 && g.tuningLine > 1) {
            g.tuningLine -= 1;
        }
        const bool raise = (pressed & kRight) != 0 || (held & kCRight) != 0;
        const bool lower = (pressed & kLeft) != 0 || (held & kCLeft) != 0;
        if (raise) {
            switch (g.tuningLine) {
            case 1: g.goal += 1; break;
            case 2: g.input = std::min(g.input + 1, 2); break;
            case 3: g.randomType = g.randomType != 0 ? 0 : 1; break;
            // The overlap time can be raised no further than the current switch time.
            case 4: g.overlapTime = std::min(g.overlapTime + 1, g.switchTime); break;
            case 5: g.resultsDelay += 1; break;
            case 6: g.switchTime += 10; break;
            case 7: g.mascotScale += 0.01f; break;
            case 8: g.missInterpolation = 0; break;
            default: break;
            }
        }
        if (lower) {
            switch (g.tuningLine) {
            // The floor of 5 keeps goalRate above 0, so the gauge can still divide by it.
            case 1: g.goal = std::max(g.goal - 1, 5); break;
            case 2: g.input = std::max(g.input - 1, 0); break;
            case 3: g.randomType = g.randomType != 0 ? 0 : 1; break;
            case 4: g.overlapTime = std::max(g.overlapTime - 1, 0); break;
            case 5: g.resultsDelay = std::max(g.resultsDelay - 1, 0); break;
            case 6: g.switchTime = std::max(g.switchTime - 10, 40); break;
            case 7: g.mascotScale = std::max(g.mascotScale - 0.01f, 0.1f); break;
            case 8: g.missInterpolation = 1; break;
            default: break;
            }
        }
        return;
    }
    if (g.tuningLine != 9) {
        return;
    }
    if ((pressed & kA) != 0) {
        // Each press of A goes on from the eye to the target and then back to choosing lines.
        g.movingObject = g.movingObject == 1 ? 2 : 0;
        return;
    }
    // v points at the first of three neighbouring floats, the eye at 0 or the target at 3. Held
    // buttons add 10 per call to x and y and 50 to z.
    float* v = g.movingObject == 1 ? &g.camera[0] : &g.camera[3];
    v[1] += (held & kUp) != 0 ? 10.0f : 0.0f;
    v[1] -= (held & kDown) != 0 ? 10.0f : 0.0f;
    v[0] += (held & kRight) != 0 ? 10.0f : 0.0f;
    v[0] -= (held & kLeft) != 0 ? 10.0f : 0.0f;
    v[2] += (held & kCUp) != 0 ? 50.0f : 0.0f;
    v[2] -= (held & kCDown) != 0 ? 50.0f : 0.0f;
}

void Minigame05_DrawTuning(void) {
    Mg05Game& g = gMg05;
    static const char* const kInputNames[3] = {
        "J+AB\xA4\xAF\xA4\xD9\xA4\xC4",                 // J+AB, buttons told apart
        "J+AB\xA4\xAD\xA4\xE7\xA4\xA6\xA4\xC4\xA4\xA6", // J+AB, buttons alike
        "C\xA5\xDC\xA5\xBF\xA5\xF3",                   // C buttons
    };
    static const char* const kMovingNames[3] = {
        "\xA4\xCA\xA4\xB7",                                                 // none
        "\xA5\xAB\xA5\xE1\xA5\xE9\xA4\xA4\xA4\xC1",                         // camera eye
        "\xA5\xAB\xA5\xE1\xA5\xE9\xA4\xC1\xA4\xE5\xA4\xA6\xA4\xB7\xA4\xC6\xA4\xF3", // camera target
    };
    MgHud_BeginTuningText();
    // The count runs 0 to 20 and the selected value is hidden below 10, so it is off for 10 calls
    // and on for 11.
    g.blinkCounter = (g.blinkCounter + 1) % 21;
    Text_Print(90, 60, "%s", "R:\xA4\xE2\xA4\xC9\xA4\xEB");
    DrawLine(1, 70, "\xA4\xB7\xA4\xE5\xA4\xA6\xA4\xEA\xA4\xE7\xA4\xA6\xA5\xB9\xA5\xB3\xA5\xA2:", "%d", g.goal, false);
    DrawNamedLine(2, 80, "\xA4\xCB\xA4\xE5\xA4\xA6\xA4\xEA\xA4\xE7\xA4\xAF\xA5\xDC\xA5\xBF\xA5\xF3:",
                  kInputNames[std::clamp(g.input, 0, 2)]);
    DrawNamedLine(3, 90, "\xA5\xE9\xA5\xF3\xA5\xC0\xA5\xE0\xA5\xBF\xA5\xA4\xA5\xD7:",
                  g.randomType == 1 ? "\xA4\xBB\xA4\xA4\xA4\xBB\xA4\xA4" : "\xA5\xD1\xA5\xBF\xA1\xBC\xA5\xF3");
    DrawLine(4, 100, "\xA4\xAB\xA4\xB5\xA4\xCA\xA4\xEA\xA4\xB8\xA4\xAB\xA4\xF3:", "%d", g.overlapTime, false);
    DrawLine(5, 110, "\xA5\xC7\xA5\xE2\xA4\xDE\xA4\xC1\xA4\xB8\xA4\xAB\xA4\xF3:", "%d", g.resultsDelay, false);
    DrawLine(6, 120, "\xA4\xAD\xA4\xEA\xA4\xAB\xA4\xA8\xA4\xB8\xA4\xAB\xA4\xF3:", "%d", g.switchTime, false);
    // The mascot's size, named after what it scales rather than the creature.
    DrawLine(7, 130, "\xA5\xDE\xA5\xB9\xA5\xB3\xA5\xC3\xA5\xC8\xA5\xB5\xA5\xA4\xA5\xBA:", "%0.2f", g.mascotScale, true);
    DrawNamedLine(8, 140, "\xA5\xDF\xA5\xB9\xA5\xA2\xA5\xCB\xA5\xE1\xA1\xBC\xA5\xB7\xA5\xE7\xA5\xF3:",
                  g.missInterpolation != 0 ? "\xA4\xDB\xA4\xAB\xA4\xF3\xA4\xA2\xA4\xEA" : "\xA4\xDB\xA4\xAB\xA4\xF3\xA4\xCA\xA4\xB7");
    DrawNamedLine(9, 150, "\xA4\xA4\xA4\xC9\xA4\xA6\xA5\xAA\xA5\xD6\xA5\xB8\xA5\xA7:",
                  kMovingNames[std::clamp(g.movingObject, 0, 2)]);
    // Recomputed on each draw so that the gauges follow a changed goal at once, not only after the
    // next reset.
    g.goalRate = static_cast<float>(g.goal) / 60.0f;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        if (g.players[p].modelBank == MG05_BANK_MASCOT) {
            // Applies the tuned size to the live creature; elsewhere mascotScale is read only
            // once, in set-up.
            g.creatures[p].scale = Vec3f{g.mascotScale, g.mascotScale, g.mascotScale};
        }
    }
    Text_UseDirectGlyphs();
    Text_End();
}

} // extern "C"
