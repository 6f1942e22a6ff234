/* Mini-game 10, the lane-catching game: each player owns a column of the field with a creature at
 * its foot; fruits and bombs fall down the columns in three lanes, the same drops in every column,
 * and the creature moves between the lanes with L and R to catch them. A fruit scores one; a bomb
 * knocks the creature out for a moment and costs it up to five fruits. After a fixed number of
 * fruit rows the highest scores win. Its own state numbers over the library's screens, drawn
 * before the update of each frame; the state block is the overlay's, set to its defaults at each
 * entry. Game thread only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG10_NAME "fragment56"
#define MG10_CONSOLE_BASE 0x86800000u
#define MG10_GAME 10
#define MG10_LAYOUT 110
#define MG10_PLAYERS 4
/* Drops and splashes a column (rings sharing one index for the drops), thrown-out fruits. */
#define MG10_DROPS 40
#define MG10_SPLASHES 40
#define MG10_SCATTER 20
#define MG10_PATTERN_SLOTS 63
#define MG10_ORDER 20
#define MG10_TIERS 6
#define MG10_LEVELS 4

/* The state word. */
#define MG10_STATE_FADE_IN 0
#define MG10_STATE_PLAY 1
#define MG10_STATE_WAIT 2
#define MG10_STATE_OPENING 3
#define MG10_STATE_THROW_IN 4
#define MG10_STATE_COUNTDOWN 5
#define MG10_STATE_END_MENU 6
#define MG10_STATE_RESULTS 7
#define MG10_STATE_DEV_MENU 8
#define MG10_STATE_LEAVE 9
#define MG10_STATE_REPLAY_IN 11
#define MG10_STATE_REPLAY 12
#define MG10_STATE_DONE 13

/* Poses (each played with the animation of its number). */
#define MG10_POSE_CENTRE 1
#define MG10_POSE_LEFT 2
#define MG10_POSE_RIGHT 3
#define MG10_POSE_CENTRE_TO_RIGHT 4
#define MG10_POSE_RIGHT_TO_CENTRE 5
#define MG10_POSE_CENTRE_TO_LEFT 6
#define MG10_POSE_LEFT_TO_CENTRE 7
#define MG10_POSE_LEFT_TO_RIGHT 8
#define MG10_POSE_RIGHT_TO_LEFT 9
#define MG10_POSE_CATCH_CENTRE 10
#define MG10_POSE_CATCH_LEFT 11
#define MG10_POSE_CATCH_RIGHT 12
#define MG10_POSE_HIT 13
#define MG10_POSE_WIN 14
#define MG10_POSE_LOSE 15

/* A player's lane; a drop's lane code is the idle pose of its lane. */
#define MG10_LANE_RIGHT 1
#define MG10_LANE_CENTRE 2
#define MG10_LANE_LEFT 3

/* A drop's kind. */
#define MG10_FREE (-1)
#define MG10_FRUIT 0
#define MG10_BOMB 1

/* Geometry. */
#define MG10_DROP_START 550
#define MG10_FLOOR (-470.0f)

/* Image groups: backdrop, HUD labels, score digits, remaining counter, splashes. */
#define MG10_GROUP_BACKDROP 227
#define MG10_GROUP_LABELS 434
#define MG10_GROUP_DIGITS 429
#define MG10_GROUP_REMAINING 404
#define MG10_GROUP_SPLASH 152
#define MG10_BACKGROUND_ENTRY 19
#define MG10_BANK_CREATURE 144
#define MG10_BANK_FRUIT 145
#define MG10_BANK_EXTRA 185

/* Sounds. */
#define MG10_SOUND_LOSE_FRUITS 32512
#define MG10_SOUND_CATCH 32513
#define MG10_SOUND_BOMB 32514
#define MG10_SOUND_COUNT 32515
#define MG10_SOUND_GO 32516
#define MG10_SOUND_SPLASH 32517
#define MG10_SOUND_ROUND_END 52998
#define MG10_SONG 45

typedef struct Mg10Player {
    int32_t inPlay;
    /* 0 human; a computer seat 1 (hardest) .. 4 (easiest). */
    int32_t level;
    int32_t pose;
    int32_t score;
    int32_t winner;
    /* MG10_LANE_*, 0 after a reset until set. */
    int32_t lane;
    /* The drop a computer seat follows, -1 none. */
    int32_t target;
    int32_t poseBeforeHit;
    /* 1 after a bomb hit, counting up to the guard time; 0 otherwise. */
    int32_t bombGuard;
    /* The HUD label: p + 1 for a computer seat, p + 5 for a human. */
    int32_t hudLabel;
    uint32_t frameCounter;
    int32_t splashShown[MG10_SPLASHES];
    /* A computer seat's look-ahead above the catch line, the factor of the catch range below it
     * at which a target is let go, and the factor of the margin unit within which a bomb above a
     * fruit keeps it from the fruit's lane. */
    float lookAhead;
    float releaseFactor;
    float bombMargin;
    /* The winning animation's frame in the last step of the end animations. */
    int32_t lastFrame;
} Mg10Player;

/* A falling object; the record takes 40 bytes of which its fields fill 32. */
typedef struct Mg10Drop {
    int16_t spin;
    int16_t pad;
    int32_t kind;
    int32_t laneCode;
    int32_t startHeight;
    /* 0 not yet, 1 caught, -1 missed. */
    int32_t judged;
    /* 1 while its model is shown and not caught. */
    int32_t active;
    float time;
    float acceleration;
    uint8_t reserved[8];
} Mg10Drop;

/* A fruit thrown out of the basket. */
typedef struct Mg10Scatter {
    int32_t active;
    /* Radians. */
    float fanAngle;
    int16_t spin;
    int16_t pad;
    float speed;
    float time;
    float gravity;
} Mg10Scatter;

/* A throw-in object of the opening screen: what it is, where it starts and how far it has flown. */
typedef struct Mg10Throw {
    int32_t kind;
    int32_t laneCode;
    float counter;
    float xStart;
    float yStart;
    float depth;
    /* The creature's reaction once it lands: its animation, 0 none yet. */
    int32_t reaction;
} Mg10Throw;

/* ---- Game data: the overlay's, filled from the cartridge image when the data images are lifted
 * (zeros until then); console addresses in brackets ------------------------------------------ */

typedef struct Mg10Data {
    /* The tuning words. */
    int32_t clockStart;           /* [0x86807C40] the drop clock's start offset */
    int32_t fruitRows;            /* [0x86807C44] also the remaining counter's start */
    int32_t creatureHeight;       /* [0x86807C4C] */
    float modelScale;             /* [0x86807C50] */
    float basicSpacing;           /* [0x86807C54] */
    float transitionSpeed;        /* [0x86807C5C] the transition poses' animation speed */
    int32_t catchRange;           /* [0x86807C78] */
    int32_t laneStrictness;       /* [0x86807C7C] 0 or 1 */
    int32_t transitions;          /* [0x86807C80] 1: the creatures move through transition poses */
    float fallTimeStep;           /* [0x86807C84] */
    int32_t randomPatterns;       /* [0x86807C88] 1 random order, 0 every pattern in table order */
    int32_t fallLaw;              /* [0x86807C8C] 1 accelerated, else linear */
    float fallIntervalSentinel;   /* [0x86807C94] */
    float fallInterval;           /* [0x86807C98] the row interval when it differs from the sentinel */
    int32_t catchReturn;          /* [0x86807CA0] 1: a catch pose turns to another lane at once */
    int32_t bombGuardTime;        /* [0x86807CA4] frames */
    int32_t patternInterval;      /* [0x86807CA8] frames */
    float cameraDistance;         /* [0x86807CB0] */
    int32_t splashHeight;         /* [0x86807CB8] */
    int32_t missSplashHeight;     /* the developers' menu's second splash height */
    float splashScale;            /* [0x86807CC0] */
    /* The drops' rotation per unit of spin, the thrown-out fruits' time step and the basket's
     * depth below the creature height. */
    int32_t rotationFactor;
    float scatterTimeStep;
    float basketDepth;
    /* By drop level 1..4 [0x86807E18]; by level 0..4 [0x86807E28]. */
    int32_t eraseRates[MG10_LEVELS];
    int32_t avoidRates[MG10_LEVELS + 1];
    /* By drop level 1..4 and tier: pattern kinds [0x86807F10], tier thresholds [0x86807F70],
     * pattern-gap divisors [0x86807FD0]. */
    int32_t patternKinds[MG10_LEVELS][MG10_TIERS];
    int32_t tierThresholds[MG10_LEVELS][MG10_TIERS];
    int32_t gapDivisors[MG10_LEVELS][MG10_TIERS];
    /* The computer seats' accuracy by level 0..4 and tier [0x86807BC4], the unit of their bomb
     * margin [0x86807DF8]. */
    int32_t accuracy[MG10_LEVELS + 1][MG10_TIERS];
    float marginUnit;
    /* Pictures: the splash's 12 frames of group 152 [0x86807CCC], the HUD labels of group 434
     * [0x868074F0], the remaining counter's digits of group 404 [0x868074C0]. */
    int32_t splashPictures[12];
    int32_t labelPictures[10];
    int32_t remainingPictures[10];
    /* Per seat a primitive colour (RGBA) and an environment colour (RGB) for its score
     * [0x86807E40]; the labels' x [0x86807EB0]; the score's and the remaining counter's digit x
     * by the number of digits (three, two, one; the digits right-aligned in the row)
     * [0x86807EC0, 0x86807EE4]. */
    int32_t digitColours[MG10_PLAYERS][7];
    int32_t labelX[MG10_PLAYERS];
    int32_t scoreOffsets[3][3];
    int32_t remainingX[3][3];
    /* The backdrop's combine mode, the throw-in's step, the winners' celebration frame, and the
     * species the developers' menu names for the bomb. */
    uint32_t backdropCombine[2];
    float throwStep;
    int32_t celebrationFrame;
    int32_t bombSpecies;
    /* The geo lists of the stage, the splash and the bomb. */
    uint32_t stageList;
    uint32_t splashList;
    uint32_t bombList;
} Mg10Data;

typedef struct Mg10Game {
    MgSession* session;
    /* The data's tuning values as the entry found them; the developers' menu changes this copy. */
    Mg10Data tune;
    int32_t state;
    int32_t outcome;
    /* What the leaving fade draws: the MG_LEAVE_DRAW_* of the screen it left. */
    int32_t fadeMode;
    int32_t paused;
    /* Frame timing: dt 1.0 and 30 frames at 60 a second, 1.4 and 25 otherwise. */
    float dt;
    int32_t waitFrames;
    /* The drops' level (1..4): the last computer seat's, 3 with four humans; speed-ups lower it
     * during play, a round reset restores it. */
    int32_t dropLevel;
    int32_t roundLevel;
    int32_t ace;
    int32_t allHuman;
    int32_t speedUp;
    /* Percent, from the level tables at set-up [0x86807C6C, 0x86807C70]. */
    int32_t bombEraseRate;
    int32_t bombAvoidRate;
    float acceleration;
    float rowInterval;
    float dropClock;
    float nextRowTime;
    /* The pattern being played (its entry and end), null none; the table index and order. */
    const uint8_t* pattern;
    const uint8_t* patternEnd;
    int32_t tableIndex;
    int32_t order[MG10_ORDER];
    int32_t orderPosition;
    int32_t patternsPlayed;
    int32_t mirror;
    int32_t rowsSpawned;
    int32_t quiet;
    int32_t tier;
    int32_t remaining;
    float catchLine;
    float laneSpacing;
    /* The opening screen's count of pattern-order swaps (50..150), the wait before play. */
    int32_t swapCount;
    int32_t waitCounter;
    int32_t ring;
    /* The backdrop's picture counter (0..20), the developers' menu's item (1..13) and blink. */
    int32_t backdropCounter;
    int32_t menuItem;
    int32_t menuBlink;
    int32_t splashNext[MG10_PLAYERS];
    int32_t splashFrame[MG10_PLAYERS][MG10_SPLASHES];
    /* Ten seconds of frames: the longest a thrown-out fruit flies and a pattern's gap lasts. */
    int32_t longestWait;
    /* The frames each thrown-out fruit has flown. */
    int32_t scatterFrames[MG10_PLAYERS][MG10_SCATTER];
    Mg10Player players[MG10_PLAYERS];
    Mg10Drop drops[MG10_PLAYERS][MG10_DROPS];
    Mg10Scatter scatter[MG10_PLAYERS][MG10_SCATTER];
    Mg10Throw throws[MG10_PLAYERS];

    SceneNode* stage;
    SceneNode* fruitModel;
    SceneNode* splashModel;
    SceneNode* bombModel;
    SceneNode* creatureModels[MG10_PLAYERS];
    const void* background;
    DisplayCommand* backdropSprite;
    DisplayCommand* splashSprite;
    SceneNode group;
    SceneObject creatures[MG10_PLAYERS];
    SceneObject dropObjs[MG10_PLAYERS][MG10_DROPS];
    SceneObject splashObjs[MG10_PLAYERS][MG10_SPLASHES];
    SceneObject scatterObjs[MG10_PLAYERS][MG10_SCATTER];
    SceneObject guides[2];
    SceneObject introCreatures[MG10_PLAYERS];
    SceneObject throwObjs[MG10_PLAYERS];
    MgIntroScreen intro;
    MgResultPanel panel;
    MgDemoControl demo;
    MgMarkerSet markers;
    MgFxPool flashes;
    MgFxPool puffs;
    MgFxPool introPuffs;
} Mg10Game;

extern Mg10Game gMg10;

extern Mg10Data gMg10Data;

/* The pattern table [0x86807A74], null-terminated: byte lists of three-byte entries {lane 0..2 or
 * 3 the end, kind 1 bomb or else fruit, delay}, each with its length (an entry past it is an end). */
extern const uint8_t* gMg10Patterns[MG10_PATTERN_SLOTS];
extern uint32_t gMg10PatternBytes[MG10_PATTERN_SLOTS];

extern const FragmentRegistryEntry gMinigame10Fragment;

/* The callbacks of the player and splash nodes, the stage's camera and lights and its backdrop.
 * Their console addresses and the overlay's ROM offset are data. */
#define MG10_CODE_ADDRESSES 6
extern uint32_t gMg10RomStart;
extern uint32_t gMg10CallbackAddresses[MG10_CODE_ADDRESSES];
extern CodeAddressEntry gMg10CodeAddresses[MG10_CODE_ADDRESSES];
void Minigame10_BindCodeAddresses(void);

/* ---- Rules, states and outcome ----------------------------------------------------------------- */

uint32_t Minigame10_Main(uint32_t argument, void* session);
/* The state block at its defaults with the frame timing, as an entry begins. */
void Minigame10_InitState(MgSession* session);
/* 1 when the data can run a game to its end: patterns to play, each with a fruit, a fall time step
 * that brings a drop down within a minute, and a model scale. */
int32_t Minigame10_HasGameData(void);
void Minigame10_Setup(void);
void Minigame10_RunLoop(void);
void Minigame10_Update(void);
void Minigame10_Draw(void);
/* The frame's drawing inside its begin and end. */
void Minigame10_DrawScene(void);
void Mg10_Pause(void);
void Mg10_ResetRound(void);
void Mg10_Results(void);
/* The creatures in place for play: pose 1, animation 1 at a random frame 0..9. */
void Mg10_PlacePlayers(void);
void Mg10_SetPose(int32_t player, int32_t pose);

/* ---- Drops, lanes and catching ----------------------------------------------------------------- */

/* One frame of play; 1 when it ended play. */
int32_t Mg10_PlayStep(void);
void Mg10_ScheduleDrops(void);
/* One row in every column; 1 when the next row follows in the same frame. */
int32_t Mg10_SpawnRow(void);
void Mg10_FallAndCatch(void);
void Mg10_LoseFruits(int32_t player);
void Mg10_UpdateScatter(int32_t player);
void Mg10_CleanUp(void);
/* A splash in the column at x. */
void Mg10_SpawnSplash(int32_t player, float x);
int32_t Mg10_UpdatePlayer(int32_t event, SceneNode* node);
int32_t Mg10_DrawSplash(int32_t event, SceneNode* node);
void Mg10_ShufflePatternOrder(void);
/* The drop level's fall acceleration and row interval. */
void Mg10_SetSpeeds(int32_t level);
/* Column p's base x, (16p - 24) x the lane spacing. */
float Mg10_ColumnX(int32_t player);

/* ---- Computer players -------------------------------------------------------------------------- */

/* At a round reset: no target, a look-ahead of 20 and the level's factors for every computer seat. */
void Mg10_InitComputers(void);
/* The lane a computer seat heads for this frame. */
void Mg10_ComputerStep(int32_t player);

/* ---- Drawing, sounds and the developers' menu -------------------------------------------------- */

void Mg10_DrawHud(void);
void Mg10_DrawScore(int32_t player);
void Mg10_DrawRemaining(void);
/* The splash's alpha at frame f. */
int32_t Mg10_SplashAlpha(int32_t frame);
int32_t Mg10_CameraCallback(int32_t event, SceneNode* node);
int32_t Mg10_LightCallbackA(int32_t event, SceneNode* node);
int32_t Mg10_LightCallbackB(int32_t event, SceneNode* node);
int32_t Mg10_DrawBackdrop(int32_t event, SceneNode* node);
/* The opening screen's creatures at their HUD slots, each at a random frame of its animation 0. */
void Mg10_PlaceIntroCreatures(void);
void Mg10_IntroThrowSetup(void);
void Mg10_IntroThrow(void);
void Mg10_UpdateEndAnims(void);
void Mg10_DebugMenuDraw(void);
void Mg10_DebugMenuInput(void);
/* The geometry again after a change of the developers' menu. */
void Mg10_ApplyTuning(void);

#ifdef __cplusplus
}

static_assert(sizeof(Mg10Drop) == 40, "a drop");
static_assert(sizeof(Mg10Scatter) == 24, "a thrown-out fruit");
#endif
