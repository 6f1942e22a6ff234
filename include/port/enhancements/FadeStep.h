#pragma once

/* A two-stage fade counter: a frame that opens over the first stage, then its content over the
 * second. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FadeStep {
    uint8_t first;     /* frames of the first stage */
    uint8_t second;    /* frames of the second stage */
    uint8_t step;      /* 0..first + second */
    uint8_t direction; /* 1 in, 0 out */
} FadeStep;

void FadeStep_Init(FadeStep* fade, uint8_t first, uint8_t second);
void FadeStep_SetDirection(FadeStep* fade, int32_t in);
void FadeStep_Clear(FadeStep* fade);
void FadeStep_Advance(FadeStep* fade);
float FadeStep_FirstStage(const FadeStep* fade);
float FadeStep_SecondStage(const FadeStep* fade);
bool FadeStep_IsVisible(const FadeStep* fade);
bool FadeStep_IsFull(const FadeStep* fade);

#ifdef __cplusplus
}
#endif
