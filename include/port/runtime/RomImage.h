#pragma once

/* The cartridge image held in memory, big-endian as in the ".z64" file. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The image, or null while none is loaded. */
const uint8_t* Port_RomData(void);
/* Its size in bytes; 0 while none is loaded. */
uint64_t Port_RomSize(void);

/* Makes data (size bytes, owned by the caller, alive while in use) the image; null or 0 size
 * removes it. Lets tests stand a synthetic cartridge image in for the user's. */
void Port_SetRomImageForTests(const uint8_t* data, uint64_t size);

#ifdef __cplusplus
}
#endif
