#pragma once

/* The accuracy commands of the move scripts: whether a move reaches its target, the one-hit
 * knock-out, what a miss shows (with crash damage), and the flinch and rage reactions of a hit. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MoveCmd_CheckAccuracy(void);
void MoveCmd_OneHitKnockOut(void);
void MoveCmd_MissOutcome(void);
void MoveCmd_ItemFlinch(void);
void MoveCmd_Flinch(void);
void MoveCmd_RageCounter(void);

/* The accuracy scaled by the attacker's accuracy stage and the defender's evasion stage, unless the
 * defender is identified. */
void Battle_ApplyAccuracyStages(void);
/* The defender's sure-hit mark is set and the move may use it (the mark is left alone). */
int32_t Battle_IsLockOnBroken(void);
/* The defender's semi-invulnerable state keeps the move away. */
int32_t Battle_IsOutOfReach(void);
/* Move 87 in weather kind 1. */
int32_t Battle_IsWeatherSureHit(void);

#ifdef __cplusplus
}
#endif
