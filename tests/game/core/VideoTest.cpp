// The video thread and the screens over it: empty requests, pacing by the frame option, framebuffer
// rotation and when each list is drawn, the blank image, the frame's closing list, the fade and
// frame loops, and the wait for a drawn list.

#include "../EngineFixture.h"

#include "game/core/Application.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"

#include "port/runtime/GameLibrary.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// A screen of the mode with its framebuffers named for the events, activated.
GameScreen* OpenScreen(EngineTest& test, std::uint8_t mode, std::uint8_t count, std::uint8_t frameOption,
                       std::uint8_t depth = 0) {
    Gfx_CreateDynamicBuffers(0x4000, 1);
    GameScreen* screen = Screen_Create(mode, 1, count, depth, frameOption, 1);
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) {
        return nullptr;
    }
    for (std::uint8_t i = 0; i < count; ++i) {
        test.NameBuffer(screen->framebuffers[i]->pixels, "fb" + std::to_string(i));
    }
    test.NameBuffer(Video_GetBlankImage()->pixels, "blank");
    Screen_Activate(screen);
    return screen;
}

// The framebuffer a list draws into: its first colour-image command's target.
std::uint64_t TargetOf(const std::vector<DisplayCommand>& list) {
    for (const DisplayCommand& c : list) {
        if (c.w0 >> 24 == 0xFF) {
            return c.w1;
        }
    }
    return 0;
}

std::vector<std::string> Without(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> kept;
    for (const std::string& e : events) {
        if (e.rfind(prefix, 0) != 0) {
            kept.push_back(e);
        }
    }
    return kept;
}

using Video = EngineTest;

TEST_F(Video, EachEmptyRequestIsOneProcessedFrameThatShowsNothingNew) {
    RunGame([this] {
        NameBuffer(Video_GetBlankImage()->pixels, "blank");
        const std::uint64_t start = Port_GetRetraceCount();
        Video_WaitFrames(1);
        const std::uint64_t first = Port_GetRetraceCount();
        Video_WaitFrames(1);
        EXPECT_EQ(first - start, 2u) << "the first frame option is 2";
        EXPECT_EQ(Port_GetRetraceCount() - first, 2u);
        EXPECT_EQ(Video_GetLastRetraces(), 2);
        EXPECT_EQ(Video_IsReady(), 1) << "no list to wait for";
    });
    EXPECT_EQ(Without(Events(), "retrace"), (std::vector<std::string>{"swap blank", "swap blank"}));
    EXPECT_TRUE(Lists().empty());
}

// The start takes the blank image from the heap's top and the stop gives it back, as long as no
// block taken after it lies above it.
TEST_F(Video, TheStopGivesTheBlankImageBackWhileItIsTheNewestTopBlock) {
    RunGame(
        [] {
            const std::int32_t before = Heap_GetFreeBytes();
            Video_Start();
            ASSERT_NE(Video_GetBlankImage(), nullptr);
            EXPECT_LT(Heap_GetFreeBytes(), before);
            Video_StopThreadForTests();
            EXPECT_EQ(Heap_GetFreeBytes(), before);
            EXPECT_EQ(Video_GetBlankImage(), nullptr);

            Video_Start();
            FrameImage* blank = Video_GetBlankImage();
            ASSERT_NE(Heap_Alloc(64, 1), nullptr);
            Video_StopThreadForTests();
            EXPECT_LT(Heap_GetFreeBytes(), before) << "kept under the block above it";
            Heap_Free(blank);
            EXPECT_EQ(Heap_GetFreeBytes(), before);
        },
        kScheduler);
}

TEST_F(Video, EveryFrameTakesAtLeastItsFrameOptionInRetraces) {
    for (const std::uint8_t option : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}}) {
        SCOPED_TRACE(static_cast<int>(option));
        std::vector<int> counted;
        std::vector<std::uint64_t> made;
        RunGameInMark([&] {
            OpenScreen(*this, 0, 2, option);
            for (int i = 0; i < 6; ++i) {
                const std::uint64_t before = Port_GetRetraceCount();
                counted.push_back(Screen_EndFrame());
                made.push_back(Port_GetRetraceCount() - before);
                EXPECT_EQ(Screen_GetRetraceCount(), counted.back());
            }
        });
        // From the third frame on the shown request is one of the screen's.
        EXPECT_EQ(std::vector<int>(counted.begin() + 2, counted.end()), std::vector<int>(4, option));
        EXPECT_EQ(std::vector<std::uint64_t>(made.begin() + 2, made.end()),
                  std::vector<std::uint64_t>(4, option));
    }
}

TEST_F(Video, FramebuffersRotateAndAListIsDrawnAfterTheSwapOnlyWhenItsBufferIsOnScreen) {
    struct Case {
        std::uint8_t count;
        // The events of one steady frame: the list of frame k, the swap of frame k - 1's buffer.
        std::vector<std::string> frame;
    };
    const Case cases[] = {
        {3, {"list", "swap", "retrace"}},
        {2, {"swap", "retrace", "list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.count));
        ClearEvents();
        std::vector<std::uint64_t> pixels;
        std::vector<int> indexes;
        RunGameInMark([&] {
            GameScreen* screen = OpenScreen(*this, 0, c.count, 1);
            for (std::uint8_t i = 0; i < c.count; ++i) {
                pixels.push_back(Host(screen->framebuffers[i]->pixels));
            }
            for (int i = 0; i < 7; ++i) {
                indexes.push_back(screen->currentFramebuffer);
                Screen_EndFrame();
            }
        });
        std::vector<int> expected;
        for (int i = 0; i < 7; ++i) {
            expected.push_back(i % c.count);
        }
        EXPECT_EQ(indexes, expected) << "0, 1, 2, 0 ...";
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), 7u);
        for (std::size_t k = 0; k < lists.size(); ++k) {
            EXPECT_EQ(TargetOf(lists[k]), pixels[k % c.count]) << "frame " << k;
        }
        // Events of frame 4 (after two warm-up frames), without their numbers.
        std::vector<std::string> kinds;
        for (const std::string& e : Events()) {
            kinds.push_back(e.substr(0, e.find(' ')));
        }
        const std::string listFour = "list 4";
        const std::vector<std::string> events = Events();
        const std::ptrdiff_t at = std::find(events.begin(), events.end(), listFour) - events.begin();
        const std::ptrdiff_t first = at - (c.frame[0] == "list" ? 0 : 2);
        ASSERT_GE(first, 0);
        EXPECT_EQ(std::vector<std::string>(kinds.begin() + first, kinds.begin() + first + 3), c.frame);
        const std::ptrdiff_t swap = first + (c.frame[0] == "list" ? 1 : 0);
        EXPECT_EQ(events[static_cast<std::size_t>(swap)], "swap fb" + std::to_string(3 % c.count))
            << "frame 3's buffer goes on screen";
    }
}

TEST_F(Video, WithoutAFramebufferTheBlankColourFillsTheScreenOrBlacksItOut) {
    struct Case {
        std::uint16_t colour;
        bool blackout;
        bool repeatLine;
    };
    const Case cases[] = {
        {0x0000, true, false}, {0x0001, true, false}, {0x0002, false, true}, {0xF801, false, true}};
    RunGameInMark([&] {
        for (const Case& c : cases) {
            port_osViBlack(0);
            port_osViSetRepeatLine(0);
            Video_FillBlankImage(c.colour);
            Video_WaitFrames(1);
            std::lock_guard lock(Port::VideoMutex());
            EXPECT_EQ(Port::Video().blackout, c.blackout) << c.colour;
            EXPECT_EQ(Port::Video().repeatLine, c.repeatLine) << c.colour;
        }
        // A screen's fill colour gets the alpha bit; the blank image takes the colour as given.
        GameScreen* screen = OpenScreen(*this, 0, 1, 1);
        Screen_SetFillColor(0x0000);
        EXPECT_EQ(screen->fillColor, 0x0001);
        EXPECT_EQ(Video_GetBlankColour(), 0x0000);
        Video_ForceBlack();
        Screen_EndFrame();
        Screen_EndFrame();
        {
            std::lock_guard lock(Port::VideoMutex());
            EXPECT_TRUE(Port::Video().blackout) << "forced black over a framebuffer";
        }
        Video_AllowPicture();
        Screen_EndFrame();
        std::lock_guard lock(Port::VideoMutex());
        EXPECT_FALSE(Port::Video().blackout);
    });
}

// The frame's closing list: render target, projection, matrices and viewport of the mode, the
// scissor, the fade overlay, the subtitles, then the end.
TEST_F(Video, TheFrameEndClosesTheListWithTheProjectionTheFadeAndTheSubtitles) {
    std::vector<int> highRes;
    static std::vector<int>* sHighRes;
    sHighRes = &highRes;
    GameApplication application{};
    application.Subtitles_Draw = [](DisplayCommand** cursor, std::int32_t high) {
        sHighRes->push_back(high);
        Gfx_Put(cursor, 0x01234567, 0x89);
    };
    Game_InstallApplication(&application);
    for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ClearEvents();
        std::uint64_t framebuffer = 0;
        RunGameInMark([&] {
            GameScreen* screen = OpenScreen(*this, mode, 2, 1);
            screen->fillColor = 0xF801;
            framebuffer = Host(screen->framebuffers[0]->pixels);
            Screen_EndFrame();
        });
        const auto lists = Lists();
        ASSERT_EQ(lists.size(), 1u);
        const std::vector<DisplayCommand>& list = lists[0];
        const auto find = [&](std::uint64_t w0) {
            return std::find_if(list.begin(), list.end(),
                                [&](const DisplayCommand& c) { return c.w0 == w0; });
        };
        const auto modelview = find(0xDA380003);
        ASSERT_NE(modelview, list.end());
        EXPECT_EQ(modelview->w1, Host(&gScreenModelview));
        const auto projection = modelview + 1;
        ASSERT_EQ(projection->w0, 0xDA380007u);
        FixedMatrix ortho{};
        Mtx_Ortho(&ortho, 0, 320, 0, 240, -2, 2, 1);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(projection->w1), &ortho, sizeof ortho), 0)
            << "320 x 240 whatever the mode";
        EXPECT_EQ(projection[1], (DisplayCommand{0xDB0E0000, 0xFFFF}));
        EXPECT_EQ(projection[2],
                  (DisplayCommand{0xDC080008, Host(mode == 1 ? gScreenViewport640 : gScreenViewport320)}));
        const std::uint64_t scissor = mode == 1 ? 0xA00780u : 0x5003C0u;
        EXPECT_EQ(projection[4], (DisplayCommand{0xED000000, scissor}));
        EXPECT_EQ(projection[5], (DisplayCommand{0xFB000000, 0xFF0000FF}))
            << "covered: the fill colour, opaque";
        EXPECT_EQ(projection[6].w0, 0xDE000000u);
        EXPECT_EQ(projection[7], (DisplayCommand{0x01234567, 0x89})) << "the subtitles";
        EXPECT_EQ(list[list.size() - 2], (DisplayCommand{0xE9000000, 0}));
        EXPECT_EQ(list.back(), (DisplayCommand{0xDF000000, 0}));
        EXPECT_EQ(TargetOf(std::vector<DisplayCommand>(modelview - 30, modelview)), framebuffer);
    }
    EXPECT_EQ(highRes, (std::vector<int>{0, 1}));
    Game_InstallApplication(nullptr);
}

// A fade list lifted from the cartridge image in its console form is translated for the call.
struct LiftedFadeList {
    LiftedSymbol lifted{DataImageSymbol{0x80001800, 24, 3, 0, 0, 0, 0x1400, gScreenFadeList},
                        DataImageType{8, 8, 0, 1},
                        DataImageField{DATA_FIELD_RAW, 0, 0, 8, 1, 8, 8, -1, 0, 0, 0, 0}};
    ~LiftedFadeList() {
        std::memset(gScreenFadeList, 0, sizeof gScreenFadeList);
        gScreenFadeList[0] = DisplayCommand{0xDF000000, 0};
    }
};

TEST_F(Video, TheFadeCallsTheGamesListFromTheCartridgeImage) {
    const std::uint8_t console[24] = {0xFA, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xE7, 0, 0, 0,
                                      0,    0, 0, 0, 0xDF, 0,    0,    0,    0,    0, 0, 0};
    mRom.Put(0x1400, Bytes(console, console + sizeof console));
    mRom.Install();
    const LiftedFadeList lifted;
    ASSERT_EQ(reinterpret_cast<const std::uint8_t*>(gScreenFadeList)[0], 0xFA) << "lifted in console order";

    RunGameInMark([this] {
        OpenScreen(*this, 0, 2, 1);
        Screen_EndFrame();
    });
    const auto list = Lists().at(0);
    const auto call =
        std::find_if(list.begin(), list.end(), [](const DisplayCommand& c) { return c.w0 == 0xDE000000; });
    ASSERT_NE(call, list.end());
    const auto* fade = reinterpret_cast<const DisplayCommand*>(call->w1);
    EXPECT_NE(fade, gScreenFadeList);
    EXPECT_EQ(fade[0], (DisplayCommand{0xFA000000, 0x11223344}));
    EXPECT_EQ(fade[2].w0 >> 24, 0xDFu);
}

// The fade and frame loops, each frame ended on the video thread.
int sCalls;
int sAnswerAt;
int sAnswer;
int sCoverAt;
std::vector<int> sStates;

int Answer(int state) {
    sStates.push_back(state);
    ++sCalls;
    if (sCalls == sCoverAt) {
        Screen_SetFadeState(SCREEN_FADE_COVERED);
    }
    return sCalls >= sAnswerAt ? sAnswer + sCalls : 0;
}

TEST_F(Video, FrameLoopsKeepTheFirstAnswerAndFadeOutOnlyFromAClearScreen) {
    struct Case {
        const char* name;
        int answerAt, coverAt;
        int result, calls;
        int fadeOutStates; // frames seen fading out
    };
    const Case cases[] = {
        // Fade-in of 4 frames, answer in the 6th: fade-out of 3, ends covered after the 8th.
        {"answer on a clear screen", 6, 0, 106, 8, 2},
        // Answered while fading in: no fade-out; the callback covers the screen itself later.
        {"answer while fading in", 2, 6, 102, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEvents();
        sCalls = 0;
        sAnswerAt = c.answerAt;
        sAnswer = 100;
        sCoverAt = c.coverAt;
        sStates.clear();
        int result = 0;
        RunGameInMark([&] {
            OpenScreen(*this, 0, 2, 1);
            result = Screen_RunWithFades(Answer, 4, 3);
            EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sCalls, c.calls);
        EXPECT_EQ(sStates.front(), SCREEN_FADE_IN);
        EXPECT_EQ(std::count(sStates.begin(), sStates.end(), SCREEN_FADE_OUT), c.fadeOutStates);
        EXPECT_EQ(Lists().size(), static_cast<std::size_t>(c.calls));
    }
    RunGameInMark([&] {
        OpenScreen(*this, 0, 2, 1);
        sCalls = 0;
        sAnswerAt = 100;
        EXPECT_EQ(Screen_RunFrames(3, Answer), 0);
        EXPECT_EQ(sCalls, 3);
        sAnswerAt = 5;
        sAnswer = 0;
        EXPECT_EQ(Screen_RunFrames(0, Answer), 5) << "n = 0: until an answer";
        EXPECT_EQ(sCalls, 5);
    });
}

// Without a screen the buffers are never swapped: each frame end drops the frame's commands and
// dynamic data, so that a mode drawing on for many frames never runs past the buffer.
TEST_F(Video, FramesWithoutAScreenStartTheirBufferAgainOnceTheyFillHalfOfIt) {
    RunGame([] {
        Gfx_CreateDynamicBuffers(0x4000, 1);
        const std::uint32_t room = Gfx_GetDynamicFree();
        DisplayCommand* first = nullptr;
        std::uint32_t length = 0;
        Gfx_GetDisplayListSpan(&first, &length);
        // Each frame a tenth of the buffer: ten frames without the restart would fill it.
        int restarts = 0;
        for (int frame = 0; frame < 40; ++frame) {
            for (std::uint32_t i = 0; i < room / sizeof(DisplayCommand) / 20; ++i) {
                Gfx_Put(&gDlCursor, 0xE7000000, 0);
            }
            ASSERT_NE(Gfx_AllocDynamic(room / 20), nullptr) << frame;
            EXPECT_EQ(Screen_EndFrame(), 0);
            DisplayCommand* start = nullptr;
            Gfx_GetDisplayListSpan(&start, &length);
            ASSERT_EQ(start, first);
            const std::uint32_t free = Gfx_GetDynamicFree();
            ASSERT_GE(free, room / 3) << frame;
            if (free == room) {
                ASSERT_EQ(length, 0u) << frame;
                ++restarts;
            }
        }
        EXPECT_GE(restarts, 6) << "a restart every six frames";
        Gfx_FreeDynamicBuffers();
    });
    EXPECT_TRUE(Lists().empty()) << "nothing was handed over";
}

TEST_F(Video, ClosingDrawsAClearingRectangleAndLeavesNoScreen) {
    RunGameInMark([this] {
        GameScreen* screen = OpenScreen(*this, 1, 2, 1);
        screen->fillColor = 0x07C1;
        Screen_EndFrame();
        Screen_Close();
        EXPECT_EQ(Screen_GetCurrent(), nullptr);
        EXPECT_EQ(Screen_EndFrame(), 0) << "nothing without a screen";
        Screen_Close();
    });
    const auto lists = Lists();
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<DisplayCommand>& last = lists[1];
    const auto fill = std::find(last.begin(), last.end(), DisplayCommand{0xF7000000, 0x07C107C1});
    ASSERT_NE(fill, last.end());
    EXPECT_EQ(fill[1], (DisplayCommand{0xF69FC77C, 0})) << "over the 640 x 480 view";
    EXPECT_EQ(fill[2], (DisplayCommand{0xE3000A01, 0})) << "one-cycle mode again";
    const std::vector<std::string> events = Events();
    const auto lastList = std::find(events.begin(), events.end(), "list 1");
    EXPECT_NE(std::find(lastList, events.end(), "swap blank"), events.end())
        << "the blank image after the last frame";
}

// A screen whose display-list buffers found no room: its frames still pass, one video frame each,
// and its fade runs its course, but no list and no undrawn framebuffer is handed to the video
// thread; the writers say once that nothing is drawn.
TEST_F(Video, WithAScreenButNoBuffersFramesPassAndNothingIsHandedOver) {
    std::vector<int> retraces;
    std::int32_t fade = -1;
    testing::internal::CaptureStderr();
    RunGameInMark([&] {
        Gfx_FreeDynamicBuffers();
        GameScreen* screen = Screen_Create(1, 0, 2, 0, 1, 1);
        ASSERT_NE(screen, nullptr);
        for (std::uint8_t i = 0; i < 2; ++i) {
            NameBuffer(screen->framebuffers[i]->pixels, "fb" + std::to_string(i));
        }
        Screen_Activate(screen);
        Screen_StartFadeIn(3);
        for (int i = 0; i < 6; ++i) {
            Screen_BeginFrame();
            retraces.push_back(Screen_EndFrame());
        }
        fade = Screen_GetFadeState();
        Screen_Close();
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Lists().empty()) << "no list was handed over";
    for (const std::string& e : Events()) {
        EXPECT_EQ(e.rfind("swap fb", 0), std::string::npos) << e << ": an undrawn framebuffer was shown";
    }
    ASSERT_EQ(retraces.size(), 6u);
    EXPECT_TRUE(std::all_of(retraces.begin(), retraces.end(), [](int n) { return n > 0; }))
        << "each frame took retraces";
    EXPECT_EQ(fade, SCREEN_FADE_CLEAR) << "the fade ran its course";
    const std::string line = "[gfx] no display-list buffer to draw into: nothing is drawn\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "one line";
}

// A thread below the main thread's priority waits for the current list while the main thread
// waits in its frame end: the list is drawn only at the next retrace, so the waiting thread must
// let the game go idle.
TEST_F(Video, AWaitForTheDrawnListLetsTheRetraceCome) {
    static int sWaited;
    static int sNotReadyAtEntry;
    static std::atomic<bool> sStop;
    sWaited = 0;
    sNotReadyAtEntry = 0;
    sStop = false;
    RunGameInMark([this] {
        OpenScreen(*this, 0, 2, 1);
        ThreadRecord loader{};
        port_osCreateThread(
            &loader, 7,
            [](void*) {
                while (!sStop) {
                    sNotReadyAtEntry += Video_IsReady() == 0 ? 1 : 0;
                    Video_WaitUntilReady();
                    EXPECT_EQ(Video_IsReady(), 1);
                    ++sWaited;
                    MessageQueue queue{};
                    std::uint64_t cell = 0;
                    port_osCreateMesgQueue(&queue, &cell, 1);
                    port_osSetTimer(nullptr, 1, 0, &queue, 0);
                    Port_RecvMesg64(&queue, nullptr, 1);
                }
            },
            nullptr, nullptr, 10);
        port_osStartThread(&loader);
        for (int i = 0; i < 6; ++i) {
            Screen_EndFrame();
        }
        sStop = true;
        // The loader sees the stop at its next turn, while these frames wait.
        Video_WaitFrames(2);
    });
    EXPECT_GT(sNotReadyAtEntry, 0) << "the case came up";
    EXPECT_GT(sWaited, 0);
}

} // namespace
} // namespace KorvaneTest
