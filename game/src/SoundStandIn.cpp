// The sound front end is not part of this build yet: the frame step, the stop, the scenes, the
// music, the fades and the sound options do nothing, nothing ever sounds, and the game is silent. The front end replaces this file.

#include "game/Sound.h"

extern "C" {

void Sound_FrameUpdate(void) {}

void Sound_StopAll(void) {}

void Sound_SetScene(int32_t, int32_t, int32_t) {}

void Sound_ChangeMusic(int32_t) {}

void Sound_ForgetMusic(void) {}

void Sound_ForgetScene(void) {}

void Sound_SetScenePending(void) {}

int32_t Sound_WaitSilence(void) {
    return 0;
}

void Sound_FadeOutAllScaled(int32_t) {}

void Sound_SetAudioFlag(int32_t) {}

void Sound_SelectBattleSoundSet(int32_t) {}

void Sound_ResetLastSound(void) {}

void Sound_SetOutputMode(int32_t, int32_t) {}

int32_t Sound_GetOutputModeForOption(int32_t) {
    return 0;
}

void Sound_SetAnnouncerEnabled(int32_t) {}

} // extern "C"
