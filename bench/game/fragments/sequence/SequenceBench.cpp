// The opening's frame over a background row and wipe image of the bench's own (the wipe's step and
// the drawing into the display list, the box open), a settled ceremony frame with its forty sparkles
// and banners, and the picture region the introduction draws.

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Random.h"
#include "game/fragments/sequence/SeqCeremony.h"
#include "game/fragments/sequence/SeqIntro.h"
#include "game/fragments/sequence/SeqOpening.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The synthetic images, buffers and sequence state that the benches below share. It is built once
// and not reset between them, so a bench must set or rewind whatever it needs fixed; what one run
// advances carries over to the next.
struct SequenceBenchWorld {
    SequenceBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        using KorvaneTest::MakeImage;
        // The chain stops at the first group that can't be installed, leaving ready false; the
        // benches that need these groups then skip with an error.
        ready = KorvaneTest::InstallImageGroup(344, {MakeImage(64, 64, 4, 1)}) &&
                KorvaneTest::InstallImageGroup(345, {MakeImage(32, 32, 0, 2), MakeImage(32, 32, 0, 2)}) &&
                KorvaneTest::InstallImageGroup(67, std::vector<KorvaneTest::SyntheticImage>(5, MakeImage(64, 16, 3, 1))) &&
                KorvaneTest::InstallImageGroup(147, {MakeImage(32, 32, 3, 1)}) &&
                KorvaneTest::InstallImageGroup(454, std::vector<KorvaneTest::SyntheticImage>(7, MakeImage(64, 64, 0, 2))) &&
                KorvaneTest::InstallImageGroup(336, std::vector<KorvaneTest::SyntheticImage>(4, MakeImage(32, 32, 0, 2))) &&
                KorvaneTest::InstallImageGroup(53, std::vector<KorvaneTest::SyntheticImage>(3, MakeImage(16, 16, 0, 2))) &&
                KorvaneTest::InstallImageGroup(50, std::vector<KorvaneTest::SyntheticImage>(2, MakeImage(16, 16, 0, 2))) &&
                KorvaneTest::InstallMessageGroup(48, {"A message of two lines\nthat types itself out.", "Rules"});
        if (ready) {
            // Looked up only once the installs have succeeded; otherwise both entries stay null.
            tiles[0] = Image_Get(345, 0);
            tiles[1] = Image_Get(345, 1);
        }
        // The background takes the address of the tiles member, which stays good because the one
        // world is static.
        gSeqOpeningBackgrounds[0] = SeqOpeningBackground{{0, 0, 0, 1}, 128, {255, 255, 255, 255}, {0, 0, 0, 255},
                                                         {1, 2, -1, 3}, {0, 0, 0, 0}, {}, 4.0f, 3.0f, tiles};
        SeqOpening& o = gSeqOpening;
        o = SeqOpening{};
        const std::int16_t panel[7] = {320, 400, 300, 120, 90, 200, 440};
        std::memcpy(o.panel, panel, sizeof panel);
        o.background = &gSeqOpeningBackgrounds[0];
        o.wipeStyle = SEQ_WIPE_BOX;
        o.wipeState = SEQ_WIPE_START_OPENING;
        // Five untimed steps take the wipe on from its start state, so the first timed frame does
        // not begin there.
        for (int i = 0; i < 5; ++i) SeqOpening_StepWipe(&o);
        // The trophy phase: forty sparkles around the trophy and the banners in.
        gSeqSparkleDivisor = 65536.0;
        gSeqSparkleSizeStep = 1.0f;
        gSeqSparkleSizeBase = 4.0f;
        // A fixed seed before the sparkles are set up keeps any draws from this generator the same
        // from run to run.
        Random_LibSetSeed(99);
        SeqSparkles_Init(&gSeqCeremony.trophy.position);
        SeqBanners_Reset();
        gSeqCeremony.state = SEQ_CEREMONY_SETTLED;
        gSeqStageBackground = 0xFFFFFFFFu;
        for (SeqBannerPiece& piece : gSeqBanners) piece.flags = 1;
        // Taken last, so that whatever the setup wrote or allocated lies outside the part the
        // frames reuse.
        start = gDlCursor;
        top = gDlBuffers.top;
    }

    // Initialised before the constructor body runs, although declared below it, so Heap_Init gets
    // the full 4 MiB.
    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(4 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    ImageRecord* tiles[2] = {};
    bool ready = false;
    DisplayCommand* start = nullptr;
    // Each frame takes its matrices and vertices from the buffer's top again.
    std::uint8_t* top = nullptr;
};

SequenceBenchWorld& World() {
    // Built on the first call, ahead of that bench's timed loop, and kept until the program ends.
    static SequenceBenchWorld world;
    return world;
}

void BM_OpeningFrameWithBackgroundAndBoxWipe(benchmark::State& state) {
    SequenceBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        // Commands and the data taken from top are rewound together; with either left out,
        // repeated frames would use up the buffer.
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        SeqOpening_StepWipe(&gSeqOpening);
        SeqOpening_Draw(&gSeqOpening);
        // Each frame replaces the value, so the counter gives one frame's commands, not a total.
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_OpeningFrameWithBackgroundAndBoxWipe);

void BM_CeremonyTrophyFrame(benchmark::State& state) {
    SequenceBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        SeqSparkles_Step(&gSeqCeremony.trophy.position);
        SeqBanners_StepPulse();
        SeqStage_DrawFrame();
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_CeremonyTrophyFrame);

void BM_IntroTypingFrame(benchmark::State& state) {
    SequenceBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    // Static, so the 614,400 bytes are allocated and zeroed once, even when the library calls this
    // function again with another iteration count.
    static std::vector<std::uint16_t> picture(640 * 480);
    gSeqIntroPicture = picture.data();
    SeqIntro& s = gSeqIntro;
    // Clears what an earlier call left behind before the positions and text are set.
    s = SeqIntro{};
    s.figureX = 184;
    s.figureY = 54;
    s.windowX = 82;
    s.windowY = 287;
    SeqIntro_SetText(&s, "A message of two lines\nthat types itself out.");
    // The typing cue would only fill the command queue of a sound driver that is not running.
    Sound_SetCueListenerForTests([](std::int32_t) {});
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        // Once the state has moved off 3, typing starts over with nothing shown, so that each
        // timed step begins in state 3 however many iterations run.
        if (s.state != 3) {
            s.state = 3;
            s.typed = 0;
            std::memset(s.shown, 0, sizeof s.shown);
        }
        SeqIntro_Step(&s);
        SeqIntro_Draw(&s);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    // The picture and the cue listener are global, so both are put back to null for whatever runs
    // next.
    gSeqIntroPicture = nullptr;
    Sound_SetCueListenerForTests(nullptr);
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_IntroTypingFrame);

void BM_PictureRegion(benchmark::State& state) {
    // No ready check here: the pixels come from the bench's own picture and not from the installed
    // image groups.
    SequenceBenchWorld& world = World();
    static std::vector<std::uint16_t> picture(640 * 480);
    std::int64_t commands = 0;
    for (auto _ : state) {
        gDlCursor = world.start;
        gDlBuffers.top = world.top;
        SeqGfx_DrawPictureRegion(picture.data(), 300, 50, 340, 430);
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_PictureRegion);

} // namespace
