// The launcher's Cheats page: its code status lines and text copy as rules, and the page driven by
// clicks and typing at design points on a headless GUI.

#include "port/launcher/LauncherPageRules.h"

#include "LauncherHarness.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace Port::Launcher;

TEST(CheatsRules, StatusLinesNameWhatWasNotUsedOrCountTheCodes) {
    std::string thirtyThree;
    for (int i = 0; i < 33; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "01%02X00C0 ", i);
        thirtyThree += code;
    }
    // A pasted line that is no code, and a 33rd good code written with many dashes: each shows
    // as its first 21 characters and "...", the limit's note kept whole.
    const std::string pasted = "Z" + std::string(40, 'Q');
    const std::string dashed = thirtyThree.substr(0, 32 * 9) + "01FF00C0" + std::string(22, '-');
    struct Case {
        std::string text;
        int slot;
        std::string line;
        bool error;
    };
    const Case cases[] = {
        {pasted, 0, "Not used: Z" + std::string(20, 'Q') + ".... Codes are 01VVLLHH, address C000-DFFF.",
         true},
        {dashed, 0,
         "Not used: 01FF00C0-------------... (more than 32 codes). Codes are 01VVLLHH, address C000-DFFF.",
         true},
        {"01FF00B0" + std::string(16, '-'), 0,
         "Not used: 01FF00B0----------------. Codes are 01VVLLHH, address C000-DFFF.", true},
        {"01ff00c0 01ff00d0", 0, "2 codes for the cartridge in Cartlink 1", false},
        {"01FF-00C0", 2, "1 code for the cartridge in Cartlink 3", false},
        {"01FF00B0 02FF00C0", 1, "Not used: 01FF00B0 (+1). Codes are 01VVLLHH, address C000-DFFF.", true},
        {"01FF00C0 zz", 1, "Not used: zz. Codes are 01VVLLHH, address C000-DFFF.", true},
        {thirtyThree, 3, "Not used: 012000C0 (more than 32 codes). Codes are 01VVLLHH, address C000-DFFF.",
         true},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        bool error = !c.error;
        EXPECT_EQ(CheatCodeStatusLine(c.text.c_str(), c.slot, &error), c.line) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A stored text longer than the field is cut before the character that would not fit whole.
TEST(CheatsRules, ALongTextIsCutAtACharacterBoundary) {
    char out[4];
    CopyWholeCharacters(out, sizeof out, "ab\xC3\xA9");
    EXPECT_STREQ(out, "ab");
    CopyWholeCharacters(out, sizeof out, "ab\xE2\x82\xAC");
    EXPECT_STREQ(out, "ab") << "a three-byte sign does not fit";
    CopyWholeCharacters(out, sizeof out, "abc");
    EXPECT_STREQ(out, "abc");
    CopyWholeCharacters(out, sizeof out, "abcd");
    EXPECT_STREQ(out, "abc");
}

class CheatsPage : public KorvaneTest::LauncherFixture {
  protected:
    void Open() {
        Launcher->mCheatsOpen = true;
        Harness.Frame();
    }
    // The box of a cheat's row (0..7) for a player (0..3).
    void Tick(int kind, int player) { Click(284.0f + 44.0f * static_cast<float>(player) + 9.0f, 58.0f + 80.0f + 30.0f * kind + 9.0f); }
    void Type(int slot, const char* text) {
        Click(592.0f + 60.0f, 58.0f + 82.0f + 52.0f * static_cast<float>(slot) + 10.0f);
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Harness.Frame();
        Harness.Frame();
    }
};

TEST_F(CheatsPage, TicksStoreEachPlayersBitAndTheLastOneRemovesTheVariable) {
    Open();
    Tick(0, 0);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), 1);
    Tick(0, 2);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), 5);
    Tick(7, 3);
    EXPECT_EQ(CVarGetInteger("gCheats.FoeMinStats", -1), 8);
    Tick(0, 0);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), 4);
    Tick(0, 2);
    EXPECT_EQ(CVarGetInteger("gCheats.InfiniteHp", -1), -1) << "no player left: no variable";
}

TEST_F(CheatsPage, TypedCodesAreStoredUpperCaseAndAllOffEmptiesEverything) {
    CVarSetInteger("gCheats.NeverMiss", 3);
    // Longer than the field: loaded cut before the two-byte character it would split.
    const std::string stored = std::string(510, '1') + "\xC3\xA9";
    CVarSetString("gCheats.Lumo4.Codes", stored.c_str());
    Open();
    EXPECT_EQ(std::string(Launcher->mCheatCodes[3]), std::string(510, '1'));
    Type(1, "01ff00c0");
    EXPECT_STREQ(CVarGetString("gCheats.Lumo2.Codes", ""), "01FF00C0");

    Click(1028.0f - 192.0f + 47.0f, 58.0f + 9.0f + 13.0f); // All off
    EXPECT_EQ(CVarGetInteger("gCheats.NeverMiss", -1), -1);
    EXPECT_STREQ(CVarGetString("gCheats.Lumo2.Codes", "none"), "none");
    EXPECT_STREQ(CVarGetString("gCheats.Lumo4.Codes", "none"), "none");
    EXPECT_STREQ(Launcher->mCheatCodes[1], "");
    Click(1028.0f - 92.0f + 47.0f, 58.0f + 9.0f + 13.0f); // Done
    EXPECT_FALSE(Launcher->mCheatsOpen);
    EXPECT_FALSE(Launcher->mCheatCodesLoaded);
    Open();
    EXPECT_STREQ(Launcher->mCheatCodes[1], "");
    EXPECT_STREQ(Launcher->mCheatCodes[3], "");
}

} // namespace
