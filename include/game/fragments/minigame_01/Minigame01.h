/* Mini-game 1, the spinning-top battle: four tops in a round arena with a curved floor and a centre
 * piece dash into each other and knock each other over the rim; every fall within a second of a hit
 * is credited to the hitter. A round ends at the time limit, with three players out or when one
 * reaches the knock-out goal; the leaders walk to the centre and the results show them. Time is
 * measured in seconds and the tops are rigid bodies stepped several times a frame. Its own state
 * numbers over the library's screens. Game thread only. */

#pragma once

#include "game/core/MgSession.h"
#include "game/core/SceneAssets.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/fragments/minigame_maths/MgAnim.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG01_NAME "fragment47"
#define MG01_CONSOLE_BASE 0x86000000u
#define MG01_GAME 1
#define MG01_LAYOUT 109
#define MG01_PLAYERS 4
/* The console size of a player record: the host record keeps it, its pointers live in F47P. */
#define MG01_PLAYER_BYTES 6552

/* Game states. */
#define MG01_STATE_OPENING 0
#define MG01_STATE_LEAVING 1
#define MG01_STATE_COUNTDOWN 2
#define MG01_STATE_PLAY 3
#define MG01_STATE_RESULTS 4
#define MG01_STATE_END_MENU 5
#define MG01_STATE_REPLAY 6

/* Game flags. */
#define MG01_FLAG_LEAVE 0x01u
#define MG01_FLAG_QUIT 0x04u
#define MG01_FLAG_OTHER_EXIT 0x08u
#define MG01_FLAG_RESULTS 0x10u
#define MG01_FLAG_DEMO_FADED 0x40u
#define MG01_FLAG_DEMO_ROUND_OVER 0x80u

/* Player states. */
#define MG01_PLAYER_WAITING 0
#define MG01_PLAYER_LAUNCH 1
#define MG01_PLAYER_SPIN_UP 2
#define MG01_PLAYER_IN_PLAY 3
#define MG01_PLAYER_FALLEN 4
#define MG01_PLAYER_ARRIVED 5
#define MG01_PLAYER_WALKING 6
#define MG01_PLAYER_OUT 7
#define MG01_PLAYER_LOSER 8

#define MG01_VICTIMS 8
#define MG01_NO_VICTIM 0xFFu
#define MG01_TRAIL 10
#define MG01_PAIRS 6
#define MG01_IMAGES 5
#define MG01_ANIMATIONS 16
#define MG01_ASSET_IDS 64
#define MG01_RESULT_SEQUENCE 8
#define MG01_MODEL_BANK 115

/* ---- Records ---------------------------------------------------------------------------------- */

typedef struct Mg01Body {
    MgVec3 position;
    MgVec3 velocity;
    /* World frame. */
    MgVec3 angularVelocity;
    /* The orientation's up vector. */
    MgVec3 axis;
    /* Principal moments. */
    MgVec3 inertia;
    MgQuat orientation;
    /* position + axis x (height + radius), and position + axis x tip offset. */
    MgVec3 topPoint;
    MgVec3 tipPoint;
    double radius;
    double height;
    double tipOffset;
    double mass;
    double speedLimit;
    /* Gathered for the next integration. */
    MgVec3 force;
    MgVec3 torque;
} Mg01Body;

/* A cap of a sphere seen from above as a disc. Index 0 of the contact values is for a body's ball,
 * 1 for its top point. */
typedef struct Mg01Bowl {
    double sphereRadius;
    double rimRadius;
    MgVec3 centre;
    double bounce[2];
    double friction[2];
    /* 1: the upper part of the sphere, normal outward; 0: the lower part, normal inward. */
    uint32_t dome;
} Mg01Bowl;

/* normal . p = distance; 64 bytes as the overlay's data holds it. */
typedef struct Mg01Plane {
    MgVec3 normal;
    double distance;
    double bounce[2];
    double friction[2];
} Mg01Plane;

typedef struct Mg01TrailEntry {
    float x;
    float y;
    int32_t depth;
    /* The player's last hitter; -1 none. */
    int32_t colour;
    /* Positive: shown. */
    float visibility;
    float strength;
} Mg01TrailEntry;

typedef struct Mg01Player {
    Mg01Body body;
    /* The console record's scene part: its scene objects, animation player and links are in the
     * player's F47P block. */
    uint8_t sceneData[5832];
    double size;
    /* The state timer. */
    double stun;
    double startAngle;
    double dash;
    double recovery;
    double hitCooldown;
    /* Counts down after a hit; -1 gives no credit. */
    double hitMemory;
    float stick[2];
    float squash;
    uint32_t index;
    int32_t knockOuts;
    int32_t lastHitter;
    int32_t falls;
    int32_t state;
    MgQuat tilt;
    double facing;
    double spin;
    int32_t solid;
    int32_t hits;
    MgVec3 target;
    int8_t screenPosition[2];
    uint32_t hitByDash;
    Mg01TrailEntry trail[MG01_TRAIL];
    int32_t trailIndex;
    uint8_t victims[MG01_VICTIMS];
} Mg01Player;

/* A control routine fills the stick vector, which starts at (0, 0), and answers the dash request. */
typedef int32_t (*Mg01Control)(Mg01Player* player, float* x, float* y);

typedef struct Mg01AiParams {
    /* Targets are chosen only inside this share of the centre's rim radius. */
    float range;
    float dashChance;
    /* The stick's length limit. */
    float strength;
    /* Bit pairs (humans, computers): 31/30 threat, 29/28 flee, 25/24 first target, 23/22 second. */
    uint32_t targetFlags;
} Mg01AiParams;

struct Mg01Game;

/* What of a player holds pointers: its four scene objects, the top's animation player, its control
 * routine (null for a person) and its links. */
typedef struct F47P {
    SceneObject top;
    SceneObject shadow;
    SceneObject aura;
    SceneObject ring;
    MgAnim anim;
    Mg01Control control;
    struct Mg01Game* game;
    const Mg01AiParams* ai;
} F47P;

typedef struct Mg01Game {
    /* First, so that a player's address is also the array's. */
    Mg01Player players[MG01_PLAYERS];
    Mg01Bowl floor;
    Mg01Bowl centre;
    /* The contact values for a top stunned by a dash, and for players out. */
    Mg01Bowl stunnedFloor;
    Mg01Bowl stunnedCentre;
    Mg01Bowl outFloor;
    Mg01Bowl outCentre;
    Mg01Plane outerPlane;
    /* Seconds of play this round. */
    double elapsed;
    double dt;
    int32_t state;
    uint8_t flags;
    uint8_t startPlayer;
    MgCamera camera;
    /* Per ordered pair 4a + b: the plain and the dash hit flash. */
    float hitFlashTimers[2][16];
    MgDemoControl demo;
    int32_t shownSeconds;
} Mg01Game;

typedef struct Mg01IntroTop {
    int32_t player;
    SceneObject object;
    MgAnim anim;
    int32_t soundFlag;
    Mg01Body body;
    MgVec3 target;
    int32_t turn;
} Mg01IntroTop;

/* The rest of the overlay's state. */
typedef struct Mg01Scene {
    MgSession* session;
    MgMarkerSet markers;
    MgTagSet tags;
    MgFxPool flashes;
    MgResultPanel results;
    MgIntroScreen intro;
    SceneAssetTable assets;
    SceneNode* arena;
    SceneNode* models[MG01_PLAYERS];
    Mg01IntroTop introTops[MG01_PLAYERS];
    /* Per pair a < b: the plain and the dash hit flash. */
    SceneObject hitFlashes[2][MG01_PAIRS];
    const ImageRecord* images[MG01_IMAGES];
    /* The clock frame's swell and the clock picture's counters. */
    int32_t clockSwell;
    int32_t clockPicture;
} Mg01Scene;

/* Written by Mg01_InitTuning at every start; the tuning menu edits them. Seconds and game units. */
typedef struct Mg01Tuning {
    int32_t subSteps;
    double timeScale;
    double mass;
    double tagHeight;
    double minImpulse;
    double stickForce;
    double maxImpulse;
    double spinUpTime;
    double spinUpRate;
    double heightFactor;
    double tipFactor;
    double speedLimit;
    double speedLimitHit;
    double gravity;
    double idleSpin;
    double menuOnly;
    double fullSpin;
    double stunnedSpin;
    double startRingOffset;
    double launchSpeed[2];
    double dashTime;
    double fullRecovery;
    double initialRecovery;
    double dashMassFactor;
    double stunnedMassFactor;
    double stunDash;
    double stunHit;
    double playerSize;
    double floorArc;
    double centreArc;
    double centreSize;
    double bouncePlain;
    double bounceOneDash;
    double bounceBothDash;
    double centreFriction;
    double floorFriction;
    double centreBounce;
    double floorBounce;
    double stunnedCentreFriction;
    double stunnedFloorFriction;
    double stunnedFloorBounce;
    double stunnedCentreBounce;
    double frictionMax;
    double clearance;
    double cameraFov;
    double cameraElevation;
    double cameraTargetHeight;
    double cameraDistance;
    double stickTilt;
    double tiltBlend;
    double relaunchWait;
    double landingHeight;
    double launchWait;
    double spinAccel;
    double hitMemory;
    int32_t fallLimit;
    int32_t timeLimit;
    int32_t knockOutGoal;
    int32_t playersInPlay;
    int32_t centreIsDome;
    double planeBounce[2];
    double planeFriction[2];
    double topFriction;
    /* Soft, medium, hard. */
    double impactLevels[3];
    int32_t hitFlashOn;
    /* In a dash, at full recovery, at the turn, at the end of the recovery. */
    double auraSizes[4];
    double hitFlashTime;
    double auraTurn;
} Mg01Tuning;

/* A trail colour: the primitive colour word, then the environment colour. */
typedef struct Mg01TrailColour {
    uint32_t word;
    uint8_t rgba[4];
} Mg01TrailColour;

/* The overlay's data, read from its data segment when the data images are lifted: zeros, or an
 * empty list, until then. */
typedef struct Mg01Data {
    /* Scene assets, ended by an id with bit 15 set. */
    int16_t assetIds[MG01_ASSET_IDS];
    uint32_t arenaGeoList;
    Mg01Plane outerPlane;
    double startAngles[MG01_PLAYERS];
    double floorRimRadius;
    /* The arc constant and the degree factor of the surfaces' arcs. */
    double arcConstant;
    double degreeFactor;
    double centreSizeFactor;
    /* The out set's floor bounce and friction, then the centre's. */
    double outFloorBounce, outFloorFriction, outCentreBounce, outCentreFriction;
    MgVec3 upVector;
    /* Added to every angular velocity change. */
    MgVec3 spinConstant;
    double podiumAngleStep;
    double podiumRadiusFactor;
    int16_t resultsSequence[MG01_RESULT_SEQUENCE];
    /* A new top object's pose. */
    Vec3f newTopPosition;
    Vec3s newTopRotation;
    Vec3f newTopScale;
    /* Up-right, up-left, down-right, down-left. */
    float dpadDiagonals[4][2];
    /* Four sets per computer level; the set of a rank by the count of computers. */
    Mg01AiParams levelParams[4][4];
    uint8_t rankTable[4][4];
    MgVec3 defaultTarget;
    MgVec3 defaultTargetVelocity;
    Mg01TrailColour trailColours[MG01_PLAYERS];
    /* The top left of each player's recovery gauge on the HUD. */
    int16_t gaugePositions[MG01_PLAYERS][2];
    /* The opening screen's floor, camera and gravity tilt (y and z factors). */
    Mg01Plane introPlane;
    SceneCamera introCamera;
    double introGravity[2];
    double cameraDegreeFactor;
    /* Per animation of the top model. */
    MgAnimTexEntry animTable[MG01_ANIMATIONS];
    /* The tuning menu's labels by page and row. */
    const char* tuningLabels[3][19];
    /* The bounds of the stunned mass factor, player size, stick tilt and tilt blend, and of the
     * integer items: hit flash on, sub-steps, knock-out goal, fall limit, time limit, players. */
    double doubleBounds[4][2];
    int32_t intBounds[6][2];
} Mg01Data;

extern Mg01Game gMg01;
extern F47P gF47P[MG01_PLAYERS];
extern Mg01Scene gMg01Scene;
extern Mg01Tuning gMg01Tuning;
extern Mg01Data gMg01Data;

/* The animation sequences of the top model. */
extern const int16_t gMg01IdleA[];
extern const int16_t gMg01IdleB[];
extern const int16_t gMg01Launch[];
extern const int16_t gMg01Arrival[];
extern const int16_t gMg01Landing[];
extern const int16_t gMg01Out[];
extern const int16_t gMg01Leaving[];

/* The callbacks game data names (the arena's camera). Their console addresses and the overlay's
 * ROM offset are data; bound by Minigame01_BindCodeAddresses. */
#define MG01_CODE_ADDRESSES 1
extern uint32_t gMg01RomStart;
extern uint32_t gMg01CallbackAddresses[MG01_CODE_ADDRESSES];
extern CodeAddressEntry gMg01CodeAddresses[MG01_CODE_ADDRESSES];
void Minigame01_BindCodeAddresses(void);

extern const FragmentRegistryEntry gMinigame01Fragment;

/* ---- Entry, states and loop ------------------------------------------------------------------- */

/* The session is the pointer; returns the outcome. */
uint32_t Minigame01_Main(uint32_t argument, void* session);
/* The outcome of the flags as the game left them. */
int32_t Minigame01_Outcome(const MgSession* session, uint8_t flags);
void Minigame01_RunLoop(void);
/* One frame's update and the leave logic: 0 playing, 1 fading out, 2 done. */
int32_t Mg01_Step(int32_t leave);
void Mg01_Update(Mg01Game* game);
void Mg01_InitGame(Mg01Game* game, MgSession* session);
void Mg01_InitObjects(Mg01Game* game);
void Mg01_InitTuning(void);
void Mg01_AddTuningItems(void);
void Mg01_LoadImages(void);
void Mg01_LoadPlayerModels(SceneNode** models, MgSession* session);
void Mg01_StartRound(Mg01Game* game);
void Mg01_SetGameState(Mg01Game* game, int32_t state);
void Mg01_UpdateOpening(Mg01Game* game);
void Mg01_UpdateCountdown(Mg01Game* game);
void Mg01_UpdatePlay(Mg01Game* game);
void Mg01_UpdateEndMenu(Mg01Game* game);
/* The frame's length in seconds: retraces / frames a second x the time scale. */
double Mg01_FrameTime(void);

/* ---- Port guards: a bad address or offset ends the program with one line ---------------------- */

/* The F47P block of the player whose record holds the address. */
F47P* Port_F47P(const void* address);
/* The host field of a scene object for an offset of the console's model-node layout. */
void* Port_F47NodeField(SceneObject* node, uint32_t offset);

/* ---- Bodies and surfaces ---------------------------------------------------------------------- */

void Mg01_SetSize(Mg01Body* body, double r);
void Mg01_SetMass(Mg01Body* body, double m);
void Mg01_ResetBody(Mg01Body* body);
void Mg01_RefreshBody(Mg01Body* body);
void Mg01_ApplyStickForce(Mg01Body* body, double x, double y, double sdt);
void Mg01_IntegrateBody(Mg01Body* body, const MgVec3* acceleration, double sdt);
/* n points from b toward a; the impulse, between the tuning bounds. */
double Mg01_ContactImpulse(Mg01Body* a, Mg01Body* b, const MgVec3* n, const MgVec3* point, double sdt, double bounce,
                           double friction);
/* 0 without contact; otherwise the impulse, the touching balls moved apart. */
double Mg01_CollideBodies(Mg01Body* a, Mg01Body* b, MgVec3* point, double sdt, double bounce);
/* The same moving only the flagged sides. */
double Mg01_CollideBodiesSome(Mg01Body* a, Mg01Body* b, MgVec3* point, int32_t moveA, int32_t moveB, double sdt,
                              double bounce);
void Mg01_InitSurfaces(Mg01Game* game);
/* The surface height at (x, z); the rim height outside the rim. */
double Mg01_BowlHeight(const Mg01Bowl* bowl, double x, double z);
int32_t Mg01_InsideBowl(const Mg01Bowl* bowl, const MgVec3* p);
/* The ball against the bowl, none inside the exclusion radius; 1 on contact. */
int32_t Mg01_SurfaceContact(Mg01Body* body, const Mg01Bowl* bowl, double exclusion, double sdt);
int32_t Mg01_PlaneContact(Mg01Body* body, const Mg01Plane* plane, double sdt);
double Mg01_HeightAboveSurface(const Mg01Game* game, const Mg01Body* body);
/* The turn from the up vector to the surface under the body (identity outside both surfaces). */
void Mg01_SurfaceOrientation(const Mg01Game* game, const MgVec3* position, MgQuat* out);
void Mg01_SurfaceNormal(const Mg01Game* game, const MgVec3* position, MgVec3* out);

/* ---- Players, knock-outs and round end -------------------------------------------------------- */

void Mg01_CreatePlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size);
void Mg01_InitPlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size);
void Mg01_ResetPlayer(Mg01Player* player, int32_t index, Mg01Control control, Mg01Game* game, double size);
void Mg01_SetPlayerState(Mg01Player* player, int32_t state);
void Mg01_UpdatePlayer(Mg01Player* player);
/* One physics sub-step of the players; reactions on in game states 2 and 3. */
void Mg01_StepPlayers(Mg01Game* game, int32_t reactions, double sdt);
int32_t Mg01_StartDash(Mg01Player* player);
void Mg01_StartLaunch(Mg01Player* player);
void Mg01_StartFall(Mg01Player* player);
void Mg01_PlaceOnStartRing(Mg01Player* player);
int32_t Mg01_HasClearance(const Mg01Player* player, double clearance);
void Mg01_OnCollision(Mg01Player* a, Mg01Player* b, const int8_t position[2], double impulse);
void Mg01_CheckRoundEnd(Mg01Game* game);
void Mg01_UpdateResults(Mg01Game* game);

/* ---- Computer players ------------------------------------------------------------------------- */

void Mg01_AssignAiParams(Mg01Game* game);
double Mg01_ApproachDistance(const Mg01Player* self, const Mg01Player* other, double t);
int32_t Mg01_FindThreat(const Mg01Player* self, int32_t humans, int32_t computers, double t);
Mg01Player* Mg01_FindNearest(const Mg01Player* self, int32_t humans, int32_t computers, double t);
void Mg01_SteerToward(const Mg01Body* body, const MgVec3* point, const MgVec3* velocity, float* x, float* y,
                      double strength);
int32_t Mg01_AiControl(Mg01Player* player, float* x, float* y);
int32_t Mg01_WalkControl(Mg01Player* player, float* x, float* y);
int32_t Mg01_IsControllable(const Mg01Player* player);

/* ---- Presentation ----------------------------------------------------------------------------- */

void Mg01_Draw(Mg01Game* game);
int32_t Mg01_CameraCallback(int32_t event, SceneNode* node);
void Mg01_SetupPlayerModels(Mg01Player* player);
int32_t Mg01_PlayerCallback(int32_t event, SceneNode* node);
int32_t Mg01_ShadowCallback(int32_t event, SceneNode* node);
int32_t Mg01_IntroTopCallback(int32_t event, SceneNode* node);
void Mg01_SetAura(Mg01Player* player);
void Mg01_HitEffect(Mg01Game* game, int32_t a, int32_t b, const MgVec3* point, int32_t dash);
void Mg01_UpdateHitEffects(Mg01Game* game, double dt);
/* This frame's trail entries of the four players. */
void Mg01_UpdateTrails(Mg01Game* game);
void Mg01_DrawTrail(const Mg01Player* player);
void Mg01_DrawScoreIcons(const Mg01Player* player);
void Mg01_DrawClock(int32_t seconds, int32_t paused);
void Mg01_PlaySpinSound(Mg01Player* player);
/* A point projected to the sound position bytes. */
void Mg01_SoundPosition(const Mg01Game* game, const MgVec3* point, int8_t out[2]);
void Mg01_ResetIntroTops(void);
void Mg01_IntroTopsLeave(void);
void Mg01_AnimateIntroTops(Mg01Game* game);
void Mg01_StepIntroTops(double sdt);
void Mg01_IntroTopSounds(Mg01Game* game);

#ifdef __cplusplus
}
#endif
