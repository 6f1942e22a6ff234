#pragma once

// What the battery saves of both Lumetta generations share: the size of the image, the members
// every save document opens with ("format", "valid"), the species flag fields, and the cartridge
// header read that tells the edition of the cartridge beside a save. Nothing here keeps state.

#include "port/save_codec/Document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace velodra_save::zantrel {

// Every Lumetta battery save, of either generation.
inline constexpr std::size_t kLumoSaveSize = 32768;
// The largest file that can be such a save: the RAM and the 48 bytes of a clock's record the
// Cartlink may keep after it. A larger one is no save and is not read.
inline constexpr std::size_t kLargestLumoSaveFile = kLumoSaveSize + 48;

inline constexpr const char* kGen1SaveFormat = "zantrel-gen1-sav";
inline constexpr const char* kGen2SaveFormat = "zantrel-gen2-sav";

// The start of a cartridge file: the header ends at 0x14F, its title starts at 0x134.
inline constexpr std::size_t kCartridgeHeaderSize = 336;
inline constexpr std::size_t kCartridgeTitleAt = 0x134;

// "a " + what + " save is 32768 bytes, got " + size, for any other size ("Lumetta Zantrel" names
// the first generation's saves).
void CheckLumoSaveSize(std::string_view what, std::size_t size);

// {"format": format, "valid": valid}; each generation adds its own members.
velodra_save::Document LumoSaveEnvelope(std::string_view format, bool valid);

// The first bytes of a cartridge file, zero behind those that could be read.
struct CartridgeHeader {
    std::array<std::uint8_t, kCartridgeHeaderSize> bytes{};
    std::size_t read = 0; // 0 when the file is missing or unreadable
};
// The largest Lumetta cartridge: a larger file is no dump of one.
inline constexpr std::uint64_t kLargestCartridge = 8u << 20;
// Never fails: a missing, unreadable or short file, anything but a regular file and one larger than
// kLargestCartridge give fewer bytes read (none).
CartridgeHeader ReadCartridgeHeader(const std::string& path);

// A species flag field: species s (1..speciesCount) is bit (s - 1) mod 8 of byte (s - 1) / 8, lowest
// bit first; bits past speciesCount are no species.
std::set<std::int32_t> ReadSpeciesFlags(std::span<const std::uint8_t> flags, int speciesCount);
// The set species in ascending order, as a document lists them.
velodra_save::Document DecodeSpeciesFlags(std::span<const std::uint8_t> flags, int speciesCount);
// Clears the field and sets the bit of every member in 1..speciesCount; other numbers have no bit
// and are left out, so nothing is written outside the field.
void WriteSpeciesFlags(std::span<std::uint8_t> flags, const std::set<std::int32_t>& species,
                       int speciesCount);

// The value, when it holds `count` elements as a list encoder counts them (array elements, object
// members, none for null, one for anything else); "expected N entries, got M" otherwise.
const velodra_save::Document& CheckEntryCount(const velodra_save::Document& value, std::size_t count);

} // namespace velodra_save::zantrel
