#pragma once

/* The announcer's voices from other regions' images: the choice at start-up and in the options
 * menu, the two slots that cartridge DMA serves, the comment lists that go with them, and the sound
 * driver's two calls. One lock guards the switch; the sound driver's side never waits on it. The
 * sound driver's calls are C; the rest is the language code's own. */

#include <stdint.h>

#ifdef __cplusplus
#include <string>

/* Makes the code the announcer ("en": the game's own): empty on success, else a message. A load
 * always fills the slot the sound driver is not reading; an image that fails is no longer offered. */
std::string Lang_LoadAnnouncer(const std::string& code);
/* The options menu's choice of entry `index` of the image list; saved as gPort.Announcer. */
void Lang_SetAnnouncerIndex(int index);
/* The announcer's language code ("en" at start); never waits. */
const char* Lang_GetAnnouncer();

/* The bytes slot 0 or 1 holds (null and 0 while empty). Read by cartridge DMA without the lock: a
 * load only ever replaces the slot the sound driver is not reading. */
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

#ifdef __cplusplus
namespace Port {
/* Called by a load while it holds the lock, after the image is read (null: none; tests only). */
void SetAnnouncerLoadHookForTests(void (*hook)());
} // namespace Port
#endif
