#pragma once

// What a careless or hostile user puts where the program expects one of its own files, for a table
// run over every reader: each must answer at once (a FIFO without a writer must not block it), say
// what it found, and leave the path as it was.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KorvaneTest {

// A loop is a link to itself; a dangling link names a file in a folder that is not there, as one
// into a disk that is not mounted; the unreadable file is a regular file without any permission.
enum class Hostile { Fifo, LinkToDevice, Folder, OverBound, LinkLoop, DanglingLink, Unreadable };

inline constexpr Hostile kHostilePaths[] = {Hostile::Fifo,      Hostile::LinkToDevice, Hostile::Folder,
                                            Hostile::OverBound, Hostile::LinkLoop,     Hostile::DanglingLink,
                                            Hostile::Unreadable};

inline const char* HostileName(Hostile kind) {
    switch (kind) {
    case Hostile::Fifo:
        return "a FIFO";
    case Hostile::LinkToDevice:
        return "a link to /dev/zero";
    case Hostile::Folder:
        return "a folder";
    case Hostile::OverBound:
        return "a regular file over the bound";
    case Hostile::LinkLoop:
        return "a link to itself";
    case Hostile::DanglingLink:
        return "a link into a missing folder";
    case Hostile::Unreadable:
        return "a file the user cannot read";
    }
    return "?";
}

// Where a dangling link at the path points: a file of the path's name in a folder that is not there.
inline std::filesystem::path DanglingTarget(const std::filesystem::path& path) {
    return path.parent_path() / (path.filename().native() + ".unmounted") / path.filename();
}

// What the unreadable file holds, so that a test sees it was not replaced.
inline constexpr std::string_view kUnreadableBytes = "the user's own\n";

// Permissions do not bind the superuser, who runs CI: while this lives, the calling thread (and the
// threads it starts) goes without the capabilities that pass over them, as any user runs. Nothing
// changes for another user.
class WithoutFileOverride {
  public:
    WithoutFileOverride() {
        if (::geteuid() != 0) {
            return;
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, mSaved) != 0) {
            return;
        }
        __user_cap_data_struct dropped[2] = {mSaved[0], mSaved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mDropped = ::syscall(SYS_capset, &header, dropped) == 0;
    }
    ~WithoutFileOverride() {
        if (mDropped) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, mSaved);
        }
    }
    WithoutFileOverride(WithoutFileOverride&& other) noexcept
        : mDropped(std::exchange(other.mDropped, false)) {
        mSaved[0] = other.mSaved[0];
        mSaved[1] = other.mSaved[1];
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(WithoutFileOverride&&) = delete;

  private:
    __user_cap_data_struct mSaved[2] = {};
    bool mDropped = false;
};

// What MakeHostile made needs while a reader or writer meets it: for the unreadable file, the
// calling thread without the superuser's way past permissions. Hold it over the reader's call.
class HostileMade {
  public:
    explicit HostileMade(bool unreadable) {
        if (unreadable) {
            mOverride.emplace();
        }
    }

  private:
    std::optional<WithoutFileOverride> mOverride;
};

// Makes the thing at the path (its folder must exist); OverBound is a sparse file one byte over.
inline HostileMade MakeHostile(Hostile kind, const std::filesystem::path& path, std::uint64_t bound) {
    namespace fs = std::filesystem;
    switch (kind) {
    case Hostile::Fifo:
        ::mkfifo(path.c_str(), 0600);
        break;
    case Hostile::LinkToDevice:
        fs::create_symlink("/dev/zero", path);
        break;
    case Hostile::Folder:
        fs::create_directory(path);
        break;
    case Hostile::OverBound:
        std::ofstream(path, std::ios::binary).put('x');
        fs::resize_file(path, bound + 1);
        break;
    case Hostile::LinkLoop:
        fs::create_symlink(path.filename(), path);
        break;
    case Hostile::DanglingLink:
        fs::create_symlink(DanglingTarget(path), path);
        break;
    case Hostile::Unreadable:
        std::ofstream(path, std::ios::binary) << kUnreadableBytes;
        fs::permissions(path, fs::perms::none);
        break;
    }
    return HostileMade(kind == Hostile::Unreadable);
}

// What is at the path now, in the words of HostileName, so that a test sees it was left as it was.
inline std::string HostileFound(const std::filesystem::path& path, std::uint64_t bound) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    if (fs::is_symlink(link)) {
        const fs::path to = fs::read_symlink(path, error);
        if (to == "/dev/zero") {
            return HostileName(Hostile::LinkToDevice);
        }
        if (to == path.filename()) {
            return HostileName(Hostile::LinkLoop);
        }
        if (to == DanglingTarget(path) && !fs::exists(to.parent_path(), error)) {
            return HostileName(Hostile::DanglingLink);
        }
        return "another link";
    }
    if (fs::is_fifo(link)) {
        return HostileName(Hostile::Fifo);
    }
    if (fs::is_directory(link)) {
        return HostileName(Hostile::Folder);
    }
    if (fs::is_regular_file(link)) {
        const std::uintmax_t size = fs::file_size(path, error);
        if (link.permissions() == fs::perms::none) {
            return size == kUnreadableBytes.size() ? HostileName(Hostile::Unreadable)
                                                   : "another unreadable file";
        }
        return size == bound + 1 ? HostileName(Hostile::OverBound) : "another file";
    }
    return fs::exists(link) ? "something else" : "nothing";
}

// ---- The launcher's, the save editor's and the languages' readers ----
// A row for each: its test runs every kind above at the reader's path with this bound.
struct LauncherLanguageReader {
    const char* reader;
    std::uint64_t bound;
};
inline constexpr LauncherLanguageReader kLauncherLanguageReaders[] = {
    {"the save editor's flash save", 131072},
    {"the save editor's Cartlink save", 32768 + 48},
    {"the save editor's cartridge header", 8u << 20},
    {"the launcher's Cartlink cartridge and save", 8u << 20},
    {"the trainer memory and hue stores", 1u << 20},
    {"the language image", 64u << 20},
    {"the launcher's language image identity", 64u << 20},
    {"the announcer image", 64u << 20},
    {"the launcher's image check", 64u << 20},
    {"the image a start reads", 64u << 20},
    {"the Mobile Velodra file", 0}, // the size of the data it holds
    {"the launcher's progress patcher and save import", 131072},
    {"the launcher's script", 1u << 20},
    {"the text assets", 64u << 20},
    {"the shiny palettes' cartridge and the cartridge picture", 8u << 20},
};

// The bound of a row above, by its reader's name (0 for none such, which no test expects).
inline std::uint64_t LauncherLanguageBound(std::string_view reader) {
    for (const LauncherLanguageReader& row : kLauncherLanguageReaders) {
        if (reader == row.reader) {
            return row.bound;
        }
    }
    return 0;
}

// ---- The files every start reads or opens for the console library, the GUI and the input ----------
// One row a file (its name in the data folder) with the bound its reader reads up to, or 0 for a
// file the program only writes: one over any size is no harm to it, so that kind is not its to refuse.
struct HostileStartFile {
    const char* file;
    std::uint64_t bound;
};

inline constexpr HostileStartFile kHostileStartFiles[] = {
    {"gamecontrollerdb.txt", 4ull << 20},
    {"imgui.ini", 1ull << 20},
    {"cvars.cfg", 1ull << 20},
    {"logs/korvane.log", 0},
    {"last_input.rec", 0},
};

inline constexpr HostileStartFile StartFile(std::string_view file) {
    for (const HostileStartFile& row : kHostileStartFiles) {
        if (file == row.file) {
            return row;
        }
    }
    return {nullptr, 0};
}

// The kinds the file's reader or writer must refuse and leave as they are.
inline std::vector<Hostile> HostileKindsFor(const HostileStartFile& row) {
    std::vector<Hostile> kinds;
    for (const Hostile kind : kHostilePaths) {
        if (kind != Hostile::OverBound || row.bound != 0) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

} // namespace KorvaneTest
