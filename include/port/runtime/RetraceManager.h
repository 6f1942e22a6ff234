#pragma once

/* The retrace manager: one host thread that produces the vertical retraces. Deterministic by
 * default: a retrace comes only once the game is idle (no game thread runs or is ready, no task
 * queued or running), due timers fire one at a time before it, and the clock moves with the
 * retrace count. PORT_REALTIME: retraces follow the host clock alone. Both pace themselves with a
 * free-running 60 Hz clock over the game speed, never with the display. */

#include "port/runtime/OsRecords.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PORT_RETRACE_PERIOD_NS 16666667ll

/* The first call starts the retrace thread; later calls do nothing. The arguments are ignored. */
void port_osCreateViManager(uint32_t priority);
/* Retrace messages go to the queue every count retraces (0 counts as 1). */
void port_osViSetEvent(MessageQueue* queue, uint64_t message, uint32_t count);
/* Retrace count less the retraces held at sync points. */
uint64_t Port_GetGameFrame(void);
/* How late the last retrace came after its deadline, in ns. */
int64_t Port_GetRetraceLag(void);
/* Always false: the retrace clock runs free of the display. */
bool Port_RetracesFollowDisplay(void);

typedef struct PortFrameDeadline {
    /* Last retrace time + period; 0 before the first retrace or when the period is under 1 ms. */
    int64_t deadline;
    /* 16,666,667 ns over the speed. */
    double period;
} PortFrameDeadline;
PortFrameDeadline Port_NextFrameDeadline(void);

/* PORT_FREEZE_CHECK as an integer when set, else on with PORT_REPLAY or PORT_SCREENSHOT_DIR. */
bool Port_FreezeCheckEnabled(void);
/* The screenshot step's hash of each presented picture; feeds the freeze check. */
void Port_NotePicture(uint64_t hash);
/* SIGUSR1: stop at the next game frame. */
void Port_OnStopSignal(int signal);

/* The retrace thread's bodies. */
void Port_RetraceDriver(void);
void Port_RetraceThread(void);

#ifdef __cplusplus
}

#include <cstdint>

namespace Port {

/* The retrace clock: deadlines as a running sum of 1000 × whole µs of 16,667 / speed. Time comes
 * from the retrace clock source, so tests can play it. */
class RetracePacer {
  public:
    explicit RetracePacer(std::int64_t start) : mDeadline(start) {}
    /* Sleeps until the next deadline; returns the lag (how far now is past it, 0 when early). No
     * sleep at all when the period is 1 µs or less. */
    std::int64_t Wait(double speed);
    std::int64_t Deadline() const { return mDeadline; }

  private:
    std::int64_t mDeadline;
};

/* The clock the retrace thread reads and the sleep it takes. Null restores the system's. */
using RetraceNow = std::int64_t (*)();
using RetraceSleepUntil = void (*)(std::int64_t deadline);
void SetRetraceClockForTests(RetraceNow now, RetraceSleepUntil sleepUntil);
std::int64_t RetraceClockNow();

/* 0 = none; the game frame at which the run stops. */
std::uint64_t StopFrame();
void SetStopFrame(std::uint64_t frame);
/* One more retrace held at a sync point. */
void AddSyncWait();

/* Tests only: the lag the frame runner's skipping reads. */
void SetRetraceLagForTests(std::int64_t lag);
void ResetRetraceManagerForTests();

} // namespace Port
#endif
