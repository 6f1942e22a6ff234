// The mini-game mode: the dispatcher's loop over the front end, the games and the quiz, the
// book-keeping of a series, demo play and the core library's routines.

#include "game/core/MgSession.h"

#include "../ModeFixture.h"

#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint32_t Number(std::int32_t n) {
    return static_cast<std::uint32_t>(n);
}

class MiniGames : public ModeTest {
  protected:
    MiniGames() {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        std::memset(&gQuizRequest, 0, sizeof gQuizRequest);
    }
    ~MiniGames() override {
        std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
        MgSession_SetDemoIndex(0);
    }

    // Leaders by player, as the front end left them.
    static void SetLeaders(const std::vector<int>& players) {
        for (int p : players) {
            gMgSession.entries[p].flags |= MG_FLAG_LEADER;
        }
    }
};

// The front end chooses a game, the game's outcome goes back to the front end, the quiz is run
// with its request, and 255 ends the mode; the state loop then goes to the hub.
TEST_F(MiniGames, TheFrontEndChoosesGamesAndTheQuizUntilItEndsTheMode) {
    mOverlays.Script("fragment63", {3, 254, 11, MG_NUMBER_END});
    std::vector<std::string> libraries;
    mOverlays.OnRun("fragment50", [&](std::uint32_t, void* pointer) {
        EXPECT_EQ(pointer, &gMgSession);
        libraries.push_back(std::string(mOverlays.Loaded("fragment65") ? "65" : "") +
                            (mOverlays.Loaded("fragment48") ? " 48" : "") + (mOverlays.Loaded("fragment64") ? " 64" : ""));
        return 0u;
    });
    QuizRequest seen{};
    mOverlays.OnRun("fragment45", [&](std::uint32_t, void* pointer) {
        seen = *static_cast<const QuizRequest*>(pointer);
        return 0u;
    });
    EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment50 0", "fragment63 0", "fragment45 0",
                                               "fragment63 0", "fragment61 0", "fragment63 0"}));
    EXPECT_EQ(libraries, std::vector<std::string>{"65 48 64"}) << "its libraries and the mode's";
    // The reset left series mode 0, humans 1 and placing 0, 0, 1, 1.
    EXPECT_EQ(seen.kind, 6);
    EXPECT_EQ(seen.players, 1);
    EXPECT_EQ(seen.difficulty, 2) << "placing value 1";
    EXPECT_EQ(gMgSession.goal, 7);
    EXPECT_EQ(gMgSession.round[3], 1);
    EXPECT_EQ(gMgSession.game, 5);
}

// A number outside the table (an overlay of another build) ends the mode with a message instead of
// running past the overlay table.
TEST_F(MiniGames, AnUnknownNumberEndsTheModeWithAMessage) {
    for (const std::int32_t number : {12, 253, -2, 1000}) {
        SCOPED_TRACE(number);
        mOverlays.Clear();
        mOverlays.Script("fragment63", {Number(number), 0});
        testing::internal::CaptureStderr();
        EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[minigame] unknown game number " + std::to_string(number) + "\n"), std::string::npos)
            << err;
        EXPECT_EQ(Log(), std::vector<std::string>{"fragment63 0"});
    }
}

std::size_t Occurrences(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++n;
    }
    return n;
}

constexpr const char* kFrontEndAbsent =
    "[minigame] the mini-game front end (fragment63) is absent: the mode ends\n";

// Without its front end the mode cannot go on: the front end's absent answer ends it with one line,
// rather than read as "run mini-game 0" and come back to the same absence (after three turns the
// test's front end ends the mode itself, so that the fault shows as a longer log).
TEST_F(MiniGames, AnAbsentFrontEndEndsTheMode) {
    int answers = 0;
    mOverlays.OnRun("fragment63", [&answers](std::uint32_t, void*) {
        return ++answers <= 3 ? FRAGMENT_ABSENT : Number(MG_NUMBER_END);
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment63 0"});
    EXPECT_EQ(Occurrences(errors, kFrontEndAbsent), 1u) << errors;
}

// A mini-game that is absent ends as the other exit, which ends a series as leaving it does, and
// says so in one line.
TEST_F(MiniGames, AnAbsentMiniGameEndsAsTheOtherExit) {
    mOverlays.Link("fragment50", nullptr);
    mOverlays.OnRun("fragment63", [](std::uint32_t, void* pointer) {
        auto* s = static_cast<MgSession*>(pointer);
        if (s->kind == 1) {
            return Number(MG_NUMBER_END);
        }
        s->kind = 1;
        s->seriesMode = 2;
        s->goal = 5;
        s->entries[0].tokens = 3;
        return 3u;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
    EXPECT_EQ(Occurrences(errors, "[minigame] mini-game 3 (fragment50) is absent: it ends as the other exit\n"), 1u)
        << errors;
    EXPECT_EQ(gMgSession.seriesMode, 0) << "the series is over";
    EXPECT_EQ(gMgSession.goal, 7);
    EXPECT_EQ(gMgSession.entries[0].tokens, 0);
}

// Over a table set that has neither the front end nor a mini-game (and only zeros for their data),
// both ways into the mode end within a few frames: the front end's absence at once, demo play's
// absent game as any demo game does.
TEST_F(MiniGames, WithoutItsOverlaysTheModeEndsWithinAFewFrames) {
    for (const char* name :
         {"fragment63", "fragment47", "fragment49", "fragment50", "fragment51", "fragment52", "fragment53",
          "fragment54", "fragment55", "fragment56", "fragment59", "fragment60", "fragment61"}) {
        mOverlays.Link(name, nullptr);
    }
    testing::internal::CaptureStderr();
    OnGameThread(
        [] {
            MgSession_Dispatch(0);
            MgSession_Dispatch(1);
        },
        30);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(errors, kFrontEndAbsent), 1u) << errors;
    EXPECT_EQ(Occurrences(errors, "[minigame] mini-game 0 (fragment49) is absent: it ends as the other exit\n"), 1u)
        << errors;
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// The quiz request by the front end's series mode: kind, which placing value sets the difficulty,
// and whether the players come from the humans; a quit answer asks the front end to quit.
TEST_F(MiniGames, TheQuizRequestFollowsTheSeriesMode) {
    struct Case {
        std::int32_t seriesMode;
        std::uint8_t humans;
        std::uint32_t placing2, placing3;
        std::uint16_t kind;
        std::uint8_t difficulty;
        std::uint8_t players;
    };
    const Case cases[] = {
        {3, 0x0F, 0, 3, 6, 1, 0x55}, // players unchanged
        {5, 0x0F, 7, 0, 6, 9, 0x55}, // a placing value past 3 keeps the difficulty
        {4, 0x0B, 0, 3, 4, 3, 0x0B}, // another human than player 0: all four bits
        {0, 0x01, 2, 0, 6, 3, 0x01},
        {1, 0x10, 1, 0, 6, 2, 0x00}, // only the low four bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seriesMode);
        gMgSession.seriesMode = c.seriesMode;
        gMgSession.humans = c.humans;
        gMgSession.placing[2] = c.placing2;
        gMgSession.placing[3] = c.placing3;
        gQuizRequest.players = 0x55;
        gQuizRequest.difficulty = 9;
        const QuizRequest* request = MgSession_BuildQuizRequest(&gMgSession);
        EXPECT_EQ(request, &gQuizRequest);
        EXPECT_EQ(request->kind, c.kind);
        EXPECT_EQ(request->difficulty, c.difficulty);
        EXPECT_EQ(request->players, c.players);
    }

    // The quit word of the quiz: series mode 6, and the front end again.
    mOverlays.Script("fragment63", {254, MG_NUMBER_END});
    mOverlays.OnRun("fragment45", [](std::uint32_t, void* pointer) {
        static_cast<QuizRequest*>(pointer)->quit = 1;
        return 0u;
    });
    Turn(GAME_STATE_MINIGAMES);
    EXPECT_EQ(gMgSession.seriesMode, 6);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment45 0", "fragment63 0"}));
}

// A series game won (outcome 2): one leader goes straight on; a tie asks the quiz, whose answer
// alone leads afterwards; any other outcome ends the series and resets it.
TEST_F(MiniGames, ASeriesGameSettlesItsLeader) {
    struct Case {
        const char* name;
        std::vector<int> leaders;
        std::int32_t outcome;
        std::uint8_t answer;
        bool quiz;
        std::uint8_t requestPlayers;
        std::uint8_t difficulty;
        std::uint8_t leadersAfter; // bit p: player p leads
        std::int32_t seriesModeAfter;
    };
    const Case cases[] = {
        {"one leader", {2}, 2, 0, false, 0, 0, 0x4, 2},
        {"a tie of four", {0, 1, 2, 3}, 2, 3, true, 0xC3, 2, 0x8, 2}, // humans 0, 1: computers 2, 3
        {"a tie of two", {1, 3}, 2, 1, true, 0x82, 3, 0x2, 2},         // level 2
        {"no leader", {}, 2, 7, true, 0xC3, 3, 0x0, 2},                // every player; an answer past 3
        {"a lost game", {0}, 1, 0, false, 0, 0, 0x0, 0},               // reset: bit 7 goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mOverlays.Clear();
        std::memset(&gMgSession, 0, sizeof gMgSession);
        gMgSession.seriesMode = 2;
        gMgSession.humans = 0x3;
        gMgSession.level = 2;
        gMgSession.game = 9;
        gMgSession.entries[0].tokens = 4;
        SetLeaders(c.leaders);
        for (MgScore& e : gMgSession.entries) {
            e.flags |= 0x06; // bits 1 and 2 go with a reset
        }
        QuizRequest seen{};
        mOverlays.OnRun("fragment45", [&](std::uint32_t, void* pointer) {
            auto* request = static_cast<QuizRequest*>(pointer);
            seen = *request;
            request->answer = c.answer;
            return 0u;
        });
        std::int32_t next = 0;
        // Inside the dispatcher's turn mark, which frees the quiz's mapping.
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('z', 'm', 'g', 'm'));
            EXPECT_EQ(MgSession_OnGameEnd(c.outcome, &next), MG_NUMBER_FRONT_END);
            Heap_PopTag(GAME_TAG('z', 'm', 'g', 'm'));
        });
        EXPECT_EQ(next, MG_NUMBER_FRONT_END);
        EXPECT_EQ(Log(), c.quiz ? std::vector<std::string>{"fragment45 0"} : std::vector<std::string>{});
        if (c.quiz) {
            EXPECT_EQ(seen.kind, 8);
            EXPECT_EQ(seen.players, c.requestPlayers);
            EXPECT_EQ(seen.difficulty, c.difficulty);
            EXPECT_EQ(seen.game, 9);
        }
        std::uint8_t leaders = 0;
        for (int p = 0; p < MG_PLAYERS; ++p) {
            leaders |= static_cast<std::uint8_t>((gMgSession.entries[p].flags & MG_FLAG_LEADER) != 0 ? 1 << p : 0);
        }
        EXPECT_EQ(leaders, c.leadersAfter);
        EXPECT_EQ(gMgSession.seriesMode, c.seriesModeAfter);
        const bool reset = c.seriesModeAfter == 0;
        EXPECT_EQ(gMgSession.entries[0].tokens, reset ? 0 : 4);
        EXPECT_EQ(gMgSession.entries[1].flags & 0x06, reset ? 0 : 0x06);
    }
}

// Without the quiz's overlay nothing an earlier quiz wrote into the request stands: the lowest tied
// player alone leads after a tie (player 0 when nobody led), and the front end's quiz takes no quit.
TEST_F(MiniGames, WithoutTheQuizOverlayNoEarlierAnswerOrQuitStands) {
    mOverlays.OnRun("fragment45", [](std::uint32_t, void*) { return FRAGMENT_ABSENT; });
    const struct {
        std::vector<int> leaders;
        std::uint8_t leadersAfter;
    } cases[] = {{{1, 3}, 0x2}, {{2, 3}, 0x4}, {{0, 1, 2, 3}, 0x1}, {{}, 0x1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadersAfter);
        std::memset(&gMgSession, 0, sizeof gMgSession);
        gMgSession.seriesMode = 2;
        gMgSession.humans = 0x3;
        SetLeaders(c.leaders);
        gQuizRequest.answer = 3;
        gQuizRequest.quit = 1;
        std::int32_t next = 0;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('z', 'm', 'g', 'm'));
            MgSession_OnGameEnd(2, &next);
            Heap_PopTag(GAME_TAG('z', 'm', 'g', 'm'));
        });
        std::uint8_t leaders = 0;
        for (int p = 0; p < MG_PLAYERS; ++p) {
            leaders |= static_cast<std::uint8_t>((gMgSession.entries[p].flags & MG_FLAG_LEADER) != 0 ? 1 << p : 0);
        }
        EXPECT_EQ(leaders, c.leadersAfter);
        EXPECT_EQ(gQuizRequest.quit, 0u);
    }

    gQuizRequest.quit = 1;
    mOverlays.Script("fragment63", {254, MG_NUMBER_END});
    Turn(GAME_STATE_MINIGAMES);
    EXPECT_EQ(gMgSession.seriesMode, 0) << "not the quit mode";
    EXPECT_EQ(gQuizRequest.quit, 0u);
}

TEST_F(MiniGames, SingleGamesAndOtherSeriesModesBookTheirOutcome) {
    struct Case {
        std::int32_t seriesMode;
        std::int32_t outcome;
        std::int32_t seriesModeAfter;
        bool reset;
    };
    const Case cases[] = {{0, 1, 0, true}, {1, 1, 0, true}, {1, 2, 1, false}, {3, 1, 3, false}, {6, 2, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seriesMode * 10 + c.outcome);
        gMgSession.seriesMode = c.seriesMode;
        gMgSession.goal = 3;
        gMgSession.entries[2].tokens = 5;
        gMgSession.kind = 0;
        EXPECT_EQ(MgSession_OnGameEnd(c.outcome, nullptr), MG_NUMBER_FRONT_END);
        EXPECT_EQ(gMgSession.seriesMode, c.seriesModeAfter);
        EXPECT_EQ(gMgSession.goal, c.reset ? 7 : 3);
        EXPECT_EQ(gMgSession.entries[2].tokens, c.reset ? 0 : 5);
    }
}

// Demo play runs the next game of the demo order once and ends: every outcome of kind 4 ends the
// mode. The index wraps after the twelfth game.
TEST_F(MiniGames, DemoPlayRunsTheNextGameOfTheOrderOnce) {
    mOverlays.OnRun("fragment49", [](std::uint32_t, void*) { return 2u; });
    MgSession_SetDemoIndex(0);
    std::vector<std::string> games;
    OnGameThread([&] {
        for (int i = 0; i < 12; ++i) {
            mOverlays.Clear();
            MgSession_Dispatch(1);
            ASSERT_EQ(mOverlays.Log().size(), 1u);
            games.push_back(mOverlays.Runs()[0].name);
            EXPECT_EQ(gMgSession.kind, MG_KIND_DEMO);
            EXPECT_EQ(gMgSession.level, 1);
            EXPECT_EQ(gMgSession.humans, 0x0F);
        }
    });
    // Table {1, 0, 3, 4, 6, 2, 5, 8, 10, 7, 9, 11} from index 1 on, then index 0 again.
    EXPECT_EQ(games, (std::vector<std::string>{"fragment49", "fragment50", "fragment51", "fragment52", "fragment53",
                                                "fragment54", "fragment55", "fragment56", "fragment59", "fragment60",
                                                "fragment61", "fragment47"}));
    EXPECT_EQ(MgSession_GetDemoIndex(), 0) << "back where it started";
}

// The core library's routines are reached at their console addresses inside the mapped library
// overlay (the other tests run without them: their calls do nothing).
std::vector<std::string> sLibraryCalls;

void LoadRosters(MgSession* s, std::uint8_t players, std::int32_t flag) {
    sLibraryCalls.push_back("load " + std::to_string(players) + " " + std::to_string(flag) +
                            (s == &gMgSession ? "" : " other"));
}
void SetHumans(MgSession*, std::uint8_t humans) {
    sLibraryCalls.push_back("humans " + std::to_string(humans));
}
void ResetRosters(MgSession*) {
    sLibraryCalls.push_back("reset");
}
void InitCartridges(MgSession*) {
    sLibraryCalls.push_back("cartridges");
}
void PollCartridges(MgSession*) {
    sLibraryCalls.push_back("poll");
}
void CountUse(MgSession*, std::int32_t game) {
    sLibraryCalls.push_back("count " + std::to_string(game));
}

TEST_F(MiniGames, TheLibraryRoutinesAreCalledThroughTheirAddresses) {
    sLibraryCalls.clear();
    gMgLibraryAddresses[MG_LIB_LOAD_ROSTERS] =
        mOverlays.AddFunction("fragment64", 0x100, reinterpret_cast<GameFunction>(LoadRosters));
    gMgLibraryAddresses[MG_LIB_SET_HUMANS] =
        mOverlays.AddFunction("fragment64", 0x200, reinterpret_cast<GameFunction>(SetHumans));
    gMgLibraryAddresses[MG_LIB_COUNT_CREATURE_USE] =
        mOverlays.AddFunction("fragment64", 0x300, reinterpret_cast<GameFunction>(CountUse));
    gMgLibraryAddresses[MG_LIB_RESET_ROSTERS] =
        mOverlays.AddFunction("fragment64", 0x400, reinterpret_cast<GameFunction>(ResetRosters));
    gMgLibraryAddresses[MG_LIB_INIT_CARTRIDGES] =
        mOverlays.AddFunction("fragment64", 0x500, reinterpret_cast<GameFunction>(InitCartridges));
    gMgLibraryAddresses[MG_LIB_POLL_CARTRIDGES] =
        mOverlays.AddFunction("fragment64", 0x600, reinterpret_cast<GameFunction>(PollCartridges));
    // A series game of number 2, whose row refreshes the humans, won with one leader.
    mOverlays.OnRun("fragment63", [](std::uint32_t, void* pointer) {
        auto* s = static_cast<MgSession*>(pointer);
        if (s->seriesMode == 2) {
            return static_cast<std::uint32_t>(MG_NUMBER_END);
        }
        s->seriesMode = 2;
        s->game = 2;
        s->humans = 3;
        s->entries[1].flags = MG_FLAG_LEADER;
        return 2u;
    });
    mOverlays.Script("fragment53", {2});
    EXPECT_EQ(Turn(GAME_STATE_MINIGAMES), GAME_STATE_HUB);
    EXPECT_EQ(sLibraryCalls, (std::vector<std::string>{"reset", "humans 1", "cartridges", "humans 3", "count 2",
                                                        "poll"}));

    sLibraryCalls.clear();
    OnGameThread([] { MgSession_Dispatch(1); });
    EXPECT_EQ(sLibraryCalls.at(1), "load 15 0");
}

} // namespace
} // namespace KorvaneTest
