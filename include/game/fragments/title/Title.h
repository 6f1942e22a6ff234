#pragma once

/* The title screen, overlay "fragment16": one of three full-screen title pictures, a newly earned
 * one revealed over it by a diagonal tiled cross-fade, a blinking prompt and, while controller 1 is
 * not a standard controller, a scrolling notice. It ends with 0 (to the main menu) after A or START,
 * or with 1 (the attract demo) once the title song has ended without a press. */

#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TITLE_NAME "fragment16"
#define TITLE_CONSOLE_BASE 0x82000000u
#define TITLE_ROM_START 0x10D470u
#define TITLE_ROM_END 0x10F9C0u

#define TITLE_TILE_ROWS 15
#define TITLE_TILE_COLUMNS 20
#define TITLE_TILE_BYTES 512
#define TITLE_PICTURES 3
#define TITLE_COMMANDS 19

enum {
    TITLE_STATE_WAIT_FADE_IN = 0,
    TITLE_STATE_REVEALING = 1,
    TITLE_STATE_WAIT_INPUT = 2,
    TITLE_STATE_CONFIRM = 3,
    TITLE_STATE_CHOOSER = 4,
    TITLE_STATE_FADING_OUT = 5,
    TITLE_STATE_DONE = 6,
};

enum {
    TITLE_PROMPT_HIDDEN = 0,
    TITLE_PROMPT_DELAY = 1,
    TITLE_PROMPT_IDLE = 2,
    TITLE_PROMPT_CONFIRM = 3,
    TITLE_PROMPT_FADE_OUT = 4,
    TITLE_PROMPT_DONE = 5,
    /* Flags: controller 1 is a standard controller; the prompt has been shown and input counts. */
    TITLE_PROMPT_STANDARD = 0x1,
    TITLE_PROMPT_ACCEPTS = 0x2,
};

typedef struct TitleReveal {
    uint16_t state;
    int16_t current;
    int16_t target;
    /* 320 x 240 16-bit pictures stored as 20 x 15 tiles of 16 x 16 texels, row-major. */
    const uint8_t* pictures[TITLE_PICTURES];
    int16_t counter;
    /* 0..5, row 0 at the top. */
    uint8_t levels[TITLE_TILE_ROWS][TITLE_TILE_COLUMNS];
} TitleReveal;

typedef struct TitlePrompt {
    uint16_t state;
    uint8_t flags;
    int16_t counter;
    int16_t alpha;
    int16_t x;
    int16_t y;
} TitlePrompt;

typedef struct TitleScreen {
    UiNode* tree;
    int32_t state;
    /* Frames-per-second / 2 + 10 at set-up, down by one a frame to 0. */
    int32_t startCountdown;
    uint8_t chooserOpen;
    int32_t chooserIndex;
    int32_t chooserCount;
    /* -1 once the screen ends for the attract demo. */
    int32_t selection;
    int16_t bandX, bandY, bandWidth, bandHeight;
    int16_t lineY;
    uint8_t unlockFlags[16];
    TitleReveal reveal;
    TitlePrompt prompt;
} TitleScreen;

/* The overlay's data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the command table (19 entries of a big-endian text id in message group 66 and a big-endian
 * command), the index chooser's two format strings (the index, then a name) and its window's top
 * and bottom colours. */
extern uint8_t gTitleCommandTable[TITLE_COMMANDS * 8];
extern char gTitleChooserFormats[2][16];
extern uint8_t gTitleWindowColours[2][4];

/* The scrolling notice's x: 160 at program start and kept from one visit to the next. */
extern int32_t gTitleNoticeX;
/* The screen's record while it runs. */
extern TitleScreen gTitle;

/* Both arguments are ignored: 1 for the attract demo, else 0. */
uint32_t Title_Main(uint32_t argument, void* pointer);
extern const FragmentRegistryEntry gTitleFragment;

/* The pieces of a frame, in the order the frame runs them. */
void Title_StartReveal(TitleScreen* title);
void Title_UpdateReveal(TitleScreen* title);
void Title_StartPrompt(TitleScreen* title);
void Title_StartConfirm(TitleScreen* title);
void Title_UpdatePrompt(TitleScreen* title);
/* 1 for an accepted A or START, -1 for the attract demo, else 0. */
int32_t Title_ReadInput(TitleScreen* title);
void Title_Draw(TitleScreen* title);
/* The target picture's tiles of a running reveal: the finished ones opaque, then the others with
 * alpha level x 51. */
void Title_DrawRevealTiles(const TitleReveal* reveal);
void Title_DrawNotice(TitleScreen* title);
void Title_UpdateChooser(TitleScreen* title);
/* The chooser's line for its index: a format from the data holding any other conversion than the
 * one its part passes falls back to the plain conversion. */
void Title_ChooserLine(const TitleScreen* title, char* line, size_t size);
/* One step of the screen's states; the next state. */
int32_t Title_Step(TitleScreen* title, int32_t state);
/* The picture index byte 6 of the unlock flags stands for (0 past the three pictures). */
int16_t Title_PictureIndex(uint8_t stored);
/* The layout's nodes, bound by name. */
void Title_BindPicture(int32_t event, UiNode* node);
void Title_BindBand(int32_t event, UiNode* node);
void Title_BindLine(int32_t event, UiNode* node);
void Title_BindExpansion(int32_t event, UiNode* node);

#ifdef __cplusplus
}
#endif
