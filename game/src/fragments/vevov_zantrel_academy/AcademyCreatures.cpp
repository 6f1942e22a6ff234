// The academy's species lists by type, its type lookups and its scrolling species grids with their
// loaders.
//
//   1. type lists and lookups
//   2. cells
//   3. loaders
//   4. the grid: init, update, draw

#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"

#include "AcademyAccess.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/WindowBoxes.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Builds one species list per type and shows a list as a scrolling grid of cells rendered in
// advance. SpeciesGrid_Init measures the list, creates the cell pictures and sets a loader;
// SpeciesGrid_RunLoaders loads the icons and renders the cells, and SpeciesGrid_ReleaseLoaders
// gives the icon memory back after the frame is handed over. SpeciesGrid_Update moves cursor and
// scroll, and a scroll sets a loader for the row about to come in, so running and releasing have
// to go on while the grid is in use. SpeciesGrid_Draw only copies finished pictures. The grids
// share the loader slots in gSpeciesGridLoaders.
int16_t gAcademyTypeLists[ACADEMY_TYPE_LIST_ENTRIES] = {};
SpeciesGridLoader gSpeciesGridLoaders[SPECIES_LOADER_COUNT] = {};

namespace {

constexpr std::int32_t kSpeciesCount = 251;
constexpr std::uint32_t kTopTag = GAME_TAG('O', 'G', 'I', 'T');
constexpr std::uint32_t kBottomTag = GAME_TAG('O', 'G', 'I', 'B');
constexpr std::uint32_t kDefaultTag = GAME_TAG('I', 'C', 'A', 'L');
// Species without gender keep their groups only for these group codes.
constexpr std::uint8_t kGenderlessGroup = 13;
constexpr std::uint8_t kUnknownGroup = 15;
constexpr std::int32_t kNameFont = 4;
constexpr std::int32_t kTypeNameGroup = 12;
constexpr std::int32_t kCursorCue = 1;
constexpr std::int32_t kPageCue = 196;
constexpr std::uint16_t kDpadUp = PAD_BUTTON_D_UP, kDpadDown = PAD_BUTTON_D_DOWN;
constexpr std::uint16_t kDpadLeft = PAD_BUTTON_D_LEFT, kDpadRight = PAD_BUTTON_D_RIGHT;
constexpr std::uint16_t kCUp = PAD_BUTTON_C_UP, kCDown = PAD_BUTTON_C_DOWN;

// ---- 1. type lists and lookups ----------------------------------------------------------------

const std::int16_t* TypeCodes() {
    return static_cast<const std::int16_t*>(AcademyDetail::LiftedData(gAcademyData.typeCodes));
}

// ---- 2. cells ---------------------------------------------------------------------------------

// The cell's picture: a gradient, the icon centred near the top and the name on the bottom line.
void RenderCell(const SpeciesGridCell& cell, void* icon) {
    Species_LoadModelData(icon, cell.species, nullptr);
    Gfx_SetRenderTarget(&gDlCursor, cell.picture);
    static const std::uint8_t kNoColours[6] = {};
    // Six bytes, the two colour triples of the gradient. Without the table both are zero, so the
    // cell still gets a background.
    const auto* colours = static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.cellColours));
    if (colours == nullptr) {
        colours = kNoColours;
    }
    Window_DrawBackground(0, 0, SPECIES_GRID_CELL_WIDTH, SPECIES_GRID_CELL_HEIGHT, colours, colours + 3);
    Gfx_CallList(gTexRectSetupList);
    Image_DrawAligned40(SPECIES_GRID_CELL_WIDTH / 2, 4, icon, 1, 0);
    Text_Begin();
    Text_SetFont(kNameFont, 0);
    Text_SetColor(255, 255, 255, 200);
    const char* name = Species_GetName(cell.species);
    Text_PrintAligned(SPECIES_GRID_CELL_WIDTH / 2, SPECIES_GRID_CELL_HEIGHT - Text_GetCurrentFontHeight(kNameFont), 1,
                      "%s", name != nullptr ? name : "");
    Text_End();
}

// A cell for the species in the column at y, its picture rendered; false when the species is not
// one, is shown already or no cell is free.
bool PlaceCell(SpeciesGrid& grid, std::int16_t species, std::int32_t column, std::int32_t y, void* icon) {
    // Tested before a cell is touched, so a refused species leaves the grid unchanged. RunLoader
    // takes false as the end of its whole run, not of one cell.
    if (species < 1 || species > kSpeciesCount) {
        return false;
    }
    SpeciesGridCell* free = nullptr;
    // One pass does both searches. It can't stop at the first free cell, because the species may
    // still sit in a later one and would then be shown twice.
    for (std::int32_t i = 0; i < grid.cellCount; ++i) {
        SpeciesGridCell& cell = grid.cells[i];
        if (cell.state == 1 && cell.species == species) {
            return false;
        }
        if (cell.state == 0 && free == nullptr) {
            free = &cell;
        }
    }
    if (free == nullptr) {
        return false;
    }
    free->state = 1;
    free->column = static_cast<std::int16_t>(column);
    // x stays fixed while the cell is in use; y is only its start, which StepScroll shifts. With
    // grid.x 20, cellX 4 and columnWidth 60, column 2 lands at 20 + 4 + 120 = 144.
    free->x = static_cast<std::int16_t>(grid.x + grid.cellX + column * grid.columnWidth);
    free->y = static_cast<std::int16_t>(y);
    free->species = species;
    RenderCell(*free, icon);
    return true;
}

// ---- 3. loaders -------------------------------------------------------------------------------

// A loader that ran holds its region until the frame is handed over.
constexpr std::int16_t kLoaderSet = 1;
constexpr std::int16_t kLoaderRan = 2;

// Only records the request; nothing loads until SpeciesGrid_RunLoaders. The start is counted in
// whole rows, so row 3 of a 4-column grid begins at list[12]. The loader points into the grid and
// its list, so both have to stay in place until it has run.
void SetLoader(SpeciesGridLoader& loader, std::uint32_t tag, SpeciesGrid& grid, std::int32_t listRow,
               std::int32_t rows, std::int32_t y) {
    loader = SpeciesGridLoader{tag,
                               &grid,
                               grid.list + listRow * grid.columns,
                               static_cast<std::int16_t>(grid.columns),
                               static_cast<std::int16_t>(rows),
                               static_cast<std::int16_t>(y),
                               static_cast<std::int16_t>(grid.rowHeight),
                               kLoaderSet};
}

void RunLoader(SpeciesGridLoader& loader) {
    // Region and state come before the early returns, so that SpeciesGrid_ReleaseLoaders finds
    // kLoaderRan and pops exactly the region pushed here.
    AcademyLib_PushTag(loader.tag);
    loader.active = kLoaderRan;
    // Negative counts are raised to 0 first, as the cast to unsigned would make them huge. Five
    // rows of 4 columns ask for 20 icons.
    const std::uint32_t bytes = static_cast<std::uint32_t>(std::max<std::int32_t>(loader.rows, 0)) *
                                static_cast<std::uint32_t>(std::max<std::int32_t>(loader.columns, 0)) *
                                SPECIES_GRID_ICON_BYTES;
    // Without room for the icons no cell is placed; the loader is released as usual.
    auto* icons = static_cast<std::uint8_t*>(Heap_Alloc(bytes, 0));
    if (icons == nullptr || loader.grid == nullptr) {
        return;
    }
    const std::int16_t* species = loader.first;
    std::int32_t y = loader.y;
    for (std::int32_t row = 0; row < loader.rows; ++row) {
        for (std::int32_t column = 0; column < loader.columns; ++column) {
            if (*species == ACADEMY_LIST_END) {
                return;
            }
            // A refused species ends the run. If a row is requested again while its cells are
            // still in use, its first species counts as shown and the row isn't rendered twice.
            if (!PlaceCell(*loader.grid, *species++, column, y, icons)) {
                return;
            }
            // Each cell has its own part of the block, so loading the next icon doesn't overwrite
            // one that this frame's drawing may still read.
            icons += SPECIES_GRID_ICON_BYTES;
        }
        y += loader.rowStep;
    }
}

void ReleaseLoader(SpeciesGridLoader& loader) {
    AcademyLib_PopTag(loader.tag);
    loader.active = 0;
}

// ---- 4. the grid ------------------------------------------------------------------------------

void ScrollDown(SpeciesGrid& grid) {
    // Scroll values run from 0 at the top of the list to -maxScroll at its end, so going down
    // subtracts.
    grid.scrollTarget = std::max(grid.scrollTarget - grid.rowHeight, static_cast<std::int32_t>(-grid.maxScroll));
    grid.moving = 1;
    // The row just below those already loaded. With firstRow 0, visibleRows 3 and extraRows 1 it
    // is row 4, placed four row heights below the first cell row, and the scroll carries it up.
    // Past lastRow only the scroll happens.
    const std::int32_t row = grid.firstRow + grid.visibleRows + grid.extraRows;
    if (row <= grid.lastRow) {
        SetLoader(gSpeciesGridLoaders[SPECIES_LOADER_BOTTOM], kBottomTag, grid, row, 1,
                  grid.y + grid.cellY + (grid.visibleRows + grid.extraRows) * grid.rowHeight);
    }
}

// The counterpart of ScrollDown: the row before firstRow starts one row height above the first
// cell row and comes down with the scroll.
void ScrollUp(SpeciesGrid& grid) {
    grid.scrollTarget = std::min(grid.scrollTarget + grid.rowHeight, 0);
    grid.moving = 1;
    if (grid.firstRow >= 1) {
        SetLoader(gSpeciesGridLoaders[SPECIES_LOADER_TOP], kTopTag, grid, grid.firstRow - 1, 1,
                  grid.y + grid.cellY - grid.rowHeight);
    }
}

// Frees the cells strictly beyond the limit; one exactly on it stays. The picture is kept, so
// PlaceCell can render another species into it.
void FreeCells(SpeciesGrid& grid, bool above, std::int32_t limit) {
    for (std::int32_t i = 0; i < grid.cellCount; ++i) {
        SpeciesGridCell& cell = grid.cells[i];
        if (cell.state == 1 && (above ? cell.y < limit : cell.y > limit)) {
            cell.state = 0;
        }
    }
}

// The scroll one speed step on; true when it arrived at its target in this step.
bool StepScroll(SpeciesGrid& grid) {
    const std::int32_t before = grid.scrollPos;
    bool arrived = false;
    if (grid.scrollTarget < grid.scrollPos) {
        // A step past the target is cut back to it, and the cells move by the clamped difference.
        // From 0 to -40 at speed 16 they move 16, 16 and 8, which keeps them in line with
        // scrollPos.
        grid.scrollPos -= grid.speed;
        if (grid.scrollPos <= grid.scrollTarget) {
            // firstRow changes only on arrival, so it still names the old top row while the grid
            // is under way. The cells that left the window are freed at the same moment and make
            // room for the next row.
            ++grid.firstRow;
            grid.moving = 0;
            grid.scrollPos = grid.scrollTarget;
            FreeCells(grid, true, grid.windowTop + grid.y - grid.rowHeight);
            arrived = true;
        }
    } else if (grid.scrollTarget > grid.scrollPos) {
        grid.scrollPos += grid.speed;
        if (grid.scrollPos >= grid.scrollTarget) {
            --grid.firstRow;
            grid.moving = 0;
            grid.scrollPos = grid.scrollTarget;
            FreeCells(grid, false, grid.windowTop + grid.y + (grid.visibleRows - 1) * grid.rowHeight);
            arrived = true;
        }
    } else {
        grid.moving = 0;
    }
    const std::int32_t moved = grid.scrollPos - before;
    for (std::int32_t i = 0; i < grid.cellCount; ++i) {
        if (grid.cells[i].state == 1) {
            grid.cells[i].y = static_cast<std::int16_t>(grid.cells[i].y + moved);
        }
    }
    return arrived;
}

// row is the cursor's row in the list and windowRow its row on the screen; their difference is the
// first row shown. On the window's first line the grid scrolls and windowRow stays 0, on a lower
// line only the cursor moves.
void CursorUp(SpeciesGrid& grid) {
    if (grid.row <= 0) {
        return;
    }
    if (grid.windowRow <= 0) {
        if (grid.scrollTarget < 0) {
            ScrollUp(grid);
        }
    } else {
        --grid.windowRow;
    }
    --grid.row;
    Academy_PlaySound(kCursorCue);
}

void CursorDown(SpeciesGrid& grid) {
    if (grid.row >= grid.maxRow) {
        return;
    }
    if (grid.windowRow < grid.visibleRows) {
        ++grid.windowRow;
    } else if (-grid.maxScroll < grid.scrollTarget) {
        ScrollDown(grid);
    }
    ++grid.row;
    Academy_PlaySound(kCursorCue);
}

// Takes at most one direction per call, up first, then down, left and right. It returns -1 when a
// direction was taken, even at an edge where nothing moves, and otherwise 0.
std::int32_t UpdateCursor(SpeciesGrid& grid, bool arrived) {
    const std::uint16_t pressed = gAcademyPad.repeated;
    if ((pressed & kDpadUp) != 0) {
        CursorUp(grid);
        return -1;
    }
    if ((pressed & kDpadDown) != 0) {
        CursorDown(grid);
        return -1;
    }
    if ((pressed & kDpadLeft) != 0) {
        if (grid.column > 0) {
            Academy_PlaySound(kCursorCue);
            --grid.column;
        }
        return -1;
    }
    if ((pressed & kDpadRight) != 0) {
        if (grid.column < grid.columns - 1) {
            Academy_PlaySound(kCursorCue);
            ++grid.column;
        }
        return -1;
    }
    // Held, the cursor goes on row by row as each scroll arrives.
    if (arrived && (gAcademyPad.held & kDpadUp) != 0) {
        CursorUp(grid);
        return -1;
    }
    if (arrived && (gAcademyPad.held & kDpadDown) != 0) {
        CursorDown(grid);
        return -1;
    }
    return 0;
}

// Reads the held buttons, so paging goes on after each scroll for as long as one is down. The down
// button wins when both are held.
std::int32_t UpdatePaging(SpeciesGrid& grid, std::uint16_t upButton, std::uint16_t downButton) {
    const std::uint16_t held = gAcademyPad.held;
    if ((held & downButton) != 0) {
        // r is the last row in the window, wherever the cursor stands. With row 2, windowRow 1,
        // visibleRows 3 and maxRow 9 it is 4: the cursor jumps to the bottom line, the grid
        // scrolls by one and row becomes 5.
        const std::int32_t r = grid.visibleRows + grid.row - grid.windowRow;
        grid.row = static_cast<std::int16_t>(std::min<std::int32_t>(r, grid.maxRow));
        grid.windowRow = grid.visibleRows;
        if (r < grid.maxRow) {
            if (-grid.maxScroll < grid.scrollTarget) {
                ScrollDown(grid);
            }
            grid.row = static_cast<std::int16_t>(r + 1);
            Academy_PlaySound(kPageCue);
        }
        return -1;
    }
    if ((held & upButton) != 0) {
        // d is the first row in the window. On a short list it can be negative: with maxRow 1 and
        // visibleRows 3 the branch above leaves row 1 and windowRow 3, so d is -2 and the cursor
        // goes to row 0.
        const std::int32_t d = grid.row - grid.windowRow;
        grid.row = static_cast<std::int16_t>(std::max(d, 0));
        grid.windowRow = 0;
        if (d > 0) {
            if (grid.scrollTarget < 0) {
                ScrollUp(grid);
            }
            grid.row = static_cast<std::int16_t>(d - 1);
            Academy_PlaySound(kPageCue);
        }
        return -1;
    }
    return 0;
}

} // namespace

namespace AcademyDetail {

void ResetSpecies() {
    std::memset(gAcademyTypeLists, 0, sizeof gAcademyTypeLists);
    std::memset(gSpeciesGridLoaders, 0, sizeof gSpeciesGridLoaders);
}

} // namespace AcademyDetail

extern "C" {

// ---- 1. type lists and lookups ----------------------------------------------------------------

void Academy_BuildTypeLists(void) {
    // The lists lie back to back in type index order, each closed by an end mark even when empty,
    // which lets Academy_SkipLists count them. A species with two different types is in two lists,
    // so the array needs room for two entries per species and one mark per type.
    std::int32_t at = 0;
    for (std::int32_t t = 0; t < ACADEMY_TYPE_COUNT; ++t) {
        const auto code = static_cast<std::int32_t>(Academy_TypeCode(t));
        for (std::int32_t position = 1; position <= kSpeciesCount; ++position) {
            const std::int32_t species = Species_GetByListOrder(position);
            // A species with two equal types is listed once.
            if (species >= 1 && (code == Species_GetType1(species) || code == Species_GetType2(species))) {
                gAcademyTypeLists[at++] = static_cast<std::int16_t>(species);
            }
        }
        gAcademyTypeLists[at++] = ACADEMY_LIST_END;
    }
}

int16_t Academy_TypeIndex(int16_t code) {
    const std::int16_t* codes = TypeCodes();
    for (std::int16_t i = 0; i < ACADEMY_TYPE_COUNT; ++i) {
        // Without the table each code reads as 0, which agrees with what Academy_TypeCode returns
        // then.
        if ((codes != nullptr ? codes[i] : 0) == code) {
            return i;
        }
    }
    return ACADEMY_TYPE_UNKNOWN;
}

uint16_t Academy_TypeCode(int32_t index) {
    const std::int16_t* codes = TypeCodes();
    return codes != nullptr && index >= 0 && index < ACADEMY_TYPE_COUNT ? static_cast<std::uint16_t>(codes[index]) : 0;
}

const char* Academy_TypeName(int32_t index) {
    const auto* indices = static_cast<const std::uint16_t*>(AcademyDetail::LiftedData(gAcademyData.typeTextIndex));
    if (indices == nullptr || index < 0 || index >= ACADEMY_TYPE_TEXT_COUNT) {
        return nullptr;
    }
    return Message_Get(kTypeNameGroup, indices[index]);
}

// Passes n lists by reading over n end marks, without leaving the given words. In the run 5, 8,
// end, 12, end with words 5, n = 1 gives the list starting at 12, while n = 2 arrives at the end
// of the run and gives kEmpty.
const int16_t* Academy_SkipLists(const int16_t* lists, uint32_t words, uint16_t n) {
    static const std::int16_t kEmpty[] = {ACADEMY_LIST_END};
    if (lists == nullptr) {
        return nullptr;
    }
    const std::int16_t* const end = lists + words;
    for (std::uint16_t i = 0; i < n && lists < end; ++i) {
        while (lists < end && *lists++ != ACADEMY_LIST_END) {
        }
    }
    // The grid reads its list up to the end mark: a list the run cuts off is shown empty.
    const std::int16_t* mark = lists;
    while (mark < end && *mark >= 0) {
        ++mark;
    }
    return mark < end ? lists : kEmpty;
}

uint8_t Academy_GetSpeciesGroups(int32_t species) {
    // The byte holds two groups, one in each half. When Species_GetGender gives 0, a byte of 0x88
    // becomes 0, while 0xD5 (13 in the high half) and 0xFF (15 in both) come back unchanged.
    const std::uint8_t groups = Species_GetBreedGroups(species);
    const std::uint8_t high = groups >> 4, low = groups & 0xF;
    if (Species_GetGender(species, 128) == 0 && high != kGenderlessGroup && low != kGenderlessGroup) {
        return high == kUnknownGroup || low == kUnknownGroup ? groups : 0;
    }
    return groups;
}

// ---- 3. loaders -------------------------------------------------------------------------------

void SpeciesGrid_ResetLoaders(void) {
    // Clears the slots without popping a region, so loaders that have run need releasing first.
    std::memset(gSpeciesGridLoaders, 0, sizeof gSpeciesGridLoaders);
}

void SpeciesGrid_RunLoaders(void) {
    for (SpeciesGridLoader& loader : gSpeciesGridLoaders) {
        if (loader.active == kLoaderSet) {
            RunLoader(loader);
        }
    }
}

void SpeciesGrid_ReleaseLoaders(void) {
    // The regions were pushed in loader order: the newest goes first.
    for (std::int32_t i = SPECIES_LOADER_COUNT - 1; i >= 0; --i) {
        // Only what ran pushed a region: a loader set since runs in the next frame.
        if (gSpeciesGridLoaders[i].active == kLoaderRan) {
            ReleaseLoader(gSpeciesGridLoaders[i]);
        }
    }
}

// ---- 4. the grid ------------------------------------------------------------------------------

void SpeciesGrid_Init(SpeciesGrid* grid, const int16_t* list, SpeciesGridLoader* loader, uint32_t tag) {
    // The layout fields, such as columns, visibleRows, rowHeight and firstRow, are read and not
    // set here, so the caller has to fill them in beforehand.
    if (grid == nullptr || list == nullptr) {
        return;
    }
    SpeciesGrid& g = *grid;
    g.mode = SPECIES_GRID_CURSOR;
    g.list = list;
    g.count = 0;
    while (list[g.count] >= 0) {
        ++g.count;
    }
    // A grid of no columns has no rows: it shows nothing.
    const std::int32_t columns = std::max(g.columns, 1);
    // Counted from 0, and a full last row adds no empty one: with 4 columns, 10 species give 2, 8
    // give 1 and none gives -1.
    g.lastRow = g.columns > 0 ? g.count / columns - (g.count % columns == 0 ? 1 : 0) : -1;
    g.maxRow = static_cast<std::int16_t>(g.lastRow);
    // With lastRow 9, visibleRows 3 and rowHeight 40 this is 240, six rows of scrolling. A list
    // that fits gives 0 or less, and the tests before ScrollDown then keep a grid at scroll 0 from
    // moving.
    g.maxScroll = static_cast<std::int16_t>((g.lastRow - g.visibleRows) * g.rowHeight);
    g.loadRows = static_cast<std::int16_t>(g.visibleRows + 1);
    if (g.count == 0 || g.columns <= 0) {
        return;
    }
    // One row more than loadRows, for the row that enters during a scroll: 4 columns and
    // visibleRows 3 ask for 20 cells.
    g.cellCount = static_cast<std::int16_t>(std::min<std::int32_t>(g.columns * (g.visibleRows + 2), SPECIES_GRID_CELLS));
    for (std::int32_t i = 0; i < g.cellCount; ++i) {
        g.cells[i] = SpeciesGridCell{};
        g.cells[i].picture = FrameImage_Create(0, FRAME_IMAGE_16BIT, SPECIES_GRID_CELL_WIDTH, SPECIES_GRID_CELL_HEIGHT, 0);
        if (g.cells[i].picture == nullptr) {
            // The cells the heap had room for.
            g.cellCount = static_cast<std::int16_t>(i);
            break;
        }
    }
    // At equality the loader starts on the end mark and places nothing; any further and it would
    // start outside the list.
    if (loader != nullptr && g.count >= g.firstRow * g.columns) {
        SetLoader(*loader, tag, g, g.firstRow, g.loadRows, g.y + g.cellY);
    }
}

void SpeciesGrid_InitDefault(SpeciesGrid* grid, const int16_t* list) {
    SpeciesGrid_Init(grid, list, &gSpeciesGridLoaders[SPECIES_LOADER_DEFAULT], kDefaultTag);
}

int32_t SpeciesGrid_Update(SpeciesGrid* grid) {
    if (grid == nullptr || grid->kind != SPECIES_GRID_KIND) {
        return 0;
    }
    SpeciesGrid& g = *grid;
    AcademyLib_AllowPanelRedraw();
    bool arrived = false;
    if (g.moving != 0) {
        arrived = StepScroll(g);
        // The pads aren't read while the grid is under way, so only one row of scrolling is
        // pending at a time. On arrival the input is handled in the same call, which lets a held
        // button scroll on without a pause.
        if (g.moving != 0) {
            return 0;
        }
    }
    switch (g.mode) {
    case SPECIES_GRID_CURSOR:
        return UpdateCursor(g, arrived);
    case SPECIES_GRID_PAGE_DPAD:
        return UpdatePaging(g, kDpadUp, kDpadDown);
    case SPECIES_GRID_PAGE_C:
        return UpdatePaging(g, kCUp, kCDown);
    default:
        return 0;
    }
}

void SpeciesGrid_Draw(SpeciesGrid* grid) {
    if (grid == nullptr) {
        return;
    }
    AcademyDetail::CallOverlayList(gAcademyData.copyList);
    for (std::int32_t i = 0; i < grid->cellCount; ++i) {
        const SpeciesGridCell& cell = grid->cells[i];
        if (cell.state != 1 || cell.picture == nullptr) {
            continue;
        }
        const auto* pixels = static_cast<const std::uint8_t*>(cell.picture->pixels);
        // Copied in strips at 2 bytes per pixel: with a width of 64 and 8 rows per strip, strip 3
        // starts 3072 bytes in. The cell height has to be a multiple of the strip rows, or the
        // lowest rows stay undrawn.
        for (std::int32_t k = 0; k < SPECIES_GRID_CELL_HEIGHT / SPECIES_GRID_STRIP_ROWS; ++k) {
            Gfx_DrawImage16(cell.x, cell.y + k * SPECIES_GRID_STRIP_ROWS, SPECIES_GRID_CELL_WIDTH, SPECIES_GRID_STRIP_ROWS,
                            pixels + k * SPECIES_GRID_CELL_WIDTH * SPECIES_GRID_STRIP_ROWS * 2, SPECIES_GRID_CELL_WIDTH,
                            TEXRECT_COPY_MODE);
        }
    }
    Gfx_CallList(g2dRestoreList);
}

} // extern "C"
