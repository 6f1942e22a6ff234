// The engine start-up. Sections: process-wide state; settings steps (battle resolution, safe
// mode, vertical sync, resolution, controller mappings); sound; the mapping database; Init.

#include "port/engine/EngineStartup.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/core/Events.h"
#include "kit/debug/Console.h"
#include "kit/debug/CrashHandler.h"
#include "kit/log/Log.h"
#include "kit/log/Logger.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/ThreadPool.h"
#include "kit/window/gui/Gui.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/bridge/crashbridge.h"
#include "libtessaro/bridge/eventbridge.h"
#include "libtessaro/bridge/resourcebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "libtessaro/controller/ControlDeck.h"
#include "libtessaro/controller/ControllerDefaultMappings.h"
#include "libtessaro/gui/GfxDebuggerWindow.h"
#include "orro/Orro3dWindow.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/RunLoop.h"
#include "port/audio/SoundSettings.h"
#include "port/engine/FrameLoop.h"
#include "port/engine/HookInstallation.h"
#include "port/engine/ProgramEntry.h"
#include "port/runtime/SaveFileWriter.h"
#include "port/runtime/VideoInterface.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Timers.h"

#include <SDL3/SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Init fills this early, and it stays null before that and after ResetStartupForTests. Code that
// can run outside that span has to test it, as Port_ApplySoundVolumes does.
std::shared_ptr<Kit::Context> sContext;
// Held apart from the context because the window is made at step 12 but joins the context's
// children at step 22. In between, this is the start-up's own hold on it.
std::shared_ptr<Orro::Orro3dWindow> sWindow;
Port::WindowFactory sWindowFactory;
// Borrowed, not copied here: the bytes must stay valid until Init has handed them to the resource
// manager. Null selects the built-in archive.
const std::uint8_t* sTestArchiveData = nullptr;
std::size_t sTestArchiveSize = 0;

// Tests presence alone, so a switch set to "0" or to an empty text still counts as set.
bool EnvSet(const char* name) {
    return std::getenv(name) != nullptr;
}

// Cuts at commas and drops empty pieces, so ",a,,b," gives "a" and "b". Spaces are kept as part of
// an id.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::string current;
    for (char c : text) {
        if (c == ',') {
            if (!current.empty()) {
                ids.push_back(current);
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last id has no comma after it, so the loop has not stored it yet.
    if (!current.empty()) {
        ids.push_back(current);
    }
    return ids;
}

// The reverse of SplitIds: "a" and "b" give "a,b", with no comma at the end.
std::string JoinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text += id;
    }
    return text;
}

// Moves the trigger and Left Shift mappings of one port's Z to the virtual LZ button.
void MoveZMappingsToLz(Kit::ConsoleVariable& cvars, int port) {
    // Ports count from 1 in these keys but from 0 in the mapping ids built below.
    const std::string prefix = "gControllers.Port" + std::to_string(port) + ".Buttons.";
    const std::string zKey = prefix + "ZButtonMappingIds";
    const std::string lzKey = prefix + "LZButtonMappingIds";
    // An LZ list that already holds something is left as it is, and the port's Z mappings then
    // stay where they are.
    if (!std::string(cvars.GetString(lzKey.c_str(), "")).empty()) {
        return;
    }
    std::vector<std::string> kept;
    std::vector<std::string> moved;
    for (const std::string& id : SplitIds(cvars.GetString(zKey.c_str(), ""))) {
        const std::string old = "gControllers.ButtonMappings." + id;
        const std::string mappingClass = cvars.GetString((old + ".ButtonMappingClass").c_str(), "");
        // The defaults cannot match the tests below: a missing axis reads as -1, not 4, and a
        // missing direction or scancode as 0.
        const std::int32_t axis = cvars.GetInteger((old + ".SDLControllerAxis").c_str(), -1);
        const std::int32_t direction = cvars.GetInteger((old + ".AxisDirection").c_str(), 0);
        const std::int32_t scancode = cvars.GetInteger((old + ".KeyboardScancode").c_str(), 0);
        const bool axisMapping = mappingClass == "SDLAxisDirectionToButtonMapping" && axis == 4 && direction == 1;
        const bool keyMapping = mappingClass == "KeyboardKeyToButtonMapping" && scancode == 42;
        if (!axisMapping && !keyMapping) {
            kept.push_back(id);
            continue;
        }
        // The id is built from the port, the button mask and the source. For port 1 the axis gives
        // "P0-B64-SDLA4-ADP" and the key gives "P0-B64-KB42".
        const std::string newId = "P" + std::to_string(port - 1) + "-B64" + (axisMapping ? "-SDLA4-ADP" : "-KB42");
        // The old record goes before the new one is written. Everything still needed from it is in
        // locals by now, and the new fields survive even if both ids are the same.
        for (const char* field : {".ButtonMappingClass", ".Bitmask", ".SDLControllerAxis", ".AxisDirection",
                                  ".KeyboardScancode"}) {
            cvars.ClearVariable((old + field).c_str());
        }
        const std::string fresh = "gControllers.ButtonMappings." + newId;
        cvars.SetString((fresh + ".ButtonMappingClass").c_str(), mappingClass.c_str());
        // 64 is 0x0040, the mask that ButtonNames lists as LZ; the two must agree, and the "B64"
        // in the id with them.
        cvars.SetInteger((fresh + ".Bitmask").c_str(), 64);
        if (axisMapping) {
            cvars.SetInteger((fresh + ".SDLControllerAxis").c_str(), axis);
            cvars.SetInteger((fresh + ".AxisDirection").c_str(), direction);
        } else {
            cvars.SetInteger((fresh + ".KeyboardScancode").c_str(), scancode);
        }
        moved.push_back(newId);
    }
    // With nothing moved, both lists stay untouched and no empty LZ list is stored.
    if (moved.empty()) {
        return;
    }
    // When every Z mapping moved, the key is removed instead of being stored as an empty text.
    // Saving is left to MigrateControllerSettings.
    if (kept.empty()) {
        cvars.ClearVariable(zKey.c_str());
    } else {
        cvars.SetString(zKey.c_str(), JoinIds(kept).c_str());
    }
    cvars.SetString(lzKey.c_str(), JoinIds(moved).c_str());
}

// Each key is a single bit of the 16-bit button word; 0x0080 has no name. The control deck
// receives this table in Init.
std::unordered_map<std::uint16_t, std::string> ButtonNames() {
    return {
        {0x8000, "A"},     {0x4000, "B"},      {0x0020, "L"},     {0x0010, "R"},      {0x2000, "Z"},
        {0x0040, "LZ"},    {0x1000, "Start"},  {0x0002, "CLeft"}, {0x0001, "CRight"}, {0x0008, "CUp"},
        {0x0004, "CDown"}, {0x0200, "DLeft"},  {0x0100, "DRight"}, {0x0800, "DUp"},   {0x0400, "DDown"},
    };
}

// Leaves four processors to other threads, but gives at least one worker: 12 processors give 8,
// and 4 give 1. The maximum is taken while the number is still signed, so a failed query (-1,
// hence -5) also gives 1 and not a huge unsigned count.
std::size_t WorkerCount() {
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<std::size_t>(std::max(1L, processors - 4));
}

// Acts on the windows SDL has at the moment of the call, so Init calls it after the window's own
// Init; earlier there would be nothing to change.
void ApplyWindowSwitches() {
    const bool onTop = EnvSet("PORT_WINDOW_ON_TOP");
    const bool hidden = EnvSet("PORT_HIDDEN_WINDOW") || EnvSet("PORT_HEADLESS");
    if (!onTop && !hidden) {
        return;
    }
    int count = 0;
    // SDL allocates this array and the caller frees it. On failure it is null: the loop is skipped
    // and SDL_free accepts null.
    SDL_Window** windows = SDL_GetWindows(&count);
    for (int i = 0; windows != nullptr && i < count; ++i) {
        if (onTop) {
            SDL_SetWindowFocusable(windows[i], false);
            SDL_SetWindowAlwaysOnTop(windows[i], true);
        }
        if (hidden) {
            SDL_HideWindow(windows[i]);
        }
    }
    SDL_free(windows);
}

// Tells the user in three ways, since the log may have no file and the program may have been
// started without a terminal.
void ReportResourceFailure(const std::string& reason) {
    const std::string text = "The game's resources could not be loaded (" + reason + ").";
    KIT_LOG_CRITICAL("{}", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    Port::ShowErrorBox("Korvane", text.c_str());
}

} // namespace

// Null until step 12 of Init. From there to step 22 the window exists but has not been
// initialised, so a non-null result does not mean that it is open.
std::shared_ptr<Orro::Orro3dWindow> Port_GetWindow() {
    return sWindow;
}

std::string Port_AppFilePath(const std::string& name) {
    return Kit::Context::GetPathRelativeToAppDirectory(name);
}

// Reads all the sound variables anew and passes them on as one set, so it can be called again
// after any of them changes. Without a context or console variables it does nothing, and the sound
// keeps its earlier settings.
void Port_ApplySoundVolumes() {
    const std::shared_ptr<Kit::ConsoleVariable> cvars =
        sContext ? sContext->GetChildren().Get<Kit::ConsoleVariable>() : nullptr;
    if (!cvars) {
        return;
    }
    SoundSettings settings{};
    // Volumes default to 100 when the variable is missing; no range is enforced here.
    settings.masterVolume = cvars->GetInteger("gSound.Master", 100);
    settings.musicVolume = cvars->GetInteger("gSound.Music", 100);
    settings.effectsVolume = cvars->GetInteger("gSound.Effects", 100);
    settings.voicesVolume = cvars->GetInteger("gSound.Voices", 100);
    settings.handheldVolume = cvars->GetInteger("gSound.Lumetta", 100);
    settings.soundOn = cvars->GetInteger("gSound.On", 1) != 0;
    settings.muteInBackground = cvars->GetInteger("gSound.MuteInBackground", 0) != 0;
    settings.delayMode = cvars->GetInteger("gSound.Delay", 0);
    Port_SetSoundSettings(&settings);
}

namespace Port {

std::shared_ptr<Kit::Context> GetContext() {
    return sContext;
}

// Takes a text such as "1280x720". "1280" yields one number and "0x720" a zero width, so both
// leave the configuration alone. It has to run before the window is made from this configuration.
void ApplyBattleResolution(Kit::Config& config) {
    const char* value = std::getenv("PORT_BATTLE_RES");
    int width = 0;
    int height = 0;
    if (value != nullptr && std::sscanf(value, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
        config.SetInt("Window.Width", width);
        config.SetInt("Window.Height", height);
    }
}

// Sets the backend in the configuration and the launcher's renderer together, so that the two
// agree, and turns automatic play off. The variables are saved, so these choices outlast this
// start.
void ApplySafeMode(Kit::Config& config, Kit::ConsoleVariable& cvars) {
    if (!EnvSet("PORT_SAFE_MODE")) {
        return;
    }
    config.SetInt("Window.Backend.Id", 2);
    config.SetString("Window.Backend.Name", "OpenGL");
    cvars.SetInteger("gLauncher.Renderer", 2);
    cvars.SetInteger("gLauncher.AutoPlay", 0);
    cvars.Save();
}

// Turns vertical sync off for speeds above 1 and gives the user's value back at the next normal
// speed. With sync at 1, a call with 2.0 stores 1 as saved and sets sync to 0; a later call with
// 1.0 restores 1 and removes both helper variables.
void ApplySpeedVsync(Kit::ConsoleVariable& cvars, double speed) {
    if (speed > 1.0) {
        // The value is saved on the first fast call alone. A second one would find sync already at
        // 0 and overwrite the user's choice with it.
        if (cvars.GetInteger("gPort.VsyncOverridden", 0) == 0) {
            cvars.SetInteger("gPort.VsyncSaved", cvars.GetInteger("gVsyncEnabled", 1));
            cvars.SetInteger("gPort.VsyncOverridden", 1);
        }
        cvars.SetInteger("gVsyncEnabled", 0);
    } else if (cvars.GetInteger("gPort.VsyncOverridden", 0) != 0) {
        // The saved value must be read before it is cleared below; afterwards the default of 1
        // would be returned.
        cvars.SetInteger("gVsyncEnabled", cvars.GetInteger("gPort.VsyncSaved", 1));
        cvars.ClearVariable("gPort.VsyncOverridden");
        cvars.ClearVariable("gPort.VsyncSaved");
        cvars.Save();
    }
}

// A missing mode (-1) marks settings that have not been converted. Once the block has stored a
// mode it is skipped at later starts, so the user's later choices stand.
void MigrateResolutionSettings(Kit::ConsoleVariable& cvars) {
    if (cvars.GetInteger("gPort.Resolution.Mode", -1) < 0) {
        const float old = cvars.GetFloat("gInternalResolution", 1.0f);
        // An old scale of 0.5 gives mode 1, while 1.0, 2.0, zero and negative values give mode 0.
        // The limit of 0.99 keeps a value that is 1 but for rounding out of mode 1.
        cvars.SetInteger("gPort.Resolution.Mode", old > 0.0f && old < 0.99f ? 1 : 0);
        cvars.SetInteger("gPort.Resolution.Multiple", 2);
        cvars.SetInteger("gPort.Resolution.Height", 1080);
        cvars.SetInteger("gPort.Resolution.Upscale", 2);
        // The old scale has been read above and is now neutral, so it no longer acts beside the
        // new settings.
        cvars.SetFloat("gInternalResolution", 1.0f);
        if (cvars.GetInteger("gMSAAValue", 0) == 0) {
            cvars.SetInteger("gMSAAValue", 4);
        }
        // Tested against -1 so that a stored 0, interpolation switched off by the user, is kept.
        if (cvars.GetInteger("gPort.Interpolate", -1) < 0) {
            cvars.SetInteger("gPort.Interpolate", 1);
        }
        cvars.Save();
    }
    // These two stand outside the block: they are forced at every start, whatever the file holds.
    cvars.SetInteger("gSdlWindowedFullscreen", 1);
    cvars.SetInteger("gEnableMultiViewports", 0);
}

// Version 0 drops the old mappings, version 1 moves part of them, and 2 or higher is left alone.
// Init calls this before it makes the control deck, so the deck starts from the converted
// mappings.
void MigrateControllerSettings(Kit::ConsoleVariable& cvars) {
    // A missing version reads as 0, so a first start also takes the clearing path.
    const std::int32_t version = cvars.GetInteger("gPort.ControlsVersion", 0);
    if (version > 1) {
        return;
    }
    if (version == 1) {
        for (int port = 1; port <= 4; ++port) {
            MoveZMappingsToLz(cvars, port);
        }
    } else {
        // Mappings from before the versioned layout cannot be read: back to the defaults. Clearing
        // reloads the variables from the file, so what the start-up changed so far is saved first.
        cvars.Save();
        cvars.ClearBlock("gControllers");
    }
    // The version is stamped last and lies outside the cleared "gControllers" block. A start that
    // ends before the save below finds the old version next time and converts again.
    cvars.SetInteger("gPort.ControlsVersion", 2);
    cvars.Save();
}

void EnsureMappingDatabase() {
    // With an error code, the filesystem calls do not throw. A failed check reads as "no": the
    // first then goes on, the second returns.
    std::error_code error;
    const std::string found = Kit::Context::LocateFileAcrossAppDirectories(kMappingDatabaseName);
    // Anything already at the name, a link to nowhere included, is the user's: never written through.
    if (std::filesystem::exists(std::filesystem::symlink_status(found, error))) {
        return;
    }
    // The search above may look in several folders, but a new file is made in the application's
    // own folder.
    const std::filesystem::path path = Kit::Context::GetPathRelativeToAppDirectory(kMappingDatabaseName);
    // A header for the user to add to, only where the folder is: a first start makes no folders here.
    if (!std::filesystem::is_directory(path.parent_path(), error)) {
        return;
    }
    std::string failure;
    // The length comes from strlen, so the header's closing zero byte is not written. A failure is
    // logged and the start-up goes on.
    if (!Port::WriteFileAtomic(path.string(), kMappingDatabaseHeader, std::strlen(kMappingDatabaseHeader),
                               failure)) {
        KIT_LOG_WARN("The controller mapping file was not made: {}", failure);
    }
}

void SetWindowFactoryForTests(WindowFactory factory) {
    sWindowFactory = std::move(factory);
}

// Takes effect at the next Init; null data brings the built-in archive back.
void SetBuiltInArchiveForTests(const std::uint8_t* data, std::size_t size) {
    sTestArchiveData = data;
    sTestArchiveSize = size;
}

// Undoes Init for the next test. The bridges let go first, so that none still leads to an object
// about to end. The installed hooks, the window factory and the test archive stay set.
void ResetStartupForTests() {
    WindowBridgeSetWindow(nullptr);
    CVarBridgeSetConsoleVariable(nullptr);
    ResourceBridgeSetResourceManager(nullptr);
    ControllerBridgeSetControlDeck(nullptr);
    CrashHandlerBridgeSetCrashHandler(nullptr);
    EventsBridgeSetEvents(nullptr);
    // The GUI host's windows hold the deck, which holds the window.
    if (sWindow && sWindow->GetGui()) {
        sWindow->GetGui()->RemoveAllGuiWindows();
    }
    sWindow.reset();
    sContext.reset();
}

} // namespace Port

// Returns false in one case, when the resource archive fails. The context, window, workers and
// control deck then remain in place, so a false result does not mean that nothing was made.
bool Init() {
    const nlohmann::json empty = nlohmann::json::object();

    // 1. The host runtime and the game's code reach the application through the hooks it hands
    // them. Console addresses in display lists are translated by the host runtime, which also knows
    // which colour images are the frame buffers the video interface shows.
    Port::InstallApplicationHooks();
    Orro::SetAddressResolver(Port_ResolveForInterpreter);
    Orro::SetViFrameBufferQuery(Port_IsSwapFramebuffer);

    // 2-3. The context, then the logger, so that everything after it can log. Until the log file
    // is open the logging library's own logger prints on the terminal: only what the user must see.
    if (spdlog::logger* early = spdlog::default_logger_raw()) {
        early->set_level(spdlog::level::warn);
    }
    sContext = Kit::Context::CreateInstance("Korvane", "korvane");
    sContext->Init(empty);
    Kit::Component::ChildrenList& children = sContext->GetChildren();
    auto logger = std::make_shared<Kit::Logger>("Korvane", Port_AppFilePath("logs/korvane.log"));
    // Added before its Init is tried, so the logger remains a child of the context even when the
    // log file cannot be opened.
    children.Add(logger);
    try {
        logger->Init(empty);
    } catch (const std::exception& e) {
        // Without its file the program still runs; the messages go to the console only.
        std::fprintf(stderr, "Korvane could not open its log file: %s\n", e.what());
    }

    // 4. The gamepad mapping database.
    Port::EnsureMappingDatabase();

    // 5-11. Settings, console variables and the settings every start adjusts.
    auto config = std::make_shared<Kit::Config>(Port_AppFilePath("korvane.cfg.json"), nullptr);
    children.Add(config);
    // The order matters from here to step 12: the window is built from this configuration and
    // these variables, so the resolution, the safe mode and vertical sync have to be settled
    // first.
    Port::ApplyBattleResolution(*config);
    auto cvars = std::make_shared<Kit::ConsoleVariable>(config);
    children.Add(cvars);
    CVarBridgeSetConsoleVariable(cvars);
    Port::ApplySafeMode(*config, *cvars);
    Port::ApplySpeedVsync(*cvars, Port_GetSpeed());
    Port::MigrateResolutionSettings(*cvars);

    // 12. The game window exists from here on; it opens only once the crash handler stands.
    if (sWindowFactory) {
        // A test's factory must return a window, not null: the steps below call it without a
        // check.
        sWindow = sWindowFactory(config, cvars);
    } else {
        sWindow = std::make_shared<Orro::Orro3dWindow>(std::vector<std::shared_ptr<Kit::GuiWindow>>{}, config, cvars);
    }

    // 13-14. Workers and resources.
    auto threadPool = std::make_shared<Kit::ThreadPool>(WorkerCount());
    children.Add(threadPool);
    auto resourceManager = std::make_shared<Kit::ResourceManager>(threadPool);
    children.Add(resourceManager);
    ResourceBridgeSetResourceManager(resourceManager);

    // 15-16. Controller mappings of older settings, then the aspect and the sound.
    Port::MigrateControllerSettings(*cvars);
    Port_ApplyAspectSettings();
    // Works from here because the context exists and the console variables are already among its
    // children.
    Port_ApplySoundVolumes();

    // 17. Controls.
    auto deck = std::make_shared<KVT::ControlDeck>(std::vector<std::uint16_t>{},
                                                   KVT::ControllerDefaultMappings::CreateStartupDefaults(),
                                                   ButtonNames(), sWindow, cvars);
    children.Add(deck);
    ControllerBridgeSetControlDeck(deck);

    // 18-19. The built-in archive must hold the shader list; nothing more is made without it.
    std::string error;
    try {
        if (sTestArchiveData != nullptr) {
            resourceManager->SetBuiltInArchive(Kit::kBuiltInArchiveName, sTestArchiveData, sTestArchiveSize);
        } else {
            Kit::RegisterBuiltInArchive(*resourceManager);
        }
        // Both lists are empty, so no archive is named by path; the built-in one was registered
        // just above, before the manager's Init.
        nlohmann::json resources = empty;
        resources["archivePaths"] = nlohmann::json::array();
        resources["validHashes"] = nlohmann::json::array();
        resourceManager->Init(resources);
        const std::shared_ptr<Kit::ArchiveManager> archives = resourceManager->GetArchiveManager();
        // An archive that loads but lacks this file counts as a failure too, which catches one
        // with the wrong contents.
        if (!archives || !archives->HasFile("port/shader_warmup.txt")) {
            error = "the resource archive has no shader list";
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Both failures, an exception and a missing shader list, meet here, after the try block, and
    // are reported once.
    if (!error.empty()) {
        ReportResourceFailure(error);
        return false;
    }

    // 20-21. Console and crash handler.
    auto console = std::make_shared<Kit::Console>();
    children.Add(console);
    console->Init(empty);
    auto crashHandler = std::make_shared<Kit::CrashHandler>();
    children.Add(crashHandler);
    CrashHandlerBridgeSetCrashHandler(crashHandler);

    // 22-23. The window opens.
    children.Add(sWindow);
    WindowBridgeSetWindow(sWindow);
    // The window makes its "Gfx Debugger" window through the maker the debugger's layer registers.
    KVT::RegisterGfxDebuggerWindow();
    sWindow->Init(empty);
    sWindow->SetCursorAutoHideSuppressed(true);
    // Applied a second time, now that the window has been initialised.
    Port_ApplyAspectSettings();
    ApplyWindowSwitches();

    // 24. Events.
    auto events = Kit::TickableComponent::Create<Kit::Events>();
    children.Add(events);
    EventsBridgeSetEvents(events);
    return true;
}
