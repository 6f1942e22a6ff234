#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace KorvaneFuzz {

// A folder of this process's own in memory (/dev/shm when there is one), for targets whose parser
// reads a file. Left for the system to clear: a fuzzer ends by exit or by a crash.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("korvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace KorvaneFuzz
