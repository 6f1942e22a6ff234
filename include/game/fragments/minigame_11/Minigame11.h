/* Mini-game 11, the quick-draw catch game: the four players' creatures ride a turning ring round a
 * thrower in the middle. Five times the thrower throws an item to the centre after a random wait,
 * sometimes after one to three fake throws; A jumps to the centre (too early and the player
 * bounces back), B hops. Food scores 1000 or 500, a bundle 100 a piece to whoever takes it, and a
 * bomb blows the players in the centre off the ring. After the fifth throw the totals are counted
 * up and the highest wins. Its own phase numbers over the library's screens; the state block is
 * the overlay's, copied from its data image at every game start. Game thread only. */

#pragma once

#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CATCH_NAME "fragment61"
#define CATCH_CONSOLE_BASE 0x86D00000u
#define CATCH_GAME 11
#define CATCH_LAYOUT 105
#define CATCH_PLAYERS 4
#define CATCH_THROWS 5
#define CATCH_ROW_ENTRIES 5
#define CATCH_MAX_FEINTS 3
#define CATCH_BUNDLES 3
#define CATCH_BUNDLE_PIECES 10
#define CATCH_ITEMS 3
#define CATCH_PIECES 39
#define CATCH_BLASTS 10
#define CATCH_SMOKE 33
#define CATCH_DRIFTS 99
#define CATCH_TAG_HEIGHTS 32

/* CatchPhase. */
#define CATCH_PHASE_FADE_IN 0
#define CATCH_PHASE_INTRO 1
#define CATCH_PHASE_TO_GAME 2
#define CATCH_PHASE_COUNTDOWN 3
#define CATCH_PHASE_THROW_PREP 4
#define CATCH_PHASE_PRESENT 5
#define CATCH_PHASE_THROW 6
#define CATCH_PHASE_THROW_END 7
#define CATCH_PHASE_TALLY 8
#define CATCH_PHASE_RESULTS_START 9
#define CATCH_PHASE_RESULTS 10
#define CATCH_PHASE_END_MENU 11
#define CATCH_PHASE_FADE_OUT 12
#define CATCH_PHASE_EXIT 13

/* Item classes: food (subtype 0 scores 1000, 1 scores 500), a bundle of ten pieces, a bomb. */
#define CATCH_CLASS_FOOD 0
#define CATCH_CLASS_BUNDLE 1
#define CATCH_CLASS_BOMB 2
#define CATCH_FOOD_POINTS 1000
#define CATCH_SMALL_FOOD_POINTS 500
#define CATCH_PIECE_POINTS 100
/* Caught-row icon codes: the food subtypes, then a bundle. */
#define CATCH_ICON_BUNDLE 2

/* Thrower states. */
#define CATCH_THROWER_IDLE 0
#define CATCH_THROWER_THROW 1
#define CATCH_THROWER_PRESENT 2
#define CATCH_THROWER_FEINT 3
#define CATCH_THROWER_WITHDRAW 5

/* Motion states (states 1, 3, 4, 5, 9 and 15 are entered by no rule). */
#define CATCH_STATE_WAIT 0
#define CATCH_STATE_RIDE 2
#define CATCH_STATE_JUMP 6
#define CATCH_STATE_RETURN 7
#define CATCH_STATE_RETURNING 8
#define CATCH_STATE_INTO_CENTRE 10
#define CATCH_STATE_DIVE 11
#define CATCH_STATE_HOP 12
#define CATCH_STATE_EAT 13
#define CATCH_STATE_BOUNCE 14
#define CATCH_STATE_BLOWN 16
#define CATCH_STATE_DOWN 17
#define CATCH_STATE_GET_UP 18
#define CATCH_STATE_LOSE 19
#define CATCH_STATE_LOST 20
#define CATCH_STATE_POSE 21
#define CATCH_STATE_TO_POSE 22
#define CATCH_STATE_POSED 23

/* The ring's turn per step (radians): riding, the fifth throw, after the count-up, the results. */
#define CATCH_RING_SPEED (-0.016f)
#define CATCH_RING_SPEED_LAST (-0.0191111f)
#define CATCH_RING_SPEED_TALLY (-0.024f)
#define CATCH_RING_SPEED_RESULTS (-0.072f)
#define CATCH_RING_RADIUS 130.0f
#define CATCH_CENTRE_RADIUS 45.0f

/* Sounds. */
#define CATCH_SOUND_COUNT 12032
#define CATCH_SOUND_PRESS 44802
#define CATCH_SOUND_BOUNCE 44804
#define CATCH_SOUND_BOUNCE_CENTRE 44803
#define CATCH_SOUND_CATCH 44805
#define CATCH_SOUND_BOMB 44806
#define CATCH_SOUND_BOMB_HIT 44811
#define CATCH_SOUND_LANDED 44807
#define CATCH_SOUND_EATING 51727
#define CATCH_SOUND_TALLY 32786
#define CATCH_SOUND_TOTAL 36627
#define CATCH_SONG_PLAY 53
#define CATCH_SOUND_THROW 44801
#define CATCH_SOUND_PRESENT 44808
#define CATCH_SOUND_PRESENTED 44800
#define CATCH_SONG_THROW 54
#define CATCH_SONG_LAST_THROW 101

/* Picture groups: the panels, the totals' digits, the points label, the reaction plate and its
 * digits, the caught icons and their count's digits, the throw signs, the shadow. */
#define CATCH_GROUP_PANELS 434
#define CATCH_GROUP_TOTAL_DIGITS 429
#define CATCH_GROUP_POINTS 430
#define CATCH_GROUP_PLATE 393
#define CATCH_GROUP_PLATE_DIGITS 394
#define CATCH_GROUP_ICONS 389
#define CATCH_GROUP_COUNT_DIGITS 390
#define CATCH_GROUP_SIGNS 392
#define CATCH_GROUP_SHADOW 307

/* A computer player's presses for one throw (10 words): A at a0..a3, B at b0..b3, A copying another
 * player's hop at copycat, A held from reaction on. -1: none. */
typedef struct CatchPlan {
    int32_t a[4];
    int32_t b[4];
    int32_t copycat;
    int32_t reaction;
} CatchPlan;

/* The game's words 12 to 312, in their order (word w at byte 4 (w - 12)); angles in radians,
 * facings in 16-bit units. */
typedef struct CatchVars {
    int32_t throwIndex;
    int32_t classBeforeLast;
    int32_t lastClass;
    int32_t itemClass;
    int32_t itemSubtype;
    float position[CATCH_PLAYERS][2];
    int32_t state[CATCH_PLAYERS];
    int32_t throwerState;
    float radius[CATCH_PLAYERS];
    float angle[CATCH_PLAYERS];
    int32_t level;
    int32_t allHuman;
    int32_t feints;
    int32_t reserved41[4];
    int32_t feintFrames[CATCH_MAX_FEINTS];
    int32_t reserved48;
    int32_t signAlpha;
    float previousPosition[CATCH_PLAYERS][2];
    int32_t previousState[CATCH_PLAYERS];
    int32_t nextState[CATCH_PLAYERS];
    float bounceStep[CATCH_PLAYERS];
    int16_t facing[CATCH_PLAYERS];
    int16_t facingTarget[CATCH_PLAYERS];
    float ringAngle;
    float offset[CATCH_PLAYERS];
    /* The eased moves of states 8 and 22 (and their set-up in 7 and 21). */
    float moveStartRadius[CATCH_PLAYERS];
    float moveTargetRadius[CATCH_PLAYERS];
    int32_t moveSteps[CATCH_PLAYERS];
    int32_t moveStep[CATCH_PLAYERS];
    float moveStartAngle[CATCH_PLAYERS];
    float moveTargetAngle[CATCH_PLAYERS];
    float moveLastRadius[CATCH_PLAYERS];
    int32_t score[CATCH_PLAYERS];
    int32_t shownTotal[CATCH_PLAYERS];
    int32_t totalsShown;
    int32_t countDone;
    int32_t catchMark[CATCH_PLAYERS];
    int32_t rowCount[CATCH_PLAYERS];
    int32_t rowIcons[CATCH_PLAYERS][CATCH_ROW_ENTRIES];
    int32_t pendingPieces[CATCH_PLAYERS];
    int32_t rowPieces[CATCH_PLAYERS][CATCH_ROW_ENTRIES];
    int32_t winner[CATCH_PLAYERS];
    int32_t clock;
    int32_t throwFrame;
    CatchPlan plans[CATCH_PLAYERS];
    int32_t reserved215;
    uint8_t blendColours[2][4];
    int32_t blendFrame;
    int32_t itemInFlight;
    int32_t reserved220;
    int32_t bombCount;
    int32_t bundlePieces[CATCH_BUNDLES];
    int32_t resolved;
    /* 0 until an item of a resolved throw ended, then counting. */
    int32_t postThrowCount;
    int32_t resultsUpdating;
    int32_t keepMoving;
    int32_t sparkToggle[CATCH_PLAYERS];
    int32_t jumpFrame[CATCH_PLAYERS];
    int32_t hopFrame[CATCH_PLAYERS];
    int32_t reactionTime[CATCH_PLAYERS];
    int32_t reactionValue[CATCH_PLAYERS];
    MgCamera camera;
    int32_t cameraDisabled;
    Vec3f head[CATCH_PLAYERS];
    Vec3f headScreen[CATCH_PLAYERS];
    int32_t eatSoundCount;
    int8_t soundPosition[CATCH_PLAYERS][2];
    int32_t catchSoundPlayed[CATCH_PLAYERS];
} CatchVars;

/* The frame's record and the scene the game builds at set-up. */
/* A flying piece's velocity (x, height, depth) a step. */
typedef struct CatchPiece {
    Vec3f velocity;
} CatchPiece;

typedef struct CatchWork {
    int32_t phase;
    int32_t nextPhase;
    SceneNode* scene;
    MgSession* session;
    int32_t outcome;
    MgDemoControl demo;
    /* Set when B leaves from the opening screen; set in the after-game menu, cleared on the opening
     * screen. */
    int32_t introVisible;
    int32_t endMenuVisible;
    /* Loop turns since the entry. */
    int32_t frame;
    /* The steps counted before the first throw, and those of the count-up and after it. */
    int32_t prepStep;
    int32_t tallyStep;
    int32_t tallySpeed;
    int32_t afterCount;
    int32_t paused;

    MgIntroScreen intro;
    MgResultPanel panel;
    MgMarkerSet markers;
    MgTagSet tags;
    /* The background picture. */
    void* backdrop;

    SceneObject players[CATCH_PLAYERS];
    SceneObject figures[CATCH_PLAYERS];
    SceneObject thrower;
    SceneNode* playerModels[CATCH_PLAYERS];
    SceneNode* throwerModel;
    /* Food subtypes 0 and 1, the bundle, the bomb; a bundle's piece; the blast, its sparks, smoke;
     * the shadow, the ground marker and the throw sign of the geo lists. */
    SceneNode* itemModels[4];
    SceneNode* pieceModel;
    SceneNode* blastModel;
    SceneNode* sparkModel;
    SceneNode* smokeModel;
    SceneNode* shadowModel;
    SceneNode* markerModel;
    SceneNode* signModel;
    DisplayCommand* signSprite;
    DisplayCommand* shadowSprite;
    /* The camera node once its callback has run. */
    SceneCamera* cameraNode;
    /* The effect clock each node callback last acted on (-1: none yet), and the thrower state its
     * animation was started for. */
    int32_t playerTicks[CATCH_PLAYERS];
    int32_t throwerTick;
    int32_t throwerShown;
    /* The thrower's sound frames played since its state began (bit 0: frame 0, bit 1: frame 5). */
    uint32_t throwerCues;

    MgObjPool itemPool;
    MgObj itemSlots[CATCH_ITEMS];
    MgObjPool piecePool;
    MgObj pieceSlots[CATCH_PIECES];
    CatchPiece pieces[CATCH_PIECES];
    MgObjPool blastPool;
    MgObj blastSlots[CATCH_BLASTS];
    SceneNode smokeGroup;
    MgObjPool smokePool;
    MgObj smokeSlots[CATCH_SMOKE];
    MgObjPool markerPool;
    MgObj markerSlots[CATCH_PLAYERS];
    MgObjPool shadowPool;
    MgObj shadowSlot;
    MgObjPool signPool;
    MgObj signSlot;
    MgFxPool drifts;
} CatchWork;

extern CatchWork gCatchWork;
extern CatchVars gCatchVars;

/* The item code of an item object (its word0). */
int32_t CatchItem_Code(int32_t itemClass, int32_t subtype, int32_t position, int32_t animation);

/* ---- Game data: the overlay's data image by overlay offset, filled from the cartridge image when
 * the data images are lifted (zeros until then) ------------------------------------------------ */

#define CATCH_DATA_CAMERA 0xD168u
#define CATCH_DATA_SPARK_SCALE 0xD178u
#define CATCH_DATA_SPARK_RADIUS 0xD17Cu
#define CATCH_DATA_RADIAL_SPEED 0xD1F4u
#define CATCH_DATA_RADIAL_FACTOR 0xD1F8u
#define CATCH_DATA_BASE_ANGLES 0xD1FCu
#define CATCH_DATA_VARS 0xD384u
#define CATCH_DATA_PLAYER_BITS 0xD838u
#define CATCH_DATA_TV_RATE 0xE0A0u

/* The camera's distance, angle (radians), height and field of view. */
extern float gCatchCameraData[4];
extern float gCatchSparkScale;
extern float gCatchSparkRadiusFactor;
/* The players' radial speed in units a step, and a multiplier of it that the rules do not read. */
extern float gCatchRadialSpeed;
extern float gCatchRadialFactor;
/* The players' places on the ring (radians). */
extern float gCatchBaseAngles[CATCH_PLAYERS];
/* The start values of words 12 to 312. */
extern CatchVars gCatchVarsImage;
/* Each player's bit in the masks of the players in the centre. */
extern uint32_t gCatchPlayerBits[CATCH_PLAYERS];
/* Written at set-up: 1 at 60 frames a second, else 0. */
extern int32_t gCatchTvRate;

/* Read from the overlay's data image where the game's table set places them (zeros until then):
 * the geo lists (console addresses) of the scene, the thrower's shadow, the ground marker and the
 * throw sign; the tag's height by the eating or bouncing animation's frame; per player the place of
 * its total and its two colours (RGBA: primary, environment) and the places of its caught row; the
 * reaction plate's two colours. */
#define CATCH_GEO_SCENE 0
#define CATCH_GEO_SHADOW 1
#define CATCH_GEO_MARKER 2
#define CATCH_GEO_SIGN 3
#define CATCH_GEO_LISTS 4
extern uint32_t gCatchGeoLists[CATCH_GEO_LISTS];
extern float gCatchTagHeights[CATCH_TAG_HEIGHTS];
extern int16_t gCatchTotalPlaces[CATCH_PLAYERS][2];
extern uint8_t gCatchTotalColours[CATCH_PLAYERS][2][4];
extern int16_t gCatchRowPlaces[CATCH_PLAYERS][CATCH_ROW_ENTRIES][2];
extern uint8_t gCatchPlateColours[2][4];

typedef struct CatchDataEntry {
    uint32_t offset;
    uint32_t bytes;
    void* host;
} CatchDataEntry;
#define CATCH_DATA_ENTRIES 9
extern const CatchDataEntry gCatchDataImage[CATCH_DATA_ENTRIES];
/* The host storage of [offset, offset + bytes) of the overlay's data image; null when no
 * registered entry holds it all. */
void* CatchData_At(uint32_t offset, uint32_t bytes);

/* The node callbacks the game hands its scene objects and those its geo lists name, by code address,
 * bound with the overlay's ROM offset by Minigame11_BindCodeAddresses. */
#define CATCH_CODE_ADDRESSES 10
extern uint32_t gCatchRomStart;
extern uint32_t gCatchCallbackAddresses[CATCH_CODE_ADDRESSES];
extern CodeAddressEntry gCatchCodeAddresses[CATCH_CODE_ADDRESSES];
void Minigame11_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set). */
extern const FragmentRegistryEntry gMinigame11Fragment;

/* ---- Flow --------------------------------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the MgOutcome. Without its data the game
 * cannot run: it says so on standard error and leaves at once. */
uint32_t Minigame11_Main(uint32_t argument, void* session);
void CatchGame_Setup(void);
void CatchGame_Reset(void);
/* One loop turn's update and draw. */
void CatchGame_Update(void);
void CatchGame_Draw(void);
/* The draw between the frame's begin and end. */
void CatchGame_DrawFrame(void);
void CatchGame_IntroStep(void);
void CatchGame_ToPlayStep(void);
void CatchGame_ThrowPrepStep(void);
void CatchGame_PresentStep(void);
void CatchGame_ThrowStep(void);
void CatchGame_TallyStep(void);
void CatchGame_ResultsStep(void);
void CatchGame_FadeOutStep(void);
/* Leaves through a white fade-out with the outcome. */
void CatchGame_Exit(int32_t outcome);
/* The throw's end step and the frame loop again, for no caller. */
void CatchGame_ThrowEndStep(void);
void CatchGame_RunLoop(void);

/* ---- Throws --------------------------------------------------------------------------------------- */

void CatchRound_SetupThrow(void);
/* Null when the item pool is full. */
MgObj* CatchItem_Spawn(int32_t position, int32_t itemClass, int32_t subtype, int32_t animation);
/* The items' pool update. */
void CatchItem_Update(void);
/* Whether the landing place at radius 180 and the angle lies within 30 units of that of a player
 * off the ring (states 0, 16, 17, 18). */
int32_t CatchGame_IsLandingBlocked(float angle);
/* An item's model, scale and animations by its code (at its spawn and after a presentation). */
void CatchItem_Show(MgObj* item);

/* ---- Players ------------------------------------------------------------------------------------- */

void CatchPlayer_UpdateAll(void);
void CatchPlayer_TurnFacing(int32_t player, int32_t mode);
void CatchCpu_Press(int32_t player);
void CatchCpu_PlanThrow(CatchPlan* plan);
void CatchCpu_ReactToHops(int32_t clock);

/* ---- Scene ---------------------------------------------------------------------------------------- */

/* The play figures' and the thrower's node callbacks: place, face and animate each by its state,
 * with the thrower's sounds and throw sign. */
int32_t CatchPlayer_NodeUpdate(int32_t event, SceneNode* node);
int32_t CatchThrower_NodeUpdate(int32_t event, SceneNode* node);
/* The scene's camera, its two lights aimed from it, and the rows of caught items of players 0 and
 * 1 drawn from the scene. */
int32_t CatchCam_Update(int32_t event, SceneNode* node);
int32_t CatchBillboard_FaceCameraA(int32_t event, SceneNode* node);
int32_t CatchBillboard_FaceCameraB(int32_t event, SceneNode* node);
int32_t CatchHud_DrawCaughtRows(int32_t event, SceneNode* node);
void CatchThrowerShadow_Spawn(void);
void CatchThrowerShadow_Update(void);
int32_t CatchShadow_Draw(int32_t event, SceneNode* node);
int32_t CatchShadow_DrawAlpha(int32_t event, SceneNode* node);
/* A ground marker under each player, and its node callback (smoke behind a blown player). */
void CatchMarker_Spawn(int32_t player);
int32_t CatchMarker_NodeUpdate(int32_t event, SceneNode* node);
void CatchGame_NopCallback(void);
/* The throw's sign: it swells and fades. */
void CatchSign_Spawn(void);
void CatchSign_Update(void);
int32_t CatchSign_Draw(int32_t event, SceneNode* node);
/* Flying pieces of a catch (type 0 food, 1 a bundle's piece), the bomb's blast (kind 0) and its
 * sparks (kind 1), and smoke puffs; a full pool skips the object. */
void CatchPiece_Spawn(int32_t type, int32_t subtype, uint32_t playerBits, int32_t catchers, float x, float y,
                      float z);
void CatchPiece_Update(void);
void CatchBlast_Spawn(int32_t kind);
void CatchBlast_Update(void);
MgObj* CatchSmoke_Spawn(float x, float y, float z);
void CatchSmoke_Update(void);

/* ---- HUD ------------------------------------------------------------------------------------------ */

/* The players' panels, totals and the rows of players 2 and 3; the reaction plates. */
void CatchHud_Draw(void);
void CatchHud_DrawReactionTimes(void);
/* One player's row of caught items. */
void CatchHud_DrawRow(int32_t player);

#ifdef __cplusplus
}

static_assert(sizeof(CatchPlan) == 40);
static_assert(sizeof(MgCamera) == 128);
static_assert(sizeof(CatchVars) == 301 * 4);
static_assert(offsetof(CatchVars, position) == 4 * (17 - 12));
static_assert(offsetof(CatchVars, level) == 4 * (38 - 12));
static_assert(offsetof(CatchVars, feintFrames) == 4 * (45 - 12));
static_assert(offsetof(CatchVars, facing) == 4 * (70 - 12));
static_assert(offsetof(CatchVars, ringAngle) == 4 * (74 - 12));
static_assert(offsetof(CatchVars, moveLastRadius) == 4 * (103 - 12));
static_assert(offsetof(CatchVars, score) == 4 * (107 - 12));
static_assert(offsetof(CatchVars, rowPieces) == 4 * (149 - 12));
static_assert(offsetof(CatchVars, clock) == 4 * (173 - 12));
static_assert(offsetof(CatchVars, plans) == 4 * (175 - 12));
static_assert(offsetof(CatchVars, blendColours) == 4 * (216 - 12));
static_assert(offsetof(CatchVars, bombCount) == 4 * (221 - 12));
static_assert(offsetof(CatchVars, keepMoving) == 4 * (228 - 12));
static_assert(offsetof(CatchVars, reactionValue) == 4 * (245 - 12));
static_assert(offsetof(CatchVars, camera) == 4 * (249 - 12));
static_assert(offsetof(CatchVars, head) == 4 * (282 - 12));
static_assert(offsetof(CatchVars, eatSoundCount) == 4 * (306 - 12));
static_assert(offsetof(CatchVars, catchSoundPlayed) == 4 * (309 - 12));
#endif
