#pragma once

/* The boot scene chosen with PORT_BOOT_SCENE (read once); the empty text when none. */

#ifdef __cplusplus
extern "C" {
#endif

const char* BootScene_GetName(void);

#ifdef __cplusplus
}
#endif
