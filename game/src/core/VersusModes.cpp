// The two battle modes of fixed rules: versus battles (state 14) and the final challenge (state 15)
// with its opening, credits, ending and epilogue.

#include "ModeFlow.h"

#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/ModeHandlers.h"
#include "game/audio/Sound.h"

#include <cstdint>

namespace {

// Versus battles go round from kLineUp to kResult; the final challenge uses all the steps.
enum Step : std::int32_t {
    kOpening,
    kEntry,
    kLineUp,
    kOrder,
    kBattle,
    kResult,
    kCredits,
};

constexpr std::uint16_t kVersusMode = 0x500;
constexpr std::int32_t kVersusKind = 12;
constexpr std::int32_t kVersusSceneSecond = 40;
constexpr std::uint16_t kFinalMode = 0x600;
constexpr std::int32_t kFinalKind = 11;
constexpr std::int32_t kFinalCategory = 29;

// The table is set last, with the room and flag read back from the session, so the match must have
// been created before this call.
void SetModeAndKind(std::uint16_t mode, std::int32_t kind) {
    MatchSession_SetMode(mode);
    MatchSession_SetKind(kind);
    MatchSession_SetTable(mode, MatchSession_GetRoom(), MatchSession_GetFlag0());
}

// The round flag is cleared first, so it is set for the next line-up only after result 6. Result 1
// plays on without it, and any other ends the mode.
std::int32_t VersusResult(Game::ModeScope& mode) {
    const std::int32_t r = Game::RunResultStep();
    MatchSession_ClearFlags(MATCH_FLAG_ROUND);
    if (r == 6) {
        MatchSession_SetFlags(MATCH_FLAG_ROUND);
    } else if (r != 1) {
        mode.Leave();
    }
    return kLineUp;
}

std::int32_t FinalResult(Game::ModeScope& mode) {
    switch (Game::RunResultStep()) {
    case 2:
        return kCredits;
    case 3:
    case 4:
        return kEntry;
    default:
        // The step returned after leaving is never run, because the loop checks Leaving() before
        // its next turn.
        mode.Leave();
        return kEntry;
    }
}

} // namespace

extern "C" {

void GameFlow_RunVersus(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_MAIN_MENU);
    if (Game::CreateMatch(1) == nullptr) {
        return;
    }
    SetModeAndKind(kVersusMode, kVersusKind);
    Game::SetDefaultPlayers(GameFlow_GetEntryFlag() != 0 ? 1 : -1);
    MatchSession_SetFlagWord(0);
    std::int32_t step = kLineUp;
    while (!mode.Leaving()) {
        // Both objects live for one turn of the loop and are destroyed at its end in reverse
        // order, the heap mark first. What must outlast a step therefore cannot rest on this mark.
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kLineUp:
            // A line-up never built ends the mode as a backed-out order screen does.
            if (Game::RunLineUpStep({.store = Game::StoreTeams::Always})) {
                step = kOrder;
            } else {
                mode.Leave();
            }
            break;
        case kOrder:
            // Only 1 goes on to battle; any other answer ends the mode, as there is no entry step
            // to go back to here.
            if (Game::RunOrderStep() == 1) {
                step = kBattle;
            } else {
                mode.Leave();
            }
            break;
        case kBattle:
            Game::RunBattleStep(0, kVersusSceneSecond);
            step = kResult;
            break;
        // The loop starts at kLineUp and no step here leads to kOpening, kEntry or kCredits, so
        // default only stands in for the result.
        case kResult:
        default:
            step = VersusResult(mode);
            break;
        }
    }
}

void GameFlow_RunFinalChallenge(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_HUB);
    if (Game::CreateMatch(1) == nullptr) {
        return;
    }
    SetModeAndKind(kFinalMode, kFinalKind);
    Game::SetDefaultPlayers();
    MatchSession_SetFlagWord(0);
    // Set once before the loop; the line-up step is told to keep the category, so it holds for
    // later rounds too.
    MatchSession_SetCategory(kFinalCategory);
    std::int32_t step = kOpening;
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kOpening:
            Sound_SetScene(7, 0, 0);
            Game::RunOverlay("fragment67", 3, nullptr);
            step = kEntry;
            break;
        case kEntry:
            // Backing out of the line-up or the order leads back to this step, and any answer here
            // but 1 leaves the mode.
            if (Game::RunEntryStep() == 1) {
                step = kLineUp;
            } else {
                mode.Leave();
            }
            break;
        case kLineUp:
            step = Game::RunLineUpStep({.store = Game::StoreTeams::Never, .keepCategory = true}) ? kOrder
                                                                                                 : kEntry;
            break;
        case kOrder:
            step = Game::RunOrderStep() == 1 ? kBattle : kEntry;
            break;
        case kBattle:
            // The row is passed counted from one, so row 0 gives 1, where versus battles pass a
            // fixed number.
            Game::RunBattleStep(Game::SceneVariant(), MatchSession_GetRow() + 1);
            step = kResult;
            break;
        case kResult:
            step = FinalResult(mode);
            break;
        case kCredits:
        default:
            // The epilogue follows only when the credits return nonzero. Either way the mode
            // leaves for the intro, not for the hub named at the top.
            if (GameFlow_RunCredits() != 0) {
                GameFlow_RunEpilogue();
            }
            mode.Leave(GAME_STATE_INTRO);
            break;
        }
    }
}

} // extern "C"
