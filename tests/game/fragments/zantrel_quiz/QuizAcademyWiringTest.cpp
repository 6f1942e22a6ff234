// The academy's quiz modes as the program reaches them: the academy (state 6) runs the quiz's
// registry entry with its 36-byte buffer and runs again to read the results, over a question bank,
// layout 224 and texts in the synthetic cartridge image, a flash of the test's own and a person on
// controller 1 who watches the screen. Each mode is played to its end: the test to its tally and
// the class result in flash, mode 0 until broken off, the retest to its progress bit.

#include "QuizAcademyTables.h"

#include "../../save/FakeFlash.h"
#include "../minigame_library/MgWiringFixture.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/zantrel_quiz/QuizAcademy.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include "support/GameGraphicsData.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace AcademyWiring {
namespace {

// The reads a watching player answers; a quiz still reading after them has hung.
constexpr std::size_t kPersonReads = 20000;

constexpr std::uint16_t kRight = 9, kWrong = 6, kNodeImages = 60;
constexpr std::uint16_t kButtons[4] = {PAD_BUTTON_C_UP, PAD_BUTTON_C_RIGHT, PAD_BUTTON_C_DOWN,
                                       PAD_BUTTON_C_LEFT};

// The academy's questions (tests and retests): a text, one right answer and three wrong ones.
Bytes BankArchive() {
    std::vector<Bytes> entries(QUIZ_BANK_ENTRIES, Bytes{0xFF, 0xFF});
    entries[301] = QuizBankEntry(QuizChoices({{kRight, 0}}));
    entries[302] = QuizBankEntry(QuizChoices({{kWrong, 0}, {kWrong, 1}, {kWrong, 2}}));
    for (int e = 330; e <= 455; ++e) {
        entries[e] = QuizBankEntry({QuizCmd(0), 57, 100, QuizCmd(3), 301, QuizCmd(4), 302, QUIZ_LIST_END});
    }
    return ArchiveFile(entries, 0);
}

// What the academy sees of the buffer when it runs again.
struct AcademyView {
    std::vector<std::uint8_t> items;
    std::uint8_t retestCourse = 0;
    std::uint8_t courseDone = 0;
};

class QuizAcademyWiring : public MgWiringTest {
  protected:
    QuizAcademyWiring() : MgWiringTest(QUIZ_NAME, gQuizFragment.entry) {
        Quiz_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        mRom.Put(QUIZ_BANK_ROM_START, BankArchive());
        const Bytes images = SparseArchive(
            512,
            {{QUIZ_DIGIT_IMAGES, ImageGroupFile(std::vector<SyntheticImage>(10, MakeImage(24, 32, 0, 2)))},
             {QUIZ_MARK_IMAGES, ImageGroupFile({MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2)})},
             {kNodeImages, ImageGroupFile({MakeImage(16, 8, 0, 2)})}},
            ImageGroupFile({}));
        const Bytes messages = SparseArchive(512,
                                             {{57, MessageTableFile(QuizLines("line ", 700))},
                                              {58, MessageTableFile(QuizLines("prompt ", 40))},
                                              {kRight, MessageTableFile(QuizLines("right ", 2))},
                                              {kWrong, MessageTableFile(QuizLines("wrong ", 3))}},
                                             MessageTableFile({}));
        const Bytes layouts = SparseArchive(
            256, {{QUIZ_ACADEMY_LAYOUT, QuizLayoutFile(QuizAcademyParts(kNodeImages, 57))}}, Bytes(4, 0));
        Bytes table(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
        PutBe32(table, 4 * 1, mRom.Add(images));
        PutBe32(table, 4 * 2, mRom.Add(messages));
        PutBe32(table, 4 * 3, mRom.Add(layouts));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, table);
    }
    ~QuizAcademyWiring() override {
        Quiz_ResetForTests();
        Save_ResetForTests();
    }

    // The academy asks for the quiz once with the request written into its buffer, and leaves when
    // it runs again, keeping what it reads there.
    AcademyView RunFromTheAcademy(const std::function<void(QuizInfo&)>& request) {
        AcademyView view;
        int runs = 0;
        mOverlays.OnRun("fragment44", [&](std::uint32_t, void* pointer) -> std::uint32_t {
            auto* info = reinterpret_cast<QuizInfo*>(static_cast<AcademyRecord*>(pointer)->quizBuffer);
            if (runs++ == 0) {
                request(*info);
                return 2;
            }
            view = {std::vector<std::uint8_t>(info->ReTest_koumoku, info->ReTest_koumoku + QUIZ_RETEST_ITEMS),
                    info->retestCourse, info->courseDone};
            return 0;
        });
        OnGameThread(
            [&] {
                Pad_Init();
                RomAssetTable_Load();
                ModelLoader_StartThread();
                GameState_Set(0);
                GameState_Set(GAME_STATE_ACADEMY);
                GameMain_Step();
                ModelLoader_StopThreadForTests();
            },
            12000);
        EXPECT_EQ(runs, 2) << "the academy ran again after the quiz";
        EXPECT_EQ(gQuiz.cancelled, 0);
        return view;
    }

    // The body with the academy's bank loaded from the flash as it is now, in a heap region given
    // back afterwards.
    void WithSaveBank(const std::function<void()>& body) {
        Save_ResetForTests();
        mFlash.Install();
        OnGameThread([&] {
            constexpr std::uint32_t kTag = GAME_TAG('T', 'S', 'A', 'V');
            Heap_PushTag(kTag);
            EXPECT_EQ(Save_EnsureBankLoaded(ACADEMY_SAVE_BANK), 1);
            body();
            Heap_PopTag(kTag);
        });
    }

    // A person who presses A at every prompt and answers every question (wrongly at the positions
    // given; the retest has counted its one question to position 1 when it is answered); buttons are let go
    // every other read, so that each press is a new one. With a limit, B instead of the answer once that many
    // questions have been asked.
    static ScriptedPads::Reaction Person(std::set<int> wrongAt, int breakAfter = 0) {
        return [wrongAt, breakAfter](std::size_t read) {
            PadFrame frame{};
            if (read % 2 != 0) {
                return frame;
            }
            switch (gQuiz.step) {
            case 4:
            case 15:
            case 17:
            case 63:
            case 73:
                frame[0].button = PAD_BUTTON_A;
                break;
            case 8:
            case 67: {
                const bool wrong = wrongAt.count(gQuiz.position) != 0;
                frame[0].button = kButtons[(gQuiz.correct + (wrong ? 1 : 0)) % 4];
                if (breakAfter > 0 && gQuiz.asked > breakAfter) {
                    frame[0].button = PAD_BUTTON_B;
                }
                break;
            }
            default:
                break;
            }
            return frame;
        };
    }

    FakeFlash mFlash;
};

// Course 1's test: eight right answers pass it and the class result reaches the flash; seven fail
// it and leave exactly the three wrong questions' numbers for the retest of the course.
TEST_F(QuizAcademyWiring, ATestIsTalliedAndPassedWithEightOrLeftToRetest) {
    struct Case {
        std::set<int> wrongAt;
        bool passed;
    };
    for (const Case& c : {Case{{1, 6}, true}, Case{{0, 4, 9}, false}}) {
        Quiz_ResetForTests();
        ScriptedPads pads({}, Person(c.wrongAt), kPersonReads);
        const AcademyView view = RunFromTheAcademy([](QuizInfo& info) {
            info.mode = QUIZ_MODE_KENTEI_2;
            info.level = 2;
            info.course = 1;
            info.retestCourse = QUIZ_NO_ITEM;
        });
        const auto passed = static_cast<int>(c.passed);
        EXPECT_EQ(gQuiz.players[0].score, 10 - static_cast<int>(c.wrongAt.size())) << passed;
        EXPECT_EQ(gQuiz.asked, 10) << passed;
        std::vector<std::uint8_t> expected(QUIZ_RETEST_ITEMS, QUIZ_NO_ITEM);
        if (!c.passed) {
            for (const int j : c.wrongAt) {
                // The pair's question number, as the draw named it.
                expected[j] = static_cast<std::uint8_t>((gQuiz.pool[j] - 370) / 2 + 1);
            }
        }
        EXPECT_EQ(view.items, expected) << passed;
        EXPECT_EQ(view.retestCourse, c.passed ? QUIZ_NO_ITEM : 1) << passed;
        EXPECT_EQ(std::string(gQuiz.questionBuffer), c.passed ? "line 11" : "line 6") << "the closing text";
        WithSaveBank([&] {
            EXPECT_EQ(Save_GetAcademyClassResult(ACADEMY_RESULT_QUIZ + 1), c.passed ? 1 : 0) << passed;
            EXPECT_EQ(Save_GetAcademyClassResult(ACADEMY_RESULT_QUIZ + 0), 0) << passed;
        });
        Save_ResetForTests();
        mFlash.image.assign(FakeFlash::kSize, 0xFF);
        mFlash.Install();
    }
}

// A pass the save cannot be read for is played to its end all the same and told as not recorded.
TEST_F(QuizAcademyWiring, APassTheSaveCannotBeReadForIsToldAsNotRecorded) {
    Port::ResetSaveFileWriterForTests();
    mFlash.failReadSector = 3;
    ScriptedPads pads({}, Person({1, 6}), kPersonReads);
    testing::internal::CaptureStderr();
    RunFromTheAcademy([](QuizInfo& info) {
        info.mode = QUIZ_MODE_KENTEI_2;
        info.level = 2;
        info.course = 1;
        info.retestCourse = QUIZ_NO_ITEM;
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "line 11") << "passed";
    EXPECT_EQ(Port::TakeSaveFailure(),
              "This test's pass was not recorded in the game's save: the save could not "
              "be read from the flash memory. Pass the test again to record it.");
    mFlash.failReadSector = -1;
    WithSaveBank([] { EXPECT_EQ(Save_GetAcademyClassResult(ACADEMY_RESULT_QUIZ + 1), 0); });
}

// Mode 0 asks question after question from the pool's first place and never ends by itself; B
// during the thirteenth question breaks it off with nothing left to retest.
TEST_F(QuizAcademyWiring, AllQuestionsRunsUntilBrokenOffDuringAQuestion) {
    ScriptedPads pads({}, Person({}, 12), kPersonReads);
    const AcademyView view = RunFromTheAcademy([](QuizInfo& info) {
        info.mode = QUIZ_MODE_ALL_QUESTIONS;
        info.retestCourse = 2;
    });
    EXPECT_EQ(gQuiz.asked, 13);
    EXPECT_EQ(gQuiz.players[0].score, 12);
    EXPECT_EQ(gQuiz.position, 0);
    EXPECT_EQ(view.items, std::vector<std::uint8_t>(QUIZ_RETEST_ITEMS, QUIZ_NO_ITEM));
    EXPECT_EQ(view.retestCourse, QUIZ_NO_ITEM);
    EXPECT_EQ(std::string(gQuiz.questionBuffer), "prompt 36");
}

// The retest of course 1's question 3. Answered right, its lesson bit is set; with the retest
// course matching, every copy of the question leaves the retest items and the last unread lesson
// completes the course; with another retest course the items stay as they were. Answered wrong,
// nothing changes, and an earlier retest's completed course is not reported again.
TEST_F(QuizAcademyWiring, ARightRetestSetsItsProgressAndClearsItsItemsOnlyForItsCourse) {
    struct Case {
        bool right;
        std::uint8_t retestCourse;
        std::vector<std::uint8_t> items;
        std::uint8_t courseDone;
    };
    const std::vector<std::uint8_t> before{3, 5, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {{true, 1, {0, 5, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1},
                          {true, 0, before, 0},
                          {false, 1, before, 0}};
    for (const Case& c : cases) {
        Quiz_ResetForTests();
        if (c.courseDone == 1) {
            // Every other lesson of course 1 read: this answer completes the course.
            WithSaveBank([] {
                for (std::uint16_t lesson = 0; lesson < 11; ++lesson) {
                    AcademyLib_SetProgressBit(1, lesson, lesson != 2 ? 1 : 0);
                }
                Save_SealRecord(ACADEMY_SAVE_KIND, 0);
                EXPECT_EQ(Save_WriteBank(ACADEMY_SAVE_BANK), 1);
            });
        }
        ScriptedPads pads({}, Person(c.right ? std::set<int>{} : std::set<int>{1}), kPersonReads);
        const AcademyView view = RunFromTheAcademy([&](QuizInfo& info) {
            info.courseDone = 1;
            info.mode = QUIZ_MODE_RETEST;
            info.course = 1;
            info.question = 3;
            info.retestCourse = c.retestCourse;
            std::memcpy(info.ReTest_koumoku, before.data(), before.size());
        });
        const std::string what = std::string(c.right ? "right" : "wrong") + " with retest course " +
                                 std::to_string(c.retestCourse);
        EXPECT_EQ(gQuiz.players[0].result, c.right ? QUIZ_RESULT_CORRECT : QUIZ_RESULT_WRONG) << what;
        EXPECT_EQ(view.items, c.items) << what;
        EXPECT_EQ(view.retestCourse, c.retestCourse) << what;
        EXPECT_EQ(view.courseDone, c.courseDone) << what;
        EXPECT_EQ(std::string(gQuiz.questionBuffer), c.right ? "line 16" : "line 17") << what;
        WithSaveBank([&] {
            EXPECT_EQ(AcademyLib_TestProgressBit(1, 2), c.right ? 1 : 0) << what;
            EXPECT_EQ(Save_GetAcademyClassResult(ACADEMY_RESULT_LESSONS + 1), c.courseDone) << what;
        });
        Save_ResetForTests();
        mFlash.image.assign(FakeFlash::kSize, 0xFF);
        mFlash.Install();
    }
}

} // namespace
} // namespace AcademyWiring
} // namespace KorvaneTest
