/* Mini-game 5, the lamps-and-buttons reaction game: four players, each with four lamps (1 up,
 * 2 down, 3 right, 4 left); the lit lamp carries a button, A or B, and the first to score P_goal
 * hits by pointing at it wins. Its own state numbers over the library's screens; the state block
 * is the overlay's, set to its defaults at each entry. Game thread only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/graphics/Objects.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG05_NAME "fragment54"
#define MG05_GAME 5
#define MG05_LAYOUT 106
#define MG05_PLAYERS 4
#define MG05_LAMPS 4

/* P_mode. */
#define MG05_MODE_FADE_IN 0
#define MG05_MODE_PLAY 1
#define MG05_MODE_LEAVE 2
#define MG05_MODE_DONE 3
#define MG05_MODE_OPENING 4
#define MG05_MODE_END_MENU 7
#define MG05_MODE_RESULTS 8
#define MG05_MODE_TUNING 9
#define MG05_MODE_COUNTDOWN 10
#define MG05_MODE_SET_UP 11
#define MG05_MODE_CAMERA 12
#define MG05_MODE_REPLAY 13
#define MG05_MODE_REPLAY_IN 14

/* Required buttons. */
#define MG05_BUTTON_A 5
#define MG05_BUTTON_B 6

/* P_anim. */
#define MG05_ANIM_MISS (-1)
#define MG05_ANIM_IDLE 0
#define MG05_ANIM_WIN 5
#define MG05_ANIM_LOST 6
#define MG05_ANIM_LOSING 7
#define MG05_ANIM_LOSER_FINAL 8

#define MG05_BANK_SIGN 56
#define MG05_BANK_LAMP 57
#define MG05_BANK_EFFECT 190
#define MG05_BANK_MASCOT 201
#define MG05_BANK_CREATURE 107
#define MG05_MASCOT_SPECIES 25

#define MG05_GROUP_FLASH_B 224
#define MG05_GROUP_FLASH_A 225
#define MG05_GROUP_TAGS 434
#define MG05_GROUP_GAUGE_FRAME 410
#define MG05_GROUP_GAUGE_FILL 409

typedef struct Mg05PlayerState {
    int32_t planned;
    int32_t choice;
    int32_t power;
    int32_t hitResult;
    int32_t reactFrame;
    int32_t combo;
    int32_t latch;
    int32_t buttonUsed;
    int32_t grace;
    int32_t anim;
    int32_t animRequest;
    int32_t loserAnim;
    int32_t missPose;
    int32_t sincePress;
    int32_t announceOffset;
    int32_t temperament;
    int32_t reaching;
    int32_t modelBank;
    int32_t blink;
} Mg05PlayerState;

/* Eye then target. */
typedef struct Mg05CameraKey {
    float values[6];
    float speed;
} Mg05CameraKey;

typedef struct Mg05Game {
    MgSession* session;
    int32_t mode;
    int32_t tick;
    int32_t goal;
    float goalRate;
    int32_t input;
    int32_t next;
    int32_t lamp[5];
    int32_t litLamp;
    int32_t litButton;
    int32_t nextButton;
    int32_t lampButton[MG05_LAMPS];
    int32_t lampAnimState[MG05_LAMPS];
    int32_t lampAnimCounter[MG05_LAMPS];
    int32_t com[MG05_PLAYERS];
    int32_t tagIndex[MG05_PLAYERS];
    int32_t levelIndex;
    int32_t cycleFrame;
    int32_t switchFrame;
    int32_t announceFrame;
    int32_t overlapTime;
    int32_t switchTime;
    int32_t randomType;
    int32_t patternRow;
    int32_t patternPosition;
    int32_t abBalance;
    int32_t buttonRepeat;
    int32_t computerFactor;
    int32_t reactionBase;
    int32_t reactionDivisor;
    int32_t resultsFrame;
    int32_t resultsDelay;
    int32_t allWon;
    int32_t winners[MG05_PLAYERS];
    int32_t leaveDraw;
    int32_t outcome;
    int32_t paused;
    int32_t hudActive;
    /* The sign shows the shared-button texture (input mode 1). */
    int32_t sharedButtons;
    float tagSlideCounter;
    float slideSpeed;
    float slideOffset;
    int32_t tagAlpha;
    int32_t gaugeOffset;
    /* Eye x, y, z, target x, y, z. */
    float camera[6];
    int32_t cameraPreset;
    int32_t cameraKey;
    int32_t keyInProgress;
    float keySteps[6];
    float speedAddition;
    float mascotScale;
    int32_t missInterpolation;
    int32_t movingObject;
    int32_t tuningLine;
    int32_t blinkCounter;
    int32_t flashCounter;
    int32_t signCalls;
    float puffDistance;
    Mg05PlayerState players[MG05_PLAYERS];

    /* The scene. */
    SceneNode* sceneTree;
    SceneNode* overlayTree;
    SceneNode* reachModel;
    SceneNode* panelModel;
    SceneNode* signModel;
    SceneNode* lampModel;
    SceneNode* effectModel;
    SceneNode* creatureModels[MG05_PLAYERS];
    SceneNode groups[5];
    SceneObject sign;
    SceneObject openingCreatures[MG05_PLAYERS];
    SceneObject creatures[MG05_PLAYERS];
    SceneObject reachMarkers[MG05_PLAYERS];
    SceneObject panels[MG05_PLAYERS];
    SceneObject lamps[MG05_PLAYERS][MG05_LAMPS];
    SceneObject resultEffects[MG05_PLAYERS];
    MgIntroScreen intro;
    MgResultPanel panel;
    MgDemoControl demo;
    MgMarkerSet markers;
    MgFxPool puffsA;
    MgFxPool puffsB;
    MgFxPool puffsC;
} Mg05Game;

extern Mg05Game gMg05;

/* Game data, zero until a table set gives it: the geo lists of the scene tree, the overlay tree,
 * the reach model and the panel model; the random type's default; the display lists of the two
 * flash quads and their combiner words. */
extern uint32_t gMg05GeoLists[4];
extern int32_t gMg05RandomTypeDefault;
extern uint32_t gMg05FlashQuadLists[2];
extern uint32_t gMg05FlashCombine[2];

/* The callbacks the geo lists name: the camera, lights A and B, flash quads A and B. Their console
 * addresses and the overlay's ROM offset are data; bound by Minigame05_BindCodeAddresses. */
#define MG05_CODE_ADDRESSES 5
extern uint32_t gMg05RomStart;
extern uint32_t gMg05CallbackAddresses[MG05_CODE_ADDRESSES];
extern CodeAddressEntry gMg05CodeAddresses[MG05_CODE_ADDRESSES];
void Minigame05_BindCodeAddresses(void);
/* The state snapshot's P_ members, written while the game is idle. */
void Minigame05_WriteSnapshot(SnapshotSink* sink);

extern const uint8_t gMg05LampPatterns[24][4];

/* The overlay's registry entry (its ROM range comes with the table set). */
#define MG05_CONSOLE_BASE 0x86600000u
extern const FragmentRegistryEntry gMinigame05Fragment;

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame05_Main(uint32_t argument, void* session);

/* The state block at its defaults (what loading the overlay gives). */
void Minigame05_InitState(MgSession* session);
void Minigame05_SetUp(void);
void Minigame05_ResetGame(void);
void Minigame05_ResetForReplay(void);
void Minigame05_RunLoop(void);
int32_t Minigame05_StepState(void);
void Minigame05_StepIntro(void);
void Minigame05_StepSetUp(void);
void Minigame05_StepPause(void);
void Minigame05_HoldArmTargets(void);
/* The level values of a level index (any other index: 35 and 70). */
void Minigame05_LevelTimes(int32_t levelIndex, int32_t* overlapTime, int32_t* switchTime);
/* The reach position of a player (0..3) toward a lamp (1..4). */
void Minigame05_ReachPosition(int32_t player, int32_t lamp, float* x, float* y);

/* Rules. */
void Minigame05_StepPlay(void);
void Minigame05_StartLampCycle(void);
void Minigame05_ChooseLamp(void);
void Minigame05_PlanComputers(void);
int32_t Minigame05_ReadInput(const PadState* pad, int32_t player);
void Minigame05_ApplyChoice(int32_t player);
void Minigame05_PoseChoice(SceneObject* creature, int32_t player);
void Minigame05_StepCreatureAnim(SceneObject* creature, int32_t player);
int32_t Minigame05_UpdateCreature(int32_t event, SceneNode* node);

/* Presentation. */
int32_t Minigame05_CameraCallback(int32_t event, SceneNode* node);
int32_t Minigame05_LightCallbackA(int32_t event, SceneNode* node);
int32_t Minigame05_LightCallbackB(int32_t event, SceneNode* node);
void Minigame05_StepCamera(void);
int32_t Minigame05_DrawFlashQuadA(int32_t event, SceneNode* node);
int32_t Minigame05_DrawFlashQuadB(int32_t event, SceneNode* node);
int32_t Minigame05_UpdateSign(int32_t event, SceneNode* node);
int32_t Minigame05_UpdateLamp(int32_t event, SceneNode* node);
void Minigame05_DrawFrame(void);
/* The frame's drawing inside its begin and end. */
void Minigame05_DrawScene(void);
void Minigame05_DrawHud(void);
void Minigame05_SpawnHitPuffs(int32_t player);
void Minigame05_SpawnResultPuff(int32_t player);
void Minigame05_StepResultsPose(void);
void Minigame05_StepTuning(void);
void Minigame05_DrawTuning(void);

#ifdef __cplusplus
}
#endif
