// The exchange's sub-screens until they are built: the confirm screen declined and the save
// screen left without saving; the swap and the arrivals do nothing.

#include "game/fragments/exchange/Exchange.h"

extern "C" {

void Exchange_OpenConfirm(int32_t mode) {
    if (mode == 0) {
        gExchange.confirmResult = 0;
    } else {
        gExchange.saveChoice = 0;
    }
}

void Exchange_SwapPicked(void) {}

void Exchange_Arrive(int32_t /*side*/) {}

} // extern "C"
