// Which ports hold a cartridge the game knows: the scan of all four at game start, the check that
// a port still holds the scanned cartridge, the swap check a screen steps while the player changes
// cartridges, the identity refresh after the game wrote to one, and the slot resets the poll runs
// when an accessory or cartridge goes away.

#include "CartlinkInternal.h"

#include "game/save/Save.h"

#include <cstdint>
#include <cstring>

namespace {

using CartlinkDetail::IsPort;

// Port n is bit n in each of the three masks. The functions here that clear a port's cartridge bit
// clear its known bit as well, so a known port also counts as holding a cartridge. The reverse
// need not hold: a cartridge that is not identified has only the cartridge bit.
struct ManagerState {
    std::uint8_t accessoryMask = 0;
    std::uint8_t cartridgeMask = 0;
    std::uint32_t knownMask = 0;
    // Where each port's swap check stands between two calls of Cartlink_StepCheckSame, from 0 to
    // 3.
    std::uint8_t swapState[4] = {};
};

ManagerState sManager;

// The lists stay empty until the game's data image supplies them.
const CartlinkDataTables kNoTables{};

// Callers test IsPort first, since a shift by a negative count is undefined.
std::uint32_t Bit(std::int32_t port) {
    return 1u << port;
}

// Reads from the cartridge, so the port has to be powered when this is called. The token is
// compared only once the game id agrees.
bool SameCartridge(std::int32_t port) {
    return Cartlink_IdentifyGame(port) == gCartlinkSlots[port].gameId &&
           Cartlink_CheckToken(port, gCartlinkSlots[port].token) != 0;
}

} // namespace

// Points at an empty table set instead of null until another set is put in its place.
const CartlinkDataTables* gCartlinkDataTables = &kNoTables;

namespace CartlinkDetail {

// Hands out the mask itself, not a copy, so a change made through the reference is seen at once by
// the functions here.
std::uint32_t& KnownMask() {
    return sManager.knownMask;
}

// Raises the fatal screen only when the power change failed and RestorePower did not set
// statusFailed. In the other failing case the caller just gets the 0.
std::int32_t SwitchOff(std::int32_t port, std::uint8_t previous) {
    bool statusFailed = false;
    const std::int32_t result = RestorePower(port, previous, statusFailed);
    if (result == 0 && !statusFailed) {
        Cartlink_RaiseFatal(port, 2);
    }
    return result;
}

} // namespace CartlinkDetail

extern "C" {

// Drops the pointers without freeing the areas. When the heap releases such an area later,
// Cartlink_OnAreaFreed finds that the slot no longer points at it and leaves the slot alone. The
// old token and checksum stay in the record; the flag set here makes the next load adopt the
// cartridge's checksum instead of comparing with the old one.
void Cartlink_ResetSlot(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    // Another cartridge's parts, or none: nothing held back of the old ones can be written now.
    CartlinkDetail::EndStoreHold(port);
    CartlinkSlot& slot = gCartlinkSlots[port];
    slot.flags = CARTLINK_FLAG_TAKE_CHECKSUM;
    slot.gameId = 0;
    slot.loadState = CARTLINK_LOAD_RESET;
    slot.partySize = 0;
    std::memset(slot.quartzelBytes, 0, sizeof slot.quartzelBytes);
    slot.trainerId = 0;
    std::memset(slot.trainerName, 0, sizeof slot.trainerName);
    std::memset(slot.trainerCardTail, 0, sizeof slot.trainerCardTail);
    slot.mainData = nullptr;
    slot.boxes = nullptr;
    slot.giftBlock = nullptr;
    slot.mobileParty = nullptr;
    gCartlinkMobileData[port] = nullptr;
    gCartlinkMobilePresent[port] = 0;
    gCartlinkMobileByte[port] = 0;
}

uint32_t Cartlink_ScanPorts(void) {
    const std::uint32_t opened = Cartlink_OpenAll();
    // Accessories are in bits 0 to 7 and cartridges in bits 16 to 23. A result of 0x00050007 means
    // accessories in ports 0, 1 and 2 and cartridges in ports 0 and 2.
    sManager.accessoryMask = static_cast<std::uint8_t>(opened & 0xFF);
    sManager.cartridgeMask = static_cast<std::uint8_t>(opened >> 16 & 0xFF);
    sManager.knownMask = 0;
    Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
    for (std::int32_t port = 0; port < 4; ++port) {
        Cartlink_ResetSlot(port);
        if ((sManager.cartridgeMask & Bit(port)) == 0) {
            continue;
        }
        CartlinkSlot& slot = gCartlinkSlots[port];
        // Ports that skip this line keep the reset state, which tells an empty port from a
        // cartridge not yet read.
        slot.loadState = CARTLINK_LOAD_UNREAD;
        slot.gameId = static_cast<std::uint8_t>(Cartlink_IdentifyGame(port));
        if (slot.gameId != 0) {
            sManager.knownMask |= Bit(port);
            // The driver switches the RAM on only for the titles of the game's list; a cartridge
            // the identification accepts needs it for its stamp in any case.
            Cartlink_EnableRam(port);
            if (Cartlink_StampCartridge(port, slot.token) != 0) {
                Cartlink_ReadCartridgeSummary(port);
            } else {
                Cartlink_RaiseFatal(port, 2);
            }
        }
        // Runs for unidentified cartridges too, so that each port with a cartridge is switched off
        // before the next one is handled.
        CartlinkDetail::SwitchOff(port, 0);
    }
    Save_WriteBank(SAVE_BANK_OPTIONS);
    if (sManager.accessoryMask != 0) {
        Cartlink_SetPollMask(sManager.knownMask);
    }
    return sManager.knownMask;
}

uint32_t Cartlink_GetPresentMask(void) {
    return sManager.knownMask;
}

// Gives 0 for a cartridge present, 1 for no accessory or a bad port, and 2 for an accessory
// without a cartridge.
int32_t Cartlink_GetPortStatus(int32_t port) {
    if (!IsPort(port) || (sManager.accessoryMask & Bit(port)) == 0) {
        return 1;
    }
    return (sManager.cartridgeMask & Bit(port)) != 0 ? 0 : 2;
}

uint8_t Cartlink_GetLoadState(int32_t port) {
    return IsPort(port) ? gCartlinkSlots[port].loadState : 0;
}

int32_t Cartlink_GetSlotFlag19(int32_t port) {
    return IsPort(port) && (gCartlinkSlots[port].flags & 1u << 19) != 0 ? 1 : 0;
}

int32_t Cartlink_VerifyOrRemove(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    if ((sManager.knownMask & Bit(port)) != 0 && Cartlink_PowerUp(port) != 0) {
        // Compared before the switch-off, because the comparison needs the port powered.
        const bool same = SameCartridge(port);
        CartlinkDetail::SwitchOff(port, 0);
        if (same) {
            return 1;
        }
    }
    // Reached when the port was not known, would not power up or holds something else. The
    // accessory bit stays, so Cartlink_GetPortStatus gives 2 afterwards if an accessory was there.
    sManager.knownMask &= ~Bit(port);
    sManager.cartridgeMask = static_cast<std::uint8_t>(sManager.cartridgeMask & ~Bit(port));
    Cartlink_DropPort(port);
    Cartlink_ResetSlot(port);
    return 0;
}

// Meant to be called repeatedly. It returns 0 while waiting for the cartridge to leave, 1 while
// waiting for one to arrive, then 2 for the same cartridge or 3 for another. A swap noticed at
// once gives 0, 1, 2 over three calls, as each call advances at most one wait.
int32_t Cartlink_StepCheckSame(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    std::uint8_t& state = sManager.swapState[port];
    switch (state) {
    case 0:
        Cartlink_RestorePower(port, 0);
        state = 1;
        [[fallthrough]];
    case 1:
        if (Cartlink_IsCartridgeOut(port) != 0) {
            state = 2;
        }
        return 0;
    case 2:
        if (Cartlink_IsCartridgeIn(port) != 0) {
            state = 3;
        }
        return 1;
    case 3:
        // Back to the start before the verdict, so the next call begins a new round whatever
        // happens here, including a failed power-up, which returns 0. The port is left powered
        // after a verdict; state 0 of the next round turns it off.
        state = 0;
        if (Cartlink_PowerUp(port) == 0) {
            return 0;
        }
        return SameCartridge(port) ? 2 : 3;
    default:
        return 0;
    }
}

int32_t Cartlink_StoreCartridgeIdentity(int32_t port) {
    if (!IsPort(port) || (sManager.knownMask & Bit(port)) == 0) {
        // The return value has two meanings: the known mask when nothing was done, otherwise the
        // result of writing the options bank.
        return static_cast<std::int32_t>(sManager.knownMask);
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
    std::uint8_t previous = 0;
    if (Cartlink_OpenAndStamp(port, &previous, slot.token) == 0) {
        Cartlink_RaiseFatal(port, 2);
    }
    // The game's own write changed the checksum. Without this flag the next load would take the
    // cartridge for one changed on the handheld and reject it.
    slot.flags |= CARTLINK_FLAG_TAKE_CHECKSUM;
    Cartlink_ReadCartridgeSummary(port);
    CartlinkDetail::SwitchOff(port, previous);
    return Save_WriteBank(SAVE_BANK_OPTIONS);
}

int32_t Cartlink_PowerOn(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    // The earlier power state is dropped here, which is why Cartlink_PowerOff goes to 0 and not
    // back to it.
    std::uint8_t previous = 0;
    // A refused power-up or another cartridge has raised the cartridge's error screen already.
    return Cartlink_PowerOnChecked(port, &previous, gCartlinkSlots[port].token);
}

int32_t Cartlink_PowerOff(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    return CartlinkDetail::SwitchOff(port, 0);
}

void Cartlink_ForgetAccessory(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    sManager.accessoryMask = static_cast<std::uint8_t>(sManager.accessoryMask & ~Bit(port));
    sManager.cartridgeMask = static_cast<std::uint8_t>(sManager.cartridgeMask & ~Bit(port));
    sManager.knownMask &= ~Bit(port);
    Cartlink_ResetSlot(port);
}

void Cartlink_ForgetCartridge(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    sManager.cartridgeMask = static_cast<std::uint8_t>(sManager.cartridgeMask & ~Bit(port));
    sManager.knownMask &= ~Bit(port);
    Cartlink_ResetSlot(port);
}

// Keeps the cartridge bit: the port still reports a cartridge through Cartlink_GetPortStatus but
// is missing from the present mask. The reset sets the slot to the empty state, so the unread
// state has to be put back after it.
void Cartlink_ForgetUnknownCartridge(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    sManager.knownMask &= ~Bit(port);
    Cartlink_ResetSlot(port);
    if ((sManager.cartridgeMask & Bit(port)) != 0) {
        gCartlinkSlots[port].loadState = CARTLINK_LOAD_UNREAD;
    }
}

void Cartlink_ResetForTests(void) {
    sManager = ManagerState{};
    std::memset(gCartlinkSlots, 0, sizeof gCartlinkSlots);
    std::memset(gCartlinkMobileData, 0, sizeof gCartlinkMobileData);
    std::memset(gCartlinkMobilePresent, 0, sizeof gCartlinkMobilePresent);
    std::memset(gCartlinkMobileByte, 0, sizeof gCartlinkMobileByte);
    std::memset(gCartlinkMobileFromFile, 0, sizeof gCartlinkMobileFromFile);
    CartlinkDetail::ResetMobileBatches();
    // A negative port releases the holds of all four ports.
    CartlinkDetail::EndStoreHold(-1);
    gCartlinkDataTables = &kNoTables;
    Cartlink_ResetDriverForTests();
}

} // extern "C"
