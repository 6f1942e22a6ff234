#pragma once

/* What the player has learned about each computer trainer (cards, levels, moves seen, items and a
 * Speed estimate per card), kept beside the flash save in "<flash path>.memory". A Speed range is a
 * u32: the low bound in bits 0..15, the high bound in bits 16..31. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 40 bits: byte 0 game, 1 cup, 2 division, 3 round, 4 trainer. */
typedef uint64_t TrainerMemoryKey;

typedef struct TrainerMemoryCard {
    uint8_t species;   /* 1..251; 0 an unused slot */
    uint8_t level;     /* 0 not known */
    uint8_t movesSeen; /* bit n: moves[n] seen */
    uint8_t flags;     /* bit 0 the Speed estimate is valid, bit 1 seen in battle */
    int16_t moves[4];
    uint16_t speedLow;
    uint16_t speedHigh;
    uint16_t statExpLow; /* the Stat Exp range the Speed range assumed; 0..0xFFFF any */
    uint16_t statExpHigh;
    int16_t item; /* 0 not known */
} TrainerMemoryCard;

typedef struct TrainerMemoryRecord {
    uint32_t keyLow; /* key bytes 0..3 */
    uint8_t trainer; /* key byte 4 */
    uint8_t flags;   /* bit 0 met, bit 1 cards known */
    uint8_t cardCount;
    TrainerMemoryCard cards[6];
    uint8_t name[32]; /* game text, zero-padded */
} TrainerMemoryRecord;

typedef struct TrainerMemoryStore {
    TrainerMemoryRecord* records;
    size_t count;
    size_t capacity;
    int dirty;
} TrainerMemoryStore;

/* One card seen at the start of a battle (10 bytes). */
typedef struct TrainerMemoryTeamEntry {
    uint8_t species;
    uint8_t level;
    uint16_t moves[4];
} TrainerMemoryTeamEntry;

const char* TrainerMemory_GetPath(void);
TrainerMemoryStore* TrainerMemory_Get(void);
void TrainerMemory_Save(void);

TrainerMemoryStore* TrainerMemoryStore_Create(void);
size_t TrainerMemoryStore_Count(const TrainerMemoryStore* store);
int TrainerMemoryStore_IsDirty(const TrainerMemoryStore* store);
TrainerMemoryRecord* TrainerMemoryStore_Find(TrainerMemoryStore* store, TrainerMemoryKey key);
TrainerMemoryCard* TrainerMemoryRecord_FindCard(TrainerMemoryRecord* record, uint8_t species);
int TrainerMemoryCard_IsMoveSeen(const TrainerMemoryCard* card, int32_t move);
void TrainerMemoryStore_SetTeam(TrainerMemoryStore* store, TrainerMemoryKey key, const TrainerMemoryTeamEntry* entries,
                                int32_t n);
void TrainerMemoryStore_SetName(TrainerMemoryStore* store, TrainerMemoryKey key, const char* text);
void TrainerMemoryStore_MarkCardSeen(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species, uint8_t level);
void TrainerMemoryStore_NoteMove(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species, int32_t move);
void TrainerMemoryStore_NoteItem(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species, int32_t item);
void TrainerMemoryStore_NoteSpeed(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species,
                                  int32_t baseSpeed, uint32_t range, uint16_t statExpLow, uint16_t statExpHigh);
int TrainerMemoryCard_SpeedFor(const TrainerMemoryCard* card, int32_t baseSpeed, uint16_t statExpLow,
                               uint16_t statExpHigh, uint32_t* range);
void TrainerMemoryStore_ForgetSpeed(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species);
/* 0 loaded, 1 no file, -1 not read or out of memory, -2 malformed, -3 (ENH_FILE_UNOPENABLE) a file
 * that cannot be opened. */
int TrainerMemoryStore_Load(TrainerMemoryStore* store, const char* path);
/* 0, or -1. */
int TrainerMemoryStore_Save(TrainerMemoryStore* store, const char* path);
/* The size of a newly allocated file image (free()), 0 when allocation failed. */
size_t TrainerMemoryStore_Serialize(const TrainerMemoryStore* store, uint8_t** out);
int TrainerMemoryStore_Parse(TrainerMemoryStore* store, const uint8_t* bytes, size_t size);
uint32_t TrainerMemory_Crc32(const uint8_t* bytes, size_t length);

/* 0 with a newly allocated buffer (free()), 1 when no file exists at the path, -3 when something
 * exists there that cannot be opened, is not a regular file or is larger than
 * ENH_LARGEST_STORE_FILE (errno then holds the system's reason, EFBIG for the size, or 0 for a kind
 * of file that is not one), -1 when it cannot be read. Never blocks on a FIFO, and allocates
 * nothing for a file over the bound. */
enum { ENH_FILE_UNOPENABLE = -3 };
/* The largest store file read or written: thousands of trainers' records, far more than a game has. */
enum { ENH_LARGEST_STORE_FILE = 1 << 20 };
int Enh_ReadWholeFile(const char* path, uint8_t** out, size_t* size);
/* Writes a temporary file path".tmp.<stamp>" beside it (the stamp: nanoseconds since 1970, "-" and a
 * counter), then renames it over the path: 0, or -1 with the old file left as it was and the temporary
 * removed. The first write into a folder in the run removes such temporaries left there by writes cut
 * short before this process started. */
int Enh_WriteFileAtomic(const char* path, const uint8_t* bytes, size_t size);

/* Speed arithmetic. */
int32_t Stat_Compute(int32_t base, int32_t dv, uint32_t statExp, int32_t level);
uint32_t SpeedModel_FullRange(int32_t baseSpeed, int32_t level);
uint32_t SpeedModel_RangeFor(int32_t baseSpeed, int32_t level, uint16_t statExpLow, uint16_t statExpHigh);
uint32_t SpeedModel_Reproject(uint32_t range, int32_t baseSpeed, int32_t level, uint16_t oldLow, uint16_t oldHigh,
                              uint16_t newLow, uint16_t newHigh);
uint32_t SpeedRange_Make(uint16_t low, uint16_t high);
uint16_t SpeedRange_Low(uint32_t range);
uint16_t SpeedRange_High(uint32_t range);
uint32_t SpeedRange_Exact(uint16_t speed);
uint32_t SpeedRange_Intersect(uint32_t a, uint32_t b);

#ifdef __cplusplus
}

namespace Port {
/* Frees the process's store and forgets its path (tests only). */
void ResetTrainerMemoryForTests();
} // namespace Port
#endif
