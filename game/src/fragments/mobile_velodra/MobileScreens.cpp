// The Mobile Velodra screens' callbacks, reached under the console addresses of the widget
// definitions, and the choices they share.

#include "game/fragments/mobile_velodra/MobileVelodra.h"

#include "MobileInternal.h"

#include "game/audio/SoundCues.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <cstdint>

namespace {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

} // namespace

namespace Mobile {

const TeamPairRecord* ChosenRecord(const MobileWork& w) {
    const MobileRecordStore& store = w.sel.recordPlace == 1 ? w.stores.cartRecords : w.stores.ownRecords;
    const std::int32_t i = w.sel.chosenRecord - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

const TeamRecord* ChosenTeam(const MobileWork& w) {
    const MobileTeamStore& store = w.sel.teamSource == 1 ? w.stores.cartTeam : w.stores.ownTeams;
    const std::int32_t i = w.sel.chosenTeam - 1;
    return i >= 0 && i < store.header.count ? &store.entries[i] : nullptr;
}

} // namespace Mobile

uint32_t gMobileVelodraRomStart;
uint32_t gMobileVelodraCallbackAddresses[MOBILE_CALLBACKS];
CodeAddressEntry gMobileVelodraCodeAddresses[MOBILE_CALLBACKS];

extern "C" {

const GameFunction gMobileVelodraCallbacks[MOBILE_CALLBACKS] = {
    Code(&MobileVelodra_OnTopMenu),
};

void MobileVelodra_BindCodeAddresses(void) {
    MgLibrary_BindGameCodeAddresses(gMobileVelodraCodeAddresses, MOBILE_CALLBACKS, gMobileVelodraRomStart,
                                    gMobileVelodraCallbackAddresses, gMobileVelodraCallbacks);
}

// Until the screens' handlers are in place the top menu only leaves.
void MobileVelodra_OnTopMenu(WidgetScreen* screen, int32_t /*choice*/) {
    MobileWork& w = *reinterpret_cast<MobileWork*>(screen);
    w.quit = 1;
    screen->requested = 0;
    Sound_PlayCue(3);
}

} // extern "C"
