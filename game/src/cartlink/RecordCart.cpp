// The record cartridge: a handheld cartridge prepared to hold battle records, marked by a header of
// the game's own at RAM offset 32.

#include "CartlinkInternal.h"

#include "game/cartlink/CartlinkData.h"

#include <cstdint>

uint8_t gRecordCartHeader[CARTLINK_RECORD_CART_HEADER];

extern "C" {

int32_t Cartlink_FormatRecordCart(int32_t port) {
    if (!CartlinkDetail::IsPort(port) || gCartlinkSlots[port].gameId == 0 ||
        (Cartlink_GetPresentMask() & (1u << port)) == 0) {
        return 0;
    }
    std::uint8_t previous = 0;
    // A refused power-up has raised the cartridge's error screen already.
    if (Cartlink_PowerOnChecked(port, &previous, gCartlinkSlots[port].token) == 0) {
        return 0;
    }
    static const std::uint8_t kZeros[1184] = {};
    const bool header = Cartlink_WriteVerified(port, gRecordCartHeader, 32, sizeof gRecordCartHeader) != 0;
    const bool area = Cartlink_WriteVerified(port, kZeros, 4096, sizeof kZeros) != 0;
    if (header && area) {
        gCartlinkSlots[port].gameId = CARTLINK_RECORD_CART_GAME_ID;
    }
    // A failed power-off raises the error screen itself.
    CartlinkDetail::SwitchOff(port, previous);
    return header && area ? 1 : 0;
}

} // extern "C"
