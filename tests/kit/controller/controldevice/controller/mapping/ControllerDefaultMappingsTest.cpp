/*
 * Checks the six default-mapping tables of Kit::ControllerDefaultMappings through its constructor,
 * setters and getters. The constants at the top hold the stick lists that the kit falls back on,
 * and the tests compare whole tables with them. An empty table given to a setter has one of three
 * outcomes: the key-to-stick and axis-to-stick tables take the built-in lists back in, the
 * pad-button-to-stick table stays as it was, and the other three become empty. PortDefaults covers
 * the subclass route, where a virtual setter has to be called a second time from the subclass's
 * constructor.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kit::AxisDirection;
using Kit::StickDirection;
using Kit::StickId;

// The one key-to-stick list the kit supplies itself. It belongs to the left stick, so a
// default-built object has no keys for the right one.
const Kit::KeyToStickDefaults::mapped_type kWasd = {{StickDirection::Left, 30},
                                                    {StickDirection::Right, 32},
                                                    {StickDirection::Up, 17},
                                                    {StickDirection::Down, 31}};
// Unlike the key list, this covers both sticks. Left and Up are the negative ends of their axes,
// Right and Down the positive ones.
const Kit::PadAxisToStickDefaults kGamepadSticks = {
    {StickId::Left,
     {{StickDirection::Left, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Negative},
      {StickDirection::Right, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Positive},
      {StickDirection::Up, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Negative},
      {StickDirection::Down, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Positive}}},
    {StickId::Right,
     {{StickDirection::Left, SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Negative},
      {StickDirection::Right, SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Positive},
      {StickDirection::Up, SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Negative},
      {StickDirection::Down, SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Positive}}},
};
// Has no left-stick entry, so a comparison shows whether the built-in left list was merged in or
// kept out.
const Kit::KeyToStickDefaults kRightStickArrows = {
    {StickId::Right, {{StickDirection::Up, 328}, {StickDirection::Down, 336}}}};

// A port-like subclass: its own key table for an empty argument, as a port supplies its buttons.
class PortDefaults : public Kit::ControllerDefaultMappings {
  public:
    // While the base is being constructed, a virtual call resolves to the base's own version, and
    // kPortKeys does not exist yet. When this body runs both the override and its table are ready,
    // so the second call can fill in the port's keys.
    explicit PortDefaults(const Kit::KeyToButtonDefaults& keyToButton)
        : ControllerDefaultMappings(keyToButton, {}, {}, {}, {}, {}) {
        SetKeyToButtonDefaults(keyToButton);
    }
    void SetKeyToButtonDefaults(const Kit::KeyToButtonDefaults& defaults) override {
        // Records the size as it was passed in, before an empty table is swapped for kPortKeys.
        mOverrideCalls.push_back(defaults.size());
        // The qualified name is needed: a plain call would come back to this override without end.
        ControllerDefaultMappings::SetKeyToButtonDefaults(defaults.empty() ? kPortKeys : defaults);
    }
    const Kit::KeyToButtonDefaults kPortKeys = {{0x8000, {45}}, {0x4000, {46}}};
    std::vector<std::size_t> mOverrideCalls;
};

} // namespace

TEST(ControllerDefaultMappings, TheKitsOwnHoldsOnlyTheBuiltInSticks) {
    const Kit::ControllerDefaultMappings defaults;
    EXPECT_TRUE(defaults.GetKeyToButtonDefaults().empty());
    EXPECT_EQ(defaults.GetKeyToStickDefaults(), (Kit::KeyToStickDefaults{{StickId::Left, kWasd}}));
    EXPECT_TRUE(defaults.GetPadButtonToButtonDefaults().empty());
    EXPECT_TRUE(defaults.GetPadButtonToStickDefaults().empty());
    EXPECT_TRUE(defaults.GetPadAxisToButtonDefaults().empty());
    EXPECT_EQ(defaults.GetPadAxisToStickDefaults(), kGamepadSticks);
}

TEST(ControllerDefaultMappings, GivenTablesReplaceTheBuiltInOnesWhole) {
    const Kit::KeyToButtonDefaults keys = {{0x0020, {18, 42}}};
    const Kit::PadButtonToButtonDefaults buttons = {{0x8000, {SDL_GAMEPAD_BUTTON_SOUTH}}};
    const Kit::PadButtonToStickDefaults padToStick = {
        {StickId::Left, {{StickDirection::Up, SDL_GAMEPAD_BUTTON_DPAD_UP}}}};
    const Kit::PadAxisToButtonDefaults axes = {
        {0x0010, {{SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, AxisDirection::Positive}}}};
    // Puts a left-hand axis on the right stick and gives a single direction, so the result cannot
    // be mistaken for part of the built-in lists.
    const Kit::PadAxisToStickDefaults axisToStick = {
        {StickId::Right, {{StickDirection::Left, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Negative}}}};
    const Kit::ControllerDefaultMappings defaults(keys, kRightStickArrows, buttons, padToStick, axes,
                                                  axisToStick);
    EXPECT_EQ(defaults.GetKeyToButtonDefaults(), keys);
    // No left-stick keys: a table with entries replaces the built-in list too.
    EXPECT_EQ(defaults.GetKeyToStickDefaults(), kRightStickArrows);
    EXPECT_EQ(defaults.GetPadButtonToButtonDefaults(), buttons);
    EXPECT_EQ(defaults.GetPadButtonToStickDefaults(), padToStick);
    EXPECT_EQ(defaults.GetPadAxisToButtonDefaults(), axes);
    EXPECT_EQ(defaults.GetPadAxisToStickDefaults(), axisToStick);
}

TEST(ControllerDefaultMappings, EmptyTablesRefillTheBuiltInListsKeepTableFourAndEmptyTheOthers) {
    const Kit::KeyToButtonDefaults keys = {{0x0020, {18}}};
    const Kit::PadButtonToStickDefaults padToStick = {
        {StickId::Left, {{StickDirection::Up, SDL_GAMEPAD_BUTTON_DPAD_UP}}}};
    // The left list is cut from four entries to one and the right list is removed, so the refill
    // has to overwrite a list that exists and add one that does not.
    Kit::PadAxisToStickDefaults customAxes = kGamepadSticks;
    customAxes[StickId::Left].resize(1);
    customAxes.erase(StickId::Right);
    Kit::ControllerDefaultMappings defaults(
        keys, kRightStickArrows, {{0x8000, {SDL_GAMEPAD_BUTTON_SOUTH}}}, padToStick,
        {{0x0010, {{SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, AxisDirection::Positive}}}}, customAxes);

    // All six tables had entries from the constructor, so whatever is empty or refilled below is
    // the work of these calls.
    defaults.SetKeyToButtonDefaults({});
    defaults.SetKeyToStickDefaults({});
    defaults.SetPadButtonToButtonDefaults({});
    defaults.SetPadButtonToStickDefaults({});
    defaults.SetPadAxisToButtonDefaults({});
    defaults.SetPadAxisToStickDefaults({});

    EXPECT_TRUE(defaults.GetKeyToButtonDefaults().empty());
    // The left stick's WASD list is added; the right stick's list stays.
    Kit::KeyToStickDefaults expectedKeys = kRightStickArrows;
    expectedKeys[StickId::Left] = kWasd;
    EXPECT_EQ(defaults.GetKeyToStickDefaults(), expectedKeys);
    EXPECT_TRUE(defaults.GetPadButtonToButtonDefaults().empty());
    EXPECT_EQ(defaults.GetPadButtonToStickDefaults(), padToStick);
    EXPECT_TRUE(defaults.GetPadAxisToButtonDefaults().empty());
    // Both built-in lists are put back whole, the shortened left one included.
    EXPECT_EQ(defaults.GetPadAxisToStickDefaults(), kGamepadSticks);
}

TEST(ControllerDefaultMappings, GettersHandOutCopiesAndATableGivenItselfStaysAsItIs) {
    Kit::ControllerDefaultMappings defaults;
    // These edits hit temporaries. If the getters returned references to the stored tables, the
    // two checks below would find the lists gone.
    defaults.GetKeyToStickDefaults()[StickId::Left].clear();
    defaults.GetPadAxisToStickDefaults().clear();
    EXPECT_EQ(defaults.GetKeyToStickDefaults().at(StickId::Left), kWasd);
    EXPECT_EQ(defaults.GetPadAxisToStickDefaults(), kGamepadSticks);

    // A table with entries replaces the stored one, so giving it its own contents must not append
    // anything: each stick still has four entries.
    defaults.SetPadAxisToStickDefaults(defaults.GetPadAxisToStickDefaults());
    EXPECT_EQ(defaults.GetPadAxisToStickDefaults(), kGamepadSticks);
}

TEST(ControllerDefaultMappings, ASubclassFillsItsOwnDefaultsByCallingItsOverrideAgain) {
    const PortDefaults defaults({});
    // The base constructor reached the kit's setter; only the subclass's own call reached the
    // override, which put the port's keys in.
    EXPECT_EQ(defaults.mOverrideCalls, (std::vector<std::size_t>{0}));
    EXPECT_EQ(defaults.GetKeyToButtonDefaults(), defaults.kPortKeys);
    EXPECT_EQ(defaults.GetKeyToStickDefaults(), (Kit::KeyToStickDefaults{{StickId::Left, kWasd}}));

    // A table with entries passes through the override unchanged, so none of the port's keys get
    // mixed in.
    const Kit::KeyToButtonDefaults given = {{0x1000, {57}}};
    EXPECT_EQ(PortDefaults(given).GetKeyToButtonDefaults(), given);
}
