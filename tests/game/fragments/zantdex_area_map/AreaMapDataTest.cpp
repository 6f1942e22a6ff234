// The area lists, the species scan, region choice, place details, floors and stepping over
// synthetic big-endian archive entries and marker tables of the test's own.

#include "../../GameFixtures.h"

#include "game/core/Pools.h"
#include "game/fragments/zantdex_area_map/AreaMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// One place of a synthetic entry: its lists as raw bytes (each given with its end entry or not).
struct AreaMapTestPlace {
    std::int16_t area, sub;
    std::vector<std::uint8_t> lists[AREA_MAP_LISTS];
};

// Stores the high byte first and doesn't grow the vector, so both bytes at `at` must already
// exist.
void PutBe16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
// Writes the high half at `at` and the low half at `at + 2`, so four bytes must already be there.
void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutBe16(b, at, static_cast<std::uint16_t>(v >> 16));
    PutBe16(b, at + 2, static_cast<std::uint16_t>(v));
}

// An entry with both tables: table 0 holds the places, table 1 the second set (may be empty).
std::vector<std::uint8_t> AreaMapTestEntry(const std::vector<AreaMapTestPlace>& t0,
                                           const std::vector<AreaMapTestPlace>& t1 = {}, bool endRecords = true) {
    // The entry opens with two 32-bit table offsets. They stay zero until the loop reaches each
    // table and knows where it starts.
    std::vector<std::uint8_t> b(8, 0);
    std::vector<std::size_t> recordAt[2];
    const std::vector<AreaMapTestPlace>* tables[2] = {&t0, &t1};
    for (int t = 0; t < 2; ++t) {
        // The table starts wherever the bytes written so far end. Table 0 therefore gets offset 8,
        // and table 1 follows the last byte of table 0.
        PutBe32(b, 4 * t, static_cast<std::uint32_t>(b.size()));
        for (const AreaMapTestPlace& p : *tables[t]) {
            // Records are remembered as offsets, not pointers, because the resize on the next line
            // may move the vector's storage.
            recordAt[t].push_back(b.size());
            b.resize(b.size() + AREA_RECORD_BYTES, 0);
            PutBe16(b, recordAt[t].back(), static_cast<std::uint16_t>(p.area));
            PutBe16(b, recordAt[t].back() + 2, static_cast<std::uint16_t>(p.sub));
            // The word at byte 36 depends on the sub-area, so a test can tell which record it came
            // from: sub 2 stores 102.
            PutBe32(b, recordAt[t].back() + 36, 100 + p.sub);
        }
        // The end record has area 0xFFFF, which reads back as -1. Passing false leaves the table
        // without one, so that a reader has to stop at the entry's size.
        if (endRecords) {
            b.resize(b.size() + AREA_RECORD_BYTES, 0);
            PutBe16(b, b.size() - AREA_RECORD_BYTES, 0xFFFF);
        }
    }
    // A second pass appends the lists behind both tables, since a list's offset is known once the
    // records are laid out. The last list appended ends exactly where the entry ends.
    for (int t = 0; t < 2; ++t) {
        for (std::size_t i = 0; i < tables[t]->size(); ++i) {
            for (int n = 0; n < AREA_MAP_LISTS; ++n) {
                const std::vector<std::uint8_t>& list = (*tables[t])[i].lists[n];
                // A list that wasn't given keeps the offset 0 from the zeroed record.
                if (list.empty()) continue;
                PutBe32(b, recordAt[t][i] + 4 + 4 * n, static_cast<std::uint32_t>(b.size()));
                b.insert(b.end(), list.begin(), list.end());
            }
        }
    }
    return b;
}

// Gives each test its own system pool and a blank area map state with species 25 looked for. mHeap
// is a member, so it exists before the constructor body creates the pool and outlives the
// destructor body that frees the lists.
class AreaMapData : public ::testing::Test {
  protected:
    AreaMapData() {
        mSaved = gSystemPool;
        gSystemPool = Pool_Create(0x8000, 0);
        gAreaMap = AreaMapState{};
        std::memset(gAreaMapMarkerTables, 0, sizeof gAreaMapMarkerTables);
        gAreaMap.species = 25;
    }
    ~AreaMapData() override {
        // The lists are freed while the pool they were made under is still the current one;
        // restoring mSaved first would break that pairing.
        AreaMap_FreeLists();
        gSystemPool = mSaved;
        std::memset(gAreaMapMarkerTables, 0, sizeof gAreaMapMarkerTables);
    }
    // Markers for areas 1..count in every region (big-endian), then the table's end.
    static void Markers(std::int32_t count) {
        for (auto& table : gAreaMapMarkerTables) {
            std::vector<std::uint8_t> b(AREA_MAP_MARKERS * 16, 0);
            for (std::int32_t i = 0; i < AREA_MAP_MARKERS; ++i) {
                // Rows past count get area -1. With count 3 the areas are 1, 2, 3, then -1 in the
                // remaining rows.
                PutBe16(b, 16 * i, static_cast<std::uint16_t>(i < count ? i + 1 : -1));
                PutBe16(b, 16 * i + 8, static_cast<std::uint16_t>(10 * i));
            }
            // The bytes go in still big-endian. Tests call AreaMap_CopyMarkers to get markers they
            // can read in gAreaMap.markers.
            std::memcpy(table, b.data(), b.size());
        }
    }
    // Converts one table of an entry into the region's list. The converted records point into the
    // entry's bytes, so a copy is kept in mEntries until the fixture ends. Further installs may
    // grow mEntries, but that moves the inner vectors without moving their bytes, so earlier lists
    // stay readable.
    void Install(std::uint16_t region, const std::vector<std::uint8_t>& entry, std::uint32_t table = 0) {
        mEntries.push_back(entry);
        gAreaMap.lists[region] =
            AreaMap_ConvertAreaList(mEntries.back().data(), static_cast<std::uint32_t>(mEntries.back().size()), table);
    }
    // Returns 0xDEAD for an area that has no marker, so a missing marker can't pass for an unlit
    // one, whose flags are 0.
    std::uint32_t Flags(std::int16_t area) const {
        for (const AreaMarker& m : gAreaMap.markers) {
            if (m.area == area) return m.flags;
        }
        return 0xDEAD;
    }

    MemPool* mSaved;
    TestHeap mHeap{0x20000};
    // Destroyed after the destructor body has run, so the bytes are still there when
    // AreaMap_FreeLists is called.
    std::vector<std::vector<std::uint8_t>> mEntries;
};

TEST(AreaMapEdition, GameIdsAndGenerations) {
    // Pairs of game id and edition. Ids 0 and 9 lie outside 1 to 7 and fall back to edition 0, the
    // same answer as id 6.
    const std::pair<std::int32_t, std::uint16_t> cases[] = {{5, 1}, {6, 0}, {7, 6}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 0}, {9, 0}};
    for (const auto& [id, edition] : cases) EXPECT_EQ(AreaMap_EditionOf(id), edition) << id;
    for (std::uint16_t e = 0; e < 8; ++e) EXPECT_EQ(AreaMap_IsSecondGeneration(e), e == 0 || e == 1 || e == 6 ? 1 : 0);
}

TEST_F(AreaMapData, ConvertsRecordsAndRefusesListsPastTheEntry) {
    AreaMapTestPlace p{3, 2, {}};
    // One five-byte entry with the species in its second byte, then an end entry whose second byte
    // is 0xFF.
    p.lists[0] = {1, 25, 2, 4, 30, 0, 0xFF, 0, 0, 0};
    std::vector<std::uint8_t> entry = AreaMapTestEntry({p});
    // List 2 pointing past the entry is no list.
    PutBe32(entry, 8 + 4 + 4, static_cast<std::uint32_t>(entry.size() + 10));
    Install(0, entry);
    const AreaRecord* r = gAreaMap.lists[0];
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[0].area, 3);
    EXPECT_EQ(r[0].sub, 2);
    EXPECT_EQ(r[0].nameIndex, 102u);
    ASSERT_NE(r[0].lists[0], nullptr);
    EXPECT_EQ(r[0].lists[0][1], 25);
    EXPECT_EQ(r[0].lists[1], nullptr);
    // The end record is converted too: its area of -1 is what stops a walk over the records, and
    // its list pointers are null.
    EXPECT_EQ(r[1].area, -1);
    for (const std::uint8_t* l : r[1].lists) EXPECT_EQ(l, nullptr);
}

TEST_F(AreaMapData, ScanOrsEachListsContribution) {
    Markers(10);
    // list counts from 0, while the failure messages print it from 1.
    struct Case {
        std::uint16_t edition;
        std::int32_t list;
        std::vector<std::uint8_t> bytes;
        std::uint32_t flags;
    };
    // The first list passes its code on as flags: 7 gives 0x7. The second adds 0x1C000 to it. The
    // kind lists give 0x10 plus their fourth byte shifted up by eight, so 4 gives 0x410 and 1
    // gives 0x110. Index 2 counts for edition 6 but not for edition 0. The three-byte lists light
    // 0x27 when the entry's code suits the edition: code 1 does for edition 1 but not for edition
    // 0, which takes code 0.
    const Case cases[] = {
        {0, 0, {7, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0}, 0x7},
        {0, 0, {8, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0}, 0x8},
        {0, 1, {2, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0}, 0x1C002},
        {6, 2, {1, 5, 6, 4, 25, 10, 0xFF, 0, 0, 0, 0xFF, 0}, 0x410},
        {0, 2, {1, 5, 6, 4, 25, 10, 0xFF, 0, 0, 0, 0xFF, 0}, 0},
        {0, 3, {2, 5, 6, 1, 25, 10, 0xFF, 0, 0, 0, 0xFF, 0}, 0x110},
        {6, 4, {2, 25, 5, 0, 0xFF, 0}, 0x27},
        {6, 4, {1, 25, 5, 0, 0xFF, 0}, 0},
        {1, 5, {1, 25, 5, 0, 0xFF, 0}, 0x27},
        {0, 5, {1, 25, 5, 0, 0xFF, 0}, 0},
        {0, 5, {0, 25, 5, 0, 0xFF, 0}, 0x27},
        {0, 6, {4, 25, 9, 50, 0, 0xFF, 0, 0}, 0x2040},
        {0, 7, {25, 3, 9, 50, 0xFF, 0, 0, 0}, 0x87},
        // Another species lights nothing.
        {0, 0, {7, 26, 1, 2, 10, 0, 0xFF, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // Frees the previous case's list, so that the scan meets one list at a time.
        AreaMap_FreeLists();
        gAreaMap.edition = c.edition;
        AreaMapTestPlace p{4, 0, {}};
        p.lists[c.list] = c.bytes;
        Install(0, AreaMapTestEntry({p}));
        // Has to come before the scan, which sets flags on these copies. Copying also drops the
        // flags of the case before: the 0 expected for edition 0 directly follows a 0x410 on the
        // same area.
        AreaMap_CopyMarkers(0);
        gAreaMap.foundCount = 0;
        AreaMap_ScanSpecies();
        EXPECT_EQ(Flags(4), c.flags) << "list " << c.list + 1 << " edition " << c.edition;
        EXPECT_EQ(gAreaMap.foundCount, c.flags != 0 ? 1 : 0) << c.list + 1;
    }
}

TEST_F(AreaMapData, ScanStopsKindListsAtTheKindByteAndIgnoresUnknownAreas) {
    Markers(5);
    gAreaMap.edition = 0;
    AreaMapTestPlace p{2, 0, {}};
    // The kind byte ends the scan's reading; the second entry is not seen by it.
    p.lists[3] = {0xFF, 5, 6, 1, 7, 10, 1, 5, 6, 2, 25, 10, 0, 0, 0, 0, 0xFF, 0};
    // Area 40 holds the species but has no marker, as Markers(5) stops at area 5. It must not be
    // counted as found either.
    AreaMapTestPlace unknown{40, 0, {}};
    unknown.lists[0] = {7, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0};
    Install(0, AreaMapTestEntry({p, unknown}));
    AreaMap_CopyMarkers(0);
    AreaMap_ScanSpecies();
    EXPECT_EQ(Flags(2), 0u);
    EXPECT_EQ(gAreaMap.foundCount, 0);
    // The details read on to the species byte's end.
    AreaDetails d{};
    // Here the list ends at the 0xFF in an entry's fifth byte, the species, which the third entry
    // has. The second entry is therefore reached, and its kind 1 fills the first kind slot.
    EXPECT_EQ(AreaMap_CollectDetails(&d, 2, 0), 1);
    EXPECT_EQ(d.bytes[AREA_DETAILS_KIND_OTHER + 4], 25);
}

TEST_F(AreaMapData, RegionChoicePerEdition) {
    Markers(5);
    // Both places are area 1; they differ just in whether a list holds the species, so the choice
    // can't depend on the records' presence.
    AreaMapTestPlace lit{1, 0, {}};
    lit.lists[0] = {1, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0};
    AreaMapTestPlace dark{1, 0, {}};
    struct Case {
        std::uint16_t edition;
        bool in[3];
        std::uint16_t region;
        std::uint16_t notFound;
    };
    // Editions 0, 1 and 6 look at regions 0 and 1: edition 1 moves on to region 1 when region 0
    // lacks the species, and edition 6 settles on region 0 with notFound set although region 2 has
    // it. Editions 2 and 3 look at region 2 alone, so edition 3 fails despite regions 0 and 1.
    // Edition 7 gets region 2 and notFound even with the species in all three.
    for (const Case& c : {Case{0, {true, true, false}, 0, 0}, Case{1, {false, true, true}, 1, 0},
                          Case{6, {false, false, true}, 0, 1}, Case{2, {true, true, true}, 2, 0},
                          Case{3, {true, true, false}, 2, 1}, Case{7, {true, true, true}, 2, 1}}) {
        AreaMap_FreeLists();
        gAreaMap.edition = c.edition;
        for (std::uint16_t r = 0; r < 3; ++r) Install(r, AreaMapTestEntry({c.in[r] ? lit : dark}));
        AreaMap_ChooseRegion();
        EXPECT_EQ(gAreaMap.region, c.region) << c.edition;
        EXPECT_EQ(gAreaMap.notFound, c.notFound) << c.edition;
        EXPECT_EQ(gAreaMap.list, gAreaMap.lists[c.region]);
        EXPECT_EQ(gAreaMap.selectedArea, 0);
    }
}

TEST_F(AreaMapData, DetailsFillTheirSlots) {
    gAreaMap.edition = 0;
    AreaMapTestPlace p{5, 1, {}};
    // Code 7 is 1 + 2 + 4, so this one entry fills the morning, day and night slots; the second
    // entry's code 8 goes to the untimed slot.
    p.lists[0] = {7, 25, 2, 4, 30, 8, 25, 3, 3, 5, 0, 0xFF, 0, 0, 0};
    p.lists[1] = {2, 25, 9, 9, 1, 0, 0xFF, 0, 0, 0};
    // Kind 2 twice: the first stays.
    p.lists[3] = {2, 5, 6, 1, 25, 10, 2, 7, 8, 1, 25, 20, 0xFF, 0, 0, 0, 0xFF, 0};
    // The first of the species whatever its edition code.
    p.lists[5] = {2, 25, 12, 0, 25, 13, 0xFF, 0xFF, 0};
    // Codes 1, 2 and 4 fill the three level slots with 10, 11 and 12. The repeated code 1 comes
    // too late: its 13 must not replace the 10.
    p.lists[6] = {1, 25, 10, 5, 2, 25, 11, 5, 4, 25, 12, 5, 1, 25, 13, 5, 0, 0xFF, 0, 0};
    p.lists[7] = {25, 3, 9, 50, 25, 4, 9, 50, 0xFF, 0, 0, 0};
    Install(0, AreaMapTestEntry({p}));
    // The details are read from the current list, which is set by hand because no region is chosen
    // here.
    gAreaMap.list = gAreaMap.lists[0];
    AreaDetails d{};
    // The result counts the lists that contributed, not the slots filled: six lists hold the
    // species, while ten slots are written.
    EXPECT_EQ(AreaMap_CollectDetails(&d, 5, 1), 6);
    const std::uint8_t* b = d.bytes;
    EXPECT_EQ(b[AREA_DETAILS_MORNING], 7);
    EXPECT_EQ(b[AREA_DETAILS_DAY + 2], 9) << "list 2 overwrites the day slot";
    EXPECT_EQ(b[AREA_DETAILS_NIGHT + 4], 30);
    EXPECT_EQ(b[AREA_DETAILS_UNTIMED], 8);
    EXPECT_EQ(b[AREA_DETAILS_KIND_OTHER], 0) << "no kind 1";
    // Kind slots are six bytes each, so kind 2 sits at offset 6. Its last byte is 10 from the
    // first entry, not 20 from the second.
    EXPECT_EQ(b[AREA_DETAILS_KIND_OTHER + 6 + 5], 10);
    EXPECT_EQ(b[AREA_DETAILS_EDITION_OTHER], 2);
    EXPECT_EQ(b[AREA_DETAILS_EDITION_OTHER + 2], 12);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b[AREA_DETAILS_LEVELS + 4 * i + 2], 10 + i);
    EXPECT_EQ(b[AREA_DETAILS_RANGE + 1], 3);
    AreaDetails none{};
    // Area 5 exists but has no sub-area 2. Both numbers must match, so nothing is collected.
    EXPECT_EQ(AreaMap_CollectDetails(&none, 5, 2), 0);
}

TEST_F(AreaMapData, FloorsAndTheirNeighbours) {
    Markers(5);
    std::vector<AreaMapTestPlace> places;
    // Four floors of area 2, of which floor 2 holds species 26 instead of 25 and so has to be
    // passed over.
    for (std::int16_t sub = 0; sub <= 3; ++sub) {
        AreaMapTestPlace p{2, sub, {}};
        p.lists[0] = {1, static_cast<std::uint8_t>(sub == 2 ? 26 : 25), 1, 2, 10, 0, 0xFF, 0, 0, 0};
        places.push_back(p);
    }
    Install(0, AreaMapTestEntry(places));
    gAreaMap.list = gAreaMap.lists[0];
    EXPECT_EQ(AreaMap_PickSubArea(2), 0);
    // Area 3 has a marker but no record, and 0xFFFF reports that no floor was found.
    EXPECT_EQ(AreaMap_PickSubArea(3), 0xFFFF);
    AreaMap_FindSubAreaNeighbours(2, 1);
    // From floor 1 the next one up is 3, because floor 2 lacks the species. From floor 3 there is
    // nothing higher, which gives -1.
    EXPECT_EQ(gAreaMap.lowerSub, 0);
    EXPECT_EQ(gAreaMap.higherSub, 3);
    AreaMap_FindSubAreaNeighbours(2, 3);
    EXPECT_EQ(gAreaMap.lowerSub, 1);
    EXPECT_EQ(gAreaMap.higherSub, -1);
    AreaMap_Select(2, 3);
    EXPECT_EQ(gAreaMap.selectedRecord, &gAreaMap.list[3]);
    EXPECT_EQ(gAreaMapDetailColumns[0], 30);
}

TEST_F(AreaMapData, SteppingWrapsOverLitAreas) {
    Markers(10);
    std::vector<AreaMapTestPlace> places;
    for (const std::int16_t area : {3, 6, 8}) {
        AreaMapTestPlace p{area, 0, {}};
        p.lists[0] = {1, 25, 1, 2, 10, 0, 0xFF, 0, 0, 0};
        places.push_back(p);
    }
    Install(0, AreaMapTestEntry(places));
    // The markers must be copied and scanned before stepping, since stepping goes by the lit
    // flags.
    AreaMap_CopyMarkers(0);
    AreaMap_ScanSpecies();
    ASSERT_EQ(gAreaMap.foundCount, 3);
    std::vector<std::int16_t> up;
    for (int i = 0; i < 4; ++i) up.push_back(AreaMap_SelectNextArea()->area);
    // With no area selected, stepping starts at the lowest lit area, and the fourth step wraps
    // from 8 back to 3.
    EXPECT_EQ(up, (std::vector<std::int16_t>{3, 6, 8, 3}));
    std::vector<std::int16_t> down;
    for (int i = 0; i < 4; ++i) down.push_back(AreaMap_SelectPrevArea()->area);
    // The steps up left area 3 selected, so the first step down wraps to 8.
    EXPECT_EQ(down, (std::vector<std::int16_t>{8, 6, 3, 8}));
    EXPECT_EQ(gAreaMap.selectedSub, 0);
    // Nothing lit: both give up.
    Markers(10);
    AreaMap_CopyMarkers(1);
    EXPECT_EQ(AreaMap_SelectNextArea(), nullptr);
    EXPECT_EQ(AreaMap_SelectPrevArea(), nullptr);
}

TEST_F(AreaMapData, ATableWithoutItsEndStopsAtTheEntry) {
    AreaMapTestPlace p{1, 0, {}};
    std::vector<std::uint8_t> entry = AreaMapTestEntry({p, p}, {}, false);
    // Table 0 runs into table 1's offset: the records stop where the entry ends.
    entry.resize(8 + 2 * AREA_RECORD_BYTES);
    Install(0, entry);
    const AreaRecord* r = gAreaMap.lists[0];
    ASSERT_NE(r, nullptr);
    // The entry holds two records and no end record, so this -1 was added by the conversion
    // itself.
    EXPECT_EQ(r[2].area, -1);
    // Table 1 past the entry is empty.
    PutBe32(entry, 4, 0x10000);
    Install(1, entry, 1);
    // An unreachable table still yields a list, one that holds nothing but the end record, so
    // callers can walk it without a null check.
    ASSERT_NE(gAreaMap.lists[1], nullptr);
    EXPECT_EQ(gAreaMap.lists[1][0].area, -1);
}

TEST_F(AreaMapData, AListWithoutItsEndStopsAtTheEntrysEnd) {
    Markers(3);
    AreaMapTestPlace p{1, 0, {}};
    // The last list of the entry has no end entry and a partial entry after its one full entry.
    p.lists[7] = {25, 3, 9, 50, 25, 3};
    Install(0, AreaMapTestEntry({p}));
    AreaMap_CopyMarkers(0);
    AreaMap_ScanSpecies();
    // The full entry counts just as in a terminated list. Entries here are four bytes, so the
    // trailing 25, 3 must not be read as another one.
    EXPECT_EQ(Flags(1), 0x87u);
    AreaDetails d{};
    EXPECT_EQ(AreaMap_CollectDetails(&d, 1, 0), 1);
}

} // namespace
} // namespace KorvaneTest
