// The mini-game mode: its static record and quiz request, the resets, the loop that runs the front
// end, the games and the quiz, the book-keeping of a finished game, and the calls of the core
// library's session routines through their console addresses.

#include "game/core/MgSession.h"

#include "ModeFlow.h"

#include "game/graphics/ModelOverlay.h"
#include "game/audio/Sound.h"

#include "port/runtime/BootScene.h"
#include "port/runtime/CodeAddresses.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

MgSession gMgSession;
QuizRequest gQuizRequest;
uint32_t gMgLibraryAddresses[MG_LIB_ROUTINES];

namespace {

constexpr std::int32_t kModeTag = GAME_TAG('m', 'i', 'n', 'i');
constexpr std::int32_t kTurnTag = GAME_TAG('z', 'm', 'g', 'm');

constexpr std::uint8_t kDemoOrder[MG_GAME_COUNT] = {1, 0, 3, 4, 6, 2, 5, 8, 10, 7, 9, 11};
std::uint8_t sDemoIndex = 0;
// Set by a game that cannot run, before it returns; cleared before each game.
bool sGameUnrun = false;

// Each game's overlay, the libraries mapped before it and whether the humans are set up again.
struct GameEntry {
    const char* overlay;
    const char* libraries[2];
    bool refreshHumans;
};

constexpr GameEntry kGames[MG_GAME_COUNT] = {
    {"fragment49", {"fragment65", nullptr}, false},      {"fragment47", {"fragment48", nullptr}, false},
    {"fragment53", {nullptr, nullptr}, true},            {"fragment50", {"fragment65", "fragment48"}, true},
    {"fragment51", {"fragment65", "fragment48"}, false}, {"fragment54", {nullptr, nullptr}, true},
    {"fragment52", {"fragment65", "fragment48"}, false}, {"fragment59", {"fragment48", nullptr}, true},
    {"fragment55", {nullptr, nullptr}, true},            {"fragment60", {"fragment48", nullptr}, false},
    {"fragment56", {nullptr, nullptr}, false},           {"fragment61", {"fragment48", nullptr}, false},
};

constexpr std::uint8_t kDifficultyOfLevel[4] = {1, 2, 3, 3};
// A mini-game's outcome: the other exit (quit from its menus).
constexpr std::int32_t kOutcomeOtherExit = 1;
constexpr std::uint16_t kQuizFrontEnd = 4;
constexpr std::uint16_t kQuizFrontEndSeries = 6;
constexpr std::uint16_t kQuizTiebreak = 8;

// The library's routine, or null while the library is not linked.
template <typename Function>
Function Routine(MgLibraryRoutine routine) {
    const std::uint64_t host = Port_CodeAddressToHost(gMgLibraryAddresses[routine]);
    return host != 0 ? reinterpret_cast<Function>(static_cast<std::uintptr_t>(host)) : nullptr;
}

// The library's routines, by their console addresses.
void CallLoadRosters(MgSession* record, std::uint8_t players, std::int32_t read) {
    if (const auto f = Routine<void (*)(MgSession*, std::uint8_t, std::int32_t)>(MG_LIB_LOAD_ROSTERS)) {
        f(record, players, read);
    }
}

void CallAssignCreatures(MgSession* record, std::uint8_t humans) {
    if (const auto f = Routine<void (*)(MgSession*, std::uint8_t)>(MG_LIB_SET_HUMANS)) {
        f(record, humans);
    }
}

void CallTallySeriesWin(MgSession* record, std::int32_t game) {
    if (const auto f = Routine<void (*)(MgSession*, std::int32_t)>(MG_LIB_COUNT_CREATURE_USE)) {
        f(record, game);
    }
}

void CallOnRecord(MgLibraryRoutine routine, MgSession* record) {
    if (const auto f = Routine<void (*)(MgSession*)>(routine)) {
        f(record);
    }
}

MgSession* RecordOfGoal(std::int32_t* goal) {
    return reinterpret_cast<MgSession*>(reinterpret_cast<std::uint8_t*>(goal) - offsetof(MgSession, goal));
}

void ResetSeriesOf(MgSession& s) {
    MgSession_ResetSeries(&s.goal);
}

bool IsLeader(const MgSession& s, std::int32_t player) {
    return (s.entries[player].flags & MG_FLAG_LEADER) != 0;
}

std::int32_t CountLeaders(const MgSession& s) {
    std::int32_t n = 0;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        n += IsLeader(s, p) ? 1 : 0;
    }
    return n;
}

// Human player 0 alone, or every human when another player is human too.
std::uint8_t QuizPlayersOf(const MgSession& s) {
    return (s.humans & 0x0E) != 0 ? static_cast<std::uint8_t>(s.humans & 0x0F) : static_cast<std::uint8_t>(s.humans & 1);
}

void FillQuizRequest(const MgSession& s, QuizRequest& request) {
    std::uint32_t placing = s.placing[2];
    switch (s.seriesMode) {
    case 3:
    case 5:
        request.kind = kQuizFrontEndSeries;
        break;
    case 4:
        request.kind = kQuizFrontEnd;
        placing = s.placing[3];
        request.players = QuizPlayersOf(s);
        break;
    default:
        request.kind = kQuizFrontEndSeries;
        request.players = QuizPlayersOf(s);
        break;
    }
    if (placing <= 3) {
        request.difficulty = kDifficultyOfLevel[placing];
    }
}

void RunQuiz(MgSession& s) {
    FillQuizRequest(s, gQuizRequest);
    // A quiz that never runs (its overlay missing) leaves no quit of an earlier one behind.
    gQuizRequest.quit = 0;
    Game::MapOverlays({"fragment43"});
    Game::RunOverlay("fragment45", 0, &gQuizRequest);
    if (gQuizRequest.quit != 0) {
        s.seriesMode = 6;
    }
}

void RunGame(MgSession& s, std::int32_t number, std::int32_t& next) {
    const GameEntry& game = kGames[number];
    for (const char* library : game.libraries) {
        if (library != nullptr) {
            Game::MapOverlays({library});
        }
    }
    if (game.refreshHumans) {
        CallAssignCreatures(&s, s.humans);
    }
    sGameUnrun = false;
    std::uint32_t outcome = Fragment_RunNamed(game.overlay, 0, &s);
    const bool absent = outcome == FRAGMENT_ABSENT;
    // A game that cannot run, absent, without room for its screen or refusing its data, is booked
    // as the other exit: it ends a series, and a single game goes back to the front end's mode menu,
    // where a person is read, rather than to the game select, whose computer would choose the same
    // game again. Said, not done silently: a game that left at once said why itself.
    if (absent) {
        std::fprintf(stderr, "[minigame] mini-game %d (%s) is absent: it ends as the other exit\n",
                     static_cast<int>(number), game.overlay);
    }
    if (absent || sGameUnrun) {
        outcome = static_cast<std::uint32_t>(kOutcomeOtherExit);
    }
    sGameUnrun = false;
    MgSession_OnGameEnd(static_cast<std::int32_t>(outcome), &next);
}

// The front end's choice; without the front end the mode cannot go on and ends.
std::int32_t RunFrontEnd(MgSession& s) {
    Game::MapOverlays({"fragment48", "fragment65"});
    const std::uint32_t answer = Fragment_RunNamed("fragment63", 0, &s);
    if (answer == FRAGMENT_ABSENT) {
        std::fprintf(stderr, "[minigame] the mini-game front end (fragment63) is absent: the mode ends\n");
        return MG_NUMBER_END;
    }
    return static_cast<std::int32_t>(answer);
}

// A series game ended with outcome 2: without exactly one leader the quiz breaks the tie, and its
// winner alone leads.
void SettleLeader(MgSession& s) {
    const std::int32_t leaders = CountLeaders(s);
    if (leaders == 1) {
        return;
    }
    MgSession_BuildTiebreakRequest(&s, &gQuizRequest, leaders);
    // What stands when the quiz cannot run (its overlay missing): the lowest tied player wins, not
    // the winner of an earlier quiz.
    gQuizRequest.answer = 0;
    while (leaders != 0 && gQuizRequest.answer < MG_PLAYERS - 1 && !IsLeader(s, gQuizRequest.answer)) {
        ++gQuizRequest.answer;
    }
    gQuizRequest.quit = 0;
    Game::MapOverlays({"fragment43"});
    Game::RunOverlay("fragment45", 0, &gQuizRequest);
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        auto& flags = s.entries[p].flags;
        flags = static_cast<std::uint8_t>(p == gQuizRequest.answer ? flags | MG_FLAG_LEADER : flags & ~MG_FLAG_LEADER);
    }
}

} // namespace

extern "C" {

void MgSession_Dispatch(int32_t start) {
    MgSession& s = gMgSession;
    Heap_PushTag(kModeTag);
    Game::MapOverlays({"fragment3", "fragment64"});
    ModelOverlay_Load();
    Game::MapOverlays({"fragment2"});
    MgSession_ResetSettings(&s);
    CallOnRecord(MG_LIB_RESET_ROSTERS, &s);
    QuizRequest_Init(&gQuizRequest);
    std::int32_t number = MG_NUMBER_FRONT_END;
    if (start == 1) {
        sDemoIndex = static_cast<std::uint8_t>((sDemoIndex + 1) % MG_GAME_COUNT);
        number = kDemoOrder[sDemoIndex];
        s.kind = MG_KIND_DEMO;
        s.level = 1;
        s.humans = 0x0F;
        CallLoadRosters(&s, 0x0F, 0);
    } else {
        number = BootScene_TakeMinigame(MG_NUMBER_FRONT_END);
    }
    CallAssignCreatures(&s, s.humans);
    CallOnRecord(MG_LIB_INIT_CARTRIDGES, &s);
    for (bool running = true; running;) {
        Game::LoopTurn turn;
        Game::HeapMark mark(kTurnTag);
        if (number >= 0 && number < MG_GAME_COUNT) {
            RunGame(s, number, number);
        } else if (number == MG_NUMBER_FRONT_END) {
            number = RunFrontEnd(s);
        } else if (number == MG_NUMBER_QUIZ) {
            RunQuiz(s);
            number = MG_NUMBER_FRONT_END;
        } else {
            // Only the numbers above and 255 come from this build's overlays; another number (an
            // overlay of another build, a damaged snapshot) would run past the table.
            if (number != MG_NUMBER_END) {
                std::fprintf(stderr, "[minigame] unknown game number %d\n", static_cast<int>(number));
            }
            running = false;
        }
    }
    CallOnRecord(MG_LIB_POLL_CARTRIDGES, &s);
    Sound_FadeOutAllScaled(2);
    Heap_PopTag(kModeTag);
}

int32_t MgSession_OnGameEnd(int32_t outcome, int32_t* next) {
    MgSession& s = gMgSession;
    std::int32_t result = MG_NUMBER_FRONT_END;
    if (s.kind == MG_KIND_DEMO) {
        result = MG_NUMBER_END;
    } else if (s.seriesMode == 2) {
        if (outcome == 2) {
            SettleLeader(s);
            CallTallySeriesWin(&s, s.game);
        } else {
            s.seriesMode = 0;
        }
        if (s.seriesMode == 0) {
            ResetSeriesOf(s);
        }
    } else if (s.seriesMode == 1) {
        if (outcome == 1) {
            s.seriesMode = 0;
            ResetSeriesOf(s);
        }
    } else if (s.seriesMode == 0) {
        ResetSeriesOf(s);
    }
    if (next != nullptr) {
        *next = result;
    }
    return result;
}

void MgSession_BuildTiebreakRequest(MgSession* record, QuizRequest* request, int32_t leaders) {
    request->kind = kQuizTiebreak;
    if (CountLeaders(*record) == MG_PLAYERS) {
        request->difficulty = 2;
    } else if (record->level <= 3) {
        request->difficulty = kDifficultyOfLevel[record->level];
    }
    std::uint8_t players = 0;
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        if (leaders != 0 && !IsLeader(*record, p)) {
            continue;
        }
        players |= static_cast<std::uint8_t>((record->humans >> p & 1) != 0 ? 1u << p : 1u << (p + 4));
    }
    request->players = players;
    request->game = record->game;
}

QuizRequest* MgSession_BuildQuizRequest(MgSession* record) {
    FillQuizRequest(*record, gQuizRequest);
    return &gQuizRequest;
}

void MgSession_ResetSettings(MgSession* record) {
    record->kind = 0;
    record->level = 1;
    record->humans = 1;
    record->game = 5;
    record->seriesMode = 0;
    MgSession_ResetSeries(&record->goal);
    MgSession_ResetPlacing(record->placing);
}

void MgSession_ResetSeries(int32_t* goal) {
    MgSession& s = *RecordOfGoal(goal);
    s.goal = 7;
    s.seriesStarted = 0;
    const std::uint8_t round[4] = {0, 0, 0, 1};
    std::memcpy(s.round, round, sizeof round);
    s.steadyCount = 0;
    for (MgScore& entry : s.entries) {
        entry.tokens = 0;
        entry.flags &= MG_FLAG_KEPT_BY_RESET;
    }
}

void MgSession_ResetPlacing(uint32_t* placing) {
    placing[0] = 0;
    placing[1] = 0;
    placing[2] = 1;
    placing[3] = 1;
}

void QuizRequest_Init(QuizRequest* request) {
    request->kind = kQuizFrontEnd;
    request->players = 1;
}

void QuizRequest_SetPlayer(int32_t player) {
    gQuizRequest.players = static_cast<std::uint8_t>(1u << (player & 7));
}

void MgSession_CopyPlayerFlags(const uint8_t* source, uint8_t* destination) {
    *destination = static_cast<std::uint8_t>((*destination & ~0x0Fu) | (*source & 0x0Fu));
}

void MgSession_WriteSnapshot(SnapshotSink* sink) {
    const MgSession& s = gMgSession;
    Snapshot_PutInt(sink, "MG_kind", s.kind);
    Snapshot_PutInt(sink, "MG_level", s.level);
    Snapshot_PutInt(sink, "MG_humans", s.humans);
    Snapshot_PutInt(sink, "MG_game", s.game);
    Snapshot_PutInt(sink, "MG_goal", s.goal);
    long long tokens[MG_PLAYERS];
    for (std::int32_t p = 0; p < MG_PLAYERS; ++p) {
        tokens[p] = s.entries[p].tokens;
    }
    Snapshot_PutIntArray(sink, "MG_tokens", tokens, MG_PLAYERS);
    Snapshot_PutInt(sink, "MG_played", s.played);
    const long long round[6] = {s.round[0], s.round[1],      s.round[2],
                                s.round[3], s.seriesStarted, s.steadyCount};
    Snapshot_PutIntArray(sink, "MG_round", round, 6);
}

void MgSession_MarkGameUnrun(void) {
    sGameUnrun = true;
}

uint8_t MgSession_GetDemoIndex(void) {
    return sDemoIndex;
}

void MgSession_SetDemoIndex(uint8_t index) {
    sDemoIndex = index;
}

} // extern "C"
