#pragma once

// The checks the launcher runs on what the game will use before play: that the settings file can be
// written, that the flash save is usable, and for each player with an active Cartlink that the Lumetta
// ROM is a whole dump of an edition the game works with and that its battery save fits the cartridge.
// Nothing is changed; every finding is one English text, prefixed with what it is about. The checks
// read up to four 8 MiB ROMs and make probe files, so they are run again when a choice changes, not
// every frame.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Port::Launcher {

// One player's Cartlink choice; either path may be empty.
struct PlayerCartridge {
    bool active = false;
    std::string romPath;
    std::string savePath;
};

// In the order found; each text begins with "Settings: ", "Velodra save: " or "Player N: ".
struct SetupIssues {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

inline constexpr std::size_t kLumoRomLimit = 8u << 20;

// The settings file in `appFolder`, the flash save and players 1 to 4.
SetupIssues CheckCartlinkSetup(const std::filesystem::path& appFolder, const std::string& flashSavePath,
                               const std::array<PlayerCartridge, 4>& players);

// The findings about one save, each starting with `prefix`: the flash save (no content test) or a
// handheld save of `generation` 1 or 2, whose main checksum is tested at a 32 KiB size (not for a
// Japanese later edition). `message` is scratch space for the writability test.
void CheckSaveFile(SetupIssues& issues, std::string& message, const std::string& savePath,
                   const std::string& prefix, bool flashSave, std::size_t expectedSize, bool japanese,
                   int generation, bool quartzel);

} // namespace Port::Launcher
