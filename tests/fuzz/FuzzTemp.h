#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace KorvaneFuzz {

// Removes the folder once this process has ended, however it ends: by exit, by _Exit after a
// finding, by a signal or a kill, where no destructor or exit handler of its own would run. A shell
// started now waits on a pipe whose only writing end this process holds (closed on exec, so no
// program it starts holds it too); the end of the process closes it, and the shell removes the
// folder. The shell keeps this process's output streams until it is done, so whoever reads them to
// their end finds the folder gone.
inline void RemoveWhenThisProcessEnds(const std::filesystem::path& folder) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        std::perror("fuzz scratch folder: pipe");
        std::abort();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    const std::string script = "cat >/dev/null; exec rm -rf -- \"$1\"";
    const char* argv[] = {"sh", "-c", script.c_str(), "sh", folder.c_str(), nullptr};
    pid_t watcher = 0;
    const int error = ::posix_spawn(&watcher, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (error != 0) {
        std::fprintf(stderr, "fuzz scratch folder: cannot start /bin/sh (error %d)\n", error);
        std::abort();
    }
    // ends[1] stays open for the rest of the process.
}

// A folder of this process's own in memory (/dev/shm when there is one), for targets whose parser
// reads a file; removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("korvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        RemoveWhenThisProcessEnds(path);
        return path;
    }();
    return folder;
}

// The bytes as the whole content of the file.
inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace KorvaneFuzz
