#pragma once

// What the tests of the Cartlink data thread and the ROM bank sources share:
//  - a synthetic handheld cartridge (banks whose bytes tell bank and place, a header, the checksum
//    table at the end of the ROM) plugged into the Cartlink emulation through PORT_LUMO_ROM;
//  - a fake accessory in front of the emulation that records every register write and transfer and
//    can fail the power, swap the header, change the RAM signature, fail reads or drop the clock's
//    halt;
//  - a synthetic game ROM: the tower tables (titles, patch pieces), the ROM asset table and asset 9
//    with compressed banks (BlockEncoder), XOR lists and descriptors;
//  - a machine with its own bank area and loader buffers, run on game threads (the emulator thread's
//    priority, the data thread at 80, the DMA service) on the real run token.
// Reference sums and CRC here are written apart from the emulator's, so that a fault in one shows.

#include "../../../LoaderFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoLink.h"
#include "game/fragments/lumo_tower_emulator/LumoMachine.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

// ---- Cartridges ----

struct CartridgeSpec {
    std::uint32_t banks = 4; // a power of two, at least 2
    std::string title = "UNLISTED";
    std::uint8_t type = 0x1B; // mapper 5 with RAM in the synthetic tower tables
    std::uint8_t ramCode = 3; // 32 KiB
    std::uint8_t destination = 1;
    std::uint8_t version = 0;
    std::uint8_t colour = 0;
    // Banks filled with one byte.
    std::map<std::uint32_t, std::uint8_t> fills;
    // Bytes placed at ROM offsets (a program), before the header and the sums.
    std::map<std::uint32_t, Bytes> code;
    // The checksum table at the end, its identifying bytes and the banks it lets the built-in data
    // supply.
    bool table = false;
    std::array<std::uint8_t, 6> tableId{'T', 'B', 'L', 'I', 'D', '1'};
    std::vector<std::uint32_t> builtinBanks;

    CartridgeSpec& Banks(std::uint32_t n) {
        banks = n;
        return *this;
    }
    CartridgeSpec& Title(std::string t) {
        title = std::move(t);
        return *this;
    }
    CartridgeSpec& Type(std::uint8_t t) {
        type = t;
        return *this;
    }
    CartridgeSpec& Ram(std::uint8_t code) {
        ramCode = code;
        return *this;
    }
    CartridgeSpec& Colour(std::uint8_t c) {
        colour = c;
        return *this;
    }
    CartridgeSpec& Fill(std::uint32_t bank, std::uint8_t byte) {
        fills[bank] = byte;
        return *this;
    }
    CartridgeSpec& Code(std::uint32_t at, Bytes bytes) {
        code[at] = std::move(bytes);
        return *this;
    }
    CartridgeSpec& WithTable() {
        table = true;
        return *this;
    }
    CartridgeSpec& Builtin(std::vector<std::uint32_t> b) {
        builtinBanks = std::move(b);
        return *this;
    }
};

std::uint8_t CartridgeByte(std::uint32_t bank, std::uint32_t offset);
Bytes MakeCartridge(const CartridgeSpec& spec);

// Reference checks, written plainly.
std::array<std::uint16_t, 2> ReferenceSums(const Bytes& rom, std::uint32_t bank, std::uint32_t tableBank);
std::uint16_t ReferenceCrc(const std::uint8_t* bytes, std::size_t length);
// The title of game id 1..7 in the synthetic tower tables (11 bytes), and the patch pieces.
std::string TowerTitle(std::uint32_t gameId);
constexpr std::uint8_t kPatchShared[3] = {0xA1, 0xA2, 0xA3};
Bytes PatchPiece(std::uint32_t at, std::uint32_t length); // the pieces at +84, +100 and +112

// ---- Asset 9 ----

struct AssetEntry {
    AssetEntry(Bytes expanded, Bytes xorLists = {}, std::uint8_t count = 0,
               std::optional<std::uint16_t> size = {})
        : bank(std::move(expanded)), lists(std::move(xorLists)), listCount(count), sizeOverride(size) {}
    Bytes bank;  // what the block expands to (16 KiB, or what a test needs)
    Bytes lists; // raw XOR lists placed right after the block
    std::uint8_t listCount = 0;
    std::optional<std::uint16_t> sizeOverride; // a lying compressed size
};

struct AssetDescriptor {
    std::uint8_t gameId = 0;
    std::string title;
    std::uint8_t destination = 1;
    std::uint8_t version = 0;
    std::uint16_t globalChecksum = 0;
    std::array<std::uint8_t, 4> probe{};
    std::array<std::uint8_t, 6> tableId{}; // bytes 12..17, as the cartridge table's block names it
    bool useTableId = false;
    std::vector<std::uint16_t> map = std::vector<std::uint16_t>(LUMO_BANK_MAP_ENTRIES, 0);
    std::uint16_t preloadLimit = 0;
};

Bytes MakeAsset(const std::vector<AssetEntry>& entries, const std::vector<AssetDescriptor>& descriptors);
// A descriptor matching the cartridge, its map naming entry e for bank b and carrying the
// cartridge's sums and the preload list.
AssetDescriptor DescriptorFor(const Bytes& cartridge, std::uint8_t gameId,
                              const std::map<std::uint32_t, std::uint16_t>& banks,
                              const std::vector<std::uint16_t>& preload);

// ---- The fake accessory ----

struct AccessoryCall {
    enum Kind { Open, Header, PowerOn, Status, Power, Register, Read, Write };
    Kind kind;
    std::uint32_t address = 0;
    std::uint32_t value = 0; // register value, transfer length, power flag
    bool operator==(const AccessoryCall&) const = default;
};

std::string Describe(const std::vector<AccessoryCall>& calls);

struct FakeAccessory {
    std::mutex mutex;
    std::vector<AccessoryCall> calls;
    bool powerFails = false;
    bool swappedHeader = false;
    bool changedSignature = false;
    bool gone = false;
    bool dropHalt = false;
    int failingReads = 0; // ROM reads (0x0000..0x7FFF) that fail
    int pullAtBank = -1;  // the cartridge is gone from the selection of this ROM bank on
    std::vector<AccessoryCall> Take();
    // Register writes only.
    std::vector<AccessoryCall> TakeRegisters();
    int RomReads();
};

// Puts the fake in front of the Cartlink emulation for the data thread (null: the emulation alone).
void InstallFakeAccessory(FakeAccessory* fake);

// ---- The game ROM ----

// The tower tables (titles, patch pieces), the ROM asset table and, when given, asset 9.
void PutTowerData(GameRomBuilder& rom, const Bytes& asset);

// The three compressed blocks of the emulator's screen and sound, as they expand.
struct TowerBlocks {
    Bytes frameArt;
    Bytes sound;
    Bytes border;
};
TowerBlocks PutTowerBlocks(GameRomBuilder& rom);

// ---- The fixture ----

class LumoLinkTest : public LoaderTest {
  protected:
    LumoLinkTest();
    ~LumoLinkTest() override;

    // The cartridge in controller port 1 (through the Cartlink emulation) and its save file.
    void Plug(const Bytes& cartridge);
    std::string SavePath() const { return (mDir / "cart.sav").string(); }
    // The game ROM: tower tables, the asset table and, when given, asset 9.
    void SetAsset(const Bytes& asset);

    // Runs the body as the emulator thread with the data thread started, after the asset table was
    // read; stops the data thread after.
    void RunEmulator(const std::function<void()>& body);
    // Opens the handle and powers the accessory on as the data thread would, for the transfer tests
    // (in a game thread).
    void OpenForTransfers();

    LumoMachine& m() { return *mMachine; }
    LumoLinkState& link() { return mMachine->link; }

    FakeAccessory mFake;
    std::unique_ptr<LumoMachine> mMachine;
    std::vector<std::uint8_t> mBankArea;
    std::vector<std::uint16_t> mBankMap;
    std::vector<std::uint8_t> mAssetHead;
    std::vector<std::uint8_t> mTableTail;
    std::vector<std::uint8_t> mExpansion;
    Bytes mCartridge;

  private:
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

} // namespace KorvaneTest
