// The exchange's sub-screens until they are built: the chooser closes with no partner, a box view
// with nothing picked, the confirm screen declined and the save screen left without saving; the
// swap and the arrivals do nothing.

#include "game/fragments/exchange/Exchange.h"

#include "game/cartlink/Cartlink.h"

extern "C" {

void Exchange_BuildFigures(void) {
    gExchange.sidePorts[0] = static_cast<uint8_t>(Cartlink_GetActivePort());
}

void Exchange_OpenChooser(void) {
    gExchange.sidePorts[1] = EXCHANGE_NO_PORT;
}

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
