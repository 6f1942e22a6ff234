#pragma once

// The launcher's settings in memory: one record mirroring the "gLauncher." console variables (and a
// few of the port's own), loaded when the launcher starts, edited by its pages and written back
// whenever a page changed something. Paths are absolute in memory and kept relative to the
// application folder in the settings file when they lie inside it. Also the small helpers that
// build the keys and derive paths. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Port::Launcher {

// One player's Cartlink slot.
struct CartSlot {
    bool enabled = false;
    // The handheld cartridge's ROM.
    std::string rom;
    // Its battery save; empty means beside the ROM (CartSavePath).
    std::string save;
};

struct LauncherSettings {
    std::string rom;
    std::string save;
    // Another region's ROM whose text the game shows.
    std::string languageRom;
    // "en", "es", "jp", "pt", "de", "ko", "fr", "it", or empty; kept as it is.
    std::string textLanguage;
    bool languagePrompted = false;
    std::array<CartSlot, 4> carts{};
    bool autoPlay = false;
    // While off, battle cheats do not survive a launch.
    bool debug = false;
    bool interpolate = false;
    // 1 for a 16:9 picture, 0 for 4:3.
    int aspect = 0;
    // Window backend id: 1 DirectX 11, 2 OpenGL, 3 Metal, 4 Vulkan.
    int renderer = 0;
};

// After loading, a slot without a ROM is disabled and the renderer is one of OfferedBackends.
// Battle cheats left from a previous run are cleared while debug is off.
LauncherSettings LoadSettings();
// Writes every field back, then the console variables; "Window.Backend.*" of the settings file only
// when the renderer differs from it (the choice takes effect at the next start).
void SaveSettings(const LauncherSettings& settings);

// "gLauncher." + name.
std::string SettingKey(const std::string& name);
// "gLauncher.Lumo<slot + 1>." + name.
std::string CartSettingKey(int slot, const std::string& name);
// "saves/korvane.flash" in the application folder.
std::string DefaultFlashPath();
// The slot's save, else its ROM with the extension ".sav" (replaced or added), else empty.
std::string CartSavePath(const CartSlot& slot);

// The window backend of the application window; -1 without one.
int CurrentBackend();
// The window's available backends, with Vulkan (4) added when it is missing: it is always offered.
std::vector<int> OfferedBackends();
// "DirectX 11", "OpenGL", "Metal", "Vulkan" for 1 to 4, "?" otherwise.
const char* BackendName(int id);

// The language code of another region's ROM at the path, or empty. Remembers the last path with its
// size and modification time, so that asking again each frame costs two file-status reads.
std::string LanguageRomCode(const std::string& path);

// Tests only: how a language ROM is told (null: the languages' own), and the remembered answer
// forgotten.
using LanguageRomIdentifier = std::string (*)(const std::string& path);
void SetLanguageRomIdentifierForTests(LanguageRomIdentifier identifier);

} // namespace Port::Launcher
