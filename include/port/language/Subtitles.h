#pragma once

/* The subtitles of the announcer's lines, as far as they are built. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every announcer line id of 266 and above, bank bits included, as the sound front end arms it. */
void Subtitles_OnTextLine(int32_t lineId);

#ifdef __cplusplus
}
#endif
