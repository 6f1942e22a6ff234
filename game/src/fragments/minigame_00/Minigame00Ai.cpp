// Mini-game 0's computer players: their mode words by rank and the steering each mode gives.

#include "game/fragments/minigame_00/Minigame00.h"

#include "Minigame00Internal.h"

extern "C" {

void Mg00_AssignModes(void) {}

uint16_t Mg00_ComputerControls(Mg00PlayerEntry* /*entry*/) {
    return 0;
}

} // extern "C"
