#include "kit/window/Window.h"
#include "kit/config/Config.h"
#include "kit/window/FileDrop.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <cmath>

using KorvaneTest::FakeWindow;

TEST(Window, AspectRatioIsWidthOverHeight) {
    FakeWindow window(nullptr);
    EXPECT_EQ(window.GetName(), "Window");
    window.mWidth = 1920;
    window.mHeight = 1080;
    EXPECT_FLOAT_EQ(window.GetAspectRatio(), 1920.0f / 1080.0f);
    window.mHeight = 0;
    EXPECT_TRUE(std::isinf(window.GetAspectRatio()));
}

TEST(Window, SavesItsStateUnderTheKeysOfItsMode) {
    auto config = std::make_shared<Kit::Config>("None", nullptr);
    FakeWindow window(config);
    window.mWidth = 800;
    window.mHeight = 600;
    window.mPosX = -20;
    window.mPosY = 30;
    window.SaveWindowToConfig();
    EXPECT_FALSE(config->GetBool("Window.Fullscreen.Enabled", true));
    EXPECT_EQ(config->GetInt("Window.Width", 0), 800);
    EXPECT_EQ(config->GetInt("Window.Height", 0), 600);
    EXPECT_EQ(config->GetInt("Window.PositionX", 0), -20);
    EXPECT_EQ(config->GetInt("Window.PositionY", 0), 30);
    EXPECT_FALSE(config->GetNestedJson("Window.Fullscreen").contains("Width"));

    window.mFullscreen = true;
    window.mWidth = 1920;
    window.mHeight = 1080;
    window.SaveWindowToConfig();
    EXPECT_TRUE(config->GetBool("Window.Fullscreen.Enabled", false));
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Width", 0), 1920);
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Height", 0), 1080);
    EXPECT_EQ(config->GetInt("Window.Width", 0), 800); // the windowed size stays
}

TEST(Window, WithoutSettingsSavingDoesNothingAndFileDropTakesAnyWindow) {
    auto window = std::make_shared<FakeWindow>(nullptr);
    window->SaveWindowToConfig();
    EXPECT_EQ(Kit::FileDrop(window).GetName(), "FileDrop");
    EXPECT_EQ(Kit::FileDrop(nullptr).GetName(), "FileDrop");
}
