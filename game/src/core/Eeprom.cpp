// EEPROM requests under the pad lock, whole blocks through a bounce buffer of the chip's size.

#include "game/core/Eeprom.h"

#include "game/core/Pads.h"

#include "port/runtime/SaveDevices.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kAttempts = 4;

std::uint8_t sPresent = 0;

struct Request {
    std::int32_t block;
    // The length rounded up to whole blocks.
    std::int32_t rounded;
};

// 1 without an EEPROM, -1 for a length that no bounce of the chip's size can take; then the
// transfer under the pad lock, tried up to four times.
template <typename Transfer>
std::int32_t Run(std::int32_t offset, std::int32_t length, Transfer transfer) {
    if (sPresent == 0) {
        return 1;
    }
    if (length < 0 || length > EEPROM_BYTES) {
        return -1;
    }
    const Request request{(offset / EEPROM_BLOCK_BYTES) & 0xFF,
                          (length + EEPROM_BLOCK_BYTES - 1) & ~(EEPROM_BLOCK_BYTES - 1)};
    Pad_Lock();
    std::int32_t result = -1;
    for (int attempt = 0; attempt < kAttempts && result != 0; ++attempt) {
        result = transfer(request, attempt);
    }
    Pad_Unlock();
    return result;
}

} // namespace

extern "C" {

void Eeprom_Probe(void) {
    sPresent = Port_EepromProbe() != 0 ? 1 : 0;
}

int32_t Eeprom_IsPresent(void) {
    return sPresent;
}

int32_t Eeprom_Read(void* destination, int32_t offset, int32_t length) {
    // The host moves whole blocks; only the asked bytes reach the caller's buffer.
    alignas(8) std::uint8_t bounce[EEPROM_BYTES];
    return Run(offset, length, [&](const Request& r, int) {
        const std::int32_t result = Port_EepromRead(nullptr, r.block, bounce, r.rounded);
        if (result == 0 && length > 0) {
            std::memcpy(destination, bounce, static_cast<std::size_t>(length));
        }
        return result;
    });
}

int32_t Eeprom_Write(const void* source, int32_t offset, int32_t length) {
    alignas(8) std::uint8_t bounce[EEPROM_BYTES];
    return Run(offset, length, [&](const Request& r, int attempt) {
        if (attempt == 0) {
            if (r.rounded != length) {
                // The last block's bytes past the source keep what the EEPROM holds; a chip never
                // written holds zeros.
                const std::int32_t last = length / EEPROM_BLOCK_BYTES;
                std::uint8_t* tail = bounce + last * EEPROM_BLOCK_BYTES;
                if (Port_EepromRead(nullptr, r.block + last, tail, EEPROM_BLOCK_BYTES) != 0) {
                    std::memset(tail, 0, EEPROM_BLOCK_BYTES);
                }
            }
            if (length > 0) {
                std::memcpy(bounce, source, static_cast<std::size_t>(length));
            }
        }
        return Port_EepromWrite(nullptr, r.block, bounce, r.rounded);
    });
}

void Eeprom_ResetForTests(void) {
    sPresent = 0;
}

} // extern "C"
