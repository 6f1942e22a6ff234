// The academy's documents and breeding pages over layouts, species and tables of the test's own,
// reached from the library menu: the document choice and the reader's scrolling and end, the
// breeding index's zoom and its group grid, the species of a group by code, the way from a species
// to its group pages and back, and the partners of a species by its set and the pair table.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/UiNodes.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace AcademyBreedingCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kLeft = PAD_BUTTON_D_LEFT,
                        kRight = PAD_BUTTON_D_RIGHT, kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN;
constexpr std::uint32_t kData = 0x81F80000u;
constexpr std::uint16_t kDocText = 70;
// Every species not set by a test: both groups 14, with gender.
constexpr std::uint8_t kOtherGroups = 0xEE;

// Copies up to the first negative entry, so the list must have its end mark. A list that starts
// with -1 gives an empty vector.
std::vector<int> ListOf(const std::int16_t* list) {
    std::vector<int> out;
    for (; *list >= 0; ++list) {
        out.push_back(*list);
    }
    return out;
}

// Builds a complete set of layouts, species and tables before each test, so a test changes just
// the species and words it is about. The pages read these through globals, which the fixture
// points at its own arrays.
class Breeding : public AcademyPageTest {
  protected:
    Breeding() {
        AddAcademyLayouts();
        AddLayout(122, LayoutWriter()
                           .Group("CHOI")
                           .Down()
                           .Images({"yub1", "yub2", "sou1", "sou2"})
                           .Texts({"m_20", "c_20"})
                           .Up()
                           .Done());
        // The height of 100 for "wi_1" matters: it is the distance of one scroll step and is taken
        // off the document's length for the scroll maximum.
        AddLayout(132, LayoutWriter()
                           .Group("FRAM")
                           .Down()
                           .Group("wi_1", 50, 60, 400, 100)
                           .Images({"nuno", "ho_1", "ho_2", "ho_3", "ho_4", "ki_1", "ki_2", "ki_3", "ki_4",
                                    "ya_2", "yaji", "abtn", "kage", "rbn1", "rbn2"})
                           .Up()
                           .Done());
        // Both documents get the same body. "endl" at y 330 is the end mark from which the reader
        // measures the length.
        for (const std::uint16_t document : {39, 70}) {
            AddLayout(document, LayoutWriter()
                                    .Group("DOCU")
                                    .Down()
                                    .Group("body")
                                    .Down()
                                    .Text("endl", 0, 330, kDocText, 0)
                                    .Up()
                                    .Up()
                                    .Done());
        }
        AddMessageGroup(kDocText, {"one\ntwo\nthree\nfour"});
        // The positions are chosen against the zoom's place at (120, 180): "name" starts left of
        // it and below, "umar" right of it and above, so both directions of each axis are covered.
        AddLayout(140, LayoutWriter()
                           .Group("BRED")
                           .Down()
                           .Image("name", 40, 300)
                           .Image("grup", 300, 100)
                           .Image("umar", 500, 100)
                           .Images({"te_1", "te_2", "te_3", "book", "page"})
                           .Texts({"n_f_", "g_f_", "u_f_"})
                           .Images({"n_wi", "g_wi", "u_wi", "nnnn", "gggg", "uuuu", "n_n_", "g_g_", "u_u_"})
                           .Up()
                           .Done());
        for (const std::uint16_t layout : {137, 146, 139}) {
            AddLayout(layout, LayoutWriter()
                                  .Group("SPEC")
                                  .Down()
                                  .Group("wi_1", 40, 80, 520, 260)
                                  .Texts({"titl", "slif"})
                                  .Images({"pic0", "picc", "abtn", "ya1u", "ya1s", "r_l_", "r_r_"})
                                  .Up()
                                  .Done());
        }
        AddLayout(138, LayoutWriter()
                           .Group("TWOG")
                           .Down()
                           .Group("wi_1", 20, 80, 255, 195)
                           .Group("wi_2", 320, 80, 255, 195)
                           .Texts({"slif", "gu_1", "gu_2"})
                           .Images({"ya1u", "ya1s", "ya2u", "ya2s", "r_l_", "r_r_"})
                           .Up()
                           .Done());
        // The five windows are there because the partners page shows a different choice of them
        // for each kind of species.
        AddLayout(141, LayoutWriter()
                           .Group("PART")
                           .Down()
                           .Group("wi_1", 20, 80, 85, 65)
                           .Group("wi_2", 20, 200, 170, 195)
                           .Group("wi_3", 240, 80, 255, 195)
                           .Group("wi_4", 20, 80, 85, 65)
                           .Group("wi_5", 20, 300, 85, 65)
                           .Images({"wak1", "wak2", "wak4", "wak5", "kro1", "kro2", "pls1", "pls2", "c_u_",
                                    "c_l_", "r_l_", "r_r_"})
                           .Texts({"osu_", "mesu", "slif"})
                           .Up()
                           .Done());
        // Species count from 1 and both arrays from 0. The order is the identity, so lists come
        // out in species number, and group 14 keeps the untouched species out of the lists the
        // tests ask for.
        for (int p = 1; p <= 251; ++p) {
            gSpeciesOrder[p - 1] = static_cast<std::uint8_t>(p);
            Species(p, kOtherGroups, 127);
        }
        gAcademyTables[0] = mTable0;
        gAcademyTableWords[0] = sizeof mTable0 / 2;
        // One word of flags per species, at species - 1.
        gAcademyTables[8] = mTable8;
        gAcademyTableWords[8] = 251;
        // The page data holds addresses, not pointers, so the arrays are installed at made-up
        // ones. Tests go on changing the arrays after this and count on the pages seeing the new
        // bytes.
        InstallData({{kData, 0, mGroupCells}, {kData + 0x100, 0, mPairs}});
        gAcademyData.breedGroupCells = kData;
        gAcademyData.breedPairs = kData + 0x100;
    }
    // The table pointers lead into this object, so they are cleared before it goes away.
    ~Breeding() override {
        for (int t : {0, 8}) {
            gAcademyTables[t] = nullptr;
            gAcademyTableWords[t] = 0;
        }
    }
    // The group byte holds two codes of 4 bits: 0x1F is groups 1 and 15, and 0x11 is group 1
    // twice. A gender ratio of 255 stands for no gender.
    static void Species(int species, std::uint8_t groups, std::uint8_t genderRatio) {
        gSpeciesData[species - 1].breedGroups = groups;
        gSpeciesData[species - 1].genderRatio = genderRatio;
    }
    // Name row lists of table 0, each ended by -1.
    void NameRows(const std::vector<std::vector<int>>& rows) {
        // The rows and their end marks together must fit the 64 words of mTable0. 0xFFFF is -1 in
        // 16 bits.
        std::size_t at = 0;
        for (const auto& row : rows) {
            for (int species : row) {
                mTable0[at++] = static_cast<std::uint16_t>(species);
            }
            mTable0[at++] = 0xFFFF;
        }
        // The length is cut to the words written, so the zeros behind them are not part of the
        // table.
        gAcademyTableWords[0] = static_cast<std::uint32_t>(at);
    }
    // Goes through the library menu because choosing a topic there resets that topic's state. A
    // failed ASSERT leaves just this helper, and the test itself runs on. The last call drops the
    // cues made on the way.
    void FromLibrary(std::uint16_t topic, std::uint16_t page) {
        Open(7);
        gAcademyLibraryMenu.topic = topic;
        ASSERT_EQ(Press(kA), page);
        Open(page);
        TakeCues();
    }
    // Updates until the page stops moving its grid.
    void Settle() { Idle(20); }

    std::uint16_t mTable0[64] = {};
    std::uint16_t mTable8[251] = {};
    std::uint8_t mGroupCells[16] = {};
    // Two bytes to a pair, the species and then a group byte. There must be room for 2 *
    // ACADEMY_BREED_PAIRS bytes, since one test fills each pair.
    std::uint8_t mPairs[14] = {};
    CreatureTablesKept mKept;
};

// ---- documents ----------------------------------------------------------------------------------

TEST_F(Breeding, TheDocumentChoiceMovesWithACueOnlyOnAChangeAndOpensTheChosenDocument) {
    // Set away from 0 first, or the check for the reset would pass without one.
    gAcademyDocs.choice = 1;
    FromLibrary(ACADEMY_TOPIC_DOCUMENTS, 21);
    EXPECT_EQ(gAcademyDocs.choice, 0) << "the library menu reset the choice";
    Press(kLeft);
    EXPECT_TRUE(TakeCues().empty()) << "already on the first";
    Press(kRight);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    EXPECT_EQ(Colours(122, "c_20"), (std::vector<std::uint32_t>{0xFFFF00FFu, 0xFFFF00FFu}));
    EXPECT_EQ(Colours(122, "m_20"), (std::vector<std::uint32_t>{0xC3A05AFFu, 0xE1C38CFFu}));
    EXPECT_TRUE(Shown(122, "yub2"));
    EXPECT_FALSE(Shown(122, "yub1"));
    // The second document is the last, so another step right changes nothing and gives no cue.
    Press(kRight);
    EXPECT_TRUE(TakeCues().empty());
    EXPECT_EQ(Press(kA), 22);
    EXPECT_EQ(gAcademyDocs.layout, 39);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{192});
    EXPECT_EQ(Press(kB), 7);
}

TEST_F(Breeding, TheReaderScrollsAWindowHeightAtATimeAndEndsPastTheMeasuredMaximum) {
    // Setting the layout by hand opens the reader without the choice page before it.
    gAcademyDocs.layout = 70;
    Open(22);
    // The document is drawn inside the window.
    UiNode* body = Node(132, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Node(132, "wi_1")->firstChild, body);
    EXPECT_EQ(gAcademyDocs.maxScroll, 480) << "before the end mark is drawn";
    // The maximum is measured while drawing, so the line height has to be set before the draw. The
    // text ends at 330 + 4 * 20 = 410, and 410 - 20 - 100 leaves 290.
    reinterpret_cast<UiTextNode*>(Node(132, "endl"))->lineHeight = 20;
    UiNode_Draw(Academy_GetLayoutRoot(132));
    // 4 lines of 20 from y 330, less a line and the window's 100.
    EXPECT_EQ(gAcademyDocs.maxScroll, 290);

    // A move starts on the press, takes 20 pixels a frame and lands once it passes its target.
    struct Step {
        std::uint16_t buttons;
        // Counts the frame of the press too, hence the Idle of one less below.
        int frames;
        int y;
        std::vector<std::int32_t> cues;
        bool mark;
    };
    // A step of 100 pixels at 20 a frame takes five moves, and passing the target takes one more,
    // so seven frames cover it. At 200 the maximum of 290 is not reached and the mark stays
    // hidden; at 300 it is passed and the mark shows.
    const Step steps[] = {
        {kUp, 1, 0, {}, false},                                      // nothing above the top
        {kDown, 7, -100, {196}, false}, {kA, 7, -200, {196}, false}, // A before the end moves on
        {kUp, 7, -100, {196}, false},   {kDown, 7, -200, {196}, false},
        {kDown, 7, -300, {196}, true}, // a full window past the maximum: the end
        {kDown, 1, -300, {}, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Press(step.buttons), 22);
        Idle(step.frames - 1);
        EXPECT_EQ(body->y, step.y);
        EXPECT_EQ(TakeCues(), step.cues) << step.y;
        EXPECT_EQ(Shown(132, "abtn"), step.mark) << step.y;
    }
    // With the end reached, A leaves for the document choice, where before it scrolled on.
    EXPECT_EQ(Press(kA), 21);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{192});
}

// ---- the breeding index -------------------------------------------------------------------------

TEST_F(Breeding, APanelZoomsToItsPlaceWithTheOneSidedSnapAndBackHome) {
    gAcademyBreedIndex.mode = 3;
    FromLibrary(ACADEMY_TOPIC_BREEDING, 23);
    AcademyBreedIndex& s = gAcademyBreedIndex;
    EXPECT_EQ(s.mode, ACADEMY_BREED_CHOOSING) << "the library menu reset the index";
    // "name" stands left of (120, 180) and below it; "umar" right of it and above.
    const float homeX = s.panels[0].centreX, homeY = s.panels[0].centreY;
    // These two hold the premise of the checks below. If the layout moved the panel to the other
    // side, snap and ease would change places.
    ASSERT_LT(homeX, 120.0f);
    ASSERT_GT(homeY, 180.0f);
    Press(kA);
    EXPECT_EQ(s.mode, 4);
    EXPECT_EQ(s.panels[0].centreX, 120.0f) << "from the left it snaps at once";
    // Easing covers a quarter of the remaining way each frame: a centre at 300 would go to 270,
    // then to 247.5.
    EXPECT_FLOAT_EQ(s.panels[0].centreY, homeY + (180.0f - homeY) * 0.25f) << "from below it eases";
    // Long enough for the zoom to finish and the mode to go from 4, zooming, to the open panel.
    Idle(40);
    EXPECT_EQ(s.mode, ACADEMY_BREED_NAMES);
    EXPECT_FLOAT_EQ(s.panels[0].scaleX, 0.6f);
    EXPECT_FLOAT_EQ(s.panels[1].scaleX, 0.01f);
    EXPECT_TRUE(Shown(140, "nnnn"));
    EXPECT_FALSE(Shown(140, "gggg"));
    Press(kB);
    EXPECT_EQ(s.mode, 7);
    EXPECT_LT(s.panels[0].centreX, 120.0f) << "home lies left: back there at once";
    Idle(40);
    EXPECT_EQ(s.mode, ACADEMY_BREED_CHOOSING);
    EXPECT_EQ(s.panels[0].centreY, homeY);
    EXPECT_FALSE(Shown(140, "nnnn"));

    // "umar", right of the place, eases in on x.
    TakeCues();
    // The panels' numbers do not follow their places on the screen: going right from panel 0 comes
    // to 2 and then to 1.
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(s.panel, 1);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1}));
    Press(kRight);
    EXPECT_TRUE(TakeCues().empty()) << "the right end";
    const float umarX = s.panels[1].centreX;
    Press(kA);
    EXPECT_FLOAT_EQ(s.panels[1].centreX, umarX + (120.0f - umarX) * 0.25f);
    // The zooming mode is 4 plus the panel's number, here 1.
    EXPECT_EQ(s.mode, 5);
}

TEST_F(Breeding, TheGroupGridWrapsNowhereAndTheIndexComesBackAsItWasLeft) {
    FromLibrary(ACADEMY_TOPIC_BREEDING, 23);
    AcademyBreedIndex& s = gAcademyBreedIndex;
    Press(kRight);
    EXPECT_EQ(s.panel, 2);
    Press(kA);
    Idle(40);
    ASSERT_EQ(s.mode, ACADEMY_BREED_GROUP_GRID);
    TakeCues();
    // One press more than there are rows to go down, so the eighth must do nothing. The second
    // press to the right below does the same for the columns.
    for (int i = 0; i < 8; ++i) {
        Press(kDown);
    }
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(TakeCues().size(), 8u) << "seven rows down and one column right";
    // Cells are numbered along the rows, two to a row: row 7, column 1 is 7 * 2 + 1.
    EXPECT_EQ(s.groupCell, 15);
    // The cell's group code is set after the page opened, so it has to be looked up when A is
    // pressed. Species 7 has group 3 in its upper half and is the sole member.
    mGroupCells[15] = 3;
    Species(7, 0x31, 127);
    EXPECT_EQ(Press(kA), 25);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{193});
    Open(25);
    EXPECT_EQ(ListOf(gAcademyGroupList.list), std::vector<int>{7});
    EXPECT_EQ(TextIndex(146, "titl"), 253);
    EXPECT_EQ(Press(kB), 23);
    // Opened directly and not from the library menu, so nothing resets the index. The panel must
    // stand in its place at once, without zooming again.
    Open(23);
    EXPECT_EQ(s.mode, ACADEMY_BREED_GROUP_GRID);
    EXPECT_EQ(s.panels[2].centreX, 120.0f);
    EXPECT_EQ(s.panels[2].centreY, 180.0f);
    // An update without buttons, after which the open panel's nodes are shown.
    Press(0);
    EXPECT_TRUE(Shown(140, "gggg"));
    EXPECT_EQ(s.groupCell, 15);
}

// ---- species lists ------------------------------------------------------------------------------

TEST_F(Breeding, TheMembersOfAGroupCodeFollowItsRule) {
    Species(1, 0x11, 127);
    Species(2, 0x12, 255); // without gender and without 13 or 15: no group
    Species(3, 0xDD, 255);
    Species(4, 0xFF, 255);
    Species(5, 0x1F, 127);
    Species(6, 0x1F, 255); // no gender: left out of group 1
    // Codes 13 and 15 also take species without gender, while code 1 leaves them out. Species that
    // belong to no group come under 0 and under 16 alike. Species 1 has group 1 in both halves and
    // is still listed once.
    const struct {
        int code;
        std::vector<int> members;
    } cases[] = {
        {1, {1, 5}}, {0, {2}}, {16, {2}}, {13, {3}}, {15, {4, 5, 6}}, {3, {}},
    };
    std::int16_t out[ACADEMY_BREED_LIST_ENTRIES];
    for (const auto& c : cases) {
        AcademyBreed_ListGroupMembers(out, c.code);
        EXPECT_EQ(ListOf(out), c.members) << c.code;
    }
}

TEST_F(Breeding, ASpeciesOpensItsGroupPageAndBackTheGridStandsAsItWas) {
    // Row 1 puts species 2 at column 3 and species 5 at column 4, the columns the cases below go
    // to. Row 0 is there so that a page ignoring nameRow would show the wrong list.
    NameRows({{9}, {10, 11, 12, 2, 5}});
    Species(2, 0x00, 127);
    Species(5, 0x1F, 127);
    Species(1, 0x11, 127);
    Species(4, 0xFF, 255);
    gAcademyBreedIndex.mode = ACADEMY_BREED_NAMES;
    gAcademyBreedIndex.nameRow = 1;
    Open(24);
    EXPECT_EQ(ListOf(gAcademyNameList.list), (std::vector<int>{10, 11, 12, 2, 5}));
    struct Case {
        int column;
        std::uint16_t page;
    };
    // Species 2 (no group) opens the one-group page, species 5 (two groups) the other.
    for (const Case c : {Case{3, 26}, Case{4, 27}}) {
        // Each move is left to finish before the next press, so that the presses add up to the
        // column.
        for (int i = 0; i < c.column; ++i) {
            Press(kRight);
            Settle();
        }
        EXPECT_EQ(gAcademyNameList.grid.column, c.column);
        TakeCues();
        EXPECT_EQ(Press(kA), c.page);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{194});
        // nameRow does double duty: on A it carries the picked species to the group page, and it
        // must be turned back into the row when the name page opens again.
        EXPECT_EQ(gAcademyBreedIndex.nameRow, c.column == 3 ? 2 : 5) << "the picked species";
        Open(c.page);
        if (c.page == 26) {
            EXPECT_EQ(ListOf(gAcademyBreedGroups.lists[0]), std::vector<int>{2}) << "code 16: no group";
            EXPECT_EQ(TextIndex(139, "slif"), 256);
            EXPECT_EQ(Press(kB), 24);
        } else {
            // Species 5 has the byte 0x1F, so the first window lists group 1 and the second group
            // 15, and it is in both itself.
            EXPECT_EQ(ListOf(gAcademyBreedGroups.lists[0]), (std::vector<int>{1, 5}));
            EXPECT_EQ(ListOf(gAcademyBreedGroups.lists[1]), (std::vector<int>{4, 5}));
            EXPECT_EQ(TextIndex(138, "gu_2"), 250);
            TakeCues();
            Press(kRight);
            EXPECT_EQ(gAcademyBreedGroups.focus, 1);
            EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
            EXPECT_EQ(Press(kB), 24);
        }
        Open(24);
        EXPECT_EQ(gAcademyNameList.grid.column, c.column) << "the grid as it was";
        EXPECT_EQ(gAcademyBreedIndex.nameRow, 1) << "and the name row";
        // Back to the first cell for the next case.
        for (int i = 0; i < c.column; ++i) {
            // The page keeps its column, so without these steps the second case would start from
            // column 3.
            Press(kLeft);
            Settle();
        }
    }
    EXPECT_EQ(Press(kB), 23);
    Open(23);
    EXPECT_EQ(gAcademyBreedIndex.mode, ACADEMY_BREED_NAMES);
    EXPECT_EQ(gAcademyBreedIndex.nameRow, 1);
}

TEST_F(Breeding, ATableWithoutItsEndMarkersIsReadOnlyToItsEnd) {
    // Four words of breedable species and no end marker, on the heap so a read past it shows.
    std::vector<std::uint16_t> table{4, 6, 4, 6};
    // Both species are flagged as breedable, so the whole table would be listed. Without the flags
    // an empty list would prove nothing about where the reading stops.
    mTable8[3] = mTable8[5] = 1u << 5;
    gAcademyTables[0] = table.data();
    gAcademyTableWords[0] = static_cast<std::uint32_t>(table.size());
    // Row 0 ends with the table's last word. Rows 1 and 7 would start behind it and must come out
    // empty.
    for (const std::int16_t row : {0, 1, 7}) {
        gAcademyBreedIndex.partnerRow = row;
        Open(28);
        EXPECT_EQ(ListOf(gAcademyBreedList.list), row == 0 ? (std::vector<int>{4, 6, 4, 6}) : std::vector<int>{})
            << row;
        // Another page in between makes the next round open 28 afresh with its new row.
        Open(23);
    }
}

TEST_F(Breeding, TheBreedableListKeepsFlaggedSpeciesAndOpensThePartnersOfTheOnePicked) {
    NameRows({{3, 4, 5, 6}});
    // Bit 5 is the flag the list goes by. Species 5 has just bit 4 and species 3 has no bit, so
    // both are left out.
    mTable8[3] = 1u << 5;
    mTable8[5] = 1u << 5;
    mTable8[4] = 1u << 4;
    gAcademyBreedIndex.partnerRow = 0;
    Open(28);
    EXPECT_EQ(ListOf(gAcademyBreedList.list), (std::vector<int>{4, 6}));
    Press(kRight);
    Settle();
    EXPECT_EQ(Press(kA), 29);
    // The link carries the picked species to the partners page, together with the page it was
    // opened from.
    EXPECT_EQ(gSpeciesDataLink.species, 6);
    EXPECT_EQ(gSpeciesDataLink.returnPage, 28);
    // An empty cell after the last species does nothing.
    Open(28);
    // The two species fill columns 0 and 1. One step reaches the empty column 2 because the grid
    // still stands at column 1, where it was left.
    Press(kRight);
    Settle();
    TakeCues();
    EXPECT_EQ(Press(kA), 28);
    EXPECT_TRUE(TakeCues().empty());
}

// ---- partners -----------------------------------------------------------------------------------

class Partners : public Breeding {
  protected:
    Partners() {
        Species(1, 0x11, 127);
        Species(8, 0x61, 127);
        Species(9, 0x36, 127);
        Species(5, 0x1F, 127);  // no egg
        Species(29, 0x11, 127); // in the second set
        // A family of the first set: 32 -> 33 -> 34, and 34 has no egg.
        gSpeciesLines[33].preEvolution = 32;
        gSpeciesLines[34].preEvolution = 33;
        Species(34, 0xFF, 255);
    }
    std::vector<int> PartnersOf(int species) {
        // The listing takes its species from the link and not as an argument, so the link has to
        // be set first.
        gSpeciesDataLink.species = static_cast<std::int16_t>(species);
        std::int16_t out[ACADEMY_BREED_LIST_ENTRIES];
        AcademyBreed_ListPartners(out);
        return ListOf(out);
    }
};

TEST_F(Partners, ThePartnersFollowTheSetsAndThePairTable) {
    EXPECT_EQ(PartnersOf(1), (std::vector<int>{1, 8, 132})) << "132 at its place, never the second set";
    EXPECT_EQ(PartnersOf(32), (std::vector<int>{32, 33})) << "the first set: its family with eggs";
    // A pair for species 1 replaces its own groups with the byte given. With 0x66 the partners are
    // those in group 6, so 8 and 9 come in and species 1 itself drops out.
    mPairs[0] = 1;
    mPairs[1] = 0x66;
    EXPECT_EQ(PartnersOf(1), (std::vector<int>{8, 9, 132})) << "the pair's group byte";
    // Each pair that matches lists a partner once more, so two equal pairs double each entry while
    // the order by species stays.
    mPairs[2] = 1;
    mPairs[3] = 0x66;
    EXPECT_EQ(PartnersOf(1), (std::vector<int>{8, 8, 9, 9, 132, 132})) << "listed twice";
}

TEST_F(Partners, ThePartnerListIsHeldToItsRoom) {
    for (int p = 1; p <= 251; ++p) {
        // With each species in group 1 and each pair naming species 1 with that group, the list
        // asks for as many entries as the tables can produce.
        Species(p, 0x11, 127);
    }
    for (int i = 0; i < ACADEMY_BREED_PAIRS; ++i) {
        mPairs[2 * i] = 1;
        mPairs[2 * i + 1] = 0x11;
    }
    // The eight words behind the list hold a known value, so a write past the end shows. The end
    // mark must take the list's last place, even when there were more partners to add.
    std::vector<std::int16_t> out(ACADEMY_BREED_LIST_ENTRIES + 8, 0x7777);
    gSpeciesDataLink.species = 1;
    AcademyBreed_ListPartners(out.data());
    EXPECT_EQ(out[ACADEMY_BREED_LIST_ENTRIES - 1], -1);
    EXPECT_EQ(out[ACADEMY_BREED_LIST_ENTRIES], 0x7777) << "nothing written past the list";
}

TEST_F(Partners, TheTabsSwitchTheMainGridFreeingItsPicturesFirst) {
    gSpeciesDataLink.species = 1;
    Open(29);
    AcademyBreedPartners& s = gAcademyBreedPartners;
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(TextIndex(141, "slif"), 261);
    EXPECT_EQ(ListOf(s.mainList), std::vector<int>{1}) << "tab 0: the family";
    EXPECT_TRUE(Shown(141, "kro2"));
    EXPECT_FALSE(Shown(141, "kro1"));
    // Read with the first grid already open, so it includes that grid's region. Changing the tab
    // pops one and pushes one, which leaves the depth as it was; popping too late or not at all
    // would not.
    const std::int32_t depth = gAcademyTagDepth;
    TakeCues();
    Press(kDown);
    EXPECT_EQ(s.tab, 1);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    EXPECT_EQ(gAcademyTagDepth, depth) << "the old grid's region popped before the new one";
    EXPECT_EQ(ListOf(s.mainList), (std::vector<int>{1, 8, 132}));
    EXPECT_TRUE(Shown(141, "kro1"));
    Press(kUp);
    EXPECT_EQ(s.tab, 0);
    EXPECT_EQ(Press(kB), 28);
    // Leaving the page pops the main grid's region and pushes no other.
    EXPECT_EQ(gAcademyTagDepth, depth - 1);
}

TEST_F(Partners, TheSetsDecideThePanels) {
    const struct {
        int species;
        std::uint16_t state, line;
        const char* shownWindow;
        const char* hiddenWindow;
    } cases[] = {
        {32, 1, 262, "wi_5", "wi_1"},
        {29, 2, 263, "wi_4", "wi_2"},
        {132, 3, 264, "wi_5", "wi_4"},
    };
    for (const auto& c : cases) {
        gSpeciesDataLink.species = static_cast<std::int16_t>(c.species);
        // Leaves the partners page first, so that 29 is set up again for the new species.
        Open(28);
        Open(29);
        EXPECT_EQ(gAcademyBreedPartners.state, c.state) << c.species;
        EXPECT_EQ(TextIndex(141, "slif"), c.line) << c.species;
        EXPECT_TRUE(Shown(141, c.shownWindow)) << c.species;
        EXPECT_FALSE(Shown(141, c.hiddenWindow)) << c.species;
        // Neither tab mark shows, since these species have no tabs to switch between.
        EXPECT_FALSE(Shown(141, "kro1")) << c.species;
        EXPECT_FALSE(Shown(141, "kro2")) << c.species;
    }
    // The page of the last case, species 132, is still open here.
    EXPECT_EQ(TextIndex(141, "mesu"), 251) << "the third set has no sexes";
}

} // namespace
} // namespace AcademyBreedingCases
} // namespace KorvaneTest
