/*
 * Writes a table of settings entries to the store and has the factories rebuild mappings from
 * them. An entry ends in one of three ways: it is built and stays, it is refused for a bad value
 * and erased, or it is left alone because its class is not known. The order of the tests inside a
 * factory shows in the result, as a missing mask or gyro sensitivity erases the entry even when
 * the class is unknown too. Further tests cover an empty id, which must not touch other entries,
 * and a missing variable store, which is an error.
 */
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "kit/utils/StringHelper.h"

#include "FactoryTestSupport.h"

#include <functional>
#include <string>

namespace {

using Json = nlohmann::json;
using Kit::StickId;

// The prefixes end in a dot, so prefix plus id is an entry's key and a field follows after one
// more dot, as in gControllers.ButtonMappings.Entry0.Bitmask.
constexpr const char* kButtons = "gControllers.ButtonMappings.";
constexpr const char* kSticks = "gControllers.AxisDirectionMappings.";
constexpr const char* kGyros = "gControllers.GyroMappings.";
constexpr const char* kLeds = "gControllers.LEDMappings.";
constexpr const char* kRumbles = "gControllers.RumbleMappings.";

// What a factory made of an entry: empty for nothing, else the mapping's id and what it holds.
using Make = std::function<std::string(KorvaneTest::FactoryTest&, const std::string& id)>;

// The overloads let the makers below pass on whatever their factory returns. Null becomes an empty
// string, which stands for nothing made in the expectations.
std::string Describe(const std::shared_ptr<Kit::ControllerButtonMapping>& m) {
    return m ? m->BuildMappingId() : "";
}
std::string Describe(const std::shared_ptr<Kit::ControllerAxisDirectionMapping>& m) {
    return m ? m->BuildMappingId() : "";
}
std::string Describe(const std::shared_ptr<Kit::ControllerGyroMapping>& m) {
    if (!m) {
        return "";
    }
    // The neutral pose is read through the SDL class, not the base. Casting a reference throws
    // std::bad_cast for another class, so a wrong type fails the test instead of reading as null.
    const auto& gyro = dynamic_cast<Kit::SDLGyroMapping&>(*m);
    // Two decimals are enough for the values in the table; a row's expected text has to use the
    // same format, such as 0.50 rather than 0.5.
    return Kit::Sprintf("%s %.2f %.2f/%.2f/%.2f", m->BuildMappingId().c_str(), m->GetSensitivity(),
                        gyro.GetNeutralPitch(), gyro.GetNeutralYaw(), gyro.GetNeutralRoll());
}
std::string Describe(const std::shared_ptr<Kit::ControllerLEDMapping>& m) {
    if (!m) {
        return "";
    }
    const Kit::RgbColor c = m->GetSavedColor();
    // The text is id, colour source as a number, then red, green and blue, for example "P0 2
    // 1,2,3".
    return Kit::Sprintf("%s %d %d,%d,%d", m->BuildMappingId().c_str(), static_cast<int>(m->GetColorSource()),
                        c.r, c.g, c.b);
}
std::string Describe(const std::shared_ptr<Kit::ControllerRumbleMapping>& m) {
    return m ? Kit::Sprintf("%s %d/%d", m->BuildMappingId().c_str(), m->GetLowIntensity(),
                            m->GetHighIntensity())
             : "";
}

// The makers use ports 2, 1, 0, 0 and 3, so the port in an expected id can only come from this
// call: the entry's own id is of the form Entry0 and names no port.
const Make kButton = [](KorvaneTest::FactoryTest& t, const std::string& id) {
    return Describe(
        Kit::ButtonMappingFactory::CreateFromSettings(2, id, t.mConsoleVariables, t.mDeck, t.mWindow));
};
// The right stick is passed here, so ids carry S1 even for the row that stores Stick 0.
const Make kStick = [](KorvaneTest::FactoryTest& t, const std::string& id) {
    return Describe(Kit::AxisDirectionMappingFactory::CreateFromSettings(
        1, StickId::Right, id, t.mConsoleVariables, t.mDeck, t.mWindow));
};
const Make kGyro = [](KorvaneTest::FactoryTest& t, const std::string& id) {
    return Describe(Kit::GyroMappingFactory::CreateFromSettings(0, id, t.mConsoleVariables, t.mDeck));
};
const Make kLed = [](KorvaneTest::FactoryTest& t, const std::string& id) {
    return Describe(Kit::LEDMappingFactory::CreateFromSettings(0, id, t.mConsoleVariables, t.mDeck));
};
const Make kRumble = [](KorvaneTest::FactoryTest& t, const std::string& id) {
    return Describe(Kit::RumbleMappingFactory::CreateFromSettings(3, id, t.mConsoleVariables, t.mDeck));
};

// Refused and Left both make nothing; the difference is what happens to the entry. Refused means
// it is erased, Left means its fields are still there afterwards.
enum class Outcome { Built, Refused, Left };

struct Row {
    const char* what;
    // Points at one of the makers above, which have static lifetime like the table itself.
    const Make* make;
    // Must belong to the same kind of mapping as make. Otherwise the entry is stored under one
    // block and looked up in another, and the factory sees no fields.
    const char* prefix;
    // The JSON type picks the setter in Store, so a sensitivity is written as 1.0 and not 1, which
    // would be stored as an integer. An object is stored as a colour and needs R, G and B.
    Json fields;
    // The accepted ranges include their ends: directions 0 to 3, sensitivity 0 to 1 and rumble
    // intensities 0 to 100. One step beyond, such as 4, 1.01, -0.01 or 101, is refused. For the
    // LED colour source, 2 is accepted and 3 refused.
    Outcome outcome;
    // For Built: what the mapping holds (port and stick come from the caller, never the entry).
    const char* made = "";
};

// Masks are cut to 16 bits before they are judged: 65537 is 0x10001 and keeps 1, while 65536 is
// 0x10000, keeps 0 and is refused. Missing fields are not treated alike. A missing key is taken as
// 0 and still builds, but a missing gamepad button, axis direction, stick direction, LED source or
// rumble intensity refuses the entry. Class names must match exactly, so a lower-case first letter
// or an extra final s counts as unknown and leaves the entry alone.
const Row kRows[] = {
    // Button mappings: the mask comes first, whatever the class.
    {"key",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"}, {"Bitmask", 32768}, {"KeyboardScancode", 45}},
     Outcome::Built,
     "P2-B32768-KB45"},
    {"key without a key",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"}, {"Bitmask", 1}},
     Outcome::Built,
     "P2-B1-KB0"},
    {"mask above 16 bits keeps the low ones",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "MouseButtonToButtonMapping"}, {"Bitmask", 65537}, {"MouseButton", 2}},
     Outcome::Built,
     "P2-B1-MOUSE2"},
    {"wheel",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "MouseWheelToButtonMapping"}, {"Bitmask", 16}, {"WheelDirection", 4}},
     Outcome::Built,
     "P2-B16-WHEEL4"},
    {"gamepad button",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "SDLButtonToButtonMapping"}, {"Bitmask", 4096}, {"SDLControllerButton", 6}},
     Outcome::Built,
     "P2-B4096-SDLB6"},
    {"gamepad axis",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "SDLAxisDirectionToButtonMapping"},
      {"Bitmask", 8},
      {"SDLControllerAxis", 3},
      {"AxisDirection", -1}},
     Outcome::Built,
     "P2-B8-SDLA3-ADN"},
    {"mask 65536 has no console bit",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"}, {"Bitmask", 65536}, {"KeyboardScancode", 45}},
     Outcome::Refused},
    {"no mask, unknown class",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "Nonsense"}, {"KeyboardScancode", 1}},
     Outcome::Refused},
    {"unknown class",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "keyboardKeyToButtonMapping"}, {"Bitmask", 1}},
     Outcome::Left},
    {"no class", &kButton, kButtons, {{"Bitmask", 1}, {"KeyboardScancode", 1}}, Outcome::Left},
    {"gamepad button missing",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "SDLButtonToButtonMapping"}, {"Bitmask", 1}},
     Outcome::Refused},
    {"axis direction 0",
     &kButton,
     kButtons,
     {{"ButtonMappingClass", "SDLAxisDirectionToButtonMapping"},
      {"Bitmask", 1},
      {"SDLControllerAxis", 3},
      {"AxisDirection", 0}},
     Outcome::Refused},
    // Stick-direction mappings.
    {"key to stick without a key",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping"}, {"Stick", 0}, {"Direction", 2}},
     Outcome::Built,
     "P1-S1-D2-KB0"},
    {"mouse to stick",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping"},
      {"Direction", 3},
      {"MouseButton", 1}},
     Outcome::Built,
     "P1-S1-D3-MOUSE1"},
    {"wheel to stick",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping"},
      {"Direction", 0},
      {"WheelDirection", 1}},
     Outcome::Built,
     "P1-S1-D0-WHEEL1"},
    {"gamepad button to stick",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping"},
      {"Direction", 1},
      {"SDLControllerButton", 14}},
     Outcome::Built,
     "P1-S1-D1-SDLB14"},
    {"gamepad axis to stick",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping"},
      {"Direction", 3},
      {"SDLControllerAxis", 1},
      {"AxisDirection", 1}},
     Outcome::Built,
     "P1-S1-D3-SDLA1-ADP"},
    {"no class", &kStick, kSticks, {{"Direction", 1}, {"KeyboardScancode", 30}}, Outcome::Left},
    {"no direction",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping"}, {"KeyboardScancode", 30}},
     Outcome::Refused},
    {"direction 4",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping"}, {"Direction", 4}},
     Outcome::Refused},
    {"negative direction",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping"}, {"Direction", -2}},
     Outcome::Refused},
    {"gamepad button -1",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping"},
      {"Direction", 1},
      {"SDLControllerButton", -1}},
     Outcome::Refused},
    {"no axis direction",
     &kStick,
     kSticks,
     {{"AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping"},
      {"Direction", 1},
      {"SDLControllerAxis", 0}},
     Outcome::Refused},
    // Gyro: the sensitivity is tested before the class.
    {"gyro",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "SDLGyroMapping"},
      {"Sensitivity", 1.0},
      {"NeutralPitch", 0.25},
      {"NeutralYaw", -0.5},
      {"NeutralRoll", 0.75}},
     Outcome::Built,
     "P0 1.00 0.25/-0.50/0.75"},
    {"gyro without a neutral pose",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "SDLGyroMapping"}, {"Sensitivity", 0.0}},
     Outcome::Built,
     "P0 0.00 0.00/0.00/0.00"},
    {"gyro too sensitive",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "SDLGyroMapping"}, {"Sensitivity", 1.01}},
     Outcome::Refused},
    {"gyro below zero",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "SDLGyroMapping"}, {"Sensitivity", -0.01}},
     Outcome::Refused},
    {"gyro without sensitivity, unknown class",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "Other"}, {"NeutralPitch", 1.0}},
     Outcome::Refused},
    {"gyro of another class",
     &kGyro,
     kGyros,
     {{"GyroMappingClass", "Other"}, {"Sensitivity", 0.5}},
     Outcome::Left},
    // LED.
    {"LED passing colours",
     &kLed,
     kLeds,
     {{"LEDMappingClass", "SDLLEDMapping"},
      {"ColorSource", 2},
      {"SavedColor", {{"R", 1}, {"G", 2}, {"B", 3}}}},
     Outcome::Built,
     "P0 2 1,2,3"},
    {"LED without a saved colour",
     &kLed,
     kLeds,
     {{"LEDMappingClass", "SDLLEDMapping"}, {"ColorSource", 1}},
     Outcome::Built,
     "P0 1 0,0,0"},
    {"LED source 3",
     &kLed,
     kLeds,
     {{"LEDMappingClass", "SDLLEDMapping"}, {"ColorSource", 3}},
     Outcome::Refused},
    {"LED without a source", &kLed, kLeds, {{"LEDMappingClass", "SDLLEDMapping"}}, Outcome::Refused},
    {"LED of no class", &kLed, kLeds, {{"ColorSource", 0}}, Outcome::Left},
    // Rumble.
    {"rumble at the ends",
     &kRumble,
     kRumbles,
     {{"RumbleMappingClass", "SDLRumbleMapping"},
      {"LowFrequencyIntensity", 0},
      {"HighFrequencyIntensity", 100}},
     Outcome::Built,
     "P3 0/100"},
    {"rumble above 100",
     &kRumble,
     kRumbles,
     {{"RumbleMappingClass", "SDLRumbleMapping"},
      {"LowFrequencyIntensity", 50},
      {"HighFrequencyIntensity", 101}},
     Outcome::Refused},
    {"rumble negative",
     &kRumble,
     kRumbles,
     {{"RumbleMappingClass", "SDLRumbleMapping"},
      {"LowFrequencyIntensity", -1},
      {"HighFrequencyIntensity", 50}},
     Outcome::Refused},
    {"rumble missing one",
     &kRumble,
     kRumbles,
     {{"RumbleMappingClass", "SDLRumbleMapping"}, {"LowFrequencyIntensity", 50}},
     Outcome::Refused},
    {"rumble of another class",
     &kRumble,
     kRumbles,
     {{"RumbleMappingClass", "SDLRumbleMappings"},
      {"LowFrequencyIntensity", 50},
      {"HighFrequencyIntensity", 50}},
     Outcome::Left},
};

class StoredMappingFactory : public KorvaneTest::FactoryTest {};

} // namespace

// All rows run in one fixture and share its store, so built and left entries pile up while later
// rows are tested.
TEST_F(StoredMappingFactory, EachStoredEntryIsBuiltRefusedForGoodOrLeftAlone) {
    int n = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        // A fresh id per row keeps entries apart. StillStored searches the file for the id with
        // its quotes, so Entry1 is not found inside Entry10. The id is just the storage key:
        // Entry0 is rebuilt as a mapping whose own id is P2-B32768-KB45.
        const std::string id = "Entry" + std::to_string(n++);
        // Store also saves, so the entry is in the variables and in the settings file before the
        // factory runs. Erasing therefore has to reach both.
        Store(row.prefix + id, row.fields);
        const std::string made = (*row.make)(*this, id);
        switch (row.outcome) {
        case Outcome::Built:
            EXPECT_EQ(made, row.made);
            // StillStored is satisfied by one remaining field or by the id in the file, so this
            // shows that the entry was not erased, not that it is complete.
            EXPECT_TRUE(StillStored(row.prefix, id, row.fields));
            break;
        case Outcome::Refused:
            EXPECT_EQ(made, "");
            // Gone for good: a later save does not write the fields back.
            EXPECT_FALSE(StillStored(row.prefix, id, row.fields));
            // Asking again for the erased entry must give nothing too, without leaning on the
            // values that were there before.
            EXPECT_EQ((*row.make)(*this, id), "");
            break;
        case Outcome::Left:
            EXPECT_EQ(made, "");
            // Looks up each field by itself, because StillStored would accept an entry that had
            // lost some of them.
            for (const auto& [field, value] : row.fields.items()) {
                EXPECT_NE(mConsoleVariables->Get((row.prefix + id + "." + field).c_str()), nullptr) << field;
            }
            break;
        }
    }
}

TEST_F(StoredMappingFactory, AnEmptyIdMakesNothingAndClearsNothing) {
    // The key of an empty id would be the bare prefix, the block of every stored mapping.
    const Json button = {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"}, {"Bitmask", 1}};
    const Json rumble = {{"RumbleMappingClass", "SDLRumbleMapping"},
                         {"LowFrequencyIntensity", 5},
                         {"HighFrequencyIntensity", 5}};
    // Two entries in different blocks act as witnesses: if a factory cleared its whole block for
    // the empty id, one of them would be gone.
    Store(std::string(kButtons) + "P0-B1-KB2", button);
    Store(std::string(kRumbles) + "P0", rumble);
    // The stick, gyro and LED blocks are empty here, so for those makers the test shows just that
    // nothing is made.
    const Make* makes[] = {&kButton, &kStick, &kGyro, &kLed, &kRumble};
    for (const Make* make : makes) {
        EXPECT_EQ((*make)(*this, ""), "");
    }
    EXPECT_TRUE(StillStored(kButtons, "P0-B1-KB2", button));
    // The default of 0 differs from the stored 1, and below from the stored 5, so a lost variable
    // cannot pass for a kept one.
    EXPECT_EQ(mConsoleVariables->GetInteger("gControllers.ButtonMappings.P0-B1-KB2.Bitmask", 0), 1);
    EXPECT_EQ(mConsoleVariables->GetInteger("gControllers.RumbleMappings.P0.LowFrequencyIntensity", 0), 5);
}

TEST_F(StoredMappingFactory, WithoutConsoleVariablesTheFactoriesSaySo) {
    // A missing store is reported by an exception, since a null result would look the same as an
    // entry that could not be built.
    EXPECT_THROW(Kit::ButtonMappingFactory::CreateFromSettings(0, "P0-B1-KB2", nullptr, mDeck, mWindow),
                 std::runtime_error);
    EXPECT_THROW(Kit::GyroMappingFactory::CreateFromSettings(0, "P0", nullptr, mDeck), std::runtime_error);
}
