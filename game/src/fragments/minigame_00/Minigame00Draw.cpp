// Mini-game 0's presentation: the scene and the HUD, the callbacks the geo lists name (the stage's
// lights and scissor, the enemies, tiles, items and glows), the players' glows and animation, the
// sparks of a taken item, the opening screen's flyers and the tuning menu it registers.

#include "game/fragments/minigame_00/Minigame00.h"

#include "game/core/Arctangent.h"
#include "game/core/GameMath.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/Animation.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/DisplayListTranslation.h"

#include "../minigame_library/MgDrawWords.h"
#include "Minigame00Internal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Mg00_DrawEnemy indexes this with 0 to 7 and takes the entry as an image number in
// MG00_GROUP_ENEMY.
uint8_t gMg00EnemyPictures[MG00_ENEMY_PICTURES];
// This and the item list start at zero, for which CallList draws nothing.
uint32_t gMg00EnemyList;
uint32_t gMg00ItemList;
// The two words of a combine command; Mg00_DrawTile uses the low 24 bits of the first and supplies
// the command byte itself.
uint32_t gMg00TileCombine[2];
// Mg00_InitGlows copies these into the glows, so a later change shows only after it runs again.
// The low byte is the alpha.
uint32_t gMg00GlowColours[MG00_PLAYERS][2];

namespace {

using namespace Mg00;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kLabelScale = 0.8f;
// This is 1024 / 0.8, the texture step that belongs to kLabelScale, so the two have to change
// together.
constexpr std::int32_t kLabelStep = 1280;
constexpr float kDigitScale = 0.57f;
constexpr std::int32_t kDigitY = 18;
// A single digit stands between the places of the tens and the units. Seats are 69 apart, as in
// DrawLabel.
constexpr std::int32_t kOneDigitX[MG00_PLAYERS] = {64, 133, 202, 271};
constexpr std::int32_t kTensX[MG00_PLAYERS] = {56, 125, 194, 263};
constexpr std::int32_t kUnitsX[MG00_PLAYERS] = {69, 138, 207, 276};
// The digits' primitive and environment colours by seat.
constexpr std::uint32_t kDigitColours[MG00_PLAYERS][2] = {{0x00009BFFu, 0xAAF5FFFFu},
                                                          {0x006400FFu, 0xC8FF9BFFu},
                                                          {0x780000FFu, 0xFFA0BEFFu},
                                                          {0xD25A00FFu, 0xFFFF8CFFu}};
// The sparks' light and full colours by the collecting seat.
constexpr std::uint8_t kSparkColours[MG00_PLAYERS][2][3] = {{{200, 200, 255}, {0, 0, 255}},
                                                            {{200, 255, 200}, {0, 255, 0}},
                                                            {{255, 200, 200}, {255, 0, 0}},
                                                            {{255, 255, 200}, {255, 255, 0}}};
constexpr std::int32_t kSparks = 5;
constexpr std::int32_t kWingBeatFrame = 0;
constexpr float kSpeedScale = 21.213203f; // the square root of 450

std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// The word is an address that must be resolved before use; zero or a failed lookup draws nothing.
void CallList(std::uint32_t list) {
    if (list == 0) {
        return;
    }
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
}

// Segment 15 is written even without an image, so the picture bound before it doesn't carry over
// to this object.
void BindPicture(const ImageRecord* image) {
    Game::Put(MgDraw::kSegment15, Game::PointerWord(image != nullptr ? Image_GetPixels(image) : nullptr));
}

// The pool's object whose node is being drawn; null when it is none of the pool's.
MgObj* DrawnObjectOf(const MgObjPool& pool) {
    const SceneObject* drawn = gSceneDraw.object;
    if (drawn == nullptr || pool.slots == nullptr) {
        return nullptr;
    }
    // Steps back from the node to the MgObj that holds it. This is done on integers because the
    // drawn node may belong to no slot at all, where pointer arithmetic would be undefined.
    const auto at = reinterpret_cast<std::uintptr_t>(drawn) - offsetof(MgObj, node);
    const auto first = reinterpret_cast<std::uintptr_t>(pool.slots);
    // The lower bound is tested first, as the unsigned difference would wrap. The remainder
    // rejects an address that is not the start of a slot.
    if (at < first || (at - first) % sizeof(MgObj) != 0) {
        return nullptr;
    }
    const std::uintptr_t index = (at - first) / sizeof(MgObj);
    return index < static_cast<std::uintptr_t>(pool.capacity) ? &pool.slots[index] : nullptr;
}

// The labels start at x 28, 97, 166 and 235. A missing image leaves just that seat's label out.
void DrawLabel(std::int32_t seat) {
    const ImageRecord* image = Image_Get(MG00_GROUP_LABELS, gMg00.hudLabels[seat]);
    if (image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    Gfx_DrawTexRect(28 + 69 * seat, 16, Round(static_cast<float>(image->width) * kLabelScale),
                    Round(static_cast<float>(image->height) * kLabelScale), 0, 0, kLabelStep, kLabelStep, 0);
}

// A score of 37 draws 3 and 7, and 7 alone goes to the middle place. The layout has room for two
// digits, so it holds up to 99.
void DrawScore(std::int32_t seat) {
    const std::int32_t score = gMg00.players[seat].score;
    Game::Put(MgDraw::kSetPrimColor, kDigitColours[seat][0]);
    Game::Put(MgDraw::kSetEnvColor, kDigitColours[seat][1]);
    if (score >= 10) {
        MgHud_DrawDigit(kTensX[seat], kDigitY, score / 10, kDigitScale, kDigitScale);
        MgHud_DrawDigit(kUnitsX[seat], kDigitY, score % 10, kDigitScale, kDigitScale);
    } else {
        MgHud_DrawDigit(kOneDigitX[seat], kDigitY, score, kDigitScale, kDigitScale);
    }
}

std::uint32_t WithAlpha(std::uint32_t colour, std::uint8_t alpha) {
    return (colour & 0xFFFFFF00u) | alpha;
}

// The node is taken as a SceneLight without a check, so the two callbacks that use this must be
// attached to lights only.
int32_t AimLight(int32_t event, SceneNode* node, int32_t which) {
    const SceneCamera* camera = gSceneDraw.camera;
    if (event != 2 || node == nullptr || camera == nullptr) {
        return 0;
    }
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &camera->eye, &camera->target, which);
    return 0;
}

// Valid for objects of the flyer pool, whose extra data is a Mg00Flyer.
Mg00Flyer& FlyerOf(const MgObj* obj) {
    return *static_cast<Mg00Flyer*>(obj->extra);
}

// Picks a direction that leans towards positive z and stretches it. If Unit() gave 0.5 three
// times, (0, 0, 2.5) would become (0, 0, 1) and the target (0, 0, 1000).
void NewFlyerTarget(Mg00Flyer& flyer) {
    float x = 2.0f * Unit() - 1.0f;
    float y = 2.0f * Unit() - 1.0f;
    float z = Unit() + 2.0f;
    MgMath2D_Normalize3(&x, &y, &z);
    flyer.target = Vec3f{500.0f * x, 500.0f * y, 1000.0f * z};
}

// On the first frame of the flight animation, once it plays.
void WingBeat(const MgObj* obj, std::int32_t seat) {
    // The upper 16 bits of animTime are the whole frame number. The record is null until an
    // animation is set, and then there is no sound.
    if (obj->node.animRecord != nullptr && (obj->node.animTime >> 16) == kWingBeatFrame) {
        Mg00_PlayEffectAt(MG00_SOUND_WING, seat, obj->node.position.x);
    }
}

} // namespace

extern "C" {

void Minigame00_Draw(MgRun* run) {
    // The scene goes first so that the HUD lies on top of it.
    if (gMg00.stage != nullptr) {
        Obj_DrawTree(gMg00.stage);
    }
    // In the results the HUD stays, whatever the layer flags say.
    if (run->state == MG_RUN_RESULTS || (run->drawFlags & MG_RUN_DRAW_OPENING) == 0) {
        Mg00_DrawHud();
    }
}

// Draws in two passes: labels with their markers, then the scores, so that MgHud_BeginDigits is
// needed once for the four seats.
void Mg00_DrawHud(void) {
    if (Mg00_InDemo() != 0) {
        return;
    }
    Gfx_CallList(gMgSpriteSetupList);
    for (std::int32_t seat = 0; seat < MG00_PLAYERS; ++seat) {
        DrawLabel(seat);
        // The label has just loaded a texture of its own, so the sprite mode is set again before
        // each marker.
        Gfx_CallList(gMgSpriteModeList);
        MgMarker_Draw(&gMg00.run.markers, seat, 28 + 69 * seat, 16, kLabelScale, kLabelScale);
    }
    MgHud_BeginDigits();
    for (std::int32_t seat = 0; seat < MG00_PLAYERS; ++seat) {
        DrawScore(seat);
    }
}

int32_t Mg00_FaceCameraA(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_A);
}

int32_t Mg00_FaceCameraB(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_B);
}

int32_t Mg00_SetScissor(int32_t event, SceneNode* /*node*/) {
    if (event == 2) {
        Gfx_SetScissor(&gDlCursor, 0, 10, 320, 220);
    }
    return 0;
}

int32_t Mg00_DrawEnemy(int32_t event, SceneNode* /*node*/) {
    const MgObj* enemy = DrawnObjectOf(gMg00.enemyPool);
    if (event != 5 || enemy == nullptr) {
        return 0;
    }
    const std::int32_t counter = static_cast<const Mg00Enemy*>(enemy->extra)->counter;
    // A flashing enemy changes picture with each count, the others every third. At a counter of 10
    // the flash shows frame 2 and the normal cycle 10 / 3 = 3. The counter must not be negative,
    // or the index would be too.
    const std::int32_t frame = (enemy->flags & MG00_ENEMY_FLASH) != 0 ? counter % 8 : counter % 24 / 3;
    Game::Put(MgDraw::kSetEnvColor, kWhite);
    BindPicture(Image_Get(MG00_GROUP_ENEMY, gMg00EnemyPictures[frame]));
    CallList(gMg00EnemyList);
    // The callbacks here that put their own colours and pictures finish with this reset before the
    // scene goes on drawing.
    Render_ResetState();
    return 0;
}

int32_t Mg00_DrawTile(int32_t event, SceneNode* /*node*/) {
    const MgObj* tile = DrawnObjectOf(gMg00.tilePool);
    if (event != 5 || tile == nullptr) {
        return 0;
    }
    // The tile's extra data is a single integer; the clamp keeps it inside the picture table.
    const std::int32_t entry = std::clamp(*static_cast<const std::int32_t*>(tile->extra), 0, 2);
    BindPicture(Image_Get(MG00_GROUP_TILE, gMg00TilePictures[entry]));
    // The mask keeps the top byte of the stored word from mixing with the command byte.
    Game::Put(MgDraw::kSetCombine | (gMg00TileCombine[0] & 0xFFFFFFu), gMg00TileCombine[1]);
    if (gMg00.tileSprite != nullptr) {
        Gfx_CallList(gMg00.tileSprite);
    }
    Render_ResetState();
    return 0;
}

int32_t Mg00_DrawItem(int32_t event, SceneNode* /*node*/) {
    MgObj* item = DrawnObjectOf(gMg00.itemPool);
    if (event != 5 || item == nullptr) {
        return 0;
    }
    // At age 3 half of 255 is left, cut to 127; from age 6 on the item is fully transparent, and
    // the clamp holds it there.
    std::uint8_t alpha = 255;
    if ((item->flags & MG00_ITEM_COLLECTED) != 0) {
        // Fades out over the frames it is still shown.
        alpha = static_cast<std::uint8_t>(std::clamp(
            static_cast<std::int32_t>((1.0f - static_cast<float>(item->age) / 6.0f) * 255.0f), 0, 255));
    }
    const MgObj* owner = BodyOf(item).owner;
    // Picture 0 is the item without an owner, and the owners' pictures follow: player 2 gets
    // picture 3.
    const std::int32_t picture = owner != nullptr ? BodyOf(owner).player + 1 : 0;
    Game::Put(MgDraw::kSetEnvColor, WithAlpha(kWhite, alpha));
    BindPicture(Image_Get(MG00_GROUP_ITEM, picture));
    CallList(gMg00ItemList);
    Render_ResetState();
    return 0;
}

// Must run before Mg00_AttachGlow, which relies on the extra pointer set here for each slot. The
// list and the pixel pointer are kept, so the glow image has to stay loaded while glows are drawn.
void Mg00_InitGlows(void) {
    Mg00GlowSet& set = gMg00.glowSet;
    MgObj_InitPool(&set.pool, set.slots, MG00_PLAYERS);
    const ImageRecord* image = Image_Get(MG00_GROUP_GLOW, 0);
    for (std::int32_t i = 0; i < MG00_PLAYERS; ++i) {
        Mg00Glow& glow = set.glows[i];
        glow = Mg00Glow{};
        glow.list = MgSprite_BuildDisplayList(image, MG_SPRITE_SEGMENT_TEXTURE);
        glow.pixels = image != nullptr ? Image_GetPixels(image) : nullptr;
        // A random start between 0 and 360 keeps the glows from pulsing in step.
        glow.angle = static_cast<std::int32_t>(Random_Next() % 361);
        glow.seat = static_cast<std::uint8_t>(i);
        glow.colours[0] = gMg00GlowColours[i][0];
        glow.colours[1] = gMg00GlowColours[i][1];
        set.slots[i].extra = &glow;
    }
}

// The pool gets no update function, because the node's own callback does the updating. When the
// pool is full the player simply has no glow.
void Mg00_AttachGlow(MgObj* player) {
    Mg00GlowSet& set = gMg00.glowSet;
    MgObj* obj = MgObj_Alloc(&set.pool, nullptr);
    if (obj == nullptr) {
        return;
    }
    auto& glow = *static_cast<Mg00Glow*>(obj->extra);
    glow.player = player;
    glow.seat = static_cast<std::uint8_t>(BodyOf(player).player);
    MgObj_SetModel(&obj->node, set.model);
    // The object travels as a word in the callback's argument, and Mg00_UpdateGlow turns it back
    // into a pointer.
    SceneNode_SetCallback(&obj->node.node, Game::PointerWord(reinterpret_cast<const void*>(&Mg00_UpdateGlow)),
                          Game::PointerWord(obj));
}

// Runs on the node's event 2 and stands still while the pause menu is open, so neither the pulse
// nor the fade goes on behind it.
int32_t Mg00_UpdateGlow(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr || MgPause_IsOpen() != 0) {
        return 0;
    }
    auto* obj = reinterpret_cast<MgObj*>(static_cast<std::uintptr_t>(node->callbackArg));
    if (obj == nullptr) {
        return 0;
    }
    auto& glow = *static_cast<Mg00Glow*>(obj->extra);
    const MgObj* player = glow.player;
    if (player == nullptr) {
        return 0;
    }
    glow.angle += 1;
    // Each update moves the pulse by 15 degrees, so it repeats after 24. The remainder keeps the
    // angle small however long the race lasts.
    const float d = port_sinf(static_cast<float>(15 * (glow.angle % 360)) * 0.017453292f);
    // The fade has no counter of its own: the low byte of the first colour carries it from one
    // update to the next.
    std::uint8_t alpha = static_cast<std::uint8_t>(glow.colours[0]);
    if ((player->flags & MG00_PLAYER_GLOW) != 0) {
        // The alpha swings between 100 and 150.
        alpha = static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(25.0f * d + 125.0f), 0, 255));
        obj->node.alpha = 255;
    } else if (alpha > 0) {
        // Once the flag is gone the glow loses one step an update. From 150 it takes 149 updates
        // to reach 1, which counts as gone and hides the node as well.
        alpha = static_cast<std::uint8_t>(alpha - 1);
        if (alpha < 2) {
            alpha = 0;
            obj->node.alpha = 0;
        }
    }
    glow.colours[0] = WithAlpha(glow.colours[0], alpha);
    glow.colours[1] = WithAlpha(glow.colours[1], alpha);
    const Vec3f& p = player->node.position;
    obj->node.position = Vec3f{p.x, p.y, p.z - 20.0f};
    const Vec3f& v = BodyOf(player).velocity;
    // At rest the scale is 2.25, give or take 0.1 for the pulse. A speed of 15 on both axes equals
    // kSpeedScale and brings it to 3.375.
    const float scale = 2.25f + 0.1f * d + 1.125f * std::sqrt(v.x * v.x + v.y * v.y) / kSpeedScale;
    obj->node.scale = Vec3f{scale, scale, scale};
    return 0;
}

int32_t Mg00_DrawGlow(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = DrawnObjectOf(gMg00.glowSet.pool);
    if (event != 5 || obj == nullptr) {
        return 0;
    }
    const auto& glow = *static_cast<const Mg00Glow*>(obj->extra);
    Game::Put(MgDraw::kSetPrimColor, glow.colours[0]);
    Game::Put(MgDraw::kSetEnvColor, glow.colours[1]);
    Game::Put(MgDraw::kSegment15, Game::PointerWord(glow.pixels));
    // This list was built by MgSprite_BuildDisplayList and is a real pointer, so it doesn't go
    // through CallList and its address lookup.
    if (glow.list != nullptr) {
        Gfx_CallList(glow.list);
    }
    Render_ResetState();
    return 0;
}

// Scatters up to five flashes around the item, tinted for the seat that took it.
void Mg00_SparkBurst(MgObj* item, int32_t seat) {
    Mg00Work& g = gMg00;
    const Vec3f& p = item->node.position;
    const float reach = Body();
    for (std::int32_t i = 0; i < kSparks; ++i) {
        const float x = p.x + reach * (2.0f * Unit() - 1.0f);
        const float y = p.y + reach * (2.0f * Unit() - 1.0f);
        const float size = 1.0f + Unit();
        // A spark lives 10 to 25 counts.
        const auto life = 10 + static_cast<std::int32_t>(Random_Next() % 16);
        MgObj* flash = MgFx_SpawnFlash(&g.flashes, 0, life, x, y, p.z, size);
        // A failed spawn leaves out that one spark, and the loop still tries the rest.
        if (flash == nullptr) {
            continue;
        }
        // The scroll speed is added so that the sparks drift along with the moving stage.
        const float vx = 3.0f * (2.0f * Unit() - 1.0f) + g.tuning.scrollSpeed;
        const float vy = 1.0f + 15.0f * Unit();
        // The integer words hold the bits of floats, so whatever reads the velocity must cast the
        // bits back and not convert the value.
        flash->word0 = std::bit_cast<std::int32_t>(vx);
        flash->word1 = std::bit_cast<std::int32_t>(vy);
        flash->word2 = std::bit_cast<std::int32_t>(0.0f);
        auto* record = static_cast<MgFlash*>(flash->extra);
        // The mask keeps the row within the four seats.
        const std::uint8_t(&colours)[2][3] = kSparkColours[seat & 3];
        for (int c = 0; c < 3; ++c) {
            record->envColour[c] = colours[0][c];
            record->primColour[c] = colours[1][c];
        }
        record->envColour[3] = record->primColour[3] = 255;
    }
}

// Frees the old flyers first, so a second call replaces them instead of adding more. The loop
// index serves as model, screen slot and seat at once.
void Mg00_CreateIntroFlyers(void) {
    Mg00Work& g = gMg00;
    MgObj_FreeAll(&g.flyerPool);
    for (std::int32_t p = 0; p < MG00_FLYERS; ++p) {
        MgObj* obj = MgObj_Alloc(&g.flyerPool, &Mg00_UpdateFlyer);
        if (obj == nullptr) {
            continue;
        }
        SceneObject& node = obj->node;
        MgObj_SetModel(&node, g.playerModels[p]);
        Obj_SetAnimation(&node, 2);
        Obj_SetAnimFrame(&node, static_cast<std::int32_t>(Random_Next() % 10));
        float at[3];
        MgHud_SlotToWorld(at, p);
        node.position = Vec3f{at[0], at[1], at[2]};
        node.scale = Vec3f{0.025f, 0.025f, 0.025f};
        // The sway in Mg00_UpdateFlyer repeats after about 257 counts of age, so a start from 0 to
        // 256 spreads the flyers over the whole swing.
        obj->age = static_cast<std::int32_t>(Random_Next() % 257);
        Mg00Flyer& flyer = FlyerOf(obj);
        // A slot may have been used before; clearing the record drops its old velocity.
        flyer = Mg00Flyer{};
        flyer.seat = p;
        NewFlyerTarget(flyer);
    }
}

// Sways the flyer from side to side during the opening and sends it from target to target during
// set-up. In other states it stays where it is.
void Mg00_UpdateFlyer(void) {
    MgObj* obj = MgCurrentObj;
    Mg00Flyer& flyer = FlyerOf(obj);
    SceneObject& node = obj->node;
    Vec3f& v = flyer.velocity;
    if (State() == MG_RUN_OPENING) {
        // The sine table is read as 4096 steps to a turn: age 16 gives index 255 and age 257 gives
        // 4095.
        v.x = gSineTable[(obj->age * 255 / 16) % 4096];
        node.position.x += v.x;
        node.rotation.y = static_cast<std::int16_t>(Math_Atan2S(v.z, v.x));
        return;
    }
    if (State() != MG_RUN_SET_UP) {
        return;
    }
    const Vec3f& t = flyer.target;
    float ux = t.x - node.position.x;
    float uz = t.z - node.position.z;
    MgMath2D_Normalize(&ux, &uz);
    v.x += ux;
    v.z += 6.0f * uz;
    // The climb is four times as strong as the fall, and v.y is never zero thrust: it changes on
    // each update, even level with the target.
    v.y += t.y > node.position.y ? 4.0f : -1.0f;
    node.position.x += v.x;
    node.position.y += v.y;
    node.position.z += v.z;
    node.rotation.y = static_cast<std::int16_t>(Math_Atan2S(v.z, v.x));
    // The flyer has arrived when it is inside this box on all three axes. As nothing damps its
    // speed, it would otherwise circle one target.
    const float near = 280.0f * Scale();
    if (std::fabs(t.x - node.position.x) < near && std::fabs(t.y - node.position.y) < near &&
        std::fabs(t.z - node.position.z) < near) {
        NewFlyerTarget(flyer);
    }
    WingBeat(obj, flyer.seat);
}

// Picks the animation by the first state that applies: bumped, flapping, stunned, then plain
// flight. A bump therefore hides a flap until its animation has ended.
void Mg00_AnimatePlayer(MgObj* obj) {
    SceneObject& node = obj->node;
    const Mg00Body& body = BodyOf(obj);
    // The flapping branch raises the speed, so it is put back to normal on each call before the
    // states are looked at.
    Obj_SetAnimSpeed(&node, 0x10000);
    bool flight = false;
    if ((obj->flags & MG00_PLAYER_BUMPED) != 0) {
        Obj_SetAnimation(&node, 4);
        if (Obj_IsAnimAtEnd(&node)) {
            // The flag is cleared here and not by a timer, so the bump lasts exactly as long as
            // its animation.
            obj->flags &= ~MG00_PLAYER_BUMPED;
            Obj_SetAnimation(&node, 1);
        }
    } else if ((obj->flags & MG00_PLAYER_FLAPPING) != 0) {
        // The flag ends at age 8, but this call still plays the flap; the next one chooses anew.
        if (obj->age >= 8) {
            obj->flags &= ~(MG00_PLAYER_FLAPPING | MG00_PLAYER_BUMPED);
        }
        Obj_SetAnimation(&node, 2);
        const float vy = body.velocity.y;
        // The wings beat faster the faster the flyer climbs: a vy of 7.5 doubles the rate and 15
        // triples it. Level or falling flight keeps the plain rate.
        Obj_SetAnimSpeed(&node, static_cast<std::int32_t>((vy > 0.0f ? vy / 15.0f * 2.0f + 1.0f : 1.0f) * 65535.0f));
        flight = true;
    } else if ((obj->flags & MG00_PLAYER_STUNNED) != 0) {
        Obj_SetAnimation(&node, 5);
    } else {
        Obj_SetAnimation(&node, 2);
        flight = true;
    }
    if (flight) {
        WingBeat(obj, body.player);
    }
}

// The rows point straight at the live tuning values, so a change in the menu reaches code such as
// the computers' Flap() on its next call.
void Mg00_SetupTuningMenu(void) {
    Mg00Work& g = gMg00;
    Mg00Tuning& t = g.tuning;
    MgDebugMenu_Init();
    struct Item {
        const char* label;
        std::int32_t kind, intDigits, decimals;
        void* value;
        const void* min;
        const void* max;
    };
    const char* species = Species_GetName(MG00_LOADER_MODEL);
    // The label is kept in gMg00 because a local buffer would be gone once this function returns.
    // A long name is cut to fit.
    std::snprintf(g.creatureLabel, sizeof g.creatureLabel, "%s SC", species != nullptr ? species : "");
    // The value and its limits are untyped pointers, so the kind in each row must match the
    // field's real type: a float is F32, flapType is U8 and raceTime is I32.
    const Item items[] = {
        {"SCROLL SPD", MG_DEBUG_F32, 3, 3, &t.scrollSpeed, &t.scrollSpeedMin, &t.scrollSpeedMax},
        {"FLAP TYPE ", MG_DEBUG_U8, 1, 0, &t.flapType, &t.flapTypeMin, &t.flapTypeMax},
        {"FLAP SPD  ", MG_DEBUG_F32, 3, 3, &t.flapSpeed, &t.flapSpeedMin, &t.flapSpeedMax},
        {"SPD X     ", MG_DEBUG_F32, 1, 5, &t.thrust, &t.thrustMin, &t.thrustMax},
        {"ENEMY  BND", MG_DEBUG_F32, 2, 3, &t.enemyBounce, &t.enemyBounceMin, &t.enemyBounceMax},
        {"PLAYER BND", MG_DEBUG_F32, 2, 3, &t.playerBounce, &t.playerBounceMin, &t.playerBounceMax},
        {"GRAVITY   ", MG_DEBUG_F32, 4, 5, &t.gravity, &t.gravityMin, &t.gravityMax},
        {"DROP RATE ", MG_DEBUG_F32, 1, 5, &t.dropRate, &t.dropRateMin, &t.dropRateMax},
        {"TIME", MG_DEBUG_I32, 7, 0, &t.raceTime, &t.raceTimeMin, &t.raceTimeMax},
        {g.creatureLabel, MG_DEBUG_F32, 3, 3, &t.creatureScale, &t.creatureScaleMin, &t.creatureScaleMax},
    };
    std::int32_t row = 0;
    for (const Item& item : items) {
        MgDebugMenu_AddItem(0, 0, row, item.label, 12, row, item.kind, item.intDigits, item.decimals, item.value,
                            item.min, item.max);
        row += 1;
    }
}

} // extern "C"
