// The cartridge data a Cartlink cartridge is loaded into is not part of this build yet: every
// cartridge area is empty and takes nothing, so a stream on one reads and writes no entry. The
// loaded cartridge data replaces this file.

#include "game/CartlinkKinds.h"
#include "game/CartlinkSlots.h"

extern "C" {

int32_t Cartlink_GetKindEntryCount(int32_t) {
    return 0;
}

int32_t Cartlink_GetKindEntrySize(int32_t) {
    return 0;
}

int32_t Cartlink_GetAreaEntryCount(int32_t, int32_t, int32_t) {
    return 0;
}

int32_t Cartlink_ReadKindEntry(int32_t, int32_t, int32_t, int32_t, void*) {
    return 0;
}

int32_t Cartlink_WriteKindEntry(int32_t, int32_t, int32_t, int32_t, const void*) {
    return 0;
}

void Cartlink_TruncateKind(int32_t, int32_t, int32_t, int32_t) {}

} // extern "C"

// The species found in a cartridge's party and boxes are not read yet: the set stays empty.
extern "C" {

void Cartlink_BuildSpeciesSetGen1(int32_t) {}

void Cartlink_BuildSpeciesSetGen2(int32_t) {}

void Cartlink_BuildSpeciesSetQuartzel(int32_t) {}

} // extern "C"
