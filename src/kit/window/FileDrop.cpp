/*
 * Keeps the path of the latest dropped file and offers it to the registered handler functions in
 * registration order, until one returns true. The path is stored before the handlers run and stays
 * stored afterwards, whether or not one took it, until ClearDroppedFile or the next drop. When no
 * handler takes it, the window's overlay shows a notice, provided there is a Gui with an overlay.
 */
#include "kit/window/FileDrop.h"

#include "kit/log/Log.h"
#include "kit/window/gui/GameOverlay.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Kit {

namespace {

// The handler's symbol name, demangled where possible, else its address.
std::string DescribeHandler(FileDrop::DropHandler handler) {
    Dl_info info{};
    // Object and function pointers share one representation on this platform.
    void* address = reinterpret_cast<void*>(handler);
    // dladdr can succeed by finding only the containing library, leaving dli_sname null; the
    // printed address is used then.
    if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
        // The demangled buffer comes from malloc and belongs to the caller; name already holds a
        // copy, and freeing null after a failed demangling does nothing.
        std::free(demangled);
        return name;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%p", address);
    return text;
}

} // namespace

FileDrop::FileDrop(std::shared_ptr<Window> window) : Component("FileDrop"), mWindow(std::move(window)) {}

FileDrop::~FileDrop() = default;

bool FileDrop::SetDroppedFile(const char* path) {
    // A null path becomes an empty string, so it still counts as a drop and still reaches the
    // handlers.
    const std::string newPath = path != nullptr ? path : "";
    if (mDroppedPath) {
        KIT_LOG_WARN("Overwriting dropped file: {} with {}", *mDroppedPath, newPath);
    }
    mDroppedPath = newPath;
    mDropped = true;
    return CallHandlers();
}

bool FileDrop::CallHandlers() {
    const char* path = GetDroppedFile();
    for (const DropHandler handler : mHandlers) {
        if (handler(path)) {
            return true;
        }
    }
    KIT_LOG_WARN("Dropped file {} not handled by any registered.", path != nullptr ? path : "");
    const std::shared_ptr<Gui> gui = GetWindow()->GetGui();
    if (const std::shared_ptr<GameOverlay> overlay = gui ? gui->GetGameOverlay() : nullptr) {
        overlay->PostNotification(30.0f, true, "Unsupported file dropped, ignoring");
    }
    return false;
}

void FileDrop::ClearDroppedFile() {
    mDroppedPath.reset();
    mDropped = false;
}

bool FileDrop::RegisterDropHandler(DropHandler handler) {
    // Keeping entries unique means a handler is asked once per drop, and the single erase in
    // UnregisterDropHandler removes it completely.
    if (std::find(mHandlers.begin(), mHandlers.end(), handler) != mHandlers.end()) {
        KIT_LOG_WARN("Trying to register {}. Already registered.", DescribeHandler(handler));
        return false;
    }
    mHandlers.push_back(handler);
    return true;
}

bool FileDrop::UnregisterDropHandler(DropHandler handler) {
    const auto it = std::find(mHandlers.begin(), mHandlers.end(), handler);
    if (it == mHandlers.end()) {
        return false;
    }
    mHandlers.erase(it);
    return true;
}

std::shared_ptr<Window> FileDrop::GetWindow() const {
    return RequireDependency(mWindow, "Window");
}

} // namespace Kit
