// The launcher's settings through the console-variable and window bridges, on a settings file in a
// temporary application folder, with a window that runs OpenGL and offers only OpenGL.

#include "port/launcher/LauncherSettings.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/windowbridge.h"
#include "port/enhancements/Enhancements.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace L = Port::Launcher;
using nlohmann::json;

// Joins the harness's console variables and window to the bridges, through which the launcher's
// settings reach them. The bridges are global, so they are set up for each test and cleared after
// it.
class LauncherSettingsTest : public ::testing::Test {
  protected:
    // The harness is a member and so is complete before this body runs. The window offers OpenGL
    // and uses it, which makes 2 the renderer in use in the tests below.
    LauncherSettingsTest() {
        CVarBridgeSetConsoleVariable(mHarness.ConsoleVariables);
        mHarness.Window->AddAvailableWindowBackend(Kit::WindowBackend::OpenGl);
        mHarness.Window->SetWindowBackend(Kit::WindowBackend::OpenGl);
        WindowBridgeSetWindow(mHarness.Window);
    }
    // This body runs before mHarness is destroyed, so the bridges let go of the window and the
    // variables while the harness still exists. The language ROM identifier is set back too, for
    // it also outlasts a test.
    ~LauncherSettingsTest() override {
        WindowBridgeSetWindow(nullptr);
        CVarBridgeSetConsoleVariable(nullptr);
        L::SetLanguageRomIdentifierForTests(nullptr);
    }

    // Normalised as text, without looking at the disk, because the loaded paths are expected in
    // that form: "roms/./game.z64" becomes "roms/game.z64".
    std::string App(const std::string& relative) const { return (mHarness.Dir / relative).lexically_normal().native(); }
    // Parses the file anew at each call; a value taken before a save does not show that save.
    json SavedFile() const { return json::parse(mHarness.Dir.Read("korvane.cfg.json")); }

    KorvaneTest::GuiHarness mHarness;
};

TEST_F(LauncherSettingsTest, StoredValuesLoadWithTheirRules) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<void(const L::LauncherSettings&)> check;
    };
    // In each case store writes console variables, and check gets what LoadSettings makes of them.
    const Case cases[] = {
        {"nothing stored: defaults, the save in the application folder, the renderer in use",
         [] {},
         [&](const L::LauncherSettings& s) {
             EXPECT_EQ(s.rom, "");
             EXPECT_EQ(s.save, App("saves/korvane.flash"));
             EXPECT_FALSE(s.autoPlay);
             EXPECT_EQ(s.renderer, 2);
             for (const L::CartSlot& cart : s.carts) {
                 EXPECT_FALSE(cart.enabled);
             }
         }},
        {"a relative path lies in the application folder",
         [] { CVarSetString("gLauncher.Rom", "roms/./game.z64"); },
         [&](const L::LauncherSettings& s) { EXPECT_EQ(s.rom, App("roms/game.z64")); }},
        {"an absolute path is normalised",
         [] { CVarSetString("gLauncher.LanguageRom", "/elsewhere/../carts/other.z64"); },
         [](const L::LauncherSettings& s) { EXPECT_EQ(s.languageRom, "/carts/other.z64"); }},
        {"a slot without a ROM loads disabled, one with a ROM as stored",
         [] {
             // The keys count slots from 1 and the array from 0, so Lumo2 is carts[1]. Both slots
             // are stored as enabled; only the ROM path tells them apart.
             CVarSetInteger("gLauncher.Lumo2.Enabled", 1);
             CVarSetInteger("gLauncher.Lumo3.Enabled", 1);
             CVarSetString("gLauncher.Lumo3.Rom", "/carts/third.lumo");
         },
         [](const L::LauncherSettings& s) {
             EXPECT_FALSE(s.carts[1].enabled);
             EXPECT_TRUE(s.carts[2].enabled);
             EXPECT_EQ(s.carts[2].rom, "/carts/third.lumo");
         }},
        {"a renderer the window does not offer becomes the one in use",
         [] { CVarSetInteger("gLauncher.Renderer", 3); },
         [](const L::LauncherSettings& s) { EXPECT_EQ(s.renderer, 2); }},
        {"Vulkan is always offered",
         [] { CVarSetInteger("gLauncher.Renderer", 4); },
         [](const L::LauncherSettings& s) { EXPECT_EQ(s.renderer, 4); }},
        {"a cheat left from an earlier run goes while debugging is off",
         [] {
             CVarSetInteger("gCheats.NeverMiss", 2);
             CVarSetString("gCheats.Lumo4.Codes", "01FF01C0");
         },
         [](const L::LauncherSettings&) {
             // The effect is on the variables themselves, not on the settings returned. The
             // fallbacks -1 and "gone" are never stored here, so getting them back proves that the
             // variables no longer exist.
             EXPECT_EQ(CVarGetInteger("gCheats.NeverMiss", -1), -1);
             EXPECT_STREQ(CVarGetString("gCheats.Lumo4.Codes", "gone"), "gone");
             EXPECT_FALSE(Cheats_AnyActive());
         }},
        {"and stays while debugging is on",
         [] {
             CVarSetInteger("gLauncher.Debug", 1);
             CVarSetString("gCheats.Lumo1.Codes", "01FF01C0");
         },
         [](const L::LauncherSettings& s) {
             EXPECT_TRUE(s.debug);
             EXPECT_TRUE(Cheats_AnyActive());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so both blocks are emptied first. Otherwise the debug
        // switch or a ROM of one case would reach the next.
        CVarClearBlock("gLauncher");
        CVarClearBlock("gCheats");
        c.store();
        c.check(L::LoadSettings());
    }
}

TEST_F(LauncherSettingsTest, SavingStoresPathsRelativeInsideTheFolderAndTheRendererOnlyWhenItChanged) {
    L::LauncherSettings settings = L::LoadSettings();
    // Inside the application folder, hence stored relative to it as "roms/game.z64".
    settings.rom = App("roms/game.z64");
    // Outside the folder, so it is stored as an absolute path, but normalised to
    // /other/velodra.flash.
    settings.save = "/saves/../other/velodra.flash";
    settings.carts[0] = {true, App("carts/first.lumo"), ""};
    settings.carts[1] = {true, "", ""};
    settings.autoPlay = true;
    settings.aspect = 1;
    // A marker that is no renderer's name. Were the window's backend written without a change of
    // renderer, this text would be replaced.
    mHarness.Config->SetString("Window.Backend.Name", "as the user wrote it");

    L::SaveSettings(settings);
    json saved = SavedFile();
    // Refers into saved, so it must not be read once saved is assigned again below; the last
    // checks go through saved itself.
    const json& launcher = saved["CVars"]["gLauncher"];
    EXPECT_EQ(launcher["Rom"], "roms/game.z64");
    EXPECT_EQ(launcher["Save"], "/other/velodra.flash");
    EXPECT_EQ(launcher["Lumo1"]["Rom"], "carts/first.lumo");
    EXPECT_EQ(launcher["Lumo1"]["Enabled"], 1);
    EXPECT_EQ(launcher["AutoPlay"], 1);
    EXPECT_EQ(saved["CVars"]["gPort"]["Aspect"], 1);
    EXPECT_EQ(launcher["Renderer"], 2);
    EXPECT_EQ(saved["Window"]["Backend"]["Name"], "as the user wrote it") << "the renderer did not change";

    // The slot without a ROM loads disabled and is written back so.
    L::SaveSettings(L::LoadSettings());
    EXPECT_EQ(SavedFile()["CVars"]["gLauncher"]["Lumo2"]["Enabled"], 0);

    // 4 differs from the OpenGL in use, so now the window's own Id and Name are written beside the
    // launcher's value.
    settings.renderer = 4;
    L::SaveSettings(settings);
    saved = SavedFile();
    EXPECT_EQ(saved["Window"]["Backend"]["Id"], 4);
    EXPECT_EQ(saved["Window"]["Backend"]["Name"], "Vulkan");
    EXPECT_EQ(saved["CVars"]["gLauncher"]["Renderer"], 4);
}

TEST(LauncherSettingsKeys, KeysAndCartridgeSavePaths) {
    EXPECT_EQ(L::SettingKey("Rom"), "gLauncher.Rom");
    EXPECT_EQ(L::CartSettingKey(0, "Rom"), "gLauncher.Lumo1.Rom");
    EXPECT_EQ(L::CartSettingKey(3, "Enabled"), "gLauncher.Lumo4.Enabled");
    // A save path of the slot's own wins, even in a slot that is switched off. Otherwise .sav
    // takes the place of the ROM's extension, or is added where there is none. Without a ROM the
    // path is empty.
    const struct {
        L::CartSlot slot;
        const char* expected;
    } cases[] = {
        {{true, "/carts/first.lumo", ""}, "/carts/first.sav"},
        {{true, "/carts/game", ""}, "/carts/game.sav"},
        {{false, "/carts/first.lumo", "/saves/mine.sav"}, "/saves/mine.sav"},
        {{true, "", ""}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::CartSavePath(c.slot), c.expected) << c.slot.rom;
    }
    EXPECT_STREQ(L::BackendName(2), "OpenGL");
    EXPECT_STREQ(L::BackendName(7), "?");
}

int sIdentifications = 0;
// The answer is the same for every path, so only the count can show whether a code was worked out
// again or remembered.
std::string CountingIdentifier(const std::string&) {
    ++sIdentifications;
    return "fr";
}

TEST(LauncherLanguageRom, TheCodeIsKeptUntilTheFileChanges) {
    KorvaneTest::TempDir dir;
    const std::string path = dir.Write("other.z64", "a language image").native();
    L::SetLanguageRomIdentifierForTests(CountingIdentifier);
    sIdentifications = 0;
    EXPECT_EQ(L::LanguageRomCode(path), "fr");
    EXPECT_EQ(L::LanguageRomCode(path), "fr");
    EXPECT_EQ(sIdentifications, 1) << "the same file is not read again";

    // The access time is left alone and the modification time becomes 1,000,000 seconds after the
    // epoch, far from that of the file just written. Path, size and contents stay the same, so the
    // time alone causes the second identification.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(L::LanguageRomCode(path), "fr");
    EXPECT_EQ(sIdentifications, 2) << "a new modification time is a new file";

    // The identifier would answer "fr" here too; the empty code and the unchanged count show that
    // it was not asked.
    EXPECT_EQ(L::LanguageRomCode((dir / "missing.z64").native()), "");
    EXPECT_EQ(L::LanguageRomCode(""), "");
    EXPECT_EQ(sIdentifications, 2) << "an unreadable file is not identified";
    L::SetLanguageRomIdentifierForTests(nullptr);
}

} // namespace
