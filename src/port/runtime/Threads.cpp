// The game's thread calls on the run token: creation and the host thread's body, start, stop,
// destroy, priority, yield, and the idle query and thread dump for the retrace driver.

#include "port/runtime/Threads.h"

#include "OsState.h"
#include "RuntimeSwitches.h"

#include "port/runtime/Activity.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace Port {

namespace {

// The crash handlers run on an alternate stack, and each host thread needs its own.
constexpr std::size_t kAlternateStackBytes = 65536;

class AlternateSignalStack {
  public:
    AlternateSignalStack() {
        mBlock = std::malloc(kAlternateStackBytes);
        if (mBlock == nullptr) {
            return; // the thread runs without one
        }
        stack_t stack{};
        stack.ss_sp = mBlock;
        stack.ss_size = kAlternateStackBytes;
        stack.ss_flags = 0;
        if (sigaltstack(&stack, &mPrevious) != 0) {
            std::free(mBlock);
            mBlock = nullptr;
        }
    }
    // Put back what the thread had, so nothing that tears down the thread's own stack is handed ours.
    ~AlternateSignalStack() {
        if (mBlock == nullptr) {
            return;
        }
        sigaltstack(&mPrevious, nullptr);
        std::free(mBlock);
    }
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

  private:
    void* mBlock = nullptr;
    stack_t mPrevious{};
};

int CallerId() {
    const Thread* self = OsState::Current();
    return self != nullptr ? self->id : -1;
}

void ThreadMain(Thread* thread) {
    OsState& os = OsState::Get();
    OsState::SetCurrent(thread);
    AlternateSignalStack alternateStack;
    bool runs = false;
    {
        std::unique_lock lock(os.Lock());
        // A thread destroyed before it first ran ends here; it never runs again.
        thread->wake.wait(lock, [&] { return os.Holder() == thread || thread->dead; });
        runs = !thread->dead;
    }
    if (runs) {
        try {
            thread->entry(thread->argument);
        } catch (const ThreadEnd&) {
            // Destroyed where it waited: its game frames are gone and the host thread ends here.
        }
    }
    std::unique_lock lock(os.Lock());
    thread->dead = true;
    thread->state = kThreadStopped;
    if (os.Holder() == thread) {
        os.SetHolder(nullptr);
    }
    os.Fill();
    thread->ended = true;
    thread->endedSignal.notify_all();
    OsState::SetCurrent(nullptr);
    if (thread->replaced) {
        os.FreeReplaced(); // the record may be gone from here on
    }
}

} // namespace

} // namespace Port

using Port::OsState;
using Port::Thread;

extern "C" {

void port_osCreateThread(ThreadRecord* record, int32_t id, PortThreadEntry entry, void* argument,
                         void* /*stack*/, int32_t priority) {
    if (record == nullptr) {
        return; // there is no record to find the thread under
    }
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    Thread* thread = os.Create(record);
    thread->id = id;
    thread->priority = priority;
    thread->entry = entry;
    thread->argument = argument;
    record->priority = priority;
    record->id = id;
    record->state = 1;
    if (Port::RuntimeSwitches::Trace()) {
        std::fprintf(stderr, "[os] create thread id=%d pri=%d\n", id, priority);
    }
}

void port_osStartThread(ThreadRecord* record) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* thread = os.Find(record);
    if (thread == nullptr || thread->dead) {
        return;
    }
    if (Port::RuntimeSwitches::Trace()) {
        std::fprintf(stderr, "[os] start thread id=%d (from %d)\n", thread->id, Port::CallerId());
    }
    os.LeaveWaitList(thread);
    thread->state = Port::kThreadReady;
    thread->readySequence = os.NextReadyStamp();
    if (!thread->started) {
        thread->started = true;
        if (!os.HostThreadsOfGame().Start([thread] { Port::ThreadMain(thread); })) {
            // It can never run: the token must not wait for it, nor a destroy for its end.
            thread->dead = true;
            thread->ended = true;
            thread->state = Port::kThreadStopped;
        }
    }
    os.GiveWay(lock);
}

void port_osStopThread(ThreadRecord* record) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* thread = os.Find(record);
    if (thread == nullptr) {
        return;
    }
    os.LeaveWaitList(thread);
    thread->state = Port::kThreadStopped;
    if (thread == OsState::Current()) {
        os.Reschedule(true);
        os.WaitForToken(lock, thread);
    } else if (thread == os.Holder()) {
        os.SetHolder(nullptr);
        os.Fill();
    }
}

void port_osDestroyThread(ThreadRecord* record) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* thread = os.Find(record);
    if (thread == nullptr) {
        return;
    }
    os.LeaveWaitList(thread);
    thread->dead = true;
    thread->state = Port::kThreadStopped;
    if (thread == os.Holder()) {
        // The best ready thread takes the token, or the game has gone idle.
        os.SetHolder(nullptr);
        os.Fill();
    }
    if (thread == OsState::Current()) {
        throw Port::ThreadEnd{}; // unwinds to the body's end: the call never returns
    }
    // The thread ends its host thread where it waits (or before it first ran). A game thread that
    // destroys it holds the token, so the other is in a wait: it waits until that has unwound, and
    // nothing of the destroyed thread runs once the call returns.
    thread->wake.notify_all();
    if (OsState::Current() != nullptr && thread->started) {
        ++thread->endWaiters;
        thread->endedSignal.wait(lock, [&] { return thread->ended; });
        --thread->endWaiters;
        if (thread->replaced) {
            os.FreeReplaced();
        }
    }
}

void port_osSetThreadPri(ThreadRecord* record, int32_t priority) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* thread = os.Find(record);
    if (thread == nullptr) {
        return;
    }
    thread->priority = priority;
    thread->record->priority = priority;
    if (thread != OsState::Current()) {
        os.Fill();
        return;
    }
    if (priority == 0 && thread->id == 1) {
        // The game's idle thread lowers itself to 0 once its boot work is done and would then spin
        // forever: it parks instead.
        thread->state = Port::kThreadStopped;
        os.Reschedule(true);
        os.WaitForToken(lock, thread);
        os.WaitForever(lock, thread);
    }
    os.Reschedule(true);
    os.WaitForToken(lock, thread);
}

void port_osYieldThread(void) {
    Thread* self = OsState::Current();
    if (self == nullptr) {
        return;
    }
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    self->readySequence = os.NextReadyStamp();
    os.SetHolder(nullptr);
    os.Reschedule(true);
    os.WaitForToken(lock, self);
}

ThreadRecord* port_osGetActiveThreads(void) {
    return nullptr;
}

bool Port_IsGameIdle(void) {
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    return os.Holder() == nullptr && os.BestReady() == nullptr;
}

void Port_DumpThreads(void) {
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    const Thread* holder = os.Holder();
    std::fprintf(stderr, "[threads] token: %d\n", holder != nullptr ? holder->id : -1);
    for (const auto& [record, thread] : os.Table()) {
        std::fprintf(stderr, "  id=%d pri=%d state=%d dead=%d waitingOn=%p", thread->id, thread->priority,
                     thread->state, thread->dead ? 1 : 0, static_cast<void*>(thread->waitingOn));
        if (const MessageQueue* queue = thread->waitingOn) {
            std::fprintf(stderr, " (queue %d/%d)", queue->validCount, queue->capacity);
        }
        std::fprintf(stderr, " blocks=%llu\n", static_cast<unsigned long long>(thread->blocks));
        if (thread->state == Port::kThreadWaiting) {
            std::fprintf(stderr, "@stack thread=%d slide=0x%lx:", thread->id, Port::ImageLoadOffset());
            for (int i = 2; i < thread->savedFrameCount; ++i) {
                std::fprintf(stderr, " %p", thread->savedFrames[static_cast<std::size_t>(i)]);
            }
            std::fprintf(stderr, "\n");
        }
    }
}

} // extern "C"
