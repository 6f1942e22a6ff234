#pragma once

// The game's engine core as it runs: a game thread of the main thread's priority with the DMA
// service, the task scheduler, the video thread and (when asked) the eraser started, a heap of the
// test's own with the system pool, a synthetic cartridge image, and the test's own thread playing the
// host's main thread and retrace driver. Whenever the game has gone idle the test's thread fires the
// timers then due, or else makes one retrace; graphics tasks and swaps are taken as the main loop
// takes them, into a record of what was drawn and shown.

#include "DisplayListReader.h"
#include "GameFixtures.h"

#include "game/core/Scheduler.h"

#include "port/runtime/AudioTask.h"
#include "port/runtime/DisplayListTranslation.h"
#include "port/runtime/JpegTask.h"

#include "support/GameRomBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace KorvaneTest {

// A child process's failures, to its error stream, which the parent's death test shows.
inline void PrintFailures() {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
        }
    }
}

class EngineTest : public ::testing::Test {
  public:
    // The events' name of a buffer: "fb<i>" for the screen's framebuffers as given, "blank".
    void NameBuffer(const void* pixels, const std::string& name);

  protected:
    enum Services : unsigned {
        kScheduler = 1,
        kVideo = 2,
        kEraser = 4,
        kAll = kScheduler | kVideo | kEraser,
    };

    EngineTest();
    ~EngineTest() override;

    // Runs the body on game thread 6 (priority 20) with the services started, and stops them after.
    // Fails when the body has not returned after maxRetraces retraces. Without waitForThreads it
    // returns once the body has, leaving threads the body parked for good (a child process's test).
    // Fails too when the game heap's free bytes after the run are not those before it.
    void RunGame(const std::function<void()>& body, unsigned services = kScheduler | kVideo,
                 int maxRetraces = 2000, bool waitForThreads = true);
    // RunGame with the body inside a heap mark of its own, as a mode runs: what the body takes (a
    // screen, its buffers, a loaded file) goes back with the mark.
    void RunGameInMark(const std::function<void()>& body, unsigned services = kScheduler | kVideo,
                       int maxRetraces = 2000);

    // In order: "list <n>" for each graphics task drawn (lists[n] holds its commands up to the end of
    // the list), "swap <name>" for each swap shown (names from Name), "audio <bytes>", "jpeg",
    // "retrace <count>" for each retrace made.
    std::vector<std::string> Events() const;
    std::vector<std::vector<DisplayCommand>> Lists() const;
    void ClearEvents();
    // Whether events and lists are recorded from now on (they are at the start): a test that counts
    // the host's memory while the game plays on turns it off.
    void RecordFrames(bool record);
    // Retraces made so far.
    std::uint64_t Retraces() const;

    // Called on the scheduler's thread for every JPEG task instead of the host's decoding.
    std::function<void(JpegTaskParams*)> mJpegTask;
    // Called on the test's thread for every audio task before it is recorded.
    std::function<void(const AudioListCmd*, std::uint32_t)> mAudioTask;
    // Called on the test's thread whenever the game has gone idle; true when it acted (posted a
    // message), which then stands in for that turn's retrace.
    std::function<bool()> mOnIdle;

    TranslationDrops mDrops;
    TestHeap mHeap{8 * 1024 * 1024};
    GameRomBuilder mRom;
};

// The display-list commands from start to end of a span, for comparing word by word.
std::vector<DisplayCommand> Commands(const DisplayCommand* start, const DisplayCommand* end);

} // namespace KorvaneTest
