// The game's model loader, the colour shift of built models and the species display data are not
// part of this build yet. Until their code replaces this file no species name is found, no model or
// animation curve loads, and the boot starts no loader thread. A module that is written takes its
// functions out of this file.

#include "game/GraphicsServices.h"
#include "game/CreatureDisplay.h"

extern "C" {

// The model loader.
void ModelLoader_StartThread(void) {}

void Model_InitSystem(void) {}

ModelLoader* ModelLoader_Create(int32_t /*flags*/) {
    return nullptr;
}

// No curve is loaded: every request is refused, and no loader has a curve or one pending.
int32_t ModelLoader_RequestCurve(ModelLoader* /*loader*/, int32_t /*buffer*/, int32_t /*model*/,
                                 int32_t /*curve*/) {
    return 0;
}

int32_t ModelLoader_WaitCurve(ModelLoader* /*loader*/) {
    return 1;
}

void ModelLoader_GetCurveState(const ModelLoader* /*loader*/, int32_t /*buffer*/, ModelLoaderCurveState* out) {
    *out = ModelLoaderCurveState{};
}

// Built models.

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
