#pragma once

/* The front end's screens as its phase machine calls them: the mode menu (phase 0), the player entry
 * (1), the computer level menu (3), the mini-game select (4), the series mode (5) and the quiz set-up
 * (6), each with the record it keeps in the front end's state block (the built screens' records are
 * in their own headers). The series' record holds only what the phase machine and the state
 * snapshot read until the series itself is built; the rest is room it fills. The phase machine
 * reaches the screens through a table of their operations, the program's by default (tests put
 * their own in its place). Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgBoardPieces.h"
#include "game/fragments/minigame_front_end/MgDie8.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgQuizSetup.h"
#include "game/fragments/minigame_front_end/MgStage.h"
#include "game/fragments/minigame_front_end/MgTokenBoard.h"
#include "game/fragments/minigame_library/MgMarkers.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgSeries_Update */
#define MG_SERIES_RUNNING 0
#define MG_SERIES_PLAY 1
#define MG_SERIES_BACK 2
#define MG_SERIES_OVER 3

/* The series block; SEL_* are the snapshot's names. */
typedef struct MgSeries {
    int32_t result;
    int32_t state;   /* SEL_state */
    int32_t sub;     /* SEL_sub */
    int32_t mode;    /* SEL_mode */
    int32_t next;    /* SEL_next */
    int32_t outcome; /* SEL_outcome */
    const void* pad;
    int32_t game; /* SEL_game */
    MgSession* session;
    uint64_t goalChooser[128];
    uint64_t eventCards[256];
    MgTokenBoard tokenBoard;
    MgGameSelect gameSelect; /* SEL_menu */
    MgBoardPieces boardPieces;
    MgStage stage;
    uint32_t frames; /* SEL_frames */
    MgDie8 die;      /* SEL_die, SEL_diephase: its first two bytes */
    MgMarkerSet markers;
    int32_t player; /* SEL_player */
} MgSeries;

void MgSeries_Init(MgSeries* series, MgSession* session);
int32_t MgSeries_Update(MgSeries* series);
void MgSeries_Draw(MgSeries* series);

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
