#pragma once

#include "kit/audio/AudioSettings.h"
#include "kit/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

class AudioPlayer;
class Config;

// Output backends; the settings file stores them under "Window.AudioBackend".
enum class AudioBackend : std::int32_t {
    Wasapi = 0,
    Sdl = 1,
    CoreAudio = 2,
    Null = 3,
};

// The platform's audio output: picks a backend from the settings file, owns the player and keeps
// the output channel setting. The game's own sound does not pass through here.
class Audio : public Component {
  public:
    Audio(AudioSettings settings, std::shared_ptr<Config> config);
    ~Audio() override;

    AudioBackend GetSavedAudioBackend();
    // Records the choice in the settings file and creates its player.
    void SetAudioBackend(AudioBackend backend);
    // Creates and initialises the player of the current backend. A device that cannot be opened
    // leaves a silent player for this run; the stored backend stays, so a later run tries again.
    void InitAudioPlayer();

    std::int32_t GetSavedAudioChannels();
    void SetAudioChannels(std::int32_t channelSetting);

    AudioBackend GetAudioBackend() const { return mAudioBackend; }
    std::shared_ptr<AudioPlayer> GetAudioPlayer() const { return mAudioPlayer; }
    std::shared_ptr<std::vector<AudioBackend>> GetAvailableAudioBackends() const {
        return mAvailableAudioBackends;
    }
    std::int32_t GetAudioChannels() const { return mAudioSettings.ChannelSetting; }

    // Throws std::runtime_error when the settings are missing or not initialised.
    std::shared_ptr<Config> GetConfig() const;

  protected:
    void OnInit(const nlohmann::json& initJson) override;

  private:
    std::shared_ptr<AudioPlayer> mAudioPlayer;
    AudioBackend mAudioBackend = AudioBackend::Sdl;
    AudioSettings mAudioSettings;
    std::shared_ptr<std::vector<AudioBackend>> mAvailableAudioBackends;
    std::shared_ptr<Config> mConfig;
};

} // namespace Kit
