#include "port/engine/Shutdown.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/log/Logger.h"
#include "orro/Orro3dWindow.h"
#include "port/cartlink/Cartlink.h"
#include "port/engine/EngineStartup.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/SaveDevices.h"

#include <cstdio>
#include <exception>

namespace {

struct ShutdownStep {
    const char* name;
    // Talks to the window system; left out when the display is gone.
    bool needsDisplay;
    void (*run)();
};

void SaveSettingsAndWindow() {
    if (const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow()) {
        // A window that never opened has no size or place worth keeping.
        if (window->GetWidth() > 0 && window->GetHeight() > 0) {
            try {
                window->SaveWindowToConfig();
            } catch (const std::exception& e) {
                KIT_LOG_ERROR("Could not keep the window's size and position: {}", e.what());
            }
        }
    }
    if (const std::shared_ptr<Kit::Context> context = Port::GetContext()) {
        if (const std::shared_ptr<Kit::Config> config = context->GetChildren().Get<Kit::Config>()) {
            config->Save();
        }
    }
}

void EndRecording() {
    Port_RecordingEnd();
}

// The game's save that the disk refused during the run gets a last try before the cartridges', so
// that a cartridge whose transfer went to the game's save first never reaches the disk without it.
void SaveGameSave() {
    if (Port::SaveImagesBehindFiles() > 0) {
        KIT_LOG_ERROR("The game's save could not be written at exit; its file keeps what it held before");
    }
}

// A cartridge's battery save that the disk refused during the run gets a last try, with its
// outcome in the log as well as on the terminal.
void SaveCartridges() {
    if (const int unsaved = Port::SaveUnsavedCartridges(); unsaved > 0) {
        KIT_LOG_ERROR("{} cartridge save(s) could not be written at exit; their files keep what they held before",
                      unsaved);
    }
}

void ShutDownRenderer() {
    if (const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow()) {
        window->ShutDownRenderer();
    }
}

void ShutDownLogger() {
    if (const std::shared_ptr<Kit::Context> context = Port::GetContext()) {
        if (const std::shared_ptr<Kit::Logger> logger = context->GetChildren().Get<Kit::Logger>()) {
            logger->Shutdown();
        }
    }
}

constexpr ShutdownStep kSteps[] = {
    {"settings and window", true, SaveSettingsAndWindow},
    {"input recording", false, EndRecording},
    {"game save", false, SaveGameSave},
    {"cartridge saves", false, SaveCartridges},
    {"renderer", true, ShutDownRenderer},
    {"logger", false, ShutDownLogger},
};

} // namespace

namespace Port {

void RunShutdownSteps(bool displayGone) {
    for (const ShutdownStep& step : kSteps) {
        if (displayGone && step.needsDisplay) {
            continue;
        }
        try {
            step.run();
        } catch (const std::exception& e) {
            // The logger may be the step that failed, or gone already: the terminal tells.
            std::fprintf(stderr, "[shutdown] %s: %s\n", step.name, e.what());
        }
    }
}

} // namespace Port
