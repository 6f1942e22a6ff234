#pragma once

/* The game's save in the cartridge's 128 KiB flash chip: four banks, each kept twice in flash (the
 * primary area at page 128 * n, the mirror 512 pages further) and twice in game memory (a working
 * copy the game reads and edits, and a backup copy). A bank is loaded into one bottom block of the
 * game heap, checked record by record and repaired from the other copy; a changed bank is written
 * back to both areas inside one flash batch, so the host writes its file once per bank. Bank
 * bytes are in the host's byte order, exactly as the flash file holds them. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAVE_BANK_COUNT 4
#define SAVE_FLASH_PAGE_SIZE 128
#define SAVE_FLASH_PAGES_PER_SECTOR 128
/* Pages from a bank's primary area to its mirror area. */
#define SAVE_MIRROR_PAGE_OFFSET 512

/* The bank sizes: the cartridge keeps a table of four, which is read nowhere here; these are the
 * smallest multiples of a page that hold every record of each bank. */
#define SAVE_BANK0_SIZE 15360u
#define SAVE_BANK1_SIZE 12800u
#define SAVE_BANK2_SIZE 16128u
#define SAVE_BANK3_SIZE 16128u

/* Bank flags. */
#define SAVE_BANK_LOADED 1u /* both copies in memory and every record checked */
#define SAVE_BANK_DIRTY 2u  /* the working copy differs from the flash */

/* One bank in memory: both copies share one heap block tagged "BNK0" + n, working copy first. Null
 * copies: not in memory. */
typedef struct SaveBank {
    uint32_t flags;
    uint8_t* working;
    uint8_t* backup;
} SaveBank;

extern SaveBank gSaveBanks[SAVE_BANK_COUNT];

/* 1 when bank 0..3 is loaded afterwards; 0 for another bank, when the heap has no room or when the
 * flash could not be read. Reads and checks the bank only when it is not loaded yet. */
int32_t Save_EnsureBankLoaded(int32_t bank);
/* Save_EnsureBankLoaded for a caller about to record what the player did or won. When the bank
 * cannot be loaded the player is told through the save-failure notice: "<what> was not recorded in
 * the game's save: the game's memory had no room left to read the save." (or "...: the save could
 * not be read from the flash memory."), then " <advice>" when advice is not null. */
int32_t Save_LoadBankToRecord(int32_t bank, const char* what, const char* advice);
/* Save_EnsureBankLoaded telling the player "<failure>: " and the cause as above, then " <advice>"
 * when advice is not null, when the bank cannot be loaded. */
int32_t Save_LoadBankOrSay(int32_t bank, const char* failure, const char* advice);
/* Banks 0..3 in order; the result of bank 3. */
int32_t Save_EnsureAllBanksLoaded(void);
/* Takes the block and reads both copies without checking them: 1, or 0 when the bank is already
 * in memory, the heap has no room or the flash could not be read. The last two print one line each:
 * "[save] no room in the game's memory for bank n; it stays unloaded" and "[save] bank n could not
 * be read from the flash; it stays unloaded". */
int32_t Save_ReadBank(int32_t bank);
/* Checks every record of a bank in memory (as a load does); nothing for a bank not in memory. */
void Save_CheckBank(int32_t bank);
/* 1 when both areas were written; 0 when the bank is not loaded and dirty (the flash is left
 * alone); -1 when an erase or a program failed four times in a row, or when the flash's file
 * could not be written (the bank stays dirty). */
int32_t Save_WriteBank(int32_t bank);
/* Save_WriteBank for every bank of the mask (bit n for bank n) in one write of the flash's file:
 * the file holds all of them or none of them, and none is clean unless all were written. 1 when
 * all were written, 0 when none was loaded and dirty, -1 otherwise (all stay dirty). */
int32_t Save_WriteBanksTogether(uint32_t mask);
/* Banks 0..3, each in its own batch: bit n set when Save_WriteBank(n) was not 0. A bank whose
 * write failed on the flash chip stays dirty for its next write while it is in memory; should it
 * leave memory unwritten (its block freed), the player is told "The game's save could not be written
 * to the flash memory (bank n). The progress was not recorded." A file the disk refused is told by
 * the file's writer: the chip's image keeps the change and its file takes it at a later write. */
int32_t Save_WriteAllBanks(void);
/* Save_WriteBank, with a failure reported to the user as Save_WriteAllBanks reports it. */
int32_t Save_WriteBankReported(int32_t bank);
/* Save_WriteBankReported for a caller that keeps what it changed and puts it into the bank again at
 * its next write: a write the chip failed is told at once, "The game's save could not be written to
 * the flash memory (bank n). The progress is kept in memory and written again at the next save.",
 * and not again when the bank leaves memory. */
int32_t Save_WriteBankKept(int32_t bank);
/* 0 for a bank above 3. */
uint32_t Save_GetBankSize(int32_t bank);
/* The working (useBackup 0) or backup copy of a loaded bank; null otherwise. */
uint8_t* Save_GetBankCopy(int32_t bank, int32_t useBackup);
/* The same offset in the backup copy as address has in the working copy; null for a bank not in
 * memory. */
uint8_t* Save_ToBackupAddress(int32_t bank, const void* address);
/* Copies (overlapping allowed) and marks the bank dirty. */
void Save_CopyAndMarkDirty(const void* source, void* destination, uint32_t length, int32_t bank);
/* Zeroes the block, sets the dirty bit of its first byte (a record's flag byte) and marks the bank
 * dirty. */
void Save_ClearBlock(void* block, uint32_t length, int32_t bank);
/* The free callback of a bank's block: forgets the bank (changes not written are lost, and told as
 * not recorded when a reported write of them failed on the chip). */
void SaveBank_OnFree(void* block, uint64_t userWord);

/* Tests only: the flash the banks go through (null: the real chip through the DMA service), and
 * a reset that forgets every bank without freeing it. */
typedef struct SaveFlashDevice {
    /* Direction 0 reads pages into the buffer, 1 programs them; 0, or -1 on failure. */
    int32_t (*transferPages)(void* buffer, uint32_t firstPage, uint32_t count, int32_t write);
    /* Sector 0..7: 0, or -1 on failure. */
    int32_t (*eraseSector)(uint32_t sector);
    void (*beginBatch)(void);
    /* 0, or -1 when the flash's file could not be written at the end of the batch. */
    int32_t (*endBatch)(void);
} SaveFlashDevice;

void Save_SetFlashDeviceForTests(const SaveFlashDevice* device);
void Save_ResetForTests(void);

#ifdef __cplusplus
}
#endif
