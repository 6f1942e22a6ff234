/*
 * Keeps the player's sound choices and turns them into gains and a queue length for the audio
 * code. Each value is its own atomic, so the calls need no lock, but a reader running during
 * Port_SetSoundSettings can meet new and old values together. Volumes and the delay mode are
 * clamped on the way in, and gains are computed afresh at each call, so a change counts from the
 * next call on. Window focus comes through a call of its own.
 */
#include "port/audio/SoundSettings.h"

#include <algorithm>
#include <atomic>

namespace {

struct StoredSettings {
    std::atomic<std::int32_t> master{100};
    std::atomic<std::int32_t> music{100};
    std::atomic<std::int32_t> effects{100};
    std::atomic<std::int32_t> voices{100};
    std::atomic<std::int32_t> handheld{100};
    std::atomic<bool> soundOn{true};
    std::atomic<bool> muteInBackground{false};
    std::atomic<std::int32_t> delayMode{0};
    std::atomic<bool> focused{true};
};

StoredSettings sSettings;

std::int32_t ClampVolume(std::int32_t volume) {
    return std::clamp(volume, 0, 100);
}

} // namespace

extern "C" {

void Port_SetSoundSettings(const SoundSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    sSettings.master.store(ClampVolume(settings->masterVolume));
    sSettings.music.store(ClampVolume(settings->musicVolume));
    sSettings.effects.store(ClampVolume(settings->effectsVolume));
    sSettings.voices.store(ClampVolume(settings->voicesVolume));
    sSettings.handheld.store(ClampVolume(settings->handheldVolume));
    sSettings.soundOn.store(settings->soundOn);
    sSettings.muteInBackground.store(settings->muteInBackground);
    sSettings.delayMode.store(std::clamp(settings->delayMode, 0, 2));
}

void Port_GetSoundSettings(SoundSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    settings->masterVolume = sSettings.master.load();
    settings->musicVolume = sSettings.music.load();
    settings->effectsVolume = sSettings.effects.load();
    settings->voicesVolume = sSettings.voices.load();
    settings->handheldVolume = sSettings.handheld.load();
    settings->soundOn = sSettings.soundOn.load();
    settings->muteInBackground = sSettings.muteInBackground.load();
    settings->delayMode = sSettings.delayMode.load();
}

void Port_SetWindowFocused(bool focused) {
    sSettings.focused.store(focused);
}

uint32_t Port_GetCategoryGain(uint32_t category) {
    // 1.0 in fixed point with 15 fraction bits. A volume of 50 gives 16384 and 33 gives 10813,
    // rounded down; categories other than 0 to 2 stay at full level.
    constexpr std::uint32_t kUnity = 0x8000;
    std::int32_t volume = 100;
    switch (category) {
    case 0:
        volume = sSettings.music.load();
        break;
    case 1:
        volume = sSettings.effects.load();
        break;
    case 2:
        volume = sSettings.voices.load();
        break;
    default:
        return kUnity;
    }
    if (volume >= 100) {
        return kUnity;
    }
    return static_cast<std::uint32_t>(std::max(volume, 0) * 32768 / 100);
}

float Port_GetOutputGain(bool handheld) {
    if (!sSettings.soundOn.load() || (sSettings.muteInBackground.load() && !sSettings.focused.load())) {
        return 0.0f;
    }
    // Master 50 gives 0.25 at the end; with handheld at 50 too, the product is 0.25 and the result
    // 0.0625.
    float gain = static_cast<float>(sSettings.master.load()) / 100.0f;
    if (handheld) {
        gain *= static_cast<float>(sSettings.handheld.load()) / 100.0f;
    }
    // Loudness follows the square of the slider more closely than the slider itself.
    return gain * gain;
}

double Port_AdjustQueueTarget(double seconds) {
    // Mode 1 shortens 0.08 s to 0.048 but stops at 0.02, mode 2 raises anything below 0.12 to it,
    // and mode 0 changes nothing.
    switch (sSettings.delayMode.load()) {
    case 1:
        return std::max(0.6 * seconds, 0.02);
    case 2:
        return std::max(seconds, 0.12);
    default:
        return seconds;
    }
}

} // extern "C"

namespace Port {

void ResetSoundSettings() {
    // The same values as the initialisers in StoredSettings; a changed default must be changed in
    // both.
    const SoundSettings defaults{100, 100, 100, 100, 100, true, false, 0};
    Port_SetSoundSettings(&defaults);
    Port_SetWindowFocused(true);
}

} // namespace Port
