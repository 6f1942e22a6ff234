#pragma once

/* What the academy's frame asks of the evolution chart every frame: its portraits advance while it
 * has them. */

#ifdef __cplusplus
extern "C" {
#endif

void EvolutionChart_Tick(void);

#ifdef __cplusplus
}
#endif
