/*
 * Builds synthetic cartridges, a synthetic game ROM and a recording layer in front of the Cartlink
 * emulation, and joins them to a machine on which loading can run. A test gives an image from
 * MakeCartridge to Plug, which writes it to a temporary file for the emulation, and may pass the
 * result of MakeAsset to SetAsset. RunEmulator then starts the data thread, whose accessory calls
 * go through the fake functions into the log of sFake. The reference sums and CRC serve both to
 * fill the images and to check what loading computed.
 */
#include "LumoLinkFixture.h"

#include "../LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoPicture.h"
#include "game/fragments/lumo_tower_emulator/LumoRom.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/RomAssetTable.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/BlockEncoder.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

namespace KorvaneTest {

namespace {

constexpr std::uint32_t kBank = LUMO_ROM_BANK_BYTES;
// Where PutTowerData places asset 9 in the game ROM; the same number goes into the asset table, so
// the two agree.
constexpr std::uint32_t kAssetOffset = 0x600000;
constexpr char kMarker[] = "VXTVL3";

// A fixed time keeps clock results the same from run to run.
std::int64_t TestNow() {
    return 1'700'000'000;
}

// Overwrites two bytes in place, high byte first. The vector must already reach at + 2, as nothing
// is grown here.
void PutBe16At(Bytes& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<std::uint8_t>(v >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(v);
}

// ---- The fake accessory in front of the Cartlink emulation ----

FakeAccessory* sFake = nullptr;

// The lock is needed because the data thread records while the test thread may be reading the log.
// sFake must be set, which holds as long as the fake table is installed only together with a fake.
void Record(AccessoryCall call) {
    std::lock_guard lock(sFake->mutex);
    sFake->calls.push_back(call);
}

int32_t FakeInitHandle(MessageQueue* queue, CartlinkDriverPort* handle, int32_t channel) {
    Record({AccessoryCall::Open, 0, static_cast<std::uint32_t>(channel)});
    // The emulation is called even when the cartridge is gone, so the handle is still set up; only
    // the result is then turned into a failure.
    const int32_t result = port_CartlinkInitHandle(queue, handle, channel);
    return sFake->gone ? 1 : result;
}

int32_t FakeReadHeader(CartlinkDriverPort* handle, LumoCartHeader* header, uint8_t* status) {
    Record({AccessoryCall::Header});
    if (sFake->gone) {
        *status = 0;
        return 1;
    }
    const int32_t result = port_CartlinkReadHeader(handle, header, status);
    if (sFake->swappedHeader) {
        // Changes only the copy handed to the caller, after the real read: a title starting with L
        // (0x4C) arrives with l (0x6C), while the cartridge image stays as it was.
        header->title[0] ^= 0x20;
    }
    return result;
}

int32_t FakeCheckConnector(CartlinkDriverPort* handle, uint8_t* status) {
    Record({AccessoryCall::PowerOn});
    // powerFails breaks just this call, whereas gone makes the other transfers and status calls
    // fail as well.
    if (sFake->gone || sFake->powerFails) {
        *status = 0;
        return 1;
    }
    return port_CartlinkCheckConnector(handle, status);
}

int32_t FakeGetStatus(CartlinkDriverPort* handle, uint8_t* status) {
    Record({AccessoryCall::Status});
    if (sFake->gone) {
        *status = 0;
        return 1;
    }
    return port_CartlinkGetStatus(handle, status);
}

int32_t FakeSetPower(CartlinkDriverPort* handle, int32_t on) {
    // Recorded before the gone check, so the log shows a power request even if the accessory no
    // longer answers it.
    Record({AccessoryCall::Power, 0, static_cast<std::uint32_t>(on)});
    return sFake->gone ? 1 : port_CartlinkSetPower(handle, on);
}

int32_t FakeReadWrite(CartlinkDriverPort* handle, uint16_t write, uint16_t address, uint8_t* buffer,
                      uint16_t size) {
    // A register write is recognised by its shape: 32 bytes that are all the same. A RAM write of
    // 32 equal bytes is therefore logged as a register write too. The size is tested before the
    // buffer is scanned, so shorter transfers are not read past their end.
    const bool registerWrite =
        write != 0 && size == 32 &&
        std::all_of(buffer, buffer + 32, [&](std::uint8_t b) { return b == buffer[0]; });
    if (registerWrite) {
        Record({AccessoryCall::Register, address, buffer[0]});
    } else {
        // For transfers the value field holds the length, while for a register write it holds the
        // repeated byte.
        Record({write != 0 ? AccessoryCall::Write : AccessoryCall::Read, address, size});
    }
    if (sFake->gone) {
        return 1;
    }
    // Only ROM reads use up the failure count, so RAM reads get through in between. The read was
    // logged above, which means RomReads counts failed attempts too.
    if (write == 0 && address < 0x8000 && sFake->failingReads > 0) {
        --sFake->failingReads;
        return 1;
    }
    // The selection of the chosen bank itself fails and does not reach the emulation, and gone
    // stays set for the calls that follow. The default of -1 matches no bank, since buffer[0] lies
    // between 0 and 255.
    if (registerWrite && address == 0x2100 && buffer[0] == sFake->pullAtBank) {
        sFake->gone = true;
        return 1;
    }
    // The write is swallowed but reported as done, so the caller can notice the loss only by
    // reading back.
    if (registerWrite && sFake->dropHalt && address >= 0xA000 && buffer[0] == 0xC1) {
        return 0;
    }
    const int32_t result = port_CartlinkReadWrite(handle, write, address, buffer, size);
    // Inverts one byte in each 32-byte read of the RAM range, after the emulation has filled the
    // buffer. The stored RAM is not touched, so clearing the flag brings the old bytes back.
    if (write == 0 && address >= 0xA000 && size == 32 && sFake->changedSignature) {
        buffer[12] ^= 0xFF;
    }
    return result;
}

// Passed on without a log entry, so tests that compare call lists do not see it.
void FakeRegisterRawHandle(CartlinkDriverPort* handle) {
    port_CartlinkRegisterRawHandle(handle);
}

// The initialisers are matched by position, so their order must follow the members of
// LumoLinkAccessory.
constexpr LumoLinkAccessory kFakeCalls = {FakeInitHandle, FakeReadHeader, FakeCheckConnector,   FakeGetStatus,
                                          FakeSetPower,   FakeReadWrite,  FakeRegisterRawHandle};

// Sums of the bank as the table gives them, big-endian.
void PutSums(Bytes& rom, std::size_t at, const std::array<std::uint16_t, 2>& sums) {
    PutBe16At(rom, at, sums[0]);
    PutBe16At(rom, at + 2, sums[1]);
}

// Adds up all bytes except the two that hold the result and lets the sum wrap at 16 bits. It has
// to run after the last change to the image, as a later change would leave the stored sum stale.
void FixGlobalChecksum(Bytes& rom) {
    std::uint16_t global = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F) {
            global = static_cast<std::uint16_t>(global + rom[i]);
        }
    }
    PutBe16At(rom, 0x14E, global);
}

} // namespace

// ---- Cartridges ----

std::uint8_t CartridgeByte(std::uint32_t bank, std::uint32_t offset) {
    // Repeating runs (so that blocks compress) that still differ from bank to bank and page to page.
    return static_cast<std::uint8_t>(bank * 29 + (offset >> 6) * 3 + (offset & 7));
}

// Lays the image down in layers, each over the one before: bank pattern, program bytes, header,
// table, global checksum. Program bytes placed on a header field or in the table area are lost.
Bytes MakeCartridge(const CartridgeSpec& spec) {
    Bytes rom(static_cast<std::size_t>(spec.banks) * kBank);
    for (std::uint32_t bank = 0; bank < spec.banks; ++bank) {
        const auto fill = spec.fills.find(bank);
        for (std::uint32_t i = 0; i < kBank; ++i) {
            rom[bank * kBank + i] = fill != spec.fills.end() ? fill->second : CartridgeByte(bank, i);
        }
    }
    for (const auto& [at, bytes] : spec.code) {
        // The image already has its full size, so a piece must end inside it.
        std::memcpy(&rom[at], bytes.data(), bytes.size());
    }
    // Clears 0x134 to 0x143 first, so a short title is padded with zeros. At most 15 characters
    // are copied, which leaves 0x143 for the colour byte.
    std::memset(&rom[0x134], 0, 16);
    std::memcpy(&rom[0x134], spec.title.data(), std::min<std::size_t>(spec.title.size(), 15));
    rom[0x143] = spec.colour;
    rom[0x147] = spec.type;
    std::uint8_t code = 0;
    // Finds the smallest code for which 2 << code reaches the bank count: 4 banks give 1, 8 give 2
    // and 64 give 5.
    while ((2u << code) < spec.banks) {
        ++code;
    }
    rom[0x148] = code;
    rom[0x149] = spec.ramCode;
    rom[0x14A] = spec.destination;
    rom[0x14C] = spec.version;
    if (spec.table) {
        const std::uint32_t k = spec.banks;
        // The table is placed backwards from the end of the ROM: four bytes of sums per bank,
        // before them the marker with its CRC, before that the 24-byte block. With 8 banks
        // (0x20000 bytes) the sums start at 0x1FFE0, the marker at 0x1FFD8 and the block at
        // 0x1FFC0.
        const std::size_t sumsAt = rom.size() - 4 * k;
        const std::size_t markerAt = sumsAt - 8;
        const std::size_t blockAt = markerAt - 24;
        std::memset(&rom[blockAt], 0, sumsAt - blockAt + 4 * k);
        std::memcpy(&rom[blockAt], spec.tableId.data(), 6);
        for (std::uint32_t bank : spec.builtinBanks) {
            // One bit per bank in the block's last 16 bytes, lowest bit first: bank 2 sets 0x04 in
            // byte 8, bank 10 sets 0x04 in byte 9.
            rom[blockAt + 8 + bank / 8] |= static_cast<std::uint8_t>(1u << (bank & 7));
        }
        // These two bytes stand in the CRC's own place while the CRC is taken and are then
        // replaced by it. Anything that checks the block has to put them back before computing.
        rom[blockAt + 6] = 0x37;
        rom[blockAt + 7] = 0x00;
        PutBe16At(rom, blockAt + 6, ReferenceCrc(&rom[blockAt], 24));
        std::memcpy(&rom[markerAt], kMarker, 6);
        // The table bank's second sum leaves out the CRC word and itself but covers the other sums,
        // its own first one included: that one is written before the second is taken.
        for (std::uint32_t bank = 0; bank < k; ++bank) {
            PutSums(rom, sumsAt + 4 * bank, ReferenceSums(rom, bank, k - 1));
        }
        PutSums(rom, sumsAt + 4 * (k - 1), ReferenceSums(rom, k - 1, k - 1));
        // Taken once the sums are final. The word it fills is one that the table bank's second sum
        // leaves out, so writing it does not spoil that sum.
        PutBe16At(rom, markerAt + 6, ReferenceCrc(&rom[sumsAt], 4 * k));
    }
    // Last, because it covers the table. Bank 0's sums skip the checksum word, so the table still
    // holds after this write.
    FixGlobalChecksum(rom);
    return rom;
}

// Gives one wrapping 16-bit sum for each 0x2000-byte half of a bank, starting from 0xFEFE. A
// tableBank of 0 means that no bank is treated as holding the table. Otherwise that bank also
// leaves out the table's CRC word and its own second sum: for bank 63 these are offsets 0x3EFE,
// 0x3EFF, 0x3FFE and 0x3FFF.
std::array<std::uint16_t, 2> ReferenceSums(const Bytes& rom, std::uint32_t bank, std::uint32_t tableBank) {
    std::array<std::uint16_t, 2> sums{0xFEFE, 0xFEFE};
    const std::size_t base = static_cast<std::size_t>(bank) * kBank;
    for (std::uint32_t i = 0; i < kBank; ++i) {
        const bool skipped =
            (bank == 0 && (i == 0x14E || i == 0x14F)) ||
            (tableBank != 0 && bank == tableBank &&
             (i == 0x3FFA - 4 * bank || i == 0x3FFB - 4 * bank || i == 0x3FFE || i == 0x3FFF));
        if (!skipped) {
            sums[i / 0x2000] = static_cast<std::uint16_t>(sums[i / 0x2000] + rom[base + i]);
        }
    }
    return sums;
}

// Works bit by bit, lowest bit of each byte first, shifting right. For a first byte of 0, 0xFEFE
// has a clear low bit and becomes 0x7F7F; the next bit is set, so 0x3FBF is XORed with 0xC387 and
// gives 0xFC38. A length of 0 returns the start value.
std::uint16_t ReferenceCrc(const std::uint8_t* bytes, std::size_t length) {
    std::uint16_t crc = 0xFEFE;
    for (std::size_t i = 0; i < length; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool low = ((crc ^ (bytes[i] >> bit)) & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (low) {
                crc ^= 0xC387;
            }
        }
    }
    return crc;
}

std::string TowerTitle(std::uint32_t gameId) {
    // Ten characters and one digit make the 11 bytes that PutTowerData copies, so the id must have
    // a single digit.
    return "LUMO TITLE" + std::to_string(gameId);
}

Bytes PatchPiece(std::uint32_t at, std::uint32_t length) {
    Bytes piece(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        // The values depend on the place, so the three pieces share no byte: they start at 0x94,
        // 0xA4 and 0xB0. A piece taken from the wrong offset shows up in a comparison.
        piece[i] = static_cast<std::uint8_t>(at + 0x40 + i);
    }
    return piece;
}

// ---- Asset 9 ----

Bytes MakeAsset(const std::vector<AssetEntry>& entries, const std::vector<AssetDescriptor>& descriptors) {
    // The asset is laid out as two counts, 6-byte entries, 32-byte descriptors, the descriptors'
    // maps, and then each entry's block followed by its lists. Entries and descriptors are
    // reserved first and filled in once the offsets they hold are known.
    Bytes asset;
    PutBe16(asset, 0, static_cast<std::uint16_t>(entries.size()));
    PutBe16(asset, 2, static_cast<std::uint16_t>(descriptors.size()));
    // Rounds up to a multiple of four: one entry ends at 10, so the descriptors start at 12.
    const std::size_t descriptorStart = (4 + 6 * entries.size() + 3) & ~std::size_t{3};
    std::size_t at = descriptorStart + 32 * descriptors.size();
    asset.resize(at);
    for (std::size_t d = 0; d < descriptors.size(); ++d) {
        const AssetDescriptor& desc = descriptors[d];
        // This pointer is valid only until the map is appended below, since growing the vector may
        // move it. All fields are therefore written first.
        std::uint8_t* p = &asset[descriptorStart + 32 * d];
        p[0] = desc.gameId;
        std::memset(p + 1, 0, 15);
        std::memcpy(p + 1, desc.title.data(), std::min<std::size_t>(desc.title.size(), 15));
        if (desc.useTableId) {
            // The identifying bytes take places 12 to 17, over the end of the title and where
            // destination and version would go. An 11-byte tower title in places 1 to 11 stays
            // whole.
            std::memcpy(p + 12, desc.tableId.data(), 6);
        } else {
            p[16] = desc.destination;
            p[17] = desc.version;
        }
        p[18] = static_cast<std::uint8_t>(desc.globalChecksum >> 8);
        p[19] = static_cast<std::uint8_t>(desc.globalChecksum);
        std::memcpy(p + 20, desc.probe.data(), 4);
        const auto mapAt = static_cast<std::uint32_t>(at);
        p[24] = static_cast<std::uint8_t>(mapAt >> 24);
        p[25] = static_cast<std::uint8_t>(mapAt >> 16);
        p[26] = static_cast<std::uint8_t>(mapAt >> 8);
        p[27] = static_cast<std::uint8_t>(mapAt);
        p[28] = static_cast<std::uint8_t>(desc.preloadLimit >> 8);
        p[29] = static_cast<std::uint8_t>(desc.preloadLimit);
        for (std::uint16_t v : desc.map) {
            PutBe16(asset, asset.size(), v);
        }
        at = asset.size();
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Bytes block = EncodeBlock(entries[e].bank);
        const std::size_t blockAt = asset.size();
        asset.insert(asset.end(), block.begin(), block.end());
        asset.insert(asset.end(), entries[e].lists.begin(), entries[e].lists.end());
        // Taken after the inserts, which may have moved the data. The entry keeps only 24 bits of
        // the block's offset, so blocks must start below 16 MiB.
        std::uint8_t* p = &asset[4 + 6 * e];
        p[0] = static_cast<std::uint8_t>(blockAt >> 16);
        p[1] = static_cast<std::uint8_t>(blockAt >> 8);
        p[2] = static_cast<std::uint8_t>(blockAt);
        p[3] = entries[e].listCount;
        // An override changes only the recorded size; the block itself is stored in full.
        const auto size = static_cast<std::uint16_t>(entries[e].sizeOverride.value_or(block.size()));
        p[4] = static_cast<std::uint8_t>(size >> 8);
        p[5] = static_cast<std::uint8_t>(size);
    }
    // Room for the 0x8000 bytes read after the last block.
    asset.resize(asset.size() + 0x8000, 0xFF);
    return asset;
}

AssetDescriptor DescriptorFor(const Bytes& cartridge, std::uint8_t gameId,
                              const std::map<std::uint32_t, std::uint16_t>& banks,
                              const std::vector<std::uint16_t>& preload) {
    AssetDescriptor desc;
    desc.gameId = gameId;
    // Takes 15 bytes whatever they are, so the padding zeros become part of the title.
    desc.title.assign(reinterpret_cast<const char*>(&cartridge[0x134]), 15);
    desc.destination = cartridge[0x14A];
    desc.version = cartridge[0x14C];
    desc.globalChecksum = static_cast<std::uint16_t>(cartridge[0x14E] << 8 | cartridge[0x14F]);
    // The probe bytes lie in bank 39, so only a cartridge of 64 banks or more has them. For
    // smaller ones they stay zero.
    for (std::size_t i = 0; i < 4 && 0x9C001 + i < cartridge.size(); ++i) {
        desc.probe[i] = cartridge[0x9C001 + i];
    }
    for (std::uint32_t b = 0; b < LUMO_BANK_MAP_PRELOAD; ++b) {
        desc.map[b] = 0x7FFF; // past the entries: read from the cartridge (unless listed below)
    }
    for (const auto& [bank, entry] : banks) {
        desc.map[bank] = entry;
    }
    for (std::size_t i = 0; i < preload.size(); ++i) {
        desc.map[LUMO_BANK_MAP_PRELOAD + i] = preload[i];
    }
    const std::uint32_t k = static_cast<std::uint32_t>(cartridge.size() / kBank);
    for (std::uint32_t b = 0; b < k; ++b) {
        // With 0 as the table bank the sums cover the whole bank, apart from the global checksum
        // word in bank 0.
        const auto sums = ReferenceSums(cartridge, b, 0);
        desc.map[LUMO_BANK_MAP_SUMS + 2 * b] = sums[0];
        desc.map[LUMO_BANK_MAP_SUMS + 2 * b + 1] = sums[1];
    }
    return desc;
}

// ---- The fake accessory ----

std::string Describe(const std::vector<AccessoryCall>& calls) {
    // Indexed by AccessoryCall::Kind, so the order must follow that enum.
    static const char* const kNames[] = {"open",  "header", "power-on", "status",
                                         "power", "reg",    "read",     "write"};
    std::ostringstream out;
    for (const AccessoryCall& c : calls) {
        // Numbers are printed in hexadecimal: selecting bank 16 reads as reg(2100,10).
        out << kNames[c.kind] << "(" << std::hex << c.address << "," << c.value << ") ";
    }
    return out.str();
}

// Empties the log as it returns it, so a later call gives only what was recorded in between.
std::vector<AccessoryCall> FakeAccessory::Take() {
    std::lock_guard lock(mutex);
    return std::exchange(calls, {});
}

std::vector<AccessoryCall> FakeAccessory::TakeRegisters() {
    std::vector<AccessoryCall> registers;
    // Take locks the mutex itself, so it must not be held here. The calls of other kinds are
    // dropped from the log as well.
    for (const AccessoryCall& c : Take()) {
        if (c.kind == AccessoryCall::Register) {
            registers.push_back(c);
        }
    }
    return registers;
}

// Counts without emptying the log, so the result covers the time since the last Take.
int FakeAccessory::RomReads() {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const AccessoryCall& c) {
        return c.kind == AccessoryCall::Read && c.address < 0x8000;
    }));
}

void InstallFakeAccessory(FakeAccessory* fake) {
    // The fake functions use sFake without a null check, so the data thread must not be running
    // while this changes. The caller keeps ownership of the fake.
    sFake = fake;
    LumoLink_SetAccessoryForTests(fake != nullptr ? &kFakeCalls : nullptr);
}

// ---- The game ROM ----

void PutTowerData(GameRomBuilder& rom, const Bytes& asset) {
    rom.Put(0, LumoGameRom());
    Bytes table(4 * ROM_ASSET_TABLE_COUNT, 0);
    // Without an asset the table entry stays 0.
    if (!asset.empty()) {
        PutBe32(table, 4 * LUMO_ROM_ASSET, kAssetOffset);
        rom.Put(kAssetOffset, asset);
    }
    rom.Put(ROM_ASSET_TABLE_ROM_START, table);
    Bytes& image = rom.Image();
    const std::uint32_t titles = LumoTowerData_RomOffset(LUMO_TOWER_TITLES_AND_PATCHES);
    for (std::uint32_t id = 1; id <= 7; ++id) {
        const std::string title = TowerTitle(id);
        // Seven titles of 11 bytes fill offsets 0 to 76 with no terminators, and the shared patch
        // bytes follow directly at 77.
        std::memcpy(&image[titles + (id - 1) * 11], title.data(), 11);
    }
    std::memcpy(&image[titles + 77], kPatchShared, 3);
    for (std::uint32_t at : {84u, 100u, 112u}) {
        const Bytes piece = PatchPiece(at, at == 100 ? 9 : 15);
        std::memcpy(&image[titles + at], piece.data(), piece.size());
    }
}

TowerBlocks PutTowerBlocks(GameRomBuilder& rom) {
    TowerBlocks blocks;
    blocks.frameArt.resize(50576);
    for (std::size_t i = 0; i < blocks.frameArt.size(); ++i) {
        blocks.frameArt[i] = CartridgeByte(9, static_cast<std::uint32_t>(i));
    }
    blocks.sound.resize(0x80000);
    for (std::size_t i = 0; i < blocks.sound.size(); ++i) {
        blocks.sound[i] = static_cast<std::uint8_t>((i >> 7) * 13 + (i & 3));
    }
    // A palette whose first colour is opaque blue, and every pixel of colour 0.
    blocks.border.assign(sizeof(LumoBorderPicture), 0);
    blocks.border[0] = 0x00;
    blocks.border[1] = 0x3F;
    for (std::size_t i = 2; i < 128; ++i) {
        blocks.border[i] = static_cast<std::uint8_t>(i * 3);
    }
    // The compressed blocks must not run into each other: the sound has 0x464B0 bytes before the
    // border begins, and the border has 0x620 before the frame art. The repeating patterns keep
    // them small.
    rom.Put(0x1600630, EncodeBlock(blocks.frameArt));
    rom.Put(0x15B9B60, EncodeBlock(blocks.sound));
    rom.Put(0x1600010, EncodeBlock(blocks.border));
    return blocks;
}

// ---- The fixture ----

LumoLinkTest::LumoLinkTest()
    : mMachine(std::make_unique<LumoMachine>()), mBankArea(LUMO_ROM_MAX_BYTES),
      mBankMap(LUMO_BANK_MAP_ENTRIES), mAssetHead(LUMO_ASSET_HEAD_BYTES), mTableTail(LUMO_TABLE_TAIL_BYTES),
      mExpansion(LUMO_EXPANSION_BYTES + 16) {
    // Settings from the environment the tests are started in would otherwise change the outcome.
    // The entries are held as long as the fixture lives.
    for (const char* name : {"PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_SAVE2",
                             "PORT_LUMO_SAVE3", "PORT_LUMO_SAVE4", "PORT_LUMO_REGION_COMPAT", "PORT_LUMO_RTC",
                             "PORT_TRACE_LUMOPAK", "PORT_CLNK_TIMING"}) {
        mEnv.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    }
    Port::ResetCartlinkForTests();
    Port::SetCartlinkClockForTests(TestNow);
    InstallFakeAccessory(&mFake);
    LumoLink_ResetForTests();
    gLumoRunner = {};
    gLumoRunner.phase = LUMO_PHASE_CHOOSE_SOURCE;

    LumoMachine& machine = *mMachine;
    // The machine only borrows these buffers from the fixture's vectors, so the vectors must not
    // be resized afterwards.
    machine.romBanks = mBankArea.data();
    machine.tvType = 1;
    machine.speedFactor = 1;
    machine.romSize = 0x8000;
    machine.ramSize = LUMO_CART_RAM_MAX;
    machine.colourMode = 2;
    std::memset(machine.pageProtect, 0xFE, sizeof machine.pageProtect);
    std::memset(machine.pageState, 0xFF, sizeof machine.pageState);
    machine.banks.bankMap = mBankMap.data();
    machine.banks.assetHead = mAssetHead.data();
    machine.banks.tableTail = mTableTail.data();
    machine.banks.expansion = mExpansion.data();
    machine.banks.slotsInUse = 2;
    machine.link.present = 1;
    machine.port = 0;
    // Gives tests that set no asset the tower tables and an asset table without asset 9.
    SetAsset({});
}

LumoLinkTest::~LumoLinkTest() {
    // mFake is a member of this fixture, so the global pointer to it has to go before the fixture
    // does. The rest clears global state that would carry over into the next test.
    InstallFakeAccessory(nullptr);
    LumoLink_ResetForTests();
    gLumoRunner = {};
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    (void)Port::TakeSaveFailure();
    std::memset(&gLumoCore, 0, sizeof gLumoCore);
}

void LumoLinkTest::Plug(const Bytes& cartridge) {
    // Kept so that tests can compare loaded banks with exactly what was plugged in, including
    // bytes they spoiled.
    mCartridge = cartridge;
    const auto path = mDir.Write("cart.gb", std::string(cartridge.begin(), cartridge.end()));
    mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_ROM", path.string()));
    mEnv.push_back(std::make_unique<ScopedEnv>("PORT_LUMO_SAVE", SavePath()));
    // The emulation is started over once both paths are set, and the test clock is then set again.
    Port::ResetCartlinkForTests();
    Port::SetCartlinkClockForTests(TestNow);
}

void LumoLinkTest::SetAsset(const Bytes& asset) {
    PutTowerData(mRom, asset);
}

void LumoLinkTest::RunEmulator(const std::function<void()>& body) {
    RunOnGameThread(
        [&] {
            // The table is read before the data thread starts and before the body can look up
            // asset 9.
            RomAssetTable_Load();
            LumoLink_StartThread(nullptr, 5, 80);
            // A failed ASSERT inside the body returns from the body only, so the data thread is
            // still stopped.
            body();
            LumoLink_StopThread();
        },
        15);
}

void LumoLinkTest::OpenForTransfers() {
    LumoLinkState& l = link();
    // Calls the emulation directly, so switches of the fake have no effect here. A failed ASSERT
    // leaves only this function, and the calling test goes on.
    ASSERT_EQ(port_CartlinkInitHandle(nullptr, &l.handle, 0), 0);
    ASSERT_EQ(port_CartlinkReadHeader(&l.handle, &l.header, &l.status), 0);
    l.status = 0x89;
    // Starts the test with an empty log, so that it holds only the test's own transfers.
    mFake.Take();
}

} // namespace KorvaneTest
