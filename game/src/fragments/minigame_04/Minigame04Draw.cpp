// Mini-game 4's frame: the field's scene, the screen display (labels, markers, clock and scores)
// and the library's screens over it; the balls' markers with their trails of puffs; and the draw
// callbacks the field's geo lists name.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/TexturedRects.h"
#include "port/runtime/DisplayListTranslation.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame04Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg04;

// Builds the frame in drawing order: clears the targets, draws the object tree under
// gMg04.sceneRoot, then lays the screen display and the library's screens over it. Commands go out
// as the functions run, so whatever is called later lands on top. Between frames, the update
// callbacks of the marker and puff pools carry a ball's last hitter into colours: ColourOf picks a
// table entry and SetColours stores it in the node's tint and primColor. The card callbacks then
// read those fields back through gSceneDraw.object, so update and draw code meet only in the node.
constexpr std::uint16_t kClearColour = 0xA655;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSegment15 = 0xDB06003Cu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::int32_t kDrawEvent = 5;
constexpr float kLabelScale = 0.8f;
constexpr float kClockScale = 0.78f;
constexpr float kScoreScale = 0.57f;
constexpr std::int32_t kDigitSpacing = 13;
constexpr std::int32_t kPuffLife = 7;

// By player: where its label and marker stand, its score's colours and places.
struct HudPlace {
    std::int32_t labelX, labelY;
    std::uint32_t prim, env;
    // oneX places a lone digit and tensX the first of two; Mg04_DrawTwoDigits derives the second
    // digit's place from tensX.
    std::int32_t scoreY, tensX, oneX;
};
constexpr HudPlace kHud[MG04_PLAYERS] = {
    {28, 16, 0x00009BFFu, 0xAAF5FFFFu, 18, 56, 62},
    {264, 16, 0x006400FFu, 0xC8FF9BFFu, 18, 251, 245},
    {28, 203, 0x780000FFu, 0xFFA0BEFFu, 205, 56, 62},
    {264, 203, 0xD25A00FFu, 0xFFFF8CFFu, 205, 251, 245},
};

// The colour table's entry of a last hitter (0xFF, nobody, is entry 0).
const Mg04Colour& ColourOf(std::uint8_t hitter) {
    // The addition wraps within a byte: 0xFF + 1 becomes 0, and players 0 to 3 become entries 1 to
    // 4. The min below keeps a stray value such as 9 on entry 4 instead of reading past the table.
    const std::uint32_t index = (hitter + 1u) & 0xFFu;
    return gMg04Data.colours[std::min<std::uint32_t>(index, 4)];
}

void SetColours(SceneObject* node, const Mg04Colour& colour) {
    node->tint = colour.colour;
    node->primColor = colour.kind;
}

// Takes a display list as a stored word and turns it into a host pointer first. A zero word or one
// that doesn't resolve draws nothing, so callers can pass table entries unchecked.
void CallList(std::uint64_t list) {
    if (list == 0) {
        return;
    }
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
}

// Points segment 15 at the group's first picture. If the group has no picture, the segment keeps
// its earlier setting, so this must run before the list that uses it.
void BindPicture(std::int32_t group) {
    if (const ImageRecord* image = Image_Get(group, 0)) {
        Game::Put(kSegment15, Game::PointerWord(Image_GetPixels(image)));
    }
}

// A card of the sprite picture in the drawn object's colour word, faded by its alpha.
void DrawCard(std::uint32_t combine0, std::uint32_t combine1, std::uint32_t env) {
    // Without a current object the card falls back to opaque white.
    const SceneObject* object = gSceneDraw.object;
    const std::uint8_t alpha = object != nullptr ? object->alpha : 255;
    const std::uint32_t colour = object != nullptr ? object->tint : kWhite;
    BindPicture(MG04_GROUP_SPRITE);
    Game::Put(Game::kPipeSync, 0);
    Game::Put(combine0, combine1);
    // The alpha goes into the two low bytes of the command word, separate from the colour word,
    // which keeps the tint's own low byte. The environment colour has its low byte replaced
    // instead: 0xFFFFFFFF at alpha 128 becomes 0xFFFFFF80.
    Game::Put(kSetPrimColor | static_cast<std::uint32_t>(alpha) << 8 | alpha, colour);
    Game::Put(kSetEnvColor, (env & ~0xFFu) | alpha);
    CallList(Game::PointerWord(gMg04.sprite));
    // The combiner and colours set above would otherwise carry over into whatever is drawn next.
    Render_ResetState();
}

void DrawLabels() {
    const Mg04State& g = gMg04;
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        const ImageRecord* image = Image_Get(MG04_GROUP_LABELS, g.markerKinds[n]);
        // A missing picture costs that player its label but not the others.
        if (image == nullptr) {
            continue;
        }
        Image_LoadTexture(image);
        Gfx_DrawTexRect(kHud[n].labelX, kHud[n].labelY, static_cast<std::int32_t>(std::lround(image->width * kLabelScale)),
                        static_cast<std::int32_t>(std::lround(image->height * kLabelScale)), 0, 0, 1280, 1280, 0);
    }
}

void DrawClock() {
    const std::int32_t second = std::max(Mg04_FramesPerSecond(), 1);
    // Rounds up, so the clock shows 0 only once no frames are left. At 60 frames a second, 61
    // frames left show 2, 60 down to 1 show 1, and 0 shows 0. The lower bound of 1 on the line
    // above prevents a division by zero.
    const std::int32_t s = std::max((gMg04.timeLeft + second - 1) / second, 0);
    MgHud_BeginDigits();
    Game::Put(kSetPrimColor, 0x37A0FFFFu);
    Game::Put(kSetEnvColor, kWhite);
    if (s >= 10) {
        MgHud_DrawDigit(260, 108, s / 10, kClockScale, kClockScale);
        MgHud_DrawDigit(277, 108, s, kClockScale, kClockScale);
    } else {
        // A single digit stands at 269, between the two places used from 10 upward.
        MgHud_DrawDigit(269, 108, s, kClockScale, kClockScale);
    }
}

} // namespace

extern "C" {

void Mg04_Draw(void) {
    Screen_BeginFrame();
    Mg04_DrawScene();
    Screen_EndFrame();
}

void Mg04_DrawScene(void) {
    MgRun& run = gMg04.run;
    Gfx_ClearRenderTarget(&gDlCursor, kClearColour);
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    // Effects animated by this clock stand still while the pause screen is open, though the scene
    // is still drawn.
    if (MgPause_IsOpen() == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(gMg04.sceneRoot);
    // In the results state the display is drawn whatever the opening flag says; in other states
    // the opening hides it. The panel waits until frameCounter reaches 8.
    if (run.state == MG_RUN_RESULTS) {
        Mg04_DrawHud();
        if (gMg04.frameCounter > 7) {
            MgResult_Draw(&run.panel);
        }
    } else if ((run.drawFlags & MG_RUN_DRAW_OPENING) == 0) {
        Mg04_DrawHud();
    }
    if ((run.drawFlags & MG_RUN_DRAW_OPENING) != 0) {
        MgIntro_Draw(&run.intro);
    }
    if ((run.drawFlags & MG_RUN_DRAW_END_MENU) != 0) {
        MgEndMenu_Draw();
    }
    // The pause screen comes after the scene, display and menus so that it covers them; only the
    // demo overlay is drawn later.
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
    MgDemo_Draw(&run.demo);
}

void Mg04_DrawHud(void) {
    if (InDemo()) {
        return;
    }
    // The labels, markers and clock are drawn between the sprite setup list and its reset list.
    Gfx_CallList(gMgSpriteSetupList);
    DrawLabels();
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        MgMarker_Draw(&gMg04.run.markers, n, kHud[n].labelX, kHud[n].labelY, kLabelScale, kLabelScale);
    }
    DrawClock();
    Gfx_CallList(gMgSpriteResetList);
    // The scores follow the reset list, so the digit setup DrawClock made has to be issued again.
    MgHud_BeginDigits();
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        const HudPlace& h = kHud[n];
        Game::Put(kSetPrimColor, h.prim);
        Game::Put(kSetEnvColor, h.env);
        Mg04_DrawTwoDigits(gMg04Players[n].score, 0, h.scoreY, h.oneX, 0, h.tensX, 0);
    }
}

// Draws a score, with negative values shown as 0. For player 0 a score of 7 stands at 56 + 6 = 62,
// while 12 puts its tens at 56 and its ones at 56 + 13 = 69. x and y are a common origin added to
// both layouts.
void Mg04_DrawTwoDigits(int32_t value, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const std::int32_t v = std::max(value, 0);
    if (v < 10) {
        MgHud_DrawDigit(x + x1, y + y1, v, kScoreScale, kScoreScale);
        return;
    }
    MgHud_DrawDigit(x + x2, y + y2, v / 10, kScoreScale, kScoreScale);
    MgHud_DrawDigit(x + x2 + kDigitSpacing, y + y2, v, kScoreScale, kScoreScale);
}

// The ball's extra must already point to its Mg04Ball, since the last hitter is read here for the
// first colour. If the pool has no free object, the ball simply goes without a marker.
void Mg04_AttachBallMarker(MgObj* ball) {
    MgObj* marker = MgObj_Alloc(&gMg04.ballMarkers, &Mg04_UpdateBallMarker);
    if (marker == nullptr) {
        return;
    }
    SceneObject* node = &marker->node;
    MgObj_SetModel(node, gMg04.markerModel);
    // This link is how Mg04_UpdateBallMarker finds the ball again.
    marker->extra = ball;
    const float s = gMg04Data.markerStartScale;
    node->scale = Vec3f{s, s, s};
    SetColours(node, ColourOf(static_cast<const Mg04Ball*>(ball->extra)->lastHitter));
    node->alpha = 255;
    node->node.byteA |= OBJ_FLAG_BILLBOARD;
}

void Mg04_UpdateBallMarker(void) {
    MgObj* marker = MgCurrentObj;
    const auto* ball = static_cast<const MgObj*>(marker->extra);
    // The ball can end before its marker does, so its active flag is tested before its position or
    // extra is read.
    if (ball == nullptr || (ball->flags & MG_OBJ_ACTIVE) == 0) {
        MgObj_Free(&gMg04.ballMarkers, marker);
        return;
    }
    SceneObject* node = &marker->node;
    const float factor = gMg04Data.markerScale;
    node->position = ball->node.position;
    node->scale = Vec3f{ball->node.scale.x * factor, ball->node.scale.y * factor, ball->node.scale.z * factor};
    const std::uint8_t hitter = static_cast<const Mg04Ball*>(ball->extra)->lastHitter;
    SetColours(node, ColourOf(hitter));
    // Each update leaves one puff at the marker's place, using the same hitter-to-entry mapping as
    // ColourOf. The puff keeps no link to the ball, so it stays behind and forms the trail.
    Mg04_SpawnPuff((hitter + 1) & 0xFF, node->position.x, node->position.y, node->position.z,
                   node->scale.x * gMg04Data.puffScale);
    // Tested last, so a marker still leaves a final puff in the update that removes it.
    if (InState(MG_RUN_RESULTS)) {
        MgObj_Free(&gMg04.ballMarkers, marker);
    }
}

// When the pool is exhausted the puff is dropped, which only thins the trail. An index outside 0
// to 4 is held to the nearest colour entry.
void Mg04_SpawnPuff(int32_t index, float x, float y, float height, float scale) {
    MgObj* puff = MgObj_Alloc(&gMg04.puffs, &Mg04_UpdatePuff);
    if (puff == nullptr) {
        return;
    }
    SceneObject* node = &puff->node;
    MgObj_SetModel(node, gMg04.puffModel);
    node->position = Vec3f{x, y, height};
    node->scale = Vec3f{scale, scale, scale};
    SetColours(node, gMg04Data.colours[std::clamp(index, 0, 4)]);
    node->node.byteA |= OBJ_FLAG_BILLBOARD;
}

void Mg04_UpdatePuff(void) {
    MgObj* puff = MgCurrentObj;
    if (puff->age > kPuffLife) {
        MgObj_Free(&gMg04.puffs, puff);
        return;
    }
    // Fades linearly from 200 rather than from full opacity: age 0 gives 200, age 3 gives 114 and
    // age 7 gives 0. The puff is freed at age 8, when it is already invisible.
    const float left = 1.0f - static_cast<float>(puff->age) / static_cast<float>(kPuffLife);
    puff->node.alpha = static_cast<std::uint8_t>(std::clamp(left * 200.0f, 0.0f, 255.0f));
}

int32_t Mg04_DrawNothing(int32_t /*event*/, SceneNode* /*node*/) {
    return 0;
}

int32_t Mg04_DrawFloor(int32_t event, SceneNode* /*node*/) {
    // The callback is also called for other events; drawing on those would add commands outside
    // the drawing pass.
    if (event != kDrawEvent) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    BindPicture(MG04_GROUP_FLOOR);
    Game::Put(kSetEnvColor, 0x7F7F7FFFu);
    CallList(gMg04Data.floorList);
    Render_ResetState();
    return 0;
}

// Nothing this game draws gives the tinted model a record with a tint, so it is drawn plain white.
int32_t Mg04_DrawTinted(int32_t event, SceneNode* /*node*/) {
    if (event != kDrawEvent) {
        return 0;
    }
    Game::Put(Game::kPipeSync, 0);
    Game::Put(kSetEnvColor, kWhite);
    CallList(gMg04Data.tintedList);
    Render_ResetState();
    return 0;
}

// The puff's second colour is its kind word's.
int32_t Mg04_DrawPuff(int32_t event, SceneNode* /*node*/) {
    if (event != kDrawEvent) {
        return 0;
    }
    const SceneObject* object = gSceneDraw.object;
    // Differs from Mg04_DrawMarker in the first combiner word and in taking its environment colour
    // from the node.
    DrawCard(0xFC309BFFu, 0x5FFEFE38u, object != nullptr ? object->primColor : kWhite);
    return 0;
}

// The marker's environment colour is fixed white, so its last hitter shows through the tint alone.
int32_t Mg04_DrawMarker(int32_t event, SceneNode* /*node*/) {
    if (event != kDrawEvent) {
        return 0;
    }
    DrawCard(0xFC371BFFu, 0x5FFEFE38u, kWhite);
    return 0;
}

} // extern "C"
