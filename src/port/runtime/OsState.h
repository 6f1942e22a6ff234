#pragma once

// The state behind the thread and message calls, all under one lock (the OS lock): the thread
// table and the run token, the queues' wait lists and message stores, and the event table. One
// object for the process, so a reset for tests puts all of it back at once.
//
// Sections: the host thread record, wait lists, the state object (token algorithms, wait lists),
// the load offset for "@stack" lines.

#include "HostThreads.h"

#include "port/runtime/MessageQueues.h"
#include "port/runtime/OsRecords.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Port {

enum ThreadState : std::int32_t {
    kThreadStopped = 0, // never started, stopped, ended or destroyed
    kThreadReady = 1,   // the holder of the token is always ready
    kThreadWaiting = 2, // blocked on a message queue
};

inline constexpr int kSavedFrameCapacity = 16;

// The host record of one game thread; the game's ThreadRecord is never read back. A record that a
// later creation under the same ThreadRecord replaced is freed once its host thread has ended: until
// then that thread may still run on it.
struct Thread {
    ThreadRecord* record = nullptr;
    std::int32_t id = 0;
    std::int32_t priority = 0;
    std::int32_t state = kThreadStopped;
    PortThreadEntry entry = nullptr;
    void* argument = nullptr;
    bool started = false;
    bool dead = false;
    // The host thread's body is over (returned, unwound or never ran): nothing of the game's runs on
    // it any more.
    bool ended = false;
    std::condition_variable endedSignal;
    // A later creation under the same ThreadRecord took its place in the table.
    bool replaced = false;
    // Destroying game threads waiting for its end: it outlives their wait.
    std::int32_t endWaiters = 0;
    // Orders threads of equal priority: the one that became ready first runs first.
    std::uint64_t readySequence = 0;
    std::condition_variable wake;
    MessageQueue* waitingOn = nullptr;
    std::array<void*, kSavedFrameCapacity> savedFrames{};
    std::int32_t savedFrameCount = 0;
    std::uint64_t blocks = 0;
};

// Thrown at a destroyed game thread where it waits, so its host thread unwinds to its body's end
// and ends: a destroyed thread leaves no host thread or stack behind. Caught only there.
struct ThreadEnd {};

// Threads blocked on one queue, each list in the order they blocked.
struct WaitLists {
    std::deque<Thread*> receivers;
    std::deque<Thread*> senders;
};

struct EventBinding {
    MessageQueue* queue = nullptr;
    std::uint64_t message = 0;
};

class OsState {
  public:
    static OsState& Get();

    std::mutex& Lock() { return mLock; }

    // The calling host thread's game thread, or null on a host thread that is not a game thread.
    static Thread* Current();
    static void SetCurrent(Thread* thread);

    // Everything below needs the OS lock held.

    // Null selects the caller; an unknown record selects nothing.
    Thread* Find(ThreadRecord* record) const;
    // Replaces an earlier record under the same ThreadRecord; that one is freed at once when its
    // host thread has ended (or never existed), else once it ends (FreeReplaced).
    Thread* Create(ThreadRecord* record);
    // Frees the replaced records nothing can touch any more: host thread ended, no destroy waiting.
    void FreeReplaced();
    // Host records held, replaced ones not yet freed among them (tests).
    std::size_t RecordCount() const { return mAllThreads.size(); }
    Thread* Holder() const { return mHolder; }
    void SetHolder(Thread* thread) { mHolder = thread; }
    const std::unordered_map<ThreadRecord*, Thread*>& Table() const { return mTable; }

    std::uint64_t NextReadyStamp() { return ++mReadyCounter; }
    // Highest priority, then the earliest ready stamp; null when no thread is ready.
    Thread* BestReady() const;
    // Gives a free token to the best ready thread; with preempt also hands a held token to a
    // strictly better one.
    void Reschedule(bool preempt);
    void Fill() { Reschedule(false); }
    // Throws ThreadEnd once the thread is destroyed, the token or not.
    void WaitForToken(std::unique_lock<std::mutex>& lock, Thread* thread);
    // The end of every call that can change readiness: a game thread reschedules with preemption
    // and waits for the token; any other host thread only fills.
    void GiveWay(std::unique_lock<std::mutex>& lock);
    // Blocks until the thread is destroyed, then throws ThreadEnd.
    [[noreturn]] void WaitForever(std::unique_lock<std::mutex>& lock, Thread* thread);

    // A queue's lists are held only while a thread waits on it: the game makes queues on stacks and
    // in memory it frees, and lists kept for every address a queue ever had would grow for good.
    WaitLists& ListsOf(MessageQueue* queue) { return mWaitLists[queue]; }
    void DropWaitLists(MessageQueue* queue) { mWaitLists.erase(queue); }
    // A thread that leaves the waiting state other than by a message comes off its queue's list, so
    // no message readies a stopped thread or is spent on a dead one.
    void LeaveWaitList(Thread* thread);
    // Readies the thread of highest priority waiting on that side of the queue, the first appended
    // among equals.
    void WakeOne(MessageQueue* queue, std::deque<Thread*> WaitLists::*side);
    std::vector<std::uint64_t>& StoreOf(MessageQueue* queue) { return mStores[queue]; }
    std::array<EventBinding, PORT_SYSTEM_EVENT_COUNT>& Events() { return mEvents; }

    // The host threads running game threads; their calls take their own lock, not the OS lock.
    HostThreads& HostThreadsOfGame() { return mHostThreads; }

    void ResetForTests();

  private:
    void WakeOne(std::deque<Thread*>& list);
    // Drops the queue's lists once no thread waits on it.
    void DropIfNoneWaits(std::unordered_map<MessageQueue*, WaitLists>::iterator lists);

    std::mutex mLock;
    std::unordered_map<ThreadRecord*, Thread*> mTable;
    std::vector<std::unique_ptr<Thread>> mAllThreads;
    Thread* mHolder = nullptr;
    std::uint64_t mReadyCounter = 0;
    std::unordered_map<MessageQueue*, WaitLists> mWaitLists;
    std::unordered_map<MessageQueue*, std::vector<std::uint64_t>> mStores;
    std::array<EventBinding, PORT_SYSTEM_EVENT_COUNT> mEvents{};
    HostThreads mHostThreads;
};

// Where the program image was loaded, so that "@stack" addresses map back to it.
unsigned long ImageLoadOffset();

} // namespace Port
