#pragma once

/* The Cartlink accessory as the game's driver and the handheld emulator reach it: one Lumetta
 * cartridge per controller port, its ROM dump and battery save read from the files that
 * PORT_LUMO_ROM..PORT_LUMO_ROM4 and PORT_LUMO_SAVE..PORT_LUMO_SAVE4 name, its bank-switching chip,
 * battery RAM and clock emulated here. Every call takes the adapter lock for its whole run, the
 * battery write-back included, so any thread may call. Results: 0 success, 1 failure (no handle, a
 * channel above 3, or no cartridge in the port); a failing call leaves its out values at 0. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct MessageQueue;

/* The game driver's per-port handle. Only status, queue, channel and activeBank are touched here. */
typedef struct CartlinkDriverPort {
    int32_t status; /* 0 after initialisation, 16 when the port holds a cartridge */
    struct MessageQueue* queue;
    int32_t channel; /* controller port 0..3; picks the cartridge */
    uint8_t driverArea[89];
    uint8_t activeBank;
    uint8_t tail[2];
} CartlinkDriverPort;

/* The cartridge header (ROM 0x100-0x14F) as handed to the game; 16-bit fields hold the two header
 * bytes read big-endian. */
typedef struct LumoCartHeader {
    uint16_t entry[2];       /* 0x100-0x103 */
    uint8_t logo[48];        /* 0x104-0x133 */
    uint8_t title[16];       /* 0x134-0x143 */
    uint16_t licensee;       /* 0x144-0x145 ("01" reads as 0x3031) */
    uint8_t sgbFlag;         /* 0x146 */
    uint8_t cartridgeType;   /* 0x147 */
    uint8_t romSizeCode;     /* 0x148 */
    uint8_t ramSizeCode;     /* 0x149 */
    uint8_t destination;     /* 0x14A */
    uint8_t oldLicensee;     /* 0x14B */
    uint8_t version;         /* 0x14C */
    uint8_t headerChecksum;  /* 0x14D */
    uint16_t globalChecksum; /* 0x14E-0x14F */
} LumoCartHeader;

/* The answer of a write transfer into the battery RAM, or of a power-off, whose bytes the emulated
 * RAM holds but the save file does not: the file could not be written (the failure is recorded for
 * the player, and the write-back is tried again at the next write into the RAM, the next power-off
 * and at program end), or the region translation refused the change. */
enum { PORT_CARTLINK_NOT_SAVED = 2 };

/* Opens the cartridges (once per process), then sets bit n of *mask when port n holds one. 0. */
int32_t port_CartlinkProbeAll(struct MessageQueue* queue, uint8_t* mask);
/* Opens the cartridges (once); fills the handle (status 0, active bank 0); status 16 and 0 when
 * the channel holds a cartridge, else 1. */
int32_t port_CartlinkInitHandle(struct MessageQueue* queue, CartlinkDriverPort* handle, int32_t channel);
/* Powers the accessory on or off; switching off writes the battery RAM back, and answers
 * PORT_CARTLINK_NOT_SAVED when that failed. */
int32_t port_CartlinkSetPower(CartlinkDriverPort* handle, int32_t on);
/* *status = 0x88 | powered. */
int32_t port_CartlinkGetStatus(CartlinkDriverPort* handle, uint8_t* status);
/* Plays size bytes at address, address + 1, ... through the cartridge chip (no wrap at 0x10000:
 * bytes beyond read 0xFF and are ignored on write). A write that reaches the battery RAM ends with
 * the battery write-back, so what it changed is on disk when the call answers 0; it answers
 * PORT_CARTLINK_NOT_SAVED when the RAM holds bytes the save file does not. */
int32_t port_CartlinkReadWrite(CartlinkDriverPort* handle, uint16_t write, uint16_t address, uint8_t* buffer,
                               uint16_t size);
/* Powers on, fills *header, *status = 0x89. */
int32_t port_CartlinkReadHeader(CartlinkDriverPort* handle, LumoCartHeader* header, uint8_t* status);
/* Powers on, *status = 0x89. */
int32_t port_CartlinkCheckConnector(CartlinkDriverPort* handle, uint8_t* status);
/* Transfers made with exactly this handle see the battery RAM in the cartridge's own layout even
 * while the cartridge is presented as a western one. */
void port_CartlinkRegisterRawHandle(CartlinkDriverPort* handle);
/* Opens the cartridges (once); 1 when the port holds a cartridge. */
int32_t port_CartlinkIsLoaded(int32_t port);
/* One byte in the cartridge's own layout; 0xFF without a cartridge. */
uint8_t port_CartlinkFetchByte(int32_t port, uint16_t address);
/* One byte in the cartridge's own layout, not written back until port_CartlinkFlush. */
void port_CartlinkStoreByte(int32_t port, uint16_t address, uint8_t value);
/* Writes the battery RAM back when it changed. */
void port_CartlinkFlush(int32_t port);
/* open 1: the writes into the battery RAM that follow reach the save file only at the batch's end,
 * in one write, so that a store of several parts is on disk whole or not at all (their transfers
 * answer 0). open 0: ends the batch with the battery write-back, answering PORT_CARTLINK_NOT_SAVED
 * when that failed; 1 for a handle without a cartridge. */
int32_t port_CartlinkBatch(CartlinkDriverPort* handle, int32_t open);

/* The Mobile Velodra file "<save>.mobile" beside the port's battery save: two blocks of n1 and n2
 * bytes and one byte. Load: 1 when the file was read and valid (the blocks and the byte copied
 * out), else 0 with the out buffers untouched. Save: 1 when the file now holds them, else 0 (the
 * failure is recorded for the player). Both do nothing for a port without a cartridge or without a
 * save path, and answer 0 then. */
int32_t port_CartlinkLoadMobile(int32_t port, uint8_t* block1, uint32_t n1, uint8_t* block2, uint32_t n2,
                                uint8_t* byte);
int32_t port_CartlinkSaveMobile(int32_t port, const uint8_t* block1, uint32_t n1, const uint8_t* block2,
                                uint32_t n2, uint8_t byte);

#ifdef __cplusplus
}

#include <cstdint>

namespace Port {
/* At program end: writes back every cartridge whose battery RAM holds bytes its save file does not,
 * saying on standard error for each whether it was written; the number still not written. */
int SaveUnsavedCartridges();
/* Forgets the cartridges, the opened-once flag, the raw handles, the clock and the region
 * translation installed for a test (tests only). */
void ResetCartlinkForTests();
/* The host clock the cartridge clocks run on, seconds since the epoch; null: the system's (tests). */
void SetCartlinkClockForTests(std::int64_t (*now)());
} // namespace Port
#endif
