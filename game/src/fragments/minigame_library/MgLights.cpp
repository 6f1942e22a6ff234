// The mini-games' two scene lights, aimed from the camera.

#include "game/fragments/minigame_library/MgLights.h"

#include <cstdint>

// Aims one light from the view's angles. The casts wrap at 65536: elevation 0 and heading 0 give
// light A pitch 8192, yaw 57344, and the other pitch 57344, yaw 24576.
extern "C" void MgLight_AimFromCamera(SceneLight* light, const Vec3f* eye, const Vec3f* target, int32_t which) {
    float distance = 0.0f;
    std::int16_t elevation = 0, heading = 0;
    Vec3f_GetDistAndAngles(target, eye, &distance, &elevation, &heading);
    if (which == MG_LIGHT_A) {
        light->pitch = static_cast<std::uint16_t>(elevation + 8192);
        light->yaw = static_cast<std::uint16_t>(heading - 8192);
    } else {
        light->pitch = static_cast<std::uint16_t>(-elevation - 8192);
        light->yaw = static_cast<std::uint16_t>(heading + 24576);
    }
}
