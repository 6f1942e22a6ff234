/*
 * Plays 16-bit samples through an SDL audio stream on the default playback device. The stream is
 * opened and destroyed again with each channel change, while the audio subsystem stays initialised
 * until destruction. The channel count noted at opening converts SDL's byte counts into frames.
 */
#include "kit/audio/SDLAudioPlayer.h"

#include "kit/log/Log.h"

#include <SDL3/SDL.h>

namespace Kit {

namespace {

// Past this much queued output whole buffers are dropped until the device catches up.
constexpr int kMaxQueuedFrames = 5999;

} // namespace

SDLAudioPlayer::SDLAudioPlayer(AudioSettings settings) : AudioPlayer(settings) {}

SDLAudioPlayer::~SDLAudioPlayer() {
    KIT_LOG_TRACE("destruct SDL audio player");
    // Done here because the base destructor can no longer reach this override, and the stream has
    // to go before the subsystem does.
    SDLAudioPlayer::DoClose();
    if (mSubsystemInitialized) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SDLAudioPlayer::DoInit() {
    if (!mSubsystemInitialized) {
        if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
            KIT_LOG_ERROR("SDL init error: {}", SDL_GetError());
            return false;
        }
        // SDL counts its initialisations; the destructor gives back exactly this one.
        mSubsystemInitialized = true;
    }
    mNumChannels = GetOutputChannelCount();
    SDL_AudioSpec spec{};
    spec.format = SDL_AUDIO_S16LE;
    spec.channels = mNumChannels;
    spec.freq = GetSampleRate();
    mStream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr, nullptr);
    if (mStream == nullptr) {
        KIT_LOG_ERROR("SDL_OpenAudioDeviceStream error: {}", SDL_GetError());
        return false;
    }
    KIT_LOG_INFO("SDL Audio initialized: {} channels, {} Hz", mNumChannels, GetSampleRate());
    // A new device stream starts paused.
    SDL_ResumeAudioStreamDevice(mStream);
    return true;
}

void SDLAudioPlayer::DoClose() {
    if (mStream == nullptr) {
        return;
    }
    SDL_PauseAudioStreamDevice(mStream);
    SDL_ClearAudioStream(mStream);
    SDL_DestroyAudioStream(mStream);
    // Makes a second close harmless, such as the destructor's after a failed reopening.
    mStream = nullptr;
}

std::int32_t SDLAudioPlayer::Buffered() {
    if (mStream == nullptr) {
        return 0;
    }
    const int queued = SDL_GetAudioStreamQueued(mStream);
    // SDL reports failure as a negative number, which counts as empty. A frame is two bytes per
    // channel, so 12000 queued bytes are 1000 frames with six channels.
    return queued < 0 ? 0 : queued / (mNumChannels * 2);
}

void SDLAudioPlayer::DoPlay(const std::uint8_t* buffer, std::uint32_t bytes) {
    if (mStream == nullptr || buffer == nullptr || bytes == 0) {
        return;
    }
    // Checked before adding, so a queue of 5999 frames still takes a whole buffer and one of 6000
    // takes none. A failed query (-1) divides to 0 and lets the buffer through.
    if (SDL_GetAudioStreamQueued(mStream) / (mNumChannels * 2) > kMaxQueuedFrames) {
        return;
    }
    SDL_PutAudioStreamData(mStream, buffer, static_cast<int>(bytes));
}

} // namespace Kit
