// Mini-game 1's presentation: the arena camera, each player's four scene objects and their
// callbacks (spin, tilt, squash, tint, aura, shadow, tag), the hit flashes, the hit trails, the HUD
// (markers, knock-out icons, recovery gauges, clock), the frame's drawing order, the spin sounds
// and the four tops of the opening screen.

#include "game/fragments/minigame_01/Minigame01.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame01Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg01;

constexpr std::uint64_t kPrimDepth = 0xEE000000u;
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint64_t kCombine = 0xFC000000u;
constexpr std::int32_t kShadowAsset = 79;
constexpr std::int32_t kAuraAssets[MG01_PLAYERS] = {197, 198, 195, 196};
constexpr std::int32_t kRingAssets[MG01_PLAYERS] = {191, 192, 194, 193};
constexpr std::int32_t kFlashAssets[2] = {199, 200};
// Knock-out icons: first x, y and the step between them.
constexpr std::int32_t kIconPlaces[MG01_PLAYERS][3] = {{50, 22, 15}, {254, 22, -15}, {50, 203, 15}, {254, 205, -15}};
constexpr std::int32_t kMarkerPlaces[MG01_PLAYERS][2] = {{22, 19}, {270, 19}, {22, 202}, {270, 202}};
constexpr std::int32_t kIconSlots = 5;
// Runs forward and back again. Mg01_DrawClock counts 12 retraces and halves the count, so each
// picture stays for two.
constexpr std::int32_t kClockPictures[6] = {0, 1, 2, 3, 2, 1};
constexpr std::int32_t kTextureLoadBytes = 4096;
constexpr float kSoundSpread = 1.33f;

// Works only for nodes whose callback argument was set to a player's address, as
// Mg01_SetupPlayerModels does. An argument of 0 comes back as null, which the callbacks check.
Mg01Player* PlayerOfNode(const SceneNode* node) {
    return reinterpret_cast<Mg01Player*>(static_cast<std::uintptr_t>(node->callbackArg));
}

// The models are drawn for a size of 200, so a player of size 135 gets 0.675.
float ModelScale(const Mg01Player* p) {
    return static_cast<float>(p->size / 200.0);
}

// The clamp has to come before the cast, since converting a double outside the byte's range is
// undefined.
std::uint8_t AlphaByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// A float that a degenerate camera may have left infinite or undefined, as a whole number.
std::int32_t WholePixels(float v) {
    return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v, -32768.0f, 32767.0f)) : 0;
}

SceneNode* Asset(std::int32_t id) {
    return static_cast<SceneNode*>(SceneAsset_Get(&gMg01Scene.assets, id));
}

// The slow rock of a top that has just landed or is stunned.
MgQuat RockOf(const Mg01Player* p) {
    MgQuat q;
    // In every other case the identity is returned, so callers can multiply by the result without
    // asking whether the top rocks.
    const bool rocking = (p->state == MG01_PLAYER_LAUNCH && Parts(p).anim.ended != 0) ||
                         (p->state == MG01_PLAYER_IN_PLAY && p->stun > 0.0);
    if (rocking) {
        MgMath_QuatFromEuler(&q, 0.0, 0.0, 0.03 * FloatSin(GameOf(p)->elapsed * 0.02));
    } else {
        MgMath_QuatIdentity(&q);
    }
    return q;
}

// The object's matrix: the rotation of q standing at the point.
void PlaceMatrix(SceneObject* o, const MgQuat& q, const MgVec3& at) {
    FloatMatrix m;
    MgMath_QuatToMatrix(&q, m);
    // The translation sits in the last row of the matrix, and the scale is not part of it; that is
    // set on the node separately.
    m[3][0] = static_cast<float>(at.x);
    m[3][1] = static_cast<float>(at.y);
    m[3][2] = static_cast<float>(at.z);
    SetNodeMatrix(o, m);
    SetNodeUsesMatrix(o);
}

// The axis must have length 1 for the result to lie that far away. A negative length goes the
// other way, which is how the model's foot is found.
MgVec3 PointAlong(const MgVec3& from, const MgVec3& axis, double length) {
    return MgVec3{from.x + axis.x * length, from.y + axis.y * length, from.z + axis.z * length};
}

// Numbers the six unordered pairs of four players, so each pair has one flash object of its own:
// players 1 and 3 give 4 in either order. A player paired with itself gives -1, which is no valid
// index, so callers must rule that out first.
std::int32_t PairIndex(std::int32_t a, std::int32_t b) {
    static constexpr std::int32_t kPairs[MG01_PLAYERS][MG01_PLAYERS] = {
        {-1, 0, 1, 2}, {0, -1, 3, 4}, {1, 3, -1, 5}, {2, 4, 5, -1}};
    return kPairs[a][b];
}

void DrawScaled(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale) {
    if (image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    // A texture step of 1024 is one texel per pixel, so the step is the inverse of the scale: at
    // 0.8 a 32-pixel picture becomes 26 pixels wide with a step of 1280.
    Gfx_DrawTexRect(x, y, static_cast<std::int32_t>(std::lround(image->width * scale)),
                    static_cast<std::int32_t>(std::lround(image->height * scale)), 0, 0,
                    static_cast<std::int32_t>(std::lround(1024.0f / scale)),
                    static_cast<std::int32_t>(std::lround(1024.0f / scale)), 0);
}

// The picture stretched across width pixels, in strips that fit the texture memory.
void DrawStretchedStrips(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t width) {
    if (image == nullptr || image->width == 0 || width <= 0 || image->bitSize > TEX_SIZ_32BIT) {
        return;
    }
    // The size code counts up from 4 bits per pixel, so 4 << code is the depth. A 16-bit picture
    // 64 wide takes 128 bytes a row, and 32 rows fit in one load. The count is kept even, and a
    // picture too wide for two rows is not drawn.
    const std::int32_t rowBytes = std::max<std::int32_t>(image->width * (4 << image->bitSize) / 8, 1);
    const std::int32_t rows = (kTextureLoadBytes / rowBytes) & ~1;
    if (rows < 2) {
        return;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(Image_GetPixels(image));
    // Only the width is stretched: 64 texels over 80 pixels give a step of 819, while the vertical
    // step stays at 1024.
    const std::int32_t step = image->width * 1024 / width;
    for (std::int32_t r = 0; r < image->height; r += rows) {
        const std::int32_t n = std::min(rows, image->height - r);
        Gfx_LoadTexture(pixels + r * rowBytes, image->format, image->bitSize, image->width, n, 1, 0, TEX_CLAMP,
                        TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y + r, width, n, 0, 0, step, 1024, 0);
    }
}

void DrawPlayerMarker(std::int32_t n) {
    Gfx_CallList(gMgSpriteSetupList);
    const std::int32_t x = kMarkerPlaces[n][0], y = kMarkerPlaces[n][1];
    // Pictures 6 to 9 are for human players, 2 to 5 for computers. The marker below uses the same
    // place and scale so that the two line up.
    DrawScaled(Image_Get(MG_TAG_GROUP, IsHuman(n) ? 6 + n : 2 + n), x, y, 0.8f);
    MgMarker_Draw(&gMg01Scene.markers, n, x, y, 0.8f, 0.8f);
}

// A frame and a bar: how much of the recovery is left, or a glow when the next dash is ready.
void DrawRecoveryGauge(const Mg01Player& p) {
    const std::int16_t* at = gMg01Data.gaugePositions[p.index];
    Gfx_CallList(gFillSetupList);
    Gfx_FillRectRgb(at[0], at[1], 50, 10, 0, 0, 0);
    if (p.recovery > 0.0 || Dashing(&p) || (p.state == MG01_PLAYER_IN_PLAY && p.stun > 0.0)) {
        // With a full recovery of 1.5, a player at 0.75 has 0.5 behind it and gets 24 of the 48
        // pixels. A full recovery of 0 would mean dividing by zero and counts as finished. A
        // stunned player without recovery shows a full but steady bar.
        const double left = T().fullRecovery > 0.0 ? 1.0 - p.recovery / T().fullRecovery : 1.0;
        const auto width = static_cast<std::int32_t>(48.0 * std::clamp(left, 0.0, 1.0));
        Gfx_FillRectRgb(at[0] + 1, at[1] + 1, width, 8, 255, 255, 255);
    } else {
        // The blue part swings between 55 and 255, so the full bar pulses between yellow and
        // white.
        Gfx_FillRectRgb(at[0] + 1, at[1] + 1, 48, 8, 255, 255, AlphaByte(155.0 + 100.0 * FloatSin(50.0 * gMg01.elapsed)));
    }
}

void DrawHud(Mg01Game* game) {
    for (std::int32_t n = 0; n < MG01_PLAYERS; ++n) {
        DrawPlayerMarker(n);
    }
    for (const Mg01Player& p : game->players) {
        Mg01_DrawScoreIcons(&p);
    }
    for (const Mg01Player& p : game->players) {
        DrawRecoveryGauge(p);
    }
}

void DrawClockWithTicks(Mg01Game* game, bool paused) {
    const double left = static_cast<double>(T().timeLimit) - game->elapsed;
    // Truncated, so the clock shows 0 during the last second. The clamp keeps the conversion
    // defined whatever the tuned time limit is.
    const auto seconds = static_cast<std::int32_t>(std::clamp(left, -1.0e6, 1.0e6));
    // Comparing with the number last shown makes each sound play once, on the frame in which the
    // number changes, and not on each frame of that second.
    if (seconds != game->shownSeconds) {
        if (seconds == 0) {
            Sound_PlayEffect(52998);
        } else if (seconds >= 1 && seconds <= 3) {
            Sound_PlayEffect(52992);
        }
        game->shownSeconds = seconds;
    }
    Mg01_DrawClock(seconds, paused ? 1 : 0);
}

} // namespace

extern "C" {

// Rebuilds the camera from the tuning values on each event 2, so edits show at once. The eye
// circles the point (0, h, 0) at distance d: with elevation 0 it stands at (0, h, d), and a larger
// angle lifts it and brings it closer over the arena.
int32_t Mg01_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 1;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    const double e = T().cameraElevation * gMg01Data.cameraDegreeFactor;
    const double d = T().cameraDistance;
    const double h = T().cameraTargetHeight;
    SceneCamera_SetLookAt(camera, 0, 0.0f, static_cast<float>(d * FloatSin(e) + h), static_cast<float>(d * FloatCos(e)), 0.0f,
                          static_cast<float>(h), 0.0f);
    SceneCamera_SetPerspective(camera, static_cast<float>(T().cameraFov), 64.0f, 32768.0f);
    // The game keeps its own matrices of the same view. Trails and sound positions are projected
    // with them and would drift from the picture if this were left out.
    MgCam_UpdateMatrices(&gMg01.camera, camera);
    return 1;
}

void Mg01_SoundPosition(const Mg01Game* game, const MgVec3* point, int8_t out[2]) {
    Vec3f p;
    MgMath_Vec3ToFloat(&p, point);
    std::int8_t bytes[2];
    MgCam_ProjectToScreenBytes(&game->camera, &p, bytes);
    for (int i = 0; i < 2; ++i) {
        // Widens the screen position for a clearer spread. 60 becomes 79, while 100 would become
        // 133 and is held at 127, as it would not fit the signed byte.
        out[i] = static_cast<std::int8_t>(std::clamp(static_cast<float>(bytes[i]) * kSoundSpread, -127.0f, 127.0f));
    }
}

// Gives a player its four objects: top, shadow, aura and ring. A model that failed to load is left
// out, but the object is still set up so that later calls have a valid node. The player's address
// goes into the callbacks, so the players array must stay where it is.
void Mg01_SetupPlayerModels(Mg01Player* player) {
    F47P& parts = Parts(player);
    Mg01Scene& sc = gMg01Scene;
    const std::uint32_t i = player->index % MG01_PLAYERS;
    SceneObject* objects[4] = {&parts.top, &parts.shadow, &parts.aura, &parts.ring};
    SceneNode* models[4] = {sc.models[i], Asset(kShadowAsset), Asset(kAuraAssets[i]), Asset(kRingAssets[i])};
    for (int k = 0; k < 4; ++k) {
        Obj_InitInScene(objects[k]);
        if (models[k] != nullptr) {
            Obj_AttachModel(objects[k], 0, -1, models[k]);
        }
        SetNodeUsesMatrix(objects[k]);
    }
    const float s = ModelScale(player);
    SetNodeScale(&parts.top, s, s, s);
    SetNodeScale(&parts.shadow, s, s, s);
    SetNodeScale(&parts.aura, 5.0f * s, 5.0f * s, 5.0f * s);
    MgAnim_Init(&parts.anim, &parts.top, gMg01Data.animTable);
    SceneNode_SetCallback(&parts.top.node, Game::PointerWord(reinterpret_cast<const void*>(&Mg01_PlayerCallback)),
                          Game::PointerWord(player));
    SceneNode_SetCallback(&parts.shadow.node, Game::PointerWord(reinterpret_cast<const void*>(&Mg01_ShadowCallback)),
                          Game::PointerWord(player));
    if (sc.tags.tags != nullptr && sc.tags.slots != nullptr) {
        MgTag& tag = sc.tags.tags[i];
        tag.parent = &parts.top.node;
        // Only a starting value; Mg01_PlayerCallback recomputes the offset so that the tag follows
        // the lean.
        tag.offset = Vec3f{0.0f, static_cast<float>(T().tagHeight), 0.0f};
        tag.colour[0] = 0xC8;
        tag.colour[1] = tag.colour[2] = tag.colour[3] = 0xFF;
        SetNodeScale(&sc.tags.slots[i].node, 10.0f, 10.0f, 10.0f);
    }
}

// Poses the top on event 2: its spin about the upright axis and the rock are combined first, then
// tilted to the body's lean. Aura, animation, tint and squash follow from the player's state.
int32_t Mg01_PlayerCallback(int32_t event, SceneNode* node) {
    Mg01Player* p = event == 2 ? PlayerOfNode(node) : nullptr;
    if (p == nullptr) {
        return 1;
    }
    F47P& parts = Parts(p);
    const MgQuat wobble = RockOf(p);
    MgQuat spin, q;
    MgMath_QuatFromEuler(&spin, 0.0, p->facing, 0.0);
    MgMath_QuatMultiply(&spin, &spin, &wobble);
    MgMath_QuatMultiply(&q, &p->tilt, &spin);
    // Repeated products drift away from length 1, and the matrix would then distort the model.
    MgMath_QuatNormalize(&q, &q);
    MgVec3 axis;
    MgMath_QuatUpVector(&q, &axis);
    // The model stands on the bottom of the ball.
    PlaceMatrix(&parts.top, q, PointAlong(p->body.position, axis, -p->body.radius));
    if (gMg01Scene.tags.tags != nullptr) {
        const MgVec3 offset = PointAlong(MgVec3{}, axis, T().tagHeight);
        MgMath_Vec3ToFloat(&gMg01Scene.tags.tags[p->index % MG01_PLAYERS].offset, &offset);
    }
    SetNodeAlpha(&parts.ring, 5);
    Mg01_SetAura(p);
    MgAnim_Apply(&parts.anim);
    // The height factor aimed at. It is 1.5 during a dash, and the top eases back to 1 afterwards.
    double target = 1.0;
    if (p->dash > 0.0) {
        SetNodeTint(&parts.top, 255, 255, 255, 0);
        target = 1.5;
    } else if (p->state == MG01_PLAYER_IN_PLAY && p->stun > 0.0 && p->hitByDash != 0) {
        SetNodeTint(&parts.top, 255, 127, 127, 150);
    } else {
        SetNodeTint(&parts.top, 255, 255, 255, 0);
    }
    p->squash = static_cast<float>(MgMath_Approach(p->squash, target, 0.2));
    const float s = ModelScale(p);
    // Dividing by the square root keeps the volume the same: at a squash of 1.5 the top is 1.5
    // times as high and 0.816 times as wide each way. The squash must therefore stay above 0.
    const float across = s / std::sqrt(p->squash);
    SetNodeScale(&parts.top, across, s * p->squash, across);
    return 1;
}

void Mg01_SetAura(Mg01Player* player) {
    SceneObject* aura = &Parts(player).aura;
    const Mg01Tuning& t = T();
    const double* sizes = t.auraSizes;
    const double r = player->recovery;
    const double d = t.auraTurn;
    double b = 0.0;
    if (player->state != MG01_PLAYER_IN_PLAY) {
        b = 0.0;
    } else if (player->dash > 0.0) {
        b = sizes[0];
    } else if (r > 0.0) {
        // It shrinks after a dash and swells again just before the next one is allowed.
        if (d <= 0.0) {
            b = (sizes[1] - sizes[2]) * r / t.fullRecovery + sizes[2];
        } else if (r > d) {
            // Falls in a straight line from sizes[1] at full recovery to sizes[2] at the turn, and
            // the next branch rises to sizes[3] at 0. With the values from Mg01_InitTuning that is
            // 6.0 at 1.5, 1.5 at 0.4 and 5.5 at the end; the two lines meet at the turn, so there
            // is no jump.
            b = (r - d) * (sizes[1] - sizes[2]) / (t.fullRecovery - d) + sizes[2];
        } else {
            b = (d - r) * (sizes[3] - sizes[2]) / d + sizes[2];
        }
    }
    // Zero is assigned as a literal above and means no aura, so the exact comparison is enough.
    if (b == 0.0) {
        SetNodeShown(aura, false);
        return;
    }
    SetNodeShown(aura, true);
    SetNodeAlpha(aura, 255);
    const auto s = static_cast<float>(b * player->size / 200.0);
    SetNodeScale(aura, s, s, s);
    const MgQuat wobble = RockOf(player);
    MgQuat q;
    // Leaves out the facing, so the aura leans and rocks with the top but does not spin with it.
    MgMath_QuatMultiply(&q, &player->tilt, &wobble);
    MgMath_QuatNormalize(&q, &q);
    MgVec3 axis;
    MgMath_QuatUpVector(&q, &axis);
    PlaceMatrix(aura, q, PointAlong(player->body.position, axis, player->body.radius));
}

int32_t Mg01_ShadowCallback(int32_t event, SceneNode* node) {
    const Mg01Player* p = event == 2 ? PlayerOfNode(node) : nullptr;
    if (p == nullptr) {
        return 1;
    }
    const Mg01Game* game = GameOf(p);
    const MgVec3& at = p->body.position;
    MgVec3 under;
    // The centre is asked before the floor, so where both would contain the point the shadow lies
    // on the centre. Outside both bowls it falls on the outer plane.
    if (Mg01_InsideBowl(&game->centre, &at) != 0) {
        under = MgVec3{at.x, Mg01_BowlHeight(&game->centre, at.x, at.z), at.z};
    } else if (Mg01_InsideBowl(&game->floor, &at) != 0) {
        under = MgVec3{at.x, Mg01_BowlHeight(&game->floor, at.x, at.z), at.z};
    } else {
        const MgPlane plane{game->outerPlane.normal.x, game->outerPlane.normal.y, game->outerPlane.normal.z,
                            game->outerPlane.distance};
        MgMath_PlaneProjectPoint(&plane, &at, &under);
    }
    MgQuat q;
    Mg01_SurfaceOrientation(game, &at, &q);
    PlaceMatrix(&Parts(p).shadow, q, under);
    return 1;
}

// Lights the flash of a colliding pair. The players are put in ascending order first, because only
// timers with a below b are ever counted down: a hit between 3 and 1 uses timer 7 and flash 4. A
// plain hit lights the first set, a dash both.
void Mg01_HitEffect(Mg01Game* game, int32_t a, int32_t b, const MgVec3* point, int32_t dash) {
    if (T().hitFlashOn == 0) {
        return;
    }
    if (a > b) {
        std::swap(a, b);
    }
    if (a < 0 || b >= MG01_PLAYERS || a == b) {
        return;
    }
    for (std::int32_t set = 0; set < (dash != 0 ? 2 : 1); ++set) {
        SceneObject* o = &gMg01Scene.hitFlashes[set][PairIndex(a, b)];
        SetNodePosition(o, static_cast<float>(point->x), static_cast<float>(point->y), static_cast<float>(point->z));
        Obj_SetAnimation(o, 0);
        SetNodeShown(o, true);
        game->hitFlashTimers[set][4 * a + b] = static_cast<float>(T().hitFlashTime);
    }
}

void Mg01_UpdateHitEffects(Mg01Game* game, double dt) {
    const double length = T().hitFlashTime;
    for (std::int32_t set = 0; set < 2; ++set) {
        for (std::int32_t a = 0; a < MG01_PLAYERS; ++a) {
            for (std::int32_t b = a + 1; b < MG01_PLAYERS; ++b) {
                float& timer = game->hitFlashTimers[set][4 * a + b];
                SceneObject* o = &gMg01Scene.hitFlashes[set][PairIndex(a, b)];
                if (timer > 0.0f && length > 0.0) {
                    Obj_SetAnimSpeed(o, 0);
                    // The frame is derived from the timer, with the animation's own speed at 0:
                    // frame 0 at the start, 8 at half time, close to 16 at the end. Changing
                    // hitFlashTime thus stretches the flash and does not cut it off.
                    Obj_SetAnimFrame(o, static_cast<std::int32_t>(16.0 - 16.0 * timer / length));
                    SetNodeShown(o, true);
                    timer = static_cast<float>(timer - dt);
                } else {
                    SetNodeShown(o, false);
                }
            }
        }
    }
}

// Writes one entry per player and frame into a ring. An entry is written even when there is
// nothing to show, with visibility 0, so that older visible ones move on and fade out behind it.
void Mg01_UpdateTrails(Mg01Game* game) {
    for (Mg01Player& p : game->players) {
        Mg01TrailEntry& entry = p.trail[p.trailIndex];
        const bool shown = (p.state == MG01_PLAYER_IN_PLAY && p.hitCooldown > 0.0) ||
                           (p.state == MG01_PLAYER_FALLEN && Parts(&p).anim.sequence != gMg01Landing);
        if (shown) {
            Vec3f at, screen;
            MgMath_Vec3ToFloat(&at, &p.body.position);
            MgCam_ProjectPoint(&game->camera, &at, &screen);
            entry = Mg01TrailEntry{screen.x, screen.y, WholePixels(screen.z), p.lastHitter, 1.0f,
                                   static_cast<float>(p.hitCooldown / 0.5)};
        } else {
            entry.visibility = 0.0f;
        }
        p.trailIndex = (p.trailIndex + 1) % MG01_TRAIL;
    }
}

void Mg01_DrawTrail(const Mg01Player* player) {
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(Game::kRenderMode, 0x5049D8u);
    Image_LoadTexture(Image_Get(151, 0));
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    Game::Put(0xE3000C00u, 0);
    Game::Put(0xE2001D00u, 4);
    Game::Put(kCombine | 0x30D261u, 0x55A6FF7Fu);
    // Newest first, each older entry fainter; the hitter's colour, then a white core.
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            Game::Put(kPrimColour, 0xFFFFFFFFu);
        }
        for (std::int32_t k = 0; k < MG01_TRAIL; ++k) {
            // The index points at the next entry to be written, so the newest is the one before
            // it. Adding the ring's length first keeps the value from going negative.
            const Mg01TrailEntry& e = player->trail[(player->trailIndex + MG01_TRAIL - 1 - k) % MG01_TRAIL];
            if (!(e.visibility > 0.0f) || e.colour < 0 || e.colour >= MG01_PLAYERS) {
                continue;
            }
            // Each step back in time takes off a tenth: the entry three frames old has 0.7 of its
            // strength.
            const double fade = (1.0 - k / 10.0) * e.strength;
            const Mg01TrailColour& c = gMg01Data.trailColours[e.colour];
            const std::uint8_t alpha = AlphaByte(fade * (pass == 0 ? c.rgba[3] : 128.0));
            if (alpha == 0) {
                continue;
            }
            const std::int32_t x = WholePixels(e.x), y = WholePixels(e.y);
            if (pass == 0) {
                Game::Put(kPrimDepth, static_cast<std::uint64_t>(static_cast<std::uint16_t>(e.depth)) << 16);
                Game::Put(kPrimColour, c.word);
                Game::Put(kEnvColour, Game::Rgba(c.rgba[0], c.rgba[1], c.rgba[2], alpha));
                // 36 pixels at a step of 910 cover 32 texels, and so do the core's 12 pixels at
                // 2730. Both passes show the same whole picture at different sizes.
                Gfx_DrawTexRect(x - 18, y - 18, 36, 36, 0, 0, 910, 910, 0);
            } else {
                Game::Put(kEnvColour, Game::Rgba(255, 255, 255, alpha));
                Gfx_DrawTexRect(x - 6, y - 6, 12, 12, 0, 0, 2730, 2730, 0);
            }
        }
    }
}

void Mg01_DrawScoreIcons(const Mg01Player* player) {
    const std::int32_t* at = kIconPlaces[player->index % MG01_PLAYERS];
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(kEnvColour, 0xFFFFFFFFu);
    const std::int32_t listed = std::clamp(player->knockOuts, 0, MG01_VICTIMS);
    for (std::int32_t i = 0; i < listed; ++i) {
        const std::uint8_t victim = player->victims[i];
        if (victim < MG01_PLAYERS) {
            // The step is negative for the two players on the right, so their row grows toward the
            // middle of the screen.
            Image_Draw(at[0] + i * at[2], at[1], gMg01Scene.images[1 + victim], 0, 0);
        }
    }
    Game::Put(kEnvColour, 0xFFFFFF64u);
    // Carries on where the victims' icons stop: after 2 knock-outs the empty icons fill slots 2 to
    // 4, and from 5 on none are drawn.
    for (std::int32_t i = std::max(player->knockOuts, 0); i < kIconSlots; ++i) {
        Image_Draw(at[0] + i * at[2], at[1], gMg01Scene.images[0], 0, 0);
    }
}

// Draws the frame, the clock picture and the digits. Both animations advance by retraces, so their
// speed does not depend on the frame rate, and they stand still during a pause.
void Mg01_DrawClock(int32_t seconds, int32_t paused) {
    Mg01Scene& sc = gMg01Scene;
    const std::int32_t retraces = Screen_GetRetraceCount();
    Gfx_CallList(gMgSpriteSetupList);
    if (paused == 0) {
        sc.clockSwell = (sc.clockSwell + retraces) % 32;
    }
    if (const ImageRecord* frame = Image_Get(401, 5)) {
        const std::int32_t t = sc.clockSwell;
        // Rises for 16 retraces and falls for 16, to at most a fifth of the width. Half of the
        // extra is taken off x below, so the frame swells evenly about its middle.
        const double extra = frame->width * 0.0125 * (t < 16 ? t : 32 - t);
        Game::Put(kEnvColour, 0xFFFFFFC8u);
        DrawStretchedStrips(frame, static_cast<std::int32_t>(138.0 - extra / 2.0), 16,
                      static_cast<std::int32_t>(frame->width + extra));
    }
    if (paused == 0) {
        sc.clockPicture = (sc.clockPicture + retraces) % 12;
    }
    Game::Put(kEnvColour, 0xFFFFFF9Bu);
    Game::Put(kPrimColour, 0xFFFFFFFFu);
    Game::Put(kCombine | 0x629AC5u, 0xFF37FFFFu);
    Image_Draw(129, 29, Image_Get(402, kClockPictures[sc.clockPicture / 2]), 0, 0);
    MgHud_BeginDigits();
    Game::Put(kPrimColour, 0xDCBE78FFu);
    Game::Put(kEnvColour, Game::Rgba(60, 60, 100, 255));
    // Past the end of the time the clock itself stays, without digits.
    if (seconds < 0) {
        return;
    }
    if (seconds < 10) {
        // A single digit stands midway between the two places used below for tens and ones.
        MgHud_DrawDigit(151, 20, seconds, 0.7f, 0.61f);
    } else {
        MgHud_DrawDigit(143, 20, seconds / 10, 0.7f, 0.61f);
        MgHud_DrawDigit(159, 20, seconds % 10, 0.7f, 0.61f);
    }
}

// Paints from back to front: background, arena, HUD, trails, clock, then the menu or panel of the
// current state, and the demo's layer last. Calls later in the order cover earlier ones.
void Mg01_Draw(Mg01Game* game) {
    Mg01Scene& sc = gMg01Scene;
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(Game::kRenderMode, 0x0F0A7008u);
    Image_Draw(0, 0, Image_Get(223, 0), 0, 0);
    Gfx_CallList(gMgSpriteResetList);
    Mg01_UpdateHitEffects(game, game->dt);
    const bool paused = MgPause_IsOpen() != 0;
    if (game->state >= MG01_STATE_COUNTDOWN) {
        if (!paused) {
            Gfx_TickEffectClock();
        }
        Obj_DrawTree(sc.arena);
        if (!InDemo()) {
            DrawHud(game);
        }
        // During a pause the ring must not advance, or the trails would fill up with copies of the
        // same point.
        if (!paused) {
            Mg01_UpdateTrails(game);
        }
        for (const Mg01Player& p : game->players) {
            Mg01_DrawTrail(&p);
        }
        if (!InDemo()) {
            DrawClockWithTicks(game, paused);
        }
    }
    switch (game->state) {
    case MG01_STATE_COUNTDOWN:
    case MG01_STATE_PLAY:
        if (paused) {
            MgPause_Draw();
        }
        break;
    case MG01_STATE_RESULTS:
        if ((game->flags & MG01_FLAG_RESULTS) != 0) {
            MgResult_Draw(&sc.results);
        }
        break;
    case MG01_STATE_END_MENU:
    case MG01_STATE_REPLAY:
        MgEndMenu_Draw();
        break;
    // The opening state and the one that leaves it both end up here, so the intro stays on screen
    // during its fade-out.
    default:
        MgIntro_Draw(&sc.intro);
        break;
    }
    MgDemo_Draw(&game->demo);
}

// Chooses a pitch from the player's condition and sends the sound with its screen position. In
// play a dash gives the highest pitch, recovery without a stun the lowest. A pitch of 0 means that
// no case applied and nothing is played.
void Mg01_PlaySpinSound(Mg01Player* player) {
    const Mg01Player& p = *player;
    float pitch = 0.0f;
    if (p.state == MG01_PLAYER_ARRIVED || p.state == MG01_PLAYER_OUT || p.state == MG01_PLAYER_LOSER) {
        return;
    }
    if (p.state == MG01_PLAYER_IN_PLAY) {
        if (p.dash > 0.0) {
            pitch = 1.75f;
        } else if (p.recovery > 0.0 && p.stun <= 0.0) {
            pitch = 1.0f;
        } else if (p.spin >= T().stunnedSpin) {
            pitch = 1.25f;
        }
    } else if (p.recovery > 0.0) {
        pitch = 1.0f;
    } else if (p.spin >= 0.0) {
        pitch = 1.25f;
    }
    if (pitch == 0.0f) {
        return;
    }
    const std::int32_t id = Dashing(player) ? 0x4401 : 0x4000;
    Sound_PlayEffectPitched(id, static_cast<std::int32_t>(p.index), p.screenPosition, pitch);
}

// ---- The opening screen's tops ------------------------------------------------------------------

int32_t Mg01_IntroTopCallback(int32_t event, SceneNode* node) {
    auto* top = reinterpret_cast<Mg01IntroTop*>(static_cast<std::uintptr_t>(node->callbackArg));
    if (event != 2 || top == nullptr) {
        return 1;
    }
    MgAnim_Apply(&top->anim);
    const MgVec3& p = top->body.position;
    // Draws the model 26 below the body's centre; the body itself is not moved.
    SetNodePosition(&top->object, static_cast<float>(p.x), static_cast<float>(p.y - 26.0), static_cast<float>(p.z));
    return 1;
}

// Puts the four tops back in their slots at rest, which a replay relies on after they have left
// the screen. The scale of 0.07 matches the body size of 14 by the same rule as the players' tops,
// 14 / 200.
void Mg01_ResetIntroTops(void) {
    for (Mg01IntroTop& top : gMg01Scene.introTops) {
        top.soundFlag = 0;
        Mg01_SetSize(&top.body, 14.0);
        float slot[3];
        MgHud_SlotToWorld(slot, top.player);
        top.body.position = MgVec3{slot[0], slot[1], slot[2]};
        // Comes after the new position, so that the body's derived values belong to it.
        Mg01_RefreshBody(&top.body);
        SetNodeScale(&top.object, 0.07f, 0.07f, 0.07f);
        StartIdle(&top.anim);
        top.turn = 0;
    }
}

void Mg01_IntroTopsLeave(void) {
    Mg01IntroTop* tops = gMg01Scene.introTops;
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01IntroTop& top = tops[i];
        top.soundFlag = 1;
        StartSequence(&top.anim, gMg01Leaving);
        const MgVec3& p = top.body.position;
        const double dx = Random_NextFloat() * 1500.0 - 750.0;
        const double dz = Random_NextFloat() * 10.0 - 5.0;
        // Up to 750 to either side but no more than 5 in depth, so the tops leave mostly sideways.
        top.target = MgVec3{p.x + dx, p.y, p.z + dz};
        top.turn = Random_NextFloat() < 0.5f ? 1 : 0;
    }
    // The remainder 0 to 11 divided by 3 picks one of the four tops evenly. That one does not turn
    // at random: its direction follows from which side its target lies on.
    Mg01IntroTop& odd = tops[(Random_NextU16() % 12) / 3];
    odd.turn = odd.body.position.x > odd.target.x ? 1 : 0;
}

void Mg01_AnimateIntroTops(Mg01Game* game) {
    for (Mg01IntroTop& top : gMg01Scene.introTops) {
        MgAnim_Update(&top.anim);
    }
    Mg01_IntroTopSounds(game);
}

void Mg01_IntroTopSounds(Mg01Game* game) {
    // Sets the shared camera record to the opening screen's view, so that the sound positions
    // match what is shown there.
    MgCam_UpdateMatrices(&game->camera, &gMg01Data.introCamera);
    for (Mg01IntroTop& top : gMg01Scene.introTops) {
        if (top.soundFlag != 0) {
            std::int8_t at[2];
            Mg01_SoundPosition(game, &top.body.position, at);
            Sound_PlayEffectPitched(0x4401, top.player, at, 1.25f);
        }
    }
}

// One sub-step in fixed phases: refresh all bodies, apply stick force and plane contact, settle
// collisions, then move. Moving waits until the end so that no top has already been carried on
// while others are still being tested against it.
void Mg01_StepIntroTops(double sdt) {
    Mg01IntroTop* tops = gMg01Scene.introTops;
    const double g = T().gravity;
    const MgVec3 a{0.0, -g * gMg01Data.introGravity[0], g * gMg01Data.introGravity[1]};
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01_RefreshBody(&tops[i].body);
    }
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01IntroTop& top = tops[i];
        // Once its leaving turn has played, a top circles off past its target.
        if (top.soundFlag != 0 && top.anim.ended != 0) {
            MgVec3 v{top.target.x - top.body.position.x, 0.0, top.target.z - top.body.position.z};
            MgMath_Vec3SetLength(&v, &v, 140.0);
            const double sign = top.turn != 0 ? 1.0 : -1.0;
            Mg01_ApplyStickForce(&top.body, sign * v.z, sign * v.x, sdt);
        }
        Mg01_PlaneContact(&top.body, &gMg01Data.introPlane, sdt);
    }
    MgVec3 point;
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        for (std::int32_t j = 0; j < MG01_PLAYERS; ++j) {
            if (i != j) {
                // Runs over ordered pairs, so each two tops are passed twice per sub-step, once
                // from either side.
                Mg01_CollideBodies(&tops[i].body, &tops[j].body, &point, sdt, 5.0);
            }
        }
    }
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01_IntegrateBody(&tops[i].body, &a, sdt);
    }
}

} // extern "C"
