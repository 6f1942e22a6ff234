// The academy's class battles over a course layout, trainers and battle records of the test's own
// and bank 3 of a save on a flash of the test's own, reached through the page table: the scoring
// of a battle's outcome and party, the marks, the choices of the trainer row and its menu, the
// completed course's sequence with its celebration, and portraits the archive cannot give.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyMarkers.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyClass.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveProgress.h"

#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace ClassCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kR = PAD_BUTTON_R, kUp = PAD_BUTTON_D_UP,
                        kDown = PAD_BUTTON_D_DOWN, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
// Made-up addresses at which the fixture installs its trainer records and colours.
constexpr std::uint32_t kTrainers = 0x81E70000u, kColours = 0x81E71000u;
constexpr std::uint16_t kLayouts[3] = {81, 71, 60};
constexpr int kCounts[3] = {7, 5, 4};
// Where each course starts in the saved scores, the running sum of the counts: 7 trainers, then 7
// + 5 = 12. Trainer 2 of course 1 therefore has position 9.
constexpr int kFirstScores[3] = {0, 7, 12};
constexpr std::size_t kOutcome = 2502;

// Names must come to four letters for NameOf, so a prefix of three goes with a single digit.
std::string Id(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

std::uint32_t NameOf(const std::string& s) {
    return UI_NAME(s[0], s[1], s[2], s[3]);
}

// One layout serves the three courses, with as many trainer pictures as the course has trainers.
// "clr", "oth" and "por" count from 0, but "ff_" and "fb_" from 1.
Bytes CourseLayout(int trainers) {
    LayoutWriter w;
    w.Group("CLAS").Down();
    w.Texts({"msg1", "msg2", "name", "endd", "shob", "true", "yes1", "no01", "no02", "mes0", "mes1", "mes2", "nmST",
             "nmRV"});
    w.Images({"Abtn", "AAAA", "aaaa", "abtn", "swin", "stme", "strt", "joba", "r_l_", "r_r_", "sanl", "sanr", "yub1",
              "yub2", "yub3"});
    w.Box("wind");
    for (int i = 0; i < trainers; ++i) {
        w.Image(Id("clr", i).c_str()).Image(Id("oth", i).c_str()).Image(Id("por", i).c_str(), 70 * i, 50);
        w.Image(Id("ff_", i + 1).c_str()).Image(Id("fb_", i + 1).c_str());
    }
    return w.Up().Done();
}

// Gives the page its trainers, a raw battle record and a link to it, so a test can set up a
// finished battle with Battle() and come back from it with Return().
class ClassBattles : public AcademyPageTest {
  protected:
    ClassBattles() {
        for (int c = 0; c < 3; ++c) {
            AddLayout(kLayouts[c], CourseLayout(kCounts[c]));
        }
        // Page 36 is an empty place to come from: its entry in the page table is cleared below, so
        // it does nothing of its own.
        AddLayout(36, LayoutWriter().Group("NONE").Done());
        // Trainer i of course c: lesson party {10 c + i + 1, 10 c + i + 2, 10 c + i + 3}.
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < kCounts[c]; ++i) {
                // Records are 68 bytes long and follow one another through the three courses, in
                // the order of the saved scores.
                std::uint8_t* r = mTrainers.data() + 68 * (kFirstScores[c] + i);
                const std::uint32_t ids[4] = {0, NameOf(Id("clr", i)), NameOf(Id("oth", i)), NameOf(Id("por", i))};
                for (int k = 0; k < 4; ++k) {
                    for (int b = 0; b < 4; ++b) {
                        // The names are stored with their highest byte first, whatever the byte
                        // order of the machine running the test.
                        r[4 * k + b] = static_cast<std::uint8_t>(ids[k] >> (24 - 8 * b));
                    }
                }
                r[24] = 0;
                r[25] = 2;
                for (int k = 0; k < 3; ++k) {
                    r[26 + k] = static_cast<std::uint8_t>(10 * c + i + 1 + k);
                }
            }
        }
        // Each course's table lifted at its own address.
        InstallData({{kTrainers, 0, mTrainers.data()},
                     {kTrainers + 68 * 7, 0, mTrainers.data() + 68 * 7},
                     {kTrainers + 68 * 12, 0, mTrainers.data() + 68 * 12},
                     {kColours, 0, mColours},
                     {kColours + 3, 0, mColours + 3},
                     {kColours + 9, 0, mColours + 9}});
        // Kept in a method of its own because a test that calls ResetAcademy has to set the
        // addresses again, and the link with them.
        SetData();
        gAcademy.link = &mLink;
        // The link points at the vector's bytes, so Battle() may overwrite them but must not
        // resize the vector.
        mLink.setup = reinterpret_cast<BattleSetup*>(mBattle.data());
        gAcademyPages[36] = AcademyPage{};
    }
    void SetData() {
        for (int c = 0; c < 3; ++c) {
            gAcademyData.classTrainers[c] = kTrainers + 68 * kFirstScores[c];
        }
        gAcademyData.burstColour = kColours;
        gAcademyData.winColours = kColours + 3;
        gAcademyData.celebrationColours = kColours + 9;
    }
    // The player's party and the battle's outcome.
    void Battle(std::vector<std::uint8_t> species, std::uint8_t outcome, std::vector<std::uint16_t> hp = {9, 9, 9}) {
        std::fill(mBattle.begin(), mBattle.end(), 0);
        const std::size_t at[3] = {24, 112, 200};
        for (int k = 0; k < 3; ++k) {
            mBattle[at[k]] = species[k];
            std::memcpy(mBattle.data() + at[k] + 38, &hp[k], 2);
        }
        mBattle[kOutcome] = outcome;
    }
    // Back from a battle of the course's trainer.
    void Return(int course, int trainer) {
        // Leaves the class page first, so that Open enters it anew. The entry argument and the
        // link must be set before that, as the scoring happens on entering.
        Academy_SetPage(36);
        gAcademy.entryArg = ACADEMY_ENTRY_FROM_BATTLE;
        mLink.roomIndex = static_cast<std::uint8_t>(course);
        mLink.row = static_cast<std::uint8_t>(trainer);
        Open(ACADEMY_PAGE_CLASS_BATTLE);
    }
    // Follows the link, so the room has to be set before a node is looked up.
    std::uint16_t Layout() const { return kLayouts[mLink.roomIndex]; }
    bool HasContent(const char* name) { return (Node(Layout(), name)->flags & UI_NODE_SHOWN) != 0; }

    std::vector<std::uint8_t> mTrainers = std::vector<std::uint8_t>(68 * 16, 0);
    std::uint8_t mColours[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Long enough to hold the outcome at 2502.
    std::vector<std::uint8_t> mBattle = std::vector<std::uint8_t>(2504, 0);
    AcademyLink mLink{};
};

TEST_F(ClassBattles, ABattlesOutcomeAndPartyAreScoredAndOneBeatenWithTheLessonsPartyStaysSo) {
    struct Case {
        const char* what;
        // Scores: 0 is not yet beaten, 1 beaten with the lesson's party, 2 beaten with another, 3
        // lost.
        std::uint8_t before;
        std::vector<std::uint8_t> party;
        // 0 and 4 count as a win, 1 and 2 as a loss.
        std::uint8_t outcome;
        std::vector<std::uint16_t> hp;
        std::uint8_t after;
        std::uint16_t state;
        // Offsets of the two messages within the trainer's block of ten, which starts at 10 * 9 =
        // 90.
        int first, second;
        // True when a score of 0 or 3 turns into 1. Coming from 2 the trainer was beaten before,
        // so there is no fanfare and the mark shows at once.
        bool newly;
    };
    // Trainer 2 of course 1 (position 9): lesson party 13, 14, 15.
    const Case cases[] = {
        {"the lesson's party in another order", 0, {15, 13, 14}, 0, {9, 9, 9}, 1, 4, 3, 4, true},
        {"the lesson's party with one fainted", 0, {13, 14, 15}, 0, {9, 0, 9}, 1, 4, 3, 5, true},
        {"only bit 2 of the outcome still wins", 3, {13, 14, 15}, 4, {9, 9, 9}, 1, 4, 3, 4, true},
        {"another party", 0, {13, 14, 16}, 0, {9, 9, 9}, 2, 4, 6, 7, false},
        {"duplicates count as often as they are there", 0, {13, 13, 15}, 0, {9, 9, 9}, 2, 4, 6, 7, false},
        {"after another party, the lesson's: at once", 2, {14, 15, 13}, 0, {9, 9, 9}, 1, 4, 3, 4, false},
        {"another party after a loss", 3, {1, 2, 3}, 0, {9, 9, 9}, 2, 4, 6, 7, false},
        {"a loss after another party", 2, {13, 14, 15}, 1, {9, 9, 9}, 3, 6, 8, 9, false},
        {"a loss never touches a trainer beaten", 1, {13, 14, 15}, 2, {9, 9, 9}, 1, 6, 8, 9, false},
        {"another party never touches one either", 1, {1, 2, 3}, 0, {9, 9, 9}, 1, 4, 6, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared academy. The reset comes before the score is saved, and
        // the data and link it clears are put back.
        ResetAcademy();
        SetData();
        gAcademy.link = &mLink;
        Save_SetAcademyScore(9, c.before);
        Battle(c.party, c.outcome, c.hp);
        // Counted after the starting score is saved, so that write is not taken for one made by
        // the page.
        const int runs = mFlash.programRuns;
        Return(1, 2);
        EXPECT_EQ(Save_GetAcademyScore(9), c.after);
        EXPECT_EQ(mFlash.programRuns > runs, c.before != 1) << "written unless the score was 1";
        EXPECT_EQ(gAcademyClass.state, c.state);
        EXPECT_EQ(gAcademyClass.cursor, 2);
        EXPECT_EQ(TextIndex(71, "msg1"), 90 + c.first);
        EXPECT_EQ(TextIndex(71, "msg2"), 90 + c.second);
        EXPECT_EQ(TextIndex(71, "name"), 186 + 9);
        EXPECT_EQ(gAcademyClass.newlyBeaten, c.newly ? 1 : 0);
        // The cleared mark waits for the fanfare when newly beaten.
        EXPECT_EQ(HasContent("clr2"), c.after == 1 && !c.newly);
        EXPECT_EQ(HasContent("oth2"), c.after == 2);
        // One trainer beaten does not complete the course while the others still have no score of
        // 1.
        EXPECT_EQ(Save_GetAcademyClassResult(1), 0);
    }
}

TEST_F(ClassBattles, ABattleWithoutAResultScoresNothing) {
    Save_SetAcademyScore(0, 2);
    // Outcome 1 would turn the score of 2 into 3 if it were counted. lastOrderResult is what marks
    // the battle as having no result.
    Battle({1, 2, 3}, 1);
    mLink.lastOrderResult = 1;
    const int runs = mFlash.programRuns;
    Return(0, 0);
    EXPECT_EQ(Save_GetAcademyScore(0), 2);
    EXPECT_EQ(mFlash.programRuns, runs);
    EXPECT_EQ(gAcademyClass.state, 0);
    // Used up on entering, so a later visit is not taken for a return from battle.
    EXPECT_EQ(gAcademy.entryArg, 0);
    EXPECT_EQ(TextIndex(81, "msg1"), 2) << "the score's own message";
    EXPECT_EQ(TextIndex(81, "msg2"), 9);
}

TEST_F(ClassBattles, TheTrainerRowItsMenuAndTheExplanationsLeadWhereTheyShould) {
    mLink.roomIndex = 2;
    // Position 13 is trainer 1 of this course, 12 + 1, the one the moves below end on.
    Save_SetAcademyScore(13, 1);
    Open(ACADEMY_PAGE_CLASS_BATTLE);
    EXPECT_EQ(gAcademyClass.trainerCount, 4);
    EXPECT_EQ(gAcademyClass.state, 0);
    EXPECT_TRUE(Shown(60, "strt"));
    EXPECT_FALSE(Shown(60, "swin"));
    // Along the row, within its four trainers.
    struct Move {
        std::uint16_t buttons;
        int cursor;
        bool cue;
    };
    // The link's row follows the cursor on each move. At either end the press is ignored and gives
    // no cue.
    for (const Move& m : std::vector<Move>{{kLeft, 0, false}, {kRight, 1, true}, {kRight, 2, true}, {kRight, 3, true},
                                           {kRight, 3, false}, {kLeft, 2, true}}) {
        TakeCues();
        EXPECT_EQ(Press(m.buttons), ACADEMY_PAGE_CLASS_BATTLE);
        EXPECT_EQ(gAcademyClass.cursor, m.cursor);
        EXPECT_EQ(TakeCues(), m.cue ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
        EXPECT_EQ(mLink.row, m.cursor);
        EXPECT_EQ(TextIndex(60, "name"), 186 + 12 + m.cursor);
    }
    Press(kLeft);
    EXPECT_EQ(Colours(60, "name"), (std::vector<std::uint32_t>{0xC8C8C8FFu, 0xC8C8C8FFu})) << "a trainer beaten";
    // The trainer's block of ten messages is indexed by the score: position 13 with score 1 gives
    // 131.
    EXPECT_EQ(TextIndex(60, "msg1"), 10 * 13 + 1);
    EXPECT_TRUE(HasContent("nmST"));
    EXPECT_FALSE(HasContent("nmRV"));

    // R: two pages of explanations, B back from the first, A on from the first, A back from the second.
    EXPECT_EQ(Press(kR | kA), ACADEMY_PAGE_CLASS_BATTLE);
    EXPECT_EQ(gAcademyClass.state, 1);
    EXPECT_TRUE(HasContent("mes0"));
    EXPECT_TRUE(Shown(60, "Abtn"));
    Press(kA);
    EXPECT_EQ(gAcademyClass.state, 2);
    EXPECT_TRUE(HasContent("mes1"));
    EXPECT_FALSE(HasContent("mes0"));
    Press(kB);
    EXPECT_EQ(gAcademyClass.state, 1);
    Press(kB);
    EXPECT_EQ(gAcademyClass.state, 0);
    EXPECT_FALSE(Shown(60, "Abtn"));
    // In order: the last move along the row, R opening the first page, A going on to the second,
    // and the two steps back.
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 192, 193, 3, 3}));

    // A: the menu; its choices within three, B or the third one back.
    Press(kA);
    EXPECT_EQ(gAcademyClass.state, 3);
    EXPECT_TRUE(HasContent("yes1"));
    EXPECT_TRUE(Shown(60, "swin"));
    Press(kUp);
    EXPECT_EQ(gAcademyClass.choice, 0);
    // Three presses for two moves: the third finds the last choice and gives no cue, as the list
    // of cues below confirms.
    Press(kDown);
    Press(kDown);
    Press(kDown);
    EXPECT_EQ(gAcademyClass.choice, 2);
    EXPECT_TRUE(Shown(60, "yub3"));
    EXPECT_FALSE(Shown(60, "yub1"));
    Press(kA);
    EXPECT_EQ(gAcademyClass.state, 0);
    EXPECT_FALSE(HasContent("yes1"));
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{192, 1, 1, 3}));

    // The second: the trainer's lesson.
    Press(kA);
    Press(kDown);
    // The lesson page is picked by the course, and the cursor is saved so the trainer is known
    // afterwards.
    EXPECT_EQ(Press(kA), ACADEMY_PAGE_LESSONS_0 + 2);
    EXPECT_EQ(gAcademyClass.savedCursor, 1);
    Open(ACADEMY_PAGE_LESSONS_0 + 2);
    Open(ACADEMY_PAGE_CLASS_BATTLE);
    // The first: the battle, after which the page stays put.
    Press(kA);
    EXPECT_EQ(Press(kA), ACADEMY_PAGE_CLASS_BATTLE);
    EXPECT_EQ(gAcademy.exitCode, ACADEMY_EXIT_BATTLE);
    EXPECT_EQ(mLink.row, 0);
    // While an exit is asked for, the page takes no buttons. Once the code is back to staying, the
    // first B closes the menu and the second leaves.
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_CLASS_BATTLE) << "nothing more once the battle is asked for";
    gAcademy.exitCode = ACADEMY_EXIT_STAY;
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_CLASS_BATTLE);
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_HALL);
}

TEST_F(ClassBattles, TheLastTrainerBeatenCompletesTheCourseAndItIsCelebratedOnce) {
    // Positions 12 to 14 are beaten and 15 is open, so the next win completes the course.
    for (int i = 0; i < 4; ++i) {
        Save_SetAcademyScore(12 + i, i == 3 ? 0 : 1);
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the course completed" : "won again");
        TakeCues();
        // A fixed seed gives the bursts the same random numbers on each run.
        Random_LibSetSeed(7);
        // Trainer 3 of course 2 has the lesson party 24, 25, 26, since 10 * 2 + 3 + 1 is 24.
        Battle({26, 24, 25}, 0);
        Return(2, 3);
        EXPECT_EQ(Save_GetAcademyClassResult(2), 1);
        // The result from before this battle. It decides below whether the course is celebrated,
        // because the saved result is 1 in both rounds by then.
        EXPECT_EQ(gAcademyClass.previousResult, round == 0 ? 0 : 1);
        EXPECT_EQ(gAcademyClass.state, 4);
        EXPECT_EQ(gAcademyClass.fanfare, 1);
        const std::vector<std::int32_t> firstCues = TakeCues();
        EXPECT_EQ(firstCues, std::vector<std::int32_t>{206}) << "a burst for the win";
        // The fanfare ends at once here; the cleared mark then shows.
        EXPECT_EQ(HasContent("clr3"), round == 1);
        // This press ends the fanfare and brings up the mark, but the state stays 4. It takes
        // another press to go on.
        Press(kA);
        EXPECT_EQ(gAcademyClass.fanfare, 0);
        EXPECT_TRUE(HasContent("clr3"));
        EXPECT_EQ(gAcademyClass.state, 4) << "A waits for the fanfare's end";
        Press(kA);
        EXPECT_EQ(gAcademyClass.state, 5);
        EXPECT_EQ(Press(kA), ACADEMY_PAGE_CLASS_BATTLE);
        if (round == 1) {
            EXPECT_EQ(gAcademyClass.state, 0) << "no second celebration";
            EXPECT_EQ(gAcademy.entryArg, 0);
            break;
        }
        EXPECT_EQ(gAcademyClass.state, 8);
        EXPECT_EQ(TextIndex(60, "msg2"), 226);
        EXPECT_FALSE(Shown(60, "wind"));
        Press(kA);
        EXPECT_EQ(gAcademyClass.state, 9);
        EXPECT_TRUE(HasContent("endd"));
        TakeCues();
        int updates = 0;
        // Buttons are held down to show that they cannot cut the celebration short. The limit of
        // 400 keeps a state that never ends from hanging the test.
        while (gAcademyClass.state == 9 && updates < 400) {
            Press(kA | kB);
            ++updates;
        }
        EXPECT_EQ(updates, 182) << "181 counted frames, then the next state";
        const std::vector<std::int32_t> bursts = TakeCues();
        EXPECT_FALSE(bursts.empty());
        for (const std::int32_t cue : bursts) {
            EXPECT_EQ(cue, 207);
        }
        EXPECT_EQ(gAcademyClass.state, 10);
        // Course 2 is the sole one completed, which is the {2} case of the next test.
        EXPECT_EQ(TextIndex(60, "msg2"), 229);
        EXPECT_EQ(TextIndex(60, "endd"), 242);
        EXPECT_EQ(Press(kA), ACADEMY_PAGE_HALL);
        EXPECT_EQ(gAcademy.entryArg, 0);
    }
}

TEST_F(ClassBattles, AfterTheCelebrationTheBoxTellsHowFarTheCoursesAreDone) {
    struct Case {
        std::vector<int> done;
        std::uint16_t text;
    };
    // Course 2 decides first: done together with 5 it gives 230, otherwise 229, even with 0 and 3
    // done as well. Without it, a course and the one three above it, such as 1 and 4, give 228.
    // Courses that do not pair up that way, such as 0 and 4, give 227.
    const Case cases[] = {
        {{2, 5}, 230}, {{2}, 229}, {{2, 0, 3}, 229}, {{1, 4}, 228}, {{0, 3}, 228},
        {{0, 4}, 227}, {{5, 1}, 227}, {{}, 227},
    };
    Open(ACADEMY_PAGE_CLASS_BATTLE);
    for (const Case& c : cases) {
        // Results stay in the save from one case to the next, so the six are cleared first.
        for (int r = 0; r < 6; ++r) {
            Save_SetAcademyClassResult(r, 0);
        }
        for (const int r : c.done) {
            Save_SetAcademyClassResult(r, 1);
        }
        // Going straight to the state brings up the message without playing the celebration.
        AcademyClass_SetState(10);
        EXPECT_EQ(TextIndex(81, "msg2"), c.text) << testing::PrintToString(c.done);
    }
}

TEST_F(ClassBattles, APortraitTheArchiveCannotGiveIsNotDrawn) {
    Open(ACADEMY_PAGE_CLASS_BATTLE);
    // Holds the premise: with a portrait loaded, an empty display list would not be expected.
    ASSERT_EQ(gAcademyClass.trainers[0].portraits[0], nullptr) << "no pictures in the test's set";
    UiNode* portrait = Node(81, "por0");
    ASSERT_EQ(portrait->callback, &AcademyClass_PortraitCallback);
    gAcademyClass.state = 1;
    Mark();
    // Called directly and not by drawing the whole layout, so what is written after Mark() comes
    // from this callback alone.
    portrait->callback(UI_EVENT_DRAW, portrait);
    EXPECT_EQ(Written(), std::vector<DisplayCommand>{});
}

} // namespace
} // namespace ClassCases
} // namespace KorvaneTest
