/* Mini-game 4, the ball game on a diamond field seen from above: every player's creature guards one
 * side, slides along a track in front of it and swings at the balls. A ball that leaves through a
 * side costs that side's player a point and gives one to the player who last hit it; five points
 * or the end of the minute end the match. The game runs on the library's run pattern (its states,
 * screens and fades) with a frame counted at half the video rate; three physics passes a frame
 * move the players, the balls and their markers. Game threads only. */

#pragma once

#include "game/core/DisplayBuffers.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG04_NAME "fragment51"
#define MG04_GAME 4
#define MG04_LAYOUT 153
#define MG04_ASSET_FLAGS 291
#define MG04_ROM_START 0x275E20u
#define MG04_CONSOLE_BASE 0x86300000u
#define MG04_PLAYERS 4

/* Pool sizes. */
#define MG04_WALLS 4
#define MG04_RIMS 3
#define MG04_BALLS 4
#define MG04_PUFFS 64

/* The field's data tables. */
#define MG04_CORNERS 12
#define MG04_EDGES 8
#define MG04_POSTS 4
#define MG04_SWING_CURVE 43
#define MG04_STRENGTH_ROWS 5
#define MG04_TUNING_ITEMS 4

/* Lengths of the field. */
#define MG04_FIELD_SIZE 180.0f
#define MG04_BALL_RADIUS 21.0f
#define MG04_GOAL_LINE 250.0f
#define MG04_FREE_LINE 350.0f
#define MG04_BAT_HALF 60.0f
#define MG04_PLAYER_DISTANCE 220.0f

/* Ball object flags. */
#define MG04_BALL_FLASH_WHITE 0x1000000u
#define MG04_BALL_FLASH_COLOUR 0x2000000u
#define MG04_BALL_ENTERING 0x10000000u
#define MG04_BALL_AFTER 0x20000000u
#define MG04_BALL_LEAVING 0x40000000u

/* Player object flags. */
#define MG04_PLAYER_SLIDING 0x1000000u
#define MG04_PLAYER_HUMAN 0x10000000u
#define MG04_PLAYER_COMPUTER 0x20000000u
#define MG04_PLAYER_SWINGING 0x40000000u
#define MG04_PLAYER_NEW_TARGET 0x80000000u

#define MG04_NO_HITTER 0xFF

/* Model banks. */
#define MG04_BANK_FIELD 120
#define MG04_BANK_COMPANION 141
#define MG04_BANK_EXTRA 146
#define MG04_BANK_BALL 154
#define MG04_BANK_CREATURE 218
#define MG04_BANK_SECOND 129

/* Image groups: the field, the effects, the puffs' picture and the player labels among them. */
#define MG04_GROUP_FLOOR 147
#define MG04_GROUP_SPRITE 151
#define MG04_GROUP_LABELS 434

/* Sounds. */
#define MG04_SOUND_COUNT_STEP 12032
#define MG04_SOUND_COUNT_END 12033
#define MG04_SONG 35
#define MG04_SOUND_BEEP 52992
#define MG04_SOUND_TIME_UP 52998
#define MG04_SOUND_SWING 28416
#define MG04_SOUND_SLIDE 28417
#define MG04_SOUND_SPAWN 28418
#define MG04_SOUND_HIT_SOFT 28419
#define MG04_SOUND_BOUNCE 28420
#define MG04_SOUND_GOAL_A 28421
#define MG04_SOUND_LAUNCH 28422
#define MG04_SOUND_HIT_SWING 28423
#define MG04_SOUND_HIT_2 28424
#define MG04_SOUND_HIT_3 28425
#define MG04_SOUND_HIT_HARD 28426
#define MG04_SOUND_GOAL_B 28427
#define MG04_SOUND_HIT_EXTRA 28428

/* The ball's extra record (one per ball slot). */
typedef struct Mg04Ball {
    float prev[2];
    float moved[2];
    float push[2];
    /* Added along the heading each pass. */
    float spin;
    /* Credited for a goal; MG04_NO_HITTER none. */
    uint8_t lastHitter;
    /* Becomes the last hitter once the ball is back inside the inner diamond. */
    uint8_t pendingHitter;
} Mg04Ball;

/* The player object's extra record. Side angle, track slope, track and inward directions are
 * game data; the rest is set when the player is created. */
typedef struct Mg04Player {
    uint8_t player;
    /* Degrees. */
    float sideAngle;
    /* The track y = slope x + intercept, x between the minimum and the maximum. */
    float trackSlope;
    float trackIntercept;
    float trackMin;
    float trackMax;
    /* Unit vectors: along the track (the bat), and from the side toward the centre. */
    float trackDir[2];
    float inward[2];
    float prevPos[2];
    /* The computer player's resting x. */
    float wanderTarget;
    float aimWeight;
    float aimOffset;
    int32_t score;
    /* The second figure; null until the player is created. */
    MgObj* companion;
    float prevBatCentre[2];
} Mg04Player;

/* A wall edge: the unit normal (toward the field, computed at set-up) and its corners. */
typedef struct Mg04Edge {
    float normal[2];
    uint8_t a;
    uint8_t b;
    uint8_t pad[2];
} Mg04Edge;

/* A post: a corner point and the direction the post pushes a ball it touches. */
typedef struct Mg04Post {
    uint8_t corner;
    uint8_t pad[3];
    float reference[2];
} Mg04Post;

/* A model choice (0 the player's creature, 1 its second model) and an animation. */
typedef struct Mg04Pose {
    uint8_t model;
    uint8_t animation;
} Mg04Pose;

enum Mg04PoseIndex {
    MG04_POSE_COUNTDOWN_1,
    MG04_POSE_UNUSED,
    /* The starting pose, also the cheering creatures' model and cheer. */
    MG04_POSE_START,
    /* After the second countdown animation, also the cheering creatures' swap. */
    MG04_POSE_COUNTDOWN_2,
    MG04_POSE_WINNER,
    MG04_POSE_OTHERS,
    MG04_POSES
};

/* A ball marker's colours, by last hitter + 1 (entry 0: no hitter). */
typedef struct Mg04Colour {
    uint32_t colour;
    uint32_t kind;
} Mg04Colour;

/* Game data, zero until a table set gives it. */
typedef struct Mg04Data {
    /* Geo lists: the field's scene, the ball marker and the trail puff. */
    uint32_t sceneList;
    uint32_t markerList;
    uint32_t puffList;
    /* By strength: computer reaction, reaction decay and swing chance, big-endian floats. */
    uint8_t strength[MG04_STRENGTH_ROWS][12];
    /* The tuning items' labels and bounds (the time limit and the target share theirs). */
    char labels[MG04_TUNING_ITEMS][12];
    int32_t countMin;
    int32_t countMax;
    float speedCapMin;
    float speedCapMax;
    float spinFactorMin;
    float spinFactorMax;
    /* The field: corners at rest and as placed, wall edges, posts, each wall's three corners. */
    float cornersAtRest[MG04_CORNERS][2];
    float corners[MG04_CORNERS][2];
    Mg04Edge edges[MG04_EDGES];
    int32_t edgeCount;
    Mg04Post posts[MG04_POSTS];
    int32_t postCount;
    uint8_t wallCorners[MG04_WALLS][3];
    float swingCurve[MG04_SWING_CURVE];
    /* Bounce scatter: x scale, x offset, y scale, y offset. */
    float scatter[4];
    float launchSpeed;
    float angleToDegrees;
    float enterFullScale;
    float enterTurn;
    float enterGrowth;
    float pushDecay;
    float turnFactor;
    /* The results phase: slowing factor, push decay, turning factor. */
    float afterSlow;
    float afterPushDecay;
    float afterTurnFactor;
    Mg04Pose poses[MG04_POSES];
    /* Drawing: the floor's and the tinted model's display lists, the marker colours, and the marker
     * scale (of the ball's), the puff scale (of the marker's) and the marker's first scale. */
    uint32_t floorList;
    uint32_t tintedList;
    Mg04Colour colours[5];
    float markerScale;
    float puffScale;
    float markerStartScale;
} Mg04Data;

extern Mg04Data gMg04Data;
/* The four player records: their side angles, slopes and directions are game data. */
extern Mg04Player gMg04Players[MG04_PLAYERS];

typedef struct Mg04State {
    /* The run pattern's state, next state, outcome, draw flags, session and library screens. */
    MgRun run;
    float fieldSize;
    /* Balls that may be in play, 1..3. */
    int32_t ballAllowance;
    /* Frames since the allowance last rose; in the results, frames since they began. */
    int32_t frameCounter;
    int32_t timeLeft;
    float speedCap;
    float spinFactor;
    float computerReaction;
    float reactionDecay;
    float swingChance;
    int32_t target;
    int32_t scoringRule;
    int32_t timeLimit;
    MgCamera camera;
    SceneCamera* sceneCamera;
    /* n + 2 for a computer player, n + 6 for a person. */
    uint8_t markerKinds[MG04_PLAYERS];
    uint8_t strength;
    SceneNode* sceneRoot;
    SceneNode* rimModels[MG04_RIMS];
    SceneNode* ballModel;
    SceneNode* wallModels[MG04_WALLS];
    SceneNode* companionModel;
    SceneNode* markerModel;
    SceneNode* puffModel;
    /* Each player's creature and second model. */
    SceneNode* creatureModels[MG04_PLAYERS][2];
    /* The game's own scene group. */
    SceneNode group;
    MgObjPool walls;
    MgObjPool players;
    MgObjPool companions;
    MgObjPool rims;
    MgObjPool balls;
    MgObjPool ballMarkers;
    MgObjPool puffs;
    MgObjPool cheers;
    MgObj wallSlots[MG04_WALLS];
    MgObj playerSlots[MG04_PLAYERS];
    MgObj companionSlots[MG04_PLAYERS];
    MgObj rimSlots[MG04_RIMS];
    MgObj ballSlots[MG04_BALLS];
    MgObj markerSlots[MG04_BALLS];
    MgObj puffSlots[MG04_PUFFS];
    MgObj cheerSlots[MG04_PLAYERS];
    Mg04Ball ballRecords[MG04_BALLS];
    DisplayCommand* sprite;
} Mg04State;

extern Mg04State gMg04;
/* The game's parts on the run pattern. */
extern const MgRunGame gMg04Game;

/* The callbacks the field's geo lists name (nothing, floor, tinted model, puff, marker) at their
 * console addresses in the overlay, bound by Minigame04_BindCodeAddresses as the program loads the
 * overlay (CodeAddressTables.h). */
#define MG04_CODE_ADDRESSES 5
extern CodeAddressEntry gMg04CodeAddresses[MG04_CODE_ADDRESSES];
void Minigame04_BindCodeAddresses(void);

extern const FragmentRegistryEntry gMinigame04Fragment;

/* ---- Set-up, matches and scoring ----------------------------------------------------------- */

/* The entry: the session is the pointer; returns the outcome. */
uint32_t Minigame04_Main(uint32_t argument, void* session);
/* The game's own part of the entry's set-up: models, pools, field and settings. */
void Mg04_Setup(void);
/* The settings of a strength row (12 bytes). */
void Mg04_ApplySettings(const uint8_t* row);
/* Field, players and objects back for a match. */
void Mg04_Reset(void);
/* Two blank frames, the fade-in, then the frames until the leave state. */
void Mg04_RunLoop(void);
void Mg04_Step(void);
void Mg04_Leave(int32_t outcome);
/* The top score; how many players have it. */
int32_t Mg04_CountLeaders(int32_t* top);
void Mg04_ScoreGoal(MgObj* ball);
/* Three passes of players, balls, contacts, markers and puffs; one of companions and walls. */
void Mg04_UpdatePools(void);
/* The play state's and the results state's steps. */
void Mg04_PlayStep(void);
void Mg04_ResultsStep(void);
/* One frame of the clock: the end of the match and the beeps. */
void Mg04_TickClock(void);
/* The cheering creatures of the opening screen, placed, and their update. */
void Mg04_PlaceCheering(void);
void Mg04_UpdateCheer(void);
/* Frames a second: half the video rate. */
int32_t Mg04_FramesPerSecond(void);

/* ---- Balls and field ----------------------------------------------------------------------- */

void Mg04_SpawnBall(void);
void Mg04_UpdateBall(void);
void Mg04_EnterBall(MgObj* ball);
void Mg04_MoveBall(MgObj* ball);
void Mg04_MoveBallAfter(MgObj* ball);
void Mg04_PlaceWalls(void);
void Mg04_PlaceRims(void);
void Mg04_MoveWall(MgObj* wall);
void Mg04_MoveWalls(void);
void Mg04_ComputeWallNormals(void);
/* E = b - a and its unit left normal, or the given normal when a and b coincide. */
void Mg04_EdgeVector(const float a[2], const float b[2], const float given[2], float edge[2], float normal[2]);
/* 1 when no wall was touched. */
int32_t Mg04_CollideWalls(MgObj* ball);
void Mg04_CollidePosts(MgObj* ball);
void Mg04_Bounce(MgObj* ball, const float normal[2]);
void Mg04_CapSpeed(MgObj* ball);
/* The contact of a ball with an edge from a to b (normal n, pushed out by the radius): the sweep of
 * this pass's path, then the resting contact. 1 with the depth and the edge parameter when it
 * touches. */
int32_t Mg04_BatContact(MgObj* ball, const float a[2], const float b[2], const float normal[2], float* depth,
                        float* u);
/* Within the radius of the end point: the push direction (along the fallback at distance 0) and
 * the depth. */
int32_t Mg04_EndContact(MgObj* ball, const float end[2], const float fallback[2], float direction[2],
                        float* depth);
void Mg04_ApplyContact(MgObj* ball, const float normal[2], float depth);
void Mg04_HitBalls(void);
/* Inside or on the quadrilateral of the four corners. */
int32_t Mg04_InsideDiamond(float x, float y, const float corners[4][2]);
void Mg04_CheckPending(MgObj* ball);
void Mg04_GetBallPosition(const MgObj* ball, float out[2]);
void Mg04_PushOut(MgObj* ball, float depth, const float normal[2], const float reference[2]);
void Mg04_AddScaled(MgObj* ball, const float vector[2], float depth);
void Mg04_HitFlash(MgObj* ball);
void Mg04_UpdateMoved(MgObj* ball);
/* The hit sound of a push of length m. */
void Mg04_PlayHitSound(MgObj* ball, float m, int32_t swinging);
void Mg04_PlayBounceSound(MgObj* ball);
/* The heading, two floats in the ball's first two owner words. */
void Mg04_GetHeading(const MgObj* ball, float out[2]);
void Mg04_SetHeading(MgObj* ball, const float heading[2]);

/* ---- Players -------------------------------------------------------------------------------- */

/* Player n on its side, 220 out from the centre, score 0, with its second figure. */
void Mg04_CreatePlayer(int32_t n);
void Mg04_CreatePlayers(void);
/* The player object's second figure; null when the pool is full. */
MgObj* Mg04_AttachCompanion(MgObj* player);
/* The players' update (in each state) and the companions'. */
void Mg04_UpdatePlayer(void);
void Mg04_FollowOwner(void);
void Mg04_UpdateCompanionMatrix(MgObj* companion);
void Mg04_CountdownPose(MgObj* player);
void Mg04_ResultPose(MgObj* player);
void Mg04_RedrawAim(Mg04Player* player);
/* The computer player's stick and newly pressed buttons. */
void Mg04_ComputerMove(MgObj* player, float* stick, uint16_t* buttons);
void Mg04_Wander(MgObj* player, float* stick);
/* 1 when a ball coming at the player within its reach was chosen: where it crosses the track (the
 * x aimed), its distance from the watched line and its speed. */
int32_t Mg04_PredictBall(MgObj* player, float reach, float target[2], float* distance, float* speed);

/* ---- Drawing and effects ------------------------------------------------------------------- */

void Mg04_Draw(void);
/* The frame's drawing inside its begin and end. */
void Mg04_DrawScene(void);
void Mg04_DrawHud(void);
/* Below 10 one digit at (x + x1, y + y1), else the tens at (x + x2, y + y2) and the ones 13 to the
 * right of them. */
void Mg04_DrawTwoDigits(int32_t value, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/* A marker following a new ball; nothing when the pool is full. */
void Mg04_AttachBallMarker(MgObj* ball);
void Mg04_UpdateBallMarker(void);
/* A trail puff in the colours of entry index of the colour table. */
void Mg04_SpawnPuff(int32_t index, float x, float y, float height, float scale);
void Mg04_UpdatePuff(void);
/* The draw callbacks the field's geo lists name (event 5 draws). */
int32_t Mg04_DrawNothing(int32_t event, SceneNode* node);
int32_t Mg04_DrawFloor(int32_t event, SceneNode* node);
int32_t Mg04_DrawTinted(int32_t event, SceneNode* node);
int32_t Mg04_DrawPuff(int32_t event, SceneNode* node);
int32_t Mg04_DrawMarker(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
