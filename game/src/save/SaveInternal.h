#pragma once

// What the save modules share inside the save code.

#include "game/save/SaveBanks.h"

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

// Little-endian fields of the bank bytes (the flash holds them in the host's order, written out
// byte by byte so that no field needs alignment).
inline void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint32_t GetU16(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v & 0xFFFFu);
    PutU16(p + 2, v >> 16);
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return GetU16(p) | GetU16(p + 2) << 16;
}

// Forgets the selected battle mode and the default box names (tests only).
void ResetRecordsForTests();

} // namespace Save
