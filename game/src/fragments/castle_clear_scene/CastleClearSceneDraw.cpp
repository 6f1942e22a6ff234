// The cleared-castle scene's drawing: the gate pieces, the logo, the texts and the node callbacks
// its models name.

#include "game/fragments/castle_clear_scene/CastleClearScene.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The first word of a display-list command; the colour goes in the second word of the same
// Game::Put. PrimAlpha and CastleScene_SpriteNode both use it.
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kSegment6 = 0xDB060018u;
// Texture times primitive colour and alpha in both cycles.
constexpr std::uint64_t kCombineW0 = 0xFC121824u;
constexpr std::uint64_t kCombineW1 = 0xFF33FFFFu;
constexpr std::uint32_t kTranslucent = 0x00504240u;
// DrawHalf gives its strip numbers in this unit, so changing it also moves the line where the logo
// is cut: six strips of 10 rows end at row 60.
constexpr std::int32_t kStripRows = 10;

// Rounds halves away from zero, so 7.5 gives 8 and -2.5 gives -3, where a bare cast would cut both
// towards zero.
std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// The colour stays white so that, multiplied with the texture, only the opacity changes. The value
// holds for whatever is drawn next until another colour is put.
void PrimAlpha(std::uint8_t alpha) {
    Game::Put(kPrimColour, Game::Rgba(255, 255, 255, alpha));
}

// Rows first..first+count-1 of the image's columns left..left+width-1 in strips of 10 rows, each
// strip loaded alone so that it fits the texture memory, scaled by s from (x, top).
void DrawStrips(const ImageRecord* image, std::int32_t x, std::int32_t top, double s, std::int32_t firstStrip,
                std::int32_t strips, std::int32_t left, std::int32_t width) {
    // Besides skipping a missing image, this keeps the division below away from a zero scale.
    if (image == nullptr || s <= 0.0) {
        return;
    }
    const std::int32_t height = Image_GetHeight(image);
    // Texture step per screen pixel, with 1024 standing for one texel: scale 2 gives 512, scale
    // 0.5 gives 2048.
    const auto step = static_cast<std::int32_t>(1024.0 / s);
    for (std::int32_t k = firstStrip; k < firstStrip + strips; ++k) {
        const std::int32_t row = k * kStripRows;
        // Callers may ask for more strips than the image has; the loop ends at its last row.
        if (row >= height) {
            break;
        }
        // The last strip may be short: an image 55 rows high ends with a strip of 5.
        const std::int32_t rows = height - row < kStripRows ? height - row : kStripRows;
        // The right and bottom edges of the loaded area are inclusive, hence the two subtractions
        // of 1.
        Gfx_LoadTextureRect(Image_GetPixels(image), Image_GetFormat(image), Image_GetBitSize(image),
                            Image_GetWidth(image), height, left, row, left + width - 1, row + rows - 1, 0, 0, 0, 0, 0,
                            0, 0);
        // Each top is rounded from the full row offset, so rounding errors don't add up: at scale
        // 0.75 the strips start at 0, 8, 15 and 23. Texture coordinates carry five fraction bits,
        // so row 10 is passed as 320.
        Gfx_DrawTexRect(x, top + Round(row * s), Round(width * s), Round(rows * s), left << 5, row << 5, step, step,
                        0);
    }
}

void DrawWhole(const ImageRecord* image, std::int32_t x, std::int32_t top, double s) {
    if (image != nullptr) {
        // The strip count is rounded up so that a short last strip is kept: 55 rows give (55 + 9)
        // / 10 = 6. The height is read here, before DrawStrips makes its own null test, so the
        // image has to be tested first.
        DrawStrips(image, x, top, s, 0, (Image_GetHeight(image) + kStripRows - 1) / kStripRows, 0,
                   Image_GetWidth(image));
    }
}

// An answer of exactly 1 counts; CastleScene_DrawGate then leaves piece B out in every phase.
bool CupScene() {
    return Game::Ask(&GameApplication::Enh_IsWdcCastleCupScene, 0) == 1;
}

// The piece at (x, y) after its half-transparent trailing copy (dx, dy) away.
void DrawPiece(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    const double scale = gCastleScene.scale;
    // The faint copy goes down first so that the solid piece covers it where they overlap. With a
    // lag of 0 the two coincide.
    PrimAlpha(80);
    DrawWhole(image, x + dx, y + dy, scale);
    PrimAlpha(255);
    DrawWhole(image, x, y, scale);
}

// This piece trails sideways, while B and C trail vertically. Subtracting 24 times the scale keeps
// the image's row 24 at y 233 whatever the zoom: the top is 209 at scale 1 and 185 at scale 2.
void DrawPieceA() {
    const CastleSceneState& s = gCastleScene;
    DrawPiece(Image_Get(68, 2), s.pieceAX, Round(233.0 - 24.0 * s.scale), s.pieceALag, 0);
}

// The final part has its own picture. Column 68 of the image stays at x 320 through the zoom, so
// the left edge is 252 at scale 1 and 286 at scale 0.5.
void DrawPieceB() {
    const CastleSceneState& s = gCastleScene;
    DrawPiece(Image_Get(68, gCastleSceneArgs.finalPart != 0 ? 1 : 0), Round(320.0 - 68.0 * s.scale), s.pieceBY, 0,
              s.pieceBLag);
}

void DrawPieceC() {
    const CastleSceneState& s = gCastleScene;
    DrawPiece(Image_Get(68, 3), Round(320.0 - 88.0 * s.scale), s.pieceCY, 0, s.pieceCLag);
}

// Drawing also advances the stamp, so this must run once per frame; a second call would step it
// twice. Both copies are sized around the point (157, 190), and unlike DrawPiece the fainter one
// goes on top.
void DrawStamp() {
    CastleScene_StepStamp();
    const CastleSceneState& s = gCastleScene;
    const auto at = [](double scale) {
        DrawWhole(Image_Get(68, 4), Round(157.0 - 32.0 * scale), Round(190.0 - 28.0 * scale), scale);
    };
    PrimAlpha(255);
    at(s.stampExtra + s.scale);
    PrimAlpha(128);
    at(s.stampTrail + s.scale);
}

} // namespace

// Phase 0 shows piece A alone, phase 1 adds B, and phase 2 onwards adds C. The later arrivals are
// drawn first, so A lies over B and B over C, and the stamp of series 1 goes over them all.
extern "C" void CastleScene_DrawGate(void) {
    const std::int32_t phase = gCastleScene.phase;
    if (phase >= 2) {
        DrawPieceC();
    }
    if (phase >= 1 && !CupScene()) {
        DrawPieceB();
    }
    DrawPieceA();
    if (phase >= 2 && gCastleSceneArgs.series == 1) {
        DrawStamp();
    }
}

namespace {

// Draws one pair of mirrored logo parts, cut either down the middle or across at row 60. Only the
// first part's position is stored; the second is derived from it. At x 224, y 129 the narrow pair
// lands at 224 and 320 (544 - 224), both at y 129, which joins them into the whole logo.
void DrawHalf(std::int32_t h) {
    const CastleSceneHalves& v = gCastleScene.halves;
    const ImageRecord* image = Image_Get(310, 0);
    if (v.narrow[h] != 0) {
        DrawStrips(image, v.x[h], v.y[h], 1.0, 0, 11, 0, 96);
        DrawStrips(image, 544 - v.x[h], 258 - v.y[h], 1.0, 0, 11, 96, 96);
    } else {
        DrawStrips(image, v.x[h], v.y[h], 1.0, 0, 6, 0, 192);
        // DrawStrips adds the row offset itself, so y means the top of the whole picture for the
        // lower part too. At rest both parts give (224, 129), since 448 - 224 = 224 and 258 - 129
        // = 129.
        DrawStrips(image, 448 - v.x[h], 258 - v.y[h], 1.0, 6, 5, 0, 192);
    }
}

// Steps the text state before drawing it, so it too belongs in a frame just once. Once textIndex
// passes 2 no line is printed, but the icon is still drawn.
void DrawText() {
    CastleScene_StepText();
    CastleSceneState& s = gCastleScene;
    Text_SetFont(16, 0);
    Text_UseTwoColorGlyphs();
    if (s.textIndex <= 2) {
        if (const char* line = Message_Get(73, s.textIndex); line != nullptr) {
            Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(s.textAlpha));
            Text_SetAlpha(static_cast<std::uint8_t>(s.textAlpha));
            Text_PrintAligned(320, 325, 1, "%s", line);
        }
    }
    // Each icon picture lasts ten counts and the four repeat every forty: count 25 picks entry 2,
    // count 40 entry 0 again.
    const std::int32_t frame = (s.frameCount / 10) % 4;
    PrimAlpha(static_cast<std::uint8_t>(s.iconAlpha));
    DrawWhole(Image_Get(53, s.iconFrames[frame]), s.iconPosition[0], s.iconPosition[1], 1.0);
}

} // namespace

// Runs in two stages. Until logoDone is set, the whole logo fades in while its halves move; after
// that the logo zooms and the fireworks and text run. frameCount is raised only in the second
// stage.
extern "C" void CastleScene_DrawLongForm(void) {
    CastleSceneState& s = gCastleScene;
    if (s.logoDone == 0) {
        if (s.revealed > 0) {
            Game::Put(Game::kRenderMode, kTranslucent);
            PrimAlpha(static_cast<std::uint8_t>(s.revealed));
            DrawWhole(Image_Get(310, 0), 224, 129, 1.0);
        }
        // Moving comes after the whole logo is drawn, so a change to revealed made in this call
        // would reach the halves at once and the logo a frame later.
        CastleScene_MoveHalves();
        for (std::int32_t h = 0; h < 2; ++h) {
            // The first pair disappears once revealed reaches 40 and the second at 80, by which
            // time the whole logo beneath is partly visible.
            if (s.revealed < 40 * (h + 1)) {
                PrimAlpha(255);
                DrawHalf(h);
            }
        }
        return;
    }
    ++s.frameCount;
    CastleScene_StepZoom();
    const double big = s.scale + 0.4;
    PrimAlpha(255);
    // The logo is 192 wide and grows about (320, 184). When big is 1 its corner is (224, 129), the
    // place it had in the first stage.
    DrawWhole(Image_Get(310, 0), Round(320.0 - 96.0 * big), Round(184.0 - 55.0 * big), big);
    CastleScene_SpawnFireworks();
    DrawText();
}

extern "C" {

void CastleScene_Draw(void) {
    Screen_BeginFrame();
    // With a background picture only the depth needs clearing here, as the picture fills the
    // screen; without one the render target is cleared instead.
    if (gCastleSceneBackground != nullptr) {
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, 640, 480);
        Gfx_DrawFullScreenImage(gCastleSceneBackground);
    } else {
        Gfx_ClearRenderTarget(&gDlCursor, 1);
    }
    const CastleSceneState& s = gCastleScene;
    // The fade-out has no drawing of its own: showMode tells which of the two displays to keep on
    // screen while it runs.
    if (s.state == CASTLE_SCENE_LONG_FORM || (s.state == CASTLE_SCENE_FADE_OUT && s.showMode == 1)) {
        CastleScene_DrawLongForm();
    } else if (s.state == CASTLE_SCENE_GATE || (s.state == CASTLE_SCENE_FADE_OUT && s.showMode == 0)) {
        CastleScene_DrawGate();
    }
    Gfx_TickEffectClock();
    Obj_DrawTree(&gSceneRoot);
    MgBackdrop_Draw(&gCastleSceneBackdrop);
    Screen_EndFrame();
}

// Event 0 fetches the picture and event 5 draws it. The picture is held in a static shared by
// every node with this callback, so nothing is drawn before the first event 0.
int32_t CastleScene_SpriteNode(int32_t event, SceneNode* /*node*/) {
    static const ImageRecord* sImage = nullptr;
    if (event == 0) {
        sImage = Image_Get(310, 0);
    } else if (event == 5 && sImage != nullptr && gCastleSceneSpriteList != nullptr) {
        Game::Put(Game::kPipeSync, 0);
        Game::Put(kPrimColour, Game::Rgba(255, 255, 255, 128));
        Game::Put(kCombineW0, kCombineW1);
        // The pixel address must be in place before the list is called, since the list takes its
        // texture through it.
        Game::Put(kSegment6, Game::PointerWord(Image_GetPixels(sImage)));
        Gfx_CallList(gCastleSceneSpriteList);
        Render_ResetState();
    }
    return 0;
}

// Acts on every event and expects its node to be a camera. One of the two points slides along z by
// 1700 times the sine, and the other stays at the origin.
int32_t CastleScene_CameraNode(int32_t /*event*/, SceneNode* node) {
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    SceneCamera_SetLookAt(camera, 0, 0.0f, 0.0f, 1700.0f * Math_SinS(gCastleSceneData.cameraAngle), 0.0f, 0.0f,
                          0.0f);
    return 0;
}

namespace {

// Without a current camera it returns false and leaves both angles alone, so the callers keep the
// node's old rotation.
bool CameraAngles(std::int16_t* a1, std::int16_t* a2) {
    const SceneCamera* camera = gSceneDraw.camera;
    if (camera == nullptr) {
        return false;
    }
    float distance = 0.0f;
    Vec3f_GetDistAndAngles(&camera->target, &camera->eye, &distance, a1, a2);
    return true;
}

} // namespace

// On event 2 the node is turned to follow the camera. The cast wraps on purpose-sized 16-bit
// angles: 0x7000 + 0x2000 becomes 0x9000, a negative number for the same direction.
int32_t CastleScene_TurnFirstNode(int32_t event, SceneNode* node) {
    std::int16_t a1 = 0;
    std::int16_t a2 = 0;
    if (event == 2 && CameraAngles(&a1, &a2)) {
        auto* turn = reinterpret_cast<SceneTransform*>(node);
        turn->rotation.x = static_cast<std::int16_t>(a1 + 0x2000);
        turn->rotation.y = static_cast<std::int16_t>(a2 - 0x2000);
    }
    return 0;
}

int32_t CastleScene_TurnSecondNode(int32_t event, SceneNode* node) {
    std::int16_t a1 = 0;
    std::int16_t a2 = 0;
    if (event == 2 && CameraAngles(&a1, &a2)) {
        auto* turn = reinterpret_cast<SceneTransform*>(node);
        // The negative of the first node's x angle: with a1 at 0, this gives 0xE000, or -0x2000,
        // against 0x2000 there. The y angle below differs from the first node's by 0x8000, half a
        // turn.
        turn->rotation.x = static_cast<std::int16_t>(0xE000 - a1);
        turn->rotation.y = static_cast<std::int16_t>(a2 + 0x6000);
    }
    return 0;
}

// Must follow the order of kCallbacks, because the two are paired by index.
uint32_t gCastleSceneCallbackAddresses[CASTLE_SCENE_CALLBACKS];

CodeAddressEntry gCastleSceneCodeAddresses[CASTLE_SCENE_CALLBACKS] = {
    {CASTLE_SCENE_ROM_START, 0, reinterpret_cast<GameFunction>(&CastleScene_SpriteNode)},
    {CASTLE_SCENE_ROM_START, 0, reinterpret_cast<GameFunction>(&CastleScene_CameraNode)},
    {CASTLE_SCENE_ROM_START, 0, reinterpret_cast<GameFunction>(&CastleScene_TurnFirstNode)},
    {CASTLE_SCENE_ROM_START, 0, reinterpret_cast<GameFunction>(&CastleScene_TurnSecondNode)},
};

// Rebuilds the entries from kCallbacks and not from the table itself, whose order the sort
// changes. Calling it again after new addresses arrive therefore still pairs them correctly.
void CastleScene_BindCodeAddresses(void) {
    static const GameFunction kCallbacks[CASTLE_SCENE_CALLBACKS] = {
        reinterpret_cast<GameFunction>(&CastleScene_SpriteNode),
        reinterpret_cast<GameFunction>(&CastleScene_CameraNode),
        reinterpret_cast<GameFunction>(&CastleScene_TurnFirstNode),
        reinterpret_cast<GameFunction>(&CastleScene_TurnSecondNode),
    };
    for (std::int32_t i = 0; i < CASTLE_SCENE_CALLBACKS; ++i) {
        gCastleSceneCodeAddresses[i] = {CASTLE_SCENE_ROM_START, gCastleSceneCallbackAddresses[i], kCallbacks[i]};
    }
    std::sort(gCastleSceneCodeAddresses, gCastleSceneCodeAddresses + CASTLE_SCENE_CALLBACKS,
              [](const CodeAddressEntry& a, const CodeAddressEntry& b) { return a.consoleAddress < b.consoleAddress; });
}

} // extern "C"
