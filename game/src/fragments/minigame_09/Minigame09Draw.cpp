// Mini-game 9's presentation. Sections:
//   1. the camera and the nodes turned towards it
//   2. the scene: models, fixed objects, pictures; the opening figures and their run-off
//   3. the players' bodies and loads: animations, sounds, tags
//   4. shadows and the full-load sign
//   5. the HUD, the score table and the frame by phase

#include "game/fragments/minigame_09/Minigame09.h"

#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/ConsoleLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame09Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Shows the game's state and never decides the play itself. Node callbacks read gHaul.state and
// copy places, angles and actions into the models, which Haul_BuildScene makes once and which then
// serve first the opening figures and later the play objects. Haul_Draw draws the scene tree and
// puts the HUD and the score table over it. Some things depend on this work being done once a
// frame: footstep and load sounds follow the animation frames, and the chain popups' timers go
// down as the HUD is drawn.
int32_t gHaulHudSlots[HAUL_PLAYERS][2];
int32_t gHaulBurstX[HAUL_PLAYERS];
int32_t gHaulBurstY[HAUL_PLAYERS];
float gHaulBurstScales[11];
int32_t gHaulMultiplierX[HAUL_PLAYERS];
int32_t gHaulMultiplierY[HAUL_PLAYERS];
float gHaulMultiplierScales[7];
float gHaulTagHeightsA[54];
float gHaulTagHeightsB[37];
float gHaulCamera[4];
float gHaulFieldOfView;
uint32_t gHaulGeoLayouts[HAUL_GEO_LAYOUTS];

namespace {

using namespace Haul;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int32_t kSpeedOne = 0x10000;
constexpr std::int32_t kSpeedFigures = 0x18000;
constexpr std::int32_t kSpeedRunOff = 0x20000;
// The load played backwards while it is thrown, 16.16.
constexpr std::int32_t kSpeedUnload = -102985;
constexpr float kPlayScale = 0.07923809f;
constexpr float kTagHeight = 55.0f;
constexpr std::uint8_t kTagAlpha = 180;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kShadowColour = 0x00000080u;
constexpr std::int32_t kItemBanks[HAUL_ITEM_KINDS] = HAUL_ITEM_BANKS;
constexpr std::int32_t kImageGroups[] = {HAUL_GROUP_BADGES,        HAUL_GROUP_SCORE_DIGITS, HAUL_GROUP_UNIT,
                                         HAUL_GROUP_PANEL,         HAUL_GROUP_ICON,         HAUL_GROUP_COUNT_DIGITS,
                                         HAUL_GROUP_BURST,         HAUL_GROUP_MULTIPLIERS,  HAUL_GROUP_CLOCK_DIGITS,
                                         HAUL_GROUP_SIGN,          HAUL_GROUP_SHADOW};
constexpr std::uint32_t kPanelColours[HAUL_PLAYERS] = {0x000858FFu, 0x0D3817FFu, 0x580808FFu, 0x683800FFu};
constexpr std::uint32_t kSignColours[HAUL_PLAYERS] = {0x00009BFFu, 0x008200FFu, 0x9B0000FFu, 0xC36400FFu};
constexpr std::uint32_t kBurstColours[HAUL_MAX_CHAIN] = {0x508CC8FFu, 0x64AA00FFu, 0xDC50A0FFu, 0xF0AA00FFu};
constexpr std::uint32_t kMultiplierPrims[HAUL_MAX_CHAIN] = {0xDCE6FFFFu, 0xE6FFC8FFu, 0xFFDCF0FFu, 0xFFFFC8FFu};
constexpr std::uint32_t kMultiplierEnvs[HAUL_MAX_CHAIN] = {0x283278FFu, 0x3C7800FFu, 0xC81E50FFu, 0xC85A00FFu};
constexpr std::uint32_t kRowPrims[HAUL_PLAYERS] = {0x00009BFFu, 0x006400FFu, 0x780000FFu, 0xD25A00FFu};
constexpr std::uint32_t kRowEnvs[HAUL_PLAYERS] = {0xAAF5FFFFu, 0xC8FF9BFFu, 0xFFA0BEFFu, 0xFFFF8CFFu};
constexpr std::uint8_t kFadeColours[6][4] = {{0xB4, 0x3C, 0x3C, 0xFF}, {0xB4, 0x8C, 0x28, 0xFF},
                                             {0x28, 0xA0, 0x28, 0xFF}, {0x28, 0x96, 0x96, 0xFF},
                                             {0x50, 0x50, 0xC8, 0xFF}, {0x96, 0x3C, 0x96, 0xFF}};
constexpr std::uint32_t kClockPrim = 0x3C3C3CC8u;
constexpr std::uint32_t kClockEnv = 0xDCDCDCFFu;
// The frames on which walking steps sound, by walking class 1..5.
constexpr std::int32_t kFootsteps[5][2] = {{3, 7}, {5, 10}, {5, 14}, {10, 23}, {15, 35}};
constexpr float kRunOffBodies[HAUL_PLAYERS] = {2.8f, 2.5f, 2.2f, 1.9f};
constexpr float kRunOffLoads[HAUL_PLAYERS] = {1.6f, 1.3f, 1.0f, 0.7f};

std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// ---- 2. the scene -----------------------------------------------------------------------------------

SceneNode* Build(Arena* arena, std::uint32_t layout) {
    // A layout address of 0 stands for no layout and gives a null model.
    return layout != 0 ? Geo_Build(arena, layout) : nullptr;
}

// Callers run this every frame; the test keeps an animation that is already running from being set
// anew each time.
void Play(SceneObject* node, std::int32_t n) {
    if (node->animIndex != n) {
        Obj_SetAnimation(node, n);
    }
}

// Looks into the slot array directly, so it relies on Haul_CreateFigures filling an emptied pool
// in order: bodies in slots 0 to 3, loads in 4 to 7. An unused slot gives null.
MgObj* Figure(std::int32_t i) {
    MgObj* obj = &gHaul.figureSlots[i];
    return (obj->flags & MG_OBJ_ACTIVE) != 0 ? obj : nullptr;
}

// The loads on the opening screen show their first frame.
void HoldFigureLoads() {
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (MgObj* obj = Figure(HAUL_PLAYERS + p)) {
            Play(&obj->node, 11);
            Obj_SetAnimFrame(&obj->node, 0);
            Obj_SetAnimSpeed(&obj->node, kSpeedFigures);
        }
    }
}

void SetTags(std::uint8_t alpha) {
    MgTagSet& tags = gHaul.tags;
    if (tags.tags == nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        MgTag& tag = tags.tags[p];
        tag.colour[0] = tag.colour[1] = tag.colour[2] = 255;
        tag.colour[3] = alpha;
    }
}

// ---- 3. bodies and loads --------------------------------------------------------------------------------

void PlaceTag(std::int32_t p, std::int32_t action, std::int32_t next) {
    MgTagSet& tags = gHaul.tags;
    if (tags.tags == nullptr) {
        return;
    }
    float height = kTagHeight;
    // These two animations move the body up or down, so the tag's height is read from a table by
    // frame instead of being constant. A table value of 9 gives 9 * 7.9238 - 16.1542, about 55.2,
    // close to the usual height.
    if (action == HAUL_ACTION_WIN || action == HAUL_ACTION_KNOCKED) {
        const float* table = action == HAUL_ACTION_WIN ? gHaulTagHeightsA : gHaulTagHeightsB;
        const std::int32_t n = action == HAUL_ACTION_WIN ? 54 : 37;
        height = table[std::clamp(next, 0, n - 1)] * kPlayScale * 100.0f - 16.154227f;
    }
    const HaulVec2& at = gHaul.state.pos[p];
    tags.tags[p].parent = nullptr;
    tags.tags[p].offset = Vec3f{at.x, height, at.z};
}

void AnimateBody(SceneObject* node, std::int32_t p) {
    const HaulState& s = gHaul.state;
    // The action number is used directly as the animation number, hence the limits.
    const std::int32_t action = std::clamp(s.action[p], 0, HAUL_ACTION_KNOCKED);
    Play(node, action);
    const std::int32_t next = Obj_GetNextAnimFrame(node);
    // Actions 1 to 5 are the walking classes, and each has two frames on which a foot comes down.
    // With more than 3 slots there are no footsteps; AnimateLoad plays the sounds of a heavy load
    // instead.
    if (action >= 1 && action <= 5 && s.slots[p] <= 3 &&
        (next == kFootsteps[action - 1][0] || next == kFootsteps[action - 1][1])) {
        HaulPlayer_PlayEffect(p, HAUL_SOUND_FOOTSTEP);
    }
    // The poses that hold: back to a frame of their own at the end.
    std::int32_t again = -1;
    switch (action) {
    case HAUL_ACTION_WIN:
        again = 9;
        break;
    case HAUL_ACTION_LOSE:
        again = 42;
        break;
    case HAUL_ACTION_CATCH:
    case HAUL_ACTION_DEPOSIT:
    case HAUL_ACTION_KNOCKED:
        again = 0;
        break;
    default:
        break;
    }
    // Winning returns to frame 9 and losing to frame 42, so their beginnings are seen once and
    // only the rest repeats. The other three start over from 0 until the action changes.
    if (again >= 0 && Obj_IsAnimAtEnd(node)) {
        Obj_SetAnimFrame(node, again);
    }
    PlaceTag(p, action, next);
}

void AnimateLoad(SceneObject* node, std::int32_t p) {
    const HaulState& s = gHaul.state;
    const std::int32_t slots = s.slots[p];
    // The load's frames grow in segments of 11, one a slot.
    const std::int32_t h = slots >= 1 && slots <= HAUL_MAX_SLOTS ? 11 * slots + 1 : 1;
    switch (s.action[p]) {
    case HAUL_ACTION_WIN:
        Play(node, 13);
        return;
    case HAUL_ACTION_LOSE:
        Play(node, 14);
        return;
    case HAUL_ACTION_KNOCKED:
        Play(node, 12);
        if (Obj_IsAnimAtEnd(node)) {
            Obj_SetAnimFrame(node, 0);
        }
        return;
    case HAUL_ACTION_DEPOSIT:
        Play(node, 11);
        Obj_SetAnimSpeed(node, kSpeedUnload);
        // Runs backwards through the top segment again and again. With 3 slots h is 34: below
        // frame 23 it jumps back up to 33. When a slot is gone h drops by 11 and the next segment
        // down is played.
        if (Obj_GetNextAnimFrame(node) < h - 11) {
            Obj_SetAnimFrame(node, h - 1);
        }
        return;
    default:
        Play(node, 11);
        Obj_SetAnimSpeed(node, kSpeedOne);
        // Holds the load at the last frame of its segment: with 3 slots h is 34 and the animation
        // stays at 33. A fourth slot moves h to 45, and the animation plays on by itself to 44.
        if (Obj_WillReachFrame(node, h)) {
            Obj_SetAnimFrame(node, h - 1);
        }
        if (s.action[p] != HAUL_ACTION_STAND && (slots == 4 || slots == 5)) {
            HaulPlayer_PlayEffect(p, slots == 4 ? HAUL_SOUND_LOADED_4 : HAUL_SOUND_LOADED_5);
        }
        return;
    }
}

// ---- 4. shadows and the sign ----------------------------------------------------------------------------

void DrawCard(std::uint32_t env, std::int32_t group, const DisplayCommand* list, std::uint32_t prim = kWhite) {
    MgSprite_DrawCard(prim, env, Image_Get(group, 0), list);
}

// ---- 5. the HUD ----------------------------------------------------------------------------------------

void DrawImage(const ImageRecord* image, float x, float y, float sx, float sy, std::uint32_t prim,
               std::uint32_t env) {
    // The negated tests also catch NaN, and they keep the divisions by the scale below from
    // meeting 0.
    if (image == nullptr || !(sx > 0.0f) || !(sy > 0.0f)) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    Game::Put(kSetPrimColor, prim);
    Game::Put(kSetEnvColor, env);
    Image_LoadTexture(image);
    // Size and texture step have to change together: a scale of 0.5 halves the rectangle and
    // doubles the step to 2048, so the whole picture still fits. 1024 is one texel a pixel.
    Gfx_DrawTexRect(Round(x), Round(y), Round(image->width * sx), Round(image->height * sy), 0, 0, Round(1024.0f / sx),
                    Round(1024.0f / sy), 0);
}

const ImageRecord* Badge(std::int32_t p) {
    const MgSession* session = gHaul.run.session;
    // In a demo everyone gets a human's badge. Otherwise bit p of humans decides: images 6 to 9
    // are for humans, 2 to 5 for computer players.
    const bool human = InDemo() || (session != nullptr && (session->humans >> p & 1) != 0);
    return Image_Get(HAUL_GROUP_BADGES, human ? 6 + p : 2 + p);
}

// One wide digit below 10, else the last two at the two places.
void DrawCount(std::int32_t group, std::int32_t n, float x, float tensX, float onesX, float y, std::uint32_t prim,
               std::uint32_t env) {
    // A negative count is drawn as 0. From 100 on the hundreds are dropped, so 123 shows as 23.
    n = std::max(n, 0);
    if (n < 10) {
        DrawImage(Image_Get(group, n), x, y, 1.2f, 1.0f, prim, env);
        return;
    }
    DrawImage(Image_Get(group, n / 10 % 10), tensX, y, 1.0f, 1.0f, prim, env);
    DrawImage(Image_Get(group, n % 10), onesX, y, 1.0f, 1.0f, prim, env);
}

void DrawPopup(std::int32_t p) {
    const HaulState& s = gHaul.state;
    const std::int32_t t = s.chainPopup[p];
    // Turns a chain of 1 and up into a colour index from 0. The lower limit matters when the chain
    // is already back at 0 while its popup still runs.
    const std::int32_t c = std::clamp(s.chain[p], 1, HAUL_MAX_CHAIN) - 1;
    // t counts down. From 39 to 29 it walks through entries 0 to 10 once; from 28 on it repeats
    // entries 0 to 8, so t = 20 uses entry 8 and t = 19 entry 0 again.
    const float burst = gHaulBurstScales[t <= 28 ? (28 - t) % 9 : std::clamp(39 - t, 0, 10)];
    const ImageRecord* b = Image_Get(HAUL_GROUP_BURST, 0);
    // The corner moves left and up as the picture grows, so that it spreads to both sides. At a
    // scale of 0.72 it sits exactly at the table's place; at 0.80 it moves 2.24 to the left.
    DrawImage(b, static_cast<float>(gHaulBurstX[p]) + 28.0f * (0.72f - burst),
              static_cast<float>(gHaulBurstY[p]) + 21.0f * (0.72f - burst), burst, burst, kBurstColours[c], kWhite);
    // Entries 0 to 5 are used once while t goes from 30 to 25, then entry 6 is kept to the end.
    const float scale = gHaulMultiplierScales[t >= 25 ? std::clamp(30 - t, 0, 5) : 6];
    DrawImage(Image_Get(HAUL_GROUP_MULTIPLIERS, c), static_cast<float>(gHaulMultiplierX[p]) + 12.0f * (0.85f - scale),
              static_cast<float>(gHaulMultiplierY[p]) + 8.0f * (0.85f - scale), scale, scale, kMultiplierPrims[c],
              kMultiplierEnvs[c]);
}

void DrawClock() {
    const HaulState& s = gHaul.state;
    const std::int32_t t = std::max(gHaul.t, 1);
    // Rounded up, so 0 shows only when time is really up: with t = 30, a clock of 1800 or 1771
    // shows 60, 1770 shows 59, and 1 still shows 1. The negative clock after time is up also shows
    // 0.
    const std::int32_t seconds = s.clock > 0 ? (s.clock + t - 1) / t : 0;
    DrawCount(HAUL_GROUP_CLOCK_DIGITS, seconds, 152.0f, 145.0f, 159.0f, 55.0f, kClockPrim, kClockEnv);
}

// Puts the first byte highest, as in the colour constants above: B4, 3C, 3C, FF becomes
// 0xB43C3CFF.
std::uint32_t Word(const std::uint8_t c[4]) {
    return static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
           static_cast<std::uint32_t>(c[2]) << 8 | c[3];
}

} // namespace

extern "C" {

// ---- 1. the camera ----------------------------------------------------------------------------------

int32_t HaulCam_Update(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    HaulWork& g = gHaul;
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    const float distance = gHaulCamera[0];
    const float elevation = gHaulCamera[1];
    const float height = gHaulCamera[2];
    const float depth = gHaulCamera[3];
    // The eye lies on a circle around the target, at the given distance and elevation, and is then
    // raised by a further 400. At elevation 0 it is 400 above the target and the full distance
    // away in z. Eye and target are kept in gHaul because FaceCamera reads them, so those nodes
    // follow the last camera update.
    g.eye = Vec3f{0.0f, distance * port_sinf(elevation) + 400.0f + height, distance * port_cosf(elevation) + depth};
    g.target = Vec3f{0.0f, height, depth};
    SceneCamera_SetPerspective(camera, gHaulFieldOfView, 100.0f, 12800.0f);
    SceneCamera_SetLookAt(camera, 0, g.eye.x, g.eye.y, g.eye.z, g.target.x, g.target.y, g.target.z);
    return 0;
}

// Despite the names of the two callbacks that use it, the node is treated as a SceneLight, so
// neither may be set on another kind of node.
static int32_t FaceCamera(int32_t event, SceneNode* node, int32_t which) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &gHaul.eye, &gHaul.target, which);
    return 0;
}

int32_t HaulBillboard_FaceCameraA(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, MG_LIGHT_A);
}

int32_t HaulBillboard_FaceCameraB(int32_t event, SceneNode* node) {
    return FaceCamera(event, node, MG_LIGHT_B);
}

// ---- 2. the scene -----------------------------------------------------------------------------------

void Haul_BuildScene(MgSession* session) {
    HaulWork& g = gHaul;
    // The arena takes all of the free heap, because the size needed is known only once the models
    // are built. If it cannot be created, these models stay null and the set-up goes on.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.scene = Build(arena, gHaulGeoLayouts[HAUL_GEO_SCENE]);
        g.shadowModel = Build(arena, gHaulGeoLayouts[HAUL_GEO_SHADOW]);
        g.signModel = Build(arena, gHaulGeoLayouts[HAUL_GEO_SIGN]);
        const std::int32_t fixed[2] = {HAUL_BANK_SCENE_A, HAUL_BANK_SCENE_B};
        for (std::int32_t i = 0; i < 2; ++i) {
            SceneGroup_Create(nullptr, &g.fixedGroups[i]);
            MgObj_InitPoolFrom(&g.fixedGroups[i], &g.fixedPools[i], &g.fixedSlots[i], 1);
            if (MgObj* obj = MgObj_Alloc(&g.fixedPools[i], nullptr)) {
                MgObj_SetModel(&obj->node, Model_Create(arena, fixed[i]));
                obj->node.scale = Vec3f{kNinth, kNinth, kNinth};
            }
        }
        for (std::int32_t k = 0; k < HAUL_ITEM_KINDS; ++k) {
            g.itemModels[k] = Model_Create(arena, kItemBanks[k]);
        }
        g.thrownModels[0] = Model_Create(arena, HAUL_BANK_THROWN_SMALL);
        g.thrownModels[1] = Model_Create(arena, HAUL_BANK_THROWN);
        g.hazardModels[0] = Model_Create(arena, HAUL_BANK_HAZARD_RIGHT);
        g.hazardModels[1] = Model_Create(arena, HAUL_BANK_HAZARD_LEFT);
        // Gives the unused part back. This has to come after the last model made in the arena and
        // before the player models and image groups below, which need memory of their own.
        Arena_ShrinkToFit(arena);
    }
    MgPlayer_BuildModelPairs(session, HAUL_GAME, HAUL_BANK_CREATURE, g.bodyModels, g.loadModels);
    // The groups have to be loaded before the two sprite lists below are built from their images.
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    g.signSprite = MgSprite_BuildDisplayList(Image_Get(HAUL_GROUP_SIGN, 0), MG_SPRITE_SEGMENT_TEXTURE);
    g.shadowSprite = MgSprite_BuildDisplayListAt(Image_Get(HAUL_GROUP_SHADOW, 0), MG_SPRITE_SEGMENT_TEXTURE, 0.0f, 0.0f);
    for (std::int32_t i = 0; i < HAUL_PLAY_OBJECTS; ++i) {
        SceneObject& object = g.playObjects[i];
        object.scale = Vec3f{kPlayScale, kPlayScale, kPlayScale};
        // Stands for no update yet, so that the first call of HaulPlayer_NodeUpdate is not taken
        // for a repeat.
        g.lastClock[i] = -1;
        // The callback gets only the index i, from which it works out both the player and whether
        // the object is a body or a load.
        SceneNode_SetCallback(&object.node, Game::PointerWord(reinterpret_cast<const void*>(&HaulPlayer_NodeUpdate)),
                              static_cast<std::uint64_t>(i));
    }
}

void Haul_CreateFigures(void) {
    HaulWork& g = gHaul;
    MgObj_FreeAll(&g.figurePool);
    for (std::int32_t i = 0; i < HAUL_PLAY_OBJECTS; ++i) {
        MgObj* obj = MgObj_Alloc(&g.figurePool, nullptr);
        if (obj == nullptr) {
            continue;
        }
        const std::int32_t p = i % HAUL_PLAYERS;
        SceneObject* node = &obj->node;
        // The first four objects are bodies and the next four loads, so i = 6 is the load of
        // player 2.
        const bool body = i < HAUL_PLAYERS;
        MgObj_SetModel(node, body ? g.bodyModels[p] : g.loadModels[p]);
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        node->position = Vec3f{slot[0], 50.0f, slot[2]};
        node->scale = Vec3f{1.0f / 15.0f, 1.0f / 15.0f, 1.0f / 15.0f};
        Obj_SetAnimation(node, body ? 0 : 11);
        if (body) {
            // A random start among 24 frames keeps the four bodies from moving in step.
            Obj_SetAnimFrame(node, static_cast<std::int32_t>(RandomBelow(24)));
        }
        Obj_SetAnimSpeed(node, kSpeedFigures);
    }
}

void Haul_ShowPlayModels(void) {
    HaulWork& g = gHaul;
    for (std::int32_t i = 0; i < HAUL_PLAY_OBJECTS; ++i) {
        if (MgObj* figure = Figure(i)) {
            // Figure and play object use the same model, so it is taken off the one before it is
            // set on the other.
            Obj_DetachModel(&figure->node);
        }
        MgObj_SetModel(&g.playObjects[i], i < HAUL_PLAYERS ? g.bodyModels[i] : g.loadModels[i - HAUL_PLAYERS]);
    }
    SetTags(kTagAlpha);
}

// Matters on a replay, when the play objects still hold their models and the tags are still
// visible from the game before.
void Haul_FadeInStep(void) {
    for (SceneObject& object : gHaul.playObjects) {
        Obj_DetachModel(&object);
    }
    SetTags(0);
    HoldFigureLoads();
}

void Haul_IntroStep(void) {
    HoldFigureLoads();
}

void Haul_ToGameStep(void) {
    HaulState& s = gHaul.state;
    // tallyStep is borrowed as the frame counter of the run-off. It also rises in frames that
    // return early below, and PlacePlayers sets it back to 0.
    const std::int32_t frame = s.tallyStep;
    s.tallyStep += 1;
    if (Screen_GetFadeState() == 1) {
        return;
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (MgObj* body = Figure(p)) {
            SceneObject* node = &body->node;
            if (frame < 10) {
                Play(node, 1);
            } else if (node->animIndex != 8) {
                // The test above makes the switch happen once, so the speed is set right after the
                // animation and then left alone.
                Play(node, 8);
                Obj_SetAnimSpeed(node, kSpeedRunOff);
            }
            // A constant step a frame: over 10 moving frames the body of player 0 goes 28 in x, 33
            // down and 300 in z. Loads get a smaller x step of their own.
            node->position = Vec3f{node->position.x + kRunOffBodies[p], node->position.y - 3.3f,
                                   node->position.z + 30.0f};
        }
        if (MgObj* load = Figure(HAUL_PLAYERS + p)) {
            SceneObject* node = &load->node;
            if (frame < 10) {
                Play(node, 11);
                Obj_SetAnimFrame(node, 0);
            }
            node->position = Vec3f{node->position.x + kRunOffLoads[p], node->position.y - 3.3f,
                                   node->position.z + 30.0f};
        }
    }
}

// ---- 3. bodies and loads --------------------------------------------------------------------------------

int32_t HaulPlayer_NodeUpdate(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const auto i = static_cast<std::int32_t>(node->callbackArg);
    // Does its work at most once for each value of the effect clock. Otherwise a second pass over
    // the scene in the same frame could repeat sounds and frame changes.
    if (i < 0 || i >= HAUL_PLAY_OBJECTS || gHaul.lastClock[i] == gEffectClock) {
        return 0;
    }
    gHaul.lastClock[i] = gEffectClock;
    auto* object = reinterpret_cast<SceneObject*>(node);
    const std::int32_t p = i % HAUL_PLAYERS;
    const HaulState& s = gHaul.state;
    // Only x and z come from the game's state; the object keeps its own height.
    object->position = Vec3f{s.pos[p].x, object->position.y, s.pos[p].z};
    object->rotation.y = i < HAUL_PLAYERS ? s.facing[p] : s.loadAngle[p];
    if (i < HAUL_PLAYERS) {
        AnimateBody(object, p);
    } else {
        AnimateLoad(object, p);
    }
    return 0;
}

// ---- 4. shadows and the sign ----------------------------------------------------------------------------

int32_t HaulShadow_Draw(int32_t event, SceneNode* /*node*/) {
    // One callback serves two pools, as the players' and the hazards' shadows use the same card.
    if (MgSprite_DrawnSlot(event, &gHaul.shadowPool) != nullptr ||
        MgSprite_DrawnSlot(event, &gHaul.hazardShadowPool) != nullptr) {
        DrawCard(kShadowColour, HAUL_GROUP_SHADOW, gHaul.shadowSprite);
    }
    return 0;
}

int32_t HaulFullSign_Draw(int32_t event, SceneNode* /*node*/) {
    if (const MgObj* sign = MgSprite_DrawnSlot(event, &gHaul.signPool)) {
        // word0 holds the player whose colour the sign takes, limited here because it is used as
        // an index.
        DrawCard(kSignColours[std::clamp(sign->word0, 0, HAUL_PLAYERS - 1)], HAUL_GROUP_SIGN, gHaul.signSprite);
    }
    return 0;
}

// ---- 5. the HUD, the score table and the frame ---------------------------------------------------------

void Haul_DrawHud(void) {
    HaulWork& g = gHaul;
    HaulState& s = g.state;
    for (std::int32_t i = 0; i < HAUL_PLAYERS; ++i) {
        const auto x = static_cast<float>(gHaulHudSlots[i][0]);
        const auto y = static_cast<float>(gHaulHudSlots[i][1]);
        DrawImage(Image_Get(HAUL_GROUP_PANEL, 0), x + 26.0f, y - 3.0f, 1.0f, 1.0f, kWhite, kPanelColours[i]);
        DrawImage(Badge(i), x, y, 0.7f, 0.7f, kWhite, kWhite);
        MgMarker_Draw(&g.run.markers, i, gHaulHudSlots[i][0], gHaulHudSlots[i][1], 0.7f, 0.7f);
        Image_Draw(gHaulHudSlots[i][0] + 32, gHaulHudSlots[i][1], Image_Get(HAUL_GROUP_ICON, 0), 0, 0);
        DrawCount(HAUL_GROUP_COUNT_DIGITS, s.deliveredCount[i], x + 32.0f, x + 29.0f, x + 36.0f, y + 10.0f, kWhite,
                  kWhite);
    }
    // A loop of its own, so that the popups are drawn after all four panels and lie over them.
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (s.chainPopup[p] > 0) {
            DrawPopup(p);
        }
    }
    // The timers fall by one a call, after drawing, and stop at 0. Drawing the HUD twice in a
    // frame would make the popups run twice as fast.
    for (std::int32_t& popup : s.chainPopup) {
        popup = std::max(popup - 1, 0);
    }
    if (!InDemo()) {
        DrawClock();
    }
}

void Haul_FadeColour(int32_t step, uint8_t out[4]) {
    MgColour_Gradient(out, kFadeColours, 6, step, 10);
}

void Haul_DrawTally(void) {
    HaulState& s = gHaul.state;
    std::uint8_t fade[4];
    Haul_FadeColour(s.fadeStep, fade);
    // Runs from 0 to 59 and starts over, matching the six colours of ten steps each in
    // Haul_FadeColour.
    s.fadeStep = s.fadeStep >= 59 ? 0 : s.fadeStep + 1;
    for (std::int32_t i = 0; i < HAUL_PLAYERS; ++i) {
        const auto y = static_cast<float>(114 + 23 * i);
        // Before the count-up is done nobody shines, so the table does not give the winner away
        // early.
        const bool shining = s.tallyDone != 0 && s.winner[i] != 0;
        const std::uint32_t prim = shining ? Word(fade) : kRowPrims[i];
        const std::uint32_t env = shining ? kWhite : kRowEnvs[i];
        DrawImage(Badge(i), 98.0f, y, 0.8f, 0.8f, kWhite, kWhite);
        // Negative scores are shown as 0, which also keeps the digit index below from going
        // negative.
        std::int32_t n = std::max(s.shown[i], 0);
        // Draws from the last digit to the left: 305 puts 5 at 182, 0 at 169 and 3 at 156. The end
        // is tested after drawing, so 0 still shows one digit.
        for (float x = 182.0f;; x -= 13.0f) {
            DrawImage(Image_Get(HAUL_GROUP_SCORE_DIGITS, n % 10), x, y + 2.0f, 0.57f, 0.57f, prim, env);
            n /= 10;
            if (n == 0) {
                break;
            }
        }
        DrawImage(Image_Get(HAUL_GROUP_UNIT, 1), 198.0f, y + 6.0f, 0.8f, 0.8f, prim, env);
    }
}

void Haul_Draw(MgRun* /*run*/) {
    // The scene is null when its arena or layout was not available; the HUD is drawn all the same.
    if (gHaul.scene != nullptr) {
        Obj_DrawTree(gHaul.scene);
    }
    Haul_DrawHud();
    const std::int32_t phase = Haul_Phase();
    // The range relies on the tally, results and end menu phases following each other in value. A
    // fade-out shows the table only if the tally was finished, so leaving in the middle of play
    // does not bring it up.
    if ((phase >= HAUL_PHASE_TALLY && phase <= HAUL_PHASE_END_MENU) ||
        (phase == HAUL_PHASE_FADE_OUT && gHaul.tally == 2)) {
        Haul_DrawTally();
    }
}

} // extern "C"
