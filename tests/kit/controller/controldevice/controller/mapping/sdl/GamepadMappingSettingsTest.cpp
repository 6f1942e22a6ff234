/*
 * Checks what the SDL mappings save, how their ids are built and which labels they show. A table
 * holds one row for each of the seven mapping classes, and one test writes each mapping, compares
 * the saved keys with the row, clears it and expects no trace of it. The label tests build button
 * and stick mappings for the same input and expect the same text from both. No gamepad is
 * connected, so the results follow from the constructor arguments.
 */
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "kit/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include "../MappingTestSupport.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using Kit::AxisDirection;
using Kit::StickDirection;
using Kit::StickId;
using Json = nlohmann::json;

// A common shape for mappings of different classes, so that one loop can drive them all. The id
// and label are read once at creation, while write and clear act on the live mapping.
struct Persisted {
    std::string id;
    std::function<void()> write;
    std::function<void()> clear;
    std::string deviceLabel;
};

// The lambdas capture the shared_ptr by value, which keeps the mapping alive after the row's
// factory has returned. Capturing a raw pointer or a reference would leave both calls dangling.
template <typename Mapping>
Persisted Persist(const std::shared_ptr<Mapping>& mapping) {
    return {mapping->BuildMappingId(), [mapping] { mapping->WriteSettings(); },
            [mapping] { mapping->ClearSettings(); }, mapping->GetDeviceLabel()};
}

// The mapping is made by a function because the table is set up before any test fixture exists,
// and the deck and variables come from the running test. The fields are the leaves expected below
// prefix + id, with names relative to that key.
struct Row {
    const char* what;
    std::function<Persisted(KorvaneTest::MappingTest&)> make;
    const char* id;
    const char* prefix;
    Json fields;
};

// Ids are composed from the constructor arguments, so the two must be changed together. In the
// first row port 0, bitmask 16, axis 5 and the positive half give P0-B16-SDLA5-ADP. Ids and enum
// values end up in saved settings, so changing either one would orphan or alter what users have
// stored.
const Row kRows[] = {
    {"axis to button",
     [](KorvaneTest::MappingTest& t) {
         return Persist(std::make_shared<Kit::SDLAxisDirectionToButtonMapping>(
             0, 16, 5, AxisDirection::Positive, t.mDeck, t.mConsoleVariables));
     },
     "P0-B16-SDLA5-ADP",
     "gControllers.ButtonMappings.",
     {{"ButtonMappingClass", "SDLAxisDirectionToButtonMapping"},
      {"Bitmask", 16},
      {"SDLControllerAxis", 5},
      {"AxisDirection", 1}}},
    {"axis to stick",
     [](KorvaneTest::MappingTest& t) {
         // The negative half is ADN in the id but -1 in the saved field. Right is stored as stick
         // 1 and Up as direction 2, matching S1 and D2.
         return Persist(std::make_shared<Kit::SDLAxisDirectionToAxisDirectionMapping>(
             1, StickId::Right, StickDirection::Up, 3, AxisDirection::Negative, t.mDeck,
             t.mConsoleVariables));
     },
     "P1-S1-D2-SDLA3-ADN",
     "gControllers.AxisDirectionMappings.",
     {{"AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping"},
      {"Stick", 1},
      {"Direction", 2},
      {"SDLControllerAxis", 3},
      {"AxisDirection", -1}}},
    {"button to button",
     [](KorvaneTest::MappingTest& t) {
         // Button 0 is a valid button and has to be written like any other, not dropped as an
         // empty value.
         return Persist(
             std::make_shared<Kit::SDLButtonToButtonMapping>(2, 4096, 0, t.mDeck, t.mConsoleVariables));
     },
     "P2-B4096-SDLB0",
     "gControllers.ButtonMappings.",
     {{"ButtonMappingClass", "SDLButtonToButtonMapping"}, {"Bitmask", 4096}, {"SDLControllerButton", 0}}},
    {"button to stick",
     [](KorvaneTest::MappingTest& t) {
         return Persist(std::make_shared<Kit::SDLButtonToAxisDirectionMapping>(
             3, StickId::Left, StickDirection::Right, 14, t.mDeck, t.mConsoleVariables));
     },
     "P3-S0-D1-SDLB14",
     "gControllers.AxisDirectionMappings.",
     {{"AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping"},
      {"Stick", 0},
      {"Direction", 1},
      {"SDLControllerButton", 14}}},
    {"gyro",
     [](KorvaneTest::MappingTest& t) {
         // The id holds just the port, so a second gyro mapping on port 1 would share these keys.
         // The numbers are exact in binary, which lets the float values compare equal to the JSON
         // doubles.
         return Persist(std::make_shared<Kit::SDLGyroMapping>(1, t.mDeck, t.mConsoleVariables, 0.5f, 0.25f,
                                                              -1.5f, 2.0f));
     },
     "P1",
     "gControllers.GyroMappings.",
     {{"GyroMappingClass", "SDLGyroMapping"},
      {"Sensitivity", 0.5},
      {"NeutralPitch", 0.25},
      {"NeutralYaw", -1.5},
      {"NeutralRoll", 2.0}}},
    {"LED",
     [](KorvaneTest::MappingTest& t) {
         // LED and rumble ids are also just the port, and only the prefix keeps the classes apart.
         return Persist(std::make_shared<Kit::SDLLEDMapping>(
             2, Kit::LedColorSource::Saved, Kit::RgbColor{1, 2, 3}, t.mDeck, t.mConsoleVariables));
     },
     "P2",
     "gControllers.LEDMappings.",
     {{"LEDMappingClass", "SDLLEDMapping"},
      {"ColorSource", 1},
      {"SavedColor.R", 1},
      {"SavedColor.G", 2},
      {"SavedColor.B", 3}}},
    {"rumble",
     [](KorvaneTest::MappingTest& t) {
         // The percentages are saved as given, not as the scaled 16-bit intensities sent to the
         // pad.
         return Persist(std::make_shared<Kit::SDLRumbleMapping>(3, 40, 90, t.mDeck, t.mConsoleVariables));
     },
     "P3",
     "gControllers.RumbleMappings.",
     {{"RumbleMappingClass", "SDLRumbleMapping"},
      {"LowFrequencyIntensity", 40},
      {"HighFrequencyIntensity", 90}}},
};

class GamepadMappingSettings : public KorvaneTest::MappingTest {};

// Every leaf the saved settings hold under the key.
Json Under(const Json& saved, const std::string& key) {
    Json fields = Json::object();
    for (const auto& [name, value] : saved.items()) {
        // The dot after the key matters: without it, P1 would also match keys that start with P10
        // or P1-S1. Names in the saved object are flat, so
        // gControllers.GyroMappings.P1.Sensitivity comes back as Sensitivity, and an unknown key
        // gives an empty object.
        if (name.rfind(key + ".", 0) == 0) {
            fields[name.substr(key.size() + 1)] = value;
        }
    }
    return fields;
}

} // namespace

TEST_F(GamepadMappingSettings, EachClassWritesItsKeysUnderItsIdAndClearsThemAll) {
    // An unrelated variable that has to survive each clear, which shows that a mapping removes its
    // own keys and nothing else.
    mConsoleVariables->SetInteger("gOther", 7);
    mConsoleVariables->Save();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        const Persisted mapping = row.make(*this);
        EXPECT_EQ(mapping.id, row.id);
        EXPECT_EQ(mapping.deviceLabel, "SDL Gamepad");

        mapping.write();
        const std::string key = std::string(row.prefix) + row.id;
        Json written = Under(SavedVariables(), key);
        // How a colour variable marks its type is the store's business.
        written.erase("SavedColor.Type");
        written.erase("SavedColor.A");
        // Compares the whole object, so an extra key fails the test just as a missing one does.
        EXPECT_EQ(written, row.fields);

        mapping.clear();
        // Looks at everything saved, not just the row's key, so the two colour fields left out of
        // the comparison above have to be gone as well.
        EXPECT_EQ(SavedVariables(), (Json{{"gOther", 7}}));
        EXPECT_FALSE(SettingsFileMentions(row.id + std::string(".")));
    }
}

// For a stick the glyph depends on both axis and half, and the left and right sticks share glyphs.
// Triggers have no glyph and ignore the direction, so axis 5 is RT even on the negative half.
// Numbers outside the six known axes, such as 7 or -2, fall back to the number with a glyph for
// the sign.
TEST_F(GamepadMappingSettings, AxisLabelsNameTheStickHalfWithTheIconGlyphs) {
    struct Case {
        int axis;
        AxisDirection direction;
        const char* label;
    };
    const Case cases[] = {
        {0, AxisDirection::Negative, "Left Stick \xEF\x81\xA0"},
        {0, AxisDirection::Positive, "Left Stick \xEF\x81\xA1"},
        {1, AxisDirection::Negative, "Left Stick \xEF\x81\xA2"},
        {1, AxisDirection::Positive, "Left Stick \xEF\x81\xA3"},
        {2, AxisDirection::Negative, "Right Stick \xEF\x81\xA0"},
        {3, AxisDirection::Positive, "Right Stick \xEF\x81\xA3"},
        {4, AxisDirection::Positive, "LT"},
        {5, AxisDirection::Negative, "RT"},
        {7, AxisDirection::Positive, "Axis 7 \xEF\x81\xA7"},
        {-2, AxisDirection::Negative, "Axis -2 \xEF\x81\xA8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Kit::SDLAxisDirectionToButtonMapping button(0, 1, c.axis, c.direction, mDeck, mConsoleVariables);
        Kit::SDLAxisDirectionToAxisDirectionMapping stick(0, StickId::Left, StickDirection::Up, c.axis,
                                                          c.direction, mDeck, mConsoleVariables);
        EXPECT_EQ(button.GetInputLabel(), c.label);
        EXPECT_EQ(stick.GetInputLabel(), c.label);
        EXPECT_EQ(button.GetSource(), Kit::MappingSource::Gamepad);
        EXPECT_EQ(stick.GetDeviceKind(), Kit::DeviceKind::Gamepad);
    }
    // A check with only an upper bound would take -1 for a stick axis, so the negative number is
    // tested by itself.
    Kit::SDLAxisDirectionToButtonMapping negative(0, 1, -1, AxisDirection::Positive, mDeck,
                                                  mConsoleVariables);
    EXPECT_FALSE(negative.AxisIsStick());
    EXPECT_FALSE(negative.AxisIsTrigger());
}

TEST_F(GamepadMappingSettings, ButtonLabelsAreThoseOfAnXboxStylePad) {
    // The index in this list is the SDL button number, so the order has to be kept. The last
    // entry, number 20, has no name and falls back to B and the number.
    const char* labels[] = {"A",
                            "B",
                            "X",
                            "Y",
                            "View",
                            "Xbox",
                            "\xEF\x83\x89",
                            "LS",
                            "RS",
                            "LB",
                            "RB",
                            "D-Pad \xEF\x81\xA2",
                            "D-Pad \xEF\x81\xA3",
                            "D-Pad \xEF\x81\xA0",
                            "D-Pad \xEF\x81\xA1",
                            "Share",
                            "P1",
                            "P2",
                            "P3",
                            "P4",
                            "B20"};
    for (int button = 0; button < static_cast<int>(std::size(labels)); ++button) {
        SCOPED_TRACE(button);
        Kit::SDLButtonToButtonMapping mapping(0, 1, button, mDeck, mConsoleVariables);
        Kit::SDLButtonToAxisDirectionMapping stick(0, StickId::Left, StickDirection::Up, button, mDeck,
                                                   mConsoleVariables);
        EXPECT_EQ(mapping.GetInputLabel(), labels[button]);
        EXPECT_EQ(stick.GetInputLabel(), labels[button]);
        // Asks through the base class, so the device label must also be right for code that holds
        // only a ControllerMapping.
        Kit::ControllerMapping& root = mapping;
        EXPECT_EQ(root.GetDeviceLabel(), "SDL Gamepad");
    }
}
