// Message queues on the run token: creation, blocking send and jam, receive (game threads block
// by giving the token away, other host threads poll), the runtime's own post, system events.

#include "port/runtime/MessageQueues.h"

#include "OsState.h"
#include "RuntimeSwitches.h"

#include <execinfo.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Port {

namespace {

// A host thread that is not a game thread cannot block on the token: it polls an empty queue.
constexpr long kPollNanoseconds = 200000;
constexpr int kTracedFrames = 12;

// Gives the id used in trace lines; -1 stands for a host thread that runs no game thread.
int CallerId() {
    const Thread* self = OsState::Current();
    return self != nullptr ? self->id : -1;
}

// On a signal nanosleep stores the time left in the same variable, so the loop sleeps only the
// rest of the interval. The caller must have released the OS lock first.
void SleepPollInterval() {
    timespec remaining{0, kPollNanoseconds};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

// Writes behind the last valid message: with capacity 4, first 3 and two messages held, the slot
// is (3 + 2) % 4 = 1. Callers make sure there is room, since a full ring would lose its oldest
// message.
void Append(MessageQueue* queue, std::uint64_t message) {
    queue->messages[(queue->first + queue->validCount) % queue->capacity] = message;
    queue->validCount += 1;
}

void Prepend(MessageQueue* queue, std::uint64_t message) {
    // Adding the capacity before taking one away keeps the index from going negative: first 0 with
    // capacity 4 becomes 3.
    queue->first = (queue->first + queue->capacity - 1) % queue->capacity;
    queue->messages[queue->first] = message;
    queue->validCount += 1;
}

enum class SendEnd { Back, Front };

// Shared body of send and jam, which differ only in the end of the ring they write to. Returns 0
// once the message is stored, or -1 when the queue is full and the caller may not or cannot block.
std::int32_t Send(MessageQueue* queue, std::uint64_t message, std::int32_t flag, SendEnd end) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* self = OsState::Current();
    // Being woken promises no room: another thread may have filled the slot before this one got
    // the token, so the test is repeated after each wait.
    while (queue->validCount >= queue->capacity) {
        // A host thread without a game thread has no token to give away, so it gets -1 on a full
        // queue even when it asked to block.
        if (flag == 0 || self == nullptr) {
            return -1;
        }
        // The state changes before Reschedule, because a holder that is no longer ready is what
        // frees the token. The lock stays held until the wait itself releases it, so no receiver
        // can slip in before this thread is on the list.
        self->state = kThreadWaiting;
        self->waitingOn = queue;
        os.ListsOf(queue).senders.push_back(self);
        os.Reschedule(true);
        os.WaitForToken(lock, self);
    }
    if (end == SendEnd::Back) {
        if (RuntimeSwitches::TraceOps()) {
            std::fprintf(stderr, "[op] t%d send %p\n", CallerId(), static_cast<void*>(queue));
        }
        Append(queue, message);
    } else {
        Prepend(queue, message);
    }
    // The woken receiver is only made ready here. GiveWay may then hand it the token, so a
    // receiver of higher priority can take the message before this call returns.
    os.WakeOne(queue, &Port::WaitLists::receivers);
    os.GiveWay(lock);
    return 0;
}

void TraceBlockingReceive(Thread* self, MessageQueue* queue) {
    if (RuntimeSwitches::Trace()) {
        std::fprintf(stderr, "[os] thread %d blocks on recv %p\n", self->id, static_cast<void*>(queue));
    }
    // The frames and the count of blocks are kept on each blocking receive, whatever the trace
    // switches say.
    self->savedFrameCount = backtrace(self->savedFrames.data(), kSavedFrameCapacity);
    self->blocks += 1;
    if (RuntimeSwitches::TraceStacks()) {
        void* frames[kTracedFrames];
        const int count = backtrace(frames, kTracedFrames);
        std::fprintf(stderr, "@stack %s thread=%d slide=0x%lx:", "recv", self->id, ImageLoadOffset());
        // The two innermost frames are skipped so that the line starts nearer to the game's own
        // caller, which leaves at most 10 addresses.
        for (int i = 2; i < count; ++i) {
            std::fprintf(stderr, " %p", frames[i]);
        }
        std::fprintf(stderr, "\n");
    }
}

} // namespace

} // namespace Port

using Port::OsState;
using Port::Thread;

extern "C" {

void port_osCreateMesgQueue(MessageQueue* queue, uint64_t* buffer, int32_t capacity) {
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    queue->receiverList = nullptr;
    queue->senderList = nullptr;
    queue->validCount = 0;
    queue->first = 0;
    queue->capacity = capacity;
    // Queues are known by address, so lists still held under this one belong to an earlier queue
    // in the same memory.
    os.DropWaitLists(queue);
    // A one-message queue without a buffer of its own gets the runtime's store rather than a null
    // ring.
    if (capacity >= 2 || (capacity == 1 && buffer == nullptr)) {
        // With a capacity of two or more the ring lives here even if the game passed a buffer. The
        // map does not move its vectors when it grows, so the pointer stays good until the queue
        // is created again.
        std::vector<std::uint64_t>& store = os.StoreOf(queue);
        store.assign(static_cast<std::size_t>(capacity), 0);
        queue->messages = store.data();
    } else {
        // A capacity of zero also ends up here. Such a queue counts as full and as empty, so its
        // ring is never indexed.
        queue->messages = buffer;
    }
}

int32_t port_osSendMesg(MessageQueue* queue, uint64_t message, int32_t flag) {
    return Port::Send(queue, message, flag, Port::SendEnd::Back);
}

int32_t port_osJamMesg(MessageQueue* queue, uint64_t message, int32_t flag) {
    return Port::Send(queue, message, flag, Port::SendEnd::Front);
}

// Takes the oldest message at full width. Returns -1 only for an empty queue with a zero flag;
// otherwise it waits until there is a message.
int32_t Port_RecvMesg64(MessageQueue* queue, uint64_t* message, int32_t flag) {
    OsState& os = OsState::Get();
    std::unique_lock lock(os.Lock());
    Thread* self = OsState::Current();
    while (queue->validCount == 0) {
        if (flag == 0) {
            return -1;
        }
        if (self == nullptr) {
            // Senders need the OS lock to add a message, so it must be free during the sleep or
            // the queue would stay empty forever.
            lock.unlock();
            Port::SleepPollInterval();
            lock.lock();
            continue;
        }
        Port::TraceBlockingReceive(self, queue);
        self->state = Port::kThreadWaiting;
        self->waitingOn = queue;
        os.ListsOf(queue).receivers.push_back(self);
        os.Reschedule(true);
        os.WaitForToken(lock, self);
    }
    if (Port::RuntimeSwitches::TraceOps()) {
        std::fprintf(stderr, "[op] t%d recv %p\n", Port::CallerId(), static_cast<void*>(queue));
    }
    // A null target still uses up the message; its value is just not handed out.
    if (message != nullptr) {
        *message = queue->messages[queue->first];
    }
    queue->first = (queue->first + 1) % queue->capacity;
    queue->validCount -= 1;
    // The slot just freed can end the wait of one blocked sender.
    os.WakeOne(queue, &Port::WaitLists::senders);
    os.GiveWay(lock);
    return 0;
}

// Receives at full width, then stores as many low bytes as the game's variable holds. On failure
// the variable is left untouched.
int32_t port_osRecvMesg(MessageQueue* queue, void* message, int32_t flag, int32_t width) {
    if (message == nullptr) {
        return Port_RecvMesg64(queue, nullptr, flag);
    }
    uint64_t received = 0;
    const int32_t result = Port_RecvMesg64(queue, &received, flag);
    if (result != 0) {
        return result;
    }
    // The game's variable is as wide as its code says; it may sit at any address.
    if (width >= 8) {
        std::memcpy(message, &received, sizeof received);
    } else if (width == 2) {
        // Narrowing keeps the low bits: 0x11223344 received at width 2 stores 0x3344.
        const auto low = static_cast<uint16_t>(received);
        std::memcpy(message, &low, sizeof low);
    } else if (width == 4) {
        const auto low = static_cast<uint32_t>(received);
        std::memcpy(message, &low, sizeof low);
    } else {
        // Width 1 and any width not handled above write a single byte.
        const auto low = static_cast<uint8_t>(received);
        std::memcpy(message, &low, sizeof low);
    }
    return 0;
}

// Can be called from any host thread: it never waits for room or for the token, and a message for
// a full queue is dropped. Fill hands out the token only if it is free, so a running game thread
// is not preempted.
void Port_SendMesgNoBlock(MessageQueue* queue, uint64_t message) {
    if (queue == nullptr) {
        return;
    }
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    if (queue->validCount < queue->capacity) {
        Port::Append(queue, message);
        os.WakeOne(queue, &Port::WaitLists::receivers);
    }
    os.Fill();
}

void port_osSetEventMesg(uint32_t event, MessageQueue* queue, uint64_t message) {
    // The table has one entry per system event; a larger number from the game binds nothing.
    if (event >= PORT_SYSTEM_EVENT_COUNT) {
        return;
    }
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    // A later binding replaces the earlier one. A null queue unbinds the event, because the post
    // ignores null queues.
    os.Events()[event] = {queue, message};
}

void Port_PostEvent(uint32_t event) {
    if (event >= PORT_SYSTEM_EVENT_COUNT) {
        return;
    }
    Port::EventBinding binding;
    {
        // The binding is copied in a scope of its own, since the post below takes the same lock
        // and the mutex is not recursive.
        OsState& os = OsState::Get();
        std::lock_guard lock(os.Lock());
        binding = os.Events()[event];
    }
    Port_SendMesgNoBlock(binding.queue, binding.message);
}

} // extern "C"
