// Until the library's backdrop is built the scenes that use it show none: the record keeps what
// was asked of it and nothing is drawn.

#include "game/fragments/minigame_library/MgBackdrop.h"

extern "C" {

void MgBackdrop_Init(MgBackdrop* backdrop, GameScreen* screen) {
    *backdrop = MgBackdrop{screen, 0, 0};
}

void MgBackdrop_Start(MgBackdrop* backdrop, int32_t alpha, int32_t /*frames*/) {
    backdrop->alpha = alpha;
    backdrop->running = 1;
}

void MgBackdrop_Stop(MgBackdrop* backdrop) {
    backdrop->running = 0;
}

void MgBackdrop_Update(MgBackdrop* /*backdrop*/) {}

void MgBackdrop_Draw(MgBackdrop* /*backdrop*/) {}

} // extern "C"
