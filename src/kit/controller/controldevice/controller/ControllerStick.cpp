/*
 * Turns the mappings of one analog stick into a signed x/y pair and keeps those mappings, grouped
 * by direction, in step with the config store. Process takes the strongest value per direction,
 * applies sensitivity and dead zone, fits the result to the octagonal gate and may snap its angle.
 * Each direction has its own stored id list, while sensitivity, dead zone and snap angle are
 * stored per stick. Key and mouse events feed the mappings unless a capture is armed, in which
 * case a press is kept for CaptureMappingFromRawPress.
 */
#include "kit/controller/controldevice/controller/ControllerStick.h"

#include "IdList.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "kit/utils/StringHelper.h"
#include "kit/window/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Kit {

namespace {

constexpr std::int32_t kNoMouseButton = static_cast<std::int32_t>(MouseButton::Unknown);
// Indexed by the numeric value of StickId, so the order must follow that enum. The texts are part
// of stored keys, and changing one cuts off existing settings.
constexpr const char* kStickConfigNames[] = {"LeftStick", "RightStick"};
// Indexed by StickDirection in the same way.
constexpr const char* kDirectionConfigNames[] = {"Left", "Right", "Up", "Down"};
// For loops that must reach every direction, including those with no entry in mDirectionMappings.
constexpr StickDirection kDirections[] = {StickDirection::Left, StickDirection::Right, StickDirection::Up,
                                          StickDirection::Down};
// Full deflection on either axis.
constexpr double kMax = 85.0;

// Stored settings out of a byte's range are clamped rather than wrapped, so 300 % stays the
// strongest setting instead of turning into 44 %.
std::uint8_t ClampToByte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

ControllerStick::ControllerStick(std::uint8_t portIndex, StickId stick,
                                 std::shared_ptr<ConsoleVariable> consoleVariables,
                                 std::shared_ptr<ControlDeck> controlDeck, std::shared_ptr<Window> window)
    : mPortIndex(portIndex), mStick(stick), mConsoleVariables(std::move(consoleVariables)),
      mControlDeck(std::move(controlDeck)), mWindow(std::move(window)) {}

ControllerStick::~ControllerStick() = default;

// For port index 0, the left stick and Up this gives
// "gControllers.Port1.LeftStick.UpAxisDirectionMappingIds".
std::string ControllerStick::IdListKey(StickDirection direction) const {
    return Sprintf("gControllers.Port%d.%s.%sAxisDirectionMappingIds", mPortIndex + 1,
                   kStickConfigNames[static_cast<int>(mStick)], kDirectionConfigNames[static_cast<int>(direction)]);
}

std::string ControllerStick::SettingKey(const char* name) const {
    return Sprintf("gControllers.Port%d.%s.%s", mPortIndex + 1, kStickConfigNames[static_cast<int>(mStick)], name);
}

DirectionMappings ControllerStick::GetMappingsForDirection(StickDirection direction) {
    return ListOf(direction);
}

std::shared_ptr<ControllerAxisDirectionMapping> ControllerStick::GetMappingById(StickDirection direction,
                                                                                const std::string& id) {
    auto& list = ListOf(direction);
    const auto found = list.find(id);
    return found != list.end() ? found->second : nullptr;
}

// The caller chooses the direction; it is not checked against the mapping's own. An id already in
// that list is replaced, and saving is left to the caller.
void ControllerStick::AddMapping(StickDirection direction, std::shared_ptr<ControllerAxisDirectionMapping> mapping) {
    const std::string id = mapping->BuildMappingId();
    ListOf(direction)[id] = std::move(mapping);
}

// The mapping's settings remain in the store; ClearMapping also deletes those.
void ControllerStick::RemoveMapping(StickDirection direction, const std::string& id) {
    ListOf(direction).erase(id);
    SaveMappingIdsToConfig();
}

void ControllerStick::ClearMapping(StickDirection direction, const std::string& id) {
    auto& list = ListOf(direction);
    if (const auto found = list.find(id); found != list.end()) {
        found->second->ClearSettings();
        list.erase(found);
    }
    SaveMappingIdsToConfig();
}

void ControllerStick::ClearMapping(StickDirection direction,
                                   const std::shared_ptr<ControllerAxisDirectionMapping>& mapping) {
    ClearMapping(direction, mapping->BuildMappingId());
}

// Visits only directions present in mDirectionMappings. The stored list of an absent direction is
// left as it was, which matters after the map has been cleared.
void ControllerStick::SaveMappingIdsToConfig() {
    for (const auto& [direction, list] : mDirectionMappings) {
        const std::string joined = JoinIdList(list);
        if (joined.empty()) {
            mConsoleVariables->ClearVariable(IdListKey(direction).c_str());
        } else {
            mConsoleVariables->SetString(IdListKey(direction).c_str(), joined.c_str());
        }
    }
    mConsoleVariables->Save();
}

void ControllerStick::LoadMappingFromConfig(const std::string& id) {
    if (auto mapping = AxisDirectionMappingFactory::CreateFromSettings(mPortIndex, mStick, id, mConsoleVariables,
                                                                       mControlDeck, mWindow)) {
        // Read before the call, because the order in which arguments are evaluated is not fixed
        // and the move could empty the pointer first.
        const StickDirection own = mapping->GetStickDirection();
        AddMapping(own, std::move(mapping));
    }
}

// A mapping is filed under its own direction, not under the list its id was read from.
void ControllerStick::ReloadAllMappingsFromConfig() {
    mDirectionMappings.clear();
    for (const StickDirection direction : kDirections) {
        const std::string list = mConsoleVariables->GetString(IdListKey(direction).c_str(), "");
        for (const auto& id : SplitIdList(list)) {
            LoadMappingFromConfig(id);
        }
    }
    // The setters also write back, so a stored 300 becomes 255 in the store and a missing value is
    // stored as its default.
    SetSensitivityPercentage(ClampToByte(
        mConsoleVariables->GetInteger(SettingKey("SensitivityPercentage").c_str(), kDefaultSensitivityPercentage)));
    SetDeadzonePercentage(ClampToByte(
        mConsoleVariables->GetInteger(SettingKey("DeadzonePercentage").c_str(), kDefaultDeadzonePercentage)));
    SetNotchSnapAngle(ClampToByte(mConsoleVariables->GetInteger(SettingKey("NotchSnapAngle").c_str(), 0)));
}

// Defaults join the mappings already present. Then every mapping writes its settings, and the id
// lists are saved once.
void ControllerStick::AddDefaultMappings(DeviceKind deviceKind) {
    std::vector<std::shared_ptr<ControllerAxisDirectionMapping>> defaults;
    if (deviceKind == DeviceKind::Keyboard) {
        defaults = AxisDirectionMappingFactory::CreateDefaultKeyboardMappings(mPortIndex, mStick, mConsoleVariables,
                                                                              mControlDeck, mWindow);
    } else if (deviceKind == DeviceKind::Gamepad) {
        defaults = AxisDirectionMappingFactory::CreateDefaultGamepadMappings(mPortIndex, mStick, mConsoleVariables,
                                                                             mControlDeck);
    }
    for (auto& mapping : defaults) {
        const StickDirection own = mapping->GetStickDirection();
        AddMapping(own, std::move(mapping));
    }
    for (const auto& [direction, list] : mDirectionMappings) {
        for (const auto& [id, mapping] : list) {
            mapping->WriteSettings();
        }
    }
    SaveMappingIdsToConfig();
}

void ControllerStick::ClearAllMappings() {
    for (const auto& [direction, list] : mDirectionMappings) {
        for (const auto& [id, mapping] : list) {
            mapping->ClearSettings();
        }
    }
    mDirectionMappings.clear();
    // The map is empty by now, so SaveMappingIdsToConfig would visit no direction and leave the
    // old lists stored. Hence the keys are cleared one by one.
    for (const StickDirection direction : kDirections) {
        mConsoleVariables->ClearVariable(IdListKey(direction).c_str());
    }
    SaveMappingIdsToConfig();
    SetDeadzonePercentage(kDefaultDeadzonePercentage);
    SetNotchSnapAngle(0);
}

void ControllerStick::ClearAllMappingsForDeviceType(DeviceKind deviceKind) {
    // Filled first and used afterwards, so that no list is changed while it is being walked.
    std::vector<std::string> erased;
    for (const auto& [direction, list] : mDirectionMappings) {
        for (const auto& [id, mapping] : list) {
            if (mapping->GetDeviceKind() == deviceKind) {
                mapping->ClearSettings();
                erased.push_back(id);
            }
        }
    }
    for (auto& [direction, list] : mDirectionMappings) {
        for (const auto& id : erased) {
            list.erase(id);
        }
    }
    SaveMappingIdsToConfig();
}

bool ControllerStick::HasMappingsForPhysicalDeviceType(DeviceKind deviceKind) const {
    for (const auto& [direction, list] : mDirectionMappings) {
        for (const auto& [id, mapping] : list) {
            if (mapping->GetDeviceKind() == deviceKind) {
                return true;
            }
        }
    }
    return false;
}

// Kept both as a percentage and as the factor Process uses: 150 gives 1.5, and the byte type
// limits it to 2.55. Each call saves the store.
void ControllerStick::SetSensitivityPercentage(std::uint8_t percentage) {
    mSensitivityPercentage = percentage;
    mSensitivity = static_cast<float>(percentage) / 100.0f;
    mConsoleVariables->SetInteger(SettingKey("SensitivityPercentage").c_str(), percentage);
    mConsoleVariables->Save();
}

void ControllerStick::SetDeadzonePercentage(std::uint8_t percentage) {
    mDeadzonePercentage = percentage;
    // Converted to stick units, where 85 is full deflection: 20 % gives a radius of 17.
    mDeadzone = static_cast<float>(percentage) / 100.0f * 85.0f;
    mConsoleVariables->SetInteger(SettingKey("DeadzonePercentage").c_str(), percentage);
    mConsoleVariables->Save();
}

void ControllerStick::SetNotchSnapAngle(std::uint8_t degrees) {
    mNotchSnapAngle = degrees;
    mConsoleVariables->SetInteger(SettingKey("NotchSnapAngle").c_str(), degrees);
    mConsoleVariables->Save();
}

// The strongest mapping wins and values are not added, so two inputs bound to one direction do not
// exceed the larger. Starting at 0 means an empty list gives 0 and negative values are ignored.
float ControllerStick::GetDirectionValue(StickDirection direction) {
    float value = 0.0f;
    for (const auto& [id, mapping] : ListOf(direction)) {
        value = std::max(value, mapping->GetDirectionValue());
    }
    return value;
}

// Pulls an angle to the nearest multiple of 45 degrees if it lies within half the window. With a
// window of 10 degrees, 42 becomes 45 (3 away), while 38 stays (7 away). A window of 0 never
// snaps, because the comparison is strict. All angles are in radians.
double ControllerStick::SnapToNotch(double angle, double window) {
    constexpr double notch = std::numbers::pi / 4.0;
    const double nearest = std::round(angle / notch) * notch;
    // Wraps the gap into half a turn either way. Rounding keeps it within an eighth of pi, so the
    // value given to fmod is positive.
    const double distance = std::fabs(std::fmod(nearest - angle + std::numbers::pi, 2.0 * std::numbers::pi) -
                                      std::numbers::pi);
    return distance < window * 0.5 ? nearest : angle;
}

// Works on magnitudes in one quadrant and puts the signs back at the end, which spares gate and
// snapping from handling the other three.
void ControllerStick::Process(std::int8_t& x, std::int8_t& y) {
    const float right = GetDirectionValue(StickDirection::Right);
    const float left = GetDirectionValue(StickDirection::Left);
    const float up = GetDirectionValue(StickDirection::Up);
    const float down = GetDirectionValue(StickDirection::Down);
    // Opposite directions cancel: right and left both at 85 leave 0.
    const double rawX = static_cast<double>(right - left);
    const double rawY = static_cast<double>(up - down);

    double ax = static_cast<double>(mSensitivity) * std::fabs(rawX);
    double ay = static_cast<double>(mSensitivity) * std::fabs(rawY);

    // Dead zone cut out and the rest stretched to the full range.
    const double length = std::sqrt(ax * ax + ay * ay);
    const double deadzone = mDeadzone;
    double scale;
    // Tested first, so the last branch runs only with the dead zone at or below the length and the
    // length at or below 85; its range is therefore never negative.
    if (deadzone > length) {
        scale = 0.0;
    } else if (length > kMax) {
        // Shortens the vector to 85 without changing its direction.
        scale = kMax / length;
    } else {
        const float range = 85.0f - mDeadzone;
        // With a dead zone of 17 and a length of 51 this is (34 * 85 / 68) / 51, about 0.833,
        // which turns 51 into 42.5. At the edge of the dead zone output starts from 0, so there is
        // no jump.
        scale = ((length - deadzone) * kMax / static_cast<double>(range)) / length;
        // Zero divided by zero arises for a centered stick with no dead zone, and for a length of
        // 85 with a dead zone of 100 %.
        if (std::isnan(scale)) {
            scale = 0.0;
        }
    }
    ax *= scale;
    ay *= scale;

    // The console stick's octagonal gate: corners at (85, 0), (0, 85) and (69, 69).
    if (ax != 0.0 && ay != 0.0) {
        // How far a gate edge falls back from 85 per unit along the other axis: (85 - 69) / 69. A
        // stick exactly on an axis skips this block, which would otherwise divide by a zero slope.
        constexpr double w = 16.0 / 69.0;
        const double slope = ay / ax;
        // Height at which the stick's direction meets the edge x + w * y = 85.
        const double e1 = kMax / (1.0 / std::fabs(slope) + w);
        // The same for the edge y + w * x = 85. The lower of the two heights is where the gate is
        // reached first.
        const double e2 = std::fabs((kMax / (std::fabs(slope) + w)) * slope);
        const double ey = e1 < e2 ? e1 : e2;
        const double ex = ey / slope;
        // Gate distance in this direction relative to 85. On the diagonal both heights are 69, so
        // k is about 1.148 and a full push of (60.1, 60.1) grows to about (69, 69).
        const double k = std::sqrt(ex * ex + ey * ey) / kMax;
        ax *= k;
        ay *= k;
    }

    const double magnitude = std::sqrt(ax * ax + ay * ay) / kMax;
    // Only deflections of 76.5 units or more can snap; smaller ones keep their exact angle.
    if (magnitude >= 0.9) {
        // The added full turn leaves sine and cosine unchanged.
        double angle = std::atan2(ay, ax) + 2.0 * std::numbers::pi;
        // Equals the setting converted to radians: 10 gives about 0.175, or 5 degrees to either
        // side of a notch.
        const double window = (2.0 * mNotchSnapAngle) * std::numbers::pi / 360.0;
        angle = SnapToNotch(angle, window);
        // Rebuilt from the old magnitude, so snapping turns the vector but does not change its
        // length.
        ax = (std::cos(angle) * magnitude) * kMax;
        ay = (std::sin(angle) * magnitude) * kMax;
    }

    // Fractions are dropped toward zero, so 42.5 becomes 42.
    const double outX = std::trunc(ax);
    const double outY = std::trunc(ay);
    // The sign comes from the raw difference, as ax and ay have been non-negative since fabs.
    x = static_cast<std::int8_t>(rawX < 0.0 ? -outX : outX);
    y = static_cast<std::int8_t>(rawY < 0.0 ? -outY : outY);
}

// While a capture is armed, a press is remembered and goes no further; other events reset the
// memory to 0 and still reach the mappings.
bool ControllerStick::ProcessKeyboardEvent(std::int32_t eventKind, std::int32_t scancode) {
    if (mCapturingRawPress) {
        if (eventKind == static_cast<std::int32_t>(KeyEventKind::Pressed)) {
            mCapturedScancode = scancode;
            return true;
        }
        mCapturedScancode = 0;
    }
    bool used = false;
    for (const auto& [direction, list] : mDirectionMappings) {
        // Copied so that a handler changing this direction's list does not disturb the loop.
        const auto snapshot = list;
        for (const auto& [id, mapping] : snapshot) {
            if (mapping->GetSource() != MappingSource::Keyboard) {
                continue;
            }
            if (const auto key = std::dynamic_pointer_cast<KeyboardKeyToAxisDirectionMapping>(mapping)) {
                // Calling the handler before testing "used" gives every keyboard mapping the
                // event.
                used = key->HandleKeyEvent(static_cast<KeyEventKind>(eventKind), scancode) || used;
            }
        }
    }
    return used;
}

// Mouse counterpart of ProcessKeyboardEvent: a captured press is consumed, while a release clears
// it and is passed on.
bool ControllerStick::ProcessMouseButtonEvent(bool pressed, std::int32_t mouseButton) {
    if (mCapturingRawPress) {
        if (pressed) {
            mCapturedMouseButton = mouseButton;
            return true;
        }
        mCapturedMouseButton = kNoMouseButton;
    }
    bool used = false;
    for (const auto& [direction, list] : mDirectionMappings) {
        const auto snapshot = list;
        for (const auto& [id, mapping] : snapshot) {
            if (mapping->GetSource() != MappingSource::Mouse) {
                continue;
            }
            if (const auto button = std::dynamic_pointer_cast<MouseButtonToAxisDirectionMapping>(mapping)) {
                used = button->HandleMouseButtonEvent(pressed, static_cast<MouseButton>(mouseButton)) || used;
            }
        }
    }
    return used;
}

// Arms the capture and reports false until some input is found, so it can be polled. Sources are
// tried in a fixed order: captured key, then mouse button or wheel, then gamepad. On success the
// mapping with the given id, if any, is replaced in this direction only.
bool ControllerStick::CaptureMappingFromRawPress(StickDirection direction, const std::string& id) {
    mCapturingRawPress = true;
    std::shared_ptr<ControllerAxisDirectionMapping> mapping;
    if (mCapturedScancode != 0) {
        mapping = std::make_shared<KeyboardKeyToAxisDirectionMapping>(mPortIndex, mStick, direction, mCapturedScancode,
                                                                      mControlDeck, mWindow, mConsoleVariables);
    } else if (!Gui::IsAnyItemHovered() && Gui::IsPopupHovered()) {
        // Reached only when a popup is hovered and no item is, which keeps clicks on widgets from
        // being bound.
        if (mCapturedMouseButton == kNoMouseButton) {
            mapping = AxisDirectionMappingFactory::CreateFromWheelInput(mPortIndex, mStick, direction,
                                                                        mConsoleVariables, mControlDeck);
        } else {
            mapping = std::make_shared<MouseButtonToAxisDirectionMapping>(
                mPortIndex, mStick, direction, static_cast<MouseButton>(mCapturedMouseButton), mControlDeck,
                mConsoleVariables);
        }
    }
    // Also catches the case where the wheel factory found nothing.
    if (!mapping) {
        mapping = AxisDirectionMappingFactory::CreateFromGamepadInput(mPortIndex, mStick, direction,
                                                                      mConsoleVariables, mControlDeck);
    }
    if (!mapping) {
        return false;
    }
    // Clears the press that was just used, so the next capture starts fresh and events reach the
    // mappings again.
    mCapturedScancode = 0;
    mCapturedMouseButton = kNoMouseButton;
    mCapturingRawPress = false;
    if (!id.empty()) {
        // Has to precede WriteSettings: an old mapping with the same id would otherwise delete the
        // new settings.
        ClearMapping(direction, id);
    }
    AddMapping(direction, mapping);
    mapping->WriteSettings();
    SaveMappingIdsToConfig();
    mConsoleVariables->SetInteger(Sprintf("gControllers.Port%d.HasConfig", mPortIndex + 1).c_str(), 1);
    // Needed for the HasConfig flag, which was set after the previous save.
    mConsoleVariables->Save();
    return true;
}

} // namespace Kit
