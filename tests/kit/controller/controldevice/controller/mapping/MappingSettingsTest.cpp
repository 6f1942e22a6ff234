/*
 * Checks how the six keyboard, mouse-button and wheel mappings are saved, cleared and labelled.
 * Rows() describes each class once, with a factory and the expected id, settings and labels, and
 * two tests walk that table. The id is built from the port, the target and the input, and it is
 * part of the name of each setting, so writing and clearing have to agree on it. The last two
 * tests cover a port that changes and a mapping made without console variables.
 */
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/MouseWheelToButtonMapping.h"

#include "MappingTestSupport.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Kit::MouseButton;
using Kit::StickDirection;
using Kit::StickId;
using Kit::WheelDirection;
using Json = nlohmann::json;

// What every button and stick-direction mapping shares: its id, its settings and its labels, taken
// through the bases the controller's parts hold it by.
struct Persisted {
    // Built once, when Persist runs, so it would not follow a later change of port.
    std::string id;
    std::function<void()> write;
    std::function<void()> clear;
    std::shared_ptr<Kit::ControllerInputMapping> input;
    Kit::MappingSource source;
};

// Target is the concrete class that the factory made. Each lambda holds its own shared_ptr, so the
// mapping stays alive after the factory has returned, and clear works on the same object as write.
template <typename Target>
Persisted Persist(const std::shared_ptr<Target>& mapping) {
    return {mapping->BuildMappingId(), [mapping] { mapping->WriteSettings(); },
            [mapping] { mapping->ClearSettings(); }, mapping, mapping->GetSource()};
}

// The expectations for one mapping class. The field names come without prefix or id; the test
// joins the three parts itself, so a wrong id or a wrong prefix shows up as a wrong setting name.
struct Row {
    const char* what;
    std::function<Persisted(KorvaneTest::MappingTest&)> make;
    const char* id;
    const char* prefix;
    Json fields;
    const char* deviceLabel;
    const char* inputLabel;
    Kit::DeviceKind deviceKind;
    Kit::MappingSource source;
};

class MappingSettings : public KorvaneTest::MappingTest {
  protected:
    std::shared_ptr<Kit::ControllerButtonMapping> KeyButton(std::uint8_t port, std::uint16_t bits,
                                                            std::int32_t key) {
        return std::make_shared<Kit::KeyboardKeyToButtonMapping>(port, bits, key, mDeck, mWindow,
                                                                 mConsoleVariables);
    }

    // An id names the port, then the target, then the input, with the button bits in decimal: port
    // 0, bits 0x8000 and key 45 give P0-B32768-KB45. The factories reach the fixture through a
    // MappingTest reference, which gives a derived class no access to protected members, so mDeck,
    // mWindow and mConsoleVariables have to be public there.
    std::vector<Row> Rows() {
        return {
            {"keyboard key to button",
             [](MappingTest& t) {
                 return Persist(std::make_shared<Kit::KeyboardKeyToButtonMapping>(
                     0, 0x8000, 45, t.mDeck, t.mWindow, t.mConsoleVariables));
             },
             "P0-B32768-KB45",
             "gControllers.ButtonMappings.",
             {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"},
              {"Bitmask", 32768},
              {"KeyboardScancode", 45}},
             "Keyboard",
             "Key 45",
             Kit::DeviceKind::Keyboard,
             Kit::MappingSource::Keyboard},
            {"keyboard key to stick",
             [](MappingTest& t) {
                 // The numeric values of StickId and StickDirection go into both the id and the
                 // saved fields: Right is 1 and Down is 3. Renumbering either enum would break the
                 // match with settings already saved.
                 return Persist(std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(
                     1, StickId::Right, StickDirection::Down, 328, t.mDeck, t.mWindow, t.mConsoleVariables));
             },
             "P1-S1-D3-KB328",
             "gControllers.AxisDirectionMappings.",
             {{"AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping"},
              {"Stick", 1},
              {"Direction", 3},
              {"KeyboardScancode", 328}},
             "Keyboard",
             "Key 328",
             Kit::DeviceKind::Keyboard,
             Kit::MappingSource::Keyboard},
            {"mouse button to button",
             [](MappingTest& t) {
                 // The mouse mappings take no window, so their label comes from the button itself
                 // and not from a key name that the window supplies.
                 return Persist(std::make_shared<Kit::MouseButtonToButtonMapping>(
                     1, 0x8000, MouseButton::Right, t.mDeck, t.mConsoleVariables));
             },
             "P1-B32768-MOUSE2",
             "gControllers.ButtonMappings.",
             {{"ButtonMappingClass", "MouseButtonToButtonMapping"}, {"Bitmask", 32768}, {"MouseButton", 2}},
             "Mouse",
             "MouseRight",
             Kit::DeviceKind::Mouse,
             Kit::MappingSource::Mouse},
            {"mouse button to stick",
             [](MappingTest& t) {
                 return Persist(std::make_shared<Kit::MouseButtonToAxisDirectionMapping>(
                     2, StickId::Left, StickDirection::Up, MouseButton::Forward, t.mDeck,
                     t.mConsoleVariables));
             },
             "P2-S0-D2-MOUSE4",
             "gControllers.AxisDirectionMappings.",
             {{"AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping"},
              {"Stick", 0},
              {"Direction", 2},
              {"MouseButton", 4}},
             "Mouse",
             "MouseForward",
             Kit::DeviceKind::Mouse,
             Kit::MappingSource::Mouse},
            {"wheel to button",
             [](MappingTest& t) {
                 // The wheel has its own numbering: Up is 3 here, while StickDirection::Up is 2 in
                 // the row above.
                 return Persist(std::make_shared<Kit::MouseWheelToButtonMapping>(
                     3, 0x0001, WheelDirection::Up, t.mDeck, t.mConsoleVariables));
             },
             "P3-B1-WHEEL3",
             "gControllers.ButtonMappings.",
             {{"ButtonMappingClass", "MouseWheelToButtonMapping"}, {"Bitmask", 1}, {"WheelDirection", 3}},
             "Mouse",
             "WheelUp",
             Kit::DeviceKind::Mouse,
             Kit::MappingSource::Mouse},
            {"wheel to stick",
             [](MappingTest& t) {
                 // Both directions are called Left but are saved as different numbers, 0 for the
                 // stick and 1 for the wheel. Swapping the two arguments' values would therefore
                 // change the id.
                 return Persist(std::make_shared<Kit::MouseWheelToAxisDirectionMapping>(
                     0, StickId::Right, StickDirection::Left, WheelDirection::Left, t.mDeck,
                     t.mConsoleVariables));
             },
             "P0-S1-D0-WHEEL1",
             "gControllers.AxisDirectionMappings.",
             {{"AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping"},
              {"Stick", 1},
              {"Direction", 0},
              {"WheelDirection", 1}},
             "Mouse",
             "WheelLeft",
             Kit::DeviceKind::Mouse,
             Kit::MappingSource::Mouse},
        };
    }
};

} // namespace

TEST_F(MappingSettings, EachClassWritesItsKeysUnderItsIdAndClearsThemAll) {
    // A variable of someone else's, saved before, must survive every clear.
    mConsoleVariables->SetInteger("gOther", 7);
    mConsoleVariables->Save();
    // The rows share one set of console variables, so a setting that one clear left behind would
    // also upset the comparison in the next row.
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const Persisted mapping = row.make(*this);
        EXPECT_EQ(mapping.id, row.id);

        mapping.write();
        // The whole saved content is compared, so an extra setting fails the test just as a
        // missing one does. A full name looks like
        // gControllers.ButtonMappings.P0-B32768-KB45.Bitmask.
        Json expected = {{"gOther", 7}};
        for (const auto& [field, value] : row.fields.items()) {
            expected[std::string(row.prefix) + row.id + "." + field] = value;
        }
        EXPECT_EQ(SavedVariables(), expected);

        mapping.clear();
        EXPECT_EQ(SavedVariables(), (Json{{"gOther", 7}}));
        // Removing the values is not enough: the id must be gone from the file too, and the
        // lookups below must no longer find the variables in memory, from where a later save could
        // write them again.
        EXPECT_FALSE(SettingsFileMentions(row.id));
        for (const auto& [field, value] : row.fields.items()) {
            EXPECT_EQ(mConsoleVariables->Get((std::string(row.prefix) + row.id + "." + field).c_str()),
                      nullptr);
        }
    }
}

TEST_F(MappingSettings, EachClassHasOneDeviceKindAndOnePairOfLabels) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        const Persisted mapping = row.make(*this);
        EXPECT_EQ(mapping.input->GetDeviceKind(), row.deviceKind);
        // Through the root base too: the labels are the source side's, whatever base is asked.
        Kit::ControllerMapping& root = *mapping.input;
        EXPECT_EQ(root.GetDeviceLabel(), row.deviceLabel);
        EXPECT_EQ(mapping.input->GetInputLabel(), row.inputLabel);
        EXPECT_EQ(mapping.source, row.source);
    }
}

TEST_F(MappingSettings, TheIdAndTheKeysFollowANewPort) {
    const auto mapping = KeyButton(0, 0x0020, 18);
    mapping->WriteSettings();
    // Clearing has to come before SetPort. The setting names are built from the current port, so a
    // clear after the change would look for P3-B32-KB18 and leave the P0-B32-KB18 entries saved.
    mapping->ClearSettings();
    mapping->SetPort(3);
    // The id is worked out anew on each call: only the port part changes, and 0x0020 still appears
    // as 32.
    EXPECT_EQ(mapping->BuildMappingId(), "P3-B32-KB18");
    mapping->WriteSettings();
    EXPECT_EQ(SavedVariables(), (Json{{"gControllers.ButtonMappings.P3-B32-KB18.ButtonMappingClass",
                                       "KeyboardKeyToButtonMapping"},
                                      {"gControllers.ButtonMappings.P3-B32-KB18.Bitmask", 32},
                                      {"gControllers.ButtonMappings.P3-B32-KB18.KeyboardScancode", 18}}));
}

TEST_F(MappingSettings, AMappingMadeWithoutConsoleVariablesSaysSoInsteadOfCrashing) {
    // Construction accepts the null pointer; the check comes when the settings are written or
    // cleared, and the message names the concrete class.
    const auto mapping =
        std::make_shared<Kit::MouseWheelToButtonMapping>(0, 1, WheelDirection::Up, mDeck, nullptr);
    try {
        mapping->WriteSettings();
        // FAIL returns from the test at once, so the ClearSettings check at the end is reached
        // only if the write threw.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "MouseWheelToButtonMapping requires ConsoleVariable dependency");
    }
    EXPECT_THROW(mapping->ClearSettings(), std::runtime_error);
}
