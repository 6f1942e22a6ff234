/*
 * Checks where enhancement settings take their values from and how the stat experience bounds are
 * worked out. An environment switch goes before the stored variable, which goes before the
 * default, and ranges are applied when a value is read. The fixture puts an empty variable store
 * behind the bridge and resets what the settings keep between calls, namely the log switch and the
 * cup progress. The StatExpPresets tests work on plain values and need no fixture.
 */
#include "port/enhancements/EnhancementSettings.h"

#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;

// Gives each test its own variable store without a settings file. The reset runs on both sides of
// a test, because a value kept from an earlier read would hide the switch that the next test sets.
class EnhancementSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        Port::ResetEnhancementSettingsForTests();
        mVariables = std::make_shared<Kit::ConsoleVariable>(nullptr);
        CVarBridgeSetConsoleVariable(mVariables);
    }
    void TearDown() override {
        // Detaches the store from the bridge, so no variable set here is seen by a later test.
        CVarBridgeSetConsoleVariable(nullptr);
        Port::ResetEnhancementSettingsForTests();
    }

    std::shared_ptr<Kit::ConsoleVariable> mVariables;
};

// One row of the on/off table: the switch, the variable behind it, the answer when neither is set,
// and the two functions under test.
struct FlagSetting {
    const char* env;
    const char* variable;
    int fallback;
    std::function<int32_t()> get;
    std::function<void(int32_t)> set;
};

// Every on/off setting: a set, non-empty switch wins (re-read on each call, text that is no number
// reads as off), else the variable, else the default; the setter stores 1 or 0.
TEST_F(EnhancementSettings, FlagsTakeTheSwitchThenTheVariableThenTheDefault) {
    const FlagSetting settings[] = {
        {"PORT_SUMMARY_BARS", "gEnhancements.SummaryBars", 1, Enh_GetSummaryBars, Enh_SetSummaryBars},
        {"PORT_ORDER_QUEUE", "gEnhancements.OrderQueue", 1, Enh_GetOrderQueue, Enh_SetOrderQueue},
        {"PORT_CONTINUE_GLITCH_FIX", "gEnhancements.ContinueGlitchFix", 1, Enh_GetContinueGlitchFix,
         Enh_SetContinueGlitchFix},
        {"PORT_HARDER_RIVAL", "gEnhancements.HarderRival", 0, Enh_GetHarderRival, Enh_SetHarderRival},
        {"PORT_FOCUS_BAND_FUTURE_SIGHT_FIX", "gEnhancements.GritBandDelayedStrikeFix", 1,
         Enh_GetGritBandDelayedStrikeFix, Enh_SetGritBandDelayedStrikeFix},
        {"PORT_MOBILE_VELODRA", "gEnhancements.MobileVelodra", 0, Enh_GetMobileVelodra, Enh_SetMobileVelodra},
        {"PORT_SEEDED_CUP", "gEnhancements.SeededTrialCup", 0, Enh_GetSeededTrialCup, Enh_SetSeededTrialCup},
        {"PORT_ANALOG_TO_DIGITAL", "gEnhancements.AnalogToDigital", 1, Enh_GetAnalogToDigital,
         Enh_SetAnalogToDigital},
        {"PORT_TRAINER_MEMORY", "gEnhancements.TrainerMemory", 1, Enh_GetTrainerMemory, Enh_SetTrainerMemory},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.env);
        // The variable carries over between the four blocks below: removed here, left at 0 by the
        // first, and set to 1 by the last. Each block relies on the stored value being different
        // from what the switch should give.
        CVarClear(s.variable);
        {
            ScopedEnv env{s.env, std::nullopt};
            EXPECT_EQ(s.get(), s.fallback);
            // Any value but 0 is stored as 1, so 7 does not reach the variable.
            s.set(7);
            EXPECT_EQ(CVarGetInteger(s.variable, -1), 1);
            EXPECT_EQ(s.get(), 1);
            s.set(0);
            EXPECT_EQ(s.get(), 0);
        }
        {
            ScopedEnv env{s.env, ""};
            // For the settings that default to 1, this 0 can come only from the variable.
            EXPECT_EQ(s.get(), 0) << "an empty switch leaves the variable";
        }
        {
            // A leading blank and a sign still make a number, and one other than 0 means on. The
            // variable is 0 here, so the 1 comes from the switch.
            ScopedEnv env{s.env, " -3"};
            EXPECT_EQ(s.get(), 1);
            s.set(0);
            EXPECT_EQ(s.get(), 1) << "the setter stores but the switch keeps answering";
        }
        {
            ScopedEnv env{s.env, "yes"};
            CVarSetInteger(s.variable, 1);
            EXPECT_EQ(s.get(), 0) << "text that is no number reads as 0";
        }
    }
}

TEST_F(EnhancementSettings, CastleContinuesReadOneOutsideTheirThreeValues) {
    // A value outside 0 to 2 becomes 1 rather than the nearest end: 3 and -1 both read as 1. A
    // switch out of range still wins, so "5" over a stored 0 gives 1, not 0.
    const struct {
        std::optional<std::string> env;
        std::optional<int> variable;
        int expected;
    } cases[] = {
        {std::nullopt, std::nullopt, 1}, {std::nullopt, 2, 2}, {std::nullopt, 0, 0}, {std::nullopt, 3, 1},
        {std::nullopt, -1, 1},           {"5", 0, 1},          {"-1", 0, 1},         {"2", 0, 2},
        {"0", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.value_or("unset") + " / " + (c.variable ? std::to_string(*c.variable) : "unset"));
        ScopedEnv env{"PORT_WDC_CONTINUES", c.env};
        // Removes the previous row's value, so that a row without a variable really has none.
        CVarClear("gEnhancements.WdcContinues");
        if (c.variable) {
            CVarSetInteger("gEnhancements.WdcContinues", *c.variable);
        }
        EXPECT_EQ(Enh_GetWdcContinues(), c.expected);
    }
    Enh_SetWdcContinues(9);
    EXPECT_EQ(CVarGetInteger("gEnhancements.WdcContinues", 0), 9) << "stored without a range check";
}

TEST_F(EnhancementSettings, TheLogSwitchIsReadOnceByItsFirstCharacter) {
    // Only a first character of 0, or no text at all, means off. "00" is therefore off, while
    // "false" is on.
    const struct {
        std::optional<std::string> env;
        int expected;
    } cases[] = {{std::nullopt, 0}, {"", 0}, {"0", 0}, {"00", 0}, {"1", 1}, {"yes", 1}, {"false", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.value_or("unset"));
        // Without this the first row's answer would be kept for all the others.
        Port::ResetEnhancementSettingsForTests();
        ScopedEnv env{"PORT_ENH_LOG", c.env};
        EXPECT_EQ(Enh_LogEnabled(), c.expected);
    }
    // The last row left a 1 behind, and with no reset in between the new "0" goes unread.
    ScopedEnv env{"PORT_ENH_LOG", "0"};
    EXPECT_EQ(Enh_LogEnabled(), 1) << "kept from the first read";
}

TEST_F(EnhancementSettings, SummaryBarsHeapExtraFollowsTheSetting) {
    ScopedEnv env{"PORT_SUMMARY_BARS", std::nullopt};
    // The setting defaults to on, so the extra is there with nothing stored, and it falls to
    // nothing once the setting is off.
    EXPECT_EQ(Enh_GetSummaryBarsHeapExtra(), 0x30000u);
    Enh_SetSummaryBars(0);
    EXPECT_EQ(Enh_GetSummaryBarsHeapExtra(), 0u);
}

// The switch's n gives one low bit per cleared cup and the castle screen's flags; the slots stay in
// memory and the settings never see them.
TEST_F(EnhancementSettings, CupProgressFromTheSwitchStaysInMemory) {
    // The low byte gets n one bits, up to five: 3 gives 0x07, 5 and 9 both give 0x1F. The high
    // byte holds the flags, 0x05 for 3, which makes 0x507. Zero and negative numbers give no
    // progress.
    const struct {
        const char* n;
        int32_t expected;
    } cases[] = {{"0", 0}, {"-2", 0}, {"1", 0x001}, {"2", 0x103}, {"3", 0x507}, {"4", 0xF0F}, {"5", 0xF1F}, {"9", 0xF1F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Port::ResetEnhancementSettingsForTests();
        ScopedEnv env{"PORT_WDC_CUP_PROGRESS", c.n};
        EXPECT_EQ(Enh_GetWdcCupProgress(0), c.expected);
        EXPECT_EQ(Enh_GetWdcCupProgress(1), c.expected);
    }
    ScopedEnv env{"PORT_WDC_CUP_PROGRESS", "3"};
    // The slots are filled from the switch after a reset and then kept, which is why the write to
    // slot 1 below survives later reads while slot 0 keeps the switch's 0x507.
    Port::ResetEnhancementSettingsForTests();
    Enh_SetWdcCupProgress(1, 0x44);
    EXPECT_EQ(Enh_GetWdcCupProgress(1), 0x44);
    EXPECT_EQ(Enh_GetWdcCupProgress(0), 0x507);
    EXPECT_EQ(CVarGetInteger("gEnhancements.WdcCup.Round2", -1), -1) << "the settings are not touched";
}

TEST_F(EnhancementSettings, CupProgressWithoutTheSwitchUsesTheVariables) {
    ScopedEnv env{"PORT_WDC_CUP_PROGRESS", std::nullopt};
    EXPECT_EQ(Enh_GetWdcCupProgress(0), 0);
    Enh_SetWdcCupProgress(0, 3);
    // Round index 5 ends up in the second slot, where reading index 1 finds it. The first slot
    // still holds 3.
    Enh_SetWdcCupProgress(5, 0x107);
    EXPECT_EQ(CVarGetInteger("gEnhancements.WdcCup.Round1", -1), 3);
    EXPECT_EQ(Enh_GetWdcCupProgress(1), 0x107);
}

// Compares the custom values too, even where the preset makes no use of them, because parsing and
// order keeping must leave them at exact values.
bool Same(const StatExpSetting& a, const StatExpSetting& b) {
    return a.minPreset == b.minPreset && a.minCustom == b.minCustom && a.maxPreset == b.maxPreset &&
           a.maxCustom == b.maxCustom;
}

TEST_F(EnhancementSettings, StatExpFromTheSwitch) {
    // The text lists rental lower, rental upper, opponent lower, opponent upper. A digit is a
    // preset, and c or C with a number is preset 6 with that custom value, held to 0 to 65535:
    // c70000 gives 65535 and C-5 gives 0. Empty, absent or unknown entries such as 9 read as
    // preset 0, and entries after the fourth are ignored.
    const struct {
        const char* text;
        StatExpSetting rental;
        StatExpSetting opponent;
    } cases[] = {
        {"2,c40000", {2, 0, 6, 40000}, {0, 0, 0, 65535}},
        {"c70000", {6, 65535, 0, 65535}, {0, 0, 0, 65535}},
        {"9,,5", {0, 0, 0, 65535}, {5, 0, 0, 65535}},
        {"1,2,3,C-5,6,6", {1, 0, 2, 65535}, {3, 0, 6, 0}},
    };
    // No row expects a rental lower preset of 4, so the stored value would show if it leaked past
    // the switch.
    CVarSetInteger("gEnhancements.StatExp.Rental.Min", 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedEnv env{"PORT_STATEXP", c.text};
        StatExpSetting rental{};
        StatExpSetting opponent{};
        // The first argument picks the pair: 1 for rentals, 0 for opponents.
        Enh_GetStatExp(1, &rental);
        Enh_GetStatExp(0, &opponent);
        EXPECT_TRUE(Same(rental, c.rental));
        EXPECT_TRUE(Same(opponent, c.opponent));
    }
}

TEST_F(EnhancementSettings, StatExpFromTheVariablesAndBack) {
    ScopedEnv env{"PORT_STATEXP", std::nullopt};
    StatExpSetting read{};
    Enh_GetStatExp(0, &read);
    EXPECT_TRUE(Same(read, Enh_StatExpDefault()));
    const StatExpSetting custom{6, 1234, 3, 999};
    Enh_SetStatExp(1, &custom);
    EXPECT_EQ(CVarGetInteger("gEnhancements.StatExp.Rental.MinCustom", 0), 1234);
    Enh_GetStatExp(1, &read);
    EXPECT_TRUE(Same(read, (StatExpSetting{6, 1234, 3, 999})));
    // Stored values are checked on reading: presets 7 and -1 fall back to 0, while the custom
    // values are held to the range, -4 at 0 and 70000 at 65535.
    CVarSetInteger("gEnhancements.StatExp.Opponent.Min", 7);
    CVarSetInteger("gEnhancements.StatExp.Opponent.Max", -1);
    CVarSetInteger("gEnhancements.StatExp.Opponent.MinCustom", -4);
    CVarSetInteger("gEnhancements.StatExp.Opponent.MaxCustom", 70000);
    Enh_GetStatExp(0, &read);
    EXPECT_TRUE(Same(read, (StatExpSetting{0, 0, 0, 65535})));
}

TEST(StatExpPresets, ValuesLabelsAndBounds) {
    // Presets 1 to 5 rise for opponents and fall through the same values for rentals. Presets 0
    // and 6 have no fixed value and answer 0.
    const uint16_t opponents[] = {0, 0, 4096, 16384, 36863, 65535, 0};
    const uint16_t rentals[] = {0, 65535, 36863, 16384, 4096, 0, 0};
    for (int preset = 0; preset <= 6; ++preset) {
        EXPECT_EQ(Enh_StatExpPresetValue(preset, 0), opponents[preset]);
        EXPECT_EQ(Enh_StatExpPresetValue(preset, 1), rentals[preset]);
    }
    EXPECT_STREQ(Enh_StatExpPresetLabel(0), "Vanilla");
    EXPECT_STREQ(Enh_StatExpPresetLabel(6), "Custom");
    EXPECT_STREQ(Enh_StatExpPresetLabel(7), "");
    EXPECT_STREQ(Enh_StatExpPresetLabel(-1), "");

    // The 77 shows that a bound with no limit, preset 0 or an unknown 7, returns false and leaves
    // the output alone. Callers must look at the result before using the value.
    uint16_t out = 77;
    EXPECT_FALSE(Enh_StatExpResolveBound({0, 5}, 0, &out));
    EXPECT_FALSE(Enh_StatExpResolveBound({7, 5}, 0, &out));
    EXPECT_EQ(out, 77);
    EXPECT_TRUE(Enh_StatExpResolveBound({6, 5}, 0, &out));
    EXPECT_EQ(out, 5);

    const StatExpSetting vanilla = Enh_StatExpDefault();
    // Both start at 1, so the 0 and the 65535 prove that they were written. Two vanilla bounds
    // span the whole range and count as inactive; one real bound is enough to be active.
    uint16_t floorValue = 1;
    uint16_t ceiling = 1;
    Enh_StatExpGetBounds(&vanilla, 0, &floorValue, &ceiling);
    EXPECT_EQ(floorValue, 0);
    EXPECT_EQ(ceiling, 65535);
    EXPECT_FALSE(Enh_StatExpIsActive(&vanilla));
    const StatExpSetting onlyUpper{0, 0, 3, 0};
    EXPECT_TRUE(Enh_StatExpIsActive(&onlyUpper));
}

TEST(StatExpPresets, KeepOrderCopiesTheEditedBoundOverTheOther) {
    // With a floor of 500 above a ceiling of 100, editing the lower bound gives 500 for both and
    // editing the upper gives 100 for both. Preset and custom value are copied together, and the
    // result tells whether anything changed.
    const struct {
        StatExpSetting before;
        bool lowerEdited;
        bool changed;
        StatExpSetting after;
    } cases[] = {
        {{6, 500, 6, 100}, true, true, {6, 500, 6, 500}},
        {{6, 500, 6, 100}, false, true, {6, 100, 6, 100}},
        {{5, 0, 2, 0}, true, true, {5, 0, 5, 0}},   // opponents: 65535 above 4096
        {{6, 100, 6, 500}, true, false, {6, 100, 6, 500}},
        {{0, 500, 6, 100}, true, false, {0, 500, 6, 100}}, // a vanilla bound never crosses
    };
    for (const auto& c : cases) {
        StatExpSetting s = c.before;
        EXPECT_EQ(Enh_StatExpKeepOrder(&s, 0, c.lowerEdited), c.changed);
        EXPECT_TRUE(Same(s, c.after));
    }
}

TEST(StatExpPresets, ClampRaisesToTheFloorAndTheCeilingWinsACrossing) {
    // The floor is applied first and the ceiling after it. With 5000 and 1500, a 0 is raised to
    // 5000 and then cut to 1500, so every value ends at 1500. A vanilla bound leaves its end open.
    const struct {
        StatExpSetting setting;
        uint16_t expected[5];
    } cases[] = {
        {{6, 1000, 6, 3000}, {1000, 1000, 2000, 3000, 3000}},
        {{0, 0, 6, 3000}, {0, 999, 2000, 3000, 3000}},
        {{6, 1000, 0, 0}, {1000, 1000, 2000, 4000, 65535}},
        {{6, 5000, 6, 1500}, {1500, 1500, 1500, 1500, 1500}},
        {{0, 0, 0, 0}, {0, 999, 2000, 4000, 65535}},
    };
    for (const auto& c : cases) {
        // Filled anew for each row, because the clamp works in place.
        uint16_t values[5] = {0, 999, 2000, 4000, 65535};
        Enh_StatExpClamp(&c.setting, 0, values);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(values[i], c.expected[i]) << i;
        }
    }
}

} // namespace
