// Mini-game 7's entry on the run pattern, its set-up and game reset, the update of a loop turn and
// the phase steps of the flow: opening, to play, the camera swing, the question, the reveal of
// rounds 1 to 4, the final sequence with its winners, the results, the after-game menu and the
// fades.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjects.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Animation.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame07Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Runs one five-round counting game as a state machine over a single global work record.
// Minigame07_Main clears that record, has the shared run code set it up, then reads the pads,
// updates and draws once a turn until the phase is COUNT_PHASE_EXIT. CountGame_Update passes the
// turn to StepPhase, which picks the step for the current phase and lets the play phases run only
// as the pause menu allows. The swing, question and reveal steps time themselves by vars.clock and
// zero it on their way out, while the final sequence's clock runs on through the results and the
// after-game menu. Leaving goes through CountGame_Exit and a fade-out.
CountWork gCount;
// Holds tables and start values but also live state, such as the camera that LerpCamera writes and
// the tvRate flag. Minigame07_Main does not clear it, so whatever changes here has to be set
// again, as CountGame_Setup and CountGame_Reset do.
CountData gCountData;

const FragmentRegistryEntry gMinigame07Fragment = {0, MG07_CONSOLE_BASE, Minigame07_Main, MG07_NAME, 0};

namespace Count {

// The work record is zeroed before the run's set-up, so the session is null until then and the
// answer is false.
bool InDemo() {
    return gCount.run.session != nullptr && gCount.run.session->kind == MG_KIND_DEMO;
}

// Gives 0 to n - 1. The remainder is taken unsigned, so a random word with its top bit set cannot
// give a negative result. A number is drawn even when n is 0 or less, which moves the sequence on.
std::int32_t Rand(std::int32_t n) {
    const std::uint32_t r = Random_LibNext();
    return n > 0 ? static_cast<std::int32_t>(r % static_cast<std::uint32_t>(n)) : 0;
}

const CountKindInfo& KindInfo(std::int32_t kind) {
    static const CountKindInfo kNone{};
    // A kind out of range gets a shared all-default record, so callers can read the result without
    // a check of their own.
    return kind >= 0 && kind < COUNT_KINDS ? gCountData.kinds[kind] : kNone;
}

const CountKindShadow& Shadow(std::int32_t kind) {
    static const CountKindShadow kNone{};
    return kind >= 0 && kind < COUNT_SHADOWS ? gCountData.shadows[kind] : kNone;
}

std::int32_t Trunc(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Converting a float outside the int32 range is undefined, so the value is clamped first. The
    // upper bound is 2^31 - 128, the largest float below 2^31; 2147483647 itself would round up to
    // 2^31 and overflow.
    constexpr float kLow = -2147483648.0f, kHigh = 2147483520.0f;
    return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

void AttachModel(SceneObject* object, SceneNode* model) {
    // The object keeps the id it had before the call, whatever MgObj_SetModel leaves in that
    // field.
    const std::uint16_t id = object->id;
    MgObj_SetModel(object, model);
    object->id = id;
}

void PlayFrom(SceneObject* object, std::int32_t n, std::int32_t frame) {
    Obj_SetAnimation(object, n);
    Obj_SetAnimFrame(object, frame);
}

void TurnToward(std::int16_t* facing, std::int32_t target, std::int32_t step) {
    // The 16-bit wrap makes the difference the short way round. From 32700 to -32700 it is 136,
    // not -65400, so the turn goes up through the wrap. Within one step of the target the facing
    // lands on it exactly and does not swing past.
    const auto diff = static_cast<std::int16_t>(static_cast<std::uint16_t>(target) - static_cast<std::uint16_t>(*facing));
    if (diff >= -step && diff <= step) {
        *facing = static_cast<std::int16_t>(target);
    } else {
        *facing = static_cast<std::int16_t>(*facing + (diff > 0 ? step : -step));
    }
}

bool AtSixty() {
    return gCountData.tvRate[0] != 0;
}

} // namespace Count

namespace {

using namespace Count;

constexpr std::int32_t kTag = GAME_TAG('K', 'A', 'M', 'E');
constexpr std::uint16_t kFillWhite = 0xFFFF;
constexpr std::uint32_t kOwnFonts = 0x29;
constexpr std::int32_t kBanks[] = {MG07_BANK_SCENERY_A, MG07_BANK_SCENERY_B, MG07_BANK_SCENERY_C, MG07_BANK_COUNTER_0,
                                   MG07_BANK_COUNTER_1, MG07_BANK_COUNTER_2, MG07_BANK_COUNTER_3};
// The answer panels, then the question panels.
constexpr std::int32_t kLayouts[MG07_LAYOUTS] = {126, 129, 127, 128, 130, 131, 125, 133};
constexpr float kCounterX[MG07_PLAYERS] = {-157.5f, -52.5f, 52.5f, 157.5f};
constexpr float kCounterHeight = 10.0f;
constexpr float kColumnStep = 0.61f;
constexpr std::int32_t kBlinkChance = 300;

CountVars& V() {
    return gCount.vars;
}

// The phase lives in the run record's own state field, so the shared run code and this flow read
// and write the same value.
CountPhase& Phase() {
    return gCount.run.state;
}

// Passed to the menu steps as their way out. When the opening screen is left, introVisible keeps
// CountGame_DrawFrame drawing it during the fade-out, a phase that otherwise shows no panel of its
// own.
void Leave(std::int32_t outcome, std::int32_t leaveDraw) {
    if (leaveDraw == MG_LEAVE_DRAW_OPENING) {
        gCount.introVisible = 1;
    }
    CountGame_Exit(outcome);
}

// The player's creature model: species 173 and 174 have one (and a shiny form); others none.
void BuildCreatureModel(MgSession* s, std::int32_t p) {
    CountWork& g = gCount;
    const MgRosterEntry* entry = MgSession_GetCreatureEntry(s, MG07_GAME, p);
    const std::int32_t species = entry != nullptr ? entry->mon.species : 0;
    // Three values: 1 for species A, 0 for species B and -1 for anything else, a missing entry
    // included. At -1 the player's model pointer stays null from the clearing in Minigame07_Main.
    g.speciesA[p] = species == MG07_SPECIES_A ? 1 : species == MG07_SPECIES_B ? 0 : -1;
    if (g.speciesA[p] < 0) {
        return;
    }
    const bool shiny = MgPlayer_IsCreatureShiny(s, MG07_GAME, p) != 0;
    const std::int32_t bank = g.speciesA[p] != 0 ? (shiny ? MG07_BANK_CREATURE_A_SHINY : MG07_BANK_CREATURE_A)
                                                 : (shiny ? MG07_BANK_CREATURE_B_SHINY : MG07_BANK_CREATURE_B);
    g.creatureBanks[p] = bank;
    ModelBank_Load(bank);
    // Each model in an arena of its own, shrunk so that the next bank and arena find room.
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.creatureModels[p] =
            Model_CreateColoured(arena, bank, static_cast<std::uint32_t>(MgPlayer_GetCreatureHue(s, MG07_GAME, p)));
        Arena_ShrinkToFit(arena);
    }
}

void GiveOpeningFigure(std::int32_t p) {
    SceneObject* o = &gCount.openingFigures[p];
    // The opening figure and the play figure of a player share one model; only the scene objects
    // differ.
    AttachModel(o, gCount.creatureModels[p]);
    PlayFrom(o, 0, Rand(20));
}

// The points each player counts in during the reveal (or round 5's in the final sequence), with
// the sounds of someone exact and of nobody scoring.
void StartRoundPoints() {
    CountWork& g = gCount;
    const std::int32_t answer = CountRound_Answer();
    g.exact = 0;
    bool any = false;
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        // The points are only noted here. Later steps take them out of toCount one at a time, so
        // the clock must leave enough steps for the highest score of the round.
        V().toCount[p] = CountRound_Points(V().presses[p]);
        any = any || V().toCount[p] > 0;
        // Once one player is exact the flag stays 1 for the rest of the loop, so a later player's
        // miss does not clear it.
        g.exact = g.exact != 0 || V().presses[p] == answer ? 1 : 0;
    }
    if (g.exact != 0) {
        Sound_PlayEffect(16133);
    }
    g.scored = any ? 1 : 0;
    if (!any) {
        Sound_PlayEffect(16132);
    }
}

// One step of points moving from the players' counts onto their columns: on odd steps a pending
// column tick sounds; on even steps each player with points left takes one (into the total when
// asked) and its column grows. Whether points remain afterwards.
bool StepColumns(std::int32_t step, bool intoTotal) {
    CountWork& g = gCount;
    CountVars& v = V();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        CountGame_ShowClicker(p, 0);
    }
    bool remain = false;
    if ((step & 1) != 0) {
        if (v.columnTick != 0) {
            Sound_PlayEffect(12809);
            v.columnTick = 0;
        }
        for (const std::int32_t left : v.toCount) {
            remain = remain || left > 0;
        }
        // An odd step takes nothing and only reports what is left. CountGame_FinalStep therefore
        // looks at the result on even steps alone.
        return remain;
    }
    bool moved = false;
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        if (v.toCount[p] <= 0) {
            continue;
        }
        v.toCount[p] -= 1;
        // The opening rise of the final sequence passes false, because those points are in the
        // totals already and would be counted twice.
        v.total[p] += intoTotal ? 1 : 0;
        g.counters[p].position.y += kColumnStep;
        CountGame_ShowClicker(p, 1);
        moved = true;
        remain = remain || v.toCount[p] > 0;
    }
    if (moved) {
        Sound_PlayEffect(12809);
        // Asks for a second tick on the following odd step, so each step that moves points is
        // heard twice.
        v.columnTick = 1;
    }
    return remain;
}

void LerpCamera(const CountCamera& a, const CountCamera& b, std::int32_t step, std::int32_t steps) {
    // A cosine ease: w goes from 0 to 1 and is slow at both ends. At step 30 of 120 it is about
    // 0.146 where a straight line would give 0.25; at the halfway step it is 0.5.
    const float w = static_cast<float>((1.0 - std::cos(M_PI * step / steps)) / 2.0);
    CountCamera& c = gCountData.camera;
    c.distance = a.distance * (1.0f - w) + b.distance * w;
    c.angle = a.angle * (1.0f - w) + b.angle * w;
    c.height = a.height * (1.0f - w) + b.height * w;
    c.fov = a.fov * (1.0f - w) + b.fov * w;
}

void HoldAtFrameTen(SceneObject* figure) {
    if (MgObj_IsAnimDone(figure)) {
        // Sends a finished animation back to frame 10 rather than to its beginning, so the figure
        // stays in the later part of its movement.
        Obj_SetAnimFrame(figure, 10);
    }
}

// From step 341: winners' columns rise to full height, losers' sink, one point a step for the
// winners and a growing number for the losers; then the highlights of those at 100.
void StepFinalColumns(std::int32_t step) {
    CountWork& g = gCount;
    CountVars& v = V();
    // Grows by one a step, so losers sink faster and faster. A loser with 12 points loses 1, 2, 3
    // and 4 on steps 341 to 344 and the last 2 on step 345, where min stops the column at its
    // base.
    const std::int32_t shrink = step - 340;
    bool ticked = false;
    bool left = false;
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        SceneObject* figure = &g.figures[p];
        // Only the columns move: a winner's rises to full height and a loser's sinks, while the
        // totals (shown and highlighted at 100) stay as the game ended.
        if (g.winner[p] != 0) {
            // toCount holds 100 minus the total here, so the column ends at the height of 100
            // points: 10 + 100 * 0.61 = 71. A winner with 92 points needs eight steps.
            if (v.toCount[p] > 0) {
                v.toCount[p] -= 1;
                g.counters[p].position.y += kColumnStep;
                ticked = true;
            }
            if (step == 341) {
                PlayFrom(figure, 2, 0);
            }
            // Flips the clicker every three steps: idle on 341 to 343, pressed on 344 to 346, and
            // so on for as long as the sequence runs.
            CountGame_ShowClicker(p, (step - 341) / 3 % 2);
        } else {
            const std::int32_t take = std::min(shrink, v.toCount[p]);
            v.toCount[p] -= take;
            g.counters[p].position.y -= kColumnStep * static_cast<float>(take);
            if (step == 341) {
                PlayFrom(figure, 1, 0);
                Obj_SetTexAnimation(figure, 1);
            }
        }
        HoldAtFrameTen(figure);
        left = left || v.toCount[p] > 0;
    }
    if (ticked) {
        Sound_PlayEffect(12809);
    }
    // Waits until no column has anything left to move, since ShowHighlights places the pulses by
    // the column heights. The highlights flag makes this happen once; without it the pending marks
    // would be set again on each later step.
    if (!left && step > 341 && v.highlights == 0) {
        v.highlights = 1;
        std::fill(std::begin(v.highlightPending), std::end(v.highlightPending), 1);
    }
}

void ShowHighlights() {
    CountWork& g = gCount;
    CountVars& v = V();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        if (v.highlights == 0 || v.highlightPending[p] == 0 || v.total[p] != 100) {
            continue;
        }
        const SceneObject& c = g.counters[p];
        MgPulse_Start(p, c.position.x, c.position.y + (g.winner[p] != 0 ? -36.402622f : 65.197736f), 1.759976f);
        v.highlightPending[p] = 0;
    }
}

void StepFadeOut() {
    CountWork& g = gCount;
    // The next phase and the reset behind it must wait for full cover, or the change of scene
    // would be seen.
    if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
        return;
    }
    Phase() = g.run.next;
    // On the way to COUNT_PHASE_EXIT nothing is reset, and the main loop ends after this turn's
    // draw. Only another game clears the state and fades back in to the opening screen.
    if (Phase() == COUNT_PHASE_FADE_IN) {
        CountGame_Reset();
        Screen_StartFadeIn(10);
    }
}

void StepEndMenu() {
    CountWork& g = gCount;
    g.endMenuVisible = 1;
    CountGame_FinalStep();
    // Leave sets the phase and run.next through CountGame_Exit during this call. The branch for
    // another game would overwrite both, so it relies on a zero result when the player leaves.
    if (MgMenuStep_EndMenu(&Leave) != 0) {
        Phase() = COUNT_PHASE_FADE_OUT;
        g.run.next = COUNT_PHASE_FADE_IN;
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            GiveOpeningFigure(p);
        }
    }
}

// The play phases' step, once the pause menu lets it run.
void StepPlay() {
    switch (Phase()) {
    case COUNT_PHASE_COUNTDOWN:
        if (MgCount_GetState() == MG_COUNT_LAST_STEP) {
            Phase() = COUNT_PHASE_SWING;
        }
        break;
    case COUNT_PHASE_SWING:
        CountGame_SwingStep();
        break;
    case COUNT_PHASE_QUESTION:
        CountGame_QuestionStep();
        break;
    case COUNT_PHASE_PARADE:
        CountGame_ParadeStep();
        break;
    case COUNT_PHASE_REVEAL:
        CountGame_RevealStep();
        break;
    case COUNT_PHASE_FINAL:
        CountGame_FinalStep();
        break;
    default:
        break;
    }
}

void StepPhase() {
    CountWork& g = gCount;
    switch (Phase()) {
    case COUNT_PHASE_FADE_IN:
        // The play figures have no model while the opening screen is up; CountGame_PlacePlayers
        // gives it back under the covered screen before the swing.
        for (SceneObject& figure : g.figures) {
            Obj_DetachModel(&figure);
        }
        if (Screen_GetFadeState() == SCREEN_FADE_CLEAR) {
            Phase() = COUNT_PHASE_INTRO;
        }
        break;
    case COUNT_PHASE_INTRO:
        CountGame_IntroStep();
        break;
    case COUNT_PHASE_TO_GAME:
        CountGame_ToPlayStep();
        break;
    case COUNT_PHASE_COUNTDOWN:
    case COUNT_PHASE_SWING:
    case COUNT_PHASE_QUESTION:
    case COUNT_PHASE_PARADE:
    case COUNT_PHASE_REVEAL:
    case COUNT_PHASE_FINAL:
        // A parade step waits for the turn after the menu closes.
        switch (MgPause_Update()) {
        case MG_PAUSE_ITEM_3:
            CountGame_Exit(MG_OUTCOME_LEFT);
            break;
        case MG_PAUSE_ITEM_4:
            CountGame_Exit(MG_OUTCOME_OTHER_EXIT);
            break;
        case MG_PAUSE_CLOSED:
            StepPlay();
            break;
        case MG_PAUSE_PLAY_ON:
            if (Phase() != COUNT_PHASE_PARADE) {
                StepPlay();
            }
            break;
        default:
            break;
        }
        break;
    case COUNT_PHASE_RESULTS:
        CountGame_FinalStep();
        if (MgMenuStep_Results(&g.run.panel, g.run.session, &Leave) != 0) {
            Phase() = COUNT_PHASE_END_MENU;
        }
        break;
    case COUNT_PHASE_END_MENU:
        StepEndMenu();
        break;
    case COUNT_PHASE_FADE_OUT:
        StepFadeOut();
        break;
    default:
        break;
    }
}

} // namespace

// The shared run code is used for set-up and teardown, while Minigame07_Main drives its own loop.
// That is why the step, reset and draw hooks stay null and the phases are handled by StepPhase.
const MgRunGame gCountGame = {
    .tag = kTag,
    .screenKind = MG_RUN_SCREEN_DOUBLE,
    .assetFlags = 0x12F,
    .textFlags = kOwnFonts,
    .clearColour = 1,
    .layout = MG07_LAYOUT,
    .game = MG07_GAME,
    .stickAsDpad = 1,
    .demoLength = 20,
    .markerGroup = &MgSharedGroup,
    .loadAssets = &CountGame_LoadAssets,
    .setUp = &CountGame_Setup,
    .teardown = nullptr,
    .camera = nullptr,
    .placePlayers = &CountGame_PlacePlayers,
    .onCount = nullptr,
    .countStep = nullptr,
    .playStep = nullptr,
    .winners = nullptr,
    .resultStep = nullptr,
    .reset = nullptr,
    .drawScene = nullptr,
};

extern "C" {

uint32_t Minigame07_Main(uint32_t /*argument*/, void* session) {
    CountWork& g = gCount;
    // Clears the run, the variables, the models and the panels in one go. It has to come before
    // MgRun_SetUp, which fills the same record.
    std::memset(static_cast<void*>(&g), 0, sizeof g);
    MgRun_SetUp(&g.run, &gCountGame, static_cast<MgSession*>(session));
    if (g.run.state == MG_RUN_LEAVE) {
        // Without a screen the set-up has left already.
        MgRun_Teardown(&g.run);
        return static_cast<uint32_t>(g.run.outcome);
    }
    if (InDemo()) {
        // The set-up started play behind the fade-in: the camera swing with its countdown, the
        // opening screen's figures gone as the to-game step takes them.
        for (SceneObject& opening : g.openingFigures) {
            Obj_DetachModel(&opening);
        }
        Phase() = COUNT_PHASE_SWING;
        Sound_StopMusic(40);
    }
    while (Phase() != COUNT_PHASE_EXIT) {
        Pad_Update();
        CountGame_Update();
        CountGame_Draw();
    }
    MgRun_Teardown(&g.run);
    return static_cast<uint32_t>(g.run.outcome);
}

uint32_t CountGame_LoadAssets(MgRun* /*run*/) {
    CountWork& g = gCount;
    Scene_InitRoots();
    MgObj_InitSharedGroup();
    Model_InitSystem();
    for (const std::int32_t bank : kBanks) {
        ModelBank_Load(bank);
    }
    std::uint32_t fonts = 0;
    for (std::int32_t i = 0; i < MG07_LAYOUTS; ++i) {
        const void* layout = UiLayout_Get(kLayouts[i]);
        std::uint32_t mask = 0;
        if (layout != nullptr) {
            UiLayout_Prepare(layout, &mask);
        }
        // Collects the fonts of all the layouts, so that the caller gets one mask. A layout that
        // is not found adds nothing to it.
        fonts |= mask;
        g.panels[i] = MgUi_BuildTree(layout);
    }
    return fonts;
}

void CountGame_Setup(MgRun* run) {
    CountWork& g = gCount;
    MgSession* s = run->session;
    gCountData.tvRate[0] = Video_GetFramesPerSecond() == 60 ? 1 : 0;
    MgPulse_Init();
    if (Arena* arena = Arena_Create(static_cast<std::uint32_t>(Heap_GetFreeBytes()), 0)) {
        g.paradeModel = Geo_Build(arena, gCountData.paradeList);
        constexpr std::int32_t kCounterBanks[MG07_PLAYERS] = {MG07_BANK_COUNTER_0, MG07_BANK_COUNTER_1,
                                                              MG07_BANK_COUNTER_2, MG07_BANK_COUNTER_3};
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            g.counterModels[p] = Model_Create(arena, kCounterBanks[p]);
        }
        // The arena was made with all the free heap. Giving the rest back here is what leaves room
        // for the arenas of BuildCreatureModel just below.
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        BuildCreatureModel(s, p);
    }
    SceneGroup_Create(nullptr, &g.paradeGroup);
    MgObj_InitPoolFrom(&g.paradeGroup, &g.parade, g.paradeSlots, COUNT_PARADE_OBJECTS);
    MgObj_InitPool(&g.digits, g.digitSlots, COUNT_DIGITS);
    MgObj_InitPool(&g.board, &g.boardSlot, 1);
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        SceneObject* opening = &g.openingFigures[p];
        Obj_InitInGroup(opening, &MgSharedGroup);
        float slot[3];
        MgHud_SlotToWorld(slot, p);
        // Only x and z come from the player's HUD slot; the height is fixed at 50.
        opening->position = Vec3f{slot[0], 50.0f, slot[2]};
        opening->scale = Vec3f{1.0f / 15.0f, 1.0f / 15.0f, 1.0f / 15.0f};

        SceneObject* figure = &g.figures[p];
        Obj_InitInScene(figure);
        figure->scale = Vec3f{0.075f, 0.075f, 0.075f};

        SceneObject* counter = &g.counters[p];
        Obj_InitInScene(counter);
        AttachModel(counter, g.counterModels[p]);
        counter->position = Vec3f{kCounterX[p], kCounterHeight, 0.0f};
        counter->scale = Vec3f{0.1f, 0.1f, 0.1f};
        Obj_SetTexAnimation(counter, 0);
    }
    CountGame_SetupScene(run);
    // Needs the pools and the counters made above, as it frees the parade objects and sets each
    // counter's height and clicker.
    CountGame_Reset();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        GiveOpeningFigure(p);
    }
}

void CountGame_Reset(void) {
    CountWork& g = gCount;
    const MgSession* s = g.run.session;
    CountVars& v = V();
    // Copies the whole set of start values, which puts the clock, the round, the totals and the
    // music flags back together. The lines that set v.level and v.allHuman must stay below it.
    v = gCountData.vars;
    MgPulse_StopAll();
    MgObj_FreeAll(&g.parade);
    g.round = CountRound{};
    std::memset(g.positions, 0, sizeof g.positions);
    // The view rests where the camera swing ends. CountGame_SwingStep starts from set 0 and comes
    // back to this one.
    gCountData.camera = gCountData.cameraSets[1];
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        SceneObject* counter = &g.counters[p];
        counter->position.y = kCounterHeight;
        counter->rotation.y = 0;
        CountGame_ShowClicker(p, 0);
        g.winner[p] = 0;
    }
    g.exact = 0;
    g.scored = 0;
    // A session level above 3 is ignored and the one from the start values stays.
    if (s->level <= 3) {
        v.level = s->level;
    }
    // The four low bits stand for the four players, so 15 means no computer player. Such a game
    // begins at level 1 whatever the session says, and CountGame_Adapt may raise it.
    v.allHuman = (s->humans & 15) == 15 ? 1 : 0;
    if (v.allHuman != 0) {
        v.level = 1;
    }
    MgEndMenu_ResetFade();
}

void CountGame_PlacePlayers(MgRun* /*run*/) {
    CountWork& g = gCount;
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        SceneObject* figure = &g.figures[p];
        AttachModel(figure, g.creatureModels[p]);
        // A random start frame from 0 to 19 keeps the four figures from moving in unison.
        PlayFrom(figure, 0, Rand(20));
        Obj_SetTexAnimation(figure, 0);
    }
    Screen_StartFadeIn(20);
    MgCount_SetStepFrames(25);
}

void CountGame_Update(void) {
    CountWork& g = gCount;
    CountVars& v = V();
    MgObj_UpdateAll(&g.digits);
    // The countdown stands still under an open pause menu, as the play steps do.
    if (MgPause_IsOpen() == 0) {
        MgCount_Update();
    }
    if (Phase() == COUNT_PHASE_SWING && v.round == 0 && v.openingMusic != 0) {
        // Counted paused or not, so a long pause brings the question music before the question.
        v.secondMusic += 1;
        // Counting starts after swing step 25, so a swing without a pause counts 110 turns (steps
        // 26 to 135) and never gets here. Fifteen or more paused turns do reach 125, and
        // questionMusic then keeps CountGame_QuestionStep from starting the same track again.
        if (v.secondMusic == 125) {
            Sound_PlayMusic(30);
            v.questionMusic = 1;
        }
    }
    switch (Phase()) {
    case COUNT_PHASE_COUNTDOWN:
    case COUNT_PHASE_SWING:
    case COUNT_PHASE_PARADE:
    case COUNT_PHASE_REVEAL:
    case COUNT_PHASE_FINAL:
        for (SceneObject& figure : g.figures) {
            // Each figure has a chance of 1 in 300 each turn of having its texture animation set
            // to frame 0. This also goes on while the game is paused and draws four numbers a turn
            // from the sequence that Rand shares with the rest of the game.
            if (Rand(kBlinkChance) == 0) {
                Obj_SetTexAnimFrame(&figure, 0);
            }
        }
        break;
    default:
        break;
    }
    StepPhase();
    MgMarker_Update(&g.run.markers);
    // The demo ends at once, without the fade-out of CountGame_Exit. It comes after StepPhase, so
    // its outcome and phase win over what the step chose this turn.
    if (InDemo() && MgDemo_Update(&g.run.demo) == 1) {
        g.run.outcome = MG_OUTCOME_DEMO_ENDED;
        Phase() = COUNT_PHASE_EXIT;
    }
}

void CountGame_IntroStep(void) {
    CountWork& g = gCount;
    g.endMenuVisible = 0;
    if (MgMenuStep_Opening(&g.run.intro, &Leave) == 0) {
        return;
    }
    for (SceneObject& opening : g.openingFigures) {
        PlayFrom(&opening, 2, 11);
    }
    Phase() = COUNT_PHASE_TO_GAME;
    g.introVisible = 0;
}

void CountGame_ToPlayStep(void) {
    CountWork& g = gCount;
    for (SceneObject& opening : g.openingFigures) {
        HoldAtFrameTen(&opening);
    }
    // The opening figures are dropped and the play figures placed only behind full cover;
    // CountGame_PlacePlayers then starts the fade-in itself.
    if (Screen_GetFadeState() != SCREEN_FADE_COVERED) {
        return;
    }
    for (SceneObject& opening : g.openingFigures) {
        Obj_DetachModel(&opening);
    }
    CountGame_PlacePlayers(&g.run);
    Phase() = COUNT_PHASE_SWING;
    MgCount_Start();
}

void CountGame_SwingStep(void) {
    CountVars& v = V();
    // The step is the clock's value before it is raised, so a phase starts at step 0, and a step
    // that writes v.clock names the very step that runs next.
    const std::int32_t step = v.clock++;
    LerpCamera(gCountData.cameraSets[0], gCountData.cameraSets[1], std::min(step, 135), 135);
    if (step == 25) {
        Sound_PlayMusic(29);
        v.openingMusic = 1;
    }
    if (step >= 135) {
        v.clock = 0;
        Phase() = COUNT_PHASE_QUESTION;
    }
}

void CountGame_QuestionStep(void) {
    CountVars& v = V();
    const std::int32_t step = v.clock++;
    if (step == 0) {
        // The music starts with the first question only and plays on through the later rounds,
        // unless the long-pause count in CountGame_Update has started it already.
        if (v.round == 0 && v.questionMusic == 0) {
            Sound_PlayMusic(30);
        }
        Sound_PlayEffect(v.round == MG07_ROUNDS - 1 ? 16139 : 16135);
        // The round must be set up first, because the portraits follow from its rule and kinds.
        CountRound_Setup();
        CountQuestion_SetPortraits();
    } else if (step == 36) {
        // Falls on the step after the banner has reached its resting place; see
        // CountQuestion_BannerX.
        Sound_PlayEffect(16131);
    } else if (step >= 84) {
        v.clock = 0;
        Phase() = COUNT_PHASE_PARADE;
    }
}

void CountGame_RevealStep(void) {
    CountWork& g = gCount;
    CountVars& v = V();
    MgObj_UpdateAll(&g.board);
    const std::int32_t step = v.clock++;
    if (v.round == MG07_ROUNDS - 1) {
        // Round 5 is not revealed here. After a short wait the final sequence shows its answer and
        // counts its points, once the columns have risen for the first four rounds.
        if (step >= 29) {
            v.clock = 0;
            Phase() = COUNT_PHASE_FINAL;
        }
        return;
    }
    // The counters show the presses, then the totals being counted in.
    v.digitMode = step < 90 ? 1 : 0;
    if (step < 30 || step >= 90) {
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            CountGame_ShowClicker(p, 0);
        }
    }
    if (step >= 30 && step <= 58) {
        Sound_PlayEffect(12288);
    }
    if (step == 60) {
        Sound_PlayEffect(16129);
    }
    if (step == 90) {
        StartRoundPoints();
        for (std::int32_t& delay : g.reactDelay) {
            // Each figure reacts 0 to 5 steps late. The delays must be drawn before the loop
            // below, which may already use a delay of 0 on this same step.
            delay = Rand(6);
        }
    }
    const std::int32_t answer = CountRound_Answer();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        SceneObject* figure = &g.figures[p];
        if (step >= 90 && step == 90 + g.reactDelay[p]) {
            // A player who is exact gets animation 2, one who is off by 3 or more gets animation
            // 3, and a miss by 1 or 2 changes nothing.
            const std::int32_t off = std::abs(v.presses[p] - answer);
            if (off == 0) {
                PlayFrom(figure, 2, 11);
            } else if (off >= 3) {
                PlayFrom(figure, 3, 0);
                if (g.speciesA[p] == 0) {
                    Obj_SetTexAnimation(figure, 2);
                }
            }
        } else if (MgObj_IsAnimDone(figure)) {
            Obj_SetAnimation(figure, 0);
            Obj_SetTexAnimation(figure, 0);
        }
    }
    if (step >= 90 && g.scored != 0) {
        Sound_PlayEffect(g.exact != 0 ? 7432 : 7689);
    }
    // The even steps from 90 to 128 give room for 20 points. Unlike StepColumns this does not move
    // the columns, which rise only in the final sequence.
    if (step >= 90 && step < 130 && (step & 1) == 0) {
        bool remain = false;
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            if (v.toCount[p] > 0) {
                v.toCount[p] -= 1;
                v.total[p] += 1;
                CountGame_ShowClicker(p, 1);
                remain = remain || v.toCount[p] > 0;
            }
        }
        if (remain) {
            Sound_PlayEffect(16134);
        } else if (step > 95) {
            // Skips the idle rest of the counting once no points are left. With 5 points the last
            // goes in on step 98 and step 129 follows. Before step 96 the jump would pass over
            // reactions still due, the latest of which falls on step 95.
            v.clock = 129;
        }
    }
    if (step >= 190) {
        v.paradeClock = 0;
        std::fill(std::begin(v.presses), std::end(v.presses), 0);
        CountRound& r = g.round;
        std::int32_t families[COUNT_FAMILIES];
        // The round record is wiped for the next question, but the families are carried over, so
        // they last for the whole game.
        std::memcpy(families, r.families, sizeof families);
        r = CountRound{};
        std::memcpy(r.families, families, sizeof families);
        v.clock = 0;
        v.round += 1;
        // Passes the round just finished, after its last point has gone into the totals that
        // CountGame_Adapt compares.
        CountGame_Adapt(v.round - 1);
        Phase() = COUNT_PHASE_QUESTION;
    }
}

void CountGame_FinalStep(void) {
    CountWork& g = gCount;
    CountVars& v = V();
    // The results and after-game menu phases call this too, on the same clock, so the steps after
    // 290 run behind those panels.
    const std::int32_t step = v.clock++;
    if (InDemo()) {
        MgDemo_Exit(&g.run.demo);
    }
    // The totals as the columns rise, the presses as round 5's answer shows, then the totals again.
    if (step >= 120 && step < 210) {
        v.digitMode = 1;
    } else if (step < 290) {
        v.digitMode = 0;
    }
    if (step < 120) {
        LerpCamera(gCountData.cameraSets[2], gCountData.cameraSets[3], step, 120);
        if (step == 0) {
            Sound_PlayMusic(31);
            // Up to now the columns have not moved. The totals of four rounds are copied, then
            // taken out of toCount on the 60 even steps from 0 to 118 while the columns grow;
            // v.total itself is untouched.
            std::copy(std::begin(v.total), std::end(v.total), std::begin(v.toCount));
        }
        StepColumns(step, false);
    } else if (step == 180) {
        Sound_PlayMusic(32);
    } else if (step == 210) {
        StartRoundPoints();
    } else if (step > 210 && step < 290) {
        if (g.scored != 0) {
            Sound_PlayEffect(7175);
        }
        const bool remain = StepColumns(step, true);
        if ((step & 1) == 0) {
            if (remain) {
                Sound_PlayEffect(12554);
            } else {
                // Once all the points are in, the clock jumps so that step 289 runs next and step
                // 290 names the winners.
                v.clock = 289;
            }
        }
    } else if (step == 290) {
        // The 39 even steps from 211 count at most 39 points in, and round 5 gives up to 40: what
        // is left goes in now, so that the winners are named by the whole totals.
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            v.total[p] += v.toCount[p];
            g.counters[p].position.y += kColumnStep * static_cast<float>(v.toCount[p]);
            v.toCount[p] = 0;
        }
        CountGame_ShowWinners();
        Phase() = COUNT_PHASE_RESULTS;
    } else if (step > 290 && step < 340) {
        if (g.scored != 0) {
            Sound_PlayEffect(7175);
        }
    } else if (step == 340) {
        for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
            if (g.winner[p] != 0) {
                // From here toCount is no longer points but the distance a column still has to
                // move: up to 100 for a winner, down to nothing for a loser.
                v.toCount[p] = 100 - v.total[p];
            } else {
                v.loser[p] = 1;
                v.toCount[p] = v.total[p];
            }
        }
    } else if (step > 340) {
        StepFinalColumns(step);
        // Comes after the columns have moved, so a pulse started on this step uses their final
        // height.
        ShowHighlights();
    }
}

// Only starts the way out: StepFadeOut moves to run.next when the screen is covered, and
// Minigame07_Main returns the outcome stored here.
void CountGame_Exit(int32_t outcome) {
    CountWork& g = gCount;
    g.run.outcome = outcome;
    Phase() = COUNT_PHASE_FADE_OUT;
    g.run.next = COUNT_PHASE_EXIT;
    Screen_SetFillColor(kFillWhite);
    Screen_StartFadeOut(10);
}

void CountGame_ShowWinners(void) {
    CountWork& g = gCount;
    const CountVars& v = V();
    // Everyone level with the best total wins, so ties give several winners, and four totals of 0
    // make all four win.
    const std::int32_t best = *std::max_element(std::begin(v.total), std::end(v.total));
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        g.winner[p] = v.total[p] == best ? 1 : 0;
    }
    MgResult_ShowWinners(&g.run.panel, g.run.session, MG07_GAME, g.winner[0], g.winner[1], g.winner[2], g.winner[3]);
}

void CountGame_RunLoop(void) {
    Screen_StartFadeIn(10);
    while (Phase() != COUNT_PHASE_EXIT) {
        Pad_Update();
        CountGame_Update();
        CountGame_Draw();
    }
}

// Makes the next rounds harder after good play. The tables are read by the finished round, 0 to 3,
// and a value outside that range changes nothing.
void CountGame_Adapt(int32_t finished) {
    CountVars& v = V();
    static constexpr std::int32_t kBest[4] = {10, 20, 40, 60};
    static constexpr std::int32_t kRaiseBase[4] = {3, 3, 2, 1};
    static constexpr bool kRaiseLevel[4] = {true, false, true, false};
    if (finished < 0 || finished > 3) {
        return;
    }
    // Counts the players whose total is exactly kBest. Totals of 20, 20, 20 and 18 after the
    // second round give 3, which is enough there to add 2 to paradeBase.
    const auto best = static_cast<std::int32_t>(std::count(std::begin(v.total), std::end(v.total), kBest[finished]));
    if (best >= kRaiseBase[finished]) {
        v.paradeBase += 2;
    }
    // Only rounds 0 and 2 can raise the level, and only in an all-human game, which starts at 1.
    // The level therefore ends at 3 at the highest.
    if (kRaiseLevel[finished] && best == MG07_PLAYERS && v.allHuman != 0) {
        v.level += 1;
    }
}

int32_t CountGame_IsComputer(int32_t player) {
    const MgSession* s = gCount.run.session;
    // In the demo every player is a computer. Otherwise the player's bit in humans decides: with
    // humans at binary 0101, players 1 and 3 are computers.
    return InDemo() || (s->humans >> player & 1) == 0 ? 1 : 0;
}

void CountGame_ShowClicker(int32_t player, int32_t pressed) {
    SceneObject* counter = &gCount.counters[player];
    const CountClickerFrames& frames = gCountData.clickers[player];
    // Each player's counter has its own pair of frames, so the frame is looked up by player, set,
    // and then locked.
    Obj_SetTexAnimFrame(counter, pressed != 0 ? frames.pressed : frames.idle);
    Obj_LockTexAnim(counter);
}

} // extern "C"
