#pragma once

/* The logo screen, overlay "fragment15": one centred picture (image 0 of group 237, or only the
 * cleared picture without it) for one second of console time, a sound effect set and the game's
 * deferred start-up work, then a fade-out. */

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LOGO_NAME "fragment15"
#define LOGO_CONSOLE_BASE 0x83F00000u
#define LOGO_ROM_START 0x10CF70u
#define LOGO_ROM_END 0x10D470u

enum {
    LOGO_STATE_FADE_IN = 0,
    LOGO_STATE_START = 1,
    LOGO_STATE_WAIT = 2,
    LOGO_STATE_FADE_OUT = 3,
    LOGO_STATE_DONE = 4,
};

typedef struct LogoScreen {
    uint32_t frames;
    uint64_t startTime;
} LogoScreen;

/* Both arguments are ignored; 0. */
uint32_t Logo_Main(uint32_t argument, void* pointer);
/* One step of the screen's states after the frame's draw; the next state. */
int32_t Logo_Step(LogoScreen* logo, int32_t state);
extern const FragmentRegistryEntry gLogoFragment;

#ifdef __cplusplus
}
#endif
