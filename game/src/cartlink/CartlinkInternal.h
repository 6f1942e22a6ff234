#pragma once

// What the driver, the slots, the summary scan and the manager share.

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"

#include <cstdint>

namespace CartlinkDetail {

constexpr bool IsPort(std::int32_t port) {
    return port >= 0 && port <= 3;
}

// The generation of the save in a port by its game id: 1..4 first, 5 and 6 second, 7 the third
// edition; none for other ids and ports.
enum class Gen { None, First, Second, Quartzel };

inline Gen GenOf(std::int32_t port) {
    if (!IsPort(port)) {
        return Gen::None;
    }
    const std::uint8_t id = gCartlinkSlots[port].gameId;
    return id >= 1 && id <= 4   ? Gen::First
           : id == 5 || id == 6 ? Gen::Second
           : id == 7            ? Gen::Quartzel
                                : Gen::None;
}

// Bit k of a bit field, the lowest bit of each byte first.
inline bool TestBit(const std::uint8_t* bits, std::uint32_t k) {
    return (bits[k / 8] >> (k % 8) & 1) != 0;
}

// The known-cartridge mask of the manager; loading refuses a port outside it.
std::uint32_t& KnownMask();

// Reads the main data into its area unless it is there; the load state it leaves (0, 3 or 5).
std::uint8_t LoadMainArea(std::int32_t port);

// Cartlink_RestorePower, telling a failed status call (its error screen raised) from a refusal.
std::int32_t RestorePower(std::int32_t port, std::uint8_t previous, bool& statusFailed);

// Restores the power; a refusal of the accessory raises its error screen (code 2), a failed status
// call has raised the cartridge's already.
std::int32_t SwitchOff(std::int32_t port, std::uint8_t previous);

// The party count byte of the loaded main data.
std::uint8_t PartyCount(std::int32_t port);

// The Mobile Velodra enhancement is on.
bool MobileOn();

// Closes every port's mobile batch without writing (tests).
void ResetMobileBatches();

// Ends the store hold of a port (its slot forgotten), or of every port with -1.
void EndStoreHold(std::int32_t port);

} // namespace CartlinkDetail
