#pragma once

#include "kit/audio/AudioSettings.h"

#include <cstdint>
#include <memory>

namespace Kit {

class SoundMatrixDecoder;

// Channel settings of the audio output.
inline constexpr std::int32_t kAudioChannelsStereo = 0;
inline constexpr std::int32_t kAudioChannelsMatrix51 = 1;
inline constexpr std::int32_t kAudioChannelsRaw51 = 2;

// "Stereo", "5.1 Matrix", "5.1 Raw", anything else "Unknown".
const char* AudioChannelsName(std::int32_t channelSetting);

// One output device. Init once, then Play per buffer from one thread; SetAudioChannels may run
// between buffers. In "5.1 Matrix" the player decodes its stereo input to six channels itself.
class AudioPlayer {
  public:
    explicit AudioPlayer(AudioSettings settings);
    virtual ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Sample frames waiting in the output.
    virtual std::int32_t Buffered() = 0;

    bool Init();
    // Reopens the output for another channel setting; true at once when nothing changes.
    bool SetAudioChannels(std::int32_t channelSetting);
    // Signed 16-bit samples: stereo, or six channels in "5.1 Raw".
    void Play(const std::uint8_t* buffer, std::uint32_t bytes);

    // 6 for the 5.1 settings, otherwise 2.
    std::int32_t GetOutputChannelCount() const;
    bool IsInitialized() const { return mInitialized; }

    std::int32_t GetSampleRate() const { return mSettings.SampleRate; }
    std::int32_t GetSampleLength() const { return mSettings.SampleLength; }
    std::int32_t GetDesiredBuffered() const { return mSettings.DesiredBuffered; }
    std::int32_t GetAudioChannels() const { return mSettings.ChannelSetting; }
    void SetSampleRate(std::int32_t rate) { mSettings.SampleRate = rate; }
    void SetSampleLength(std::int32_t length) { mSettings.SampleLength = length; }
    void SetDesiredBuffered(std::int32_t frames) { mSettings.DesiredBuffered = frames; }

    bool HasDecoder() const { return mDecoder != nullptr; }

  protected:
    virtual bool DoInit() = 0;
    virtual void DoClose() = 0;
    virtual void DoPlay(const std::uint8_t* buffer, std::uint32_t bytes) = 0;

  private:
    void CreateDecoder();

    std::unique_ptr<SoundMatrixDecoder> mDecoder;
    AudioSettings mSettings;
    bool mInitialized = false;
};

} // namespace Kit
