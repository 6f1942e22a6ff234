/*
 * Asks the factories for default mappings and compares the resulting ids, order included. The
 * fixture gives its deck small default tables, so an expected button or stick id can be traced to
 * one entry in its constructor. Buttons are looked up by exact mask and sticks by stick id, and a
 * lookup without an entry gives an empty list. For rumble the device kind decides instead.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"

#include "FactoryTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Kit::AxisDirection;
using Kit::StickDirection;
using Kit::StickId;

// Keeps the order of the mappings, so comparing with a list of ids also tests the order in which
// the factory made them.
template <typename Mapping>
std::vector<std::string> Ids(const std::vector<std::shared_ptr<Mapping>>& mappings) {
    std::vector<std::string> ids;
    for (const auto& mapping : mappings) {
        ids.push_back(mapping->BuildMappingId());
    }
    return ids;
}

// A deck whose default tables the test gives.
class DefaultMappingFactory : public KorvaneTest::FactoryTest {
  protected:
    DefaultMappingFactory() {
        // Mask 0x0010 appears in both the gamepad button table and the gamepad axis table, so one
        // lookup has to merge two sources. Mask 0x8000 has no axis entry and shows the case of a
        // single source.
        const auto defaults = std::make_shared<Kit::ControllerDefaultMappings>(
            Kit::KeyToButtonDefaults{{0x8000, {45}}, {0x4000, {46}}},
            Kit::KeyToStickDefaults{{StickId::Right, {{StickDirection::Up, 23}, {StickDirection::Down, 37}}}},
            Kit::PadButtonToButtonDefaults{{0x8000, {SDL_GAMEPAD_BUTTON_SOUTH}},
                                           {0x0010, {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER}}},
            Kit::PadButtonToStickDefaults{
                {StickId::Left, {{StickDirection::Up, SDL_GAMEPAD_BUTTON_DPAD_UP}}}},
            Kit::PadAxisToButtonDefaults{
                {0x0010, {{SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, AxisDirection::Positive}}}},
            Kit::PadAxisToStickDefaults{
                {StickId::Left,
                 {{StickDirection::Left, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Negative},
                  {StickDirection::Up, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Negative}}}});
        mDeck = std::make_shared<KorvaneTest::FakeControlDeck>(mWindow, defaults);
        // This deck takes the place of the one the base fixture set up, so it needs its own
        // initialisation.
        mDeck->InitForTest();
    }
};

} // namespace

TEST_F(DefaultMappingFactory, GamepadDefaultsPutButtonsBeforeAxesInListOrder) {
    using F = Kit::ButtonMappingFactory;
    // 0x0010 is 16 in the id, and the port is the caller's: the right shoulder gives SDLB10, then
    // the right trigger's positive side gives SDLA5-ADP.
    EXPECT_EQ(Ids(F::CreateDefaultGamepadMappings(1, 0x0010, mConsoleVariables, mDeck)),
              (std::vector<std::string>{"P1-B16-SDLB10", "P1-B16-SDLA5-ADP"}));
    EXPECT_EQ(Ids(F::CreateDefaultGamepadMappings(0, 0x8000, mConsoleVariables, mDeck)),
              (std::vector<std::string>{"P0-B32768-SDLB0"}));
    // Exactly the bits: a mask holding one of them is not the same entry.
    EXPECT_TRUE(F::CreateDefaultGamepadMappings(0, 0x8010, mConsoleVariables, mDeck).empty());

    using S = Kit::AxisDirectionMappingFactory;
    // Up (D2) occurs twice, once from the D-pad and once from the stick's axis. Both are kept, and
    // the list is not sorted by direction.
    EXPECT_EQ(Ids(S::CreateDefaultGamepadMappings(0, StickId::Left, mConsoleVariables, mDeck)),
              (std::vector<std::string>{"P0-S0-D2-SDLB11", "P0-S0-D0-SDLA0-ADN", "P0-S0-D2-SDLA1-ADN"}));
}

TEST_F(DefaultMappingFactory, KeyboardDefaultsFollowTheTables) {
    using F = Kit::ButtonMappingFactory;
    EXPECT_EQ(Ids(F::CreateDefaultKeyboardMappings(2, 0x4000, mConsoleVariables, mDeck, mWindow)),
              (std::vector<std::string>{"P2-B16384-KB46"}));
    EXPECT_TRUE(F::CreateDefaultKeyboardMappings(2, 0x0001, mConsoleVariables, mDeck, mWindow).empty());

    using S = Kit::AxisDirectionMappingFactory;
    // S1 is the right stick, with D2 for Up on key 23 and D3 for Down on key 37.
    EXPECT_EQ(Ids(S::CreateDefaultKeyboardMappings(0, StickId::Right, mConsoleVariables, mDeck, mWindow)),
              (std::vector<std::string>{"P0-S1-D2-KB23", "P0-S1-D3-KB37"}));
    // A table of its own replaces the kit's keys: the left stick has none here.
    EXPECT_TRUE(
        S::CreateDefaultKeyboardMappings(0, StickId::Left, mConsoleVariables, mDeck, mWindow).empty());
}

TEST_F(DefaultMappingFactory, OnlyGamepadsGetADefaultRumble) {
    using R = Kit::RumbleMappingFactory;
    const auto gamepad = R::CreateDefaultMappings(Kit::DeviceKind::Gamepad, 2, mConsoleVariables, mDeck);
    // Fatal on purpose: the lines below index element 0, which an empty list does not have.
    ASSERT_EQ(gamepad.size(), 1u);
    // A rumble id holds just the port, with no part for an input.
    EXPECT_EQ(gamepad[0]->BuildMappingId(), "P2");
    EXPECT_EQ(gamepad[0]->GetLowIntensity(), 50);
    EXPECT_EQ(gamepad[0]->GetHighIntensity(), 50);
    EXPECT_EQ(gamepad[0]->GetDeviceKind(), Kit::DeviceKind::Gamepad);
    EXPECT_TRUE(R::CreateDefaultMappings(Kit::DeviceKind::Keyboard, 2, mConsoleVariables, mDeck).empty());
    EXPECT_TRUE(R::CreateDefaultMappings(Kit::DeviceKind::Mouse, 2, mConsoleVariables, mDeck).empty());
}
