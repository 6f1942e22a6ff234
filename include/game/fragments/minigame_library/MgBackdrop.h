#pragma once

/* The previous-frame overlay: the picture of the frame shown last laid over the current one at an
 * alpha that is set at once, pulses, rises or falls. A constant alpha leaves a trail behind moving
 * things; a falling one cross-fades from a frozen picture to the live scene. Game threads only. */

#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgSprites.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    MG_BACKDROP_SET = 0,
    MG_BACKDROP_PULSE = 1,
    MG_BACKDROP_RISE = 2,
    MG_BACKDROP_FALL = 3,
};

#define MG_BACKDROP_ACTIVE 0x01u

/* Owned by the caller. */
typedef struct MgBackdrop {
    int32_t kind;
    GameScreen* screen;
    /* Frames since the change started, held at duration. */
    int32_t counter;
    int32_t duration;
    uint8_t alpha;
    uint8_t target;
    /* Bit 0: the change runs and the overlay is drawn. */
    uint8_t flags;
} MgBackdrop;

/* Game data, lifted from the cartridge image: the overlay's render mode (one end-of-list command
 * until then). */
extern DisplayCommand gMgBackdropModeList[MG_LIBRARY_LIST_CAPACITY];

/* Kind 0, alpha 0, inactive. */
void MgBackdrop_Init(MgBackdrop* overlay, GameScreen* screen);
/* Active from alpha 0 towards the target over duration frames; a duration of -1 is kind 0 over one
 * frame (the target at once). */
void MgBackdrop_Start(MgBackdrop* overlay, int32_t kind, uint8_t target, int32_t duration);
/* No longer drawn. */
void MgBackdrop_Stop(MgBackdrop* overlay);
/* One frame of the change; a pulse and a fall end inactive, a set and a rise stay at their end. */
void MgBackdrop_Update(MgBackdrop* overlay);
/* The screen's previous framebuffer over the whole screen at the alpha, when active. */
void MgBackdrop_Draw(MgBackdrop* overlay);

#ifdef __cplusplus
}
#endif
