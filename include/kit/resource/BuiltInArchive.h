#pragma once

#include <cstddef>
#include <cstdint>

namespace Kit {

class ResourceManager;

inline constexpr const char kBuiltInArchiveName[] = "korvane.vek (built in)";

// The zip of the program's own resources (shaders, warm-up lists, launcher pictures, translation
// tables, fonts), made from assets/ at build time and kept in the kit library's read-only data for the
// whole run. The length is stored right after the bytes.
const std::uint8_t* GetBuiltInArchiveData();
std::size_t GetBuiltInArchiveSize();

// Hands the archive to the manager under kBuiltInArchiveName; call it before the manager's Init, which
// adds it as the first archive.
void RegisterBuiltInArchive(ResourceManager& manager);

} // namespace Kit
