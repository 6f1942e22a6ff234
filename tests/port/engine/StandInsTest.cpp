#include "port/engine/VulkanFallback.h"
#include "port/language/Language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
