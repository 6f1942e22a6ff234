// The academy's move index and move list over layouts, lists, academy tables and moves of the
// test's own, reached from the library menu: the move lists by name group, type and effect with
// their padded rows and their bound, the tabs and the zoom into and out of each list, a category
// without sub-entries, the list standing open on the way back, and the move list page's span,
// card, cursor and hand-over to the learners.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/MoveIndex.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace MoveIndexCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kUp = PAD_BUTTON_D_UP,
                        kDown = PAD_BUTTON_D_DOWN, kLeft = PAD_BUTTON_D_LEFT, kRight = PAD_BUTTON_D_RIGHT;
// Page numbers. Press returns the page the update asks for, so a result equal to the current page
// means the player stays where they are.
constexpr std::uint16_t kIndexPage = 13, kListPage = 14;
// Base of the address range that stands in for the game's data. Each table the test registers sits
// at its own offset from it, and gAcademyData holds those addresses instead of host pointers.
constexpr std::uint32_t kData = 0x81F50000u;
constexpr std::uint32_t kItemTexts = 72;
// Type codes are index + 1.
constexpr std::uint8_t kCodeOf1 = 2, kCodeOf2 = 3;

// Copies the move numbers of the first n entries, padding and end entry included, so one
// comparison checks order, padding and termination together.
std::vector<int> Moves(int n) {
    std::vector<int> moves;
    for (int i = 0; i < n; ++i) {
        moves.push_back(gAcademyMoveList.entries[i].move);
    }
    return moves;
}

// Item i of a list of three texts and its end.
AcademyTextItem Item(std::uint32_t i) {
    // Entries 0 to 2 name their own text, and entry 3 and later ones point at text 3, "end", which
    // closes the list. The counts the tests expect are therefore 3, although the arrays are
    // longer.
    AcademyTextItem item = {};
    item.state = 1;
    item.y = static_cast<std::int16_t>(30 * i);
    item.group = kItemTexts;
    item.index = i < 3 ? i : 3;
    return item;
}

// Fixture that supplies the data the index and the list page read. The arrays are members
// registered by address, not copies, so a test can still change tables, categories or filters
// after construction, as long as it does so before the page or builder that reads them runs.
class MoveIndex : public AcademyPageTest {
  protected:
    MoveIndex() {
        AddAcademyLayouts();
        // Layout of the index page. The three pictures start at different x positions on one line,
        // so a zoom to a common centre and back to the right place can be told apart for each tab.
        AddLayout(27, LayoutWriter()
                          .Group("WAZA")
                          .Down()
                          .Image("name", 100, 260)
                          .Image("type", 300, 260)
                          .Image("koka", 500, 260)
                          .Images({"te_1", "te_2", "te_3", "book"})
                          .Box("n_wi")
                          .Text("n_20")
                          .Box("t_wi")
                          .Text("t_20")
                          .Box("k_wi")
                          .Text("k_20")
                          .Group("nnnn")
                          .Group("tttt")
                          .Group("kkkk")
                          .Group("k2k2")
                          .Images({"n_n_", "t_t_", "k_k_", "k_2_"})
                          .Up()
                          .Done());
        AddLayout(101, LayoutWriter()
                           .Group("LIST")
                           .Down()
                           .Images({"ers1", "ers2", "mark", "book", "abtn", "ya_u", "ya_s", "r_l_", "r_r_",
                                    "r_l2", "r_r2"})
                           .Texts({"titl", "bun2", "slif", "waza", "bun_"})
                           .Group("wa_1", 40, 100, 520, 140)
                           .Up()
                           .Done());
        // Filler "x" makes a lookup in the wrong place visible. Name group g has its label at 93 +
        // g, so group 1 reads "G1", and effect category c at 104 + c, so category 2 reads "Cat2"
        // while category 0 stays "x".
        std::vector<std::string> texts(200, "x");
        for (int i = 93; i < 103; ++i) {
            texts[i] = "G" + std::to_string(i - 93);
        }
        texts[70] = "none";
        texts[104 + 2] = "Cat2";
        texts[120] = "Sub0";
        AddMessageGroup(59, texts);
        AddMessageGroup(kItemTexts, {"A", "B", "C", "end"});
        // Message 0 belongs to move 1, so move numbers are one above their message index
        // throughout.
        std::vector<std::string> moves;
        for (int m = 1; m <= 251; ++m) {
            moves.push_back("M" + std::to_string(m));
        }
        AddMessageGroup(6, moves);
        AddMessageGroup(7, moves);

        for (std::uint32_t i = 0; i < 10; ++i) {
            mNames[i] = Item(i);
            mTypes[i] = mNames[i];
        }
        for (std::uint32_t i = 0; i < 9; ++i) {
            mEffects[i] = Item(i);
        }
        // Category 0: none; 1: none; 2: one sub-entry, message 120.
        mCategories[4] = 120;
        // Categories are pairs of first message and sub-entry count, so category c uses elements
        // 2c and 2c + 1.
        mCategories[5] = 1;
        // Category 2, sub 0: table 5 (number 4) by bit 1.
        mFilters[2 * 13 * 2] = 4;
        // The filter index is (category * 13 + sub) * 2, giving a table number and a bit mask. For
        // category 2, sub 0 that is elements 52 and 53.
        mFilters[2 * 13 * 2 + 1] = 0x0002;
        // Copying through "%s" keeps the format texts literal. "%d%%" is stored with both percent
        // signs and becomes "100%" only when the page formats it.
        std::snprintf(mFormats[0], 32, "%s", "first");
        std::snprintf(mFormats[1], 32, "%s", "by %s");
        std::snprintf(mFormats[2], 32, "%s", "pp %d");
        std::snprintf(mFormats[3], 32, "%s", "%d%%");
        std::snprintf(mFormats[4], 32, "%s", "pow %d");
        std::snprintf(mFormats[5], 32, "%s", "[%s]");
        std::snprintf(mFormats[6], 32, "%s", "cat %s");
        std::snprintf(mFormats[7], 32, "%s", "sub %s");
        mSpecials[0] = 9;
        mSpecials[1] = 7;
        mSpecials[2] = 255;
        for (int i = 0; i < 17; ++i) {
            mCodes[i] = static_cast<std::int16_t>(i + 1);
        }
        std::vector<GameAddressEntry> data = {{kData, 0, mNames},
                                              {kData + 0x400, 0, mTypes},
                                              {kData + 0x800, 0, mEffects},
                                              {kData + 0xC00, 0, mCategories},
                                              {kData + 0x1000, 0, mFilters},
                                              {kData + 0x1400, 0, mSpecials},
                                              {kData + 0x1800, 0, mCodes}};
        // Each format gets 0x20 bytes of address space, the size of one row of mFormats. A longer
        // row would overlap the next address.
        for (int f = 0; f < 8; ++f) {
            data.push_back({kData + 0x2000 + 0x20u * static_cast<std::uint32_t>(f), 0, mFormats[f]});
        }
        InstallData(data);
        gAcademyData.moveNameItems = kData;
        gAcademyData.moveTypeItems = kData + 0x400;
        gAcademyData.moveEffectItems = kData + 0x800;
        gAcademyData.moveEffectCategories = kData + 0xC00;
        gAcademyData.moveEffectFilters = kData + 0x1000;
        gAcademyData.specialMoves = kData + 0x1400;
        gAcademyData.typeCodes = kData + 0x1800;
        auto format = [](int f) { return kData + 0x2000 + 0x20u * static_cast<std::uint32_t>(f); };
        gAcademyData.moveNameHeadings[0] = format(0);
        gAcademyData.moveNameHeadings[1] = format(1);
        gAcademyData.movePPFormat = format(2);
        gAcademyData.moveAccuracyFormat = format(3);
        gAcademyData.movePowerFormat = format(4);
        gAcademyData.moveNoPowerFormat = format(5);
        // Two heading entries share format 6, so the first heading starts with "cat" both for a
        // category listed whole and for one narrowed by a sub-entry.
        gAcademyData.moveEffectHeadings[0] = format(6);
        gAcademyData.moveEffectHeadings[2] = format(6);
        gAcademyData.moveEffectHeadings[3] = format(7);

        // Table 1 starts with no words because its length depends on the groups a test gives to
        // NameGroups. Tables 2 to 5 hold one word of flag bits per move, with move m at index m -
        // 1.
        for (int t = 1; t <= 5; ++t) {
            gAcademyTables[t] = mTables[t];
            gAcademyTableWords[t] = t == 1 ? 0 : 251;
        }
        std::strcpy(gMessageNumberFormat, "%d");
    }
    ~MoveIndex() override {
        // The global table pointers lead into this object's arrays, so they must be cleared before
        // it goes, or the next test could read freed memory.
        for (int t = 1; t <= 5; ++t) {
            gAcademyTables[t] = nullptr;
            gAcademyTableWords[t] = 0;
        }
        std::memset(gMessageNumberFormat, 0, sizeof gMessageNumberFormat);
    }

    // Table 1: name groups, each ended by -1.
    void NameGroups(const std::vector<std::vector<std::uint16_t>>& groups) {
        // Packs from the start each time, so a second call replaces the first. {{1, 2}, {3}}
        // becomes 1, 2, 0xFFFF, 3, 0xFFFF with a length of 5. The length must be set last, as it
        // counts the end words too.
        std::uint32_t n = 0;
        for (const auto& group : groups) {
            for (const std::uint16_t move : group) {
                mTables[1][n++] = move;
            }
            mTables[1][n++] = 0xFFFF;
        }
        gAcademyTableWords[1] = n;
    }
    static void Type(int move, std::uint8_t code) { gMoveData[move - 1].type = code; }
    // The index as the player reaches it from the library menu.
    void OpenFromLibrary() {
        // Goes through the library menu because its A press is what puts the index back on its
        // tabs. Press only reports the next page, so the index still has to be opened by hand, and
        // the cues of the way in are dropped so that tests see only their own.
        Open(7);
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_MOVES;
        ASSERT_EQ(Press(kA), kIndexPage);
        Open(kIndexPage);
        TakeCues();
    }
    // Updates until the mode leaves `from`; how many it took, or -1 after 100.
    int UntilLeaves(std::uint16_t from) {
        // Presses nothing and expects to stay on the index page throughout the animation. The
        // limit of 100 updates keeps a stuck animation from hanging the test.
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(Press(0), kIndexPage);
            if (gMoveIndex.mode != from) {
                return n;
            }
        }
        return -1;
    }
    // Reads back a message argument the page has set: slot 48 is written as "#48" and expanded the
    // way the game's own texts would be.
    static std::string Arg(int slot) {
        char text[16] = {}, out[128] = {};
        std::snprintf(text, sizeof text, "#%02d", slot);
        Message_ExpandPlaceholders(out, sizeof out, text);
        return out;
    }

    AcademyTextItem mNames[10] = {};
    AcademyTextItem mTypes[18] = {};
    AcademyTextItem mEffects[9] = {};
    std::int16_t mCategories[18] = {};
    // Nine categories of thirteen sub-entries, two words each. Category 8, sub 12 takes the last
    // pair.
    std::uint16_t mFilters[9 * 13 * 2] = {};
    std::uint8_t mSpecials[24] = {};
    std::int16_t mCodes[17] = {};
    char mFormats[8][32] = {};
    // Row 0 is unused, so the row number equals the table number. The 600 words leave room for all
    // 251 moves plus the end word of each group in table 1.
    std::uint16_t mTables[6][600] = {};
    CreatureTablesKept mKept;
};

// Checks that each group is filled up with empty entries to a multiple of four, and that a full
// row gets none: four moves take four entries, five take eight. Move 165 carries the wanted type
// code but must appear only in the name list.
TEST_F(MoveIndex, ListsKeepEachGroupToRowsOfFourAndLeaveOutMove165ByType) {
    // Moves 1..10 in two name groups; the order is 1..10 then 165.
    NameGroups({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 165}});
    for (int m = 1; m <= 10; ++m) {
        Type(m, m % 2 == 0 ? kCodeOf2 : kCodeOf1);
    }
    Type(165, kCodeOf1);
    // Effect category 0: five moves by bit 15, four by bit 14, one by bit 13.
    for (int m = 1; m <= 5; ++m) {
        mTables[2][m - 1] = 0x8000;
    }
    for (int m = 6; m <= 9; ++m) {
        mTables[2][m - 1] = 0x4000;
    }
    mTables[2][9] = 0x2000;
    constexpr int E = MOVE_LIST_EMPTY;
    struct Case {
        const char* what;
        void (*build)();
        std::vector<int> entries;
    };
    // The effect case has three bit groups. Moves 1 to 5 take two rows, 6 to 9 exactly one with no
    // padding, and 10 starts a row of its own, which makes 16 entries before the end entry 0.
    const Case cases[] = {
        {"name group 1", [] { MoveList_BuildByName(1); }, {6, 7, 8, 9, 10, 165, E, E, 0}},
        {"type index 1", [] { MoveList_BuildByType(1); }, {1, 3, 5, 7, 9, E, E, E, 0}},
        {"effect category 0",
         [] { MoveList_BuildByEffect(0, -1); },
         {1, 2, 3, 4, 5, E, E, E, 6, 7, 8, 9, 10, E, E, E, 0}},
    };
    for (const Case& c : cases) {
        c.build();
        EXPECT_EQ(Moves(static_cast<int>(c.entries.size())), c.entries) << c.what;
    }
    EXPECT_EQ(gAcademyMoveList.entries[0].type, 1) << "type code 2 is index 1";
    EXPECT_EQ(gAcademyMoveList.kind, MOVE_LIST_BY_EFFECT);

    // Category 1: bits 6..0 of table 2, then bit 15 of table 3; a filtered category by its sub-entry.
    std::memset(mTables[2], 0, sizeof mTables[2]);
    // The bits run against the move numbers on purpose: move 4 has the highest, move 2 the lowest
    // of table 2, and move 1 one in table 3. The expected order 4, 2, 1 therefore proves that
    // bits, not move numbers, decide the order of groups.
    mTables[2][3] = 0x0040;
    mTables[2][1] = 0x0001;
    mTables[3][0] = 0x8000;
    mTables[5][4] = 0x0002;
    // Move 6 has bit 0, which the mask 0x0002 does not cover, so only move 5 may pass the filter.
    mTables[5][5] = 0x0001;
    MoveList_BuildByEffect(1, -1);
    EXPECT_EQ(Moves(13), (std::vector<int>{4, E, E, E, 2, E, E, E, 1, E, E, E, 0}));
    MoveList_BuildByEffect(2, 0);
    EXPECT_EQ(Moves(5), (std::vector<int>{5, E, E, E, 0}));
    EXPECT_EQ(gAcademyMoveList.sub, 0);
    EXPECT_STREQ(gAcademyMoveList.heading1, "cat Cat2");
    EXPECT_STREQ(gAcademyMoveList.heading2, "sub Sub0");
}

TEST_F(MoveIndex, AListLongerThanItsRoomStillEndsWithAnEndEntry) {
    std::vector<std::uint16_t> group;
    for (int m = 1; m <= 251; ++m) {
        group.push_back(static_cast<std::uint16_t>(m));
        // Sets bits 15 to 7 for every move, so the first bit alone offers 251 moves. The list
        // stops after 249 and keeps its 250th entry for the end marker, without which a reader
        // would run past the array.
        mTables[2][m - 1] = 0xFF80;
    }
    NameGroups({group});
    MoveList_BuildByEffect(0, -1);
    EXPECT_EQ(gAcademyMoveList.entries[248].move, 249);
    EXPECT_EQ(gAcademyMoveList.entries[249].move, 0);
    EXPECT_EQ(gAcademyMoveList.kind, MOVE_LIST_BY_EFFECT);
}

TEST_F(MoveIndex, TabsMoveWithLeftWinningAndBLeavesForTheLibrary) {
    OpenFromLibrary();
    EXPECT_EQ(gMoveIndex.categoryCount, 3);
    EXPECT_EQ(gMoveIndex.nameCount, 3);
    // The selected picture's scale and the tab image are checked only after an update without
    // buttons.
    Press(0);
    EXPECT_FLOAT_EQ(gMoveIndex.namePicture.scaleX, 1.1f);
    EXPECT_TRUE(Shown(27, "te_1"));
    EXPECT_FALSE(Shown(27, "te_2"));
    Press(kRight);
    EXPECT_EQ(gMoveIndex.tab, MOVE_INDEX_TAB_TYPE);
    EXPECT_TRUE(Shown(27, "te_2")) << "the type tab is the middle one";
    Press(kRight);
    EXPECT_EQ(gMoveIndex.tab, MOVE_INDEX_TAB_EFFECT);
    Press(kLeft);
    // From the type tab, Right would lead to the effect tab and Left to the name tab, so the tab
    // reached shows which button was taken.
    Press(kLeft | kRight);
    EXPECT_EQ(gMoveIndex.tab, MOVE_INDEX_TAB_NAME) << "Left wins";
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(Press(kB), 7);
}

TEST_F(MoveIndex, ATabZoomsIntoItsListChoosesAndZoomsBack) {
    NameGroups({{1, 2}, {3}});
    OpenFromLibrary();
    Press(0);
    // A reference, so later reads follow the animation, while startX and startY are copies taken
    // before the zoom begins.
    const AcademyStripImage& name = gMoveIndex.namePicture;
    const float startX = name.centreX, startY = name.centreY;
    Press(kA);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_OPENING_NAMES);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{192});
    EXPECT_FALSE((Node(27, "n_wi")->flags & UI_NODE_SHOWN) != 0) << "windows hidden";
    EXPECT_GT(UntilLeaves(MOVE_INDEX_OPENING_NAMES), 0);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_NAMES);
    // Open once the centre is (120, 180) in whole pixels.
    EXPECT_EQ(static_cast<int>(name.centreX), 120);
    EXPECT_EQ(static_cast<int>(name.centreY), 180);
    EXPECT_FLOAT_EQ(name.scaleX, 0.6f);
    // The pictures that were not chosen shrink almost to nothing while the chosen one settles at
    // 0.6.
    EXPECT_FLOAT_EQ(gMoveIndex.typePicture.scaleX, 0.01f);
    Press(0);
    EXPECT_TRUE(Shown(27, "nnnn"));
    EXPECT_FALSE(Shown(27, "tttt"));

    Press(kDown);
    EXPECT_EQ(gMoveIndex.nameCursor, 1);
    EXPECT_EQ(Press(kA), kListPage);
    EXPECT_EQ(Moves(5), (std::vector<int>{3, MOVE_LIST_EMPTY, MOVE_LIST_EMPTY, MOVE_LIST_EMPTY, 0}));
    EXPECT_STREQ(gAcademyMoveList.heading1, "by G1");
    EXPECT_STREQ(gAcademyMoveList.heading2, "first");

    // The list page was asked for but not opened, so this B still goes to the index, with the name
    // list open.
    Press(kB);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_CLOSING_NAMES);
    EXPECT_GT(UntilLeaves(MOVE_INDEX_CLOSING_NAMES), 0);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_TABS);
    // Compared in whole pixels, as the animation need not end on the exact starting value.
    EXPECT_EQ(static_cast<int>(name.centreX), static_cast<int>(startX));
    EXPECT_EQ(static_cast<int>(name.centreY), static_cast<int>(startY));
    EXPECT_TRUE((Node(27, "n_wi")->flags & UI_NODE_SHOWN) != 0);
}

TEST_F(MoveIndex, AnEffectCategoryOpensItsSubEntriesOrTheListAtOnce) {
    NameGroups({{1, 2, 3, 4, 5}});
    mTables[5][4] = 0x0002;
    OpenFromLibrary();
    Press(kRight);
    Press(kRight);
    Press(kA);
    // The count is not checked here because the assertion on the mode below catches an animation
    // that never ends.
    UntilLeaves(MOVE_INDEX_OPENING_EFFECTS);
    ASSERT_EQ(gMoveIndex.mode, MOVE_INDEX_EFFECTS);
    TakeCues();
    // Category 0 has no sub-entries.
    EXPECT_EQ(Press(kA), kListPage);
    // A sub of -1 marks a list built from a whole category.
    EXPECT_EQ(gAcademyMoveList.sub, -1);
    EXPECT_STREQ(gAcademyMoveList.heading1, "cat x");
    // Two steps down lead from category 0 to category 2, the one with a sub-entry, so A opens a
    // second list instead of leaving the page.
    Press(kDown);
    Press(kDown);
    EXPECT_EQ(Press(kA), kIndexPage);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_EFFECT_SUBS);
    EXPECT_EQ(gMoveIndex.subCount, 1);
    Press(0);
    EXPECT_TRUE(Shown(27, "kkkk"));
    EXPECT_TRUE(Shown(27, "k2k2"));
    Press(kDown);
    EXPECT_EQ(gMoveIndex.subCursor, 0) << "one sub-entry";
    EXPECT_EQ(Press(kA), kListPage);
    EXPECT_EQ(Moves(2), (std::vector<int>{5, MOVE_LIST_EMPTY}));
    // B steps back one level, from the sub-entries to the categories, and does not start the
    // closing zoom.
    Press(kB);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_EFFECTS);
}

TEST_F(MoveIndex, ACategoryHoldsAtMostThirteenSubEntries) {
    // Category 8 claims 20 sub-entries from message 100 on. Thirteen are kept, so the last is
    // message 100 + 12 = 112. This must be set before the index is opened.
    mCategories[16] = 100;
    mCategories[17] = 20;
    OpenFromLibrary();
    EXPECT_EQ(gMoveIndex.subs[8][12].index, 112u);
    // Mode and cursor are set directly because category 8 lies beyond the three categories this
    // list counts.
    gMoveIndex.mode = MOVE_INDEX_EFFECTS;
    gMoveIndex.categoryCursor = 8;
    Press(kA);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_EFFECT_SUBS);
    EXPECT_EQ(gMoveIndex.subCount, 13);
}

TEST_F(MoveIndex, ReturningWithAListOpenShowsItAtOnce) {
    OpenFromLibrary();
    struct Case {
        std::uint16_t mode;
        const AcademyStripImage* selected;
        const char* frame;
    };
    const Case cases[] = {{MOVE_INDEX_NAMES, &gMoveIndex.namePicture, "nnnn"},
                          {MOVE_INDEX_EFFECTS, &gMoveIndex.effectPicture, "kkkk"},
                          {MOVE_INDEX_TYPES, &gMoveIndex.typePicture, "tttt"}};
    for (const Case& c : cases) {
        // The open list is remembered in the mode alone. Reopening the page must derive the
        // selected picture, its final size and place and the hidden windows from it.
        gMoveIndex.mode = c.mode;
        Open(kListPage);
        Open(kIndexPage);
        EXPECT_EQ(gMoveIndex.selected, c.selected);
        EXPECT_FLOAT_EQ(c.selected->scaleX, 0.6f);
        EXPECT_FLOAT_EQ(c.selected->centreX, 120.0f);
        EXPECT_FLOAT_EQ(gMoveIndex.other1->scaleX, 0.01f);
        EXPECT_FALSE((Node(27, "t_wi")->flags & UI_NODE_SHOWN) != 0);
        Press(0);
        EXPECT_EQ(gMoveIndex.mode, c.mode) << "no animation";
        EXPECT_TRUE(Shown(27, c.frame));
    }
    // The library menu starts it afresh.
    Open(7);
    gAcademyLibraryMenu.topic = ACADEMY_TOPIC_MOVES;
    // The index is not reopened after this press, so the reset to the tabs must come from the
    // library menu itself.
    Press(kA);
    EXPECT_EQ(gMoveIndex.mode, MOVE_INDEX_TABS);
}

class MoveListPage : public MoveIndex {
  protected:
    // The list as the type tab builds it, then the page.
    void OpenList(int typeIndex) {
        // Row and column are kept in the global list across page openings, so the position is
        // reset first to start each test at the first cell.
        MoveList_ResetPosition();
        MoveList_BuildByType(typeIndex);
        Open(kListPage);
        TakeCues();
    }
};

TEST_F(MoveListPage, FiveMovesSpanTwoRowsAndAOnAnEmptyCellDoesNothing) {
    NameGroups({{1, 2, 3, 4, 5, 6}});
    for (int m = 1; m <= 5; ++m) {
        Type(m, kCodeOf1);
        // Move 1 gets a power of 1, which the page shows as text instead of a number. The others
        // get 50 + m, so move 2 reads "pow 52".
        gMoveData[m - 1].power = static_cast<std::uint8_t>(m == 1 ? 1 : 50 + m);
        gMoveData[m - 1].pp = 10;
        gMoveData[m - 1].accuracy = 255;
    }
    mTables[3][1] = 0x0001;
    OpenList(1);
    // Five moves are padded to eight entries, two rows of four. scroll.rows is 1 for these two
    // rows.
    EXPECT_EQ(gMoveListPage.span, 8);
    EXPECT_EQ(gMoveListPage.moveCount, 5);
    EXPECT_EQ(gAcademyMoveList.scroll.rows, 1);
    EXPECT_EQ(Arg(48), "[none]") << "a power of 1";
    EXPECT_EQ(Arg(49), "pp 10");
    // The stored accuracy 255 is the full value and shows as 100 percent.
    EXPECT_EQ(Arg(50), "100%");
    EXPECT_EQ(TextIndex(101, "titl"), 160);
    EXPECT_EQ(TextIndex(101, "slif"), 103);
    EXPECT_EQ(TextIndex(101, "waza"), 0);

    Press(kRight);
    EXPECT_EQ(TextIndex(101, "slif"), 162) << "move 2's note";
    EXPECT_EQ(Arg(48), "pow 52");
    // From column 1 of the first row, Down and Right lead to row 1, column 2. That is entry 1 * 4
    // + 2 = 6, one of the three paddings after move 5.
    Press(kDown);
    Press(kRight);
    EXPECT_EQ(gAcademyMoveList.row, 1);
    EXPECT_EQ(gAcademyMoveList.column, 2);
    EXPECT_EQ(Press(kA), kListPage) << "an empty cell";
    // Back to column 0, entry 4, which holds move 5, so the same button now opens the next page.
    Press(kLeft);
    Press(kLeft);
    TakeCues();
    EXPECT_EQ(Press(kA), 15);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{194});
    EXPECT_EQ(gAcademyMoveList.chosenMove, 5);
    EXPECT_EQ(gAcademyMoveList.restore, 1);
    // Visits another page and returns. The restore flag is used up on reopening, while the row
    // chosen before stays.
    Open(30);
    Open(kListPage);
    EXPECT_EQ(gAcademyMoveList.restore, 0);
    EXPECT_EQ(gAcademyMoveList.row, 1) << "the place is kept";
    EXPECT_EQ(Press(kB), kIndexPage);
}

TEST_F(MoveListPage, ASpecialMoveShowsItsNoteAndBlinksEveryTwentyFrames) {
    NameGroups({{7, 8}});
    // Both moves share a type, so one list holds a special move beside an ordinary one. Move 7 is
    // the second entry of the special moves, and move 8 is not among them.
    Type(7, kCodeOf1);
    Type(8, kCodeOf1);
    InstallFont(4);
    // A red value of 10 marks the colour the names are printed in, so the filter below can pick
    // those commands out of everything the page draws.
    gAcademyColorTable.rgba[1][0] = 10;
    OpenList(1);
    EXPECT_EQ(gAcademyMoveList.entries[0].blink, 1);
    EXPECT_EQ(gAcademyMoveList.entries[1].blink, 0);
    EXPECT_EQ(gMoveListPage.special, 1);
    EXPECT_EQ(TextIndex(101, "bun2"), 169);
    EXPECT_TRUE(Shown(101, "bun2"));
    EXPECT_TRUE(Shown(101, "mark"));
    // The alphas the names are printed in by frame, the special move's first (a colour the same as
    // the last is not set again).
    auto alphas = [&](std::int32_t frame) {
        gAcademy.frameCount = frame;
        Mark();
        MoveListPage_Draw();
        std::vector<int> out;
        for (const DisplayCommand& c : OfOp(Drawn(), 0xFB)) {
            // The colour word holds red in its top byte and alpha in its lowest.
            if ((c.w1 >> 24) == 10) {
                out.push_back(static_cast<int>(c.w1 & 0xFF));
            }
        }
        return out;
    };
    // The alpha changes every ten frames: full for frames 0 to 9, 128 for 10 to 19, full again
    // from 20. With both names at 255 only one colour command is sent, hence one value instead of
    // two.
    EXPECT_EQ(alphas(9), (std::vector<int>{255}));
    EXPECT_EQ(alphas(10), (std::vector<int>{128, 255}));
    EXPECT_EQ(alphas(19), (std::vector<int>{128, 255}));
    EXPECT_EQ(alphas(20), (std::vector<int>{255}));
    // Moves to the ordinary move 8, where both the note and the mark must disappear.
    Press(kRight);
    EXPECT_FALSE(Shown(101, "bun2"));
    EXPECT_FALSE(Shown(101, "mark"));
}

} // namespace
} // namespace MoveIndexCases
} // namespace KorvaneTest
