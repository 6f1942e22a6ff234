// The progress, academy and gift-flag records of bank 3 and their accessors.

#include "game/save/SaveProgress.h"

#include "SaveInternal.h"

#include "game/save/SaveRecords.h"

#include <cstdint>
#include <cstring>

namespace {

// Reads and edits fields of three bank 3 records in place, in the bank's working copy. The
// accessors first ask for their record, which is null until the bank is loaded; reads through the
// shared helpers then give zeros and writes store nothing. A write that changes a field sets the
// dirty bit in the record's first byte but leaves the footer as it was. The record therefore has
// to be sealed afterwards, and sealing is also what marks the bank dirty.
constexpr std::int32_t kBank = 3;

// Progress record.
constexpr std::uint32_t kUnlockFlags = 4;
constexpr std::uint32_t kProgressWord = 12;
constexpr std::uint32_t kCounters = 20;
constexpr std::uint32_t kPlayerEntries = 28;
constexpr std::uint32_t kSettings = 76;
constexpr std::uint32_t kPair = 84;
// Academy record.
constexpr std::uint32_t kAcademyState = 1;
// The academy fields lie back to back: 45 bytes at 2..46, 16 scores at 47..62, 9 class results at
// 63..71, 3 extras at 72..74, then the level at 75. The counts passed by the accessors must match
// these gaps, or an index would reach into the next field.
constexpr std::uint32_t kAcademyBytes = 2;
constexpr std::uint32_t kScores = 47;
constexpr std::uint32_t kClassResults = 63;
constexpr std::uint32_t kExtras = 72;
constexpr std::uint32_t kAcademyLevel = 75;
// Gift-flags record.
constexpr std::uint32_t kGiftFlagsA = 4;
// The 34 A flags fill bytes 4..37 and the 36 B flags bytes 38..73, 70 in all, which is the
// capacity the kind table gives this record.
constexpr std::uint32_t kGiftFlagsB = 38;

// The record in the working copy, null while bank 3 is not loaded.
std::uint8_t* Record(std::uint8_t* (*address)(int32_t)) {
    // The address function is called only once the bank counts as loaded; on its own it would also
    // answer for a bank that is merely in memory. Argument 0 picks the working copy.
    return Save::Loaded(kBank) ? address(0) : nullptr;
}

std::uint8_t* Progress() {
    return Record(Save_ProgressAddress);
}

std::uint8_t* Academy() {
    return Record(Save_AcademyAddress);
}

std::uint8_t* GiftFlags() {
    return Record(Save_GiftFlagsAddress);
}

// Sealing skips a record whose dirty bit is clear, so an edit made without this call would keep
// its old checksum and fail the next load check.
void MarkEdited(std::uint8_t* r) {
    r[0] |= SAVE_RECORD_DIRTY;
}

void GetBlock(const std::uint8_t* r, std::uint32_t offset, std::uint8_t* out, std::size_t n) {
    if (r != nullptr) {
        std::memcpy(out, r + offset, n);
    } else {
        std::memset(out, 0, n);
    }
}

// Comparing first keeps a write of identical bytes from making the record dirty, which would cost
// a new footer and a dirty bank at the next seal.
void SetBlock(std::uint8_t* r, std::uint32_t offset, const std::uint8_t* in, std::size_t n) {
    if (r != nullptr && std::memcmp(r + offset, in, n) != 0) {
        std::memcpy(r + offset, in, n);
        MarkEdited(r);
    }
}

bool InRange(std::int32_t i, std::int32_t count) {
    return i >= 0 && i < count;
}

// The index is checked while still signed, so -1 is refused before the cast could turn it into a
// huge offset. A result of 0 can mean a stored 0, a bad index or an unloaded bank.
std::uint8_t GetByte(const std::uint8_t* r, std::uint32_t offset, std::int32_t i, std::int32_t count) {
    return r != nullptr && InRange(i, count) ? r[offset + static_cast<std::uint32_t>(i)] : 0;
}

// 1 when the byte changed.
std::int32_t SetByte(std::uint8_t* r, std::uint32_t offset, std::int32_t i, std::int32_t count,
                     std::uint8_t value) {
    if (r == nullptr || !InRange(i, count) || r[offset + static_cast<std::uint32_t>(i)] == value) {
        return 0;
    }
    r[offset + static_cast<std::uint32_t>(i)] = value;
    MarkEdited(r);
    return 1;
}

// Copied out because the record is a plain byte buffer with no promised alignment for a 32-bit
// read. The caller must have ruled out a null record.
std::uint32_t ProgressWord(const std::uint8_t* r) {
    std::uint32_t word;
    std::memcpy(&word, r + kProgressWord, sizeof word);
    return word;
}

// Any nonzero round means the second entry, so a round of 7 reads the same bytes as 1 and no range
// check is needed.
const std::uint8_t* PlayerEntry(const std::uint8_t* r, std::int32_t round) {
    return r + kPlayerEntries + SAVE_PLAYER_ENTRY_SIZE * static_cast<std::uint32_t>(round != 0 ? 1 : 0);
}

// Completeness plus bit 0 of byte 3: 0..2.
std::int32_t EntryScore(const std::uint8_t* entry) {
    return PlayerEntry_IsComplete(entry) + (entry[3] & 1);
}

} // namespace

extern "C" {

// ---- Progress record ---------------------------------------------------------------------------

void Save_GetUnlockFlags(uint8_t out[SAVE_UNLOCK_FLAGS_SIZE]) {
    GetBlock(Progress(), kUnlockFlags, out, SAVE_UNLOCK_FLAGS_SIZE);
}

void Save_SetUnlockFlags(const uint8_t in[SAVE_UNLOCK_FLAGS_SIZE]) {
    SetBlock(Progress(), kUnlockFlags, in, SAVE_UNLOCK_FLAGS_SIZE);
}

void Save_GetProgressCounters(uint8_t out[SAVE_PROGRESS_COUNTERS_SIZE]) {
    GetBlock(Progress(), kCounters, out, SAVE_PROGRESS_COUNTERS_SIZE);
}

void Save_SetProgressCounters(const uint8_t in[SAVE_PROGRESS_COUNTERS_SIZE]) {
    SetBlock(Progress(), kCounters, in, SAVE_PROGRESS_COUNTERS_SIZE);
}

void Save_GetSettingsBlock(uint8_t out[SAVE_SETTINGS_BLOCK_SIZE]) {
    GetBlock(Progress(), kSettings, out, SAVE_SETTINGS_BLOCK_SIZE);
}

void Save_SetSettingsBlock(const uint8_t in[SAVE_SETTINGS_BLOCK_SIZE]) {
    SetBlock(Progress(), kSettings, in, SAVE_SETTINGS_BLOCK_SIZE);
}

uint8_t Save_GetProgressPair(int32_t i) {
    return GetByte(Progress(), kPair, i, 2);
}

void Save_SetProgressPair(int32_t i, uint8_t value) {
    SetByte(Progress(), kPair, i, 2, value);
}

int32_t Save_TestProgressBit(int32_t n) {
    const std::uint8_t* r = Progress();
    // The range test comes before the shift because shifting a 32-bit word by 32 or more, or by a
    // negative count, is undefined.
    return r != nullptr && InRange(n, 32) ? static_cast<int32_t>(ProgressWord(r) >> n & 1u) : 0;
}

void Save_SetProgressBit(int32_t n) {
    std::uint8_t* r = Progress();
    if (r == nullptr || !InRange(n, 32)) {
        return;
    }
    const std::uint32_t word = ProgressWord(r);
    const std::uint32_t set = word | 1u << n;
    if (set != word) {
        std::memcpy(r + kProgressWord, &set, sizeof set);
        MarkEdited(r);
    }
}

// A round other than 0 or 1 leaves the output as the caller had it, while an unloaded bank fills
// it with zeros.
void Save_GetPlayerEntry(uint8_t out[SAVE_PLAYER_ENTRY_SIZE], int32_t round) {
    if (InRange(round, 2)) {
        GetBlock(Progress(), kPlayerEntries + SAVE_PLAYER_ENTRY_SIZE * static_cast<std::uint32_t>(round), out,
                 SAVE_PLAYER_ENTRY_SIZE);
    }
}

void Save_SetPlayerEntry(const uint8_t in[SAVE_PLAYER_ENTRY_SIZE], int32_t round) {
    if (InRange(round, 2)) {
        SetBlock(Progress(), kPlayerEntries + SAVE_PLAYER_ENTRY_SIZE * static_cast<std::uint32_t>(round), in,
                 SAVE_PLAYER_ENTRY_SIZE);
    }
}

int32_t Save_IsPlayerEntryFlagSet(int32_t r) {
    const std::uint8_t* p = Progress();
    return p != nullptr && PlayerEntry(p, r)[10] != 0 ? 1 : 0;
}

int32_t Save_GetPlayerEntryFlagLevel(void) {
    const std::uint8_t* p = Progress();
    if (p == nullptr) {
        return 0;
    }
    // The second entry decides first: if its byte 10 is set the answer is 2 even when the first
    // entry's is clear.
    return PlayerEntry(p, 1)[10] != 0 ? 2 : PlayerEntry(p, 0)[10] != 0 ? 1 : 0;
}

// Needs bit 0 of bytes 6 and 9 and all four low bits of bytes 7 and 8. Higher bits are ignored:
// 0x1F in byte 7 passes, 0x0E does not.
int32_t PlayerEntry_IsComplete(const uint8_t entry[SAVE_PLAYER_ENTRY_SIZE]) {
    return (entry[6] & 1) != 0 && (entry[9] & 1) != 0 && (entry[7] & 0x0F) == 0x0F &&
                   (entry[8] & 0x0F) == 0x0F
               ? 1
               : 0;
}

// Stricter than PlayerEntry_IsComplete, as bit 0 of byte 3 must be set too; this is the case where
// EntryScore gives 2.
int32_t Save_IsPlayerEntryComplete(int32_t r) {
    const std::uint8_t* p = Progress();
    if (p == nullptr) {
        return 0;
    }
    const std::uint8_t* entry = PlayerEntry(p, r);
    return PlayerEntry_IsComplete(entry) != 0 && (entry[3] & 1) != 0 ? 1 : 0;
}

int32_t Save_GetPlayerEntryLevel(void) {
    const std::uint8_t* p = Progress();
    if (p == nullptr) {
        return 0;
    }
    const std::int32_t second = EntryScore(PlayerEntry(p, 1));
    // Any score in the second entry outranks the first: a second score of 1 gives 3 and 2 gives 4,
    // whatever the first holds. Otherwise the first entry's 0..2 is the level.
    return second > 0 ? 2 + second : EntryScore(PlayerEntry(p, 0));
}

// Rooms 5, 14 and 16 all give 1, so the caller must know which group's flags the bit belongs to.
// Room 13 gives 1 << 8, and a room outside 5..24 gives 0.
uint32_t Save_GetRoomBit(int32_t room) {
    // Rooms 5-13, 14-15 and 16-24 are three groups, each counted from bit 0.
    if (room >= 5 && room <= 13) {
        return 1u << (room - 5);
    }
    if (room >= 14 && room <= 15) {
        return 1u << (room - 14);
    }
    if (room >= 16 && room <= 24) {
        return 1u << (room - 16);
    }
    return 0;
}

// ---- Academy record ----------------------------------------------------------------------------

uint8_t Save_GetAcademyByte(int32_t i) {
    return GetByte(Academy(), kAcademyBytes, i, 45);
}

void Save_SetAcademyByte(int32_t i, uint8_t value) {
    std::uint8_t* r = Academy();
    if (r != nullptr && InRange(i, 45)) {
        // Unlike SetByte, this stores and marks the record dirty even when the value is the same.
        r[kAcademyBytes + static_cast<std::uint32_t>(i)] = value;
        MarkEdited(r);
    }
}

uint8_t Save_GetAcademyState(void) {
    return GetByte(Academy(), kAcademyState, 0, 1);
}

int32_t Save_SetAcademyState(uint8_t value) {
    return SetByte(Academy(), kAcademyState, 0, 1, value);
}

uint8_t Save_GetAcademyScore(int32_t i) {
    return GetByte(Academy(), kScores, i, 16);
}

int32_t Save_SetAcademyScore(int32_t i, uint8_t value) {
    return SetByte(Academy(), kScores, i, 16, value);
}

uint8_t Save_GetAcademyClassResult(int32_t i) {
    return GetByte(Academy(), kClassResults, i, 9);
}

int32_t Save_SetAcademyClassResult(int32_t i, uint8_t value) {
    return SetByte(Academy(), kClassResults, i, 9, value);
}

uint8_t Save_GetAcademyExtra(int32_t i) {
    return GetByte(Academy(), kExtras, i, 3);
}

int32_t Save_SetAcademyExtra(int32_t i, uint8_t value) {
    return SetByte(Academy(), kExtras, i, 3, value);
}

uint8_t Save_GetAcademyLevel(void) {
    return GetByte(Academy(), kAcademyLevel, 0, 1);
}

int32_t Save_SetAcademyLevel(int32_t value) {
    SetByte(Academy(), kAcademyLevel, 0, 1, static_cast<std::uint8_t>(value));
    // Hands back the argument, not the changed result that SetByte gives the other academy
    // setters.
    return value;
}

// ---- Gift-flags record -------------------------------------------------------------------------

uint8_t Save_GetGiftFlagA(int32_t i) {
    return GetByte(GiftFlags(), kGiftFlagsA, i, 34);
}

uint8_t Save_GetGiftFlagB(int32_t i) {
    return GetByte(GiftFlags(), kGiftFlagsB, i, 36);
}

void Save_SetGiftFlagA(int32_t i, uint8_t value) {
    SetByte(GiftFlags(), kGiftFlagsA, i, 34, value);
}

void Save_SetGiftFlagB(int32_t i, uint8_t value) {
    SetByte(GiftFlags(), kGiftFlagsB, i, 36, value);
}

} // extern "C"
