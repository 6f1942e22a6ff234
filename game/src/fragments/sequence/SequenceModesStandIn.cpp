// The modes still to come: each returns at once, as a run with nothing to present would.

#include "game/fragments/sequence/Sequence.h"

extern "C" {

int32_t SeqIntro_Run(void) {
    return 0;
}

int32_t SeqNotice_Run(int16_t /*level*/) {
    return 0;
}

} // extern "C"
