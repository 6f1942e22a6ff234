// Mini-game 1's entry, tuning, set-up, game states and frame loop, with its registry entry and its
// code addresses.

#include "game/fragments/minigame_01/Minigame01.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Random.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"
#include "game/graphics/Text.h"
#include "port/runtime/GameLibrary.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame01Internal.h"

#include <cstdint>
#include <cstring>

// The game's one mutable record. Minigame01_Main zeroes it, Mg01_InitGame fills it, and from then
// on each frame Mg01_Draw shows it and Mg01_Step changes it. Its state field selects the screen,
// its flags carry the wish to leave and the exit chosen, and its dt is the frame time that the
// movement code divides into sub-steps. Minigame01_Outcome reads the flags one last time after the
// loop to make the return value.
Mg01Game gMg01;
F47P gF47P[MG01_PLAYERS];
Mg01Scene gMg01Scene;
Mg01Tuning gMg01Tuning;
// Zeros and empty lists until the data is lifted.
Mg01Data gMg01Data = [] {
    Mg01Data d{};
    // LoadAssetList looks for an entry with the high bit set. With the mark at index 0 it finds a
    // properly ended list that holds no ids, instead of running through the array and skipping the
    // load.
    d.assetIds[0] = static_cast<int16_t>(0x8000);
    d.resultsSequence[0] = MG_ANIM_SEQUENCE_END;
    return d;
}();
uint32_t gMg01RomStart;
uint32_t gMg01CallbackAddresses[MG01_CODE_ADDRESSES];

CodeAddressEntry gMg01CodeAddresses[MG01_CODE_ADDRESSES] = {
    {0, 0, reinterpret_cast<GameFunction>(&Mg01_CameraCallback)},
};

const FragmentRegistryEntry gMinigame01Fragment = {0, MG01_CONSOLE_BASE, Minigame01_Main, MG01_NAME, 0};

namespace Mg01 {

// Reads the session from the scene, so the answer is valid only after Mg01_InitGame has stored it.
// Before that the null check makes this, and IsHuman too, answer false.
bool InDemo() {
    return gMg01Scene.session != nullptr && gMg01Scene.session->kind == MG_KIND_DEMO;
}

// The humans field is a bit mask with player 0 in the lowest bit: 5, binary 0101, makes players 0
// and 2 human. In a demo the mask is ignored and every player counts as a computer. The index must
// not be negative, since it is used as a shift count.
bool IsHuman(std::int32_t index) {
    return !InDemo() && gMg01Scene.session != nullptr && (gMg01Scene.session->humans >> index & 1) != 0;
}

// Covers both flash sets at once, because sizeof takes the whole member array. The nodes
// themselves are not touched here; Mg01_UpdateHitEffects hides each flash whose timer it finds at
// zero when the next frame is drawn.
void ClearHitFlashTimers(Mg01Game* game) {
    std::memset(game->hitFlashTimers, 0, sizeof game->hitFlashTimers);
}

// The menu steps get this as their callback and it turns their answer into flag bits only. Nothing
// is faded or closed here: Mg01_Step notices the leave flag afterwards and starts the exit. An
// outcome not listed leaves the flags as they were, so play goes on.
void Leave(std::int32_t outcome, std::int32_t leaveDraw) {
    std::uint8_t& f = gMg01.flags;
    const bool paused = leaveDraw == MG_LEAVE_DRAW_PAUSED;
    switch (outcome) {
    case MG_OUTCOME_LEFT:
        // Bit 2 set as well on the opening screen: after a replay it may have been cleared, and B
        // there always means going back to the game select.
        f = static_cast<std::uint8_t>(f | (paused ? 0x0D : 0x05));
        break;
    case MG_OUTCOME_OTHER_EXIT:
        // Old bits are cleared before the new ones are set, so an earlier answer can't leak into
        // this one. From 0x14 the unpaused path gives 0x14 & 0xFA = 0x10, then 0x11. From 0x04 the
        // paused path gives 0, then 0x09.
        f = static_cast<std::uint8_t>((f & (paused ? 0xF2 : 0xFA)) | (paused ? 0x09 : 0x01));
        break;
    case MG_OUTCOME_SERIES_DONE:
        // Bit 0 is cleared and set again, so the net effect is to drop bit 2 and raise bit 0: 0x14
        // becomes 0x11.
        f = static_cast<std::uint8_t>((f & ~0x05u) | 0x01);
        break;
    default:
        break;
    }
}

} // namespace Mg01

namespace {

using namespace Mg01;

constexpr std::int32_t kMgkpTag = GAME_TAG('M', 'G', 'K', 'P');
constexpr std::uint16_t kWhiteFill = 0xFFFF;
constexpr std::uint16_t kBlackFill = 1;
constexpr std::int32_t kOwnFonts = 12;

// The item kinds of the tuning pages.
constexpr std::int32_t kDouble = MG_DEBUG_F64;
constexpr std::int32_t kInt = MG_DEBUG_I32;

// Pointers, not values, so that a limit can itself be a tuning value. What they point at must have
// the type of the item's kind, double for kDouble and int for kInt, and must outlive the menu; all
// the helpers below therefore point into globals.
struct Bounds {
    const void* min;
    const void* max;
};

Bounds CommonBounds() {
    return {&gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]};
}

// The upper limit is the live frictionMax field, 5.0 after Mg01_InitTuning, while the lower one is
// shared with the common bounds.
Bounds FrictionBounds() {
    return {&gMgDebugCommonBounds[0], &gMg01Tuning.frictionMax};
}

Bounds OwnDouble(int i) {
    return {&gMg01Data.doubleBounds[i][0], &gMg01Data.doubleBounds[i][1]};
}

Bounds OwnInt(int i) {
    return {&gMg01Data.intBounds[i][0], &gMg01Data.intBounds[i][1]};
}

// The row does three jobs: it places the label, places the value and picks the label text. Moving
// an item to another row therefore means moving its entry in tuningLabels as well.
void AddTuningItem(std::uint16_t page, std::int32_t row, std::int32_t column, std::int32_t kind, std::int32_t digits,
          std::int32_t decimals, void* value, Bounds bounds) {
    MgDebugMenu_AddItem(page, 0, row, gMg01Data.tuningLabels[page][row], column, row, kind, digits, decimals, value,
                        bounds.min, bounds.max);
}

// The ids up to the end mark; a list without one within its room is not read.
void LoadAssetList(SceneAssetTable* assets) {
    for (const std::int16_t id : gMg01Data.assetIds) {
        if ((static_cast<std::uint16_t>(id) & 0x8000u) != 0) {
            SceneAsset_LoadList(assets, gMg01Data.assetIds);
            return;
        }
    }
}

// The reactions argument goes unchanged to Mg01_StepPlayers on each sub-step. The countdown and
// play pass 1, the end menu passes 0.
void SubStepPlayers(Mg01Game* game, std::int32_t reactions) {
    SubSteps(game, [&](double sdt) { Mg01_StepPlayers(game, reactions, sdt); });
}

void SubStepIntroTops(Mg01Game* game) {
    SubSteps(game, [](double sdt) { Mg01_StepIntroTops(sdt); });
}

// Pause result 0 and the menu closed: the frame plays.
bool PlayGoesOn() {
    // This is not a plain query: the pause step runs on each call and may call Leave. Call it once
    // per frame. The second test catches a frame in which the step returned 0 while the menu is
    // still open.
    return MgMenuStep_Pause(&Leave) == 0 && MgPause_IsOpen() == 0;
}

} // namespace

extern "C" {

void Minigame01_BindCodeAddresses(void) {
    // Lists the callbacks in the same order as gMg01CodeAddresses. A callback added to one table
    // needs the same place in the other, and MG01_CODE_ADDRESSES has to grow with them.
    static const GameFunction kCallbacks[MG01_CODE_ADDRESSES] = {
        reinterpret_cast<GameFunction>(&Mg01_CameraCallback),
    };
    MgLibrary_BindGameCodeAddresses(gMg01CodeAddresses, MG01_CODE_ADDRESSES, gMg01RomStart, gMg01CallbackAddresses,
                                    kCallbacks);
}

// The order of the tests decides. A demo ends as a demo whatever the flags say, and the quit flag
// wins over the session's kind. For kind 1 without the quit flag, the other-exit flag separates
// leaving early from a finished series; other kinds fall through to the last return.
int32_t Minigame01_Outcome(const MgSession* session, uint8_t flags) {
    if (session->kind == MG_KIND_DEMO) {
        return MG_OUTCOME_DEMO_ENDED;
    }
    if ((flags & MG01_FLAG_QUIT) != 0) {
        return MG_OUTCOME_LEFT;
    }
    if (session->kind == 1 && (flags & MG01_FLAG_OTHER_EXIT) == 0) {
        return MG_OUTCOME_SERIES_DONE;
    }
    return MG_OUTCOME_OTHER_EXIT;
}

// Runs the whole mini-game and returns its outcome. The set-up order matters: tuning first because
// players are created with its playerSize, the shared object group before the objects that join
// it, and Mg01_InitGame before Mg01_InitObjects because the latter attaches the models and assets
// the former loads.
uint32_t Minigame01_Main(uint32_t /*argument*/, void* session) {
    auto* s = static_cast<MgSession*>(session);
    // What loading the overlay gives: its records zeroed.
    std::memset(&gMg01, 0, sizeof gMg01);
    std::memset(gF47P, 0, sizeof gF47P);
    std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
    if (s->kind == MG_KIND_DEMO) {
        Sound_StopEffect(4095);
    }
    Heap_PushTag(kMgkpTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x30000, 0, 1, 3, 1, 2);
    if (screen == nullptr) {
        // Without a screen nothing has been loaded yet, so the only thing to hand back is the heap
        // tag pushed above.
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(s, kMgkpTag, MG01_GAME));
    }
    Assets_Init(291);
    Image_LoadGroup(151);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    MgDebugMenu_Init();
    Mg01_InitTuning();
    Mg01_AddTuningItems();
    Mg01_LoadImages();
    MgObj_InitSharedGroup();
    Mg01_InitGame(&gMg01, s);
    Scene_InitRoots();
    Mg01_InitObjects(&gMg01);
    // Has to follow Mg01_InitGame, which sets up the intro and results records whose text flags
    // are combined here with this game's own fonts.
    Text_Init(static_cast<std::int32_t>(gMg01Scene.intro.textFlags | gMg01Scene.results.textFlags | kOwnFonts), 0);
    Screen_Activate(screen);
    // Returns only once Mg01_Step has reported 2, that is, when the closing fade is complete.
    Minigame01_RunLoop();
    MgEntry_Close(s, kMgkpTag);
    return static_cast<uint32_t>(Minigame01_Outcome(s, gMg01.flags));
}

void Mg01_InitTuning(void) {
    Mg01Tuning& t = gMg01Tuning;
    // Starts from a blank record, so values changed through the debug menu in an earlier run do
    // not survive into this one, and fields not assigned below hold their default.
    t = Mg01Tuning{};
    t.subSteps = 6;
    t.timeScale = 1.0;
    t.mass = 100.0;
    t.tagHeight = 500.0;
    t.minImpulse = 600000.0;
    t.stickForce = 16000.0;
    t.maxImpulse = 260000000.0;
    t.spinUpTime = 1.4;
    t.spinUpRate = 27.0;
    t.heightFactor = 2.0;
    t.tipFactor = 0.0;
    t.speedLimit = 3400.0;
    t.speedLimitHit = 10000.0;
    t.gravity = 20000.0;
    t.idleSpin = 0.5;
    t.menuOnly = 0.2;
    t.fullSpin = 67.0;
    t.stunnedSpin = 0.0;
    t.startRingOffset = 160.0;
    t.launchSpeed[0] = 800.0;
    t.launchSpeed[1] = 4000.0;
    t.dashTime = 0.4;
    // The recovery value that counts as a whole wait. The gauge and the aura both divide by it to
    // find how far a player has come, so it belongs above auraTurn.
    t.fullRecovery = 1.5;
    t.initialRecovery = 0.0;
    t.dashMassFactor = 5.0;
    t.stunnedMassFactor = 0.25;
    t.stunDash = 1.2;
    t.stunHit = 0.5;
    t.playerSize = 135.0;
    t.floorArc = 85.0;
    t.centreArc = 10.0;
    t.centreSize = 90.0;
    t.bouncePlain = 3.0;
    t.bounceOneDash = 5.0;
    t.bounceBothDash = 0.0;
    t.centreFriction = 0.04;
    t.floorFriction = 0.1;
    t.centreBounce = 0.2;
    t.floorBounce = 0.5;
    // Serves as the upper limit for the friction items of the debug menu, through FrictionBounds.
    t.frictionMax = 5.0;
    t.clearance = 50.0;
    t.cameraFov = 30.0;
    t.cameraElevation = 40.0;
    t.cameraTargetHeight = -300.0;
    t.cameraDistance = 6500.0;
    t.stickTilt = -0.3;
    t.tiltBlend = 0.5;
    t.relaunchWait = 1.4;
    t.landingHeight = 10.0;
    t.launchWait = 0.35;
    t.spinAccel = 80.0;
    t.hitMemory = 1.0;
    t.fallLimit = 0;
    // In seconds, compared with the elapsed time that Mg01_UpdatePlay adds up from dt.
    t.timeLimit = 60;
    t.knockOutGoal = 5;
    t.playersInPlay = 4;
    t.centreIsDome = 0;
    t.planeBounce[0] = 0.8;
    t.planeBounce[1] = 0.1;
    t.planeFriction[0] = 0.2;
    t.planeFriction[1] = 0.42;
    t.topFriction = 0.0;
    t.impactLevels[0] = 700000.0;
    t.impactLevels[1] = 2000000.0;
    t.impactLevels[2] = 8000000.0;
    t.hitFlashOn = 1;
    // Mg01_SetAura reads these by phase: 0 during a dash, 1 right after it, 2 at the smallest
    // point and 3 just before the next dash is ready.
    t.auraSizes[0] = 6.0;
    t.auraSizes[1] = 6.0;
    t.auraSizes[2] = 1.5;
    t.auraSizes[3] = 5.5;
    t.hitFlashTime = 0.5333;
    // The recovery value at which the aura stops shrinking and starts to swell.
    t.auraTurn = 0.4;
}

// Hands the menu the addresses of the tuning fields, not copies. The kind given with each address
// must match the field's type, because the pointer is passed as void and the compiler can't catch
// a mismatch.
void Mg01_AddTuningItems(void) {
    Mg01Tuning& t = gMg01Tuning;
    constexpr std::int32_t kUnits = 28;
    constexpr std::int32_t kNear = 25;
    AddTuningItem(0, 0, kUnits, kDouble, 16, 0, &t.minImpulse, CommonBounds());
    AddTuningItem(0, 1, kUnits, kDouble, 16, 0, &t.maxImpulse, CommonBounds());
    AddTuningItem(0, 2, kUnits, kDouble, 13, 3, &t.bouncePlain, CommonBounds());
    AddTuningItem(0, 3, kUnits, kDouble, 13, 3, &t.bounceOneDash, CommonBounds());
    AddTuningItem(0, 4, kUnits, kDouble, 13, 3, &t.bounceBothDash, CommonBounds());
    AddTuningItem(0, 5, kUnits, kDouble, 13, 3, &t.bounceBothDash, CommonBounds());
    AddTuningItem(0, 6, kUnits, kDouble, 16, 0, &t.speedLimit, CommonBounds());
    AddTuningItem(0, 7, kUnits, kDouble, 16, 0, &t.speedLimitHit, CommonBounds());
    AddTuningItem(0, 8, kUnits, kDouble, 16, 0, &t.gravity, CommonBounds());
    AddTuningItem(0, 9, kUnits, kDouble, 13, 3, &t.dashTime, CommonBounds());
    AddTuningItem(0, 10, kUnits, kDouble, 13, 3, &t.fullRecovery, CommonBounds());
    AddTuningItem(0, 11, kUnits, kDouble, 16, 1, &t.dashMassFactor, CommonBounds());
    AddTuningItem(0, 12, kUnits, kDouble, 13, 3, &t.stunnedMassFactor, OwnDouble(0));

    AddTuningItem(1, 0, kUnits, kDouble, 13, 3, &t.initialRecovery, CommonBounds());
    AddTuningItem(1, 1, kUnits, kDouble, 13, 3, &t.stunDash, CommonBounds());
    AddTuningItem(1, 2, kUnits, kDouble, 13, 3, &t.stunHit, CommonBounds());
    for (std::int32_t i = 0; i < 4; ++i) {
        // The four aura sizes take rows 3 to 6, which is why the next item is at row 7.
        AddTuningItem(1, 3 + i, kUnits, kDouble, 3, 5, &t.auraSizes[i], CommonBounds());
    }
    AddTuningItem(1, 7, kUnits, kInt, 16, 0, &t.hitFlashOn, OwnInt(0));
    AddTuningItem(1, 8, kUnits, kDouble, 3, 5, &t.hitFlashTime, CommonBounds());
    AddTuningItem(1, 9, kUnits, kDouble, 3, 5, &t.auraTurn, CommonBounds());
    AddTuningItem(1, 10, kUnits, kDouble, 16, 0, &t.startRingOffset, CommonBounds());
    AddTuningItem(1, 11, kUnits, kDouble, 16, 0, &t.launchSpeed[0], CommonBounds());
    AddTuningItem(1, 12, kUnits, kDouble, 16, 0, &t.launchSpeed[1], CommonBounds());
    // Row 14 of this page stays empty, as do rows 4 and 13 of the next one. Labels are looked up
    // by row, so a gap on the page is a gap in the label table too.
    AddTuningItem(1, 13, kNear, kInt, 16, 0, &t.subSteps, OwnInt(1));
    AddTuningItem(1, 15, kNear, kDouble, 14, 1, &t.idleSpin, CommonBounds());
    AddTuningItem(1, 16, kNear, kDouble, 14, 1, &t.menuOnly, CommonBounds());
    AddTuningItem(1, 17, kNear, kDouble, 14, 1, &t.fullSpin, CommonBounds());
    AddTuningItem(1, 18, kNear, kDouble, 14, 1, &t.stunnedSpin, CommonBounds());

    AddTuningItem(2, 0, kUnits, kDouble, 16, 0, &t.playerSize, OwnDouble(1));
    AddTuningItem(2, 1, kUnits, kDouble, 16, 0, &t.stickForce, CommonBounds());
    AddTuningItem(2, 2, kUnits, kDouble, 13, 5, &t.stickTilt, OwnDouble(2));
    AddTuningItem(2, 3, kUnits, kDouble, 13, 5, &t.tiltBlend, OwnDouble(3));
    AddTuningItem(2, 5, kUnits, kDouble, 1, 4, &t.floorFriction, FrictionBounds());
    AddTuningItem(2, 6, kUnits, kDouble, 1, 4, &t.centreFriction, FrictionBounds());
    AddTuningItem(2, 7, kUnits, kDouble, 1, 4, &t.floorBounce, CommonBounds());
    AddTuningItem(2, 8, kUnits, kDouble, 1, 4, &t.centreBounce, CommonBounds());
    AddTuningItem(2, 9, kUnits, kDouble, 1, 4, &t.stunnedCentreFriction, FrictionBounds());
    AddTuningItem(2, 10, kUnits, kDouble, 1, 4, &t.stunnedFloorFriction, FrictionBounds());
    AddTuningItem(2, 11, kUnits, kDouble, 1, 4, &t.stunnedFloorBounce, CommonBounds());
    AddTuningItem(2, 12, kUnits, kDouble, 1, 4, &t.stunnedCentreBounce, CommonBounds());
    AddTuningItem(2, 14, kNear, kInt, 16, 0, &t.knockOutGoal, OwnInt(2));
    AddTuningItem(2, 15, kUnits, kInt, 16, 0, &t.fallLimit, OwnInt(3));
    AddTuningItem(2, 16, kNear, kInt, 16, 0, &t.timeLimit, OwnInt(4));
    AddTuningItem(2, 17, kNear, kInt, 16, 0, &t.playersInPlay, OwnInt(5));
}

void Mg01_LoadImages(void) {
    MgHud_LoadDigits();
    for (const std::int32_t group : {434, 401, 402}) {
        Image_LoadGroup(group);
    }
    for (std::int32_t i = 0; i < MG01_IMAGES; ++i) {
        // The groups must be loaded before their pictures are fetched. Mg01_DrawScoreIcons uses
        // entry 0 for an empty slot and entry 1 + n for a knocked-out player n.
        gMg01Scene.images[i] = Image_Get(401, i);
    }
}

void Mg01_LoadPlayerModels(SceneNode** models, MgSession* session) {
    for (std::int32_t p = 0; p < MG01_PLAYERS; ++p) {
        ModelBank_Load(MG01_MODEL_BANK);
        // Each model in an arena of its own, shrunk so that the next one finds room.
        models[p] = nullptr;
        // The arena asks for all the memory that is free. If it can't be made, the entry stays
        // null and the object set-up skips attaching a model.
        if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
            models[p] = Model_CreateAnimated(arena, MG01_MODEL_BANK,
                                             static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(session, 1, p)));
            Arena_ShrinkToFit(arena);
        }
    }
}

void Mg01_InitGame(Mg01Game* game, MgSession* session) {
    Mg01Scene& sc = gMg01Scene;
    // Stored before anything else because InDemo, asked a few lines below, reads it from the
    // scene.
    sc.session = session;
    MgDemo_Init(&game->demo);
    MgMarker_Init(&sc.markers, session, nullptr);
    if (InDemo()) {
        MgDemo_Start(&game->demo, 20);
    }
    Image_LoadGroup(223);
    SceneAsset_CreateTable(nullptr, &sc.assets);
    LoadAssetList(&sc.assets);
    sc.arena = nullptr;
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        // Built in an arena of all the free memory, which is then cut to size. This must happen
        // before the player models are loaded, since they claim the free memory in the same way.
        sc.arena = Geo_Build(arena, gMg01Data.arenaGeoList);
        Arena_ShrinkToFit(arena);
    }
    Mg01_LoadPlayerModels(sc.models, session);
    game->outerPlane = gMg01Data.outerPlane;
    Mg01_InitSurfaces(game);
    for (std::int32_t p = 0; p < MG01_PLAYERS; ++p) {
        // Every player starts with the computer's control, humans included. Mg01_StartRound
        // replaces it with null for the human players once a round begins.
        Mg01_CreatePlayer(&game->players[p], p, &Mg01_AiControl, game, gMg01Tuning.playerSize);
        sc.introTops[p].player = p;
    }
    MgCount_Init();
    MgPause_Init(session);
    MgEndMenu_Init(session);
    MgIntro_Init(MG01_LAYOUT, &sc.intro, session);
    MgResult_Init(&sc.results, session);
    // The mask clears bits 0 to 3 and bit 6 and keeps the rest: 0xFF would become 0xB0. The quit
    // flag is then raised and stays up until play starts.
    game->flags = static_cast<std::uint8_t>((game->flags & ~0x4Fu) | MG01_FLAG_QUIT);
    game->startPlayer = static_cast<std::uint8_t>(Random_NextU16() % MG01_PLAYERS);
    ClearHitFlashTimers(game);
}

void Mg01_InitObjects(Mg01Game* game) {
    Mg01Scene& sc = gMg01Scene;
    // Comes before the player set-up, which writes the parent, offset and colour into the tag
    // entries.
    MgTag_Init(&sc.tags, sc.session->humans);
    MgFx_InitFlashPool(&sc.flashes, 99);
    for (Mg01Player& player : game->players) {
        Mg01_SetupPlayerModels(&player);
    }
    for (Mg01IntroTop& top : sc.introTops) {
        Obj_InitInGroup(&top.object, &MgSharedGroup);
        if (sc.models[top.player] != nullptr) {
            // The opening screen's tops share the model nodes of the players' tops, so nothing is
            // loaded twice.
            Obj_AttachModel(&top.object, 0, -1, sc.models[top.player]);
        }
        MgAnim_Init(&top.anim, &top.object, gMg01Data.animTable);
        // The callback finds its top through the address stored here, so the introTops array must
        // not move while the nodes are in use.
        SceneNode_SetCallback(&top.object.node, Game::PointerWord(reinterpret_cast<const void*>(&Mg01_IntroTopCallback)),
                              Game::PointerWord(&top));
    }
    for (std::int32_t set = 0; set < 2; ++set) {
        SceneNode* model = static_cast<SceneNode*>(SceneAsset_Get(&sc.assets, set == 0 ? 199 : 200));
        for (SceneObject& flash : sc.hitFlashes[set]) {
            Obj_InitInScene(&flash);
            if (model != nullptr) {
                Obj_AttachModel(&flash, 0, -1, model);
            }
            // Hidden until Mg01_HitEffect shows the flash of the pair that collided.
            SetNodeShown(&flash, false);
        }
    }
    // A demo has no opening screen to answer and goes straight to a round.
    Mg01_SetGameState(game, InDemo() ? MG01_STATE_COUNTDOWN : MG01_STATE_OPENING);
}

// The leave value is a small state of its own: 0 while running, 1 while the closing fade runs, 2
// to stop. Each pass draws first and steps afterwards, so a frame shows what the previous step
// left, and the first one shows what the set-up made.
void Minigame01_RunLoop(void) {
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(10);
    for (std::int32_t leave = 0; leave != 2;) {
        Pad_Update();
        Screen_BeginFrame();
        Gfx_ClearDepthRect(&gDlCursor, 0, 0, 320, 240);
        Mg01_Draw(&gMg01);
        Screen_EndFrame();
        leave = Mg01_Step(leave);
    }
}

// Seconds covered by the last frame: 2 retraces at 60 per second and a time scale of 1 give about
// 0.033. Both counts are converted first, as a whole-number division would give 0.
double Mg01_FrameTime(void) {
    return static_cast<double>(Screen_GetRetraceCount()) / static_cast<double>(Video_GetFramesPerSecond()) *
           gMg01Tuning.timeScale;
}

// Updates the game, then works out the next leave value. A normal exit goes like this: the leave
// flag is seen with no fade running, a white fade-out starts and 1 is returned; later calls return
// 1 until the fade state reads 1, and that call returns 2.
int32_t Mg01_Step(int32_t leave) {
    Mg01Game& g = gMg01;
    Mg01_Update(&g);
    const std::int32_t fade = Screen_GetFadeState();
    if (leave == 1) {
        return fade == 1 ? 2 : 1;
    }
    // While a fade runs no new one may start, so a raised leave flag waits for it to end. The
    // exception is a demo that has both flags up: the running fade is taken as its closing fade
    // and the loop waits for that one.
    if (fade != 0 || (g.flags & MG01_FLAG_LEAVE) == 0) {
        const std::uint8_t demoFaded = MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED;
        return fade != 0 && (g.flags & demoFaded) == demoFaded ? 1 : 0;
    }
    if (!InDemo()) {
        Screen_SetFillColor(kWhiteFill);
        Screen_StartFadeOut(10);
    } else if ((g.flags & MG01_FLAG_DEMO_FADED) == 0) {
        // Called only when the demo's own fade has not been noted in the flags; otherwise a second
        // exit would be started on top of it.
        MgDemo_Exit(&g.demo);
    }
    return 1;
}

void Mg01_Update(Mg01Game* game) {
    // Set before any state runs, because the sub-steps and the computers' steering all work from
    // this value.
    game->dt = Mg01_FrameTime();
    MgMarker_Update(&gMg01Scene.markers);
    // Once leaving, no screen takes another answer: a second choice during the fade-out would
    // change the outcome, and a replay's fade-in would leave the exit waiting for ever.
    const std::int32_t state = (game->flags & MG01_FLAG_LEAVE) != 0 ? -1 : game->state;
    switch (state) {
    case MG01_STATE_OPENING:
        Mg01_UpdateOpening(game);
        break;
    case MG01_STATE_LEAVING:
        Mg01_AnimateIntroTops(game);
        // The round is set up only when the screen is fully covered, so the change from the
        // opening screen to the arena is not seen. Mg01_StartRound starts the fade back in.
        if (Screen_GetFadeState() == 1) {
            Mg01_SetGameState(game, MG01_STATE_COUNTDOWN);
        }
        SubStepIntroTops(game);
        break;
    case MG01_STATE_COUNTDOWN:
        Mg01_UpdateCountdown(game);
        break;
    case MG01_STATE_PLAY:
        Mg01_UpdatePlay(game);
        break;
    case MG01_STATE_RESULTS:
        Mg01_UpdateResults(game);
        break;
    case MG01_STATE_END_MENU:
        Mg01_UpdateEndMenu(game);
        break;
    case MG01_STATE_REPLAY:
        if (Screen_GetFadeState() == 1) {
            Screen_StartFadeIn(10);
            Mg01_SetGameState(game, MG01_STATE_OPENING);
        }
        break;
    default:
        break;
    }
    // Tests the stored state and not the local one, so the players go on being updated during the
    // closing fade. The comparison relies on the state constants being ordered with the countdown
    // and everything after it above the opening states.
    if (game->state >= MG01_STATE_COUNTDOWN && MgPause_IsOpen() == 0) {
        for (Mg01Player& player : game->players) {
            Mg01_UpdatePlayer(&player);
        }
    }
    // Skipped once leaving, so that the end of a demo can't be reported a second time.
    if ((game->flags & MG01_FLAG_LEAVE) == 0 && MgDemo_Update(&game->demo) == 1) {
        game->flags |= MG01_FLAG_LEAVE | MG01_FLAG_DEMO_FADED;
    }
}

void Mg01_UpdateOpening(Mg01Game* game) {
    Mg01_AnimateIntroTops(game);
    // Answers count only when no fade is running; the short-circuit keeps the menu step from even
    // being called during the fade-in.
    if (Screen_GetFadeState() == 0 && MgMenuStep_Opening(&gMg01Scene.intro, &Leave) != 0) {
        // The step has faded out, stopped the music and played the start sound.
        game->state = MG01_STATE_LEAVING;
        // Needed here because the state is written directly. Going through Mg01_SetGameState would
        // start the fade and play the start sound again.
        Mg01_IntroTopsLeave();
    }
    SubStepIntroTops(game);
}

void Mg01_UpdateCountdown(Mg01Game* game) {
    // A pause holds the counter and the tops alike, so the countdown resumes where it stopped.
    if (!PlayGoesOn()) {
        return;
    }
    MgCount_Update();
    SubStepPlayers(game, 1);
    switch (MgCount_GetState()) {
    case MG_COUNT_STEP:
        Sound_PlayEffect(0x2F00);
        break;
    case MG_COUNT_LAST_STEP:
        Sound_PlayEffect(0x2F01);
        break;
    case MG_COUNT_FINISHED:
        Mg01_SetGameState(game, MG01_STATE_PLAY);
        break;
    default:
        break;
    }
}

void Mg01_UpdatePlay(Mg01Game* game) {
    // Runs on each frame, also while paused, so a change in the knock-out order gives the
    // computers their new parameter sets at once.
    Mg01_AssignAiParams(game);
    if (!PlayGoesOn()) {
        return;
    }
    MgCount_Update();
    // Only frames that are played count, so a pause does not use up the time limit.
    game->elapsed += game->dt;
    SubStepPlayers(game, 1);
    Mg01_CheckRoundEnd(game);
    // With a limit of 60 this becomes true as soon as more than 30 seconds have been played, and
    // it stays true for the rest of the round.
    if (static_cast<double>(gMg01Tuning.timeLimit) - game->elapsed < 30.0) {
        Sound_SetTempoRamp(4);
        game->flags |= MG01_FLAG_QUIT;
    }
}

void Mg01_UpdateEndMenu(Mg01Game* game) {
    SubStepPlayers(game, 0);
    if (MgMenuStep_EndMenu(&Leave) != 0) {
        // The step has started the black fade-out.
        game->state = MG01_STATE_REPLAY;
    }
}

// Brings everything that belongs to a round back to its start; both the first round and a replay
// pass through here. The players are reset with the screen still covered, since the fade-in has
// only just been requested.
void Mg01_StartRound(Mg01Game* game) {
    game->elapsed = 0.0;
    game->flags &= static_cast<std::uint8_t>(~MG01_FLAG_DEMO_ROUND_OVER);
    Screen_SetFillColor(kWhiteFill);
    Screen_StartFadeIn(20);
    MgCount_Start();
    Mg01_InitSurfaces(game);
    ClearHitFlashTimers(game);
    for (std::int32_t p = 0; p < MG01_PLAYERS; ++p) {
        Mg01Player* player = &game->players[p];
        Mg01_ResetPlayer(player, p, IsHuman(p) ? nullptr : &Mg01_AiControl, game, gMg01Tuning.playerSize);
        if (p >= gMg01Tuning.playersInPlay) {
            // Done after the reset so that it has the last word on the state. With playersInPlay
            // at 2, players 2 and 3 are out from the start.
            Mg01_SetPlayerState(player, MG01_PLAYER_OUT);
        }
    }
    game->startPlayer = static_cast<std::uint8_t>(Random_NextU16() % MG01_PLAYERS);
    // No tick sound before the clock first changes.
    game->shownSeconds = 90000;
}

// Stores the state and performs what entering it requires. Mg01_UpdateOpening and
// Mg01_UpdateEndMenu write the state directly instead, as their menu steps have already done the
// fade.
void Mg01_SetGameState(Mg01Game* game, int32_t state) {
    game->state = state;
    switch (state) {
    case MG01_STATE_OPENING:
        Mg01_ResetIntroTops();
        break;
    case MG01_STATE_LEAVING:
        Screen_SetFillColor(kWhiteFill);
        Screen_StartFadeOut(20);
        Mg01_IntroTopsLeave();
        Sound_StopMusic(40);
        Sound_PlayEffect(MG_RUN_START_EFFECT);
        break;
    case MG01_STATE_COUNTDOWN:
        Mg01_StartRound(game);
        break;
    case MG01_STATE_PLAY:
        Sound_PlayMusic(33);
        ClearHitFlashTimers(game);
        // Takes back the flag raised in Mg01_InitGame, or by the last half minute of the previous
        // round.
        game->flags &= static_cast<std::uint8_t>(~MG01_FLAG_QUIT);
        break;
    case MG01_STATE_RESULTS:
        // The results bit goes too, or a replayed round would wait for a panel never shown.
        game->flags &= static_cast<std::uint8_t>(~(MG01_FLAG_OTHER_EXIT | MG01_FLAG_RESULTS));
        ClearHitFlashTimers(game);
        MgEndMenu_ResetFade();
        break;
    case MG01_STATE_REPLAY:
        Screen_SetFillColor(kBlackFill);
        Screen_StartFadeOut(10);
        break;
    default:
        break;
    }
}

} // extern "C"
