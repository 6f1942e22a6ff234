#pragma once

#include "kit/audio/AudioPlayer.h"

namespace Kit {

// Plays nothing; reports the settings' buffered value so callers pace themselves as with a device.
class NullAudioPlayer : public AudioPlayer {
  public:
    explicit NullAudioPlayer(AudioSettings settings);
    ~NullAudioPlayer() override;

    std::int32_t Buffered() override;

  protected:
    bool DoInit() override;
    void DoClose() override;
    void DoPlay(const std::uint8_t* buffer, std::uint32_t bytes) override;
};

} // namespace Kit
