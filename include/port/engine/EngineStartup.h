#pragma once

// The engine start-up: the application context and its ten components, in a fixed order, with the
// port's settings migrations and default controller mappings in between.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kit {
class Config;
class ConsoleVariable;
class Context;
} // namespace Kit

namespace Orro {
class Orro3dWindow;
}

// Builds the application; false after a resource failure (already reported to the user).
bool Init();
// The game window, made by Init; empty before.
std::shared_ptr<Orro::Orro3dWindow> Port_GetWindow();
// A file of that name in the application directory.
std::string Port_AppFilePath(const std::string& name);
// The sound settings from the console variables to the audio output.
void Port_ApplySoundVolumes();

namespace Port {

inline constexpr const char kMappingDatabaseName[] = "gamecontrollerdb.txt";
inline constexpr const char kMappingDatabaseHeader[] =
    "# SDL game controller mappings, one per line (see the community database at "
    "https://github.com/mdqinc/SDL_GameControllerDB).\n"
    "# SDL knows the common controllers already: add a line here only for a controller it does not.\n";

std::shared_ptr<Kit::Context> GetContext();

// The start-up's settings steps, in Init's order; each works on the components given.
// PORT_BATTLE_RES as the window size.
void ApplyBattleResolution(Kit::Config& config);
// PORT_SAFE_MODE: OpenGL and no automatic play.
void ApplySafeMode(Kit::Config& config, Kit::ConsoleVariable& consoleVariables);
// Vertical sync is off while the game runs faster than normal, and the user's choice comes back.
void ApplySpeedVsync(Kit::ConsoleVariable& consoleVariables, double speed);
// The resolution block of older settings files, and the settings every start forces.
void MigrateResolutionSettings(Kit::ConsoleVariable& consoleVariables);
// The controller mappings of older settings files.
void MigrateControllerSettings(Kit::ConsoleVariable& consoleVariables);
// Writes the mapping database's header when no application folder has the file.
void EnsureMappingDatabase();

// Tests only: the window Init makes (the render window when empty), and the resource archive it
// registers as the built-in one (the program's own when null).
using WindowFactory = std::function<std::shared_ptr<Orro::Orro3dWindow>(std::shared_ptr<Kit::Config>,
                                                                        std::shared_ptr<Kit::ConsoleVariable>)>;
void SetWindowFactoryForTests(WindowFactory factory);
void SetBuiltInArchiveForTests(const std::uint8_t* data, std::size_t size);
// Lets the context and the window go.
void ResetStartupForTests();

} // namespace Port
