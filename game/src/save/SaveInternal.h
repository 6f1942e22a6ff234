#pragma once

// What the save modules share inside the save code.

#include "game/SaveBanks.h"

#include <cstdint>

namespace Save {

inline bool IsBank(std::int32_t bank) {
    return bank >= 0 && bank < SAVE_BANK_COUNT;
}

inline bool InMemory(std::int32_t bank) {
    return IsBank(bank) && gSaveBanks[bank].working != nullptr;
}

inline bool Loaded(std::int32_t bank) {
    return InMemory(bank) && (gSaveBanks[bank].flags & SAVE_BANK_LOADED) != 0;
}

inline void MarkDirty(std::int32_t bank) {
    if (IsBank(bank)) {
        gSaveBanks[bank].flags |= SAVE_BANK_DIRTY;
    }
}

// Forgets the selected battle mode and the default box names (tests only).
void ResetRecordsForTests();

} // namespace Save
