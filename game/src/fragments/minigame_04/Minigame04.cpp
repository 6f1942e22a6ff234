// Mini-game 4's entry on the run pattern, its set-up, the match reset, the state step with the
// game's own handling of the opening, countdown, play and results states, the clock, the ball
// pacing, scoring and the settings.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"

#include "Minigame04Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Drives a match for four sides from set-up to results. Minigame04_Main clears the shared state
// gMg04, hands the hook table gMg04Game to the run library and then loops over pads, step and draw
// until the run reaches its leave state. Play steps spawn balls, update the object pools and then
// tick the clock, which moves the run to the results by itself when time or the target score is
// reached. The counter frameCounter is shared: it paces new balls during play and delays the
// winners' panel afterwards, so both uses depend on when it is zeroed.
Mg04State gMg04;
Mg04Data gMg04Data;
Mg04Player gMg04Players[MG04_PLAYERS];
CodeAddressEntry gMg04CodeAddresses[MG04_CODE_ADDRESSES];

const FragmentRegistryEntry gMinigame04Fragment = {MG04_ROM_START, MG04_CONSOLE_BASE, Minigame04_Main, MG04_NAME, 0};

namespace Mg04 {

// Scales a 32-bit random word by 2 to the power -32, so 0x80000000 gives 0.5. The product is exact
// in double, but narrowing to float can round the topmost words up to 1.0, so a caller must not
// count on a result strictly below one.
float Fraction() {
    return static_cast<float>(static_cast<double>(Random_Next()) * 0x1p-32);
}

// The world position is projected through the game's camera to two signed bytes, which place the
// sound by where the object stands on screen.
void PlayEffectAt(std::int32_t id, const SceneObject* node) {
    std::int8_t bytes[2] = {0, 0};
    MgCam_ProjectToScreenBytes(&gMg04.camera, &node->position, bytes);
    Sound_PlayEffectFrom(id, bytes);
}

// The mask keeps the player index within 0..3, and any choice other than 0 selects the second
// model. The result is null when LoadModels found no arena for that model.
SceneNode* PlayerModel(std::int32_t n, std::uint8_t choice) {
    return gMg04.creatureModels[n & 3][choice != 0 ? 1 : 0];
}

} // namespace Mg04

namespace {

using namespace Mg04;

constexpr std::int32_t kTag = GAME_TAG('M', 'Y', 'R', 'M');
// The fonts of the game's texts beside the screens' own.
constexpr std::int32_t kTextFlags = 5 | 8;
constexpr std::int32_t kDemoHalfSeconds = 20;
constexpr std::int32_t kTarget = 5;
constexpr std::int32_t kScoringRule = 2;
constexpr std::int32_t kMatchSeconds = 60;
constexpr std::int32_t kAllowanceSeconds = 3;
constexpr std::int32_t kTempoSeconds = 30;
constexpr std::int32_t kMaxAllowance = 3;
// Mg04_ResultsStep compares for equality with this count, so the winners are worked out on a
// single frame as long as the counter starts below it.
constexpr std::int32_t kWinnersFrame = 8;
constexpr std::int32_t kCheerSpeed = 98302;
constexpr std::int32_t kSpeedTwo = 0x20000;
constexpr std::int32_t kImageGroups[] = {260, 147, 307, 151, 434, 415};

// Puts the word together byte by byte, so it works for any alignment and host byte order. The
// bytes 3F 80 00 00 give 1.0.
float BigEndianFloat(const std::uint8_t* p) {
    const std::uint32_t word = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                               static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    return std::bit_cast<float>(word);
}

// A list address of 0 means there is nothing to build and yields null, which users of the result
// have to allow for.
SceneNode* BuildList(Arena* arena, std::uint32_t list) {
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

// Banks are loaded before an arena is opened, because the arena claims the whole free heap and
// leaves no room until it is shrunk. If an arena cannot be made, its models stay null from the
// memset in Minigame04_Main.
void LoadModels() {
    Mg04State& g = gMg04;
    for (const std::int32_t bank : {MG04_BANK_FIELD, MG04_BANK_COMPANION, MG04_BANK_EXTRA, MG04_BANK_BALL}) {
        ModelBank_Load(bank);
    }
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.sceneRoot = BuildList(arena, gMg04Data.sceneList);
        for (std::int32_t i = 0; i < MG04_RIMS; ++i) {
            g.rimModels[i] = Model_CreateFromBank(arena, MG04_BANK_FIELD, i);
        }
        g.ballModel = Model_CreateFromBank(arena, MG04_BANK_BALL, 0);
        // The wall models follow the rim models in the same bank, so wall i is entry MG04_RIMS +
        // i. A change in the number of rims shifts them.
        for (std::int32_t i = 0; i < MG04_WALLS; ++i) {
            g.wallModels[i] = Model_CreateFromBank(arena, MG04_BANK_FIELD, MG04_RIMS + i);
        }
        g.companionModel = Model_CreateFromBank(arena, MG04_BANK_COMPANION, 0);
        g.markerModel = BuildList(arena, gMg04Data.markerList);
        g.puffModel = BuildList(arena, gMg04Data.puffList);
        Arena_ShrinkToFit(arena);
    }
    g.sceneCamera = SceneGroup_FindCamera(g.sceneRoot);
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(g.run.session, MG04_GAME, n));
        std::int32_t which = 0;
        // Each model in an arena of its own, shrunk so that the next bank and arena find room.
        for (const std::int32_t bank : {MG04_BANK_CREATURE, MG04_BANK_SECOND}) {
            ModelBank_Load(bank);
            if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
                g.creatureModels[n][which] = Model_CreateAnimated(arena, bank, hue);
                Arena_ShrinkToFit(arena);
            }
            // Counted outside the arena check, so the second bank still lands in slot 1 when the
            // first one found no memory.
            ++which;
        }
    }
}

// Needs the models from LoadModels and the scene group g.group, since walls and rims take their
// models as they are placed and two pools are set up from that group.
void InitPools() {
    Mg04State& g = gMg04;
    MgObj_InitPool(&g.walls, g.wallSlots, MG04_WALLS);
    Mg04_PlaceWalls();
    MgObj_InitPool(&g.players, g.playerSlots, MG04_PLAYERS);
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        // Slot n is tied to record n here, once for the whole run. Code that takes a slot later
        // reaches its record through this pointer.
        g.playerSlots[n].extra = &gMg04Players[n];
    }
    MgObj_InitPool(&g.companions, g.companionSlots, MG04_PLAYERS);
    MgObj_InitPoolFrom(&g.group, &g.rims, g.rimSlots, MG04_RIMS);
    Mg04_PlaceRims();
    MgObj_InitPoolFrom(&g.group, &g.puffs, g.puffSlots, MG04_PUFFS);
    MgObj_InitPool(&g.balls, g.ballSlots, MG04_BALLS);
    for (std::int32_t i = 0; i < MG04_BALLS; ++i) {
        // A ball's record belongs to its slot and is used again by the next ball there, which is
        // why Mg04_SpawnBall has to reset the hitters, push and spin.
        g.ballSlots[i].extra = &g.ballRecords[i];
    }
    MgObj_InitPool(&g.ballMarkers, g.markerSlots, MG04_BALLS);
    g.sprite = MgSprite_BuildDisplayList(Image_Get(MG04_GROUP_SPRITE, 0), MG_SPRITE_SEGMENT_TEXTURE);
    MgObj_InitPoolFrom(&MgSharedGroup, &g.cheers, g.cheerSlots, MG04_PLAYERS);
}

// ---- The run pattern's hooks ---------------------------------------------------------------

void SetUpHook(MgRun* /*run*/) {
    // The image groups go in before Mg04_Setup, because InitPools fetches an image there to build
    // the sprite's display list.
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    MgHud_LoadDigits();
    Mg04_Setup();
}

void CameraHook(MgRun* /*run*/) {
    // The scene camera can be missing, for instance when the scene was not built; the matrices
    // then keep their last values.
    if (gMg04.sceneCamera != nullptr) {
        MgCam_UpdateMatrices(&gMg04.camera, gMg04.sceneCamera);
    }
}

// Behind the cover after the opening screen, and at once in demo play: the opening screen's
// creatures make way for the players.
void PlacePlayersHook(MgRun* /*run*/) {
    MgObj_FreeAll(&gMg04.cheers);
    Mg04_CreatePlayers();
}

void OnCountHook(MgRun* /*run*/, int32_t count) {
    if (count == MG_COUNT_STEP) {
        Sound_PlayEffect(MG04_SOUND_COUNT_STEP);
    } else if (count == MG_COUNT_LAST_STEP) {
        Sound_PlayEffect(MG04_SOUND_COUNT_END);
        Sound_PlayMusic(MG04_SONG);
    }
}

// The match ends through the clock, which enters the results state itself.
int32_t PlayStepHook(MgRun* /*run*/) {
    Mg04_PlayStep();
    return 0;
}

void ResultStepHook(MgRun* /*run*/) {
    Mg04_ResultsStep();
}

void ResetHook(MgRun* /*run*/) {
    Mg04_Reset();
}

} // namespace

// The winners hook is null because Mg04_ResultsStep finds and shows the winners itself. The play
// hook likewise returns 0 throughout, as EndMatch sets the state directly.
const MgRunGame gMg04Game = {
    .tag = kTag,
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = MG04_ASSET_FLAGS,
    .textFlags = kTextFlags,
    .layout = MG04_LAYOUT,
    .game = MG04_GAME,
    .stickAsDpad = 1,
    .demoLength = kDemoHalfSeconds,
    .setUp = SetUpHook,
    .teardown = nullptr,
    .camera = CameraHook,
    .placePlayers = PlacePlayersHook,
    .onCount = OnCountHook,
    .playStep = PlayStepHook,
    .winners = nullptr,
    .resultStep = ResultStepHook,
    .reset = ResetHook,
    .drawScene = nullptr,
};

namespace {

// The state is tested before a frame starts, so the step that sets the leave state is still
// followed by one last draw.
void RunFrames() {
    while (gMg04.run.state != MG_RUN_LEAVE) {
        Pad_Update();
        Mg04_Step();
        Mg04_Draw();
    }
}

void EndMatch() {
    // The results state counts its frames from zero with the counter that paced the balls. Since
    // fixed values are set here, running this twice in one tick changes nothing.
    gMg04.frameCounter = 0;
    gMg04.timeLeft = 0;
    gMg04.run.state = MG_RUN_RESULTS;
}

} // namespace

extern "C" {

// Game steps run at half the video rate: 60 video frames give 30 steps. Time limits here are
// counted in these steps, so the match of 60 seconds is then 1800 steps long.
int32_t Mg04_FramesPerSecond(void) {
    return Video_GetFramesPerSecond() / 2;
}

// The two tables are parallel: address i stands for callback i. An entry added or moved in one
// must be matched in the other, and MG04_CODE_ADDRESSES must fit both.
void Minigame04_BindCodeAddresses(void) {
    static constexpr std::uint32_t kAddresses[MG04_CODE_ADDRESSES] = {0x863004E8u, 0x863004F0u, 0x863018C4u,
                                                                     0x86303F50u, 0x863040C4u};
    static const GameFunction kCallbacks[MG04_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Mg04_DrawNothing), reinterpret_cast<GameFunction>(&Mg04_DrawFloor),
        reinterpret_cast<GameFunction>(&Mg04_DrawTinted),  reinterpret_cast<GameFunction>(&Mg04_DrawPuff),
        reinterpret_cast<GameFunction>(&Mg04_DrawMarker),
    };
    MgLibrary_BindGameCodeAddresses(gMg04CodeAddresses, MG04_CODE_ADDRESSES, MG04_ROM_START, kAddresses, kCallbacks);
}

uint32_t Minigame04_Main(uint32_t /*argument*/, void* session) {
    // Zeroing comes before MgRun_SetUp, which runs on a member of this state. Null models, empty
    // pointers and the first run state rest on it; the player records lie outside and are not
    // touched.
    std::memset(&gMg04, 0, sizeof gMg04);
    MgRun_SetUp(&gMg04.run, &gMg04Game, static_cast<MgSession*>(session));
    RunFrames();
    MgRun_Teardown(&gMg04.run);
    return static_cast<uint32_t>(gMg04.run.outcome);
}

// The order matters: models before the pools that show them, the group before the pools made from
// it, and the settings before the reset, which copies the time limit into the clock.
void Mg04_Setup(void) {
    Mg04State& g = gMg04;
    const MgSession* s = g.run.session;
    // With all four bits of the human mask set there is no computer player to grade, so the
    // strength is fixed at 1 rather than taken from the session's level.
    g.strength = s->humans == 0x0F ? 1 : s->level;
    LoadModels();
    Scene_InitRoots();
    SceneGroup_Create(nullptr, &g.group);
    MgObj_InitSharedGroup();
    InitPools();
    Mg04_ComputeWallNormals();
    g.run.drawFlags = 0;
    Mg04_ApplySettings(gMg04Data.strength[std::min<std::int32_t>(g.strength, MG04_STRENGTH_ROWS - 1)]);
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        const bool human = (s->humans >> n & 1) != 0;
        // Computer players get kinds 2 to 5 and humans 6 to 9. With players 0 and 1 human the four
        // kinds are 6, 7, 4 and 5.
        g.markerKinds[n] = static_cast<std::uint8_t>(n + (human ? 6 : 2));
    }
    Mg04_Reset();
}

// The row must hold at least twelve bytes: three big-endian floats at offsets 0, 4 and 8. Speed
// cap, spin factor, target and time limit are the same for each strength.
void Mg04_ApplySettings(const uint8_t* row) {
    Mg04State& g = gMg04;
    Mg04Data& d = gMg04Data;
    g.speedCap = 4.0f;
    g.spinFactor = 1.0f;
    g.computerReaction = BigEndianFloat(row);
    g.reactionDecay = BigEndianFloat(row + 4);
    g.swingChance = BigEndianFloat(row + 8);
    g.target = kTarget;
    g.scoringRule = kScoringRule;
    // Mg04_Reset copies this into timeLeft, so a later change of the limit takes effect at the
    // next reset, while the target is read afresh in each clock tick.
    g.timeLimit = Mg04_FramesPerSecond() * kMatchSeconds;
    MgDebugMenu_Init();
    // The menu items receive the addresses of the live settings and of their bounds in gMg04Data,
    // so both must stay in place while the menu exists.
    MgDebugMenu_AddItem(0, 0, 0, d.labels[0], 12, 0, MG_DEBUG_I32, 5, 0, &g.timeLimit, &d.countMin, &d.countMax);
    MgDebugMenu_AddItem(0, 0, 1, d.labels[1], 12, 1, MG_DEBUG_I32, 2, 0, &g.target, &d.countMin, &d.countMax);
    MgDebugMenu_AddItem(0, 0, 2, d.labels[2], 12, 2, MG_DEBUG_F32, 2, 4, &g.speedCap, &d.speedCapMin,
                        &d.speedCapMax);
    MgDebugMenu_AddItem(0, 0, 3, d.labels[3], 12, 3, MG_DEBUG_F32, 1, 4, &g.spinFactor, &d.spinFactorMin,
                        &d.spinFactorMax);
}

// Walls and rims are left out of the freeing, as InitPools places them once; the walls are just
// moved again. The field size has to be set before Mg04_MoveWalls reads it.
void Mg04_Reset(void) {
    Mg04State& g = gMg04;
    for (MgObjPool* pool : {&g.balls, &g.players, &g.companions, &g.ballMarkers, &g.puffs}) {
        MgObj_FreeAll(pool);
    }
    g.fieldSize = MG04_FIELD_SIZE;
    Mg04_MoveWalls();
    g.ballAllowance = 1;
    g.timeLeft = g.timeLimit;
    Mg04_PlaceCheering();
}

void Mg04_PlaceCheering(void) {
    Mg04State& g = gMg04;
    const Mg04Pose& pose = gMg04Data.poses[MG04_POSE_START];
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        MgObj* cheer = MgObj_Alloc(&g.cheers, &Mg04_UpdateCheer);
        // A full pool ends the placing early, leaving the creatures placed so far.
        if (cheer == nullptr) {
            return;
        }
        MgObj_SetModel(&cheer->node, PlayerModel(n, pose.model));
        Obj_SetAnimation(&cheer->node, pose.animation);
        // A random start frame from 0 to 40 keeps the creatures from moving in step.
        Obj_SetAnimFrame(&cheer->node, static_cast<std::int32_t>(Random_Next() % 41));
        Obj_SetAnimSpeed(&cheer->node, kCheerSpeed);
        float slot[3];
        MgHud_SlotToWorld(slot, n);
        cheer->node.position = Vec3f{slot[0], slot[1] - 30.0f, slot[2]};
        cheer->node.scale = Vec3f{0.1f, 0.1f, 0.1f};
        // The player number is kept for Mg04_UpdateCheer, which needs it to pick the model for the
        // new pose.
        cheer->word0 = n;
    }
}

void Mg04_UpdateCheer(void) {
    if (!InState(MG_RUN_SET_UP)) {
        return;
    }
    MgObj* cheer = MgCurrentObj;
    SceneObject* node = &cheer->node;
    Obj_SetAnimSpeed(node, kSpeedTwo);
    // The roll is made while the creature still has its start animation, with a one in six chance
    // per update. After the swap the animation differs from the start pose, and the first test
    // ends the update without drawing a number.
    if (node->animIndex != gMg04Data.poses[MG04_POSE_START].animation || Random_Next() % 6 != 0) {
        return;
    }
    // This number is thrown away, but it advances the generator; dropping the call would shift the
    // random values that follow.
    Random_Next();
    const Mg04Pose& swap = gMg04Data.poses[MG04_POSE_COUNTDOWN_2];
    MgObj_SetModel(node, PlayerModel(cheer->word0, swap.model));
    Obj_SetAnimation(node, swap.animation);
}

void Mg04_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(10);
    RunFrames();
}

void Mg04_Step(void) {
    Mg04State& g = gMg04;
    // The state is read before MgRun_Step, which may change it. The test below needs both: a step
    // that leaves the countdown for play still updates the creatures here, while later play steps
    // do so through Mg04_UpdatePools.
    const std::int32_t state = g.run.state;
    if (state == MG_RUN_OPENING || state == MG_RUN_SET_UP) {
        MgObj_UpdateAll(&g.cheers);
    }
    MgRun_Step(&g.run);
    // The creatures take their countdown poses unless the pause menu holds the frame or left.
    const bool counting = g.run.state == MG_RUN_COUNTDOWN || g.run.state == MG_RUN_PLAY;
    if (state == MG_RUN_COUNTDOWN && counting && MgPause_IsOpen() == 0) {
        MgObj_UpdateAll(&g.players);
        MgObj_UpdateAll(&g.companions);
    }
}

void Mg04_Leave(int32_t outcome) {
    gMg04.run.outcome = outcome;
    MgRun_FadeOutTo(&gMg04.run, MG_RUN_LEAVE, -1, 10);
}

// Writes the best score and returns how many players share it: scores 3, 5, 5, 0 give a top of 5
// and a count of 2. A count of four means a draw among all.
int32_t Mg04_CountLeaders(int32_t* top) {
    std::int32_t best = gMg04Players[0].score;
    for (const Mg04Player& p : gMg04Players) {
        best = std::max(best, p.score);
    }
    *top = best;
    return static_cast<std::int32_t>(
        std::count_if(std::begin(gMg04Players), std::end(gMg04Players), [best](const Mg04Player& p) {
            return p.score == best;
        }));
}

// The quadrant of the ball decides who conceded: upper left 0, upper right 1, lower left 2, lower
// right 3, with zero counted as left or lower. That side loses a point and the last hitter gains
// one, unless it is the same side.
void Mg04_ScoreGoal(MgObj* ball) {
    const float x = ball->node.position.x;
    const float y = ball->node.position.y;
    const std::int32_t side = y > 0.0f ? (x <= 0.0f ? 0 : 1) : (x <= 0.0f ? 2 : 3);
    Mg04Player* players = gMg04Players;
    players[side].score -= 1;
    const std::uint8_t hitter = BallOf(ball)->lastHitter;
    if (hitter < MG04_PLAYERS && hitter != side) {
        players[hitter].score += 1;
    }
    // Scores are held at zero after both changes, so a player with no points loses nothing by
    // conceding.
    for (Mg04Player& p : gMg04Players) {
        p.score = std::max(p.score, 0);
    }
}

void Mg04_UpdatePools(void) {
    Mg04State& g = gMg04;
    // Three passes make one game step, so ball speeds are per pass: a heading of length 4 covers
    // 12 units a step before spin. Players move first, then balls, so Mg04_HitBalls tests this
    // pass's ball path against bats at their new places.
    for (int pass = 0; pass < 3; ++pass) {
        MgObj_UpdateAll(&g.players);
        MgObj_UpdateAll(&g.balls);
        Mg04_HitBalls();
        MgObj_UpdateAll(&g.ballMarkers);
        MgObj_UpdateAll(&g.puffs);
    }
    MgObj_UpdateAll(&g.companions);
    MgObj_UpdateAll(&g.walls);
}

void Mg04_PlayStep(void) {
    Mg04State& g = gMg04;
    const std::int32_t second = Mg04_FramesPerSecond();
    // At 30 steps a second this holds from 899 steps left down to the end, and the ramp is
    // requested again on each of those steps.
    if (g.timeLeft < second * kTempoSeconds) {
        Sound_SetTempoRamp(6);
    }
    if (g.timeLeft > 0) {
        g.frameCounter += 1;
        if (g.frameCounter > second * kAllowanceSeconds) {
            // The allowance climbs 1, 2, 3 and stays at 3, rising when the counter passes three
            // seconds, on the 91st step at 30 a second. At most one ball is spawned per step.
            g.ballAllowance = std::min(g.ballAllowance, kMaxAllowance - 1) + 1;
            g.frameCounter = 0;
        }
        if (g.balls.used < g.ballAllowance) {
            Mg04_SpawnBall();
        }
    }
    Mg04_UpdatePools();
    Mg04_TickClock();
}

// Runs after the pools, so goals of this step are already in the scores. The clock is tested
// before it is lowered: the step that finds it at zero ends the match.
void Mg04_TickClock(void) {
    Mg04State& g = gMg04;
    const std::int32_t second = Mg04_FramesPerSecond();
    const bool ranOut = g.timeLeft <= 0;
    g.timeLeft -= 1;
    const std::int32_t counted = ranOut ? 0 : g.timeLeft;
    if (ranOut) {
        EndMatch();
    }
    for (const Mg04Player& p : gMg04Players) {
        if (p.score >= g.target) {
            EndMatch();
            break;
        }
    }
    // The first test keeps a rate of zero from dividing. The remainder picks the step just after a
    // full second: at 30 a second, 89 steps left give (89 + 29) / 30 = 3, and 59 and 29 give 2 and
    // 1, each with a beep.
    if (second > 0 && counted % second == second - 1) {
        const std::int32_t s = (g.timeLeft + second - 1) / second;
        if (s == 0) {
            Sound_PlayEffect(MG04_SOUND_TIME_UP);
        } else if (s >= 1 && s <= 3) {
            Sound_PlayEffect(MG04_SOUND_BEEP);
        }
    }
}

void Mg04_ResultsStep(void) {
    Mg04State& g = gMg04;
    g.frameCounter += 1;
    if (g.frameCounter == kWinnersFrame) {
        std::int32_t top = 0;
        // Two or three players level at the top all win, but when all four are level nobody does.
        const bool nobody = Mg04_CountLeaders(&top) == MG04_PLAYERS;
        std::int32_t won[MG04_PLAYERS];
        for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
            won[n] = !nobody && gMg04Players[n].score == top ? 1 : 0;
        }
        if (InDemo()) {
            MgDemo_Exit(&g.run.demo);
        } else {
            MgResult_ShowWinners(&g.run.panel, g.run.session, MG04_GAME, won[0], won[1], won[2], won[3]);
        }
    }
    // The pools keep running so that balls still on the field slow down, drift and fade behind the
    // results.
    Mg04_UpdatePools();
}

} // extern "C"
