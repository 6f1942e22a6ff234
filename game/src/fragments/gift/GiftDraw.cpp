// What the gift screen draws each frame: the room from day to night, the talking character, the
// wall clock, the day plate, the two windows and their texts, and the character's eyes and mouth.

#include "game/fragments/gift/SurpriseGift.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/GameMath.h"
#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabDrawing.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/RenderLayers.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"

#include "port/runtime/GameLibrary.h"

#include "port/runtime/CrossCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Game::Put;

// Draws one frame of the gift screen from the shared GiftState. SurpriseGift_Draw first steps the
// face and the clock, so that the light, the hands and the pictures agree on one time, then paints
// from back to front: room, character, window backgrounds, clock, window frames, day plate, texts
// and message box. The helpers write straight into the display list, so colours and combiner modes
// set by one hold for the next until they are replaced or g2dSetupList is called. Animation
// counters count calls, which ties them to one call per frame.
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kViewport = 0xDC080008u;
constexpr std::uint64_t kVertices = 0x01004008u;
constexpr std::uint64_t kTriangles = 0x06000204u;
constexpr std::uint32_t kTwoCycle = 0x00100000u;
constexpr std::int32_t kCells = 32;
// 16 x 16 texels of 2 bytes each.
constexpr std::int32_t kTileBytes = 512;
constexpr std::int32_t kCellsAcross = 20;
constexpr std::int32_t kCellsDown = 15;
// Texture steps count 1024 to a texel, so 512 moves half a texel per pixel and doubles the
// picture.
constexpr std::int32_t kHalfStep = 512;
constexpr std::int32_t kOneStep = 1024;
constexpr std::int32_t kSecondTexture = 256;
constexpr std::int32_t kBorder = 24;
constexpr std::int32_t kBorderImage = 48;

// Combiner inputs.
enum : std::uint8_t {
    kCombined = 0,
    kTexel0 = 1,
    kTexel1 = 2,
    kPrimitive = 3,
    kEnvironment = 5,
    kOne = 6,
    kZero = 7,
    kPrimitiveAlpha = 10,
    kColorZero = 15,
    kMultiplyZero = 31,
};

struct Rgb {
    float r, g, b;
};

// Clamps before rounding, so an out-of-range mix cannot wrap in the byte.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

Rgb Mix(Rgb a, Rgb b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

void PutColor(std::uint64_t command, Rgb c, std::uint8_t alpha = 255) {
    Put(command, Game::Rgba(Channel(c.r), Channel(c.g), Channel(c.b), alpha));
}

constexpr Rgb kWhite = {255, 255, 255};

// True in the last second before 4:00 and before 18:00, when the room fades from one picture to
// the other.
bool IsChangeOver(const GiftState& s) {
    return s.minute == 59 && s.second == 59 && (s.hour == 3 || s.hour == 17);
}

// How far the change-over second has gone, 0..1.
float ChangeOverFraction(const GiftState& s) {
    const std::int32_t fps = Video_GetFramesPerSecond();
    // With 60 frames a second, 15 retraces give 0.25. The cap keeps a late retrace from
    // overshooting, and a rate of 0 gives 0 instead of a division by zero.
    return fps > 0 ? std::min(1.0f, static_cast<float>(s.retraces) / static_cast<float>(fps)) : 0.0f;
}

// The room's light this frame: 0 the day, 1 the night, between them during a change-over second.
float NightShare(const GiftState& s) {
    if (IsChangeOver(s)) {
        const float f = ChangeOverFraction(s);
        // At 3:59:59 the night share falls from 1 to 0, at 17:59:59 it rises from 0 to 1, so each
        // fade ends on the value the next hour returns below.
        return s.hour == 3 ? 1.0f - f : f;
    }
    return s.hour >= 4 && s.hour <= 17 ? 0.0f : 1.0f;
}

// With the cross-check on, numbers come from its own source, and a range of 0 returns 0 without
// drawing one.
std::uint32_t Random(std::uint32_t n) {
    if (Port_XcheckRngEnabled() != 0) {
        return n == 0 ? 0 : Port_XcheckCreditsRandom(9, n);
    }
    return LabLib_Random(n);
}

// Dereferenced unchecked, so a current scene must exist whenever the face is animated or drawn.
const GiftSceneEntry& Scene() {
    return *SurpriseGift_CurrentScene();
}

// State 1 is the step between two eye positions and lasts a single call; eyeDirection tells which
// way it leads. The other states wait for their countdown to run out, then go through state 1
// again.
void AnimateEyes(GiftState& s) {
    const std::int32_t pose = Scene().pose;
    // Frame counts given for 60 a second are scaled to the real rate: at 50, the 12, 80 and 4
    // become 10, 67 and 3.
    const std::int32_t r12 = static_cast<std::int32_t>(std::lround(Video_GetFramesPerSecond() * 12 / 60.0));
    const std::int32_t r80 = static_cast<std::int32_t>(std::lround(Video_GetFramesPerSecond() * 80 / 60.0));
    const std::int32_t r4 = static_cast<std::int32_t>(std::lround(Video_GetFramesPerSecond() * 4 / 60.0));
    // Once the expression is up, poses 1 and 4 hold their eye state; the countdown of 1 lets the
    // eyes move on at the next call after the pose changes.
    if (pose == 1 && s.expressionShown != 0) {
        s.eyeState = 2;
        s.eyeCountdown = 1;
        return;
    }
    if (pose == 4 && s.expressionShown != 0) {
        s.eyeState = 4;
        s.eyeCountdown = 1;
        return;
    }
    if (s.eyeState != 1) {
        if (s.eyeCountdown > 0 && --s.eyeCountdown == 0) {
            // States 0 and 3 are the resting ones and lead forward; from any other state the eyes
            // go back.
            s.eyeDirection = s.eyeState == 0 || s.eyeState == 3 ? 1 : -1;
            s.eyeState = 1;
        }
        return;
    }
    if (s.eyeDirection < 0) {
        s.eyeState = pose == 3 ? 3 : 0;
        // Poses 1 and 4 wait just 3 calls, so their expression comes soon. Otherwise the wait is
        // random: at 60 frames a second, Random(69) + 12, which is 12 to 80 calls if Random(n)
        // yields 0 to n - 1.
        s.eyeCountdown = pose == 1 || pose == 4
                             ? 3
                             : static_cast<std::uint8_t>(Random(static_cast<std::uint32_t>(r80 - r12 + 1)) + r12);
        return;
    }
    s.eyeState = 2;
    // Leaves before the expression is set, so pose 2 never brings one up here.
    if (pose == 2) {
        s.eyeCountdown = static_cast<std::uint8_t>(r4);
        return;
    }
    if (pose == 4) {
        s.eyeState = 4;
    }
    // The expression appears in the same call as the eyes' far state, which covers its arrival.
    s.expressionShown = 1;
    s.expressionImage = static_cast<std::uint8_t>(Scene().expression);
    s.eyeCountdown = static_cast<std::uint8_t>(Random(static_cast<std::uint32_t>(r4)) + 1);
}

// Works like the eyes, with state 1 as the step between 0 and 2, but stops once the typewriter has
// shown the whole text. Mode 1 comes to rest in state 2, mode 0 in state 0, and mode 2 holds state
// 2 throughout.
void AnimateMouth(GiftState& s) {
    const std::int32_t mode = Scene().mouthMode;
    const bool complete = s.typewriter.complete != 0;
    if (mode == 2) {
        s.mouthState = 2;
        s.mouthCountdown = 1;
        return;
    }
    if (s.mouthState != 1) {
        const std::uint8_t rest = mode == 1 ? 2 : 0;
        // With the text complete, a mouth already at rest stays there; one in another position
        // still runs its countdown to get back.
        if (complete && s.mouthState == rest) {
            return;
        }
        if (s.mouthCountdown > 0 && --s.mouthCountdown == 0) {
            s.mouthDirection = s.mouthState == 0 ? 1 : -1;
            s.mouthState = 1;
        }
        return;
    }
    if (s.mouthDirection < 0) {
        // The text ended during the middle step, so the mouth turns back to its resting state
        // instead of going on to the other side.
        if (complete && mode == 1) {
            s.mouthState = 2;
            s.mouthCountdown = 1;
            return;
        }
        s.mouthState = 0;
    } else {
        if (complete && mode == 0) {
            s.mouthState = 0;
            s.mouthCountdown = 1;
            return;
        }
        s.mouthState = 2;
    }
    if (!complete) {
        s.mouthCountdown = static_cast<std::uint8_t>(Random(2) + 1);
    }
}

void DrawImage(std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t index) {
    Image_Draw(x, y, Image_Get(group, index), 0, 0);
}

void DrawCharacter(const GiftState& s) {
    DrawImage(207, 99, 450, 0);
    // State 0 draws nothing and leaves the face of the base picture. States 1 to 4 pick images 9
    // to 12 for one eye and 5 to 8 for the other.
    if (s.eyeState != 0) {
        // In pose 2 only the eye at x 324 moves.
        if (Scene().pose != 2) {
            DrawImage(263, 206, 450, s.eyeState + 8);
        }
        DrawImage(324, 206, 450, s.eyeState + 4);
    }
    if (s.mouthState != 0) {
        DrawImage(292, 263, 450, s.mouthState + 12);
    }
    // Expression 1 uses images 3 and 1, expression 2 images 4 and 2; image 5 already belongs to
    // the eyes.
    if (s.expressionImage != 0) {
        DrawImage(256, 194, 450, s.expressionImage + 2);
        DrawImage(328, 194, 450, s.expressionImage);
    }
    if (gGiftScene == 58) {
        DrawImage(322, 331, 450, 15);
    }
}

// One 16 x 16 tile of a picture drawn doubled over every cell that meets the rectangle.
template <typename DrawCell>
void ForCells(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, DrawCell draw) {
    if (w <= 0 || h <= 0) {
        return;
    }
    for (std::int32_t row = 0; row < kCellsDown; ++row) {
        for (std::int32_t column = 0; column < kCellsAcross; ++column) {
            const std::int32_t cx = column * kCells;
            const std::int32_t cy = row * kCells;
            // Cells are drawn whole, not clipped: a rectangle from x 10 to 40 touches the columns
            // at 0 and 32 and so paints from 0 to 64.
            if (cx + kCells > x && cx < x + w && cy + kCells > y && cy < y + h) {
                // Tiles lie row by row in the picture: row 1, column 2 is tile 22, at byte 11264.
                draw(cx, cy, static_cast<std::size_t>(row * kCellsAcross + column) * kTileBytes);
            }
        }
    }
}

void DrawTexts(const GiftState& s) {
    const LabCartridgeCard& card = gLabCartridgeCard;
    Text_Begin();
    Text_SetFont(8, 3);
    // The argument has to be set before the message below is expanded with it.
    Message_SetArgNumber(1, card.port + 1);
    char line[16];
    if (Message_Expand(line, sizeof line, 61, 0) != nullptr) {
        // Passed through %s so that a percent sign in the text is not taken as a format.
        Text_Print(88, 51, "%s", line);
    }
    Text_DrawString(Text_GetState(), 134, 50, card.trainerName, 1);
    Text_SetFont(4, 3);
    if (const char* id = Message_Get(61, 1)) {
        Text_Print(248, 53, "%s", id);
    }
    Text_Print(285, 53, "%05d", card.trainerId);
    Text_SetFont(16, 1);
    Text_SetLineHeight(32);
    Text_DrawString(Text_GetState(), 112, 337, s.typewriter.shown, 1);
    Text_End();
}

} // namespace

extern "C" {

void SurpriseGift_Animate(void) {
    GiftState& s = *gGift;
    AnimateEyes(s);
    AnimateMouth(s);
}

void SurpriseGift_DrawPicture(const void* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (picture == nullptr) {
        return;
    }
    const auto* tiles = static_cast<const std::uint8_t*>(picture);
    ForCells(x, y, w, h, [tiles](std::int32_t cx, std::int32_t cy, std::size_t at) {
        Gfx_LoadTexture(tiles + at, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(cx, cy, kCells, kCells, 0, 0, kHalfStep, kHalfStep, 0);
    });
}

void SurpriseGift_DrawPictureBlend(const void* from, const void* to, float f, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
    if (from == nullptr || to == nullptr) {
        return;
    }
    // The first cycle mixes the two tiles by the primitive alpha; the second passes it on.
    const std::uint8_t inputs[16] = {kTexel1,    kTexel0,    kPrimitiveAlpha, kTexel0,       kZero, kZero,
                                     kZero,      kOne,       kColorZero,      kColorZero,    kMultiplyZero,
                                     kCombined,  kZero,      kZero,           kZero,         kCombined};
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, kTwoCycle);
    if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
        Render_BuildCombine(slot, inputs);
    // The mix weight travels as alpha: f of 0.25 becomes 64 of 255, so about a quarter of the
    // second picture shows.
    Put(kSetPrimColor, Game::Rgba(255, 255, 255, Channel(255.0f * f)));
    const auto* a = static_cast<const std::uint8_t*>(from);
    const auto* b = static_cast<const std::uint8_t*>(to);
    ForCells(x, y, w, h, [a, b](std::int32_t cx, std::int32_t cy, std::size_t at) {
        Gfx_LoadTexture(a + at, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        // Goes to its own place in texture memory as tile 1, because the combiner needs both
        // pictures' texels at once.
        Gfx_LoadTextureTile(b + at, kSecondTexture, 1, TEX_FMT_RGBA, TEX_SIZ_16BIT, 16, 16, 0, 0, TEX_CLAMP,
                            TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(cx, cy, kCells, kCells, 0, 0, kHalfStep, kHalfStep, 0);
    });
    // Undoes the two-cycle mode and the combiner for whatever is drawn next.
    Gfx_CallList(g2dSetupList);
}

void SurpriseGift_DrawGradientWindow(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* top,
                                     const uint8_t* bottom) {
    if (w <= 0 || h <= 0) {
        return;
    }
    Window_DrawBackground(x, y, w, h, top, bottom);
}

void SurpriseGift_DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Below two borders either way, the right edge would get a negative height and the corners
    // would overlap.
    if (w < 2 * kBorder || h < 2 * kBorder) {
        return;
    }
    const auto piece = [](std::int32_t image, std::int32_t px, std::int32_t py, std::int32_t pw, std::int32_t ph,
                          std::int32_t s, std::int32_t t, std::int32_t dtdy) {
        const ImageRecord* record = Image_Get(336, image);
        if (Image_LoadTexture(record) != 0) {
            // Texture coordinates count 32 to a texel.
            Gfx_DrawTexRect(px, py, pw, ph, s * 32, t * 32, kOneStep, dtdy, 0);
        }
    };
    // The long edges start far enough into their 48-texel images to end on their last texels.
    const std::int32_t across = w - kBorder;
    const std::int32_t down = h - kBorder;
    piece(1, x, y, kBorder, kBorder, 0, 0, kOneStep);
    // A window 400 wide has a top edge of 376, starting at texel -328 and ending at 48. The left
    // edge runs to the very bottom and the top edge to the far right, so each takes in a corner.
    piece(0, x, y + kBorder, kBorder, down, 0, kBorderImage - down, kOneStep);
    piece(3, x + kBorder, y, across, kBorder, kBorderImage - across, 0, kOneStep);
    // A vertical step of 0 repeats one texel row down the whole edge; it stops a border short, as
    // the bottom piece brings the last corner.
    piece(2, x + w - kBorder, y + kBorder, kBorder, h - 2 * kBorder, 0, 0, 0);
    piece(2, x + kBorder, y + h - kBorder, across, kBorder, kBorderImage - across, 0, kOneStep);
}

void SurpriseGift_DrawHand(int32_t hand, float angle) {
    const FrameImage* target = Gfx_GetRenderTarget();
    // The display list is read after this function returns, so the viewport and matrices need
    // frame memory rather than locals.
    auto* viewport = static_cast<GfxViewport*>(Gfx_AllocDynamic(sizeof(GfxViewport)));
    auto* projection = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    auto* modelview = static_cast<FixedMatrix*>(Gfx_AllocDynamic(sizeof(FixedMatrix)));
    const ImageRecord* image = Image_Get(449, hand + 1);
    // Checked before the first command is written, so a failure here leaves the display list
    // untouched.
    if (target == nullptr || viewport == nullptr || projection == nullptr || modelview == nullptr ||
        image == nullptr) {
        return;
    }
    Gfx_SetViewport(viewport, static_cast<std::int16_t>(target->width), static_cast<std::int16_t>(target->height));
    Put(kViewport, Game::PointerWord(viewport));
    Mtx_Ortho(projection, -320.0f, 320.0f, -240.0f, 240.0f, -2.0f, 2.0f, 1.0f);
    Mtxf m;
    // The projection has its origin in the middle with y upwards, so on a 640 x 480 target this is
    // about pixel 523, 97.
    const Vec3f at = {203.5f, 142.5f, 0.0f};
    // A full turn is 65536, so narrowing to 16 bits drops whole turns and keeps the direction:
    // 18:00 gives -540 degrees, -98304, which wraps to -32768, a half turn.
    const Vec3s turn = {0, 0, static_cast<std::int16_t>(std::lround(angle * 65536.0f / 360.0f))};
    Mtxf_FromTranslationRotation(&m, &at, &turn);
    Mtxf_ToFixedMatrix(modelview, &m);
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    if (hand < 2) {
        // Texel 0 gives the environment colour and full texel the primitive one, so the hour and
        // minute hands run from dark blue to white; the second hand keeps its image's own colours.
        const std::uint8_t tinted[16] = {kPrimitive, kEnvironment, kTexel0, kEnvironment, kZero, kZero, kZero, kTexel0,
                                         kPrimitive, kEnvironment, kTexel0, kEnvironment, kZero, kZero, kZero, kTexel0};
        if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
            Render_BuildCombine(slot, tinted);
        Put(kSetPrimColor, Game::Rgba(255, 255, 255, 255));
        Put(kSetEnvColor, Game::Rgba(15, 23, 113, 255));
    } else {
        const std::uint8_t plain[16] = {kColorZero, kColorZero, kMultiplyZero, kTexel0, kZero, kZero, kZero, kTexel0,
                                        kColorZero, kColorZero, kMultiplyZero, kTexel0, kZero, kZero, kZero, kTexel0};
        if (DisplayCommand* slot = Gfx_TakeSlot(&gDlCursor))
            Render_BuildCombine(slot, plain);
    }
    Game::PutMatrix(Game::kLoadProjection, projection);
    Game::PutMatrix(Game::kLoadModelview, modelview);
    Image_LoadTexture(image);
    auto* quad = static_cast<GfxVertex*>(Gfx_AllocDynamic(sizeof gGiftData.hand));
    if (quad == nullptr) {
        return;
    }
    std::copy(std::begin(gGiftData.hand), std::end(gGiftData.hand), quad);
    Put(kVertices, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(quad), 4)));
    Put(kTriangles, 0x00000406u);
}

void SurpriseGift_Draw(int32_t mode) {
    GiftState& s = *gGift;
    if (s.opening == 0) {
        SurpriseGift_Animate();
    }
    // Ticks before the light is worked out, so that picture, tint and hands show the same second.
    SurpriseGift_TickClock(mode);
    Screen_BeginFrame();

    const float night = NightShare(s);
    const void* day = Handle_Get(s.dayPicture);
    const void* dark = Handle_Get(s.nightPicture);
    if (IsChangeOver(s)) {
        const float f = ChangeOverFraction(s);
        if (s.hour == 3) {
            SurpriseGift_DrawPictureBlend(dark, day, f, 0, 0, 640, 480);
        } else {
            SurpriseGift_DrawPictureBlend(day, dark, f, 0, 0, 640, 480);
        }
    } else {
        // Outside a change-over the share is exactly 0 or 1, so this picks one picture and never a
        // blend.
        SurpriseGift_DrawPicture(night > 0.5f ? dark : day, 0, 0, 640, 480);
    }
    Put(Game::kPipeSync, 0);
    PutColor(kSetEnvColor, Mix(kWhite, Rgb{240, 240, 255}, night));
    DrawImage(451, 45, 451, 0);

    PutColor(kSetPrimColor, Mix(kWhite, Rgb{220, 240, 255}, night));
    PutColor(kSetEnvColor, Mix(Rgb{0, 0, 0}, Rgb{0, 0, 20}, night));
    DrawCharacter(s);

    const bool windows = mode == 1 || mode == 2;
    if (windows) {
        // Inset so the background stays under the border. While a window is still small the size
        // goes negative, and the callee then draws nothing.
        SurpriseGift_DrawGradientWindow(s.upper.x + 10, s.upper.y + 10, s.upper.w - 20, s.upper.h - 20,
                                        gGiftData.windowTop, gGiftData.windowBottom);
        SurpriseGift_DrawGradientWindow(s.lower.x + 12, s.lower.y + 12, s.lower.w - 24, s.lower.h - 24,
                                        gGiftData.windowTop, gGiftData.windowBottom);
    }
    const float h = s.hour;
    const float m = s.minute;
    const float sec = s.second;
    // Angles are negative because y points up, which makes the hands turn clockwise: 9:30 gives
    // 9.5 * -30, or -285 degrees.
    SurpriseGift_DrawHand(0, (m / 60.0f + h) * -360.0f / 12.0f);
    SurpriseGift_DrawHand(1, (m + sec / 60.0f) * -360.0f / 60.0f);
    SurpriseGift_DrawHand(2, sec * -360.0f / 60.0f);
    // Back to the flat 2D drawing after the windows' and hands' projections.
    Gfx_CallList(g2dSetupList);
    // Drawn after the hands, so it covers the point they turn on.
    DrawImage(515, 92, 449, 0);
    if (windows) {
        if (s.upper.w > 0 && s.upper.h > 0) {
            Image_DrawFrame(s.upper.x, s.upper.y, s.upper.w, s.upper.h, Image_Get(452, 0));
        }
        SurpriseGift_DrawWindowFrame(s.lower.x, s.lower.y, s.lower.w, s.lower.h);
    }

    // Keeps a larger value from reading past entry 6 of the day tables.
    const std::int32_t weekday = std::min<std::int32_t>(s.weekday, 6);
    const std::uint8_t* prim = gGiftData.dayPrim[weekday];
    const std::uint8_t* env = gGiftData.dayEnv[weekday];
    Put(Game::kPipeSync, 0);
    Put(kSetPrimColor, Game::Rgba(prim[0], prim[1], prim[2], 255));
    Put(kSetEnvColor, Game::Rgba(env[0], env[1], env[2], 255));
    DrawImage(478, 155, 453, gGiftData.dayPlates[weekday]);

    if (s.opening == 0) {
        LabLib_DrawGameIcon(gLabCartridgeCard.gameId, 60, 49, 0, 0);
        if (s.typewriter.complete != 0 && gGiftScene != 58) {
            DrawImage(499, 400, 53, gGiftData.prompts[s.promptFrame & 7]);
            // Mode 2 freezes the prompt on its current frame; otherwise it cycles through 0 to 7.
            if (mode != 2) {
                s.promptFrame = static_cast<std::uint8_t>((s.promptFrame + 1) & 7);
            }
        }
        DrawTexts(s);
    }
    // Comes last so that the box lies over everything else.
    if (s.messageBoxMode != GIFT_MESSAGE_BOX_HIDDEN) {
        LabLib_DrawMessageBox();
    }
    Screen_EndFrame();
}

} // extern "C"
