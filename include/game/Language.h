#pragma once

/* The game's text language value, kept by the application: set to 1 (English) at boot; non-zero picks
 * the English texts and layouts, and the handheld text code reads it as a language number 1..5. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t Lang_IsEnglish(void);
/* Selects the English (1) or Japanese (0) texts of the game's debug screens. */
void Text_SetEnglish(int32_t on);

#ifdef __cplusplus
}
#endif
