#include "HostThreads.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace Port {

namespace {

// pthread_timedjoin_np counts on the real-time clock.
timespec RealTimeAt(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{});
    const auto at = std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(left);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

} // namespace

HostThreads::~HostThreads() {
    for (Entry& entry : mThreads) {
        pthread_detach(entry.thread);
    }
}

void* HostThreads::Run(void* argument) {
    Entry& entry = *static_cast<Entry*>(argument);
    entry.body();
    entry.body = nullptr;
    HostThreads& owner = *entry.owner;
    {
        std::lock_guard lock(owner.mMutex);
        entry.ended = true;
        --owner.mRunning;
    }
    owner.mEnded.notify_all();
    return nullptr;
}

bool HostThreads::Start(std::function<void()> body) {
    JoinEnded(nullptr);
    std::lock_guard lock(mMutex);
    Entry& entry = mThreads.emplace_back();
    entry.owner = this;
    entry.body = std::move(body);
    // The new thread marks its end under the mutex held here, so its handle is in place by then.
    if (const int error = pthread_create(&entry.thread, nullptr, &HostThreads::Run, &entry); error != 0) {
        std::fprintf(stderr, "[os] no host thread could be started (error %d)\n", error);
        mThreads.pop_back();
        return false;
    }
    ++mRunning;
    return true;
}

bool HostThreads::WaitAndJoin(std::chrono::steady_clock::time_point deadline) {
    {
        std::unique_lock lock(mMutex);
        if (!mEnded.wait_until(lock, deadline, [&] { return mRunning == 0; })) {
            return false;
        }
    }
    const timespec at = RealTimeAt(deadline);
    return JoinEnded(&at);
}

int HostThreads::Live() {
    std::lock_guard lock(mMutex);
    return static_cast<int>(mThreads.size());
}

bool HostThreads::JoinEnded(const timespec* deadline) {
    std::list<Entry> ended;
    {
        std::lock_guard lock(mMutex);
        for (auto it = mThreads.begin(); it != mThreads.end();) {
            const auto next = std::next(it);
            if (it->ended) {
                ended.splice(ended.end(), mThreads, it);
            }
            it = next;
        }
    }
    // Outside the mutex: a thread takes it for its mark, and its thread-local objects go after that.
    bool all = true;
    for (auto it = ended.begin(); it != ended.end();) {
        const int result = deadline != nullptr ? pthread_timedjoin_np(it->thread, nullptr, deadline)
                                               : pthread_tryjoin_np(it->thread, nullptr);
        if (result == 0) {
            it = ended.erase(it);
            continue;
        }
        all = false;
        ++it;
    }
    if (!ended.empty()) {
        std::lock_guard lock(mMutex);
        mThreads.splice(mThreads.end(), ended);
    }
    return all;
}

} // namespace Port
