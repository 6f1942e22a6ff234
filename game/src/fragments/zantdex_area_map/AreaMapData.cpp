// The area map's encounter data: the area lists, the markers, the species scan, the details of a
// place and the stepping between places and floors.

#include "game/fragments/zantdex_area_map/AreaMap.h"

#include "game/core/Pools.h"
#include "game/graphics/Messages.h"

#include <cstdint>
#include <cstring>

extern "C" {

// The state the functions here work on. The edition has to be set before the lists are loaded, and
// the species, lists and marker tables before AreaMap_ChooseRegion. The region's list and markers
// are then what the scan, the details and the stepping read.
AreaMapState gAreaMap;
// Raw 16-byte big-endian records: area at byte 0, starting flags at 4 and three 16-bit values at
// 8, 10 and 12. AreaMap_CopyMarkers decodes them, and an area of -1 ends the table for FindMarker.
uint8_t gAreaMapMarkerTables[AREA_MAP_REGIONS][AREA_MAP_MARKERS * 16];
// Widths of the label and level columns. AreaMap_Select sets both back to 30, and the drawing code
// then widens them to the longest text of the selection.
int32_t gAreaMapDetailColumns[2];
// Frames the details have been up for the selection, counted to 4 and then held. AreaMap_Select
// clears it, which hides the panel's texts again while their columns are measured.
int32_t gAreaMapDetailFrames;

} // extern "C"

namespace {

constexpr std::uint16_t kEdition6 = 6;
constexpr std::uint32_t kEncounterRomStart = 0x48B920, kEncounterRomEnd = 0x49B780;

struct ListShape {
    std::uint32_t size;
    std::uint32_t species;
};
// Entry size and species byte of lists 1 to 8.
constexpr ListShape kShapes[AREA_MAP_LISTS] = {{5, 1}, {5, 1}, {6, 4}, {6, 4}, {3, 1}, {3, 1}, {4, 1}, {4, 0}};

// Built byte by byte, so neither the alignment of p nor the host's byte order matters. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Signed on purpose: the bytes FF FF read as -1, which is the end mark of the area and marker
// tables.
std::int16_t Be16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] << 8 | p[1]);
}

// Calls f for each entry of list n (0-based) up to its end entry: the kind byte ends the kind lists
// for the scan, the species byte for everything else. A list never runs past its loaded entry.
template <typename F>
void ForEachEntry(const AreaRecord& r, std::int32_t n, bool kindEnds, F&& f) {
    const std::uint8_t* list = r.lists[n];
    if (list == nullptr) return;
    const ListShape shape = kShapes[n];
    // An entry with 0xFF in its kind byte but a real species byte ends lists 2 and 3 for the scan,
    // while the details walk on past it.
    const std::uint32_t endByte = kindEnds && (n == 2 || n == 3) ? 0 : shape.species;
    // A whole entry has to fit. With 13 bytes left and 5-byte entries, offsets 0 and 5 are visited
    // and 10 is not, since 15 is past the end.
    for (std::uint32_t off = 0; off + shape.size <= r.listBytes[n]; off += shape.size) {
        const std::uint8_t* e = list + off;
        if (e[endByte] == 0xFF) return;
        // A callback returns false to stop the walk, as the first-match searches do, and true to
        // go on.
        if (!f(e)) return;
    }
}

bool Matches(const std::uint8_t* e, std::int32_t n) {
    return e[kShapes[n].species] == static_cast<std::uint8_t>(gAreaMap.species);
}

// The first marker with the area wins and the end mark stops the search, so asking for -1 gives
// nullptr. The pointer leads into gAreaMap.markers, whose contents the next AreaMap_CopyMarkers
// replaces.
AreaMarker* FindMarker(std::int16_t area) {
    for (AreaMarker& m : gAreaMap.markers) {
        if (m.area == -1) return nullptr;
        if (m.area == area) return &m;
    }
    return nullptr;
}

// The flag bits an entry adds to its area's marker. Zero is a valid answer and means that the
// entry matches the species but lights nothing.
std::uint32_t Contribution(std::int32_t n, const std::uint8_t* e) {
    switch (n) {
    case 0: return e[0];
    case 1: return e[0] | 0x1C000u;
    case 2:
    // The time bits of byte 3 move up to bit 8 and above: a value of 5 gives 0x510.
    case 3: return static_cast<std::uint32_t>(e[3]) << 8 | 0x10u;
    case 4: return e[0] == 2 ? 0x27u : 0;
    // Editions 1 and 0 each accept entries carrying their own number; with another edition this
    // list adds nothing.
    case 5: return (gAreaMap.edition == 1 && e[0] == 1) || (gAreaMap.edition == 0 && e[0] == 0) ? 0x27u : 0;
    // The time bits move up to bit 11 and above: a value of 7 gives 0x3840.
    case 6: return static_cast<std::uint32_t>(e[0]) << 11 | 0x40u;
    default: return 0x87u;
    }
}

// The lists the edition reads, in the scan's order.
void ScanOrder(std::int32_t out[6]) {
    const bool six = gAreaMap.edition == kEdition6;
    const std::int32_t order[6] = {0, 1, six ? 2 : 3, six ? 4 : 5, 6, 7};
    // The size is taken from order, because an array parameter is a pointer and sizeof out would
    // give the pointer's size.
    std::memcpy(out, order, sizeof order);
}

// Searches the shown region's list and returns the first record with this area and sub-area. The
// result points into that list, so it must not be kept past AreaMap_FreeLists.
const AreaRecord* FindRecord(std::int16_t area, std::int16_t sub) {
    for (const AreaRecord* r = gAreaMap.list; r != nullptr && r->area != -1; ++r) {
        if (r->area == area && r->sub == sub) return r;
    }
    return nullptr;
}

// Runs a full collection into a scratch copy, so asking whether a sub-area has anything for the
// species leaves gAreaMap.details alone. Each call walks the whole region list.
std::int32_t DetailsCount(std::int16_t area, std::int16_t sub) {
    AreaDetails scratch{};
    return AreaMap_CollectDetails(&scratch, area, sub);
}

} // namespace

extern "C" {

// Ids 1 to 7 map one to one onto editions 0 to 6: 1 to 4 become 2 to 5, 5 becomes 1, 6 becomes 0
// and 7 becomes 6. Any other id falls back to 0, the same answer as for id 6.
uint16_t AreaMap_EditionOf(int32_t gameId) {
    switch (gameId) {
    case 5: return 1;
    case 6: return 0;
    case 7: return 6;
    case 1:
    case 2:
    case 3:
    case 4: return static_cast<std::uint16_t>(gameId + 1);
    default: return 0;
    }
}

int32_t AreaMap_IsSecondGeneration(uint16_t edition) {
    // 0x43 has bits 0, 1 and 6 set, so those three editions answer 1. The range test comes first
    // because a shift by 32 or more is undefined.
    return edition <= 6 && ((0x43u >> edition) & 1u) != 0 ? 1 : 0;
}

// Turns one big-endian table into an array of records closed by an area of -1. The caller owns the
// array and returns it to the system pool, but its list pointers lead into entry, which must stay
// in memory as long as the records are used. Bad arguments or a failed allocation give nullptr.
AreaRecord* AreaMap_ConvertAreaList(const uint8_t* entry, uint32_t entryBytes, uint32_t table) {
    // The first 8 bytes are the offsets of tables 0 and 1, so a shorter entry cannot be read.
    if (entry == nullptr || entryBytes < 8 || table > 1) return nullptr;
    const std::uint32_t start = Be32(entry + 4 * table);
    // A table past the entry holds no places; a table without its end record ends with the entry.
    std::uint32_t count = 0;
    if (start < entryBytes) {
        // The size test has to come before the area is read, so that a table cut off by the end of
        // the entry is not read past it.
        while (start + (count + 1) * AREA_RECORD_BYTES <= entryBytes &&
               Be16(entry + start + count * AREA_RECORD_BYTES) != -1) {
            ++count;
        }
    }
    // One record more than the count, for the end record. A table without places still gives a
    // valid array that holds just this one.
    auto* out = static_cast<AreaRecord*>(Pool_AllocSystem((count + 1) * sizeof(AreaRecord)));
    if (out == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = entry + start + i * AREA_RECORD_BYTES;
        AreaRecord& r = out[i];
        // Resets the record first, so that a list skipped below is left null, which ForEachEntry
        // takes as empty.
        r = AreaRecord{};
        r.area = Be16(p);
        r.sub = Be16(p + 2);
        for (std::int32_t n = 0; n < AREA_MAP_LISTS; ++n) {
            // The eight offsets follow the two 16-bit ids: list 0 at byte 4, list 7 at byte 32,
            // and the name index after them at 36.
            const std::uint32_t offset = Be32(p + 4 + 4 * n);
            // An offset past the loaded entry is taken as no list.
            if (offset == 0 || offset >= entryBytes) continue;
            r.lists[n] = entry + offset;
            // The limit is all that remains of the entry, not the list's own length; within it the
            // walk relies on the 0xFF end entry.
            r.listBytes[n] = entryBytes - offset;
        }
        r.nameIndex = Be32(p + 36);
    }
    out[count] = AreaRecord{};
    out[count].area = -1;
    // The count may have stopped at the end of the entry instead of at an end record, so the same
    // bound is tested again before the record's other fields are copied.
    if (start < entryBytes && start + (count + 1) * AREA_RECORD_BYTES <= entryBytes) {
        const std::uint8_t* end = entry + start + count * AREA_RECORD_BYTES;
        out[count].sub = Be16(end + 2);
        out[count].nameIndex = Be32(end + 36);
    }
    return out;
}

// The index is checked before the archive is asked for the entry. A failed load arrives at the
// conversion as null and comes back as nullptr.
AreaRecord* AreaMap_LoadAreaList(AssetArchive* archive, uint32_t entry, uint32_t table) {
    if (archive == nullptr || entry >= archive->count) return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(AssetArchive_LoadEntry(archive, entry));
    return AreaMap_ConvertAreaList(bytes, archive->entries[entry].size, table);
}

// Fills regions 0, 1 and 2. Edition 6 takes tables 0 and 1 of entry 6 and then table 0 of entry 0;
// edition 4 takes tables 0 and 1 of entry 0 and then table 0 of entry 4. Each list is an
// allocation of its own. Old pointers are overwritten without being freed, so AreaMap_FreeLists
// has to run before a second load.
void AreaMap_LoadLists(AssetArchive* archive) {
    const std::uint16_t e = gAreaMap.edition;
    if (AreaMap_IsSecondGeneration(e)) {
        gAreaMap.lists[0] = AreaMap_LoadAreaList(archive, e, 0);
        gAreaMap.lists[1] = AreaMap_LoadAreaList(archive, e, 1);
        gAreaMap.lists[2] = AreaMap_LoadAreaList(archive, 0, 0);
    } else {
        gAreaMap.lists[0] = AreaMap_LoadAreaList(archive, 0, 0);
        gAreaMap.lists[1] = AreaMap_LoadAreaList(archive, 0, 1);
        gAreaMap.lists[2] = AreaMap_LoadAreaList(archive, e, 0);
    }
}

void AreaMap_LoadEncounterLists(void) {
    if (AssetArchive* archive = AssetArchive_Open(kEncounterRomStart, kEncounterRomEnd, 1, 1)) {
        AreaMap_LoadLists(archive);
    }
}

void AreaMap_FreeLists(void) {
    // Taken by reference, so that the null below lands in the array itself and a second call frees
    // nothing twice.
    for (AreaRecord*& list : gAreaMap.lists) {
        if (list != nullptr) Pool_FreeSystem(list);
        list = nullptr;
    }
    // Both of these point into the arrays just freed. With list null, the searches, the scan and
    // the details find nothing instead of reading freed memory.
    gAreaMap.list = nullptr;
    gAreaMap.selectedRecord = nullptr;
}

// Puts a region's markers back to their table values, dropping what a scan added, and makes its
// list the current one. Run it before AreaMap_ScanSpecies. A region out of range changes nothing.
void AreaMap_CopyMarkers(uint16_t region) {
    if (region >= AREA_MAP_REGIONS) return;
    const std::uint8_t* table = gAreaMapMarkerTables[region];
    for (std::int32_t i = 0; i < AREA_MAP_MARKERS; ++i) {
        const std::uint8_t* p = table + 16 * i;
        AreaMarker& m = gAreaMap.markers[i];
        m = AreaMarker{};
        m.area = Be16(p);
        m.flags = Be32(p + 4);
        m.a = Be16(p + 8);
        m.b = Be16(p + 10);
        m.c = Be16(p + 12);
    }
    gAreaMap.region = region;
    gAreaMap.list = gAreaMap.lists[region];
}

// Adds to the markers and to foundCount without clearing either, so the caller resets both first.
// Records of one area share a marker, which is therefore counted once however many of its
// sub-areas match.
void AreaMap_ScanSpecies(void) {
    std::int32_t order[6];
    ScanOrder(order);
    for (const AreaRecord* r = gAreaMap.list; r != nullptr && r->area != -1; ++r) {
        for (const std::int32_t n : order) {
            ForEachEntry(*r, n, true, [&](const std::uint8_t* e) {
                if (!Matches(e, n)) return true;
                AreaMarker* m = FindMarker(r->area);
                // An area without a marker is passed over, and the rest of the list is still
                // walked.
                if (m == nullptr) return true;
                const std::uint32_t before = m->flags;
                m->flags |= Contribution(n, e);
                // The count is of markers lit: an entry that adds nothing lights none.
                if (before == 0 && m->flags != 0) ++gAreaMap.foundCount;
                return true;
            });
        }
    }
}

void AreaMap_ChooseRegion(void) {
    std::int32_t counts[AREA_MAP_REGIONS] = {};
    for (std::uint16_t r = 0; r < AREA_MAP_REGIONS; ++r) {
        // Each pass overwrites the markers, so just the counts survive from one region to the
        // next. After the loop the markers and foundCount are those of region 2, whichever region
        // is chosen below.
        AreaMap_CopyMarkers(r);
        gAreaMap.foundCount = 0;
        AreaMap_ScanSpecies();
        counts[r] = gAreaMap.foundCount;
    }
    gAreaMap.notFound = 0;
    std::uint16_t show = 2;
    const std::uint16_t e = gAreaMap.edition;
    if (e > 6) {
        gAreaMap.notFound = 1;
    } else if (AreaMap_IsSecondGeneration(e)) {
        if (counts[0] + counts[1] == 0) {
            gAreaMap.notFound = 1;
            show = 0;
        } else {
            // Region 0 is preferred: counts of 3 and 5 show region 0, counts of 0 and 5 show
            // region 1.
            show = counts[0] > 0 ? 0 : 1;
        }
    } else if (counts[2] == 0) {
        gAreaMap.notFound = 1;
    }
    gAreaMap.region = show;
    gAreaMap.list = gAreaMap.lists[show];
    // Area numbers start at 1, so 0 means nothing is selected yet and AreaMap_SelectNextArea
    // begins at area 1.
    gAreaMap.selectedArea = 0;
}

// Copies the matching raw entries into fixed slots and returns how many groups had one. Each
// matching record adds at most 8: one for each of the two timed lists, three kinds, and one each
// for the edition, level and range lists. The slots are not cleared here, so the caller passes
// zeroed details.
int32_t AreaMap_CollectDetails(AreaDetails* details, int16_t area, int16_t sub) {
    if (details == nullptr) return 0;
    std::uint8_t* d = details->bytes;
    const bool six = gAreaMap.edition == kEdition6;
    std::int32_t count = 0;
    for (const AreaRecord* r = gAreaMap.list; r != nullptr && r->area != -1; ++r) {
        if (r->area != area || r->sub != sub) continue;
        for (std::int32_t n = 0; n < 2; ++n) {
            bool any = false;
            ForEachEntry(*r, n, false, [&](const std::uint8_t* e) {
                if (!Matches(e, n)) return true;
                const std::uint8_t t = e[0];
                // A time byte of 7 fills all three timed slots and 8 fills the untimed one, while
                // a value such as 3 fills none and is not counted. Both lists write the same
                // slots, so the last match wins.
                const std::int32_t slots[4] = {t == 1 || t == 7 ? AREA_DETAILS_MORNING : -1,
                                               t == 2 || t == 7 ? AREA_DETAILS_DAY : -1,
                                               t == 4 || t == 7 ? AREA_DETAILS_NIGHT : -1,
                                               t == 8 ? AREA_DETAILS_UNTIMED : -1};
                for (const std::int32_t s : slots) {
                    if (s < 0) continue;
                    std::memcpy(d + s, e, 5);
                    any = true;
                }
                return true;
            });
            count += any ? 1 : 0;
        }
        const std::int32_t kindList = six ? 2 : 3;
        // The slots differ by edition, so AreaMap_BuildDetailLines has to be given the edition
        // that was in force here.
        const std::int32_t kindSlot = six ? AREA_DETAILS_KIND_EDITION6 : AREA_DETAILS_KIND_OTHER;
        bool kinds[3] = {};
        ForEachEntry(*r, kindList, false, [&](const std::uint8_t* e) {
            // The first match of each kind is kept, unlike in the timed lists. Kinds outside 1 to
            // 3 are ignored, which also keeps the slot index in range: kind 3 lands 12 bytes in.
            if (Matches(e, kindList) && e[0] >= 1 && e[0] <= 3 && !kinds[e[0] - 1]) {
                kinds[e[0] - 1] = true;
                std::memcpy(d + kindSlot + 6 * (e[0] - 1), e, 6);
            }
            return true;
        });
        for (const bool k : kinds) count += k ? 1 : 0;
        const std::int32_t editionList = six ? 4 : 5;
        ForEachEntry(*r, editionList, false, [&](const std::uint8_t* e) {
            if (!Matches(e, editionList)) return true;
            std::memcpy(d + (six ? AREA_DETAILS_EDITION6 : AREA_DETAILS_EDITION_OTHER), e, 3);
            ++count;
            return false;
        });
        std::int32_t levels = 0;
        ForEachEntry(*r, 6, false, [&](const std::uint8_t* e) {
            if (!Matches(e, 6)) return true;
            std::memcpy(d + AREA_DETAILS_LEVELS + 4 * levels, e, 4);
            // Stops after the third match, because the slots hold three entries of 4 bytes.
            return ++levels < 3;
        });
        count += levels > 0 ? 1 : 0;
        ForEachEntry(*r, 7, false, [&](const std::uint8_t* e) {
            if (!Matches(e, 7)) return true;
            std::memcpy(d + AREA_DETAILS_RANGE, e, 4);
            ++count;
            return false;
        });
    }
    return count;
}

// Of sub-areas 0 to 9, picks the one with details that stands first in the list, not the lowest
// number: with records in the order 2, 0, 1 and all of them matching, the answer is 2. Without a
// match it is 0xFFFF.
uint16_t AreaMap_PickSubArea(int16_t area) {
    std::uint16_t answer = 0xFFFF;
    const AreaRecord* best = nullptr;
    for (std::int16_t i = 0; i <= 9; ++i) {
        const AreaRecord* r = FindRecord(area, i);
        // The numbers are taken to run without a gap: with 0, 1 and 3 present, 3 is not looked at.
        if (r == nullptr) break;
        // Both pointers lead into the same array, so comparing them compares the records' places
        // in the list.
        if (DetailsCount(area, i) > 0 && (best == nullptr || r < best)) {
            best = r;
            answer = static_cast<std::uint16_t>(i);
        }
    }
    return answer;
}

// Looks for the nearest sub-area with details on either side and leaves -1 where there is none.
// Numbers without a record or a match are stepped over here, unlike in AreaMap_PickSubArea.
void AreaMap_FindSubAreaNeighbours(int16_t area, int16_t sub) {
    gAreaMap.lowerSub = -1;
    gAreaMap.higherSub = -1;
    for (std::int32_t i = sub - 1; i >= sub - 9 && i >= 0; --i) {
        if (DetailsCount(area, static_cast<std::int16_t>(i)) > 0) {
            gAreaMap.lowerSub = static_cast<std::int16_t>(i);
            break;
        }
    }
    if (sub > 9) return;
    const std::int32_t last = sub == 0 ? 9 : 10;
    for (std::int32_t i = sub + 1; i <= last; ++i) {
        const auto s = static_cast<std::int16_t>(i);
        if (FindRecord(area, s) != nullptr && DetailsCount(area, s) > 0) {
            gAreaMap.higherSub = s;
            break;
        }
    }
}

// A negative sub asks for the best one to be picked. If none is found, 0xFFFF becomes -1 in the
// signed copy. The details are cleared before they are collected, so no slot of the previous place
// remains.
void AreaMap_Select(int16_t area, int32_t sub) {
    gAreaMap.selectedArea = area;
    const auto s = static_cast<std::int16_t>(sub < 0 ? AreaMap_PickSubArea(area) : sub);
    gAreaMap.selectedSub = s;
    gAreaMap.details = AreaDetails{};
    AreaMap_CollectDetails(&gAreaMap.details, area, s);
    gAreaMapDetailColumns[0] = gAreaMapDetailColumns[1] = 30;
    gAreaMapDetailFrames = 0;
    AreaMap_FindSubAreaNeighbours(area, s);
    gAreaMap.selectedRecord = FindRecord(area, s);
}

AreaMarker* AreaMap_SelectNextArea(void) {
    const std::int16_t a = gAreaMap.selectedArea;
    std::int32_t n = a >= AREA_MAP_MARKERS ? 1 : a + 1;
    // Bounded, so that a table with nothing lit cannot hold the screen.
    for (std::int32_t tries = 0; tries < 2 * AREA_MAP_MARKERS + 2; ++tries) {
        AreaMarker* m = FindMarker(static_cast<std::int16_t>(n));
        // A number with no marker is taken as the end of the table, so the search starts again at
        // 1.
        if (m == nullptr) {
            n = 1;
            continue;
        }
        if (m->flags != 0) {
            // When the selected place is the one lit place, the search comes back to it and
            // returns it without selecting it again, so its panel does not restart.
            if (m->area != a) AreaMap_Select(m->area, -1);
            return m;
        }
        n = n >= AREA_MAP_MARKERS ? 1 : n + 1;
    }
    return nullptr;
}

AreaMarker* AreaMap_SelectPrevArea(void) {
    const std::int16_t a = gAreaMap.selectedArea;
    // The highest number may lie beyond the region's last marker. Missing numbers are therefore
    // stepped down through instead of wrapping, and AREA_MAP_MARKERS tries visit each number once.
    std::int32_t n = a < 2 ? AREA_MAP_MARKERS : a - 1;
    for (std::int32_t tries = 0; tries < AREA_MAP_MARKERS; ++tries) {
        AreaMarker* m = FindMarker(static_cast<std::int16_t>(n));
        if (m != nullptr && m->flags != 0) {
            if (m->area != a) AreaMap_Select(m->area, -1);
            return m;
        }
        n = n < 2 ? AREA_MAP_MARKERS : n - 1;
    }
    return nullptr;
}

// The bands meet without gaps for whole numbers: 0 and 1 give text 21, 2 to 5 give 22, 6 to 10
// give 23, 99 gives 27, and 100 or more gives 28.
const char* AreaMap_GetRateText(int32_t rate) {
    std::int32_t index = 28;
    if (rate < 2) index = 21;
    else if (rate < 6) index = 22;
    else if (rate <= 10) index = 23;
    else if (rate <= 20) index = 24;
    else if (rate <= 40) index = 25;
    else if (rate <= 80) index = 26;
    else if (rate < 100) index = 27;
    return Message_Get(AREA_MAP_RATE_GROUP, index);
}

} // extern "C"
