// The Cartlink's opening of the handheld cartridges the user picks: a ROM dump and its battery save
// read from files, the ROM's header, region presentation and bank-switching chip, then the game's
// and the handheld's transfers through it and the battery write-back.
//
// Byte 0: bit 0 region presentation on, bit 1 a save file exists, bit 2 the save named is the ROM
// file itself, bit 3 controller 2 holds the same cartridge and save, bit 4 a folder stands where
// the save goes, bit 5 the save is 64 KiB longer, bit 6 the game's transfers see the raw layout.
// Byte 1 picks the ROM's size, the next 80 bytes are its header (0x100..0x14F), the next two the
// save's size, the next one the number of transfers, four bytes each (kind, address, value); the
// rest begins the save, 0xFF after it.
//
// A ROM of 32 KiB or more opens, unless its save cannot be used (the ROM itself, unreadable, longer
// than its RAM and a clock record, or the other controller's); every transfer runs without harm;
// the header reads back as the file holds it when nothing presents it otherwise; and after the
// write-back the save is untouched when the game never changed the RAM, else as long as the RAM or
// the file was, whichever is longer, with the bytes past the RAM kept as they were.
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRomSizes[] = {0x7FFF, 0x8000, 0x8001, 0x10000, 0x20000, 0x40000};
constexpr std::size_t kHeaderAt = 0x100;
constexpr std::size_t kHeaderSize = 0x50;
constexpr int kMaxTransfers = 64;

std::int64_t FixedClock() {
    return 1700000000;
}

std::size_t RamSize(std::uint8_t code) {
    constexpr std::size_t kSizes[6] = {0, 2048, 8192, 32768, 131072, 65536};
    return code < 6 ? kSizes[code] : 0;
}

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(fs::file_size(path, error));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Made once for each size: the header is the input's anyway.
const std::vector<std::uint8_t>& BaseRom(std::size_t choice) {
    static std::vector<std::uint8_t> roms[std::size(kRomSizes)];
    std::vector<std::uint8_t>& rom = roms[choice % std::size(kRomSizes)];
    if (rom.empty()) {
        rom = KorvaneTest::MakeLumoRom({.size = kRomSizes[choice % std::size(kRomSizes)]});
    }
    return rom;
}

void Run(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = KorvaneFuzz::ScratchFolder();
    static const fs::path romPath = folder / "cart.gb";
    static const fs::path savePath = folder / "cart.sav";
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t flags = input.Byte();
    std::vector<std::uint8_t> rom = BaseRom(input.Byte());
    const std::string_view header = input.Take(kHeaderSize);
    std::copy(header.begin(), header.end(), rom.begin() + kHeaderAt);
    const std::size_t saveSize =
        (std::size_t{input.Byte()} << 8 | input.Byte()) + ((flags & 0x20) != 0 ? 0x10000 : 0);
    const int transfers = std::min<int>(input.Byte(), kMaxTransfers);
    const std::string_view ops = input.Take(std::size_t{4} * static_cast<std::size_t>(transfers));
    const std::string_view start = input.Rest();
    std::vector<std::uint8_t> save(saveSize, 0xFF);
    std::copy_n(start.begin(), std::min(start.size(), saveSize), save.begin());

    std::error_code ignored;
    fs::remove_all(savePath, ignored);
    fs::remove_all(folder / "cart.sav.backups", ignored);
    WriteFile(romPath, rom);
    if ((flags & 0x10) != 0) {
        fs::create_directory(savePath);
    } else if ((flags & 2) != 0) {
        WriteFile(savePath, save);
    }
    const std::optional<std::vector<std::uint8_t>> before = ReadFile(savePath);
    ::setenv("PORT_LUMO_ROM", romPath.c_str(), 1);
    if ((flags & 4) != 0) {
        ::setenv("PORT_LUMO_SAVE", romPath.c_str(), 1);
    } else {
        ::unsetenv("PORT_LUMO_SAVE");
    }
    if ((flags & 8) != 0) {
        ::setenv("PORT_LUMO_ROM2", romPath.c_str(), 1);
        ::setenv("PORT_LUMO_SAVE2", ((flags & 4) != 0 ? romPath : savePath).c_str(), 1);
    } else {
        ::unsetenv("PORT_LUMO_ROM2");
        ::unsetenv("PORT_LUMO_SAVE2");
    }
    ::setenv("PORT_LUMO_REGION_COMPAT", (flags & 1) != 0 ? "1" : "0", 1);
    for (const char* unused : {"PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK"}) {
        ::unsetenv(unused);
    }
    Port::ResetCartlinkForTests();
    Port::SetCartlinkClockForTests(FixedClock);

    std::uint8_t mask = 0;
    port_CartlinkProbeAll(nullptr, &mask);
    // A save longer than the cartridge's RAM and the largest clock record after it is no save of it.
    const std::size_t ram = RamSize(rom[0x149]);
    const bool saveFits = (flags & 2) == 0 || saveSize <= ram + 48;
    const bool opens = rom.size() >= 0x8000 && (flags & 0x14) == 0 && saveFits;
    if ((mask & 1) != (opens ? 1 : 0)) {
        Fail(opens ? "a usable cartridge did not open" : "a cartridge opened whose save cannot be used");
    }
    if ((mask & 2) != 0) {
        Fail("two controllers opened the same save");
    }
    if (!opens) {
        return;
    }

    CartlinkDriverPort handle{};
    port_CartlinkInitHandle(nullptr, &handle, 0);
    if ((flags & 0x40) != 0) {
        port_CartlinkRegisterRawHandle(&handle);
    }
    LumoCartHeader read{};
    std::uint8_t status = 0;
    if (port_CartlinkReadHeader(&handle, &read, &status) != 0 || status != 0x89) {
        Fail("the header of an open cartridge could not be read");
    }
    if ((flags & 1) == 0 &&
        (std::memcmp(read.title, &rom[0x134], sizeof read.title) != 0 || read.cartridgeType != rom[0x147] ||
         read.ramSizeCode != rom[0x149] || read.globalChecksum != (rom[0x14E] << 8 | rom[0x14F]))) {
        Fail("the header does not read back as the file holds it");
    }

    std::array<std::uint8_t, 256> buffer{};
    for (std::size_t at = 0; at + 4 <= ops.size(); at += 4) {
        const auto kind = static_cast<std::uint8_t>(ops[at]);
        const auto address = static_cast<std::uint16_t>(static_cast<std::uint8_t>(ops[at + 1]) << 8 |
                                                        static_cast<std::uint8_t>(ops[at + 2]));
        const auto value = static_cast<std::uint8_t>(ops[at + 3]);
        switch (kind % 5) {
        case 0:
            port_CartlinkReadWrite(&handle, 0, address, buffer.data(), static_cast<std::uint16_t>(value + 1));
            break;
        case 1:
            buffer[0] = value;
            port_CartlinkReadWrite(&handle, 1, address, buffer.data(), 1);
            break;
        case 2:
            port_CartlinkStoreByte(0, address, value);
            break;
        case 3:
            (void)port_CartlinkFetchByte(0, address);
            break;
        default:
            port_CartlinkSetPower(&handle, value & 1);
            break;
        }
    }
    port_CartlinkFlush(0);
    port_CartlinkSetPower(&handle, 0);

    const std::optional<std::vector<std::uint8_t>> after = ReadFile(savePath);
    if (after == before) {
        return;
    }
    const std::size_t was = before ? before->size() : 0;
    if (!after || after->size() != std::max(ram, was)) {
        Fail("the written save is neither as long as the RAM nor as the file was");
    }
    if (was > ram && !std::equal(before->begin() + static_cast<std::ptrdiff_t>(ram), before->end(),
                                 after->begin() + static_cast<std::ptrdiff_t>(ram))) {
        Fail("the bytes past the RAM were not kept");
    }
}

std::string Seed(std::uint8_t flags, std::uint8_t romSize, const std::vector<std::uint8_t>& rom,
                 std::size_t saveSize, const std::vector<std::array<std::uint8_t, 4>>& transfers,
                 const std::string& saveStart = {}) {
    std::string seed(1, static_cast<char>(flags));
    seed += static_cast<char>(romSize);
    seed.append(rom.begin() + kHeaderAt, rom.begin() + kHeaderAt + kHeaderSize);
    seed += static_cast<char>(saveSize >> 8);
    seed += static_cast<char>(saveSize);
    seed += static_cast<char>(transfers.size());
    for (const auto& t : transfers) {
        seed.append(t.begin(), t.end());
    }
    return seed + saveStart;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using KorvaneTest::MakeLumoRom;
    // RAM on, bank 1, a byte written at 0xA123, read back, the chip's clock latched.
    const std::vector<std::array<std::uint8_t, 4>> ramWrites = {
        {2, 0x00, 0x00, 0x0A}, {2, 0x40, 0x00, 0x01}, {1, 0xA1, 0x23, 0x42}, {0, 0xA1, 0x00, 0xFF},
        {2, 0x60, 0x00, 0x00}, {2, 0x60, 0x00, 0x01}, {0, 0x40, 0x00, 0x10}, {4, 0x00, 0x00, 0x00}};
    const auto clockRom =
        MakeLumoRom({.size = 0x8000, .title = "ZANTREL_AXR", .cartridgeType = 0x10, .ramSizeCode = 3});
    seeds.Add("clock-ram-32k", Seed(2, 1, clockRom, 0x8000, ramWrites, "saved"));
    seeds.Add("no-save-yet", Seed(0, 3, clockRom, 0, ramWrites));
    seeds.Add("save-with-tail", Seed(0x22, 3, clockRom, 0x100, ramWrites, "tail"));
    seeds.Add("raw-handle", Seed(0x43, 1, clockRom, 0x8000, ramWrites));
    seeds.Add("save-is-the-rom", Seed(6, 1, clockRom, 0x8000, {}));
    seeds.Add("save-is-a-folder", Seed(0x10, 1, clockRom, 0, {}));
    seeds.Add("second-controller-same-save", Seed(0x0A, 1, clockRom, 0x8000, ramWrites));
    seeds.Add("too-short", Seed(2, 0, clockRom, 0x8000, {}));
    const auto japanese = MakeLumoRom({.size = 0x8000,
                                       .title = "ZANTREL MORVIC",
                                       .cartridgeType = 0x03,
                                       .ramSizeCode = 3,
                                       .destination = 0});
    seeds.Add("japanese-first-generation", Seed(3, 1, japanese, 0x8000, ramWrites));
    const auto korean =
        MakeLumoRom({.size = 0x10000, .title = "ZANTREL_RZN", .cartridgeType = 0x10, .ramSizeCode = 3});
    std::vector<std::uint8_t> koreanHeader = korean;
    koreanHeader[0x142] = 'K';
    seeds.Add("korean-second-generation", Seed(3, 3, koreanHeader, 0x8000, ramWrites));
    const auto quartzel = MakeLumoRom(
        {.size = 0x20000, .title = "ZT_QUARTZL", .cartridgeType = 0x10, .ramSizeCode = 5, .destination = 0});
    std::vector<std::uint8_t> quartzelHeader = quartzel;
    quartzelHeader[0x142] = 'J';
    seeds.Add("japanese-quartzel", Seed(3, 4, quartzelHeader, 0x10000, ramWrites));
    const auto fifth =
        MakeLumoRom({.size = 0x40000, .title = "SYNTHETIC", .cartridgeType = 0x1B, .ramSizeCode = 4});
    seeds.Add(
        "fifth-chip-128k-ram",
        Seed(0x22, 5, fifth, 0x1000, {{2, 0x30, 0x00, 0x01}, {2, 0x40, 0x00, 0x0F}, {1, 0xBF, 0xFF, 1}}));
    const auto first =
        MakeLumoRom({.size = 0x20000, .title = "SYNTHETIC", .cartridgeType = 0x03, .ramSizeCode = 2});
    seeds.Add(
        "first-chip-banking",
        Seed(2, 4, first, 0x2000,
             {{2, 0x60, 0x00, 0x01}, {2, 0x40, 0x00, 0x03}, {2, 0x20, 0x00, 0x00}, {0, 0x7F, 0xF0, 0x20}}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::QuietStderr quiet;
    Run(data, size);
    return 0;
}
