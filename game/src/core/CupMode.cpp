// The cups (state 8): the cup choice and team entry with their screen, the rounds, the result's
// ways on and the ending; an interrupted cup resumes at its line-up.

#include "ModeFlow.h"

#include "game/audio/Sound.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameFlow.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Screens.h"
#include "game/fragments/sequence/SeqCeremony.h"

#include <cstdint>
#include <cstdio>

uint16_t gCupNumbers[4];
uint16_t gCupRooms[4];

namespace {

enum CupStep : std::int32_t {
    kLeave = 0,
    kChoice = 1,
    kEntry = 3,
    kLineUp = 4,
    kOrder = 5,
    kBattle = 6,
    kResult = 8,
    kEnding = 9,
};

constexpr std::uint32_t kSelectBufferBytes = 100352;
constexpr std::int32_t kFirstCupCursor = 2;
// The unlock of every round's way on.
constexpr std::int32_t kAnyResultGoesOn = 0x102;

// The kind and table index of the record's mode and room.
void TakeKindAndTable() {
    const std::uint16_t mode = MatchSession_GetMode();
    const std::int32_t room = MatchSession_GetRoom();
    const std::int32_t flag0 = MatchSession_GetFlag0();
    MatchSession_SetKind(BattleMode_GetKind(mode, room, flag0));
    MatchSession_SetTable(mode, room, flag0);
}

// The cup choice's result: the cup in its low nibble, the division's choice in its high half.
std::int32_t ChooseCup(std::uint16_t& cursor, std::int32_t cameBack) {
    MatchSession_ClearFlags(MATCH_FLAG_CONTINUE);
    MatchSession_ClearEntry();
    Sound_SetScene(7, 0, 0);
    Sound_ChangeMusic(51);
    CupSelectArgs* args = MatchSession_BuildCupSelectArgs(cameBack);
    Game::MapOverlays({"fragment18", "fragment11"});
    const auto h = static_cast<std::uint32_t>(Game::RunOverlay("fragment19", cursor, args));
    cursor = static_cast<std::uint16_t>(h);
    MatchSession_FreeCupSelectArgs(args);
    if (h == 0) {
        return kLeave;
    }
    const std::int32_t mode = BattleMode_CupToMode(static_cast<std::int32_t>(h & 0xF));
    MatchSession_SetMode(static_cast<std::uint16_t>(mode));
    MatchSession_SetRoom(static_cast<std::uint16_t>(GameFlow_GetCupRoom(static_cast<std::int32_t>(h >> 16))));
    TakeKindAndTable();
    MatchSession_SetRow(0);
    MatchSession_SetField24(0);
    // The cup whose teams are given has no entry.
    return mode == 2 ? kLineUp : kEntry;
}

// Where a round that could not be built goes: back to the team entry, or to the choice of the cup
// whose teams are given.
std::int32_t NotPlayed() {
    return MatchSession_GetMode() == 2 ? kChoice : kEntry;
}

std::int32_t RunEnding() {
    Sound_ResetScene();
    Sound_SetScene(10, 0, 0);
    if (CreditsRecord* credits = MatchSession_BuildCreditsRecord()) {
        GameFlow_RunCupCeremony(credits);
        MatchSession_FreeCreditsRecord(credits);
    }
    MatchSession_SetRow(0);
    return kChoice;
}

std::int32_t RunResult(Game::ModeScope& mode) {
    const std::int32_t r = Game::RunResultStep();
    if (const MatchSession* s = MatchSession_Get(); s != nullptr && s->round != nullptr) {
        MatchSession_SetField24(s->round->continuesLeft);
    }
    if (BattleMode_IsVariantEnabled(kAnyResultGoesOn) != 0) {
        return kLineUp;
    }
    MatchSession_ClearFlags(MATCH_FLAG_ROUND);
    switch (r) {
    case 1:
    case 6:
        MatchSession_SetFlags(MATCH_FLAG_ROUND);
        return kLineUp;
    case 2:
        if (MatchSession_IsLastRow() != 0) {
            return kEnding;
        }
        MatchSession_SetRow(MatchSession_GetRow() + 1);
        return kLineUp;
    case 3:
    case 4:
        MatchSession_SetRow(0);
        MatchSession_SetField24(0);
        if (MatchSession_TestFlags(MATCH_FLAG_CONTINUE) != 0) {
            MatchSession_ClearFlags(MATCH_FLAG_CONTINUE);
            MatchSession_ClearEntry();
        }
        return kEntry;
    case 7:
        mode.Leave(GAME_STATE_TITLE);
        return kLeave;
    default:
        mode.Leave();
        return kLeave;
    }
}

} // namespace

extern "C" {

int32_t GameFlow_FindCupOfMode(int32_t mode) {
    for (const std::uint16_t cup : gCupNumbers) {
        if (BattleMode_CupToMode(cup) == mode) {
            return cup;
        }
    }
    return 0;
}

int32_t GameFlow_GetCupRoom(int32_t cup) {
    return cup >= 1 && cup <= 4 ? gCupRooms[cup - 1] : 0;
}

void GameFlow_RunCupCeremony(CreditsRecord* credits) {
    // The cup is won whether or not its ceremony could be loaded.
    if (Fragment_RunNamed("fragment67", 1, credits) == FRAGMENT_ABSENT) {
        SeqCeremony_SaveWithoutScene(credits);
    }
}

int32_t GameFlow_RunCupSelect(int32_t step, uint16_t* cursor) {
    // The choice and entry screens draw inside this screen.
    GameScreen* screen = Screen_OpenWithBuffers(kSelectBufferBytes, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be chosen: the cup is left as when the choice is backed out of.
        std::fputs("[cup] no room for its screen: back to the hub\n", stderr);
        return kLeave;
    }
    Screen_Activate(screen);
    std::int32_t cameBack = 0;
    while (step == kChoice || step == kEntry) {
        Game::LoopTurn turn;
        Game::HeapMark mark(GAME_TAG('c', 's', 'l', 'p'));
        if (step == kEntry) {
            if (Game::RunEntryStep() == 1) {
                step = kLineUp;
            } else {
                step = kChoice;
                cameBack = 1;
            }
        } else {
            step = ChooseCup(*cursor, cameBack);
        }
    }
    Screen_Close();
    Gfx_FreeDynamicBuffers();
    return step;
}

void GameFlow_RunCup(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_HUB, 1);
    ContinueHeader header{};
    MonRecord members[MATCH_TEAM_SIZE]{};
    if (Game::CreateMatch(1, &header, members) == nullptr) {
        return;
    }
    MatchSession_SetFlagWord(0);
    Game::SetDefaultPlayers();
    std::uint16_t cursor = kFirstCupCursor;
    std::int32_t step = kChoice;
    if (MatchSession_TestFlags(MATCH_FLAG_CONTINUE) != 0) {
        MatchSession_LoadContinue(&header, members);
        TakeKindAndTable();
        cursor = static_cast<std::uint16_t>(GameFlow_FindCupOfMode(MatchSession_GetMode()));
        step = kLineUp;
    }
    while (!mode.Leaving()) {
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kChoice:
        case kEntry:
            step = GameFlow_RunCupSelect(step, &cursor);
            break;
        case kLineUp:
            step = Game::RunLineUpStep({.computerTeams = true}) ? kOrder : NotPlayed();
            break;
        case kOrder:
            // No cup lets its players quit the order screen: one without room for its screen hands
            // over no order, and no battle is fought without it.
            step = Game::RunOrderStep() == 1 ? kBattle : NotPlayed();
            break;
        case kBattle:
            Game::RunBattleStep(Game::SceneVariant(), MatchSession_GetRow() + 1);
            step = kResult;
            break;
        case kResult:
            step = RunResult(mode);
            break;
        case kEnding:
            step = RunEnding();
            break;
        default:
            mode.Leave();
            break;
        }
    }
}

} // extern "C"
