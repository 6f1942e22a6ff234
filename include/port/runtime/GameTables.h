#pragma once

/* The tables generated from the game's build that describe its data in the ROM image and map its
 * console addresses to host objects. They come as one replaceable set with every count beside its
 * table; every search uses those counts. The program carries an empty set until the game's code is
 * part of it; tests install small synthetic sets with the real layouts and orders. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Segment table: entry 0 "resident", 1 "absolute", then the overlays sorted by name in byte order. */
typedef struct SegmentTableEntry {
    const char* name;
    uint32_t consoleBase;
    uint32_t romOffset;
} SegmentTableEntry;

/* Ranges of console memory whose initial contents come from a segment image; searched linearly,
 * the first containing range wins. */
typedef struct SegmentMapEntry {
    uint32_t consoleStart;
    uint32_t length;
    uint32_t imageOffset;
    uint32_t segmentIndex;
} SegmentMapEntry;

/* Console addresses standing for host functions or host objects; ascending by address. */
typedef struct GameAddressEntry {
    uint32_t address;
    uint32_t zero;
    void* host;
} GameAddressEntry;

/* A symbol of the game's initialised data; ascending by console start, non-overlapping. */
typedef struct DataImageSymbol {
    uint32_t consoleStart;
    uint32_t consoleSize;
    uint32_t count;
    int32_t type;
    uint32_t segment;
    uint32_t zeroInitialised;
    uint64_t imageOffset;
    void* hostStorage;
} DataImageSymbol;

typedef struct DataImageType {
    uint32_t consoleElementSize;
    uint32_t hostElementSize;
    uint32_t firstField;
    uint32_t fieldCount;
} DataImageType;

/* Field kinds. */
enum {
    DATA_FIELD_SCALAR = 0,
    DATA_FIELD_DATA_POINTER = 1,
    DATA_FIELD_CODE_POINTER = 2,
    DATA_FIELD_MAYBE_POINTER = 3,
    DATA_FIELD_NESTED = 4,
    DATA_FIELD_BIT_FIELD = 5,
    DATA_FIELD_RAW = 6,
};

typedef struct DataImageField {
    int32_t kind;
    int32_t consoleOffset;
    int32_t hostOffset;
    int32_t width;
    int32_t count;
    int32_t consoleStride;
    int32_t hostStride;
    int32_t type;
    int32_t bitOffset;
    int32_t hostBitShift;
    int32_t bitWidth;
    int32_t reserved;
} DataImageField;

typedef uint32_t (*FragmentEntryFunction)(uint32_t argument, void* pointer);

/* One statically linked overlay; ascending ROM offset, searched linearly. */
typedef struct FragmentRegistryEntry {
    uint32_t romOffset;
    uint32_t consoleBase;
    FragmentEntryFunction entry;
    const char* name;
    /* Where its ROM range ends: what the game's loader reads. */
    uint32_t romEnd;
} FragmentRegistryEntry;

typedef void (*GameFunction)(void);

/* Compiled game functions; ascending by (ROM offset, console address), unique. ROM offset 0 is
 * resident code. */
typedef struct CodeAddressEntry {
    uint32_t romOffset;
    uint32_t consoleAddress;
    GameFunction function;
} CodeAddressEntry;

/* A table of the game's own: its entries ascending by (ROM offset, console address). */
typedef struct CodeAddressTable {
    const CodeAddressEntry* entries;
    uint32_t count;
} CodeAddressTable;

typedef struct GameTables {
    const SegmentTableEntry* segments;
    uint32_t segmentCount;
    const SegmentMapEntry* segmentMap;
    uint32_t segmentMapCount;
    const GameAddressEntry* functions;
    uint32_t functionCount;
    const GameAddressEntry* data;
    uint32_t dataCount;
    DataImageSymbol* symbols;
    uint32_t symbolCount;
    const DataImageType* types;
    uint32_t typeCount;
    const DataImageField* fields;
    uint32_t fieldCount;
    const uint32_t* boundaries;
    uint32_t boundaryCount;
    const FragmentRegistryEntry* fragments; /* followed by an entry whose name is null */
    uint32_t fragmentCount;                 /* entries before that terminator */
    const CodeAddressEntry* codeAddresses;
    uint32_t codeAddressCount;
    /* Index of the display-command type in the type table, or -1. */
    int32_t displayCommandType;
} GameTables;

/* Installs a set (it must live as long as it is installed); null installs the empty set. */
void Port_InstallGameTables(const GameTables* tables);
/* Never null. */
const GameTables* Port_GetGameTables(void);

/* The image of a segment (cached), expanded when it is a "PERS-SZP" container; null without a ROM
 * image or for an unknown segment. */
const uint8_t* Port_LoadSegmentImage(int32_t segmentIndex, uint64_t* length);
/* Exact lookup in the function table. */
void* Port_FindGameFunction(uint32_t address);
/* The same, then one big-endian jump followed through the segment images. */
void* Port_GameFunctionToHost(uint32_t address);
/* A pointer into the raw segment image for [address, address + length), or null. */
const uint8_t* Port_SegmentDataPointer(uint32_t address, uint32_t length);
/* 1 for addresses up to 0xFFFFF, an overlay whose base lies in the address's megabyte, 0 for other
 * resident addresses, -1 for the rest. */
int32_t Port_SegmentIndexOf(uint32_t address);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the cached segment images (tests only). */
void ResetSegmentImagesForTests();
} // namespace Port
#endif
