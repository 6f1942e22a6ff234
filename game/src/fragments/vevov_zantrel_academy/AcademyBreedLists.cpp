// The academy's breeding species pages: the species of a name row (page 24), of a group (page 25)
// and the breedable species of a name row (page 28); the one-group and two-group pages (26, 27).
//
//   1. lists
//   2. pages 24, 25 and 28
//   3. pages 26 and 27

#include "game/fragments/vevov_zantrel_academy/AcademyBreeding.h"

#include "AcademyAccess.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Runs five linked pages as Init, Update and Draw functions, where an Update returns the number of
// the page to show next, or its own while the page stays. An Init opens a layout, builds a species
// list closed by ACADEMY_LIST_END and hands it to a SpeciesGrid. Page 24 passes its pick on
// through gAcademyBreedIndex.nameRow, which pages 26 and 27 read as a species, so it first saves
// the grid, the scroll and the old row for its next Init to put back. Pages 24, 25 and 28 draw
// their grid in Draw, while pages 26 and 27 leave that to callbacks on the layout's windows.
AcademyBreedList gAcademyNameList = {};
AcademyBreedList gAcademyGroupList = {};
AcademyBreedList gAcademyBreedList = {};
AcademyBreedGroups gAcademyBreedGroups = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kIndexPage = 23, kNamePage = 24, kGroupPage = 25, kOneGroupPage = 26,
                        kTwoGroupsPage = 27, kBreedPage = 28, kPartnersPage = 29;
constexpr std::uint16_t kListLayout = 137, kGroupListLayout = 146, kOneGroupLayout = 139,
                        kTwoGroupsLayout = 138;
constexpr std::uint16_t kTexts = 59, kCountText = 28, kNameTitle = 196, kGroupTitle = 253;
// Bases in text table 59 that a row or group code is added to: row 4 is named by text 22, group
// code 13 by text 248.
constexpr std::int32_t kFirstNameRow = 18, kFirstGroupName = 235;
constexpr std::int32_t kNameArg = 61, kGroupArg = 69, kGroupTitleArg = 68, kSpeciesArg = 25, kCountArg = 2;
constexpr std::int32_t kMoveCue = 1, kBackCue = 3, kOpenCue = 194;
constexpr std::int16_t kVisibleRows = 3, kCellX = 5, kColumns = 6;
constexpr std::int16_t kScrollRowHeight = 60, kScrollLastVisible = 3, kScrollStep = 10;
constexpr std::int32_t kScissorHeight = 260, kHighlightW = 88, kHighlightH = 68;
constexpr std::int32_t kPairHighlightW = 255, kPairHighlightH = 195;
constexpr std::int16_t kDataCursor = 1;
// Bit 0x20 of a species' word in table 8, the one test that decides whether page 28 lists it.
constexpr std::uint16_t kBreedable = 1u << 5;
constexpr std::int32_t kListPositions = 251;
// Index of the last slot of a list. Writers stop adding here, which keeps the slot free for the
// end marker even when the list is full.
constexpr std::int32_t kLastEntry = ACADEMY_BREED_LIST_ENTRIES - 1;

// List n of table 0 as [begin, end), empty when the table has no such list. Bounded by the table's
// word count: a table without its end markers must not walk the list off its end.
struct TableSpan {
    const std::int16_t* begin = nullptr;
    const std::int16_t* end = nullptr;
};

// Skips n end markers from the start of the table, so n = 0 gives the first list and n = 1 starts
// just behind the first marker. The returned end is the end of the whole table, not of the list,
// so a reader has to stop at the list's own marker as CopyList does.
TableSpan TableList(std::uint16_t n) {
    const auto* lists = reinterpret_cast<const std::int16_t*>(gAcademyTables[0]);
    if (lists == nullptr) {
        return {};
    }
    const std::int16_t* end = lists + gAcademyTableWords[0];
    const std::int16_t* at = lists;
    for (std::uint16_t i = 0; i < n && at < end; ++i) {
        while (at < end && *at++ != ACADEMY_LIST_END) {
        }
    }
    // Running out of words while skipping gives the empty span, whose two null pointers end
    // CopyList's loop at once.
    return at < end ? TableSpan{at, end} : TableSpan{};
}

// Species count from 1 while the table counts from 0, so species 1 reads word 0 and the highest
// species accepted equals the word count. A missing table makes no species breedable.
bool Breedable(std::int16_t species) {
    const std::uint16_t* flags = gAcademyTables[8];
    return flags != nullptr && species >= 1 && static_cast<std::uint32_t>(species) <= gAcademyTableWords[8] &&
           (flags[species - 1] & kBreedable) != 0;
}

// Copies a list of table 0 into the page's own, within its room; only the entries the filter keeps.
template <typename Keep>
void CopyList(std::int16_t* out, TableSpan from, Keep keep) {
    std::int32_t n = 0;
    // Three things end the copy: the end of the table, a negative word, and a full output list.
    // The span is compared first, so that nothing is read through an empty one.
    for (const std::int16_t* list = from.begin; list != from.end && *list >= 0 && n < kLastEntry; ++list) {
        if (keep(*list)) {
            out[n++] = *list;
        }
    }
    // Written even when nothing was kept, so the grid always receives a closed list.
    out[n] = ACADEMY_LIST_END;
}

// Accepts the null that a node lookup may have left, so callers pass its result on unchecked.
void SetContent(UiNode* node, bool shown) {
    if (node != nullptr) {
        shown ? AcademyLibDetail::ShowContent(node) : AcademyLibDetail::HideContent(node);
    }
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// ---- 2. pages 24, 25 and 28 -------------------------------------------------------------------

// The parts the three pages share, up to the grid's template; the text "slif" for the end.
UiNode* OpenListPage(AcademyBreedList& s, std::uint16_t layout, bool cursor) {
    // The layout has to be open before its root is fetched, and each lookup below starts from that
    // root.
    Academy_OpenLayout(layout);
    UiNode* root = Academy_GetLayoutRoot(layout);
    if (UiNode* picture = AcademyLib_FindNode(root, Name("pic0"))) {
        UiNode_SetCallback(picture, reinterpret_cast<std::uintptr_t>(&AcademyLib_SyncColorCallback),
                           reinterpret_cast<std::uintptr_t>(AcademyLib_FindNode(root, Name("picc"))));
        AcademyDetail::ShowNode(picture, true);
    }
    UiNode* count = AcademyLib_FindNode(root, Name("slif"));
    AcademyDetail::SetText(count, kTexts, kCountText);
    // The count text stays hidden while its number is still unknown. FinishListPage sets the
    // number and then shows it, so both calls belong together around the building of the grid.
    SetContent(count, false);
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1u"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1s"), &s.arrowDown);
    if (cursor) {
        if (UiNode* button = AcademyLib_FindNode(root, Name("abtn"))) {
            AcademyLib_BindNodeCopy(root, Name("abtn"), &s.aMark);
            AcademyLib_ResetNodeTransform(&s.aMark, button);
        }
    }
    AcademyDetail::FillSpeciesGrid(s.grid, AcademyLib_FindNode(root, Name("wi_1")), 0, 0, kVisibleRows,
                                   kCellX);
    return count;
}

// Second half of a page's Init, to be called once the grid has its list, because the scroll range
// and the count text both come from grid.count. Only pages 24 and 28 pass restorable as true.
void FinishListPage(AcademyBreedList& s, UiNode* count, bool restorable) {
    // The argument is the index of the last row: 13 species in 6 columns give 12 / 6 = 2, so rows
    // 0 to 2. An empty list gives -1 / 6, which C++ truncates to 0.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.grid.count - 1) / kColumns),
                          kScrollRowHeight, kScrollLastVisible, kScrollStep);
    // The saved scroll replaces the one just set up, so this has to follow ScrollInit. Clearing
    // the flag makes the restore work once per save.
    if (restorable && s.restoreScroll != 0) {
        s.scroll = s.savedScroll;
        s.restoreScroll = 0;
    }
    Message_SetArgNumber(kCountArg, s.grid.count);
    SetContent(count, true);
}

// Pages 24 and 28 back from the page they opened: the grid as it was, and page 23's entry.
void RestoreGrid(AcademyBreedList& s, std::int16_t& index) {
    if (s.restoreGrid != 0) {
        s.grid = s.savedGrid;
        index = s.savedIndex;
    }
}

// Pages 24 and 28: the species of a name row of table 0 that the filter keeps.
template <typename Keep>
void InitNameRowPage(AcademyBreedList& s, std::int16_t& row, Keep keep) {
    UiNode* count = OpenListPage(s, kListLayout, true);
    // Comes before the first use of row: after a pick on page 24 that variable holds a species
    // number, and only the restore turns it back into a name row for the title and the list.
    RestoreGrid(s, row);
    Message_SetArgString(kNameArg, Message_Get(kTexts, kFirstNameRow + row));
    AcademyDetail::SetText(AcademyLib_FindNode(Academy_GetLayoutRoot(kListLayout), Name("titl")), kTexts,
                           kNameTitle);
    CopyList(s.list, TableList(static_cast<std::uint16_t>(row)), keep);
    SpeciesGrid_InitDefault(&s.grid, s.list);
    FinishListPage(s, count, true);
}

// A on pages 24 and 28: the species under the cursor, or 0 for an empty cell.
std::int16_t Pick(AcademyBreedList& s, std::int16_t& index) {
    SpeciesGrid& g = s.grid;
    s.savedScroll = s.scroll;
    s.restoreScroll = 1;
    // Cells are numbered row by row: row 2, column 3 in 6 columns is entry 15. The check below
    // turns away cells behind the last species, as in a last row that is only partly filled.
    const std::int32_t at = g.row * g.columns + g.column;
    if (g.list == nullptr || at < 0 || at >= g.count) {
        return 0;
    }
    const std::int16_t species = g.list[at];
    // The species goes into the grid's page data before the grid is copied to savedGrid, so the
    // saved copy carries it as well.
    std::memcpy(g.pageData, &species, sizeof species);
    gSpeciesDataLink.species = species;
    s.savedGrid = g;
    s.savedIndex = index;
    s.restoreGrid = 1;
    Academy_PlaySound(kOpenCue);
    return species;
}

// Moves the scroll after the grid's current row and advances the arrow animations by the frame
// count. The button mark is pulsed only on pages that have a cursor.
void StepListPage(AcademyBreedList& s, bool pulse) {
    AcademyLib_ScrollUpdate(&s.scroll, s.grid.row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    if (pulse) {
        AcademyLib_PulseNodeScale(&s.aMark, step);
    }
}

// Draws the grid clipped to a strip of fixed height, then the arrows. The cursor flag decides on
// the highlight and also on which pair of scroll tests is asked whether an arrow shows.
void DrawListPage(AcademyBreedList& s, bool cursor) {
    SpeciesGrid& g = s.grid;
    AcademyLib_SetScissorRect(g.x, g.y, g.width, kScissorHeight);
    SpeciesGrid_Draw(&g);
    if (cursor) {
        // Uses windowRow, the row within the visible part, where Pick uses row, the row in the
        // list. In a list scrolled down by 2, row 3 is therefore highlighted at window row 1.
        UiHighlight_DrawDefault(g.column * g.columnWidth + g.cellX + g.x - 4,
                                g.y + g.cellY + g.windowRow * g.rowHeight - 2, kHighlightW, kHighlightH);
    }
    // The arrows come after this so that they aren't clipped to the grid's rectangle.
    AcademyLib_ResetScissor();
    const bool up = cursor ? AcademyLib_ScrollHasMoreUp(&s.scroll, g.row) != 0
                           : AcademyLib_ArrowUp(&s.scroll, g.row) != 0;
    const bool down = cursor ? AcademyLib_ScrollHasMoreDown(&s.scroll, g.row) != 0
                             : AcademyLib_ArrowDown(&s.scroll, g.row) != 0;
    if (up) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (down) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

// The updates of pages 24 and 28 up to the page they open; 0 while they stay.
template <typename Open>
std::uint16_t ChooseSpecies(AcademyBreedList& s, std::int16_t& index, Open open) {
    // Input the grid has used, or a grid still moving, blocks the buttons for this frame, so a
    // pick can't fall between two rows.
    if (SpeciesGrid_Update(&s.grid) != 0 || s.grid.moving != 0) {
        return 0;
    }
    const std::uint16_t pressed = gAcademyPad.pressed;
    if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        // Leaving for the index drops the saved grid, so the next visit uses the row chosen there
        // instead of the saved one. B is tested before A and wins when both are pressed.
        s.restoreGrid = 0;
        return kIndexPage;
    }
    if ((pressed & PAD_BUTTON_A) != 0) {
        // An empty cell gives 0, so A does nothing there and the page stays.
        if (const std::int16_t species = Pick(s, index); species > 0) {
            return open(species);
        }
    }
    return 0;
}

// ---- 3. pages 26 and 27 -----------------------------------------------------------------------

void SetUpGroupGrid(SpeciesGrid& g, UiNode* window, std::int16_t columns, std::int16_t visibleRows) {
    AcademyDetail::FillSpeciesGrid(g, window, 0, 0, visibleRows, kCellX);
    // Set after FillSpeciesGrid, which isn't told the number of columns.
    g.columns = columns;
}

// Picks the text for the count line by group code. Codes 13, 15 and 16 have texts of their own and
// the rest share 260, which is also what page 27 gets by passing 0.
std::uint16_t GroupLine(std::int32_t code) {
    switch (code) {
    case 13:
        return 276;
    case 15:
        return 255;
    case 16:
        return 256;
    default:
        return 260;
    }
}

} // namespace

namespace AcademyDetail {

// Returns the state of all five pages to zero, saved grids and restore flags included, so nothing
// from an earlier visit is put back.
void ResetBreedLists() {
    gAcademyNameList = AcademyBreedList{};
    gAcademyGroupList = AcademyBreedList{};
    gAcademyBreedList = AcademyBreedList{};
    gAcademyBreedGroups = AcademyBreedGroups{};
}

} // namespace AcademyDetail

extern "C" {

// ---- 1. lists ---------------------------------------------------------------------------------

int32_t AcademyBreed_HasGroup(uint8_t groups, int32_t code) {
    // A species' groups are two 4-bit codes in one byte: 0x5D holds 5 and 13, so codes 5 and 13
    // both match. Code 16 is cut to 0 here and would match any byte with a zero half, which is why
    // ListGroupMembers treats it separately.
    const std::int32_t low = code & 0xF;
    return (groups >> 4) == low || (groups & 0xF) == low ? 1 : 0;
}

// Walks the species in list order, so out comes sorted that way without a sort. The caller's array
// needs room for ACADEMY_BREED_LIST_ENTRIES values.
void AcademyBreed_ListGroupMembers(int16_t* out, int32_t code) {
    std::int32_t n = 0;
    for (std::int32_t position = 1; position <= kListPositions && n < kLastEntry; ++position) {
        const std::int32_t species = Species_GetByListOrder(position);
        if (species == 0) {
            continue;
        }
        const std::uint8_t groups = Academy_GetSpeciesGroups(species);
        bool listed;
        // Codes 0 and 16 both mean that neither half of the byte is set, so a species with one
        // group and one zero half stays out.
        if (code == 0 || code == 16) {
            listed = groups == 0;
        } else if (code == 13 || code == 15) {
            listed = AcademyBreed_HasGroup(groups, code) != 0;
        } else {
            // Groups other than 13 and 15 also require a nonzero gender result. The members of
            // those two are listed without that test.
            listed = AcademyBreed_HasGroup(groups, code) != 0 && Species_GetGender(species, 128) != 0;
        }
        if (listed) {
            out[n++] = static_cast<std::int16_t>(species);
        }
    }
    out[n] = ACADEMY_LIST_END;
}

// Clears the live scroll and cancels a pending restore, but leaves the saved grid and its flag
// alone.
void AcademyBreed_ResetNameListScroll(void) {
    std::memset(&gAcademyNameList.scroll, 0, sizeof gAcademyNameList.scroll);
    gAcademyNameList.restoreScroll = 0;
}

void AcademyBreed_ResetBreedListScroll(void) {
    std::memset(&gAcademyBreedList.scroll, 0, sizeof gAcademyBreedList.scroll);
    gAcademyBreedList.restoreScroll = 0;
}

// ---- 2. pages 24, 25 and 28 -------------------------------------------------------------------

void AcademyBreed_NameListInit(void) {
    InitNameRowPage(gAcademyNameList, gAcademyBreedIndex.nameRow, [](std::int16_t) { return true; });
}

uint16_t AcademyBreed_NameListUpdate(void) {
    AcademyBreedList& s = gAcademyNameList;
    std::int16_t& row = gAcademyBreedIndex.nameRow;
    const std::uint16_t page = ChooseSpecies(s, row, [&row](std::int16_t species) {
        // Pages 26 and 27 read the picked species from here.
        row = species;
        // Equal halves mean a single group: 0x55 opens page 26, 0x5D opens page 27.
        const std::uint8_t groups = Academy_GetSpeciesGroups(species);
        return (groups >> 4) == (groups & 0xF) ? kOneGroupPage : kTwoGroupsPage;
    });
    if (page != 0) {
        return page;
    }
    StepListPage(s, true);
    return kNamePage;
}

void AcademyBreed_NameListDraw(void) {
    DrawListPage(gAcademyNameList, true);
}

void AcademyBreed_GroupListInit(void) {
    AcademyBreedList& s = gAcademyGroupList;
    UiNode* count = OpenListPage(s, kGroupListLayout, false);
    const auto* cells =
        static_cast<const std::uint8_t*>(AcademyDetail::LiftedData(gAcademyData.breedGroupCells));
    const std::int16_t cell = gAcademyBreedIndex.groupCell;
    // Turns the cell chosen on the index page into a group code. A missing table or a cell out of
    // range falls back to code 0, which lists the species without groups.
    const std::int32_t code = cells != nullptr && cell >= 0 && cell < ACADEMY_BREED_GROUPS ? cells[cell] : 0;
    Message_SetArgString(kGroupArg, Message_Get(kTexts, kFirstGroupName + code));
    AcademyDetail::SetText(AcademyLib_FindNode(Academy_GetLayoutRoot(kGroupListLayout), Name("titl")), kTexts,
                           kGroupTitle);
    AcademyBreed_ListGroupMembers(s.list, code);
    SpeciesGrid_InitDefault(&s.grid, s.list);
    s.grid.mode = SPECIES_GRID_PAGE_DPAD;
    // Nothing is restored, since this page opens no species page and leads only back to the index.
    FinishListPage(s, count, false);
}

uint16_t AcademyBreed_GroupListUpdate(void) {
    AcademyBreedList& s = gAcademyGroupList;
    std::uint16_t page = kGroupPage;
    if (SpeciesGrid_Update(&s.grid) == 0 && (gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        page = kIndexPage;
    }
    // Runs on the frame that leaves the page too, unlike on pages 24 and 28, which return before
    // it.
    StepListPage(s, false);
    return page;
}

void AcademyBreed_GroupListDraw(void) {
    DrawListPage(gAcademyGroupList, false);
}

void AcademyBreed_BreedListInit(void) {
    InitNameRowPage(gAcademyBreedList, gAcademyBreedIndex.partnerRow, &Breedable);
}

uint16_t AcademyBreed_BreedListUpdate(void) {
    AcademyBreedList& s = gAcademyBreedList;
    // Pick has already stored the species in gSpeciesDataLink, so only the page to return to and
    // the cursor are added. partnerRow keeps its row, unlike nameRow on page 24.
    const std::uint16_t page = ChooseSpecies(s, gAcademyBreedIndex.partnerRow, [](std::int16_t) {
        gSpeciesDataLink.returnPage = kBreedPage;
        gSpeciesDataLink.cursor = kDataCursor;
        return kPartnersPage;
    });
    if (page != 0) {
        return page;
    }
    StepListPage(s, true);
    return kBreedPage;
}

void AcademyBreed_BreedListDraw(void) {
    DrawListPage(gAcademyBreedList, true);
}

// ---- 3. pages 26 and 27 -----------------------------------------------------------------------

void AcademyBreed_GridNodeCallback(int32_t event, UiNode* node) {
    // The node's value carries the address of its grid as an integer, so the grid has to outlive
    // the layout. The pages use grids inside global state for this.
    auto* grid = reinterpret_cast<SpeciesGrid*>(static_cast<std::uintptr_t>(node->value));
    if (event != UI_EVENT_DRAW || grid == nullptr) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // The grid takes its place from the window on each draw, so it follows a window that moves.
    // TwoGroupsDraw reads the same x and y for its highlight.
    grid->x = draw[0] + node->x;
    grid->y = draw[1] + node->y;
    AcademyLib_SetScissorRect(grid->x, grid->y, node->width, node->height);
    SpeciesGrid_Draw(grid);
    AcademyLib_ResetScissor();
}

void AcademyBreed_OneGroupInit(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    SpeciesGrid& g = s.grids[0];
    Academy_OpenLayout(kOneGroupLayout);
    UiNode* root = Academy_GetLayoutRoot(kOneGroupLayout);
    UiNode* window = AcademyLib_FindNode(root, Name("wi_1"));
    UiNode_SetCallback(window, reinterpret_cast<std::uintptr_t>(&AcademyBreed_GridNodeCallback),
                       reinterpret_cast<std::uintptr_t>(&g));
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1u"), &s.arrows[0][0]);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1s"), &s.arrows[0][1]);
    SetUpGroupGrid(g, window, kColumns, kVisibleRows);

    // Holds the species picked on page 24, not a row.
    const std::int16_t species = gAcademyBreedIndex.nameRow;
    const std::int32_t low = Academy_GetSpeciesGroups(species) & 0xF;
    const std::int32_t code = low != 0 ? low : 16;
    AcademyBreed_ListGroupMembers(s.lists[0], code);
    Message_SetArgString(kGroupTitleArg, Message_Get(kTexts, kFirstGroupName + code));
    UiNode* count = AcademyLib_FindNode(root, Name("slif"));
    AcademyDetail::SetText(count, kTexts, GroupLine(code));
    SetContent(count, false);
    Message_SetArgString(kSpeciesArg, Species_GetName(species));
    SpeciesGrid_Init(&g, s.lists[0], &gSpeciesGridLoaders[3],
                     static_cast<std::uint32_t>(GAME_TAG('I', 'L', 'S', '1')));
    g.mode = SPECIES_GRID_PAGE_DPAD;
    AcademyLib_ScrollInit(&s.scrolls[0], static_cast<std::int16_t>((g.count - 1) / kColumns),
                          kScrollRowHeight, kScrollLastVisible, kScrollStep);
    SetContent(count, true);
}

uint16_t AcademyBreed_OneGroupUpdate(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    std::uint16_t page = kOneGroupPage;
    if (SpeciesGrid_Update(&s.grids[0]) == 0 && (gAcademyPad.pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        // Page 24's Init then finds restoreGrid still set and brings back its grid and name row.
        page = kNamePage;
    }
    AcademyLib_ScrollUpdate(&s.scrolls[0], s.grids[0].row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrows[0][0], step);
    AcademyLib_SquashNodeUp(&s.arrows[0][1], step);
    return page;
}

void AcademyBreed_OneGroupDraw(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    // Only the arrows are drawn here, without clipping. The grid itself is drawn by
    // AcademyBreed_GridNodeCallback.
    AcademyLib_ResetScissor();
    if (AcademyLib_ArrowUp(&s.scrolls[0], s.grids[0].row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrows[0][0]);
    }
    if (AcademyLib_ArrowDown(&s.scrolls[0], s.grids[0].row) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrows[0][1]);
    }
}

void AcademyBreed_TwoGroupsInit(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    // Clears grids, titles and scrolls before the callbacks are given the grids' addresses, so no
    // position or count from the last visit remains.
    std::memset(s.grids, 0, sizeof s.grids);
    std::memset(s.title, 0, sizeof s.title);
    std::memset(s.scrolls, 0, sizeof s.scrolls);
    Academy_OpenLayout(kTwoGroupsLayout);
    UiNode* root = Academy_GetLayoutRoot(kTwoGroupsLayout);
    UiNode* windows[2] = {AcademyLib_FindNode(root, Name("wi_1")), AcademyLib_FindNode(root, Name("wi_2"))};
    const std::uint32_t arrows[2][2] = {{Name("ya1u"), Name("ya1s")}, {Name("ya2u"), Name("ya2s")}};
    for (int i = 0; i < 2; ++i) {
        UiNode_SetCallback(windows[i], reinterpret_cast<std::uintptr_t>(&AcademyBreed_GridNodeCallback),
                           reinterpret_cast<std::uintptr_t>(&s.grids[i]));
        for (int k = 0; k < 2; ++k) {
            AcademyLib_BindNodeCopyDeferred(root, arrows[i][k], &s.arrows[i][k]);
            // The arrow nodes stay hidden while the lists and texts are prepared and are shown
            // again further down.
            AcademyDetail::ShowNode(AcademyLib_FindNode(root, arrows[i][k]), false);
        }
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.pair);

    const std::int16_t species = gAcademyBreedIndex.nameRow;
    const std::uint8_t groups = Academy_GetSpeciesGroups(species);
    // The high half fills the first window and the low half the second. Groups 0x2D give codes 2
    // and 13, with names 237 and 248 joined by a slash in the title.
    const std::int32_t codes[2] = {groups >> 4, groups & 0xF};
    AcademyBreed_ListGroupMembers(s.lists[0], codes[0]);
    AcademyBreed_ListGroupMembers(s.lists[1], codes[1]);

    Message_SetArgString(kSpeciesArg, Species_GetName(species));
    UiNode* count = AcademyLib_FindNode(root, Name("slif"));
    AcademyDetail::SetText(count, kTexts, GroupLine(0));
    SetContent(count, false);
    // Passing null for %s is undefined, hence OrEmpty. A title too long for the buffer is cut by
    // snprintf and still ends in a zero.
    const char* first = OrEmpty(Message_Get(kTexts, kFirstGroupName + codes[0]));
    const char* second = OrEmpty(Message_Get(kTexts, kFirstGroupName + codes[1]));
    std::snprintf(s.title, sizeof s.title, "%s/%s", first, second);
    Message_SetArgString(kGroupTitleArg, s.title);
    AcademyDetail::SetText(AcademyLib_FindNode(root, Name("gu_1")), kTexts,
                           static_cast<std::uint16_t>(kFirstGroupName + codes[0]));
    AcademyDetail::SetText(AcademyLib_FindNode(root, Name("gu_2")), kTexts,
                           static_cast<std::uint16_t>(kFirstGroupName + codes[1]));
    SetContent(count, true);
    for (int i = 0; i < 2; ++i) {
        AcademyDetail::ShowNode(windows[i], true);
        for (int k = 0; k < 2; ++k) {
            AcademyDetail::ShowNode(AcademyLib_FindNode(root, arrows[i][k]), true);
        }
    }

    const std::uint32_t tags[2] = {static_cast<std::uint32_t>(GAME_TAG('I', 'L', 'S', '1')),
                                   static_cast<std::uint32_t>(GAME_TAG('I', 'L', 'S', '2'))};
    for (int i = 0; i < 2; ++i) {
        // During the setup focus names the grid being built. It ends at 0, so the first grid takes
        // the input when the page opens.
        s.focus = static_cast<std::int16_t>(i);
        SetUpGroupGrid(s.grids[i], windows[i], 3, 2);
        SpeciesGrid_Init(&s.grids[i], s.lists[i], &gSpeciesGridLoaders[3 + i], tags[i]);
        s.grids[i].mode = SPECIES_GRID_PAGE_DPAD;
        AcademyLib_ScrollInitPaged(&s.scrolls[i], static_cast<std::int16_t>(s.grids[i].count), 65, 3, 2, 10);
    }
    s.focus = 0;
}

uint16_t AcademyBreed_TwoGroupsUpdate(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    // B sets focus to -1, and from then on neither grid is updated.
    if (s.focus != 0 && s.focus != 1) {
        return kTwoGroupsPage;
    }
    const int f = s.focus;
    const bool used = SpeciesGrid_Update(&s.grids[f]) != 0;
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    for (int i = 0; i < 2; ++i) {
        // Both grids' arrows are stepped on each update, but only those of the focused grid get
        // the flag 1.
        AcademyLib_SquashOrEaseDown(&s.arrows[i][0], step, i == f ? 1 : 0);
        AcademyLib_SquashOrEaseUp(&s.arrows[i][1], step, i == f ? 1 : 0);
    }
    AcademyLib_ScrollUpdate(&s.scrolls[f], s.grids[f].row);
    // A press that the grid has used ends the update here, so it can't also switch the focus or
    // leave the page.
    if (used) {
        return kTwoGroupsPage;
    }
    const std::uint16_t pressed = gAcademyPad.pressed;
    if (f == 1 && (pressed & PAD_BUTTON_D_LEFT) != 0) {
        Academy_PlaySound(kMoveCue);
        s.focus = 0;
    } else if (f == 0 && (pressed & PAD_BUTTON_D_RIGHT) != 0) {
        Academy_PlaySound(kMoveCue);
        s.focus = 1;
    } else if ((pressed & PAD_BUTTON_B) != 0) {
        Academy_PlaySound(kBackCue);
        // Takes the highlight away, since the Draw function shows it only for focus 0 or 1.
        s.focus = -1;
        UiNode* root = Academy_GetLayoutRoot(kTwoGroupsLayout);
        for (const std::uint32_t name : {Name("ya1u"), Name("ya1s"), Name("ya2u"), Name("ya2s")}) {
            AcademyDetail::ShowNode(AcademyLib_FindNode(root, name), false);
        }
        return kNamePage;
    }
    return kTwoGroupsPage;
}

void AcademyBreed_TwoGroupsDraw(void) {
    AcademyBreedGroups& s = gAcademyBreedGroups;
    for (int i = 0; i < 2; ++i) {
        if (AcademyLib_ArrowUp(&s.scrolls[i], s.grids[i].row) != 0) {
            AcademyLib_DrawDeferredStrip(&s.arrows[i][0]);
        }
        if (AcademyLib_ArrowDown(&s.scrolls[i], s.grids[i].row) != 0) {
            AcademyLib_DrawDeferredStrip(&s.arrows[i][1]);
        }
    }
    if (s.focus == 0 || s.focus == 1) {
        const SpeciesGrid& g = s.grids[s.focus];
        UiHighlight_DrawDefault(g.x, g.y, kPairHighlightW, kPairHighlightH);
    }
}

} // extern "C"
