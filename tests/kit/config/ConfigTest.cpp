#include "kit/config/Config.h"

#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using KorvaneTest::LogCapture;
using KorvaneTest::TempDir;

std::shared_ptr<Kit::Config> MakeConfig(const fs::path& path) {
    return std::make_shared<Kit::Config>(path.string(), nullptr);
}

class RecordingUpdater : public Kit::ConfigVersionUpdater {
  public:
    RecordingUpdater(std::uint32_t version, std::vector<std::uint32_t>& ran, std::uint32_t setsVersion = 0)
        : ConfigVersionUpdater(version), mRan(ran), mSetsVersion(setsVersion) {}
    void Update(Kit::Config& config) override {
        mRan.push_back(GetVersion());
        if (mSetsVersion != 0) {
            config.SetUInt("ConfigVersion", mSetsVersion);
        }
    }

  private:
    std::vector<std::uint32_t>& mRan;
    std::uint32_t mSetsVersion;
};

} // namespace

TEST(Config, FormatsDottedKeysAsPointersWithoutEscaping) {
    EXPECT_EQ(Kit::Config::FormatNestedKey("Window.Fullscreen.Width"), "/Window/Fullscreen/Width");
    EXPECT_EQ(Kit::Config::FormatNestedKey("ConfigVersion"), "/ConfigVersion");
    EXPECT_EQ(Kit::Config::FormatNestedKey(""), "/");
    EXPECT_EQ(Kit::Config::FormatNestedKey("a..b~/c"), "/a//b~/c");
}

TEST(Config, MissingFileGivesDefaultsAndSavesNull) {
    TempDir dir;
    auto config = MakeConfig(dir / "korvane.cfg.json");
    EXPECT_EQ(config->GetName(), "Config");
    EXPECT_TRUE(config->IsInitialized());
    EXPECT_EQ(config->GetInt("Window.Backend.Id", -1), -1);
    EXPECT_EQ(config->GetInt("Window.Width", 640), 640);
    EXPECT_EQ(config->GetUInt("ConfigVersion", 0), 0u);
    EXPECT_FALSE(config->GetBool("Window.Fullscreen.Enabled", false));
    EXPECT_EQ(config->GetString("Window.AudioBackend", ""), "");
    EXPECT_FLOAT_EQ(config->GetFloat("x", 2.5f), 2.5f);
    EXPECT_FALSE(config->Contains("ConfigVersion"));

    EXPECT_TRUE(config->Save());
    EXPECT_EQ(dir.Read("korvane.cfg.json"), "null");
    EXPECT_FALSE(fs::exists(dir / "korvane.cfg.json.tmp"));
}

TEST(Config, PathNoneNeverTouchesTheDisk) {
    TempDir dir;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.Path());
    auto config = std::make_shared<Kit::Config>("None", nullptr);
    config->SetInt("a", 1);
    EXPECT_FALSE(config->Save());
    EXPECT_EQ(config->GetJson(), Json::parse(R"({"a": 1})"));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    fs::current_path(cwd);
}

TEST(Config, TypedGettersTakeOnlyTheirJsonType) {
    TempDir dir;
    dir.Write("korvane.cfg.json", R"({"W": {"Width": 800, "Neg": -5, "F": 1.5, "S": "abc", "E": "", "B": true,
                                          "Big": 4294967297}})");
    auto config = MakeConfig(dir / "korvane.cfg.json");
    struct Row {
        const char* key;
        std::int32_t asInt;
        std::uint32_t asUInt;
        float asFloat;
        bool asBool;
        const char* asString;
    };
    // Defaults: int 7, uint 9, float 0.5, bool false, string "d".
    const Row rows[] = {
        {"W.Width", 800, 800, 0.5f, false, "d"}, // non-negative integers read from the file are unsigned
        {"W.Neg", -5, 9, 0.5f, false, "d"},
        {"W.F", 7, 9, 1.5f, false, "d"}, // an integer is no float and a float no integer
        {"W.S", 7, 9, 0.5f, false, "abc"},
        {"W.E", 7, 9, 0.5f, false, "d"}, // the empty text gives the default
        {"W.B", 7, 9, 0.5f, true, "d"},
        {"W.Big", 1, 1, 0.5f, false, "d"},     // truncated to 32 bits
        {"W.Missing", 7, 9, 0.5f, false, "d"}, // the whole "W" object: no getter takes it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(config->GetInt(row.key, 7), row.asInt);
        EXPECT_EQ(config->GetUInt(row.key, 9), row.asUInt);
        EXPECT_FLOAT_EQ(config->GetFloat(row.key, 0.5f), row.asFloat);
        EXPECT_EQ(config->GetBool(row.key, false), row.asBool);
        EXPECT_EQ(config->GetString(row.key, "d"), row.asString);
    }
}

TEST(Config, LookupSkipsPiecesItCannotFollow) {
    TempDir dir;
    dir.Write("korvane.cfg.json", R"({"Window": {"Width": 800, "*": {"X": 1}}, "Top": 3})");
    auto config = MakeConfig(dir / "korvane.cfg.json");
    // The last piece missing: the deepest object reached.
    EXPECT_EQ(config->GetNestedJson("Window.Foo"), Json::parse(R"({"Width": 800, "*": {"X": 1}})"));
    EXPECT_TRUE(config->Contains("Window.Foo"));
    EXPECT_EQ(config->GetInt("Window.Foo", 5), 5);
    // A missing first piece walks on from the top level.
    EXPECT_EQ(config->GetInt("Nope.Top", 0), 3);
    // "*" is always followed.
    EXPECT_EQ(config->GetInt("Window.*.X", 0), 1);
    EXPECT_TRUE(config->GetNestedJson("Top.*").is_null());
    // One piece: that top-level member or nothing.
    EXPECT_FALSE(config->Contains("Width"));
    EXPECT_EQ(config->GetUInt("Top", 0), 3u);
}

TEST(Config, SetIntStaysSignedUntilSavedAndReadAgain) {
    TempDir dir;
    auto config = MakeConfig(dir / "korvane.cfg.json");
    config->SetInt("Window.Width", 800);
    EXPECT_EQ(config->GetInt("Window.Width", 0), 800);
    EXPECT_EQ(config->GetUInt("Window.Width", 7), 7u);
    config->Save();
    config->Reload();
    EXPECT_EQ(config->GetUInt("Window.Width", 7), 800u);
}

TEST(Config, SaveWritesSortedIndentedUtf8WithoutTrailingNewline) {
    TempDir dir;
    auto config = MakeConfig(dir / "korvane.cfg.json");
    config->SetInt("Window.Width", 800);
    config->SetFloat("Window.Scale", 0.1f);
    config->SetString("CVars.gName", "Grüße");
    config->SetBool("Window.Fullscreen.Enabled", true);
    config->SetUInt("ConfigVersion", 2);
    config->SetInt("Window.Backend.Id", -1);
    EXPECT_EQ(config->GetJson(), Json::object()); // not refreshed by the setters
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(dir.Read("korvane.cfg.json"), R"({
    "CVars": {
        "gName": "Grüße"
    },
    "ConfigVersion": 2,
    "Window": {
        "Backend": {
            "Id": -1
        },
        "Fullscreen": {
            "Enabled": true
        },
        "Scale": 0.10000000149011612,
        "Width": 800
    }
})");
    EXPECT_EQ(config->GetJson()["Window"]["Width"], 800);

    auto again = MakeConfig(dir / "korvane.cfg.json");
    EXPECT_EQ(again->GetInt("Window.Width", 0), 800);
    EXPECT_FLOAT_EQ(again->GetFloat("Window.Scale", 0.0f), 0.1f);
    EXPECT_EQ(again->GetString("CVars.gName", ""), "Grüße");
    EXPECT_TRUE(again->GetBool("Window.Fullscreen.Enabled", false));
    EXPECT_EQ(again->GetUInt("ConfigVersion", 0), 2u);
    EXPECT_EQ(again->GetInt("Window.Backend.Id", 0), -1);
}

TEST(Config, UnreadableFilesGiveEmptySettingsAndAreReplacedOnSave) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"", "Failed to parse config file "},
        {"not json", "Failed to parse config file "},
        {"{\"a\": 1 // comment\n}", "Failed to parse config file "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TempDir dir;
        const fs::path path = dir.Write("korvane.cfg.json", row.text);
        LogCapture log;
        auto config = MakeConfig(path);
        EXPECT_TRUE(log.Contains(std::string("error|src/kit/config/Config.cpp:")));
        EXPECT_TRUE(log.Contains(row.message + path.string() + ": "));
        EXPECT_FALSE(config->Contains("a"));
        config->SetInt("a", 2);
        config->Save();
        EXPECT_EQ(MakeConfig(path)->GetInt("a", 0), 2);
    }
}

TEST(Config, ReloadDiscardsUnsavedChangesAndAFolderReadsAsEmpty) {
    TempDir dir;
    dir.Write("korvane.cfg.json", R"({"a": 1})");
    auto config = MakeConfig(dir / "korvane.cfg.json");
    config->SetInt("a", 5);
    config->SetInt("b", 6);
    config->Reload();
    EXPECT_EQ(config->GetInt("a", 0), 1);
    EXPECT_FALSE(config->Contains("b"));

    fs::create_directory(dir / "folder");
    EXPECT_EQ(MakeConfig(dir / "folder")->GetJson(), Json::object());
}

// A file that cannot even be looked at (a loop of links at it, or in a folder of its path) is an
// unreadable one: said, with empty settings, and the start goes on.
TEST(Config, AFileWhoseStatusCannotBeReadGivesEmptySettingsWithALine) {
    TempDir dir;
    fs::create_symlink("korvane.cfg.json", dir / "korvane.cfg.json");
    fs::create_directory_symlink("loop", dir / "loop");
    for (const fs::path& path : {dir / "korvane.cfg.json", dir / "loop" / "korvane.cfg.json"}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        std::shared_ptr<Kit::Config> config;
        EXPECT_NO_THROW(config = MakeConfig(path));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->GetJson(), Json::object());
        EXPECT_TRUE(log.HasLine("error", "Failed to read config file " + path.string() +
                                             ": it cannot be opened (" + std::strerror(ELOOP) + ")"))
            << log.Text();
    }
}

// A settings file kept elsewhere (a synced or a dotfiles folder) through a link is written there,
// the temporary beside it, and the link stays.
TEST(Config, ALinkAtThePathIsWrittenThroughToTheFileItNames) {
    TempDir dir;
    TempDir elsewhere;
    const fs::path kept = elsewhere.Write("kept.json", R"({"CVars": {"gKeep": 7}})");
    const struct {
        const char* name;
        fs::path to; // what the link holds
    } links[] = {
        {"a link to a file in another folder", kept},
        {"a relative link", fs::path("..") / elsewhere.Path().filename() / "kept.json"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        const fs::path path = dir / "korvane.cfg.json";
        fs::remove(path);
        fs::create_symlink(link.to, path);
        auto config = MakeConfig(path);
        config->SetInt("CVars.gNew", 2);
        EXPECT_TRUE(config->Save());
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
        std::error_code noLink;
        EXPECT_EQ(fs::read_symlink(path, noLink), link.to) << noLink.message();
        const Json saved = Json::parse(elsewhere.Read(kept.filename()));
        EXPECT_EQ(saved["CVars"]["gNew"], 2);
        EXPECT_EQ(saved["CVars"]["gKeep"], 7) << "read through the link, too";
        EXPECT_EQ(config->GetSaveError(), "");
        for (const TempDir* folder : {&dir, &elsewhere}) {
            for (const auto& entry : fs::directory_iterator(folder->Path())) {
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
            }
        }
    }
}

// A link to a file that is not there (removed, or on a disk not mounted) is the user's: these
// settings did not come from it, so it is said once, kept, and no save of the run makes its file or
// goes over it, whether its folder is there or not; once a later read finds the file, saves go on.
TEST(Config, ALinkToNoFileIsKeptSaidOnceAndNeverSavedThrough) {
    const struct {
        const char* name;
        const char* to; // from the folder the settings live in
    } links[] = {
        {"a link to a file removed from a folder that is there", "elsewhere/korvane.cfg.json"},
        {"a link into a folder that is not there", "unmounted/korvane.cfg.json"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        TempDir dir;
        fs::create_directory(dir / "elsewhere");
        const fs::path path = dir / "korvane.cfg.json";
        const fs::path named = dir / link.to;
        fs::create_symlink(named, path);
        LogCapture log;
        auto config = MakeConfig(path);
        EXPECT_EQ(config->GetJson(), Json::object());
        config->SetInt("CVars.gNew", 2);
        EXPECT_FALSE(config->Save());
        config->Reload(); // as the console variables do when they start
        EXPECT_FALSE(config->Save());
        const std::string line = "The settings file " + path.string() + " is a link to " + named.string() +
                                 ", which does not exist: the settings start from their defaults and are not "
                                 "saved in this run; the link is kept";
        EXPECT_TRUE(log.HasLine("error", line)) << log.Text();
        EXPECT_EQ(log.Text().find("Failed to save"), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find(line), log.Text().rfind(line)) << "said once";
        EXPECT_EQ(config->GetSaveError(), "The settings could not be saved to " + path.string() +
                                              ": it is a link to " + named.string() +
                                              ", which does not exist; the link was kept as it is.");
        EXPECT_EQ(fs::read_symlink(path), named);
        EXPECT_FALSE(fs::exists(fs::symlink_status(named)));
        EXPECT_FALSE(fs::exists(dir / "unmounted"));

        // Its file back (a disk mounted): the next read takes it, and the saves write through.
        fs::create_directories(named.parent_path());
        std::ofstream(named) << R"({"CVars": {"gKeep": 7}})";
        config->Reload();
        config->SetInt("CVars.gNew", 3);
        EXPECT_TRUE(config->Save());
        EXPECT_EQ(config->GetSaveError(), "");
        const Json saved = Json::parse(dir.Read(link.to));
        EXPECT_EQ(saved["CVars"]["gKeep"], 7);
        EXPECT_EQ(saved["CVars"]["gNew"], 3);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    }
}

// Whatever else stands at the path is said and kept: a FIFO, a device, a loop of links and a link
// into a missing folder are refused by the save, a folder by its rename; only a regular file (one
// over the bound the reader takes, one the user cannot read) is the settings' own to replace.
TEST(Config, WhatIsNoSettingsFileIsKeptByTheSave) {
    constexpr std::uint64_t kBound = Kit::Config::kMaxFileSize;
    using KorvaneTest::Hostile;
    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        TempDir dir;
        const fs::path path = dir / "korvane.cfg.json";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        LogCapture log;
        auto config = MakeConfig(path);
        EXPECT_EQ(config->GetJson(), Json::object());
        config->SetInt("new", 2);
        const bool replaced = kind == Hostile::OverBound || kind == Hostile::Unreadable;
        EXPECT_EQ(config->Save(), replaced);
        if (replaced) {
            EXPECT_EQ(MakeConfig(path)->GetInt("new", 0), 2);
            continue;
        }
        std::string line;
        switch (kind) {
        case Hostile::Folder:
            line = "cannot rename " + path.string() + ".tmp to " + path.string() + ": " +
                   std::strerror(EISDIR) + "; the previous file was kept";
            break;
        case Hostile::DanglingLink:
            // Said by the read, which keeps the link from every save.
            EXPECT_TRUE(log.HasLine("error", "The settings file " + path.string() + " is a link to " +
                                                 KorvaneTest::DanglingTarget(path).string() +
                                                 ", which does not exist"))
                << log.Text();
            EXPECT_NE(config->GetSaveError(), "");
            EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
            continue;
        case Hostile::LinkToDevice:
            line = "/dev/zero is not a regular file; it was kept as it is";
            break;
        default:
            line = path.string() + " is not a regular file; it was kept as it is";
            break;
        }
        EXPECT_TRUE(log.HasLine("error", "Failed to save config file " + path.string() + ": " + line))
            << log.Text();
        EXPECT_NE(config->GetSaveError(), "");
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp")));
    }
}

// Each failure keeps what was on disk and removes the temporary file.
TEST(Config, FailedSavesKeepThePreviousFile) {
    struct Row {
        const char* name;
        // Prepares the folder; returns the settings path.
        fs::path (*prepare)(const TempDir& dir);
        const char* message; // after "Failed to save config file <path>: "
        int reason;          // the system's, for the user
    };
    const Row rows[] = {
        {"parent is a file",
         [](const TempDir& dir) {
             dir.Write("file", "x");
             return dir / "file" / "korvane.cfg.json";
         },
         "cannot create {path}.tmp: ", ENOTDIR},
        {"disk full",
         [](const TempDir& dir) {
             dir.Write("korvane.cfg.json", R"({"old": 1})");
             fs::create_symlink("/dev/full", dir / "korvane.cfg.json.tmp");
             return dir / "korvane.cfg.json";
         },
         "cannot write {path}.tmp: ", ENOSPC},
        {"target cannot be replaced",
         [](const TempDir& dir) {
             dir.Write("korvane.cfg.json/keep", "x");
             return dir / "korvane.cfg.json";
         },
         "cannot rename {path}.tmp to {path}: ", EISDIR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path path = row.prepare(dir);
        const std::string before = fs::is_regular_file(path) ? dir.Read(path.filename()) : "";
        auto config = MakeConfig(path);
        config->SetInt("new", 2);
        LogCapture log;
        EXPECT_FALSE(config->Save());
        if (!before.empty()) {
            EXPECT_EQ(dir.Read(path.filename()), before);
        }
        // The writer's words: the step, the file and the system's reason.
        std::string message = row.message;
        for (std::size_t at = message.find("{path}"); at != std::string::npos; at = message.find("{path}")) {
            message.replace(at, 6, path.string());
        }
        const std::string expected = "Failed to save config file " + path.string() + ": " + message +
                                     std::strerror(row.reason) + "; the previous file was kept";
        EXPECT_TRUE(log.Contains("error|src/kit/config/Config.cpp:")) << log.Text();
        EXPECT_TRUE(log.Contains("|Save|" + expected + "\n")) << log.Text();
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".tmp")));
        EXPECT_EQ(config->GetInt("new", 0), 2); // memory is untouched
        EXPECT_EQ(config->GetSaveError(), "The settings could not be saved to " + path.string() + ": " +
                                              std::strerror(row.reason) + "; the previous file was kept.");
    }
}

// The user interface shows the last failure until a save writes the file again.
TEST(Config, ASaveThatWritesTheFileClearsTheLastFailure) {
    TempDir dir;
    const fs::path path = dir.Write("korvane.cfg.json", R"({"old": 1})");
    fs::create_symlink("/dev/full", dir / "korvane.cfg.json.tmp");
    auto config = MakeConfig(path);
    EXPECT_EQ(config->GetSaveError(), "");
    {
        LogCapture log;
        EXPECT_FALSE(config->Save());
    }
    EXPECT_NE(config->GetSaveError(), "");
    fs::remove(dir / "korvane.cfg.json.tmp");
    EXPECT_TRUE(config->Save());
    EXPECT_EQ(config->GetSaveError(), "");
}

TEST(Config, TextThatIsNotUtf8FailsTheSaveAndKeepsTheFile) {
    TempDir dir;
    const fs::path path = dir.Write("korvane.cfg.json", R"({"old": 1})");
    auto config = MakeConfig(path);
    config->SetString("bad", "\xff\xfe");
    LogCapture log;
    EXPECT_FALSE(config->Save());
    EXPECT_TRUE(log.Contains("Failed to save config file " + path.string() + ": ")) << log.Text();
    EXPECT_EQ(dir.Read("korvane.cfg.json"), R"({"old": 1})");
}

TEST(Config, EraseAndCopyWorkOnSingleLeaves) {
    TempDir dir;
    dir.Write("korvane.cfg.json",
              R"({"CVars": {"gColor": {"R": 1, "G": 2, "B": 3, "Type": "RGB"}, "gInt": 4}})");
    auto config = MakeConfig(dir / "korvane.cfg.json");
    config->Erase("CVars.gColor"); // a colour is stored as an object: no leaf under that key
    EXPECT_EQ(config->GetUInt("CVars.gColor.R", 0), 1u);
    config->Copy("CVars.gColor", "CVars.gCopy"); // subtrees are not copied
    EXPECT_FALSE(config->GetNestedJson("CVars").contains("gCopy"));
    config->Copy("CVars.gColor.G", "Other.G");
    EXPECT_EQ(config->GetUInt("Other.G", 0), 2u);
    config->Copy("CVars.nothing", "Other.N");
    EXPECT_FALSE(config->GetNestedJson("Other").contains("N"));
    config->Erase("CVars.gInt");
    EXPECT_FALSE(config->GetNestedJson("CVars").contains("gInt"));
}

TEST(Config, BlocksChangeOnlyWhereTheirPathExistsAndSave) {
    TempDir dir;
    const fs::path path =
        dir.Write("korvane.cfg.json", R"({"CVars": {"gControllers": {"Port1": {"A": 1}}, "gKeep": 2}})");
    auto config = MakeConfig(path);
    config->SetBlock("CVars.gNew", Json::parse(R"({"X": {"Y": 3}})"));
    EXPECT_EQ(MakeConfig(path)->GetInt("CVars.gNew.X.Y", 0), 3);
    EXPECT_EQ(config->GetJson()["CVars"]["gNew"]["X"]["Y"], 3);

    config->SetBlock("Missing.Child", 5); // an earlier piece is missing: nothing stored
    config->SetBlock("Top", "t");
    auto reread = MakeConfig(path);
    EXPECT_FALSE(reread->GetJson().contains("Missing"));
    EXPECT_EQ(reread->GetString("Top", ""), "t");

    config->EraseBlock("CVars.gControllers");
    config->EraseBlock("Top");
    config->EraseBlock("Missing.Child");
    reread = MakeConfig(path);
    EXPECT_EQ(reread->GetJson(), Json::parse(R"({"CVars": {"gKeep": 2, "gNew": {"X": {"Y": 3}}}})"));
}

// Reads answer from a nested form kept between changes: every kind of change must show in the next read.
TEST(Config, EveryChangeShowsInTheNextRead) {
    KorvaneTest::TempDir dir;
    const fs::path path = dir / "korvane.cfg.json";
    auto config = MakeConfig(path);
    const auto read = [&] { return config->GetNestedJson("Game"); };
    EXPECT_TRUE(read().is_null());
    config->SetInt("Game.Level", 3);
    EXPECT_EQ(read(), Json({{"Level", 3}}));
    config->SetString("Game.Name", "x");
    EXPECT_EQ(config->GetString("Game.Name"), "x");
    config->Erase("Game.Name");
    EXPECT_EQ(read(), Json({{"Level", 3}}));
    config->Copy("Game.Level", "Game.Copy");
    EXPECT_EQ(config->GetInt("Game.Copy"), 3);
    config->SetInt("Game.Level.Deeper", 4); // replaces the leaf it cannot nest with
    EXPECT_EQ(read(), Json({{"Copy", 3}, {"Level", {{"Deeper", 4}}}}));
    config->SetBlock("Game.Level", Json({{"Other", 5}}));
    EXPECT_EQ(config->GetInt("Game.Level.Other"), 5);
    EXPECT_EQ(config->GetInt("Game.Level.Deeper", -1), -1);
    config->EraseBlock("Game.Level");
    EXPECT_EQ(read(), Json({{"Copy", 3}}));
    config->SetInt("Game.Unsaved", 1);
    EXPECT_EQ(config->GetInt("Game.Unsaved", -1), 1);
    config->Reload();
    EXPECT_EQ(config->GetInt("Game.Unsaved", -1), -1);
    EXPECT_EQ(read(), Json({{"Copy", 3}}));
    EXPECT_EQ(config->GetJson(), Json({{"Game", {{"Copy", 3}}}}));
}

TEST(Config, ANewerLeafReplacesValuesItCannotNestWith) {
    TempDir dir;
    const fs::path path = dir / "korvane.cfg.json";
    auto config = MakeConfig(path);
    config->SetUInt("CVars.gColor.R", 1);
    config->SetUInt("CVars.gColor.G", 2);
    config->SetInt("CVars.gColor", 7); // the colour's parts go
    config->SetInt("CVars.gLeaf", 1);
    config->SetInt("CVars.gLeaf.Child", 2); // the leaf goes
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(MakeConfig(path)->GetJson(), Json::parse(R"({"CVars": {"gColor": 7, "gLeaf": {"Child": 2}}})"));
}

TEST(Config, ArraysAndOddNamesSurviveARoundTrip) {
    TempDir dir;
    const std::string text =
        R"({"List": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], "Odd": {"a/b": 1, "c~d": 2}, "Empty": {}})";
    const fs::path path = dir.Write("korvane.cfg.json", text);
    auto config = MakeConfig(path);
    ASSERT_TRUE(config->Save());
    Json expected = Json::parse(text);
    expected["Empty"] = nullptr; // an empty object is a null leaf once flattened
    EXPECT_EQ(MakeConfig(path)->GetJson(), expected);
}

// The file is written indented, so a setting a thousand levels deep would make megabytes of it:
// settings nest at most kMaxDepth levels, whether set, imported or loaded.
TEST(Config, SettingsNestAtMostTheirDepthBound) {
    TempDir dir;
    const fs::path path = dir / "korvane.cfg.json";
    auto config = MakeConfig(path);
    std::string deepest = "A", tooDeep = "A/B"; // a slash is a level too
    for (std::size_t level = 1; level < Kit::Config::kMaxDepth; ++level) {
        deepest += ".x";
        tooDeep += ".x";
    }
    LogCapture log;
    config->SetInt(deepest, 1);
    config->SetInt(tooDeep, 2);
    EXPECT_EQ(config->GetInt(deepest, 0), 1);
    EXPECT_EQ(config->GetInt(tooDeep, 0), 0);
    EXPECT_TRUE(log.Contains("settings nest at most 32 levels")) << log.Text();
    ASSERT_TRUE(config->Save());
}

// A file nested deeper than the bound is refused whole before anything recursive runs on it: 100,000
// levels would otherwise overflow the stack and end every start.
TEST(Config, AFileNestedDeeperThanTheBoundIsRefusedWhole) {
    TempDir dir;
    const auto nested = [](std::size_t depth, bool arrays) {
        std::string text = "{\"Kept\": 1, \"CVars\": ";
        for (std::size_t level = 1; level < depth; ++level) {
            text += arrays ? "[" : "{\"x\": ";
        }
        text += "1";
        text += arrays ? std::string(depth - 1, ']') : std::string(depth - 1, '}');
        return text + "}";
    };
    const std::size_t bound = Kit::Config::kMaxDepth;
    for (const bool arrays : {false, true}) {
        for (const std::size_t depth : {bound + 1, std::size_t{10000}, std::size_t{100000}}) {
            SCOPED_TRACE(std::to_string(depth) + (arrays ? " arrays" : " objects"));
            const fs::path path = dir.Write("deep.cfg.json", nested(depth, arrays));
            EXPECT_EQ(Kit::Config::JsonNestingDepth(nested(depth, arrays)), depth);
            LogCapture log;
            auto loaded = MakeConfig(path);
            EXPECT_EQ(loaded->GetJson(), Json::object());
            EXPECT_EQ(loaded->GetInt("Kept", 0), 0);
            EXPECT_TRUE(log.HasLine("error", "it nests deeper than 32 levels")) << log.Text();
        }
        // At the bound it loads.
        auto atBound = MakeConfig(dir.Write("bound.cfg.json", nested(bound, arrays)));
        EXPECT_EQ(atBound->GetInt("Kept", 0), 1);
    }
    // Brackets inside strings are text, not levels.
    EXPECT_EQ(Kit::Config::JsonNestingDepth(R"({"a": "[[[{{{\"[[", "b": [1]})"), 2u);
}

// The parser stops at a zero byte: the depth counted is that of what it reads, and the settings
// component refuses such a file whole, as damaged, rather than load the part before the byte.
TEST(Config, AZeroByteEndsTheCountAndRefusesTheFile) {
    const std::string two = R"({"Window": {"Width": 801}})";
    const std::string damaged = two + std::string(1, '\0') + std::string(33, '[');
    EXPECT_EQ(Kit::Config::JsonNestingDepth(damaged), 2u);
    EXPECT_EQ(Kit::Config::ZeroByteAt(damaged), two.size());
    EXPECT_EQ(Kit::Config::ZeroByteAt(two), std::string::npos);
    TempDir dir;
    LogCapture log;
    auto loaded = MakeConfig(dir.Write("zero.cfg.json", damaged));
    EXPECT_EQ(loaded->GetInt("Window.Width", 0), 0);
    EXPECT_TRUE(log.HasLine("error", "it holds a zero byte at byte 26 of 60")) << log.Text();
}

TEST(Config, VersionUpdatersRunInOrderFromTheStoredVersion) {
    TempDir dir;
    const fs::path path = dir.Write("korvane.cfg.json", R"({"ConfigVersion": 2})");
    auto config = MakeConfig(path);
    std::vector<std::uint32_t> ran;
    EXPECT_TRUE(config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(3, ran)));
    EXPECT_TRUE(config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(1, ran)));
    EXPECT_TRUE(config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(2, ran)));
    std::vector<std::uint32_t> second;
    EXPECT_FALSE(config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(2, second)));
    config->RunVersionUpdates();
    EXPECT_EQ(ran, std::vector<std::uint32_t>{3});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(MakeConfig(path)->GetUInt("ConfigVersion", 0), 3u);
}

TEST(Config, AnUpdaterThatJumpsAheadSkipsTheOnesItCovers) {
    TempDir dir;
    const fs::path path = dir / "korvane.cfg.json";
    auto config = MakeConfig(path);
    std::vector<std::uint32_t> ran;
    config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(1, ran, 5));
    config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(4, ran));
    config->RegisterVersionUpdater(std::make_shared<RecordingUpdater>(6, ran));
    config->RunVersionUpdates();
    EXPECT_EQ(ran, (std::vector<std::uint32_t>{1, 6}));
    EXPECT_EQ(MakeConfig(path)->GetUInt("ConfigVersion", 0), 6u);
    // With nothing to run, the file is saved all the same.
    fs::remove(path);
    config->RunVersionUpdates();
    EXPECT_TRUE(fs::exists(path));
}

TEST(Config, ConcurrentReadersWritersAndSavesStayConsistent) {
    TempDir dir;
    const fs::path path = dir / "korvane.cfg.json";
    auto config = MakeConfig(path);
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string key = "Thread" + std::to_string(t) + ".Value";
            for (int i = 0; i < kRounds; ++i) {
                config->SetInt(key, i);
                EXPECT_EQ(config->GetInt(key, -1), i);
                config->SetString("Shared.Text", std::to_string(i));
                (void)config->GetString("Shared.Text", "");
                (void)config->Contains("Thread0");
                if (i % 50 == 0) {
                    config->Save();
                    config->SetBlock("Block" + std::to_string(t), i);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(config->Save());
    auto reread = MakeConfig(path);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(reread->GetInt("Thread" + std::to_string(t) + ".Value", -1), kRounds - 1);
    }
    EXPECT_FALSE(fs::exists(dir / "korvane.cfg.json.tmp"));
}
