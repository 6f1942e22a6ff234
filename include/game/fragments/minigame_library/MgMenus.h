#pragma once

/* The two menus the mini-games show over their frozen picture: the pause menu that Start opens
 * during play (two or three items, and in a series a confirmation page before leaving) and the
 * three-item menu after a single game's results. Both highlight their item with a slowly pulsing
 * colour and let the sticks act as d-pads while they are in use. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgPause_Update */
#define MG_PAUSE_CLOSED 0
#define MG_PAUSE_OPEN 1
#define MG_PAUSE_PLAY_ON 2
#define MG_PAUSE_ITEM_3 3
#define MG_PAUSE_ITEM_4 4

/* MgPauseState variants: a single game's one page, a series game's first and confirmation page. */
#define MG_PAUSE_SINGLE 0
#define MG_PAUSE_SERIES 1
#define MG_PAUSE_CONFIRM 2
#define MG_PAUSE_PAGES 3

#define MG_PAUSE_FLAG_OPEN 0x80u
#define MG_END_MENU_ARMED 0x10000000u

#define MG_PAUSE_LAYOUT 118
#define MG_PAUSE_SERIES_LAYOUT 194
#define MG_PAUSE_CONFIRM_LAYOUT 121
#define MG_END_MENU_LAYOUT 117

/* Frames of one highlight pulse, less one. */
#define MG_HIGHLIGHT_PERIOD 40

typedef struct MgPauseState {
    MgInput input;
    MgSession* session;
    int32_t variant;
    const void* layouts[MG_PAUSE_PAGES];
    UiNode* trees[MG_PAUSE_PAGES];
    uint32_t resources;
    /* 2, 3 or 4. */
    int32_t cursor;
    /* The controllers' flag words while the menu is open. */
    uint16_t savedPadFlags[4];
    uint8_t alpha;
    uint8_t flags;
} MgPauseState;

typedef struct MgEndMenuState {
    const void* layout;
    UiNode* tree;
    uint32_t resources;
    /* 1, 2 or 3. */
    int32_t cursor;
    uint32_t flags;
    MgInput input;
    uint16_t savedPadFlags[4];
    uint8_t alpha;
} MgEndMenuState;

/* The label pictures' three blinking sequences. */
enum MgMenuSequence { MG_MENU_SEQUENCE_A, MG_MENU_SEQUENCE_B, MG_MENU_SEQUENCE_C, MG_MENU_SEQUENCES };

/* ---- Game data: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---------------------------------------------------------------------------------------- */

extern UiImageAnimSequence gMgMenuSequences[MG_MENU_SEQUENCES];
/* The angle of one whole highlight pulse in sine-table units. */
extern float gMgHighlightTurn;

/* The records the menus' operations and node callbacks use; set by the Init operations. */
extern MgPauseState* gMgPauseState;
extern MgEndMenuState* gMgEndMenuState;
/* Shared by every highlighted item drawn, 0..MG_HIGHLIGHT_PERIOD. */
extern int32_t gMgHighlightCounter;

/* ---- Pause menu -------------------------------------------------------------------------------- */

/* Loads the pages of the session's kind; a demo session loads none. */
void MgPause_Init(MgSession* session);
/* A missing layout leaves its page empty. */
void MgPause_LoadLayout(int32_t slot, int32_t layout);
int32_t MgPause_Update(void);
int32_t MgPause_IsOpen(void);
void MgPause_Draw(void);
/* The item's picture at its place in the tree being drawn, in the two colours (RGBA words, R in
 * the top byte) or, highlighted, in the pulse's. */
void MgPause_DrawItem(UiNode* node, uint32_t prim, uint32_t env, int32_t highlighted);
/* Saving also lets each stick act as a d-pad. */
void MgPause_SavePadFlags(void);
void MgPause_RestorePadFlags(void);
void MgPause_PlayConfirmSound(void);
void MgPause_OnItemEvent(int32_t event, UiNode* node);
void MgPause_OnLabelEvent(int32_t event, UiNode* node);

/* ---- After-game menu --------------------------------------------------------------------------- */

void MgEndMenu_Init(MgSession* session);
/* 0 while choosing, else the chosen item 1..3. With nobody playing, the starting item 2 is chosen
 * after two seconds. */
int32_t MgEndMenu_Update(void);
void MgEndMenu_Draw(void);
void MgEndMenu_ResetFade(void);
void MgEndMenu_OnItemEvent(int32_t event, UiNode* node);
void MgEndMenu_OnLabelEvent(int32_t event, UiNode* node);

#ifdef __cplusplus
}
#endif
