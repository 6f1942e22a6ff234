// Mini-game 9's game: the entry over the run pattern, the set-up and game reset, the frame's own
// step before the run pattern's state, the countdown's sounds, play with its clock and its end, the
// tally and its winners, and the pools' update.

#include "game/fragments/minigame_09/Minigame09.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/minigame_library/MgEntry.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame09Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

// Runs a four-player carrying game by handing a table of hooks, gHaulGame, to the shared run loop,
// and keeps its changing state in the one global gHaul. Set-up loads banks and builds the scene
// once, while the reset copies a template over the live state, so a replay starts from the same
// data. In the run's play state the step function works through play and then the tally, as
// gHaul.tally goes from 0 to 1 to 2. The tables declared below have to be filled before
// Minigame09_Main is called, because it checks them first and does not start the run without them.
HaulWork gHaul;
HaulState gHaulStateTemplate;
HaulItemKind gHaulItemKinds[HAUL_ITEM_KINDS];
float gHaulBins[HAUL_PLAYERS][3];
int32_t gHaulPlayerOrders[HAUL_ORDERS][HAUL_PLAYERS];
float gHaulAbsorbScales[9];

uint32_t gHaulRomStart;
uint32_t gHaulCallbackAddresses[HAUL_CODE_ADDRESSES];

namespace {

// A function's place in this list is its link to gHaulCodeAddresses, which takes them by index 0
// to 4, so a new callback needs an entry in both.
const GameFunction kCallbacks[HAUL_CODE_ADDRESSES] = {
    reinterpret_cast<GameFunction>(&HaulCam_Update),
    reinterpret_cast<GameFunction>(&HaulBillboard_FaceCameraA),
    reinterpret_cast<GameFunction>(&HaulBillboard_FaceCameraB),
    reinterpret_cast<GameFunction>(&HaulShadow_Draw),
    reinterpret_cast<GameFunction>(&HaulFullSign_Draw),
};

} // namespace

// This initialiser reads kCallbacks, so the list has to stay above it: objects in one source file
// are initialised in the order they are written.
CodeAddressEntry gHaulCodeAddresses[HAUL_CODE_ADDRESSES] = {
    {0, 0, kCallbacks[0]}, {0, 0, kCallbacks[1]}, {0, 0, kCallbacks[2]}, {0, 0, kCallbacks[3]}, {0, 0, kCallbacks[4]},
};

const FragmentRegistryEntry gMinigame09Fragment = {0, HAUL_CONSOLE_BASE, Minigame09_Main, HAUL_NAME, 0};

namespace Haul {

// Without a session the answer is false, so this can be called before a run has one.
bool InDemo() {
    return gHaul.run.session != nullptr && gHaul.run.session->kind == MG_KIND_DEMO;
}

// The generator is advanced even when n is 0, so each call uses up exactly one random number; the
// result is then 0 instead of a division by zero. For n = 100 the result lies in 0 to 99.
std::uint32_t RandomBelow(std::uint32_t n) {
    const std::uint32_t r = Random_LibNext();
    return n != 0 ? r % n : 0;
}

// The cast checks nothing: call this only for an object whose extra points at a HaulRecord.
HaulRecord* RecordOf(const MgObj* obj) {
    return static_cast<HaulRecord*>(obj->extra);
}

std::int32_t SlotsOf(std::int32_t kind) {
    return Haul_Kind(kind)->slots;
}

// The number of spawn cells an item of this kind reaches to either side of its centre: a sizeX of
// 1.5 gives 1.5 * 10 + 1 = 16. The result is -1 for a negative, oversized or NaN size; the negated
// comparison is what catches NaN.
std::int32_t HalfCells(std::int32_t kind) {
    const float size = Haul_Kind(kind)->sizeX;
    // A size from the image that no run of the edge's cells could hold.
    if (!(size >= 0.0f) || size > static_cast<float>(HAUL_SPAWN_CELLS)) {
        return -1;
    }
    return static_cast<std::int32_t>(size * 10.0f + 1.0f);
}

// The box is centred on the item in x, but in z it lies wholly on the side of smaller z: from
// itemZ minus the full depth up to itemZ. Each edge is pushed out by radius, and the comparisons
// are strict, so a point exactly on an edge is outside.
bool InItemBox(std::int32_t kind, float itemX, float itemZ, float x, float z, float radius) {
    const HaulItemKind& k = *Haul_Kind(kind);
    return std::fabs(x - itemX) < k.sizeX * kItemHalf + radius && itemZ - (k.sizeZ * kItemHalf * 2.0f + radius) < z &&
           z < itemZ + radius;
}

// Clears the cells from centre - w - 8 up to, but not including, centre + w + 8, cut to the array.
// With w = 16 and centre 10 the run would begin at -14 and so begins at 0. A kind whose size is
// unusable clears nothing.
void FreeCells(std::int32_t kind, std::int32_t centre) {
    const std::int32_t w = HalfCells(kind);
    if (w < 0) {
        return;
    }
    const std::int32_t first = std::max(centre - w - 8, 0);
    const std::int32_t end = std::min(centre + w + 8, HAUL_SPAWN_CELLS);
    for (std::int32_t c = first; c < end; ++c) {
        gHaul.spawnCells[c] = 0;
    }
}

// Kinds 1 and 2 share model 0 and any other number gets model 1, so the index stays inside the
// array even for an unknown kind.
SceneNode* ThrownModel(std::int32_t kind) {
    return gHaul.thrownModels[kind == 1 || kind == 2 ? 0 : 1];
}

// Picks a row by r modulo the number of rows and copies its valid player numbers to out in order.
// Entries out of range are dropped, so a caller has to loop up to the returned count, not up to
// HAUL_PLAYERS.
std::int32_t OrderOf(std::uint32_t r, std::int32_t out[HAUL_PLAYERS]) {
    std::int32_t n = 0;
    for (const std::int32_t p : gHaulPlayerOrders[r % HAUL_ORDERS]) {
        if (p >= 0 && p < HAUL_PLAYERS) {
            out[n++] = p;
        }
    }
    return n;
}

} // namespace Haul

namespace {

using namespace Haul;

constexpr std::int32_t kModelBanks[] = {103, 82, 92, 96, 175, 176, 181, 169, 180, 174, 184, 177, 170, 148, 147};
constexpr std::int32_t kSettingsBank = 3;
constexpr std::int32_t kAllFonts = 0xFF;
constexpr std::uint16_t kClearColour = 1;

// Without an item kind that fills a load, orders that take every player once and starting places
// apart from each other inside the field no one could play: the tables are missing.
bool HasGameData() {
    bool loads = false;
    for (const HaulItemKind& k : gHaulItemKinds) {
        // The sizes are tested as !(x >= 0) so that NaN fails too; infinity passes that test and
        // needs the isfinite checks.
        if (k.slots < 0 || k.slots > HAUL_MAX_SLOTS || !std::isfinite(k.load) || !(k.sizeX >= 0.0f) ||
            !(k.sizeZ >= 0.0f) || !std::isfinite(k.sizeX) || !std::isfinite(k.sizeZ)) {
            return false;
        }
        loads = loads || k.slots > 0;
    }
    if (!loads) {
        return false;
    }
    for (const auto& order : gHaulPlayerOrders) {
        // Collects one bit for each player: bits 0 to 3 for valid numbers, bit 4 for an invalid
        // one. Four entries give 0xF only if all differ: the row 0, 1, 1, 3 ends at 0xB and is
        // rejected, and bit 4, once set, is never cleared.
        std::uint32_t seen = 0;
        for (const std::int32_t p : order) {
            seen |= p >= 0 && p < HAUL_PLAYERS ? 1u << p : 0x10u;
        }
        if (seen != 0xFu) {
            return false;
        }
    }
    const HaulVec2* pos = gHaulStateTemplate.pos;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (!(std::fabs(pos[p].x) < HAUL_FIELD_X) || !(pos[p].z > HAUL_FIELD_NEAR) || !(pos[p].z < HAUL_FIELD_FAR)) {
            return false;
        }
        // Each pair is compared once, a player against those before it. Two places clash only when
        // they are closer than 31.2 in both x and z, so 40 apart in x is enough even at equal z.
        for (std::int32_t q = 0; q < p; ++q) {
            if (std::fabs(pos[p].x - pos[q].x) < 31.2f && std::fabs(pos[p].z - pos[q].z) < 31.2f) {
                return false;
            }
        }
    }
    return true;
}

// Each pool works on a fixed array inside gHaul, so the counts given here are the most objects
// that can exist at once. The sign group has to be created before its pool, and the shared group
// has to exist already, which Haul_Setup sees to. The play objects belong to no pool and are
// initialised in place.
void InitPools() {
    HaulWork& g = gHaul;
    MgObj_InitPool(&g.itemPool, g.itemSlots, HAUL_ITEMS);
    MgObj_InitPool(&g.throwPool, g.throwSlots, HAUL_THROWS);
    MgObj_InitPool(&g.scatterPool, g.scatterSlots, HAUL_SCATTERED);
    MgObj_InitPool(&g.hazardPool, g.hazardSlots, HAUL_HAZARDS);
    MgObj_InitPool(&g.hazardShadowPool, g.hazardShadowSlots, HAUL_PLAYERS);
    MgObj_InitPool(&g.shadowPool, g.shadowSlots, HAUL_PLAYERS);
    SceneGroup_Create(nullptr, &g.signGroup);
    MgObj_InitPoolFrom(&g.signGroup, &g.signPool, g.signSlots, HAUL_PLAYERS);
    MgObj_InitPoolFrom(&MgSharedGroup, &g.figurePool, g.figureSlots, HAUL_PLAY_OBJECTS);
    for (SceneObject& object : g.playObjects) {
        Obj_InitInScene(&object);
    }
}

// The tags stand at the players' places, hidden until play begins.
void InitTags(std::int32_t humans) {
    MgTagSet& tags = gHaul.tags;
    MgTag_Init(&tags, humans);
    // When the set has no arrays the game goes on without tags; SetTags and PlaceTag test for the
    // same case.
    if (tags.tags == nullptr || tags.slots == nullptr) {
        return;
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        tags.tags[p].parent = nullptr;
        tags.tags[p].offset = Vec3f{gHaulStateTemplate.pos[p].x, 55.0f, gHaulStateTemplate.pos[p].z};
        tags.tags[p].colour[3] = 0;
        tags.slots[p].node.scale = Vec3f{0.9f, 0.9f, 0.9f};
    }
}

// The figure pool and the two fixed pools are left out on purpose of their lifetimes:
// Haul_CreateFigures empties the figure pool itself, and the fixed objects stay for the whole run.
void FreeAllPools() {
    HaulWork& g = gHaul;
    for (MgObjPool* pool : {&g.itemPool, &g.throwPool, &g.scatterPool, &g.hazardPool, &g.hazardShadowPool,
                            &g.shadowPool, &g.signPool}) {
        MgObj_FreeAll(pool);
    }
}

// A template's counts and indexes are used as indexes: kept in their ranges.
void KeepInRange(HaulState& s) {
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        HaulRing& ring = s.ring[p];
        // A count may equal HAUL_RING, which is a full ring, while head is an index and has to
        // stop one lower.
        ring.count = std::clamp(ring.count, 0, HAUL_RING);
        ring.head = std::clamp(ring.head, 0, HAUL_RING - 1);
        s.slots[p] = std::clamp(s.slots[p], 0, HAUL_MAX_SLOTS);
        s.deliveredCount[p] = std::clamp(s.deliveredCount[p], 0, HAUL_DELIVERED);
        s.chain[p] = std::clamp(s.chain[p], 0, HAUL_MAX_CHAIN);
        s.spin[p] = static_cast<std::int16_t>(std::clamp<std::int32_t>(s.spin[p], -1, 1));
    }
    s.hazardCount = std::clamp(s.hazardCount, 0, HAUL_HAZARDS);
    s.itemCount = std::clamp(s.itemCount, 0, HAUL_ITEMS);
    // These three count live objects. The reset has just emptied the pools, so they start at 0
    // whatever the template holds.
    s.liveHazards = 0;
    s.itemsOnField = 0;
    s.throwsInFlight = 0;
}

// Reads the players' places from the live state, so the reset has to come first. word0 ties a
// shadow to its player, and when the pool has no object left that player simply gets no shadow.
void SpawnPlayerShadows() {
    HaulWork& g = gHaul;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        MgObj* obj = MgObj_Alloc(&g.shadowPool, &HaulShadow_Update);
        if (obj == nullptr) {
            continue;
        }
        obj->word0 = p;
        SceneObject& node = obj->node;
        MgObj_SetModel(&node, g.shadowModel);
        node.position = Vec3f{g.state.pos[p].x, 1.0f, g.state.pos[p].z};
        node.scale = Vec3f{2.5f, 2.5f, 2.5f};
        node.rotation.x = static_cast<std::int16_t>(0xBFFF);
    }
}

void PlacePlayers(MgRun* /*run*/) {
    Haul_ShowPlayModels();
    SpawnPlayerShadows();
    // Haul_ToGameStep uses tallyStep as its frame counter. Without this line the tally would begin
    // its count-up at the speed left over from there.
    gHaul.state.tallyStep = 0;
}

// Any state other than MG_COUNT_STEP is taken as the end of the countdown, which is also where the
// music starts.
void OnCount(MgRun* /*run*/, std::int32_t state) {
    if (state == MG_COUNT_STEP) {
        Sound_PlayEffect(HAUL_SOUND_COUNT_STEP);
        return;
    }
    Sound_PlayEffect(HAUL_SOUND_COUNT_END);
    Sound_PlayMusic(HAUL_SONG);
}

// gHaul.tally is the stage within the run's play state. The only non-zero return comes from
// Haul_TallyStep, on the frame that decides the winners.
std::int32_t PlayOrTally(MgRun* /*run*/) {
    switch (gHaul.tally) {
    case 0:
        return Haul_PlayStep();
    case 1:
        return Haul_TallyStep();
    default:
        // Demo play after its tally: only the demo's fade-out is left.
        return 0;
    }
}

// The flags mean something only after DecideWinners has run. A tie of all four arrives here as
// four zeros.
void Winners(MgRun* /*run*/, std::int32_t flags[4], std::int32_t* /*showTimer*/) {
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        flags[p] = gHaul.state.winner[p];
    }
}

// Models, images and pools from Haul_Setup are kept. The figures have to be made anew because
// Haul_ShowPlayModels took their models away for play.
void Replay(MgRun* /*run*/) {
    Haul_CreateFigures();
    Haul_ResetGame();
}

// Something of play still under way once the clock has run out.
bool Underway() {
    const HaulState& s = gHaul.state;
    // Haul_UpdatePools sets this count to 0 just before it updates the throw pool, so the value
    // read here is that of the last pool update.
    if (s.throwsInFlight > 0) {
        return true;
    }
    for (const HaulRecord& r : gHaul.records) {
        if (r.inUse != 0 && r.caught != 0) {
            return true;
        }
    }
    return std::any_of(std::begin(s.action), std::end(s.action), [](std::int32_t a) { return a == HAUL_ACTION_DEPOSIT; });
}

// Every player with the highest score wins, except that a tie of all four has no winner. Scores of
// 5, 9, 9, 2 give the flags 0, 1, 1, 0; scores of 7, 7, 7, 7 give four zeros and four losing
// poses.
void DecideWinners() {
    HaulState& s = gHaul.state;
    std::int32_t best = *std::max_element(std::begin(s.score), std::end(s.score));
    if (best < 0) {
        best = -1;
    }
    std::int32_t winners = 0;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        s.winner[p] = s.score[p] == best ? 1 : 0;
        winners += s.winner[p];
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        // This needs a second loop, since the number of winners is known only after all scores
        // have been compared.
        if (winners == HAUL_PLAYERS) {
            s.winner[p] = 0;
        }
        s.action[p] = s.winner[p] != 0 ? HAUL_ACTION_WIN : HAUL_ACTION_LOSE;
        s.facing[p] = 0;
        s.loadAngle[p] = 0;
    }
}

} // namespace

// The camera entry serves for the steps before play: Haul_Update acts in the fade-in, opening and
// set-up states, while the view itself is set by HaulCam_Update. The play step covers both the
// clocked game and the tally, which therefore has no run state of its own.
const MgRunGame gHaulGame = {
    .tag = GAME_TAG('K', 'A', 'M', 'E'),
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = 0x12F,
    .textFlags = kAllFonts,
    .clearColour = kClearColour,
    .layout = HAUL_LAYOUT,
    .game = HAUL_GAME,
    .stickAsDpad = 0,
    .demoLength = 20,
    .setUp = &Haul_Setup,
    .teardown = nullptr,
    .camera = &Haul_Update,
    .placePlayers = &PlacePlayers,
    .onCount = &OnCount,
    .countStep = nullptr,
    .playStep = &PlayOrTally,
    .winners = &Winners,
    .resultStep = nullptr,
    .reset = &Replay,
    .drawScene = &Haul_Draw,
};

extern "C" {

// gHaul is cleared first, so nothing of an earlier run is left over; the tables are separate
// globals and survive that. If they fail the check, the outcome comes from MgEntry_UnrunOutcome
// and the run loop is never entered.
uint32_t Minigame09_Main(uint32_t /*argument*/, void* session) {
    auto* s = static_cast<MgSession*>(session);
    std::memset(&gHaul, 0, sizeof gHaul);
    if (!HasGameData()) {
        std::fprintf(stderr, "[minigame] the carrying game's tables are missing from the game data; it cannot run\n");
        gHaul.run.outcome = MgEntry_UnrunOutcome(s);
        return static_cast<uint32_t>(gHaul.run.outcome);
    }
    return static_cast<uint32_t>(MgRun_Main(&gHaul.run, &gHaulGame, s));
}

void Minigame09_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gHaulCodeAddresses, HAUL_CODE_ADDRESSES, gHaulRomStart, gHaulCallbackAddresses,
                                    kCallbacks);
}

// Never returns null: an index outside the table gets one shared empty entry, so callers can read
// fields without a check. It does not protect a caller that uses the same number to index another
// array.
const HaulItemKind* Haul_Kind(int32_t k) {
    static const HaulItemKind kNone{};
    return k >= 0 && k < HAUL_ITEM_KINDS ? &gHaulItemKinds[k] : &kNone;
}

int32_t Haul_AngleDistance(int16_t a, int16_t b) {
    const std::int32_t d = std::abs(static_cast<std::int32_t>(a) - static_cast<std::int32_t>(b));
    return d < 0x8000 ? d : 0xFFFF - d;
}

// The order matters. Scene roots and the shared group come before InitPools, which hangs pools on
// them; Haul_BuildScene comes after it, because it sets up the play objects initialised there; and
// the figures need the models that the scene step builds.
void Haul_Setup(MgRun* run) {
    HaulWork& g = gHaul;
    for (const std::int32_t bank : kModelBanks) {
        ModelBank_Load(bank);
    }
    g.is60Hz = Video_GetFramesPerSecond() == 60 ? 1 : 0;
    // Game frames in a second: 30 at 60 Hz, 25 at any other rate. Limits written as multiples of t
    // therefore last equally long in seconds at both rates.
    g.t = g.is60Hz != 0 ? 30 : 25;
    Save_EnsureBankLoaded(kSettingsBank);
    std::uint8_t settings[SAVE_SETTINGS_BLOCK_SIZE] = {};
    Save_GetSettingsBlock(settings);
    g.options = settings[0] & 3u;
    g.catchRadius = g.is60Hz != 0 ? 19.35f : 20.1f;
    g.bodyRadius = g.is60Hz != 0 ? 11.85f : 11.1f;
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    InitPools();
    Haul_BuildScene(run->session);
    InitTags(run->session->humans);
    Haul_CreateFigures();
    Haul_ResetGame();
    if (InDemo()) {
        Sound_StopMusic(40);
    }
}

// Used by set-up and by each replay. It assumes the pools are initialised already, since it
// empties them.
void Haul_ResetGame(void) {
    HaulWork& g = gHaul;
    std::memset(g.records, 0, sizeof g.records);
    std::memset(g.spawnCells, 0, sizeof g.spawnCells);
    std::memset(g.laneBusy, 0, sizeof g.laneBusy);
    FreeAllPools();
    HaulState& s = g.state;
    // This overwrites the whole state, so the clock, the level and the all-human flag have to be
    // set after it.
    std::memcpy(&s, &gHaulStateTemplate, sizeof s);
    KeepInRange(s);
    // A game lasts 60 seconds: 1800 frames at t = 30, 1500 at t = 25.
    s.clock = 60 * g.t;
    const MgSession* session = g.run.session;
    if (session != nullptr && session->level <= 3) {
        s.level = session->level;
    }
    // The low four bits of humans stand for one player each, so 0x0F means four humans, and the
    // level is then 1 whatever the session asks for. The computer players do not use this field;
    // they read the session's level themselves.
    s.allHuman = session != nullptr && (session->humans & 0x0F) == 0x0F ? 1 : 0;
    if (s.allHuman != 0) {
        s.level = 1;
    }
    g.tally = 0;
    MgEndMenu_ResetFade();
}

void Haul_Update(MgRun* run) {
    switch (run->state) {
    case MG_RUN_FADE_IN:
        Haul_FadeInStep();
        break;
    case MG_RUN_OPENING:
        Haul_IntroStep();
        break;
    case MG_RUN_SET_UP:
        Haul_ToGameStep();
        break;
    default:
        break;
    }
}

// Worked out from the run's state on each call, so there is no second phase variable to keep in
// step. The play state is split in three by gHaul.tally, and a state not listed counts as exit.
// Haul_Draw compares phases with <= and >=, so the order of the constants matters too.
int32_t Haul_Phase(void) {
    switch (gHaul.run.state) {
    case MG_RUN_FADE_IN:
        return HAUL_PHASE_FADE_IN;
    case MG_RUN_OPENING:
        return HAUL_PHASE_INTRO;
    case MG_RUN_SET_UP:
        return HAUL_PHASE_TO_GAME;
    case MG_RUN_COUNTDOWN:
        return HAUL_PHASE_COUNTDOWN;
    case MG_RUN_PLAY:
        return gHaul.tally == 0 ? HAUL_PHASE_PLAY : gHaul.tally == 1 ? HAUL_PHASE_TALLY : HAUL_PHASE_RESULTS;
    case MG_RUN_RESULTS:
        return HAUL_PHASE_RESULTS;
    case MG_RUN_END_MENU:
        return HAUL_PHASE_END_MENU;
    case MG_RUN_FADE_OUT:
        return HAUL_PHASE_FADE_OUT;
    default:
        return HAUL_PHASE_EXIT;
    }
}

int32_t Haul_PlayStep(void) {
    HaulState& s = gHaul.state;
    const std::int32_t t = gHaul.t;
    const std::int32_t left = s.clock;
    // This holds for every frame from 30 seconds left onwards, not just the first, so the ramp
    // call is repeated.
    if (left <= 30 * t) {
        Sound_SetTempoRamp(HAUL_TEMPO_RAMP);
    }
    // Equality is enough for one sound each, because the clock falls by exactly one a frame: at t
    // = 30 these are the frames with 90, 60 and 30 left. Zero is also seen once, as the clock then
    // goes negative or the tally begins.
    if (left == 3 * t || left == 2 * t || left == t) {
        Sound_PlayEffect(HAUL_SOUND_SECONDS_LEFT);
    } else if (left == 0) {
        Sound_PlayEffect(HAUL_SOUND_TIME_UP);
    }
    if (left > 0) {
        // The clock goes down before anything moves, so the players and the spawn limits below
        // work with the new value.
        s.clock = left - 1;
        HaulPlayer_StepAll();
        if (s.clock > 3 * t) {
            HaulItem_Spawn();
        }
        // Hazards also stay away during the first second. With t = 30, items may come while the
        // clock is above 90, hazards while it is from 91 to 1769.
        if (s.clock > 3 * t && s.clock < 59 * t) {
            HaulHazard_TrySpawn();
        }
        Haul_UpdatePools();
        return 0;
    }
    if (!Underway()) {
        gHaul.tally = 1;
        return 0;
    }
    // Throws, catches and deposits finish first, for at most 62 frames.
    HaulPlayer_StepAll();
    Haul_UpdatePools();
    s.clock = left - 1;
    if (left <= -61) {
        gHaul.tally = 1;
    }
    return 0;
}

int32_t Haul_TallyStep(void) {
    HaulState& s = gHaul.state;
    Haul_UpdatePools();
    if (InDemo()) {
        MgDemo_Exit(&gHaul.run.demo);
    }
    if (s.tallyDone == 0) {
        // The count-up speed grows by one a frame from 0.
        const std::int64_t speed = s.tallyStep;
        HaulPlayer_StepAll();
        Haul_UpdatePools();
        bool counting = false;
        bool below = false;
        for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
            if (s.shown[p] >= s.score[p]) {
                continue;
            }
            counting = true;
            // The steps are 0, 1, 2, 3 and so on: from 0, a score of 100 stands at 91 after 14
            // frames and is cut from 105 to 100 on the 15th. The sum is made in 64 bits, so it
            // cannot overflow before it is limited to the score.
            s.shown[p] = static_cast<std::int32_t>(std::min<std::int64_t>(s.shown[p] + speed, s.score[p]));
            if (s.shown[p] == s.score[p]) {
                Sound_PlayEffect(HAUL_SOUND_TALLY_DONE);
            } else {
                below = true;
            }
        }
        if (counting) {
            Sound_PlayEffect(HAUL_SOUND_TALLY_TICK);
        }
        // The frame that completes the last score ends the count, and so does a first frame on
        // which nobody has anything to count.
        if (!below) {
            s.tallyDone = 1;
        }
        s.tallyStep += 1;
    }
    // Tested again instead of using an else, so the finishing frame goes straight on to the
    // winners and returns 1.
    if (s.tallyDone == 0) {
        return 0;
    }
    DecideWinners();
    gHaul.tally = 2;
    return 1;
}

void Haul_UpdatePools(void) {
    HaulWork& g = gHaul;
    // The item and hazard lists are counted from 0 again at each update. The computer players read
    // both lists up to these counts, so until the next update they see the places of the last one.
    g.state.hazardCount = 0;
    g.state.itemCount = 0;
    MgObj_UpdateAll(&g.itemPool);
    g.state.throwsInFlight = 0;
    MgObj_UpdateAll(&g.throwPool);
    MgObj_UpdateAll(&g.scatterPool);
    MgObj_UpdateAll(&g.hazardPool);
    MgObj_UpdateAll(&g.hazardShadowPool);
    MgObj_UpdateAll(&g.shadowPool);
    MgObj_UpdateAll(&g.signPool);
}

} // extern "C"
