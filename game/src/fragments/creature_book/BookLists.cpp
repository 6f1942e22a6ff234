// The creature book's list: its kinds and orders, the type search and the lettered forms, the
// cursor that follows the current species, and the steps between known species.

#include "game/fragments/creature_book/CreatureBook.h"

#include "game/cartlink/CartlinkData.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::int16_t kBaseY = 64;
constexpr std::uint8_t kRowHeight = 30;
constexpr std::int16_t kRowSpeed = 15;
constexpr std::int16_t kPageSpeed = 42;
// Includes 0x800 and 0x400, the up and down bits that Book_StepToKnownSpecies tests.
constexpr std::uint16_t kDirections = 0xF00;
constexpr std::int32_t kCursorCue = 70;
constexpr std::int32_t kListPositions = 253;

std::int32_t CardPort() {
    return gLabCartridgeCard.port;
}

// Divides 720 by the frame rate so the list covers the same distance per second at different
// rates: 12 a frame at 60, 14 at 50 (from 14.4), 24 at 30. A rate of 0 gives 0 instead of a
// division by zero.
std::int16_t RepeatSpeed() {
    const std::int32_t fps = Video_GetFramesPerSecond();
    return static_cast<std::int16_t>(fps > 0 ? std::lround(720.0 / fps) : 0);
}

// Shared by the normal list and the search results, so both scroll with the same row height and
// speeds.
void InitList(LabList* list, std::uint16_t count) {
    LabLib_ListInit(list, count, BOOK_VISIBLE_ROWS, kBaseY, kRowHeight, kRowSpeed, RepeatSpeed(), kPageSpeed,
                    kPageSpeed, kDirections, kCursorCue);
}

// Ids from BOOK_FORM_IDS_FROM up stand for lettered forms of one species. They are brought back to
// that species before tables indexed by species are asked.
std::int32_t AsSpecies(std::int32_t id) {
    return id >= BOOK_FORM_IDS_FROM ? BOOK_FORM_SPECIES : id;
}

// Rows of gBookList are pointers into the record's tables, not copies: the record must live as
// long as the list, and a changed table value shows in the row at once. A number out of range
// gives null, which Book_EntrySpecies reads as 0.
std::uint16_t* SpeciesEntry(std::int32_t species) {
    return species >= 1 && species <= BOOK_SPECIES ? &gBookRecord->speciesTable[species - 1] : nullptr;
}

std::uint16_t* FormEntry(std::int32_t letter) {
    return letter >= 1 && letter <= BOOK_FORMS ? &gBookRecord->formIds[letter - 1] : nullptr;
}

// The entry is the row pointer itself, aimed at a 16-bit id, and not the address of a row as qsort
// would pass. Lettered forms share the key of their species.
std::int32_t KeyOf(std::int32_t kind, const void* entry) {
    const std::int32_t s = AsSpecies(*static_cast<const std::uint16_t*>(entry));
    switch (kind) {
    case BOOK_LIST_REGIONAL:
        return Species_GetDexNumber(s);
    case BOOK_LIST_NUMBER:
        return s;
    default:
        return ListOrder_GetSpeciesPosition(s);
    }
}

// The comparison function takes no extra argument, so the order is handed over here. It must be
// set before LabLib_SortPointers is called.
std::int32_t sSortKind = 0;

std::int32_t CompareEntries(const void* a, const void* b) {
    return KeyOf(sSortKind, a) - KeyOf(sSortKind, b);
}

// The seen forms in sighting order; their number.
std::int32_t PutSeenForms() {
    std::int32_t n = 0;
    // Rows are written from the front of gBookList, over whatever it held; callers must have made
    // sure that it exists.
    for (std::int32_t i = 0; i < gBookRecord->formsSeen && i < BOOK_FORMS; ++i) {
        gBookList[n++] = FormEntry(Cartlink_GetFormEntry(CardPort(), i));
    }
    return n;
}

// Declared ahead because its body stands at the end of the file, next to the table of view
// functions it calls through.
std::int32_t ShowSpecies(ModelView* view, std::int32_t species);

void Redraw(std::int32_t region, std::uint8_t frames) {
    gBook.redraw[region] = frames;
}

} // namespace

extern "C" {

// Gives 0 for a missing list, a row out of range or an empty row. For a lettered form the result
// can be its display id instead of the species number.
int32_t Book_EntrySpecies(int32_t i) {
    if (gBookList == nullptr || i < 0 || i >= gBookListCount || gBookList[i] == nullptr) {
        return 0;
    }
    return *gBookList[i];
}

// Expects a filled record. It makes the tables that rows point into before Book_BuildList takes
// their addresses, and starts on the normal list.
void Book_InitLists(void) {
    BookRecord& r = *gBookRecord;
    gBookListInUse = &gLabSharedList;
    InitList(gBookListInUse, gBookListCount);
    // Sized for the whole species count and not for the current one, because later orders and
    // searches refill the same array with different numbers of rows.
    gBookList = static_cast<std::uint16_t**>(Pool_AllocSystem(BOOK_SPECIES * sizeof(std::uint16_t*)));
    for (std::int32_t i = 0; gBookList != nullptr && i < BOOK_SPECIES; ++i) {
        gBookList[i] = nullptr;
    }
    // If the allocation failed, Book_BuildList returns at once and the count stays 0, so the list
    // reads as empty.
    gBookListCount = 0;
    r.resultListShown = 0;
    for (std::int32_t n = 1; n <= BOOK_SPECIES; ++n) {
        r.speciesTable[n - 1] = static_cast<std::uint16_t>(n);
    }
    // The row of the lettered species carries the display id of its first form instead of the
    // plain number, so that form stands for it in the list.
    r.speciesTable[BOOK_FORM_SPECIES - 1] =
        static_cast<std::uint16_t>(Form_ToDisplaySpecies(Cartlink_GetFirstForm(CardPort())));
    // Letter 1 keeps the species number itself; the extra ids begin with letter 2, which gets
    // BOOK_FORM_IDS_FROM, and letter 3 gets the one after it.
    r.formIds[0] = BOOK_FORM_SPECIES;
    for (std::int32_t letter = 2; letter <= BOOK_FORMS; ++letter) {
        r.formIds[letter - 1] = static_cast<std::uint16_t>(BOOK_FORM_IDS_FROM + letter - 2);
    }
    Book_BuildList(r.listKind);
}

// With search results shown, the rows found are put in another order; otherwise the rows are built
// again from the record and the count is set. Both ways end by moving the cursor to the current
// species. Without a list nothing changes, listKind included.
void Book_BuildList(int32_t kind) {
    BookRecord& r = *gBookRecord;
    LabList* list = gBookListInUse;
    if (gBookList == nullptr || list == nullptr) {
        return;
    }
    if (r.resultListShown != 0) {
        if (gBookListCount >= 2) {
            if (kind == BOOK_LIST_FORMS_LETTER) {
                for (std::int32_t letter = 1; letter <= BOOK_FORMS; ++letter) {
                    gBookList[letter - 1] = FormEntry(letter);
                }
            } else if (kind == BOOK_LIST_FORMS_SEEN) {
                PutSeenForms();
            } else if (kind <= BOOK_LIST_ORDER) {
                sSortKind = kind;
                LabLib_SortPointers(reinterpret_cast<void**>(gBookList), gBookListCount, CompareEntries);
            }
        }
    } else {
        std::int32_t count = gBookListCount;
        if (kind == BOOK_LIST_REGIONAL) {
            count = r.lastRegional;
            // Places up to the last known one get a row, so unknown species in between stay as
            // gaps. The number order works the same way.
            for (std::int32_t p = 1; p <= count; ++p) {
                gBookList[p - 1] = SpeciesEntry(Species_GetByListOrder(p));
            }
        } else if (kind == BOOK_LIST_NUMBER) {
            count = r.lastKnown;
            for (std::int32_t n = 1; n <= count; ++n) {
                gBookList[n - 1] = SpeciesEntry(n);
            }
        } else if (kind == BOOK_LIST_ORDER) {
            // The seen count of a sound save; the rows are the species found.
            count = 0;
            // This order leaves out species with state 0, so its rows have no gaps. With a seen
            // count of 3 and known species at places 2, 5 and 9, the loop stops after place 9 with
            // three rows.
            for (std::int32_t p = 1; p <= kListPositions && count < r.seenCount && count < BOOK_SPECIES; ++p) {
                const std::int32_t s = ListOrder_GetSpeciesAt(p);
                if (BookLib_GetSpeciesState(s) != 0) {
                    gBookList[count++] = SpeciesEntry(s);
                }
            }
        }
        gBookListCount = static_cast<std::uint8_t>(count);
        LabLib_ListSetCount(list, static_cast<std::uint16_t>(count), BOOK_VISIBLE_ROWS);
    }
    if (gBookListCount != 0) {
        std::int32_t found = -1;
        for (std::int32_t i = 0; i < gBookListCount && found < 0; ++i) {
            if (Book_EntrySpecies(i) == gBook.currentSpecies) {
                found = i;
            }
        }
        if (found >= 0) {
            // The window moves by as many rows as the cursor has to: with top 7, cursor 10 and the
            // species at 50, top becomes 47. The clamp then brings the list within its bounds.
            list->top = static_cast<std::int16_t>(list->top + found - list->selected);
            LabLib_ListClampScroll(list);
        } else {
            LabLib_ListSetCursor(list, 0, 0);
        }
    }
    r.listKind = kind;
}

// Offset 0 is the chosen type and larger offsets the ones after it, wrapping from the last back to
// the first. Index plus offset must not be negative, because the remainder would be too.
uint8_t Book_SearchTypeCode(int32_t column, int32_t offset) {
    if (column == 0) {
        return gBookData.column0[(gBookSearchIndex[0] + offset) % BOOK_SEARCH_COLUMN0];
    }
    return gBookData.column1[(gBookSearchIndex[1] + offset) % BOOK_SEARCH_COLUMN1];
}

const char* Book_SearchTypeName(int32_t column, int32_t offset) {
    const std::uint8_t code = Book_SearchTypeCode(column, offset);
    const char* name = code == BOOK_NO_TYPE ? Message_Get(40, 36) : Type_GetName(code);
    return name != nullptr ? name : "";
}

// Switches between the normal list and the search results and returns the number found; leaving
// the results returns 0. The types come from the two search columns, unless the list kind is the
// seen forms.
int32_t Book_SetSearchResults(int32_t on) {
    BookRecord& r = *gBookRecord;
    const bool entering = on != 0;
    // Acts on a real change alone, so a second search made from the results does not overwrite the
    // species to return to.
    if ((r.resultListShown != 0) != entering) {
        if (!entering) {
            // Chosen before the normal list is rebuilt below, so that Book_BuildList can find its
            // row.
            Book_SelectSpecies(r.searchSavedSpecies);
        } else {
            r.searchSavedSpecies = gBook.currentSpecies;
        }
    }
    // Must be set before Book_BuildList is called, which decides by it whether to sort the results
    // or build the normal rows.
    r.resultListShown = on;
    if (gBookList == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    if (entering) {
        if (r.listKind == BOOK_LIST_FORMS_SEEN) {
            count = PutSeenForms();
        } else {
            const std::uint8_t a = Book_SearchTypeCode(0, 0);
            const std::uint8_t b = Book_SearchTypeCode(1, 0);
            for (std::int32_t s = 1; s <= BOOK_SPECIES; ++s) {
                // State 1 is not enough to be found: a species merely known in the list is passed
                // over.
                if (r.speciesStates[s - 1] < 2) {
                    continue;
                }
                const std::uint8_t t1 = Species_GetType1(s);
                const std::uint8_t t2 = Species_GetType2(s);
                // With the same type twice, one matching slot is enough: 3 and 3 finds a species
                // of types 3 and 7. With 3 and 7 both must be there, in either order, so a species
                // of 3 and 3 is not found.
                const bool match = a == b ? (t1 == a || t2 == a) : ((t1 == a && t2 == b) || (t1 == b && t2 == a));
                if (match) {
                    gBookList[count++] = SpeciesEntry(s);
                }
            }
        }
        if (count == 0) {
            // Nothing found: the caller says so; the normal list stays.
            return 0;
        }
        gBookListCount = static_cast<std::uint8_t>(count);
        // The results scroll in a list of their own, which leaves the position of the normal list
        // untouched.
        gBookListInUse = &r.resultList;
        InitList(gBookListInUse, static_cast<std::uint16_t>(count));
        if (r.listKind <= BOOK_LIST_ORDER) {
            Book_BuildList(r.listKind);
        }
        // Comes after the sorting, since Book_BuildList may have moved the cursor to the current
        // species; results begin at the first row.
        LabLib_ListSetCursor(gBookListInUse, 0, 0);
    } else {
        gBookListInUse = &gLabSharedList;
        // A starting value that Book_BuildList replaces for the three normal orders. The rows must
        // be built again because the results were written over them.
        gBookListCount = BOOK_SPECIES;
        if (r.listKind <= BOOK_LIST_ORDER) {
            Book_BuildList(r.listKind);
        }
    }
    Book_SelectSpecies(Book_EntrySpecies(gBookListInUse->selected));
    return count;
}

// A species with state 0 is taken over at once, with no model requested. For a known one,
// currentSpecies changes just when the view accepts it; until then the old species stays and the
// call can be repeated.
void Book_SelectSpecies(int32_t species) {
    if (BookLib_GetSpeciesState(species) == 0) {
        gBook.currentSpecies = static_cast<std::uint16_t>(species);
        gBook.displayedSpecies = static_cast<std::uint16_t>(species);
        return;
    }
    if (species != gBook.currentSpecies && ShowSpecies(gBook.smallView, species) != 0) {
        gBook.currentSpecies = static_cast<std::uint16_t>(species);
    }
}

// Counts rows, not species numbers: from row 10, with 9 and 8 unknown and 7 known, the result is
// 3. A 0 means there is no known species that way.
uint8_t Book_PrevKnownDistance(const LabList* list) {
    for (std::int32_t i = list->selected - 1; i >= 0; --i) {
        if (BookLib_GetSpeciesState(Book_EntrySpecies(i)) != 0) {
            return static_cast<std::uint8_t>(list->selected - i);
        }
    }
    return 0;
}

uint8_t Book_NextKnownDistance(const LabList* list) {
    for (std::int32_t i = list->selected + 1; i < gBookListCount; ++i) {
        if (BookLib_GetSpeciesState(Book_EntrySpecies(i)) != 0) {
            return static_cast<std::uint8_t>(i - list->selected);
        }
    }
    return 0;
}

void Book_UpdateScrollThumb(const LabList* list) {
    const std::int32_t spare = list->count - list->visible;
    // The thumb travels from 63 to 267: with 104 rows, 4 of them visible and top at 50, it stands
    // at 63 + 50 * 204 / 100 = 165. A list that fits the window keeps it at 63, which also avoids
    // dividing by zero.
    const auto y = static_cast<std::int16_t>(
        spare <= 0 ? 63 : 63 + std::lround(static_cast<double>(list->top) * 204.0 / spare));
    if (y != gBook.thumbY) {
        gBook.thumbY = y;
        Redraw(BOOK_REGION_SCROLL_BAR, 2);
    }
}

// The up and down values are row distances like those from Book_PrevKnownDistance and
// Book_NextKnownDistance, so unknown rows are jumped over in one move. Other directions leave the
// position alone but still show the species again.
void Book_StepToKnownSpecies(int32_t direction, uint8_t up, uint8_t down) {
    LabList* list = gBookListInUse;
    if (direction == 0x400) {
        list->top = static_cast<std::int16_t>(list->top + down);
    } else if (direction == 0x800) {
        list->top = static_cast<std::int16_t>(list->top - up);
    }
    LabLib_ListClampScroll(list);
    Book_UpdateScrollThumb(list);
    // Read after the clamp, which settles the row the cursor stands on. Unlike Book_SelectSpecies,
    // this does not wait for the view to accept the species.
    gBook.currentSpecies = static_cast<std::uint16_t>(Book_EntrySpecies(list->selected));
    ShowSpecies(gBook.bigView, gBook.currentSpecies);
    gBook.displayedSpecies = gBook.currentSpecies;
    BookLib_SetSpeciesBackground(gBook.currentSpecies, BOOK_PHASE_START);
    gBook.cryDelay = 3;
    Redraw(BOOK_REGION_HEADER, 2);
    Redraw(BOOK_REGION_MESSAGE, 2);
    gBook.inputLock = 2;
    const std::uint8_t prev = Book_PrevKnownDistance(list);
    const std::uint8_t next = Book_NextKnownDistance(list);
    // The arrows depend on whether a known neighbour exists, not on how far it is: a change from 3
    // to 1 draws nothing, a change from 1 to 0 does.
    if ((prev != 0) != (gBook.prevDistance != 0) || (next != 0) != (gBook.nextDistance != 0)) {
        Redraw(BOOK_REGION_ARROWS, 2);
    }
    gBook.prevDistance = prev;
    gBook.nextDistance = next;
}

} // extern "C"

namespace {

const BookViews kRealViews{ModelView_ShowSpecies};
const BookViews* sViews = &kRealViews;

std::int32_t ShowSpecies(ModelView* view, std::int32_t species) {
    // A missing view counts as not shown. A replaced table is called even with a null view, so
    // tests can drive the list without models.
    return view != nullptr || sViews != &kRealViews ? sViews->showSpecies(view, species) : 0;
}

} // namespace

// The table is kept by address and not copied, so it must stay alive until another is set. Null
// brings the real functions back.
extern "C" void Book_SetViewsForTests(const BookViews* views) {
    sViews = views != nullptr ? views : &kRealViews;
}
