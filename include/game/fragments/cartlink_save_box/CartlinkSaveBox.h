#pragma once

/* The Cartlink save dialog (library overlay at console 0x81A00000): shown while changed data goes
 * back to the handheld cartridge in a Cartlink. It waits a few frames, writes the cartridge, and
 * on a failed write checks every frame whether the same cartridge is back, telling the player what
 * is wrong, and writes again once it is. A cartridge that fails three writes is given up: the
 * dialog hides and says so through CartlinkSaveBox_HasFailed instead of checking for ever.
 *
 * Also the save screen (overlay "QXER", console 0x86C00000): a whole screen around the dialog that
 * saves the cartridge in port 0. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* States. */
enum {
    CARTLINK_SAVE_BOX_WRITE = 0,
    CARTLINK_SAVE_BOX_CHECK = 1,
    CARTLINK_SAVE_BOX_WAIT = 2,
    /* The cartridge failed CARTLINK_SAVE_BOX_WRITE_ATTEMPTS writes; nothing more is tried on it. */
    CARTLINK_SAVE_BOX_GAVE_UP = 3,
};

/* Messages: none, writing again after a good check, the check's answers (1 the cartridge is out,
 * 3 another cartridge), the failed write. */
enum {
    CARTLINK_SAVE_BOX_NO_PROBLEM = -1,
    CARTLINK_SAVE_BOX_WRITING_AGAIN = 0,
    CARTLINK_SAVE_BOX_CARTRIDGE_OUT = 1,
    CARTLINK_SAVE_BOX_WRITE_FAILED = 2,
    CARTLINK_SAVE_BOX_OTHER_CARTRIDGE = 3,
};

#define CARTLINK_SAVE_BOX_NO_PORT 4
/* Updates that only show the dialog before the first write. */
#define CARTLINK_SAVE_BOX_LEAD_IN 3
#define CARTLINK_SAVE_BOX_WRITE_ATTEMPTS 3
/* Checks that see a failed cartridge stay in its port before it is written again unswapped. */
#define CARTLINK_SAVE_BOX_STILL_IN_CHECKS 30

/* Owned by the caller. */
typedef struct CartlinkSaveBoxState {
    int32_t state;
    /* Frames left in CARTLINK_SAVE_BOX_WAIT. */
    int32_t wait;
    int32_t message;
    /* The port of the last update past the lead-in; CARTLINK_SAVE_BOX_NO_PORT at set-up. */
    int32_t port;
    int32_t calls;
    /* 1 while the dialog is to be drawn. */
    int32_t shown;
    /* A closed dialog is drawn only while there is a problem to tell. */
    int32_t closed;
    /* Failed writes of the port's cartridge since its last good one. */
    int32_t failures;
    /* Checks since the failed write that saw the cartridge still in its port. */
    int32_t stillIn;
} CartlinkSaveBoxState;

/* Hidden, no port, no problem; loads the frame images (groups 448 and 349) and message group 39. */
void CartlinkSaveBox_Init(CartlinkSaveBoxState* dialog);
/* Once a frame: non-zero (Cartlink_StoreAll's value) once the cartridge in the port is written,
 * else 0. Another port than the one given up starts afresh. */
int32_t CartlinkSaveBox_Update(CartlinkSaveBoxState* dialog, int32_t port);
/* 1 once the port's cartridge was given up, until the dialog is set up again. */
int32_t CartlinkSaveBox_HasFailed(const CartlinkSaveBoxState* dialog);
void CartlinkSaveBox_Draw(const CartlinkSaveBoxState* dialog);
/* The frame image's four corners and the edges between them; nothing for h <= 0 or without it. */
void CartlinkSaveBox_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h);
void CartlinkSaveBox_Close(CartlinkSaveBoxState* dialog);

/* ---- The save screen ---------------------------------------------------------------------------- */

/* Steps: fading in, saving, fading out, done. */
enum {
    CARTLINK_SAVE_SCREEN_FADE_IN = 0,
    CARTLINK_SAVE_SCREEN_SAVE = 1,
    CARTLINK_SAVE_SCREEN_FADE_OUT = 2,
    CARTLINK_SAVE_SCREEN_DONE = 3,
};

/* The overlay's data, filled from the cartridge image when the data images are lifted (0 until
 * then): -1 when the screen reads the controllers every frame. */
extern int32_t gCartlinkSaveScreenPadRead;
/* The screen's own dialog. */
extern CartlinkSaveBoxState gCartlinkSaveScreenBox;

/* The overlay's entry: saves the cartridge in port 0 behind the dialog; 0. */
uint32_t CartlinkSaveScreen_Main(uint32_t argument, void* pointer);
/* The next step; a given-up cartridge ends the saving step as a written one does. */
int32_t CartlinkSaveScreen_Step(int32_t step);

#ifdef __cplusplus
}

static_assert(sizeof(CartlinkSaveBoxState) == 36, "the dialog record");
#endif
