#pragma once

/* The quiz set-up, the front end's phase 6: for quiz mode 3 the players pick one of three levels;
 * for quiz mode 4 they first take part through the player entry and then pick a level. Each level
 * menu shows three flat panels with pictures rendered into images of their own, the pointer on the
 * highlighted one and the guide explaining it. The choice goes into the session's quiz fields and
 * MG_mode, and the front end then runs the quiz. Heap regions: "MQMS" the whole screen, "MQEJ" the
 * player entry, "MQAL" a level menu. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgQuizSetup_Update */
#define MG_QUIZ_SETUP_BUSY 0
#define MG_QUIZ_SETUP_BACK 1
#define MG_QUIZ_SETUP_START 2

/* step */
#define MG_QUIZ_SETUP_LEVEL_A 1
#define MG_QUIZ_SETUP_PLAYERS 3
#define MG_QUIZ_SETUP_LEVEL_B 4

#define MG_QUIZ_LEVEL_PANELS 3
/* MgQuizLevel_Update's back; 1..3 are the levels 0..2. */
#define MG_QUIZ_LEVEL_BACK 4
/* The guide panels of the two level menus; the first shows the saved record of each level. */
#define MG_QUIZ_GUIDE_PANEL_A 44
#define MG_QUIZ_GUIDE_PANEL_B 45

typedef struct MgQuizPanel {
    int32_t index;
    int32_t counter;
    MgTween tween;
} MgQuizPanel;

/* level = 2 - cursor; the choice returned is 3 - cursor. */
typedef struct MgQuizLevel {
    int32_t cursor;
    /* 0 entering, 1 choosing, 2 chosen. */
    int32_t state;
    /* 1..3 a level, 4 back. */
    int32_t choice;
    MgRttPool pool;
    SceneNode* model;
    int32_t guidePanel;
    /* One heap block for the three; null when it had no room. */
    MgQuizPanel* panels;
} MgQuizLevel;

typedef struct MgQuizSetup {
    int32_t step;
    MgQuizLevel levelA;
    MgPlayerEntry entry;
    MgQuizLevel levelB;
    MgSession* session;
} MgQuizSetup;

/* The level menu while it runs (its panels' callbacks find it so). */
extern MgQuizLevel* gMgQuizLevel;
/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the panel model's scene list (0x87E1B410), the panels' places (0x87E1B444) and their
 * pictures, image group 426 entries (0x87E1B468). */
extern uint32_t gMgQuizLevelSceneList;
extern Vec3f gMgQuizLevelPlaces[MG_QUIZ_LEVEL_PANELS];
extern int32_t gMgQuizLevelPictures[MG_QUIZ_LEVEL_PANELS];

/* Under "MQMS", resuming where the session's first quiz field says. */
void MgQuizSetup_Init(MgQuizSetup* setup, MgSession* session);
/* 0 go on, 1 back to the mode menu, 2 start the quiz. */
int32_t MgQuizSetup_Update(MgQuizSetup* setup);
void MgQuizSetup_Draw(MgQuizSetup* setup);
void MgQuizSetup_End(void);
/* The step rules on their own, without writing the first quiz field, each 0 while going on: level A
 * 2 after storing its level and 1 for back; the players 1 for back; level B 2 after storing its
 * level (and 0 when it went back to the players). */
int32_t MgQuizSetup_UpdateLevelA(MgQuizSetup* setup);
int32_t MgQuizSetup_UpdatePlayers(MgQuizSetup* setup);
int32_t MgQuizSetup_UpdateLevelB(MgQuizSetup* setup);
void MgQuizSetup_SetLevelA(MgQuizSetup* setup, int32_t level);
void MgQuizSetup_SetLevelB(MgQuizSetup* setup, int32_t level);
void MgQuizSetup_EnterPlayers(MgQuizSetup* setup);
void MgQuizSetup_LeavePlayers(MgQuizSetup* setup);

/* Under "MQAL": the cursor on the level (2 top, 0 bottom), the panels turning in. */
void MgQuizLevel_Init(MgQuizLevel* menu, int32_t level, int32_t guidePanel);
void MgQuizLevel_CreatePanels(MgQuizLevel* menu);
/* 0 while going on; the choice once the panels have settled after it. */
int32_t MgQuizLevel_Update(MgQuizLevel* menu);
void MgQuizLevel_Draw(MgQuizLevel* menu);
void MgQuizLevel_End(void);
void MgQuizLevel_FlyChosen(MgQuizLevel* menu);
void MgQuizLevel_FlyAll(MgQuizLevel* menu);
int32_t MgQuizLevel_PanelsIdle(const MgQuizLevel* menu);
/* The panels' pool callback, their pictures' render callback and their model's draw hook. */
void MgQuizLevel_UpdatePanel(void);
void MgQuizLevel_DrawPanel(MgRttExtra* extra);
int32_t MgQuizLevel_DrawPanelModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
