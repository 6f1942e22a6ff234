// The game-wide choice of the controller port whose Cartlink cartridge the current mode uses.

#include "game/cartlink/Cartlink.h"

int32_t gCartlinkActivePort = -1;

extern "C" {

int32_t Cartlink_GetActivePort(void) {
    return gCartlinkActivePort;
}

int32_t Cartlink_SetActivePort(int32_t port) {
    if (port < 0 || port > 3) {
        return 0;
    }
    gCartlinkActivePort = port;
    return 1;
}

} // extern "C"
