// Demo control (the time limit, the buttons that end demo play, the fade-out and the ticker) and the
// library's stopwatch.

#include "game/fragments/minigame_library/MgDemo.h"

#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Counts a demo's updates until its limit or a held exit button starts a fade, then reports 1
// while that fade covers the screen. The demo's state lives in the caller's MgDemoControl: Init
// loads what Draw needs, Start sets the limit and Update advances the count. The stopwatch is the
// single gMgTimer, advanced by ticks and turned into minutes, seconds and hundredths at draw time.
// Drawing it also moves its slide onto the screen.
float gMgTimerLimit;
float gMgTimerSecondsScale;
int32_t gMgTimerDigitEntries[MG_TIMER_DIGITS];

MgTimer gMgTimer;
int32_t gMgDemoTickerX = 160;

namespace {

constexpr std::int32_t kDemoImageGroup = 313;
constexpr std::int32_t kDemoMessageGroup = 22;
constexpr std::int32_t kFadeFrames = 20;
constexpr std::int32_t kTickerGap = 60;
constexpr std::int32_t kTickerY = 170;

void StartFadeOut(MgDemoControl* demo) {
    demo->flags |= MG_DEMO_FADING;
    Screen_SetFillColor(1);
    Screen_StartFadeOut(kFadeFrames);
}

void DrawTimerImage(std::int32_t entry, std::int32_t x, std::int32_t y) {
    Image_Draw(x, y, Image_Get(MG_TIMER_IMAGE_GROUP, entry), 0, 0);
}

// One step of the slide toward 0, dropped once it is below half a pixel.
float SlideStep(float offset) {
    // A quarter of what is left goes each call: 320 becomes 240, then 180. Under 2 the step is
    // dropped, so 2.4 becomes 1.8 and rests there.
    const float step = (0.0f - offset) * 0.25f;
    return std::fabs(step) < 0.5f ? offset : offset + step;
}

} // namespace

extern "C" {

// ---- Demo control -------------------------------------------------------------------------------

void MgDemo_Init(MgDemoControl* demo) {
    demo->elapsed = 0;
    demo->flags &= static_cast<std::uint8_t>(~(MG_DEMO_RUNNING | MG_DEMO_FADING));
    Image_LoadGroup(kDemoImageGroup);
    Message_LoadGroup(kDemoMessageGroup);
}

void MgDemo_Start(MgDemoControl* demo, int32_t n) {
    demo->elapsed = 0;
    // With n 30 at 60 frames per second the limit is 900 updates, which is n seconds when updates
    // come at half the frame rate.
    demo->limit = n * Video_GetFramesPerSecond() / 2;
    demo->flags = static_cast<std::uint8_t>((demo->flags | MG_DEMO_RUNNING) & ~MG_DEMO_FADING);
}

int32_t MgDemo_Update(MgDemoControl* demo) {
    if ((demo->flags & MG_DEMO_FADING) != 0) {
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? 1 : 0;
    }
    // The count waits for a clear screen, so a fade-in uses up no demo time and the exit buttons
    // do nothing during it.
    if (Screen_GetFadeState() != SCREEN_FADE_CLEAR || (demo->flags & MG_DEMO_RUNNING) == 0) {
        return 0;
    }
    const std::int32_t next = demo->elapsed + 1;
    // The stored count stops at the limit while next stays unclamped for the test below, so a
    // limit of 0 ends the demo at once.
    demo->elapsed = std::min(next, demo->limit);
    if (next >= demo->limit || (PadStatePtrs[0]->held & MG_DEMO_EXIT_BUTTONS) != 0) {
        StartFadeOut(demo);
    }
    return 0;
}

void MgDemo_Exit(MgDemoControl* demo) {
    if ((demo->flags & MG_DEMO_FADING) == 0) {
        StartFadeOut(demo);
    }
}

void MgDemo_Draw(MgDemoControl* demo) {
    if ((demo->flags & MG_DEMO_RUNNING) == 0) {
        return;
    }
    Gfx_CallList(gMgSpriteModeList);
    Image_Draw(199, 182, Image_Get(kDemoImageGroup, 0), 0, 0);
    Gfx_CallList(gMgRestoreList);
    MgDemo_DrawTicker();
}

void MgDemo_DrawTicker(void) {
    if (Pad_IsPort1Standard() != 0) {
        return;
    }
    const char* text = Message_Get(kDemoMessageGroup, 0);
    if (text == nullptr) {
        return;
    }
    // The message is data of the cartridge: never a format.
    const std::int32_t w = Text_MeasureF(2, 0, "%s", text);
    std::int32_t& x = gMgDemoTickerX;
    // Once the first copy has left the screen, x jumps to where the second copy was, so the loop
    // shows no seam. With w 200, x goes from -200 to 59, one pixel left of the second copy's old
    // 60.
    x = x + (x <= -w ? w + kTickerGap : 0) - 1;
    Text_Begin();
    Text_SetFont(2, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_Print(x, kTickerY, "%s", text);
    Text_Print(x + w + kTickerGap, kTickerY, "%s", text);
    Text_End();
}

// ---- The stopwatch ------------------------------------------------------------------------------

void MgTimer_Init(void) {
    gMgTimer.frames = 0;
    gMgTimer.x = 0.0f;
    Image_LoadGroup(MG_TIMER_IMAGE_GROUP);
}

void MgTimer_Tick(int32_t paused) {
    if (paused != 0 || gMgTimer.running == 0) {
        return;
    }
    gMgTimer.frames += 1;
    // A tick is coarser than a hundredth of a second, so a random part of one tick, below 100,
    // keeps the last digits moving.
    gMgTimer.hundredths = static_cast<std::int32_t>(Random_Next() % 100);
}

void MgTimer_Start(void) {
    gMgTimer.frames = 0;
    gMgTimer.running = 1;
}

void MgTimer_Stop(void) {
    gMgTimer.running = 0;
}

void MgTimer_Show(void) {
    gMgTimer.shown = 1;
    gMgTimer.x = 320.0f;
    gMgTimer.y = 0.0f;
}

void MgTimer_Hide(void) {
    gMgTimer.shown = 0;
}

// Only the last two digits are drawn: 107 shows 07 and -5 shows 95.
void MgTimer_DrawNumber(int32_t n, int32_t x, int32_t y) {
    // Negative values would index before the digit table.
    const std::int32_t shown = ((n % 100) + 100) % 100;
    DrawTimerImage(gMgTimerDigitEntries[shown / 10], x, y);
    DrawTimerImage(gMgTimerDigitEntries[shown % 10], x + 10, y);
}

void MgTimer_Draw(void) {
    MgTimer& timer = gMgTimer;
    if (timer.shown == 0) {
        return;
    }
    const float fps = static_cast<float>(Video_GetFramesPerSecond());
    // The result is in hundredths of a second, as is the limit. At 60 frames per second, 45 ticks
    // and a random part of 60 give 4560 / 30 = 152.
    const float t = std::min(gMgTimerLimit, static_cast<float>(timer.frames * 100 + timer.hundredths) / (fps * 0.5f));
    timer.x = SlideStep(timer.x);
    timer.y = SlideStep(timer.y);
    const std::int32_t bx = static_cast<std::int32_t>(std::lround(timer.x));
    const std::int32_t by = static_cast<std::int32_t>(std::lround(timer.y));
    Gfx_CallList(gMgSpriteModeList);
    const std::int32_t s = static_cast<std::int32_t>(t * gMgTimerSecondsScale);
    const std::int32_t minutes = s >= 6000 ? s / 60 % 100 : s / 60;
    const std::int32_t y = by + 164;
    MgTimer_DrawNumber(minutes, bx + 121, y);
    MgTimer_DrawNumber(s % 60, bx + 149, y);
    MgTimer_DrawNumber(static_cast<std::int32_t>(std::lround(t) % 100), bx + 178, y);
    DrawTimerImage(10, bx + 142, y);
    DrawTimerImage(11, bx + 171, y);
    DrawTimerImage(12, bx + 96, by + 147);
    Gfx_CallList(gMgRestoreList);
}

} // extern "C"
