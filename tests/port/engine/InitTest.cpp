// The start-up and the program around it with a render window that opens nothing.

#include "port/engine/EngineStartup.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/core/Events.h"
#include "kit/debug/Console.h"
#include "kit/debug/CrashHandler.h"
#include "kit/log/Log.h"
#include "kit/log/Logger.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/MessageBox.h"
#include "kit/utils/ThreadPool.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/bridge/resourcebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "libtessaro/controller/ControlDeck.h"
#include "orro/backends/VulkanErrors.h"
#include "orro/interpreter/RunLoop.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/ProgramEntry.h"
#include "port/engine/SignalHandlers.h"
#include "port/RomCheck.h"
#include "port/runtime/TaskRunner.h"
#include "support/NullRenderingAPI.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;
using nlohmann::json;

void BoxToStderr(const char* title, const char* text) {
    std::fprintf(stderr, "[box] %s: %s\n", title, text);
}

// A rendering backend that says when it is shut down, as the Vulkan one then saves its cache.
class SayingRenderingApi : public KorvaneTest::NullRenderingAPI {
  public:
    ~SayingRenderingApi() override { std::fprintf(stderr, "the renderer shut down\n"); }
};

// A render window whose OnInit opens nothing but makes its rendering backend; a test may make it
// fail there.
class QuietRenderWindow : public Orro::Orro3dWindow {
  public:
    QuietRenderWindow(std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::ConsoleVariable> cvars,
                      std::function<void()> onInit)
        : Orro::Orro3dWindow(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, std::move(config),
                             std::move(cvars)),
          mOnInit(std::move(onInit)) {}

    std::uint32_t GetWidth() override { return 800; }
    std::uint32_t GetHeight() override { return 600; }
    std::int32_t GetPosX() override { return 40; }
    std::int32_t GetPosY() override { return 30; }
    bool IsFullscreen() override { return false; }
    bool IsRunning() override { return mRunning; }
    void HandleEvents() override {}

    bool mInitRan = false;
    bool mRunning = true;

  protected:
    void OnInit(const json& initJson) override {
        Kit::Window::OnInit(initJson);
        mRenderingApi = new SayingRenderingApi;
        mInitRan = true;
        if (mOnInit) {
            mOnInit();
        }
    }

  private:
    std::function<void()> mOnInit;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Startup : public ::testing::Test {
  protected:
    Startup() { GTEST_FLAG_SET(death_test_style, "fast"); }
    void SetUp() override {
        Kit::SetMessageBoxFunction(BoxToStderr);
        Port::ResetQuitSignalForTests();
        UseWindow({});
    }
    void TearDown() override {
        Port::ResetStartupForTests();
        Port::SetWindowFactoryForTests(nullptr);
        Port::SetBuiltInArchiveForTests(nullptr, 0);
        Kit::SetMessageBoxFunction(nullptr);
        Port::SetAcceptedRomDigestsForTests({});
    }

    void UseWindow(std::function<void()> onInit) {
        Port::SetWindowFactoryForTests(
            [this, onInit](std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::ConsoleVariable> cvars) {
                mWindow = std::make_shared<QuietRenderWindow>(std::move(config), std::move(cvars), onInit);
                return mWindow;
            });
    }

    // Runs the whole program on a small image accepted through PORT_ANY_ROM.
    static int RunWithRom(const std::string& rom) {
        Port::SetAcceptedRomDigestsForTests({});
        std::string path = rom;
        char name[] = "korvane";
        char* argv[] = {name, path.data(), nullptr};
        return Port_Main(2, argv);
    }

    json Settings() const { return json::parse(ReadFile(mHome / "korvane.cfg.json")); }

    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    ScopedEnv mAnyRom{"PORT_ANY_ROM", "1"};
    ScopedEnv mSafeMode{"PORT_SAFE_MODE", std::nullopt};
    std::shared_ptr<QuietRenderWindow> mWindow;
};

TEST_F(Startup, TenComponentsInOrderWithTheBridgesAndTheResolver) {
    ASSERT_TRUE(Init());
    const auto children = Port::GetContext()->GetChildren().Get();
    ASSERT_EQ(children->size(), 10u);
    const std::vector<std::function<bool(const std::shared_ptr<Kit::Component>&)>> kinds = {
        [](auto& c) { return std::dynamic_pointer_cast<Kit::Logger>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::Config>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::ConsoleVariable>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::ThreadPool>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::ResourceManager>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<KVT::ControlDeck>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::Console>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::CrashHandler>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Orro::Orro3dWindow>(c) != nullptr; },
        [](auto& c) { return std::dynamic_pointer_cast<Kit::Events>(c) != nullptr; },
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_TRUE(kinds[i]((*children)[i])) << "component " << i << " is " << (*children)[i]->GetName();
    }
    EXPECT_EQ(Port_GetWindow(), mWindow);
    EXPECT_TRUE(mWindow->mInitRan);
    EXPECT_TRUE(mWindow->IsCursorAutoHideSuppressed());
    EXPECT_EQ(WindowBridgeGetWindow(), mWindow);
    EXPECT_EQ(ControllerBridgeGetControlDeck(), (*children)[5]);
    EXPECT_EQ(ResourceBridgeGetResourceManager(), (*children)[4]);
    EXPECT_EQ(Orro::GetAddressResolver(), &Port_ResolveForInterpreter);
    EXPECT_EQ(ReadFile(mHome / "gamecontrollerdb.txt"), Port::kMappingDatabaseHeader);
    // A first start stores the migrations' results.
    const json cvars = Settings()["CVars"];
    EXPECT_EQ(cvars["gPort"]["ControlsVersion"], 2);
    EXPECT_EQ(cvars["gPort"]["Resolution"]["Height"], 1080);
}

TEST_F(Startup, ArchiveWithoutTheShaderListStopsBeforeTheWindowOpens) {
    const std::filesystem::path zip = mHome / "built-in.zip";
    KorvaneTest::WriteZip(zip, {{"portVersion", "1"}, {"port/other.txt", "x"}});
    const std::string bytes = ReadFile(zip);
    Port::SetBuiltInArchiveForTests(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Init());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string text =
        "The game's resources could not be loaded (the resource archive has no shader list).";
    EXPECT_NE(err.find(text + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[box] Korvane: " + text), std::string::npos) << err;
    EXPECT_FALSE(mWindow->mInitRan);
    EXPECT_EQ(Port::GetContext()->GetChildren().Get()->size(), 6u) << "nothing after the control deck";
}

// The fallback ends as every orderly end does: the renderer shuts down and the log keeps its line.
TEST_F(Startup, VulkanFailureWhileTheWindowOpensChoosesOpenGlForTheNextLaunch) {
    const std::string rom = mHome.Write("rom.z64", "not a real image").string();
    UseWindow([] { throw Orro::VulkanFatalError("vkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED"); });
    EXPECT_EXIT(
        RunWithRom(rom), testing::ExitedWithCode(1),
        "The Vulkan renderer stopped working.\n\nvkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED\n\n"
        "OpenGL has been selected for the next launch. Please restart the game.\n"
        "(.|\n)*\\[box\\] Korvane: Vulkan error: The Vulkan renderer(.|\n)*the renderer shut down\n$");
    const json settings = Settings();
    EXPECT_EQ(settings["Window"]["Backend"]["Id"], 2);
    EXPECT_EQ(settings["Window"]["Backend"]["Name"], "OpenGL");
    EXPECT_EQ(settings["CVars"]["gLauncher"]["Renderer"], 2);
    EXPECT_NE(ReadFile(mHome / "logs/korvane.log").find("[error] The Vulkan renderer stopped working."),
              std::string::npos);
}

// The process ends without destructors: the end's steps keep the window's place, shut the
// renderer down and write the log's last lines. The log file gets the informational lines, with
// readable names; the terminal only what the user must see.
TEST_F(Startup, TheEndKeepsTheWindowShutsTheRendererDownAndWritesTheLastLogLines) {
    const std::string terminal = (mHome / "terminal.txt").string();
    EXPECT_EXIT(
        {
            const int out = ::open(terminal.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            if (!Init()) {
                std::_Exit(5);
            }
            KIT_LOG_INFO("about to end");
            Port::EndProgram(0);
        },
        testing::ExitedWithCode(0), "the renderer shut down\n$");
    const std::string log = ReadFile(mHome / "logs/korvane.log");
    EXPECT_NE(log.find("[info] about to end"), std::string::npos) << log;
    EXPECT_NE(log.find("-Console-Kit::Component"), std::string::npos) << log;
    EXPECT_EQ(log.find("N3Kit"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(terminal).find("[info]"), std::string::npos) << ReadFile(terminal);
    EXPECT_EQ(Settings()["Window"]["Width"], 800);
}

TEST_F(Startup, VulkanFallbackThatCannotSaveSaysWhatToDoByHand) {
    const std::string rom = mHome.Write("rom.z64", "not a real image").string();
    ScopedEnv hidden("PORT_HIDDEN_WINDOW", "1");
    // A folder where the settings file goes, put there after the start-up's recovery would have set
    // it aside: the fallback cannot save.
    const std::filesystem::path settings = mHome / "korvane.cfg.json";
    UseWindow([settings] {
        std::filesystem::remove_all(settings);
        std::filesystem::create_directory(settings);
        throw Orro::VulkanSwapchainError("swapchain lost");
    });
    // Hidden: no box, the text on standard error only.
    EXPECT_EXIT(RunWithRom(rom), testing::ExitedWithCode(1),
                "Could not save the renderer fallback: .*\n(.|\n)*swapchain lost\n\n"
                "Please select OpenGL in korvane.cfg.json before restarting.\nthe renderer shut down\n$");
}

// With a ROM path as without one: the start-up would otherwise save defaults over the user's file.
TEST_F(Startup, DamagedSettingsAreSetAsideWithOrWithoutARom) {
    const std::string rom = mHome.Write("rom.z64", "not a real image").string();
    ScopedEnv noWarmup("PORT_NO_SHADER_WARMUP", "1");
    // The image's data audit is the last step before the game's boot.
    ScopedEnv audit("PORT_LIFT_AUDIT", "1");
    struct Case {
        std::string argument;
        // The window is closed as soon as it opens.
        bool closed;
        int status;
        const char* end;
    };
    // The launcher finds the window closed and the program ends as after a closed window.
    const Case cases[] = {{"--launcher", true, 0, "the renderer shut down\n$"},
                          {rom, false, 0, "\\[lift\\] audit: 0 images"}};
    for (const Case& c : cases) {
        UseWindow([this, closed = c.closed] { mWindow->mRunning = !closed; });
        std::filesystem::remove(mHome / "korvane.cfg.json.broken");
        mHome.Write("korvane.cfg.json", "{\"Window\": ");
        std::string argument = c.argument;
        char name[] = "korvane";
        char* argv[] = {name, argument.data(), nullptr};
        EXPECT_EXIT(
            Port_Main(2, argv), testing::ExitedWithCode(c.status),
            std::string("\\[config\\] korvane.cfg.json is 11 bytes, not valid JSON \\(.*\\); kept it as "
                        "korvane.cfg.json.broken; no korvane.cfg.json.bak, starting with default "
                        "settings.\n(.|\n)*") +
                c.end)
            << c.argument;
        EXPECT_EQ(ReadFile(mHome / "korvane.cfg.json.broken"), "{\"Window\": ") << c.argument;
        EXPECT_TRUE(Settings().is_object()) << c.argument;
    }
}

// What stands at the settings file's name never stops a start, and a link there keeps its role: the
// settings are written to the file it names; a loop of links is set aside as any unreadable file; a
// link to a file that is not there (into a folder that is there or one that is not) is kept, said in
// one line, and no save of the start makes its file.
TEST_F(Startup, ALinkAtTheSettingsFileIsWrittenThroughAndALoopIsSetAside) {
    const std::string rom = mHome.Write("rom.z64", "not a real image").string();
    ScopedEnv noWarmup("PORT_NO_SHADER_WARMUP", "1");
    ScopedEnv audit("PORT_LIFT_AUDIT", "1");
    const std::filesystem::path settings = mHome / "korvane.cfg.json";
    TempDir elsewhere;
    const std::filesystem::path kept = elsewhere / "korvane.cfg.json";
    const std::filesystem::path unmounted = elsewhere / "unmounted" / "korvane.cfg.json";
    const std::filesystem::path removed = elsewhere / "removed.cfg.json";
    enum class At { LinkToAFile, Loop, LinkIntoAMissingFolder, LinkToAFileRemoved };
    struct Case {
        const char* name;
        At at;
        std::string argument;
        int status;
        std::string stderrPattern;
    };
    const std::string loopLine = std::string("\\[config\\] korvane.cfg.json is unreadable \\(") +
                                 std::strerror(ELOOP) +
                                 "\\); kept it as korvane.cfg.json.broken; no korvane.cfg.json.bak, starting "
                                 "with default settings.\n(.|\n)*";
    const Case cases[] = {
        {"a link to a file elsewhere", At::LinkToAFile, rom, 0, "\\[lift\\] audit: 0 images"},
        {"a loop of links, the game", At::Loop, rom, 0, loopLine + "\\[lift\\] audit: 0 images"},
        {"a loop of links, the launcher", At::Loop, "--launcher", 0, loopLine + "the renderer shut down\n$"},
        {"a link into a missing folder", At::LinkIntoAMissingFolder, rom, 0, "\\[lift\\] audit: 0 images"},
        {"a link to a file removed, a backup", At::LinkToAFileRemoved, rom, 0, "\\[lift\\] audit: 0 images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWindow([this, closed = c.argument == "--launcher"] { mWindow->mRunning = !closed; });
        for (const char* name : {"korvane.cfg.json", "korvane.cfg.json.bak", "korvane.cfg.json.broken"}) {
            std::filesystem::remove(mHome / name);
        }
        std::filesystem::remove(mHome / "logs/korvane.log");
        switch (c.at) {
        case At::LinkToAFile:
            elsewhere.Write("korvane.cfg.json", R"({"CVars": {"gKeep": 7}})");
            std::filesystem::create_symlink(kept, settings);
            break;
        case At::Loop:
            std::filesystem::create_symlink("korvane.cfg.json", settings);
            break;
        case At::LinkIntoAMissingFolder:
            std::filesystem::create_symlink(unmounted, settings);
            break;
        case At::LinkToAFileRemoved:
            // Not put back through the link either.
            mHome.Write("korvane.cfg.json.bak", R"({"CVars": {"gKeep": 7}})");
            std::filesystem::create_symlink(removed, settings);
            break;
        }
        std::string argument = c.argument;
        char name[] = "korvane";
        char* argv[] = {name, argument.data(), nullptr};
        EXPECT_EXIT(Port_Main(2, argv), testing::ExitedWithCode(c.status), c.stderrPattern);
        switch (c.at) {
        case At::LinkToAFile: {
            EXPECT_TRUE(std::filesystem::is_symlink(settings));
            const json saved = json::parse(ReadFile(kept));
            EXPECT_EQ(saved.value(json::json_pointer("/CVars/gKeep"), 0), 7);
            EXPECT_EQ(saved.value(json::json_pointer("/CVars/gPort/ControlsVersion"), 0), 2)
                << "the start's own settings reach it";
            break;
        }
        case At::Loop:
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(settings))) {
                EXPECT_TRUE(Settings().is_object());
            } else {
                ADD_FAILURE() << "no settings file after the start";
            }
            EXPECT_TRUE(std::filesystem::is_symlink(mHome / "korvane.cfg.json.broken"));
            break;
        case At::LinkIntoAMissingFolder:
        case At::LinkToAFileRemoved: {
            const std::filesystem::path named = c.at == At::LinkToAFileRemoved ? removed : unmounted;
            std::error_code noLink;
            EXPECT_EQ(std::filesystem::read_symlink(settings, noLink), named) << noLink.message();
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(named)));
            EXPECT_FALSE(std::filesystem::exists(unmounted.parent_path()));
            const std::string log = ReadFile(mHome / "logs/korvane.log");
            const std::string line = "The settings file " + settings.string() + " is a link to " +
                                     named.string() + ", which does not exist";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_EQ(log.find(line), log.rfind(line)) << "said once\n" << log;
            EXPECT_EQ(log.find("Failed to save config file"), std::string::npos) << log;
            break;
        }
        }
    }
}

// A start with an image path from another working folder carries the save such a start once left
// there into the data folder, before the game boots (the image's data audit ends the run just before
// that). The game reading it is the program's test with a window (GameBootGlTest).
TEST_F(Startup, AStartWithAnImagePathCarriesTheWorkingFoldersSaveIntoTheDataFolder) {
    const std::string rom = mHome.Write("rom.z64", "not a real image").string();
    ScopedEnv noWarmup("PORT_NO_SHADER_WARMUP", "1");
    ScopedEnv audit("PORT_LIFT_AUDIT", "1");
    ScopedEnv flashFile("PORT_FLASH_FILE", std::nullopt);
    TempDir work;
    const std::string save(131072, '\x5A');
    work.Write("korvane.flash", save);
    EXPECT_EXIT(
        {
            std::filesystem::current_path(work.Path());
            RunWithRom(rom);
        },
        testing::ExitedWithCode(0),
        "\\[save\\] Copied korvane.flash from the working folder " + work.Path().native() + " to " +
            (mHome / "saves").native() + ", (.|\n)*\\[lift\\] audit");
    EXPECT_EQ(ReadFile(mHome / "saves/korvane.flash"), save);
    EXPECT_EQ(ReadFile(work / "korvane.flash"), save) << "the original stays";
}

} // namespace
