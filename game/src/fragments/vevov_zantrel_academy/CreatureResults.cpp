// The academy's species grid (page 9).

#include "game/fragments/vevov_zantrel_academy/CreatureResults.h"

#include "AcademyAccess.h"
#include "game/core/Pads.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/vevov_zantrel_academy/Academy.h"
#include "game/fragments/vevov_zantrel_academy/AcademyPages.h"
#include "game/fragments/vevov_zantrel_academy/CreatureSearch.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstring>

// Shows the species found by the search page as a grid six columns wide and passes the one picked
// to page 10 through gSpeciesDataLink. Init builds the grid from gSpeciesSearch, Update moves it
// and answers the buttons, and Draw paints what both left in gSpeciesResults, so Init has to come
// first. That state outlives the page: OpenSpecies saves the grid, the scroll and the search
// cursors in it, and the next Init puts them back so that the user returns to the same cell.
SpeciesResultsState gSpeciesResults = {};
SpeciesDataLink gSpeciesDataLink = {};

namespace {

using AcademyDetail::Name;

constexpr std::uint16_t kLayout = 137;
// Page numbers as Update returns them; returning the page's own number, 9, means no change of
// page.
constexpr std::uint16_t kStay = 9, kBack = 8, kSpeciesData = 10;
constexpr std::uint16_t kTexts = 59, kTypeTitle = 195, kNameTitle = 196, kFirstGroup = 18, kCountText = 28;
constexpr std::int32_t kNameArg = 61, kCountArg = 2;
constexpr std::int32_t kBackCue = 3, kOpenCue = 194;
constexpr std::int16_t kSpeed = 13, kColumnWidth = 85, kRowHeight = 65, kColumns = 6, kCellX = 5;
constexpr std::int16_t kVisibleRows = 3, kExtraRows = 1, kWindowTop = 65;
constexpr std::int16_t kScrollRowHeight = 60, kScrollLastVisible = 3, kScrollStep = 10;
// The scissor height equals four rows of 65, the three visible ones and the extra one.
constexpr std::int32_t kScissorHeight = 260, kHighlightW = 88, kHighlightH = 68;
// The left button of page 10.
constexpr std::int16_t kDataCursor = 1;

SpeciesResultsState& S() {
    return gSpeciesResults;
}

// The species the search asks for, ended by a negative entry; null when there is no such list.
const std::int16_t* SearchList(UiNode* title) {
    const SpeciesSearchState& search = gSpeciesSearch;
    if (search.searchKind == SPECIES_SEARCH_BY_TYPE) {
        Message_SetArgString(kNameArg, Academy_TypeName(search.typeCursor));
        AcademyDetail::SetTextIndex(title, kTypeTitle);
        return Academy_SkipLists(gAcademyTypeLists, ACADEMY_TYPE_LIST_ENTRIES,
                                 static_cast<std::uint16_t>(search.typeCursor));
    }
    Message_SetArgString(kNameArg, Message_Get(kTexts, kFirstGroup + search.nameCursor));
    AcademyDetail::SetTextIndex(title, kNameTitle);
    return Academy_SkipLists(reinterpret_cast<const std::int16_t*>(gAcademyTables[0]), gAcademyTableWords[0],
                             static_cast<std::uint16_t>(search.nameCursor));
}

// Turns the grid position into a list index, row by row: row 2, column 3 of six columns is entry
// 15. Returns the page to go to, or kStay when the cell lies outside the list.
std::uint16_t OpenSpecies(SpeciesResultsState& s) {
    SpeciesGrid& g = s.grid;
    s.savedScroll = s.scroll;
    s.scrollRestore = 1;
    const std::int32_t index = g.row * g.columns + g.column;
    if (g.list == nullptr || index < 0 || index >= g.count) {
        // An empty cell of the last row.
        return kStay;
    }
    Academy_PlaySound(kOpenCue);
    const std::int16_t species = g.list[index];
    // The record keeps it where its template has room.
    std::memcpy(g.pageData, &species, sizeof species);
    gSpeciesDataLink.species = species;
    gSpeciesDataLink.returnPage = kStay;
    gSpeciesDataLink.cursor = kDataCursor;
    // Copied after pageData is written, so the saved grid carries the chosen species too.
    s.savedGrid = g;
    s.savedNameCursor = gSpeciesSearch.nameCursor;
    s.savedTypeCursor = gSpeciesSearch.typeCursor;
    s.restore = 1;
    return kSpeciesData;
}

} // namespace

namespace AcademyDetail {

// A width of 0 keeps the window's own size, and the height argument is then ignored as well.
// Without a window the position stays 0 from the memset.
void FillSpeciesGrid(SpeciesGrid& g, const UiNode* window, std::int16_t width, std::int16_t height,
                     std::int16_t visibleRows, std::int32_t cellX) {
    std::memset(&g, 0, sizeof g);
    g.kind = SPECIES_GRID_KIND;
    if (window != nullptr) {
        g.x = window->x;
        g.y = window->y;
        g.width = window->width;
        g.height = window->height;
    }
    if (width != 0) {
        g.width = width;
        g.height = height;
    }
    g.speed = kSpeed;
    g.columnWidth = kColumnWidth;
    g.rowHeight = kRowHeight;
    g.columns = kColumns;
    g.cellX = cellX;
    g.visibleRows = visibleRows;
    g.extraRows = kExtraRows;
    g.windowTop = kWindowTop;
}

void ResetSpeciesResults() {
    gSpeciesResults = SpeciesResultsState{};
    gSpeciesDataLink = SpeciesDataLink{};
}

} // namespace AcademyDetail

extern "C" {

// The search page calls this when a new search starts, so that a scroll saved for an earlier list
// is not put back over the new one.
void SpeciesResults_ClearScroll(void) {
    std::memset(&S().scroll, 0, sizeof S().scroll);
    S().scrollRestore = 0;
}

void SpeciesResults_Init(void) {
    SpeciesResultsState& s = S();
    Academy_OpenLayout(kLayout);
    UiNode* root = Academy_GetLayoutRoot(kLayout);
    UiNode* window = AcademyLib_FindNode(root, Name("wi_1"));
    UiNode* title = AcademyLib_FindNode(root, Name("titl"));
    AcademyDetail::SetText(title, kTexts, 0);
    UiNode* count = AcademyLib_FindNode(root, Name("slif"));
    AcademyDetail::SetText(count, kTexts, kCountText);
    // The count text stays hidden until its number is known; it is shown again at the end, after
    // message argument 2 is set.
    if (count != nullptr) {
        AcademyLibDetail::HideContent(count);
    }
    AcademyLib_BindNodePair(root, Name("r_l_"), Name("r_r_"), &s.title);
    AcademyLib_BindNodeCopy(root, Name("abtn"), &s.button);
    AcademyLib_ResetNodeTransform(&s.button, AcademyLib_FindNode(root, Name("abtn")));
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1u"), &s.arrowUp);
    AcademyLib_BindNodeCopyDeferred(root, Name("ya1s"), &s.arrowDown);

    AcademyDetail::FillSpeciesGrid(s.grid, window, 0, 0, kVisibleRows, kCellX);
    // The cursors must be back before SearchList reads them, or the restored grid would be paired
    // with another list. The flag stays set here; leaving with B clears it, so the next search
    // begins with a fresh grid.
    if (s.restore == 1) {
        s.grid = s.savedGrid;
        gSpeciesSearch.nameCursor = s.savedNameCursor;
        gSpeciesSearch.typeCursor = s.savedTypeCursor;
    }
    const std::int16_t* list = SearchList(title);
    SpeciesGrid_InitDefault(&s.grid, list);

    // The second argument is the index of the last row: 13 species give 12 / 6 = 2, and an empty
    // list gives -1 / 6, which truncates to 0.
    AcademyLib_ScrollInit(&s.scroll, static_cast<std::int16_t>((s.grid.count - 1) / kColumns), kScrollRowHeight,
                          kScrollLastVisible, kScrollStep);
    // Has to follow ScrollInit, which would otherwise overwrite the saved position. The flag
    // serves one visit.
    if (s.scrollRestore != 0) {
        s.scroll = s.savedScroll;
        s.scrollRestore = 0;
    }
    Message_SetArgNumber(kCountArg, s.grid.count);
    if (count != nullptr) {
        AcademyLibDetail::ShowContent(count);
    }
}

// Buttons are read only while the grid is at rest, so a species cannot be opened halfway through a
// move. B is tested before A and wins when both are pressed.
uint16_t SpeciesResults_Update(void) {
    SpeciesResultsState& s = S();
    if (SpeciesGrid_Update(&s.grid) == 0 && s.grid.moving == 0) {
        const std::uint16_t pressed = gAcademyPad.pressed;
        if ((pressed & PAD_BUTTON_B) != 0) {
            Academy_PlaySound(kBackCue);
            s.restore = 0;
            return kBack;
        }
        if ((pressed & PAD_BUTTON_A) != 0) {
            // An empty cell returns kStay, and the frame then goes on with the scroll and arrow
            // updates below.
            if (const std::uint16_t page = OpenSpecies(s); page != kStay) {
                return page;
            }
        }
    }
    AcademyLib_ScrollUpdate(&s.scroll, s.grid.row);
    const auto step = static_cast<std::uint16_t>(gAcademy.frameCount);
    AcademyLib_SquashNodeDown(&s.arrowUp, step);
    AcademyLib_SquashNodeUp(&s.arrowDown, step);
    AcademyLib_PulseNodeScale(&s.button, step);
    return kStay;
}

void SpeciesResults_Draw(void) {
    SpeciesResultsState& s = S();
    SpeciesGrid& g = s.grid;
    AcademyLib_SetScissorRect(g.x, g.y, g.width, kScissorHeight);
    SpeciesGrid_Draw(&g);
    // The frame is 3 larger than a cell both ways and is shifted by 1 and -2 to surround it.
    // Column 2 in window row 1 puts it at x + 171, y + 63.
    UiHighlight_DrawDefault(g.x + g.column * kColumnWidth + 1, g.y + g.windowRow * kRowHeight - 2, kHighlightW,
                            kHighlightH);
    // Lifted before the arrows are drawn, so the grid's clip rectangle does not cut them.
    AcademyLib_ResetScissor();
    if (AcademyLib_ScrollHasMoreUp(&s.scroll, s.scroll.rows) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowUp);
    }
    if (AcademyLib_ScrollHasMoreDown(&s.scroll, 0) != 0) {
        AcademyLib_DrawDeferredStrip(&s.arrowDown);
    }
}

} // extern "C"
