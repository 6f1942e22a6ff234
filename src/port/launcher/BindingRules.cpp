// The bindings grid's rules. Sections:
//   table     the 19 rows
//   labels    shortening, cutting and sorting the chips, and building a row's chips
//   pads      the port's controller and the pad-choice button's target
//   capture   storing a captured input and removing a binding

#include "port/launcher/ControlsPage.h"

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/window/Window.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "port/launcher/PadPlayers.h"

#include <algorithm>
#include <utility>

namespace Port::Launcher {

// --- table ---------------------------------------------------------------------------------------

const std::array<BindingTarget, kBindingRows> kBindingTargets = {{
    {"A", 0x8000, 0},
    {"B", 0x4000, 0},
    {"Z", 0x2000, 0},
    {"LZ", 0x0040, 0},
    {"Start", 0x1000, 0},
    {"L", 0x0020, 0},
    {"R", 0x0010, 0},
    {"D-Pad Up", 0x0800, 0},
    {"D-Pad Down", 0x0400, 0},
    {"D-Pad Left", 0x0200, 0},
    {"D-Pad Right", 0x0100, 0},
    {"C Up", 0x0008, 0},
    {"C Down", 0x0004, 0},
    {"C Left", 0x0002, 0},
    {"C Right", 0x0001, 0},
    {"Stick Up", 0, 2},
    {"Stick Down", 0, 3},
    {"Stick Left", 0, 0},
    {"Stick Right", 0, 1},
}};

// --- labels --------------------------------------------------------------------------------------

std::string ShortenInputName(std::string name) {
    // The pairs are applied in this order, each to the result of the one before.
    static const std::pair<const char*, const char*> kReplacements[] = {
        {"\xEF\x81\xA2", "Up"},    {"\xEF\x81\xA3", "Down"}, {"\xEF\x81\xA0", "Left"},
        {"\xEF\x81\xA1", "Right"}, {"\xEF\x83\x89", "Start"}, {"\xEF\x81\xA7", "+"},
        {"\xEF\x81\xA8", "-"},     {"Left Stick", "LS"},     {"Right Stick", "RS"},
    };
    for (const auto& [from, to] : kReplacements) {
        const std::string search = from;
        // Every occurrence is replaced, and each search starts again from the front. This ends
        // only because no replacement contains its own search text; a new pair must keep to that
        // or the loop never finishes.
        for (std::size_t at = name.find(search); at != std::string::npos; at = name.find(search)) {
            name.replace(at, search.size(), to);
        }
    }
    return name;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // The length check above guarantees that text[maxBytes], the first byte to be dropped, exists.
    // If a two-byte character fills bytes 8 and 9 and the limit is 9, the cut moves back to 8 and
    // drops the character whole.
    std::size_t end = maxBytes;
    // Back off continuation bytes so the cut lands before a character's lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

std::string ChipLabel(const std::string& label) {
    // A cut label is at most 9 + 3 = 12 bytes, no longer than the longest label shown whole.
    return label.size() > 12 ? CutUtf8(label, 9) + "..." : label;
}

std::string PadNameLabel(const std::string& name) {
    // Names of up to 20 bytes stay whole; longer ones keep at most 18 bytes in front of the dots.
    return name.size() > 20 ? CutUtf8(name, 18) + "..." : name;
}

void SortChips(std::vector<BindingChip>& chips) {
    std::sort(chips.begin(), chips.end(), [](const BindingChip& a, const BindingChip& b) {
        // Keyboard chips come before gamepad chips, and ids decide within each kind, so the chips
        // keep their places from draw to draw whatever order the map yields.
        if (a.gamepad != b.gamepad) {
            return !a.gamepad;
        }
        return a.id < b.id;
    });
}

namespace {

// A template because buttons and stick directions hold different mapping types, which share the
// calls used here.
template <typename Map>
void AddChips(const Map& mappings, std::int32_t player, std::vector<BindingChip>& chips) {
    for (const auto& [id, mapping] : mappings) {
        if (!mapping) {
            continue;
        }
        // The label is shortened before the lookup below, so the word looked up for a stick is
        // "LS" and not "Left".
        BindingChip chip{id, ShortenInputName(mapping->GetInputLabel()),
                         mapping->GetDeviceKind() == Kit::DeviceKind::Gamepad};
        if (chip.gamepad) {
            // Only the first word is exchanged for the player's name for that button. The rest is
            // put back with its leading space, and a label without a space is looked up whole.
            const std::size_t space = chip.label.find(' ');
            const std::string word = chip.label.substr(0, space);
            const std::string named = ButtonNameForPlayer(player, word.c_str());
            if (named != word) {
                chip.label = named + (space == std::string::npos ? std::string() : chip.label.substr(space));
            }
        }
        chips.push_back(std::move(chip));
    }
}

} // namespace

// Gives an empty list for a missing controller, a row outside the table, or a button or stick the
// controller does not have.
std::vector<BindingChip> RowChips(const std::shared_ptr<Kit::Controller>& controller, int row, std::int32_t player) {
    std::vector<BindingChip> chips;
    if (!controller || row < 0 || row >= kBindingRows) {
        return chips;
    }
    const BindingTarget& target = kBindingTargets[static_cast<std::size_t>(row)];
    if (!IsStickRow(row)) {
        if (const auto button = controller->GetButton(target.buttons)) {
            AddChips(button->GetAllMappings(), player, chips);
        }
    } else if (const auto stick = controller->GetLeftStick()) {
        // The table's direction number is cast straight to the enum, so the stick rows in
        // kBindingTargets must use the values of Kit::StickDirection.
        AddChips(stick->GetMappingsForDirection(static_cast<Kit::StickDirection>(target.direction)), player, chips);
    }
    SortChips(chips);
    return chips;
}

// --- pads ----------------------------------------------------------------------------------------

std::shared_ptr<Kit::Controller> ControllerForPort(int port) {
    // The bridge may have no control deck; the result is then null, and callers have to test for
    // it.
    const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck();
    return deck ? deck->GetControllerByPort(static_cast<std::uint8_t>(port & 0xFF)) : nullptr;
}

// Steps through the connected pads in ascending id order and wraps round. With ids 3, 1 and 7, a
// player on 3 moves to 7 and a player on 7 moves to 1. A player with no pad, or whose pad is gone,
// gets 1.
std::optional<std::uint32_t> PadChoiceTarget(const std::vector<PadInfo>& pads, std::optional<std::uint32_t> ownPadId) {
    if (pads.empty()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> ids;
    ids.reserve(pads.size());
    for (const PadInfo& pad : pads) {
        ids.push_back(pad.id);
    }
    std::sort(ids.begin(), ids.end());
    if (!ownPadId) {
        return ids.front();
    }
    const auto own = std::find(ids.begin(), ids.end(), *ownPadId);
    // The end test must come first, because own + 1 may not be formed from the end iterator.
    if (own == ids.end() || own + 1 == ids.end()) {
        return ids.front();
    }
    return *(own + 1);
}

// --- capture -------------------------------------------------------------------------------------

bool CaptureBinding(int port, const BindingTarget& target, const std::string& replaceId,
                    const std::shared_ptr<Kit::Window>& window, bool commit) {
    // With commit false this only reports whether an input is there and changes no binding; with
    // commit true it also stores it. Without a deck, a controller or settings it returns false.
    const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck();
    const std::shared_ptr<Kit::Controller> controller = ControllerForPort(port);
    const std::shared_ptr<Kit::ConsoleVariable> settings = CVarBridgeGetConsoleVariable();
    if (!deck || !controller || !settings) {
        return false;
    }
    // -1 stands for no key, which sends the code below to the gamepad.
    std::int32_t key = window ? window->GetLastScancode() : -1;
    // A key pressed and let go between two frames is still this frame's press.
    if (commit && window) {
        // Only a committing call takes the pressed key, so a mere check leaves it there for the
        // commit that follows.
        if (const std::int32_t pressed = window->TakePressedScancode(); pressed >= 0) {
            key = pressed;
        }
    }
    // True is returned although nothing is stored, so a caller cannot take true as proof of a new
    // binding.
    if (key == 1) {
        return true; // Escape cancels and is never bound
    }
    const auto portByte = static_cast<std::uint8_t>(port & 0xFF);
    bool stored = false;
    bool found = false;
    // Button rows have a non-zero mask, stick rows have 0 and are told apart by their direction.
    if (target.buttons != 0) {
        std::shared_ptr<Kit::ControllerButtonMapping> mapping;
        // The keyboard wins over the gamepad when both have input. A key of 2 or more can only
        // have come from the window, so window is not null inside this branch.
        if (key >= 2) {
            mapping = std::make_shared<Kit::KeyboardKeyToButtonMapping>(portByte, target.buttons, key, deck, window,
                                                                        settings);
        } else {
            mapping = Kit::ButtonMappingFactory::CreateFromGamepadInput(portByte, target.buttons, settings, deck);
        }
        found = mapping != nullptr;
        if (commit && mapping) {
            if (const auto button = controller->GetButton(target.buttons)) {
                const std::string id = mapping->BuildMappingId();
                // Capturing the same input again gives the same id. The old mapping is then not
                // cleared, and the new one is added under that id.
                if (!replaceId.empty() && replaceId != id) {
                    button->ClearMapping(replaceId); // the old binding's settings go with it
                }
                button->AddMapping(mapping);
                mapping->WriteSettings();
                // The id list is saved after the old mapping is cleared and the new one added, so
                // that it describes the finished set.
                button->SaveMappingIdsToConfig();
                stored = true;
            }
        }
    } else {
        // The stick branch follows the same steps on the left stick, with the direction passed
        // along to each call.
        const auto direction = static_cast<Kit::StickDirection>(target.direction);
        std::shared_ptr<Kit::ControllerAxisDirectionMapping> mapping;
        if (key >= 2) {
            mapping = std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(portByte, Kit::StickId::Left, direction,
                                                                               key, deck, window, settings);
        } else {
            mapping = Kit::AxisDirectionMappingFactory::CreateFromGamepadInput(portByte, Kit::StickId::Left, direction,
                                                                               settings, deck);
        }
        found = mapping != nullptr;
        if (commit && mapping) {
            if (const auto stick = controller->GetLeftStick()) {
                const std::string id = mapping->BuildMappingId();
                if (!replaceId.empty() && replaceId != id) {
                    stick->ClearMapping(direction, replaceId);
                }
                stick->AddMapping(direction, mapping);
                mapping->WriteSettings();
                stick->SaveMappingIdsToConfig();
                stored = true;
            }
        }
    }
    if (stored) {
        // The setting's name counts ports from 1: port 0 sets gControllers.Port1.HasConfig.
        // CVarSave then writes this together with the mapping's own settings.
        const std::string hasConfig = "gControllers.Port" + std::to_string(port + 1) + ".HasConfig";
        CVarSetInteger(hasConfig.c_str(), 1);
        CVarSave();
        return true;
    }
    // Reached when nothing was stored: the result says whether an input was seen.
    return found;
}

// Uses the same row check and the same split into buttons and stick as RowChips, so the ids of
// that row's chips can be passed here. An invalid row or a missing controller changes nothing and
// saves nothing.
void RemoveBinding(int port, int row, const std::string& id) {
    const std::shared_ptr<Kit::Controller> controller = ControllerForPort(port);
    if (!controller || row < 0 || row >= kBindingRows) {
        return;
    }
    const BindingTarget& target = kBindingTargets[static_cast<std::size_t>(row)];
    if (!IsStickRow(row)) {
        if (const auto button = controller->GetButton(target.buttons)) {
            button->ClearMapping(id);
        }
    } else {
        if (const auto stick = controller->GetLeftStick()) {
            stick->ClearMapping(static_cast<Kit::StickDirection>(target.direction), id);
        }
    }
    CVarSave();
}

} // namespace Port::Launcher
