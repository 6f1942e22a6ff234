// The game's message tables, asset sets, text character set, font archive, model banks, model loader
// and species display data are not part of this build yet. Until their code replaces this file no
// set is ever open: no message, picture, font, model or species name is found, so titles come out
// empty, callers go on without fonts and pictures, scene slots stay without models and the boot
// loads nothing of them and starts no loader thread. A module that is written takes its functions
// out of this file.

#include "game/AssetSet.h"
#include "game/GraphicsServices.h"
#include "game/SpeciesDisplay.h"

extern "C" {

// Asset sets and messages.
AssetSet* Assets_Init(uint16_t) {
    return nullptr;
}

void Assets_Forget(void) {}

int32_t Message_LoadGroup(int32_t /*group*/) {
    return 0;
}

void* Assets_GetEntry8(int32_t /*n*/) {
    return nullptr;
}

void* ModelBank_Load(int32_t /*n*/) {
    return nullptr;
}

uint32_t ModelBank_GetRoot(int32_t /*n*/) {
    return 0;
}

void* Model_Create(Arena* /*arena*/, int32_t /*n*/) {
    return nullptr;
}

char* Message_Expand(char* /*buffer*/, int32_t /*length*/, int32_t /*group*/, int32_t /*index*/) {
    return nullptr;
}

int32_t Message_SetArgNumber(int32_t /*slot*/, int32_t /*value*/) {
    return 0;
}

void Message_LoadResident(void) {}

// Text and the model loader.
void* Text_LoadCharset(void) {
    return nullptr;
}

void ModelLoader_StartThread(void) {}

void Model_InitSystem(void) {}

ModelLoader* ModelLoader_Create(int32_t /*flags*/) {
    return nullptr;
}

// Fonts.
AssetArchive* FontArchive_Open(void) {
    return nullptr;
}

void* FontArchive_LoadFont(AssetArchive*, int32_t) {
    return nullptr;
}

// Species display data.
void Species_LoadDisplayTable(void) {}

const char* Species_GetName(int32_t /*species*/) {
    return nullptr;
}

void* Species_LoadModelData(void*, int32_t, const void*) {
    return nullptr;
}

} // extern "C"
