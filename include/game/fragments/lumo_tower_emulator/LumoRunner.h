#pragma once

/* The frame runner's state that the loading phases share with it, and the runner and screen
 * operations they call. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum LumoPhase {
    LUMO_PHASE_RUN = 0,
    LUMO_PHASE_ENDED = 1,
    LUMO_PHASE_FULL_READ = 2,
    LUMO_PHASE_READ_ROM = 3,
    LUMO_PHASE_READ_RAM = 4,
    LUMO_PHASE_CHOOSE_SOURCE = 5,
    LUMO_PHASE_PRELOAD = 6,
} LumoPhase;

/* Result codes. */
#define LUMO_RESULT_OK 0
#define LUMO_RESULT_CARTRIDGE 1
#define LUMO_RESULT_NO_WORK_AREA 3

typedef struct LumoRunner {
    int32_t phase;
    int32_t result;
    /* The cartridge is always verified by reading it whole. */
    uint8_t fullRead;
    /* The status strip's spinner frame and fade counter of the preload phase. */
    uint8_t spinnerFrame;
    uint8_t fadeCounter;
} LumoRunner;

extern LumoRunner gLumoRunner;

/* Ends the run with the result code (phase 1). */
void LumoRunner_End(int32_t result);

/* Waits n x 64,000 / 3 console ticks on a one-shot timer. */
void LumoTower_WaitTicks(uint32_t n);
/* Clears both frame images. */
void LumoScreen_ClearFrames(void);
/* Shows the current frame image and makes the other one current. */
void LumoScreen_ShowFrame(void);
void LumoScreen_BuildTitleStrip(void);
void LumoScreen_BuildStatusStrip(uint32_t strip, uint32_t rebuild);
/* Second-generation cartridges without the unlock lose the fast speeds. */
void LumoTower_DropSpeedLevel(LumoMachine* machine);

#ifdef __cplusplus
}
#endif
