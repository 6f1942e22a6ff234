#pragma once

#include "kit/audio/AudioPlayer.h"

struct SDL_AudioStream;

namespace Kit {

// Plays through a stream on SDL's default playback device, signed 16-bit little-endian.
class SDLAudioPlayer : public AudioPlayer {
  public:
    explicit SDLAudioPlayer(AudioSettings settings);
    ~SDLAudioPlayer() override;

    std::int32_t Buffered() override;

    // Null while closed.
    SDL_AudioStream* GetStream() const { return mStream; }

  protected:
    bool DoInit() override;
    void DoClose() override;
    void DoPlay(const std::uint8_t* buffer, std::uint32_t bytes) override;

  private:
    SDL_AudioStream* mStream = nullptr;
    std::int32_t mNumChannels = 2;
    bool mSubsystemInitialized = false;
};

} // namespace Kit
