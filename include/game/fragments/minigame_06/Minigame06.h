/* Mini-game 6, the footrace: four runners, one per player, run nine laps counterclockwise round a
 * rectangular track with an island in the middle. They run by themselves; a player only picks the
 * direction with the d-pad and lays traps with A. The runners that cross the line after their
 * last lap in the first frame anybody does are the winners. The leader's top speed is lowered and
 * after each lap a runner receives as many traps as its rank number. The game runs in the
 * library's run pattern (MgRun); its record is the overlay's, set up anew at each entry. Game
 * thread only. */

#pragma once

#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgTags.h"
#include "game/fragments/minigame_maths/MgMaths.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG06_NAME "fragment52"
#define MG06_CONSOLE_BASE 0x86400000u
#define MG06_GAME 6
#define MG06_LAYOUT 100
#define MG06_RUNNERS 4
#define MG06_LAPS 9
#define MG06_TRAPS 24
#define MG06_DUST 80
#define MG06_ICONS_PER_RUNNER 3
#define MG06_ICONS (MG06_RUNNERS * MG06_ICONS_PER_RUNNER)
#define MG06_ZONES 8
#define MG06_HUD_ANCHORS 5
#define MG06_MENU_ITEMS 9

#define MG06_BANK_TRACK 113
#define MG06_BANK_RUNNER 108

/* Image groups: traps, dust, shadows, item icons, the final-lap sign, the lap label, the rank
 * badges and the player tags. */
#define MG06_GROUP_TRAP 150
#define MG06_GROUP_DUST 159
#define MG06_GROUP_SHADOW 307
#define MG06_GROUP_ICON 384
#define MG06_GROUP_FINAL_LAP 385
#define MG06_GROUP_LAP_LABEL 386
#define MG06_GROUP_RANK 387
#define MG06_GROUP_TAGS 434

/* Sounds. */
#define MG06_SOUND_TICK 24327
#define MG06_SOUND_START 24328
#define MG06_SOUND_FINISH 24328
#define MG06_SOUND_LAP 24329
#define MG06_SOUND_FINAL_LAP 24330
#define MG06_SOUND_WINNER 7175
#define MG06_SOUND_WINNER_ARG 68
#define MG06_SOUND_TRAP_LAID 20230
#define MG06_SOUND_TRIP 24323
#define MG06_SOUND_STUN 21508
#define MG06_SOUND_STEP 24320
#define MG06_SOUND_DASH 20481
#define MG06_SOUND_CHEER 24326
#define MG06_SOUND_SULK 24325
#define MG06_SONG_RACE 34
#define MG06_SONG_FINAL_LAP 100

/* Runner flags: the MgObj flags word of each runner. */
#define MG06_RUNNER_WINNER 0x00010000u
#define MG06_RUNNER_STOPPED 0x00020000u
#define MG06_RUNNER_FINISHED 0x00040000u
#define MG06_RUNNER_CORNER_TOP_LEFT 0x00100000u
#define MG06_RUNNER_CORNER_BOTTOM_LEFT 0x00200000u
#define MG06_RUNNER_CORNER_TOP_RIGHT 0x00400000u
#define MG06_RUNNER_CORNER_BOTTOM_RIGHT 0x00800000u
#define MG06_RUNNER_CORNERS 0x00F00000u
#define MG06_RUNNER_LAID 0x01000000u
#define MG06_RUNNER_BOOST_WINDOW 0x02000000u
#define MG06_RUNNER_TURNED 0x04000000u
#define MG06_RUNNER_CAN_LAY 0x08000000u
#define MG06_RUNNER_BLOCKED 0x10000000u
#define MG06_RUNNER_KNOCKED 0x20000000u
#define MG06_RUNNER_ON_GRID 0x40000000u
#define MG06_RUNNER_TRIPPED 0x80000000u

/* Trap flags, in the trap's MgObj flags word. */
#define MG06_TRAP_ARMING 0x10000000u
#define MG06_TRAP_ARMED 0x20000000u
#define MG06_TRAP_EXPIRING 0x40000000u

/* Mg06Zone. */
#define MG06_ZONE_TOP_LEFT 0
#define MG06_ZONE_BOTTOM_LEFT 1
#define MG06_ZONE_BOTTOM_RIGHT 2
#define MG06_ZONE_TOP_RIGHT 3
#define MG06_ZONE_LEFT 4
#define MG06_ZONE_RIGHT 5
#define MG06_ZONE_UPPER 6
#define MG06_ZONE_LOWER 7

/* Input word bits of Mg06_UpdateRunner: the d-pad and A. */
#define MG06_INPUT_UP 0x0800u
#define MG06_INPUT_DOWN 0x0400u
#define MG06_INPUT_LEFT 0x0200u
#define MG06_INPUT_RIGHT 0x0100u
#define MG06_INPUT_DPAD 0x0F00u
#define MG06_INPUT_A 0x8000u

/* The work record's menu flag: the tuning menu is shown. */
#define MG06_MENU_SHOWN 0x80000000u

/* One runner (92 bytes). */
typedef struct Mg06Runner {
    int32_t player;
    int32_t zone;
    int32_t startQuarter;
    int32_t lapsRemaining;
    /* Laps done plus the fraction of the current lap; 10000 minus the rank once finished. */
    float progress;
    int32_t rank;
    float speed;
    /* Extra forward speed after laying a trap; decays. */
    float burst;
    /* Frames left of the dash look; pinned at 1 on the final lap. */
    int32_t dashFrames;
    float previousX, previousZ;
    /* Displacement collected from this frame's bumps, applied once. */
    float pushX, pushY, pushZ;
    int32_t stunFrames;
    int32_t dropCounter;
    int32_t items;
    /* Yaw in 16-bit angle units. */
    float targetFacing, facing;
    /* Computer runner: frames a trap must exist before it notices it, and its lane's offset. */
    int32_t reactionDelay;
    float laneOffset;
    /* The screen position of the runner's positional sounds. */
    int8_t soundPosition[2];
    uint8_t reserved90[6];
} Mg06Runner;

/* A trap's own record beside its object. */
typedef struct Mg06Trap {
    int32_t frame;
    uint8_t owner;
    uint8_t ownerLaps;
    uint8_t zone;
    uint8_t reserved7;
} Mg06Trap;

/* An item icon: its runner and place, and the ease that lets it appear or disappear. */
typedef struct Mg06Icon {
    int32_t runner;
    int32_t slot;
    /* 0 hidden, 1 appearing or shown, 2 disappearing. */
    int32_t state;
    int32_t frame;
    uint8_t alpha;
} Mg06Icon;

/* A dust puff: tinted by its runner's player when the runner had just laid a trap (player + 1),
 * plain when 0. */
typedef struct Mg06Dust {
    int32_t tint;
} Mg06Dust;

/* A HUD anchor: its current screen place and its eased move. */
typedef struct Mg06HudAnchor {
    int32_t x, y;
    float startX, startY;
    float endX, endY;
    int32_t frame;
    int32_t duration;
} Mg06HudAnchor;

/* An eased camera move from one eye and target to another. */
typedef struct Mg06CameraMove {
    Vec3f startEye, startTarget;
    Vec3f endEye, endTarget;
    int32_t frame;
    int32_t duration;
} Mg06CameraMove;

/* The island's outline: a face between two corner points with the direction preset it gives a
 * runner that runs into it (-1 none), and a post at a corner with its push direction. */
typedef struct Mg06Face {
    int32_t cornerA;
    int32_t cornerB;
    int32_t preset;
} Mg06Face;

typedef struct Mg06Post {
    int32_t corner;
    float pushX, pushZ;
} Mg06Post;

/* A steering direction: 0 left, 1 down, 2 right, 3 up. */
typedef struct Mg06Preset {
    float dx, dz;
    uint16_t yaw;
} Mg06Preset;

typedef struct Mg06Work {
    /* Tuning values: units per frame, per frame, laps. */
    float topSpeed;
    float accelBase;
    int32_t laps;
    uint32_t menuFlag;
    Vec3f eye, target;
    Mg06CameraMove cameraMove;
    /* The frame: phase, next phase, session, outcome, layer flags, frame counter, opening screen,
     * results panel, demo control and player markers. */
    MgRun run;
    SceneNode* scene;
    /* The camera node, once its callback has run. */
    SceneCamera* cameraNode;
    MgCamera camera;

    SceneNode* runModels[MG06_RUNNERS];
    SceneNode* dashModels[MG06_RUNNERS];
    SceneNode* trackModels[2];
    SceneNode* trapModel;
    SceneNode* dustModel;
    SceneNode* shadowModel;
    SceneNode* iconModel;
    /* The pictures' sprite lists: trap, dust, shadow, icon. */
    DisplayCommand* sprites[4];
    /* Runners, traps, icons. */
    SceneNode groups[3];
    SceneObject tracks[2];

    MgObjPool runnerPool;
    MgObj runnerSlots[MG06_RUNNERS];
    MgObjPool trapPool;
    MgObj trapSlots[MG06_TRAPS];
    Mg06Trap traps[MG06_TRAPS];
    MgObjPool dustPool;
    MgObj dustSlots[MG06_DUST];
    Mg06Dust dust[MG06_DUST];
    MgObjPool shadowPool;
    MgObj shadowSlots[MG06_RUNNERS];
    MgObjPool iconPool;
    MgObj iconSlots[MG06_ICONS];
    Mg06Icon icons[MG06_ICONS];
    MgObjPool figurePool;
    MgObj figureSlots[MG06_RUNNERS];
    MgTagSet tags;

    Mg06Runner runners[MG06_RUNNERS];
    /* Each runner's object (null before the grid), shadow and icons. */
    MgObj* runnerObjs[MG06_RUNNERS];
    MgObj* shadowObjs[MG06_RUNNERS];
    MgObj* iconObjs[MG06_RUNNERS][MG06_ICONS_PER_RUNNER];
    Mg06Runner* leader;

    /* The final-lap sign's colour blend, and the HUD anchors (rank places 0..3, the lap counter). */
    uint8_t lapColours[2][4];
    int32_t lapColourFrame;
    Mg06HudAnchor anchors[MG06_HUD_ANCHORS];
    /* Laps completed this frame, one flag per runner. */
    int32_t lapDone[MG06_RUNNERS];
    /* The model each runner shows, and the cheers a winner has given. */
    SceneNode* shownModels[MG06_RUNNERS];
    int32_t cheers[MG06_RUNNERS];
    /* The tuning menu's labels, each ended inside its copy. */
    char menuLabels[MG06_MENU_ITEMS][13];

    /* The delayed music switch. */
    int32_t song;
    int32_t requestedSong;
    int32_t musicFrame;
    int32_t musicDelay;
} Mg06Work;

extern Mg06Work gMg06;

/* ---- Game data: the overlay's, filled from the cartridge image when the data images are lifted
 * (zeros until then); console addresses in brackets ------------------------------------------ */

/* The top speed in units per second [0x86409C38]. */
extern float gMg06TopSpeed;
/* Each zone's travel direction (dx, dz) [0x86409628]. */
extern float gMg06ZoneDirections[MG06_ZONES][2];
/* The geo lists of the track scene, the trap, the dust, the shadow and the item icon. */
#define MG06_GEO_SCENE 0
#define MG06_GEO_TRAP 1
#define MG06_GEO_DUST 2
#define MG06_GEO_SHADOW 3
#define MG06_GEO_ICON 4
#define MG06_GEO_LISTS 5
extern uint32_t gMg06GeoLists[MG06_GEO_LISTS];
/* The island's corner points (x, z) [0x86409668], faces [0x86409688] and posts [0x864096E8]; the
 * steering directions [0x864095F8]; the computer runners' chance of laying a trap by zone
 * [0x86409648]. */
extern float gMg06IslandCorners[4][2];
extern Mg06Face gMg06IslandFaces[4];
extern Mg06Post gMg06IslandPosts[4];
extern Mg06Preset gMg06Presets[4];
extern float gMg06ZoneChances[MG06_ZONES];
/* Per player a primary RGB (bytes 0..2) and a second RGB (bytes 4..6) [0x864095D0]; the dust's and
 * the traps' picture numbers [0x86409718, 0x86409720]; the tuning menu's labels [0x86409BD0] and its
 * bounds of the float items [0x864097F0] and of the laps [0x864097F8]. */
extern uint8_t gMg06PlayerColours[MG06_RUNNERS][8];
extern uint8_t gMg06DustFrames[8];
extern uint8_t gMg06TrapFrames[16];
extern char gMg06MenuLabels[MG06_MENU_ITEMS][12];
extern float gMg06MenuFloatBounds[2];
extern int32_t gMg06MenuIntBounds[2];

/* The callbacks its geo lists name (the camera, the trap, dust, shadow and icon cards); their
 * console addresses and the overlay's ROM offset are data, bound by Minigame06_BindCodeAddresses. */
#define MG06_CODE_ADDRESSES 5
extern uint32_t gMg06RomStart;
extern uint32_t gMg06CallbackAddresses[MG06_CODE_ADDRESSES];
extern CodeAddressEntry gMg06CodeAddresses[MG06_CODE_ADDRESSES];
void Minigame06_BindCodeAddresses(void);

/* The overlay's registry entry (its ROM range comes with the table set) and its run pattern. */
extern const FragmentRegistryEntry gMinigame06Fragment;
extern const MgRunGame gMg06Game;

/* ---- The race ---------------------------------------------------------------------------------- */

/* The overlay's entry: the session is the pointer; returns the outcome. */
uint32_t Minigame06_Main(uint32_t argument, void* session);
/* The frame's camera step: the camera's matrices and the delayed music switch. */
void Minigame06_Update(MgRun* run);
void Minigame06_Draw(MgRun* run);
void Minigame06_Setup(MgRun* run);
/* The round reset, named after its random seed's label. */
void func_86405CB4(void);
void Mg06_PlaceRunners(void);
/* The phase's own part of the frame's play step in the countdown, play and results; the run
 * pattern's hooks then walk the trap, dust and icon pools and collide with the track. */
void Mg06_CountdownStep(void);
void Mg06_PlayStep(void);
void Mg06_ResultsStep(void);
/* The end test: 1 one frame after the last runner finished. */
int32_t Mg06_CheckFinish(void);
void Mg06_SwitchMusic(int32_t song, int32_t delay);
/* The switch's frame: the requested song starts once its delay has run out. */
void Mg06_StepMusic(void);
/* The lap test of one runner: 1 when it completed a lap; the lap's fraction in fraction. */
int32_t Mg06_TestLap(MgObj* runner, float* fraction);
/* The ranks by progress, highest first, equal progress in player order; the leader is rank 0. */
void Mg06_RankRunners(void);

/* ---- Runners ------------------------------------------------------------------------------------ */

/* round(n x f / 60), half away from zero: a duration at 60 frames a second at the running rate. */
int32_t Mg06_Frames(int32_t n);
void Mg06_UpdateRunner(MgObj* runner, uint32_t input);
uint32_t Mg06_CpuInput(MgObj* runner);
void Mg06_Bump(MgObj* a, MgObj* b);
void Mg06_CollideTrack(void);
void Mg06_UpdateZone(MgObj* runner);
/* The d-pad's direction, unless a wall, the island or the race forbids it or it turns back. */
void Mg06_Steer(MgObj* runner, uint32_t input);
/* A computer runner's lane offset and reaction delay, drawn by level. */
void Mg06_DrawLaneOffset(Mg06Runner* runner);
void Mg06_SetReactionDelay(Mg06Runner* runner);
/* The armed traps of other runners within reach of the runner trip it (or, once it is down or
 * finished, only start expiring). */
void Mg06_CheckTrapHits(MgObj* runner);
/* The trap pool's update; at the end of the race every trap starts expiring. */
void Mg06_TrapUpdate(void);
void Mg06_ExpireAllTraps(void);
/* A computer runner's trap scan: moves the target point out round the traps ahead; 1 in danger. */
int32_t Mg06_CpuScanTraps(MgObj* runner, Vec3f* target);
/* Whether a computer runner presses A this frame. */
int32_t Mg06_CpuDropDecision(MgObj* runner);
/* Rising after a trip, falling and bouncing on the ground. */
void Mg06_VerticalMotion(MgObj* runner);
/* An object's three words as floats: a runner's direction x, vertical speed and direction z; a
 * trap's or a puff's velocity. */
Vec3f Mg06_Motion(const MgObj* obj);
void Mg06_SetMotion(MgObj* obj, Vec3f motion);

/* ---- Presentation ------------------------------------------------------------------------------ */

void Mg06_MoveCamera(int32_t frames, const Vec3f* eye, const Vec3f* target);
/* The results' move to the winners (to all four when nobody won). */
void Mg06_MoveCameraToWinners(void);
int32_t Mg06_CameraCallback(int32_t event, SceneNode* node);
/* A runner's model, animation and sounds by its state, and its shadow under it. */
void Mg06_AnimateRunner(MgObj* runner);
/* The opening screen's four figures, and their run off the screen behind its fade-out. */
void Mg06_CreateFigures(void);
void Mg06_UpdateFigure(void);
void Mg06_SpawnDust(MgObj* runner);
void Mg06_UpdateDust(void);
/* A puff's colour (tint 0 plain, else the player + 1) and alpha at its age. */
uint32_t Mg06_DustColour(int32_t tint, int32_t age);
uint8_t Mg06_TrapAlpha(const MgObj* trap);
void Mg06_UpdateShadow(MgObj* shadow, const MgObj* runner);
/* A placed runner's shadow and its three hidden item icons. */
void Mg06_CreateRunnerMarks(int32_t player);
void Mg06_UpdateIcon(void);
/* Icons k < count of the runner appear; icon k disappears. */
void Mg06_ShowIcons(int32_t runner, int32_t count);
void Mg06_HideIcon(int32_t runner, int32_t k);
/* The cards' draw hooks. */
int32_t Mg06_DrawTrap(int32_t event, SceneNode* node);
int32_t Mg06_DrawDust(int32_t event, SceneNode* node);
int32_t Mg06_DrawShadow(int32_t event, SceneNode* node);
int32_t Mg06_DrawIcon(int32_t event, SceneNode* node);
/* The HUD's anchors at the round reset, at the start, when the first runner finishes (the lap
 * counter leaves) and at the end of the race (the rank column's results row). */
void Mg06_ResetHud(void);
void Mg06_SlideHudIn(void);
void Mg06_SlideLapCounterOut(void);
void Mg06_SlideRanksToResults(void);
/* Not in demo play. */
void Mg06_DrawHud(void);
/* The developers' tuning menu: set up with the race; R on controller 3 shows and hides it. The
 * frame reaches neither its step nor its draw. */
void Mg06_SetupTuningMenu(void);
void Mg06_StepTuningMenu(void);
void Mg06_DrawTuningMenu(void);

#ifdef __cplusplus
}

static_assert(sizeof(Mg06Runner) == 92);
#endif
