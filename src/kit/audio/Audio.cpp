#include "kit/audio/Audio.h"

#include "kit/config/Config.h"

namespace Kit {

Audio::Audio(AudioSettings settings, std::shared_ptr<Config> config)
    : Component("Audio"), mAudioSettings(settings), mConfig(std::move(config)) {}

Audio::~Audio() = default;

} // namespace Kit
