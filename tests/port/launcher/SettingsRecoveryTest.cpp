#include "port/launcher/SettingsRecovery.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/UniqueNames.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;
using KorvaneTest::TempDir;

// What is at one of the three paths, before or after the call.
struct FileState {
    enum Kind { Absent, Holds, Folder, Fifo, Size, Link, Loop } kind = Absent;
    std::string bytes;
    std::uintmax_t size = 0;
    // A link: what it holds (a path from the link's folder) and what stands there.
    std::string to;
    std::vector<FileState> named;
};
FileState Absent() {
    return {};
}
FileState Holds(std::string bytes) {
    FileState state;
    state.kind = FileState::Holds;
    state.bytes = std::move(bytes);
    return state;
}
FileState Of(FileState::Kind kind, std::uintmax_t size = 0) {
    FileState state;
    state.kind = kind;
    state.size = size;
    return state;
}
// A folder with a file in it, which neither a rename nor a copy can replace.
FileState Folder() {
    return Of(FileState::Folder);
}
// A FIFO without a writer, which a blocking open would wait on for good.
FileState Fifo() {
    return Of(FileState::Fifo);
}
// A sparse file of that many bytes.
FileState Size(std::uintmax_t size) {
    return Of(FileState::Size, size);
}
// A link to `to` (from the link's folder), where `named` stands: a file kept in another folder, or
// nothing (a folder not mounted). A link to its own name is a loop.
FileState Link(std::string to, FileState named) {
    FileState state = Of(FileState::Link);
    state.to = std::move(to);
    state.named.push_back(std::move(named));
    return state;
}
// What a link to its own name names: no file, ever.
FileState Loop() {
    return Of(FileState::Loop);
}

void Make(const fs::path& path, const FileState& state) {
    if (state.kind == FileState::Link) {
        const fs::path named = path.parent_path() / state.to;
        if (state.named.front().kind != FileState::Absent && state.named.front().kind != FileState::Loop) {
            fs::create_directories(named.parent_path());
            Make(named, state.named.front());
        }
        fs::create_symlink(state.to, path);
    } else if (state.kind == FileState::Folder) {
        fs::create_directory(path);
        std::ofstream(path / "inside") << "x";
    } else if (state.kind == FileState::Fifo) {
        ::mkfifo(path.c_str(), 0600);
    } else if (state.kind != FileState::Absent) {
        std::ofstream out(path, std::ios::binary);
        out << state.bytes;
        out.close();
        if (state.kind == FileState::Size) {
            fs::resize_file(path, state.size);
        }
    }
}

std::string DescribeFollowed(const fs::path& path) {
    std::error_code error;
    if (const fs::file_status followed = fs::status(path, error);
        !fs::exists(followed) && error == std::errc::too_many_symbolic_link_levels) {
        return "a loop";
    }
    if (fs::is_directory(path, error)) {
        return "a folder";
    }
    if (fs::is_fifo(path, error)) {
        return "a FIFO";
    }
    if (!fs::exists(path, error)) {
        return "absent";
    }
    if (fs::file_size(path) > 4096) {
        return std::to_string(fs::file_size(path)) + " bytes";
    }
    std::ifstream in(path, std::ios::binary);
    return "\"" + std::string(std::istreambuf_iterator<char>(in), {}) + "\"";
}

std::string Describe(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        return "a link to " + fs::read_symlink(path, error).native() + ": " + DescribeFollowed(path);
    }
    return DescribeFollowed(path);
}

std::string Expected(const FileState& state) {
    switch (state.kind) {
    case FileState::Link:
        return "a link to " + state.to + ": " + Expected(state.named.front());
    case FileState::Loop:
        return "a loop";
    case FileState::Absent:
        return "absent";
    case FileState::Holds:
        return state.bytes.size() > 4096 ? std::to_string(state.bytes.size()) + " bytes"
                                         : "\"" + state.bytes + "\"";
    case FileState::Folder:
        return "a folder";
    case FileState::Fifo:
        return "a FIFO";
    case FileState::Size:
        return std::to_string(state.size) + " bytes";
    }
    return {};
}

// The parser's own wording, which the report quotes.
std::string ParserText(const std::string& bytes) {
    try {
        [[maybe_unused]] const nlohmann::json document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        return error.what();
    }
    return "parsed";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool HasTemporaryFile(const fs::path& folder) {
    return KorvaneTest::HasEntryStartingWith(folder, ".korvane-config-");
}

TEST(SettingsRecovery, EveryCaseReportsAndLeavesTheThreeFilesAsExpected) {
    const std::string good = R"({"Window": {"Width": 800}})";
    const std::string other = R"({"Window": {"Width": 801}})";
    const std::string truncated = R"({"Window": {"Wid)";
    const std::string bom = "\xEF\xBB\xBF";
    const std::string commented = "{\"Window\": 1 /* width */}";
    const std::string overflowing = R"({"Window": {"Width": 1e400}})";
    const std::uintmax_t tooLarge = 67108864 + 1;
    const std::string defaults = ", starting with default settings.";
    const std::string restored = "; restored the settings from korvane.cfg.json.bak.";
    const std::string kept = "; kept it as korvane.cfg.json.broken";
    const std::string loop = std::strerror(ELOOP);

    struct Case {
        const char* name;
        FileState settings, backup, broken;
        // {dir} is the folder; {E} any text of the system's.
        std::string report;
        FileState settingsAfter, backupAfter, brokenAfter;
    };
    const Case cases[] = {
        // A start that could not put the backup back (a full disk) left no settings file: the next
        // one does, before defaults could be saved over the last good copy.
        {"no settings file, a good backup", Absent(), Holds(good), Absent(),
         "korvane.cfg.json is missing" + restored, Holds(good), Holds(good), Absent()},
        {"no settings file, a broken backup", Absent(), Holds("[1]"), Absent(), "", Absent(), Holds("[1]"),
         Absent()},
        {"no settings file, no backup", Absent(), Absent(), Absent(), "", Absent(), Absent(), Absent()},
        {"good, no backup", Holds(good), Absent(), Absent(), "", Holds(good), Holds(good), Absent()},
        {"good, an identical backup", Holds(good), Holds(good), Absent(), "", Holds(good), Holds(good),
         Absent()},
        {"good, a backup one byte apart", Holds(good), Holds(other), Holds("[]"), "", Holds(good),
         Holds(good), Holds("[]")},
        {"good, a broken backup", Holds(good), Holds("[1]"), Absent(), "", Holds(good), Holds(good),
         Absent()},
        {"good after a byte-order mark and white space", Holds(bom + " \r\n\t" + good), Absent(), Absent(),
         "", Holds(bom + " \r\n\t" + good), Holds(bom + " \r\n\t" + good), Absent()},
        {"truncated, a good backup", Holds(truncated), Holds(good), Absent(),
         "korvane.cfg.json is " + std::to_string(truncated.size()) + " bytes, not valid JSON (" +
             ParserText(truncated) + ")" + kept + restored,
         Holds(good), Holds(good), Holds(truncated)},
        {"an array, no backup", Holds(bom + " [1, 2]"), Absent(), Absent(),
         "korvane.cfg.json is not a JSON object" + kept + "; no korvane.cfg.json.bak" + defaults, Absent(),
         Absent(), Holds(bom + " [1, 2]")},
        {"empty, an empty backup", Holds(""), Holds(""), Absent(),
         "korvane.cfg.json is empty (0 bytes)" + kept + "; korvane.cfg.json.bak is empty (0 bytes)" +
             defaults,
         Absent(), Holds(""), Holds("")},
        {"comments are not JSON, nor is the backup", Holds(commented), Holds("{"), Absent(),
         "korvane.cfg.json is " + std::to_string(commented.size()) + " bytes, not valid JSON (" +
             ParserText(commented) + ")" + kept + "; korvane.cfg.json.bak is 1 bytes, not valid JSON (" +
             ParserText("{") + ")" + defaults,
         Absent(), Holds("{"), Holds(commented)},
        {"a number beyond a double's range, a good backup", Holds(overflowing), Holds(good), Absent(),
         "korvane.cfg.json is " + std::to_string(overflowing.size()) + " bytes, not valid JSON (" +
             ParserText(overflowing) + ")" + kept + restored,
         Holds(good), Holds(good), Holds(overflowing)},
        {"a folder at the path", Folder(), Holds(good), Absent(),
         "korvane.cfg.json is a folder" + kept + restored, Holds(good), Holds(good), Folder()},
        {"a FIFO at the path", Fifo(), Holds(good), Absent(),
         "korvane.cfg.json is not a regular file" + kept + restored, Holds(good), Holds(good), Fifo()},
        {"a good settings file, a FIFO as the backup", Holds(good), Fifo(), Absent(), "", Holds(good), Fifo(),
         Absent()},
        {"over 64 MiB", Size(tooLarge), Absent(), Absent(),
         "korvane.cfg.json is 67108865 bytes, more than the 67108864 a settings file may hold" + kept +
             "; no korvane.cfg.json.bak" + defaults,
         Absent(), Absent(), Size(tooLarge)},
        {"a second broken start", Holds("[]"), Holds(good), Holds("[1]"),
         "korvane.cfg.json is not a JSON object" + kept + restored, Holds(good), Holds(good), Holds("[]")},
        {"cannot be kept, restored over it", Holds("[true]"), Holds(good), Folder(),
         "korvane.cfg.json is not a JSON object; could not keep a copy ({E})" + restored, Holds(good),
         Holds(good), Folder()},
        {"neither kept nor restored", Folder(), Holds(good), Folder(),
         "korvane.cfg.json is a folder; could not keep a copy ({E}); korvane.cfg.json.bak could not be "
         "restored "
         "(Cannot replace {dir}/korvane.cfg.json: " +
             std::string(std::strerror(EISDIR)) + ")" + defaults,
         Folder(), Holds(good), Folder()},
        // A file whose status cannot be read is unreadable like any other: the start goes on. The loop
        // moved aside names the settings file again.
        {"a loop of links at the path, a good backup", Link("korvane.cfg.json", Loop()), Holds(good),
         Absent(), "korvane.cfg.json is unreadable (" + loop + ")" + kept + restored, Holds(good),
         Holds(good), Link("korvane.cfg.json", Holds(good))},
        {"a loop of links at the path, no backup", Link("korvane.cfg.json", Loop()), Absent(), Absent(),
         "korvane.cfg.json is unreadable (" + loop + ")" + kept + "; no korvane.cfg.json.bak" + defaults,
         Absent(), Absent(), Link("korvane.cfg.json", Absent())},
        // Settings kept in another folder through a link: the link keeps its role, each file being
        // written where it points.
        {"a link to a good file", Link("elsewhere/settings.json", Holds(good)), Absent(), Absent(), "",
         Link("elsewhere/settings.json", Holds(good)), Holds(good), Absent()},
        {"a link to a broken file, a good backup", Link("elsewhere/settings.json", Holds("[1]")), Holds(good),
         Absent(), "korvane.cfg.json is not a JSON object" + kept + restored,
         Link("elsewhere/settings.json", Holds(good)), Holds(good), Holds("[1]")},
        {"a link to a broken file, no backup", Link("elsewhere/settings.json", Holds("[1]")), Absent(),
         Absent(), "korvane.cfg.json is not a JSON object" + kept + "; no korvane.cfg.json.bak" + defaults,
         Link("elsewhere/settings.json", Holds("[1]")), Absent(), Holds("[1]")},
        {"a good settings file, a backup through a link", Holds(good),
         Link("elsewhere/settings.bak", Holds(other)), Absent(), "", Holds(good),
         Link("elsewhere/settings.bak", Holds(good)), Absent()},
        {"a good settings file, a loop as the backup", Holds(good), Link("korvane.cfg.json.bak", Loop()),
         Absent(), "", Holds(good), Link("korvane.cfg.json.bak", Loop()), Absent()},
        // A link to a file that is not there (removed, or in a folder not there: a disk not mounted)
        // is the user's: it is kept and nothing is put back through it, the settings component saying
        // so. One at the backup's name is not refreshed through, and said.
        {"a link into a missing folder, a good backup", Link("unmounted/korvane.cfg.json", Absent()),
         Holds(good), Absent(), "", Link("unmounted/korvane.cfg.json", Absent()), Holds(good), Absent()},
        {"a link to a file removed, a good backup", Link("elsewhere/settings.json", Absent()), Holds(good),
         Absent(), "", Link("elsewhere/settings.json", Absent()), Holds(good), Absent()},
        {"a good settings file, a backup through a link to a file removed", Holds(good),
         Link("elsewhere/settings.bak", Absent()), Absent(),
         "korvane.cfg.json.bak is a link to {dir}/elsewhere/settings.bak, which does not exist; kept it, and "
         "the settings are not backed up.",
         Holds(good), Link("elsewhere/settings.bak", Absent()), Absent()},
        {"a good settings file, a backup through a link into a missing folder", Holds(good),
         Link("unmounted/settings.bak", Absent()), Absent(),
         "korvane.cfg.json.bak is a link to {dir}/unmounted/settings.bak, which does not exist; kept it, and "
         "the settings are not backed up.",
         Holds(good), Link("unmounted/settings.bak", Absent()), Absent()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path settings = dir / "korvane.cfg.json";
        const fs::path backup = dir / "korvane.cfg.json.bak";
        const fs::path broken = dir / "korvane.cfg.json.broken";
        // The folder a link may lead into; "unmounted" is never there.
        fs::create_directory(dir / "elsewhere");
        Make(settings, c.settings);
        Make(backup, c.backup);
        Make(broken, c.broken);
        const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
        if (fs::is_regular_file(fs::symlink_status(backup))) {
            fs::last_write_time(backup, earlier);
        }

        const std::string report = L::LoadConfigWithRecovery(settings.native());

        const std::string expected = ReplaceAll(c.report, "{dir}", dir.Path().native());
        const std::size_t any = expected.find("{E}");
        if (any == std::string::npos) {
            EXPECT_EQ(report, expected);
        } else {
            EXPECT_TRUE(report.starts_with(expected.substr(0, any)) &&
                        report.ends_with(expected.substr(any + 3)) && report.size() > expected.size())
                << report;
        }
        EXPECT_EQ(Describe(settings), Expected(c.settingsAfter));
        EXPECT_EQ(Describe(backup), Expected(c.backupAfter));
        EXPECT_EQ(Describe(broken), Expected(c.brokenAfter));
        EXPECT_FALSE(HasTemporaryFile(dir.Path()));
        if (fs::is_directory(dir / "elsewhere")) {
            EXPECT_FALSE(HasTemporaryFile(dir / "elsewhere"));
        }
        // A backup is written only when it was not the settings file's copy already.
        if (c.backup.kind == FileState::Holds && c.backupAfter.bytes == c.backup.bytes) {
            EXPECT_EQ(fs::last_write_time(backup), earlier);
        }
        if (c.backup.kind == FileState::Holds && c.backupAfter.bytes != c.backup.bytes) {
            EXPECT_NE(fs::last_write_time(backup), earlier);
        }
    }
}

// A file nested deeper than the settings component takes is damaged like any other: set aside, and
// never copied over the last good backup.
TEST(SettingsRecovery, AFileNestedTooDeeplyIsSetAsideAndNeverReachesTheBackup) {
    const std::string good = R"({"Window": {"Width": 800}})";
    for (const bool arrays : {false, true}) {
        for (const std::size_t depth : {33, 10000, 100000}) {
            SCOPED_TRACE(std::to_string(depth) + (arrays ? " arrays" : " objects"));
            std::string deep = "{\"CVars\":";
            deep += arrays ? std::string(depth - 1, '[') + std::string(depth - 1, ']') : "";
            for (std::size_t level = 1; !arrays && level < depth; ++level) {
                deep += "{\"x\":";
            }
            deep += arrays ? "}" : "1" + std::string(depth, '}');
            TempDir dir;
            const fs::path settings = dir.Write("korvane.cfg.json", deep);
            dir.Write("korvane.cfg.json.bak", good);

            const std::string report = L::LoadConfigWithRecovery(settings.native());

            EXPECT_EQ(report, "korvane.cfg.json is " + std::to_string(deep.size()) +
                                  " bytes, nested deeper than 32 levels; kept it as korvane.cfg.json.broken; "
                                  "restored the settings from korvane.cfg.json.bak.");
            EXPECT_EQ(dir.Read("korvane.cfg.json.bak"), good);
            EXPECT_EQ(dir.Read("korvane.cfg.json.broken"), deep);
            EXPECT_EQ(dir.Read("korvane.cfg.json"), good);
        }
    }
}

// The parser takes a zero byte for the end of its input: a file with one is damaged with that
// reason, whatever its depth after the byte, and neither refused for what the parser never reads
// nor copied, junk and all, into the backup.
TEST(SettingsRecovery, AZeroByteInTheFileIsDamageWithItsOwnReason) {
    const std::string good = R"({"Window": {"Width": 800}})";
    const std::string other = R"({"Window": {"Width": 801}})";
    const std::string zero(1, '\0');
    const std::string files[] = {other + zero + std::string(33, '['), other + zero + std::string(32, '['),
                                 other + zero, other + zero + "}"};
    for (const std::string& damaged : files) {
        SCOPED_TRACE(damaged.size());
        TempDir dir;
        const fs::path settings = dir.Write("korvane.cfg.json", damaged);
        dir.Write("korvane.cfg.json.bak", good);

        const std::string report = L::LoadConfigWithRecovery(settings.native());

        EXPECT_EQ(report, "korvane.cfg.json is " + std::to_string(damaged.size()) +
                              " bytes, damaged: a zero byte at "
                              "byte " +
                              std::to_string(other.size()) +
                              "; kept it as korvane.cfg.json.broken; restored "
                              "the settings from korvane.cfg.json.bak.");
        EXPECT_EQ(dir.Read("korvane.cfg.json.bak"), good);
        EXPECT_EQ(dir.Read("korvane.cfg.json.broken"), damaged);
        EXPECT_EQ(dir.Read("korvane.cfg.json"), good);
    }
}

// Settings kept elsewhere through a link, their file one that cannot be copied aside (its user cannot
// read it, the disk has no room for a second copy): the link itself is kept as the broken copy, so
// that neither the backup put back nor the defaults saved later go through it over the file it names,
// which keeps its bytes. The settings path holds the backup's bytes as a file of its own.
TEST(SettingsRecovery, ALinkToASettingsFileThatCannotBeCopiedIsKeptAndItsFileNeverWritten) {
    const std::string good = R"({"Window": {"Width": 800}})";
    for (const bool unreadable : {true, false}) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(unreadable ? "a file the user cannot read" : "no room for a copy") +
                         (withBackup ? ", a good backup" : ", no backup"));
            TempDir dir;
            const fs::path settings = dir / "korvane.cfg.json";
            // Damaged either way: what the user cannot read is no settings the component could take.
            const std::string theirs =
                unreadable ? R"({"Window": {"Width": 801}})" : "[" + std::string(8190, ' ') + "]";
            const fs::path named = dir.Write("elsewhere/settings.json", theirs);
            if (unreadable) {
                fs::permissions(named, fs::perms::none);
            }
            fs::create_symlink("elsewhere/settings.json", settings);
            if (withBackup) {
                dir.Write("korvane.cfg.json.bak", good);
            }
            const std::string reason =
                unreadable ? "unreadable (" + std::string(std::strerror(EACCES)) + ")" : "not a JSON object";
            const auto recover = [&] {
                std::string report;
                {
                    // The cap on every file's size also holds for the test's own output.
                    std::optional<KorvaneTest::ScopedFileSizeLimit> full;
                    if (!unreadable) {
                        full.emplace(4096);
                    }
                    report = L::LoadConfigWithRecovery(settings.native());
                }
                EXPECT_EQ(report,
                          "korvane.cfg.json is " + reason + "; kept it as korvane.cfg.json.broken" +
                              (withBackup ? "; restored the settings from korvane.cfg.json.bak."
                                          : "; no korvane.cfg.json.bak, starting with default settings."));
            };
            if (unreadable) {
                KorvaneTest::AsUnprivilegedUser({dir.Path()}, recover);
            } else {
                recover();
            }

            EXPECT_EQ(dir.Read("elsewhere/settings.json"), theirs);
            EXPECT_EQ(Describe(dir / "korvane.cfg.json.broken"),
                      Expected(Link("elsewhere/settings.json", Holds(theirs))));
            EXPECT_EQ(Describe(settings), Expected(withBackup ? Holds(good) : Absent()));
            if (unreadable) {
                EXPECT_EQ(fs::status(named).permissions(), fs::perms::none);
            }
            EXPECT_FALSE(HasTemporaryFile(dir.Path()));
            EXPECT_FALSE(HasTemporaryFile(dir / "elsewhere"));
        }
    }
}

TEST(SettingsRecovery, ReplacementGoesThroughANewFileBesideTheTarget) {
    TempDir dir;
    const std::string text = "{}";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::string message;

    const fs::path target = dir.Write("korvane.cfg.json", "old");
    EXPECT_TRUE(L::ReplaceFileViaTemp(target, bytes, message));
    EXPECT_EQ(dir.Read("korvane.cfg.json"), "{}");

    fs::create_directory(dir / "folder");
    std::ofstream(dir / "folder" / "inside") << "x";
    EXPECT_FALSE(L::ReplaceFileViaTemp(dir / "folder", bytes, message));
    EXPECT_EQ(message, "Cannot replace " + (dir / "folder").native() + ": " + std::strerror(EISDIR));
    EXPECT_FALSE(HasTemporaryFile(dir.Path()));

    EXPECT_FALSE(L::ReplaceFileViaTemp(dir / "missing" / "korvane.cfg.json", bytes, message));
    EXPECT_TRUE(message.starts_with("Cannot create file: " + (dir / "missing" / ".korvane-config-").native()))
        << message;

    // Through a link, to the file it names, the new file made beside that one.
    TempDir elsewhere;
    elsewhere.Write("settings.json", "old");
    fs::create_symlink(elsewhere / "settings.json", dir / "linked.json");
    EXPECT_TRUE(L::ReplaceFileViaTemp(dir / "linked.json", bytes, message)) << message;
    EXPECT_TRUE(fs::is_symlink(dir / "linked.json"));
    EXPECT_EQ(elsewhere.Read("settings.json"), "{}");
    EXPECT_FALSE(HasTemporaryFile(elsewhere.Path()));

    // What a rename must not replace is refused and kept.
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_symlink("loop", dir / "loop");
    for (const char* kept : {"fifo", "loop"}) {
        SCOPED_TRACE(kept);
        const fs::file_type before = fs::symlink_status(dir / kept).type();
        EXPECT_FALSE(L::ReplaceFileViaTemp(dir / kept, bytes, message));
        EXPECT_EQ(message, "Cannot replace " + (dir / kept).native() + ": " + (dir / kept).native() +
                               " is not a regular file");
        EXPECT_EQ(fs::symlink_status(dir / kept).type(), before);
    }
    EXPECT_FALSE(HasTemporaryFile(dir.Path()));
}

} // namespace
