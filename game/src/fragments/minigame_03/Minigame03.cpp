// Mini-game 3's game as a whole: the entry over the run pattern, the tuning values, the set-up and
// round reset, the players and their skills, dropping eggs with the growing limit, scoring, the
// timer with its cues, the end of play and the results' gathering.

#include "game/fragments/minigame_03/Minigame03.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include "Minigame03Internal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

// Runs the egg game through the hooks in gMg03Game, which the shared run code receives from
// Minigame03_Main. Minigame03_Setup builds the pools, models and scene once; func_86202AC4 then
// puts a round back to its start, both there and on a replay. During play, Mg03_PlayStep spawns
// eggs, raises the egg limit, applies input and physics and counts the timer down, and
// Mg03_EndGame turns the scores into winner flags that the results hooks read. Nearly all state
// lives in gMg03, so set-up must come before any reset and a reset before play.
Mg03Work gMg03;
// One row of skills for each level. This table and the ones below stay outside gMg03, so the
// memset in Minigame03_Main does not wipe them.
int32_t gMg03Skills[MG03_LEVELS][MG03_PLAYERS];
Mg03GroundMesh gMg03GroundMeshes[MG03_MESHES];
// Entry 0 doubles as the fallback for a spot number out of range and as the source of the players'
// starting input mask.
Mg03Spot gMg03Spots[MG03_SPOTS];
Vec3f gMg03KickReach[MG03_KICK_REACH_ENTRIES];
// Zero means there is no scene list; set-up then leaves the scene null and drawing skips it.
uint32_t gMg03SceneList;
uint32_t gMg03ShadowGeoList;
uint32_t gMg03MarkerGeoList;
uint32_t gMg03ShadowList;
uint32_t gMg03ExtraList;
uint32_t gMg03ExtraCombine[2];
Vec3f gMg03MarkerAnchors[MG03_MARKERS];
float gMg03CameraLimits[2];
int16_t gMg03AngleLimits[2];
uint32_t gMg03RomStart;
uint32_t gMg03CallbackAddresses[MG03_CODE_ADDRESSES];

namespace {

// The callbacks have differing signatures, so they are stored under one common pointer type.
// Whoever calls one must go through its real signature again.
template <typename Function>
GameFunction Mg03Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of the MG03_CODE_ numbers; the four empty callbacks share one function.
const GameFunction kMg03Callbacks[MG03_CODE_ADDRESSES] = {
    Mg03Code(&Mg03_CameraCallback),   Mg03Code(&Mg03_FacingCallbackA), Mg03Code(&Mg03_FacingCallbackB),
    Mg03Code(&Mg03_DrawGround),       Mg03Code(&Mg03_DrawShadow),      Mg03Code(&Mg03_DrawMarker),
    Mg03Code(&Mg03_DrawListCallback), Mg03Code(&Mg03_EmptyCallback),   Mg03Code(&Mg03_EmptyCallback),
    Mg03Code(&Mg03_EmptyCallback),    Mg03Code(&Mg03_EmptyCallback),
};

} // namespace

// Copies its pointers from kMg03Callbacks, so it must stay below that table: initialisers within
// one source file run from top to bottom. The zero numbers are placeholders until
// Minigame03_BindCodeAddresses has run.
CodeAddressEntry gMg03CodeAddresses[MG03_CODE_ADDRESSES] = {
    {0, 0, kMg03Callbacks[0]}, {0, 0, kMg03Callbacks[1]},  {0, 0, kMg03Callbacks[2]},
    {0, 0, kMg03Callbacks[3]}, {0, 0, kMg03Callbacks[4]},  {0, 0, kMg03Callbacks[5]},
    {0, 0, kMg03Callbacks[6]}, {0, 0, kMg03Callbacks[7]},  {0, 0, kMg03Callbacks[8]},
    {0, 0, kMg03Callbacks[9]}, {0, 0, kMg03Callbacks[10]},
};

const FragmentRegistryEntry gMinigame03Fragment = {0, MG03_CONSOLE_BASE, Minigame03_Main, MG03_NAME, 0};

namespace Mg03 {

// Answers false while no session is attached, as after the memset in Minigame03_Main.
bool InDemo() {
    return gMg03.run.session != nullptr && gMg03.run.session->kind == MG_KIND_DEMO;
}

// The timer is measured in this unit: 30 steps at 60 frames a second, 25 at 50. A round starts
// with 60 of them and loses one step per Mg03_PlayStep.
std::int32_t HalfRate() {
    return Video_GetFramesPerSecond() / 2;
}

// Read from the tuning value, which starts at 3, so a change to that value takes effect at the
// next call.
std::int32_t SubSteps() {
    return gMg03.physics.value;
}

// A bad index yields spot 0 rather than a read outside the table, so callers need no check but
// cannot tell that it happened.
const Mg03Spot& SpotAt(std::int32_t spot) {
    return gMg03Spots[spot >= 0 && spot < MG03_SPOTS ? spot : 0];
}

// The mask keeps the goal within 0 to 3; a goal of -1 reads entry 3.
Vec3f KickDirection(std::int32_t spot, std::int32_t goal) {
    const float* k = SpotAt(spot).kick[goal & 3];
    return Vec3f{k[0], k[1], k[2]};
}

// Steps back from the spot against the kick direction, so that the creature has the spot between
// itself and the goal. With the starting tuning the distance is 18 * 5 * 1.0 * 1.5 = 135 times the
// direction vector. The height is fixed at 30.
Vec3f StandingPoint(std::int32_t spot, std::int32_t goal) {
    const Mg03Spot& s = SpotAt(spot);
    const Vec3f dir = KickDirection(spot, goal);
    const float back = 18.0f * (5.0f * gMg03.creatureScale.value) * gMg03.spotOffset.value;
    return Vec3f{s.x - dir.x * back, 30.0f, s.z - dir.z * back};
}

// Only marks the tags as leaving; the slots stay allocated. Does nothing while the tag set has no
// slots or tags.
void HideTags() {
    MgTagSet& tags = gMg03.tags;
    if (tags.slots == nullptr || tags.tags == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < MG_TAGS; ++i) {
        tags.slots[i].flags |= MG_OBJ_LEAVING;
    }
}

namespace {

constexpr std::int32_t kFonts = 0x28;
// The drop points of the four sides.
constexpr Vec3f kDropPoints[4] = {
    {950.0f, 700.0f, 0.0f}, {-950.0f, 700.0f, 0.0f}, {0.0f, 700.0f, 950.0f}, {0.0f, 700.0f, -950.0f}};

// Every ground mesh must pass; a single unusable or empty one stops the game from starting.
bool HasArena() {
    return std::all_of(std::begin(gMg03GroundMeshes), std::end(gMg03GroundMeshes),
                       [](const Mg03GroundMesh& m) { return Mg03::MeshUsable(m) && m.vertexCount > 0; });
}

// Turns an egg's points into the index shared by the model and size tables. Any value other than
// 2, 3 or 5 counts as the plain kind 0.
std::int32_t EggKind(std::int32_t value) {
    switch (value) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

// Starts from 0, 1, 2, 3 and only swaps entries, so each side appears exactly once in every round
// of four drops.
void ResetSideOrder() {
    Mg03Work& g = gMg03;
    for (std::uint8_t i = 0; i < 4; ++i) {
        g.sideOrder[i] = i;
    }
    Mg03_ShuffleSides();
    g.dropped = 0;
}

void InitOrbit() {
    MgOrbit_Init(&gMg03.orbit, 56351, 8192, 56.0f, 47.0f, 56.0f, 2708.0f);
}

void InitPools() {
    Mg03Work& g = gMg03;
    // The groups must exist before the pools below are attached to them.
    for (SceneNode& group : g.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgObj_InitPoolFrom(&g.groups[0], &g.eggPool, g.eggSlots, MG03_EGGS);
    // Ties each slot to the egg data with the same index, so an object and its data always share a
    // slot number.
    for (std::int32_t i = 0; i < MG03_EGGS; ++i) {
        g.eggSlots[i].extra = &g.eggs[i];
    }
    MgObj_InitPoolFrom(&g.groups[1], &g.shadowPool, g.shadowSlots, MG03_SHADOWS);
    MgObj_InitPool(&g.arenaPool, g.arenaSlots, MG03_ARENA_PARTS);
    MgObj_InitPool(&g.creaturePool, g.creatureSlots, MG03_PLAYERS);
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        g.creatureSlots[i].extra = &g.creatures[i];
    }
    MgObj_InitPoolFrom(&g.groups[2], &g.markerPool, g.markerSlots, MG03_MARKERS);
    // The figures hang on the shared group, so MgObj_InitSharedGroup has to run before this.
    MgObj_InitPoolFrom(&MgSharedGroup, &g.figurePool, g.figureSlots, MG03_FIGURES);
}

// The figures belong to the time before play; they are freed here and the playing creatures take
// their place.
void ToGame(MgRun* /*run*/) {
    MgObj_FreeAll(&gMg03.figurePool);
    Mg03_SetupCreatures();
}

// Every state other than a counting step is taken as the start, which also brings in the music.
void OnCount(MgRun* /*run*/, std::int32_t state) {
    if (state == MG_COUNT_STEP) {
        Sound_PlayEffect(MG03_SOUND_TICK);
        return;
    }
    Sound_PlayEffect(MG03_SOUND_START);
    Sound_PlayMusic(MG03_SONG);
}

std::int32_t PlayStep(MgRun* /*run*/) {
    return Mg03_PlayStep();
}

// Reads the flags that Mg03_EndGame set, so it is only meaningful after play has ended. With all
// four level, every entry is 0.
void Winners(MgRun* /*run*/, std::int32_t flags[4], std::int32_t* showTimer) {
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        flags[i] = (gMg03.players[i].flags & MG03_PLAYER_WINNER) != 0 ? 1 : 0;
    }
    *showTimer = 0;
}

void ResultStep(MgRun* /*run*/) {
    Mg03_ResultsStep();
}

void Replay(MgRun* /*run*/) {
    func_86202AC4();
}

// The player with the goal, -1 when none has it.
std::int32_t OwnerOf(std::int32_t goal) {
    // Goals are handed out as 0 to 3 and afterwards only swapped, so at most one player can match.
    for (std::int32_t p = 0; p < MG03_PLAYERS; ++p) {
        if (gMg03.players[p].goal == goal) {
            return p;
        }
    }
    return -1;
}

// Called after the timer has been lowered. With 30 steps to the unit it beeps at 90, 60 and 30 and
// gives the last beep at 0; 1770 also divides evenly but shows 59 and stays silent.
void PlayCountdownBeep() {
    const std::int32_t half = HalfRate();
    const std::int32_t timer = gMg03.timer;
    // The first test also guards the remainder against a division by zero.
    if (half <= 0 || timer % half != 0) {
        return;
    }
    const std::int32_t shown = timer / half;
    if (shown == 0) {
        Sound_PlayEffect(MG03_SOUND_LAST_BEEP);
    } else if (shown <= 3) {
        Sound_PlayEffect(MG03_SOUND_BEEP);
    }
}

} // namespace
} // namespace Mg03

// The run code calls the game through these hooks; a null entry means the game has nothing to do
// at that point. The replay hook resets the round without repeating the set-up, so loaded models
// and pools are kept.
const MgRunGame gMg03Game = {
    .tag = GAME_TAG('M', 'Y', 'R', 'M'),
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = 0x127,
    .textFlags = Mg03::kFonts,
    .clearColour = 0xA579,
    .layout = MG03_LAYOUT,
    .game = MG03_GAME,
    .stickAsDpad = 1,
    .demoLength = 20,
    .setUp = &Minigame03_Setup,
    .teardown = nullptr,
    .camera = &Minigame03_Update,
    .placePlayers = &Mg03::ToGame,
    .onCount = &Mg03::OnCount,
    // Nothing moves before the start.
    .countStep = nullptr,
    .playStep = &Mg03::PlayStep,
    .winners = &Mg03::Winners,
    .resultStep = &Mg03::ResultStep,
    .reset = &Mg03::Replay,
    .drawScene = &Minigame03_Draw,
};

extern "C" {

// Both tables must keep the order of the MG03_CODE_ numbers, because they are matched by index.
void Minigame03_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMg03CodeAddresses, MG03_CODE_ADDRESSES, gMg03RomStart,
                                    gMg03CallbackAddresses, kMg03Callbacks);
}

// The object's three integer words hold the raw bits of floats: 1.0 is stored as 0x3F800000, not
// as 1. Use this and Mg03_SetVelocity instead of touching the words, since an ordinary conversion
// would give nonsense.
Vec3f Mg03_Velocity(const MgObj* obj) {
    return Vec3f{std::bit_cast<float>(obj->word0), std::bit_cast<float>(obj->word1),
                 std::bit_cast<float>(obj->word2)};
}

void Mg03_SetVelocity(MgObj* obj, Vec3f v) {
    obj->word0 = std::bit_cast<std::int32_t>(v.x);
    obj->word1 = std::bit_cast<std::int32_t>(v.y);
    obj->word2 = std::bit_cast<std::int32_t>(v.z);
}

uint32_t Minigame03_Main(uint32_t /*argument*/, void* session) {
    using namespace Mg03;
    auto* s = static_cast<MgSession*>(session);
    // Clears everything left from an earlier run, so pointers such as the scene and camera node
    // start null. It must come before the outcome is written or the run starts, as both live
    // inside gMg03.
    std::memset(&gMg03, 0, sizeof gMg03);
    // Without its floor every egg would fall through the arena: no game, back to the choice.
    if (!HasArena()) {
        std::fprintf(stderr,
                     "[minigame] the egg game's arena is missing from the game data; it cannot run\n");
        gMg03.run.outcome = MgEntry_UnrunOutcome(s);
        return static_cast<uint32_t>(gMg03.run.outcome);
    }
    return static_cast<uint32_t>(MgRun_Main(&gMg03.run, &gMg03Game, s));
}

void Minigame03_Update(MgRun* run) {
    Mg03Work& g = gMg03;
    // The camera node may not exist yet, while the orbit is advanced regardless.
    if (g.cameraNode != nullptr) {
        MgCam_UpdateMatrices(&g.camera, g.cameraNode);
    }
    MgOrbit_Update(&g.orbit);
    if (run->state == MG_RUN_RESULTS || run->state == MG_RUN_END_MENU) {
        Mg03_OrbitResults();
    }
}

void Minigame03_Draw(MgRun* run) {
    if (gMg03.scene != nullptr) {
        Obj_DrawTree(gMg03.scene);
    }
    // The scene is drawn in every state, but the score display is held back during the opening.
    if ((run->drawFlags & MG_RUN_DRAW_OPENING) == 0) {
        Mg03_DrawHud();
    }
}

// Restores every tuning value. Set-up calls it before the models, the round reset and the tuning
// menu, which work with these values; a replay does not call it and resets only the egg limit.
void Mg03_SetTuning(void) {
    Mg03Work& g = gMg03;
    const std::int32_t rate = Video_GetFramesPerSecond();
    const float f = static_cast<float>(rate);
    // Rates are divided by the frame rate to give amounts per step: at 60 frames a second gravity
    // is -2, shot power 11 and top speed 45; at 50 gravity is -2.4.
    g.gravity = {-120.0f / f, -6000.0f / f, 0.0f};
    g.bounce = {0.6f, 0.0f, 1.0f};
    g.shotPower = {660.0f / f, 0.0f, 9999.99f};
    g.speedMax = {2700.0f / f, 0.0f, 1000.0f};
    // Fewer steps a second need a stronger decay in each one to lose about the same speed over a
    // second.
    g.speedDecay = {rate == 60 ? 0.97f : 0.963f, 0.0f, 1.0f};
    g.physics = {3, 1, 10};
    g.eggLimit = {1, 0, 128};
    g.operation = {MG03_OPERATION_PLAY, 0, 3};
    g.shuffle = {0, 0, 1};
    g.eggSize = {0.8f, 0.1f, 10.0f};
    g.spotOffset = {1.5f, 0.0f, 3.0f};
    g.creatureScale = {1.0f, 0.1f, 10.0f};
    g.menuShown = 0;
}

void Minigame03_Setup(MgRun* run) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    MgSession* session = run->session;
    for (const std::int32_t group : {MG03_GROUP_SHADOW, MG03_GROUP_ARENA, MG03_GROUP_TAGS}) {
        Image_LoadGroup(group);
    }
    MgHud_LoadDigits();
    MgDebugMenu_Init();
    Mg03_SetTuning();
    ModelBank_Load(MG03_BANK_ARENA);
    ModelBank_Load(MG03_BANK_EGGS);
    InitOrbit();
    Scene_InitRoots();
    if (gMg03SceneList != 0) {
        // Takes all the free heap because the size of the scene is not known beforehand, then
        // gives back the rest. Anything allocated between creation and shrinking would find the
        // heap empty.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            g.scene = Geo_Build(arena, gMg03SceneList);
            Arena_ShrinkToFit(arena);
        }
    }
    MgObj_InitSharedGroup();
    InitPools();
    Mg03_BuildCreatureModels(session);
    MgTag_Init(&g.tags, session->humans);
    run->figures = &g.figurePool;
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        const bool human = (session->humans >> i & 1) != 0;
        // Human and computer players use separate runs of four pictures: player 2 gets 8 as a
        // human and 4 as a computer.
        g.tagPictures[i] = static_cast<std::uint8_t>(human ? 6 + i : 2 + i);
    }
    Mg03_BuildScene();
    // The first round is prepared by the same reset as a replay, and it needs the pools and tags
    // made above.
    func_86202AC4();
    Mg03_SetupTuningMenu();
}

// Brings a round back to its start. The order matters: the seed is set before the sides, skills
// and goals are drawn, and the old objects are freed before new figures are made.
void func_86202AC4(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    Random_SetSeed(Port_XcheckRandom(5, "func_86202AC4", static_cast<std::uint32_t>(port_osGetTime())));
    MgObj_FreeAll(&g.eggPool);
    MgObj_FreeAll(&g.shadowPool);
    MgObj_FreeAll(&g.creaturePool);
    // These pointers refer to slots just freed, so they must not outlive the pool's contents.
    std::fill(std::begin(g.creatureObjs), std::end(g.creatureObjs), nullptr);
    MgObj_FreeAll(&g.figurePool);
    // The tags wait for their creatures.
    HideTags();
    Mg03_CreateFigures();
    // The limit grows during play and has to start from 1 again, or a replay would begin with
    // several eggs.
    g.eggLimit.value = 1;
    g.spawnCounter = 0;
    ResetSideOrder();
    // At 60 frames a second this is 30 * 60 = 1800 steps.
    g.timer = HalfRate() * 60;
    Mg03_SetupPlayers();
    InitOrbit();
}

// Makes 0 to 10 random swaps. An entry may be swapped with itself, so the order can come out
// unchanged.
void Mg03_ShuffleSides(void) {
    std::uint8_t* order = gMg03.sideOrder;
    const std::uint32_t swaps = Random_Next() % 11;
    for (std::uint32_t i = 0; i < swaps; ++i) {
        // The first draw of each swap is not used.
        Random_Next();
        const std::uint32_t a = Random_Next() & 3;
        const std::uint32_t b = Random_Next() & 3;
        std::swap(order[a], order[b]);
    }
}

void Mg03_SetupPlayers(void) {
    Mg03Work& g = gMg03;
    const MgSession* s = g.run.session;
    for (std::int32_t i = 0; i < MG03_PLAYERS; ++i) {
        Mg03Player& p = g.players[i];
        // Wipes score, flags and skill from the previous round before the new values go in.
        p = Mg03Player{};
        p.flags = (s->humans >> i & 1) != 0 ? MG03_PLAYER_HUMAN : MG03_PLAYER_COMPUTER;
        p.input = static_cast<std::int16_t>(gMg03Spots[0].mask);
        p.goal = static_cast<std::uint8_t>(i);
    }
    // Needs the human and computer flags set in the loop above.
    Mg03_AssignSkills();
    // The standard layout gives player 0 goal 3 and player 3 goal 0, while players 1 and 2 keep
    // their own numbers.
    std::swap(g.players[0].goal, g.players[3].goal);
    // Off in the starting tuning; when on, up to 40 swaps mix the goals, and each still has
    // exactly one owner.
    if (g.shuffle.value != 0) {
        const std::uint32_t swaps = Random_Next() % 41;
        for (std::uint32_t i = 0; i < swaps; ++i) {
            Random_Next();
            const std::uint32_t a = Random_Next() & 3;
            const std::uint32_t b = Random_Next() & 3;
            std::swap(g.players[a].goal, g.players[b].goal);
        }
    }
}

// Deals the level's skills to the computer players in random order. Humans keep the skill of 0
// from the player reset.
void Mg03_AssignSkills(void) {
    Mg03Work& g = gMg03;
    // A level beyond the table plays as the strongest it has.
    const std::int32_t level = std::min<std::int32_t>(g.run.session->level, MG03_LEVELS - 1);
    std::int32_t values[MG03_PLAYERS];
    std::copy(std::begin(gMg03Skills[level]), std::end(gMg03Skills[level]), values);
    std::uint32_t computers = 0;
    for (const Mg03Player& p : g.players) {
        computers += (p.flags & MG03_PLAYER_COMPUTER) != 0 ? 1 : 0;
    }
    // With no computer players the remainders below would divide by zero.
    if (computers >= 1) {
        for (std::int32_t i = 0; i < 256; ++i) {
            // Mixes only as many leading entries as there are computers. With two of them, just
            // the first two skills of the row are used, and chance decides who gets which.
            const std::uint32_t a = Random_Next() % computers;
            const std::uint32_t b = Random_Next() % computers;
            std::swap(values[a], values[b]);
        }
    }
    std::int32_t next = 0;
    for (Mg03Player& p : g.players) {
        if ((p.flags & MG03_PLAYER_COMPUTER) != 0) {
            p.skill = std::clamp(values[next++], 0, 3);
        }
    }
}

// Runs one step of play and returns 1 once the time is up, otherwise 0. The timer is tested before
// it is lowered, so a timer of 1800 gives 1800 steps that return 0 and ends the game on the next.
int32_t Mg03_PlayStep(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    const std::int32_t half = HalfRate();
    const std::int32_t counted = g.spawnCounter;
    g.spawnCounter = counted + 1;
    // The old count runs from 0 to 10, so a spawn is tried on every eleventh step. The counter
    // restarts even when the limit is reached, so a freed place waits for the next try.
    if (counted >= 10) {
        g.spawnCounter = 0;
        if (g.eggPool.used < g.eggLimit.value && g.timer > 0) {
            // Better eggs appear only as the limit grows. The draw is 0 to 33: at limit 1 the
            // product stays at 33 or below and gives 1 point; at limit 2 it reaches 66, so draws
            // of 31 to 33 give 3 points; at limit 3 draws of 27 to 33 give 81 or more and thus 5.
            const std::int64_t r = static_cast<std::int64_t>(Random_Next() % 34) * g.eggLimit.value;
            Mg03_SpawnEgg(r > 80 ? 5 : r > 60 ? 3 : r >= 41 ? 2 : 1);
        }
    }
    // Adds an egg for every 20 units elapsed. With 30 steps to the unit, limit 1 becomes 2 once
    // more than 600 steps have passed and 2 becomes 3 after 1200; the next step would need more
    // than 1800, which the round never reaches.
    if (g.operation.value != MG03_OPERATION_ONE_EGG && 20 * g.eggLimit.value * half < half * 60 - g.timer) {
        g.eggLimit.value += 1;
    }
    Mg03_ApplyInput();
    Mg03_Physics();
    if (g.timer <= 0) {
        // Play is over; in demo play this repeats until the demo's fade-out has ended.
        g.timer = 0;
        Mg03_EndGame();
        return 1;
    }
    Mg03_SpawnShadows();
    g.timer -= 1;
    // True throughout the second half of the round, so the ramp is requested on each of those
    // steps.
    if (g.timer < half * 30) {
        Sound_SetTempoRamp(MG03_TEMPO_RAMP);
    }
    PlayCountdownBeep();
    return 0;
}

void Mg03_SpawnEgg(int32_t value) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    // Checked again here, so a call from elsewhere cannot exceed the limit either.
    if (g.eggPool.used >= g.eggLimit.value) {
        return;
    }
    MgObj* egg = MgObj_Alloc(&g.eggPool, &Mg03_UpdateEgg);
    if (egg == nullptr) {
        return;
    }
    static constexpr float kSizes[4] = {1.0f, 1.5f, 2.0f, 2.5f};
    const std::int32_t kind = EggKind(value);
    // Takes the next side in the shuffled order; the masks keep both indices within 0 to 3.
    const Vec3f drop = kDropPoints[g.sideOrder[g.dropped & 3] & 3];
    Mg03Egg& e = EggOf(egg);
    // Slots are reused, so the data of the egg that had this one before must be cleared.
    e = Mg03Egg{};
    e.value = value;
    e.size = kSizes[kind];
    // Both earlier positions start at the drop point, so the first step does not see a jump from
    // the origin.
    e.previous = drop;
    e.frameStart = drop;
    SceneObject& node = egg->node;
    MgObj_SetModel(&node, g.eggModels[kind]);
    // With the starting egg size of 0.8, a 1-point egg gets 0.8 * 0.75 * 1.0 = 0.6 and a 5-point
    // egg 1.5.
    const float scale = g.eggSize.value * 0.75f * e.size;
    node.scale = Vec3f{scale, scale, scale};
    node.position = drop;
    node.alpha = 255;
    Mtxf_Identity(&node.matrix);
    // The flag set below makes the node use its own matrix, so the position has to be written
    // there as well as in the position field.
    node.matrix.m[3][0] = drop.x;
    node.matrix.m[3][1] = drop.y;
    node.matrix.m[3][2] = drop.z;
    node.node.byteA =
        static_cast<std::uint8_t>((node.node.byteA | OBJ_FLAG_USE_MATRIX) & ~OBJ_FLAG_HIDE_CHILDREN);
    Mg03_SetVelocity(egg, Vec3f{0.0f, 0.0f, 0.0f});
    g.dropped += 1;
    // After the fourth drop the sides are shuffled anew, which also sets the count back to 0.
    if (g.dropped >= 4) {
        ResetSideOrder();
    }
}

// Each goal is a corner of the arena cut off by a diagonal where |x| + |z| reaches 1200: (-700,
// -600) adds up to 1300 and lies in goal 0, while (-500, -600) gives -1. The mixed strict and
// loose comparisons give each axis to one goal only, so (1300, 0) is goal 1 and never also goal 3.
int32_t Mg03_GoalAt(float x, float z) {
    if (x <= 0.0f && z < 0.0f && x + z <= -1200.0f) {
        return 0;
    }
    if (x > 0.0f && z <= 0.0f && x - z >= 1200.0f) {
        return 1;
    }
    if (x < 0.0f && z >= 0.0f && z - x >= 1200.0f) {
        return 2;
    }
    if (x >= 0.0f && z > 0.0f && x + z >= 1200.0f) {
        return 3;
    }
    return -1;
}

void Mg03_CheckGoal(MgObj* egg) {
    using namespace Mg03;
    // Physics keeps running in the results, so the timer test stops late eggs from changing the
    // score. The flag lets an egg score only once while it stays in the goal.
    if (gMg03.timer <= 0 || (egg->flags & MG03_EGG_SCORED) != 0) {
        return;
    }
    const Vec3f& p = egg->node.position;
    const std::int32_t goal = Mg03_GoalAt(p.x, p.z);
    if (goal < 0) {
        return;
    }
    const std::int32_t owner = OwnerOf(goal);
    if (owner >= 0) {
        Sound_PlayEffectVariant(MG03_SOUND_GOAL, owner);
        gMg03.players[owner].score += EggOf(egg).value;
    }
    // Set even when the goal has no owner, so the egg is not looked at again.
    egg->flags |= MG03_EGG_SCORED;
}

void Mg03_EndGame(void) {
    using namespace Mg03;
    Mg03Work& g = gMg03;
    // Starts from a real score rather than 0, so the maximum holds whatever the scores are.
    std::int32_t best = g.players[0].score;
    for (const Mg03Player& p : g.players) {
        best = std::max(best, p.score);
    }
    std::int32_t winners = 0;
    for (Mg03Player& p : g.players) {
        // Old flags are cleared first, so repeated calls with the same scores give the same
        // winners. Players who tie for the best score all win, unless all four do.
        p.flags &= ~MG03_PLAYER_WINNER;
        if (p.score == best) {
            p.flags |= MG03_PLAYER_WINNER;
            winners += 1;
        }
    }
    // All four level: nobody wins.
    if (winners == MG03_PLAYERS) {
        for (Mg03Player& p : g.players) {
            p.flags &= ~MG03_PLAYER_WINNER;
        }
    }
    Sound_StopMusic(MG03_MUSIC_FADE);
    Mg03_StartClosingMove();
    HideTags();
}

void Mg03_ResultsStep(void) {
    Mg03Work& g = gMg03;
    std::int32_t arrived = 0;
    std::int32_t winners = 0;
    for (const Mg03Player& p : g.players) {
        arrived += (p.flags & MG03_PLAYER_AT_SPOT) != 0 ? 1 : 0;
        winners += (p.flags & MG03_PLAYER_WINNER) != 0 ? 1 : 0;
    }
    // The winners are released together, once as many players have reached their spot as there are
    // winners. With no winners both counts can be 0, and the loop then changes nobody.
    if (arrived == winners) {
        for (Mg03Player& p : g.players) {
            if ((p.flags & MG03_PLAYER_WINNER) != 0) {
                p.flags |= MG03_PLAYER_GATHERED;
            }
        }
    }
    // Keeps objects moving after play; the timer is 0 by then, so Mg03_CheckGoal adds no points.
    Mg03_Physics();
}

} // extern "C"
