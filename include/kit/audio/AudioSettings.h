#pragma once

#include <cstdint>

namespace Kit {

// How the audio output is set up; copied by value into the component and every player.
struct AudioSettings {
    // The device stream's frequency and the surround decoder's design rate, in Hz.
    std::int32_t SampleRate = 48000;
    // Carried for the creator; the players attach no behaviour to it.
    std::int32_t SampleLength = 1024;
    // What the silent player reports as buffered, in sample frames.
    std::int32_t DesiredBuffered = 2048;
    // 0 stereo, 1 5.1 decoded from stereo, 2 5.1 passed through (see AudioPlayer).
    std::int32_t ChannelSetting = 0;
};

} // namespace Kit
