/*
 * Creates a folder along with any missing parents; an existing folder counts as success, and a
 * filesystem exception is logged and returned as false.
 */
#include "kit/utils/filesystemtools/Directory.h"

#include "kit/log/Log.h"

#include <exception>
#include <filesystem>

namespace Kit {

bool CreateDirectory(const std::string& path) {
    try {
        std::filesystem::create_directories(path);
        return std::filesystem::is_directory(path);
    } catch (const std::exception& e) {
        KIT_LOG_ERROR("Failed to create directory {}: {}", path, e.what());
        return false;
    }
}

} // namespace Kit
