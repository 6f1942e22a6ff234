#pragma once

/* The cartridge's parallel-interface devices as the game's code reaches them: ROM DMA, the 128 KiB
 * flash chip at command level, the 32 KiB SRAM and the controller-side EEPROM, each backed by a
 * file. Called on game threads under the run token; no lock is taken here. */

#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    PORT_PI_TYPE_ROM = 0,
    PORT_PI_TYPE_SRAM = 3,
    PORT_PI_TYPE_FLASH = 8,
};

/* The console's PI handle in host form. */
typedef struct PiHandle {
    struct PiHandle* next;
    uint8_t type;
    uint8_t latency;
    uint8_t pageSize;
    uint8_t relDuration;
    uint8_t pulse;
    uint8_t domain;
    uint32_t baseAddress;
    uint32_t speed;
    uint8_t transferInfo[120];
} PiHandle;

/* An I/O request; its message is posted to the return queue when the transfer is done. */
typedef struct IoRequest {
    struct {
        uint16_t type;
        uint8_t priority;
        uint8_t status;
        struct MessageQueue* returnQueue;
    } header;
    void* dramAddress;
    uint32_t deviceAddress;
    uint64_t size;
} IoRequest;

/* The static ROM handle: type 0, base 0xB0000000, domain 0 (set again on every call). */
PiHandle* port_osCartRomInit(void);
/* Puts the handle at the head of the handle list; 0. */
int32_t port_osEPiLinkHandle(PiHandle* handle);
/* Performs the transfer at once (direction 0 device to RAM, 1 RAM to device) and posts the
 * request to its queue without blocking; 0. A RAM address below 2^32 is no host pointer: nothing is
 * copied, the message is still posted. */
int32_t port_osEPiStartDma(PiHandle* handle, IoRequest* request, int32_t direction);
/* Flash command register writes; other handles are ignored. 0. */
int32_t port_osEPiWriteIo(PiHandle* handle, uint32_t deviceAddress, uint32_t data);
/* The flash status in status mode, else 0. 0. */
int32_t port_osEPiReadIo(PiHandle* handle, uint32_t deviceAddress, uint32_t* data);

/* One bank write of the game: erases and programs between them save the flash file once, at the
 * end of the batch, which answers 0 when the file was written (or nothing changed) and -1 when it
 * was not: the image then holds changes the disk does not. Outside a batch a program or erase
 * whose file write fails leaves the status without its done bit. */
void Port_FlashBeginBatch(void);
int32_t Port_FlashEndBatch(void);

/* PORT_FLASH_FILE, else "korvane.flash"; the C string stays valid for the process. */
const char* Port_FlashFilePathCString(void);
/* 1: an EEPROM is always there. */
int32_t Port_EepromProbe(void);
/* 512-byte EEPROM in "default.sav" of the application folder, 64 blocks of 8 bytes. 0, or -1 for a
 * request outside the 512 bytes, a negative length or a file that cannot be read or written. */
int32_t Port_EepromRead(PiHandle* handle, int32_t block, uint8_t* destination, int32_t length);
int32_t Port_EepromWrite(PiHandle* handle, int32_t block, const uint8_t* source, int32_t length);

#ifdef __cplusplus
}

#include <string>

std::string Port_FlashFilePath();
/* PORT_SRAM_FILE, else the flash path with its extension replaced by ".sra". */
std::string Port_SramFilePath();

namespace Port {
/* At program end: writes the flash and the SRAM image that a write the disk refused left ahead of
 * its file, saying on standard error for each whether it was written; the number still not
 * written. A flash batch under way is not written (its file takes it whole or not at all): the flash
 * counts as not written when the batch or an earlier refused write changed it. */
int SaveImagesBehindFiles();
/* Erases both images, forgets the loaded files, the switches, the handle list and the counters
 * (tests only). */
void ResetSaveDevicesForTests();
} // namespace Port
#endif
