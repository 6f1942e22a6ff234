#pragma once

/* Cross-check trace and the game-state snapshot. The hooks do nothing (and hand back the game's
 * value) unless their PORT_XCHECK* switches are set; the switches are read on the first call. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Port_XcheckInit(void);
int32_t Port_XcheckRngEnabled(void);
/* Low 32 bits of the SplitMix64 finaliser of x + 0x9E3779B97F4A7C15. */
uint32_t Port_XcheckMix(uint64_t x);
/* The override of draw `count` of `stream` under the seed. */
uint32_t Port_XcheckStreamValue(uint32_t stream, uint32_t count);

void Port_XcheckBattleStart(void);
uint32_t Port_XcheckHit(uint32_t value);
uint32_t Port_XcheckRandom(uint32_t stream, const char* name, uint32_t value);
uint32_t Port_XcheckCreditsRandom(uint32_t index, uint32_t range);
void Port_XcheckMarkC(void);
void Port_XcheckMarkP(void);
void Port_XcheckFragmentLoad(uint32_t fragment);
void Port_XcheckRetraceSegment(uint32_t fragment);
uint32_t Port_XcheckRetraceValue(uint32_t value);
int32_t Port_XcheckInRetraceWindow(void);

/* JSON members without the braces; returns the length written, at most size - 1. */
size_t Snapshot_Write(char* buffer, size_t size);

/* Where the hooks learn the game frame and reseed the game's own generator until those parts are
 * linked; null restores the defaults (frame 0, no generator). */
typedef uint64_t (*XcheckGameFrameFn)(void);
typedef void (*XcheckSetGameSeedFn)(uint32_t seed);
void Port_XcheckSetGameHooks(XcheckGameFrameFn gameFrame, XcheckSetGameSeedFn setGameSeed);

#ifdef __cplusplus
}

namespace Port {
// Closes the trace and forgets the switches, so the next hook reads them again.
void ResetCrossCheckForTests();
} // namespace Port
#endif
