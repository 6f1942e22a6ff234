// One frame of the Lab front screen with the gift item dialog open over it.

#include "../lab_library/LabBenchFrame.h"

#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_front/LabFrontDialogs.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using KorvaneBench::BenchFrame;
using KorvaneBench::OwnImage;

// The screen and its dialog are set up once and brought to rest; the timed loop then repeats the
// draw alone, with no widget updates in between.
void BM_LabFrontDrawWithDialog(benchmark::State& state) {
    BenchFrame frame;
    OwnImage windowBackground(32, 4), tile(32, 8);
    gLabImages.windowBackground = windowBackground.Get();
    gLabImages.frameTile = tile.Get();
    std::vector<std::uint8_t> picture(20 * 15 * 512);
    gLabImages.background = reinterpret_cast<ImageRecord*>(picture.data());
    LabFrontState front{};
    front.giftItem = 1;
    front.firstGift = 83;
    front.column = 2;
    LabLib_TweenInit(&front.glow, 0, 255, 0, 2, 20, 2, 20);
    // The global points at a local, so it is set back to null before this function returns; the
    // dialog below is treated the same way.
    gLabFront = &front;
    LabFrontItemDialog dialog{};
    dialog.labels[0] = dialog.labels[1] = dialog.labels[2] = "";
    dialog.write.status = LAB_MESSAGE_BOX_HIDDEN;
    gLabFrontItemDialog = &dialog;
    LabLib_InitWidgets();
    // The dialog's drawing is hooked in as a widget callback, so it is reached through the widget
    // pass and not called from here.
    const std::uint8_t slot =
        LabLib_PushWidget(nullptr, LAB_WIDGET_SIZED, 80, 140, 0, LAB_STYLE_ROUNDED, 255, 255, 255, LabLib_NoOp,
                          LabFront_ItemDialogDraw, LabLib_NoOp, LabLib_NoOp, 0, 0);
    // The final size has to be in place before the settling loop below, which animates the window
    // towards it.
    gLabWidgets[slot].target.w = 479;
    gLabWidgets[slot].target.h = 146;
    // Runs the opening animation to its end outside the timing, so the loop measures a fully open
    // window and not a growing one.
    while (LabLib_CountAnimatingWidgets() != 0) {
        LabLib_UpdateWidgets();
    }
    gLabPanelsShown = 0;
    gLabInputEnabled = 0;
    for (auto _ : state) {
        gDlCursor = frame.start;
        LabFront_Draw(1);
        benchmark::DoNotOptimize(gDlCursor);
    }
    state.counters["commands"] = static_cast<double>(gDlCursor - frame.start);
    gLabFrontItemDialog = nullptr;
    gLabFront = nullptr;
}
BENCHMARK(BM_LabFrontDrawWithDialog);

} // namespace
