// The special battle's introduction: the character and the message window slide in, the message
// types itself out, R visits the rules viewer and A goes on to the team entry.

#include "game/fragments/sequence/SeqIntro.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/BattleRules.h"
#include "game/core/Fragments.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cstdio>
#include <cstring>

extern "C" {

uint8_t gSeqIntroShade[2][3];
SeqIntro gSeqIntro;
// Set in SeqIntro_Run once the assets are initialised and cleared after Seq_End; SeqIntro_Draw may
// only run in between.
const void* gSeqIntroPicture;

} // extern "C"

namespace {

constexpr std::int32_t kFigureGroup = 454, kWindowGroup = 336, kArrowGroup = 53, kIconGroup = 50;
constexpr std::int32_t kMessageGroup = 48;
constexpr std::int32_t kRuleSet = 11;
constexpr std::uint32_t kModeCode = 0x600;
constexpr std::int32_t kWindowW = 451, kWindowH = 112;
constexpr std::int32_t kTextFont = 16, kLabelFont = 4;
constexpr std::int32_t kOpeningFrames = 14, kClosingFrames = 16;
constexpr std::int32_t kLoopTag = GAME_TAG('l', 'o', 'o', 'p');

const ImageRecord* Img(std::int32_t group, std::int32_t index) {
    return Image_Get(group, index);
}

void Draw(std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t index) {
    if (const ImageRecord* image = Img(group, index)) Image_Draw(x, y, image, 0, 0);
}

// The image as texture, 1:1 from its top-left corner, over the rectangle.
void DrawTextured(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const ImageRecord* image) {
    // Without a loaded texture the rectangle is skipped, as it would otherwise be drawn with
    // whatever texture was loaded before.
    if (image == nullptr || Image_LoadTexture(image) == 0) return;
    Gfx_DrawTexRect(x, y, w, h, 0, 0, 1024, 1024, 0);
}

// Packs red into the top byte and leaves the lowest at zero: 0x10, 0x20, 0x30 gives 0x10203000.
std::uint32_t Colour(const std::uint8_t rgb[3]) {
    return static_cast<std::uint32_t>(rgb[0]) << 24 | static_cast<std::uint32_t>(rgb[1]) << 16 |
           static_cast<std::uint32_t>(rgb[2]) << 8;
}

// Phase 0 lasts 30 calls, then phases 1 to 5 take one call each, a cycle of 35. Only phases 1 to 4
// draw eyelid images.
void Blink(SeqIntro* s) {
    ++s->blinkTimer;
    if (s->blinkPhase == 0) {
        if (s->blinkTimer % 30 == 0) {
            s->blinkPhase = 1;
            s->blinkTimer = 0;
        }
    } else {
        s->blinkPhase = static_cast<std::uint16_t>(s->blinkPhase == 5 ? 0 : s->blinkPhase + 1);
        s->blinkTimer = 0;
    }
}

// Adds up to two characters per call, but a newline in first place goes alone. "AB\nC" takes three
// calls: A and B with the cue, the newline, then C without a cue as nothing follows it. That last
// call also moves to state 4, and an empty message gets there at once.
void Type(SeqIntro* s) {
    std::int32_t n = s->typed;
    const auto at = [&](std::int32_t i) { return s->source[i]; };
    if (at(n) != '\0') {
        const char c = at(n);
        s->shown[n] = c;
        ++n;
        if (c != '\n' && at(n) != '\0') {
            Sound_PlayCue(295);
            s->shown[n] = at(n);
            ++n;
        }
        s->typed = static_cast<std::int16_t>(n);
        if (at(n) != '\0') return;
    }
    s->state = 4;
    s->mouth = 3;
}

void SetUp(SeqIntro* s) {
    // The zeroing also starts the state machine at 0 and keeps shown terminated while Type appends
    // to it, since Type never writes a terminator.
    std::memset(s, 0, sizeof *s);
    s->figureX = 680;
    s->figureY = 54;
    s->windowX = -470;
    s->windowY = 287;
    s->mouth = 3;
    SeqIntro_SetText(s, Message_Get(kMessageGroup, 0));
}

// Draws without stepping or reading the pads, so the scene stands still while a fade runs.
void Frames(SeqIntro* s, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) SeqIntro_Draw(s);
}

} // namespace

extern "C" {

void SeqIntro_SetText(SeqIntro* s, const char* text) {
    // The message is the format itself; a longer one than the buffer is cut rather than overrun.
    std::snprintf(s->source, sizeof s->source, "%s", text != nullptr ? text : "");
}

// Runs once per frame: wait, slide in, wait, type, then wait for A. The post-increment tests
// against 20 fire on the 21st call, and state 1 clears the counter so that the second wait is just
// as long.
void SeqIntro_Step(SeqIntro* s) {
    switch (s->state) {
    case 0:
        if (s->counter++ == 20) {
            Sound_PlayCue(166);
            Sound_PlayCue(165);
            s->state = 1;
        }
        break;
    case 1:
        s->figureX = static_cast<std::int16_t>(Math_StepInt(s->figureX, 184, 80, 80));
        s->windowX = static_cast<std::int16_t>(Math_StepInt(s->windowX, 82, 80, 80));
        s->counter = 0;
        if (s->figureX == 184 && s->windowX == 82) s->state = 2;
        break;
    case 2:
        Blink(s);
        if (s->counter++ == 20) s->state = 3;
        break;
    case 3: {
        s->counter = 0;
        s->mouth = static_cast<std::uint16_t>(s->mouth >= 5 ? 0 : s->mouth + 1);
        Blink(s);
        // Primed on every typing frame because state 4 decrements before testing for zero; from 2,
        // the arrow changes every second frame.
        s->arrowTimer = 2;
        s->arrowPhase = 0;
        // Has to come after the mouth has advanced: on the last characters Type sets mouth to 3,
        // which shows no mouth image, and the cycle must not overwrite that.
        Type(s);
        break;
    }
    case 4:
        Blink(s);
        if (--s->arrowTimer == 0) {
            s->arrowTimer = 2;
            s->arrowPhase = static_cast<std::uint8_t>((s->arrowPhase + 1) & 3);
        }
        if ((gPadStates[0].pressed & PAD_BUTTON_A) != 0) {
            s->running = 0;
            // Set before this frame is drawn, so the last frame and the closing fade show the
            // whole picture.
            s->fullPicture = 1;
            Sound_PlayCue(140);
        }
        break;
    default: break;
    }
}

void SeqIntro_Draw(const SeqIntro* s) {
    Screen_BeginFrame();
    if (s->fullPicture != 0) {
        Gfx_DrawFullScreenImage(gSeqIntroPicture);
    } else {
        // Only these two regions are repainted; the rest of the picture has to be on screen
        // already from earlier full frames.
        SeqGfx_DrawPictureRegion(gSeqIntroPicture, 300, 50, 340, 430);
        SeqGfx_DrawPictureRegion(gSeqIntroPicture, 0, 240, 280, 208);
    }
    Gfx_CallList(g2dSetupList);
    const std::int32_t fx = s->figureX, fy = s->figureY;
    Draw(fx, fy, kFigureGroup, 0);
    if (s->blinkPhase >= 1 && s->blinkPhase <= 4) {
        static constexpr std::int32_t kUpper[4] = {3, 4, 4, 3}, kLower[4] = {1, 2, 2, 1};
        Draw(fx + 108, fy + 89, kFigureGroup, kUpper[s->blinkPhase - 1]);
        Draw(fx + 143, fy + 95, kFigureGroup, kLower[s->blinkPhase - 1]);
    }
    // Zero means no overlay, leaving the mouth of the figure image itself visible; index 0 is that
    // figure, so it is never needed as a mouth.
    static constexpr std::int32_t kMouths[6] = {6, 5, 0, 0, 5, 6};
    if (s->mouth < 6 && kMouths[s->mouth] != 0) Draw(fx + 130, fy + 122, kFigureGroup, kMouths[s->mouth]);

    const std::int32_t wx = s->windowX, wy = s->windowY;
    // Drawn before the window pieces so that it lies beneath them, shifted by 12 pixels each way.
    SeqGfx_DrawShadedQuad(wx + 12, wy + 12, kWindowW, kWindowH, Colour(gSeqIntroShade[0]), Colour(gSeqIntroShade[1]), 200);
    DrawTextured(wx, wy, kWindowW, kWindowH, Img(kWindowGroup, 1));
    DrawTextured(wx, wy + kWindowH, kWindowW, 24, Img(kWindowGroup, 0));
    DrawTextured(wx + kWindowW, wy, 24, kWindowH, Img(kWindowGroup, 3));
    Draw(wx + kWindowW, wy + kWindowH, kWindowGroup, 2);

    Text_Begin();
    if (const char* full = Message_Get(kMessageGroup, 0)) {
        // Measures the whole message, not the typed part, so the left edge stays put while text
        // appears: a width of 300 always starts at x = 162.
        const std::int32_t w = Text_MeasureF(kTextFont, 0, full);
        Text_SetFont(kTextFont, 0);
        Text_SetColor(255, 255, 255, 255);
        Text_SetLineHeight(32);
        Text_Print(312 - w / 2, 311, "%s", s->shown);
    }
    if (const char* label = Message_Get(kMessageGroup, 1)) {
        Text_SetFont(kLabelFont, 0);
        const std::int32_t w2 = Text_Measure(kLabelFont, 0, label);
        // Right-aligned to wx + 440, with the icon 30 pixels further left. At rest wx is 82, so a
        // label 100 wide starts at 422 and its icon at 392; both slide with the window.
        Text_Print(wx - w2 + 440, wy + 137, "%s", label);
        Draw(wx - w2 + 410, wy + 133, kIconGroup, 1);
    }
    Text_End();
    if (s->state == 4) {
        static constexpr std::int32_t kArrow[4] = {0, 1, 2, 1};
        Draw(491, 374, kArrowGroup, kArrow[s->arrowPhase & 3]);
    }
    Screen_EndFrame();
}

int32_t SeqIntro_Run(void) {
    BattleRules* rules = BattleRules_Get(kRuleSet);
    GameScreen* screen = Seq_Begin(SEQ_MODE_INTRO);
    if (screen == nullptr)
        return 0;
    Text_Init(Seq_ModeSetup(SEQ_MODE_INTRO)->fonts, 0);
    Assets_Init(Seq_ModeSetup(SEQ_MODE_INTRO)->assetFlags);
    gSeqIntroPicture = Assets_GetEntry8(25);
    for (const std::int32_t group : {kFigureGroup, kWindowGroup, kArrowGroup, kIconGroup}) Image_LoadGroup(group);
    // Must precede SetUp, which copies message 0 into the typing buffer.
    Message_LoadGroup(kMessageGroup);
    SeqIntro* s = &gSeqIntro;
    SetUp(s);
    Seq_LoadSharedSegment();
    Screen_Activate(screen);

    s->running = 1;
    s->fullPicture = 1;
    Screen_StartFadeIn(12);
    // Fourteen full frames outlast the 12-frame fade and lay down the whole picture before partial
    // repainting begins.
    Frames(s, kOpeningFrames);
    Sound_PlayMusic(63);
    s->fullPicture = 0;

    bool visit = false, visited = false;
    std::int32_t fullFrames = 0;
    // A visit asked for in the frame that also confirmed still runs, and one more frame follows it.
    while (s->running == 1 || visit || visited) {
        // Pushed and popped within one pass, around both branches, so the tags stay balanced
        // whether the pass draws a frame or visits the viewer.
        Heap_PushTag(kLoopTag);
        if (visit) {
            Fragment_RunNamed("fragment83", kModeCode, rules);
            s->fullPicture = 1;
            // The viewer replaces the screen, so the next two drawn frames repaint the whole
            // picture before the flag drops.
            fullFrames = 2;
            visit = false;
            visited = true;
        } else {
            visited = false;
            Pad_Update();
            SeqIntro_Step(s);
            SeqIntro_Draw(s);
            // Once A has cleared running, the flag must stay up, since the closing frames need the
            // whole picture.
            if (fullFrames > 0 && --fullFrames == 0 && s->running == 1) s->fullPicture = 0;
            // Tested after the step, so R counts even in the frame that finishes typing or in
            // which A was pressed.
            if (s->state == 4 && (gPadStates[0].pressed & PAD_BUTTON_R) != 0) {
                Sound_PlayCue(210);
                visit = true;
            }
        }
        Heap_PopTag(kLoopTag);
    }

    Sound_StopMusic(16);
    Screen_StartFadeOut(kClosingFrames);
    Frames(s, kClosingFrames);
    // Comes after the last closing frame, which still draws from the picture, images and messages
    // loaded above.
    Seq_End(SEQ_MODE_INTRO);
    gSeqIntroPicture = nullptr;
    return 0;
}

} // extern "C"
