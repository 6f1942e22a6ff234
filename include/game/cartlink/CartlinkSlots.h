#pragma once

/* The game's Cartlink driver, its cartridge slots, the cartridge manager and the summary scan: one
 * driver handle and one slot record per controller port (0..3), the handheld save's parts loaded
 * into the game heap, checked, stored back with verification, and the known cartridges watched.
 * What the engine core calls of these is declared in Cartlink.h. */

#include "game/cartlink/Cartlink.h"
#include "port/cartlink/Cartlink.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The slot record ---- */

#define CARTLINK_FLAG_MAIN 0x1u
#define CARTLINK_FLAG_GIFT 0x2u
#define CARTLINK_FLAG_BOXES 0x4u
#define CARTLINK_FLAG_MOBILE_PARTY 0x8u
#define CARTLINK_FLAG_MOBILE_DATA 0x10u
/* The next successful main data read takes its checksum as the remembered one. */
#define CARTLINK_FLAG_TAKE_CHECKSUM 0x80000000u

/* Load states: 0 ready, 1 after a reset, 2 present but not read, 3 unreadable or failing its test,
 * 5 a second-generation save whose marker bytes are wrong. */
#define CARTLINK_LOAD_READY 0
#define CARTLINK_LOAD_RESET 1
#define CARTLINK_LOAD_UNREAD 2
#define CARTLINK_LOAD_FAILED 3
#define CARTLINK_LOAD_BAD_MARKERS 5

typedef struct CartlinkSlot {
    uint32_t flags;
    uint8_t gameId;
    uint8_t loadState;
    uint16_t checksum;
    uint8_t speciesSet[32];
    uint8_t token[32];
    uint8_t partySize;
    uint8_t quartzelBytes[7];
    uint16_t trainerId;
    char trainerName[12];
    uint8_t trainerCardTail[2];
    uint8_t* mainData;
    uint8_t* boxes;
    uint8_t* giftBlock;
    uint8_t* mobileParty;
} CartlinkSlot;

extern CartlinkSlot gCartlinkSlots[4];
/* The mobile data area of each port (beside the slots), its present flag, byte and file flag. */
extern uint8_t* gCartlinkMobileData[4];
extern uint8_t gCartlinkMobilePresent[4];
extern uint8_t gCartlinkMobileByte[4];
extern uint8_t gCartlinkMobileFromFile[4];

/* The game's data lists the driver and the summary scan compare with. They lie in the game's data
 * image; until it is lifted they are empty (no known title, no listed place). */
typedef struct CartlinkDataTables {
    uint32_t titleCount;
    char titles[7][12];
    uint32_t gen1PlaceCount;
    uint8_t gen1Places[12];
    uint32_t gen2PlaceCount;
    uint8_t gen2Places[23][2];
    uint32_t quartzelPlaceCount;
    uint8_t quartzelPlaces[24][2];
    /* 0 when the place is not known. */
    uint8_t hasPlaceA;
    uint8_t placeA[2];
    uint8_t hasPlaceB;
    uint8_t placeB[2];
} CartlinkDataTables;

extern const CartlinkDataTables* gCartlinkDataTables;

/* ---- Driver ---- */

/* The accessory calls the driver makes: the host's Cartlink, or a test's stand-in over it. */
typedef struct CartlinkAccessoryCalls {
    int32_t (*probeAll)(struct MessageQueue* queue, uint8_t* mask);
    int32_t (*initHandle)(struct MessageQueue* queue, CartlinkDriverPort* handle, int32_t channel);
    int32_t (*setPower)(CartlinkDriverPort* handle, int32_t on);
    int32_t (*getStatus)(CartlinkDriverPort* handle, uint8_t* status);
    int32_t (*readWrite)(CartlinkDriverPort* handle, uint16_t write, uint16_t address, uint8_t* buffer,
                         uint16_t size);
    int32_t (*readHeader)(CartlinkDriverPort* handle, LumoCartHeader* header, uint8_t* status);
    int32_t (*checkConnector)(CartlinkDriverPort* handle, uint8_t* status);
    int32_t (*loadMobile)(int32_t port, uint8_t* block1, uint32_t n1, uint8_t* block2, uint32_t n2,
                          uint8_t* byte);
    int32_t (*saveMobile)(int32_t port, const uint8_t* block1, uint32_t n1, const uint8_t* block2,
                          uint32_t n2, uint8_t byte);
    /* May be null: an accessory without batches writes each transfer through. */
    int32_t (*batch)(CartlinkDriverPort* handle, int32_t open);
} CartlinkAccessoryCalls;

/* The host's calls; null puts them back (tests). */
const CartlinkAccessoryCalls* Cartlink_HostAccessory(void);
void Cartlink_SetAccessoryForTests(const CartlinkAccessoryCalls* calls);
const CartlinkAccessoryCalls* Cartlink_Accessory(void);

extern CartlinkDriverPort gCartlinkHandles[4];

uint32_t Cartlink_OpenAll(void);
int32_t Cartlink_EnableRam(int32_t port);
int32_t Cartlink_EnableRamOnly(int32_t port);
int32_t Cartlink_SelectRamBank(int32_t port, uint8_t bank);
int32_t Cartlink_TransferRam(int32_t port, int32_t write, uint32_t address, uint8_t* buffer, uint32_t size);
int32_t Cartlink_ReadRam(int32_t port, uint8_t* buffer, uint32_t address, uint32_t size);
int32_t Cartlink_WriteRam(int32_t port, const uint8_t* buffer, uint32_t address, uint32_t size);
int32_t Cartlink_ReadRaw(int32_t port, uint8_t* buffer, uint16_t address, uint16_t size);
int32_t Cartlink_WriteRaw(int32_t port, const uint8_t* buffer, uint16_t address, uint16_t size);
int32_t Cartlink_ReadHeader(int32_t port, LumoCartHeader* header, uint8_t* status);
int32_t Cartlink_WriteCheckToken(int32_t port, const uint8_t token[32]);
int32_t Cartlink_StampCartridge(int32_t port, uint8_t* token);
int32_t Cartlink_CheckToken(int32_t port, const uint8_t token[32]);
int32_t Cartlink_PowerUp(int32_t port);
int32_t Cartlink_PowerOnChecked(int32_t port, uint8_t* previous, uint8_t* token);
int32_t Cartlink_OpenAndStamp(int32_t port, uint8_t* previous, uint8_t* token);
int32_t Cartlink_RestorePower(int32_t port, uint8_t previous);
void Cartlink_PowerOffAll(void);
/* The RAM writes between these reach the cartridge's save file in one write at the outermost end,
 * so that a store of several parts (each many transfers) is on disk whole or not at all. They
 * nest; every begin that answered 1 is ended. End: 1 when what was written is on disk (or an
 * inner end), 0 when the file refused it (the RAM holds it, and the next write-back tries again). */
int32_t Cartlink_BeginStore(int32_t port);
int32_t Cartlink_EndStore(int32_t port);
int32_t Cartlink_IsKnownTitle(const LumoCartHeader* header);
int32_t Cartlink_IsCartridgeOut(int32_t port);
int32_t Cartlink_IsCartridgeIn(int32_t port);
int32_t Cartlink_PulseBankSelect(int32_t port);
int32_t Cartlink_ReadClockRegister(int32_t port, uint8_t* value, uint8_t reg);
int32_t Cartlink_WriteClockRegister(int32_t port, uint8_t value, uint8_t reg);
int32_t Cartlink_ReadClock(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds);
/* A tool's read, not the game's: the clock latched first, so that it is the time now, and the whole
 * 9-bit day. */
int32_t Cartlink_ReadClockLatched(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes,
                                  uint8_t* seconds);
int32_t Cartlink_SetClock(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds);
void Cartlink_DropPort(int32_t port);

/* Driver masks (tests and the manager). */
uint8_t Cartlink_GetAccessoryMask(void);
uint8_t Cartlink_GetDriverPresentMask(void);
uint8_t Cartlink_GetPollMask(void);
uint8_t Cartlink_GetRequiredMask(void);
uint8_t Cartlink_IsPowered(int32_t port);
/* The RAM bank last selected, 255 when not known. */
uint8_t Cartlink_GetBankCache(int32_t port);

/* The error screen with the port and code 1 (cartridge failed or changed) or 2 (accessory). The
 * hook replaces the screen (tests record and return); null puts the screen back. */
typedef void (*CartlinkFatalHook)(int32_t port, int32_t code);
void Cartlink_RaiseFatal(int32_t port, int32_t code);
void Cartlink_SetFatalHookForTests(CartlinkFatalHook hook);

/* ---- Slots ---- */

int32_t Cartlink_IsGen1Game(int32_t port);
int32_t Cartlink_IsGen2Game(int32_t port);
int32_t Cartlink_IsQuartzelGame(int32_t port);
int32_t Cartlink_IdentifyGame(int32_t port);
int32_t Cartlink_LoadSaveParts(int32_t port, uint32_t mask);
int32_t Cartlink_LoadExtraBlock(int32_t port);
int32_t Cartlink_LoadMainAndBoxes(int32_t port);
int32_t Cartlink_LoadMobilePartyPart(int32_t port);
int32_t Cartlink_LoadMobileDataPart(int32_t port);
int32_t Cartlink_LoadBoxesScanSpecies(int32_t port);
int32_t Cartlink_LoadAllScanSpecies(int32_t port);
void Cartlink_ScanSpecies(int32_t port);
int32_t Cartlink_StoreSaveParts(int32_t port, uint32_t mask);
int32_t Cartlink_StoreMainData(int32_t port);
int32_t Cartlink_StoreBoxes(int32_t port);
int32_t Cartlink_StoreAll(int32_t port);
int32_t Cartlink_StoreGiftBlock(int32_t port);
int32_t Cartlink_InvalidateMainData(int32_t port);
/* The loaded main data's checksum recomputed and the block that holds it written (for the second
 * generation also the backup span's copy; for the third both copies); 0 on a failed transfer, main
 * data not loaded or an unknown game. */
int32_t Cartlink_WriteChecksumBlock(int32_t port);
int32_t Cartlink_WriteVerified(int32_t port, const uint8_t* data, uint32_t address, uint32_t size);
/* While a port is held, nothing of its loaded save parts reaches the cartridge: every store, checksum
 * block and verified write of that port answers failure and writes nothing (one line says why). The
 * Lab holds its cartridge while that cartridge's records hold a transfer whose game's side is not on
 * disk yet, so that no other screen's store, power-off or the program's end writes the one side
 * without the other. A slot reset ends the hold. */
void Cartlink_HoldStores(int32_t port, int32_t held);
int32_t Cartlink_TestGiftBit(int32_t port, uint32_t bit);
int32_t Cartlink_TestSaveBit(int32_t port, uint32_t bit);
void Cartlink_SetSaveBit(int32_t port, uint32_t bit);
/* The heap's free callback of every cartridge area. */
void Cartlink_OnAreaFreed(void* data, uint64_t tag);
int32_t Cartlink_MobileDataIsNew(int32_t port);

/* The species sets of party and boxes (the loaded cartridge data builds them). */
void Cartlink_BuildSpeciesSetGen1(int32_t port);
void Cartlink_BuildSpeciesSetGen2(int32_t port);
void Cartlink_BuildSpeciesSetQuartzel(int32_t port);

/* ---- Summary ---- */

void Cartlink_ReadCartridgeSummary(int32_t port);
int32_t Cartlink_FillTrainerCard(int32_t port);
void Cartlink_UpdatePlaceFlags(int32_t port);
int32_t Cartlink_IsSavedAtAllowedPlace(int32_t port);
int32_t Cartlink_IsSavedAtPlaceA(int32_t port);
void Cartlink_ScanGen1Summary(int32_t port);
void Cartlink_ScanGen2Summary(int32_t port);
void Cartlink_ScanQuartzelSummary(int32_t port);

/* ---- Manager ---- */

void Cartlink_ResetSlot(int32_t port);
int32_t Cartlink_StepCheckSame(int32_t port);
int32_t Cartlink_PowerOn(int32_t port);
int32_t Cartlink_PowerOff(int32_t port);
uint8_t Cartlink_GetLoadState(int32_t port);
void Cartlink_ForgetAccessory(int32_t port);
void Cartlink_ForgetCartridge(int32_t port);
void Cartlink_ForgetUnknownCartridge(int32_t port);

/* Tests only: every slot, mask and driver variable as at boot, the host's calls and the error
 * screen back. */
void Cartlink_ResetForTests(void);
void Cartlink_ResetDriverForTests(void);

#ifdef __cplusplus
}
#endif
