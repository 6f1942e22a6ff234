// Mini-game 6's presentation: the camera and its eased moves.

#include "game/fragments/minigame_06/Minigame06.h"

#include "game/graphics/SceneGraph.h"

#include "Minigame06Internal.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

Vec3f Blend(const Vec3f& a, const Vec3f& b, float e) {
    return Vec3f{a.x * (1.0f - e) + b.x * e, a.y * (1.0f - e) + b.y * e, a.z * (1.0f - e) + b.z * e};
}

} // namespace

extern "C" {

void Mg06_MoveCamera(int32_t frames, const Vec3f* eye, const Vec3f* target) {
    Mg06CameraMove& m = gMg06.cameraMove;
    m.startEye = gMg06.eye;
    m.startTarget = gMg06.target;
    m.endEye = *eye;
    m.endTarget = *target;
    m.frame = 0;
    m.duration = frames;
}

void Mg06_MoveCameraToWinners(void) {}

int32_t Mg06_CameraCallback(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    Mg06Work& g = gMg06;
    auto* camera = reinterpret_cast<SceneCamera*>(node);
    g.cameraNode = camera;
    Mg06CameraMove& m = g.cameraMove;
    if (m.frame < m.duration) {
        m.frame += 1;
        const float e = (1.0f - std::cos(std::numbers::pi_v<float> * static_cast<float>(m.frame) /
                                         static_cast<float>(m.duration))) /
                        2.0f;
        g.eye = Blend(m.startEye, m.endEye, e);
        g.target = Blend(m.startTarget, m.endTarget, e);
    }
    SceneCamera_SetLookAt(camera, 0, g.eye.x, g.eye.y, g.eye.z, g.target.x, g.target.y, g.target.z);
    return 0;
}

void Mg06_AnimateRunner(MgObj* /*runner*/) {}

void Mg06_SpawnDust(MgObj* /*runner*/) {}

void Mg06_ShowIcons(int32_t /*runner*/, int32_t /*count*/) {}

void Mg06_HideIcon(int32_t /*runner*/, int32_t /*k*/) {}

void Mg06_SlideLapCounterOut(void) {}

} // extern "C"
