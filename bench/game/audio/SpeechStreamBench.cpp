/*
 * Times the decoder's step on a stream held in memory, so that no real transfer enters the figure.
 * The benchmark fills gStream first, because Reopen makes the decoder fetch its data through
 * MemoryRead, which serves from that buffer. Each round then consumes two frames' samples and
 * steps once.
 */
#include "game/audio/SpeechStream.h"

#include "port/runtime/MessageQueues.h"

#include "support/SpeechStreamBuilder.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kBase = 0x00100000;
constexpr int kRuns = 16;

std::vector<std::uint8_t> gStream;

void MemoryRead(std::uint32_t address, void* destination, std::uint32_t bytes, MessageQueue* completion) {
    // An address below kBase wraps to a huge unsigned offset and fails the size test, as one past
    // the end does; both give zeros. A read across the end gets the remaining bytes, then zeros.
    const std::uint32_t offset = address - kBase;
    std::memset(destination, 0, bytes);
    if (offset < gStream.size()) {
        std::memcpy(destination, gStream.data() + offset,
                    std::min<std::size_t>(bytes, gStream.size() - offset));
    }
    // The copy is already finished here, so the completion is posted before the function returns.
    port_osSendMesg(completion, 0, 0);
}

// A stream of 2,048 coded frames in memory, opened and playing.
void Reopen(SpeechStreamDecoder* d) {
    SpeechStream_Open(d, kBase, MemoryRead);
    while (d->state == SPEECH_STREAM_STARTING) {
        SpeechStream_Step(d);
    }
    SpeechStream_Start(d);
}

// One voice's share of an audio frame while playing: the frame's samples taken, then one step that
// refills when due and decodes its two frames.
void BM_SpeechStreamStepTwoFrames(benchmark::State& state) {
    KorvaneTest::SpeechStreamBuilder b;
    for (int r = 0; r < kRuns; ++r) {
        std::vector<GsmFrame> frames;
        for (int i = 0; i < 128; ++i) {
            // The argument runs from 1 to 2,048 without repeating over the 16 runs.
            frames.push_back(KorvaneTest::PatternFrame(static_cast<std::uint32_t>(r * 128 + i + 1)));
        }
        b.CodedRun(frames);
    }
    gStream = b.Build();
    auto d = std::make_unique<SpeechStreamDecoder>();
    Reopen(d.get());
    std::int64_t frames = 0;
    long reopened = 0;
    KorvaneBench::StateCycle cycle(state);
    // A stream played out is opened again.
    const auto step = [&] {
        if (d->framesLeft < 2) {
            cycle.Untimed([&] {
                Reopen(d.get());
                ++reopened;
            });
        }
        SpeechStream_Consume(d.get(), 2 * GSM_FRAME_SAMPLES);
        // Counting from the change in decodedSamples credits only frames really decoded: a step
        // that decodes none adds 0.
        const std::uint32_t before = d->decodedSamples;
        benchmark::DoNotOptimize(SpeechStream_Step(d.get()));
        frames += (d->decodedSamples - before) / GSM_FRAME_SAMPLES;
    };
    for (auto _ : state) {
        step();
    }
    state.counters["frames/step"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    cycle.RunOnPastAnEnd(reopened, kRuns * 128, step, "the stream did not play out");
}
BENCHMARK(BM_SpeechStreamStepTwoFrames);

} // namespace
