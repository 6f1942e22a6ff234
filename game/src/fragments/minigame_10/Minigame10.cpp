// Mini-game 10's entry, data check, set-up, round reset, state machine, pause and results.

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame10Internal.h"

#include "../../graphics/DisplayWords.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Takes one session of the game from entry to its outcome. Minigame10_Main clears the shared
// gMg10, turns back if the patterns or tuning are unusable, opens the screen, sets up and stays in
// Minigame10_RunLoop until the state is DONE. Minigame10_Update is the state machine: opening,
// throw-in, countdown, wait, play, results and end menu, from which a replay leads back to the
// start. Menu steps get Leave as their way out; it records the outcome and starts a fade that has
// to finish before DONE. Play works with gMg10.tune, a corrected copy of gMg10Data.
Mg10Game gMg10;
Mg10Data gMg10Data;
const uint8_t* gMg10Patterns[MG10_PATTERN_SLOTS];
uint32_t gMg10PatternBytes[MG10_PATTERN_SLOTS];
uint32_t gMg10RomStart;
uint32_t gMg10CallbackAddresses[MG10_CODE_ADDRESSES];
CodeAddressEntry gMg10CodeAddresses[MG10_CODE_ADDRESSES];

const FragmentRegistryEntry gMinigame10Fragment = {0, MG10_CONSOLE_BASE, Minigame10_Main, MG10_NAME, 0};

namespace Mg10 {

bool InDemo() {
    return gMg10.session != nullptr && gMg10.session->kind == MG_KIND_DEMO;
}

float Uniform() {
    // Keeps the upper 24 bits of a 32-bit draw, which a float holds exactly, so the result lies
    // from 0 up to but not including 1. Converting all 32 bits could round up to 1.
    return static_cast<float>(Random_Next() >> 8) * 0x1p-24f;
}

std::int32_t LevelIndex(std::int32_t level) {
    // Levels count from 1 and the tables from 0. A level of 0 or less gets the first entry, one
    // above MG10_LEVELS the last.
    return std::clamp(level, 1, MG10_LEVELS) - 1;
}

std::int32_t CodeOfLane(std::int32_t lane) {
    // LaneOfCode is the inverse, so a change to one switch has to be made in the other. A value
    // outside the three lanes gives 0.
    switch (lane) {
    case MG10_LANE_RIGHT:
        return MG10_POSE_RIGHT;
    case MG10_LANE_CENTRE:
        return MG10_POSE_CENTRE;
    case MG10_LANE_LEFT:
        return MG10_POSE_LEFT;
    default:
        return 0;
    }
}

std::int32_t LaneOfCode(std::int32_t code) {
    switch (code) {
    case MG10_POSE_RIGHT:
        return MG10_LANE_RIGHT;
    case MG10_POSE_CENTRE:
        return MG10_LANE_CENTRE;
    case MG10_POSE_LEFT:
        return MG10_LANE_LEFT;
    default:
        return 0;
    }
}

float DropZ() {
    // Like LaneOffset, this scales with laneSpacing, which is 0 until Minigame10_Setup computes
    // it; an earlier call would return 0.
    return 4.39f * gMg10.laneSpacing;
}

float LaneOffset(std::int32_t code) {
    const float a = gMg10.laneSpacing;
    // The outer lanes lie five spacings from the middle: a spacing of 2 gives -10 and 10. A code
    // other than left or right counts as the centre.
    return code == MG10_POSE_LEFT ? -5.0f * a : code == MG10_POSE_RIGHT ? 5.0f * a : 0.0f;
}

} // namespace Mg10

namespace {

using namespace Mg10;

constexpr std::int32_t kTag = GAME_TAG('M', 'R', '0', '4');
constexpr std::uint16_t kAssetFlags = 295;
constexpr std::uint16_t kFillWhite = 0xFFFF;
constexpr std::int32_t kImageGroups[] = {MG10_GROUP_BACKDROP, MG10_GROUP_LABELS, MG10_GROUP_DIGITS,
                                         MG10_GROUP_REMAINING, MG10_GROUP_SPLASH};
// The pattern offsets a pattern kind can pick from a base of the order.
constexpr std::int32_t kKindOffsets[7][3] = {{0, 0, 0},   {20, 20, 20}, {40, 40, 40}, {0, 20, 20},
                                             {20, 40, 40}, {0, 20, 40}, {0, 20, 40}};

// The slowest drop (accelerated by 8 at a frame step of 1) needs a fall time of 1020 / 80 to go from
// its start at 550 to the floor at -470; with a smaller step than this it would take over a minute
// of frames, and a step small enough would vanish against the time it is added to.
constexpr float kLeastFallTimeStep = 1020.0f / 80.0f / 3600.0f;
// About a million, far below the 16777216 up to which a float holds every whole number, so a clock
// starting here can still advance by single frames.
constexpr std::int32_t kMostClockStart = 1 << 20;
// Faster than this a transition pose would be over before it showed; slower, its animation speed
// in 16.16 frames would truncate to 0 and the pose would never end.
constexpr float kMostTransitionSpeed = 16.0f;
constexpr float kLeastTransitionSpeed = 1.0f / 65536.0f;
// The remaining counter shows three digits.
constexpr std::int32_t kMostFruitRows = 999;

// The value when within the bounds (so neither NaN nor infinite), else the default.
float OrDefault(float value, float least, float most, float fallback) {
    return value >= least && value <= most ? value : fallback;
}

// Only starts the exit: the LEAVE state waits for the fade, and Minigame10_Main returns the
// outcome stored here. Code that continues after a menu step has to look at g.state again, or it
// could overwrite LEAVE and lose the exit.
void Leave(std::int32_t outcome, std::int32_t fadeMode) {
    Mg10Game& g = gMg10;
    g.outcome = outcome;
    g.fadeMode = fadeMode;
    g.state = MG10_STATE_LEAVE;
    Screen_SetFillColor(kFillWhite);
    Screen_StartFadeOut(10);
}

void SetCallback(SceneObject* object, int32_t (*callback)(int32_t, SceneNode*), std::int32_t argument) {
    SceneNode_SetCallback(&object->node, Game::PointerWord(reinterpret_cast<const void*>(callback)),
                          static_cast<std::uint64_t>(argument));
}

SceneNode* Build(Arena* arena, std::uint32_t list) {
    // A list of 0 gives a null model instead of being handed to the builder.
    return list != 0 ? Geo_Build(arena, list) : nullptr;
}

void SetScale(SceneObject* object, float s) {
    object->scale = Vec3f{s, s, s};
}

// A pattern with a fruit row in its length: one the game can count down on.
bool HasFruit(std::int32_t slot) {
    if (slot < 0 || slot >= MG10_PATTERN_SLOTS || gMg10Patterns[slot] == nullptr) {
        return false;
    }
    const std::uint8_t* p = gMg10Patterns[slot];
    // A row is three bytes, and a first byte of 3 or more ends the pattern. The length test comes
    // first so that neither p[at] nor p[at + 1] is read beyond the slot's data.
    for (std::uint32_t at = 0; at + 3 <= gMg10PatternBytes[slot] && p[at] < 3; at += 3) {
        if (p[at + 1] != MG10_BOMB) {
            return true;
        }
    }
    return false;
}

void BuildModels() {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    for (const std::int32_t bank : {MG10_BANK_CREATURE, MG10_BANK_FRUIT, MG10_BANK_EXTRA}) {
        ModelBank_Load(bank);
    }
    // The arena asks for all the free heap and gives back what it did not use when shrunk; without
    // that, little would be left for the creatures' arenas below. If it cannot be created, the
    // model pointers stay null from Minigame10_InitState.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.stage = Build(arena, d.stageList);
        g.fruitModel = Model_Create(arena, MG10_BANK_FRUIT);
        g.splashModel = Build(arena, d.splashList);
        g.bombModel = Build(arena, d.bombList);
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // Each creature in an arena of its own, shrunk so that the next finds room.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(g.session, MG10_GAME, p));
            g.creatureModels[p] = Model_CreateAnimated(arena, MG10_BANK_CREATURE, hue);
            Arena_ShrinkToFit(arena);
        }
    }
}

// Seats without a human play at 4 - MG_level; the ace is the computer seat with the highest draw.
void SetComputerLevels() {
    Mg10Game& g = gMg10;
    const MgSession* s = g.session;
    // The scale is reversed: a session level of 3 or more gives computer level 1, and lower
    // session levels give higher ones, up to MG10_LEVELS.
    const std::int32_t level = std::clamp(4 - static_cast<std::int32_t>(s->level), 1, MG10_LEVELS);
    // These are the values for a round without computer seats. The loop clears allHuman and
    // replaces roundLevel as soon as it meets one.
    g.ace = -1;
    g.roundLevel = 3;
    g.allHuman = 3;
    std::int32_t best = -1;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Player& pl = g.players[p];
        if ((s->humans >> p & 1) != 0) {
            pl.level = 0;
            // Human seats get labels 5 to 8, computer seats 1 to 4.
            pl.hudLabel = p + 5;
            continue;
        }
        const std::int32_t draw = static_cast<std::int32_t>(Random_Next()) % 100;
        pl.level = level;
        pl.hudLabel = p + 1;
        g.allHuman = 0;
        g.roundLevel = level;
        // Strictly greater, so of two equal draws the earlier seat stays the ace.
        if (draw > best) {
            best = draw;
            g.ace = p;
        }
    }
    // A demo gives the level to every seat, those marked human included. Labels, the ace and
    // allHuman keep what the loop above gave them.
    if (InDemo()) {
        for (Mg10Player& pl : g.players) {
            pl.level = level;
        }
    }
}

void InitObjects() {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    const float scale = d.modelScale;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        for (SceneObject& drop : g.dropObjs[p]) {
            Obj_InitInScene(&drop);
            SetScale(&drop, scale);
        }
        for (std::int32_t k = 0; k < MG10_SPLASHES; ++k) {
            SceneObject* splash = &g.splashObjs[p][k];
            Obj_InitInScene(splash);
            SetScale(splash, scale);
            // One number carries both the player and the splash: if MG10_SPLASHES were 3, splash 1
            // of player 2 would be 7.
            SetCallback(splash, &Mg10_DrawSplash, p * MG10_SPLASHES + k);
        }
        for (SceneObject& fruit : g.scatterObjs[p]) {
            Obj_InitInScene(&fruit);
            SetScale(&fruit, scale);
        }
        SceneObject* c = &g.creatures[p];
        Obj_InitInScene(c);
        c->position = Vec3f{Mg10_ColumnX(p), static_cast<float>(d.creatureHeight), 0.0f};
        SetScale(c, scale);
        SetCallback(c, &Mg10_UpdatePlayer, p);
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        Obj_InitInScene(&g.guides[i]);
        // Guide 0 marks the catch line, guide 1 lies catchRange below it. catchLine, and
        // laneSpacing through DropZ, must have been computed before this runs.
        const float y = g.catchLine - (i == 0 ? 0.0f : static_cast<float>(d.catchRange));
        g.guides[i].position = Vec3f{Mg10_ColumnX(0), y, DropZ()};
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Obj_InitInGroup(&g.introCreatures[p], &MgSharedGroup);
        Obj_InitInGroup(&g.throwObjs[p], &MgSharedGroup);
    }
    Mg10_PlaceIntroCreatures();
}

// Clears the finished round for a replay. The playing creatures lose their models here and get
// them back from Mg10_PlacePlayers after the next throw-in. The pulses are stopped too, since
// Mg10_Results may have started some.
void ReplayReset() {
    Mg10Game& g = gMg10;
    for (SceneObject& c : g.creatures) {
        Obj_DetachModel(&c);
    }
    MgPulse_StopAll();
    Mg10_ResetRound();
    Mg10_PlaceIntroCreatures();
}

void StepCountdown() {
    Mg10Game& g = gMg10;
    Mg10_Pause();
    // Pausing can end in Leave, which changes the state. Without the second test, the last count
    // would write WAIT over LEAVE and the player could not get out.
    if (g.paused != 0 || g.state != MG10_STATE_COUNTDOWN) {
        return;
    }
    const std::int32_t count = MgCount_GetState();
    if (count == MG_COUNT_STEP) {
        Sound_PlayEffect(MG10_SOUND_COUNT);
    } else if (count == MG_COUNT_LAST_STEP) {
        Sound_PlayEffect(MG10_SOUND_GO);
        g.state = MG10_STATE_WAIT;
    }
}

void StepWait() {
    Mg10Game& g = gMg10;
    Mg10_Pause();
    if (g.paused != 0 || g.state != MG10_STATE_WAIT) {
        return;
    }
    // Only unpaused frames count, so music and play start on the 31st of them.
    g.waitCounter += 1;
    if (g.waitCounter > 30) {
        Sound_PlayMusic(MG10_SONG);
        g.waitCounter = 0;
        g.state = MG10_STATE_PLAY;
    }
}

void StepOpening() {
    Mg10Game& g = gMg10;
    // Runs from 50 to 150 and back to 50, a cycle of 101 frames. Minigame10_InitState sets the
    // same starting value.
    g.swapCount = g.swapCount >= 150 ? 50 : g.swapCount + 1;
    if (MgMenuStep_Opening(&g.intro, &Leave) != 0) {
        Mg10_IntroThrowSetup();
        g.state = MG10_STATE_THROW_IN;
    }
}

} // namespace

extern "C" {

void Minigame10_BindCodeAddresses(void) {
    static const GameFunction kCallbacks[MG10_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Mg10_UpdatePlayer),   reinterpret_cast<GameFunction>(&Mg10_DrawSplash),
        reinterpret_cast<GameFunction>(&Mg10_CameraCallback), reinterpret_cast<GameFunction>(&Mg10_LightCallbackA),
        reinterpret_cast<GameFunction>(&Mg10_LightCallbackB), reinterpret_cast<GameFunction>(&Mg10_DrawBackdrop),
    };
    MgLibrary_BindGameCodeAddresses(gMg10CodeAddresses, MG10_CODE_ADDRESSES, gMg10RomStart, gMg10CallbackAddresses,
                                    kCallbacks);
}

void Minigame10_InitState(MgSession* session) {
    Mg10Game& g = gMg10;
    // Clears every pointer, counter and flag at once, so nothing may be stored in gMg10 before
    // this call. It also means that Mg10Game has to stay a plain type without constructors that
    // matter.
    std::memset(&g, 0, sizeof g);
    g.session = session;
    // A copy, so the corrections below do not reach gMg10Data, which Minigame10_HasGameData
    // examines.
    g.tune = gMg10Data;
    const bool sixty = Video_GetFramesPerSecond() == 60;
    g.dt = sixty ? 1.0f : 1.4f;
    // Half a second at 60 or 50 frames a second. longestWait below is twenty of these, 600 or 500
    // frames.
    g.waitFrames = sixty ? 30 : 25;
    g.ace = -1;
    g.swapCount = 50;
    g.menuItem = 1;
    g.outcome = MG_OUTCOME_LEFT;
    g.longestWait = 20 * g.waitFrames;
    // Steps the data leaves at 0, below it, too small to count or not finite would hold a fruit, a
    // pose or a throw for ever: a thrown-out fruit then keeps the frame step (its arc, in frame
    // units, then takes 0.8 s from the basket to the floor), a transition plays at the normal speed,
    // and the throw-in lands half-way through the 20-frame fade it runs under.
    Mg10Data& t = g.tune;
    // The smallest positive float as the lower bound shuts out 0 and negative steps but no
    // positive one. FLT_MAX shuts out infinity, and a NaN fails both comparisons.
    t.scatterTimeStep = OrDefault(t.scatterTimeStep, FLT_TRUE_MIN, FLT_MAX, g.dt);
    t.transitionSpeed = OrDefault(t.transitionSpeed, kLeastTransitionSpeed, kMostTransitionSpeed, 1.0f);
    t.throwStep = OrDefault(t.throwStep, FLT_TRUE_MIN, 1.0f, 0.1f);
}

int32_t Minigame10_HasGameData(void) {
    const Mg10Data& d = gMg10Data;
    // The negated comparisons also catch NaN, which compares false with everything. modelScale has
    // to be above 0 because Minigame10_Setup divides by it, and slot 0 is needed in any case
    // because Mg10_ResetRound begins with SetPattern(0).
    if (!(d.fallTimeStep >= kLeastFallTimeStep) || !std::isfinite(d.fallTimeStep) || !(d.modelScale > 0.0f) ||
        !std::isfinite(d.modelScale) || d.fruitRows < 1 || d.fruitRows > kMostFruitRows || !HasFruit(0)) {
        return 0;
    }
    if (d.randomPatterns == 0) {
        return 1;
    }
    // Every pattern a base of the order and a kind of the level tables can pick.
    for (const auto& kinds : d.patternKinds) {
        for (const std::int32_t kind : kinds) {
            // A kind outside 0 to 6 counts as 0, the row without offsets. For kind 5 and base 1
            // the slots 1, 21 and 41 each need a fruit row; a slot beyond the table fails inside
            // HasFruit.
            const std::int32_t* offsets = kKindOffsets[kind >= 0 && kind <= 6 ? kind : 0];
            for (std::int32_t base = 0; base < MG10_ORDER; ++base) {
                for (int i = 0; i < 3; ++i) {
                    if (!HasFruit(base + offsets[i])) {
                        return 0;
                    }
                }
            }
        }
    }
    return 1;
}

uint32_t Minigame10_Main(uint32_t /*argument*/, void* session) {
    Mg10Game& g = gMg10;
    // Comes before the data check because both early exits below use the session it stores.
    Minigame10_InitState(static_cast<MgSession*>(session));
    // Without patterns to play (or a fall to play them with) no round could end: back to the choice.
    if (Minigame10_HasGameData() == 0) {
        std::fprintf(stderr, "[minigame] the lane-catching game's drop patterns or tuning values are missing from the "
                             "game data; it cannot run\n");
        g.outcome = MgEntry_UnrunOutcome(g.session);
        g.state = MG10_STATE_DONE;
        return static_cast<uint32_t>(g.outcome);
    }
    GameScreen* screen = MgEntry_Open(g.session, kTag, kAssetFlags);
    if (screen == nullptr) {
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(g.session, kTag, MG10_GAME));
    }
    // The groups are loaded first, since the two sprites below are built from their images.
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    g.backdropSprite = MgSprite_BuildDisplayList(Image_Get(MG10_GROUP_BACKDROP, 0), MG_SPRITE_SEGMENT_TEXTURE);
    g.splashSprite = MgSprite_BuildDisplayList(Image_Get(MG10_GROUP_SPLASH, 0), MG_SPRITE_SEGMENT_TEXTURE);
    g.background = Assets_GetEntry8(MG10_BACKGROUND_ENTRY);
    // The results panel is set up before the text so that its fonts are loaded with the opening's.
    MgResult_Init(&g.panel, g.session);
    MgIntro_Init(MG10_LAYOUT, &g.intro, g.session);
    // One load covers the text of both screens, so both Init calls have to have filled in their
    // flags by now.
    MgEntry_LoadText(g.intro.textFlags | g.panel.textFlags);
    MgCount_Init();
    MgEndMenu_Init(g.session);
    Minigame10_Setup();
    if (screen != nullptr) {
        Screen_Activate(screen);
    }
    Minigame10_RunLoop();
    MgEntry_Close(g.session, kTag);
    return static_cast<uint32_t>(g.outcome);
}

void Minigame10_Setup(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    MgSession* s = g.session;
    if (InDemo()) {
        MgDemo_Init(&g.demo);
        MgDemo_Start(&g.demo, 20);
    }
    SceneGroup_Create(nullptr, &g.group);
    BuildModels();
    // Has to run before the two rates below and before Mg10_ResetRound, which all read the
    // roundLevel set here.
    SetComputerLevels();
    g.bombEraseRate = d.eraseRates[LevelIndex(g.roundLevel)];
    // Indexed by the level itself, from 0 to MG10_LEVELS, whereas eraseRates starts with level 1
    // at index 0.
    g.bombAvoidRate = d.avoidRates[std::clamp(g.roundLevel, 0, MG10_LEVELS)];
    Scene_InitRoots();
    MgMarker_Init(&g.markers, s, nullptr);
    MgFx_InitFlashPool(&g.flashes, 99);
    MgFx_InitPuffPool(&g.puffs, 99);
    MgFx_InitPuffPoolFrom(&MgSharedGroup, &g.introPuffs, 40);
    MgPause_Init(s);
    Model_InitSystem();
    MgObj_InitSharedGroup();
    Mg10_ResetRound();
    g.laneSpacing = d.basicSpacing / d.modelScale;
    g.catchLine = 7.0f * g.laneSpacing + static_cast<float>(d.creatureHeight);
    MgPulse_Init();
    InitObjects();
}

// Serves both set-up and replay, so whatever a round changes has to be put back here. It does not
// write the seats' levels or the ace itself; SetComputerLevels is called from Minigame10_Setup and
// not from ReplayReset.
void Mg10_ResetRound(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    Mg10_ShufflePatternOrder();
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Player& pl = g.players[p];
        pl.inPlay = 1;
        pl.pose = MG10_POSE_CENTRE;
        pl.score = 0;
        pl.winner = 0;
        pl.lane = 0;
        pl.target = -1;
        pl.bombGuard = 0;
        pl.poseBeforeHit = 0;
        pl.frameCounter = 0;
        std::fill(std::begin(pl.splashShown), std::end(pl.splashShown), 0);
        std::fill(std::begin(g.splashFrame[p]), std::end(g.splashFrame[p]), 0);
        for (Mg10Scatter& fruit : g.scatter[p]) {
            fruit.active = 0;
        }
        std::fill(std::begin(g.scatterFrames[p]), std::end(g.scatterFrames[p]), 0);
        // Every slot free, as the rings start: a record still falling from the last round goes too.
        for (Mg10Drop& drop : g.drops[p]) {
            drop = Mg10Drop{};
            drop.kind = MG10_FREE;
        }
        for (SceneObject& o : g.scatterObjs[p]) {
            Obj_DetachModel(&o);
        }
        for (SceneObject& o : g.splashObjs[p]) {
            Obj_DetachModel(&o);
        }
        for (SceneObject& o : g.dropObjs[p]) {
            Obj_DetachModel(&o);
        }
        g.splashNext[p] = 0;
    }
    g.ring = 0;
    // Only the two clocks' difference counts; a start offset of the data's beyond a million frames
    // would overflow, or leave the clocks too large to count single frames.
    const std::int32_t start = std::clamp(d.clockStart, -kMostClockStart, kMostClockStart);
    // The clock starts waitFrames - 1 ahead of nextRowTime. With a start of 100 at 60 Hz that is
    // 129 against 100, and another start value gives the same lead of 29.
    g.dropClock = static_cast<float>(g.waitFrames + start - 1);
    g.remaining = d.fruitRows;
    g.paused = 0;
    g.rowsSpawned = 0;
    g.patternsPlayed = 0;
    g.quiet = 0;
    g.waitCounter = 0;
    g.orderPosition = 0;
    g.tableIndex = 0;
    g.mirror = 0;
    g.speedUp = 0;
    g.tier = 0;
    g.nextRowTime = static_cast<float>(start);
    g.dropLevel = g.allHuman != 0 ? 3 : g.roundLevel;
    Mg10_SetSpeeds(g.dropLevel);
    SetPattern(0);
    MgFx_ClearPuffs(&g.puffs);
    MgFx_ClearPuffs(&g.introPuffs);
    Mg10_InitComputers();
}

void Minigame10_RunLoop(void) {
    // A demo skips the opening and the throw-in, after which the creatures otherwise get their
    // models, so they are placed here.
    if (InDemo()) {
        Mg10_ShufflePatternOrder();
        Mg10_PlacePlayers();
    }
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(10);
    while (gMg10.state != MG10_STATE_DONE) {
        // Drawing comes before the update, so each frame shows what the previous update left, and
        // nothing is drawn after the state has become DONE.
        Pad_Update();
        Minigame10_Draw();
        Minigame10_Update();
    }
}

// Restarts the animation at frame 0 even when the creature is already in that pose, so calling
// this every frame would hold it on its first frame.
void Mg10_SetPose(int32_t p, int32_t pose) {
    SceneObject* c = &gMg10.creatures[p];
    gMg10.players[p].pose = pose;
    Obj_SetAnimation(c, pose);
    Obj_SetAnimFrame(c, 0);
}

void Mg10_PlacePlayers(void) {
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // The opening screen's creatures and throw-in objects leave.
        Obj_DetachModel(&g.introCreatures[p]);
        Obj_DetachModel(&g.throwObjs[p]);
        SceneObject* c = &g.creatures[p];
        MgObj_AttachModel(c, g.creatureModels[p]);
        g.players[p].pose = MG10_POSE_CENTRE;
        Obj_SetAnimation(c, MG10_POSE_CENTRE);
        // A random start from frame 0 to 9; starting all four at 0 would make them move in step.
        Obj_SetAnimFrame(c, static_cast<std::int32_t>(Random_LibNext() % 10));
    }
}

void Mg10_Pause(void) {
    gMg10.paused = MgMenuStep_Pause(&Leave);
}

void Minigame10_Update(void) {
    Mg10Game& g = gMg10;
    // DONE matches no case below, so the switch does nothing more in this frame and
    // Minigame10_RunLoop ends after it.
    if (InDemo() && MgDemo_Update(&g.demo) != 0) {
        g.outcome = MG_OUTCOME_DEMO_ENDED;
        g.state = MG10_STATE_DONE;
    }
    // Advanced before the switch, so StepCountdown sees this frame's count. An open pause menu
    // holds the countdown.
    if (MgPause_IsOpen() == 0 && g.state != MG10_STATE_DEV_MENU) {
        MgCount_Update();
    }
    switch (g.state) {
    case MG10_STATE_FADE_IN:
        if (Screen_GetFadeState() == 0) {
            if (InDemo()) {
                Screen_StartFadeIn(20);
                MgCount_Start();
                g.state = MG10_STATE_COUNTDOWN;
            } else {
                g.state = MG10_STATE_OPENING;
            }
        }
        break;
    case MG10_STATE_OPENING:
        StepOpening();
        break;
    case MG10_STATE_THROW_IN:
        // The throw goes on until the fade state reads 1. Then the opening's objects are exchanged
        // for the playing creatures, the pattern order is shuffled again and the countdown starts
        // under a new fade-in.
        if (Screen_GetFadeState() != 1) {
            Mg10_IntroThrow();
        } else {
            Mg10_PlacePlayers();
            Mg10_ShufflePatternOrder();
            Screen_StartFadeIn(20);
            MgCount_Start();
            g.state = MG10_STATE_COUNTDOWN;
        }
        break;
    case MG10_STATE_COUNTDOWN:
        StepCountdown();
        break;
    case MG10_STATE_WAIT:
        StepWait();
        break;
    case MG10_STATE_PLAY:
        Mg10_Pause();
        // A game left from the pause menu is already in LEAVE and must not take another play step.
        if (g.paused == 0 && g.state == MG10_STATE_PLAY) {
            Mg10_PlayStep();
        }
        break;
    case MG10_STATE_RESULTS:
        MgPulse_Update();
        Mg10_UpdateEndAnims();
        if (MgMenuStep_Results(&g.panel, g.session, &Leave) != 0) {
            g.state = MG10_STATE_END_MENU;
        }
        break;
    case MG10_STATE_END_MENU:
        Mg10_UpdateEndAnims();
        if (MgMenuStep_EndMenu(&Leave) != 0) {
            g.fadeMode = MG_LEAVE_DRAW_END_MENU;
            g.state = MG10_STATE_REPLAY;
        }
        break;
    case MG10_STATE_LEAVE:
        // Leave started this fade. The loop keeps drawing until it has finished.
        if (Screen_GetFadeState() == 1) {
            g.state = MG10_STATE_DONE;
        }
        break;
    case MG10_STATE_REPLAY:
        if (Screen_GetFadeState() == 1) {
            // The reset waits for the fade as well, so the round is not seen being cleared.
            ReplayReset();
            Screen_StartFadeIn(10);
            g.state = MG10_STATE_REPLAY_IN;
        }
        break;
    case MG10_STATE_REPLAY_IN:
        // Uses up one update, so that FADE_IN first looks at the fade state in the frame after the
        // fade-in was started.
        g.state = MG10_STATE_FADE_IN;
        break;
    case MG10_STATE_DEV_MENU:
        Mg10_DebugMenuInput();
        break;
    default:
        break;
    }
    MgMarker_Update(&g.markers);
}

void Mg10_Results(void) {
    Mg10Game& g = gMg10;
    std::int32_t best = 0;
    for (Mg10Player& pl : g.players) {
        pl.frameCounter = 0;
        pl.lastFrame = -1;
        pl.winner = 0;
        best = std::max(best, pl.score);
    }
    std::int32_t won[MG10_PLAYERS] = {};
    std::int32_t winners = 0;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // Equal best scores share the win: 40, 55, 55 and 10 make two winners.
        won[p] = g.players[p].score == best ? 1 : 0;
        winners += won[p];
    }
    // Four equal scores: nobody wins, and all four take it as a loss.
    if (winners == MG10_PLAYERS) {
        std::fill(std::begin(won), std::end(won), 0);
    }
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        g.players[p].winner = won[p];
        Mg10_SetPose(p, won[p] != 0 ? MG10_POSE_WIN : MG10_POSE_LOSE);
        if (won[p] == 0) {
            Obj_SetTexAnimation(&g.creatures[p], 1);
        }
    }
    g.state = MG10_STATE_RESULTS;
    // A demo stops here with the poses and the RESULTS state set, but without the winners' panel
    // or the pulses.
    if (InDemo()) {
        MgDemo_Exit(&g.demo);
        return;
    }
    MgResult_ShowWinners(&g.panel, g.session, MG10_GAME, won[0], won[1], won[2], won[3]);
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        // Only a score of exactly 100 starts a pulse above the creature. The RESULTS state then
        // advances it frame by frame.
        if (g.players[p].score == 100) {
            const Vec3f& at = g.creatures[p].position;
            MgPulse_Start(p, at.x, at.y + 30.0f, 4.6f);
        }
    }
}

} // extern "C"
