#pragma once

/* The series' token board: the four players' tallies as four floating panels, each a 320 x 36
 * picture redrawn into an image of its own (badge and marker, nine token slots, a tinted end piece
 * and the count). Between games the series screen arranges the panels, marks the leaders or the
 * last player, lets the pointer run a roulette over tied players and moves tokens, each one a small
 * flying object from panel to panel: given to the winners of a game, or taken from one player and
 * handed to the winner. The token pool is shared with the creature stage's ring. Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRtt.h"
#include "game/fragments/minigame_library/MgTween.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_TOKEN_PANEL_WIDTH 320
#define MG_TOKEN_PANEL_HEIGHT 36
#define MG_TOKEN_SLOTS 9
#define MG_TOKEN_FLIGHTS 3
/* The token image groups: tokens, badges, top-score mark, end piece, counts. */
#define MG_TOKEN_GROUP 352
#define MG_TOKEN_BADGE_GROUP 434
#define MG_TOKEN_TOP_GROUP 436
#define MG_TOKEN_END_GROUP 353
#define MG_TOKEN_COUNT_GROUP 415

/* MgScore flags the series sets: the top score (bit 5, MG_SCORE_GOAL_REACHED, and bit 7,
 * MG_FLAG_LEADER, the winner of the last game, are the session's). */
#define MG_SCORE_TOP 0x40u

/* MgTokenBoard modes */
#define MG_TOKEN_ROULETTE 0
#define MG_TOKEN_PAUSE 1
#define MG_TOKEN_STEAL 2
#define MG_TOKEN_GIVE 3
#define MG_TOKEN_IDLE 4

/* Slot states */
#define MG_TOKEN_SLOT_FILLED 0x1u
#define MG_TOKEN_SLOT_GAIN 0x2u
#define MG_TOKEN_SLOT_LOSS 0x4u
#define MG_TOKEN_SLOT_GOAL 0x8u

/* Panel flags */
#define MG_TOKEN_PANEL_MARKED 0x80u

/* The selected player when there is none. */
#define MG_TOKEN_NOBODY 255

typedef struct MgTokenSlot {
    uint8_t state;
    uint8_t reserved[3];
    uint8_t r, g, b, a;
} MgTokenSlot;

typedef struct MgTokenPanel {
    MgTween tween;
    MgScore* score;
    MgTokenSlot slots[MG_TOKEN_SLOTS];
    int32_t badge;
    int32_t frames;
    MgBox frame;
    uint8_t r, g, b, a;
    uint8_t player;
    uint8_t flags;
} MgTokenPanel;

struct MgTokenPool;

/* Each token object's record. */
typedef struct MgTokenRecord {
    /* A player index (a ring token's place). */
    int32_t value;
    MgTween tween;
    uint32_t frames;
    struct MgTokenPool* owner;
    /* Run every frame with MgCurrentObj on the token; null for none. */
    MgObjUpdate update;
} MgTokenRecord;

typedef struct MgTokenPool {
    MgObjPool pool;
    DisplayCommand* sprite;
    SceneNode* model;
    /* One per slot; null when the heap had no room (the pool then has no slots). */
    MgTokenRecord* records;
} MgTokenPool;

typedef struct MgTokenBoard {
    /* 1 when no panel moves (written by each update). */
    int32_t idle;
    MgSession* session;
    SceneNode* panelModel;
    MgRttPool panelPool;
    MgTokenPanel panels[MG_PLAYERS];
    MgTokenPool tokenPool;
    int32_t mode;
    /* Give: tokens still to launch; steal: tokens already taken. */
    int32_t tokenCount;
    /* Frames since the last step. */
    int32_t counter;
    int32_t hops;
    int32_t hopLimit;
    /* The selected player (the turn player after a pick), MG_TOKEN_NOBODY for none. */
    uint8_t selected;
} MgTokenBoard;

/* Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the panel model's scene list [0x87E1A400], the token image cycle of group 352 (its sixth
 * word is also the empty and flashing slot's picture) [0x87E1A494], the panels' home places
 * [0x87E1A434] and ranking places [0x87E1A464], the token model's scene list [0x87E1AAE0] and its
 * cycle of group 352 pictures [0x87E1AB14]. */
extern uint32_t gMgTokenBoardPanelList;
extern int32_t gMgTokenImageCycle[7];
extern Vec3f gMgTokenBoardHomePlaces[MG_PLAYERS];
extern Vec3f gMgTokenBoardRankingPlaces[MG_PLAYERS];
extern uint32_t gMgTokenModelList;
extern int32_t gMgTokenModelCycle[7];

/* ---- The board ----------------------------------------------------------------------------------- */

void MgTokenBoard_Init(MgTokenBoard* board, MgSession* session);
void MgTokenBoard_LoadImages(void);
void MgTokenBoard_BuildModel(MgTokenBoard* board);
void MgTokenBoard_CreatePanels(MgTokenBoard* board);
void MgTokenBoard_InitPanel(MgTokenBoard* board, int32_t player);
void MgTokenBoard_Free(MgTokenBoard* board);
/* Resting (mode 4), every panel shown and refreshed, the pointer shown again without its clock. */
void MgTokenBoard_Reset(MgTokenBoard* board);
void MgTokenBoard_HidePanels(MgTokenBoard* board);
void MgTokenBoard_RefreshSlots(MgTokenBoard* board, int32_t player);
/* The n slots a player is about to gain or lose flash or dim (within the goal). */
void MgTokenBoard_MarkGain(MgTokenBoard* board, int32_t player, int32_t n);
void MgTokenBoard_MarkLoss(MgTokenBoard* board, int32_t player, int32_t n);
void MgTokenBoard_ArrangeHome(MgTokenBoard* board);
void MgTokenBoard_ArrangeRanking(MgTokenBoard* board);
void MgTokenBoard_ArrangeRankingFast(MgTokenBoard* board);
void MgTokenBoard_ShowRanking(MgTokenBoard* board);
void MgTokenBoard_ArrangeGoal(MgTokenBoard* board);
void MgTokenBoard_PopGoalPanels(MgTokenBoard* board);
void MgTokenBoard_RaiseAll(MgTokenBoard* board);
/* The leaders marked; 1 when more than one player leads (a roulette runs among them). */
int32_t MgTokenBoard_PickTop(MgTokenBoard* board);
void MgTokenBoard_PickBottom(MgTokenBoard* board);
void MgTokenBoard_RouletteStep(MgTokenBoard* board);
void MgTokenBoard_StartSteal(MgTokenBoard* board);
/* 1 when the steal is done. */
int32_t MgTokenBoard_StealStep(MgTokenBoard* board);
void MgTokenBoard_LaunchStealToken(MgTokenBoard* board);
void MgTokenBoard_StartGive(MgTokenBoard* board);
void MgTokenBoard_LaunchGiveTokens(MgTokenBoard* board);
/* The give on its own: 1 when done. */
int32_t MgTokenBoard_GiveStep(MgTokenBoard* board);
void MgTokenBoard_StartIdle(MgTokenBoard* board);
/* 1 while busy, 0 when done. */
int32_t MgTokenBoard_Update(MgTokenBoard* board);
int32_t MgTokenBoard_PauseOver(const MgTokenBoard* board);
int32_t MgTokenBoard_PanelsIdle(const MgTokenBoard* board);
void MgTokenBoard_RenderPanels(MgTokenBoard* board);
/* Player p's panel object, null when it has none. */
MgObj* MgTokenBoard_GetPanel(MgTokenBoard* board, int32_t player);
void MgTokenBoard_AddToken(MgTokenRecord* token);
/* Pool callbacks, the panels' render callback and the models' draw hooks (event 5). */
void MgTokenBoard_UpdatePanelObject(void);
void MgTokenBoard_DrawPanel(MgRttExtra* extra);
int32_t MgTokenBoard_DrawPanelModel(int32_t event, SceneNode* node);
void MgTokenBoard_GiveTokenUpdate(void);
void MgTokenBoard_StealTokenUpdate(void);

/* ---- Flying tokens ------------------------------------------------------------------------------- */

void MgTokenPool_Init(SceneNode* group, MgTokenPool* pool, int32_t n);
void MgTokenPool_InitMain(MgTokenPool* pool, int32_t n);
/* Null when the pool is full. */
MgObj* MgTokenPool_Spawn(MgTokenPool* pool, MgObjUpdate update, int32_t value);
void MgTokenPool_Update(MgTokenPool* pool);
void MgTokenPool_DispatchUpdate(void);
int32_t MgTokenPool_DrawModel(int32_t event, SceneNode* node);
/* The token object's record. */
MgTokenRecord* MgTokenPool_Record(const MgObj* token);

#ifdef __cplusplus
}
#endif
