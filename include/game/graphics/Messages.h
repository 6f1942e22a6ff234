#pragma once

/* The game's message tables: groups of texts in the game's character set (big-endian count and
 * offsets, then the texts), looked up by group and index, with '#NN' placeholders filled from the
 * current asset set's arguments. Groups 0 and 65 stay loaded for the whole run; the others load
 * into the current set. The application may supply a text or a whole group in place of the game's
 * and copies its translation over loaded groups. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MESSAGE_RESIDENT_GROUP_A 0
#define MESSAGE_RESIDENT_GROUP_B 65

/* Resident game data, filled from the cartridge image when the data images are lifted (empty until
 * then): the format of '#01'..'#09'. It is used only when it takes exactly one integer. */
#define MESSAGE_NUMBER_FORMAT_BYTES 16
extern char gMessageNumberFormat[MESSAGE_NUMBER_FORMAT_BYTES];

/* At boot: groups 65 and 0 loaded from the messages archive and kept. */
void Message_LoadResident(void);
/* Lets the application copy its translation over groups 65 and 0 and every group loaded in the
 * current set; a translation larger than the loaded group's block is not copied. */
void Message_ApplyTranslations(void);
/* 1 when group n is (now) loaded in the current set, or the application supplies it. */
int32_t Message_LoadGroup(int32_t n);
/* 1 when it freed group n (never a resident one); the application's size of a group it supplies. */
int32_t Message_FreeGroup(int32_t n);
/* The NUL-ended game text of the message; null when there is none. */
const char* Message_Get(int32_t group, int32_t index);
/* The message expanded into the buffer (the buffer), the raw text for a null buffer; null when
 * there is no such message. */
char* Message_Expand(char* buffer, int32_t length, int32_t group, int32_t index);
char* Message_ExpandInto(char* buffer, int32_t length, int32_t group, int32_t index);
/* The text into the buffer with its placeholders filled: '#' and two characters NN; 1..9 print
 * number slot NN, 10..127 copy text slot NN, anything else (and any slot without a set) gives
 * nothing. At most length - 1 characters and a terminator (nothing for a length below 1). */
void Message_ExpandPlaceholders(char* buffer, int32_t length, const char* text);
/* 1 when number slot 1..9 took the value (0 or more; a set with messages is needed). */
int32_t Message_SetArgNumber(int32_t slot, int32_t value);
/* 1 when text slot 10..127 took the text (referenced, not copied). */
int32_t Message_SetArgString(int32_t slot, const char* text);

#ifdef __cplusplus
}
#endif
