/*
 * Runs the start-up steps that upgrade or override settings, each on a settings file the test has
 * just written. Most tests build a Settings from JSON, call one step on its variables or
 * configuration, and compare the result in two places: the file on disk shows what was saved, the
 * variables show what holds in memory. That difference matters, because some steps must save and
 * others must leave the file alone. Steps steered by environment variables get them through scoped
 * values that end with their block.
 */
#include "port/engine/EngineStartup.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;
using nlohmann::json;

// A settings file written by the test, and the settings and variables the start-up works on.
struct Settings {
    // The file has to exist before the configuration is opened on it, and the variables are built
    // on that configuration.
    explicit Settings(const json& file) {
        dir.Write("korvane.cfg.json", file.dump());
        config = std::make_shared<Kit::Config>((dir / "korvane.cfg.json").string(), nullptr);
        cvars = std::make_shared<Kit::ConsoleVariable>(config);
    }
    // Parses the file anew at each call, so a change that was made in memory but not saved does
    // not show.
    json Saved() const { return json::parse(dir.Read("korvane.cfg.json")); }

    // Declared first and so destroyed last: the folder is still there while the variables and the
    // configuration are torn down.
    TempDir dir;
    std::shared_ptr<Kit::Config> config;
    std::shared_ptr<Kit::ConsoleVariable> cvars;
};

json CVars(const json& block) {
    return json{{"CVars", block}};
}

// The two shared keys are written over a copy of the extra ones, so a key of the same name in
// extra would lose.
json Mapping(const char* mappingClass, int bitmask, const json& extra) {
    json m = extra;
    m["ButtonMappingClass"] = mappingClass;
    m["Bitmask"] = bitmask;
    return m;
}

TEST(StartupSettings, ResolutionBlockOfOlderFiles) {
    struct Case {
        const char* name;
        json file;
        int mode;
        int msaa;
        int interpolate;
    };
    // The old scale turns into a mode: 0.5 gives mode 1, while 0.99 already counts as full size
    // and gives mode 0. Where the file has no value, msaa becomes 4 and interpolation 1.
    const Case cases[] = {
        {"first start", json::object(), 0, 4, 1},
        {"half resolution", CVars({{"gInternalResolution", 0.5}}), 1, 4, 1},
        {"0.99 is full", CVars({{"gInternalResolution", 0.99}}), 0, 4, 1},
        {"1.0 is full", CVars({{"gInternalResolution", 1.0}}), 0, 4, 1},
        {"user's msaa and interpolation stay",
         CVars({{"gMSAAValue", 2}, {"gPort", {{"Interpolate", 0}}}}), 0, 2, 0},
    };
    for (const Case& c : cases) {
        Settings s(c.file);
        Port::MigrateResolutionSettings(*s.cvars);
        const json saved = s.Saved()["CVars"];
        EXPECT_EQ(saved["gPort"]["Resolution"]["Mode"], c.mode) << c.name;
        EXPECT_EQ(saved["gPort"]["Resolution"]["Multiple"], 2) << c.name;
        EXPECT_EQ(saved["gPort"]["Resolution"]["Height"], 1080) << c.name;
        EXPECT_EQ(saved["gPort"]["Resolution"]["Upscale"], 2) << c.name;
        // The old scale goes back to 1.0 in each case, also where it was 0.5, since the new block
        // now carries the choice.
        EXPECT_EQ(saved["gInternalResolution"], 1.0) << c.name;
        EXPECT_EQ(saved["gMSAAValue"], c.msaa) << c.name;
        EXPECT_EQ(saved["gPort"]["Interpolate"], c.interpolate) << c.name;
        // The fallback here and on the next line is the opposite of the expected value, so a
        // variable that was never set fails the check.
        EXPECT_EQ(s.cvars->GetInteger("gSdlWindowedFullscreen", 0), 1) << c.name;
        EXPECT_EQ(s.cvars->GetInteger("gEnableMultiViewports", 1), 0) << c.name;
    }

    // A file that has the block is left alone (and not saved by this step).
    Settings s(CVars({{"gPort", {{"Resolution", {{"Mode", 2}}}}}, {"gInternalResolution", 0.5}}));
    // The same 0.5 that became 1.0 above must survive here, because the Resolution block is
    // already present.
    Port::MigrateResolutionSettings(*s.cvars);
    EXPECT_EQ(s.Saved()["CVars"]["gInternalResolution"], 0.5);
    EXPECT_EQ(s.cvars->GetInteger("gPort.Resolution.Mode", -1), 2);
}

TEST(StartupSettings, ControllerMappingsOfOlderFiles) {
    // An id carries the button's bitmask, 8192 for Z and 64 for LZ. Moving a mapping therefore
    // renames it in three places: the button's comma-separated list, the key in ButtonMappings and
    // the Bitmask inside the entry.
    const json port1 = {
        {"Port1", {{"Buttons", {{"ZButtonMappingIds", "P0-B8192-KB57,P0-B8192-SDLA4-ADP,P0-B8192-KB42"}}}}},
        {"ButtonMappings",
         {{"P0-B8192-KB57", Mapping("KeyboardKeyToButtonMapping", 8192, {{"KeyboardScancode", 57}})},
          {"P0-B8192-SDLA4-ADP",
           Mapping("SDLAxisDirectionToButtonMapping", 8192, {{"SDLControllerAxis", 4}, {"AxisDirection", 1}})},
          {"P0-B8192-KB42", Mapping("KeyboardKeyToButtonMapping", 8192, {{"KeyboardScancode", 42}})}}}};

    {
        SCOPED_TRACE("version 1: the trigger and Left Shift move to LZ, Space stays on Z");
        Settings s(CVars({{"gPort", {{"ControlsVersion", 1}}}, {"gControllers", port1}}));
        Port::MigrateControllerSettings(*s.cvars);
        const json saved = s.Saved()["CVars"];
        const json& buttons = saved["gControllers"]["Port1"]["Buttons"];
        EXPECT_EQ(buttons["ZButtonMappingIds"], "P0-B8192-KB57");
        EXPECT_EQ(buttons["LZButtonMappingIds"], "P0-B64-SDLA4-ADP,P0-B64-KB42");
        const json& mappings = saved["gControllers"]["ButtonMappings"];
        // The old entries must go as well, or mappings would remain that no button's list names.
        EXPECT_FALSE(mappings.contains("P0-B8192-SDLA4-ADP"));
        EXPECT_FALSE(mappings.contains("P0-B8192-KB42"));
        EXPECT_EQ(mappings["P0-B64-SDLA4-ADP"],
                  Mapping("SDLAxisDirectionToButtonMapping", 64, {{"SDLControllerAxis", 4}, {"AxisDirection", 1}}));
        EXPECT_EQ(mappings["P0-B64-KB42"], Mapping("KeyboardKeyToButtonMapping", 64, {{"KeyboardScancode", 42}}));
        EXPECT_EQ(mappings["P0-B8192-KB57"]["KeyboardScancode"], 57);
        EXPECT_EQ(saved["gPort"]["ControlsVersion"], 2);
    }
    {
        SCOPED_TRACE("version 1, everything moves: Z's list goes");
        json only = port1;
        only["Port1"]["Buttons"]["ZButtonMappingIds"] = "P0-B8192-KB42";
        Settings s(CVars({{"gPort", {{"ControlsVersion", 1}}}, {"gControllers", only}}));
        Port::MigrateControllerSettings(*s.cvars);
        const json saved = s.Saved();
        const json& buttons = saved["CVars"]["gControllers"]["Port1"]["Buttons"];
        // The key itself is removed; an empty list is not left behind.
        EXPECT_FALSE(buttons.contains("ZButtonMappingIds"));
        EXPECT_EQ(buttons["LZButtonMappingIds"], "P0-B64-KB42");
    }
    {
        SCOPED_TRACE("version 1 with LZ taken: the port stays as it is");
        json taken = port1;
        taken["Port1"]["Buttons"]["LZButtonMappingIds"] = "P0-B64-KB16";
        Settings s(CVars({{"gPort", {{"ControlsVersion", 1}}}, {"gControllers", taken}}));
        Port::MigrateControllerSettings(*s.cvars);
        const json saved = s.Saved()["CVars"];
        // The trigger and Left Shift stay on Z, as moving them would mix with the user's own LZ
        // mapping. The version still rises to 2, so a later start does not try again.
        EXPECT_EQ(saved["gControllers"]["Port1"]["Buttons"], taken["Port1"]["Buttons"]);
        EXPECT_EQ(saved["gPort"]["ControlsVersion"], 2);
    }
    {
        SCOPED_TRACE("version 0: the mappings go back to the defaults, unsaved start-up values stay");
        // The file has no ControlsVersion, which counts as version 0.
        Settings s(CVars({{"gControllers", port1}, {"gOther", 5}}));
        // Set but not saved. Dropping the mappings must not reload the variables from the file, or
        // this value would be lost.
        s.cvars->SetInteger("gSdlWindowedFullscreen", 1);
        Port::MigrateControllerSettings(*s.cvars);
        const json saved = s.Saved()["CVars"];
        EXPECT_FALSE(saved.contains("gControllers"));
        EXPECT_EQ(saved["gOther"], 5);
        EXPECT_EQ(saved["gPort"]["ControlsVersion"], 2);
        EXPECT_EQ(s.cvars->GetInteger("gSdlWindowedFullscreen", 0), 1);
    }
    {
        SCOPED_TRACE("version 2: nothing");
        Settings s(CVars({{"gPort", {{"ControlsVersion", 2}}}, {"gControllers", port1}}));
        Port::MigrateControllerSettings(*s.cvars);
        EXPECT_EQ(s.Saved()["CVars"]["gControllers"], port1);
    }
}

TEST(StartupSettings, SpeedTurnsVsyncOffAndTheNextNormalStartRestoresIt) {
    Settings s(CVars({{"gVsyncEnabled", 1}}));
    // The user's 1 is put aside in gPort.VsyncSaved before vsync is set to 0. If the second call
    // saved again it would store that 0, and the user's choice would be gone.
    Port::ApplySpeedVsync(*s.cvars, 2.0);
    EXPECT_EQ(s.cvars->GetInteger("gVsyncEnabled", 1), 0);
    Port::ApplySpeedVsync(*s.cvars, 3.0); // still fast: the saved choice is not overwritten
    EXPECT_EQ(s.cvars->GetInteger("gPort.VsyncSaved", -1), 1);
    s.cvars->Save();

    // A second Settings built from the saved file plays the next launch, with nothing carried over
    // in memory.
    Settings next(s.Saved());
    Port::ApplySpeedVsync(*next.cvars, 1.0);
    const json saved = next.Saved()["CVars"];
    EXPECT_EQ(saved["gVsyncEnabled"], 1);
    // gPort may vanish along with its last key, and operator[] on a const json must not be given a
    // missing key, so an empty object stands in.
    const json port = saved.value("gPort", json::object());
    EXPECT_FALSE(port.contains("VsyncOverridden"));
    EXPECT_FALSE(port.contains("VsyncSaved"));
}

TEST(StartupSettings, BattleResolutionAndSafeMode) {
    struct Case {
        const char* value;
        int width;
        int height;
    };
    // Both numbers must be present and usable, or neither is applied: 0x720 leaves the height
    // unset too, and -1 is the fallback that shows it.
    const Case cases[] = {{"1280x720", 1280, 720}, {"0x720", -1, -1}, {"1280", -1, -1}, {"wide", -1, -1}};
    for (const Case& c : cases) {
        Settings s(json::object());
        ScopedEnv battle("PORT_BATTLE_RES", c.value);
        Port::ApplyBattleResolution(*s.config);
        EXPECT_EQ(s.config->GetInt("Window.Width", -1), c.width) << c.value;
        EXPECT_EQ(s.config->GetInt("Window.Height", -1), c.height) << c.value;
    }

    Settings s(json{{"Window", {{"Backend", {{"Id", 4}, {"Name", "Vulkan"}}}}}});
    {
        ScopedEnv off("PORT_SAFE_MODE", std::nullopt);
        Port::ApplySafeMode(*s.config, *s.cvars);
        EXPECT_EQ(s.config->GetInt("Window.Backend.Id"), 4);
    }
    // Being set is what counts: an empty value turns safe mode on, while the unset variable above
    // left backend 4 in place.
    ScopedEnv safe("PORT_SAFE_MODE", "");
    Port::ApplySafeMode(*s.config, *s.cvars);
    const json saved = s.Saved();
    // Id and name have to change together, from 4 and Vulkan to 2 and OpenGL, so that the file
    // does not contradict itself.
    EXPECT_EQ(saved["Window"]["Backend"]["Id"], 2);
    EXPECT_EQ(saved["Window"]["Backend"]["Name"], "OpenGL");
    EXPECT_EQ(saved["CVars"]["gLauncher"]["Renderer"], 2);
    EXPECT_EQ(saved["CVars"]["gLauncher"]["AutoPlay"], 0);
}

TEST(StartupSettings, MappingDatabaseHeaderOnlyWhenNoFolderHasOne) {
    TempDir home;
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    Port::EnsureMappingDatabase();
    EXPECT_EQ(home.Read("gamecontrollerdb.txt"), Port::kMappingDatabaseHeader);
    home.Write("gamecontrollerdb.txt", "03000000 mine\n");
    // The file now has the user's content, so this second call must not put the header back.
    Port::EnsureMappingDatabase();
    EXPECT_EQ(home.Read("gamecontrollerdb.txt"), "03000000 mine\n");

    // A link to nowhere is the user's too: nothing is made behind it.
    std::filesystem::remove(home / "gamecontrollerdb.txt");
    // exists() follows a link and reports this one as missing, so a check by exists() alone would
    // go on to write and create elsewhere.txt through it.
    std::filesystem::create_symlink(home / "elsewhere.txt", home / "gamecontrollerdb.txt");
    Port::EnsureMappingDatabase();
    EXPECT_FALSE(std::filesystem::exists(home / "elsewhere.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(home / "gamecontrollerdb.txt"));

    // An application folder that cannot be written: no file and no complaint.
    ScopedEnv missing("KIT_HOME", (home / "no" / "such" / "folder").string());
    // Not even the first missing parent folder may be created.
    Port::EnsureMappingDatabase();
    EXPECT_FALSE(std::filesystem::exists(home / "no"));
}

} // namespace
