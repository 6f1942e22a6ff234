// The task scheduler's message scripts: which task runs when, when each is answered, the retrace
// messages by client type, and the reset with the eraser.

#include "../EngineFixture.h"

#include "game/core/Scheduler.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/Threads.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// A task with its reply queue and a list of two commands whose first carries the task's mark.
struct Task {
    SchedTask record{};
    DisplayCommand list[2] = {};
    // Sixteen bytes, the 16 in the "audio 16" events below.
    std::uint32_t audioList[4] = {};

    // The record points at this object's own lists and reply cell, so a Task must stay in place
    // until the scheduler is done with it. The reply queue holds one message, enough for the
    // single answer.
    Task(std::uint32_t type, std::uint64_t mark) {
        record.task.type = type;
        // 0xE7 is a pipe sync, whose second word has no effect, so the mark can ride there; 0xDF
        // ends the list.
        list[0] = DisplayCommand{0xE7000000, mark};
        list[1] = DisplayCommand{0xDF000000, 0};
        record.task.data = type == PORT_TASK_AUDIO ? static_cast<void*>(audioList) : static_cast<void*>(list);
        record.task.dataSize = type == PORT_TASK_AUDIO ? sizeof audioList : sizeof list;
        port_osCreateMesgQueue(&record.replyQueue, &record.replyCell, 1);
    }
    // Whether "DONE" came, taking it.
    bool Answered() {
        std::uint64_t message = 0;
        // Flag 0 does not wait, so this can also prove that an answer has not come.
        return Port_RecvMesg64(&record.replyQueue, &message, 0) == 0 && message == SCHED_DONE;
    }
    void AwaitAnswer() {
        std::uint64_t message = 0;
        // Flag 1 blocks the body's thread, which lets the scheduler and the idle hook run; waiting
        // here on a task that was replaced would not end.
        Port_RecvMesg64(&record.replyQueue, &message, 1);
        EXPECT_EQ(message, SCHED_DONE);
    }
};

// A client of the body's own, to wait for retraces on.
struct Client {
    SchedClient record{};
    // The record is registered by its address and has to be taken off before it goes away, hence
    // the destructor; a Client must not be copied for the same reason.
    explicit Client(std::int32_t type, std::int32_t cells = 4) {
        Sched_InitClient(&record, type, cells);
        Sched_AddClient(&record);
    }
    ~Client() { Sched_RemoveClient(&record); }
    std::vector<std::uint32_t> Drain() {
        std::vector<std::uint32_t> messages;
        for (std::uint32_t m; (m = Sched_PollClient(&record)) != SCHED_NULL;) {
            messages.push_back(m);
        }
        return messages;
    }
};

// The marks of the lists drawn, in order.
std::vector<std::uint64_t> Marks(const std::vector<std::vector<DisplayCommand>>& lists) {
    std::vector<std::uint64_t> marks;
    for (const auto& list : lists) {
        marks.push_back(list.empty() ? 0 : list[0].w1);
    }
    return marks;
}

void Post(std::uint32_t message) {
    Port_SendMesgNoBlock(Sched_GetQueue(), message);
}

using Scheduler = EngineTest;

TEST_F(Scheduler, AGraphicsTaskForNowRunsAtOnceAndOnlyTheLastOneForTheRetraceRuns) {
    RunGame(
        [] {
            Task now(PORT_TASK_GRAPHICS, 1);
            // A second argument of 1 asks for the task to run now, 0 for it to wait for the
            // retrace; 1 comes back when the task is taken.
            ASSERT_EQ(Sched_QueueTask(&now.record, 1), 1);
            EXPECT_TRUE(now.Answered()) << "drawn before the scheduler gave way";
            EXPECT_EQ(now.record.state, SCHED_TASK_FINISHED);
            EXPECT_EQ(now.record.displayState, SCHED_DISPLAY_DONE);

            Task first(PORT_TASK_GRAPHICS, 2);
            Task second(PORT_TASK_GRAPHICS, 3);
            Sched_QueueTask(&first.record, 0);
            // There is one waiting place for a graphics task, so mark 3 pushes out mark 2, which
            // is neither drawn nor answered.
            Sched_QueueTask(&second.record, 0);
            Client client(SCHED_CLIENT_ORDINARY);
            EXPECT_EQ(Sched_WaitRetrace(&client.record), SCHED_VTRE);
            EXPECT_FALSE(first.Answered()) << "replaced before its retrace";
            EXPECT_TRUE(second.Answered());
        },
        kScheduler);
    EXPECT_EQ(Marks(Lists()), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"list 0", "retrace 1", "list 1"}));
}

// Each case redirects one of the two completion events to message 0, so that the scheduler hears
// of one half only. The idle hook then posts the other half's message while the body waits in
// AwaitAnswer, which fixes the order of the two events.
TEST_F(Scheduler, AGraphicsTaskIsAnsweredAtTheLaterOfItsTwoEvents) {
    struct Case {
        const char* name;
        // The host's event that is held back: the message the test then posts for it.
        std::uint32_t heldEvent;
        std::uint32_t lateMessage;
    };
    for (const Case c : {Case{"task done first", PORT_EVENT_DP_DONE, SCHED_MSG_DISPLAY_DONE},
                         Case{"display done first", PORT_EVENT_SP_DONE, SCHED_MSG_TASK_DONE}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test, so the log is cleared for the jpeg count at the end.
        ClearEvents();
        bool posted = false;
        mOnIdle = [&] {
            if (posted) {
                return false;
            }
            posted = true;
            Post(c.lateMessage);
            return true;
        };
        RunGame(
            [&] {
                // The held event posts a message the scheduler ignores.
                port_osSetEventMesg(c.heldEvent, Sched_GetQueue(), 0);
                Task task(PORT_TASK_GRAPHICS, 1);
                Sched_QueueTask(&task.record, 1);
                EXPECT_FALSE(task.Answered()) << "one event is not enough";
                Task picture(PORT_TASK_JPEG, 2);
                EXPECT_EQ(Sched_QueueTask(&picture.record, 1), 0)
                    << "refused while the graphics task is pending";
                Task other(99, 3);
                EXPECT_EQ(Sched_QueueTask(&other.record, 1), 0) << "not a task type";
                task.AwaitAnswer();
                EXPECT_EQ(task.record.state, SCHED_TASK_FINISHED);
                // The event gets its own message back before the last task, because the idle hook
                // has used up its one post and Answered does not wait.
                port_osSetEventMesg(c.heldEvent, Sched_GetQueue(), c.lateMessage);
                Task after(PORT_TASK_JPEG, 4);
                mJpegTask = [](JpegTaskParams*) {};
                EXPECT_EQ(Sched_QueueTask(&after.record, 1), 1) << "the graphics slot is free again";
                EXPECT_TRUE(after.Answered());
            },
            kScheduler);
        EXPECT_TRUE(posted);
        const std::vector<std::string> events = Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "jpeg"), 1);
    }
}

TEST_F(Scheduler, AudioGoesFirstAndARunningGraphicsTaskIsAskedToYield) {
    // At a retrace with both waiting, audio runs first and the graphics task after it.
    RunGame(
        [] {
            Task graphics(PORT_TASK_GRAPHICS, 1);
            Task audio(PORT_TASK_AUDIO, 2);
            // Audio is queued second, so its place before the list in the log comes from the
            // scheduler and not from the order of calls.
            Sched_QueueTask(&graphics.record, 0);
            Sched_QueueTask(&audio.record, 0);
            Client client(SCHED_CLIENT_ORDINARY);
            Sched_WaitRetrace(&client.record);
            EXPECT_TRUE(audio.Answered());
            EXPECT_TRUE(graphics.Answered());
        },
        kScheduler);
    EXPECT_EQ(Events(), (std::vector<std::string>{"retrace 1", "audio 16", "list 0"}));
}

TEST_F(Scheduler, AnAudioTaskQueuedWhileGraphicsRunStartsWhenTheGraphicsTaskEnds) {
    // The task-done events reach the scheduler only when the test posts them, so the graphics task
    // is still running when the audio task's retrace comes.
    int posted = 0;
    mOnIdle = [&] {
        // Held until a retrace has come, so the graphics task is still running when audio falls
        // due. The first post ends the graphics task and lets audio start; the second ends audio.
        if (Retraces() >= 1 && posted < 2) {
            ++posted;
            Post(SCHED_MSG_TASK_DONE);
            return true;
        }
        return false;
    };
    RunGame(
        [] {
            port_osSetEventMesg(PORT_EVENT_SP_DONE, Sched_GetQueue(), 0);
            Task graphics(PORT_TASK_GRAPHICS, 1);
            Sched_QueueTask(&graphics.record, 1);
            EXPECT_EQ(graphics.record.state, SCHED_TASK_RUNNING);
            Task audio(PORT_TASK_AUDIO, 2);
            Sched_QueueTask(&audio.record, 0);
            Client client(SCHED_CLIENT_ORDINARY);
            Sched_WaitRetrace(&client.record);
            // The request alone does not start audio: it waits until the graphics task's end has
            // been reported.
            EXPECT_EQ(graphics.record.state, SCHED_TASK_YIELD_REQUESTED);
            EXPECT_EQ(audio.record.state, SCHED_TASK_QUEUED) << "waits for the graphics task's end";
            graphics.AwaitAnswer();
            audio.AwaitAnswer();
        },
        kScheduler);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"list 0", "retrace 1", "audio 16"}));
}

TEST_F(Scheduler, RetracesReachClientsByTypeAndAResetStopsTheOrdinaryOnes) {
    std::vector<std::string> log;
    // A client thread of its own, of a priority above the body's: it logs what it receives.
    static SchedClient sOrdinaryThread;
    // Static because the thread's entry is a lambda turned into a plain function pointer and so
    // cannot capture.
    static std::vector<std::string>* sLog;
    sLog = &log;
    RunGame(
        [&] {
            Client ordinary(SCHED_CLIENT_ORDINARY, 1);
            // Waited on at each retrace below, so it keeps the body in step and its cells do not
            // fill.
            Client always(SCHED_CLIENT_ALWAYS, 4);
            Client resetOnly(SCHED_CLIENT_RESET_ONLY, 4);
            EXPECT_EQ(Sched_PollClient(&always.record), SCHED_NULL);
            sOrdinaryThread = SchedClient{};
            Sched_InitClient(&sOrdinaryThread, SCHED_CLIENT_ORDINARY, 4);
            port_osCreateThread(
                &sOrdinaryThread.thread, 30,
                [](void*) {
                    Sched_AddClient(&sOrdinaryThread);
                    // A message of 0 ends the loop; the body sends it last.
                    for (std::uint32_t m; (m = Sched_WaitRetrace(&sOrdinaryThread)) != 0;) {
                        sLog->push_back("thread " + std::to_string(m == SCHED_VTRE));
                    }
                    Sched_RemoveClient(&sOrdinaryThread);
                },
                nullptr, nullptr, 30);
            port_osStartThread(&sOrdinaryThread.thread);

            Sched_WaitRetrace(&always.record);
            EXPECT_EQ(ordinary.Drain(), std::vector<std::uint32_t>{SCHED_VTRE});
            EXPECT_TRUE(resetOnly.Drain().empty()) << "no reset, no messages";
            EXPECT_EQ(Sched_GetResetCounter(), 0);

            port_osSendMesg(Sched_GetQueue(), SCHED_MSG_RESET, 0);
            // Already 1 on return from the send: the scheduler has dealt with the message before
            // the body goes on.
            EXPECT_EQ(Sched_GetResetCounter(), 1);
            std::vector<std::int16_t> counters;
            for (int i = 0; i < 32; ++i) {
                Sched_WaitRetrace(&always.record);
                counters.push_back(Sched_GetResetCounter());
            }
            // Entry i is i + 2 up to 30: entry 0 gives 2, 27 gives 29, 28 gives 30, and the last,
            // 31, is still 30.
            EXPECT_EQ(counters[0], 2);
            EXPECT_EQ(counters[27], 29);
            EXPECT_EQ(counters[28], 30);
            EXPECT_EQ(counters.back(), 30) << "it stops climbing";
            EXPECT_TRUE(ordinary.Drain().empty()) << "ordinary clients get nothing during a reset";
            // 32 messages were due for four cells; the rest are dropped and do not hold up the
            // scheduler.
            EXPECT_EQ(resetOnly.Drain().size(), 4u) << "its four cells, full";
            // One retrace before the reset and 32 after it.
            EXPECT_EQ(Sched_GetRetraceCount(), 33u);

            // The stopped thread takes nothing until it is started again.
            Port_SendMesgNoBlock(&sOrdinaryThread.queue, SCHED_VTRE);
            // Gives the thread a chance to take the message; it stays stopped, so "restart" is
            // logged before its second entry.
            port_osYieldThread();
            sLog->push_back("restart");
            port_osStartThread(&sOrdinaryThread.thread);
            port_osSendMesg(&sOrdinaryThread.queue, 0, 1);
        },
        kScheduler);
    EXPECT_EQ(log, (std::vector<std::string>{"thread 1", "restart", "thread 1"}));
}

// The eraser blacks out 16 rows of the shown 320-wide framebuffer a retrace, then the picture.
TEST_F(Scheduler, AResetErasesTheShownFramebufferInSixteenRetraces) {
    RunGameInMark(
        [] {
            Gfx_CreateDynamicBuffers(0x2000, 1);
            GameScreen* screen = Screen_Create(0, 1, 2, 0, 1, 1);
            ASSERT_NE(screen, nullptr);
            // Filled with white beforehand, so that erased rows stand out; null entries are
            // skipped.
            for (FrameImage* fb : screen->framebuffers) {
                if (fb != nullptr) {
                    std::fill_n(static_cast<std::uint16_t*>(fb->pixels), 320 * 240, 0xFFFF);
                }
            }
            Screen_Activate(screen);
            Screen_EndFrame();
            Screen_EndFrame();
            FrameImage* shown = Video_GetShownFramebuffer();
            ASSERT_NE(shown, nullptr);
            const auto row = [&](int y) {
                return static_cast<const std::uint16_t*>(shown->pixels)[320 * y + 5];
            };
            Client always(SCHED_CLIENT_ALWAYS, 4);
            Sched_WaitRetrace(&always.record);
            EXPECT_EQ(row(0), 0xFFFF) << "no reset: no erasing";

            port_osSendMesg(Sched_GetQueue(), SCHED_MSG_RESET, 0);
            // After eight retraces a row is black when y mod 16 is below 8: 23 and 231 give 7 and
            // are black, 24 and 239 give 8 and 15 and are not.
            for (int i = 0; i < 8; ++i) {
                Sched_WaitRetrace(&always.record);
            }
            const std::uint16_t black = 0x0100; // 0x0001 in the framebuffer's big-endian order
            for (int y : {0, 7, 16, 23, 224, 231}) {
                EXPECT_EQ(row(y), black) << "row " << y;
            }
            for (int y : {8, 15, 24, 239}) {
                EXPECT_EQ(row(y), 0xFFFF) << "row " << y;
            }
            for (int i = 0; i < 8; ++i) {
                Sched_WaitRetrace(&always.record);
            }
            EXPECT_EQ(std::count(static_cast<const std::uint16_t*>(shown->pixels),
                                 static_cast<const std::uint16_t*>(shown->pixels) + 320 * 240, black),
                      320 * 240);
            {
                // In a block of its own, so the lock is gone before the next wait; sleeping with
                // it would hold up whatever needs the mutex to bring the retrace.
                std::lock_guard lock(Port::VideoMutex());
                EXPECT_FALSE(Port::Video().blackout);
            }
            Sched_WaitRetrace(&always.record);
            std::lock_guard lock(Port::VideoMutex());
            EXPECT_TRUE(Port::Video().blackout) << "the seventeenth retrace blacks the picture out";
        },
        kAll);
}

TEST_F(Scheduler, AResetDarkensTheBlankImageWhileItIsShown) {
    RunGame(
        [] {
            Video_FillBlankImage(0xFFFF);
            Video_WaitFrames(1);
            ASSERT_EQ(Video_IsBlankImageShown(), 1);
            Client always(SCHED_CLIENT_ALWAYS, 4);
            port_osSendMesg(Sched_GetQueue(), SCHED_MSG_RESET, 0);
            std::vector<std::uint16_t> colours;
            for (int i = 0; i < 16; ++i) {
                Sched_WaitRetrace(&always.record);
                colours.push_back(Video_GetBlankColour());
            }
            // Packs one 5-bit level into three channels and keeps the low bit set: level 29 gives
            // 0xEF7B, level 0 gives 0x0001.
            const auto grey = [](int c) { return static_cast<std::uint16_t>(c << 11 | c << 6 | c << 1 | 1); };
            // Entry i is 31 x (15 - i) / 16 with the fraction dropped: 29.06 gives 29, then 27.1
            // gives 27, 1.9 gives 1 at i = 14, and i = 15 gives 0.
            EXPECT_EQ(colours[0], grey(29)) << "31 x 15 / 16";
            EXPECT_EQ(colours[1], grey(27));
            EXPECT_EQ(colours[14], grey(1));
            EXPECT_EQ(colours[15], grey(0));
            EXPECT_EQ(Video_IsBlankImageUniform(), 1);
        },
        kAll);
}

} // namespace
} // namespace KorvaneTest
