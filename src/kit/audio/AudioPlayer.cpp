/*
 * Sends sound buffers to a concrete output, either unchanged or expanded from stereo to 5.1 by a
 * SoundMatrixDecoder. Init and SetAudioChannels keep the decoder in step with the channel setting
 * and open the output through DoInit; Play then chooses the path for each buffer and ends in
 * DoPlay.
 */
#include "kit/audio/AudioPlayer.h"

#include "kit/audio/SoundMatrixDecoder.h"
#include "kit/log/Log.h"

namespace Kit {

const char* AudioChannelsName(std::int32_t channelSetting) {
    switch (channelSetting) {
    case kAudioChannelsStereo:
        return "Stereo";
    case kAudioChannelsMatrix51:
        return "5.1 Matrix";
    case kAudioChannelsRaw51:
        return "5.1 Raw";
    default:
        return "Unknown";
    }
}

AudioPlayer::AudioPlayer(AudioSettings settings) : mSettings(settings) {}

AudioPlayer::~AudioPlayer() {
    KIT_LOG_TRACE("destruct audio player");
}

// A rate the decoder cannot be designed for leaves none; Play then says so for every buffer.
void AudioPlayer::CreateDecoder() {
    mDecoder.reset();
    if (mSettings.SampleRate > 0) {
        mDecoder = std::make_unique<SoundMatrixDecoder>(mSettings.SampleRate);
    }
}

bool AudioPlayer::Init() {
    if (mSettings.ChannelSetting == kAudioChannelsMatrix51) {
        KIT_LOG_INFO("Initializing sound matrix decoder for surround");
        CreateDecoder();
    }
    mInitialized = DoInit();
    return mInitialized;
}

bool AudioPlayer::SetAudioChannels(std::int32_t channelSetting) {
    if (channelSetting == mSettings.ChannelSetting) {
        return true;
    }
    KIT_LOG_INFO("Changing audio channels from {} to {}", AudioChannelsName(mSettings.ChannelSetting),
                 AudioChannelsName(channelSetting));
    // The order matters: the output is closed while the old layout still applies, and the new
    // setting is in place before DoInit, which may ask GetOutputChannelCount for it.
    DoClose();
    mSettings.ChannelSetting = channelSetting;
    if (channelSetting == kAudioChannelsMatrix51) {
        if (!mDecoder) {
            CreateDecoder();
        }
    } else {
        // The filter history goes with the decoder, so a later return to matrix mode starts from
        // silence.
        mDecoder.reset();
    }
    // A failed reopening leaves no stream, so the player must not claim to be ready.
    mInitialized = DoInit();
    return mInitialized;
}

void AudioPlayer::Play(const std::uint8_t* buffer, std::uint32_t bytes) {
    if (mSettings.ChannelSetting != kAudioChannelsMatrix51) {
        DoPlay(buffer, bytes);
        return;
    }
    if (!mDecoder) {
        KIT_LOG_ERROR("AudioPlayer: Matrix 5.1 mode enabled but SoundMatrixDecoder is not initialized");
        return;
    }
    // Only whole stereo frames of 4 bytes are decoded: 1027 bytes become 1024, which is 256
    // frames, and come out as 3072 bytes of six-channel sound. The result lies in the decoder's
    // own buffer, which the next Decode overwrites.
    const auto [samples, outputBytes] = mDecoder->Decode(reinterpret_cast<const std::int16_t*>(buffer),
                                                         buffer == nullptr ? 0 : (bytes & ~3u));
    DoPlay(reinterpret_cast<const std::uint8_t*>(samples), static_cast<std::uint32_t>(outputBytes));
}

// In raw 5.1 mode the caller's buffer must already hold six channels, as Play passes it on
// untouched.
std::int32_t AudioPlayer::GetOutputChannelCount() const {
    return mSettings.ChannelSetting == kAudioChannelsMatrix51 ||
                   mSettings.ChannelSetting == kAudioChannelsRaw51
               ? 6
               : 2;
}

} // namespace Kit
