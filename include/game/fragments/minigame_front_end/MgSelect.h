#pragma once

/* The mini-game front end: the overlay through which the mini-game mode is entered. The players
 * choose a single mini-game, a series or a quiz, who plays, the computer level and the game; the
 * entry returns what the mode's dispatcher runs next (a mini-game 0..11, 254 the quiz, 255 the end
 * of the mode). Its one state block holds every screen's record, the guide layer, the pointer, the
 * screen cover and the menu input; a phase machine links the screens. Also the developers' roster
 * listing. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgFrontEndScreens.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_library/MgBackdrop.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/graphics/SceneGraph.h"

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* SEL_phase */
#define MG_SELECT_MODE_MENU 0
#define MG_SELECT_PLAYER_ENTRY 1
#define MG_SELECT_ROSTERS 2
#define MG_SELECT_LEVEL_MENU 3
#define MG_SELECT_GAME_SELECT 4
#define MG_SELECT_SERIES 5
#define MG_SELECT_QUIZ_SETUP 6

/* The loop's steps. */
#define MG_SELECT_STEP_FADE_IN 0
#define MG_SELECT_STEP_RUN 1
#define MG_SELECT_STEP_FADE_OUT 2
#define MG_SELECT_STEP_DONE 3

/* SEL_bgkind */
#define MG_SELECT_BG_PICTURE 0
#define MG_SELECT_BG_PANEL 1
#define MG_SELECT_BG_BLACK 2
/* SEL_bgfade when settled. */
#define MG_SELECT_BG_SETTLED 9

#define MG_SELECT_SCENE_GROUPS 4
#define MG_SELECT_PANEL_GROUP 418
/* The front end's song. */
#define MG_SELECT_SONG 72

/* The front end's state block; SEL_* are the snapshot's names. */
typedef struct MgSelectState {
    MgSession* session;    /* SEL_session */
    void* bgPicture[3];    /* SEL_bgpicture: the first is drawn */
    int32_t bgKind;        /* SEL_bgkind */
    int32_t bgPrev;        /* SEL_bgprev */
    int32_t bgFade;        /* SEL_bgfade */
    int32_t result;        /* SEL_result */
    SceneNode* scene;      /* SEL_scene */
    int32_t phase;         /* SEL_phase */
    MgModeMenu modeMenu;
    MgPlayerEntry playerEntry;
    MgLevelMenu levelMenu;
    MgGameSelect gameSelect;
    MgSeries series;
    MgQuizSetup quizSetup;
    MgGuide guide;
    int32_t guideOnTop; /* SEL_guideontop */
    MgPointer pointer;
    MgBackdrop cover;   /* SEL_cover */
    MgInput input;      /* SEL_input */
    int32_t waitFrames; /* SEL_waitframes */
} MgSelectState;

/* The one block, and the pointer that names it while the front end runs. */
extern MgSelectState gMgSelectState;
extern MgSelectState* gMgSelect;
/* The front end's four scene groups (the overlay's own storage). */
extern SceneNode gMgSelectGroups[MG_SELECT_SCENE_GROUPS];
/* Front-end data, zero until a table set gives it: the console address of the front end's scene
 * command list. */
extern uint32_t gMgSelectSceneList;

/* The overlay's registry entry (its ROM range comes with the table set). */
extern const FragmentRegistryEntry gMgFrontEndFragment;

/* The entry (the argument is not used); returns SEL_result. */
uint32_t func_87E01424(uint32_t argument, void* session);

/* ---- Scene, loop and frame ------------------------------------------------------------------- */

/* The scene built and the start phase entered by MG_mode. */
void MgSelect_InitScene(void);
/* Until the screen has faded out after a choice. */
void MgSelect_RunLoop(void);
/* The loop's step rule: the step the frame leaves. */
int32_t MgSelect_Step(int32_t step);
/* One frame's logic; may set the step to fade out. */
void MgSelect_Update(int32_t* step);
/* One frame's drawing, ending the frame. */
void MgSelect_Draw(void);
void MgSelect_DrawScene(void);

/* ---- Backgrounds: kind 0 the picture, 1 the mirrored panel, 2 black --------------------------- */

/* A change starts the nine-step cross-fade from the kind now recorded. */
void MgSelect_SetBackground(int32_t kind);
void MgSelect_DrawBackground(void);
void MgSelect_DrawBackgroundKind(int32_t kind);
void MgSelect_DrawPanelBackground(void);

/* ---- Assets and phases ----------------------------------------------------------------------- */

/* Under "MFMS": the menus' images and the mode menu's, player entry's and level menu's set-up. */
void MgSelect_LoadMenuAssets(void);
void MgSelect_LoadMenuImages(void);
void MgSelect_FreeMenuAssets(void);
/* The four groups, the library's shared group and the main scene root emptied (before a screen's
 * heap region is popped). */
void MgSelect_ClearSceneGroups(void);
void MgSelect_EnterModeMenu(void);
void MgSelect_EnterPlayerEntry(void);
void MgSelect_LeavePlayerEntry(void);
void MgSelect_EnterLevelMenu(void);
void MgSelect_EnterGameSelect(void);
void MgSelect_EnterSeries(void);
/* value: where the quiz set-up resumes (the session's first quiz field). */
void MgSelect_EnterQuizSetup(uint32_t value);
/* The player entry was confirmed: the guide's notice when a human's cartridge was not read yet,
 * then the rosters' phase. */
void MgSelect_CheckCartridgeNotice(void);
/* Result 255, the step to fade out, the screen over 15 frames and the music with it. */
void MgSelect_Quit(int32_t* step);
void MgSelect_EnsureMusic(void);
/* On the screen cover (kind 3: from alpha to 0 over the frames; kind 0 with -1 frames: at once). */
void MgSelect_StartDissolve(int32_t kind, int32_t alpha, int32_t frames);
MgInput* MgSelect_GetInput(void);
MgMarkerSet* MgSelect_GetMarkers(void);
/* Through the front end's camera into the signed-byte screen range. */
void MgSelect_ProjectToScreen(const Vec3f* point, int8_t out[2]);
/* 0..3, or -1 for none. */
int32_t MgSelect_FirstHumanPlayer(uint32_t mask);
int32_t MgSelect_CountHumans(const MgSession* session);
void MgSelect_SetGuideOnTop(void);
void MgSelect_SetGuideBelow(void);
/* While the front end runs, the state snapshot's selection members (SEL_phase, the series' SEL_*
 * fields, SEL_menu of the series' game select and SEL_nav), and 1; 0 and nothing otherwise. Read
 * by the retrace thread while the game is idle. */
int32_t MgSelect_WriteSnapshot(SnapshotSink* sink);

/* ---- The developers' roster listing ---------------------------------------------------------- */

/* The listing's record: Start on the debug controller toggles bit 0 of flags (the listing shown);
 * bit 7 is a mark MgSelect_SetValueClearMark clears as it stores its value. */
typedef struct MgRosterListing {
    MgSession* session;
    int32_t value;
    uint8_t flags;
} MgRosterListing;

#define MG_ROSTER_LISTING_SHOWN 0x01u
#define MG_ROSTER_LISTING_MARK 0x80u

/* Front-end data (0x87E1B980..0x87E1B9BF), zeros until a table set gives it: the two titles, the
 * header's format with the cartridge's save counter and its text without one, the name format,
 * the text for no number and the number format. A format is used only when it converts exactly
 * what the listing hands it. */
extern char gMgRosterTitleA[28];
extern char gMgRosterTitleB[8];
extern char gMgRosterHeaderFormat[8];
extern char gMgRosterHeaderText[8];
extern char gMgRosterNameFormat[4];
extern char gMgRosterNoNumber[4];
extern char gMgRosterNumberFormat[4];

/* Over the darkened screen: each player's header and 18 entries; nothing unless shown. */
void MgSelect_DrawRosterList(const MgRosterListing* listing);
void MgSelect_ToggleOnStart(MgRosterListing* listing);
void MgSelect_SetValueClearMark(MgRosterListing* listing, int32_t value);
/* A creature's short name: up to four characters of the nickname, a two-byte character counting
 * as one, ended in the output (at least 9 bytes). */
void MgSelect_ShortName(char* out, const uint8_t* nickname, int32_t length);

#ifdef __cplusplus
}
#endif
