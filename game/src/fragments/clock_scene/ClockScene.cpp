// The clock scene: its set-up and frame loop, the state steps, and the clock face's hands and
// weekday drawn over the widget screen.

#include "game/fragments/clock_scene/ClockScene.h"

#include "../../graphics/DisplayWords.h"
#include "../widget_library/WidgetLibraryHooks.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include "port/runtime/GameLibrary.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Hour, minute and second hand in that order, matching gClockHandFactors.
ClockHandImage gClockHandImages[3];
Widget* gClockWidgets[CLOCK_WIDGET_CAPACITY + 1];
char gClockArgText21[8];
char gClockArgText70[20];
// The angle of one whole turn for each hand, since Clock_DrawFace multiplies it by the fraction of
// the dial covered. Angles go to Clock_DrawHandImage in radians.
float gClockHandFactors[3];
// The drawing callbacks cast a WidgetScreen pointer back to ClockScreen, which works only while
// the screen is its first member.
ClockScreen gClockScreen;

} // extern "C"

namespace {

using Game::Put;

constexpr std::int32_t kTag = GAME_TAG('W', 'D', 'P', 'R');
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00;
constexpr std::uint32_t kDisplayListBytes = 0x10000;
constexpr std::uint16_t kAssets = 0x10F;
constexpr std::int32_t kFonts = 28;
constexpr std::int32_t kWeekdayGroup = 61;
constexpr std::int32_t kMessageGroups[2] = {61, 60};
constexpr std::int32_t kImageGroup = 337;
constexpr std::int32_t kBackgroundPicture = 24;
constexpr std::int32_t kSecondPicture = 45;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kStart = PAD_BUTTON_START;

// The face's pivot and the weekday's place inside the widget.
constexpr std::int32_t kPivotX = 72;
constexpr std::int32_t kPivotY = 52;
constexpr std::int32_t kWeekdayX = 73;
constexpr std::int32_t kWeekdayY = 111;
constexpr std::int32_t kWeekdayFont = 4;

constexpr std::uint64_t kOneCycle = 0xE3000A01u;
constexpr std::uint64_t kPrimColorLevelFF = 0xFA0000FFu;
constexpr std::uint64_t kEnvColor = 0xFB000000u;
constexpr std::uint64_t kGeometryClear = 0xD9FDFFFEu;
constexpr std::uint64_t kCombineW0 = 0xFC30FE61u;
constexpr std::uint64_t kCombineW1 = 0x55FEF379u;
constexpr std::uint32_t kTranslucent = 0x00504240u;
constexpr std::uint64_t kFourVertices = 0x01004008u;
// Triangles (0, 2, 3) and (0, 3, 1).
constexpr std::uint64_t kTwoTrianglesW0 = 0x06000406u;
constexpr std::uint64_t kTwoTrianglesW1 = 0x00000602u;

// True once all three entries are 0, which makes Clock_Step end the scene without a button press.
bool AllQuiet(const ClockScreen& clock) {
    return clock.activity[0] == 0 && clock.activity[1] == 0 && clock.activity[2] == 0;
}

// A negative group or an index with its top bit set means no image; the null returned makes
// Clock_DrawHandImage skip that hand.
const ImageRecord* HandImage(const ClockHandImage& ref) {
    return ref.group >= 0 && (ref.index & 0x8000u) == 0 ? Image_Get(ref.group, ref.index) : nullptr;
}

} // namespace

extern "C" {

// Draws the image as a rectangle turned about the middle of its bottom edge, with that point
// placed at (px, py). The clock editor uses it for its hands too.
void Clock_DrawHandImage(const ImageRecord* image, float angle, int32_t px, int32_t py, uint8_t envShade) {
    if (image == nullptr) {
        return;
    }
    // The display list is read after this function returns, so the vertices cannot live on the
    // stack. If there is no room, the hand is left out.
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    if (v == nullptr) {
        return;
    }
    const std::int32_t w = image->width;
    const std::int32_t h = image->height;
    // Corners relative to the pivot: an image of 10 by 40 spans x -5 to 5 and y -40 to 0. Screen y
    // grows downwards, so at angle 0 the hand points to twelve.
    const UiPoint corners[4] = {{static_cast<std::int16_t>(-(w / 2)), static_cast<std::int16_t>(-h)},
                                {static_cast<std::int16_t>(w / 2), static_cast<std::int16_t>(-h)},
                                {static_cast<std::int16_t>(-(w / 2)), 0},
                                {static_cast<std::int16_t>(w / 2), 0}};
    // Texture coordinates count 32 to the texel, so a width of 10 gives 320. They fit 16 bits for
    // sizes up to 1023.
    const std::int16_t texS[4] = {0, static_cast<std::int16_t>(32 * w), 0, static_cast<std::int16_t>(32 * w)};
    const std::int16_t texT[4] = {0, 0, static_cast<std::int16_t>(32 * h), static_cast<std::int16_t>(32 * h)};
    for (std::size_t i = 0; i < 4; ++i) {
        UiPoint p{};
        WidgetLib_RotatePoint(&p, &corners[i], angle);
        Gfx_SetVertex(&v[i], static_cast<std::int16_t>(p.x + px), static_cast<std::int16_t>(p.y + py), -1,
                      texS[i], texT[i], 255, 255, 255, 255);
    }
    Put(Game::kPipeSync, 0);
    Put(Game::kTextureOn, 0xFFFFFFFFu);
    Image_LoadTexture(image);
    Put(kOneCycle, 0);
    Put(kPrimColorLevelFF, Game::Rgba(255, 255, 255, 255));
    // Clock_DrawFace asks for the blue shade on the hour and minute hands and black on the second
    // hand; the clock editor uses black for all.
    Put(kEnvColor, envShade != 0 ? Game::Rgba(15, 23, 100, 0) : Game::Rgba(0, 0, 0, 0));
    Put(kGeometryClear, 0);
    Put(kCombineW0, kCombineW1);
    Put(Game::kRenderMode, kTranslucent);
    // The four vertices must be loaded before the triangles, which refer to them by index.
    Put(kFourVertices, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(v), 4)));
    Put(kTwoTrianglesW0, kTwoTrianglesW1);
}

const FragmentRegistryEntry gClockSceneFragment = {0, CLOCK_SCENE_CONSOLE_BASE, Clock_Run, CLOCK_SCENE_NAME,
                                                   0};

// Prepares the assets and widgets, then alternates Clock_Step with drawing until the state is
// done, and tears everything down.
uint32_t Clock_Run(uint32_t /*argument*/, void* /*pointer*/) {
    // The tag is pushed before anything is loaded and popped on both ways out, so pushes and pops
    // stay balanced.
    Heap_PushTag(kTag);
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    GameScreen* screen = Screen_OpenWithBuffers(kDisplayListBytes, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: the clock is left unset, as when backed out of.
        std::fputs("[clock] no room for its screen: the clock is left as it was\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(kAssets);
    for (const std::int32_t group : kMessageGroups) {
        Message_LoadGroup(group);
    }
    Image_LoadGroup(kImageGroup);
    Text_Init(kFonts, 0);
    ClockScreen& clock = gClockScreen;
    // The state is global and may hold the values of an earlier run, so it is cleared before the
    // widgets are set up on it.
    clock = ClockScreen{};
    WidgetLib_InitScreen(&clock.screen, 0, 2, gClockWidgets, nullptr);
    WidgetLib_LoadScreenAssets(&clock.screen);
    // Keeps AllQuiet false at the start; with all three entries at 0 the scene would fade out on
    // its first running step.
    clock.activity[2] = 1;
    clock.background = static_cast<const UiBackgroundImage*>(Assets_GetEntry8(kBackgroundPicture));
    clock.secondPicture = Assets_GetEntry8(kSecondPicture);
    clock.weekday = 0;
    // The clock opens at 9:30:00 on weekday 0.
    clock.hour = 9;
    clock.minute = 30;
    clock.second = 0;
    Message_SetArgString(21, gClockArgText21);
    Message_SetArgString(70, gClockArgText70);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(1);
    WidgetLib_UseDefaultViewport();
    for (std::int32_t state = CLOCK_STATE_START_FADE; state != CLOCK_STATE_DONE;) {
        Pad_Update();
        // The step comes before the drawing, so the frame in which the state becomes done is still
        // drawn, with the fade already covering the screen.
        state = Clock_Step(&clock, state);
        Screen_BeginFrame();
        WidgetLib_ApplyViewport();
        WidgetLib_UpdateScreen(&clock.screen);
        Screen_EndFrame();
    }
    // The screen is closed before the text, assets and buffers it draws from are released.
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

// Returns the state for the next frame and never waits itself: both fades are started once and
// then polled, one call per frame.
int32_t Clock_Step(ClockScreen* clock, int32_t state) {
    switch (state) {
    case CLOCK_STATE_START_FADE:
        Screen_StartFadeIn(kFadeFrames);
        return CLOCK_STATE_FADE_IN;
    case CLOCK_STATE_FADE_IN:
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? CLOCK_STATE_RUN : state;
    case CLOCK_STATE_RUN:
        WidgetLib_UpdateFade(&clock->screen);
        // Start counts only while the widgets are settled, so a press during their movement is
        // ignored. Quiet activity ends the scene whether or not they are.
        if ((WidgetLib_IsSettled(&clock->screen) != 0 && (clock->screen.pressed & kStart) != 0) ||
            AllQuiet(*clock)) {
            Sound_StopMusic(kFadeFrames);
            Screen_StartFadeOut(kFadeFrames);
            // The fade-out runs its course in the next state before the scene closes.
            return CLOCK_STATE_FADE_OUT;
        }
        return state;
    case CLOCK_STATE_FADE_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? CLOCK_STATE_DONE : state;
    default:
        // An unknown state ends the scene, so the loop in Clock_Run cannot get stuck on it.
        return CLOCK_STATE_DONE;
    }
}

void Clock_DrawBackground(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const auto* clock = reinterpret_cast<const ClockScreen*>(screen);
    UiLib_DrawBackgroundRect(clock->background, 0, 0, 640, 480);
    WidgetLib_DrawWidget(widget, screen, rect);
}

// Layers the face from back to front: the three hands, then the widget's own drawing, then the
// weekday's name.
void Clock_DrawFace(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const auto* clock = reinterpret_cast<const ClockScreen*>(screen);
    // Copied to float so that the divisions below keep their fractions; in integers 30 / 60 would
    // be 0.
    const float hour = clock->hour;
    const float minute = clock->minute;
    const float second = clock->second;
    // Each angle is a fraction of the dial times the hand's factor. At 9:30:00 the hour hand gets
    // 9.5 / 12, about 0.79, the minute hand 0.5 and the second hand 0.
    const float angles[3] = {(hour + minute / 60.0f) / 12.0f * gClockHandFactors[0],
                             (minute + second / 60.0f) / 60.0f * gClockHandFactors[1],
                             second / 60.0f * gClockHandFactors[2]};
    for (std::size_t i = 0; i < 3; ++i) {
        Clock_DrawHandImage(HandImage(gClockHandImages[i]), angles[i], rect->x + kPivotX, rect->y + kPivotY,
                            i < 2 ? 1 : 0);
    }
    WidgetLib_DrawWidget(widget, screen, rect);
    WidgetLabel weekday{};
    weekday.group = kWeekdayGroup;
    // The seven names are messages 11 to 17. The remainder keeps a running day count in range: day
    // 8 gives message 12.
    weekday.index = static_cast<std::uint16_t>(11 + clock->weekday % 7);
    // Set again after the widget is drawn, since its drawing can leave other colours and combine
    // settings behind.
    Put(kCombineW0, kCombineW1);
    Put(kPrimColorLevelFF, Game::Rgba(110, 110, 110, 255));
    Put(kEnvColor, Game::Rgba(190, 190, 210, 0));
    const WidgetLibTextCalls& text = Game::WidgetLib::Text();
    text.begin();
    text.setFont(kWeekdayFont, 0);
    text.print(rect->x + kWeekdayX, rect->y + kWeekdayY, 1, WidgetLib_GetMessage(&weekday));
    text.end();
}

} // extern "C"
