/*
 * Picks the audio backend and channel layout stored in Config and owns the player built from them.
 * Initialisation settles the channels first, then passes the stored backend to SetAudioBackend,
 * which writes the choice back and has InitAudioPlayer build and open a player. If that player
 * cannot open, a silent one takes its place. Config must be set and initialised beforehand,
 * because GetConfig throws otherwise.
 */
#include "kit/audio/Audio.h"

#include "kit/audio/AudioPlayer.h"
#include "kit/audio/NullAudioPlayer.h"
#include "kit/audio/SDLAudioPlayer.h"
#include "kit/config/Config.h"
#include "kit/log/Log.h"

#include <stdexcept>
#include <string>

namespace Kit {

namespace {

constexpr const char* kBackendKey = "Window.AudioBackend";
constexpr const char* kChannelsKey = "CVars.gAudioChannelsSetting";

// These names are what the config file holds, so they must match the strings GetSavedAudioBackend
// compares against.
const char* BackendName(AudioBackend backend) {
    switch (backend) {
    case AudioBackend::Wasapi:
        return "wasapi";
    case AudioBackend::Sdl:
        return "sdl";
    case AudioBackend::CoreAudio:
        return "coreaudio";
    case AudioBackend::Null:
        return "null";
    }
    return "";
}

} // namespace

Audio::Audio(AudioSettings settings, std::shared_ptr<Config> config)
    : Component("Audio"), mAudioSettings(settings), mConfig(std::move(config)) {}

Audio::~Audio() {
    KIT_LOG_TRACE("destruct audio");
    mConfig.reset();
    mAvailableAudioBackends.reset();
    mAudioPlayer.reset();
}

std::shared_ptr<Config> Audio::GetConfig() const {
    if (!mConfig) {
        throw std::runtime_error("Audio requires Config dependency");
    }
    if (!mConfig->IsInitialized()) {
        throw std::runtime_error("Audio requires Config to be initialized");
    }
    return mConfig;
}

void Audio::OnInit(const nlohmann::json&) {
    mAvailableAudioBackends = std::make_shared<std::vector<AudioBackend>>(
        std::vector<AudioBackend>{AudioBackend::Sdl, AudioBackend::Null});
    // Read before the player is built: a player takes its settings by value when constructed, so a
    // later change would have to go through SetAudioChannels and reopen the device.
    const std::int32_t channels = GetSavedAudioChannels();
    if (channels != mAudioSettings.ChannelSetting) {
        mAudioSettings.ChannelSetting = channels;
        if (mAudioPlayer) {
            mAudioPlayer->SetAudioChannels(channels);
        }
    }
    // This also rewrites the stored value, so a name that is not recognised ends up replaced by
    // "sdl" in the config file.
    SetAudioBackend(GetSavedAudioBackend());
}

std::int32_t Audio::GetSavedAudioChannels() {
    // The stored default, 3, is stereo like every other unknown value.
    switch (GetConfig()->GetInt(kChannelsKey, 3)) {
    case kAudioChannelsMatrix51:
        return kAudioChannelsMatrix51;
    case kAudioChannelsRaw51:
        return kAudioChannelsRaw51;
    default:
        return kAudioChannelsStereo;
    }
}

AudioBackend Audio::GetSavedAudioBackend() {
    const std::shared_ptr<Config> config = GetConfig();
    const std::string stored = config->GetString(kBackendKey, "");
    if (stored == "sdl") {
        return AudioBackend::Sdl;
    }
    if (stored == "null") {
        return AudioBackend::Null;
    }
    if (stored == "pulse") {
        // Earlier versions stored their PulseAudio output; SDL plays through it now.
        config->SetString(kBackendKey, "sdl");
        config->Save();
        return AudioBackend::Sdl;
    }
    if (stored == "wasapi") {
        return AudioBackend::Wasapi;
    }
    if (stored == "coreaudio") {
        return AudioBackend::CoreAudio;
    }
    KIT_LOG_TRACE(
        "Could not find AudioBackend matching value from config file ({}). Returning default AudioBackend.",
        stored);
    return AudioBackend::Sdl;
}

void Audio::SetAudioBackend(AudioBackend backend) {
    mAudioBackend = backend;
    const std::shared_ptr<Config> config = GetConfig();
    // Stored before the player is tried, because a failed start changes mAudioBackend to Null and
    // that must not reach the file.
    config->SetString(kBackendKey, BackendName(backend));
    config->Save();
    InitAudioPlayer();
}

void Audio::InitAudioPlayer() {
    if (mAudioBackend == AudioBackend::Sdl) {
        // The assignment lets go of the previous player before Init runs below, so its device is
        // closed before the new one opens, unless something else still holds it.
        mAudioPlayer = std::make_shared<SDLAudioPlayer>(mAudioSettings);
    } else {
        mAudioPlayer = std::make_shared<NullAudioPlayer>(mAudioSettings);
    }
    if (mAudioPlayer->Init()) {
        return;
    }
    // Silent for this run only: the stored choice stays, so a later start with a working device
    // plays again.
    mAudioBackend = AudioBackend::Null;
    mAudioPlayer = std::make_shared<NullAudioPlayer>(mAudioSettings);
    // The silent player needs Init too: in matrix mode it creates the decoder, without which Play
    // logs an error for every buffer.
    mAudioPlayer->Init();
}

void Audio::SetAudioChannels(std::int32_t channelSetting) {
    if (channelSetting == mAudioSettings.ChannelSetting) {
        return;
    }
    // Kept here as well as in the player, since a later backend change builds its player from
    // these settings. Config is not written.
    mAudioSettings.ChannelSetting = channelSetting;
    if (mAudioPlayer) {
        mAudioPlayer->SetAudioChannels(channelSetting);
    }
}

} // namespace Kit
