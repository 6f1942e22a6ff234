// The parts of the sound front end that are not part of this build yet: music, fades, the sound
// scenes, the battle sound sets and the announcer start nothing, a scene load is done at once, and
// the per-frame step only hands the queued commands to the driver. The front end replaces this file.

#include "game/Sound.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioThread.h"
#include "game/audio/SoundFrontEnd.h"

extern "C" {

void Sound_UpdateFrame(void) {
    Audio_TakeFrameTicks();
    Audio_SendCmdQueue();
}

void Sound_PlayMusic(int32_t /*song*/) {}

void Sound_FadeOutAll(int32_t /*frames*/) {}

void Sound_LoadScene(int32_t /*scene*/, int32_t /*arenaKind*/, int32_t /*subKind*/) {}

int32_t Sound_IsSceneLoaded(void) {
    return 1;
}

void Sound_ApplyScene(void) {}

void Sound_SelectBattleSoundSet(int32_t /*category*/) {}

void Sound_SetAudioFlag(int32_t /*flag*/) {}

void Sound_ResetLastSound(void) {}

void Sound_SetAnnouncerEnabled(int32_t /*on*/) {}

} // extern "C"
