// Mini-game 11's scene: the camera and its lights, the items as shown, the flying pieces of a catch,
// the bomb's blast, sparks and smoke, the ground markers, the thrower's shadow and the throw sign.
// Sections:
//   1. camera and lights
//   2. items and flying pieces
//   3. blast, sparks and smoke
//   4. markers, shadow and sign

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/core/DisplayBuffers.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/ConsoleLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Puts the round on screen from two shared stores: gCatchWork holds the object pools and models,
// gCatchVars holds the play state. Spawn functions take an object from a pool, dress it through
// Show and give up quietly when the pool returns null. The matching update then works on
// MgCurrentObj and frees it to the same pool once its age runs out. Markers differ: a scene node
// callback moves them, and it also lets out the smoke behind blown players. The shadow and sign
// are drawn by callbacks that put display words into the frame, and these rely on one live object
// per pool.
uint32_t gCatchGeoLists[CATCH_GEO_LISTS];
float gCatchTagHeights[CATCH_TAG_HEIGHTS];
int16_t gCatchTotalPlaces[CATCH_PLAYERS][2];
uint8_t gCatchTotalColours[CATCH_PLAYERS][2][4];
int16_t gCatchRowPlaces[CATCH_PLAYERS][CATCH_ROW_ENTRIES][2];
uint8_t gCatchPlateColours[2][4];

namespace {

using namespace Catch;

// The first word of a display command; the colour goes in the second word, with alpha in its low
// byte.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;
constexpr std::int32_t kDrawEvent = 5;
constexpr float kItemScale = 0.355556f;
constexpr float kPieceScale = 0.248889f;
// With a fall of 1 a step, a start of 12 rises 12 + 11 + ... + 1 = 78 units and is back at its
// starting height after 25 steps, which is kPieceLife. Starts of 12.5 and 13 end 12.5 and 25 units
// above it.
constexpr float kUpSpeeds[3] = {12.0f, 13.0f, 12.5f};
constexpr float kPieceFall = 1.0f;
// Over 25 moving steps alpha goes from 255 to 130, so a piece vanishes while still half visible.
constexpr std::int32_t kPieceFade = 5;
// CatchPiece_Spawn divides distances by 25 to reach the player in just this many steps, so the two
// must change together.
constexpr std::int32_t kPieceLife = 25;
// Ages at which a blast lets out a spark. They must stay below 9, the age at which
// CatchBlast_Update frees the blast.
constexpr std::int32_t kSparkAges[] = {0, 2, 4, 6, 8};
// A quarter turn in 16-bit angles, which lays an upright picture flat on the ground.
constexpr std::int16_t kFlat = -0x4000;
constexpr float kMarkerScale = 2.5f;
// The low byte stays zero because CatchSign_Draw ORs the sign's current alpha into it; bits set
// here would show through the fade.
constexpr std::uint32_t kSignPrim[CATCH_THROWS] = {0x96E6FF00u, 0xDCDCDC00u, 0xFFFF7800u, 0xE1D7FF00u,
                                                   0xFFB40000u};
constexpr std::uint32_t kSignEnv[CATCH_THROWS] = {0x28507CFFu, 0xBE8200FFu, 0xB44600FFu, 0x734BA5FFu,
                                                  0x000000FFu};

// ---- 1. camera and lights -------------------------------------------------------------------------

void CameraView(Vec3f* eye, Vec3f* target) {
    // The eye swings in the plane x = 0. At angle 0 it sits at height + 400 and distance along z,
    // so it looks down on the target even before the angle lifts it.
    const float distance = gCatchCameraData[0];
    const float angle = gCatchCameraData[1];
    const float height = gCatchCameraData[2];
    *eye = Vec3f{0.0f, port_sinf(angle) * distance + 400.0f + height, port_cosf(angle) * distance};
    *target = Vec3f{0.0f, height, 0.0f};
}

// Works the view out again from the camera data instead of reading the camera node, so it does not
// matter whether CatchCam_Update has already run.
std::int32_t AimLight(std::int32_t event, SceneNode* node, std::int32_t which) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    Vec3f eye{}, target{};
    CameraView(&eye, &target);
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
    return 0;
}

// ---- 2. items and pieces ----------------------------------------------------------------------------

void Show(SceneObject* node, SceneNode* model, float scale) {
    MgObj_AttachModel(node, model);
    node->scale = Vec3f{scale, scale, scale};
}

// Positions are stored as ground pairs: the second number is z, not y.
Vec3f PlayerPoint(std::int32_t p) {
    return Vec3f{gCatchVars.position[p][0], 0.0f, gCatchVars.position[p][1]};
}

// The caller's velocity.y is ignored and replaced by a random rise, so callers give just the
// sideways speed. Returns null when the pool has no object to give.
MgObj* SpawnPiece(SceneNode* model, float scale, Vec3f at, Vec3f velocity) {
    CatchWork& w = gCatchWork;
    MgObj* piece = MgObj_Alloc(&w.piecePool, &CatchPiece_Update);
    if (piece == nullptr) {
        return nullptr;
    }
    Show(&piece->node, model, scale);
    // Held still: the piece only flies.
    Obj_SetAnimation(&piece->node, 0);
    Obj_SetAnimSpeed(&piece->node, 0);
    piece->node.position = at;
    piece->node.alpha = 255;
    velocity.y = kUpSpeeds[RandMod(3)];
    // Both this and CatchPiece_Update read extra as a CatchPiece, so piecePool has to provide room
    // for one with each object.
    static_cast<CatchPiece*>(piece->extra)->velocity = velocity;
    return piece;
}

// ---- 4. markers, shadow and sign ---------------------------------------------------------------------

// The drawn object when it is the pool's single slot in use and the frame has room for its words.
MgObj* DrawnSingle(std::int32_t event, MgObjPool& pool) {
    // Looks at the first slot alone, which is why the shadow and sign spawners empty their pool
    // first. The object test turns the callback away while some other object is being drawn, and
    // the room test drops the picture rather than run past the frame's memory.
    MgObj* slot = pool.slots;
    if (event != kDrawEvent || slot == nullptr || (slot->flags & MG_OBJ_ACTIVE) == 0 ||
        gSceneDraw.object != &slot->node || Gfx_GetDynamicFree() < 32 * sizeof(DisplayCommand)) {
        return nullptr;
    }
    return slot;
}

// The segment word must come before the list, so that the list finds this image's pixels. With no
// sprite the segment is still set, but nothing is called.
void PutSprite(const DisplayCommand* sprite, const ImageRecord* image) {
    Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    if (sprite != nullptr) {
        Gfx_CallList(sprite);
    }
}

// Steps back from an embedded node to its owner. It is valid just for nodes inside an MgObj, and
// relies on the SceneNode lying at the very start of the SceneObject.
MgObj* ObjOfNode(SceneNode* node) {
    return reinterpret_cast<MgObj*>(reinterpret_cast<std::uint8_t*>(node) - offsetof(MgObj, node));
}

} // namespace

extern "C" {

// ---- 1. camera and lights -------------------------------------------------------------------------

int32_t CatchCam_Update(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    gCatchWork.cameraNode = camera;
    Vec3f eye{}, target{};
    CameraView(&eye, &target);
    SceneCamera_SetPerspective(camera, gCatchCameraData[3], 100.0f, 12800.0f);
    SceneCamera_SetLookAt(camera, 0, eye.x, eye.y, eye.z, target.x, target.y, target.z);
    // The flag holds back the matrices alone; the node has its perspective and look-at set either
    // way.
    if (gCatchVars.cameraDisabled == 0) {
        MgCam_UpdateMatrices(&gCatchVars.camera, camera);
    }
    return 0;
}

int32_t CatchBillboard_FaceCameraA(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_A);
}

int32_t CatchBillboard_FaceCameraB(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_B);
}

// ---- 2. items and pieces ----------------------------------------------------------------------------

void CatchItem_Show(MgObj* item) {
    const CatchWork& w = gCatchWork;
    // The decimal digits carry the item: 1120 is class 1, subtype 1, position 2, animation 0.
    // CatchItem_Update reads word0 the same way, so the layout must agree in both.
    const std::int32_t code = item->word0;
    const std::int32_t itemClass = std::clamp(code / 1000, 0, 2);
    const std::int32_t subtype = code / 100 % 10 != 0 ? 1 : 0;
    const std::int32_t animation = code % 10;
    SceneObject* node = &item->node;
    // Food picks model 0 or 1 by subtype; the other classes use their class number plus 1.
    Show(node, w.itemModels[itemClass == CATCH_CLASS_FOOD ? subtype : itemClass + 1], kItemScale);
    // A bomb plays one animation further on.
    if (itemClass == CATCH_CLASS_BOMB) {
        Obj_SetAnimation(node, animation + 1);
        return;
    }
    Obj_SetAnimation(node, animation);
    if (animation == 1) {
        Obj_SetAnimFrame(node, 1);
    }
    if (itemClass == CATCH_CLASS_BUNDLE) {
        // The bundle's picture counts its pieces.
        Obj_SetTexAnimation(node, 0);
        Obj_LockTexAnim(node);
        const std::int32_t position = std::clamp(code / 10 % 10, 0, CATCH_BUNDLES - 1);
        // Four pieces left give frame 5, and an empty bundle gives frame 9. CatchItem_Update
        // repeats this sum after pieces are taken, so change both together.
        Obj_SetTexAnimFrame(node, std::clamp(9 - gCatchVars.bundlePieces[position], 0, 9));
    }
}

void CatchPiece_Spawn(int32_t type, int32_t subtype, uint32_t playerBits, int32_t catchers, float x, float y,
                      float z) {
    // A non-zero type sends one bundle piece to one player. Type 0 sends food: straight up for a
    // single catcher, or one copy to each catcher when there are more.
    CatchWork& w = gCatchWork;
    const Vec3f at{x, y, z};
    if (type != 0) {
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            // The first player whose bit is set gets the piece and the search ends, so callers
            // pass one player's bit at a time, as TakePieces does.
            if ((playerBits & gCatchPlayerBits[p]) != 0) {
                const Vec3f to = PlayerPoint(p);
                // A player 100 units away in x gives a speed of 4 a step, which covers the
                // distance in 25 steps.
                SpawnPiece(w.pieceModel, kPieceScale, at,
                           Vec3f{(to.x - x) / 25.0f, 0.0f, (to.z - z) / 25.0f});
                return;
            }
        }
        return;
    }
    SceneNode* food = w.itemModels[subtype != 0 ? 1 : 0];
    if (catchers <= 1) {
        // It rises above the centre, where its catcher dives.
        SpawnPiece(food, kItemScale, at, Vec3f{0.0f, 0.0f, 0.0f});
        return;
    }
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if ((playerBits & gCatchPlayerBits[p]) != 0) {
            const Vec3f to = PlayerPoint(p);
            // The speed is measured from the centre, not from x and z, which fits food that starts
            // at x = z = 0; a start off centre shifts the landing by the same amount.
            SpawnPiece(food, kItemScale, at, Vec3f{to.x / 25.0f, 0.0f, to.z / 25.0f});
        }
    }
}

void CatchPiece_Update(void) {
    MgObj* piece = MgCurrentObj;
    if (piece == nullptr) {
        return;
    }
    if (piece->age >= kPieceLife) {
        MgObj_Free(&gCatchWork.piecePool, piece);
        return;
    }
    Vec3f& v = static_cast<CatchPiece*>(piece->extra)->velocity;
    Vec3f& at = piece->node.position;
    at = Vec3f{at.x + v.x, at.y + v.y, at.z + v.z};
    // The fall is taken off after the move, so the first step uses the full starting speed. The
    // height sums beside kUpSpeeds depend on this order.
    v.y -= kPieceFall;
    // The floor at 0 matters because alpha is a byte: 3 - 5 would otherwise wrap round to 254.
    piece->node.alpha = static_cast<std::uint8_t>(std::max(piece->node.alpha - kPieceFade, 0));
}

// ---- 3. blast, sparks and smoke ---------------------------------------------------------------------

void CatchBlast_Spawn(int32_t kind) {
    // Blasts and sparks share one pool and one update; word0 tells them apart, 0 being the blast.
    CatchWork& w = gCatchWork;
    MgObj* blast = MgObj_Alloc(&w.blastPool, &CatchBlast_Update);
    if (blast == nullptr) {
        return;
    }
    blast->word0 = kind;
    Show(&blast->node, kind == 0 ? w.blastModel : w.sparkModel, gCatchSparkScale / 9.0f);
    Obj_SetAnimation(&blast->node, 0);
    if (kind == 0) {
        blast->node.position = Vec3f{0.0f, 0.0f, 0.0f};
        return;
    }
    // A spark somewhere on an upright circle round the centre.
    const float r = 45.0f * gCatchSparkRadiusFactor;
    const float a = static_cast<float>(RandMod(360)) * (kTwoPi / 360.0f);
    blast->node.position = Vec3f{r * std::cos(a), r * std::sin(a), 0.0f};
}

void CatchBlast_Update(void) {
    MgObj* blast = MgCurrentObj;
    if (blast == nullptr) {
        return;
    }
    const std::int32_t age = blast->age;
    // Sparks leave here before the spawning code below; without this each spark would let out more
    // sparks.
    if (blast->word0 != 0) {
        if (age >= 8) {
            MgObj_Free(&gCatchWork.blastPool, blast);
        }
        return;
    }
    if (age >= 9) {
        MgObj_Free(&gCatchWork.blastPool, blast);
        return;
    }
    // Ages 0, 2, 4, 6 and 8 match, so a blast updated once at each age gives five sparks before it
    // goes.
    if (std::find(std::begin(kSparkAges), std::end(kSparkAges), age) != std::end(kSparkAges)) {
        CatchBlast_Spawn(1);
    }
}

MgObj* CatchSmoke_Spawn(float x, float y, float z) {
    CatchWork& w = gCatchWork;
    MgObj* puff = MgObj_Alloc(&w.smokePool, &CatchSmoke_Update);
    if (puff == nullptr) {
        return nullptr;
    }
    Show(&puff->node, w.smokeModel, gCatchSparkScale / 9.0f);
    Obj_SetAnimation(&puff->node, 0);
    puff->node.position = Vec3f{x, y, z};
    // The low byte is its alpha.
    puff->word0 = 255;
    return puff;
}

void CatchSmoke_Update(void) {
    MgObj* puff = MgCurrentObj;
    if (puff == nullptr) {
        return;
    }
    if (puff->age >= 24) {
        MgObj_Free(&gCatchWork.smokePool, puff);
        return;
    }
    // Alpha is copied from word0 on every update, so a fade has to change word0; a value written
    // straight to the node's alpha is lost here.
    puff->node.alpha = static_cast<std::uint8_t>(puff->word0 & 0xFF);
}

// ---- 4. markers, shadow and sign ---------------------------------------------------------------------

void CatchGame_NopCallback(void) {}

void CatchMarker_Spawn(int32_t player) {
    CatchWork& w = gCatchWork;
    // The pool callback does nothing because the node callback set below does the work, with the
    // player's number as its argument.
    MgObj* marker = MgObj_Alloc(&w.markerPool, &CatchGame_NopCallback);
    if (marker == nullptr) {
        return;
    }
    Show(&marker->node, w.markerModel, kMarkerScale);
    marker->node.rotation.x = kFlat;
    // The effect clock its callback last acted on.
    marker->word1 = -1;
    SceneNode_SetCallback(&marker->node.node, reinterpret_cast<std::uintptr_t>(&CatchMarker_NodeUpdate),
                          static_cast<std::uint64_t>(player));
}

int32_t CatchMarker_NodeUpdate(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    MgObj* marker = ObjOfNode(node);
    const auto p = static_cast<std::int32_t>(node->callbackArg);
    // The range test comes first, so a bad player number leaves the stored clock alone. The clock
    // test stops a second call in the same tick from letting out a second puff.
    if (p < 0 || p >= CATCH_PLAYERS || !FirstThisTick(marker->word1)) {
        return 0;
    }
    const CatchVars& v = gCatchVars;
    marker->node.position = PlayerPoint(p);
    // A blown player trails smoke until it lands.
    if (v.state[p] == CATCH_STATE_BLOWN && v.radius[p] != 180.0f &&
        AnimFrame(&gCatchWork.players[p]) % 3 == 0) {
        // A puff comes on every third animation frame: 0, 3, 6 and so on. The trail stops when the
        // radius is exactly 180, the landing radius used by CatchGame_IsLandingBlocked, so the two
        // values must match.
        const Vec3f at = PlayerPoint(p);
        CatchSmoke_Spawn(at.x, at.y, at.z);
    }
    return 0;
}

void CatchThrowerShadow_Spawn(void) {
    CatchWork& w = gCatchWork;
    // The old shadow goes first, because DrawnSingle looks just at the pool's first slot.
    MgObj_FreeAll(&w.shadowPool);
    MgObj* shadow = MgObj_Alloc(&w.shadowPool, &CatchThrowerShadow_Update);
    if (shadow == nullptr) {
        return;
    }
    Show(&shadow->node, w.shadowModel, 7.0f);
    shadow->node.rotation.x = kFlat;
    shadow->node.alpha = 255;
}

void CatchThrowerShadow_Update(void) {
    MgObj* shadow = MgCurrentObj;
    if (shadow == nullptr) {
        return;
    }
    const std::int32_t frame = AnimFrame(&gCatchWork.thrower);
    float scale = 0.0f, alpha = 0.0f;
    switch (gCatchVars.throwerState) {
    case CATCH_THROWER_IDLE:
        scale = 7.0f;
        alpha = 255.0f;
        break;
    case CATCH_THROWER_THROW: {
        // The thrower rises: the shadow shrinks and pales.
        const float d = std::clamp(static_cast<float>(frame - 1) / 30.0f, 0.0f, 1.0f);
        scale = 7.0f * (1.0f - d) + 3.5f * d;
        alpha = 128.0f * (1.0f - d) + 64.0f * d;
        break;
    }
    case CATCH_THROWER_PRESENT: {
        // The throw in reverse, over frames 1 to 28. It starts from the 3.5 and 64 where the throw
        // ends, so the shadow does not jump between the two.
        const float d = std::clamp(static_cast<float>(frame - 1) / 27.0f, 0.0f, 1.0f);
        scale = 3.5f * (1.0f - d) + 7.0f * d;
        alpha = 64.0f * (1.0f - d) + 128.0f * d;
        break;
    }
    default:
        // Other thrower states keep the last scale and alpha; a break here would set both to 0 and
        // hide the shadow.
        return;
    }
    shadow->node.scale = Vec3f{scale, scale, scale};
    shadow->node.alpha = static_cast<std::uint8_t>(std::lround(alpha));
}

int32_t CatchShadow_Draw(int32_t event, SceneNode* /*node*/) {
    if (DrawnSingle(event, gCatchWork.shadowPool) == nullptr) {
        return 0;
    }
    PutSprite(gCatchWork.shadowSprite, Image_Get(CATCH_GROUP_SHADOW, 0));
    Render_ResetState();
    return 0;
}

int32_t CatchShadow_DrawAlpha(int32_t event, SceneNode* /*node*/) {
    // Puts a colour and no sprite, while CatchShadow_Draw puts the sprite and no colour of its
    // own. The alpha set by CatchThrowerShadow_Update enters the display words here.
    const MgObj* shadow = DrawnSingle(event, gCatchWork.shadowPool);
    if (shadow == nullptr) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetPrimColor, 0xFFFFFF00u | shadow->node.alpha);
    return 0;
}

void CatchSign_Spawn(void) {
    CatchWork& w = gCatchWork;
    MgObj_FreeAll(&w.signPool);
    MgObj* sign = MgObj_Alloc(&w.signPool, &CatchSign_Update);
    if (sign == nullptr) {
        return;
    }
    Show(&sign->node, w.signModel, 2.0f);
    sign->node.node.byteA |= OBJ_FLAG_BILLBOARD;
    // The sign keeps its own copy of the throw number, so it does not change picture if throwIndex
    // moves on while it is showing.
    sign->word0 = std::clamp(gCatchVars.throwIndex, 0, CATCH_THROWS - 1);
    // The fade is kept in gCatchVars rather than in the object, so it must be reset for each new
    // sign.
    gCatchVars.signAlpha = 255;
}

void CatchSign_Update(void) {
    MgObj* sign = MgCurrentObj;
    if (sign == nullptr) {
        return;
    }
    const std::int32_t age = sign->age;
    if (age > 30) {
        MgObj_Free(&gCatchWork.signPool, sign);
        return;
    }
    // The sign holds still up to age 10, then grows and fades. By age 30 the scale is 2 + 0.06 *
    // 20 = 3.2 and alpha is 255 - 12 * 20 = 15. Scale follows from age, but alpha is counted down,
    // so it depends on one update per age.
    if (age >= 11) {
        const float s = 2.0f + 0.06f * static_cast<float>(age - 10);
        sign->node.scale = Vec3f{s, s, s};
        gCatchVars.signAlpha = std::max(gCatchVars.signAlpha - 12, 0);
    }
}

int32_t CatchSign_Draw(int32_t event, SceneNode* /*node*/) {
    const MgObj* sign = DrawnSingle(event, gCatchWork.signPool);
    if (sign == nullptr) {
        return 0;
    }
    // One number picks both colours and the image, so the two colour tables and the sign images
    // must stay in the same order.
    const std::int32_t n = std::clamp(sign->word0, 0, CATCH_THROWS - 1);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetPrimColor,
              kSignPrim[n] | static_cast<std::uint32_t>(std::clamp(gCatchVars.signAlpha, 0, 255)));
    Game::Put(kSetEnvColor, kSignEnv[n]);
    PutSprite(gCatchWork.signSprite, Image_Get(CATCH_GROUP_SIGNS, n));
    Render_ResetState();
    return 0;
}

} // extern "C"
