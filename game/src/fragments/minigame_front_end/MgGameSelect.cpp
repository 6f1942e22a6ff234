// The game select's flow: set-up under "MGGS", the run of one choice, the manual step of a human or
// the computer, the series' roulette, and the book-keeping of the games a series has played.

#include "game/fragments/minigame_front_end/MgGameSelect.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/graphics/Animation.h"

#include "port/runtime/CrossCheck.h"

#include "FrontEndPanels.h"
#include "GameSelectDetail.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Runs the choice of a game as a small state machine: arriving, choosing, then confirmed or going
// back. Init sets up images, models and pools under a heap tag, Start resets one choice and
// decides between the manual step and the roulette, and Update is called once a frame until it
// returns something other than busy. Both ways of choosing end in FinishChoice, and the session
// receives the game when the closing motion has come to rest. End releases the pools and the tag.
// Navigation entries are indexed by game, then by direction in the order of kDirections.
uint8_t gMgSelectNav[MG_GAME_COUNT][4];

namespace {

using namespace MgPanels;

constexpr std::int32_t kSelectTag = GAME_TAG('M', 'G', 'G', 'S');
constexpr std::int32_t kEffectGameCursor = 52996;
constexpr std::int32_t kEffectGameChosen = 52997;
constexpr std::uint8_t kSeries = 1;
// The computer player's clock: a step every 16 frames, A once it has rested 31 on its target.
constexpr std::int32_t kComputerStepFrames = 16;
constexpr std::int32_t kComputerChooseFrames = 31;
// Any game is reached in fewer steps over a navigation table that leads to every game; past that
// the table does not (missing data, or a grid in which the nearest number leads round in circles).
constexpr std::int32_t kComputerStepLimit = 12;
constexpr std::int32_t kRouletteStartFrames = 20;
constexpr std::int32_t kRouletteStopFrames = 31;
// This order must match the second index of gMgSelectNav, because the same number picks both the
// button and the neighbour.
constexpr std::uint16_t kDirections[4] = {kUp, kDown, kLeft, kRight};

// Set at the start of each Update, before the pools run, so that code called from them can find
// the select through Current.
MgGameSelect* sSelect;

// The program's model system and loader; a request is refused while no loader thread runs to answer
// it.
const MgPreviewLoading kProgramLoading = {
    Model_InitSystem,
    ModelLoader_Create,
    [](ModelLoader* loader, int32_t model, int32_t colour) {
        return ModelLoader_IsThreadRunning() != 0 ? ModelLoader_RequestModel(loader, model, colour) : 0;
    },
    ModelLoader_Wait,
    ModelLoader_GetModelRoot,
    Obj_LoadAnimation,
    [](ModelLoader* loader, int32_t species, int32_t colour, int32_t alternate) {
        return ModelLoader_IsThreadRunning() != 0 ? ModelLoader_Request(loader, species, colour, alternate) : 0;
    },
};
// Never null: UseLoading puts the program's own loading back when it is given null.
const MgPreviewLoading* sLoading = &kProgramLoading;

// The range is checked before the shift, so the computer's -1 is answered with false and never
// used as a shift count.
bool IsHuman(const MgGameSelect& select) {
    return select.player >= 0 && select.player < MG_PLAYERS && ((select.session->humans >> select.player) & 1) != 0;
}

// A neighbour from the data, or the game itself where the data names none.
std::int32_t Neighbour(std::int32_t game, std::int32_t direction) {
    const std::int32_t n = gMgSelectNav[game][direction];
    return n < MG_GAME_COUNT ? n : game;
}

// Sound 52996 panned by the hand's place on the screen.
void PlayGameCursor(const MgGameSelect& select) {
    std::int8_t source[2] = {0, 0};
    if (const MgObj* hand = MgGameSelectDetail::Hand(select)) {
        MgSelect_ProjectToScreen(&hand->node.position, source);
    }
    // The computer's -1 takes the first slot: the effect's slot must lie in 0..3.
    Sound_PlayEffectAt(kEffectGameCursor, std::clamp(select.player, 0, MG_PLAYERS - 1), source);
}

bool HandIdle(const MgGameSelect& select) {
    return MgGameSelect_IsCursorPast(&select, 0) != 0;
}

// A tie is taken with a chance of 49 in 100.
bool TakeTie() {
    return Random_Next() % 100 <= 48;
}

} // namespace

namespace MgGameSelectDetail {

MgGameSelect* Current() {
    return sSelect;
}

void SetCurrent(MgGameSelect* select) {
    sSelect = select;
}

const MgPreviewLoading& Loading() {
    return *sLoading;
}

// The previews lie in one flat table, game by game. Indices outside it give null.
const MgPreviewDescriptor* Descriptor(std::int32_t g, std::int32_t p) {
    if (g < 0 || g >= MG_GAME_COUNT || p < 0 || p >= MG_GAME_SELECT_PREVIEWS) {
        return nullptr;
    }
    return gMgGameSelectPreviews[g * MG_GAME_SELECT_PREVIEWS + p];
}

MgObj* Hand(const MgGameSelect& select) {
    return select.cursorParts != nullptr ? select.cursorParts[0].object : nullptr;
}

} // namespace MgGameSelectDetail

extern "C" {

// Keeps the pointer, not a copy, so the structure must outlive its use. Call it before Init, which
// already goes through it to start the model system.
void MgGameSelect_UseLoading(const MgPreviewLoading* loading) {
    sLoading = loading != nullptr ? loading : &kProgramLoading;
}

void MgGameSelect_Init(MgGameSelect* select, MgSession* session) {
    // Pushed before anything is loaded; End pops the same tag last, after the pools are freed.
    Heap_PushTag(kSelectTag);
    select->session = session;
    select->cursor = session->game;
    select->frames = 0;
    select->state = MG_SCREEN_ARRIVING;
    select->flags = static_cast<std::uint8_t>(select->flags & ~MG_GAME_SELECT_DECIDED);
    MgBox_LoadImages();
    sLoading->initSystem();
    MgGameSelect_LoadImages();
    MgGameSelect_InitBoard(select);
    MgGameSelect_InitPanels(select);
    MgGameSelect_InitPreviews(select);
    MgGameSelect_InitCursor(select);
    MgGameSelect_InitBoardImage(select);
    MgGameSelect_InitPools(select);
    MgGuide_SetSpeaker(-1);
    MgGuide_SetPanel(-1);
    MgGuide_SetFrame(-1);
}

void MgGameSelect_Start(MgGameSelect* select, int32_t player) {
    MgSession& s = *select->session;
    select->frames = 0;
    select->cursor = s.game;
    select->state = MG_SCREEN_ARRIVING;
    select->roulettePhase = 0;
    select->rouletteFrames = 0;
    select->rouletteSteps = 0;
    select->computerSteps = 0;
    // Gives 6 to 18 steps that the roulette must take before it may stop.
    select->rouletteMinimum = static_cast<std::int32_t>(Random_Next() % 13) + 6;
    select->player = player;
    // Picked for a human as well, though only ComputerInput reads it. The call may also clear a
    // full record of played games.
    select->target = MgGameSelect_PickUnplayed(&s);
    // The roulette runs only when the kind is not 0 and round[3] is 0.
    select->mode = s.kind == 0 || s.round[3] != 0 ? MG_GAME_SELECT_MANUAL : MG_GAME_SELECT_ROULETTE;
    MgGameSelect_Spawn(select);
}

int32_t MgGameSelect_Update(MgGameSelect* select) {
    sSelect = select;
    MgObj_UpdateAll(&select->panelPool);
    MgObj_UpdateAll(&select->previewPool);
    MgObj_UpdateAll(&select->cursorPool);
    std::int32_t result = MG_GAME_SELECT_BUSY;
    // Measured after the pools have advanced, so a motion that ends in this frame lets the state
    // move on in the same call.
    const bool idle = MgGameSelect_IsIdle(select) != 0;
    switch (select->state) {
    case MG_SCREEN_ARRIVING:
        if (idle) {
            select->state = MG_SCREEN_CHOOSING;
        }
        break;
    case MG_SCREEN_CHOOSING:
        if (select->mode == MG_GAME_SELECT_MANUAL) {
            MgGameSelect_StepManual(select);
        } else {
            MgGameSelect_StepRoulette(select);
        }
        break;
    case MG_SCREEN_CONFIRMED:
    case MG_SCREEN_GOING_BACK:
        if (idle) {
            // The session's game changes here and not while the cursor moves; going back stores
            // the cursor too.
            select->session->game = static_cast<std::uint8_t>(select->cursor);
            result = select->state == MG_SCREEN_CONFIRMED ? MG_GAME_SELECT_CHOSEN : MG_GAME_SELECT_BACK;
        }
        break;
    default: break;
    }
    // Counts in every state, so the computer's clock is already running while the board arrives.
    select->frames += 1;
    return result;
}

void MgGameSelect_End(MgGameSelect* select) {
    MgObj_FreeAll(&select->panelPool);
    MgObj_FreeAll(&select->previewPool);
    MgObj_FreeAll(&select->cursorPool);
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kSelectTag);
}

void MgGameSelect_StepManual(MgGameSelect* select) {
    MgSession& s = *select->session;
    const std::uint16_t buttons =
        IsHuman(*select) ? PadStatePtrs[select->player]->pressed : MgGameSelect_ComputerInput(select);
    if ((select->flags & MG_GAME_SELECT_DECIDED) != 0) {
        // The decision is held until the hand has landed on its game. Input is ignored meanwhile,
        // so the cursor can no longer change.
        if (HandIdle(*select)) {
            if (s.kind == kSeries) {
                MgGameSelect_MarkPlayed(&s, static_cast<std::uint16_t>(1u << select->cursor));
            }
            MgGameSelect_FinishChoice(select);
        }
        return;
    }
    if ((buttons & kA) != 0) {
        Sound_PlayEffect(kEffectGameChosen);
        select->flags |= MG_GAME_SELECT_DECIDED;
    } else if ((buttons & kB) != 0 && HandIdle(*select) && s.kind == 0) {
        // A in the same frame has chosen already.
        MgGameSelect_FlyOff(select);
        select->state = MG_SCREEN_GOING_BACK;
        Sound_PlayCue(kCueBack);
    }
    // A or B blocks movement in this frame, even a B that had no effect. Otherwise a new move is
    // accepted once the hand is halfway through its last one.
    if ((buttons & (kA | kB)) != 0 || MgGameSelect_IsCursorPast(select, 2) == 0) {
        return;
    }
    const std::int32_t from = select->cursor;
    for (std::int32_t d = 0; d < 4; ++d) {
        if ((buttons & kDirections[d]) != 0) {
            // Each direction starts from the same game, so two pressed together do not add up to a
            // diagonal: with up and right held, right is tested last and wins.
            select->cursor = Neighbour(from, d);
        }
    }
    if ((buttons & kDpad) != 0) {
        PlayGameCursor(*select);
    }
}

// Returns the buttons the computer would press, so that StepManual treats it like a pad. Each step
// goes to the neighbour whose number is closest to the target's, which need not be the shortest
// way over the board.
uint16_t MgGameSelect_ComputerInput(MgGameSelect* select) {
    if (select->cursor == select->target) {
        return select->frames >= kComputerChooseFrames ? kA : 0;
    }
    if (select->frames < kComputerStepFrames) {
        return 0;
    }
    select->frames = 0;
    if (select->computerSteps >= kComputerStepLimit) {
        std::fprintf(stderr,
                     "[minigame] the computer's walk did not reach game %d from game %d in %d steps: it takes "
                     "the game\n",
                     static_cast<int>(select->target), static_cast<int>(select->walkStart),
                     static_cast<int>(kComputerStepLimit));
        // The jump presses nothing yet: the clock was just reset, so A follows after the usual
        // rest on the target.
        select->cursor = select->target;
        PlayGameCursor(*select);
        return 0;
    }
    if (select->computerSteps == 0) {
        select->walkStart = select->cursor;
    }
    select->computerSteps += 1;
    const std::int32_t from = select->cursor;
    const auto distance = [select, from](std::int32_t d) { return std::abs(select->target - Neighbour(from, d)); };
    std::int32_t best = 0;
    for (std::int32_t d = 1; d < 4; ++d) {
        const std::int32_t a = distance(d);
        const std::int32_t b = distance(best);
        // With target 7 and neighbours 1, 5, 2 and 4 the distances are 6, 2, 5 and 3, so the
        // second direction wins. The random draw is made only on a tie.
        if (a < b || (a == b && TakeTie())) {
            best = d;
        }
    }
    return kDirections[best];
}

void MgGameSelect_StepRoulette(MgGameSelect* select) {
    MgSession& s = *select->session;
    if (select->roulettePhase == 0) {
        // After the opening pause the cursor advances by one game on each call and wraps from the
        // last to the first.
        if (select->rouletteFrames > kRouletteStartFrames) {
            PlayGameCursor(*select);
            select->cursor = (select->cursor + 1) % MG_GAME_COUNT;
            const std::int32_t before = select->rouletteSteps++;
            // Compares the count before this step: a minimum of 6 allows the first stop on the
            // seventh step. Games already played are passed over.
            if (before >= select->rouletteMinimum && ((s.played >> select->cursor) & 1) == 0) {
                const std::uint32_t d = Random_Next();
                const auto m = static_cast<std::uint32_t>(13 - MgGameSelect_CountPlayed(&s));
                // The chance grows as games are used up: with four played, m is 9 and the roulette
                // stops one time in nine.
                if (d % m == 0) {
                    MgGameSelect_MarkPlayed(&s, static_cast<std::uint16_t>(1u << select->cursor));
                    select->roulettePhase = 1;
                    // Restarts the counter for the closing pause, after which FinishChoice ends
                    // the run.
                    select->rouletteFrames = 0;
                }
            }
        }
    } else if (select->rouletteFrames >= kRouletteStopFrames) {
        MgGameSelect_FinishChoice(select);
        Sound_PlayEffect(kEffectGameChosen);
    }
    select->rouletteFrames += 1;
}

int32_t MgGameSelect_PickUnplayed(MgSession* session) {
    // A full record must be cleared first, or the search below would find no free game and never
    // end.
    if ((session->played & MG_ALL_GAMES_PLAYED) == MG_ALL_GAMES_PLAYED) {
        session->played = 0;
    }
    const std::uint32_t moves = Random_Next() % 145;
    std::int32_t g = 0;
    for (std::uint32_t i = 0; i < moves; ++i) {
        do {
            // Played games do not count as moves: with 0 and 2 played, three moves from 0 pass 1
            // and 3 and end on 4.
            g = (g + 1) % MG_GAME_COUNT;
        } while (((session->played >> g) & 1) != 0);
    }
    return g;
}

void MgGameSelect_MarkPlayed(MgSession* session, uint16_t bits) {
    session->played = static_cast<std::uint16_t>(session->played | bits);
    // When the last game is marked the whole record is emptied, that game's bit included, so a new
    // cycle starts at once.
    if ((session->played & MG_ALL_GAMES_PLAYED) == MG_ALL_GAMES_PLAYED) {
        session->played = 0;
    }
}

int32_t MgGameSelect_CountPlayed(const MgSession* session) {
    return std::popcount(static_cast<std::uint32_t>(session->played & MG_ALL_GAMES_PLAYED));
}

// Covers the board, the games and the previews but not the hand, which is asked about separately
// through IsCursorPast. Arrays that are null count as at rest.
int32_t MgGameSelect_IsIdle(const MgGameSelect* select) {
    if (Busy(select->board.tween)) {
        return 0;
    }
    for (std::int32_t g = 0; select->games != nullptr && g < MG_GAME_COUNT; ++g) {
        if (Busy(select->games[g].tween)) {
            return 0;
        }
    }
    for (std::int32_t p = 0; select->previews != nullptr && p < MG_GAME_SELECT_PREVIEWS; ++p) {
        if (Busy(select->previews[p].tween)) {
            return 0;
        }
    }
    return 1;
}

// Tells whether the hand has covered 1/n of its move: for n = 2 and a move of 10 frames this holds
// from counter 5 on. With n = 0 the move must be over. Without cursor parts the answer is yes, so
// the flow does not wait for a hand that is not there.
int32_t MgGameSelect_IsCursorPast(const MgGameSelect* select, int32_t n) {
    if (select->cursorParts == nullptr) {
        return 1;
    }
    const MgTween& t = select->cursorParts[0].tween;
    return !Busy(t) || (n > 0 && t.posCounter * n >= t.posFrames) ? 1 : 0;
}

ImageRecord* MgGameSelect_GamePicture(int32_t g) {
    return g >= 0 && g < MG_GAME_COUNT ? Image_Get(MG_GAME_SELECT_ICON_GROUP, gMgGameSelectIcons[g]) : nullptr;
}

void MgGameSelect_FinishChoice(MgGameSelect* select) {
    MgGameSelect_Confirm(select);
    Port_XcheckMarkC();
    // From here on Update no longer steps the choice; it waits for the tweens and then reports the
    // game as chosen.
    select->state = MG_SCREEN_CONFIRMED;
    MgSelect_StartDissolve(0, 100, -1);
}

} // extern "C"
