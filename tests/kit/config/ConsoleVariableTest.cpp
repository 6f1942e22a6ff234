/*
 * Checks a table of named, typed variables end to end: setting and reading them, storing them as
 * nested JSON under "CVars", importing an older text file and using the table from several
 * threads. The fixture gives each test its own folder, and building the component there loads
 * whatever files the test has written first. Tests then look at the result from two sides, through
 * the getters and through the saved JSON or a second component built on the same folder. Several
 * expectations compare pointers instead of text, because how long a handed-out string lives is
 * part of what is checked.
 */
#include "kit/config/ConsoleVariable.h"
#include "kit/config/Config.h"
#include "support/AllocationCount.h"

#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

// Beside the colour records, where lookup finds them.
bool operator==(const KitRgbaColor& a, const KitRgbaColor& b) {
    // EXPECT_EQ compares from inside gtest's own namespace, so an operator in the unnamed
    // namespace below would not be found for these types.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool operator==(const KitRgbColor& a, const KitRgbColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kit::ConsoleVariableType;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// Fallback colours that no test stores, so a getter that falls back cannot be mistaken for one
// that found the variable.
constexpr Kit::RgbaColor kNoColor{9, 9, 9, 9};
constexpr Kit::RgbColor kNoColor24{9, 9, 9};

// The application folder (where a legacy cvars.cfg would be) and the settings file live in a
// fresh folder per test.
class ConsoleVariableTest : public ::testing::Test {
  protected:
    std::shared_ptr<Kit::Config> MakeConfig() {
        return std::make_shared<Kit::Config>(SettingsPath().string(), nullptr);
    }
    // Each call builds a new Config over the same path, so a second call in a test sees only what
    // reached the file. mConfig then points at the newest one, and a test that saves through it
    // must not have built another component in between.
    std::shared_ptr<Kit::ConsoleVariable> MakeVariables() {
        mConfig = MakeConfig();
        return std::make_shared<Kit::ConsoleVariable>(mConfig);
    }
    std::shared_ptr<Kit::ConsoleVariable> LoadFrom(const std::string& settingsText) {
        // The text has to be on disk first, because the component loads while it is being built;
        // no test calls Load after this.
        mDir.Write("korvane.cfg.json", settingsText);
        return MakeVariables();
    }
    fs::path SettingsPath() const { return mDir / "korvane.cfg.json"; }
    Json SavedJson() const { return Json::parse(mDir.Read("korvane.cfg.json")); }

    // Must stay declared before mHome: members are initialised in this order, and mHome takes its
    // value from the folder's path.
    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Config> mConfig;
};

} // namespace

TEST_F(ConsoleVariableTest, AllFiveTypesRoundTripThroughTheSettingsFile) {
    auto variables = MakeVariables();
    EXPECT_EQ(variables->GetName(), "ConsoleVariables");
    EXPECT_TRUE(variables->IsInitialized());
    variables->SetInteger("gPort.Interpolate", -3);
    variables->SetFloat("gInternalResolution", 1.1f);
    variables->SetString("gPort.TextLanguage", "de");
    variables->SetColor("gTint", {255, 0, 0, 128});
    variables->SetColor24("gControllers.LED.SavedColor", {1, 2, 3});
    variables->Save();

    const Json saved = SavedJson();
    // A dot in the name opens a nested object, so "gPort.Interpolate" ends up as Interpolate
    // inside gPort.
    EXPECT_EQ(saved["CVars"]["gPort"]["Interpolate"], -3);
    EXPECT_EQ(saved["CVars"]["gTint"],
              Json::parse(R"({"R": 255, "G": 0, "B": 0, "A": 128, "Type": "RGBA"})"));
    EXPECT_EQ(saved["CVars"]["gControllers"]["LED"]["SavedColor"],
              Json::parse(R"({"R": 1, "G": 2, "B": 3, "Type": "RGB"})"));

    // A fresh component has nothing in its table, so the values below can only have come from the
    // file.
    auto reloaded = MakeVariables();
    EXPECT_EQ(reloaded->GetInteger("gPort.Interpolate", 0), -3);
    // Exact equality is intended: 1.1f has to come back from its JSON text as the very same float,
    // not merely a close one.
    EXPECT_EQ(reloaded->GetFloat("gInternalResolution", 0.0f), 1.1f);
    EXPECT_STREQ(reloaded->GetString("gPort.TextLanguage", ""), "de");
    EXPECT_EQ(reloaded->GetColor("gTint", kNoColor), (Kit::RgbaColor{255, 0, 0, 128}));
    EXPECT_EQ(reloaded->GetColor24("gControllers.LED.SavedColor", kNoColor24), (Kit::RgbColor{1, 2, 3}));
    // The getters alone would not prove the type, as a 24-bit getter also answers for a colour
    // with alpha. The record shows that the stored "RGB" tag was read back.
    const auto record = reloaded->Get("gControllers.LED.SavedColor");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Type, ConsoleVariableType::Color24);
}

// Saves asked for inside a batch, nested ones too, become one save when the outer batch ends; a
// batch in which nobody saved writes nothing.
TEST_F(ConsoleVariableTest, ABatchTurnsItsSavesIntoOneAtItsEnd) {
    auto variables = MakeVariables();
    {
        // The batch lasts as long as this object, so the braces around it decide when the file is
        // written.
        const Kit::ConsoleVariable::SaveBatch outer(*variables);
        for (int i = 0; i < 3; ++i) {
            variables->SetInteger(("gBatch.Value" + std::to_string(i)).c_str(), i + 1);
            variables->Save();
            EXPECT_FALSE(fs::exists(SettingsPath())) << "no file while the batch is open";
        }
        {
            const Kit::ConsoleVariable::SaveBatch inner(*variables);
            variables->SetString("gBatch.Name", "inner");
            variables->Save();
        }
        EXPECT_FALSE(fs::exists(SettingsPath())) << "the inner batch's end does not save";
    }
    // The outer batch has just ended. Reading the file here, with no further Save call, proves
    // that the end of the batch wrote it, including what was set in the inner one.
    const Json saved = SavedJson();
    EXPECT_EQ(saved["CVars"]["gBatch"]["Value0"], 1);
    EXPECT_EQ(saved["CVars"]["gBatch"]["Value2"], 3);
    EXPECT_EQ(saved["CVars"]["gBatch"]["Name"], "inner");

    // With the file gone, its existence again tells whether something was written.
    fs::remove(SettingsPath());
    { const Kit::ConsoleVariable::SaveBatch idle(*variables); }
    EXPECT_FALSE(fs::exists(SettingsPath())) << "nothing asked for, nothing written";
    variables->Save();
    EXPECT_TRUE(fs::exists(SettingsPath())) << "saves go straight to the file again";
}

TEST_F(ConsoleVariableTest, LoadTurnsStoredValuesIntoVariables) {
    // The kinds of JSON value side by side: booleans become integers, 2.0 stays a float although
    // it is whole, and an object counts as a colour only through its "Type". Without one, as in
    // gPlain, its parts become separate integers. gBig is 2^32 + 1, of which the low 32 bits, 1,
    // remain.
    auto variables = LoadFrom(R"({"CVars": {
        "gPort": {"Interpolate": 1, "Flag": true, "Off": false, "Scale": 2.0, "Name": "x", "List": [1, 2], "None": null},
        "gRed": {"R": 255, "G": 0, "B": 0, "A": 128, "Type": "RGBA"},
        "gRgb": {"R": 10, "G": 20, "B": 30, "Type": "RGB"},
        "gOdd": {"R": 300, "G": 12.7, "B": true, "A": "x", "Type": "RGBA"},
        "gPlain": {"R": 1, "G": 2, "B": 3},
        "gBig": 4294967297
    }, "Window": {"Width": 800}})");
    struct Row {
        const char* name;
        ConsoleVariableType type;
        // Zero in the rows of other types is only a filler; the loop compares it for integers
        // alone.
        std::int32_t integer; // for Integer
    };
    const Row rows[] = {
        {"gPort.Interpolate", ConsoleVariableType::Integer, 1},
        {"gPort.Flag", ConsoleVariableType::Integer, 1},
        {"gPort.Off", ConsoleVariableType::Integer, 0},
        {"gPort.Scale", ConsoleVariableType::Float, 0},
        {"gPort.Name", ConsoleVariableType::String, 0},
        {"gRed", ConsoleVariableType::Color, 0},
        {"gRgb", ConsoleVariableType::Color24, 0},
        {"gPlain.R", ConsoleVariableType::Integer, 1},
        {"gPlain.B", ConsoleVariableType::Integer, 3},
        {"gBig", ConsoleVariableType::Integer, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto record = variables->Get(row.name);
        // The fatal form ends the test here, so the lines below never read through a null record.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Type, row.type);
        if (row.type == ConsoleVariableType::Integer) {
            EXPECT_EQ(record->IntegerValue, row.integer);
        }
    }
    // Lists and nulls make no variable, nor does anything outside "CVars". An object is either a
    // branch or a colour: gPlain exists only through its parts, gRed only as a whole.
    for (const char* absent :
         {"gPort.List", "gPort.List.0", "gPort.None", "gPlain", "Window.Width", "gRed.R"}) {
        EXPECT_EQ(variables->Get(absent), nullptr) << absent;
    }
    EXPECT_EQ(variables->GetFloat("gPort.Scale", 0.0f), 2.0f);
    // Numbers are not converted between types: 2.0 is a float, so the integer getter returns the
    // default 42.
    EXPECT_EQ(variables->GetInteger("gPort.Scale", 42), 42);
    // The two colour types do answer for each other. Going to 24 bits drops the alpha, and going
    // the other way fills it with 255.
    EXPECT_EQ(variables->GetColor24("gRed", kNoColor24), (Kit::RgbColor{255, 0, 0}));
    EXPECT_EQ(variables->GetColor("gRgb", kNoColor), (Kit::RgbaColor{10, 20, 30, 255}));
    // Parts keep their low 8 bits, floats are truncated, booleans count 0 or 1, anything else is 0.
    EXPECT_EQ(variables->GetColor("gOdd", kNoColor), (Kit::RgbaColor{44, 12, 1, 0}));
}

TEST_F(ConsoleVariableTest, GettersAnswerOnlyTheirTypeAndRegisterNeverOverwrites) {
    auto variables = MakeVariables();
    const char* fallback = "fallback";
    variables->SetInteger("gInt", 5);
    // On two const char pointers EXPECT_EQ compares addresses, so this asks for the caller's own
    // fallback back, not a copy of its text.
    EXPECT_EQ(variables->GetString("gInt", fallback), fallback);
    EXPECT_EQ(variables->GetFloat("gInt", 0.5f), 0.5f);
    EXPECT_EQ(variables->GetColor("gInt", kNoColor), kNoColor);
    EXPECT_EQ(variables->GetInteger("missing", 8), 8);
    EXPECT_EQ(variables->Get("missing"), nullptr);

    variables->SetString("gText", "abc");
    // The existing variable wins even when the registered type differs, so gText stays a string.
    variables->RegisterInteger("gText", 1);
    EXPECT_STREQ(variables->GetString("gText", ""), "abc");
    variables->RegisterInteger("gNew", 1);
    variables->RegisterFloat("gNewF", 1.5f);
    variables->RegisterString("gNewS", "s");
    variables->RegisterColor("gNewC", {1, 2, 3, 4});
    variables->RegisterColor24("gNewC24", {5, 6, 7});
    EXPECT_EQ(variables->GetInteger("gNew", 0), 1);
    EXPECT_EQ(variables->GetFloat("gNewF", 0.0f), 1.5f);
    EXPECT_STREQ(variables->GetString("gNewS", ""), "s");
    EXPECT_EQ(variables->GetColor("gNewC", kNoColor), (Kit::RgbaColor{1, 2, 3, 4}));
    EXPECT_EQ(variables->GetColor24("gNewC24", kNoColor24), (Kit::RgbColor{5, 6, 7}));

    // Setting, unlike registering, replaces both value and type, after which the string getter no
    // longer answers for the name.
    variables->SetInteger("gText", 3);
    EXPECT_EQ(variables->GetString("gText", fallback), fallback);
    EXPECT_EQ(variables->GetInteger("gText", 0), 3);
}

TEST_F(ConsoleVariableTest, HandedOutTextOutlivesChangesClearingAndTheComponent) {
    auto variables = MakeVariables();
    variables->SetString("gPort.TextLanguage", "english");
    const char* text = variables->GetString("gPort.TextLanguage", "");
    const auto record = variables->Get("gPort.TextLanguage");
    variables->SetString("gPort.TextLanguage", "german");
    EXPECT_STREQ(text, "english");
    EXPECT_STREQ(record->StringValue, "english"); // a record is a copy as it was
    const char* second = variables->GetString("gPort.TextLanguage", "");
    variables->ClearVariable("gPort.TextLanguage");
    // Destroys the component while text and second still point at strings it handed out, so those
    // strings cannot be owned by its table.
    variables.reset();
    EXPECT_STREQ(text, "english");
    EXPECT_STREQ(second, "german");

    // A text of the name is kept once, and a copied variable hands out texts of its own name.
    auto other = MakeVariables();
    other->SetString("gPort.TextLanguage", "english");
    // Compares addresses: a new component hands out the string already kept for this name and
    // text. It also makes "english" the most recently handed-out text again, which the count at
    // the end of this test relies on, since "german" was handed out after its first use.
    EXPECT_EQ(other->GetString("gPort.TextLanguage", ""), text);
    other->CopyVariable("gPort.TextLanguage", "gCopy");
    const char* copied = other->GetString("gCopy", "");
    EXPECT_STREQ(copied, "english");
    // The copy has equal text at another address, so changes to one name cannot push out the
    // strings still held for the other.
    EXPECT_NE(copied, text);

    // The last texts handed out stay valid however many others were set but never handed out.
    for (int i = 0; i < 100; ++i) {
        other->SetString("gPort.TextLanguage", ("unread " + std::to_string(i)).c_str());
    }
    // Starts at 1 to hand out one text fewer than the limit. With "english" from above that makes
    // exactly kKeptTexts, so it is the oldest text that must still be readable; one more round
    // would go past what is promised.
    for (std::size_t i = 1; i < Kit::ConsoleVariable::kKeptTexts; ++i) {
        other->SetString("gPort.TextLanguage", ("read " + std::to_string(i)).c_str());
        (void)other->GetString("gPort.TextLanguage", "");
    }
    EXPECT_STREQ(text, "english");
}

// A variable that changes all the time must not grow memory with every text it hands out.
TEST_F(ConsoleVariableTest, KeptTextsAreBoundedPerVariable) {
    if (!KorvaneTest::AllocationCount::Available()) {
        GTEST_SKIP() << "allocations are counted through the sanitizers' hooks";
    }
    auto variables = MakeVariables();
    // Setting alone keeps nothing for callers, so each step also reads the text back to have it
    // handed out.
    const auto handOut = [&](int i) {
        // Longer than a string keeps without allocating.
        variables->SetString("gClock", ("the time is now " + std::to_string(i)).c_str());
        return variables->GetString("gClock", "");
    };
    // Fills the kept texts to their limit before counting starts, so the memory they need once is
    // not taken for growth.
    for (int i = 0; i < 2 * static_cast<int>(Kit::ConsoleVariable::kKeptTexts); ++i) {
        (void)handOut(i);
    }
    // Keeping a single allocation per round would leave 2000 behind, far over the 200 allowed
    // below, while the allowance still leaves room for a few unrelated ones.
    constexpr int kRounds = 2000;
    std::int64_t kept = 0;
    {
        KorvaneTest::AllocationCount count;
        for (int i = 0; i < kRounds; ++i) {
            EXPECT_STREQ(handOut(1000 + i), ("the time is now " + std::to_string(1000 + i)).c_str());
        }
        // Allocations made minus those freed, read while the counter still exists. Temporary
        // strings cancel out, and what remains is what the rounds left behind.
        kept = count.Count() - count.Freed();
    }
    EXPECT_LT(kept, kRounds / 10) << "allocations still held after " << kRounds << " texts";
}

TEST_F(ConsoleVariableTest, ClearVariableRemovesTheVariableAndItsStoredKeys) {
    auto variables = LoadFrom(R"({"CVars": {"gPlain": {"R": 1, "G": 2, "B": 3}, "gInt": 4,
                                            "gTint": {"R": 1, "G": 2, "B": 3, "A": 4, "Type": "RGBA"}}})");
    // The table now holds gPlain as a colour next to the loaded gPlain.R, gPlain.G and gPlain.B.
    // Clearing gPlain has to take all four, or the parts would outlive it.
    variables->SetColor("gPlain", {1, 1, 1, 1}); // a colour over the parts of an untyped one
    variables->ClearVariable("gPlain");
    variables->ClearVariable("gTint");
    variables->ClearVariable("gInt");
    // Clearing a name that does not exist must simply do nothing.
    variables->ClearVariable("gNeverThere");
    for (const char* name : {"gPlain", "gPlain.R", "gPlain.G", "gPlain.B", "gTint", "gInt"}) {
        EXPECT_EQ(variables->Get(name), nullptr) << name;
    }
    mConfig->Save(); // nothing is saved by the removal itself
    // Indexing a missing key of a non-const JSON object yields null, so this passes when "CVars"
    // is gone altogether. An empty object left behind would fail it.
    EXPECT_EQ(SavedJson()["CVars"], nullptr);
}

TEST_F(ConsoleVariableTest, ClearBlockDropsTheBlockAndEveryUnsavedChange) {
    auto variables = LoadFrom(R"({"CVars": {"gControllers": {"Port1": {"A": 1}}, "gKeep": 2}})");
    // Neither this change nor the next is saved, so the reload inside ClearBlock loses both: gKeep
    // falls back to the 2 in the file.
    variables->SetInteger("gKeep", 3);
    variables->SetInteger("gControllers.Port2.B", 4);
    variables->ClearBlock("gControllers");
    EXPECT_EQ(variables->GetInteger("gKeep", 0), 2);
    EXPECT_EQ(variables->Get("gControllers.Port1.A"), nullptr);
    EXPECT_EQ(variables->Get("gControllers.Port2.B"), nullptr);
    // No Save was called, so ClearBlock itself has written the file without the block. The unsaved
    // 3 must not slip in with it.
    EXPECT_EQ(SavedJson(), Json::parse(R"({"CVars": {"gKeep": 2}})"));
}

TEST_F(ConsoleVariableTest, CopyVariableGivesTheTargetItsOwnValue) {
    auto variables = MakeVariables();
    variables->SetString("gSource", "text");
    variables->SetInteger("gTarget", 1);
    // gTarget was an integer; the copy replaces its type along with its value.
    variables->CopyVariable("gSource", "gTarget");
    variables->SetString("gSource", "changed");
    EXPECT_STREQ(variables->GetString("gTarget", ""), "text");
    // A missing source creates no target.
    variables->CopyVariable("gNone", "gOther");
    EXPECT_EQ(variables->Get("gOther"), nullptr);
    variables->SetColor("gColor", {1, 2, 3, 4});
    variables->CopyVariable("gColor", "gTarget");
    EXPECT_EQ(variables->GetColor("gTarget", kNoColor), (Kit::RgbaColor{1, 2, 3, 4}));
}

TEST_F(ConsoleVariableTest, WithoutSettingsOnlyTheTableWorks) {
    // With no settings object, the calls below must neither crash nor touch the disk.
    auto variables = std::make_shared<Kit::ConsoleVariable>(nullptr);
    variables->SetInteger("gInt", 1);
    variables->Save();
    variables->ClearVariable("gInt");
    variables->ClearBlock("g");
    variables->Load();
    // Without settings, ClearVariable, ClearBlock and Load all leave the table as it is, so the
    // value set at the start is still there.
    EXPECT_EQ(variables->GetInteger("gInt", 0), 1);
    EXPECT_TRUE(fs::is_empty(mDir.Path()));
}

TEST_F(ConsoleVariableTest, LegacyFileIsImportedSavedAndDeleted) {
    struct Row {
        const char* line;
        const char* name;
        ConsoleVariableType type;
        const char* text;   // String
        std::int32_t whole; // Integer
        float real;         // Float
        Kit::RgbaColor color;
    };
    // The value's form picks the type: quotes give a string, # a colour with two hex digits per
    // part (80 is 128), a decimal point a float even for 1.0. A whole number too large for 32 bits
    // becomes a float as well. A trailing carriage return is ignored, a leading space stays in the
    // name, and the name ends at the first " = ".
    const Row rows[] = {
        {"gText = \"abc\"", "gText", ConsoleVariableType::String, "abc", 0, 0, {}},
        {"gTint = #FF000080", "gTint", ConsoleVariableType::Color, nullptr, 0, 0, {255, 0, 0, 128}},
        {"gTintCr = #01020304\r", "gTintCr", ConsoleVariableType::Color, nullptr, 0, 0, {1, 2, 3, 4}},
        {"gInt = 3", "gInt", ConsoleVariableType::Integer, nullptr, 3, 0, {}},
        {"gIntCr = -7\r", "gIntCr", ConsoleVariableType::Integer, nullptr, -7, 0, {}},
        {"gHalf = 2.5", "gHalf", ConsoleVariableType::Float, nullptr, 0, 2.5f, {}},
        {"gOne = 1.0", "gOne", ConsoleVariableType::Float, nullptr, 0, 1.0f, {}},
        {"gHuge = 99999999999", "gHuge", ConsoleVariableType::Float, nullptr, 0, 99999999999.0f, {}},
        {" gSpaced = 1 = 2", " gSpaced", ConsoleVariableType::Integer, nullptr, 1, 0, {}},
    };
    std::string file;
    for (const Row& row : rows) {
        file += row.line;
        file += '\n';
    }
    // Lines that yield no variable: no spaces around the equals sign, a blank line, an empty
    // value, and a bare word that is neither quoted nor a number.
    file += "gNoSeparator=1\n\ngEmpty = \ngWord = abc\n";
    mDir.Write("cvars.cfg", file);

    auto variables = MakeVariables();
    EXPECT_FALSE(fs::exists(mDir / "cvars.cfg"));
    // The old file is already deleted, so this component can get the values only from the settings
    // file.
    auto reloaded = MakeVariables(); // what was imported is in the settings file
    for (const auto& loaded : {variables, reloaded}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.line);
            const auto record = loaded->Get(row.name);
            ASSERT_NE(record, nullptr);
            ASSERT_EQ(record->Type, row.type);
            switch (row.type) {
            case ConsoleVariableType::String:
                EXPECT_STREQ(record->StringValue, row.text);
                break;
            case ConsoleVariableType::Integer:
                EXPECT_EQ(record->IntegerValue, row.whole);
                break;
            case ConsoleVariableType::Float:
                EXPECT_EQ(record->FloatValue, row.real);
                break;
            // Only Color rows get here, as the table has no Color24 row.
            default:
                EXPECT_EQ(record->ColorValue, row.color);
            }
        }
        for (const char* absent : {"gNoSeparator=1", "gNoSeparator", "gEmpty", "gWord"}) {
            EXPECT_EQ(loaded->Get(absent), nullptr) << absent;
        }
    }
}

TEST_F(ConsoleVariableTest, LegacyFileOverridesTheSettingsAndStaysWhenNothingCanBeSaved) {
    mDir.Write("cvars.cfg", "gInt = 3\n");
    // Nothing can be saved through this Config, so the old file remains the only lasting copy of
    // its values and must not be deleted.
    auto variables = std::make_shared<Kit::ConsoleVariable>(std::make_shared<Kit::Config>("None", nullptr));
    EXPECT_EQ(variables->GetInteger("gInt", 0), 3);
    EXPECT_TRUE(fs::exists(mDir / "cvars.cfg"));

    // The old file from above is still in place, so both sources now define gInt. The old file's 3
    // wins over the 1 here, while gOther, which only the settings have, is kept.
    mDir.Write("korvane.cfg.json", R"({"CVars": {"gInt": 1, "gOther": 2}})");
    variables = MakeVariables();
    EXPECT_EQ(variables->GetInteger("gInt", 0), 3);
    EXPECT_EQ(variables->GetInteger("gOther", 0), 2);
    EXPECT_FALSE(fs::exists(mDir / "cvars.cfg"));

    // A readable file without a single usable line still counts as imported and goes away, so it
    // is not read again at each start.
    mDir.Write("cvars.cfg", "nothing to import\n");
    MakeVariables();
    EXPECT_FALSE(fs::exists(mDir / "cvars.cfg"));
}

// A FIFO, a link to a device, a folder, a huge file, a loop of links or a file the user cannot read
// named as the old file is said once, imported from nothing, and left as it is: neither waited on,
// read to its end nor deleted. A link into a missing folder is no old file: nothing to say.
TEST_F(ConsoleVariableTest, ALegacyFileThatIsNoFileIsRefusedAtOnceAndKept) {
    const KorvaneTest::HostileStartFile row = KorvaneTest::StartFile("cvars.cfg");
    const fs::path path = mDir / row.file;
    for (const KorvaneTest::Hostile kind : KorvaneTest::HostileKindsFor(row)) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        // Clears what the previous kind left at this path, since the refused file is meant to
        // survive each round.
        fs::remove_all(path);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, row.bound);
        // Must exist before the component is built, because the warning is logged during that
        // first load.
        KorvaneTest::LogCapture log;
        auto variables = LoadFrom(R"({"CVars": {"gInt": 1}})");
        variables->ClearBlock("gOther"); // loads again: said once
        EXPECT_EQ(variables->GetInteger("gInt", 0), 1);
        const std::string line = "The old console variables file " + path.string() + " ";
        const bool said = kind != KorvaneTest::Hostile::DanglingLink;
        EXPECT_EQ(log.HasLine("warning", line), said) << log.Text();
        // First and last occurrence coincide when the line appears once. For the dangling link
        // both searches find nothing and are equal too.
        EXPECT_EQ(log.Text().find(line), log.Text().rfind(line));
        // Looks at the path again afterwards: the same kind of thing must still be there, neither
        // deleted nor replaced.
        EXPECT_EQ(KorvaneTest::HostileFound(path, row.bound), KorvaneTest::HostileName(kind));
    }
}

TEST_F(ConsoleVariableTest, ConcurrentReadersAndWritersSeeWholeValues) {
    auto variables = MakeVariables();
    variables->SetString("gShared", "start");
    constexpr int kRounds = 2000;
    // Every thread starts at once, so readers and writers overlap from the first round.
    std::latch start(5);
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // The index is captured by value because the loop goes on changing t while the thread
        // runs.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                // Each written text has two characters, "a0" to "b9", so a reader can recognise a
                // torn or half-written value by its length.
                variables->SetString("gShared",
                                     (std::string(t == 0 ? "a" : "b") + std::to_string(i % 10)).c_str());
                variables->SetInteger(("gInt" + std::to_string(i % 8)).c_str(), i);
                if (i % 100 == 0) {
                    // Makes the variable vanish now and then, so readers also meet the missing
                    // case, and saves while the other threads are still busy.
                    variables->ClearVariable("gShared");
                    variables->Save();
                }
            }
        });
    }
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                const char* text = variables->GetString("gShared", "none");
                // A writer may already have replaced or cleared the variable by now; the pointer
                // must stay readable all the same.
                const std::size_t length = std::strlen(text);
                EXPECT_TRUE(length == 2 || std::strcmp(text, "none") == 0 || std::strcmp(text, "start") == 0)
                    << text;
                // Asked for separately from the text above, so it may show a later state,
                // including none at all. Null has to be checked before the type is read.
                if (const auto record = variables->Get("gShared");
                    record && record->Type == ConsoleVariableType::String) {
                    EXPECT_TRUE(std::strlen(record->StringValue) == 2 ||
                                std::strcmp(record->StringValue, "start") == 0);
                }
                (void)variables->GetInteger("gInt3", 0);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    variables->Save();
    // Both writers put 1999 into gInt7 as their last value for it, since 1999 % 8 is 7, so the
    // result does not depend on which one finishes last. This holds only while kRounds is a
    // multiple of 8.
    EXPECT_EQ(MakeVariables()->GetInteger("gInt7", 0), kRounds - 1);
}
