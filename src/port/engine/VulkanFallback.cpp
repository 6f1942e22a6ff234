#include "port/engine/VulkanFallback.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/ProgramEntry.h"
#include "port/engine/SignalHandlers.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Only this fallback sets the renderer while the program runs: switching live is not offered.
void ChooseOpenGlForNextLaunch(Kit::Context& context) {
    const std::shared_ptr<Kit::Config> config = context.GetChildren().Get<Kit::Config>();
    if (!config) {
        throw std::runtime_error("no settings file is open");
    }
    const std::shared_ptr<Kit::ConsoleVariable> cvars = context.GetChildren().Get<Kit::ConsoleVariable>();
    if (cvars) {
        cvars->SetInteger("gLauncher.Renderer", 2);
    }
    config->SetInt("Window.Backend.Id", 2);
    config->SetString("Window.Backend.Name", "OpenGL");
    // The settings file reports a failed write by its result, not by throwing.
    if (!config->Save()) {
        const std::string why = config->GetSaveError();
        throw std::runtime_error(
            why.empty() ? "the settings file " + config->GetPath() + " could not be written" : why);
    }
    if (cvars) {
        cvars->Save();
    }
}

} // namespace

namespace Port {

std::string VulkanFailureText(const std::string& message, bool fallbackSaved) {
    const char* hint = fallbackSaved
                           ? "\n\nOpenGL has been selected for the next launch. Please restart the game."
                           : "\n\nPlease select OpenGL in korvane.cfg.json before restarting.";
    return "The Vulkan renderer stopped working.\n\n" + message + hint;
}

} // namespace Port

void ExitAfterVulkanFailure(const std::string& message) {
    // A failure during Init comes while the kit's quit handler is in force, which no loop reads now.
    Port::InstallSignalHandlers();
    bool saved = false;
    if (const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow()) {
        if (const std::shared_ptr<Kit::Context> context = window->GetContext()) {
            try {
                ChooseOpenGlForNextLaunch(*context);
                saved = true;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Could not save the renderer fallback: %s\n", e.what());
            }
        }
    }
    const std::string text = Port::VulkanFailureText(message, saved);
    KIT_LOG_ERROR("{}", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (std::getenv("PORT_HIDDEN_WINDOW") == nullptr) {
        Port::ShowErrorBox("Korvane: Vulkan error", text.c_str());
    }
    // The orderly end's steps, the renderer's own shutdown and the log's last lines among them.
    Port::EndProgram(1);
}
