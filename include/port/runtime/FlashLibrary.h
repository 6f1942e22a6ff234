#pragma once

/* The console library's flash routines as the game's save code calls them on its game threads:
 * set-up, page reads by DMA, sector erase, write buffer and page program, status polls with timer
 * waits. They reach the chip only through the handle's register writes, reads and DMA. */

#include "port/runtime/SaveDevices.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The flash handle, set up and identified once. */
PiHandle* Flash_Init(void);
/* The low byte of the second of two status-mode reads, also stored in *status. */
int32_t Flash_ReadStatus(uint8_t* status);
/* Identifies the chip; the vendor word. */
uint32_t Flash_ReadId(uint32_t* type, uint32_t* vendor);
void Flash_ClearStatus(void);
uint32_t Flash_PageToDeviceOffset(uint32_t page);
/* Reads count pages into ram; every piece but the last is awaited, the last completes on queue. */
int32_t Flash_ReadPages(IoRequest* request, int32_t priority, uint32_t firstPage, void* ram, uint32_t count,
                        MessageQueue* queue);
/* Fills the chip's 128-byte write buffer from ram. */
int32_t Flash_WriteBuffer(IoRequest* request, int32_t priority, void* ram, MessageQueue* queue);
/* 0 when the chip reports the erase done, else -1. */
int32_t Flash_EraseSector(uint32_t page);
/* 0 when the chip reports the page programmed, else -1. */
int32_t Flash_WritePage(uint32_t page);
/* 0 for chips that address pages in 64-word units (the older ones), else 1. */
int32_t Flash_Version(void);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the handle and the version (tests only). */
void ResetFlashLibraryForTests();
} // namespace Port
#endif
