// The move lesson scene's drawing: the frame, the scrolling background, the message window with its
// text and "next" mark, and the developers' pause menu and camera readout.

#include "LessonShared.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstring>

namespace {

using Game::Put;

constexpr std::int32_t kMessageGroup = 73;
constexpr std::int32_t kBackgroundGroup = 311;
constexpr std::int32_t kTextBytes = 100;
// These four ids get special handling. 11, 14 and 16 have names filled in before they are shown,
// and 16 and 17 carry the "next" mark.
constexpr std::int32_t kMessageLearnt = 11;
constexpr std::int32_t kMessageForgotName = 14;
constexpr std::int32_t kMessageNewMove = 16;
constexpr std::int32_t kMessagePrompt = 17;

// First words of display list commands; the second word given to Put carries the colour.
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
// The W0 and W1 constants are two halves of one command, so a pair must be sent together and
// changed together.
constexpr std::uint64_t kTexelTimesPrimW0 = 0xFC119623u;
constexpr std::uint64_t kTexelTimesPrimW1 = 0xFF2FFFFFu;
constexpr std::uint64_t kTexelTimesEnvW0 = 0xFC129A25u;
constexpr std::uint64_t kTexelTimesEnvW1 = 0xFF37FFFFu;

MoveLessonScene& L() {
    return gMoveLesson;
}

// Rounds down: 64 gives 6 and 100 gives 6 too. Anything below 2 gives 0.
std::int32_t Log2(std::int32_t n) {
    std::int32_t k = 0;
    while ((1 << (k + 1)) <= n) {
        ++k;
    }
    return k;
}

// One layer of the background: the picture repeated over the screen, moved by (ds, dt) texels.
void DrawLayer(const ImageRecord* image, std::int32_t ds, std::int32_t dt) {
    const void* pixels = Image_GetPixels(image);
    const std::int32_t w = Image_GetWidth(image);
    const std::int32_t h = Image_GetHeight(image);
    // A picture without pixels or size draws nothing. This also keeps a width or height of 0 away
    // from the texture setup.
    if (pixels == nullptr || w <= 0 || h <= 0) {
        return;
    }
    // The sizes go in as powers of two for the wrapping, so the repeat joins up only for pictures
    // whose width and height are powers of two.
    Gfx_LoadTexture(pixels, Image_GetFormat(image), Image_GetBitSize(image), w, h, 0, 0, TEX_WRAP, TEX_WRAP, Log2(w),
                    Log2(h), 0, 0);
    // Texture coordinates count 32 units to the texel, hence the factor on the shifts. The step of
    // 1024 is one texel per pixel.
    Gfx_DrawTexRect(0, 0, 320, 240, ds * 32, dt * 32, 1024, 1024, 0);
}

// The step's text: the forgetting messages name the creature and its old move, the new move's
// message the new one.
void StepText(char (&text)[kTextBytes]) {
    MoveLessonScene& l = L();
    // The text starts empty, so a message that cannot be found prints nothing.
    text[0] = '\0';
    const std::int32_t id = MoveLesson_MessageId(l.s.step);
    if (id == kMessageLearnt || id == kMessageForgotName || id == kMessageNewMove) {
        const char* name = Species_GetName(l.species);
        // The arguments must be set before Message_Expand puts them into the text. A species
        // without a name gives an empty string.
        Message_SetArgString(25, name != nullptr ? name : "");
        if (id == kMessageNewMove) {
            Message_SetArgString(66, Move_GetName(l.newMove));
        } else {
            Message_SetArgString(65, Move_GetName(l.oldMove));
        }
        Message_Expand(text, kTextBytes, kMessageGroup, id);
    } else if (const char* plain = Message_Get(kMessageGroup, id)) {
        // strncpy adds no ending zero when the message fills the buffer, so the last byte is set
        // by hand. Longer messages are cut to 99 bytes.
        std::strncpy(text, plain, kTextBytes - 1);
        text[kTextBytes - 1] = '\0';
    }
}

} // namespace

extern "C" {

// Draws from back to front: background, scene, message window, developers' texts and the save box
// on top. Everything has to stay between Screen_BeginFrame and Screen_EndFrame.
void MoveLesson_Draw(void) {
    MoveLessonScene& l = L();
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 1);
    if (l.s.backgroundShown != 0) {
        MoveLesson_DrawBackground();
    }
    // The effect clock stands still during a pause, while the scene is still drawn.
    if (l.s.paused == 0) {
        Gfx_TickEffectClock();
    }
    if (l.root != nullptr) {
        Obj_DrawTree(l.root);
    }
    MoveLesson_DrawMessage();
    if (l.standalone != 0 && (PadStatePtrs[0]->held & PAD_BUTTON_Z) != 0) {
        MoveLesson_DrawCameraReadout();
    }
    if (l.s.paused != 0) {
        MoveLesson_DrawPauseMenu();
    }
    CartlinkSaveBox_Draw(&l.box);
    Screen_EndFrame();
}

void MoveLesson_DrawMessage(void) {
    MoveLessonScene& l = L();
    LessonWindow& w = l.window;
    // StepWindow moves the window's opening or closing on by one frame and returns false when
    // there is nothing to draw. The frame is drawn at every size, but the text waits for the full
    // size so that it cannot stick out of a growing box.
    if (!Lesson::StepWindow(w, 12, 10, false)) {
        return;
    }
    MoveLesson_DrawWindow();
    if (!Lesson::FullSize(w)) {
        return;
    }
    char text[kTextBytes];
    StepText(text);
    Text_Begin();
    Text_SetFont(2, 1);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(255, 255, 255, 200);
    Text_SetLineHeight(14);
    // The message goes in as an argument and not as the format, so a percent sign in it prints as
    // it is.
    Text_PrintAligned(w.left + 14, w.top + 14, 0, "%s", text);
    if (l.standalone != 0) {
        Text_PrintAligned(w.centreX, w.top - 6, 1, "(%d)", l.species);
    }
    Text_End();
}

void MoveLesson_DrawWindow(void) {
    const LessonWindow& w = L().window;
    const std::int32_t width = Lesson::BoxWidth(w);
    const std::int32_t height = Lesson::BoxHeight(w);
    // The box fades in with its width: 48 gives 127, and anything over 96 gives 255. A negative
    // width gives 0, so the byte cannot wrap.
    const auto alpha = static_cast<std::uint8_t>(width > 96 ? 255 : width < 0 ? 0 : width * 255 / 96);
    // The fill is inset by 5 on each side so that the frame, drawn last, covers its edge.
    Lesson::FillBox(w.left + 5, w.top + 5, width - 10, height - 10, 0, 0, 60, alpha);
    MoveLesson_DrawNextMark();
    Lesson::DrawFrame(w.left, w.top, width, height, alpha);
}

// Steps the mark's animation and fade on every drawn window, and draws it only for messages 16 and
// 17 in a full-size window.
void MoveLesson_DrawNextMark(void) {
    MoveLessonScene& l = L();
    MoveLessonState& s = l.s;
    l.markCounter = l.markCounter >= 29 ? 0 : l.markCounter + 1;
    // State -1 takes 100 off the alpha per frame, 1 adds 10 and 2 adds 20. From 255, state -1
    // gives 155, 55, then below 0, which switches to state 1. 26 frames later the sum passes 254
    // and state 2 holds it at 255.
    const std::int32_t step = s.promptState < 0 ? s.promptState * 100 : s.promptState * 10;
    const std::int32_t sum = l.markAlpha + step;
    if (sum < 0) {
        s.promptState = 1;
    } else if (sum > 254) {
        s.promptState = 2;
    }
    l.markAlpha = sum < 0 ? 0 : sum > 255 ? 255 : sum;
    const std::int32_t id = MoveLesson_MessageId(s.step);
    const LessonWindow& w = l.window;
    if ((id == kMessageNewMove || id == kMessagePrompt) && Lesson::FullSize(w) && s.promptState != 0) {
        Lesson::DrawMark(w.left + Lesson::BoxWidth(w) - 27,
                         w.top + static_cast<std::int32_t>(static_cast<float>(w.height) * w.scale) - 30,
                         l.markCounter, static_cast<std::uint8_t>(l.markAlpha));
    }
}

void MoveLesson_DrawBackground(void) {
    MoveLessonScene& l = L();
    // The counter moves on with each drawn background. The two layers drift apart sideways and
    // together vertically: at count 8 the first is shifted by (4, -2) texels and the second by
    // (-4, -2).
    const std::int32_t c = ++l.backgroundFrame;
    Put(Game::kPipeSync, 0);
    Put(Game::kCycleType, 0);
    Put(Game::kRenderMode, kTranslucent);
    Put(kTexelTimesPrimW0, kTexelTimesPrimW1);
    Put(kPrimColour, Game::Rgba(255, 55, 150, 255));
    DrawLayer(Image_Get(kBackgroundGroup, 1), c / 2, -c / 4);
    // The sync lets the first layer finish before the colour settings change; without it the new
    // settings could reach pixels still being drawn.
    Put(Game::kPipeSync, 0);
    Put(kTexelTimesEnvW0, kTexelTimesEnvW1);
    Put(kEnvColour, Game::Rgba(100, 255, 0, 150));
    DrawLayer(Image_Get(kBackgroundGroup, 0), -c / 2, -c / 4);
}

} // extern "C"
