// One frame of the gift screen in the change-over second at 17:59:59: both pictures blended cell by
// cell, the windows, the hands and the typed text.

#include "../lab_library/LabBenchFrame.h"

#include "game/core/Handles.h"
#include "game/core/Scheduler.h"
#include "game/core/Video.h"
#include "game/fragments/gift/SurpriseGift.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using KorvaneBench::BenchFrame;

// The state is pinned to the same moment for every iteration, so each one draws the same stage of
// the change-over.
void BM_GiftDrawChangeOver(benchmark::State& state) {
    BenchFrame frame;
    Video_SetFramesPerSecondForTests(60);
    // Each picture is 300 cells of 512 bytes, 153,600 bytes in all; the different fills give the
    // blend two distinct inputs.
    std::vector<std::uint8_t> day(20 * 15 * 512, 1), night(20 * 15 * 512, 2);
    GiftState gift{};
    gift.dayPicture = Handle_Register(day.data());
    gift.nightPicture = Handle_Register(night.data());
    gift.upper = {43, 35, 345, 51};
    gift.lower = {82, 313, 475, 136};
    gift.hour = 17;
    gift.minute = 59;
    gift.second = 59;
    // At the 60 frames per second set above, 30 retraces is half way through the second.
    gift.retraces = 30;
    gift.messageBoxMode = GIFT_MESSAGE_BOX_HIDDEN;
    std::strcpy(gift.typewriter.shown, "A");
    gGift = &gift;
    gGiftData.scenes[0].id = -1;
    for (auto _ : state) {
        gDlCursor = frame.start;
        // Matching the current count leaves no elapsed retraces for the draw to catch up on,
        // however long the previous iteration took.
        gift.lastRetrace = Sched_GetRetraceCount();
        gift.retraces = 30;
        SurpriseGift_Draw(1);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    // Both resets come while the gift and the pictures are still alive, since globals and handles
    // refer to these locals.
    SurpriseGift_ResetForTests();
    Handle_ResetForTests();
    Video_SetFramesPerSecondForTests(0);
}
BENCHMARK(BM_GiftDrawChangeOver);

} // namespace
