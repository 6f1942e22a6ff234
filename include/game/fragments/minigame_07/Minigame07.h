/* Mini-game 7, the counting game: in each of five rounds a question names one to three kinds of
 * creature, a parade of them crosses the field from right to left and every player presses A once
 * for each creature asked about; the right number is revealed and a count close to it scores. The
 * highest total after round 5 wins. Its thirteen phases run over the library's screens and the run
 * pattern's entry; the records are the overlay's, set up at each entry. Game thread only.
 *
 * Sections: numbers · records · game data · entry and flow · rounds · parade · scene and panels. */

#pragma once

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/UiNodes.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Numbers ----------------------------------------------------------------------------------- */

#define MG07_NAME "fragment59"
#define MG07_CONSOLE_BASE 0x86B00000u
#define MG07_GAME 7
#define MG07_LAYOUT 103
#define MG07_PLAYERS 4
#define MG07_ROUNDS 5

/* CountPhase. */
#define COUNT_PHASE_FADE_IN 0
#define COUNT_PHASE_INTRO 1
#define COUNT_PHASE_TO_GAME 2
#define COUNT_PHASE_COUNTDOWN 3
#define COUNT_PHASE_SWING 4
#define COUNT_PHASE_QUESTION 5
#define COUNT_PHASE_PARADE 6
#define COUNT_PHASE_REVEAL 7
#define COUNT_PHASE_FINAL 8
#define COUNT_PHASE_RESULTS 9
#define COUNT_PHASE_END_MENU 10
#define COUNT_PHASE_FADE_OUT 11
#define COUNT_PHASE_EXIT 12
typedef int32_t CountPhase;

#define COUNT_SLOTS 40
/* The position records serve creatures 1 to 39 (record 0 is never written): a parade holds at
 * most this many. */
#define COUNT_MAX_CREATURES 39
#define COUNT_KINDS 17
#define COUNT_SHADOWS 22
#define COUNT_FAMILIES 13
/* Question families: N0..N6, then S0..S5. */
#define COUNT_FAMILY_N0 0
#define COUNT_FAMILY_S0 7
#define COUNT_FAMILY_S3 10
#define COUNT_PARADE_OBJECTS 80
#define COUNT_DIGITS 12
#define COUNT_MAX_PRESSES 99
/* Picture keys of the parade objects' node id: kind x 200 + phase for a sprite, this + phase for a
 * shadow. */
#define COUNT_SHADOW_KEY 3400
#define COUNT_KEY_SPAN 200
/* The press button of the players' pressed words. */
#define COUNT_PRESS_BUTTON 0x8000u

/* Model bank entries: the scenery, the four counters, the creatures of species 173 and 174 and
 * their shiny forms. */
#define MG07_BANK_SCENERY_A 117
#define MG07_BANK_SCENERY_B 116
#define MG07_BANK_SCENERY_C 118
#define MG07_BANK_COUNTER_0 80
#define MG07_BANK_COUNTER_1 100
#define MG07_BANK_COUNTER_2 101
#define MG07_BANK_COUNTER_3 102
#define MG07_SPECIES_A 173
#define MG07_SPECIES_B 174
#define MG07_BANK_CREATURE_A 114
#define MG07_BANK_CREATURE_A_SHINY 186
#define MG07_BANK_CREATURE_B 119
#define MG07_BANK_CREATURE_B_SHINY 205
/* The answer panels' and the question panels' UI layouts, in the order they are fetched. */
#define MG07_LAYOUTS 8
/* Image groups: the digits, the signboard and banner. */
#define MG07_GROUP_DIGITS 413
#define MG07_GROUP_COUNTER_DIGITS 415
#define MG07_GROUP_BOARD 416

/* ---- Records ----------------------------------------------------------------------------------- */

/* One creature of the parade (20 bytes). */
typedef struct CountEntry {
    /* Where it starts on the right-to-left axis. */
    float x;
    float depth;
    /* 0..2 */
    int32_t variant;
    /* 0..16 */
    int32_t kind;
    /* 0..196: its delay and animation offset. */
    int32_t phase;
} CountEntry;

/* The round being played (908 bytes): cleared at every game start and at each round's end but for
 * the family flags. */
typedef struct CountRound {
    CountEntry entries[COUNT_SLOTS];
    int32_t count;
    /* Parade objects alive: two per creature. */
    int32_t live;
    /* Index into the round's question table. */
    int32_t question;
    /* Which variants count. */
    int32_t rule;
    int32_t cpuAnswer[MG07_PLAYERS];
    int32_t divisor[MG07_PLAYERS];
    /* 1: the family was asked in this game. */
    int32_t families[COUNT_FAMILIES];
    int32_t special;
    /* The fields above fill 904 bytes; the record keeps the game's 908. */
    int32_t spare;
} CountRound;

/* The game's 102 words, copied from the data image at every game start. */
typedef struct CountVars {
    /* Per player: frames since the last press, presses this round (0..99). */
    int32_t sincePress[MG07_PLAYERS];
    int32_t presses[MG07_PLAYERS];
    int32_t word8;
    /* +1 every parade step, 0 at each round's start: the sprites' animation clock. */
    int32_t paradeClock;
    int32_t total[MG07_PLAYERS];
    /* Points still to be counted in (or out). */
    int32_t toCount[MG07_PLAYERS];
    /* 0..4 */
    int32_t round;
    /* Steps since the phase began. */
    int32_t clock;
    /* The final sequence's losers, whose counters spin by spin degrees. */
    int32_t loser[MG07_PLAYERS];
    float spin[MG07_PLAYERS];
    /* What the counters' digits show: 0 totals, 1 presses, else nothing. */
    int32_t digitMode;
    /* The parade size's base, raised by the difficulty adaptation. */
    int32_t paradeBase;
    /* 0..3 */
    int32_t level;
    int32_t allHuman;
    /* Creatures come into view since the parade began (0: none yet). */
    int32_t seen;
    /* 1 when every live parade object is in view. */
    int32_t allInView;
    /* Parade objects in view during the current step. */
    int32_t inView;
    int32_t words35[57];
    /* The final sequence is done: the highlights may show. */
    int32_t highlights;
    int32_t highlightPending[MG07_PLAYERS];
    /* Handed to the highlight library. */
    int32_t pulseArgument;
    /* Turns counted after the opening music began. */
    int32_t secondMusic;
    int32_t openingMusic;
    int32_t questionMusic;
    int32_t columnTick;
} CountVars;

/* A kind's record in the data image (36 bytes). */
typedef struct CountKindInfo {
    float spriteScale;
    int32_t reserved[2];
    int32_t speedMin;
    int32_t speedRange;
    int32_t depthBase;
    int32_t depthRange;
    int32_t xBase;
    int32_t xSpread;
} CountKindInfo;

typedef struct CountKindShadow {
    float scale;
    float xOffset;
    float height;
} CountKindShadow;

/* A kind's sprite pictures: the image group, its frames (picture numbers of the group; null: the
 * frame is the picture), and the display list that draws one (a console address or a host
 * pointer word). */
typedef struct CountSprite {
    int32_t group;
    const int32_t* frames;
    int32_t frameCount;
    uint64_t displayList;
} CountSprite;

/* The camera's distance, elevation angle (radians), look-at height and field of view. */
typedef struct CountCamera {
    float distance;
    float angle;
    float height;
    float fov;
} CountCamera;

/* Per player the counter's pressed and idle pictures. */
typedef struct CountClickerFrames {
    int32_t pressed;
    int32_t idle;
} CountClickerFrames;

/* Where a creature's sprite was last. */
typedef struct CountPosition {
    float x;
    float z;
    int32_t inUse;
} CountPosition;

/* The work record: the run pattern's records with the phase as its state (and the next phase, the
 * session, the outcome, the demo control), the scene and the game's objects. */
typedef struct CountWork {
    MgRun run;
    SceneNode* root;
    /* The opening screen is still drawn while a fade-out runs (B left from it). */
    int32_t introVisible;
    /* The after-game menu is still drawn during the replay's fade-out. */
    int32_t endMenuVisible;
    CountVars vars;
    CountRound round;
    CountPosition positions[COUNT_SLOTS];
    /* The reveal's: someone counted exactly, someone scored, each figure's reaction delay. */
    int32_t exact;
    int32_t scored;
    int32_t reactDelay[MG07_PLAYERS];
    int32_t winner[MG07_PLAYERS];
    /* 1 for a species-173 figure, 0 for species 174; -1 no figure. */
    int32_t speciesA[MG07_PLAYERS];
    SceneNode* creatureModels[MG07_PLAYERS];
    /* The model bank entry of each player's figure; 0 none. */
    int32_t creatureBanks[MG07_PLAYERS];
    SceneNode* counterModels[MG07_PLAYERS];
    SceneNode* sceneryModels[3];
    SceneNode* paradeModel;
    SceneNode* digitModel;
    SceneNode* boardModel;
    SceneObject openingFigures[MG07_PLAYERS];
    SceneObject figures[MG07_PLAYERS];
    SceneObject counters[MG07_PLAYERS];
    SceneNode paradeGroup;
    MgObjPool parade;
    MgObj paradeSlots[COUNT_PARADE_OBJECTS];
    MgObjPool digits;
    MgObj digitSlots[COUNT_DIGITS];
    MgObjPool board;
    MgObj boardSlot;
    SceneNode sceneryGroups[3];
    MgObjPool scenery[3];
    MgObj scenerySlots[3];
    MgTagSet tags[2];
    /* The reveal's answer, the final answer, the one- and two-digit numbers; the question with one,
     * two and three kinds and round 5's. */
    UiNode* panels[MG07_LAYOUTS];
    PortraitSet* portraits;
    void* displayBlock;
    /* The sprite lists of a counter digit and of the signboard (texels from segment 15). */
    DisplayCommand* digitSprite;
    DisplayCommand* boardSprite;
    /* The effect clock + 1 of each node callback's last frame (0 none yet), by player where it has
     * one. */
    uint32_t cameraTick;
    uint32_t billboardTicks[2];
    uint32_t counterTicks[MG07_PLAYERS];
    uint32_t figureTicks[MG07_PLAYERS];
} CountWork;

extern CountWork gCount;

/* ---- Game data: the overlay's, filled from the cartridge image when the data images are lifted
 * (zeros until then); overlay offsets in brackets --------------------------------------------- */

typedef struct CountData {
    /* Picture frames of kinds 3's and 4's appearance, one per step [0xE264, 0xE2DC]. */
    int32_t appearance[2][24];
    /* One entry per kind and a last one for the shadow [0xE438]. */
    CountSprite sprites[COUNT_KINDS + 1];
    CountKindInfo kinds[COUNT_KINDS];
    /* The first 17 are used [0xE7BC]. */
    CountKindShadow shadows[COUNT_SHADOWS];
    /* The question tables of rounds 1 to 4 (round 3's and 4's give base kinds) and round 5's kind
     * pool [0xE8CC, 0xE8EC, 0xE928, 0xE944, 0xE954]. */
    int32_t questions1[8];
    int32_t questions2[15];
    int32_t questions3[7];
    int32_t questions4[4];
    int32_t pool5[15];
    /* The game's words at its start [0xE990]. */
    CountVars vars;
    /* Per round the depth gap (squared) two creatures keep [0xEB28]. */
    int32_t depthGap[MG07_ROUNDS];
    /* The live camera [0xEB3C]; sets 0 to 3 and five further values [0xEB4C]. */
    CountCamera camera;
    CountCamera cameraSets[4];
    float cameraExtra[5];
    /* [0xEBA0] */
    CountClickerFrames clickers[MG07_PLAYERS];
    /* The computer answers: per level 6 rows (rounds 1 to 5, then the special row) of 7 cumulative
     * thresholds out of 200 [0xECD8], and the answer offsets of the 7 columns [0xEF78]. */
    int32_t cpuThresholds[4][6][7];
    int32_t cpuOffsets[7];
    /* The counters' digit pictures of group 415, by value [0xEF94]. */
    int32_t digitFrames[10];
    /* The signboard's shrink factor [0xF910]. */
    double boardFactor;
    /* Word 0: 1 at 60 frames a second, else 0, set at set-up [0xF998]. */
    int32_t tvRate[2];
    /* Console addresses of the geo lists: the scene, the parade billboard, a counter digit, the
     * signboard. */
    uint32_t sceneList;
    uint32_t paradeList;
    uint32_t digitList;
    uint32_t boardList;
    /* The colour combiner words of the parade sprites and of their shadows. */
    uint32_t spriteCombine[2];
    uint32_t shadowCombine[2];
} CountData;

extern CountData gCountData;

/* The scene's callbacks that its geo lists name: the camera, the two billboards, the parade
 * sprite, the counter digit and the signboard. Their console addresses and the overlay's ROM
 * offset are data; bound by Minigame07_BindCodeAddresses. */
#define MG07_CODE_ADDRESSES 6
extern uint32_t gMg07RomStart;
extern uint32_t gMg07CallbackAddresses[MG07_CODE_ADDRESSES];
extern CodeAddressEntry gMg07CodeAddresses[MG07_CODE_ADDRESSES];
void Minigame07_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set) and its run pattern. */
extern const FragmentRegistryEntry gMinigame07Fragment;
extern const MgRunGame gCountGame;

/* ---- Entry and flow ---------------------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame07_Main(uint32_t argument, void* session);
/* The run pattern's loading (banks and layouts; the fonts the layouts need) and set-up. */
uint32_t CountGame_LoadAssets(MgRun* run);
void CountGame_Setup(MgRun* run);
void CountGame_Reset(void);
/* One loop turn's update. */
void CountGame_Update(void);
void CountGame_IntroStep(void);
void CountGame_ToPlayStep(void);
/* The play figures take their models and the countdown is prepared (also at the start of demo
 * play). */
void CountGame_PlacePlayers(MgRun* run);
void CountGame_SwingStep(void);
void CountGame_QuestionStep(void);
void CountGame_RevealStep(void);
void CountGame_FinalStep(void);
/* Leaves with the outcome through a white fade-out. */
void CountGame_Exit(int32_t outcome);
void CountGame_ShowWinners(void);
/* The second loop, which nothing calls: a 10-frame fade-in, then update and draw until the exit. */
void CountGame_RunLoop(void);
/* The difficulty adaptation by the round just finished (index 0..3). */
void CountGame_Adapt(int32_t finished);
int32_t CountGame_IsComputer(int32_t player);

/* ---- Rounds ------------------------------------------------------------------------------------ */

void CountRound_Setup(void);
int32_t CountRound_PickCount(void);
/* The round's question, drawn again while its family is used or refused at the level. */
void CountRound_DrawQuestion(void);
/* The parade and its count rule, drawn again while its placements collide too often or the rule
 * finds nothing to count. */
void CountRound_DrawParade(void);
/* Variants, kinds and places of the first count entries: 1, or 0 when the 201st placement
 * collided (the collisions come out in failures; collisionTest 0 places every entry at once). */
int32_t CountRound_PlaceEntries(int32_t count, int32_t collisionTest, int32_t* failures);
/* Whether entry i's place collides with an earlier entry's. */
int32_t CountRound_Collides(int32_t i);
void CountRound_DrawRule(void);
/* 0 when the parade does not fit the question. */
int32_t CountRound_Answer(void);
int32_t CountRound_Points(int32_t count);
void CountRound_SortEntries(void);
void CountRound_SpawnAll(void);
/* The base kind of the round's normal question; -1 for a special question or round 5. */
int32_t CountRound_BaseKind(void);

/* ---- Parade ------------------------------------------------------------------------------------ */

void CountGame_ParadeStep(void);
void CountCpu_Press(void);
int32_t CountCpu_PickGuess(int32_t player);
void CountCreature_Spawn(const CountEntry* entry);
void CountCreature_Update(void);
/* The counter's pressed (1) or idle (0) picture, locked. */
void CountGame_ShowClicker(int32_t player, int32_t pressed);

/* ---- Scene and panels -------------------------------------------------------------------------- */

/* The scene part of the set-up: picture groups, the scene root, digits, signboard, scenery, tags
 * and markers, the figures' and counters' callbacks, the portraits. */
void CountGame_SetupScene(MgRun* run);
/* One frame: the portraits, the scene, the phase's panels and the library's screens. */
void CountGame_Draw(void);
/* The frame's drawing inside its begin and end. */
void CountGame_DrawFrame(void);

/* Node callbacks, acting at event 2 once a frame. */
int32_t CountCam_Update(int32_t event, SceneNode* node);
int32_t CountBillboard_FaceCameraA(int32_t event, SceneNode* node);
int32_t CountBillboard_FaceCameraB(int32_t event, SceneNode* node);
/* A figure stands on its counter but in the parade; a losing counter spins. */
int32_t CountPlayer_NodeUpdate(int32_t event, SceneNode* node);
int32_t CountClicker_NodeUpdate(int32_t event, SceneNode* node);
/* Display-list callbacks, at event 5: the parade object being drawn, a counter digit, the
 * signboard. */
int32_t CountCreature_DrawSprite(int32_t event, SceneNode* node);
int32_t CountDigit_Draw(int32_t event, SceneNode* node);
int32_t CountBigObj_Draw(int32_t event, SceneNode* node);
/* Pool updates: a digit on its counter's anchor, the signboard's scale by phase and step. */
void CountDigit_Update(void);
void CountBigObj_Update(void);
/* The picture of digit slot n (player n / 3, hundreds, tens, units) by the digit mode: its value
 * 0..9, 10 for the presses' mark, -1 blank. */
int32_t CountDigit_Value(int32_t n);
/* The picture frame a parade object's key shows at the parade clock; -1 nothing. */
int32_t CountCreature_SpriteFrame(int32_t key);

/* The question panel and its parts. */
void CountQuestion_Draw(void);
void CountQuestion_DrawPortraits(int32_t n);
/* The question's tree: 0 one kind, 1 two, 2 three, 3 round 5; its names coloured. */
int32_t CountQuestion_NameCount(void);
void CountQuestion_SetNameColors(int32_t n);
/* The kinds the question asks for, in the order they are named; their number. */
int32_t CountQuestion_ListKinds(int32_t kinds[3]);
/* The portraits of the asked kinds, set after the round's set-up. */
void CountQuestion_SetPortraits(void);
/* The banner's x at a question step; no banner outside steps 12 to 83 (INT32_MIN). */
int32_t CountQuestion_BannerX(int32_t step);
void CountReveal_DrawAnswer(void);
void CountFinal_DrawAnswer(void);
void CountReveal_DrawNumber(void);

#ifdef __cplusplus
}

static_assert(sizeof(CountEntry) == 20, "a parade entry");
static_assert(sizeof(CountRound) == 908, "the round record");
static_assert(sizeof(CountVars) == 408, "the game's words");
static_assert(sizeof(CountKindInfo) == 36, "a kind record");
#endif
