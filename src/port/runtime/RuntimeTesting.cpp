/*
 * Lets tests wait for, count and clear the runtime's process-wide state. The reset first waits for
 * game and timer threads to end and only then resets the parts one by one.
 */
#include "port/runtime/RuntimeTesting.h"

#include "OsState.h"
#include "RuntimeSwitches.h"
#include "TimeBase.h"

#include "port/runtime/ActivityMonitor.h"
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/ProcessorFrames.h"
#include "port/runtime/RetraceManager.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/VideoInterface.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Port {

bool WaitForHostThreadsToEnd(std::chrono::milliseconds deadline) {
    // One point in time bounds both waits: if game threads take 7 of 10 seconds, timer threads get
    // the remaining 3. When the first wait fails, the second is skipped.
    const auto until = std::chrono::steady_clock::now() + deadline;
    return OsState::Get().HostThreadsOfGame().WaitUntilGone(until) &&
           TimeBase::Get().TimerThreads().WaitUntilGone(until);
}

int LiveHostThreads() {
    // The two counts are read one after the other, not as a single snapshot.
    return OsState::Get().HostThreadsOfGame().Live() + TimeBase::Get().TimerThreads().Live();
}

std::size_t HostThreadRecords() {
    OsState& os = OsState::Get();
    std::lock_guard lock(os.Lock());
    return os.RecordCount();
}

void ResetRuntimeForTests() {
    // A thread still running could touch state while it is being reset, so the process aborts
    // instead of continuing.
    if (!WaitForHostThreadsToEnd(std::chrono::seconds(10))) {
        std::fprintf(stderr, "ResetRuntimeForTests: game or timer threads are still running; a test that "
                             "parks or blocks a thread for good must run in a subprocess\n");
        std::abort();
    }
    OsState::Get().ResetForTests();
    TimeBase::Get().ResetForTests();
    GetActivityMonitor().ResetForTests();
    StoreRetraceCount(0);
    RuntimeSwitches::ResetForTests();
    ResetRetraceManagerForTests();
    ResetTaskRunnerForTests();
    ResetVideoInterfaceForTests();
    ResetProcessorFramesForTests();
    ResetControllerRequestsForTests();
    ResetPadStatesForTests();
    ResetInputAutomationForTests();
}

} // namespace Port
