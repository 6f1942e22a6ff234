#pragma once

/* The effective Speed the battle compares (the stat after its stage and paralysis) and the
 * narrowing of an opponent's Speed range from an observed turn order. Ranges are packed as in
 * TrainerMemory.h. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits 0..7 the stage (signed, -6..+6), 8..15 the paralysis quarterings, 16..31 and 32..47 a
 * further ratio's numerator and denominator (1 and 1). */
typedef uint64_t SpeedModifier;

SpeedModifier SpeedModifier_Make(int32_t stage, int32_t quarterings);
#define SpeedModifier_None ((SpeedModifier)0x0000000100010000ull)

/* stat x the stage's multiplier, at most 999, at least 1. */
int32_t Speed_ApplyStage(int32_t stat, int32_t stage);
int32_t Speed_Effective(int32_t stat, SpeedModifier modifier);
uint32_t SpeedRange_Effective(uint32_t range, SpeedModifier modifier);
/* Narrows the range by whether the opponent acted second; when the true stat falls outside the
 * result, the range becomes resetRange and the failsafe is set. True when the range narrowed. */
bool SpeedRange_Narrow(uint32_t* range, bool opponentSecond, uint16_t viewerSpeed, SpeedModifier modifier,
                       uint16_t trueSpeed, uint32_t resetRange, bool* failsafe);
/* The range when it holds the value, else the fallback with the failsafe set. */
uint32_t SpeedRange_Check(uint32_t range, uint16_t value, uint32_t fallback, bool* failsafe);

#ifdef __cplusplus
}
#endif
