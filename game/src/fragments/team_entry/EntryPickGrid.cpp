// The creatures a player picks from: the cartridge's party and boxes and the cup's rental creatures,
// a page at a time in three rows of four cells out of a ring of six rows, with page changes on L and
// R, row scrolls, a sort order on C-right, and A handing the creature to the summary panel and then
// to the party.
//
//   1. pages / 2. rows / 3. set-up and the party's calls / 4. input and motion / 5. rectangle /
//   6. drawing

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/BattleRules.h"
#include "game/core/MonTemplates.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/Monsters.h"
#include "game/save/RecordStreams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
// Shared by every grid and not reset by Init, so a chosen order outlives the grid that set it.
// OrderedPlace treats 0 and any value above 3 as stored order.
uint8_t gEntryPickSortMode;
// Furthest distance in pixels that the L and R icons slide outwards after a page change; StepIcon
// turns them back once they reach it.
float gEntryPickIconPush;
float gEntryPickIconSpeed;
}

namespace {

// The timer runs from 0 (away) to this value (fully open), so timer / kOpen is the open fraction
// used for the rectangle, the alpha and the drop of the bar.
constexpr float kOpen = 16.0f;
constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kRentalSource = 5;
constexpr std::uint8_t kRentalFlag = 0x04;
// A stored record with this flag bit set is never listed by ReadPage.
constexpr std::uint8_t kLeftOut = 0x01;
// Without this rule bit, or without any rules, FillCell strips the held item from the cell's copy.
constexpr std::uint32_t kHeldItems = 1u << 26;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueAccept = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kCuePage = 10;
constexpr std::int32_t kCueSort = 18;
constexpr std::int32_t kCuePicked = 144;
constexpr std::int32_t kOpenLayout = 3;
constexpr std::int32_t kRows = 3;
constexpr std::int32_t kRowPitch = 47;
constexpr std::int32_t kColumnPitch = 128;
// Three column pitches plus one cell of 117 pixels: 3 * 128 + 117 = 501. A page slide moves by
// exactly this much, so it has to follow any change to the column pitch or cell width.
constexpr std::int32_t kPageWidth = 501;
constexpr std::int32_t kWidth = 548;
constexpr std::int32_t kHeight = 159;
// Lengths of the slides in motion steps. They are also used with a sign as the move target, where
// positive means R or down and negative means L or up.
constexpr std::int32_t kPageFrames = 18;
constexpr std::int32_t kRowFrames = 8;
constexpr std::int32_t kCRowFrames = 2;

// Packs four characters with the first in the highest byte, so "BOXS" becomes 0x424F5853. The
// array reference of length 5 makes the compiler reject tags that are not exactly four characters.
constexpr std::uint64_t Tag(const char (&t)[5]) {
    return (static_cast<std::uint64_t>(static_cast<std::uint8_t>(t[0])) << 24) |
           (static_cast<std::uint64_t>(static_cast<std::uint8_t>(t[1])) << 16) |
           (static_cast<std::uint64_t>(static_cast<std::uint8_t>(t[2])) << 8) | static_cast<std::uint8_t>(t[3]);
}
constexpr std::uint64_t kBarKey = Tag("BOXS");
constexpr std::uint64_t kLeftKey = Tag("L_BT");
constexpr std::uint64_t kRightKey = Tag("R_BT");
constexpr std::uint64_t kMarkerKey = Tag("INDI");
constexpr std::uint64_t kTitleKey = Tag("TEXT");

// Gives null when the grid has no owner or the owner has no block, so each user has to cope with
// missing rules.
const BattleRules* Rules(const EntryPickGrid* g) {
    return g->owner != nullptr && g->owner->block != nullptr ? g->owner->block->rules : nullptr;
}

// Dereferences the owner without a check. Update and Draw return early when it is null, which
// covers everything they call.
EntryParty* Party(EntryPickGrid* g) {
    return &g->owner->party;
}

std::int32_t Capacity(std::int32_t page) {
    return page == ENTRY_PICK_RENTAL_PAGE ? ENTRY_PICK_RENTAL_ENTRIES : ENTRY_PICK_PAGE_ENTRIES;
}

// ---- 1. Pages ---------------------------------------------------------------------------------------------

void LayOutPages(EntryPickGrid* g) {
    // Cuts one byte buffer into five arrays of n entries for each page, one page after the other,
    // so listBytes must hold five times the sum of all page capacities. Must run before ReadPage,
    // which writes through these pointers.
    std::uint8_t* at = g->listBytes;
    for (std::int32_t p = 0; p < ENTRY_PICK_PAGES; ++p) {
        const std::int32_t n = Capacity(p);
        PickList& l = g->pages[p].list;
        l.count = 0;
        l.species = at;
        // Despite its name this array is in use: it holds the stored place of each listed entry,
        // written by Add and read by FillCell.
        l.unused = at + n;
        l.bySpecies = at + 2 * n;
        l.byDexNumber = at + 3 * n;
        l.byListPosition = at + 4 * n;
        at += 5 * n;
        g->pages[p].count = 0;
        g->pages[p].topRow = 0;
    }
}

const RoundTable* Rental(const EntryPickGrid* g) {
    return static_cast<const RoundTable*>(g->rentalTable);
}

bool IsCartridge(const EntryPickGrid* g) {
    return g->source <= TEAM_SOURCE_PORT_LAST;
}

// The page's entry at stored place `place`: its monster and where it came from.
bool ReadEntry(const EntryPickGrid* g, std::int32_t page, std::int32_t place, MonRecord* mon) {
    // Cleared first, so a missing table or a stream that does not open leaves a monster of species
    // 0, which the grid treats as empty.
    std::memset(mon, 0, sizeof *mon);
    if (page == ENTRY_PICK_RENTAL_PAGE) {
        const RoundTable* t = Rental(g);
        if (t == nullptr) {
            return false;
        }
        // A rental place is row * TEAM_ENTRY_MEMBERS + member, as ReadPage builds it; the division
        // and remainder take it apart again. Both functions must change together.
        const RoundTrainer& row = t->rows[place / TEAM_ENTRY_MEMBERS];
        Mon_FromCompact(mon, row.members[place % TEAM_ENTRY_MEMBERS]);
        mon->flags = static_cast<std::uint8_t>(mon->flags | kRentalFlag);
        return true;
    }
    // Page 0 is the party, group 0 of its kind. Page p above 0 is box group p - 1, so page 3 opens
    // box group 2.
    RecordStream* s = RecordStream_Open(page == 0 ? kPartyKind : kBoxKind, g->source, page == 0 ? 0 : page - 1,
                                        RECORD_STREAM_READ);
    if (s == nullptr) {
        return false;
    }
    // The result is kept until the stream is closed, so a failed seek or read does not leave it
    // open.
    const bool ok = RecordStream_Seek(s, place) != 0 && RecordStream_Read(mon, 1, s) == 1;
    RecordStream_Close(s);
    return ok;
}

void Add(EntryPickPage& p, std::int32_t capacity, std::uint8_t species, std::int32_t place) {
    // Entries beyond the page's capacity are dropped silently; writing them would run into the
    // next array of the shared buffer.
    if (p.count >= capacity) {
        return;
    }
    p.list.species[p.count] = species;
    // Stored as one byte, so places must stay within 0 to 255.
    p.list.unused[p.count] = static_cast<std::uint8_t>(place);
    ++p.count;
}

// The page's entries in the sort order: mode 0 stored, 1 by species, 2 by regional number, 3 by list
// position; the rental page's mode 1 uses its list's last order.
std::int32_t OrderedPlace(const EntryPickGrid* g, std::int32_t page, std::int32_t position) {
    // The result is an index into the page's list, not a stored place; FillCell still has to look
    // that up. The position must be below the page's count, because the orders are only filled
    // that far.
    const PickList& l = g->pages[page].list;
    const std::uint8_t* order = nullptr;
    switch (gEntryPickSortMode) {
    case 1:
        order = page == ENTRY_PICK_RENTAL_PAGE ? l.byListPosition : l.bySpecies;
        break;
    case 2:
        order = l.byDexNumber;
        break;
    case 3:
        order = l.byListPosition;
        break;
    default:
        break;
    }
    return order != nullptr ? order[position] : position;
}

std::int32_t PageRows(const EntryPickGrid* g, std::int32_t page) {
    // Rounds up, so a partly filled last row counts: 9 entries give (9 + 3) / 4 = 3 rows, and an
    // empty page gives 0.
    return (g->pages[page].count + ENTRY_PICK_COLUMNS - 1) / ENTRY_PICK_COLUMNS;
}

bool HasPageRow(const EntryPickGrid* g, std::int32_t pageRow) {
    return pageRow >= 0 && pageRow < PageRows(g, g->page);
}

// The next page with entries from the current one in direction d; the current one when none.
std::int32_t NextPage(const EntryPickGrid* g, std::int32_t d) {
    for (std::int32_t k = 1; k < ENTRY_PICK_PAGES; ++k) {
        // Adding the page count before the remainder keeps the value from going negative when d is
        // -1. From page 0 going left, k = 1 gives ENTRY_PICK_PAGES - 1, the last page.
        const std::int32_t p = (g->page + d * k + ENTRY_PICK_PAGES) % ENTRY_PICK_PAGES;
        if ((g->pageMask & (1u << p)) != 0) {
            return p;
        }
    }
    return g->page;
}

// ---- 2. Rows --------------------------------------------------------------------------------------------

EntryPickRow* Visible(const EntryPickGrid* g, std::int32_t n) {
    // Walks the ring from the first visible row. 0 to 2 are the rows on screen, 3 to 5 the hidden
    // half that holds the old page during a page slide.
    EntryPickRow* r = g->firstRow;
    for (std::int32_t k = 0; k < n; ++k) {
        r = r->next;
    }
    return r;
}

UiPartySlot* CursorCell(const EntryPickGrid* g) {
    // The cursor row counts from the top of the screen, not of the page; its row on the page is
    // topRow + row.
    return &Visible(g, g->row)->cells[g->column];
}

void FillCell(EntryPickGrid* g, UiPartySlot* cell, std::int32_t position) {
    // Emptied before the read so that a failure leaves species 0 and identity 0, the same state
    // FillRow gives a cell past the end of the list.
    std::memset(&cell->monster, 0, sizeof cell->monster);
    cell->identity = 0;
    // Two lookups: screen position to list index through the sort order, then list index to stored
    // place. They differ because skipped records leave gaps in the places.
    const std::int32_t place = OrderedPlace(g, g->page, position);
    const std::int32_t at = g->pages[g->page].list.unused[place];
    if (!ReadEntry(g, g->page, at, &cell->monster)) {
        std::memset(&cell->monster, 0, sizeof cell->monster);
        return;
    }
    MonRecord& m = cell->monster;
    // Rentals are used as the table gives them. Cartridge creatures are healed, and those from the
    // party also get level and stats recalculated; this changes only the cell's copy, as the
    // stream is opened for reading.
    if (g->page != ENTRY_PICK_RENTAL_PAGE) {
        if (g->page == 0) {
            Mon_RecalcLevelAndStats(&m);
        }
        Mon_HealFully(&m);
    }
    const BattleRules* rules = Rules(g);
    if (rules == nullptr || (rules->flags & kHeldItems) == 0) {
        m.heldItem = 0;
    }
    // Where the entry came from: two cells hold the same creature when these agree.
    const std::uint8_t from[4] = {static_cast<std::uint8_t>(g->page == ENTRY_PICK_RENTAL_PAGE ? kRentalSource : g->source + 1),
                                  g->page, static_cast<std::uint8_t>(at), m.species};
    // The four bytes are only good for comparing, since their value as a number depends on byte
    // order. The first is the source plus one, or 5 for rentals, so a filled cell does not share
    // the 0 of an empty one.
    std::memcpy(&cell->identity, from, sizeof from);
    // Comes last because it is given the finished monster. An empty cell keeps its old portrait,
    // which is harmless as DrawCell stops at species 0.
    Species_LoadModelData(cell->portrait, m.species, &m);
}

void TurnForward(EntryPickGrid* g) {
    // The caller has already raised topRow. With ring rows 0, 1, 2 visible, 1, 2, 3 become visible
    // and only row 3 is read. Row 0 keeps its contents as firstRow->back, and Draw shows it
    // sliding out.
    g->firstRow = g->firstRow->next;
    EntryPickGrid_FillRow(g, Visible(g, kRows - 1), g->topRow + kRows - 1);
}

void TurnBack(EntryPickGrid* g) {
    // The caller has already lowered topRow. The row that leaves at the bottom becomes Visible(3)
    // with its contents intact, and Draw needs it as the fourth row of the slide.
    g->firstRow = g->firstRow->back;
    EntryPickGrid_FillRow(g, g->firstRow, g->topRow);
}

} // namespace

extern "C" {

// ---- 3. Set-up and the party's calls ---------------------------------------------------------------------------

int32_t EntryPickGrid_ReadPage(EntryPickGrid* grid, int32_t page) {
    // Rebuilds one page's list and returns its count, 0 for a page out of range. It leaves
    // pageMask alone: Init sets the bits from the returned counts, so another caller has to keep
    // the mask in step itself.
    if (page < 0 || page >= ENTRY_PICK_PAGES) {
        return 0;
    }
    EntryPickPage& p = grid->pages[page];
    p.count = 0;
    p.topRow = 0;
    const std::int32_t capacity = Capacity(page);
    const BattleRules* rules = Rules(grid);
    if (page == ENTRY_PICK_RENTAL_PAGE) {
        const RoundTable* t = Rental(grid);
        // The rental page is only filled when the source is not a cartridge, and the cartridge
        // pages only when it is, so one grid never lists both.
        if (IsCartridge(grid) || t == nullptr) {
            p.list.count = 0;
            return 0;
        }
        for (std::int32_t r = 0; r < t->rowCount; ++r) {
            // The member count from the table is capped, as a larger one would index past the row
            // and give places that belong to the next row.
            const std::int32_t n = std::min<std::int32_t>(t->rows[r].memberCount, TEAM_ENTRY_MEMBERS);
            for (std::int32_t k = 0; k < n; ++k) {
                Add(p, capacity, t->rows[r].members[k][1], r * TEAM_ENTRY_MEMBERS + k);
            }
        }
    } else if (IsCartridge(grid) && (page == 0 || page - 1 < Cartlink_GetKindGroupCount(grid->source, kBoxKind))) {
        RecordStream* s = RecordStream_Open(page == 0 ? kPartyKind : kBoxKind, grid->source, page == 0 ? 0 : page - 1,
                                            RECORD_STREAM_READ);
        if (s != nullptr) {
            MonRecord m{};
            // The place counts every record read, including those skipped, because ReadEntry seeks
            // by it later. If record 1 of 0 to 2 is empty, the list holds places 0 and 2.
            for (std::int32_t place = 0; RecordStream_Read(&m, 1, s) == 1; ++place) {
                // The species test comes before the rules check, which is given species - 1 and
                // would otherwise get -1 for an empty record.
                if ((m.flags & kLeftOut) == 0 && m.species != 0 &&
                    BattleRules_AllowsSpecies(rules, m.species - 1, m.level) != 0) {
                    Add(p, capacity, m.species, place);
                }
            }
            RecordStream_Close(s);
        }
    }
    p.list.count = p.count;
    // Each order starts as 0, 1, 2 and so on, so the builder is handed arrays in which every entry
    // appears exactly once.
    for (std::int32_t k = 0; k < p.count; ++k) {
        p.list.bySpecies[k] = p.list.byDexNumber[k] = p.list.byListPosition[k] = static_cast<std::uint8_t>(k);
    }
    PickList_BuildOrders(&p.list);
    return p.count;
}

// Returns how many cells lie within the list, counting those whose read failed. Cells past the end
// are emptied, since ring rows are reused and would otherwise show earlier creatures.
int32_t EntryPickGrid_FillRow(EntryPickGrid* grid, EntryPickRow* row, int32_t pageRow) {
    std::int32_t filled = 0;
    for (std::int32_t c = 0; c < ENTRY_PICK_COLUMNS; ++c) {
        UiPartySlot* cell = &row->cells[c];
        // For example page row 2, column 1 is position 2 * 4 + 1 = 9.
        const std::int32_t position = pageRow * ENTRY_PICK_COLUMNS + c;
        if (pageRow >= 0 && position < grid->pages[grid->page].count) {
            FillCell(grid, cell, position);
            ++filled;
        } else {
            std::memset(&cell->monster, 0, sizeof cell->monster);
            cell->identity = 0;
        }
    }
    return filled;
}

// Touches only the three visible rows. ChangePage relies on this to keep the old page in the other
// half of the ring.
void EntryPickGrid_FillRows(EntryPickGrid* grid) {
    for (std::int32_t k = 0; k < kRows; ++k) {
        EntryPickGrid_FillRow(grid, Visible(grid, k), grid->topRow + k);
    }
}

void EntryPickGrid_Init(EntryPickGrid* grid, TeamEntryState* owner, int32_t controller, int32_t source,
                        const void* rentalTable) {
    // Owner, source and rental table must be set before the pages are read below, because ReadPage
    // takes the rules, the streams and the rentals from them.
    grid->owner = owner;
    grid->controller = static_cast<std::uint8_t>(controller);
    grid->source = static_cast<std::uint8_t>(source);
    grid->rentalTable = rentalTable;
    grid->topRow = 0;
    grid->pendingState = 0;
    grid->state = ENTRY_GRID_SET_UP;
    grid->column = 0;
    grid->row = 0;
    grid->pageMask = 0;
    // Closes the six rows into a ring in both directions: row 5 leads on to row 0, and row 0 back
    // to (0 + 5) % 6 = 5. Walking it therefore never meets a null link.
    for (std::int32_t k = 0; k < ENTRY_PICK_ROWS; ++k) {
        grid->rows[k].next = &grid->rows[(k + 1) % ENTRY_PICK_ROWS];
        grid->rows[k].back = &grid->rows[(k + ENTRY_PICK_ROWS - 1) % ENTRY_PICK_ROWS];
    }
    grid->firstRow = &grid->rows[0];
    grid->wideBar = 1;
    grid->rentalPage = ENTRY_PICK_RENTAL_PAGE;
    grid->page = 0;
    LayOutPages(grid);
    // Runs downwards so that the last page assigned is the lowest one with entries. When every
    // page is empty the mask stays 0 and the page stays 0.
    for (std::int32_t p = ENTRY_PICK_PAGES - 1; p >= 0; --p) {
        if (EntryPickGrid_ReadPage(grid, p) > 0) {
            grid->pageMask |= 1u << p;
            grid->page = static_cast<std::uint8_t>(p);
        }
    }
    // Puts the sliding marker straight onto the first page; otherwise it would glide there from an
    // old value.
    grid->barPage = grid->page;
}

void EntryPickGrid_Start(EntryPickGrid* grid, int32_t exitRight, int32_t exitDown, const UiRect* strip) {
    // Set before the rectangle is measured below, since GetRect picks the far rectangle by state.
    // Opening ends in the waiting state, so the grid takes no input until SkipToPickable is
    // called.
    grid->state = ENTRY_GRID_OPENING;
    grid->timer = 0.0f;
    grid->moveOffset = grid->moveTarget = 0;
    grid->leftOffset = grid->rightOffset = 0.0f;
    grid->leftPushed = grid->rightPushed = 0;
    // A null strip keeps the rectangle already stored, which GetRect then goes on using.
    if (strip != nullptr) {
        grid->strip = *strip;
    }
    grid->exitRight = exitRight;
    grid->exitDown = exitDown;
    EntryPickGrid_FillRows(grid);
    UiRect from{}, to{};
    // Measures both ends of the opening by changing the timer for a moment, then sets it back to 0
    // so that the motion starts from the far end.
    EntryPickGrid_GetRect(grid, &from);
    grid->timer = kOpen;
    EntryPickGrid_GetRect(grid, &to);
    grid->timer = 0.0f;
    UiLib_UpdateWindowMotionFlags(&from, &to);
    grid->changed = 1;
}

} // extern "C"

namespace {
// Reports the motion from open to away and restores the timer. The state must already be closing
// and exitDown final, as GetRect uses both to choose where the window goes.
void NoteClosing(EntryPickGrid* g) {
    const float t = g->timer;
    UiRect from{}, to{};
    g->timer = kOpen;
    EntryPickGrid_GetRect(g, &from);
    g->timer = 0.0f;
    EntryPickGrid_GetRect(g, &to);
    g->timer = t;
    UiLib_UpdateWindowMotionFlags(&from, &to);
}
} // namespace

extern "C" {

int32_t EntryPickGrid_Finish(EntryPickGrid* grid, int32_t exitDown) {
    // Works only while the grid is waiting; in any other state it changes nothing and returns 0.
    if (grid->state != ENTRY_GRID_WAITING) {
        return 0;
    }
    grid->exitDown = exitDown;
    // Closing starts at the next Update, which moves the pending state into place. Finish and
    // SkipToPickable share this field, so the later call before that Update wins.
    grid->pendingState = ENTRY_GRID_CLOSING;
    const std::uint8_t s = grid->state;
    // The state is switched only while NoteClosing measures, because GetRect would otherwise give
    // the rectangle for a waiting grid. It is put back right after.
    grid->state = ENTRY_GRID_CLOSING;
    NoteClosing(grid);
    grid->state = s;
    return 1;
}

int32_t EntryPickGrid_SkipToPickable(EntryPickGrid* grid) {
    if (grid->state != ENTRY_GRID_WAITING) {
        return 0;
    }
    // Up to three rows of four from the cursor on, in the ring of visible rows.
    for (std::int32_t k = 0; k < kRows * ENTRY_PICK_COLUMNS; ++k) {
        // Tests each of the 12 visible cells at most once, without scrolling. From row 2, column 3
        // the next is row 0, column 0. If none can be taken, 12 steps bring the cursor back to
        // where it began.
        if (EntryParty_CanTake(Party(grid), CursorCell(grid)) != 0) {
            break;
        }
        if (++grid->column == ENTRY_PICK_COLUMNS) {
            grid->column = 0;
            grid->row = static_cast<std::int16_t>((grid->row + 1) % kRows);
        }
    }
    grid->pendingState = ENTRY_GRID_INPUT;
    grid->changed = 1;
    return 1;
}

// ---- 4. Input and motion -----------------------------------------------------------------------------------------

} // extern "C"

namespace {

// StepMotion walks the offset towards the target. The sign of the target tells Draw and the key
// repeat which way the move goes, so it must not be 0.
void Move(EntryPickGrid* g, std::int32_t state, std::int32_t from, std::int32_t to) {
    g->state = static_cast<std::uint8_t>(state);
    g->moveOffset = static_cast<std::int16_t>(from);
    g->moveTarget = static_cast<std::int16_t>(to);
}

// Pages d (1 R, -1 L); false when no other page has entries.
bool ChangePage(EntryPickGrid* g, std::int32_t d) {
    const std::int32_t to = NextPage(g, d);
    if (to == g->page) {
        return false;
    }
    // Each page keeps its own scroll position, stored on leaving and fetched again on return. The
    // cursor keeps its column and screen row.
    g->pages[g->page].topRow = g->topRow;
    g->page = static_cast<std::uint8_t>(to);
    g->topRow = g->pages[to].topRow;
    // The old page stays in the other half of the ring for the slide.
    g->firstRow = Visible(g, kRows);
    // Must follow the new page, topRow and firstRow, all of which it reads. If ring rows 0 to 2
    // showed the old page, rows 3 to 5 are filled here and 0 to 2 are then reached as Visible(3)
    // to Visible(5).
    EntryPickGrid_FillRows(g);
    Game::UiLib::PlayCue(kCuePage);
    Move(g, ENTRY_GRID_PAGE_CHANGE, 0, d * kPageFrames);
    if (d > 0) {
        g->rightPushed = 1;
    } else {
        g->leftPushed = 1;
    }
    return true;
}

bool ScrollUp(EntryPickGrid* g, std::int32_t frames) {
    if (g->topRow == 0 || !HasPageRow(g, g->topRow - 1)) {
        return false;
    }
    // Lowered before TurnBack, which reads the new top row from it. The cursor stays at its screen
    // row and so ends up on another creature.
    --g->topRow;
    TurnBack(g);
    Move(g, ENTRY_GRID_ROW_SCROLL, 0, -frames);
    Game::UiLib::PlayCue(kCueMove);
    return true;
}

bool ScrollDown(EntryPickGrid* g, std::int32_t frames) {
    // Needs a row below the three visible ones. With 13 entries there are 4 rows, so topRow 0 can
    // scroll (row 3 exists) and topRow 1 cannot.
    if (!HasPageRow(g, g->topRow + kRows)) {
        return false;
    }
    ++g->topRow;
    TurnForward(g);
    Move(g, ENTRY_GRID_ROW_SCROLL, 0, frames);
    Game::UiLib::PlayCue(kCueMove);
    return true;
}

const PadState* Pad(const EntryPickGrid* g) {
    // A controller number above 3 has no pad, which the callers treat as no buttons held.
    return g->controller <= 3 ? PadStatePtrs[g->controller] : nullptr;
}

void Input(EntryPickGrid* g) {
    const PadState* pad = Pad(g);
    // Repeats count like fresh presses. The chain below then acts on one button per frame, with A
    // first, then B, Start, R, L, the D-pad and the C buttons.
    const std::uint16_t b = pad != nullptr ? static_cast<std::uint16_t>(pad->pressed | pad->repeated) : 0;
    g->timer = kOpen;
    // Marks the window for redrawing on every input frame, which also keeps the slider knob easing
    // towards its place.
    g->changed = 1;
    EntryParty* party = Party(g);
    const bool registerForm = EntryParty_IsRegisterForm(party) != 0;
    if ((b & PAD_BUTTON_A) != 0) {
        UiPartySlot* cell = CursorCell(g);
        if (EntryParty_CanTake(party, cell) != 0) {
            TeamEntryState* o = g->owner;
            // The taken items are gathered before the summary is shown, because it is handed that
            // array.
            EntryParty_BuildTakenItems(party, o->takenItems, party->panel.cursor);
            UiRect r{};
            EntryPickGrid_GetRect(g, &r);
            // The cursor cell's rectangle on screen, with the same offsets as Draw: column 2, row
            // 1 lies at x + 31 + 256 = x + 287 and y + 11 + 47 = y + 58.
            const UiRect at{static_cast<std::int16_t>(r.x + 31 + kColumnPitch * g->column),
                            static_cast<std::int16_t>(r.y + 11 + kRowPitch * g->row), 117, 40};
            Summary_Show(&o->summary, g->controller, cell, 0, o->takenItems, &at, &at, registerForm ? 152 : 146);
            Game::UiLib::PlayCue(kCuePicked);
            g->state = ENTRY_GRID_SUMMARY;
        } else {
            Game::UiLib::PlayCue(kCueRefused);
        }
    } else if ((b & PAD_BUTTON_B) != 0) {
        // The party decides what B does: 1 means it takes over and the grid waits, -1 closes the
        // grid from here, and any other result leaves the grid as it is without a cue.
        const std::int32_t r = EntryParty_Back(party);
        if (r == 1) {
            g->state = ENTRY_GRID_WAITING;
            Game::UiLib::PlayCue(kCueBack);
        } else if (r == -1) {
            // Cleared before NoteClosing so that the window closes to the stored strip and not to
            // one of the layout rectangles.
            g->exitDown = 0;
            g->timer = kOpen;
            g->state = ENTRY_GRID_CLOSING;
            NoteClosing(g);
            Game::UiLib::PlayCue(kCueBack);
        }
    } else if ((b & PAD_BUTTON_START) != 0) {
        if (EntryParty_OpenMenu(party) != 0) {
            g->state = ENTRY_GRID_WAITING;
            Game::UiLib::PlayCue(kCueAccept);
        }
    } else if ((b & PAD_BUTTON_R) != 0) {
        ChangePage(g, 1);
    } else if ((b & PAD_BUTTON_L) != 0) {
        ChangePage(g, -1);
    } else if ((b & (PAD_BUTTON_D_LEFT | PAD_BUTTON_D_RIGHT)) != 0) {
        if ((b & PAD_BUTTON_D_LEFT) != 0 && g->column > 0) {
            --g->column;
            // The column has already changed; the move only lets Draw slide the highlight over
            // from the old cell. From -1 to -7 takes six steps of one.
            Move(g, ENTRY_GRID_SIDEWAYS, -1, -7);
            Game::UiLib::PlayCue(kCueMove);
        } else if ((b & PAD_BUTTON_D_RIGHT) != 0 && g->column <= 2) {
            ++g->column;
            Move(g, ENTRY_GRID_SIDEWAYS, 1, 7);
            Game::UiLib::PlayCue(kCueMove);
        }
    } else if ((b & PAD_BUTTON_D_UP) != 0) {
        if (g->row > 0) {
            --g->row;
            Move(g, ENTRY_GRID_UP_DOWN, -1, -2);
            Game::UiLib::PlayCue(kCueMove);
        } else {
            // On the top screen row the page scrolls and the cursor stays where it is. Down does
            // the same on the bottom row.
            ScrollUp(g, kRowFrames);
        }
    } else if ((b & PAD_BUTTON_D_DOWN) != 0) {
        if (g->row < kRows - 1) {
            ++g->row;
            Move(g, ENTRY_GRID_UP_DOWN, 1, 2);
            Game::UiLib::PlayCue(kCueMove);
        } else {
            ScrollDown(g, kRowFrames);
        }
    } else if ((b & PAD_BUTTON_C_UP) != 0) {
        // The C buttons scroll from any cursor row and take 2 motion steps instead of 8.
        ScrollUp(g, kCRowFrames);
    } else if ((b & PAD_BUTTON_C_DOWN) != 0) {
        ScrollDown(g, kCRowFrames);
    } else if ((b & PAD_BUTTON_C_RIGHT) != 0) {
        // Cycles 1, 2, 3, 1. From stored order 0 it goes to 1, and the button never returns to 0.
        gEntryPickSortMode = static_cast<std::uint8_t>(gEntryPickSortMode >= 1 && gEntryPickSortMode < 3 ? gEntryPickSortMode + 1 : 1);
        // The cursor and the current page go back to the top. Other pages keep their saved scroll
        // position and take on the new order when ChangePage fills their rows.
        g->column = g->row = 0;
        g->topRow = 0;
        EntryPickGrid_FillRows(g);
        Game::UiLib::PlayCue(kCueSort);
    }
}

void StepMotion(EntryPickGrid* g) {
    const float s = UiLib_GetFrameStep();
    // The frame step is cut to a whole number, so at least 1 is used; a step of 0 would never
    // reach the target. The clamping below stops larger steps from passing it.
    const std::int32_t step = std::max(1, static_cast<std::int32_t>(s));
    if (g->moveTarget < g->moveOffset) {
        g->moveOffset = static_cast<std::int16_t>(std::max<std::int32_t>(g->moveTarget, g->moveOffset - step));
    } else {
        g->moveOffset = static_cast<std::int16_t>(std::min<std::int32_t>(g->moveTarget, g->moveOffset + step));
    }
    g->changed = 1;
    if (g->moveOffset != g->moveTarget) {
        return;
    }
    // Both are copied first because a follow-up ChangePage or scroll overwrites them through Move.
    const std::uint8_t was = g->state;
    const std::int16_t target = g->moveTarget;
    // Input is the fallback. A follow-up move below replaces it at once, so a held button keeps
    // the grid moving without an input frame in between.
    g->state = ENTRY_GRID_INPUT;
    const PadState* pad = Pad(g);
    const std::uint16_t held = pad != nullptr ? pad->held : 0;
    const std::uint16_t repeated = pad != nullptr ? pad->repeated : 0;
    if (was == ENTRY_GRID_PAGE_CHANGE) {
        // Page changes go on while the button is held, whereas row scrolls below need the pad's
        // repeat signal.
        if (target > 0 && (held & PAD_BUTTON_R) != 0) {
            ChangePage(g, 1);
        } else if (target < 0 && (held & PAD_BUTTON_L) != 0) {
            ChangePage(g, -1);
        }
    } else if (was == ENTRY_GRID_ROW_SCROLL) {
        if (target < 0) {
            if ((repeated & PAD_BUTTON_C_UP) != 0) {
                ScrollUp(g, kCRowFrames);
            } else if ((repeated & PAD_BUTTON_D_UP) != 0) {
                ScrollUp(g, kRowFrames);
            }
        } else if ((repeated & PAD_BUTTON_C_DOWN) != 0) {
            ScrollDown(g, kCRowFrames);
        } else if ((repeated & PAD_BUTTON_D_DOWN) != 0) {
            ScrollDown(g, kRowFrames);
        }
    }
}

void StepIcon(float* offset, std::int32_t* pushed, float s) {
    // Slides out until the push distance is reached, clears the flag there, and then slides back
    // to 0. One page change thus gives one movement out and back.
    const float step = s * gEntryPickIconSpeed;
    if (*pushed != 0) {
        *offset = std::min(gEntryPickIconPush, *offset + step);
        if (*offset >= gEntryPickIconPush) {
            *pushed = 0;
        }
    } else {
        *offset = std::max(0.0f, *offset - step);
    }
}

std::uint64_t WindowKey(const EntryPickGrid* g) {
    // The grid's address sets its window apart from other grids, while the four-letter keys are
    // the same for all of them.
    return reinterpret_cast<std::uintptr_t>(g);
}

bool ShowsCursor(std::uint8_t state) {
    // Depends on the order of the state values: everything from page change to up-down must be a
    // state in which the cursor may be drawn.
    return state == ENTRY_GRID_INPUT || (state >= ENTRY_GRID_PAGE_CHANGE && state <= ENTRY_GRID_UP_DOWN);
}

float Drop(const EntryPickGrid* g) {
    // The eased value's input falls from 1 when closed to 0 when open; at timer 8 it is 0.5.
    // Update and Draw both scale the result by 23 pixels to place the bar, icons and marker.
    return UiLib_Ease(5, (kOpen - g->timer) / kOpen);
}

} // namespace

extern "C" {

void EntryPickGrid_Update(EntryPickGrid* grid, UiDirtyRectList* list) {
    if (grid->owner == nullptr) {
        return;
    }
    const float s = UiLib_GetFrameStep();
    switch (grid->state) {
    case ENTRY_GRID_SET_UP:
    case ENTRY_GRID_CLOSED:
        grid->timer = 0.0f;
        break;
    case ENTRY_GRID_INPUT:
        Input(grid);
        break;
    case ENTRY_GRID_WAITING:
        // The only place where a pending state takes effect, so requests from the party wait for
        // the next Update of a waiting grid.
        if (grid->pendingState != 0) {
            grid->state = grid->pendingState;
            grid->pendingState = 0;
            grid->changed = 1;
        }
        break;
    case ENTRY_GRID_OPENING:
        grid->timer += s;
        if (grid->timer >= kOpen) {
            grid->timer = kOpen;
            grid->state = ENTRY_GRID_WAITING;
        }
        grid->changed = 1;
        break;
    case ENTRY_GRID_CLOSING:
        grid->timer -= s;
        if (grid->timer <= 0.0f) {
            grid->timer = 0.0f;
            grid->state = ENTRY_GRID_CLOSED;
        }
        grid->changed = 1;
        break;
    case ENTRY_GRID_PAGE_CHANGE:
    case ENTRY_GRID_ROW_SCROLL:
    case ENTRY_GRID_SIDEWAYS:
    case ENTRY_GRID_UP_DOWN:
        StepMotion(grid);
        break;
    case ENTRY_GRID_SUMMARY: {
        std::int32_t item = 0;
        // A result of 1 offers the creature to the party, and the grid then waits even if it is
        // not taken. Above 1 returns to input, and below 1 keeps polling. The cursor cannot move
        // in this state, so its cell is still the one shown.
        const std::int32_t r = Summary_GetResult(&grid->owner->summary, &item);
        if (r == 1) {
            if (EntryParty_Take(Party(grid), CursorCell(grid), item) != 0) {
                grid->changed = 1;
            }
            grid->state = ENTRY_GRID_WAITING;
        } else if (r > 1) {
            grid->state = ENTRY_GRID_INPUT;
        }
        break;
    }
    default:
        break;
    }
    // Another range over the state values: the icons only move in the states from input up to
    // summary.
    if (grid->state >= ENTRY_GRID_INPUT && grid->state <= ENTRY_GRID_SUMMARY) {
        StepIcon(&grid->leftOffset, &grid->leftPushed, s);
        StepIcon(&grid->rightOffset, &grid->rightPushed, s);
    }
    // Covers 35% of the remaining distance on each call, whatever the frame step. From page 0 to
    // page 4 it goes 1.4, then 2.31, and so on.
    grid->barPage += (static_cast<float>(grid->page) - grid->barPage) * 0.35f;
    // Everything above has already advanced, so a call without a list still runs the grid and
    // merely registers nothing to redraw.
    if (list == nullptr || grid->state == ENTRY_GRID_SET_UP || grid->state == ENTRY_GRID_CLOSED) {
        return;
    }
    UiRect r{};
    EntryPickGrid_GetRect(grid, &r);
    UiLib_AddDirtyRect(list, WindowKey(grid), grid->changed, r.x, r.y, r.width, r.height);
    const std::int32_t d = static_cast<std::int32_t>(23.0f * Drop(grid));
    // Summary counts as moving too, so the bar and icons are marked for redrawing while the panel
    // is up.
    const bool moving = grid->state != ENTRY_GRID_INPUT && grid->state != ENTRY_GRID_WAITING;
    UiLib_AddDirtyRect(list, kBarKey, moving ? 1 : 0, r.x + 48, r.y - 32 + d, 452, 23);
    UiLib_AddDirtyRect(list, kLeftKey, grid->leftOffset != 0.0f || moving ? 1 : 0,
                       r.x + 7 - static_cast<std::int32_t>(grid->leftOffset), r.y - 35 + d, 32, 24);
    UiLib_AddDirtyRect(list, kRightKey, grid->rightOffset != 0.0f || moving ? 1 : 0,
                       r.x + 505 + static_cast<std::int32_t>(grid->rightOffset), r.y - 35 + d, 32, 24);
    UiRect cell{};
    UiLib_GetEntryCellRect(&cell, r.x + 48, r.y - 32 + d, grid->wideBar, grid->barPage);
    // The marker is redrawn until it is within a hundredth of a page, as the easing only creeps
    // towards its goal.
    UiLib_AddDirtyRect(list, kMarkerKey, std::fabs(grid->barPage - grid->page) > 0.01f ? 1 : 0, cell.x, cell.y,
                       cell.width, cell.height);
    if (ShowsCursor(grid->state) && grid->timer >= kOpen) {
        // Compares with the previous Update's sort and state, so both must be stored after this
        // test, as they are below.
        const bool redraw = grid->drawnSort != gEntryPickSortMode || grid->drawnState != grid->state ||
                            grid->state == ENTRY_GRID_PAGE_CHANGE;
        UiLib_AddDirtyRect(list, kTitleKey, redraw ? 1 : 0, r.x - 47, r.y - 55, 640, 16);
    }
    grid->drawnSort = gEntryPickSortMode;
    grid->drawnState = grid->state;
}

// ---- 5. Rectangle -----------------------------------------------------------------------------------------------------

void EntryPickGrid_GetRect(const EntryPickGrid* grid, UiRect* rect) {
    // The stored strip is the far end unless a state below picks another: exitDown counts when
    // closing, closed or not yet started, and exitRight when opening. For a closed grid exitDown
    // is tested first.
    UiRect far = grid->strip;
    const std::uint8_t s = grid->state;
    if ((s == ENTRY_GRID_SET_UP || s == ENTRY_GRID_CLOSED || s == ENTRY_GRID_CLOSING) && grid->exitDown != 0) {
        const EntryParty* party = grid->owner != nullptr ? &grid->owner->party : nullptr;
        far = *UiLib_GetLayoutRect(party != nullptr && EntryParty_IsRegisterForm(party) != 0 ? 2 : 4);
    } else if ((s == ENTRY_GRID_OPENING || s == ENTRY_GRID_CLOSED) && grid->exitRight != 0) {
        far = *UiLib_GetLayoutRect(8);
    }
    // Timer 0 stands for the far rectangle and kOpen for the open layout. The clamp keeps the
    // fraction within 0 to 1.
    UiLib_LerpWindowRect(rect, &far, UiLib_GetLayoutRect(kOpenLayout), UiLib_Ease(2, std::clamp(grid->timer / kOpen, 0.0f, 1.0f)));
}

// ---- 6. Drawing ---------------------------------------------------------------------------------------------------------

} // extern "C"

namespace {

void DrawCell(EntryPickGrid* g, const UiPartySlot& cell, std::int32_t cx, std::int32_t cy, float alpha) {
    if (cell.monster.species == 0) {
        return;
    }
    EntryParty* party = Party(g);
    const bool inParty = EntryParty_Contains(party, &cell) != 0;
    const bool pickable = EntryParty_CanTake(party, &cell) != 0;
    // Creatures already in the party and those that cannot be taken get a darker panel. Only the
    // former lose their name, level and item mark, with a glow drawn instead.
    const std::uint8_t strength = inParty || !pickable ? 50 : 100;
    const std::uint8_t rgba[4] = {strength, strength, strength, 255};
    UiLib_DrawRoundPanel(cx - 8, cy - 6, 133, 52, rgba);
    Image_DrawAligned40(cx + 2, cy + 2, cell.portrait, 0, 0);
    if (!inParty) {
        Game::UiLib::TextBegin();
        Game::UiLib::TextFont(4, 1);
        const std::uint8_t grey = pickable ? 255 : 150;
        Game::UiLib::TextColor(grey, grey, grey, 255);
        // One byte longer than the nickname so that a name filling the whole field still ends in a
        // zero.
        char name[sizeof cell.monster.nickname + 1];
        std::memcpy(name, cell.monster.nickname, sizeof cell.monster.nickname);
        name[sizeof cell.monster.nickname] = '\0';
        Game::UiLib::TextPrint(cx + 41, cy + 2, 0, name);
        char line[32];
        const char* label = Message_Get(13, 21);
        std::snprintf(line, sizeof line, "%s %d", label != nullptr ? label : "", cell.monster.level);
        Game::UiLib::TextPrint(cx + 41, cy + 22, 0, line);
        Game::UiLib::TextEnd();
        const std::int32_t item = cell.monster.heldItem;
        // The item mark shows as active only if the item works for this species and the party does
        // not hold it already.
        const bool active = UiLib_IsHeldItemEffective(item, cell.monster.species) != 0 &&
                            EntryParty_IsItemTaken(party, item) == 0;
        UiLib_DrawItemMark(cx + 101, cy + 22, item != 0 ? 1 : 0, active ? 1 : 0, alpha);
    } else {
        UiLib_DrawGlowImage(cx + 45, cy + 10);
    }
}

void DrawRow(EntryPickGrid* g, const EntryPickRow* row, std::int32_t x, std::int32_t y, const UiRect& clip, float alpha) {
    for (std::int32_t c = 0; c < ENTRY_PICK_COLUMNS; ++c) {
        const std::int32_t cx = x + kColumnPitch * c;
        // Skips cells wholly outside the clip, as happens during page slides; the scissor trims
        // the partly visible ones. With clip.x at 31, a cell at -86 ends at 31 and is skipped.
        if (cx + 117 <= clip.x || cx >= clip.x + clip.width) {
            continue;
        }
        DrawCell(g, row->cells[c], cx, y, alpha);
    }
}

float MoveFraction(const EntryPickGrid* g) {
    // Offset and target share a sign, so both directions run towards 1: 9 of 18 and -9 of -18 are
    // both 0.5 before easing. A target of 0 counts as finished and avoids dividing by zero.
    return g->moveTarget != 0 ? UiLib_Ease(0, static_cast<float>(g->moveOffset) / g->moveTarget) : 1.0f;
}

} // namespace

extern "C" {

void EntryPickGrid_Draw(EntryPickGrid* grid, UiDirtyRectList* list) {
    if (grid->owner == nullptr || grid->state == ENTRY_GRID_SET_UP || grid->state == ENTRY_GRID_CLOSED) {
        return;
    }
    UiRect r{};
    EntryPickGrid_GetRect(grid, &r);
    const std::int32_t x = r.x, y = r.y;
    const float alpha = grid->timer / kOpen;
    const float f = MoveFraction(grid);
    // Draws only what the list reports as dirty, so Update has to register the rectangles in the
    // same list first.
    if (UiLib_IsDirty(list, WindowKey(grid)) != 0) {
        UiLib_DrawWindow(x, y, kWidth, kHeight, alpha);
        const float target = UiLib_GetListPosition(grid->topRow, (grid->pages[grid->page].count + 3) / 4 - 2, nullptr, nullptr);
        // Eases by 35% of the gap, but only when the window is drawn, so the knob rests while
        // nothing is redrawn.
        grid->knob += (target - grid->knob) * 0.35f;
        UiLib_DrawSlider(x + 7, y + 7, 19, 142, grid->knob);
        const UiRect clip{static_cast<std::int16_t>(x + 31), static_cast<std::int16_t>(y + 11), kPageWidth, 134};
        Gfx_SetScissor(&gDlCursor, clip.x, clip.y, clip.width, clip.height);
        if (grid->state == ENTRY_GRID_ROW_SCROLL) {
            const bool down = grid->moveTarget > 0;
            // A scroll shows four rows. Going down they start with the row just left and slide
            // from y + 11 to one pitch higher; going up they start with the new row one pitch
            // above and slide down into place.
            const EntryPickRow* row = down ? grid->firstRow->back : grid->firstRow;
            const std::int32_t y0 = down ? y + 11 - static_cast<std::int32_t>(kRowPitch * f)
                                         : y + 11 - static_cast<std::int32_t>(kRowPitch * (1.0f - f));
            for (std::int32_t k = 0; k < kRows + 1; ++k, row = row->next) {
                DrawRow(grid, row, x + 31, y0 + kRowPitch * k, clip, alpha);
            }
        } else if (grid->state == ENTRY_GRID_PAGE_CHANGE) {
            const std::int32_t d = grid->moveTarget > 0 ? 1 : -1;
            const std::int32_t shift = static_cast<std::int32_t>(kPageWidth * f);
            // The two pages stay exactly one page width apart. Going right with a shift of 200,
            // the old page is at x - 169 and the new one at x + 332.
            const std::int32_t newX = x + 31 + d * (kPageWidth - shift);
            const std::int32_t oldX = x + 31 - d * shift;
            for (std::int32_t k = 0; k < kRows; ++k) {
                DrawRow(grid, Visible(grid, k), newX, y + 11 + kRowPitch * k, clip, alpha);
                DrawRow(grid, Visible(grid, kRows + k), oldX, y + 11 + kRowPitch * k, clip, alpha);
            }
            // A divider over the seam, at the left edge of whichever page is on the right. It is
            // drawn after the rows so that it covers them.
            Gfx_FillRectRgb(std::min(newX, oldX) + kPageWidth, y + 11, 6, 134, 200, 200, 200);
        } else {
            for (std::int32_t k = 0; k < kRows; ++k) {
                DrawRow(grid, Visible(grid, k), x + 31, y + 11 + kRowPitch * k, clip, alpha);
            }
        }
        // Lifted before the cursor is drawn, so the highlight is not cut off at the edge of the
        // cell area.
        UiLib_ResetScissor();
        if (ShowsCursor(grid->state)) {
            float cx = static_cast<float>(x + 31 + kColumnPitch * grid->column);
            float cy = static_cast<float>(y + 11 + kRowPitch * grid->row);
            if (grid->state == ENTRY_GRID_SIDEWAYS) {
                // The cursor already stands on its new cell, so the highlight is set back by the
                // part of the way still to go: a full pitch at fraction 0, nothing at 1.
                cx -= (grid->moveTarget > 0 ? 1.0f : -1.0f) * kColumnPitch * (1.0f - f);
            } else if (grid->state == ENTRY_GRID_UP_DOWN) {
                cy -= (grid->moveTarget > 0 ? 1.0f : -1.0f) * kRowPitch * (1.0f - f);
            }
            UiHighlight_DrawDefault(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy), 117, 40);
        }
        // Cleared only once the window was really drawn, so a change stays pending until then.
        grid->changed = 0;
    }
    // Has to match the drop in Update, or the parts would be drawn outside the rectangles
    // registered for them.
    const std::int32_t d = static_cast<std::int32_t>(23.0f * Drop(grid));
    if (UiLib_IsDirty(list, kBarKey) != 0) {
        UiLib_DrawEntryBar15(x + 48, y - 32 + d, static_cast<std::int32_t>(grid->pageMask), grid->page);
    }
    if (UiLib_IsDirty(list, kLeftKey) != 0) {
        UiLib_DrawSmallIconA(x + 7 - static_cast<std::int32_t>(grid->leftOffset), y - 35 + d);
    }
    if (UiLib_IsDirty(list, kRightKey) != 0) {
        UiLib_DrawSmallIconB(x + 505 + static_cast<std::int32_t>(grid->rightOffset), y - 35 + d);
    }
    if (UiLib_IsDirty(list, kMarkerKey) != 0) {
        UiLib_DrawEntryCellFrame(x + 48, y - 32 + d, grid->wideBar, grid->barPage);
    }
    if (ShowsCursor(grid->state) && grid->timer >= kOpen && UiLib_IsDirty(list, kTitleKey) != 0) {
        // Restores the background first, as the new label would otherwise be drawn over the old
        // one.
        UiLib_DrawBackgroundRect(grid->owner->background, x - 47, y - 55, 640, 16);
        // On the rental page sort mode 1 really orders by list position, so it gets a label number
        // of its own.
        const std::int32_t mode = grid->page == grid->rentalPage && gEntryPickSortMode == 1 ? 4 : gEntryPickSortMode;
        UiLib_DrawPageLabel(x + 273, y - 55, 0, mode, grid->page, grid->rentalPage);
    }
    if (grid->timer >= kOpen) {
        // Drawn at the current page on every Draw of an open grid, without a dirty check, while
        // the frame above glides along with barPage.
        UiLib_DrawEntryCellMarker(x + 48, y - 32 + d, grid->wideBar, static_cast<float>(grid->page));
    }
}

} // extern "C"
