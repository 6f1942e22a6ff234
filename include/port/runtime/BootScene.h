#pragma once

/* The boot scene chosen with PORT_BOOT_SCENE (read once); the empty text when none. */

#ifdef __cplusplus
extern "C" {
#endif

const char* BootScene_GetName(void);
/* A replay must start from the scene it was recorded from: on a mismatch with this run's scene
 * (null counting as none) the process ends with status 2, unless PORT_BOOT_SCENE_CHECK is 0, which
 * makes the message a warning. */
void BootScene_CheckReplay(const char* replayFile, const char* recordedScene);

#ifdef __cplusplus
}
#endif
