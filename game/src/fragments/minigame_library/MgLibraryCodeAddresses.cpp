// The session routines the mode's dispatcher names by console address and the callbacks that game
// data names, for the program's code-address table: the addresses are the data's own, so they are
// bound once it is lifted rather than written down here.

#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMarkers.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"
#include "game/fragments/minigame_library/MgTags.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <tuple>

namespace {

// Lets routines with different signatures sit in one table. A function pointer cast this way must
// be cast back to its real type before it is called.
template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

constexpr std::int32_t kEntries = MG_LIB_CODE_ADDRESSES;

// In the order of MgLibraryRoutine, then of MgLibraryCallback.
const GameFunction kRoutines[kEntries] = {
    Code(&MgSession_LoadRosters),    Code(&MgSession_AssignCreatures), Code(&MgSession_TallySeriesWin),
    Code(&MgSession_ResetRosters),   Code(&MgSession_InitCartridges),  Code(&MgSession_PollCartridges),
    Code(&MgCount_DrawCard),         Code(&MgIntro_OnPulseNode),       Code(&MgIntro_OnPairPulseNode),
    Code(&MgIntro_OnWavePulseNode),  Code(&MgMarker_RenderCallback),
    Code(&MgFx_DrawFlash),           Code(&MgFx_DrawPuff),             Code(&MgFx_DrawDrift),
    Code(&MgTag_Draw),
};

// Joins the two address arrays into one index range that runs in step with kRoutines. An index
// equal to MG_LIB_ROUTINES reads callback 0, the next one callback 1, so moving an entry in
// kRoutines without its address would bind the wrong function.
std::uint32_t AddressOf(std::int32_t i) {
    return i < MG_LIB_ROUTINES ? gMgLibraryAddresses[i] : gMgLibraryCallbackAddresses[i - MG_LIB_ROUTINES];
}

} // namespace

extern "C" {

// Holds zeros until it is filled. That has to happen before MgLibrary_BindCodeAddresses, which
// copies the values out.
uint32_t gMgLibraryCallbackAddresses[MG_LIB_CALLBACKS];

// Address 0 stands in every entry until binding. The order here matches kRoutines only until the
// bind sorts the table, so an index into it is no routine number afterwards.
CodeAddressEntry gMgLibraryCodeAddresses[kEntries] = {
    {MG_LIBRARY_ROM_START, 0, kRoutines[0]}, {MG_LIBRARY_ROM_START, 0, kRoutines[1]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[2]}, {MG_LIBRARY_ROM_START, 0, kRoutines[3]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[4]}, {MG_LIBRARY_ROM_START, 0, kRoutines[5]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[6]}, {MG_LIBRARY_ROM_START, 0, kRoutines[7]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[8]}, {MG_LIBRARY_ROM_START, 0, kRoutines[9]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[10]}, {MG_LIBRARY_ROM_START, 0, kRoutines[11]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[12]}, {MG_LIBRARY_ROM_START, 0, kRoutines[13]},
    {MG_LIBRARY_ROM_START, 0, kRoutines[14]},
};

const uint32_t gMgLibraryCodeAddressCount = kEntries;

// Rewrites every entry from kRoutines instead of patching the addresses in place, so a second call
// still pairs them rightly after the first has reordered the table.
void MgLibrary_BindCodeAddresses(void) {
    for (std::int32_t i = 0; i < kEntries; ++i) {
        gMgLibraryCodeAddresses[i] = {MG_LIBRARY_ROM_START, AddressOf(i), kRoutines[i]};
    }
    // The ROM start is the same in all these entries, so the console address decides the order.
    std::sort(std::begin(gMgLibraryCodeAddresses), std::end(gMgLibraryCodeAddresses),
              [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
                  return std::tie(a.romOffset, a.consoleAddress) < std::tie(b.romOffset, b.consoleAddress);
              });
}

// Fills a caller's table from two parallel arrays, where functions[i] belongs to
// consoleAddresses[i]. All three need room for count entries, and a count of 0 writes nothing.
void MgLibrary_BindGameCodeAddresses(CodeAddressEntry* table, int32_t count, uint32_t romStart,
                                     const uint32_t* consoleAddresses, const GameFunction* functions) {
    for (std::int32_t i = 0; i < count; ++i) {
        table[i] = {romStart, consoleAddresses[i], functions[i]};
    }
    // The table is searched in address order.
    std::sort(table, table + count, [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
        return a.consoleAddress < b.consoleAddress;
    });
}

} // extern "C"
