/*
 * Supplies the tables that tie keyboard keys, gamepad buttons and gamepad axes to the console pad.
 * There are two sets: the fallback tables, which the three overridden setters put in place of an
 * empty table, and the start-up tables, which CreateStartupDefaults passes to the constructor
 * explicitly. The two sets differ on purpose in places, such as the key for B or the trigger for
 * Z, so a change to one does not carry over to the other unless they share a helper.
 */
#include "libtessaro/controller/ControllerDefaultMappings.h"

#include "libtessaro/ControllerPad.h"

namespace KVT {

namespace {

using Kit::AxisDirection;
using Kit::StickDirection;
using Kit::StickId;

// Set-1 key codes; extended keys are 0x100 plus their code.
enum Key : std::int32_t {
    // The values must match the codes that the keyboard events carry, as the tables store them as
    // plain integers. Up, for example, is an extended key: 0x100 + 0x48 = 0x148.
    kKeyEnter = 0x1C, kKeySpace = 0x39, kKeyLeftShift = 0x2A, kKeyRightShift = 0x36,
    kKeyQ = 0x10, kKeyW = 0x11, kKeyE = 0x12, kKeyR = 0x13, kKeyT = 0x14, kKeyI = 0x17,
    kKeyA = 0x1E, kKeyS = 0x1F, kKeyD = 0x20, kKeyF = 0x21, kKeyG = 0x22, kKeyH = 0x23,
    kKeyJ = 0x24, kKeyK = 0x25, kKeyL = 0x26, kKeyZ = 0x2C, kKeyX = 0x2D, kKeyC = 0x2E,
    kKeyUp = 0x148, kKeyDown = 0x150, kKeyLeft = 0x14B, kKeyRight = 0x14D,
};

// Puts the C buttons on the arrow keys and the D-pad on T, F, G and H. The start-up table gives
// the arrows to the D-pad instead.
Kit::KeyToButtonDefaults FallbackKeyToButton() {
    return {
        {kPadButtonA, {kKeyX}},      {kPadButtonB, {kKeyC}},         {kPadButtonL, {kKeyE}},
        {kPadButtonR, {kKeyR}},      {kPadButtonZ, {kKeyZ}},         {kPadButtonStart, {kKeySpace}},
        {kPadButtonCUp, {kKeyUp}},   {kPadButtonCDown, {kKeyDown}},  {kPadButtonCLeft, {kKeyLeft}},
        {kPadButtonCRight, {kKeyRight}}, {kPadButtonDUp, {kKeyT}},   {kPadButtonDDown, {kKeyG}},
        {kPadButtonDLeft, {kKeyF}},  {kPadButtonDRight, {kKeyH}},
    };
}

// Has no entry for R or Z, which the fallback takes from the triggers in FallbackPadAxisToButton.
// StartupPadButtonToButton builds on this table, so an edit here changes both sets.
Kit::PadButtonToButtonDefaults FallbackPadButtonToButton() {
    return {
        {kPadButtonA, {SDL_GAMEPAD_BUTTON_SOUTH}},
        {kPadButtonB, {SDL_GAMEPAD_BUTTON_EAST}},
        {kPadButtonL, {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER}},
        {kPadButtonStart, {SDL_GAMEPAD_BUTTON_START}},
        {kPadButtonDUp, {SDL_GAMEPAD_BUTTON_DPAD_UP}},
        {kPadButtonDDown, {SDL_GAMEPAD_BUTTON_DPAD_DOWN}},
        {kPadButtonDLeft, {SDL_GAMEPAD_BUTTON_DPAD_LEFT}},
        {kPadButtonDRight, {SDL_GAMEPAD_BUTTON_DPAD_RIGHT}},
    };
}

// The C buttons from the right stick, shared by the fallback and the start-up tables.
void AddRightStickCButtons(Kit::PadAxisToButtonDefaults& table) {
    // SDL reports a stick pushed up as a negative Y value, so Up takes the negative direction and
    // Down the positive one. Assigning through the index replaces an entry that the table may
    // already have for that button.
    table[kPadButtonCUp] = {{SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Negative}};
    table[kPadButtonCDown] = {{SDL_GAMEPAD_AXIS_RIGHTY, AxisDirection::Positive}};
    table[kPadButtonCLeft] = {{SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Negative}};
    table[kPadButtonCRight] = {{SDL_GAMEPAD_AXIS_RIGHTX, AxisDirection::Positive}};
}

Kit::PadAxisToButtonDefaults FallbackPadAxisToButton() {
    // Right trigger is R and left trigger is Z here, whereas the start-up set uses them for Z and
    // LZ.
    Kit::PadAxisToButtonDefaults table{
        {kPadButtonR, {{SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, AxisDirection::Positive}}},
        {kPadButtonZ, {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, AxisDirection::Positive}}},
    };
    AddRightStickCButtons(table);
    return table;
}

} // namespace

// Passes six tables to the kit, then sets the three button tables a second time through this
// class's setters, which swap an empty table for its fallback. The stick tables get no such pass:
// an empty one reaches the kit as it is.
ControllerDefaultMappings::ControllerDefaultMappings(const Kit::KeyToButtonDefaults& keyToButton,
                                                     const Kit::KeyToStickDefaults& keyToStick,
                                                     const Kit::PadButtonToButtonDefaults& padButtonToButton,
                                                     const Kit::PadButtonToStickDefaults& padButtonToStick,
                                                     const Kit::PadAxisToButtonDefaults& padAxisToButton,
                                                     const Kit::PadAxisToStickDefaults& padAxisToStick)
    : Kit::ControllerDefaultMappings(keyToButton, keyToStick, padButtonToButton, padButtonToStick, padAxisToButton,
                                     padAxisToStick) {
    // The kit's constructor only reaches its own setters.
    SetKeyToButtonDefaults(Kit::KeyToButtonDefaults(keyToButton));
    SetPadButtonToButtonDefaults(Kit::PadButtonToButtonDefaults(padButtonToButton));
    SetPadAxisToButtonDefaults(Kit::PadAxisToButtonDefaults(padAxisToButton));
}

// Six empty tables, so the button mappings come entirely from the fallbacks. The deck constructors
// that take no mappings end up here.
ControllerDefaultMappings::ControllerDefaultMappings() : ControllerDefaultMappings({}, {}, {}, {}, {}, {}) {}

// The choice is made for the table as a whole. A table with a single button is used as given, and
// the fallback is not merged in for the buttons it lacks.
void ControllerDefaultMappings::SetKeyToButtonDefaults(const Kit::KeyToButtonDefaults& defaults) {
    Kit::ControllerDefaultMappings::SetKeyToButtonDefaults(defaults.empty() ? FallbackKeyToButton() : defaults);
}

// Follows the same rule as the key table: only an empty table is replaced.
void ControllerDefaultMappings::SetPadButtonToButtonDefaults(const Kit::PadButtonToButtonDefaults& defaults) {
    Kit::ControllerDefaultMappings::SetPadButtonToButtonDefaults(defaults.empty() ? FallbackPadButtonToButton()
                                                                                  : defaults);
}

// The fallback brings the triggers and the right-stick C buttons together, so a caller's own table
// has to list the C buttons itself to keep them.
void ControllerDefaultMappings::SetPadAxisToButtonDefaults(const Kit::PadAxisToButtonDefaults& defaults) {
    Kit::ControllerDefaultMappings::SetPadAxisToButtonDefaults(defaults.empty() ? FallbackPadAxisToButton()
                                                                                : defaults);
}

// A button may list several keys: Z answers to both Space and Right Shift. The letters W, A, S and
// D are left out because StartupKeyToStick uses them for the left stick.
Kit::KeyToButtonDefaults ControllerDefaultMappings::StartupKeyToButton() {
    return {
        {kPadButtonA, {kKeyX}},
        {kPadButtonB, {kKeyZ}},
        {kPadButtonZ, {kKeySpace, kKeyRightShift}},
        {kPadButtonLZ, {kKeyLeftShift}},
        {kPadButtonStart, {kKeyEnter}},
        {kPadButtonL, {kKeyQ}},
        {kPadButtonR, {kKeyE}},
        {kPadButtonDUp, {kKeyUp}},
        {kPadButtonDDown, {kKeyDown}},
        {kPadButtonDLeft, {kKeyLeft}},
        {kPadButtonDRight, {kKeyRight}},
        {kPadButtonCUp, {kKeyI}},
        {kPadButtonCDown, {kKeyK}},
        {kPadButtonCLeft, {kKeyJ}},
        {kPadButtonCRight, {kKeyL}},
    };
}

Kit::KeyToStickDefaults ControllerDefaultMappings::StartupKeyToStick() {
    return {{StickId::Left,
             {{StickDirection::Up, kKeyW},
              {StickDirection::Down, kKeyS},
              {StickDirection::Left, kKeyA},
              {StickDirection::Right, kKeyD}}}};
}

Kit::PadButtonToButtonDefaults ControllerDefaultMappings::StartupPadButtonToButton() {
    Kit::PadButtonToButtonDefaults table = FallbackPadButtonToButton();
    // With both triggers taken by StartupPadAxisToButton, R moves to the right shoulder; the rest
    // is the fallback table.
    table[kPadButtonR] = {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER};
    return table;
}

// No gamepad button moves a stick. This class has no fallback for the table, so it stays empty on
// its way to the kit.
Kit::PadButtonToStickDefaults ControllerDefaultMappings::StartupPadButtonToStick() {
    return {};
}

Kit::PadAxisToButtonDefaults ControllerDefaultMappings::StartupPadAxisToButton() {
    Kit::PadAxisToButtonDefaults table{
        {kPadButtonZ, {{SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, AxisDirection::Positive}}},
        {kPadButtonLZ, {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, AxisDirection::Positive}}},
    };
    // Adds four entries beside the two triggers; none of the keys overlap, so nothing set above is
    // replaced.
    AddRightStickCButtons(table);
    return table;
}

Kit::PadAxisToStickDefaults ControllerDefaultMappings::StartupPadAxisToStick() {
    // The right stick drives the C buttons instead.
    return {{StickId::Left,
             {{StickDirection::Up, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Negative},
              {StickDirection::Down, SDL_GAMEPAD_AXIS_LEFTY, AxisDirection::Positive},
              {StickDirection::Left, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Negative},
              {StickDirection::Right, SDL_GAMEPAD_AXIS_LEFTX, AxisDirection::Positive}}}};
}

// The three button tables passed here have entries, so the constructor's setters keep them and no
// fallback is used.
std::shared_ptr<ControllerDefaultMappings> ControllerDefaultMappings::CreateStartupDefaults() {
    return std::make_shared<ControllerDefaultMappings>(StartupKeyToButton(), StartupKeyToStick(),
                                                       StartupPadButtonToButton(), StartupPadButtonToStick(),
                                                       StartupPadAxisToButton(), StartupPadAxisToStick());
}

} // namespace KVT
