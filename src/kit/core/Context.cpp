/*
 * Builds, ticks and tears down the root component that holds the application's services as its
 * children. CreateDefaultInstance adds the services in the order they depend on each other, then
 * initializes them and tells the Bridge, if there is one; on failure it returns null and lets the
 * destructor clean up. The destructor runs nearly the reverse: Bridge first, then window state,
 * children and the final save of the config. The path helpers find files beside the application or
 * its executable, and Tick sends three phases to the tickables.
 */
#include "kit/core/Context.h"

#include "kit/audio/Audio.h"
#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/core/AppDirectory.h"
#include "kit/core/Bridge.h"
#include "kit/core/Events.h"
#include "kit/debug/Console.h"
#include "kit/debug/CrashHandler.h"
#include "kit/log/Log.h"
#include "kit/log/Logger.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/MessageBox.h"
#include "kit/utils/ThreadPool.h"
#include "kit/window/FileDrop.h"
#include "kit/window/Window.h"

#include <nlohmann/json.hpp>
#include <SDL3/SDL_filesystem.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace Kit {
namespace {

// The steady clock does not jump when the system time is set. Its value has meaning only as a
// difference from another reading.
std::int64_t SteadyNowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An unset variable and an empty one look the same to callers.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Normalised(const std::filesystem::path& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Does not follow symbolic links, so a link whose target is missing still counts. Errors such as a
// denied folder give false instead of an exception.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace

namespace Detail {

// KIT_HOME wins over APPIMAGE, and APPIMAGE over basePath, which may be null only if one of the
// others is set. Relative values are taken from the current working directory.
std::string ResolveAppDirectory(const char* basePath) {
    const std::string appImage = Environment("APPIMAGE");
    std::string home = Environment("HOME");
    if (home.empty()) {
        home = Environment("USERPROFILE");
    }
    const std::string kitHome = Environment("KIT_HOME");

    if (!kitHome.empty()) {
        std::filesystem::path path = kitHome;
        if (!home.empty() && kitHome == "~") {
            path = home;
        } else if (!home.empty() && kitHome.starts_with("~/")) {
            // With HOME set to /home/me, "~/games" becomes /home/me/games. Both characters are cut
            // because appending "/games", an absolute path, would replace the home folder. Forms
            // such as "~other" are not expanded.
            path = std::filesystem::path(home) / kitHome.substr(2);
        }
        return Normalised(path);
    }
    if (!appImage.empty()) {
        // APPIMAGE names the image file itself, so its folder is the one wanted.
        return std::filesystem::absolute(appImage).lexically_normal().parent_path().string();
    }
    if (basePath == nullptr) {
        throw std::runtime_error("Cannot locate the launcher folder; set KIT_HOME.");
    }
    return Normalised(basePath);
}

// Leaves one processor for the main thread besides the reserved ones: 8 online with 1 reserved
// gives 6. The result is at least 1, so 2 online with 3 reserved gives 1, as does the -1 that
// sysconf returns on failure.
std::size_t DefaultWorkerCount(long processorsOnline, std::int32_t reservedThreads) {
    const long long count =
        static_cast<long long>(processorsOnline < 1 ? 1 : processorsOnline) - 1 - reservedThreads;
    return count < 1 ? 1 : static_cast<std::size_t>(count);
}

} // namespace Detail

Context::Context(const std::string& name, const std::string& shortName)
    : Component(name, nullptr), mShortName(shortName), mStartTime(SteadyNowNanoseconds()) {}

Context::~Context() {
    // The hooks and the window are other people's code: nothing they throw may stop the teardown.
    try {
        if (std::shared_ptr<Bridge> bridge = GetChildren().Get<Bridge>()) {
            bridge->OnContextDestroying();
        }
    } catch (const std::exception& e) {
        KIT_LOG_ERROR("Context teardown: {}", e.what());
    }
    KIT_LOG_TRACE("destruct context");

    // Window and config are held in locals so that they outlive RemoveAll. The window state must
    // reach the config before the children go, and the save comes after them to include what their
    // destructors change.
    std::shared_ptr<Window> window = GetChildren().Get<Window>();
    try {
        if (window) {
            window->SaveWindowToConfig();
        }
    } catch (const std::exception& e) {
        KIT_LOG_ERROR("Context teardown: {}", e.what());
    }
    std::shared_ptr<Config> config = GetChildren().Get<Config>();
    // Held here, the logger outlives every other child, so their destructors can still log.
    std::shared_ptr<Logger> logger = GetChildren().Get<Logger>();
    if (logger) {
        GetChildren().Remove(logger, true);
    }
    GetChildren().RemoveAll(true);
    if (config) {
        config->Save();
    }
    logger.reset();
    config.reset();
    window.reset();
}

std::shared_ptr<Context> Context::CreateInstance(const std::string& name, const std::string& shortName) {
    auto context = std::make_shared<Context>(name, shortName);
    // The Context is its own context, which lets its child list pass it on to every component
    // added later. This cannot be done in the constructor, where no shared pointer to the object
    // exists yet.
    context->SetContext(context);
    return context;
}

std::shared_ptr<Context> Context::CreateInstance(const std::string& name, const std::string& shortName,
                                                 const std::vector<std::shared_ptr<Component>>& components) {
    std::shared_ptr<Context> context = CreateInstance(name, shortName);
    // Each component is initialized before the next is added, so its OnInit can find the earlier
    // ones in the list but not the later ones.
    for (const std::shared_ptr<Component>& component : components) {
        context->GetChildren().Add(component);
        if (component) {
            component->Init(nlohmann::json::object());
        }
    }
    if (std::shared_ptr<Bridge> bridge = context->GetChildren().Get<Bridge>()) {
        bridge->OnContextCreated(context);
    }
    return context;
}

std::shared_ptr<Context>
Context::CreateDefaultInstance(const std::string& name, const std::string& shortName,
                               const std::string& settingsFile, const std::vector<std::string>& archivePaths,
                               const std::unordered_set<std::uint32_t>& validHashes,
                               std::int32_t reservedThreads, AudioSettings audioSettings,
                               std::shared_ptr<Window> window, std::shared_ptr<ControlDeck> controlDeck) {
    const auto emptyObject = [] { return nlohmann::json::object(); };
    // A failure below returns at once: releasing the partly built Context saves what it holds.
    std::shared_ptr<Context> context = CreateInstance(name, shortName);
    ChildrenList& children = context->GetChildren();

    // The logger comes first so that later failures can be logged; its own failure can only go to
    // standard output.
    try {
        auto logger = std::make_shared<Logger>(name, GetPathRelativeToAppDirectory("logs/" + name + ".log"));
        children.Add(logger);
        logger->Init(emptyObject());
    } catch (const spdlog::spdlog_ex&) {
        // The logger has said why on standard output already.
        return nullptr;
    } catch (const std::exception& e) {
        std::cout << "Log initialization failed: " << e.what() << std::endl;
        return nullptr;
    }

    // Needed early: the archive paths below, the console variables and the audio all draw on it.
    auto config = std::make_shared<Config>(GetPathRelativeToAppDirectory(settingsFile), window);
    children.Add(config);
    const std::string appDirectory = GetAppDirectoryPath();
    const std::string mainArchivePath = config->GetString("Game.Main Archive", appDirectory);
    const std::string patchesArchivePath = config->GetString("Game.Patches Archive", appDirectory + "/mods");
    const std::size_t workerCount =
        Detail::DefaultWorkerCount(::sysconf(_SC_NPROCESSORS_ONLN), reservedThreads);

    children.Add(std::make_shared<ConsoleVariable>(config));
    auto threadPool = std::make_shared<ThreadPool>(workerCount);
    children.Add(threadPool);
    auto resourceManager = std::make_shared<ResourceManager>(threadPool);
    children.Add(resourceManager);
    // A null control deck or window is reported here, not at the top, because the logger is
    // running by now.
    if (!controlDeck) {
        KIT_LOG_ERROR("Failed to initialize control deck");
        return nullptr;
    }
    children.Add(controlDeck);
    children.Add(std::make_shared<CrashHandler>());
    auto console = std::make_shared<Console>();
    children.Add(console);
    if (!window) {
        KIT_LOG_ERROR("Failed to initialize window");
        return nullptr;
    }
    children.Add(window);
    auto audio = std::make_shared<Audio>(audioSettings, config);
    children.Add(audio);
    children.Add(TickableComponent::Create<Events>());
    auto fileDrop = std::make_shared<FileDrop>(window);
    children.Add(fileDrop);

    const auto reportMissingArchive = [] {
        ShowErrorMessageBox("TESH file not found", "Main TESH file not found. Please generate one");
    };
    try {
        nlohmann::json initJson = emptyObject();
        // Paths from the caller replace both configured ones; they are not added to them.
        initJson["archivePaths"] = archivePaths.empty()
                                       ? std::vector<std::string>{mainArchivePath, patchesArchivePath}
                                       : archivePaths;
        // Set to an array first, so that an empty set of hashes arrives as [] and not as a missing
        // key.
        initJson["validHashes"] = nlohmann::json::array();
        for (const std::uint32_t hash : validHashes) {
            initJson["validHashes"].push_back(hash);
        }
        resourceManager->Init(initJson);
    } catch (const std::exception& e) {
        reportMissingArchive();
        KIT_LOG_ERROR("Failed to initialize ResourceManager: {}", e.what());
        return nullptr;
    }
    const std::shared_ptr<ArchiveManager> archiveManager = resourceManager->GetArchiveManager();
    // Init may return without throwing and still leave no usable archive, so the result is tested
    // as well.
    if (!archiveManager || !archiveManager->IsInitialized()) {
        reportMissingArchive();
        KIT_LOG_ERROR("Main TESH file not found!");
        return nullptr;
    }

    // These start only once the archives are open. All of them are children by now, so each can
    // find the others while it initializes.
    console->Init(emptyObject());
    window->Init(emptyObject());
    fileDrop->Init(emptyObject());
    audio->Init(emptyObject());
    if (std::shared_ptr<Bridge> bridge = children.Get<Bridge>()) {
        bridge->OnContextCreated(context);
    }
    return context;
}

std::string Context::GetAppDirectoryPath() {
    return Detail::ResolveAppDirectory(SDL_GetBasePath());
}

// A slash is always added. If the folder already ends in one, the doubled slash names the same
// file on POSIX systems.
std::string Context::GetPathRelativeToAppDirectory(const std::string& path) {
    return GetAppDirectoryPath() + "/" + path;
}

std::string Context::GetExecutableDirectoryPath() {
    std::array<char, 4096> buffer{};
    // readlink does not terminate its result; the zeroed buffer and the byte held back do. For
    // /opt/app/bin/game the method returns /opt/app/bin, and "." if the link cannot be read.
    if (::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1) < 0) {
        return ".";
    }
    std::string path(buffer.data());
    if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
        path.erase(slash);
    }
    return path;
}

std::string Context::GetPathRelativeToExecutableDirectory(const std::string& path) {
    return GetExecutableDirectoryPath() + "/" + path;
}

// The application folder takes precedence over the executable's. The last fallback is not checked,
// so the returned path may not exist.
std::string Context::LocateFileAcrossAppDirectories(const std::string& path) {
    if (std::string candidate = GetPathRelativeToAppDirectory(path); Exists(candidate)) {
        return candidate;
    }
    if (std::string candidate = GetPathRelativeToExecutableDirectory(path); Exists(candidate)) {
        return candidate;
    }
    return "./" + path;
}

// Every tickable finishes one phase before any starts the next. The list is read again for each
// phase, and the snapshot keeps its components alive while their handlers run.
void Context::Tick() {
    UpdateElapsedSeconds();
    for (const int phase : {0, 1, 2}) {
        const TickableList::Snapshot tickables = mTickableList.Get();
        for (const std::shared_ptr<TickableComponent>& tickable : *tickables) {
            tickable->HandleEvent(phase);
        }
    }
}

double Context::UpdateElapsedSeconds() {
    // Subtracting as integers keeps the nanoseconds that a double would lose on large clock
    // values; a difference of 2500000000 gives 2.5.
    mElapsedSeconds = static_cast<double>(SteadyNowNanoseconds() - mStartTime) / 1e9;
    return mElapsedSeconds;
}

} // namespace Kit
