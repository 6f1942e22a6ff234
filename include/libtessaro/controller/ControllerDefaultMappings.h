#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

#include <memory>

namespace KVT {

// The port's default tables: the keyboard, gamepad-button and gamepad-axis tables to buttons fall
// back to the port's own when given empty.
class ControllerDefaultMappings : public Kit::ControllerDefaultMappings {
  public:
    ControllerDefaultMappings(const Kit::KeyToButtonDefaults& keyToButton, const Kit::KeyToStickDefaults& keyToStick,
                              const Kit::PadButtonToButtonDefaults& padButtonToButton,
                              const Kit::PadButtonToStickDefaults& padButtonToStick,
                              const Kit::PadAxisToButtonDefaults& padAxisToButton,
                              const Kit::PadAxisToStickDefaults& padAxisToStick);
    ControllerDefaultMappings();

    void SetKeyToButtonDefaults(const Kit::KeyToButtonDefaults& defaults) override;
    void SetPadButtonToButtonDefaults(const Kit::PadButtonToButtonDefaults& defaults) override;
    void SetPadAxisToButtonDefaults(const Kit::PadAxisToButtonDefaults& defaults) override;

    // The start-up's six tables.
    static Kit::KeyToButtonDefaults StartupKeyToButton();
    static Kit::KeyToStickDefaults StartupKeyToStick();
    static Kit::PadButtonToButtonDefaults StartupPadButtonToButton();
    static Kit::PadButtonToStickDefaults StartupPadButtonToStick();
    static Kit::PadAxisToButtonDefaults StartupPadAxisToButton();
    static Kit::PadAxisToStickDefaults StartupPadAxisToStick();
    // The object the program's start-up builds from those tables.
    static std::shared_ptr<ControllerDefaultMappings> CreateStartupDefaults();
};

} // namespace KVT
