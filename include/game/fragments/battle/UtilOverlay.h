#pragma once

/* The small helper overlay that every path starting a battle loads just before the battle overlay:
 * bit-flag operations, random ranges mixed with the effect clock, a turn about the vertical axis
 * and two vector copies. Only the battle visuals call it. */

#include "game/core/GameMath.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Bits_Set(uint32_t* word, uint32_t mask);
void Bits_Clear(uint32_t* word, uint32_t mask);
void Bits_Toggle(uint32_t* word, uint32_t mask);
/* 1 when any bit of the mask is set / when none is. */
int32_t Bits_TestAny(uint32_t word, uint32_t mask);
int32_t Bits_TestNone(uint32_t word, uint32_t mask);

/* Each draws one library random number R = (Random_LibNext() + effect clock) / 10, even when n is
 * 0 (then the range is empty and the result is 0, or the base). */
int32_t Rand_Below(int32_t n);
int32_t Rand_Around(int32_t n);
int32_t Rand_From(int32_t n, int32_t base);
int32_t Rand_AroundFrom(int32_t n, int32_t base);
/* d = R mod 2n - n, pushed away from 0 by the gap. */
int32_t Rand_AwayFrom(int32_t n, int32_t gap);

/* Turns (x, y, z) about the vertical axis by the yaw in the upper 16 bits of the rotation word. */
void Vec3f_TurnY(Vec3f* out, uint32_t rotation, float x, float y, float z);
void Vec3f_Copy(Vec3f* dst, const Vec3f* src);
void Vec3s_Copy(Vec3s* dst, const Vec3s* src);

/* The overlay's entry for the registry: its first routine, Bits_Set on the word at the pointer. */
uint32_t UtilOverlay_Entry(uint32_t mask, void* word);

/* The overlay's routines for the program's code-address table. Their ROM offset and console
 * addresses are the game data's own (filled when the data images are lifted, zeros until then, in
 * the order of the table); UtilOverlay_BindCodeAddresses enters them, ascending. An unbound entry
 * (address 0) names nothing. */
#define UTIL_OVERLAY_ROUTINES 13
extern uint32_t gUtilOverlayRomStart;
extern uint32_t gUtilOverlayAddresses[UTIL_OVERLAY_ROUTINES];
extern CodeAddressEntry gUtilOverlayCodeAddresses[UTIL_OVERLAY_ROUTINES];
extern const uint32_t gUtilOverlayCodeAddressCount;
void UtilOverlay_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif
