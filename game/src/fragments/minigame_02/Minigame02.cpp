// Mini-game 2's entry, asset loading, set-up, resets and state machine.

#include "game/fragments/minigame_02/Minigame02.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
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
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame02Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

// Loads the models for one session, places the scene objects and drives the game through a state
// machine until an outcome goes back to the caller. Minigame02_Main clears gMg02, opens the
// screens, builds the scene and then stays in the run loop, which draws one frame and steps the
// state once per pass. The functions share the single gMg02, so InitState has to come first, and
// assets have to be loaded before objects are set up. Resets nest: the replay reset ends in the
// game reset, which ends in the round reset. Menus leave through FadeOutAndLeave, whose fade must
// finish before the loop stops.
Mg02Game gMg02;
// Kept apart from gMg02, so the memset in InitState does not erase it. InitState copies starting
// values from here, and LoadAssets builds models from its lists.
Mg02Data gMg02Data;
uint32_t gMg02RomStart;
uint32_t gMg02CallbackAddresses[MG02_CODE_ADDRESSES];
CodeAddressEntry gMg02CodeAddresses[MG02_CODE_ADDRESSES];

const FragmentRegistryEntry gMinigame02Fragment = {0, MG02_CONSOLE_BASE, Minigame02_Main, MG02_NAME, 0};

namespace Mg02 {

// A missing session counts as not being a demo, so this can be called before gMg02.session is set.
bool InDemo() {
    return gMg02.session != nullptr && gMg02.session->kind == MG_KIND_DEMO;
}

// The same number doubles as flag and difficulty: 0 is a human, and a nonzero value is the level
// that ResetRound uses to choose the fall speed.
bool IsComputer(std::int32_t player) {
    return gMg02.com[player] != 0;
}

// The frame is rewound after the animation is chosen, so playback starts at 0 whatever frame the
// object had reached before.
void PlayAnimation(SceneObject* object, std::int32_t animation) {
    Obj_SetAnimation(object, animation);
    Obj_SetAnimFrame(object, 0);
}

// animTime is 16.16 fixed point, so the shift drops the fraction: 0x3C8000, which is 60.5, gives
// frame 60.
std::int32_t AnimFrame(const SceneObject* object) {
    return object->animTime >> 16;
}

// Spaces the players evenly around x = 0. With spread at 1.6, indices 0 to 3 give -288, -96, 96
// and 288.
float PlayerX(std::int32_t p) {
    return gMg02.spread * static_cast<float>(p * 120 - 180);
}

// The cast truncates toward zero, so half a unit is first added away from zero: 2.5 becomes 3 and
// -2.5 becomes -3. Adding 0.5 to negative values as well would turn -2.5 into -2.
std::int32_t RoundHalfAway(float x) {
    return static_cast<std::int32_t>(x + (x < 0.0f ? -0.5f : 0.5f));
}

} // namespace Mg02

namespace {

using namespace Mg02;

constexpr std::int32_t kTag = GAME_TAG('M', 'R', '0', '1');
constexpr std::uint16_t kFillNone = 0xFFFF;
// Normal animation speed, 1.0 in 16.16 fixed point; callers multiply it for double or triple
// speed.
constexpr std::int32_t kSpeedOne = 0x10000;
// Indexed by level minus one, so level 1 falls fastest at 0.45 and level 4 slowest at 0.3.
// ResetRound multiplies the entry by the frame factor.
constexpr float kFallSpeeds[4] = {0.45f, 0.4f, 0.35f, 0.3f};

// The entry's own loading between the opening screen's and the text's.
std::uint32_t LoadEntryAssets(void* /*context*/) {
    for (const std::int32_t bank : {81, 111, 112, 59}) {
        ModelBank_Load(bank);
    }
    for (const std::int32_t group :
         {MG02_GROUP_TAGS, MG02_GROUP_DIGITS, MG02_GROUP_ANIMATED, MG02_GROUP_ROUNDS, MG02_GROUP_BADGE}) {
        Image_LoadGroup(group);
    }
    gMg02.backdrop = Assets_GetEntry8(15);
    return 0;
}

// Handed to the menu steps as their way out. It only starts the fade: the LEAVE state waits for
// the fade to finish before it sets DONE, and Minigame02_Main then returns the outcome stored
// here.
void FadeOutAndLeave(std::int32_t outcome, std::int32_t leaveDraw) {
    gMg02.outcome = outcome;
    gMg02.leaveDraw = leaveDraw;
    gMg02.state = MG02_STATE_LEAVE;
    Screen_SetFillColor(kFillNone);
    Screen_StartFadeOut(10);
}

// The opening creature leaves the HUD and the creature takes the model.
void PlaceCreatures() {
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Obj_DetachModel(&gMg02.openingCreatures[p]);
        SceneObject* c = &gMg02.creatures[p];
        MgObj_AttachModel(c, gMg02.creatureModels[p]);
        Obj_SetTexAnimFrame(c, 0);
        Obj_SetTexAnimation(c, 0);
        Obj_SetAnimation(c, 0);
        // Starts each creature on a random frame from 15 to 29, so that they do not all move in
        // step.
        Obj_SetAnimFrame(c, 15 + static_cast<std::int32_t>(Random_LibNext() % 15));
        gMg02.players[p].animState = 0;
    }
}

// Gives the opening object the same model that PlaceCreatures later moves to the playing creature.
// The speed is 16.16 fixed point: normal at first set-up, double on a replay.
void SetOpeningCreature(std::int32_t p, std::int32_t speed) {
    SceneObject* o = &gMg02.openingCreatures[p];
    MgObj_AttachModel(o, gMg02.creatureModels[p]);
    Obj_SetAnimation(o, 0);
    Obj_SetAnimSpeed(o, speed);
    Obj_SetAnimFrame(o, 15 + static_cast<std::int32_t>(Random_LibNext() % 15));
    Obj_SetTexAnimFrame(o, 0);
    Obj_SetTexAnimation(o, 0);
}

// Only x and z come from the HUD slot; the height is fixed at 55. Replays call this again to put
// the object back in its starting place.
void PlaceOpeningCreature(std::int32_t p) {
    SceneObject* o = &gMg02.openingCreatures[p];
    float slot[3];
    MgHud_SlotToWorld(slot, p);
    o->position = Vec3f{slot[0], 55.0f, slot[2]};
    o->scale = Vec3f{0.095f, 0.095f, 0.095f};
}

// The player index travels as the callback's user value, which lets one function serve the objects
// of all players. The function pointer is turned into a word first because the node stores it in
// that form.
void SetCallback(SceneObject* object, int32_t (*callback)(int32_t, SceneNode*), std::int32_t p) {
    SceneNode_SetCallback(&object->node, Game::PointerWord(reinterpret_cast<const void*>(callback)),
                          static_cast<std::uint64_t>(p));
}

} // namespace

extern "C" {

void Minigame02_BindCodeAddresses(void) {
    // The array has a fixed size: too many entries will not compile, but a missing one silently
    // becomes a null function. Change MG02_CODE_ADDRESSES together with this list.
    static const GameFunction kCallbacks[MG02_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Minigame02_CameraCallback),
        reinterpret_cast<GameFunction>(&Minigame02_LightCallbackA),
        reinterpret_cast<GameFunction>(&Minigame02_LightCallbackB),
        reinterpret_cast<GameFunction>(&Minigame02_DrawTargetBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawPlayerBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawCutBand),
        reinterpret_cast<GameFunction>(&Minigame02_DrawShadow),
        reinterpret_cast<GameFunction>(&Minigame02_DrawAnimatedQuads),
        reinterpret_cast<GameFunction>(&Minigame02_DrawCutLine),
    };
    MgLibrary_BindGameCodeAddresses(gMg02CodeAddresses, MG02_CODE_ADDRESSES, gMg02RomStart,
                                    gMg02CallbackAddresses, kCallbacks);
}

// Scales movement per frame so that speed per second stays the same at both video rates. At 50
// frames a fall of 0.4 becomes 0.48, and 0.48 x 50 equals 0.4 x 60, both 24 units a second.
float Minigame02_FrameFactor(void) {
    return Video_GetFramesPerSecond() == 50 ? 1.2f : 1.0f;
}

void Minigame02_InitState(MgSession* session) {
    Mg02Game& g = gMg02;
    // Wipes the whole state, model pointers included, so every nonzero default has to be set after
    // this line. Fields not named below start at zero.
    std::memset(&g, 0, sizeof g);
    const Mg02Data& d = gMg02Data;
    g.session = session;
    g.frameFactor = Minigame02_FrameFactor();
    g.cutLine = 92.0f;
    g.startHeight = 285.0f;
    g.barLength = 389.0f;
    g.barOffset = 196.0f;
    g.spread = 1.6f;
    g.cameraDistance = 760.0f;
    g.cameraHeight = d.cameraHeight;
    g.cameraX = d.cameraX;
    g.rounds = d.rounds;
    g.mode = d.mode;
    g.animSpeed = d.animSpeed;
    g.spinSwitch = d.spinSwitch;
    g.spinSpeeds[0] = d.spinSpeeds[0];
    g.spinSpeeds[1] = d.spinSpeeds[1];
    g.spinSelector = d.spinSelector;
    g.effectScale = d.effectScale;
    g.fixedWait = d.fixedWait;
    g.cameraMode = d.cameraMode;
    g.waitIndex = 3;
    g.carrierState = 5;
    g.bannerState = 5;
    g.bannerY = -70;
    g.tuningLine = 1;
}

uint32_t Minigame02_Main(uint32_t /*argument*/, void* session) {
    // Has to precede MgEntry_Open, which takes its session from gMg02.
    Minigame02_InitState(static_cast<MgSession*>(session));
    GameScreen* screen = MgEntry_Open(gMg02.session, kTag, 295);
    // Without a screen nothing has been set up yet, so the function returns here, skipping the
    // loop and MgEntry_Close, and passes on the library's own result.
    if (screen == nullptr) {
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(gMg02.session, kTag, MG02_GAME));
    }
    MgEntry_PrepareScreens(MG02_LAYOUT, &gMg02.intro, &gMg02.panel, gMg02.session, 0, &LoadEntryAssets, nullptr);
    MgCount_Init();
    MgEndMenu_Init(gMg02.session);
    Minigame02_SetUp();
    if (screen != nullptr) {
        Screen_Activate(screen);
    }
    Minigame02_RunLoop();
    MgEntry_Close(gMg02.session, kTag);
    return static_cast<uint32_t>(gMg02.outcome);
}

void Minigame02_LoadAssets(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    MgSession* s = g.session;
    if (InDemo()) {
        MgDemo_Init(&g.demo);
        MgDemo_Start(&g.demo, 20);
    }
    for (const std::int32_t bank : {130, 131, 190}) {
        ModelBank_Load(bank);
    }
    MgPulse_Init();
    // The arena first claims all free heap and gives back the unused part at the end of the block,
    // so the banks it builds from must already be loaded. If it cannot be created, the block is
    // skipped and these model pointers keep the null left by InitState.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.effectModels[0] = Model_Create(arena, 130);
        g.effectModels[1] = Model_Create(arena, 131);
        g.resultModel = Model_Create(arena, 190);
        g.sceneTree = Geo_Build(arena, d.sceneList);
        g.barModel = Geo_Build(arena, d.barList);
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            g.carrierModels[p] = Geo_Build(arena, d.carrierLists[p]);
        }
        g.capModel = Geo_Build(arena, d.capList);
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            g.halfModels[p][0] = Geo_Build(arena, d.halfLists[p][0]);
            g.halfModels[p][1] = Geo_Build(arena, d.halfLists[p][1]);
        }
        g.riserModel = Geo_Build(arena, ModelBank_GetRoot(59));
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(s, MG02_GAME, p);
        // An empty roster entry counts as species 0 and so falls through to the default bank 179.
        // Species 127 takes bank 55 and 123 takes bank 122. StepSetUp later tests for bank 55 to
        // choose a different hop.
        const std::int32_t species = entry != nullptr ? entry->mon.species : 0;
        g.players[p].modelBank = species == 127 ? 55 : species == 123 ? 122 : 179;
        ModelBank_Load(g.players[p].modelBank);
        // Each model in an arena of its own, shrunk so that the next bank and arena find room.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            g.creatureModels[p] = Model_CreateAnimated(arena, g.players[p].modelBank,
                                                       static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(s, MG02_GAME, p)));
            Arena_ShrinkToFit(arena);
        }
    }
    g.levelIndex = 0;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        // Bit p of the humans mask marks player p as human: a mask of 5 makes players 0 and 2
        // human. In a demo the mask is ignored and everyone is a computer.
        if (!InDemo() && (s->humans >> p & 1) != 0) {
            g.com[p] = 0;
            g.players[p].tagIndex = p + 5;
        } else {
            // Turns the session's level around, so level 0 gives 4, the slowest fall, and level 3
            // gives 1, the fastest. The result has to stay nonzero, or IsComputer would report
            // this player as human.
            g.com[p] = 4 - s->level;
            g.players[p].tagIndex = p + 1;
            g.levelIndex = g.com[p];
        }
    }
    g.cameraDistance = 760.0f;
    g.spread = 1.6f;
    g.startHeight = 285.0f;
    g.barLength = 389.0f;
    g.barOffset = 196.0f;
    g.fallSpeed = 0.4f * g.frameFactor;
    g.baseHeight = 0.0f;
    g.cutLine = g.baseHeight + 92.0f;
    // Gives 0 - 389 + 82 = -307. ResetRound reaches the same value from the cut line, 92 - 389 -
    // 10, so a change to one formula needs the other changed too.
    g.windowLow = g.baseHeight - g.barLength + 82.0f;
    g.framesToLine = Minigame02_FramesToLine();
    Minigame02_CountWindowFrames();
    Scene_InitRoots();
    MgPause_Init(s);
    Model_InitSystem();
    MgObj_InitSharedGroup();
}

void Minigame02_SetUp(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    Minigame02_LoadAssets();
    // The groups have to exist before the flash pool, the cut effects and the bars are put into
    // groups[0] below.
    SceneGroup_Create(nullptr, &g.groups[0]);
    SceneGroup_Create(nullptr, &g.groups[1]);
    MgMarker_Init(&g.markers, g.session, nullptr);
    MgFx_InitFlashPoolFrom(&g.groups[0], &g.flashes, 150);
    MgFx_InitDriftPool(&g.drifts, 50);
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        const float x = PlayerX(p);
        for (SceneObject& half : g.halves[p]) {
            Obj_InitInScene(&half);
            half.position = Vec3f{x, 0.0f, 40.0f};
            half.scale = Vec3f{0.3f, 0.17f, 0.3f};
        }
        SceneObject* c = &g.creatures[p];
        Obj_InitInScene(c);
        c->position = Vec3f{x, g.baseHeight, -35.0f};
        c->scale = Vec3f{0.25f, 0.25f, 0.25f};
        // The carrier and its cap share this x, shifted from the player's centre by a per-player
        // offset, so the two stay lined up.
        const float carrierX = x + static_cast<float>(d.carrierOffsets[p]);
        Obj_InitInScene(&g.carriers[p]);
        g.carriers[p].position = Vec3f{carrierX, -400.0f, 48.0f};
        g.carriers[p].scale = Vec3f{2.4f, 2.4f, 2.4f};
        Obj_InitInScene(&g.caps[p]);
        g.caps[p].position = Vec3f{carrierX, -400.0f, 45.0f};
        g.caps[p].scale = Vec3f{0.1f, 1.0f, 1.0f};
        Obj_InitInGroup(&g.cutEffects[p], &g.groups[0]);
        g.cutEffects[p].position = Vec3f{x, 92.0f, 50.0f};
        g.cutEffects[p].scale = Vec3f{g.effectScale, g.effectScale, g.effectScale};
        Obj_InitInGroup(&g.bars[p], &g.groups[0]);
        g.bars[p].position = Vec3f{x, -400.0f, 40.0f};
        // Stretches the bar from the model's own length to barLength. A native length of 0 is
        // replaced by barLength, which avoids dividing by zero and leaves the scale at 0.17; a
        // native length of 194.5 would double it to 0.34.
        const float native = d.nativeBarLength != 0.0f ? d.nativeBarLength : g.barLength;
        g.bars[p].scale = Vec3f{0.3f, 0.17f * g.barLength / native, 0.3f};
        Obj_InitInScene(&g.risers[p]);
        g.risers[p].position = Vec3f{x, 0.0f, 100.0f};
        g.risers[p].scale = Vec3f{0.6f, 0.6f, 0.6f};
        Obj_InitInScene(&g.resultEffects[p]);

        SceneObject* o = &g.openingCreatures[p];
        // The opening objects live in the shared group, which LoadAssets initialises in its last
        // step; that is one reason loading comes first.
        Obj_InitInGroup(o, &MgSharedGroup);
        PlaceOpeningCreature(p);
        SetOpeningCreature(p, kSpeedOne);
        g.players[p].animState = 0;

        SetCallback(c, &Minigame02_UpdateCreature, p);
        SetCallback(&g.carriers[p], &Minigame02_UpdateCarrier, p);
        SetCallback(&g.bars[p], &Minigame02_UpdateBar, p);
        // Only the first of the two halves has a callback set here.
        SetCallback(&g.halves[p][0], &Minigame02_UpdateLowerHalf, p);
        MgObj_AttachModel(&g.carriers[p], g.carrierModels[p]);
    }
    // One callback on the first riser, outside the player loop, instead of one per riser.
    SetCallback(&g.risers[0], &Minigame02_UpdateRisers, 0);
    Obj_InitInScene(&g.banner);
    g.banner.position = Vec3f{0.0f, 335.0f, 40.0f};
    g.banner.scale = Vec3f{0.1f, 0.5f, 1.0f};
    Minigame02_ResetGame();
}

// Starts a whole new game. Total, streak, temperament and carrier height are set here and left
// alone by ResetRound, so they last across rounds; points, animRequest and the blink fields are
// overwritten again by the ResetRound call at the end.
void Minigame02_ResetGame(void) {
    Mg02Game& g = gMg02;
    g.levelIndex = 4;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Mg02PlayerState& pl = g.players[p];
        pl.cutStatus = -1;
        pl.total = 0;
        pl.points = 0;
        pl.blinkInterval = static_cast<std::int32_t>(Random_Next() % 301);
        pl.blinkCounter = 0;
        pl.animState = 0;
        pl.animRequest = 1;
        pl.streak = 0;
        // Picks a height from 400 to 500 for each player and keeps it both in the player state and
        // in carrierHeights.
        pl.carrierHeight = 400 + static_cast<std::int32_t>(Random_Next() % 101);
        g.carrierHeights[p] = pl.carrierHeight;
        pl.temperament = static_cast<std::int32_t>(Random_Next() % 5);
    }
    for (std::int32_t i = 0; i < 5; ++i) {
        g.waitPattern[i] = i;
    }
    // Shuffles the waits with ten random swaps. The inner loop redraws until the two positions
    // differ, and a pair containing 0 is skipped, so waitPattern[0] stays 0. For example, a = 2
    // and b = 4 turn 0 1 2 3 4 into 0 1 4 3 2.
    for (int n = 0; n < 10; ++n) {
        const auto a = static_cast<std::int32_t>(Random_LibNext() % 5);
        std::int32_t b = 0;
        do {
            b = static_cast<std::int32_t>(Random_LibNext() % 5);
        } while (b == a);
        if (a != 0 && b != 0) {
            std::swap(g.waitPattern[a], g.waitPattern[b]);
        }
    }
    MgFx_ClearFlashes(&g.flashes);
    g.phase = MG02_PHASE_BEFORE;
    g.round = 0;
    g.highestTotal = 0;
    g.leaveDraw = 0;
    g.outcome = 0;
    Minigame02_ResetRound();
}

void Minigame02_ResetRound(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    // Level 2 applies when all players are human and gives the 0.4 fall speed. Otherwise the last
    // computer's level wins; LoadAssets gives all computers the same number, so which one is last
    // makes no difference.
    g.levelIndex = 2;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        if (IsComputer(p)) {
            g.levelIndex = g.com[p];
        }
    }
    // Keeps the table index within 0 to 3. For a level outside 1 to 4 the previous fall speed
    // stays in force.
    if (g.levelIndex >= 1 && g.levelIndex <= 4) {
        g.fallSpeed = g.frameFactor * kFallSpeeds[g.levelIndex - 1];
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Mg02PlayerState& pl = g.players[p];
        pl.points = 0;
        pl.animState = 0;
        pl.animRequest = 0;
        pl.cutHeight = MG02_NO_CUT_HEIGHT;
        pl.earlyMiss = 0;
        pl.counted = 0;
        pl.popupY = 0;
        pl.cutStatus = -1;
        pl.sinceCut = 0;
        pl.effectFrame = MG02_NO_EFFECT_FRAME;
        // Starts 20 units beyond the full bar length: 389 + 20 = 409.
        pl.cutDepth = static_cast<std::int32_t>(g.barLength) + 20;
        pl.plannedFrame = 0;
        pl.missCounter = 0;
        pl.blinkInterval = 0;
        pl.blinkCounter = 0;
        (void)Random_Next();
        pl.quality = 0;
        pl.screenMark = 0;
        pl.markSize = 0;
        pl.markScale = 0.0f;
        pl.pictureFrame = static_cast<std::int32_t>(Random_Next() % 24);
        // The byte count comes from the destination, so spinBase must be at least as large as
        // spinRates.
        std::memcpy(pl.spinRates, d.spinBase, sizeof pl.spinRates);
        pl.spinSign = (Random_LibNext() & 1) != 0 ? 1 : -1;
        pl.penalty = 0;
        pl.resultPose = 0;
    }
    g.dropFrame = 0;
    g.revealState = 0;
    g.mark = 0;
    g.carrierState = 5;
    g.bannerState = 5;
    MgFx_ClearFlashes(&g.flashes);
    g.cutLine = g.baseHeight + 92.0f;
    g.windowLow = g.cutLine - g.barLength - 10.0f;
    g.framesToLine = Minigame02_FramesToLine();
    Minigame02_ComputeGeometry();
    for (SceneObject& effect : g.cutEffects) {
        effect.scale = Vec3f{g.effectScale, g.effectScale, g.effectScale};
    }
    // Called once the round's speed, cut line and player fields are in place. The loop above
    // clears plannedFrame, so a plan stored there earlier would be lost.
    Minigame02_PlanComputerCuts();
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        g.bars[p].rotation.x = -512;
        // Empties the bars and both halves so that nothing from the last round stays visible.
        // Carriers and caps keep their models here; only a replay removes those.
        Obj_DetachModel(&g.bars[p]);
        Obj_DetachModel(&g.halves[p][0]);
        Obj_DetachModel(&g.halves[p][1]);
    }
    g.bannerY = -70;
}

// Returns the scene to how the opening expects it. StepState calls it only when the fade-out has
// finished, so the swap of models is not seen. ResetGame comes last and also resets the round.
void Minigame02_ResetForReplay(void) {
    Mg02Game& g = gMg02;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        SetOpeningCreature(p, 2 * kSpeedOne);
        PlaceOpeningCreature(p);
        g.players[p].animState = 0;
        Obj_DetachModel(&g.resultEffects[p]);
        Obj_DetachModel(&g.creatures[p]);
        Obj_DetachModel(&g.carriers[p]);
        Obj_DetachModel(&g.caps[p]);
    }
    MgPulse_StopAll();
    Minigame02_ResetGame();
}

void Minigame02_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    // A demo goes from FADE_IN straight to the countdown and never passes through SET_UP, where
    // the creatures otherwise receive their models, so they are placed here.
    if (InDemo()) {
        PlaceCreatures();
    }
    Screen_StartFadeIn(10);
    while (gMg02.state != MG02_STATE_DONE) {
        Minigame02_StepDropTimer();
        Pad_Update();
        Minigame02_DrawFrame();
        // StepState returns gMg02.state as it stands at its end, so a change made by a helper
        // during the step, such as FadeOutAndLeave choosing LEAVE, survives this assignment.
        // Drawing comes before it, so a new state is first drawn on the next pass.
        gMg02.state = Minigame02_StepState();
    }
}

void Minigame02_StepPause(void) {
    // The pause step may also call FadeOutAndLeave, so callers have to check the state as well as
    // this flag before they go on.
    gMg02.paused = MgMenuStep_Pause(&FadeOutAndLeave);
}

void Minigame02_StepIntro(void) {
    if (MgMenuStep_Opening(&gMg02.intro, &FadeOutAndLeave) != 0) {
        Minigame02_PlanComputerCuts();
        gMg02.state = MG02_STATE_SET_UP;
    }
}

// The hop for bank 55. It waits for frame 6, plays animation 2 at triple speed, then plays the
// sound and goes to animation 1 at double speed. animState runs 0, 2, 1; no branch handles 1, so
// the sound plays once per hop.
void Minigame02_HopIntroCreatureAlt(int32_t p) {
    Mg02PlayerState& pl = gMg02.players[p];
    SceneObject* o = &gMg02.openingCreatures[p];
    if (pl.animState == 0) {
        if (o->animTime >= (6 << 16)) {
            PlayAnimation(o, 2);
            Obj_SetAnimSpeed(o, 3 * kSpeedOne);
            pl.animState = 2;
        }
    } else if (pl.animState == 2 && MgObj_IsAnimDone(o) != 0) {
        Sound_PlayEffectVariant(7940, p);
        Obj_SetAnimation(o, 1);
        Obj_SetAnimSpeed(o, 2 * kSpeedOne);
        pl.animState = 1;
    }
}

void Minigame02_StepSetUp(void) {
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Mg02PlayerState& pl = gMg02.players[p];
        SceneObject* o = &gMg02.openingCreatures[p];
        // Other banks start the hop at once from animState 0, without the wait for frame 6 and
        // without the sound.
        if (pl.modelBank == 55) {
            Minigame02_HopIntroCreatureAlt(p);
        } else if (pl.animState == 0) {
            PlayAnimation(o, 2);
            Obj_SetAnimSpeed(o, 3 * kSpeedOne);
            pl.animState = 2;
            pl.animRequest = 1;
        } else if (pl.animState == 2 && MgObj_IsAnimDone(o) != 0) {
            Obj_SetAnimation(o, 1);
            pl.animRequest = 0;
        }
    }
}

// Called only while the game is not paused. The last count opens play: it sets the banner phase,
// attaches the carriers and caps, which a replay had detached, and moves to PLAY.
void Minigame02_StepCountdown(void) {
    Mg02Game& g = gMg02;
    const std::int32_t count = MgCount_GetState();
    if (count == MG_COUNT_STEP) {
        Sound_PlayEffect(7949);
    } else if (count == MG_COUNT_LAST_STEP) {
        Sound_PlayEffect(7950);
        g.phase = MG02_PHASE_BANNER;
        Sound_PlayEffectWithArg(6918, 140);
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            MgObj_AttachModel(&g.carriers[p], g.carrierModels[p]);
            MgObj_AttachModel(&g.caps[p], g.capModel);
        }
        g.state = MG02_STATE_PLAY;
    }
}

void Minigame02_StepEndMenu(void) {
    Mg02Game& g = gMg02;
    if (MgMenuStep_EndMenu(&FadeOutAndLeave) != 0) {
        // These values last only until the replay reset, which sets leaveDraw back to 0 once the
        // screen has faded out.
        g.leaveDraw = 2;
        g.phase = MG02_PHASE_BEFORE;
        g.state = MG02_STATE_REPLAY;
    }
}

void Minigame02_ShowResultEffects(void) {
    Mg02Game& g = gMg02;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        // Only creatures whose animState is 6 get the effect.
        if (g.players[p].animState != 6) {
            continue;
        }
        SceneObject* c = &g.creatures[p];
        SceneObject* e = &g.resultEffects[p];
        const std::int32_t frame = AnimFrame(c);
        if (frame < 60) {
            continue;
        }
        // The model is attached, fully transparent, when the creature's animation shows frame 60.
        // Later frames only raise alpha, so attachment depends on a call that sees exactly that
        // frame. At 5 per call, 51 calls take alpha from 0 to 255, where min stops it from
        // wrapping in its 8 bits.
        if (frame == 60) {
            MgObj_AttachModel(e, g.resultModel);
            Obj_SetAnimation(e, 0);
            e->alpha = 0;
        } else {
            e->alpha = static_cast<std::uint8_t>(std::min(e->alpha + 5, 255));
        }
        // Follows the creature on each call and sits 108 units above its origin.
        e->position = Vec3f{c->position.x, c->position.y + 108.0f, c->position.z};
        e->rotation.z = 1536;
        e->scale = Vec3f{0.15f, 0.15f, 0.15f};
    }
}

int32_t Minigame02_StepState(void) {
    Mg02Game& g = gMg02;
    // The demo is updated only in demo sessions. When it ends, DONE has no case in the switch
    // below, so no other step replaces the state in the same frame.
    if (InDemo() && MgDemo_Update(&g.demo) != 0) {
        g.state = MG02_STATE_DONE;
        g.outcome = MG_OUTCOME_DEMO_ENDED;
    }
    // Holds the countdown still while the pause menu is open or the tuning state is active.
    if (MgPause_IsOpen() == 0 && g.state != MG02_STATE_TUNING) {
        MgCount_Update();
    }
    switch (g.state) {
    case MG02_STATE_FADE_IN:
        // Fade state 0 is awaited after a fade-in; the states that wait for a fade-out test for 1
        // instead.
        if (Screen_GetFadeState() == 0) {
            if (InDemo()) {
                Screen_StartFadeIn(20);
                MgCount_Start();
                g.state = MG02_STATE_COUNTDOWN;
            } else {
                g.state = MG02_STATE_OPENING;
            }
        }
        break;
    case MG02_STATE_OPENING:
        Minigame02_StepIntro();
        break;
    case MG02_STATE_SET_UP:
        // The opening creatures go on hopping until the fade-out is complete; only then are the
        // models moved to the playing creatures, so the change happens out of sight.
        if (Screen_GetFadeState() == 1) {
            PlaceCreatures();
            Screen_StartFadeIn(20);
            MgCount_Start();
            g.state = MG02_STATE_COUNTDOWN;
        } else {
            Minigame02_StepSetUp();
        }
        break;
    case MG02_STATE_COUNTDOWN:
        Minigame02_StepPause();
        // Both tests are needed: leaving through the pause menu changes the state to LEAVE, and a
        // countdown step in that same frame could overwrite it with PLAY and cancel the exit.
        if (g.paused == 0 && g.state == MG02_STATE_COUNTDOWN) {
            Minigame02_StepCountdown();
        }
        break;
    case MG02_STATE_PLAY:
        Minigame02_StepPause();
        // Same double check as in the countdown, so play does not advance in the frame that chose
        // to leave.
        if (g.paused == 0 && g.state == MG02_STATE_PLAY) {
            Minigame02_StepPlay();
        }
        break;
    case MG02_STATE_RESULTS:
        MgPulse_Update();
        Minigame02_ShowResultEffects();
        if (MgMenuStep_Results(&g.panel, g.session, &FadeOutAndLeave) != 0) {
            g.state = MG02_STATE_END_MENU;
        }
        break;
    case MG02_STATE_END_MENU:
        Minigame02_StepEndMenu();
        break;
    case MG02_STATE_REPLAY:
        if (Screen_GetFadeState() == 1) {
            Minigame02_ResetForReplay();
            Screen_StartFadeIn(10);
            g.state = MG02_STATE_REPLAY_IN;
        }
        break;
    // Lasts a single frame, then FADE_IN waits for the fade started by REPLAY before the opening
    // is shown again.
    case MG02_STATE_REPLAY_IN:
        g.state = MG02_STATE_FADE_IN;
        break;
    case MG02_STATE_LEAVE:
        if (Screen_GetFadeState() == 1) {
            g.state = MG02_STATE_DONE;
        }
        break;
    case MG02_STATE_TUNING:
        Minigame02_StepTuning();
        break;
    default:
        break;
    }
    // Runs in every state, paused or not, because it stands outside the switch.
    MgMarker_Update(&g.markers);
    return g.state;
}

} // extern "C"
