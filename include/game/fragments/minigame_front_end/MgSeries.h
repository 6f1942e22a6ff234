#pragma once

/* The series mode, the front end's phase 5: a board game played between mini-games for tokens
 * toward a goal. The players choose the goal (5 to 9); each turn the player with the fewest tokens
 * throws the die, which picks one of six event cards saying what the next mini-game is worth; the
 * game is chosen and played outside the front end, and when the front end comes back the card is
 * settled with the game's winners: tokens given, stolen or nobody's. The first player to reach the
 * goal wins; a human winner's cartridge creatures are rewarded and written back. A series spans
 * several runs of the front end: the session keeps its state, the block is rebuilt at each entry.
 * Heap regions: "MGCM" the whole series screen, with "CMTV" (goal chooser) or "CMLB" (board) inside.
 * Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgBoardSigns.h"
#include "game/fragments/minigame_front_end/MgDie8.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgStage.h"
#include "game/fragments/minigame_front_end/MgTokenBoard.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/core/Pads.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The goal chooser ----------------------------------------------------------------------------- */

#define MG_GOAL_GROUP 425
#define MG_GOAL_PANEL_WIDTH 208
#define MG_GOAL_PANEL_HEIGHT 86
#define MG_GOAL_LEAST 5
#define MG_GOAL_MOST 9
/* MgGoalChooser_Update */
#define MG_GOAL_BACK 0
#define MG_GOAL_CONFIRMED 1
#define MG_GOAL_BUSY 2

struct MgGoalChooser;

typedef struct MgGoalPanel {
    MgTween tween;
    struct MgGoalChooser* chooser;
} MgGoalPanel;

typedef struct MgGoalChooser {
    /* MG_SCREEN_ARRIVING .. MG_SCREEN_GOING_BACK */
    int32_t state;
    /* 0 shows the digit strip. */
    int32_t variant;
    int32_t* goal;
    int32_t minimum;
    int32_t maximum;
    float scroll;
    SceneNode* model;
    MgRttPool pool;
    /* From the heap; null when it had no room. */
    MgGoalPanel* panel;
    int32_t frames;
} MgGoalChooser;

/* ---- The event cards ------------------------------------------------------------------------------ */

#define MG_CARDS 6
#define MG_CARD_SETS 6
#define MG_CARD_WIDTH 124
#define MG_CARD_HEIGHT 28
#define MG_CARD_BACKGROUND_GROUP 350
#define MG_CARD_OVERLAY_GROUP 351
#define MG_CARD_NUMBER_GROUP 354
#define MG_CARD_RULE_GROUP 355
/* Card kinds (MG_round[2]): the winners gain; a winner takes from the leader; those not leading
 * gain unless a leader won. */
#define MG_CARD_GIVE 0
#define MG_CARD_STEAL 1
#define MG_CARD_SHARE 2
/* Sets A..F */
#define MG_CARD_SET_STEADY 5

/* Count (tokens at stake), kind and rule (non-zero: the next game is chosen by hand). */
typedef struct MgCardTriple {
    uint8_t count;
    uint8_t kind;
    uint8_t rule;
} MgCardTriple;

/* A set of six cards, 20 bytes as the data lays them out. */
typedef struct MgCardSet {
    MgCardTriple cards[MG_CARDS];
    uint8_t reserved[2];
} MgCardSet;

typedef struct MgCard {
    const MgCardTriple* triple;
    ImageRecord* background;
    ImageRecord* number;
    /* Null for none. */
    ImageRecord* overlay;
    ImageRecord* rule;
    MgTween tween;
} MgCard;

typedef struct MgEventCards {
    /* 1 when no card moves. */
    int32_t idle;
    MgSession* session;
    SceneNode* model;
    MgRttPool pool;
    const MgCardSet* set;
    /* The guide panel shown while the die is thrown. */
    int32_t guidePanel;
    /* From the heap; null when it had no room (the cards are then left out). */
    MgCard* cards;
} MgEventCards;

/* ---- The series block ----------------------------------------------------------------------------- */

/* MgSeries_Update */
#define MG_SERIES_RUNNING 0
#define MG_SERIES_PLAY 1
#define MG_SERIES_BACK 2
#define MG_SERIES_OVER 3

/* SEL_state */
#define MG_SERIES_GOAL 0
#define MG_SERIES_TURN 1
#define MG_SERIES_GAME_SELECT 2
#define MG_SERIES_TALLY 3
#define MG_SERIES_AWARD 4
#define MG_SERIES_SHOW 5
#define MG_SERIES_STORE 6
#define MG_SERIES_END 7
#define MG_SERIES_LEAVE 8
#define MG_SERIES_START_GAME 9

/* SEL_outcome: what the series winner earned. */
#define MG_SERIES_REWARD_COUNTED 0
#define MG_SERIES_REWARD 1
#define MG_SERIES_COUNTED 2
#define MG_SERIES_NOTHING 3
#define MG_SERIES_NO_CARTRIDGE 4
#define MG_SERIES_COMPUTER 5

/* The series block of the front end's state block; SEL_* are the snapshot's names. */
typedef struct MgSeries {
    int32_t result;
    int32_t state;   /* SEL_state */
    int32_t sub;     /* SEL_sub */
    int32_t mode;    /* SEL_mode */
    int32_t next;    /* SEL_next */
    int32_t outcome; /* SEL_outcome */
    /* The turn player's controller. */
    const PadState* pad;
    int32_t game; /* SEL_game */
    MgSession* session;
    MgGoalChooser goalChooser;
    MgEventCards eventCards;
    MgTokenBoard tokenBoard;
    MgGameSelect gameSelect; /* SEL_menu */
    MgBoardPieces boardPieces;
    MgStage stage;
    uint32_t frames; /* SEL_frames */
    MgDie8 die;      /* SEL_die, SEL_diephase: its first two bytes */
    MgMarkerSet markers;
    int32_t player; /* SEL_player */
} MgSeries;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the goal chooser's model scene list, its panel's place and the guide's triple for each goal
 * value; the cards' model scene list, the six card sets and the cards' home and gather places. */
extern uint32_t gMgGoalChooserModelList;
extern float gMgGoalChooserPlace[2];
extern MgGuideTriple gMgGoalChooserGuide[MG_GOAL_MOST + 1];
extern uint32_t gMgEventCardsModelList;
extern MgCardSet gMgEventCardSets[MG_CARD_SETS];
extern Vec3f gMgEventCardsHome[MG_CARDS];
extern Vec3f gMgEventCardsGather[MG_CARDS];

/* The cartridge questions the winner's award asks; the program's Cartlink by default, a test's in
 * its place (null: the program's again). */
typedef struct MgSeriesCartlink {
    int32_t (*portStatus)(int32_t port);
    int32_t (*gameId)(int32_t port);
    int32_t (*counterWritable)(int32_t port);
    int32_t (*getCounter)(int32_t port);
    int32_t (*setCounter)(int32_t port, int32_t value);
} MgSeriesCartlink;
void MgSeries_UseCartlink(const MgSeriesCartlink* calls);

/* ---- Goal chooser --------------------------------------------------------------------------------- */

void MgGoalChooser_Init(MgGoalChooser* chooser, int32_t variant, int32_t* goal, int32_t maximum, int32_t minimum);
void MgGoalChooser_Enter(MgGoalChooser* chooser);
/* 1 confirmed, 0 back, 2 nothing yet. */
int32_t MgGoalChooser_Update(MgGoalChooser* chooser);
void MgGoalChooser_Leave(MgGoalChooser* chooser);
void MgGoalChooser_Draw(MgGoalChooser* chooser);
void MgGoalChooser_ShowGuide(MgGoalChooser* chooser);
int32_t MgGoalChooser_IsIdle(const MgGoalChooser* chooser);
void MgGoalChooser_Confirm(MgGoalChooser* chooser);
void MgGoalChooser_FlyOff(MgGoalChooser* chooser);
void MgGoalChooser_LoadImages(void);
void MgGoalChooser_BuildModel(MgGoalChooser* chooser);
void MgGoalChooser_InitPool(MgGoalChooser* chooser);
void MgGoalChooser_UpdatePanel(void);
void MgGoalChooser_RenderPanel(MgRttExtra* extra);
int32_t MgGoalChooser_DrawModel(int32_t event, SceneNode* node);

/* ---- Event cards ---------------------------------------------------------------------------------- */

void MgEventCards_Init(MgEventCards* cards, MgSession* session);
void MgEventCards_CreateCards(MgEventCards* cards);
/* Every card shown at home, the set chosen for the scores. */
void MgEventCards_Reset(MgEventCards* cards);
void MgEventCards_ChooseSet(MgEventCards* cards);
void MgEventCards_FillCards(MgEventCards* cards);
/* Mode 1: the card of the index is picked; 0: it settles; the others go home. */
void MgEventCards_Arrange(MgEventCards* cards, int32_t index, int32_t mode);
void MgEventCards_Gather(MgEventCards* cards);
void MgEventCards_ResetAndGather(MgEventCards* cards);
void MgEventCards_Deal(MgEventCards* cards, int32_t index);
void MgEventCards_Pick(MgEventCards* cards, int32_t index);
void MgEventCards_Settle(MgEventCards* cards, int32_t index);
void MgEventCards_ArrangeAll(MgEventCards* cards);
void MgEventCards_Leave(MgEventCards* cards);
void MgEventCards_SendOneAway(MgEventCards* cards, int32_t index);
void MgEventCards_SendAwayVariant(MgEventCards* cards, int32_t index);
void MgEventCards_HideAll(MgEventCards* cards);
/* 1 while any card moves. */
int32_t MgEventCards_Update(MgEventCards* cards);
int32_t MgEventCards_IsIdle(const MgEventCards* cards);
/* The first player who won the last game, -1 for none. */
int32_t MgEventCards_FirstWinner(const MgEventCards* cards);
void MgEventCards_Free(MgEventCards* cards);
void MgEventCards_Draw(MgEventCards* cards);
void MgEventCards_UpdateCard(void);
void MgEventCards_RenderCard(MgRttExtra* extra);
int32_t MgEventCards_DrawModel(int32_t event, SceneNode* node);

/* ---- The series ----------------------------------------------------------------------------------- */

/* Under "MGCM": back from a series game the board, the tally or the next turn; else a new series
 * at the goal chooser. */
void MgSeries_Init(MgSeries* series, MgSession* session);
/* MG_SERIES_RUNNING .. MG_SERIES_OVER */
int32_t MgSeries_Update(MgSeries* series);
void MgSeries_Draw(MgSeries* series);
void MgSeries_DrawTurn(MgSeries* series);
void MgSeries_DrawGameSelect(MgSeries* series);
void MgSeries_DrawTally(MgSeries* series);
void MgSeries_DrawStage(MgSeries* series);

void MgSeries_UpdateGoalChooser(MgSeries* series);
/* first 1: the last player gets the turn at once; 0: after A. */
void MgSeries_StartTurn(MgSeries* series, int32_t first);
void MgSeries_UpdateTurn(MgSeries* series);
void MgSeries_UpdateGameSelect(MgSeries* series);
void MgSeries_ApplyCard(MgSeries* series);
void MgSeries_BeginTally(MgSeries* series);
int32_t MgSeries_FindGoalCandidate(const MgSeries* series);
void MgSeries_RecheckGoalCandidate(MgSeries* series);
void MgSeries_UpdateTally(MgSeries* series);
void MgSeries_CheckGoal(MgSeries* series);
void MgSeries_AwardWinner(MgSeries* series, int32_t winner);
/* 1 when any of the winner's creatures was rewarded. */
int32_t MgSeries_RewardCreatures(MgSeries* series, int32_t winner);
void MgSeries_UpdateAward(MgSeries* series);
void MgSeries_UpdateShow(MgSeries* series);
void MgSeries_UpdateStore(MgSeries* series);
void MgSeries_UpdateEnd(MgSeries* series);
void MgSeries_UpdateLeave(MgSeries* series);

/* Score helpers */
int32_t MgSeries_FirstWinner(const MgSession* session);
int32_t MgSeries_CountWinners(const MgSession* session);
int32_t MgSeries_FirstAtGoal(const MgSession* session);
int32_t MgSeries_MaxTokens(const MgSession* session);
void MgSeries_MarkTop(MgSession* session);
/* The same; 1 when a player is both top scorer and winner. */
int32_t MgSeries_MarkTopCheck(MgSession* session);
void MgSeries_MarkGoal(MgSession* session);
void MgSeries_ClearGoalFlags(MgSession* session);
void MgSeries_ResetScores(MgSession* session);

/* Player helpers */
int32_t MgSeries_SecondsToFrames(float seconds);
int32_t MgSeries_IsNewerCartridge(int32_t port);
/* The goal added to the cartridge's counter when it may be written: 1, else 0. */
int32_t MgSeries_AddCartridgeCounter(MgSeries* series, int32_t port);
/* The series left with that result: scores reset, out of the series, the screen's region popped. */
void MgSeries_SetResult(MgSeries* series, int32_t result);
/* A human's A on his controller, a computer once SEL_frames is past t. */
int32_t MgSeries_IsPlayerReady(const MgSeries* series, int32_t player, int32_t t);
int32_t MgSeries_IsGoalWinnerReady(const MgSeries* series, int32_t t);

void MgSeries_EnterGoalChooser(MgSeries* series);
void MgSeries_LeaveGoalChooser(MgSeries* series);
void MgSeries_EnterBoard(MgSeries* series);
void MgSeries_LeaveBoard(MgSeries* series);

#ifdef __cplusplus
}
#endif
