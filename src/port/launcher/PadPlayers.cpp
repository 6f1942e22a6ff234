// Player pads. Sections:
//   state       the assignment, the ids of the last refresh, the request counter, the mask
//   refresh     RefreshPadPlayers and the assignment it builds
//   page        the players page's queries and SetPadPlayer
//   unknown     controllers SDL does not know, their mappings and the test pad

#include "port/launcher/PadPlayers.h"

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/core/Context.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/libkelvo/os.h"
#include "port/launcher/FileHelpers.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace Port::Launcher {

namespace {

// --- state -------------------------------------------------------------------------------------

constexpr int kPlayers = 4;
// SDL's axes run from -32768 to 32767, so this is a little under half way.
constexpr int kActiveAxis = 16000;
constexpr int kTestPadButtons = 16;
// The bound the game's read of the file keeps: a file the launcher added to past it would be refused.
constexpr std::uintmax_t kMappingDatabaseLimit = CONSOLE_LARGEST_MAPPING_DATABASE;

// Shared by the functions below. `assignment` and `lastIds` describe the last refresh that was
// carried out; `requests` ahead of `handledRequests` means a saved player changed and the next
// refresh must rebuild even with the same pads. `testPad` and `testPadId` are both set or both
// empty.
struct PadState {
    // Pad id to player; every player at most once.
    std::map<std::uint32_t, std::int32_t> assignment;
    std::vector<std::uint32_t> lastIds;
    std::uint64_t requests = 0;
    std::uint64_t handledRequests = 0;
    SDL_Joystick* testPad = nullptr;
    SDL_JoystickID testPadId = 0;
    // Reused by every refresh, so the unchanged case allocates only the manager's copy of its names.
    std::vector<std::uint32_t> ids;
};

PadState& State() {
    static PadState state;
    return state;
}

// Bit n stands for player n, counted from 0: players 0 and 2 give 5. PlayersWithPads reads this
// atomic alone and does not touch the map in PadState.
std::atomic<std::uint32_t> sPlayerMask{0};

std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> DeviceManager() {
    const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck();
    return deck ? deck->GetConnectedPhysicalDeviceManager() : nullptr;
}

std::string GuidText(SDL_GUID guid) {
    char text[33] = {};
    SDL_GUIDToString(guid, text, sizeof text);
    return text;
}

// The key is built from the GUID, not the id, because SDL gives a pad a new instance id when it is
// connected again. Pads with equal GUIDs share one saved player.
std::string SavedPlayerName(std::uint32_t padId) {
    return "gPort.PadPlayer." + GuidText(SDL_GetJoystickGUIDForID(padId));
}

void SortedIds(const Kit::ConnectedPhysicalDeviceManager::NameTable& names, std::vector<std::uint32_t>& ids) {
    ids.clear();
    for (const auto& [id, name] : names) {
        ids.push_back(id); // the table is ordered by id already
    }
}

// The lowest id the player holds; 0 (never an SDL instance id) when none.
std::uint32_t PadOfPlayer(std::int32_t player) {
    for (const auto& [id, held] : State().assignment) {
        if (held == player) {
            return id;
        }
    }
    return 0;
}

// Null when the player holds no pad, and also when SDL has not opened that pad as a gamepad, so
// callers must test it.
SDL_Gamepad* GamepadOfPlayer(std::int32_t player) {
    const std::uint32_t id = PadOfPlayer(player);
    return id != 0 ? SDL_GetGamepadFromID(id) : nullptr;
}

// --- refresh -----------------------------------------------------------------------------------

// Saved players first, in id order; then the pads still waiting take the lowest free players.
std::map<std::uint32_t, std::int32_t> BuildAssignment(const std::vector<std::uint32_t>& ids) {
    std::map<std::uint32_t, std::int32_t> assignment;
    std::array<bool, kPlayers> taken{};
    std::vector<std::uint32_t> waiting;
    // Saved players count from 1; 0 or a value out of range means none. Take pads 3, 5 and 8 with
    // saved players 2, 0 and 2: pad 3 gets index 1, 5 and 8 wait, then 5 gets index 0 and 8 gets
    // index 2. Saved players go first so that a waiting pad cannot take a place that another pad
    // has saved.
    for (const std::uint32_t id : ids) {
        const std::int32_t saved = CVarGetInteger(SavedPlayerName(id).c_str(), 0);
        if (saved >= 1 && saved <= kPlayers && !taken[static_cast<std::size_t>(saved - 1)]) {
            taken[static_cast<std::size_t>(saved - 1)] = true;
            assignment[id] = saved - 1;
        } else {
            waiting.push_back(id);
        }
    }
    for (const std::uint32_t id : waiting) {
        const auto freeSlot = std::find(taken.begin(), taken.end(), false);
        if (freeSlot == taken.end()) {
            break; // the others get no player
        }
        *freeSlot = true;
        assignment[id] = static_cast<std::int32_t>(freeSlot - taken.begin());
    }
    return assignment;
}

void ApplyToPorts(Kit::ControlDeck& deck, Kit::ConnectedPhysicalDeviceManager& manager,
                  const std::vector<std::uint32_t>& ids,
                  const std::map<std::uint32_t, std::int32_t>& assignment) {
    std::array<bool, kPlayers> portHasPad{};
    // Each pad is either allowed or ignored on each port, so what an earlier assignment allowed is
    // withdrawn, and a pad without a player is ignored on all four.
    for (std::uint8_t port = 0; port < kPlayers; ++port) {
        for (const std::uint32_t id : ids) {
            const auto found = assignment.find(id);
            if (found != assignment.end() && found->second == port) {
                manager.AllowGamepadForPort(port, id);
                portHasPad[port] = true;
            } else {
                manager.IgnoreGamepadForPort(port, id);
            }
        }
    }
    // Port 1 has its defaults from the start-up; the others get gamepad defaults with their first pad.
    bool configured = false;
    for (std::uint8_t port = 1; port < kPlayers; ++port) {
        const std::shared_ptr<Kit::Controller> controller =
            portHasPad[port] ? deck.GetControllerByPort(port) : nullptr;
        // A port that has a configuration keeps it, so its mappings are not overwritten when a pad
        // comes back.
        if (controller && !controller->HasConfig()) {
            controller->AddDefaultMappings(Kit::DeviceKind::Gamepad);
            char name[40];
            std::snprintf(name, sizeof name, "gControllers.Port%d.HasConfig", port + 1);
            CVarSetInteger(name, 1);
            configured = true;
        }
    }
    if (configured) {
        CVarSave();
    }
}

void LogPads(const std::vector<std::uint32_t>& ids, const std::map<std::uint32_t, std::int32_t>& assignment) {
    std::string pieces;
    for (const std::uint32_t id : ids) {
        const auto found = assignment.find(id);
        const char* name = SDL_GetGamepadNameForID(id);
        pieces += " [";
        pieces += found != assignment.end() ? "player " + std::to_string(found->second + 1) : "none";
        pieces += ": ";
        pieces += name != nullptr ? name : "?";
        pieces += "]";
    }
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[pads] %zu controller(s):%s", ids.size(), pieces.c_str());
}

std::uint32_t MaskOf(const std::map<std::uint32_t, std::int32_t>& assignment) {
    std::uint32_t mask = 0;
    for (const auto& [id, player] : assignment) {
        mask |= 1u << player;
    }
    return mask;
}

} // namespace

// Brings the ports in line with the connected pads and the saved players. Repeated calls are
// cheap: with the same ids and no open request it returns before anything is rebuilt. Without a
// device manager it changes nothing, and a pending request stays open for a later call.
void RefreshPadPlayers() {
    const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck();
    const std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> manager =
        deck ? deck->GetConnectedPhysicalDeviceManager() : nullptr;
    if (!manager) {
        return;
    }
    PadState& state = State();
    SortedIds(manager->GetGamepadNames(), state.ids);
    // Both lists are in id order, so they compare directly. One pad exchanged for another counts
    // as a change even though the number of pads is the same.
    const bool padsChanged = state.ids != state.lastIds;
    if (!padsChanged && state.requests == state.handledRequests) {
        return;
    }
    std::map<std::uint32_t, std::int32_t> assignment = BuildAssignment(state.ids);
    ApplyToPorts(*deck, *manager, state.ids, assignment);
    if (padsChanged) {
        LogPads(state.ids, assignment);
    }
    sPlayerMask.exchange(MaskOf(assignment));
    // The log and the mask above still needed the local map, so it is moved away after them.
    state.assignment = std::move(assignment);
    state.lastIds = state.ids;
    state.handledRequests = state.requests;
}

// --- page --------------------------------------------------------------------------------------

std::vector<PadInfo> ListPads() {
    std::vector<PadInfo> pads;
    const std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> manager = DeviceManager();
    if (!manager) {
        return pads;
    }
    // Players come from the last refresh but the pads from the manager now, so a pad connected
    // since then is listed with no player.
    const std::map<std::uint32_t, std::int32_t>& assignment = State().assignment;
    for (const auto& [id, name] : manager->GetGamepadNames()) {
        const auto found = assignment.find(id);
        pads.push_back({id, name, GuidText(SDL_GetJoystickGUIDForID(id)),
                        found != assignment.end() ? found->second : kNoPlayer, SDL_GetGamepadFromID(id)});
    }
    // Taken unsigned, "none" sorts after player 4.
    std::stable_sort(pads.begin(), pads.end(), [](const PadInfo& a, const PadInfo& b) {
        // Pads that compare equal, those without a player, stay in id order because the sort is
        // stable.
        return static_cast<std::uint32_t>(a.player) < static_cast<std::uint32_t>(b.player);
    });
    return pads;
}

std::uint32_t PlayersWithPads() {
    return sPlayerMask.load();
}

// Gives the pad a player by changing the saved values and rebuilding from them, so the choice
// lasts. A pad that holds the wanted player gets this pad's old one. With pad 3 on player 0 and
// pad 5, of another GUID, on player 1, SetPadPlayer(3, 1) saves 1 for pad 5 and 2 for pad 3, and
// the refresh swaps them. If this pad had no player, the other one is saved as 0 and waits for the
// lowest free place.
void SetPadPlayer(std::uint32_t padId, std::int32_t player) {
    if (player < 0 || player >= kPlayers) {
        return;
    }
    PadState& state = State();
    const auto own = state.assignment.find(padId);
    const std::int32_t oldPlayer = own != state.assignment.end() ? own->second : kNoPlayer;
    for (const auto& [id, held] : state.assignment) {
        if (id != padId && held == player) {
            CVarSetInteger(SavedPlayerName(id).c_str(), oldPlayer + 1); // none is saved as 0
        }
    }
    CVarSetInteger(SavedPlayerName(padId).c_str(), player + 1);
    CVarSave();
    // The ids may not have changed, and without a new request the refresh would then return early
    // and leave the ports as they were.
    ++state.requests;
    RefreshPadPlayers();
}

// True while a button is down or an axis, triggers included, is past the threshold in either
// direction. It looks at the state of this moment, so a press that comes and goes between two
// calls is missed.
bool PlayerPadActive(std::int32_t player) {
    SDL_Gamepad* gamepad = GamepadOfPlayer(player);
    if (gamepad == nullptr) {
        return false;
    }
    for (int button = 0; button < SDL_GAMEPAD_BUTTON_COUNT; ++button) {
        if (SDL_GetGamepadButton(gamepad, static_cast<SDL_GamepadButton>(button))) {
            return true;
        }
    }
    for (int axis = 0; axis < SDL_GAMEPAD_AXIS_COUNT; ++axis) {
        if (std::abs(static_cast<int>(SDL_GetGamepadAxis(gamepad, static_cast<SDL_GamepadAxis>(axis)))) >
            kActiveAxis) {
            return true;
        }
    }
    return false;
}

std::int32_t FaceButtonForName(const char* name) {
    static constexpr std::array<const char*, 4> kFaceNames = {"A", "B", "X", "Y"};
    // The index in kFaceNames is returned as SDL's button number, so the order of the names must
    // match these values.
    static_assert(SDL_GAMEPAD_BUTTON_SOUTH == 0 && SDL_GAMEPAD_BUTTON_EAST == 1 &&
                  SDL_GAMEPAD_BUTTON_WEST == 2 && SDL_GAMEPAD_BUTTON_NORTH == 3);
    for (std::size_t i = 0; name != nullptr && i < kFaceNames.size(); ++i) {
        if (std::strcmp(name, kFaceNames[i]) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Face letters are translated by the label printed on the pad, shoulder, trigger, view and home
// names by the pad's family, and other names come back unchanged. The result is a literal or the
// `name` pointer itself, so `name` must stay alive for as long as the result is used.
const char* ButtonNameForPadType(std::int32_t gamepadType, std::int32_t faceLabel, const char* name) {
    if (name == nullptr) {
        return name;
    }
    if (FaceButtonForName(name) >= 0) {
        static constexpr std::array<const char*, 8> kLabels = {"A",     "B",      "X",      "Y",
                                                               "Cross", "Circle", "Square", "Triangle"};
        // SDL's labels 1 to 8 follow the order of kLabels: "B" with label 6 becomes "Circle".
        // Label 0, unknown, keeps the name.
        return faceLabel >= 1 && faceLabel <= 8 ? kLabels[static_cast<std::size_t>(faceLabel - 1)] : name;
    }
    // Per family: the shoulders, triggers, the view button and the home button, in that order.
    static constexpr std::array<const char*, 6> kLbRbViewNames = {"LB", "RB", "LT", "RT", "View", "Xbox"};
    static constexpr std::array<const char*, 6> kLZlHomeNames = {"L", "R", "ZL", "ZR", "-", "Home"};
    static constexpr std::array<const char*, 6> kL2SelectNames = {"L1", "R1", "L2", "R2", "Select", "PS"};
    static constexpr std::array<const char*, 6> kL2ShareNames = {"L1", "R1", "L2", "R2", "Share", "PS"};
    static constexpr std::array<const char*, 6> kLbBackNames = {"LB", "RB", "LT", "RT", "Back", "Guide"};
    // The default family is also the table searched below, so on an unlisted type each name maps
    // to itself.
    const std::array<const char*, 6>* family = &kLbRbViewNames;
    switch (gamepadType) {
    case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        family = &kLZlHomeNames;
        break;
    case SDL_GAMEPAD_TYPE_PS3:
        family = &kL2SelectNames;
        break;
    case SDL_GAMEPAD_TYPE_PS4:
    case SDL_GAMEPAD_TYPE_PS5:
        family = &kL2ShareNames;
        break;
    case SDL_GAMEPAD_TYPE_XBOX360:
        family = &kLbBackNames;
        break;
    default:
        break;
    }
    // A name's place in the first table picks the entry in the family's table: "View" is index 4,
    // which is "Share" on a PS4 pad.
    for (std::size_t i = 0; i < kLbRbViewNames.size(); ++i) {
        if (std::strcmp(name, kLbRbViewNames[i]) == 0) {
            return (*family)[i];
        }
    }
    return name;
}

const char* ButtonNameForPlayer(std::int32_t player, const char* name) {
    SDL_Gamepad* gamepad = GamepadOfPlayer(player);
    if (gamepad == nullptr) {
        return name;
    }
    const std::int32_t face = FaceButtonForName(name);
    const std::int32_t label =
        face >= 0 ? SDL_GetGamepadButtonLabel(gamepad, static_cast<SDL_GamepadButton>(face)) : 0;
    return ButtonNameForPadType(SDL_GetGamepadType(gamepad), label, name);
}

// --- unknown -----------------------------------------------------------------------------------

std::vector<UnmappedController> ListUnmappedControllers() {
    std::vector<UnmappedController> controllers;
    int count = 0;
    // SDL allocates this array and the caller frees it; the list holds copies of what it needs by
    // then.
    SDL_JoystickID* joysticks = SDL_GetJoysticks(&count);
    if (joysticks == nullptr) {
        return controllers;
    }
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID id = joysticks[i];
        if (SDL_IsGamepad(id)) {
            continue;
        }
        const char* name = SDL_GetJoystickNameForID(id);
        controllers.push_back(
            {id, name != nullptr ? name : "Controller", GuidText(SDL_GetJoystickGUIDForID(id))});
    }
    SDL_free(joysticks);
    return controllers;
}

// SDL gets the mapping first, then the file. False therefore has two meanings: SDL refused the
// mapping and nothing was written, or it works for this run but was not saved; `error` says which.
// On success `error` is left as it was.
bool AddControllerMapping(const std::string& mapping, std::string& error) {
    // SDL returns 1 for a new mapping and 0 for one that updated an older one, so a failure is a
    // negative value.
    if (SDL_AddGamepadMapping(mapping.c_str()) < 0) {
        error = std::string("SDL did not accept the mapping: ") + SDL_GetError();
        return false;
    }
    bool written = false;
    std::string why;
    try {
        // The file is written whole, its old lines and the new one: an append cut short by a full disk
        // would leave half a line that the next mapping is glued onto.
        const std::string path = Kit::Context::GetPathRelativeToAppDirectory("gamecontrollerdb.txt");
        std::vector<std::uint8_t> old;
        std::error_code missing;
        // This looks at a link itself and not at its target, so a dangling link counts as present
        // and goes to ReadRegularFile instead of passing for a missing file.
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, missing));
        const Kit::RegularFileRead read =
            exists ? Kit::ReadRegularFile(path, kMappingDatabaseLimit, old) : Kit::RegularFileRead{};
        // A file that is present but cannot be read stops the write, which would otherwise replace
        // its lines with the new one alone.
        if (exists && !read.Read()) {
            why = "it " + read.Clause();
        } else {
            std::string text(old.begin(), old.end());
            if (!text.empty() && text.back() != '\n') {
                text += '\n';
            }
            text += mapping + "\n";
            if (text.size() > kMappingDatabaseLimit) {
                why = "it would be more than " + std::to_string(kMappingDatabaseLimit) + " bytes";
            } else if (Kit::WriteFileAtomically(path, text.data(), text.size())) {
                written = true;
            } else {
                why = std::strerror(errno);
            }
        }
    } catch (const std::exception& e) {
        // No application folder: the mapping still works for this run.
        why = e.what();
    }
    if (!written) {
        error = "The controller works now, but gamecontrollerdb.txt could not be written (" + why +
                "): set it up again next time.";
    }
    return written;
}

void AttachTestPad() {
    PadState& state = State();
    if (state.testPad != nullptr) {
        return;
    }
    SDL_VirtualJoystickDesc desc;
    // Clears the structure and sets its version, so it must come before the fields are filled in.
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.naxes = 4;
    desc.nbuttons = kTestPadButtons;
    desc.nhats = 1;
    desc.name = "Test Unknown Pad";
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    if (id != 0) {
        state.testPad = SDL_OpenJoystick(id);
    }
    // Read before a detach can change SDL's error text.
    const std::string outcome = state.testPad != nullptr ? "attached" : SDL_GetError();
    // Asked before the detach below, after which the id no longer names a device.
    const int isGamepad = id != 0 && SDL_IsGamepad(id) ? 1 : 0;
    if (id != 0 && state.testPad == nullptr) {
        SDL_DetachVirtualJoystick(id); // a later attempt attaches afresh
    }
    state.testPadId = state.testPad != nullptr ? id : 0;
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[pads] test pad %s (gamepad: %d)", outcome.c_str(), isGamepad);
}

void PressTestPadButton(std::int32_t button) {
    SDL_Joystick* pad = State().testPad;
    if (pad == nullptr) {
        return;
    }
    // One button at a time: the others are released, and a number outside 0 to 15, such as -1,
    // releases all of them.
    for (int i = 0; i < kTestPadButtons; ++i) {
        SDL_SetJoystickVirtualButton(pad, i, i == button);
    }
    // SDL applies virtual button values at its next update, so without this call the press would
    // not show yet.
    SDL_UpdateJoysticks();
}

// Closes the handle before detaching its device, and leaves both alone once the joystick subsystem
// has ended. The saved players are not touched; what starts afresh is the state in memory.
void ResetPadPlayersForTests() {
    PadState& state = State();
    if (state.testPad != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_CloseJoystick(state.testPad);
        SDL_DetachVirtualJoystick(state.testPadId);
    }
    state = PadState{};
    sPlayerMask.store(0);
}

} // namespace Port::Launcher
