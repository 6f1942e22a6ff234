// Mini-game 0's race on the run pattern: the entry, the set-up and round reset, the spawn
// patterns, the phases' work, the race's end and its winners, with the game's data.

#include "game/fragments/minigame_00/Minigame00.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Objects.h"

#include "Minigame00Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Runs one round of a scrolling race through callbacks: Minigame00_Main clears gMg00 and hands the
// hook table gMg00Game to MgRun_Main, and the hooks do the work of each phase. Set-up loads images
// and models, ties pool slots to their data and ends in Mg00_ResetRound, which a replay calls
// again. In play, each step turns scroll distance into spawns, updates the pools and looks for the
// halted course that ends the race. Winners are then kept as flags on the player objects, which
// the results panel reads. Nearly all state sits in gMg00, so only one game can run at a time.
Mg00Work gMg00;
// Entries may be null; Mg00_BuildPatternList puts an empty pattern in their place.
const Mg00PatternEntry* gMg00Patterns[MG00_PATTERN_TABLE];
uint32_t gMg00RankModes[3][MG00_PLAYERS];
uint8_t gMg00TilePictures[3];
float gMg00ItemCeiling;
float gMg00ItemFloor;
float gMg00ItemFriction;
uint32_t gMg00GeoLists[MG00_GEO_LISTS];
int32_t gMg00LoaderColour;
uint32_t gMg00RomStart;
uint32_t gMg00CallbackAddresses[MG00_CODE_ADDRESSES];

namespace {

// The order matters: entry i is paired with entry i of gMg00CodeAddresses.
const GameFunction kCallbacks[MG00_CODE_ADDRESSES] = {
    reinterpret_cast<GameFunction>(&Mg00_FaceCameraA), reinterpret_cast<GameFunction>(&Mg00_FaceCameraB),
    reinterpret_cast<GameFunction>(&Mg00_SetScissor),  reinterpret_cast<GameFunction>(&Mg00_DrawEnemy),
    reinterpret_cast<GameFunction>(&Mg00_DrawTile),    reinterpret_cast<GameFunction>(&Mg00_DrawItem),
    reinterpret_cast<GameFunction>(&Mg00_DrawGlow),
};

} // namespace

CodeAddressEntry gMg00CodeAddresses[MG00_CODE_ADDRESSES] = {
    {0, 0, kCallbacks[0]}, {0, 0, kCallbacks[1]}, {0, 0, kCallbacks[2]}, {0, 0, kCallbacks[3]},
    {0, 0, kCallbacks[4]}, {0, 0, kCallbacks[5]}, {0, 0, kCallbacks[6]},
};

const FragmentRegistryEntry gMinigame00Fragment = {0, MG00_CONSOLE_BASE, Minigame00_Main, MG00_NAME, 0};

namespace Mg00 {

// Dropping the low 8 bits of a 32-bit draw leaves 24, which a float holds exactly, so the result
// lies in [0, 1). Converting all 32 bits could round up to 1.0.
float Unit() {
    return static_cast<float>(Random_Next() >> 8) * 0x1p-24f;
}

float Scale() {
    return gMg00.tuning.creatureScale;
}

// Grows with the creature scale: 28 units at the default scale of 1.
float Body() {
    return 700.0f * 0.04f * Scale();
}

Mg00Body& BodyOf(const MgObj* obj) {
    return *static_cast<Mg00Body*>(obj->extra);
}

// The seat number is clamped, so a body with a number out of range gets the first or last entry
// instead of reading past the array.
Mg00PlayerEntry& EntryOf(const MgObj* obj) {
    return gMg00.players[std::clamp(BodyOf(obj).player, 0, MG00_PLAYERS - 1)];
}

std::int32_t State() {
    return gMg00.run.state;
}

// The limit must not be negative, since std::clamp needs its lower bound no higher than its upper
// one.
float Clamp(float v, float limit) {
    return std::clamp(v, -limit, limit);
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

std::int16_t YawOfDegrees(float degrees) {
    // Half away from zero, the turn wrapping into 16 bits.
    const long units = std::lround(degrees * kDegree);
    // The unsigned casts keep the low 16 bits: 70000 units become 4464, and 40000 become -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(units)));
}

// The yaw is read as unsigned first, so -1 counts as 65535 units, nearly a full turn, and not as a
// small negative angle. A negative angle given to YawOfDegrees therefore does not come back
// negative.
float DegreesOfYaw(std::int16_t yaw) {
    return static_cast<float>(static_cast<std::uint16_t>(yaw)) / kDegree;
}

float MaxThrust() {
    return gMg00.tuning.thrust * 64.0f;
}

// The two axes are limited differently, and z is left alone. x is cut to the limit at once, while
// y is only pulled back by one flapSpeed per call. With the default of 9, a y of 20 over the limit
// is still 11 over afterwards, and one of 5 over ends 4 below it.
void LimitSpeed(Vec3f& v) {
    v.x = Clamp(v.x, kSpeedLimit);
    if (v.y > kSpeedLimit) {
        v.y -= gMg00.tuning.flapSpeed;
    } else if (v.y < -kSpeedLimit) {
        v.y += gMg00.tuning.flapSpeed;
    }
}

} // namespace Mg00

namespace {

using namespace Mg00;

constexpr std::int32_t kTag = GAME_TAG('M', 'Y', 'R', 'M');
// Fonts 3 and 5, beside those of the opening screen and the results panel.
constexpr std::int32_t kTextFlags = 0x28;
constexpr std::int32_t kCountStepFrames = 25;
constexpr std::int32_t kDiscardedDraws = 768;
constexpr std::uint8_t kPatternsOn = 0x80;
// The table entries of the list's first twelve slots; the others follow from entry 36.
constexpr std::int32_t kFirstSlots[12] = {6, 0, 7, 1, 12, 18, 13, 19, 24, 30, 25, 31};
constexpr std::int32_t kLaterSlotsFrom = 36;
// What a slot without a table entry holds: a pattern that ends at once.
constexpr Mg00PatternEntry kEmptyPattern = {0, 0, MG00_SPAWN_END, 0};
constexpr std::int32_t kImageGroups[] = {MG00_GROUP_ENEMY, MG00_GROUP_TILE, MG00_GROUP_ITEM, MG00_GROUP_GLOW,
                                         MG00_GROUP_LABELS};
constexpr float kTileScale = 3.375f;
constexpr float kTileX[MG00_TILES] = {-100.0f, 764.0f};

// A list address of zero gives a null model.
SceneNode* Build(Arena* arena, std::uint32_t list) {
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

// The final size of the models is not known beforehand, so each arena first takes all the free
// heap and is then shrunk to what was used. The shrinking has to come before the next arena is
// created, or that one would find nothing left. If an arena can't be created, its models stay null
// from the clearing in Minigame00_Main.
void BuildModels(MgSession* session) {
    Mg00Work& g = gMg00;
    ModelBank_Load(MG00_BANK_GOAL);
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.stage = Build(arena, gMg00GeoLists[MG00_GEO_STAGE]);
        g.itemModel = Build(arena, gMg00GeoLists[MG00_GEO_ITEM]);
        g.enemyModel = Build(arena, gMg00GeoLists[MG00_GEO_ENEMY]);
        g.tileModel = Build(arena, gMg00GeoLists[MG00_GEO_TILE]);
        g.glowSet.model = Build(arena, gMg00GeoLists[MG00_GEO_GLOW]);
        g.goalModel = Model_Create(arena, MG00_BANK_GOAL);
        Arena_ShrinkToFit(arena);
    }
    ModelBank_Load(MG00_BANK_CREATURE);
    for (std::int32_t p = 0; p < MG00_PLAYERS; ++p) {
        // Each in an arena of its own, shrunk so that the next finds room.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            g.playerModels[p] = Model_CreateAnimated(
                arena, MG00_BANK_CREATURE, static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(session, MG00_GAME, p)));
            Arena_ShrinkToFit(arena);
        }
    }
}

void LoadCreature() {
    Mg00Work& g = gMg00;
    Model_InitSystem();
    g.loader = ModelLoader_Create(MODEL_LOADER_MODELS);
    // Without the loader's thread nothing would answer.
    if (ModelLoader_IsThreadRunning() != 0 &&
        ModelLoader_RequestModel(g.loader, MG00_LOADER_MODEL, gMg00LoaderColour) != 0) {
        // Waits only for a request that was accepted.
        ModelLoader_Wait(g.loader);
    }
}

// Gives each slot a fixed partner in a parallel array of gMg00 through its extra pointer. BodyOf
// and PlaceTiles cast that pointer without a check, so the array's type must match what they
// expect. The goal's slot gets no partner. This must run before Mg00_ResetRound, which frees and
// allocates from these pools.
void InitPools() {
    Mg00Work& g = gMg00;
    MgObj_InitSharedGroup();
    MgObj_InitPool(&g.flyerPool, g.flyerSlots, MG00_FLYERS);
    for (std::int32_t i = 0; i < MG00_FLYERS; ++i) {
        g.flyerSlots[i].extra = &g.flyers[i];
    }
    g.run.figures = &g.flyerPool;
    MgObj_InitPool(&g.playerPool, g.playerSlots, MG00_PLAYERS);
    for (std::int32_t i = 0; i < MG00_PLAYERS; ++i) {
        g.playerSlots[i].extra = &g.playerBodies[i];
    }
    Mg00_InitGlows();
    MgObj_InitPool(&g.enemyPool, g.enemySlots, MG00_ENEMIES);
    for (std::int32_t i = 0; i < MG00_ENEMIES; ++i) {
        g.enemySlots[i].extra = &g.enemies[i];
    }
    MgObj_InitPool(&g.itemPool, g.itemSlots, MG00_ITEMS);
    for (std::int32_t i = 0; i < MG00_ITEMS; ++i) {
        g.itemSlots[i].extra = &g.itemBodies[i];
    }
    MgObj_InitPool(&g.tilePool, g.tileSlots, MG00_TILES);
    for (std::int32_t i = 0; i < MG00_TILES; ++i) {
        g.tileSlots[i].extra = &g.tilePictures[i];
    }
    MgObj_InitPool(&g.goalPool, &g.goalSlot, 1);
}

// Marks the tags as leaving instead of freeing them. A tag set without slots, as gMg00 holds right
// after it is cleared, is passed over.
void HideTags() {
    MgTagSet& tags = gMg00.tags;
    if (tags.slots == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < MG_TAGS; ++i) {
        tags.slots[i].flags |= MG_OBJ_LEAVING;
    }
}

// The tile pool should be empty here, as Mg00_ResetRound leaves it. A tile that finds no slot is
// left out.
void PlaceTiles() {
    Mg00Work& g = gMg00;
    for (const float x : kTileX) {
        MgObj* tile = MgObj_Alloc(&g.tilePool, &Mg00_UpdateTile);
        if (tile == nullptr) {
            continue;
        }
        *static_cast<std::int32_t*>(tile->extra) = MG00_TILE_NORMAL;
        MgObj_SetModel(&tile->node, g.tileModel);
        tile->node.position = Vec3f{x, 0.0f, -100.0f};
        tile->node.scale = Vec3f{kTileScale, kTileScale, kTileScale};
    }
}

void FireEntry(const Mg00PatternEntry& entry) {
    const std::uint8_t level = gMg00.level;
    switch (entry.kind) {
    case MG00_SPAWN_ENEMY:
        Mg00_SpawnEnemy(entry.height);
        break;
    case MG00_SPAWN_ENEMY_LEVEL1:
    case MG00_SPAWN_ENEMY_LEVEL2:
        // The kind is compared with the level directly, so the values of these two enumerators
        // double as the lowest level at which the enemy appears.
        if (level >= entry.kind) {
            Mg00_SpawnEnemy(entry.height);
        }
        break;
    case MG00_SPAWN_ITEM:
        Mg00_SpawnItem(entry.height);
        break;
    default:
        break;
    }
}

// The index must lie within the pattern list. The read position and the entry count start over
// together, because Mg00_SpawnPatterns advances both; the clock is left to the caller.
void StartPattern(std::int32_t index) {
    Mg00Work& g = gMg00;
    g.patternIndex = index;
    g.patternRead = g.patternList[index];
    g.patternEntries = 0;
}

// The intro's flyers give way to the real players; Mg00_ResetRound brings the flyers back for the
// next round.
void ToGame(MgRun* /*run*/) {
    MgObj_FreeAll(&gMg00.flyerPool);
    Mg00_CreatePlayers();
}

// Every state other than MG_COUNT_STEP is taken as the start of the race. Players not yet in place
// are placed at that moment, and the flag test keeps the others from being placed twice.
void OnCount(MgRun* /*run*/, std::int32_t state) {
    if (state == MG_COUNT_STEP) {
        Sound_PlayEffect(MG00_SOUND_TICK);
        return;
    }
    Sound_PlayEffect(MG00_SOUND_START);
    Sound_PlayMusic(MG00_SONG_RACE);
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        if (entry.object != nullptr && (entry.object->flags & MG00_PLAYER_PLACED) == 0) {
            Mg00_PlacePlayer(entry.object);
        }
    }
}

// The flyers make for their formation.
void CountStep(MgRun* /*run*/) {
    MgObj_UpdateAll(&gMg00.playerPool);
    MgObj_UpdateAll(&gMg00.tilePool);
}

std::int32_t PlayStep(MgRun* /*run*/) {
    Mg00_PlayStep();
    // The race's end leads to the results by itself.
    return 0;
}

void ResultStep(MgRun* /*run*/) {
    Mg00_StepPools();
}

// The scene goes on behind the after-game menu and the fade-out of a replay.
void EndStep(MgRun* run) {
    if (run->state == MG_RUN_END_MENU || run->next == MG_RUN_FADE_IN) {
        Mg00_StepPools();
    }
}

void Replay(MgRun* /*run*/) {
    Mg00_ResetRound();
}

} // namespace

// The initialisers must follow the order of the struct's members. The winners hook is null because
// Mg00_PlayStep calls Mg00_DecideWinners itself when it ends the race.
const MgRunGame gMg00Game = {
    .tag = kTag,
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = MG00_ASSET_FLAGS,
    .textFlags = kTextFlags,
    .clearColour = 1,
    .layout = MG00_LAYOUT,
    .game = MG00_GAME,
    .stickAsDpad = 1,
    .demoLength = 20,
    .setUp = &Minigame00_Setup,
    .teardown = nullptr,
    .camera = nullptr,
    .placePlayers = &ToGame,
    .onCount = &OnCount,
    .countStep = &CountStep,
    .playStep = &PlayStep,
    .winners = nullptr,
    .resultStep = &ResultStep,
    .endStep = &EndStep,
    .reset = &Replay,
    .drawScene = &Minigame00_Draw,
};

extern "C" {

void Minigame00_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMg00CodeAddresses, MG00_CODE_ADDRESSES, gMg00RomStart, gMg00CallbackAddresses,
                                    kCallbacks);
}

// With all four seats human (bits 0 to 3 set) the level is 1, whatever the session says. With
// humans at 0x07 the session's level stands.
uint8_t Mg00_LevelOf(const MgSession* session) {
    return session->humans == 0x0F ? 1 : session->level;
}

int32_t Mg00_InDemo(void) {
    return gMg00.run.session != nullptr && gMg00.run.session->kind == MG_KIND_DEMO ? 1 : 0;
}

// Bit n of humans stands for seat n, so 0x05 means seats 0 and 2. In a demo no seat counts as
// human.
int32_t Mg00_IsHuman(int32_t seat) {
    return Mg00_InDemo() == 0 && gMg00.run.session != nullptr && (gMg00.run.session->humans >> seat & 1) != 0 ? 1
                                                                                                              : 0;
}

uint32_t Minigame00_Main(uint32_t /*argument*/, void* session) {
    auto* s = static_cast<MgSession*>(session);
    // The clearing must come first: it drops everything left by an earlier play and would also
    // wipe the level set next.
    std::memset(&gMg00, 0, sizeof gMg00);
    gMg00.level = Mg00_LevelOf(s);
    return static_cast<uint32_t>(MgRun_Main(&gMg00.run, &gMg00Game, s));
}

// Anything not set below is zero. Most values come with the bounds of their range. Only
// scrollSpeed and raceTime are set again in Mg00_ResetRound, so a change to either default has to
// be made there too.
void Mg00_SetTuningDefaults(Mg00Tuning* t) {
    *t = Mg00Tuning{};
    t->creatureScale = 1.0f;
    t->creatureScaleMin = 0.1f;
    t->creatureScaleMax = 10.0f;
    t->scrollSpeed = -8.0f;
    t->scrollSpeedMin = -50.0f;
    t->scrollSpeedMax = 50.0f;
    t->flapType = 0;
    t->flapTypeMin = 0;
    t->flapTypeMax = 1;
    t->flapSpeed = 9.0f;
    t->flapSpeedMin = 0.0f;
    t->flapSpeedMax = 900.0f;
    t->thrust = 0.023f;
    t->thrustMin = 0.0f;
    t->thrustMax = 1.0f;
    t->playerBounce = 0.6f;
    t->playerBounceMin = 0.0f;
    t->playerBounceMax = 99.0f;
    t->enemyBounce = 20.5f;
    t->enemyBounceMin = 0.0f;
    t->enemyBounceMax = 99.0f;
    t->raceTime = 1200;
    t->raceTimeMin = 0;
    t->raceTimeMax = 108000;
    t->dropRate = 0.5f;
    t->dropRateMin = 0.0f;
    t->dropRateMax = 1.0f;
    t->gravity = -0.58f;
    t->gravityMin = -99.0f;
    t->gravityMax = 99.0f;
}

// The order carries dependencies: the tile images are loaded before the sprite is built from one
// of them, and the pools, tags and tuning are ready before Mg00_ResetRound uses them.
void Minigame00_Setup(MgRun* run) {
    Mg00Work& g = gMg00;
    MgSession* s = run->session;
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    MgHud_LoadDigits();
    g.tileSprite = MgSprite_BuildDisplayList(Image_Get(MG00_GROUP_TILE, gMg00TilePictures[MG00_TILE_NORMAL]),
                                             MG_SPRITE_SEGMENT_TEXTURE);
    BuildModels(s);
    Scene_InitRoots();
    for (SceneNode& group : g.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    Mg00_SetupTuningMenu();
    Mg00_SetTuningDefaults(&g.tuning);
    LoadCreature();
    InitPools();
    MgTag_Init(&g.tags, s->humans);
    MgFx_InitFlashPool(&g.flashes, MG00_FLASHES);
    MgFx_InitPuffPool(&g.puffs, MG00_PUFFS);
    MgFx_InitDriftPool(&g.drifts, MG00_DRIFTS);
    MgCount_SetStepFrames(kCountStepFrames);
    for (std::int32_t p = 0; p < MG00_PLAYERS; ++p) {
        // Human seats take labels from 6 up and the others from 2 up: seat 1 gets 7 when human and
        // 3 otherwise.
        g.hudLabels[p] = p + ((s->humans >> p & 1) != 0 ? 6 : 2);
    }
    run->drawFlags = 0;
    Mg00_ResetRound();
    if (Mg00_InDemo() != 0) {
        // The run pattern places the players and starts the countdown at once.
        Sound_StopMusic(40);
    }
}

void Mg00_ResetRound(void) {
    Mg00Work& g = gMg00;
    MgObj_FreeAll(&g.playerPool);
    MgObj_FreeAll(&g.enemyPool);
    MgObj_FreeAll(&g.itemPool);
    MgObj_FreeAll(&g.tilePool);
    MgObj_FreeAll(&g.goalPool);
    MgObj_FreeAll(&g.glowSet.pool);
    // The objects were just freed, so the entries must not go on pointing at their slots. Later
    // code takes null to mean that the seat has no player.
    for (Mg00PlayerEntry& entry : g.players) {
        entry.object = nullptr;
    }
    MgFx_ClearFlashes(&g.flashes);
    HideTags();
    PlaceTiles();
    g.goalStage = 0;
    // The last race ended with the speed at 0, so without this the course would stand still in a
    // replay.
    g.tuning.scrollSpeed = -8.0f;
    g.patternsOn = kPatternsOn;
    g.tuning.raceTime = 1200;
    g.resultsShown = 0;
    Mg00_BuildPatternList();
    Mg00_CreateIntroFlyers();
}

void Mg00_BuildPatternList(void) {
    Mg00Work& g = gMg00;
    // The draws are thrown away, but they move the generator on. Changing their number changes
    // every later random result, though not the pattern list, which uses none.
    for (std::int32_t i = 0; i < kDiscardedDraws; ++i) {
        Random_Next();
    }
    for (std::int32_t slot = 0; slot < MG00_PATTERN_SLOTS; ++slot) {
        // Slot 2 takes entry 7 from the table of first slots, and slot 15 takes 36 + 15 - 12 = 39.
        const std::int32_t entry = slot < 12 ? kFirstSlots[slot] : kLaterSlotsFrom + slot - 12;
        const Mg00PatternEntry* pattern = entry < MG00_PATTERN_TABLE ? gMg00Patterns[entry] : nullptr;
        g.patternList[slot] = pattern != nullptr ? pattern : &kEmptyPattern;
    }
    StartPattern(0);
    g.patternClock = 0.0f;
}

// The clock measures distance, not time: at a speed of -8 it gains 8 a step, passes 1000 on step
// 126 and starts the next pattern, going back to the first after the last. At speed 0 it stands
// still.
void Mg00_SpawnPatterns(void) {
    Mg00Work& g = gMg00;
    g.patternClock -= g.tuning.scrollSpeed;
    if (g.patternClock > 1000.0f) {
        g.patternClock = 0.0f;
        StartPattern((g.patternIndex + 1) % MG00_PATTERN_SLOTS);
    }
    // An entry's time is scaled from 255 parts to 1000 units: time 128 is about 502, reached at
    // 504 on step 63. Several entries can fire in one step. Only the next entry is tested, so a
    // pattern must be sorted by time, and times must stay below 255, since the clock never exceeds
    // 1000 here. The entry limit stops a pattern that has no end mark.
    while (g.patternEntries < MG00_PATTERN_MAX_ENTRIES && g.patternRead->kind != MG00_SPAWN_END &&
           g.patternClock > static_cast<float>(g.patternRead->time) / 255.0f * 1000.0f) {
        FireEntry(*g.patternRead);
        g.patternRead += 1;
        g.patternEntries += 1;
    }
}

void Mg00_StepPools(void) {
    Mg00Work& g = gMg00;
    MgObj_UpdateAll(&g.playerPool);
    MgObj_UpdateAll(&g.enemyPool);
    MgObj_UpdateAll(&g.itemPool);
    MgObj_UpdateAll(&g.tilePool);
    MgObj_UpdateAll(&g.goalPool);
}

void Mg00_PlayStep(void) {
    Mg00Work& g = gMg00;
    Mg00_AssignModes();
    if ((g.patternsOn & kPatternsOn) != 0) {
        Mg00_SpawnPatterns();
    }
    Mg00_StepPools();
    // Only counts down; reaching zero does not end the race here, and the value can go below it.
    g.tuning.raceTime -= 1;
    // The goal has halted the course; a course tuned to stand still never brings it.
    if (g.tuning.scrollSpeed == 0.0f && g.goalPool.used != 0) {
        g.run.state = MG_RUN_RESULTS;
        g.run.frame = 0;
        Sound_StopMusic(40);
        Mg00_DecideWinners();
    }
}

// Equal best scores all win: with 5, 9, 9 and 2, seats 1 and 2 are both winners. The best starts
// at 0, so a negative score can't win.
void Mg00_DecideWinners(void) {
    Mg00Work& g = gMg00;
    std::int32_t best = 0;
    for (const Mg00PlayerEntry& entry : g.players) {
        if (entry.object != nullptr) {
            best = std::max(best, entry.score);
        }
    }
    std::int32_t winners = 0;
    for (Mg00PlayerEntry& entry : g.players) {
        MgObj* obj = entry.object;
        if (obj == nullptr) {
            continue;
        }
        obj->flags |= MG00_PLAYER_BURST;
        obj->age = 0;
        Obj_SetAnimation(&obj->node, 5);
        // A random first frame from 0 to 11 keeps the players from all moving in step.
        Obj_SetAnimFrame(&obj->node, static_cast<std::int32_t>(Random_Next() % 12));
        if (entry.score == best) {
            obj->flags |= MG00_PLAYER_WINNER;
            winners += 1;
        } else {
            obj->flags |= MG00_PLAYER_LOSER;
        }
    }
    // Nobody beat anybody: no winner, and the panel at once.
    if (winners == MG00_PLAYERS) {
        for (Mg00PlayerEntry& entry : g.players) {
            entry.object->flags &= ~MG00_PLAYER_WINNER;
        }
        Mg00_ShowResults();
    }
}

// Acts once per round, until Mg00_ResetRound clears resultsShown. The winner flags must be settled
// before the call, since the panel is filled from them. A demo is left here without a panel.
void Mg00_ShowResults(void) {
    Mg00Work& g = gMg00;
    if (g.resultsShown != 0) {
        return;
    }
    g.resultsShown = 1;
    if (Mg00_InDemo() != 0) {
        MgDemo_Exit(&g.run.demo);
        return;
    }
    std::int32_t won[MG00_PLAYERS] = {};
    for (std::int32_t p = 0; p < MG00_PLAYERS; ++p) {
        const MgObj* obj = g.players[p].object;
        won[p] = obj != nullptr && (obj->flags & MG00_PLAYER_WINNER) != 0 ? 1 : 0;
    }
    MgResult_ShowWinners(&g.run.panel, g.run.session, MG00_GAME, won[0], won[1], won[2], won[3]);
}

} // extern "C"
