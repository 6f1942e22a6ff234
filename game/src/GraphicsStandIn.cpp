// The shared asset set, the font archive and the monsters' model data are not part of this build
// yet: none of them can be loaded, and callers go on without fonts and pictures. The game's
// graphics replace this file.

#include "game/GraphicsServices.h"

extern "C" {

AssetSet* Assets_Init(uint16_t) {
    return nullptr;
}

void Assets_Forget(void) {}

AssetArchive* FontArchive_Open(void) {
    return nullptr;
}

void* FontArchive_LoadFont(AssetArchive*, int32_t) {
    return nullptr;
}

void* Species_LoadModelData(void*, int32_t, const void*) {
    return nullptr;
}

} // extern "C"
