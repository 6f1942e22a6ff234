/*
 * Runs the game's threads one at a time by passing a single run token between host threads. A call
 * that blocks or wakes a thread changes its state under the OS lock, Reschedule then picks the
 * holder, and WaitForToken parks each other caller on its own condition variable. Wait lists
 * connect queues to the threads blocked on them and exist only while someone waits. A destroyed
 * thread leaves its wait through the ThreadEnd exception, and its record is freed once nothing
 * uses it.
 */
#include "OsState.h"

#include "port/runtime/Activity.h"

#include <link.h>

#include <algorithm>

namespace Port {

namespace {

thread_local Thread* tCurrent = nullptr;

// Callback for dl_iterate_phdr, which stops at the first nonzero return, so only one object's load
// address is stored.
int FirstObjectOffset(dl_phdr_info* info, size_t /*size*/, void* data) {
    *static_cast<unsigned long*>(data) = static_cast<unsigned long>(info->dlpi_addr);
    return 1; // the program itself comes first
}

} // namespace

OsState& OsState::Get() {
    // Never destroyed: parked game threads still wait on it while the process exits.
    static OsState* const sState = new OsState;
    return *sState;
}

Thread* OsState::Current() {
    return tCurrent;
}

void OsState::SetCurrent(Thread* thread) {
    tCurrent = thread;
}

Thread* OsState::Find(ThreadRecord* record) const {
    if (record == nullptr) {
        return tCurrent;
    }
    const auto found = mTable.find(record);
    return found != mTable.end() ? found->second : nullptr;
}

Thread* OsState::Create(ThreadRecord* record) {
    // The game creates some threads again and again (one a battle, three a handheld run): the
    // record it replaces must not stay for good.
    if (const auto found = mTable.find(record); found != mTable.end()) {
        // This may free the record that the table still points to. The entry is overwritten below
        // while the lock is still held, so nobody sees the stale pointer.
        found->second->replaced = true;
        FreeReplaced();
    }
    mAllThreads.push_back(std::make_unique<Thread>());
    Thread* thread = mAllThreads.back().get();
    thread->record = record;
    mTable[record] = thread;
    return thread;
}

void OsState::FreeReplaced() {
    std::erase_if(mAllThreads, [this](const std::unique_ptr<Thread>& thread) {
        // A record that was never started has no host thread on it and can go at once. A started
        // one must have ended, and no destroying thread may still be waiting on its condition
        // variable.
        if (!thread->replaced || (thread->started && !thread->ended) || thread->endWaiters != 0) {
            return false;
        }
        // Nothing should still point at it; make sure nothing does.
        for (auto lists = mWaitLists.begin(); lists != mWaitLists.end();) {
            std::erase(lists->second.receivers, thread.get());
            std::erase(lists->second.senders, thread.get());
            // The successor is taken first, because dropping an empty entry invalidates the
            // iterator to it.
            const auto next = std::next(lists);
            DropIfNoneWaits(lists);
            lists = next;
        }
        if (mHolder == thread.get()) {
            mHolder = nullptr;
        }
        return true;
    });
}

// Looks only at the table, so replaced records are never chosen. With (priority 10, stamp 7), (10,
// 4) and (5, 1) all ready, the second wins.
Thread* OsState::BestReady() const {
    Thread* best = nullptr;
    for (const auto& [record, thread] : mTable) {
        if (thread->state != kThreadReady || thread->dead) {
            continue;
        }
        if (best == nullptr || thread->priority > best->priority ||
            (thread->priority == best->priority && thread->readySequence < best->readySequence)) {
            best = thread;
        }
    }
    return best;
}

void OsState::Reschedule(bool preempt) {
    Thread* best = BestReady();
    // A holder that blocked, stopped or died loses the token whatever preempt says.
    if (mHolder == nullptr || mHolder->state != kThreadReady || mHolder->dead) {
        mHolder = best;
        if (best == nullptr) {
            // The game has just gone idle. Lock order: the OS lock, then the activity mutex.
            Port_NoteActivity();
        } else {
            best->wake.notify_all();
        }
    } else if (preempt && best != nullptr && best->priority > mHolder->priority) {
        mHolder = best;
        best->wake.notify_all();
    }
}

void OsState::WaitForToken(std::unique_lock<std::mutex>& lock, Thread* thread) {
    // Returns at once if the thread still holds the token. Otherwise the condition is tested again
    // on each wake, so a spurious one does no harm.
    thread->wake.wait(lock, [&] { return mHolder == thread || thread->dead; });
    if (thread->dead) {
        throw ThreadEnd{};
    }
}

void OsState::GiveWay(std::unique_lock<std::mutex>& lock) {
    if (Thread* self = tCurrent) {
        Reschedule(true);
        WaitForToken(lock, self);
    } else {
        Fill();
    }
}

void OsState::WaitForever(std::unique_lock<std::mutex>& lock, Thread* thread) {
    thread->wake.wait(lock, [&] { return thread->dead; });
    throw ThreadEnd{};
}

void OsState::LeaveWaitList(Thread* thread) {
    if (thread->waitingOn == nullptr) {
        return;
    }
    // Looks the queue up with find, as ListsOf would create an empty entry for a queue whose lists
    // are already gone.
    if (const auto found = mWaitLists.find(thread->waitingOn); found != mWaitLists.end()) {
        std::erase(found->second.receivers, thread);
        std::erase(found->second.senders, thread);
        DropIfNoneWaits(found);
    }
    thread->waitingOn = nullptr;
}

void OsState::WakeOne(MessageQueue* queue, std::deque<Thread*> WaitLists::*side) {
    const auto found = mWaitLists.find(queue);
    if (found == mWaitLists.end()) {
        return;
    }
    WakeOne(found->second.*side);
    DropIfNoneWaits(found);
}

void OsState::DropIfNoneWaits(std::unordered_map<MessageQueue*, WaitLists>::iterator lists) {
    if (lists->second.receivers.empty() && lists->second.senders.empty()) {
        mWaitLists.erase(lists);
    }
}

void OsState::WakeOne(std::deque<Thread*>& list) {
    // Only a thread still waiting may take the message; anything else found here is stale.
    std::erase_if(list, [](const Thread* thread) { return thread->state != kThreadWaiting || thread->dead; });
    if (list.empty()) {
        return;
    }
    // The strict comparison keeps the earliest among equals: priorities 5, 8, 8 in the list select
    // the first 8.
    auto chosen = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->priority > (*chosen)->priority) {
            chosen = it;
        }
    }
    Thread* thread = *chosen;
    list.erase(chosen);
    // The thread does not run yet: the caller must follow with GiveWay or Fill, and the thread
    // then tests its queue again once it holds the token.
    thread->state = kThreadReady;
    thread->readySequence = NextReadyStamp();
    thread->waitingOn = nullptr;
}

void OsState::ResetForTests() {
    // Frees the thread records but leaves the host threads alone, so no thread may still be
    // waiting on or running with one of these records.
    std::lock_guard lock(mLock);
    mTable.clear();
    mAllThreads.clear();
    mHolder = nullptr;
    mReadyCounter = 0;
    mWaitLists.clear();
    mStores.clear();
    mEvents = {};
}

// Looked up once and kept. Subtracting it from a traced address gives the address inside the
// program file.
unsigned long ImageLoadOffset() {
    static const unsigned long sOffset = [] {
        unsigned long offset = 0;
        dl_iterate_phdr(FirstObjectOffset, &offset);
        return offset;
    }();
    return sOffset;
}

} // namespace Port
