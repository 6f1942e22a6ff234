#pragma once

// The settings file's check and repair before the settings component reads it: a good file is
// kept as "<name>.bak", a broken one is set aside as "<name>.broken" and the last good copy is put
// back, or the settings start from their defaults.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Port::Launcher {

// Why the settings file cannot be used ("missing", "a folder", "not a regular file", "cannot be
// read", "empty (0 bytes)", "<size> bytes, not valid JSON (<parser text>)", "not a JSON object" or
// "<size> bytes, nested deeper than 32 levels"); empty when it is a JSON object the settings
// component takes. Leaves the file's bytes in the buffer when it could read them.
std::string DiagnoseSettingsFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Replaces the target's contents through a new file beside it and a rename, so that the target
// holds either its old or its new bytes. On false the message says why; no temporary file is left.
bool ReplaceFileViaTemp(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        std::string& message);

// Checks the settings file at the path and repairs it from its backup when it is broken or gone.
// Returns a one-line report for the user; empty when there was nothing to repair. Never fails.
std::string LoadConfigWithRecovery(const std::string& path);
// The report of the last repair in this process, for the launcher to show; the call forgets it.
std::string TakeSettingsRecoveryReport();

} // namespace Port::Launcher
