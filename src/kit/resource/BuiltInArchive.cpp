#include "kit/resource/BuiltInArchive.h"

#include "kit/resource/ResourceManager.h"

#include <cstring>

// Defined by the assembler file that the build generates around the archive's bytes.
extern "C" const std::uint8_t korvane_builtin_archive_data[];
// The length follows the bytes directly, so it need not be aligned: it is read with memcpy.
extern "C" const unsigned char korvane_builtin_archive_size[sizeof(std::uint64_t)];

namespace Kit {

const std::uint8_t* GetBuiltInArchiveData() {
    return korvane_builtin_archive_data;
}

std::size_t GetBuiltInArchiveSize() {
    std::uint64_t size = 0;
    std::memcpy(&size, korvane_builtin_archive_size, sizeof(size));
    return static_cast<std::size_t>(size);
}

void RegisterBuiltInArchive(ResourceManager& manager) {
    manager.SetBuiltInArchive(kBuiltInArchiveName, GetBuiltInArchiveData(), GetBuiltInArchiveSize());
}

} // namespace Kit
