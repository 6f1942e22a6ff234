#pragma once

// The connected gamepads and the four players: which pad drives which controller port, each pad's
// player remembered in "gPort.PadPlayer.<GUID>", the queries of the launcher's players page, the
// setup of a controller SDL does not know, and a virtual test pad for automation. Everything runs
// on the launcher's thread; only the player mask may be read from anywhere.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Gamepad;

namespace Port::Launcher {

// A player is 0 to 3 (shown as 1 to 4); this one means none.
inline constexpr std::int32_t kNoPlayer = -1;

struct PadInfo {
    // SDL's joystick instance id.
    std::uint32_t id = 0;
    // The name the control deck keeps for the pad.
    std::string name;
    // SDL's GUID as 32 hexadecimal digits.
    std::string guid;
    std::int32_t player = kNoPlayer;
    // SDL's open gamepad, null when SDL has none.
    SDL_Gamepad* gamepad = nullptr;
};

// A joystick that SDL lists but does not treat as a gamepad.
struct UnmappedController {
    std::uint32_t id = 0;
    // SDL's joystick name, or "Controller".
    std::string name;
    std::string guid;
};

// Brings the assignment up to date when the connected pads changed or a change was asked for:
// saved players first, then the lowest free players; each pad may drive only its own player's
// port, and ports 1 to 3 get default gamepad mappings when they have no settings yet. Cheap when
// nothing changed, so the launcher calls it every frame.
void RefreshPadPlayers();
// The connected pads, players 1 to 4 first, those without a player last; ties by id.
std::vector<PadInfo> ListPads();
// Bit p set when player p has a pad.
std::uint32_t PlayersWithPads();
// Gives the pad to a player (0 to 3; anything else is ignored): a pad that had that player takes
// the pad's old one, or none. Saves the settings and refreshes at once.
void SetPadPlayer(std::uint32_t padId, std::int32_t player);
// Whether any button of the player's pad is down or any axis beyond 16,000
// either way (about half its travel).
bool PlayerPadActive(std::int32_t player);
// The name of a button as printed on the player's pad ("A" may be "Cross", "Xbox" may be "PS");
// the name itself when the player has no pad or the name is not one of those that differ.
const char* ButtonNameForPlayer(std::int32_t player, const char* name);
// The same for a pad of SDL's gamepad type whose face button that the name stands for carries
// SDL's button label faceLabel (unused for the other names).
const char* ButtonNameForPadType(std::int32_t gamepadType, std::int32_t faceLabel, const char* name);
// Which face button ("A", "B", "X", "Y": south, east, west, north) the name stands for, else -1.
std::int32_t FaceButtonForName(const char* name);
std::vector<UnmappedController> ListUnmappedControllers();
// Hands an SDL gamepad mapping line to SDL and appends it to the application folder's
// gamecontrollerdb.txt; false with the error set when either fails.
bool AddControllerMapping(const std::string& mapping, std::string& error);
// A virtual joystick that SDL does not know as a gamepad, for automation; once per process.
void AttachTestPad();
// Holds down the test pad's button (0 to 15) and releases the others; any other number releases all.
void PressTestPadButton(std::int32_t button);

// Tests only: forgets the assignment, the mask and the test pad.
void ResetPadPlayersForTests();

} // namespace Port::Launcher
