#pragma once

/* The loaded copy of a port's handheld save, read and changed in place: trainer, stored count,
 * dex and species set, box names, the second-generation fields and event flags, the gift block,
 * the cartridge clock with its offset, and the debug reset. Every accessor takes the port 0..3
 * first and answers a neutral value (0, none, 0xFFFFFFFF for the trainer id) when the data is not
 * loaded or the generation has no such field. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CartlinkCartridgeInfo {
    uint8_t gameId;
    /* The low byte of the checksum the slot remembers. */
    uint8_t remembered;
    uint16_t trainerId;
} CartlinkCartridgeInfo;

/* The 32 bytes the debug reset writes at battery-RAM offset 0x0020 (resident data, filled by
 * lifting). */
extern uint8_t gCartlinkResetImage[32];

/* ---- Slot ---- */
uint8_t Cartlink_GetDriverByte(int32_t port);
void Cartlink_GetTrainerCard(int32_t port, uint8_t* out);
int32_t Cartlink_GetCartridgeInfo(int32_t port, CartlinkCartridgeInfo* info);
uint8_t Cartlink_GetQuartzelByte(int32_t port);
int32_t Cartlink_IsStateFlagClear(int32_t port);
int32_t Cartlink_HasGen2Flag(int32_t port);
int32_t Cartlink_GetSlotFlag10(int32_t port);
int32_t Cartlink_GetSlotFlag11(int32_t port);
int32_t Cartlink_GetSlotFlag12(int32_t port);
int32_t Cartlink_GetSlotFlag14(int32_t port);
/* The mini-games' names for the stored count below: the cartridge's 4-digit counter (binary-coded
 * decimal on the first generation, 16 bits on the second), 0 without cartridge data; the setter
 * caps at 9999 and answers 1 when the slot holds cartridge data. */
int32_t Cartlink_GetSaveCounter(int32_t port);
int32_t Cartlink_SetSaveCounter(int32_t port, int32_t value);
int32_t Cartlink_GetSlotFlag15(int32_t port);
int32_t Cartlink_GetSlotFlag18(int32_t port);
int32_t Cartlink_GetSlotFlag20(int32_t port);
int32_t Cartlink_GetSlotFlag21(int32_t port);

/* ---- Trainer ---- */
uint32_t Cartlink_GetTrainerId(int32_t port);
void Cartlink_SetTrainerId(int32_t port, uint16_t id);
/* The output (11 bytes) or null when not loaded. */
char* Cartlink_GetTrainerName(int32_t port, char* out);
void Cartlink_SetTrainerName(int32_t port, const char* text);
/* 0..9999. */
int32_t Cartlink_GetStoredCount(int32_t port);
int32_t Cartlink_SetStoredCount(int32_t port, int32_t value);

/* ---- Dex and species set ---- */
/* Seen + owned + in party or boxes, 0..3. */
int32_t Cartlink_GetDexState(int32_t port, int32_t species);
int32_t Cartlink_UpdateDexFlags(int32_t port, int32_t species, uint16_t dvWord, int32_t mode);
int32_t Cartlink_CountDexSeen(int32_t port);
int32_t Cartlink_CountDexOwned(int32_t port);
int32_t Cartlink_CountSpeciesSet(int32_t port);
int32_t Cartlink_CountBits(const uint8_t* bits, int32_t count);
void Cartlink_AddBoxSpeciesGen2(int32_t port, uint8_t* set);
void Cartlink_AddSpeciesList(uint8_t* set, int32_t count, const uint8_t* list, int32_t secondGeneration);
int32_t Cartlink_GetFirstForm(int32_t port);
int32_t Cartlink_GetFormEntry(int32_t port, int32_t index);

/* ---- Boxes ---- */
/* Box 0..13 into the output (18 bytes); nothing when not loaded. */
void Cartlink_GetBoxName(int32_t port, int32_t box, char* out);
int32_t Cartlink_SetBoxName(int32_t port, int32_t box, const char* text);

/* ---- Second-generation fields ---- */
void Cartlink_ClearSaveBit(int32_t port, uint32_t bit);
int32_t Cartlink_SaveBitOp(int32_t port, uint32_t bit, int32_t operation);
uint8_t* Cartlink_GetGen2Block(int32_t port);
uint8_t Cartlink_GetProfileByte(int32_t port, int32_t index);
uint8_t Cartlink_GetPlaceByte1(int32_t port);
uint8_t Cartlink_GetPlaceByte2(int32_t port);
void Cartlink_SetPlaceBytes(int32_t port, uint8_t a, uint8_t b);
/* Indices whose byte would lie outside the main data change nothing. */
void Cartlink_SetGen2ByteB(int32_t port, int32_t index, uint8_t value);
void Cartlink_SetGen2ByteA(int32_t port, int32_t index, uint8_t value);
uint8_t* Cartlink_GetGen2Area(int32_t port);
/* Null for an entry that would reach past the main data. */
uint8_t* Cartlink_GetGen2Entry40(int32_t port, int32_t n);
uint8_t* Cartlink_GetGen2Entry16(int32_t port, int32_t n);
int32_t Cartlink_GetGen2Bit80(int32_t port);
uint8_t Cartlink_GetPresetByte(int32_t index);

/* ---- Gift block ---- */
uint8_t Cartlink_GetGiftItem(int32_t port);
void Cartlink_SetGiftItem(int32_t port, uint8_t item);
uint8_t Cartlink_GetGiftPartnerCount(int32_t port);
void Cartlink_SetGiftPartnerCount(int32_t port, uint8_t count);
void Cartlink_SetGiftPartner(int32_t port, int32_t slot, uint16_t trainerId);
int32_t Cartlink_IsNewGiftPartner(int32_t port, uint16_t trainerId);
int32_t Cartlink_GiftBitOp(int32_t port, uint32_t bit, int32_t operation);
void Cartlink_SetGiftBit(int32_t port, uint32_t bit);
void Cartlink_ClearGiftBit(int32_t port, uint32_t bit);
void Cartlink_GetGiftDate(int32_t port, uint8_t* date);
void Cartlink_SetGiftDate(int32_t port, const uint8_t* date);
void Cartlink_SetGiftTrainer(int32_t port, const uint8_t* record);

/* ---- Clock ---- */
typedef struct CartlinkClockTime {
    uint16_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
} CartlinkClockTime;

/* 0 success, 1 not applicable or failed, 2 a day count above 0x3FFF. */
int32_t Cartlink_GetClockTime(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds,
                              int32_t addOffset);
int32_t Cartlink_GetGameTime(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds);
int32_t Cartlink_GetClockTimeRaw(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds);
/* The clock as a tool reads it, unlike the game: latched first, so that it is the time now and not
 * the one of the run's first latch, with the whole 9-bit day; the cartridge's own time and the
 * game's (plus the save's offset) from the one latch. Results as Cartlink_GetClockTime. */
int32_t Cartlink_GetLatchedClock(int32_t port, CartlinkClockTime* raw, CartlinkClockTime* game);
/* 0 success; 1 not applicable, a time before the offset or past raw day 511 23:59:59 (the
 * counter has 9 bits), a field of the cartridge's time out of its range (a damaged offset's hours
 * or minutes), or a failed write. */
int32_t Cartlink_PutClockTime(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds,
                              int32_t subtractOffset);
int32_t Cartlink_PutGameTime(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds);
int32_t Cartlink_PutClockTimeRaw(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds);

/* The clock calls of the driver, replaceable by tests (null puts the driver's back): the game's
 * read, the set, and the tool's latched read. */
typedef struct CartlinkClockCalls {
    int32_t (*read)(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds);
    int32_t (*set)(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds);
    int32_t (*readLatched)(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds);
} CartlinkClockCalls;
void Cartlink_SetClockForTests(const CartlinkClockCalls* calls);

/* ---- Record cartridge ---- */
#define CARTLINK_RECORD_CART_GAME_ID 13
#define CARTLINK_RECORD_CART_HEADER 32
/* Resident data (zeros until a table set lifts them): the header that marks a record cartridge. */
extern uint8_t gRecordCartHeader[CARTLINK_RECORD_CART_HEADER];
/* The cartridge of a port prepared as a record cartridge: the header at RAM offset 32 and an empty
 * record area of 1,184 bytes at 4,096, each written and read back; the slot's game id becomes 13
 * when both compared equal. 0 without a known cartridge in the port or when a write failed. */
int32_t Cartlink_FormatRecordCart(int32_t port);

/* ---- Debug and stubs ---- */
int32_t Cartlink_ResetSaveForDebug(int32_t port);
int32_t Cartlink_StubZero(void);
void* Cartlink_StubZero2(int32_t a, int32_t b);
const void* Cartlink_StubEmptyRecord(void);
int32_t Cartlink_StubZero3(int32_t a);
int32_t Cartlink_StubZero4(void);

#ifdef __cplusplus
}
#endif
