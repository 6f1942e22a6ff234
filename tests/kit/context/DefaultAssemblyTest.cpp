/*
 * Tests the ready-made assembly of a context: which components it holds and in what order, where
 * its archives come from, how a failed start ends and how many workers it gets. AppFolder gives
 * each start a temporary KIT_HOME and diverts message boxes into a list, and its Create method
 * passes no archives, so that the settings file or the defaults decide. The tests then look at the
 * returned context, the recorded boxes and the log file in that folder.
 */
#include "kit/audio/Audio.h"
#include "kit/core/AppDirectory.h"
#include "kit/core/Context.h"
#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/MessageBox.h"
#include "kit/utils/ThreadPool.h"

#include "support/FakeControlDeck.h"
#include "support/FakeWindow.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KorvaneTest::FakeControlDeck;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Kept at file level because RecordBox is a plain function with no object to hold its entries.
// Create empties it, so it shows the boxes of the latest start.
std::vector<std::string> sBoxes;

void RecordBox(const char* title, const char* text) {
    sBoxes.push_back(std::string(title) + "|" + text);
}

// Notes, when it is initialised, which of the components initialised around it already are.
class InitOrderWindow : public KorvaneTest::FakeWindow {
  public:
    InitOrderWindow() : FakeWindow(nullptr) {}

    std::vector<std::string> mInitialisedBefore;

  protected:
    // The assembly calls this partway through, so the flags of the other children show how far it
    // has got. The window leaves itself out and then lets the fake finish its own initialisation.
    void OnInit(const nlohmann::json& initJson) override {
        const auto children = GetContext()->GetChildren().Get();
        for (const auto& child : *children) {
            if (child.get() != this && child->IsInitialized()) {
                mInitialisedBefore.push_back(child->GetName());
            }
        }
        FakeWindow::OnInit(initJson);
    }
};

// One application folder with its own KIT_HOME and a recording message box.
class AppFolder {
  public:
    AppFolder() { Kit::SetMessageBoxFunction(RecordBox); }
    // Sets the function to null instead of the one found at construction, so two of these objects
    // must not overlap: the end of one would stop the recording for the other.
    ~AppFolder() { Kit::SetMessageBoxFunction(nullptr); }

    std::shared_ptr<Kit::Context> Create(std::shared_ptr<Kit::Window> window,
                                         std::shared_ptr<Kit::ControlDeck> deck) const {
        sBoxes.clear();
        // Returns null when the start fails, so callers check the result before using it.
        return Kit::Context::CreateDefaultInstance("Korvane", "korvane", "korvane.cfg.json", {}, {}, 0,
                                                   Kit::AudioSettings{}, std::move(window), std::move(deck));
    }

    void AddArchive(const fs::path& rel) const {
        // The parent folder is made first, so that a path such as mods/patch.zip works in a fresh
        // folder.
        fs::create_directories((mDir / rel).parent_path());
        KorvaneTest::WriteZip(mDir / rel, {{"file.txt", "bytes"}});
    }

    // A missing file reads as empty text, so looking for a message in a log that was never written
    // fails as an ordinary expectation.
    std::string Read(const fs::path& rel) const { return fs::exists(mDir / rel) ? mDir.Read(rel) : ""; }

    // Must stay above mHome, whose initialiser asks it for the path. Members are destroyed in
    // reverse, so the variable is dealt with before the folder.
    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
};

// Keeps the manager's order, which the tests compare, and normalises each path so that a leftover
// "./" makes no difference.
std::vector<std::string> ArchivePaths(const Kit::Context& context) {
    std::vector<std::string> paths;
    const auto archives =
        context.GetChildren().Get<Kit::ResourceManager>()->GetArchiveManager()->GetArchives();
    for (const auto& archive : *archives) {
        paths.push_back(fs::path(archive->GetPath()).lexically_normal().string());
    }
    return paths;
}

} // namespace

TEST(DefaultAssembly, AddsTheStandardComponentsInOrderAndInitialisesThoseItMust) {
    AppFolder app;
    app.AddArchive("base.zip");
    auto window = std::make_shared<InitOrderWindow>();
    auto deck = std::make_shared<FakeControlDeck>();
    auto context = app.Create(window, deck);
    ASSERT_NE(context, nullptr);

    const auto children = context->GetChildren().Get();
    std::vector<std::string> names;
    for (const auto& child : *children) {
        names.push_back(child->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Logger", "Config", "ConsoleVariables", "ThreadPool",
                                               "ResourceManager", "ControlDeck", "CrashHandler", "Console",
                                               "Window", "Audio", "Events", "FileDrop"}));
    for (const auto& child : *children) {
        // For the control deck the right-hand side is false, so the deck must still be
        // uninitialised, while each other child must be initialised.
        EXPECT_EQ(child->IsInitialized(), child != deck) << child->GetName();
    }
    // The console comes before the window; the file drop and the audio after it.
    const auto& before = window->mInitialisedBefore;
    EXPECT_NE(std::find(before.begin(), before.end(), "Console"), before.end());
    EXPECT_EQ(std::find(before.begin(), before.end(), "FileDrop"), before.end());
    EXPECT_EQ(std::find(before.begin(), before.end(), "Audio"), before.end());

    auto pool = context->GetChildren().Get<Kit::ThreadPool>();
    // The expected count goes through the same function with this machine's processor count, so
    // the test holds on any machine. Fixed numbers are checked in the last test.
    EXPECT_EQ(pool->GetThreadPool()->GetThreadCount(),
              Kit::Detail::DefaultWorkerCount(sysconf(_SC_NPROCESSORS_ONLN), 0));
    EXPECT_TRUE(sBoxes.empty());
    context.reset();
    EXPECT_TRUE(fs::exists(app.mDir / "logs" / "Korvane.log"));
}

TEST(DefaultAssembly, ArchivesComeFromTheSettingsWhenNoneAreGivenAndOnlyTextSettingsCount) {
    {
        // The defaults: the application folder, then its "mods" folder.
        AppFolder app;
        app.AddArchive("base.zip");
        auto context = app.Create(std::make_shared<KorvaneTest::FakeWindow>(nullptr),
                                  std::make_shared<FakeControlDeck>());
        ASSERT_NE(context, nullptr);
        // With no "mods" folder there is just the one archive; the missing folder costs a log line
        // and not the start.
        EXPECT_EQ(ArchivePaths(*context), std::vector<std::string>{(app.mDir / "base.zip").string()});
        // Ends the logger before its file is read.
        context.reset();
        EXPECT_NE(app.Read("logs/Korvane.log")
                      .find("The archive at path " + (app.mDir / "mods").string() + " does not exist"),
                  std::string::npos);
    }
    AppFolder app;
    TempDir elsewhere;
    KorvaneTest::WriteZip(elsewhere / "other.zip", {{"file.txt", "bytes"}});
    app.AddArchive("base.zip");
    app.AddArchive("mods/patch.zip");
    // The first entry is text and replaces the application folder, so base.zip is not loaded. The
    // second is a number and is ignored, which leaves the default "mods" folder. The path goes
    // into the JSON unescaped, so it must hold no quotes or backslashes.
    app.mDir.Write("korvane.cfg.json", R"({"Game": {"Main Archive": ")" + (elsewhere / "other.zip").string() +
                                           R"(", "Patches Archive": 5}})");
    auto context =
        app.Create(std::make_shared<KorvaneTest::FakeWindow>(nullptr), std::make_shared<FakeControlDeck>());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ArchivePaths(*context), (std::vector<std::string>{(elsewhere / "other.zip").string(),
                                                                (app.mDir / "mods/patch.zip").string()}));
}

TEST(DefaultAssembly, EachFailedStartReturnsNothingAfterItsOwnMessage) {
    struct Case {
        const char* what;
        bool logsFolderIsAFile;
        bool window;
        bool deck;
        bool archive;        // false: the settings name a main archive that does not exist
        std::string logLine; // in the log file, or on standard output for the logger
        std::vector<std::string> boxes;
    };
    // Each case spoils one thing and keeps the rest in order, so the message can come from that
    // step alone. Only the missing archive raises a box.
    const Case cases[] = {
        {"logger", true, true, true, true, "Log initialization failed: ", {}},
        {"control deck", false, true, false, true, "[error] Failed to initialize control deck", {}},
        {"window", false, false, true, true, "[error] Failed to initialize window", {}},
        {"resource manager",
         false,
         true,
         true,
         false,
         "[error] Failed to initialize ResourceManager: Failed to initialize ArchiveManager",
         {"TESH file not found|Main TESH file not found. Please generate one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder app;
        if (c.logsFolderIsAFile) {
            // A plain file takes the name the log folder needs, so the log file cannot be created.
            app.mDir.Write("logs", "not a folder");
        }
        if (c.archive) {
            app.AddArchive("base.zip");
        } else {
            app.mDir.Write("korvane.cfg.json",
                           R"({"Game": {"Main Archive": ")" + (app.mDir / "missing.zip").string() + "\"}}");
        }
        // With a failed logger there is no log file to search, so standard output is captured.
        // Nothing may leave the loop body before the capture is fetched again.
        testing::internal::CaptureStdout();
        auto context = app.Create(c.window ? std::make_shared<KorvaneTest::FakeWindow>(nullptr) : nullptr,
                                  c.deck ? std::make_shared<FakeControlDeck>() : nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(context, nullptr);
        EXPECT_EQ(sBoxes, c.boxes);
        if (c.logsFolderIsAFile) {
            const std::size_t at = out.find(c.logLine);
            EXPECT_NE(at, std::string::npos) << out;
            // Looks for a second copy. If the first search found nothing, at + 1 wraps round to 0
            // and this search finds nothing either, so just the first expectation fails.
            EXPECT_EQ(out.find(c.logLine, at + 1), std::string::npos) << "said once: " << out;
            continue;
        }
        EXPECT_NE(app.Read("logs/Korvane.log").find(c.logLine), std::string::npos)
            << app.Read("logs/Korvane.log");
        // Released on return, which saves the settings file.
        EXPECT_TRUE(fs::exists(app.mDir / "korvane.cfg.json"));
    }
}

TEST(DefaultAssembly, WorkersAreTheProcessorsLessOneAndTheReservedAtLeastOne) {
    struct Case {
        long processors;
        std::int32_t reserved;
        std::size_t workers;
    };
    // 16 processors with 3 reserved give 16 - 1 - 3 = 12 workers. 4 with 8 reserved would give -5
    // and is raised to 1. The -1 is what sysconf returns when it cannot tell, and it also ends at
    // 1.
    const Case cases[] = {{2, 0, 1}, {16, 3, 12}, {1, 0, 1}, {4, 8, 1}, {0, 0, 1}, {-1, 0, 1}, {8, 0, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Kit::Detail::DefaultWorkerCount(c.processors, c.reserved), c.workers)
            << c.processors << " processors, " << c.reserved << " reserved";
    }
}
