#pragma once

/* The Lab's tweens: a value that goes from `from` to `to` over `duration` frames after `delay`,
 * stays at `to` for `hold` frames, comes back over `back` frames and starts again. Positions and
 * colours of the Lab screens are animated with them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 12 bytes, owned by the caller. */
typedef struct LabTween {
    /* The tween's clock: 0 .. delay + duration + hold + back - 1. */
    int16_t frame;
    /* The value of the last frame asked for. */
    uint16_t value;
    int16_t from;
    int16_t to;
    uint8_t delay;
    uint8_t duration;
    uint8_t hold;
    uint8_t back;
} LabTween;

/* Fills the record and answers LabLib_TweenValue of it (the clock moves on). */
uint16_t LabLib_TweenInit(LabTween* tween, int16_t frame, int16_t from, int16_t to, uint8_t delay,
                          uint8_t duration, uint8_t hold, uint8_t back);
/* The value of the current frame (halves rounded away from zero); the clock then moves on and
 * comes back to 0 at the end of the cycle. */
uint16_t LabLib_TweenValue(LabTween* tween);
/* Restarts the tween at a frame, or jumps it there. */
void LabLib_TweenSetFrame(LabTween* tween, int16_t frame);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(LabTween) == 12 && offsetof(LabTween, from) == 4 && offsetof(LabTween, delay) == 8 &&
                  offsetof(LabTween, back) == 11,
              "the tween record");
#endif
