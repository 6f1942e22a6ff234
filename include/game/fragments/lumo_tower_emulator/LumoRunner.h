#pragma once

/* The frame runner's state, which the loading phases, the screen and the menu share with it, and
 * the runner, screen and menu operations they call. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoPicture.h"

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
/* What the start-up leaves when it found no room; the end turns it into LUMO_RESULT_NO_WORK_AREA. */
#define LUMO_RESULT_START_NO_ROOM 4

/* Who posts the frame's sound: the emulator thread (0), the sound thread (2), or a switch between
 * them at the next retrace (1 to the sound thread, 3 back); 4 once the emulator has ended. */
typedef enum LumoSoundPoster {
    LUMO_SOUND_BY_EMULATOR = 0,
    LUMO_SOUND_TO_SOUND_THREAD = 1,
    LUMO_SOUND_BY_SOUND_THREAD = 2,
    LUMO_SOUND_TO_EMULATOR = 3,
    LUMO_SOUND_ENDED = 4,
} LumoSoundPoster;

/* Menu states the runner acts on. */
#define LUMO_MENU_CLOSED 0
#define LUMO_MENU_QUIT 17

/* The border fade counts from -64 up to 64; at 0 the chosen border becomes the shown one. */
#define LUMO_BORDER_FADE_START (-64)
#define LUMO_BORDER_FADE_DONE 64
#define LUMO_BORDER_RECEIVED 0
#define LUMO_BORDER_DEFAULT 1

typedef struct LumoRunner {
    int32_t phase;
    int32_t result;
    /* The cartridge is always verified by reading it whole. */
    uint8_t fullRead;
    /* The status strip's spinner frame (0..10) and the preload phase's fade counter (2..32). */
    uint8_t spinnerFrame;
    uint8_t fadeCounter;
    /* The run has ended and its result was handed on: nothing more is done. */
    uint8_t finished;
    /* The console retrace count at the last step. */
    uint32_t lastRetraceCount;

    /* The button sources of the handheld's Start and Select (0..4: START, L, R, C-left, C-down)
     * and the console buttons they stand for. */
    uint8_t startChoice;
    uint8_t selectChoice;
    uint16_t startMask;
    uint16_t selectMask;

    /* Fast speeds unlocked per generation (0 none, 1 double, 2 all), the level of the cartridge's
     * generation, and whether the cartridge is of the second generation. */
    uint8_t speedLevels[2];
    uint8_t speedLevel;
    uint8_t secondGeneration;
    /* LumoSoundPoster. */
    uint8_t soundPoster;

    /* The frame image drawn next (0 or 1), and whether the other one holds a composed picture. */
    uint8_t frameIndex;
    uint8_t framePending;
    /* The status strip (0 or 1) shown last, and bit n set while status strip n shows variant 1. */
    uint8_t statusStrip;
    uint8_t variantMask;
    /* Where the title strip's text and the status strips' spinner start (the strips set them). */
    uint16_t titleTextX;
    uint16_t spinnerX;
    /* The strip the picture task lays over the picture; null for none. */
    const LumoStrip* shownStrip;
    /* Bits 0-7 the strip's alpha, 16-22 the speed indicator level, bit 23 the indicator flag. */
    uint32_t stripWord;
    /* 0..127: rises while the handheld runs fast, falls at normal speed. */
    uint8_t speedIndicator;

    /* The border shown and the one to show after the fade (LUMO_BORDER_*), the fade counter, and
     * whether the received border must be rebuilt when it comes in. */
    uint8_t borderCurrent;
    uint8_t borderChosen;
    uint8_t borderChanged;
    int16_t borderFade;

    /* The instruction byte of the one-cartridge fix, null when no fix applies. */
    uint8_t* fixByte;
    /* The emulator menu's state: LUMO_MENU_CLOSED, ..., LUMO_MENU_QUIT. */
    uint8_t menuState;
    /* The preload phase: the built-in start program reached 0x0100, and the machine was set up for
     * the cartridge. */
    uint8_t startReached;
    uint8_t setUpDone;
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
/* Second-generation cartridges without the unlock lose the fast speeds. */
void LumoTower_DropSpeedLevel(LumoMachine* machine);
/* The button masks from the choices; invalid or equal choices become START and L first. */
void LumoMenu_ApplyButtons(void);

/* ---- The emulator screen and menu ---- */

/* Paints the scene around the handheld into a frame image with the cable to the port and the label
 * of the game kind (0..6); returns the frame's animation anchor. */
uint8_t* LumoScreen_DrawFrameArt(uint8_t* frame, const uint8_t* partyPictures, int32_t port, int32_t kind);
/* One step of the scene's animation; 1 when it redrew something. */
int32_t LumoScreen_AnimateFrameArt(uint8_t* anchor, uint8_t* frame);
void LumoScreen_BuildTitleStrip(void);
void LumoScreen_BuildStatusStrip(uint32_t strip, uint32_t variant);
/* Spinner frame 0..10 into a strip (direction 0: turned by 180 degrees). */
void LumoScreen_DrawSpinner(LumoStrip* strip, uint32_t direction, uint32_t frame);
/* One step of the menu's state machine. */
void LumoMenu_Update(LumoMachine* machine);
/* Draws the menu's state over a frame image that is about to be shown. */
void LumoMenu_Draw(uint8_t* frame);

#ifdef __cplusplus
}
#endif
