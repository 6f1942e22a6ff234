// The quiz set-up over panel places of the test's own: where it resumes by the session's first quiz
// field (an unknown one goes back), the level menus' cursor and choice (level = 2 - cursor, up and
// down together, A over B, the player who pressed A given to the quiz), quiz mode 4's way through
// the player entry and its way back, and the heap regions left as they were.

#include "FrontEndScreenFixture.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_front_end/MgQuizSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class MgQuizSetupTest : public MgFrontEndScreenTest {
  protected:
    MgQuizSetupTest() {
        for (int k = 0; k < MG_QUIZ_LEVEL_PANELS; ++k) {
            gMgQuizLevelPlaces[k] = Vec3f{0.0f, 40.0f - 40.0f * static_cast<float>(k), 0.0f};
        }
        QuizRequest_Init(&gQuizRequest);
        mFree = Heap_GetFreeBytes();
    }
    ~MgQuizSetupTest() override {
        std::memset(gMgQuizLevelPlaces, 0, sizeof gMgQuizLevelPlaces);
        QuizRequest_Init(&gQuizRequest);
        gMgQuizLevel = nullptr;
    }

    static MgQuizSetup& Quiz() { return gMgSelectState.quizSetup; }
    static std::int32_t QuizFrame(Pads p = {}) {
        return Frame([] { return MgQuizSetup_Update(&Quiz()); }, p);
    }
    static MgQuizLevel& Level() {
        return Quiz().step == MG_QUIZ_SETUP_LEVEL_B ? Quiz().levelB : Quiz().levelA;
    }
    // Started where the first quiz field says, the quiz levels as given.
    void Begin(std::uint32_t resume, std::uint32_t levelA = 1, std::uint32_t levelB = 1) {
        mSession->placing[0] = resume;
        mSession->placing[2] = levelA;
        mSession->placing[3] = levelB;
        MgQuizSetup_Init(&Quiz(), mSession.get());
    }
    static void SettleLevel() { Settle([] { return MgQuizSetup_Update(&Quiz()); }, Level().state); }
    static void SettleEntry() { Settle([] { return MgQuizSetup_Update(&Quiz()); }, Quiz().entry.state); }
    static std::int32_t FinishQuiz() { return Finish([] { return MgQuizSetup_Update(&Quiz()); }, MG_QUIZ_SETUP_BUSY); }
    // The set-up ended as the front end ends it: every region it pushed is popped again.
    void ExpectHeapAsBefore() {
        MgQuizSetup_End();
        EXPECT_EQ(Heap_GetFreeBytes(), mFree);
    }

    std::int32_t mFree = 0;
};

// The first quiz field: 0 or 1 resume at level menu A, 2 at the player entry, 3 at level menu B, on
// the cursor of the level stored for that menu (level 2 on top); any other value goes back to the
// mode menu at once rather than show nothing to choose from.
TEST_F(MgQuizSetupTest, ItResumesWhereTheFirstQuizFieldSays) {
    struct Case {
        std::uint32_t resume, levelA, levelB;
        std::int32_t step, cursor;
    };
    const Case cases[] = {
        {0, 2, 0, MG_QUIZ_SETUP_LEVEL_A, 0}, {1, 0, 2, MG_QUIZ_SETUP_LEVEL_A, 2},
        {1, 7, 0, MG_QUIZ_SETUP_LEVEL_A, 1}, {3, 0, 0, MG_QUIZ_SETUP_LEVEL_B, 2},
        {2, 0, 0, MG_QUIZ_SETUP_PLAYERS, -1}, {7, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resume);
        mSession->kind = 3;
        Begin(c.resume, c.levelA, c.levelB);
        EXPECT_EQ(Quiz().step, c.step);
        if (c.cursor >= 0) {
            EXPECT_EQ(Level().cursor, c.cursor);
            EXPECT_EQ(gMgQuizLevel, nullptr) << "published by its first update";
            QuizFrame();
            EXPECT_EQ(gMgQuizLevel, &Level());
            MgQuizLevel_End();
        } else if (c.step == MG_QUIZ_SETUP_PLAYERS) {
            EXPECT_EQ(Quiz().entry.state, MG_SCREEN_ARRIVING);
            MgQuizSetup_LeavePlayers(&Quiz());
        } else {
            EXPECT_EQ(QuizFrame(), MG_QUIZ_SETUP_BACK);
        }
        ExpectHeapAsBefore();
    }
}

// Level menu A: the cursor wraps over the three panels (up and down together keep it but sound);
// A gives level 2 - cursor to the third quiz field with MG_mode 3, the first field 1 and the quiz's
// player the one who pressed; A with B chooses.
TEST_F(MgQuizSetupTest, LevelMenuAStoresTheChosenLevel) {
    struct Case {
        std::uint32_t level;
        std::vector<std::uint16_t> moves;
        Pads confirm;
        std::uint32_t chosen;
        std::uint8_t player;
    };
    const Case cases[] = {
        {2, {}, {kA}, 2, 0x01},
        {0, {kDown}, {kA}, 2, 0x01},
        {1, {kUp, kUp}, {0, 0, kA | kB}, 0, 0x04},
        {1, {kUp | kDown}, {kA}, 1, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.moves.size());
        mSession->humans = 0x4;
        mSession->seriesMode = 0;
        Begin(0, c.level);
        SettleLevel();
        TakeEffects();
        for (std::uint16_t move : c.moves) {
            QuizFrame({move});
            EXPECT_EQ(CursorSounds(), 1);
            SettleLevel();
        }
        EXPECT_EQ(QuizFrame(c.confirm), MG_QUIZ_SETUP_BUSY);
        EXPECT_EQ(Level().choice, 3 - Level().cursor);
        EXPECT_EQ(TakeEffects(), std::vector<std::int32_t>{kConfirmSound});
        EXPECT_EQ(FinishQuiz(), MG_QUIZ_SETUP_START);
        EXPECT_EQ(mSession->placing[2], c.chosen);
        EXPECT_EQ(mSession->placing[0], 1u);
        EXPECT_EQ(mSession->seriesMode, 3);
        EXPECT_EQ(gQuizRequest.players, c.player);
        EXPECT_TRUE(Cues().empty());
        ExpectHeapAsBefore();
    }
}

// B on level menu A goes back to the mode menu and changes nothing.
TEST_F(MgQuizSetupTest, BOnLevelMenuAGoesBack) {
    Begin(0, 1);
    SettleLevel();
    QuizFrame({kB});
    EXPECT_EQ(Level().choice, MG_QUIZ_LEVEL_BACK);
    EXPECT_EQ(FinishQuiz(), MG_QUIZ_SETUP_BACK);
    EXPECT_EQ(Cues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(mSession->placing[2], 1u);
    EXPECT_EQ(mSession->seriesMode, 0);
    ExpectHeapAsBefore();
}

// Quiz mode 4: the player entry, then level menu B; B there goes back to the player entry, B on the
// player entry back to the mode menu. Through the go panel again and A on level menu B the fourth
// quiz field takes the level, with MG_mode 4 and the first field 3.
TEST_F(MgQuizSetupTest, QuizModeFourGoesThroughThePlayerEntryAndBack) {
    mSession->kind = 3;
    mSession->humans = 0x3;
    const auto throughEntry = [] {
        SettleEntry();
        for (int f = 0; f < 30 && MgPlayerEntry_IsGoPanelIdle(&Quiz().entry) == 0; ++f) {
            QuizFrame();
        }
        QuizFrame({kDown});
        ASSERT_EQ(Quiz().entry.cursor, 1);
        SettleEntry();
        QuizFrame({kA});
        for (int f = 0; f < 200 && Quiz().step != MG_QUIZ_SETUP_LEVEL_B; ++f) {
            ASSERT_EQ(QuizFrame(), MG_QUIZ_SETUP_BUSY);
        }
        ASSERT_EQ(Quiz().step, MG_QUIZ_SETUP_LEVEL_B);
    };
    Begin(2, 1, 0);
    ASSERT_EQ(Quiz().step, MG_QUIZ_SETUP_PLAYERS);
    throughEntry();
    EXPECT_EQ(Level().cursor, 2) << "level 0 at the bottom";
    SettleLevel();
    QuizFrame({kB});
    for (int f = 0; f < 200 && Quiz().step != MG_QUIZ_SETUP_PLAYERS; ++f) {
        EXPECT_EQ(QuizFrame(), MG_QUIZ_SETUP_BUSY);
    }
    ASSERT_EQ(Quiz().step, MG_QUIZ_SETUP_PLAYERS);
    SettleEntry();
    QuizFrame({kB});
    EXPECT_EQ(FinishQuiz(), MG_QUIZ_SETUP_BACK);
    EXPECT_EQ(mSession->seriesMode, 0);
    ExpectHeapAsBefore();

    Begin(2, 1, 0);
    throughEntry();
    SettleLevel();
    QuizFrame({kUp});
    SettleLevel();
    QuizFrame({kA});
    EXPECT_EQ(FinishQuiz(), MG_QUIZ_SETUP_START);
    EXPECT_EQ(mSession->placing[3], 1u);
    EXPECT_EQ(mSession->placing[0], 3u);
    EXPECT_EQ(mSession->seriesMode, 4);
    ExpectHeapAsBefore();
}

} // namespace
} // namespace KorvaneTest
