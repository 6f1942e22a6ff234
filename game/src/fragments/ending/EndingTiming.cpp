// The ending's timing rules: the ease ramp, the 50 Hz scaling, fades, the slide show's spans and
// the plane's yaw.

#include "game/fragments/ending/Ending.h"

#include "game/core/GameMath.h"
#include "game/core/Video.h"

#include <cstdint>

namespace {

// Turns frame counts into alphas, offsets and angles for the ending, keeping its real-time pace
// when the video does not run at 60 frames a second. The fade functions shape their edges with
// Ending_Ramp, and the scaling functions ask At50Hz on each call. Nothing is stored here: the
// caller keeps the time and passes the last yaw back in.
bool At50Hz() {
    return Video_GetFramesPerSecond() != 60;
}

} // namespace

extern "C" {

// Half a sine wave from -90 to 90 degrees, so the ramp starts and ends gently: t = 0 gives 0 and
// the midpoint gives 127. A length of zero or less counts as finished, which also avoids the
// division.
int32_t Ending_Ramp(int32_t t, int32_t length) {
    if (length <= 0) return 255;
    const float degrees = static_cast<float>(t) * 180.0f / static_cast<float>(length) - 90.0f;
    // Goes through a signed integer first, because converting a negative float straight to an
    // unsigned type is undefined. -90 degrees becomes -16383, which wraps to 49153.
    const auto angle = static_cast<std::uint16_t>(static_cast<std::int32_t>(degrees * 182.04167f));
    return static_cast<std::int32_t>((Math_SinS(angle) * 0.5f + 0.5f) * 255.0f);
}

int32_t Ending_ScaleFrames16(uint16_t value) {
    if (!At50Hz()) return value;
    // Multiplies by 5/6 in fixed point. The factor is rounded up slightly so that exact multiples
    // of 6 do not lose a frame: 60 gives 50.
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(value) * 3579139415u) >> 32);
}

int32_t Ending_ScaleFramesByte(uint8_t value) {
    if (!At50Hz()) return value;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) * 54615u) >> 16);
}

int32_t Ending_ScaleSpeed(int32_t speed) {
    if (!At50Hz()) return speed;
    // Speeds grow by 6/5 where frame counts shrink: 10 becomes 12.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(speed) * 78648) >> 16);
}

int32_t Ending_MoveOffset(int32_t velocity, int32_t t) {
    // Velocity 10 covers 60 units in 60 frames at 60 Hz and in 50 frames at 50 Hz. Dividing last
    // keeps the fractions until the end.
    return At50Hz() ? velocity * t * 6 / 50 : velocity * t / 10;
}

int32_t Ending_FadeAlpha(int32_t t, int32_t fadeIn, int32_t fadeOutStart, int32_t end) {
    if (t < 0) return 0;
    if (t < fadeIn) return Ending_Ramp(t, fadeIn);
    if (t < fadeOutStart) return 255;
    if (t < end) return 255 - Ending_Ramp(t - fadeOutStart, end - fadeOutStart);
    return 0;
}

int32_t Ending_SlideVisibility(int32_t t, int32_t start, int32_t end, int32_t fadeIn, int32_t fadeOut,
                               int32_t* outPicture) {
    // With start 0 and end 300 the spans are 0 to 100, 101 to 200 and 201 to 300. They share no
    // frame, so one picture at most matches.
    const std::int32_t b1 = start + (end - start) / 3;
    const std::int32_t b2 = start + 2 * (end - start) / 3;
    const std::int32_t spans[3][2] = {{start, b1}, {b1 + 1, b2}, {b2 + 1, end}};
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t p = spans[i][0];
        const std::int32_t q = spans[i][1];
        if (t < p || t > q) continue;
        if (outPicture != nullptr) *outPicture = i + 1;
        if (t < p + fadeIn) return Ending_Ramp(t - p, fadeIn);
        if (t < q - fadeOut) return 255;
        if (t < q) return 255 - Ending_Ramp(t - (q - fadeOut), fadeOut);
        // On its last frame a picture is invisible but still reported in outPicture; 0 is reported
        // only outside the spans.
        return 0;
    }
    if (outPicture != nullptr) *outPicture = 0;
    return 0;
}

uint16_t Ending_StepYaw(uint16_t yaw, int32_t spin, int32_t t, int32_t duration, int32_t fadeOut) {
    if (t == 0) return static_cast<std::uint16_t>(ENDING_EDGE_ON);
    // Slowest while the plane faces the viewer.
    const float step = ((1.0f - Math_CosS(yaw)) * 2.0f + 0.5f) * static_cast<float>(spin);
    // The step is 0.5 * spin facing the viewer and 2.5 * spin at a right angle. The remainder
    // wraps the yaw to a small value after a full turn, which the test below takes as having
    // reached the front.
    std::uint32_t next = (yaw + static_cast<std::uint32_t>(step)) % 0xFFFFu;
    if (t < duration - fadeOut) {
        // Swing in from edge-on and stop facing the viewer.
        if (next < ENDING_EDGE_ON) next = 0;
    } else if (t < duration) {
        // Turn away to edge-on and stop there.
        if (next >= 0x4000u) next = 0x3FFFu;
    }
    return static_cast<std::uint16_t>(next);
}

} // extern "C"
