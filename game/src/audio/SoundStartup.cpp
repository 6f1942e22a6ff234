// The sound front end's start-up and its share of the audio frame: the driver starts with the
// default volumes of the cue and music players, and each audio frame is followed by its tick.

#include "game/audio/SoundFrontEnd.h"

#include "game/Sound.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/AudioThread.h"
#include "game/audio/SoundDriver.h"

#include <cstdint>

namespace {

// Player volume scales (op 0x41): the cue player's and the music player's defaults.
constexpr std::uint32_t kCueVolumeWord = 0x41010000u;
constexpr std::uint32_t kMusicVolumeWord = 0x41000000u;
constexpr float kCueVolume = 0.63f;
constexpr float kMusicVolume = 0.81f;
constexpr std::uint32_t kSoundModeWord = 0xF0000000u;

void QueueDefaultVolumes() {
    Audio_QueueCmdF32(kCueVolumeWord, kCueVolume);
    Audio_QueueCmdF32(kMusicVolumeWord, kMusicVolume);
}

} // namespace

extern "C" {

void Sound_Boot(void) {
    Audio_StartDriver(nullptr, 0);
    QueueDefaultVolumes();
    Audio_InitRomDma(2);
}

void Sound_InitDriver(void* heap, uint32_t size) {
    Audio_StartDriver(heap, size);
    QueueDefaultVolumes();
}

AudioTask* Sound_RunAudioFrame(void) {
    AudioTask* task = Audio_RunFrameAndDma();
    Audio_FrameTick();
    return task;
}

void Sound_SetOutputMode(int32_t mode) {
    if (mode < 0 || mode > 4) {
        return;
    }
    Audio_QueueCmdS32(kSoundModeWord, mode);
}

uint32_t Sound_GetActiveVoiceCount(void) {
    return Audio_CountActiveNotes();
}

} // extern "C"
