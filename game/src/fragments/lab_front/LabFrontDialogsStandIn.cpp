// The front screen's gift dialogs are not built yet: until they are, a gift cannot be taken and the
// screen refuses it (as it does when no place has room). This file goes when the dialogs come.

#include "game/fragments/lab_front/LabFront.h"

extern "C" {

int32_t LabFront_OpenItemDialog(uint8_t /*item*/) {
    return 0;
}

int32_t LabFront_OpenCreatureDialog(uint8_t /*species*/) {
    return 0;
}

} // extern "C"
