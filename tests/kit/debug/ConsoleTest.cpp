/*
 * Checks how a console splits a line into words, finds the command by the first word, runs its
 * handler and logs the result. The fixture's two commands store the words they receive in a shared
 * list, which tells a handler that ran from a name that was not found, as Run returns 0 for both.
 * Other tests cover registration, lookup errors, usage text and the need for shared ownership.
 */
#include "kit/debug/Console.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A console whose "help" and "set" record the words they were given.
class ConsoleTest : public testing::Test {
  protected:
    // An entry is the handler, the help text and the argument list. The handler also checks that
    // Run passes it the very console it was called on.
    void SetUp() override {
        for (const char* name : {"help", "set"}) {
            console->AddCommand(name, {[this](std::shared_ptr<Kit::Console> self,
                                              const std::vector<std::string>& words, std::string*) {
                                           EXPECT_EQ(self, console);
                                           seen.push_back(words);
                                           return 0;
                                       },
                                       "",
                                       {}});
        }
    }

    std::shared_ptr<Kit::Console> console = std::make_shared<Kit::Console>();
    std::vector<std::vector<std::string>> seen;
};

} // namespace

TEST_F(ConsoleTest, LinesSplitAtEverySingleSpace) {
    struct Case {
        std::string line;
        std::vector<std::string> words; // empty: no handler runs
    };
    // The command's name is the first word. A trailing or doubled space yields an empty word, and
    // a leading one makes the name itself empty, so nothing is found. A tab does not split:
    // "set\tgX" is one unknown name. Names match whole and with their case.
    const Case cases[] = {
        {"help", {"help"}},
        {"help ", {"help", ""}},
        {"set  gX 1", {"set", "", "gX", "1"}},
        {"set\tgX", {}},
        {"set gX\t1", {"set", "gX\t1"}},
        {"", {}},
        {" help", {}},
        {"HELP", {}},
        {"helper", {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        std::string output = "untouched";
        EXPECT_EQ(console->Run(c.line, &output), 0) << c.line;
        // Neither an unknown command nor these handlers write to the output, so Run itself must
        // leave it alone.
        EXPECT_EQ(output, "untouched");
        if (c.words.empty()) {
            EXPECT_TRUE(seen.empty()) << c.line;
        } else {
            // Exactly one call is expected, with exactly these words.
            EXPECT_EQ(seen, std::vector<std::vector<std::string>>{c.words}) << c.line;
        }
    }
}

TEST_F(ConsoleTest, RunLogsWhatHappened) {
    KorvaneTest::LogCapture log;
    console->AddCommand(
        "seven", {[](std::shared_ptr<Kit::Console>, const std::vector<std::string>&, std::string* out) {
                      if (out != nullptr) {
                          *out += "!";
                      }
                      return 7;
                  },
                  "",
                  {}});
    std::string output = "a";
    EXPECT_EQ(console->Run("seven x", &output), 7);
    // The handler appends to the caller's string, so the text that was there before is kept and is
    // logged too.
    EXPECT_EQ(output, "a!");
    EXPECT_TRUE(log.HasLine("info", "Command \"seven x\" returned 7 with output: a!"));
    EXPECT_EQ(console->Run("seven", nullptr), 7);
    EXPECT_TRUE(log.HasLine("info", "Command \"seven\" returned 7")) << log.Text();
    // Without an output string the message ends after the number.
    EXPECT_FALSE(log.HasLine("info", "Command \"seven\" returned 7 with"));

    console->Run("", &output);
    // An empty line has an empty name, so the message ends in a space. For "nothing here" just the
    // first word is named, whereas a command that ran is logged with its full line.
    EXPECT_TRUE(log.Contains("|Run|Command handler not found: \n")) << log.Text();
    console->Run("nothing here", &output);
    EXPECT_TRUE(log.HasLine("info", "Command handler not found: nothing"));
}

TEST_F(ConsoleTest, TheFirstRegistrationOfANameStays) {
    KorvaneTest::LogCapture log;
    // The second entry has no handler, so the later Run can add to seen only if the first entry is
    // still in place.
    console->AddCommand("help", {nullptr, "second", {}});
    EXPECT_TRUE(log.HasLine("warning", "Attempting to add command help that already exists"));
    EXPECT_EQ(console->GetCommand("help").HelpText, "");
    console->Run("help", nullptr);
    EXPECT_EQ(seen.size(), 1u);

    // The table is in byte-wise name order.
    console->AddCommand("Zed", {});
    console->AddCommand("bind-toggle", {});
    console->AddCommand("bind", {});
    std::vector<std::string> names;
    for (const auto& [name, entry] : console->GetCommandTable()) {
        names.push_back(name);
    }
    // Capitals sort before small letters, and "bind" before the longer name that starts with it.
    EXPECT_EQ(names, (std::vector<std::string>{"Zed", "bind", "bind-toggle", "help", "set"}));
    EXPECT_TRUE(console->HasCommand("bind"));
    EXPECT_FALSE(console->HasCommand("Bind"));
}

TEST_F(ConsoleTest, UnknownNamesThrowOutOfRange) {
    try {
        console->GetCommand("nope");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Command not found: nope");
    }
    // The std::string argument selects the overload that looks the command up by name.
    EXPECT_THROW(console->BuildUsage(std::string("nope")), std::out_of_range);
}

TEST(Console, UsageListsEachArgumentFollowedByASpace) {
    Kit::CommandEntry entry;
    EXPECT_EQ(Kit::Console::BuildUsage(entry), "");
    entry.Arguments = {{"key", Kit::ArgumentType::TEXT, false}, {"cmd", Kit::ArgumentType::NUMBER, true}};
    // Angle brackets mark a required argument and square ones an optional one; the type is not
    // shown.
    EXPECT_EQ(Kit::Console::BuildUsage(entry), "<key> [cmd] ");
    EXPECT_EQ(
        Kit::Console::BuildUsage(Kit::CommandEntry{nullptr, "", {{"100%s", Kit::ArgumentType::TEXT, false}}}),
        "<100%s> ");

    auto console = std::make_shared<Kit::Console>();
    // Arguments given by name alone count as required.
    console->AddCommand("set", {nullptr, "", {{"varName"}, {"varValue"}}});
    EXPECT_EQ(console->BuildUsage(std::string("set")), "<varName> <varValue> ");
}

TEST(Console, IsAComponentThatMustBeSharedToRun) {
    KorvaneTest::LogCapture log;
    {
        // This console lives on the stack, so no shared pointer owns it. Registering works, but
        // Run throws before the handler is called, as it cannot obtain a shared pointer to itself.
        Kit::Console console;
        EXPECT_EQ(console.GetName(), "Console");
        console.Init(nlohmann::json::object());
        EXPECT_TRUE(console.IsInitialized());
        bool ran = false;
        console.AddCommand("x", {[&](auto, const auto&, auto) {
                                     ran = true;
                                     return 0;
                                 },
                                 "",
                                 {}});
        EXPECT_THROW(console.Run("x", nullptr), std::bad_weak_ptr);
        EXPECT_FALSE(ran);
    }
    // The trace line comes from the destructor, so it is looked for after the inner block has
    // ended the console.
    EXPECT_TRUE(log.HasLine("trace", "destruct console"));
}
