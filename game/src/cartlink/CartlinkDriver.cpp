// The game's driver of the Cartlink accessory: one handle per controller port, power, the
// cartridge RAM by linear address across its 8 KiB banks, the clock registers, the token that tells
// the same cartridge from another, and the round-robin poll that notices a cartridge gone.
// Sections: state and the accessory calls; status and register writes; RAM transfers; tokens;
// power; titles and cartridge presence; the clock; polling and masks.

#include "CartlinkInternal.h"

#include "game/core/GameFlow.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/Timers.h"

#include <cstdint>
#include <cstring>

// Turns port numbers into calls through one replaceable table, sAccessory, and keeps what is known
// of the four ports in sDriver. Cartlink_OpenAll comes first: it prepares the handles and fills
// presentMask, which Cartlink_ReadRam, Cartlink_WriteRam, the tokens and the clock require.
// Checked RAM work then runs between a power call, which stores the old power state in *previous,
// and Cartlink_RestorePower, which takes it back. Register and transfer calls return 0 for success
// and an error code otherwise, while token and power calls return 1 for success. Failures raised
// through sFatal may return, so code after a raise must still leave the state usable.
CartlinkDriverPort gCartlinkHandles[4];

namespace {

// ---- State and the accessory calls ----

constexpr std::uint16_t kRamEnable = 0x0000;
constexpr std::uint16_t kBankSelect = 0x2000;
constexpr std::uint16_t kRamBankSelect = 0x4000;
constexpr std::uint16_t kLatch = 0x6000;
constexpr std::uint16_t kRamWindow = 0xA000;
constexpr std::uint32_t kBankBytes = 0x2000;
// No address below 0x1FE000 gives bank 255, so a cache holding this value makes the next such
// transfer select its bank.
constexpr std::uint8_t kUnknownBank = 255;
constexpr std::uint8_t kRegisterBytes = 32;
constexpr std::uint8_t kProbeLimit = 3;

// In the four masks bit n stands for port n, and the arrays are indexed by port. The masks and the
// powered flags change separately: switching power off leaves the cartridge present, and dropping
// a port leaves its power flag as it was.
struct DriverState {
    // Ports whose handle initialised in Cartlink_OpenAll, whether or not a usable cartridge was
    // found. Cartlink_PowerOffAll goes by this mask, not by presentMask.
    std::uint8_t accessoryMask = 0;
    std::uint8_t presentMask = 0;
    std::uint8_t pollMask = 0;
    // Ports the game cannot do without at the moment: losing one while polling raises the fatal
    // error, where another port is dropped quietly.
    std::uint8_t requiredMask = 0;
    std::uint8_t powered[4] = {};
    // The RAM bank last selected through SelectBank. It is only a memory of what was written to
    // the cartridge, so it must go back to kUnknownBank whenever that register may hold something
    // else.
    std::uint8_t bankCache[4] = {kUnknownBank, kUnknownBank, kUnknownBank, kUnknownBank};
    // Failed status calls in a row during polling; one good answer sets the count back to 0.
    std::uint8_t probeFailures[4] = {};
    std::int32_t pollIndex = 0;
    // How many Cartlink_BeginStore calls are still open on the port, so that nested stores make
    // one batch.
    std::uint8_t storeDepth[4] = {};
};

DriverState sDriver;

// The entries are matched to the members of CartlinkAccessoryCalls by position alone, so their
// order here must follow the order of the declaration.
const CartlinkAccessoryCalls kHostAccessory = {
    port_CartlinkProbeAll,   port_CartlinkInitHandle,       port_CartlinkSetPower,
    port_CartlinkGetStatus,  port_CartlinkReadWrite,        port_CartlinkReadHeader,
    port_CartlinkCheckConnector, port_CartlinkLoadMobile,   port_CartlinkSaveMobile,
    port_CartlinkBatch,
};

const CartlinkAccessoryCalls* sAccessory = &kHostAccessory;

void DefaultFatal(std::int32_t port, std::int32_t code) {
    // The code travels as the value of a pointer; it is a small number and points at nothing.
    GameFlow_RunFatalError(static_cast<std::uint32_t>(port),
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(code)));
}

CartlinkFatalHook sFatal = DefaultFatal;

bool IsPort(std::int32_t port) {
    return port >= 0 && port <= 3;
}

std::uint8_t Bit(std::int32_t port) {
    return static_cast<std::uint8_t>(1u << port);
}

bool Present(std::int32_t port) {
    return IsPort(port) && (sDriver.presentMask & Bit(port)) != 0;
}

CartlinkDriverPort* Handle(std::int32_t port) {
    // Does no range check. Callers must have established that the port is 0 to 3, usually through
    // IsPort or Present.
    return &gCartlinkHandles[port];
}

// ---- Status and register writes ----

std::int32_t ReadStatus(std::int32_t port, std::uint8_t* status) {
    *status = 0;
    return sAccessory->getStatus(Handle(port), status);
}

// The rule that ends every transfer: the status call's failure, 4 when the accessory is
// unpowered, else 0.
std::int32_t FinalStatus(std::int32_t port) {
    std::uint8_t status = 0;
    if (const std::int32_t result = ReadStatus(port, &status)) {
        return result;
    }
    return (status & 1) == 0 ? 4 : 0;
}

std::int32_t Transfer(std::int32_t port, bool write, std::uint16_t address, std::uint8_t* buffer,
                      std::uint32_t size) {
    return sAccessory->readWrite(Handle(port), write ? 1 : 0, address, buffer, static_cast<std::uint16_t>(size));
}

// A register takes the last of the 32 bytes written.
std::int32_t WriteRegister(std::int32_t port, std::uint16_t address, std::uint8_t value) {
    std::uint8_t bytes[kRegisterBytes];
    std::memset(bytes, value, sizeof bytes);
    return Transfer(port, true, address, bytes, sizeof bytes);
}

std::int32_t SelectBank(std::int32_t port, std::uint8_t bank) {
    if (const std::int32_t result = WriteRegister(port, kRamBankSelect, bank)) {
        return result;
    }
    // Recorded only after the write succeeded, so the cache does not name a bank whose select was
    // refused.
    sDriver.bankCache[port] = bank;
    return 0;
}

bool GoodStatusBit2Clear(std::int32_t port) {
    std::uint8_t status = 0;
    // A failed status call counts the same as a set bit: either gives false.
    return ReadStatus(port, &status) == 0 && (status & 0x04) == 0;
}

} // namespace

extern "C" {

void Cartlink_RaiseFatal(int32_t port, int32_t code) {
    sFatal(port, code);
}

void Cartlink_SetFatalHookForTests(CartlinkFatalHook hook) {
    sFatal = hook != nullptr ? hook : DefaultFatal;
}

void Cartlink_SetAccessoryForTests(const CartlinkAccessoryCalls* calls) {
    sAccessory = calls != nullptr ? calls : &kHostAccessory;
}

const CartlinkAccessoryCalls* Cartlink_HostAccessory(void) {
    return &kHostAccessory;
}

// Switches the cartridge RAM on and ends with the usual status rule, so it returns 4 if the
// accessory turns out to be unpowered. It does not ask for presentMask, because Cartlink_OpenAll
// and Cartlink_PowerUp need it before or without that bit being set. The port must already be
// checked.
int32_t Cartlink_EnableRam(int32_t port) {
    std::uint8_t status = 0;
    if (const std::int32_t result = ReadStatus(port, &status)) {
        return result;
    }
    if (const std::int32_t result = WriteRegister(port, kLatch, 0x01)) {
        return result;
    }
    std::uint8_t enable[kRegisterBytes] = {};
    // The register keeps the last byte of the block, so 0x0A at the end is what enables the RAM;
    // the zeros before it do not matter.
    enable[kRegisterBytes - 1] = 0x0A;
    if (const std::int32_t result = Transfer(port, true, kRamEnable, enable, sizeof enable)) {
        return result;
    }
    // Nothing here selects a bank, so the next transfer has to select its own instead of relying
    // on an earlier one.
    sDriver.bankCache[port] = kUnknownBank;
    return FinalStatus(port);
}

int32_t Cartlink_EnableRamOnly(int32_t port) {
    if (!Present(port)) {
        return 1;
    }
    return WriteRegister(port, kRamEnable, 0x0A);
}

int32_t Cartlink_SelectRamBank(int32_t port, uint8_t bank) {
    if (!IsPort(port)) {
        return 1;
    }
    return SelectBank(port, bank);
}

// ---- RAM transfers ----

int32_t Cartlink_TransferRam(int32_t port, int32_t write, uint32_t address, uint8_t* buffer, uint32_t size) {
    if (!IsPort(port)) {
        return 1;
    }
    std::uint8_t status = 0;
    if (const std::int32_t result = ReadStatus(port, &status)) {
        return result;
    }
    const bool isWrite = write != 0;
    // A bank the cartridge took but could not save still goes on to the next one: its RAM then
    // holds the whole write for the write-back it owes, never a part of it.
    std::int32_t notSaved = 0;
    // Turns PORT_CARTLINK_NOT_SAVED into success for the moment and remembers it, so the piece
    // loop has just one kind of error to stop on.
    const auto ramPart = [&](std::uint16_t at, std::uint32_t n) {
        const std::int32_t result = Transfer(port, isWrite, at, buffer, n);
        if (result == PORT_CARTLINK_NOT_SAVED) {
            notSaved = result;
            return 0;
        }
        return result;
    };
    // A bank is 0x2000 bytes, which is 13 address bits: 0x3F00 >> 13 is 1, and the low 13 bits
    // left over are the offset 0x1F00.
    std::uint8_t bank = static_cast<std::uint8_t>(address >> 13);
    if (sDriver.bankCache[port] != bank) {
        if (const std::int32_t result = SelectBank(port, bank)) {
            return result;
        }
    }
    const std::uint32_t offset = address & (kBankBytes - 1);
    // A range that ends exactly on the border still fits: offset 0x1F00 with size 0x100 gives
    // 0x2000 and needs no second bank.
    if (offset + size <= kBankBytes) {
        if (const std::int32_t result = ramPart(static_cast<std::uint16_t>(kRamWindow + offset), size)) {
            return result;
        }
        const std::int32_t ended = FinalStatus(port);
        // A failure of the final status outranks the remembered one, so PORT_CARTLINK_NOT_SAVED
        // comes back only when the transfer itself went through and the accessory is still
        // powered.
        return ended != 0 ? ended : notSaved;
    }
    std::uint32_t first = kBankBytes - offset;
    if (const std::int32_t result = ramPart(static_cast<std::uint16_t>(kRamWindow + offset), first)) {
        return result;
    }
    buffer += first;
    ++bank;
    if (const std::int32_t result = SelectBank(port, bank)) {
        return result;
    }
    // Counts from the start of the first bank and so stays one bank ahead of what is left: 0x1F00
    // + 0x4200 is 0x6100, of which 0x4100 remains after the first piece.
    std::uint32_t n = offset + size;
    // Strictly greater, so a remainder of exactly one bank is left to the last transfer and no
    // empty piece follows. In the example n goes 0x6100, 0x4100, 0x2100, and the last transfer
    // takes 0x100.
    while (n > 2 * kBankBytes) {
        if (const std::int32_t result = ramPart(kRamWindow, kBankBytes)) {
            return result;
        }
        buffer += kBankBytes;
        ++bank;
        if (const std::int32_t result = SelectBank(port, bank)) {
            return result;
        }
        n -= kBankBytes;
    }
    if (const std::int32_t result = ramPart(kRamWindow, n - kBankBytes)) {
        return result;
    }
    const std::int32_t ended = FinalStatus(port);
    return ended != 0 ? ended : notSaved;
}

// Opens a batch on the accessory at the outermost call only; nested calls just raise the depth.
// Each successful call needs its own Cartlink_EndStore, or the batch stays open.
int32_t Cartlink_BeginStore(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    if (sDriver.storeDepth[port]++ == 0 && sAccessory->batch != nullptr) {
        sAccessory->batch(Handle(port), 1);
    }
    return 1;
}

// Closes the batch when the depth returns to 0, and only that call can report that the batch
// failed. A nested end returns 1 without knowing the outcome, and an end with no matching begin
// returns 0.
int32_t Cartlink_EndStore(int32_t port) {
    if (!IsPort(port) || sDriver.storeDepth[port] == 0) {
        return 0;
    }
    if (--sDriver.storeDepth[port] != 0) {
        return 1;
    }
    return sAccessory->batch == nullptr || sAccessory->batch(Handle(port), 0) == 0 ? 1 : 0;
}

int32_t Cartlink_ReadRam(int32_t port, uint8_t* buffer, uint32_t address, uint32_t size) {
    return Present(port) ? Cartlink_TransferRam(port, 0, address, buffer, size) : 1;
}

int32_t Cartlink_WriteRam(int32_t port, const uint8_t* buffer, uint32_t address, uint32_t size) {
    // The accessory's transfer call takes one buffer for both directions and leaves a written one
    // as it is.
    return Present(port) ? Cartlink_TransferRam(port, 1, address, const_cast<std::uint8_t*>(buffer), size) : 1;
}

// Takes an address on the cartridge itself, not a linear RAM address: no bank is selected and the
// closing status rule is not applied.
int32_t Cartlink_ReadRaw(int32_t port, uint8_t* buffer, uint16_t address, uint16_t size) {
    return Present(port) ? Transfer(port, false, address, buffer, size) : 1;
}

int32_t Cartlink_WriteRaw(int32_t port, const uint8_t* buffer, uint16_t address, uint16_t size) {
    return Present(port) ? Transfer(port, true, address, const_cast<std::uint8_t*>(buffer), size) : 1;
}

// Needs only a valid port, not a present cartridge, because Cartlink_OpenAll reads the header in
// order to decide on presence.
int32_t Cartlink_ReadHeader(int32_t port, LumoCartHeader* header, uint8_t* status) {
    if (!IsPort(port)) {
        return 1;
    }
    *status = 0;
    return sAccessory->readHeader(Handle(port), header, status);
}

// ---- Tokens ----

int32_t Cartlink_WriteCheckToken(int32_t port, const uint8_t token[32]) {
    if (!Present(port)) {
        return 0;
    }
    // The token only tells this run's cartridges apart, which the cartridge's RAM does: a save file
    // that could not take it is no failed stamp. The data written next answers for the file.
    const std::int32_t written = Cartlink_WriteRam(port, token, 0, 32);
    if (written != 0 && written != PORT_CARTLINK_NOT_SAVED) {
        return 0;
    }
    return Cartlink_CheckToken(port, token);
}

// Returns 1 only if the 32 bytes match and status bit 2 is clear afterwards. The status is read
// last so that it covers the read just made.
int32_t Cartlink_CheckToken(int32_t port, const uint8_t token[32]) {
    std::uint8_t read[32] = {};
    if (!Present(port) || Cartlink_ReadRam(port, read, 0, sizeof read) != 0) {
        return 0;
    }
    if (std::memcmp(read, token, sizeof read) != 0) {
        return 0;
    }
    return GoodStatusBit2Clear(port) ? 1 : 0;
}

// Overwrites the first 32 bytes of RAM three times, and the caller's buffer along with them: after
// a failure the buffer may hold a test pattern instead of the old token. With a null token the
// stamp is still written, but the caller does not learn its value.
int32_t Cartlink_StampCartridge(int32_t port, uint8_t* token) {
    std::uint8_t local[32];
    std::uint8_t* out = token != nullptr ? token : local;
    // Both patterns first, so that a cartridge whose RAM holds one bit stuck fails the stamp.
    std::memset(out, 0x55, 32);
    if (Cartlink_WriteCheckToken(port, out) == 0) {
        return 0;
    }
    std::memset(out, 0xAA, 32);
    if (Cartlink_WriteCheckToken(port, out) == 0) {
        return 0;
    }
    // The whole counter folded into each byte: the game's counter steps by a fixed amount per read
    // within a frame, so its low byte alone repeats every 32 reads and would give every cartridge
    // stamped in one frame the same token.
    for (int i = 0; i < 32; ++i) {
        const std::uint64_t count = port_osGetCount();
        // Shifts bind tighter than the exclusive or, so five bytes of the counter are combined: a
        // count of 0x1234 gives 0x34 ^ 0x12, which is 0x26.
        out[i] = static_cast<std::uint8_t>(count ^ count >> 8 ^ count >> 16 ^ count >> 24 ^ count >> 32);
    }
    return Cartlink_WriteCheckToken(port, out);
}

// ---- Power ----

int32_t Cartlink_PowerUp(int32_t port) {
    if (!IsPort(port)) {
        return 0;
    }
    sDriver.powered[port] = 0;
    if (sAccessory->initHandle(nullptr, Handle(port), port) != 0) {
        return 0;
    }
    LumoCartHeader header{};
    std::uint8_t status = 0;
    if (Cartlink_ReadHeader(port, &header, &status) != 0 || (status & 0x08) == 0) {
        return 0;
    }
    status = 0;
    if (sAccessory->checkConnector(Handle(port), &status) != 0) {
        return 0;
    }
    if (Cartlink_EnableRam(port) != 0) {
        return 0;
    }
    sDriver.powered[port] = 1;
    return 1;
}

int32_t Cartlink_PowerOnChecked(int32_t port, uint8_t* previous, uint8_t* token) {
    if (!IsPort(port)) {
        return 0;
    }
    *previous = sDriver.powered[port];
    if (sDriver.powered[port] == 1) {
        return 1;
    }
    if (Cartlink_PowerUp(port) != 0) {
        if (token == nullptr) {
            sDriver.powered[port] = 1;
            return 0;
        }
        // The order matters: the old token must be compared before Cartlink_StampCartridge writes
        // over it. A different game or a missing cartridge ends the test early, with nothing
        // written to the cartridge.
        const bool same = gCartlinkSlots[port].gameId == Cartlink_IdentifyGame(port) && Present(port) &&
                          Cartlink_CheckToken(port, token) != 0;
        // A new token on every checked power-up: a cartridge swapped in between fails the next test.
        if (same && Cartlink_StampCartridge(port, token) != 0) {
            sDriver.powered[port] = 1;
            return 1;
        }
    }
    Cartlink_RaiseFatal(port, 1);
    sDriver.powered[port] = 1;
    return 0;
}

// For a port with no token to compare yet: it stamps a first one without testing an old one. A
// port already powered returns 1 at once and leaves the token buffer untouched.
int32_t Cartlink_OpenAndStamp(int32_t port, uint8_t* previous, uint8_t* token) {
    if (!IsPort(port)) {
        return 0;
    }
    *previous = sDriver.powered[port];
    if (sDriver.powered[port] != 0) {
        return 1;
    }
    LumoCartHeader header{};
    std::uint8_t status = 0;
    if (Cartlink_ReadHeader(port, &header, &status) != 0) {
        Cartlink_RaiseFatal(port, 1);
        return 0;
    }
    std::int32_t result = 0;
    std::uint8_t connector = 0;
    if ((status & 0x08) != 0 && sAccessory->checkConnector(Handle(port), &connector) == 0) {
        // The result can be ignored, because the stamp writes and reads the RAM back and so fails
        // by itself if the RAM did not come on.
        Cartlink_EnableRam(port);
        result = Cartlink_StampCartridge(port, token);
    }
    sDriver.powered[port] = 1;
    return result;
}

int32_t Cartlink_RestorePower(int32_t port, uint8_t previous) {
    bool statusFailed = false;
    return CartlinkDetail::RestorePower(port, previous, statusFailed);
}

} // extern "C"

// Undoes a power call by means of the state it stored: power goes off only if it was off before,
// so nested users do not cut each other's power. Both a failed status call and a set bit 2 return
// 0, and statusFailed tells them apart. After a failed status call the power is left as it is.
std::int32_t CartlinkDetail::RestorePower(std::int32_t port, std::uint8_t previous, bool& statusFailed) {
    statusFailed = false;
    if (!IsPort(port)) {
        return 0;
    }
    std::uint8_t status = 0;
    // Read before the power goes off, since the returned bit describes the work just finished.
    if (ReadStatus(port, &status) != 0) {
        statusFailed = true;
        Cartlink_RaiseFatal(port, 1);
        return 0;
    }
    if (previous == 0) {
        sAccessory->setPower(Handle(port), 0);
        sDriver.powered[port] = 0;
    }
    return (status & 0x04) == 0 ? 1 : 0;
}

extern "C" {

void Cartlink_PowerOffAll(void) {
    for (std::int32_t port = 0; port < 4; ++port) {
        if ((sDriver.accessoryMask & Bit(port)) != 0) {
            sAccessory->setPower(Handle(port), 0);
            sDriver.powered[port] = 0;
        }
    }
}

void Cartlink_ReleasePorts(void) {
    Cartlink_PowerOffAll();
}

// ---- Titles and cartridge presence ----

int32_t Cartlink_IsKnownTitle(const LumoCartHeader* header) {
    char title[10] = {};
    // The nine title bytes need not end in a zero, so they go into a ten-byte buffer whose last
    // byte stays 0. A table entry longer than nine characters therefore cannot match.
    std::memcpy(title, header->title, 9);
    const CartlinkDataTables& tables = *gCartlinkDataTables;
    for (std::uint32_t i = 0; i < tables.titleCount && i < 7; ++i) {
        char entry[13] = {};
        std::memcpy(entry, tables.titles[i], 12);
        if (std::strcmp(title, entry) == 0) {
            return 1;
        }
    }
    return 0;
}

// Rebuilds the masks from a fresh probe and returns both, accessories in the low half and
// cartridges in the high half. Accessories on ports 0 and 2 with a usable cartridge on port 2
// alone give 0x00040005. Polling stays off until Cartlink_SetPollMask is called, because pollMask
// is cleared here.
uint32_t Cartlink_OpenAll(void) {
    sDriver.presentMask = 0;
    sDriver.accessoryMask = 0;
    sDriver.pollMask = 0;
    sDriver.requiredMask = 0;
    std::uint8_t cartridges = 0;
    sAccessory->probeAll(nullptr, &cartridges);
    for (std::int32_t port = 0; port < 4; ++port) {
        if ((cartridges & Bit(port)) == 0 || sAccessory->initHandle(nullptr, Handle(port), port) != 0) {
            continue;
        }
        sDriver.accessoryMask |= Bit(port);
        LumoCartHeader header{};
        std::uint8_t status = 0;
        if (const std::int32_t result = Cartlink_ReadHeader(port, &header, &status)) {
            sDriver.powered[port] = 0;
            // Only this code raises the error; after other header failures the port is skipped
            // quietly, though it still counts as having an accessory.
            if (result == 4) {
                Cartlink_RaiseFatal(port, 2);
            }
            continue;
        }
        if ((status & 0x08) == 0) {
            Cartlink_RaiseFatal(port, 2);
            continue;
        }
        // A cartridge with an unknown title still counts as present and powered, but its connector
        // is not checked and its RAM is not enabled.
        if (Cartlink_IsKnownTitle(&header) == 0) {
            sDriver.presentMask |= Bit(port);
            sDriver.powered[port] = 1;
            continue;
        }
        std::uint8_t connector = 0;
        if (sAccessory->checkConnector(Handle(port), &connector) != 0) {
            Cartlink_RaiseFatal(port, 2);
            continue;
        }
        Cartlink_EnableRam(port);
        sDriver.powered[port] = 1;
        sDriver.presentMask |= Bit(port);
    }
    return sDriver.accessoryMask | static_cast<std::uint32_t>(sDriver.presentMask) << 16;
}

namespace {

// The status bit, or -1 when the status call failed (the error screen has been raised).
std::int32_t StatusBit7(std::int32_t port) {
    if (!IsPort(port)) {
        return -1;
    }
    std::uint8_t status = 0;
    const std::int32_t result = ReadStatus(port, &status);
    if (result != 0) {
        // Other failures, like a port out of range, give -1 without raising anything.
        if (result == 1 || result == 4 || result == 11) {
            Cartlink_RaiseFatal(port, 1);
        }
        return -1;
    }
    return (status & 0x80) != 0 ? 1 : 0;
}

} // namespace

// Not the inverse of Cartlink_IsCartridgeIn: when the status cannot be read both return 0, so a 0
// from one of them proves nothing about the other.
int32_t Cartlink_IsCartridgeOut(int32_t port) {
    return StatusBit7(port) == 0 ? 1 : 0;
}

int32_t Cartlink_IsCartridgeIn(int32_t port) {
    return StatusBit7(port) == 1 ? 1 : 0;
}

// ---- The clock ----

int32_t Cartlink_PulseBankSelect(int32_t port) {
    if (!Present(port)) {
        return 1;
    }
    std::uint8_t bytes[kRegisterBytes] = {};
    if (const std::int32_t result = Transfer(port, false, kBankSelect, bytes, sizeof bytes)) {
        return result;
    }
    // If the register already reads 1, it is set to 0 first, so that the closing write of 1 is a
    // real change from 0 to 1.
    if (bytes[0] == 1) {
        if (const std::int32_t result = WriteRegister(port, kBankSelect, 0)) {
            return result;
        }
    }
    return WriteRegister(port, kBankSelect, 1);
}

int32_t Cartlink_ReadClockRegister(int32_t port, uint8_t* value, uint8_t reg) {
    if (!Present(port)) {
        return 1;
    }
    // The same register selects RAM banks and clock registers. This write goes round SelectBank,
    // so bankCache does not learn of it.
    if (const std::int32_t result = WriteRegister(port, kRamBankSelect, reg)) {
        return result;
    }
    std::uint8_t bytes[kRegisterBytes] = {};
    if (const std::int32_t result = Transfer(port, false, kRamWindow, bytes, sizeof bytes)) {
        return result;
    }
    *value = bytes[0];
    return 0;
}

int32_t Cartlink_WriteClockRegister(int32_t port, uint8_t value, uint8_t reg) {
    if (!Present(port)) {
        return 1;
    }
    if (const std::int32_t result = WriteRegister(port, kRamBankSelect, reg)) {
        return result;
    }
    return WriteRegister(port, kRamWindow, value);
}

namespace {

// The clock registers read in the game's order. The game's own read takes what the chip latched
// last and the day modulo 140; a tool's read latches first (0 then 1 to the latch register: the
// chip latches only on that edge) and keeps the whole 9-bit day.
std::int32_t ReadClockRegisters(std::int32_t port, std::uint16_t* day, std::uint8_t* hours,
                                std::uint8_t* minutes, std::uint8_t* seconds, bool latched) {
    if (!Present(port)) {
        return 1;
    }
    if (const std::int32_t result = WriteRegister(port, kRamEnable, 0x0A)) {
        return result;
    }
    if (latched) {
        if (const std::int32_t result = WriteRegister(port, kLatch, 0)) {
            return result;
        }
        if (const std::int32_t result = WriteRegister(port, kLatch, 1)) {
            return result;
        }
    }
    if (const std::int32_t result = Cartlink_PulseBankSelect(port)) {
        return result;
    }
    std::uint8_t value = 0;
    // Registers 8 to 12 hold seconds, minutes, hours, the low byte of the day and its high byte.
    // Each value is stored as soon as it is read, so a later failure leaves the outputs partly
    // filled.
    if (const std::int32_t result = Cartlink_ReadClockRegister(port, &value, 8)) {
        return result;
    }
    *seconds = value & 0x3F;
    if (const std::int32_t result = Cartlink_ReadClockRegister(port, &value, 9)) {
        return result;
    }
    *minutes = value & 0x3F;
    if (const std::int32_t result = Cartlink_ReadClockRegister(port, &value, 10)) {
        return result;
    }
    *hours = value & 0x3F;
    std::uint8_t high = 0;
    if (const std::int32_t result = Cartlink_ReadClockRegister(port, &high, 12)) {
        return result;
    }
    std::uint8_t low = 0;
    if (const std::int32_t result = Cartlink_ReadClockRegister(port, &low, 11)) {
        return result;
    }
    // The game's read takes the whole high register, halt and carry bits included.
    *day = latched ? static_cast<std::uint16_t>((high & 1) << 8 | low)
                   : static_cast<std::uint16_t>(((high << 8) | low) % 140);
    // The select register now names a clock register. If the cache still named a RAM bank, a
    // transfer to that bank would skip the select and reach the clock instead.
    sDriver.bankCache[port] = kUnknownBank;
    return 0;
}

} // namespace

int32_t Cartlink_ReadClock(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes, uint8_t* seconds) {
    return ReadClockRegisters(port, day, hours, minutes, seconds, false);
}

int32_t Cartlink_ReadClockLatched(int32_t port, uint16_t* day, uint8_t* hours, uint8_t* minutes,
                                  uint8_t* seconds) {
    return ReadClockRegisters(port, day, hours, minutes, seconds, true);
}

int32_t Cartlink_SetClock(int32_t port, uint16_t day, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    if (!Present(port)) {
        return 1;
    }
    if (const std::int32_t result = WriteRegister(port, kRamEnable, 0x0A)) {
        return result;
    }
    // The order matches registers 8 to 12, since value i goes to register 8 + i. Day 300 is split
    // into 0x2C and 1, and only one bit of the high byte is kept, so the halt and carry bits are
    // written as 0.
    const std::uint8_t values[5] = {static_cast<std::uint8_t>(seconds & 0x3F), static_cast<std::uint8_t>(minutes & 0x3F),
                                    static_cast<std::uint8_t>(hours & 0x1F), static_cast<std::uint8_t>(day & 0xFF),
                                    static_cast<std::uint8_t>((day >> 8) & 1)};
    for (std::uint8_t i = 0; i < 5; ++i) {
        if (const std::int32_t result = Cartlink_WriteClockRegister(port, values[i], static_cast<std::uint8_t>(8 + i))) {
            return result;
        }
    }
    sDriver.bankCache[port] = kUnknownBank;
    return 0;
}

// ---- Polling and masks ----

uint32_t Cartlink_SetPollMask(uint32_t mask) {
    const std::uint32_t previous = sDriver.pollMask;
    sDriver.pollMask = static_cast<std::uint8_t>(mask);
    return previous;
}

// Looks at one port per call and moves on even if that port is not polled, so a port gets its turn
// every fourth call. With three failures in a row needed, a port that stops answering is dropped
// eight calls after its first failure. Returns the port whose turn is next.
int32_t Cartlink_PollNextPort(void) {
    const std::int32_t n = sDriver.pollIndex;
    if ((sDriver.pollMask & Bit(n)) != 0) {
        std::uint8_t status = 0;
        if (ReadStatus(n, &status) == 0) {
            sDriver.probeFailures[n] = 0;
        } else if (++sDriver.probeFailures[n] >= kProbeLimit) {
            sDriver.probeFailures[n] = 0;
            const bool required = (sDriver.requiredMask & Bit(n)) != 0;
            if (required) {
                Cartlink_RaiseFatal(n, 1);
            }
            // The error screen returns here; the port goes as an unrequired one would, so that it
            // is not reported again every few frames.
            const std::uint8_t keep = static_cast<std::uint8_t>(~Bit(n));
            sDriver.pollMask &= keep;
            sDriver.presentMask &= keep;
            sDriver.requiredMask &= keep;
            // A failed status call leaves bit 6 clear: the accessory is gone as well.
            if ((status & 0x40) == 0) {
                sDriver.accessoryMask &= keep;
                Cartlink_ForgetAccessory(n);
            }
            Cartlink_ForgetCartridge(n);
            Cartlink_ForgetUnknownCartridge(n);
        }
    }
    sDriver.pollIndex = (n + 1) & 3;
    return sDriver.pollIndex;
}

// Returns the port's mask bit, or 0 if no cartridge is present, in which case nothing is marked.
// The mark is a single bit, not a count: one Cartlink_ReleasePort clears it however often it was
// set.
uint32_t Cartlink_RequirePort(int32_t port) {
    if (!Present(port)) {
        return 0;
    }
    sDriver.requiredMask |= Bit(port);
    return Bit(port);
}

void Cartlink_ReleasePort(int32_t port) {
    if (IsPort(port)) {
        sDriver.requiredMask &= static_cast<std::uint8_t>(~Bit(port));
    }
}

// Forgets the cartridge but keeps the accessory bit, so Cartlink_PowerOffAll still reaches the
// port.
void Cartlink_DropPort(int32_t port) {
    if (IsPort(port)) {
        const std::uint8_t keep = static_cast<std::uint8_t>(~Bit(port));
        sDriver.presentMask &= keep;
        sDriver.pollMask &= keep;
        sDriver.requiredMask &= keep;
    }
}

uint8_t Cartlink_GetAccessoryMask(void) {
    return sDriver.accessoryMask;
}

uint8_t Cartlink_GetDriverPresentMask(void) {
    return sDriver.presentMask;
}

uint8_t Cartlink_GetPollMask(void) {
    return sDriver.pollMask;
}

uint8_t Cartlink_GetRequiredMask(void) {
    return sDriver.requiredMask;
}

uint8_t Cartlink_IsPowered(int32_t port) {
    return IsPort(port) ? sDriver.powered[port] : 0;
}

uint8_t Cartlink_GetBankCache(int32_t port) {
    return IsPort(port) ? sDriver.bankCache[port] : kUnknownBank;
}

// Also puts back the host table and the default fatal hook, so a test must install its own
// replacements after this call, not before.
void Cartlink_ResetDriverForTests(void) {
    sDriver = DriverState{};
    std::memset(gCartlinkHandles, 0, sizeof gCartlinkHandles);
    sAccessory = &kHostAccessory;
    sFatal = DefaultFatal;
}

} // extern "C"

// The table in use at the moment, which may be a test's; Cartlink_HostAccessory returns the host's
// table whatever is installed.
const CartlinkAccessoryCalls* Cartlink_Accessory(void) {
    return sAccessory;
}
