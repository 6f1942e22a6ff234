// The front screen's gift creature dialog is not built yet: until it is, a gift creature cannot be
// taken and the screen refuses it (as it does when no place has room). This file goes when it comes.

#include "game/fragments/lab_front/LabFront.h"

extern "C" {

int32_t LabFront_OpenCreatureDialog(uint8_t /*species*/) {
    return 0;
}

} // extern "C"
