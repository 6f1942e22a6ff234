/*
 * Runs the console window's commands without drawing, over real console variables kept in a
 * temporary settings file. Commands are reached in two ways: Dispatch on the window echoes a line,
 * runs it and prints the outcome into the channel, while Run on the console calls the handler
 * directly, returns 0 or 1 and gives its text through an optional string. Both depend on the
 * window's Init, which registers the handlers on the shared console. The tests then read back the
 * printed lines, the stored variables, or the window's own bindings and history.
 */
#include "../TestWindows.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/debug/Console.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using KorvaneTest::ConsoleWindowProbe;

namespace {

// The window's commands driven without any drawing, over console variables in a settings file of
// their own.
class ConsoleCommands : public testing::Test {
  protected:
    void SetUp() override {
        // One variable of each kind is stored for the get cases; the 24-bit colour is there
        // because get does not support it.
        variables->SetInteger("gInt", 5);
        variables->SetFloat("gFloat", 0.5f);
        variables->SetString("gText", "abc");
        // The bytes are given as red, green, blue, alpha, while get prints the alpha byte first,
        // as 44332211.
        variables->SetColor("gColour", {0x11, 0x22, 0x33, 0x44});
        variables->SetColor24("gRgb", {1, 2, 3});
        window->Init(nlohmann::json::object());
    }

    // What a dispatch of the line added to the "Console" channel.
    std::vector<std::string> DispatchLines(const std::string& line) {
        // Only the count is remembered, and the lines past it are returned. After a clear the
        // channel may hold fewer lines than before, so the start is capped at the new size: with 5
        // lines before and none after, the result is empty.
        const std::size_t before = window->Lines().size();
        window->Dispatch(line);
        const std::vector<std::string> all = window->Lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }

    // The members are initialised in this order and each uses the ones above it: the config needs
    // the folder, the variables the config, the window both variables and console. Reordering them
    // would pass on members not yet constructed.
    KorvaneTest::TempDir dir;
    std::shared_ptr<Kit::Config> config =
        std::make_shared<Kit::Config>((dir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> variables = std::make_shared<Kit::ConsoleVariable>(config);
    std::shared_ptr<Kit::Console> console = std::make_shared<Kit::Console>();
    std::shared_ptr<ConsoleWindowProbe> window = std::make_shared<ConsoleWindowProbe>(variables, console);
};

// Kind and value go into one string, so a value stored as the wrong kind fails the comparison even
// when its number is right.
std::string Describe(const std::shared_ptr<const Kit::CVar>& variable) {
    if (!variable) {
        return "missing";
    }
    switch (variable->Type) {
    case Kit::ConsoleVariableType::Integer:
        return "integer " + std::to_string(variable->IntegerValue);
    case Kit::ConsoleVariableType::Float:
        return "float " + std::to_string(variable->FloatValue);
    case Kit::ConsoleVariableType::String:
        return std::string("string ") + variable->StringValue;
    case Kit::ConsoleVariableType::Color: {
        const Kit::RgbaColor& c = variable->ColorValue;
        return "colour " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
               std::to_string(c.a);
    }
    default:
        return "other";
    }
}

// The 4 in front is the level that Lines puts before the text, and the space at the end is part of
// the printed usage.
const char* const kSetUsage = "4|[KVT] Usage: set <varName> <varValue> ";
const char* const kFailed = "4|[KVT] Command Failed with code 1";

} // namespace

TEST_F(ConsoleCommands, DispatchPrintsEachOutcome) {
    struct Case {
        std::string line;
        std::vector<std::string> after; // the lines after the echo
    };
    // Cases that fail with code 1 start with that line and end with the usage, with a reason
    // between them if there is one: "set gX" gives three lines, "set gX ." only two. A missing
    // variable or an unknown key name is no failure. Command names must match exactly, so "Help"
    // and " help" are not found, while key names such as f6 may be in lower case.
    const Case cases[] = {
        {"get gInt", {"2|[KVT] Variable gInt is 5"}},
        {"get gFloat", {"2|[KVT] Variable gFloat is 0.500000"}},
        {"get gText", {"2|[KVT] Variable gText is abc"}},
        {"get gColour", {"2|[KVT] Variable gColour is 44332211"}},
        {"get gRgb",
         {kFailed, "4|[KVT] Loaded CVar with unsupported type: 4", "4|[KVT] Usage: get <varName> "}},
        {"get gMissing", {"2|[KVT] Could not find variable gMissing"}},
        {"get", {kFailed, "4|Not enough arguments.", "4|[KVT] Usage: get <varName> "}},
        {"set gX", {kFailed, "4|Not enough arguments.", kSetUsage}},
        {"set gX 7", {"2|[KVT] Command Success!"}},
        {"set gX 99999999999", {kFailed, kSetUsage}},
        {"set gX .", {kFailed, kSetUsage}},
        {"set gX #", {kFailed, kSetUsage}},
        {"set gX #zz", {kFailed, kSetUsage}},
        {"bind", {kFailed, "4|Not enough arguments", "4|[KVT] Usage: bind <key> <cmd> "}},
        {"bind F5 set gX 1", {"2|Binding 'F5' to set gX 1 "}},
        {"bind NoSuchKey help", {"2|[KVT] Command Success!"}},
        {"unbind", {kFailed, "4|Not enough arguments", "4|[KVT] Usage: unbind <key> "}},
        {"unbind F7", {"2|Nothing bound to 'F7'"}},
        {"unbind NoSuchKey", {"2|[KVT] Command Success!"}},
        {"bind-toggle F6", {kFailed, "4|Missing arguments", "4|[KVT] Usage: bind-toggle <key> <cmd> "}},
        {"bind-toggle f6 gT extra", {"2|Binding toggle 'f6' to gT", "2|[KVT] Command Success!"}},
        {"nope", {"4|[KVT] Command not found"}},
        {"Help", {"4|[KVT] Command not found"}},
        {" help", {"4|[KVT] Command not found"}},
        {"reset", {"4|[KVT] Command not found"}},
        {"100%s %d", {"4|[KVT] Command not found"}},
    };
    for (const Case& c : cases) {
        // The echo comes first and repeats the line as typed. The case with %s and %d shows that
        // typed text is not taken as a format.
        std::vector<std::string> expected{"2|> " + c.line};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(DispatchLines(c.line), expected) << c.line;
    }
    // The cases that failed or were not found are counted here as well.
    EXPECT_EQ(window->mHistory.size(), std::size(cases)) << "every line enters the history";
}

TEST_F(ConsoleCommands, SetStoresTheKindTheValueWordReadsAs) {
    // The start of the word picks the kind: # means a colour, a digit or a point a number,
    // anything else text, which is why -3 is a string. A point makes the number a float, and
    // reading stops at the first character that does not fit. Colours are read as one 32-bit
    // RRGGBBAA number: the six digits FF0000 become 00FF0000, so green is 255, and of 1122334455
    // only 22334455 is left, giving 34 51 68 85.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "string abc"},
        {"-3", "string -3"},
        {"", "string "},
        {"12", "integer 12"},
        {"12abc", "integer 12"},
        {"2147483647", "integer 2147483647"},
        {"3.0", "float 3.000000"},
        {"1.5", "float 1.500000"},
        {".5", "float 0.500000"},
        {"5.", "float 5.000000"},
        {"1.2.3", "float 1.200000"},
        {"#00FF00FF", "colour 0 255 0 255"},
        {"#FF000080", "colour 255 0 0 128"},
        {"#FF0000", "colour 0 255 0 0"},
        {"#1122334455", "colour 34 51 68 85"},
    };
    for (const auto& [word, expected] : cases) {
        // Without this a value left by the row before could pass for the result of this one.
        variables->ClearVariable("gX");
        ASSERT_EQ(console->Run(std::string("set gX ") + word, nullptr), 0) << word;
        EXPECT_EQ(Describe(variables->Get("gX")), expected) << word;
    }

    // A stored value reaches the settings file at once; a refused one changes nothing.
    ASSERT_EQ(console->Run("set gSaved 42", nullptr), 0);
    // A second Config reads the file anew, so the 42 comes from the disk and not from the
    // variables in memory.
    EXPECT_EQ(Kit::Config((dir / "korvane.cfg.json").string(), nullptr).GetJson()["CVars"]["gSaved"], 42);
    // This is one more than the largest int, 2147483647, which the table above still accepts.
    EXPECT_EQ(console->Run("set gSaved 2147483648", nullptr), 1);
    EXPECT_EQ(variables->GetInteger("gSaved", 0), 42);
}

TEST_F(ConsoleCommands, WithoutVariablesSetAndGetExplain) {
    // The window has neither variables nor a Context to take them from. Its commands are
    // registered all the same, so they run and report the reason themselves.
    auto bare = std::make_shared<ConsoleWindowProbe>(nullptr, std::make_shared<Kit::Console>());
    bare->Init(nlohmann::json::object());
    bare->Dispatch("set gX 1");
    bare->Dispatch("get gX");
    EXPECT_EQ(bare->Lines(),
              (std::vector<std::string>{"2|> set gX 1", kFailed, "4|Console variables unavailable.",
                                        kSetUsage, "2|> get gX", kFailed, "4|Console variables unavailable.",
                                        "4|[KVT] Usage: get <varName> "}));
}

TEST_F(ConsoleCommands, HelpListsEveryCommandInNameOrder) {
    // Help reads only the descriptions, so an entry without a handler can be listed. The kind 9 is
    // no known argument type and must come out as Unknown.
    console->AddCommand("zz", {nullptr,
                               "Last",
                               {{"count", Kit::ArgumentType::NUMBER, true},
                                {"odd", static_cast<Kit::ArgumentType>(9), false}}});
    // The string starts with an x to show that help appends to the output and does not replace it.
    std::string output = "x";
    ASSERT_EQ(console->Run("help", &output), 0);
    EXPECT_EQ(output,
              "xCommands:"
              "\n - bind: Binds key to commands\n   - Arguments:\n     - Info=key Type=Text"
              "\n     - Info=cmd Type=Text"
              "\n - bind-toggle: Bind key as a bool toggle\n   - Arguments:\n     - Info=key Type=Text"
              "\n     - Info=cmd Type=Text"
              "\n - clear: Clear the console history"
              "\n - get: Gets a console variable\n   - Arguments:\n     - Info=varName Type=Text"
              "\n - help: Shows all the commands"
              "\n - set: Sets a console variable.\n   - Arguments:\n     - Info=varName Type=Text"
              "\n     - Info=varValue Type=Text"
              "\n - unbind: Unbinds a key\n   - Arguments:\n     - Info=key Type=Text"
              "\n - zz: Last\n   - Arguments:\n     - Info=count Type=Number [Optional]"
              "\n     - Info=odd Type=Unknown");
    // Without a string to write to the listing has nowhere to go, so help fails.
    EXPECT_EQ(console->Run("help", nullptr), 1);

    // Through the window the listing is one line after the echo.
    const std::vector<std::string> lines = DispatchLines("help");
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 matches only at the very start, which makes this a prefix test.
    EXPECT_EQ(lines[1].rfind("2|Commands:\n - bind: ", 0), 0u);
}

TEST_F(ConsoleCommands, ClearEmptiesTheShownChannelAndItsSelection) {
    window->PrintInfo("one");
    window->Print("Other", 2, "kept");
    window->mSelectedLine = 0;
    // Both forms of selection are filled, as they refer to lines by index and would point at
    // nothing once the channel is empty.
    window->mExtraSelection = {0, 1};
    // The echo is printed before the command runs and so disappears with the rest, and no success
    // line follows it.
    EXPECT_TRUE(DispatchLines("clear").empty());
    EXPECT_TRUE(window->Lines().empty()) << "a cleared console stays empty";
    EXPECT_EQ(window->mSelectedLine, -1);
    EXPECT_TRUE(window->mExtraSelection.empty());
    EXPECT_EQ(window->Lines("Other"), std::vector<std::string>{"2|kept"});

    // Sent with a trailing space, as a key binding does, it clears and then reports.
    window->PrintInfo("two");
    window->Dispatch("clear ");
    EXPECT_EQ(window->Lines(), std::vector<std::string>{"2|[KVT] Command Success!"});

    // The clear command left the Other channel alone; ClearLogs empties that one too.
    window->ClearLogs();
    EXPECT_TRUE(window->Lines("Other").empty());
}

TEST_F(ConsoleCommands, BindingsAreStoredByKeyNumber) {
    console->Run("bind F5 set gX 1", nullptr);
    // The command is put together again from its words with a space after each, hence the one at
    // the end.
    EXPECT_EQ(window->mKeyCommands, (std::map<std::int32_t, std::string>{{ImGuiKey_F5, "set gX 1 "}}));
    std::string output;
    // The lower-case name finds the same key, and the new command takes the place of the earlier
    // one.
    console->Run("bind f5 help", &output);
    EXPECT_EQ(output, "Binding 'f5' to help ");
    console->Run("bind ModSuper help", nullptr);
    console->Run("bind tab help", nullptr);
    // Toggles are kept in a map of their own, so one key can hold a command and a toggle at the
    // same time.
    console->Run("bind-toggle F5 gT", nullptr);
    EXPECT_EQ(window->mKeyCommands, (std::map<std::int32_t, std::string>{
                                        {ImGuiKey_Tab, "help "}, {ImGuiKey_F5, "help "}, {666, "help "}}));
    EXPECT_EQ(window->mKeyToggles, (std::map<std::int32_t, std::string>{{ImGuiKey_F5, "gT"}}));

    output.clear();
    EXPECT_EQ(console->Run("unbind F5", &output), 0);
    // One unbind removes both entries of the key and reports each on its own line, without a line
    // break at the end.
    EXPECT_EQ(output, "Unbound 'F5' from help \nUnbound toggle 'F5' from gT");
    EXPECT_EQ(window->mKeyToggles.size(), 0u);
    output.clear();
    console->Run("unbind F5", &output);
    EXPECT_EQ(output, "Nothing bound to 'F5'");

    // The Tab binding is still there at this point, so the call has something to remove.
    window->ClearBindings();
    EXPECT_TRUE(window->mKeyCommands.empty());
}

TEST_F(ConsoleCommands, HandlersOutliveTheirWindowHarmlessly) {
    auto other = std::make_shared<Kit::Console>();
    auto gone = std::make_shared<ConsoleWindowProbe>(variables, other);
    gone->Init(nlohmann::json::object());
    // The console keeps the registered handlers after the window is gone. They must not keep the
    // window alive or reach into it, but notice its absence, return 1 and write no output.
    gone.reset();
    std::string output;
    for (const char* line :
         {"set gX 1", "get gInt", "help", "clear", "bind F5 help", "unbind F5", "bind-toggle F5 gX"}) {
        EXPECT_EQ(other->Run(line, &output), 1) << line;
    }
    EXPECT_EQ(output, "");
}

TEST_F(ConsoleCommands, RegistrationNeedsAConsoleAndASharedWindow) {
    KorvaneTest::LogCapture log;
    // A second window on the same console keeps the first one's commands.
    auto second = std::make_shared<ConsoleWindowProbe>(variables, console);
    // The names are taken, so each registration is refused with a warning and the handlers of the
    // first window stay; the bind below therefore lands in the first window and not in this one.
    second->Init(nlohmann::json::object());
    EXPECT_TRUE(log.HasLine("warning", "Attempting to add command set that already exists"));
    EXPECT_TRUE(log.HasLine("warning", "Attempting to add command bind-toggle that already exists"));
    console->Run("bind F5 help", nullptr);
    EXPECT_EQ(window->mKeyCommands.size(), 1u);
    EXPECT_TRUE(second->mKeyCommands.empty());

    auto lone = std::make_shared<Kit::Console>();
    {
        // An object on the stack has no shared_ptr owner, so it cannot obtain the shared pointer
        // to itself that registration needs. It logs the error, registers nothing and otherwise
        // carries on.
        ConsoleWindowProbe unshared(variables, lone);
        unshared.Init(nlohmann::json::object());
    }
    EXPECT_TRUE(log.HasLine("error",
                            "ConsoleWindow::OnInit: could not obtain shared_ptr to self; console commands "
                            "will not be registered"));
    EXPECT_TRUE(lone->GetCommandTable().empty());
    EXPECT_TRUE(log.HasLine("trace", "destruct console window"));

    // Without a console there is nothing to register with, and a dispatch only echoes.
    auto without = std::make_shared<ConsoleWindowProbe>(variables, nullptr);
    without->Init(nlohmann::json::object());
    without->Dispatch("help");
    EXPECT_EQ(without->Lines(), std::vector<std::string>{"2|> help"});
    // The line enters the history although no console was there to run it.
    EXPECT_EQ(without->mHistory, std::vector<std::string>{"help"});
}

TEST_F(ConsoleCommands, PrintedTextIsFormattedOnceAndStoredPerChannel) {
    KorvaneTest::LogCapture log;
    EXPECT_EQ(window->Print("Logs", 3, "%d-%s", 7, "x"), 0);
    EXPECT_EQ(window->Lines("Logs"), std::vector<std::string>{"3|7-x"});
    // Longer than an int can count.
    const std::string tooLong = "%2147483648d";
    // The width in the format is 2147483648, one more than an int can hold, so formatting fails.
    // The call still returns 0, and a fixed message at level 4 takes the place of the text.
    EXPECT_EQ(window->PrintInfo(tooLong.c_str(), 1), 0);
    EXPECT_TRUE(log.HasLine("error", "Error during formatting."));
    EXPECT_EQ(window->Lines(), std::vector<std::string>{"4|There has been an error during formatting!"});
    // Printing into Logs has not switched the channel that is shown.
    EXPECT_EQ(window->GetCurrentChannel(), "Console");
}
