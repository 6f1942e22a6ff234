#pragma once

/* The game's language flag: 0 at start, set to 1 (English) by the boot and never changed after;
 * non-zero picks the English texts and layouts, and the handheld text code reads it as a language
 * number 1..5. Game threads only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Lang_SetEnglish(int32_t on);
int32_t Lang_IsEnglish(void);
/* The boot's name for Lang_SetEnglish. */
void Text_SetEnglish(int32_t on);

#ifdef __cplusplus
}
#endif
