// The session routines the mode's dispatcher names by console address, for the program's
// code-address table: the addresses are the resident data's own, so they are bound once it is
// lifted rather than written down here.

#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <tuple>

namespace {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of MgLibraryRoutine.
const GameFunction kRoutines[MG_LIB_ROUTINES] = {
    Code(&MgSession_LoadRosters),  Code(&MgSession_AssignCreatures), Code(&MgSession_TallySeriesWin),
    Code(&MgSession_ResetRosters), Code(&MgSession_InitCartridges),  Code(&MgSession_PollCartridges),
};

} // namespace

extern "C" {

CodeAddressEntry gMgLibraryCodeAddresses[MG_LIB_ROUTINES] = {
    {MG_LIBRARY_ROM_START, 0, kRoutines[0]}, {MG_LIBRARY_ROM_START, 0, kRoutines[1]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[2]}, {MG_LIBRARY_ROM_START, 0, kRoutines[3]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[4]}, {MG_LIBRARY_ROM_START, 0, kRoutines[5]},
};

const uint32_t gMgLibraryCodeAddressCount = MG_LIB_ROUTINES;

void MgLibrary_BindCodeAddresses(void) {
    for (std::int32_t i = 0; i < MG_LIB_ROUTINES; ++i) {
        gMgLibraryCodeAddresses[i] = {MG_LIBRARY_ROM_START, gMgLibraryAddresses[i], kRoutines[i]};
    }
    std::sort(std::begin(gMgLibraryCodeAddresses), std::end(gMgLibraryCodeAddresses),
              [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
                  return std::tie(a.romOffset, a.consoleAddress) < std::tie(b.romOffset, b.consoleAddress);
              });
}

} // extern "C"
