// The game's geometry interpreter is not part of this build yet. Until its code replaces this file
// no geometry list builds a model, so scene slots, model banks, loaded models and model views stay
// without parts. A module that is written takes its functions out of this file.

#include "game/GraphicsServices.h"

extern "C" {

SceneNode* Geo_Build(Arena* /*arena*/, uint32_t /*list*/) {
    return nullptr;
}

} // extern "C"
