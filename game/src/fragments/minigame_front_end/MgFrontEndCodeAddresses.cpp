// The front end's callbacks for the program's code-address table.

#include "game/fragments/minigame_front_end/MgFrontEnd.h"

#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

namespace {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

// In the order of MgFrontEndCallback.
const GameFunction kCallbacks[MG_FE_CALLBACKS] = {
    Code(&MgPointer_DrawModel),
};

} // namespace

extern "C" {

uint32_t gMgFrontEndRomStart;
uint32_t gMgFrontEndCallbackAddresses[MG_FE_CALLBACKS];
CodeAddressEntry gMgFrontEndCodeAddresses[MG_FE_CALLBACKS];

void MgFrontEnd_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMgFrontEndCodeAddresses, MG_FE_CALLBACKS, gMgFrontEndRomStart,
                                    gMgFrontEndCallbackAddresses, kCallbacks);
}

} // extern "C"
