// The video thread: frame requests, the graphics task of each frame's list, the swap at the right
// retrace and the pacing; the blank image and the video mode.

#include "game/core/Video.h"

#include "game/core/Debug.h"
#include "game/core/Dma.h"
#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/core/Scheduler.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"
#include "port/runtime/Timers.h"
#include "port/runtime/VideoInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

uint8_t gVideoModeIndex[8];
uint8_t gVideoModeRecords[VIDEO_MODE_RECORD_COUNT][VIDEO_MODE_RECORD_SIZE];
float gVideoScaleSetting;

namespace {

constexpr std::uint32_t kGameFpuControl = 0x01000C01u;
constexpr std::int32_t kClientCells = 4;
// The host's presentation reads a whole 320 x 240 picture from every buffer it is handed, so the
// blank image's 640 pixels lie at the start of a full picture of the same colour.
constexpr std::uint32_t kBlankAreaPixels = 320 * 240;
// A request that ends the thread (tests only).
std::uint8_t sStopRequest;

// The graphics task's buffers; only the boot code is read from the cartridge image.
alignas(16) std::uint8_t sBootCode[VIDEO_BOOT_CODE_ROM_END - VIDEO_BOOT_CODE_ROM_START];
alignas(16) std::uint8_t sTaskCode[4096];
alignas(16) std::uint8_t sTaskCodeData[2048];
alignas(16) std::uint8_t sTaskStack[1024];
alignas(16) std::uint8_t sTaskOutput[1024];
std::uint64_t sTaskOutputSize;
alignas(16) std::uint8_t sTaskYield[3072];

struct VideoThread {
    SchedClient client{};
    MessageQueue requests{};
    std::uint64_t requestCell = 0;
    MessageQueue done{};
    std::uint64_t doneCell = 0;
    FrameRequest next{};
    FrameRequest current{};
    FrameRequest shown{};
    FrameImage* blank = nullptr;
    SchedTask task{};
    bool waiting = false;
    std::uint8_t lastRetraces = 0;
    float xScale = 1.0f;
    bool forceBlack = false;
    bool started = false;
};

VideoThread sVideo;
// A test's frame rate in place of the TV type's (0: none).
std::int32_t sTestFramesPerSecond = 0;

std::uint16_t* BlankPixels() {
    return sVideo.blank != nullptr ? static_cast<std::uint16_t*>(sVideo.blank->pixels) : nullptr;
}

std::uint16_t ReadBe16(const std::uint16_t* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

void SetRequestHeader(FrameRequest& r) {
    r.frameOption = 2;
    r.resolutionMode = 0;
    r.displayOption = 1;
    r.framebufferIndex = 0xFF;
}

void InitTaskRecord() {
    SpTask& t = sVideo.task.task;
    t = SpTask{};
    t.type = PORT_TASK_GRAPHICS;
    t.ucodeBoot = sBootCode;
    t.ucodeBootSize = sizeof sBootCode;
    t.ucode = sTaskCode;
    t.ucodeSize = sizeof sTaskCode;
    t.ucodeData = sTaskCodeData;
    t.ucodeDataSize = sizeof sTaskCodeData;
    t.dramStack = sTaskStack;
    t.dramStackSize = sizeof sTaskStack;
    t.outputBuffer = sTaskOutput;
    t.outputBufferSize = &sTaskOutputSize;
    t.yieldData = sTaskYield;
    t.yieldDataSize = sizeof sTaskYield;
    port_osCreateMesgQueue(&sVideo.task.replyQueue, &sVideo.task.replyCell, 1);
}

// The reply queue is emptied with every new list, so that it tells whether this list was drawn.
void QueueFrameTask(const FrameRequest& r, std::int32_t now) {
    sVideo.task.task.data = r.displayList;
    sVideo.task.task.dataSize = r.displayListLength;
    port_osCreateMesgQueue(&sVideo.task.replyQueue, &sVideo.task.replyCell, 1);
    Sched_QueueTask(&sVideo.task, now);
}

std::uint32_t WaitRetrace() {
    return Sched_WaitRetrace(&sVideo.client) == SCHED_VTRE ? 1 : 0;
}

std::uint32_t DrainRetraces() {
    std::uint32_t n = 0;
    for (std::uint32_t m; (m = Sched_PollClient(&sVideo.client)) != SCHED_NULL;) {
        n += m == SCHED_VTRE ? 1 : 0;
    }
    return n;
}

void Swap() {
    VideoThread& v = sVideo;
    const bool modeChanged = v.current.resolutionMode != v.shown.resolutionMode ||
                             v.current.displayOption != v.shown.displayOption;
    if (FrameImage* fb = v.current.framebuffer; fb != nullptr) {
        port_osViSwapBuffer(fb->pixels);
        port_osViSetRepeatLine(0);
        if (modeChanged) {
            Video_SetMode(v.current.resolutionMode, v.current.displayOption);
        }
        if (v.forceBlack) {
            port_osViBlack(1);
            port_osViSetXScale(1.0f);
        } else {
            port_osViBlack(0);
            port_osViSetXScale(v.xScale);
        }
        Crash_SetFrameBuffer(fb->pixels, fb->width, 16);
        return;
    }
    // No framebuffer to show: the blank image's colour fills the screen, or the screen goes black.
    if (Video_GetBlankColour() >= 2) {
        port_osViSetRepeatLine(1);
    } else {
        port_osViBlack(1);
        port_osViSetXScale(1.0f);
    }
    if (std::uint16_t* blank = BlankPixels(); blank != nullptr) {
        port_osViSwapBuffer(blank);
    }
    if (modeChanged) {
        Video_SetMode(v.current.resolutionMode, v.current.displayOption);
    }
}

// Lets the other game threads run and the retraces come: a thread that only yielded would keep the
// game busy, and the next retrace, which may be what it waits for, would never come.
void WaitAbout1Retrace() {
    MessageQueue queue{};
    std::uint64_t cell = 0;
    port_osCreateMesgQueue(&queue, &cell, 1);
    port_osSetTimer(nullptr, PORT_TICKS_PER_RETRACE, 0, &queue, 1);
    Port_RecvMesg64(&queue, nullptr, 1);
}

void VideoThreadMain(void*) {
    VideoThread& v = sVideo;
    Port_SetFpuControl(kGameFpuControl);
    v.next = FrameRequest{};
    v.current = FrameRequest{};
    v.shown = FrameRequest{};
    SetRequestHeader(v.current);
    SetRequestHeader(v.shown);
    Sched_InitClient(&v.client, SCHED_CLIENT_ORDINARY, kClientCells);
    Sched_AddClient(&v.client);
    InitTaskRecord();
    for (;;) {
        while (Sched_GetResetCounter() != 0) {
            Sched_WaitRetrace(&v.client);
            DrainRetraces();
            Sched_WaitRetrace(&v.client);
        }
        Profiler_MarkMain(0);
        v.waiting = true;
        std::uint64_t message = 0;
        Port_RecvMesg64(&v.requests, &message, 1);
        v.waiting = false;
        Profiler_MarkMain(1);
        Profiler_MarkMain(2);
        auto* request = reinterpret_cast<FrameRequest*>(static_cast<std::uintptr_t>(message));
        if (request == reinterpret_cast<FrameRequest*>(&sStopRequest)) {
            return;
        }
        if (request != nullptr) {
            v.next = *request;
        } else {
            v.next = v.current;
            v.next.displayList = nullptr;
            v.next.displayListLength = 0;
            v.next.framebuffer = nullptr;
        }
        v.lastRetraces = Video_ProcessFrame();
        port_osSendMesg(&v.done, VIDEO_DONE, 0);
    }
}

} // namespace

extern "C" {

uint8_t Video_ProcessFrame(void) {
    VideoThread& v = sVideo;
    std::uint32_t i = 0;
    // 1. A list whose framebuffer is not on screen can be drawn at once.
    bool queued = false;
    if (v.next.displayList != nullptr && v.next.framebuffer != v.shown.framebuffer &&
        v.next.framebufferIndex != v.shown.framebufferIndex) {
        QueueFrameTask(v.next, 1);
        queued = true;
    }
    // 2. The shown frame stays for its frame option's retraces.
    for (std::int32_t k = 0; k + 1 < v.shown.frameOption; ++k) {
        i += WaitRetrace();
    }
    i += DrainRetraces();
    // 3. The current frame goes on screen.
    Swap();
    // 4. Otherwise the list is drawn from the next retrace on, after the swap.
    if (!queued && v.next.displayList != nullptr) {
        QueueFrameTask(v.next, 0);
    }
    // 5.
    v.shown = v.current;
    v.current = v.next;
    // 6. and 7.
    Profiler_MarkMain(3);
    i += WaitRetrace();
    const std::uint32_t count = Port_XcheckRetraceValue(i);
    while (i < count || Port_XcheckInRetraceWindow() != 0) {
        i += WaitRetrace();
    }
    return static_cast<std::uint8_t>(count);
}

void Video_Start(void) {
    VideoThread& v = sVideo;
    port_osCreateMesgQueue(&v.requests, &v.requestCell, 1);
    port_osCreateMesgQueue(&v.done, &v.doneCell, 1);
    v.xScale = 1.0f;
    port_osViSetXScale(v.xScale);
    v.blank = nullptr;
    const std::uint32_t area = 2 * kBlankAreaPixels;
    if (auto* block = static_cast<std::uint8_t*>(Heap_Alloc(sizeof(FrameImage) + 64 + area, 1));
        block != nullptr) {
        v.blank = reinterpret_cast<FrameImage*>(block);
        FrameImage_Init(v.blank, 0, FRAME_IMAGE_16BIT, VIDEO_BLANK_WIDTH, 1, block + sizeof(FrameImage));
        Video_FillBlankImage(0x0001);
    } else {
        std::fprintf(stderr, "[video] no room for the blank image\n");
    }
    port_osCreateThread(&v.client.thread, VIDEO_THREAD_ID, VideoThreadMain, nullptr, nullptr,
                        VIDEO_THREAD_PRIORITY);
    v.started = true;
    port_osStartThread(&v.client.thread);
    Dma_ReadRom(sBootCode, VIDEO_BOOT_CODE_ROM_START, VIDEO_BOOT_CODE_ROM_END, 0);
}

void Video_SubmitFrame(FrameRequest* request) {
    port_osSendMesg(&sVideo.requests, reinterpret_cast<std::uintptr_t>(request), 0);
}

void Video_WaitFrameDone(void) {
    Port_RecvMesg64(&sVideo.done, nullptr, 1);
}

void Video_WaitFrames(int32_t n) {
    for (std::int32_t k = 0; k < n; ++k) {
        Video_SubmitFrame(nullptr);
        Video_WaitFrameDone();
    }
}

int32_t Video_IsReady(void) {
    return sVideo.current.displayList == nullptr || sVideo.task.replyQueue.validCount > 0 ? 1 : 0;
}

void Video_WaitUntilReady(void) {
    while (Video_IsReady() == 0) {
        port_osYieldThread();
        if (Video_IsReady() != 0) {
            return;
        }
        WaitAbout1Retrace();
    }
}

uint8_t Video_GetLastRetraces(void) {
    return sVideo.lastRetraces;
}

int32_t Video_GetFramesPerSecond(void) {
    if (sTestFramesPerSecond != 0) {
        return sTestFramesPerSecond;
    }
    return GAME_TV_TYPE == 0 ? 50 : 60;
}

void Video_SetFramesPerSecondForTests(int32_t fps) {
    sTestFramesPerSecond = fps;
}

void Video_SetLastRetracesForTests(uint8_t retraces) {
    sVideo.lastRetraces = retraces;
}

void Video_FillBlankImage(uint16_t colour) {
    std::uint16_t* pixels = BlankPixels();
    if (pixels == nullptr) {
        return;
    }
    const std::uint8_t be[2] = {static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
    std::uint16_t stored;
    std::memcpy(&stored, be, sizeof stored);
    for (std::uint32_t i = 0; i < kBlankAreaPixels; ++i) {
        pixels[i] = stored;
    }
}

uint16_t Video_GetBlankColour(void) {
    const std::uint16_t* pixels = BlankPixels();
    return pixels != nullptr ? ReadBe16(pixels) : 0;
}

int32_t Video_IsBlankImageUniform(void) {
    const std::uint16_t* pixels = BlankPixels();
    if (pixels == nullptr) {
        return 1;
    }
    for (std::uint32_t i = 1; i < VIDEO_BLANK_WIDTH; ++i) {
        if (pixels[i] != pixels[0]) {
            return 0;
        }
    }
    return 1;
}

int32_t Video_IsBlankImageShown(void) {
    const std::uint16_t* pixels = BlankPixels();
    return pixels != nullptr && port_osViGetCurrentFramebuffer() == pixels ? 1 : 0;
}

FrameImage* Video_GetBlankImage(void) {
    return sVideo.blank;
}

void Video_ForceBlack(void) {
    sVideo.forceBlack = true;
}

void Video_AllowPicture(void) {
    sVideo.forceBlack = false;
}

void Video_SetMode(uint32_t resolution, uint32_t option) {
    const std::uint32_t index = option + 2 * resolution + (GAME_TV_TYPE == 2 ? 4 : 0);
    if (index >= sizeof gVideoModeIndex) {
        return;
    }
    const std::uint8_t record = gVideoModeIndex[index];
    port_osViSetMode(record < VIDEO_MODE_RECORD_COUNT ? gVideoModeRecords[record] : nullptr);
    for (int k = 0; k < 3; ++k) {
        port_EmptyStub(0);
    }
}

void Video_ReapplyMode(void) {
    Video_SetMode(sVideo.current.resolutionMode, sVideo.current.displayOption);
}

FrameImage* Video_GetShownFramebuffer(void) {
    return sVideo.shown.framebuffer;
}

float Video_GetScaleSetting(void) {
    return gVideoScaleSetting;
}

void FrameRequest_Init(FrameRequest* request, uint8_t frameOption, uint8_t resolutionMode,
                       uint8_t displayOption, uint8_t framebufferIndex, DisplayCommand* displayList,
                       uint32_t displayListLength, FrameImage* framebuffer) {
    request->frameOption = frameOption;
    request->resolutionMode = resolutionMode;
    request->displayOption = displayOption;
    request->framebufferIndex = framebufferIndex;
    request->displayList = displayList;
    request->displayListLength = displayListLength;
    request->framebuffer = framebuffer;
}

void Video_StopThreadForTests(void) {
    if (sVideo.started) {
        // A reset stops the thread; it must run to see the stop.
        port_osStartThread(&sVideo.client.thread);
        port_osSendMesg(&sVideo.requests, reinterpret_cast<std::uintptr_t>(&sStopRequest), 1);
    }
    // The program starts the thread once; a test starts it for every run, and each start's blank
    // image would stay on the heap's top for good. Given back only while it is the newest top
    // block: freeing it would free a block a run left above it too, and hide that leak.
    if (FrameImage* blank = sVideo.blank; blank != nullptr) {
        sVideo.blank = nullptr;
        const HeapBlockHeader* newest = Heap_GetState()->topHead;
        if (reinterpret_cast<const std::uint8_t*>(newest) + sizeof(HeapBlockHeader) ==
            reinterpret_cast<const std::uint8_t*>(blank)) {
            Heap_Free(blank);
        }
    }
}

void Video_ResetForTests(void) {
    sVideo = VideoThread{};
    sTestFramesPerSecond = 0;
}

} // extern "C"
