#pragma once

/* The compressed speech streams of the announcer's voice. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SampleHeader;

/* At each profile set-up: the stream voices of the row (at most 7); the number in use. */
int32_t SpeechStream_InitSlots(int32_t count);
/* Once per audio frame: every stream voice fetches and decodes what its next frames need. */
void SpeechStream_PumpAll(void);
/* count decoded samples of the stream for the note's update (first on its first update), or null:
 * the synthesis then plays silence. */
const int16_t* SpeechStream_ReadSamples(const struct SampleHeader* sample, int32_t count, int32_t first,
                                        int32_t noteIndex);

#ifdef __cplusplus
}
#endif
