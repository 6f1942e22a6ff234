// Mini-game 8's entry, state machine, race resets, ranking and end of the race, with its callback
// table and its state snapshot.
//
//   1. Shared helpers
//   2. Entry and loop
//   3. The state step and its handlers
//   4. Ranking, the end of the race and the resets
//   5. The frame
//   6. Callback table and snapshot

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame08Internal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

Mg08Game gMg08;
Mg08Data gMg08Data;
uint32_t gMg08RomStart;
uint32_t gMg08CallbackAddresses[MG08_DATA_ADDRESSES];
CodeAddressEntry gMg08CodeAddresses[MG08_CODE_ADDRESSES];

const FragmentRegistryEntry gMinigame08Fragment = {0, MG08_CONSOLE_BASE, Minigame08_Main, MG08_NAME, 0};

// ---- 1. Shared helpers -----------------------------------------------------------------------------

namespace Mg08 {

bool InDemo() {
    return gMg08.session != nullptr && gMg08.session->kind == MG_KIND_DEMO;
}

bool IsComputer(std::int32_t lane) {
    return gMg08.level[lane] != 0;
}

void ShowModel(SceneObject* object, SceneNode* model) {
    MgObj_SetModel(object, model);
    if (model == nullptr) {
        object->node.flags |= SCENE_NODE_ACTIVE;
    }
}

std::int32_t AnimFrame(const SceneObject* object) {
    return object->animTime >> 16;
}

void PlayFromStart(SceneObject* object, std::int32_t animation, std::int32_t speed) {
    Obj_SetAnimation(object, animation);
    Obj_SetAnimSpeed(object, speed);
    Obj_SetAnimFrame(object, 0);
}

float RandomFraction() {
    return static_cast<float>(Random_Next() * 0x1p-32);
}

DisplayCommand* SpriteOf(std::int32_t group) {
    return MgSprite_BuildDisplayList(Image_Get(group, 0), MG_SPRITE_SEGMENT_TEXTURE);
}

float KeepWithin(float value, float low, float high) {
    return value > high ? (high > low ? high : low) : value < low ? low : value;
}

float LaneCentre(std::int32_t lane) {
    return static_cast<float>(120 * lane - 180) * gMg08.courseScale;
}

float LaneRightEdge(std::int32_t lane) {
    return static_cast<float>(120 * lane - 120) * gMg08.courseScale;
}

void StepFootsteps(const SceneObject* object, Mg08Runner& runner, std::int32_t sound, std::int32_t lane) {
    const std::int32_t frame = AnimFrame(object);
    if (frame < 10) {
        runner.stepLatches[0] = runner.stepLatches[1] = 0;
    }
    if (frame >= 14 && runner.stepLatches[0] == 0) {
        runner.stepLatches[0] = 1;
        Sound_PlayEffectVariant(sound, lane);
    }
    if (frame >= 32 && runner.stepLatches[1] == 0) {
        runner.stepLatches[1] = 1;
        Sound_PlayEffectVariant(sound, lane);
    }
}

void Leave(std::int32_t outcome, std::int32_t leaveDraw) {
    gMg08.outcome = outcome;
    gMg08.mode = MG08_MODE_LEAVE;
    gMg08.leaveDraw = leaveDraw;
    Screen_SetFillColor(0xFFFF);
    Screen_StartFadeOut(10);
}

} // namespace Mg08

namespace {

using namespace Mg08;

constexpr std::int32_t kTag = GAME_TAG('M', 'R', '0', '3');
constexpr std::uint16_t kClearColour = 0x3801;
constexpr std::uint16_t kYawTurn = 128;
// The forward speed of control variant 2 and above, whatever the data holds.
constexpr float kVariantSpeed = 0.3f;
// The tuning screen's least forward speed, and a most far above any course's.
constexpr float kLeastSpeed = 0.03f;
constexpr float kMostSpeed = 4.0f;
// The obstacles are recycled behind z -600: the course's stretch.
constexpr float kCourseReach = 600.0f;
// A segment's length, and the count at which the segments start again from 0.
constexpr float kSegment = 32.0f;
constexpr std::int32_t kSegmentWrap = 61;
// A moving computer's stride is at least 45 x 0.3 (its slow pace) of the speed; twice the rank
// step stays below it.
constexpr float kMostRankPull = 6.0f;
constexpr std::int32_t kGroups[] = {MG08_GROUP_FLOOR, MG08_GROUP_SPRITE, MG08_GROUP_SIGNS,
                                    MG08_GROUP_FIGURE, MG08_GROUP_PUFF,   MG08_GROUP_TINTED,
                                    MG08_GROUP_386,   MG08_GROUP_RANKS,  MG08_GROUP_TRAP};

bool Within(float value, float low, float high) {
    return value >= low && value <= high;
}

// The race data as far as a race's end depends on it: a scene layout, whose nodes' callbacks move
// the runners, and every value the goal test, the segment carry and the rank correction compare
// finite and in a range that brings a runner to the goal in bounded time: a course that ends before
// the segments wrap at 61, an end distance whose carry stays inside a segment, a stride (the forward
// speed times the course z scale) that covers some course and moves less than a segment even with
// a tumble's push of 180, the goal and rank targets on the obstacles' stretch, and a rank pull back
// that never undoes a moving runner's stride.
bool CanRunRace() {
    const Mg08Data& d = gMg08Data;
    const float speed = d.controlVariant >= 2 ? kVariantSpeed : d.verticalSpeed;
    bool fits = d.layoutList != 0 && d.courseLength >= 0 && d.courseLength < kSegmentWrap - 1 &&
                d.endDistance >= 0.0f && d.endDistance + 1.0f < kSegment &&
                Within(d.goalZ, -kCourseReach, kCourseReach) && Within(speed, kLeastSpeed, kMostSpeed) &&
                Within(speed * d.courseZScale, 1.0f / 256.0f, 1.0f / 8.0f) &&
                Within(d.rankStep, 0.0f, kMostRankPull * speed);
    for (const float target : d.rankTargets) {
        fits = fits && Within(target, -kCourseReach, kCourseReach);
    }
    return fits;
}

// The race cannot run: one line, and back to the choice (or the demo's end).
std::int32_t LeaveUnrun() {
    std::fprintf(stderr, "[minigame] the four-lane race's scene or speeds are missing from the game "
                         "data; it cannot run\n");
    gMg08.outcome = MgEntry_UnrunOutcome(gMg08.session);
    gMg08.mode = MG08_MODE_DONE;
    return gMg08.outcome;
}

// The entry's own loading between the opening screen's and the text's.
std::uint32_t LoadEntryAssets(void* /*context*/) {
    Mg08Game& g = gMg08;
    for (const std::int32_t group : kGroups) {
        Image_LoadGroup(group);
    }
    g.spriteList = SpriteOf(MG08_GROUP_SPRITE);
    g.trapSpriteList = SpriteOf(MG08_GROUP_TRAP);
    return 0;
}

// The camera and the runners where the start scene leaves them, for a demo that has no entrance.
void PlaceForDemo() {
    Mg08Game& g = gMg08;
    g.pitch = 2773;
    g.yaw = 0x8004;
    g.cameraDistance = 1610.0f;
    g.cameraTarget[1] = 160.0f;
    g.fieldOfView = 13.6f;
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        Mg08_PlaceRunner(n);
    }
}

// The race's bound; only tests set another, so that a race held at the walls ends in a few frames.
std::int32_t sMostRaceFrames = MG08_MOST_RACE_FRAMES;

} // namespace

extern "C" {

// ---- 2. Entry and loop -------------------------------------------------------------------------------

void Minigame08_InitState(MgSession* session) {
    Mg08Game& g = gMg08;
    const Mg08Data& d = gMg08Data;
    std::memset(&g, 0, sizeof g);
    g.session = session;
    g.tuningItem = 1;
    g.winner = -1;
    g.runnerScale = d.runnerScale;
    g.creatureScale = d.creatureScale;
    g.autoScroll = d.autoScroll;
    g.controlVariant = d.controlVariant;
    g.courseScale = d.courseScale;
    g.verticalSpeed = d.verticalSpeed;
    g.sideSpeed = d.sideSpeed;
    g.rowSpacing = d.rowSpacing;
    g.trapChange = d.trapChange;
    g.rollingBrake = d.rollingBrake;
    g.movingObject = d.movingObject;
    g.patternMode = d.patternMode;
    std::memcpy(g.fixedPatterns, d.fixedPatterns, sizeof g.fixedPatterns);
    g.signsShown = 1;
    // The camera of the first race is the replay's.
    g.cameraOffset = -140.0f;
    g.cameraDistance = 7450.0f;
    g.cameraTarget[1] = 40.0f;
    g.fieldOfView = 7.6f;
    g.yaw = 0x4004;
    g.pitch = 6400;
}

uint32_t Minigame08_Main(uint32_t /*argument*/, void* session) {
    Minigame08_InitState(static_cast<MgSession*>(session));
    Mg08Game& g = gMg08;
    // The runners move only in their nodes' callbacks, which the scene of the layout draws, and only
    // as far as their speed takes them: without either no race could end, back to the choice.
    if (!CanRunRace()) {
        return static_cast<uint32_t>(LeaveUnrun());
    }
    GameScreen* screen = MgEntry_Open(g.session, kTag, MG08_ASSET_FLAGS);
    if (screen == nullptr) {
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(g.session, kTag, MG08_GAME));
    }
    MgEntry_PrepareScreens(MG08_LAYOUT, &g.intro, &g.results, g.session, 0, &LoadEntryAssets, nullptr);
    MgCount_Init();
    MgEndMenu_Init(g.session);
    MgTimer_Init();
    Mg08_SetUpScene();
    // A layout whose address lifts to nothing builds no scene.
    if (g.sceneRoot == nullptr) {
        MgEntry_Close(g.session, kTag);
        return static_cast<uint32_t>(LeaveUnrun());
    }
    Screen_Activate(screen);
    Minigame08_RunLoop();
    MgEntry_Close(g.session, kTag);
    return static_cast<uint32_t>(g.outcome);
}

void Minigame08_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    if (InDemo()) {
        PlaceForDemo();
    }
    Screen_StartFadeIn(10);
    while (gMg08.mode != MG08_MODE_DONE) {
        Pad_Update();
        Mg08_DrawFrame();
        gMg08.mode = Mg08_Step();
    }
}

void Mg08_PlaceRunner(int32_t lane) {
    Mg08Game& g = gMg08;
    Obj_DetachModel(&g.entrances[lane]);
    SceneObject* runner = &g.runnerNodes[lane];
    ShowModel(runner, g.creatureModels[lane]);
    SceneObject* shadow = &g.shadows[lane];
    ShowModel(shadow, g.shadowModel);
    shadow->scale.x = shadow->scale.z = 1.5f;
    Obj_SetTexAnimFrame(runner, 0);
    Obj_SetAnimation(runner, 0);
    Obj_SetAnimFrame(runner, static_cast<std::int32_t>(Random_LibNext() % 25));
    g.runners[lane].state = MG08_RUN;
}

// ---- 3. The state step and its handlers --------------------------------------------------------------

int32_t Mg08_Step(void) {
    Mg08Game& g = gMg08;
    if (InDemo() && MgDemo_Update(&g.demo) != 0) {
        g.mode = MG08_MODE_DONE;
        g.outcome = MG_OUTCOME_DEMO_ENDED;
    }
    if (MgPause_IsOpen() == 0 && g.mode != MG08_MODE_TUNING) {
        MgCount_Update();
    }
    switch (g.mode) {
    case MG08_MODE_FADE_IN:
        Mg08_WaitFadeIn();
        break;
    case MG08_MODE_PLAY:
        Mg08_UpdatePause();
        Mg08_UpdatePlay();
        break;
    case MG08_MODE_LEAVE:
        if (Screen_GetFadeState() == 1) {
            g.mode = MG08_MODE_DONE;
        }
        break;
    case MG08_MODE_OPENING:
        Mg08_UpdateOpening();
        break;
    case MG08_MODE_COUNTDOWN_PLAIN:
    case MG08_MODE_COUNTDOWN:
        Mg08_UpdateCountdown();
        break;
    case MG08_MODE_END_MENU:
        Mg08_UpdateEndMenu();
        break;
    case MG08_MODE_RESULTS:
    case MG08_MODE_FINISH:
        Mg08_UpdateResults();
        break;
    case MG08_MODE_TUNING:
        Mg08_UpdateTuning();
        break;
    case MG08_MODE_ENTRANCE:
        Mg08_RunEntrance();
        break;
    case MG08_MODE_REPLAY_IN:
        g.mode = MG08_MODE_FADE_IN;
        break;
    case MG08_MODE_REPLAY:
        Mg08_UpdateReplay();
        break;
    default:
        break;
    }
    MgMarker_Update(&g.markers);
    MgTimer_Tick(MgPause_IsOpen());
    return g.mode;
}

void Mg08_WaitFadeIn(void) {
    Mg08Game& g = gMg08;
    if (InDemo()) {
        Screen_StartFadeIn(20);
        MgCount_Start();
        g.mode = MG08_MODE_COUNTDOWN;
    } else if (Screen_GetFadeState() == 0) {
        g.mode = MG08_MODE_OPENING;
    }
}

void Mg08_UpdateOpening(void) {
    Mg08Game& g = gMg08;
    if (MgMenuStep_Opening(&g.intro, &Leave) == 0) {
        return;
    }
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        SceneObject* entrance = &g.entrances[n];
        if (g.runners[n].creatureKind == MG08_KIND_GENERAL) {
            Obj_SetAnimation(entrance, 7);
            Obj_SetAnimSpeed(entrance, 2 * kSpeedOne);
            g.runners[n].state = MG08_DASH_START;
        } else {
            Obj_SetAnimation(entrance, 1);
            Obj_SetAnimSpeed(entrance, 5 * kSpeedOne);
        }
    }
    g.mode = MG08_MODE_ENTRANCE;
}

void Mg08_RunEntrance(void) {
    Mg08Game& g = gMg08;
    if (Screen_GetFadeState() == 1) {
        for (std::int32_t n = 0; n < MG08_LANES; ++n) {
            Mg08_PlaceRunner(n);
        }
        Screen_StartFadeIn(20);
        MgCount_Start();
        g.mode = MG08_MODE_COUNTDOWN;
        return;
    }
    // The count is shared: it grows by one for each runner that moves.
    const auto place = [&g](SceneObject* entrance, const Mg08Runner& runner) {
        g.entranceCount += 1;
        const double s = 0.1 * static_cast<double>(g.entranceCount) * static_cast<double>(g.entranceCount);
        entrance->position.z = static_cast<float>(s);
        // The divisor is never 0 for the four lanes; guarded all the same.
        const double divisor = runner.entranceDivisor != 0 ? runner.entranceDivisor : 1;
        entrance->position.x = static_cast<float>((2000.0 - s) / divisor);
        entrance->position.y = static_cast<float>(60.0 - 0.13 * s);
        return s;
    };
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        Mg08Runner& runner = g.runners[n];
        SceneObject* entrance = &g.entrances[n];
        if (runner.state == MG08_LAUNCHED && AnimFrame(entrance) == 2) {
            Sound_PlayEffectVariant(40705, n);
        }
        if (runner.state == MG08_RUN) {
            StepFootsteps(entrance, runner, 40707, n);
            if (place(entrance, runner) > runner.entranceJump) {
                Obj_SetAnimation(entrance, 3);
                runner.state = MG08_LAUNCHED;
            }
        }
        if (runner.creatureKind == MG08_KIND_GENERAL) {
            place(entrance, runner);
            if (MgObj_IsAnimDone(entrance)) {
                Obj_SetAnimFrame(entrance, 0);
            }
        }
    }
}

void Mg08_UpdatePause(void) {
    gMg08.paused = MgMenuStep_Pause(&Leave);
}

void Mg08_UpdateCountdown(void) {
    Mg08Game& g = gMg08;
    Mg08_UpdateStartCamera();
    Mg08_UpdatePause();
    if (g.paused != 0) {
        return;
    }
    switch (MgCount_GetState()) {
    case MG_COUNT_STEP:
        Sound_PlayEffect(24327);
        break;
    case MG_COUNT_LAST_STEP:
        g.mode = MG08_MODE_PLAY;
        Sound_PlayEffect(24328);
        Sound_PlayMusic(46);
        MgTimer_Start();
        break;
    default:
        break;
    }
}

void Mg08_UpdatePlay(void) {
    Mg08Game& g = gMg08;
    MgObj_UpdateAll(&g.signs);
    MgObj_UpdateAll(&g.arrows);
    MgObj_UpdateAll(&g.icons);
    if (g.paused != 0) {
        return;
    }
    g.spriteFrame = g.spriteFrame < 5 ? g.spriteFrame + 1 : 0;
    Mg08_AttachDeferredModels();
    Mg08_RankRunners();
    g.raceFrames += 1;
    // No speed or course of the data, nor a computer that never finds its way past a wall, holds
    // the race for ever.
    if (g.raceFrames >= sMostRaceFrames && g.mode == MG08_MODE_PLAY) {
        Mg08_EndRaceOnTime();
    }
}

void Mg08_UpdateResults(void) {
    Mg08Game& g = gMg08;
    if (g.mode == MG08_MODE_FINISH) {
        Mg08_UpdateFinishScene();
    }
    if (MgMenuStep_Results(&g.results, g.session, &Leave) != 0) {
        g.mode = MG08_MODE_END_MENU;
    }
}

void Mg08_UpdateEndMenu(void) {
    Mg08Game& g = gMg08;
    g.yaw = static_cast<std::uint16_t>(g.yaw - kYawTurn);
    if (MgMenuStep_EndMenu(&Leave) != 0) {
        g.mode = MG08_MODE_REPLAY;
        g.leaveDraw = MG_LEAVE_DRAW_END_MENU;
    }
}

void Mg08_UpdateReplay(void) {
    if (Screen_GetFadeState() != 1) {
        return;
    }
    gMg08.mode = MG08_MODE_REPLAY_IN;
    Mg08_ResetRunners();
    Mg08_ResetCamera();
    Mg08_ResetRace();
    Screen_StartFadeIn(10);
}

// ---- 4. Ranking, the end of the race and the resets ----------------------------------------------------

void Mg08_RankRunners(void) {
    Mg08Game& g = gMg08;
    bool ranked[MG08_LANES] = {};
    std::int32_t count = 0;
    // Each pass ranks at least the runner it found ahead, so four passes at most, whatever the
    // progresses hold.
    while (count < MG08_LANES) {
        std::int32_t ahead = -1;
        for (std::int32_t n = 0; n < MG08_LANES; ++n) {
            if (!ranked[n] && (ahead < 0 || g.runners[n].progress > g.runners[ahead].progress)) {
                ahead = n;
            }
        }
        const float best = g.runners[ahead].progress;
        const std::int32_t place = count + 1;
        for (std::int32_t n = 0; n < MG08_LANES; ++n) {
            if (!ranked[n] && (n == ahead || g.runners[n].progress == best)) {
                ranked[n] = true;
                g.runners[n].rank = place;
                count += 1;
            }
        }
    }
    for (Mg08Runner& runner : g.runners) {
        if (runner.finishRank != 0) {
            runner.rank = runner.finishRank;
        }
    }
}

void Mg08_EndRace(void) {
    Mg08Game& g = gMg08;
    const bool lastWon = g.winner >= 0 && g.winner < MG08_LANES && g.runners[g.winner].rank == 1;
    g.noWinner = 1;
    for (Mg08Runner& runner : g.runners) {
        runner.finished = runner.rank == 1 && !lastWon ? 1 : 0;
        if (runner.finished != 0) {
            g.noWinner = 0;
        }
    }
    if (InDemo()) {
        MgDemo_Exit(&g.demo);
    } else {
        MgResult_ShowWinners(&g.results, g.session, MG08_GAME, g.runners[0].finished, g.runners[1].finished,
                             g.runners[2].finished, g.runners[3].finished);
    }
    MgTimer_Show();
    g.signsShown = 0;
    g.mode = MG08_MODE_FINISH;
    g.sceneStep = 0;
}

void Mg08_SetMostRaceFramesForTests(int32_t frames) {
    sMostRaceFrames = frames > 0 ? frames : MG08_MOST_RACE_FRAMES;
}

void Mg08_EndRaceOnTime(void) {
    Mg08Game& g = gMg08;
    std::fprintf(stderr,
                 "[minigame] the four-lane race ran %d frames without every runner at the goal; it ends with "
                 "the places as they stand\n",
                 sMostRaceFrames);
    // Behind the runners at the goal, whose places stand, by progress; the places are found before
    // any is fixed, so that each runner is compared with the others' progress alone.
    std::int32_t places[MG08_LANES] = {};
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        const Mg08Runner& r = g.runners[n];
        places[n] = r.finishRank;
        if (r.finishRank != 0) {
            continue;
        }
        places[n] = g.finished + 1;
        for (std::int32_t m = 0; m < MG08_LANES; ++m) {
            if (g.runners[m].finishRank == 0 && g.runners[m].progress > r.progress) {
                places[n] += 1;
            }
        }
    }
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        Mg08Runner& r = g.runners[n];
        if (r.finishRank == 0) {
            r.rank = r.finishRank = places[n];
            r.finished = 0;
        }
    }
    if (g.finished == 0) {
        MgTimer_Stop();
    }
    Mg08_EndRace();
}

void Mg08_ResetRace(void) {
    Mg08Game& g = gMg08;
    Mg08_ChoosePatterns();
    Mg08_InitComputerProfiles();
    g.unitWidth = 6.0f * g.courseScale;
    g.rowDepth = g.unitWidth * 16.0f;
    g.rowSpacing = 18.0f;
    g.spawnDistance = 702.0f;
    g.lookAhead = g.runnerNodes[0].position.z + 90.0f;
    for (std::int32_t& entry : g.special) {
        entry = -1;
    }
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        Mg08Runner& r = g.runners[n];
        // What the set-up chose stays; every race value starts again.
        const std::int32_t kind = r.creatureKind;
        const std::int32_t player = r.playerNumber;
        const std::int32_t divisor = r.entranceDivisor;
        const std::int32_t jump = r.entranceJump;
        std::memset(&r, 0, sizeof r);
        r.creatureKind = kind;
        r.playerNumber = player;
        r.entranceDivisor = divisor;
        r.entranceJump = jump;
        r.rank = n + 1;
        r.segments = 1;
        r.segmentDistance = 2.0f;
        r.pace = 1.0f;
        r.finished = -1;
        r.animationRate = gMg08Data.animationRate;
        r.laneLeftEdge = static_cast<float>(120 * n - 240) * g.courseScale;
        SceneObject* node = &g.runnerNodes[n];
        node->position.z = g.shadows[n].position.z = -280.0f;
        node->rotation.y = 0;
        node->scale = Vec3f{g.runnerScale, g.runnerScale, g.runnerScale};
        for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
            g.slots[n][k].pendingModel = -1;
            g.slots[n][k].kind = -1;
            g.obstacles[n][k].node.callbackArg = 0;
        }
    }
    g.laneMargin = g.runnerScale * 85.0f;
    g.raceFrames = 0;
    g.leaveDraw = 0;
    g.entranceCount = 1;
    g.spriteFrame = g.sceneStep = g.finished = g.outcome = 0;
    g.winner = -1;
    g.specialCursor = 0;
    g.highestPatterns = 0;
    g.signsShown = 1;
    g.runnerScale = 0.75f;
    g.noWinner = 0;
    if (g.controlVariant >= 2) {
        g.verticalSpeed = kVariantSpeed;
    }
    MgTimer_Hide();
}

void Mg08_ResetCamera(void) {
    Mg08Game& g = gMg08;
    g.time = 0;
    g.cameraOffset = -140.0f;
    g.cameraDistance = 7450.0f;
    g.cameraTarget[0] = 0.0f;
    g.cameraTarget[1] = 40.0f;
    g.cameraTarget[2] = 0.0f;
    g.fieldOfView = 7.6f;
    g.yaw = 0x4004;
    g.pitch = 6400;
    for (SceneObject& part : g.startParts) {
        Obj_DetachModel(&part);
    }
}

// ---- 5. The frame ------------------------------------------------------------------------------------

void Mg08_DrawPause(void) {
    if (MgPause_IsOpen() != 0) {
        MgPause_Draw();
    }
}

void Mg08_DrawFrame(void) {
    Screen_BeginFrame();
    Mg08_DrawScene();
    Screen_EndFrame();
}

void Mg08_DrawScene(void) {
    Mg08Game& g = gMg08;
    Gfx_ClearRenderTarget(&gDlCursor, kClearColour);
    if (g.paused == 0) {
        Gfx_TickEffectClock();
    }
    Obj_DrawTree(g.sceneRoot);
    if (!InDemo()) {
        MgTimer_Draw();
    }
    switch (g.mode) {
    case MG08_MODE_FADE_IN:
    case MG08_MODE_OPENING:
    case MG08_MODE_ENTRANCE:
        if (!InDemo()) {
            MgIntro_Draw(&g.intro);
        }
        break;
    case MG08_MODE_PLAY:
    case MG08_MODE_COUNTDOWN_PLAIN:
    case MG08_MODE_COUNTDOWN:
        Mg08_DrawPause();
        break;
    case MG08_MODE_LEAVE:
    case MG08_MODE_REPLAY:
        switch (g.leaveDraw) {
        case MG_LEAVE_DRAW_OPENING:
            MgIntro_Draw(&g.intro);
            break;
        case MG_LEAVE_DRAW_END_MENU:
            g.yaw = static_cast<std::uint16_t>(g.yaw - kYawTurn);
            MgEndMenu_Draw();
            break;
        case MG_LEAVE_DRAW_PAUSED:
            Mg08_DrawPause();
            break;
        default:
            g.yaw = static_cast<std::uint16_t>(g.yaw - kYawTurn);
            break;
        }
        break;
    case MG08_MODE_END_MENU:
        MgEndMenu_Draw();
        break;
    case MG08_MODE_RESULTS:
    case MG08_MODE_FINISH:
        MgResult_Draw(&g.results);
        break;
    case MG08_MODE_TUNING:
        Mg08_DrawTuning();
        break;
    default:
        break;
    }
    if (InDemo()) {
        MgDemo_Draw(&g.demo);
    }
}

// ---- 6. Callback table and snapshot -------------------------------------------------------------------

void Minigame08_BindCodeAddresses(void) {
    const std::uint32_t addresses[MG08_CODE_ADDRESSES] = {
        0x8670675Cu, 0x86706874u, 0x86700020u, 0x867000C8u, 0x8670018Cu, 0x86700318u, 0x86700418u,
        0x86700588u, 0x867006C4u, 0x867007B4u, gMg08CallbackAddresses[0], gMg08CallbackAddresses[1],
        gMg08CallbackAddresses[2],
    };
    static const GameFunction kCallbacks[MG08_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Mg08_UpdateCamera),
        reinterpret_cast<GameFunction>(&Mg08_FaceCamera),
        reinterpret_cast<GameFunction>(&Mg08_DrawFigure),
        reinterpret_cast<GameFunction>(&Mg08_DrawTinted),
        reinterpret_cast<GameFunction>(&Mg08_DrawTrap),
        reinterpret_cast<GameFunction>(&Mg08_DrawAnimatedSprite),
        reinterpret_cast<GameFunction>(&Mg08_DrawPlayerSign),
        reinterpret_cast<GameFunction>(&Mg08_DrawRankSign),
        reinterpret_cast<GameFunction>(&Mg08_DrawPlayerNumber),
        reinterpret_cast<GameFunction>(&Mg08_DrawLaneFloor),
        reinterpret_cast<GameFunction>(&Mg08_UpdateRunner),
        reinterpret_cast<GameFunction>(&Mg08_FollowRunnerArrow),
        reinterpret_cast<GameFunction>(&Mg08_UpdateBoardIcon),
    };
    MgLibrary_BindGameCodeAddresses(gMg08CodeAddresses, MG08_CODE_ADDRESSES, gMg08RomStart, addresses, kCallbacks);
}

void Minigame08_WriteSnapshot(SnapshotSink* sink) {
    const Mg08Game& g = gMg08;
    Snapshot_PutInt(sink, "T_mode", g.mode);
    Snapshot_PutInt(sink, "T_winner", g.winner);
    Snapshot_PutInt(sink, "T_time", g.time);
    Snapshot_PutInt(sink, "T_b388", g.autoScroll);
    Snapshot_PutInt(sink, "T_b3d0", g.controlVariant);
    Snapshot_PutInt(sink, "T_b394", g.paused);
    long long progress[MG08_LANES], state[MG08_LANES], spin[MG08_LANES], rank[MG08_LANES];
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        const Mg08Runner& r = g.runners[n];
        progress[n] = static_cast<long long>(r.progress * 100.0f);
        state[n] = r.state;
        spin[n] = r.spin;
        rank[n] = r.rank;
    }
    Snapshot_PutIntArray(sink, "T_prog100", progress, MG08_LANES);
    Snapshot_PutIntArray(sink, "T_state", state, MG08_LANES);
    Snapshot_PutIntArray(sink, "T_flag8", spin, MG08_LANES);
    Snapshot_PutIntArray(sink, "T_rank", rank, MG08_LANES);
}

} // extern "C"
