// The enhancement settings the game asks at its decision points and the launcher's page sets, with
// the Stat Exp presets and the castle cup progress kept in memory for testing.

#include "port/enhancements/EnhancementSettings.h"

#include "SettingSwitch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using Port::Enhancements::ReadFlag;
using Port::Enhancements::ReadSetting;
using Port::Enhancements::SwitchValue;
using Port::Enhancements::WriteFlag;

namespace {

// -1 unread, else the answer kept for the process.
int sEnhLogSwitch = -1;
// Castle rounds 1 and 2 while PORT_WDC_CUP_PROGRESS is set; -1 until computed.
std::int32_t sCupProgress[2] = {-1, -1};

// Ascending order matters: opponents index this with preset - 1 and rentals with 5 - preset, so
// the same table serves both sides mirrored.
constexpr std::uint16_t kStatExpValues[5] = {0, 4096, 16384, 36863, 65535};
// Indexed directly by the preset number, so 0 is "Vanilla" and kCustomPreset, 6, is "Custom".
constexpr const char* kStatExpLabels[7] = {"Vanilla", "Casual", "Easy", "Medium", "Hard", "Brutal", "Custom"};
constexpr std::uint8_t kCustomPreset = 6;

// Preset 0 sets no limit, so that end of the range stays open; 1 to 5 take a table value and 6
// takes the custom one.
bool Bounds(std::uint8_t preset) {
    return preset >= 1 && preset <= 6;
}

// Side 1 with "Min" gives "gEnhancements.StatExp.Rental.Min"; every side other than 1 counts as
// the opponent. The getter and the setter both build their keys here, which keeps them in step.
std::string StatExpKey(std::int32_t side, const char* part) {
    return std::string("gEnhancements.StatExp.") + (side == 1 ? "Rental" : "Opponent") + "." + part;
}

// Takes a long so that out-of-range input is still intact when it is limited: -5 becomes 0 and
// 70000 becomes 65535.
std::uint16_t ClampU16(long value) {
    return static_cast<std::uint16_t>(std::clamp<long>(value, 0, 65535));
}

// The unsigned cast turns a negative number into a huge one, so a single comparison rejects both
// ends: -1 and 7 each become preset 0.
std::uint8_t ReadPreset(long value) {
    return static_cast<unsigned long>(value) <= 6 ? static_cast<std::uint8_t>(value) : 0;
}

// One item of PORT_STATEXP: a preset number or C/c and a custom value.
void ParseStatExpItem(const std::string& item, std::uint8_t* preset, std::uint16_t* custom) {
    // "C5000" gives preset 6 with the value 5000, and a bare "C" gives the value 0 because strtol
    // finds no digits. A plain preset number leaves the custom value as the caller had it.
    if (!item.empty() && (item[0] == 'C' || item[0] == 'c')) {
        *preset = kCustomPreset;
        *custom = ClampU16(std::strtol(item.c_str() + 1, nullptr, 10));
        return;
    }
    *preset = ReadPreset(std::strtol(item.c_str(), nullptr, 10));
}

// Builds the low bits as one per cup, then adds higher flags by threshold. For n = 3 that is (1 <<
// 3) - 1 = 7, plus 0x100 and 0x400, giving 0x507. Negative n gives 0 and anything above 5 gives
// the same as 5, so the result is never -1, which sCupProgress uses for "not computed".
std::int32_t CupProgressFromSwitch(std::int32_t n) {
    const std::int32_t cups = std::clamp(n, 0, 5);
    std::int32_t value = (1 << cups) - 1;
    if (n >= 2) {
        value |= 0x100;
    }
    if (n >= 3) {
        value |= 0x400;
    }
    if (n >= 4) {
        value |= 0x200 | 0x800;
    }
    return value;
}

} // namespace

extern "C" {

// The environment is read on the first call only; a later change goes unnoticed until
// ResetEnhancementSettingsForTests. An unset or empty variable, or one starting with '0', means
// off.
int32_t Enh_LogEnabled(void) {
    if (sEnhLogSwitch < 0) {
        const char* text = std::getenv("PORT_ENH_LOG");
        sEnhLogSwitch = text != nullptr && text[0] != '\0' && text[0] != '0' ? 1 : 0;
    }
    return sEnhLogSwitch;
}

// The key must match the one in the setter below, or a stored choice would not be read back. The
// same holds for each getter and setter pair that follows.
int32_t Enh_GetSummaryBars(void) {
    return ReadFlag("PORT_SUMMARY_BARS", "gEnhancements.SummaryBars", 1);
}

void Enh_SetSummaryBars(int32_t on) {
    WriteFlag("gEnhancements.SummaryBars", on);
}

int32_t Enh_GetOrderQueue(void) {
    return ReadFlag("PORT_ORDER_QUEUE", "gEnhancements.OrderQueue", 1);
}

void Enh_SetOrderQueue(int32_t on) {
    WriteFlag("gEnhancements.OrderQueue", on);
}

int32_t Enh_GetContinueGlitchFix(void) {
    return ReadFlag("PORT_CONTINUE_GLITCH_FIX", "gEnhancements.ContinueGlitchFix", 1);
}

void Enh_SetContinueGlitchFix(int32_t on) {
    WriteFlag("gEnhancements.ContinueGlitchFix", on);
}

int32_t Enh_GetHarderRival(void) {
    return ReadFlag("PORT_HARDER_RIVAL", "gEnhancements.HarderRival", 0);
}

void Enh_SetHarderRival(int32_t on) {
    WriteFlag("gEnhancements.HarderRival", on);
}

// The switch and the stored key are worded differently here, so neither can be derived from the
// other when searching or renaming.
int32_t Enh_GetGritBandDelayedStrikeFix(void) {
    return ReadFlag("PORT_FOCUS_BAND_FUTURE_SIGHT_FIX", "gEnhancements.GritBandDelayedStrikeFix", 1);
}

void Enh_SetGritBandDelayedStrikeFix(int32_t on) {
    WriteFlag("gEnhancements.GritBandDelayedStrikeFix", on);
}

int32_t Enh_GetSeededTrialCup(void) {
    return ReadFlag("PORT_SEEDED_CUP", "gEnhancements.SeededTrialCup", 0);
}

void Enh_SetSeededTrialCup(int32_t on) {
    WriteFlag("gEnhancements.SeededTrialCup", on);
}

int32_t Enh_GetAnalogToDigital(void) {
    return ReadFlag("PORT_ANALOG_TO_DIGITAL", "gEnhancements.AnalogToDigital", 1);
}

void Enh_SetAnalogToDigital(int32_t on) {
    WriteFlag("gEnhancements.AnalogToDigital", on);
}

int32_t Enh_GetTrainerMemory(void) {
    return ReadFlag("PORT_TRAINER_MEMORY", "gEnhancements.TrainerMemory", 1);
}

void Enh_SetTrainerMemory(int32_t on) {
    WriteFlag("gEnhancements.TrainerMemory", on);
}

int32_t Enh_GetWdcContinues(void) {
    const std::int32_t value = ReadSetting("PORT_WDC_CONTINUES", "gEnhancements.WdcContinues", 1);
    // The cast makes negative values large, so anything outside 0 to 2 reads as 1.
    return static_cast<std::uint32_t>(value) <= 2 ? value : 1;
}

// Stores the value as given; the range is applied when Enh_GetWdcContinues reads it.
void Enh_SetWdcContinues(int32_t value) {
    CVarSetInteger("gEnhancements.WdcContinues", value);
    CVarSave();
}

// Round 0 uses the first slot and every other round the second. While the switch is set, the
// stored settings are not consulted at all.
int32_t Enh_GetWdcCupProgress(int32_t round) {
    const int slot = round != 0 ? 1 : 0;
    if (const auto n = SwitchValue("PORT_WDC_CUP_PROGRESS")) {
        // The switch only seeds the slot. Once it holds a value, including one from
        // Enh_SetWdcCupProgress, that value is returned and progress made during the run is kept.
        if (sCupProgress[slot] < 0) {
            sCupProgress[slot] = CupProgressFromSwitch(*n);
        }
        return sCupProgress[slot];
    }
    return CVarGetInteger(slot == 0 ? "gEnhancements.WdcCup.Round1" : "gEnhancements.WdcCup.Round2", 0);
}

void Enh_SetWdcCupProgress(int32_t round, int32_t value) {
    const int slot = round != 0 ? 1 : 0;
    // A test run's progress stays in memory, so that the user's file keeps its own.
    if (SwitchValue("PORT_WDC_CUP_PROGRESS")) {
        sCupProgress[slot] = value;
        return;
    }
    CVarSetInteger(slot == 0 ? "gEnhancements.WdcCup.Round1" : "gEnhancements.WdcCup.Round2", value);
    CVarSave();
}

// Asks the setting on every call, so the answer can differ before and after the summary bars are
// switched.
uint32_t Enh_GetSummaryBarsHeapExtra(void) {
    return Enh_GetSummaryBars() != 0 ? 0x30000u : 0u;
}

// A non-empty PORT_STATEXP replaces the stored settings as a whole: items it omits take the
// defaults, not the stored values.
void Enh_GetStatExp(int32_t side, StatExpSetting* out) {
    StatExpSetting setting = Enh_StatExpDefault();
    const char* text = std::getenv("PORT_STATEXP");
    if (text != nullptr && *text != '\0') {
        StatExpSetting sides[2] = {setting, setting}; // rentals, opponents
        const std::string all(text);
        std::size_t start = 0;
        // Items run rental minimum, rental maximum, opponent minimum, opponent maximum.
        // "2,4,C1000" sets rentals to presets 2 and 4 and the opponents' minimum to custom 1000,
        // and leaves their maximum at the default. The <= lets a trailing comma yield one last
        // empty item, which reads as preset 0; items after the fourth are ignored.
        for (int item = 0; item < 4 && start <= all.size(); ++item) {
            const std::size_t comma = all.find(',', start);
            const std::string part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            StatExpSetting& s = sides[item / 2];
            if (item % 2 == 0) {
                ParseStatExpItem(part, &s.minPreset, &s.minCustom);
            } else {
                ParseStatExpItem(part, &s.maxPreset, &s.maxCustom);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        *out = sides[side == 1 ? 0 : 1];
        return;
    }
    // Stored numbers go through the same limits as the switch, so a hand-edited value cannot index
    // past the tables.
    setting.minPreset = ReadPreset(CVarGetInteger(StatExpKey(side, "Min").c_str(), 0));
    setting.maxPreset = ReadPreset(CVarGetInteger(StatExpKey(side, "Max").c_str(), 0));
    setting.minCustom = ClampU16(CVarGetInteger(StatExpKey(side, "MinCustom").c_str(), 0));
    setting.maxCustom = ClampU16(CVarGetInteger(StatExpKey(side, "MaxCustom").c_str(), 65535));
    *out = setting;
}

void Enh_SetStatExp(int32_t side, const StatExpSetting* setting) {
    CVarSetInteger(StatExpKey(side, "Min").c_str(), setting->minPreset);
    CVarSetInteger(StatExpKey(side, "Max").c_str(), setting->maxPreset);
    CVarSetInteger(StatExpKey(side, "MinCustom").c_str(), setting->minCustom);
    CVarSetInteger(StatExpKey(side, "MaxCustom").c_str(), setting->maxCustom);
    CVarSave();
}

// Both presets are 0, so Enh_StatExpIsActive is false for this setting and Enh_StatExpClamp
// changes nothing.
StatExpSetting Enh_StatExpDefault(void) {
    return StatExpSetting{0, 0, 0, 65535};
}

// Returns an empty string, not null, for a number outside 0 to 6.
const char* Enh_StatExpPresetLabel(int32_t preset) {
    return static_cast<std::uint32_t>(preset) <= 6 ? kStatExpLabels[preset] : "";
}

// Preset 5 gives opponents 65535 and rentals 0, while preset 3 gives both 16384. Custom has no
// table value, so 6 returns 0 here and Enh_StatExpResolveBound handles it first.
uint16_t Enh_StatExpPresetValue(int32_t preset, int32_t side) {
    if (preset < 1 || preset > 5) {
        return 0;
    }
    // A harder preset means stronger opponents and weaker rentals.
    return kStatExpValues[side == 1 ? 5 - preset : preset - 1];
}

// When it returns false, *out is left untouched; Enh_StatExpGetBounds relies on that to keep its
// initial range.
bool Enh_StatExpResolveBound(StatExpBound bound, int32_t side, uint16_t* out) {
    if (bound.preset == kCustomPreset) {
        *out = bound.custom;
        return true;
    }
    if (Bounds(bound.preset)) {
        *out = Enh_StatExpPresetValue(bound.preset, side);
        return true;
    }
    return false;
}

void Enh_StatExpGetBounds(const StatExpSetting* setting, int32_t side, uint16_t* floorValue, uint16_t* ceiling) {
    *floorValue = 0;
    *ceiling = 65535;
    // An end without a preset keeps the widest limit set above: opponents with minimum preset 2
    // and maximum preset 0 get 4096 to 65535.
    Enh_StatExpResolveBound({setting->minPreset, setting->minCustom}, side, floorValue);
    Enh_StatExpResolveBound({setting->maxPreset, setting->maxCustom}, side, ceiling);
}

bool Enh_StatExpIsActive(const StatExpSetting* setting) {
    return Bounds(setting->minPreset) || Bounds(setting->maxPreset);
}

// Returns true only if it changed the setting. An open end cannot cross the other, so both must be
// set before there is anything to compare.
bool Enh_StatExpKeepOrder(StatExpSetting* setting, int32_t side, bool lowerEdited) {
    if (!Bounds(setting->minPreset) || !Bounds(setting->maxPreset)) {
        return false;
    }
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    // Compares resolved values, since preset numbers run backwards for rentals: minimum 2 is 36863
    // and maximum 4 is 4096, which is crossed although 2 < 4.
    Enh_StatExpGetBounds(setting, side, &low, &high);
    if (high >= low) {
        return false;
    }
    // The end just edited wins and the other is moved onto it. The custom value is copied with the
    // preset, because preset 6 means nothing without it.
    if (lowerEdited) {
        setting->maxPreset = setting->minPreset;
        setting->maxCustom = setting->minCustom;
    } else {
        setting->minPreset = setting->maxPreset;
        setting->minCustom = setting->maxCustom;
    }
    return true;
}

void Enh_StatExpClamp(const StatExpSetting* setting, int32_t side, uint16_t values[5]) {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    Enh_StatExpGetBounds(setting, side, &low, &high);
    const bool lowActive = Bounds(setting->minPreset);
    const bool highActive = Bounds(setting->maxPreset);
    // With a floor of 16384 and a ceiling of 4096, a value of 0 is first raised to 16384 and then
    // lowered to 4096.
    for (int i = 0; i < 5; ++i) {
        if (lowActive && values[i] < low) {
            values[i] = low;
        }
        // Applied second, so that a ceiling below the floor wins.
        if (highActive && values[i] > high) {
            values[i] = high;
        }
    }
}

} // extern "C"

namespace Port {

// Returns the cached answers to their unread state, so the next calls look at the environment
// again.
void ResetEnhancementSettingsForTests() {
    sEnhLogSwitch = -1;
    sCupProgress[0] = -1;
    sCupProgress[1] = -1;
}

} // namespace Port
