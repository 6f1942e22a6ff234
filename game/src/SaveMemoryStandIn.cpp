// The save memory, the monster record helpers and the Cartlink's character set are not part of
// this build yet. Until their code replaces this file, every call answers as a save with nothing
// stored would: no bank is loaded or written, no flag is unlocked, there is nothing to continue,
// monsters computed here get no experience, stats or PP and no name, and names convert to empty
// ones. A module that is written takes its functions out of this file.

#include "game/Cartlink.h"
#include "game/Monsters.h"
#include "game/Save.h"

#include <cstring>

extern "C" {

// Save banks and records.
void Save_EnsureBankLoaded(int32_t /*bank*/) {}

void Save_GetUnlockFlags(uint8_t out[SAVE_UNLOCK_FLAGS_SIZE]) {
    std::memset(out, 0, SAVE_UNLOCK_FLAGS_SIZE);
}

// The cleared state: mode code 0xFFFF, no members.
int32_t Save_ReadContinueTeam(void* state, MonRecord* /*monsters*/) {
    if (state != nullptr) {
        std::memset(state, 0, SAVE_CONTINUE_STATE_SIZE);
        std::memset(state, 0xFF, 2);
    }
    return 0;
}

void Save_WriteContinueTeam(const void* /*state*/, const MonRecord* /*monsters*/, int32_t /*count*/) {}
void Save_ResetRecord(int32_t /*kind*/, int32_t /*index*/) {}
void Save_SealRecord(int32_t /*kind*/, int32_t /*index*/) {}
void Save_WriteBank(int32_t /*bank*/) {}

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

// The Cartlink's character set.
void Cartlink_EncodeName(uint8_t* output, const char* /*text*/) {
    output[0] = 0x50;
}

void Cartlink_DecodeName(char* output, const uint8_t* /*field*/) {
    output[0] = '\0';
}

} // extern "C"
