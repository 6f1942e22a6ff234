#pragma once

// The korvane program: its command line, the start-up sequence, the main loop and the ways the
// process ends. main() only calls Port_Main, so tests can run the whole program in a death test.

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

// The orderly end of a run: the window's state and the settings are saved (the process ends
// without destructors, so nobody else would), output is flushed, then _exit(status).
[[noreturn]] void EndProgram(int status);

// What this build cannot do yet, in a box titled "Korvane"; none for a hidden or headless window
// (PORT_HIDDEN_WINDOW, PORT_HEADLESS), whose runs nobody watches.
void ShowMissingFeatureBox(const char* text);

// Runs the main loop until the window closes, the game quits or a quit signal arrives.
void RunMainLoop();

} // namespace Port

// The program. Returns only for "--help" and the early failures; every later end is _exit.
int Port_Main(int argc, char** argv);

// True when the image in memory is the expected release (or PORT_ANY_ROM); otherwise the user is
// told with the image's digest and an error box "Korvane: wrong ROM". The path names the image in
// the message.
bool Port_CheckRomIdentity(const std::string& path);
// The text of that message, cut to 1023 characters.
std::string Port_WrongRomText(const std::string& path, const std::string& digest, unsigned long long size);

// Replaces the process by a new run of the same executable with "--launcher" and without
// PORT_SAFE_MODE; returns only when that fails.
void Port_Relaunch();
