// The four flash save banks: loading both copies, checking them, and writing a changed bank back
// to both flash areas.

#include "game/save/SaveBanks.h"

#include "SaveInternal.h"

#include "game/core/Dma.h"
#include "game/core/Heap.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

SaveBank gSaveBanks[SAVE_BANK_COUNT] = {};

namespace {

constexpr std::uint32_t kBankSizes[SAVE_BANK_COUNT] = {SAVE_BANK0_SIZE, SAVE_BANK1_SIZE, SAVE_BANK2_SIZE,
                                                       SAVE_BANK3_SIZE};
static_assert(SAVE_BANK0_SIZE % SAVE_FLASH_PAGE_SIZE == 0 && SAVE_BANK1_SIZE % SAVE_FLASH_PAGE_SIZE == 0 &&
                  SAVE_BANK2_SIZE % SAVE_FLASH_PAGE_SIZE == 0 && SAVE_BANK3_SIZE % SAVE_FLASH_PAGE_SIZE == 0,
              "banks move in whole pages");
static_assert(SAVE_BANK0_SIZE <= 16384 && SAVE_BANK1_SIZE <= 16384 && SAVE_BANK2_SIZE <= 16384 &&
                  SAVE_BANK3_SIZE <= 16384,
              "a bank fits its sector");

constexpr int kAttempts = 4;
constexpr std::uint32_t kMirrorSectorOffset = SAVE_MIRROR_PAGE_OFFSET / SAVE_FLASH_PAGES_PER_SECTOR;
constexpr std::int32_t kFirstBankTag = GAME_TAG('B', 'N', 'K', '0');

const SaveFlashDevice kChip{Flash_TransferPages, Flash_EraseSectorOf, Port_FlashBeginBatch,
                            Port_FlashEndBatch};
SaveFlashDevice sTestDevice{};
const SaveFlashDevice* sFlash = &kChip;

std::uint32_t PageCount(std::int32_t bank) {
    return kBankSizes[bank] / SAVE_FLASH_PAGE_SIZE;
}

std::uint32_t FirstPage(std::int32_t bank) {
    return static_cast<std::uint32_t>(bank) * SAVE_FLASH_PAGES_PER_SECTOR;
}

// A step succeeds at the first attempt that does not answer -1.
template <typename Step>
bool WithRetries(Step step) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (step() != -1) {
            return true;
        }
    }
    return false;
}

// Erase, program, erase the mirror, program the mirror; the first step that fails for good ends it.
bool WriteBothAreas(std::int32_t bank) {
    const SaveBank& b = gSaveBanks[bank];
    const std::uint32_t pages = PageCount(bank);
    const std::uint32_t first = FirstPage(bank);
    const auto sector = static_cast<std::uint32_t>(bank);
    return WithRetries([&] { return sFlash->eraseSector(sector); }) &&
           WithRetries([&] { return sFlash->transferPages(b.working, first, pages, 1); }) &&
           WithRetries([&] { return sFlash->eraseSector(sector + kMirrorSectorOffset); }) && WithRetries([&] {
               return sFlash->transferPages(b.backup, first + SAVE_MIRROR_PAGE_OFFSET, pages, 1);
           });
}

// Why the last bank read left its bank out of memory: the heap had no room, or the flash could not
// be read.
bool sLastReadFoundNoRoom = false;

// The banks of the last batch whose own steps failed on the flash chip; the others of a failed batch
// are in the chip's image, which its file takes at the next write.
std::uint32_t sChipFailedMask = 0;

// Banks whose reported write failed on the chip: the change is in the working copy alone, which
// goes with its caller's mark. The player hears of it as it goes; a later write that takes it, or
// a caller that keeps the change itself, says nothing.
bool sUnwritten[SAVE_BANK_COUNT] = {};

std::string BankList(std::uint32_t mask) {
    std::string banks;
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        if ((mask & (1u << bank)) != 0) {
            banks += (banks.empty() ? "" : ", ") + std::to_string(bank);
        }
    }
    return banks;
}

std::string CouldNotWrite(const std::string& banks) {
    return "The game's save could not be written to the flash memory (bank " + banks + ").";
}

// A write the chip failed: the bank stays dirty for the next write of it while it is in memory.
// Kept, the caller writes its change again itself and the player hears so at once; otherwise the
// player hears of it once the bank leaves memory unwritten.
void ReportWriteFailure(std::uint32_t mask, bool kept) {
    const std::string banks = BankList(mask);
    std::fprintf(
        stderr,
        "[save] bank %s could not be written to the flash memory; it stays dirty for its next write\n",
        banks.c_str());
    if (kept) {
        Port::RecordSaveFailure(CouldNotWrite(banks) +
                                " The progress is kept in memory and written again at the next save.");
        return;
    }
    for (std::int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        if ((mask & (1u << bank)) != 0) {
            sUnwritten[bank] = true;
        }
    }
}

// A single bank's write, reported.
std::int32_t WriteReported(std::int32_t bank, bool kept) {
    const int32_t result = Save_WriteBank(bank);
    if (result == -1 && sChipFailedMask != 0) {
        ReportWriteFailure(sChipFailedMask, kept);
    }
    return result;
}

} // namespace

extern "C" {

int32_t Save_ReadBank(int32_t bank) {
    if (!Save::IsBank(bank) || gSaveBanks[bank].working != nullptr) {
        return 0;
    }
    const std::uint32_t size = kBankSizes[bank];
    auto* block = static_cast<std::uint8_t*>(
        Heap_AllocTagged(2 * size, 0, static_cast<std::uint32_t>(kFirstBankTag + bank), SaveBank_OnFree));
    if (block == nullptr) {
        // Every caller then leaves the bank's records alone; without a word what it meant to record
        // would be lost unseen.
        std::fprintf(stderr, "[save] no room in the game's memory for bank %d; it stays unloaded\n", bank);
        sLastReadFoundNoRoom = true;
        return 0;
    }
    std::memset(block, 0, 2 * size);
    SaveBank& b = gSaveBanks[bank];
    b.working = block;
    b.backup = block + size;
    const std::uint32_t pages = PageCount(bank);
    const std::int32_t primary = sFlash->transferPages(b.working, FirstPage(bank), pages, 0);
    const std::int32_t mirror =
        sFlash->transferPages(b.backup, FirstPage(bank) + SAVE_MIRROR_PAGE_OFFSET, pages, 0);
    if (primary == -1 || mirror == -1) {
        // Nothing was read: checking the empty block would reset every record, and the next write
        // would put that over the player's save.
        std::fprintf(stderr, "[save] bank %d could not be read from the flash; it stays unloaded\n", bank);
        sLastReadFoundNoRoom = false;
        Heap_Free(block);
        return 0;
    }
    return 1;
}

int32_t Save_EnsureBankLoaded(int32_t bank) {
    if (!Save::IsBank(bank)) {
        return 0;
    }
    if (Save::Loaded(bank)) {
        return 1;
    }
    // A bank read but not checked yet is checked now rather than refused.
    if (!Save::InMemory(bank) && Save_ReadBank(bank) == 0) {
        return 0;
    }
    Save_CheckBank(bank);
    gSaveBanks[bank].flags |= SAVE_BANK_LOADED;
    return 1;
}

int32_t Save_LoadBankOrSay(int32_t bank, const char* failure, const char* advice) {
    if (Save_EnsureBankLoaded(bank) != 0) {
        return 1;
    }
    std::string message = std::string(failure) + ": " +
                          (sLastReadFoundNoRoom ? "the game's memory had no room left to read the save."
                                                : "the save could not be read from the flash memory.");
    if (advice != nullptr) {
        message += std::string(" ") + advice;
    }
    Port::RecordSaveFailure(message);
    return 0;
}

int32_t Save_LoadBankToRecord(int32_t bank, const char* what, const char* advice) {
    return Save_LoadBankOrSay(bank, (std::string(what) + " was not recorded in the game's save").c_str(),
                              advice);
}

int32_t Save_EnsureAllBanksLoaded(void) {
    int32_t result = 0;
    for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        result = Save_EnsureBankLoaded(bank);
    }
    return result;
}

void Save_CheckBank(int32_t bank) {
    if (!Save::InMemory(bank)) {
        return;
    }
    static void (*const kCheck[SAVE_BANK_COUNT])(int32_t) = {
        Save_ValidateOrFormatBank0, Save_ValidateOrFormatBank1, Save_ValidateOrFormatBank2,
        Save_ValidateOrFormatBank3};
    kCheck[bank](0);
}

int32_t Save_WriteBank(int32_t bank) {
    if (!Save::IsBank(bank)) {
        return 0;
    }
    return Save_WriteBanksTogether(1u << bank);
}

int32_t Save_WriteBanksTogether(uint32_t mask) {
    // One batch around every bank: the chip takes every step at once and writes its file at the
    // end, so the file holds all of the banks' new copies or none.
    sFlash->beginBatch();
    sChipFailedMask = 0;
    int32_t result = 0;
    bool wrote[SAVE_BANK_COUNT] = {};
    for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        SaveBank& b = gSaveBanks[bank];
        if ((mask & (1u << bank)) == 0 || !Save::InMemory(bank) ||
            (b.flags & (SAVE_BANK_LOADED | SAVE_BANK_DIRTY)) != (SAVE_BANK_LOADED | SAVE_BANK_DIRTY)) {
            continue;
        }
        std::memcpy(b.backup, b.working, kBankSizes[bank]);
        wrote[bank] = true;
        if (!WriteBothAreas(bank)) {
            result = -1;
            sChipFailedMask |= 1u << bank;
            continue;
        }
        // In the chip's image now, which its file takes with this batch or a later one.
        sUnwritten[bank] = false;
        if (result == 0) {
            result = 1;
        }
    }
    // A file the chip could not write fails every bank as a step that failed for good would.
    if (sFlash->endBatch() == -1 && result == 1) {
        result = -1;
    }
    // A bank is clean only once all of them are on disk: a retry writes them together again.
    for (int32_t bank = 0; result == 1 && bank < SAVE_BANK_COUNT; ++bank) {
        if (wrote[bank]) {
            gSaveBanks[bank].flags &= ~SAVE_BANK_DIRTY;
        }
    }
    return result;
}

int32_t Save_WriteAllBanks(void) {
    int32_t mask = 0;
    std::uint32_t chipFailed = 0;
    for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        const int32_t result = Save_WriteBank(bank);
        if (result != 0) {
            mask |= 1 << bank;
        }
        chipFailed |= sChipFailedMask;
    }
    if (chipFailed != 0) {
        ReportWriteFailure(chipFailed, false);
    }
    return mask;
}

int32_t Save_WriteBankReported(int32_t bank) {
    return WriteReported(bank, false);
}

int32_t Save_WriteBankKept(int32_t bank) {
    return WriteReported(bank, true);
}

uint32_t Save_GetBankSize(int32_t bank) {
    return Save::IsBank(bank) ? kBankSizes[bank] : 0;
}

uint8_t* Save_GetBankCopy(int32_t bank, int32_t useBackup) {
    if (!Save::Loaded(bank)) {
        return nullptr;
    }
    return useBackup != 0 ? gSaveBanks[bank].backup : gSaveBanks[bank].working;
}

uint8_t* Save_ToBackupAddress(int32_t bank, const void* address) {
    if (!Save::InMemory(bank)) {
        return nullptr;
    }
    const SaveBank& b = gSaveBanks[bank];
    return b.backup + (static_cast<const std::uint8_t*>(address) - b.working);
}

void Save_CopyAndMarkDirty(const void* source, void* destination, uint32_t length, int32_t bank) {
    std::memmove(destination, source, length);
    Save::MarkDirty(bank);
}

void Save_ClearBlock(void* block, uint32_t length, int32_t bank) {
    if (length > 0) {
        std::memset(block, 0, length);
        static_cast<std::uint8_t*>(block)[0] |= SAVE_RECORD_DIRTY;
    }
    Save::MarkDirty(bank);
}

void SaveBank_OnFree(void* block, uint64_t userWord) {
    const auto word = static_cast<std::uint32_t>(userWord);
    if ((word & ~3u) != static_cast<std::uint32_t>(kFirstBankTag)) {
        return;
    }
    const std::uint32_t bank = word & 3u;
    SaveBank& b = gSaveBanks[bank];
    // Only the bank's own block forgets it.
    if (b.working != block) {
        return;
    }
    if (sUnwritten[bank] && (b.flags & SAVE_BANK_DIRTY) != 0) {
        const std::string message = CouldNotWrite(std::to_string(bank)) + " The progress was not recorded.";
        std::fprintf(stderr, "[save] %s\n", message.c_str());
        Port::RecordSaveFailure(message);
    }
    sUnwritten[bank] = false;
    b.working = nullptr;
    b.backup = nullptr;
    b.flags &= ~(SAVE_BANK_LOADED | SAVE_BANK_DIRTY);
}

void Save_SetFlashDeviceForTests(const SaveFlashDevice* device) {
    if (device == nullptr) {
        sFlash = &kChip;
        return;
    }
    sTestDevice = *device;
    sFlash = &sTestDevice;
}

void Save_ResetForTests(void) {
    for (SaveBank& b : gSaveBanks) {
        b = SaveBank{};
    }
    sFlash = &kChip;
    sLastReadFoundNoRoom = false;
    sChipFailedMask = 0;
    std::fill(std::begin(sUnwritten), std::end(sUnwritten), false);
    Save::ResetRecordsForTests();
}

} // extern "C"
