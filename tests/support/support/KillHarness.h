#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace KorvaneTest {

// Runs `writer` in a forked child that is killed with SIGKILL after a random delay, `rounds`
// times, calling `check` after each kill with the round number. `writer` never returns normally
// (it loops writing); `check` returns false to stop early. Reusable for any file writer that must
// survive a kill: settings, save devices, save documents.
inline int RunKilledWriters(int rounds, std::uint32_t seed, int maxDelayMicros,
                            const std::function<void()>& writer, const std::function<bool(int)>& check) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMicros);
    for (int round = 0; round < rounds; ++round) {
        // The delay counts from the moment the child reaches its writer, not from the fork: on a
        // loaded machine a sanitizer build's fork alone can outlast the whole delay.
        int ready[2];
        if (::pipe(ready) != 0) {
            return round;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            ::close(ready[1]);
            writer();
            ::_exit(0);
        }
        ::close(ready[1]);
        if (child < 0) {
            ::close(ready[0]);
            return round;
        }
        char byte = 0;
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        const int micros = delay(random);
        // nanosleep refuses a tv_nsec of a second or more: the whole seconds go apart.
        timespec pause{static_cast<time_t>(micros / 1000000), static_cast<long>(micros % 1000000) * 1000};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!check(round)) {
            return round + 1;
        }
    }
    return rounds;
}

// How long `writer` itself takes, in microseconds, timed inside a forked child that then ends
// without tidying anything: the bound for RunKilledWriters' delay that aims its kills at the writer
// and not at the fork before it. -1 when the child could not be made or did not report.
inline int WriterMicrosInChild(const std::function<void()>& writer) {
    int report[2];
    if (::pipe(report) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const auto start = std::chrono::steady_clock::now();
        writer();
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count();
        const auto value = static_cast<std::int64_t>(micros);
        (void)!::write(report[1], &value, sizeof value);
        ::_exit(0);
    }
    ::close(report[1]);
    std::int64_t value = -1;
    if (child > 0) {
        ssize_t got = 0;
        while ((got = ::read(report[0], &value, sizeof value)) < 0 && errno == EINTR) {
        }
        if (got != static_cast<ssize_t>(sizeof value)) {
            value = -1;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(report[0]);
    return value < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(value, INT32_MAX));
}

// What `start` returns when run in a forked child, for the next start of the program after a kill,
// whose state must not reach this process; `T` is copied as bytes, so plain data. Standard error
// of the child is thrown away when `quiet` (the start's lines are no test's output). A child that
// gives no whole T answers `T{}` and false in `whole`.
template <typename T, typename Start>
T InChildProcess(Start start, bool quiet, bool& whole) {
    static_assert(std::is_trivially_copyable_v<T>);
    whole = false;
    int ends[2];
    if (::pipe(ends) != 0) {
        return T{};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, STDERR_FILENO);
            }
        }
        const T value = start();
        (void)!::write(ends[1], &value, sizeof value);
        ::_exit(0);
    }
    ::close(ends[1]);
    T value{};
    std::size_t got = 0;
    auto* into = reinterpret_cast<char*>(&value);
    for (ssize_t n = 0; got < sizeof value && (n = ::read(ends[0], into + got, sizeof value - got)) > 0;) {
        got += static_cast<std::size_t>(n);
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    whole = got == sizeof value && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return whole ? value : T{};
}

// Runs `writer` once in a forked child whose files may grow to `limitBytes` only: its first write
// past that kills it (SIGXFSZ), so a test stops a writer at exactly that byte of whichever file it
// is writing, as a crash or a kill could. True when the child was stopped so, false when the writer
// finished first.
inline bool KilledAtFileSize(rlim_t limitBytes, const std::function<void()>& writer) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limitBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        writer();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// What a killed writer left at a path: -1 when the file is missing, else the index of the one of
// `documents` it holds byte for byte, or -2 for anything else (a mixture, a part, an empty file).
inline int WhichDocument(const std::filesystem::path& path, const std::vector<std::string>& documents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return -1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (bytes == documents[i]) {
            return static_cast<int>(i);
        }
    }
    return -2;
}

// The regular files of a folder, by name, to put back as they were after a start that wrote them.
using FolderFiles = std::vector<std::pair<std::filesystem::path, std::string>>;

inline FolderFiles TakeFolderFiles(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().filename(),
                               std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    }
    return files;
}

// The folder as `files` had it: the files they name written back, any other regular file removed.
inline void PutFolderFiles(const std::filesystem::path& folder, const FolderFiles& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && std::none_of(files.begin(), files.end(), [&](const auto& f) {
                return f.first == entry.path().filename();
            })) {
            std::filesystem::remove(entry.path());
        }
    }
    for (const auto& [name, bytes] : files) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                              static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace KorvaneTest
