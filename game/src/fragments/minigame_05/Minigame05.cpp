// Mini-game 5's entry, set-up, resets and state machine, with its tables.

#include "game/fragments/minigame_05/Minigame05.h"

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
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/Text.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame05Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

// Runs mini-game 5 from entry to exit around one shared state block, gMg05, which the drawing code
// reads and writes too. Minigame05_Main fills that block with defaults, opens the screen, builds
// models and scene objects, then loops until the mode becomes MG05_MODE_DONE and returns the
// outcome. Each turn of the loop reads the pads, draws, then steps the state machine, so a frame
// shows what the step before it left behind. The menu steps get FadeOutAndLeave as a callback,
// which means the mode can change inside a call. A replay goes back through the same reset as the
// first game, but keeps the loaded models and scene objects.
Mg05Game gMg05;
// Minigame05_SetUp builds from these by position: 0 the scene tree, 1 the overlay tree, 2 the
// reach marker's model, 3 the panel's model.
uint32_t gMg05GeoLists[4];
// Kept outside gMg05 so that the memset in Minigame05_InitState does not wipe it before it is
// copied to randomType.
int32_t gMg05RandomTypeDefault;
// Entry 0 belongs to quad A and entry 1 to quad B; DrawFlashQuad resolves the word to a display
// list each time it draws.
uint32_t gMg05FlashQuadLists[2];
// The two words of one combine command, shared by both flash quads.
uint32_t gMg05FlashCombine[2];
uint32_t gMg05RomStart;
uint32_t gMg05CallbackAddresses[MG05_CODE_ADDRESSES];

// The rows stand in the same order as kCallbacks in Minigame05_BindCodeAddresses. A new callback
// needs an entry at the same index in both tables and a larger MG05_CODE_ADDRESSES.
CodeAddressEntry gMg05CodeAddresses[MG05_CODE_ADDRESSES] = {
    {0, 0, reinterpret_cast<GameFunction>(&Minigame05_CameraCallback)},
    {0, 0, reinterpret_cast<GameFunction>(&Minigame05_LightCallbackA)},
    {0, 0, reinterpret_cast<GameFunction>(&Minigame05_LightCallbackB)},
    {0, 0, reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadA)},
    {0, 0, reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadB)},
};

const FragmentRegistryEntry gMinigame05Fragment = {0, MG05_CONSOLE_BASE, Minigame05_Main, MG05_NAME, 0};

// The 24 orderings of 1..4, in lexicographic order.
const uint8_t gMg05LampPatterns[24][4] = {
    {1, 2, 3, 4}, {1, 2, 4, 3}, {1, 3, 2, 4}, {1, 3, 4, 2}, {1, 4, 2, 3}, {1, 4, 3, 2}, {2, 1, 3, 4}, {2, 1, 4, 3},
    {2, 3, 1, 4}, {2, 3, 4, 1}, {2, 4, 1, 3}, {2, 4, 3, 1}, {3, 1, 2, 4}, {3, 1, 4, 2}, {3, 2, 1, 4}, {3, 2, 4, 1},
    {3, 4, 1, 2}, {3, 4, 2, 1}, {4, 1, 2, 3}, {4, 1, 3, 2}, {4, 2, 1, 3}, {4, 2, 3, 1}, {4, 3, 1, 2}, {4, 3, 2, 1},
};

namespace Mg05 {

// x and y per player: 0 and 1 are the upper row, 2 and 3 the lower, and odd players stand on the
// right. Set-up supplies the common depth of -200.
const float kCreaturePositions[MG05_PLAYERS][2] = {{-345, 100}, {345, 100}, {-345, -390}, {345, -390}};
// Lamp order within a player is top, bottom, right, left. The turns given in Minigame05_SetUp, the
// reach tables and kLampOffsets all follow this order, so reordering one means reordering all. The
// values are offsets from the sign's position.
const float kLampPositions[MG05_PLAYERS][MG05_LAMPS][2] = {
    {{-325, 450}, {-325, 50}, {-50, 250}, {-600, 250}},
    {{325, 450}, {325, 50}, {600, 250}, {50, 250}},
    {{-325, -50}, {-325, -450}, {-50, -250}, {-600, -250}},
    {{325, -50}, {325, -450}, {600, -250}, {50, -250}},
};
const float kPanelPositions[MG05_PLAYERS][2] = {{-510, 550}, {510, 550}, {-510, 70}, {510, 70}};
// Both values fit a signed 16-bit rotation field, so the cast in set-up leaves them unchanged.
const std::uint16_t kPanelRotations[MG05_PLAYERS] = {7168, 27648, 7168, 27648};
// Used by Minigame05_StepSetUp for the puffs at the opening creatures; Minigame05_SpawnResultPuff
// works out its own offsets.
const float kResultPuffOffsets[MG05_PLAYERS][2] = {{-20, 20}, {0, 60}, {5, -10}, {25, 20}};
// Each row is the eye's x, y, z and then the target's x, y, z, the layout gMg05.camera has.
const float kCameraPresets[3][6] = {
    {0, 50, 2210, 0, 50, 0},
    {750, 300, 900, 60, 60, 50},
    {0, 50, 500, 0, 50, 0},
};
// The first key equals preset 1, so a camera that starts there reaches it in one step; the second
// makes the visible move back to the play position. The last key has speed 0, so while
// speedAddition is 0 its steps are all 0 and it ends in one call without moving the camera.
const Mg05CameraKey kCameraKeys[4] = {
    {{750, 300, 900, 60, 60, 50}, 2},
    {{0, 50, 2210, 0, 50, 0}, 2},
    {{0, 50, 2210, 0, 50, 0}, 2},
    {{0, 0, 0, 0, 0, 0}, 0},
};

bool InDemo() {
    return gMg05.session != nullptr && gMg05.session->kind == MG_KIND_DEMO;
}

// com is 0 for a human; for a computer player set-up stores 4 minus the session's level.
bool IsComputer(std::int32_t player) {
    return gMg05.com[player] != 0;
}

// Sets which animations run on the model and the texture, not where they start; callers that want
// a certain frame or speed set it after this call.
void PlayPose(SceneObject* object, std::int32_t animation, std::int32_t texAnimation) {
    Obj_SetAnimation(object, animation);
    Obj_SetTexAnimation(object, texAnimation);
}

// A zero scale hides the marker while its model stays attached, so showing it again takes just a
// new scale.
void HideMarker(std::int32_t player) {
    gMg05.reachMarkers[player].scale = Vec3f{0.0f, 0.0f, 0.0f};
}

// animTime is 16.16 fixed point, so 0x2B8000 is frame 43.
std::int32_t AnimFrame(const SceneObject* object) {
    return object->animTime >> 16;
}

// Compares with the fraction included: for 4, a time of exactly 0x40000 is not past, but 0x40001
// is. AnimFrame(object) > 4 would turn true almost a whole frame later.
bool AnimPast(const SceneObject* object, std::int32_t frames) {
    return object->animTime > (frames << 16);
}

} // namespace Mg05

namespace {

using namespace Mg05;

constexpr std::int32_t kTag = GAME_TAG('M', 'R', '0', '2');
constexpr std::uint16_t kFillNone = 0xFFFF;
// 1.0 in 16.16 fixed point; Minigame05_StepSetUp doubles it.
constexpr std::int32_t kSpeedOne = 0x10000;

// The entry's own loading between the opening screen's and the text's.
std::uint32_t LoadEntryAssets(void* /*context*/) {
    for (const std::int32_t group : {MG05_GROUP_FLASH_B, MG05_GROUP_FLASH_A, MG05_GROUP_TAGS, MG05_GROUP_GAUGE_FRAME,
                                     MG05_GROUP_GAUGE_FILL}) {
        Image_LoadGroup(group);
    }
    return 0;
}

// Handed to the menu steps and called when a choice ends the game. It only starts the fade:
// MG05_MODE_LEAVE waits for the fade to finish before the loop ends, and Minigame05_Main then
// returns the outcome stored here. leaveDraw tells Minigame05_DrawScene what to keep drawing
// meanwhile: 1 the intro, 2 the end menu, 3 the pause menu.
void FadeOutAndLeave(std::int32_t outcome, std::int32_t leaveDraw) {
    gMg05.outcome = outcome;
    gMg05.mode = MG05_MODE_LEAVE;
    gMg05.leaveDraw = leaveDraw;
    Screen_SetFillColor(kFillNone);
    Screen_StartFadeOut(10);
}

// A preset outside 0 to 2 falls back to row 0, the play position.
void TakeCameraPreset() {
    const std::int32_t preset = gMg05.cameraPreset >= 0 && gMg05.cameraPreset < 3 ? gMg05.cameraPreset : 0;
    std::memcpy(gMg05.camera, kCameraPresets[preset], sizeof gMg05.camera);
}

// The opening creature leaves the HUD and the creature takes the model.
void PlaceCreatures() {
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        Obj_DetachModel(&gMg05.openingCreatures[p]);
        SceneObject* creature = &gMg05.creatures[p];
        MgObj_AttachModel(creature, gMg05.creatureModels[p]);
        Obj_SetTexAnimFrame(creature, 0);
        PlayPose(creature, 0, 0);
        // A separate random start frame from 0 to 24 for each creature keeps the four from moving
        // in step.
        Obj_SetAnimFrame(creature, static_cast<std::int32_t>(Random_LibNext() % 25));
        gMg05.players[p].anim = MG05_ANIM_IDLE;
    }
}

void StartPlayCountdown() {
    Screen_StartFadeIn(20);
    MgCount_Start();
    gMg05.mode = MG05_MODE_COUNTDOWN;
}

// Used by set-up and again before a replay, because PlaceCreatures has taken the model away in
// between.
void SetOpeningCreature(std::int32_t p) {
    SceneObject* o = &gMg05.openingCreatures[p];
    MgObj_AttachModel(o, gMg05.creatureModels[p]);
    PlayPose(o, 5, 0);
    Obj_SetAnimFrame(o, static_cast<std::int32_t>(Random_LibNext() % 25));
    Obj_SetAnimSpeed(o, kSpeedOne);
    Obj_SetTexAnimFrame(o, 0);
}

// Serves both the countdown and the camera mode, so the opening move already runs while the count
// does. When the last count step comes, this starts the music and the timer and switches to
// MG05_MODE_CAMERA; Minigame05_StepCamera then switches to play, at the earliest on the next call
// because it has already run in this one.
void StepCountdownMode() {
    Minigame05_StepPause();
    // The pause step may have called FadeOutAndLeave. Without the mode test, the camera and the
    // count's sound would go on for this step after leaving has begun.
    if (gMg05.paused != 0 || gMg05.mode == MG05_MODE_LEAVE) {
        return;
    }
    const std::int32_t count = MgCount_GetState();
    if (count == MG_COUNT_STEP) {
        Sound_PlayEffect(12032);
    }
    Minigame05_StepCamera();
    // The mode test makes this happen once: if the count state stays at its last step, the music
    // and the timer are not started again.
    if (count == MG_COUNT_LAST_STEP && gMg05.mode == MG05_MODE_COUNTDOWN) {
        Sound_PlayEffect(12033);
        Sound_PlayMusic(21);
        MgTimer_Start();
        gMg05.mode = MG05_MODE_CAMERA;
    }
}

void StepResultsMode() {
    Minigame05_StepResultsPose();
    // With resultsDelay at 50 the menu step starts at frame 131. Minigame05_DrawScene sets up the
    // winners' panel while resultsFrame is 130, so the panel is filled before this step first
    // reads it.
    if (gMg05.resultsFrame > gMg05.resultsDelay + 80 &&
        MgMenuStep_Results(&gMg05.panel, gMg05.session, &FadeOutAndLeave) != 0) {
        gMg05.mode = MG05_MODE_END_MENU;
    }
}

void StepEndMenuMode() {
    Minigame05_HoldArmTargets();
    if (MgMenuStep_EndMenu(&FadeOutAndLeave) != 0) {
        gMg05.mode = MG05_MODE_REPLAY;
        gMg05.leaveDraw = 2;
    }
}

} // namespace

extern "C" {

// Reads the state without changing it. The values are widened into long long arrays because that
// is the element type Snapshot_PutIntArray takes; lamp has five entries since lamps are numbered
// from 1.
void Minigame05_WriteSnapshot(SnapshotSink* sink) {
    const Mg05Game& g = gMg05;
    Snapshot_PutInt(sink, "P_mode", g.mode);
    Snapshot_PutInt(sink, "P_tick", g.tick);
    Snapshot_PutInt(sink, "P_goal", g.goal);
    Snapshot_PutInt(sink, "P_input", g.input);
    Snapshot_PutInt(sink, "P_next", g.next);
    long long lamp[5], com[MG05_PLAYERS], power[MG05_PLAYERS], latch[MG05_PLAYERS], anim[MG05_PLAYERS];
    std::copy(std::begin(g.lamp), std::end(g.lamp), lamp);
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        com[p] = g.com[p];
        power[p] = g.players[p].power;
        latch[p] = g.players[p].latch;
        anim[p] = g.players[p].anim;
    }
    Snapshot_PutIntArray(sink, "P_lamp", lamp, 5);
    Snapshot_PutIntArray(sink, "P_com", com, MG05_PLAYERS);
    Snapshot_PutIntArray(sink, "P_power", power, MG05_PLAYERS);
    Snapshot_PutIntArray(sink, "P_latch", latch, MG05_PLAYERS);
    Snapshot_PutIntArray(sink, "P_anim", anim, MG05_PLAYERS);
}

void Minigame05_BindCodeAddresses(void) {
    static const GameFunction kCallbacks[MG05_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Minigame05_CameraCallback),
        reinterpret_cast<GameFunction>(&Minigame05_LightCallbackA),
        reinterpret_cast<GameFunction>(&Minigame05_LightCallbackB),
        reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadA),
        reinterpret_cast<GameFunction>(&Minigame05_DrawFlashQuadB),
    };
    MgLibrary_BindGameCodeAddresses(gMg05CodeAddresses, MG05_CODE_ADDRESSES, gMg05RomStart,
                                    gMg05CallbackAddresses, kCallbacks);
}

// Levels 1 to 4 pick their own row, and anything else takes row 0, which is what a game of four
// humans gets. Level 4 gives 60 and 120. In each row the switch time is at least twice the overlap
// time.
void Minigame05_LevelTimes(int32_t levelIndex, int32_t* overlapTime, int32_t* switchTime) {
    static constexpr std::int32_t kOverlap[5] = {35, 25, 25, 40, 60};
    static constexpr std::int32_t kSwitch[5] = {70, 60, 60, 80, 120};
    const std::int32_t i = levelIndex >= 1 && levelIndex <= 4 ? levelIndex : 0;
    *overlapTime = kOverlap[i];
    *switchTime = kSwitch[i];
}

// lamp counts from 1, and a value outside 1 to 4 is treated as lamp 1; player is not checked and
// must be 0 to 3. x depends only on the left or right column, y on the player. For player 2 and
// lamp 3 the result is x = -140, y = -256.
void Minigame05_ReachPosition(int32_t player, int32_t lamp, float* x, float* y) {
    static constexpr float kX[2][MG05_LAMPS] = {{-280, -280, -140, -420}, {320, 320, 450, 170}};
    // Player 4's reach toward lamp 4 takes the y of its reach toward lamp 3, as player 3's does.
    static constexpr float kY[MG05_PLAYERS][MG05_LAMPS] = {
        {274, 134, 204, 204}, {274, 134, 204, 204}, {-186, -326, -256, -256}, {-186, -326, -256, -256}};
    const std::int32_t j = lamp >= 1 && lamp <= MG05_LAMPS ? lamp - 1 : 0;
    *x = kX[player & 1][j];
    *y = kY[player][j];
}

// Must run before anything reads gMg05.session. After the memset only the fields with a nonzero
// start are set, so models and trees are null until set-up builds them.
void Minigame05_InitState(MgSession* session) {
    Mg05Game& g = gMg05;
    std::memset(&g, 0, sizeof g);
    g.session = session;
    g.goal = 80;
    g.goalRate = 80.0f / 60.0f;
    // Only the first reset sees this 30: Minigame05_ResetGame draws the announce offsets before it
    // loads the level's own times.
    g.overlapTime = 30;
    g.randomType = gMg05RandomTypeDefault;
    g.resultsDelay = 50;
    g.tagSlideCounter = 80.0f;
    g.slideSpeed = 12.0f;
    g.gaugeOffset = 27;
    // The camera starts at the play position, while cameraPreset 1 names the place that
    // TakeCameraPreset moves it to before the countdown.
    std::memcpy(g.camera, kCameraPresets[0], sizeof g.camera);
    g.cameraPreset = 1;
    g.mascotScale = 0.6f;
    g.tuningLine = 1;
    g.puffDistance = 5.0f;
}

uint32_t Minigame05_Main(uint32_t /*argument*/, void* session) {
    Minigame05_InitState(static_cast<MgSession*>(session));
    GameScreen* screen = MgEntry_Open(gMg05.session, kTag, 291);
    if (screen == nullptr) {
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(gMg05.session, kTag, MG05_GAME));
    }
    MgEntry_PrepareScreens(MG05_LAYOUT, &gMg05.intro, &gMg05.panel, gMg05.session, 0, &LoadEntryAssets, nullptr);
    MgCount_Init();
    MgTimer_Init();
    MgEndMenu_Init(gMg05.session);
    // Comes after MgTimer_Init, because the reset inside set-up already calls MgTimer_Hide.
    Minigame05_SetUp();
    if (screen != nullptr) {
        Screen_Activate(screen);
    }
    Minigame05_RunLoop();
    MgEntry_Close(gMg05.session, kTag);
    // gMg05 is static storage, so the outcome can still be read after the entry has been closed.
    return static_cast<uint32_t>(gMg05.outcome);
}

// The order matters. Banks are loaded before the arena that uses them, players are classed before
// the reset that needs levelIndex, and models exist before the scene objects that attach them.
void Minigame05_SetUp(void) {
    Mg05Game& g = gMg05;
    MgSession* s = g.session;
    if (InDemo()) {
        MgDemo_Init(&g.demo);
        MgDemo_Start(&g.demo, 20);
    }
    for (const std::int32_t bank : {MG05_BANK_SIGN, MG05_BANK_LAMP, MG05_BANK_EFFECT}) {
        ModelBank_Load(bank);
    }
    // The arena claims all the free heap and is then shrunk to what was used, so the banks above
    // have to be loaded first. If no arena can be made, the trees and models stay null.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.sceneTree = Geo_Build(arena, gMg05GeoLists[0]);
        g.overlayTree = Geo_Build(arena, gMg05GeoLists[1]);
        g.reachModel = Geo_Build(arena, gMg05GeoLists[2]);
        g.panelModel = Geo_Build(arena, gMg05GeoLists[3]);
        g.signModel = Model_Create(arena, MG05_BANK_SIGN);
        g.lampModel = Model_Create(arena, MG05_BANK_LAMP);
        g.effectModel = Model_Create(arena, MG05_BANK_EFFECT);
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        const MgRosterEntry* entry = MgSession_GetCreatureEntry(s, MG05_GAME, p);
        // The mascot species has a bank of its own, and later code compares modelBank to choose
        // the scale, the puff distance and the winner's sound.
        const bool mascot = entry != nullptr && entry->mon.species == MG05_MASCOT_SPECIES;
        g.players[p].modelBank = mascot ? MG05_BANK_MASCOT : MG05_BANK_CREATURE;
        ModelBank_Load(g.players[p].modelBank);
        // Each model in an arena of its own, shrunk so that the next bank and arena find room.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            g.creatureModels[p] = Model_CreateAnimated(arena, g.players[p].modelBank,
                                                       static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(s, MG05_GAME, p)));
            Arena_ShrinkToFit(arena);
        }
    }
    g.levelIndex = 0;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        // humans is a bit mask with one bit per player: 5 makes players 0 and 2 human. In a demo
        // the mask is ignored and all four are computers.
        if (!InDemo() && (s->humans >> p & 1) != 0) {
            g.com[p] = 0;
            g.tagIndex[p] = p + 5;
        } else {
            // Session level 0 gives com 4 and level 3 gives com 1. All computer players get the
            // same value, so it does not matter which of them sets levelIndex last; with four
            // humans it stays 0.
            g.com[p] = 4 - s->level;
            g.tagIndex[p] = p + 1;
            g.levelIndex = g.com[p];
        }
    }
    // Indexed by levelIndex - 1: level 4 gives a base of 6 and a divisor of 140. With no computer
    // player both fields keep the zero from Minigame05_InitState.
    static constexpr std::int32_t kReactionBase[4] = {1, 2, 4, 6};
    static constexpr std::int32_t kReactionDivisor[4] = {120, 140, 120, 140};
    if (g.levelIndex >= 1 && g.levelIndex <= 4) {
        g.reactionBase = kReactionBase[g.levelIndex - 1];
        g.reactionDivisor = kReactionDivisor[g.levelIndex - 1];
    }
    Scene_InitRoots();
    MgPause_Init(s);
    MgMarker_Init(&g.markers, s, nullptr);
    MgFx_InitPuffPool(&g.puffsA, 99);
    MgFx_InitPuffPoolFrom(&MgSharedGroup, &g.puffsB, 40);
    MgFx_InitPuffPool(&g.puffsC, 40);
    // Needs levelIndex, which selects the times, and the puffsB pool, which it clears.
    Minigame05_ResetGame();
    Model_InitSystem();
    for (SceneNode& group : g.groups) {
        SceneGroup_Create(nullptr, &group);
    }
    SceneNode* signGroup = &g.groups[0];
    SceneNode* effectGroup = &g.groups[1];
    SceneNode* lampGroup = &g.groups[2];
    SceneNode* panelGroup = &g.groups[3];

    Obj_InitInGroup(&g.sign, signGroup);
    MgObj_AttachModel(&g.sign, g.signModel);
    g.sign.position = Vec3f{0.0f, 0.0f, 0.0f};
    g.sign.scale = Vec3f{1.0f, 1.0f, 1.0f};
    SceneNode_SetCallback(&g.sign.node, Game::PointerWord(reinterpret_cast<const void*>(&Minigame05_UpdateSign)), 0);

    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        SceneObject* opening = &g.openingCreatures[p];
        Obj_InitInGroup(opening, &MgSharedGroup);
        float slot[3];
        // Only x and z of the slot are used; the height is fixed at 55.
        MgHud_SlotToWorld(slot, p);
        opening->position = Vec3f{slot[0], 55.0f, slot[2]};
        opening->scale = Vec3f{0.15f, 0.15f, 0.15f};
        SetOpeningCreature(p);

        SceneObject* creature = &g.creatures[p];
        Obj_InitInScene(creature);
        const float scale = g.players[p].modelBank == MG05_BANK_MASCOT ? g.mascotScale : 0.7f;
        creature->position = Vec3f{kCreaturePositions[p][0], kCreaturePositions[p][1], -200.0f};
        creature->scale = Vec3f{scale, scale, scale};
        // The player's number travels as the callback argument, because the callback receives
        // nothing but the node and an event.
        SceneNode_SetCallback(&creature->node,
                              Game::PointerWord(reinterpret_cast<const void*>(&Minigame05_UpdateCreature)),
                              static_cast<std::uint64_t>(p));

        SceneObject* marker = &g.reachMarkers[p];
        Obj_InitInScene(marker);
        MgObj_AttachModel(marker, g.reachModel);
        marker->position.z = 150.0f;
        HideMarker(p);

        SceneObject* panel = &g.panels[p];
        Obj_InitInGroup(panel, panelGroup);
        panel->position = Vec3f{kPanelPositions[p][0], kPanelPositions[p][1], 150.0f};
        panel->scale = Vec3f{12.0f, 8.0f, 1.0f};
        panel->rotation.z = static_cast<std::int16_t>(kPanelRotations[p]);

        // No model is attached yet; Minigame05_StepResultsPose gives one to a player who has lost.
        Obj_InitInGroup(&g.resultEffects[p], effectGroup);

        for (std::int32_t j = 0; j < MG05_LAMPS; ++j) {
            SceneObject* lamp = &g.lamps[p][j];
            Obj_InitInGroup(lamp, lampGroup);
            MgObj_AttachModel(lamp, g.lampModel);
            // Lamps sit 50 further from the play camera than the sign and are placed relative to
            // it. The position is computed once here, so moving the sign later would not move the
            // lamps.
            lamp->position = Vec3f{kLampPositions[p][j][0] + g.sign.position.x,
                                   kLampPositions[p][j][1] + g.sign.position.y, g.sign.position.z - 50.0f};
            lamp->scale = Vec3f{1.0f, 1.0f, 1.0f};
            // One model serves all four directions. Lamp 1 is unturned, lamps 2 and 3 turn by
            // 0x4000 and 0xC000, a quarter and three quarters, and lamp 0 makes a half turn about
            // both x and y, which together equal a half turn about z.
            if (j == 0) {
                lamp->rotation.x = static_cast<std::int16_t>(0x8000);
                lamp->rotation.y = static_cast<std::int16_t>(0x8000);
            } else if (j == 2) {
                lamp->rotation.z = 0x4000;
            } else if (j == 3) {
                lamp->rotation.z = static_cast<std::int16_t>(0xC000);
            }
            // The argument is the lamp's index without its player, so the four players' copies of
            // one lamp share the same animation state and counter.
            SceneNode_SetCallback(&lamp->node,
                                  Game::PointerWord(reinterpret_cast<const void*>(&Minigame05_UpdateLamp)),
                                  static_cast<std::uint64_t>(j));
        }
    }
}

// Runs for the first game and for each replay. It leaves the player set-up, the models, the goal,
// the input type and the mode as they are; the caller chooses the next mode.
void Minigame05_ResetGame(void) {
    Mg05Game& g = gMg05;
    for (Mg05PlayerState& pl : g.players) {
        pl.planned = pl.choice = pl.power = pl.hitResult = pl.reactFrame = 0;
        pl.combo = 1;
        pl.grace = pl.anim = pl.animRequest = pl.loserAnim = pl.missPose = pl.sincePress = 0;
        // A tuned overlap time of 0 leaves no offset to draw.
        const std::int32_t r = g.overlapTime > 0 ? static_cast<std::int32_t>(Random_LibNext()) % g.overlapTime : 0;
        // The offset can be negative: r = 0 gives -5. With the first game's overlapTime of 30, a
        // draw of 42 gives r = 12 and an offset of 7. A replay still divides by the overlap time
        // of the game just played, since the new times are loaded further down.
        pl.announceOffset = r - 5;
        pl.reaching = 0;
        pl.temperament = static_cast<std::int32_t>(Random_Next() % 5);
        // 10 is the point in the blink cycle where DrawGauge's glow has alpha 0.
        pl.blink = 10;
    }
    std::memset(g.lampAnimCounter, 0, sizeof g.lampAnimCounter);
    std::memset(g.lampAnimState, 0, sizeof g.lampAnimState);
    std::memset(g.lampButton, 0, sizeof g.lampButton);
    std::memset(g.lamp, 0, sizeof g.lamp);
    g.leaveDraw = 0;
    // One draw from 0 to 10 for the whole game, not one per player.
    g.computerFactor = static_cast<std::int32_t>(Random_Next() % 11);
    g.litLamp = 0;
    g.outcome = 0;
    // Exactly 80 is the mark that makes SlideTags restart its fade and slide.
    g.tagSlideCounter = 80.0f;
    g.allWon = 0;
    // Overwrites overlapTime and switchTime, so values changed on the tuning screen last only
    // until the next reset.
    Minigame05_LevelTimes(g.levelIndex, &g.overlapTime, &g.switchTime);
    g.switchFrame = 0;
    g.tick = 0;
    g.cycleFrame = 0;
    // The goal survives the reset, so its rate is worked out again from the current value.
    g.goalRate = static_cast<float>(g.goal) / 60.0f;
    g.cameraKey = 0;
    g.keyInProgress = 0;
    g.speedAddition = 0.0f;
    g.next = 0;
    g.resultsFrame = 0;
    g.gaugeOffset = 27;
    g.hudActive = 0;
    g.abBalance = 0;
    MgFx_ClearPuffs(&g.puffsB);
    MgTimer_Hide();
}

// Called once the screen is dark. It undoes what play and results attached: the model goes back to
// the opening creature, and the panels and result effects lose theirs.
void Minigame05_ResetForReplay(void) {
    Mg05Game& g = gMg05;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        SetOpeningCreature(p);
        Obj_DetachModel(&g.panels[p]);
        Obj_DetachModel(&g.creatures[p]);
        Obj_DetachModel(&g.resultEffects[p]);
        for (SceneObject& lamp : g.lamps[p]) {
            // Releases the lock set at results frame 9; without this the lamps' texture animation
            // would still be locked in the next game.
            Obj_UnlockTexAnim(&lamp);
        }
    }
    g.leaveDraw = 2;
    Minigame05_ResetGame();
}

void Minigame05_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    // A demo skips the opening and set-up modes, where the camera and creatures are otherwise put
    // in place, so both are done here before the first frame.
    if (InDemo()) {
        TakeCameraPreset();
        PlaceCreatures();
    }
    Screen_StartFadeIn(10);
    while (gMg05.mode != MG05_MODE_DONE) {
        Pad_Update();
        Minigame05_DrawFrame();
        gMg05.mode = Minigame05_StepState();
    }
}

// Callers have to check both paused and the mode afterwards, since choosing to leave changes the
// mode from inside the call.
void Minigame05_StepPause(void) {
    Mg05Game& g = gMg05;
    g.paused = MgMenuStep_Pause(&FadeOutAndLeave);
    if (g.paused != 0) {
        for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
            if (g.players[p].reaching != 0) {
                // While the menu is open, markers in use are held at 8 by 8; z keeps its current
                // scale.
                g.reachMarkers[p].scale = Vec3f{8.0f, 8.0f, g.reachMarkers[p].scale.z};
            }
        }
    }
}

void Minigame05_StepIntro(void) {
    if (MgMenuStep_Opening(&gMg05.intro, &FadeOutAndLeave) != 0) {
        gMg05.mode = MG05_MODE_SET_UP;
    }
}

// Runs on each step until the fade-out is complete. An idle opening creature that has passed frame
// 4 starts its reach, and anim between 1 and 4 records that it has; on later steps the other half
// plays a sound and, near the end of the animation, spawns puffs. PlaceCreatures puts anim back to
// idle.
void Minigame05_StepSetUp(void) {
    Mg05Game& g = gMg05;
    static constexpr std::int32_t kReachAnim[MG05_PLAYERS] = {4, 1, 2, 3};
    static constexpr std::int32_t kReachPose[MG05_PLAYERS] = {2, 3, 4, 1};
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        Mg05PlayerState& pl = g.players[p];
        SceneObject* o = &g.openingCreatures[p];
        const bool reaching = pl.anim >= 1 && pl.anim <= 4;
        if (!reaching) {
            if (pl.anim == MG05_ANIM_IDLE && AnimPast(o, 4)) {
                pl.anim = kReachAnim[p];
                PlayPose(o, kReachPose[p], kReachPose[p]);
                Obj_SetAnimFrame(o, 0);
                Obj_SetAnimSpeed(o, 2 * kSpeedOne);
                Sound_PlayEffectVariant(12036 + p, p);
            }
            continue;
        }
        Sound_PlayEffectVariant(8203 + 256 * p, p);
        // Jumping back from past frame 12 to frame 11 holds the creature at the end of its reach,
        // with one puff for each jump.
        if (AnimPast(o, 12)) {
            Obj_SetAnimFrame(o, 11);
            Obj_SetTexAnimFrame(o, 11);
            // The direction is 0 to 30 times 512, at most 15360, so it stays below a quarter turn
            // of 16384.
            const std::uint32_t direction = Random_Next() % 31;
            const float size = static_cast<float>(Random_Next()) * 0x1p-32f;
            const std::int32_t frames = static_cast<std::int32_t>(Random_Next() & 3);
            MgFx_SpawnPuff(&g.puffsB, 0, &o->node, static_cast<std::uint16_t>(direction * 512), frames,
                           kResultPuffOffsets[p][0], kResultPuffOffsets[p][1], 0.0f, size);
        }
    }
}

// Called by the modes that follow the results, when Minigame05_StepResultsPose no longer runs, to
// keep the losers' texture on frame 23.
void Minigame05_HoldArmTargets(void) {
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        if (gMg05.players[p].anim == MG05_ANIM_LOSER_FINAL) {
            Obj_SetTexAnimFrame(&gMg05.creatures[p], 23);
        }
    }
}

// One step of the game. The demo's end is checked first, then the countdown, then the current
// mode; the markers and the timer are updated whatever the mode is.
int32_t Minigame05_StepState(void) {
    Mg05Game& g = gMg05;
    if (InDemo() && MgDemo_Update(&g.demo) != 0) {
        // MG05_MODE_DONE has no case below, so nothing in the switch can replace this mode and the
        // loop ends after this step.
        g.mode = MG05_MODE_DONE;
        g.outcome = MG_OUTCOME_DEMO_ENDED;
    }
    // The countdown stands still while the pause menu or the tuning screen is open.
    if (MgPause_IsOpen() == 0 && g.mode != MG05_MODE_TUNING) {
        MgCount_Update();
    }
    switch (g.mode) {
    case MG05_MODE_FADE_IN:
        // The modes below read fade state 0 as a finished fade-in and 1 as a finished fade-out.
        if (Screen_GetFadeState() == 0) {
            if (InDemo()) {
                Screen_StartFadeIn(20);
                MgCount_Start();
                g.mode = MG05_MODE_COUNTDOWN;
            } else {
                g.mode = MG05_MODE_OPENING;
            }
        }
        break;
    case MG05_MODE_OPENING:
        Minigame05_StepIntro();
        break;
    case MG05_MODE_SET_UP:
        // The camera jump and the change of creatures wait for the dark screen; until then the
        // opening creatures keep moving.
        if (Screen_GetFadeState() == 1) {
            TakeCameraPreset();
            PlaceCreatures();
            StartPlayCountdown();
        } else {
            Minigame05_StepSetUp();
        }
        break;
    case MG05_MODE_COUNTDOWN:
    case MG05_MODE_CAMERA:
        StepCountdownMode();
        break;
    case MG05_MODE_PLAY:
        Minigame05_StepPause();
        // The pause step may have switched to leaving, and then the rules must not run.
        if (g.paused == 0 && g.mode == MG05_MODE_PLAY) {
            Minigame05_StepPlay();
        }
        break;
    case MG05_MODE_RESULTS:
        StepResultsMode();
        break;
    case MG05_MODE_END_MENU:
        StepEndMenuMode();
        break;
    case MG05_MODE_REPLAY:
        Minigame05_HoldArmTargets();
        // The reset detaches models, which would show if it ran before the fade-out had finished.
        if (Screen_GetFadeState() == 1) {
            Minigame05_ResetForReplay();
            Screen_StartFadeIn(10);
            g.mode = MG05_MODE_REPLAY_IN;
        }
        break;
    // Lasts a single step. Minigame05_DrawScene has no case for this mode, so that frame shows
    // neither intro nor HUD.
    case MG05_MODE_REPLAY_IN:
        Minigame05_HoldArmTargets();
        g.mode = MG05_MODE_FADE_IN;
        break;
    case MG05_MODE_LEAVE:
        Minigame05_HoldArmTargets();
        if (Screen_GetFadeState() == 1) {
            g.mode = MG05_MODE_DONE;
        }
        break;
    case MG05_MODE_TUNING:
        Minigame05_StepTuning();
        break;
    default:
        break;
    }
    MgMarker_Update(&g.markers);
    MgTimer_Tick(MgPause_IsOpen());
    return g.mode;
}

} // extern "C"
