// The exchange's sub-screens until they are built: a box view closes with nothing picked, the
// confirm screen declined and the save screen left without saving; the swap and the arrivals do
// nothing.

#include "game/fragments/exchange/Exchange.h"

extern "C" {

void Exchange_OpenBoxView(int32_t side, int32_t port) {
    ExchangeSide& s = gExchangeSides[side & 1];
    s.port = static_cast<uint8_t>(port);
    s.picked = 0;
    s.pickedIndex = 0;
    s.pickedBox = 0;
}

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
