// Mini-game 6's race: the entry over the run pattern, the set-up and round reset, the start grid,
// the countdown, play with its laps, ranks and traps handed out, the finish, the results and the
// delayed music switch.

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Arctangent.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/Timers.h"

#include "Minigame06Internal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs a four-runner footrace through a shared run loop: Minigame06_Main clears the work record
// and hands MgRun_Main the hook table gMg06Game. The set-up hook builds models and pools once and
// then resets the round; a replay repeats only the reset. The count, play and result hooks each
// move the runners, exchange pushes, step the object pools and collide with the track, in that
// order. Nearly all state lives in gMg06, whose runner objects can be null, so loops test each
// one. Laps feed progress, progress feeds ranks, and ranks decide the traps handed out.
Mg06Work gMg06;
// Top speed in units per second. Set-up divides it by the frame rate, and a value that is zero,
// negative or not finite makes Minigame06_Main refuse the race.
float gMg06TopSpeed;
// The x and z direction for each zone. The lap test multiplies it by the runner's radius to find
// the runner's leading edge.
float gMg06ZoneDirections[MG06_ZONES][2];
// A zero entry is allowed: Build then returns a null model for it.
uint32_t gMg06GeoLists[MG06_GEO_LISTS];
uint32_t gMg06RomStart;
uint32_t gMg06CallbackAddresses[MG06_CODE_ADDRESSES];

namespace {

// The order here is shared with gMg06CodeAddresses and gMg06CallbackAddresses, which are matched
// by index. Moving one callback means moving its entry in all three.
const GameFunction kCallbacks[MG06_CODE_ADDRESSES] = {
    reinterpret_cast<GameFunction>(&Mg06_CameraCallback), reinterpret_cast<GameFunction>(&Mg06_DrawTrap),
    reinterpret_cast<GameFunction>(&Mg06_DrawDust),       reinterpret_cast<GameFunction>(&Mg06_DrawShadow),
    reinterpret_cast<GameFunction>(&Mg06_DrawIcon),
};

} // namespace

CodeAddressEntry gMg06CodeAddresses[MG06_CODE_ADDRESSES] = {
    {0, 0, kCallbacks[0]}, {0, 0, kCallbacks[1]}, {0, 0, kCallbacks[2]}, {0, 0, kCallbacks[3]}, {0, 0, kCallbacks[4]},
};

const FragmentRegistryEntry gMinigame06Fragment = {0, MG06_CONSOLE_BASE, Minigame06_Main, MG06_NAME, 0};

namespace Mg06 {

bool InDemo() {
    return gMg06.run.session != nullptr && gMg06.run.session->kind == MG_KIND_DEMO;
}

// Kept within 0 to 3 because the computer runners index a three-entry table with levels 0 to 2 and
// treat 3 apart. Without a session the level is 1.
std::int32_t Level() {
    return gMg06.run.session != nullptr ? std::clamp<std::int32_t>(gMg06.run.session->level, 0, 3) : 1;
}

// Bit n of humans stands for player n: with humans at 5 (binary 0101), players 0 and 2 are people.
// In a demo the answer is false for everyone, so no pad steers a runner.
bool IsHuman(std::int32_t player) {
    return !InDemo() && gMg06.run.session != nullptr && (gMg06.run.session->humans >> player & 1) != 0;
}

// The object must not be null and its extra must point at a Mg06Runner, as InitPools and
// Mg06_PlaceRunners arrange. Callers test the object first.
Mg06Runner& RunnerOf(const MgObj* obj) {
    return *static_cast<Mg06Runner*>(obj->extra);
}

// Null before the grid is set, after a round reset and when the pool had no slot. The index is not
// checked.
MgObj* RunnerObj(std::int32_t player) {
    return gMg06.runnerObjs[player];
}

// Of a 32-bit draw the upper 24 bits are kept, which a float holds exactly. The result runs from 0
// up to but not including 1, so a chance of 0 never succeeds and a chance of 1 does every time.
float Uniform() {
    return static_cast<float>(Random_Next() >> 8) * 0x1p-24f;
}

float FramesPerSecond() {
    return static_cast<float>(Video_GetFramesPerSecond());
}

// Speed is in units per frame. The y part of the motion is left alone here, so height has to be
// handled by the caller.
void MoveAlong(MgObj* obj, float speed) {
    const Vec3f motion = Mg06_Motion(obj);
    obj->node.position.x += speed * motion.x;
    obj->node.position.z += speed * motion.z;
}

} // namespace Mg06

namespace {

using namespace Mg06;

// The entry's groups, then those of the shadow and icon cards.
constexpr std::int32_t kImageGroups[] = {MG06_GROUP_TRAP,      MG06_GROUP_DUST,      MG06_GROUP_TAGS,
                                         MG06_GROUP_FINAL_LAP, MG06_GROUP_LAP_LABEL, MG06_GROUP_RANK,
                                         MG06_GROUP_SHADOW,    MG06_GROUP_ICON};
// Sets the order of g.sprites, which the drawing code reads through its Sprite enum: trap, dust,
// shadow, icon. The two lists must stay in step.
constexpr std::int32_t kSpriteGroups[4] = {MG06_GROUP_TRAP, MG06_GROUP_DUST, MG06_GROUP_SHADOW, MG06_GROUP_ICON};
constexpr std::int32_t kFont2 = 1 << 2;
constexpr float kRunnerRadius = 23.2f;
// Three quarters of a turn in 65536ths. As a signed 16-bit value it is -16385, the same number the
// grid gives to facing and targetFacing, and it agrees with the starting motion of -1 along x.
constexpr std::uint16_t kStartYaw = 0xBFFF;
constexpr Vec3f kStartEye{120.0f, 430.0f, 40.0f};
constexpr Vec3f kStartTarget{120.0f, 0.0f, -210.0f};
constexpr Vec3f kOverviewEye{0.0f, 1049.5f, 553.0f};
constexpr Vec3f kOverviewTarget{0.0f, 30.0f, 30.0f};

// Runners and shadows are not stepped here: they are allocated without an update function and
// moved by the phase steps themselves.
void StepPools() {
    Mg06Work& g = gMg06;
    MgObj_UpdateAll(&g.trapPool);
    MgObj_UpdateAll(&g.dustPool);
    MgObj_UpdateAll(&g.iconPool);
}

// The push is cleared once applied; otherwise the same bump would move the runner again on the
// next frame.
void ApplyPush(Mg06Runner& r, MgObj* obj) {
    obj->node.position.x += r.pushX;
    obj->node.position.y += r.pushY;
    obj->node.position.z += r.pushZ;
    r.pushX = r.pushY = r.pushZ = 0.0f;
}

// Every pair once, in player order, then each runner's collected push.
void BumpAll() {
    for (std::int32_t a = 0; a < MG06_RUNNERS; ++a) {
        for (std::int32_t b = a + 1; b < MG06_RUNNERS; ++b) {
            if (RunnerObj(a) != nullptr && RunnerObj(b) != nullptr) {
                Mg06_Bump(RunnerObj(a), RunnerObj(b));
            }
        }
    }
}

// Used by the countdown and the results. Play applies each push in its own loop instead, because
// the lap test must see the pushed position.
void PushAll() {
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        if (MgObj* obj = RunnerObj(i)) {
            ApplyPush(RunnerOf(obj), obj);
        }
    }
}

SceneNode* Build(Arena* arena, std::uint32_t list) {
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

// Any model that cannot be built stays null from the clearing in Minigame06_Main.
void BuildModels(MgSession* session) {
    Mg06Work& g = gMg06;
    // The bank has to be loaded before the track models can be created from it.
    ModelBank_Load(MG06_BANK_TRACK);
    // The arena first claims all the free heap, since the size of the models is not known
    // beforehand.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.scene = Build(arena, gMg06GeoLists[MG06_GEO_SCENE]);
        g.trackModels[0] = Model_CreateFromBank(arena, MG06_BANK_TRACK, 0);
        g.trackModels[1] = Model_CreateFromBank(arena, MG06_BANK_TRACK, 1);
        g.trapModel = Build(arena, gMg06GeoLists[MG06_GEO_TRAP]);
        g.dustModel = Build(arena, gMg06GeoLists[MG06_GEO_DUST]);
        g.shadowModel = Build(arena, gMg06GeoLists[MG06_GEO_SHADOW]);
        g.iconModel = Build(arena, gMg06GeoLists[MG06_GEO_ICON]);
        // Gives the unused part of the heap back before the runners' run and dash models are built
        // below.
        Arena_ShrinkToFit(arena);
    }
    MgPlayer_BuildModelPairs(session, MG06_GAME, MG06_BANK_RUNNER, g.runModels, g.dashModels);
}

// Ties slot i of each pool to record i through extra, which the update and draw functions cast
// back to the record type. The scene roots and the shared group must exist already.
void InitPools() {
    Mg06Work& g = gMg06;
    // The groups come first because the trap and icon pools and the first track object are
    // attached to them.
    for (SceneNode& group : g.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    MgObj_InitPool(&g.runnerPool, g.runnerSlots, MG06_RUNNERS);
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        g.runnerSlots[i].extra = &g.runners[i];
    }
    MgObj_InitPoolFrom(&g.groups[1], &g.trapPool, g.trapSlots, MG06_TRAPS);
    for (std::int32_t i = 0; i < MG06_TRAPS; ++i) {
        g.trapSlots[i].extra = &g.traps[i];
    }
    MgObj_InitPool(&g.dustPool, g.dustSlots, MG06_DUST);
    for (std::int32_t i = 0; i < MG06_DUST; ++i) {
        g.dustSlots[i].extra = &g.dust[i];
    }
    MgObj_InitPool(&g.shadowPool, g.shadowSlots, MG06_RUNNERS);
    MgObj_InitPoolFrom(&g.groups[2], &g.iconPool, g.iconSlots, MG06_ICONS);
    for (std::int32_t i = 0; i < MG06_ICONS; ++i) {
        g.iconSlots[i].extra = &g.icons[i];
    }
    MgObj_InitPoolFrom(&MgSharedGroup, &g.figurePool, g.figureSlots, MG06_RUNNERS);
    g.run.figures = &g.figurePool;

    Obj_InitInGroup(&g.tracks[0], &g.groups[0]);
    Obj_InitInScene(&g.tracks[1]);
    for (std::int32_t i = 0; i < 2; ++i) {
        MgObj_SetModel(&g.tracks[i], g.trackModels[i]);
        g.tracks[i].scale = Vec3f{0.37f, 0.37f, 0.37f};
    }
}

// Writing the speed test as a negated comparison also rejects NaN, and isfinite rejects infinity.
// A single preset with no direction at all, dx and dz both zero, is enough to fail.
bool HasRaceData() {
    if (!(gMg06TopSpeed > 0.0f) || !std::isfinite(gMg06TopSpeed)) {
        return false;
    }
    return std::all_of(std::begin(gMg06Presets), std::end(gMg06Presets),
                       [](const Mg06Preset& p) { return p.dx != 0.0f || p.dz != 0.0f; });
}

// Cutting the parent keeps a tag from following a runner whose slot has been freed.
// Mg06_PlaceRunners attaches the tags again and clears the leaving flag.
void HideTags() {
    Mg06Work& g = gMg06;
    if (g.tags.slots == nullptr || g.tags.tags == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < MG_TAGS; ++i) {
        g.tags.slots[i].flags |= MG_OBJ_LEAVING;
        g.tags.tags[i].parent = nullptr;
    }
}

// The opening figures give way to the real runners, which get their places here and not in the
// round reset.
void ToGame(MgRun* /*run*/) {
    MgObj_FreeAll(&gMg06.figurePool);
    Mg06_PlaceRunners();
}

// Any state other than a step counts as the start: the race song is requested, the stopwatch runs
// and the HUD slides in.
void OnCount(MgRun* /*run*/, std::int32_t state) {
    if (state == MG_COUNT_STEP) {
        Sound_PlayEffect(MG06_SOUND_TICK);
        return;
    }
    Sound_PlayEffect(MG06_SOUND_START);
    Mg06_SwitchMusic(MG06_SONG_RACE, 30);
    MgTimer_Start();
    Mg06_SlideHudIn();
}

// Track collision comes last, so it works on positions already changed by movement and pushes.
void CountStep(MgRun* /*run*/) {
    Mg06_CountdownStep();
    StepPools();
    Mg06_CollideTrack();
}

// The finish is checked after everything else in the frame. Its 1 tells the run loop that all the
// runners are in.
std::int32_t PlayStep(MgRun* /*run*/) {
    Mg06_PlayStep();
    StepPools();
    Mg06_CollideTrack();
    return Mg06_CheckFinish();
}

void ResultStep(MgRun* /*run*/) {
    Mg06_ResultsStep();
    StepPools();
    Mg06_CollideTrack();
}

// Turns the winner flags on the runners into one 0 or 1 per player. Several can be set, as runners
// who finish on the same frame share the win.
void Winners(MgRun* /*run*/, std::int32_t flags[4], std::int32_t* showTimer) {
    std::int32_t won = 0;
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        const MgObj* obj = RunnerObj(i);
        flags[i] = obj != nullptr && (obj->flags & MG06_RUNNER_WINNER) != 0 ? 1 : 0;
        won += flags[i];
    }
    // A race everybody won has no winner.
    if (won == MG06_RUNNERS) {
        std::fill(flags, flags + MG06_RUNNERS, 0);
    }
    *showTimer = 1;
    Mg06_ExpireAllTraps();
    Mg06_SlideRanksToResults();
}

void Replay(MgRun* /*run*/) {
    func_86405CB4();
}

} // namespace

// The hooks MgRun_Main calls for this race. Note that the camera hook, Minigame06_Update, also
// counts down the delayed music.
const MgRunGame gMg06Game = {
    .tag = GAME_TAG('M', 'Y', 'R', 'M'),
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = 0x123,
    .textFlags = kFont2,
    .clearColour = 0x0401,
    .layout = MG06_LAYOUT,
    .game = MG06_GAME,
    .stickAsDpad = 1,
    .demoLength = 20,
    .setUp = &Minigame06_Setup,
    .teardown = nullptr,
    .camera = &Minigame06_Update,
    .placePlayers = &ToGame,
    .onCount = &OnCount,
    .countStep = &CountStep,
    .playStep = &PlayStep,
    .winners = &Winners,
    .resultStep = &ResultStep,
    .reset = &Replay,
    .drawScene = &Minigame06_Draw,
};

extern "C" {

void Minigame06_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMg06CodeAddresses, MG06_CODE_ADDRESSES, gMg06RomStart, gMg06CallbackAddresses,
                                    kCallbacks);
}

// The three words hold the bits of floats, not whole numbers. A plain conversion would turn a
// motion of 0.7 into 0, so reading and writing must both go through the bit casts.
Vec3f Mg06_Motion(const MgObj* obj) {
    return Vec3f{std::bit_cast<float>(obj->word0), std::bit_cast<float>(obj->word1),
                 std::bit_cast<float>(obj->word2)};
}

void Mg06_SetMotion(MgObj* obj, Vec3f motion) {
    obj->word0 = std::bit_cast<std::int32_t>(motion.x);
    obj->word1 = std::bit_cast<std::int32_t>(motion.y);
    obj->word2 = std::bit_cast<std::int32_t>(motion.z);
}

uint32_t Minigame06_Main(uint32_t /*argument*/, void* session) {
    auto* s = static_cast<MgSession*>(session);
    // Leaves every pointer null and every count zero, which the null tests throughout the race
    // rely on.
    std::memset(&gMg06, 0, sizeof gMg06);
    // Without the overlay's top speed or steering directions no runner could run a lap: no race,
    // back to the choice.
    if (!HasRaceData()) {
        std::fprintf(stderr, "[minigame] the footrace's track data is missing from the game data; it cannot run\n");
        gMg06.run.outcome = MgEntry_UnrunOutcome(s);
        return static_cast<uint32_t>(gMg06.run.outcome);
    }
    return static_cast<uint32_t>(MgRun_Main(&gMg06.run, &gMg06Game, s));
}

// The camera node is known only after the scene has called Mg06_CameraCallback, so until then the
// matrices are skipped.
void Minigame06_Update(MgRun* /*run*/) {
    Mg06Work& g = gMg06;
    if (g.cameraNode != nullptr) {
        MgCam_UpdateMatrices(&g.camera, g.cameraNode);
    }
    Mg06_StepMusic();
}

void Minigame06_Draw(MgRun* /*run*/) {
    if (gMg06.scene != nullptr) {
        Obj_DrawTree(gMg06.scene);
    }
    Mg06_DrawHud();
}

// The order matters: models before the pools that show them, scene roots and shared group before
// the pools attached to them, and the round reset last, because it frees pools and hides tags that
// must already be initialised.
void Minigame06_Setup(MgRun* run) {
    Mg06Work& g = gMg06;
    MgSession* session = run->session;
    BuildModels(session);
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    MgHud_LoadDigits();
    for (std::int32_t i = 0; i < 4; ++i) {
        g.sprites[i] = MgSprite_BuildDisplayList(Image_Get(kSpriteGroups[i], 0), MG_SPRITE_SEGMENT_TEXTURE);
    }
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    // Speeds become units per frame here. For accelBase, 51 gives 1.7 at 30 frames per second and
    // 0.85 at 60.
    g.topSpeed = gMg06TopSpeed / FramesPerSecond();
    g.accelBase = 51.0f / FramesPerSecond();
    g.laps = MG06_LAPS;
    g.menuFlag = 0;
    Mg06_SetupTuningMenu();
    InitPools();
    MgTag_Init(&g.tags, session->humans);
    run->state = MG_RUN_FADE_IN;
    func_86405CB4();
}

// Resets a round, both at set-up and for a replay. The lap count, top speed and acceleration are
// not touched, so values changed in the tuning menu carry over, while eye and target go back to
// the start view.
void func_86405CB4(void) {
    Mg06Work& g = gMg06;
    // Seeded before the figures are made, as they already draw random animation frames.
    Random_SetSeed(Port_XcheckRandom(6, "func_86405CB4", static_cast<std::uint32_t>(port_osGetTime())));
    MgObj_FreeAll(&g.runnerPool);
    // The pointers must go together with the freed slots, or RunnerObj would hand out runners that
    // no longer exist.
    std::fill(std::begin(g.runnerObjs), std::end(g.runnerObjs), nullptr);
    // The tags wait for their runners on the grid.
    HideTags();
    MgObj_FreeAll(&g.trapPool);
    MgObj_FreeAll(&g.dustPool);
    MgObj_FreeAll(&g.shadowPool);
    MgObj_FreeAll(&g.iconPool);
    std::fill(std::begin(g.shadowObjs), std::end(g.shadowObjs), nullptr);
    std::memset(g.iconObjs, 0, sizeof g.iconObjs);
    std::fill(std::begin(g.shownModels), std::end(g.shownModels), nullptr);
    std::fill(std::begin(g.cheers), std::end(g.cheers), 0);
    Mg06_CreateFigures();
    // Gives the lap counter a runner to read until the first ranking picks the real leader.
    g.leader = &g.runners[0];
    g.run.frame = 0;
    g.eye = kStartEye;
    g.target = kStartTarget;
    // A move with duration 0 is idle, so the camera stays at the start view set just above.
    g.cameraMove = Mg06CameraMove{};
    // With song and requestedSong equal, Mg06_StepMusic does nothing until a switch is asked for.
    g.song = 0;
    g.requestedSong = 0;
    g.musicFrame = 0;
    g.musicDelay = 0;
    Mg06_ResetHud();
    MgTimer_Hide();
}

// Places the runners in shuffled lanes. Object, record, tag and marks keep the player's own
// number; only the lane comes from the shuffle.
void Mg06_PlaceRunners(void) {
    Mg06Work& g = gMg06;
    std::int32_t order[MG06_RUNNERS] = {0, 1, 2, 3};
    // The limit is drawn again before every pass, from 0 to 400 in steps of 4, so both the number
    // of swaps and the number of random draws used vary.
    for (std::uint32_t n = 0; n < 4 * (Random_Next() % 101); ++n) {
        const std::uint32_t a = Random_Next() & 3;
        const std::uint32_t b = Random_Next() & 3;
        std::swap(order[a], order[b]);
    }
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = MgObj_Alloc(&g.runnerPool, nullptr);
        g.runnerObjs[i] = obj;
        if (obj == nullptr) {
            continue;
        }
        obj->extra = &g.runners[i];
        SceneObject* node = &obj->node;
        MgObj_SetModel(node, g.runModels[i]);
        g.shownModels[i] = g.runModels[i];
        Obj_SetAnimation(node, 1);
        Obj_SetAnimFrame(node, static_cast<std::int32_t>(Random_Next() % 7));

        const auto v = static_cast<float>(order[i]);
        // The lanes lie on a slant: lane 0 is at x 116, z -254.3 and lane 3 at x 227.36, z
        // -129.02.
        node->position = Vec3f{116.0f + 37.12f * v, 0.0f, 41.76f * v - 254.3f};
        Mg06Runner& r = g.runners[i];
        // Clears what the last round left. It must precede the lane offset and reaction delay
        // below, which are stored in this same record.
        r = Mg06Runner{};
        r.player = i;
        // Spent during the countdown as a short run-up: shrinking by a fifth each frame, it
        // carries the runner just under 80 units.
        r.speed = 20.0f;
        r.lapsRemaining = g.laps;
        r.rank = i;
        r.previousX = node->position.x;
        r.previousZ = node->position.z;
        Mg06_DrawLaneOffset(&r);
        Mg06_SetReactionDelay(&r);
        r.targetFacing = -16385.0f;
        r.facing = -16385.0f;
        obj->flags |= MG06_RUNNER_BOOST_WINDOW | MG06_RUNNER_ON_GRID;
        node->rotation.y = static_cast<std::int16_t>(kStartYaw);
        node->scale = Vec3f{0.04f, 0.04f, 0.04f};
        Mg06_SetMotion(obj, Vec3f{-1.0f, 0.0f, 0.0f});

        if (g.tags.tags != nullptr && g.tags.slots != nullptr) {
            MgTag& tag = g.tags.tags[i];
            tag.parent = &node->node;
            tag.offset = Vec3f{0.0f, 75.0f, 0.0f};
            tag.colour[0] = tag.colour[1] = tag.colour[2] = 255;
            tag.colour[3] = 175;
            MgObj& tagObj = g.tags.slots[i];
            tagObj.node.scale = Vec3f{1.5f, 1.5f, 1.5f};
            tagObj.flags &= ~MG_OBJ_LEAVING;
        }
        // Comes after the position is set, since the shadow is placed from it at once.
        Mg06_CreateRunnerMarks(i);
    }
}

void Mg06_CountdownStep(void) {
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        // Pressing A during the countdown costs a person the boost window; nothing in the
        // countdown gives it back.
        if (IsHuman(i) && (gPadStates[i].pressed & PAD_BUTTON_A) != 0) {
            obj->flags &= ~MG06_RUNNER_BOOST_WINDOW;
        }
        const float before = r.speed;
        r.speed *= 0.8f;
        MoveAlong(obj, r.speed);
        // Comparing the speeds before and after makes this fire once, on the frame the runner
        // slows below 1. From 20 that is the 14th step, at about 0.88. Runner 0's stop also starts
        // the camera's move to the overview.
        if (r.speed < 1.0f && before >= 1.0f) {
            if (i == 0) {
                Mg06_MoveCamera(80, &kOverviewEye, &kOverviewTarget);
            }
            if (obj->node.animIndex == 1) {
                Obj_SetAnimation(&obj->node, 0);
                Obj_SetAnimFrame(&obj->node, static_cast<std::int32_t>(Random_Next() % 16));
            }
        }
    }
    BumpAll();
    PushAll();
}

// Writes the fraction of the lap on every call, even when it returns 0, because Mg06_PlayStep
// builds progress from it.
int32_t Mg06_TestLap(MgObj* obj, float* fraction) {
    Mg06Runner& r = RunnerOf(obj);
    const std::int32_t zone = std::clamp(r.zone, 0, MG06_ZONES - 1);
    // Tests a point 23.2 units ahead of the centre, so the runner's front edge and not its middle
    // completes the lap.
    const float x = obj->node.position.x + kRunnerRadius * gMg06ZoneDirections[zone][0];
    const float z = obj->node.position.z + kRunnerRadius * gMg06ZoneDirections[zone][1];
    // The angle becomes a fraction of a turn, less a quarter so that zero falls on the line, and
    // is wrapped into 0 to 1. An angle of 0.375 gives 0.125; one of 0.1 gives -0.15, which wraps
    // to 0.85.
    float f = static_cast<float>(Math_Atan2S(x, -z)) / 65535.0f - 0.25f;
    f -= std::floor(f);
    *fraction = f;
    // After the last lap there is none to complete.
    if (f >= 0.25f || (obj->flags & MG06_RUNNER_CORNERS) != MG06_RUNNER_CORNERS || r.lapsRemaining <= 0) {
        return 0;
    }
    r.lapsRemaining -= 1;
    obj->flags &= ~MG06_RUNNER_CORNERS;
    Mg06_SetReactionDelay(&r);
    return 1;
}

// On equal progress the stable sort keeps the lower player number ahead. Rank 0 is first place,
// and the four ranks always differ.
void Mg06_RankRunners(void) {
    Mg06Work& g = gMg06;
    std::int32_t order[MG06_RUNNERS] = {0, 1, 2, 3};
    std::stable_sort(std::begin(order), std::end(order),
                     [&g](std::int32_t a, std::int32_t b) { return g.runners[a].progress > g.runners[b].progress; });
    for (std::int32_t k = 0; k < MG06_RUNNERS; ++k) {
        g.runners[order[k]].rank = k;
    }
    g.leader = &g.runners[order[0]];
}

// Moves everyone before testing bumps, then pushes and tests laps, then ranks, and only then
// rewards laps, so that each stage sees the finished result of the one before for all four
// runners.
void Mg06_PlayStep(void) {
    Mg06Work& g = gMg06;
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        std::uint32_t input = 0;
        if (IsHuman(i)) {
            const PadState& pad = gPadStates[i];
            // Directions count while held, but buttons only on the frame they are pressed, so
            // holding A does not act again and again.
            input = (pad.held & MG06_INPUT_DPAD) | (pad.pressed & ~MG06_INPUT_DPAD & 0xFFFFu);
        } else {
            input = Mg06_CpuInput(obj);
        }
        Mg06_UpdateRunner(obj, input);
        obj->age += 1;
    }
    BumpAll();
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        g.lapDone[i] = 0;
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        ApplyPush(r, obj);
        float fraction = 0.0f;
        g.lapDone[i] = Mg06_TestLap(obj, &fraction);
        // A finished runner keeps the fixed progress from Mg06_CheckFinish; recomputing it here
        // would lose the finishing order.
        if ((obj->flags & MG06_RUNNER_FINISHED) == 0) {
            // Laps done plus the part of the current one: with 3 laps, 2 remaining and a fraction
            // of 0.4, progress is 1.4.
            r.progress = static_cast<float>(g.laps - r.lapsRemaining) + fraction;
        }
        Mg06_AnimateRunner(obj);
        Mg06_SpawnDust(obj);
    }
    Mg06_RankRunners();
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        if (g.lapDone[i] == 0) {
            continue;
        }
        Mg06Runner& r = g.runners[i];
        if (r.lapsRemaining > 0) {
            // The further behind, the more traps: first place gets none and fourth gets three, up
            // to 3 held. Holding 1 in third place (rank 2) gives 3.
            r.items = std::min(r.items + r.rank, 3);
            Mg06_ShowIcons(i, r.items);
        } else {
            // A runner who has finished loses the remaining traps. Counting down first makes items
            // the index of the icon to hide.
            while (r.items > 0) {
                r.items -= 1;
                Mg06_HideIcon(i, r.items);
            }
        }
        // Lap sounds follow the leader alone. When the leader has no laps left nothing plays here;
        // the finish has its own sounds.
        if (&r != g.leader) {
            continue;
        }
        if (r.lapsRemaining == 1) {
            Sound_PlayEffect(MG06_SOUND_FINAL_LAP);
            Mg06_SwitchMusic(MG06_SONG_FINAL_LAP, 30);
        } else if (r.lapsRemaining >= 2) {
            Sound_PlayEffect(MG06_SOUND_LAP);
        }
    }
}

// Counts those marked on earlier frames before marking new ones. Everyone who arrives on the first
// finishing frame therefore wins, and the return value becomes 1 on the call after the last runner
// is marked.
int32_t Mg06_CheckFinish(void) {
    std::int32_t finished = 0;
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        const MgObj* obj = RunnerObj(i);
        finished += obj != nullptr && (obj->flags & MG06_RUNNER_FINISHED) != 0 ? 1 : 0;
    }
    bool newWinner = false;
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        if (r.lapsRemaining >= 1) {
            continue;
        }
        if (finished == 0) {
            obj->flags |= MG06_RUNNER_WINNER;
            newWinner = true;
        }
        if ((obj->flags & MG06_RUNNER_FINISHED) == 0) {
            obj->flags |= MG06_RUNNER_FINISHED;
            // Puts finishers above anyone still running and keeps their order: the first gets
            // 10000, the next, at rank 1, gets 9999.
            r.progress = 10000.0f - static_cast<float>(r.rank);
            if ((obj->flags & MG06_RUNNER_WINNER) != 0) {
                Sound_PlayEffectWithArg(MG06_SOUND_WINNER, MG06_SOUND_WINNER_ARG);
            }
            Sound_PlayEffect(MG06_SOUND_FINISH);
        }
    }
    // The stopwatch stops with the first finisher, not the last.
    if (newWinner) {
        MgTimer_Stop();
        Mg06_SlideLapCounterOut();
    }
    return finished == MG06_RUNNERS ? 1 : 0;
}

void Mg06_ResultsStep(void) {
    Mg06Work& g = gMg06;
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        Mg06_UpdateZone(obj);
        if ((obj->flags & MG06_RUNNER_STOPPED) != 0) {
            // A loser's age restarts at 0 on stopping, so 18 frames of speeding up follow, adding
            // about 2.3 in all, before the speed dies away by a tenth per frame.
            r.speed = obj->age < 19 ? r.speed + 0.13f : r.speed * 0.9f;
        } else {
            r.speed *= 0.94f;
        }
        MoveAlong(obj, r.speed);
        Mg06_VerticalMotion(obj);
    }
    BumpAll();
    PushAll();
    for (std::int32_t i = 0; i < MG06_RUNNERS; ++i) {
        MgObj* obj = RunnerObj(i);
        if (obj == nullptr) {
            continue;
        }
        Mg06Runner& r = RunnerOf(obj);
        if (r.speed < 1.0f && (obj->flags & MG06_RUNNER_STOPPED) == 0) {
            obj->flags |= MG06_RUNNER_STOPPED;
            if ((obj->flags & MG06_RUNNER_WINNER) == 0) {
                // Restarts the clock read by the speed-up above and points the motion where the
                // runner faces, so a loser moves off that way. Its vertical part is kept.
                obj->age = 0;
                const auto yaw = static_cast<std::uint16_t>(obj->node.rotation.y);
                Mg06_SetMotion(obj, Vec3f{Math_SinS(yaw), Mg06_Motion(obj).y, Math_CosS(yaw)});
            }
            // The final camera move waits for runner 0 to stop, whoever has won.
            if (i == 0) {
                Mg06_MoveCameraToWinners();
            }
            if (g.tags.slots != nullptr) {
                g.tags.slots[i].flags |= MG_OBJ_LEAVING;
            }
        }
        Mg06_AnimateRunner(obj);
        // The stopped runners' first frames are counted on this clock.
        obj->age += 1;
    }
}

// The old song gets the delay to stop, and Mg06_StepMusic starts the new one once the same number
// of steps has passed.
void Mg06_SwitchMusic(int32_t song, int32_t delay) {
    Mg06Work& g = gMg06;
    Sound_StopMusic(delay);
    g.requestedSong = song;
    g.musicFrame = 0;
    g.musicDelay = delay;
}

void Mg06_StepMusic(void) {
    Mg06Work& g = gMg06;
    if (g.requestedSong == g.song) {
        return;
    }
    g.musicFrame += 1;
    // The count is raised first, so a delay of 30 starts the song on the 30th step and a delay of
    // 0 on the next one. Setting song equal to the request then ends the wait.
    if (g.musicFrame >= g.musicDelay) {
        g.song = g.requestedSong;
        Sound_PlayMusic(g.song);
    }
}

} // extern "C"
