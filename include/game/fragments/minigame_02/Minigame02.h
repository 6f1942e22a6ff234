/* Mini-game 2, the timed cutting game: each round every player's carrier lifts a bar that then
 * drops past a fixed cut line, and one press of A cuts it; a cut on the target frame scores most,
 * a late one costs 1 to 5 points and none costs 10. Its own state numbers over the library's
 * screens; the state block is the overlay's, set to its defaults at each entry. Game thread
 * only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG02_NAME "fragment53"
#define MG02_CONSOLE_BASE 0x86500000u
#define MG02_GAME 2
#define MG02_LAYOUT 107
#define MG02_PLAYERS 4

/* The state word. */
#define MG02_STATE_FADE_IN 0
#define MG02_STATE_PLAY 1
#define MG02_STATE_LEAVE 2
#define MG02_STATE_DONE 3
#define MG02_STATE_OPENING 4
#define MG02_STATE_SET_UP 5
#define MG02_STATE_COUNTDOWN 6
#define MG02_STATE_END_MENU 8
#define MG02_STATE_RESULTS 9
#define MG02_STATE_TUNING 10
#define MG02_STATE_REPLAY_IN 11
#define MG02_STATE_REPLAY 12

/* Mg02Phase. */
#define MG02_PHASE_BEFORE 0
#define MG02_PHASE_FALLING 1
#define MG02_PHASE_ARMED (-1)
#define MG02_PHASE_BANNER (-2)
#define MG02_PHASE_RESULTS (-3)

#define MG02_NO_CUT_HEIGHT 10000.0f
#define MG02_NO_EFFECT_FRAME 10000
#define MG02_MISS_PENALTY (-10)

#define MG02_GROUP_TAGS 434
#define MG02_GROUP_DIGITS 429
#define MG02_GROUP_ANIMATED 397
#define MG02_GROUP_ROUNDS 399
#define MG02_GROUP_BADGE 398

typedef struct Mg02PlayerState {
    int32_t cutStatus;
    int32_t sinceCut;
    int32_t points;
    int32_t animState;
    int32_t animRequest;
    float cutHeight;
    int32_t total;
    int32_t plannedFrame;
    int32_t missCounter;
    int32_t blinkInterval;
    int32_t blinkCounter;
    int32_t effectFrame;
    int32_t halfHeights[2];
    int32_t cutDepth;
    int32_t earlyMiss;
    int32_t counted;
    int32_t popupY;
    int32_t tagIndex;
    int32_t quality;
    int32_t pictureFrame;
    int32_t screenMark;
    int32_t markSize;
    float markScale;
    float spinRates[4];
    int32_t spinSign;
    int32_t carrierHeight;
    int32_t penalty;
    int32_t resultPose;
    int32_t modelBank;
    int32_t badgeFrame;
    int32_t temperament;
    int32_t streak;
} Mg02PlayerState;

/* A colour record of the data: the primitive colour's shade values and alpha, the environment
 * colour. */
typedef struct Mg02Colour {
    uint8_t prim[3];
    uint8_t alpha;
    uint8_t env[3];
    uint8_t pad;
} Mg02Colour;

typedef struct Mg02RoundRow {
    float barLength;
    float startHeight;
    float barOffset;
} Mg02RoundRow;

typedef struct Mg02Game {
    MgSession* session;
    int32_t state;
    int32_t phase;
    int32_t leaveDraw;
    int32_t outcome;
    int32_t paused;
    float frameFactor;
    float baseHeight;
    float cutLine;
    float windowLow;
    float startHeight;
    float barLength;
    float barOffset;
    float barScaleY;
    float spread;
    float cameraDistance;
    float cameraHeight;
    float cameraX;
    float fallSpeed;
    float t;
    float dropHeight;
    int32_t framesToLine;
    int32_t windowFrames;
    int32_t targetOffset;
    int32_t mark;
    float targetDepth;
    int32_t round;
    int32_t rounds;
    int32_t levelIndex;
    int32_t mode;
    int32_t dropFrame;
    int32_t waitFrames;
    int32_t waitIndex;
    int32_t waitExtra;
    int32_t waitPattern[5];
    int32_t cycleCounter;
    int32_t revealState;
    int32_t carrierState;
    int32_t bannerState;
    int32_t bannerY;
    int32_t bannerCounter;
    int32_t highestTotal;
    int32_t animSpeed;
    int32_t spinSwitch;
    float spinSpeeds[2];
    int32_t spinSelector;
    float effectScale;
    int32_t fixedWait;
    int32_t cameraMode;
    int32_t soundFlag;
    float t2;
    int32_t carrierCounter;
    int32_t riseCounters[MG02_PLAYERS];
    int32_t carrierHeights[MG02_PLAYERS];
    float t3;
    int32_t holdCounter;
    int32_t bounceIndex;
    int32_t com[MG02_PLAYERS];
    float fallTimers[MG02_PLAYERS];
    int32_t toCount[MG02_PLAYERS];
    int32_t toTake[MG02_PLAYERS];
    int32_t quadCounter;
    int32_t tuningLine;
    int32_t blinkCounter;
    Mg02PlayerState players[MG02_PLAYERS];

    SceneNode* sceneTree;
    SceneNode* barModel;
    SceneNode* carrierModels[MG02_PLAYERS];
    SceneNode* capModel;
    SceneNode* halfModels[MG02_PLAYERS][2];
    SceneNode* riserModel;
    SceneNode* effectModels[2];
    SceneNode* resultModel;
    SceneNode* creatureModels[MG02_PLAYERS];
    const void* backdrop;
    SceneNode groups[2];
    SceneObject openingCreatures[MG02_PLAYERS];
    SceneObject creatures[MG02_PLAYERS];
    SceneObject carriers[MG02_PLAYERS];
    SceneObject caps[MG02_PLAYERS];
    SceneObject cutEffects[MG02_PLAYERS];
    SceneObject bars[MG02_PLAYERS];
    SceneObject halves[MG02_PLAYERS][2];
    SceneObject risers[MG02_PLAYERS];
    SceneObject resultEffects[MG02_PLAYERS];
    SceneObject banner;
    MgIntroScreen intro;
    MgResultPanel panel;
    MgDemoControl demo;
    MgMarkerSet markers;
    MgFxPool flashes;
    MgFxPool drifts;
} Mg02Game;

extern Mg02Game gMg02;

/* Game data, zero until a table set gives it. */
typedef struct Mg02Data {
    int32_t rounds;
    int32_t mode;
    float cameraHeight;
    float cameraX;
    int32_t animSpeed;
    int32_t spinSwitch;
    float spinSpeeds[2];
    int32_t spinSelector;
    float effectScale;
    int32_t fixedWait;
    int32_t cameraMode;
    /* The window count's gravity; every other formula takes 4.9. */
    float gravity;
    int32_t allPose;
    int32_t points[16];
    int32_t waits[5];
    /* By computer level 1..4 (entry 0 unused). */
    int32_t levelCaps[5];
    Mg02RoundRow roundTable[10];
    int32_t carrierOffsets[MG02_PLAYERS];
    float nativeBarLength;
    float spinBase[4];
    Mg02Colour playerColours[MG02_PLAYERS];
    Mg02Colour exactColour;
    Mg02Colour penaltyColour;
    int32_t tagPictures[8];
    int32_t digitPictures[11];
    int32_t animatedPictures[4];
    float sparkBase;
    float sparkOffset;
    float sparkSpeed;
    float sparkX[MG02_PLAYERS];
    /* Geo lists: scene tree, bar, carriers, cap, halves (lower, upper per player). */
    uint32_t sceneList;
    uint32_t barList;
    uint32_t carrierLists[MG02_PLAYERS];
    uint32_t capList;
    uint32_t halfLists[MG02_PLAYERS][2];
    /* Display lists the callbacks call, and their vertex data. */
    uint32_t bandList;
    uint32_t playerBandList;
    uint32_t carrierList;
    uint32_t quadsList;
    uint32_t cutLineList;
    GfxVertex bandTemplate[14];
    GfxVertex playerBandTemplate[14];
    GfxVertex shadowTemplate[4];
    GfxVertex quadVertices[8];
    GfxVertex cutLineVertices[4];
    uint8_t bandIndexes[2][7];
    uint8_t playerBandIndexes[2][7];
    uint32_t flatCombine[2];
    uint32_t bannerCombine[2];
    /* The tuning screen's labels (rows 50 to 180) and value names, game text. */
    char labels[14][32];
    char cameraModeNames[3][16];
    char modeNames[4][16];
    char switchNames[2][16];
    char selectorNames[2][16];
    char fixedWaitNames[2][16];
} Mg02Data;

extern Mg02Data gMg02Data;

extern const FragmentRegistryEntry gMinigame02Fragment;

/* The scene tree's and display lists' callbacks: camera, lights A and B, target band, player band,
 * cut band, shadow, animated quads, cut line. Their console addresses and the overlay's ROM
 * offset are data. */
#define MG02_CODE_ADDRESSES 9
extern uint32_t gMg02RomStart;
extern uint32_t gMg02CallbackAddresses[MG02_CODE_ADDRESSES];
extern CodeAddressEntry gMg02CodeAddresses[MG02_CODE_ADDRESSES];
void Minigame02_BindCodeAddresses(void);

uint32_t Minigame02_Main(uint32_t argument, void* session);

/* The state block at its defaults (what loading the overlay gives), the data's values taken. */
void Minigame02_InitState(MgSession* session);
void Minigame02_LoadAssets(void);
void Minigame02_SetUp(void);
void Minigame02_ResetGame(void);
void Minigame02_ResetRound(void);
void Minigame02_ResetForReplay(void);
void Minigame02_RunLoop(void);
int32_t Minigame02_StepState(void);
void Minigame02_StepIntro(void);
void Minigame02_StepSetUp(void);
void Minigame02_HopIntroCreatureAlt(int32_t player);
void Minigame02_StepCountdown(void);
void Minigame02_StepPause(void);
void Minigame02_StepEndMenu(void);
void Minigame02_ShowResultEffects(void);
/* 1.0 at 60 frames a second, 1.2 at 50. */
float Minigame02_FrameFactor(void);

/* Rules. */
void Minigame02_StepDropTimer(void);
void Minigame02_StepPlay(void);
void Minigame02_CountWindowFrames(void);
void Minigame02_ComputeGeometry(void);
void Minigame02_ChooseTarget(void);
void Minigame02_PlanComputerCuts(void);
void Minigame02_JudgeCut(int32_t player);
void Minigame02_OnAnimEnd(int32_t player);
void Minigame02_ShowResults(void);
void Minigame02_StepCarriers(int32_t player);
/* Frames to line from the start height, cut line and fall speed. */
int32_t Minigame02_FramesToLine(void);
int32_t Minigame02_UpdateCreature(int32_t event, SceneNode* node);
int32_t Minigame02_UpdateCarrier(int32_t event, SceneNode* node);
int32_t Minigame02_UpdateBar(int32_t event, SceneNode* node);
int32_t Minigame02_UpdateLowerHalf(int32_t event, SceneNode* node);
int32_t Minigame02_UpdateRisers(int32_t event, SceneNode* node);
/* The points display and its counting, as the HUD draws them. */
void Minigame02_StepCounting(void);

/* Presentation. */
int32_t Minigame02_CameraCallback(int32_t event, SceneNode* node);
int32_t Minigame02_LightCallbackA(int32_t event, SceneNode* node);
int32_t Minigame02_LightCallbackB(int32_t event, SceneNode* node);
int32_t Minigame02_DrawTargetBand(int32_t event, SceneNode* node);
int32_t Minigame02_DrawPlayerBand(int32_t event, SceneNode* node);
int32_t Minigame02_DrawCutBand(int32_t event, SceneNode* node);
int32_t Minigame02_DrawShadow(int32_t event, SceneNode* node);
int32_t Minigame02_DrawAnimatedQuads(int32_t event, SceneNode* node);
int32_t Minigame02_DrawCutLine(int32_t event, SceneNode* node);
void Minigame02_DrawFrame(void);
/* The frame's drawing inside its begin and end. */
void Minigame02_DrawScene(void);
void Minigame02_DrawHud(void);
void Minigame02_DrawNumber(int32_t player, int32_t mode);
void Minigame02_DrawStreakBadge(int32_t player);
void Minigame02_SpawnSparks(int32_t player);
void Minigame02_StepTuning(void);
void Minigame02_DrawTuning(void);
void Minigame02_ApplyTuning(void);

#ifdef __cplusplus
}
#endif
