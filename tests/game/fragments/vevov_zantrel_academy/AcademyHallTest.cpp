// The academy's hall over layouts of the test's own and bank 3 of a save on a flash of the test's
// own, reached through the page table: the board's marks and cursor by what is done and mastered,
// what A opens from each column, the silent award at init, and the medal's award sequence after a
// preset with its save write, its music and its wait for the voices.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyHall.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace HallCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN,
                        kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
// Layout numbers handed to the fixture's Shown, Node and TextIndex: the board with its cells,
// medals and help line, and the layout that holds the A mark.
constexpr std::uint16_t kBoard = 206, kButtons = 155;
// Bank 3's academy record in flash, and its level byte.
constexpr std::uint32_t kAcademyRecordOffset = 1560, kLevelByte = 75;

// The cursor mark of a cell.
std::string MarkOf(int column, int row) {
    // Columns 0 to 2 count row by row from 1 to 9, and column 3 takes 10 to 12. Column 2, row 1
    // gives 3 * 1 + 2 + 1 = 6, so "te_6"; column 3, row 0 gives "te10". The underscore goes at two
    // digits, which keeps each name at four characters.
    const int n = column < 3 ? 3 * row + column + 1 : 10 + row;
    return n < 10 ? "te_" + std::to_string(n) : "te" + std::to_string(n);
}

// Packs the four colour bytes with the first one highest, so the result doesn't depend on the
// host's byte order: F0 E6 6E FF reads as 0xF0E66EFF. The cast is unchecked, so the node must be
// an image node.
std::uint32_t Prim(const UiNode* node) {
    const std::uint8_t* c = reinterpret_cast<const UiImageNode*>(node)->prim;
    return static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
           static_cast<std::uint32_t>(c[2]) << 8 | c[3];
}

class Hall : public AcademyPageTest {
  protected:
    Hall() {
        AddAcademyLayouts();
        // The hall writes the chosen course and the quiz request through this link. The tests that
        // call ResetAcademy set it again afterwards, before they open the hall.
        gAcademy.link = &mLink;
        mLink.quizBuffer = mQuiz;
    }
    // Looks at all twelve cells and not just the expected one, so comparing the result with a
    // single name also proves that no second cursor mark is left showing. The order is row by row.
    std::vector<std::string> ShownMarks() {
        std::vector<std::string> shown;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (Shown(kBoard, MarkOf(column, row).c_str())) {
                    shown.push_back(MarkOf(column, row));
                }
            }
        }
        return shown;
    }
    // Runs the hall, pressing A whenever the A mark shows, until the cursor is back; the states seen.
    std::vector<int> RunSequence(std::vector<std::uint8_t>* levels = nullptr) {
        std::vector<int> states;
        // The empty check lets the first pass run even if the hall is already at the cursor. The
        // limit of 400 updates ends a sequence that hangs; the state list then doesn't end in the
        // cursor state, and the caller's comparison fails.
        for (int i = 0; i < 400 && (states.empty() || gAcademyHall.sequence != ACADEMY_HALL_CURSOR); ++i) {
            if (states.empty() || states.back() != gAcademyHall.sequence) {
                states.push_back(gAcademyHall.sequence);
                // The level is read when a state is first seen, before that state's next update,
                // so levels[i] belongs to states[i]. The closing state added after the loop has no
                // level, which leaves this list one shorter.
                if (levels != nullptr) {
                    levels->push_back(Save_GetAcademyLevel());
                }
            }
            // B goes in with each update, and the page must still stay the hall: a running
            // sequence may not be left with B.
            EXPECT_EQ(Press(Shown(kButtons, "abtn") ? kA | kB : kB), ACADEMY_PAGE_HALL);
        }
        states.push_back(gAcademyHall.sequence);
        return states;
    }
    // Reads the flash image itself and not the loaded bank, so it changes only once the record is
    // really written. Banks are 16384 bytes apart, which puts the byte at 3 * 16384 + 1560 + 75 =
    // 50787.
    std::uint8_t LevelInFlash() const { return mFlash.image[3 * 16384 + kAcademyRecordOffset + kLevelByte]; }

    AcademyLink mLink{};
    std::uint8_t mQuiz[36] = {};
};

TEST_F(Hall, TheBoardShowsWhatIsDoneAndRowsOnlyBelowAMasteredLevel) {
    Master({0});
    // The level byte holds one bit for each medal, bit 0 for level 0. With that bit already set,
    // opening the hall has no medal to give and goes straight to the cursor.
    Save_SetAcademyLevel(1);
    Save_SetAcademyClassResult(4, 1);
    Save_SetAcademyClassResult(8, 2);
    Open(ACADEMY_PAGE_HALL);
    EXPECT_EQ(gAcademyHall.sequence, ACADEMY_HALL_CURSOR);
    for (const char* shown : {"copr", "oha1", "qiz1", "btl1", "oha2", "qiz2", "btl2", "str1", "str2", "ads1", "str3"}) {
        EXPECT_TRUE(Shown(kBoard, shown)) << shown;
    }
    for (const char* hidden : {"argo", "auri", "oha3", "qiz3", "btl3", "str4", "str5", "str6", "ads2", "ads3"}) {
        EXPECT_FALSE(Shown(kBoard, hidden)) << hidden;
    }
    EXPECT_EQ(ShownMarks(), std::vector<std::string>{"te_1"});
    EXPECT_EQ(Prim(Node(kBoard, "oha1")), 0xF0E66EFFu) << "under the cursor";
    EXPECT_EQ(Prim(Node(kBoard, "qiz1")), 0xBE8C28FFu);
    EXPECT_EQ(Prim(Node(kBoard, "btl2")), 0x3CB45AFFu);
    // The third row is hidden, but its nodes still exist and carry a colour, so it can be checked
    // without being shown.
    EXPECT_EQ(Prim(Node(kBoard, "oha3")), 0x3C78B4FFu);
    EXPECT_FALSE(Shown(kButtons, "abtn"));

    // Moves, with the help line of each cell; down stops above the first level not mastered.
    struct Step {
        std::uint16_t buttons;
        int column, row;
        bool cue;
        std::uint16_t help;
        std::uint32_t cellColour;
    };
    // The help numbers follow base + 3 * column + row in the first three columns, with a base of
    // 61 or 49. Column 1, row 1 gives 61 + 3 + 1 = 65, and column 2, row 1 gives 49 + 6 + 1 = 56.
    // A diagonal press moves on both axes with a single cue, and a press against an edge moves
    // nothing and stays silent.
    const Step steps[] = {
        {kLeft, 0, 0, false, 61, 0xF0E66EFFu},
        {kDown, 0, 1, true, 50, 0x8CFF8CFFu},
        {kDown, 0, 1, false, 50, 0x8CFF8CFFu},
        {kRight, 1, 1, true, 3 * 1 + 1 + 61, 0x8CFF8CFFu},
        {kRight | kUp, 2, 0, true, 61 + 6, 0xF0E66EFFu},
        {kRight, 3, 0, true, 83, 0},
        {kRight, 3, 0, false, 83, 0},
        {kDown, 3, 1, true, 81, 0},
        {kLeft, 2, 1, true, 49 + 7, 0x8CFF8CFFu},
        {kUp, 2, 0, true, 67, 0xF0E66EFFu},
        {kUp, 2, 0, false, 67, 0xF0E66EFFu},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.column << ", " << s.row);
        // Empties the cues left by the step before, so that the list read after the press belongs
        // to this press alone.
        TakeCues();
        EXPECT_EQ(Press(s.buttons), ACADEMY_PAGE_HALL);
        EXPECT_EQ(gAcademyHall.column, s.column);
        EXPECT_EQ(gAcademyHall.row, s.row);
        EXPECT_EQ(TakeCues(), s.cue ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
        EXPECT_EQ(ShownMarks(), std::vector<std::string>{MarkOf(s.column, s.row)});
        EXPECT_EQ(TextIndex(kBoard, "msg_"), s.help);
        const char* cells[3][3] = {{"oha1", "qiz1", "btl1"}, {"oha2", "qiz2", "btl2"}, {"oha3", "qiz3", "btl3"}};
        // Column 3 has no entry in the cell table, so the zero colours in its steps are
        // placeholders that are not compared.
        if (s.column < 3) {
            EXPECT_EQ(Prim(Node(kBoard, cells[s.row][s.column])), s.cellColour);
        }
    }
}

TEST_F(Hall, TheDecorativePicturesTakeTheColoursOfTheNodesTheOverlaysDataNames) {
    // Big-endian name pairs; the third names a colour node the layout lacks.
    constexpr std::uint32_t kPictures = 0x81E70000u;
    // Each pair is a picture's four-character name followed by its colour node's. The first two
    // pairs are crossed, dp_1 with dc_2 and dp_2 with dc_1, so matching them by number or by
    // position would fail the test.
    std::uint8_t names[24] = {'d', 'p', '_', '1', 'd', 'c', '_', '2', 'd', 'p', '_', '2',
                              'd', 'c', '_', '1', 'd', 'p', '_', '3', 'n', 'o', 'n', 'e'};
    InstallData({{kPictures, 0, names}});
    // Must be set before the hall opens, because the pictures are tied to their colour nodes
    // during the opening.
    gAcademyData.hallPictures = kPictures;
    Open(ACADEMY_PAGE_HALL);
    const UiNode* first = Node(kBoard, "dp_1");
    EXPECT_EQ(first->callback, &AcademyLib_SyncColorCallback);
    EXPECT_EQ(first->value, reinterpret_cast<std::uintptr_t>(Node(kBoard, "dc_2")));
    EXPECT_EQ(Prim(first), 0x10203040u) << "the colour node's first colour";
    EXPECT_EQ(Node(kBoard, "dp_2")->value, reinterpret_cast<std::uintptr_t>(Node(kBoard, "dc_1")));
    // A pair whose colour node is not found leaves its picture without a callback.
    EXPECT_EQ(Node(kBoard, "dp_3")->callback, nullptr);
}

TEST_F(Hall, AOpensWhatTheColumnHoldsAndStoresTheCursorAsThePreset) {
    struct Case {
        int column, row;
        std::uint16_t page;
        std::int32_t exitCode;
        std::vector<std::int32_t> cues;
    };
    // Column 1 stays on the hall's page and leaves through the exit code, while columns 0 and 2
    // change the page and keep the exit code. Column 3 opens nothing and is silent, yet its cell
    // is still stored as the preset.
    const Case cases[] = {
        {0, 1, 4, ACADEMY_EXIT_STAY, {191}},
        {1, 2, ACADEMY_PAGE_HALL, ACADEMY_EXIT_QUIZ, {191}},
        {2, 2, ACADEMY_PAGE_CLASS_BATTLE, ACADEMY_EXIT_STAY, {191}},
        {3, 1, ACADEMY_PAGE_HALL, ACADEMY_EXIT_STAY, {}},
    };
    Master({0, 1});
    // Bits 0 and 1 match the two mastered levels, so no award gets in the way, and all three rows
    // are open for the cases.
    Save_SetAcademyLevel(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Open(ACADEMY_PAGE_HALL);
        gAcademyHall.column = static_cast<std::uint16_t>(c.column);
        gAcademyHall.row = static_cast<std::uint16_t>(c.row);
        gAcademy.exitCode = ACADEMY_EXIT_STAY;
        // The filler values show what A wrote. After a quiz in row 2 the buffer holds kind 3, then
        // the bytes 3 and 2, and the fifth byte must still be 0xEE. The 9 in the room index must
        // likewise survive in every column but 2.
        std::memset(mQuiz, 0xEE, sizeof mQuiz);
        mLink.roomIndex = 9;
        TakeCues();
        EXPECT_EQ(Press(kA), c.page);
        EXPECT_EQ(gAcademy.exitCode, c.exitCode);
        EXPECT_EQ(TakeCues(), c.cues);
        EXPECT_EQ(gAcademyHall.usePreset, 1);
        EXPECT_EQ(gAcademyHall.presetColumn, c.column);
        EXPECT_EQ(gAcademyHall.presetRow, c.row);
        EXPECT_EQ(mLink.roomIndex, c.column == 2 ? c.row : 9) << "the course of the class battles";
        if (c.column == 1) {
            std::uint16_t kind = 0;
            std::memcpy(&kind, mQuiz, sizeof kind);
            EXPECT_EQ(kind, c.row + 1);
            EXPECT_EQ(mQuiz[2], c.row + 1);
            EXPECT_EQ(mQuiz[3], c.row);
            EXPECT_EQ(mQuiz[4], 0xEE);
        } else {
            EXPECT_EQ(mQuiz[0], 0xEE);
        }
        // The next visit of the run starts where A was pressed.
        Open(ACADEMY_PAGE_ENTRANCE);
        Open(ACADEMY_PAGE_HALL);
        EXPECT_EQ(ShownMarks(), std::vector<std::string>{MarkOf(c.column, c.row)});
    }

    // B goes back to the entrance, which then starts in place.
    gAcademy.firstVisit = 1;
    TakeCues();
    EXPECT_EQ(Press(kB), ACADEMY_PAGE_ENTRANCE);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(gAcademy.firstVisit, 0);
}

TEST_F(Hall, AMasteredLevelWithoutItsMedalIsAwardedSilentlyUnlessACursorWasPreset) {
    Master({0, 2});
    Save_SetAcademyLevel(0);
    const int runs = mFlash.programRuns;
    Open(ACADEMY_PAGE_HALL);
    // Both missing medals are given in one opening: bit 0 and bit 2 make 1 + 4 = 5.
    EXPECT_EQ(Save_GetAcademyLevel(), 5);
    EXPECT_EQ(LevelInFlash(), 5) << "sealed and written";
    EXPECT_GT(mFlash.programRuns, runs);
    EXPECT_EQ(gAcademyHall.sequence, ACADEMY_HALL_CURSOR) << "no award sequence";
    EXPECT_TRUE(Shown(kBoard, "copr"));
    EXPECT_FALSE(Shown(kBoard, "argo"));
    EXPECT_TRUE(Shown(kBoard, "auri"));
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{});

    // Again with the medals there: nothing is written.
    const int after = mFlash.programRuns;
    Open(ACADEMY_PAGE_ENTRANCE);
    Open(ACADEMY_PAGE_HALL);
    EXPECT_EQ(mFlash.programRuns, after);

    // A preset of a level already awarded: no note, no award of the other.
    Master({1});
    AcademyHall_PresetCursor(3, 0);
    Open(ACADEMY_PAGE_ENTRANCE);
    Open(ACADEMY_PAGE_HALL);
    EXPECT_EQ(Save_GetAcademyLevel(), 5);
    EXPECT_EQ(gAcademyHall.sequence, ACADEMY_HALL_CURSOR);
    EXPECT_EQ(ShownMarks(), std::vector<std::string>{"te10"});
}

TEST_F(Hall, ANewlyMasteredLevelPlaysItsAwardAndWritesTheMedalOnlyWhenItIsGiven) {
    struct Case {
        const char* what;
        int level;
        void (*preset)(int level);
        std::vector<int> states;
    };
    const Case cases[] = {
        {"back from a lesson's test", 0, [](int level) { AcademyHall_PresetLesson(level); }, {0, 1, 2, 3, 4, 5, 0}},
        {"back from the quiz", 1, [](int level) { AcademyHall_PresetCursor(1, level); }, {0, 1, 2, 3, 4, 5, 0}},
        {"back from the last class battle", 2, [](int) { AcademyHall_PresetBattle(); }, {0, 1, 2, 3, 4, 6, 7, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAcademy();
        TakeCues();
        sMusic.clear();
        // The cases share one save, so the results and the medals of the case before are put back
        // to zero before the next level is mastered.
        for (int n = 0; n < 3; ++n) {
            Save_SetAcademyClassResult(n, 0);
        }
        Save_SetAcademyLevel(0);
        Master({c.level});
        mLink.roomIndex = static_cast<std::uint8_t>(c.level);
        gAcademy.link = &mLink;
        // The preset must come after Master and with the level byte at zero: it notes a medal only
        // for a level that is mastered and not yet awarded. The battle preset also takes its row
        // from the link's room index.
        c.preset(c.level);
        EXPECT_EQ(gAcademyHall.medalNoted, 1);
        EXPECT_EQ(Save_GetAcademyLevel(), 0) << "the note writes nothing";
        sVoices = {3, 2, 1};
        Open(ACADEMY_PAGE_HALL);
        EXPECT_EQ(gAcademyHall.sequence, 1);
        EXPECT_EQ(ShownMarks(), std::vector<std::string>{}) << "the cursor hidden from the start";
        EXPECT_EQ(Save_GetAcademyLevel(), 0) << "no silent award";
        Press(kA | kB);
        EXPECT_EQ(TextIndex(kBoard, "msg_"), 74);
        EXPECT_FALSE(Shown(kBoard, c.level == 0 ? "copr" : c.level == 1 ? "argo" : "auri"));

        // Thirty updates before the A mark shows; B is never heard.
        for (int i = 1; i < 30; ++i) {
            Press(kA | kB);
        }
        EXPECT_EQ(gAcademyHall.sequence, 1);
        std::vector<std::uint8_t> levels;
        std::vector<int> states = RunSequence(&levels);
        // RunSequence starts in state 1, so the leading 0 of the expected lists is added here. The
        // levels are not shifted: levels[0] is state 1, levels[1] state 2 and levels[2] state 3.
        states.insert(states.begin(), 0);
        EXPECT_EQ(states, c.states);
        // The medal's bit is there from state 3 on, and in the flash.
        ASSERT_GE(levels.size(), 4u);
        EXPECT_EQ(levels[0], 0);
        EXPECT_EQ(levels[1], 0) << "state 2 until its 22nd update";
        EXPECT_EQ(levels[2], 1 << c.level);
        EXPECT_EQ(LevelInFlash(), 1 << c.level);
        EXPECT_EQ(sMusic, (std::vector<std::string>{"stop 15", "play 73", "play 7"}));
        EXPECT_TRUE(sVoices.empty()) << "state 4 waited for the voices";
        EXPECT_TRUE(Shown(kBoard, c.level == 0 ? "copr" : c.level == 1 ? "argo" : "auri"));
        const std::vector<std::int32_t> cues = TakeCues();
        // The level 2 award goes through states 6, 7 and 8 in place of state 5, which brings two
        // more 194 cues.
        const std::vector<std::int32_t> expected =
            c.level == 2 ? std::vector<std::int32_t>{194, 236, 194, 237, 194, 194, 194}
                         : std::vector<std::int32_t>{194, 236, 194, 237, 194};
        EXPECT_EQ(cues, expected);
        EXPECT_FALSE(Shown(kButtons, "abtn"));
        // Back to the cursor: it shows again at the preset cell on the next update.
        Press(0);
        EXPECT_EQ(ShownMarks().size(), 1u);
    }
}

TEST_F(Hall, TheMedalFliesInFromItsStartInFifteenFramesAndLandsAtHome) {
    Master({0});
    AcademyHall_PresetCursor(2, 0);
    Open(ACADEMY_PAGE_HALL);
    // A reference and not a copy, so the checks below follow the medal as it moves; its home is
    // copied out first.
    const AcademyStripImage& medal = gAcademyHall.medals[0];
    const float homeX = medal.baseX, homeY = medal.baseY;
    // Skips to the last update of state 2. With 21 updates already counted, the next one is the
    // 22nd and starts the flight.
    gAcademyHall.sequence = 2;
    gAcademyHall.awardWait = 21;
    Press(0);
    ASSERT_EQ(gAcademyHall.sequence, 3);
    EXPECT_FLOAT_EQ(medal.centreX, 400.0f) << "from the start node";
    EXPECT_FLOAT_EQ(medal.centreY, 300.0f);
    EXPECT_FLOAT_EQ(medal.scaleX, 0.1f);
    for (int i = 1; i <= 15; ++i) {
        Press(0);
        EXPECT_EQ(gAcademyHall.sequence, 3) << i;
        // The scale grows by 0.9 / 15 = 0.06 a frame and the centre moves evenly: after 5 frames
        // the scale is 0.4 and the medal is a third of the way home. The tolerances allow for
        // rounding, while the landing on the 16th update is held to the exact home and full size.
        EXPECT_NEAR(medal.scaleX, 0.1f + 0.06f * i, 1e-4f) << i;
        EXPECT_NEAR(medal.centreX, 400.0f + (homeX - 400.0f) * i / 15.0f, 1e-3f) << i;
        EXPECT_NEAR(medal.centreY, 300.0f + (homeY - 300.0f) * i / 15.0f, 1e-3f) << i;
    }
    Press(0);
    EXPECT_EQ(gAcademyHall.sequence, 4);
    EXPECT_FLOAT_EQ(medal.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(medal.scaleY, 1.0f);
    EXPECT_FLOAT_EQ(medal.centreX, homeX);
    EXPECT_FLOAT_EQ(medal.centreY, homeY);
}

TEST_F(Hall, PresetsPlaceTheCursorOnlyOnTheBoardAndNoteOnlyANewMastery) {
    struct Case {
        const char* what;
        void (*preset)();
        std::string mark;
        bool noted;
    };
    // Level 1 alone is mastered, so a note depends on the row: row 1 is noted, rows 2 and 5 are
    // not. A column off the board loses its place and falls back to te_1, but its row 1 is still
    // noted. The lesson preset uses column 0, giving 3 * 1 + 0 + 1 = 4.
    const Case cases[] = {
        {"a lesson", [] { AcademyHall_PresetLesson(1); }, "te_4", true},
        {"the quiz", [] { AcademyHall_PresetCursor(1, 2); }, "te_8", false},
        {"a battle", [] { AcademyHall_PresetBattle(); }, "te_6", true},
        {"a row off the board", [] { AcademyHall_PresetLesson(5); }, "te_1", false},
        {"a column off the board", [] { AcademyHall_PresetCursor(7, 1); }, "te_1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAcademy();
        Master({1});
        // A medal left over from an earlier case would stop the next preset from noting anything.
        Save_SetAcademyLevel(0);
        gAcademy.link = &mLink;
        mLink.roomIndex = 1;
        c.preset();
        EXPECT_EQ(gAcademyHall.medalNoted, c.noted ? 1 : 0);
        Open(ACADEMY_PAGE_HALL);
        if (c.noted) {
            EXPECT_EQ(gAcademyHall.sequence, 1);
            // A noted medal starts the award with the cursor hidden. Going back to the cursor
            // state by hand and running one update without buttons brings out the mark at the
            // preset cell.
            gAcademyHall.sequence = 0;
            Press(0);
        }
        EXPECT_EQ(ShownMarks(), std::vector<std::string>{c.mark});
    }
}

} // namespace
} // namespace HallCases
} // namespace KorvaneTest
