// The creature book's record filled from the cartridge (states, counts, the lettered forms seen
// and held), its lists in each order with the cursor following the species, and the type search.

#include "BookFixture.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/Pools.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/creature_book/CreatureBook.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

using BookLists = BookTest;

// Each kind of count gets its own input here. An owned species also counts as seen, so the four
// Dex calls give a seenCount of 4 and an ownedCount of 2. Forms are tallied apart from species,
// because two different letters of species 201 are held while only one was seen.
TEST_F(BookLists, TheRecordCountsTheBookAndTheFormsSeenOrOnlyHeld) {
    Dex(1, 1);
    Dex(4, 2);
    Dex(160, 2);
    // Form letters count from 1 and formStates from 0, so letter 3 is checked at index 2 and
    // letter 7 at index 6.
    Dex(201, 1, FormDv(3));
    // A form held in a box but never seen still counts as held; so does a seen one in the party.
    MonRecord boxed = Creature(201);
    boxed.dvWord = FormDv(7);
    PutCartridgeMon(0x21, 4, boxed);
    MonRecord carried = Creature(201);
    carried.dvWord = FormDv(3);
    PutCartridgeMon(0x20, 0, carried);
    Load();
    EXPECT_EQ(mRecord.speciesStates[0], 1);
    EXPECT_EQ(mRecord.speciesStates[3], 2);
    EXPECT_EQ(mRecord.speciesStates[1], 0);
    EXPECT_EQ(mRecord.lastKnown, 201);
    // The fixture puts species 1 to 151 at positions 101 to 251, so species 4 stands at 104.
    // Species 160 and 201 have higher numbers but stand earlier, at 9 and 50. The last regional
    // position and the highest known number therefore come from different species.
    EXPECT_EQ(mRecord.lastRegional, 104) << "species 4 at regional position 104";
    EXPECT_EQ(gBookListCount, 104);
    EXPECT_EQ(mRecord.seenCount, 4);
    EXPECT_EQ(mRecord.ownedCount, 2);
    EXPECT_EQ(mRecord.formsSeen, 1);
    // State 3 joins seen and held. Letter 7 gets it from the box alone, yet formsSeen stays at 1.
    EXPECT_EQ(mRecord.formStates[2], 3);
    EXPECT_EQ(mRecord.formStates[6], 3);
    EXPECT_EQ(mRecord.formsHeld, 2);

    // The first generation stops before the forms; its list runs by number.
    UseGame(1);
    // A zeroed record keeps a value of the first load from passing for one of the second.
    mRecord = BookRecord{};
    Load();
    EXPECT_EQ(mRecord.formsHeld, 0);
    EXPECT_EQ(gBookListCount, mRecord.lastKnown);
}

// Three known species tell the three orders apart: the highest number is 160, the furthest
// regional position is 120, and the list order keeps only known species. The cursor is checked
// through Book_EntrySpecies, because the row of species 20 differs from one order to the next.
TEST_F(BookLists, EachOrderListsItsSpeciesAndTheCursorFollowsTheCurrentOne) {
    Dex(3, 1);
    Dex(160, 2);
    Dex(20, 2);
    Load();
    gBook.currentSpecies = 20;
    Lists(BOOK_LIST_NUMBER);
    EXPECT_EQ(gBookListCount, 160);
    EXPECT_EQ(Rows()[1], 2) << "unknown species are rows too";
    EXPECT_EQ(Book_EntrySpecies(gBookListInUse->selected), 20);
    EXPECT_EQ(mRecord.speciesTable[201 - 1], 252) << "no form seen";

    // Only the list is rebuilt here, with no new Book_InitLists, so the cursor has to find species
    // 20 again in the new order.
    Book_BuildList(BOOK_LIST_REGIONAL);
    EXPECT_EQ(gBookListCount, 120) << "species 20 is 120th in the regional order";
    EXPECT_EQ(Rows()[0], 152);
    EXPECT_EQ(Book_EntrySpecies(gBookListInUse->selected), 20);

    Book_BuildList(BOOK_LIST_ORDER);
    // The fixture's list order runs by number backwards, so 160 comes first and species 20 lands
    // on row 1.
    EXPECT_EQ(Rows(), (std::vector<int>{160, 20, 3})) << "known species only, in list order";
    EXPECT_EQ(gBookListInUse->selected, 1);

    gBook.currentSpecies = 77;
    Book_BuildList(BOOK_LIST_ORDER);
    EXPECT_EQ(gBookListInUse->selected, 0) << "a species not in the list: the first row";
    EXPECT_EQ(mRecord.listKind, BOOK_LIST_ORDER);
}

// Species 6 and 7 carry the same two types in opposite places, so the pair must match either way
// round. Choosing type 1 in both columns means a search for that single type, which may stand in
// either place, and so species 8 is found too.
TEST_F(BookLists, ATypeSearchFindsOwnedSpeciesOfOneTypeOrOfExactlyThePair) {
    for (int s : {5, 6, 7, 8, 9}) {
        Dex(s, 2);
    }
    // Its types, set below, would match the first search; being owned is the one condition it
    // lacks.
    Dex(10, 1); // seen only: never a result
    Types(5, 1, 1);
    Types(6, 1, 2);
    Types(7, 2, 1);
    Types(8, 3, 1);
    Types(10, 1, 1);
    // gBookSearchIndex picks a row in each column. Column 0 stays on type 1 throughout, while
    // column 1 moves over types 1, 2 and 9.
    gBookData.column0[0] = 1;
    gBookData.column1[0] = 1;
    gBookData.column1[1] = 2;
    gBookData.column1[2] = 9;
    Load();
    // Species 9 is in none of the results, so its return after each search shows that the old
    // species was restored.
    gBook.currentSpecies = 9;
    Lists(BOOK_LIST_NUMBER);
    LabList* normal = gBookListInUse;

    Book_SetSearchResults(1);
    EXPECT_EQ(Rows(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_NE(gBookListInUse, normal);
    Book_SetSearchResults(0);
    EXPECT_EQ(gBookListInUse, normal);
    // The number list runs up to the highest known species. That is 10, which was only seen.
    EXPECT_EQ(gBookListCount, 10) << "the count rebuilt";
    EXPECT_EQ(gBook.currentSpecies, 9) << "back to the species before the search";

    gBookSearchIndex[1] = 1;
    Book_SetSearchResults(1);
    EXPECT_EQ(Rows(), (std::vector<int>{6, 7}));
    Book_SetSearchResults(0);

    gBookSearchIndex[1] = 2;
    Book_SetSearchResults(1);
    EXPECT_EQ(gBookListInUse, normal) << "nothing found: the normal list stays";
    EXPECT_EQ(gBook.currentSpecies, 9);
    // Row 17 of column 1 comes round to row 1, which holds type 2.
    EXPECT_EQ(Book_SearchTypeCode(1, 17), 2) << "the columns wrap";
}

// The fake views note each request before they answer, so a refused request shows up in sRequests
// as well. Species 30 has no book state and takes the path without a model, changing the current
// and the displayed species at once.
TEST_F(BookLists, ASpeciesBecomesCurrentOnlyWhenItsModelWasAccepted) {
    Dex(25, 2);
    Load();
    gBook.currentSpecies = 1;
    Book_SelectSpecies(30);
    EXPECT_EQ(gBook.currentSpecies, 30) << "an unknown species needs no model";
    EXPECT_EQ(gBook.displayedSpecies, 30);
    EXPECT_TRUE(sRequests.empty());

    sRefuse = true;
    Book_SelectSpecies(25);
    EXPECT_EQ(gBook.currentSpecies, 30) << "a load is pending: tried again later";
    sRefuse = false;
    Book_SelectSpecies(25);
    EXPECT_EQ(gBook.currentSpecies, 25);
    EXPECT_EQ(gBook.displayedSpecies, 30) << "until the model arrives";
    // One entry is the refused try and the other the accepted one.
    EXPECT_EQ(sRequests, (std::vector<std::int32_t>{25, 25}));
}

// Distances are counted in rows to the next known species, and 0 means there is none on that side.
// From species 3 the next is 9, six rows on, and from there 12 is three rows on.
TEST_F(BookLists, StepsGoToTheNearestKnownSpeciesAndStopAtTheEnds) {
    Dex(3, 1);
    Dex(9, 2);
    Dex(12, 2);
    Load();
    gBook.currentSpecies = 3;
    Lists(BOOK_LIST_NUMBER);
    LabList* list = gBookListInUse;
    EXPECT_EQ(Book_PrevKnownDistance(list), 0);
    EXPECT_EQ(Book_NextKnownDistance(list), 6);
    Book_StepToKnownSpecies(0x400, 0, Book_NextKnownDistance(list));
    EXPECT_EQ(gBook.currentSpecies, 9);
    EXPECT_EQ(gBook.prevDistance, 6);
    EXPECT_EQ(gBook.nextDistance, 3);
    EXPECT_EQ(gBook.redraw[BOOK_REGION_ARROWS], 2) << "the up arrow appears";
    EXPECT_EQ(sRequests, (std::vector<std::int32_t>{9}));
    // Cleared so that the 2 expected below can only come from the second step.
    gBook.redraw[BOOK_REGION_ARROWS] = 0;
    Book_StepToKnownSpecies(0x400, 0, Book_NextKnownDistance(list));
    EXPECT_EQ(gBook.currentSpecies, 12);
    EXPECT_EQ(gBook.nextDistance, 0);
    EXPECT_EQ(gBook.redraw[BOOK_REGION_ARROWS], 2) << "the down arrow goes";
}

// Argument 0 starts a new visit: it allocates the record and ignores the species passed in, so 77
// never shows. Arguments 1 and 2 resume on the species page with the record already in place, and
// there the passed species, 25, counts.
TEST_F(BookLists, AVisitStartsByGenerationAndAResumeOnTheButtonUsed) {
    struct Case {
        std::uint8_t game;
        std::int32_t kind, species;
    };
    // The starting species is the first row of the generation's own order, and in the fixture's
    // regional order that is 152.
    for (const Case c : {Case{1, BOOK_LIST_NUMBER, 1}, Case{5, BOOK_LIST_REGIONAL, 152}}) {
        UseGame(c.game);
        Dex(1, 2);
        Book_Init(0, 77);
        ASSERT_NE(gBookRecord, nullptr);
        EXPECT_EQ(gBookRecord->listKind, c.kind) << "game " << int(c.game);
        EXPECT_EQ(gBook.currentSpecies, c.species);
        EXPECT_EQ(gBook.mode, BOOK_MODE_LIST);
        EXPECT_EQ(gBook.redraw[BOOK_REGION_BUTTON0], 0);
        EXPECT_EQ(gBook.redraw[BOOK_REGION_HINTS], 3);
        EXPECT_EQ(gLabNextScreen, BOOK_STAY);
        // The book is not run to its end here, so the test itself gives back what Book_Init took.
        // The pointers are cleared too, or the next round's null check could pass on a freed
        // record.
        Heap_PopTag(GAME_TAG('p', 'a', 'r', 't'));
        Pool_FreeSystem(gBookList);
        Pool_FreeSystem(gBookRecord);
        gBookList = nullptr;
        gBookRecord = nullptr;
    }
    gBookRecord = &mRecord;
    mRecord.listKind = BOOK_LIST_NUMBER;
    for (const auto& [argument, button] : {std::pair{1, BOOK_BUTTON_ZOOM}, {2, BOOK_BUTTON_MAP}}) {
        Book_Init(argument, 25);
        EXPECT_EQ(gBook.mode, BOOK_MODE_SPECIES_PAGE);
        EXPECT_EQ(gBook.button, button);
        EXPECT_EQ(gBook.currentSpecies, 25);
        EXPECT_EQ(gBook.redraw[BOOK_REGION_BUTTON0], 3);
        EXPECT_EQ(gBookRecord, &mRecord) << "the visit's record kept";
        Heap_PopTag(GAME_TAG('p', 'a', 'r', 't'));
    }
}

} // namespace
} // namespace KorvaneTest
