/*
 * Drives the C console-variable functions through the single component that the bridge holds. A
 * test puts a component in place with Install, calls the CVar functions from C++ or from the C
 * checks, and the fixture's destructor empties the bridge so that nothing carries over into the
 * next test. The cases cover the defaults given with nothing installed, when a value reaches the
 * settings file, how long returned text stays readable, and what callers see on failure or while
 * another thread swaps the component.
 */
#include "libtessaro/bridge/consolevariablebridge.h"

#include "BridgeFromC.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

class ConsoleVariableBridge : public ::testing::Test {
  protected:
    ~ConsoleVariableBridge() override { CVarBridgeSetConsoleVariable(nullptr); }

    std::shared_ptr<Kit::ConsoleVariable> Install(const fs::path& settings) {
        auto variables =
            std::make_shared<Kit::ConsoleVariable>(std::make_shared<Kit::Config>(settings.string(), nullptr));
        CVarBridgeSetConsoleVariable(variables);
        return variables;
    }

    // mHome takes its value from mDir, so mDir has to be declared first. Both outlive the
    // destructor body, which means the bridge lets go of the variables before the folder is
    // removed.
    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
};

} // namespace

TEST_F(ConsoleVariableBridge, WithoutVariablesGettersAnswerDefaultsAndTheRestDoesNothing) {
    EXPECT_EQ(CVarBridgeGetConsoleVariable(), nullptr);
    EXPECT_EQ(CVarGet("gAny"), nullptr);
    EXPECT_EQ(CVarGetInteger("gAny", 12), 12);
    EXPECT_EQ(BridgeFromC_AnswersDefaults(), 0);
}

TEST_F(ConsoleVariableBridge, ForwardsEveryCallFromC) {
    const fs::path settings = mDir / "korvane.cfg.json";
    auto variables = Install(settings);
    EXPECT_EQ(CVarBridgeGetConsoleVariable(), variables);
    EXPECT_EQ(BridgeFromC_RoundTrip(), 0);
    EXPECT_TRUE(fs::exists(settings));
}

TEST_F(ConsoleVariableBridge, SetThenGetNeedsNoSaveAndTypesMustMatch) {
    Install(mDir / "korvane.cfg.json");
    CVarSetInteger("gPort.Interpolate", 2);
    EXPECT_EQ(CVarGetInteger("gPort.Interpolate", 0), 2);
    const char* fallback = "fallback";
    // Compares addresses, not text: on a type mismatch the caller gets back the very pointer it
    // passed as default.
    EXPECT_EQ(CVarGetString("gPort.Interpolate", fallback), fallback);
    const auto record = CVarGet("gPort.Interpolate");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Type, Kit::ConsoleVariableType::Integer);
    EXPECT_FALSE(fs::exists(mDir / "korvane.cfg.json"));
}

TEST_F(ConsoleVariableBridge, ReplacingTheVariablesKeepsEarlierHoldersWorking) {
    auto first = Install(mDir / "first.json");
    CVarSetString("gName", "first");
    const char* text = CVarGetString("gName", "");
    Install(mDir / "second.json");
    // The bridge already holds the second component, so this drops the test's own hold on the
    // first; the bare pointer in text must still be readable afterwards.
    first.reset(); // the first component is gone now
    EXPECT_STREQ(text, "first");
    EXPECT_STREQ(CVarGetString("gName", "none"), "none");
}

// A data folder that cannot be found below the bridge (a relative KIT_HOME, in a working folder
// removed since) fails the load, which is logged and goes no further.
TEST_F(ConsoleVariableBridge, FailuresBelowAreLoggedAndNeverReachTheCaller) {
    Install(mDir / "korvane.cfg.json");
    const fs::path working = fs::current_path();
    fs::create_directory(mDir / "gone");
    fs::current_path(mDir / "gone");
    fs::remove(mDir / "gone");
    KorvaneTest::LogCapture log;
    {
        ScopedEnv home("KIT_HOME", "relative");
        CVarLoad();
        CVarClearBlock("g");
    }
    // Goes back before the checks, so that neither they nor later tests run in a removed folder.
    fs::current_path(working);
    EXPECT_TRUE(log.Contains("error|src/libtessaro/bridge/consolevariablebridge.cpp:")) << log.Text();
    EXPECT_TRUE(log.Contains("CVarLoad failed: ")) << log.Text();
    EXPECT_TRUE(log.Contains("CVarClearBlock failed: ")) << log.Text();
}

TEST_F(ConsoleVariableBridge, CallsRaceSafelyWithReplacingTheVariables) {
    auto first = Install(mDir / "first.json");
    first->SetInteger("gValue", 1);
    auto second = std::make_shared<Kit::ConsoleVariable>(nullptr);
    second->SetInteger("gValue", 2);
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                const std::int32_t value = CVarGetInteger("gValue", 0);
                // The default 0 is not accepted, so a read that found no component would fail
                // here. 3 is accepted because a call may still be using the second component when
                // the main thread changes it below.
                EXPECT_TRUE(value == 1 || value == 2 || value == 3) << value;
                CVarSetInteger("gOther", i);
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        CVarBridgeSetConsoleVariable(i % 2 == 0 ? second : first);
    }
    // The last round has i = 199, which is odd, so the bridge is left holding the first component
    // and this reset takes away the test's own share while readers are still running.
    first.reset();
    second->SetInteger("gValue", 3);
    for (std::thread& reader : readers) {
        reader.join();
    }
}
