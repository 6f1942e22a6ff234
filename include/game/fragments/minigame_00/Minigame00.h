/* Mini-game 0, the flying race seen from the side: four creatures thrust left and right and flap
 * against gravity while the course scrolls to the left; timed spawn patterns send enemies and items
 * in from the right edge. An item taken scores one, an enemy knocks its victim away and scatters
 * part of its items, a fast flyer that rams a slow one knocks one item loose. When the race time
 * has run out the goal scrolls in and halts the course; the players holding the most items win.
 * The game runs on the library's run pattern (its states, screens and fades). Game threads only. */

#pragma once

#include "game/core/DisplayBuffers.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG00_NAME "fragment49"
#define MG00_GAME 0
#define MG00_LAYOUT 97
#define MG00_ASSET_FLAGS 0x123
#define MG00_CONSOLE_BASE 0x86100000u
#define MG00_PLAYERS 4

/* Pool sizes. */
#define MG00_FLYERS 4
#define MG00_ENEMIES 16
#define MG00_ITEMS 64
#define MG00_TILES 2
#define MG00_FLASHES 128
#define MG00_PUFFS 32
#define MG00_DRIFTS 64

/* The spawn patterns: the table's entries and the round's list of them. */
#define MG00_PATTERN_TABLE 44
#define MG00_PATTERN_SLOTS 42
/* A pattern ends at its end entry, or after this many entries when the data has none. */
#define MG00_PATTERN_MAX_ENTRIES 256

/* Pattern entry kinds. */
#define MG00_SPAWN_ENEMY 0
#define MG00_SPAWN_ENEMY_LEVEL1 1
#define MG00_SPAWN_ENEMY_LEVEL2 2
#define MG00_SPAWN_ITEM 3
#define MG00_SPAWN_END 4

/* Player object flags (the MgObj flags word). */
#define MG00_PLAYER_GLOW 0x00010000u
#define MG00_PLAYER_FAST 0x00020000u
#define MG00_PLAYER_WINNER 0x00100000u
#define MG00_PLAYER_LANDED 0x00200000u
#define MG00_PLAYER_BURST 0x00400000u
#define MG00_PLAYER_LOSER 0x00800000u
#define MG00_PLAYER_BUMPED 0x01000000u
#define MG00_PLAYER_PLACED 0x02000000u
#define MG00_PLAYER_HUMAN 0x10000000u
#define MG00_PLAYER_COMPUTER 0x20000000u
#define MG00_PLAYER_STUNNED 0x40000000u
#define MG00_PLAYER_FLAPPING 0x80000000u

/* Item object flags: the kind (a drop knocked loose by a bump is a scattered item with the bump
 * bit), then collected. */
#define MG00_ITEM_BUMP_DROP 0x01000000u
#define MG00_ITEM_PATTERN 0x10000000u
#define MG00_ITEM_SCATTERED 0x20000000u
#define MG00_ITEM_COLLECTED 0x40000000u
#define MG00_ITEM_GOAL 0x80000000u

/* Enemy object flag: the hit flash runs. */
#define MG00_ENEMY_FLASH 0x10000000u

/* Control bits of a frame. */
#define MG00_CONTROL_RIGHT 0x0100u
#define MG00_CONTROL_LEFT 0x0200u
#define MG00_CONTROL_FLAP 0x8000u

/* Computer steering mode bits. */
#define MG00_MODE_WANDER_AVOID 0x0001u
#define MG00_MODE_HARASS 0x0002u
#define MG00_MODE_CHASE_FAR 0x0004u
#define MG00_MODE_PRECISE 0x0008u
#define MG00_MODE_NO_LEFT_BIAS 0x0010u
#define MG00_MODE_DOUBLE_CLUSTER 0x0040u
#define MG00_MODE_DOUBLE_DANGER 0x0080u
#define MG00_MODE_LOOK_FAR 0x0100u
#define MG00_MODE_LOOK_MID 0x0200u
#define MG00_MODE_ANY_ITEM 0x0800u
#define MG00_MODE_WANDER 0x1000u
#define MG00_MODE_CHASE_NEAR 0x2000u

/* The tile pictures' entries: the normal tile, the tile before the goal, the goal tile. */
#define MG00_TILE_NORMAL 0
#define MG00_TILE_BEFORE_GOAL 1
#define MG00_TILE_GOAL 2

/* Sound effects and music. */
#define MG00_SOUND_RAM 3841
#define MG00_SOUND_HIT 3842
#define MG00_SOUND_WING 3843
#define MG00_SOUND_TAKE 3844
#define MG00_SOUND_KNOCKED_LOOSE 3845
#define MG00_SOUND_TICK 3846
#define MG00_SOUND_START 3847
#define MG00_SOUND_BEEP 52992
#define MG00_SOUND_HALT 52998
#define MG00_SONG_RACE 13

#define MG00_BANK_GOAL 110
#define MG00_BANK_CREATURE 53
#define MG00_LOADER_MODEL 124

#define MG00_GROUP_ENEMY 69
#define MG00_GROUP_TILE 221
#define MG00_GROUP_ITEM 222
#define MG00_GROUP_GLOW 343
#define MG00_GROUP_LABELS 434

/* A spawn pattern's entry. */
typedef struct Mg00PatternEntry {
    /* Fires when the pattern clock exceeds time / 255 x 1000. */
    uint8_t time;
    uint8_t height;
    uint8_t kind;
    uint8_t reserved;
} Mg00PatternEntry;

/* A player's or item's motion, and whose it is. */
typedef struct Mg00Body {
    Vec3f velocity;
    /* Players: the seat. */
    int32_t player;
    /* Items: the player that dropped it, or null. */
    MgObj* owner;
} Mg00Body;

typedef struct Mg00Enemy {
    int32_t counter;
    float baseY;
} Mg00Enemy;

typedef struct Mg00PlayerEntry {
    MgObj* object;
    /* Items held, 0..99. */
    int32_t score;
    uint32_t mode;
    /* Unit vector in x and y; z is always 0. */
    Vec3f steer;
    /* The wander target, the formation point, the winners' hover target. */
    float target[2];
    int32_t timer;
    /* 0 right, 1 left. */
    uint8_t facing;
    uint16_t controls;
} Mg00PlayerEntry;

/* The race's parameters, each followed by its bounds (the tuning menu's). */
typedef struct Mg00Tuning {
    float creatureScale, creatureScaleMin, creatureScaleMax;
    /* x units a frame; negative is leftward. */
    float scrollSpeed, scrollSpeedMin, scrollSpeedMax;
    uint8_t flapType, flapTypeMin, flapTypeMax;
    float flapSpeed, flapSpeedMin, flapSpeedMax;
    /* x speed per unit of stick. */
    float thrust, thrustMin, thrustMax;
    float playerBounce, playerBounceMin, playerBounceMax;
    float enemyBounce, enemyBounceMin, enemyBounceMax;
    /* Frames. */
    int32_t raceTime, raceTimeMin, raceTimeMax;
    float dropRate, dropRateMin, dropRateMax;
    /* Added to the vertical speed each frame. */
    float gravity, gravityMin, gravityMax;
} Mg00Tuning;

/* The glows the players carry. */
typedef struct Mg00Glow {
    DisplayCommand* list;
    const void* pixels;
    MgObj* player;
    /* Counts the glow's frames from a random start. */
    int32_t angle;
    uint8_t seat;
    /* The seat's primitive and environment colours, their alpha the glow's. */
    uint32_t colours[2];
} Mg00Glow;

typedef struct Mg00GlowSet {
    MgObjPool pool;
    MgObj slots[MG00_PLAYERS];
    SceneNode* model;
    Mg00Glow glows[MG00_PLAYERS];
} Mg00GlowSet;

/* A creature flying on the opening screen. */
typedef struct Mg00Flyer {
    Vec3f velocity;
    Vec3f target;
    int32_t seat;
} Mg00Flyer;

typedef struct Mg00Work {
    /* The run pattern's state, next state, outcome, layer flags, session and library screens. */
    MgRun run;
    SceneNode* stage;
    MgObjPool flyerPool;
    MgObj flyerSlots[MG00_FLYERS];
    Mg00Flyer flyers[MG00_FLYERS];
    SceneNode* itemModel;
    SceneNode* enemyModel;
    SceneNode* tileModel;
    SceneNode* playerModels[MG00_PLAYERS];
    SceneNode* goalModel;
    DisplayCommand* tileSprite;
    ModelLoader* loader;
    MgObjPool playerPool;
    MgObj playerSlots[MG00_PLAYERS];
    Mg00Body playerBodies[MG00_PLAYERS];
    MgObjPool enemyPool;
    MgObj enemySlots[MG00_ENEMIES];
    Mg00Enemy enemies[MG00_ENEMIES];
    MgObjPool itemPool;
    MgObj itemSlots[MG00_ITEMS];
    Mg00Body itemBodies[MG00_ITEMS];
    MgObjPool tilePool;
    MgObj tileSlots[MG00_TILES];
    /* Each tile's picture entry (MG00_TILE_*). */
    int32_t tilePictures[MG00_TILES];
    MgObjPool goalPool;
    MgObj goalSlot;
    Mg00PlayerEntry players[MG00_PLAYERS];
    /* 0 until the first tile wrap after the race time ran out, then 1. */
    int32_t goalStage;
    /* Scroll distance covered by the current pattern, 0 to 1000. */
    float patternClock;
    const Mg00PatternEntry* patternList[MG00_PATTERN_SLOTS];
    const Mg00PatternEntry* patternRead;
    /* Entries read of the current pattern. */
    int32_t patternEntries;
    int32_t patternIndex;
    MgTagSet tags;
    MgFxPool flashes;
    MgFxPool puffs;
    MgFxPool drifts;
    Mg00GlowSet glowSet;
    /* Player p's label picture: p + 2 for a computer, p + 6 for a person. */
    int32_t hudLabels[MG00_PLAYERS];
    Mg00Tuning tuning;
    /* Bit 7: the spawn patterns run. */
    uint8_t patternsOn;
    int32_t resultsShown;
    /* Computer level 0..3. */
    uint8_t level;
    SceneNode groups[2];
    /* The tuning menu's creature-scale label: the species name and " SC". */
    char creatureLabel[32];
} Mg00Work;

extern Mg00Work gMg00;
/* The game's parts on the run pattern. */
extern const MgRunGame gMg00Game;

/* ---- Game data of the overlay's data image, by console address: zeros until a table set gives
 * them ------------------------------------------------------------------------------------------ */

/* 0x8610A7A0: the spawn patterns (an entry without a pattern spawns nothing). */
extern const Mg00PatternEntry* gMg00Patterns[MG00_PATTERN_TABLE];
/* 0x8610A0A0, 0x8610A0B0, 0x8610A0C0: levels 1..3, one mode word per rank among the computers. */
extern uint32_t gMg00RankModes[3][MG00_PLAYERS];
/* 0x8610A10C: the pictures of group 221 of the normal tile, the tile before the goal, the goal. */
extern uint8_t gMg00TilePictures[3];
/* 0x8610AC74, 0x8610AC78, 0x8610AC7C. */
extern float gMg00ItemCeiling;
extern float gMg00ItemFloor;
extern float gMg00ItemFriction;
/* The geo lists (console addresses): the stage, the item, the enemy, the tile and the glow. */
#define MG00_GEO_STAGE 0
#define MG00_GEO_ITEM 1
#define MG00_GEO_ENEMY 2
#define MG00_GEO_TILE 3
#define MG00_GEO_GLOW 4
#define MG00_GEO_LISTS 5
extern uint32_t gMg00GeoLists[MG00_GEO_LISTS];
/* The colour value of the loader's creature model. */
extern int32_t gMg00LoaderColour;
/* The enemy's pictures of group 69 by animation frame; the enemy's and the item's display lists
 * (console addresses); the tile's combine words; each seat's glow colours (primitive, environment). */
#define MG00_ENEMY_PICTURES 8
extern uint8_t gMg00EnemyPictures[MG00_ENEMY_PICTURES];
extern uint32_t gMg00EnemyList;
extern uint32_t gMg00ItemList;
extern uint32_t gMg00TileCombine[2];
extern uint32_t gMg00GlowColours[MG00_PLAYERS][2];

/* The callbacks the geo lists name: the stage's two facing nodes and its scissor node, the enemy,
 * tile, item and glow drawing. Their console addresses and the overlay's ROM offset are data;
 * bound by Minigame00_BindCodeAddresses as the program loads the overlay (CodeAddressTables.h). */
#define MG00_CODE_ADDRESSES 7
extern uint32_t gMg00RomStart;
extern uint32_t gMg00CallbackAddresses[MG00_CODE_ADDRESSES];
extern CodeAddressEntry gMg00CodeAddresses[MG00_CODE_ADDRESSES];
void Minigame00_BindCodeAddresses(void);

extern const FragmentRegistryEntry gMinigame00Fragment;

/* ---- Rules, states and outcome --------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame00_Main(uint32_t argument, void* session);
/* 1 when every player is a person, else the session's level. */
uint8_t Mg00_LevelOf(const MgSession* session);
/* The game's set-up, after the run pattern's library set-ups. */
void Minigame00_Setup(MgRun* run);
void Mg00_ResetRound(void);
void Mg00_SetTuningDefaults(Mg00Tuning* tuning);
void Mg00_BuildPatternList(void);
void Mg00_SpawnPatterns(void);
/* One frame of the race and its end test. */
void Mg00_PlayStep(void);
void Mg00_DecideWinners(void);
/* The results panel with the four winner flags, once a round (the demo's fade-out in demo play). */
void Mg00_ShowResults(void);
/* Demo play: every seat is steered as a computer's. */
int32_t Mg00_InDemo(void);
int32_t Mg00_IsHuman(int32_t seat);

/* ---- Flight, enemies, items and course ------------------------------------------------------- */

void Mg00_CreatePlayers(void);
void Mg00_UpdatePlayer(void);
void Mg00_FlyRace(MgObj* obj);
uint16_t Mg00_ReadHumanControls(Mg00PlayerEntry* entry);
void Mg00_CollidePlayers(MgObj* a, MgObj* b);
/* Keeps the player inside the floor, the ceiling and (when sides) the sides. */
void Mg00_HoldInside(MgObj* obj, int32_t sides);
void Mg00_DropItem(MgObj* player, Mg00PlayerEntry* entry, uint32_t flags);
MgObj* Mg00_SpawnEnemy(uint8_t height);
MgObj* Mg00_SpawnItem(uint8_t height);
void Mg00_UpdateEnemy(void);
void Mg00_HitByEnemy(MgObj* player, MgObj* enemy);
void Mg00_UpdateItem(void);
void Mg00_TryCollect(MgObj* item);
void Mg00_UpdateTile(void);
void Mg00_UpdateGoal(void);
void Mg00_FlyToFormation(MgObj* obj);
/* A new wander target, the timer 0, standing still at depth 0 and placed. */
void Mg00_PlacePlayer(MgObj* obj);
void Mg00_FlyFinish(MgObj* obj);
/* Each pool of the race stepped once: players, enemies, items, tiles and the goal. */
void Mg00_StepPools(void);
/* The stereo placement of a sound at x. */
int8_t Mg00_PanOf(float x);
void Mg00_PlayEffectAt(int32_t id, int32_t number, float x);
float Mg00_FloorOf(int32_t state);
Mg00Body* Mg00_BodyOf(const MgObj* obj);

/* ---- Computer players ------------------------------------------------------------------------- */

typedef struct Mg00Vec2 {
    float x, y;
} Mg00Vec2;

/* How a computer weighs the items: the look-ahead limit, whether items that scroll away before
 * they can be reached are left out, and the weights of the left bias, the cluster and the danger. */
typedef struct Mg00ItemChoice {
    float lookAhead;
    int32_t reachable;
    float left, cluster, danger;
} Mg00ItemChoice;

/* The computers' mode words of the level's rank table (nothing at level 0). */
void Mg00_AssignModes(void);
void Mg00_AssignModesLevel1(void);
void Mg00_AssignModesLevel2(void);
void Mg00_AssignModesLevel3(void);
/* The person other than the asker (null: any) with the highest score above 0, the lower seat on a
 * tie; null when there is none. */
MgObj* Mg00_LeadingHuman(const Mg00PlayerEntry* asking);
/* The control bits of the velocity change its mode's behaviour made. */
uint16_t Mg00_ComputerControls(Mg00PlayerEntry* entry);
Mg00Vec2 Mg00_AiAvoidVector(const Mg00PlayerEntry* entry);
/* 1 and the push given when there was an enemy to avoid. */
int32_t Mg00_AiAvoid(Mg00PlayerEntry* entry, int32_t precise, Mg00Vec2* pushed);
/* The brake that stops the next 20 frames' path short of the first enemy on it. */
Mg00Vec2 Mg00_AiClearPath(const Mg00PlayerEntry* entry);
/* Toward (bx, by) added to the steering direction, over the distance (0: wander). */
void Mg00_AiSteer(Mg00PlayerEntry* entry, int32_t precise, float bx, float by, float distance);
void Mg00_AiSeekItem(Mg00PlayerEntry* entry);
/* The item of the lowest cost (the earliest of equal ones); null when none is a candidate. */
MgObj* Mg00_AiChooseItem(const Mg00PlayerEntry* entry, const Mg00ItemChoice* choice);
void Mg00_AiWander(Mg00PlayerEntry* entry, int32_t avoid);
/* Toward that many body radii beyond the leading person. */
void Mg00_AiChase(Mg00PlayerEntry* entry, float radii);
void Mg00_AiHarass(Mg00PlayerEntry* entry);

/* ---- Drawing, sounds and tuning menu ----------------------------------------------------------- */

/* The run pattern's scene draw: the stage and the HUD. */
void Minigame00_Draw(MgRun* run);
/* Nothing in demo play. */
void Mg00_DrawHud(void);
/* Registered only: the game neither updates nor draws it. */
void Mg00_SetupTuningMenu(void);
void Mg00_InitGlows(void);
void Mg00_AttachGlow(MgObj* player);
/* The glow object's node callback: its pulse, its fade once its player's glow is off, its place. */
int32_t Mg00_UpdateGlow(int32_t event, SceneNode* node);
/* Five flashes at the item in the colours of the seat that took it. */
void Mg00_SparkBurst(MgObj* item, int32_t seat);
void Mg00_CreateIntroFlyers(void);
/* Sways on the opening screen, flies off behind its fade-out. */
void Mg00_UpdateFlyer(void);
void Mg00_AnimatePlayer(MgObj* obj);
int32_t Mg00_FaceCameraA(int32_t event, SceneNode* node);
int32_t Mg00_FaceCameraB(int32_t event, SceneNode* node);
int32_t Mg00_SetScissor(int32_t event, SceneNode* node);
int32_t Mg00_DrawEnemy(int32_t event, SceneNode* node);
int32_t Mg00_DrawTile(int32_t event, SceneNode* node);
int32_t Mg00_DrawItem(int32_t event, SceneNode* node);
int32_t Mg00_DrawGlow(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
