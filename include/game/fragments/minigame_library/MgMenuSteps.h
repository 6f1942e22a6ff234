#pragma once

/* A frame of the opening, pause, results and after-game screens for the mini-games that run their
 * own state machines: each step takes the screen's answer, starts its fade and sound, and leaves
 * through the game's own leave routine, so the game only sets its next state. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgResults.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How a game leaves through its fade-out: the outcome, and what its frames draw while fading. */
typedef void (*MgLeaveFn)(int32_t outcome, int32_t leaveDraw);

/* The draw a leave asks for, by the screen it is taken from. */
#define MG_LEAVE_DRAW_RESULTS 0
#define MG_LEAVE_DRAW_OPENING 1
#define MG_LEAVE_DRAW_END_MENU 2
#define MG_LEAVE_DRAW_PAUSED 3

/* 1 when Start was chosen: the fade-out to the set-up has begun. Back leaves. */
int32_t MgMenuStep_Opening(MgIntroScreen* intro, MgLeaveFn leave);
/* 0 when play goes on this frame; 1 while the menu holds it, or once a leaving item is chosen. */
int32_t MgMenuStep_Pause(MgLeaveFn leave);
/* The same step with the menu's own answer (MG_PAUSE_*, MgMenus.h), for a game that tells a menu
 * just closed from one that stayed shut. */
int32_t MgMenuStep_PauseAnswer(MgLeaveFn leave);
/* 1 when the panel is done and the after-game menu takes over; a series game leaves instead. */
int32_t MgMenuStep_Results(MgResultPanel* panel, const MgSession* session, MgLeaveFn leave);
/* 1 when a replay was chosen: the black fade-out to it has begun. The other items leave. */
int32_t MgMenuStep_EndMenu(MgLeaveFn leave);

#ifdef __cplusplus
}
#endif
