// The animation's track sampling and the geometry interpreter's spare node are not part of this
// build yet: a track samples its first byte and no build ever reads the spare node. The modules
// that are written take their definitions out of this file.

#include "game/ModelOverlayCalls.h"

SceneNode* gGeoSpareNode;

extern "C" {

uint32_t Anim_TrackSampleIndex(int32_t /*frame*/, const TexAnimTrack* /*tracks*/, int32_t /*n*/) {
    return 0;
}

} // extern "C"
