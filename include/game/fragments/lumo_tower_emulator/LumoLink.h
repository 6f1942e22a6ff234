#pragma once

/* The Cartlink data thread and the cartridge transfers. The emulated handheld never touches the
 * cartridge: the frame runner sets a request in the machine and sends the machine to this thread,
 * which drives the cartridge's own mapper registers through the accessory, verifies what it reads,
 * notices a removed or swapped cartridge and retries within a budget. The transfer functions are
 * also called on the emulator thread (the clock read of the full read). */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/OsRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum LumoRequest {
    LUMO_REQUEST_NONE = 0,
    LUMO_REQUEST_READ_ROM = 1,
    LUMO_REQUEST_READ_RAM = 2,
    LUMO_REQUEST_WRITE_RAM = 3,
    LUMO_REQUEST_POWER_OFF = 4,
    LUMO_REQUEST_WRITE_PAGE = 5,
    LUMO_REQUEST_PRELOAD = 6,
    LUMO_REQUEST_WATCH = 7,
    LUMO_REQUEST_RAM_TEST = 8,
    LUMO_REQUEST_FETCH_BANK = 9,
} LumoRequest;

/* Link states; any other value means the cartridge is lost. */
typedef enum LumoLinkPhase {
    LUMO_LINK_START = 0,
    LUMO_LINK_IDENTIFY = 1,
    LUMO_LINK_READY = 2,
    LUMO_LINK_WRITE_WAIT = 8,
    LUMO_LINK_REIDENTIFY = 9,
    LUMO_LINK_REWRITE = 10,
    LUMO_LINK_REWRITE_WAIT = 11,
} LumoLinkPhase;

#define LUMO_LINK_BUDGET 72
#define LUMO_LINK_IDENTIFY_COST 9
#define LUMO_LINK_TRANSFER_COST 23
#define LUMO_LINK_PRELOAD_COST 2

/* Errors of the transfer layer (any other non-zero value is an accessory or verify failure). */
#define LUMO_LINK_NO_POWER 99
/* The clock did not take the halt; nothing was written (counts as success). */
#define LUMO_LINK_CLOCK_NOT_HALTED 77

/* The accessory calls the thread makes; the Cartlink emulation's by default. */
typedef struct LumoLinkAccessory {
    int32_t (*initHandle)(struct MessageQueue* queue, CartlinkDriverPort* handle, int32_t channel);
    int32_t (*readHeader)(CartlinkDriverPort* handle, LumoCartHeader* header, uint8_t* status);
    int32_t (*checkConnector)(CartlinkDriverPort* handle, uint8_t* status);
    int32_t (*getStatus)(CartlinkDriverPort* handle, uint8_t* status);
    int32_t (*setPower)(CartlinkDriverPort* handle, int32_t on);
    int32_t (*readWrite)(CartlinkDriverPort* handle, uint16_t write, uint16_t address, uint8_t* buffer,
                         uint16_t size);
    void (*registerRawHandle)(CartlinkDriverPort* handle);
} LumoLinkAccessory;

/* ---- The thread ---- */

/* Makes the request queue (4 messages), then creates and starts the data thread. The controller
 * queue is the context its handle is opened with. */
void LumoLink_StartThread(struct MessageQueue* controllerQueue, int32_t threadId, int32_t priority);
/* The thread body: serves each machine sent to its queue; a null message ends it. */
void LumoLink_DataThread(void* argument);
/* Sets the request and sends the machine to the thread (blocking while the queue is full). */
void LumoLink_Request(LumoMachine* machine, uint8_t request);
/* Sends the stop message. */
void LumoLink_StopThread(void);
/* 1 from the thread's start until it took the stop message. */
int32_t LumoLink_IsRunning(void);
/* Waits, frame by frame (or by the accessory's timing), while the thread serves a request. */
void LumoLink_WaitIdle(LumoMachine* machine);
/* The thread is not serving and no request is open. */
int32_t LumoLink_IsIdle(const LumoMachine* machine);

/* ---- The transfer layer: 0 on success, non-zero on failure ---- */

int32_t LumoLink_WriteRegister(LumoMachine* machine, uint16_t address, uint8_t value);
int32_t LumoLink_InitMapper(LumoMachine* machine);
int32_t LumoLink_SelectRomBank(LumoMachine* machine, uint32_t bank);
int32_t LumoLink_SelectRamBank(LumoMachine* machine, uint32_t bank);
/* The machine's transfer: ROM from the transfer address; RAM read or written at the RAM offset. */
int32_t LumoLink_ReadRom(LumoMachine* machine);
int32_t LumoLink_TransferRam(LumoMachine* machine, int32_t write);
/* Latches and reads the clock registers into the machine's read clock. */
int32_t LumoLink_ReadClock(LumoMachine* machine);
/* Writes the page of the write buffer (or the clock, when the clock-write flag is set), reads it
 * back and marks the page clean when it matches. */
int32_t LumoLink_WritePage(LumoMachine* machine);
int32_t LumoLink_TestRam(LumoMachine* machine);
int32_t LumoLink_CompareSignature(LumoMachine* machine);
/* Before every transfer: power on, the mapper, the header and the signature, unless powered. */
int32_t LumoLink_CheckCartridge(LumoMachine* machine);
/* port_CartlinkGetStatus into the machine's status. */
int32_t LumoLink_QueryStatus(LumoMachine* machine);
/* The status test: 0 when bits 7..6 read 10, else (status & 0xC0) ^ 0x80. */
int32_t LumoLink_ReadStatus(LumoMachine* machine);
/* 1: zeros with a console count at bytes 12 and 28; 2: 0xFF; 3: zeros. */
void LumoLink_FillSignature(LumoMachine* machine, int32_t kind);
/* The game id 1..7 of the 11 title bytes, 0 for none. */
uint8_t LumoLink_IdentifyTitle(const uint8_t* title);
/* The fixes of the tower's data for the bank of two cartridges, applied to every loaded bank. */
void LumoLink_PatchBank(const LumoMachine* machine, uint32_t bank, uint8_t* data);

/* Tests only: the accessory calls (null: the Cartlink emulation's again), and forgetting the
 * thread's own values. */
void LumoLink_SetAccessoryForTests(const LumoLinkAccessory* accessory);
void LumoLink_ResetForTests(void);

#ifdef __cplusplus
}
#endif
