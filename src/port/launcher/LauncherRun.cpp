// The launcher's entry and its own frame loop. Sections: the test script; window sizes, the renderer
// notice and the exports; Run.

#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherRun.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/window/gui/Gui.h"
#include "libtessaro/libkelvo/os.h"
#include "orro/Orro3dGui.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/ProgramEntry.h"
#include "port/engine/SignalHandlers.h"
#include "port/FrameDrawing.h"
#include "port/launcher/CartlinkSetup.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"
#include "port/launcher/StartChecks.h"
#include "port/save_editor/SaveEditor.h"
#include "port/Screenshots.h"

#include <imgui.h>
#include <nlohmann/json.hpp>
#include <SDL3/SDL.h>
#include <SDL3/SDL_vulkan.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <langinfo.h>

namespace fs = std::filesystem;

namespace Port::Launcher {

// ---- The test script ------------------------------------------------------------------------------

bool ParseScriptLine(std::string line, LauncherScriptEntry& entry) {
    // Trailing blanks go first, and with them the carriage return of a file with CRLF line ends,
    // which would otherwise become part of the argument.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    // An indented line is the same command: the frame number is the first word, not the empty one.
    line.erase(0, line.find_first_not_of(" \t"));
    // Blank lines and comments give no entry, and neither does a frame number without a command.
    // In these cases entry is left as it was.
    if (line.empty() || line[0] == '#') {
        return false;
    }
    const std::size_t first = line.find(' ');
    if (first == std::string::npos) {
        return false;
    }
    // "120 click 50 60" gives frame 120, command "click" and argument "50 60". A first word that
    // is no number reads as frame 0.
    entry.frame = static_cast<int>(std::strtol(line.substr(0, first).c_str(), nullptr, 10));
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string::npos) {
        entry.command = line.substr(first + 1);
        entry.argument.clear();
    } else {
        // The argument is the whole rest of the line, blanks included, so a "text" command can
        // type several words.
        entry.command = line.substr(first + 1, second - first - 1);
        entry.argument = line.substr(second + 1);
    }
    return true;
}

// Reads the script in file order, which is also the order in which commands of one frame are
// carried out. A file that cannot be read is reported on stderr and gives an empty script, so the
// launcher runs as if none had been named.
std::vector<LauncherScriptEntry> ReadScript(const std::string& path) {
    std::vector<LauncherScriptEntry> script;
    // A script is a short list of lines: through the checked reader, a FIFO never holds the first
    // frame and a device is never read without end.
    constexpr std::uint64_t kLargestScript = 1u << 20;
    std::string text;
    if (const Kit::RegularFileRead read = Kit::ReadRegularFile(path, kLargestScript, text); !read.Read()) {
        std::fprintf(stderr, "[launcher] the script %s %s: no script is run\n", path.c_str(),
                     read.Clause().c_str());
        return script;
    }
    std::istringstream in(text);
    std::string line;
    // One entry serves all lines: a line that parses sets all three fields, so nothing of the line
    // before is carried over.
    LauncherScriptEntry entry;
    while (std::getline(in, line)) {
        if (ParseScriptLine(line, entry)) {
            script.push_back(entry);
        }
    }
    return script;
}

namespace {

// The key names a script may use. Another name gives ImGuiKey_None, which Perform passes over
// without a message.
ImGuiKey ScriptKey(const std::string& name) {
    static const struct {
        const char* name;
        ImGuiKey key;
    } kKeys[] = {
        {"Enter", ImGuiKey_Enter}, {"Escape", ImGuiKey_Escape}, {"Tab", ImGuiKey_Tab},     {"Backspace", ImGuiKey_Backspace},
        {"Up", ImGuiKey_UpArrow},  {"Down", ImGuiKey_DownArrow}, {"Left", ImGuiKey_LeftArrow}, {"Right", ImGuiKey_RightArrow},
        {"S", ImGuiKey_S},         {"A", ImGuiKey_A},
    };
    for (const auto& entry : kKeys) {
        if (name == entry.name) {
            return entry.key;
        }
    }
    return ImGuiKey_None;
}

// The design point as the next frame's GUI places it: with the window's present size, which a
// resize earlier in the run has already changed while the GUI's viewport still has the old one.
ImVec2 ScriptPoint(const std::string& argument) {
    float x = 0.0f;
    float y = 0.0f;
    // A number missing from the argument leaves its coordinate at 0.
    std::sscanf(argument.c_str(), "%f %f", &x, &y);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImVec2 size = viewport->Size;
    // Without a window, or when its size cannot be read, the viewport's size stands.
    if (SDL_Window* first = MainWindowHandle()) {
        int width = 0;
        int height = 0;
        if (SDL_GetWindowSize(first, &width, &height) && width > 0 && height > 0) {
            size = ImVec2(static_cast<float>(width), static_cast<float>(height));
        }
    }
    const FrameGeometry geometry = ComputeFrameGeometry(viewport->Pos, size, DesignWidth(), DesignHeight());
    // With a scale of 1.5 and the origin at 0, 0, the design point 100, 40 lands on 150, 60.
    return ImVec2(geometry.origin.x + geometry.scale * x, geometry.origin.y + geometry.scale * y);
}

// A command of the script's frame, on the GUI's input queue.
void Perform(const LauncherScriptEntry& entry, bool& quit) {
    // "quit" and "vpad" need no GUI, so they are handled before the test for an ImGui context; the
    // other commands are dropped while there is none.
    if (entry.command == "quit") {
        quit = true;
        return;
    }
    if (entry.command == "vpad") {
        // "-" passes -1 in place of a button number.
        PressTestPadButton(entry.argument == "-" ? -1 : std::atoi(entry.argument.c_str()));
        return;
    }
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (entry.command == "key") {
        // rfind from position 0 tests for the prefix alone; its 5 characters are cut off before
        // the name is looked up.
        const bool ctrl = entry.argument.rfind("Ctrl+", 0) == 0;
        const ImGuiKey key = ScriptKey(ctrl ? entry.argument.substr(5) : entry.argument);
        if (key == ImGuiKey_None) {
            return;
        }
        // Ctrl goes down before the key and up after it, so the GUI sees the key pressed while
        // Ctrl is held.
        if (ctrl) {
            io.AddKeyEvent(ImGuiMod_Ctrl, true);
        }
        io.AddKeyEvent(key, true);
        // Press and release are queued together; ImGui by default spreads such events over
        // successive frames, so the press is still seen.
        io.AddKeyEvent(key, false);
        if (ctrl) {
            io.AddKeyEvent(ImGuiMod_Ctrl, false);
        }
    } else if (entry.command == "text") {
        io.AddInputCharactersUTF8(entry.argument.c_str());
    } else if (entry.command == "move" || entry.command == "click") {
        const ImVec2 at = ScriptPoint(entry.argument);
        // The position is queued ahead of the button, so the click lands on the point given and
        // not where the pointer was before.
        io.AddMousePosEvent(at.x, at.y);
        if (entry.command == "click") {
            io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
            io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
        }
    } else if (entry.command == "wheel") {
        io.AddMouseWheelEvent(0.0f, static_cast<float>(std::strtod(entry.argument.c_str(), nullptr)));
    }
}

} // namespace

// ---- Window sizes, the renderer notice and the exports ----------------------------------------------

WindowSize LauncherWindowSize(float displayScale, float pixelDensity, std::optional<WindowSize> usableArea,
                              float designWidth, float designHeight) {
    // Window sizes are in window coordinates, so the pixel density is taken out of the display
    // scale: scale 2 at density 2 gives 1. A density below 1 counts as 1.
    float scale = displayScale / std::max(pixelDensity, 1.0f);
    if (usableArea) {
        // The tighter side decides, with 32 units of width and 80 of height left free. For a
        // design of 960 x 640 on a usable area of 1920 x 1080, the limits are 1.97 and 1.5625, so
        // a display scale of 2 gives 1500 x 1000.
        scale = std::min({scale, (static_cast<float>(usableArea->width) - 32.0f) / designWidth,
                          (static_cast<float>(usableArea->height) - 80.0f) / designHeight});
    }
    // An unknown display scale of 0, or an area smaller than the margins, gives an empty size, and
    // SizeForLauncher then leaves the window's size alone. Written as a negation, the test also
    // catches NaN.
    if (!(scale > 0.0f)) {
        return {};
    }
    return {static_cast<int>(std::lround(designWidth * scale)), static_cast<int>(std::lround(designHeight * scale))};
}

WindowSize StartWindowSize(int savedHeight, int aspect) {
    // The height is kept and the width follows from the aspect: 720 lines give 1280 for aspect 1
    // and 960 for the others.
    return {aspect == 1 ? savedHeight * 16 / 9 : savedHeight * 4 / 3, savedHeight};
}

// Explains why the chosen renderer is not running. For Vulkan it finds the cause by loading the
// library through SDL; the others get a general sentence.
std::string RendererNotice(int failedBackend) {
    if (failedBackend != 4) {
        const char* name = failedBackend == 1   ? "DX11"
                           : failedBackend == 2 ? "OpenGL"
                           : failedBackend == 3 ? "Metal"
                                                : "?";
        return std::string(name) + " could not start on this computer.";
    }
    // SDL loads Vulkan through its video subsystem, which therefore has to be up. SDL counts these
    // calls, so the SDL_QuitSubSystem at the end takes back only this one.
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        return "Vulkan could not start on this computer.";
    }
    std::string notice;
    // When the loader library opens, a driver is not what is missing, so the notice speaks of the
    // device. The load is undone at once, as it was only a test.
    if (SDL_Vulkan_LoadLibrary(nullptr)) {
        SDL_Vulkan_UnloadLibrary();
        // SDL's error text is the only thing that tells a build without Vulkan from a computer
        // without a driver, so it is read directly after the failed load.
        notice = "Vulkan could not start: the Vulkan driver lists no graphics device.";
    } else if (std::string(SDL_GetError()).find("not configured") != std::string::npos) {
        notice = "This build has no Vulkan support (SDL was built without it: rebuild the SDL3 package with its "
                 "Vulkan feature, SDL_VULKAN=ON).";
    } else {
        notice = "Vulkan could not start: no Vulkan driver is installed.";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return notice;
}

namespace {

// The save PORT_FLASH_FILE named when the launcher came up: a start from it plays the save chosen
// there instead, and says so once.
std::string sFlashFileFromEnvironment;

} // namespace

// Hands the chosen files to the game through environment variables. With keepEnvironment,
// variables already set win over the settings; without it, the launcher's save and cartridges
// replace them. The language ROM yields to a variable already set in either case.
void ExportStartPaths(const LauncherSettings& settings, bool keepEnvironment) {
    // Only a start by the launcher's own choice sets the variable's save aside. It is said when
    // the two paths differ, and the clearing below keeps it from being said again.
    if (!keepEnvironment && !settings.save.empty() && !sFlashFileFromEnvironment.empty()) {
        if (sFlashFileFromEnvironment != settings.save) {
            const std::string text =
                "[save] PORT_FLASH_FILE (" + sFlashFileFromEnvironment +
                ") is not used by a start from the launcher, which plays the save chosen there: " +
                settings.save +
                ". To play on the other one, start with an image path: PORT_FLASH_FILE=<save> " +
                Port::StartCommand() + " <image>.";
            std::fprintf(stderr, "%s\n", text.c_str());
            KIT_LOG_INFO("{}", text);
        }
        sFlashFileFromEnvironment.clear();
    }
    // An empty save in the settings leaves the variable as it is.
    if (!settings.save.empty() && !(keepEnvironment && std::getenv("PORT_FLASH_FILE") != nullptr)) {
        std::error_code ignored;
        // The save's folder may not exist at a first start. A failure is ignored here, and the
        // path is exported all the same.
        fs::create_directories(fs::path(settings.save).parent_path(), ignored);
        ::setenv("PORT_FLASH_FILE", settings.save.c_str(), 1);
    }
    for (std::size_t slot = 0; slot < settings.carts.size(); ++slot) {
        const CartSlot& cart = settings.carts[slot];
        // A slot that is off or has no ROM exports nothing, and variables already set for it stay.
        if (!cart.enabled || cart.rom.empty()) {
            continue;
        }
        // The first slot's variables carry no number, the second's end in 2: PORT_LUMO_ROM, then
        // PORT_LUMO_ROM2.
        const std::string digit = slot == 0 ? "" : std::to_string(slot + 1);
        const std::string romVariable = "PORT_LUMO_ROM" + digit;
        const std::string saveVariable = "PORT_LUMO_SAVE" + digit;
        // A slot the environment names is the user's for this run, its ROM and save together.
        if (keepEnvironment &&
            (std::getenv(romVariable.c_str()) != nullptr || std::getenv(saveVariable.c_str()) != nullptr)) {
            continue;
        }
        ::setenv(romVariable.c_str(), cart.rom.c_str(), 1);
        ::setenv(saveVariable.c_str(), CartSavePath(cart).c_str(), 1);
    }
    // A path is exported only when LanguageRomCode recognises the file.
    if (std::getenv("PORT_LANGUAGE_ROM") == nullptr && !LanguageRomCode(settings.languageRom).empty()) {
        ::setenv("PORT_LANGUAGE_ROM", settings.languageRom.c_str(), 0);
    }
}

void ExportLauncherPaths() {
    // The settings go first and fill in what the environment leaves open; the call after it then
    // finds PORT_FLASH_FILE set, or falls back to the default path.
    ExportStartPaths(LoadSettings(), true);
    ExportFlashFilePath();
}

void ExportFlashFilePath() {
    if (const char* given = std::getenv("PORT_FLASH_FILE"); given != nullptr) {
        // Remembered so that ExportStartPaths can tell when a start from the launcher plays
        // another save.
        sFlashFileFromEnvironment = given;
        return;
    }
    const std::string path = DefaultFlashPath();
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    ::setenv("PORT_FLASH_FILE", path.c_str(), 1);
}

// ---- Run --------------------------------------------------------------------------------------------

namespace {

std::int64_t MonotonicNs() {
    // The steady clock does not jump when the system time is set, so frame gaps measured with it
    // hold.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool EnvPresent(const char* name) {
    // Only presence counts: a variable set to nothing or to 0 is also present.
    return std::getenv(name) != nullptr;
}

// Automatic play: everything is ready and nobody asked to see the launcher.
bool SkipsLauncher(const LauncherSettings& settings, bool shiftHeld) {
    // Any one of these brings the launcher up: automatic play off, Shift held, the variable set,
    // handheld mode, or a ROM that CheckRom complains about.
    if (!settings.autoPlay || shiftHeld || EnvPresent("PORT_FORCE_LAUNCHER") || HandheldMode() ||
        !CheckRom(settings).empty()) {
        return false;
    }
    const SetupIssues issues =
        CheckCartlinkSetup(Kit::Context::GetAppDirectoryPath(), settings.save, CartSlotsForCheck(settings));
    // Warnings count as well as errors, so that the player gets to see them before the game
    // starts.
    return issues.errors.empty() && issues.warnings.empty();
}

std::shared_ptr<Kit::Config> ContextConfig(const std::shared_ptr<Orro::Orro3dWindow>& window) {
    // Each step may come up empty, and the result is then null; callers test it before use.
    const std::shared_ptr<Kit::Context> context = window ? window->GetContext() : nullptr;
    return context ? context->GetChildren().Get<Kit::Config>() : nullptr;
}

// X11 takes a window title through the C library's character type: in the "C" locale the UTF-8
// bytes land in WM_NAME as Latin-1 and _NET_WM_NAME is not written at all. The title is set with a
// UTF-8 character type for that one call, and the program's own locale is put back after it.
void SetUtf8WindowTitle(SDL_Window* sdlWindow, const char* title) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale call may overwrite the text the pointer leads to.
    const std::string before = current != nullptr ? current : "C";
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // A locale that is already UTF-8 is not touched, neither here nor after the title is set.
    if (!utf8) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    SDL_SetWindowTitle(sdlWindow, title);
    if (!utf8) {
        std::setlocale(LC_CTYPE, before.c_str());
    }
}

// The launcher's size on the window's display; the size before, for the game's window after it.
WindowSize SizeForLauncher(SDL_Window* sdlWindow) {
    WindowSize saved;
    // Read before the resize below, since this is the size RestoreForGame goes back to.
    SDL_GetWindowSize(sdlWindow, &saved.width, &saved.height);
    const SDL_DisplayID display = SDL_GetDisplayForWindow(sdlWindow);
    std::optional<WindowSize> usable;
    SDL_Rect bounds{};
    // Without usable bounds, LauncherWindowSize works from the display scale alone.
    if (display != 0 && SDL_GetDisplayUsableBounds(display, &bounds)) {
        usable = WindowSize{bounds.w, bounds.h};
    }
    const WindowSize size = LauncherWindowSize(SDL_GetWindowDisplayScale(sdlWindow),
                                               SDL_GetWindowPixelDensity(sdlWindow), usable, DesignWidth(),
                                               DesignHeight());
    if (size.width > 0 && size.height > 0) {
        SDL_SetWindowSize(sdlWindow, size.width, size.height);
        SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    SetUtf8WindowTitle(sdlWindow, "Korvane \xE2\x80\x94 Launcher");
    // The first frame and the script's first points then see the new size.
    SDL_SyncWindow(sdlWindow);
    return saved;
}

// The game's window as it was, in the picture's shape, and fullscreen again when the settings say.
void RestoreForGame(const std::shared_ptr<Orro::Orro3dWindow>& window, SDL_Window* sdlWindow, WindowSize saved,
                    int aspect) {
    // No size was saved when the launcher found the window fullscreen; its size and title are then
    // left alone. Otherwise only the saved height is used, and the width comes from the aspect.
    if (sdlWindow != nullptr && saved.width > 0 && saved.height > 0) {
        const WindowSize size = StartWindowSize(saved.height, aspect);
        SDL_SetWindowSize(sdlWindow, size.width, size.height);
        const SDL_DisplayID display = SDL_GetDisplayForWindow(sdlWindow);
        SDL_SetWindowPosition(sdlWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        SetUtf8WindowTitle(sdlWindow, "Korvane");
    }
    if (const std::shared_ptr<Kit::Config> config = ContextConfig(window)) {
        const bool fullscreen = config->GetBool("Window.Fullscreen.Enabled", false);
        // Switched only on a difference, after the windowed size is set, so that leaving
        // fullscreen later has that size to return to.
        if (fullscreen != window->IsFullscreen()) {
            window->SetFullscreen(fullscreen);
        }
    }
}

} // namespace

// Runs the launcher until a start, a quit or a restart, and returns the ROM to play; an empty
// string means no game is started. It has its own frame loop, so the caller gets control back only
// when the choice is made. The launcher window changes settings, start, quit and restart through
// the pointers it is given, and the loop looks at them before each frame.
std::string Run(const std::shared_ptr<Orro::Orro3dWindow>& window, bool& restart) {
    LauncherSettings settings = LoadSettings();
    bool start = false;
    bool quit = false;
    if (!window) {
        return {};
    }
    // Events are handled first so that the Shift state asked for next is up to date.
    window->HandleEvents();
    const bool shiftHeld = (SDL_GetModState() & SDL_KMOD_SHIFT) != 0;
    if (SkipsLauncher(settings, shiftHeld)) {
        // The paths are exported on this way too, as the game takes them from the environment; the
        // window was not resized and needs no restoring.
        ExportStartPaths(settings);
        return settings.rom;
    }

    SDL_Window* sdlWindow = MainWindowHandle();
    WindowSize saved;
    // A fullscreen window keeps its size, and nothing is saved for it.
    if (sdlWindow != nullptr && !window->IsFullscreen()) {
        saved = SizeForLauncher(sdlWindow);
    }

    BuildFontSet();
    const std::shared_ptr<Kit::Gui> gui = window->GetGui();
    // Null when there is no GUI or it is of another class; the launcher window is given the
    // pointer as it is.
    auto* renderGui = dynamic_cast<Orro::Orro3dGui*>(gui.get());
    // The players page lists the pads of the control deck.
    std::uint8_t controllerBits = 0;
    std::uint8_t status[16] = {};
    osContInit(nullptr, &controllerBits, status);

    // The window gets the addresses of this function's own variables, so it has to leave the GUI
    // again before Run returns.
    auto launcher = std::make_shared<LauncherWindow>(&settings, &start, &quit, &restart, renderGui, window);
    // A stored renderer that differs from the one in use counts as one that failed to start; 0
    // stands for no failure.
    const int failedBackend = settings.renderer == CurrentBackend() ? 0 : settings.renderer;
    if (failedBackend != 0) {
        const std::string notice = RendererNotice(failedBackend);
        std::fprintf(stderr, "[launcher] %s\n", notice.c_str());
        launcher->SetBackendNotice(failedBackend, notice);
    }
    launcher->Init(nlohmann::json::object());
    launcher->Show();
    if (gui) {
        gui->AddGuiWindow(launcher);
    }

    const char* playAfterText = std::getenv("PORT_LAUNCHER_PLAY_AFTER");
    // A value that is no number reads as 0, which allows a start from the first frame on.
    const long playAfter = playAfterText != nullptr ? std::strtol(playAfterText, nullptr, 10) : 0;
    const bool tracePacing = EnvPresent("PORT_TRACE_PACING");
    std::int64_t lastFrame = MonotonicNs();
    if (EnvPresent("PORT_TEST_UNKNOWN_PAD")) {
        AttachTestPad();
    }
    const char* scriptPath = std::getenv("PORT_LAUNCHER_SCRIPT");
    const std::vector<LauncherScriptEntry> script =
        scriptPath != nullptr ? ReadScript(scriptPath) : std::vector<LauncherScriptEntry>{};
    const char* shotPath = std::getenv("PORT_LAUNCHER_SHOT");
    // A scripted run sees only its own input, however busy the display and the machine.
    if (gui && !script.empty()) {
        gui->SetScriptedInput(true);
    }

    // The picture is the GUI alone; the launcher window draws in it.
    Orro::DisplayCommand endOfList[1] = {{0xDF000000ull, 0}};
    const Orro::MatrixOverrideMap noReplacements;
    for (int frame = 0; !start && !quit && !restart; ++frame) {
        // A quit signal ends the launcher as a closed window does.
        if (!window->IsRunning() || QuitSignalReceived()) {
            break;
        }
        window->HandleEvents();
        if (QuitSignalReceived()) {
            break;
        }
        Port_DebugMinimizeHook(static_cast<std::uint64_t>(frame));
        for (const LauncherScriptEntry& entry : script) {
            if (entry.frame == frame) {
                // A "shot" does nothing on its own frame and saves on the two after it, once its
                // frame has been drawn. A shot at 100 is written at 101 and again at 102, to the
                // same file; a quit at 100 would end the loop before either.
                Perform(entry, quit);
            } else if (entry.command == "shot" && (entry.frame == frame - 1 || entry.frame == frame - 2)) {
                Port_SaveScreenshotPpm(entry.argument.c_str());
            }
        }
        // The script's input is queued before this call, so the frame drawn here can already take
        // it up.
        window->DrawFrame(endOfList, noReplacements);

        const std::int64_t now = MonotonicNs();
        // 40'000'000 ns are 40 ms. Frame 0 is left out because its gap would include the setup
        // before the loop.
        if (tracePacing && frame > 0 && now - lastFrame > 40'000'000) {
            std::fprintf(stderr, "[launcher] frame %d came %.0f ms after the last\n", frame,
                         static_cast<double>(now - lastFrame) / 1e6);
        }
        // Tried again on each frame from playAfter on, until the ROM passes and ConfirmStart
        // agrees.
        if (playAfterText != nullptr && frame >= playAfter && CheckRom(settings).empty() && ConfirmStart(settings)) {
            start = true;
        }
        // The picture is written on frames 58, 59 and 60, each over the last, and the launcher
        // quits on 60.
        if (shotPath != nullptr && frame >= 58) {
            Port_SaveScreenshotPpm(shotPath);
            quit = frame >= 60;
        }
        lastFrame = now;
    }

    if (gui) {
        gui->RemoveGuiWindow(launcher->GetName());
        gui->SetScriptedInput(false);
    }
    SaveEditor::Global().MarkClosed();
    // Saved on each way out of the loop, so choices made before a quit or a restart are kept.
    SaveSettings(settings);
    // A restart wins over a start asked for in the same frame.
    if (!start || restart) {
        return {};
    }

    RestoreForGame(window, sdlWindow, saved, settings.aspect);
    // Comes after the loop so that it exports the files chosen in it, replacing what the
    // environment held.
    ExportStartPaths(settings);
    return settings.rom;
}

} // namespace Port::Launcher
