#include "game/audio/Commentary.h"
#include "game/audio/SoundDriver.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// One pick from a full list of 255 lines while 24 of them are in the history (every pick puts one
// more of the list's lines there), on the driver's own random numbers.
void BM_CommentaryPickLine255With24Recent(benchmark::State& state) {
    Game::ResetSoundDriverForTests();
    Game::Sound::ResetCommentaryForTests();
    std::uint8_t* list = gAnnouncerLineBlock + 8;
    list[1] = 255;
    for (int i = 0; i < 255; ++i) {
        const auto id = static_cast<std::uint16_t>(0x2000 + i);
        list[2 + 2 * i] = static_cast<std::uint8_t>(id >> 8);
        list[3 + 2 * i] = static_cast<std::uint8_t>(id);
    }
    for (int i = 0; i < ANNOUNCER_HISTORY; ++i) {
        Announcer_RememberLine(static_cast<std::uint32_t>(0x2000 + 10 * i));
    }
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Announcer_PickLine(list));
    }
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
    Game::Sound::ResetCommentaryForTests();
    Game::ResetSoundDriverForTests();
}
BENCHMARK(BM_CommentaryPickLine255With24Recent)->Unit(benchmark::kMicrosecond);

} // namespace
