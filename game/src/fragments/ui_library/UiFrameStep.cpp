// The frame step every front-end timer advances by, the colour stepper it drives, and where the
// library's cues go.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include "game/audio/SoundCues.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Turns the display's retrace count and frame rate into a frame step in sixtieths of a second, and
// moves colours towards a target by an amount derived from that step. The timing source and the
// cue player are reached through one shared table of function pointers, so the test setters can
// replace them without touching any caller. The reset call restores that table and then clears the
// state kept by the library's other parts.
std::int32_t ScreenRetraces() {
    return Screen_GetRetraceCount();
}

struct Hooks {
    std::int32_t (*retraces)() = ScreenRetraces;
    std::int32_t (*framesPerSecond)() = Video_GetFramesPerSecond;
    void (*playCue)(std::int32_t) = Sound_PlayCue;
};

Hooks sHooks;

// A channel closer than one step lands exactly on its target, so 250 heading for 255 with step 10
// gives 255. Otherwise the distance exceeds the step, and the sum can't leave the byte range.
std::uint8_t StepChannel(std::uint8_t value, std::uint8_t target, std::int32_t step) {
    const std::int32_t distance = static_cast<std::int32_t>(target) - value;
    if (std::abs(distance) <= step) {
        return target;
    }
    return static_cast<std::uint8_t>(value + (distance > 0 ? step : -step));
}

} // namespace

namespace Game::UiLib {

void PlayCue(std::int32_t cue) {
    sHooks.playCue(cue);
}

} // namespace Game::UiLib

extern "C" {

// One retrace gives 1.0 at 60 frames per second and 1.2 at 50, so timers keep the same real speed.
// A rate of zero or less gives 0, which also avoids the division.
float UiLib_GetFrameStep(void) {
    const std::int32_t rate = sHooks.framesPerSecond();
    if (rate <= 0) {
        return 0.0f;
    }
    return static_cast<float>(sHooks.retraces() * 60) / static_cast<float>(rate);
}

int32_t UiLib_StepColorToward(UiColor* colour, const UiColor* target) {
    // The cast truncates, so a frame step of 2 gives 0.8 and then 0. The minimum of 1 keeps the
    // colour moving; a frame step of 5 gives 2.
    const std::int32_t step = std::max(static_cast<std::int32_t>(UiLib_GetFrameStep() * 0.4f), 1);
    // Compared before the channels move, so the call that reaches the target still returns 1 and
    // the next one returns 0.
    const bool differed = colour->r != target->r || colour->g != target->g || colour->b != target->b;
    colour->r = StepChannel(colour->r, target->r, step);
    colour->g = StepChannel(colour->g, target->g, step);
    colour->b = StepChannel(colour->b, target->b, step);
    return differed ? 1 : 0;
}

void UiLib_SetFrameSourceForTests(int32_t (*retraces)(void), int32_t (*framesPerSecond)(void)) {
    // A null pointer puts the game's own function back, independently for each hook.
    sHooks.retraces = retraces != nullptr ? retraces : ScreenRetraces;
    sHooks.framesPerSecond = framesPerSecond != nullptr ? framesPerSecond : Video_GetFramesPerSecond;
}

void UiLib_SetCuePlayerForTests(void (*play)(int32_t cue)) {
    sHooks.playCue = play != nullptr ? play : Sound_PlayCue;
}

void UiLib_ResetForTests(void) {
    sHooks = Hooks{};
    Game::UiLib::ResetWindowMotionForTests();
    Game::UiLib::ResetCaptureForTests();
    Game::UiLib::ResetDataForTests();
    Game::UiLib::ResetTextForTests();
    Game::UiLib::ResetCellColorsForTests();
    Game::UiLib::ResetPulseForTests();
    Game::UiLib::ResetPanelDataForTests();
    Game::UiLib::ResetItemDataForTests();
    Game::UiLib::ResetEntryDataForTests();
}

} // extern "C"
