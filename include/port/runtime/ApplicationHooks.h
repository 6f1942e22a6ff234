#pragma once

/* What the host runtime calls of the application above it: frame interpolation, the other
 * regions' cartridge images and the stick-to-d-pad enhancement. The application installs the table
 * at start-up, before the game runs; until then, and in the runtime's own tests, every entry does
 * nothing. The frame runner's drawing hooks are a table of their own (FrameHooks.h). */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ApplicationHooks {
    /* A host matrix resolved for the display list being built, with the asking code location. */
    void (*interpRecordMatrix)(const void* matrix, uintptr_t callSite);
    /* Translated memory is about to be freed or reused. */
    void (*interpBumpGeneration)(void);
    /* Serves ROM DMA at the languages' windows (0x04000000 and above: other regions' images, the
     * rebuilt text archive, the announcer's voices); true when served, false sends the request to
     * the game's own image. */
    bool (*readRomExtension)(uint64_t romOffset, void* destination, uint64_t size);
    /* The enhancement's per-read tick; non-zero keeps the extra button itself (not Z). */
    uint8_t (*tickAnalogToDigital)(void);
    /* The rows the port appends to the game's debug menu (the boot scene's debug choices end
     * there); none by default. */
    int32_t (*portDebugEntryCount)(void);
} ApplicationHooks;

/* Copies the table; null entries, and a null table, stand for "does nothing". */
void Port_InstallApplicationHooks(const ApplicationHooks* hooks);
/* Never null, and no entry of it is null. */
const ApplicationHooks* Port_ApplicationHooks(void);

#ifdef __cplusplus
}
#endif
