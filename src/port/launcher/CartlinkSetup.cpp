/*
 * Checks that the settings file, the Velodra save and the ROMs and saves of the active players can
 * be used, and gathers what it finds as errors and warnings. CheckCartlinkSetup takes the player
 * slots in order and hands their saves, like the Velodra save before them, to CheckSaveFile, which
 * appends to the same SetupIssues. A ROM is tested for size, then header, then battery RAM code,
 * because later steps index bytes and a table that the earlier ones have proved to be in range. A
 * ROM that fails ends the checks for that player, and the next slot still runs.
 */
#include "port/launcher/CartlinkSetup.h"

#include "port/launcher/FileHelpers.h"
#include "port/launcher/SaveImportExport.h"

#include <cstdint>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

constexpr std::size_t kSmallestRom = 32768;
constexpr std::size_t kHandheldSaveSize = 32768;
constexpr int kLargestRomSizeCode = 8;
// Indexed by the header's RAM code minus one, so the order follows the codes and not the sizes:
// code 4 gives 131072, code 5 gives 65536.
constexpr std::size_t kBatteryRamSizes[] = {2048, 8192, 32768, 131072, 65536};

constexpr char kNoSaveYet[] =
    "No battery save yet; a new game will start. Cartlink features require saved progress.";
constexpr char kBadChecksum[] =
    "Trainer checksum is not valid; the save may be blank, damaged or incompatible with this cartridge.";
constexpr char kUnreadableSave[] = "Save has the wrong size or cannot be read: ";
constexpr char kUnreadableRom[] = "Choose a readable Lumetta ROM.";
constexpr char kBadHeader[] = "Lumetta ROM header or size is invalid. Choose a complete cartridge dump.";
constexpr char kJapanese[] =
    "Japanese and Korean cartridges are for the Japanese Velodra 2; the USA release may not read them.";
constexpr char kUnrecognised[] =
    "This cartridge is not a recognized Zantrel Morvic, Dalvine, Ostrel, Aurix, Argolin or Quartzel release; "
    "Velodra 2 compatibility is not assured.";
constexpr char kNoBatteryRam[] = "Cartridge has no supported battery RAM.";
constexpr char kSharedSave[] = "Two active cartridges share the same save file. Choose separate saves.";
constexpr char kSaveIsRom[] = "The save points to the ROM itself. Choose a separate .sav file.";

// Quartzel stands apart from Later because its checksum covers another range. Unknown cartridges
// go through the save check as generation 1.
enum class EditionGroup { Later, Quartzel, First, Unknown };

EditionGroup GroupOfTitle(std::string_view title) {
    if (title.starts_with("ZANTREL_AXR") || title.starts_with("ZANTREL_RZN")) {
        return EditionGroup::Later;
    }
    if (title.starts_with("ZT_QUARTZL")) {
        return EditionGroup::Quartzel;
    }
    for (const std::string_view first :
         {"ZANTREL MORVIC", "ZANTREL DALVINE", "ZANTREL PAVRIN", "ZANTREL OST"}) {
        if (title.starts_with(first)) {
            return EditionGroup::First;
        }
    }
    return EditionGroup::Unknown;
}

bool HeaderChecksumMatches(const std::vector<std::uint8_t>& rom) {
    std::uint8_t sum = 0;
    // Reads up to 0x14D, so the caller must have checked the ROM's size first. The sum wraps at
    // 256: a sum of 0x10 needs 0xD7 in the checksum byte.
    for (std::size_t i = 0x134; i <= 0x14C; ++i) {
        sum = static_cast<std::uint8_t>(sum + rom[i]);
    }
    return rom[0x14D] == static_cast<std::uint8_t>(0xE7 - sum);
}

// The first editions keep the complement of an 8-bit sum right behind the summed bytes.
bool FirstEditionChecksumValid(const std::vector<std::uint8_t>& save, bool japanese) {
    // This offset is both where the checksum lies and where the summed range stops, so the
    // checksum byte itself is not added.
    const std::size_t checksum = japanese ? 0x3594 : 0x3523;
    std::uint8_t sum = 0;
    for (std::size_t i = 0x2598; i < checksum; ++i) {
        sum = static_cast<std::uint8_t>(sum + save[i]);
    }
    // A byte XORed with its complement gives 0xFF: a sum of 0x3A needs a stored 0xC5.
    return (save[checksum] ^ sum) == 0xFF;
}

// The later editions keep a 16-bit little-endian sum of their main data.
bool LaterEditionChecksumValid(const std::vector<std::uint8_t>& save, bool quartzel) {
    // Here the last offset is part of the sum. The checksum follows it directly at 0x2D69, except
    // for Quartzel, where it lies further on.
    const std::size_t last = quartzel ? 0x2B82 : 0x2D68;
    const std::size_t checksum = quartzel ? 0x2D0D : 0x2D69;
    std::uint16_t sum = 0;
    for (std::size_t i = 0x2009; i <= last; ++i) {
        sum = static_cast<std::uint16_t>(sum + save[i]);
    }
    // The shift binds before the OR, so stored bytes 0x34, 0x12 read as 0x1234.
    return sum == (save[checksum] | save[checksum + 1] << 8);
}

// Works on the text of the path, so two spellings such as a/../b.sav and b.sav compare equal even
// before the file exists. If no absolute path can be made, the given text is used.
fs::path NormalAbsolute(const std::string& text) {
    std::error_code error;
    const fs::path absolute = fs::absolute(text, error);
    return (error ? fs::path(text) : absolute).lexically_normal();
}

// Asks the file system, so links to one file are found too. A failed query counts as "not the
// same".
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

} // namespace

void CheckSaveFile(SetupIssues& issues, std::string& message, const std::string& savePath,
                   const std::string& prefix, bool flashSave, std::size_t expectedSize, bool japanese,
                   int generation, bool quartzel) {
    if (savePath.empty()) {
        issues.errors.push_back(prefix + "Choose a save location.");
        return;
    }
    // Does not return: a save that can be neither written nor read is reported for both.
    if (!CheckWritable(savePath, message, expectedSize)) {
        issues.errors.push_back(prefix + message);
    }
    std::error_code error;
    const fs::file_status status = fs::status(savePath, error);
    // A missing cartridge save is only a warning, and a missing flash save is passed over in
    // silence. The write check above has already run for either.
    if (error || !fs::exists(status)) {
        if (!flashSave) {
            issues.warnings.push_back(prefix + kNoSaveYet);
        }
        return;
    }
    std::vector<std::uint8_t> save;
    if (!ReadWholeFile(savePath, save, expectedSize) || save.size() < expectedSize) {
        issues.errors.push_back(prefix + kUnreadableSave + savePath);
        return;
    }
    // The checksum offsets apply to 32768-byte cartridge saves; the flash save and other sizes are
    // done once they have been read in full.
    if (flashSave || save.size() != kHandheldSaveSize) {
        return;
    }
    // Stays true for a Japanese or Korean later edition, for which neither branch computes a sum.
    bool valid = true;
    if (generation == 1) {
        valid = FirstEditionChecksumValid(save, japanese);
    } else if (!japanese) {
        valid = LaterEditionChecksumValid(save, quartzel);
    }
    if (!valid) {
        issues.warnings.push_back(prefix + kBadChecksum);
    }
}

SetupIssues CheckCartlinkSetup(const fs::path& appFolder, const std::string& flashSavePath,
                               const std::array<PlayerCartridge, 4>& players) {
    SetupIssues issues;
    std::string message;
    std::error_code noSettings;
    // On failure file_size returns the largest possible value, so the call below passes 0 instead.
    const std::uintmax_t settingsSize = fs::file_size(appFolder / "korvane.cfg.json", noSettings);
    if (!CheckWritable(appFolder / "korvane.cfg.json", message, noSettings ? 0 : settingsSize)) {
        issues.errors.push_back("Settings: " + message);
    }
    CheckSaveFile(issues, message, flashSavePath, "Velodra save: ", true, kRawFlashSaveSize, false, 1, false);

    // Starts with the Velodra save, so a cartridge that points to that file is reported as well.
    std::vector<fs::path> usedSaves;
    if (!flashSavePath.empty()) {
        usedSaves.push_back(NormalAbsolute(flashSavePath));
    }
    std::vector<std::uint8_t> rom;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const PlayerCartridge& player = players[i];
        if (!player.active) {
            continue;
        }
        const std::string prefix = "Player " + std::to_string(i + 1) + ": ";
        if (player.romPath.empty() || !ReadWholeFile(player.romPath, rom, kLumoRomLimit) ||
            rom.size() < kSmallestRom) {
            issues.errors.push_back(prefix + kUnreadableRom);
            continue;
        }
        const int sizeCode = rom[0x148];
        // The code is limited before it is used as a shift. Code 5 requires exactly 32768 << 5 =
        // 1048576 bytes.
        if (!HeaderChecksumMatches(rom) || sizeCode > kLargestRomSizeCode ||
            rom.size() != kSmallestRom << sizeCode) {
            issues.errors.push_back(prefix + kBadHeader);
            continue;
        }
        const EditionGroup group =
            GroupOfTitle(std::string_view(reinterpret_cast<const char*>(rom.data()) + 0x134, 16));
        const bool later = group == EditionGroup::Later || group == EditionGroup::Quartzel;
        bool japanese = false;
        if (later) {
            // Later editions carry a region letter in the fifteenth byte of the title field; the
            // others are judged by the byte at 0x14A.
            japanese = rom[0x142] == 'J' || rom[0x142] == 'K';
        } else {
            japanese = rom[0x14A] == 0;
        }
        if (japanese && group != EditionGroup::Unknown) {
            issues.warnings.push_back(prefix + kJapanese);
        }
        if (group == EditionGroup::Unknown) {
            issues.warnings.push_back(prefix + kUnrecognised);
        }
        const int ramCode = rom[0x149];
        if (ramCode < 1 || ramCode > 5) {
            issues.errors.push_back(prefix + kNoBatteryRam);
            continue;
        }
        CheckSaveFile(issues, message, player.savePath, prefix, false, kBatteryRamSizes[ramCode - 1],
                      japanese, later ? 2 : 1, group == EditionGroup::Quartzel);
        if (player.savePath.empty()) {
            continue;
        }
        const fs::path save = NormalAbsolute(player.savePath);
        for (const fs::path& used : usedSaves) {
            // The path comparison covers saves that do not exist yet, SameFile covers links. One
            // match is enough for a report.
            if (used == save || SameFile(used, save)) {
                issues.errors.push_back(prefix + kSharedSave);
                break;
            }
        }
        usedSaves.push_back(save);
        if (SameFile(player.romPath, player.savePath)) {
            issues.errors.push_back(prefix + kSaveIsRom);
        }
    }
    return issues;
}

} // namespace Port::Launcher
