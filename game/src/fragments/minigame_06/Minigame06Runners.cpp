// Mini-game 6's runners on the track: one frame of a runner, its zone, and the frame-rate scaling of
// the game's durations.

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/core/Video.h"

#include "Minigame06Internal.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace Mg06;

struct ZoneRule {
    std::int32_t zone;
    std::uint32_t corner;
};

// The zone of a position, first match wins; -1 where the zone does not change.
ZoneRule ZoneAt(float x, float z) {
    if (x <= -124.8f && z <= -69.3f) {
        return {MG06_ZONE_TOP_LEFT, MG06_RUNNER_CORNER_TOP_LEFT};
    }
    if (x <= -124.8f && z >= 69.3f) {
        return {MG06_ZONE_BOTTOM_LEFT, MG06_RUNNER_CORNER_BOTTOM_LEFT};
    }
    if (x >= 124.8f && z >= 69.3f) {
        return {MG06_ZONE_BOTTOM_RIGHT, MG06_RUNNER_CORNER_BOTTOM_RIGHT};
    }
    if (x >= 124.8f && z <= -69.3f) {
        return {MG06_ZONE_TOP_RIGHT, MG06_RUNNER_CORNER_TOP_RIGHT};
    }
    if (z <= -92.5f) {
        return {MG06_ZONE_UPPER, 0};
    }
    if (z >= 92.5f) {
        return {MG06_ZONE_LOWER, 0};
    }
    if (x <= -148.0f) {
        return {MG06_ZONE_LEFT, 0};
    }
    if (x >= 148.0f) {
        return {MG06_ZONE_RIGHT, 0};
    }
    return {-1, 0};
}

} // namespace

extern "C" {

int32_t Mg06_Frames(int32_t n) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(n) * Video_GetFramesPerSecond() / 60.0));
}

void Mg06_UpdateZone(MgObj* obj) {
    Mg06Runner& r = RunnerOf(obj);
    const ZoneRule rule = ZoneAt(obj->node.position.x, obj->node.position.z);
    if (rule.zone < 0) {
        return;
    }
    obj->flags |= rule.corner;
    r.zone = rule.zone;
}

void Mg06_UpdateRunner(MgObj* obj, uint32_t /*input*/) {
    Mg06Runner& r = RunnerOf(obj);
    r.previousX = obj->node.position.x;
    r.previousZ = obj->node.position.z;
    Mg06_UpdateZone(obj);
    MoveAlong(obj, r.speed);
}

uint32_t Mg06_CpuInput(MgObj* /*runner*/) {
    return 0;
}

void Mg06_Bump(MgObj* /*a*/, MgObj* /*b*/) {}

void Mg06_CollideTrack(void) {}

void Mg06_SetReactionDelay(Mg06Runner* /*runner*/) {}

void Mg06_VerticalMotion(MgObj* /*runner*/) {}

} // extern "C"
