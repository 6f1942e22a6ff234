#pragma once

/* The cartridge image, held whole in memory in its big-endian (".z64") byte order. It is read once
 * by the program's entry and never changes afterwards. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the whole file; false when it cannot be opened, is not a regular file (a folder, a device,
 * a pipe: refused before anything is allocated), is larger than the 64 MiB the game addresses or
 * is short (the image is then empty). */
bool Port_ReadRom(const char* path);
/* The image (never null; empty image: a pointer to no bytes) and its size. */
const uint8_t* Port_RomData(void);
uint64_t Port_RomSize(void);
/* Null while no image is loaded. */
const uint8_t* Port_RomDataOrNull(void);
uint64_t Port_RomImageSize(void);
/* Replaces the image with a copy of the bytes; null or 0 empties it (tests only). */
void Port_SetRomImageForTests(const uint8_t* data, uint64_t size);

#ifdef __cplusplus
}

#include "kit/utils/filesystemtools/RegularFile.h"

#include <string>
#include <vector>

namespace Port {
/* Port_ReadRom with what was found at the path, for a message that says it. The image holds the
 * file on Read and is empty otherwise. */
Kit::RegularFileRead ReadRomImage(const std::string& path);
/* Replaces the image (tests only). */
void SetRomImageForTests(std::vector<uint8_t> image);
} // namespace Port
#endif
