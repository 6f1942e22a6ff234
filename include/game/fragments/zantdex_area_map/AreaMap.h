#pragma once

/* The area map, "fragment46": where a species is met on a handheld game's world maps. This part is
 * its encounter data: the area lists of the encounter archive, the place markers, the species scan
 * that lights them, the details of one place and the stepping between places and floors. */

#include "game/core/AssetArchive.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AREA_MAP_ROM_START 0x48B920u
#define AREA_MAP_ROM_END 0x49B780u
#define AREA_MAP_MARKERS 56
#define AREA_MAP_REGIONS 3
#define AREA_MAP_LISTS 8
#define AREA_RECORD_BYTES 40
#define AREA_MAP_RATE_GROUP 43

/* A loaded area record: list pointers into the loaded archive entry (null for none). */
typedef struct AreaRecord {
    int16_t area;
    int16_t sub;
    const uint8_t* lists[AREA_MAP_LISTS];
    /* Bytes from each list to the end of its entry: a list is never read past it. */
    uint32_t listBytes[AREA_MAP_LISTS];
    uint32_t nameIndex;
} AreaRecord;

typedef struct AreaMarker {
    int16_t area;
    uint16_t unused;
    uint32_t flags;
    int16_t a, b, c;
    uint16_t unused2;
} AreaMarker;

typedef struct AreaDetails {
    uint8_t bytes[80];
} AreaDetails;

enum {
    AREA_DETAILS_MORNING = 2,
    AREA_DETAILS_DAY = 7,
    AREA_DETAILS_NIGHT = 12,
    AREA_DETAILS_UNTIMED = 17,
    AREA_DETAILS_KIND_EDITION6 = 22,
    AREA_DETAILS_KIND_OTHER = 40,
    AREA_DETAILS_EDITION6 = 58,
    AREA_DETAILS_EDITION_OTHER = 61,
    AREA_DETAILS_LEVELS = 64,
    AREA_DETAILS_RANGE = 76,
};

#define AREA_FLAGS_MORNING 0x4901u
#define AREA_FLAGS_DAY 0x9202u
#define AREA_FLAGS_NIGHT 0x12404u

typedef struct AreaMapState {
    uint16_t edition;
    uint16_t region;
    int32_t detailsAllowed;
    int16_t species;
    int16_t receivedSpecies;
    AreaRecord* lists[AREA_MAP_REGIONS];
    AreaRecord* list;
    int16_t foundCount;
    int16_t selectedArea;
    int16_t selectedSub;
    int16_t lowerSub, higherSub;
    const AreaRecord* selectedRecord;
    uint16_t notFound;
    AreaDetails details;
    AreaMarker markers[AREA_MAP_MARKERS];
} AreaMapState;

extern AreaMapState gAreaMap;
/* The overlay's initial marker tables, one big-endian 56-entry table a region (zeros until the
 * data image is lifted). */
extern uint8_t gAreaMapMarkerTables[AREA_MAP_REGIONS][AREA_MAP_MARKERS * 16];

/* The edition index of a Cartlink game id: 5, 6, 7 give 1, 0, 6; 1..4 give 2..5; else 0. */
uint16_t AreaMap_EditionOf(int32_t gameId);
int32_t AreaMap_IsSecondGeneration(uint16_t edition);
/* Table `table` of archive entry `entry`, converted into an array from the system pool ended by
 * its end record; null when the entry or the pool fails (the region then has no places). */
AreaRecord* AreaMap_LoadAreaList(AssetArchive* archive, uint32_t entry, uint32_t table);
/* The same over an entry already in memory. */
AreaRecord* AreaMap_ConvertAreaList(const uint8_t* entry, uint32_t entryBytes, uint32_t table);
/* The three lists of the edition. */
void AreaMap_LoadLists(AssetArchive* archive);
/* Opens the encounter archive (header and table only, no caching) and loads the three lists. The
 * lists point into the loaded entries, so the archive is never closed here: it and its entries go
 * with the screen's heap mark. */
void AreaMap_LoadEncounterLists(void);
void AreaMap_FreeLists(void);
/* Copies region r's markers in (byte-swapped) and makes its list the one on show. */
void AreaMap_CopyMarkers(uint16_t region);
void AreaMap_ScanSpecies(void);
void AreaMap_ChooseRegion(void);
int32_t AreaMap_CollectDetails(AreaDetails* details, int16_t area, int16_t sub);
uint16_t AreaMap_PickSubArea(int16_t area);
void AreaMap_FindSubAreaNeighbours(int16_t area, int16_t sub);
/* The selection steps for area v at sub-area s (s < 0: picked). */
void AreaMap_Select(int16_t area, int32_t sub);
AreaMarker* AreaMap_SelectNextArea(void);
AreaMarker* AreaMap_SelectPrevArea(void);
const char* AreaMap_GetRateText(int32_t rate);
/* The details panel's measurements the selection resets (both column widths 30, frame 0). */
extern int32_t gAreaMapDetailColumns[2];
extern int32_t gAreaMapDetailFrames;

#ifdef __cplusplus
}
#endif
