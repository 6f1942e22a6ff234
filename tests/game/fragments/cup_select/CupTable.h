#pragma once

// The cup table's fields as the cartridge stores them, written by the tests.

#include "game/fragments/cup_select/CupSelect.h"

#include <cstdint>

namespace KorvaneTest {

inline void SetCup(std::int32_t cup, std::int32_t field, std::int32_t value) {
    std::uint8_t* at = gCupSelectData.cupTable + cup * CUP_RECORD_BYTES + field;
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

} // namespace KorvaneTest
