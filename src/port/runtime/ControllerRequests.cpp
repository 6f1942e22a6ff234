/*
 * Carries controller initialisation from a game thread to the main thread. port_osContInit queues
 * a request and blocks on its future; Port_ServiceControllerRequests takes requests off the list,
 * runs them and fulfils the promise, so the main thread has to keep calling it. Pad reads bypass
 * the list and go straight to the runtime's own reader.
 */
#include "port/runtime/ControllerRequests.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

namespace Port {

namespace {

// The pointers belong to the caller, who stays blocked until the promise is set and so keeps them
// valid.
struct ControllerInitRequest {
    MessageQueue* queue = nullptr;
    std::uint8_t* controllerBits = nullptr;
    ContStatus* status = nullptr;
    std::promise<std::int32_t> promise;
};

struct RequestList {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::shared_ptr<ControllerInitRequest>> requests;
};

RequestList& List() {
    // Never deleted, so a thread still running at exit cannot meet a destroyed mutex.
    static RequestList* const sList = new RequestList;
    return *sList;
}

// PORT_PADS, at every serve: its leading decimal number when it is 1 to 4, else 0.
int PadsOverride() {
    const char* text = std::getenv("PORT_PADS");
    if (text == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && value >= 1 && value <= 4 ? static_cast<int>(value) : 0;
}

// The console library's pad read hands out the runtime's: one read path for the game's pads.
void ReadPadsForConsoleLibrary(void* padRecords) {
    Port_ReadPads(static_cast<ControllerPad*>(padRecords));
}
static_assert(sizeof(ControllerPad) * kControllerPadPorts ==
              CONSOLE_MAX_CONTROLLERS * CONSOLE_PAD_RECORD_SIZE);

void Serve(ControllerInitRequest& request) {
    ConsoleSetPadSource(ReadPadsForConsoleLibrary);
    const std::int32_t result = osContInit(request.queue, request.controllerBits, request.status);
    // The override replaces the detected pads: PORT_PADS=2 gives (1 << 2) - 1 = 3, ports 0 and 1.
    if (const int pads = PadsOverride(); pads != 0) {
        *request.controllerBits = static_cast<std::uint8_t>((1u << pads) - 1u);
    }
    // Runs after the override so that type and error of each port agree with the final bits.
    for (int port = 0; port < CONSOLE_MAX_CONTROLLERS; ++port) {
        const bool present = (*request.controllerBits & (1u << port)) != 0;
        request.status[port].type = present ? PORT_CONT_TYPE_PRESENT : 0;
        request.status[port].error = present ? 0 : PORT_CONT_ERROR_ABSENT;
    }
    // Must stay last: it wakes the caller, who may then reuse the buffers.
    request.promise.set_value(result);
}

} // namespace

bool WaitForControllerRequestForTests(std::chrono::milliseconds deadline) {
    std::unique_lock lock(List().mutex);
    return List().queued.wait_for(lock, deadline, [] { return !List().requests.empty(); });
}

void ResetControllerRequestsForTests() {
    std::lock_guard lock(List().mutex);
    // Dropping an unanswered request destroys its promise, so a caller still waiting gets a
    // broken-promise exception.
    List().requests.clear();
}

} // namespace Port

extern "C" {

int32_t port_osContInit(MessageQueue* queue, uint8_t* controllerBits, ContStatus* status) {
    auto request = std::make_shared<Port::ControllerInitRequest>();
    request->queue = queue;
    request->controllerBits = controllerBits;
    request->status = status;
    // Taken before the request is moved into the list, after which this pointer is empty.
    std::future<std::int32_t> answer = request->promise.get_future();
    {
        std::lock_guard lock(Port::List().mutex);
        Port::List().requests.push_back(std::move(request));
    }
    Port::List().queued.notify_all();
    // The run token stays with the caller: no game thread runs until the main thread answers.
    return answer.get();
}

void Port_ServiceControllerRequests(void) {
    for (;;) {
        std::shared_ptr<Port::ControllerInitRequest> request;
        {
            // The lock ends before Serve runs, so another request can be queued meanwhile.
            std::lock_guard lock(Port::List().mutex);
            if (Port::List().requests.empty()) {
                return;
            }
            request = std::move(Port::List().requests.front());
            Port::List().requests.pop_front();
        }
        Port::Serve(*request);
    }
}

int32_t port_osContStartReadData(MessageQueue* queue) {
    const int result = ConsoleContReadStart();
    // The completion message goes out at once, since the pads are read when the game fetches the
    // data.
    port_osSendMesg(queue, 0, 0);
    return result;
}

void port_osContGetReadData(ControllerPad* pads) {
    Port_ReadPads(pads);
}

} // extern "C"
