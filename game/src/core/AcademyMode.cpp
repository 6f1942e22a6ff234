// The academy (state 6): the academy screen, its battles and the quiz.

#include "ModeFlow.h"

#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/audio/Sound.h"

#include <cstdint>
#include <cstring>

namespace {

// A battle runs kLineUp, kOrder, kBattle, kResult and then returns to kAcademy, while the quiz is
// a single step. A cancelled line-up or order drops straight back to kAcademy.
enum AcademyStep : std::int32_t {
    kAcademy,
    kLineUp,
    kOrder,
    kBattle,
    kResult,
    kQuiz,
};

constexpr std::uint16_t kAcademyMode = 0x400;
constexpr std::uint32_t kQuizBufferBytes = 36;
constexpr std::int32_t kAcademyKind = 12;
constexpr std::int32_t kAcademyCategory = 27;
// The record's roomIndex counts from 0, so index 2 becomes room 27. For mode 0x400
// BattleMode_GetTable has built-in tables for rooms 25 to 27 alone.
constexpr std::int32_t kFirstRoom = 25;
constexpr std::int32_t kAcademySceneVariant = 18;

// The academy screen's choice: 1 a battle, 2 the quiz, anything else leaves.
std::int32_t RunAcademyScreen(Game::ModeScope& mode, AcademyRecord* academy, std::int32_t& last) {
    Sound_SetScene(4, 0, 0);
    Sound_ChangeMusic(7);
    Game::MapOverlays({"fragment43"});
    // The previous choice goes in as the overlay's argument and the new one replaces it. The
    // caller keeps it outside its loop, so it outlives the battle or quiz in between.
    last = Game::RunOverlay("fragment44", last, academy);
    if (last == 2) {
        return kQuiz;
    }
    if (last != 1) {
        // Leaving ends the caller's loop, so the step returned here is never run.
        mode.Leave();
        return kAcademy;
    }
    const std::int32_t room = academy->roomIndex + kFirstRoom;
    MatchSession_SetKind(kAcademyKind);
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
    MatchSession_SetTable(kAcademyMode, room, MatchSession_GetFlag0());
    MatchSession_SetRow(academy->row);
    Game::SetDefaultPlayers();
    MatchSession_SetFlagWord(0);
    MatchSession_SetCategory(kAcademyCategory);
    return kLineUp;
}

} // namespace

extern "C" {

void GameFlow_RunAcademy(void) {
    // Each return below passes through this scope's destructor, which clears the match, pops the
    // heap tag and sets the game state. The early returns therefore need no cleanup of their own.
    Game::ModeScope mode(GAME_TAG('z', 't', 'p', 'c'), GAME_STATE_HUB);
    if (Game::CreateMatch(0) == nullptr) {
        return;
    }
    auto* quiz = static_cast<std::uint8_t*>(Heap_Alloc(kQuizBufferBytes, 0));
    if (quiz == nullptr) {
        return;
    }
    std::memset(quiz, 0, kQuizBufferBytes);
    AcademyRecord* academy = MatchSession_AttachAcademy(quiz);
    if (academy == nullptr) {
        return;
    }
    MatchSession_SetMode(kAcademyMode);
    // Just a starting value: a line-up that completes overwrites the row and the row count from
    // its round record.
    MatchSession_SetRowCount(1);
    std::int32_t last = 0;
    std::int32_t step = kAcademy;
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(GAME_TAG('z', 't', 'l', 'p'));
        switch (step) {
        case kAcademy:
            step = RunAcademyScreen(mode, academy, last);
            break;
        case kLineUp:
            // The category set by the academy screen is kept instead of being worked out again,
            // and the teams are stored in the entry record whatever the mode's variant is.
            if (Game::RunLineUpStep({.store = Game::StoreTeams::Always, .keepCategory = true})) {
                step = kOrder;
            } else {
                // Told to the academy screen as a cancelled order.
                academy->lastOrderResult = 1;
                step = kAcademy;
            }
            break;
        case kOrder:
            // The academy screen learns whether the order was cancelled.
            if (Game::RunOrderStep() == 1) {
                academy->lastOrderResult = 0;
                step = kBattle;
            } else {
                academy->lastOrderResult = 1;
                step = kAcademy;
            }
            break;
        case kBattle:
            Game::RunBattleStep(kAcademySceneVariant, 0);
            step = kResult;
            break;
        case kResult:
            Game::RunResultStep();
            step = kAcademy;
            break;
        case kQuiz:
        default:
            Game::MapOverlays({"fragment64", "fragment43"});
            // This is the block attached to the match above. It is allocated once, before the
            // loop, so its contents carry over from one quiz to the next.
            Game::RunOverlay("fragment45", 0, quiz);
            step = kAcademy;
            break;
        }
    }
}

} // extern "C"
