// The quiz as the program reaches it: its registry entry run by each of its three callers on the
// running engine core (the mini-game dispatcher for the front end's game number 254, the end of a
// tied series, the academy), over a question bank in the synthetic cartridge image.

#include "QuizTables.h"
#include "QuizWiringFixture.h"

#include "../minigame_front_end/FrontEndTables.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/MgSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgMenuScreens.h"
#include "game/fragments/minigame_front_end/MgQuizSetup.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/zantrel_quiz/Quiz.h"
#include "game/fragments/zantrel_quiz/QuizTimeAttack.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/CrossCheck.h"
#include "port/runtime/Overlays.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The reads a watching player answers; a game that is still reading after them has hung.
constexpr std::size_t kPlayerReads = 20000;

// The buttons of answer positions 0..3.
constexpr std::uint16_t kAnswerButtons[4] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN, PAD_BUTTON_C_LEFT};

// The steps of a race-layout mode at which a person on controller 1 acts.
struct PersonSteps {
    std::int32_t mode, prompt, question, answering, menu;
};

// A person on controller 1 who watches the screen: A at the rules prompt, the answer the callback
// picks (0..3, wrapped) while a question is open, and quit from the after-game menu. Buttons are let
// go every other read, so that each press is a new one.
ScriptedPads::Reaction PersonOnController1(PersonSteps steps, std::function<std::int32_t()> pickAnswer) {
    return [steps, pickAnswer](std::size_t read) {
        PadFrame frame{};
        if (read % 2 != 0 || gQuiz.mode != steps.mode) {
            return frame;
        }
        const std::int32_t step = gQuizRace.current;
        if (step == steps.prompt) {
            frame[0].button = PAD_BUTTON_A;
        } else if (step == steps.question || step == steps.answering) {
            frame[0].button = kAnswerButtons[pickAnswer() & 3];
        } else if (step == steps.menu) {
            frame[0].button = gQuizRace.cursor == 0 ? PAD_BUTTON_D_DOWN : PAD_BUTTON_A;
        }
        return frame;
    };
}

// A series game ending with players 1 and 3 tied, without the quiz's tables in the cartridge image:
// the tie-break cannot be shown, so it leaves at once and the lowest tied player alone keeps the lead.
TEST_F(QuizWiring, ATiedSeriesRunsTheTieBreakQuizAndKeepsOneLeader) {
    ScriptedPads pads({});
    ChooseASeriesGameThatEndsTied(0x02);
    mOverlays.Script("fragment54", {2});
    Play([] { MgSession_Dispatch(0); });
    EXPECT_EQ(gQuiz.info, reinterpret_cast<QuizInfo*>(&gQuizRequest));
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_TIE_BREAK);
    EXPECT_EQ(gQuizRequest.players, 0x82) << "player 1 human, player 3 a computer";
    EXPECT_EQ(gQuizRequest.answer, 1);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ((gMgSession.entries[p].flags & MG_FLAG_LEADER) != 0, p == 1) << p;
    }
    EXPECT_EQ(gQuiz.bankEntries, QUIZ_BANK_ENTRIES) << "the bank came from the cartridge image";
    EXPECT_EQ(mFrontEndRuns, 2);
}

// The academy's quiz with its 36-byte buffer: a test whose layout is not in the cartridge image
// backs out as from its first prompt, clearing the retest items, and the academy runs again.
TEST_F(QuizWiring, TheAcademyRunsItsQuizWithItsBufferAndReadsTheResultsAfter) {
    ScriptedPads pads({});
    std::vector<std::string> seen;
    mOverlays.OnRun("fragment44", [&seen](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* record = static_cast<AcademyRecord*>(pointer);
        auto* info = reinterpret_cast<QuizInfo*>(record->quizBuffer);
        if (seen.empty()) {
            seen.push_back("first");
            info->mode = QUIZ_MODE_KENTEI_2;
            info->level = 2;
            info->course = 1;
            std::memset(info->ReTest_koumoku, 3, sizeof info->ReTest_koumoku);
            info->retestCourse = 1;
            return 2;
        }
        seen.push_back(std::to_string(info->ReTest_koumoku[0]) + " " + std::to_string(info->retestCourse));
        return 0;
    });
    Play([] {
        GameState_Set(0);
        GameState_Set(GAME_STATE_ACADEMY);
        GameMain_Step();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "255 255"}));
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_KENTEI_2);
}

// Game number 254 from the front end in its race mode, without the race's tables in the image: the
// race cannot be shown and goes back to the front end at once.
TEST_F(QuizWiring, WithoutItsLayoutTheRaceGoesBackToTheFrontEndAtOnce) {
    ScriptedPads pads({});
    FrontEndChooses(MG_NUMBER_QUIZ, [](MgSession& session) {
        session.seriesMode = 4;
        session.humans = 0x01;
    });
    Play([] { MgSession_Dispatch(0); });
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_RACE);
    EXPECT_EQ(gQuiz.cancelled, 1);
    EXPECT_EQ(gQuizRequest.quit, 0u);
    EXPECT_EQ(gMgSession.seriesMode, 4) << "not quit";
    EXPECT_EQ(mFrontEndRuns, 2);
    EXPECT_LT(pads.Reads(), 5u);
}

// The race from the front end's game number 254, played by a person on controller 1 who watches the
// screen: A at the rules, the right answer of every question, ten points, the winner, and quit from
// the after-game menu; the dispatcher then sets the quit mode and the front end ends the mode.
TEST_F(QuizWiring, ARaceFromTheFrontEndIsPlayedToTenPointsAndQuitFromItsMenu) {
    AddRaceTables();
    int snapshots = 0, wrongSnapshots = 0;
    ScriptedPads pads({}, PersonOnController1({QUIZ_MODE_RACE, 22, 25, 26, 31}, [&] {
        char text[4096];
        const std::string snapshot(text, Snapshot_Write(text, sizeof text));
        const std::size_t at = snapshot.find("\"QZ_answer\":");
        ++snapshots;
        wrongSnapshots += at == std::string::npos || std::atoi(snapshot.c_str() + at + 12) != gQuiz.correct;
        return gQuiz.correct;
    }), kPlayerReads);
    FrontEndChooses(MG_NUMBER_QUIZ, [](MgSession& session) {
        session.seriesMode = 4;
        session.humans = 0x01;
        session.placing[3] = 0;
    });
    Play([] { MgSession_Dispatch(0); }, 8000);
    EXPECT_EQ(gQuiz.cancelled, 0);
    EXPECT_EQ(gQuiz.bankEntries, QUIZ_BANK_ENTRIES);
    EXPECT_EQ(gQuiz.poolCount, 23) << "level 1";
    EXPECT_EQ(gQuiz.players[0].score, QUIZ_RACE_GOAL);
    EXPECT_EQ(gQuiz.asked, QUIZ_RACE_GOAL) << "one question a point";
    EXPECT_EQ(gQuizRequest.answer, 0) << "the winner";
    EXPECT_EQ(gQuizRequest.quit, 1u);
    EXPECT_EQ(gMgSession.seriesMode, 6) << "the dispatcher's quit";
    EXPECT_EQ(mFrontEndRuns, 2);
    EXPECT_GT(snapshots, 0);
    EXPECT_EQ(wrongSnapshots, 0) << "the snapshot reports the right answer";
    // The answers' texts came from the bank's lists, swapped into host order when loaded.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(gQuiz.answerBuffers[i]).rfind(i == gQuiz.correct ? "right " : "wrong ", 0), 0u)
            << i;
    }
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "line 548") << "player 0's win stays shown over the menu";
    // The whole background while both frame buffers take it, then the lower panel only.
    int whole = 0, panel = 0;
    for (const std::vector<DisplayCommand>& list : Lists()) {
        bool wholeBand = false, panelBand = false;
        for (const DisplayCommand& c : list) {
            if ((c.w0 >> 24) != 0xE4) {
                continue;
            }
            const auto x0 = (c.w1 >> 14) & 0x3FF, y0 = (c.w1 >> 2) & 0x3FF, x1 = (c.w0 >> 14) & 0x3FF;
            wholeBand |= x0 == 0 && y0 == 384 && x1 == 640;
            panelBand |= x0 == 64 && y0 == 384 && x1 == 576;
        }
        whole += wholeBand ? 1 : 0;
        panel += panelBand ? 1 : 0;
    }
    EXPECT_EQ(whole, QUIZ_REDRAW_FRAMES - 1);
    EXPECT_GT(panel, 100);
}

// A series game ending with computer players 1 and 3 tied: their tie-break quiz is played to its
// end, and only its winner keeps the lead.
TEST_F(QuizWiring, ATieOfComputerPlayersIsPlayedOutAndOnlyItsWinnerLeads) {
    AddRaceTables();
    ScriptedPads pads({});
    ChooseASeriesGameThatEndsTied(0);
    mOverlays.Script("fragment54", {2});
    Play([] { MgSession_Dispatch(0); });
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_TIE_BREAK);
    EXPECT_EQ(gQuiz.cancelled, 0);
    EXPECT_EQ(gQuizRequest.players, 0xA0) << "both computers";
    const int winner = gQuizRequest.answer;
    ASSERT_TRUE(winner == 1 || winner == 3) << winner;
    EXPECT_EQ(gQuiz.players[winner].score, 1);
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "line " + std::to_string(548 + winner + 4))
        << "a computer's win";
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ((gMgSession.entries[p].flags & MG_FLAG_LEADER) != 0, p == winner) << p;
    }
    EXPECT_EQ(mFrontEndRuns, 2);
}

// The same tie with the heap nearly full when the game ends: room for the display-list buffers but
// not for the quiz's screen, or for neither. The quiz leaves at once with one line, as a cancelled
// tie-break does: the lowest tied player alone keeps the lead.
TEST_F(QuizWiring, WithoutRoomForItsScreenTheTieBreakLeavesAtOnceAndTheLowestTiedPlayerLeads) {
    AddRaceTables();
    for (const std::int32_t room : {0x160000, 0x90000, 0x30000}) {
        SCOPED_TRACE(room);
        mFrontEndRuns = 0;
        ScriptedPads pads({});
        ChooseASeriesGameThatEndsTied(0);
        // The game fills the heap from its top before it ends; the turn's mark frees that again.
        mOverlays.OnRun("fragment54", [room](std::uint32_t, void*) -> std::uint32_t {
            Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1);
            return 2;
        });
        testing::internal::CaptureStderr();
        Play([] { MgSession_Dispatch(0); });
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string line = "[quiz] no room for the quiz's screen: leaving the quiz\n";
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
        EXPECT_EQ(errors.find(line), errors.rfind(line)) << "one line";
        EXPECT_EQ(gQuiz.mode, QUIZ_MODE_TIE_BREAK);
        EXPECT_EQ(gQuiz.cancelled, 1);
        EXPECT_EQ(gQuiz.bankEntries, 0) << "nothing was loaded";
        EXPECT_EQ(gQuizRequest.answer, 1);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ((gMgSession.entries[p].flags & MG_FLAG_LEADER) != 0, p == 1) << p;
        }
        EXPECT_EQ(mFrontEndRuns, 2);
    }
}

// The time attack from the front end's game number 254 outside its race mode, played by a person on
// controller 1 who answers three questions right and then only wrong ones, whose penalties run the
// clock out: the score beats the level's best of 2 from an earlier game, and the new best reaches the
// flash; quit from the menu.
TEST_F(QuizWiring, ATimeAttackFromTheFrontEndRunsOutItsClockAndKeepsItsNewBestScore) {
    AddRaceTables();
    ScriptedPads pads({}, PersonOnController1({QUIZ_MODE_TIME_ATTACK, 49, 52, 53, 58}, [] {
        return gQuiz.correct + (gQuiz.players[0].score < 3 ? 0 : 1);
    }), kPlayerReads);
    FrontEndChooses(MG_NUMBER_QUIZ, [](MgSession& session) {
        session.seriesMode = 0;
        session.humans = 0x01;
        session.placing[2] = 0;
    });
    const int best = DispatchOverBest(2, 8000);
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_TIME_ATTACK);
    EXPECT_EQ(gQuiz.cancelled, 0);
    EXPECT_EQ(gQuizTimeAttack.clock, 0);
    EXPECT_EQ(gQuiz.players[0].score, 3);
    EXPECT_EQ(best, 3) << "the new best, level 1's";
    EXPECT_EQ(gQuizRequest.answer, 0);
    EXPECT_EQ(gQuizRequest.quit, 1u);
    EXPECT_EQ(gMgSession.seriesMode, 6) << "the dispatcher's quit";
    EXPECT_EQ(mFrontEndRuns, 2);
}

// The second quiz reached through the program's own front end with two controllers: the quiz B
// panel of the mode menu, controller 2 joining on the player entry, the go panel, level 1 on the
// level menu; the race is played to its end by controller 2 answering right while controller 1
// keeps the prompts and the after-game menu, whose quit goes back to the front end's level menu;
// B from there leaves the mode. The race's end writes the academy record, whose best score of the
// time attack it keeps.
TEST_F(QuizWiring, TheSecondQuizIsPlayedThroughItsPlayerEntryWithTwoControllers) {
    AddRaceTables();
    FrontEndTables tables;
    mOverlays.Link(MG_FRONT_END_NAME, gMgFrontEndFragment.entry);
    bool quizDone = false;
    // Two people who watch the screen; buttons are let go every other read, so that each press is a
    // new one.
    ScriptedPads pads(
        {},
        [&quizDone](std::size_t read) {
            constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kDown = PAD_BUTTON_D_DOWN;
            PadFrame frame{};
            if (read % 2 != 0) {
                return frame;
            }
            const MgSelectState& fe = gMgSelectState;
            if (gMgSelect != nullptr && quizDone) {
                frame[0].button = kB;
            } else if (gMgSelect != nullptr && fe.phase == MG_SELECT_MODE_MENU) {
                // The quiz B panel is the mode menu's bottom right one.
                frame[0].button = fe.modeMenu.cursor == 3 ? kA : PAD_BUTTON_D_RIGHT | kDown;
            } else if (gMgSelect != nullptr && fe.phase == MG_SELECT_QUIZ_SETUP) {
                const MgQuizSetup& setup = fe.quizSetup;
                if (setup.step == MG_QUIZ_SETUP_PLAYERS && setup.entry.state == MG_SCREEN_CHOOSING) {
                    if (gMgSession.humans != 0x03) {
                        frame[1].button = kA;
                    } else {
                        frame[0].button = setup.entry.cursor == 0 ? kDown : kA;
                    }
                } else if (setup.step == MG_QUIZ_SETUP_LEVEL_B && setup.levelB.state == 1) {
                    // Level 1 is the bottom panel.
                    frame[0].button = setup.levelB.cursor == 2 ? kA : kDown;
                }
            } else if (gMgSelect == nullptr && gQuiz.mode == QUIZ_MODE_RACE) {
                const std::int32_t step = gQuizRace.current;
                quizDone = quizDone || gQuizRequest.quit != 0;
                if (step == 22) {
                    frame[0].button = kA;
                } else if (step == 25 || step == 26) {
                    frame[1].button = kAnswerButtons[gQuiz.correct & 3];
                } else if (step == 31) {
                    frame[0].button = gQuizRace.cursor == 0 ? kDown : kA;
                }
            }
            return frame;
        },
        kPlayerReads);
    const int best = DispatchOverBest(7, 12000);
    EXPECT_EQ(gMgSession.kind, 3);
    EXPECT_EQ(gMgSession.humans, 0x03) << "controller 2 joined";
    EXPECT_EQ(gMgSession.placing[3], 0u) << "level 1";
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_RACE);
    EXPECT_EQ(gQuiz.cancelled, 0);
    EXPECT_EQ(gQuizRequest.players, 0x03);
    EXPECT_EQ(gQuiz.poolCount, 23) << "level 1";
    EXPECT_EQ(gQuiz.players[0].score, 0);
    EXPECT_EQ(gQuiz.players[1].score, QUIZ_RACE_GOAL);
    EXPECT_EQ(gQuizRequest.answer, 1) << "player 2 won";
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "line 549") << "player 2's win stays shown over the menu";
    EXPECT_EQ(gQuizRequest.quit, 1u);
    EXPECT_TRUE(quizDone);
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END) << "left from the front end";
    EXPECT_EQ(gMgSelect, nullptr);
    EXPECT_EQ(best, 7) << "the academy record read back from the flash, its best score kept";
}

TEST(QuizCodeAddresses, TheLayoutsCallbackAddressesReachTheQuizsCallbacks) {
    const std::uint32_t addresses[QUIZ_CODE_ADDRESSES] = {0x8AB04800u, 0x8AB00400u, 0x8AB05000u,
                                                          0x8AB00100u, 0x8AB03000u, 0x8AB02000u};
    std::memcpy(gQuizCallbackAddresses, addresses, sizeof addresses);
    Quiz_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gQuizCodeAddresses;
    tables.codeAddressCount = QUIZ_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x8AB00000 is fragment slot 0x9B.
    Port_FragmentAssignSlot(0x9B, QUIZ_ROM_START);
    const UiNodeCallback callbacks[QUIZ_CODE_ADDRESSES] = {
        &Quiz_TextNodeCallback,         &Quiz_NumberNodeCallback, &QuizAcademy_TimeNumberCallback,
        &QuizRetest_TimeNumberCallback, &Quiz_PulseImageCallback, &Quiz_PortraitCallback};
    for (int i = 0; i < QUIZ_CODE_ADDRESSES; ++i) {
        EXPECT_EQ(Port_CodeAddressToHost(addresses[i]), reinterpret_cast<std::uintptr_t>(callbacks[i])) << i;
    }
    Port_InstallGameTables(nullptr);
    Quiz_ResetForTests();
}

} // namespace
} // namespace KorvaneTest
