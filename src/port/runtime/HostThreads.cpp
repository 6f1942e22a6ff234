/*
 * Runs each body on its own host thread, started and joined by a detached watcher that then lowers
 * the live count. Watchers hold a plain pointer to their HostThreads, which must outlive them.
 */
#include "HostThreads.h"

#include <pthread.h>

#include <cstdio>
#include <memory>

namespace Port {

namespace {

// The watcher only starts, joins and reports.
constexpr std::size_t kWatcherStackBytes = 256 * 1024;

struct Watched {
    HostThreads* owner = nullptr;
    std::function<void()> body;
};

void* RunBody(void* argument) {
    static_cast<Watched*>(argument)->body();
    return nullptr;
}

} // namespace

void* HostThreads::Watch(void* argument) {
    std::unique_ptr<Watched> watched(static_cast<Watched*>(argument));
    pthread_t thread{};
    // Default attributes, so the body does not get the watcher's small stack.
    if (const int error = pthread_create(&thread, nullptr, &RunBody, watched.get()); error != 0) {
        std::fprintf(stderr, "[os] no host thread could be started (error %d); the thread never runs\n",
                     error);
    } else {
        pthread_join(thread, nullptr);
    }
    HostThreads* owner = watched->owner;
    // The body and its captures are destroyed before the count drops, so a finished wait finds
    // them gone.
    watched.reset();
    owner->NoteGone();
    return nullptr;
}

bool HostThreads::Start(std::function<void()> body) {
    auto watched = std::make_unique<Watched>(Watched{this, std::move(body)});
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, kWatcherStackBytes);
    {
        std::lock_guard lock(mMutex);
        // Counted before the watcher exists; otherwise a quick one could lower the count first, or
        // a wait miss it.
        ++mLive;
    }
    pthread_t watcher{};
    const int error = pthread_create(&watcher, &attributes, &HostThreads::Watch, watched.get());
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "[os] no host thread could be started (error %d); the thread never runs\n",
                     error);
        NoteGone();
        return false;
    }
    // Released only on success, so a failed start still frees the body.
    watched.release(); // the watcher's now
    return true;
}

bool HostThreads::WaitUntilGone(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mMutex);
    // Returns true at once when nothing is live, even past the deadline.
    return mGone.wait_until(lock, deadline, [&] { return mLive == 0; });
}

int HostThreads::Live() {
    std::lock_guard lock(mMutex);
    return mLive;
}

void HostThreads::NoteGone() {
    {
        std::lock_guard lock(mMutex);
        --mLive;
    }
    mGone.notify_all();
}

} // namespace Port
