#pragma once

// The korvane program: its command line, the start-up sequence, the main loop and the ways the
// process ends. main() only calls Port_Main, so tests can run the whole program in a death test.

#include "port/RomCheck.h"

#include <cstdint>
#include <string>

namespace Port {

inline constexpr const char kUsageText[] =
    "korvane [path to Zantrel Velodra 2 (USA) .z64]\n"
    "Without a ROM the launcher shows (ROM, save, Cartlink cartridges, graphics, sound, controls).\n"
    "--launcher: show the launcher even when Auto-play is on\n"
    "--safe-mode: the launcher, with the safest renderer selected";

// What the first argument asks for.
enum class CommandLineAction { Help, Launcher, SafeMode, RomPath, None };
CommandLineAction ClassifyFirstArgument(int argc, const char* const* argv);

// The orderly end of a run: the steps of port/engine/Shutdown.h (settings and window, the
// recording's end, the renderer's shutdown, the logger's), output is flushed, then _exit(status).
[[noreturn]] void EndProgram(int status);

// An error box the program waits on; a quit signal meanwhile ends the program and the box.
void ShowErrorBox(const char* title, const char* text);
// The same, but none for a hidden or headless window (PORT_HIDDEN_WINDOW, PORT_HEADLESS), whose runs
// nobody watches; the caller prints the text as well.
void ShowErrorBoxUnlessHidden(const char* title, const char* text);
// A warning box with two buttons the program waits on, as ShowErrorBox: 0 for the first button
// (Escape), 1 for the second (Return), -1 when no box could be shown.
int ShowChoiceBox(const char* title, const char* text, const char* escapeButton, const char* returnButton);

// Reads the cartridge image at `path` (Port_ReadRom) and checks it (Port_CheckRomIdentity). Refused
// without reading it: anything but a regular file ("Could not read ROM '<path>': it <the reason>",
// with the usage line when the path came from the command line, and a box) and, unless PORT_ANY_ROM,
// a file of another size than the release's (the wrong-ROM message with its size, at once and
// unhashed). Under PORT_ANY_ROM an image in another byte order is read with a "[rom]" hint on
// standard error. False once the user was told.
bool ReadAndCheckRom(const std::string& path, bool fromCommandLine);

// The command the program's texts give for a start by hand (a launcher without a file chooser asks
// for one), such that the start keeps the data folder in use: PORT_START_COMMAND when the script that
// started the program names itself there (scripts/run does), otherwise "KIT_HOME=<the data folder>
// korvane", the folder quoted for the shell where it has to be and a folder under HOME as ~/….
std::string StartCommand();

// What one main-loop turn calls; the defaults are the frame loop's and the host runtime's.
struct MainLoopServices {
    bool (*step)();
    void (*runTasks)();
    void (*holdCheck)();
    bool (*waitTasks)(std::uint32_t ms);
    std::int64_t (*nowNs)();
};
MainLoopServices DefaultMainLoopServices();

// Runs the main loop until the step says to end or a quit signal arrives. After each step the
// frame runner runs again while tasks keep coming, but for no longer than 4 ms.
void RunMainLoop(const MainLoopServices& services = DefaultMainLoopServices());

} // namespace Port

// The program. Returns only for "--help" and the early failures; every later end is _exit.
int Port_Main(int argc, char** argv);

// True when the image in memory is the expected release (or PORT_ANY_ROM); otherwise the user is
// told on standard error with the image's digest and, unless the window is hidden or headless, in an
// error box "Korvane: wrong ROM". The path names the image in the message.
bool Port_CheckRomIdentity(const std::string& path);
// The text of that message, cut to 1023 characters. An empty digest stands for an image refused by
// its size alone, which was never hashed. An image in another byte order gets the hint to use .z64.
// A build without a digest leads with that lack for an image of the release's size (the box is then
// "Korvane: no ROM digest") and does not call the image damaged.
std::string Port_WrongRomText(const std::string& path, const std::string& digest, unsigned long long size,
                              Port::RomByteOrder order = Port::RomByteOrder::BigEndian);

// Replaces the process by a new run of the same executable with "--launcher" and without
// PORT_SAFE_MODE; returns only when that fails.
void Port_Relaunch();
