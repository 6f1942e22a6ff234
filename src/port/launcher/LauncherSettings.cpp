/*
 * Moves the launcher's settings between the program's console variables and a LauncherSettings
 * value. LoadSettings builds the value, resolving stored paths against the program's folder and
 * replacing a renderer that is not offered; SaveSettings writes it back and puts the renderer into
 * the window's configuration for the next start. Loading is not a plain read: it can also clear
 * active cheats. Beside these stand the rules for default save paths and renderer names, and a
 * memory of one answer about the language ROM.
 */
#include "port/launcher/LauncherSettings.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "kit/window/Window.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "port/enhancements/Enhancements.h"
#include "port/language/Language.h"
#include "port/launcher/FileHelpers.h"
#include "port/Resolution.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace Port::Launcher {

namespace {

constexpr int kVulkan = 4;

std::string ReadText(const std::string& key, const std::string& fallback = {}) {
    const char* value = CVarGetString(key.c_str(), fallback.c_str());
    // A null from the bridge gives the fallback, as std::string cannot be built from it.
    return value != nullptr ? std::string(value) : fallback;
}

bool ReadBool(const std::string& key) {
    return CVarGetInteger(key.c_str(), 0) != 0;
}

void WriteBool(const std::string& key, bool value) {
    CVarSetInteger(key.c_str(), value ? 1 : 0);
}

void WriteText(const std::string& key, const std::string& value) {
    CVarSetString(key.c_str(), value.c_str());
}

// The one remembered answer of LanguageRomCode.
struct LanguageRomMemory {
    // False until a first answer is stored, so the empty fields below are not taken for one.
    bool valid = false;
    std::string path;
    FileStamp stamp;
    std::string code;
};
LanguageRomMemory sLanguageRom;
LanguageRomIdentifier sIdentifier = nullptr;

} // namespace

std::string SettingKey(const std::string& name) {
    return "gLauncher." + name;
}

std::string CartSettingKey(int slot, const std::string& name) {
    // Slots count from 0 in the code and from 1 in the key: slot 0 and "Rom" give
    // "gLauncher.Lumo1.Rom".
    return "gLauncher.Lumo" + std::to_string(slot + 1) + "." + name;
}

std::string DefaultFlashPath() {
    return Kit::Context::GetPathRelativeToAppDirectory("saves/korvane.flash");
}

std::string CartSavePath(const CartSlot& slot) {
    // A save chosen by hand wins. Otherwise the save lies beside the ROM under its name, so
    // "roms/a.bin" gives "roms/a.sav"; with neither path set the result is empty.
    if (!slot.save.empty()) {
        return slot.save;
    }
    if (slot.rom.empty()) {
        return {};
    }
    return fs::path(slot.rom).replace_extension(".sav").native();
}

int CurrentBackend() {
    const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow();
    // Without a window the answer is -1, which is no renderer's number.
    return window ? static_cast<int>(window->GetWindowBackend()) : -1;
}

std::vector<int> OfferedBackends() {
    std::vector<int> offered;
    if (const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow()) {
        if (const auto available = window->GetAvailableWindowBackends()) {
            for (const Kit::WindowBackend backend : *available) {
                offered.push_back(static_cast<int>(backend));
            }
        }
    }
    // Vulkan is on the list even when the window does not report it, and is added only when
    // missing, so it does not appear twice.
    if (std::find(offered.begin(), offered.end(), kVulkan) == offered.end()) {
        offered.push_back(kVulkan);
    }
    return offered;
}

// The numbers match those RendererNotice tests. SaveSettings also writes these names into the
// configuration, so they are more than labels on a page.
const char* BackendName(int id) {
    switch (id) {
    case 1:
        return "DirectX 11";
    case 2:
        return "OpenGL";
    case 3:
        return "Metal";
    case 4:
        return "Vulkan";
    default:
        return "?";
    }
}

LauncherSettings LoadSettings() {
    const fs::path appDir = Kit::Context::GetAppDirectoryPath();
    const auto resolve = [&](const std::string& key, const std::string& fallback = {}) {
        // Stored paths may be relative to the program's folder; SaveSettings turns them back with
        // StorablePath.
        return ResolveStoredPath(ReadText(key, fallback), appDir);
    };

    LauncherSettings settings;
    settings.rom = resolve(SettingKey("Rom"));
    settings.save = resolve(SettingKey("Save"), DefaultFlashPath());
    settings.languageRom = resolve(SettingKey("LanguageRom"));
    settings.textLanguage = ReadText("gPort.TextLanguage");
    settings.languagePrompted = ReadBool(SettingKey("LanguagePrompted"));
    for (int slot = 0; slot < static_cast<int>(settings.carts.size()); ++slot) {
        CartSlot& cart = settings.carts[static_cast<std::size_t>(slot)];
        cart.rom = resolve(CartSettingKey(slot, "Rom"));
        // A slot without a ROM loads as off, whatever was stored.
        cart.enabled = !cart.rom.empty() && ReadBool(CartSettingKey(slot, "Enabled"));
        // Left empty when none was chosen; CartSavePath then derives it from the ROM.
        cart.save = resolve(CartSettingKey(slot, "Save"));
    }
    settings.autoPlay = ReadBool(SettingKey("AutoPlay"));
    settings.debug = ReadBool(SettingKey("Debug"));
    // Loading is where cheats left from an earlier run go, unless debugging keeps them.
    if (!settings.debug && Cheats_AnyActive()) {
        Cheats_ClearAll();
    }
    settings.interpolate = ReadBool("gPort.Interpolate");
    settings.aspect = Port_IsWideAspect();
    const int inUse = CurrentBackend();
    // With nothing stored, the renderer in use is the choice, so Run sees no failed renderer at a
    // first start.
    settings.renderer = CVarGetInteger(SettingKey("Renderer").c_str(), inUse);
    const std::vector<int> offered = OfferedBackends();
    // A number stored on another system, such as one for Metal, may not be offered here and gives
    // way to the renderer in use.
    if (std::find(offered.begin(), offered.end(), settings.renderer) == offered.end()) {
        settings.renderer = inUse;
    }
    return settings;
}

void SaveSettings(const LauncherSettings& settings) {
    const fs::path appDir = Kit::Context::GetAppDirectoryPath();
    const auto store = [&](const std::string& key, const std::string& path) {
        WriteText(key, StorablePath(path, appDir));
    };

    store(SettingKey("Rom"), settings.rom);
    store(SettingKey("Save"), settings.save);
    store(SettingKey("LanguageRom"), settings.languageRom);
    WriteText("gPort.TextLanguage", settings.textLanguage);
    WriteBool(SettingKey("LanguagePrompted"), settings.languagePrompted);
    for (int slot = 0; slot < static_cast<int>(settings.carts.size()); ++slot) {
        const CartSlot& cart = settings.carts[static_cast<std::size_t>(slot)];
        WriteBool(CartSettingKey(slot, "Enabled"), cart.enabled);
        store(CartSettingKey(slot, "Rom"), cart.rom);
        store(CartSettingKey(slot, "Save"), cart.save);
    }
    WriteBool(SettingKey("AutoPlay"), settings.autoPlay);
    WriteBool(SettingKey("Debug"), settings.debug);
    WriteBool("gPort.Interpolate", settings.interpolate);
    CVarSetInteger("gPort.Aspect", settings.aspect);
    // Called after the variable is set, so that the new aspect is the one applied.
    Port_ApplyAspectSettings();
    CVarSetInteger(SettingKey("Renderer").c_str(), settings.renderer);

    // The renderer the window opens with at the next start; the file is written only for a change.
    const std::shared_ptr<Kit::Window> window = WindowBridgeGetWindow();
    // Without a window or context there is no configuration to write, and the settings are saved
    // as console variables alone.
    const std::shared_ptr<Kit::Context> context = window ? window->GetContext() : nullptr;
    if (const std::shared_ptr<Kit::Config> config = context ? context->GetChildren().Get<Kit::Config>() : nullptr) {
        // A missing entry reads as -1, which differs from a real renderer's number and so gets
        // written.
        if (config->GetInt("Window.Backend.Id", -1) != settings.renderer) {
            config->SetInt("Window.Backend.Id", settings.renderer);
            config->SetString("Window.Backend.Name", BackendName(settings.renderer));
            config->Save();
        }
    }
    // Comes last, after all the variables above have been set.
    CVarSave();
}

// Gives the code of the language ROM at path, or an empty string for no path or a file that cannot
// be read. The file is identified again only when the path or its stamp has changed, so repeated
// calls for one file cost a stamp each.
std::string LanguageRomCode(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    FileStamp stamp;
    const bool read = ReadFileStamp(path, stamp);
    LanguageRomMemory& memory = sLanguageRom;
    if (memory.valid && memory.path == path && memory.stamp == stamp) {
        return memory.code;
    }
    // The old answer is replaced before the file is identified, with an empty code, so an
    // unreadable file leaves nothing of the ROM before it.
    memory = {true, path, stamp, {}};
    if (read) {
        memory.code = sIdentifier != nullptr ? sIdentifier(path) : Lang_LanguageRomCode(path);
    }
    return memory.code;
}

void SetLanguageRomIdentifierForTests(LanguageRomIdentifier identifier) {
    sIdentifier = identifier;
    // Forgets the remembered answer, which came from the identifier before; a null identifier
    // brings Lang_LanguageRomCode back.
    sLanguageRom = {};
}

} // namespace Port::Launcher
