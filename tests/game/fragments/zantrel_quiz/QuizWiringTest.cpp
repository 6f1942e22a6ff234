// The quiz as the program reaches it: its registry entry run by each of its three callers on the
// running engine core (the mini-game dispatcher for the front end's game number 254, the end of a
// tied series, the academy), over a question bank in the synthetic cartridge image.

#include "../minigame_library/MgModeFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/MatchSession.h"
#include "game/core/MgSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/zantrel_quiz/Quiz.h"
#include "game/graphics/ModelLoader.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The bank's archive: every entry an empty choice list.
Bytes BankArchive() {
    return ArchiveFile(std::vector<Bytes>(QUIZ_BANK_ENTRIES, Bytes{0xFF, 0xFF}), 0);
}

class QuizWiring : public MgModeTest {
  protected:
    QuizWiring() : MgModeTest(QUIZ_NAME, gQuizFragment.entry) {
        Quiz_ResetForTests();
        mRom.Put(QUIZ_BANK_ROM_START, BankArchive());
    }
    ~QuizWiring() override { Quiz_ResetForTests(); }

    // The front end chooses once, with the session set up so, and then ends the mode.
    void FrontEndChooses(std::uint32_t number, std::function<void(MgSession&)> setUp) {
        mOverlays.OnRun("fragment63", [this, number, setUp](std::uint32_t, void* pointer) -> std::uint32_t {
            if (mFrontEndRuns++ != 0) {
                return MG_NUMBER_END;
            }
            setUp(*static_cast<MgSession*>(pointer));
            return number;
        });
    }

    // The body on the game thread with the pads and the model loader of the program's boot.
    void Play(const std::function<void()>& body, int maxRetraces = 4000) {
        OnGameThread(
            [&] {
                Pad_Init();
                ModelLoader_StartThread();
                body();
                ModelLoader_StopThreadForTests();
            },
            maxRetraces);
    }

    int mFrontEndRuns = 0;
};

// A series game ending with players 1 and 3 tied: the tie-break is not in this build, so the quiz
// leaves at once and the lowest tied player alone keeps the lead.
TEST_F(QuizWiring, ATiedSeriesRunsTheTieBreakQuizAndKeepsOneLeader) {
    ScriptedPads pads({});
    FrontEndChooses(5, [](MgSession& session) {
        session.seriesMode = 2;
        session.humans = 0x02;
        session.game = 5;
        session.entries[1].flags = MG_FLAG_LEADER;
        session.entries[3].flags = MG_FLAG_LEADER;
    });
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

// The academy's quiz with its 36-byte buffer: a test that is not in this build backs out of its
// first prompt, clearing the retest items, and the academy runs again.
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

// Game number 254 from the front end in its race mode; the race, not in this build, goes back.
TEST_F(QuizWiring, TheFrontEndsGameNumber254RunsTheQuizAndComesBack) {
    ScriptedPads pads({});
    FrontEndChooses(MG_NUMBER_QUIZ, [](MgSession& session) {
        session.seriesMode = 4;
        session.humans = 0x01;
    });
    Play([] { MgSession_Dispatch(0); });
    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_RACE);
    EXPECT_EQ(gQuizRequest.quit, 0u);
    EXPECT_EQ(gMgSession.seriesMode, 4) << "not quit";
    EXPECT_EQ(mFrontEndRuns, 2);
}

TEST(QuizCodeAddresses, TheLayoutsCallbackAddressesReachTheQuizsCallbacks) {
    const std::uint32_t addresses[QUIZ_CODE_ADDRESSES] = {0x8AB04800u, 0x8AB00400u};
    std::memcpy(gQuizCallbackAddresses, addresses, sizeof addresses);
    Quiz_BindCodeAddresses();
    GameTables tables{};
    tables.codeAddresses = gQuizCodeAddresses;
    tables.codeAddressCount = QUIZ_CODE_ADDRESSES;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    // The overlay's window at 0x8AB00000 is fragment slot 0x9B.
    Port_FragmentAssignSlot(0x9B, QUIZ_ROM_START);
    EXPECT_EQ(Port_CodeAddressToHost(addresses[0]), reinterpret_cast<std::uintptr_t>(&Quiz_TextNodeCallback));
    EXPECT_EQ(Port_CodeAddressToHost(addresses[1]), reinterpret_cast<std::uintptr_t>(&Quiz_PortraitCallback));
    Port_InstallGameTables(nullptr);
    Quiz_ResetForTests();
}

} // namespace
} // namespace KorvaneTest
