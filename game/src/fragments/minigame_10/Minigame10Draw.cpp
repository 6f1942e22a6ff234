// Mini-game 10's presentation. Sections:
//   1. helpers          the scaled pictures and the digits' colours
//   2. HUD              labels, markers, scores and the remaining counter
//   3. stage callbacks  splashes, camera, lights and the animated backdrop
//   4. opening screen   the creatures at their HUD slots and the throw-in
//   5. end animations   losers holding, winners celebrating
//   6. the frame        by state and fade mode

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/audio/SoundEffects.h"
#include "game/core/DisplayBuffers.h"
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
#include "game/graphics/TexturedRects.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame10Internal.h"

#include "../minigame_library/MgDrawWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg10;
using MgDraw::kSegment15;
using MgDraw::kSetCombine;
using MgDraw::kSetEnvColor;
using MgDraw::kSetPrimColor;

// Label pictures and seat markers share this scale, so a marker keeps its fit to its label only
// while both use it.
constexpr float kLabelScale = 0.62f;
constexpr float kDigitScale = 0.57f;
constexpr std::int32_t kLabelY = 189;
constexpr std::int32_t kScoreY = 206;
constexpr std::int32_t kRemainingLabel = 10;
// One animation frame in 16.16 fixed point: Mg10_UpdateEndAnims gets the whole frame back with
// animTime >> 16.
constexpr std::int32_t kSpeedOne = 0x10000;
constexpr float kThrowDepth = 1000.0f;

// ---- 1. helpers -------------------------------------------------------------------------------------

std::int32_t Round(float v) {
    // lround rounds halves away from zero, where a plain cast would cut the fraction: 1651.6 gives
    // 1652, not 1651.
    return static_cast<std::int32_t>(std::lround(v));
}

// The picture at its size times the scale, the texture stepped to match.
void DrawScaled(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale) {
    // A picture that was not found draws nothing, so callers pass the result of Image_Get straight
    // in.
    if (image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    // 1024 steps one texel per pixel, so a smaller picture needs a larger step to show its whole
    // texture: 1024 / 0.62 gives 1652. The scale must not be 0.
    const std::int32_t step = Round(1024.0f / scale);
    Gfx_DrawTexRect(x, y, Round(static_cast<float>(image->width) * scale), Round(static_cast<float>(image->height) * scale),
                    0, 0, step, step, 0);
}

std::uint8_t Byte(std::int32_t v) {
    // Clamped before narrowing, since a bare cast wraps: 256 would become 0 and -1 would become
    // 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// A number's digits from the most significant, without leading zeros (0 is one digit), each at
// its place of the row for its count: row 0 three digits, row 1 two, row 2 one, right-aligned.
template <typename DrawDigit>
void DrawNumber(std::int32_t value, const std::int32_t (&places)[3][3], DrawDigit draw) {
    // The rows have at most three places, so a larger value shows as 999 and a negative one as 0.
    value = std::clamp(value, 0, 999);
    const std::int32_t digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    // The row index and the first column are both 3 - digits, so columns before it go unread. For
    // 47: two digits, row 1, divisor 10, then 4 at row[1] and 7 at row[2].
    const std::int32_t* row = places[3 - digits];
    std::int32_t divisor = digits == 3 ? 100 : digits == 2 ? 10 : 1;
    for (std::int32_t i = 3 - digits; i < 3; ++i) {
        draw(row[i], value / divisor % 10);
        // After the last digit this reaches 0, but the loop ends before anything is divided by it.
        divisor /= 10;
    }
}

// ---- 4. opening screen helpers ------------------------------------------------------------------------

// The catch animation of a throw-in fruit's lane code.
std::int32_t CatchOfCode(std::int32_t code) {
    // The sides are crossed: a left lane code gives the right catch pose and the reverse. A code
    // that is neither side gives the centre catch.
    return code == MG10_POSE_LEFT ? MG10_POSE_CATCH_RIGHT : code == MG10_POSE_RIGHT ? MG10_POSE_CATCH_LEFT
                                                                                    : MG10_POSE_CATCH_CENTRE;
}

// Ends a seat's flight in Mg10_IntroThrow. The reaction stored here is not 0, which keeps that
// method from moving or landing the object again; a bomb's MG10_POSE_HIT also starts the puffs
// there.
void Land(std::int32_t p) {
    Mg10Game& g = gMg10;
    Mg10Throw& t = g.throws[p];
    SceneObject* c = &g.introCreatures[p];
    Obj_DetachModel(&g.throwObjs[p]);
    t.reaction = t.kind == MG10_BOMB ? MG10_POSE_HIT : CatchOfCode(t.laneCode);
    Sound_PlayEffect(t.kind == MG10_BOMB ? MG10_SOUND_BOMB : MG10_SOUND_CATCH);
    Obj_SetAnimation(c, t.reaction);
    Obj_SetAnimFrame(c, 0);
    Obj_SetAnimSpeed(c, 2 * kSpeedOne);
}

// ---- 5. end animation helpers ------------------------------------------------------------------------

void RestartWin(std::int32_t p) {
    SceneObject* c = &gMg10.creatures[p];
    Obj_SetAnimation(c, MG10_POSE_WIN);
    // The counter starts at the same 14 as the animation. Mg10_UpdateEndAnims restarts the pose
    // once the counter passes 70, so 57 calls after this one unless the animation ends sooner.
    Obj_SetAnimFrame(c, 14);
    gMg10.players[p].frameCounter = 14;
    c->tint = 0xFFFFFFFFu;
}

// Runs once per pass of the winner's animation over the celebration frame. The seat's splashes are
// detached and their flags cleared first, so Mg10_DrawSplash skips them from here on.
void Celebrate(std::int32_t p) {
    Mg10Game& g = gMg10;
    Sound_PlayEffect(MG10_SOUND_LOSE_FRUITS);
    for (std::int32_t k = 0; k < MG10_SPLASHES; ++k) {
        Obj_DetachModel(&g.splashObjs[p][k]);
        g.players[p].splashShown[k] = 0;
    }
    Mg10_LoseFruits(p);
}

// ---- 6. the frame helpers ----------------------------------------------------------------------------

// The stage; without its tree the game calls the rule-carrying callbacks itself.
void DrawStage() {
    Mg10Game& g = gMg10;
    Obj_DrawTree(g.stage);
    // With a stage the tree has already run the callbacks. A second run in the same frame would
    // advance anything they count, such as splashFrame, twice.
    if (g.stage != nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        MgObj_CallDrawCallback(&g.creatures[p]);
        for (SceneObject& splash : g.splashObjs[p]) {
            MgObj_CallDrawCallback(&splash);
        }
    }
}

void DrawPause() {
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
}

// Shared by both light callbacks. It acts on event 2 alone and casts the node, so it must be
// attached to a light node.
int32_t AimLight(int32_t event, SceneNode* node, int32_t which) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    // The same eye and target as in Mg10_CameraCallback. Move one without the other and the lights
    // are aimed from a point where the camera is not.
    const Vec3f eye{0.0f, 0.0f, gMg10.tune.cameraDistance};
    const Vec3f target{0.0f, 0.0f, 0.0f};
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
    return 0;
}

} // namespace

namespace Mg10 {

void SpawnHitPuff(MgFxPool* pool, SceneObject* creature) {
    const auto angle = static_cast<std::uint16_t>(Random_Next());
    MgFx_SpawnPuff(pool, 0, &creature->node, angle, 8, 0.0f, 30.0f, 0.0f, 7.2f * Uniform());
}

} // namespace Mg10

extern "C" {

// ---- 2. HUD -------------------------------------------------------------------------------------------

void Mg10_DrawHud(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    if (InDemo()) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // The clamp keeps a label number outside 0 to 9 from reading beyond the ten pictures.
        const std::int32_t picture = d.labelPictures[std::clamp(g.players[p].hudLabel, 0, 9)];
        DrawScaled(Image_Get(MG10_GROUP_LABELS, picture), d.labelX[p], kLabelY, kLabelScale);
        MgMarker_Draw(&g.markers, p, d.labelX[p], kLabelY, kLabelScale, kLabelScale);
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // The digit setup and colours go into the display list ahead of the digits they tint, so
        // they must come before Mg10_DrawScore. Each seat sets its own colours, or it would take
        // those of the seat before.
        MgHud_BeginDigits();
        // Entries 0 to 3 are the primary colour with its alpha, 4 to 6 the environment colour,
        // whose alpha is fixed at 255.
        const std::int32_t* c = d.digitColours[p];
        Game::Put(kSetPrimColor, Game::Rgba(Byte(c[0]), Byte(c[1]), Byte(c[2]), Byte(c[3])));
        Game::Put(kSetEnvColor, Game::Rgba(Byte(c[4]), Byte(c[5]), Byte(c[6]), 255));
        Mg10_DrawScore(p);
    }
    // These colours serve both the label and the digits of the counter, as Mg10_DrawRemaining sets
    // none itself.
    Game::Put(kSetPrimColor, Game::Rgba(255, 255, 155, 200));
    Game::Put(kSetEnvColor, Game::Rgba(255, 100, 0, 255));
    DrawScaled(Image_Get(MG10_GROUP_REMAINING, kRemainingLabel), 136, 16, 1.0f);
    Mg10_DrawRemaining();
}

// Sets no colour, so the caller must have done so. The places in scoreOffsets are relative to the
// seat's label.
void Mg10_DrawScore(int32_t p) {
    const Mg10Data& d = gMg10.tune;
    const std::int32_t x = d.labelX[p];
    DrawNumber(gMg10.players[p].score, d.scoreOffsets, [x](std::int32_t offset, std::int32_t digit) {
        MgHud_DrawDigit(x + offset, kScoreY, digit, kDigitScale, kDigitScale);
    });
}

// Unlike the score's offsets, the places in remainingX are screen positions, used without a base.
void Mg10_DrawRemaining(void) {
    const Mg10Data& d = gMg10.tune;
    DrawNumber(gMg10.remaining, d.remainingX, [&d](std::int32_t x, std::int32_t digit) {
        DrawScaled(Image_Get(MG10_GROUP_REMAINING, d.remainingPictures[digit]), x, 26, 1.0f);
    });
}

// ---- 3. stage callbacks -------------------------------------------------------------------------------

int32_t Mg10_SplashAlpha(int32_t f) {
    // A slow fade, then a drop: 255 at frame 0, 178 at frame 7, 111 at frame 8 and 0 at frame 11.
    // Later frames would go negative, so the caller holds the frame at 11.
    return f < 8 ? 255 - 11 * f : 407 - 37 * f;
}

// Each shown splash's picture and fading alpha by its frame, which then moves on.
int32_t Mg10_DrawSplash(int32_t event, SceneNode* node) {
    Mg10Game& g = gMg10;
    if (event != 2 || node == nullptr) {
        return 0;
    }
    // The argument counts splashes seat by seat: the quotient is the seat and the remainder its
    // splash, so MG10_SPLASHES itself is seat 1's first. The modulo keeps both indices within
    // their arrays.
    const auto n = static_cast<std::int32_t>(node->callbackArg % (MG10_PLAYERS * MG10_SPLASHES));
    const std::int32_t p = n / MG10_SPLASHES;
    const std::int32_t k = n % MG10_SPLASHES;
    if (g.players[p].splashShown[k] == 0) {
        return 0;
    }
    // The stored frame runs on past 11 while the splash stays flagged as shown; the picture holds
    // at the last one, where the alpha is 0, so a finished splash is invisible.
    const std::int32_t f = std::min(g.splashFrame[p][k], 11);
    if (const ImageRecord* image = Image_Get(MG10_GROUP_SPLASH, g.tune.splashPictures[f])) {
        // Repoints segment 15, so that lists which address their texture through it show this
        // frame's picture. Without a picture the segment keeps its former address.
        Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    }
    Obj_SetPrimColor(&g.splashObjs[p][k], 255, 255, 255, Byte(Mg10_SplashAlpha(f)));
    // The count moves per draw, not per game step, so a pause or the developer menu has to be
    // tested here to freeze the fade.
    if (g.paused == 0 && g.state != MG10_STATE_DEV_MENU) {
        g.splashFrame[p][k] += 1;
    }
    return 0;
}

// Acts on any event and casts the node, so it must be attached to a camera node. The camera sits
// on the z axis and looks at the origin.
int32_t Mg10_CameraCallback(int32_t /*event*/, SceneNode* node) {
    if (node != nullptr) {
        SceneCamera_SetLookAt(reinterpret_cast<SceneCamera*>(node), 0, 0.0f, 0.0f, gMg10.tune.cameraDistance, 0.0f,
                              0.0f, 0.0f);
    }
    return 0;
}

int32_t Mg10_LightCallbackA(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_A);
}

int32_t Mg10_LightCallbackB(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_B);
}

// Six pictures of four frames each, the last for one.
int32_t Mg10_DrawBackdrop(int32_t event, SceneNode* /*node*/) {
    Mg10Game& g = gMg10;
    if (event != 5) {
        return 0;
    }
    // The pipe sync lets earlier drawing finish before the combine mode changes under it.
    Game::Put(Game::kPipeSync, 0);
    // The mask keeps the data to the low 24 bits, so it cannot alter the command in the top byte.
    Game::Put(kSetCombine | (g.tune.backdropCombine[0] & 0xFFFFFFu), g.tune.backdropCombine[1]);
    // The counter runs from 0 to 20: 0 to 3 give picture 0, 16 to 19 picture 4, and 20 alone
    // picture 5, a cycle of 21 frames.
    if (const ImageRecord* image = Image_Get(MG10_GROUP_BACKDROP, g.backdropCounter / 4)) {
        Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
        if (g.backdropSprite != nullptr) {
            Gfx_CallList(g.backdropSprite);
        }
    }
    // Runs even when no picture was found, because the combine mode has been changed by then.
    Render_ResetState();
    if (g.paused == 0) {
        g.backdropCounter = g.backdropCounter >= 20 ? 0 : g.backdropCounter + 1;
    }
    return 0;
}

// ---- 4. opening screen --------------------------------------------------------------------------------

void Mg10_PlaceIntroCreatures(void) {
    // Must run before the throw-in flies, since Mg10_IntroThrow steers each object toward the
    // position set here.
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        SceneObject* c = &g.introCreatures[p];
        MgObj_AttachModel(c, g.creatureModels[p]);
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        // The slot gives x and z; its height is passed over for a fixed 56.
        c->position = Vec3f{slot[0], 56.0f, slot[2]};
        c->scale = Vec3f{0.045f, 0.045f, 0.045f};
        Obj_SetAnimation(c, 0);
        // A random start among frames 0 to 23 keeps the creatures from moving in step.
        Obj_SetAnimFrame(c, static_cast<std::int32_t>(Random_LibNext() % 24));
        Obj_SetAnimSpeed(c, kSpeedOne);
        g.throws[p] = Mg10Throw{};
    }
}

void Mg10_IntroThrowSetup(void) {
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Throw& t = g.throws[p];
        const auto b = static_cast<std::int32_t>(Random_Next() % 101);
        const bool odd = (b & 1) != 0;
        // An odd draw starts at negative x and positive y, an even one the other way round. 37
        // gives x -185 and y 9, as the integer division drops the fraction; 40 gives x 200 and y
        // -10.
        const std::int32_t c = odd ? b : -b;
        const auto f = static_cast<std::int32_t>(Random_Next() % 51);
        // Clears the counter and reaction of an earlier throw; a reaction left over would make
        // Mg10_IntroThrow skip this seat.
        t = Mg10Throw{};
        t.depth = kThrowDepth;
        t.xStart = static_cast<float>(odd ? -5 * b : 5 * b);
        t.yStart = static_cast<float>(c / 4);
        SceneObject* o = &g.throwObjs[p];
        float scale = 0.05f;
        // Of the 51 draws, 0 to 9 are a bomb, 10 to 20 a centre fruit, 21 to 35 a right one and 36
        // to 50 a left one.
        if (f <= 9) {
            t.kind = MG10_BOMB;
            t.laneCode = MG10_POSE_CENTRE;
            scale = 1.1f;
            MgObj_AttachModel(o, g.bombModel);
        } else {
            t.kind = MG10_FRUIT;
            t.laneCode = f <= 20 ? MG10_POSE_CENTRE : f <= 35 ? MG10_POSE_RIGHT : MG10_POSE_LEFT;
            MgObj_AttachModel(o, g.fruitModel);
        }
        o->position = Vec3f{t.xStart, t.yStart, t.depth};
        o->scale = Vec3f{scale, scale, scale};
    }
}

// Each object flies from its start to its creature, its depth falling along a parabola of the
// throw's counter; the creature reacts once the depth is below 0.
void Mg10_IntroThrow(void) {
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Throw& t = g.throws[p];
        SceneObject* c = &g.introCreatures[p];
        // Tested before the skip below, which a hit seat always takes; this way the puffs go on in
        // every call after the bomb lands.
        if (t.reaction == MG10_POSE_HIT) {
            SpawnHitPuff(&g.introPuffs, c);
        }
        if (t.reaction != 0 || g.throwObjs[p].node.firstChild == nullptr) {
            continue;
        }
        t.counter += g.tune.throwStep;
        const float u = t.counter;
        // The depth falls slowly at first while x and y move evenly: at 0.5 the object is halfway
        // across but still 750 deep.
        t.depth = kThrowDepth * (1.0f - u * u);
        SceneObject* o = &g.throwObjs[p];
        o->position = Vec3f{t.xStart + (c->position.x - t.xStart) * u, t.yStart + (c->position.y - t.yStart) * u, t.depth};
        // Strictly below 0, so a counter of exactly 1 flies one more step before it lands.
        if (t.depth < 0.0f) {
            Land(p);
        }
    }
}

// ---- 5. end animations --------------------------------------------------------------------------------

void Mg10_UpdateEndAnims(void) {
    // Each call advances the counters and the scatter, so it should run once per frame.
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Player& pl = g.players[p];
        SceneObject* c = &g.creatures[p];
        pl.frameCounter += 1;
        if (MgObj_IsAnimDone(c) != 0) {
            if (pl.pose == MG10_POSE_LOSE) {
                // A loser's finished animation is set back to frame 49, body and texture alike,
                // which holds the pose.
                Obj_SetAnimFrame(c, 49);
                Obj_SetTexAnimation(c, 1);
                Obj_SetTexAnimFrame(c, 49);
            } else if (pl.pose == MG10_POSE_WIN) {
                RestartWin(p);
            }
        }
        if (pl.pose != MG10_POSE_WIN) {
            continue;
        }
        const std::int32_t frame = c->animTime >> 16;
        // The animation can stay on one frame over several calls; comparing with the last frame
        // seen makes the celebration fire once per pass. lastFrame must therefore be updated after
        // this test.
        if (frame == g.tune.celebrationFrame && pl.lastFrame != frame) {
            Celebrate(p);
        }
        pl.lastFrame = frame;
        Mg10_UpdateScatter(p);
        // Restarts the pose by count even if the animation never reports its end.
        if (pl.frameCounter > 70) {
            RestartWin(p);
        }
    }
}

// ---- 6. the frame -------------------------------------------------------------------------------------

void Minigame10_Draw(void) {
    // Minigame10_DrawScene opens and closes no frame itself, so it has to run between these two
    // calls.
    Screen_BeginFrame();
    Minigame10_DrawScene();
    Screen_EndFrame();
}

void Minigame10_DrawScene(void) {
    Mg10Game& g = gMg10;
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    // Drawn before everything else, so the stage and HUD cover it.
    if (g.background != nullptr) {
        Gfx_DrawFullScreenImage(g.background);
    }
    if (g.paused == 0) {
        Gfx_TickEffectClock();
    }
    // In play the HUD goes down before the stage, so falling objects can pass over it, and the
    // pause menu comes last. The other states that show the HUD draw it after the stage.
    if (g.state == MG10_STATE_PLAY) {
        Mg10_DrawHud();
        DrawStage();
        DrawPause();
    } else {
        DrawStage();
    }
    switch (g.state) {
    case MG10_STATE_FADE_IN:
    case MG10_STATE_OPENING:
    case MG10_STATE_THROW_IN:
        if (!InDemo()) {
            MgIntro_Draw(&g.intro);
        }
        break;
    case MG10_STATE_END_MENU:
        Mg10_DrawHud();
        MgEndMenu_Draw();
        break;
    case MG10_STATE_RESULTS:
        Mg10_DrawHud();
        MgResult_Draw(&g.panel);
        break;
    case MG10_STATE_DEV_MENU:
        Mg10_DebugMenuDraw();
        Mg10_DrawHud();
        DrawPause();
        break;
    case MG10_STATE_WAIT:
    case MG10_STATE_COUNTDOWN:
        Mg10_DrawHud();
        DrawPause();
        break;
    case MG10_STATE_LEAVE:
    case MG10_STATE_REPLAY:
        // While leaving, fadeMode and not the state tells which screen is fading out: the opening
        // has its intro drawn, the other modes the HUD.
        if (g.fadeMode == MG_LEAVE_DRAW_OPENING) {
            MgIntro_Draw(&g.intro);
        } else {
            Mg10_DrawHud();
        }
        if (g.fadeMode == MG_LEAVE_DRAW_END_MENU) {
            // In this mode and the results mode the end animations are advanced from the drawing,
            // so drawing the scene twice in a frame would run them at double speed.
            Mg10_UpdateEndAnims();
            Mg10_DrawHud();
            MgEndMenu_Draw();
        } else if (g.fadeMode == MG_LEAVE_DRAW_PAUSED) {
            Mg10_DrawHud();
            DrawPause();
        } else if (g.fadeMode == MG_LEAVE_DRAW_RESULTS) {
            Mg10_UpdateEndAnims();
        }
        break;
    default:
        break;
    }
    // Last of all, so the demo's own picture lies over whatever the state has drawn.
    if (InDemo()) {
        MgDemo_Draw(&g.demo);
    }
}

} // extern "C"
