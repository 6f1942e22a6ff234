// The Mobile Velodra switch: the environment overrides the setting, so that a run can try the mode
// without changing the user's configuration.

#include "port/enhancements/EnhancementSettings.h"

#include "SettingSwitch.h"

extern "C" int32_t Enh_GetMobileVelodra(void) {
    return Port::Enhancements::ReadFlag("PORT_MOBILE_VELODRA", "gEnhancements.MobileVelodra", 0);
}

extern "C" void Enh_SetMobileVelodra(int32_t on) {
    Port::Enhancements::WriteFlag("gEnhancements.MobileVelodra", on);
}
