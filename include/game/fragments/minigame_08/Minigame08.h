/* Mini-game 8, the four-lane race toward the camera: each player's creature runs down a lane of its
 * own while the course of obstacle rows, dash pads and traps scrolls past it, and steers within the
 * lane to dodge or to hit pads; the first to reach the goal wins. The four lanes face the same
 * course, built pattern by pattern while the race runs, each lane in its own ring of 60 slots.
 * Computer runners look ahead and steer for the safe column of the next obstacle. Its own state
 * numbers over the library's screens; the state block is the overlay's, set to its defaults at
 * each entry. The runners move in their nodes' callbacks, while the scene is drawn. Game thread
 * only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Objects.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG08_NAME "fragment55"
#define MG08_GAME 8
#define MG08_LAYOUT 108
#define MG08_ASSET_FLAGS 291
#define MG08_CONSOLE_BASE 0x86700000u

#define MG08_LANES 4
#define MG08_SLOTS 60
#define MG08_BLOCKS 5
#define MG08_PATTERNS_PER_BLOCK 4
/* Patterns a lane spawns in a race: the five blocks of four. */
#define MG08_PATTERNS 20
#define MG08_PATTERN_NUMBERS 20
#define MG08_PATTERN_ENTRIES (MG08_PATTERN_NUMBERS * MG08_PATTERNS_PER_BLOCK)
#define MG08_ROW_BYTES 6
#define MG08_SPECIAL_SLOTS 400
/* Frames of play a race keeps going (five minutes at 60 a second): then it ends as it stands,
 * whatever the data or the runners' way round the obstacles would make of it. */
#define MG08_MOST_RACE_FRAMES 18000
#define MG08_KINDS 12
/* Byte 2 of a pattern row that ends the pattern. */
#define MG08_KIND_END 12
#define MG08_KIND_STUMBLE 0
#define MG08_KIND_SWAY 9
#define MG08_KIND_PAD 10
#define MG08_KIND_TRAP 11
/* No obstacle being steered for. */
#define MG08_NO_TARGET 1000
#define MG08_START_PARTS 7
#define MG08_FIXED_PARTS 2
#define MG08_SIGNS 8
#define MG08_ARROWS 4
#define MG08_ICONS 12
#define MG08_FLOOR_VERTICES 16
#define MG08_TUNING_ITEMS 16

/* T_mode. */
#define MG08_MODE_FADE_IN 0
#define MG08_MODE_PLAY 1
#define MG08_MODE_LEAVE 2
#define MG08_MODE_DONE 3
#define MG08_MODE_OPENING 4
#define MG08_MODE_COUNTDOWN_PLAIN 5
#define MG08_MODE_IDLE 6
#define MG08_MODE_END_MENU 7
#define MG08_MODE_RESULTS 8
#define MG08_MODE_TUNING 9
#define MG08_MODE_ENTRANCE 10
#define MG08_MODE_REPLAY_IN 11
#define MG08_MODE_REPLAY 12
#define MG08_MODE_COUNTDOWN 13
#define MG08_MODE_FINISH 14

/* T_state. */
#define MG08_RUN 0
#define MG08_STUMBLE 1
#define MG08_LAUNCHED 2
#define MG08_TUMBLE 3
#define MG08_TUMBLE_2 4
#define MG08_KNOCKED 5
#define MG08_BLOCKED 6
#define MG08_LOST 7
#define MG08_LOST_2 8
#define MG08_WON 9
#define MG08_DASH_START 10
#define MG08_AT_GOAL 11
#define MG08_GOAL_JUMP 12

/* Creature kinds, the model banks of the runners' creatures: species 175 has a model of its own,
 * every other creature runs as the general one. */
#define MG08_KIND_175 109
#define MG08_KIND_GENERAL 206
#define MG08_SPECIES_175 175

#define MG08_BANK_COURSE 60
#define MG08_BANK_AURA 188
#define MG08_BANK_PAD 202

/* Image groups. */
#define MG08_GROUP_FLOOR 226
#define MG08_GROUP_SPRITE 227
#define MG08_GROUP_SIGNS 434
#define MG08_GROUP_FIGURE 307
#define MG08_GROUP_PUFF 224
#define MG08_GROUP_TINTED 62
#define MG08_GROUP_386 386
#define MG08_GROUP_RANKS 387
#define MG08_GROUP_TRAP 205

/* One lane's obstacle slot. */
typedef struct Mg08Slot {
    /* The kind whose model is still to be attached, or -1. */
    int32_t pendingModel;
    /* 0..11, or -1 for an empty or used-up slot. */
    int32_t kind;
    int32_t safeColumn;
    /* The obstacle's number in its lane, 0..399. */
    int32_t serial;
} Mg08Slot;

/* One runner, lane n's. */
typedef struct Mg08Runner {
    int32_t spin;                 /* T_flag8 */
    int32_t animationRate;
    float progress;               /* T_prog100 */
    int32_t nextSlot;
    int32_t patternsSpawned;
    float laneLeftEdge;
    int32_t segments;
    float segmentDistance;
    uint32_t state;               /* T_state */
    int32_t restartAnimation;
    int32_t rank;                 /* T_rank */
    int32_t dashPhase;
    int32_t entranceDivisor;
    int32_t entranceJump;
    /* -1 while racing; at the goal 1 in the first finisher's frame, else 0; at the end of the race
     * 1 for a winner. */
    int32_t finished;
    int32_t spinPending;
    int32_t blocking;
    /* n + 1 for a computer runner, n + 5 for a person. */
    int32_t playerNumber;
    float sideBonus;
    float forwardBonus;
    int32_t serial;
    int32_t dashRequest;
    int32_t bumpTimer;
    float finishDrift;
    int32_t flashTimer;
    float laneOffset;
    int32_t slow;
    float pace;
    float dashGoal;
    int32_t stepLatches[2];
    int32_t celebrated;
    /* -1 fading out, 0 steady or none, 1 settling after a flash. */
    int32_t auraState;
    int32_t creatureKind;
    int32_t trapPhase;
    int32_t patternChoice;
    int32_t finishRank;
} Mg08Runner;

/* A computer runner's profile and steering, by lane. */
typedef struct Mg08Cpu {
    float sight;
    float steerRate;
    float steerLimit;
    int32_t columnFlag;
    int32_t direction;
    int32_t steering;
    int32_t target;
    int32_t directionCopy;
    /* 0..3; -1 in a person's lane. */
    int32_t style;
    int32_t sidePreference;
} Mg08Cpu;

/* What one steering step works on. */
typedef struct Mg08Scratch {
    float obstacleX;
    float obstacleZ;
    float runnerX;
    float halfWidth;
    int32_t target;
    int32_t done;
} Mg08Scratch;

/* An obstacle kind's half width and half depth, in unit widths. */
typedef struct Mg08KindSize {
    float halfWidth;
    float halfDepth;
} Mg08KindSize;

/* ---- Game data: the overlay's tables and first values, zero until a table set gives them ------ */

typedef struct Mg08Data {
    /* First values of the race settings. */
    int32_t autoScroll;     /* T_b388 */
    int32_t controlVariant; /* T_b3d0 */
    float courseScale;
    float verticalSpeed;
    float sideSpeed;
    float rowSpacing;
    float runnerScale;
    float creatureScale;
    int32_t animationRate;
    float dashForward;
    float dashSide;
    /* In segments of 32. */
    int32_t courseLength;
    float endDistance;
    float goalZ;
    float rankStep;
    float rankTargets[MG08_LANES];
    float courseZScale;
    int32_t rollingBrake;
    int32_t trapChange;
    int32_t movingObject;
    int32_t patternMode;
    int32_t fixedPatterns[MG08_BLOCKS];
    /* The rank-1 target z and the line past which a dashing computer keeps its target. */
    int32_t frontZ;
    /* The course: row lists by pattern number x 4 + index (null: an empty pattern), sizes by kind,
     * the safe-column chances by computer level 1..4 and style, the pad chances by rank 1..4 and
     * by level 1..4. */
    const uint8_t* patternRows[MG08_PATTERN_ENTRIES];
    Mg08KindSize kindSizes[MG08_KINDS];
    int32_t firstChance[4][4];
    int32_t secondChance[4][4];
    int32_t rankChance[4];
    int32_t levelChance[4];
    /* Geo lists: the scene layout, the swaying and trap obstacles, the shadow, lane sign, runner
     * arrow, board icon and the four lane floors. */
    uint32_t layoutList;
    uint32_t swayList;
    uint32_t trapList;
    uint32_t shadowList;
    uint32_t signList;
    uint32_t arrowList;
    uint32_t iconList;
    uint32_t floorLists[MG08_LANES];
    /* Display lists the draw callbacks call: the group-307 figure, the tinted group-62 figure, the
     * lane floor. */
    uint32_t figureList;
    uint32_t tintedList;
    uint32_t floorList;
    /* The floor's template vertices and their base t. */
    GfxVertex floorVertices[MG08_FLOOR_VERTICES];
    float floorBaseT[MG08_FLOOR_VERTICES];
    /* The combine mode of the sprite callbacks (its two words). */
    uint32_t spriteCombine[2];
    /* The runner each board icon shows; pictures of group 434 by player number 0..8 and of group
     * 387 by rank 0..4. */
    int32_t iconRunners[MG08_ICONS];
    int32_t playerFrames[9];
    int32_t rankFrames[5];
    /* The tuning screen's labels that name the creatures: items 1, 3 and 4. */
    char labels[3][24];
} Mg08Data;

extern Mg08Data gMg08Data;

/* ---- The state block --------------------------------------------------------------------------- */

typedef struct Mg08Game {
    MgSession* session;
    int32_t mode;                 /* T_mode */
    int32_t tuningItem;
    int32_t raceFrames;
    int32_t time;                 /* T_time */
    float cameraOffset;
    float cameraDistance;
    float cameraTarget[3];
    int32_t leaveDraw;
    int32_t entranceCount;
    float runnerScale;
    int32_t spriteFrame;
    int32_t sceneStep;
    int32_t finished;
    int32_t outcome;
    int32_t winner;               /* T_winner */
    int32_t specialCursor;
    int32_t highestPatterns;
    int32_t signsShown;
    float creatureScale;
    int32_t noWinner;

    /* The race settings, from the data's first values at each entry; the tuning screen edits
     * some. */
    int32_t autoScroll;           /* T_b388 */
    int32_t controlVariant;       /* T_b3d0 */
    int32_t paused;               /* T_b394 */
    float courseScale;
    float verticalSpeed;
    float sideSpeed;
    float rowSpacing;
    float laneMargin;
    int32_t trapChange;
    int32_t rollingBrake;
    int32_t movingObject;
    int32_t patternMode;
    int32_t fixedPatterns[MG08_BLOCKS];

    /* The course. */
    float unitWidth;
    float rowDepth;
    float spawnDistance;
    float lookAhead;
    float laneEdges[MG08_LANES + 1];
    int32_t patterns[MG08_BLOCKS];
    int32_t mirrored[MG08_BLOCKS];
    int32_t special[MG08_SPECIAL_SLOTS];
    Mg08Slot slots[MG08_LANES][MG08_SLOTS];
    uint16_t swayPhase;
    /* The race frames of the first and of the latest finisher, and the rank handed out last. */
    int32_t firstFinishFrame;
    int32_t lastFinishFrame;
    int32_t currentRank;

    Mg08Runner runners[MG08_LANES];
    Mg08Cpu cpu[MG08_LANES];
    Mg08Scratch scratch;
    /* 0 for a person, else 1..4, 1 the strongest. */
    int32_t level[MG08_LANES];
    int32_t stunCount[MG08_LANES];

    /* The camera: eye angles and field of view; the start camera's frame counter; the finish
     * scene's steps and aim. */
    float fieldOfView;
    uint16_t yaw;
    uint16_t pitch;
    int32_t startCounter;
    int32_t focus;
    int32_t pitchStep;
    float targetYStep;
    float distanceStep;
    float targetXStep;
    float targetXGoal;
    int32_t blinkCounter;

    /* The scene. */
    SceneNode* sceneRoot;
    SceneNode* courseModel;
    SceneNode* obstacleModels[MG08_KINDS];
    SceneNode* startModels[MG08_START_PARTS];
    SceneNode* fixedModels[MG08_FIXED_PARTS];
    SceneNode* auraModel;
    SceneNode* creatureModels[MG08_LANES];
    SceneNode* shadowModel;
    SceneNode* signModel;
    SceneNode* arrowModel;
    SceneNode* iconModel;
    SceneNode* floorModels[MG08_LANES];
    /* Start-scene groups 1..7, floors, obstacles, icons, course, signs, runners, auras, arrows. */
    SceneNode startGroups[MG08_START_PARTS];
    SceneNode floorGroup;
    SceneNode obstacleGroup;
    SceneNode iconGroup;
    SceneNode courseGroup;
    SceneNode signGroup;
    SceneNode runnerGroup;
    SceneNode auraGroup;
    SceneNode arrowGroup;
    SceneObject course;
    SceneObject startParts[MG08_START_PARTS];
    SceneObject fixedParts[MG08_FIXED_PARTS];
    SceneObject floors[MG08_LANES];
    SceneObject obstacles[MG08_LANES][MG08_SLOTS];
    SceneObject runnerNodes[MG08_LANES];
    SceneObject shadows[MG08_LANES];
    SceneObject auras[MG08_LANES];
    SceneObject entrances[MG08_LANES];
    MgObjPool signs;
    MgObjPool arrows;
    MgObjPool icons;
    MgObj signSlots[MG08_SIGNS];
    MgObj arrowSlots[MG08_ARROWS];
    MgObj iconSlots[MG08_ICONS];
    MgFxPool drifts;
    MgFxPool puffs;
    DisplayCommand* spriteList;
    DisplayCommand* trapSpriteList;
    DisplayCommand* signSprites[2];
    DisplayCommand* rankSprite;

    MgIntroScreen intro;
    MgResultPanel results;
    MgDemoControl demo;
    MgMarkerSet markers;
} Mg08Game;

extern Mg08Game gMg08;

/* The callbacks the scene's geo lists name, at their console addresses in the overlay: the camera,
 * the billboard and the eight draw callbacks; then the runner, arrow and icon updates, whose
 * addresses come with the data (0 names nothing). The overlay's ROM offset is data. Bound by
 * Minigame08_BindCodeAddresses, which the program runs as it loads the overlay (CodeAddressTables.h). */
#define MG08_CODE_ADDRESSES 13
#define MG08_DATA_ADDRESSES 3
extern uint32_t gMg08RomStart;
extern uint32_t gMg08CallbackAddresses[MG08_DATA_ADDRESSES];
extern CodeAddressEntry gMg08CodeAddresses[MG08_CODE_ADDRESSES];
void Minigame08_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set). */
extern const FragmentRegistryEntry gMinigame08Fragment;

/* ---- Entry, records and states ----------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame08_Main(uint32_t argument, void* session);
/* The state block at its defaults and the settings' first values (what loading the overlay
 * gives). */
void Minigame08_InitState(MgSession* session);
void Minigame08_RunLoop(void);
int32_t Mg08_Step(void);
void Mg08_WaitFadeIn(void);
void Mg08_UpdateOpening(void);
void Mg08_RunEntrance(void);
void Mg08_UpdateCountdown(void);
void Mg08_UpdatePause(void);
void Mg08_UpdatePlay(void);
void Mg08_UpdateResults(void);
void Mg08_UpdateEndMenu(void);
void Mg08_UpdateReplay(void);
void Mg08_DrawFrame(void);
/* The frame's drawing inside its begin and end. */
void Mg08_DrawScene(void);
void Mg08_DrawPause(void);
/* Places 1..4, ties sharing a place; a rank fixed at the goal wins over the live one. */
void Mg08_RankRunners(void);
/* The last runner ended its goal jump: the winners, the results and the finish scene. */
void Mg08_EndRace(void);
/* The race ran its bound (MG08_MOST_RACE_FRAMES): one line, the runners short of the goal placed behind those
 * at it by their progress (ties sharing a place), and the race ended with the places as they stand. */
void Mg08_EndRaceOnTime(void);
/* Tests only: the race's bound in frames in place of MG08_MOST_RACE_FRAMES; 0 or less restores it. */
void Mg08_SetMostRaceFramesForTests(int32_t frames);
void Mg08_ResetRace(void);
void Mg08_ResetCamera(void);
/* The creature's model (or, without one, the bare node, so that the runner still races) on the
 * runner node, the shadow's on the shadow node, the running pose at a random frame. */
void Mg08_PlaceRunner(int32_t lane);
/* The state snapshot's members of the race. */
void Minigame08_WriteSnapshot(SnapshotSink* sink);

/* ---- Course and obstacles ---------------------------------------------------------------------- */

void Mg08_ChoosePatterns(void);
void Mg08_SpawnObstacles(int32_t lane);
/* The lane's spawn trigger: at most one pattern a frame while the runner's course distance has
 * reached the next one's. */
void Mg08_CheckSpawn(int32_t lane);
void Mg08_RecycleObstacles(int32_t lane);
/* Obstacles that have scrolled near enough take their models. */
void Mg08_AttachDeferredModels(void);
/* The kind's model on the slot's node (nothing for a kind without one). */
void Mg08_AttachObstacleModel(int32_t lane, int32_t slot, int32_t kind);
void Mg08_PlaceSwaying(int32_t lane);
/* 1 when any runner has reached the goal. */
int32_t Mg08_AnyFinished(void);

/* ---- Runners ----------------------------------------------------------------------------------- */

int32_t Mg08_UpdateRunner(int32_t event, SceneNode* node);
int32_t Mg08_CheckObstacleHit(int32_t lane, float sideStep, float forwardStep);
void Mg08_PlayRunSounds(int32_t lane);
void Mg08_SpawnDust(int32_t lane);
uint16_t Mg08_HeadingFromDirection(float x, float y);
void Mg08_UpdateSpin(int32_t lane);
void Mg08_UpdateAura(int32_t lane);
/* The runner's progress in percent from its course distance and z. */
void Mg08_UpdateProgress(int32_t lane);
/* Reaching the goal. */
void Mg08_Finish(int32_t lane);
/* A whole segment of course distance carried into the segment count; on the final stretch the
 * distance held just past the end distance. */
void Mg08_CarrySegments(int32_t lane);

/* ---- Computer runners ---------------------------------------------------------------------------- */

void Mg08_InitComputerProfiles(void);
void Mg08_UpdateComputerSteering(int32_t lane);
int32_t Mg08_FindNextObstacle(int32_t lane, int32_t wide);
int32_t Mg08_FindObstacleAhead(int32_t lane);
void Mg08_SteerPastNarrow(int32_t lane, Mg08Scratch* scratch);
/* After a contact: the nearest live obstacle at or ahead of the runner. */
void Mg08_RetargetComputer(int32_t lane);

/* ---- Scene, drawing and camera ------------------------------------------------------------------- */

void Mg08_SetUpScene(void);
void Mg08_ResetRunners(void);
void Mg08_UpdateStartCamera(void);
void Mg08_UpdateFinishScene(void);
int32_t Mg08_UpdateCamera(int32_t event, SceneNode* node);
int32_t Mg08_FaceCamera(int32_t event, SceneNode* node);
void Mg08_HoldObject(void);
void Mg08_FollowRunnerArrow(void);
void Mg08_UpdateBoardIcon(void);
void Mg08_AddLaneSign(int32_t i);
void Mg08_AddRunnerArrow(int32_t n);
void Mg08_AddBoardIcon(int32_t i);
int32_t Mg08_DrawFigure(int32_t event, SceneNode* node);
int32_t Mg08_DrawTinted(int32_t event, SceneNode* node);
int32_t Mg08_DrawTrap(int32_t event, SceneNode* node);
int32_t Mg08_DrawAnimatedSprite(int32_t event, SceneNode* node);
int32_t Mg08_DrawPlayerSign(int32_t event, SceneNode* node);
int32_t Mg08_DrawRankSign(int32_t event, SceneNode* node);
int32_t Mg08_DrawPlayerNumber(int32_t event, SceneNode* node);
int32_t Mg08_DrawLaneFloor(int32_t event, SceneNode* node);

/* ---- Developers' tuning screen ------------------------------------------------------------------- */

void Mg08_UpdateTuning(void);
void Mg08_DrawTuning(void);
void Mg08_ApplyTuning(void);

#ifdef __cplusplus
}
#endif
