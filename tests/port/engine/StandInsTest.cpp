#include "port/engine/VulkanFallback.h"
#include "port/language/Language.h"
#include "port/launcher/Launcher.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using KorvaneTest::TempDir;

TEST(LauncherStandIn, DamagedSettingsFileIsSetAsideAndReported) {
    struct Case {
        const char* name;
        const char* contents; // null: no file
        bool setAside;
    };
    const Case cases[] = {
        {"no file", nullptr, false},
        {"an object", "{\"Window\": {\"Width\": 800}}", false},
        {"cut short", "{\"Window\": {\"Wid", true},
        {"an array", "[1, 2]", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = (dir / "korvane.cfg.json").string();
        if (c.contents != nullptr) {
            dir.Write("korvane.cfg.json", c.contents);
        }
        const std::string message = Port::Launcher::LoadConfigWithRecovery(path);
        if (c.setAside) {
            EXPECT_EQ(message, path + " is damaged; it was set aside as " + path +
                                   ".broken and the settings start from defaults")
                << c.name;
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
            EXPECT_EQ(dir.Read("korvane.cfg.json.broken"), c.contents) << c.name;
        } else {
            EXPECT_EQ(message, "") << c.name;
            EXPECT_EQ(std::filesystem::exists(path), c.contents != nullptr) << c.name;
        }
    }
}

TEST(LanguageStandIn, EnglishWorksAndOtherLanguagesSayWhyNot) {
    EXPECT_EQ(Lang_SetTextLanguage(""), "");
    EXPECT_NE(Lang_SetTextLanguage("fr"), "");
    EXPECT_NE(Lang_LoadLanguageRom("/some/rom.z64"), "");
    EXPECT_FALSE(Lang_LanguageRomActive());
}

TEST(VulkanFallback, HintSaysWhetherOpenGlWasChosen) {
    EXPECT_EQ(Port::VulkanFailureText("device lost", true),
              "The Vulkan renderer stopped working.\n\ndevice lost\n\n"
              "OpenGL has been selected for the next launch. Please restart the game.");
    // No renderer this program lacks is named.
    EXPECT_EQ(Port::VulkanFailureText("device lost", false),
              "The Vulkan renderer stopped working.\n\ndevice lost\n\n"
              "Please select OpenGL in korvane.cfg.json before restarting.");
}

} // namespace
