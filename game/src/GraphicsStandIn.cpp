// The game's model loader, geometry interpreter, the colour shift of built models and the species
// display data are not part of this build yet. Until their code replaces this file no species name
// is found and no geometry list builds a model, so scene slots and model banks stay without models,
// and the boot starts no loader thread. A module that is written takes its functions out of
// this file.

#include "game/GraphicsServices.h"
#include "game/CreatureDisplay.h"

extern "C" {

// The model loader.
void ModelLoader_StartThread(void) {}

void Model_InitSystem(void) {}

ModelLoader* ModelLoader_Create(int32_t /*flags*/) {
    return nullptr;
}

// Geometry and built models.
SceneNode* Geo_Build(Arena* /*arena*/, uint32_t /*list*/) {
    return nullptr;
}

void Model_ApplyColourShift(SceneNode* /*model*/, uint32_t /*colour*/) {}

// Species display data.
void Species_LoadDisplayTable(void) {}

const char* Species_GetName(int32_t /*species*/) {
    return nullptr;
}

void* Species_LoadModelData(void*, int32_t, const void*) {
    return nullptr;
}

} // extern "C"
