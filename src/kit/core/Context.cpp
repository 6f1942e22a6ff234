#include "kit/core/Context.h"

#include "kit/config/Config.h"
#include "kit/core/AppDirectory.h"
#include "kit/core/Bridge.h"
#include "kit/log/Log.h"
#include "kit/log/Logger.h"
#include "kit/window/Window.h"

#include <nlohmann/json.hpp>
#include <SDL3/SDL_filesystem.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace Kit {
namespace {

std::int64_t SteadyNowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Normalised(const std::filesystem::path& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace

namespace Detail {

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
            path = std::filesystem::path(home) / kitHome.substr(2);
        }
        return Normalised(path);
    }
    if (!appImage.empty()) {
        return std::filesystem::absolute(appImage).lexically_normal().parent_path().string();
    }
    if (basePath == nullptr) {
        throw std::runtime_error("Cannot locate the launcher folder; set KIT_HOME.");
    }
    return Normalised(basePath);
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
    context->SetContext(context);
    return context;
}

std::shared_ptr<Context> Context::CreateInstance(const std::string& name, const std::string& shortName,
                                                 const std::vector<std::shared_ptr<Component>>& components) {
    std::shared_ptr<Context> context = CreateInstance(name, shortName);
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

std::string Context::GetAppDirectoryPath() {
    return Detail::ResolveAppDirectory(SDL_GetBasePath());
}

std::string Context::GetPathRelativeToAppDirectory(const std::string& path) {
    return GetAppDirectoryPath() + "/" + path;
}

std::string Context::GetExecutableDirectoryPath() {
    std::array<char, 4096> buffer{};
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

std::string Context::LocateFileAcrossAppDirectories(const std::string& path) {
    if (std::string candidate = GetPathRelativeToAppDirectory(path); Exists(candidate)) {
        return candidate;
    }
    if (std::string candidate = GetPathRelativeToExecutableDirectory(path); Exists(candidate)) {
        return candidate;
    }
    return "./" + path;
}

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
    mElapsedSeconds = static_cast<double>(SteadyNowNanoseconds() - mStartTime) / 1e9;
    return mElapsedSeconds;
}

} // namespace Kit
