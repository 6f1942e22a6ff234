#pragma once

/* The mini-game library's full-screen backdrop: a picture bound to a screen, faded by its own
 * alpha and animated until stopped. Game threads only. */

#include "game/core/Screens.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MgBackdrop {
    GameScreen* screen;
    int32_t alpha;
    int32_t running;
} MgBackdrop;

void MgBackdrop_Init(MgBackdrop* backdrop, GameScreen* screen);
/* alpha: the target; frames 0 sets it at once. */
void MgBackdrop_Start(MgBackdrop* backdrop, int32_t alpha, int32_t frames);
void MgBackdrop_Stop(MgBackdrop* backdrop);
void MgBackdrop_Update(MgBackdrop* backdrop);
void MgBackdrop_Draw(MgBackdrop* backdrop);

#ifdef __cplusplus
}
#endif
