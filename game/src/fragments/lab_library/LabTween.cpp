// The Lab's tweens.

#include "game/fragments/lab_library/LabTween.h"

#include <cmath>
#include <cstdint>

namespace {

// from + step x span / frames, halves away from zero.
std::int32_t Along(std::int32_t from, std::int32_t step, std::int32_t span, std::int32_t frames) {
    return from + static_cast<std::int32_t>(std::lround(static_cast<double>(step) * span / frames));
}

} // namespace

extern "C" {

uint16_t LabLib_TweenInit(LabTween* tween, int16_t frame, int16_t from, int16_t to, uint8_t delay,
                          uint8_t duration, uint8_t hold, uint8_t back) {
    tween->frame = frame;
    tween->from = from;
    tween->to = to;
    tween->delay = delay;
    tween->duration = duration;
    tween->hold = hold;
    tween->back = back;
    return LabLib_TweenValue(tween);
}

uint16_t LabLib_TweenValue(LabTween* tween) {
    const std::int32_t frame = tween->frame;
    const std::int32_t rise = tween->delay + tween->duration;
    const std::int32_t held = rise + tween->hold;
    std::int32_t value = 0;
    if (frame <= tween->delay) {
        value = tween->from;
    } else if (frame < rise) {
        value = Along(tween->from, frame - tween->delay, tween->to - tween->from, tween->duration);
    } else if (frame <= held || tween->back == 0) {
        // A tween without a way back only gets past its hold when a caller sets the frame there.
        value = tween->to;
    } else {
        value = Along(tween->to, frame - held, tween->from - tween->to, tween->back);
    }
    tween->frame = static_cast<int16_t>(frame + 1 == held + tween->back ? 0 : frame + 1);
    tween->value = static_cast<uint16_t>(value);
    return tween->value;
}

void LabLib_TweenSetFrame(LabTween* tween, int16_t frame) {
    tween->frame = frame;
}

} // extern "C"
