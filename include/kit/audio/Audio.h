#pragma once

#include "kit/core/Component.h"

#include <memory>

namespace Kit {

class Config;

// How the audio output is set up; handed over by value to the audio component.
struct AudioSettings {};

// The platform's audio output.
class Audio : public Component {
  public:
    Audio(AudioSettings settings, std::shared_ptr<Config> config);
    ~Audio() override;

  protected:
    AudioSettings mAudioSettings;
    std::shared_ptr<Config> mConfig;
};

} // namespace Kit
