#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/audio/SoundVoices.h"

#include "port/runtime/MessageQueues.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The audio thread's share of a frame: what was sent is taken, so the ring never fills.
void DrainSent() {
    AudioCmdQueue& q = gSoundDriver.cmdQueue;
    while (Port_RecvMesg64(&q.messages, nullptr, 0) == 0) {
    }
    q.writeIndex = 0;
    q.sentIndex = 0;
    q.readIndex = 0;
}

// One game frame's sound step with 15 effects held in their source slots (each requested again
// every frame, as the game does for a looping sound) and both announcer lines counting down.
void BM_SoundUpdateFrame15Slots2Lines(benchmark::State& state) {
    Game::ResetSoundDriverForTests();
    Game::Sound::ResetFrontEndForTests();
    Game::Sound::ResetFrontDataForTests();
    Audio_InitCmdQueue();
    // Effect numbers 0..14 (bank 0 and 1), each on its own channel.
    for (int n = 0; n < 15; ++n) {
        std::uint8_t* p = gSoundEffectTable + n * SOUND_EFFECT_RECORD_BYTES;
        p[0] = static_cast<std::uint8_t>(n + 1);
        p[4] = 0x3F;
        p[5] = 0x80;
        p[10] = static_cast<std::uint8_t>(1u << n >> 8);
        p[11] = static_cast<std::uint8_t>(1u << n);
        p[13] = 0x40;
    }
    Sound_EnableEffects();
    DrainSent();
    const auto id = [](int n) { return n < 8 ? n << 8 | n : 1 << 12 | n << 8 | (n - 8); };
    Sound_PlayAnnouncerLine(10, 0x7FFFFFFF, 90);
    Sound_PlayAnnouncerLine(0x2200, 0x7FFFFFFF, 90);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        for (int n = 0; n < 15; ++n) {
            Sound_PlayEffect(id(n));
        }
        Sound_UpdateFrame();
        DrainSent();
    }
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
    Game::Sound::ResetFrontEndForTests();
    Game::ResetSoundDriverForTests();
}
BENCHMARK(BM_SoundUpdateFrame15Slots2Lines)->Unit(benchmark::kMicrosecond);

} // namespace
