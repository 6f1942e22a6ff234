#pragma once

// The two checks between the launcher and the game: whether the chosen console ROM can be used (one
// short line for the pages, cheap enough for every frame), and the confirmation when the user asks
// to play, over the save locations and the Cartlink cartridges. Main thread only.

#include "port/launcher/CartlinkSetup.h"
#include "port/launcher/LauncherSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Port::Launcher {

// The check's verdict on an image of the release's size and title when the build knows no digest to
// check it by (and PORT_ANY_ROM is unset).
inline constexpr char kNoDigestVerdict[] = "Build has no ROM digest: KORVANE_ROM_SHA1";

// Empty when the settings' ROM is usable, else why not: "No ROM loaded", "Cannot open the file",
// "Not a Vantix ROM", "Byte-swapped (.v64): use .z64", "Little-endian (.vantix): use .z64",
// "Not Zantrel Velodra 2", kNoDigestVerdict, or the identity check's verdict. The identity check
// (the file's digest) runs only after a title match, and again only when the path, size or
// modification time changed.
std::string CheckRom(const LauncherSettings& settings);
// At most n bytes from the start of a regular file of at most `limit` bytes; nothing for anything
// else (a pipe or device is never waited on, a larger file never read) or when it cannot be opened.
std::vector<std::uint8_t> ReadFileHead(const std::string& path, std::size_t n, std::uint64_t limit);
// The four slots as the setup check takes them, with each slot's save as CartSavePath gives it.
std::array<PlayerCartridge, 4> CartSlotsForCheck(const LauncherSettings& settings);
// "Error: " for each error, then "Notice: " for each notice, each entry followed by a blank line.
std::string StartConfirmationText(const SetupIssues& issues);
// Runs the setup check: true at once when it finds nothing; errors are shown in the box "Check
// launcher settings" and refuse the start; notices alone ask in "Check cartridge saves" with "Back"
// (Escape) and "Play anyway" (Return). A box that cannot be shown means no start. May block.
bool ConfirmStart(const LauncherSettings& settings);

} // namespace Port::Launcher
