#pragma once

// Where the first-generation save keeps what its document describes, shared by the image, its
// decoder and its encoder.

#include "port/save_codec/LumoText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velodra_save::zantrel::gen1 {

// The main area, which the checksum at kMainChecksum covers from kMainStart on.
inline constexpr std::size_t kMainStart = 0x2598;
inline constexpr std::size_t kPlayerName = 0x2598;
inline constexpr std::size_t kOwned = 0x25A3;
inline constexpr std::size_t kSeen = 0x25B6;
inline constexpr std::size_t kBag = 0x25C9;
inline constexpr std::size_t kMoney = 0x25F3;
inline constexpr std::size_t kRivalName = 0x25F6;
inline constexpr std::size_t kBadges = 0x2602;
inline constexpr std::size_t kTrainerId = 0x2605;
inline constexpr std::size_t kHappiness = 0x271C;
inline constexpr std::size_t kPcItems = 0x27E6;
inline constexpr std::size_t kBoxState = 0x284C;
inline constexpr std::size_t kHours = 0x2CED;
inline constexpr std::size_t kMinutes = 0x2CEF;
inline constexpr std::size_t kSeconds = 0x2CF0;
inline constexpr std::size_t kParty = 0x2F2C;
inline constexpr std::size_t kCurrentBoxArea = 0x30C0;
inline constexpr std::size_t kMainChecksum = 0x3523;

inline constexpr std::size_t kNameLength = 11;
inline constexpr std::size_t kFlagBytes = 19;
inline constexpr int kSpeciesCount = 151;
inline constexpr std::size_t kBagCapacity = 20;
inline constexpr std::size_t kPcCapacity = 50;

// Bit 7 of the box state: set once the banks hold real boxes.
inline constexpr std::uint8_t kBoxesReady = 0x80;

// Box n is slot n mod 6 of bank n / 6; each bank ends in its checksum and one a box.
inline constexpr int kBoxesPerBank = 6;
inline constexpr std::array<std::size_t, 2> kBankBase = {0x4000, 0x6000};
inline constexpr std::size_t kBankChecksum = 0x1A4C;
inline constexpr std::size_t kBoxChecksums = 0x1A4D;

inline constexpr std::uint8_t kListEnd = 0xFF;

// A caller's span shorter than the list or field it must hold.
inline void CheckBytes(std::size_t size, std::size_t needed, const char* what) {
    if (size < needed) {
        throw std::invalid_argument(std::string(what) + " of " + std::to_string(needed) +
                                    " bytes was given " + std::to_string(size));
    }
}

// The one name codec of the trainer's and the rival's names.
inline const TextCodec& NameCodec() {
    static const TextCodec codec(kNameLength, true);
    return codec;
}

} // namespace velodra_save::zantrel::gen1
