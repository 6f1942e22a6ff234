#pragma once

#include <chrono>
#include <cstddef>

namespace Port {

// Waits until every game thread's and real-time timer's host thread is gone, its thread-local objects
// too. False when some are still running at the deadline (a thread parked or blocked for good).
bool WaitForHostThreadsToEnd(std::chrono::milliseconds deadline);
// Game and real-time timer host threads started and not yet gone.
int LiveHostThreads();
// Host records of game threads the runtime holds, those replaced and not yet freed among them.
std::size_t HostThreadRecords();

// Puts the threads, queues, events, clock, timers, activity counter, retrace count and cached
// switches back to their start, with the retrace manager, task queue, video state, processor
// frames, controller requests, pad states and the input recording, replay and script pipes. The frame hooks
// are left alone: whoever replaces them puts them back. Only when no game thread or timer thread runs: it
// aborts the process when one is still running after a few seconds, since their records would be freed under
// them.
void ResetRuntimeForTests();

} // namespace Port
