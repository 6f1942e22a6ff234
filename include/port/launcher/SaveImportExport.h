#pragma once

// Raw cartridge saves (the bare 128 KiB flash image) brought into the "saves" folder and copied out
// into the "exports" folder of the application data folder, byte for byte and never decoded.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Port::Launcher {

// The size of the game's flash save; nothing else about the bytes is checked.
inline constexpr std::size_t kRawFlashSaveSize = 131072;

// Copies the bytes into the image when they are exactly one raw flash save; else false with the
// message for the user. Empties both outputs first.
bool AcceptRawFlashSave(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& image,
                        std::string& message);

// Copies the picked file into saves/<stem>-imported.flash, or the first free "-imported-<n>" name,
// forced to disk under a temporary name first, so that the new name only ever holds the whole save. True with
// the new file's path, else false with the message for the user.
bool ImportRawSave(const std::filesystem::path& source, const std::filesystem::path& appFolder,
                   std::string& newPath, std::string& message);

// Copies the save into a new exports/velodra2-<unique suffix>.fla, made as WriteNewFileSynced makes
// files. True with the new
// file's path, else false with the message for the user; the caller passes an empty message.
bool ExportRawSave(const std::filesystem::path& source, const std::filesystem::path& appFolder,
                   std::string& newPath, std::string& message);

} // namespace Port::Launcher
