// Mini-game 6's presentation. Sections:
//   1. the camera and its eased moves
//   2. the runners' models, animations and sounds; the opening screen's figures
//   3. dust, traps, shadows and item icons in the scene
//   4. the HUD: rank column, lap counter and final-lap sign, stopwatch
//   5. the developers' tuning menu

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/audio/SoundEffects.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/GameLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame06Internal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>

// Shows the race and plays the sounds tied to its animations. Mg06_AnimateRunner is called for
// each runner after it has moved and picks model, animation and shadow from the run's state and
// the runner's flags. Dust, icons and opening figures advance in pool update functions that read
// MgCurrentObj, while separate scene callbacks draw the cards. Camera and HUD share one easing: a
// move stores its start, end and length, and the camera callback or the HUD drawing advances it.
uint8_t gMg06PlayerColours[MG06_RUNNERS][8];
uint8_t gMg06DustFrames[8];
// Sixteen entries, which is why the trap's frame counter is masked with 15 when drawing.
uint8_t gMg06TrapFrames[16];
// Twelve bytes each with no promised terminator; the menu set-up copies them and adds one.
char gMg06MenuLabels[MG06_MENU_ITEMS][12];
float gMg06MenuFloatBounds[2];
int32_t gMg06MenuIntBounds[2];

namespace {

using namespace Mg06;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
// Normal animation speed in 16.16 fixed point, so doubling or halving it doubles or halves the
// playback.
constexpr std::int32_t kSpeedOne = 0x10000;
constexpr std::uint32_t kShadowColour = 0xFFFEFE38u;
constexpr std::uint32_t kDigitColour = 0xE1F0FFFFu;
// Up and towards the camera.
constexpr Vec3f kFigureRunOff{0.0f, 0.6f, 0.8f};

// Indexes gMg06.sprites, which set-up fills from kSpriteGroups in the same order.
enum Sprite : std::int32_t { kTrapSprite = 0, kDustSprite = 1, kShadowSprite = 2, kIconSprite = 3 };

// ---- 1. the camera ------------------------------------------------------------------------------

Vec3f Blend(const Vec3f& a, const Vec3f& b, float e) {
    return Vec3f{a.x * (1.0f - e) + b.x * e, a.y * (1.0f - e) + b.y * e, a.z * (1.0f - e) + b.z * e};
}

float Ease(std::int32_t frame, std::int32_t duration) {
    if (duration <= 0) {
        return 1.0f;
    }
    return (1.0f - std::cos(std::numbers::pi_v<float> * static_cast<float>(frame) / static_cast<float>(duration))) /
           2.0f;
}

// ---- 2. runners and figures -----------------------------------------------------------------------

void ShowModel(MgObj* obj, std::int32_t player, SceneNode* model) {
    // A reference into the table, so the assignment at the end records the new model for the next
    // comparison.
    SceneNode*& shown = gMg06.shownModels[player];
    if (shown == model) {
        return;
    }
    MgObj_SetModel(&obj->node, model);
    shown = model;
}

// The animation, started only when it is not the one playing.
void Play(SceneObject* node, std::int32_t n) {
    if (node->animIndex != n) {
        Obj_SetAnimation(node, n);
    }
}

// Finished comes before dashing, and dashing before running, so a runner who crosses the line in a
// dash changes back to the run model at once.
void AnimatePlay(MgObj* obj, Mg06Runner& r) {
    Mg06Work& g = gMg06;
    const std::int32_t p = r.player;
    SceneObject* node = &obj->node;
    if ((obj->flags & MG06_RUNNER_FINISHED) != 0) {
        ShowModel(obj, p, g.runModels[p]);
        Play(node, 0);
        return;
    }
    if (r.dashFrames >= 1) {
        ShowModel(obj, p, g.dashModels[p]);
        Play(node, 4);
        Sound_PlayEffectAt(MG06_SOUND_DASH, 0, r.soundPosition);
        return;
    }
    // Coming out of a dash, the run restarts at a random frame from 0 to 6, so runners do not fall
    // into step.
    if (g.shownModels[p] != g.runModels[p]) {
        ShowModel(obj, p, g.runModels[p]);
        Obj_SetAnimation(node, 1);
        Obj_SetAnimFrame(node, static_cast<std::int32_t>(Random_Next() % 7));
    }
    Play(node, 1);
    // Set on every frame, so the double speed of a knocked runner ends as soon as the flag is
    // gone.
    Obj_SetAnimSpeed(node, (obj->flags & MG06_RUNNER_KNOCKED) != 0 ? 2 * kSpeedOne : kSpeedOne);
    if (Obj_WillReachFrame(node, 1)) {
        Sound_PlayEffectAt(MG06_SOUND_STEP, 0, r.soundPosition);
    }
}

void AnimateResults(MgObj* obj, Mg06Runner& r) {
    Mg06Work& g = gMg06;
    const std::int32_t p = r.player;
    SceneObject* node = &obj->node;
    ShowModel(obj, p, g.runModels[p]);
    if ((obj->flags & MG06_RUNNER_STOPPED) == 0) {
        Play(node, 0);
        return;
    }
    if ((obj->flags & MG06_RUNNER_WINNER) != 0) {
        Play(node, 2);
        // Each winner cheers aloud at most twice a round; the count is cleared by the round reset.
        if (Obj_WillReachFrame(node, 4) && g.cheers[p] < 2) {
            g.cheers[p] += 1;
            Sound_PlayEffectAt(MG06_SOUND_CHEER, 0, r.soundPosition);
        }
        return;
    }
    // Does not use Play, because the half speed has to be set together with the start of the
    // animation.
    if (node->animIndex != 3) {
        Obj_SetAnimation(node, 3);
        // Half speed: a slow sulk.
        Obj_SetAnimSpeed(node, kSpeedOne / 2);
    }
    if (Obj_WillReachFrame(node, 15)) {
        Sound_PlayEffectAt(MG06_SOUND_SULK, 0, r.soundPosition);
    }
}

void PlaceShadow(std::int32_t player) {
    Mg06Work& g = gMg06;
    MgObj* shadow = g.shadowObjs[player];
    const MgObj* runner = RunnerObj(player);
    if (shadow == nullptr || runner == nullptr) {
        return;
    }
    Mg06_UpdateShadow(shadow, runner);
}

// ---- 3. dust, traps, shadows and icons --------------------------------------------------------------

std::uint32_t PlayerColour(std::int32_t player, std::int32_t which, std::uint8_t alpha) {
    // A row is 8 bytes: two colours of 4. For player 2 and which 1 the colour begins at byte 4 of
    // row 2. Its fourth byte is not read, since the caller gives the alpha.
    const std::uint8_t* c = gMg06PlayerColours[std::clamp(player, 0, MG06_RUNNERS - 1)] + 4 * which;
    return Game::Rgba(c[0], c[1], c[2], alpha);
}

void PutCard(std::uint32_t prim, std::uint32_t env, std::int32_t group, std::int32_t image, std::int32_t sprite) {
    MgSprite_DrawCard(prim, env, Image_Get(group, image), gMg06.sprites[sprite]);
}

// Returns null both for an index out of range and for an icon that got no slot, so the show and
// hide functions need only one test.
Mg06Icon* IconOf(std::int32_t runner, std::int32_t k) {
    if (runner < 0 || runner >= MG06_RUNNERS || k < 0 || k >= MG06_ICONS_PER_RUNNER) {
        return nullptr;
    }
    MgObj* obj = gMg06.iconObjs[runner][k];
    return obj != nullptr ? static_cast<Mg06Icon*>(obj->extra) : nullptr;
}

// ---- 4. the HUD ----------------------------------------------------------------------------------

void MoveAnchor(std::int32_t n, float x, float y, std::int32_t frames) {
    // A slide starts from where the anchor is now, so a new one can replace another halfway
    // without a jump.
    Mg06HudAnchor& a = gMg06.anchors[n];
    a.startX = static_cast<float>(a.x);
    a.startY = static_cast<float>(a.y);
    a.endX = x;
    a.endY = y;
    a.frame = 0;
    a.duration = frames;
}

// A pause only stops the frame count; the position is worked out again and comes out the same.
// Anchors with duration 0 keep the position they were given.
void StepAnchors(bool paused) {
    for (Mg06HudAnchor& a : gMg06.anchors) {
        if (a.duration <= 0) {
            continue;
        }
        if (!paused && a.frame < a.duration) {
            a.frame += 1;
        }
        const float e = Ease(a.frame, a.duration);
        a.x = static_cast<std::int32_t>(std::lround(a.startX * (1.0f - e) + a.endX * e));
        a.y = static_cast<std::int32_t>(std::lround(a.startY * (1.0f - e) + a.endY * e));
    }
}

void DrawPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale, std::uint32_t colour) {
    if (image == nullptr || scale <= 0.0f) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(kSetPrimColor, colour);
    Image_LoadTexture(image);
    // 1024 advances one texel per pixel, so a smaller picture needs a larger step: scale 0.56
    // gives 1829, and a 32-pixel width is drawn 18 wide.
    const auto step = static_cast<std::int32_t>(std::lround(1024.0f / scale));
    Gfx_DrawTexRect(x, y, static_cast<std::int32_t>(std::lround(image->width * scale)),
                    static_cast<std::int32_t>(std::lround(image->height * scale)), 0, 0, step, step, 0);
}

// Uses Random_LibNext, not the Random_Next that the race itself draws from.
std::uint8_t RandomByte() {
    return static_cast<std::uint8_t>(Random_LibNext() & 0xFF);
}

void DrawLapCounter(bool paused) {
    Mg06Work& g = gMg06;
    const Mg06HudAnchor& a = g.anchors[4];
    // Shows the leader's remaining laps, not those of any one player. At 1 or 0 the sign takes the
    // place of the number.
    const std::int32_t laps = g.leader != nullptr ? g.leader->lapsRemaining : g.laps;
    if (laps > 1) {
        DrawPicture(Image_Get(MG06_GROUP_LAP_LABEL, 0), a.x, a.y, 1.0f, 0xFFFFFFFFu);
        MgHud_BeginDigits();
        Game::Put(kSetPrimColor, kDigitColour);
        MgHud_DrawDigit(a.x + 20, a.y + 20, laps, 0.7f, 0.7f);
        return;
    }
    // The final-lap sign blends to a new random colour every 10 frames.
    if (!paused) {
        if (g.lapColourFrame >= 10) {
            // The colour just reached becomes the start of the next blend, so there is no visible
            // jump.
            std::memcpy(g.lapColours[0], g.lapColours[1], 4);
            g.lapColours[1][0] = RandomByte();
            g.lapColours[1][1] = RandomByte();
            g.lapColours[1][2] = RandomByte();
            g.lapColours[1][3] = 255;
            g.lapColourFrame = 0;
        }
        g.lapColourFrame += 1;
    }
    std::uint8_t c[4];
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(g.lapColourFrame) / 10.0f;
        c[i] = static_cast<std::uint8_t>(std::lround(g.lapColours[0][i] * (1.0f - t) + g.lapColours[1][i] * t));
    }
    DrawPicture(Image_Get(MG06_GROUP_FINAL_LAP, 0), a.x - 6, a.y + 10, 1.0f, Game::Rgba(c[0], c[1], c[2], c[3]));
}

void DrawRankColumn() {
    Mg06Work& g = gMg06;
    for (std::int32_t k = 0; k < MG06_RUNNERS; ++k) {
        DrawPicture(Image_Get(MG06_GROUP_RANK, k), g.anchors[k].x, g.anchors[k].y, 1.0f, 0xFFFFFFFFu);
    }
    for (std::int32_t p = 0; p < MG06_RUNNERS; ++p) {
        // Each runner is drawn at the anchor of its rank. The picture differs for people: player 1
        // uses 7 as a person and 3 as a computer runner.
        const Mg06HudAnchor& a = g.anchors[std::clamp(g.runners[p].rank, 0, 3)];
        const std::int32_t picture = IsHuman(p) ? p + 6 : p + 2;
        DrawPicture(Image_Get(MG06_GROUP_TAGS, picture), a.x + 18, a.y, 0.56f, 0xFFFFFFFFu);
        MgMarker_Draw(&g.run.markers, p, a.x + 18, a.y, 0.56f, 0.56f);
    }
}

} // namespace

extern "C" {

// ---- 1. the camera --------------------------------------------------------------------------------

void Mg06_MoveCamera(int32_t frames, const Vec3f* eye, const Vec3f* target) {
    // The move starts from the present view, so it can take over from one in progress. Both
    // vectors are copied, so callers may pass locals. With 0 frames the view would not change, as
    // the callback moves it only while frame is below duration.
    Mg06CameraMove& m = gMg06.cameraMove;
    m.startEye = gMg06.eye;
    m.startTarget = gMg06.target;
    m.endEye = *eye;
    m.endTarget = *target;
    m.frame = 0;
    m.duration = frames;
}

void Mg06_MoveCameraToWinners(void) {
    Vec3f sum{0.0f, 0.0f, 0.0f};
    std::int32_t n = 0;
    // The first pass adds up the winners only. If there are none, n is still 0 and the second pass
    // takes every runner, so the camera has somewhere to go.
    for (const bool winnersOnly : {true, false}) {
        for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
            const MgObj* obj = RunnerObj(i);
            if (obj == nullptr || (winnersOnly && (obj->flags & MG06_RUNNER_WINNER) == 0)) {
                continue;
            }
            sum = Vec3f{sum.x + obj->node.position.x, sum.y + obj->node.position.y, sum.z + obj->node.position.z};
            n += 1;
        }
        if (n != 0) {
            break;
        }
    }
    if (n == 0) {
        return;
    }
    const Vec3f mean{sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), sum.z / static_cast<float>(n)};
    // The view is relative to the mean position: for a mean of 0, 0, 0 the eye goes to -200, 450,
    // 80 and looks at 90, -40, 0.
    const Vec3f eye{mean.x - 200.0f, mean.y + 450.0f, mean.z + 80.0f};
    const Vec3f target{mean.x + 90.0f, mean.y - 40.0f, mean.z};
    Mg06_MoveCamera(60, &eye, &target);
}

// Acts on event 2 alone. It also records the camera node that Minigame06_Update needs for the
// matrices.
int32_t Mg06_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    Mg06Work& g = gMg06;
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    g.cameraNode = camera;
    Mg06CameraMove& m = g.cameraMove;
    if (m.frame < m.duration) {
        m.frame += 1;
        const float e = Ease(m.frame, m.duration);
        g.eye = Blend(m.startEye, m.endEye, e);
        g.target = Blend(m.startTarget, m.endTarget, e);
    }
    // Applied even when no move is running, so eye and target values edited in the tuning menu
    // show at once.
    SceneCamera_SetLookAt(camera, 0, g.eye.x, g.eye.y, g.eye.z, g.target.x, g.target.y, g.target.z);
    return 0;
}

// ---- 2. runners and figures -----------------------------------------------------------------------

void Mg06_AnimateRunner(MgObj* obj) {
    Mg06Runner& r = RunnerOf(obj);
    // The results have their own animations because there the stopped and winner flags decide what
    // is shown.
    if (gMg06.run.state == MG_RUN_RESULTS) {
        AnimateResults(obj, r);
    } else {
        AnimatePlay(obj, r);
    }
    PlaceShadow(r.player);
}

// Frees the old figures first, so repeated round resets cannot use up the pool.
void Mg06_CreateFigures(void) {
    Mg06Work& g = gMg06;
    MgObj_FreeAll(&g.figurePool);
    for (std::int32_t p = 0; p < MG06_RUNNERS; ++p) {
        MgObj* obj = MgObj_Alloc(&g.figurePool, &Mg06_UpdateFigure);
        if (obj == nullptr) {
            continue;
        }
        SceneObject* node = &obj->node;
        MgObj_SetModel(node, g.runModels[p]);
        Obj_SetAnimation(node, 0);
        Obj_SetAnimFrame(node, static_cast<std::int32_t>(Random_Next() % 16));
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        node->position = Vec3f{slot[0], slot[1] - 17.0f, slot[2]};
        node->scale = Vec3f{0.04f, 0.04f, 0.04f};
        // A tilt of about 10 degrees, in 65536ths of a turn.
        node->rotation.x = 1820;
    }
}

// Leaves the figures standing until the run reaches MG_RUN_SET_UP, then sends them off, faster by
// 3.5 units on every frame.
void Mg06_UpdateFigure(void) {
    MgObj* obj = MgCurrentObj;
    if (obj == nullptr || gMg06.run.state != MG_RUN_SET_UP) {
        return;
    }
    SceneObject* node = &obj->node;
    // word0: the figure's speed along its run-off.
    float speed = std::bit_cast<float>(obj->word0);
    // True on the first frame of the run-off only, when the figure changes from standing to
    // running.
    if (node->animIndex != 1) {
        Obj_SetAnimation(node, 1);
        Obj_SetAnimFrame(node, static_cast<std::int32_t>(Random_Next() % 7));
    }
    speed += 3.5f;
    obj->word0 = std::bit_cast<std::int32_t>(speed);
    node->position.x += kFigureRunOff.x * speed;
    node->position.y += kFigureRunOff.y * speed;
    node->position.z += kFigureRunOff.z * speed;
    if (Obj_WillReachFrame(node, 1)) {
        Sound_PlayEffect(MG06_SOUND_STEP);
    }
}

// ---- 3. dust, traps, shadows and icons --------------------------------------------------------------

void Mg06_SpawnDust(MgObj* runner) {
    Mg06Work& g = gMg06;
    const Mg06Runner& r = RunnerOf(runner);
    // No dust in the air. On the ground the chance grows with speed: at half the top speed about
    // half the frames make a puff.
    if (runner->node.position.y > 0.0f || !(r.speed > g.topSpeed * Uniform())) {
        return;
    }
    MgObj* puff = MgObj_Alloc(&g.dustPool, &Mg06_UpdateDust);
    if (puff == nullptr) {
        return;
    }
    // A trip takes precedence over a burst. The random factor of 0.5 to 1.5 then gives burst puffs
    // a size from 0.75 to 2.25.
    const float s = (runner->flags & MG06_RUNNER_TRIPPED) != 0 ? 1.0f : r.burst > 0.0f ? 1.5f : 0.75f;
    const float size = s * (Uniform() + 0.5f);
    SceneObject* node = &puff->node;
    MgObj_SetModel(node, g.dustModel);
    node->node.byteA |= OBJ_FLAG_BILLBOARD;
    node->position = runner->node.position;
    node->scale = Vec3f{size, size, size};
    const Vec3f m = Mg06_Motion(runner);
    // Thrown back against the runner's motion at the runner's own speed, and upwards by 5.
    Mg06_SetMotion(puff, Vec3f{-m.x * r.speed, 5.0f, -m.z * r.speed});
    // 0 means plain dust and 1 to 4 a player's tint, hence the 1 added to the player number.
    static_cast<Mg06Dust*>(puff->extra)->tint = (runner->flags & MG06_RUNNER_LAID) != 0 ? r.player + 1 : 0;
    // Starts up to a quarter of the way through its life, so neighbouring puffs do not vanish
    // together. With a life of 12 frames the age begins at 0 to 3.
    puff->age = static_cast<std::int32_t>(Random_Next() % static_cast<std::uint32_t>(Mg06_Frames(6) / 4 + 1));
}

void Mg06_UpdateDust(void) {
    MgObj* puff = MgCurrentObj;
    if (puff == nullptr) {
        return;
    }
    // Must return right after freeing, since the slot no longer belongs to this puff.
    if (puff->age >= Mg06_Frames(6)) {
        MgObj_Free(&gMg06.dustPool, puff);
        return;
    }
    SceneObject* node = &puff->node;
    const float grow = static_cast<const Mg06Dust*>(puff->extra)->tint != 0 ? 1.05f : 1.06f;
    node->scale = Vec3f{node->scale.x * grow, node->scale.y * grow, node->scale.z * grow};
    const Vec3f v = Mg06_Motion(puff);
    node->position = Vec3f{node->position.x + v.x, node->position.y + v.y, node->position.z + v.z};
    // The sideways speed dies away much faster than the rise, so a puff soon hangs and drifts up.
    Mg06_SetMotion(puff, Vec3f{v.x * 0.8f, v.y * 0.95f, v.z * 0.8f});
    node->rotation.z = static_cast<std::int16_t>(static_cast<std::uint16_t>(node->rotation.z) + 255);
}

uint32_t Mg06_DustColour(int32_t tint, int32_t age) {
    static constexpr std::uint8_t kTints[5][3] = {
        {0xC8, 0xAA, 0x82}, {0x8C, 0x8C, 0xC8}, {0x8C, 0xC8, 0x8C}, {0xDC, 0x8C, 0x8C}, {0xDC, 0x8C, 0x8C},
    };
    const std::int32_t life = std::max(Mg06_Frames(6), 1);
    // Fades evenly over its life: at age 6 of 12 the alpha is 128. The life is at least 1, so the
    // division cannot be by zero.
    const std::int32_t alpha = std::clamp(255 - age * 255 / life, 0, 255);
    const std::uint8_t* c = kTints[std::clamp(tint, 0, 4)];
    return Game::Rgba(c[0], c[1], c[2], static_cast<std::uint8_t>(alpha));
}

int32_t Mg06_DrawDust(int32_t event, SceneNode* /*node*/) {
    const MgObj* puff = MgSprite_DrawnSlot(event, &gMg06.dustPool);
    if (puff == nullptr) {
        return 0;
    }
    const std::int32_t tint = static_cast<const Mg06Dust*>(puff->extra)->tint;
    // Each picture lasts two frames and the eight repeat every 16: age 5 shows entry 2.
    PutCard(Mg06_DustColour(tint, puff->age), 0xFFFFFFFFu, MG06_GROUP_DUST, gMg06DustFrames[(puff->age % 16) / 2],
            kDustSprite);
    return 0;
}

// Fades in while arming, stays at 200, and fades out while expiring. Both ramps take age as
// counted from the start of that state: if arming lasts 10 frames, age 4 gives 80.
uint8_t Mg06_TrapAlpha(const MgObj* trap) {
    std::int32_t alpha = 200;
    if ((trap->flags & MG06_TRAP_ARMING) != 0) {
        alpha = trap->age * 200 / std::max(Mg06_Frames(5), 1);
    } else if ((trap->flags & MG06_TRAP_EXPIRING) != 0) {
        alpha = 200 - trap->age * 200 / std::max(Mg06_Frames(10), 1);
    }
    return static_cast<std::uint8_t>(std::clamp(alpha, 0, 200));
}

int32_t Mg06_DrawTrap(int32_t event, SceneNode* /*node*/) {
    const MgObj* trap = MgSprite_DrawnSlot(event, &gMg06.trapPool);
    if (trap == nullptr) {
        return 0;
    }
    const auto* record = static_cast<const Mg06Trap*>(trap->extra);
    const std::uint8_t alpha = Mg06_TrapAlpha(trap);
    PutCard(PlayerColour(record->owner, 0, alpha), PlayerColour(record->owner, 1, alpha), MG06_GROUP_TRAP,
            gMg06TrapFrames[record->frame & 15], kTrapSprite);
    return 0;
}

void Mg06_UpdateShadow(MgObj* shadow, const MgObj* runner) {
    const Mg06Runner& r = RunnerOf(runner);
    // Held at y 0, so the shadow stays on the ground while the runner is in the air.
    shadow->node.position = Vec3f{runner->node.position.x, 0.0f, runner->node.position.z};
    shadow->node.rotation.y = runner->node.rotation.y;
    // A dash shrinks the shadow to less than half in y and z; its x size stays the same.
    shadow->node.scale = r.dashFrames > 0 ? Vec3f{2.5344f, 2.5344f, 2.5344f} : Vec3f{2.5344f, 5.28f, 5.28f};
}

int32_t Mg06_DrawShadow(int32_t event, SceneNode* /*node*/) {
    if (MgSprite_DrawnSlot(event, &gMg06.shadowPool) == nullptr) {
        return 0;
    }
    PutCard(0xFFFFFFFFu, kShadowColour, MG06_GROUP_SHADOW, 0, kShadowSprite);
    return 0;
}

// The runner's object must already be in runnerObjs, or the shadow is left unplaced.
void Mg06_CreateRunnerMarks(int32_t player) {
    Mg06Work& g = gMg06;
    MgObj* shadow = MgObj_Alloc(&g.shadowPool, nullptr);
    g.shadowObjs[player] = shadow;
    if (shadow != nullptr) {
        MgObj_SetModel(&shadow->node, g.shadowModel);
        PlaceShadow(player);
    }
    for (std::int32_t k = 0; k < MG06_ICONS_PER_RUNNER; ++k) {
        MgObj* icon = MgObj_Alloc(&g.iconPool, &Mg06_UpdateIcon);
        g.iconObjs[player][k] = icon;
        if (icon == nullptr) {
            continue;
        }
        MgObj_SetModel(&icon->node, g.iconModel);
        auto* record = static_cast<Mg06Icon*>(icon->extra);
        *record = Mg06Icon{};
        record->runner = player;
        record->slot = k;
        // Icons exist from the start but stay hidden until Mg06_ShowIcons changes their state.
        icon->node.alpha = 0;
    }
}

// State 0 is hidden, 1 shown and 2 fading away. Show and hide only set the state and restart the
// frame; the motion happens here.
void Mg06_UpdateIcon(void) {
    MgObj* icon = MgCurrentObj;
    if (icon == nullptr) {
        return;
    }
    auto* record = static_cast<Mg06Icon*>(icon->extra);
    const MgObj* runner = RunnerObj(std::clamp(record->runner, 0, MG06_RUNNERS - 1));
    SceneObject* node = &icon->node;
    if (record->state == 0 || runner == nullptr) {
        node->alpha = 0;
        return;
    }
    const Vec3f& p = runner->node.position;
    // The slots sit side by side above the runner's head, at -30, 0 and 30 for slots 0 to 2.
    node->position = Vec3f{p.x + 30.0f * static_cast<float>(record->slot) - 30.0f, p.y + 110.0f, p.z};
    const float t = static_cast<float>(std::min(record->frame, 10)) / 10.0f;
    if (record->frame < 10) {
        record->frame += 1;
    }
    if (record->state == 1) {
        node->rotation.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(node->rotation.y) + 4095);
        // Appears at scale 3 and shrinks to 1.5 over ten frames, turning about a sixteenth of a
        // turn per frame.
        const float s = 3.0f - 1.5f * t;
        node->scale = Vec3f{s, s, s};
        record->alpha = 255;
    } else {
        node->rotation.y = static_cast<std::int16_t>(static_cast<std::uint16_t>(node->rotation.y) + 8190);
        record->alpha = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - t)));
        // t is taken before the frame is advanced, so the last frame is drawn with alpha 0 before
        // the icon goes back to hidden.
        if (t >= 1.0f) {
            record->state = 0;
        }
    }
    // The node's alpha only switches the icon on or off. The fade itself is in record->alpha,
    // which Mg06_DrawIcon puts into the colours.
    node->alpha = record->state != 0 ? 255 : 0;
}

void Mg06_ShowIcons(int32_t runner, int32_t count) {
    for (std::int32_t k = 0; k < count; ++k) {
        // Icons already shown are not restarted, so only the newly won ones fly in. One that is
        // still fading away is brought back.
        if (Mg06Icon* icon = IconOf(runner, k); icon != nullptr && icon->state != 1) {
            icon->state = 1;
            icon->frame = 0;
        }
    }
}

void Mg06_HideIcon(int32_t runner, int32_t k) {
    // Only a shown icon can start to fade; a second call does not restart the fade.
    if (Mg06Icon* icon = IconOf(runner, k); icon != nullptr && icon->state == 1) {
        icon->state = 2;
        icon->frame = 0;
    }
}

int32_t Mg06_DrawIcon(int32_t event, SceneNode* /*node*/) {
    const MgObj* icon = MgSprite_DrawnSlot(event, &gMg06.iconPool);
    if (icon == nullptr) {
        return 0;
    }
    const auto* record = static_cast<const Mg06Icon*>(icon->extra);
    if (record->state == 0) {
        return 0;
    }
    PutCard(PlayerColour(record->runner, 0, record->alpha), PlayerColour(record->runner, 1, record->alpha),
            MG06_GROUP_ICON, 0, kIconSprite);
    return 0;
}

// ---- 4. the HUD ----------------------------------------------------------------------------------

void Mg06_ResetHud(void) {
    // The ranks wait at y 240, 304, 368 and 432 and the lap counter at x 320, outside a 320 by 240
    // picture. Clearing each anchor also ends any slide left from the last round.
    Mg06Work& g = gMg06;
    for (std::int32_t k = 0; k < MG06_HUD_ANCHORS; ++k) {
        const bool lap = k == 4;
        g.anchors[k] = Mg06HudAnchor{};
        g.anchors[k].x = lap ? 320 : 114;
        g.anchors[k].y = lap ? 86 : 240 + 64 * k;
    }
    std::memset(g.lapColours, 0, sizeof g.lapColours);
    // Already at the limit, so the final-lap sign picks a new colour the first time it is drawn.
    g.lapColourFrame = 10;
}

// The ranks come to rest at y 79, 94, 109 and 124, one above the other.
void Mg06_SlideHudIn(void) {
    for (std::int32_t k = 0; k < 4; ++k) {
        MoveAnchor(k, 110.0f, 79.0f + 15.0f * static_cast<float>(k), 40);
    }
    MoveAnchor(4, 156.0f, 86.0f, 40);
}

void Mg06_SlideLapCounterOut(void) {
    MoveAnchor(4, -70.0f, 86.0f, 20);
}

// Turns the column into a row: x 64, 116, 168 and 220 at y 198.
void Mg06_SlideRanksToResults(void) {
    for (std::int32_t k = 0; k < 4; ++k) {
        MoveAnchor(k, 64.0f + 52.0f * static_cast<float>(k), 198.0f, 20);
    }
}

void Mg06_DrawHud(void) {
    if (InDemo()) {
        return;
    }
    const bool paused = MgPause_IsOpen() != 0;
    // Slides advance here, as part of drawing, so their length is counted in HUD draws. In a demo
    // they do not move at all.
    StepAnchors(paused);
    DrawLapCounter(paused);
    DrawRankColumn();
    MgTimer_Draw();
}

// ---- 5. the tuning menu ------------------------------------------------------------------------

void Mg06_SetupTuningMenu(void) {
    Mg06Work& g = gMg06;
    MgDebugMenu_Init();
    // The order must match the label rows. The menu gets pointers into gMg06 itself, so an edit
    // takes effect directly; the row after these eight is the lap count.
    float* floats[8] = {&g.eye.x, &g.eye.y, &g.eye.z, &g.target.x, &g.target.y, &g.target.z, &g.topSpeed, &g.accelBase};
    for (std::int32_t row = 0; row < MG06_MENU_ITEMS; ++row) {
        // The labels are the overlay's, always ended inside their copy.
        std::memcpy(g.menuLabels[row], gMg06MenuLabels[row], sizeof gMg06MenuLabels[row]);
        // Written one past the copied 12 bytes, so each row of g.menuLabels needs at least 13.
        g.menuLabels[row][sizeof gMg06MenuLabels[row]] = '\0';
        const bool isFloat = row < 8;
        void* value = isFloat ? static_cast<void*>(floats[row]) : static_cast<void*>(&g.laps);
        const void* min = isFloat ? static_cast<const void*>(&gMg06MenuFloatBounds[0]) : &gMg06MenuIntBounds[0];
        const void* max = isFloat ? static_cast<const void*>(&gMg06MenuFloatBounds[1]) : &gMg06MenuIntBounds[1];
        // Each value after its label's 12 columns.
        MgDebugMenu_AddItem(0, 0, row, g.menuLabels[row], 12, row, isFloat ? MG_DEBUG_F32 : MG_DEBUG_I32, 5,
                            isFloat ? 3 : 0, value, min, max);
    }
}

void Mg06_StepTuningMenu(void) {
    Mg06Work& g = gMg06;
    // R on the third pad switches the menu on and off. While it is off, the menu takes no input.
    if ((gPadStates[2].pressed & PAD_BUTTON_R) != 0) {
        g.menuFlag ^= MG06_MENU_SHOWN;
    }
    if ((g.menuFlag & MG06_MENU_SHOWN) != 0) {
        MgDebugMenu_Update();
    }
}

void Mg06_DrawTuningMenu(void) {
    if ((gMg06.menuFlag & MG06_MENU_SHOWN) != 0) {
        MgHud_DrawScreenFrame();
        MgDebugMenu_Draw(&gDlCursor);
    }
}

} // extern "C"
