#pragma once

/* A cursor through a list of entries in their game form: the entries of a record of the game's own
 * save (kinds 0x10..0x1F, the save record kinds) or of an area of the cartridge in a controller
 * port (kinds 0x20..0x2D). Open, seek, read and write whole arrays, close; closing a changed save
 * record seals it (the caller writes the bank). Streams are 12-byte blocks of the system pool. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum RecordStreamMode {
    RECORD_STREAM_READ = 0,
    /* The source is emptied at open. */
    RECORD_STREAM_REWRITE = 1,
    /* The position starts at the source's count. */
    RECORD_STREAM_APPEND = 2,
};

#define RECORD_STREAM_MODIFIED 1u
/* The first cartridge kind; below it the save kinds. */
#define RECORD_STREAM_CARTRIDGE_KIND 0x20

typedef struct RecordStream {
    uint8_t mode;
    uint8_t kind;
    uint8_t port;
    /* Save kinds: the team slot of the selected mode, the box or the list; cartridge kinds: the
     * area's group (the box of kind 0x21). */
    uint8_t index;
    uint8_t flags;
    /* The source's entry count, refreshed after every write attempt. */
    uint8_t count;
    uint16_t capacity;
    /* The size of one entry in its game form: the step through the caller's array. */
    uint16_t entrySize;
    int16_t position;
} RecordStream;

/* Null for a port above 3, a kind that is no source or a full system pool. */
RecordStream* RecordStream_Open(int32_t kind, int32_t port, int32_t index, int32_t mode);
/* Opens in rewrite mode and gives a team slot, box or item list its value and name (when not
 * null), marked used. */
RecordStream* RecordStream_OpenNew(int32_t kind, int32_t port, int32_t index, int32_t ignored,
                                   const char* name, uint16_t value);
/* 1 and the new position when it is 0..count; 0 and no change otherwise. */
int32_t RecordStream_Seek(RecordStream* stream, int32_t position);
/* Up to n entries from the position on; the number read. */
int32_t RecordStream_Read(void* out, int32_t n, RecordStream* stream);
/* Up to n entries from the position on, as far as the source allows; the number written. */
int32_t RecordStream_Write(const void* in, int32_t n, RecordStream* stream);
/* Frees the stream (null is ignored): 1 when it was a changed save record, now sealed; else 0. */
int32_t RecordStream_Close(RecordStream* stream);
/* The same, parking the record void (its bank is sealed whole later). */
int32_t RecordStream_CloseVoid(RecordStream* stream);

/* Tests only: the cartridge areas streams go through (null: the loaded cartridge data's). */
typedef struct RecordStreamCartridge {
    int32_t (*getKindEntryCount)(int32_t kind);
    int32_t (*getKindEntrySize)(int32_t kind);
    int32_t (*getAreaEntryCount)(int32_t kind, int32_t port, int32_t group);
    int32_t (*readKindEntry)(int32_t kind, int32_t port, int32_t group, int32_t index, void* out);
    int32_t (*writeKindEntry)(int32_t kind, int32_t port, int32_t group, int32_t index, const void* in);
    void (*truncateKind)(int32_t kind, int32_t port, int32_t group, int32_t n);
} RecordStreamCartridge;

void RecordStream_SetCartridgeForTests(const RecordStreamCartridge* cartridge);

#ifdef __cplusplus
}

static_assert(sizeof(RecordStream) == 12, "a record stream");
#endif
