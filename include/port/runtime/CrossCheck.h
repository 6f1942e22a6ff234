#pragma once

/* Cross-check trace and the game-state snapshot. The hooks do nothing (and hand back the game's
 * value) unless their PORT_XCHECK* switches are set; the switches are read on the first call. */

#include "port/runtime/CrossCheckRecords.h"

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

/* Battle rules and visuals. The two sides given to the overrides are also the ones the S and Q
 * lines read, until the next battle's overrides. */
void Port_XcheckApplyOverrides(BattleSide** sides);
void Port_XcheckBattleState(const char* event, uint32_t side, uint32_t move);
void Port_XcheckMoveExecute(uint32_t move);
void Port_XcheckMoveChoice(uint32_t flag, uint32_t move);
void Port_XcheckCommandPhase(void);
void Port_XcheckPartyPhase(uint32_t flag);
void Port_XcheckPartyChoice(uint32_t flag);
void Port_XcheckEffectClock(uint32_t flag);
void Port_XcheckMoveLoad(uint32_t ready);
/* a: five words, b: three, c: six. */
void Port_XcheckVisualState(uint32_t side, const uint32_t* a, const uint32_t* b, const uint32_t* c);
/* Two matrices of sixteen words each. */
void Port_XcheckMatrices(const uint32_t* a, const uint32_t* b);
void Port_XcheckWorldMatrix(const uint32_t* matrix, const XcheckVertex* quad);
void Port_XcheckHeightSample(uint32_t index, float x, float z, float height);
/* rotation: three 16-bit values; f and g: three words each. */
void Port_XcheckMesh(uint32_t id, uint32_t flags, uint32_t anim, const int16_t* rotation, const uint32_t* f,
                     const uint32_t* g);
void Port_XcheckActor(uint32_t side);
void Port_XcheckVisualProbe(uint32_t update, uint32_t draw, uint32_t script, uint32_t pending, uint32_t particles,
                            uint32_t spawns);
int32_t Port_XcheckVisualOn(void);

/* JSON members without the braces; returns the length written, at most size - 1. */
size_t Snapshot_Write(char* buffer, size_t size);
/* Where the game's code writes the members of its current mini-game overlay (GameInterface). */
typedef struct SnapshotSink SnapshotSink;
void Snapshot_PutInt(SnapshotSink* sink, const char* key, long long value);
void Snapshot_PutIntArray(SnapshotSink* sink, const char* key, const long long* values, size_t count);


/* Where the snapshot reads the quiz's correct answer position (QZ_answer) while a quiz runs; null
 * (outside the quiz) gives 0. */
typedef int32_t (*SnapshotQuizFn)(void);
void Snapshot_SetQuizReader(SnapshotQuizFn read);

/* Where the hooks learn the game frame and reseed the game's own generator until those parts are
 * linked; null restores the defaults (the runtime's game frame, no generator). */
typedef uint64_t (*XcheckGameFrameFn)(void);
typedef void (*XcheckSetGameSeedFn)(uint32_t seed);
void Port_XcheckSetGameHooks(XcheckGameFrameFn gameFrame, XcheckSetGameSeedFn setGameSeed);
/* The battle engine's, visuals' and drawing code's state (copied); null forgets it. */
void Port_XcheckSetBattleHooks(const XcheckBattleHooks* hooks);

#ifdef __cplusplus
}

namespace Port {
// Closes the trace and forgets the switches, so the next hook reads them again.
void ResetCrossCheckForTests();
} // namespace Port
#endif
