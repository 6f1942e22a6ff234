// The continue record of the save is not part of this build yet. Until its code replaces this
// file, there is nothing to continue (and nothing is stored for it). A module that is written
// takes its functions out of this file.

#include "game/Save.h"

#include <cstring>

extern "C" {

// The continue record. The cleared state: mode code 0xFFFF, no members.
int32_t Save_ReadContinueTeam(void* state, MonRecord* /*monsters*/) {
    if (state != nullptr) {
        std::memset(state, 0, SAVE_CONTINUE_STATE_SIZE);
        std::memset(state, 0xFF, 2);
    }
    return 0;
}

void Save_WriteContinueTeam(const void* /*state*/, const MonRecord* /*monsters*/, int32_t /*count*/) {}

} // extern "C"
