/*
 * Tests how a context works out its folders from the environment, initialises the components it is
 * given and tears them down again. The recording component, bridge and window append to one list
 * of events that the test owns, so a single comparison checks the order across different kinds of
 * object. They hold that list by reference and some write to it from their destructors, so it must
 * be declared before the context and outlive it. The folder tests pin the environment variables
 * first, which keeps the results independent of the machine.
 */
#include "kit/core/Context.h"
#include "kit/config/Config.h"
#include "kit/core/AppDirectory.h"
#include "kit/core/Bridge.h"
#include "kit/log/Logger.h"

#include "support/FakeWindow.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

using Events = std::vector<std::string>;

// Records its initialisation and its end in a shared list of events.
class Recorder : public Kit::Component {
  public:
    Recorder(const std::string& name, Events& events, std::function<void()> onDestroy = {})
        : Component(name), mEvents(events), mOnDestroy(std::move(onDestroy)) {}
    ~Recorder() override {
        // The callback runs ahead of this component's own entry, so whatever it records comes
        // before "destroyed Service" in the teardown test.
        if (mOnDestroy) {
            mOnDestroy();
        }
        mEvents.push_back("destroyed " + GetName());
    }

    // Set after construction, so that a test can look at the context from inside initialisation or
    // throw out of it. "init <name>" is already recorded by then.
    std::function<void(Recorder&, const Json&)> mOnInit;

  protected:
    void OnInit(const Json& initJson) override {
        mEvents.push_back("init " + GetName());
        if (mOnInit) {
            mOnInit(*this, initJson);
        }
    }

  private:
    Events& mEvents;
    std::function<void()> mOnDestroy;
};

class RecordingBridge : public Kit::Bridge {
  public:
    RecordingBridge(const std::string& name, Events& events) : Bridge(name), mEvents(events) {}
    void OnContextCreated(const std::shared_ptr<Kit::Context>& context) override {
        mEvents.push_back("created " + GetName() + " " + context->GetName());
    }
    void OnContextDestroying() override { mEvents.push_back("destroying " + GetName()); }

  private:
    Events& mEvents;
};

class RecordingWindow : public KorvaneTest::FakeWindow {
  public:
    RecordingWindow(std::shared_ptr<Kit::Config> config, Events& events)
        : FakeWindow(std::move(config)), mEvents(events) {}
    // Stands as the mark that the window's state is being read. The teardown test expects this
    // entry exactly once, so one more call during teardown would break its list.
    bool IsFullscreen() override {
        mEvents.push_back("window state read");
        return FakeWindow::IsFullscreen();
    }

  private:
    Events& mEvents;
};

// Clears the four variables the application folder is taken from, then sets those given.
struct FolderEnvironment {
    // An argument left out keeps its variable unset, while "" sets it to an empty value. The rows
    // below rely on the difference.
    explicit FolderEnvironment(std::optional<std::string> kitHome, std::optional<std::string> appImage = {},
                               std::optional<std::string> home = {}, std::optional<std::string> profile = {})
        : mKitHome("KIT_HOME", std::move(kitHome)), mAppImage("APPIMAGE", std::move(appImage)),
          mHome("HOME", std::move(home)), mProfile("USERPROFILE", std::move(profile)) {}
    ScopedEnv mKitHome;
    ScopedEnv mAppImage;
    ScopedEnv mHome;
    ScopedEnv mProfile;
};

// Relative folders are expected to come back absolute, based on the working folder of the test
// run, which is known only at run time.
std::string InCurrentFolder(const std::string& name) {
    return (fs::current_path() / name).string();
}

} // namespace

TEST(Context, AppFolderFollowsTheEnvironment) {
    struct Row {
        std::optional<std::string> kitHome;
        std::optional<std::string> appImage;
        std::optional<std::string> home;
        std::optional<std::string> profile;
        std::string expected;
    };
    // An empty pair of braces means unset. Expected paths are normalised: in /data/./k/../k2 the
    // dot goes and k/.. cancels out, leaving /data/k2. For an APPIMAGE value the file name is
    // dropped first, so a bare k.AppImage leaves the working folder.
    const Row rows[] = {
        {"~", {}, "/home/u", {}, "/home/u"},
        {"~/games/k", {}, "/home/u", {}, "/home/u/games/k"},
        {"~", {}, "", "", InCurrentFolder("~")},     // no home folder: a folder named ~
        {"~", {}, "", "/profiles/u", "/profiles/u"}, // HOME empty: USERPROFILE
        {"~", {}, {}, "/profiles/u", "/profiles/u"},
        {"~x/y", {}, "/home/u", {}, InCurrentFolder("~x/y")}, // any other ~ is literal
        {"/data/./k/../k2", {}, {}, {}, "/data/k2"},
        {"data", {}, {}, {}, InCurrentFolder("data")},
        {"/a", "/opt/apps/k.AppImage", {}, {}, "/a"}, // KIT_HOME wins
        {"", "/opt/apps/k.AppImage", {}, {}, "/opt/apps"},
        {{}, "/opt/./apps/../other/k.AppImage", {}, {}, "/opt/other"},
        {{}, "k.AppImage", {}, {}, fs::current_path().string()},
    };
    for (const Row& row : rows) {
        // Names just two of the four variables, so the rows with KIT_HOME "~" print the same trace
        // and have to be told apart by their expected path.
        SCOPED_TRACE(row.kitHome.value_or("<unset>") + " | " + row.appImage.value_or("<unset>"));
        FolderEnvironment env(row.kitHome, row.appImage, row.home, row.profile);
        EXPECT_EQ(Kit::Context::GetAppDirectoryPath(), row.expected);
    }
    FolderEnvironment env("/data/k");
    EXPECT_EQ(Kit::Context::GetPathRelativeToAppDirectory("logs/korvane.log"), "/data/k/logs/korvane.log");
}

TEST(Context, AppFolderFallsBackToTheExecutablesBaseFolder) {
    FolderEnvironment env({});
    // The fallback folder ends in a slash and the join adds another, so the last expectation holds
    // a doubled slash. The strings are compared as they are, without normalising.
    const std::string base = Kit::Context::GetExecutableDirectoryPath() + "/";
    EXPECT_EQ(Kit::Context::GetAppDirectoryPath(), base);
    EXPECT_EQ(Kit::Context::GetPathRelativeToAppDirectory("logs/korvane.log"), base + "/logs/korvane.log");

    // With the four variables unset the argument decides. It is normalised but keeps its trailing
    // slash, and null leaves no folder to fall back to, which has to throw.
    EXPECT_EQ(Kit::Detail::ResolveAppDirectory("/usr/games/./x/../k/"), "/usr/games/k/");
    try {
        Kit::Detail::ResolveAppDirectory(nullptr);
        FAIL() << "no folder, no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot locate the launcher folder; set KIT_HOME.");
    }
}

TEST(Context, ExecutableFolderIsTheFolderOfTheRunningProgram) {
    const std::string folder = Kit::Context::GetExecutableDirectoryPath();
    // The expected value comes from the link Linux keeps to the running program, so this test
    // needs a mounted /proc.
    EXPECT_EQ(folder, fs::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(Kit::Context::GetPathRelativeToExecutableDirectory("x.txt"), folder + "/x.txt");
}

TEST(Context, LocatesFilesInTheAppFolderFirstThenBesideTheExecutable) {
    TempDir dir;
    FolderEnvironment env(dir.Path().string());
    // The executable's folder is shared by test processes that run at the same time; the process
    // id keeps their file names apart.
    const std::string suffix = std::to_string(::getpid());
    const std::string both = "korvane-both-" + suffix;
    const std::string besideOnly = "korvane-beside-" + suffix;
    const fs::path beside = Kit::Context::GetExecutableDirectoryPath();
    std::ofstream(beside / both).put('x');
    // A folder rather than a file: the lookup goes by existence, whatever kind of entry it finds.
    fs::create_directory(beside / besideOnly);
    dir.Write(both, "x");

    EXPECT_EQ(Kit::Context::LocateFileAcrossAppDirectories(both), dir.Path().string() + "/" + both);
    EXPECT_EQ(Kit::Context::LocateFileAcrossAppDirectories(besideOnly), (beside / besideOnly).string());
    // A name found in neither place comes back with "./" in front, not as an empty string or an
    // exception.
    EXPECT_EQ(Kit::Context::LocateFileAcrossAppDirectories("gamecontrollerdb-" + suffix + ".txt"),
              "./gamecontrollerdb-" + suffix + ".txt");
    // These two lie outside the temporary folder, so they are removed by hand. The checks above
    // are EXPECT, not ASSERT, so that a failed one still gets here.
    fs::remove(beside / both);
    fs::remove(beside / besideOnly);
}

TEST(Context, CreateInstanceAddsAndInitialisesEachComponentInTurn) {
    Events events;
    auto first = std::make_shared<Recorder>("A", events);
    auto second = std::make_shared<Recorder>("B", events);
    // Runs inside CreateInstance. B must not be among the children yet, which shows that A is
    // initialised before the next component is even added.
    first->mOnInit = [&](Recorder& self, const Json& initJson) {
        EXPECT_EQ(initJson, Json::object());
        EXPECT_NE(self.GetContext(), nullptr);
        EXPECT_FALSE(self.GetContext()->GetChildren().Has("B"));
    };
    auto context =
        Kit::Context::CreateInstance("Korvane", "korvane",
                                     {first, std::make_shared<RecordingBridge>("Bridge1", events), second,
                                      std::make_shared<RecordingBridge>("Bridge2", events)});
    EXPECT_EQ(context->GetName(), "Korvane");
    EXPECT_EQ(context->GetShortName(), "korvane");
    EXPECT_EQ(context->GetContext(), context);
    EXPECT_EQ(second->GetContext(), context);
    // Bridge1 stands between A and B in the list, yet hears of the context after both are
    // initialised. Bridge2 gets no entry: the first bridge alone is told.
    EXPECT_EQ(events, (Events{"init A", "init B", "created Bridge1 Korvane"}));

    // The getter returns a stored value, which stays at zero until the first update.
    EXPECT_EQ(context->GetElapsedSeconds(), 0.0);
    const double elapsed = context->UpdateElapsedSeconds();
    EXPECT_GE(elapsed, 0.0);
    EXPECT_EQ(context->GetElapsedSeconds(), elapsed);

    // Drops the entries from creation, so that front() is the first event of the teardown.
    events.clear();
    first.reset();
    second.reset();
    context.reset();
    EXPECT_EQ(events.front(), "destroying Bridge1");
}

TEST(Context, AnInitThatThrowsReleasesTheNewContext) {
    Events events;
    // A weak pointer watches A without keeping it alive.
    std::weak_ptr<Recorder> first;
    {
        auto a = std::make_shared<Recorder>("A", events);
        auto b = std::make_shared<Recorder>("B", events);
        b->mOnInit = [](Recorder&, const Json&) { throw std::runtime_error("no"); };
        first = a;
        EXPECT_THROW(Kit::Context::CreateInstance("Korvane", "korvane", {a, b}), std::runtime_error);
        // A is still held here, so its empty context shows that the context itself was released
        // and that a component does not keep it alive.
        EXPECT_EQ(a->GetContext(), nullptr);
    }
    EXPECT_TRUE(first.expired());
}

// The window writes its state, every child but the logger goes, the settings are saved, and the
// logger ends last.
TEST(Context, TeardownSavesWindowAndSettingsAndReleasesTheLoggerLast) {
    TempDir dir;
    const fs::path settings = dir / "korvane.cfg.json";
    Events events;
    {
        // Locals go in reverse order: the pointers to window, config and logger are dropped before
        // the context, whose end then starts the teardown at the closing brace.
        auto context = Kit::Context::CreateInstance("Korvane", "korvane");
        auto logger = std::make_shared<Kit::Logger>("Korvane", (dir / "logs/korvane.log").string());
        context->GetChildren().Add(logger);
        logger->Init(Json::object());
        auto config = std::make_shared<Kit::Config>(settings.string(), nullptr);
        context->GetChildren().Add(config);
        auto window = std::make_shared<RecordingWindow>(config, events);
        window->mWidth = 1024;
        window->mPosX = 7;
        context->GetChildren().Add(window);
        context->GetChildren().Add(std::make_shared<RecordingBridge>("Bridge", events));
        // Called from the recorder's destructor in the middle of the teardown. It takes a snapshot
        // of that moment, and what it captures is declared outside the block so that it still
        // exists then.
        context->GetChildren().Add(std::make_shared<Recorder>("Service", events, [&] {
            events.push_back(std::string("logger ") + (spdlog::default_logger_raw() ? "alive" : "gone") +
                             ", settings " + (fs::exists(settings) ? "saved" : "not saved"));
        }));
    }
    EXPECT_EQ(events, (Events{"destroying Bridge", "window state read", "logger alive, settings not saved",
                              "destroyed Service"}));
    EXPECT_EQ(spdlog::default_logger_raw(), nullptr);
    // A second config on the same file reads back what was saved. The defaults passed below (0, 0
    // and true) differ from the expected values, so a missing key fails the test.
    auto saved = std::make_shared<Kit::Config>(settings.string(), nullptr);
    EXPECT_EQ(saved->GetInt("Window.Width", 0), 1024);
    EXPECT_EQ(saved->GetInt("Window.PositionX", 0), 7);
    EXPECT_FALSE(saved->GetBool("Window.Fullscreen.Enabled", true));
}

TEST(Context, TeardownLogsAndCopesWithoutAnyService) {
    KorvaneTest::LogCapture log;
    // Created and released in one statement without children, so the teardown finds no window,
    // settings or logger of its own.
    Kit::Context::CreateInstance("Korvane", "korvane").reset();
    // The text stops at the colon before the source line number, so edits to Context.cpp do not
    // break the check.
    EXPECT_TRUE(log.Contains("trace|src/kit/core/Context.cpp:")) << log.Text();
    EXPECT_TRUE(log.Contains("|~Context|destruct context\n")) << log.Text();
}
