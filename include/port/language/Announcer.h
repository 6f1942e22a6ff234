#pragma once

/* The announcer's voices from other regions' images: the choice at start-up, the two slots that
 * cartridge DMA serves, the comment lists that go with them, and the sound driver's two calls. The
 * sound driver's calls are C; the rest is the language code's own. */

#include <stdint.h>

#ifdef __cplusplus
#include <string>

/* Makes the code the announcer: empty on success, else a message. */
std::string Lang_LoadAnnouncer(const std::string& code);

/* The bytes slot 0 or 1 holds (null and 0 while empty). */
struct AnnouncerSlotBytes {
    const uint8_t* data;
    uint64_t size;
};
AnnouncerSlotBytes Lang_AnnouncerSlot(int slot);
/* With another region's announcer requested, maps its comment lists onto the game's table (which
 * holds the US lists). */
void Lang_RemapAnnouncerComments(uint8_t* table);

extern "C" {
#endif

/* Once at the sound driver's start, with the sound font and sample-bank tables still big-endian. */
void Lang_PatchAnnouncerTables(void* fontTable, void* sampleBankTable);
/* 1 with the new ROM addresses and sizes of fonts and banks 5, 6 and 8 when a change of announcer
 * is due; 0 when none is or a load is running (never waits). */
int32_t Lang_TakeAnnouncerSwitch(uint32_t fontAddress[3], uint32_t fontSize[3], uint32_t bankAddress[3],
                                 uint32_t bankSize[3]);

#ifdef __cplusplus
}
#endif
