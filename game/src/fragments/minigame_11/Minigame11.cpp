// Mini-game 11's entry, set-up, game reset and phase steps, from the opening screen through the
// five throws and the count-up to the results, the after-game menu and the fades between them.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/EffectPhases.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

// Runs a match from Minigame11_Main to its outcome as a machine of phases. Main clears the state,
// loads what is needed and then loops over pads, update and draw until the exit phase. The update
// polls the pause menu and lets RunPhase call the current step, which moves on by writing w.phase.
// gCatchWork holds what lasts for the whole run; gCatchVars holds what a game changes, copied
// afresh from a start image by CatchGame_Reset. During the throws, throwerState and the players'
// states tell the steps when to go on.
CatchWork gCatchWork;
CatchVars gCatchVars;

// The variables from here to gCatchTvRate are reached by offset through gCatchDataImage. As
// globals they start at zero, and HasGameData takes a radial speed of zero as data not present.
float gCatchCameraData[4];
float gCatchSparkScale;
float gCatchSparkRadiusFactor;
float gCatchRadialSpeed;
float gCatchRadialFactor;
float gCatchBaseAngles[CATCH_PLAYERS];
// The start values of a game. CatchGame_Reset copies them over gCatchVars and then brings the copy
// into range, leaving this image as it is.
CatchVars gCatchVarsImage;
uint32_t gCatchPlayerBits[CATCH_PLAYERS];
int32_t gCatchTvRate;

// Ties offsets in the game's data to the variables that hold them. The sizes come from the
// variables themselves, so CatchData_At can turn down a range that runs past one.
const CatchDataEntry gCatchDataImage[CATCH_DATA_ENTRIES] = {
    {CATCH_DATA_CAMERA, sizeof gCatchCameraData, gCatchCameraData},
    {CATCH_DATA_SPARK_SCALE, sizeof gCatchSparkScale, &gCatchSparkScale},
    {CATCH_DATA_SPARK_RADIUS, sizeof gCatchSparkRadiusFactor, &gCatchSparkRadiusFactor},
    {CATCH_DATA_RADIAL_SPEED, sizeof gCatchRadialSpeed, &gCatchRadialSpeed},
    {CATCH_DATA_RADIAL_FACTOR, sizeof gCatchRadialFactor, &gCatchRadialFactor},
    {CATCH_DATA_BASE_ANGLES, sizeof gCatchBaseAngles, gCatchBaseAngles},
    {CATCH_DATA_VARS, sizeof gCatchVarsImage, &gCatchVarsImage},
    {CATCH_DATA_PLAYER_BITS, sizeof gCatchPlayerBits, gCatchPlayerBits},
    {CATCH_DATA_TV_RATE, sizeof gCatchTvRate, &gCatchTvRate},
};

uint32_t gCatchRomStart;
uint32_t gCatchCallbackAddresses[CATCH_CODE_ADDRESSES];

namespace {

// gCatchCodeAddresses repeats these by index, so an added callback needs a place in both tables
// and a higher CATCH_CODE_ADDRESSES.
const GameFunction kCallbacks[CATCH_CODE_ADDRESSES] = {
    reinterpret_cast<GameFunction>(&CatchPlayer_NodeUpdate),
    reinterpret_cast<GameFunction>(&CatchThrower_NodeUpdate),
    reinterpret_cast<GameFunction>(&CatchMarker_NodeUpdate),
    reinterpret_cast<GameFunction>(&CatchCam_Update),
    reinterpret_cast<GameFunction>(&CatchBillboard_FaceCameraA),
    reinterpret_cast<GameFunction>(&CatchBillboard_FaceCameraB),
    reinterpret_cast<GameFunction>(&CatchHud_DrawCaughtRows),
    reinterpret_cast<GameFunction>(&CatchSign_Draw),
    reinterpret_cast<GameFunction>(&CatchShadow_Draw),
    reinterpret_cast<GameFunction>(&CatchShadow_DrawAlpha),
};

} // namespace

CodeAddressEntry gCatchCodeAddresses[CATCH_CODE_ADDRESSES] = {
    {0, 0, kCallbacks[0]}, {0, 0, kCallbacks[1]}, {0, 0, kCallbacks[2]}, {0, 0, kCallbacks[3]},
    {0, 0, kCallbacks[4]}, {0, 0, kCallbacks[5]}, {0, 0, kCallbacks[6]}, {0, 0, kCallbacks[7]},
    {0, 0, kCallbacks[8]}, {0, 0, kCallbacks[9]},
};

const FragmentRegistryEntry gMinigame11Fragment = {0, CATCH_CONSOLE_BASE, Minigame11_Main, CATCH_NAME, 0};

namespace Catch {

bool InDemo() {
    return gCatchWork.session != nullptr && gCatchWork.session->kind == MG_KIND_DEMO;
}

bool IsComputer(std::int32_t player) {
    // The shift comes before the mask, which picks the player's bit: humans = 5 leaves players 1
    // and 3 to the computer.
    return InDemo() || gCatchWork.session == nullptr || (gCatchWork.session->humans >> player & 1) == 0;
}

bool At60() {
    return Video_GetFramesPerSecond() != 50;
}

std::int32_t RandMod(std::int32_t n) {
    // The test also keeps the remainder from dividing by 0.
    return n > 0 ? static_cast<std::int32_t>(Random_LibNext() % static_cast<std::uint32_t>(n)) : 0;
}

float WrapAngle(float a) {
    // fmod keeps the sign, so -1 stays -1 and needs a turn added, giving about 5.28. An infinite
    // angle would give NaN, which is why KeepStartWordsInRange tests for finite values first.
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

float AngleDifference(float a, float b) {
    // The short way round from b to a, with its sign: from 350 to 10 degrees it is 20, not -340.
    float d = WrapAngle(a - b);
    return d > kTwoPi / 2.0f ? d - kTwoPi : d;
}

void TurnRing(float speed) {
    gCatchVars.ringAngle = WrapAngle(gCatchVars.ringAngle + speed);
}

void StepPools() {
    CatchWork& w = gCatchWork;
    // The sign pool is left out here: CatchGame_Update steps it itself, also while the pause menu
    // holds up the phase.
    for (MgObjPool* pool :
         {&w.itemPool, &w.piecePool, &w.blastPool, &w.smokePool, &w.markerPool, &w.shadowPool}) {
        MgObj_UpdateAll(pool);
    }
}

std::int32_t AnimFrame(const SceneObject* object) {
    // animTime has sixteen fraction bits, so the shift gives the whole frame; an object without an
    // animation record counts as at frame 0.
    return object->animRecord != nullptr ? object->animTime >> 16 : 0;
}

bool AnimEnded(const SceneObject* object) {
    return MgObj_IsAnimDone(object) != 0;
}

bool InSet(std::int32_t state, std::initializer_list<std::int32_t> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

void PlayAt(std::int32_t id, std::int32_t player) {
    Sound_PlayEffectAt(id, 0, gCatchVars.soundPosition[player]);
}

// Returns how many players are within the centre radius, its edge included, and writes their
// joined bits to bits, which must not be null.
std::int32_t PlayersInCentre(std::uint32_t* bits) {
    std::int32_t n = 0;
    *bits = 0;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (gCatchVars.radius[p] <= CATCH_CENTRE_RADIUS) {
            n += 1;
            *bits |= gCatchPlayerBits[p];
        }
    }
    return n;
}

// Lets code that may run several times in one tick act once: the first call stores the clock in
// tick and returns true, later ones in that tick return false. The caller owns tick and needs one
// for each thing it guards.
bool FirstThisTick(std::int32_t& tick) {
    if (tick == static_cast<std::int32_t>(gEffectClock)) {
        return false;
    }
    tick = gEffectClock;
    return true;
}

} // namespace Catch

namespace {

using namespace Catch;

constexpr std::int32_t kTag = GAME_TAG('K', 'A', 'M', 'E');
constexpr std::uint16_t kAssetFlags = 0x12F;
constexpr std::int32_t kAllFonts = 255;
constexpr std::int32_t kBackdropEntry = 44;
constexpr std::int32_t kPlayerBank = 143;
constexpr std::int32_t kThrowerBank = 150;
// Takes in the banks that BuildModels builds from, apart from the players' own, which it loads
// separately. A new model's bank must be added here or loaded there.
constexpr std::int32_t kModelBanks[] = {151, 216, 211, 209, 213, 203, 204, 207, 149, 150};
// The items' models (food subtypes 0 and 1, bundle, bomb), a bundle's piece, the blast, its sparks,
// smoke.
constexpr std::int32_t kItemBanks[4] = {209, 213, 216, 151};
constexpr std::int32_t kPieceBank = 211;
constexpr std::int32_t kBlastBank = 203;
constexpr std::int32_t kSparkBank = 204;
constexpr std::int32_t kSmokeBank = 207;
constexpr std::int32_t kImageGroups[] = {
    CATCH_GROUP_PANELS,       CATCH_GROUP_TOTAL_DIGITS, CATCH_GROUP_POINTS,
    CATCH_GROUP_PLATE,        CATCH_GROUP_PLATE_DIGITS, CATCH_GROUP_ICONS,
    CATCH_GROUP_COUNT_DIGITS, CATCH_GROUP_SIGNS,        CATCH_GROUP_SHADOW};
constexpr std::uint16_t kFillWhite = 0xFFFF;
constexpr float kFigureScale = 1.0f / 6.0f;
constexpr float kThrowerScale = 0.5f;
constexpr std::uint16_t kFigureFacing = 0xEFFF;
constexpr std::int32_t kSpeedOne = 0x10000;
// The latest throw frame a throw's set-up draws; the most a total's four digits show; the most
// pieces a row entry's two digits show; the farthest a blown player lands, with room to spare.
constexpr std::int32_t kLatestThrow = 200;
constexpr std::int32_t kMostTotal = 9999;
constexpr std::int32_t kMostRowPieces = 99;
constexpr float kFarthestRadius = 400.0f;

// Handed to the menu steps as their way out. It does no more than begin the leave: CatchGame_Exit
// starts the fade, and the exit phase comes when CatchGame_FadeOutStep finds it done.
void FadeOutAndLeave(std::int32_t outcome, std::int32_t leaveDraw) {
    if (leaveDraw == MG_LEAVE_DRAW_OPENING) {
        gCatchWork.introVisible = 1;
    }
    CatchGame_Exit(outcome);
}

void SetCallback(SceneObject* object, int32_t (*callback)(int32_t, SceneNode*), std::int32_t argument) {
    SceneNode_SetCallback(&object->node, reinterpret_cast<std::uintptr_t>(callback),
                          static_cast<std::uint64_t>(argument));
}

// Takes the builder as a function so that coloured and plain models share the arena steps;
// PlainModel ignores the hue. Returns null when no arena can be made.
SceneNode* BuildInArena(SceneNode* (*build)(Arena*, std::int32_t, std::uint32_t), std::int32_t bank,
                        std::uint32_t hue) {
    SceneNode* model = nullptr;
    // Each model in an arena of its own, shrunk so that the next finds room.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        model = build(arena, bank, hue);
        Arena_ShrinkToFit(arena);
    }
    return model;
}

SceneNode* PlayerModel(Arena* arena, std::int32_t bank, std::uint32_t hue) {
    return Model_CreateColouredAt(arena, bank, 0, hue);
}

SceneNode* PlainModel(Arena* arena, std::int32_t bank, std::uint32_t /*hue*/) {
    return Model_Create(arena, bank);
}

// The banks are loaded before the first arena is made. An arena claims the free heap until it is
// shrunk, so nothing else that needs heap space belongs between the two calls in BuildInArena.
void BuildModels() {
    CatchWork& w = gCatchWork;
    for (const std::int32_t bank : kModelBanks) {
        ModelBank_Load(bank);
    }
    ModelBank_Load(kPlayerBank);
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        // Every player plays the same species, each in its own colours.
        const auto hue = static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(w.session, CATCH_GAME, p));
        w.playerModels[p] = BuildInArena(&PlayerModel, kPlayerBank, hue);
    }
    w.throwerModel = BuildInArena(&PlainModel, kThrowerBank, 0);
    for (std::int32_t i = 0; i < 4; ++i) {
        w.itemModels[i] = BuildInArena(&PlainModel, kItemBanks[i], 0);
    }
    w.pieceModel = BuildInArena(&PlainModel, kPieceBank, 0);
    w.blastModel = BuildInArena(&PlainModel, kBlastBank, 0);
    w.sparkModel = BuildInArena(&PlainModel, kSparkBank, 0);
    w.smokeModel = BuildInArena(&PlainModel, kSmokeBank, 0);
}

SceneNode* BuildList(std::uint32_t list) {
    SceneNode* root = nullptr;
    // A list of 0 means none; no arena is spent on it and the model stays null.
    if (list == 0) {
        return nullptr;
    }
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        root = Geo_Build(arena, list);
        Arena_ShrinkToFit(arena);
    }
    return root;
}

void LoadPictures() {
    CatchWork& w = gCatchWork;
    // Must come first, since the sign and shadow sprites below are built from images of these
    // groups.
    for (const std::int32_t group : kImageGroups) {
        Image_LoadGroup(group);
    }
    w.signSprite = MgSprite_BuildDisplayList(Image_Get(CATCH_GROUP_SIGNS, 0), MG_SPRITE_SEGMENT_TEXTURE);
    w.shadowSprite = MgSprite_BuildDisplayList(Image_Get(CATCH_GROUP_SHADOW, 0), MG_SPRITE_SEGMENT_TEXTURE);
    w.scene = BuildList(gCatchGeoLists[CATCH_GEO_SCENE]);
    w.shadowModel = BuildList(gCatchGeoLists[CATCH_GEO_SHADOW]);
    w.markerModel = BuildList(gCatchGeoLists[CATCH_GEO_MARKER]);
    w.signModel = BuildList(gCatchGeoLists[CATCH_GEO_SIGN]);
}

void Scale(SceneObject* object, float s) {
    object->scale = Vec3f{s, s, s};
}

// The opening screen's figures at their HUD slots with the players' creatures.
void ShowOpeningFigures() {
    CatchWork& w = gCatchWork;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        SceneObject* o = &w.figures[p];
        MgObj_AttachModel(o, w.playerModels[p]);
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        // The slot gives x and z; the height is fixed at 50.
        o->position = Vec3f{slot[0], 50.0f, slot[2]};
        Scale(o, kFigureScale);
        Obj_SetAnimation(o, 0);
        // A start frame from 0 to 29 for each figure, so that they do not move in step.
        Obj_SetAnimFrame(o, RandMod(30));
    }
}

void SetTagAlpha(std::uint8_t alpha) {
    CatchWork& w = gCatchWork;
    if (w.tags.tags == nullptr) {
        return;
    }
    // Also ties each tag to its play figure, 55 above it. StepFadeIn calls this with alpha 0 to
    // hide the tags, PlaceForPlay with 180 to show them.
    for (std::int32_t p = 0; p < MG_TAGS; ++p) {
        MgTag& tag = w.tags.tags[p];
        tag.parent = &w.players[p].node;
        tag.offset = Vec3f{0.0f, 55.0f, 0.0f};
        tag.colour[0] = tag.colour[1] = tag.colour[2] = 255;
        tag.colour[3] = alpha;
    }
}

// The play figures take the players' creatures and the thrower its own model for play.
void PlaceForPlay() {
    CatchWork& w = gCatchWork;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        MgObj_AttachModel(&w.players[p], w.playerModels[p]);
    }
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        CatchMarker_Spawn(p);
    }
    SetTagAlpha(180);
    MgObj_AttachModel(&w.thrower, w.throwerModel);
    Obj_SetAnimation(&w.thrower, 1);
    Obj_SetAnimFrame(&w.thrower, 30);
    // Its throw animation is on, its sounds behind it: a thrower about to throw goes on with it.
    w.throwerShown = CATCH_THROWER_THROW;
    w.throwerCues = ~0u;
    CatchThrowerShadow_Spawn();
}

// The scene roots and the shared group must be there before objects and pools are put into them.
// CatchGame_Setup calls this before CatchGame_Reset, which frees these pools.
void InitScene() {
    CatchWork& w = gCatchWork;
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        SceneObject* o = &w.players[p];
        Obj_InitInScene(o);
        Scale(o, kFigureScale);
        SetCallback(o, &CatchPlayer_NodeUpdate, p);
        Obj_InitInGroup(&w.figures[p], &MgSharedGroup);
    }
    // Not a tick the clock starts at, so a figure's first update is not taken for a repeat.
    std::fill(std::begin(w.playerTicks), std::end(w.playerTicks), -1);
    w.throwerTick = -1;
    Obj_InitInScene(&w.thrower);
    Scale(&w.thrower, kThrowerScale);
    SetCallback(&w.thrower, &CatchThrower_NodeUpdate, 0);
    MgObj_InitPool(&w.itemPool, w.itemSlots, CATCH_ITEMS);
    MgObj_InitPool(&w.piecePool, w.pieceSlots, CATCH_PIECES);
    for (std::int32_t i = 0; i < CATCH_PIECES; ++i) {
        // Slot and record share an index, so a piece's own data is found through its slot.
        w.pieceSlots[i].extra = &w.pieces[i];
    }
    MgObj_InitPool(&w.blastPool, w.blastSlots, CATCH_BLASTS);
    // The smoke has a group of its own, which must exist before the pool is made from it.
    SceneGroup_Create(nullptr, &w.smokeGroup);
    MgObj_InitPoolFrom(&w.smokeGroup, &w.smokePool, w.smokeSlots, CATCH_SMOKE);
    MgObj_InitPool(&w.markerPool, w.markerSlots, CATCH_PLAYERS);
    MgObj_InitPool(&w.shadowPool, &w.shadowSlot, 1);
    MgObj_InitPool(&w.signPool, &w.signSlot, 1);
    MgFx_InitDriftPool(&w.drifts, CATCH_DRIFTS);
}

void FreePools() {
    CatchWork& w = gCatchWork;
    for (MgObjPool* pool :
         {&w.itemPool, &w.piecePool, &w.blastPool, &w.smokePool, &w.markerPool, &w.shadowPool, &w.signPool}) {
        MgObj_FreeAll(pool);
    }
}

// Clears away what was presented or thrown, while blasts, smoke, markers and the shadow live on.
void FreeItemsAndPieces() {
    MgObj_FreeAll(&gCatchWork.itemPool);
    MgObj_FreeAll(&gCatchWork.piecePool);
}

// These counters lie outside gCatchVars, so the copy of the start image does not reset them.
void ResetWork() {
    CatchWork& w = gCatchWork;
    w.prepStep = 0;
    w.tallyStep = 0;
    w.tallySpeed = 0;
    w.afterCount = 0;
}

bool HasGameData() {
    // One word stands for the whole block. Zero, a negative value and NaN fail the first test,
    // infinity the second.
    return gCatchRadialSpeed > 0.0f && std::isfinite(gCatchRadialSpeed);
}

// The start words that the throws' and the count-up's tests, the ranking, the HUD's digits and the
// loops compare, in the ranges the rules give them (the totals have four digits); the game-flow
// words, whose start the rules fix (nothing counted, shown, thrown or won yet), at that start.
struct StartWords {
    // Offset in bytes from the start of CatchVars and length in 32-bit words, so an array field is
    // clamped element by element.
    std::size_t offset;
    std::size_t count;
    std::int32_t low, high;
};

// Takes offset and length from the field itself, so a change of its size carries over. The field
// must consist of 32-bit integers.
#define CATCH_START_WORDS(field, low, high) \
    StartWords{offsetof(CatchVars, field), sizeof(CatchVars::field) / sizeof(std::int32_t), low, high}

// Bounds of 0 and 0 set a word to 0 whatever the data holds. Other words keep their value if it is
// in range: a score of 12000 becomes 9999.
constexpr StartWords kStartWords[] = {
    CATCH_START_WORDS(throwIndex, 0, CATCH_THROWS - 1),
    CATCH_START_WORDS(level, 0, 3),
    CATCH_START_WORDS(feints, 0, CATCH_MAX_FEINTS),
    CATCH_START_WORDS(feintFrames, 0, kLatestThrow),
    CATCH_START_WORDS(throwFrame, 0, kLatestThrow),
    CATCH_START_WORDS(score, 0, kMostTotal),
    CATCH_START_WORDS(rowCount, 0, CATCH_ROW_ENTRIES),
    CATCH_START_WORDS(rowIcons, 0, CATCH_ICON_BUNDLE),
    CATCH_START_WORDS(rowPieces, 0, kMostRowPieces),
    CATCH_START_WORDS(pendingPieces, 0, CATCH_BUNDLES * CATCH_BUNDLE_PIECES),
    CATCH_START_WORDS(bundlePieces, 0, CATCH_BUNDLE_PIECES),
    CATCH_START_WORDS(blendFrame, 0, kBlendFrames - 1),
    CATCH_START_WORDS(signAlpha, 0, 255),
    CATCH_START_WORDS(clock, 0, 0),
    CATCH_START_WORDS(totalsShown, 0, 0),
    CATCH_START_WORDS(countDone, 0, 0),
    CATCH_START_WORDS(catchMark, 0, 0),
    CATCH_START_WORDS(winner, 0, 0),
    CATCH_START_WORDS(itemInFlight, 0, 0),
    CATCH_START_WORDS(bombCount, 0, 0),
    CATCH_START_WORDS(resolved, 0, 0),
    CATCH_START_WORDS(postThrowCount, 0, 0),
    CATCH_START_WORDS(resultsUpdating, 0, 0),
    CATCH_START_WORDS(keepMoving, 0, 0),
};

#undef CATCH_START_WORDS

bool IsThrowerState(std::int32_t state) {
    return InSet(state, {CATCH_THROWER_IDLE, CATCH_THROWER_THROW, CATCH_THROWER_PRESENT, CATCH_THROWER_FEINT,
                         CATCH_THROWER_WITHDRAW});
}

// Must run on the fresh copy before CatchGame_Reset works out the positions, which use the radius
// and angle mended here.
void KeepStartWordsInRange(CatchVars& v) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&v);
    for (const StartWords& words : kStartWords) {
        auto* word = reinterpret_cast<std::int32_t*>(bytes + words.offset);
        for (std::size_t i = 0; i < words.count; ++i) {
            word[i] = std::clamp(word[i], words.low, words.high);
        }
    }
    // Any other thrower state holds the presentation for good; 1 is the state every throw leaves.
    if (!IsThrowerState(v.throwerState)) {
        v.throwerState = CATCH_THROWER_THROW;
    }
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        // Needs the score already clamped above, so that a shown total starts no higher than its
        // score.
        v.shownTotal[p] = std::clamp(v.shownTotal[p], 0, v.score[p]);
        // A radius or angle that is no number would keep a player from the ring and the centre.
        if (!(v.radius[p] >= 0.0f && v.radius[p] <= kFarthestRadius)) {
            v.radius[p] = CATCH_RING_RADIUS;
        }
        v.angle[p] = std::isfinite(v.angle[p]) ? WrapAngle(v.angle[p]) : 0.0f;
        v.offset[p] = std::isfinite(v.offset[p]) ? WrapAngle(v.offset[p]) : 0.0f;
    }
    v.ringAngle = std::isfinite(v.ringAngle) ? WrapAngle(v.ringAngle) : 0.0f;
}

// The phases in which the pause menu is polled before the step.
bool PollsPause(std::int32_t phase) {
    // Depends on the numeric order of the phases, so a phase put between these two can be paused
    // as well.
    return phase >= CATCH_PHASE_COUNTDOWN && phase <= CATCH_PHASE_RESULTS_START;
}

void StepFadeIn() {
    CatchWork& w = gCatchWork;
    // The play figures let go of the creatures' models, which the opening figures show in this
    // phase.
    for (SceneObject& o : w.players) {
        Obj_DetachModel(&o);
    }
    Obj_DetachModel(&w.thrower);
    SetTagAlpha(0);
    // The opening screen starts once the fade reports 0.
    if (Screen_GetFadeState() == 0) {
        w.phase = CATCH_PHASE_INTRO;
    }
}

void StepCountdown() {
    CatchVars& v = gCatchVars;
    const std::int32_t count = MgCount_GetState();
    if (count == MG_COUNT_STEP) {
        Sound_PlayEffect(CATCH_SOUND_COUNT);
    }
    v.clock += 1;
    // The song starts on the 65th step of the countdown. The round's clock is borrowed for this
    // and goes back to 0 before the throws.
    if (v.clock == 65) {
        Sound_PlayMusic(CATCH_SONG_PLAY);
    }
    if (count == MG_COUNT_LAST_STEP) {
        gCatchWork.phase = CATCH_PHASE_THROW_PREP;
        // The players wait here until CatchGame_ThrowPrepStep lets them ride, before the first
        // throw.
        std::fill(std::begin(v.state), std::end(v.state), CATCH_STATE_WAIT);
        v.clock = 0;
    }
}

void StepThrowEnd() {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    TurnRing(CATCH_RING_SPEED);
    CatchPlayer_UpdateAll();
    v.clock = 0;
    // Raised first, so that the presentation after the fifth throw is past the throws: it plays no
    // throw's song and shows no throw's sign. It stays at the count of throws while the step repeats.
    v.throwIndex = std::min(v.throwIndex + 1, CATCH_THROWS);
    if (v.throwIndex < CATCH_THROWS) {
        w.phase = CATCH_PHASE_THROW_PREP;
        return;
    }
    // After the fifth: the thrower presents once more to take the last items away.
    if (v.resolved == 0) {
        // While resolved is 0 this repeats: the thrower is kept presenting until it is idle, then
        // the items go and resolved is set, so that the next call starts the count-up.
        if (v.throwerState != CATCH_THROWER_IDLE) {
            v.throwerState = CATCH_THROWER_PRESENT;
        } else {
            FreeItemsAndPieces();
            v.resolved = 1;
        }
        return;
    }
    v.throwerState = CATCH_THROWER_THROW;
    w.phase = CATCH_PHASE_TALLY;
}

// Used by the results phases and by the end of the count-up, so the panel can be answered before
// the results phase begins.
void StepResultsPanel() {
    CatchWork& w = gCatchWork;
    if (MgMenuStep_Results(&w.panel, w.session, &FadeOutAndLeave) != 0) {
        w.phase = CATCH_PHASE_END_MENU;
    }
}

void StepEndMenu() {
    CatchWork& w = gCatchWork;
    w.endMenuVisible = 1;
    // Keeps the ring and the players moving behind the menu.
    CatchGame_ResultsStep();
    if (MgMenuStep_EndMenu(&FadeOutAndLeave) != 0) {
        // A nonzero answer starts over: after the fade the opening comes back. Leaving goes
        // through FadeOutAndLeave, which sets the exit as the next phase instead.
        w.phase = CATCH_PHASE_FADE_OUT;
        w.nextPhase = CATCH_PHASE_FADE_IN;
        ShowOpeningFigures();
    }
}

void RunPhase() {
    CatchWork& w = gCatchWork;
    switch (w.phase) {
    case CATCH_PHASE_FADE_IN:
        StepFadeIn();
        break;
    case CATCH_PHASE_INTRO:
        CatchGame_IntroStep();
        break;
    case CATCH_PHASE_TO_GAME:
        CatchGame_ToPlayStep();
        break;
    case CATCH_PHASE_COUNTDOWN:
        StepCountdown();
        break;
    case CATCH_PHASE_THROW_PREP:
        CatchGame_ThrowPrepStep();
        break;
    case CATCH_PHASE_PRESENT:
        CatchGame_PresentStep();
        break;
    case CATCH_PHASE_THROW:
        CatchGame_ThrowStep();
        break;
    case CATCH_PHASE_THROW_END:
        StepThrowEnd();
        break;
    case CATCH_PHASE_TALLY:
        CatchGame_TallyStep();
        break;
    // Both phases share their steps, since CatchGame_ResultsStep itself moves from the first to
    // the second.
    case CATCH_PHASE_RESULTS_START:
    case CATCH_PHASE_RESULTS:
        CatchGame_ResultsStep();
        StepResultsPanel();
        break;
    case CATCH_PHASE_END_MENU:
        StepEndMenu();
        break;
    case CATCH_PHASE_FADE_OUT:
        CatchGame_FadeOutStep();
        break;
    default:
        break;
    }
}

// The pads are read before the update that uses them. The frame that sets the exit phase is still
// drawn, as the phase is tested at the top of the loop.
void RunFrames() {
    CatchWork& w = gCatchWork;
    while (w.phase != CATCH_PHASE_EXIT) {
        w.frame += 1;
        Pad_Update();
        CatchGame_Update();
        CatchGame_Draw();
    }
}

} // namespace

extern "C" {

int32_t CatchItem_Code(int32_t itemClass, int32_t subtype, int32_t position, int32_t animation) {
    // One decimal digit for each part: class 2, subtype 1, position 0 and animation 3 give 2103.
    // The last three must stay within 0 to 9 for codes to remain distinct.
    return 1000 * itemClass + 100 * subtype + 10 * position + animation;
}

void* CatchData_At(uint32_t offset, uint32_t bytes) {
    for (const CatchDataEntry& e : gCatchDataImage) {
        // The whole range must lie in one entry. Subtracting after the first test avoids sums that
        // could wrap: in an entry of 16 bytes at 100, offset 108 has room for 8 bytes but not for
        // 9.
        if (offset >= e.offset && offset - e.offset <= e.bytes && bytes <= e.bytes - (offset - e.offset)) {
            return static_cast<std::uint8_t*>(e.host) + (offset - e.offset);
        }
    }
    return nullptr;
}

void Minigame11_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gCatchCodeAddresses, CATCH_CODE_ADDRESSES, gCatchRomStart,
                                    gCatchCallbackAddresses, kCallbacks);
}

uint32_t Minigame11_Main(uint32_t /*argument*/, void* session) {
    auto* s = static_cast<MgSession*>(session);
    CatchWork& w = gCatchWork;
    // Drops the pointers and counters of an earlier run. Clearing by bytes relies on both blocks
    // being plain data.
    std::memset(&w, 0, sizeof w);
    std::memset(&gCatchVars, 0, sizeof gCatchVars);
    w.session = s;
    w.phase = CATCH_PHASE_FADE_IN;
    // Without the players' radial speed nobody could return to the ring: no game.
    if (!HasGameData()) {
        std::fprintf(
            stderr,
            "[minigame] the quick-draw catch game's data is missing from the game data; it cannot run\n");
        // Tested before the screen is opened, so this way out has nothing to close.
        w.outcome = MgEntry_UnrunOutcome(s);
        w.phase = CATCH_PHASE_EXIT;
        return static_cast<uint32_t>(w.outcome);
    }
    GameScreen* screen = MgEntry_OpenWithScreen(s, kTag, kAssetFlags, MG_RUN_SCREEN_DOUBLE);
    if (screen == nullptr) {
        return static_cast<uint32_t>(MgEntry_LeaveWithoutScreen(s, kTag, CATCH_GAME));
    }
    w.backdrop = Assets_GetEntry8(kBackdropEntry);
    MgIntro_Init(CATCH_LAYOUT, &w.intro, s);
    MgResult_Init(&w.panel, s);
    MgMarker_Init(&w.markers, s, nullptr);
    // Must come before CatchGame_Setup, whose opening figures take the players' models.
    BuildModels();
    MgEntry_LoadText(kAllFonts);
    CatchGame_Setup();
    if (screen != nullptr) {
        Screen_Activate(screen);
    }
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(InDemo() ? 20 : 10);
    RunFrames();
    MgEntry_CloseAndResetPads(s, kTag);
    return static_cast<uint32_t>(w.outcome);
}

void CatchGame_Setup(void) {
    CatchWork& w = gCatchWork;
    MgSession* s = w.session;
    MgDemo_Init(&w.demo);
    if (InDemo()) {
        MgDemo_Start(&w.demo, 20);
    }
    MgPause_Init(s);
    MgEndMenu_Init(s);
    MgCount_Init();
    LoadPictures();
    InitScene();
    MgTag_Init(&w.tags, s->humans);
    // Without tag slots the loop does not run.
    for (std::int32_t p = 0; p < MG_TAGS && w.tags.slots != nullptr; ++p) {
        Scale(&w.tags.slots[p].node, 0.9f);
    }
    gCatchTvRate = At60() ? 1 : 0;
    ShowOpeningFigures();
    // Comes after InitScene because it frees pools that have to be set up first.
    CatchGame_Reset();
    if (InDemo()) {
        // Demo play starts at the countdown.
        for (SceneObject& o : w.figures) {
            Obj_DetachModel(&o);
        }
        // A demo passes over the opening and CatchGame_ToPlayStep, so what that step does at its
        // end is done here: figures off, play objects placed, countdown started.
        PlaceForPlay();
        w.phase = CATCH_PHASE_COUNTDOWN;
        MgCount_Start();
        Sound_StopMusic(40);
    }
}

void CatchGame_Reset(void) {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    // Frees the last game's objects before the state they worked on is overwritten.
    FreePools();
    std::memcpy(&v, &gCatchVarsImage, sizeof v);
    KeepStartWordsInRange(v);
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        // Angle and radius are the source, and the position follows from them: radius 100 at angle
        // 0 is (100, 0).
        v.position[p][0] = v.radius[p] * std::cos(v.angle[p]);
        v.position[p][1] = v.radius[p] * std::sin(v.angle[p]);
    }
    const MgSession* s = w.session;
    // A higher session level leaves the one from the start image in place.
    if (s->level <= 3) {
        v.level = s->level;
    }
    // With nobody left for the computer the game plays at level 2.
    v.allHuman = (s->humans & 15) == 15 ? 1 : 0;
    if (v.allHuman != 0) {
        v.level = 2;
    }
    ResetWork();
    MgEndMenu_ResetFade();
}

void CatchGame_Update(void) {
    CatchWork& w = gCatchWork;
    w.paused = MgPause_IsOpen();
    // The countdown stands still while the pause menu is open.
    if (w.paused == 0) {
        MgCount_Update();
    }
    MgObj_UpdateAll(&w.signPool);
    bool step = true;
    if (PollsPause(w.phase)) {
        // Kept from before the call, because the menu can change w.phase through FadeOutAndLeave.
        const std::int32_t phase = w.phase;
        const std::int32_t answer = MgMenuStep_PauseAnswer(&FadeOutAndLeave);
        // A throw goes on only from a menu that stayed shut, not on the frame it closes.
        step = answer == MG_PAUSE_CLOSED || (answer == MG_PAUSE_PLAY_ON && phase != CATCH_PHASE_THROW);
    }
    if (step) {
        RunPhase();
    }
    MgMarker_Update(&w.markers);
    // Comes last, so that the end of a demo overrides whatever phase the step has set.
    if (InDemo() && MgDemo_Update(&w.demo) == 1) {
        w.outcome = MG_OUTCOME_DEMO_ENDED;
        w.phase = CATCH_PHASE_EXIT;
    }
}

void CatchGame_IntroStep(void) {
    CatchWork& w = gCatchWork;
    w.endMenuVisible = 0;
    if (MgMenuStep_Opening(&w.intro, &FadeOutAndLeave) != 0) {
        w.phase = CATCH_PHASE_TO_GAME;
        w.introVisible = 0;
    }
}

void CatchGame_ToPlayStep(void) {
    CatchWork& w = gCatchWork;
    // State 1 is the end of the fade out. Until then the figures go on moving; after it play is
    // set up and faded in.
    if (Screen_GetFadeState() != 1) {
        for (SceneObject& o : w.figures) {
            if (o.animIndex != 7) {
                Obj_SetAnimation(&o, 7);
            }
            // On frame 1 a figure jumps to a random frame from 0 to 5, which puts the figures out
            // of step with each other.
            if (AnimFrame(&o) == 1) {
                Obj_SetAnimFrame(&o, RandMod(6));
            }
            o.rotation.y = static_cast<std::int16_t>(kFigureFacing);
        }
        return;
    }
    // The opening figures give up the creatures' models before PlaceForPlay hangs them on the play
    // figures.
    for (SceneObject& o : w.figures) {
        Obj_DetachModel(&o);
    }
    PlaceForPlay();
    Screen_StartFadeIn(20);
    w.phase = CATCH_PHASE_COUNTDOWN;
    MgCount_Start();
}

void CatchGame_ThrowPrepStep(void) {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    // The first throw is held back: fourteen calls return here, and the fifteenth sets the players
    // riding and goes on to prepare the throw. Later throws pass straight through.
    if (v.throwIndex == 0 && w.prepStep < 15) {
        const std::int32_t step = w.prepStep++;
        if (step < 14) {
            return;
        }
        std::fill(std::begin(v.state), std::end(v.state), CATCH_STATE_RIDE);
    }
    v.clock = 0;
    v.itemInFlight = 0;
    v.eatSoundCount = 0;
    v.resolved = 0;
    v.postThrowCount = 0;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        v.nextState[p] = CATCH_STATE_RETURN;
        v.sparkToggle[p] = 0;
        v.jumpFrame[p] = 0;
        v.hopFrame[p] = 0;
        v.reactionTime[p] = 0;
        v.catchMark[p] = 0;
        v.catchSoundPlayed[p] = 0;
    }
    v.feints = 0;
    // Comes after the clearing above, so that what it sets for this throw is not wiped.
    CatchRound_SetupThrow();
    w.phase = CATCH_PHASE_PRESENT;
}

void CatchGame_PresentStep(void) {
    CatchVars& v = gCatchVars;
    TurnRing(CATCH_RING_SPEED);
    CatchPlayer_UpdateAll();
    StepPools();
    // The thrower comes in with the throwing state. Once every player waits or rides it is told to
    // present, and the phase ends when it has become idle.
    if (v.throwerState != CATCH_THROWER_IDLE) {
        const bool settled = std::all_of(std::begin(v.state), std::end(v.state), [](std::int32_t s) {
            return s == CATCH_STATE_WAIT || s == CATCH_STATE_RIDE;
        });
        if (v.throwerState == CATCH_THROWER_THROW && settled) {
            v.throwerState = CATCH_THROWER_PRESENT;
        }
        return;
    }
    // What was presented goes before the throw spawns items of its own.
    FreeItemsAndPieces();
    gCatchWork.phase = CATCH_PHASE_THROW;
}

void CatchGame_ThrowStep(void) {
    CatchVars& v = gCatchVars;
    // The frame this call works on; feints, throw and end are all measured against it, although
    // v.clock moves on before the last test.
    const std::int32_t f = v.clock;
    TurnRing(v.throwIndex == CATCH_THROWS - 1 ? CATCH_RING_SPEED_LAST : CATCH_RING_SPEED);
    CatchPlayer_UpdateAll();
    CatchCpu_ReactToHops(f);
    for (std::int32_t k = 0; k < std::min(v.feints, CATCH_MAX_FEINTS); ++k) {
        // The music is ducked five frames ahead: at frame 55 for a feint at 60.
        if (f == v.feintFrames[k] - 5) {
            Sound_DuckMusic();
        }
        if (f == v.feintFrames[k]) {
            v.throwerState = CATCH_THROWER_FEINT;
        }
    }
    if (f == v.throwFrame) {
        v.throwerState = CATCH_THROWER_THROW;
        v.bombCount = 0;
        CatchItem_Spawn(0, v.itemClass, v.itemSubtype, 0);
        // A bundle of subtype 1 comes as three items, numbered 0 to 2; anything else as item 0
        // alone.
        if (v.itemClass == CATCH_CLASS_BUNDLE && v.itemSubtype == 1) {
            CatchItem_Spawn(1, v.itemClass, v.itemSubtype, 0);
            CatchItem_Spawn(2, v.itemClass, v.itemSubtype, 0);
        }
    }
    if (f == v.throwFrame + 4) {
        v.itemInFlight = 1;
    }
    StepPools();
    bool eating = false;
    bool settled = true;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        eating = eating || v.state[p] == CATCH_STATE_EAT;
        // Blown, fallen and rising players count as settled, so they do not hold up the end; the
        // wait after a bomb is left to bombCount below.
        settled = settled && InSet(v.state[p], {CATCH_STATE_WAIT, CATCH_STATE_RIDE, CATCH_STATE_BLOWN,
                                                CATCH_STATE_DOWN, CATCH_STATE_GET_UP});
    }
    // The count is cleared for each throw, so the sound is started at most 25 times in one.
    if (eating && v.eatSoundCount < 25) {
        v.eatSoundCount += 1;
        Sound_PlayEffect(CATCH_SOUND_EATING);
    }
    if (v.resolved != 0 && v.postThrowCount > 0) {
        // The count moves only once it has been set above 0. At 69 the song starts again, except
        // after the last throw.
        if (v.postThrowCount == 69 && v.throwIndex < CATCH_THROWS - 1) {
            Sound_PlayMusic(CATCH_SONG_PLAY);
        }
        v.postThrowCount += 1;
    }
    v.clock += 1;
    // A throw at frame 80 ends at frame 180 at the earliest. If bombCount has begun, it must also
    // have passed 140.
    if (f >= v.throwFrame + 100 && settled && (v.bombCount == 0 || v.bombCount > 140)) {
        gCatchWork.phase = CATCH_PHASE_THROW_END;
    }
}

void CatchGame_ThrowEndStep(void) {
    StepThrowEnd();
}

void CatchGame_TallyStep(void) {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    // True on a game's first count-up call, as CatchGame_Reset clears tallyStep.
    if (w.tallyStep == 0) {
        w.tallySpeed = 0;
        w.afterCount = 0;
        v.totalsShown = 1;
    }
    w.tallyStep += 1;
    if (InDemo()) {
        MgDemo_Exit(&w.demo);
    }
    bool decided = false;
    if (v.countDone == 0) {
        TurnRing(CATCH_RING_SPEED);
        CatchPlayer_UpdateAll();
        StepPools();
        bool counting = false;
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            if (v.shownTotal[p] >= v.score[p]) {
                continue;
            }
            counting = true;
            // The speed grows by 1 a step, so a total from 0 shows 0, 1, 3, 6, 10 and so on until
            // it is held at its score.
            v.shownTotal[p] = std::min(v.shownTotal[p] + w.tallySpeed, v.score[p]);
            if (v.shownTotal[p] == v.score[p]) {
                // Sounds once a player, since a total that has arrived is skipped from then on.
                Sound_PlayEffect(CATCH_SOUND_TOTAL);
            }
        }
        if (counting) {
            Sound_PlayEffect(CATCH_SOUND_TALLY);
        }
        w.tallySpeed += 1;
        // Done once no shown total is below its score, in the step that brought the last one up: a
        // total that starts above its score is not counted down, and waits for nothing.
        decided = true;
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            decided = decided && v.shownTotal[p] >= v.score[p];
        }
    } else {
        TurnRing(CATCH_RING_SPEED_TALLY);
        CatchPlayer_UpdateAll();
        StepPools();
        w.afterCount += 1;
    }
    if (decided) {
        // Makes this block run once: with countDone set, later calls take the other branch above.
        v.countDone = 1;
        const std::int32_t best = *std::max_element(std::begin(v.score), std::end(v.score));
        std::int32_t winners = 0;
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            // Equal best scores share the win: 30, 30, 20 and 10 give two winners.
            v.winner[p] = v.score[p] == best ? 1 : 0;
            winners += v.winner[p];
        }
        // Four equal totals: nobody wins.
        if (winners == CATCH_PLAYERS) {
            std::fill(std::begin(v.winner), std::end(v.winner), 0);
        }
        if (InDemo()) {
            MgDemo_Exit(&w.demo);
        } else {
            MgResult_ShowWinners(&w.panel, w.session, CATCH_GAME, v.winner[0], v.winner[1], v.winner[2],
                                 v.winner[3]);
        }
        for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
            v.state[p] = v.winner[p] != 0 ? CATCH_STATE_EAT : CATCH_STATE_LOSE;
        }
    }
    if (v.countDone == 0) {
        return;
    }
    // The panel can be answered from 30 steps after the end of the count.
    if (w.afterCount >= 30) {
        v.resultsUpdating = 1;
    }
    const bool nobody =
        std::none_of(std::begin(v.winner), std::end(v.winner), [](std::int32_t x) { return x != 0; });
    const bool posing = std::any_of(std::begin(v.state), std::end(v.state),
                                    [](std::int32_t s) { return s == CATCH_STATE_POSE; });
    // Without a winner there is no pose to wait for, so the results begin at once.
    if (nobody || posing) {
        v.clock = 0;
        w.phase = CATCH_PHASE_RESULTS_START;
    }
    // Stands after the phase change above, so that an answered panel, which sets the end menu, has
    // the last word.
    if (v.resultsUpdating != 0) {
        StepResultsPanel();
    }
}

void CatchGame_ResultsStep(void) {
    CatchWork& w = gCatchWork;
    CatchVars& v = gCatchVars;
    const bool posing = std::any_of(std::begin(v.state), std::end(v.state),
                                    [](std::int32_t s) { return s == CATCH_STATE_TO_POSE; });
    // The ring keeps the speed of the count-up while a player is on the way to its pose.
    TurnRing(posing ? CATCH_RING_SPEED_TALLY : CATCH_RING_SPEED_RESULTS);
    CatchPlayer_UpdateAll();
    StepPools();
    // The count-up leaves the clock at 0, so this is taken on the first call. keepMoving then
    // tells CatchGame_FadeOutStep to go on moving the scene during a fade.
    if (w.phase == CATCH_PHASE_RESULTS_START && v.clock == 0) {
        w.phase = CATCH_PHASE_RESULTS;
        v.keepMoving = 1;
    }
    v.clock += 1;
}

void CatchGame_FadeOutStep(void) {
    CatchWork& w = gCatchWork;
    if (gCatchVars.keepMoving != 0) {
        CatchGame_ResultsStep();
    }
    if (Screen_GetFadeState() != 1) {
        return;
    }
    // Whoever sets the fade-out phase must set nextPhase too: the exit, or the fade-in for another
    // game.
    w.phase = w.nextPhase;
    if (w.phase == CATCH_PHASE_FADE_IN) {
        // Done once the fade out is over, so the change is not seen. It also clears keepMoving for
        // the new game.
        CatchGame_Reset();
        Screen_StartFadeIn(10);
    }
}

// Records the outcome and starts the fade; the loop runs on through the fade-out phase until
// nextPhase takes effect.
void CatchGame_Exit(int32_t outcome) {
    CatchWork& w = gCatchWork;
    w.outcome = outcome;
    w.phase = CATCH_PHASE_FADE_OUT;
    w.nextPhase = CATCH_PHASE_EXIT;
    Screen_SetFillColor(kFillWhite);
    Screen_StartFadeOut(10);
}

void CatchGame_RunLoop(void) {
    RunFrames();
}

} // extern "C"
