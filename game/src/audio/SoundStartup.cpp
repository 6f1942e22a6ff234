// The sound front end's start-up, its per-game-frame step and its share of the audio frame.

#include "game/audio/SoundFrontEnd.h"

#include "SoundFrontState.h"

#include "game/audio/Sound.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/AudioThread.h"
#include "game/audio/Commentary.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundVoices.h"

#include <cstdint>

namespace Game::Sound {

namespace {

FrontEndState sFront;

constexpr float kCueVolume = 0.63f;
constexpr float kMusicVolume = 0.81f;
constexpr float kEffectsVolume = 0.648f;
constexpr std::uint32_t kSoundModeWord = 0xF0000000u;

void QueueDefaultVolumes() {
    PlayerVolume(1, kCueVolume);
    PlayerVolume(0, kMusicVolume);
}

// The cue and battle-cry players keep pace with the game: the fewer audio frames a game frame
// takes, the faster their sequences run.
std::int32_t TempoForTicks(std::int32_t ticks) {
    switch (ticks) {
    case 1:
    case 2:
        return 225;
    case 3:
        return 150;
    default:
        return 113;
    }
}

// A cry that started less than three frames ago keeps its tempo until it has begun.
bool JustStarted(std::int32_t counter) {
    return counter >= 1 && counter < 3;
}

void Advance(std::int32_t& counter) {
    if (JustStarted(counter)) {
        counter += 1;
    }
}

} // namespace

FrontEndState& Front() {
    return sFront;
}

void ResetFrontEndForTests() {
    sFront = FrontEndState{};
}

} // namespace Game::Sound

using namespace Game::Sound;

extern "C" {

void Sound_Boot(void) {
    Audio_StartDriver(nullptr, 0);
    QueueDefaultVolumes();
    Sound_ClearAnnouncerLines();
    Audio_InitRomDma(2);
    Sound_LoadBattleCryIndex();
    Audio_QueueCmdPtr(0xE40000FFu, reinterpret_cast<void*>(&LumoSound_SampleHook));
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

void Sound_UpdateFrame(void) {
    FrontEndState& f = Front();
    if (gSoundStartupFlag[0] != 0) {
        gSoundStartupFlag[0] = 0;
        StartSequence(1, 0);
        f.cuePlayer = 1;
        StartSequence(2, 6);
        PlayerVolume(2, kEffectsVolume);
    }

    const std::int32_t tempo = TempoForTicks(Audio_TakeFrameTicks());
    if (tempo != f.lastTempo) {
        f.lastTempo = tempo;
        f.tempoPending1 = true;
        f.tempoPending3 = true;
    }
    if (f.tempoPending1 && !JustStarted(f.cryCounter)) {
        S32(0x47010000u, f.lastTempo);
        f.tempoPending1 = false;
    }
    if (f.tempoPending3 && !JustStarted(f.battleCryCounter)) {
        S32(0x47030000u, f.lastTempo);
        f.tempoPending3 = false;
    }
    Advance(f.cryCounter);
    Advance(f.battleCryCounter);

    Sound_AgeEffects();
    Sound_StartAnnouncerLines();
    Announcer_Update();
    if (f.cryFadeCountdown > 0) {
        f.cryFadeCountdown -= 1;
        if (f.cryFadeCountdown == 0) {
            Sound_FadeOutCry(f.cryFadeLength);
        }
    }
    Audio_SendCmdQueue();
}

void Sound_SetOutputMode(int32_t mode) {
    if (mode < 0 || mode > 4) {
        return;
    }
    Audio_QueueCmdS32(kSoundModeWord, mode);
    Front().surround = mode == 4;
}

void Sound_RequestReset(void) {
    Audio_StopDriver();
}

uint32_t Sound_GetActiveVoiceCount(void) {
    return Audio_CountActiveNotes();
}

// The handheld emulator runs between a call with 1 and one with 0; the flag is kept inverted, as
// the game keeps it.
void Sound_SetAudioFlag(int32_t flag) {
    Front().handheldIdle = flag == 0;
}

} // extern "C"
