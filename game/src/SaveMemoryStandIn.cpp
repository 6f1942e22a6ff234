// The continue record of the save and the monster record helpers are not part of this build yet.
// Until their code replaces this file, there is nothing to continue (and nothing is stored for
// it), and monsters computed here get no experience, stats or PP and no name. A module that is
// written takes its functions out of this file.

#include "game/Monsters.h"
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

// Monster records.
uint32_t Mon_ExpForLevel(int32_t /*species*/, int32_t /*level*/) {
    return 0;
}

uint16_t Mon_CalcStat(int32_t /*statKind*/, int32_t /*species*/, uint16_t /*statExperience*/,
                      int32_t /*level*/, uint16_t /*dvWord*/) {
    return 0;
}

uint8_t Move_GetMaxPP(int32_t /*move*/, uint8_t /*ppByte*/) {
    return 0;
}

void Mon_PackToSaveEntry(const MonRecord* /*mon*/, SaveMonEntry* entry) {
    std::memset(entry, 0, sizeof *entry);
}

void Mon_LoadFromSaveEntry(MonRecord* mon, const SaveMonEntry* /*entry*/) {
    std::memset(mon, 0, sizeof *mon);
}

char* Species_CopyName(char* buffer, int32_t /*species*/) {
    buffer[0] = '\0';
    return buffer;
}

} // extern "C"
