#pragma once

/* Names as the storage screens sort them, and Japanese text from EUC-JP to Shift_JIS. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The pairs of a name of at most this many characters. */
#define NAME_SORT_PAIRS 128

/* For up to length characters of text (stopping at its end): a lower-case letter gives (its
 * upper-case letter, 1), any other character (the character, 0). Only the flag byte of lower-case
 * letters is written, so the caller clears the buffer. */
void Name_ToSortPairs(const char* text, uint8_t* pairs, int32_t length);
/* -1, 0 or 1: by letters regardless of case, upper case before lower case, a name before any
 * longer name it begins. */
int32_t Name_Compare(const char* a, const char* b);

/* Bytes of this many at most (with the terminator) are written into the static buffer. */
#define TEXT_SJIS_STATIC_BYTES 512
/* Converts until the terminating zero or a two-byte character whose second byte is zero, and
 * terminates the output. Null output: a static buffer, overwritten by the next such call. */
char* Text_EucToSjis(const char* euc, char* output);

#ifdef __cplusplus
}
#endif
