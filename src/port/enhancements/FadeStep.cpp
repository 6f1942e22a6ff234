// The fade counter of the order queue's panels and the memory screen.

#include "port/enhancements/FadeStep.h"

extern "C" {

void FadeStep_Init(FadeStep* fade, uint8_t first, uint8_t second) {
    *fade = FadeStep{first, second, 0, 0};
}

// Leaves step alone, so a fade reversed midway continues from where it stands.
void FadeStep_SetDirection(FadeStep* fade, int32_t in) {
    fade->direction = in != 0 ? 1 : 0;
}

void FadeStep_Clear(FadeStep* fade) {
    fade->step = 0;
    fade->direction = 0;
}

// Moves one step per call and stops at either end: with stages of 4 and 6, step stays within 0 to
// 10.
void FadeStep_Advance(FadeStep* fade) {
    const int total = fade->first + fade->second;
    if (fade->direction != 0) {
        if (fade->step < total) {
            ++fade->step;
        }
    } else if (fade->step > 0) {
        --fade->step;
    }
}

// With first = 4, step 1 gives 0.25. A stage of length 0 is complete as soon as the fade is
// directed in.
float FadeStep_FirstStage(const FadeStep* fade) {
    if (fade->first == 0) {
        return fade->step != 0 || fade->direction != 0 ? 1.0f : 0.0f;
    }
    return fade->step < fade->first ? static_cast<float>(fade->step) / fade->first : 1.0f;
}

// With stages 4 and 6, step 7 gives 3 / 6 = 0.5.
float FadeStep_SecondStage(const FadeStep* fade) {
    if (fade->step > fade->first) {
        // step can pass first only when second is not 0.
        return static_cast<float>(fade->step - fade->first) / fade->second;
    }
    // Without a second stage, it completes together with the first.
    return fade->second == 0 && fade->first != 0 && fade->step == fade->first ? 1.0f : 0.0f;
}

bool FadeStep_IsVisible(const FadeStep* fade) {
    return fade->step != 0;
}

// Turns false as soon as the direction is reversed, before step has moved.
bool FadeStep_IsFull(const FadeStep* fade) {
    return fade->direction != 0 && fade->step == fade->first + fade->second;
}

} // extern "C"
