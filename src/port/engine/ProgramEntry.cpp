// The program's entry. Sections: command line; ROM identity; ends of the process and relaunch;
// the main loop; Port_Main, the start-up sequence itself.

#include "port/engine/ProgramEntry.h"

#include "game/core/Game.h"
#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "kit/utils/MessageBox.h"
#include "kit/window/gui/Gui.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/backends/VulkanErrors.h"
#include "orro/backends/WindowErrors.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/DisplayLoss.h"
#include "port/engine/EngineStartup.h"
#include "port/engine/FrameLoop.h"
#include "port/engine/MissingTables.h"
#include "port/engine/SaveCarryOver.h"
#include "port/engine/Shutdown.h"
#include "port/engine/SignalHandlers.h"
#include "port/engine/VulkanFallback.h"
#include "port/enhancements/Enhancements.h"
#include "port/interp/PictureScheduling.h"
#include "port/language/Language.h"
#include "port/launcher/Launcher.h"
#include "port/RomCheck.h"
#include "port/runtime/Boot.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/Lifting.h"
#include "port/runtime/PacingStatistics.h"
#include "port/runtime/RomImage.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/TaskRunner.h"
#include "port/shader_warmup/ShaderWarmup.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kTaskTurnNs = 4000000;

// The game's code is part of the program; a boot that finds none is a fault of the build.
constexpr const char kBootFailed[] =
    "Korvane could not start the game: its boot found no game code in this build (an internal error). "
    "Please report it.";

// Init, with any failure it does not report itself turned into a message and status 1 rather than a
// crash report. A Vulkan failure goes on to the fallback.
bool StartEngine() {
    try {
        return Init();
    } catch (const Orro::VulkanFatalError&) {
        throw;
    } catch (const Orro::WindowOpenError& e) {
        // The kit's quit handler, installed in Init, only writes to a pipe that no loop reads now:
        // ours must be in force before the line, so that a quit signal after it ends the start.
        Port::InstallSignalHandlers();
        // No window, so most likely no box either: the line on standard error is what is sure to show.
        const std::string text =
            std::string("Korvane could not open a window: ") + e.what() + "; is a display set?";
        KIT_LOG_CRITICAL("{}", text);
        std::fprintf(stderr, "%s\n", text.c_str());
        Port::ShowErrorBoxUnlessHidden("Korvane", text.c_str());
        return false;
    } catch (const std::exception& e) {
        Port::InstallSignalHandlers();
        const std::string text = std::string("Korvane could not start: ") + e.what();
        KIT_LOG_CRITICAL("{}", text);
        std::fprintf(stderr, "%s\n", text.c_str());
        Port::ShowErrorBox("Korvane", text.c_str());
        return false;
    }
}

// A start that failed in Init: no window opened, so the end's steps that talk to one are left out,
// and the process ends without the destructors, which would tear the logger down after the logging
// library's own globals.
[[noreturn]] void EndFailedStart() {
    Port::RunShutdownSteps(true);
    std::fflush(nullptr);
    ::_exit(1);
}

// The reason the data folder cannot be made, or empty once it is there. Its missing parents are
// made too, as the user means the whole path.
std::string MakeDataFolder(const std::string& folder) {
    std::string made;
    std::size_t at = 0;
    do {
        at = folder.find('/', at + 1);
        made = folder.substr(0, at);
        if (made.empty() || ::mkdir(made.c_str(), 0755) == 0 || errno == EEXIST) {
            continue;
        }
        return std::strerror(errno);
    } while (at != std::string::npos);
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        return {};
    }
    const int error = errno;
    // A link whose target is gone (a disk not mounted): mkdir finds the link, stat finds nothing.
    char target[PATH_MAX];
    const ssize_t length = error == ENOENT ? ::readlink(folder.c_str(), target, sizeof target - 1) : -1;
    if (length > 0) {
        return "it is a link to " + std::string(target, static_cast<std::size_t>(length)) +
               ", which does not exist";
    }
    return std::strerror(error);
}

// The reason no file can be written in the folder, or empty: a file is made and removed there.
std::string WriteProbe(const std::string& folder) {
    std::string probe = folder + "/.korvane-home-check-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    const bool written = ::write(descriptor, "k", 1) == 1;
    const int error = errno;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return written ? std::string() : std::strerror(error);
}

// The data folder must be a folder the program can write, or no settings, layout or save could ever
// be kept: one that does not exist yet is made here, so that a place where none can be made (under
// /proc, behind a link to a disk not mounted, under a folder the user may not write) stops the start
// before the launcher runs and keeps nothing.
bool DataFolderIsUsable() {
    const char* home = std::getenv("KIT_HOME");
    if (home == nullptr || *home == '\0') {
        return true;
    }
    const std::string folder = Kit::Context::GetAppDirectoryPath();
    std::string text;
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 ? !S_ISDIR(status.st_mode) : errno == ENOTDIR) {
        text = "KIT_HOME (" + folder + ") is not a folder: name a folder there, or leave KIT_HOME unset.";
    } else if (const std::string reason = MakeDataFolder(folder); !reason.empty()) {
        text = "KIT_HOME (" + folder + ") cannot be made: " + reason +
               ". Name a folder you can write, or leave KIT_HOME unset.";
    } else if (const std::string reason = WriteProbe(folder); !reason.empty()) {
        text = "KIT_HOME (" + folder + ") cannot be written: " + reason +
               ". Name a folder you can write, or leave KIT_HOME unset.";
    } else {
        return true;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    Port::ShowErrorBoxUnlessHidden("Korvane", text.c_str());
    return false;
}

// The path's clause is the checked reader's ("does not exist", "is a folder", "cannot be opened
// (Permission denied)"); the box comes as for a wrong image, since either way no game starts.
void ReportUnreadableRom(const std::string& path, const Kit::RegularFileRead& found, bool fromCommandLine) {
    std::string text = "Could not read ROM '" + path + "': it " + found.Clause() + ".";
    if (fromCommandLine) {
        text += "\nUsage: korvane [path to Zantrel Velodra 2 (USA) .z64]";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    Port::ShowErrorBoxUnlessHidden("Korvane: could not read ROM", text.c_str());
}

// A word the shell takes as it stands: quoted when it holds anything but the usual path characters.
std::string ShellWord(const std::string& text) {
    const bool plain =
        !text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789_./+-:@%,=") == std::string::npos;
    if (plain) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

void ReportWrongRom(const std::string& path, const std::string& digest, unsigned long long size,
                    Port::RomByteOrder order) {
    const std::string text = Port_WrongRomText(path, digest, size, order);
    std::fprintf(stderr, "%s\n", text.c_str());
    const char* title = Port::AcceptedRomDigests().empty() && !digest.empty() ? "Korvane: no ROM digest"
                                                                              : "Korvane: wrong ROM";
    Port::ShowErrorBoxUnlessHidden(title, text.c_str());
}

} // namespace

namespace Port {

std::string StartCommand() {
    if (const char* given = std::getenv("PORT_START_COMMAND"); given != nullptr && *given != '\0') {
        return given;
    }
    // Without the folder a start by hand from elsewhere (the build tree's program, whose own folder
    // is the default) would keep its settings and saves somewhere else than this run.
    std::string folder;
    try {
        folder = Kit::Context::GetAppDirectoryPath();
    } catch (const std::exception&) {
        return "korvane";
    }
    // The home folder as ~, which the shell expands after the = and the program too: the command
    // is to fit the launcher's notice line.
    const char* home = std::getenv("HOME");
    const std::string prefix = home != nullptr && *home != '\0' ? std::string(home) + "/" : std::string();
    if (prefix.size() > 2 && folder.starts_with(prefix) && folder.size() > prefix.size()) {
        return "KIT_HOME=~/" + ShellWord(folder.substr(prefix.size())) + " korvane";
    }
    return "KIT_HOME=" + ShellWord(folder) + " korvane";
}

CommandLineAction ClassifyFirstArgument(int argc, const char* const* argv) {
    if (argc < 2 || argv[1] == nullptr) {
        return CommandLineAction::None;
    }
    const std::string first = argv[1];
    if (first == "--help") {
        return CommandLineAction::Help;
    }
    if (first == "--launcher") {
        return CommandLineAction::Launcher;
    }
    if (first == "--safe-mode") {
        return CommandLineAction::SafeMode;
    }
    return CommandLineAction::RomPath;
}

void EndProgram(int status) {
    // The process ends without destructors, so nothing else would keep what the run holds.
    RunShutdownSteps();
    std::fflush(nullptr);
    ::_exit(status);
}

void ShowErrorBox(const char* title, const char* text) {
    const BlockingWait wait;
    Kit::ShowErrorMessageBox(title, text);
}

void ShowErrorBoxUnlessHidden(const char* title, const char* text) {
    if (std::getenv("PORT_HIDDEN_WINDOW") == nullptr && std::getenv("PORT_HEADLESS") == nullptr) {
        ShowErrorBox(title, text);
    }
}

int ShowChoiceBox(const char* title, const char* text, const char* escapeButton, const char* returnButton) {
    const BlockingWait wait;
    return Kit::ShowChoiceMessageBox(title, text, escapeButton, returnButton);
}

bool ReadAndCheckRom(const std::string& path, bool fromCommandLine) {
    // Only a regular file is read, and only one of the release's size unless every image is
    // accepted: anything else is refused before a byte of it is held in memory, and one of another
    // size before any of it is hashed (a large or sparse file would take minutes). The one reader
    // opens it without blocking, so a named pipe never waits for a writer; its first two bytes tell
    // a dump in another byte order.
    std::vector<std::uint8_t> first;
    const Kit::RegularFileRead head = Kit::ReadRegularFileHead(path, kExpectedRomSize, 2, first);
    // PORT_ANY_ROM waives the digest, not the size: nothing beyond the 64 MiB the game addresses.
    if (head.status == Kit::RegularFileStatus::TooLarge ||
        (head.Read() && !AnyRomAccepted() && head.size != kExpectedRomSize)) {
        ReportWrongRom(path, {}, head.size, RomByteOrderOf(first.data(), first.size()));
        return false;
    }
    if (!head.Read()) {
        ReportUnreadableRom(path, head, fromCommandLine);
        return false;
    }
    if (const Kit::RegularFileRead image = ReadRomImage(path); !image.Read()) {
        ReportUnreadableRom(path, image, fromCommandLine);
        return false;
    }
    // PORT_ANY_ROM lets an image in another byte order through as it is, and the game then reads
    // its data wrongly: the launcher refuses such an image, the command line at least says so.
    if (AnyRomAccepted()) {
        const std::string hint = RomByteOrderHint(RomByteOrderOf(Port_RomData(), Port_RomSize()));
        if (!hint.empty()) {
            std::fprintf(stderr,
                         "[rom] %s: %s, the same dump in big-endian order. PORT_ANY_ROM starts it as it is, "
                         "and the game will not read it right.\n",
                         path.c_str(), hint.c_str());
        }
    }
    return Port_CheckRomIdentity(path);
}

MainLoopServices DefaultMainLoopServices() {
    return MainLoopServices{Port_MainLoopStep, Port_RunPendingTasks, Port_InterpHoldCheck, Port_WaitTasks,
                            Port_NowNs};
}

void RunMainLoop(const MainLoopServices& services) {
    while (!QuitSignalReceived() && services.step()) {
        const std::int64_t start = services.nowNs();
        do {
            services.runTasks();
            services.holdCheck();
        } while (services.waitTasks(1) && services.nowNs() - start < kTaskTurnNs && !QuitSignalReceived());
    }
}

} // namespace Port

std::string Port_WrongRomText(const std::string& path, const std::string& digest, unsigned long long size,
                              Port::RomByteOrder order) {
    const std::vector<std::string>& accepted = Port::AcceptedRomDigests();
    const auto expectedSize = static_cast<unsigned long long>(Port::kExpectedRomSize);
    char identity[256];
    if (digest.empty()) {
        std::snprintf(identity, sizeof identity, "size %llu bytes\nexpected %llu bytes (64 MiB, .z64)", size,
                      expectedSize);
    } else if (accepted.empty()) {
        std::snprintf(identity, sizeof identity, "SHA-1 %s (%llu bytes)", digest.c_str(), size);
    } else {
        std::snprintf(identity, sizeof identity, "SHA-1 %s (%llu bytes)\nexpected %s (%llu bytes, .z64)",
                      digest.c_str(), size, accepted[0].c_str(), expectedSize);
    }
    // A good dump in another byte order is the likeliest wrong image of all: say what to do with it.
    const std::string hint = Port::RomByteOrderHint(order);
    const std::string hintParagraph =
        hint.empty() ? std::string() : "\n\n" + hint + ", the same dump in big-endian order.";
    char text[1024];
    if (accepted.empty() && !digest.empty()) {
        // A build that knows no digest refuses every image of the release's size, the right one too:
        // that, not the image, is what the user has to mend, as the launcher says. Another size is
        // the image's own fault, and said as such below. The lines are broken here as in the
        // wrong-ROM text, the path on one of its own: the system's box does not wrap them.
        std::snprintf(
            text, sizeof text,
            "This build has no ROM digest, so it cannot check\n%s\nor any image: set KORVANE_ROM_SHA1 to "
            "the SHA-1 digest of Zantrel Velodra 2 (USA)\nand build again, as the README says.\n\n%s%s",
            path.c_str(), identity, hintParagraph.c_str());
        return text;
    }
    std::snprintf(
        text, sizeof text,
        "%s is not the original Zantrel Velodra 2 (USA) ROM.\n\n%s%s\n\nA different revision, a patched or "
        "translated ROM or a damaged dump does not work with the port.",
        path.c_str(), identity, hintParagraph.c_str());
    return text;
}

bool Port_CheckRomIdentity(const std::string& path) {
    std::string digest;
    const std::string verdict = Port_CheckRomBuffer(Port_RomData(), Port_RomSize(), &digest);
    if (verdict.empty()) {
        return true;
    }
    const Port::RomByteOrder order = Port::RomByteOrderOf(Port_RomData(), Port_RomSize());
    // The check hands back the digest of an image of the release's size; another size is the reason
    // by itself.
    ReportWrongRom(path, digest, Port_RomSize(), order);
    return false;
}

void Port_Relaunch() {
    std::fflush(nullptr);
    // A safe-mode start does not carry over to the restart.
    ::unsetenv("PORT_SAFE_MODE");
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) {
        std::strcpy(path, "/proc/self/exe");
    } else {
        path[length] = '\0';
    }
    char launcher[] = "--launcher";
    char* arguments[] = {path, launcher, nullptr};
    ::execv(path, arguments);
    std::fprintf(stderr, "[launcher] restart failed: %s\n", std::strerror(errno));
}

int Port_Main(int argc, char** argv) {
    const Port::CommandLineAction action = Port::ClassifyFirstArgument(argc, argv);
    if (action == Port::CommandLineAction::Help) {
        std::printf("%s\n", Port::kUsageText);
        return 0;
    }
    if (action == Port::CommandLineAction::Launcher || action == Port::CommandLineAction::SafeMode) {
        ::setenv("PORT_FORCE_LAUNCHER", "1", 1);
    }
    if (action == Port::CommandLineAction::SafeMode) {
        ::setenv("PORT_SAFE_MODE", "1", 1);
    }

    try {
        Port::InstallSignalHandlers();
        Port::WatchForDisplayLoss();
        if (!DataFolderIsUsable()) {
            return 1;
        }
        std::string path = action == Port::CommandLineAction::RomPath ? argv[1] : "";
        // A save the user names is never replaced by the one in the data folder nor copied over.
        const bool flashFileGiven = std::getenv("PORT_FLASH_FILE") != nullptr;

        if (!path.empty()) {
            if (!Port::ReadAndCheckRom(path, true)) {
                return 1;
            }
        } else {
            Port::Launcher::ExportFlashFilePath();
        }
        // With or without a path: a damaged settings file is set aside before the start-up's
        // first save would put defaults over it.
        const std::string message =
            Port::Launcher::LoadConfigWithRecovery(Port_AppFilePath("korvane.cfg.json"));
        if (!message.empty()) {
            std::fprintf(stderr, "[config] %s\n", message.c_str());
        }

        if (!StartEngine()) {
            EndFailedStart();
        }
        // The kit's crash handler installed its own handlers; ours must be the ones in force.
        Port::InstallSignalHandlers();
        Port::WatchForDisplayLoss();
        Port::MarkStartupDone();

        // The saves live in the data folder however the game is started: with an image path, the
        // paths set in the launcher are handed over as a start from it hands them over.
        if (!path.empty()) {
            Port::Launcher::ExportLauncherPaths();
        }
        if (!flashFileGiven) {
            Port::CarryOverWorkingFolderSave(Port_FlashFilePath());
        }

        // From here on the process always ends through EndProgram: threads run, and destructors
        // of the components must not.
        if (path.empty()) {
            bool restart = false;
            path = Port::Launcher::Run(Port_GetWindow(), restart);
            if (path.empty()) {
                if (restart) {
                    Port_Relaunch();
                }
                Port::EndProgram(0);
            }
            if (!Port::ReadAndCheckRom(path, false)) {
                Port::EndProgram(1);
            }
        }

        Lang_StartUp(path);

        Port::Launcher::EnsureFonts();
        Port::Enhancements::CreateWindows(Port_GetWindow()->GetGui());

        if (!Port_ShaderWarmup()) {
            Port::EndProgram(0);
        }

        // The game's heap, tables and address conversion serve the lifting and everything after.
        Game_InstallInterface();
        Port_BuildLiftImages(0);
        Lang_ApplyRomData();
        Port_LiftAudit();
        if (Boot_Start() != 0) {
            KIT_LOG_CRITICAL("{}", kBootFailed);
            std::fprintf(stderr, "%s\n", kBootFailed);
            Port::ShowErrorBoxUnlessHidden("Korvane", kBootFailed);
            Port::EndProgram(1);
        }
        const std::shared_ptr<Kit::Gui> gui = Port_GetWindow()->GetGui();
        Port::NoticeMissingTables(*Port_GetGameTables(), gui != nullptr ? gui->GetGameOverlay().get() : nullptr);

        Port::RunMainLoop();

        // The recording's end line is one of the end's steps.
        Port_RequestQuit();
        Port::EndProgram(0);
    } catch (const Orro::VulkanFatalError& e) {
        ExitAfterVulkanFailure(e.what());
    }
}
