// Mini-game 2's presentation: the camera and lights, the callbacks its display lists call, the
// HUD with tags, totals, points displays, badges, sparks and the round banner, the frame, and the
// tuning screen.

#include "game/fragments/minigame_02/Minigame02.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgIntro.h"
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

#include "Minigame02Internal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace Mg02;

// Draws a four-player bar-cutting game and handles the tuning screen's input. DrawScene clears
// depth, paints the backdrop and walks the scene tree, whose node callbacks set the camera and
// lights and emit bands, quads and lines; it then picks overlays by game state. These functions
// share the state block gMg02 and the loaded data gMg02Data, and their commands go out in call
// order, so later calls paint over earlier ones. Drawing also moves state on: the HUD ends by
// stepping the score count, and the badge, quad and blink counters advance as they are drawn.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetCombine = 0xFC000000u;
constexpr std::uint64_t kVertexLoad = 0x01000000u;
constexpr std::uint64_t kTwoTriangles = 0x06000000u;
constexpr std::int32_t kColumnX[MG02_PLAYERS] = {29, 107, 185, 263};
// Rows are for three, two and one digits. A number with fewer digits starts further along its row,
// so the leading zeros of rows two and three are never read.
constexpr std::int32_t kDigitOffsets[3][3] = {{-6, 5, 18}, {0, 1, 14}, {0, 0, 7}};
// Ten frames of a pulse: the badge shrinks from 1.2 to 0.9 by frame 6 and grows back. The colour
// table below is read with the same index, so both need ten entries.
constexpr float kBadgeSizes[10] = {1.2f, 1.15f, 1.1f, 1.05f, 1.0f, 0.95f, 0.9f, 1.0f, 1.1f, 1.2f};
constexpr std::uint8_t kBadgeColours[10][3] = {{200, 100, 155}, {209, 108, 171}, {218, 116, 187}, {227, 124, 203},
                                               {236, 132, 219}, {245, 140, 235}, {255, 150, 255}, {237, 134, 222},
                                               {219, 118, 189}, {200, 100, 155}};
// The texture step goes with the scale below: a step of 1024 moves one texel per pixel, and 1024 /
// 0.57 is about 1796. Change one without the other and the digit is cropped or repeated.
constexpr std::int32_t kDigitStep = 1796;
constexpr float kDigitScale = 0.57f;

std::int32_t Round(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// Multiplying by 2 to the power -32 maps a 32-bit draw to the range from 0 to 1. The product is
// exact in double, but narrowing to float can round the very largest draws up to exactly 1.
float Unit(std::uint32_t draw) {
    return static_cast<float>(static_cast<double>(draw) * 0x1p-32);
}

// The player and side a band node's flags name.
void NodePlayer(const SceneNode* node, std::int32_t* player, std::int32_t* side) {
    // Flags 2 to 7 hold the player times two plus the side, so 5 gives player 2, side 1. Values
    // outside that range fall back to player 0, while the side still comes from the low bit.
    const std::int32_t flags = node->flags;
    *player = flags >= 2 && flags <= 7 ? flags / 2 : 0;
    *side = flags & 1;
}

// A copy of the template in the frame's memory; null when the frame has no room left.
GfxVertex* CopyVertices(const GfxVertex* source, std::uint32_t n) {
    // Callers overwrite coordinates in the vertices they get, so they work on a per-frame copy and
    // the shared template stays as loaded.
    auto* vertices = static_cast<GfxVertex*>(Gfx_AllocDynamic(n * sizeof(GfxVertex)));
    if (vertices != nullptr) {
        std::memcpy(vertices, source, n * sizeof(GfxVertex));
    }
    return vertices;
}

// The command word carries the count twice, at bit 12 and, as the end of the range, at bit 1: 14
// vertices give 0x0100E01C. The pointer goes through the port's resolver first, and the unresolved
// one is used when that returns null.
void LoadVertices(const GfxVertex* vertices, std::uint32_t n) {
    const std::uint64_t word = Game::PointerWord(vertices);
    void* resolved = Port_ResolveVertices(word, n);
    Game::Put(kVertexLoad | static_cast<std::uint64_t>(n) << 12 | static_cast<std::uint64_t>(n) << 1,
              Game::PointerWord(resolved != nullptr ? resolved : vertices));
}

// A list that cannot be resolved is skipped, so the vertices loaded for it simply draw nothing.
void CallList(std::uint32_t list) {
    if (const DisplayCommand* resolved = Port_ResolveDisplayList(list)) {
        Gfx_CallList(resolved);
    }
}

// The band template with its two index lists at mark + half and mark - half; nothing when the
// frame has no room.
void DrawBand(std::int32_t mark, float half) {
    const Mg02Data& d = gMg02Data;
    GfxVertex* v = CopyVertices(d.bandTemplate, 14);
    if (v == nullptr) {
        return;
    }
    for (int i = 0; i < 7; ++i) {
        // The first index list is the upper edge and the second the lower: a mark of -483 with a
        // half of 35 gives edges at -448 and -518. The remainder by 14 keeps a data index inside
        // the copied vertices.
        v[d.bandIndexes[0][i] % 14].y = static_cast<std::int16_t>(static_cast<float>(mark) + half);
        v[d.bandIndexes[1][i] % 14].y = static_cast<std::int16_t>(static_cast<float>(mark) - half);
    }
    LoadVertices(v, 14);
    CallList(d.bandList);
}

// The scale sets the rectangle's size and the step sets how fast texels are read, so a caller must
// pass a step near 1024 / scale to show the whole picture. A null image draws nothing.
void DrawPicture(const ImageRecord* image, std::int32_t x, std::int32_t y, float scale, std::int32_t step) {
    if (image == nullptr) {
        return;
    }
    Image_LoadTexture(image);
    Gfx_DrawTexRect(x, y, Round(static_cast<float>(image->width) * scale), Round(static_cast<float>(image->height) * scale),
                    0, 0, step, step, 0);
}

// Pictures 0 to 9 are the digits and 10 is the minus sign, as the number drawing uses them. The
// clamp keeps other values inside the table.
void DrawDigit(std::int32_t picture, std::int32_t x, std::int32_t y) {
    DrawPicture(Image_Get(MG02_GROUP_DIGITS, gMg02Data.digitPictures[std::clamp(picture, 0, 10)]), x, y, kDigitScale,
                kDigitStep);
}

void PutColour(const Mg02Colour& c) {
    Game::Put(kSetPrimColor, Game::Rgba(c.prim[0], c.prim[1], c.prim[2], c.alpha));
    Game::Put(kSetEnvColor, Game::Rgba(c.env[0], c.env[1], c.env[2], 255));
}

// The value comes in as a double for both kinds; without isFloat it is truncated to int, because a
// %d format must receive an int. The selected line is left out while the blink counter is 0 to 9
// and shown for 10 to 20, which makes it flash.
void PrintValue(std::int32_t line, std::int32_t y, const char* format, double value, bool isFloat) {
    const Mg02Game& g = gMg02;
    if (g.tuningLine == line && g.blinkCounter <= 9) {
        return;
    }
    if (isFloat) {
        Text_Print(230, y, format, value);
    } else {
        Text_Print(230, y, format, static_cast<int>(value));
    }
}

void PrintName(std::int32_t line, std::int32_t y, const char* name) {
    const Mg02Game& g = gMg02;
    if (!(g.tuningLine == line && g.blinkCounter <= 9)) {
        Text_Print(230, y, "%s", name);
    }
}

} // namespace

extern "C" {

// Event 2 is the update event in these callbacks and event 5 the draw event; other events leave
// the node as it is.
int32_t Minigame02_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const Mg02Game& g = gMg02;
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    SceneCamera_SetPerspective(camera, 45.0f, 100.0f, 12800.0f);
    // Eye and target share one height, so the view stays level, and raising the camera slides the
    // picture rather than tilting it.
    SceneCamera_SetLookAt(camera, 0, g.cameraX, g.cameraHeight, g.cameraDistance, 0.0f, g.cameraHeight, 0.0f);
    return 0;
}

static int32_t AimLight(int32_t event, SceneNode* node, int32_t which) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    const Mg02Game& g = gMg02;
    // The eye and target must match those given to the camera callback, otherwise the lights would
    // be aimed from a different view than the one drawn.
    const Vec3f eye{g.cameraX, g.cameraHeight, g.cameraDistance};
    const Vec3f target{0.0f, g.cameraHeight, 0.0f};
    MgLight_AimFromCamera(reinterpret_cast<SceneLight*>(node), &eye, &target, which);
    return 0;
}

int32_t Minigame02_LightCallbackA(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_A);
}

int32_t Minigame02_LightCallbackB(int32_t event, SceneNode* node) {
    return AimLight(event, node, MG_LIGHT_B);
}

int32_t Minigame02_DrawTargetBand(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    DrawBand(gMg02.mark, 35.0f);
    Render_ResetState();
    return 0;
}

// Draws the band on one half of a player's bar. Seven of the fourteen vertices, chosen by the
// half's side, get their texture coordinate from markSize, which JudgeCut derives from the cut
// depth, so the pattern ends where the cut was made.
int32_t Minigame02_DrawPlayerBand(int32_t event, SceneNode* node) {
    if (event != 5) {
        return 0;
    }
    const Mg02Data& d = gMg02Data;
    std::int32_t p = 0, side = 0;
    NodePlayer(node, &p, &side);
    const Mg02PlayerState& pl = gMg02.players[p];
    if (GfxVertex* v = CopyVertices(d.playerBandTemplate, 14)) {
        for (int i = 0; i < 7; ++i) {
            v[d.playerBandIndexes[side][i] % 14].t = static_cast<std::int16_t>(pl.markSize);
        }
        Game::Put(Game::kPipeSync, 0);
        // An exact cut flashes white. A cut judged at drop frame n has effectFrame n + 2, so the
        // flash holds through frame n + 4.
        if (pl.quality == 3 && gMg02.dropFrame <= pl.effectFrame + 2) {
            Game::Put(kSetEnvColor, 0xFFFFFFFFu);
            // The mask keeps the low 24 bits of the data word, so its top byte cannot disturb the
            // command code put there.
            Game::Put(kSetCombine | (d.flatCombine[0] & 0xFFFFFFu), d.flatCombine[1]);
        }
        LoadVertices(v, 14);
        CallList(d.playerBandList);
    }
    Render_ResetState();
    return 0;
}

// Shows the target mark on the cut halves. After an early cut (quality 1) the mark lies on the
// upper half, side 1, and after a late one (quality 2) on the lower half, side 0, so the other
// side draws no band. JudgeCut has already set screenMark for both of these cases.
int32_t Minigame02_DrawCutBand(int32_t event, SceneNode* node) {
    if (event != 5) {
        return 0;
    }
    std::int32_t p = 0, side = 0;
    NodePlayer(node, &p, &side);
    Mg02PlayerState& pl = gMg02.players[p];
    if (pl.quality != side + 1) {
        float half = 35.0f;
        // An exact cut goes through the mark itself, so each half shows a half-height band at its
        // cut end: near the top of the lower piece at 980, near the bottom of the upper piece at
        // -980.
        if (pl.quality == 3) {
            const auto length = static_cast<std::int32_t>(gMg02.barLength);
            const std::int32_t part = side == 0 ? pl.cutDepth : length - pl.cutDepth;
            if (part != 0) {
                // Both operands are whole numbers and the quotient drops its fraction: a length of
                // 375 cut at 100 gives 3 for the lower part and 1 for the upper. The test above
                // keeps an empty part from dividing by zero.
                pl.markScale = static_cast<float>(length / part);
            }
            pl.screenMark = side == 0 ? 980 : -980;
            half = 17.5f;
        }
        DrawBand(pl.screenMark, half);
    }
    Render_ResetState();
    return 0;
}

int32_t Minigame02_DrawShadow(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    // The lowered copy of the four shadow vertices is never loaded, so only the list is drawn.
    CallList(gMg02Data.carrierList);
    Render_ResetState();
    return 0;
}

int32_t Minigame02_DrawAnimatedQuads(int32_t event, SceneNode* node) {
    if (event != 5) {
        return 0;
    }
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    std::int32_t frame = 0;
    // Argument 4 has a counter of its own, which advances with each draw; other arguments use a
    // player's pictureFrame, which UpdateCarrier advances. Either runs from 0 to 23, and dividing
    // by 6 shows each of the four pictures for six frames.
    if (node->callbackArg == 4) {
        g.quadCounter = (g.quadCounter + 1) % 24;
        frame = g.quadCounter;
    } else {
        frame = g.players[node->callbackArg & 3].pictureFrame;
    }
    Game::Put(Game::kPipeSync, 0);
    if (const ImageRecord* image = Image_Get(MG02_GROUP_ANIMATED, d.animatedPictures[std::clamp(frame / 6, 0, 3)])) {
        Image_LoadTextureTile(image, 0, 0);
        Image_LoadTextureTile(image, 256, 1);
    }
    if (GfxVertex* v = CopyVertices(d.quadVertices, 8)) {
        LoadVertices(v, 8);
        // Vertex numbers are doubled in this command, so 0, 2, 4 and 0, 4, 6 are vertices 0, 1, 2
        // and 0, 2, 3. The next command does the same for the second quad, vertices 4 to 7.
        Game::Put(kTwoTriangles | 0u << 16 | 2u << 8 | 4u, 0u << 16 | 4u << 8 | 6u);
        Game::Put(kTwoTriangles | 8u << 16 | 10u << 8 | 12u, 8u << 16 | 12u << 8 | 14u);
        CallList(d.quadsList);
    }
    Render_ResetState();
    return 0;
}

int32_t Minigame02_DrawCutLine(int32_t event, SceneNode* /*node*/) {
    if (event != 5) {
        return 0;
    }
    const Mg02Data& d = gMg02Data;
    Game::Put(kSetEnvColor, Game::Rgba(255, 100, 100, 255));
    if (GfxVertex* v = CopyVertices(d.cutLineVertices, 4)) {
        LoadVertices(v, 4);
        CallList(d.cutLineList);
    }
    Render_ResetState();
    return 0;
}

// Draws a player's number from digit pictures: mode 0 is the total at the foot of the screen, mode
// 1 the round's result at the moving popup height. Apart from the penalty and exact colours set
// here, the digits use whatever colour was set last. Nothing is drawn in a demo.
void Minigame02_DrawNumber(int32_t p, int32_t mode) {
    const Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    if (InDemo()) {
        return;
    }
    const Mg02PlayerState& pl = g.players[p];
    const std::int32_t x = kColumnX[p];
    const std::int32_t y = mode == 0 ? 204 : pl.popupY;
    // A penalty takes precedence over points, so a late cut that earned table points still shows
    // its negative value, the one StepCounting applies.
    const std::int32_t value = mode == 0 ? pl.total : pl.penalty < 0 ? pl.penalty : pl.points;
    if (value < 0) {
        PutColour(d.penaltyColour);
        // Anything at or below -10 is shown as -10, from a fixed minus, one and zero. Above that a
        // single digit follows the minus, so -5 draws the minus at x + 1 and the 5 at x + 14.
        if (value <= -10) {
            DrawDigit(10, x - 6, y);
            DrawDigit(1, x + 5, y);
            DrawDigit(0, x + 18, y);
        } else {
            DrawDigit(10, x + 1, y);
            DrawDigit(-value, x + 14, y);
        }
        return;
    }
    if (mode == 1 && pl.points == 20) {
        PutColour(d.exactColour);
    }
    const std::int32_t digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    // The offset row and the starting position both come from the digit count. For 20 the row is
    // {0, 1, 14} and the position starts at 1: the hundreds are skipped, the 2 lands at x + 1 and
    // the 0 at x + 14.
    const std::int32_t* offsets = kDigitOffsets[3 - digits];
    std::int32_t position = 3 - digits;
    for (const std::int32_t divisor : {100, 10, 1}) {
        const std::int32_t digit = value / divisor % 10;
        // Skips leading zeros but lets the units through, so a total of 0 still draws one digit.
        if (divisor > value && divisor != 1) {
            continue;
        }
        DrawDigit(digit, x + offsets[position], y);
        ++position;
    }
}

void Minigame02_DrawStreakBadge(int32_t p) {
    Mg02Game& g = gMg02;
    Mg02PlayerState& pl = g.players[p];
    if (g.paused == 0) {
        pl.badgeFrame = (pl.badgeFrame + 1) % 10;
    }
    const float s = kBadgeSizes[pl.badgeFrame];
    // Half of the size missing from the largest scale, used to keep the pulse centred on a picture
    // taken as 56 by 42. At scale 1.0 this is 0.1, which shifts the corner right by 5 and down by
    // 4.
    const float l = (1.2f - s) * 0.5f;
    const std::uint8_t* c = kBadgeColours[pl.badgeFrame];
    Game::Put(kSetPrimColor, Game::Rgba(c[0], c[1], c[2], 255));
    Game::Put(kSetEnvColor, 0xFFFFFFFFu);
    const std::int32_t x = kColumnX[p] + 1 - 19 + static_cast<std::int32_t>(56.0f * l);
    const std::int32_t y = pl.popupY - 16 + static_cast<std::int32_t>(42.0f * l);
    DrawPicture(Image_Get(MG02_GROUP_BADGE, 0), x, y, s, Round(1024.0f / s));
}

// Adds up to two flashes around the popup of one player. Each call spawns again, so the rate
// follows how often StepCounting calls it, and a pause stops it.
void Minigame02_SpawnSparks(int32_t p) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    if (g.paused != 0) {
        return;
    }
    // Turns the popup's screen height back into a height along the bar, undoing the 178 - depth *
    // 146 / length in UpdateRisers. A popup at 140 is 38 / 146 of the way, about a quarter of the
    // bar.
    const float y0 = (g.barLength - d.sparkBase) * (d.sparkOffset + 178.0f - static_cast<float>(g.players[p].popupY)) / 146.0f;
    for (int i = 0; i < 2; ++i) {
        // One of four picks the signs of the horizontal and vertical parts. The vertical sign
        // drops out below through fabs, so sparks spread to both sides but start at or above y0
        // and get an upward speed.
        const std::int32_t k = static_cast<std::int32_t>(Random_LibNext()) % 4;
        const float dx = k == 2 || k == 3 ? -2.8f : 2.8f;
        const float dy = k == 1 || k == 2 ? -2.8f : 2.8f;
        // The order and number of draws matter, because the generator is shared with the game
        // rules: adding or dropping one changes each later random result. A failed spawn also
        // skips the two draws for speed.
        const float u1 = Unit(Random_Next());
        const float u2 = Unit(Random_Next());
        const float u3 = Unit(Random_Next());
        (void)Random_Next();
        const float x = d.sparkX[p] + g.creatures[p].position.x + u1 * dx * 10.0f;
        const float y = y0 + u2 * std::fabs(dy) * 15.0f;
        MgObj* obj = MgFx_SpawnFlash(&g.flashes, 0, 10, x, y, 150.0f, u3 * 1.2f);
        if (obj == nullptr) {
            continue;
        }
        const float u4 = Unit(Random_Next());
        const float u5 = Unit(Random_Next());
        // The object's words are integers, so the speeds are stored as raw float bits. Code that
        // reads them must cast the bits back, not convert the number.
        obj->word0 = std::bit_cast<std::int32_t>(dx * u4 * d.sparkSpeed);
        obj->word1 = std::bit_cast<std::int32_t>(std::fabs(dy) * u5 * 1.6f);
        obj->word2 = std::bit_cast<std::int32_t>(0.0f);
        obj->node.scale = Vec3f{1.0f, 1.0f, 1.0f};
        auto* flash = static_cast<MgFlash*>(obj->extra);
        std::memset(flash->envColour, 0xFF, sizeof flash->envColour);
        flash->primColour[0] = 0xFF;
        flash->primColour[1] = 0x00;
        flash->primColour[2] = 0xFF;
        flash->primColour[3] = 0xFF;
    }
}

void Minigame02_DrawHud(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    Gfx_CallList(gMgSpriteSetupList);
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        // Tags count from 1 to 8 while the picture table counts from 0, hence the clamp here and
        // the minus one below.
        const std::int32_t tag = std::clamp(g.players[p].tagIndex, 1, 8);
        if (!InDemo()) {
            DrawPicture(Image_Get(MG02_GROUP_TAGS, d.tagPictures[tag - 1]), kColumnX[p], 182, 0.8f, 1280);
        }
    }
    if (!InDemo()) {
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            MgMarker_Draw(&g.markers, p, kColumnX[p], 182, 0.8f, 0.8f);
        }
    }
    if (const ImageRecord* banner =
            Image_Get(MG02_GROUP_ANIMATED, d.animatedPictures[std::clamp(g.players[0].pictureFrame / 6, 0, 3)])) {
        Image_Draw(140, g.bannerY, banner, 0, 0);
    }
    Game::Put(kSetPrimColor, 0xFFFFFFFFu);
    Game::Put(kSetEnvColor, Game::Rgba(40, 110, 0, 255));
    Game::Put(kSetCombine | (d.bannerCombine[0] & 0xFFFFFFu), d.bannerCombine[1]);
    if (const ImageRecord* round = Image_Get(MG02_GROUP_ROUNDS, std::clamp(g.round, 0, 4))) {
        Image_Draw(120, g.bannerY + 31, round, 0, 0);
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        MgHud_BeginDigits();
        PutColour(d.playerColours[p]);
        if (g.state == MG02_STATE_RESULTS) {
            g.players[p].popupY = 200;
            Minigame02_DrawNumber(p, 0);
        }
        Minigame02_DrawNumber(p, 0);
    }
    // Counting runs as part of drawing the HUD: a frame that does not draw it does not move the
    // totals. It comes last so that the popups land on top of the tags and totals.
    Minigame02_StepCounting();
}

void Minigame02_DrawFrame(void) {
    Screen_BeginFrame();
    Minigame02_DrawScene();
    Screen_EndFrame();
}

void Minigame02_DrawScene(void) {
    Mg02Game& g = gMg02;
    Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
    if (g.backdrop != nullptr) {
        Gfx_DrawFullScreenImage(g.backdrop);
    }
    // Holding the effect clock during a pause freezes the effects that depend on it, while the
    // scene itself is still drawn.
    if (g.paused == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(g.sceneTree);
    if (g.sceneTree == nullptr) {
        // The rules run in these draw callbacks, which no drawing calls without the tree.
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            MgObj_CallDrawCallback(&g.halves[p][0]);
            MgObj_CallDrawCallback(&g.creatures[p]);
            MgObj_CallDrawCallback(&g.carriers[p]);
        }
        MgObj_CallDrawCallback(&g.risers[0]);
        for (SceneObject& bar : g.bars) {
            MgObj_CallDrawCallback(&bar);
        }
    }
    // Overlays are drawn after the tree so that they cover the scene, and menus and the pause box
    // after the HUD so that they cover it too.
    switch (g.state) {
    case MG02_STATE_FADE_IN:
    case MG02_STATE_OPENING:
    case MG02_STATE_SET_UP:
        if (!InDemo()) {
            MgIntro_Draw(&g.intro);
        }
        break;
    case MG02_STATE_LEAVE:
    case MG02_STATE_REPLAY:
        if (g.leaveDraw == 1) {
            MgIntro_Draw(&g.intro);
        } else {
            Minigame02_DrawHud();
        }
        if (g.leaveDraw == 2) {
            Minigame02_DrawHud();
            MgEndMenu_Draw();
        } else if (g.leaveDraw == 3) {
            Minigame02_DrawHud();
            if (MgPause_IsOpen() != 0) {
                MgPause_Draw();
            }
        }
        break;
    case MG02_STATE_PLAY:
    case MG02_STATE_COUNTDOWN:
        Minigame02_DrawHud();
        if (MgPause_IsOpen() != 0) {
            MgPause_Draw();
        }
        break;
    case MG02_STATE_END_MENU:
        Minigame02_DrawHud();
        MgEndMenu_Draw();
        break;
    case MG02_STATE_RESULTS:
        Minigame02_DrawHud();
        MgResult_Draw(&g.panel);
        break;
    case MG02_STATE_TUNING:
        Minigame02_DrawTuning();
        Minigame02_DrawHud();
        if (MgPause_IsOpen() != 0) {
            MgPause_Draw();
        }
        break;
    default:
        break;
    }
    if (InDemo()) {
        MgDemo_Draw(&g.demo);
    }
}

// Recomputes what depends on the tuned values. The order matters: ComputeGeometry starts by
// counting the window's frames, which needs the cut line, the window's low end and framesToLine to
// be current.
void Minigame02_ApplyTuning(void) {
    Mg02Game& g = gMg02;
    g.cutLine = g.baseHeight + 92.0f;
    // The heights are those of the bar's lower end. The window closes when that end is a bar
    // length plus 10 below the line, so when the bar's top has passed the line by 10.
    g.windowLow = g.cutLine - g.barLength - 10.0f;
    g.framesToLine = Minigame02_FramesToLine();
    Minigame02_ComputeGeometry();
    for (SceneObject& effect : g.cutEffects) {
        effect.scale = Vec3f{g.effectScale, g.effectScale, g.effectScale};
    }
}

void Minigame02_StepTuning(void) {
    Mg02Game& g = gMg02;
    const PadState& pad = gPadStates[0];
    const std::uint16_t pressed = pad.pressed;
    const std::uint16_t held = pad.held;
    constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200, kRight = 0x0100;
    constexpr std::uint16_t kCUp = 0x0008, kCDown = 0x0004, kCLeft = 0x0002, kCRight = 0x0001;
    Obj_SetAnimFrame(&g.cutEffects[0], 4);
    bool changed = false;
    if ((pressed & kDown) != 0 && g.tuningLine < 12) {
        g.tuningLine += 1;
    }
    if ((pressed & kUp) != 0 && g.tuningLine > 1) {
        g.tuningLine -= 1;
    }
    const bool cButtons = g.cameraMode <= 0;
    const bool raise = (pressed & kRight) != 0 || (cButtons && (held & kCRight) != 0);
    const bool lower = (pressed & kLeft) != 0 || (cButtons && (held & kCLeft) != 0);
    if (raise) {
        changed = true;
        switch (g.tuningLine) {
        case 1: g.startHeight += 1.0f; break;
        case 2: g.barLength += 1.0f; break;
        case 3: g.fallSpeed += 0.01f; break;
        // The speed is fixed point with 16 fraction bits, so 0x10000 is 1. It moves by doubling
        // and halving through 1, 2, 4, 8 and 16, and the inner max lifts a speed below 1 before
        // doubling it.
        case 4: g.animSpeed = std::min(std::max(g.animSpeed, 0x10000) * 2, 16 * 0x10000); break;
        case 5: g.rounds = std::min(g.rounds + 1, 10); break;
        case 6: g.cameraMode = 1; break;
        case 7: g.effectScale += 0.01f; break;
        case 8: g.mode = 1; break;
        case 9: g.spinSwitch = 1; break;
        case 10: g.spinSelector = 1; break;
        case 11: g.fixedWait = 1; break;
        default: changed = false; break;
        }
    }
    if (lower) {
        changed = true;
        switch (g.tuningLine) {
        case 1:
            // Stops lowering the start once the bar would reach the line within a frame, which
            // keeps some fall to judge.
            if (g.framesToLine > 1) {
                g.startHeight -= 1.0f;
            }
            break;
        case 2: g.barLength -= 1.0f; break;
        // The floor keeps the speed away from zero, which FramesToLine divides by.
        case 3: g.fallSpeed = std::max(g.fallSpeed - 0.01f, 0.2f); break;
        case 4: g.animSpeed = std::max(g.animSpeed / 2, 0x10000); break;
        case 5: g.rounds = std::max(g.rounds - 1, 1); break;
        case 6: g.cameraMode = std::max(g.cameraMode - 1, 0); break;
        case 7: g.effectScale = std::max(g.effectScale - 0.01f, 0.0f); break;
        case 8: g.mode = 3; break;
        case 9: g.spinSwitch = 0; break;
        case 10: g.spinSelector = 0; break;
        case 11: g.fixedWait = 0; break;
        default: changed = false; break;
        }
    }
    if (g.tuningLine == 10) {
        float& speed = g.spinSpeeds[g.spinSelector != 0 ? 1 : 0];
        if ((held & kA) != 0) {
            speed += 0.1f;
            changed = true;
        } else if ((held & kB) != 0) {
            speed -= 0.1f;
            changed = true;
        }
    } else if (g.cameraMode > 0) {
        changed = true;
        if ((held & kCUp) != 0) {
            g.cameraHeight += 5.0f;
            if (g.framesToLine <= 1) {
                g.cameraHeight -= 5.0f;
            }
        } else if ((held & kCDown) != 0) {
            g.cameraHeight = std::max(g.cameraHeight - 5.0f, -500.0f);
        } else if ((held & kA) != 0) {
            g.cameraDistance = std::max(g.cameraDistance - 10.0f, -2000.0f);
        } else if ((held & kB) != 0) {
            g.cameraDistance = std::min(g.cameraDistance + 10.0f, 3000.0f);
        } else if ((held & kCRight) != 0) {
            g.spread += 0.1f;
        } else if ((held & kCLeft) != 0) {
            g.spread -= 0.1f;
        } else {
            changed = false;
        }
    }
    // Besides refreshing the geometry, this reaches ChooseTarget, which in the tuning state moves
    // the target on by one frame, so each accepted change also shows another mark.
    if (changed) {
        Minigame02_ApplyTuning();
    }
}

void Minigame02_DrawTuning(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    MgHud_BeginTuningText();
    g.blinkCounter = (g.blinkCounter + 1) % 21;
    // The labels are the data's texts, printed as text and never as formats; row 60's F and row
    // 180's W follow their labels in the value column.
    for (int row = 0; row < 14; ++row) {
        // The data's labels may fill their whole field, so the buffer is one byte longer and
        // zeroed, which guarantees the terminator that %s needs.
        char label[sizeof d.labels[0] + 1] = {};
        std::memcpy(label, d.labels[row], sizeof d.labels[row]);
        Text_Print(120, 50 + 10 * row, "%s", label);
    }
    // The result points to one static buffer, so it holds a name only until the next call; print
    // each name before asking for another.
    auto name = [](const char (&text)[16]) {
        static char buffer[17];
        std::memcpy(buffer, text, 16);
        buffer[16] = '\0';
        return static_cast<const char*>(buffer);
    };
    // The frames to the line and, on the last row, the window's frames are computed values, so
    // they have no line number and do not blink.
    Text_Print(230, 60, "%d", g.framesToLine);
    PrintValue(1, 70, "%d", g.startHeight, false);
    PrintValue(2, 80, "%d", g.barLength, false);
    PrintValue(3, 90, "%0.2f", g.fallSpeed, true);
    PrintValue(4, 100, "%d", g.animSpeed >> 16, false);
    PrintValue(5, 110, "%d", g.rounds, false);
    PrintName(6, 120, name(d.cameraModeNames[std::clamp(g.cameraMode, 0, 2)]));
    PrintValue(7, 130, "%0.2f", g.effectScale, true);
    PrintName(8, 140, name(d.modeNames[std::clamp(g.mode, 0, 3)]));
    PrintName(9, 150, name(d.switchNames[g.spinSwitch != 0 ? 1 : 0]));
    PrintName(10, 160, name(d.selectorNames[g.spinSelector != 0 ? 1 : 0]));
    if (!(g.tuningLine == 10 && g.blinkCounter <= 9)) {
        Text_Print(280, 160, "%0.1f", static_cast<double>(g.spinSpeeds[g.spinSelector != 0 ? 1 : 0]));
    }
    PrintName(11, 170, name(d.fixedWaitNames[g.fixedWait != 0 ? 1 : 0]));
    Text_Print(230, 180, "%d", g.windowFrames);
    Text_UseDirectGlyphs();
    Text_End();
}

} // extern "C"
