/*
 * Puts a table of accessory functions between the game's Cartlink driver and the host's emulation,
 * and builds the cartridges that the tests plug in. Most functions of the table pass the call on
 * to the host and change the answer as sFaults says, while recording transfers and power calls
 * there. The functions carry no context pointer, so faults and recorded errors live in file-level
 * variables that the fixture resets. Plug writes the files and the environment variable first; a
 * later scan or opening then finds them. PokeRam and PeekRam go around the table, straight to the
 * emulated chip.
 */
#include "CartlinkFixture.h"

#include "game/save/SaveEntries.h"
#include "game/save/SaveRecords.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/PlayerNotices.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace KorvaneTest {

namespace {

// ResetPorts empties this list, but RestartCartlink leaves it, so errors raised before a restart
// still count after it.
std::vector<std::pair<int, int>> sFatals;
AccessoryFaults sFaults;

// Unlike an error screen, this returns, so the code that raised the error runs on and the test can
// look at the state it leaves.
void RecordFatal(std::int32_t port, std::int32_t code) {
    sFatals.emplace_back(port, code);
}

// A null handle or a channel outside 0 to 3 counts as not pulled, which keeps the index inside the
// four entries and leaves the answer to the host.
bool Pulled(const CartlinkDriverPort* handle) {
    return handle != nullptr && handle->channel >= 0 && handle->channel <= 3 && sFaults.out[handle->channel];
}

const CartlinkAccessoryCalls& Host() {
    return *Cartlink_HostAccessory();
}

std::int32_t ProbeAll(MessageQueue* queue, std::uint8_t* mask) {
    return Host().probeAll(queue, mask);
}

// The host's call runs first and Pulled is asked afterwards, since it goes by the channel stored
// in the handle and not by the argument.
std::int32_t InitHandle(MessageQueue* queue, CartlinkDriverPort* handle, std::int32_t channel) {
    const std::int32_t result = Host().initHandle(queue, handle, channel);
    return Pulled(handle) ? 1 : result;
}

// Runs after the host's call has returned, so the hook sees the files as that call left them. The
// check is needed because calling an empty std::function throws.
void Written() {
    if (sFaults.afterWrite) {
        sFaults.afterWrite();
    }
}

std::int32_t SetPower(CartlinkDriverPort* handle, std::int32_t on) {
    if (handle->channel >= 0 && handle->channel <= 3) {
        // Counted before the pull check, so a power call to a pulled cartridge counts too, whether
        // it asks for on or off.
        ++sFaults.sets[handle->channel];
    }
    if (Pulled(handle)) {
        return 1;
    }
    const std::int32_t result = Host().setPower(handle, on);
    if (on == 0) {
        Written();
    }
    return result;
}

std::int32_t GetStatus(CartlinkDriverPort* handle, std::uint8_t* status) {
    const int port = handle->channel;
    // A failure set by the test comes before the pull check, uses up one of the counter and never
    // reaches the host.
    if (port >= 0 && port <= 3 && sFaults.failStatus[port] > 0) {
        --sFaults.failStatus[port];
        *status = 0;
        return 1;
    }
    const std::int32_t result = Host().getStatus(handle, status);
    // Pulling leaves the host's result as it is and clears only bit 7, so 0x81 becomes 0x01: the
    // accessory still answers, but without a cartridge.
    if (Pulled(handle)) {
        *status = static_cast<std::uint8_t>(*status & ~0x80);
    }
    return result;
}

std::int32_t ReadWrite(CartlinkDriverPort* handle, std::uint16_t write, std::uint16_t address,
                       std::uint8_t* buffer, std::uint16_t size) {
    // Calls to a pulled cartridge return before the recording below, so they do not appear in the
    // transfers.
    if (Pulled(handle)) {
        return 1;
    }
    const int port = handle->channel;
    const std::int32_t result = Host().readWrite(handle, write, address, buffer, size);
    if (port >= 0 && port <= 3) {
        // Recorded after the host's call, so for a read the first byte is what the cartridge gave,
        // before any spoiling. An empty transfer records 0 instead of touching the buffer.
        sFaults.transfers[port].push_back(
            {write != 0, address, size, size > 0 ? buffer[0] : std::uint8_t{0}});
        if (write == 0 && address >= 0xA000 && size > 0 && sFaults.spoilReads[port] > 0) {
            --sFaults.spoilReads[port];
            // Only the caller's copy changes: a 32-byte read gets the lowest bit of buffer[31]
            // flipped, while the cartridge keeps its byte.
            buffer[size - 1] = static_cast<std::uint8_t>(buffer[size - 1] ^ 0x01);
        }
    }
    // A bank select or a RAM enable lies below 0xA000 and does not call the hook.
    if (write != 0 && address >= 0xA000 && address < 0xC000) {
        Written();
    }
    return result;
}

std::int32_t ReadHeader(CartlinkDriverPort* handle, LumoCartHeader* header, std::uint8_t* status) {
    return Pulled(handle) ? 1 : Host().readHeader(handle, header, status);
}

std::int32_t CheckConnector(CartlinkDriverPort* handle, std::uint8_t* status) {
    return Pulled(handle) ? 1 : Host().checkConnector(handle, status);
}

std::int32_t SaveMobile(std::int32_t port, const std::uint8_t* block1, std::uint32_t n1,
                        const std::uint8_t* block2, std::uint32_t n2, std::uint8_t byte) {
    const std::int32_t result = Host().saveMobile(port, block1, n1, block2, n2, byte);
    ++sFaults.mobileSaves;
    Written();
    return result;
}

// A batch's end reaches the host's cartridge even when pulled here, so that none stays open there.
std::int32_t Batch(CartlinkDriverPort* handle, std::int32_t open) {
    if (Pulled(handle) && open != 0) {
        return 1;
    }
    const std::int32_t result = Host().batch(handle, open);
    if (open == 0) {
        Written();
    }
    return Pulled(handle) ? 1 : result;
}

// The entries are matched by position, so they must keep the order of the members in
// CartlinkAccessoryCalls. Loading the mobile file has no fault and goes straight to the host's
// function.
const CartlinkAccessoryCalls kFaulty = {ProbeAll,   InitHandle, SetPower,       GetStatus,
                                        ReadWrite,  ReadHeader, CheckConnector, port_CartlinkLoadMobile,
                                        SaveMobile, Batch};

} // namespace

CartlinkGameTest::CartlinkGameTest() {
    ResetPorts();
}

void CartlinkGameTest::ResetPorts() {
    // Plug adds a second entry for a variable already held here, so the entries are undone from
    // the newest to the oldest; vector::clear promises no such order.
    while (!mEnv.empty()) {
        mEnv.pop_back();
    }
    // Cleared so that settings of the machine running the tests do not plug in cartridges of their
    // own.
    for (const char* name : {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4",
                             "PORT_LUMO_SAVE", "PORT_LUMO_SAVE2", "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4",
                             "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK", "PORT_MOBILE_VELODRA"}) {
        mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    // The synthetic cartridges are western ones; no presented image in between.
    mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_REGION_COMPAT", "0"));
    Port::ResetCartlinkForTests();
    Cartlink_ResetForTests();
    sFatals.clear();
    sFaults = AccessoryFaults{};
    Cartlink_SetAccessoryForTests(&kFaulty);
    Cartlink_SetFatalHookForTests(RecordFatal);
}

void CartlinkGameTest::RestartCartlink() {
    Port::ResetCartlinkForTests();
    Cartlink_ResetForTests();
    // This drops the faults and the afterWrite hook as well; a test that needs them after a
    // restart has to set them again.
    sFaults = AccessoryFaults{};
    Cartlink_SetAccessoryForTests(&kFaulty);
    Cartlink_SetFatalHookForTests(RecordFatal);
}

bool CartlinkGameTest::StartAgain() {
    Port::ResetSaveDevicesForTests();
    Port::ResetNoticesForTests();
    DropBanks();
    RestartCartlink();
    return Save_EnsureAllBanksLoaded() == 1;
}

int CartlinkGameTest::GameBoxCreatures(const std::function<bool(const MonRecord&)>& which) {
    int n = 0;
    for (std::int32_t box = 0; box < Save_GetKindRecordCount(SAVE_KIND_BOX); ++box) {
        for (std::int32_t e = 0; e < Save_GetEntryCount(SAVE_KIND_BOX, box); ++e) {
            MonRecord mon{};
            // The condition covers the whole && expression, so `which` is asked only about an
            // entry that was read successfully, and each match adds one.
            n += Save_ReadEntry(SAVE_KIND_BOX, box, e, &mon) == 1 && which(mon) ? 1 : 0;
        }
    }
    return n;
}

bool CartlinkGameTest::Told(const std::string& words) {
    // Taking the notices empties the list, so a second call sees only what was told in between.
    const std::vector<std::string> notices = Port::TakeNotices();
    return std::any_of(notices.begin(), notices.end(),
                       [&](const std::string& n) { return n.find(words) != std::string::npos; });
}

CartlinkGameTest::~CartlinkGameTest() {
    // Both Cartlinks are reset while the variables still stand. The temporary folder outlives this
    // body, so a file written during the reset still has its place.
    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    (void)Port::TakeSaveFailure();
    while (!mEnv.empty()) {
        mEnv.pop_back();
    }
}

std::string CartlinkGameTest::Plug(int port, const std::string& title, const std::vector<std::uint8_t>& ram,
                                   const std::string& licensee, std::uint8_t destination,
                                   std::uint8_t ramSizeCode) {
    // Names count from 1 but the first variable has no number: port 0 uses cart1 and
    // PORT_LUMO_ROM, port 2 uses cart3 and PORT_LUMO_ROM3. No variable names the save; it is found
    // beside the ROM under the same stem.
    const std::string n = std::to_string(port + 1);
    const std::filesystem::path rom =
        mDir.Write("cart" + n + ".gb", AsString(MakeLumoRom({.size = 0x8000,
                                                             .title = title,
                                                             .licensee = licensee,
                                                             .cartridgeType = 0x10,
                                                             .ramSizeCode = ramSizeCode,
                                                             .destination = destination})));
    const std::filesystem::path save = mDir.Write("cart" + n + ".sav", std::string(ram.begin(), ram.end()));
    mEnv.push_back(
        std::make_unique<ScopedEnv>(port == 0 ? "PORT_LUMO_ROM" : "PORT_LUMO_ROM" + n, rom.string()));
    return save.string();
}

std::vector<std::uint8_t> CartlinkGameTest::SaveFile(int port) const {
    const std::string bytes = mDir.Read("cart" + std::to_string(port + 1) + ".sav");
    return {bytes.begin(), bytes.end()};
}

namespace {

// Linear RAM address through the chip: RAM on, its bank selected, then the bank the driver
// believes selected again.
template <typename Each>
void ThroughChip(int port, std::uint32_t address, std::uint32_t size, Each each) {
    port_CartlinkStoreByte(port, 0x0000, 0x0A);
    for (std::uint32_t i = 0; i < size; ++i) {
        const std::uint32_t at = address + i;
        // The upper bits give the bank and the lower 13 the offset: 0x2005 is bank 1 at 0xA005.
        // Selecting for every byte lets a range cross banks without special handling.
        port_CartlinkStoreByte(port, 0x4000, static_cast<std::uint8_t>(at >> 13));
        each(i, static_cast<std::uint16_t>(0xA000 + (at & 0x1FFF)));
    }
    // The driver skips the select for a bank it believes selected, so without this its next access
    // would reach the bank used last here. With 255 it remembers none and will select by itself.
    const std::uint8_t cached = Cartlink_GetBankCache(port);
    if (cached != 255) {
        port_CartlinkStoreByte(port, 0x4000, cached);
    }
}

} // namespace

void CartlinkGameTest::PokeRam(int port, std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    ThroughChip(port, address, static_cast<std::uint32_t>(bytes.size()),
                [&](std::uint32_t i, std::uint16_t at) { port_CartlinkStoreByte(port, at, bytes[i]); });
    // One flush after the last byte brings the save file up to date, so SaveFile shows the change.
    port_CartlinkFlush(port);
}

std::vector<std::uint8_t> CartlinkGameTest::PeekRam(int port, std::uint32_t address, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    ThroughChip(port, address, size,
                [&](std::uint32_t i, std::uint16_t at) { bytes[i] = port_CartlinkFetchByte(port, at); });
    return bytes;
}

std::uint32_t CartlinkGameTest::Scan() {
    ::testing::internal::CaptureStderr();
    // The result has one bit for each known port: cartridges in ports 0 and 1 give 3.
    const std::uint32_t known = Cartlink_ScanPorts();
    (void)::testing::internal::GetCapturedStderr();
    return known;
}

std::vector<std::pair<int, int>>& CartlinkGameTest::Fatals() {
    return sFatals;
}

// A reference, so what a test sets here takes effect at the next accessory call.
AccessoryFaults& CartlinkGameTest::Faults() {
    return sFaults;
}

} // namespace KorvaneTest
