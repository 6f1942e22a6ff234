// The academy's species lists over species data and type codes of the test's own, and its species
// grids: their rows and cells, the loaders that render rows into cells, the cursor, the scrolls
// with their loads and freed cells, paging, and the grid's drawing.

#include "../academy_shared_library/AcademyFixture.h"

#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace SpeciesCases {
namespace {

// Drives the type lists and the species grids over small tables that the tests fill themselves. A
// grid test builds a template, hands it to an Init call that sizes the grid and sets a loader,
// then calls Load to turn that loader into cells and Press to move the cursor. The loaders are
// global, so a scroll that starts in Press gets its new row at the next Load, which has to run
// before that row is checked. The fixture also keeps the heap's mark depth, against which Load
// checks that the loaders gave their regions back.
constexpr std::uint32_t kTypeCodes = 0x81F00000u;

// Installed as the library's video wait, so that a wait returns at once under test.
void NoVideoWait() {}

// Type codes 0 and 1 are 5 and 7 and the others are 100 plus their index, so a code such as 1 or
// 99 belongs to no academy type. The species tables are globals that outlive a test: the
// destructor zeroes them, or rows left behind would turn up in a later test's lists.
class AcademySpecies : public AcademyTest {
  protected:
    AcademySpecies() : AcademyTest(1024 * 1024) {
        for (int i = 0; i < ACADEMY_TYPE_COUNT; ++i) {
            mCodes[i] = static_cast<std::int16_t>(100 + i);
        }
        mCodes[0] = 5;
        mCodes[1] = 7;
        InstallData({{kTypeCodes, 0, mCodes}});
        gAcademyData.typeCodes = kTypeCodes;
        AcademyLib_SetVideoWaitForTests(NoVideoWait);
        Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
        // Taken after the test's own tag is pushed, so this is the depth to come back to once the
        // loaders' regions are gone.
        mDepth = Heap_GetState()->markDepth;
    }
    ~AcademySpecies() override {
        Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        Academy_ResetForTests();
        std::memset(gSpeciesData, 0, sizeof gSpeciesData);
        std::memset(gSpeciesOrder, 0, sizeof gSpeciesOrder);
    }

    // Species are numbered from 1 and table rows from 0, so species 10 fills row 9 and species 0
    // must not be passed. The default ratio of 127 is a species with gender; 255 is one without.
    static void SetSpecies(int species, std::uint8_t type1, std::uint8_t type2, std::uint8_t groups = 0,
                           std::uint8_t genderRatio = 127) {
        SpeciesData& row = gSpeciesData[species - 1];
        row.type1 = type1;
        row.type2 = type2;
        row.breedGroups = groups;
        row.genderRatio = genderRatio;
    }

    // A grid at (100, 40) of cells 90 x 70 a row below the window's top edge (the row above it is
    // kept), scrolling 35 pixels a frame.
    static SpeciesGrid Template(std::int32_t columns, std::int16_t visibleRows) {
        // Zeroed first, so the cursor and the scroll start at 0 and an Init call finds no leftover
        // cells.
        SpeciesGrid g{};
        g.kind = SPECIES_GRID_KIND;
        g.x = 100;
        g.y = 40;
        g.columnWidth = 90;
        g.rowHeight = 70;
        g.columns = columns;
        g.cellX = 4;
        g.cellY = 0;
        // One less than the rows on show: 2 here loads rows 0 to 2, at y 40, 110 and 180, and a
        // step below window row 2 scrolls.
        g.visibleRows = visibleRows;
        g.extraRows = 1;
        g.windowTop = 70;
        g.speed = 35;
        return g;
    }
    // The species 1..n then the end.
    static std::vector<std::int16_t> List(int n) {
        std::vector<std::int16_t> list;
        for (int i = 1; i <= n; ++i) {
            list.push_back(static_cast<std::int16_t>(i));
        }
        // The end mark is always added, so List(0) is a valid empty list of a lone -1.
        list.push_back(-1);
        return list;
    }
    // The species of the used cells by their row (y), in cell order.
    static std::vector<std::vector<int>> Rows(const SpeciesGrid& g) {
        std::vector<int> ys;
        for (int i = 0; i < g.cellCount; ++i) {
            // The cells of a row share one y, so each y is taken once. A cell whose state is not 1
            // is free and does not count.
            if (g.cells[i].state == 1 && std::find(ys.begin(), ys.end(), g.cells[i].y) == ys.end()) {
                ys.push_back(g.cells[i].y);
            }
        }
        std::sort(ys.begin(), ys.end());
        std::vector<std::vector<int>> rows;
        for (int y : ys) {
            std::vector<int> row;
            for (int i = 0; i < g.cellCount; ++i) {
                if (g.cells[i].state == 1 && g.cells[i].y == y) {
                    row.push_back(g.cells[i].species);
                }
            }
            // Sorted by species, because freed cells are taken again by later rows and the cell a
            // species lands in is not what the tests compare.
            std::sort(row.begin(), row.end());
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<int> RowYs(const SpeciesGrid& g) {
        std::vector<int> ys;
        for (int i = 0; i < g.cellCount; ++i) {
            if (g.cells[i].state == 1 && std::find(ys.begin(), ys.end(), g.cells[i].y) == ys.end()) {
                ys.push_back(g.cells[i].y);
            }
        }
        std::sort(ys.begin(), ys.end());
        return ys;
    }
    // One frame of the loaders: run, the frame's own target back as the frame begins drawing, then
    // released after the frame.
    void Load() {
        // Rendering leaves the display list aimed at a cell's picture, so the target is set back
        // before the frame draws. The regions are released last, and the depth then has to equal
        // the one the constructor noted.
        SpeciesGrid_RunLoaders();
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        SpeciesGrid_ReleaseLoaders();
        EXPECT_EQ(Heap_GetState()->markDepth, mDepth) << "every loader's region released";
    }
    // Feeds the pad and runs one update, so a call also moves a running scroll by one step. The
    // result is -1 when the grid used the input, even if the cursor could not move, and 0 when it
    // used none.
    std::int32_t Press(SpeciesGrid& g, std::uint16_t repeated, std::uint16_t held = 0) {
        gAcademyPad.repeated = repeated;
        gAcademyPad.held = held;
        return SpeciesGrid_Update(&g);
    }

    std::int16_t mCodes[ACADEMY_TYPE_COUNT] = {};
    std::uint32_t mDepth = 0;
};

// Species 4 has one type twice and is listed once, species 2 has two types and stands in both
// lists, and species 3 has code 1, which the table lacks, so it is in neither. Inside a list the
// order table decides, not the number: 4 comes before 2.
TEST_F(AcademySpecies, TypeListsFollowTheSpeciesOrderAndTheLookupsTheAcademysTypeOrder) {
    // Positions 1..4 of the order: species 4, 2, 9 and 3.
    const std::uint8_t order[] = {4, 2, 9, 3};
    std::memcpy(gSpeciesOrder, order, sizeof order);
    SetSpecies(4, 5, 5);
    SetSpecies(2, 7, 5);
    SetSpecies(9, 7, 7);
    SetSpecies(3, 1, 1);
    Academy_BuildTypeLists();
    std::vector<std::int16_t> expected = {4, 2, -1, 2, 9, -1};
    // Every type without species still gives its end mark, which keeps the lists countable. They
    // lie end to end: 4, 2, -1 fill entries 0 to 2, so list 1 starts at entry 3 and list 2 at
    // entry 6.
    expected.insert(expected.end(), ACADEMY_TYPE_COUNT - 2, -1);
    EXPECT_EQ(std::vector<std::int16_t>(gAcademyTypeLists, gAcademyTypeLists + expected.size()), expected);
    EXPECT_EQ(Academy_SkipLists(gAcademyTypeLists, ACADEMY_TYPE_LIST_ENTRIES, 0), gAcademyTypeLists);
    EXPECT_EQ(Academy_SkipLists(gAcademyTypeLists, ACADEMY_TYPE_LIST_ENTRIES, 1), gAcademyTypeLists + 3);
    EXPECT_EQ(Academy_SkipLists(gAcademyTypeLists, ACADEMY_TYPE_LIST_ENTRIES, 2), gAcademyTypeLists + 6);

    EXPECT_EQ(Academy_TypeIndex(5), 0);
    EXPECT_EQ(Academy_TypeIndex(7), 1);
    // The last known code tested is 100 + 16, so the lookup has to give back index 16.
    EXPECT_EQ(Academy_TypeIndex(116), 16);
    EXPECT_EQ(Academy_TypeIndex(99), ACADEMY_TYPE_UNKNOWN);
    EXPECT_EQ(Academy_TypeCode(1), 7);
    EXPECT_EQ(Academy_TypeCode(ACADEMY_TYPE_COUNT), 0) << "past the table";
}

// A list counts only if its end mark lies inside the run. After the -1 at entry 1, the values 11
// and 12 have none, so list 1 comes back empty instead of in part, and so do lists 2 and 40, which
// the run does not reach. A caller may therefore read up to a negative entry without a bound of
// its own, but has to check for null, which a null run gives back.
TEST(AcademySpeciesLists, ARunCutShortGivesAnEmptyListAndIsNotReadPastItsEnd) {
    // On the heap so that a read past the run shows.
    const std::vector<std::int16_t> run{4, -1, 11, 12};
    struct Case {
        std::uint16_t n;
        std::vector<std::int16_t> list;
    };
    for (const Case& c : {Case{0, {4}}, Case{1, {}}, Case{2, {}}, Case{40, {}}}) {
        const std::int16_t* at = Academy_SkipLists(run.data(), static_cast<std::uint32_t>(run.size()), c.n);
        ASSERT_NE(at, nullptr);
        std::vector<std::int16_t> list;
        while (*at >= 0) {
            list.push_back(*at++);
        }
        EXPECT_EQ(list, c.list) << c.n;
    }
    EXPECT_EQ(Academy_SkipLists(nullptr, 4, 0), nullptr);
}

// The byte holds two groups of four bits. Without gender it is cleared to 0, unless one half is 15
// (0x5F) or 13 (0xD5), and then the whole byte is kept, the other half included.
TEST_F(AcademySpecies, SpeciesWithoutGenderKeepOnlyTheirOwnGroups) {
    struct Case {
        const char* what;
        std::uint8_t groups, ratio, result;
    };
    const Case cases[] = {
        {"with gender", 0x56, 127, 0x56},
        {"without gender, no group of its own", 0x56, 255, 0x00},
        {"without gender, an unknown group", 0x5F, 255, 0x5F},
        {"without gender, the genderless group", 0xD5, 255, 0xD5},
    };
    for (const Case& c : cases) {
        SetSpecies(10, 1, 1, c.groups, c.ratio);
        EXPECT_EQ(Academy_GetSpeciesGroups(10), c.result) << c.what;
    }
}

// The last row is (count - 1) / columns: 12 species in 6 columns end on row 1, a thirteenth opens
// row 2, and an empty list gives -1. Cells are made for two rows more than visibleRows, 6 * 5 =
// 30, but 8 * 5 = 40 is held to 36.
TEST_F(AcademySpecies, AGridsRowsAndCellsFollowItsListAndColumns) {
    struct Case {
        const char* what;
        int species, columns;
        std::int16_t visibleRows;
        int lastRow, cells;
    };
    const Case cases[] = {
        {"12 species in 6 columns", 12, 6, 3, 1, 30},
        {"13 species in 6 columns", 13, 6, 3, 2, 30},
        {"at most 36 cells", 40, 8, 3, 4, 36},
        {"an empty list", 0, 6, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::int16_t> list = List(c.species);
        SpeciesGrid g = Template(c.columns, c.visibleRows);
        // Init puts the mode back to the cursor, so a caller who wants paging has to set it
        // afterwards.
        g.mode = SPECIES_GRID_PAGE_C;
        SpeciesGrid_InitDefault(&g, list.data());
        EXPECT_EQ(g.mode, SPECIES_GRID_CURSOR);
        EXPECT_EQ(g.count, c.species);
        EXPECT_EQ(g.lastRow, c.lastRow);
        EXPECT_EQ(g.maxRow, c.lastRow);
        // Negative when the list is shorter than the window: (1 - 3) * 70 = -140 in the first
        // case.
        EXPECT_EQ(g.maxScroll, (c.lastRow - c.visibleRows) * 70);
        EXPECT_EQ(g.loadRows, c.visibleRows + 1);
        EXPECT_EQ(g.cellCount, c.cells);
        const SpeciesGridLoader& loader = gSpeciesGridLoaders[SPECIES_LOADER_DEFAULT];
        EXPECT_EQ(loader.active != 0, c.species > 0);
        if (c.species > 0) {
            EXPECT_EQ(loader.tag, GAME_TAG('I', 'C', 'A', 'L'));
            EXPECT_EQ(loader.rows, c.visibleRows + 1);
            EXPECT_EQ(loader.y, 40);
            EXPECT_EQ(g.cells[0].picture->width, 80);
        }
        // The loader set here has not run and would still be active in the next case, where the
        // empty list expects none.
        SpeciesGrid_ResetLoaders();
    }
}

// The loader walks the list in order and places a cell per species until its rows are full, the
// list ends, or it meets a species that is 0 or already in the grid. What was placed before the
// stop stays.
TEST_F(AcademySpecies, ALoaderRendersItsRowsIntoCellsAndStopsAtTheEndOrARepeatedSpecies) {
    const std::vector<std::int16_t> list = List(14);
    SpeciesGrid g = Template(6, 2);
    SpeciesGrid_InitDefault(&g, list.data());
    Mark();
    Load();
    // Rows 0..2 of the list, 14 species: the third row holds two.
    EXPECT_EQ(Rows(g), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14}}));
    EXPECT_EQ(RowYs(g), (std::vector<int>{40, 110, 180}));
    // Grid x, the cell's inset of 4, then one column of 90, which gives 194.
    EXPECT_EQ(g.cells[1].x, 100 + 4 + 90);
    EXPECT_EQ(g.cells[1].column, 1);
    EXPECT_EQ(gSpeciesGridLoaders[SPECIES_LOADER_DEFAULT].active, 0);
    // Each cell is rendered into its own picture, then the frame draws to its own target.
    const std::vector<DisplayCommand> targets = OfOp(Written(), 0xFF);
    // Fourteen cells and the one that Load sets back for the frame, so entry 13 belongs to the
    // last cell.
    ASSERT_EQ(targets.size(), 15u);
    EXPECT_EQ(targets[13].w1, reinterpret_cast<std::uintptr_t>(g.cells[13].picture->pixels));

    struct Case {
        const char* what;
        std::vector<std::int16_t> list;
        std::vector<std::vector<int>> rows;
    };
    // In the first case the second 2 ends the load, so 5, 6 and 7 are not placed although the row
    // has room. In the second, the 0 hides the 3 behind it.
    const Case cases[] = {
        {"a species listed twice stops the load", {1, 2, 3, 2, 5, 6, 7, -1}, {{1, 2, 3}}},
        {"a species that is none stops it", {1, 0, 3, -1}, {{1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeciesGrid again = Template(6, 2);
        SpeciesGrid_InitDefault(&again, c.list.data());
        Load();
        EXPECT_EQ(Rows(again), c.rows);
    }
}

// The grid and its pictures are set up before the heap is filled, so it is the loader's own
// working memory that is refused. The loader still ends inactive instead of trying again on each
// later frame.
TEST_F(AcademySpecies, WithTheHeapFullALoaderPlacesNoCellAndIsReleased) {
    const std::vector<std::int16_t> list = List(12);
    SpeciesGrid g = Template(6, 2);
    SpeciesGrid_InitDefault(&g, list.data());
    std::vector<void*> blocks;
    // A request for all but 40000 of the free bytes leaves less than the 50000 that ends the loop.
    while (Heap_GetFreeBytes() > 50000) {
        blocks.push_back(Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 40000), 1));
    }
    Load();
    EXPECT_TRUE(Rows(g).empty());
    EXPECT_EQ(gSpeciesGridLoaders[SPECIES_LOADER_DEFAULT].active, 0);
}

// Each loader that runs pushes a region on the heap's stack of marks, so the regions have to come
// off in reverse order. A loader set between the run and the release owns no region, and releasing
// it would unbalance the depth.
TEST_F(AcademySpecies, LoadersAreReleasedNewestFirstAndALoaderSetSinceWaitsForTheNextFrame) {
    const std::vector<std::int16_t> list = List(6);
    SpeciesGrid a = Template(6, 0), b = Template(6, 0);
    b.y = 300;
    SpeciesGrid_InitDefault(&a, list.data());
    SpeciesGrid_Init(&b, list.data() + 3, &gSpeciesGridLoaders[3], GAME_TAG('O', 'G', 'S', 'P'));
    SpeciesGrid_RunLoaders();
    // A page's draw sets a loader after the loaders ran: it pushed no region yet.
    SpeciesGrid c = Template(6, 0);
    SpeciesGrid_Init(&c, list.data(), &gSpeciesGridLoaders[4], GAME_TAG('O', 'G', 'S', 'Q'));
    SpeciesGrid_ReleaseLoaders();
    EXPECT_EQ(Heap_GetState()->markDepth, mDepth);
    // Still active after the release, so the next Load renders it.
    EXPECT_EQ(gSpeciesGridLoaders[4].active, 1);
    Load();
    EXPECT_EQ(Rows(c), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}}));
}

// Follows one grid down to its last row and back up. A scroll starts in one update, its row is
// rendered by the Load after it, and the movement begins with the following update. Scroll
// positions are negative: list row 1 at the top of the window is -70.
TEST_F(AcademySpecies, TheCursorMovesInsideTheWindowAndScrollsARowAtATime) {
    // 30 species in 6 columns: rows 0..4; the window shows rows 0..2 and keeps one more.
    const std::vector<std::int16_t> list = List(30);
    SpeciesGrid g = Template(6, 2);
    SpeciesGrid_InitDefault(&g, list.data());
    Load();
    ASSERT_EQ(RowYs(g), (std::vector<int>{40, 110, 180}));

    EXPECT_EQ(Press(g, PAD_BUTTON_D_UP), -1) << "row 0: used, nothing else";
    EXPECT_EQ(g.row, 0);
    EXPECT_EQ(Press(g, PAD_BUTTON_D_LEFT), -1);
    EXPECT_EQ(g.column, 0);
    // Two presses more than the five steps to column 5, so the cursor has to stop at the edge and
    // not wrap to the next row.
    for (int i = 0; i < 7; ++i) {
        Press(g, PAD_BUTTON_D_RIGHT);
    }
    EXPECT_EQ(g.column, 5);
    EXPECT_EQ(Press(g, 0), 0) << "no input used";
    Press(g, PAD_BUTTON_D_DOWN);
    Press(g, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(g.windowRow, 2);
    EXPECT_EQ(g.moving, 0);

    // The third row down scrolls: the bottom-row loader renders list row 3 below the window.
    EXPECT_EQ(Press(g, PAD_BUTTON_D_DOWN), -1);
    EXPECT_EQ(g.row, 3);
    EXPECT_EQ(g.scrollTarget, -70);
    EXPECT_EQ(g.moving, 1);
    const SpeciesGridLoader& bottom = gSpeciesGridLoaders[SPECIES_LOADER_BOTTOM];
    EXPECT_EQ(bottom.tag, GAME_TAG('O', 'G', 'I', 'B'));
    EXPECT_EQ(bottom.rows, 1);
    EXPECT_EQ(bottom.y, 40 + 3 * 70);
    Load();
    EXPECT_EQ(Rows(g).back(), (std::vector<int>{19, 20, 21, 22, 23, 24}));

    // 35 pixels an update; input waits for the scroll.
    EXPECT_EQ(Press(g, PAD_BUTTON_D_DOWN), 0);
    EXPECT_EQ(g.scrollPos, -35);
    EXPECT_EQ(RowYs(g), (std::vector<int>{5, 75, 145, 215}));
    EXPECT_EQ(Press(g, 0), 0);
    EXPECT_EQ(g.scrollPos, -70);
    // The first row follows from the scroll only on arrival: 70 pixels of 70 make row 1.
    EXPECT_EQ(g.firstRow, 1);
    EXPECT_EQ(g.moving, 0);
    // The row that left the window above it is freed: its cells take the next row.
    EXPECT_EQ(Rows(g), (std::vector<std::vector<int>>{{7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18},
                                                      {19, 20, 21, 22, 23, 24}}));
    EXPECT_EQ(RowYs(g), (std::vector<int>{40, 110, 180}));

    // Held down, the cursor goes on as the scroll arrives: the last row comes in.
    Press(g, PAD_BUTTON_D_DOWN);
    Load();
    // Moves from -70 to -105. The next update reaches -140 and reads the held button at once, so a
    // held scroll has no idle frame between rows; on row 4 that step is used up but moves nothing.
    Press(g, 0, PAD_BUTTON_D_DOWN);
    EXPECT_EQ(Press(g, 0, PAD_BUTTON_D_DOWN), -1) << "arrived, the held button steps again";
    EXPECT_EQ(g.row, 4);
    EXPECT_EQ(g.firstRow, 2);
    EXPECT_EQ(g.scrollTarget, -140) << "the last row: no further";
    EXPECT_EQ(Rows(g).back(), (std::vector<int>{25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(Press(g, PAD_BUTTON_D_DOWN), -1);
    EXPECT_EQ(g.row, 4);

    // Back up: at the window's top row the top-row loader renders the row above.
    Press(g, PAD_BUTTON_D_UP);
    Press(g, PAD_BUTTON_D_UP);
    EXPECT_EQ(g.windowRow, 0);
    EXPECT_EQ(Press(g, PAD_BUTTON_D_UP), -1);
    EXPECT_EQ(g.scrollTarget, -70);
    const SpeciesGridLoader& top = gSpeciesGridLoaders[SPECIES_LOADER_TOP];
    EXPECT_EQ(top.tag, GAME_TAG('O', 'G', 'I', 'T'));
    EXPECT_EQ(top.y, 40 - 70);
    Load();
    // Two updates of 35 bring the scroll from -140 back to -70.
    Press(g, 0);
    Press(g, 0);
    EXPECT_EQ(g.firstRow, 1);
    // The row that left the window below it is freed.
    EXPECT_EQ(Rows(g), (std::vector<std::vector<int>>{{7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18},
                                                      {19, 20, 21, 22, 23, 24}}));
}

// A page step goes to the far edge of the window and one row beyond, so from row 0 it lands on row
// 3 with a scroll of one row. Going up from there, the window's top is row 1, and one beyond it is
// row 0.
TEST_F(AcademySpecies, PagingJumpsAWindowAtATime) {
    const std::vector<std::int16_t> list = List(30);
    struct Case {
        std::int16_t mode;
        std::uint16_t up, down;
    };
    for (const Case c : {Case{SPECIES_GRID_PAGE_DPAD, PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN},
                         Case{SPECIES_GRID_PAGE_C, PAD_BUTTON_C_UP, PAD_BUTTON_C_DOWN}}) {
        SCOPED_TRACE(c.mode);
        SpeciesGrid g = Template(6, 2);
        SpeciesGrid_InitDefault(&g, list.data());
        Load();
        // Set after Init, which would put the cursor mode back.
        g.mode = c.mode;
        EXPECT_EQ(Press(g, 0, PAD_BUTTON_A), 0);
        // Down: to the window's last row, then one on with a scroll.
        EXPECT_EQ(Press(g, 0, c.down), -1);
        EXPECT_EQ(g.row, 3);
        EXPECT_EQ(g.windowRow, 2);
        EXPECT_EQ(g.scrollTarget, -70);
        Load();
        Press(g, 0);
        Press(g, 0);
        // Up: to the window's top row, then one on with a scroll.
        EXPECT_EQ(Press(g, 0, c.up), -1);
        EXPECT_EQ(g.row, 0);
        EXPECT_EQ(g.windowRow, 0);
        EXPECT_EQ(g.scrollTarget, 0);
        EXPECT_EQ(gSpeciesGridLoaders[SPECIES_LOADER_TOP].y, 40 - 70);
        Load();
    }
}

// A picture is 80 pixels wide and is copied 20 rows at a time, 80 * 20 * 2 = 3200 bytes a strip.
// The third strip starts 6400 bytes in and lands at y 40 + 40 = 80, from x 104 to 183.
TEST_F(AcademySpecies, TheGridCopiesEachUsedCellInThreeStrips) {
    const std::vector<std::int16_t> list = List(2);
    SpeciesGrid g = Template(6, 0);
    SpeciesGrid_InitDefault(&g, list.data());
    Load();
    // Two species give two cells. Freeing one leaves three loads where six would show that state
    // was ignored.
    g.cells[1].state = 0;
    Mark();
    SpeciesGrid_Draw(&g);
    const std::vector<DisplayCommand> d = Drawn();
    const std::vector<DisplayCommand> loads = OfOp(d, 0xFD);
    ASSERT_EQ(loads.size(), 3u) << "the freed cell is not drawn";
    const auto* pixels = static_cast<const std::uint8_t*>(g.cells[0].picture->pixels);
    EXPECT_EQ(loads[2].w1, reinterpret_cast<std::uintptr_t>(pixels + 2 * 3200));
    // Copy mode: the lower-right corner inclusive, four times the step.
    EXPECT_EQ(std::vector<DisplayCommand>(d.end() - 3, d.end()),
              TexRect(104, 80, 183, 99, 0, 0, 4096, 1024));

    SpeciesGrid idle = g;
    // A working grid answers -1 to Down even on its last row, so the 0 shows that a grid without
    // the kind mark takes no input.
    idle.kind = 0;
    gAcademyPad.repeated = PAD_BUTTON_D_DOWN;
    EXPECT_EQ(SpeciesGrid_Update(&idle), 0);
    EXPECT_EQ(idle.row, 0) << "not a working grid";
}

} // namespace
} // namespace SpeciesCases
} // namespace KorvaneTest
