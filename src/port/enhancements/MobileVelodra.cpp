// The Mobile Velodra switch: the environment overrides the setting, so that a run can try the mode
// without changing the user's configuration.

#include "port/enhancements/Enhancements.h"

#include "libtessaro/bridge/consolevariablebridge.h"

#include <cstdlib>

extern "C" int32_t Enh_GetMobileVelodra(void) {
    if (const char* text = std::getenv("PORT_MOBILE_VELODRA")) {
        return static_cast<int32_t>(std::strtol(text, nullptr, 10));
    }
    return CVarGetInteger("gEnhancements.MobileVelodra", 0);
}
