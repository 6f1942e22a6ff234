// Mini-game 8's camera and drawing: the camera node and the billboard that faces it, the start
// camera's sweep during the countdown, the finish scene, the runner arrows and board icons, and
// the draw callbacks the scene's geo lists name, the scrolling lane floor among them.

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/DisplayListTranslation.h"

#include "../minigame_library/MgDrawWords.h"
#include "Minigame08Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace Mg08;
using namespace MgDraw;

// Works from the shared state block gMg08: Eye and Target turn its camera numbers into two points,
// and the camera node and the billboard read those points on event 2. The start and finish scenes
// only change the numbers, moving sceneStep on one stage at a time. A sprite callback draws on
// event 5 in a set order: combine mode, picture address in segment 15, display list, then a state
// reset for whatever is drawn next. Drawing is not free of side effects: the trap advances its own
// phase, and the floor carries its lane's distance into whole segments.
constexpr float kWideDistance = 7570.0f;
constexpr std::uint32_t kFloorStripBytes = 2048;
// A trap's phase runs from 0 to 71: it moves in 0..35 and rests in 36..71.
constexpr std::int32_t kTrapCycle = 72;
constexpr std::int32_t kTrapRest = 36;

// The eye lies on a sphere around the scene's origin, not around the target, so moving the target
// turns the view without moving the eye. Angles are 16-bit, 65536 to a full turn. The radius joins
// cameraOffset and cameraDistance as the two sides of a right angle: 3 and 4 would give 5.
Vec3f Eye() {
    const Mg08Game& g = gMg08;
    const float d = std::sqrt(g.cameraOffset * g.cameraOffset + g.cameraDistance * g.cameraDistance);
    const float cp = Math_CosS(g.pitch);
    return Vec3f{d * cp * Math_CosS(g.yaw) + 1.0f, d * Math_SinS(g.pitch), d * cp * Math_SinS(g.yaw)};
}

Vec3f Target() {
    const Mg08Game& g = gMg08;
    return Vec3f{g.cameraTarget[0], g.cameraTarget[1], g.cameraTarget[2]};
}

// Hiding passes a null model, and startModels keeps the pointers, so the same parts can be shown
// again for the finish.
void ShowStartParts(bool shown) {
    for (std::int32_t k = 0; k < MG08_START_PARTS; ++k) {
        MgObj_SetModel(&gMg08.startParts[k], shown ? gMg08.startModels[k] : nullptr);
    }
}

// The object whose model is being drawn, and its argument.
SceneObject* Drawn() {
    return gSceneDraw.object;
}

// Without a picture segment 15 keeps its earlier address, so the list that follows samples the
// picture bound before it.
void Bind(const ImageRecord* image) {
    if (image != nullptr) {
        Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    }
}

// Only the low 24 bits come from the data's first word; the command byte above them is supplied by
// kSetCombine.
void Combine() {
    Game::Put(kSetCombine | (gMg08Data.spriteCombine[0] & 0xFFFFFFu), gMg08Data.spriteCombine[1]);
}

// The data holds lists as 32-bit words, which must be resolved to a pointer first; a word that
// does not resolve draws nothing.
void CallList(std::uint32_t list) {
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
}

void CallSprite(const DisplayCommand* list) {
    if (list != nullptr) {
        Gfx_CallList(list);
    }
}

// A picture of a group chosen by a frame table of the data at an index; null outside the table.
const ImageRecord* FramePicture(std::int32_t group, const std::int32_t* table, std::int32_t count, std::int64_t index) {
    // The range is tested before the table is read, and the index is 64 bits wide so that a large
    // callback argument is not cut down into a valid one.
    return index >= 0 && index < count ? Image_Get(group, table[index]) : nullptr;
}

// The node's callback argument is its lane; -1 covers both a null object and a lane out of range,
// so callers need one test.
std::int32_t RunnerOf(const SceneObject* object) {
    return object != nullptr && object->node.callbackArg < MG08_LANES ? static_cast<std::int32_t>(object->node.callbackArg)
                                                                      : -1;
}

// The trap's picture by its phase: raised and lowered over six pictures in 0..35, at rest after.
std::int32_t TrapFrame(std::int32_t phase) {
    if (phase >= kTrapRest) {
        return 0;
    }
    // Three phases share a picture, and the second half mirrors the first: phase 17 gives 5, phase
    // 18 gives 11 - 6 = 5, and phase 35 gives 11 - 11 = 0, which joins the resting picture without
    // a jump.
    const std::int32_t k = phase / 3;
    return k < 6 ? k : 11 - k;
}

// Course distance in one number, 32 units a segment: 3 segments and 4 units make 100.
float Distance(const Mg08Runner& r) {
    return 32.0f * static_cast<float>(r.segments) + r.segmentDistance;
}

} // namespace

extern "C" {

// ---- Camera ------------------------------------------------------------------------------------------

int32_t Mg08_UpdateCamera(int32_t event, SceneNode* node) {
    // The type is checked before the cast below, which is valid only for a camera node.
    if (event != 2 || node == nullptr || node->type != SCENE_CAMERA) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    const Vec3f eye = Eye();
    const Vec3f target = Target();
    SceneCamera_SetPerspective(camera, gMg08.fieldOfView, 100.0f, 12800.0f);
    SceneCamera_SetLookAt(camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
    return 0;
}

int32_t Mg08_FaceCamera(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr || node->type != SCENE_OBJECT) {
        return 0;
    }
    const Vec3f eye = Eye();
    const Vec3f target = Target();
    float distance = 0.0f;
    std::int16_t pitch = 0, yaw = 0;
    Vec3f_GetDistAndAngles(&target, &eye, &distance, &pitch, &yaw);
    auto* object = reinterpret_cast<SceneObject*>(node);
    // Both angles are turned by 0x2000, an eighth of a turn, in opposite directions from the line
    // between target and eye.
    object->rotation.x = static_cast<std::int16_t>(pitch + 0x2000);
    object->rotation.y = static_cast<std::int16_t>(yaw - 0x2000);
    return 0;
}

void Mg08_UpdateStartCamera(void) {
    Mg08Game& g = gMg08;
    // Returning before the switch freezes the counter together with the camera, so a pause does
    // not shorten the sweep.
    if (g.paused != 0) {
        return;
    }
    switch (g.sceneStep) {
    case 0:
        g.sceneStep = 2;
        g.pitch = 2773;
        g.cameraDistance = 1610.0f;
        g.cameraTarget[1] = 160.0f;
        g.fieldOfView = 13.6f;
        // The sweep counts from 192 up to 267, which is 76 updates; the yaw below is measured from
        // this same start.
        g.startCounter = 192;
        ShowStartParts(true);
        break;
    case 2: {
        // Distance and field of view arrive together after 64 updates: 1610 + 64 * 93.125 = 7570
        // and 13.6 - 64 * 0.09375 = 7.6. The limits then hold them for the rest of the sweep.
        g.cameraDistance = std::min(g.cameraDistance + 93.125f, kWideDistance);
        // From 2773 the pitch is 6549 after 64 steps and 6608 after 65, and from then on it stays
        // at 6611.
        g.pitch = static_cast<std::uint16_t>(g.pitch < 6553 ? g.pitch + 59 : 6611);
        g.fieldOfView = std::max(g.fieldOfView - 0.09375f, 7.6f);
        g.cameraTarget[1] = std::max(g.cameraTarget[1] - 10.0f, 40.0f);
        // The yaw turns a quarter turn in steps of 256: at 192 it is -32764, at 256 it is -49148,
        // which wraps to 16388. That is the value held from 257 on, so the view does not jump.
        g.yaw = static_cast<std::uint16_t>(g.startCounter < 257 ? -32764 - (g.startCounter - 192) * 256 : 16388);
        const std::int32_t was = g.startCounter;
        g.startCounter += 1;
        if (was >= 267) {
            g.sceneStep = 3;
        }
        break;
    }
    case 3:
        // The parts are removed one update after the sweep ends; step 4 has no case of its own and
        // leaves the camera alone.
        ShowStartParts(false);
        g.sceneStep = 4;
        break;
    default:
        break;
    }
}

void Mg08_UpdateFinishScene(void) {
    Mg08Game& g = gMg08;
    if (g.sceneStep == 0) {
        g.focus = 1;
        // Integer division makes this 74, so the pitch may stop a little short of 3437. The other
        // steps are exact: -4 for the target's height and 104.75 for the distance.
        g.pitchStep = (6400 - 3437) / 40;
        g.targetYStep = (40.0f - 200.0f) / 40.0f;
        g.distanceStep = (kWideDistance - 3380.0f) / 40.0f;
        g.cameraDistance = kWideDistance;
        ShowStartParts(true);
        std::int32_t first = -1, last = -1;
        for (std::int32_t n = 0; n < MG08_LANES; ++n) {
            for (SceneObject& obstacle : g.obstacles[n]) {
                Obj_DetachModel(&obstacle);
            }
            Mg08Runner& r = g.runners[n];
            SceneObject* runner = &g.runnerNodes[n];
            // Only the value 1 wins, and runners that tied for first each have it; 0 and -1 both
            // lose.
            if (r.finished == 1) {
                r.state = MG08_WON;
                Obj_SetAnimation(runner, 6);
                first = first < 0 ? n : first;
                last = n;
                // With several winners the last lane found stays the focus, while the sideways
                // goal below uses the middle between the first and last of them.
                g.focus = n;
            } else {
                r.state = MG08_LOST;
                Obj_SetAnimation(runner, 4);
            }
        }
        if (first < 0) {
            g.targetXGoal = 3.0f;
        } else if (first == last) {
            g.targetXGoal = g.runnerNodes[first].position.x;
        } else {
            const float middle = (g.runnerNodes[first].position.x + g.runnerNodes[last].position.x) * 0.5f;
            g.targetXGoal = middle != 0.0f ? middle : 3.0f;
        }
        // The step is a fortieth of the goal itself, not of the way left, so 40 updates cover it
        // when the target starts at x 0.
        g.targetXStep = g.targetXGoal / 40.0f;
        g.sceneStep = 1;
        return;
    }
    if (g.sceneStep == 1) {
        for (std::int32_t n = 0; n < MG08_LANES; ++n) {
            // The change of state makes this happen once for each loser; testing the animation
            // alone would start the second one again and again.
            if (g.runners[n].state == MG08_LOST && MgObj_IsAnimDone(&g.runnerNodes[n])) {
                g.runners[n].state = MG08_LOST_2;
                Obj_SetAnimation(&g.runnerNodes[n], 5);
            }
        }
        std::int32_t moved = 0;
        // The clamp keeps the index inside the lanes whatever focus holds.
        const float focusZ = g.runnerNodes[std::clamp(g.focus, 0, MG08_LANES - 1)].position.z;
        if (g.cameraTarget[2] - 5.0f >= focusZ) {
            g.cameraTarget[2] -= 5.0f;
            ++moved;
        }
        // Each value moves only if its next step stays within its limit, so none overshoots. The
        // distance takes exactly 40 steps: 7570 - 40 * 104.75 = 3380.
        if (g.pitch - g.pitchStep >= 3437) {
            g.pitch = static_cast<std::uint16_t>(g.pitch - g.pitchStep);
            ++moved;
        }
        if (g.cameraDistance - g.distanceStep >= 3380.0f) {
            g.cameraDistance -= g.distanceStep;
            ++moved;
        }
        // targetYStep is negative, so subtracting it raises the target, 40 to 44 on the first
        // step.
        if (g.cameraTarget[1] - g.targetYStep <= 200.0f) {
            g.cameraTarget[1] -= g.targetYStep;
            ++moved;
        }
        const float next = g.cameraTarget[0] + g.targetXStep;
        const bool passed = g.targetXStep >= 0.0f ? next > g.targetXGoal : next < g.targetXGoal;
        // The scene moves on only in an update where neither the sideways move nor any of the
        // other three took a step.
        if (!passed && g.targetXStep != 0.0f) {
            g.cameraTarget[0] = next;
        } else if (moved == 0) {
            g.sceneStep = 2;
        }
        return;
    }
    // After the approach the camera circles the origin, one full turn in 512 updates.
    g.yaw = static_cast<std::uint16_t>(g.yaw - 128);
}

// ---- Pool updates --------------------------------------------------------------------------------------

void Mg08_FollowRunnerArrow(void) {
    MgObj* obj = MgCurrentObj;
    const std::int32_t n = obj != nullptr ? RunnerOf(&obj->node) : -1;
    if (n < 0) {
        return;
    }
    SceneObject& arrow = obj->node;
    const SceneObject& runner = gMg08.runnerNodes[n];
    arrow.scale.y = arrow.scale.x;
    arrow.position = Vec3f{runner.position.x, runner.position.y + 120.0f, runner.position.z - 50.0f};
}

void Mg08_UpdateBoardIcon(void) {
    Mg08Game& g = gMg08;
    MgObj* obj = MgCurrentObj;
    if (obj == nullptr || obj->node.node.callbackArg >= MG08_ICONS) {
        return;
    }
    const auto i = static_cast<std::int32_t>(obj->node.node.callbackArg);
    // Three icons belong to each board: icons 0 to 2 to lane 0, 3 to 5 to lane 1.
    const std::int32_t b = i / 3;
    const std::int32_t shown = gMg08Data.iconRunners[i];
    if (shown < 0 || shown >= MG08_LANES) {
        return;
    }
    SceneObject& icon = obj->node;
    const Mg08Runner& r = g.runners[shown];
    icon.alpha = 140;
    icon.position.x = LaneCentre(b) + r.laneOffset;
    icon.position.y = 120.0f;
    icon.rotation.x = static_cast<std::int16_t>(-48 * 256);
    // The gap in course distance is turned into scene units by dividing by 0.12. If the board's
    // own runner is at 100 and the shown one at 88, the icon stands 12 / 0.12 = 100 units below
    // the shown runner's z.
    icon.position.z = g.runnerNodes[shown].position.z - (Distance(g.runners[b]) - Distance(r)) / 0.12f;
    if (icon.position.z < -600.0f || icon.position.z > 600.0f) {
        // The position is worked out afresh on each update, so an icon moved away here returns
        // once its gap is small enough.
        icon.position.z = kHiddenZ;
    }
}

// ---- Draw callbacks -------------------------------------------------------------------------------------

int32_t Mg08_DrawFigure(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    Bind(Image_Get(MG08_GROUP_FIGURE, 1));
    CallList(gMg08Data.figureList);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawTinted(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    Bind(Image_Get(MG08_GROUP_TINTED, 1));
    Game::Put(kSetEnvColor, Game::Rgba(0, 0, 255, 255));
    CallList(gMg08Data.tintedList);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawTrap(int32_t event, SceneNode* /*node*/) {
    if (event == 0) {
        Image_LoadGroup(MG08_GROUP_TRAP);
        return 0;
    }
    SceneObject* trap = Drawn();
    if (event != 5 || trap == nullptr) {
        return 0;
    }
    // The callback argument holds the trap's phase rather than a lane. The contact tests read the
    // same number, so what is drawn and what can be touched change together.
    std::int32_t phase = static_cast<std::int32_t>(trap->node.callbackArg % kTrapCycle);
    Combine();
    Bind(Image_Get(MG08_GROUP_TRAP, TrapFrame(phase)));
    CallSprite(gMg08.trapSpriteList);
    if (gMg08.paused == 0) {
        // At rest the trap now and then waits a step less.
        phase += 1 + (phase >= kTrapRest ? static_cast<std::int32_t>(Random_Next() & 1) : 0);
        // Any overshoot is dropped: phase 71 plus 2 is 73, which starts again at 0.
        trap->node.callbackArg = static_cast<std::uint64_t>(phase >= kTrapCycle ? 0 : phase);
    }
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawAnimatedSprite(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    Combine();
    Bind(Image_Get(MG08_GROUP_SPRITE, gMg08.spriteFrame));
    CallSprite(gMg08.spriteList);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawPlayerSign(int32_t event, SceneNode* /*node*/) {
    SceneObject* icon = Drawn();
    if (event != 5 || icon == nullptr) {
        return 0;
    }
    if (gMg08.signsShown == 0) {
        icon->position.z = kHiddenZ;
        return 0;
    }
    const std::uint64_t i = icon->node.callbackArg;
    // The icon's index leads to a lane and the lane to its player number; a failure at either
    // stage gives -1, for which FramePicture returns no picture.
    const std::int32_t runner = i < MG08_ICONS ? gMg08Data.iconRunners[i] : -1;
    const std::int32_t player = runner >= 0 && runner < MG08_LANES ? gMg08.runners[runner].playerNumber : -1;
    Game::Put(kSetPrimColor, Game::Rgba(255, 255, 255, 100));
    Combine();
    Bind(FramePicture(MG08_GROUP_SIGNS, gMg08Data.playerFrames, 9, player));
    CallSprite(gMg08.signSprites[0]);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawRankSign(int32_t event, SceneNode* /*node*/) {
    SceneObject* sign = Drawn();
    if (event != 5 || sign == nullptr) {
        return 0;
    }
    if (gMg08.signsShown == 0) {
        sign->position.z = kHiddenZ;
        return 0;
    }
    const std::int32_t runner = RunnerOf(sign);
    const std::int32_t rank = runner >= 0 ? gMg08.runners[runner].rank : -1;
    Combine();
    Bind(FramePicture(MG08_GROUP_RANKS, gMg08Data.rankFrames, 5, rank));
    CallSprite(gMg08.rankSprite);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawPlayerNumber(int32_t event, SceneNode* /*node*/) {
    SceneObject* sign = Drawn();
    if (event != 5 || sign == nullptr) {
        return 0;
    }
    Combine();
    Bind(FramePicture(MG08_GROUP_SIGNS, gMg08Data.playerFrames, 9, static_cast<std::int64_t>(sign->node.callbackArg)));
    CallSprite(gMg08.signSprites[1]);
    Render_ResetState();
    return 0;
}

int32_t Mg08_DrawLaneFloor(int32_t event, SceneNode* /*node*/) {
    const SceneObject* floor = Drawn();
    const std::int32_t lane = RunnerOf(floor);
    if (event != 5 || lane < 0) {
        return 0;
    }
    // The frame's dynamic area may be full: the floor is then left out of this frame.
    auto* vertices = static_cast<GfxVertex*>(Gfx_AllocDynamic(MG08_FLOOR_VERTICES * sizeof(GfxVertex)));
    if (vertices == nullptr) {
        return 0;
    }
    Mg08Runner& r = gMg08.runners[lane];
    CallList(gMg08Data.floorList);
    Game::Put(Game::kPipeSync, 0);
    Combine();
    const ImageRecord* image = Image_Get(MG08_GROUP_FLOOR, 0);
    Bind(image);
    // The carry must come before the vertices and the strips, since both use the distance left
    // within the current segment. It changes the runner's own counters, not a copy.
    Mg08_CarrySegments(lane);
    for (std::int32_t v = 0; v < MG08_FLOOR_VERTICES; ++v) {
        vertices[v] = gMg08Data.floorVertices[v];
        // Texture coordinates have five fraction bits, hence the 32: a base of 0 at distance 5.5
        // gives 176. This slides the floor smoothly between whole segments.
        vertices[v].t = static_cast<std::int16_t>((gMg08Data.floorBaseT[v] + r.segmentDistance) * 32.0f);
    }
    // Strip k shows segment segments + k of the picture, 2048 bytes a segment; strips the picture
    // does not hold are left out.
    const auto* pixels = image != nullptr ? static_cast<const std::uint8_t*>(Image_GetPixels(image)) : nullptr;
    const std::uint64_t size = image != nullptr ? std::uint64_t{image->width} * image->height * 2 : 0;
    bool loaded = false;
    for (std::int32_t k = 0; k < 4 && pixels != nullptr; ++k) {
        const std::int64_t segment = std::int64_t{r.segments} + k;
        if (segment < 0 || static_cast<std::uint64_t>(segment + 1) * kFloorStripBytes > size) {
            continue;
        }
        MgGfx_LoadTextureBlock(&gDlCursor, Game::PointerWord(pixels + segment * kFloorStripBytes), 0, 2, 32, 64, 0, 0,
                               0);
        // The vertices are loaded once, with the first strip that is drawn, and the later strips
        // reuse them.
        if (!loaded) {
            loaded = true;
            void* resolved = Port_ResolveVertices(Game::PointerWord(vertices), MG08_FLOOR_VERTICES);
            Game::Put(kVertexLoad | std::uint64_t{MG08_FLOOR_VERTICES} << 12 | std::uint64_t{MG08_FLOOR_VERTICES} << 1,
                      Game::PointerWord(resolved != nullptr ? resolved : vertices));
        }
        // Strip k owns vertices 4k to 4k + 3 and draws two triangles from them. The command wants
        // indices doubled: strip 1 uses 4, 5, 6 and 4, 6, 7, written as 8, 10, 12 and 8, 12, 14.
        const std::uint64_t a = 4 * static_cast<std::uint64_t>(k);
        Game::Put(kTwoTriangles | (a * 2) << 16 | ((a + 1) * 2) << 8 | (a + 2) * 2,
                  (a * 2) << 16 | ((a + 2) * 2) << 8 | (a + 3) * 2);
    }
    Render_ResetState();
    return 0;
}

} // extern "C"
