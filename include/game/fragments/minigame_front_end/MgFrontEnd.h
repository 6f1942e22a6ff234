#pragma once

/* The mini-game front end's overlay: where it sits and the callbacks that its scene lists and
 * layouts name by console address, bound into the program's code-address table once the overlay's
 * data is lifted. Game threads only. */

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_FRONT_END_NAME "fragment63"
#define MG_FRONT_END_CONSOLE_BASE 0x87E00000u

/* The callbacks, in the order of their functions in the table. */
enum MgFrontEndCallback {
    MG_FE_POINTER_DRAW_MODEL = 0,
    MG_FE_GUIDE_EYES_MOUTH_P,
    MG_FE_GUIDE_EYES_MOUTH_B,
    MG_FE_GUIDE_EYES_MOUTH_K,
    MG_FE_GUIDE_PAD_FACE,
    MG_FE_GUIDE_PLAYER_NUMBER,
    MG_FE_GUIDE_PLAYER_BOX,
    MG_FE_GUIDE_INLINE_ANIM_0,
    MG_FE_GUIDE_INLINE_ANIM_1,
    MG_FE_GUIDE_INLINE_ANIM_2,
    MG_FE_GUIDE_INLINE_ANIM_3,
    MG_FE_GUIDE_INLINE_PLAYER,
    MG_FE_GUIDE_INLINE_DIGIT,
    MG_FE_GUIDE_UPDATE_ICON,
    MG_FE_GUIDE_DRAW_ICON_MODEL,
    MG_FE_MODE_MENU_DRAW_PANEL,
    MG_FE_PLAYER_ENTRY_DRAW_PANEL,
    MG_FE_PLAYER_ENTRY_DRAW_LIGHT,
    MG_FE_PLAYER_ENTRY_DRAW_CARTRIDGE,
    MG_FE_LEVEL_MENU_DRAW_PANEL,
    MG_FE_GAME_SELECT_DRAW_PANEL,
    MG_FE_GAME_SELECT_DRAW_CURSOR,
    MG_FE_GAME_SELECT_DRAW_BOARD_MODEL,
    MG_FE_QUIZ_LEVEL_DRAW_PANEL_MODEL,
    MG_FE_TOKEN_BOARD_DRAW_PANEL_MODEL,
    MG_FE_TOKEN_POOL_DRAW_MODEL,
    MG_FE_BOARD_PIECES_DRAW_MODEL,
    MG_FE_STAGE_CAMERA,
    MG_FE_STAGE_DRAW_CONFETTI_MODEL,
    MG_FE_STAGE_DRAW_STAR_MODEL,
    MG_FE_DIE_CAMERA,
    MG_FE_DIE_DRAW_MODEL,
    MG_FE_DIE_DRAW_SPOT_MODEL,
    MG_FE_GOAL_CHOOSER_DRAW_MODEL,
    MG_FE_EVENT_CARDS_DRAW_MODEL,
    MG_FE_CALLBACKS,
};

/* Front-end data, filled with the table set (zeros until then): the overlay's ROM offset and the
 * console address of each callback, in the order of MgFrontEndCallback. */
extern uint32_t gMgFrontEndRomStart;
extern uint32_t gMgFrontEndCallbackAddresses[MG_FE_CALLBACKS];
/* Ascending by console address once bound; an unbound entry (address 0) names nothing. */
extern CodeAddressEntry gMgFrontEndCodeAddresses[MG_FE_CALLBACKS];
void MgFrontEnd_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif
