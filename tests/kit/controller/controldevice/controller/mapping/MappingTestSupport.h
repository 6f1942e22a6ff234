#pragma once

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"

#include "support/FakeControlDeck.h"
#include "support/FakeWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace KorvaneTest {

// What a mapping is made with: a real console-variable store over a settings file in a fresh folder,
// an initialised fake window and an initialised fake deck made with that window (so it has a wheel
// handler) whose keyboard and mouse are not blocked until a test says so.
class MappingTest : public ::testing::Test {
  public:
    MappingTest()
        : mConfig(std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr)),
          mConsoleVariables(std::make_shared<Kit::ConsoleVariable>(mConfig)),
          mWindow(std::make_shared<FakeWindow>(mConfig)) {
        mWindow->Init(nlohmann::json::object());
        mDeck = std::make_shared<FakeControlDeck>(mWindow);
        mDeck->InitForTest();
        mDeck->mKeyboardBlocked = false;
        mDeck->mMouseBlocked = false;
    }

    // The console variables as the settings file holds them now, flattened to dotted names
    // ("gControllers.ButtonMappings.P0-B1-KB2.Bitmask"); empty when the file holds none.
    nlohmann::json SavedVariables() const {
        const std::filesystem::path path = mDir / "korvane.cfg.json";
        if (!std::filesystem::exists(path)) {
            return nlohmann::json::object();
        }
        const nlohmann::json saved = nlohmann::json::parse(mDir.Read("korvane.cfg.json"));
        if (!saved.contains("CVars")) {
            return nlohmann::json::object();
        }
        nlohmann::json flat = nlohmann::json::object();
        const nlohmann::json leaves = saved["CVars"].flatten();
        for (const auto& [pointer, value] : leaves.items()) {
            std::string name = pointer.substr(1);
            for (char& c : name) {
                if (c == '/') {
                    c = '.';
                }
            }
            flat[name] = value;
        }
        return flat;
    }
    // Whether the settings file mentions the text anywhere, as a key or a value.
    bool SettingsFileMentions(const std::string& text) const {
        const std::filesystem::path path = mDir / "korvane.cfg.json";
        return std::filesystem::exists(path) && mDir.Read("korvane.cfg.json").find(text) != std::string::npos;
    }

    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Config> mConfig;
    std::shared_ptr<Kit::ConsoleVariable> mConsoleVariables;
    std::shared_ptr<FakeWindow> mWindow;
    std::shared_ptr<FakeControlDeck> mDeck;
};

} // namespace KorvaneTest
