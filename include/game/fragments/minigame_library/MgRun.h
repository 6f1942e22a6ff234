/* The pattern every mini-game runs: its entry's set-up and teardown around a loop of one state
 * step and one draw step a frame, through the opening screen, the countdown, play with the pause
 * menu, the results panel, the after-game menu and the fades between them. A mini-game supplies
 * its own parts in an MgRunGame and keeps an MgRun; games with states of their own run the steps
 * and transitions of this header from their own handlers. Game threads only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgResults.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Outcomes of a mini-game's entry. */
#define MG_OUTCOME_UNSET (-1)
#define MG_OUTCOME_LEFT 0
#define MG_OUTCOME_OTHER_EXIT 1
#define MG_OUTCOME_SERIES_DONE 2
#define MG_OUTCOME_DEMO_ENDED 3

/* The reference states. */
#define MG_RUN_FADE_IN 0
#define MG_RUN_OPENING 1
#define MG_RUN_SET_UP 2
#define MG_RUN_COUNTDOWN 3
#define MG_RUN_PLAY 4
#define MG_RUN_RESULTS 5
#define MG_RUN_END_MENU 6
#define MG_RUN_FADE_OUT 7
#define MG_RUN_LEAVE 8

/* Draw flags. */
#define MG_RUN_DRAW_OPENING 0x1u
#define MG_RUN_DRAW_END_MENU 0x2u

/* Screen kinds: two framebuffers (the "MYRM" and "KAME" games) or display option 1 and three. */
#define MG_RUN_SCREEN_DOUBLE 0
#define MG_RUN_SCREEN_TRIPLE 1

/* The effect played when Start leaves the opening screen, and the cue of B. */
#define MG_RUN_START_EFFECT 53003
#define MG_RUN_BACK_CUE 3

struct MgRun;

/* A mini-game's own parts; a null hook does nothing (playStep null never ends play). */
typedef struct MgRunGame {
    /* Four characters, first in the high byte. */
    int32_t tag;
    int32_t screenKind;
    uint16_t assetFlags;
    /* Fonts of the game's own, beside those of the opening screen and the results panel. */
    int32_t textFlags;
    /* The 16-bit colour the frame is cleared to before the scene. */
    uint16_t clearColour;
    /* The opening screen's layout. */
    int32_t layout;
    int32_t game;
    /* 1: the stick presses the d-pad of the four controllers while the game runs. */
    int32_t stickAsDpad;
    /* Half-seconds of demo play. */
    int32_t demoLength;
    /* The group the players' 3D markers go in; null: only their 2D sprites. */
    SceneNode* markerGroup;
    /* The game's own loading after the opening screen's and results panel's set-up and before the
     * text (model banks, UI layouts): the fonts its layouts need, beside textFlags. */
    uint32_t (*loadAssets)(struct MgRun* run);
    /* The game's own set-up, after the library's (image groups, scene, pools, tags). */
    void (*setUp)(struct MgRun* run);
    void (*teardown)(struct MgRun* run);
    void (*camera)(struct MgRun* run);
    /* Behind the cover, before the countdown (also at the start of demo play). */
    void (*placePlayers)(struct MgRun* run);
    /* The countdown stepped (MG_COUNT_STEP) or ended (MG_COUNT_LAST_STEP): the game's sounds, its
     * music and its stopwatch. */
    void (*onCount)(struct MgRun* run, int32_t state);
    /* One step of the game during the countdown, before the countdown's state is read; not while
     * the pause menu is open. */
    void (*countStep)(struct MgRun* run);
    /* One step of play; 1 when the game's own rule ends it. */
    int32_t (*playStep)(struct MgRun* run);
    /* The winners of a game that ended (one flag per player; none when all four win), and whether
     * it shows its stopwatch. */
    void (*winners)(struct MgRun* run, int32_t flags[4], int32_t* showTimer);
    void (*resultStep)(struct MgRun* run);
    /* One step of the game under the after-game menu and while a fade-out runs (run->next says
     * where it leads), for a scene that goes on moving behind them. */
    void (*endStep)(struct MgRun* run);
    /* The fade-out before playing again ended: players and objects back as they started. */
    void (*reset)(struct MgRun* run);
    void (*drawScene)(struct MgRun* run);
} MgRunGame;

typedef struct MgRun {
    const MgRunGame* game;
    MgSession* session;
    int32_t state;
    /* Entered when a fade-out ends. */
    int32_t next;
    int32_t outcome;
    uint32_t drawFlags;
    /* +1 at the top of every step; 0 again when the results begin. The games' clock. */
    int32_t frame;
    /* The opening screen's figures, walked in the opening and set-up states; null: none. */
    MgObjPool* figures;
    MgIntroScreen intro;
    MgResultPanel panel;
    MgDemoControl demo;
    MgMarkerSet markers;
    /* The game's own state block. */
    void* user;
} MgRun;

/* The whole entry: set-up, the loop until the leave state, teardown; returns the outcome. */
int32_t MgRun_Main(MgRun* run, const MgRunGame* game, MgSession* session);
void MgRun_SetUp(MgRun* run, const MgRunGame* game, MgSession* session);
void MgRun_Teardown(MgRun* run);
/* One frame's state step around the current state's handler, and its draw step. */
void MgRun_Step(MgRun* run);
void MgRun_Draw(MgRun* run);
/* The draw step between the frame's begin and end. */
void MgRun_DrawFrame(MgRun* run);
/* A fade-out of the given frames in the given fill colour, to the given state. */
void MgRun_FadeOutTo(MgRun* run, int32_t next, int32_t fillColour, int32_t frames);
/* The game's rule ended play: the demo's exit in demo play, else the results and their winners. */
void MgRun_EndPlay(MgRun* run);

#ifdef __cplusplus
}
#endif
