// Screens: creation, activation, the list's opening and close with the fade overlay, the frame end
// and its hand-over to the video thread, closing, the frame loops, and the debug overlays.

#include "game/core/Screens.h"

#include "game/core/Application.h"
#include "game/core/Debug.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Segments.h"
#include "game/audio/Sound.h"
#include "game/core/Video.h"

#include "port/runtime/DisplayListTranslation.h"

#include <algorithm>
#include <cstdint>

// Builds and shows the frames of one current screen. Drawing code appends commands at gDlCursor; a
// frame end adds the fade and the overlays, submits the list to the video thread, waits for it,
// then swaps the buffers and opens the next list. A screen becomes current through Screen_Activate
// or Screen_Adopt, and without one most calls do nothing. The fade lives in the screen and
// advances once per finished frame, so the frame loops must keep ending frames for a fade to
// complete.
DisplayCommand gScreenFadeList[SCREEN_FADE_LIST_CAPACITY] = {{0xDF000000, 0}};
FixedMatrix gScreenModelview;
int16_t gScreenViewport320[8];
int16_t gScreenViewport640[8];

namespace {

constexpr std::uint32_t kResidentBase = 0x80000000u;

// The request and the projection are kept here rather than on the stack, because the video thread
// and the finished display list refer to them by address after the function that filled them has
// moved on.
struct ScreenState {
    GameScreen* current = nullptr;
    FrameRequest request{};
    FixedMatrix projection{};
    std::int32_t debugFirst = 0;
    std::int32_t debugSecond = 0;
};

ScreenState sScreens;
// Screens opened with their buffers; only the game thread opens them.
std::uint32_t sScreensOpened = 0;

std::uint64_t Pointer(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The modulo keeps the index inside the array. The result is null for a screen created without
// allocation, so callers test it before drawing.
FrameImage* CurrentFramebuffer(const GameScreen* s) {
    return s->framebuffers[s->currentFramebuffer % SCREEN_MAX_FRAMEBUFFERS];
}

std::uint32_t Expand5(std::uint32_t c5) {
    // The top three bits are repeated at the bottom so that the ends of the range are reached: 0
    // stays 0, 16 becomes 132 and 31 becomes 255.
    return c5 << 3 | c5 >> 2;
}

// Steps 2 to 5 of a frame end: the request, the next framebuffer, the sound step, the hand-over.
void HandOver(GameScreen* s) {
    DisplayCommand* start = nullptr;
    std::uint32_t length = 0;
    Gfx_GetDisplayListSpan(&start, &length);
    if (start == nullptr) {
        // Without buffers there is no list: a video frame passes with nothing drawn and no undrawn
        // framebuffer shown (the writers told once that nothing could be drawn).
        Sound_UpdateIfEnabled();
        Video_SubmitFrame(nullptr);
        Video_WaitFrameDone();
        s->lastRetraces = Video_GetLastRetraces();
        return;
    }
    // The request must take the framebuffer just drawn, so it is filled before the index moves on.
    FrameRequest_Init(&sScreens.request, s->frameOption, s->resolutionMode, s->displayOption,
                      s->currentFramebuffer, start, length, CurrentFramebuffer(s));
    // With three framebuffers the index runs 0, 1, 2, 0. Screen_Create keeps the count at 1 or
    // more, so the modulo has a valid divisor.
    s->currentFramebuffer = static_cast<std::uint8_t>((s->currentFramebuffer + 1) % s->framebufferCount);
    Sound_UpdateIfEnabled();
    Video_SubmitFrame(&sScreens.request);
    // The wait keeps the shared request and the display list untouched until the frame is done;
    // only then may the caller swap buffers.
    Video_WaitFrameDone();
    s->lastRetraces = Video_GetLastRetraces();
}

// The heap pointer's place in a 256-pixel strip for the whole heap, as the meter's ruler.
std::int32_t MeterX(const GameHeap& heap, const void* p, std::int32_t scale) {
    const std::uint64_t span = Pointer(heap.topSentinel) - Pointer(heap.lowestData);
    const std::uint64_t offset = Pointer(p) - Pointer(heap.lowestData);
    // A pointer halfway up the heap gives 30 + 128 = 158, or 316 at double scale. An empty span
    // gives the left edge instead of dividing by zero.
    return (30 + static_cast<std::int32_t>(span != 0 ? offset * 256 / span : 0)) * scale;
}

// A fade starts only from the state it leaves.
std::int32_t StartFadeFrom(std::uint8_t from, std::uint8_t fade, std::int32_t frames) {
    GameScreen* s = sScreens.current;
    if (s == nullptr || s->fadeState != from) {
        return 0;
    }
    s->fadeState = fade;
    s->fadeCounter = 0;
    // The length is stored in one byte, so frames should lie in 0 to 255; Screen_DrawFade treats 0
    // as 1.
    s->fadeLength = static_cast<std::uint8_t>(frames);
    return 1;
}

} // namespace

extern "C" {

GameScreen* Screen_Create(uint8_t mode, uint8_t displayOption, uint8_t count, uint8_t depthFlag,
                          uint8_t frameOption, int32_t allocate) {
    auto* s = static_cast<GameScreen*>(Heap_Alloc(sizeof(GameScreen), 0));
    if (s == nullptr) {
        return nullptr;
    }
    const bool high = mode == 1;
    *s = GameScreen{};
    s->width = static_cast<std::int16_t>(high ? 640 : 320);
    s->height = static_cast<std::int16_t>(high ? 480 : 240);
    s->viewRight = static_cast<std::int16_t>(s->width - 1);
    s->viewBottom = static_cast<std::int16_t>(s->height - 1);
    s->resolutionMode = mode;
    s->displayOption = displayOption;
    // A count of 0 becomes 1 and a large one is cut to the array size, which both the framebuffer
    // index and the modulo in HandOver rely on.
    s->framebufferCount = std::clamp<std::uint8_t>(count, 1, SCREEN_MAX_FRAMEBUFFERS);
    s->depthFlag = depthFlag;
    s->frameOption = frameOption;
    // A new screen starts fully covered, so nothing drawn on it is seen until a fade-in or a
    // forced state uncovers it.
    s->fadeState = SCREEN_FADE_COVERED;
    s->fillColor = Video_GetBlankColour();
    // Until a frame has been measured, the frame option stands in for its retrace count.
    s->lastRetraces = frameOption;
    if (allocate == 0) {
        return s;
    }
    const auto w = static_cast<std::uint16_t>(s->width);
    const auto h = static_cast<std::uint16_t>(s->height);
    for (std::uint8_t i = 0; i < s->framebufferCount; ++i) {
        s->framebuffers[i] = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 1);
        if (s->framebuffers[i] == nullptr) {
            Heap_Free(s->framebuffers[0]);
            Heap_Free(s);
            return nullptr;
        }
    }
    // One depth image serves all the framebuffers, as only one of them is drawn at a time.
    if (depthFlag == 1) {
        FrameImage* depth = FrameImage_Create(0, FRAME_IMAGE_16BIT, w, h, 0);
        if (depth == nullptr) {
            Heap_Free(s->framebuffers[0]);
            Heap_Free(s);
            return nullptr;
        }
        for (std::uint8_t i = 0; i < s->framebufferCount; ++i) {
            FrameImage_SetDepthImage(s->framebuffers[i], depth);
        }
    }
    return s;
}

GameScreen* Screen_OpenWithBuffers(uint32_t consoleBytes, uint8_t mode, uint8_t displayOption, uint8_t count,
                                   uint8_t depthFlag, uint8_t frameOption) {
    // The command buffers are made before the screen, and are released again if the screen cannot
    // be created. The new screen is not made current here; the caller does that.
    Gfx_CreateDynamicBuffers(consoleBytes, 0);
    if (gDlBuffers.buffers[0] == nullptr) {
        return nullptr;
    }
    GameScreen* screen = Screen_Create(mode, displayOption, count, depthFlag, frameOption, 1);
    if (screen == nullptr) {
        Gfx_FreeDynamicBuffers();
    } else {
        ++sScreensOpened;
    }
    return screen;
}

uint32_t Screen_OpenedCount(void) {
    return sScreensOpened;
}

void Screen_Activate(GameScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    sScreens.current = screen;
    // An empty frame is submitted and waited for before the blank image and the buffers are
    // touched, so the video thread is done with the previous picture by then.
    Sound_UpdateIfEnabled();
    Video_SubmitFrame(nullptr);
    Video_WaitFrameDone();
    screen->lastRetraces = Video_GetLastRetraces();
    Video_FillBlankImage(screen->fillColor);
    Gfx_SwapDynamicBuffers();
    Screen_BeginDisplayList();
}

void Screen_BeginDisplayList(void) {
    Gfx_ResetScissor();
    // Segment 0 is mapped to the whole console memory first, because the segment commands on the
    // next line copy the table as it stands.
    Segment_Set(0, reinterpret_cast<void*>(std::uintptr_t{kResidentBase}), Mem_GetSize());
    Gfx_WriteSegmentCommands(&gDlCursor);
    Gfx_WriteRenderDefaults(&gDlCursor);
    Gfx_WriteGeometryDefaults(&gDlCursor);
}

void Gfx_FinishFrame(void) {
    GameScreen* s = sScreens.current;
    DisplayCommand** cursor = &gDlCursor;
    // Drawing code may have left another render target selected, so the screen's own framebuffer
    // is chosen again for the fade and the overlays.
    if (s != nullptr && CurrentFramebuffer(s) != nullptr) {
        Gfx_SetRenderTarget(cursor, CurrentFramebuffer(s));
    }
    // The overlay space is 320 by 240 in both resolutions; the viewport chosen below scales it for
    // the 640-wide picture.
    Mtx_Ortho(&sScreens.projection, 0.0f, 320.0f, 0.0f, 240.0f, -2.0f, 2.0f, 1.0f);
    Gfx_WriteRenderDefaults(cursor);
    Gfx_WriteGeometryDefaults(cursor);
    Gfx_Put(cursor, 0xDA380003, Pointer(Port_ResolveMatrix(Pointer(&gScreenModelview))));
    Gfx_Put(cursor, 0xDA380007, Pointer(Port_ResolveMatrix(Pointer(&sScreens.projection))));
    Gfx_Put(cursor, 0xDB0E0000, 0xFFFF);
    const bool high = s != nullptr && s->resolutionMode == 1;
    Gfx_Put(cursor, 0xDC080008, Pointer(high ? gScreenViewport640 : gScreenViewport320));
    if (s != nullptr) {
        Gfx_SetScissor(cursor, 0, 0, s->width, s->height);
        // The fade is written before the debug text and the subtitles, which therefore stay
        // visible on a covered screen.
        Screen_DrawFade();
    }
    const std::int32_t highRes = high ? 1 : 0;
    if (sScreens.debugFirst != 0) {
        Profiler_PrintTimes();
    }
    DebugPrint_Flush(cursor, highRes);
    // The application may leave this hook unset, and then no subtitles are drawn.
    if (const auto subtitles = Game_Application()->Subtitles_Draw) {
        subtitles(cursor, highRes);
    }
    if (sScreens.debugFirst != 0) {
        Profiler_Draw(sScreens.debugFirst - 1);
        if (sScreens.debugSecond != 0) {
            Debug_DrawHeapMeter(cursor, highRes);
        }
    }
    // Space is held back for exactly the two commands that close the list, so that it can be ended
    // even when the drawing has filled the buffer.
    Gfx_KeepRoomForEnd(cursor, 2);
    Gfx_Put(cursor, 0xE9000000, 0);
    Gfx_Put(cursor, 0xDF000000, 0);
}

void Screen_DrawFade(void) {
    GameScreen* s = sScreens.current;
    if (s == nullptr || s->fadeState == SCREEN_FADE_CLEAR) {
        return;
    }
    // A length of 0 would divide by zero: such a fade ends in one frame.
    const std::uint32_t length = std::max<std::uint32_t>(s->fadeLength, 1);
    std::uint32_t alpha = 255;
    if (s->fadeState == SCREEN_FADE_OUT) {
        // With a length of 20 and a counter of 5 this gives 1275 / 20 = 63. The first fade-out
        // frame has alpha 0 and so draws nothing.
        alpha = s->fadeCounter * 255u / length;
    } else if (s->fadeState == SCREEN_FADE_IN) {
        // The exclusive or with 255 is 255 minus the value: the same counter of 5 in 20 gives 192,
        // and a fade-in begins at 255.
        alpha = (s->fadeCounter * 255u / length) ^ 0xFFu;
    }
    alpha &= 0xFF;
    if (alpha != 0 || s->fadeState == SCREEN_FADE_COVERED) {
        const std::uint32_t c = s->fillColor;
        // The fill colour's three 5-bit channels are widened to 8 bits and packed above the alpha.
        // The colour has to be set before the fade list that uses it is called.
        const std::uint64_t env = Expand5(c >> 11 & 0x1F) << 24 | Expand5(c >> 6 & 0x1F) << 16 |
                                  Expand5(c >> 1 & 0x1F) << 8 | alpha;
        Gfx_Put(&gDlCursor, 0xFB000000, env);
        Gfx_Put(&gDlCursor, 0xDE000000, Pointer(Port_ResolveDisplayList(Pointer(gScreenFadeList))));
    }
    if (s->fadeState == SCREEN_FADE_COVERED) {
        return;
    }
    // A length of at most 255 ends the fade before the one-byte counter can wrap.
    s->fadeCounter = static_cast<std::uint8_t>(s->fadeCounter + 1);
    if (s->fadeCounter >= length) {
        // The new state takes effect from the next frame: a fade-out of 10 frames draws alpha 229
        // last, and the frame after it is fully covered.
        s->fadeState = s->fadeState == SCREEN_FADE_IN ? SCREEN_FADE_CLEAR : SCREEN_FADE_COVERED;
    }
}

uint8_t Screen_EndFrame(void) {
    GameScreen* s = sScreens.current;
    if (s == nullptr) {
        // Nothing shows the frame and the buffers are never swapped: once such frames have filled half
        // of the buffer it starts again from its start, or frame after frame would run on past its
        // end. Until then what they drew stays where it was written.
        if (Gfx_GetDynamicFree() < gDlBuffers.size / 2) {
            Gfx_RestartDisplayList();
        }
        return 0;
    }
    Gfx_FinishFrame();
    // HandOver returns only when the video thread has finished, so swapping the command buffers
    // afterwards cannot disturb a list still in use.
    HandOver(s);
    Gfx_SwapDynamicBuffers();
    Screen_BeginDisplayList();
    return s->lastRetraces;
}

void Screen_DrawClear(void) {
    GameScreen* s = sScreens.current;
    if (s == nullptr || CurrentFramebuffer(s) == nullptr) {
        return;
    }
    DisplayCommand** cursor = &gDlCursor;
    Gfx_SetRenderTarget(cursor, CurrentFramebuffer(s));
    Gfx_Put(cursor, 0xE3000A01, 0x00300000);
    Gfx_Put(cursor, 0xE200001C, 0);
    Gfx_Put(cursor, 0xE2001E01, 0);
    // The fill register holds two 16-bit pixels, so the colour is repeated: 0xF801 becomes
    // 0xF801F801.
    Gfx_Put(cursor, 0xF7000000, std::uint64_t{s->fillColor} * 0x10001u);
    // Coordinates are stored in quarter pixels, 12 bits each. The corner 319, 239 gives 1276 and
    // 956, packed as 0x4FC3BC; the right and bottom edges belong to the rectangle.
    const auto corner = [](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFF) << 12 |
               (static_cast<std::uint32_t>(y * 4) & 0xFFF);
    };
    Gfx_Put(cursor, 0xF6000000u | corner(s->viewRight, s->viewBottom), corner(s->viewLeft, s->viewTop));
    // The drawing mode is put back so that the commands after the clear do not run in fill mode.
    Gfx_Put(cursor, 0xE3000A01, 0);
}

void Screen_Close(void) {
    GameScreen* s = sScreens.current;
    if (s == nullptr) {
        return;
    }
    // The clear is added behind whatever the list already holds, so the last picture shown is the
    // plain fill colour.
    Screen_DrawClear();
    Gfx_FinishFrame();
    HandOver(s);
    Video_WaitFrames(2);
    // The screen stays current until its last frame has been handed over, as the steps above look
    // it up. Its memory is not freed here, and no new list is opened; Screen_Activate does that
    // for the next screen.
    sScreens.current = nullptr;
}

void Screen_ShowBlankFrames(int32_t n) {
    for (std::int32_t i = 0; i < n && sScreens.current != nullptr; ++i) {
        Screen_DrawClear();
        Screen_EndFrame();
    }
}

int32_t Screen_RunFrames(int32_t n, ScreenFrameCallback callback) {
    // With n at 0 or below, only a non-zero answer from the callback ends the loop.
    for (std::int32_t frame = 0; n <= 0 || frame < n; ++frame) {
        const std::int32_t result = callback(Screen_GetFadeState());
        // The frame is ended before the answer is examined, so what the callback drew on its last
        // call is still shown.
        Screen_EndFrame();
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int32_t Screen_RunWithFades(ScreenFrameCallback callback, int32_t fadeInFrames, int32_t fadeOutFrames) {
    if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
        Screen_StartFadeIn(fadeInFrames);
    }
    std::int32_t result = 0;
    for (;;) {
        const std::int32_t answer = callback(Screen_GetFadeState());
        const bool held = result != 0;
        // The first non-zero answer is kept. The callback goes on drawing during the fade-out, but
        // its later answers no longer change the result.
        if (!held && answer != 0) {
            result = answer;
            if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
                Screen_StartFadeOut(fadeOutFrames);
            }
        }
        Screen_EndFrame();
        // Tested after the frame end, because that is where the fade advances and can reach the
        // covered state.
        if (result != 0 && Screen_GetFadeState() == SCREEN_FADE_COVERED) {
            return result;
        }
        // The callback may close the screen. No fade can then progress, so the loop ends with
        // whatever answer it has, possibly 0.
        if (sScreens.current == nullptr) {
            return result;
        }
    }
}

void Screen_BeginFrame(void) {
    GameScreen* s = sScreens.current;
    if (s == nullptr || CurrentFramebuffer(s) == nullptr) {
        return;
    }
    Gfx_SetRenderTarget(&gDlCursor, CurrentFramebuffer(s));
    Gfx_Put(&gDlCursor, 0xE3000A01, 0);
}

GameScreen* Screen_GetCurrent(void) {
    return sScreens.current;
}

int32_t Screen_GetFadeState(void) {
    // No current screen counts as clear, so Screen_RunWithFades does not try to fade one in.
    return sScreens.current != nullptr ? std::int32_t{sScreens.current->fadeState}
                                       : std::int32_t{SCREEN_FADE_CLEAR};
}

int32_t Screen_IsHighRes(void) {
    return sScreens.current != nullptr && sScreens.current->resolutionMode == 1 ? 1 : 0;
}

FrameImage* Screen_GetFramebuffer(void) {
    return sScreens.current != nullptr ? CurrentFramebuffer(sScreens.current) : nullptr;
}

uint8_t Screen_GetRetraceCount(void) {
    return sScreens.current != nullptr ? sScreens.current->lastRetraces : 0;
}

void Screen_SetFillColor(uint16_t colour) {
    if (sScreens.current == nullptr) {
        return;
    }
    // The stored colour always has bit 0 set; the fade ignores that bit and reads only the three
    // channels above it.
    sScreens.current->fillColor = static_cast<std::uint16_t>(colour | 1);
    Video_FillBlankImage(colour);
}

int32_t Screen_StartFadeIn(int32_t frames) {
    return StartFadeFrom(SCREEN_FADE_COVERED, SCREEN_FADE_IN, frames);
}

int32_t Screen_StartFadeOut(int32_t frames) {
    return StartFadeFrom(SCREEN_FADE_CLEAR, SCREEN_FADE_OUT, frames);
}

int32_t Screen_StartFade(int32_t frames) {
    // During a running fade this asks for a fade-out, which StartFadeFrom refuses with 0 because
    // the state is not clear.
    return Screen_GetFadeState() == SCREEN_FADE_COVERED ? Screen_StartFadeIn(frames)
                                                        : Screen_StartFadeOut(frames);
}

void Screen_SetFadeState(int32_t state) {
    if (GameScreen* s = sScreens.current) {
        s->fadeState = static_cast<std::uint8_t>(state);
        // With length and counter at 0, a fade state forced this way lasts for a single frame.
        s->fadeLength = 0;
        s->fadeCounter = 0;
    }
}

void Screen_Adopt(GameScreen* screen) {
    // The new screen takes over the old one's fade and colour, so a change of screen in mid-fade
    // goes on smoothly. Unlike Screen_Activate, this submits no frame and opens no list.
    if (const GameScreen* old = sScreens.current) {
        screen->fadeState = old->fadeState;
        screen->fadeLength = old->fadeLength;
        screen->fadeCounter = old->fadeCounter;
        screen->fillColor = old->fillColor;
        // The framebuffer index is kept only if the new screen has that many: index 2 on a screen
        // with two framebuffers becomes 0.
        screen->currentFramebuffer =
            old->currentFramebuffer < screen->framebufferCount ? old->currentFramebuffer : 0;
    }
    sScreens.current = screen;
}

void Gfx_WriteSegments(void) {
    Gfx_WriteSegmentCommands(&gDlCursor);
}

void Screen_SetDebugOverlays(int32_t first, int32_t second) {
    // A value out of range leaves its setting alone, so a caller can pass -1 to change only the
    // other one.
    if (first >= 0 && first < 3) {
        sScreens.debugFirst = first;
    }
    if (second >= 0 && second < 2) {
        sScreens.debugSecond = second;
    }
}

void Debug_DrawHeapMeter(DisplayCommand** cursor, int32_t highRes) {
    const GameHeap& heap = *Heap_GetState();
    if (heap.lowestData == nullptr || Gfx_GetRenderTarget() == nullptr) {
        return;
    }
    const std::int32_t scale = highRes != 0 ? 2 : 1;
    const std::int32_t y = 24 * scale;
    const std::int32_t h = 4 * scale;
    // Two bars share the ruler: the heap's lower part from its start to the bottom cursor, and its
    // upper part from the top head to the end. The gap between them is the free middle.
    const std::int32_t bottomStart = MeterX(heap, heap.lowestData, scale);
    const std::int32_t bottomEnd = MeterX(heap, heap.bottomCursor, scale);
    const std::int32_t topStart = MeterX(heap, heap.topHead, scale);
    const std::int32_t topEnd = MeterX(heap, heap.topSentinel, scale);
    // An empty part is still drawn one pixel wide so that its place can be seen.
    Gfx_FillRect(cursor, bottomStart, y, std::max(1, bottomEnd - bottomStart), h, 0xF801);
    Gfx_FillRect(cursor, topStart, y, std::max(1, topEnd - topStart), h, 0x07C1);
    const std::int32_t free = Heap_GetFreeBytes();
    // The first figure is what remains of the free bytes above the low limit, shown as 0 once free
    // memory falls below it.
    const std::int32_t pastLowLimit =
        std::max<std::int32_t>(0, free - static_cast<std::int32_t>(Mem_GetLowLimit()));
    DebugPrint_Once(30, 32, "%d (%dK)", pastLowLimit, pastLowLimit / 1024);
    DebugPrint_Once(30, 42, "%d (%dK)", free, free / 1024);
}

void Screen_ResetForTests(void) {
    sScreens = ScreenState{};
    Gfx_ResetScissor();
    Screen_SetClipMargins(0, 0);
}

} // extern "C"
