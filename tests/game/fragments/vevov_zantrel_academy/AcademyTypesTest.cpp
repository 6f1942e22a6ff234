// The academy's type chart and the species and moves of a type over species, moves and a type chart
// of the test's own, reached from the library menu: the factors and pair counts, the pair view and
// its window, the C buttons with and without A, the species of a type or a pair, and the moves of a
// type with their heading row and their bound.

#include "AcademyPageFixture.h"

#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyProgress.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyLibraryMenu.h"
#include "game/fragments/vevov_zantrel_academy/AcademyTypes.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace AcademyTypesCases {
namespace {

constexpr std::uint16_t kA = PAD_BUTTON_A, kB = PAD_BUTTON_B, kRight = PAD_BUTTON_D_RIGHT,
                        kCUp = PAD_BUTTON_C_UP, kCDown = PAD_BUTTON_C_DOWN;
constexpr std::uint16_t kChartPage = 16, kSpeciesPage = 17, kMovesPage = 18;
constexpr std::uint32_t kData = 0x81F70000u;
constexpr int E = TYPE_MOVES_EMPTY, H = TYPE_MOVES_MARKER;

// Type index i has code i + 1.
constexpr std::uint8_t Code(int index) {
    return static_cast<std::uint8_t>(index + 1);
}

class TypePages : public AcademyPageTest {
  protected:
    TypePages() {
        AddAcademyLayouts();
        AddLayout(113, LayoutWriter()
                           .Group("CHRT")
                           .Down()
                           .Group("po_w", 40, 40, 500, 400)
                           .Images({"ya_l", "ya_r", "onof", "r_l_", "r_r_"})
                           .Up()
                           .Done());
        AddLayout(116, LayoutWriter()
                           .Group("MOVS")
                           .Down()
                           .Group("wi_1", 40, 100, 520, 100)
                           .Texts({"titl", "slif", "bun1"})
                           .Up()
                           .Done());
        for (const std::uint16_t layout : {137, 146}) {
            AddLayout(layout, LayoutWriter()
                                  .Group("SPEC")
                                  .Down()
                                  .Group("wi_1", 40, 80, 520, 260)
                                  .Texts({"titl", "slif"})
                                  .Images({"abtn", "ya1u", "ya1s"})
                                  .Up()
                                  .Done());
        }
        for (int i = 0; i < 17; ++i) {
            mCodes[i] = Code(i);
        }
        for (std::uint16_t& texel : mBar) {
            texel = 0xFFFF;
        }
        InstallData({{kData, 0, mCodes}, {kData + 0x100, 0, mBar}});
        gAcademyData.typeCodes = kData;
        gAcademyData.typeChartBar = kData + 0x100;
        std::memset(gTypeChart, 0xFF, sizeof gTypeChart);
        for (int p = 1; p <= 251; ++p) {
            gSpeciesOrder[p - 1] = static_cast<std::uint8_t>(p);
        }
        // Every other species is of type index 16 (code 17), so that the lists hold only the test's.
        for (int s = 1; s <= 251; ++s) {
            Types(s, 16, 16);
        }
        gAcademyTables[1] = mTable1;
        gAcademyTables[5] = mTable5;
        gAcademyTableWords[5] = 251;
    }
    ~TypePages() override {
        for (int t : {1, 5}) {
            gAcademyTables[t] = nullptr;
            gAcademyTableWords[t] = 0;
        }
    }
    static void Types(int species, int first, int second) {
        gSpeciesData[species - 1].type1 = Code(first);
        gSpeciesData[species - 1].type2 = Code(second);
    }
    // The moves of table 1 in one group.
    void Order(const std::vector<std::uint16_t>& moves) {
        std::copy(moves.begin(), moves.end(), mTable1);
        mTable1[moves.size()] = 0xFFFF;
        gAcademyTableWords[1] = static_cast<std::uint32_t>(moves.size() + 1);
    }
    void OpenFromLibrary() {
        Open(7);
        gAcademyLibraryMenu.topic = ACADEMY_TOPIC_TYPES;
        ASSERT_EQ(Press(kA), kChartPage);
        Open(kChartPage);
        TakeCues();
    }
    static std::vector<int> Entries(int n) {
        std::vector<int> moves;
        for (int i = 0; i < n; ++i) {
            moves.push_back(gTypeMoves.entries[i].move);
        }
        return moves;
    }
    static std::vector<int> Listed() {
        return std::vector<int>(gTypeSpecies.species, gTypeSpecies.species + gTypeSpecies.count + 1);
    }

    std::int16_t mCodes[17] = {};
    std::uint16_t mBar[64] = {};
    std::uint16_t mTable1[300] = {};
    std::uint16_t mTable5[251] = {};
    CreatureTablesKept mKept;
};

TEST_F(TypePages, TheMovesOfATypeComeOrdinaryFirstThenUnderTheirHeading) {
    // Type index 3: six ordinary moves and two flagged ones; move 165 and another type left out.
    Order({1, 2, 3, 4, 5, 6, 7, 8, 9, 165});
    for (int m : {1, 2, 3, 4, 5, 6, 7, 8, 165}) {
        gMoveData[m - 1].type = Code(3);
    }
    gMoveData[8].type = Code(2);
    mTable5[2] = 1;
    mTable5[6] = 1;
    TypeMoves_Build(3);
    EXPECT_EQ(Entries(25),
              (std::vector<int>{1, 2, 4, 5, 6, 8, E, E, E, E, E, E, H, E, E, E, E, E, E, E, 3, 7, 0, 0, 0}));
    EXPECT_EQ(gTypeMoves.flaggedCount, 2);
    EXPECT_EQ(gTypeMoves.entries[20].flagged, 1);

    // Without flagged moves the heading row stays.
    mTable5[2] = mTable5[6] = 0;
    TypeMoves_Build(2);
    EXPECT_EQ(Entries(14), (std::vector<int>{9, E, E, E, E, E, E, E, H, E, E, E, E, E}));
    EXPECT_EQ(gTypeMoves.flaggedCount, 0);
}

TEST_F(TypePages, ALongListOfMovesStillEndsWithAnEndEntry) {
    std::vector<std::uint16_t> moves;
    for (int m = 1; m <= 251; ++m) {
        moves.push_back(static_cast<std::uint16_t>(m));
        gMoveData[m - 1].type = Code(1);
    }
    Order(moves);
    TypeMoves_Build(1);
    EXPECT_EQ(gTypeMoves.entries[248].move, 250) << "move 165 left out";
    EXPECT_EQ(gTypeMoves.entries[249].move, 0);
    EXPECT_EQ(gTypeMoves.order[0], 1) << "nothing written past the list";
}

TEST_F(TypePages, SpeciesOfATypeOrOfAPair) {
    Types(3, 2, 2);
    Types(5, 2, 7);
    Types(9, 7, 2);
    Types(11, 7, 7);
    TypeSpecies_BuildType(2);
    EXPECT_EQ(Listed(), (std::vector<int>{3, 5, 9, -1}));
    TypeSpecies_BuildPair(7, 2);
    EXPECT_EQ(Listed(), (std::vector<int>{5, 9, -1}));
    TypeSpecies_BuildPair(2, 2);
    EXPECT_EQ(Listed(), (std::vector<int>{3, -1})) << "both types";
}

TEST_F(TypePages, TheChartTakesFactorsAndPairsAndTheCButtonsOpenTheLists) {
    const std::uint8_t chart[] = {Code(2), Code(5), 20, Code(3), Code(4), 0, 0xFF};
    std::memcpy(gTypeChart, chart, sizeof chart);
    Types(1, 5, 5);
    Types(2, 5, 9);
    Types(3, 9, 5);
    OpenFromLibrary();
    const TypeChartState& c = gTypeChartPage;
    EXPECT_EQ(c.column, 8);
    EXPECT_EQ(c.row, 8);
    EXPECT_EQ(c.factors[2][5], 20);
    EXPECT_EQ(c.factors[3][4], 0);
    EXPECT_EQ(c.factors[0][0], 10);
    EXPECT_EQ(c.pairCounts[5][5], 2) << "a single type counts both ways";
    EXPECT_EQ(c.pairCounts[5][9], 2);
    EXPECT_EQ(c.pairCounts[9][5], 2);

    // A and C-up together: the species of column 5, and the chart opens the pair view behind.
    gTypeChartPage.column = 5;
    EXPECT_EQ(Press(kA | kCUp), kSpeciesPage);
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3, -1}));
    EXPECT_EQ(c.view, TYPE_CHART_PAIR_VIEW);
    EXPECT_EQ(c.pairCount, 2);
    EXPECT_EQ(c.pairs[0].second, 5) << "its own pair first";
    EXPECT_EQ(c.pairs[1].second, 9);
    Open(kSpeciesPage);
    EXPECT_FALSE(Shown(137, "abtn")) << "one type";
    EXPECT_EQ(Press(kB), kChartPage);
    Open(kChartPage);
    EXPECT_EQ(c.view, TYPE_CHART_PAIR_VIEW);

    // In the pair view C-up lists the pair's species, C-down the row's moves and wins.
    Press(kRight);
    EXPECT_EQ(Press(kCUp), kSpeciesPage);
    EXPECT_EQ(Listed(), (std::vector<int>{2, 3, -1}));
    Order({4});
    gMoveData[3].type = Code(8);
    EXPECT_EQ(Press(kCUp | kCDown), kMovesPage);
    EXPECT_EQ(gTypeMoves.type, 8);
    Open(kMovesPage);
    EXPECT_EQ(TextIndex(116, "bun1"), 227);
    EXPECT_EQ(gTypeMoves.span, 16);
    EXPECT_EQ(Press(kB), kChartPage);

    // A in the pair view goes back to the chart like B.
    Open(kChartPage);
    TakeCues();
    EXPECT_EQ(Press(kA), kChartPage);
    EXPECT_EQ(c.view, TYPE_CHART_VIEW);
    EXPECT_EQ(c.column, 5);
    EXPECT_EQ(TakeCues(), std::vector<std::int32_t>{3});
    EXPECT_EQ(Press(kB), 7);
}

TEST_F(TypePages, ThePairWindowScrollsPastSevenPairs) {
    // Type 0 with eight others: nine pairs.
    Types(1, 0, 0);
    for (int t = 1; t <= 8; ++t) {
        Types(1 + t, 0, t);
    }
    OpenFromLibrary();
    gTypeChartPage.column = 0;
    Press(kA);
    ASSERT_EQ(gTypeChartPage.pairCount, 9);
    for (int i = 0; i < 10; ++i) {
        Press(kRight);
    }
    EXPECT_EQ(gTypeChartPage.column, 6);
    EXPECT_EQ(gTypeChartPage.firstPair, 2);
    // The bars blink by bit 4 of the frame count.
    auto barColours = [&](std::int32_t frame) {
        gAcademy.frameCount = frame;
        Mark();
        TypeChart_NodeCallback(UI_EVENT_DRAW, Node(113, "po_w"));
        std::vector<std::uint32_t> colours;
        for (const DisplayCommand& command : OfOp(Drawn(), 0xFB)) {
            colours.push_back(static_cast<std::uint32_t>(command.w1));
        }
        return colours;
    };
    EXPECT_EQ(barColours(16), (std::vector<std::uint32_t>{0x40FF0000u, 0x200000FFu}));
    EXPECT_EQ(barColours(15), (std::vector<std::uint32_t>{0x20FF0000u, 0x400000FFu}));
}

} // namespace
} // namespace AcademyTypesCases
} // namespace KorvaneTest
