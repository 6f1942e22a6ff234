#pragma once

/* The opening and closing of the entry of a mini-game that runs its own state machine: what every
 * such entry sets up around its own loading, and takes down again in reverse. Game threads only. */

#include "game/core/MgSession.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgResults.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A demo first silences what was playing; then the game's heap tag, the frame's buffers, the
 * triple-buffered screen and the asset set of the flags. The screen, null when none was made, is
 * for the caller to activate once its set-up is done. */
GameScreen* MgEntry_Open(const MgSession* session, int32_t tag, uint16_t assetFlags);
/* The same with the screen of the kind (MG_RUN_SCREEN_DOUBLE or MG_RUN_SCREEN_TRIPLE, MgRun.h). */
GameScreen* MgEntry_OpenWithScreen(const MgSession* session, int32_t tag, uint16_t assetFlags, int32_t screenKind);
/* The text with the fonts of the flags (the opening's and result panel's, with the base fonts) and
 * the text strings' segment. */
void MgEntry_LoadText(uint32_t fontFlags);
/* What every entry loads once its screen is open, in the run pattern's order: the results panel
 * and the opening screen of the layout, the game's own loading (null: none; it gives the fonts its
 * own layouts need), then the text with every font they asked for and fontFlags. The panel learns
 * its fonts only when it is set up: text loaded before that leaves the panel's text out. */
void MgEntry_PrepareScreens(int32_t layout, MgIntroScreen* intro, MgResultPanel* panel, MgSession* session,
                            uint32_t fontFlags, uint32_t (*loadAssets)(void* context), void* context);
/* The outcome of a mini-game that cannot run (no room for its screen, data it refuses), once it
 * said why: MG_OUTCOME_LEFT, or MG_OUTCOME_DEMO_ENDED in demo play, and the mode's loop told
 * (MgSession_MarkGameUnrun), which books it as the other exit. */
int32_t MgEntry_UnrunOutcome(const MgSession* session);
/* A mini-game whose screen could not be made (a short heap) cannot run: without it no fade ever
 * ends and no frame time passes. One line names the game, and the outcome is MgEntry_UnrunOutcome's. */
int32_t MgEntry_NoScreenOutcome(const MgSession* session, int32_t game);
/* The entry's way out when MgEntry_Open gave no screen: what it set up taken down again (as
 * MgEntry_Close does) and MgEntry_NoScreenOutcome returned. */
int32_t MgEntry_LeaveWithoutScreen(MgSession* session, int32_t tag, int32_t game);
/* Closes the screen, text, assets, buffers and heap tag and lets the music fade out. */
void MgEntry_Close(MgSession* session, int32_t tag);
/* The same, the controllers' input modes reset after the screen closes: the close of the games that
 * leave the pads as they found them. */
void MgEntry_CloseAndResetPads(MgSession* session, int32_t tag);

#ifdef __cplusplus
}
#endif
