#pragma once

/* The front end's screens as its phase machine calls them: the mode menu (phase 0), the player entry
 * (1), the computer level menu (3), the mini-game select (4), the series mode (5) and the quiz set-up
 * (6), each with the record it keeps in the front end's state block (the screens' records are in
 * their own headers). The phase machine reaches the screens through a table of their operations,
 * the program's by default (tests put their own in its place). Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgQuizSetup.h"
#include "game/fragments/minigame_front_end/MgSeries.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the phase machine calls of the screens. */
typedef struct MgFrontEndScreens {
    void (*modeMenuInit)(MgModeMenu* menu, MgSession* session);
    void (*modeMenuEnter)(MgModeMenu* menu);
    int32_t (*modeMenuUpdate)(MgModeMenu* menu);
    void (*modeMenuDraw)(MgModeMenu* menu);
    void (*playerEntryInit)(MgPlayerEntry* entry, MgSession* session);
    void (*playerEntryEnter)(MgPlayerEntry* entry);
    void (*playerEntryLeave)(MgPlayerEntry* entry);
    int32_t (*playerEntryUpdate)(MgPlayerEntry* entry);
    void (*playerEntryDraw)(MgPlayerEntry* entry);
    void (*levelMenuInit)(MgLevelMenu* menu, MgSession* session);
    void (*levelMenuEnter)(MgLevelMenu* menu);
    void (*levelMenuLeave)(MgLevelMenu* menu);
    int32_t (*levelMenuUpdate)(MgLevelMenu* menu);
    void (*levelMenuDraw)(MgLevelMenu* menu);
    void (*gameSelectInit)(MgGameSelect* select, MgSession* session);
    void (*gameSelectStart)(MgGameSelect* select, int32_t player);
    int32_t (*gameSelectUpdate)(MgGameSelect* select);
    void (*gameSelectEnd)(MgGameSelect* select);
    void (*gameSelectDraw)(MgGameSelect* select);
    void (*seriesInit)(MgSeries* series, MgSession* session);
    int32_t (*seriesUpdate)(MgSeries* series);
    void (*seriesDraw)(MgSeries* series);
    void (*quizSetupInit)(MgQuizSetup* setup, MgSession* session);
    int32_t (*quizSetupUpdate)(MgQuizSetup* setup);
    void (*quizSetupDraw)(MgQuizSetup* setup);
    void (*quizSetupEnd)(void);
} MgFrontEndScreens;

/* The screens' own operations above. */
extern const MgFrontEndScreens gMgFrontEndScreens;
/* The table the phase machine uses from now on; null: the program's own again. */
void MgSelect_UseScreens(const MgFrontEndScreens* screens);
const MgFrontEndScreens* MgSelect_Screens(void);

#ifdef __cplusplus
}
#endif
