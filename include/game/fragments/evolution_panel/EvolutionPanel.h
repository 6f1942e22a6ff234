#pragma once

/* The evolution and move-learning panel of the storage PC: what an evolution item makes of a
 * species. Game thread only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The species that an evolution item of kind 2..7 turns the species into; 0 when none. */
int32_t Evo_ItemTargetKind2(int32_t species);
int32_t Evo_ItemTargetKind3(int32_t species);
int32_t Evo_ItemTargetKind4(int32_t species);
int32_t Evo_ItemTargetKind5(int32_t species);
int32_t Evo_ItemTargetKind6(int32_t species);
int32_t Evo_ItemTargetKind7(int32_t species);

#ifdef __cplusplus
}
#endif
