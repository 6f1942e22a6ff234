// The driver's random numbers: the frame's seed mixed with the console's cycle count and the last
// result, so that two draws in one frame still differ.

#include "game/audio/AudioFrame.h"

#include "game/audio/SoundDriver.h"

#include "port/runtime/Timers.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kFirstWord = 0x12345678u;
constexpr std::uint32_t kSecondWord = 0x11111111u;

std::uint32_t sLast = kFirstWord;
std::uint32_t sLastCount = kSecondWord;

} // namespace

extern "C" {

uint32_t Audio_NextRandom(void) {
    const SoundDriverState& s = gSoundDriver;
    const auto count = static_cast<std::uint32_t>(port_osGetCount());
    const std::uint32_t b = (static_cast<std::uint32_t>(s.frameCounter) + count + sLast) * (s.randomSeed + 0x1234567u);
    const std::uint32_t r = 2 * b + sLastCount + (b & 1);
    sLast = r;
    sLastCount = count;
    return r;
}

} // extern "C"

namespace Game::Sound {

void ResetRandomForTests() {
    sLast = kFirstWord;
    sLastCount = kSecondWord;
}

} // namespace Game::Sound
