/* Mini-game 9, the carrying game: four creatures share a field, take the items that keep sliding in
 * at its far edge onto their backs (at most five load slots) and throw them into their own bins from
 * the home strip at the near edge. Each item scores its points; the same kind landed again and again
 * multiplies them. Hazards cross the field sideways, knock players over (the load is lost) or set
 * them spinning. Play lasts 60 seconds; the highest score wins. The game runs in the library's run
 * pattern (MgRun), with its tally inside the run pattern's play state; its record is the overlay's,
 * set up anew at each entry. Game thread only. */

#pragma once

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HAUL_NAME "fragment60"
#define HAUL_CONSOLE_BASE 0x86D00000u
#define HAUL_GAME 9
#define HAUL_LAYOUT 111
#define HAUL_PLAYERS 4
#define HAUL_ITEM_KINDS 9
#define HAUL_RECORDS 198
#define HAUL_ITEMS 99
#define HAUL_THROWS 198
#define HAUL_SCATTERED 198
#define HAUL_HAZARDS 3
#define HAUL_LANES 4
#define HAUL_SPAWN_CELLS 340
#define HAUL_MAX_SLOTS 5
#define HAUL_RING 5
#define HAUL_DELIVERED 198
#define HAUL_ORDERS 24
#define HAUL_MAX_CHAIN 4
#define HAUL_MAX_SCORE 99999
/* Bodies 0..3, then the loads on their backs 4..7. */
#define HAUL_PLAY_OBJECTS 8

/* HaulPhase: the game's phases as the run pattern's states give them, the tally split off play. */
#define HAUL_PHASE_FADE_IN 0
#define HAUL_PHASE_INTRO 1
#define HAUL_PHASE_TO_GAME 2
#define HAUL_PHASE_COUNTDOWN 3
#define HAUL_PHASE_PLAY 4
#define HAUL_PHASE_TALLY 5
#define HAUL_PHASE_RESULTS 6
#define HAUL_PHASE_END_MENU 7
#define HAUL_PHASE_FADE_OUT 8
#define HAUL_PHASE_EXIT 9

/* HaulAction: what a player is doing. 1..5 walk (1 fastest); 3 also stands turning. */
#define HAUL_ACTION_STAND 0
#define HAUL_ACTION_WIN 6
#define HAUL_ACTION_LOSE 7
#define HAUL_ACTION_CATCH 8
#define HAUL_ACTION_DEPOSIT 9
#define HAUL_ACTION_KNOCKED 10

/* Timed actions' lengths and the hazards' lock-out after a knock-down. */
#define HAUL_CATCH_FRAMES 27
#define HAUL_DEPOSIT_FRAMES 40
#define HAUL_KNOCKED_FRAMES 37
#define HAUL_KNOCK_COOLDOWN 10

/* The field: a player stays strictly inside; the home strip is z (truncated) of -141 or less. */
#define HAUL_FIELD_X 170.0f
#define HAUL_FIELD_NEAR (-150.0f)
#define HAUL_FIELD_FAR 125.0f
#define HAUL_HOME_Z (-141)

/* Model bank entries: the two scene models, the hazards (from the right, from the left), the
 * thrown and dropped items (kinds 1 and 2, the others), the items on the field by kind, and the
 * players' creature. */
#define HAUL_BANK_SCENE_A 148
#define HAUL_BANK_SCENE_B 147
#define HAUL_BANK_HAZARD_RIGHT 103
#define HAUL_BANK_HAZARD_LEFT 82
#define HAUL_BANK_THROWN_SMALL 96
#define HAUL_BANK_THROWN 92
#define HAUL_BANK_CREATURE 127

/* Model bank entries of the items on the field, by kind. */
#define HAUL_ITEM_BANKS {175, 176, 181, 169, 180, 174, 184, 177, 170}

/* Image groups: badges, score digits, the score's unit, HUD panel, HUD icon, delivered digits, the
 * pop-ups' burst and multipliers, clock digits, the full-load sign and the shadow. */
#define HAUL_GROUP_BADGES 434
#define HAUL_GROUP_SCORE_DIGITS 429
#define HAUL_GROUP_UNIT 430
#define HAUL_GROUP_PANEL 376
#define HAUL_GROUP_ICON 381
#define HAUL_GROUP_COUNT_DIGITS 380
#define HAUL_GROUP_BURST 398
#define HAUL_GROUP_MULTIPLIERS 377
#define HAUL_GROUP_CLOCK_DIGITS 404
#define HAUL_GROUP_SIGN 379
#define HAUL_GROUP_SHADOW 307

/* The direction table's candidate sets: home on the right, home on the left, a target on the right
 * and on the left, nine candidates each. */
#define HAUL_DIRECTIONS 42
#define HAUL_CANDIDATES 9
#define HAUL_SET_HOME_RIGHT 0
#define HAUL_SET_HOME_LEFT 9
#define HAUL_SET_TARGET_RIGHT 18
#define HAUL_SET_TARGET_LEFT 27

/* Sounds. */
#define HAUL_SOUND_COUNT_STEP 12032
#define HAUL_SOUND_COUNT_END 12033
#define HAUL_SOUND_SECONDS_LEFT 52992
#define HAUL_SOUND_TIME_UP 52998
#define HAUL_SOUND_SPAWN_KIND0 36628
#define HAUL_SOUND_SPAWN_KIND1 36629
#define HAUL_SOUND_ABSORBED 36613
#define HAUL_SOUND_THROW 36619
#define HAUL_SOUND_LAND 36608
#define HAUL_SOUND_LAND_SMALL 36612
#define HAUL_SOUND_CHAIN 36629
#define HAUL_SOUND_KNOCKED_EMPTY 36610
#define HAUL_SOUND_KNOCKED_LOADED 36611
#define HAUL_SOUND_SPUN 36609
#define HAUL_SOUND_TALLY_TICK 32786
#define HAUL_SOUND_TALLY_DONE 36627
#define HAUL_SOUND_FOOTSTEP 36620
#define HAUL_SOUND_LOADED_4 36624
#define HAUL_SOUND_LOADED_5 36625
#define HAUL_SONG 52
#define HAUL_TEMPO_RAMP 8

/* ---- Records ----------------------------------------------------------------------------------- */

typedef struct HaulVec2 {
    float x, z;
} HaulVec2;

/* The carried items, oldest at head. */
typedef struct HaulRing {
    int32_t count;
    int32_t head;
    int32_t kinds[HAUL_RING];
} HaulRing;

typedef struct HaulHazardEntry {
    float x, z;
    float speed;
    int32_t spare[2];
} HaulHazardEntry;

typedef struct HaulItemEntry {
    float x, z;
    int32_t spare[2];
    int32_t kind;
} HaulItemEntry;

/* One game's state (5,840 bytes), copied from the overlay's template at every game reset. */
typedef struct HaulState {
    /* Game frames left; negative after the end. */
    int32_t clock;
    HaulVec2 pos[HAUL_PLAYERS];
    int32_t action[HAUL_PLAYERS];
    /* A computer player's going-home flag. */
    int32_t home[HAUL_PLAYERS];
    HaulVec2 vel[HAUL_PLAYERS];
    int32_t pushed[HAUL_PLAYERS];
    /* From the other players' speed, and from the overlap. */
    HaulVec2 push[HAUL_PLAYERS];
    HaulVec2 push2[HAUL_PLAYERS];
    int32_t score[HAUL_PLAYERS];
    /* The score as the tally has counted it up. */
    int32_t shown[HAUL_PLAYERS];
    int32_t tallyDone;
    /* The carried items' weight, and the slots they fill (0..5). */
    float load[HAUL_PLAYERS];
    int32_t slots[HAUL_PLAYERS];
    int32_t lastCaught[HAUL_PLAYERS];
    HaulRing ring[HAUL_PLAYERS];
    int32_t winner[HAUL_PLAYERS];
    /* Frames left of the timed action (catch, deposit, knock-down, spin). */
    int32_t counter[HAUL_PLAYERS];
    int32_t cooldown[HAUL_PLAYERS];
    int32_t itemsOnField;
    /* Recounted every frame by the flying throws. */
    int32_t throwsInFlight;
    /* The hazards' level. */
    int32_t level;
    int32_t allHuman;
    int32_t delivered[HAUL_PLAYERS][HAUL_DELIVERED];
    int32_t deliveredCount[HAUL_PLAYERS];
    /* Same-kind landings in a row minus one, 0..4, and the frames its pop-up has left. */
    int32_t chain[HAUL_PLAYERS];
    int32_t chainPopup[HAUL_PLAYERS];
    /* Per player the positional sounds' source (x, z). */
    int8_t soundSource[HAUL_PLAYERS][2];
    /* Frames of the to-game and tally phases. */
    int32_t tallyStep;
    /* The winners' colour fade: its two colours (RGBA) and step. */
    uint8_t colourA[4];
    uint8_t colourB[4];
    int32_t fadeStep;
    int32_t liveHazards;
    int16_t facing[HAUL_PLAYERS];
    int16_t loadAngle[HAUL_PLAYERS];
    int16_t target[HAUL_PLAYERS];
    /* 0, or +1 or -1 while a spin runs. */
    int16_t spin[HAUL_PLAYERS];
    HaulHazardEntry hazards[HAUL_HAZARDS];
    int32_t hazardCount;
    HaulItemEntry items[HAUL_ITEMS];
    int32_t itemCount;
    /* Computer players: the item chosen last, the look-ahead depth, the hazards' scratch copy and
     * the frames spent carrying a small load. */
    HaulVec2 cpuTarget[HAUL_PLAYERS];
    int32_t lookAhead;
    HaulVec2 hazardCopy[HAUL_HAZARDS];
    int32_t wait[HAUL_PLAYERS];
} HaulState;

/* An item kind (24 bytes). */
typedef struct HaulItemKind {
    int32_t points;
    /* The load slots it fills. */
    int32_t slots;
    /* How much it slows its carrier. */
    float load;
    uint32_t unused;
    float sizeX, sizeZ;
} HaulItemKind;

/* An item on the field (owner -1) or a throw in flight (owner the thrower); 32 bytes. */
typedef struct HaulRecord {
    int32_t owner;
    int32_t kind;
    int32_t centreCell;
    /* An item: 1 once a player took it. */
    int32_t caught;
    float targetX, targetY, targetZ;
    int32_t inUse;
} HaulRecord;

typedef struct HaulWork {
    /* The frame: phase, next phase, session, outcome, layer flags, frame counter, opening screen,
     * results panel, demo control and player markers. */
    MgRun run;
    HaulState state;
    SceneNode* scene;
    /* 0 playing, 1 counting up the scores, 2 the winners decided. */
    int32_t tally;
    /* Game frames per second, and 1 at 60 frames a second. */
    int32_t t;
    int32_t is60Hz;
    /* Bit 0: kind 7 comes instead of kind 4; bit 1: kind 8 instead of kind 3. */
    uint32_t options;
    float catchRadius;
    float bodyRadius;
    int32_t laneBusy[HAUL_LANES];
    uint8_t spawnCells[HAUL_SPAWN_CELLS];
    HaulRecord records[HAUL_RECORDS];

    MgObjPool itemPool;
    MgObj itemSlots[HAUL_ITEMS];
    MgObjPool throwPool;
    MgObj throwSlots[HAUL_THROWS];
    MgObjPool scatterPool;
    MgObj scatterSlots[HAUL_SCATTERED];
    MgObjPool hazardPool;
    MgObj hazardSlots[HAUL_HAZARDS];
    MgObjPool hazardShadowPool;
    MgObj hazardShadowSlots[HAUL_PLAYERS];
    MgObjPool shadowPool;
    MgObj shadowSlots[HAUL_PLAYERS];
    MgObjPool signPool;
    MgObj signSlots[HAUL_PLAYERS];
    SceneNode signGroup;

    /* The two fixed scene models, each alone in a group and a one-object pool. */
    SceneNode fixedGroups[2];
    MgObjPool fixedPools[2];
    MgObj fixedSlots[2];
    /* The opening screen's figures: bodies 0..3, loads 4..7. */
    MgObjPool figurePool;
    MgObj figureSlots[HAUL_PLAY_OBJECTS];

    /* The players' bodies and loads in the scene, and the effect clock their callback saw last. */
    SceneObject playObjects[HAUL_PLAY_OBJECTS];
    int32_t lastClock[HAUL_PLAY_OBJECTS];
    SceneNode* bodyModels[HAUL_PLAYERS];
    SceneNode* loadModels[HAUL_PLAYERS];
    SceneNode* itemModels[HAUL_ITEM_KINDS];
    SceneNode* thrownModels[2];
    SceneNode* hazardModels[2];
    SceneNode* shadowModel;
    SceneNode* signModel;
    /* The sign's and the shadow's sprite lists. */
    DisplayCommand* signSprite;
    DisplayCommand* shadowSprite;
    /* The camera's eye and target as its callback set them last. */
    Vec3f eye;
    Vec3f target;
    MgTagSet tags;
} HaulWork;

extern HaulWork gHaul;

/* ---- Game data: the overlay's, filled from the cartridge image when the data images are lifted
 * (zeros until then); offsets in the overlay's image in brackets ------------------------------ */

/* The state a game starts from, the starting positions among it [0xD924]. */
extern HaulState gHaulStateTemplate;
/* The item kinds [0xD560]. */
extern HaulItemKind gHaulItemKinds[HAUL_ITEM_KINDS];
/* The four bins (x, y, z), used at 1/9 [0xF154]. */
extern float gHaulBins[HAUL_PLAYERS][3];
/* 24 orders of the four players, each taking them in turn [0xD638]. */
extern int32_t gHaulPlayerOrders[HAUL_ORDERS][HAUL_PLAYERS];
/* A caught item's rise and growth at ages 9..17 [0xF278]. */
extern float gHaulAbsorbScales[9];
/* The lanes' z where hazards spawn [0xF29C] and where the direction choice looks [0xF2AC]. */
extern float gHaulSpawnLaneZ[HAUL_LANES];
extern float gHaulChoiceLaneZ[HAUL_LANES];
/* The players a hazard knocks down together with a player it hits [0xEFF4]. */
extern int32_t gHaulHitMasks[HAUL_PLAYERS];
/* The load's point on the back by slots 0..5 [0xF2D4], and the squared radius within which a hazard
 * hits it, per player [0xF2BC]. */
extern float gHaulLoadOffsets[6][2];
extern float gHaulLoadHitRadii[6];

/* The computer players' candidate directions (x, z) [0xF004]. */
extern float gHaulDirections[HAUL_DIRECTIONS][2];
/* The HUD: each player's slot (x, y) [0xF304], the chain pop-ups' burst places (x [0xF324], y
 * [0xF334]) and scales [0xF344], the multipliers' places (x [0xF370], y [0xF380]) and scales
 * [0xF390]. */
extern int32_t gHaulHudSlots[HAUL_PLAYERS][2];
extern int32_t gHaulBurstX[HAUL_PLAYERS];
extern int32_t gHaulBurstY[HAUL_PLAYERS];
extern float gHaulBurstScales[11];
extern int32_t gHaulMultiplierX[HAUL_PLAYERS];
extern int32_t gHaulMultiplierY[HAUL_PLAYERS];
extern float gHaulMultiplierScales[7];
/* The tag's height by the next frame of the win pose [0xD7B8] and of the knock-down [0xD890]. */
extern float gHaulTagHeightsA[54];
extern float gHaulTagHeightsB[37];
/* The camera: distance, elevation (radians), target height and target depth [0xD4D8], and the field
 * of view [0xD4E8]. */
extern float gHaulCamera[4];
extern float gHaulFieldOfView;
/* The console addresses of the geo layouts of the shadow [0xD4F8], the full-load sign [0xD52C] and
 * the scene with its camera [0xF184]. */
#define HAUL_GEO_SHADOW 0
#define HAUL_GEO_SIGN 1
#define HAUL_GEO_SCENE 2
#define HAUL_GEO_LAYOUTS 3
extern uint32_t gHaulGeoLayouts[HAUL_GEO_LAYOUTS];

/* The callbacks its geo layouts name (the camera, the two camera-facing nodes, the shadow and the
 * full-load sign); their console addresses and the overlay's ROM offset are data, bound by
 * Minigame09_BindCodeAddresses. */
#define HAUL_CODE_ADDRESSES 5
extern uint32_t gHaulRomStart;
extern uint32_t gHaulCallbackAddresses[HAUL_CODE_ADDRESSES];
extern CodeAddressEntry gHaulCodeAddresses[HAUL_CODE_ADDRESSES];
void Minigame09_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set) and its run pattern. */
extern const FragmentRegistryEntry gMinigame09Fragment;
extern const MgRunGame gHaulGame;

/* ---- Flow ---------------------------------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame09_Main(uint32_t argument, void* session);
/* The game's set-up inside the run pattern's: models, scene, pools, tags, then Haul_ResetGame. */
void Haul_Setup(MgRun* run);
/* Records, cells, lanes and pools cleared, the template copied, the clock at 60 seconds. */
void Haul_ResetGame(void);
/* The game's own part of each frame's step, before the run pattern's state handler: the opening
 * screen's figures and the run-off behind the fade-out. */
void Haul_Update(MgRun* run);
/* While the opening screen fades in: the play models and tags hidden, the figures' loads held. */
void Haul_FadeInStep(void);
void Haul_IntroStep(void);
void Haul_ToGameStep(void);
/* The phase the run pattern's state and the tally make. */
int32_t Haul_Phase(void);
/* One frame of play, then of the tally; each 1 when the winners are decided. */
int32_t Haul_PlayStep(void);
int32_t Haul_TallyStep(void);
/* Every pool's update in its order, the hazard and item lists refilled. */
void Haul_UpdatePools(void);
/* The item kind k, a zero kind outside 0..8. */
const HaulItemKind* Haul_Kind(int32_t k);
/* int16 angles' distance on a circle of 65,535. */
int32_t Haul_AngleDistance(int16_t a, int16_t b);

/* ---- Items, loads and throws ---------------------------------------------------------------------- */

/* A free record, taken, or null when all 198 are in use. */
HaulRecord* Haul_TakeRecord(void);
void HaulItem_Spawn(void);
void HaulItem_Update(void);
/* 1 taken, 0 refused (five items, or more than five slots). */
int32_t HaulLoad_Add(int32_t player, int32_t kind);
/* The oldest kind, or -1 when nothing is carried. */
int32_t HaulLoad_Pop(int32_t player);
/* A depositing player's frame with its counter before the frame's decrement. */
void HaulPlayer_ThrowStep(int32_t player, int32_t counter);
void HaulThrow_Spawn(int32_t player, int32_t kind);
void HaulThrow_Update(void);
/* A throw landed in its owner's bin: the delivered list, the chain and the score. */
void HaulThrow_Land(int32_t player, int32_t kind);
void HaulFullSign_Spawn(int32_t player);
void HaulFullSign_Update(void);

/* ---- Players --------------------------------------------------------------------------------------- */

/* Player p is played from its controller (never in demo play). */
int32_t HaulPlayer_IsHuman(int32_t player);
void HaulPlayer_StepAll(void);
void HaulPlayer_ReadControls(int32_t player, float* dx, float* dz);
/* The movement a stick (x, y) gives the player. */
void HaulPlayer_StickMovement(int32_t player, float x, float y, float* dx, float* dz);
void HaulPlayer_AddPush(int32_t player);
int32_t HaulPlayer_Move(int32_t player, float dx, float dz);
/* 1 when (x, z) lies in another player's or an item's body box. */
int32_t HaulPlayer_Overlaps(int32_t player, float x, float z);
void HaulPlayer_Turn(int32_t player);
/* Whether the home strip starts a deposit, once the players moved. */
void HaulPlayer_HomeTest(void);
/* The positional sounds' source bytes of the four players. */
void HaulPlayer_RefreshSoundSources(void);
void HaulPlayer_PlayEffect(int32_t player, int32_t id);

/* ---- Hazards and scattered items --------------------------------------------------------------------- */

void HaulHazard_TrySpawn(void);
/* 0 from the left (moving right), 1 from the right, 2 not now, another value: random. */
int32_t HaulHazard_ChooseDirection(int32_t lane);
void HaulHazard_Update(void);
void HaulHazardShadow_Update(void);
void HaulScatter_Spawn(int32_t kind, float x, float z, float pushX, float pushZ);
void HaulScatter_Update(void);
/* A player's shadow following its body. */
void HaulShadow_Update(void);

/* ---- Computer players ------------------------------------------------------------------------------ */

/* A computer player's stick for the frame, in its controller's record. */
void HaulCpu_ReadStick(int32_t player);
/* The item to go for: its place in the target field; the best squared distance, -100 without items. */
float HaulCpu_PickTarget(int32_t player);
/* The vector towards the chosen item through the safest direction; 0 when there is none to go for. */
int32_t HaulCpu_SteerToTarget(int32_t player, HaulVec2* v);
/* The first of the set's nine candidates that runs into no hazard within the look-ahead. */
int32_t HaulCpu_ChooseDirection(int32_t player, int32_t home);

/* ---- Scene, animation, HUD ------------------------------------------------------------------------- */

/* The scene's camera and the two nodes turned towards it (geo layout callbacks). */
int32_t HaulCam_Update(int32_t event, SceneNode* node);
int32_t HaulBillboard_FaceCameraA(int32_t event, SceneNode* node);
int32_t HaulBillboard_FaceCameraB(int32_t event, SceneNode* node);
/* The play objects' callback: node and tag placed, animations and sounds by the player's action;
 * once per game frame. */
int32_t HaulPlayer_NodeUpdate(int32_t event, SceneNode* node);
int32_t HaulShadow_Draw(int32_t event, SceneNode* node);
int32_t HaulFullSign_Draw(int32_t event, SceneNode* node);
/* The models, scene objects and images of the set-up. */
void Haul_BuildScene(MgSession* session);
/* The opening screen's figures with the players' models, as at set-up and after every replay. */
void Haul_CreateFigures(void);
/* The figures' models handed to the play objects, the tags shown. */
void Haul_ShowPlayModels(void);
void Haul_DrawHud(void);
void Haul_DrawTally(void);
/* Scene, HUD and score table by phase, inside the run pattern's frame. */
void Haul_Draw(MgRun* run);
/* The primary colour of a winner's row at the fade step. */
void Haul_FadeColour(int32_t step, uint8_t out[4]);

#ifdef __cplusplus
}

static_assert(sizeof(HaulItemKind) == 24);
static_assert(sizeof(HaulRecord) == 32);
static_assert(sizeof(HaulState) == 5840);
static_assert(offsetof(HaulState, pos) == 0x004);
static_assert(offsetof(HaulState, action) == 0x024);
static_assert(offsetof(HaulState, home) == 0x034);
static_assert(offsetof(HaulState, vel) == 0x044);
static_assert(offsetof(HaulState, pushed) == 0x064);
static_assert(offsetof(HaulState, push) == 0x074);
static_assert(offsetof(HaulState, push2) == 0x094);
static_assert(offsetof(HaulState, score) == 0x0B4);
static_assert(offsetof(HaulState, shown) == 0x0C4);
static_assert(offsetof(HaulState, tallyDone) == 0x0D4);
static_assert(offsetof(HaulState, load) == 0x0D8);
static_assert(offsetof(HaulState, slots) == 0x0E8);
static_assert(offsetof(HaulState, lastCaught) == 0x0F8);
static_assert(offsetof(HaulState, ring) == 0x108);
static_assert(offsetof(HaulState, winner) == 0x178);
static_assert(offsetof(HaulState, counter) == 0x188);
static_assert(offsetof(HaulState, cooldown) == 0x198);
static_assert(offsetof(HaulState, itemsOnField) == 0x1A8);
static_assert(offsetof(HaulState, throwsInFlight) == 0x1AC);
static_assert(offsetof(HaulState, level) == 0x1B0);
static_assert(offsetof(HaulState, allHuman) == 0x1B4);
static_assert(offsetof(HaulState, delivered) == 0x1B8);
static_assert(offsetof(HaulState, deliveredCount) == 0xE18);
static_assert(offsetof(HaulState, chain) == 0xE28);
static_assert(offsetof(HaulState, chainPopup) == 0xE38);
static_assert(offsetof(HaulState, soundSource) == 0xE48);
static_assert(offsetof(HaulState, tallyStep) == 0xE50);
static_assert(offsetof(HaulState, colourA) == 0xE54);
static_assert(offsetof(HaulState, fadeStep) == 0xE5C);
static_assert(offsetof(HaulState, liveHazards) == 0xE60);
static_assert(offsetof(HaulState, facing) == 0xE64);
static_assert(offsetof(HaulState, spin) == 0xE7C);
static_assert(offsetof(HaulState, hazards) == 0xE84);
static_assert(offsetof(HaulState, hazardCount) == 0xEC0);
static_assert(offsetof(HaulState, items) == 0xEC4);
static_assert(offsetof(HaulState, itemCount) == 0x1680);
static_assert(offsetof(HaulState, cpuTarget) == 0x1684);
static_assert(offsetof(HaulState, lookAhead) == 0x16A4);
static_assert(offsetof(HaulState, hazardCopy) == 0x16A8);
static_assert(offsetof(HaulState, wait) == 0x16C0);
#endif
