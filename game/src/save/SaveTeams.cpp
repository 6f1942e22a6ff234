// The team slots of the selected battle mode, the box names and the continue record.

#include "game/save/SaveTeams.h"

#include "SaveInternal.h"

#include "game/save/HandheldText.h"
#include "game/save/Monsters.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Copies data between callers' buffers and save records already held in memory: team slots, box
// names and the continue record. Each entry point first resolves a record address and does nothing
// to the save when there is none. Writers edit the record in place and set the dirty bit in its
// byte 0; only the compaction also seals what it changed.
constexpr std::uint32_t kBoxNameOffset = 16;

// The continue record.
constexpr std::uint32_t kStateOffset = 2;
constexpr std::uint32_t kCountOffset = 34;
constexpr std::uint32_t kContinueEntries = 36;

bool IsSlot(std::int32_t slot) {
    return slot >= 0 && slot < SAVE_TEAM_SLOTS;
}

// An index outside the slots gives null, which the callers turn into their failure result.
std::uint8_t* Slot(std::int32_t slot) {
    return IsSlot(slot) ? Save_GetRecordAddress(SAVE_KIND_TEAM, slot, 0) : nullptr;
}

std::uint8_t* Continue() {
    return Save::Loaded(Save_GetKindBank(SAVE_KIND_CONTINUE, 0)) ? Save_ContinueAddress(0) : nullptr;
}

// Does no range check: i must stay in 0..5. With the list at 36 and 60-byte entries, entry 5
// covers bytes 336 to 395.
SaveMonEntry* Entry(std::uint8_t* record, std::uint32_t listStart, std::int32_t i) {
    return reinterpret_cast<SaveMonEntry*>(record + listStart +
                                           sizeof(SaveMonEntry) * static_cast<std::uint32_t>(i));
}

// The stored count, which the player's file may hold as anything: at most the six entries.
std::int32_t ContinueCount(const std::uint8_t* record) {
    // Read as signed, so a stored 0xFFFF becomes -1 and clamps to 0, while 7 clamps to 6.
    const auto stored = static_cast<std::int16_t>(Save::GetU16(record + kCountOffset));
    return std::clamp<std::int32_t>(stored, 0, SAVE_TEAM_SIZE);
}

} // namespace

extern "C" {

int32_t Save_ReadTeamSlot(void* destination, int32_t slot) {
    const std::uint8_t* r = Slot(slot);
    if (r == nullptr) {
        return 0;
    }
    std::memcpy(destination, r, SAVE_TEAM_SLOT_SIZE);
    return 1;
}

int32_t Save_WriteTeamSlot(const void* source, int32_t slot) {
    std::uint8_t* r = Slot(slot);
    if (r == nullptr) {
        return 0;
    }
    std::memmove(r, source, SAVE_TEAM_SLOT_SIZE);
    // Must follow the copy, which replaces byte 0 with the source's own flags.
    r[0] |= SAVE_RECORD_DIRTY;
    return 1;
}

// Returns SAVE_TEAM_SLOTS when every slot is used. Without a team record the result is 0, the same
// as for a free slot 0.
int32_t Save_FindFreeTeamSlot(void) {
    if (Slot(0) == nullptr) {
        return 0;
    }
    for (int32_t slot = 0; slot < SAVE_TEAM_SLOTS; ++slot) {
        if (Save_IsRecordUsed(SAVE_KIND_TEAM, slot) == 0) {
            return slot;
        }
    }
    return SAVE_TEAM_SLOTS;
}

// Closes gaps while keeping the teams' order. With only slots 0 and 3 used, b = 3 finds slot 2
// empty and moves the team to 2, b = 2 moves it on to 1, and b = 1 finds slot 0 used and stops
// there.
void Save_CompactTeamSlots(void) {
    if (Slot(0) == nullptr) {
        return;
    }
    int32_t highest = 0;
    for (int32_t slot = SAVE_TEAM_SLOTS - 1; slot >= 1 && highest == 0; --slot) {
        if (Save_IsRecordUsed(SAVE_KIND_TEAM, slot) != 0) {
            highest = slot;
        }
    }
    // Each gap below a used slot shifts everything above it down by one, sealing as it goes.
    for (int32_t b = highest; b >= 1; --b) {
        if (Save_IsRecordUsed(SAVE_KIND_TEAM, b - 1) != 0) {
            continue;
        }
        for (int32_t i = b - 1; i < SAVE_TEAM_SLOTS - 1; ++i) {
            std::memcpy(Slot(i), Slot(i + 1), SAVE_TEAM_SLOT_SIZE);
            Slot(i)[0] |= SAVE_RECORD_DIRTY;
            Save_SealRecord(SAVE_KIND_TEAM, i);
        }
        // After the shift the last slot still holds a copy of the one below it, so it is cleared.
        Save_ClearRecord(SAVE_KIND_TEAM, SAVE_TEAM_SLOTS - 1);
        Save_SealRecord(SAVE_KIND_TEAM, SAVE_TEAM_SLOTS - 1);
    }
}

void Save_GetBoxName(int32_t box, char* out) {
    // Set first, so a missing or unused box yields an empty string.
    out[0] = '\0';
    const std::uint8_t* r = Save_BoxAddress(0, box);
    if (r != nullptr && (r[0] & SAVE_RECORD_USED) != 0) {
        Cartlink_DecodeField(out, r + kBoxNameOffset, SAVE_BOX_NAME_SIZE);
    }
}

void Save_SetBoxName(int32_t box, const char* name) {
    std::uint8_t* r = Save_BoxAddress(0, box);
    if (r == nullptr || name == nullptr) {
        return;
    }
    // Bounded by the field, so that a long name never runs into the box's monsters.
    Cartlink_EncodeField(r + kBoxNameOffset, name, SAVE_BOX_NAME_SIZE);
    r[0] |= SAVE_RECORD_DIRTY;
}

// Either pointer may be null to skip that part. monsters needs room for six records. A result of 0
// means no record or an empty team, and without a record state is left untouched.
int32_t Save_ReadContinueTeam(void* state, MonRecord* monsters) {
    std::uint8_t* r = Continue();
    if (r == nullptr) {
        return 0;
    }
    if (state != nullptr) {
        std::memcpy(state, r + kStateOffset, SAVE_CONTINUE_STATE_SIZE);
    }
    const std::int32_t count = ContinueCount(r);
    if (monsters != nullptr) {
        for (std::int32_t i = 0; i < count; ++i) {
            Mon_LoadFromSaveEntry(&monsters[i], Entry(r, kContinueEntries, i));
        }
    }
    return count;
}

int32_t Save_ReadContinueState(void* state) {
    const std::uint8_t* r = Continue();
    if (r == nullptr) {
        // Unlike Save_ReadContinueTeam, this overwrites the caller's buffer on failure, and state
        // must not be null.
        std::memset(state, 0xFF, SAVE_CONTINUE_STATE_SIZE);
        return 0;
    }
    std::memcpy(state, r + kStateOffset, SAVE_CONTINUE_STATE_SIZE);
    return 1;
}

void Save_WriteContinueTeam(const void* state, const MonRecord* monsters, int32_t count) {
    std::uint8_t* r = Continue();
    if (r == nullptr) {
        return;
    }
    r[0] |= SAVE_RECORD_DIRTY;
    if (state != nullptr) {
        std::memcpy(r + kStateOffset, state, SAVE_CONTINUE_STATE_SIZE);
    }
    // A larger count would pack members over the footer and the records behind it.
    const std::int32_t stored = monsters != nullptr ? std::clamp<std::int32_t>(count, 0, SAVE_TEAM_SIZE) : 0;
    // Null monsters store a count of 0, which empties the team; a count of 9 is stored as 6.
    // Entries past the count keep their old bytes, which the reader never reaches.
    Save::PutU16(r + kCountOffset, static_cast<std::uint16_t>(stored));
    for (std::int32_t i = 0; i < stored; ++i) {
        Mon_PackSaveEntry(Entry(r, kContinueEntries, i), &monsters[i]);
    }
}

} // extern "C"
