#pragma once

/* The game's screens, as far as the resident services need them. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 while the current screen is 640 x 480, else 0 (also without a current screen). */
int32_t Screen_IsHighRes(void);

#ifdef __cplusplus
}
#endif
