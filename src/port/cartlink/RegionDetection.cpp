// Which cartridges the region translation presents as western ones, and their presented ROMs: the
// same program with a western destination byte and header checksums that hold again.

#include "port/cartlink/RegionTranslation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kTitle = 0x134;
constexpr std::size_t kRegionLetter = 0x142;
constexpr std::size_t kCartridgeType = 0x147;
constexpr std::size_t kRomSizeCode = 0x148;
constexpr std::size_t kRamSizeCode = 0x149;
constexpr std::size_t kDestination = 0x14A;
constexpr std::size_t kHeaderChecksum = 0x14D;
constexpr std::size_t kGlobalChecksum = 0x14E;
constexpr std::size_t kHeaderEnd = 0x150;
constexpr std::size_t kMebibyte = 0x100000;

// Reads the header without a bounds check, so callers test the ROM size first.
bool TitleStartsWith(const std::uint8_t* rom, const char* title) {
    return std::memcmp(rom + kTitle, title, std::strlen(title)) == 0;
}

// The header checksum must be written first, because the global sum includes it.
void RecomputeChecksums(LumoBytes& rom) {
    // The usual rule subtracts each byte and 1 more; over these 25 bytes the extra ones add up to
    // 0x19, and 0x100 - 0x19 = 0xE7.
    std::uint8_t header = 0xE7;
    for (std::size_t i = kTitle; i < kHeaderChecksum; ++i) {
        header = static_cast<std::uint8_t>(header - rom[i]);
    }
    rom[kHeaderChecksum] = header;
    std::uint16_t global = 0;
    for (std::size_t i = 0; i < rom.size(); ++i) {
        if (i != kGlobalChecksum && i != kGlobalChecksum + 1) {
            global = static_cast<std::uint16_t>(global + rom[i]);
        }
    }
    rom[kGlobalChecksum] = static_cast<std::uint8_t>(global >> 8);
    rom[kGlobalChecksum + 1] = static_cast<std::uint8_t>(global);
}

} // namespace

bool port_CartlinkIsJapaneseGen1(const std::uint8_t* rom, std::size_t size) {
    // 336 is kHeaderEnd (0x150), so all header reads below stay inside the ROM.
    if (rom == nullptr || size < 336) {
        return false;
    }
    const bool titled = TitleStartsWith(rom, "ZANTREL MORVIC") || TitleStartsWith(rom, "ZANTREL PAVRIN") ||
                        TitleStartsWith(rom, "ZANTREL DALVINE") || TitleStartsWith(rom, "ZANTREL OSTREL");
    return titled && rom[kDestination] == 0 && rom[kRamSizeCode] == 3;
}

LumoBytes port_CartlinkPresentGen1Rom(const LumoBytes& rom) {
    const std::size_t n = rom.size();
    if (n < kHeaderEnd) {
        return rom;
    }
    // A smaller ROM is mirrored up to 1 MiB, so that the bank-switching chip the presented header
    // names sees a whole ROM whichever bank the game selects.
    LumoBytes presented(std::max(n, kMebibyte));
    // A 512 KiB ROM is copied twice; the last copy is cut short if the size does not divide
    // evenly. The size check above also keeps n from being 0, which would never end this loop.
    for (std::size_t i = 0; i < presented.size(); i += n) {
        std::memcpy(presented.data() + i, rom.data(), std::min(n, presented.size() - i));
    }
    presented[kDestination] = 1;
    if (n <= kMebibyte) {
        // Code 5 stands for 32 KiB << 5 = 1 MiB. A larger ROM keeps its own code.
        presented[kRomSizeCode] = 5;
    }
    if (presented[kCartridgeType] >= 1 && presented[kCartridgeType] <= 3) {
        // Types 1 to 3 are the MBC1 family; 0x13 is MBC3 with RAM and battery.
        presented[kCartridgeType] = 0x13;
    }
    // Must follow the header edits above, since both checksums cover those bytes.
    RecomputeChecksums(presented);
    return presented;
}

// Returns 0 for a cartridge that is not to be translated; the other values are named in
// port_CartlinkRegionKindName.
std::int32_t port_CartlinkDetectGen2Kind(const std::uint8_t* rom, std::size_t size) {
    if (rom == nullptr || size < kHeaderEnd) {
        return 0;
    }
    if (TitleStartsWith(rom, "ZANTREL_AXR") || TitleStartsWith(rom, "ZANTREL_RZN")) {
        if (rom[kRamSizeCode] != 3) {
            return 0;
        }
        // The letter K is enough whatever the destination byte says, while J also needs
        // destination 0.
        if (rom[kRegionLetter] == 'K') {
            return 2;
        }
        return rom[kRegionLetter] == 'J' && rom[kDestination] == 0 ? 1 : 0;
    }
    if (TitleStartsWith(rom, "ZT_QUARTZL") && rom[kRegionLetter] == 'J' && rom[kDestination] == 0 &&
        rom[kRamSizeCode] == 5) {
        return 3;
    }
    return 0;
}

// Unlike the first generation, size and cartridge type stay as they are. A ROM too short for a
// header comes back unchanged.
LumoBytes port_CartlinkPresentGen2Rom(const LumoBytes& rom) {
    LumoBytes presented = rom;
    if (presented.size() >= kHeaderEnd) {
        presented[kDestination] = 1;
        RecomputeChecksums(presented);
    }
    return presented;
}

const char* port_CartlinkRegionKindName(std::int32_t kind) {
    switch (kind) {
    case 1:
        return "Japanese Aurix/Argolin";
    case 2:
        return "Korean Aurix/Argolin";
    case 3:
        return "Japanese Quartzel";
    default:
        return "western";
    }
}
