// The academy's species search over layouts and lists of the test's own, reached from the library
// menu: the panels' opening and closing moves, the lists' cursors with repeat, the type grid's empty
// last cell, the search handed to the species grid and the list standing open on the way back; the
// species grid over the search's list, opening a species and standing as it was on the way back.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/fragments/vevov_zantrel_academy/CreatureSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace SpeciesSearchCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kUp = PAD_BUTTON_D_UP, kDown = PAD_BUTTON_D_DOWN,
                        kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kSearchPage = 8;
// Addresses the search's data holds; InstallData ties them to the fixture's item arrays.
constexpr std::uint32_t kNameItems = 0x81F10000u, kTypeItems = 0x81F20000u;
constexpr std::uint32_t kNameTexts = 70, kTypeTexts = 71;
constexpr std::uint32_t kNormal1 = 0xC3A05AFFu, kChosen = 0xFFFF00FFu;

// Each test starts on the search page with no panel open and no cue waiting. The grid's fixture
// builds on this one and goes on from the same point.
class SpeciesSearch : public AcademyPageTest {
  protected:
    SpeciesSearch() {
        AddAcademyLayouts();
        AddLayout(78, LayoutWriter()
                          .Group("SRCH")
                          .Down()
                          .Image("name", 200, 260)
                          .Image("type", 400, 260)
                          .Images({"te_1", "te_2", "book", "page"})
                          .Box("n_wi")
                          .Text("n_20")
                          .Box("t_wi")
                          .Text("t_20")
                          .Group("nnnn", 300, 40)
                          .Group("tttt", 280, 40)
                          .Up()
                          .Done());
        // The text "end" closes a list: the three groups before it give a name count of 3, and the
        // 17 types below a type count of 17.
        AddMessageGroup(kNameTexts, {"Ab", "Cd", "Ef", "end"});
        std::vector<std::string> types;
        for (int t = 0; t < 17; ++t) {
            types.push_back("T" + std::to_string(t));
        }
        types.push_back("end");
        AddMessageGroup(kTypeTexts, types);
        for (std::uint32_t i = 0; i < SPECIES_SEARCH_NAME_ITEMS; ++i) {
            // Items from the fourth on all point to text 3, the end, so none of them can add a
            // group.
            mNames[i] = AcademyTextItem{1, 0, static_cast<std::int16_t>(30 * i), kNameTexts, i < 4 ? i : 3};
        }
        for (std::uint32_t i = 0; i < SPECIES_SEARCH_TYPE_ITEMS; ++i) {
            // Nine items a column, with integer division first: item 10 gives 10 / 9 * 100 = 100
            // across and 10 % 9 * 30 = 30 down.
            mTypes[i] = AcademyTextItem{1, static_cast<std::int16_t>(i / 9 * 100), static_cast<std::int16_t>(i % 9 * 30),
                                        kTypeTexts, i};
        }
        InstallData({{kNameItems, 0, mNames}, {kTypeItems, 0, mTypes}});
        gAcademyData.searchNameItems = kNameItems;
        gAcademyData.searchTypeItems = kTypeItems;
        // Reached the way the player reaches it.
        Open(7);
        // Coming through the menu matters, because it starts the search afresh. Opened after the
        // species grid, the search page would bring back the list that was open before.
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_SPECIES;
        const std::uint16_t next = Press(kA);
        EXPECT_EQ(next, kSearchPage);
        Open(next);
        TakeCues();
    }
    static const SpeciesSearchState& S() {
        return gSpeciesSearch;
    }
    // Updates until the state leaves `from`; the updates it took, or -1 after 100.
    int UntilLeaves(std::uint16_t from) {
        // The limit turns a panel that never arrives into a -1 the caller can test, in place of an
        // endless loop.
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(Press(0), kSearchPage);
            if (S().state != from) {
                return n;
            }
            // Reached just while the state is unchanged, so the update that ends the move may
            // already show the list.
            EXPECT_FALSE(Shown(78, "nnnn") || Shown(78, "tttt")) << "no list while moving";
        }
        return -1;
    }
    // One update with only the repeat of these buttons, as while they are held.
    std::uint16_t Hold(std::uint16_t buttons) {
        // Calls the update itself, without Press, so that no button counts as newly pressed. The
        // repeat is cleared afterwards, or the next update would see it too.
        gAcademyPad.repeated = buttons;
        const std::uint16_t next = Academy_UpdatePage();
        gAcademyPad.repeated = 0;
        return next;
    }

    // The page reads these through the installed addresses, so they have to live as long as the
    // fixture.
    AcademyTextItem mNames[SPECIES_SEARCH_NAME_ITEMS] = {};
    AcademyTextItem mTypes[SPECIES_SEARCH_TYPE_ITEMS] = {};
};

TEST_F(SpeciesSearch, OpensOnTheNamePanelWithItsListsLoadedAndHidden) {
    EXPECT_EQ(S().state, SPECIES_SEARCH_CHOOSING);
    EXPECT_EQ(S().nameCount, 3);
    EXPECT_EQ(S().typeCount, 17);
    EXPECT_STREQ(S().names[2].text, "Ef");
    EXPECT_FALSE(Shown(78, "nnnn"));
    EXPECT_FALSE(Shown(78, "tttt"));
    EXPECT_EQ(Node(78, "nnnn")->callback, &SpeciesSearch_NameListCallback);
    EXPECT_EQ(Node(78, "name")->callback, &AcademyLib_StripImageCallback);
    EXPECT_EQ(TextIndex(53, "titl"), 16);

    EXPECT_EQ(Press(0), kSearchPage);
    // The pointed panel has scale 1.1 and the chosen colour, the other 1.0 and the normal colour;
    // Right swaps the two.
    EXPECT_FLOAT_EQ(S().nameRecord.scaleX, 1.1f) << "the pointed panel stands out";
    EXPECT_FLOAT_EQ(S().typeRecord.scaleX, 1.0f);
    EXPECT_EQ(Colours(78, "n_20")[0], kChosen);
    EXPECT_EQ(Colours(78, "t_20")[0], kNormal1);

    // Left on the first panel does not wrap round to the second, and no cue sounds for a move that
    // does not happen.
    EXPECT_EQ(Press(kLeft), kSearchPage);
    EXPECT_TRUE(TakeCues().empty()) << "already at the left";
    EXPECT_EQ(Press(kRight), kSearchPage);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{1});
    EXPECT_EQ(S().panel, 1);
    EXPECT_FLOAT_EQ(S().typeRecord.scaleX, 1.1f);
    EXPECT_EQ(Colours(78, "t_20")[0], kChosen);
    EXPECT_EQ(Press(kB), 7);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

TEST_F(SpeciesSearch, APanelMovesAsideOpensItsListAndBBringsItBack) {
    struct Case {
        std::int16_t panel;
        std::uint16_t opening, open, closing;
    };
    // Both panels run in one test, so the second round also depends on the first having closed
    // fully.
    for (const Case c : {Case{0, SPECIES_SEARCH_OPENING_NAMES, SPECIES_SEARCH_NAME_LIST, SPECIES_SEARCH_CLOSING_NAMES},
                         Case{1, SPECIES_SEARCH_OPENING_TYPES, SPECIES_SEARCH_TYPE_GRID, SPECIES_SEARCH_CLOSING_TYPES}}) {
        SCOPED_TRACE(c.panel);
        gSpeciesSearch.panel = c.panel;
        Press(0);
        // References to the live records, so the checks further down see them after they have
        // moved.
        const AcademyStripImage& chosen = c.panel == 0 ? S().nameRecord : S().typeRecord;
        const AcademyStripImage& other = c.panel == 0 ? S().typeRecord : S().nameRecord;
        // Copies, taken before A starts the move, because the record's own centre changes from
        // then on.
        const float homeX = chosen.centreX, homeY = chosen.centreY;
        TakeCues();
        EXPECT_EQ(Press(kA), kSearchPage);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{192});
        EXPECT_EQ(S().state, c.opening);
        EXPECT_FLOAT_EQ(S().savedX, homeX);
        EXPECT_FALSE(Node(78, "n_wi")->flags & UI_NODE_SHOWN);

        const int frames = UntilLeaves(c.opening);
        // A quarter a frame shrinks a distance of 80 to 60, then 45, and leaves about 19 after
        // five frames. The move must therefore end by setting the exact target, which the checks
        // below compare.
        EXPECT_GT(frames, 5) << "it moves a quarter of the way a frame";
        EXPECT_LT(frames, 40);
        EXPECT_EQ(S().state, c.open);
        EXPECT_FLOAT_EQ(chosen.centreX, 120.0f);
        EXPECT_FLOAT_EQ(chosen.centreY, 180.0f);
        EXPECT_FLOAT_EQ(chosen.scaleY, 0.6f);
        // The other panel shrinks to a hundredth, not to zero.
        EXPECT_FLOAT_EQ(other.scaleX, 0.01f);
        EXPECT_EQ(Shown(78, "nnnn"), c.panel == 0);
        EXPECT_EQ(Shown(78, "tttt"), c.panel == 1);

        EXPECT_EQ(Press(kB), kSearchPage);
        EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
        EXPECT_EQ(S().state, c.closing);
        EXPECT_GT(UntilLeaves(c.closing), 0);
        EXPECT_EQ(S().state, SPECIES_SEARCH_CHOOSING);
        // Both sides are cut to whole numbers, so a small fraction left from the way back is
        // accepted, but not one that falls below the whole number.
        EXPECT_EQ(static_cast<int>(chosen.centreX), static_cast<int>(homeX));
        EXPECT_EQ(static_cast<int>(chosen.centreY), static_cast<int>(homeY));
        EXPECT_TRUE(Node(78, "n_wi")->flags & UI_NODE_SHOWN) << "the windows' content comes back";
        EXPECT_FALSE(Shown(78, "nnnn") || Shown(78, "tttt"));
    }
}

TEST_F(SpeciesSearch, TheNameListRepeatsWithinItsEntriesAndAHandsTheGroupToTheGrid) {
    Press(kA);
    UntilLeaves(SPECIES_SEARCH_OPENING_NAMES);
    TakeCues();
    EXPECT_EQ(Hold(kUp), kSearchPage);
    EXPECT_EQ(S().nameCursor, 0);
    // Three groups give cursors 0 to 2. Of these four repeats two move the cursor, and the two
    // cues match them; the Up before, at the top, made none.
    for (int i = 0; i < 4; ++i) {
        Hold(kDown);
    }
    EXPECT_EQ(S().nameCursor, 2) << "held Down stops at the last group";
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1}));
    Hold(kUp);
    EXPECT_EQ(S().nameCursor, 1);
    TakeCues();
    EXPECT_EQ(Press(kA), 9);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{193});
    EXPECT_EQ(S().searchKind, SPECIES_SEARCH_BY_NAME);
    // The state stays on the open list when the page is left, and this is what lets it stand open
    // on the way back.
    EXPECT_EQ(S().state, SPECIES_SEARCH_NAME_LIST);
}

TEST_F(SpeciesSearch, TheTypeGridMovesOnHeldDirectionsAndItsLastCellIsNoType) {
    gSpeciesSearch.panel = 1;
    Press(kA);
    UntilLeaves(SPECIES_SEARCH_OPENING_TYPES);
    // More repeats than there are rows: the cursor stops at row 8 and does not wrap.
    for (int i = 0; i < 12; ++i) {
        Hold(kDown);
    }
    EXPECT_EQ(S().typeRow, 8);
    Hold(kRight);
    Hold(kRight);
    EXPECT_EQ(S().typeColumn, 1);
    // The cursor is column * 9 + row, here 9 + 8 = 17. The types end at 16, so this cell has none.
    EXPECT_EQ(S().typeCursor, 17);
    TakeCues();
    EXPECT_EQ(Press(kA), kSearchPage) << "the 18th cell does nothing";
    EXPECT_TRUE(TakeCues().empty());
    Hold(kUp);
    EXPECT_EQ(S().typeCursor, 16);
    Hold(kLeft);
    // Left keeps the row: from 9 + 7 = 16 to 7.
    EXPECT_EQ(S().typeCursor, 7);
    TakeCues();
    // With both buttons in one update A wins, and the single cue shows that B was not handled as
    // well.
    EXPECT_EQ(Press(kA | kB), 9) << "A first";
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{193});
    EXPECT_EQ(S().searchKind, SPECIES_SEARCH_BY_TYPE);
    EXPECT_EQ(S().typeCursor, 7);
}

TEST_F(SpeciesSearch, BackFromTheGridTheListStandsOpenAtOnce) {
    gSpeciesSearch.panel = 1;
    Press(kA);
    UntilLeaves(SPECIES_SEARCH_OPENING_TYPES);
    Hold(kDown);
    ASSERT_EQ(Press(kA), 9);
    Open(9);
    Open(kSearchPage);
    // No opening move is played on the way back; the panels already have the places and scales
    // that the move would have ended with.
    EXPECT_EQ(S().state, SPECIES_SEARCH_TYPE_GRID);
    EXPECT_FLOAT_EQ(S().typeRecord.centreX, 120.0f);
    EXPECT_FLOAT_EQ(S().typeRecord.centreY, 180.0f);
    EXPECT_FLOAT_EQ(S().typeRecord.scaleX, 0.6f);
    EXPECT_FLOAT_EQ(S().nameRecord.scaleY, 0.01f);
    EXPECT_FALSE(Node(78, "t_wi")->flags & UI_NODE_SHOWN);
    // One update is enough for the list to be shown, with the cursor where it was.
    EXPECT_EQ(Press(0), kSearchPage);
    EXPECT_TRUE(Shown(78, "tttt"));
    EXPECT_EQ(S().typeCursor, 1);

    // The library menu starts the next search afresh.
    Open(7);
    gAcademyLibraryMenu.topic = ACADEMY_TOPIC_SPECIES;
    // The same page, now reached from the menu: state, cursor and panel are all back at their
    // start.
    Open(Press(kA));
    EXPECT_EQ(S().state, SPECIES_SEARCH_CHOOSING);
    EXPECT_EQ(S().typeCursor, 0);
    EXPECT_EQ(S().panel, 0);
}


// The grid over the name groups of academy table 0: group 1 holds eight species, two rows.
class SpeciesGridPage : public SpeciesSearch {
  protected:
    SpeciesGridPage() {
        AddLayout(137, LayoutWriter()
                           .Group("RSLT")
                           .Down()
                           .Box("wi_1", 40, 60)
                           .Text("titl")
                           .Text("slif")
                           .Images({"r_l_", "r_r_", "abtn", "ya1u", "ya1s"})
                           .Up()
                           .Done());
        // The page looks up the chosen group here when it opens, so the table must be in place
        // before that.
        gAcademyTables[0] = mGroups;
        gAcademyTableWords[0] = 14;
        Press(kA);
        UntilLeaves(SPECIES_SEARCH_OPENING_NAMES);
        // One step down chooses group 1, the one with eight species; the group is passed on
        // through the search's cursor.
        Hold(kDown);
        EXPECT_EQ(Press(kA), kGridPage);
        Open(kGridPage);
        TakeCues();
    }
    // The table points into this object, so it must not stay behind for the next test.
    ~SpeciesGridPage() override {
        gAcademyTables[0] = nullptr;
        gAcademyTableWords[0] = 0;
    }
    static const SpeciesGrid& Grid() {
        return gSpeciesResults.grid;
    }

    static constexpr std::uint16_t kGridPage = 9;
    // 0xFFFF ends a group: group 0 is species 4 alone, group 1 is 11 to 18, and group 2 is empty.
    // The two words not listed are zero.
    std::uint16_t mGroups[14] = {4, 0xFFFF, 11, 12, 13, 14, 15, 16, 17, 18, 0xFFFF, 0xFFFF};
};

TEST_F(SpeciesGridPage, ShowsTheChosenGroupsSpeciesUnderItsTitle) {
    EXPECT_EQ(Grid().kind, SPECIES_GRID_KIND);
    EXPECT_EQ(Grid().count, 8);
    EXPECT_EQ(Grid().list[0], 11);
    // Taken from the layout, where the window wi_1 stands at 40.
    EXPECT_EQ(Grid().x, 40);
    EXPECT_EQ(Grid().columns, 6);
    EXPECT_EQ(Grid().speed, 13);
    EXPECT_EQ(TextIndex(137, "titl"), 196);
    EXPECT_EQ(TextIndex(137, "slif"), 28);
    EXPECT_TRUE(Node(137, "slif")->flags & UI_NODE_SHOWN);
    EXPECT_EQ(gSpeciesResults.scroll.rows, 1);
    EXPECT_EQ(Press(kB), 8);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
}

TEST_F(SpeciesGridPage, ASpeciesOpensItsDataAndTheGridStandsAsItWasOnTheWayBack) {
    gSpeciesResults.grid.row = 1;
    // With six columns, row 1 column 2 is entry 8, one past the last of the eight. Column 1 below
    // is entry 7, species 18.
    gSpeciesResults.grid.column = 2;
    EXPECT_EQ(Press(kA), kGridPage) << "an empty cell of the last row";
    EXPECT_TRUE(TakeCues().empty());

    gSpeciesResults.grid.column = 1;
    EXPECT_EQ(Press(kA), 10);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{194});
    EXPECT_EQ(gSpeciesDataLink.species, 18);
    EXPECT_EQ(gSpeciesDataLink.returnPage, kGridPage);
    EXPECT_EQ(gSpeciesDataLink.cursor, 1);
    // A copy, since the page's own scroll may change before it is compared.
    const AcademyScroll scroll = gSpeciesResults.scroll;

    Open(10);
    // Spoils the cursor on purpose. If the grid did not bring it back, group 0 with its single
    // species would be listed.
    gSpeciesSearch.nameCursor = 0;
    Open(kGridPage);
    EXPECT_EQ(gSpeciesSearch.nameCursor, 1) << "the search's cursor comes back with the grid";
    EXPECT_EQ(Grid().row, 1);
    EXPECT_EQ(Grid().column, 1);
    EXPECT_EQ(Grid().list[7], 18);
    // Compares the scroll byte by byte, so a change in any of its fields would show.
    EXPECT_EQ(std::memcmp(&gSpeciesResults.scroll, &scroll, sizeof scroll), 0);
    EXPECT_EQ(TextIndex(137, "titl"), 196);

    // Back to the search and into a new one: the grid and its scroll start afresh.
    EXPECT_EQ(Press(kB), 8);
    Open(8);
    EXPECT_EQ(S().state, SPECIES_SEARCH_NAME_LIST);
    // A leftover value, so that the zero below proves a new search clears the scroll and did not
    // just find it clear.
    gSpeciesResults.scroll.top = 1;
    EXPECT_EQ(Press(kA), kGridPage);
    Open(kGridPage);
    EXPECT_EQ(Grid().row, 0);
    EXPECT_EQ(gSpeciesResults.scroll.top, 0);
}

TEST_F(SpeciesGridPage, ATypeSearchTitlesTheGridWithTheTypesName) {
    Press(kB);
    Open(8);
    Press(kB);
    // The name list stands open after the way back, so it has to close fully before the other
    // panel can be chosen.
    UntilLeaves(SPECIES_SEARCH_CLOSING_NAMES);
    gSpeciesSearch.panel = 1;
    Press(kA);
    UntilLeaves(SPECIES_SEARCH_OPENING_TYPES);
    // The type lists lie one after another, each with its own end: the first type has species 5,
    // the second nothing.
    gAcademyTypeLists[0] = 5;
    gAcademyTypeLists[1] = ACADEMY_LIST_END;
    gAcademyTypeLists[2] = ACADEMY_LIST_END;
    Hold(kDown);
    ASSERT_EQ(Press(kA), kGridPage);
    Open(kGridPage);
    TakeCues();
    // A search by type uses title 195, one by name 196.
    EXPECT_EQ(TextIndex(137, "titl"), 195);
    EXPECT_EQ(Grid().count, 0) << "the second type's list is empty";
    // With no species in the grid A neither leaves the page nor sounds a cue.
    EXPECT_EQ(Press(kA), kGridPage);
    EXPECT_TRUE(TakeCues().empty());
    // The lists are global, so the three entries written above are cleared for the tests that
    // follow.
    std::memset(gAcademyTypeLists, 0, 3 * sizeof gAcademyTypeLists[0]);
}

} // namespace
} // namespace SpeciesSearchCases
} // namespace KorvaneTest
