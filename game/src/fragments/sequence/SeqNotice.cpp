// The progress tier notice: the presented tier goes into the save first, then two framed windows
// slide in, flash their colours, show the tier and slide out again on A.

#include "game/fragments/sequence/SeqIntro.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstring>

extern "C" {

// Plays the notice as a state machine: SeqNotice_Run loads and saves, then alternates
// SeqNotice_Step and SeqNotice_Draw until running is 0. States 0 to 5 wait, slide the windows in,
// flash, wait for A, slide out and wait again, with one counter shared by the waits, so a state
// that counts needs it reset on entry. The draw only reads the notice.
SeqNoticeTier gSeqNoticeTiers[SEQ_NOTICE_TIERS];
uint8_t gSeqNoticeFlashB[3];
uint8_t gSeqNoticeFlashA[3];
SeqNotice gSeqNotice;
const void* gSeqNoticePicture;

} // extern "C"

namespace {

constexpr std::int32_t kImageGroups[] = {82, 81, 298, 299, 56, 51, 294, 296, 295, 303};
constexpr std::int32_t kMessageGroup = 28;
constexpr std::int32_t kFont = 8;
constexpr std::int32_t kColourStep = 50;
constexpr std::uint32_t kBodyRenderMode = 0x0F0A4000u;

InlineImageSlot gSlots[4];

// A level outside the table uses row 0, so callers need no check of their own; the level kept in
// the windows stays as given.
const SeqNoticeTier& Tier(std::int32_t level) {
    return gSeqNoticeTiers[level >= 0 && level < SEQ_NOTICE_TIERS ? level : 0];
}

void Draw(std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t index) {
    if (const ImageRecord* image = Image_Get(group, index)) Image_Draw(x, y, image, 0, 0);
}

// A null source leaves the colour unchanged, which after the memset in SetUp is black, the same
// colour StepChannels takes for a null target.
void CopyColour(std::uint8_t out[3], const std::uint8_t* in) {
    if (in != nullptr) std::memcpy(out, in, 3);
}

// Moves the three channels toward the target; true when all have arrived.
bool StepChannels(std::uint8_t c[3], const std::uint8_t* target) {
    static constexpr std::uint8_t kNone[3] = {};
    if (target == nullptr) target = kNone;
    bool arrived = true;
    for (std::int32_t i = 0; i < 3; ++i) {
        // The move comes before the test of arrived, so a channel that is still on its way does
        // not hold up the others. At 50 a step, 0 to 255 takes six steps: five of 50 and a last
        // one of 5.
        c[i] = static_cast<std::uint8_t>(Math_StepInt(c[i], target[i], kColourStep, kColourStep));
        arrived = arrived && c[i] == target[i];
    }
    return arrived;
}

// The colour state counts down: 2 runs to the shared flash colours, 1 back to the tier's own, 0
// rests. Both colours move before the test, so one that arrives early waits for the other.
void StepColour(NoticeWindow* w) {
    const SeqNoticeTier& t = Tier(w->level);
    if (w->colourState == 2) {
        const bool b = StepChannels(w->b, gSeqNoticeFlashB);
        const bool a = StepChannels(w->a, gSeqNoticeFlashA);
        if (a && b) w->colourState = 1;
    } else if (w->colourState == 1) {
        const bool a = StepChannels(w->a, t.colourA);
        const bool b = StepChannels(w->b, t.colourB);
        if (a && b) w->colourState = 0;
    }
}

// One of the four-column frames of an image: column 0 the top-left corner, 1 the top edge and
// top-right corner, 2 the left edge and bottom-left corner, 3 the rest.
void DrawFrame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const ImageRecord* image) {
    if (image == nullptr || Image_LoadTexture(image) == 0) return;
    // A 32 by 8 image gives columns of 8 texels; column 3 starts at texel 24 and, with 5 fraction
    // bits, at coordinate 768. A step of 1024 is one texel per pixel, and 0 repeats a single texel
    // to stretch an edge. The frame has to be at least 2 * q wide and 2 * k high.
    const std::int32_t q = Image_GetWidth(image) / 4, k = Image_GetHeight(image);
    const auto col = [q](std::int32_t c) { return (c * q) << 5; };
    Gfx_DrawTexRect(x, y, q, k, col(0), 0, 1024, 1024, 0);
    Gfx_DrawTexRect(x + q, y, w - 2 * q, k, col(1), 0, 0, 1024, 0);
    Gfx_DrawTexRect(x + w - q, y, q, k, col(1), 0, 1024, 1024, 0);
    Gfx_DrawTexRect(x, y + k, q, h - 2 * k, col(2), 0, 1024, 0, 0);
    Gfx_DrawTexRect(x, y + h - k, q, k, col(2), 0, 1024, 1024, 0);
    Gfx_DrawTexRect(x + q, y + h - k, w - 2 * q, k, col(3), 0, 0, 1024, 0);
    Gfx_DrawTexRect(x + w - q, y + h - k, q, k, col(3), 0, 1024, 1024, 0);
    Gfx_DrawTexRect(x + w - q, y + k, q, h - 2 * k, col(3), 0, 1024, 0, 0);
}

void DrawWindow(const NoticeWindow& win, std::int32_t w, std::int32_t h) {
    const std::int32_t x = win.x, y = win.y;
    const ImageRecord* body = Image_Get(82, 1);
    if (w > 10 && h > 10 && body != nullptr && Image_GetWidth(body) > 0) {
        Gfx_CallList(g2dSetupList + 1);
        Game::Put(Game::kRenderMode, kBodyRenderMode);
        SeqGfx_SetPrimColour(win.a[0], win.a[1], win.a[2], 255);
        SeqGfx_SetEnvColour(win.b[0], win.b[1], win.b[2], 255);
        // Fits one image width across the inside: 256 pixels and an image 64 wide give 4 repeats
        // and a step of 256, which covers 64 texels. The test for w above 10 keeps repeats from
        // being zero. Down the window the step stays at one texel per pixel.
        const double repeats = static_cast<double>(w - 10) / Image_GetWidth(body);
        const double step = 1024.0 / repeats;
        const auto dsdx = static_cast<std::int32_t>(step + (step < 0 ? -0.5 : 0.5));
        if (Image_LoadTexture(body) != 0) Gfx_DrawTexRect(x + 5, y + 5, w - 10, h - 10, 0, 0, dsdx, 1024, 0);
    }
    DrawFrame(x, y, w, h, Image_Get(81, 1));
}

void SetUp(SeqNotice* n, std::int16_t level) {
    std::memset(n, 0, sizeof *n);
    const SeqNoticeTier& t = Tier(level);
    // Window 0 starts below its resting height of 155 and window 1 above its own of 87; state 1 of
    // SeqNotice_Step brings them in.
    n->windows[0].x = 115;
    n->windows[0].y = 560;
    n->windows[1].x = 115;
    n->windows[1].y = -280;
    for (NoticeWindow& w : n->windows) {
        w.level = level;
        CopyColour(w.a, t.colourA);
        CopyColour(w.b, t.colourB);
    }
    Text_ClearInlineImages(gSlots, 4);
    Text_SetInlineImages(gSlots, 4);
    // Saved before anything is shown, so that the hub presents this tier once.
    Save_EnsureBankLoaded(3);
    // The counters are read as a block, changed in one byte and set again, so the others keep
    // their values. Level 0 stores 1. The change has to come before the seal and the write for
    // them to take it in.
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE];
    Save_GetProgressCounters(counters);
    counters[0] = static_cast<std::uint8_t>(level + 1);
    Save_SetProgressCounters(counters);
    Save_SealRecord(20, 0);
    Save_WriteAllBanks();
}

} // namespace

extern "C" void SeqNotice_Step(SeqNotice* n) {
    NoticeWindow& w1 = n->windows[0];
    NoticeWindow& w2 = n->windows[1];
    switch (n->state) {
    case 0:
        // The old value is compared, so the test passes on the 16th call.
        if (n->counter++ == 15) {
            Sound_PlayCue(169);
            Sound_PlayCue(169);
            Sound_PlayMusic(79);
            n->state = 1;
        }
        break;
    case 1:
        w1.y = static_cast<std::int16_t>(Math_StepInt(w1.y, 155, 50, 50));
        w2.y = static_cast<std::int16_t>(Math_StepInt(w2.y, 87, 50, 50));
        // From 560 to 155 takes nine moves of 50 and from -280 to 87 eight, so window 1 waits one
        // step for window 0.
        if (w1.y == 155 && w2.y == 87) {
            n->state = 2;
            w1.colourState = w2.colourState = 2;
            StepColour(&w1);
            StepColour(&w2);
            Sound_PlayCue(102);
            n->counter = 0;
        }
        break;
    case 2:
        StepColour(&w1);
        StepColour(&w2);
        if (n->counter <= 100) {
            // The music starts on the 85th call and the state can end on the 86th at the earliest,
            // so it has started before state 3. The limit above keeps the counter from running on
            // past 101.
            if (n->counter++ == 84) Sound_PlayMusic(37);
        }
        if (w1.colourState == 0 && w2.colourState == 0 && n->counter >= 86) {
            n->state = 3;
            n->counter = 0;
        }
        break;
    case 3:
        // A is not looked at for the first 60 calls, so the tier stays up at least that long.
        if (n->counter <= 59) {
            ++n->counter;
        } else if ((gPadStates[0].pressed & PAD_BUTTON_A) != 0) {
            Sound_PlayCue(167);
            Sound_PlayCue(168);
            n->state = 4;
        }
        break;
    case 4:
        w1.x = static_cast<std::int16_t>(Math_StepInt(w1.x, 650, 70, 70));
        w2.x = static_cast<std::int16_t>(Math_StepInt(w2.x, -420, 70, 70));
        // Makes the draw change to the tier's leaving picture from the first step of the slide.
        n->leaving = 1;
        if (w1.x == 650 && w2.x == -420) {
            n->state = 5;
            n->counter = 0;
        }
        break;
    case 5:
        if (n->counter++ == 12) n->running = 0;
        break;
    default: break;
    }
}

extern "C" void SeqNotice_Draw(const SeqNotice* n) {
    const NoticeWindow& w1 = n->windows[0];
    const NoticeWindow& w2 = n->windows[1];
    const SeqNoticeTier& t = Tier(w1.level);
    Screen_BeginFrame();
    Gfx_DrawFullScreenImage(gSeqNoticePicture);
    Gfx_CallList(g2dSetupList);
    Draw(401, 273, 303, 0);
    if (n->leaving != 0) {
        Draw(317, 239, t.leaving[0], t.leaving[1]);
    } else if (w1.level == 1) {
        Draw(317, 239, t.inPlace[0], t.inPlace[1]);
    }
    // Window 1 is drawn first, so window 0 covers it where they overlap; the fills, the picture
    // and the inner frames then go on top of window 0.
    DrawWindow(w2, t.window2[0], t.window2[1]);
    DrawWindow(w1, t.window1[0], t.window1[1]);
    const std::int32_t x1 = w1.x, y1 = w1.y, x2 = w2.x, y2 = w2.y;
    Window_DrawFilled(x1 + t.frameA[2], y1 + t.frameA[3], t.frameA[0], t.frameA[1], 0);
    Draw(x1 + 32, y1 + 38, t.picture[0], t.picture[1]);
    DrawFrame(x1 + t.frameA[2], y1 + t.frameA[3], t.frameA[0], t.frameA[1], Image_Get(81, 0));
    Window_DrawFilled(x1 + t.frameB[2], y1 + t.frameB[3], t.frameB[0], t.frameB[1], 0);
    DrawFrame(x1 + t.frameB[2], y1 + t.frameB[3], t.frameB[0], t.frameB[1], Image_Get(81, 0));

    Text_Begin();
    Text_SetInlineImage(0, Image_Get(56, 5), nullptr, 0);
    Text_SetInlineImage(1, Image_Get(56, 1), nullptr, 0);
    Text_SetInlineImage(2, Image_Get(56, 7), nullptr, 0);
    Text_SetInlineImage(3, Image_Get(51, 5), nullptr, 0);
    Text_SetFont(kFont, 0);
    Text_SetColor(255, 255, 255, 255);
    const struct {
        std::int32_t x, y, message;
    } kTexts[3] = {{x2 + 206, y2 + 12, t.messages[0]}, {x1 + 278, y1 + 38, t.messages[1]}, {x1 + 276, y1 + 78, t.messages[2]}};
    for (const auto& text : kTexts) {
        if (const char* m = Message_Get(kMessageGroup, text.message)) Text_PrintAligned(text.x, text.y, 1, "%s", m);
    }
    Text_End();
    Screen_EndFrame();
}

extern "C" {

int32_t SeqNotice_Run(int16_t level) {
    GameScreen* screen = Seq_Begin(SEQ_MODE_NOTICE);
    if (screen == nullptr)
        return 0;
    Text_Init(Seq_ModeSetup(SEQ_MODE_NOTICE)->fonts, 0);
    Assets_Init(Seq_ModeSetup(SEQ_MODE_NOTICE)->assetFlags);
    gSeqNoticePicture = Assets_GetEntry8(2);
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Message_LoadGroup(kMessageGroup);
    Seq_LoadSharedSegment();
    SeqNotice* n = &gSeqNotice;
    SetUp(n, level);
    Screen_Activate(screen);
    Screen_StartFadeIn(12);
    // Drawn without stepping, so the windows keep their starting places through the fade and state
    // 0 begins to count only afterwards.
    for (std::int32_t i = 0; i < 12; ++i) SeqNotice_Draw(n);
    n->running = 1;
    while (n->running != 0) {
        Pad_Update();
        SeqNotice_Step(n);
        SeqNotice_Draw(n);
    }
    Screen_StartFadeOut(16);
    for (std::int32_t i = 0; i < 16; ++i) SeqNotice_Draw(n);
    Seq_End(SEQ_MODE_NOTICE);
    gSeqNoticePicture = nullptr;
    return 0;
}

} // extern "C"
