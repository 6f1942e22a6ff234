/* Mini-game 3, the egg game: eggs drop in near the corners of a square arena turned 45 degrees and
 * roll and bounce over its floor; each side is one player's goal, and each player's creature stands
 * on one of five spots in front of its side and kicks. An egg that crosses a side scores its value
 * (1, 2, 3 or 5) for that side's owner; when the time is up the highest scores win. The game runs
 * in the library's run pattern (MgRun); its record is the overlay's, set up anew at each entry.
 * Game thread only. */

#pragma once

#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgOrbit.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG03_NAME "fragment50"
#define MG03_CONSOLE_BASE 0x86200000u
#define MG03_GAME 3
#define MG03_LAYOUT 154
#define MG03_PLAYERS 4
#define MG03_SPOTS 5
#define MG03_MESHES 4
#define MG03_EGGS 128
#define MG03_SHADOWS 1024
#define MG03_ARENA_PARTS 3
#define MG03_FIGURES 8
#define MG03_MARKERS 4
#define MG03_MENU_ITEMS 18
#define MG03_LEVELS 4
#define MG03_KICK_REACH_ENTRIES 64

/* Model banks: the arena, the eggs and the opening figures' pedestal. */
#define MG03_BANK_ARENA 155
#define MG03_BANK_EGGS 153
#define MG03_BANK_PEDESTAL 183

/* Image groups: the egg shadow, the arena's pictures and the player tags. */
#define MG03_GROUP_SHADOW 307
#define MG03_GROUP_ARENA 260
#define MG03_GROUP_TAGS 434

/* Sounds. */
#define MG03_SOUND_TICK 12032
#define MG03_SOUND_START 12033
#define MG03_SONG 47
#define MG03_SOUND_KICK 48896
#define MG03_SOUND_KICK_HIT 48897
#define MG03_SOUND_GOAL 48898
#define MG03_SOUND_BOUNCE 48899
#define MG03_SOUND_CHEER 48901
#define MG03_SOUND_BEEP 52992
#define MG03_SOUND_LAST_BEEP 52998
#define MG03_TEMPO_RAMP 11
#define MG03_MUSIC_FADE 40

/* Mg03Player flags. */
#define MG03_PLAYER_AT_SPOT 0x01000000u
#define MG03_PLAYER_HUMAN 0x10000000u
#define MG03_PLAYER_COMPUTER 0x20000000u
#define MG03_PLAYER_WINNER 0x40000000u
#define MG03_PLAYER_GATHERED 0x80000000u

/* An egg's MgObj flags: it has scored. */
#define MG03_EGG_SCORED 0x10000000u

/* A creature's MgObj flags: this kick has hit an egg; kicking; hopped during this kick; appearing. */
#define MG03_CREATURE_HIT 0x01000000u
#define MG03_CREATURE_KICKING 0x20000000u
#define MG03_CREATURE_HOPPED 0x40000000u
#define MG03_CREATURE_APPEARING 0x80000000u

/* Creature animations, by number in the model's list. */
#define MG03_ANIM_APPEAR 0
#define MG03_ANIM_IDLE 1
#define MG03_ANIM_KICK 2
#define MG03_ANIM_CHEER 3
#define MG03_ANIM_SULK 4
#define MG03_ANIM_LEAVE 5
#define MG03_ANIM_ARRIVE 6

/* Input codes: the d-pad's held direction (none: 0x8000) and the kick. */
#define MG03_INPUT_LEFT 0x0200u
#define MG03_INPUT_RIGHT 0x0100u
#define MG03_INPUT_UP 0x0800u
#define MG03_INPUT_DOWN 0x0400u
#define MG03_INPUT_NONE 0x8000u
#define MG03_INPUT_KICK 0x4000u

/* The control scheme under which creatures move and kick. */
#define MG03_OPERATION_PLAY 2
/* The control scheme that keeps the egg limit at one. */
#define MG03_OPERATION_ONE_EGG 3

/* Species with models of their own: bank 142 (parts 0 play, 1 results) and bank 223. */
#define MG03_SPECIES_A 162
#define MG03_SPECIES_B 203
#define MG03_BANK_SPECIES_A 142
#define MG03_BANK_SPECIES_B 223

/* Tuning values: value, minimum, maximum. */
typedef struct Mg03TuneF {
    float value, min, max;
} Mg03TuneF;
typedef struct Mg03TuneI {
    int32_t value, min, max;
} Mg03TuneI;
typedef struct Mg03TuneU8 {
    uint8_t value, min, max;
} Mg03TuneU8;

/* The game's orbit camera: the library's, with its move's angles in degrees. */
typedef MgOrbit Mg03Orbit;

/* One player (24 bytes). */
typedef struct Mg03Player {
    uint32_t flags;
    int32_t score;
    int32_t cpuCounter;
    /* 0..3, 3 the strongest. */
    int32_t skill;
    /* The stored input code: a spot's selection mask, without the kick. */
    int16_t input;
    uint8_t reserved18;
    /* 0 wait, 1 choose, 2 aim. */
    uint8_t cpuState;
    uint16_t reserved20;
    /* The side the player scores on. */
    uint8_t goal;
    uint8_t reserved23;
} Mg03Player;

/* An egg's record beside its object; its velocity is the object's three words (floats). */
typedef struct Mg03Egg {
    Vec3f previous;
    /* Applied at the next sub-step, then (0, GRAVITY, 0) again. */
    Vec3f force;
    /* Added at the next move: pushes of creatures and other eggs. */
    Vec3f correction;
    Vec3f kick;
    int32_t value;
    float size;
    int8_t soundPosition[2];
    Vec3f frameStart;
    /* The straight distance moved in the last frame. */
    float rolled;
} Mg03Egg;

/* A triangle of a ground mesh (20 bytes): n . p + d = 0 on its plane. */
typedef struct Mg03GroundTri {
    float nx, ny, nz;
    float d;
    uint8_t vertex[3];
    uint8_t reserved19;
} Mg03GroundTri;

/* One quadrant's floor: vertices (x, y, z) and triangles; vertex indices at or beyond the vertex
 * count make a triangle count as absent. */
typedef struct Mg03GroundMesh {
    const float (*vertices)[3];
    const Mg03GroundTri* triangles;
    int32_t triangleCount;
    int32_t vertexCount;
} Mg03GroundMesh;

/* A spot a creature can stand on (64 bytes): its place, its kick direction toward each goal and the
 * input codes that select it. */
typedef struct Mg03Spot {
    float x, y, z;
    float kick[MG03_PLAYERS][3];
    uint16_t mask;
    uint8_t reserved62[2];
} Mg03Spot;

/* A creature's record beside its object (object i for player i). */
typedef struct Mg03Creature {
    int32_t player;
    int32_t spot;
    int32_t target;
    Vec3f contact;
    int8_t soundPosition[2];
    /* Sub-steps at the cheer's sound frame, up to 2 x PHYSICS. */
    uint8_t cheerCounter;
    /* The animation started last (MG03_ANIM_*), also for a model that has none. */
    int32_t animation;
} Mg03Creature;

typedef struct Mg03Work {
    Mg03TuneF gravity;
    Mg03TuneF bounce;
    Mg03TuneF shotPower;
    Mg03TuneF speedMax;
    Mg03TuneF speedDecay;
    Mg03TuneI physics;
    Mg03TuneI eggLimit;
    Mg03TuneI operation;
    Mg03TuneU8 shuffle;
    Mg03TuneF eggSize;
    Mg03Orbit orbit;
    /* The spot offset and the creature scale. */
    Mg03TuneF spotOffset;
    Mg03TuneF creatureScale;
    int32_t menuShown;
    /* The frame: phase, next phase, session, outcome, layer flags, frame counter, opening screen,
     * results panel, demo control and player markers. */
    MgRun run;
    /* Frames of play left. */
    int32_t timer;
    int32_t spawnCounter;
    /* A permutation of the four drop sides, and the eggs dropped from it. */
    uint8_t sideOrder[4];
    int32_t dropped;
    Mg03Player players[MG03_PLAYERS];
    /* Picture numbers of group 434: 6 + i for a human player, else 2 + i. */
    uint8_t tagPictures[MG03_PLAYERS];
    MgCamera camera;
    /* The scene's camera node, once its callback has run. */
    SceneCamera* cameraNode;
    SceneNode* scene;

    SceneNode* eggModels[4];
    SceneNode* shadowModel;
    SceneNode* arenaModels[MG03_ARENA_PARTS];
    SceneNode* playModels[MG03_PLAYERS];
    SceneNode* resultModels[MG03_PLAYERS];
    SceneNode* pedestalModel;
    SceneNode* markerModel;
    /* The goal markers' picture card (image group 434, its texels from segment 15). */
    DisplayCommand* markerSprite;
    /* Per ground mesh three console vertices a triangle. */
    GfxVertex* groundVertices[MG03_MESHES];
    /* Each player's creature species (0: none). */
    int16_t species[MG03_PLAYERS];
    /* Eggs, egg shadows, goal markers. */
    SceneNode groups[3];

    MgObjPool eggPool;
    MgObj eggSlots[MG03_EGGS];
    Mg03Egg eggs[MG03_EGGS];
    MgObjPool shadowPool;
    MgObj shadowSlots[MG03_SHADOWS];
    MgObjPool arenaPool;
    MgObj arenaSlots[MG03_ARENA_PARTS];
    MgObjPool creaturePool;
    MgObj creatureSlots[MG03_PLAYERS];
    Mg03Creature creatures[MG03_PLAYERS];
    MgObjPool figurePool;
    MgObj figureSlots[MG03_FIGURES];
    MgObjPool markerPool;
    MgObj markerSlots[MG03_MARKERS];
    MgTagSet tags;
    /* Each player's creature object, null before the creatures are placed. */
    MgObj* creatureObjs[MG03_PLAYERS];
} Mg03Work;

extern Mg03Work gMg03;

/* ---- Game data: the overlay's, filled from the cartridge image when the data images are lifted
 * (zeros until then) ------------------------------------------------------------------------ */

/* Per level (MG_level) the four computer skills [through the pointers at 0x862090A8 + 4 x level]. */
extern int32_t gMg03Skills[MG03_LEVELS][MG03_PLAYERS];
/* The floor by quadrant, the five spots, and the contact point's offset by kick frame. */
extern Mg03GroundMesh gMg03GroundMeshes[MG03_MESHES];
extern Mg03Spot gMg03Spots[MG03_SPOTS];
extern Vec3f gMg03KickReach[MG03_KICK_REACH_ENTRIES];
/* The geo lists of the arena scene, the egg shadow and the goal marker; the display lists of the
 * shadow and of the scene's further list with that list's combine command (two words). */
extern uint32_t gMg03SceneList;
extern uint32_t gMg03ShadowGeoList;
extern uint32_t gMg03MarkerGeoList;
extern uint32_t gMg03ShadowList;
extern uint32_t gMg03ExtraList;
extern uint32_t gMg03ExtraCombine[2];
/* The goal markers' four anchor points. */
extern Vec3f gMg03MarkerAnchors[MG03_MARKERS];
/* The tuning menu's bounds of the camera's look-at and distance, and (the library's) of its angles. */
extern float gMg03CameraLimits[2];
extern int16_t gMg03AngleLimits[2];

/* The callbacks the scene's lists name; their console addresses and the overlay's ROM offset are
 * data, bound by Minigame03_BindCodeAddresses. */
#define MG03_CODE_CAMERA 0
#define MG03_CODE_FACING_A 1
#define MG03_CODE_FACING_B 2
#define MG03_CODE_GROUND 3
#define MG03_CODE_SHADOW 4
#define MG03_CODE_MARKER 5
#define MG03_CODE_LIST 6
/* 7 to 10: the four empty callbacks. */
#define MG03_CODE_EMPTY 7
#define MG03_CODE_ADDRESSES 11
extern uint32_t gMg03RomStart;
extern uint32_t gMg03CallbackAddresses[MG03_CODE_ADDRESSES];
extern CodeAddressEntry gMg03CodeAddresses[MG03_CODE_ADDRESSES];
void Minigame03_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set) and its run pattern. */
extern const FragmentRegistryEntry gMinigame03Fragment;
extern const MgRunGame gMg03Game;

/* ---- The game ---------------------------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. Without the arena's floor
 * the game cannot be played and the entry leaves at once. */
uint32_t Minigame03_Main(uint32_t argument, void* session);
/* Each frame before the phase step: the camera's matrices and move, and the results' orbit. */
void Minigame03_Update(MgRun* run);
void Minigame03_Draw(MgRun* run);
void Minigame03_Setup(MgRun* run);
/* The round reset, named after its random seed's label. */
void func_86202AC4(void);
void Mg03_SetTuning(void);
void Mg03_SetupPlayers(void);
void Mg03_AssignSkills(void);
/* The side order shuffled: one draw r, then r % 11 swaps of three draws each. */
void Mg03_ShuffleSides(void);
/* One frame of play; 1 once the time is up (every frame from then on). */
int32_t Mg03_PlayStep(void);
void Mg03_SpawnEgg(int32_t value);
void Mg03_CheckGoal(MgObj* egg);
void Mg03_EndGame(void);
/* The results' step: the winners gathered, then the physics. */
void Mg03_ResultsStep(void);
/* The goal whose region holds the point, -1 for none. */
int32_t Mg03_GoalAt(float x, float z);

/* ---- Eggs -------------------------------------------------------------------------------------- */

void Mg03_Physics(void);
/* The egg pool's update callback. */
void Mg03_UpdateEgg(void);
void Mg03_CollideGround(void);
/* One triangle against the egg: 1 on a contact, which has moved the egg and added its velocity
 * correction to the sum. */
int32_t Mg03_CollideTriangle(MgObj* egg, const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, Vec3f* sum);
void Mg03_CollideEggs(MgObj* a, MgObj* b);
void Mg03_CheckKicks(void);
/* One kicking creature against one egg; hit says whether this kick had hit before this sub-step.
 * 1 when the egg is within reach. */
int32_t Mg03_KickContact(MgObj* creature, MgObj* egg, int32_t hit);
float Mg03_EggRadius(const Mg03Egg* egg);
/* The ground mesh of a point: 2 x (x + z > 0) + (x - z > 0). */
int32_t Mg03_MeshIndex(float x, float z);
/* Whether (x, z) lies in the triangle's projection, edges included; 0 for a triangle whose vertices
 * lie outside the mesh. */
int32_t Mg03_InsideTriangleXZ(const Mg03GroundMesh* mesh, const Mg03GroundTri* tri, float x, float z);
Vec3f Mg03_Velocity(const MgObj* obj);
void Mg03_SetVelocity(MgObj* obj, Vec3f v);

/* ---- Creatures and controls ------------------------------------------------------------------- */

void Mg03_SetupCreatures(void);
/* Its place, scale and yaw on the spot, by its player's goal. */
void Mg03_PlaceCreature(MgObj* creature, int32_t spot);
/* The creature pool's update callback. */
void Mg03_UpdateCreature(void);
void Mg03_CreatureAnim(MgObj* creature);
void Mg03_CreatureResults(MgObj* creature);
void Mg03_StartKick(int32_t player);
void Mg03_RequestSpot(int32_t player, int32_t spot);
void Mg03_ApplyInput(void);
uint16_t Mg03_ReadInput(const PadState* pad, const Mg03Player* player);
uint16_t Mg03_CpuInput(int32_t player);
/* The selection mask of the spot at the rank among the best rated, 0 when its rating is not above
 * the threshold. */
uint16_t Mg03_CpuChooseSpot(int32_t player, int32_t rank, float threshold);
/* The first spot whose mask shares a bit with the code, else 0. */
int32_t Mg03_SpotOfInput(uint16_t code);
/* Each player's play and results models by the species of its creature. */
void Mg03_BuildCreatureModels(MgSession* session);

/* ---- Presentation ------------------------------------------------------------------------------ */

/* The scene camera node's callback: the eye and look-at of the orbit camera. */
int32_t Mg03_CameraCallback(int32_t event, SceneNode* node);
/* The end of play's camera move: 60 frames to the corner of goal 0, yaw kept. */
void Mg03_StartClosingMove(void);
/* The results' and after-game menu's orbit round the centre, on a frame without a move. */
void Mg03_OrbitResults(void);
/* Two nodes turned by the camera's direction: (pitch + 0x2000, yaw - 0x2000) and (-pitch - 0x2000,
 * yaw + 0x6000). */
int32_t Mg03_FacingCallbackA(int32_t event, SceneNode* node);
int32_t Mg03_FacingCallbackB(int32_t event, SceneNode* node);
/* The further display list with its own combine command. */
int32_t Mg03_DrawListCallback(int32_t event, SceneNode* node);
int32_t Mg03_EmptyCallback(int32_t event, SceneNode* node);
/* The arena's, eggs', shadow's, pedestal's and goal marker's models, the marker card, the ground
 * vertices, the three arena objects and the four goal markers. */
void Mg03_BuildScene(void);
/* The ground's vertices from the meshes: three a triangle, zeros for a triangle out of its mesh. */
void Mg03_BuildGroundVertices(void);
int32_t Mg03_DrawGround(int32_t event, SceneNode* node);
/* The height of the vertical line at (x, z) on the first triangle of the quadrant's mesh under it:
 * 1 and the height, or 0 over a gap. */
int32_t Mg03_GroundHeight(float x, float z, float* y);
/* Every egg in play over the floor gets a shadow for one frame. */
void Mg03_SpawnShadows(void);
/* The shadow pool's update: a shadow lives until the next sub-step. */
void Mg03_UpdateShadow(void);
int32_t Mg03_DrawShadow(int32_t event, SceneNode* node);
/* A goal marker's node callback (at its anchor before it draws) and its model's draw callback. */
int32_t Mg03_PlaceMarker(int32_t event, SceneNode* node);
int32_t Mg03_DrawMarker(int32_t event, SceneNode* node);
/* The opening screen's figures and pedestals, and a figure's update (the cheer or sulk on the way to
 * the game). */
void Mg03_CreateFigures(void);
void Mg03_UpdateFigure(void);
/* Not in demo play. */
void Mg03_DrawHud(void);
/* The developers' tuning menu's items, registered hidden; the game never shows it. */
void Mg03_SetupTuningMenu(void);

#ifdef __cplusplus
}

static_assert(sizeof(Mg03Player) == 24 && offsetof(Mg03Player, goal) == 22);
static_assert(sizeof(Mg03GroundTri) == 20);
static_assert(sizeof(Mg03Spot) == 64 && offsetof(Mg03Spot, mask) == 60);
#endif
